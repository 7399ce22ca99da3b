#pragma once
// The data grid of every grid window of the suite: a table of cell texts with fixed title
// row and fixed columns, per-cell editors, formats, colours and check boxes, and events
// that the window assigns (the window decides, the grid asks).
//
// Coordinates are the grid's own, column first as in Cells(ACol, ARow): row 0 is the title
// row when FixedRows is 1, columns 0 .. FixedCols-1 and the last FixedRightCols columns are
// fixed (shown on the button-face colour, never edited, skipped by the cursor; both stay in
// place when the grid scrolls sideways, the right ones at the grid's right edge). RowCount and
// ColCount include the fixed rows and columns. Reading a cell outside the grid gives an empty
// text; writing one does nothing.
//
// The texts and per-cell states live in flat arrays (one string and one state byte per
// cell; colours and fonts given by code in a sparse table), so a grid of 100,000 rows holds no
// object per cell; sorting reorders those arrays; only the visible cells are painted, and
// the display events (GetCellColor, GetAlignment, GetFloatFormat) are asked only for them.
//
// Events are plain assignable members, empty when detached. A window that writes cells from
// code need not detach anything: SetCells never validates. CellValidate is asked when an
// edited cell is left (also when its text did not change while ValidateAlways is on) and by
// SetCellValidated; before it the cell's editor checks the text (a float cell holding no
// number is refused with "Invalid Value Entered" / "Enter a valid number"). A refusal keeps
// the editor open with the text the handler left (the editor's own refusals bring back the
// text the cell had) and shows InvalidEntryTitle / InvalidEntryText unless both are blank;
// EditCellDone follows a refusal by CellValidate only with SetEditDoneAfterRefusal.
// An event that throws is reported through platform::dialogs(); the cell keeps the text it
// had and the edit is given up.
//
// Thread rule: user-interface thread.

#include "platform/GridRules.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMenu;

namespace platform {

class DataGridModel;
class DataGridDelegate;
class DataGridHeader;

// How a cell is painted: background, text colour and font. The events get the grid's
// defaults and may change any of them.
struct CellLook {
    QColor Brush;
    QColor FontColor;
    QFont Font;
};

// Colours the windows of the suite paint cells with.
namespace GridColors {
QColor ButtonFace();                   // fixed cells, read-only cells drawn "grey"
QColor Grey();                         // RGB 128, 128, 128 (the current cell of SetUniformGrid)
QColor Silver();                       // RGB 192, 192, 192
QColor LightGrey();                    // RGB 220, 220, 220
QColor InactiveCaption();              // the inactive-caption gradient colour of ticked rows
QColor Window();                       // white
QColor FromWindowsColour(quint32 bgr); // a colour stored as 0x00BBGGRR (zyn.ini)
} // namespace GridColors

// Detaches an event for the lifetime of the object and attaches it again afterwards:
//   { ScopedDetach off(grid->CellValidate); grid->SetCellValidated(...); }
template <class Event> class ScopedDetach {
public:
    explicit ScopedDetach(Event& e) : m_event(e), m_saved(std::move(e)) { m_event = nullptr; }
    ~ScopedDetach() { m_event = std::move(m_saved); }
    ScopedDetach(const ScopedDetach&) = delete;
    ScopedDetach& operator=(const ScopedDetach&) = delete;

private:
    Event& m_event;
    Event m_saved;
};

class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    // ---- shape ----
    int RowCount() const;
    void SetRowCount(int n);
    int ColCount() const;
    void SetColCount(int n);
    int FixedRows() const;
    void SetFixedRows(int n); // 0 or 1: row 0 is then the title row
    int FixedCols() const;
    void SetFixedCols(int n);
    int FixedRightCols() const;
    void SetFixedRightCols(int n);
    bool IsFixedCell(int ACol, int ARow) const;

