// Cell editing in the grade edit form, driven in the test process on the sample installation:
// a refused edit reported and left open, Esc putting the old value back, a cell reopened by
// the edit-done check, the Del boxes and the Delete key, a duplicate restriction name, and the
// "F2 - List" pick lists.
#include "GradeEditorEnv.h"
#include "config/uZynComTuq.h"
#include "iLodrex.h"
#include "messages/uZynUtils.h"
#include "platform/DataGrid.h"
#include "uGetClass.h"
#include "uGradeEdit.h"
#include "uPageControl.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <map>
#include <string>

using namespace testing_support;
using platform::DataGrid;

namespace {

class GradeEditEditing : public GradeEditorTest {
protected:
    std::unique_ptr<TfrmGradeEdit> open(const char* code, const char* what = "one") {
        auto f = std::make_unique<TfrmGradeEdit>(main.get());
        EXPECT_TRUE(f->PrepareExecute(main->FindGradeListIndex(QString::fromLatin1(code)),
                                      QStringLiteral("c"), QString::fromLatin1(what), QStringLiteral("CIF")));
        f->FirstActivation();
        ValErr = TValErr();
        return f;
    }
    // Types text into a cell's editor and leaves it: false when the grid refused it.
    static bool type(DataGrid* g, int col, int row, const QString& text) {
        g->FocusCell(col, row);
        EXPECT_TRUE(g->ShowInplaceEdit());
        g->SetEditorText(text);
        return g->HideInplaceEdit(true);
    }
    // The sample messages database's text of a numbered error (the dialog adds a title line and
    // the footer).
    static QString err(int n, const char* file) {
        static const std::map<std::pair<int, std::string>, const char*> texts{
            {{31, "1"}, "A maximum of 0 is not allowed."},
            {{42, "2"}, "This row already holds an entry; it cannot be replaced."},
            {{67, "4"}, "The number is outside its allowed range."},
            {{10, "1"}, "The maximum is below the minimum."},
            {{67, "1"}, "This Grade code already exists."},
            {{69, "3"}, "The Grade code holds a reserved character."},
        };
        const auto it = texts.find({n, file});
        return it == texts.end() ? QString() : QString::fromLatin1(it->second);
    }
};

bool ticked(const DataGrid* g, int row) {
    bool s = false;
    return g->GetCheckBoxState(1, row, s) && s;
}

} // namespace

TEST_F(GradeEditEditing, ARefusedMaximumIsReportedAndEscPutsTheOldValueBack) {
    auto f = open("1008");
    f->ShowTab(5);
    DataGrid* g = f->Grid(5);
    ASSERT_EQ(g->Cells(4, 1), QStringLiteral("0.08000"));
    dlg->defaultAri = platform::Answer::Ignore;
    EXPECT_FALSE(type(g, 4, 1, QStringLiteral("0")));
    EXPECT_TRUE(g->IsEditing()); // the editor stays open with the text typed
    EXPECT_EQ(g->EditorText(), QStringLiteral("0"));
    ASSERT_EQ(dlg->count(), 1);
    EXPECT_TRUE(dlg->texts().first().contains(err(31, "1"))) << dlg->texts().first().toStdString();
    EXPECT_FALSE(ValErr.trigger); // reported and cleared
    g->HideInplaceEdit(false);    // Esc
    EXPECT_EQ(g->Cells(4, 1), QStringLiteral("0.08000"));
    EXPECT_FALSE(f->bChanged);
    EXPECT_TRUE(exits.empty()); // Ignore: the program goes on

    // accepted edits write their texts and dependent cells
    dlg->clear();
    EXPECT_TRUE(type(g, 4, 1, QStringLiteral("+")));
    EXPECT_EQ(g->Cells(4, 1), QStringLiteral("0.00009"));
    EXPECT_TRUE(type(g, 3, 1, QStringLiteral("*")));
    EXPECT_EQ(g->Cells(3, 1), QStringLiteral("*"));
    EXPECT_TRUE(f->bChanged);
    // text that is no number in a minimum: its own message, the editor left open
    EXPECT_FALSE(type(g, 3, 2, QStringLiteral("1.2.3")));
    EXPECT_TRUE(g->IsEditing());
    EXPECT_EQ(dlg->texts().last(), QStringLiteral("'1.2.3' is not a valid floating point value"));
    g->HideInplaceEdit(false);
    // the balance element as an aim
    EXPECT_FALSE(type(g, 2, 3, QStringLiteral("fe")));
    EXPECT_TRUE(dlg->texts().last().contains(err(42, "2")))
        << dlg->texts().last().toStdString(); // a key cell keeps its element
    g->HideInplaceEdit(false);
    EXPECT_EQ(g->Cells(2, 3), QStringLiteral("CU"));
}

