// The utilities menu and the utility window on a real screen (a private X server, see
// tests/support/run_under_xvfb.sh), over a fresh sample installation: the menu's letter keys,
// a split lot typed into the two grids and saved, the close question, F2 into the lookup
// lists, the editors' length limits, reclassify's row colours and a save that fails on a
// full disk.
#include "DataModuleTestEnv.h"
#include "config/uDirectTuq.h"
#include "dmFenro.h"
#include "messages/udmZynMsgsDb.h"
#include "records/uFenroTuq.h"
#include "uAssignAvgChem.h"
#include "uEdUtilsMenu.h"
#include "uFenroOptions.h"
#include "uLookupList.h"
#include "uMatLog.h"
#include "uMatlUtilSheet.h"
#include "uMatUtilitySplitLot.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <QWindow>
#include <cmath>

using namespace testing_support;
using platform::Answer;
using platform::DataGrid;
using T = TMatlUtilType;

namespace {

QString Q(const char* s) { return QString::fromUtf8(s); }

// Keys are sent to the widget that holds the focus, as a real keyboard would send them. While a
// grid cell is being edited, that widget can be an editor inside the grid, so sending straight to
// the grid would miss it. The fallback is used only when no widget of the application has the
// focus.
QWidget* target(QWidget* fallback) {
    QWidget* w = QApplication::focusWidget();
    return w ? w : fallback;
}

// The target is looked up again for each character, so a focus change caused by an earlier key,
// such as an editor opening, is followed in mid-text. The text must be Latin-1, since toLatin1
// turns any other character into 0.
void type(DataGrid* g, const QString& text) {
    for (QChar ch : text) QTest::keyClick(target(g), ch.toLatin1());
}

void key(DataGrid* g, Qt::Key k) { QTest::keyClick(target(g), k); }

// Types text into a cell of a grid and leaves it with Enter.
void enter(DataGrid* g, int col, int row, const QString& text) {
    // The grid gets the focus before the cell is chosen, and the queued events run before
    // IsEditing is asked, so that an editor opened by the focus change is seen and not opened a
    // second time.
    g->setFocus();
    g->FocusCell(col, row);
    QApplication::processEvents();
    if (!g->IsEditing()) g->ShowInplaceEdit();
    // The editor is emptied first, so the cell ends with exactly the typed text and not with the
    // new characters mixed into the old value.
    g->SetEditorText(QString());
    type(g, text);
    key(g, Qt::Key_Return);
    QApplication::processEvents();
}

// A quantity as the single grid shows it.
QString w_qty(float v) {
    // With an accuracy above 0 the value is formatted by ZynFloatStr with that accuracy. Otherwise
    // the fraction is cut off and not rounded, so 99.9 gives "99".
    const int d = DM->InvQtyOpt().DefaultAccuracy;
    return d > 0 ? TDM::ZynFloatStr(d, v) : QString::number(int(std::trunc(v)));
}

// True only when the window is both exposed and active. Each wait can time out; the callers then
// record a failure but still run their steps, so that the modal window gets closed.
bool waitShown(QWidget& w) {
    if (!QTest::qWaitForWindowExposed(&w)) return false;
    w.activateWindow(); // no window manager on the private server: ask for the focus
    return QTest::qWaitForWindowActive(&w);
}

// Base for the tests that drive a form inside its own modal loop. A test first stores its steps in
// a static OnShown hook, then calls run, which blocks in exec while the hook types, clicks and
// checks. Values needed after exec are copied out to locals of the test, because the form is
// destroyed when run returns.
class MatUtilOnScreen : public MaterialDataTest {
protected:
    void SetUp() override {
        MaterialDataTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it is asked for here
        // before going on with an installation that was not set up.
        if (HasFatalFailure()) return;
        options.SetFileType(ftMaterial);
    }
    void TearDown() override {
        // The hooks are static and outlive the test. They hold references to locals of the test
        // body, so one left set would be called by the next test's window with dangling
        // references.
        TMatlUtilFrm::OnShown = nullptr;
        TfLookupList::OnShown = nullptr;
        MaterialDataTest::TearDown();
    }
    // Runs steps once the utility window is on the screen; a window the steps leave open is
    // closed without saving and fails the test.
    void whenShown(const std::function<void(TMatlUtilFrm&)>& steps) {
        // The steps are copied into the hook. The std::function passed in is usually a temporary
        // that is gone once whenShown returns, long before run shows the window.
        TMatlUtilFrm::OnShown = [steps](TMatlUtilFrm& w) {
            if (!waitShown(w)) ADD_FAILURE() << "the utility window was not shown";
            steps(w);
            if (w.isVisible()) {
                ADD_FAILURE() << "the utility window is still open";
                // The qualified call runs QDialog's own done, whatever the form overrides. Without
                // a call that ends the dialog here, exec in run would never return and the test
                // would hang instead of failing.
                w.QDialog::done(QDialog::Rejected);
            }
        };
    }
    // Each call builds a new form, so nothing typed in one run carries over to the next. The
    // result is that of exec: Accepted after a completed save, Rejected when the window was closed
    // without one.
    int run(T type) {
        TMatlUtilFrm frm;
        frm.pEditOptions = &options;
        frm.SetMatlUtilType(type);
        return frm.exec();
    }
    QString dat() const { return options.SelectDatFileFullPath(); }
    QString ptr() const { return options.SelectPtrFileFullPath(); }
    // Picks HMS1 / L1001 in the single grid by typing.
    static void pickOriginal(TMatlUtilFrm& w) {
        // The name goes in before the lot, because a lot is looked up under its material. Both are
        // typed in lower case and the split test expects HMS1 and L1001, so this also exercises
        // the grid's conversion to upper case.
        enter(w.grdMaterial, 1, 1, Q("hms1"));
        enter(w.grdMaterial, 2, 1, Q("l1001"));
        QApplication::processEvents();
    }

