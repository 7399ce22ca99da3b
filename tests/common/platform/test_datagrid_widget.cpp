// The data grid on a real screen (a private X server, see tests/support/run_under_xvfb.sh):
// keys typed into its cells through the example window of ExampleGridWindow.h.
#include "ExampleGridWindow.h"
#include "platform/Dialogs.h"
#include "platform/HeaderTick.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStyleOptionButton>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace platform;
using C = TExampleGridFrm;

namespace {

ScriptedDialogs& scripted() {
    return dynamic_cast<ScriptedDialogs&>(dialogs());
}

// Keys go where the user's keys would go: to the widget that has the focus (the grid, or
// the cell's editor once one is open).
QWidget* target(DataGrid* g) {
    QWidget* w = QApplication::focusWidget();
    return w ? w : g;
}

void type(DataGrid* g, const QString& text) {
    for (QChar ch : text)
        QTest::keyClick(target(g), ch.toLatin1());
}

void key(DataGrid* g, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(target(g), k, mods);
}

class GridOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        scripted().clear();
        frm.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frm));
        frm.activateWindow(); // no window manager on the private server: ask for the focus
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frm));
        g = frm.grdAims;
        g->setFocus();
        QApplication::processEvents();
    }
    void TearDown() override { scripted().clear(); }
    void at(int col, int row) {
        g->FocusCell(col, row);
        g->setFocus();
        QApplication::processEvents();
    }
    QPoint titleBoxCentre(int col) const {
        QHeaderView* h = g->horizontalHeader();
        const int w = g->style()->pixelMetric(QStyle::PM_IndicatorWidth);
        return QPoint(h->sectionViewportPosition(col) + 3 + w / 2, h->height() / 2);
    }

    TExampleGridFrm frm;
    DataGrid* g = nullptr;
};

} // namespace

TEST_F(GridOnScreen, TypingIntoCells) {
    ASSERT_TRUE(g->isVisible());
    at(C::colMin, 1);
    type(g, QStringLiteral("1.5"));
    EXPECT_TRUE(g->IsEditing());
    key(g, Qt::Key_Return);
    EXPECT_FALSE(g->IsEditing());
    EXPECT_EQ(g->Cells(C::colMin, 1), QStringLiteral("1.5"));
    EXPECT_EQ(g->DisplayCells(C::colMin, 1), QStringLiteral("1.50000"));
    EXPECT_EQ(g->Col(), C::colMax); // Enter moves on to the right

    // a float cell holding no number: the standard message, the old text back, editor open
    at(C::colMin, 1);
    type(g, QStringLiteral("1.2.3"));
    key(g, Qt::Key_Return);
    EXPECT_EQ(scripted().texts(),
              QStringList{QStringLiteral("Invalid Value Entered\n\nEnter a valid number")});
    EXPECT_TRUE(g->IsEditing());
    EXPECT_EQ(g->EditorText(), QStringLiteral("1.5"));
    EXPECT_EQ(g->Cells(C::colMin, 1), QStringLiteral("1.5"));
    key(g, Qt::Key_Escape);
    EXPECT_FALSE(g->IsEditing());
    EXPECT_EQ(g->Col(), C::colMin); // a refused value does not move the cursor

    // letters never reach a float editor
    type(g, QStringLiteral("x7"));
    EXPECT_EQ(g->EditorText(), QStringLiteral("7"));
    key(g, Qt::Key_Return);
    EXPECT_EQ(g->Cells(C::colMin, 1), QStringLiteral("7"));

    // the window's check refuses: its title and text, the editor keeps the typed text
    scripted().clear();
    at(C::colMax, 1);
    type(g, QStringLiteral("5"));
    key(g, Qt::Key_Tab);
    EXPECT_EQ(scripted().count(), 1);
    EXPECT_TRUE(scripted().texts().value(0).contains(QStringLiteral("greater than or equal")));
    EXPECT_TRUE(g->IsEditing());
    EXPECT_EQ(g->EditorText(), QStringLiteral("5"));
    key(g, Qt::Key_Escape);
    EXPECT_EQ(g->Cells(C::colMax, 1), QString());

    // a number past the editor's length is cut at the limit as it is typed
    at(C::colMax, 1);
    type(g, QStringLiteral("123456789012345"));
    key(g, Qt::Key_Return);
    EXPECT_EQ(g->Cells(C::colMax, 1), QStringLiteral("1234567890"));
    EXPECT_EQ(g->DisplayCells(C::colMax, 1), QStringLiteral("1,234,567,890.0"));

    // the drop-down list: arrow keys choose, Enter takes it; the window fills the description
    at(C::colElement, 1);
    ASSERT_TRUE(g->ShowInplaceEdit());
    QApplication::processEvents();
    key(g, Qt::Key_Down);
    key(g, Qt::Key_Down);
    key(g, Qt::Key_Return);
    EXPECT_EQ(g->Cells(C::colElement, 1), QStringLiteral("Mn"));
    EXPECT_EQ(g->Cells(C::colDesc, 1), QStringLiteral("Aim of Mn"));
    EXPECT_EQ(scripted().count(), 1);
}

