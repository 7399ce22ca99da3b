// Merge and the two weight transfers on plain cell tables over a sample installation: the
// worked numbers, the change-log lines and month-to-date entries read back from their files,
// the save onto the file as it stands, and a full disk that leaves both files, and the logs,
// as they were.
#include "MatLogTestEnv.h"
#include "config/uDirectTuq.h"
#include "platform/Dialogs.h"
#include "records/uLicenseTuq.h"
#include "records/uMtdTuq.h"
#include "uMatUtilityMergMatls.h"
#include "uMatUtilityWgtManyToOne.h"

#include <QFile>
#include <functional>

using namespace testing_support;
using platform::Answer;

namespace {

QString Q(const char* s) { return QString::fromUtf8(s); }

// One inventory row for write(). The one qty becomes both quantity and book quantity, and the one
// cost fills the three cost fields and the analysis of C. A punit equal to qty makes the lot a
// single piece, for example 50 in pieces of 50.
struct Mat {
    const char* name;
    const char* lot;
    float qty;
    float cost;
    float punit;
    const char* acct;
};

// Fixture shared by all the tests: a data file and its pointer file in the test home, and two
// grids that play the form. A test writes the inventory, calls Setup on a utility with the grids,
// types cells through the validators, queues dialog answers, runs Execute, and then reads the
// results back from disk and not from the utility's memory.
class TransferTest : public MatLogTest {
public:
    // Options 48 and 77 live in the global DirectTuq, so their values are kept before both are set
    // to "n". Cases that need another value set it themselves.
    void SetUp() override {
        MatLogTest::SetUp();
        m_cust77 = DirectTuq.GetCustOpt(77);
        m_sp48 = DirectTuq.Spopt(48);
        DirectTuq.SetSpOpt(48, Q("n"));
        setCust77(Q("n"));
        ASSERT_TRUE(LicTuq.Execute(home(Q("license.tuq")))); // this installation's counter
    }
    // Puts the two options back before the base class tears down, so that a test that switched
    // them on does not change the costing in later tests.
    void TearDown() override {
        DirectTuq.SetSpOpt(48, m_sp48);
        setCust77(m_cust77);
        MatLogTest::TearDown();
    }
    static void setCust77(const QString& v) { DirectTuq.SetCustOpt(77, v); }
    QString dat() const { return home(Q("Fenro.tuq")); }
    QString ptr() const { return home(Q("Matptr.tuq")); }
    // The inventory: the given materials after one deleted record.
    void write(std::initializer_list<Mat> mats) {
        // The first record has Nptr 0, which marks it deleted, while the given materials have 1.
        // It leaves a free slot at index 0, which the merge test expects the new record to fill.
        TFenroTuqs t;
        TFenroTuq* d = t.Add();
        d->SetName_X(Q("GONE"));
        d->SetLot(Q("G1"));
        d->SetNptr(0);
        for (const Mat& m : mats) {
            TFenroTuq* r = t.Add();
            r->SetNptr(1);
            r->SetName_X(QString::fromLatin1(m.name));
            r->SetLot(QString::fromLatin1(m.lot));
            r->SetQuant(m.qty);
            r->SetBquant(m.qty);
            r->SetCost(m.cost);
            r->SetOcost(m.cost);
            r->SetStcost(m.cost);
            r->SetPunit(m.punit);
            r->SetAcct(QString::fromLatin1(m.acct));
            r->SetLoc(Q("YARD"));
            // The number ends in the last character of the lot, so L1 gets 00001 and L2 gets
            // 00002.
            r->SetZyn_Lic_No(Q("0000") + QString::fromLatin1(m.lot).right(1));
            r->SetNel(2);
            r->SetElmt(1, Q("C"));
            r->SetAnal(1, m.cost);
            r->SetElmt(2, Q("MN"));
            r->SetAnal(2, 1);
            r->SetBal(Q("FE"));
            r->SetBalan(97);
            r->SetMrecv(90);
        }
        ASSERT_TRUE(t.SaveToDataAndPtrFile(dat(), ptr()));
    }
    // Loads the file afresh and returns a copy, because the found record belongs to the local
    // table. A missing material comes back as a default record, so the caller's comparisons work
    // on that and no null pointer is followed.
    TFenroTuq read(const char* name, const char* lot) const {
        TFenroTuqs t;
        t.LoadFromDataFile(dat());
        const TFenroTuq* m = t.GetItemsByNameLot(QString::fromLatin1(name), QString::fromLatin1(lot));
        return m ? *m : TFenroTuq();
    }
    // The change-log lines written: code and name of each.
    QStringList logged() const {
        // The code is taken from the two characters at offset 19 and the name from the ten at
        // offset 28. The length test drops short pieces such as the empty one after the last
        // newline.
        QStringList out;
        for (const QByteArray& l : ReadAll(monthly()).split('\n'))
            if (l.size() > 40) out << QString::fromLatin1(l.mid(19, 2) + " " + l.mid(28, 10).trimmed());
        return out;
    }
    // Types one cell as the form would: the raw text goes into the grid first, then the validator
    // runs and may change the text, and the result is written back if it was accepted. A refused
    // text therefore stays in the grid, and a test that goes on must blank it itself.
    bool cell(TMatUtilBase& u, TMatUtilGrid& g, int col, int row, const char* text, bool top = false) {
        g.SetCells(col, row, QString::fromLatin1(text));
        QString v = QString::fromLatin1(text);
        bool valid = true;
        if (top)
            u.ValidateOrigMatl(col, row, v, valid);
        else
            u.MaterialListCellValidate(col, row, v, valid);
        if (valid) g.SetCells(col, row, v);
        return valid;
    }
    // Fills a list row in the order name, lot, quantity. The lot is checked together with the name
    // already in the row, and the quantity belongs to the material those two pick.
    void row(TMatUtilBase& u, int r, const char* name, const char* lot, const char* qty) {
        EXPECT_TRUE(cell(u, list, 1, r, name));
        EXPECT_TRUE(cell(u, list, 2, r, lot));
        EXPECT_TRUE(cell(u, list, 4, r, qty));
    }

