/*
 * Builds the caption tables of the menus and tabs and turns numbers into the texts the editor
 * shows. Each table is made at the first call and then shared by reference, with a blank entry 0
 * so that positions count from 1. The number texts rest on FormatFixed, which tries the quick
 * integer route of FormatFixedChars and turns to RoundedFixed when that refuses a value. NumText,
 * RecoveryText and ConstraintText then pad or trim the result to their widths. The variables at
 * the top hold the state of the grade in work and start idle.
 */
#include "iLodrex.h"

#include <cmath>
#include <iterator>

// The idle value is one blank, not an empty string, so an isEmpty() test does not recognise it.
QString GradeEditMode = QStringLiteral(" ");
QString GradeLogCode;
QString GradeLogLic;
bool GradeLogAskReason = false;

namespace {

TGradd menu(const char* title, const char* key = "") {
    return TGradd{QString::fromLatin1(title), 0, QString(), QString::fromLatin1(key)};
}

// cols is given by hand and has to agree with the names in headers: "Name,Value" goes with 2.
TGradd tab(const char* title, int cols, const char* headers) {
    return TGradd{QString::fromLatin1(title), cols, QString::fromLatin1(headers), QString()};
}

// A caption with a blank or a line break stands in double quotes, so that it stays one column when
// the comma text is split.
const char* const kAimHeaders = "#,Del,Element,\"Min Value\",\"Max Value\",\"Recovery %\",\"Constraint %\"";
const char* const kRestrictionHeaders =
    "#,Del,Type,Description,Name,\"Min Value\",\"Max Value\",\"Ctrl Method\"";

} // namespace

const std::vector<TGradd>& MainMenuTable() {
    static const std::vector<TGradd> t = {
        TGradd{},
        menu("Add a ggggg", "A"),
        menu("Change Existing gggggs", "C"),
        menu("Delete a ggggg", "D"),
        menu("View Change/Corrections History", "H"),
        menu("Make a Copy of a ggggg", "M"),
        menu("Access the ggggg Utilities", "U"),
        menu("View ggggg Specifications", "V"),
    };
    return t;
}

const std::vector<TGradd>& ChangeMenuTable() {
    static const std::vector<TGradd> t = {TGradd{}, menu("Change One ggggg"), menu("Change All gggggs")};
    return t;
}

const std::vector<TGradd>& HistoryMenuTable() {
    static const std::vector<TGradd> t = {TGradd{}, menu("Date Change/Correction was made"), menu("ggggg Code"),
                                          menu("Transaction Code"), menu("User Number")};
    return t;
}

const std::vector<TGradd>& UtilMenuTable() {
    static const std::vector<TGradd> t = {
        TGradd{},
        menu("Add ggggg Restriction"),
        menu("Delete ggggg Restriction"),
        menu("Add ggggg Aim"),
        menu("Delete ggggg Aim"),
        menu("Export ggggg Record"),
        menu("Import ggggg Record"),
    };
    return t;
}

const std::vector<TGradd>& TabTable() {
    // The position identifies a tab, not its title: entries 14 and 18 are both "Change Function",
    // 13 and 19 both "Change Name or Code", with different columns. A tab inserted in the middle
    // would shift all later positions.
    static const std::vector<TGradd> t = {
        TGradd{},
        tab("General Information", 2, "Name,Value"),
        tab("Charge Comments", 2, "#,\"Charge Comments\""),
        tab("Intermediate Comments", 2, "#,\"Intermediate Comments\""),
        tab("Final Comments", 2, "#,\"Final Addition Comments\""),
        tab("Charge Aims", 7, kAimHeaders),
        tab("Intermediate Aims", 7, kAimHeaders),
        tab("Final Aims", 7, kAimHeaders),
        tab("Charge Restrictions", 8, kRestrictionHeaders),
        tab("Intermediate Restrictions", 8, kRestrictionHeaders),
        tab("Final Restrictions", 8, kRestrictionHeaders),
        tab("Company Specs", 5, "#,\"Element Symbol\",\"Minimum Value\",\"Maximum Value\",\"Aim Value\""),
        tab("Scrap Profile", 5, "#,\"Scrap Name\",\"Scrap Class\",\"Scrap %\",\"Scrap Days\""),
        tab("Change Name or Code", 5,
            "\"Record\r\nNumber\",\"ggggg Code\",\"ggggg Name\",\"ggggg Code\",\"ggggg Name\""),
        tab("Change Function", 7,
            "\"Rec No\",\"ggggg Code\",\"ggggg Name\",\"Balance\r\nElement\",\"Standard\r\nBase Weight\","
            "\"ggggg\r\nFamily\",\"Master\r\nAlloy\""),
        tab("ggggg Editor - Delete Function", 9,
            "\"Rec\r\nNo.\",\"Del\r\nRec\",\"ggggg Code\",\"ggggg Name\",\"ggggg\r\nFamily\",\"ggggg\r\nAccount\","
            "\"Balance\r\nElement\",\"Date\r\nCreated\",\"Date\r\nChanged\""),
        tab("Add/Delete Restrictions", 6,
            "#,\"Restriction\r\nType\",\"Restriction\r\nName\",\"Min Value\",\"Max Value\",\"Ctrl Method\""),
        tab("Add/Delete Aims", 6,
            "#,\"Element\r\nSymbol\",\"Minimum\r\nValue\",\"Maximum\r\nValue\",\"Recovery\r\nPercent\","
            "\"Constraint\r\nPercent\""),
        tab("Change Function", 7,
            "\"Rec No\",\"ggggg Code\",\"ggggg Name\",\"Standard\r\nCost/lb\",\"Scrap\r\nRemelt Value\","
            "\"Standard\r\nYield\",\"Account\r\nNumber\""),
        tab("Change Name or Code", 5,
            "\"Record\r\nNumber\",\"ggggg Code\",\"ggggg Name\",\"Evaluation\r\nWeight\",\"Charge\r\nVariance %\""),
    };
    return t;
}

