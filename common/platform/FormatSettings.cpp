/*
 * Turns dates and numbers into text and back, with the separators and date pattern of a
 * FormatSettings. Number output by way of Decimal has three steps: toDecimal takes up to 18
 * digits, roundAt or roundDecimals cuts them, and applySection, appendFixed or scientificText lays
 * them out. AppendFormat reads a printf-like text and hands one argument at a time to
 * appendConversion, which chooses between Decimal, whole-number digits and QString::number. Shared
 * state is the settings object, the date clock and a per-thread cache of the last pattern.
 */
#include "FormatSettings.h"
#include "DateClock.h"

#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace platform {

// One object for the whole program, made at the first call; a change made through the reference is
// seen by later calls that read it, such as ShortDateText.
FormatSettings& formatSettings() {
    static FormatSettings fs;
    return fs;
}

namespace {
DateClock& dateClock() {
    static DateClock c = nullptr;
    return c;
}
} // namespace

QDate Today() {
    const DateClock c = dateClock();
    return c ? c() : QDate::currentDate();
}

// Returns the clock it replaces, so a caller can set one for a while and put the old one back;
// null goes back to the system's date.
DateClock SetDateClock(DateClock clock) {
    const DateClock old = dateClock();
    dateClock() = clock;
    return old;
}

// Works through runs of one character, whose length chooses the form: with "." as DateSeparator, 5
// March 2024 in "d/mm/yyyy" gives "5.03.2024".
QString FormatDatePattern(const QDate& d, const QString& pattern, const FormatSettings& fs) {
    QString out;
    // The lower-case copy serves to find the parts; other text is taken from pattern itself and
    // keeps its case.
    const QString p = pattern.toLower();
    for (qsizetype i = 0; i < p.size();) {
        const QChar c = p.at(i);
        qsizetype run = 1;
        while (i + run < p.size() && p.at(i + run) == c) ++run;
        if (c == QLatin1Char('y')) {
            // Three or more letters give the year in four digits, one or two give its last two:
            // 2024 or 24.
            if (run >= 3)
                out += QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
            else
                out += QStringLiteral("%1").arg(d.year() % 100, 2, 10, QLatin1Char('0'));
        } else if (c == QLatin1Char('m')) {
            out += run >= 2 ? QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0')) : QString::number(d.month());
        } else if (c == QLatin1Char('d')) {
            out += run >= 2 ? QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0')) : QString::number(d.day());
        } else if (c == QLatin1Char('/')) {
            out += QString(fs.DateSeparator).repeated(run);
        } else {
            out += pattern.mid(i, run);
        }
        i += run;
    }
    return out;
}

QString ShortDateText(const QDate& d) { return FormatDatePattern(d, formatSettings().ShortDateFormat); }

QDate ParseShortDate(const QString& text, const FormatSettings& fs) {
    // Order of the parts follows the pattern: the letters m, d and y in the order they occur.
    QString order;
    for (QChar c : fs.ShortDateFormat.toLower())
        if ((c == QLatin1Char('m') || c == QLatin1Char('d') || c == QLatin1Char('y')) && !order.contains(c))
            order += c;
    // Without day, month and year in the pattern the three numbers could not be told apart.
    if (order.size() != 3) return {};
    const QStringList parts = text.trimmed().split(fs.DateSeparator);
    if (parts.size() != 3) return {};
    int v[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        v[i] = parts[i].trimmed().toInt(&ok);
        if (!ok || parts[i].trimmed().isEmpty()) return {};
    }
    int y = 0, m = 0, d = 0;
    int ylen = 0;
    for (int i = 0; i < 3; ++i) {
        if (order[i] == QLatin1Char('y')) {
            y = v[i];
            // The typed length counts, not the value: "24" is given a century below, while "0024"
            // stays the year 24.
            ylen = int(parts[i].trimmed().size());
        } else if (order[i] == QLatin1Char('m')) {
            m = v[i];
        } else {
            d = v[i];
        }
    }
    // A short year is moved into the range from 49 years back to 50 years ahead. In 2024, 74
    // becomes 2074 and stays, 75 becomes 2075 and then 1975; in 2060, 10 becomes 2010 and then
    // 2110.
    if (ylen <= 2) {
        const int thisYear = Today().year();
        int century = thisYear / 100 * 100;
        y += century;
        if (y > thisYear + 50) y -= 100;
        else if (y <= thisYear - 50) y += 100;
    }
    QDate r(y, m, d);
    return r.isValid() ? r : QDate();
}

} // namespace platform

