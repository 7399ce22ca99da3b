// The material-change program's windows on a fresh sample installation: the type-of-change
// window (switches, captions, buttons, status panels), the chained selection dialogs driven
// through their show hook, and the one-field list editor's edits, keys, change-log lines and
// save (reload, resync, skipped rows, a full disk).
#include "StartupTestEnv.h"
#include "config/uDirectTuq.h"
#include "dmFenro.h"
#include "iMatLog.h"
#include "messages/udmZynMsgsDb.h"
#include "platform/DataGrid.h"
#include "uChangeOptions.h"
#include "uMatLog.h"
#include "uMaterialEditor.h"
#include "uMaterialEditorList.h"
#include "uRadioGroup.h"
#include "uSelectMatFileName.h"
#include "uSelectMatLoc.h"
#include "uSortMaterials.h"
#include "uTypeChange.h"
#include "util/uJxUtils.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace testing_support;

namespace {

// The first material of that name and lot, live or deleted.
TFenroTuq* findRec(const TFenroTuqs& c, const QString& name, const QString& lot) {
    // Both sides are trimmed before comparing because the stored fields can carry padding. Deleted
    // records are searched too, so a test can still look at a material after its deletion. The
    // pointer belongs to the collection c and is good only as long as c keeps its items.
    for (int i = 0; i < c.Count(); ++i)
        if (IsSameText(Trim(c.Items(i)->Name_X()), name) && IsSameText(Trim(c.Items(i)->Lot()), lot))
            return c.Items(i);
    // A caller that uses the result directly relies on the material being in the file; the others
    // assert on the pointer first.
    return nullptr;
}

// Rejects the modal windows one after another, from the innermost, until none is left.
void closeModalsLater() {
    // The zero timer fires once an event loop runs, which here is the modal loop of the window to
    // be closed. So this is called before the click that opens the window, or from inside its show
    // hook. Each rejected dialog queues the next round, and the chain ends as soon as the active
    // modal widget is no QDialog.
    QTimer::singleShot(0, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            d->reject();
            closeModalsLater();
        }
    });
}

// Runs each test against a newly loaded installation, with the material edit form replaced by a
// stub that records its calls. The show hooks, the form opener and the reason window are static,
// so whatever a test changes there has to be undone before the next one starts.
class SovanTest : public StartupTest {
protected:
    // The order matters: the installation has to be loaded before the data module is created and
    // asked whether it is configured. Messages and waiting reasons from the start are dropped
    // last, so that a test can compare dlg and PendingCount() with exact values.
    void SetUp() override {
        StartupTest::SetUp();
        loadInstallation();
        msgs = std::make_unique<TdmZynMsgsDb>();
        dm = std::make_unique<TDM>();
        ASSERT_TRUE(dm->IsConfigured());
        dlg->clear();
        dropPendingReasons();
        // The stub notes the call and the sort order in force, then answers with formAnswer, or
        // false (a cancelled form) when the test has set none. It captures the fixture, so
        // TearDown has to put the old opener back.
        oldOpener = SetMaterialEditFormOpener([this](QWidget*, TFenroOptions& o, const TEditFormCall& call,
                                                     TFenroTuq*) {
            calls.push_back(call);
            callSorts << o.Sort();
            return formAnswer ? formAnswer(call) : false;
        });
    }
    // Reasons a test's cost or quantity changes left waiting are no other test's.
    static void dropPendingReasons() {
        // The reason window is one shared instance that outlives the test. The loop relies on each
        // cancel taking one reason off the queue.
        TfMatLog* f = TfMatLog::Instance();
        while (f->PendingCount() > 0)
            f->btnCancelClick();
        f->hide();
    }
    // The show hooks are cleared because the tests' lambdas capture their own locals by reference,
    // and these are gone by now. The data module is released before the message database, the
    // reverse of their creation.
    void TearDown() override {
        dropPendingReasons();
        TSovanDialog::OnShown = nullptr;
        TEditMaterialFrm::OnShown = nullptr;
        SetMaterialEditFormOpener(std::move(oldOpener));
        dm.reset();
        msgs.reset();
        StartupTest::TearDown();
    }
    // The file name is appended directly, so HomeDir() has to end with a path separator. The same
    // holds for ptrFile().
    QString dataFile() const { return ZynIni.HomeDir() + QStringLiteral("Fenro.tuq"); }
    QString ptrFile() const { return ZynIni.HomeDir() + QStringLiteral("Matptr.tuq"); }
    // The change-log lines written so far (the monthly file of the test clock).
    QStringList logLines() const { return FileLines(matlog::MonthlyFileName(LogClock())); }
    // Builds the list editor for one field as the selection dialogs would, but without showing it:
    // Prepare() fills the grid and no modal loop runs. The window gets a bare pointer to the
    // options, so these live in a fixture member and not in a local that would end with this call.
    // Each call replaces them.
    std::unique_ptr<TMaterialEditorListFrm> openList(TMaterialField f, const QString& filter = QString()) {
        options = std::make_unique<TFenroOptions>();
        options->SetFileType(ftMaterial);
        options->SetSort(QStringLiteral("Material Name"));
        options->SetFilterByMatlFileName(filter);
        options->FieldChange.SingleField = true;
        options->FieldChange.theMatlField = f;
        options->FieldChange.fieldName = MaterialFieldCaption(f);
        auto w = std::make_unique<TMaterialEditorListFrm>(options.get());
        w->Prepare();
        return w;
    }
    // Material i of a data file of count materials as its bytes (after the header records).
    static QByteArray recordBytes(const QByteArray& file, int count, int i) {
        // A material takes two blocks of 512 bytes, and the blocks left over are the header. With
        // 10 blocks and 3 materials the header is 10 - 6 = 4 blocks, so material 1 starts at block
        // 4 + 2 = 6, byte 3072, and is 1024 bytes long.
        const int header = int(file.size() / 512) - 2 * count;
        return file.mid(512 * (header + 2 * i), 1024);
    }