TEST_F(GridOnScreen, RowsBoxesAndKeys) {
    // arrow down past the last row adds a row, numbered by the window
    g->SetCells(C::colElement, 1, QStringLiteral("C"));
    at(C::colElement, 1);
    key(g, Qt::Key_Down);
    EXPECT_EQ(g->RowCount(), 3);
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(g->Cells(C::colNo, 2), QStringLiteral("2"));
    EXPECT_EQ(g->Cells(C::colMax, 2), QStringLiteral("100"));
    EXPECT_TRUE(g->HasCheckBox(C::colDel, 2));
    key(g, Qt::Key_Down); // the new row has no element yet: no further row
    EXPECT_EQ(g->RowCount(), 3);

    // the title's box ticks the column
    QTest::mouseClick(g->horizontalHeader()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      titleBoxCentre(C::colDel));
    bool st = false;
    for (int r = 1; r <= 2; ++r)
        EXPECT_TRUE(g->GetCheckBoxState(C::colDel, r, st) && st) << r;
    EXPECT_EQ(frm.CheckBoxChanges, QStringList{QStringLiteral("1,0,1")});
    // a ticked row takes no typing
    at(C::colMin, 1);
    type(g, QStringLiteral("3"));
    EXPECT_FALSE(g->IsEditing());
    EXPECT_EQ(g->Cells(C::colMin, 1), QString());
    QTest::mouseClick(g->horizontalHeader()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      titleBoxCentre(C::colDel));
    EXPECT_TRUE(g->GetCheckBoxState(C::colDel, 1, st) && !st);
    // space ticks the current cell's box
    at(C::colDel, 2);
    key(g, Qt::Key_Space);
    EXPECT_TRUE(g->GetCheckBoxState(C::colDel, 2, st) && st);

    // F2 reaches the window's key handler, also from an open editor
    at(C::colMin, 1);
    key(g, Qt::Key_F2);
    EXPECT_EQ(frm.F2Presses, 1);
    EXPECT_FALSE(g->IsEditing());
    type(g, QStringLiteral("2"));
    ASSERT_TRUE(g->IsEditing());
    key(g, Qt::Key_F2);
    EXPECT_EQ(frm.F2Presses, 2);
    key(g, Qt::Key_Escape);

    // the read-only description column is stepped over
    at(C::colMax, 1);
    key(g, Qt::Key_Right);
    EXPECT_EQ(g->Col(), C::colMax);
}