    // Utilities are given pointers to these two grids. Assigning a fresh grid clears the cells but
    // keeps the address; a utility set up earlier would then see the new cells, so each fresh pair
    // is followed by a new Setup.
    TMatUtilGrid top{7, 2};
    TMatUtilGrid list{7, 2};
    QString m_cust77, m_sp48;
};

} // namespace

TEST_F(TransferTest, MergeAveragesTheSourcesIntoANewMaterial) {
    write({{"SRC1", "L1", 100, 2.0f, 1, "10100"}, {"SRC2", "L2", 500, 4.0f, 1, "10300"}});
    spOpt(32, true); // month-to-date receipts
    {
        // The month-to-date file starts with its period and no entries, so a MERGED entry found at
        // the end must come from the merge.
        TMtdTuqs m;
        m.from_date = Q("03/01/25");
        m.to_date = Q("03/31/25");
        m.SaveToDataFile(home(Q("mtd.tuq")), false);
    }
    // Read before the merge, because the merged record is expected to carry the number that
    // follows this one.
    const QString licBefore = [] {
        TLicTuq l;
        l.Execute(IncludeTrailingPathDelimiter(ZynIni.HomeDir()) + Q("license.tuq"));
        return l.GetZyn_No();
    }();
    TMatUtilMergeMatls u(2);
    u.Setup(&top, &list, dat(), ptr());
    EXPECT_EQ(list.RowCount(), 10);
    EXPECT_EQ(top.Cells(5, 0), Q("To Location"));
    // Typed in lower case, the pair must still find SRC1/L1.
    row(u, 1, "src1", "l1", "100");
    row(u, 2, "SRC2", "L2", "300");
    // The new material takes the account of the first list row, 10100, and not that of the larger
    // source.
    EXPECT_EQ(u.Merge1stAcct(), Q("10100"));
    EXPECT_EQ(top.Cells(4, 1), Q("400.00")); // the new material: the total
    // a source that is not there, a new name that exists
    EXPECT_FALSE(cell(u, list, 2, 3, "NOLOT"));
    EXPECT_EQ(list.InvalidEntryTitle, Q("Enter a Valid Material Name/Lot"));
    // The refused lot is still in the grid; it is blanked so that row 3 is empty when Execute goes
    // through the list.
    list.SetCells(2, 3, QString());
    // Writing the name directly skips its check, so the refusal comes from the lot, when name and
    // lot together match a record in the file.
    top.SetCells(1, 1, Q("SRC1"));
    EXPECT_FALSE(cell(u, top, 2, 1, "L1", true));
    EXPECT_EQ(top.InvalidEntryText, Q("Already Exists"));
    top.SetCells(2, 1, QString());
    EXPECT_TRUE(cell(u, top, 1, 1, "MERGED", true));
    EXPECT_TRUE(cell(u, top, 2, 1, "M1", true));
    top.SetCells(5, 1, Q("BAY-9"));
    // Answers are queued before the call that asks. This Yes is for the question Execute puts
    // before it saves.
    dlg->answers = {Answer::Yes};
    ASSERT_TRUE(u.Execute());
    const TFenroTuq m = read("MERGED", "M1");
    EXPECT_FLOAT_EQ(m.Bquant(), 400);
    EXPECT_FLOAT_EQ(m.Quant(), 400);
    // The cost is weighted by the amounts taken, not by what the sources hold: (100 x 2.0 + 300 x
    // 4.0) / 400 = 3.5. With the full 500 of SRC2 it would be 3.67.
    EXPECT_FLOAT_EQ(m.Cost(), 3.5f);
    // The merged lot counts as one piece, so its piece weight equals the total of 400.
    EXPECT_FLOAT_EQ(m.Punit(), 400);
    EXPECT_FLOAT_EQ(m.Org_Book_Qty(), 400);
    EXPECT_EQ(m.Wa(), Q("n"));
    EXPECT_EQ(m.Acct().trimmed(), Q("10100"));
    EXPECT_EQ(m.Loc().trimmed(), Q("BAY-9"));
    EXPECT_EQ(m.Zyn_Lic_No(), TLicTuq::CalcNextLicNo(licBefore));
    EXPECT_TRUE(m.IsLive());
    EXPECT_FLOAT_EQ(read("SRC1", "L1").Quant(), 0);
    // 500 less the 300 taken.
    EXPECT_FLOAT_EQ(read("SRC2", "L2").Bquant(), 200);
    // the merged record took the deleted record's place
    TFenroTuqs all;
    all.LoadFromDataFile(dat());
    EXPECT_EQ(all.Items(0)->Name_X().trimmed(), Q("MERGED"));
    // The order matters here: the new material's line comes first, then a 42 and a 45 line for
    // each source in list order.
    EXPECT_EQ(logged(), (QStringList{Q("92 MERGED"), Q("42 SRC1"), Q("45 SRC1"), Q("42 SRC2"), Q("45 SRC2")}));
    TMtdTuqs mtd;
    ASSERT_TRUE(mtd.LoadFromDataFile(home(Q("mtd.tuq")), false));
    bool found = false;
    for (int i = 0; i < mtd.Count(); ++i) found |= mtd.Items(i)->mtd_nam().trimmed() == Q("MERGED");
    EXPECT_TRUE(found);
}