// ---- numbers ----

namespace platform {

namespace {

// A non-negative value as its decimal digits: the n digits d stand for 0.d times 10 to the
// power point, that is point of them lie before the decimal point (point may be 0 or below
// for a value under 0.1, or beyond the digits for a large value). At most 18 digits, and one
// more while rounding carries.
struct Decimal {
    char d[20];
    int n = 0;
    // 12.5 has the digits 125 and point 2; 0.05 has the digit 5 and point -1. Further zeros may
    // follow in d.
    int point = 0;
    // Also true with no digits at all, which is how zero and values rounded away are held.
    bool isZero() const {
        for (int i = 0; i < n; ++i)
            if (d[i] != '0') return false;
        return true;
    }
};

// The value's first 18 significant digits, from its exact binary form (an extended value
// carries 18 to 19 of them).
Decimal toDecimal(long double v) {
    Decimal r;
    // The sign is dropped here, and callers carry it separately. Zero and values that are not
    // finite come back without digits.
    v = std::fabs(v);
    if (v == 0 || !std::isfinite(v)) return r;
    char buf[64];
    // A value that is exactly a double (every float and double handed in) is converted as
    // one: the same exact value rounded to the same 18 digits, several times faster.
    const double dv = double(v);
    // One digit before the point and 17 after it make the 18.
    const auto res = static_cast<long double>(dv) == v
                         ? std::to_chars(buf, buf + sizeof buf, dv, std::chars_format::scientific, 17)
                         : std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 17);
    // "d.ddde+XX"
    const char* e = buf;
    while (e < res.ptr && *e != 'e') ++e;
    int exp = 0;
    // from_chars does not take a "+", so it is stepped over; a "-" is left for it to read.
    std::from_chars(e + (e[1] == '+' ? 2 : 1), res.ptr, exp);
    for (const char* p = buf; p < e && r.n < 18; ++p)
        if (*p != '.') r.d[r.n++] = *p;
    // Scientific form has one digit before its point and a Decimal has none, hence the 1: 125 is
    // 1.25e+02, so point is 3.
    r.point = exp + 1;
    return r;
}

// Keeps the first keep digits, rounding halves away from zero.
void roundAt(Decimal& x, int keep) {
    if (keep >= x.n) return;
    // The value is less than a tenth of the last place kept, so it becomes zero: 0.004 to one
    // decimal has point -2 and keep -1.
    if (keep < 0) {
        x.n = 0;
        return;
    }
    const bool up = x.d[keep] >= '5';
    x.n = keep;
    if (!up) return;
    int i = keep - 1;
    for (; i >= 0; --i) {
        if (x.d[i] == '9') {
            x.d[i] = '0';
        } else {
            ++x.d[i];
            break;
        }
    }
    // The carry ran past the first digit: 9.96 to one decimal keeps 99, which turns to 00 and then
    // to 100 with point 2, that is 10.0. With keep 0 there is no digit to raise and the new 1
    // stands alone: 0.06 to one decimal becomes 0.1.
    if (i < 0) {
        std::memmove(x.d + 1, x.d, size_t(x.n));
        x.d[0] = '1';
        ++x.n;
        ++x.point;
    }
}

// The first point digits are the whole part, so 12.345 to one decimal keeps 2 + 1 digits.
void roundDecimals(Decimal& x, int decimals) { roundAt(x, x.point + decimals); }

// The digit at place i counted from the decimal point (0 the first after it, -1 the units).
char digitAt(const Decimal& x, int i) {
    // Places outside the stored digits read as 0, so callers may ask for more decimals than are
    // held.
    const int k = x.point + i;
    return k >= 0 && k < x.n ? x.d[k] : '0';
}

// The whole part's digits without leading zeros (empty for a value under 1).
QString wholeDigits(const Decimal& x) {
    QString s;
    for (int i = -x.point; i < 0; ++i) {
        const char c = digitAt(x, i);
        if (s.isEmpty() && c == '0') continue;
        s += QLatin1Char(c);
    }
    return s;
}

QString fractionDigits(const Decimal& x, int decimals) {
    QString s;
    for (int i = 0; i < decimals; ++i) s += QLatin1Char(digitAt(x, i));
    return s;
}

QString nonFinite(long double v) {
    if (std::isnan(v)) return QStringLiteral("NAN");
    return v < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// Splits a pattern at the ";" outside quotes.
QStringList patternSections(const QString& pattern) {
    // Starts with one empty section, so there is a first one whatever the pattern.
    QStringList out{QString()};
    QChar quote;
    for (QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            out << QString();
            continue;
        }
        // The quotes stay in the section: applySection needs them to tell literal text from
        // placeholders.
        out.last() += c;
    }
    return out;
}

// Counts the placeholders first, because what the first one writes depends on how many follow.
// 1234.5 in "#,##0.0#" finds 4 whole places, at least 1 whole digit, and 2 decimals of which 1
// must show; with "," and "." as separators it gives "1,234.5".
QString applySection(const QString& section, long double value, bool minus, const FormatSettings& fs) {
    // First pass: the placeholders.
    int wholeCount = 0, firstZero = -1, fracCount = 0, lastZero = 0;
    bool afterPoint = false, thousands = false;
    QChar quote;
    for (QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (afterPoint) {
                ++fracCount;
                if (c == QLatin1Char('0')) lastZero = fracCount;
            } else {
                // The leftmost 0 fixes the least number of whole digits: "#00" has firstZero 1 and
                // wholeCount 3, so 2 digits.
                if (c == QLatin1Char('0') && firstZero < 0) firstZero = wholeCount;
                ++wholeCount;
            }
        } else if (c == QLatin1Char('.')) {
            afterPoint = true;
        } else if (c == QLatin1Char(',')) {
            thousands = true;
        }
    }
    Decimal x = toDecimal(value);
    roundDecimals(x, fracCount);
    QString whole = wholeDigits(x);
    const int minWhole = firstZero < 0 ? 0 : wholeCount - firstZero;
    if (whole.size() < minWhole) whole = QString(minWhole - whole.size(), QLatin1Char('0')) + whole;
    // Final zeros that fall on a "#" after the last "0" are dropped; those up to lastZero stay.
    QString frac = fractionDigits(x, fracCount);
    while (frac.size() > lastZero && frac.endsWith(QLatin1Char('0'))) frac.chop(1);
    // A value rounded to zero loses its sign: -0.004 in "0.00" gives "0.00".
    if (x.isZero()) minus = false;

