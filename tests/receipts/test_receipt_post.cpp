// Posting receipts over a sample installation: what the material, average and pointer files
// hold afterwards, the lot-tag numbers, the receipt lines, the finish dialog's choices and
// the options that skip it, and the failures (no file, a full disk, the average save, rows
// no longer on file, a log that cannot be written).
#include "ReceiptTestEnv.h"
#include "records/uLicenseTuq.h"
#include "uRecLog.h"

#include <QFile>
#include <QRegularExpression>

using namespace testing_support;
using namespace receipt;

namespace {

QString Q(const char* s) {
    return QString::fromLatin1(s);
}

// Answers and records of the scripted finish dialog: ok, update and print are what the dialog
// hands back, shown and printEnable note how the posting called it. open() puts the defaults back,
// so a test sets its answers after open() and before post().
struct Finish {
    int shown = 0;
    bool printEnable = true;
    bool ok = true;
    bool update = true;
    bool print = false;
};

// Fixture for one posting after another: open() builds an installation and its bench, receive()
// and addNew() fill rows through the same cell checks as the grid, post() saves, and load() and
// receiptLines() read back what reached the disk.
class ReceiptPostTest : public StartupTest {
public:
    // The bench goes first, while the base fixture and its dialogs still exist; its destructor
    // also empties the global material collections. The older logger's shared instance is dropped
    // so that the next test does not inherit it.
    void TearDown() override {
        bench.reset();
        TRecLog::FreeInstance();
        StartupTest::TearDown();
    }
    ReceiptBench& open(const std::function<void(TDirectTuq&)>& plant = {}) {
        // The old bench must be gone before the new one is made. Its destructor clears the global
        // collections, so a plain assignment, which builds the new bench first, would empty what
        // that one had just loaded.
        bench.reset();
        // The counter gives a test that opens several benches a new folder for each, plant1,
        // plant2 and so on, because the bench needs an empty one.
        const QString root = path(QStringLiteral("plant%1").arg(++m_n));
        QDir().mkpath(root);
        bench = std::make_unique<ReceiptBench>(root, plant);
        bench->dlgs = &*dlg;
        // The licence record is global, so it is read from this installation; otherwise the
        // numbers of an earlier bench would carry over into this one.
        EXPECT_TRUE(LicTuq.Execute(bench->dataDir() + Q("/license.tuq")));
        finish = Finish();
        reports = 0;
        // u and p are outputs: the scripted choices go back to the posting through them, and the
        // result says whether the dialog was accepted. The enable argument is noted for the tests
        // of custom option 57.
        bench->rows->FinishDialog = [this](bool& u, bool& p, bool enable) {
            ++finish.shown;
            finish.printEnable = enable;
            u = finish.update;
            p = finish.print;
            return finish.ok;
        };
        // The rows are copied as text during the call, so later checks do not depend on the item
        // pointers staying valid. The list starts afresh with each report, while the count of
        // reports goes on.
        bench->rows->ReceiptsReport = [this](const std::vector<TMaterialItem*>& items) {
            ++reports;
            reportedItems = int(items.size());
            reportedRows.clear();
            for (const TMaterialItem* e : items)
                reportedRows << QStringLiteral("%1 %2 %3").arg(e->name, e->lot).arg(double(e->totalRecv));
            return true;
        };
        // Drops whatever was shown or queued while opening, so a test counts messages from zero.
        dlg->clear();
        return *bench;
    }
    // The arguments are the choices before the finish dialog. They go through members because the
    // posting writes the user's choices back into them, where a test can read them after the call.
    bool post(bool update = true, bool print = false) {
        m_update = update;
        m_print = print;
        return bench->rows->SaveAll(m_update, m_print);
    }
    QString data(const char* name) const { return bench->dataDir() + QLatin1Char('/') + Q(name); }
    // Reads the file from disk into a collection separate from the bench's. It serves both to
    // check a posting and to play another program that edits the file. Records taken from it
    // belong to it and end with it.
    std::unique_ptr<TFenroTuqs> load(const char* name) const {
        auto c = std::make_unique<TFenroTuqs>();
        EXPECT_TRUE(c->LoadFromDataFile(data(name), false));
        return c;
    }
    // The tests' log clock stands in March 2025, which fixes the monthly file's name. The older
    // logger, when option 34 is on, writes to this file too.
    QStringList receiptLines() const { return FileLines(data("re032025.tuq")); }
    // A new material: the question answered Yes.
    void addNew(int row, const char* name, const char* lot, const char* weight) {
        // The answer has to be queued before the name and lot are typed, since the question comes
        // up while those cells are validated.
        dlg->answers.push_back(platform::Answer::Yes);
        ASSERT_TRUE(bench->accept(row, Q(name), Q(lot)));
        // An empty weight leaves the weight cell as the row was given it.
        if (*weight) {
            ASSERT_TRUE(bench->type(colWeight, row, Q(weight)));
        }
    }
    // For a material that needs no question: no answer is queued here. A failed ASSERT leaves this
    // helper only, and the calling test goes on.
    void receive(int row, const char* name, const char* lot, const char* weight) {
        ASSERT_TRUE(bench->accept(row, Q(name), Q(lot)));
        ASSERT_TRUE(bench->type(colWeight, row, Q(weight)));
    }

