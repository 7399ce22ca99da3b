// The defaults of a new material and the balance of a material's chemistry.
#include "TestSupport.h"
#include "chemistry_fixtures.h"
#include "records/uDfpTuq.h"
#include "config/uDirectTuq.h"
#include "records/uFenroTuq.h"
#include "messages/uZynUtils.h"

#include <cmath>

using namespace testing_support;
using chemistry_fixtures::GlobalChemistry;
using chemistry_fixtures::SetFormula;

namespace {

// One element symbol with its percentage. The position in a case's list gives the slot number in
// the record.
struct El {
    const char* el;
    float pct;
};

// Fills the slots from 1 upward and then sets the element count to the number of entries. Slots
// past that count are not cleared, so the helper expects a fresh record.
void SetChemistry(TFenroTuq& m, std::initializer_list<El> chem) {
    int i = 0;
    for (const El& e : chem) {
        ++i;
        m.SetElmt(i, QString::fromLatin1(e.el));
        m.SetAnal(i, e.pct);
    }
    m.SetNel(quint16(i));
}

// The plant's elements, a loaded formula collection with the formula CEQ and the non-metal
// CAO.
class BalanceTest : public TempDirTest {
protected:
    GlobalChemistry scope;
    void SetUp() override {
        // The cases match symbols against this list without regard to letter case, so "Fe" and
        // "si" are plant elements. XX, ASH and ZZ are not in it and count as foreign.
        GlobalChemistry::SetPlantElements({"C", "MN", "SI", "P", "S", "CU", "NI", "CR", "FE"});
        TDfpDatTuqs c;
        SetFormula(*c.Add(), "CEQ", {{"C", "*", "1", "+"}, {"MN", "/", "6", " "}});
        ASSERT_TRUE(c.SaveToDataFile(path(QStringLiteral("dfp.tuq")), false));
        ASSERT_TRUE(WriteAll(path(QStringLiteral("NONMETAL.TUQ")), "CAO\r\n"));
        Zyn_Dat_Dir = tmp.path();
        // Fills the global collection that the tests hand to CmpBal from the file just saved. One
        // test later switches its IsLoaded flag off.
        ASSERT_TRUE(DfpDatTuqs.Execute(path(QStringLiteral("dfp.tuq")), false));
    }
};

} // namespace

TEST_F(BalanceTest, DefaultsOfANewMaterial) {
    // The trailing blanks are deliberate: "FE   " must come back as "FE", while the vendor further
    // down must keep its blanks.
    DirectTuq.SetDef_bal(QStringLiteral("FE   "));
    DirectTuq.SetDef_class(QStringLiteral("SCRAP "));
    DirectTuq.SetDef_file(QStringLiteral("INV   "));
    DirectTuq.SetDef_wa(QStringLiteral("y"));
    DirectTuq.SetDef_usc(QStringLiteral("CI "));
    DirectTuq.SetDef_accurcy(3);
    DirectTuq.SetDef_mtype(QStringLiteral("SC"));
    DirectTuq.SetDef_vendor(QStringLiteral("ACME  "));

    TFenroTuqs c;
    TFenroTuq& m = *c.Add();
    m.SetDefaults();
    EXPECT_EQ(m.Nptr(), 1);
    EXPECT_EQ(m.Bal(), QStringLiteral("FE"));
    EXPECT_EQ(m.Class_X(), QStringLiteral("SCRAP"));
    EXPECT_EQ(m.File_X(), QStringLiteral("INV"));
    EXPECT_EQ(m.Acct(), QStringLiteral("DUMMY"));
    EXPECT_EQ(m.Wa(), QStringLiteral("y"));
    EXPECT_EQ(m.Matusc(), QStringLiteral("CI"));
    EXPECT_EQ(m.Acurcy(), 3);
    EXPECT_EQ(m.Mtype(), QStringLiteral("SC"));
    EXPECT_EQ(m.Vendor(), QStringLiteral("ACME  ")); // as configured, not trimmed
    EXPECT_FLOAT_EQ(m.Ocost(), 0.00001f);
    EXPECT_EQ(m.Maxuse(), 100);
    EXPECT_EQ(m.Rank(), QString());
    EXPECT_EQ(m.Punit(), 1);
    EXPECT_EQ(m.Runits(), QStringLiteral("n"));
    EXPECT_EQ(m.Mrecv(), 100);
    EXPECT_EQ(m.Stcost(), 0);
    EXPECT_EQ(m.Balan(), 100);
    EXPECT_EQ(m.Star(), QStringLiteral("n"));
    // Everything else stays empty.
    EXPECT_EQ(m.Name_X(), QString());
    EXPECT_EQ(m.Lot(), QString());
    EXPECT_EQ(m.Quant(), 0);
    EXPECT_EQ(m.Nel(), 0);
    for (int i = 1; i <= 30; ++i)
        EXPECT_EQ(m.Anal(i), 0);
    EXPECT_EQ(m.Cost(), 0);

    // An accuracy that does not fit in the record: a range error, nothing changed.
    DirectTuq.SetDef_accurcy(70000);
    // A fresh record with only the account set, so that a partly applied set of defaults would
    // show in the checks below.
    TFenroTuq other;
    other.SetAcct(QStringLiteral("10100"));
    // 70000 is more than a 16-bit word can hold (65535). Had any of the defaults checked here been
    // written before the throw, the account would read "DUMMY" and the in-use word 1.
    EXPECT_THROW(other.SetDefaults(), ERangeError);
    EXPECT_EQ(other.Acct(), QStringLiteral("10100"));
    EXPECT_EQ(other.Nptr(), 0);
}

