/*
 * Builds the print options dialog and turns the ticked grid rows into a list of element symbols.
 * The constructor lays out an empty grid, the first showing fills it through LoadChemList from the
 * caller's list, and OK runs Accept before the dialog closes. The caller therefore sets pChemList
 * before showing the dialog and reads the chosen symbols and Orientation after it ends. Grid row 0
 * is the header and column 1 holds the symbol.
 */
#include "uChemPrintOptions.h"

#include "forms/uFormUtils.h"
#include "platform/DataGrid.h"
#include "records/uDfpTuq.h"
#include "uTickGrid.h"
#include "util/uJxUtils.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TChemPrintOptFrm::TChemPrintOptFrm(QWidget* AOwner, std::function<bool(const QString&)> IsComplx)
    : TSelectorDialog(AOwner), FIsComplx(std::move(IsComplx)) {
    setObjectName(QStringLiteral("ChemPrintOptFrm"));
    setWindowTitle(QStringLiteral("Print Options"));
    // Calling an empty std::function throws, and Accept calls this one without a test, so a
    // missing function is replaced here.
    if (!FIsComplx) FIsComplx = [](const QString& s) { return DfpDatTuqs.IsComplx(s); };

    auto* title = new QLabel(QStringLiteral("Print Raw Material Report"), this);
    auto* gbOrientation = new QGroupBox(QStringLiteral("Print Orientation"), this);
    auto* ol = new QVBoxLayout(gbOrientation);
    rgOrientation = new QButtonGroup(this);
    rbPortrait = new QRadioButton(QStringLiteral("Portrait"), gbOrientation);
    rbLandscape = new QRadioButton(QStringLiteral("Landscape"), gbOrientation);
    rgOrientation->addButton(rbPortrait, 0);
    rgOrientation->addButton(rbLandscape, 1);
    rbLandscape->setChecked(true);
    ol->addWidget(rbPortrait);
    ol->addWidget(rbLandscape);

    rbSpreadsheet = new QRadioButton(QStringLiteral("Print Spreadsheet Report"), this);
    auto* chems = new QLabel(QStringLiteral("(Select Chemistries)"), this);
    grdElements = new platform::DataGrid(this);
    SetupTickGrid(grdElements, QStringLiteral("Elements"), {});
    connect(rbSpreadsheet, &QRadioButton::toggled, grdElements, &QWidget::setEnabled);
    rbSpreadsheet->setChecked(true);

    auto* all = new QVBoxLayout(this);
    all->addWidget(title);
    all->addWidget(gbOrientation);
    all->addWidget(rbSpreadsheet);
    all->addWidget(chems);
    all->addWidget(grdElements);
    AddOkCancel(all);
    resize(280, 480);

    // Accept collects the symbols and accept closes the dialog. The names differ only in case, and
    // the collecting comes first so that the list is ready when the caller continues.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        Accept();
        accept();
    });
}

QString TChemPrintOptFrm::Orientation() const {
    switch (rgOrientation->checkedId()) {
    case 0:
        return QStringLiteral("Portrait");
    case 1:
        return QStringLiteral("Landscape");
    default:
        return QString();
    }
}

void TChemPrintOptFrm::LoadChemList() {
    if (pChemList) SetupTickGrid(grdElements, QStringLiteral("Elements"), *pChemList);
}

void TChemPrintOptFrm::Accept() {
    // Emptied first, so a second OK on the same dialog replaces the earlier choice instead of
    // adding to it.
    FChemSelectedList.clear();
    for (int r = 1; r < grdElements->RowCount(); ++r) {
        const QString s = grdElements->Cells(1, r);
        if (!RowTicked(grdElements, r) || Trim(s).isEmpty() || FIsComplx(s)) continue;
        FChemSelectedList << s;
    }
}
