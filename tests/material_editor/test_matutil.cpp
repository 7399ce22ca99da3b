// The material utility engine on plain cell tables: totals, results of the original in both
// quantity modes, the unit-weight warning, row deletion, number texts and the save onto the
// file as it stands at saving time.
#include "platform/Dialogs.h"
#include "uMatUtilityBase.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Returns the record that was added to the list, so a caller can go on setting fields, such as the
// cost. Nptr 1 marks a live material; tests set it to 0 for a deleted one.
TFenroTuq* addMaterial(TFenroTuqs& tuqs, const QString& name, const QString& lot, float quant, float book,
                       float punit) {
    TFenroTuq* t = tuqs.Add();
    t->SetNptr(1);
    t->SetName_X(name);
    t->SetLot(lot);
    t->SetQuant(quant);
    t->SetBquant(book);
    t->SetPunit(punit);
    t->SetLoc(QStringLiteral("YARD"));
    return t;
}

// A utility whose rows top up existing materials only.
class TTopUp : public TMatUtilBase {
public:
    using TMatUtilBase::TMatUtilBase;
    // Gives false for a target that is not in the loaded list and creates nothing. Available and
    // book quantity rise by the same amount.
    bool ProcessMaterial(const QString& Name, const QString& Lot, float Qty, const QString& Location,
                         QStringList&) override {
        TFenroTuq* t = FFenroTuqs->GetItemsByNameLot(Name, Lot);
        if (!t) return false;
        t->SetQuant(t->Quant() + Qty);
        t->SetBquant(t->Bquant() + Qty);
        t->SetLoc(Location);
        return true;
    }
};

struct Fixture {
    QTemporaryDir dir;
    QString dat() const { return dir.filePath("Fenro.tuq"); }
    QString ptr() const { return dir.filePath("Matptr.tuq"); }
    // The first material is the original with the given figures, L1/1 is a target to top up, and
    // PIG is a bystander that shows whether a save disturbs other records.
    void write(float quant, float book, float punit) {
        TFenroTuqs tuqs;
        addMaterial(tuqs, "SHRED", "L1", quant, book, punit);
        addMaterial(tuqs, "SHRED", "L1/1", 5, 5, 1);
        addMaterial(tuqs, "PIG", "P1", 7, 7, 1);
        ASSERT_TRUE(tuqs.SaveToDataAndPtrFile(dat(), ptr()));
    }
    // Setup takes the addresses of both grids, and the tests read the results from these same
    // objects.
    TMatUtilGrid top{7, 2};
    TMatUtilGrid list{7, 2};
    // Name and lot are given in another spelling than the stored one, so each pick also tests the
    // tolerant search. valid starts as true, so a refusal must come from the validation.
    bool pick(TMatUtilBase& u) {
        u.Setup(&top, &list, dat(), ptr());
        top.SetCells(1, 1, "shred ");
        QString lot = "l1";
        bool valid = true;
        u.ValidateOrigMatl(2, 1, lot, valid);
        return valid;
    }
};

} // namespace

TEST(MatUtilBase, OriginalFoundOrRefusedAndTotalsInBothModes) {
    platform::ScopedScriptedDialogs dlg;
    struct Case {
        int decimals;
        std::vector<QString> qtys;
        // The expected texts of columns 3 and 4. In the first case only 1,200 counts, while the
        // empty, non-numeric, negative and zero entries add nothing: 100 - 1200 = -1100. In the
        // last, the total is 50.25, so 100.70 gives 50.45 and the book quantity 100 gives 49.75.
        QString avail, book;
    } cases[] = {
        {0, {"1,200", "", "abc", "-5", "0"}, "-1100", "-1100"}, // 100.7 counts as 100
        {0, {"30", "20"}, "50", "50"},      // 100.7 available: the fraction is dropped
        {2, {"30", "20.25"}, "50.45", "49.75"},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.write(100.7f, 100, 1);
        TTopUp u(c.decimals);
        ASSERT_TRUE(f.pick(u));
        // The accepted entry "shred " was replaced by the stored name.
        EXPECT_EQ(f.top.Cells(1, 1), "SHRED");
        // The list grew from 2 rows to 64, a heading and 63 entries.
        EXPECT_EQ(f.list.RowCount(), 64);
        EXPECT_EQ(f.top.FixedCols, 6);
        // Row 0 is the heading, so quantity i goes into row i + 1.
        for (size_t i = 0; i < c.qtys.size(); ++i) f.list.SetCells(4, int(i) + 1, c.qtys[i]);
        // The sum comes first, because the subtraction works with the total it leaves behind.
        u.SumTransferQty();
        u.SubTractTotQty();
        EXPECT_EQ(f.top.Cells(3, 1), c.avail) << c.decimals;
        EXPECT_EQ(f.top.Cells(4, 1), c.book) << c.decimals;
        EXPECT_TRUE(u.DirtyFlag());
    }
    Fixture f;
    f.write(1, 1, 1);
    TTopUp u(0);
    f.top.SetCells(1, 1, "SHRED");
    u.Setup(&f.top, &f.list, f.dat(), f.ptr());
    // The name exists and the lot does not, so the pair is refused. The texts for the user are
    // left in the grid.
    QString lot = "NOPE";
    bool valid = true;
    u.ValidateOrigMatl(2, 1, lot, valid);
    EXPECT_FALSE(valid);
    EXPECT_EQ(f.top.InvalidEntryTitle, "Material/Lot not found");
    EXPECT_EQ(f.top.InvalidEntryText, "Invalid entry");
}