    // The forms keep a plain pointer to this object. As a member of the fixture it outlives the
    // forms, which are locals of run or of a test body.
    TFenroOptions options;
};

} // namespace

TEST_F(MatUtilOnScreen, MenuLettersInEitherCaseChooseAndGreyedButtonsDoNothing) {
    TEditorUtilMenuFrm menu;
    menu.pEditOptions = &options;
    std::vector<T> opened;
    // Runs for every utility the menu opens. It records the type, checks what all of them share
    // and rejects the window, so that the menu can take the next letter.
    TMatlUtilFrm::OnShown = [&](TMatlUtilFrm& w) {
        opened.push_back(w.MatlUtilType());
        EXPECT_EQ(w.windowTitle(), MatlUtilFcnTitle(w.MatlUtilType()));
        EXPECT_EQ(w.MatUtilFcn()->pEditOptions, &options);
        EXPECT_FALSE(w.btnOK->isEnabled());
        // merge shows its sources on top and the new material below
        const bool merge = w.MatlUtilType() == T::mfMergeMaterials;
        // Compares two truth values, so it checks both directions: the list panel must be above
        // the single-material panel for a merge, and must not be above it for the other four
        // utilities.
        EXPECT_EQ(w.pnlGrid->y() < w.pnlSingleMatl->y(), merge);
        EXPECT_EQ(w.lblSingleMatl->text(), merge ? Q("New Material") : Q("Original Material"));
        w.reject(); // nothing entered: no question
    };
    bool assign = false;
    TAssignAvgChemFrm::OnShown = [&](TAssignAvgChemFrm& w) {
        assign = true;
        EXPECT_EQ(w.windowTitle(), Q("Assign Average Chemistry"));
        w.reject();
    };
    // The timer fires once menu.exec runs its event loop. The steps have to be queued beforehand
    // because exec does not return until the Esc at their end closes the menu.
    QTimer::singleShot(0, &menu, [&] {
        if (!waitShown(menu)) ADD_FAILURE() << "the menu was not shown";
        EXPECT_EQ(menu.windowTitle(), Q("ZYN - Material Editor Utilities"));
        EXPECT_EQ(menu.GroupBox1->title(), Q("Select Utility"));
        EXPECT_FALSE(menu.btnT->isEnabled());
        EXPECT_FALSE(menu.btnF->isEnabled());
        EXPECT_EQ(menu.StatusText(0), Q("Pgm: ") + Prog.SysPgm + Q("."));
        for (const char* k : {"s", "R", "x", "1"}) QTest::keyClicks(&menu, Q(k));
        // the greyed buttons do nothing; their letters still choose
        QTest::mouseClick(menu.btnT, Qt::LeftButton);
        for (const char* k : {"t", "F", "m", "a"}) QTest::keyClicks(&menu, Q(k));
        QTest::keyClick(&menu, Qt::Key_Escape);
    });
    menu.exec();
    // Eight letters are typed but only five utilities are expected, in typing order: s, R, t, F
    // and m. The letter a opens the assignment window, which has its own hook, and x and 1 open
    // nothing. The mouse click on the greyed T button would show up here as an additional
    // transfer.
    EXPECT_EQ(opened, (std::vector<T>{T::mfSplitLot, T::mfReclassifyMaterial, T::mfTransferWeight1toM,
                                      T::mfTransferWeightMto1, T::mfMergeMaterials}));
    EXPECT_TRUE(assign);
    // The fixture's TearDown clears only the hooks of the utility window and the lookup list. This
    // one refers to the local variable assign and has to be cleared before the test returns.
    TAssignAvgChemFrm::OnShown = nullptr;
}

