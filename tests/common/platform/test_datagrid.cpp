// clang-format off
// The data grid through its interface, without typing (the typing is in
// tests/common/platform/test_datagrid_widget.cpp under a private X server).
//
// What the grid windows of the suite ask of their grid, window by window, and where the grid
// gives it ("built" names the member; "window" means the window does it with what is built;
// "not needed" says why nothing was built).
//
// | window (grid)                                 | needs                                                    | grid                                   |
// |-----------------------------------------------|----------------------------------------------------------|----------------------------------------|
// | TEditMaterialFrm (grdChemElements)            | title row "Element"/"Analysis" centred; fixed column 0   | SetFixedRows, SetFixedCols, titles     |
// |                                               | of symbols, left; analysis right, float editor with       | GetAlignment, GetEditorType Float,     |
// |                                               | button, "%.5f"                                            | GetEditorProp FloatButton,             |
// |                                               |                                                           | GetFloatFormat                         |
// |                                               | balance row not editable; grey/silver/red/yellow cells    | CanEditCell, GetCellColor, GridColors  |
// |                                               | cell check: value put back, invalid-entry texts blanked   | CellValidate, InvalidEntryTitle/Text   |
// |                                               | CellChanging, CellsChanged, ClickCell, SelectCell,        | built (events)                         |
// |                                               | SelectionChanged, EditChange                              |                                        |
// |                                               | view mode: editing off, check and selection detached      | SetEditing, ScopedDetach / = nullptr   |
// |                                               | current row := balance row; editor closed before F2       | FocusCell, HideInplaceEdit             |
// | TfLookupList (grdLookup)                      | 4-5 columns, title row 40 px, captions with line breaks,  | SetColCount, SetHeaderHeight,          |
// |                                               | no fixed column, whole-row selection, resizable columns,  | SetColumnHeaders, SetRowSelect,        |
// |                                               | vertical scroll bar only, hidden columns                  | SetScrollBars, HideColumn              |
// |                                               | case-insensitive sort, numeric capacity column, sorted    | SetColumnSortStyle, SortByColumn       |
// |                                               | by column 1 after loading                                 |                                        |
// |                                               | check-box column (option 14) + range selection; ticked    | AddCheckBoxColumn, SetRangeSelect,     |
// |                                               | rows in the inactive-caption colour                       | GetCellColor, GridColors               |
// |                                               | double click chooses; rows added one by one, spare row    | DblClick, AddRow, RemoveRows,          |
// |                                               | removed; "no row" below 1                                 | Row() = -1 without a current cell      |
// | TChemSelectionCriteriaFrm (grdChems)          | 3 columns, title row, 10 rows; leaving a row refused      | RowChanging                            |
// | TBuildCompositeFrm (grdAssignMatCodes)        | numbered fixed column; drop-down source column;           | GetEditorType ComboList, ComboChange   |
// |                                               | GetAlignment, RowChanging, CanEditCell, CellValidate with | built (events)                         |
// |                                               | its own invalid-entry title and text                      | InvalidEntryTitle/Text                 |
// | TfrmGradeEdit (17 grids asg...)               | column count and headers replaced while shown (comma text | SetColCount, SetColumnHeaders,         |
// |                                               | with line breaks); rows cleared to 2                      | SetRowCount, ClearRows                 |
// |                                               | sized to contents with fixed column, 4 px; rows sized;    | AutoSizeColumns(true, 4), AutoSizeRows,|
// |                                               | last column stretched                                     | SetStretchLastColumn                   |
// |                                               | editors normal (length 2/5/10/15/50), numeric, float,     | GetEditorType, GetEditorProp           |
// |                                               | drop-down "Y"/"N", valid characters "Y,N,y,n" and         |                                        |
// |                                               | "0,...,9,*,.,+", Del check boxes                          | AddCheckBoxColumn, CheckBoxChange      |
// |                                               | formats "%.5f" "%.2f" "%d" "%n" "%.5n"; none on the       | GetFloatFormat (IsFloat := false)      |
// |                                               | restriction grids                                         |                                        |
// |                                               | alignment per column; grey read-only cells; silver when   | GetAlignment, GetCellColor(Selected),  |
// |                                               | a ticked row is selected; read-only cells set at run time | SetReadOnly                            |
// |                                               | rows added by arrow down under a limit, new row filled    | SetAutoAddRow, CanAddRow, AutoAddRow   |
// |                                               | and its cursor column chosen (aims: the element)          | AutoAddRow with FocusCell              |
// |                                               | Enter to the next cell (down on tab 1); Home/End to first | SetEnterAdvance, Home/End              |
// |                                               | and last row; comment line deleted with the row key       | SetRowDeleteKey (Ctrl+Delete)          |
// |                                               | auto advance at the length limit; skip read-only cells;   | SetAutoAdvance, SetSkipReadOnly,       |
// |                                               | Tab on to the next control after the last cell            | SetTabLeavesAtEnd                      |
// |                                               | no scroll bars / vertical scroll bar                      | SetScrollBars                          |
// |                                               | selection colours High_Bkg/High_Chr of zyn.ini            | SetUniformGrid, SetSelectionColors     |
// |                                               | Delete and Page keys (posted by the menu) to the key      | KeyDown; keys sent to the grid         |
// |                                               | handler; refusal keeps the editor with the handler's text | CellValidate (Value, Valid)            |
// |                                               | the edit-done step also after a refusal (it reports the   | SetEditDoneAfterRefusal                |
// |                                               | pending error)                                            |                                        |
// |                                               | EditCellDone, SelectCell (F2 item), CellsChanged          | built (events)                         |
// |                                               | find first / find next over the delete grid               | FindNext                               |
// |                                               | current cell and closing the editor by code               | FocusCell, HideInplaceEdit             |
// | TAssignAvgChemFrm (grdAssignMatCodes)         | always in edit mode, Enter and Tab advance; columns 3-5   | SetAlwaysEdit, SetEnterAdvance,        |
// |                                               | read-only, right, button face, italic 10 pt               | SetCellLook / GetCellColor (Font)      |
// |                                               | F2 and Delete keys                                        | KeyDown                                |
// | TAssignAvgChemMatchFrm (two grids)            | read-only 4-column grids; purple grid lines               | SetEditing(false); the line colour is  |
// |                                               |                                                           | not needed: a style sheet of the window|
// | TSelectMaterialsFrm (grdSelectMaterials)      | whole-row selection, banded rows, resizable columns,      | SetRowSelect, SetBanding,              |
// |                                               | float format "%.2f" by default; "Delete Record" check box | SetFloatFormat, AddCheckBoxColumn,     |
// |                                               | column; ticked rows inactive-caption colour               | GetCellColor                           |
// | TMatlUtilFrm (grdMaterial, grdMaterialList)   | row-header column, editing, Tab between cells,            | SetFixedCols, SetTabCells,             |
// |                                               | always-edit, Enter advances, automatic advance, Tab to    | SetAlwaysEdit, SetAutoAdvance,         |
// |                                               | the next control at the end, "%.2f"                       | SetTabLeavesAtEnd, SetFloatFormat      |
// |                                               | fixed columns at the right, changed when locking          | SetFixedRightCols (while shown)        |
// |                                               | no scroll bars; 64 rows                                   | SetScrollBars, SetRowCount             |
// |                                               | F1/F2/Delete consumed by the key handler                  | KeyDown (Key := 0)                     |
// |                                               | CanEditCell, GetCellColor, GetAlignment, GetEditorType,   | built (events)                         |
// |                                               | GetFloatFormat, GetEditorProp (length 10 and 8)           |                                        |
// |                                               | CellChanging clears the invalid-entry texts               | InvalidEntryTitle/Text                 |
// |                                               | EditChange / CellsChanged switch validate-always on and   | SetValidateAlways, CellValidate        |
// |                                               | attach the check, which detaches itself                   | assignable and detachable              |
// | TSelectFieldsExportFrm (grdSelectFields,      | header check box in cell (0,0) ticks the column; check-   | AddCheckBox(0, 0), AddCheckBoxColumn,  |
// |   grdElements)                                | box column 0 the only editable one; ticked rows inactive- | SetCheckBoxColumn, CheckBoxChange,     |
// |                                               | caption colour; column 0 right-aligned; repaint           | GetCellColor, GetAlignment             |
// | TViewMaterialsFrm (grdViewMaterials)          | whole-row and range selection; default width 120; title   | SetRowSelect, SetRangeSelect,          |
// |                                               | row 34; rows sorted by the window's model, their texts    | SetDefaultColWidth, SetHeaderHeight,   |
// |                                               | kept there alone (100,000 rows)                           | SetCellSource                          |
// |                                               | popup menu "View"                                         | SetPopupMenu                           |
// |                                               | "Show Description": hide/unhide a column, one fixed       | HideColumn, UnHideColumn,              |
// |                                               | column more or less, sorted again                         | SetFixedCols, SortByColumns            |
// |                                               | element columns added while loading                       | SetColCount                            |
// |                                               | reports read cells and the selected rows                  | Cells, SelectedRows                    |
// | TSelectChemsFrm, TChemPrintOptFrm (grdElements)| "Select"/"Elements", check boxes in column 0             | AddCheckBoxColumn                      |
// | TAddReceiveMaterialFrm (grdMaterials)         | one fixed column, title row 34; default width 115,        | SetFixedCols, SetHeaderHeight,         |
// |                                               | column 0 30, column 4 two thirds                          | SetDefaultColWidth, SetColWidths       |
// |                                               | editing, Tab between cells, Enter advances, skip          | SetTabCells (switched per column in    |
// |                                               | read-only; no Tab movement in column 2                    | SelectCell), SetSkipReadOnly           |
// |                                               | column 3 takes digits, "-" (and ".")                      | SetColumnKeyFilter                     |
// |                                               | column 6 drop-down "Y-es"/"N-o"                           | GetEditorType/GetEditorProp ComboList  |
// |                                               | validate the next cell even unchanged                     | SetValidateAlways                      |
// |                                               | code writes with validation detached                      | ScopedDetach(CellValidate)             |
// |                                               | CanEditCell, CellValidate with titles                     | built                                  |
// |                                               | rows added, removed and renumbered; cleared to one row    | AddRow, RemoveRows, AutoNumberCol,     |
// |                                               |                                                           | Clear                                  |
// | TAddReceiveMaterialFrm (grdTotals)            | one row, first 7 columns fixed, bold, no scroll bars;     | SetFixedRows(0), SetFixedCols,         |
// |                                               | widths follow the receipt grid; right-justified column   | SetScrollBars, FollowWidthsOf,         |
// |                                               |                                                           | GetAlignment, GetCellColor (Font)      |
// | TMaterialEditorListFrm (grdEditMaterials)     | four fixed columns, fixed columns on the right, title 34  | SetFixedCols, SetFixedRightCols        |
// |                                               | editing, column sizing, Tab between cells, Enter advances | built                                  |
// |                                               | float with button and format, numeric, spin 0-3,          | GetEditorType (Float, Number, Spin),   |
// |                                               | drop-down whose Down arrow validates and moves down, text | SetComboDownMovesDown, GetEditorProp   |
// |                                               | with a length limit                                       | (FloatButton, SpinMin/Max, MaxLength)  |
// |                                               | F9 copies a cell, F10 pastes it validated as if typed     | KeyDown, SetCellValidated              |
// |                                               | search by name or lot column                              | window (Cells, FocusCell)              |
// |                                               | no entries: editing switched off                          | SetEditing(false), 0 data rows         |
// | every window (SetUniformForm)                 | grey current cell, no auto size, columns neither          | SetUniformGrid                         |
// |                                               | stretched, cursor skips read-only cells                   |                                        |
// |                                               | column widths kept in an INI file                         | not needed: no window reads them back; |
// |                                               |                                                           | widths are the window's each time      |
// |                                               | gradients, office-style themes                            | not needed: the look beyond these      |
// |                                               |                                                           | settings is left to the style          |
//
// Fixed columns are painted and kept apart (never edited or selected, skipped by the cursor,
// kept in place by sorting unless included); those at the left stay in place when the grid
// scrolls sideways, those at the right scroll with the others (the windows that have them
// show all their columns at once).
// clang-format on
#include "config/uZynIni.h"
#include "forms/uFormUtils.h"
#include "platform/DataGrid.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace platform;