TEST_F(GradeEditEditing, AbortInTheErrorDialogEndsTheProgram) {
    auto f = open("1008");
    f->ShowTab(1);
    dlg->answers.push_back(platform::Answer::Abort);
    EXPECT_FALSE(type(f->Grid(1), 1, 6, QStringLiteral("600")));
    EXPECT_EQ(f->Grid(1)->EditorText(), QStringLiteral("0"));
    EXPECT_TRUE(dlg->texts().first().contains(err(67, "4"))) << dlg->texts().first().toStdString();
    EXPECT_FALSE(exits.empty());
    f->Grid(1)->HideInplaceEdit(false);
    // a base weight of ten million becomes 9999998
    EXPECT_TRUE(type(f->Grid(1), 1, 3, QStringLiteral("10000000")));
    EXPECT_EQ(f->Grid(1)->Cells(1, 3), QStringLiteral("9999998"));
}

TEST_F(GradeEditEditing, RestrictionLimitsAreCheckedWhenTheEditEnds) {
    auto f = open("1008");
    f->ShowTab(8);
    DataGrid* g = f->Grid(8);
    // a maximum below the minimum: 10 of "1" and the cell reopened
    ASSERT_TRUE(type(g, 5, 2, QStringLiteral("20")));
    EXPECT_EQ(g->Cells(5, 2), QStringLiteral("20.00"));
    EXPECT_TRUE(type(g, 6, 2, QStringLiteral("5")));
    EXPECT_TRUE(dlg->texts().last().contains(err(10, "1"))) << dlg->texts().last().toStdString();
    QTest::qWait(20);
    EXPECT_TRUE(g->IsEditing());
    EXPECT_EQ(g->Col(), 6);
    EXPECT_EQ(g->Row(), 2);
    g->HideInplaceEdit(false);
    // a maximum of 0 sets the control method "#"
    EXPECT_TRUE(type(g, 5, 1, QStringLiteral("0")));
    EXPECT_TRUE(type(g, 6, 1, QStringLiteral("0")));
    EXPECT_EQ(g->Cells(6, 1), QStringLiteral("0.00"));
    EXPECT_EQ(g->Cells(7, 1), QStringLiteral("#"));
    // a new row: "b" becomes L with its description
    const int r = g->AddRow();
    EXPECT_TRUE(type(g, 2, r, QStringLiteral("b")));
    EXPECT_EQ(g->Cells(2, r), QStringLiteral("L"));
    EXPECT_EQ(g->Cells(3, r), DirectTuq.Bin().trimmed());
    // a name already in another row of the charge grid: the row is emptied and marked
    const int r2 = g->AddRow();
    ASSERT_TRUE(type(g, 2, r2, QStringLiteral("M")));
    EXPECT_TRUE(type(g, 4, r2, QStringLiteral("pigiron")));
    EXPECT_TRUE(g->Cells(2, r2).isEmpty());
    EXPECT_TRUE(g->Cells(4, r2).isEmpty());
    EXPECT_TRUE(ticked(g, r2));
    EXPECT_EQ(g->lookOf(4, r2, false).Brush, platform::GridColors::Silver());
}

