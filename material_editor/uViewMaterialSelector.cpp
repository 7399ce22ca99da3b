/*
 * Collects file kind, selection field, sort and report style, writes the first three into the
 * shared options object and opens the view that fits the style. OKClick drives the sequence:
 * options first, then SelectRange, which reads the field name back from them, then ViewDetail or
 * ViewSpreadSheet. The views run modally on top of the selector, which is still there when they
 * close. pEditOptions has to be set before OK, which does nothing without it.
 */
#include "uViewMaterialSelector.h"

#include "dmFenro.h"
#include "forms/uFormUtils.h"
#include "uChemSelectionCriteria.h"
#include "uFenroOptions.h"
#include "uMain.h"
#include "uMaterialEditor.h"
#include "uMatlViewerGrid.h"
#include "uRangePrompt.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

std::function<void(TViewMaterialSelectorFrm&)> TViewMaterialSelectorFrm::OnShown;

namespace {

// OKClick compares the checked button's id with these values, so they have to keep the order of
// ReportStyles.
enum { styleDetail, styleChemistry, styleSummary };

QString checkedText(const QButtonGroup* g) {
    // A group with no button checked gives an empty text instead of a null access.
    return g->checkedButton() ? g->checkedButton()->text() : QString();
}

} // namespace

void TViewMaterialSelectorFrm::Register() {
    TFenroMainFrm::SetCommandHandler(TFenroCommand::V, [](TFenroMainFrm& owner, TFenroOptions* options) {
        TViewMaterialSelectorFrm dlg(&owner);
        dlg.pEditOptions = options;
        // Lifts one override cursor while the dialog runs; the wait cursor set afterwards brings
        // the stack back to its former depth for the caller.
        QApplication::restoreOverrideCursor();
        dlg.exec();
        QApplication::setOverrideCursor(Qt::WaitCursor);
    });
}

const QStringList& TViewMaterialSelectorFrm::ReportStyles() {
    static const QStringList s = {QStringLiteral("Detail Report - All Fields"), QStringLiteral("Chemistry Spreadsheet"),
                                  QStringLiteral("Summary Report")};
    return s;
}

const QStringList& TViewMaterialSelectorFrm::SelectByItems() {
    // These texts are more than labels: OKClick stores the checked one as FilterName and
    // SelectRange compares it with "% of Analysis" and "Select All Records". A change of wording
    // here has to be made there too.
    static const QStringList s = {QStringLiteral("Material Name"), QStringLiteral("Lot Number"),
                                  QStringLiteral("Account Number"), QStringLiteral("Class Code"),
                                  QStringLiteral("File Name"),      QStringLiteral("% of Analysis"),
                                  QStringLiteral("Material Type"),  QStringLiteral("Vendor Code"),
                                  QStringLiteral("Select All Records")};
    return s;
}

const QStringList& TViewMaterialSelectorFrm::SortItems() {
    static const QStringList s = {QStringLiteral("Account Number"), QStringLiteral("Class Code"),
                                  QStringLiteral("File Name"),      QStringLiteral("Lot Number"),
                                  QStringLiteral("Location"),       QStringLiteral("Vendor Code"),
                                  QStringLiteral("Material Name")};
    return s;
}

TViewMaterialSelectorFrm::TViewMaterialSelectorFrm(QWidget* AOwner) : TSelectorDialog(AOwner) {
    setObjectName(QStringLiteral("ViewMaterialSelectorFrm"));
    setWindowTitle(QStringLiteral("View Materials"));
    auto* left = new QVBoxLayout;
    auto* gbFile = new QGroupBox(QStringLiteral("Select a File"), this);
    auto* fl = new QVBoxLayout(gbFile);
    rbAverage = new QRadioButton(QStringLiteral("Average File"), gbFile);
    rbMaterial = new QRadioButton(QStringLiteral("Material File"), gbFile);
    // Stays off until FirstShown has asked the data module whether average materials are in use.
    rbAverage->setEnabled(false);
    rbMaterial->setChecked(true);
    fl->addWidget(rbAverage);
    fl->addWidget(rbMaterial);
    left->addWidget(gbFile);
    rgReportStyles = AddRadioGroup(left, QStringLiteral("Report Styles are:"), ReportStyles(), styleChemistry);
    left->addStretch();
    auto* middle = new QVBoxLayout;
    // The preset is the last item, index 8, "Select All Records", which needs no range prompt.
    rgSelectBy = AddRadioGroup(middle, QStringLiteral("Select Records by:"), SelectByItems(),
                               int(SelectByItems().size()) - 1);
    auto* right = new QVBoxLayout;
    rgSort = AddRadioGroup(right, QStringLiteral("Sort Selected Records by:"), SortItems(),
                           int(SortItems().size()) - 1);
    right->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(middle);
    columns->addLayout(right);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(columns);
    AddOkCancel(outer);
    // Made once and kept as long as the selector, because ViewSpreadSheet gives the grid a pointer
    // to the chemistries it holds.
    FFilterChemDlg = new TChemSelectionCriteriaFrm(this);
    connect(btnOK, &QPushButton::clicked, this, [this] { OKClick(); });
}

TViewMaterialSelectorFrm::~TViewMaterialSelectorFrm() = default;

void TViewMaterialSelectorFrm::FirstShown() {
    rbAverage->setEnabled(DM && DM->DirEdSpecialOptionAvgMatl());
    CallWhenShown(this, OnShown);
}

void TViewMaterialSelectorFrm::OKClick() {
    if (!pEditOptions) return;
    pEditOptions->SetFileType(rbAverage->isChecked() ? ftAverageMaterial : ftMaterial);
    pEditOptions->SingleSelectRecordsBy()->FilterName = checkedText(rgSelectBy);
    pEditOptions->SetSort(QStringLiteral("Material Name"));
    pEditOptions->SetSort(checkedText(rgSort));
    // A cancelled prompt ends the OK but not the dialog; the choices written above stay in the
    // options.
    if (!SelectRange()) return;
    const int style = rgReportStyles->checkedId();
    // Any id other than styleDetail leads to the grid. The chemistry view is on for styleChemistry
    // and off for styleSummary.
    if (style == styleDetail)
        ViewDetail();
    else
        ViewSpreadSheet(style == styleChemistry);
}

bool TViewMaterialSelectorFrm::SelectRange() {
    const QString name = pEditOptions->SingleSelectRecordsBy()->FilterName;
    // Element ranges have a dialog of their own; the fields not named here share the general range
    // prompt.
    if (name == QLatin1String("% of Analysis")) return FFilterChemDlg->exec() == QDialog::Accepted;
    if (name == QLatin1String("Select All Records")) return true;
    TRangePromptFrm prompt(this);
    prompt.pEditOptions = pEditOptions;
    return prompt.exec() == QDialog::Accepted;
}

void TViewMaterialSelectorFrm::ViewDetail() {
    TEditMaterialFrm f(this);
    f.SetMode(emView);
    f.pEditOptions = pEditOptions;
    f.exec();
}

void TViewMaterialSelectorFrm::ViewSpreadSheet(bool Chemistry) {
    // The wait cursor covers the building of the grid. Pending events are handled first so that
    // the screen is up to date, and the cursor is restored before exec, or the user would work in
    // the grid under an hourglass.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::processEvents();
    {
        TViewMaterialsFrm grid(this);
        grid.Mode = emView;
        grid.pEditOptions = pEditOptions;
        grid.pFilterChemistries = &FFilterChemDlg->FilterChemistries();
        grid.ViewChemistry = Chemistry;
        QApplication::restoreOverrideCursor();
        grid.exec();
    }
}
