// Formula evaluation on a material and the weight averaging of two materials, as tables with
// exact 32-bit float results.
#include "StartupTestEnv.h"
#include "config/uDirectTuq.h"
#include "iAverage.h"
#include "records/uDfpTuq.h"
#include "uDfpCmp.h"
#include "uGetAvg.h"

#include <vector>

using namespace testing_support;

namespace {

// One step of a formula: op works on e1 and e2, and join ties the result to the next term. Formula
// LTR with MN at 1.2 runs (2.4 - 0.6) * 3 = 5.4, so the last join stays empty.
struct Term {
    const char* e1;
    const char* op;
    const char* e2;
    const char* join;
};
struct Formula {
    const char* name;
    std::vector<Term> terms;
    // The marker has to lie outside the counts under test, because NEG really loads -2 as its
    // number of terms.
    int nSets = -100; // -100: the number of terms
};

// The balance element FE is held in Bal and Balan and not in the element list, so a formula naming
// FE must find it there. CU, CR and NI are missing on purpose, and the star in "SI*" tests the
// Star setting.
TFenroTuq Material() {
    TFenroTuq m;
    m.SetNptr(1);
    m.SetStar(QStringLiteral("y"));
    m.SetBal(QStringLiteral("FE"));
    m.SetBalan(95.5f);
    m.SetMrecv(90.0f);
    m.SetNel(3);
    m.SetElmt(1, QStringLiteral("MN"));
    m.SetAnal(1, 1.2f);
    m.SetElmt(2, QStringLiteral("SI*"));
    m.SetAnal(2, 0.3f);
    m.SetElmt(3, QStringLiteral("C"));
    m.SetAnal(3, 0.25f);
    return m;
}

} // namespace

class FormulaTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        loadInstallation();
        ASSERT_TRUE(dir.Execute(tmp.path() + QStringLiteral("/data/direct.tuq")));
        // Three formula names and a pseudo-element among the plant's symbols.
        int n = dir.Nelmts();
        // An operand is looked up by name only if the plant lists it. These four become known
        // names, while TWOX stays unlisted and is therefore read as a number, giving 0 + 3 = 3.
        for (const char* s : {"MNR", "OWN", "LATE", "H2O"})
            dir.SetVele(++n, QString::fromLatin1(s));
        dir.SetNelmts(n);
        dir.SetStdOpt(14, QStringLiteral("n"));
    }
    void TearDown() override {
        // The formulas are global, so they and the loaded flag are reset before the base class
        // cleans up; otherwise the next test would start with them.
        DfpDatTuqs.Clear();
        DfpDatTuqs.IsLoaded = false;
        StartupTest::TearDown();
    }
    static void load(const std::vector<Formula>& fs) {
        DfpDatTuqs.Clear();
        for (const Formula& f : fs) {
            TDfpDatTuq* t = DfpDatTuqs.Add();
            t->SetFrmElmt(QString::fromLatin1(f.name));
            int k = 0;
            for (const Term& term : f.terms) {
                ++k;
                t->SetEorC1(k, QString::fromLatin1(term.e1));
                t->SetMult(k, QString::fromLatin1(term.op));
                t->SetEorC2(k, QString::fromLatin1(term.e2));
                t->SetSet_Mult(k, QString::fromLatin1(term.join));
            }
            t->SetN_Sets(f.nSets == -100 ? k : f.nSets);
        }
        // Set by hand because no formula file was read, and set for an empty list too, so that
        // DfpCmp meets a collection that is loaded but has no formulas.
        DfpDatTuqs.IsLoaded = true;
    }
    TDirectTuq dir;
};

