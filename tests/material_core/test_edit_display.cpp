// What the material edit form shows for a record, and the defaults of a new record.
#include "config/uDirectTuq.h"
#include "uMaterialEditDisplay.h"

#include <gtest/gtest.h>

TEST(MaterialEditDisplay, FieldsAsShown) {
    // The values are picked so that the shown text differs from the stored one: DUMMY shows as
    // empty, " C1 " is trimmed, and "x" is neither yes nor no, so it shows no choice (-1).
    TFenroTuq m;
    m.SetName_X("SCRAP");
    m.SetLot("L1");
    m.SetFile_X("DUMMY");
    m.SetClass_X(" C1 ");
    m.SetQuant(1234.5f);
    m.SetRes(34.5f);
    m.SetPunit(0);
    m.SetCost(2.5f);
    // The usage code is read by position: C in the first and F in the third are on, and the blank
    // in the second leaves the intermediate box off.
    m.SetMatusc("C F");
    m.SetRunits("x");
    m.SetWa("Y");
    m.SetAcurcy(2);
    m.SetComent(1, "note");
    TInvQtyOpt q;
    q.Disply_Format = "#,###,##0";
    const TMaterialShown s = MaterialShown(m, q, 1);
    EXPECT_EQ(s.Name, "SCRAP");
    EXPECT_EQ(s.FileName, "");
    EXPECT_EQ(s.ClassCode, "C1");
    // 1234.5 is exactly a half and goes up to 1,235. The mask does not round halves to even as the
    // rounded reading of typed numbers does.
    EXPECT_EQ(s.AvailQty, "1,235");
    EXPECT_EQ(s.UnitWeight, "1,200"); // Quant - Res when Punit is 0
    // The cost does not use the quantity mask, which would have dropped its decimal.
    EXPECT_EQ(s.ActCost, "2.5");
    EXPECT_TRUE(s.Charge);
    EXPECT_FALSE(s.Intermediate);
    EXPECT_TRUE(s.Final);
    EXPECT_EQ(s.SolveForUnits, -1);
    EXPECT_EQ(s.AvailForUse, 0);
    EXPECT_EQ(s.Accuracy, 2);
    EXPECT_EQ(s.Comment1, "note");
}

TEST(MaterialEditDisplay, ChoicesOfFlagsOtherThanYesOrNo) {
    // The flag's case is ignored: y is choice 0 and n is choice 1. An empty or unknown flag gives
    // -1, no choice, and not a silent no.
    struct Case { const char* flag; int choice; } cases[] = {{"y", 0}, {"N", 1}, {"", -1}, {"?", -1}};
    for (const auto& c : cases) {
        TFenroTuq m;
        m.SetWa(c.flag);
        m.SetRunits(c.flag);
        m.SetAcurcy(7);
        const TMaterialShown s = MaterialShown(m, TInvQtyOpt(), 1);
        EXPECT_EQ(s.AvailForUse, c.choice) << c.flag;
        EXPECT_EQ(s.SolveForUnits, c.choice) << c.flag;
        EXPECT_EQ(s.Accuracy, -1);
    }
}

TEST(MaterialEditDisplay, AccuracyBeyondTheListShowsNoChoice) {
    // The list holds "0 digits" to "3 digits"; anything stored beyond it shows no choice, so
    // that the choice of the record shown before is neither shown nor saved for this one.
    struct Case { quint16 stored; int choice; } cases[] = {{0, 0}, {3, 3}, {4, -1}, {9, -1}, {65535, -1}};
    // 3 and 4 lie on either side of the limit, and 65535 is the largest value the 16-bit field can
    // hold.
    for (const auto& c : cases) {
        TFenroTuq m;
        m.SetWa("y");
        m.SetAcurcy(c.stored);
        EXPECT_EQ(MaterialShown(m, TInvQtyOpt(), 1).Accuracy, c.choice) << c.stored;
    }
}

TEST(MaterialEditDisplay, NewRecordDefaultsFromThePlant) {
    // The plant defaults carry stray blanks, as in " FE " and "MISC ", to show that the new record
    // gets them trimmed.
    TDirectTuq dir;
    dir.SetDef_bal(" FE ");
    dir.SetDef_class("MISC ");
    dir.SetDef_file("MAT1");
    dir.SetDef_max_usage(55);
    dir.SetDef_accurcy(1);
    dir.SetDef_wa("y");
    dir.SetDef_usc(" CI");
    dir.SetDef_mtype("RM");
    dir.SetDef_vendor("V1");
    TFenroTuq rec;
    // Left over from an earlier record: the defaults must clear these and not just fill the fields
    // the plant names.
    rec.SetLot("OLD");
    rec.SetCost(9);
    // The date is passed in, so the result does not depend on the day of the run. With style 1, 4
    // March 2026 becomes "03/04/26".
    SetDefaultFieldsAdd(rec, dir, QDate(2026, 3, 4), 1);
    EXPECT_EQ(rec.Nptr(), 1);
    // The balance and received percentages start at 100 without a plant setting, while the maximum
    // usage of 55 comes from the plant.
    EXPECT_EQ(rec.Balan(), 100.0f);
    EXPECT_EQ(rec.Mrecv(), 100.0f);
    EXPECT_EQ(rec.Maxuse(), 55.0f);
    EXPECT_EQ(rec.Bal(), "FE");
    EXPECT_EQ(rec.Class_X(), "MISC");
    EXPECT_EQ(rec.File_X(), "MAT1");
    EXPECT_EQ(rec.Drec(), "03/04/26");
    EXPECT_EQ(rec.Acurcy(), 1);
    EXPECT_EQ(rec.Lot(), "");
    EXPECT_EQ(rec.Wa(), "y");
    EXPECT_EQ(rec.Cost(), 0.0f);
    EXPECT_EQ(rec.Matusc(), "CI");
    EXPECT_EQ(rec.Mtype(), "RM");
    EXPECT_EQ(rec.Vendor(), "V1");
}