TEST(MatUtilBase, UnitWeightWarning) {
    // The warning needs a quantity that is no whole multiple of the unit weight and a book
    // quantity above that weight. 30 of 100 with unit 25 leaves 5 over and warns; with a book
    // quantity of 20 or 25 the same 30 passes.
    struct Case {
        float unit, book;
        int qty;
        bool ok;
    } cases[] = {{25, 100, 50, true}, {25, 100, 25, true}, {25, 100, 30, false},
                 {25, 20, 30, true},  {1, 100, 33, true},  {25, 25, 30, true}};
    for (const Case& c : cases)
        for (int decimals : {0, 1}) {
            // Made anew for each run so that the count of messages starts at zero.
            platform::ScopedScriptedDialogs dlg;
            Fixture f;
            f.write(c.book, c.book, c.unit);
            TTopUp u(decimals);
            ASSERT_TRUE(f.pick(u));
            // Whole-number mode passes an int and decimal mode a float; both must give the same
            // answer.
            const bool ok = decimals ? u.CheckWarnMultofUnit(1, float(c.qty)) : u.CheckWarnMultofUnit(1, c.qty);
            EXPECT_EQ(ok, c.ok) << c.unit << " " << c.book << " " << c.qty << " " << decimals;
            EXPECT_EQ(dlg->count(), c.ok ? 0 : 1);
        }
}

TEST(MatUtilBase, DeleteRowMovesItToTheEndAndRenumbers) {
    TTopUp u(0);
    TMatUtilGrid g(7, 64);
    for (int r = 1; r <= 63; ++r) {
        g.SetCells(0, r, QString::number(r));
        g.SetCells(1, r, "M" + QString::number(r));
    }
    // The selected row is the one that goes. Rows 4 to 63 move up by one and the emptied row lands
    // in 63, while column 0 is renumbered and does not move with its row: row 3 shows "3" beside
    // "M4".
    g.Row = 3;
    u.DeleteGridRow(g, true);
    EXPECT_EQ(g.RowCount(), 64);
    EXPECT_EQ(g.Cells(1, 2), "M2");
    EXPECT_EQ(g.Cells(1, 3), "M4");
    EXPECT_EQ(g.Cells(1, 62), "M63");
    EXPECT_EQ(g.Cells(1, 63), "");
    EXPECT_EQ(g.Cells(0, 63), "63");
    EXPECT_EQ(g.Cells(0, 3), "3");
}

TEST(MatUtilBase, NumberTextsFormatsAndEditors) {
    TTopUp whole(0), dec(2);
    // The text is rounded to "101", whereas the totals of whole-number mode drop the fraction and
    // count 100.
    EXPECT_EQ(whole.FloattoString(100.7f), "101");
    EXPECT_EQ(dec.FloattoString(100.7f), "100.70");
    QString fmt;
    // No format is offered in whole-number mode. With decimals, quantity columns have one and
    // column 5, the location, has none.
    EXPECT_FALSE(whole.GetFloatFormat(4, fmt));
    EXPECT_TRUE(dec.GetFloatFormat(6, fmt));
    EXPECT_EQ(fmt, "%.2f");
    EXPECT_FALSE(dec.GetFloatFormat(5, fmt));
    EXPECT_EQ(whole.GetEditorType(4, 1), TMatUtilBase::TEditorKind::PositiveNumber);
    EXPECT_EQ(dec.GetEditorType(6, 1), TMatUtilBase::TEditorKind::Decimal);
    EXPECT_EQ(dec.GetEditorType(5, 1), TMatUtilBase::TEditorKind::Text);
    EXPECT_TRUE(whole.RightAligned(3) && whole.RightAligned(4) && whole.RightAligned(6) && !whole.RightAligned(5));
}

