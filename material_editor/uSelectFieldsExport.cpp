/*
 * Lets the user tick material fields and element symbols in two grids and hands the ticked names
 * to the export options. A TMatlOptionFile stands between: a template is read into it and copied
 * to the grids, while OK copies the grids back into it, saves it when asked and gathers the names
 * from it. Option index i belongs to grid row i + 1, because row 0 is the header, so grids and
 * option file have to hold the same names in the same order.
 */
#include "uSelectFieldsExport.h"

#include "platform/DataGrid.h"
#include "platform/Dialogs.h"
#include "uFenroOptions.h"
#include "uSearchOutput.h"
#include "uTickGrid.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using platform::DataGrid;

TSelectFieldsExportFrm::TSelectFieldsExportFrm(QWidget* AOwner, TFenroOptions* Options, const QStringList& Symbols,
                                               const QString& HomeDir)
    : QDialog(AOwner), pFenroOptions(Options),
      FOptionFile(HomeDir.isEmpty() ? std::make_unique<TMatlOptionFile>()
                                    : std::make_unique<TMatlOptionFile>(HomeDir)) {
    setWindowTitle(QStringLiteral("Select Data to Export"));
    auto* gbSelect = new QGroupBox(QStringLiteral("Select Fields and Elements to Export"), this);
    grdSelectFields = new DataGrid(gbSelect);
    grdElements = new DataGrid(gbSelect);
    cbSaveSelections = new QCheckBox(QStringLiteral("Save Selections As:"), gbSelect);
    edSelectionName = new QLineEdit(gbSelect);
    // Matches the check box, which starts unticked: toggled reports changes alone, so without this
    // line the name could be typed before the box is ticked.
    edSelectionName->setEnabled(false);
    auto* grids = new QHBoxLayout;
    grids->addWidget(grdSelectFields, 3);
    grids->addWidget(grdElements, 2);
    auto* save = new QHBoxLayout;
    save->addWidget(cbSaveSelections);
    save->addWidget(edSelectionName);
    auto* sel = new QVBoxLayout(gbSelect);
    sel->addLayout(grids);
    sel->addLayout(save);

    auto* gbTemplate = new QGroupBox(QStringLiteral("Use Selection Template"), this);
    lbTemplateList = new QListWidget(gbTemplate);
    lbTemplateList->setToolTip(QStringLiteral("Select fields using a previous Template"));
    btnExportUsing = new QPushButton(QStringLiteral("Export Using..."), gbTemplate);
    btnExportUsing->setToolTip(QStringLiteral("Select and Export using the selected Template"));
    btnExportUsing->setEnabled(false);
    btnDelete = new QPushButton(QStringLiteral("Delete"), gbTemplate);
    btnDelete->setToolTip(QStringLiteral("Delete Selection Template"));
    btnDelete->setEnabled(false);
    auto* tl = new QVBoxLayout(gbTemplate);
    tl->addWidget(lbTemplateList);
    tl->addWidget(btnExportUsing);
    tl->addWidget(btnDelete);

    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    auto* btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* top = new QHBoxLayout;
    top->addWidget(gbSelect, 3);
    top->addWidget(gbTemplate, 1);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(buttons);
    resize(720, 520);

    SetupTickGrid(grdSelectFields, QStringLiteral("Field Name"), searchout::ExportColumnLabels());
    SetupTickGrid(grdElements, QStringLiteral("Elements"), Symbols);
    // Gets the same Symbols as grdElements, which is what lets element i stand for grid row i + 1.
    FOptionFile->LoadChemElements(Symbols);
    lbTemplateList->addItems(FOptionFile->TemplateNames());

    connect(cbSaveSelections, &QCheckBox::toggled, this, [this](bool on) { edSelectionName->setEnabled(on); });
    // A mouse click loads a template; moving through the list with the keyboard does not.
    connect(lbTemplateList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ShowTemplateSelections(lbTemplateList->row(item)); });
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (Accept()) accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TSelectFieldsExportFrm::~TSelectFieldsExportFrm() = default;

void TSelectFieldsExportFrm::ShowTemplateSelections(int Index) {
    const auto& list = FOptionFile->TemplateList();
    // Index serves as list box row and as place in TemplateList, so the two have to share one
    // order. A row of -1, which Qt gives for no item, ends here.
    if (Index < 0 || Index >= int(list.size())) return;
    if (!FOptionFile->LoadFile(list[size_t(Index)].filepath)) {
        platform::dialogs().message(QStringLiteral("Error reading %1.").arg(list[size_t(Index)].filepath),
                                    platform::MsgKind::Error);
        return;
    }
    for (int i = 0; i < FOptionFile->FieldCount(); ++i)
        grdSelectFields->SetCheckBoxState(0, i + 1, FOptionFile->FieldSelected(i));
    for (int i = 0; i < FOptionFile->ElementCount(); ++i)
        grdElements->SetCheckBoxState(0, i + 1, FOptionFile->ElementSelected(i));
    // The name column takes its colour from the tick at paint time, so both grids are repainted
    // once after the last change.
    grdSelectFields->viewport()->update();
    grdElements->viewport()->update();
}

void TSelectFieldsExportFrm::SyncCheckBoxOptions() {
    // The reverse of ShowTemplateSelections: the grids overwrite the flags a template brought in,
    // so ticks changed by hand after loading count.
    for (int i = 0; i < FOptionFile->FieldCount(); ++i)
        FOptionFile->SetFieldSelected(i, RowTicked(grdSelectFields, i + 1));
    for (int i = 0; i < FOptionFile->ElementCount(); ++i)
        FOptionFile->SetElementSelected(i, RowTicked(grdElements, i + 1));
}

bool TSelectFieldsExportFrm::Accept() {
    const bool save = cbSaveSelections->isChecked();
    const QString name = edSelectionName->text();
    // Checked before anything is copied, so a refused name leaves the option file's flags and the
    // export options as they were.
    if (save && !TMatlOptionFile::IsValidTemplateName(name)) {
        platform::dialogs().message(
            QStringLiteral("The template name may not hold any of the characters .,|+*:\"?;][$=<>/\\"),
            platform::MsgKind::Warning);
        edSelectionName->setFocus();
        return false;
    }
    // Has to come before the save and the loops below, which work from the option file and not
    // from the grids.
    SyncCheckBoxOptions();
    if (save) {
        const QString file = FOptionFile->GetFullName(name);
        // A failed write returns ahead of the export options, so they keep their earlier lists and
        // flag.
        if (!FOptionFile->SaveFile(file)) {
            platform::dialogs().message(QStringLiteral("Error writing %1.").arg(file), platform::MsgKind::Error);
            return false;
        }
    }
    // Names follow index order, not the order of ticking: ticks in rows 1 and 3 give the names of
    // indexes 0 and 2.
    QStringList fields, elements;
    for (int i = 0; i < FOptionFile->FieldCount(); ++i)
        if (FOptionFile->FieldSelected(i)) fields << FOptionFile->FieldName(i);
    for (int i = 0; i < FOptionFile->ElementCount(); ++i)
        if (FOptionFile->ElementSelected(i)) elements << FOptionFile->ElementName(i);
    if (pFenroOptions) {
        pFenroOptions->ExportFields() = fields;
        pFenroOptions->ExportElements() = elements;
        pFenroOptions->SetExportFlag(true);
    }
    return true;
}
