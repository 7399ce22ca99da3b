#pragma once
// The pick list of the grade editor: one modal window, made once by the program block and
// reused by every list of valid entries (grades, code tables, material lots, the plant's
// files, classes and elements, restriction types, control methods). A caller does not fill
// it itself: the lookup units (uGetGrade, uGetTEditCode, ...) set its lists and show it.
//
// What the list does with its rows (the columns swapped for the name view, the row a value
// opens at, the sort, the incremental search, the texts a choice returns) are plain
// functions over rows of texts; the window binds them to its widgets.
//
// The docked form of the original (the list shown inside a host window without waiting) has
// no caller in this program and is not built: Execute with bDocked true shows nothing and
// returns false.
//
// Thread rule: user-interface thread.

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QWidget;

// ---- the rows ----

// The texts of the columns: entry i of each list belongs to row i.
struct TPickLists {
    QStringList ItemSL1, ItemSL2, ItemSL3, ItemSL4;
};

// One row as shown: the entry's position in the lists and its column texts.
struct TPickRow {
    int index = 0;
    QStringList texts;
};

// The number of columns: ItemCount when it is 1 to 4, else 1.
int PickColumnCount(int ItemCount);
// One row per entry of ItemSL1: with byName the first two texts swapped; the third and fourth
// only with three or four columns; every text without trailing blanks.
std::vector<TPickRow> FillPickRows(const TPickLists& l, int ItemCount, bool byName);
// The column headers, the first two swapped with byName.
QStringList PickHeaders(const QStringList& HeaderSL, int ItemCount, bool byName);
// The position of the first row whose code (its ItemSL1 text) equals Value (IsSameText); 0
// when none does or Value is blank; -1 without rows.
int PassedValueRow(const std::vector<TPickRow>& rows, const TPickLists& l, const QString& Value);

// The sort of the list: by one column, ascending or descending. A click on the column in
// force reverses it; a click on another sorts by that one, ascending.
struct TPickSort {
    int column = 0;
    bool descending = false;
    void click(int col);
    // The column a list of this many columns is sorted by: a column it lacks counts as its
    // first.
    int effectiveColumn(int columns) const { return column >= 0 && column < columns ? column : 0; }
};
// Sorts by the column's text without regard to case (a stable sort).
void SortPickRows(std::vector<TPickRow>& rows, const TPickSort& sort, int columns);
// The first row, counting from the first, whose first text begins with Text (case ignored);
// -1 when none does.
int SearchPickRow(const std::vector<TPickRow>& rows, const QString& Text);
// The chosen entry: the row's ItemSL1 text as the list holds it (trailing blanks kept).
QString PickItem(const TPickRow& row, const TPickLists& l);
// The texts a choice returns: the row's ItemSL1 .. ItemSL<columns> texts as the lists hold
// them, in that order.
QStringList PickReturnTexts(const TPickRow& row, const TPickLists& l, int ItemCount);

// ---- the window ----

class TfGetItem : public QDialog {
    Q_OBJECT
public:
    explicit TfGetItem(QWidget* parent = nullptr);
    ~TfGetItem() override;

    // Set by the lookup units before Execute.
    QStringList ItemSL1, ItemSL2, ItemSL3, ItemSL4;
    QStringList HeaderSL;
    QStringList ReturnSL; // the chosen row's texts, filled by the window
    QString FormCaption;
    QString FormTitleCaption;
    bool UseSearch = false;
    int ItemCount = 1;
    QString CallingProc; // the INI section that keeps this list's width
    bool ShowPopupIfNonFound = true;

    // Empties the lists and the rows; default captions; no search; the code view.
    void Clear();
    // Shows the list modally at Value; true when the user chose a row.
    bool Execute(bool bDocked, const QString& Value);
    QString Item() const { return FItem; }
    void SetItem(const QString& v) { FItem = v; }

    // The INI file that keeps the widths: the start folder's <program>.ini.
    QString IniFile() const;
    // For tests and callers: the rows as shown, the selected row (-1 for none), the sort.
    const std::vector<TPickRow>& Rows() const { return m_rows; }
    int SelectedRow() const;
    void SelectRow(int row);
    const TPickSort& Sort() const { return m_sort; }
    void SortByColumn(int col); // a click on a column header
    bool SearchNotFound() const { return m_searchNotFound; }

    // Controls (named as in the form).
    QWidget* pnlSearch = nullptr;
    QGroupBox* gbxSearch = nullptr;
    QLineEdit* edtSearch = nullptr;
    QRadioButton* rbCode = nullptr;
    QRadioButton* rbName = nullptr;
    QLabel* lblSelectMsg = nullptr;
    QTreeWidget* lvItems = nullptr;
    QLabel* lblTotalRecords = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    TPickLists lists() const;
    // Fills the list; false when there is nothing to show.
    bool FillList();
    void ShowRows();
    void TakeSelection();
    void edtSearchChange(const QString& text);
    void rbClick();
    int DefaultWidth() const;

    QString FItem;
    QString FDefaultItemName = QStringLiteral("Item");
    QString FPassedValue;
    TPickSort m_sort;
    std::vector<TPickRow> m_rows;
    int m_columns = 1;
    bool m_searchNotFound = false;
};

// The pick list of the running program (made by the program block).
extern QPointer<TfGetItem> fGetItem;

// ---- what the lookup units share ----

// What a lookup unit leaves after a call: the chosen or found entry, and its result list
// (replaced by a choice in display mode, appended to by a find in check mode).
struct TLookupOutcome {
    QString Selected;
    QStringList Result;
};

// The contents and captions a lookup unit gives the pick list.
struct TPickListSpec {
    int ItemCount = 1;
    bool UseSearch = false;
    QString CallingProc;
    QString FormCaption;
    QString FormTitleCaption;
    QStringList HeaderSL;
    TPickLists Items;
};

// The display-mode steps every lookup unit shares: clears the shared pick list, gives it the
// spec, shows it at Value; on a choice the outcome's selected text is the chosen entry and its
// result list a copy of the chosen row's texts. False when nothing was chosen (the result
// list then keeps what it held) or there is no pick list.
bool ShowPickList(const TPickListSpec& spec, const QString& Value, TLookupOutcome& out);
