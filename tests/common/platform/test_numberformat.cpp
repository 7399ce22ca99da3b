// Numbers written with number patterns and printf-style formats, and read back, always with
// "." and "," whatever the desktop's language.
#include "TestSupport.h"
#include "platform/FormatSettings.h"

#include <QLocale>
#include <clocale>
#include <cmath>
#include <random>
#include <vector>

using namespace testing_support;

namespace {

struct PatternCase {
    const char* pattern;
    long double value;
    const char* text;
};

// The patterns the material forms use, and the corners of the pattern language.
const PatternCase kPatterns[] = {
    {"0.#####", 3, "3"},
    {"0.#####", 2.5L, "2.5"},
    {"0.#####", 0.1f, "0.1"}, // a float's binary tail lies beyond the five decimals
    {"0.#####", 1.234567L, "1.23457"},
    {"0.#####", -0.000004L, "0"},         // rounds to zero: no sign
    {"0.#####", 1234567.5L, "1234567.5"}, // no thousands separators without ","
    {"#,###,##0.0", 1234.56f, "1,234.6"},
    {"#,###,##0.0", 0, "0.0"},
    {"#,###,##0.0", -1234567.25L, "-1,234,567.3"},     // halves away from zero
    {"#,###,##0.0", 1234567890.0L, "1,234,567,890.0"}, // more digits than placeholders
    {"#,###,##0", 999.5L, "1,000"},
    {"#,###,##0", 0.4L, "0"},
    {"######0.0####", 12.5L, "12.5"},
    {"######0.0####", 12, "12.0"},
    {"######0.0####", 0.000123456L, "0.00012"},
    {"######0.0####", 0.000125L, "0.00013"},
    {"$ #,###,##0.00", 1234.5L, "$ 1,234.50"},
    {"$ #,###,##0.00", -5, "-$ 5.00"},
    {"000", 7, "007"},
    {"000", 1234, "1234"},
    {"#", 0, ""},
    {"0.00;(0.00);'nil'", -2.5L, "(2.50)"},
    {"0.00;(0.00);'nil'", 0, "nil"},
    {"0.00;;'nil'", -2.5L, "-2.50"}, // a blank negative section takes the first one's form
    {"'#'0", 5, "#5"},
    {"0 'kg", 5, "5 kg"}, // a quote left open runs to the end
    {"kg", 5, "kg"},      // no placeholder: the text alone
    {"", 2.5L, "2.5"}, // no pattern: general form
};

} // namespace

TEST(NumberFormat, PatternsAsTheMaterialFormsUseThem) {
    for (const PatternCase& c : kPatterns)
        EXPECT_EQ(platform::FormatFloatPattern(QString::fromLatin1(c.pattern), c.value),
                  QString::fromLatin1(c.text))
            << c.pattern << " of " << double(c.value);
}