// The merged record keeps its balance element apart from the other elements: its balance is
// the sources' balances averaged by the weights taken, and the element list holds only the
// others, however many sources there are.
TEST_F(TransferTest, MergeKeepsTheBalanceElementApart) {
    struct Src {
        const char* name;
        const char* qty;
        std::vector<std::pair<const char*, float>> anal;
        const char* bal;
        float balan;
    };
    // In the first case 100 and 300 are taken: C is (100 x 0.2 + 300 x 0.6) / 400 = 0.5, MN is 300
    // x 1.0 / 400 = 0.75 because the first source has none, and the balance is (100 x 99.8 + 300 x
    // 98.4) / 400 = 98.75. In the fourth the balance element changes to CU, so the first source's
    // iron moves into the list as 100 x 99.0 / 200 = 49.5.
    struct Case {
        const char* what;
        std::vector<Src> sources;
        std::vector<std::pair<const char*, float>> anal; // the merged record's list, in plant order
        const char* bal;
        float balan;
    } cases[] = {
        {"two sources",
         {{"A", "100", {{"C", 0.2f}}, "FE", 99.8f}, {"B", "300", {{"C", 0.6f}, {"MN", 1.0f}}, "FE", 98.4f}},
         {{"C", 0.5f}, {"MN", 0.75f}},
         "FE",
         98.75f},
        {"three sources: the running balance goes on from one to the next",
         {{"A", "100", {{"C", 0.2f}}, "FE", 99.8f},
          {"B", "100", {{"C", 0.6f}}, "FE", 99.4f},
          {"C", "200", {{"SI", 2.0f}}, "FE", 98.0f}},
         {{"C", 0.2f}, {"SI", 1.0f}},
         "FE",
         98.8f},
        {"a balance element stored among the elements counts once",
         {{"A", "100", {{"C", 0.2f}, {"FE", 99.8f}}, "FE", 99.8f}, {"B", "100", {{"C", 0.4f}}, "FE", 99.6f}},
         {{"C", 0.3f}},
         "FE",
         99.7f},
        {"another balance element: the last source's; the first's iron is an element",
         {{"A", "100", {{"C", 1.0f}}, "FE", 99.0f}, {"B", "100", {{"C", 1.0f}}, "CU", 99.0f}},
         {{"C", 1.0f}, {"FE", 49.5f}},
         "CU",
         49.5f},
        {"one source: its own chemistry",
         {{"A", "50", {{"C", 0.3f}, {"MN", 0.8f}}, "FE", 98.9f}},
         {{"C", 0.3f}, {"MN", 0.8f}},
         "FE",
         98.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TFenroTuqs t;
        for (const Src& s : c.sources) {
            TFenroTuq* r = t.Add();
            r->SetNptr(1);
            r->SetName_X(QString::fromLatin1(s.name));
            r->SetLot(Q("L1"));
            // Every source holds 1000 in pieces of 1, so the amounts taken are covered and are
            // whole numbers of pieces.
            r->SetQuant(1000);
            r->SetBquant(1000);
            r->SetPunit(1);
            r->SetCost(1);
            int k = 0;
            // Elements are numbered from 1, hence the increment before use; k ends as the element
            // count.
            for (const auto& [e, v] : s.anal) {
                r->SetElmt(++k, QString::fromLatin1(e));
                r->SetAnal(k, v);
            }
            r->SetNel(quint16(k));
            r->SetBal(QString::fromLatin1(s.bal));
            r->SetBalan(s.balan);
        }
        ASSERT_TRUE(t.SaveToDataAndPtrFile(dat(), ptr()));
        top = TMatUtilGrid(7, 2);
        list = TMatUtilGrid(7, 2);
        TMatUtilMergeMatls u(2);
        u.Setup(&top, &list, dat(), ptr());
        int r = 0;
        for (const Src& s : c.sources) row(u, ++r, s.name, "L1", s.qty);
        EXPECT_TRUE(cell(u, top, 1, 1, "MERGED", true));
        EXPECT_TRUE(cell(u, top, 2, 1, "M1", true));
        dlg->answers = {Answer::Yes};
        ASSERT_TRUE(u.Execute());
        const TFenroTuq m = read("MERGED", "M1");
        // A balance element left in the list would make the count one too high. The assertion also
        // stops the test before the loop reads elements that are not there.
        ASSERT_EQ(m.Nel(), c.anal.size());
        for (size_t k = 0; k < c.anal.size(); ++k) {
            EXPECT_EQ(m.Elmt(int(k) + 1).trimmed(), QString::fromLatin1(c.anal[k].first));
            EXPECT_NEAR(m.Anal(int(k) + 1), c.anal[k].second, 1e-4);
        }
        EXPECT_EQ(m.Bal().trimmed(), QString::fromLatin1(c.bal));
        // The tolerance is wider than for the elements, since the balance is a float near 100 that
        // has been averaged.
        EXPECT_NEAR(m.Balan(), c.balan, 1e-3);
    }
}

TEST_F(TransferTest, OneToManyMovesWeightAndAveragesCosts) {
    // The original holds 500 at 2.0 and the target 100 at 4.0. Moving 100 gives (400 + 200) / 200
    // = 3.0; ocost stays at 4.0 unless option 48 is on, which averages it too. The single piece
    // gives (50 x 4.0 + 25 x 2.0) / 75 = 3.3333 and grows to a piece of 75. With option 77 on, TGT
    // keeps its 4.0, while ALX gets (400 + 1000) / 200 = 7.0, where 1000 is 500 x 2.0.
    struct Case {
        bool sp48;
        const char* cust77;
        const char* target;
        float targetPunit;
        const char* qty;
        float cost, ocost, punit, book;
    } cases[] = {
        {false, "n", "TGT", 1, "100", 3.0f, 4.0f, 1, 200},
        {true, "n", "TGT", 1, "100", 3.0f, 3.0f, 1, 200},
        {false, "n", "TGT", 50, "25", 3.333333f, 4.0f, 75, 75}, // single piece of 50 (book 50 below)
        // custom option 77: only "AL" names, costed with the share of the original's value
        {false, "y", "TGT", 1, "100", 4.0f, 4.0f, 1, 200},
        {false, "y", "ALX", 1, "100", 7.0f, 7.0f, 1, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.target) + " " + c.cust77 + (c.sp48 ? " sp48" : ""));
        // Makes book quantity and piece weight equal in the single-piece case; the other targets
        // hold 100 in pieces of 1.
        const float tbook = c.targetPunit == 50 ? 50 : 100;
        write({{"ORIG", "O1", 500, 2.0f, 1, "10100"}, {c.target, "T1", tbook, 4.0f, c.targetPunit, "10300"}});
        DirectTuq.SetSpOpt(48, c.sp48 ? Q("y") : Q("n"));
        setCust77(QString::fromLatin1(c.cust77));
        // Each case starts without a log, so the lines checked below are its own.
        QFile::remove(monthly());
        top = TMatUtilGrid(7, 2);
        list = TMatUtilGrid(7, 2);
        TMatUtilTransWgtOneToMany u(2);
        u.Setup(&top, &list, dat(), ptr());
        EXPECT_TRUE(cell(u, top, 1, 1, "orig", true));
        EXPECT_TRUE(cell(u, top, 2, 1, "o1", true));
        // A name and lot found in the file put the utility in edit mode.
        EXPECT_EQ(u.NewMatlMode(), emEdit);
        row(u, 1, c.target, "T1", c.qty);
        top.SetCells(5, 1, Q("BAY-2")); // the original moves
        dlg->answers = {Answer::Yes};
        ASSERT_TRUE(u.Execute());
        const TFenroTuq t = read(c.target, "T1");
        EXPECT_NEAR(t.Cost(), c.cost, 1e-4);
        EXPECT_NEAR(t.Ocost(), c.ocost, 1e-4);
        EXPECT_FLOAT_EQ(t.Punit(), c.punit);
        EXPECT_FLOAT_EQ(t.Bquant(), c.book);
        const TFenroTuq o = read("ORIG", "O1");
        const float q = QString::fromLatin1(c.qty).toFloat();
        // The original loses just the weight moved, whichever way the target was costed.
        EXPECT_FLOAT_EQ(o.Bquant(), 500 - q);
        EXPECT_FLOAT_EQ(o.Quant(), 500 - q);
        EXPECT_EQ(o.Loc().trimmed(), Q("BAY-2"));
        const QStringList l = logged();
        // Unlike the merge test, this asks only that both lines are present, not in which order.
        EXPECT_TRUE(l.contains(Q("54 ") + QString::fromLatin1(c.target)));
        EXPECT_TRUE(l.contains(Q("20 ORIG")));
    }
}