TEST_F(GridOnScreen, BadInput) {
    // a handler that throws: reported, the old text stays, no editor left open
    g->SetCells(C::colMin, 1, QStringLiteral("1"));
    g->CellValidate = [](int, int, QString&, bool&) { throw std::runtime_error("element file missing"); };
    at(C::colMin, 1);
    type(g, QStringLiteral("4"));
    key(g, Qt::Key_Return);
    ASSERT_EQ(scripted().count(), 1);
    EXPECT_EQ(scripted().shown[0].kind, MsgKind::Error);
    EXPECT_EQ(g->Cells(C::colMin, 1), QStringLiteral("1"));
    EXPECT_FALSE(g->IsEditing());
    g->CellValidate = nullptr;
    scripted().clear();

    // rows removed while a cell is being edited: the edit is given up
    g->SetRowCount(3);
    g->AutoNumberCol(C::colNo);
    at(C::colMin, 2);
    type(g, QStringLiteral("9"));
    ASSERT_TRUE(g->IsEditing());
    g->RemoveRows(2, 1);
    EXPECT_FALSE(g->IsEditing());
    EXPECT_EQ(g->RowCount(), 2);
    key(g, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(g->Cells(C::colMin, 1), QStringLiteral("1"));

    // a paste of many lines: each cell as if typed, one message for the refused ones, rows
    // added while the window allows
    g->SetCells(C::colElement, 1, QStringLiteral("C"));
    at(C::colMin, 1);
    QApplication::clipboard()->setText(QStringLiteral("1\t2\nabc\t4\n5\t6\n7\t8\n"));
    key(g, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(g->Cells(C::colMin, 1), QStringLiteral("1"));
    EXPECT_EQ(g->Cells(C::colMax, 1), QStringLiteral("2"));
    EXPECT_EQ(g->RowCount(), 3); // row 2 added; row 2 has no element, so no row 3
    EXPECT_EQ(g->Cells(C::colMin, 2), QString());
    EXPECT_EQ(g->Cells(C::colMax, 2), QStringLiteral("4"));
    EXPECT_EQ(scripted().texts(),
              QStringList{QStringLiteral("Invalid Value Entered\n\nEnter a valid number")});

    // the column count changed while shown, then 0 rows and 0 columns
    at(C::colMax, 2);
    g->SetColCount(3);
    EXPECT_FALSE(g->grab().isNull());
    EXPECT_EQ(g->Cells(C::colElement, 1), QStringLiteral("C"));
    g->SetColCount(C::colCount);
    EXPECT_EQ(g->Cells(C::colMax, 2), QString());
    g->SetRowCount(1);
    key(g, Qt::Key_Down);
    EXPECT_EQ(g->RowCount(), 1); // only the title row: no row to add below
    g->SetRowCount(0);
    g->SetColCount(0);
    key(g, Qt::Key_Down);
    key(g, Qt::Key_Tab);
    type(g, QStringLiteral("x"));
    EXPECT_FALSE(g->grab().isNull());
}

// The grid's own settings a window switches on, on a bare grid with one control after it.
TEST(GridSettingsOnScreen, MovingAndEditingOptions) {
    scripted().clear();
    QWidget w;
    auto* g = new DataGrid(&w);
    auto* next = new QLineEdit(&w);
    g->setGeometry(0, 0, 400, 200);
    next->setGeometry(0, 210, 100, 20);
    g->SetColCount(4);
    g->SetFixedRows(1);
    g->SetFixedCols(1);
    g->SetRowCount(4);
    g->AutoNumberCol(0);
    g->GetEditorType = [](int ACol, int, EditorType& t) {
        if (ACol == 2) t = EditorType::ComboList;
        if (ACol == 3) t = EditorType::Float;
    };
    g->GetEditorProp = [](int ACol, int, EditorProps& p) {
        if (ACol == 1) p.MaxLength = 2;
        if (ACol == 2) p.Items = {QStringLiteral("Y-es"), QStringLiteral("N-o")};
        if (ACol == 3) p.FloatButton = true;
    };
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    g->setFocus();

    // always-edit: the editor opens by itself; automatic advance at the length limit
    g->SetAlwaysEdit(true);
    g->SetAutoAdvance(true);
    g->FocusCell(1, 1);
    QApplication::processEvents();
    QApplication::processEvents();
    ASSERT_TRUE(g->IsEditing());
    type(g, QStringLiteral("ab"));
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(g->Cells(1, 1), QStringLiteral("ab"));
    EXPECT_EQ(g->Col(), 2);
    EXPECT_TRUE(g->IsEditing()); // always-edit again on the next cell
    g->SetAlwaysEdit(false);
    g->HideInplaceEdit(false);

    // a drop-down whose Down arrow takes the text and moves down
    g->SetComboDownMovesDown(true);
    g->SetCells(2, 1, QStringLiteral("Y-es"));
    g->FocusCell(2, 1);
    ASSERT_TRUE(g->ShowInplaceEdit());
    type(g, QStringLiteral("N"));
    key(g, Qt::Key_Down);
    EXPECT_EQ(g->Cells(2, 1), QStringLiteral("N-o"));
    EXPECT_EQ(g->Row(), 2);

    // the float editor's button steps the number
    g->SetCells(3, 1, QStringLiteral("2.50"));
    g->FocusCell(3, 1);
    ASSERT_TRUE(g->ShowInplaceEdit());
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->findChild<QAction*>(QStringLiteral("stepUp"))->trigger();
    EXPECT_EQ(g->EditorText(), QStringLiteral("3.50"));
    key(g, Qt::Key_Return);
    EXPECT_EQ(g->Cells(3, 1), QStringLiteral("3.50"));

    // Tab on the last cell gives the focus to the next control
    g->SetTabLeavesAtEnd(true);
    g->FocusCell(3, 3);
    g->setFocus();
    key(g, Qt::Key_Tab);
    EXPECT_TRUE(next->hasFocus());
    g->setFocus();

    // Tab moves between the cells of a grid that is typed into and leaves any other grid,
    // unless the grid says otherwise
    g->SetTabLeavesAtEnd(false);
    const struct {
        bool editing;
        int tabCells; // -1: not set
        bool leaves;
    } tabCases[] = {{true, -1, false}, {false, -1, true}, {false, 1, false}, {true, 0, true}};
    for (const auto& c : tabCases) {
        SCOPED_TRACE(std::to_string(c.editing) + " " + std::to_string(c.tabCells));
        DataGrid t(&w);
        t.SetColCount(3);
        t.SetRowCount(3);
        t.SetEditing(c.editing);
        if (c.tabCells >= 0) t.SetTabCells(c.tabCells == 1);
        EXPECT_EQ(t.TabCells(), !c.leaves);
        t.show();
        t.FocusCell(0, 1);
        t.setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(t.hasFocus());
        key(&t, Qt::Key_Tab);
        EXPECT_EQ(!t.hasFocus(), c.leaves);
        if (!c.leaves) {
            EXPECT_EQ(t.Col(), 1);
        }
    }
    g->setFocus();

    // the row-delete key
    g->SetRowDeleteKey(true);
    g->SetCells(1, 3, QStringLiteral("last"));
    g->FocusCell(1, 2);
    key(g, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(g->RowCount(), 3);
    EXPECT_EQ(g->Cells(1, 2), QStringLiteral("last"));

    // widths that follow another grid
    DataGrid totals(&w);
    totals.SetColCount(3);
    totals.SetRowCount(1);
    totals.FollowWidthsOf(g, [g](int ACol) { return g->ColWidths(ACol) + g->ColWidths(ACol + 1); });
    g->SetColWidths(1, 70);
    g->SetColWidths(2, 30);
    EXPECT_EQ(totals.ColWidths(1), 100);

    // the popup menu opens at the clicked cell, which becomes the current cell
    QMenu menu;
    menu.addAction(QStringLiteral("View"));
    g->SetPopupMenu(&menu);
    bool shown = false;
    QTimer::singleShot(50, &menu, [&] {
        shown = menu.isVisible();
        menu.close();
    });
    const QRect cell = g->visualRect(g->model()->index(1, 2)); // grid row 2, column 2
    QContextMenuEvent ctx(QContextMenuEvent::Mouse, cell.center(), g->viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(g->viewport(), &ctx);
    EXPECT_TRUE(shown);
    EXPECT_EQ(QPoint(g->Col(), g->Row()), QPoint(2, 2));
    EXPECT_EQ(scripted().count(), 0);
}

// The left fixed columns stay in place when the grid scrolls sideways.
TEST(GridSettingsOnScreen, FixedColumnsStayWhenScrolling) {
    scripted().clear();
    DataGrid g;
    g.resize(400, 200);
    g.SetColCount(20);
    g.SetFixedRows(1);
    g.SetFixedCols(1);
    g.SetRowCount(30);
    g.AutoNumberCol(0);
    g.SetDefaultColWidth(100);
    g.SetColWidths(0, 50);
    QStringList clicks;
    g.ClickCell = [&](int ARow, int ACol) { clicks << QStringLiteral("%1,%2").arg(ARow).arg(ACol); };
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    EXPECT_EQ(g.FrozenWidth(), 50);

    g.FocusCell(19, 25);
    QApplication::processEvents();
    EXPECT_GT(g.horizontalScrollBar()->value(), 0);
    auto* frozen = g.findChild<QTableView*>(QStringLiteral("frozenColumns"));
    ASSERT_NE(frozen, nullptr);
    EXPECT_TRUE(frozen->isVisible());
    EXPECT_EQ(frozen->verticalScrollBar()->value(), g.verticalScrollBar()->value());
    // back to the first scrolling column: it shows beside the fixed one, not under it
    g.FocusCell(1, 25);
    QApplication::processEvents();
    EXPECT_GE(g.visualRect(g.model()->index(24, 1)).left(), 50);

    // a click on a fixed cell is told, the current cell stays
    const QRect fixedCell = frozen->visualRect(frozen->model()->index(24, 0));
    QTest::mouseClick(frozen->viewport(), Qt::LeftButton, Qt::NoModifier, fixedCell.center());
    EXPECT_EQ(clicks, QStringList{QStringLiteral("25,0")});
    EXPECT_EQ(QPoint(g.Col(), g.Row()), QPoint(1, 25));

    // no fixed column: nothing laid over the grid
    g.SetFixedCols(0);
    EXPECT_EQ(g.FrozenWidth(), 0);
    EXPECT_EQ(scripted().count(), 0);
}

// The header tick box of a plain table view stays on its column's title whatever moves the
// columns: a wider column before it, a column hidden before it, the columns moved, the view
// scrolled sideways; a hidden column hides its box.
TEST(GridSettingsOnScreen, HeaderTickBoxStaysOnItsSection) {
    QStandardItemModel model(5, 12);
    QTableView view;
    view.setModel(&model);
    view.resize(400, 200);
    view.horizontalHeader()->setMinimumHeight(34);
    HeaderTickBox box(&view, 3);
    bool clickedOn = false;
    QObject::connect(&box, &QCheckBox::clicked, [&](bool on) { clickedOn = on; });
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QHeaderView* header = view.horizontalHeader();
    // The section under the box's indicator, and whether the indicator shows whole.
    const auto under = [&] {
        QStyleOptionButton o;
        o.initFrom(&box);
        const QRect indicator = box.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &o, &box);
        const QRect inHeader(box.mapTo(header, indicator.topLeft()), indicator.size());
        EXPECT_TRUE(header->rect().contains(inHeader)) << "the indicator is cut off";
        return header->logicalIndexAt(inHeader.center() - header->viewport()->pos());
    };
    QApplication::processEvents();
    EXPECT_TRUE(box.isVisible());
    EXPECT_EQ(under(), 3);
    header->resizeSection(0, 150);
    EXPECT_EQ(under(), 3);
    view.hideColumn(1);
    EXPECT_EQ(under(), 3);
    view.hideColumn(3);
    EXPECT_FALSE(box.isVisible());
    view.showColumn(3);
    EXPECT_TRUE(box.isVisible());
    EXPECT_EQ(under(), 3);
    header->moveSection(3, 0);
    EXPECT_EQ(under(), 3);
    header->moveSection(0, 5);
    view.scrollTo(model.index(0, 3));
    QApplication::processEvents();
    ASSERT_GT(header->offset(), 0);
    EXPECT_EQ(under(), 3);
    QTest::mouseClick(&box, Qt::LeftButton);
    EXPECT_TRUE(clickedOn);
}

// A refused entry holds the cursor: neither a click elsewhere nor a refused row change moves it.
TEST_F(GridOnScreen, RefusalsHoldTheCursor) {
    g->SetRowCount(3);
    g->AutoNumberCol(C::colNo);
    at(C::colMin, 1);
    type(g, QStringLiteral("1.2.3"));
    const QRect other = g->visualRect(g->model()->index(1, C::colMin)); // grid row 2
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, other.center());
    EXPECT_EQ(scripted().count(), 1);
    EXPECT_TRUE(g->IsEditing());
    EXPECT_EQ(QPoint(g->Col(), g->Row()), QPoint(C::colMin, 1));
    key(g, Qt::Key_Escape);

    // the window refuses to leave the row
    int asked = 0;
    g->RowChanging = [&](int OldRow, int NewRow, bool& Allow) {
        ++asked;
        Allow = !(OldRow == 1 && NewRow == 2);
    };
    key(g, Qt::Key_Down);
    EXPECT_EQ(g->Row(), 1);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, other.center());
    EXPECT_EQ(g->Row(), 1);
    key(g, Qt::Key_Right); // within the row: not asked
    EXPECT_EQ(g->Col(), C::colMax);
    EXPECT_EQ(asked, 2);
    g->RowChanging = nullptr;
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, other.center());
    EXPECT_EQ(QPoint(g->Col(), g->Row()), QPoint(C::colMin, 2));
}

