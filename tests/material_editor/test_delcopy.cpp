// The decisions of deleting and copying materials on plain values: the zero-balance test,
// the selection prefixes, the sort columns, the zero-balance window's modes and when a copy
// asks for a material file name.
#include "uCopyMaterial.h"
#include "uDelZeroMatZip.h"
#include "uMatlSelectorGrid.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

// Builds one record from the few fields the filter cases vary. The default received date,
// 03/01/26, lies outside the February window used below, so a case that is meant to pass the
// received-date filter has to give its own date.
TFenroTuq material(float quant, const char* file, const char* lastUsed = "", const char* received = "03/01/26") {
    TFenroTuq m;
    m.SetNptr(1);
    m.SetName_X(QStringLiteral("M"));
    m.SetQuant(quant);
    m.SetFile_X(QString::fromLatin1(file));
    m.SetDlast(QString::fromLatin1(lastUsed));
    m.SetDrec(QString::fromLatin1(received));
    return m;
}

// Both ends of a date range are midnights, so the upper end 03/31 is the first instant of that
// day. The "both ends included" case holds because a last-used date of 03/31/26 must still pass.
QDateTime day(int y, int m, int d) { return QDate(y, m, d).startOfDay(); }

} // namespace

// Each filter differs from a neutral one in a single respect, so a failing case points at one
// rule: quantity, file range, specific file or dates.
TEST(ZeroFilter, QuantityFileRangeAndTheFourFilterTypes) {
    TDelZeroFilterRec all;
    all.FilterType = dztAll;
    // Copied from the plain filter so that the range end is the one difference. A blank end leaves
    // that side of the range open.
    TDelZeroFilterRec fromB = all;
    fromB.FileNameFrom = QStringLiteral("B");
    TDelZeroFilterRec toC = all;
    toC.FileNameTo = QStringLiteral("c");
    TDelZeroFilterRec specific;
    specific.FilterType = dztSpecificFile;
    specific.SpecificFile = QStringLiteral("inv");
    // The two March filters differ in IncludeBlankDates alone. That flag lets an empty date
    // through but not an unreadable one: 13/45/26 is refused even when it is set.
    TDelZeroFilterRec used;
    used.FilterType = dztUsedDate;
    used.LastUsedDateFrom = day(2026, 3, 1);
    used.LastUsedDateTo = day(2026, 3, 31);
    TDelZeroFilterRec usedBlank = used;
    usedBlank.IncludeBlankDates = true;
    TDelZeroFilterRec recv;
    recv.FilterType = dztRecvDate;
    recv.RecvDateFrom = day(2026, 2, 1);
    recv.RecvDateTo = day(2026, 2, 28);
    // Left as constructed, to show that a filter nobody has set up still lists a material with
    // nothing available.
    TDelZeroFilterRec undefined;

    // The limit lies between 0.49 and 0.5, and negative balances count as zero. In the file range,
    // DUMMY counts as blank in either case: it comes after B by its letters, yet "from B" leaves
    // it out. "To c leaves out D" shows that case is ignored, since a plain character compare puts
    // D (68) before c (99) and would keep it.
    struct Case {
        const char* what;
        // Held by reference, so the filters above must outlive the table. The material is held by
        // value, as it comes from a temporary.
        const TDelZeroFilterRec& filter;
        TFenroTuq m;
        bool listed;
    } cases[] = {
        {"0.49 is zero balance", all, material(0.49f, "INV"), true},
        {"0.5 is not", all, material(0.5f, "INV"), false},
        {"a negative balance is", all, material(-3, "INV"), true},
        {"undefined lists all", undefined, material(0, "INV"), true},
        {"from B leaves out A...", fromB, material(0, "ABC"), false},
        {"from B leaves out DUMMY (blank)", fromB, material(0, "DUMMY"), false},
        {"from B leaves out dummy in any case", fromB, material(0, "dummy"), false},
        {"from B keeps lower-case b", fromB, material(0, "bin"), true},
        {"from B keeps B itself", fromB, material(0, "B"), true},
        {"to c keeps C", toC, material(0, "C"), true},
        {"to c leaves out D", toC, material(0, "D"), false},
        {"to c keeps a blank file", toC, material(0, ""), true},
        {"specific file ignores case", specific, material(0, " Inv "), true},
        {"specific file other", specific, material(0, "INV2"), false},
        {"used date inside", used, material(0, "INV", "03/15/26"), true},
        {"used date both ends included", used, material(0, "INV", "03/31/26"), true},
        {"used date outside", used, material(0, "INV", "04/01/26"), false},
        {"never used without blank dates", used, material(0, "INV", ""), false},
        {"never used with blank dates", usedBlank, material(0, "INV", ""), true},
        {"unreadable used date", usedBlank, material(0, "INV", "13/45/26"), false},
        {"unreadable used date (text)", used, material(0, "INV", "NEVER"), false},
        {"received inside", recv, material(0, "INV", "", "02/10/26"), true},
        {"received outside", recv, material(0, "INV", "", "03/01/26"), false},
        {"received blank without blank dates", recv, material(0, "INV", "", ""), false},
        {"quantity before dates", usedBlank, material(1, "INV", ""), false},
    };
    // The description is printed on a mismatch, and EXPECT lets the remaining cases run after one
    // fails.
    for (const Case& c : cases)
        EXPECT_EQ(CheckZeroFilters(c.filter, c.m), c.listed) << c.what;
}