TEST_F(GradeEditEditing, DelBoxesEmptyAndRefillTheirRows) {
    auto f = open("1008");
    f->ShowTab(5);
    DataGrid* g = f->Grid(5);
    ASSERT_TRUE(type(g, 4, 1, QStringLiteral("0.5")));
    g->toggleCheckBox(1, 1); // a click on the Del box
    EXPECT_TRUE(ticked(g, 1));
    for (int c = 2; c <= 6; ++c) {
        EXPECT_TRUE(g->Cells(c, 1).isEmpty()) << c;
        EXPECT_TRUE(g->ReadOnly(c, 1)) << c;
    }
    g->toggleCheckBox(1, 1);
    EXPECT_FALSE(g->ReadOnly(2, 1));
    // the stored values come back, the edit before is gone
    EXPECT_EQ(g->Cells(2, 1), QStringLiteral("C"));
    EXPECT_EQ(g->Cells(3, 1), QStringLiteral("0.02000"));
    EXPECT_EQ(g->Cells(4, 1), QStringLiteral("0.08000"));
    EXPECT_EQ(g->Cells(5, 1), QStringLiteral("100.00"));
    EXPECT_TRUE(f->bChanged);

    // restrictions: Delete toggles the box of the current row
    f->ShowTab(8);
    g = f->Grid(8);
    g->setFocus();
    g->FocusCell(4, 2);
    QTest::keyClick(g, Qt::Key_Delete);
    EXPECT_TRUE(ticked(g, 2));
    EXPECT_EQ(g->Col(), 1);
    EXPECT_EQ(g->lookOf(4, 2, false).Brush, platform::GridColors::Silver());
    QTest::keyClick(g, Qt::Key_Delete);
    EXPECT_FALSE(ticked(g, 2));
    // unticking a clicked box reloads the stored restriction
    g->toggleCheckBox(1, 1);
    EXPECT_TRUE(g->Cells(4, 1).isEmpty());
    g->toggleCheckBox(1, 1);
    EXPECT_EQ(g->Cells(4, 1), QStringLiteral("SCRAP"));
    EXPECT_TRUE(g->ReadOnly(3, 1));
}

TEST_F(GradeEditEditing, TheDeleteTabCountsItsTicks) {
    auto f = std::make_unique<TfrmGradeEdit>(main.get());
    ASSERT_TRUE(f->PrepareExecute(0, QStringLiteral("d"), QStringLiteral("del"), QStringLiteral("CIF")));
    f->FirstActivation();
    DataGrid* g = f->Grid(15);
    g->toggleCheckBox(1, 1);
    g->toggleCheckBox(1, 2);
    EXPECT_EQ(f->lblTotalRecsDeleted->text(), QStringLiteral("2"));
    g->toggleCheckBox(1, 1);
    EXPECT_EQ(f->lblTotalRecsDeleted->text(), QStringLiteral("1"));
    // F3 focuses the search box; Page Down on the last row calls the Proceed step
    int proceeded = 0;
    f->MovePageStep = [&](bool forward) { proceeded += forward ? 1 : -100; };
    f->show();
    g->setFocus();
    g->FocusCell(2, g->RowCount() - 1);
    QTest::keyClick(g, Qt::Key_PageDown);
    EXPECT_EQ(proceeded, 1);
    QTest::keyClick(g, Qt::Key_F3);
    EXPECT_EQ(f->focusWidget(), f->eDeleteSearch);
}

TEST_F(GradeEditEditing, TheDeleteTabsBoxesAreReachedAndTickedByKeys) {
    auto f = std::make_unique<TfrmGradeEdit>(main.get());
    ASSERT_TRUE(f->PrepareExecute(0, QStringLiteral("d"), QStringLiteral("del"), QStringLiteral("CIF")));
    f->FirstActivation();
    f->show();
    DataGrid* g = f->Grid(15);
    ASSERT_GE(g->RowCount(), 3);
    g->setFocus();
    // From the code a search found, Left goes to the row's Del box; the rows' other cells
    // are read-only and passed over.
    g->FocusCell(2, 2);
    QTest::keyClick(g, Qt::Key_Left);
    EXPECT_EQ(g->Col(), 1);
    EXPECT_EQ(g->Row(), 2);
    QTest::keyClick(g, Qt::Key_Space);
    EXPECT_TRUE(ticked(g, 2));
    QTest::keyClick(g, Qt::Key_Up);
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(g->Col(), 1);
    QTest::keyClick(g, Qt::Key_Down);
    QTest::keyClick(g, Qt::Key_Down);
    EXPECT_EQ(g->Row(), 3);
    EXPECT_EQ(f->lblTotalRecsDeleted->text(), QStringLiteral("1"));
}

