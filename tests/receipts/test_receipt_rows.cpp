// The receipt rows without a screen: rows named, found, added from templates or declined,
// locked, deleted, zeroed and totalled on a plain sheet over a sample installation, with the
// windows a row opens answered by the bench.
#include "ReceiptTestEnv.h"

using namespace testing_support;
using namespace receipt;

namespace {

// Each character must be plain ASCII or Latin-1, since every byte becomes one QString character;
// UTF-8 text passed here would come out garbled.
QString Q(const char* s) {
    return QString::fromLatin1(s);
}

// Lets a case's plant function set one numbered option on a single line, converting the text value
// on the way.
void spOpt(TDirectTuq& d, int o, const char* v) {
    d.SetSpOpt(o, Q(v));
}

} // namespace

// Holds at most one bench at a time, each on its own plant directory, so that files changed
// through one bench do not reach the next.
class ReceiptRowsTest : public StartupTest {
protected:
    // The bench keeps a raw pointer to the fixture's dialog recorder, so it is destroyed before
    // the base class tears down.
    void TearDown() override {
        bench.reset();
        StartupTest::TearDown();
    }
    // Replaces the current bench with a new one. The old bench goes first, so a reference from an
    // earlier call is dead once this runs again. An empty plant function leaves the sample
    // installation's options as they are.
    ReceiptBench& open(const std::function<void(TDirectTuq&)>& plant = {}, bool scrap = false) {
        bench.reset();
        // The counter is raised before use, so the benches of one test live in plant1, plant2 and
        // so on, and never share files.
        const QString root = path(QStringLiteral("plant%1").arg(++m_n));
        QDir().mkpath(root);
        bench = std::make_unique<ReceiptBench>(root, plant, scrap);
        bench->dlgs = &*dlg;
        // Drops whatever was recorded while the bench was being built, so the dialog counts in the
        // tests start from zero.
        dlg->clear();
        return *bench;
    }
    std::unique_ptr<ReceiptBench> bench;

private:
    // Runs on through a whole test, which is what gives each case of the table its own directory.
    int m_n = 0;
};

// ---- the switch and the plain helpers ----

TEST(ReceiptHelpers, ScrapSwitchAndPastedNames) {
    // The switch is an s in either case after a dash or a slash, at any position among the
    // arguments. It must be the whole argument: "-sx" and a bare "s" do not count.
    const struct {
        QStringList args;
        bool scrap;
    } switches[] = {
        {{}, false},        {{Q("-s")}, true},          {{Q("/S")}, true},
        {{Q("-a")}, false}, {{Q("-a"), Q("/s")}, true}, {{Q("-sx")}, false},
        {{Q("s")}, false},
    };
    for (const auto& c : switches)
        EXPECT_EQ(ScrapModeSwitch(c.args), c.scrap) << c.args.join(u' ').toStdString();

    // Only the first line of the clipboard is used, cut to ten characters: FERROMANGANESE-HC gives
    // FERROMANGA. A leading line break therefore gives an empty name, and so does a first line of
    // blanks, while spaces and tabs inside a name stay.
    const struct {
        const char* clip;
        const char* name;
    } pastes[] = {
        {"", ""},
        {"   \n  ", ""},
        {"FEMN", "FEMN"},
        {"FERROMANGANESE-HC", "FERROMANGA"},
        {"FEMN\r\nH3301\r\n", "FEMN"},
        {"\nFEMN", ""},
        {"FE MN\tx", "FE MN\tx"},
    };
    for (const auto& c : pastes)
        EXPECT_EQ(PasteName(Q(c.clip)), Q(c.name)) << c.clip;

    // The three words land in different headings: the first before "Name" and above the second in
    // the location column, the third as the unit after the cost.
    const QStringList h = ColumnHeadings(Q("Scrap"), Q("Bay"), Q("gm"));
    EXPECT_EQ(h.size(), ColCount);
    EXPECT_EQ(h[1], Q("Scrap Name"));
    EXPECT_EQ(h[5], Q("Scrap\nBay"));
    EXPECT_EQ(h[7], Q("Received Cost/gm."));
}

// ---- the rows ----

TEST_F(ReceiptRowsTest, F1ShowsTheHelpOfTheCurrentColumn) {
    ReceiptBench& b = open();
    ASSERT_TRUE(b.ok);
    // Several columns share one help number, and the file letter changes with the column: location
    // and availability are looked up in file "c", the others in file "i".
    const struct {
        int col;
        const char* title;
    } cases[] = {
        {colRowNo, "# 3 File \"i\""},      {colName, "# 3 File \"i\""},      {colLot, "# 3 File \"i\""},
        {colWeight, "# 52 File \"i\""},    {colTotal, "# 52 File \"i\""},    {colLocation, "# 52 File \"c\""},
        {colAvailable, "# 32 File \"c\""}, {colCost, "# 53 File \"i\""},
    };
    for (const auto& c : cases) {
        b.sheet.FocusCell(c.col, 1);
        // Cleared for each column, so that a count of 1 below means this key press showed exactly
        // one message.
        dlg->clear();
        b.rows->Handle_F1_Key();
        // Has to be a fatal check, because taking the first text of an empty list is not allowed.
        ASSERT_EQ(dlg->count(), 1) << c.col;
        EXPECT_TRUE(dlg->texts().first().contains(Q("Zyn Help Message ") + Q(c.title)))
            << c.col << ": " << dlg->texts().first().toStdString();
    }
}