    QString Cells(int ACol, int ARow) const;
    void SetCells(int ACol, int ARow, const QString& text);
    // The texts of the rows below the title row from the window, for a read-only grid of
    // many rows: source(ACol, ARow) is asked whenever a cell is shown, copied or searched,
    // and the grid keeps no text of those rows (SetCells, ClearRows and AutoNumberCol leave
    // them alone; the grid does not sort them: the window orders its rows itself). After the
    // window's texts change, BeginUpdate/EndUpdate repaints them. An empty source: the grid
    // keeps its texts again, all empty.
    void SetCellSource(std::function<QString(int ACol, int ARow)> source);
    bool HasCellSource() const { return bool(m_cellSource); }
    // The text the cell shows (float format applied).
    QString DisplayCells(int ACol, int ARow) const;
    // Puts text into a cell as if it had been typed there: the editor's check, CellValidate,
    // then CellsChanged and EditCellDone. False (the cell unchanged) when refused.
    bool SetCellValidated(int ACol, int ARow, const QString& text);

    // Title row captions from column 0 on; "\n" (or CR LF) breaks a caption into lines.
    void SetColumnHeaders(const QStringList& captions);
    // Inserts count empty rows before ARow (a data row or RowCount to append).
    void InsertRows(int ARow, int count);
    void RemoveRows(int ARow, int count);
    // Empties the cells of count rows from ARow (check boxes stay, unticked).
    void ClearRows(int ARow, int count);
    // Empties every cell outside the fixed rows and columns.
    void ClearNormalCells();
    // Empties every cell and sets RowCount to FixedRows + 1.
    void Clear();
    // Column ACol of each data row := its number, 1 for the first data row.
    void AutoNumberCol(int ACol);
    // Appends one data row (check boxes of the check-box columns included); its row number.
    int AddRow();

    // ---- sizes and look ----
    // Column widths. A column is never narrower than its heading (it widens when a heading or
    // the font changes); the default width is given in 8-point pixels and scaled to the
    // grid's font (platform/WindowFit.h).
    int ColWidths(int ACol) const;
    void SetColWidths(int ACol, int width);
    void SetDefaultColWidth(int width);
    // The width the heading of column ACol needs (0 without fixed rows or heading text).
    int HeadingWidth(int ACol) const;
    void SetHeaderHeight(int height); // the title row; 0: as its captions need
    int HeaderHeight() const;
    // Columns as wide as their widest text (title lines included) plus padding; fixed
    // columns only with doFixedCols.
    void AutoSizeColumns(bool doFixedCols, int padding = 4);
    void AutoSizeRows();
    void SetStretchLastColumn(bool on);
    void HideColumn(int ACol);
    void UnHideColumn(int ACol);
    bool IsHiddenColumn(int ACol) const;
    enum class ScrollBars { None, Vertical, Horizontal, Both };
    void SetScrollBars(ScrollBars sb);
    // Banded rows: data rows alternate between two colours.
    void SetBanding(bool on, const QColor& primary = QColor(255, 255, 255),
                    const QColor& secondary = QColor(240, 240, 240));
    // This grid's column widths follow another grid: width(col) is asked for every column of
    // this grid whenever a column of the leader changes its width (and once now).
    void FollowWidthsOf(DataGrid* leader, std::function<int(int ACol)> width);
    // A cell's own colours and font set by code (GetCellColor may still change them).
    void SetCellLook(int ACol, int ARow, const CellLook& look);
    void ClearCellLook(int ACol, int ARow);
    void SetDefaultAlignment(Qt::Alignment a);
    // Selection colours (zyn.ini High_Bkg / High_Chr through SetUniformGrid) and the colour
    // of the current cell in a whole-row selection.
    void SetSelectionColors(const QColor& background, const QColor& text);
    void SetActiveCellColor(const QColor& c);
    QColor SelectionColor() const;
    QColor SelectionTextColor() const;
    QColor ActiveCellColor() const;