    std::unique_ptr<TdmZynMsgsDb> msgs;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TFenroOptions> options;
    // The edit form calls in the order they were made; callSorts holds the sort order at each of
    // them, under the same index.
    std::vector<TEditFormCall> calls;
    QStringList callSorts;
    // Left empty, the stub form counts as cancelled. A test that needs an OK, or an edit made in
    // the form, sets this first.
    std::function<bool(const TEditFormCall&)> formAnswer;
    TEditFormOpener oldOpener;
};

} // namespace

// ---- the type-of-change window ----

TEST_F(SovanTest, HelpModeShowsTheHelpTextAndEndsWithoutAStartLine) {
    // The two argument lists cover both switch signs, both letter cases and a help switch that is
    // not the first argument.
    for (const QStringList& args : {QStringList{"-h"}, QStringList{"-s", "/H"}}) {
        // Emptied in each pass, so the single 0 checked below comes from this window and not from
        // the pass before.
        exits.clear();
        TTypeChangeFrm w(args);
        EXPECT_TRUE(w.HelpMode());
        EXPECT_EQ(exits, std::vector<int>{0});
    }
    const QStringList logs = QDir(ZynIni.HomeDir()).entryList({QStringLiteral("Startup_*.log")});
    ASSERT_FALSE(logs.isEmpty());
    const QString log = QString::fromLatin1(ReadAll(QDir(ZynIni.HomeDir()).filePath(logs.first())));
    // The blanks around the word keep other text that merely contains these letters from matching.
    EXPECT_FALSE(log.contains(QStringLiteral(" Up ")));
    EXPECT_TRUE(log.contains(QStringLiteral("Down")));
}

TEST_F(SovanTest, TypeWindowCaptionsButtonsAndStatusPanels) {
    // User number 0 is the one that sees the dummy button; the next test uses 2 and finds it
    // hidden.
    ZynIni.SetUser_Number(0);
    TTypeChangeFrm w({QStringLiteral("/S")});
    EXPECT_FALSE(w.HelpMode());
    EXPECT_TRUE(w.ScrapFileMode());
    // isVisible() is true only for a child of a window that is shown, so the window has to be up
    // before the button checks.
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Material - Type of Change"));
    EXPECT_EQ(w.rgType->ItemIndex(), 2);
    EXPECT_EQ(w.rgType->ItemText(0), QStringLiteral("Change One Material"));
    EXPECT_EQ(w.rgType->ItemText(2), QStringLiteral("Change All Material(s)"));
    EXPECT_EQ(w.rbAverageFile->text(), QStringLiteral("Average(Scrap) File"));
    EXPECT_EQ(w.rbScrapMaterialFile->text(), QStringLiteral("Scrap / Material File"));
    EXPECT_TRUE(w.rbScrapMaterialFile->isChecked());
    EXPECT_TRUE(w.rbDummyFile->isVisible());
    EXPECT_EQ(w.rbDummyFile->y(), 20);
    EXPECT_EQ(w.rbScrapMaterialFile->y(), 79);
    EXPECT_TRUE(w.rbAverageFile->isEnabled()); // special option 19 of the sample
    EXPECT_EQ(w.StatusText(0), QStringLiteral("Pgm: TSovan"));
    EXPECT_TRUE(w.StatusText(3).isEmpty());
    EXPECT_EQ(w.StatusText(5), QStringLiteral("S/N: %1").arg(ZynSite.SerialNo));
    EXPECT_EQ(Prog.SysPgm, QStringLiteral("TSovan"));

    // OK with no type chosen does nothing; with one, the kind follows the button and the mode.
    w.rgType->SetItemIndex(-1);
    w.btnOK->click();
    EXPECT_EQ(w.EditOptions().FileType(), ftUndefined);
    w.rgType->SetItemIndex(2);
    // Queued before the click because click() returns only after the window it opens has ended.
    // Without it the test would hang in that window's modal loop.
    closeModalsLater();
    w.btnOK->click();
    EXPECT_EQ(w.EditOptions().FileType(), ftScrapMaterial);
    w.rbAverageFile->setChecked(true);
    closeModalsLater();
    w.btnOK->click();
    EXPECT_EQ(w.EditOptions().FileType(), ftScrapAverage);
    // From here on exits can hold only what close() causes, which has to be one exit with code 0.
    exits.clear();
    w.close();
    EXPECT_EQ(exits, std::vector<int>{0});
}

TEST_F(SovanTest, ASecondUserSeesNoDummyButton) {
    ZynIni.SetUser_Number(2);
    TTypeChangeFrm w({});
    w.show();
    QApplication::processEvents();
    EXPECT_FALSE(w.rbDummyFile->isVisible());
    // With the dummy button hidden the others are placed anew: the average button starts at 24,
    // whereas the dummy button led at 20 before.
    EXPECT_EQ(w.rbAverageFile->y(), 24);
    EXPECT_EQ(w.rbAverageFile->text(), QStringLiteral("Average File"));
    w.close();
}