// A quantity typed into the list: refused when it is no number of the mode or below zero,
// warned (error 23) when it is no whole number of pieces of the single grid's lot, and shown
// against that lot: taken off it (one to many) or added to it (many to one).
TEST_F(TransferTest, ListQuantityIsCheckedAndShownAgainstTheSingleLot) {
    struct Case {
        bool manyToOne;
        // The number of decimals also sets how quantities are shown: 400 with none, 400.00 with
        // two.
        int decimals;
        const char* qty;
        bool valid;
        bool warned;
        const char* book; // the single grid's book quantity shown after it
    } cases[] = {
        {false, 0, "100", true, false, "400"},      {true, 0, "100", true, false, "600"},
        {false, 2, "100", true, false, "400.00"},   {true, 2, "100", true, false, "600.00"},
        {false, 2, "12.5", true, true, "487.50"},   {true, 2, "12.5", true, true, "512.50"},
        {false, 0, "30", true, true, "470"},        {false, 0, "-5", false, false, ""},
        {false, 2, "-0.5", false, false, ""},       {true, 0, "x", false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.manyToOne ? "many to one " : "one to many ") + std::to_string(c.decimals) + " " +
                     c.qty);
        // the single lot: 500 in pieces of 25
        write({{"ORIG", "O1", 500, 2.0f, 25, "10100"}, {"TGT", "T1", 100, 4.0f, 1, "10300"}});
        top = TMatUtilGrid(7, 2);
        list = TMatUtilGrid(7, 2);
        // The many-to-one class derives from the one-to-many class, so one pointer type serves
        // both and the same calls are checked in both directions.
        std::unique_ptr<TMatUtilTransWgtOneToMany> u;
        if (c.manyToOne)
            u = std::make_unique<TMatUtilTransWgtManyToOne>(c.decimals);
        else
            u = std::make_unique<TMatUtilTransWgtOneToMany>(c.decimals);
        u->Setup(&top, &list, dat(), ptr());
        EXPECT_TRUE(cell(*u, top, 1, 1, "ORIG", true));
        EXPECT_TRUE(cell(*u, top, 2, 1, "O1", true));
        // Many to one settles whether the receiver exists when its location is entered, so this
        // cell has to come before the list is filled.
        if (c.manyToOne) {
            EXPECT_TRUE(cell(*u, top, 5, 1, "YARD", true));
        }
        EXPECT_TRUE(cell(*u, list, 1, 1, "TGT"));
        EXPECT_TRUE(cell(*u, list, 2, 1, "T1"));
        // Drops messages from the cells above, so that the first text seen below comes from the
        // quantity.
        dlg->clear();
        EXPECT_EQ(cell(*u, list, 4, 1, c.qty), c.valid);
        const QStringList shown = dlg->texts();
        // A warning does not refuse the entry: 12.5 is half a piece of 25 and 30 is 1.2 pieces,
        // yet both are accepted and shown against the lot.
        EXPECT_EQ(!shown.isEmpty() && shown.front().contains(Q("# 23")), c.warned) << shown.join(Q(" | ")).toStdString();
        // After a refusal there is no new book quantity to compare; those cases leave the expected
        // text empty.
        if (!c.valid) continue;
        EXPECT_EQ(top.Cells(4, 1), Q(c.book));
        // the balance the weight check keeps, in decimal mode
        if (!c.warned && c.decimals > 0) {
            EXPECT_FLOAT_EQ(u->BalWeight(), Q(c.book).toFloat());
        }
    }
}