// Follows one receipt from typing to totals. The name and lot are typed in lower case to show that
// the row takes the spelling on file.
TEST_F(ReceiptRowsTest, WeightsAddUpOnTheRowAndInTheTotals) {
    ReceiptBench& b = open();
    ASSERT_TRUE(b.ok);
    ASSERT_TRUE(b.type(colName, 1, Q("femn")));
    // The flag is on only between the name and the lot; the acceptance of the row turns it off
    // again, as checked further down.
    EXPECT_TRUE(b.sheet.ValidateAlways);
    ASSERT_TRUE(b.type(colLot, 1, Q("h3301")));
    // accepted: the stored spelling, the record's book quantity, locked, a new row below
    EXPECT_EQ(b.cell(colName, 1), Q("FEMN"));
    EXPECT_EQ(b.cell(colLot, 1), Q("H3301"));
    EXPECT_EQ(b.cell(colTotal, 1), Q("12,000"));
    EXPECT_EQ(b.cell(colLocation, 1), Q("BIN-03"));
    EXPECT_EQ(b.cell(colAvailable, 1), Q("Y-es"));
    EXPECT_EQ(b.cell(colCost, 1), Q("0.65"));
    // Three rows are the heading row, the accepted row and the open row added below it, so the row
    // numbers read 1 and 2.
    EXPECT_EQ(b.sheet.RowCount(), 3);
    EXPECT_EQ(b.column(colRowNo), (QStringList{Q("1"), Q("2")}));
    EXPECT_TRUE(b.sheet.ReadOnly(colName, 1));
    EXPECT_TRUE(b.sheet.ReadOnly(colLot, 1));
    EXPECT_EQ(b.sheet.JumpRow, 1);
    EXPECT_FALSE(b.sheet.ValidateAlways);
    // Accepting a row is enough to mark the sheet as changed, even with no weight entered yet.
    EXPECT_TRUE(b.rows->DirtyFlag());
    ASSERT_EQ(b.rows->Count(), 1);
    // The size is asserted first because the next line indexes the list.
    ASSERT_EQ(b.rows->LockedRows().size(), 1u);
    EXPECT_EQ(b.rows->LockedRows()[0]->filetype, ftMaterial);
    // Entries are counted from 0 and sheet rows from 1, so Entry(0) belongs to row 1. The
    // reference is used down to the end of the test, which works because the row is neither
    // deleted nor cleared.
    const TMaterialItem& e = *b.rows->Entry(0);
    EXPECT_EQ(e.editMode, emView);
    EXPECT_NE(e.pMaterialData, nullptr);
    EXPECT_EQ(e.pMaterialData, e.localCopyMatl()); // the entry owns its copy
    EXPECT_EQ(e.totalRecv, 0.0f);
    EXPECT_EQ(b.dlg_count(), 0);

    // Each typed weight is added to what the row already holds. With a cost of 0.65 the value
    // follows the total: 100 gives 65.00, 150 gives 97.50, 1,150 gives 747.50. A thousands comma
    // is understood, and a negative weight takes some back, here 1,150 - 150 = 1,000.
    struct Step {
        const char* typed;
        const char* total;
        const char* totals;
        const char* value;
    } steps[] = {
        {"100", "100", "100", "65.00"},
        {"50", "150", "150", "97.50"},
        {"1,000", "1,150", "1,150", "747.50"},
        {"-150", "1,000", "1,000", "650.00"},
    };
    for (const Step& s : steps) {
        EXPECT_TRUE(b.type(colWeight, 1, Q(s.typed))) << s.typed;
        EXPECT_EQ(b.cell(colWeight, 1), QString()) << s.typed; // the cell empties after each entry
        EXPECT_EQ(b.cell(colTotal, 1), Q(s.total)) << s.typed;
        EXPECT_EQ(b.sheet.Totals(totReceived), Q(s.totals)) << s.typed;
        EXPECT_EQ(b.sheet.Totals(totValue), Q(s.value)) << s.typed;
    }
    // a material on file keeps its quantities until the posting
    EXPECT_EQ(e.pMaterialData->Quant(), 12000.0f);
    // The 1,000 received so far is kept in totalRecv alone; neither the record nor the entry's
    // book quantity has moved from 12,000.
    EXPECT_EQ(e.book_qty, 12000.0f);
    // a weight that is no number changes nothing and stays in the cell
    EXPECT_TRUE(b.type(colWeight, 1, Q("abc")));
    // The text left behind sets this apart from a good weight, after which the cell is emptied.
    EXPECT_EQ(b.cell(colWeight, 1), Q("abc"));
    EXPECT_EQ(e.totalRecv, 1000.0f);
    // a cost that is no number counts as 0
    EXPECT_TRUE(b.type(colCost, 1, Q("x")));
    EXPECT_EQ(e.pMaterialData->Cost(), 0.0f);
    // The value is worked out again when the cost changes, not only when a weight does: 1,000 at 0
    // gives 0.00, and at 0.5 it gives 500.00.
    EXPECT_EQ(b.sheet.Totals(totValue), Q("0.00"));
    EXPECT_TRUE(b.type(colCost, 1, Q("0.5")));
    EXPECT_EQ(e.costper, 0.5f);
    EXPECT_EQ(b.sheet.Totals(totValue), Q("500.00"));
    // weights cannot be typed on an open row, nor the total anywhere
    EXPECT_FALSE(b.type(colWeight, 2, Q("5")));
    EXPECT_FALSE(b.type(colTotal, 1, Q("5")));
    // The name is locked by the acceptance, so even a name that is on file is refused here.
    EXPECT_FALSE(b.type(colName, 1, Q("HMS1")));
}