TEST_F(MatUtilOnScreen, SplitLotTypedIntoTheGridsIsSaved) {
    TFenroTuqs before;
    ASSERT_TRUE(before.LoadFromDataFile(dat()));
    // The quantity is read from the file before the window opens. The expected values further down
    // are derived from it, so the test does not depend on the sample's actual number.
    const float avail = before.GetItemsByNameLot(Q("HMS1"), Q("L1001"))->Quant();
    QString shown;
    whenShown([&](TMatlUtilFrm& w) {
        EXPECT_EQ(w.grdMaterial->Cells(4, 0), Q("Book Quantitiy"));
        EXPECT_EQ(w.grdMaterialList->Cells(3, 0), Q("Book Quantitiy"));
        // an unknown lot is refused with the utility's title and text
        w.grdMaterial->SetCells(1, 1, Q("HMS1"));
        // SetCellValidated reports a refused entry by returning false. The name is already in the
        // row, so it is the lot alone that fails the lookup.
        EXPECT_FALSE(w.grdMaterial->SetCellValidated(2, 1, Q("NOSUCH")));
        EXPECT_EQ(w.grdMaterial->InvalidEntryTitle, Q("Material/Lot not found"));
        EXPECT_FALSE(w.btnOK->isEnabled());
        w.grdMaterial->SetCells(2, 1, QString());
        pickOriginal(w);
        EXPECT_TRUE(w.btnOK->isEnabled());
        EXPECT_EQ(w.grdMaterial->Cells(1, 1), Q("HMS1"));
        EXPECT_EQ(w.grdMaterial->Cells(2, 1), Q("L1001"));
        DataGrid* l = w.grdMaterialList;
        // One heading row and 63 pieces, which is why the last suffix is /63. An ASSERT inside the
        // steps leaves only the lambda; whenShown then finds the window open, reports it and
        // closes it.
        ASSERT_EQ(l->RowCount(), 64);
        EXPECT_EQ(l->FixedCols(), 4);
        EXPECT_EQ(l->Cells(2, 1), Q("L1001/1"));
        EXPECT_EQ(l->Cells(2, 63), Q("L1001/63"));
        // The two pieces take 100 + 50 = 150 from the original, so its cell in the single grid
        // must show the available quantity less 150 even before anything is saved.
        enter(l, 4, 1, Q("100"));
        enter(l, 4, 2, Q("50"));
        EXPECT_EQ(l->Cells(4, 1), Q("100"));
        EXPECT_EQ(l->Cells(4, 2), Q("50"));
        // Copied out now, because the grid no longer exists when run has returned.
        shown = w.grdMaterial->Cells(3, 1);
        // the name column of the list cannot be typed into
        l->FocusCell(1, 3);
        EXPECT_FALSE(l->cellEditable(1, 3));
        // The answer has to be queued before the click, since the question is asked and answered
        // while the click is being handled.
        dlg->answers = {Answer::Yes}; // Ready to update the Inventory?
        QTest::mouseClick(w.btnOK, Qt::LeftButton);
    });
    EXPECT_EQ(run(T::mfSplitLot), QDialog::Accepted);
    EXPECT_EQ(shown, w_qty(avail - 150));
    TFenroTuqs after;
    ASSERT_TRUE(after.LoadFromDataFile(dat()));
    EXPECT_FLOAT_EQ(after.GetItemsByNameLot(Q("HMS1"), Q("L1001"))->Quant(), avail - 150);
    const TFenroTuq* s1 = after.GetItemsByNameLot(Q("HMS1"), Q("L1001/1"));
    const TFenroTuq* s2 = after.GetItemsByNameLot(Q("HMS1"), Q("L1001/2"));
    // Stops here if either piece is missing from the saved file, as the checks that follow
    // dereference both pointers.
    ASSERT_TRUE(s1 && s2);
    EXPECT_FLOAT_EQ(s1->Quant(), 100);
    EXPECT_FLOAT_EQ(s2->Bquant(), 50);
    EXPECT_EQ(s1->Acct(), before.GetItemsByNameLot(Q("HMS1"), Q("L1001"))->Acct());
    EXPECT_EQ(after.Count(), before.Count() + 1); // one took the deleted material's slot
}

TEST_F(MatUtilOnScreen, CloseQuestionAfterAnEntry) {
    // The whole file is kept as bytes, so the comparison after each case also catches a rewrite
    // that leaves the materials the same but changes anything else.
    const QByteArray data = ReadAll(dat());
    struct Case {
        std::vector<Answer> answers;
        bool closes;
    } cases[] = {
        {{Answer::Cancel}, false},
        {{Answer::No}, true},
        {{Answer::Yes, Answer::No}, false}, // Yes, then No to "Ready to update the Inventory?"
    };
    for (const Case& c : cases) {
        // Drops the questions recorded by the previous case, so that the first text read below
        // belongs to this one.
        dlg->clear();
        bool open = false;
        whenShown([&](TMatlUtilFrm& w) {
            pickOriginal(w);
            enter(w.grdMaterialList, 4, 1, Q("10"));
            ASSERT_TRUE(w.MatUtilFcn()->DirtyFlag());
            dlg->answers.assign(c.answers.begin(), c.answers.end());
            QTest::mouseClick(w.btnCancel, Qt::LeftButton);
            QApplication::processEvents();
            // For Cancel the window must still be visible here, for No it must be gone. A window
            // that stays open as expected is closed directly, so that whenShown does not count it
            // as a failure.
            open = w.isVisible();
            if (open) w.QDialog::done(QDialog::Rejected);
        });
        run(T::mfSplitLot);
        EXPECT_EQ(open, !c.closes);
        EXPECT_EQ(dlg->texts().value(0), Q("Do you want to save your changes?"));
        EXPECT_EQ(ReadAll(dat()), data); // nothing saved
    }
    // nothing entered: no question
    dlg->clear();
    // The hook set in the loop refers to variables that no longer exist; storing a new one
    // replaces it before the next window is shown.
    whenShown([&](TMatlUtilFrm& w) { w.btnCancel->click(); });
    EXPECT_EQ(run(T::mfReclassifyMaterial), QDialog::Rejected);
    EXPECT_EQ(dlg->count(), 0);
}