TEST_F(TransferTest, ManyToOneIntoAnExistingOrANewReceiver) {
    // existing: 100 at 4.0 receives 100 at 2.0 and 200 at 3.0
    write({{"RCV", "R1", 100, 4.0f, 1, "10100"}, {"SRC1", "S1", 100, 2.0f, 1, "10200"},
           {"SRC2", "S2", 200, 3.0f, 1, "10300"}, {"PIECE", "P1", 50, 3.0f, 50, "10400"}});
    {
        TMatUtilTransWgtManyToOne u(2);
        u.Setup(&top, &list, dat(), ptr());
        EXPECT_TRUE(cell(u, top, 1, 1, "RCV", true));
        EXPECT_TRUE(cell(u, top, 2, 1, "R1", true));
        EXPECT_TRUE(cell(u, top, 5, 1, "YARD", true));
        EXPECT_EQ(u.NewMatlMode(), emEdit);
        row(u, 1, "SRC1", "S1", "100");
        row(u, 2, "SRC2", "S2", "200");
        // The receiver's own 100 plus the 100 and 200 typed into the list.
        EXPECT_EQ(top.Cells(4, 1), Q("400.00"));
        dlg->answers = {Answer::Yes};
        ASSERT_TRUE(u.Execute());
    }
    TFenroTuq r = read("RCV", "R1");
    EXPECT_FLOAT_EQ(r.Bquant(), 400);
    EXPECT_FLOAT_EQ(r.Quant(), 400);
    // The receiver's own stock counts in the average: (100 x 4.0 + 100 x 2.0 + 200 x 3.0) / 400 =
    // 3.0.
    EXPECT_FLOAT_EQ(r.Cost(), 3.0f);
    EXPECT_FLOAT_EQ(read("SRC1", "S1").Quant(), 0);
    EXPECT_FLOAT_EQ(read("SRC2", "S2").Bquant(), 0);

    // new: 100 at 2.0 (row 1) and 300 at 4.0; a single piece of 50 gives 20
    write({{"SRC1", "S1", 100, 2.0f, 1, "10200"}, {"SRC2", "S2", 300, 4.0f, 1, "10300"},
           {"PIECE", "P1", 50, 4.0f, 50, "10400"}});
    top = TMatUtilGrid(7, 2);
    list = TMatUtilGrid(7, 2);
    QFile::remove(monthly());
    {
        TMatUtilTransWgtManyToOne u(2);
        u.Setup(&top, &list, dat(), ptr());
        EXPECT_TRUE(cell(u, top, 1, 1, "NEWRCV", true));
        EXPECT_TRUE(cell(u, top, 2, 1, "N1", true));
        // Must be queued before the location is typed, because that cell's check asks the question
        // when name and lot are not in the file.
        dlg->answers = {Answer::Yes}; // Do you want to add it?
        EXPECT_TRUE(cell(u, top, 5, 1, "BAY-3", true));
        EXPECT_EQ(u.NewMatlMode(), emAdd);
        row(u, 1, "SRC1", "S1", "100");
        row(u, 2, "SRC2", "S2", "280");
        row(u, 3, "PIECE", "P1", "20");
        // A second Yes, this time for Execute.
        dlg->answers = {Answer::Yes};
        ASSERT_TRUE(u.Execute());
    }
    r = read("NEWRCV", "N1");
    EXPECT_FLOAT_EQ(r.Bquant(), 400);
    EXPECT_FLOAT_EQ(r.Quant(), 400);
    // (100 x 2.0 + 280 x 4.0 + 20 x 4.0) / 400 = 3.5. A new receiver has no stock of its own to
    // count.
    EXPECT_FLOAT_EQ(r.Cost(), 3.5f);
    EXPECT_FLOAT_EQ(r.Punit(), 400);
    // The account comes from list row 1, as in a merge.
    EXPECT_EQ(r.Acct().trimmed(), Q("10200"));
    EXPECT_EQ(r.Loc().trimmed(), Q("BAY-3"));
    EXPECT_FALSE(r.Zyn_Lic_No().trimmed().isEmpty());
    // The lot was a single piece of 50, so after giving 20 its piece weight shrinks with it to 30.
    EXPECT_FLOAT_EQ(read("PIECE", "P1").Punit(), 30);
    // value(0) yields an empty string when no line was logged, so the check fails without reading
    // past the end.
    EXPECT_EQ(logged().value(0), Q("87 NEWRCV"));

    // No to "Do you want to add it?" clears the row; OK then does nothing
    top = TMatUtilGrid(7, 2);
    list = TMatUtilGrid(7, 2);
    TMatUtilTransWgtManyToOne u(2);
    u.Setup(&top, &list, dat(), ptr());
    cell(u, top, 1, 1, "OTHER", true);
    cell(u, top, 2, 1, "X1", true);
    dlg->answers = {Answer::No};
    EXPECT_TRUE(cell(u, top, 5, 1, "BAY-3", true));
    EXPECT_TRUE(top.Cells(1, 1).isEmpty());
    EXPECT_EQ(u.NewMatlMode(), emUndefined);
    // The list row is valid and the answer below is Yes, so the empty receiver is what makes
    // Execute return false.
    row(u, 1, "SRC1", "S1", "10");
    dlg->answers = {Answer::Yes};
    EXPECT_FALSE(u.Execute());
}

