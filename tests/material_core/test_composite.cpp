// The composite analysis: totals, one contributor, several, the parent's share, the expected
// loss and a negative balance.
#include "config/uDirectTuq.h"
#include "iMatLog.h"
#include "messages/uShop.h"
#include "uCompositeAnalysis.h"

#include <gtest/gtest.h>

namespace {

// Swaps the global plant directory for one owned by the fixture, so element lookups see six known
// symbols with FE as the default balance and no installation has to be loaded.
class CompositeTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QStringList els = {"C", "MN", "SI", "CU", "FE", "OIL"};
        dir.SetNelmts(int(els.size()));
        // Element slots count from 1, hence i + 1.
        for (int i = 0; i < els.size(); ++i) dir.SetVele(i + 1, els[i]);
        dir.SetDef_bal("FE");
        saved = Shop.xDir;
        Shop.xDir = &dir;
        // matlg is global and one test checks its fields, so nothing may be left over from an
        // earlier test.
        ClearMatLg();
    }
    // dir dies with the fixture; without this Shop.xDir would point at a destroyed object.
    void TearDown() override { Shop.xDir = saved; }

    // Builds a material with the elements in slots 1, 2 and so on, in the order given. The balance
    // is stored as passed, not worked out from the elements, so each caller supplies a matching
    // figure.
    static TFenroTuq Mat(std::initializer_list<std::pair<const char*, float>> an, const char* bal, float balan) {
        TFenroTuq m;
        int k = 0;
        for (const auto& [e, v] : an) {
            ++k;
            m.SetElmt(k, e);
            m.SetAnal(k, v);
        }
        m.SetNel(quint16(k));
        m.SetBal(bal);
        m.SetBalan(balan);
        return m;
    }
    // Returns -1 for an element the material does not hold, which keeps "absent" apart from "held
    // at zero".
    static float Val(const TFenroTuq& m, const char* e) {
        const int i = m.ElmtIdx(e);
        return i > 0 ? m.Anal(i) : -1.0f;
    }

    TDirectTuq dir;
    TDirectTuq* saved = nullptr;
};

} // namespace

TEST(CompositeTotals, RunningTotalAndParentShare) {
    int total = 0, parent = 55;
    // The row without a name is skipped despite its 50, and "x" is not a number and adds nothing:
    // 60 + 10 = 70, leaving 30 for the parent.
    EXPECT_TRUE(calc_pct({{"A", "60"}, {"B", "10"}, {"", "50"}, {"C", "x"}}, total, parent));
    EXPECT_EQ(total, 70);
    EXPECT_EQ(parent, 30);
    // 60 + 41 = 101 is over the full share: the total is still reported, but the parent keeps the
    // 30 of the call before.
    EXPECT_FALSE(calc_pct({{"A", "60"}, {"B", "41"}}, total, parent));
    EXPECT_EQ(total, 101);
    EXPECT_EQ(parent, 30);
    // An empty list is refused too, yet it resets the parent's share to 100.
    EXPECT_FALSE(calc_pct({}, total, parent));
    EXPECT_EQ(parent, 100);
}

TEST_F(CompositeTest, OneRowAtFullShareTakesTheComponentAndStampsTheComment) {
    TFenroTuq parent = Mat({{"C", 3.0f}, {"MN", 1}, {"SI", 2}}, "FE", 94);
    const TFenroTuq comp = Mat({{"C", 0.2f}, {"FE", 99.5f}}, "FE", 99.5f);
    std::vector<int> logs;
    matlg.sZynLicNo = "T1";
    auto r = BuildCompositeAnalysis(parent, "FE", {{&comp, "PIG", "L7", "m", 100, false}}, 100, 0,
                                    [&](int c) { logs.push_back(c); });
    EXPECT_TRUE(r.Built);
    // The component has only two elements, so the parent's third slot stays counted but is zeroed.
    EXPECT_EQ(parent.Nel(), 3); // kept when larger
    EXPECT_EQ(parent.Elmt(1), "C");
    EXPECT_EQ(parent.Anal(1), 0.2f);
    EXPECT_EQ(parent.Elmt(2), "FE");
    EXPECT_EQ(parent.Anal(3), 0.0f);
    EXPECT_EQ(parent.Balan(), 99.5f);
    EXPECT_EQ(parent.Coment(2).mid(23).trimmed(), "Fenro>PIG        L7");
    // A comment already holding text in those columns is left alone.
    TFenroTuq other = Mat({}, "FE", 100);
    // The stamp starts at column 23, so text at column 30 lies inside it and blocks it.
    other.SetComent(2, QString(30, QLatin1Char(' ')) + "kept");
    BuildCompositeAnalysis(other, "FE", {{&comp, "PIG", "L7", "c", 100, false}}, 100, 0);
    EXPECT_EQ(other.Coment(2).trimmed(), "kept");
    // The second call was given no log callback, so this single 9 comes from the first.
    EXPECT_EQ(logs, std::vector<int>{9});
    EXPECT_EQ(matlg.old_name, "PIG");
    EXPECT_EQ(matlg.hold_pct, 100.0f);
}

