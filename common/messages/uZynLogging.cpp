/*
 * Formats events into fixed columns and appends them to the debug, error and monthly logs. The two
 * shared logs take the same path: a file name is derived from the clock and the home directory, a
 * header block is built around that name, and both go with the event lines to one append helper.
 * Program tag, user and company are read from shared objects at the moment of the call, so each
 * entry shows the state then in force.
 */
#include "messages/uZynLogging.h"

#include "messages/iProgData.h"
#include "platform/Dialogs.h"
#include "platform/SharedLog.h"
#include "util/uJxUtils.h"
#include "util/uLogFile.h"
#include "config/uDirectTuq.h"
#include "config/uZynCommon.h"
#include "config/uZynIni.h"
#include "config/uZynSite.h"
#include "messages/uZynUtils.h"

#include <QFile>
#include <QFileInfo>

QString DbgFilename() {
    return ChangeFileExt(QFileInfo(ExeFileName()).fileName(), QStringLiteral(".dbg"));
}

void LogDbg(bool bDbg, const QString& LogStr, bool bInit) {
    if (!bDbg) return;
    if (bInit) QFile::remove(DbgFilename());
    LogToFile(LogStr, DbgFilename());
}

// ---- error log and monthly log ----

namespace {

// Pads but never cuts: a text longer than width comes back whole and shifts the columns after it.
QString padRight(const QString& s, int width) {
    return s.size() >= width ? s : s + QString(width - s.size(), QLatin1Char(' '));
}

// A whole number at least minDigits long (zeros in front), right-aligned in width.
QString fmtInt(int v, int width, int minDigits) {
    // Widening to 64 bits before qAbs keeps the most negative int from overflowing. The sign is
    // added after the zeros and does not count in minDigits: in width 3, 7 gives " 07" for
    // minDigits 2 and "007" for 3, while -7 with minDigits 3 gives "-007" and overruns the column.
    QString digits = QString::number(qAbs(qint64(v)));
    if (digits.size() < minDigits) digits = QString(minDigits - digits.size(), QLatin1Char('0')) + digits;
    if (v < 0) digits = QLatin1Char('-') + digits;
    return digits.size() >= width ? digits : QString(width - digits.size(), QLatin1Char(' ')) + digits;
}

QString stamp(const QDateTime& t) {
    return FormatLogDateTime(t, QStringLiteral("yyyy-mm-dd hh:nn:ss"));
}

QString homePrefix() {
    QString home = ZynIni.HomeDir().trimmed();
    // An empty home directory must not get a delimiter: the prefix stays empty and the log name
    // relative to the current directory.
    if (!home.isEmpty()) home = IncludeTrailingPathDelimiter(home);
    return home;
}

void append(const QString& file, const QStringList& header, const QStringList& lines) {
    QString why;
    if (!platform::AppendSharedLog(file, header, lines, &why))
        LogToFile(QStringLiteral("Error writing %1. (%2)").arg(file, why));
}

} // namespace

QString ErrLogFileName() {
    return homePrefix() + QStringLiteral("ErrLog_") + FormatLogDateTime(LogClock(), QStringLiteral("yyyy")) +
           QStringLiteral(".log");
}

QStringList ErrLogHeader(const QString& fileName, const QString& installCompany, int siteNo) {
    return {
        QLatin1Char(' ') + QString(62, QLatin1Char('=')),
        QStringLiteral(" Company: ") + installCompany.trimmed() + QStringLiteral(" (") +
            QString::number(siteNo) + QLatin1Char(')'),
        QStringLiteral(" LogFile: ") + fileName,
        QString(),
        QStringLiteral(" +--Date--+ +-Time-+ +Pgm-+ +Usr +--- Log Message ----------------------+"),
    };
}

void ErrLog(const QString& sMsg, bool bShowMsg) {
    const QString file = ErrLogFileName();
    const QString line = QLatin1Char(' ') + padRight(stamp(LogClock()), 19) + QLatin1Char(' ') +
                         padRight(Prog.SysPgm, 6) + QStringLiteral("  ") +
                         fmtInt(ZynIni.User_Number(), 3, 3) + QLatin1Char(' ') + sMsg;
    append(file, ErrLogHeader(file, ZynSite.CompanyName, ZynSite.SerialNo), {line});
    if (bShowMsg) platform::ShowMessage(sMsg);
}

QString ZynLogFileName() {
    const QString name = QStringLiteral("ZYN_") + FormatLogDateTime(LogClock(), QStringLiteral("yyyymm")) +
                         QStringLiteral(".log");
    return ZynIni.IsLoaded() ? homePrefix() + name : name;
}

QStringList ZynLogHeader(const QString& fileName, bool configLoaded, const QString& plantCompany,
                         int siteNo) {
    QStringList h;
    h << QLatin1Char(' ') + QString(78, QLatin1Char('='));
    if (configLoaded)
        h << QStringLiteral(" Company:  ") + plantCompany + QStringLiteral(" (") + fmtInt(siteNo, 3, 3) +
                 QLatin1Char(')');
    h << QStringLiteral(" Log File: ") + fileName;
    h << QString();
    h << QStringLiteral(" +--Date--+ +-Time-+ +Pgm-+ +Sub-+ Usr +--- Log Message ") +
             QString(22, QLatin1Char('-')) + QLatin1Char('>');
    return h;
}

QStringList ZynLogLines(const QDateTime& time, const QString& sysPgm, const QString& sSub, int userNo,
                        const QString& sMsg) {
    auto first = [&](const QString& part) {
        return QLatin1Char(' ') + padRight(stamp(time), 19) + QLatin1Char(' ') + padRight(sysPgm, 6) +
               QLatin1Char(' ') + padRight(sSub, 6) + QLatin1Char(' ') + fmtInt(userNo, 3, 2) +
               QLatin1Char(' ') + part;
    };
    // The columns in front of the message in first(): 1 + 19 + 1 + 6 + 1 + 6 + 1 + 3 + 1 = 39. A
    // width changed there must be changed here too, or further parts no longer line up.
    const QString indent(39, QLatin1Char(' '));
    QStringList lines;
    QString s = sMsg;
    // The position counts from 1, with 0 for no match. For "ab\r\ncd" i is 3, so left(2) is "ab"
    // and mid(4), which counts from 0, is "cd".
    int i = FindCharInString(s, QLatin1Char('\r'));
    if (i == 0) {
        // Trimming applies to a message without a carriage return; the parts of a split message
        // keep their blanks.
        lines << first(s.trimmed());
        return lines;
    }
    lines << first(s.left(i - 1));
    s = s.mid(i + 1); // past the carriage return and the line feed after it
    for (;;) {
        i = FindCharInString(s, QLatin1Char('\r'));
        if (i == 0) {
            // Written even when empty, so a message ending in a line break adds a last line of 39
            // blanks.
            lines << indent + s;
            return lines;
        }
        lines << indent + s.left(i - 1);
        s = s.mid(i + 1);
    }
}

void ZynLog(const QString& sMsg, const QString& sSub) {
    if (sMsg.trimmed().isEmpty()) return;
    // Changes the shared program tag itself, so later readers of Prog.SysPgm also get blanks in
    // place of NULs.
    Prog.SysPgm = FixNul(Prog.SysPgm);
    const QString file = ZynLogFileName();
    append(file, ZynLogHeader(file, ZynIni.IsLoaded(), DirectTuq.Cname(), ZynSite.SerialNo),
           ZynLogLines(LogClock(), Prog.SysPgm, sSub, ZynIni.User_Number(), sMsg));
}