// What another program saved between opening and saving stays; the original takes its
// reloaded quantities minus the total.
TEST(MatUtilBase, SaveAppliesTheChangesToTheFileAsItIsNow) {
    platform::ScopedScriptedDialogs dlg;
    Fixture f;
    f.write(100, 100, 1);
    TTopUp u(0);
    ASSERT_TRUE(f.pick(u));
    // One row of the list: name, lot, quantity and location in columns 1, 2, 4 and 5.
    f.list.SetCells(1, 1, "SHRED");
    f.list.SetCells(2, 1, "L1/1");
    f.list.SetCells(4, 1, "30");
    f.list.SetCells(5, 1, "BAY2");
    // A zero quantity in a row without a name. ProcessMaterial would refuse such a target, so the
    // successful save shows that the row is passed over.
    f.list.SetCells(4, 2, "0");
    u.SumTransferQty();
    u.SubTractTotQty();
    {
        // A second list plays the other program and saves between the opening and the saving of
        // the utility.
        TFenroTuqs other;
        ASSERT_TRUE(other.LoadFromDataFile(f.dat()));
        other.GetItemsByNameLot("PIG", "P1")->SetQuant(70);
        other.GetItemsByNameLot("SHRED", "L1")->SetQuant(110);
        ASSERT_TRUE(other.SaveToDataAndPtrFile(f.dat(), f.ptr()));
    }
    ASSERT_TRUE(u.Process());
    EXPECT_FALSE(u.DirtyFlag());
    TFenroTuqs after;
    ASSERT_TRUE(after.LoadFromDataFile(f.dat()));
    EXPECT_EQ(after.GetItemsByNameLot("PIG", "P1")->Quant(), 70);
    // 110 - 30 = 80, from the quantity the other list saved. With the 100 read at opening it would
    // be 70. The book quantity was not changed meanwhile, so it becomes 100 - 30 = 70.
    EXPECT_EQ(after.GetItemsByNameLot("SHRED", "L1")->Quant(), 80);
    EXPECT_EQ(after.GetItemsByNameLot("SHRED", "L1")->Bquant(), 70);
    // 5 in the file plus 30 transferred.
    EXPECT_EQ(after.GetItemsByNameLot("SHRED", "L1/1")->Quant(), 35);
    EXPECT_EQ(after.GetItemsByNameLot("SHRED", "L1/1")->Loc().trimmed(), "BAY2");

    // The original gone by the time of saving: a message and nothing saved.
    TTopUp v(0);
    Fixture g;
    g.write(100, 100, 1);
    ASSERT_TRUE(g.pick(v));
    g.list.SetCells(1, 1, "SHRED");
    g.list.SetCells(2, 1, "L1/1");
    g.list.SetCells(4, 1, "30");
    {
        TFenroTuqs other;
        ASSERT_TRUE(other.LoadFromDataFile(g.dat()));
        // Marking the record as deleted is enough: the lookup by name and lot no longer finds it
        // after the reload.
        other.GetItemsByNameLot("SHRED", "L1")->SetNptr(0);
        ASSERT_TRUE(other.SaveToDataAndPtrFile(g.dat(), g.ptr()));
    }
    dlg->clear();
    EXPECT_FALSE(v.Process());
    EXPECT_EQ(dlg->count(), 1);
    TFenroTuqs after2;
    ASSERT_TRUE(after2.LoadFromDataFile(g.dat()));
    // The target was there and could have been topped up, yet it keeps its 5: without the original
    // no part of the transfer is written.
    EXPECT_EQ(after2.GetItemsByNameLot("SHRED", "L1/1")->Quant(), 5);
}

// ---- split lot ----

#include "TestSupport.h"
#include "uMatUtilitySplitLot.h"

#include <QFile>

namespace {

// A file that cannot be opened gives an empty array. The tests compare the bytes before and after
// a refused save.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct SplitFixture {
    QTemporaryDir dir;
    QString dat() const { return dir.filePath("Fenro.tuq"); }
    QString ptr() const { return dir.filePath("Matptr.tuq"); }
    TMatUtilGrid top{7, 2};
    TMatUtilGrid list{7, 2};
    // SHRED lot Lot (100 / 100, unit 25, cost 12.5), a deleted material, SHRED Lot/2 (5).
    void write(const QString& lot) {
        TFenroTuqs tuqs;
        addMaterial(tuqs, "SHRED", lot, 100, 100, 25)->SetCost(12.5f);
        // The deleted record lies between two live ones, so its place at index 1 can be taken by a
        // new sublot.
        addMaterial(tuqs, "GONE", "X", 1, 1, 1)->SetNptr(0);
        addMaterial(tuqs, "SHRED", lot + "/2", 5, 5, 1);
        ASSERT_TRUE(tuqs.SaveToDataAndPtrFile(dat(), ptr()));
    }
    // The lot is copied because the validation takes it by reference and may rewrite it.
    bool pick(TMatUtilBase& u, const QString& lot) {
        u.Setup(&top, &list, dat(), ptr());
        top.SetCells(1, 1, "SHRED");
        QString v = lot;
        bool valid = true;
        u.ValidateOrigMatl(2, 1, v, valid);
        return valid;
    }
    // The text goes into the cell before the validation, because the total is counted from the
    // cells and not from the value passed along.
    bool enter(TMatUtilBase& u, int row, const QString& qty) {
        list.Row = row;
        list.SetCells(4, row, qty);
        QString v = qty;
        bool valid = true;
        u.MaterialListCellValidate(4, row, v, valid);
        return valid;
    }
};

} // namespace