    // Second pass: the text.
    QString out = minus ? QStringLiteral("-") : QString();
    // Positive when the number has more digits than places: 12345 in "0" has extra 4, and those
    // four go out at the first place. Negative when it has fewer: 7 in "###" has extra -2, and the
    // first two places write nothing.
    const int extra = int(whole.size()) - wholeCount;
    const auto putDigit = [&](int pos) {
        out += whole.at(pos);
        // A separator follows where a multiple of three digits is still to come, counted in the
        // number and not in the pattern; where the comma stands in the pattern makes no
        // difference.
        if (thousands && pos < whole.size() - 1 && (whole.size() - 1 - pos) % 3 == 0) out += fs.ThousandSeparator;
    };
    int wholeIdx = 0, fracIdx = 0;
    afterPoint = false;
    quote = QChar();
    for (QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                out += c;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if ((c == QLatin1Char('0') || c == QLatin1Char('#')) && !afterPoint) {
            if (wholeIdx == 0)
                for (int p = 0; p < extra; ++p) putDigit(p);
            const int pos = extra + wholeIdx;
            if (pos >= 0) putDigit(pos);
            ++wholeIdx;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (fracIdx < frac.size()) out += frac.at(fracIdx);
            ++fracIdx;
        } else if (c == QLatin1Char('.')) {
            if (afterPoint) continue;
            afterPoint = true;
            // With no place before the point, as in ".00", the whole digits have nowhere else to
            // go and are written here. A value under 1 has none.
            if (wholeCount == 0)
                for (int p = 0; p < whole.size(); ++p) putDigit(p);
            if (!frac.isEmpty()) out += fs.DecimalSeparator;
        } else if (c != QLatin1Char(',')) {
            out += c;
        }
    }
    return out;
}