// ---- the chained dialogs ----

TEST_F(SovanTest, ChangeAllLeadsThroughFieldAndSortToTheListEditor) {
    TTypeChangeFrm w({});
    w.show();
    QApplication::processEvents();
    QStringList seen;
    QString countText, caption;
    // One hook serves the whole chain, so it tells the dialogs apart by type. Clicking OK inside
    // it opens the next dialog while the current one is still open, and the hook is then entered
    // again for that one.
    TSovanDialog::OnShown = [&](QDialog& d) {
        if (auto* o = dynamic_cast<TChangeOptionsFrm*>(&d)) {
            seen << QStringLiteral("options");
            // The radio buttons stand in the order of the field enumeration, so the enumerator
            // serves directly as the item index.
            o->rgFields->SetItemIndex(mfMatlLoc);
            o->btnOK->click();
        } else if (auto* s = dynamic_cast<TSortSelectFrm*>(&d)) {
            seen << QStringLiteral("sort");
            // Item 6 is preset. The test picks item 4 instead, and the sort order read at the end
            // has to be Location, which proves that the choice reached the options.
            EXPECT_EQ(s->rgSort->ItemIndex(), 6);
            EXPECT_EQ(s->rgSort->ItemText(3), QStringLiteral("Lot Number"));
            s->rgSort->SetItemIndex(4);
            s->btnOK->click();
        } else if (auto* l = dynamic_cast<TMaterialEditorListFrm*>(&d)) {
            seen << QStringLiteral("list");
            countText = l->lblNRecords->text();
            caption = l->windowTitle();
            // At this point the list and the dialogs that led to it may all be open. Rejecting
            // from the innermost outwards lets each nested call return in turn, until the click
            // below returns.
            closeModalsLater();
        }
    };
    w.btnOK->click();
    EXPECT_EQ(seen, (QStringList{"options", "sort", "list"}));
    EXPECT_EQ(caption, QStringLiteral("Edit Material Value : Location")); // the sample's location term
    EXPECT_TRUE(countText.endsWith(QStringLiteral(" Material(s)")));
    EXPECT_EQ(w.EditOptions().Sort(), QStringLiteral("Location"));
    EXPECT_EQ(w.EditOptions().FieldChange.theMatlField, mfMatlLoc);
    EXPECT_TRUE(w.EditOptions().FieldChange.SingleField);
    w.close();
}

TEST_F(SovanTest, AnalysisCommentsAndAllFieldsOpenTheEditForm) {
    // These three choices lead to the edit form instead of the list editor. Only mfAll is no
    // single field, hence the comparison with it below.
    for (TMaterialField f : {mfMatlAnalysis, mfComments, mfAll}) {
        calls.clear();
        TFenroOptions o;
        o.SetFileType(ftMaterial);
        TChangeOptionsFrm d(&o);
        TSovanDialog::OnShown = [&](QDialog& shown) {
            if (auto* s = dynamic_cast<TSortSelectFrm*>(&shown)) {
                s->btnOK->click();
                // The stub form answers false here, so a dialog may stay open after this click.
                // The queued reject ends it; otherwise btnOKClick() would not return.
                closeModalsLater();
            }
        };
        d.rgFields->SetItemIndex(f);
        d.btnOKClick();
        ASSERT_EQ(calls.size(), 1u) << f;
        EXPECT_EQ(calls[0].kind, TEditFormCall::SelectedRecords);
        EXPECT_EQ(o.FieldChange.SingleField, f != mfAll);
        // The sort dialog was confirmed without a change, so this is its preset order.
        EXPECT_EQ(callSorts.last(), QStringLiteral("Material Name"));
    }
}

TEST_F(SovanTest, OneMaterialIsCheckedThenOpenedInTheEditForm) {
    TFenroOptions o;
    o.SetFileType(ftMaterial);
    TSelectMatLocFrm d(&o);
    // With both boxes empty the name box is filled with three blanks and no message comes up: the
    // comparison after the next attempt finds exactly one text.
    d.btnOKClick();
    EXPECT_EQ(d.edtMaterialName->text(), QStringLiteral("   "));
    d.edtMaterialName->setText(QStringLiteral("NOSUCH"));
    d.edtLotNumber->setText(QStringLiteral("X1"));
    d.btnOKClick();
    EXPECT_EQ(dlg->texts(), QStringList{"Material not found"});
    EXPECT_TRUE(calls.empty());

    // An existing material (any letter case) opens the form; the dialog ends with its OK.
    TFenroTuqs mats;
    ASSERT_TRUE(mats.LoadFromDataFile(dataFile()));
    // The loaded collection holds deleted records as well, so the first live one has to be
    // searched for.
    const TFenroTuq* live = nullptr;
    for (int i = 0; i < mats.Count() && !live; ++i)
        if (mats.Items(i)->IsLive()) live = mats.Items(i);
    ASSERT_TRUE(live);
    formAnswer = [](const TEditFormCall&) { return true; };
    // Typed in lower case, yet the recorded call has to carry the name as the file spells it.
    d.edtMaterialName->setText(Trim(live->Name_X()).toLower());
    d.edtLotNumber->setText(Trim(live->Lot()));
    d.btnOKClick();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, TEditFormCall::LoadOne);
    EXPECT_EQ(calls[0].name, TrimRight(live->Name_X()));
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_F(SovanTest, EnterInTheNameBoxMovesToTheLotBoxWithoutLookingTheMaterialUp) {
    TFenroOptions o;
    o.SetFileType(ftMaterial);
    TSelectMatLocFrm d(&o);
    d.show();
    d.activateWindow();
    // A widget has the keyboard focus only in an active window, so the hasFocus() check further
    // down depends on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    d.edtMaterialName->setFocus();
    QTest::keyClicks(d.edtMaterialName, QStringLiteral("NOSUCH"));
    // In a dialog Return normally presses the default button. Here that would look up a material
    // whose lot is still empty.
    QTest::keyClick(d.edtMaterialName, Qt::Key_Return);
    EXPECT_TRUE(dlg->texts().isEmpty()); // no "Material not found" before the lot is typed
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.edtLotNumber->hasFocus());
    // Enter in the lot box is the OK button's.
    QTest::keyClicks(d.edtLotNumber, QStringLiteral("X1"));
    QTest::keyClick(d.edtLotNumber, Qt::Key_Return);
    EXPECT_EQ(dlg->texts(), QStringList{"Material not found"});
}

