// The material edit form's chemistry cell check, balance, checks before a save, field copy and
// key and help-topic tables as plain routines.
#include "config/uZynCommon.h"
#include "iMatLog.h"
#include "uMaterialEditor.h"

#include <gtest/gtest.h>

namespace {

using Errs = std::vector<std::pair<int, QString>>;

// Rows of symbols with texts; a symbol ending in "!" is IsComplx (the "!" dropped).
std::vector<TChemRow> Rows(std::initializer_list<std::pair<const char*, const char*>> rows) {
    std::vector<TChemRow> out;
    for (const auto& [sym, text] : rows) {
        TChemRow r;
        r.Symbol = QString::fromLatin1(sym);
        // The flag is read while the mark is still there and only then is the mark cut: "ASH!"
        // gives the symbol ASH with Complex set. The star of "MN*" is no such mark and stays.
        r.Complex = r.Symbol.endsWith(QLatin1Char('!'));
        if (r.Complex) r.Symbol.chop(1);
        r.Text = QString::fromLatin1(text);
        out.push_back(r);
    }
    return out;
}

} // namespace

// All cases run on the same constant rows, so none sees what another typed; the typed text reaches
// ChemCellCheck as an argument. Rows count from 1: row 1 is C, and the 3 in the call names FE.
TEST(EditChemistry, CellCheckTable) {
    // Row 3 (FE) is the balance row; row 4 a pseudo-element.
    const auto rows = Rows({{"C", "0.1"}, {"MN", "0.5"}, {"FE", "99.4"}, {"ASH!", "0"}});
    struct Case {
        int row;
        const char* old;
        const char* typed;
        // Goes in as the error state of the selection and comes out as ErrorShown, so one check's
        // result can feed the next. With true, 150 is still refused but Errors stays empty.
        bool shownBefore;
        const char* cell;
        Errs errs;
        // Recalculate and LogCode are separate answers: the refused pseudo-element entry asks for
        // no new balance yet gives log code 8, while a refusal over 100 gives neither.
        bool recalc;
        bool shownAfter;
        int log;      // the change-log code, 0 for none
        float logged; // the new value the log gets: the one the cell keeps
    } cases[] = {
        {1, "0.1", "0.3", false, "0.3", {}, true, false, 8, 0.3f},
        {1, "0.1", "-2", false, "0", {}, true, false, 8, 0.0f}, // negative becomes 0
        {1, "0.1", "", false, "", {}, true, false, 8, 0.0f},    // blank reads 0
        {1, "0.1", "100", false, "100", {}, true, false, 8, 100.0f},
        {1, "0.1", "100.5", false, "0.1", {{70, "2"}}, false, true, 0, 0.1f}, // old text back
        {1, "0.1", "150", true, "0.1", {}, false, true, 0, 0.1f},             // once per selection
        {4, "0", "2", false, "0", {{68, "2"}}, false, false, 8, 0.0f},        // pseudo-element
    };
    for (const Case& c : cases) {
        // matlg is shared by all calls, so a value left by the previous case could pass for this
        // one. No case expects -1, which exposes a check that does not write fNewVal, also where
        // LogCode is 0.
        matlg.fNewVal = -1;
        const TChemCellCheck r = ChemCellCheck(rows, c.row, 3, c.old, c.typed, c.shownBefore);
        EXPECT_TRUE(r.Valid) << c.typed;
        EXPECT_EQ(r.CellText, QString::fromLatin1(c.cell)) << c.typed;
        EXPECT_EQ(r.Errors, c.errs) << c.typed;
        EXPECT_EQ(r.Recalculate, c.recalc) << c.typed;
        EXPECT_EQ(r.ErrorShown, c.shownAfter) << c.typed;
        EXPECT_EQ(r.LogCode, c.log) << c.typed;
        EXPECT_FLOAT_EQ(matlg.fNewVal, c.logged) << c.typed;
    }
    // The log record carries the symbol and both values.
    ChemCellCheck(rows, 2, 3, "0.5", "0.75", false);
    EXPECT_EQ(matlg.chemSymbol, QStringLiteral("MN"));
    EXPECT_FLOAT_EQ(matlg.fOldVal, 0.5f);
    EXPECT_FLOAT_EQ(matlg.fNewVal, 0.75f);
}