TEST_F(GradeEditEditing, F2PicksIntoTheCell) {
    auto f = open("1008");
    f->ShowTab(5);
    DataGrid* g = f->Grid(5);
    const int r = g->AddRow();
    g->FocusCell(2, r);
    EXPECT_TRUE(f->mnuF2List->isEnabled());
    WhenModal<TfGetItem>([](TfGetItem* list) {
        for (size_t i = 0; i < list->Rows().size(); ++i)
            if (list->Rows()[i].texts.value(0).trimmed() == QLatin1String("MN")) list->SelectRow(int(i));
        list->btnOk->click();
    });
    f->mnuF2List->trigger();
    EXPECT_EQ(g->Cells(2, r), QStringLiteral("MN"));
    EXPECT_TRUE(f->bChanged);
    // a cancelled list changes nothing
    g->FocusCell(2, 1);
    WhenModal<TfGetItem>([](TfGetItem* list) { list->btnCancel->click(); });
    f->mnuF2List->trigger();
    EXPECT_EQ(g->Cells(2, 1), QStringLiteral("C"));

    // an element typed that the plant does not know opens the list; the pick waits in the editor
    const int r2 = g->AddRow();
    WhenModal<TfGetItem>([](TfGetItem* list) {
        for (size_t i = 0; i < list->Rows().size(); ++i)
            if (list->Rows()[i].texts.value(0).trimmed() == QLatin1String("SI")) list->SelectRow(int(i));
        list->btnOk->click();
    });
    EXPECT_FALSE(type(g, 2, r2, QStringLiteral("S?")));
    EXPECT_EQ(g->EditorText(), QStringLiteral("SI"));
    EXPECT_TRUE(g->HideInplaceEdit(true));
    EXPECT_EQ(g->Cells(2, r2), QStringLiteral("SI"));
    EXPECT_EQ(g->Cells(5, r2), QStringLiteral("100"));

    // the restriction type list writes the letter and its description
    f->ShowTab(9);
    g = f->Grid(9);
    g->FocusCell(2, 1);
    if (!g->Cells(2, 1).trimmed().isEmpty()) g->FocusCell(2, g->AddRow());
    WhenModal<TfGetItem>([](TfGetItem* list) {
        for (size_t i = 0; i < list->Rows().size(); ++i)
            if (list->Rows()[i].texts.value(0).trimmed().compare(QLatin1String("m"), Qt::CaseInsensitive) ==
                0)
                list->SelectRow(int(i));
        list->btnOk->click();
    });
    f->mnuF2List->trigger();
    EXPECT_EQ(g->Cells(2, g->Row()), QStringLiteral("M"));
    EXPECT_EQ(g->Cells(3, g->Row()), ZynComTuq.GetVarByVarName(QStringLiteral("vc_matrl")).trimmed());
}

TEST_F(GradeEditEditing, NewCodesOnTheCodeNameTabAreChecked) {
    auto f = open("1008", "n");
    ASSERT_EQ(f->iTabIdx, 13);
    DataGrid* g = f->Grid(13);
    int other = -1;
    for (int r = 1; r < g->RowCount(); ++r)
        if (g->Cells(1, r).trimmed() == QLatin1String("4140")) other = r;
    ASSERT_GT(other, 1);
    EXPECT_FALSE(type(g, 3, 1, QStringLiteral("4140")));
    EXPECT_TRUE(dlg->texts().last().contains(err(67, "1"))) << dlg->texts().last().toStdString();
    g->HideInplaceEdit(false);
    EXPECT_FALSE(type(g, 3, 1, QStringLiteral("  ")));
    EXPECT_EQ(dlg->texts().last(), QStringLiteral("A valid Grade Code must be entered in order to proceed"));
    g->HideInplaceEdit(false);
    EXPECT_FALSE(type(g, 3, 1, QStringLiteral("A|B")));
    EXPECT_TRUE(dlg->texts().last().contains(err(69, "3"))) << dlg->texts().last().toStdString();
    g->HideInplaceEdit(false);
    f->ModifiedRows.clear();
    EXPECT_TRUE(type(g, 3, 1, QStringLiteral("1008N"))) << dlg->texts().join('|').toStdString();
    EXPECT_EQ(f->ModifiedRows, (std::set<int>{1}));
}

// A refused scrap per cent: after Enter the refused cell is still the current one with its
// editor open, so that the next value typed goes into it, not into Scrap Days.
TEST_F(GradeEditEditing, ARefusedScrapPercentKeepsTheCursorInItsCell) {
    auto f = open("1008");
    f->show();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    f->ShowTab(12);
    DataGrid* g = f->Grid(12);
    ASSERT_EQ(g->Cells(4, 1), QStringLiteral("30"));
    dlg->defaultAri = platform::Answer::Ignore;
    const auto enter = [&](const QString& text) {
        ASSERT_TRUE(g->IsEditing());
        g->SetEditorText(text);
        QWidget* ed = QApplication::focusWidget();
        ASSERT_NE(ed, nullptr);
        QTest::keyClick(ed, Qt::Key_Return);
        QTest::qWait(30);
    };
    g->setFocus();
    g->FocusCell(3, 1);
    ASSERT_TRUE(g->ShowInplaceEdit());
    enter(QStringLiteral("150"));
    ASSERT_EQ(dlg->count(), 1);
    EXPECT_TRUE(dlg->texts().first().contains(err(67, "4"))) << dlg->texts().first().toStdString();
    EXPECT_EQ(g->Col(), 3);
    EXPECT_EQ(g->Row(), 1);
    EXPECT_TRUE(g->IsEditing());
    enter(QStringLiteral("45"));
    EXPECT_EQ(dlg->count(), 1);
    EXPECT_EQ(g->Cells(3, 1).toDouble(), 45.0);
    EXPECT_EQ(g->Cells(4, 1), QStringLiteral("30")); // the days as they were
    f->hide();
}