// How a conversion fills its field: the least width, filled with blanks on the left (left:
// on the right; zeros: with zeros after the sign), and the sign of a value that is not
// negative (none, "+" or " ").
struct Field {
    int width = 0;
    bool left = false;
    bool zeros = false;
    char plus = 0;
};

// Fixed notation of a rounded decimal with the given decimals, filled to its field, appended
// to out in one step.
void appendFixed(QString& out, const Decimal& x, bool negative, int decimals, bool thousands, const FormatSettings& fs,
                 const Field& field = {}) {
    // The whole part without leading zeros ("0" for a value under 1).
    int first = -x.point;
    while (first < -1 && digitAt(x, first) == '0') ++first;
    // first is -1 for the units place; 0 or more means that there are no whole digits, and a
    // single "0" is written.
    const int wholeCount = first < 0 ? -first : 1;
    const bool minus = negative && !x.isZero();
    const char sign = minus ? '-' : field.plus;
    const int separators = thousands ? (wholeCount - 1) / 3 : 0;
    // out is grown once to this length, so the writes below must add up to exactly length + fill.
    // -1234.5 with two decimals and separators takes 1 + 4 + 1 + 3 = 9 for "-1,234.50".
    const int length = int(sign != 0) + wholeCount + separators + (decimals > 0 ? 1 + decimals : 0);
    const int fill = field.width > length ? field.width - length : 0;
    // Filling on the right is done with blanks even when zeros are asked for, since zeros there
    // would read as digits.
    const bool zeros = field.zeros && !field.left;
    const qsizetype at = out.size();
    out.resize(at + length + fill);
    QChar* o = out.data() + at;
    if (!field.left && !zeros)
        for (int i = 0; i < fill; ++i) *o++ = QLatin1Char(' ');
    if (sign) *o++ = QLatin1Char(sign);
    if (zeros)
        for (int i = 0; i < fill; ++i) *o++ = QLatin1Char('0');
    if (first >= 0) {
        *o++ = QLatin1Char('0');
    } else {
        for (int i = first; i < 0; ++i) {
            *o++ = QLatin1Char(digitAt(x, i));
            // In 1234567 a separator follows the places -7 and -4; i < -1 keeps one from following
            // the units.
            if (thousands && i < -1 && (-1 - i) % 3 == 0) *o++ = fs.ThousandSeparator;
        }
    }
    if (decimals > 0) {
        *o++ = fs.DecimalSeparator;
        for (int i = 0; i < decimals; ++i) *o++ = QLatin1Char(digitAt(x, i));
    }
    if (field.left)
        for (int i = 0; i < fill; ++i) *o++ = QLatin1Char(' ');
}

// The same as a text of its own.
QString fixedText(const Decimal& x, bool negative, int decimals, bool thousands, const FormatSettings& fs) {
    QString out;
    appendFixed(out, x, negative, decimals, thousands, fs);
    return out;
}

// Scientific notation with the significant digits of x (trailing zeros dropped): "1.5E-7".
QString scientificText(const Decimal& x, bool negative, const FormatSettings& fs) {
    std::string d(x.d, size_t(x.n));
    while (d.size() > 1 && d.back() == '0') d.pop_back();
    QString out = negative ? QStringLiteral("-") : QString();
    out += QLatin1Char(d.empty() ? '0' : d[0]);
    if (d.size() > 1) out += fs.DecimalSeparator + QString::fromLatin1(d.data() + 1, qsizetype(d.size() - 1));
    // The digit moved before the point takes one from the exponent: 1.5E-7 is held as 15 with
    // point -6.
    return out + QLatin1Char('E') + QString::number(x.point - 1);
}

} // namespace

QString FormatFloatPattern(const QString& pattern, long double value, const FormatSettings& fs) {
    if (!std::isfinite(value)) return nonFinite(value);
    if (pattern.isEmpty()) return FloatToStrGeneral(value, fs);
    // Lists and reports format many values with one pattern: its sections are split once.
    thread_local QString lastPattern;
    thread_local QStringList lastSections;
    // The cache is kept per thread, so threads do not disturb one another. lastPattern starts
    // empty, and an empty pattern has already returned above, so the first call here does split.
    if (pattern != lastPattern) {
        lastSections = patternSections(pattern);
        lastPattern = pattern;
    }
    const QStringList& sections = lastSections;
    int which = 0;
    // The third section is for zero and the second for negative values; a missing or empty one
    // falls back to the first. The choice is made before rounding.
    if (value == 0 && sections.size() >= 3 && !sections.at(2).isEmpty())
        which = 2;
    else if (value < 0 && sections.size() >= 2 && !sections.at(1).isEmpty())
        which = 1;
    // A negative value gets a "-" just in the first section, as the second brings its own mark:
    // -2.5 in "0.0;(0.0)" gives "(2.5)".
    return applySection(sections.at(which), std::fabs(value), value < 0 && which == 0, fs);
}