TEST_F(MatUtilOnScreen, EscInTheGridsClosesTheWindowThroughTheCloseQuestion) {
    // Nothing entered: Esc in the grid, whose editor is always open, closes every utility
    // without a question.
    for (T type : {T::mfSplitLot, T::mfReclassifyMaterial, T::mfMergeMaterials, T::mfTransferWeight1toM,
                   T::mfTransferWeightMto1}) {
        dlg->clear();
        bool editing = false;
        whenShown([&](TMatlUtilFrm& w) {
            QApplication::processEvents();
            // Which of the two grids starts with the editor differs between the utilities, so
            // either one counts. The value is checked after the run to prove that Esc really went
            // through an open cell editor.
            editing = w.grdMaterial->IsEditing() || w.grdMaterialList->IsEditing();
            QTest::keyClick(target(&w), Qt::Key_Escape);
            QApplication::processEvents();
        });
        EXPECT_EQ(run(type), QDialog::Rejected) << int(type);
        EXPECT_TRUE(editing) << int(type);
        EXPECT_EQ(dlg->count(), 0) << int(type);
    }
    // After an entry: a first Esc takes back what is typed in the cell, the next one asks.
    for (T type : {T::mfSplitLot, T::mfReclassifyMaterial}) {
        dlg->clear();
        QString cell;
        bool openAfterFirst = false, openAfterCancel = false;
        whenShown([&](TMatlUtilFrm& w) {
            pickOriginal(w);
            DataGrid* l = w.grdMaterialList;
            if (type == T::mfReclassifyMaterial) { // a quantity there needs the row's material
                enter(l, 1, 1, Q("NEWMAT"));
                enter(l, 2, 1, Q("N1"));
            }
            enter(l, 4, 1, Q("10"));
            EXPECT_TRUE(w.MatUtilFcn()->DirtyFlag());
            // Row 2 was never filled, so its quantity is blank before 12 is typed. Taking the
            // typing back must therefore leave an empty cell, while the 10 in row 1 keeps the form
            // dirty for the question that follows.
            l->FocusCell(4, 2);
            QApplication::processEvents();
            if (!l->IsEditing()) l->ShowInplaceEdit();
            ::type(l, Q("12"));
            QTest::keyClick(target(l), Qt::Key_Escape);
            QApplication::processEvents();
            cell = l->Cells(4, 2);
            openAfterFirst = w.isVisible();
            EXPECT_EQ(dlg->count(), 0);
            // The second Esc is answered with Cancel and must leave the window open. The third is
            // answered with No and must close it. That makes two identical questions in all, since
            // the first Esc asks nothing.
            dlg->answers = {Answer::Cancel};
            QTest::keyClick(target(l), Qt::Key_Escape);
            QApplication::processEvents();
            openAfterCancel = w.isVisible();
            dlg->answers = {Answer::No};
            QTest::keyClick(target(l), Qt::Key_Escape);
            QApplication::processEvents();
        });
        EXPECT_EQ(run(type), QDialog::Rejected) << int(type);
        EXPECT_TRUE(openAfterFirst) << int(type);
        EXPECT_EQ(cell, QString()) << int(type);
        EXPECT_TRUE(openAfterCancel) << int(type);
        EXPECT_EQ(dlg->texts(), QStringList({Q("Do you want to save your changes?"),
                                             Q("Do you want to save your changes?")}))
            << int(type);
    }
}

TEST_F(MatUtilOnScreen, F2ListsAndEditorLimits) {
    // This local list hides the fixture's options inside the test body. The form still gets the
    // fixture's object, because run is a member function and sees the member.
    std::vector<int> options;
    // Plays the user in whichever lookup list F2 opens: it picks SHRED in list 11 and the first
    // row of list 9. Any other list is rejected, so that it cannot block the run, and its number
    // still ends up in the vector and fails the comparison at the end.
    TfLookupList::OnShown = [&](TfLookupList& f) {
        options.push_back(f.LookUpOption());
        EXPECT_TRUE(f.SearchBox());
        platform::DataGrid* g = f.grdLookup;
        if (f.LookUpOption() == 11) {
            for (int r = 1; r < g->RowCount(); ++r)
                if (g->Cells(0, r).trimmed() == Q("SHRED")) g->FocusCell(0, r);
            f.Handle_Enter_Key();
        } else if (f.LookUpOption() == 9) {
            g->FocusCell(0, 1);
            f.Handle_Enter_Key();
        } else {
            f.reject();
        }
    };
    QString chosenLoc;
    whenShown([&](TMatlUtilFrm& w) {
        // the editors' length limits: 10 for name and lot, 8 for the location
        w.grdMaterial->setFocus();
        w.grdMaterial->FocusCell(1, 1);
        if (!w.grdMaterial->IsEditing()) w.grdMaterial->ShowInplaceEdit();
        // Eleven letters are typed and the last one, K, must be dropped by the limit of 10.
        type(w.grdMaterial, Q("ABCDEFGHIJK"));
        EXPECT_EQ(w.grdMaterial->EditorText(), Q("ABCDEFGHIJ"));
        w.grdMaterial->HideInplaceEdit(false);
        w.grdMaterial->FocusCell(1, 1);
        key(w.grdMaterial, Qt::Key_F2);
        QApplication::processEvents();
        // One choice in the list fills both the name and the lot, and that alone is enough to
        // enable OK and to name the pieces in the list below.
        EXPECT_EQ(w.grdMaterial->Cells(1, 1), Q("SHRED"));
        EXPECT_EQ(w.grdMaterial->Cells(2, 1), Q("L1004"));
        EXPECT_TRUE(w.btnOK->isEnabled());
        DataGrid* l = w.grdMaterialList;
        EXPECT_EQ(l->Cells(2, 5), Q("L1004/5"));
        l->setFocus();
        l->FocusCell(5, 3);
        QApplication::processEvents();
        if (!l->IsEditing()) l->ShowInplaceEdit();
        // Nine digits against the limit of 8: the 9 must not arrive in the editor.
        type(l, Q("123456789"));
        EXPECT_EQ(l->EditorText(), Q("12345678"));
        l->HideInplaceEdit(false);
        l->FocusCell(5, 3);
        key(l, Qt::Key_F2);
        QApplication::processEvents();
        chosenLoc = l->Cells(5, 3);
        EXPECT_TRUE(w.MatUtilFcn()->DirtyFlag());
        w.QDialog::done(QDialog::Rejected);
    });
    run(T::mfSplitLot);
    // Exactly two lists in this order: the one for the name cell, then the one for the location
    // cell. A second opening by either F2 would make the vector longer.
    EXPECT_EQ(options, (std::vector<int>{11, 9}));
    EXPECT_FALSE(chosenLoc.isEmpty());
}