TEST_F(FormulaTest, EveryFormulaOnOneMaterial) {
    // Ten terms are filled, while the load below gives N_Sets 11. DfpCmp then calculates a single
    // term, 1.2 * 2 = 2.4, and sets N_Sets to 1 in the loaded formula.
    std::vector<Term> eleven(10, Term{"MN", "*", "2", "+"});
    load({
        {"MNR", {{"MN", "/", "6", ""}}},                                              // 1
        {"CUA", {{"CU", "+", "0.05", ""}}},                                           // 2: no Cu
        {"CRM", {{"CR", "*", "0.5", ""}}},                                            // 3: no Cr
        {"DIVN", {{"1", "/", "NI", ""}}},                                             // 4: by 0
        {"LTR", {{"MN", "*", "2", "-"}, {"MN", "*", "0.5", "*"}, {"3", "*", "1", ""}}}, // 5
        {"REF", {{"MNR", "*", "1", ""}}},                                             // 6: earlier
        {"OWN", {{"OWN", "+", "1", ""}}},                                             // 7: itself
        {"EARL", {{"LATE", "*", "1", ""}}},                                           // 8: later
        {"LATE", {{"2", "*", "2", ""}}},                                              // 9
        {"ELEV", eleven, 11},                                                         // 10: 11 terms
        {"BAL", {{"FE", "*", "1", ""}}},                                              // 11
        {"NUM", {{"TWOX", "+", "3", ""}}},                                            // 12: no symbol
        {"MARK", {{"CU", "+", "1", "+"}, {"0", "+", "3", ""}}},                       // 13
        {"NEG", {{"MN", "+", "1", ""}}, -2},                                          // 14
        {"DIV0", {{"MN", "/", "0", ""}}},                                             // 15
        {"STAR", {{"SI", "-", "0.1", ""}}},                                           // 16: "SI*"
        {"TXT", {{"ABC", "+", "2", ""}, {" ", "+", " ", ""}}, 1},                      // 17
        {"PSEU", {{"H2O", "+", "4", ""}}},                                            // 18
        {"BADOP", {{"MN", "%", "2", ""}}},                                            // 19
        {"CUB", {{"C", "-", "0.05", ""}}},                                            // 20
    });
    TFenroTuq m = Material();
    // Stored results make the order of calculation visible. Formula 8 reads slot 9 before formula
    // 9 runs and gets the 5, not the 4; slot 7 is cleared before formula 7 reads it; the 99 in
    // slot 20 must be overwritten.
    m.SetEcost(7, 7.0f);
    m.SetEcost(9, 5.0f);
    m.SetEcost(20, 99.0f);
    DfpCmp(DfpDatTuqs, m, dir);
    // Slot 0 is a filler, as results count from 1. The expressions repeat the order of the float
    // operations because the comparison is exact; a regrouped sum could differ in the last bit.
    const float expected[21] = {
        0,
        1.2f / 6.0f,                          // 1
        0,                                    // 2: an absent element added to a constant
        0,                                    // 3: 0 x 0.5
        0,                                    // 4: division by 0 gives 0
        (1.2f * 2.0f - 1.2f * 0.5f) * 3.0f,  // 5: strictly left to right
        1.2f / 6.0f,                          // 6: the fresh result of formula 1
        0,                                    // 7: its own slot, cleared
        5.0f,                                 // 8: formula 9's stored value
        4.0f,                                 // 9
        2.4f,                                 // 10: one term
        95.5f,                                // 11: the balance
        3.0f,                                 // 12: a name that is no symbol is the number 0
        0,                                    // 13: the first position's mark stays set
        0,                                    // 14: no terms
        0,                                    // 15
        0.3f - 0.1f,                          // 16: "*" dropped from the symbol
        2.0f,                                 // 17: unreadable operand is 0
        0,                                    // 18: pseudo-element, absent, plus a constant
        0,                                    // 19: unknown operator
        0.25f - 0.05f,                        // 20
    };
    // Formula i writes Ecost slot i, but Items counts from 0, hence the i - 1.
    for (int i = 1; i <= 20; ++i)
        EXPECT_EQ(m.Ecost(i), expected[i]) << "formula " << i << " " << DfpDatTuqs.Items(i - 1)->FrmElmt().toStdString();
    EXPECT_EQ(DfpDatTuqs.Items(9)->N_Sets(), 1); // changed in the loaded formula
}