// A stored company-specification line keeps its element: another symbol in its place is
// refused with the message of a replaced key; blanking it (which drops the line) is taken.
TEST_F(GradeEditEditing, AStoredSpecificationKeepsItsElement) {
    auto f = open("1008");
    f->ShowTab(11);
    DataGrid* g = f->Grid(11);
    ASSERT_EQ(g->Cells(1, 2), QStringLiteral("MN"));
    dlg->defaultAri = platform::Answer::Ignore;
    EXPECT_FALSE(type(g, 1, 2, QStringLiteral("SI")));
    ASSERT_EQ(dlg->count(), 1);
    EXPECT_TRUE(dlg->texts().first().contains(err(42, "2"))) << dlg->texts().first().toStdString();
    g->HideInplaceEdit(false);
    EXPECT_EQ(g->Cells(1, 2), QStringLiteral("MN"));
    EXPECT_TRUE(type(g, 1, 2, QStringLiteral("mn"))); // the same element
    EXPECT_TRUE(type(g, 1, 2, QString()));            // blank: the line goes at the save
    EXPECT_TRUE(g->Cells(1, 2).isEmpty());
    const int r = g->AddRow();
    EXPECT_TRUE(type(g, 1, r, QStringLiteral("CU"))); // a new row takes any element
    EXPECT_EQ(dlg->count(), 1);
}

// A class restriction takes the class's control method as "#" or "%", from the plant's class
// flags "l" (weight) and "p" (per cent): typed or picked.
TEST_F(GradeEditEditing, AClassRestrictionTakesItsControlMethod) {
    const struct {
        const char* flag;
        const char* method;
    } flags[] = {{"p", "%"}, {"P", "%"}, {"l", "#"}, {"L", "#"}, {"#", "#"}, {"%", "%"}, {" l", "#"}, {"x", "x"}};
    for (const auto& c : flags)
        EXPECT_EQ(ClassControlMethod(QString::fromLatin1(c.flag)), QString::fromLatin1(c.method)) << c.flag;

    auto f = open("1008");
    f->ShowTab(8);
    DataGrid* g = f->Grid(8);
    ASSERT_EQ(g->Cells(4, 1).trimmed(), QStringLiteral("SCRAP"));
    g->toggleCheckBox(1, 1); // the stored SCRAP restriction marked for deletion, its row emptied
    const struct {
        const char* name;
        const char* method;
    } classes[] = {{"flux", "#"}, {"SCRAP", "%"}};
    for (const auto& c : classes) {
        const int r = g->AddRow();
        ASSERT_TRUE(type(g, 2, r, QStringLiteral("C")));
        EXPECT_TRUE(type(g, 4, r, QString::fromLatin1(c.name))) << c.name;
        EXPECT_EQ(g->Cells(4, r).trimmed(), QString::fromLatin1(c.name).toUpper());
        EXPECT_EQ(g->Cells(7, r), QString::fromLatin1(c.method)) << c.name;
    }
    // picked from the class list
    const int r = g->AddRow();
    ASSERT_TRUE(type(g, 2, r, QStringLiteral("C")));
    WhenModal<TfGetItem>([](TfGetItem* w) {
        for (int i = 0; i < w->lvItems->topLevelItemCount(); ++i)
            if (w->lvItems->topLevelItem(i)->text(0).trimmed() == QLatin1String("ALLOY")) w->SelectRow(i);
        w->btnOk->click();
    });
    type(g, 4, r, QStringLiteral("NOCLASS"));
    QTest::qWait(30);
    EXPECT_EQ(g->Cells(4, r).trimmed(), QStringLiteral("ALLOY"));
    EXPECT_EQ(g->Cells(7, r), QStringLiteral("#"));
}
