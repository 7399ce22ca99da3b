#pragma once
// The F2 list of valid entries of the material programs (TfLookupList): a modal window that
// lists the valid values of one kind, finds an entry by the beginning typed into its search
// box and returns the chosen key. Options:
//    1 furnaces          2 grades            3 class codes     4 elements
//    5 vendors           6 material files    7 accounts        8 material types
//    9 locations        10 material names   11 materials (name, lot, description, quantity)
//   12 reasons          13 materials, returning the lot
//   14 materials, several at once by check boxes (SelectionList)
// The code-table lists show every entry of their file, whatever its status; the grade list
// shows deleted grades too. Two class functions and one overload check, without a window,
// whether a material exists in a material file.
//
// The option table, the loaders, the column set-up, the search and the choosing are plain
// code (namespace lookup), so they are tested without a screen; the window binds them to the
// shared data grid.
//
// Thread rule: user-interface thread.

#include "platform/DataGrid.h"

#include <QChar>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QWidget;
class TFenroTuqs;

// One checked row of option 14: material name, lot, description and book quantity as shown.
class TSelectItem {
public:
    QString str1, str2, str3, str4;
};

namespace lookup {

constexpr int colSearchCol1_Index = 0;
constexpr int colSearchCol2_Index = 1;
constexpr int colSearchCol3_Index = 2;
constexpr int colSearchCol4_Index = 3;
constexpr int colSearchCol5_Index = 4;

constexpr int FirstOption = 1;
constexpr int LastOption = 14;
constexpr int SelectSeveral = 14; // the check-box option

struct Column {
    int width = 0;
    QString title; // "\r\n" breaks it into two lines
    bool hidden = false;
};

// What the window shows for one option.
struct OptionSpec {
    QString caption;
    QString nameCaption = QStringLiteral("Name"); // the radio buttons
    QString lotCaption = QStringLiteral("Lot");
    bool searchBox = false; // the option shows the search box itself
    std::vector<Column> columns;
    int keyCol = colSearchCol1_Index; // -1: SelectionList (option 14)
    int helpNo = 0;                   // 0: no help
    QString helpFile;
    int extraWidth = 0; // the window is wider by this
};

// The set-up of an option; lotWord is "Lot" or "Bin"; gridWidth the grid's client width (the
// element list's one column fills it). An option outside 1..14 gets four empty columns.
OptionSpec SpecOf(int option, const QString& lotWord, int gridWidth);

// Alignment of a cell of an option's grid (row 0 the title row).
Qt::Alignment AlignmentOf(int option, int col, int row);

// The rows a loader gives.
struct Load {
    bool ok = true;                // False: error 16 and the window is not shown
    std::vector<QStringList> rows; // in list order
    bool countSet = false;         // the count line was set
    QString countLine;
    bool designed = false;         // the grid is left as designed (one empty row)
};

// The loaders. Each reads the files of the home data directory (ZynDat()).
Load GetFurnaceData();                                        // option 1
Load GetGradeData(bool codeFirst);                            // option 2
Load GetClassCodes();                                         // option 3
Load GetElements();                                           // option 4
Load GetMaterialFiles();                                      // option 6
// Options 5, 7, 8, 9, 10 and 12: a code file and the field that is its key.
enum class CodeKey { No, Name, Location };
Load GetCodeTable(const QString& file, CodeKey key);
// Options 11, 13 and 14 from the data file (relative to the home directory) into mats.
Load GetMaterials(int option, const QString& dataFile, TFenroTuqs& mats);
// The loader of an option (materials into mats); an option outside 1..14 loads nothing.
Load LoadOption(int option, const QString& dataFile, bool codeFirst, TFenroTuqs& mats);

// Sorts rows by one column, letter case ignored (the grid's own comparison), keeping the order
// of equal rows.
void SortRows(std::vector<QStringList>& rows, int col);

// Searching: cell(row) is the searched column's text of data row row (1..lastRow).
using CellText = std::function<QString(int row)>;
// Whether a cell begins with the search text (trailing blanks of both removed first, letter
// case ignored); an empty text matches every row.
bool Matches(const QString& cell, const QString& text);
// The first matching row of 1..lastRow; -1 when none.
int FindMatch(const CellText& cell, int lastRow, const QString& text);
// The first matching row after current, wrapping round from row 1 up to current itself; -1.
int FindNext(const CellText& cell, int lastRow, int current, const QString& text);
// The column searched: column 1 for the name button, column 2 for the lot button; in option
// 14, whose first column holds the check boxes, the name and lot columns after it.
int SearchColumn(int option, bool lotChecked);

} // namespace lookup