// Runs every case on a freshly opened bench. The plant function sets the options, run does the
// typing and the key presses, and check looks at what is left. An ASSERT that fails inside run
// leaves only that lambda, so check is still called, on the state reached by then.
TEST_F(ReceiptRowsTest, RowCasesAsATable) {
    struct Case {
        const char* what;
        // May be left empty, as most cases do; the bench is then opened without changed options.
        std::function<void(TDirectTuq&)> plant;
        std::function<void(ReceiptBench&)> run;
        std::function<void(ReceiptBench&)> check;
    };
    const Case cases[] = {
        {"the same name and lot on two rows are two receipts",
         {},
         [](ReceiptBench& b) {
             ASSERT_TRUE(b.accept(1, Q("HMS1"), Q("L1001")));
             ASSERT_TRUE(b.type(colWeight, 1, Q("10")));
             // Typed in lower case, so the check below also shows that a repeated receipt takes
             // the stored spelling.
             ASSERT_TRUE(b.accept(2, Q("hms1"), Q("l1001")));
         },
         [](ReceiptBench& b) {
             ASSERT_EQ(b.rows->Count(), 2);
             EXPECT_EQ(b.rows->LockedRows().size(), 2u);
             EXPECT_EQ(b.sheet.RowCount(), 4);
             EXPECT_EQ(b.cell(colName, 2), Q("HMS1"));
             EXPECT_EQ(b.cell(colLot, 2), Q("L1001"));
             EXPECT_EQ(b.rows->Entry(1)->editMode, emView);
             // Both rows stem from the same record, yet each entry has its own copy, so an edit on
             // one row does not show up on the other.
             EXPECT_NE(b.rows->Entry(1)->pMaterialData, b.rows->Entry(0)->pMaterialData);
             EXPECT_EQ(b.rows->Entry(1)->pMaterialData->Zyn_Lic_No(), Q("00A01"));
             // The first row's 10 is counted once; the second receipt has no weight of its own
             // yet.
             EXPECT_EQ(b.sheet.Totals(totReceived), Q("10"));
         }},
        {"without option 51 an F2 pick of a listed lot is a second receipt",
         [](TDirectTuq& d) { spOpt(d, 51, "n"); },
         [](ReceiptBench& b) {
             ASSERT_TRUE(b.accept(1, Q("FEMN"), Q("H3301")));
             // The answers of the list window are set before the key press, because the window is
             // answered while the key is being handled: pick gives the name and pickSecond the
             // lot.
             b.pick = Q("FEMN");
             b.pickSecond = Q("H3301");
             b.key(Qt::Key_F2, colName, 2);
         },
         [](ReceiptBench& b) {
             EXPECT_EQ(b.fileChoices, 1); // option 19 of the sample asks which file
             // Each kind of list is recorded under its own number: 11 for the materials here, 10
             // for the valid names under F3 and 9 for the locations.
             EXPECT_EQ(b.lookups, std::vector<int>{11});
             EXPECT_EQ(b.rows->Count(), 2);
             // IsMatlLocked counts by sheet row, unlike Entry, so row 2 here is Entry(1).
             EXPECT_TRUE(b.rows->IsMatlLocked(2));
             EXPECT_EQ(b.sheet.RowCount(), 4);
             EXPECT_EQ(b.sheet.JumpRow, 2);
         }},
        {"with option 51 an F2 pick of a listed lot clears the new row",
         [](TDirectTuq& d) { spOpt(d, 51, "y"); },
         [](ReceiptBench& b) {
             ASSERT_TRUE(b.accept(1, Q("FEMN"), Q("H3301")));
             // A weight on the first row shows that clearing the second one leaves the first row's
             // total alone.
             ASSERT_TRUE(b.type(colWeight, 1, Q("7")));
             b.pick = Q("FEMN");
             b.pickSecond = Q("H3301");
             b.key(Qt::Key_F2, colName, 2);
         },
         [](ReceiptBench& b) {
             EXPECT_EQ(b.rows->Count(), 1);
             EXPECT_EQ(b.rows->LockedRows().size(), 1u);
             EXPECT_EQ(b.sheet.RowCount(), 3);
             EXPECT_EQ(b.cell(colName, 2), QString());
             EXPECT_EQ(b.cell(colLot, 2), QString());
             EXPECT_FALSE(b.rows->IsMatlLocked(2));
             EXPECT_EQ(b.sheet.Totals(totReceived), Q("7"));
         }},
        {"with option 51 a typed lot already listed is still a second receipt",
         [](TDirectTuq& d) { spOpt(d, 51, "y"); },
         [](ReceiptBench& b) {
             ASSERT_TRUE(b.accept(1, Q("FEMN"), Q("H3301")));
             // The same lot as in the case above, but typed: option 51 acts on a pick from the
             // list and not on typing.
             ASSERT_TRUE(b.accept(2, Q("FEMN"), Q("H3301")));
         },
         [](ReceiptBench& b) { EXPECT_EQ(b.rows->Count(), 2); }},
        {"deleting row 2 of 3 renumbers and keeps rows, entries and locks aligned",
         {},
         [](ReceiptBench& b) {
             ASSERT_TRUE(b.accept(1, Q("FEMN"), Q("H3301")));
             ASSERT_TRUE(b.accept(2, Q("FESI75"), Q("H3302")));
             ASSERT_TRUE(b.accept(3, Q("FECR"), Q("H3303")));
             // The two weights differ, so the total shows which row went: 40 + 5 = 45 before the
             // deletion and 5 after it.
             ASSERT_TRUE(b.type(colWeight, 2, Q("40")));
             ASSERT_TRUE(b.type(colWeight, 3, Q("5")));
             b.key(Qt::Key_Delete, colName, 2);
         },
         [](ReceiptBench& b) {
             EXPECT_EQ(b.column(colRowNo), (QStringList{Q("1"), Q("2"), Q("3")}));
             EXPECT_EQ(b.column(colName), (QStringList{Q("FEMN"), Q("FECR"), QString()}));
             ASSERT_EQ(b.rows->Count(), 2);
             EXPECT_EQ(b.rows->Entry(0)->name, Q("FEMN"));
             EXPECT_EQ(b.rows->Entry(1)->name, Q("FECR"));
             ASSERT_EQ(b.rows->LockedRows().size(), 2u);
             // Sheet rows, entries and locks are separate lists that have to shift together. FECR
             // moves from row 3 to row 2, so it must now be second in all three; if one list
             // lagged behind, weights would go to the wrong material.
             EXPECT_EQ(b.rows->LockedRows()[1]->name, Q("FECR"));
             EXPECT_TRUE(b.sheet.ReadOnly(colName, 2));
             EXPECT_FALSE(b.rows->IsMatlLocked(3));
             EXPECT_EQ(b.sheet.Totals(totReceived), Q("5"));
         }},
        {"Delete on an open row only clears it",
         {},
         [](ReceiptBench& b) {
             ASSERT_TRUE(b.accept(1, Q("FEMN"), Q("H3301")));
             // A name without a lot leaves the row open: no entry exists for it yet, so there is
             // nothing to remove from the lists.
             ASSERT_TRUE(b.type(colName, 2, Q("HMS2")));
             b.key(Qt::Key_Delete, colLot, 2);
         },
         [](ReceiptBench& b) {
             EXPECT_EQ(b.sheet.RowCount(), 3);
             EXPECT_EQ(b.cell(colName, 2), QString());
             EXPECT_EQ(b.cell(colRowNo, 2), Q("2"));
             EXPECT_EQ(b.rows->Count(), 1);
         }},
        {"a template name makes the new record from the template under the typed lot",
         {},
         [](ReceiptBench& b) {
             // The answer must be waiting before the lot is typed, because the question comes up
             // while the lot is being checked.
             b.dlg_answer(platform::Answer::Yes);
             ASSERT_TRUE(b.type(colName, 1, Q("hbi")));
             ASSERT_TRUE(b.type(colLot, 1, Q("R-77")));
         },
         [](ReceiptBench& b) {
             EXPECT_EQ(b.dlg_texts(),
                       QStringList{Q("Add New Material?\n       Name: HBI\n       Lot:      R-77")});
             ASSERT_EQ(b.rows->Count(), 1);
             const TMaterialItem& e = *b.rows->Entry(0);
             EXPECT_EQ(e.editMode, emAdd);
             EXPECT_EQ(e.name, Q("HBI"));
             EXPECT_EQ(e.lot, Q("R-77"));
             // The analysis and the cost come from the template, while the lot and the receipt
             // date are set for the new record. Text fields are compared trimmed, so padding does
             // not matter.
             const TFenroTuq& r = *e.pMaterialData;
             EXPECT_EQ(r.Name_X().trimmed(), Q("HBI"));
             EXPECT_EQ(r.Lot().trimmed(), Q("R-77"));
             EXPECT_EQ(r.Elmt(1).trimmed(), Q("C"));
             // 1.2 and 0.31 have no exact binary form, hence the comparison with a small
             // tolerance.
             EXPECT_FLOAT_EQ(r.Anal(1), 1.2f);
             EXPECT_FLOAT_EQ(r.Cost(), 0.31f);
             EXPECT_EQ(r.Drec().trimmed(), TReceiptRows::Today());
             EXPECT_TRUE(r.IsLive());
             // the edit form was opened on it in add mode
             ASSERT_EQ(b.forms.size(), 1u);
             EXPECT_EQ(b.forms[0].mode, emAdd);
             EXPECT_EQ(b.forms[0].name, Q("HBI"));
             EXPECT_EQ(b.forms[0].lot, Q("R-77"));
             EXPECT_TRUE(b.rows->IsMatlLocked(1));
             EXPECT_EQ(b.cell(colName, 1), Q("HBI"));
             EXPECT_EQ(b.cell(colLot, 1), Q("R-77"));
             EXPECT_EQ(b.cell(colCost, 1), Q("0.31"));
             EXPECT_EQ(b.sheet.RowCount(), 3);
         }},
        {"a new material without a template takes the plant's defaults and the form's changes",
         {},
         [](ReceiptBench& b) {
             b.dlg_answer(platform::Answer::Yes);
             b.formOk = true;
             b.formEdit = [](TFenroTuq& r) {
                 // The two quantities differ so that the check can tell them apart: 75 must arrive
                 // as book quantity and as weight received, 70 as available quantity.
                 r.SetBquant(75);
                 r.SetQuant(70);
                 r.SetLoc(Q("BAY-1"));
             };
             ASSERT_TRUE(b.accept(1, Q("NEWSCRAP"), Q("N1")));
         },
         [](ReceiptBench& b) {
             const TMaterialItem& e = *b.rows->Entry(0);
             EXPECT_EQ(e.editMode, emAdd);
             EXPECT_EQ(e.pMaterialData->Acct().trimmed(), Q("DUMMY"));
             EXPECT_EQ(e.avail_qty, 70.0f);
             EXPECT_EQ(e.book_qty, 75.0f);
             EXPECT_EQ(e.totalRecv, 75.0f);
             // The weight entered in the form counts as received, so the total is filled without
             // anything typed in the weight column.
             EXPECT_EQ(b.cell(colTotal, 1), Q("75"));
             EXPECT_EQ(b.cell(colLocation, 1), Q("BAY-1"));
             EXPECT_EQ(b.sheet.Totals(totReceived), Q("75"));
         }},
        {"declining a new material leaves nothing",
         {},
         [](ReceiptBench& b) {
             b.dlg_answer(platform::Answer::No);
             ASSERT_TRUE(b.type(colName, 1, Q("NEWSCRAP")));
             b.type(colLot, 1, Q("N1"));
         },
         [](ReceiptBench& b) {
             EXPECT_EQ(b.dlg_count(), 1);
             EXPECT_EQ(b.rows->Count(), 0);
             EXPECT_TRUE(b.rows->LockedRows().empty());
             EXPECT_EQ(b.cell(colName, 1), QString());
             EXPECT_EQ(b.cell(colLot, 1), QString());
             // The cursor goes back to the name, so the row can be started again.
             EXPECT_EQ(b.sheet.Col(), colName);
             EXPECT_EQ(b.sheet.RowCount(), 2);
             EXPECT_FALSE(b.sheet.ValidateAlways);
             EXPECT_TRUE(b.forms.empty());
         }},
        {"a weight deleted from a new material comes off its quantities",
         {},
         [](ReceiptBench& b) {
             b.dlg_answer(platform::Answer::Yes);
             ASSERT_TRUE(b.accept(1, Q("HBI"), Q("R-78")));
             ASSERT_TRUE(b.type(colWeight, 1, Q("200")));
             const TMaterialItem& e = *b.rows->Entry(0);
             // On a new material a weight goes into the entry's quantities and its record at once,
             // whereas a material on file waits for the posting. Deleting the weight must
             // therefore take the 200 back out of all of them.
             ASSERT_EQ(e.avail_qty, 200.0f);
             ASSERT_EQ(e.pMaterialData->Bquant(), 200.0f);
             b.key(Qt::Key_Delete, colWeight, 1);
         },
         [](ReceiptBench& b) {
             const TMaterialItem& e = *b.rows->Entry(0);
             EXPECT_EQ(e.totalRecv, 0.0f);
             EXPECT_EQ(e.avail_qty, 0.0f);
             EXPECT_EQ(e.book_qty, 0.0f);
             EXPECT_EQ(e.pMaterialData->Quant(), 0.0f);
             EXPECT_EQ(e.pMaterialData->Bquant(), 0.0f);
             // A row without weight shows an empty total cell, while the grand total shows "0".
             EXPECT_EQ(b.cell(colTotal, 1), QString());
             EXPECT_EQ(b.sheet.Totals(totReceived), Q("0"));
             EXPECT_EQ(b.rows->Count(), 1); // the row stays
         }},
        {"Delete on the weight of a material on file zeroes the row only",
         {},
         [](ReceiptBench& b) {
             ASSERT_TRUE(b.accept(1, Q("LIME"), Q("F4401")));
             ASSERT_TRUE(b.type(colWeight, 1, Q("300")));
             // Delete in the total column works as it does in the weight column: it zeroes the
             // weight and keeps the row.
             b.key(Qt::Key_Delete, colTotal, 1);
         },
         [](ReceiptBench& b) {
             const TMaterialItem& e = *b.rows->Entry(0);
             EXPECT_EQ(e.totalRecv, 0.0f);
             // The 300 never reached the record's quantities, so the 40,000 on file must not be
             // reduced by it.
             EXPECT_EQ(e.book_qty, 40000.0f);
             EXPECT_EQ(e.pMaterialData->Bquant(), 40000.0f);
         }},
        {"with option 63 only valid names are taken, in their stored spelling",
         [](TDirectTuq& d) { spOpt(d, 63, "y"); },
         [](ReceiptBench& b) {
             EXPECT_FALSE(b.type(colName, 1, Q("NOSUCH")));
             EXPECT_EQ(b.sheet.InvalidTitle, Q("Enter a valid Material Name"));
             EXPECT_EQ(b.sheet.InvalidText, Q("Invalid Entry"));
             EXPECT_TRUE(b.type(colName, 1, Q("pigiron")));
         },
         [](ReceiptBench& b) {
             // The only message is for the first name; the valid one in lower case is taken
             // silently.
             EXPECT_EQ(b.dlg_texts(),
                       QStringList{Q("Invalid Material Name entered; <F3> - List valid names")});
             EXPECT_EQ(b.cell(colName, 1), Q("PIGIRON"));
         }},
        {"without option 63 any name is taken and an unknown lot asks to add",
         {},
         [](ReceiptBench& b) {
             EXPECT_TRUE(b.type(colName, 1, Q("NOSUCH")));
             b.type(colLot, 1, Q("X1"));
         },
         [](ReceiptBench& b) {
             EXPECT_EQ(b.dlg_texts(),
                       QStringList{Q("Add New Material?\n       Name: NOSUCH\n       Lot:      X1")});
         }},
        {"locations: a code takes its stored spelling, other text is taken without option 46",
         {},
         [](ReceiptBench& b) {
             ASSERT_TRUE(b.accept(1, Q("FEMN"), Q("H3301")));
             // Surrounding blanks are dropped and case is ignored when looking for a code. Text
             // that matches no code is trimmed as well, but keeps its own spelling.
             EXPECT_TRUE(b.type(colLocation, 1, Q(" bin-05 ")));
             EXPECT_EQ(b.cell(colLocation, 1), Q("BIN-05"));
             EXPECT_EQ(b.rows->Entry(0)->pMaterialData->Loc().trimmed(), Q("BIN-05"));
             EXPECT_TRUE(b.type(colLocation, 1, Q(" SHED ")));
         },
         [](ReceiptBench& b) {
             EXPECT_EQ(b.cell(colLocation, 1), Q("SHED"));
             EXPECT_EQ(b.rows->Entry(0)->pMaterialData->Loc().trimmed(), Q("SHED"));
         }},
        {"with option 46 a location must be a code", [](TDirectTuq& d) { spOpt(d, 46, "y"); },
         [](ReceiptBench& b) {
             ASSERT_TRUE(b.accept(1, Q("FEMN"), Q("H3301")));
             EXPECT_FALSE(b.type(colLocation, 1, Q("SHED")));
         },
         [](ReceiptBench& b) {
             EXPECT_EQ(b.sheet.InvalidTitle, Q("Invalid Data Entered"));
             EXPECT_EQ(b.sheet.InvalidText, Q("<F2> for list of valid entries."));
             // A refused location does not reach the record, which still holds the location on
             // file.
             EXPECT_EQ(b.rows->Entry(0)->pMaterialData->Loc().trimmed(), Q("BIN-03"));
         }},
        {"availability",
         {},
         [](ReceiptBench& b) {
             ASSERT_TRUE(b.accept(1, Q("FEMN"), Q("H3301")));
             ASSERT_TRUE(b.type(colAvailable, 1, Q("N-o")));
         },
         [](ReceiptBench& b) { EXPECT_FALSE(b.rows->Entry(0)->pMaterialData->AvailForUse()); }},
        {"F4 on an empty or an open row opens nothing; on an accepted row the record in view",
         {},
         [](ReceiptBench& b) {
             // F4 is pressed on an empty row, on a row with only a name and on an accepted row.
             // Only the last has an entry to show, so one form is expected in all.
             b.key(Qt::Key_F4, colName, 1);
             ASSERT_TRUE(b.type(colName, 1, Q("FEMN")));
             b.key(Qt::Key_F4, colName, 1);
             ASSERT_TRUE(b.type(colLot, 1, Q("H3301")));
             ASSERT_TRUE(b.type(colLocation, 1, Q("BIN-05")));
             b.key(Qt::Key_F4, colWeight, 1);
         },
         [](ReceiptBench& b) {
             ASSERT_EQ(b.forms.size(), 1u);
             EXPECT_EQ(b.forms[0].mode, emView);
             EXPECT_EQ(b.forms[0].lot, Q("H3301"));
         }},
        {"Enter on an empty lot looks the material up under an empty lot",
         {},
         [](ReceiptBench& b) {
             b.dlg_answer(platform::Answer::No);
             // The name is on file, but not under an empty lot, so the lookup fails and the
             // question to add comes up.
             ASSERT_TRUE(b.type(colName, 1, Q("FEMN")));
             b.key(Qt::Key_Return, colLot, 1);
         },
         [](ReceiptBench& b) {
             EXPECT_EQ(b.dlg_texts(),
                       QStringList{Q("Add New Material?\n       Name: FEMN\n       Lot:      ")});
             EXPECT_EQ(b.rows->Count(), 0);
         }},
        {"F3 puts a valid name and opens the lot; F5 and F6 copy and paste names",
         {},
         [](ReceiptBench& b) {
             b.pick = Q("FECR");
             b.key(Qt::Key_F3, colName, 1);
             EXPECT_EQ(b.lookups, std::vector<int>{10});
             EXPECT_EQ(b.cell(colName, 1), Q("FECR"));
             EXPECT_EQ(b.sheet.Col(), colLot);
             // The lot's editor is already open after the pick and limited to the length of a lot,
             // so typing can go straight on.
             EXPECT_TRUE(b.sheet.IsEditing());
             EXPECT_EQ(b.sheet.EditorMaxLength, LotLength);
             ASSERT_TRUE(b.type(colLot, 1, Q("H3303")));
             b.sheet.FocusCell(colName, 1);
             EXPECT_EQ(b.rows->CopyMaterial(), Q("FECR"));
             EXPECT_FALSE(b.rows->PasteMaterial(Q("HMS1"))); // accepted: the name cannot change
             b.sheet.FocusCell(colName, 2);
             // The open row has no name yet, so the copy is empty.
             EXPECT_EQ(b.rows->CopyMaterial(), QString());
             EXPECT_FALSE(b.rows->PasteMaterial(Q("  ")));
             // Only the first line is used and it is cut to ten characters, giving PIGIRON-EX; the
             // lot on the second line is dropped.
             EXPECT_TRUE(b.rows->PasteMaterial(Q("PIGIRON-EXTRA\nL2001")));
         },
         [](ReceiptBench& b) {
             EXPECT_EQ(b.cell(colName, 1), Q("FECR"));
             EXPECT_EQ(b.cell(colName, 2), Q("PIGIRON-EX"));
         }},
        {"F2 in the location column writes the chosen code",
         {},
         [](ReceiptBench& b) {
             ASSERT_TRUE(b.accept(1, Q("FEMN"), Q("H3301")));
             b.pick = Q("SILO-1");
             b.key(Qt::Key_F2, colLocation, 1);
         },
         [](ReceiptBench& b) {
             EXPECT_EQ(b.lookups, std::vector<int>{9});
             EXPECT_EQ(b.cell(colLocation, 1), Q("SILO-1"));
         }},
        {"F2 on the average file leaves the lot to be typed",
         {},
         [](ReceiptBench& b) {
             b.chooseKind = ftAverageMaterial;
             b.pick = Q("HMS-AVG");
             // The average file's own lot is offered by the pick but must not appear in the row,
             // since the receipt needs a lot of its own.
             b.pickSecond = Q("AVG");
             b.key(Qt::Key_F2, colName, 1);
         },
         [](ReceiptBench& b) {
             EXPECT_EQ(b.cell(colName, 1), Q("HMS-AVG"));
             EXPECT_EQ(b.cell(colLot, 1), QString());
             EXPECT_EQ(b.sheet.Col(), colLot);
             // The row is in the same state as after a typed name: the lot is still to be entered.
             EXPECT_TRUE(b.sheet.ValidateAlways);
             EXPECT_EQ(b.rows->Count(), 0);
         }},
        {"F2 cancelled at the file choice lists nothing",
         {},
         [](ReceiptBench& b) {
             // Stands for closing the file choice without choosing; no material list may follow
             // it.
             b.chooseOk = false;
             b.key(Qt::Key_F2, colName, 1);
         },
         [](ReceiptBench& b) {
             EXPECT_EQ(b.fileChoices, 1);
             EXPECT_TRUE(b.lookups.empty());
         }},
    };
    for (const Case& c : cases) {
        // Adds the case's description to each failure message, since all the cases share this one
        // test.
        SCOPED_TRACE(c.what);
        ReceiptBench& b = open(c.plant);
        ASSERT_TRUE(b.ok);
        b.dlgs = &*dlg;
        c.run(b);
        c.check(b);
    }
}