TEST(ZeroFilter, ARangeTypedInDateModeStillAppliesAfterAllFiles) {
    // The window keeps the range fields' text in every mode and the filter takes it.
    TDelZeroFilterRec f;
    // No date mode is chosen here, yet the range must still count. INV sorts before M and is left
    // out; lower-case m equals both ends once case is ignored and is kept.
    f.FilterType = dztAll;
    f.FileNameFrom = QStringLiteral("M");
    f.FileNameTo = QStringLiteral("M");
    EXPECT_FALSE(CheckZeroFilters(f, material(0, "INV")));
    EXPECT_TRUE(CheckZeroFilters(f, material(0, "m")));
}

// A blank prefix matches everything, and when both are given both must match. " hm " finds HMS1,
// so surrounding blanks and case do not count.
TEST(DeleteGrid, SelectionPrefixesAndSortColumns) {
    struct Case {
        const char *selName, *selLot, *name, *lot;
        bool listed;
    } cases[] = {
        {"", "", "HMS1", "L1", true},       {" hm ", "", "HMS1", "L1", true}, {"HMS2", "", "HMS1", "L1", false},
        {"", "l1", "HMS1", "L1001", true},  {"", "L2", "HMS1", "L1001", false},
        {"hms", "l10", "hms1", "l1001", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SelectionMatches(QString::fromLatin1(c.selName), QString::fromLatin1(c.selLot),
                                   QString::fromLatin1(c.name), QString::fromLatin1(c.lot)),
                  c.listed)
            << c.selName << "/" << c.selLot << " " << c.name << "/" << c.lot;
    using C = TSelectMaterialsFrm;
    EXPECT_EQ(SortColumnFor(QStringLiteral("Material Name")), C::colName);
    EXPECT_EQ(SortColumnFor(QStringLiteral("Account Number")), C::colAcct);
    EXPECT_EQ(SortColumnFor(QStringLiteral("Class Code")), C::colClass);
    EXPECT_EQ(SortColumnFor(QStringLiteral("File Name")), C::colFile);
    EXPECT_EQ(SortColumnFor(QStringLiteral("Lot Number")), C::colLot);
    EXPECT_EQ(SortColumnFor(QStringLiteral("Location")), C::colLoc);
    EXPECT_EQ(SortColumnFor(QStringLiteral("Vendor Code")), C::colVendor);
    // A title without a sort column gives -1, which callers must not use as a column index.
    EXPECT_EQ(SortColumnFor(QStringLiteral("Received Date")), -1);
}

// The file range opens with either date mode, while each pair of date fields opens with its own
// mode alone. Disabled fields are not the same as ignored ones: the range text still filters under
// dztAll.
TEST(DeleteZeroWindow, ModesEnableTheirControls) {
    struct Case {
        TDelZeroFilterType mode;
        bool name, range, used, recv;
    } cases[] = {
        {dztAll, false, false, false, false},
        {dztSpecificFile, true, false, false, false},
        {dztUsedDate, false, true, true, false},
        {dztRecvDate, false, true, false, true},
    };
    for (const Case& c : cases) {
        const TDelZeroControls got = DelZeroModeControls(c.mode);
        EXPECT_EQ(got.SpecificName, c.name) << c.mode;
        EXPECT_EQ(got.Range, c.range) << c.mode;
        EXPECT_EQ(got.UsedDates, c.used) << c.mode;
        EXPECT_EQ(got.RecvDates, c.recv) << c.mode;
    }
}

TEST(CopyMaterialChecks, MarketFileNameTitlesAndTexts) {
    // A name is needed when a material leaves the market kind for another kind. Staying within the
    // market kind, or copying into it, asks for nothing.
    EXPECT_TRUE(CopyNeedsFileName(ftPureQuotedMarketPurchased, ftMaterial));
    EXPECT_TRUE(CopyNeedsFileName(ftPureQuotedMarketPurchased, ftScrapAverage));
    EXPECT_FALSE(CopyNeedsFileName(ftPureQuotedMarketPurchased, ftPureQuotedMarketPurchased));
    EXPECT_FALSE(CopyNeedsFileName(ftMaterial, ftPureQuotedMarketPurchased));
    EXPECT_EQ(CopyKindTitle(ftPureQuotedMarketPurchased), QStringLiteral("Market / Quoted File"));
    // A kind without a title gives an empty string, not an error.
    EXPECT_EQ(CopyKindTitle(ftScrapChemistry), QString());
    // The source has no lot on purpose, so the message shows the blank after the dash: "HMS1 - ".
    // The not-found text takes its names from the source and the already-exists text from the
    // target.
    TFenroOptions from, to;
    from.SelectMaterialName = QStringLiteral("HMS1");
    to.SelectMaterialName = QStringLiteral("HMS9");
    to.SelectLot = QStringLiteral("L9");
    EXPECT_EQ(CopyCheckText(TCopyCheck::SourceNotFound, from, to), QStringLiteral("Material [HMS1 - ] not found."));
    EXPECT_EQ(CopyCheckText(TCopyCheck::TargetExists, from, to),
              QStringLiteral("Material [HMS9 - L9] already exists."));
    EXPECT_EQ(CopiedText(QStringLiteral("A"), QStringLiteral("B")),
              QStringLiteral("Copied and saved to:\r\r   Material:      A\r   Lot:              B"));
    // The names are checked before any file is read.
    TFenroOptions none;
    EXPECT_EQ(CopyMaterialCheck(none, to), TCopyCheck::NoSourceName);
    // HMS1 is given as the source and no file is set up, yet the answer is the missing new name
    // and not SourceNotFound. That fixes the order of the checks.
    EXPECT_EQ(CopyMaterialCheck(from, none), TCopyCheck::NoNewName);
}