TEST_F(MatUtilOnScreen, ReclassifyRowsColoursAndDelete) {
    whenShown([&](TMatlUtilFrm& w) {
        DataGrid* l = w.grdMaterialList;
        EXPECT_EQ(l->FixedCols(), 1);
        EXPECT_FALSE(l->cellEditable(1, 1)); // before the original is known
        pickOriginal(w);
        EXPECT_TRUE(l->cellEditable(1, 1));
        EXPECT_FALSE(l->cellEditable(3, 1));
        // Nothing has been entered in row 2 yet, so the two colours come from the columns and not
        // from the contents of the row.
        EXPECT_EQ(l->lookOf(4, 2, false).Brush, platform::GridColors::Window());
        EXPECT_EQ(l->lookOf(6, 2, false).Brush, platform::GridColors::ButtonFace());
        enter(l, 1, 1, Q("femn"));
        // The trailing blank is typed as well. The cell must end as H3301, which shows that an
        // entry is trimmed as well as put in upper case.
        enter(l, 2, 1, Q("h3301 "));
        EXPECT_EQ(l->Cells(1, 1), Q("FEMN"));
        EXPECT_EQ(l->Cells(2, 1), Q("H3301"));
        EXPECT_FALSE(l->Cells(3, 1).isEmpty()); // its book quantity
        enter(l, 1, 2, Q("NEWMAT"));
        enter(l, 2, 2, Q("N1"));
        // Delete moves the row to the end and renumbers
        l->setFocus();
        l->FocusCell(1, 1);
        key(l, Qt::Key_Delete);
        QApplication::processEvents();
        // NEWMAT moves up from row 2 to row 1 and a blank row fills the end. The number in column
        // 0 stays with the position, so row 63 is still numbered 63 and does not carry the deleted
        // row's 1.
        EXPECT_EQ(l->Cells(1, 1), Q("NEWMAT"));
        EXPECT_EQ(l->Cells(1, 63), QString());
        EXPECT_EQ(l->Cells(0, 63), Q("63"));
        w.QDialog::done(QDialog::Rejected); // a question follows: No
    });
    // Setting this after whenShown is early enough, as the steps are only stored there and do not
    // run until the window is shown by run.
    dlg->defaultConfirm = Answer::No;
    run(T::mfReclassifyMaterial);
}

TEST_F(MatUtilOnScreen, FullDiskKeepsTheWindowAndBothFiles) {
    const QByteArray data = ReadAll(dat());
    const QByteArray pointers = ReadAll(ptr());
    bool stillOpen = false;
    whenShown([&](TMatlUtilFrm& w) {
        pickOriginal(w);
        enter(w.grdMaterialList, 4, 1, Q("100"));
        dlg->answers = {Answer::Yes};
        {
            // The limit is in force only inside this block. It covers the save started by the
            // click and is lifted before the files are read back and compared.
            FileSizeLimit full(1024);
            QTest::mouseClick(w.btnOK, Qt::LeftButton);
        }
        QApplication::processEvents();
        stillOpen = w.isVisible();
        // A failed save must leave the entry and the dirty flag as they were, so that the user can
        // try again without typing anything twice.
        EXPECT_EQ(w.grdMaterialList->Cells(4, 1), Q("100"));
        EXPECT_TRUE(w.MatUtilFcn()->DirtyFlag());
        w.QDialog::done(QDialog::Rejected);
    });
    run(T::mfSplitLot);
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(dlg->texts().contains(Q("ERROR: Could not save data file ") + dat()));
    EXPECT_EQ(ReadAll(dat()), data);
    EXPECT_EQ(ReadAll(ptr()), pointers);
}

// ---- the average-chemistry assignment ----

namespace {

struct Chem {
    const char* name;
    const char* lot;
    const char* cls;
    float c, mn;
};

// Builds a data file and its pointer file from scratch, replacing what the sample installation had
// there. Elements are numbered from 1: carbon is element 1 and manganese element 2, which is why
// analysis below reads Anal(1) to get the carbon.
void writeChem(const QString& dat, const QString& ptr, std::initializer_list<Chem> mats) {
    TFenroTuqs t;
    for (const Chem& m : mats) {
        TFenroTuq* r = t.Add();
        r->SetNptr(1);
        r->SetName_X(QString::fromLatin1(m.name));
        r->SetLot(QString::fromLatin1(m.lot));
        r->SetClass_X(QString::fromLatin1(m.cls));
        r->SetNel(2);
        r->SetElmt(1, Q("C"));
        r->SetAnal(1, m.c);
        r->SetElmt(2, Q("MN"));
        r->SetAnal(2, m.mn);
        r->SetBal(Q("FE"));
        // Iron takes the remainder so that the analysis adds up to 100: for carbon 0.5 and
        // manganese 0.7 the balance is 98.8.
        r->SetBalan(100 - m.c - m.mn);
    }
    ASSERT_TRUE(t.SaveToDataAndPtrFile(dat, ptr));
}

class AssignOnScreen : public MatUtilOnScreen {
protected:
    void SetUp() override {
        MatUtilOnScreen::SetUp();
        writeChem(home("Average.tuq"), home("Avgptr.tuq"), {{"SHRED", "AVG", "", 0.5f, 0.7f}, {"PIG", "AVG", "", 4, 0.4f}});
        writeChem(home("Fenro.tuq"), home("Matptr.tuq"),
                  {{"SHRED", "L1", "A", 0.1f, 0.2f},
                   {"SHRED", "L2", "A", 0.2f, 0.3f},
                   {"SHRED", "L3", "B", 0.3f, 0.4f},
                   {"SHRED", "L4", "A", 0.5f, 0.7f}, // already the template's
                   {"PIG", "P1", "A", 1, 1}});
    }
    void TearDown() override {
        TAssignAvgChemFrm::OnShown = nullptr;
        TAssignAvgChemMatchFrm::OnShown = nullptr;
        MatUtilOnScreen::TearDown();
    }
    QString home(const char* f) const { return IncludeTrailingPathDelimiter(ZynIni.HomeDir()) + Q(f); }
    // Loads the file anew on each call, so it sees what was saved and not what a window holds in
    // memory. The lot must exist in the file, because the record is used without a check.
    float analysis(const char* lot) const {
        TFenroTuqs t;
        t.LoadFromDataFile(home("Fenro.tuq"));
        return t.GetItemsByNameLot(Q("SHRED"), QString::fromLatin1(lot))->Anal(1);
    }
    // Runs steps in the assignment window, then closes it.
    void run(const std::function<void(TAssignAvgChemFrm&)>& steps) {
        TAssignAvgChemFrm frm;
        frm.pEditOptions = &options;
        // Capturing by reference is enough here, unlike in whenShown, because exec runs and the
        // hook is cleared before this function returns.
        TAssignAvgChemFrm::OnShown = [&](TAssignAvgChemFrm& w) {
            if (!waitShown(w)) ADD_FAILURE() << "the assignment window was not shown";
            steps(w);
            w.reject();
        };
        frm.exec();
        TAssignAvgChemFrm::OnShown = nullptr;
    }
    static QStringList counts(TAssignAvgChemFrm& w, int row) {
        return {w.grdAssignMatCodes->Cells(3, row), w.grdAssignMatCodes->Cells(4, row), w.grdAssignMatCodes->Cells(5, row)};
    }
};

} // namespace

