#pragma once
// The material grid of the viewer (TViewMaterialsFrm, "View Materials - Summary Report"): the
// materials the selector chose, with their main code fields (the summary) or with their
// weight and analyses (the chemistry spreadsheet). From it the user searches by name or lot,
// prints the raw material report of all rows and the detail report of one, exports the rows
// to "spread.csv" and runs the usability analysis of one material.
//
// What the grid shows is a plain model (TViewGridModel): a row per listed material, built from
// the loaded material collections and sorted there, holding the row's fields as the files
// store them; a cell's text is made when it is asked for. The grid asks the model for the
// texts it shows (it keeps none of them), so that a list of a whole material file costs a few
// dozen bytes a row beside the collection; tests and the benchmark fill and read the model
// without a screen.
//
// The spreadsheet has no account, class, file, location or vendor column; sorted by one of
// those it sorts by that field of each row's material, which the model keeps for the purpose.
//
// Thread rule: user-interface thread.

#include "uChemSelectionCriteria.h"
#include "uFenroOptions.h"
#include "uMaterialItem.h"
#include "uViewReports.h"

#include <QDialog>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QAction;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class TFenroOptions;
class TFenroTuqs;
class TMatPtrTuqs;
namespace platform {
class DataGrid;
}

namespace viewgrid {

// Columns common to both layouts, then those of the summary.
enum Col { colRecord, colName, colDesc, colLot, colAcct, colFile, colClass, colLoc, colVendor, colAvail };
constexpr int SummaryColCount = 10;
// The spreadsheet's weight column and its first element column.
constexpr int Col_Chem_Weight = 4;
constexpr int Col_Chem_Start = 5;

struct Column {
    QString Header;
    int Width = 120;
    bool RightAligned = false;
};

// "###,##0" of a quantity and "#####0.0000" of an analysis, the texts the number patterns
// give (halves away from zero, no sign on a value that rounds to zero).
QString WeightText(float Value);
QString AnalysisText(float Value);
// "Y-es" when the available-for-use flag, blanks removed, is "y" in either case; else "N-o".
QString AvailText(const QString& Wa);

// The select-by test of one material under the options' single select-by filter.
bool IncludeRecord(const TFenroSearchFilter& Filter, const TFilterChemList* FilterChemistries,
                   const TFenroTuq& Material);

// The sort keys of a sort label: the data columns the rows are ordered by, or -1 for a key
// taken from the named field of each row's material (the spreadsheet's account, class, file,
// location and vendor). Empty for a label that names no sort.
std::vector<int> SortColumns(const QString& SortText, bool ViewChemistry, bool DescriptionShown);

class TViewGridModel {
public:
    // The column layout: the summary's ten columns, or columns 0 to 3, "Weight" and one per
    // symbol of ChemSymbols.
    void Setup(bool ViewChemistry, const QStringList& ChemSymbols);

    // The rows of the loaded collections that pass the name and lot selection of the options,
    // are live and pass the select-by test, in file order. A symbol of a material missing
    // from ChemSymbols is appended to it and gets a column at the right; complex symbols
    // (IsComplx) get none. Then the symbols with a value, then the sort.
    void Load(const TMatPtrTuqs& Pointers, const TFenroTuqs& Materials, TFenroOptions& Options,
              const TFilterChemList* FilterChemistries, QStringList& ChemSymbols,
              const std::function<bool(const QString&)>& IsComplx);

    // Orders the rows by the sort label and numbers column 0 from 1.
    void Sort(const QString& SortText, bool DescriptionShown);

    bool ViewChemistry() const { return FViewChemistry; }
    int ColCount() const { return int(FColumns.size()); }
    int RowCount() const { return FRows; }
    const Column& Columns(int ACol) const { return FColumns[size_t(ACol)]; }
    // The text of data row ARow (0-based) in column ACol; empty outside.
    QString Cell(int ACol, int ARow) const;
    // Sets a text column of a row (name, description, lot, and the summary's code columns),
    // cut to its field's width; the number columns keep their values.
    void SetCell(int ACol, int ARow, const QString& Text);
    // "###,##0" of the row's available quantity, in both layouts (the reports print it under
    // "Weight").
    QString WeightOf(int ARow) const;
    // The highest element column that received a value (0 when none).
    int MaxChemColWithValue() const { return FMaxChemColwithValue; }
    // The headers of the element columns holding a value in some row, in column order.
    const QStringList& ChemWithValueList() const { return FChemWithValueList; }
    // The first row from Start on whose cell in ACol begins with Text (trailing blanks
    // removed, letter case ignored); -1 when none or when Text is blank.
    int FindRow(int ACol, const QString& Text, int Start) const;

private:
    // A row's fields as stored: the name and lot of the pointer entry, the material's
    // description, its quantity and where its analyses are.
    struct Row {
        rec::FixedText<10> Name, Lot;
        rec::FixedText<15> Desc;
        float Weight = 0;
        quint32 FirstValue = 0; // its analyses: FValueCols and FValueAnal from here
        quint8 ValueCount = 0;
    };
    // The summary's code columns of a row, as stored.
    struct Codes {
        rec::FixedText<5> Acct;
        rec::FixedText<6> File, Class;
        rec::FixedText<8> Loc;
        rec::FixedText<6> Vendor;
        rec::FixedText<1> Wa;
    };
    int addRow();
    void addColumn(const QString& Header);
    void loadChemWithValues();

