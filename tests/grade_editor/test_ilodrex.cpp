// The grade editor's menu and tab tables and its number texts.
#include "TestSupport.h"
#include "iLodrex.h"
#include "platform/FormatSettings.h"

#include <cmath>
#include <random>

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

// The quick form of the reports gives the general form's text for every number it takes: the
// floats a grade holds, half-way cases, values near the million and near the rounding edges.
TEST(LodrexTables, QuickFixedTextIsTheGeneralText) {
    const auto general = [](double x, int d) {
        long double r = std::round(static_cast<long double>(x) * std::pow(10.0L, d)) / std::pow(10.0L, d);
        if (r == 0) r = 0;
        return QString::number(double(r), 'f', d);
    };
    std::mt19937 rnd(29);
    std::vector<double> xs = {0.0, -0.0, 0.5, -0.5, 0.125, 2.675, 1.005, 0.045, 1048575.99999999, -1048575.5,
                              1048576.0, 999999.995, 1e-9, -1e-9, 123.456789012, 0.1, 0.7, 1e12, -7.25e14};
    std::uniform_real_distribution<float> small(-1000.0f, 1000.0f);
    std::uniform_int_distribution<int> cents(-2000000, 2000000);
    for (int i = 0; i < 20000; ++i) {
        xs.push_back(double(small(rnd)));
        xs.push_back(double(float(cents(rnd)) / 100.0f));
        xs.push_back(cents(rnd) / 1000.0 + 0.0005);
    }
    int quick = 0;
    char buf[32];
    for (double x : xs)
        for (int d = 0; d <= 9; ++d) {
            ASSERT_EQ(FormatFixed(x, d), general(x, d)) << x << " " << d;
            const int n = FormatFixedChars(x, d, buf);
            if (n < 0) continue;
            ++quick;
            ASSERT_EQ(QString::fromLatin1(buf, n), general(x, d)) << x << " " << d;
        }
    EXPECT_GT(quick, 500000);
}

// Where the quick form answers, it writes what the suite's one formatter writes for "%.Nf" of
// the exact binary value (as the data grid's cells): a typed half such as 123.0595 lies below
// the half in binary and keeps its 9 at three decimals, where the files' 18-digit rule rounds
// it up.
TEST(LodrexTables, QuickFixedTextIsTheFormattersText) {
    const platform::FormatRules exact{QLatin1StringView("f"), 2, true};
    const auto formatted = [&](double x, int d) {
        QString out;
        const platform::FormatArg arg = static_cast<long double>(x);
        platform::AppendFormat(out, QStringLiteral("%.%1f").arg(d), {&arg, 1}, exact);
        return out;
    };
    EXPECT_EQ(formatted(123.0595, 3), QStringLiteral("123.059"));
    EXPECT_EQ(platform::FormatFloatField(123.0595, 0, 3, false, false), QStringLiteral("123.060"));
    std::mt19937 rnd(46);
    std::vector<double> xs = {0.0, -0.0, 0.5, -0.5, 0.125, 2.675, 1.005, 0.045, 1048575.99999999, -1048575.5, 999999.995};
    std::uniform_real_distribution<float> small(-1000.0f, 1000.0f);
    std::uniform_real_distribution<double> wide(-1048576.0, 1048576.0);
    std::uniform_int_distribution<int> cents(-2000000, 2000000);
    for (int i = 0; i < 20000; ++i) {
        xs.push_back(double(small(rnd)));
        xs.push_back(wide(rnd));
        xs.push_back(cents(rnd) / 1000.0 + 0.0005);
    }
    char buf[32];
    for (double x : xs)
        for (int d = 0; d <= 8; ++d) {
            const int n = FormatFixedChars(x, d, buf);
            if (n < 0) continue;
            ASSERT_EQ(QString::fromLatin1(buf, n), formatted(x, d)) << x << " " << d;
        }
}