TEST_F(ReceiptRowsTest, ScrapModeWorksOnTheScrapAndScrapAverageFiles) {
    ReceiptBench& b = open({}, true);
    ASSERT_TRUE(b.ok);
    EXPECT_TRUE(b.dm->DatFile().endsWith(Q("Scrap.tuq")));
    // a scrap lot is on file; an inventory lot that the scrap file does not hold is not
    ASSERT_TRUE(b.accept(1, Q("SHRED"), Q("L1004")));
    EXPECT_EQ(b.rows->LockedRows()[0]->filetype, ftScrapMaterial);
    b.dlgs = &*dlg;
    b.dlg_answer(platform::Answer::No);
    // The inventory tests accept this name and lot straight away; here the same pair brings up the
    // question, and the No leaves only the first receipt.
    ASSERT_TRUE(b.type(colName, 2, Q("FEMN")));
    b.type(colLot, 2, Q("H3301"));
    EXPECT_EQ(dlg->count(), 1);
    EXPECT_EQ(b.rows->Count(), 1);
    // templates come from the scrap averages: the inventory's average file is not read
    EXPECT_EQ(b.avgs.FileName, b.avg.SelectDatFileFullPath());
    EXPECT_TRUE(b.avgs.FileName.endsWith(Q("Svgdat.tuq")));
    QString name;
    TFenroTuq* t = nullptr;
    // HBI serves as a template in the inventory cases above, so not finding it shows that the two
    // average files are kept apart.
    EXPECT_FALSE(b.rows->FindAverageMatlTemplate(Q("HBI"), name, t));
}