TEST_F(SovanTest, AFileOfMaterialsMustBeConfigured) {
    TFenroOptions o;
    o.SetFileType(ftMaterial);
    TSelectMaterialFileNameFrm d(&o);
    // XYZ is no configured name, so the dialog stops at the message and opens nothing. The second
    // name, inv, is known and leads on to the options dialog, where it is kept as typed.
    d.edtMaterialFileName->setText(QStringLiteral("XYZ"));
    d.btnOKClick();
    EXPECT_EQ(dlg->texts(), QStringList{"Material File Name not found"});
    bool optionsShown = false;
    TSovanDialog::OnShown = [&](QDialog& shown) {
        if (dynamic_cast<TChangeOptionsFrm*>(&shown)) optionsShown = true;
        closeModalsLater();
    };
    d.edtMaterialFileName->setText(QStringLiteral("inv"));
    d.btnOKClick();
    EXPECT_TRUE(optionsShown);
    EXPECT_EQ(d.MaterialFileName(), QStringLiteral("inv"));
    EXPECT_EQ(o.FilterByMatlFileName(), QStringLiteral("inv"));
    // The options dialog was rejected, so the file name dialog must not count as accepted either.
    EXPECT_NE(d.result(), QDialog::Accepted);
}

// ---- the list editor ----

TEST_F(SovanTest, ListEditorChangesTwoRowsByTypingAndPasteAndSavesOnlyThose) {
    const QByteArray before = ReadAll(dataFile());
    auto w = openList(mfMatlLoc);
    const int n = w->EntryCount();
    // Two rows are changed and a third is needed to show that an untouched row gets no mark.
    ASSERT_GE(n, 3);
    EXPECT_EQ(w->lblNRecords->text(), QStringLiteral("%1 Material(s)").arg(n));
    EXPECT_TRUE(w->btnOK->isEnabled());
    EXPECT_TRUE(w->lblFileName->text().isEmpty());
    platform::DataGrid* g = w->grdEditMaterials;
    EXPECT_EQ(g->Cells(0, 1), QStringLiteral("1"));
    // The rightmost column, the location's description, stays fixed.
    EXPECT_EQ(g->FixedRightCols(), 1);
    const int linesBefore = logLines().size();

    // Row 1 typed (twice: one mark, two lines), copied and pasted into row 2 with F9 and F10.
    ASSERT_TRUE(g->SetCellValidated(4, 1, QStringLiteral("BAY-7")));
    ASSERT_TRUE(g->SetCellValidated(4, 1, QStringLiteral("BAY-9")));
    g->FocusCell(4, 1);
    w->Handle_F9_Key();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("BAY-9"));
    g->FocusCell(4, 2);
    w->Handle_F10_Key();
    EXPECT_EQ(g->Cells(4, 2), QStringLiteral("BAY-9"));
    // After a paste the cursor moves one row down, from 2 to 3, so F10 can be pressed again for
    // the next row.
    EXPECT_EQ(g->Row(), 3);
    // Entries count from 0 while grid row 0 holds the headings, so Entry(0) belongs to row 1.
    EXPECT_TRUE(w->Entry(0)->DirtyFlag);
    EXPECT_TRUE(w->Entry(1)->DirtyFlag);
    EXPECT_FALSE(w->Entry(2)->DirtyFlag);
    // Two lines for the two values typed into row 1 and one for the paste into row 2. The log
    // records each change, not each changed row.
    EXPECT_EQ(logLines().size(), linesBefore + 3);

    // The grid is sorted by name and need not follow the file's order, so the two materials are
    // found again by name and lot, not by index.
    const QString name1 = Trim(g->Cells(1, 1)), lot1 = Trim(g->Cells(3, 1));
    const QString name2 = Trim(g->Cells(1, 2)), lot2 = Trim(g->Cells(3, 2));
    w->bttnOKClick();
    EXPECT_EQ(w->result(), QDialog::Accepted);

    TFenroTuqs after;
    ASSERT_TRUE(after.LoadFromDataFile(dataFile()));
    const QByteArray bytes = ReadAll(dataFile());
    // Equal sizes are needed for the comparison below, because recordBytes() works out the header
    // length from the file size.
    ASSERT_EQ(bytes.size(), before.size());
    int changed = 0;
    for (int i = 0; i < after.Count(); ++i) {
        const TFenroTuq* m = after.Items(i);
        const bool mine = m->IsLive() && ((IsSameText(Trim(m->Name_X()), name1) && IsSameText(Trim(m->Lot()), lot1)) ||
                                          (IsSameText(Trim(m->Name_X()), name2) && IsSameText(Trim(m->Lot()), lot2)));
        if (mine) {
            ++changed;
            EXPECT_EQ(Trim(m->Loc()), QStringLiteral("BAY-9"));
        } else {
            // Comparing raw bytes also catches a change in a part of the record that no field
            // check here would look at.
            EXPECT_EQ(recordBytes(bytes, after.Count(), i), recordBytes(before, after.Count(), i)) << "record " << i;
        }
    }
    EXPECT_EQ(changed, 2);
    EXPECT_FALSE(QDir(ZynIni.UserDir()).entryList({QStringLiteral("sort*.out")}).isEmpty());
}