    std::unique_ptr<ReceiptBench> bench;
    Finish finish;
    int reports = 0;
    int reportedItems = 0;
    QStringList reportedRows; // "name lot received" of each reported row
    bool m_update = true, m_print = false;

private:
    int m_n = 0;
};

} // namespace

TEST_F(ReceiptPostTest, WeightsReachTheFileAndEachReceiptItsLine) {
    ReceiptBench& b = open();
    receive(1, "FEMN", "H3301", "100");
    receive(2, "LIME", "F4401", "250");
    // another program changes FEMN's cost meanwhile: the posting keeps it
    {
        // The bench has already loaded its own copy with the old cost. The posting must therefore
        // read the file again and add the weight to the fresh record, or the 9.5 saved here would
        // be overwritten.
        const auto mats = load("Fenro.tuq");
        mats->GetItemsByNameLot(Q("FEMN"), Q("H3301"))->SetCost(9.5f);
        ASSERT_TRUE(mats->SaveToDataAndPtrFile(data("Fenro.tuq"), data("Matptr.tuq")));
    }
    ASSERT_TRUE(post());
    EXPECT_EQ(finish.shown, 1);
    EXPECT_TRUE(finish.printEnable);
    EXPECT_FALSE(b.rows->DirtyFlag());
    const auto mats = load("Fenro.tuq");
    const TFenroTuq* femn = mats->GetItemsByNameLot(Q("FEMN"), Q("H3301"));
    ASSERT_NE(femn, nullptr);
    // 12000 on file plus the 100 received; LIME below goes from 40000 to 40250 in the same way.
    EXPECT_EQ(femn->Bquant(), 12100.0f);
    EXPECT_EQ(femn->Quant(), 12100.0f);
    EXPECT_EQ(femn->Cost(), 9.5f);
    EXPECT_EQ(mats->GetItemsByNameLot(Q("LIME"), Q("F4401"))->Bquant(), 40250.0f);
    const QStringList lines = receiptLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].size(), 262);
    // Positions count from 0, so mid(24, 10) is columns 25 to 34, the name. Further down, 44
    // starts the received quantity, 111 is the transaction letter, 119 starts the quantity on hand
    // after the posting, and 245 is the kind letter.
    EXPECT_EQ(lines[0].mid(24, 10), Q("FEMN      "));
    EXPECT_EQ(lines[0].mid(44, 9), Q("   100.00"));
    EXPECT_EQ(lines[0].mid(111, 1), Q("R"));
    EXPECT_EQ(lines[0].mid(119, 12), Q("    12100.00"));
    EXPECT_EQ(lines[0].mid(245, 1), Q("m"));
    EXPECT_EQ(lines[1].mid(24, 10), Q("LIME      "));
    // the sort output of the material kind
    EXPECT_TRUE(QFile::exists(IncludeTrailingPathDelimiter(ZynIni.UserDir()) + Q("sortn.out")));
    EXPECT_EQ(reports, 0); // no report asked for
    EXPECT_EQ(dlg->count(), 0) << dlg->texts().join(u'|').toStdString();
}

