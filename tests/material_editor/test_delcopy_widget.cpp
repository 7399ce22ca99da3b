// Deleting and copying materials on a real screen (a private X server, see
// tests/support/run_under_xvfb.sh), over a fresh sample installation: the grid of materials
// to delete (ticks, the header tick, search, Delete on the file as it is at that moment), the
// zero-balance delete-all with its progress window and report, a full disk at either save,
// and both copy dialogs.
#include "DataModuleTestEnv.h"
#include "dmFenro.h"
#include "platform/Shell.h"
#include "records/uLicenseTuq.h"
#include "records/uMatPtrTuq.h"
#include "uCopyMaterial.h"
#include "uCopyMatlFromTo.h"
#include "uDelZeroMatZip.h"
#include "uLookupList.h"
#include "uMatlSelectorGrid.h"
#include "uTickGrid.h"
#include "util/uJxUtils.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

using namespace testing_support;
using platform::Answer;

namespace {

// Reads the literal as UTF-8, which the escaped bytes in the sorting test depend on.
QString Q(const char* s) { return QString::fromUtf8(s); }

// Key clicks need an active window, not just a visible one, so the window is first awaited on
// screen and then activated. False means one of the two waits ran out of time.
bool waitShown(QWidget& w) {
    if (!QTest::qWaitForWindowExposed(&w)) return false;
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

// Gives each test its own options, an empty zero-balance filter and no window hooks. The windows
// run modally, so the tests put their steps in the static OnShown hooks, which are called while
// exec() is still waiting.
class DelCopyOnScreen : public DataModuleTest {
protected:
    void SetUp() override {
        DataModuleTest::SetUp();
        // A fatal failure inside the base SetUp returns from that function alone, so it has to be
        // tested here before the data module is used.
        if (HasFatalFailure()) return;
        stdOpt2(true);
        ASSERT_TRUE(LicTuq.Execute(home(QStringLiteral("license.tuq"))));
        options.SetFileType(ftMaterial);
        options.SetSort(QStringLiteral("Material Name"));
        // The filter is a global that outlives the windows, so one test's choice would otherwise
        // reach the next.
        DelZeroFilter = TDelZeroFilterRec();
        // Drops any messages from the set-up, because the tests compare the recorded texts and
        // their number exactly.
        dlg->clear();
    }
    // The hooks are static and many of the lambdas in them capture a test's locals by reference.
    // Left in place, they would be called by the next test's window after those locals are gone.
    void TearDown() override {
        TSelectMaterialsFrm::OnShown = nullptr;
        TSelectMaterialsFrm::OnProgressShown = nullptr;
        TDeleteZeroBalMatZipFrm::OnShown = nullptr;
        TDeleteZeroBalMatZipFrm::OnGridMade = nullptr;
        TCopyMatlFromToFrm::OnShown = nullptr;
        TCopyMaterialFrm::OnShown = nullptr;
        TfLookupList::OnShown = nullptr;
        DataModuleTest::TearDown();
    }
    QString dat() const { return home(QStringLiteral("Fenro.tuq")); }
    QString ptr() const { return home(QStringLiteral("Matptr.tuq")); }
    // Takes the two characters at offset 19 of each line in the monthly file, in file order. A
    // delete adds one line with code 99, so the list shows both how many deletes were recorded and
    // of what kind.
    QStringList monthlyCodes() const {
        QStringList out;
        for (const QString& l : FileLines(monthly()))
            out << l.mid(19, 2);
        return out;
    }
    // Another program's save: the material file changed on disk.
    void changeOnDisk(const std::function<void(TFenroTuqs&)>& change) {
        // Works on a list of its own, so an open window keeps what it loaded earlier and its copy
        // becomes outdated. A failed ASSERT leaves this helper only; the calling test goes on.
        TFenroTuqs t;
        ASSERT_TRUE(t.LoadFromDataFile(dat()));
        change(t);
        // Data and pointer file are saved together so that they go on describing the same records.
        ASSERT_TRUE(t.SaveToDataAndPtrFile(dat(), ptr()));
    }
    // Compares name and lot without regard to case and passes over records that are not live, so a
    // deleted material gives null. The pointer refers to an entry of t and must not be used after
    // t is gone.
    static TFenroTuq* find(TFenroTuqs& t, const char* name, const char* lot) {
        for (int i = 0; i < t.Count(); ++i) {
            TFenroTuq* m = t.Items(i);
            if (m->IsLive() && IsSameText(m->Name_X(), Q(name)) && IsSameText(m->Lot(), Q(lot))) return m;
        }
        return nullptr;
    }
    // Loads the file anew on each call, so it reports what was saved and not what a window holds.
    // A file that fails to load also gives false.
    bool liveOnDisk(const char* name, const char* lot) {
        TFenroTuqs t;
        return t.LoadFromDataFile(dat()) && find(t, name, lot) != nullptr;
    }
    // Two materials with nothing available: HMS2 never used, LIME used in March 2026.
    void twoAtZero() {
        // 0 and 0.2 are both below the 0.5 limit, so both count as zero balance. HMS2 keeps its
        // blank last-used date, which separates the two under a date filter.
        changeOnDisk([](TFenroTuqs& t) {
            find(t, "HMS2", "L1002")->SetQuant(0);
            TFenroTuq* lime = find(t, "LIME", "F4401");
            lime->SetQuant(0.2f);
            lime->SetDlast(Q("03/10/26"));
        });
    }
    // Matches the exact spelling after trimming, and returns -1 if the name is not listed. Rows
    // move with the sort order, so tests look them up instead of fixing numbers.
    static int rowOf(TSelectMaterialsFrm& w, const char* name) {
        for (int r = 0; r < w.RowCount(); ++r)
            if (w.CellText(r, TSelectMaterialsFrm::colName).trimmed() == Q(name)) return r;
        return -1;
    }
    // Runs the steps inside the modal loop and returns the dialog's result. The window is gone
    // when this returns, so anything a test needs from it must be read within the steps.
    int runGrid(const std::function<void(TSelectMaterialsFrm&)>& steps) {
        TSelectMaterialsFrm::OnShown = [steps](TSelectMaterialsFrm& w) {
            if (!waitShown(w)) ADD_FAILURE() << "the grid was not shown";
            steps(w);
            // Steps that leave the window open would keep exec() waiting forever. A window that
            // closed itself, as after a delete, keeps its own result.
            if (w.isVisible()) w.done(QDialog::Rejected);
        };
        TSelectMaterialsFrm grid;
        grid.SetMode(emDelete);
        grid.pEditOptions = &options;
        return grid.exec();
    }
    TFenroOptions options;
    platform::ScopedRecordingShell shell;
};

} // namespace

// Every sort column orders the rows as their texts compare, characters beyond ASCII and
// either case included, and each row keeps its own material's columns.
TEST_F(DelCopyOnScreen, GridRowsSortByTheirTextsWholeRowsMoving) {
    // Chosen so that a sort ignoring case or following a language's rules gives another order than
    // the plain compare: there Z comes before b-yard, and the texts beyond ASCII come after both.
    const char* texts[] = {"b-yard", "B-YARD", "\xC3\x84-YARD", "A-YARD", "", "\xE2\x82\xAC", "\xC3\xA4", "Z"};
    changeOnDisk([&](TFenroTuqs& t) {
        // Counts live records only, so that deleted ones do not use up a text and the pattern
        // stays unbroken.
        int k = 0;
        for (int i = 0; i < t.Count(); ++i) {
            TFenroTuq* m = t.Items(i);
            if (!m->IsLive()) continue;
            // Each column gets the texts in a different sequence: for k = 1 the indexes are 1, 4
            // and 5. Sorting by one column therefore does not put the others in order by chance,
            // and a row whose cells were not moved together is noticed.
            m->SetLoc(Q(texts[k % 8]));
            m->SetVendor(Q(texts[(k + 3) % 8]));
            m->SetAcct(Q(texts[(k * 5) % 8]));
            ++k;
        }
    });
    // Loaded after the change, this list is what each row is checked against.
    TFenroTuqs file;
    ASSERT_TRUE(file.LoadFromDataFile(dat()));
    for (const char* sort : {"Location", "Vendor Code", "Account Number", "Material Name", "Lot Number"}) {
        SCOPED_TRACE(sort);
        options.SetSort(Q(sort));
        // A new window for each sort order, filled without being shown. The files have to be
        // loaded before the rows are built from them.
        TSelectMaterialsFrm w;
        w.SetMode(emDelete);
        w.pEditOptions = &options;
        w.LoadFiles();
        w.LoadMaterials();
        ASSERT_EQ(w.RowCount(), 12);
        const int col = SortColumnFor(Q(sort));
        for (int r = 0; r < w.RowCount(); ++r) {
            if (r + 1 < w.RowCount()) {
                // Equal texts are allowed: twelve materials share eight texts, so some neighbours
                // are the same.
                EXPECT_LE(w.CellText(r, col).compare(w.CellText(r + 1, col), Qt::CaseSensitive), 0) << r;
            }
            // Name and lot identify the material whichever row it landed in. The qPrintable
            // buffers last until the end of this statement, which is long enough because find
            // copies them.
            const TFenroTuq* m = find(file, qPrintable(w.CellText(r, TSelectMaterialsFrm::colName)),
                                      qPrintable(w.CellText(r, TSelectMaterialsFrm::colLot)));
            // Fatal, because the next lines use the pointer.
            ASSERT_NE(m, nullptr) << r;
            EXPECT_EQ(w.CellText(r, TSelectMaterialsFrm::colLoc), m->Loc());
            EXPECT_EQ(w.CellText(r, TSelectMaterialsFrm::colVendor), m->Vendor());
            EXPECT_EQ(w.CellText(r, TSelectMaterialsFrm::colAcct), m->Acct());
            // The record number belongs to the row and not to the material: it counts from 1 again
            // in each sort order.
            EXPECT_EQ(w.CellText(r, TSelectMaterialsFrm::colRecord), QString::number(r + 1));
        }
    }
}

// The tick column as the tick grids have it: the header box stays on the "Delete Record"
// title (the columns widen to their headings when the window shows, and the grid scrolls
// sideways), and a ticked row is painted in the colour of a tick grid's ticked row.
TEST_F(DelCopyOnScreen, GridTickColumnAsInTheTickGrids) {
    // This grid is never shown. It only supplies the colour of a ticked row, so the test holds no
    // colour of its own and follows a change made to the tick grids.
    platform::DataGrid tickGrid;
    SetupTickGrid(&tickGrid, Q("Elements"), {Q("C"), Q("MN")});
    tickGrid.toggleCheckBox(0, 2);
    const QVariant tickedName = tickGrid.cellData(1, 2, Qt::BackgroundRole);
    runGrid([&](TSelectMaterialsFrm& w) {
        QHeaderView* header = w.grdSelectMaterials->horizontalHeader();
        // Finds the column beneath the middle of the header box. The point is first mapped to the
        // header and then made relative to its viewport, which is what logicalIndexAt expects.
        const auto under = [&] {
            const QPoint centre = w.chkHeader->mapTo(header, w.chkHeader->rect().center());
            return header->logicalIndexAt(centre - header->viewport()->pos());
        };
        EXPECT_TRUE(w.chkHeader->isVisible());
        EXPECT_EQ(under(), int(TSelectMaterialsFrm::colDelete));
        w.grdSelectMaterials->horizontalScrollBar()->setValue(1);
        // Lets pending layout and scroll events run before the position is measured again.
        QApplication::processEvents();
        EXPECT_EQ(under(), int(TSelectMaterialsFrm::colDelete));
        w.grdSelectMaterials->horizontalScrollBar()->setValue(0);

        w.SetTicked(0, true);
        QAbstractItemModel* model = w.grdSelectMaterials->model();
        // Compared as colours, since the two models may wrap the same colour in different
        // variants.
        EXPECT_EQ(model->data(model->index(0, TSelectMaterialsFrm::colName), Qt::BackgroundRole).value<QBrush>().color(),
                  tickedName.value<QBrush>().color());
    });
}

// The central case is a list that goes out of date: ticks are made on the rows as loaded, the file
// changes on disk, and Delete has to apply the ticks to the file as it then stands.
TEST_F(DelCopyOnScreen, GridTicksSearchesAndDeletesOnTheFileAsItIsNow) {
    bool closed = false;
    const int result = runGrid([&](TSelectMaterialsFrm& w) {
        EXPECT_EQ(w.TheMaterialCount(), 12);
        EXPECT_EQ(w.windowTitle(), Q("Delete Materials"));
        EXPECT_FALSE(w.btnDelete->isEnabled());
        // Sorted by name and numbered from 1.
        EXPECT_EQ(w.CellText(0, TSelectMaterialsFrm::colName), Q("BUSHL"));
        EXPECT_EQ(w.CellText(11, TSelectMaterialsFrm::colRecord), Q("12"));
        // The header tick ticks and clears every row.
        w.chkHeader->click();
        EXPECT_EQ(w.lblSelected->text(), Q("12"));
        EXPECT_TRUE(w.btnDelete->isEnabled());
        w.chkHeader->click();
        EXPECT_EQ(w.lblSelected->text(), Q("0"));
        EXPECT_FALSE(w.btnDelete->isEnabled());
        // Space on a row's check box ticks it through the grid itself; the row is coloured.
        const int hms1 = rowOf(w, "HMS1");
        QAbstractItemModel* model = w.grdSelectMaterials->model();
        const QModelIndex box = model->index(hms1, TSelectMaterialsFrm::colDelete);
        // Space goes to the current cell, so the tick column must be current before the key is
        // sent.
        w.grdSelectMaterials->setCurrentIndex(box);
        QTest::keyClick(w.grdSelectMaterials, Qt::Key_Space);
        EXPECT_TRUE(w.IsTicked(hms1));
        EXPECT_EQ(w.lblSelected->text(), Q("1"));
        EXPECT_TRUE(w.btnDelete->isEnabled());
        EXPECT_TRUE(model->data(box.siblingAtColumn(TSelectMaterialsFrm::colName), Qt::BackgroundRole).isValid());
        // Takes row 1 when HMS1 happens to be row 0, so that the row checked is a different,
        // unticked one.
        EXPECT_FALSE(model->data(model->index(hms1 == 0 ? 1 : 0, TSelectMaterialsFrm::colName), Qt::BackgroundRole)
                         .isValid());
        QTest::keyClick(w.grdSelectMaterials, Qt::Key_Space);
        EXPECT_FALSE(w.IsTicked(hms1));
        EXPECT_EQ(w.lblSelected->text(), Q("0"));
        EXPECT_FALSE(model->data(box, Qt::BackgroundRole).isValid());
        // Search: the first name beginning with the text, Next wraps round.
        QTest::keyClicks(w.edSearch, Q("fe"));
        EXPECT_EQ(w.CurrentRow(), rowOf(w, "FECR"));
        // Four names begin with "fe". Three steps from FECR reach the last of them, FESI75, and
        // the fourth step comes back to FECR.
        for (int i = 0; i < 3; ++i) w.btnNext->click();
        EXPECT_EQ(w.CurrentRow(), rowOf(w, "FESI75"));
        w.btnNext->click();
        EXPECT_EQ(w.CurrentRow(), rowOf(w, "FECR"));
        // The row found has its name as the current cell: Left and Space tick it.
        QTest::keyClick(w.grdSelectMaterials, Qt::Key_Left);
        QTest::keyClick(w.grdSelectMaterials, Qt::Key_Space);
        EXPECT_TRUE(w.IsTicked(rowOf(w, "FECR")));
        // Clears the tick again because the exact counts further down start from nothing ticked.
        w.SetTicked(rowOf(w, "FECR"), false);
        EXPECT_EQ(w.lblSelected->text(), Q("0"));
        // The search runs again by lot with the same text. Finding nothing must leave the current
        // row where it was.
        w.rbLot->setChecked(true); // "fe" begins no lot
        EXPECT_EQ(w.CurrentRow(), rowOf(w, "FECR"));
        // Tick HMS2 and LIME; meanwhile another program receives onto HMS1 and deletes LIME.
        w.SetTicked(rowOf(w, "HMS2"), true);
        w.SetTicked(rowOf(w, "LIME"), true);
        EXPECT_EQ(w.lblSelected->text(), Q("2"));
        changeOnDisk([](TFenroTuqs& t) {
            find(t, "HMS1", "L1001")->SetQuant(999);
            // Setting Nptr to 0 makes the record no longer live, which is how a delete by another
            // program looks here.
            find(t, "LIME", "F4401")->SetNptr(0);
        });
        // Answering No must leave the window open with its ticks, as the second click relies on
        // them.
        dlg->answers = {Answer::No};
        w.btnDelete->click();
        EXPECT_TRUE(w.isVisible());
        dlg->answers = {Answer::Yes};
        w.btnDelete->click();
        closed = !w.isVisible();
        // Two rows were ticked, but LIME was already gone from the file, so one material is listed
        // as deleted and one monthly line is written. The question still says 2, as it counts
        // ticks.
        EXPECT_EQ(w.DeletedMaterialList().size(), 1u);
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_TRUE(dlg->texts().contains(Q("Are you sure you want to delete 2 record(s)?")));
    EXPECT_FALSE(liveOnDisk("HMS2", "L1002"));
    TFenroTuqs t;
    ASSERT_TRUE(t.LoadFromDataFile(dat()));
    // If the window had saved the list it loaded at the start, this quantity would have gone back
    // to the old one.
    EXPECT_EQ(find(t, "HMS1", "L1001")->Quant(), 999.0f); // the other program's receipt stays
    EXPECT_EQ(monthlyCodes(), QStringList{"99"});
    EXPECT_TRUE(QFile::exists(tmp.path() + QStringLiteral("/user/sortn.out")));
}

// A failed save has to leave everything as it was: the bytes of both files, the open window and
// the empty list of deleted materials.
TEST_F(DelCopyOnScreen, FullDiskAtTickedDeleteKeepsBothFilesAndTheWindow) {
    const QByteArray data = ReadAll(dat());
    const QByteArray pointers = ReadAll(ptr());
    bool stillOpen = false;
    runGrid([&](TSelectMaterialsFrm& w) {
        w.SetTicked(rowOf(w, "HMS2"), true);
        dlg->answers = {Answer::Yes};
        {
            // The limit lasts for this block alone, so it is lifted before the files are read back
            // and any failure is reported.
            FileSizeLimit full(1024);
            w.btnDelete->click();
        }
        // A close that was merely queued would take effect here, so the window is checked
        // afterwards.
        QApplication::processEvents();
        stillOpen = w.isVisible();
        EXPECT_TRUE(w.DeletedMaterialList().empty());
    });
    EXPECT_TRUE(stillOpen);
    // At least two messages: the question before deleting and then the failure.
    EXPECT_GE(dlg->count(), 2) << dlg->texts().join(QLatin1Char('|')).toStdString(); // the save's message
    EXPECT_EQ(ReadAll(dat()), data);
    EXPECT_EQ(ReadAll(ptr()), pointers);
    // The monthly file and sortn.out must not exist, since they would record a delete that did not
    // happen.
    EXPECT_FALSE(QFile::exists(monthly()));
    EXPECT_FALSE(QFile::exists(tmp.path() + QStringLiteral("/user/sortn.out")));
}

// LIME was used on 03/10/26, inside March, and appears in both passes. HMS2 has no last-used date
// and joins it when blank dates are included.
TEST_F(DelCopyOnScreen, ZeroBalanceGridListsOnlyWhatTheFilterTakes) {
    twoAtZero();
    DelZeroFilter.FilterType = dztUsedDate;
    DelZeroFilter.LastUsedDateFrom = QDate(2026, 3, 1).startOfDay();
    DelZeroFilter.LastUsedDateTo = QDate(2026, 3, 31).startOfDay();
    for (bool blanks : {false, true}) {
        DelZeroFilter.IncludeBlankDates = blanks;
        QStringList names;
        // Set again in each pass because it captures that pass's list by reference.
        TSelectMaterialsFrm::OnShown = [&](TSelectMaterialsFrm& w) {
            EXPECT_EQ(w.windowTitle(), Q("Delete Zero Balance Materials"));
            for (int r = 0; r < w.RowCount(); ++r)
                names << w.CellText(r, TSelectMaterialsFrm::colName).trimmed();
            w.done(QDialog::Rejected);
        };
        TSelectMaterialsFrm grid;
        // Here the flag, not SetMode, turns the grid into the zero-balance one, and the title
        // shows it.
        grid.bZeroFilterOption = true;
        grid.pEditOptions = &options;
        grid.exec();
        EXPECT_EQ(names, blanks ? (QStringList{Q("HMS2"), Q("LIME")}) : QStringList{Q("LIME")});
    }
}

TEST_F(DelCopyOnScreen, DeleteAllShowsProgressWritesTheReportAndCloses) {
    twoAtZero();
    // -1 cannot come from the progress bar in this test, so it shows that the hook was never
    // called.
    int progressMax = -1;
    bool progressShown = false;
    TSelectMaterialsFrm::OnProgressShown = [&](TProgBarFrm& p) {
        progressShown = p.isVisible();
        progressMax = p.progressbar->maximum();
        // The delete cannot be broken off once it has begun.
        EXPECT_FALSE(p.btnCancel->isEnabled());
        EXPECT_EQ(p.windowTitle(), Q("Deleting..."));
    };
    TDeleteZeroBalMatZipFrm::OnShown = [](TDeleteZeroBalMatZipFrm& w) {
        EXPECT_TRUE(waitShown(w));
        EXPECT_EQ(w.dtUsedFrom->date(), QDate::currentDate());
        EXPECT_FALSE(w.edSpecific->isEnabled());
        w.rbDeleteAll->setChecked(true);
        EXPECT_EQ(w.btnOK->text(), Q("Delete All Now"));
        w.btnOK->click();
        // Keeps a failed delete from leaving exec() waiting: the failure is noted and the window
        // is closed by hand.
        if (w.isVisible()) {
            ADD_FAILURE() << "the zero-balance window is still open";
            w.done(QDialog::Rejected);
        }
    };
    TDeleteZeroBalMatZipFrm frm;
    frm.pEditOptions = &options;
    EXPECT_EQ(frm.exec(), QDialog::Accepted);
    EXPECT_TRUE(progressShown);
    // The bar runs to the number of materials found, here HMS2 and LIME.
    EXPECT_EQ(progressMax, 2);
    EXPECT_FALSE(liveOnDisk("HMS2", "L1002"));
    EXPECT_FALSE(liveOnDisk("LIME", "F4401"));
    // HMS1 has stock, so it shows that the delete stopped at the zero-balance materials.
    EXPECT_TRUE(liveOnDisk("HMS1", "L1001"));
    EXPECT_EQ(monthlyCodes(), (QStringList{"99", "99"}));
    const QString report = QString::fromLatin1(ReadAll(tmp.path() + QStringLiteral("/user/Spool.txt")));
    EXPECT_TRUE(report.contains(Q("HMS2"))) << report.toStdString();
    EXPECT_TRUE(report.contains(Q("LIME")));
    EXPECT_EQ(DelZeroFilter.FilterType, dztAll); // kept for the run
}

// The untouched sample has no zero-balance material. Both refusals leave the window open, and the
// texts are compared as a whole list, so an extra message or another order fails as well.
TEST_F(DelCopyOnScreen, DeleteAllWithNothingAtZeroSaysSoAndStaysOpen) {
    TDeleteZeroBalMatZipFrm::OnShown = [](TDeleteZeroBalMatZipFrm& w) {
        w.rbDeleteAll->setChecked(true);
        w.btnOK->click();
        EXPECT_TRUE(w.isVisible());
        // "Specific Material File Name:" without a name.
        w.rbSpecific->setChecked(true);
        EXPECT_TRUE(w.edSpecific->isEnabled());
        w.btnOK->click();
        EXPECT_TRUE(w.isVisible());
        w.done(QDialog::Rejected);
    };
    TDeleteZeroBalMatZipFrm frm;
    frm.pEditOptions = &options;
    frm.exec();
    EXPECT_EQ(dlg->texts(), (QStringList{Q("No Zero Balance Materials to Delete"),
                                         Q("Enter a Specific Material File Name")}));
}

// The same rule as for the ticked delete, reached through the other window: a failed save leaves
// no report, no monthly line and no sortn.out behind.
TEST_F(DelCopyOnScreen, FullDiskAtDeleteAllKeepsBothFilesAndTheWindow) {
    twoAtZero();
    const QByteArray data = ReadAll(dat());
    const QByteArray pointers = ReadAll(ptr());
    bool stillOpen = false;
    TDeleteZeroBalMatZipFrm::OnShown = [&](TDeleteZeroBalMatZipFrm& w) {
        w.rbDeleteAll->setChecked(true);
        {
            FileSizeLimit full(1024);
            w.btnOK->click();
        }
        stillOpen = w.isVisible();
        w.done(QDialog::Rejected);
    };
    TDeleteZeroBalMatZipFrm frm;
    frm.pEditOptions = &options;
    frm.exec();
    EXPECT_TRUE(stillOpen);
    // One message is enough here, whereas the ticked delete also has its question counted.
    EXPECT_GE(dlg->count(), 1);
    EXPECT_EQ(ReadAll(dat()), data);
    EXPECT_EQ(ReadAll(ptr()), pointers);
    EXPECT_FALSE(QFile::exists(monthly()));
    EXPECT_FALSE(QFile::exists(tmp.path() + QStringLiteral("/user/Spool.txt")));
    EXPECT_FALSE(QFile::exists(tmp.path() + QStringLiteral("/user/sortn.out")));
}

// ---- copying ----

TEST_F(DelCopyOnScreen, CopyDialogChecksCopiesAndCounts) {
    // Tells the two runs of the copy dialog apart, because the same hook serves both. The first
    // goes through every check; the second sees that the count is back at 0 and closes.
    int opened = 0;
    TCopyMaterialFrm::OnShown = [&](TCopyMaterialFrm& w) {
        ++opened;
        EXPECT_TRUE(waitShown(w));
        EXPECT_EQ(w.lblTotalAdded->text(), Q("0"));
        if (opened == 2) {
            w.btnClose->click();
            return;
        }
        EXPECT_EQ(w.gbFrom->title(), Q("Existing Material File"));
        EXPECT_EQ(w.gbTo->title(), Q("Material File"));
        // Names and lots beyond 10 characters cannot be typed.
        QTest::keyClicks(w.edFromLot, Q("ABCDEFGHIJKL"));
        // Twelve characters are typed and the first ten stay.
        EXPECT_EQ(w.edFromLot->text(), Q("ABCDEFGHIJ"));
        w.edFromLot->clear();
        w.btnAdd->click(); // no source name
        // After the refusal the empty name field holds ten blanks, so its text is no longer empty.
        EXPECT_EQ(w.edFromName->text(), QString(10, QLatin1Char(' ')));
        w.edFromName->setText(Q("HMS1"));
        w.btnAdd->click(); // no new name
        w.edToName->setText(Q("HMS1"));
        w.btnAdd->click(); // HMS1 with a blank lot is not there
        // The steps follow the order of the checks: each click gets past the previous refusal and
        // meets the next one, until the new lot L1001B makes the pair unique.
        w.edFromLot->setText(Q("L1001"));
        w.edToLot->setText(Q("L1001"));
        w.btnAdd->click(); // the same name and lot already exists
        w.edToLot->setText(Q("L1001B"));
        w.btnAdd->click();
        EXPECT_EQ(w.lblTotalAdded->text(), Q("1"));
        // A successful copy clears the new name but not the source. F5 then takes the source name
        // over, so a second copy needs just a new lot.
        EXPECT_EQ(w.edToName->text(), QString());
        EXPECT_EQ(w.edFromName->text(), Q("HMS1")); // the source stays for the next copy
        QTest::keyClick(w.edToName, Qt::Key_F5);
        EXPECT_EQ(w.edToName->text(), Q("HMS1"));
        w.edToLot->setText(Q("L1001C"));
        w.btnAdd->click();
        EXPECT_EQ(w.lblTotalAdded->text(), Q("2"));
        w.btnClose->click();
    };
    // OK opens the copy dialog modally, so each click returns after that dialog has closed, and
    // the kind window is still there for the next one.
    TCopyMatlFromToFrm::OnShown = [&](TCopyMatlFromToFrm& k) {
        EXPECT_TRUE(k.rbFrom[1]->isChecked());
        EXPECT_TRUE(k.rbTo[1]->isChecked());
        // The first kind depends on an installation option, so the expected state is read from the
        // data module.
        EXPECT_EQ(k.rbFrom[0]->isEnabled(), dm->DirEdSpecialOptionAvgMatl());
        k.btnOK->click(); // the first copy dialog
        EXPECT_TRUE(k.isVisible());
        k.btnOK->click(); // a fresh one: the count starts again
        k.btnCancel->click();
    };
    TCopyMatlFromToFrm kinds;
    kinds.AppMode = amMaterial;
    kinds.exec();
    EXPECT_EQ(opened, 2);
    const QStringList t = dlg->texts();
    // Four refusals and two successful copies. Fatal, because the list is indexed below.
    ASSERT_EQ(t.size(), 6) << t.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(t[0], Q("Enter a material name to copy from."));
    EXPECT_EQ(t[1], Q("Enter a valid new Name"));
    EXPECT_EQ(t[2], Q("Material [HMS1 - ] not found."));
    EXPECT_EQ(t[3], Q("Material [HMS1 - L1001] already exists."));
    EXPECT_EQ(t[4], CopiedText(Q("HMS1"), Q("L1001B")));
    EXPECT_TRUE(liveOnDisk("HMS1", "L1001B"));
    EXPECT_TRUE(liveOnDisk("HMS1", "L1001C"));
}

TEST_F(DelCopyOnScreen, CopyFromMarketAsksForTheFileNameAndACancelStopsSilently) {
    // A market/quoted file: the sample materials under the market kind's names.
    for (const char* f : {"Pure.tuq", "Purptr.tuq"}) QFile::remove(home(Q(f)));
    ASSERT_TRUE(QFile::copy(dat(), home(QStringLiteral("Pure.tuq"))));
    ASSERT_TRUE(QFile::copy(ptr(), home(QStringLiteral("Purptr.tuq"))));
    int lookups = 0;
    // Cancels the file name lookup as soon as it opens and counts it, which proves that the copy
    // got as far as asking.
    TfLookupList::OnShown = [&](TfLookupList& l) {
        ++lookups;
        l.reject();
    };
    TCopyMaterialFrm::OnShown = [&](TCopyMaterialFrm& w) {
        EXPECT_EQ(w.gbFrom->title(), Q("Existing Market / Quoted File"));
        // The source exists in the market file and the target lot is new, so the missing file name
        // is all that stands between this click and a copy.
        w.edFromName->setText(Q("FEMN"));
        w.edFromLot->setText(Q("H3301"));
        w.edToName->setText(Q("FEMN"));
        w.edToLot->setText(Q("MKT1"));
        w.btnAdd->click();
        EXPECT_EQ(w.lblTotalAdded->text(), Q("0"));
        w.btnClose->click();
    };
    TCopyMatlFromToFrm::OnShown = [&](TCopyMatlFromToFrm& k) {
        // Only the source kind is changed. The target stays a material file, the combination for
        // which CopyNeedsFileName asks for a name.
        k.rbFrom[4]->setChecked(true);
        k.btnOK->click();
        k.btnCancel->click();
    };
    TCopyMatlFromToFrm kinds;
    kinds.AppMode = amMaterial;
    kinds.exec();
    EXPECT_EQ(lookups, 1);
    // Cancelling is the user's own choice, so no message follows, and the material file gains
    // nothing.
    EXPECT_EQ(dlg->count(), 0) << dlg->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(liveOnDisk("FEMN", "MKT1"));
}