namespace {

// A text filled with blanks to its field.
template <class View> void appendPadded(QString& out, View s, const Field& field) {
    const qsizetype fill = field.width > s.size() ? field.width - s.size() : 0;
    if (!field.left && fill) out.resize(out.size() + fill, QLatin1Char(' '));
    out += s;
    if (field.left && fill) out.resize(out.size() + fill, QLatin1Char(' '));
}

void appendNonFinite(QString& out, long double value, const Field& field) {
    // Zero filling and the plus sign are left out, so "INF" is not written as "00INF".
    appendPadded(out, nonFinite(value), Field{field.width, field.left, false, 0});
}

// "%f" and "%n" of a value.
void appendReal(QString& out, long double value, int decimals, bool thousands, const Field& field,
                const FormatSettings& fs) {
    if (!std::isfinite(value)) return appendNonFinite(out, value, field);
    if (decimals < 0) decimals = 2;
    decimals = qMin(decimals, 18);
    Decimal x = toDecimal(value);
    roundDecimals(x, decimals);
    appendFixed(out, x, value < 0, decimals, thousands, fs, field);
}

// "%d" of a whole number: at least precision digits, filled with zeros.
void appendWhole(QString& out, qint64 v, int precision, const Field& field) {
    char digits[24];
    // Negating as unsigned gives the right magnitude for the smallest qint64 too, where -v would
    // overflow.
    const auto res = std::to_chars(digits, digits + sizeof digits, v < 0 ? -quint64(v) : quint64(v));
    const qsizetype count = res.ptr - digits;
    const qsizetype zeros = precision > count ? precision - count : 0;
    const char sign = v < 0 ? '-' : field.plus;
    const qsizetype length = (sign ? 1 : 0) + zeros + count;
    const qsizetype fill = field.width > length ? field.width - length : 0;
    // A given precision turns zero filling off, as in C: 7 with "%05.3d" gives two blanks and
    // "007".
    const bool zeroFill = field.zeros && !field.left && precision < 0;
    if (!field.left && !zeroFill && fill) out.resize(out.size() + fill, QLatin1Char(' '));
    if (sign) out += QLatin1Char(sign);
    if (zeroFill && fill) out.resize(out.size() + fill, QLatin1Char('0'));
    if (zeros) out.resize(out.size() + zeros, QLatin1Char('0'));
    out += QLatin1StringView(digits, count);
    if (field.left && fill) out.resize(out.size() + fill, QLatin1Char(' '));
}

// A number's text body (digits, point, exponent; no sign) with its sign, filled to its field.
// A negative value that shows as zero is written without its sign.
void appendSigned(QString& out, const QString& body, bool negative, const Field& field) {
    // Looks at the text after rounding: "0.00" has no digit from 1 to 9, so -0.004 is written
    // without its sign.
    const bool digit = std::any_of(body.begin(), body.end(), [](QChar c) { return c >= u'1' && c <= u'9'; });
    const char sign = negative && digit ? '-' : field.plus;
    const qsizetype length = (sign ? 1 : 0) + body.size();
    const qsizetype fill = field.width > length ? field.width - length : 0;
    const bool zeros = field.zeros && !field.left;
    if (!field.left && !zeros && fill) out.resize(out.size() + fill, QLatin1Char(' '));
    if (sign) out += QLatin1Char(sign);
    if (zeros && fill) out.resize(out.size() + fill, QLatin1Char('0'));
    out += body;
    if (field.left && fill) out.resize(out.size() + fill, QLatin1Char(' '));
}

// The digits of a value's exact binary form as QString::number writes them (halves away from
// zero), with thousands separators when asked for and fs's decimal point.
QString exactBody(double magnitude, char type, int precision, bool thousands, const FormatSettings& fs) {
    QString body = QString::number(magnitude, type, precision);
    if (thousands) {
        const qsizetype point = body.indexOf(QLatin1Char('.'));
        // Goes from the point leftwards, so that an insertion does not move the places still to
        // do: 1234567.5 gets a separator at 4 and then at 1.
        for (qsizetype i = (point < 0 ? body.size() : point) - 3; i > 0; i -= 3) body.insert(i, fs.ThousandSeparator);
    }
    if (fs.DecimalSeparator != QLatin1Char('.')) {
        const qsizetype point = body.lastIndexOf(QLatin1Char('.'));
        if (point >= 0) body[point] = fs.DecimalSeparator;
    }
    return body;
}

// "%f" and "%n" of a value with the digits of its exact binary form.
void appendExactReal(QString& out, long double value, int decimals, bool thousands, const Field& field,
                     const FormatSettings& fs) {
    if (!std::isfinite(value)) return appendNonFinite(out, value, field);
    if (decimals < 0) decimals = 2;
    // The digits shown are those of the double; what an extended value holds beyond that is
    // rounded off here.
    const double v = double(value);
    appendSigned(out, exactBody(std::fabs(v), 'f', qMin(decimals, 18), thousands, fs), std::signbit(v), field);
}

// "%d" of a real value: rounded to a whole number, halves away from zero.
void appendRoundedWhole(QString& out, long double value, int precision, const Field& field, bool exact,
                        const FormatSettings& fs) {
    if (!std::isfinite(value)) return appendNonFinite(out, value, field);
    // qint64 ends a little above 9.2e18, so below this limit the cast cannot overflow.
    if (std::fabs(value) < 9e18L) return appendWhole(out, qint64(std::round(value)), precision, field);
    if (exact) return appendSigned(out, exactBody(std::round(std::fabs(double(value))), 'f', 0, false, fs), value < 0, field);
    Decimal x = toDecimal(value);
    roundDecimals(x, 0);
    appendFixed(out, x, value < 0, 0, false, fs, field);
}

// "%e" and "%g" of a value in C's forms ("1.234e+04").
void appendScientific(QString& out, long double value, QChar type, int precision, const Field& field,
                      const FormatSettings& fs) {
    if (!std::isfinite(value)) return appendNonFinite(out, value, field);
    const double v = double(value);
    appendSigned(out, exactBody(std::fabs(v), type.toLatin1(), qMin(precision, 18), false, fs), std::signbit(v), field);
}

// One conversion of a value; type is lower case but for "E" and "G".
void appendConversion(QString& out, const FormatArg& arg, QChar type, int precision, const Field& field,
                      const FormatRules& rules, const FormatSettings& fs) {
    // A whole number is widened for the real conversions; a text counts as 0 there.
    const auto real = [&]() -> long double {
        if (const auto* r = std::get_if<long double>(&arg)) return *r;
        if (const auto* n = std::get_if<qint64>(&arg)) return static_cast<long double>(*n);
        return 0;
    };
    switch (type.toLower().unicode()) {
    case 's': {
        QString number;
        if (const auto* t = std::get_if<QStringView>(&arg)) {
            // For a text the precision is the most characters taken: "%.3s" of "abcdef" gives
            // "abc".
            const QStringView text = precision >= 0 && t->size() > precision ? t->first(precision) : *t;
            return appendPadded(out, text, field);
        }
        if (const auto* l = std::get_if<QLatin1StringView>(&arg)) {
            const QLatin1StringView text = precision >= 0 && l->size() > precision ? l->first(precision) : *l;
            return appendPadded(out, text, field);
        }
        if (const auto* n = std::get_if<qint64>(&arg))
            number = QString::number(*n);
        else
            number = FloatToStrGeneral(real(), fs);
        if (precision >= 0 && number.size() > precision) number.truncate(precision);
        return appendPadded(out, number, field);
    }
    case 'd':
    case 'i':
    case 'u':
        // A qint64 keeps its exact digits by not passing through floating point.
        if (const auto* n = std::get_if<qint64>(&arg)) return appendWhole(out, *n, precision, field);
        return appendRoundedWhole(out, real(), precision, field, rules.exactDigits, fs);
    case 'f':
    case 'n':
    case 'm': {
        const bool thousands = type != QLatin1Char('f');
        // Without a precision, "n" and "m" get two decimals and "f" the number set in the rules.
        const int decimals = precision >= 0 ? precision : thousands ? 2 : rules.realDecimals;
        if (rules.exactDigits) return appendExactReal(out, real(), decimals, thousands, field, fs);
        return appendReal(out, real(), decimals, thousands, field, fs);
    }
    default: // e, g
        return appendScientific(out, real(), type, precision < 0 ? rules.realDecimals : precision, field, fs);
    }
}

// One body serves UTF-16 and Latin-1 texts. Arguments are taken in order, next being the first one
// not yet used.
template <class View>
void appendFormat(QString& out, View fmt, std::span<const FormatArg> args, const FormatRules& rules,
                  const FormatSettings& fs) {
    size_t next = 0;
    const qsizetype n = fmt.size();
    // Reading past the end gives 0, which is no flag, digit or type, so the scans below stop there
    // by themselves.
    const auto at = [&](qsizetype k) -> char16_t { return k < n ? fmt[k].unicode() : u'\0'; };
    const auto digit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    for (qsizetype i = 0; i < n;) {
        if (at(i) != u'%') {
            // The literal text up to the next conversion, at once.
            qsizetype e = i;
            while (e < n && at(e) != u'%') ++e;
            out += fmt.sliced(i, e - i);
            i = e;
            continue;
        }
        if (at(i + 1) == u'%') {
            out += QLatin1Char('%');
            i += 2;
            continue;
        }
        qsizetype j = i + 1;
        Field field;
        // Flags may come in any order and repeat; "+" wins over a blank, and "#" is accepted
        // without effect.
        for (;; ++j) {
            const char16_t c = at(j);
            if (c == u'-')
                field.left = true;
            else if (c == u'0')
                field.zeros = true;
            else if (c == u'+')
                field.plus = '+';
            else if (c == u' ' && field.plus != '+')
                field.plus = ' ';
            else if (c != u'#' && c != u' ')
                break;
        }
        while (digit(at(j))) field.width = qMin(field.width * 10 + (at(j++) - u'0'), 1000);
        // -1 stands for no precision; a point without digits, as in "%.f", means 0. Width and
        // precision are held to 1000.
        int precision = -1;
        if (at(j) == u'.') {
            precision = 0;
            ++j;
            while (digit(at(j))) precision = qMin(precision * 10 + (at(j++) - u'0'), 1000);
        }
        const char16_t type = at(j);
        const char16_t lower = type >= u'A' && type <= u'Z' ? char16_t(type + 32) : type;
        const qsizetype end = j < n ? j + 1 : j;
        const bool taken = lower > 0 && lower < 0x80 && rules.types.contains(QLatin1Char(char(lower)));
        // The order of these tests matters: next moves on when the type is one of the caller's and
        // an argument is left. An unknown type uses up nothing, while an empty argument uses up
        // its place.
        if (!taken || next >= args.size() || std::holds_alternative<std::monostate>(args[next++])) {
            // Not one of the caller's conversions, or no value for it: copied as it stands.
            out += fmt.sliced(i, end - i);
            i = end;
            continue;
        }
        // next already stands past the value, hence the - 1. Upper case is kept for E and G, where
        // it shows in the output.
        appendConversion(out, args[next - 1], QChar(lower == u'e' || lower == u'g' ? type : lower), precision, field,
                         rules, fs);
        i = end;
    }
}

} // namespace