TEST_F(TransferTest, VerificationWarnings) {
    write({{"SRC1", "L1", 100, 2.0f, 1, "10100"}});
    const QByteArray data = ReadAll(dat());
    TMatUtilMergeMatls u(2);
    u.Setup(&top, &list, dat(), ptr());
    // A zero passes the cell check; it is Execute that turns it down.
    row(u, 1, "SRC1", "L1", "0");
    top.SetCells(1, 1, Q("NEW"));
    dlg->answers = {Answer::Yes};
    EXPECT_FALSE(u.Execute());
    EXPECT_EQ(dlg->texts().last(), Q("Material [SRC1/L1] has no transfer amount"));
    // Besides the message, the cursor is placed on the quantity cell that needs correcting.
    EXPECT_EQ(list.Row, 1);
    EXPECT_EQ(list.Col, 4);
    cell(u, list, 4, 1, "10");
    // Name and lot are set without the validators, so Execute has to notice by itself that SRC1/L1
    // already exists.
    top.SetCells(1, 1, Q("SRC1"));
    top.SetCells(2, 1, Q("L1"));
    dlg->answers = {Answer::Yes};
    EXPECT_FALSE(u.Execute());
    EXPECT_EQ(dlg->texts().last(), Q("Enter a New Material Name"));
    EXPECT_EQ(ReadAll(dat()), data);

    // One to many: the single grid must name a material of the file.
    write({{"SRC1", "L1", 100, 2.0f, 1, "10100"}, {"TGT", "T1", 100, 4.0f, 1, "10300"}});
    const QByteArray two = ReadAll(dat());
    top = TMatUtilGrid(7, 2);
    list = TMatUtilGrid(7, 2);
    TMatUtilTransWgtOneToMany o(2);
    o.Setup(&top, &list, dat(), ptr());
    row(o, 1, "TGT", "T1", "10");
    top.SetCells(1, 1, Q("NOPE"));
    // The cursor starts in column 5, so finding it in column 1 afterwards shows that Execute moved
    // it to the name.
    top.Row = 1;
    top.Col = 5;
    dlg->answers = {Answer::Yes};
    EXPECT_FALSE(o.Execute());
    EXPECT_EQ(dlg->texts().last(), Q("Enter a valid Material Name"));
    EXPECT_EQ(top.Col, 1);
    EXPECT_EQ(ReadAll(dat()), two);
}