    // ---- cell state ----
    bool ReadOnly(int ACol, int ARow) const;
    void SetReadOnly(int ACol, int ARow, bool on);
    void AddCheckBox(int ACol, int ARow, bool state);
    void RemoveCheckBox(int ACol, int ARow);
    bool HasCheckBox(int ACol, int ARow) const;
    bool GetCheckBoxState(int ACol, int ARow, bool& state) const;
    void SetCheckBoxState(int ACol, int ARow, bool state);
    // A check box in every data row of the column, also in rows added later.
    void AddCheckBoxColumn(int ACol, bool state = false);
    void RemoveCheckBoxColumn(int ACol);
    // Ticks or unticks every check box of a column's data rows (the title box does this).
    void SetCheckBoxColumn(int ACol, bool state);

    // ---- editing and moving ----
    void SetEditing(bool on); // cells can be edited at all
    bool Editing() const;
    void SetAlwaysEdit(bool on); // the current cell's editor opens by itself
    void SetEnterAdvance(grid::EnterAdvance a);
    // Tab between cells (else to the next control). Unless set, Tab moves between the cells of
    // a grid whose cells are typed into (Editing) and leaves any other grid.
    void SetTabCells(bool on);
    bool TabCells() const;
    void SetTabLeavesAtEnd(bool on);
    void SetSkipReadOnly(bool on);
    // Arrow down past the last row adds one (CanAddRow, AutoAddRow); the cursor goes to the
    // new row in its column, or to the cell AutoAddRow makes current with FocusCell.
    void SetAutoAddRow(bool on);
    void SetAutoAdvance(bool on);  // an editor that reaches its length limit moves on
    void SetRowDeleteKey(bool on); // Ctrl+Delete removes the current data row
    void SetValidateAlways(bool on);
    bool ValidateAlways() const;
    // EditCellDone also follows a refusal by CellValidate (the editor stays open), so that the
    // window can report there what the check found.
    void SetEditDoneAfterRefusal(bool on);
    bool EditDoneAfterRefusal() const;
    void SetMaxEditLength(int n); // default length limit of text editors (0 none)
    // Only these characters can be typed into the column's editors (empty: no filter).
    void SetColumnKeyFilter(int ACol, const QString& chars);
    // Down arrow in a drop-down list cell takes its text and moves one row down.
    void SetComboDownMovesDown(bool on);
    // Float format of every cell ("%.2f", "%n", ...; empty: none); GetFloatFormat may change it.
    void SetFloatFormat(const QString& format);
    QString FloatFormat() const;

    QString InvalidEntryTitle = QStringLiteral("Invalid Entry");
    QString InvalidEntryText = QStringLiteral("Invalid Entry");

    int Col() const;
    int Row() const;
    // Makes a cell the current cell (SelectCell is told; it cannot refuse a move by code).
    void FocusCell(int ACol, int ARow);
    void SetCol(int ACol) { FocusCell(ACol, Row()); }
    void SetRow(int ARow) { FocusCell(Col(), ARow); }
    // Opens the current cell's editor; false when the cell cannot be edited.
    bool ShowInplaceEdit();
    // Ends an open edit: with commit the text is checked and taken (false, the editor still
    // open, when refused); without it the edit is given up.
    bool HideInplaceEdit(bool commit = true);
    bool IsEditing() const;
    QString EditorText() const;
    void SetEditorText(const QString& text);

    // ---- selection ----
    void SetRowSelect(bool on);
    void SetRangeSelect(bool on);
    // The selected cells as a rectangle of grid coordinates (left, top, right, bottom).
    QRect Selection() const;
    // The data rows that hold a selected cell, in order.
    std::vector<int> SelectedRows() const;

    // ---- sorting ----
    void SetSorting(bool enabled, bool fixedColsIncluded = false, bool showIndicator = true);
    void SetColumnSortStyle(int ACol, grid::SortStyle style);
    grid::SortStyle ColumnSortStyle(int ACol) const;
    void SortByColumn(int ACol, bool ascending = true);
    void SortByColumns(const std::vector<grid::SortKey>& keys);