TEST_F(BalanceTest, BalanceOfChemistries) {
    // The balance is 100 less the percentages that count, and never below 0. In the first case 60
    // + 10 count, which leaves 30, while 3 of metal loss gives a factor of 1 - 3/100 = 0.97. FE 70
    // and CR 35 make 105, so the result is cut to 0. In the formula case only C counts, 100 - 4 =
    // 96. CR* 12 and NI 8 leave 80.
    const struct {
        const char* what;
        std::initializer_list<El> chem;
        float balan;
        // "y" as soon as one foreign element was counted, otherwise "n". A flagged symbol such as
        // CR* is foreign although CR is in the plant's list.
        const char* star;
        float analm; // -1: left as it was
        // Becomes 1 when a plant element was found. Foreign elements alone, or metal loss alone,
        // leave it at 0.
        int nptr;    // in-use word after, starting from 0
    } cases[] = {
        {"plant element, metal loss and a foreign element",
         {{"Fe", 60}, {"lm", 3}, {"Xx", 10}},
         30,
         "y",
         0.97f,
         1},
        {"plant elements only", {{"C", 0.25f}, {"MN", 0.65f}, {"si", 0.2f}}, 98.9f, "n", -1, 1},
        {"more than 100 in all", {{"FE", 70}, {"CR", 35}}, 0, "n", -1, 1},
        {"exactly 100", {{"FE", 99.5f}, {"C", 0.5f}}, 0, "n", -1, 1},
        {"formula, pseudo-element and non-metal left out",
         {{"C", 4}, {"CEQ", 40}, {"den", 7.8f}, {"CaO", 50}, {"OEACH", 3}},
         96,
         "n",
         -1,
         1},
        {"flagged element counts and is foreign", {{"CR*", 12}, {"NI", 8}}, 80, "y", -1, 1},
        {"only foreign elements", {{"ASH", 8}, {"ZZ", 2}}, 90, "y", -1, 0},
        {"metal loss with an asterisk", {{"LM*", 12.5f}, {"C", 1}}, 99, "n", 0.875f, 1},
        {"metal loss counts nothing", {{"lm", 40}}, 100, "n", 0.6f, 0},
    };
    for (const auto& c : cases) {
        TFenroTuq m;
        SetChemistry(m, c.chem);
        // The three seeds are values no computed result has, so a field that CmpBal skipped can be
        // told from one it wrote.
        m.SetStar(QStringLiteral("?"));
        m.SetAnalm(-1);
        m.SetBalan(-5);
        CmpBal(m, DfpDatTuqs, DirectTuq);
        EXPECT_NEAR(m.Balan(), c.balan, 1e-4) << c.what;
        EXPECT_EQ(m.Star(), QString::fromLatin1(c.star)) << c.what;
        EXPECT_NEAR(m.Analm(), c.analm, 1e-6) << c.what;
        EXPECT_EQ(m.Nptr(), c.nptr) << c.what;
    }

    // Without elements nothing changes.
    TFenroTuq empty;
    // With a count of 0 a computed balance would be 100, so 42 and "y" show that CmpBal left the
    // record alone.
    empty.SetBalan(42);
    empty.SetStar(QStringLiteral("y"));
    CmpBal(empty, DfpDatTuqs, DirectTuq);
    EXPECT_EQ(empty.Balan(), 42);
    EXPECT_EQ(empty.Star(), QStringLiteral("y"));

    // With the formula file not loaded, formula names count as foreign elements.
    DfpDatTuqs.IsLoaded = false;
    TFenroTuq m;
    SetChemistry(m, {{"C", 4}, {"CEQ", 40}});
    CmpBal(m, DfpDatTuqs, DirectTuq);
    // 100 - 4 - 40 = 56. With the collection loaded, CEQ would be left out and the result would be
    // 96 with "n".
    EXPECT_NEAR(m.Balan(), 56, 1e-4);
    EXPECT_EQ(m.Star(), QStringLiteral("y"));

    // An element count beyond the record's 30 analyses (a damaged record) is cut to 30.
    TFenroTuq damaged;
    // Thirty slots of 1 percent each make 30, so the balance is 70 if exactly the 30 real slots
    // are summed.
    for (int i = 1; i <= 30; ++i) {
        damaged.SetElmt(i, QStringLiteral("C"));
        damaged.SetAnal(i, 1);
    }
    damaged.SetNel(500);
    CmpBal(damaged, DfpDatTuqs, DirectTuq);
    EXPECT_NEAR(damaged.Balan(), 70, 1e-4);
}
