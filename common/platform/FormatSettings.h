#pragma once
// The suite's one set of date and number formats. The programs this suite replaces read and
// wrote dates and numbers with the desktop's settings; here they are fixed, so the same
// input gives the same bytes on every machine. A window that changes the short date form
// (the material edit form does) changes this object.

#include <QDate>
#include <QString>
#include <QTime>

#include <span>
#include <variant>

namespace platform {

struct FormatSettings {
    QChar DateSeparator = QLatin1Char('/');
    QChar TimeSeparator = QLatin1Char(':');
    QChar DecimalSeparator = QLatin1Char('.');
    QChar ThousandSeparator = QLatin1Char(',');
    // Date pattern of the short date form: "m", "mm", "d", "dd", "yy", "yyyy"; "/" stands for
    // DateSeparator.
    QString ShortDateFormat = QStringLiteral("mm/dd/yy");
    QString LongTimeFormat = QStringLiteral("hh:nn:ss");
    QString ShortTimeFormat = QStringLiteral("hh:nn");
};

FormatSettings& formatSettings();

// Formats d with a pattern of the tokens above ("/" becomes the date separator).
QString FormatDatePattern(const QDate& d, const QString& pattern, const FormatSettings& fs = formatSettings());
// The date in the short date form.
QString ShortDateText(const QDate& d);
// Reads a date written in the short date form; an invalid QDate when it does not convert.
// A two-digit year lies within 50 years of today's year.
QDate ParseShortDate(const QString& text, const FormatSettings& fs = formatSettings());

// ---- numbers ----

// Value with a number pattern, as the material forms write quantities and costs:
//   "0"  a digit, or 0 where the value has none     "#"  a digit where the value has one
//   "."  the decimal point (the first one counts)   ","  thousands separators in the whole part
//   'x' or "x"  literal text                        anything else  itself
// Up to three sections separated by ";" give the forms of positive, negative and zero values
// (a blank section takes the first one's form). Without a section of its own a negative value
// gets "-" in front of the whole text. The value is rounded to the pattern's decimals with
// halves away from zero; a value that rounds to zero is written without a sign. An empty
// pattern writes the value in general form (FloatToStrGeneral). "0.#####" of 2.5 is "2.5",
// "#,###,##0.0" of 1234.56 is "1,234.6", "$ #,###,##0.00" of -5 is "-$ 5.00".
QString FormatFloatPattern(const QString& pattern, long double value, const FormatSettings& fs = formatSettings());

// ---- printf-style formats ----

// The value of one conversion of a printf-style format: a text, a text of Latin-1 bytes, a
// whole number or a real number (none: the conversion stays as text).
using FormatArg = std::variant<std::monostate, QStringView, QLatin1StringView, qint64, long double>;

// What a caller's formats hold.
struct FormatRules {
    // The conversion letters the caller's formats use (lower case; an upper-case letter counts
    // as its lower case). Any other conversion is copied as it stands and takes no value.
    QLatin1StringView types = QLatin1StringView("sdfn");
    // Decimals of "%f", "%e" and "%g" without a precision. The suite's own formats (the log
    // lines, the receipt columns, FormatFloatSpec) give "%f" 2 decimals as "%n" has them; the
    // data grid's cell formats are C's, where "%f" of 2 is "2.000000".
    int realDecimals = 2;
    // Where the digits of "%f", "%n" and "%d" come from. The suite's files and reports take a
    // value to its first 18 significant digits (the precision of the extended values the
    // programs that first wrote them worked in; FormatFloatPattern and FloatToStrFixed do the
    // same), then round. The data grid's cells take the exact binary value (QString::number's
    // digits): a cell shows and gives back, through its step buttons, the double it holds, and
    // a value with more than 18 digits ("%.10f" of 123456789012.345) keeps its own. Either
    // way halves go away from zero.
    bool exactDigits = false;
};

// The one printf-style formatter: literal text with conversions
// "%[flags][width][.precision]type", each taking the next of args, appended to out; "%%" is a
// percent sign. A conversion with no value left is copied as it stands. The types:
//   s      a text (the precision cuts it); a whole number in digits, a real in general form
//          (FloatToStrGeneral)
//   d i u  a whole number, at least precision digits (filled with zeros); a real is rounded
//          to the nearest whole number, halves away from zero; a text is 0
//   f      fixed notation with precision decimals (at most 18): the value is taken to its
//          first 18 significant digits (exactDigits: its exact binary digits), then rounded
//          with halves away from zero
//   n m    the same with thousands separators, 2 decimals without a precision
//   e g    C's scientific and general forms ("1.234e+04")
// Flags: "-" fills the field on the right, "0" with zeros after the sign, "+" and " " put that
// sign before a value that is not negative; "#" is taken and does nothing. The width (at most
// 1000) is a least width: a longer value is not cut. A real that shows as zero has no minus
// sign; NAN, INF and -INF are written so. The decimal point and the thousands separator
// are fs's.
void AppendFormat(QString& out, QStringView fmt, std::span<const FormatArg> args, const FormatRules& rules = {},
                  const FormatSettings& fs = formatSettings());
void AppendFormat(QString& out, QLatin1StringView fmt, std::span<const FormatArg> args,
                  const FormatRules& rules = {}, const FormatSettings& fs = formatSettings());

// Value with a printf-style number format: AppendFormat of the one value with the types "f"
// and "n" ("%d", "%s" and the rest are copied as they stand). "%n" of 1234.5 is "1,234.50",
// "%9.1n" of 1234.56 is "  1,234.6", "%.0f" of 2.5 is "3".
QString FormatFloatSpec(const QString& spec, long double value, const FormatSettings& fs = formatSettings());
// One such conversion with its parts given: "%[-]<width>.<decimals>f" (thousands false) or
// "...n" (true); decimals below 0 mean 2.
QString FormatFloatField(long double value, int width, int decimals, bool left, bool thousands,
                         const FormatSettings& fs = formatSettings());
// The same conversion appended to out.
void AppendFloatField(QString& out, long double value, int width, int decimals, bool left, bool thousands,
                      const FormatSettings& fs = formatSettings());

// Value in fixed notation: rounded to Precision significant digits (1..18), written with
// Digits decimals (0..18) and no thousands separators. A value with more whole digits than
// Precision is written in scientific form ("1.23456789E+12").
QString FloatToStrFixed(long double value, int Precision, int Digits, const FormatSettings& fs = formatSettings());

// Value in general form: the shortest of fixed and scientific notation with up to 15
// significant digits, no trailing zeros ("2.5", "1E20", "1.5E-7").
QString FloatToStrGeneral(long double value, const FormatSettings& fs = formatSettings());

// Reads a number written with the decimal point of fs: an optional sign, digits with an
// optional decimal part (".5" and "5." count), an optional exponent ("1.5e3"). No blanks, no
// thousands separators, no "inf" or "nan". False when the text is no number or does not fit
// in a long double.
bool ParseFloatText(const QString& text, long double& value, const FormatSettings& fs = formatSettings());

// Rounds value to n decimals (n < 0: to tens, hundreds, ...) with halves going to the even
// neighbour, in extended precision: multiplied by 10 to the n, rounded to the nearest whole
// number and divided back.
long double RoundToDecimals(long double value, int n);

} // namespace platform