TEST(NumberFormat, PrintfStyleFormats) {
    struct Case {
        const char* spec;
        long double value;
        const char* text;
    } cases[] = {
        {"%n", 1234.5L, "1,234.50"},
        {"%.5n", 1234.5L, "1,234.50000"},
        {"%9.1n", 1234.56L, "  1,234.6"},
        {"%-9.1n|", 1.25L, "1.3      |"},
        {"%.0n", -0.4L, "0"},
        {"%.0f", 2.5L, "3"},
        {"%.1f", 1234.56L, "1234.6"},
        {"%.2f", -1.005, "-1.00"}, // the binary value lies just below the half
        {"Qty %n lb, 100%%", 3, "Qty 3.00 lb, 100%"},
        {"%d", 3, "%d"}, // not a number conversion: copied
        {"%n", NAN, "NAN"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::FormatFloatSpec(QString::fromLatin1(c.spec), c.value),
                  QString::fromLatin1(c.text))
            << c.spec << " of " << double(c.value);
}

// One conversion with its parts given, for float, double and extended values: each is first
// taken to 18 significant digits, then rounded half away from zero.
TEST(NumberFormat, FieldConversionsOfEveryKindOfValue) {
    struct Case {
        long double value;
        int width;
        int decimals;
        bool left;
        bool thousands;
        const char* text;
    } cases[] = {
        {2.675, 0, 2, false, false, "2.67"}, // 2.67499999999999982...
        {0.125, 0, 2, false, false, "0.13"},
        {-0.125f, 7, 2, false, false, "  -0.13"},
        {-0.004, 6, 2, false, false, "  0.00"}, // rounds to zero: no sign
        {-0.005, 0, 2, false, false, "-0.01"},
        {0.1f, 11, 5, false, false, "    0.10000"},
        {1234567.5f, 12, 2, false, true, "1,234,567.50"},
        {-1234.5678f, 12, 2, true, true, "-1,234.57   "},
        {4503599627370495.5, 0, 0, false, false, "4503599627370496"},
        {562949953421311.9375, 0, 3, false, false, "562949953421311.938"}, // a tie at the 19th digit
        {1e20, 11, 2, false, false, "100000000000000000000.00"},
        {1e22, 0, 1, false, true, "10,000,000,000,000,000,000,000.0"},
        {0.1L, 0, 25, false, false, "0.100000000000000000"}, // at most 18 decimals
        {1.0L / 3, 0, 18, false, false, "0.333333333333333333"},
        {9.9999999999999999999L, 0, 2, false, false, "10.00"},
        {999.995, 0, 2, false, true, "1,000.00"},
        {99.995f, 8, 2, false, false, "  100.00"},
        {5e-324, 0, 2, false, false, "0.00"},
        {1e-5, 0, 5, false, false, "0.00001"},
        {NAN, 6, 2, false, false, "   NAN"},
        {-INFINITY, 6, 2, true, false, "-INF  "},
        {INFINITY, 0, 2, false, false, "INF"},
        {0, 5, -1, false, false, " 0.00"},
        {-0.0, 0, 0, false, false, "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::FormatFloatField(c.value, c.width, c.decimals, c.left, c.thousands),
                  QString::fromLatin1(c.text))
            << double(c.value) << " width " << c.width << " decimals " << c.decimals;
        QString appended = QStringLiteral("x");
        platform::AppendFloatField(appended, c.value, c.width, c.decimals, c.left, c.thousands);
        EXPECT_EQ(appended, QLatin1Char('x') + QString::fromLatin1(c.text));
    }
}

// The one printf-style formatter with each kind of value, every flag and the cases where a
// conversion stays as text.
TEST(NumberFormat, OnePrintfFormatterForTextsWholeAndRealNumbers) {
    using platform::FormatArg;
    const platform::FormatRules logLines;                                    // s d f n, "%f" 2 decimals
    const platform::FormatRules cells{QLatin1StringView("diufegnm"), 6, true}; // the data grid's
    struct Case {
        const char* fmt;
        std::vector<FormatArg> args;
        bool cellRules;
        const char* text;
    } cases[] = {
        {"%-6s|%6s|%.2s", {QStringView(u"ab"), QLatin1StringView("cd"), QStringView(u"xyz")}, false, "ab    |    cd|xy"},
        {"%s %s %.3s", {qint64(-12), 2.5L, 1234.5L}, false, "-12 2.5 123"},
        {"%2.2d|%3.3d|%5d|%-5d|", {qint64(7), qint64(-3), qint64(42), qint64(42)}, false, "07|-003|   42|42   |"},
        {"%d %d %d %d", {12.5L, -12.5L, -0.4L, QStringView(u"abc")}, false, "13 -13 0 0"},
        {"%05d|%+d|% d|%05.3d", {qint64(-12), qint64(5), qint64(5), qint64(7)}, true, "-0012|+5| 5|  007"},
        {"%f|%.0f|%11.2f|%-8.1f|", {2.0L, 2.5L, -1234.567L, 0.25L}, false, "2.00|3|   -1234.57|0.3     |"},
        {"%f|%n|%.0n|%9.1n", {2.0L, 1234567.891L, 999999.5L, -1234.56L}, true, "2.000000|1,234,567.89|1,000,000| -1,234.6"},
        {"%08.2f|%+.1f|% .1f|%+.1f", {-3.5L, 2.0L, 2.0L, -0.001L}, true, "-0003.50|+2.0| 2.0|+0.0"},
        {"%.3e|%.3E|%g|%-9.2e|", {12344.0L, 12344.0L, 0.0001L, -1.0L}, true, "1.234e+04|1.234E+04|0.0001|-1.00e+00|"},
        {"%6.2f|%-5n|%d", {NAN, -INFINITY, INFINITY}, false, "   NAN|-INF |INF"},
        {"%d of %s, 100%%", {qint64(3)}, false, "3 of %s, 100%"},           // no value left
        {"%x %e %d", {qint64(5)}, false, "%x %e 5"},                         // not the caller's conversions
        {"%.2f and %.3f", {1.0L}, true, "1.00 and %.3f"},
        // 123.0595 lies just below the half in binary: the files' 18 digits round it up, the
        // cells' exact digits keep the 9
        {"%.3f %.0n", {(long double)123.0595, (long double)1e23}, false, "123.060 99,999,999,999,999,991,600,000"},
        {"%.3f %.0n", {(long double)123.0595, (long double)1e23}, true, "123.059 99,999,999,999,999,991,611,392"},
        {"%s|%d", {FormatArg(), qint64(4)}, false, "%s|4"},                 // a value of none
        {"50 %", {1.0L}, false, "50 %"},
        {"%-", {1.0L}, false, "%-"},
        {"%\xe6|%.1f", {1.0L}, false, "%\xe6|1.0"}, // a letter beyond ASCII is no conversion
    };
    for (const Case& c : cases) {
        QString out = QStringLiteral(">");
        platform::AppendFormat(out, QString::fromLatin1(c.fmt), c.args, c.cellRules ? cells : logLines);
        EXPECT_EQ(out, QLatin1Char('>') + QString::fromLatin1(c.text)) << c.fmt;
        QString latin1;
        platform::AppendFormat(latin1, QLatin1StringView(c.fmt), c.args, c.cellRules ? cells : logLines);
        EXPECT_EQ(latin1, QString::fromLatin1(c.text)) << c.fmt;
    }
    // a character beyond Latin-1 is no conversion, whatever its low byte
    EXPECT_EQ(platform::FormatFloatSpec(QStringLiteral("%\u0166|%.1f"), 1), QStringLiteral("%\u0166|1.0"));
}

// The number pattern, the printf form and the one-conversion field write the same digits for
// the same rounding: each is the formatter's decimal rounding, over many random values.
TEST(NumberFormat, PatternsAndPrintfFormsRoundAlike) {
    std::mt19937 rnd(46);
    std::uniform_real_distribution<double> wide(-2e6, 2e6);
    std::uniform_int_distribution<int> cents(-20000000, 20000000);
    std::vector<long double> xs = {0.0L, -0.0L, 0.5L, -0.5L, 0.125L, 2.675L, 1.005L, 0.045L, 999.995L, -0.004L};
    for (int i = 0; i < 4000; ++i) {
        xs.push_back(wide(rnd));
        xs.push_back(float(wide(rnd)));
        xs.push_back(cents(rnd) / 1000.0 + 0.0005); // half-way cases as typed
    }
    const char* patterns[] = {"0", "0.0", "0.00", "0.000", "0.0000", "0.00000"};
    const char* grouped[] = {"#,##0", "#,##0.0", "#,##0.00", "#,##0.000", "#,##0.0000", "#,##0.00000"};
    for (long double x : xs)
        for (int d = 0; d <= 5; ++d) {
            const QString f = platform::FormatFloatSpec(QStringLiteral("%.%1f").arg(d), x);
            ASSERT_EQ(f, platform::FormatFloatPattern(QLatin1String(patterns[d]), x)) << double(x) << " " << d;
            ASSERT_EQ(f, platform::FormatFloatField(x, 0, d, false, false)) << double(x) << " " << d;
            ASSERT_EQ(platform::FormatFloatSpec(QStringLiteral("%.%1n").arg(d), x),
                      platform::FormatFloatPattern(QLatin1String(grouped[d]), x))
                << double(x) << " " << d;
        }
}

TEST(NumberFormat, FixedAndGeneralNotation) {
    EXPECT_EQ(platform::FloatToStrFixed(2.5L, 10, 3), QStringLiteral("2.500"));
    EXPECT_EQ(platform::FloatToStrFixed(1.23456789012345L, 10, 12), QStringLiteral("1.234567890000"));
    EXPECT_EQ(platform::FloatToStrFixed(-0.0004L, 10, 3), QStringLiteral("0.000"));
    EXPECT_EQ(platform::FloatToStrFixed(123456789012.0L, 10, 2), QStringLiteral("1.23456789E11"));
    EXPECT_EQ(platform::FloatToStrGeneral(2.5L), QStringLiteral("2.5"));
    EXPECT_EQ(platform::FloatToStrGeneral(1e20L), QStringLiteral("1E20"));
    EXPECT_EQ(platform::FloatToStrGeneral(1.5e-7L), QStringLiteral("1.5E-7"));
    EXPECT_EQ(platform::FloatToStrGeneral(-100), QStringLiteral("-100"));
}

TEST(NumberFormat, ReadsNumbersStrictly) {
    struct Case {
        const char* text;
        bool ok;
        long double value;
    } cases[] = {
        {"1.5", true, 1.5L},   {"-2", true, -2},      {"+.5", true, 0.5L}, {"5.", true, 5},
        {"1.5e3", true, 1500}, {"2E-2", true, 0.02L}, {"", false, 0},      {".", false, 0},
        {"1,5", false, 0},     {" 1", false, 0},      {"1 ", false, 0},    {"1e", false, 0},
        {"inf", false, 0},     {"nan", false, 0},     {"0x10", false, 0},  {"1e99999", false, 0},
        {"--1", false, 0},     {"1.2.3", false, 0},
    };
    for (const Case& c : cases) {
        long double v = -7;
        EXPECT_EQ(platform::ParseFloatText(QString::fromLatin1(c.text), v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

TEST(NumberFormat, RoundsHalvesToEvenInExtendedPrecision) {
    EXPECT_EQ(platform::RoundToDecimals(2.5L, 0), 2.0L);
    EXPECT_EQ(platform::RoundToDecimals(3.5L, 0), 4.0L);
    EXPECT_EQ(platform::RoundToDecimals(-2.5L, 0), -2.0L);
    EXPECT_EQ(platform::RoundToDecimals(1250, -2), 1200.0L);
    EXPECT_EQ(platform::RoundToDecimals(1350, -2), 1400.0L);
    EXPECT_EQ(platform::RoundToDecimals(14999, -4), 10000.0L);
    // Exact halves go to the even neighbour; a typed half goes the way its binary value lies.
    EXPECT_EQ(double(platform::RoundToDecimals(0.125L, 2)), double(0.12L));
    EXPECT_EQ(double(platform::RoundToDecimals(0.375L, 2)), double(0.38L));
    EXPECT_EQ(double(platform::RoundToDecimals(2.345f, 2)), double(2.35L)); // 2.34500002...
    EXPECT_EQ(double(platform::RoundToDecimals(1.005, 2)), double(1.0L));   // 1.00499999...
}

TEST(NumberFormat, TheDesktopsDecimalCommaChangesNothing) {
    const QLocale old;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The C library's numeric locale too, where the machine has a comma locale.
    const std::string oldC = std::setlocale(LC_NUMERIC, nullptr);
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name)) break;
    long double v = 0;
    EXPECT_TRUE(platform::ParseFloatText(QStringLiteral("1234.5"), v));
    EXPECT_EQ(v, 1234.5L);
    EXPECT_FALSE(platform::ParseFloatText(QStringLiteral("1234,5"), v));
    EXPECT_EQ(platform::FormatFloatPattern(QStringLiteral("#,###,##0.0"), 1234.56f),
              QStringLiteral("1,234.6"));
    EXPECT_EQ(platform::FormatFloatSpec(QStringLiteral("%9.1n"), 1234.56L), QStringLiteral("  1,234.6"));
    EXPECT_EQ(platform::FloatToStrFixed(2.5L, 10, 1), QStringLiteral("2.5"));
    std::setlocale(LC_NUMERIC, oldC.c_str());
    QLocale::setDefault(old);
}
