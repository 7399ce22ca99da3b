#pragma once
// The pieces of the material search and of the data module's spooled reports, as plain code:
// the named search filters of a selection (TSearchFilterSet), the cells and lines of the
// search export "Search.csv", and the lines of the spooled search, receipts and delete
// reports with their page headers. TDM puts them together (dmFenro.h); tests reach them
// without files or windows.
//
// Thread rule: any thread (no state of the program is changed).

#include "uChemSelectionCriteria.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TCodeTableList;
class TFenroOptions;
class TFenroSearchFilter;
class TFenroTuq;
class TMaterialItem;
class TSpoolFile;

namespace searchout {

// ---- filters ----

// The text range test: the field's first len(BeginningValue) characters are not below
// BeginningValue and, when EndingValue is not blank, its first len(EndingValue) characters
// are not above EndingValue (letter case ignored).
bool IsInRange(const TFenroSearchFilter& Filter, const QString& FieldStr);

// A filter limit read as a number rounded to 4 decimals; false when it is no number (blank
// included): such a limit does not restrict.
bool ReadLimit(const QString& Text, float& Value);

// The filters of a selection, looked up once by their names, tested on one material at a
// time in this order, stopping at the first that fails:
//   "Material Name", "Lot Number", "Account Number", "Class Code", "File Name" (text ranges
//   of Name_X, Lot, Acct, Class_X, File_X); "% of Analysis" (the element ranges);
//   "Material Type", "Vendor Code", "Purchase Order No." (Mtype, Vendor, Prityp);
//   "Material Recovery%", "Actual Cost", "Optimizing Cost", "Standard Cost", "Available
//   Quantity", "Book Quantity", "Reserved Quantity" (number ranges of Mrecv, Cost, Ocost,
//   Stcost, Quant, Bquant, Res); "Location", "Tag / Tally Number" (Loc, Tag); "Available for
//   use" (Wa is "y"), "Unavailable for use" (Wa is "n"), "Below Reorder Point" (Quant - Res
//   is at or below Reopt).
// A filter that is absent passes every material. The set keeps a reference to the element
// ranges: they must outlive it.
class TSearchFilterSet {
public:
    TSearchFilterSet(const TFenroOptions& SearchOptions, const TFilterChemList& FilterChemistries);
    // Whether the entry's material passes every filter (False for an entry without one).
    bool Includes(const TMaterialItem& Item) const;
    bool Includes(const TFenroTuq& Material) const;

private:
    enum class Kind { Text, Chem, Number, WaYes, WaNo, BelowReorder };
    struct Step {
        Kind kind;
        int field;
        const TFenroSearchFilter* filter;
        bool hasLow = false, hasHigh = false;
        float low = 0, high = 0;
    };
    std::vector<Step> FSteps;
    const TFilterChemList& FChems;
};

// ---- the search export ----

// One cell of the export: the text without trailing blanks; a text holding a comma, a
// double quote or a line break is put in double quotes, its quotes doubled.
QString CsvCell(const QString& Text);
// The cells joined by ",".
QString CsvLine(const QStringList& Cells);

// The export columns in their fixed order.
const QStringList& ExportColumnLabels();

// What the export cells need beyond the material.
struct ExportContext {
    QString runDate; // "mm/dd/yyyy"
    QString runTime; // "hh:mm:ss"
    const TCodeTableList* vendors = nullptr;
    int siteNumber = 0;
    // The chosen columns (indexes into ExportColumnLabels, in that order) and elements.
    std::vector<int> columns;
    QStringList elements;
};
// The chosen columns: every label of ExportColumnLabels found in ExportFields (letter case
// ignored), in the fixed order; the elements in list order.
ExportContext MakeExportContext(const TFenroOptions& SearchOptions);
// "Date", "Time", "Material Name", the chosen labels, the chosen elements.
QStringList ExportHeader(const ExportContext& Ctx);
// The run date and time, Name_X, the chosen columns' values, the chosen elements' values.
QStringList ExportCells(const ExportContext& Ctx, const TFenroTuq& M);
// One column's value for a material (Index into ExportColumnLabels).
QString ExportValue(const ExportContext& Ctx, int Index, const TFenroTuq& M);
// The analysis of a chosen element: the first of elements 1..Nel whose trimmed symbol
// equals it (letter case ignored), else Balan when Bal equals it, "######0.0####"; empty
// when the material has neither.
QString ExportElementValue(const TFenroTuq& M, const QString& Element);

// ---- the spooled reports ----

// Counts the lines of a page and starts a new page after a record that took the count
// above 54: a blank line, then the header of the next page.
class TReportPager {
public:
    TReportPager(TSpoolFile& Spool, std::function<QStringList(int Page)> Header);
    void Start();                   // the header of page 1
    void Line(const QString& Text); // a line that counts
    void EndOfRecord();             // the page break when it is due
    int Page() const { return FPage; }
    int Counter() const { return FCounter; }

private:
    void header();
    TSpoolFile& FSpool;
    std::function<QStringList(int)> FHeader;
    int FPage = 1;
    int FCounter = 0;
};

QStringList SearchReportHeader(int Page, const QString& RunDate, const QString& RunTime);
// One material of the search report.
QString SearchReportLine(int No, const QString& Name, const QString& Lot, const QString& Acct,
                         const QString& ClassCode, float Quant, float Res, const QString& Loc);
// The analysis pieces of a material, five to a line, the balance element last.
QStringList SearchReportAnalysis(const TFenroTuq& M);
// The two lines after the last material.
QStringList SearchReportTotals(double Available, double Reserved);

QStringList ReceiptsReportHeader(int Page, const QString& Company, const QString& RunDate,
                                 const QString& RunTime);
QString ReceiptsReportLine(int No, const QString& Name, const QString& Lot, const QString& Acct,
                           const QString& Received, const QString& Book, float Value);
QStringList ReceiptsReportTotals(const QString& Received, const QString& Book, double Value);

QStringList DeleteReportHeader(int Page, const QString& Company, const QString& RunDate,
                               const QString& RunTime);
QString DeleteReportLine(int No, const QString& Name, const QString& LotNo, const QString& FileName,
                         const QString& ClassCode, const QString& BookQty, const QString& ReceivedDate,
                         const QString& LastUsedDate);

} // namespace searchout