void AppendFormat(QString& out, QStringView fmt, std::span<const FormatArg> args, const FormatRules& rules,
                  const FormatSettings& fs) {
    appendFormat(out, fmt, args, rules, fs);
}

void AppendFormat(QString& out, QLatin1StringView fmt, std::span<const FormatArg> args, const FormatRules& rules,
                  const FormatSettings& fs) {
    appendFormat(out, fmt, args, rules, fs);
}

QString FormatFloatSpec(const QString& spec, long double value, const FormatSettings& fs) {
    QString out;
    const FormatArg arg = value;
    // Text around the conversion is kept, and types other than f and n are copied as they stand:
    // "%.1f mm" with 2.5 gives "2.5 mm" when "." is the DecimalSeparator.
    AppendFormat(out, QStringView(spec), {&arg, 1}, FormatRules{QLatin1StringView("fn"), 2}, fs);
    return out;
}

void AppendFloatField(QString& out, long double value, int width, int decimals, bool left, bool thousands,
                      const FormatSettings& fs) {
    // Negative decimals come out as two, and the width is held to 1000 as in a format text.
    appendReal(out, value, decimals, thousands, Field{qMin(width, 1000), left, false, 0}, fs);
}

QString FormatFloatField(long double value, int width, int decimals, bool left, bool thousands,
                         const FormatSettings& fs) {
    QString out;
    AppendFloatField(out, value, width, decimals, left, thousands, fs);
    return out;
}

