#pragma once
// The static rules of the grade edit form (uGradeEdit) as plain functions: which tabs a
// request shows, what each tab's grid offers per cell (editor, limit or list, number format,
// alignment, colours, whether a cell can be edited, when a row may be added and what a new
// row holds, where the "F2 - List" item is available), which menu items each tab shows, and
// the texts the loaders write into the aims and restriction grids.
//
// Tabs are numbered 1 to 17 as the form's pages; rows and columns are the grid's own (row 0
// the titles, column 0 the row numbers).
//
// Thread rule: any thread (pure functions).

#include "platform/GridRules.h"
#include "uGridUtils.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace gradeedit {

enum Tab {
    tabGeneral = 1,
    tabChgCom = 2,
    tabIntCom = 3,
    tabFinCom = 4,
    tabChgAims = 5,
    tabIntAims = 6,
    tabFinAims = 7,
    tabChgRes = 8,
    tabIntRes = 9,
    tabFinRes = 10,
    tabCompanySpecs = 11,
    tabScrap = 12,
    tabCodeName = 13,
    tabChgFunction = 14,
    tabDelete = 15,
    tabAddDelRes = 16,
    tabAddDelAim = 17,
    TabCount = 17
};

bool IsCommentTab(int tab);     // 2 to 4
bool IsAimsTab(int tab);        // 5 to 7
bool IsRestrictionTab(int tab); // 8 to 10
// The stage word of tabs 2 to 10 ("mix", "int", "tap"); empty for the others.
QString StageOfTab(int tab);

// ---- tabs for a request ----

struct TTabChoice {
    std::array<bool, TabCount + 1> visible{}; // [1..17]: the tab button shows
    int first = 0;                            // the tab to open; 0 for a request outside the table
};
// Tabs 13 to 17 never show a button; CIF's characters "C", "I", "F" in their places keep the
// stage tabs of charge, intermediate and final.
TTabChoice TabsForRequest(const QString& What, const QString& CIF);
// The request words the form knows.
bool IsKnownRequest(const QString& What);

// The tab-table entry whose headers a tab shows: tab 13 with "3" takes 19, tab 14 with "2"
// takes 18, every other tab its own.
int HeaderEntry(int tab, const QString& request);

// ---- the cell rules ----

// What a cell's rules depend on besides its place.
struct TCellState {
    bool rowChecked = false; // the row's Del box (column 1) is ticked
    bool readOnly = false;   // the cell was made read-only by the loader
    bool sweepStep = false;  // a sweep step is in work (SaveRestriction set)
    bool altName = false;    // custom option 34: the alternate grade name (30 characters)
    QStringList elements;    // the balance-element list (EleSL)
};

platform::EditorType CellEditorType(int tab, const QString& request, int row, int col, const TCellState& st);
platform::EditorProps CellEditorProps(int tab, const QString& request, int row, int col,
                                      const TCellState& st);
// The grid's number format of a cell; nothing where numbers are shown as written.
std::optional<QString> CellFloatFormat(int tab, const QString& request, int row, int col);
Qt::Alignment CellAlignment(int tab, const QString& request, int row, int col);
// The grid's default alignment of data cells: centred on tabs 2 to 11, 16 and 17.
Qt::Alignment DefaultAlignment(int tab);
// Whether the cell's own background is grey (read-only cells of tabs 8 to 10, 13 to 15).
bool CellIsGrey(int tab, int row, int col);
// Whether a selected cell is shown in silver instead of the highlight colours.
bool SelectedIsSilver(int tab, int col, bool rowChecked);
bool CanEditCell(int tab, int col, const TCellState& st);

// When an arrow down past the last row adds one. dataRows counts the grid's data rows;
// keyBlank tells whether the current row's key cell (element, type, name) is blank;
// sweepRunning whether a sweep holds its lists.
bool CanAddRow(int tab, int dataRows, bool keyBlank, int maxopt, bool sweepRunning);
// The column whose text must not be blank before a row is added (0: none).
int AddRowKeyColumn(int tab);
// The largest number of aims rows: Maxopt, and never more than a stage holds.
int MaxAimRows(int maxopt);

// What a new row holds.
struct TNewRow {
    std::vector<std::pair<int, QString>> texts; // column, text
    bool delBox = false;                        // an unticked Del box in column 1
    std::vector<int> readOnlyCols;
    int cursorCol = -1; // the cursor goes there (-1: stays)
};
TNewRow NewRowContents(int tab, int row);

// Whether "F2 - List" is enabled for a selected cell; nothing where selecting leaves it.
std::optional<bool> F2Available(int tab, const QString& request, int row, int col);

// ---- menus per tab ----

struct TTabMenus {
    bool f2Visible = true;
    bool oeachVisible = false;
    bool loadAimsVisible = false;
    bool quitVisible = false;
    bool escVisible = false;
    bool exitVisible = true;
    QString proceedCaption = QStringLiteral("Proceed");
};
TTabMenus MenusForTab(int tab);

// ---- texts the loaders write ----

// An aim limit: "*" below 0, else fixed with 5 decimals and thousands separators.
QString AimLimitText(float X);
// A fixed number with 5 decimals and thousands separators (company specifications in an
// aims grid).
QString Fixed5Text(float X);
// The help topic (message file "b") of cell (col, row) of tab; 0 when the cell has none.
int HelpTopicOf(int tab, int col, int row, const QString& stage);
// The named topic and map number of the program's help for tab's overview; an empty topic
// when the tab has none.
struct TOverviewTopic {
    QString topic;
    int mapId = 0;
};
TOverviewTopic OverviewTopicOf(int tab);
// "Open limits" on an aims grid: the text of the Min Value column ("*") and of the Max Value
// column (the minimum plus 0.0001 in fixed 5, 0.00009 under "*").
QString OpenMaxText(const QString& minText);
// The rows of an aims grid that hold data (an element, or a recovery that is a number other
// than 0), and of the company-specification grid (an element and a maximum other than 0).
int CountAimRows(const TCellTable& cells);
int CountSpecRows(const TCellTable& cells);
// "0.00", "0.00000": fixed decimals without thousands separators.
QString DecimalsText(float X, int decimals);

// The limits of a restriction row.
struct TRestrictionLimits {
    bool numeric = true;
    QString minText; // column 5 (numeric: the minimum; else the included/excluded word, or
                     // nothing to write when minSet is false)
    bool minSet = true;
    QString maxText;     // column 6 (numeric only)
    QString ctrlDefault; // column 7 before the stored method is written: "%" class, else "#"
};
// code: the stored restriction code (lower case); stage "mix", "int", "tap"; stdSw9 the
// standard switch 9 ("e", "s" included, "r" excluded).
TRestrictionLimits RestrictionLimits(const QString& stage, const QString& code, float rmin, float rmax,
                                     const QString& stdSw9, const QString& incWord, const QString& excWord);
// The site-word name of a restriction type letter ("vc_acct" ...; "Bin" for L); empty for
// another letter.
QString RestrictionWordName(QChar letter);

} // namespace gradeedit

namespace gradeedit {
// The items of a comma text: items separated by commas (or blanks outside quotes); an item
// in double quotes keeps its commas and blanks, and "" inside it is one quote.
QStringList CommaTextToList(const QString& text);
} // namespace gradeedit