    // ---- find, popup menu, clipboard ----
    // The first data cell, in reading order after (ACol, ARow), whose text holds text
    // (letter case ignored); ARow below the data rows starts at the top.
    bool FindNext(const QString& text, int& ACol, int& ARow) const;
    void SetPopupMenu(QMenu* menu);
    // Pastes tab-separated lines from the current cell on, each cell as if typed.
    void Paste(const QString& text);
    void CopyToClipboard() const;

    // Many SetCells without a repaint each; EndUpdate repaints once.
    void BeginUpdate();
    void EndUpdate();

    // ---- events (arguments as in the windows that use them) ----
    std::function<void(int ARow, int ACol, bool& CanEdit)> CanEditCell;
    std::function<void(int ACol, int ARow, QString& Value, bool& Valid)> CellValidate;
    std::function<void(int ACol, int ARow)> EditCellDone;
    std::function<void(int OldRow, int OldCol, int NewRow, int NewCol, bool& Allow)> CellChanging;
    std::function<void(int OldRow, int NewRow, bool& Allow)> RowChanging;
    std::function<void(const QRect& R)> CellsChanged; // left, top, right, bottom of the cells
    std::function<void(int ACol, int ARow, const QString& Value)> EditChange;
    std::function<void(int ARow, int ACol)> ClickCell;
    std::function<void(int ACol, int ARow, bool& CanSelect)> SelectCell;
    std::function<void(int ALeft, int ATop, int ARight, int ABottom)> SelectionChanged;
    std::function<void(int ARow, int ACol)> DblClick;
    std::function<void(int ACol)> HeaderClick;
    std::function<void(int ACol, int ARow, bool State)> CheckBoxChange;
    std::function<void(int ACol, int ARow, int AItemIndex, const QString& ASelection)> ComboChange;
    // Every key pressed in the grid or in a cell's editor, before the grid or the editor acts
    // on it; Key is a Qt::Key code, and Key := 0 consumes the key.
    std::function<void(int& Key, Qt::KeyboardModifiers Shift)> KeyDown;
    std::function<void(int ARow, int ACol, bool Selected, CellLook& Look)> GetCellColor;
    std::function<void(int ARow, int ACol, Qt::Alignment& HAlign)> GetAlignment;
    std::function<void(int ACol, int ARow, EditorType& AEditor)> GetEditorType;
    std::function<void(int ACol, int ARow, EditorProps& Props)> GetEditorProp;
    std::function<void(int ACol, int ARow, bool& IsFloat, QString& FloatFormat)> GetFloatFormat;
    std::function<void(bool& CanAdd)> CanAddRow;
    std::function<void(int ARow)> AutoAddRow;

    // ---- used by the grid's model, delegate and header ----
    QVariant cellData(int ACol, int ARow, int role) const;
    bool cellEditable(int ACol,
                      int ARow) const; // every rule: editing on, not fixed, not read-only, CanEditCell
    void toggleCheckBox(int ACol, int ARow);
    EditorType editorTypeOf(int ACol, int ARow) const;
    EditorProps editorPropsOf(int ACol, int ARow) const;
    CellLook lookOf(int ACol, int ARow, bool selected) const;
    bool editorKey(QWidget* editor, class QKeyEvent* e); // true when the key was handled
    void editorTextEdited(const QString& text);
    void editorComboChanged(int index, const QString& text);
    void editorFocusLost();
    void headerClicked(int section, Qt::KeyboardModifiers mods);
    QString keyFilterOf(int ACol) const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