TEST_F(TransferTest, RecordsChangedSinceOpeningAreFoundAgainOrNothingIsSaved) {
    write({{"ORIG", "O1", 500, 2.0f, 1, "10100"}, {"TGT", "T1", 100, 4.0f, 1, "10300"}});
    TMatUtilTransWgtOneToMany u(2);
    u.Setup(&top, &list, dat(), ptr());
    cell(u, top, 1, 1, "ORIG", true);
    cell(u, top, 2, 1, "O1", true);
    row(u, 1, "TGT", "T1", "100");
    // another program receives 50 into the target meanwhile
    {
        // Changes the file after the utility has loaded it, so its own copy of the target still
        // says 100.
        TFenroTuqs t;
        t.LoadFromDataFile(dat());
        t.GetItemsByNameLot(Q("TGT"), Q("T1"))->SetBquant(150);
        t.GetItemsByNameLot(Q("TGT"), Q("T1"))->SetQuant(150);
        ASSERT_TRUE(t.SaveToDataAndPtrFile(dat(), ptr()));
    }
    dlg->answers = {Answer::Yes};
    ASSERT_TRUE(u.Execute());
    // 150 in the file plus the 100 moved. Saving from the stale copy would give 200 and lose the
    // other program's receipt.
    EXPECT_FLOAT_EQ(read("TGT", "T1").Bquant(), 250);
    // the original deleted meanwhile: a message, nothing saved, nothing logged
    write({{"ORIG", "O1", 500, 2.0f, 1, "10100"}, {"TGT", "T1", 100, 4.0f, 1, "10300"}});
    top = TMatUtilGrid(7, 2);
    list = TMatUtilGrid(7, 2);
    TMatUtilTransWgtOneToMany v(2);
    v.Setup(&top, &list, dat(), ptr());
    cell(v, top, 1, 1, "ORIG", true);
    cell(v, top, 2, 1, "O1", true);
    row(v, 1, "TGT", "T1", "100");
    {
        TFenroTuqs t;
        t.LoadFromDataFile(dat());
        // Nptr 0 marks the original as deleted while its record stays in the file.
        t.GetItemsByNameLot(Q("ORIG"), Q("O1"))->SetNptr(0);
        ASSERT_TRUE(t.SaveToDataAndPtrFile(dat(), ptr()));
    }
    // Taken after the deletion, so the comparison covers Execute alone. The log already holds
    // lines from the first transfer, so its content is compared and not its existence.
    const QByteArray data = ReadAll(dat());
    const QByteArray log = ReadAll(monthly());
    dlg->answers = {Answer::Yes};
    EXPECT_FALSE(v.Execute());
    EXPECT_TRUE(dlg->texts().last().startsWith(Q("Material [ORIG/O1] was changed, moved or deleted")));
    EXPECT_EQ(ReadAll(dat()), data);
    EXPECT_EQ(ReadAll(monthly()), log);
}