TEST(EditChemistry, ThirtyElementsAreTheMostARecordHolds) {
    std::vector<TChemRow> rows;
    // Rows 1 to 30 hold 0.1 and row 31 holds 0, which puts the record exactly at its limit. The
    // thirty add up to only 3, so the refusal below cannot come from the limit of 100.
    for (int i = 1; i <= 31; ++i)
        rows.push_back(
            {QStringLiteral("E%1").arg(i), i <= 30 ? QStringLiteral("0.1") : QStringLiteral("0"), false});
    rows.push_back({QStringLiteral("FE"), QStringLiteral("97"), false});
    // FE in row 32 holds 97 and would make 31; a count of 30 shows that the balance row, the
    // second argument, is left out.
    EXPECT_EQ(NonZeroElements(rows, 32), 30);
    // Changing one of the thirty is fine; a 31st is refused.
    EXPECT_TRUE(ChemCellCheck(rows, 5, 32, "0.1", "0.2", false).Errors.empty());
    // Row 31 goes from 0 to 0.2 and would raise the count to 31, whereas row 5 was nonzero already
    // and left it at 30. The refused cell gets its old 0 back.
    const TChemCellCheck r = ChemCellCheck(rows, 31, 32, "0", "0.2", false);
    EXPECT_EQ(r.Errors, (Errs{{66, "2"}}));
    EXPECT_EQ(r.CellText, QStringLiteral("0"));
}

TEST(EditChemistry, BalanceIsOneHundredLessTheOthers) {
    // The sum is 100 - 0.1 - 0.5 - 2 = 97.4. The 50 in the FE row is the value being replaced; if
    // it entered the sum, each recalculation would build on the last one.
    TChemBalance b =
        CheckChemAnalysis(Rows({{"C", "0.1"}, {"MN", "0.5"}, {"FE", "50"}, {"ASH!", "2"}}), 3, false);
    EXPECT_FALSE(b.Exceeded);
    EXPECT_EQ(b.Text, QStringLiteral("97.40000")); // pseudo-elements count, the old balance does not
    // 60 + 41 = 101 is over 100, and the text stops at 0 instead of showing -1.
    b = CheckChemAnalysis(Rows({{"C", "60"}, {"MN", "41"}, {"FE", "0"}}), 3, false);
    EXPECT_TRUE(b.Exceeded);
    EXPECT_TRUE(b.ShowError);
    EXPECT_EQ(b.Text, QStringLiteral("0.00000"));
    // The last argument says the error was shown before, so the same excess asks for no second
    // message.
    EXPECT_FALSE(CheckChemAnalysis(Rows({{"C", "60"}, {"MN", "41"}, {"FE", "0"}}), 3, true).ShowError);
    // Without a balance row every row counts.
    EXPECT_EQ(CheckChemAnalysis(Rows({{"C", "0.25"}}), 0, false).Text, QStringLiteral("99.75000"));
}

TEST(EditChemistry, TheBalanceAnalysisShowsFiveDecimals) {
    struct Case { double value; const char* shown; } cases[] = {
        {100, "100.00000"}, {99.83, "99.83000"}, {0, "0.00000"}, {97.123456, "97.12346"}, {0.000004, "0.00000"}};
    for (const Case& c : cases)
        EXPECT_EQ(BalanceAnalysisText(c.value), QLatin1String(c.shown)) << c.value;
    // What the recalculation writes into the field and the balance row.
    struct Sum { const char* c; const char* mn; const char* shown; } sums[] = {
        {"0.12", "0.05", "99.83000"}, {"", "", "100.00000"}, {"60", "40", "0.00000"}, {"0.00001", "", "99.99999"}};
    // FE is the balance row, so its 1 must not count: 100 - 0.12 - 0.05 gives 99.83, not 98.83.
    // Blank texts count as 0, and 60 + 40 uses up the 100 exactly.
    for (const Sum& s : sums)
        EXPECT_EQ(CheckChemAnalysis(Rows({{"C", s.c}, {"MN", s.mn}, {"FE", "1"}}), 3, false).Text,
                  QLatin1String(s.shown))
            << s.c << " " << s.mn;
}