QString FloatToStrFixed(long double value, int Precision, int Digits, const FormatSettings& fs) {
    if (!std::isfinite(value)) return nonFinite(value);
    Precision = qBound(1, Precision, 18);
    Digits = qBound(0, Digits, 18);
    Decimal x = toDecimal(value);
    roundAt(x, Precision);
    // The whole part has more digits than Precision allows: 123456 with Precision 4 is held as
    // 1235 with point 6 and gives "1.235E5".
    if (x.point > Precision) return scientificText(x, value < 0, fs);
    roundDecimals(x, Digits);
    return fixedText(x, value < 0, Digits, false, fs);
}

QString FloatToStrGeneral(long double value, const FormatSettings& fs) {
    if (!std::isfinite(value)) return nonFinite(value);
    Decimal x = toDecimal(value);
    // 15 digits hide the tail of the binary form: 0.1 + 0.2 in double gives "0.3".
    roundAt(x, 15);
    if (x.isZero()) return QStringLiteral("0");
    const int exp = x.point - 1;
    // Fixed notation covers exponents from -5 to 14: 0.00001 is written out, 0.000001 becomes
    // "1E-6".
    if (exp >= 15 || exp < -5) return scientificText(x, value < 0, fs);
    // Starts from the digits held after the point and then drops final zeros: 1.5 goes from 14
    // decimals to 1.
    int decimals = x.n - x.point;
    while (decimals > 0 && digitAt(x, decimals - 1) == '0') --decimals;
    return fixedText(x, value < 0, qMax(decimals, 0), false, fs);
}