TEST_F(AssignOnScreen, TwoClassesOfOneNameEachFindTheirOwn) {
    const QByteArray before = ReadAll(home("Fenro.tuq"));
    run([&](TAssignAvgChemFrm& w) {
        DataGrid* g = w.grdAssignMatCodes;
        EXPECT_EQ(g->Cells(0, 15), Q("15"));
        EXPECT_EQ(w.SearchOptions().FileType(), ftAverageMaterial);
        EXPECT_FALSE(g->SetCellValidated(1, 3, Q("NOPE")));
        EXPECT_EQ(g->InvalidEntryTitle, Q("Enter a valid Material Name"));
        // The trailing blank and the lower case are accepted, and the cell holds the corrected
        // name SHRED.
        EXPECT_TRUE(g->SetCellValidated(1, 1, Q("shred ")));
        EXPECT_EQ(g->Cells(1, 1), Q("SHRED"));
        g->SetCellValidated(2, 1, Q("A"));
        g->SetCellValidated(1, 2, Q("SHRED"));
        g->SetCellValidated(2, 2, Q("B"));
        g->SetCellValidated(1, 4, Q("PIG"));
        g->SetCellValidated(2, 4, Q("A"));
        // Delete clears a row
        g->setFocus();
        g->FocusCell(1, 4);
        key(g, Qt::Key_Delete);
        EXPECT_TRUE(g->Cells(1, 4).isEmpty());
        // a full disk: the save error, the file as it was
        {
            // The first OK runs under the size limit and must fail without touching the file. The
            // same click after the block then succeeds with the same rows, which proves that the
            // failed attempt left the window usable.
            FileSizeLimit full(1024);
            QTest::mouseClick(w.btnOK, Qt::LeftButton);
        }
        EXPECT_TRUE(dlg->texts().contains(Q("ERROR: Saving Material")));
        EXPECT_EQ(ReadAll(home("Fenro.tuq")), before);
        dlg->clear();
        QTest::mouseClick(w.btnOK, Qt::LeftButton);
        // Class A has the three lots L1, L2 and L4, but L4 already equals the template, so three
        // are found and two changed. Class B has only L3, which gives one and one.
        EXPECT_EQ(counts(w, 1), (QStringList{Q("3"), Q("2"), Q("0")}));
        EXPECT_EQ(counts(w, 2), (QStringList{Q("1"), Q("1"), Q("0")}));
        EXPECT_TRUE(g->Cells(3, 3).isEmpty());
        EXPECT_EQ(dlg->count(), 0); // without verifying, no message
    });
    EXPECT_FLOAT_EQ(analysis("L1"), 0.5f);
    EXPECT_FLOAT_EQ(analysis("L3"), 0.5f);
    TFenroTuqs t;
    t.LoadFromDataFile(home("Fenro.tuq"));
    EXPECT_FLOAT_EQ(t.GetItemsByNameLot(Q("PIG"), Q("P1"))->Anal(1), 1); // its row was deleted
}

TEST_F(AssignOnScreen, VerifyEachAndQuitKeepsWhatWasConfirmed) {
    std::vector<QStringList> shown;
    int calls = 0;
    TAssignAvgChemMatchFrm::OnShown = [&](TAssignAvgChemMatchFrm& m) {
        QStringList rows;
        for (int r = 1; r <= 3; ++r)
            rows << m.grdLeft->Cells(0, r) + "|" + m.grdLeft->Cells(1, r) + "|" + m.grdLeft->Cells(2, r) + "|" +
                        m.grdLeft->Cells(3, r);
        rows << m.lblMaterialName->text() + "/" + m.lblLotNumber->text() + "/" + m.lblClass->text();
        shown.push_back(rows);
        // The first confirmation is answered with Change and the second with Quit, so L1 is
        // changed and L2 is shown but left alone.
        QTest::mouseClick(++calls == 1 ? m.btnChange : m.btnQuit, Qt::LeftButton);
    };
    run([&](TAssignAvgChemFrm& w) {
        DataGrid* g = w.grdAssignMatCodes;
        g->SetCellValidated(1, 1, Q("SHRED"));
        g->SetCellValidated(2, 1, Q("A"));
        g->SetCellValidated(1, 2, Q("SHRED"));
        g->SetCellValidated(2, 2, Q("B"));
        w.cbVerifyEach->setChecked(true);
        QTest::mouseClick(w.btnOK, Qt::LeftButton);
        EXPECT_EQ(counts(w, 1), (QStringList{Q("2"), Q("1"), Q("0")}));
        // Quitting ends the whole assignment and not just the current row: class B is never
        // searched and its counts are 0. In the row above, the 2 counts L2, which was shown, while
        // the 1 is L1 alone.
        EXPECT_EQ(counts(w, 2), (QStringList{Q("0"), Q("0"), Q("0")}));
        EXPECT_EQ(dlg->texts(), QStringList{Q("Chemistry Assignment is Finished")});
    });
    ASSERT_EQ(shown.size(), 2u);
    // the plant's elements the material or the template has, in plant order
    EXPECT_TRUE(shown[0].contains(Q("SHRED/L1/A")));
    // One row of the grid gives the present value, the template's value and the signed difference:
    // 0.5 - 0.1 = +0.4, each with five decimals.
    EXPECT_TRUE(shown[0].join(" ").contains(Q("0.10000|0.50000|+0.40000")));
    EXPECT_FLOAT_EQ(analysis("L1"), 0.5f);
    EXPECT_FLOAT_EQ(analysis("L2"), 0.2f);
}