TEST(EditChemistry, TotalsReadWithFiveDecimals) {
    // No balance row is passed here, so FE counts like the others. The total, rounded to five
    // decimals, may reach 100 but not pass it: 0.4 + 99.6 is accepted, 100.00001 is not.
    EXPECT_TRUE(ValidateChemistryTotals(Rows({{"C", "0.4"}, {"FE", "99.6"}})));
    EXPECT_TRUE(ValidateChemistryTotals(Rows({{"C", "0.000004"}, {"FE", "100"}}))); // rounds away
    EXPECT_FALSE(ValidateChemistryTotals(Rows({{"C", "0.00001"}, {"FE", "100"}})));
    EXPECT_TRUE(ValidateChemistryTotals(Rows({{"C", "abc"}, {"FE", "100"}, {"MN", ""}})));
    // The comma does not make the text unreadable: "abc" above counts as 0 and passes, while this
    // is read as a number over 100.
    EXPECT_FALSE(ValidateChemistryTotals(Rows({{"C", "1,000"}})));
}

TEST(EditChemistry, ElementListOfTheSave) {
    TFenroTuq m;
    m.SetElmt(5, QStringLiteral("OLD"));
    const auto rows = Rows({{"C", "0.2"},
                            {"MN*", "0.5"},   // tramp marker kept
                            {"FE", "99"},     // the balance element
                            {"SI", "0"},      // zero left out
                            {"ASH!", "3"},    // pseudo-element left out
                            {"P", "x"},       // no number
                            {"", "1"},        // no symbol
                            {"ZZ", "0.01"}}); // an element the plant does not list, kept
    // The balance symbol is matched without regard to blanks and letter case; if "fe " missed the
    // FE row, its 99 would be copied as a fourth element.
    CopyChemistry(rows, QStringLiteral("fe "), m);
    // Entries close up over the rows left out: three of eight remain, in row order, so MN* and its
    // 0.5 share slot 2 and ZZ moves from row 8 to slot 3.
    ASSERT_EQ(m.Nel(), 3);
    EXPECT_EQ(m.Elmt(1).trimmed(), QStringLiteral("C"));
    EXPECT_EQ(m.Elmt(2).trimmed(), QStringLiteral("MN*"));
    EXPECT_EQ(m.Elmt(3).trimmed(), QStringLiteral("ZZ"));
    EXPECT_FLOAT_EQ(m.Anal(2), 0.5f);
    std::vector<TChemRow> many;
    for (int i = 1; i <= 35; ++i)
        many.push_back({QStringLiteral("E%1").arg(i), QStringLiteral("0.1"), false});
    // The record still holds the three entries from above; the new list replaces them from slot 1
    // on, and E31 to E35 are dropped.
    CopyChemistry(many, QStringLiteral("FE"), m);
    EXPECT_EQ(m.Nel(), 30);
    EXPECT_EQ(m.Elmt(30).trimmed(), QStringLiteral("E30"));
}

TEST(EditSave, NameChecksBeforeASave) {
    auto dup = [](const QString& n) { return n == QStringLiteral("SCRAP"); };
    EXPECT_TRUE(NameSanity(QStringLiteral("SCRAP"), false, dup).Ok); // unchanged: no search
    TNameSanity r = NameSanity(QStringLiteral("  "), false, dup);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Mark, QStringLiteral("Enter a Material Name"));
    EXPECT_EQ(r.Error, 0);
    // The name is trimmed before the search, since dup compares exactly and would not match the
    // text with its blanks.
    r = NameSanity(QStringLiteral(" SCRAP "), true, dup);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Mark, QStringLiteral("Material Name already exists, (on file)"));
    EXPECT_EQ(r.Error, 4);
    EXPECT_TRUE(NameSanity(QStringLiteral("OTHER"), true, dup).Ok);
}