TEST_F(CompositeTest, TwoRowsAverageByTheirShares) {
    TFenroTuq parent = Mat({{"CU", 5}}, "FE", 95);
    const TFenroTuq a = Mat({{"C", 0.2f}}, "FE", 99.8f);
    const TFenroTuq b = Mat({{"C", 0.7f}}, "FE", 99.3f);
    std::vector<int> logs;
    auto r = BuildCompositeAnalysis(parent, "FE", {{&a, "A", "", "m", 60, false}, {&b, "B", "", "a", 40, false}},
                                    100, 0, [&](int c) { logs.push_back(c); });
    EXPECT_TRUE(r.Built);
    // 0.2 * 0.6 + 0.7 * 0.4 = 0.12 + 0.28 = 0.4, which leaves a balance of 99.6.
    EXPECT_NEAR(Val(parent, "C"), 0.4f, 1e-5);
    EXPECT_EQ(Val(parent, "CU"), -1.0f); // the parent's old values do not survive
    EXPECT_NEAR(parent.Balan(), 99.6f, 1e-4);
    // Code 24 comes once for the whole mix, not once per row.
    EXPECT_EQ(logs, std::vector<int>{24}); // no lot tag: no code 9
}

TEST_F(CompositeTest, ParentTakesTheRemainingShare) {
    TFenroTuq parent = Mat({{"C", 1.0f}}, "FE", 99);
    const TFenroTuq a = Mat({{"C", 0.1f}}, "FE", 99.9f);
    // The parent is both a contributor and the target, so its old carbon must be read before it is
    // overwritten: 0.07 + 0.3 = 0.37. The total passed is 70, without the parent's own 30.
    BuildCompositeAnalysis(parent, "FE", {{&a, "A", "", "m", 70, false}, {&parent, "P", "", "m", 30, true}}, 70, 0);
    EXPECT_NEAR(Val(parent, "C"), 0.1f * 0.7f + 1.0f * 0.3f, 1e-5);
}

TEST_F(CompositeTest, ThreeRowsKeepTheAveragedBalance) {
    TFenroTuq parent;
    const TFenroTuq a = Mat({{"C", 0.2f}, {"MN", 2.0f}}, "FE", 97.8f);
    const TFenroTuq b = Mat({{"C", 0.6f}}, "FE", 99.4f);
    const TFenroTuq c = Mat({{"SI", 1.0f}}, "FE", 99.0f);
    BuildCompositeAnalysis(parent, "FE",
                           {{&a, "A", "", "m", 50, false}, {&b, "B", "", "m", 30, false}, {&c, "C", "", "m", 20, false}},
                           100, 0);
    // A contributor lacking an element counts as zero for it: carbon is 0.2 * 0.5 + 0.6 * 0.3 =
    // 0.28, with nothing from the third row.
    EXPECT_NEAR(Val(parent, "C"), 0.1f + 0.18f, 1e-4);
    EXPECT_NEAR(Val(parent, "MN"), 1.0f, 1e-4);
    EXPECT_NEAR(Val(parent, "SI"), 0.2f, 1e-4);
    // The averaged iron is the shares' iron: 48.9 + 29.82 + 19.8.
    EXPECT_NEAR(Val(parent, "FE"), 98.52f, 1e-3);
    // Iron is now both a listed element and the balance. It is not subtracted from 100 along with
    // the others, so both figures come to 98.52.
    EXPECT_NEAR(parent.Balan(), 100.0f - 0.28f - 1.0f - 0.2f, 1e-3);
}