namespace {

ScriptedDialogs& scripted() {
    return dynamic_cast<ScriptedDialogs&>(dialogs());
}

// A grid of a title row and rows data rows, column 0 the row numbers.
void shapeGrid(DataGrid& g, int rows, int cols) {
    g.SetFixedRows(1);
    g.SetFixedCols(1);
    g.SetColCount(cols);
    g.SetRowCount(rows + 1);
    g.AutoNumberCol(0);
}

} // namespace

TEST(DataGrid, HeadersSetBeforeAnyRowStayWhenTheRowsCome) {
    DataGrid g;
    g.SetFixedRows(1);
    g.SetColCount(2);
    g.SetColumnHeaders({QStringLiteral("Record No."), QStringLiteral("Lot Number")});
    EXPECT_EQ(g.RowCount(), 1);
    g.SetRowCount(4);
    EXPECT_EQ(g.Cells(0, 0), QStringLiteral("Record No."));
    EXPECT_EQ(g.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Lot Number"));
    // A grid without a title row has nowhere to keep them.
    DataGrid plain;
    plain.SetColCount(2);
    plain.SetColumnHeaders({QStringLiteral("A"), QStringLiteral("B")});
    EXPECT_EQ(plain.RowCount(), 0);
}

TEST(DataGrid, FixedColumnsKeepTheRowsOfTheGridUnderALargerFont) {
    // The window's font is set after the grid was made (the user's settings): the fixed
    // column's rows stay as high as the grid's, row for row.
    DataGrid g;
    QFont big = g.font();
    big.setPointSize(big.pointSize() * 2);
    g.setFont(big);
    shapeGrid(g, 6, 4);
    g.resize(400, 300);
    g.show();
    QApplication::processEvents();
    auto* fixed = g.findChild<QTableView*>(QStringLiteral("frozenColumns"));
    ASSERT_NE(fixed, nullptr);
    ASSERT_TRUE(fixed->isVisible());
    for (int r = 0; r < 6; ++r) {
        EXPECT_EQ(fixed->rowHeight(r), g.rowHeight(r)) << r;
        EXPECT_EQ(fixed->rowViewportPosition(r), g.rowViewportPosition(r)) << r;
    }
}

// The fixed column's rows beside the grid's, row for row: same height, same place.
static void expectFixedRowsLineUp(DataGrid& g) {
    auto* fixed = g.findChild<QTableView*>(QStringLiteral("frozenColumns"));
    ASSERT_NE(fixed, nullptr);
    ASSERT_TRUE(fixed->isVisible());
    for (int r = 0; r < g.RowCount(); ++r) {
        EXPECT_EQ(fixed->rowHeight(r), g.rowHeight(r)) << r;
        EXPECT_EQ(fixed->rowViewportPosition(r), g.rowViewportPosition(r)) << r;
    }
}

TEST(DataGrid, FixedColumnsKeepRowsSizedToTheirContents) {
    // Rows sized to their contents leave the default height; the fixed column follows them,
    // also through the rows added and the font changed afterwards.
    DataGrid g;
    shapeGrid(g, 6, 3);
    g.resize(400, 400);
    g.show();
    QApplication::processEvents();
    g.SetCells(1, 2, QStringLiteral("two\nlines"));
    g.SetCells(2, 4, QStringLiteral("three\nlines\nhere"));
    g.AutoSizeRows();
    QApplication::processEvents();
    ASSERT_NE(g.rowHeight(1), g.verticalHeader()->defaultSectionSize());
    expectFixedRowsLineUp(g);

    g.SetRowCount(10);
    QFont big = g.font();
    big.setPointSize(big.pointSize() + 4);
    g.setFont(big);
    g.SetRowCount(12);
    g.AutoSizeRows();
    QApplication::processEvents();
    expectFixedRowsLineUp(g);
}

TEST(DataGrid, ShapeAndCells) {
    DataGrid g;
    EXPECT_EQ(g.RowCount(), 0);
    EXPECT_EQ(g.ColCount(), 0);
    EXPECT_EQ(g.Cells(0, 0), QString());   // outside: empty, no crash
    g.SetCells(3, 3, QStringLiteral("x")); // outside: nothing
    shapeGrid(g, 3, 4);
    g.SetColumnHeaders(
        {QStringLiteral("#"), QStringLiteral("Element\nSymbol"), QStringLiteral("Min\r\nValue")});
    EXPECT_EQ(g.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Element\nSymbol"));
    EXPECT_EQ(g.model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Min\nValue"));
    EXPECT_EQ(g.Cells(0, 3), QStringLiteral("3"));
    g.SetCells(1, 2, QStringLiteral("Mn"));
    g.InsertRows(2, 2);
    EXPECT_EQ(g.RowCount(), 6);
    EXPECT_EQ(g.Cells(1, 4), QStringLiteral("Mn"));
    EXPECT_EQ(g.Cells(1, 2), QString());
    g.RemoveRows(0, 3); // the title row is not removed
    EXPECT_EQ(g.RowCount(), 4);
    EXPECT_EQ(g.Cells(1, 0), QStringLiteral("Element\nSymbol"));
    EXPECT_EQ(g.Cells(1, 2), QStringLiteral("Mn"));
    g.AutoNumberCol(0);
    EXPECT_EQ(g.Cells(0, 3), QStringLiteral("3"));

    // the column count changes: cells both shapes share stay
    g.SetColCount(2);
    EXPECT_EQ(g.Cells(1, 2), QStringLiteral("Mn"));
    EXPECT_EQ(g.Cells(2, 2), QString());
    g.SetColCount(5);
    EXPECT_EQ(g.Cells(1, 2), QStringLiteral("Mn"));
    EXPECT_EQ(g.Cells(4, 2), QString());

    g.ClearNormalCells();
    EXPECT_EQ(g.Cells(1, 2), QString());
    EXPECT_EQ(g.Cells(0, 2), QStringLiteral("2"));
    g.Clear();
    EXPECT_EQ(g.RowCount(), 2);
    EXPECT_EQ(g.Cells(1, 0), QString());

    // 0 rows and 0 columns
    g.SetRowCount(0);
    g.SetColCount(0);
    EXPECT_EQ(g.Row(), -1);
    g.SortByColumn(0);
    g.AutoSizeColumns(true);
    g.SetCheckBoxColumn(0, true);
    int c = 0, r = 0;
    EXPECT_FALSE(g.FindNext(QStringLiteral("x"), c, r));
    EXPECT_FALSE(g.SetCellValidated(0, 0, QStringLiteral("x")));
}

TEST(DataGrid, FloatFormatsAndAlignment) {
    DataGrid g;
    shapeGrid(g, 2, 4);
    g.SetFloatFormat(QStringLiteral("%.2f"));
    g.SetCells(1, 1, QStringLiteral("3.14159"));
    g.SetCells(2, 1, QStringLiteral("1234.5"));
    g.SetCells(3, 1, QStringLiteral("abc"));
    g.GetFloatFormat = [](int ACol, int, bool&, QString& fmt) {
        if (ACol == 2) fmt = QStringLiteral("%9.1n");
    };
    EXPECT_EQ(g.DisplayCells(1, 1), QStringLiteral("3.14"));
    EXPECT_EQ(g.DisplayCells(2, 1), QStringLiteral("  1,234.5"));
    EXPECT_EQ(g.DisplayCells(3, 1), QStringLiteral("abc"));
    EXPECT_EQ(g.Cells(1, 1), QStringLiteral("3.14159")); // the text itself stays
    g.GetFloatFormat = [](int, int, bool& IsFloat, QString&) { IsFloat = false; };
    EXPECT_EQ(g.DisplayCells(1, 1), QStringLiteral("3.14159"));

    g.GetAlignment = [](int ARow, int ACol, Qt::Alignment& a) {
        if (ARow > 0 && ACol == 2) a = Qt::AlignRight;
    };
    auto align = [&](int c, int r) {
        return g.cellData(c, r, Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask;
    };
    EXPECT_EQ(align(2, 1), Qt::AlignRight);
    EXPECT_EQ(align(1, 1), Qt::AlignLeft);
    EXPECT_EQ(align(1, 0), Qt::AlignHCenter); // title row centred
    g.GetAlignment = [](int, int, Qt::Alignment&) { throw std::runtime_error("broken"); };
    EXPECT_EQ(align(1, 1), Qt::AlignLeft); // a failing display event leaves the default
}

TEST(DataGrid, ColoursAndFonts) {
    DataGrid g;
    shapeGrid(g, 3, 3);
    const QColor base = g.lookOf(1, 1, false).Brush;
    EXPECT_EQ(g.lookOf(0, 1, false).Brush, GridColors::ButtonFace()); // fixed column
    g.SetBanding(true, QColor(255, 255, 255), QColor(1, 2, 3));
    EXPECT_EQ(g.lookOf(1, 2, false).Brush, QColor(1, 2, 3));
    g.SetBanding(false);
    EXPECT_EQ(g.lookOf(1, 2, false).Brush, base);
    CellLook italic;
    italic.Brush = GridColors::LightGrey();
    italic.Font.setItalic(true);
    italic.Font.setPointSize(10);
    g.SetCellLook(2, 3, italic);
    EXPECT_EQ(g.lookOf(2, 3, false).Brush, QColor(220, 220, 220));
    EXPECT_TRUE(g.lookOf(2, 3, false).Font.italic());
    EXPECT_EQ(g.lookOf(2, 3, false).Font.pointSize(), 10);
    g.GetCellColor = [](int ARow, int ACol, bool Selected, CellLook& L) {
        if (ARow == 1 && ACol == 1) L.Brush = Selected ? GridColors::Silver() : QColor(Qt::red);
    };
    EXPECT_EQ(g.lookOf(1, 1, false).Brush, QColor(Qt::red));
    EXPECT_EQ(g.lookOf(1, 1, true).Brush, GridColors::Silver());

    // sorting and removing rows carry a cell's own look with its row
    g.SetCells(1, 1, QStringLiteral("b"));
    g.SetCells(1, 2, QStringLiteral("c"));
    g.SetCells(1, 3, QStringLiteral("a"));
    g.SortByColumn(1);
    EXPECT_TRUE(g.lookOf(2, 1, false).Font.italic());
    EXPECT_EQ(g.Cells(0, 1), QStringLiteral("1")); // fixed column not included: numbers stay
    g.RemoveRows(1, 1);
    EXPECT_FALSE(g.lookOf(2, 1, false).Font.italic());

    // the uniform dressing: zyn.ini selection colours (defaults when not loaded), grey current cell
    SetUniformGrid(&g);
    const quint32 bkg = ZynIni.IsLoaded() ? ZynIni.High_Bkg() : 16776960,
                  chr = ZynIni.IsLoaded() ? ZynIni.High_Chr() : 0;
    EXPECT_EQ(g.SelectionColor(), GridColors::FromWindowsColour(bkg));
    EXPECT_EQ(g.SelectionTextColor(), GridColors::FromWindowsColour(chr));
    EXPECT_EQ(GridColors::FromWindowsColour(16776960), QColor(0, 255, 255)); // cyan
    EXPECT_EQ(g.ActiveCellColor(), QColor(128, 128, 128));
    EXPECT_EQ(GridColors::FromWindowsColour(0x000000FF), QColor(255, 0, 0));
}

TEST(DataGrid, SortByTwoColumns) {
    DataGrid g;
    shapeGrid(g, 5, 3);
    const char* data[5][2] = {
        {"beta", "10"}, {"Alpha", "9.5"}, {"alpha", ""}, {"Beta", "x"}, {"alpha", "-1"}};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 2; ++c)
            g.SetCells(c + 1, r + 1, QString::fromLatin1(data[r][c]));
    g.AddCheckBoxColumn(0);
    g.SetCheckBoxState(0, 4, true); // row "Beta x"
    g.SetColumnSortStyle(2, grid::SortStyle::Numeric);
    g.SetSorting(true, true);
    g.SortByColumns({{1, grid::SortStyle::AlphaNoCase, true}, {2, grid::SortStyle::Numeric, false}});
    QStringList got;
    for (int r = 1; r <= 5; ++r)
        got << g.Cells(0, r) + ':' + g.Cells(1, r) + '/' + g.Cells(2, r);
    EXPECT_EQ(got.join(u' '), QStringLiteral("2:Alpha/9.5 5:alpha/-1 3:alpha/ 4:Beta/x 1:beta/10"));
    bool st = false;
    EXPECT_TRUE(g.GetCheckBoxState(0, 4, st));
    EXPECT_TRUE(st); // fixed columns included: the tick went with its row
    // a click on the title sorts by that column, a second click turns the order round
    g.headerClicked(2, Qt::NoModifier);
    EXPECT_EQ(g.Cells(2, 1), QString());
    g.headerClicked(2, Qt::NoModifier);
    EXPECT_EQ(g.Cells(2, 1), QStringLiteral("x"));
}

TEST(DataGrid, CellsTakenAsIfTyped) {
    auto& d = scripted();
    d.clear();
    DataGrid g;
    shapeGrid(g, 3, 4);
    g.GetEditorType = [](int ACol, int, EditorType& t) {
        if (ACol == 1) t = EditorType::Float;
        if (ACol == 2) t = EditorType::ComboList;
        if (ACol == 3) t = EditorType::Number;
    };
    g.GetEditorProp = [](int ACol, int, EditorProps& p) {
        if (ACol == 2) p.Items = {QStringLiteral("Y-es"), QStringLiteral("N-o")};
        if (ACol == 3) p.MaxLength = 4;
    };
    int done = 0;
    QStringList changed;
    g.EditCellDone = [&](int, int) { ++done; };
    g.CellsChanged = [&](const QRect& R) { changed << QStringLiteral("%1,%2").arg(R.left()).arg(R.top()); };

    g.SetCells(1, 1, QStringLiteral("2.5"));
    EXPECT_FALSE(g.SetCellValidated(1, 1, QStringLiteral("abc"))); // text in a float cell
    EXPECT_EQ(g.Cells(1, 1), QStringLiteral("2.5"));
    EXPECT_EQ(d.texts(), QStringList{QStringLiteral("Invalid Value Entered\n\nEnter a valid number")});
    EXPECT_FALSE(g.SetCellValidated(3, 1, QStringLiteral("12345"))); // past the editor's length
    EXPECT_FALSE(g.SetCellValidated(2, 1, QStringLiteral("Maybe"))); // not in the list
    EXPECT_TRUE(g.SetCellValidated(2, 1, QStringLiteral("n-o")));
    EXPECT_EQ(g.Cells(2, 1), QStringLiteral("N-o")); // as the list spells it
    EXPECT_EQ(done, 1);
    EXPECT_EQ(changed, QStringList{QStringLiteral("2,1")});

    // the handler may change the text or refuse it; its invalid-entry texts are shown
    g.CellValidate = [](int, int, QString& Value, bool& Valid) {
        if (Value == QStringLiteral("9")) Valid = false;
        Value = Value.trimmed();
    };
    g.InvalidEntryTitle = QStringLiteral("Enter a valid Material Name");
    g.InvalidEntryText = QStringLiteral("Invalid Entry");
    d.clear();
    EXPECT_TRUE(g.SetCellValidated(1, 2, QStringLiteral(" 7 ")));
    EXPECT_EQ(g.Cells(1, 2), QStringLiteral("7"));
    EXPECT_FALSE(g.SetCellValidated(1, 2, QStringLiteral("9")));
    EXPECT_EQ(g.Cells(1, 2), QStringLiteral("7"));
    EXPECT_EQ(d.texts(), QStringList{QStringLiteral("Enter a valid Material Name\n\nInvalid Entry")});
    // blank titles: refused without a message
    g.InvalidEntryTitle.clear();
    g.InvalidEntryText.clear();
    d.clear();
    EXPECT_FALSE(g.SetCellValidated(1, 2, QStringLiteral("9")));
    EXPECT_EQ(d.count(), 0);

    // detached, the check is not asked; attached again afterwards
    {
        ScopedDetach off(g.CellValidate);
        EXPECT_TRUE(g.SetCellValidated(1, 2, QStringLiteral("9")));
    }
    EXPECT_FALSE(g.SetCellValidated(1, 2, QStringLiteral("9")));

    // a handler that throws: reported, the cell keeps its text
    g.CellValidate = [](int, int, QString&, bool&) { throw std::runtime_error("lookup failed"); };
    d.clear();
    EXPECT_FALSE(g.SetCellValidated(1, 3, QStringLiteral("4")));
    EXPECT_EQ(g.Cells(1, 3), QString());
    ASSERT_EQ(d.count(), 1);
    EXPECT_EQ(d.shown[0].kind, MsgKind::Error);
    EXPECT_TRUE(d.texts()[0].contains(QStringLiteral("lookup failed")));
    g.CellValidate = nullptr;
    g.EditCellDone = [](int, int) { throw std::runtime_error("half done"); };
    EXPECT_FALSE(g.SetCellValidated(1, 3, QStringLiteral("4")));
    EXPECT_EQ(g.Cells(1, 3), QString()); // no half-edited cell
    d.clear();
}

TEST(DataGrid, EditDoneAfterARefusalReportsWhatTheCheckFound) {
    // The grade edit form refuses in its check and says why in its edit-done step; the
    // editor stays open, the cell keeps its text, nothing counts as changed.
    auto& d = scripted();
    DataGrid g;
    shapeGrid(g, 2, 2);
    g.InvalidEntryTitle.clear();
    g.InvalidEntryText.clear();
    QString pending;
    QStringList seen, changed;
    g.CellValidate = [&](int, int, QString& Value, bool& Valid) {
        if (Value.trimmed() == QStringLiteral("0")) {
            pending = QStringLiteral("maximum of 0");
            Value = QStringLiteral("0.00");
            Valid = false;
        }
    };
    g.EditCellDone = [&](int ACol, int ARow) {
        seen << QStringLiteral("%1,%2:%3").arg(ACol).arg(ARow).arg(pending);
        pending.clear();
    };
    g.CellsChanged = [&](const QRect& R) { changed << QStringLiteral("%1,%2").arg(R.left()).arg(R.top()); };
    g.SetCells(1, 1, QStringLiteral("5"));
    d.clear();
    EXPECT_FALSE(g.SetCellValidated(1, 1, QStringLiteral("0")));
    EXPECT_TRUE(seen.isEmpty()); // off by default
    g.SetEditDoneAfterRefusal(true);
    EXPECT_TRUE(g.EditDoneAfterRefusal());
    EXPECT_FALSE(g.SetCellValidated(1, 1, QStringLiteral("0")));
    EXPECT_EQ(seen, QStringList{QStringLiteral("1,1:maximum of 0")});
    EXPECT_EQ(g.Cells(1, 1), QStringLiteral("5"));
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_EQ(d.count(), 0);
    EXPECT_TRUE(g.SetCellValidated(1, 1, QStringLiteral("7")));
    EXPECT_EQ(seen.size(), 2);
    EXPECT_EQ(changed, QStringList{QStringLiteral("1,1")});
}

TEST(DataGrid, CheckBoxes) {
    DataGrid g;
    shapeGrid(g, 3, 3);
    g.AddCheckBoxColumn(1);
    g.AddCheckBox(1, 0, false); // the title box
    QStringList calls;
    g.CheckBoxChange = [&](int ACol, int ARow, bool State) {
        calls << QStringLiteral("%1,%2,%3").arg(ACol).arg(ARow).arg(int(State));
    };
    g.toggleCheckBox(1, 0);
    bool st = false;
    for (int r = 1; r <= 3; ++r) {
        EXPECT_TRUE(g.GetCheckBoxState(1, r, st));
        EXPECT_TRUE(st) << r;
    }
    EXPECT_EQ(calls, QStringList{QStringLiteral("1,0,1")});
    const int added = g.AddRow(); // rows added later get a box too
    EXPECT_TRUE(g.HasCheckBox(1, added));
    g.CanEditCell = [](int ARow, int, bool& CanEdit) { CanEdit = ARow != 2; };
    g.toggleCheckBox(1, 2);
    EXPECT_TRUE(g.GetCheckBoxState(1, 2, st) && st); // refused by CanEditCell
    g.CheckBoxChange = [](int, int, bool) { throw std::runtime_error("no"); };
    g.toggleCheckBox(1, 1);
    EXPECT_TRUE(g.GetCheckBoxState(1, 1, st) && st); // put back
    scripted().clear();
}

TEST(DataGrid, FindNext) {
    DataGrid g;
    shapeGrid(g, 3, 3);
    g.SetCells(2, 1, QStringLiteral("Carbon"));
    g.SetCells(1, 3, QStringLiteral("carbide"));
    int c = -1, r = -1;
    ASSERT_TRUE(g.FindNext(QStringLiteral("CARB"), c, r));
    EXPECT_EQ(QPoint(c, r), QPoint(2, 1));
    ASSERT_TRUE(g.FindNext(QStringLiteral("CARB"), c, r));
    EXPECT_EQ(QPoint(c, r), QPoint(1, 3));
    EXPECT_FALSE(g.FindNext(QStringLiteral("CARB"), c, r));
}

// A grid whose rows' texts are the window's: shown, copied, searched and formatted from the
// source, the title row kept by the grid, nothing kept or sorted for the rows, and the grid's
// own texts back (empty) without a source.
TEST(DataGrid, CellSourceGivesTheRowsTexts) {
    DataGrid g;
    shapeGrid(g, 2, 3);
    g.SetCells(1, 1, QStringLiteral("kept before"));
    g.SetColumnHeaders({QStringLiteral("No."), QStringLiteral("Name"), QStringLiteral("Weight")});
    int asked = 0;
    g.SetCellSource([&asked](int c, int r) {
        ++asked;
        return c == 2 ? QString::number(r * 1.5) : QStringLiteral("R%1C%2").arg(r).arg(c);
    });
    EXPECT_EQ(g.Cells(0, 0), QStringLiteral("No."));
    EXPECT_EQ(g.Cells(1, 1), QStringLiteral("R1C1"));
    EXPECT_EQ(g.model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Name"));
    // More rows: their texts are the source's too.
    g.SetRowCount(1 + 1000);
    g.InsertRows(1, 2);
    EXPECT_EQ(g.Cells(1, 1000), QStringLiteral("R1000C1"));
    EXPECT_EQ(g.model()->data(g.model()->index(4, 1), Qt::DisplayRole).toString(), QStringLiteral("R5C1"));
    g.SetFloatFormat(QStringLiteral("%.2f"));
    EXPECT_EQ(g.DisplayCells(2, 2), QStringLiteral("3.00"));
    // Set, cleared and numbered rows are the source's, and the grid does not sort them.
    g.SetCells(1, 2, QStringLiteral("ignored"));
    g.ClearRows(1, 3);
    g.AutoNumberCol(0);
    g.SortByColumn(1, false);
    EXPECT_EQ(g.Cells(1, 2), QStringLiteral("R2C1"));
    EXPECT_EQ(g.Cells(0, 3), QStringLiteral("R3C0"));
    int c = 0, r = 0;
    ASSERT_TRUE(g.FindNext(QStringLiteral("r7c1"), c, r));
    EXPECT_EQ(QPoint(c, r), QPoint(1, 7));
    ASSERT_TRUE(g.FindNext(QStringLiteral("0c1"), c, r));
    EXPECT_EQ(QPoint(c, r), QPoint(1, 10)); // "R10C1"
    g.RemoveRows(1, 10);
    EXPECT_EQ(g.RowCount(), 1 + 1000 + 2 - 10);
    EXPECT_GT(asked, 0);
    // No source: the grid's own texts again, empty, the titles kept.
    g.SetCellSource(nullptr);
    EXPECT_EQ(g.Cells(1, 1), QString());
    EXPECT_EQ(g.Cells(1, 0), QStringLiteral("Name"));
    g.SetCells(1, 1, QStringLiteral("own"));
    EXPECT_EQ(g.Cells(1, 1), QStringLiteral("own"));
}