namespace {

// Powers of ten as exact extended-precision values.
constexpr long double kPow10[] = {1e0L, 1e1L, 1e2L, 1e3L, 1e4L, 1e5L, 1e6L, 1e7L, 1e8L, 1e9L,
                                  1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L};

// Scales, rounds half-way cases away from zero and scales back: 2.5 with no decimals gives 3.
// Decimals must not be negative, as it indexes the table; FormatFixed raises it to 0 first.
long double RoundedFixed(double X, int Decimals) {
    const long double scale = Decimals < int(std::size(kPow10)) ? kPow10[Decimals] : std::pow(10.0L, Decimals);
    long double r = std::round(static_cast<long double>(X) * scale) / scale;
    // Negative zero compares equal to 0, so -0.001 at two decimals, which rounds to -0.0, is
    // replaced by plain zero here.
    if (r == 0) r = 0; // no "-0"
    return r;
}

} // namespace

// Writes the digits of the scaled integer: 3.14159 at two decimals becomes 314, then "3", the
// point and "14". The text gets no terminating zero, so the caller must use the returned length.
int FormatFixedChars(double X, int Decimals, char* buf) {
    if (Decimals < 0) Decimals = 0;
    if (Decimals > 8) return -1;
    const long double scale = kPow10[Decimals];
    const long double k = std::round(static_cast<long double>(X) * scale);
    // Below 2^20 the double nearest k / 10^Decimals lies far closer to it than half a unit
    // of its last decimal, so its exact decimal form rounded to Decimals places has the digits
    // of k: no conversion meets a half-way case.
    if (!(std::fabs(k / scale) < 1048576.0L)) return -1;
    // The negated comparison above also turns away NaN, for which "less than" is false. What
    // passes is at most about 1.05e14 after scaling and fits a long long.
    long long digits = static_cast<long long>(k);
    char* p = buf;
    // The sign is taken after rounding, so a small negative value that rounds to zero gets no
    // minus.
    if (digits < 0) {
        *p++ = '-';
        digits = -digits;
    }
    char tmp[24];
    int n = 0;
    // Digits come out last one first. The loop runs on until there is one more than Decimals,
    // which supplies leading zeros: 0.05 at two decimals is 5, stored as "500" and written as
    // "0.05".
    do {
        tmp[n++] = char('0' + digits % 10);
        digits /= 10;
    } while (digits != 0 || n <= Decimals);
    while (n > Decimals) *p++ = tmp[--n];
    if (Decimals > 0) {
        *p++ = '.';
        while (n > 0) *p++ = tmp[--n];
    }
    return int(p - buf);
}

QString FormatFixed(double X, int Decimals) {
    if (Decimals < 0) Decimals = 0;
    // The longest text from the quick route has 17 characters: a sign, seven digits, the point and
    // eight decimals.
    char buf[32];
    const int n = FormatFixedChars(X, Decimals, buf);
    if (n >= 0) return QString::fromLatin1(buf, n);
    // Large values, more than eight decimals, NaN and infinities come this way. Rounding happens
    // before the conversion, so that half-way cases follow the same rule as in the quick route.
    return QString::number(double(RoundedFixed(X, Decimals)), 'f', Decimals);
}

QString NumText(int Decimals, float X) {
    const QString s = FormatFixed(double(X), Decimals);
    return s.size() >= 16 ? s : s.rightJustified(16, QLatin1Char(' '));
}

QString RecoveryText(float X) {
    // The padding of NumText has to go before the length is judged below. 95 gives "95.00" and
    // then "95"; 95.5 gives "95.50" and then "95.5"; 95.25 keeps both decimals.
    QString s = NumText(2, X).trimmed();
    if (s.endsWith(QLatin1String(".00")))
        s.chop(3);
    else if (s.contains(QLatin1Char('.')) && s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.size() > 6) return s.right(6);
    return s.rightJustified(6, QLatin1Char(' '));
}

QString ConstraintText(float X) {
    QString s = FormatFixed(double(X), 5);
    if (s.size() < 9) s = s.rightJustified(9, QLatin1Char(' '));
    s = s.left(9);
    // Positions 9 back to 4 (1-based) lose their trailing zeros; positions 1 to 3 stay.
    int end = int(s.size());
    while (end > 3 && s.at(end - 1) == QLatin1Char('0')) --end;
    return s.left(end);
}