TEST_F(FormulaTest, OptionsStarsAndPresentElements) {
    load({{"BAL", {{"FE", "*", "1", ""}}}, {"STAR", {{"SI", "-", "0.1", ""}}}, {"CUA", {{"CU", "+", "0.05", ""}}},
          {"CEQ", {{"C", "+", "MN", "+"}, {"SI", "/", "4", ""}}}});
    struct Case {
        const char* std14;
        const char* star;
        // 0 means that CU is not added to the material at all, so CUA gives 0 and not 0.05.
        float cu;
        // In CEQ each term is worked out before it is joined: (0.25 + 1.2) + 0.3 / 4. When SI is
        // absent its term is 0 / 4 = 0, and the sum of the first term survives.
        float bal, starResult, cua, ceq;
    } cases[] = {
        {"n", "y", 0.10f, 95.5f, 0.3f - 0.1f, 0.10f + 0.05f, (0.25f + 1.2f) + 0.3f / 4.0f},
        {"y", "y", 0.10f, 95.5f * 90.0f / 100.0f, 0.3f - 0.1f, 0.10f + 0.05f, (0.25f + 1.2f) + 0.3f / 4.0f},
        // Star "n": "SI*" keeps its star and is not SI, which then counts as absent.
        {"n", "n", 0, 95.5f, 0, 0, 0.25f + 1.2f},
    };
    for (const Case& c : cases) {
        dir.SetStdOpt(14, QString::fromLatin1(c.std14));
        TFenroTuq m = Material();
        m.SetStar(QString::fromLatin1(c.star));
        if (c.cu > 0) {
            m.SetNel(4);
            m.SetElmt(4, QStringLiteral("CU"));
            m.SetAnal(4, c.cu);
        }
        DfpCmp(DfpDatTuqs, m, dir);
        EXPECT_EQ(m.Ecost(1), c.bal) << c.std14 << c.star;
        EXPECT_EQ(m.Ecost(2), c.starResult) << c.std14 << c.star;
        EXPECT_EQ(m.Ecost(3), c.cua) << c.std14 << c.star;
        EXPECT_EQ(m.Ecost(4), c.ceq) << c.std14 << c.star;
        EXPECT_EQ(m.Ecost(5), 0.0f);
    }
    // A material's symbol is read trimmed on both sides and in any letter case.
    TFenroTuq spaced = Material();
    spaced.SetNel(4);
    spaced.SetElmt(4, QStringLiteral(" cu"));
    spaced.SetAnal(4, 0.10f);
    DfpCmp(DfpDatTuqs, spaced, dir);
    EXPECT_EQ(spaced.Ecost(3), 0.10f + 0.05f);
    // An empty formula collection changes nothing.
    load({});
    TFenroTuq m = Material();
    // With formulas loaded, slot 1 would be overwritten. The 3.5 must survive here, which shows
    // that slots without a formula are not cleared.
    m.SetEcost(1, 3.5f);
    DfpCmp(DfpDatTuqs, m, dir);
    EXPECT_EQ(m.Ecost(1), 3.5f);
}

// A material read from its file (its texts as stored, filled with blanks) gives what the same
// material gives before it is saved; symbols match in any letter case, beyond ASCII too, and
// an operand named twice in the formulas in two letter cases reads one symbol.
TEST_F(FormulaTest, AMaterialReadFromItsFileAsBeforeItWasSaved) {
    int n = dir.Nelmts();
    dir.SetVele(++n, QStringLiteral("\u00C9X"));
    dir.SetNelmts(n);
    load({{"BAL", {{"fe", "*", "1", ""}}},
          {"ACC", {{"\xC9X", "+", "1", ""}}}, // read as Latin-1
          {"TWO", {{"mn", "+", "MN", "+"}, {"c", "*", "2", ""}}},
          {"STAR", {{"SI", "-", "0.1", ""}}}});
    TFenroTuq m = Material();
    m.SetNel(4);
    m.SetElmt(4, QStringLiteral("\u00E9x"));
    m.SetAnal(4, 2.5f);
    const float expected[] = {95.5f, 2.5f + 1.0f, (1.2f + 1.2f) + 0.25f * 2.0f, 0.3f - 0.1f};
    // The calculation runs on a copy, so m goes into the file without results. What the stored
    // material shows later can then only come from its own DfpCmp call.
    TFenroTuq fresh = m;
    DfpCmp(DfpDatTuqs, fresh, dir);
    TFenroTuqs coll;
    coll.Add()->Assign(m);
    const QString file = tmp.path() + QStringLiteral("/formulas.tuq");
    ASSERT_TRUE(coll.SaveToDataFile(file, false));
    TFenroTuqs read;
    ASSERT_TRUE(read.LoadFromDataFile(file));
    ASSERT_EQ(read.Count(), 1);
    // A reference into the collection, so read has to outlive its use below.
    TFenroTuq& stored = *read.Items(0);
    DfpCmp(DfpDatTuqs, stored, dir);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(fresh.Ecost(i), expected[i - 1]) << "formula " << i;
        EXPECT_EQ(stored.Ecost(i), expected[i - 1]) << "formula " << i;
    }
}