TEST_F(SovanTest, SearchByNameOrLotFindsThePrefixInAnyCase) {
    auto w = openList(mfMatlLoc);
    platform::DataGrid* g = w->grdEditMaterials;
    // Row 0 holds the headings, so the entry count is also the number of the last row.
    const int last = w->EntryCount();
    const QString lot = g->Cells(3, last);
    w->rbLot->setChecked(true);
    w->Filter(lot.left(2).toLower());
    EXPECT_TRUE(g->Cells(3, g->Row()).startsWith(lot.left(2), Qt::CaseInsensitive));
    const int first = g->Row();
    w->Next(lot.left(2));
    EXPECT_TRUE(g->Cells(3, g->Row()).startsWith(lot.left(2), Qt::CaseInsensitive));
    // When no later row matches, Next() may stay where it is, so the same row passes as well.
    EXPECT_TRUE(g->Row() > first || g->Row() == first);
}

TEST_F(SovanTest, NoSelectedRecordsGiveAnEmptyListAndNoOK) {
    auto w = openList(mfMatlLoc, QStringLiteral("NOPE"));
    EXPECT_EQ(w->EntryCount(), 0);
    EXPECT_EQ(w->lblNRecords->text(), QStringLiteral("0 Material(s)"));
    EXPECT_EQ(w->lblFileName->text(), QStringLiteral("Material File Name: NOPE"));
    EXPECT_FALSE(w->btnOK->isEnabled());
    EXPECT_FALSE(w->grdEditMaterials->Editing());
}

TEST_F(SovanTest, AClassChangeIsLoggedOnceWithItsCode) {
    auto w = openList(mfClassCode);
    const int before = logLines().size();
    // Typed in lower case, the code is taken in the capitals checked on the next line.
    ASSERT_TRUE(w->grdEditMaterials->SetCellValidated(4, 1, QStringLiteral("alloy")));
    EXPECT_EQ(w->grdEditMaterials->Cells(4, 1), QStringLiteral("ALLOY"));
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), before + 1);
    // An unknown class is refused, and a refused entry must leave no line in the log.
    EXPECT_FALSE(w->grdEditMaterials->SetCellValidated(4, 2, QStringLiteral("nothing")));
    EXPECT_EQ(logLines().size(), before + 1);
}

TEST_F(SovanTest, ADetailEditAndAListEditOfTheSameRowBothReachTheFile) {
    auto w = openList(mfMatlLoc);
    platform::DataGrid* g = w->grdEditMaterials;
    // The stub plays the user in the detail form: it edits the row's record in place and answers
    // OK.
    formAnswer = [](const TEditFormCall& call) {
        EXPECT_EQ(call.kind, TEditFormCall::AlreadyLoaded);
        call.record->SetAcct(QStringLiteral("10999"));
        return true;
    };
    g->FocusCell(4, 1);
    w->Handle_F4_Key();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(w->Entry(0)->DirtyFlag);
    // The accepted detail edit is kept with the row as a local copy. The location typed next comes
    // on top of it, and the save has to bring both into the file.
    ASSERT_TRUE(w->Entry(0)->localCopyMatl());
    ASSERT_TRUE(g->SetCellValidated(4, 1, QStringLiteral("DOCK-2")));
    const QString name = Trim(g->Cells(1, 1)), lot = Trim(g->Cells(3, 1));
    w->bttnOKClick();
    TFenroTuqs after;
    ASSERT_TRUE(after.LoadFromDataFile(dataFile()));
    const TFenroTuq* m = findRec(after, name, lot);
    ASSERT_TRUE(m);
    EXPECT_EQ(Trim(m->Acct()), QStringLiteral("10999"));
    EXPECT_EQ(Trim(m->Loc()), QStringLiteral("DOCK-2"));
}

