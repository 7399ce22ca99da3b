#pragma once
// The decisions of the data grid (platform/DataGrid.h) as plain functions, so that they can
// be checked without a screen: number formats of cells, which text an editor refuses, which
// key an editor takes, where the cursor goes next, when a row is added, the sort order of
// rows and how pasted text is cut into cells.
//
// Numbers are read and written in the suite's fixed form ("." decimal point, "," thousands
// separator, platform::formatSettings()), never in the desktop's.
//
// Thread rule: any thread (pure functions).

#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <optional>
#include <vector>

namespace platform {

// The cell editors of the grid.
enum class EditorType {
    Normal,     // free text, optionally limited in length
    Number,     // whole number: digits and a leading sign
    Float,      // decimal number: digits, sign, decimal point, exponent
    Spin,       // whole number within SpinMin..SpinMax, with up/down buttons
    ComboList,  // one of the listed items (drop-down list, no free text)
    ComboEdit,  // free text with a drop-down list of suggestions; the window's CellValidate
                // decides what is taken
    ValidChars, // only the characters of ValidChars
    CheckBox,   // no text editor: the cell's check box is toggled
    None        // the cell takes no editing
};

// What an editor of one cell takes (GetEditorProp / the editor type's own settings).
struct EditorProps {
    int MaxLength = 0;  // characters; 0 = no limit
    QStringList Items;  // ComboList: the items, in the order shown
    QString ValidChars; // ValidChars: the characters taken (a list such as "0,1,2,*,." or "012*.")
    int SpinMin = 0;
    int SpinMax = 100;
    bool FloatButton = false; // Float: up and down buttons in the editor step the number
    double FloatStep = 1.0;
};

namespace grid {

// ---- numbers and formats ----

// Reads a number written in the fixed form: blanks around it, an optional sign, digits with
// an optional "." part and optional "," thousands separators, an optional exponent. Nothing
// when the text is blank or holds anything else.
std::optional<double> ParseNumber(QStringView text);
// True when the trimmed text is a whole number (sign and digits only).
bool IsWholeNumber(QStringView text);

// Formats a number with a printf-style format (platform::AppendFormat) as a cell shows it:
// "%f", "%.5f", "%d", "%e", "%g", "%n" (thousands separators, 2 decimals by default), "%.5n",
// "%9.1n"; flags "-", "0", "+", " " and a width; literal text around the conversion; "%%" is a
// percent sign. A bare "%f" has six decimals as in C; "%d" rounds to the nearest whole number.
// A format without a conversion, a second conversion and one of another type ("%s", "%x")
// are given back as they stand.
QString FormatFloat(const QString& format, double value);

// The text a cell shows: the text itself when the format is empty or the text is no number,
// else the number in the format.
QString DisplayText(const QString& text, const QString& format);

// ---- what an editor takes ----

// Why a new text is refused by the cell's editor before any handler sees it.
enum class Refusal { None, NotANumber, NotWholeNumber, OutOfRange, TooLong, NotInList, BadCharacter };

// Checks a new cell text against the editor. Blank text is taken by every editor. A
// ComboList text is taken when it equals an item, letter case and outer blanks ignored;
// *matched then gets the item as the list spells it.
Refusal CheckText(EditorType type, const EditorProps& props, const QString& text, QString* matched = nullptr);

// The message title and text of a refusal; the grid shows them with the dialogs of the suite.
// The standard pair of a cell that must hold a number is "Invalid Value Entered" /
// "Enter a valid number".
QString RefusalTitle(Refusal r);
QString RefusalText(Refusal r, const EditorProps& props);

// True when a typed character may go into the editor: the editor type's own characters
// (digits and signs for numbers, ValidChars for ValidChars), further narrowed by a column's
// key filter (keyFilter empty: no narrowing). Control characters are always taken.
bool KeyAccepted(EditorType type, const EditorProps& props, const QString& keyFilter, QChar ch);

// The characters a ValidChars list names ("0,1,2,*" and "012*" both name 0, 1, 2 and *; a
// lone "," in the list names the comma).
QString ValidCharSet(const QString& list);

// ---- navigation ----

struct GridShape {
    int rows = 0;           // RowCount, fixed rows included
    int cols = 0;           // ColCount, fixed columns included
    int fixedRows = 0;      // rows at the top that are never edited or selected
    int fixedCols = 0;      // columns at the left
    int fixedRightCols = 0; // columns at the right
    int firstDataRow() const { return fixedRows; }
    int firstDataCol() const { return fixedCols; }
    int lastDataCol() const { return cols - fixedRightCols - 1; }
    bool hasDataCells() const { return rows > fixedRows && lastDataCol() >= fixedCols; }
};

enum class Move { Left, Right, Up, Down, Home, End, PageUp, PageDown, Tab, BackTab, Enter };
enum class EnterAdvance { None, Right, Down };

struct NavOptions {
    EnterAdvance enter = EnterAdvance::Right;
    bool tabCells = true;        // Tab moves between cells (else it leaves the grid)
    bool tabLeavesAtEnd = false; // Tab on the last cell (BackTab on the first) leaves the grid
    bool skipReadOnly = false;   // cells that cannot be edited are stepped over
    bool autoAddRow = false;     // arrow down (and Enter down, Tab on) past the last row adds one
    int pageRows = 10;           // rows of one page
};

struct NavResult {
    enum Kind {
        Stay,      // nothing to do
        Goto,      // make (row, col) the current cell
        AddRow,    // ask for a new row below the last; when granted, go to (row, col)
        LeaveNext, // give the focus to the next control
        LeavePrev  // give the focus to the previous control
    } kind = Stay;
    int row = -1;
    int col = -1;
    bool operator==(const NavResult&) const = default;
};

// Where a key takes the cursor from (row, col). visible(row, col) tells whether a cell can be
// the current cell (column shown); editable(row, col) whether it can be edited (used only
// with skipReadOnly). Home and End go to the first and last data row of the column.
NavResult NextCell(const GridShape& shape, int row, int col, Move move, const NavOptions& opts,
                   const std::function<bool(int, int)>& visible,
                   const std::function<bool(int, int)>& editable);

// ---- sorting ----

enum class SortStyle { AlphaNoCase, Alpha, Numeric };

struct SortKey {
    int col = 0;
    SortStyle style = SortStyle::AlphaNoCase;
    bool ascending = true;
};

// Compares two cell texts in a sort style: numbers below texts that are no number, blanks
// first; texts letter case ignored (AlphaNoCase) or by character codes (Alpha).
int CompareCells(QStringView a, QStringView b, SortStyle style);

// The order of rows [first, last] by the keys, the first key deciding first; rows that
// compare equal keep their order. cell(row, col) gives a cell's text. The result lists
// the row numbers in their new order.
std::vector<int> SortOrder(int first, int last, const std::vector<SortKey>& keys,
                           const std::function<QStringView(int, int)>& cell);

// ---- paste ----

// Cuts pasted text into rows (lines; CR LF, LF or CR) of cells (tabs); a last empty line
// is dropped.
std::vector<QStringList> SplitPaste(const QString& text);

} // namespace grid
} // namespace platform