TEST(EditSave, FieldsGoToTheirRecordFields) {
    TEditFields f;
    f.Name = QStringLiteral(" HMS1 ");
    f.Lot = QStringLiteral("L 1");
    f.Quant = QStringLiteral("1,234.5");
    f.FileName = QStringLiteral(" INV ");
    f.Bquant = QStringLiteral("99");
    f.DateReceived = QStringLiteral("03/04/26");
    f.Acct = QStringLiteral("101  ");
    f.Mtype = QStringLiteral("SC");
    f.ClassCode = QStringLiteral("SCRAP ");
    f.Cost = QStringLiteral("0.12345");
    f.Ocost = QStringLiteral("0.2");
    f.Stcost = QStringLiteral("-0.3");
    f.Matusc = QStringLiteral("C F");
    f.Punit = QStringLiteral("2,000");
    f.Minuse = QStringLiteral("5");
    f.Unam = QStringLiteral("BOX");
    f.Maxuse = QStringLiteral("80");
    // This and the next two are list positions, not texts: 0 here gives "y" in Runits, and -1
    // means that no position is chosen.
    f.SolveForUnits = 0;
    f.AvailForUse = -1; // no choice: not available
    f.Accuracy = -1;
    f.Rank = QStringLiteral("3 ");
    f.Po = QStringLiteral("PO1 ");
    f.Reopt = QStringLiteral("10");
    f.Mrecv = QStringLiteral("95");
    f.Loc = QStringLiteral("YARD ");
    f.FurnaceCodes = QStringLiteral("AB");
    f.Tag = QStringLiteral("T1");
    f.Vendor = QStringLiteral(" V1 ");
    f.Bal = QStringLiteral("FE ");
    f.Balan = QStringLiteral("99.5");
    f.Lname = QStringLiteral(" Heavy melt ");
    f.Comment1 = QStringLiteral("first  ");
    f.Comment2 = QString();
    TFenroTuq m;
    m.SetNcom(2);
    m.SetR_Time(QStringLiteral("07:30"));
    m.SetR_ss(QStringLiteral("15"));
    const QDateTime now(QDate(2026, 3, 4), QTime(9, 8, 7));
    CopyFieldsToRecord(f, m, now, 1);
    EXPECT_EQ(m.Name_X().trimmed(), QStringLiteral("HMS1"));
    // The trimmed comparison above would also pass with a blank in front. This one proves that the
    // leading blank of the field is gone, and leaves open what follows the text.
    EXPECT_TRUE(m.Name_X().startsWith(QStringLiteral("HMS1")));
    EXPECT_TRUE(m.Lot().startsWith(QStringLiteral("L 1")));
    EXPECT_FLOAT_EQ(m.Quant(), 1234.5f);
    EXPECT_TRUE(m.File_X().startsWith(QStringLiteral("INV")));
    EXPECT_EQ(m.Drec(), ZynZyn_Date(QStringLiteral("03/04/26"), 1));
    EXPECT_EQ(m.R_Time(), QStringLiteral("07:30")); // date not changed: time kept
    EXPECT_FLOAT_EQ(m.Stcost(), -0.3f);
    EXPECT_FLOAT_EQ(m.Punit(), 2000);
    EXPECT_EQ(m.Runits(), QStringLiteral("y"));
    EXPECT_EQ(m.Wa(), QStringLiteral("n"));
    EXPECT_EQ(m.Acurcy(), 0);
    EXPECT_EQ(m.Fcodes(1), QStringLiteral("A"));
    EXPECT_EQ(m.Fcodes(2), QStringLiteral("B"));
    EXPECT_EQ(m.Fcodes(3).trimmed(), QString());
    EXPECT_TRUE(m.Vendor().startsWith(QStringLiteral("V1")));
    EXPECT_TRUE(m.Lname().startsWith(QStringLiteral("Heavy melt")));
    EXPECT_EQ(m.Ncom(), 1);
    EXPECT_FLOAT_EQ(m.Balan(), 99.5f);
    // Both comments blank keep Ncom; a changed date stamps the time of the save.
    f.Comment1.clear();
    f.DateChanged = true;
    CopyFieldsToRecord(f, m, now, 1);
    EXPECT_EQ(m.Ncom(), 1);
    // The time of the save is split: 9:08:07 puts hours and minutes into R_Time and the seconds,
    // padded to two digits, into R_ss.
    EXPECT_EQ(m.R_Time(), QStringLiteral("09:08"));
    EXPECT_EQ(m.R_ss().trimmed(), QStringLiteral("07"));
}

