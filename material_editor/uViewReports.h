#pragma once
// The two spool reports of the material viewer's grid: the raw material report of the listed
// rows with chosen element columns, and the detail report of one material with all its fields
// and its analysis. The reports are built as plain lines from plain inputs (no window), then
// written to "Spool.txt" through a spool buffer and shown with the desktop's text viewer.
//
// How the viewer window uses them (its methods only gather what the grid shows):
//
//   void TViewMaterialsFrm::PrintAll() {
//       TChemPrintOptFrm dlg(this);
//       dlg.pChemList = &FChemWithValueList;
//       if (dlg.exec() == QDialog::Accepted)
//           RawMaterialReport_Spool(dlg.ChemSelectedList(), dlg.Orientation());
//   }
//   void TViewMaterialsFrm::RawMaterialReport_Spool(const QStringList& Symbols, const QString& Orientation) {
//       std::vector<TViewReportRow> rows;
//       for (int r = 1; r < grid->RowCount(); ++r)       // every data row, in grid order
//           rows.push_back({r, grid->Cells(1, r), grid->Cells(3, r), weightText(r)});
//       ::RawMaterialReport_Spool(rows, Symbols, Orientation, FenroTuqs);
//   }
//   void TViewMaterialsFrm::ViewSelectedMatl_Spool() {
//       const int r = grid->Row();
//       ::ViewSelectedMatl_Spool(grid->Cells(1, r), grid->Cells(3, r), FenroTuqs);
//   }
//
// The columns named are those of the summary layout (name 1, lot 3); while the description is
// shown the lot moves one column right, so read it where the grid has it. weightText(r) is
// the spreadsheet's weight cell (column 4, Quant as "###,##0"); the summary has no weight
// column, so there give QuantText() of the row's material instead of its account number.
//
// Thread rule: user-interface thread (the writer shows messages and starts the viewer).

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TFenroTuq;
class TFenroTuqs;
struct TInvQtyOpt;

// One data row of the viewer grid as the raw material report reads it.
struct TViewReportRow {
    int RowNo = 0;  // the grid's row number (1 = first data row), printed as it is
    QString Name;   // material name (column 1)
    QString Lot;    // lot number (column 3)
    QString Weight; // the weight as the grid shows it
};

// The first live material of a name and lot, letter case (A to Z) and trailing blanks
// ignored: what TFenroTuqs::GetItemsByNameLot answers, from an index built once over the
// collection (the collection must outlive the lookup and stay unchanged while it is used).
class TLiveMaterialLookup {
public:
    explicit TLiveMaterialLookup(const TFenroTuqs& Materials);
    const TFenroTuq* Find(const QString& Name, const QString& Lot) const;
    int Count() const { return int(FIndex.size()); }

private:
    QHash<QString, const TFenroTuq*> FIndex;
};

// How a report finds the material of a row; null when there is no live one.
using TMaterialFinder = std::function<const TFenroTuq*(const QString& Name, const QString& Lot)>;

// Rows and element columns per page of the raw material report: 35 and 13 for "Landscape",
// 50 and 10 for any other orientation.
struct TRawReportGeometry {
    int Rows;
    int Elements;
};
TRawReportGeometry RawReportGeometry(const QString& Orientation);

// Quant as the spreadsheet's weight column shows it ("###,##0").
QString QuantText(float Quant);
// An analysis or balance value as the reports print it ("#####0.00000").
QString ReportValueText(float Value);

// The lines of the raw material report. The rows are cut into pages of the orientation's
// rows, the symbols into element pages of its element columns (one page when none is
// chosen); each row page is printed once per element page, each with the page header and
// two blank lines after its rows, and the page numbers run on across all of them. A row whose
// material Find does not give prints its name, lot and weight only. Blank lines are one
// blank, as the spool buffer writes them.
QStringList RawMaterialReportLines(const std::vector<TViewReportRow>& Rows, const QStringList& Symbols,
                                   const QString& Orientation, const QString& Company, const QDateTime& Now,
                                   const TMaterialFinder& Find);

// The lines of the detail report of one material: the header, the nineteen field lines and
// the analysis four elements to a line. Quantities and costs use the inventory-quantity
// format InvQty. An element symbol missing from ChemSymbolList (compared without regard to
// letter case) is appended to it; a null list is left alone.
QStringList ViewSelectedMatlLines(const TFenroTuq& Material, const QDateTime& Now, const TInvQtyOpt& InvQty,
                                  QStringList* ChemSymbolList);

// Writes the lines through a spool buffer to FileName ("Spool.txt" in the current folder when
// blank) and opens the file with the text viewer. When the file cannot be written the spool
// buffer says "Error writing <name>.", nothing is opened (an older report of the same name is
// not shown as if it were this one) and the result is false.
bool ShowViewReport(const QStringList& Lines, const QString& FileName = QString());

// The whole runs the viewer starts: the time from the log clock, the company name of the
// plant configuration, the materials of the grid's file kind (FenroTuqs as loaded for the
// grid), the inventory-quantity format and symbol list of the data module (DM; without one,
// the default quantity format and no list).
// Raw material report of the rows with the chosen symbols; false when it was not written.
// FileName as for ShowViewReport.
bool RawMaterialReport_Spool(const std::vector<TViewReportRow>& Rows, const QStringList& Symbols,
                             const QString& Orientation, const TFenroTuqs& Materials,
                             const QString& FileName = QString());
// Detail report of the first live material of the name and lot; nothing at all (false) when
// there is none.
bool ViewSelectedMatl_Spool(const QString& Name, const QString& Lot, const TFenroTuqs& Materials);