TEST(MatUtilSplitLot, SublotsToppedUpOrCopiedFromTheOriginal) {
    platform::ScopedScriptedDialogs dlg;
    SplitFixture f;
    f.write("L1");
    TMatUtilSplitLot u(0);
    ASSERT_TRUE(f.pick(u, "l1"));
    EXPECT_TRUE(u.EntryMode());
    // The first four columns are fixed, since the utility itself names the sublots: the lot, a
    // slash and the row number, from L1/1 to L1/63.
    EXPECT_EQ(f.list.FixedCols, 4);
    EXPECT_EQ(f.list.Cells(2, 1), "L1/1");
    EXPECT_EQ(f.list.Cells(2, 63), "L1/63");
    // L1/2 is already in the file, so its row shows the 5 it holds and its location.
    EXPECT_EQ(f.list.Cells(3, 2), "5");
    EXPECT_EQ(f.list.Cells(5, 2), "YARD");
    EXPECT_EQ(f.list.Cells(6, 1), "1");
    EXPECT_TRUE(f.enter(u, 1, "50"));
    EXPECT_TRUE(f.enter(u, 2, "25"));
    f.list.SetCells(5, 2, "BAY2");
    EXPECT_TRUE(f.enter(u, 3, "0"));  // nothing made
    EXPECT_FALSE(f.enter(u, 4, "-5")); // refused
    EXPECT_FALSE(f.enter(u, 5, "x"));
    // enter() put the refused texts into the cells, so they are blanked before the rest of the
    // test counts and saves.
    f.list.SetCells(4, 4, "");
    f.list.SetCells(4, 5, "");
    EXPECT_EQ(dlg->count(), 0); // multiples of the unit weight: no warning
    EXPECT_TRUE(f.enter(u, 6, "30")); // the warning is shown, the quantity kept
    EXPECT_EQ(dlg->count(), 1);
    // 50 + 25 + 30 = 105 out of 100 leaves -5. The zero and the blanked rows add nothing.
    EXPECT_EQ(f.top.Cells(3, 1), "-5");
    // One answer for the confirmation and one for the warning, which appears because 105 is more
    // than the 100 available.
    dlg->answers = {platform::Answer::Yes, platform::Answer::Yes};
    ASSERT_TRUE(u.Execute());
    EXPECT_TRUE(dlg->texts().last().startsWith("Warning: The Total Transfer Quantity to be split into Lots,\r"));
    // A warning box, not a question; the confirmation before it is a question.
    EXPECT_EQ(dlg->shown.back().kind, platform::MsgKind::Warning);
    EXPECT_EQ(dlg->shown[dlg->shown.size() - 2].kind, platform::MsgKind::Confirmation);

    TFenroTuqs after;
    ASSERT_TRUE(after.LoadFromDataFile(f.dat()));
    TFenroTuq* orig = after.GetItemsByNameLot("SHRED", "L1");
    EXPECT_EQ(orig->Quant(), -5); // saved negative after Yes
    TFenroTuq* s1 = after.GetItemsByNameLot("SHRED", "L1/1");
    ASSERT_TRUE(s1);
    EXPECT_EQ(s1->Quant(), 50);
    EXPECT_EQ(s1->Bquant(), 50);
    EXPECT_EQ(s1->Cost(), 12.5f);
    EXPECT_EQ(s1->Punit(), 25); // the original's unit weight, not the row's
    EXPECT_EQ(after.Items(1), s1); // the deleted material's place
    // The 5 it held plus 25. Its location came from the row, where BAY2 had replaced YARD.
    EXPECT_EQ(after.GetItemsByNameLot("SHRED", "L1/2")->Quant(), 30);
    EXPECT_EQ(after.GetItemsByNameLot("SHRED", "L1/2")->Loc().trimmed(), "BAY2");
    EXPECT_EQ(after.GetItemsByNameLot("SHRED", "L1/6")->Quant(), 30);
    // A zero quantity and a blanked one create no record.
    EXPECT_FALSE(after.GetItemsByNameLot("SHRED", "L1/3"));
    EXPECT_FALSE(after.GetItemsByNameLot("SHRED", "L1/4"));
    EXPECT_FALSE(u.DirtyFlag());
}

