/*
 * Builds one fixed-width text line for a received material and appends it to between one and three
 * shared log files. RecLog drives this: it checks the command and the option switch, reads the
 * clock once, looks up the vendor and name descriptions, lets RecLogLine lay out the columns and
 * MakeDataFilename place the files. The two code tables live in a single object made on first use.
 */
#include "uRecLog.h"

#include "config/uDirectTuq.h"
#include "config/uZynCommon.h"
#include "config/uZynIni.h"
#include "config/uZynSite.h"
#include "platform/SharedLog.h"
#include "records/uFenroTuq.h"
#include "util/uJxUtils.h"
#include "util/uLogFile.h"

#include <QDir>

using namespace receiptlog;

namespace {

bool isY(const QString& v) {
    return v.trimmed().toLower() == QLatin1String("y");
}

} // namespace

TRecLog::TRecLog()
    : MaterialNameList(QStringLiteral("names.tuq")), VendorList(QStringLiteral("vendor.tuq")) {}

// The holder is a function-local static, so it can be emptied and filled again. A pointer taken
// from Instance() dangles after FreeInstance().
std::unique_ptr<TRecLog>& TRecLog::instance() {
    static std::unique_ptr<TRecLog> one;
    return one;
}

TRecLog* TRecLog::Instance() {
    if (!instance()) instance().reset(new TRecLog());
    return instance().get();
}

void TRecLog::FreeInstance() {
    instance().reset();
}

QString TRecLog::LogFolder(const QString& HomeDir, int SiteNo) {
    QString dir = HomeDir.trimmed();
    while (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    // A negative number leaves the folder name alone. Site 12 turns "/srv/zfenro" into "/srv/z
    // 12ro": one kept character, the number padded to three with blanks, then the rest from the
    // fifth character on. The root folder has an empty last part and stays as it is.
    if (SiteNo >= 0) {
        // The last folder keeps its first character; its 2nd to 4th become the site number.
        const int cut = dir.lastIndexOf(QLatin1Char('/')) + 1;
        const QString last = dir.mid(cut);
        if (!last.isEmpty())
            dir = dir.left(cut) + last.left(1) + QString::number(SiteNo).rightJustified(3, QLatin1Char(' ')) +
                  last.mid(4);
    }
    return IncludeTrailingPathDelimiter(dir);
}

QString TRecLog::MakeDataFilename(const QString& Name) {
    const int site = isY(DirectTuq.Spopt(28)) ? ZynSite.SerialNo : -1;
    return LogFolder(ZynIni.HomeDir(), site) + Name.trimmed();
}

QString TRecLog::RecLogLine(const TFenroTuq& Rec, const TReceiptLineContext& C) {
    const float bquant = Rec.Bquant(), cost = Rec.Cost(), stcost = Rec.Stcost();
    const QString w = C.Which.toLower();
    const QString fileLetter = w == QLatin1String("m")   ? QStringLiteral("M")
                               : w == QLatin1String("s") ? QStringLiteral("S")
                                                         : QStringLiteral(" ");
    QString s;
    s += QLatin1Char(' ') + C.DateText + QLatin1Char(' ') + C.Time.toString(QStringLiteral("hh:mm:ss")) +
         QLatin1Char(' ');
    s += Padded(Rec.Zyn_Lic_No(), 5, 5);
    s += Padded(Rec.Name_X(), 10, 10);
    s += Padded(Rec.Lot(), 10, 10);
    s += Num(C.Quantity, 9, 2);
    s += Padded(Rec.Vendor(), 6, 6);
    s += Padded(Rec.Class_X(), 6, 6);
    s += Padded(Rec.Prityp(), 10, 10);
    s += Padded(Rec.Tag(), 8, 8);
    // The first cost column falls back to the standard cost when cost is not positive; the later
    // columns use the raw cost. With quantity 10, cost 0 and standard cost 2.5 the line shows 2.5
    // here, then the values 0 and 25.
    s += Num(cost > 0 ? cost : stcost, 11, 5);
    s += Num(stcost, 11, 5);
    s += Padded(Rec.File_X(), 6, 6);
    s += QStringLiteral("I");
    s += Padded(Rec.Acct(), 5, 5);
    s += QString::number(C.UserNo).rightJustified(2, QLatin1Char(' '));
    s += Num(bquant, 12, 2);
    s += Num(double(bquant * cost), 12, 2);
    s += Num(double(bquant * stcost), 12, 2);
    s += Padded(C.VendorDesc, 10, 25);
    s += Padded(C.NameDesc, 10, 25);
    s += Padded(Rec.Mtype(), 2, 2);
    s += QString::number(C.SiteNo).rightJustified(3, QLatin1Char(' '));
    // Blank filler keeps the fields after it at their fixed positions, so its width is part of the
    // layout.
    s += QString(24, QLatin1Char(' '));
    s += Num(cost, 11, 5);
    s += fileLetter;
    s += Padded(Rec.Loc(), 8, 8);
    s += QString(8, QLatin1Char(' '));
    return s;
}

bool TRecLog::RecLog(const TFenroTuq& Rec, const QString& Which, const QString& Cmd,
                     const QString& LogFileName, bool /*AutoClose: each write opens, appends and closes*/,
                     float Quantity, QString* Error) {
    const QString cmd = Cmd.trimmed().toLower();
    if (cmd == QLatin1String("c")) return true;
    if (cmd != QLatin1String("w")) return false;
    // This returns false without touching Error, which lets a caller who cleared Error beforehand
    // tell a switched-off log from a failed write.
    if (!isY(DirectTuq.Spopt(34))) return false;
    // One clock reading serves the file name, date and time, so a line written around midnight at
    // a month's end cannot land in another month's file.
    const QDateTime now = LogClock();
    QString name = LogFileName.trimmed().toLower();
    if (name.isEmpty())
        name = QStringLiteral("re") + now.toString(QStringLiteral("MMyyyy")) + QStringLiteral(".tuq");
    TRecLog* self = Instance();
    TReceiptLineContext c;
    c.DateText = now.toString(QStringLiteral("yyyyMMdd"));
    c.Time = now.time();
    c.Which = Which;
    c.Quantity = Quantity;
    c.SiteNo = ZynSite.SerialNo;
    c.UserNo = ZynIni.User_Number();
    QString vendor = Rec.Vendor(), matName = Rec.Name_X();
    c.VendorDesc = self->VendorList.FindCodeDescription(vendor);
    c.NameDesc = self->MaterialNameList.FindCodeDescription(matName);
    const QString line = RecLogLine(Rec, c);
    QStringList files{MakeDataFilename(name)};
    if (isY(DirectTuq.Spopt(38))) {
        files << MakeDataFilename(QStringLiteral("receipts.tuq"));
        if (isY(DirectTuq.CustOpt(80))) files << MakeDataFilename(QStringLiteral("receipts2.tuq"));
    }
    bool ok = true;
    // A failed file does not stop the others, and Error keeps the first failure. Lines already
    // appended stay, so calling again after a partial failure repeats them.
    for (const QString& f : files) {
        if (!platform::AppendSharedLog(f, {}, {line})) {
            if (ok && Error) *Error = f;
            ok = false;
        }
    }
    return ok;
}
