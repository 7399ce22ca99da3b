/*
 * Offers the element symbols in a tick grid and, on OK, adds the ticked ones to the CSV writer's
 * list. The constructor turns the caller's list into grid rows and Accept reads the rows back, so
 * the grid holds the selection in between. Both pointers are borrowed and must outlive their use
 * here; a null list gives an empty grid and a null writer makes Accept do nothing.
 */
#include "uSelectChems.h"

#include "forms/uFormUtils.h"
#include "platform/DataGrid.h"
#include "records/uDfpTuq.h"
#include "uChemExportCSV.h"
#include "uTickGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TSelectChemsFrm::TSelectChemsFrm(QWidget* AOwner, const QStringList* ChemWithValueList,
                                 TChemExportCSV* ChemExportCSV, std::function<bool(const QString&)> IsComplx)
    : QDialog(AOwner), pChemWithValueList(ChemWithValueList), pChemExportCSV(ChemExportCSV) {
    setWindowTitle(QStringLiteral("Chemistries"));
    if (!IsComplx) IsComplx = [](const QString& s) { return DfpDatTuqs.IsComplx(s); };
    auto* label = new QLabel(QStringLiteral("Select Elements to Export"), this);
    grdElements = new platform::DataGrid(this);
    const TOkCancelRow row = MakeOkCancelRow(this);
    btnOK = row.ok;
    btnCancel = row.cancel;
    QHBoxLayout* buttons = row.layout;
    auto* all = new QVBoxLayout(this);
    all->addWidget(label);
    all->addWidget(grdElements);
    all->addLayout(buttons);
    resize(260, 420);

    QStringList names;
    if (pChemWithValueList)
        for (const QString& s : *pChemWithValueList)
            names << (IsComplx(s) ? QString() : s);
    SetupTickGrid(grdElements, QStringLiteral("Elements"), names);

    connect(btnOK, &QPushButton::clicked, this, [this] {
        Accept();
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TSelectChemsFrm::Accept() {
    if (!pChemExportCSV) return;
    for (int r = 1; r < grdElements->RowCount(); ++r) {
        const QString s = grdElements->Cells(1, r);
        // A blank row can be ticked without effect. The writer's list is not cleared first, so
        // entries already in it remain.
        if (RowTicked(grdElements, r) && !s.trimmed().isEmpty()) pChemExportCSV->SelectedChemList() << s;
    }
}
