/*
 * Builds fixed-column receipt lines and appends them to a monthly log. The constructor fixes the
 * path and the posting date once, and the const methods only read them. Save goes through line(),
 * which gathers the time, vendor description and date format, to the static ReceiptLine, which
 * lays out the columns with the receiptlog helpers; the result goes to the shared log append.
 * Append takes lines already built, so a caller can collect several with line() first.
 */
#include "uLogReceipt.h"

#include "config/uZynCommon.h"
#include "config/uZynIni.h"
#include "dmFenro.h"
#include "platform/FormatSettings.h"
#include "platform/SharedLog.h"
#include "records/uFenroTuq.h"
#include "util/uJxUtils.h"
#include "util/uLogFile.h"

#include <QDir>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace receiptlog {

namespace {

// Num without the general formatter, for the values a line holds: the value's first 18
// significant digits as the formatter takes them from its exact binary form (correctly
// rounded), rounded half away from zero at Decimals, blanks before; False when the value is
// out of its range (the caller then formats it the general way).
bool fastNum(double Value, int Width, int Decimals, QString& Out) {
    // Below 1e20 the whole part has at most 20 digits, and with Width and Decimals bounded too,
    // the fixed buffers below are large enough. NaN and infinity also go back to the caller.
    if (!std::isfinite(Value) || std::fabs(Value) >= 1e20 || Decimals < 0 || Decimals > 18 || Width < 0 ||
        Width > 100)
        return false;
    char digits[24]; // the significant digits: 0.digits x 10^point
    int count = 0, point = 0;
    if (Value != 0) {
        char sci[40];
        // Precision 17 gives one digit before the point and 17 after, 18 in all. For 1234.5 the
        // digits are 12345 followed by zeros, the exponent is 3 and point becomes 4.
        const auto res = std::to_chars(sci, sci + sizeof sci, std::fabs(Value), std::chars_format::scientific, 17);
        if (res.ec != std::errc()) return false;
        const char* e = std::find(sci, res.ptr, 'e');
        for (const char* p = sci; p < e; ++p)
            if (*p != '.') digits[count++] = *p;
        int exp = 0;
        // from_chars accepts a minus sign but no plus sign, so a plus has to be stepped over.
        std::from_chars(e + (e[1] == '+' ? 2 : 1), res.ptr, exp);
        point = exp + 1;
    }
    // Keep the digits up to the last decimal, the rest rounding half up.
    const int keep = point + Decimals;
    // keep is the number of digits that survive. 1234.5 with 2 decimals keeps 4 + 2 = 6; 0.0006
    // with 2 decimals has point -3, so keep is -1 and the value becomes zero.
    if (keep < count) {
        if (keep < 0) {
            count = 0;
        } else {
            const bool up = digits[keep] >= '5';
            count = keep;
            if (up) {
                int i = count - 1;
                for (; i >= 0 && digits[i] == '9'; --i)
                    digits[i] = '0';
                if (i >= 0) {
                    ++digits[i];
                } else {
                    // Every kept digit was 9, or none was kept, so the carry adds a leading 1 and
                    // moves the point. 9.999 with 2 decimals turns 999 into 1000 with point 2,
                    // printed as 10.00; 0.006 keeps no digit and becomes 0.01.
                    std::memmove(digits + 1, digits, size_t(count));
                    digits[0] = '1';
                    ++count;
                    ++point;
                }
            }
        }
    }
    // Positions outside the kept digits read as 0, which supplies the zeros after the point in
    // 0.01 as well as trailing ones.
    const auto digitAt = [&](int i) { // i from the point: 0 the first decimal, -1 the units
        const int k = point + i;
        return k >= 0 && k < count ? digits[k] : '0';
    };
    char text[160];
    char* d = text;
    // count is 0 once a value has rounded away, so -0.001 with 2 decimals prints 0.00 without a
    // minus sign.
    if (Value < 0 && count > 0) *d++ = '-';
    const char* wholeStart = d;
    for (int i = -point; i < 0; ++i) {
        const char c = digitAt(i);
        if (d == wholeStart && c == '0') continue;
        *d++ = c;
    }
    if (d == wholeStart) *d++ = '0';
    const qsizetype n = d - text + (Decimals > 0 ? 1 + Decimals : 0);
    // The field is filled with blanks first and the number written at its right end; when n
    // exceeds Width the field grows instead of cutting digits.
    Out = QString(qMax(qsizetype(Width), n), QLatin1Char(' '));
    QChar* o = Out.data() + (Out.size() - n);
    for (const char* p = text; p < d; ++p)
        *o++ = QLatin1Char(*p);
    if (Decimals > 0) {
        *o++ = platform::formatSettings().DecimalSeparator;
        for (int i = 0; i < Decimals; ++i)
            *o++ = QLatin1Char(digitAt(i));
    }
    return true;
}

} // namespace