TEST(FormulaStep, GtRest) {
    // Division needs a divisor above 0: -2 gives 0 just as 0 does, not -0.5. An unknown or empty
    // operator gives 0 as well.
    struct Case {
        float a, b;
        const char* op;
        float r;
    } cases[] = {
        {1.5f, 0.25f, "+", 1.75f}, {1.5f, 0.25f, "-", 1.25f}, {1.5f, 0.25f, "*", 0.375f}, {1.0f, 3.0f, "/", 1.0f / 3.0f},
        {1.0f, 0.0f, "/", 0},      {1.0f, -2.0f, "/", 0},     {1.0f, 2.0f, "x", 0},       {1.0f, 2.0f, "", 0},
    };
    for (const Case& c : cases) {
        // No case expects 99, so a call that leaves r unwritten fails.
        float r = 99;
        GtRest(c.a, c.b, QString::fromLatin1(c.op), r);
        EXPECT_EQ(r, c.r) << c.a << c.op << c.b;
    }
}

// getavg takes no arguments: it reads the old_ and new_ globals and the plant reached through
// Shop.xDir, and writes its results back into the same globals. The fixture therefore lends it a
// plant of its own and clears the globals around each test.
class AverageTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        loadInstallation();
        ASSERT_TRUE(dir.Execute(tmp.path() + QStringLiteral("/data/direct.tuq")));
        m_dir = Shop.xDir;
        Shop.xDir = &dir;
        reset();
    }
    void TearDown() override {
        // The shared pointer must go back before the fixture dies, or it would point to the
        // destroyed dir.
        Shop.xDir = m_dir;
        reset();
        StartupTest::TearDown();
    }
    static void reset() {
        old_anal.fill(0);
        new_anal.fill(0);
        old_ele.fill(QString());
        new_ele.fill(QString());
        old_nel = new_nel = 0;
        old_weight = new_weight = old_act_cost = new_act_cost = old_opt_cost = new_opt_cost = 0;
        old_std_cost = new_std_cost = old_mrecv = new_mrecv = old_balan = new_balan = 0;
        old_bal.clear();
        new_bal.clear();
    }
    TDirectTuq dir;
    TDirectTuq* m_dir = nullptr;
};

TEST_F(AverageTest, CostsAndWeights) {
    // A weight of 0 or below counts as 0.001. A cost of 0 takes the other side's cost, and if both
    // are 0 each becomes 0.000001. The last row is the plain case: (100 * 1 + 300 * 3) / 400 =
    // 2.5. The old cost is written back too, with its replacement value.
    struct Case {
        float ow, nw, oc, nc;
        float resultCost, resultOldCost, resultWeight;
    } cases[] = {
        {0, 0, 4.0f, 2.0f, (0.001f * 4.0f + 0.001f * 2.0f) / (0.001f + 0.001f), 4.0f, 0.001f + 0.001f},
        {-5, 300, 12.5f, 0, (0.001f * 12.5f + 300.0f * 12.5f) / (0.001f + 300.0f), 12.5f, 300.0f + 0.001f},
        {100, 300, 12.5f, 0, 12.5f, 12.5f, 400.0f},
        {100, 300, 0, 0, (100.0f * 0.000001f + 300.0f * 0.000001f) / 400.0f, 0.000001f, 400.0f},
        {100, 300, 1.0f, 3.0f, (100.0f * 1.0f + 300.0f * 3.0f) / 400.0f, 1.0f, 400.0f},
    };
    for (const Case& c : cases) {
        // getavg leaves its averages in new_ fields that are also its inputs, so each case needs a
        // fresh start.
        reset();
        old_weight = c.ow;
        new_weight = c.nw;
        old_act_cost = c.oc;
        new_act_cost = c.nc;
        old_opt_cost = c.oc;
        new_opt_cost = c.nc;
        old_std_cost = c.oc;
        new_std_cost = c.nc;
        old_mrecv = c.oc;
        new_mrecv = c.nc;
        getavg();
        EXPECT_EQ(new_act_cost, c.resultCost) << c.ow << " " << c.nw << " " << c.oc << " " << c.nc;
        EXPECT_EQ(old_act_cost, c.resultOldCost);
        EXPECT_EQ(new_opt_cost, c.resultCost);
        EXPECT_EQ(new_std_cost, c.resultCost);
        EXPECT_EQ(new_mrecv, c.resultCost);
        EXPECT_EQ(new_weight, c.resultWeight);
        EXPECT_EQ(new_nel, 0);
    }
}