TEST(EditSave, AnAccuracyNotShownKeepsTheStoredOne) {
    // -1: the stored accuracy was beyond the list and none is shown.
    struct Case { int shown; quint16 stored, saved; } cases[] = {{-1, 6, 6}, {-1, 0, 0}, {2, 6, 2}, {0, 3, 0}};
    for (const auto& c : cases) {
        TEditFields f;
        f.Name = QStringLiteral("HMS1");
        f.Accuracy = c.shown;
        TFenroTuq m;
        m.SetAcurcy(c.stored);
        CopyFieldsToRecord(f, m, QDateTime(QDate(2026, 3, 4), QTime(9, 8, 7)), 1);
        EXPECT_EQ(m.Acurcy(), c.saved) << c.shown << " " << c.stored;
    }
}

TEST(EditKeys, KeyTable) {
    // Escape depends on the view type: it closes for evtLoadOne and evtAlreadyLoadedFocused but
    // gives Ignore for evtNormal. Ignore and None are distinct results: F6 with Alt gives the
    // first, a plain letter the second.
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        TEditViewType vt;
        TFormKey action;
    } cases[] = {
        {Qt::Key_Escape, Qt::NoModifier, evtNormal, TFormKey::Ignore},
        {Qt::Key_Escape, Qt::NoModifier, evtLoadOne, TFormKey::Close},
        {Qt::Key_Escape, Qt::NoModifier, evtAlreadyLoadedFocused, TFormKey::Close},
        {Qt::Key_PageUp, Qt::NoModifier, evtNormal, TFormKey::Prev},
        {Qt::Key_PageDown, Qt::NoModifier, evtNormal, TFormKey::Next},
        {Qt::Key_F1, Qt::NoModifier, evtNormal, TFormKey::Help},
        {Qt::Key_F2, Qt::NoModifier, evtNormal, TFormKey::List},
        {Qt::Key_F4, Qt::NoModifier, evtNormal, TFormKey::Tramp},
        {Qt::Key_F6, Qt::NoModifier, evtNormal, TFormKey::Composite},
        {Qt::Key_F6, Qt::AltModifier, evtNormal, TFormKey::Ignore},
        {Qt::Key_A, Qt::NoModifier, evtNormal, TFormKey::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormKeyAction(c.key, c.mods, c.vt), c.action) << c.key;
}

TEST(EditKeys, HelpTopics) {
    struct Case {
        const char* control;
        TEditMode mode;
        TEditViewType vt;
        bool has;
        int topic;
        // A topic number is complete only with its file: 23 belongs to edtClassCode in "c" and to
        // edtBalanceElement in "o".
        const char* file;
    } cases[] = {
        {"edtMaterialName", emEdit, evtNormal, true, 20, "c"},
        {"edtClassCode", emEdit, evtNormal, true, 23, "c"},
        {"edtBalanceElement", emEdit, evtNormal, true, 23, "o"},
        {"edtAvailableQuantity", emAdd, evtNormal, true, 54, "c"},
        {"edtBookQuantity", emAdd, evtNormal, true, 55, "c"},
        {"edtAvailableQuantity", emEdit, evtNormal, true, 40, "c"},
        {"edtBookQuantity", emEdit, evtNormal, true, 41, "c"},
        {"edtMaterialComment2", emEdit, evtNormal, true, 35, "c"},
        {"cbCharge", emEdit, evtNormal, true, 29, "c"},
        {"cbIntermediate", emAdd, evtNormal, true, 29, "c"},
        {"cbFinal", emUndefined, evtAlreadyLoadedFocused, true, 29, "c"},
        {"grdChemElements", emEdit, evtNormal, true, 11, "c"},
        {"bttnOK", emEdit, evtNormal, false, 0, "c"},
        {"edtMaterialName", emView, evtNormal, true, 83, "c"},
        {"edtMaterialName", emView, evtAlreadyLoadedFocused, false, 0, "c"},
    };
    for (const Case& c : cases) {
        int topic = 0;
        QString file;
        EXPECT_EQ(HelpTopicOf(QString::fromLatin1(c.control), c.mode, c.vt, topic, file), c.has) << c.control;
        // Without a topic the outputs are not compared; the 0 and "c" in those rows are fillers.
        if (!c.has) continue;
        EXPECT_EQ(topic, c.topic) << c.control;
        EXPECT_EQ(file, QString::fromLatin1(c.file)) << c.control;
    }
}