class TfLookupList : public QDialog {
public:
    explicit TfLookupList(QWidget* AOwner = nullptr);
    ~TfLookupList() override;

    QString LookupData(int AOption, const QString& ARequest);
    QString LookupData(int AOption, const QString& ARequest, QString& Result2);
    QString LookupData(int AOption, const QString& ARequest, const QString& FilePtrOption,
                       const QString& FileSrcOption, QString& Result2);
    QString LookupData(int AOption, const QString& ARequest, QString& Result2, QChar& C1, QChar& C2, QChar& C3,
                       QChar& C4);
    // No window: whether name Key1 and lot Key2 are a live material of the pointer and data
    // file pair (names relative to the home directory); only option 11. The pointer file is
    // read into a collection of its own; the program's collections are left as they are.
    bool LookupData(int AOption, const QString& FilePtrOption, const QString& FileSrcOption, const QString& Key1,
                    const QString& Key2, const QString& Key3);

    // The first live material of the file kind Which with that name; Name := its stored name
    // without trailing blanks.
    static bool MaterialExists(const QString& Which, QString& Name);
    // The same by name and lot; Name and Lot := the stored ones, trailing blanks included.
    static bool MaterialExists(const QString& Which, QString& Name, QString& Lot);

    bool SearchBox() const { return FSearchBox; }
    void setSearchBox(bool Value);
    void SetSearchBox(bool Value) { setSearchBox(Value); }
    const std::vector<std::unique_ptr<TSelectItem>>& SelectionList() const { return FSelectionList; }

    // Test hook: called once the window is shown modally (the test drives it, then closes it).
    static std::function<void(TfLookupList&)> OnShown;

    // ---- the window's parts ----
    QMenuBar* mmMain;
    QAction* mnuHelp;
    QAction* mnuEscCancel;
    QWidget* pnlTop;
    QGroupBox* gbSearch;
    QLineEdit* edtSearch;
    QRadioButton* rbName;
    QRadioButton* rbLot;
    QPushButton* btnNext;
    QWidget* pnlField;
    platform::DataGrid* grdLookup;
    QWidget* pnlBottom;
    QLabel* lblTotalRecords;
    QPushButton* btnSelect;
    QPushButton* btnCancel;

    // ---- what the handlers do (public so that a test can press them) ----
    void Handle_Enter_Key();
    void Handle_F1_Key();
    void FindMatch();
    void FindNext();
    int LookUpOption() const { return FLookUpOption; }
    QString LotBinCaption() const { return FLotBinCaption; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    // Enter, Esc, F1, Alt+F3: true when the key was the window's.
    bool FormKeyDown(int Key, Qt::KeyboardModifiers Shift);
    void SetFields();
    bool GetData();
    void DisableSelect();
    void NoRecordsFoundMsg();
    void _captureSelectionList();
    void bindGrid();

    QString FFilePtrOption;
    QString FFileScrOption = QStringLiteral("Fenro.tuq");
    QString FLotBinCaption = QStringLiteral("Lot");
    int FLookUpOption = 0;
    QString FLookUpRequest;
    int iSelectedCol = 0;
    int nFirstItemRec = -1;
    QString sLookupItem;
    bool FSearchBox = false;
    bool FNextIsDefault = false; // the search edit has the focus: Enter means Next
    std::vector<std::unique_ptr<TSelectItem>> FSelectionList;
};