TEST_F(AverageTest, AnalysisByElementInPlantOrder) {
    old_weight = 100;
    new_weight = 300;
    old_bal = QStringLiteral("FE");
    old_balan = 98.0f;
    old_nel = 3;
    old_ele[0] = QStringLiteral("MN");
    old_anal[0] = 1.0f;
    // The two lists treat a repeated element differently: here the 5 is ignored and MN stays at 1,
    // while in the new list both CU entries add up to 0.3.
    old_ele[1] = QStringLiteral("mn*"); // the same element again: counted once
    old_anal[1] = 5.0f;
    old_ele[2] = QStringLiteral("C");
    old_anal[2] = 0.5f;
    new_bal = QStringLiteral("FE");
    new_balan = 97.0f;
    new_nel = 3;
    new_ele[0] = QStringLiteral("CU");
    new_anal[0] = 0.2f;
    new_ele[1] = QStringLiteral("CU*"); // counted twice
    new_anal[1] = 0.1f;
    new_ele[2] = QStringLiteral("FE"); // the balance element in the list: passed over
    new_anal[2] = 50.0f;
    new_ele[5] = QStringLiteral("keep");
    getavg();
    // Each element is turned into an amount, summed over both materials and divided by the total
    // weight. FE gives 98 + 291 = 389, and 389 / 400 * 100 = 97.25; C gives 0.5 and ends at 0.125,
    // diluted by the material without it.
    const float w = 100.0f + 300.0f;
    const float c = 0.5f * 100.0f / 100.0f;
    const float mn = 1.0f * 100.0f / 100.0f;
    const float cu = 0.2f * 300.0f / 100.0f + 0.1f * 300.0f / 100.0f;
    const float fe = 98.0f * 100.0f / 100.0f + 97.0f * 300.0f / 100.0f;
    // Plant order: C MN ... CU ... FE.
    ASSERT_EQ(new_nel, 4);
    EXPECT_EQ(new_ele[0], QStringLiteral("C"));
    EXPECT_EQ(new_anal[0], c / w * 100.0f);
    EXPECT_EQ(new_ele[1], QStringLiteral("MN"));
    EXPECT_EQ(new_anal[1], mn / w * 100.0f);
    EXPECT_EQ(new_ele[2], QStringLiteral("CU"));
    EXPECT_EQ(new_anal[2], cu / w * 100.0f);
    EXPECT_EQ(new_ele[3], QStringLiteral("FE"));
    EXPECT_EQ(new_anal[3], fe / w * 100.0f);
    EXPECT_EQ(old_bal, QStringLiteral("FE"));
    // The averaged balance goes into old_balan and into the element list as its last entry, while
    // new_balan keeps its input of 97. A caller reading new_balan would get the unaveraged value.
    EXPECT_EQ(old_balan, fe / w * 100.0f);
    EXPECT_EQ(new_bal, QStringLiteral("FE"));
    EXPECT_EQ(new_balan, 97.0f);
    EXPECT_EQ(new_ele[5], QStringLiteral("keep"));
    EXPECT_EQ(new_weight, 400.0f);
}

TEST_F(AverageTest, MoreThanThirtyElementsKeepsTheFirstThirty) {
    // A plant of 35 elements, every one present in the new material.
    dir.ClearVele();
    for (int i = 1; i <= 35; ++i)
        dir.SetVele(i, QStringLiteral("E%1").arg(i));
    dir.SetNelmts(35);
    old_weight = 1;
    new_weight = 1;
    new_nel = 30;
    for (int i = 1; i <= 30; ++i) {
        // The new material lists its elements backwards and the old one adds E1 to E5, which makes
        // 35 different elements. The result can only start with E1 if getavg goes through the
        // plant's list and not the material's.
        new_ele[size_t(i - 1)] = QStringLiteral("E%1").arg(36 - i); // E35 down to E6
        new_anal[size_t(i - 1)] = 1.0f;
    }
    old_nel = 5;
    for (int i = 1; i <= 5; ++i) {
        old_ele[size_t(i - 1)] = QStringLiteral("E%1").arg(i);
        old_anal[size_t(i - 1)] = 2.0f;
    }
    dlg->clear();
    getavg();
    EXPECT_EQ(dlg->count(), 1); // numbered error 96 of file "3"
    ASSERT_EQ(new_nel, 30);
    EXPECT_EQ(new_ele[0], QStringLiteral("E1"));
    EXPECT_EQ(new_anal[0], 2.0f * 1.0f / 100.0f / 2.0f * 100.0f);
    EXPECT_EQ(new_ele[29], QStringLiteral("E30"));
    // E30 exists in the new material only, so half the weight carries it: 1 becomes 0.5, as E1
    // went from 2 to 1. With E30 in the last slot, E31 to E35 are the ones dropped.
    EXPECT_EQ(new_anal[29], 1.0f * 1.0f / 100.0f / 2.0f * 100.0f);
}