TEST_F(SovanTest, ARowDeletedMeanwhileIsSkippedAndNamedTheOthersAreSaved) {
    auto w = openList(mfMatlLoc);
    platform::DataGrid* g = w->grdEditMaterials;
    ASSERT_TRUE(g->SetCellValidated(4, 1, QStringLiteral("GONE-1")));
    ASSERT_TRUE(g->SetCellValidated(4, 2, QStringLiteral("KEEP-2")));
    // Read before the save, so the record can still be looked up after the other program has
    // deleted it.
    const QString name1 = Trim(g->Cells(1, 1)), lot1 = Trim(g->Cells(3, 1));
    const QString name2 = Trim(g->Cells(1, 2)), lot2 = Trim(g->Cells(3, 2));
    {
        // Another program deletes the first row's material.
        TFenroTuqs other;
        ASSERT_TRUE(other.LoadFromDataFile(dataFile()));
        ASSERT_TRUE(findRec(other, name1, lot1));
        // A record whose Nptr is 0 counts as deleted but keeps its place in the file. That is why
        // findRec() still finds it at the end of the test.
        findRec(other, name1, lot1)->SetNptr(0);
        ASSERT_TRUE(other.SaveToDataAndPtrFile(dataFile(), ptrFile()));
    }
    // Only messages from the save itself may count for the comparison with 1 below.
    dlg->clear();
    w->bttnOKClick();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    ASSERT_EQ(dlg->count(), 1);
    EXPECT_TRUE(dlg->texts().first().contains(name1 + QLatin1Char(' ') + lot1));
    EXPECT_FALSE(dlg->texts().first().contains(name2 + QLatin1Char(' ') + lot2));
    TFenroTuqs after;
    ASSERT_TRUE(after.LoadFromDataFile(dataFile()));
    EXPECT_EQ(Trim(findRec(after, name2, lot2)->Loc()), QStringLiteral("KEEP-2"));
    EXPECT_FALSE(findRec(after, name1, lot1)->IsLive());
    // The skipped row's new value must not reach the deleted record either.
    EXPECT_NE(Trim(findRec(after, name1, lot1)->Loc()), QStringLiteral("GONE-1"));
}

TEST_F(SovanTest, AFullDiskLeavesBothFilesAndTheWindowWithItsRows) {
    auto w = openList(mfMatlLoc);
    platform::DataGrid* g = w->grdEditMaterials;
    ASSERT_TRUE(g->SetCellValidated(4, 1, QStringLiteral("FULL-1")));
    const QByteArray data = ReadAll(dataFile()), ptr = ReadAll(ptrFile());
    {
        // The limit applies only within these braces, so the second OK further down can write
        // again.
        FileSizeLimit limit(4096);
        w->bttnOKClick();
    }
    EXPECT_NE(w->result(), QDialog::Accepted);
    EXPECT_EQ(ReadAll(dataFile()), data);
    EXPECT_EQ(ReadAll(ptrFile()), ptr);
    // The cell and its mark have to survive the failed save; otherwise the second OK would find
    // nothing to write.
    EXPECT_EQ(g->Cells(4, 1), QStringLiteral("FULL-1"));
    EXPECT_TRUE(w->Entry(0)->DirtyFlag);
    // Room again: the same rows are saved.
    w->bttnOKClick();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    TFenroTuqs after;
    ASSERT_TRUE(after.LoadFromDataFile(dataFile()));
    EXPECT_EQ(Trim(findRec(after, Trim(g->Cells(1, 1)), Trim(g->Cells(3, 1)))->Loc()),
              QStringLiteral("FULL-1"));
}

TEST_F(SovanTest, PastedTextTakesTheFirstLineCutToTheEditLength) {
    // The first line has 12 characters and 8 are kept. In the next call a length of 0 means no
    // limit, and the carriage return goes with the line end.
    EXPECT_EQ(listedit::PasteText(QStringLiteral("LONGLOCATION\nsecond"), 8), QStringLiteral("LONGLOCA"));
    EXPECT_EQ(listedit::PasteText(QStringLiteral("A\r\nB"), 0), QStringLiteral("A"));
    auto w = openList(mfMatlLoc);
    platform::DataGrid* g = w->grdEditMaterials;
    const int last = w->EntryCount();
    QApplication::clipboard()->setText(QStringLiteral("END-ROW-99\nx"));
    g->FocusCell(4, last);
    w->Handle_F10_Key();
    // The first clipboard line has 10 characters and the location column takes 8, so the 99 is cut
    // off.
    EXPECT_EQ(g->Cells(4, last), QStringLiteral("END-ROW-"));
    EXPECT_EQ(g->Row(), last); // the last row stays current
}

TEST_F(SovanTest, AMissingDataFileIsReportedAndListsNothing) {
    // The file is moved only after SetUp has loaded the installation, so the data file alone is
    // missing when the list opens.
    ASSERT_TRUE(QFile::rename(dataFile(), dataFile() + QStringLiteral(".away")));
    auto w = openList(mfMatlLoc);
    EXPECT_EQ(w->EntryCount(), 0);
    EXPECT_FALSE(w->btnOK->isEnabled());
    ASSERT_EQ(dlg->count(), 1);
    EXPECT_TRUE(dlg->texts().first().contains(QStringLiteral("Fenro.tuq"), Qt::CaseInsensitive));
}