QString Num(double Value, int Width, int Decimals) {
    QString out;
    if (fastNum(Value, Width, Decimals, out)) return out;
    return platform::FormatFloatSpec(
        QLatin1Char('%') + QString::number(Width) + QLatin1Char('.') + QString::number(Decimals) + QLatin1Char('f'),
        Value);
}

QString Left(const QString& Text, int Width) {
    return Text.leftJustified(Width, QLatin1Char(' '));
}

// "AB" with Pad 5 and Width 8 becomes three blanks, AB, three blanks.
QString Padded(const QString& Text, int Pad, int Width) {
    return Text.trimmed().leftJustified(Pad, QLatin1Char(' ')).rightJustified(Width, QLatin1Char(' '));
}

// Uses its own settings with a fixed slash, the same as ReadDate, so the separator does not depend
// on the shared format settings.
QString DateText(const QDate& d, const QString& Pattern) {
    platform::FormatSettings fs;
    fs.DateSeparator = QLatin1Char('/');
    return platform::FormatDatePattern(d, Pattern, fs);
}

QDate ReadDate(const QString& Text, const QString& Pattern) {
    platform::FormatSettings fs;
    fs.DateSeparator = QLatin1Char('/');
    fs.ShortDateFormat = Pattern;
    return platform::ParseShortDate(Text.trimmed(), fs);
}

} // namespace receiptlog

using namespace receiptlog;

QString TLogReceipt::PostingDateFormat(const QString& ShortDateFormat) {
    return ShortDateFormat.startsWith(QLatin1String("dd"), Qt::CaseInsensitive) ? QStringLiteral("yyyyddmm")
                                                                                : QStringLiteral("yyyymmdd");
}

// The clock is read once, so the month in the file name and the posting date come from the same
// moment. FDateFormat must be set before FDateNow, which is written with it.
TLogReceipt::TLogReceipt(const QDateTime& Now) {
    const QDateTime now = Now.isValid() ? Now : LogClock();
    FFileName = QStringLiteral("re") + now.toString(QStringLiteral("MMyyyy")) + QStringLiteral(".tuq");
    FFullPath = IncludeTrailingPathDelimiter(ZynIni.HomeDir()) + FFileName;
    FDateFormat = PostingDateFormat(ZynIni.DateFmtDef());
    FDateNow = DateText(now.date(), FDateFormat);
}

