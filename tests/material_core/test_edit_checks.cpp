// The material edit form's field checks as plain routines: what they accept, what they put
// back, which numbered errors they give and which transaction code an accepted change logs.
#include "iMatLog.h"
#include "uMaterialEditChecks.h"

#include <gtest/gtest.h>

namespace {

using Errs = std::vector<std::pair<int, QString>>;

// Builds a small code table lookup. It compares without regard to case, does not trim, and writes
// the table's spelling back on a hit. A check that accepts " b2 " with it must therefore have
// trimmed the text itself. The list is captured by value, since the returned function outlives the
// parameter.
TIsCode CodesOf(QStringList Codes) {
    return [Codes](QString& Code) {
        for (const QString& C : Codes)
            if (C.compare(Code, Qt::CaseInsensitive) == 0) {
                Code = C;
                return true;
            }
        return false;
    };
}

} // namespace

// All three conditions must hold: the edit mode and both flags. Each line below breaks one of them
// and leaves the other two intact.
TEST(MaterialEditChecks, OnlyEditModeWithAShownRecordLogs) {
    EXPECT_TRUE(MaterialChangeLogs(emEdit, true, true));
    for (TEditMode M : {emUndefined, emAdd, emView, emDelete}) EXPECT_FALSE(MaterialChangeLogs(M, true, true));
    EXPECT_FALSE(MaterialChangeLogs(emEdit, false, true));
    EXPECT_FALSE(MaterialChangeLogs(emEdit, true, false));
}