TEST_F(SovanTest, AUnitWeightOfTheWholeLotIsWrittenOnlyWhenItsCellWasChanged) {
    // The first material by name gets a unit weight of 0 ("the whole lot").
    QString name, lot;
    {
        // This list only tells which material stands in row 1. The one under test is opened after
        // the block, so that it reads the weight of 0 saved here.
        auto probe = openList(mfUnitW);
        name = Trim(probe->grdEditMaterials->Cells(1, 1));
        lot = Trim(probe->grdEditMaterials->Cells(3, 1));
        TFenroTuqs mats;
        ASSERT_TRUE(mats.LoadFromDataFile(dataFile()));
        findRec(mats, name, lot)->SetPunit(0);
        ASSERT_TRUE(mats.SaveToDataAndPtrFile(dataFile(), ptrFile()));
    }
    auto w = openList(mfUnitW);
    platform::DataGrid* g = w->grdEditMaterials;
    ASSERT_EQ(Trim(g->Cells(1, 1)), name);
    // Column 5 is the unit's name and column 4 its weight. The row is now marked for saving
    // although its weight was not touched, and the save must then leave the stored 0 alone.
    ASSERT_TRUE(g->SetCellValidated(5, 1, QStringLiteral("CRATE")));
    EXPECT_FALSE(w->UnitWeightEdited(0));
    w->bttnOKClick();
    TFenroTuqs after;
    ASSERT_TRUE(after.LoadFromDataFile(dataFile()));
    EXPECT_EQ(findRec(after, name, lot)->Punit(), 0.0f);
    EXPECT_EQ(Trim(findRec(after, name, lot)->Unam()), QStringLiteral("CRATE"));

    auto again = openList(mfUnitW);
    // Now the weight cell itself is edited, so 40 replaces the 0.
    ASSERT_TRUE(again->grdEditMaterials->SetCellValidated(4, 1, QStringLiteral("40")));
    EXPECT_TRUE(again->UnitWeightEdited(0));
    again->bttnOKClick();
    ASSERT_TRUE(after.LoadFromDataFile(dataFile()));
    EXPECT_EQ(findRec(after, name, lot)->Punit(), 40.0f);
}

TEST_F(SovanTest, AQuantityIsCheckedWithTheFieldsOwnTexts) {
    auto w = openList(mfQtys);
    platform::DataGrid* g = w->grdEditMaterials;
    // A quantity is a whole number: 12.5 is refused and leaves the row unmarked, while 1,300
    // passes with its thousands separator.
    EXPECT_FALSE(g->SetCellValidated(4, 1, QStringLiteral("12.5")));
    EXPECT_EQ(dlg->texts().join(QLatin1Char('|')).contains(QStringLiteral("Enter Quantity as a valid integer")), true)
        << dlg->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(w->Entry(0)->DirtyFlag);
    EXPECT_TRUE(g->SetCellValidated(4, 1, QStringLiteral("1,300")));
    EXPECT_TRUE(w->Entry(0)->DirtyFlag);
}

TEST_F(SovanTest, TheRealEditFormOpensOnOneMaterialAndOnARowsRecord) {
    // An empty opener takes the stub away, so the real form opens. TearDown restores the opener
    // that was there before the test.
    SetMaterialEditFormOpener({});
    // "Change One": the form loads the material by name and lot.
    QString shownName;
    TEditMaterialFrm::OnShown = [&](TEditMaterialFrm& f) {
        if (f.CurrentMaterial()) shownName = Trim(f.CurrentMaterial()->Name_X());
        EXPECT_EQ(f.Mode(), emEdit);
        EXPECT_EQ(f.EditViewType(), evtLoadOne);
        f.reject();
    };
    // (The form loads the file into the program's collection: no list editor is open then.)
    QString name, lot;
    {
        auto probe = openList(mfMatlLoc);
        name = Trim(probe->grdEditMaterials->Cells(1, 1));
        lot = Trim(probe->grdEditMaterials->Cells(3, 1));
    }
    // The options made for the probe are still held by the fixture after its window is gone, and
    // they carry the material file type this dialog needs.
    TSelectMatLocFrm one(options.get());
    one.edtMaterialName->setText(name);
    one.edtLotNumber->setText(lot);
    one.btnOKClick();
    EXPECT_EQ(shownName, name);
    EXPECT_NE(one.result(), QDialog::Accepted);

    // F4: the form works on the row's own record; its OK marks the row and keeps a copy.
    auto w = openList(mfMatlLoc);
    TFenroTuq* shownRecord = nullptr;
    TEditMaterialFrm::OnShown = [&](TEditMaterialFrm& f) {
        shownRecord = f.OneMaterialItem();
        EXPECT_EQ(f.EditViewType(), evtAlreadyLoadedFocused);
        f.OneMaterialItem()->SetAcct(QStringLiteral("10999"));
        f.done(mrOk);
    };
    w->grdEditMaterials->FocusCell(4, 1);
    w->Handle_F4_Key();
    TEditMaterialFrm::OnShown = nullptr;
    ASSERT_TRUE(shownRecord);
    // The pointer is only compared, not followed, since the form has already closed.
    EXPECT_NE(shownRecord, w->Entry(0)->pMaterialData); // a copy: the form reloads the collection
    ASSERT_TRUE(w->Entry(0)->pMaterialData);
    // The row's pointer must still lead to the same material after the form has reloaded the
    // collection.
    EXPECT_EQ(Trim(w->Entry(0)->pMaterialData->Name_X()), name);
    EXPECT_TRUE(w->Entry(0)->DirtyFlag);
    ASSERT_TRUE(w->Entry(0)->localCopyMatl());
    EXPECT_EQ(Trim(w->Entry(0)->localCopyMatl()->Acct()), QStringLiteral("10999"));
}

