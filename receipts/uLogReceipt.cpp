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

namespace receiptlog {

QString Num(double Value, int Width, int Decimals) {
    return platform::FormatFloatSpec(QStringLiteral("%%1.%2f").arg(Width).arg(Decimals), Value);
}

QString Left(const QString& Text, int Width) {
    return Text.leftJustified(Width, QLatin1Char(' '));
}

QString Padded(const QString& Text, int Pad, int Width) {
    return Text.trimmed().leftJustified(Pad, QLatin1Char(' ')).rightJustified(Width, QLatin1Char(' '));
}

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
    const QString fileLetter = w == QLatin1String("m")   ? QStringLiteral("m")
                               : w == QLatin1String("s") ? QStringLiteral("s")
                                                         : QStringLiteral(" ");
    const QDate drec = ReadDate(Rec.Drec(), C.DateFormat);
    QString s;
    s += QLatin1Char(' ') + C.DateText + QLatin1Char(' ') + C.Time.toString(QStringLiteral("hh:mm:ss")) +
         QLatin1Char(' ');
    s += Left(TrimRight(Rec.Zyn_Lic_No()), 5);
    s += Left(TrimRight(Rec.Name_X()), 10);
    s += Left(TrimRight(Rec.Lot()), 10);
    s += Num(C.Quantity, 9, 2);
    s += Left(TrimRight(Rec.Vendor()), 6);
    s += Left(TrimRight(Rec.Class_X()), 6);
    s += Left(TrimRight(Rec.Prityp()), 10);
    s += Left(Rec.Tag().left(8), 8);
    s += Num(cost, 11, 5);
    s += Num(stcost, 11, 5);
    s += Left(TrimRight(Rec.File_X()), 6);
    s += Left(C.TransType, 1);
    s += Left(TrimRight(Rec.Acct()), 5);
    s += QString::number(C.UserNo).rightJustified(2, QLatin1Char(' '));
    s += Num(Rec.Bquant(), 12, 2);
    s += Num(double(quant * cost), 12, 2);
    s += Num(double(quant * stcost), 12, 2);
    s += Left(C.VendorDesc, 25);
    s += Left(TrimRight(Rec.Lname()), 25);
    s += Left(TrimRight(Rec.Mtype()), 2);
    s += QString::number(C.SiteNo).rightJustified(3, QLatin1Char(' '));
    s += QString(24, QLatin1Char(' '));
    s += Num(cost, 11, 5);
    s += fileLetter;
    s += Left(TrimRight(Rec.Loc()), 8);
    s += Left(drec.isValid() ? DateText(drec, C.DateFormat) : QString(), 8);
    return s;
}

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
    if (DM) c.VendorDesc = DM->VendorList().FindCodeDescription(vendor);
    c.DateFormat = ZynIni.DateFmtDef();
    return ReceiptLine(Rec, c);
}

bool TLogReceipt::Save(const QString& Which, const TFenroTuq& Rec, float Quantity, const QString& TransType,
                       int SiteNo, int UserNo, QString* Error) const {
    return platform::AppendSharedLog(FFullPath, {}, {line(Which, Rec, Quantity, TransType, SiteNo, UserNo)},
                                     Error);
}
