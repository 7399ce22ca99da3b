/*
 * Asks for the file kind and the sort order, writes both into the shared options object and opens
 * the material grid in delete mode on top of itself. The main window's command handler builds the
 * dialog, sets pEditOptions and runs it modally; the pointer has to be set before OK, which does
 * nothing without it. Cancelling the grid leads back to this dialog, where another choice can be
 * made.
 */
#include "uSelectSortMaterials.h"

#include "dmFenro.h"
#include "forms/uFormUtils.h"
#include "uFenroOptions.h"
#include "uMain.h"
#include "uMatlSelectorGrid.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

std::function<void(TSelectSortMaterialsFrm&)> TSelectSortMaterialsFrm::OnShown;

const QStringList& TSelectSortMaterialsFrm::SortItems() {
    static const QStringList items{QStringLiteral("Account Number"), QStringLiteral("Class Code"),
                                   QStringLiteral("File Name"),      QStringLiteral("Lot Number"),
                                   QStringLiteral("Location"),       QStringLiteral("Vendor Code"),
                                   QStringLiteral("Material Name")};
    return items;
}

void TSelectSortMaterialsFrm::Register() {
    TFenroMainFrm::SetCommandHandler(TFenroCommand::D, [](TFenroMainFrm& owner, TFenroOptions* options) {
        TSelectSortMaterialsFrm dlg(&owner);
        dlg.pEditOptions = options;
        // Takes one cursor off the override stack so that the dialog shows a normal pointer. The
        // wait cursor set after exec puts the stack back to its former depth for the caller's own
        // restore.
        QApplication::restoreOverrideCursor();
        dlg.exec();
        QApplication::setOverrideCursor(Qt::WaitCursor);
    });
}

TSelectSortMaterialsFrm::TSelectSortMaterialsFrm(QWidget* AOwner) : TSelectorDialog(AOwner) {
    setObjectName(QStringLiteral("SelectSortMaterialsFrm"));
    setWindowTitle(QStringLiteral("Sort Materials"));
    auto* outer = new QVBoxLayout(this);
    auto* gbFile = new QGroupBox(QStringLiteral("Select a File"), this);
    auto* fl = new QVBoxLayout(gbFile);
    rbAverage = new QRadioButton(QStringLiteral("Average File"), gbFile);
    rbMaterial = new QRadioButton(QStringLiteral("Material File"), gbFile);
    rbMaterial->setChecked(true);
    fl->addWidget(rbAverage);
    fl->addWidget(rbMaterial);
    outer->addWidget(gbFile);
    // The preset is the last item, index 6 of seven, "Material Name".
    rgSort = AddRadioGroup(outer, QStringLiteral("Sort Selected Records by:"), SortItems(),
                           int(SortItems().size()) - 1);
    AddOkCancel(outer);
    // This dialog's buttons have always been plain "OK" and "Cancel".
    btnOK->setText(QStringLiteral("OK"));
    btnCancel->setText(QStringLiteral("Cancel"));
    connect(btnOK, &QPushButton::clicked, this, [this] { OKClick(); });
}

TSelectSortMaterialsFrm::~TSelectSortMaterialsFrm() = default;

void TSelectSortMaterialsFrm::FirstShown() {
    // Without the data module the average file cannot be chosen.
    rbAverage->setEnabled(DM && DM->DirEdSpecialOptionAvgMatl());
    CallWhenShown(this, OnShown);
}

void TSelectSortMaterialsFrm::OKClick() {
    if (!pEditOptions) return;
    TSelectMaterialsFrm grid(this);
    grid.SetMode(emDelete);
    // Kind and sort are written before the grid runs and stay in the options even when the grid is
    // cancelled.
    pEditOptions->SetFileType(rbAverage->isChecked() ? ftAverageMaterial : ftMaterial);
    pEditOptions->SetSort(rgSort->checkedButton() ? rgSort->checkedButton()->text() : QString());
    grid.pEditOptions = pEditOptions;
    if (grid.exec() == QDialog::Accepted) done(QDialog::Accepted);
}