TEST_F(SovanTest, TheListEditorShowsItsHeadingsAboveTheRows) {
    // Only the headings of each field's own columns are listed, and these start at column 4. Cost
    // gives 4 + 3 = 7 columns, location 4 + 2 = 6.
    const struct {
        TMaterialField f;
        QStringList own;
    } fields[] = {
        {mfMatlCost, {"Actual Cost/Lb", "Optimizing Cost/Lb", "Standard Cost/Lb"}},
        {mfMatlLoc, {"Material\nLocation", "Location\nDescription"}},
    };
    for (const auto& k : fields) {
        SCOPED_TRACE(MaterialFieldCaption(k.f).toStdString());
        auto w = openList(k.f);
        platform::DataGrid* g = w->grdEditMaterials;
        ASSERT_GE(w->EntryCount(), 1);
        const QStringList expected =
            QStringList{"Record No.", "Material Name", "Description", "Lot Number"} + k.own;
        ASSERT_EQ(g->ColCount(), expected.size());
        for (int c = 0; c < expected.size(); ++c) {
            // The headings are stored twice, as the cells of row 0 and as the model's horizontal
            // header, and both must agree.
            EXPECT_EQ(g->Cells(c, 0), expected.at(c)) << c;
            EXPECT_EQ(g->model()->headerData(c, Qt::Horizontal).toString(), expected.at(c)) << c;
        }
        // The rows below the headings hold the materials.
        EXPECT_EQ(g->Cells(0, 1), QStringLiteral("1"));
        EXPECT_FALSE(g->Cells(1, 1).isEmpty());
    }
}

TEST_F(SovanTest, ACostTheRecordCannotHoldIsRefusedTypedOrPasted) {
    auto w = openList(mfMatlCost);
    platform::DataGrid* g = w->grdEditMaterials;
    const QString name = Trim(g->Cells(1, 1)), lot = Trim(g->Cells(3, 1));
    float cost = 0;
    {
        TFenroTuqs mats;
        ASSERT_TRUE(mats.LoadFromDataFile(dataFile()));
        cost = findRec(mats, name, lot)->Cost();
    }
    const int linesBefore = logLines().size();
    const QString shown = g->Cells(4, 1);
    // The cost is a float, which ends near 3.4e38. 43 nines are almost 1e43: a well-formed number,
    // but too large for the record.
    const QString nines(43, QLatin1Char('9'));
    EXPECT_FALSE(g->SetCellValidated(4, 1, nines));
    EXPECT_EQ(dlg->texts().join(QLatin1Char('|')).contains(QStringLiteral("Enter Value as a valid decimal")),
              true)
        << dlg->texts().join(QLatin1Char('|')).toStdString();
    // F10 pastes any text: the same check.
    for (int col : {4, 5, 6}) {
        // Columns 4 and 6 get the number that is too large and column 5 a word, so both kinds of
        // bad text go through the paste.
        QApplication::clipboard()->setText(col == 5 ? QStringLiteral("twelve") : nines);
        g->FocusCell(col, 1);
        w->Handle_F10_Key();
    }
    EXPECT_EQ(g->Cells(4, 1), shown);
    EXPECT_FALSE(w->Entry(0)->DirtyFlag);
    TfMatLog* reasons = TfMatLog::Instance();
    // A refused cost must neither ask for a reason nor be logged.
    EXPECT_EQ(reasons->PendingCount(), 0);
    EXPECT_EQ(logLines().size(), linesBefore);
    // A number it holds is taken, saved and logged (the sample asks a reason for a cost).
    ASSERT_TRUE(g->SetCellValidated(4, 1, QStringLiteral("1,234.5")));
    // The change waits for its reason first. Its log line is written when the reason is confirmed,
    // which is why the lines are counted after that.
    ASSERT_EQ(reasons->PendingCount(), 1);
    reasons->edtValue->setText(QStringLiteral("PRICE"));
    reasons->btnOKClick();
    ASSERT_EQ(logLines().size(), linesBefore + 1);
    EXPECT_EQ(logLines().last().mid(19, 2), QStringLiteral("05"));
    // The new value fills 11 characters: the comma is dropped, five decimals are written and one
    // blank pads it on the left.
    EXPECT_EQ(logLines().last().mid(68, 11), QStringLiteral(" 1234.50000"));
    EXPECT_TRUE(logLines().last().contains(QStringLiteral("PRICE")));
    w->bttnOKClick();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    TFenroTuqs after;
    ASSERT_TRUE(after.LoadFromDataFile(dataFile()));
    // 1234.5 has an exact binary form, so the float can be compared without a tolerance.
    EXPECT_EQ(findRec(after, name, lot)->Cost(), 1234.5f);
    // Had the sample's cost been 1234.5 already, the check above would prove nothing.
    EXPECT_NE(cost, 1234.5f);
}

TEST_F(SovanTest, ALocationChangedInLetterCaseOnlyIsLoggedAsItIsSaved) {
    auto w = openList(mfMatlLoc);
    platform::DataGrid* g = w->grdEditMaterials;
    const QString name = Trim(g->Cells(1, 1)), lot = Trim(g->Cells(3, 1));
    ASSERT_TRUE(g->SetCellValidated(4, 1, QStringLiteral("BIN-05")));
    // Counted after the capital spelling is in place, so the one new line can only come from the
    // change of letter case.
    const int linesBefore = logLines().size();
    QApplication::clipboard()->setText(QStringLiteral("bin-05"));
    g->FocusCell(4, 1);
    w->Handle_F10_Key();
    EXPECT_EQ(g->Cells(4, 1), QStringLiteral("bin-05"));
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), linesBefore + 1);
    EXPECT_EQ(lines.last().mid(19, 2), QStringLiteral("20"));
    // Old and new value are each padded to 8 characters with a blank between them: 8 + 1 + 8 = 17.
    EXPECT_EQ(lines.last().mid(56, 17), QStringLiteral("BIN-05   bin-05  "));
    w->bttnOKClick();
    TFenroTuqs after;
    ASSERT_TRUE(after.LoadFromDataFile(dataFile()));
    EXPECT_EQ(Trim(findRec(after, name, lot)->Loc()), QStringLiteral("bin-05"));
}