TEST(MaterialEditChecks, HasChangedMatlLotIgnoresCaseAndTrailingBlanks) {
    // A difference in either the name or the lot is a change. The second row differs in case and
    // trailing blanks only, so it is none; the third changes just the lot and the fourth just the
    // name.
    struct Case { const char *oname, *olot, *name, *lot; bool changed; } cases[] = {
        {"", "A", "X", "A", true},
        {"Scrap", "L1", "scrap  ", "l1 ", false},
        {"Scrap", "L1", "Scrap", "L2", true},
        {"Scrap", "L1", "Other", "L1", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HasChangedMatlLot(c.oname, c.olot, c.name, c.lot), c.changed) << c.name << "/" << c.lot;
}

TEST(MaterialEditChecks, MaterialNameWithOption63) {
    const TIsCode names = CodesOf({"SCRAP", "PIG IRON"});
    // Passed by reference and filled by the check with the previous name; the start value "Old"
    // shows that it is overwritten.
    QString orig = "Old";
    // A duplicate of a live material with the same lot: error 4 of file "1", previous text back.
    auto R = CheckMaterialName("PIG IRON ", "scrap", true, names, orig, [] { return true; },
                               [](const QString& n) { return n == "scrap"; });
    // The name is in the table, so only the duplicate test can refuse it. That test compares with
    // "scrap", which shows that it receives the name as typed and not the table's "SCRAP".
    EXPECT_FALSE(R.Valid);
    EXPECT_TRUE(R.PutBack);
    EXPECT_EQ(R.Errors, (Errs{{4, "1"}}));
    EXPECT_EQ(R.LogCode, 0);
    // The previous name is stored even though the change was refused, and with its trailing blank.
    EXPECT_EQ(orig, "PIG IRON ");
    // Blank and unknown names.
    R = CheckMaterialName("SCRAP", "  ", true, names, orig, nullptr, nullptr);
    // A blank name is refused with a message of its own. The two callbacks are null in this call
    // and the next, so both refusals must come before the duplicate test.
    EXPECT_FALSE(R.Valid);
    EXPECT_EQ(R.InfoBox, "Enter a Material Name.");
    R = CheckMaterialName("SCRAP", "Gold", true, names, orig, nullptr, nullptr);
    EXPECT_FALSE(R.Valid);
    EXPECT_TRUE(R.InvalidEntryMsg);
    EXPECT_TRUE(R.PutBack);
    // A known name without a duplicate is logged with code 1.
    R = CheckMaterialName("PIG IRON", "Scrap", true, names, orig, [] { return true; },
                          [](const QString&) { return false; });
    EXPECT_TRUE(R.Valid);
    EXPECT_EQ(R.LogCode, 1);
    // matlg is shared by the checks: they put the old and new values there, and the returned
    // LogCode tells the caller which transaction they belong to.
    EXPECT_EQ(matlg.sOldVal, "PIG IRON");
    EXPECT_EQ(matlg.new_name, "Scrap");
}

TEST(MaterialEditChecks, MaterialNameWithoutOption63AcceptsAnyName) {
    QString orig;
    // Without the option no name table is consulted, so a null lookup is allowed here.
    auto R = CheckMaterialName("Scrap  ", "SCRAP", false, nullptr, orig, nullptr, nullptr);
    EXPECT_TRUE(R.Valid);
    EXPECT_EQ(R.LogCode, 0); // same name ignoring case and trailing blanks
    // The old value is recorded without its trailing blanks even when nothing is to be logged, so
    // a filled matlg alone does not mean a change; LogCode decides.
    EXPECT_EQ(matlg.sOldVal, "Scrap");
    R = CheckMaterialName("Scrap", "Anything", false, nullptr, orig, nullptr, nullptr);
    EXPECT_TRUE(R.Valid);
    EXPECT_EQ(R.LogCode, 1);
}

TEST(MaterialEditChecks, CodeTableChecks) {
    const TIsCode codes = CodesOf({"A1", "B2"});
    // Account: checked only when forced or changed; code 4 only when changed.
    auto R = AccountNrValueValidate("ZZ", "ZZ", false, true, codes);
    // "ZZ" is not in the table but passes, because it is unchanged and the third argument does not
    // force the check.
    EXPECT_TRUE(R.Valid);
    EXPECT_EQ(R.LogCode, 0);
    // The same unchanged value with the check forced: now the table decides, and the refusal
    // carries both a marked hint and a numbered error.
    R = AccountNrValueValidate("ZZ", "ZZ", true, true, codes);
    EXPECT_FALSE(R.Valid);
    EXPECT_EQ(R.Mark, "Enter a Valid Account Number, <F2> List Valid Accounts");
    EXPECT_EQ(R.Errors, (Errs{{81, "3"}}));
    R = AccountNrValueValidate("A1", " b2 ", false, true, codes);
    EXPECT_TRUE(R.Valid);
    EXPECT_EQ(R.LogCode, 4);
    // With the fourth argument false the table is not asked, so an unknown account passes and is
    // still logged as a change.
    R = AccountNrValueValidate("A1", "nope", false, false, codes);
    EXPECT_EQ(R.LogCode, 4);
    // Location: code 20 even when unchanged.
    EXPECT_EQ(LocationValueValidate("A1", "A1", true, codes).LogCode, 20);
    EXPECT_EQ(LocationValueValidate("A1", "X", true, codes).Mark, "Enter a Valid Location");
    // Vendor: blank refused without a message under option 65.
    R = VendorCodeValidate("A1", "  ", true, codes);
    // Valid is the only sign of this refusal, so a caller must not rely on a message being there.
    EXPECT_FALSE(R.Valid);
    EXPECT_TRUE(R.Mark.isEmpty());
    EXPECT_TRUE(R.Errors.empty());
    EXPECT_EQ(VendorCodeValidate("A1", "X", true, codes).Mark, "Enter a Valid Vendor Code");
    // "a1 " equals "A1" apart from case and a trailing blank, so it is accepted and not logged.
    EXPECT_EQ(VendorCodeValidate("A1", "a1 ", true, codes).LogCode, 0);
    EXPECT_EQ(VendorCodeValidate("A1", "B2", true, codes).LogCode, 18);
    // Material type: shown as the table stores it.
    R = CheckMaterialType("A1", " b2", true, codes);
    // Unlike the checks above, this one hands back the text to show: " b2" is trimmed, found and
    // returned as "B2".
    EXPECT_TRUE(R.Valid);
    EXPECT_EQ(R.NewText, "B2");
    EXPECT_EQ(R.LogCode, 23);
    R = CheckMaterialType("A1", "x", true, codes);
    EXPECT_TRUE(R.InvalidEntryMsg);
    EXPECT_TRUE(R.PutBack);
    // A blank type does not raise the invalid entry warning, while an unknown one does.
    EXPECT_FALSE(CheckMaterialType("A1", "", true, codes).InvalidEntryMsg);
}

TEST(MaterialEditChecks, PlantListChecks) {
    // The plant lists may hold padded entries such as "MAT1 ", so trailing blanks and case are
    // ignored on both sides. "mat1 " is then the unchanged value and gives no log code.
    auto R = CheckFileName("MAT1", "mat1 ", {"MAT1 ", "MAT2"});
    EXPECT_TRUE(R.Valid);
    EXPECT_EQ(R.LogCode, 0);
    EXPECT_EQ(CheckFileName("MAT1", "mat2", {"MAT1 ", "MAT2"}).LogCode, 16);
    R = CheckFileName("MAT1", "MAT9", {"MAT1 ", "MAT2"});
    EXPECT_EQ(R.Errors, (Errs{{74, "1"}}));
    EXPECT_TRUE(R.PutBack);
    EXPECT_EQ(CheckClassCode("A", "slug", {"SLUG "}).LogCode, 17);
    EXPECT_EQ(CheckClassCode("A", "x", {"SLUG "}).Errors, (Errs{{96, "2"}}));
    // LM is refused as a balance element in any case and with blanks around it. It has its own
    // error 8, different from error 35 for an unknown element.
    for (const char* lm : {"lm", " Lm ", "LM"}) {
        R = CheckBalanceElement("Fe", lm, {"Fe", "C"}, "Fe");
        EXPECT_FALSE(R.Valid) << lm;
        EXPECT_EQ(R.NewText, "Fe");
        EXPECT_EQ(R.Errors, (Errs{{8, "1"}}));
    }
    EXPECT_EQ(CheckBalanceElement("Fe", "c", {"Fe", "C"}, "Fe").LogCode, 24);
    EXPECT_EQ(CheckBalanceElement("Fe", "Xx", {"Fe", "C"}, "Fe").Errors, (Errs{{35, "2"}}));
}

TEST(MaterialEditChecks, ReceivedDate) {
    // Style 1 is month/day/year, 2 is year/month/day and 3 is day/month/year. A bad month gives 57
    // and a bad day 58, each followed by the general 15. 02/30 has both parts in range but is no
    // date, so it gives 15 alone. The order of the errors is part of the expected result.
    struct Case { const char* text; int style; Errs errs; } cases[] = {
        {"12/31/26", 1, {}},
        {"13/01/26", 1, {{57, "2"}, {15, "1"}}},
        {"12/32/26", 1, {{58, "2"}, {15, "1"}}},
        {"02/30/26", 1, {{15, "1"}}},
        {"31/12/26", 3, {}},
        {"2026/12/31", 2, {}},
        {"26/13/01", 2, {{57, "2"}, {15, "1"}}},
        {"ab/cd/ef", 1, {{57, "2"}, {15, "1"}}},
    };
    for (const auto& c : cases) {
        // Works both ways: an accepted date replaces it, a refused one leaves it alone and is
        // answered with this text in NewText. It is set anew for each row because the check may
        // change it.
        QString orig = "01/01/26";
        auto R = CheckReceivedDate(c.text, orig, c.style);
        EXPECT_EQ(R.Errors, c.errs) << c.text;
        EXPECT_EQ(R.Valid, c.errs.empty()) << c.text;
        EXPECT_EQ(orig, R.Valid ? QString(c.text) : QString("01/01/26"));
        if (!R.Valid) {
            EXPECT_EQ(R.NewText, "01/01/26");
        }
        EXPECT_EQ(R.LogCode, R.Valid ? 15 : 0);
    }
}

TEST(MaterialEditChecks, NumberLimits) {
    // A book quantity of "0" is filled from the typed available quantity, even when that quantity
    // is refused with error 83. The refusal does not put the old text back, so the form keeps what
    // was typed.
    QString book = "0";
    auto R = CheckAvailableQuantity("5", "1000000", true, book);
    EXPECT_FALSE(R.Valid);
    EXPECT_FALSE(R.PutBack);
    EXPECT_EQ(R.Errors, (Errs{{83, "1"}}));
    EXPECT_EQ(book, "1000000");
    EXPECT_FLOAT_EQ(matlg.fOldVal, 5);
    // A book quantity that is not zero stays as it is: 3 remains 3 beside the new 7.
    book = "3";
    EXPECT_EQ(CheckAvailableQuantity("5", "7", true, book).LogCode, 10);
    EXPECT_EQ(book, "3");

    // The second cost follows the same pattern but only while the third argument is true: "0"
    // becomes "12000" there and stays "0" in the call with false. This refusal restores the old
    // text and gives no numbered error.
    QString opt = "0";
    R = CheckActualCost("1", "12000", true, opt);
    EXPECT_FALSE(R.Valid);
    EXPECT_TRUE(R.PutBack);
    EXPECT_TRUE(R.Errors.empty());
    EXPECT_EQ(opt, "12000");
    opt = "0";
    EXPECT_EQ(CheckActualCost("1", "12", false, opt).LogCode, 5);
    EXPECT_EQ(opt, "0");

    // The weight limit applies only when the last argument is true; the same 40000 passes without
    // it.
    EXPECT_TRUE(CheckUnitWeight("1", "40000", false).Valid);
    R = CheckUnitWeight("1", "40000", true);
    EXPECT_EQ(R.Errors, (Errs{{44, "4"}}));
    EXPECT_TRUE(R.PutBack);
    EXPECT_EQ(CheckUnitName("EA", " ", true).Errors, (Errs{{57, "1"}}));
    // A blank unit name is likewise refused only when the last argument is true; otherwise
    // clearing it is a change and is logged.
    EXPECT_EQ(CheckUnitName("EA", " ", false).LogCode, 61);
}

TEST(MaterialEditChecks, ChoicesAndUsageCode) {
    // Turns the choice's index into its text; -1, no choice, gives an empty text.
    EXPECT_EQ(AvailForUse(0), "Available");
    EXPECT_EQ(AvailForUse(1), "Un-Avail");
    EXPECT_EQ(AvailForUse(-1), "");
    // "Yes" needs a unit name. With a blank one the choice goes back to No and the focus moves to
    // the available quantity.
    auto S = SolveForUnitsChange("Yes", " ", "1");
    EXPECT_TRUE(S.BackToNo);
    EXPECT_EQ(S.FocusField, TSolveForUnitsChange::fAvailableQuantity);
    // With a unit name present the weight is checked next, and its error sends the focus to the
    // weight field.
    S = SolveForUnitsChange("Yes", "EA", "40000");
    EXPECT_EQ(S.Check.Errors, (Errs{{44, "4"}}));
    EXPECT_EQ(S.FocusField, TSolveForUnitsChange::fUnitWeight);
    // "No" needs neither, so the blank name and the heavy weight do not matter and the change is
    // logged.
    EXPECT_EQ(SolveForUnitsChange("No", "", "40000").Check.LogCode, 62);

    auto U = UpdateMaterialUsageCode("C  ", true, true, true);
    EXPECT_EQ(U.Code, "CIF");
    EXPECT_EQ(matlg.sOldVal, "C  ");
    EXPECT_TRUE(U.ChargeEnabled && U.IntermediateEnabled && U.FinalEnabled);
    EXPECT_EQ(UpdateMaterialUsageCode("", false, false, false).Code, "   ");
    U = UpdateMaterialUsageCode("", false, true, false);
    EXPECT_EQ(U.Code, " I ");
    // With just one use on, its own box is disabled and the other two stay enabled.
    EXPECT_FALSE(U.IntermediateEnabled);
    EXPECT_TRUE(U.ChargeEnabled && U.FinalEnabled);
}

TEST(MaterialEditChecks, ChoiceFromListLogsPreviousAndChosenValues) {
    // Old contents in the shared record would show if the routine failed to write a field.
    matlg.sOldVal = "stale";
    matlg.sNewVal = "stale";
    // Code 1 is the name change, so the chosen value also goes to new_name. The old value loses
    // its trailing blanks.
    LookupChoiceLog(1, "OLD NAME  ", "NEW NAME");
    EXPECT_EQ(matlg.sOldVal, "OLD NAME");
    EXPECT_EQ(matlg.sNewVal, "NEW NAME");
    EXPECT_EQ(matlg.new_name, "NEW NAME");
    LookupChoiceLog(16, "MAT1", "MAT2");
    EXPECT_EQ(matlg.sOldVal, "MAT1");
    EXPECT_EQ(matlg.sNewVal, "MAT2");
}