// The total shown for the original takes each quantity as the save does, rounded to the
// quantity decimals, so that what the original shows is what it keeps.
TEST(MatUtilSplitLot, TotalShownIsTheTotalSaved) {
    // With two decimals 30.555 counts as 30.56, so 69.44 remains. 10.004 counts as 10.00, which
    // brings the total to 40.56 and the remainder to 59.44, and sublot 2 holds 5 + 10 = 15. In the
    // last case 100 - 1230 = -1130, and 1,200 on top of 5 gives 1205.
    struct Case {
        int decimals;
        std::vector<const char*> qtys; // sublots 1, 2, ...
        const char* shown;             // the original's available quantity shown
        float orig;                    // and saved
        std::vector<float> sublots;    // the sublots' quantities saved (sublot 2 held 5)
    } cases[] = {
        {2, {"30.555"}, "69.44", 69.44f, {30.56f}},
        {2, {"30.555", "10.004"}, "59.44", 59.44f, {30.56f, 15.0f}},
        {1, {"12.26"}, "87.7", 87.7f, {12.3f}},
        {0, {"30", "1,200"}, "-1130", -1130.0f, {30.0f, 1205.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.qtys.front());
        platform::ScopedScriptedDialogs dlg;
        SplitFixture f;
        f.write("L1");
        TMatUtilSplitLot u(c.decimals);
        ASSERT_TRUE(f.pick(u, "L1"));
        for (size_t i = 0; i < c.qtys.size(); ++i) EXPECT_TRUE(f.enter(u, int(i) + 1, c.qtys[i]));
        EXPECT_EQ(f.top.Cells(3, 1), c.shown);
        EXPECT_EQ(f.top.Cells(4, 1), c.shown);
        // The second answer is needed by the case whose total exceeds the 100 available.
        dlg->answers = {platform::Answer::Yes, platform::Answer::Yes};
        ASSERT_TRUE(u.Execute());
        TFenroTuqs after;
        ASSERT_TRUE(after.LoadFromDataFile(f.dat()));
        // Compared with a tolerance because a float cannot hold values such as 69.44 exactly.
        EXPECT_NEAR(after.GetItemsByNameLot("SHRED", "L1")->Quant(), c.orig, 1e-3);
        EXPECT_NEAR(after.GetItemsByNameLot("SHRED", "L1")->Bquant(), c.orig, 1e-3);
        for (size_t i = 0; i < c.sublots.size(); ++i) {
            const TFenroTuq* s = after.GetItemsByNameLot("SHRED", "L1/" + QString::number(i + 1));
            ASSERT_TRUE(s);
            EXPECT_NEAR(s->Quant(), c.sublots[i], 1e-3);
        }
    }
}

// A sublot name longer than the lot field is refused, never cut to another sublot's name.
TEST(MatUtilSplitLot, SublotTooLongForTheLotFieldIsRefused) {
    platform::ScopedScriptedDialogs dlg;
    SplitFixture f;
    // Eight characters: "/9" makes ten, which fit, and "/10" makes eleven, which do not. Cut to
    // ten, ABCDEFGH/10 would become ABCDEFGH/1, the sublot of row 1.
    f.write("ABCDEFGH");
    TMatUtilSplitLot u(0);
    ASSERT_TRUE(f.pick(u, "ABCDEFGH"));
    EXPECT_TRUE(f.enter(u, 9, "5"));  // ABCDEFGH/9 fits
    EXPECT_FALSE(f.enter(u, 10, "5")); // ABCDEFGH/10 does not
    EXPECT_EQ(f.list.InvalidEntryTitle, "Lot Number too long");
    EXPECT_TRUE(f.list.InvalidEntryText.contains("ABCDEFGH/10"));
    EXPECT_TRUE(f.enter(u, 11, "0")); // no quantity, nothing to refuse
    // The save refuses it too, and writes nothing.
    const QByteArray before = readAll(f.dat());
    // Written straight into the cell, past its validation, so that the check made by the save is
    // what stops it.
    f.list.SetCells(4, 10, "5");
    EXPECT_FALSE(u.Process());
    EXPECT_TRUE(readAll(f.dat()) == before);
    // The F2 path refuses a lot longer than 8 characters.
    TMatUtilSplitLot v(0);
    SplitFixture g;
    g.write("ABCDEFGHI");
    v.Setup(&g.top, &g.list, g.dat(), g.ptr());
    dlg->clear();
    // The trailing blank is dropped before the lot is shown in the message, and its nine
    // characters are still one too many.
    EXPECT_FALSE(v.TakeChosenOriginal("SHRED", "ABCDEFGHI "));
    EXPECT_EQ(dlg->texts().value(0),
              "Material SHRED cannot be split with Lot [ABCDEFGHI].  Lot number exceeds maximum length of 8 characters");
    // After the refusal no original is selected.
    EXPECT_FALSE(v.ParentMaterial());
}

// A full disk leaves both files as they were, says so and keeps the entries and the dirty flag.
TEST(MatUtilSplitLot, FullDiskLeavesBothFiles) {
    platform::ScopedScriptedDialogs dlg;
    SplitFixture f;
    f.write("L1");
    TMatUtilSplitLot u(0);
    ASSERT_TRUE(f.pick(u, "L1"));
    EXPECT_TRUE(f.enter(u, 1, "50"));
    EXPECT_TRUE(f.enter(u, 5, "25"));
    // Both files are kept, since data and pointer file belong together and neither may change
    // alone.
    const QByteArray dat = readAll(f.dat()), ptr = readAll(f.ptr());
    {
        // The limit lasts for this block, so the second attempt below runs with room to write.
        testing_support::FileSizeLimit limit(1000);
        EXPECT_FALSE(u.Process());
    }
    EXPECT_TRUE(readAll(f.dat()) == dat);
    EXPECT_TRUE(readAll(f.ptr()) == ptr);
    EXPECT_EQ(dlg->texts().last(), "ERROR: Could not save data file " + f.dat());
    EXPECT_TRUE(u.DirtyFlag());
    EXPECT_EQ(f.list.Cells(4, 5), "25");
    // Room again: the same entries save once.
    ASSERT_TRUE(u.Process());
    TFenroTuqs after;
    ASSERT_TRUE(after.LoadFromDataFile(f.dat()));
    // 100 - 50 - 25 = 25. Had the failed attempt left its subtraction behind, the quantities would
    // be taken off twice.
    EXPECT_EQ(after.GetItemsByNameLot("SHRED", "L1")->Quant(), 25);
    EXPECT_EQ(after.GetItemsByNameLot("SHRED", "L1/5")->Quant(), 25);
}

// ---- reclassify ----

#include "uMatUtilityReclassify.h"

namespace {

// Adds a file of average materials, which serves as the source of templates for new targets.
struct ReclassFixture : SplitFixture {
    QString avg() const { return dir.filePath("Avgmat.tuq"); }
    void writeAll() {
        write("L1");
        TFenroTuqs a;
        // The cost of 99 differs from the original's 12.5, so a new record shows by its cost where
        // it was copied from.
        addMaterial(a, "PIG", "AVG", 0, 0, 1)->SetCost(99);
        ASSERT_TRUE(a.SaveToDataAndPtrFile(avg(), dir.filePath("Avgptr.tuq")));
        // The file written above is loaded and extended, so its records stay. "Turn" is stored in
        // mixed case to test that entries take the stored spelling.
        TFenroTuqs tuqs;
        ASSERT_TRUE(tuqs.LoadFromDataFile(dat()));
        addMaterial(tuqs, "Turn", "T1", 10, 10, 1);
        ASSERT_TRUE(tuqs.SaveToDataAndPtrFile(dat(), ptr()));
    }
    bool open(TMatUtilReclassify& u) {
        u.Setup(&top, &list, dat(), ptr(), avg());
        top.SetCells(1, 1, "SHRED");
        QString v = "L1";
        bool valid = true;
        u.ValidateOrigMatl(2, 1, v, valid);
        return valid;
    }
    // Puts the typed text into the cell, validates it and writes it back, because the validation
    // may have changed v to the stored spelling. valid starts as false here, so acceptance must be
    // stated by the validation itself.
    bool edit(TMatUtilBase& u, int col, int row, QString& v) {
        list.Row = row;
        list.Col = col;
        list.SetCells(col, row, v);
        bool valid = false;
        u.MaterialListCellValidate(col, row, v, valid);
        list.SetCells(col, row, v);
        return valid;
    }
};

} // namespace

TEST(MatUtilReclassify, TargetsToppedUpOrMadeFromTheirTemplateOrTheOriginal) {
    platform::ScopedScriptedDialogs dlg;
    ReclassFixture f;
    f.writeAll();
    TMatUtilReclassify u(0);
    // Before an original is chosen this cell looks like part of the frame; the same cell takes the
    // window color once the original is found.
    EXPECT_EQ(u.GetCellColor(1, 1), TMatUtilReclassify::TCellColor::ButtonFace);
    ASSERT_TRUE(f.open(u));
    EXPECT_EQ(f.list.FixedCols, 1);
    EXPECT_EQ(u.GetCellColor(1, 1), TMatUtilReclassify::TCellColor::Window);
    EXPECT_EQ(u.GetCellColor(1, 3), TMatUtilReclassify::TCellColor::ButtonFace);
    bool can = true;
    u.CanEditCell(1, 6, can);
    EXPECT_FALSE(can);

    // An existing target typed in another spelling takes the stored one.
    QString v = "turn ";
    EXPECT_TRUE(f.edit(u, 1, 1, v));
    v = "t1";
    EXPECT_TRUE(f.edit(u, 2, 1, v));
    EXPECT_EQ(f.list.Cells(1, 1), "Turn");
    EXPECT_EQ(f.list.Cells(2, 1), "T1");
    // Column 3 shows what the target holds now, found as soon as name and lot are both known.
    EXPECT_EQ(f.list.Cells(3, 1), "10");
    v = "20";
    EXPECT_TRUE(f.edit(u, 4, 1, v));
    // New targets: PIG has an average template, CAST has none.
    for (auto [row, name] : {std::pair{2, "PIG"}, std::pair{3, "CAST"}}) {
        v = name;
        EXPECT_TRUE(f.edit(u, 1, row, v));
        // The lots become N2 and N3, which are not in the file, so both rows stand for materials
        // still to be made.
        v = "N" + QString::number(row);
        EXPECT_TRUE(f.edit(u, 2, row, v));
        EXPECT_EQ(f.list.Cells(6, row), "1");
        v = "10";
        EXPECT_TRUE(f.edit(u, 4, row, v));
    }
    v = "-1";
    EXPECT_FALSE(f.edit(u, 4, 4, v));
    f.list.SetCells(4, 4, "");
    // 100 - 20 - 10 - 10 = 60.
    EXPECT_EQ(f.top.Cells(3, 1), "60");
    // One answer is enough: the total of 40 stays within the 100 available, so no warning follows
    // the confirmation.
    dlg->answers = {platform::Answer::Yes};
    ASSERT_TRUE(u.Execute());
    TFenroTuqs after;
    ASSERT_TRUE(after.LoadFromDataFile(f.dat()));
    EXPECT_EQ(after.GetItemsByNameLot("SHRED", "L1")->Quant(), 60);
    EXPECT_EQ(after.GetItemsByNameLot("Turn", "T1")->Quant(), 30);
    // The cost 99 comes from the average file; CAST has no template and takes 12.5 from the
    // original.
    EXPECT_EQ(after.GetItemsByNameLot("PIG", "N2")->Cost(), 99);
    EXPECT_EQ(after.GetItemsByNameLot("CAST", "N3")->Cost(), 12.5f);
    EXPECT_EQ(after.GetItemsByNameLot("CAST", "N3")->Quant(), 10);
}

TEST(MatUtilReclassify, ChoiceDeleteAndWarning) {
    platform::ScopedScriptedDialogs dlg;
    ReclassFixture f;
    f.writeAll();
    TMatUtilReclassify u(0);
    ASSERT_TRUE(f.open(u));
    // Three rows from the end, so that five chosen materials cannot all find a place.
    f.list.Row = 61;
    f.list.Col = 1;
    EXPECT_TRUE(u.OffersMaterialChoice());
    // Turn goes to row 61, NONE uses up row 62, and L1/2 goes to row 63. The last two find no row,
    // and they are the 2 in the message; NONE is not counted there.
    u.TakeChosenMaterials({{"Turn", "T1"}, {"NONE", "X"}, {"SHRED", "L1/2"}, {"Turn", "T1"}, {"Turn", "T1"}});
    EXPECT_EQ(f.list.Cells(1, 61), "Turn");
    EXPECT_EQ(f.list.Cells(1, 62), ""); // not found: the row is used up, unchanged
    EXPECT_EQ(f.list.Cells(2, 63), "L1/2");
    ASSERT_EQ(dlg->count(), 1);
    EXPECT_TRUE(dlg->texts()[0].contains("2 of the chosen materials were left out"));
    EXPECT_FALSE(u.OffersMaterialChoice()); // row 61 holds a name now

    // Deleting row 61 moves the blank row 62 into it and L1/2 from 63 to 62. The last row becomes
    // empty but keeps its number.
    f.list.Row = 61;
    u.Handle_Delete_Key_nGrid();
    EXPECT_EQ(f.list.Cells(1, 61), "");
    EXPECT_EQ(f.list.Cells(2, 62), "L1/2");
    EXPECT_EQ(f.list.Cells(0, 63), "63");

    // More than is available: the reclassify warning, No changes nothing.
    QString v = "500";
    EXPECT_TRUE(f.edit(u, 4, 62, v));
    const QByteArray before = readAll(f.dat());
    dlg->clear();
    // Yes confirms the transfer, and No answers the warning that 500 is more than the 100
    // available.
    dlg->answers = {platform::Answer::Yes, platform::Answer::No};
    EXPECT_FALSE(u.Execute());
    EXPECT_EQ(dlg->texts().value(1),
              "Warning: The Total Transfer Quantity to Reclassify,\r exceeds the Available Quantity of the Original "
              "Material, Continue?");
    EXPECT_EQ(dlg->shown.at(1).kind, platform::MsgKind::Warning);
    EXPECT_TRUE(readAll(f.dat()) == before);
}

// A transfer quantity in a row without a material name would make a record without name and
// lot that no list shows: the cell refuses it, and the save refuses a list that holds one.
TEST(MatUtilReclassify, AQuantityNeedsAMaterialName) {
    for (int decimals : {0, 2}) {
        SCOPED_TRACE(decimals);
        platform::ScopedScriptedDialogs dlg;
        ReclassFixture f;
        f.writeAll();
        TMatUtilReclassify u(decimals);
        ASSERT_TRUE(f.open(u));
        QString v = "5";
        // The quantity itself is valid; the missing name in the same row is what refuses it.
        EXPECT_FALSE(f.edit(u, 4, 2, v)); // no name in row 2
        EXPECT_EQ(f.list.InvalidEntryTitle, "Enter a Material Name");
        v = "0";
        EXPECT_TRUE(f.edit(u, 4, 2, v)); // nothing to move: accepted
        // A named row is fine; a quantity that reached a nameless row unchecked stops the save.
        v = "Turn";
        EXPECT_TRUE(f.edit(u, 1, 1, v));
        v = "T1";
        EXPECT_TRUE(f.edit(u, 2, 1, v));
        v = "10";
        EXPECT_TRUE(f.edit(u, 4, 1, v));
        // These cells are set directly, past their validation, to bring a nameless quantity as far
        // as the save. The lot alone does not make the row acceptable.
        f.list.SetCells(2, 3, "LOT3");
        f.list.SetCells(4, 3, "5");
        const QByteArray dat = readAll(f.dat()), ptr = readAll(f.ptr());
        dlg->clear();
        dlg->answers = {platform::Answer::Yes};
        EXPECT_FALSE(u.Execute());
        EXPECT_EQ(dlg->texts().last(), "Row 3 has a transfer quantity but no material name; nothing was saved.");
        EXPECT_TRUE(readAll(f.dat()) == dat);
        EXPECT_TRUE(readAll(f.ptr()) == ptr);
        // The selection moves to the row at fault, so the user lands where the name is missing.
        EXPECT_EQ(f.list.Row, 3);
        // Without it the list saves.
        f.list.SetCells(4, 3, "");
        dlg->answers = {platform::Answer::Yes};
        ASSERT_TRUE(u.Execute());
        TFenroTuqs after;
        ASSERT_TRUE(after.LoadFromDataFile(f.dat()));
        // 10 + 10 = 20 here and 100 - 10 = 90 for the original: the refused attempt before left
        // nothing behind to be counted twice.
        EXPECT_EQ(after.GetItemsByNameLot("Turn", "T1")->Quant(), 20);
        EXPECT_EQ(after.GetItemsByNameLot("SHRED", "L1")->Quant(), 90);
        EXPECT_FALSE(after.GetItemsByNameLot("", "LOT3"));
    }
}

// Deleting a row or writing chosen materials over rows drops their quantities from the total
// at once: the original's results show the rows as they are now.
TEST(MatUtilReclassify, DeleteAndChoiceRecountTheTotal) {
    platform::ScopedScriptedDialogs dlg;
    ReclassFixture f;
    f.writeAll();
    TMatUtilReclassify u(0);
    ASSERT_TRUE(f.open(u));
    QString v;
    // Both rows aim at the same target. Their 20 and 30 add up to 50, which leaves 50 of the 100.
    for (auto [row, qty] : {std::pair{1, "20"}, std::pair{2, "30"}}) {
        v = "Turn";
        EXPECT_TRUE(f.edit(u, 1, row, v));
        v = "T1";
        EXPECT_TRUE(f.edit(u, 2, row, v));
        v = qty;
        EXPECT_TRUE(f.edit(u, 4, row, v));
    }
    EXPECT_EQ(f.top.Cells(3, 1), "50");
    f.list.Row = 1;
    u.Handle_Delete_Key_nGrid();
    // With the row of 20 gone, 30 remains to transfer and 100 - 30 = 70 is shown, without any
    // further entry in a cell.
    EXPECT_EQ(f.top.Cells(3, 1), "70");
    EXPECT_EQ(f.top.Cells(4, 1), "70");
    EXPECT_EQ(u.TotTransferQty(), 30);
    f.list.Row = 1; // row 1 holds the former row 2 now
    // Writing a chosen material over the row blanks its quantity, so the total falls to 0 and the
    // original shows its full 100 again.
    u.TakeChosenMaterials({{"SHRED", "L1/2"}});
    EXPECT_EQ(f.list.Cells(4, 1), "");
    EXPECT_EQ(f.top.Cells(3, 1), "100");
    EXPECT_EQ(u.TotTransferQty(), 0);
}

TEST(MatUtilReclassify, FullDiskLeavesBothFiles) {
    platform::ScopedScriptedDialogs dlg;
    ReclassFixture f;
    f.writeAll();
    TMatUtilReclassify u(0);
    ASSERT_TRUE(f.open(u));
    // A material that is not in the file, so the save has a new record to add when the limit stops
    // it.
    QString v = "NEWMAT";
    f.edit(u, 1, 1, v);
    v = "N1";
    f.edit(u, 2, 1, v);
    v = "5";
    f.edit(u, 4, 1, v);
    const QByteArray dat = readAll(f.dat()), ptr = readAll(f.ptr());
    {
        testing_support::FileSizeLimit limit(1000);
        EXPECT_FALSE(u.Process());
    }
    EXPECT_TRUE(readAll(f.dat()) == dat);
    EXPECT_TRUE(readAll(f.ptr()) == ptr);
    EXPECT_EQ(dlg->texts().last(), "ERROR: Could not save data file " + f.dat());
    // The changes still count as unsaved, so the user can try again with the same entries.
    EXPECT_TRUE(u.DirtyFlag());
}