TEST_F(TransferTest, FullDiskLeavesBothFilesAndWritesNoLog) {
    using Fill = std::function<std::unique_ptr<TMatUtilBase>()>;
    TransferTest& t = *this;
    // Each entry sets up one kind of utility and returns it ready for Execute: a merge, a
    // one-to-many transfer, and a many-to-one transfer into a new receiver.
    const Fill fills[] = {
        [&]() -> std::unique_ptr<TMatUtilBase> {
            auto u = std::make_unique<TMatUtilMergeMatls>(2);
            u->Setup(&t.top, &t.list, t.dat(), t.ptr());
            t.row(*u, 1, "SRC1", "S1", "10");
            t.top.SetCells(1, 1, Q("MERGED"));
            t.top.SetCells(2, 1, Q("M1"));
            return u;
        },
        [&]() -> std::unique_ptr<TMatUtilBase> {
            auto u = std::make_unique<TMatUtilTransWgtOneToMany>(2);
            u->Setup(&t.top, &t.list, t.dat(), t.ptr());
            t.cell(*u, t.top, 1, 1, "SRC1", true);
            t.cell(*u, t.top, 2, 1, "S1", true);
            t.row(*u, 1, "SRC2", "S2", "10");
            return u;
        },
        [&]() -> std::unique_ptr<TMatUtilBase> {
            auto u = std::make_unique<TMatUtilTransWgtManyToOne>(2);
            u->Setup(&t.top, &t.list, t.dat(), t.ptr());
            t.cell(*u, t.top, 1, 1, "NEWRCV", true);
            t.cell(*u, t.top, 2, 1, "N1", true);
            // Used up by the question about adding NEWRCV; the loop queues another Yes for
            // Execute.
            dlg->answers = {Answer::Yes};
            t.cell(*u, t.top, 5, 1, "YARD", true);
            t.row(*u, 1, "SRC2", "S2", "10");
            return u;
        },
    };
    for (const Fill& fill : fills) {
        write({{"SRC1", "S1", 100, 2.0f, 1, "10200"}, {"SRC2", "S2", 300, 4.0f, 1, "10300"}});
        // With the log removed first, its absence after the failed save proves that no line was
        // written.
        QFile::remove(monthly());
        top = TMatUtilGrid(7, 2);
        list = TMatUtilGrid(7, 2);
        dlg->clear();
        // Runs after write(), because the cell checks look the materials up in the inventory that
        // Setup is pointed at.
        auto u = fill();
        const QByteArray data = ReadAll(dat());
        const QByteArray pointers = ReadAll(ptr());
        dlg->answers = {Answer::Yes};
        {
            // The limit lives just for this block, so it covers the save and is gone before the
            // files are read back.
            FileSizeLimit full(1024);
            EXPECT_FALSE(u->Execute());
        }
        EXPECT_EQ(dlg->texts().last(), Q("ERROR: Failed to Save/Merge data to new material"));
        EXPECT_EQ(ReadAll(dat()), data);
        // Data and pointer file belong together, so a failed save must leave both as they were,
        // not one new and one old.
        EXPECT_EQ(ReadAll(ptr()), pointers);
        EXPECT_FALSE(QFile::exists(monthly()));
        // The entries still count as unsaved after the failure.
        EXPECT_TRUE(u->DirtyFlag());
    }
}
