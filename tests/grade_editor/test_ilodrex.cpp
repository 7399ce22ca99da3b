// The grade editor's menu and tab tables and its number texts.
#include "TestSupport.h"
#include "iLodrex.h"

TEST(LodrexTables, SizesAndKeys) {
    EXPECT_EQ(MainMenuTable().size(), 8u);
    EXPECT_EQ(ChangeMenuTable().size(), 3u);
    EXPECT_EQ(HistoryMenuTable().size(), 5u);
    EXPECT_EQ(UtilMenuTable().size(), 7u);
    EXPECT_EQ(TabTable().size(), 20u);
    QString keys;
    for (size_t i = 1; i < MainMenuTable().size(); ++i) keys += MainMenuTable()[i].sShortCut;
    EXPECT_EQ(keys, QStringLiteral("ACDHMUV"));
    EXPECT_EQ(TabTable()[6].sColHdrs, TabTable()[5].sColHdrs);
    EXPECT_EQ(TabTable()[10].iGrdCols, 8);
    EXPECT_EQ(TabTable()[17].sColHdrs.count(QStringLiteral("\r\n")), 5);
}

TEST(LodrexTables, NumberTexts) {
    struct Case {
        float x;
        const char* recovery;
        const char* constraint;
    } cases[] = {
        {85.0f, "    85", " 85."},   {85.5f, "  85.5", " 85.5"},  {85.55f, " 85.55", " 85.55"},
        {100.0f, "   100", "100."},  {0.0f, "     0", "  0."},    {9.05f, "  9.05", "  9.05"},
        {9.5f, "   9.5", "  9.5"},   {9.99f, "  9.99", "  9.99"}, {1.5f, "   1.5", "  1.5"},
        {100.25f, "100.25", "100.25"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RecoveryText(c.x), QString::fromLatin1(c.recovery)) << c.x;
        EXPECT_EQ(ConstraintText(c.x), QString::fromLatin1(c.constraint)) << c.x;
    }
    EXPECT_EQ(NumText(5, 12.5f), QStringLiteral("        12.50000"));
    EXPECT_EQ(NumText(2, 0.125f), QStringLiteral("            0.13")); // half-way rounds away from zero
    EXPECT_EQ(NumText(2, -0.001f), QStringLiteral("            0.00"));
    EXPECT_EQ(NumText(3, 1234567890123.0f).size(), 17);
}