// Checks the text character by character and rebuilds it in s with a "." for from_chars: with ","
// as DecimalSeparator, "-1,5e2" becomes "1.5e2" and gives -150. value is written on success and
// left alone otherwise.
bool ParseFloatText(const QString& text, long double& value, const FormatSettings& fs) {
    std::string s;
    s.reserve(size_t(text.size()));
    qsizetype i = 0;
    const qsizetype n = text.size();
    const auto digits = [&]() {
        const qsizetype start = i;
        while (i < n && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9')) s += char(text.at(i++).unicode());
        return i - start;
    };
    bool negative = false;
    // The sign is kept apart because from_chars takes no leading "+".
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) negative = text.at(i++) == QLatin1Char('-');
    qsizetype mantissa = digits();
    if (i < n && text.at(i) == fs.DecimalSeparator) {
        s += '.';
        ++i;
        mantissa += digits();
    }
    // A digit on either side of the point is enough, so ".5" and "5." pass and "." alone does not.
    if (mantissa == 0) return false;
    if (i < n && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
        s += 'e';
        ++i;
        if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) s += char(text.at(i++).unicode());
        if (digits() == 0) return false;
    }
    // Nothing is trimmed: a blank before or after the number makes the text invalid.
    if (i != n) return false;
    long double v = 0;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    if (res.ec != std::errc() || res.ptr != s.data() + s.size() || !std::isfinite(v)) return false;
    value = negative ? -v : v;
    return true;
}

long double RoundToDecimals(long double value, int n) {
    // 10 to the power 4000 still fits an extended long double; beyond these limits value comes
    // back unchanged.
    if (!std::isfinite(value) || n > 4000 || n < -4000) return value;
    long double p = 1;
    for (int k = 0; k < (n < 0 ? -n : n); ++k) p *= 10;
    // rint follows the current rounding mode, by default halves to even, unlike roundAt: 2.5 with
    // n 0 gives 2, and 1250 with n -2 goes to 12.5, then 12, then 1200.
    return n >= 0 ? std::rint(value * p) / p : std::rint(value / p) * p;
}

} // namespace platform