QString TLogReceipt::ReceiptLine(const TFenroTuq& Rec, const TReceiptLineContext& C) {
    const float quant = Rec.Quant(), cost = Rec.Cost(), stcost = Rec.Stcost();
    const QString w = C.Which.toLower();
    // Only m and s, in either case, are marked in the line; any other kind leaves a blank that
    // keeps the column.
    const QString fileLetter = w == QLatin1String("m")   ? QStringLiteral("m")
                               : w == QLatin1String("s") ? QStringLiteral("s")
                                                         : QStringLiteral(" ");
    const QDate drec = ReadDate(Rec.Drec(), C.DateFormat);
    QString s;
    s.reserve(320); // a line of usual values in one allocation
    s += QLatin1Char(' ') + C.DateText + QLatin1Char(' ') + C.Time.toString(QStringLiteral("hh:mm:ss")) +
         QLatin1Char(' ');
    // Trailing blanks are removed before padding, since Left never cuts: a short text stored with
    // many blanks would otherwise widen its field and shift all that follow.
    s += Left(TrimRight(Rec.Zyn_Lic_No()), 5);
    s += Left(TrimRight(Rec.Name_X()), 10);
    s += Left(TrimRight(Rec.Lot()), 10);
    s += Num(C.Quantity, 9, 2);
    s += Left(TrimRight(Rec.Vendor()), 6);
    s += Left(TrimRight(Rec.Class_X()), 6);
    s += Left(TrimRight(Rec.Prityp()), 10);
    // Tag is cut to 8 characters, unlike the other record texts, so it cannot shift the columns
    // after it.
    s += Left(Rec.Tag().left(8), 8);
    s += Num(cost, 11, 5);
    s += Num(stcost, 11, 5);
    s += Left(TrimRight(Rec.File_X()), 6);
    s += Left(C.TransType, 1);
    s += Left(TrimRight(Rec.Acct()), 5);
    s += QString::number(C.UserNo).rightJustified(2, QLatin1Char(' '));
    s += Num(Rec.Bquant(), 12, 2);
    // The two totals use the record's own Quant, not C.Quantity, and are multiplied in single
    // precision before widening, so their last digits carry float rounding.
    s += Num(double(quant * cost), 12, 2);
    s += Num(double(quant * stcost), 12, 2);
    s += Left(C.VendorDesc, 25);
    s += Left(TrimRight(Rec.Lname()), 25);
    s += Left(TrimRight(Rec.Mtype()), 2);
    s += QString::number(C.SiteNo).rightJustified(3, QLatin1Char(' '));
    // Holds columns 211 to 234 blank, so that the repeated cost starts at column 235.
    s += QString(24, QLatin1Char(' '));
    s += Num(cost, 11, 5);
    s += fileLetter;
    s += Left(TrimRight(Rec.Loc()), 8);
    // A Drec that does not read as a date in C.DateFormat leaves eight blanks.
    s += Left(drec.isValid() ? DateText(drec, C.DateFormat) : QString(), 8);
    return s;
}

// The time is taken at each call while the date stays that of the constructor, so a line built
// after midnight pairs the starting date with a later time.
QString TLogReceipt::line(const QString& Which, const TFenroTuq& Rec, float Quantity,
                          const QString& TransType, int SiteNo, int UserNo) const {
    TReceiptLineContext c;
    c.DateText = FDateNow;
    c.Time = LogClock().time();
    c.Which = Which;
    c.Quantity = Quantity;
    c.TransType = TransType;
    c.SiteNo = SiteNo;
    c.UserNo = UserNo;
    QString vendor = Rec.Vendor();
    // Without a data module the description stays empty and its column prints as 25 blanks.
    if (DM) c.VendorDesc = DM->VendorList().FindCodeDescription(vendor);
    c.DateFormat = ZynIni.DateFmtDef();
    return ReceiptLine(Rec, c);
}

bool TLogReceipt::Append(const QStringList& Lines, QString* Error) const {
    return platform::AppendSharedLog(FFullPath, {}, Lines, Error);
}

bool TLogReceipt::Save(const QString& Which, const TFenroTuq& Rec, float Quantity, const QString& TransType,
                       int SiteNo, int UserNo, QString* Error) const {
    // The line, with its time, is built before the append starts, so time spent inside the append
    // does not show in it.
    return platform::AppendSharedLog(FFullPath, {}, {line(Which, Rec, Quantity, TransType, SiteNo, UserNo)},
                                     Error);
}