TEST_F(ReceiptRowsTest, ClearAllStartsAgain) {
    ReceiptBench& b = open();
    ASSERT_TRUE(b.ok);
    ASSERT_TRUE(b.accept(1, Q("FEMN"), Q("H3301")));
    ASSERT_TRUE(b.accept(2, Q("LIME"), Q("F4401")));
    ASSERT_TRUE(b.type(colWeight, 2, Q("12")));
    b.rows->ClearAll();
    // The heading row and one open row remain, the same as on a new sheet.
    EXPECT_EQ(b.sheet.RowCount(), 2);
    EXPECT_EQ(b.rows->Count(), 0);
    EXPECT_TRUE(b.rows->LockedRows().empty());
    EXPECT_FALSE(b.rows->DirtyFlag());
    // The lock has to go with the entry, otherwise row 1 could not be typed in again.
    EXPECT_FALSE(b.sheet.ReadOnly(colName, 1));
    EXPECT_EQ(b.cell(colName, 1), QString());
    EXPECT_EQ(b.sheet.Totals(totReceived), Q("0"));
    // The same lot is accepted a second time, which shows that nothing left over from before
    // stands in the way.
    ASSERT_TRUE(b.accept(1, Q("FEMN"), Q("H3301")));
}

TEST_F(ReceiptRowsTest, MissingFilesLeaveEmptyCollectionsAndAUsableSheet) {
    ReceiptBench& b = open();
    ASSERT_TRUE(b.ok);
    // The rows work on the two collections, so they are destroyed before those are emptied.
    b.rows.reset();
    b.mats.Clear();
    b.avgs.Clear();
    // Asserted, so that the load below really meets a missing file.
    ASSERT_TRUE(QFile::remove(b.dataDir() + Q("/Average.tuq")));
    dlg->clear();
    TFenroTuqs avgs;
    avgs.LoadFromDataFile(b.avg.SelectDatFileFullPath(), false);
    EXPECT_EQ(avgs.Count(), 0);
    EXPECT_GE(dlg->count(), 1); // the loader's message
    // Declared before the rows that use it, so it is destroyed after them.
    TReceiptSheet sheet;
    TReceiptRows rows(sheet, b.edit, b.avg, b.search, b.mats, avgs);
    QString name;
    TFenroTuq* t = nullptr;
    EXPECT_FALSE(rows.FindAverageMatlTemplate(Q("HBI"), name, t));
    QString value = Q("FEMN");
    bool valid = true;
    // Called directly instead of through typing, with the flag preset to true: without an average
    // file the check must still let the name stand.
    rows.grdMaterialsCellValidate(colName, 1, value, valid);
    EXPECT_TRUE(valid);
}