    void paintEvent(QPaintEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void updateGeometries() override;
    bool event(QEvent* e) override;

public:
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    // Width of the fixed columns at the left, which stay in place when the grid scrolls
    // sideways (0 when there are none).
    int FrozenWidth() const;
    // Width of the fixed columns at the right while they stay in place at the grid's right
    // edge (0 when there are none, or when every column fits).
    int FrozenRightWidth() const;

public:
    void keyboardSearch(const QString&) override {} // typing edits; it never jumps to a row

private:
    // Widens every column whose heading does not fit (at once, or soon after a change).
    void fitHeadings();
    void scheduleFitHeadings();
    bool m_fitHeadingsPending = false;
    friend class DataGridModel;
    friend class DataGridDelegate;
    friend class DataGridHeader;
    QModelIndex indexOf(int ACol, int ARow) const;
    int gridRowOf(const QModelIndex& i) const;
    grid::GridShape shape() const;
    grid::NavOptions navOptions() const;
    // Moves the cursor by a key; false when nothing happened (the key goes on).
    bool navigate(grid::Move move, bool* leave);
    // A move by the user: ends the edit, asks SelectCell, CellChanging, RowChanging.
    bool userMoveTo(int ACol, int ARow);
    void fixedCellPressed(int ACol, int ARow);
    void setCurrentCell(int ACol, int ARow);
    bool addRowByUser(int ACol);
    // The whole check of a new text; value gets what the editor should show on refusal.
    enum class Outcome { Taken, Refused, Failed };
    Outcome applyText(int ACol, int ARow, const QString& text, bool fromEditor, QString& value);
    void cancelEdit();
    // v's rows as high as the grid's, row for row (rows first..last; all when last < 0).
    void syncFixedRows(QTableView* v, int first = 0, int last = -1);
    void updateFrozen(); // the overlay that keeps the left fixed columns in place
    void placeFrozen();
    void setupFrozenRight(); // the same for the right fixed columns
    void updateFrozenRight();
    void placeFrozenRight();
    void scheduleAlwaysEdit(); // opens the current cell's editor soon when always-edit is on
    void report(const char* what) const;
    void refreshLayout();
    void applyScrollBars();
    void moveRowsOfLooks(const std::vector<int>& newToOld);

    DataGridModel* m_model;
    DataGridDelegate* m_delegate;
    DataGridHeader* m_header;
    QTableView* m_frozen = nullptr;
    DataGridHeader* m_frozenHeader = nullptr;
    bool m_placingFrozen = false;
    QTableView* m_frozenRight = nullptr;
    DataGridHeader* m_frozenRightHeader = nullptr;
    bool m_placingFrozenRight = false;
    QPointer<QWidget> m_editor;
    int m_editCol = -1, m_editRow = -1;
    bool m_keepEditor = false;
    bool m_inFinish = false;
    bool m_editing = true;
    bool m_alwaysEdit = false;
    grid::EnterAdvance m_enter = grid::EnterAdvance::Right;
    std::optional<bool> m_tabCells; // unset: as Editing()
    bool m_tabLeaves = false;
    bool m_skipReadOnly = false;
    bool m_autoAddRow = false;
    bool m_autoAdvance = false;
    bool m_rowDeleteKey = false;
    bool m_validateAlways = false;
    bool m_editDoneAfterRefusal = false;
    bool m_comboDownMoves = false;
    int m_maxEditLength = 0;
    QString m_floatFormat;
    Qt::Alignment m_defaultAlign = Qt::AlignLeft;
    std::vector<QString> m_keyFilters;
    std::vector<grid::SortStyle> m_sortStyles;
    std::vector<bool> m_checkCols;
    bool m_sortEnabled = false;
    bool m_sortFixedCols = false;
    bool m_sortIndicator = true;
    std::vector<grid::SortKey> m_sortKeys;
    bool m_banding = false;
    QColor m_band1, m_band2;
    QColor m_selBkg, m_selText, m_activeCell;
    bool m_rowSelect = false;
    ScrollBars m_scrollBars = ScrollBars::Both;
    QPointer<QMenu> m_popup;
    int m_updating = 0;
    std::function<QString(int ACol, int ARow)> m_cellSource;
    int m_pressRow = -1, m_pressCol = -1;
    unsigned m_shapeGen = 0;                                       // changes whenever rows move, come or go
    std::vector<std::pair<QString, QString>>* m_collect = nullptr; // refusals of a paste
    bool m_painting = false;
    struct LookCache {
        int col = -1, row = -1;
        bool selected = false;
        CellLook look;
    };
    mutable LookCache m_lookCache;
};

} // namespace platform