TEST_F(GridOnScreen, ANewRowTakesTheCellItsHandlerChooses) {
    // The grade edit form puts the cursor of a new aims row into the element column,
    // whatever column the arrow was pressed in.
    g->SetCells(C::colElement, 1, QStringLiteral("C"));
    const auto fill = g->AutoAddRow;
    g->AutoAddRow = [&](int ARow) {
        fill(ARow);
        g->FocusCell(C::colElement, ARow);
    };
    at(C::colMax, 1);
    key(g, Qt::Key_Down);
    EXPECT_EQ(g->RowCount(), 3);
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(g->Col(), int(C::colElement));
    EXPECT_EQ(g->Cells(C::colMax, 2), QStringLiteral("100"));
    // without a choice the cursor keeps its column
    g->AutoAddRow = fill;
    g->SetCells(C::colElement, 2, QStringLiteral("MN"));
    at(C::colMax, 2);
    key(g, Qt::Key_Down);
    EXPECT_EQ(g->Row(), 3);
    EXPECT_EQ(g->Col(), int(C::colMax));
}

// The right fixed columns stay at the grid's right edge while it scrolls sideways, and no
// scrolling cell is left under them; the left fixed count changes while the grid runs.
TEST(GridSettingsOnScreen, RightFixedColumnsAndFixedCountsChangedAtRunTime) {
    scripted().clear();
    DataGrid g;
    g.resize(420, 200);
    g.SetColCount(20);
    g.SetFixedRows(1);
    g.SetFixedCols(1);
    g.SetFixedRightCols(2);
    g.SetRowCount(30);
    g.AutoNumberCol(0);
    // Widths in this font's pixels (the default width would be scaled to the font).
    for (int c = 0; c < g.ColCount(); ++c)
        g.SetColWidths(c, 100);
    g.SetColWidths(0, 50);
    g.SetColWidths(19, 60);
    for (int r = 1; r < 30; ++r) {
        g.SetCells(18, r, QStringLiteral("total %1").arg(r));
        g.SetCells(19, r, QStringLiteral("end %1").arg(r));
    }
    QStringList clicks;
    g.ClickCell = [&](int ARow, int ACol) { clicks << QStringLiteral("%1,%2").arg(ARow).arg(ACol); };
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    auto* right = g.findChild<QTableView*>(QStringLiteral("frozenRightColumns"));
    ASSERT_NE(right, nullptr);

    // at the start, scrolled to the left: the last two columns stand at the right edge
    g.FocusCell(1, 5);
    QApplication::processEvents();
    EXPECT_TRUE(right->isVisible());
    EXPECT_EQ(g.FrozenRightWidth(), 160);
    EXPECT_EQ(right->geometry().right(), g.frameWidth() + g.viewport()->width() - 1);
    EXPECT_EQ(right->visualRect(right->model()->index(4, 18)).left(), 0);
    EXPECT_TRUE(right->isColumnHidden(17));

    // a cell near the end scrolls clear of them; the rows follow the grid
    g.FocusCell(17, 25);
    QApplication::processEvents();
    EXPECT_GT(g.horizontalScrollBar()->value(), 0);
    EXPECT_LE(g.visualRect(g.model()->index(24, 17)).right(), g.viewport()->width() - g.FrozenRightWidth());
    EXPECT_GE(g.visualRect(g.model()->index(24, 17)).left(), g.FrozenWidth());
    EXPECT_EQ(right->verticalScrollBar()->value(), g.verticalScrollBar()->value());
    // the cursor never lands on them
    QTest::keyClick(&g, Qt::Key_Right);
    EXPECT_EQ(g.Col(), 17);

    // a click on a right fixed cell is told, the current cell stays
    const QRect cell = right->visualRect(right->model()->index(24, 19));
    QTest::mouseClick(right->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    EXPECT_EQ(clicks, QStringList{QStringLiteral("25,19")});
    EXPECT_EQ(QPoint(g.Col(), g.Row()), QPoint(17, 25));

    // three left fixed columns from now on: the overlay widens, cells clear it
    g.SetFixedCols(3);
    QApplication::processEvents();
    EXPECT_EQ(g.FrozenWidth(), 250);
    g.FocusCell(3, 25);
    QApplication::processEvents();
    EXPECT_GE(g.visualRect(g.model()->index(24, 3)).left(), 250);
    g.SetFixedCols(1);
    QApplication::processEvents();
    EXPECT_EQ(g.FrozenWidth(), 50);

    // a grid whose columns all fit lays nothing over them; nor one without right fixed columns
    g.resize(2400, 200);
    QApplication::processEvents();
    EXPECT_EQ(g.FrozenRightWidth(), 0);
    g.resize(420, 200);
    QApplication::processEvents();
    EXPECT_EQ(g.FrozenRightWidth(), 160);
    g.SetFixedRightCols(0);
    EXPECT_EQ(g.FrozenRightWidth(), 0);
    EXPECT_EQ(scripted().count(), 0);
}

// What the material windows ask of the grid, typed on a real screen: a refusal that keeps the
// editor open with the window's invalid-entry texts, blanked by the window on the next cell
// change; validation of a cell left unchanged; per-cell can-edit; per-column length and
// typed-key filters; the whole-number and spin (0-3) editors; the editor opened from code;
// hidden columns stepped over; a case-insensitive sort by two columns that moves the fixed
// column with its rows.
TEST(GridSettingsOnScreen, WhatTheMaterialWindowsUse) {
    scripted().clear();
    QWidget w;
    auto* g = new DataGrid(&w);
    g->setGeometry(0, 0, 600, 240);
    g->SetColCount(6);
    g->SetFixedRows(1);
    g->SetFixedCols(1);
    g->SetRowCount(5);
    g->AutoNumberCol(0);
    g->SetEnterAdvance(grid::EnterAdvance::Right);
    g->GetEditorType = [](int ACol, int, EditorType& t) {
        if (ACol == 2) t = EditorType::Number;
        if (ACol == 3) t = EditorType::Spin;
    };
    g->GetEditorProp = [](int ACol, int, EditorProps& p) {
        if (ACol == 1) p.MaxLength = 4;
        if (ACol == 3) {
            p.SpinMin = 0;
            p.SpinMax = 3;
        }
    };
    g->SetColumnKeyFilter(4, QStringLiteral("0123456789-"));
    g->CanEditCell = [](int ARow, int ACol, bool& CanEdit) { CanEdit = !(ARow == 4 && ACol == 1); };
    // the window's checks: a name must be upper case; validating "x" is always refused
    QStringList validated;
    g->CellValidate = [&](int ACol, int ARow, QString& Value, bool& Valid) {
        validated << QStringLiteral("%1,%2=%3").arg(ACol).arg(ARow).arg(Value);
        if (ACol == 1 && Value != Value.toUpper()) {
            g->InvalidEntryTitle = QStringLiteral("Enter a valid Material Name");
            g->InvalidEntryText = QStringLiteral("Invalid Entry");
            Valid = false;
        }
    };
    g->CellChanging = [&](int, int, int, int, bool&) {
        g->InvalidEntryTitle.clear();
        g->InvalidEntryText.clear();
    };
    w.resize(600, 240);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    g->setFocus();

    // a refusal keeps the editor open at the cell with the window's texts
    g->FocusCell(1, 1);
    type(g, QStringLiteral("abcdef")); // the column takes four characters
    key(g, Qt::Key_Return);
    ASSERT_EQ(scripted().count(), 1);
    EXPECT_TRUE(scripted().texts().first().contains(QStringLiteral("Enter a valid Material Name")));
    EXPECT_TRUE(g->IsEditing());
    EXPECT_EQ(g->EditorText(), QStringLiteral("abcd"));
    EXPECT_EQ(QPoint(g->Col(), g->Row()), QPoint(1, 1));
    g->SetEditorText(QStringLiteral("ABCD"));
    key(g, Qt::Key_Return);
    EXPECT_EQ(g->Cells(1, 1), QStringLiteral("ABCD"));
    EXPECT_EQ(g->Col(), 2);
    EXPECT_TRUE(g->InvalidEntryTitle.isEmpty()); // blanked on the cell change

    // the whole-number editor takes no letters; the typed-key filter of column 4
    type(g, QStringLiteral("1a2"));
    key(g, Qt::Key_Return);
    EXPECT_EQ(g->Cells(2, 1), QStringLiteral("12"));
    g->FocusCell(4, 1);
    type(g, QStringLiteral("7x-1.5"));
    key(g, Qt::Key_Return);
    EXPECT_EQ(g->Cells(4, 1), QStringLiteral("7-15"));

    // the spin editor keeps to 0..3
    g->FocusCell(3, 2);
    ASSERT_TRUE(g->ShowInplaceEdit()); // opened from code
    auto* spin = qobject_cast<QSpinBox*>(QApplication::focusWidget());
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->minimum(), 0);
    EXPECT_EQ(spin->maximum(), 3);
    for (int i = 0; i < 5; ++i)
        key(g, Qt::Key_Up);
    key(g, Qt::Key_Return);
    EXPECT_EQ(g->Cells(3, 2), QStringLiteral("3"));

    // validate even when unchanged: leaving a cell untouched asks the window
    g->SetValidateAlways(true);
    validated.clear();
    g->FocusCell(2, 3);
    g->setFocus();
    ASSERT_TRUE(g->ShowInplaceEdit());
    key(g, Qt::Key_Return);
    EXPECT_EQ(validated, QStringList{QStringLiteral("2,3=")});
    g->SetValidateAlways(false);
    validated.clear();
    g->FocusCell(2, 3);
    ASSERT_TRUE(g->ShowInplaceEdit());
    key(g, Qt::Key_Return);
    EXPECT_TRUE(validated.isEmpty());

    // a cell the window does not let edit opens no editor
    g->FocusCell(1, 4);
    EXPECT_FALSE(g->ShowInplaceEdit());

    // a hidden column is stepped over by the cursor
    g->HideColumn(2);
    g->FocusCell(1, 2);
    g->setFocus();
    key(g, Qt::Key_Right);
    EXPECT_EQ(g->Col(), 3);
    g->UnHideColumn(2);

    // a sort by two columns, letter case ignored, moves the fixed column with its rows
    g->HideInplaceEdit(false);
    const QStringList names = {QStringLiteral("beta"), QStringLiteral("Alpha"), QStringLiteral("BETA"),
                               QStringLiteral("alpha")};
    const QStringList lots = {QStringLiteral("2"), QStringLiteral("9"), QStringLiteral("1"),
                              QStringLiteral("3")};
    for (int r = 1; r <= 4; ++r) {
        g->SetCells(1, r, names[r - 1]);
        g->SetCells(5, r, lots[r - 1]);
    }
    g->SetSorting(true, true);
    g->SortByColumns({{1, grid::SortStyle::AlphaNoCase, true}, {5, grid::SortStyle::Numeric, true}});
    QStringList order;
    for (int r = 1; r <= 4; ++r)
        order << g->Cells(0, r) + QLatin1Char(':') + g->Cells(1, r) + QLatin1Char('/') + g->Cells(5, r);
    EXPECT_EQ(order, (QStringList{QStringLiteral("4:alpha/3"), QStringLiteral("2:Alpha/9"),
                                  QStringLiteral("3:BETA/1"), QStringLiteral("1:beta/2")}));
    EXPECT_EQ(scripted().count(), 1);
}