TEST_F(ReceiptPostTest, PostingsAsATable) {
    // One posting scenario: plant changes the options before the data module is made, and run
    // receives the fixture so that a captureless lambda can use its helpers. A failed ASSERT in
    // run ends that case alone, and the loop goes on to the next.
    struct Case {
        const char* what;
        std::function<void(TDirectTuq&)> plant;
        std::function<void(ReceiptPostTest&)> run;
    };
    const Case cases[] = {
        {"update No: quantities on file stay, lines and new materials still go",
         {},
         [](ReceiptPostTest& t) {
             t.receive(1, "FEMN", "H3301", "100");
             t.addNew(2, "SLAG", "S1", "20");
             t.finish.update = false;
             ASSERT_TRUE(t.post());
             const auto mats = t.load("Fenro.tuq");
             // With update refused, FEMN keeps its 12000 although its receipt line still shows
             // 100. The new SLAG record has no earlier quantity to protect and is stored with its
             // 20.
             EXPECT_EQ(mats->GetItemsByNameLot(Q("FEMN"), Q("H3301"))->Bquant(), 12000.0f);
             const TFenroTuq* slag = mats->GetItemsByNameLot(Q("SLAG"), Q("S1"));
             ASSERT_NE(slag, nullptr);
             EXPECT_EQ(slag->Bquant(), 20.0f);
             const QStringList lines = t.receiptLines();
             ASSERT_EQ(lines.size(), 2);
             EXPECT_EQ(lines[0].mid(44, 9), Q("   100.00"));
             EXPECT_EQ(lines[1].mid(44, 9), Q("    20.00"));
             EXPECT_FALSE(t.m_update); // the choice is kept for the next posting
         }},
        {"two new materials and one blank slot: the first takes it, the second is appended",
         {},
         [](ReceiptPostTest& t) {
             // Taken before the posting to find the slot of a deleted or unused record, so that
             // the check can tell reuse of that slot from appending.
             const auto before = t.load("Fenro.tuq");
             int blank = -1;
             for (int i = 0; i < before->Count(); ++i)
                 if (!before->Items(i)->IsLive()) blank = i;
             ASSERT_GE(blank, 0);
             const QString next = LicTuq.Execute(t.data("license.tuq")) ? LicTuq.GetZyn_No() : QString();
             t.addNew(1, "NEW1", "N1", "10");
             t.addNew(2, "NEW2", "N2", "20");
             ASSERT_TRUE(t.post());
             const auto mats = t.load("Fenro.tuq");
             // Two materials but one more record: NEW1 fills the blank slot and NEW2 lands at the
             // end.
             ASSERT_EQ(mats->Count(), before->Count() + 1);
             EXPECT_EQ(mats->Items(blank)->Name_X().trimmed(), Q("NEW1"));
             EXPECT_TRUE(mats->Items(blank)->IsLive());
             EXPECT_EQ(mats->Items(mats->Count() - 1)->Name_X().trimmed(), Q("NEW2"));
             const QString lic1 = mats->Items(blank)->Zyn_Lic_No(),
                           lic2 = mats->Items(mats->Count() - 1)->Zyn_Lic_No();
             // The numbers are compared as text. Both must lie beyond the one read before the
             // posting, and they rise in row order, so no two new materials share a number.
             EXPECT_GT(lic1, next);
             EXPECT_GT(lic2, lic1);
             TMatPtrTuqs ptrs;
             ASSERT_TRUE(ptrs.LoadFromDataFile(t.data("Matptr.tuq"), false));
             EXPECT_NE(ptrs.GetItemsByNameLot(Q("NEW1"), Q("N1")), nullptr);
             EXPECT_NE(ptrs.GetItemsByNameLot(Q("NEW2"), Q("N2")), nullptr);
         }},
        {"AVERAGE in lower case goes to the average file, without an older-log line",
         [](TDirectTuq& d) { d.SetSpOpt(34, Q("y")); },
         [](ReceiptPostTest& t) {
             t.addNew(1, "SLAG", "average", "30");
             t.addNew(2, "SCALE", "K1", "40");
             ASSERT_TRUE(t.post());
             const auto avgs = t.load("Average.tuq");
             const TFenroTuq* slag = avgs->GetItemsByNameLot(Q("SLAG"), Q("AVERAGE"));
             ASSERT_NE(slag, nullptr);
             // The lot typed as "average" is stored in capitals and padded to its ten characters.
             EXPECT_EQ(slag->Lot(), Q("AVERAGE   "));
             EXPECT_EQ(slag->Bquant(), 30.0f);
             const auto mats = t.load("Fenro.tuq");
             EXPECT_EQ(mats->GetItemsByNameLot(Q("SLAG"), Q("AVERAGE")), nullptr);
             ASSERT_NE(mats->GetItemsByNameLot(Q("SCALE"), Q("K1")), nullptr);
             // the material's line, its older line (option 34, same monthly name, same
             // folder), then the average's line (kind "a": no file letter)
             const QStringList lines = t.receiptLines();
             // SLAG was entered on row 1 but its line comes last, because the material rows are
             // posted and logged before the average rows. With option 34 the material has two
             // lines, "R" and "I", and the average has one: 2 + 1 = 3.
             ASSERT_EQ(lines.size(), 3);
             EXPECT_EQ(lines[0].mid(24, 10), Q("SCALE     "));
             EXPECT_EQ(lines[0].mid(111, 1), Q("R"));
             EXPECT_EQ(lines[1].mid(24, 10), Q("SCALE     "));
             EXPECT_EQ(lines[1].mid(111, 1), Q("I"));
             EXPECT_EQ(lines[2].mid(24, 10), Q("SLAG      "));
             EXPECT_EQ(lines[2].mid(34, 10), Q("AVERAGE   "));
             EXPECT_EQ(lines[2].mid(245, 1), Q(" "));
             // The row on the bench holds the capitals as well, not just the saved record.
             EXPECT_EQ(t.bench->rows->Entry(0)->lot, Q("AVERAGE"));
         }},
        {"the average file is read again: what another program saved there stays",
         {},
         [](ReceiptPostTest& t) {
             t.addNew(1, "SLAG", "AVERAGE", "30");
             {
                 // This edit happens after the bench loaded its averages and after the row was
                 // entered, so a posting that saved the bench's older copy would lose the 4.25.
                 auto avgs = t.load("Average.tuq");
                 avgs->GetItemsByNameLot(Q("HMS-AVG"), Q("AVG"))->SetCost(4.25f);
                 ASSERT_TRUE(avgs->SaveToDataAndPtrFile(t.data("Average.tuq"), t.data("Avgptr.tuq")));
             }
             ASSERT_TRUE(t.post());
             const auto avgs = t.load("Average.tuq");
             EXPECT_EQ(avgs->GetItemsByNameLot(Q("HMS-AVG"), Q("AVG"))->Cost(), 4.25f);
             EXPECT_NE(avgs->GetItemsByNameLot(Q("SLAG"), Q("AVERAGE")), nullptr);
         }},
        {"option 86: no finish dialog, no report without option 57",
         [](TDirectTuq& d) { d.SetSpOpt(86, Q("y")); },
         [](ReceiptPostTest& t) {
             t.receive(1, "FEMN", "H3301", "1");
             // With no dialog to change them, the values passed in are the final choices.
             ASSERT_TRUE(t.post(true, false));
             EXPECT_EQ(t.finish.shown, 0);
             EXPECT_EQ(t.reports, 0);
         }},
        {"option 86 and custom option 57: the report all the same",
         [](TDirectTuq& d) {
             d.SetSpOpt(86, Q("y"));
             d.SetCustOpt(57, Q("y"));
         },
         [](ReceiptPostTest& t) {
             t.receive(1, "FEMN", "H3301", "1");
             ASSERT_TRUE(t.post(true, false));
             EXPECT_EQ(t.finish.shown, 0);
             // Printing was passed as false, so the one report comes from custom option 57
             // overriding that choice.
             EXPECT_EQ(t.reports, 1);
         }},
        {"custom option 57: the print choice cannot be made and the report is written",
         [](TDirectTuq& d) { d.SetCustOpt(57, Q("y")); },
         [](ReceiptPostTest& t) {
             t.receive(1, "FEMN", "H3301", "1");
             t.receive(2, "LIME", "F4401", "2");
             ASSERT_TRUE(t.post());
             EXPECT_EQ(t.finish.shown, 1);
             EXPECT_FALSE(t.finish.printEnable);
             // finish.print is still false here: the report is due to the option and not to an
             // answer from the dialog.
             EXPECT_EQ(t.reports, 1);
             EXPECT_EQ(t.reportedItems, 2);
         }},
        {"print chosen: the report",
         {},
         [](ReceiptPostTest& t) {
             t.receive(1, "FEMN", "H3301", "1");
             t.finish.print = true;
             ASSERT_TRUE(t.post());
             EXPECT_EQ(t.reports, 1);
             EXPECT_TRUE(t.m_print);
         }},
        {"the finish dialog cancelled: nothing written, the rows stay",
         {},
         [](ReceiptPostTest& t) {
             t.receive(1, "FEMN", "H3301", "5");
             // The whole file is compared byte for byte, which would also show a rewrite that left
             // the quantities alone.
             const QByteArray before = ReadAll(t.data("Fenro.tuq"));
             t.finish.ok = false;
             EXPECT_FALSE(t.post());
             EXPECT_EQ(ReadAll(t.data("Fenro.tuq")), before);
             EXPECT_TRUE(t.receiptLines().isEmpty());
             EXPECT_EQ(t.bench->rows->Count(), 1);
             EXPECT_TRUE(t.bench->rows->DirtyFlag());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new installation, so files, options, rows and queued answers do not
        // leak from one case into the next.
        open(c.plant);
        ASSERT_TRUE(bench->ok);
        c.run(*this);
        // nothing but the questions of the new materials
        const QStringList others = dlg->texts().filter(QRegularExpression(Q("^(?!Add New Material\\?)")));
        EXPECT_TRUE(others.isEmpty()) << others.join(u'|').toStdString();
    }
}

TEST_F(ReceiptPostTest, AMissingMaterialFileWritesNothing) {
    open();
    receive(1, "FEMN", "H3301", "5");
    // Removed after the bench has loaded it, so the rows are valid and the failure comes from the
    // posting's own refresh. The posting must stop there rather than write a new file from the
    // copy in memory.
    ASSERT_TRUE(QFile::remove(data("Fenro.tuq")));
    const QByteArray ptr = ReadAll(data("Matptr.tuq"));
    EXPECT_FALSE(post());
    EXPECT_EQ(dlg->texts(), QStringList{Q("ERROR: Failed to Refresh the latest Material data: ") +
                                        bench->edit.SelectDatFileFullPath()});
    EXPECT_FALSE(QFile::exists(data("Fenro.tuq")));
    EXPECT_EQ(ReadAll(data("Matptr.tuq")), ptr);
    EXPECT_TRUE(receiptLines().isEmpty());
    EXPECT_EQ(bench->rows->Count(), 1);
    // a damaged file the same way
    ASSERT_TRUE(WriteAll(data("Fenro.tuq"), QByteArray(700, 'x')));
    dlg->clear();
    // The row from the first attempt is still there, so this is a real second posting. A file that
    // does not load must be left as it is, 700 bytes and all, with a single message.
    EXPECT_FALSE(post());
    EXPECT_EQ(dlg->count(), 1);
    EXPECT_EQ(ReadAll(data("Fenro.tuq")), QByteArray(700, 'x'));
}

TEST_F(ReceiptPostTest, AFullDiskLeavesBothFilesAndLogsNothing) {
    open();
    receive(1, "FEMN", "H3301", "5");
    addNew(2, "NEW1", "N1", "10");
    const QByteArray dat = ReadAll(data("Fenro.tuq")), ptr = ReadAll(data("Matptr.tuq"));
    dlg->clear();
    bool posted = true;
    {
        // The limit lasts for this block. It is lifted before the checks and the retry, which need
        // to read and write normally.
        FileSizeLimit full(4096);
        posted = post();
    }
    EXPECT_FALSE(posted);
    EXPECT_TRUE(dlg->texts().contains(Q("ERROR: Failed to Save Material data.")))
        << dlg->texts().join(u'|').toStdString();
    ExpectSameBytes(ReadAll(data("Fenro.tuq")), dat);
    ExpectSameBytes(ReadAll(data("Matptr.tuq")), ptr);
    EXPECT_TRUE(receiptLines().isEmpty());
    EXPECT_EQ(bench->rows->Count(), 2);
    // The rows must survive and still count as unsaved, since the user's entries exist nowhere
    // else after the failed save.
    EXPECT_TRUE(bench->rows->DirtyFlag());
    // a retry posts once: the weight is not added twice
    dlg->clear();
    ASSERT_TRUE(post());
    const auto mats = load("Fenro.tuq");
    // 12000 + 5. A result of 12010 would mean that the failed attempt had left its addition in the
    // records the retry started from.
    EXPECT_EQ(mats->GetItemsByNameLot(Q("FEMN"), Q("H3301"))->Bquant(), 12005.0f);
    EXPECT_NE(mats->GetItemsByNameLot(Q("NEW1"), Q("N1")), nullptr);
    EXPECT_EQ(receiptLines().size(), 2);
}

TEST_F(ReceiptPostTest, AFailedAverageSaveKeepsOnlyTheAverageRows) {
    open();
    receive(1, "FEMN", "H3301", "5");
    addNew(2, "SLAG", "AVERAGE", "30");
    receive(3, "LIME", "F4401", "7");
    // the average pointer file cannot be replaced
    ASSERT_TRUE(QFile::remove(data("Avgptr.tuq")));
    // A folder under the pointer file's name makes the average save fail while the material save,
    // which does not touch that name, still succeeds.
    ASSERT_TRUE(QDir().mkpath(data("Avgptr.tuq")));
    dlg->clear();
    // The result is false even though the material half is on disk, so the caller knows that rows
    // remain.
    EXPECT_FALSE(post());
    EXPECT_TRUE(dlg->texts().contains(Q("ERROR: Failed to Save Template data.")))
        << dlg->texts().join(u'|').toStdString();
    // the material file holds its rows; only the average row stays, ready to post again
    EXPECT_EQ(load("Fenro.tuq")->GetItemsByNameLot(Q("FEMN"), Q("H3301"))->Bquant(), 12005.0f);
    // FEMN and LIME were on rows 1 and 3, around the average row. Both must go, and SLAG moves up
    // to number 1 with the empty entry row after it as number 2. Rows left behind would be posted
    // twice by a retry.
    ASSERT_EQ(bench->rows->Count(), 1);
    EXPECT_EQ(bench->rows->Entry(0)->name, Q("SLAG"));
    EXPECT_EQ(bench->column(colName), (QStringList{Q("SLAG"), QString()}));
    EXPECT_EQ(bench->column(colRowNo), (QStringList{Q("1"), Q("2")}));
    EXPECT_TRUE(bench->rows->DirtyFlag());
    EXPECT_EQ(receiptLines().size(), 2); // FEMN and LIME, not the average row
    // the retry posts the average row alone
    ASSERT_TRUE(QDir().rmdir(data("Avgptr.tuq")));
    dlg->clear();
    ASSERT_TRUE(post());
    // Still 12005: the retry did not add FEMN's 5 again. The log grows from two lines to three,
    // for the average row.
    EXPECT_EQ(load("Fenro.tuq")->GetItemsByNameLot(Q("FEMN"), Q("H3301"))->Bquant(), 12005.0f);
    EXPECT_NE(load("Average.tuq")->GetItemsByNameLot(Q("SLAG"), Q("AVERAGE")), nullptr);
    EXPECT_EQ(receiptLines().size(), 3);
}

TEST_F(ReceiptPostTest, RowsNoLongerOnFileAreNamedInOneMessage) {
    open();
    receive(1, "FEMN", "H3301", "5");
    receive(2, "FECR", "H3303", "6");
    receive(3, "LIME", "F4401", "7");
    {
        const auto mats = load("Fenro.tuq");
        // With the pointer number at 0 the record no longer counts as on file, so the posting
        // finds no match for the row when it reads the file again.
        mats->GetItemsByNameLot(Q("FEMN"), Q("H3301"))->SetNptr(0);
        mats->GetItemsByNameLot(Q("FECR"), Q("H3303"))->SetNptr(0);
        ASSERT_TRUE(mats->SaveToDataAndPtrFile(data("Fenro.tuq"), data("Matptr.tuq")));
    }
    // Missing materials do not fail the posting: it returns true, posts the LIME row and names the
    // other two in one message, in row order.
    ASSERT_TRUE(post());
    ASSERT_EQ(dlg->count(), 1);
    EXPECT_EQ(
        dlg->texts().first(),
        Q("These receipts were not posted: their materials are no longer on file.\nFEMN H3301\nFECR H3303"));
    EXPECT_EQ(receiptLines().size(), 1);
    EXPECT_EQ(load("Fenro.tuq")->GetItemsByNameLot(Q("LIME"), Q("F4401"))->Bquant(), 40007.0f);
}

TEST_F(ReceiptPostTest, ALogThatCannotBeWrittenIsNamedOnceAndThePostingStands) {
    // Option 34 makes both loggers aim at the same monthly file, so the posting meets more than
    // one write failure and must still report the name once.
    open([](TDirectTuq& d) { d.SetSpOpt(34, Q("y")); });
    receive(1, "FEMN", "H3301", "5");
    addNew(2, "NEW1", "N1", "10");
    // A folder under the log's name cannot be opened for appending.
    ASSERT_TRUE(QDir().mkpath(data("re032025.tuq")));
    dlg->clear();
    // The material file is saved by the time the log fails. Returning false would invite a retry
    // that adds the 5 a second time.
    EXPECT_TRUE(post());
    EXPECT_EQ(dlg->texts(), QStringList{Q("Error writing %1.").arg(data("re032025.tuq"))});
    EXPECT_EQ(load("Fenro.tuq")->GetItemsByNameLot(Q("FEMN"), Q("H3301"))->Bquant(), 12005.0f);
    EXPECT_NE(load("Fenro.tuq")->GetItemsByNameLot(Q("NEW1"), Q("N1")), nullptr);
}

TEST_F(ReceiptPostTest, ANewMaterialReceivedOnTwoRowsTakesBothWeights) {
    ReceiptBench& b = open();
    addNew(1, "NEWMAT", "N-7", "200");
    // The same name and lot again, in another letter case: a second accepted row.
    receive(2, "NEWMAT", "n-7", "30");
    receive(3, "FEMN", "H3301", "5");
    ASSERT_EQ(b.rows->Count(), 3);
    // The second row found the material still waiting on row 1, without regard to letter case. It
    // is therefore a receipt against that material and not another addition, and no question was
    // queued for it.
    EXPECT_EQ(b.rows->Entry(1)->editMode, emView);
    dlg->clear();
    finish.print = true;
    ASSERT_TRUE(post());
    EXPECT_EQ(dlg->count(), 0) << dlg->texts().join(u'|').toStdString();
    const auto mats = load("Fenro.tuq");
    const TFenroTuq* added = mats->GetItemsByNameLot(Q("NEWMAT"), Q("N-7"));
    ASSERT_NE(added, nullptr);
    // 200 + 30: the second row's weight must reach the record that the first row creates in the
    // same posting.
    EXPECT_EQ(added->Bquant(), 230.0f);
    EXPECT_EQ(added->Quant(), 230.0f);
    int count = 0;
    // Blank slots are skipped, and names are compared trimmed and without regard to case, so a
    // duplicate record would be counted even if its lot were spelled "n-7".
    for (int i = 0; i < mats->Count(); ++i)
        if (mats->Items(i)->IsLive() && IsSameText(Trim(mats->Items(i)->Name_X()), Q("NEWMAT"))) ++count;
    EXPECT_EQ(count, 1);
    // One receipt line for each row, both under the new material's lot-tag number.
    const QStringList lines = receiptLines();
    ASSERT_EQ(lines.size(), 3);
    QStringList weights;
    for (const QString& l : lines)
        if (l.mid(24, 10) == Q("NEWMAT    ")) {
            weights << l.mid(44, 9).trimmed();
            // Columns 20 to 24 hold the lot-tag number. The second row must pick up the number
            // given during this posting, as it had none of its own from the file.
            EXPECT_EQ(l.mid(19, 5), added->Zyn_Lic_No());
        }
    EXPECT_EQ(weights, (QStringList{Q("200.00"), Q("30.00")}));
    // The report shows what each row received, 200 and 30, not the material's total of 230. The
    // lot typed as "n-7" appears in the first row's spelling.
    EXPECT_EQ(reportedRows, (QStringList{Q("NEWMAT N-7 200"), Q("NEWMAT N-7 30"), Q("FEMN H3301 5")}));
}

TEST_F(ReceiptPostTest, TheReportLeavesOutRowsThatWereNotPosted) {
    open();
    receive(1, "FEMN", "H3301", "5");
    receive(2, "LIME", "F4401", "7");
    {
        const auto mats = load("Fenro.tuq");
        // Taken off file after the row was accepted, so the row looks good on the sheet and is
        // turned down only during the posting.
        mats->GetItemsByNameLot(Q("FEMN"), Q("H3301"))->SetNptr(0);
        ASSERT_TRUE(mats->SaveToDataAndPtrFile(data("Fenro.tuq"), data("Matptr.tuq")));
    }
    finish.print = true;
    ASSERT_TRUE(post());
    ASSERT_EQ(dlg->count(), 1);
    EXPECT_TRUE(dlg->texts().first().endsWith(Q("\nFEMN H3301")));
    EXPECT_EQ(reports, 1);
    // The report must agree with the files: FEMN is named in the message and appears in neither
    // the report nor the log.
    EXPECT_EQ(reportedRows, QStringList{Q("LIME F4401 7")});
    EXPECT_EQ(receiptLines().size(), 1);
}