// Another program adds a material and deletes one of the matches while a confirmation is
// open: the assignment changes the file as it is at the save, so the new material stays, and
// the match gone is named and not written back.
TEST_F(AssignOnScreen, WhatAnotherProgramSavesDuringAConfirmationStays) {
    int calls = 0;
    TAssignAvgChemMatchFrm::OnShown = [&](TAssignAvgChemMatchFrm& m) {
        // Only the first confirmation, the one for L1, plays the other program. At that moment the
        // assignment has already read the file, so both the added material and the deletion of L2
        // are unknown to its own copy.
        if (++calls == 1) {
            TFenroTuqs other;
            EXPECT_TRUE(other.LoadFromDataFile(home("Fenro.tuq")));
            TFenroTuq* added = other.Add();
            added->Assign(*other.GetItemsByNameLot(Q("PIG"), Q("P1")));
            added->SetName_X(Q("HMS2"));
            added->SetLot(Q("CONC1"));
            other.GetItemsByNameLot(Q("SHRED"), Q("L2"))->SetNptr(0);
            EXPECT_TRUE(other.SaveToDataAndPtrFile(home("Fenro.tuq"), home("Matptr.tuq")));
        }
        QTest::mouseClick(m.btnChange, Qt::LeftButton);
    };
    run([&](TAssignAvgChemFrm& w) {
        DataGrid* g = w.grdAssignMatCodes;
        g->SetCellValidated(1, 1, Q("SHRED"));
        g->SetCellValidated(2, 1, Q("A"));
        w.cbVerifyEach->setChecked(true);
        QTest::mouseClick(w.btnOK, Qt::LeftButton);
        // The three matches were counted before the other program saved. Only L1 is counted as
        // changed: L2 was gone at the save and L4 already had the template's values.
        EXPECT_EQ(counts(w, 1), (QStringList{Q("3"), Q("1"), Q("0")}));
    });
    EXPECT_GE(calls, 2);
    TFenroTuqs t;
    ASSERT_TRUE(t.LoadFromDataFile(home("Fenro.tuq")));
    EXPECT_NE(t.GetItemsByNameLot(Q("HMS2"), Q("CONC1")), nullptr);
    EXPECT_FLOAT_EQ(t.GetItemsByNameLot(Q("SHRED"), Q("L1"))->Anal(1), 0.5f);
    const TFenroTuq* l2 = t.GetItemsByNameLot(Q("SHRED"), Q("L2"));
    // A deleted material may be missing from the loaded list or still be there as a record that is
    // not live; both count as gone.
    EXPECT_TRUE(!l2 || !l2->IsLive());
    const QString shown = dlg->texts().join(Q(" | "));
    EXPECT_TRUE(shown.contains(Q("SHRED - L2"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(Q("Chemistry Assignment is Finished"))) << shown.toStdString();
}

TEST_F(AssignOnScreen, NoTemplatesOrATemplateGoneAtOK) {
    // the template of a row deleted after its name was entered
    run([&](TAssignAvgChemFrm& w) {
        w.grdAssignMatCodes->SetCellValidated(1, 1, Q("SHRED"));
        w.grdAssignMatCodes->SetCellValidated(2, 1, Q("A"));
        // The average file is rewritten after the row was accepted, so the name was valid when
        // entered and can only be found missing when OK looks it up again.
        writeChem(home("Average.tuq"), home("Avgptr.tuq"), {{"PIG", "AVG", "", 4, 0.4f}});
        QTest::mouseClick(w.btnOK, Qt::LeftButton);
        EXPECT_EQ(dlg->count(), 1);
        EXPECT_TRUE(dlg->texts().value(0).contains(Q("SHRED")));
    });
    EXPECT_FLOAT_EQ(analysis("L1"), 0.1f);
    // no average file: error 65 and the window closes by itself
    QFile::remove(home("Average.tuq"));
    dlg->clear();
    TAssignAvgChemFrm frm;
    frm.pEditOptions = &options;
    QElapsedTimer t;
    t.start();
    // No hook is set at this point, because run has cleared it. Nothing in the test closes the
    // form, so exec can return only if the form closes by itself.
    EXPECT_EQ(frm.exec(), QDialog::Rejected);
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_FALSE(dlg->texts().isEmpty());
}

namespace {

// Records the window that owns a widget each time it is shown.
class ShownOwner : public QObject {
public:
    std::vector<QWidget*> owners;
    std::vector<Qt::WindowModality> modality;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show) {
            auto* w = static_cast<QWidget*>(o);
            owners.push_back(w->parentWidget());
            modality.push_back(w->windowModality());
        }
        return false;
    }
};

} // namespace