    bool FViewChemistry = false;
    std::vector<Column> FColumns;
    int FRows = 0;
    std::vector<Row> FRowData;
    std::vector<Codes> FCodes; // of the summary's rows, row by row
    // The analyses of the spreadsheet's rows, in the order their materials list them: the
    // element column of each and its value (of two in one column, the later one is shown).
    std::vector<quint16> FValueCols;
    std::vector<float> FValueAnal;
    std::vector<QString> FSortField; // the named field of each row's material, when sorted by one
    QString FSortFieldLabel;
    int FMaxChemColwithValue = 0;
    QStringList FChemWithValueList;
};

} // namespace viewgrid

class TViewMaterialsFrm : public QDialog {
    Q_OBJECT
public:
    explicit TViewMaterialsFrm(QWidget* AOwner = nullptr);
    ~TViewMaterialsFrm() override;

    TFenroOptions* pEditOptions = nullptr;                // not owned
    const TFilterChemList* pFilterChemistries = nullptr; // not owned
    TEditMode Mode = emUndefined;
    bool ViewChemistry = false;

    const viewgrid::TViewGridModel& Model() const { return FModel; }
    const QStringList& ChemWithValueList() const { return FChemWithValueList; }

    // The first show's work: the layout, the description hidden, the files loaded.
    void FormShow();
    // The first activation's work: the rows, the symbols with a value, the sort.
    void LoadMaterials();
    // Sorts by the options' sort and shows the rows again.
    void SortGrid();
    void ShowDescription(bool Show);
    // Search: the first row whose name (or lot) begins with the text; Next: the next one.
    void Search();
    void SearchNext();
    // The data row of the grid's current row (0-based); -1 when there is no material there.
    int CurrentDataRow() const;

    // F6: the usability analysis of the current row's material.
    void MaterialUsability();
    // Export / Excel: the chemistry CSV file of all rows.
    void ExportExcel();
    // Print / All: the print options, then the raw material report of all rows.
    void PrintAll();
    void RawMaterialReport_Spool(const QStringList& ChemSelectedList, const QString& Orientation);
    // F4: the detail report of the current row's material.
    void ViewSelectedMatl_Spool();
    // The rows the raw material report prints: number, name, lot and weight of each.
    std::vector<TViewReportRow> ReportRows() const;
    void Handle_F1_Key();
    void ReferenceManualClick();

    // Test hook: called once the rows are loaded and the window is on the screen.
    static std::function<void(TViewMaterialsFrm&)> OnShown;

    platform::DataGrid* grdViewMaterials = nullptr;
    QGroupBox* gbSearch = nullptr;
    QLineEdit* edtSearch = nullptr;
    QRadioButton* rbName = nullptr;
    QRadioButton* rbLot = nullptr;
    QPushButton* btnNext = nullptr;
    QCheckBox* cbShowDescription = nullptr;
    QPushButton* btnClose = nullptr;
    QAction* mnuHelp = nullptr;
    QAction* mnuViewSelected = nullptr;
    QAction* mnuUsability = nullptr;
    QAction* mnuPrintAll = nullptr;
    QAction* mnuExportExcel = nullptr;
    QAction* mnuReferenceManual = nullptr;
    QAction* mnuEscClose = nullptr;
    QAction* actSearchFocus = nullptr;
    QMenu* pmView = nullptr;
    QAction* pmViewItem = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;

private:
    void fillGrid();
    int searchCol() const;
    void focusRow(int DataRow);

    viewgrid::TViewGridModel FModel;
    QStringList FChemWithValueList;
    bool FShown = false;
    bool FLoaded = false;
};