TEST_F(CompositeTest, ExpectedLossGoesToOilOrWater) {
    TFenroTuq parent;
    const TFenroTuq a = Mat({{"C", 0.2f}}, "FE", 99.8f);
    BuildCompositeAnalysis(parent, "FE", {{&a, "A", "", "m", 100, false}}, 100, 2.5f);
    // Carbon and the appended oil; the slot is read only once it is known to exist.
    ASSERT_EQ(parent.Nel(), 2);
    EXPECT_EQ(parent.Elmt(2), "OIL");
    EXPECT_EQ(parent.Anal(2), 2.5f);

    // Without oil in the plant list, a water element of the plant takes it.
    dir.SetVele(6, "H2O");
    // Slot 6 held OIL, so overwriting it removes oil from the plant list.
    TFenroTuq p2;
    BuildCompositeAnalysis(p2, "FE", {{&a, "A", "", "m", 100, false}}, 100, 1.5f);
    // The lower-case lookup finds the symbol because ElmtIdx ignores case.
    EXPECT_EQ(Val(p2, "h2o"), 1.5f);
}

TEST_F(CompositeTest, WaterIsH20UnlessThePlantLacksIt) {
    // The plant's sixth and seventh symbols in place of OIL; the contributor may hold water.
    struct Case {
        // An empty "held" means a contributor with carbon only; an empty "gets" means the loss is
        // recorded nowhere. nel counts carbon too, so held H2O plus an appended H20 makes 3.
        const char *plant6, *plant7, *held, *gets;
        int nel;
    } cases[] = {
        {"H2O", "H20", "", "H20", 2},      // both listed: h20, appended as the plant spells it
        {"H20", "H2O", "", "H20", 2},      // in either order
        {"H2O", "H20", "H2O", "H20", 3},   // both listed, the result holds h2o: still h20
        {"H2O", "H20", "H20", "H20", 2},   // held: in place
        {"H2O", "MO", "", "H2O", 2},       // no h20 in the plant: h2o
        {"H2O", "MO", "H2O", "H2O", 2},    // in place
        {"MO", "V", "", "", 1},            // neither: nothing appended
        {"MO", "V", "h20", "h20", 2},      // neither, but held: in place
    };
    for (const Case& c : cases) {
        dir.SetNelmts(7);
        dir.SetVele(6, c.plant6);
        dir.SetVele(7, c.plant7);
        const TFenroTuq a = *c.held ? Mat({{"C", 0.2f}, {c.held, 0.5f}}, "FE", 99.3f) : Mat({{"C", 0.2f}}, "FE", 99.8f);
        TFenroTuq parent;
        BuildCompositeAnalysis(parent, "FE", {{&a, "A", "", "m", 100, false}}, 100, 1.5f);
        const std::string what = std::string(c.plant6) + "/" + c.plant7 + " held " + c.held;
        EXPECT_EQ(parent.Nel(), c.nel) << what;
        if (!*c.gets) continue;
        const int i = parent.ElmtIdx(c.gets);
        ASSERT_GT(i, 0) << what;
        // The lookup ignores case, so the spelling is compared separately: a held "h20" must stay
        // in lower case.
        EXPECT_EQ(parent.Elmt(i).trimmed(), QString::fromLatin1(c.gets)) << what;
        // The loss replaces a held value instead of adding to it: 0.5 becomes 1.5, not 2.0.
        EXPECT_EQ(parent.Anal(i), 1.5f) << what;
        // The other spelling, when held, keeps its own value.
        const char* other = QByteArray(c.gets).toUpper() == "H20" ? "H2O" : "H20";
        // Only the third case gets here, with H2O held beside the appended H20.
        if (parent.ElmtIdx(other) > 0) {
            EXPECT_EQ(Val(parent, other), 0.5f) << what;
        }
    }
}

// Both contributors add up to 60 + 50 = 110, so the balance would be -10; it is stored as 0 and
// the result's flag reports it.
TEST_F(CompositeTest, NegativeBalanceBecomesZero) {
    TFenroTuq parent;
    const TFenroTuq a = Mat({{"C", 60}, {"MN", 50}}, "FE", 0);
    const TFenroTuq b = Mat({{"C", 60}, {"MN", 50}}, "FE", 0);
    auto r = BuildCompositeAnalysis(parent, "FE", {{&a, "A", "", "m", 50, false}, {&b, "B", "", "m", 50, false}}, 100, 0);
    EXPECT_TRUE(r.NegativeBalance);
    EXPECT_EQ(parent.Balan(), 0.0f);
}

TEST_F(CompositeTest, NoContributorLeavesTheParent) {
    TFenroTuq parent = Mat({{"C", 1}}, "FE", 99);
    // Even with an expected loss of 3, an empty list changes nothing: no oil is appended and the
    // parent keeps its one element.
    EXPECT_FALSE(BuildCompositeAnalysis(parent, "FE", {}, 0, 3).Built);
    EXPECT_EQ(parent.Anal(1), 1.0f);
    EXPECT_EQ(parent.Nel(), 1);
}