TEST_F(MatUtilOnScreen, ATransferAsksTheReasonOfItsCostChangesWhereTheUserCanAnswer) {
    // The two options belong to a global object that other tests read as well, so their values are
    // kept here and put back at the end.
    const QString std2 = DirectTuq.StdOpt(2), sp61 = DirectTuq.Spopt(61);
    DirectTuq.SetStdOpt(2, Q("y"));
    DirectTuq.SetSpOpt(61, Q("y"));
    TFenroTuqs before;
    ASSERT_TRUE(before.LoadFromDataFile(dat()));
    const TFenroTuq* orig = before.GetItemsByNameLot(Q("HMS1"), Q("L1001"));
    const TFenroTuq* target = before.GetItemsByNameLot(Q("FEMN"), Q("H3301"));
    ASSERT_TRUE(orig && target);
    ASSERT_NE(orig->Cost(), target->Cost()); // the target's cost is averaged: a reason is asked
    TfMatLog* f = TfMatLog::Instance();
    ShownOwner shown;
    // The filter is installed before the transfer runs, so the first entry it records is the first
    // time the form is shown.
    f->installEventFilter(&shown);
    TMatlUtilFrm* utility = nullptr;
    whenShown([&](TMatlUtilFrm& w) {
        // Kept only to compare addresses. The form is destroyed when run returns, so the pointer
        // must not be dereferenced after that.
        utility = &w;
        pickOriginal(w);
        enter(w.grdMaterialList, 1, 1, Q("FEMN"));
        enter(w.grdMaterialList, 2, 1, Q("H3301"));
        enter(w.grdMaterialList, 4, 1, Q("100"));
        dlg->answers = {Answer::Yes, Answer::Yes, Answer::Yes};
        QTest::mouseClick(w.btnOK, Qt::LeftButton);
    });
    EXPECT_EQ(run(T::mfTransferWeight1toM), QDialog::Accepted);
    f->removeEventFilter(&shown);
    // Shown while the transfer window was open: its own window, modal to it.
    ASSERT_FALSE(shown.owners.empty());
    // The first entry is the one that counts, since the form may be shown again with another owner
    // once the transfer window has gone.
    EXPECT_EQ(shown.owners.front(), utility);
    EXPECT_EQ(shown.modality.front(), Qt::WindowModal);
    // The transfer window is gone: the form stays, and takes the keys.
    ASSERT_EQ(TfMatLog::Instance(), f);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->parentWidget(), nullptr);
    const int pending = f->PendingCount();
    EXPECT_GE(pending, 1);
    const QString monthly = ZynIni.HomeDir() + Q("ad032025.tuq");
    const int linesBefore = FileLines(monthly).size();
    // The form asks for one reason per pending change, so the typing is repeated as many times as
    // PendingCount said before the first answer. After the last one the form must hide itself.
    for (int i = 0; i < pending; ++i) {
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        f->edtValue->clear();
        for (QChar ch : Q("AVG"))
            QTest::keyClick(f->windowHandle(), ch.toLatin1());
        QTest::keyClick(f->windowHandle(), Qt::Key_Return);
    }
    EXPECT_FALSE(f->isVisible());
    const QStringList lines = FileLines(monthly);
    ASSERT_EQ(lines.size(), linesBefore + pending);
    for (int i = linesBefore; i < lines.size(); ++i)
        EXPECT_TRUE(lines[i].contains(Q("AVG"))) << lines[i].toStdString();
    DirectTuq.SetStdOpt(2, std2);
    DirectTuq.SetSpOpt(61, sp61);
}

// The new material of a merge typed by keyboard into the single grid, name then lot with Tab
// between, and the other way round: both cells keep what was typed.
TEST_F(MatUtilOnScreen, MergeNewMaterialTypedWithTabKeepsItsNameAndLot) {
    // Name first types MRG in column 1, then Tab, then M1 in column 2. Lot first types M1 in
    // column 2, then Shift+Tab, then MRG in column 1. Both orders must end with the same two
    // cells.
    for (const bool lotFirst : {false, true}) {
        SCOPED_TRACE(lotFirst ? "lot first" : "name first");
        QString name, lot;
        whenShown([&](TMatlUtilFrm& w) {
            DataGrid* g = w.grdMaterial;
            g->setFocus();
            g->FocusCell(lotFirst ? 2 : 1, 1);
            QApplication::processEvents();
            if (!g->IsEditing()) g->ShowInplaceEdit();
            type(g, lotFirst ? Q("M1") : Q("MRG"));
            QTest::keyClick(target(g), lotFirst ? Qt::Key_Backtab : Qt::Key_Tab, lotFirst ? Qt::ShiftModifier : Qt::NoModifier);
            QApplication::processEvents();
            QTest::qWait(50);
            if (!g->IsEditing()) g->ShowInplaceEdit();
            type(g, lotFirst ? Q("MRG") : Q("M1"));
            // Lot first: the Shift+Tab from the name leaves the grid for the source list.
            if (lotFirst) QTest::keyPress(target(g), Qt::Key_Shift, Qt::ShiftModifier);
            QTest::keyClick(target(g), lotFirst ? Qt::Key_Backtab : Qt::Key_Tab, lotFirst ? Qt::ShiftModifier : Qt::NoModifier);
            QApplication::processEvents();
            QTest::qWait(50);
            if (lotFirst) {
                QWidget* f = QApplication::focusWidget();
                // The focus may be on the list itself or on an editor inside it, and both mean
                // that Shift+Tab has left the single grid.
                EXPECT_TRUE(f == w.grdMaterialList || (f && w.grdMaterialList->isAncestorOf(f)));
            }
            name = g->Cells(1, 1);
            lot = g->Cells(2, 1);
            w.QDialog::done(QDialog::Rejected);
        });
        run(T::mfMergeMaterials);
        EXPECT_EQ(name, Q("MRG"));
        EXPECT_EQ(lot, Q("M1"));
    }
}
