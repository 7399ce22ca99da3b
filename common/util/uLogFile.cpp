/*
 * Builds time-stamped lines and appends them to a log file whose name follows from the settings.
 * LogToFile formats the line, asks GetLogFilename for the target when none is given, and hands
 * both to WriteToFile, which falls back to another folder and then to standard error. The
 * automatic name is cached in FLogFileName together with the day it was built. Static
 * initialisation also registers a sink that sends failed atomic saves into the same log.
 */
#include "util/uLogFile.h"

#include "platform/AnsiCodec.h"
#include "platform/AtomicFile.h"
#include "platform/FormatSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdio>
#include <mutex>

TLogDateFormat LogDateFmt = dfyyyymmdd_hhmmsszzz;
// Indexed by LogDateFmt, so the entries must stay in the order of TLogDateFormat; LogDateApps
// depends on TLogDateAppend in the same way.
const char* const LogDateFmts[3] = {"dd-mmm-yyyy hh:nn:ss", "yyyy.mm.dd hh:nn:ss", "yyyy.mm.dd hh:nn:ss.zzz"};
TLogFileChange LogFileChg = fcDaily;
TLogDateAppend LogDateApp = daNone;
const char* const LogDateApps[5] = {"", "_yyyy_mm_dd", "_yyyymmdd", "_yyyymm", "_yyyy"};
// constinit makes these strings usable before dynamic initialisation, so a line logged from
// another unit's static object does not meet an unconstructed setting.
constinit QString LogFileExt;
constinit QString LogFileDir;
constinit QString LogFileStub;
bool LogFileAutoName = true;
QDate LastLogNameTS;
QChar LogFileRecDelim = QLatin1Char('\t');

namespace {
QDateTime systemClock() {
    return QDateTime::currentDateTime();
}

// Recursive because LogToFile holds the lock while it calls GetLogFilename and WriteToFile, which
// take it again; a plain mutex would deadlock. Being a local static, it exists from the first call
// on.
std::recursive_mutex& logLock() {
    static std::recursive_mutex m;
    return m;
}

constinit QString FLogFileName;

QString withDot(const QString& ext) {
    const QString t = ext.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char('.'))) return t;
    return QLatin1Char('.') + t;
}

QString dateSuffix(const QDate& d) {
    return FormatLogDateTime(QDateTime(d, QTime(0, 0)), QString::fromLatin1(LogDateApps[LogDateApp]));
}

QDate baseDate(const QDate& today) {
    switch (LogFileChg) {
    case fcWeekly:
        return WeekFromDate(today);
    case fcMonthly:
        return MonthFromDate(today);
    case fcYearly:
        return YearFromDate(today);
    default:
        return today;
    }
}

// The flush brings out errors, such as a full disk, that buffering would hide until close. A short
// write counts as failure, though the part already written stays in the file.
bool appendLine(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
    const bool ok = f.write(bytes) == bytes.size() && f.flush();
    f.close();
    return ok;
}
} // namespace

QDateTime (*LogClock)() = systemClock;

namespace {
// Every failed save of the platform's atomic files leaves its reason in the program log; the
// message the user sees stays the file kind's own.
void logSaveFailure(const QString& target, const QString& reason) {
    // The log is written through a plain QFile, not an atomic file, so a failing log write does
    // not lead back here.
    LogToFile(QStringLiteral("Error writing %1: %2").arg(target, reason));
}
// The comma expression registers the sink during static initialisation; the constant exists for
// that effect alone.
[[maybe_unused]] const bool saveFailuresLogged = (platform::SetSaveFailureSink(&logSaveFailure), true);
} // namespace

QString ExeFileName() {
    // applicationFilePath needs an application object; without one the kernel's link to the
    // running program is resolved instead.
    if (QCoreApplication::instance()) return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

QString ChangeFileExt(const QString& FileName, const QString& Ext) {
    const qsizetype slash = FileName.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = FileName.lastIndexOf(QLatin1Char('.'));
    // A dot in a folder name or at the start of the file name does not begin an extension: with
    // ".LOG", "/a.b/x" becomes "/a.b/x.LOG" and "/a/.rc" becomes "/a/.rc.LOG".
    if (dot > slash && dot > slash + 1) return FileName.left(dot) + Ext;
    return FileName + Ext;
}

QString LogFallbackDir() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (dir.isEmpty()) dir = QDir::homePath() + QStringLiteral("/.local/share/zyn");
    return dir;
}

QString FormatLogDateTime(const QDateTime& dt, const QString& pattern) {
    static const char* const months[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const auto& fs = platform::formatSettings();
    const QDate d = dt.date();
    const QTime t = dt.time();
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    QString out;
    const QString p = pattern;
    // Each pass takes a whole run of one letter, in either case, as a single field, and its length
    // picks the form: "m" gives 3, "mm" 03 and "mmm" Mar. "n" stands for minutes because "m" is
    // taken, and the letters y, m, d, h, n, s and z cannot be used as literal text.
    for (qsizetype i = 0; i < p.size();) {
        const QChar c = p.at(i).toLower();
        qsizetype run = 1;
        while (i + run < p.size() && p.at(i + run).toLower() == c)
            ++run;
        if (c == QLatin1Char('y')) {
            out +=
                run >= 3 ? QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0')) : two(d.year() % 100);
        } else if (c == QLatin1Char('m')) {
            if (run >= 3)
                out += QString::fromLatin1(months[d.month() - 1]);
            else
                out += run == 2 ? two(d.month()) : QString::number(d.month());
        } else if (c == QLatin1Char('d')) {
            out += run >= 2 ? two(d.day()) : QString::number(d.day());
        } else if (c == QLatin1Char('h')) {
            out += run >= 2 ? two(t.hour()) : QString::number(t.hour());
        } else if (c == QLatin1Char('n')) {
            out += run >= 2 ? two(t.minute()) : QString::number(t.minute());
        } else if (c == QLatin1Char('s')) {
            out += run >= 2 ? two(t.second()) : QString::number(t.second());
        } else if (c == QLatin1Char('z')) {
            out += run >= 3 ? QStringLiteral("%1").arg(t.msec(), 3, 10, QLatin1Char('0'))
                            : QString::number(t.msec());
        } else if (c == QLatin1Char(':')) {
            out += QString(fs.TimeSeparator).repeated(run);
        } else if (c == QLatin1Char('/')) {
            out += QString(fs.DateSeparator).repeated(run);
        } else {
            out += p.mid(i, run);
        }
        i += run;
    }
    return out;
}

QDate WeekFromDate(const QDate& d) {
    QDate r = d;
    // A Sunday stays as it is, and a Saturday goes back six days.
    while (r.dayOfWeek() != Qt::Sunday)
        r = r.addDays(-1);
    return r;
}

QDate MonthFromDate(const QDate& d) {
    return QDate(d.year(), d.month(), 1);
}

QDate YearFromDate(const QDate& d) {
    return QDate(d.year(), 1, 1);
}

QString DefaultDataFileName(const QString& sExt) {
    // Uses today's date itself, not baseDate, so LogFileChg has no influence on this name.
    return ChangeFileExt(ExeFileName(), dateSuffix(LogClock().date()) + withDot(sExt));
}

QString GetLogFilename(const QString& sExt) {
    std::lock_guard<std::recursive_mutex> hold(logLock());
    if (LogFileAutoName) {
        const QDate today = LogClock().date();
        // The name is rebuilt on the first call of a new day, so a setting changed after that
        // takes effect the next day. With fcWeekly the rebuild gives the same name until the next
        // Sunday.
        if (today != LastLogNameTS || FLogFileName.isEmpty()) {
            const QFileInfo exe(ExeFileName());
            const QString folder =
                LogFileDir.trimmed().isEmpty()
                    ? exe.absolutePath() + QLatin1Char('/')
                    : (LogFileDir.endsWith(QLatin1Char('/')) ? LogFileDir : LogFileDir + QLatin1Char('/'));
            const QString stub = LogFileStub.isEmpty() ? exe.fileName() : LogFileStub;
            if (LogFileExt.trimmed().isEmpty()) LogFileExt = QStringLiteral(".LOG");
            LogFileExt = withDot(LogFileExt);
            // The suffix goes in front of the extension, and anything after the last dot of the
            // stub is replaced: "TFenro" with daNone gives TFenro.LOG. sExt plays no part in
            // automatic naming.
            FLogFileName = ChangeFileExt(folder + stub, dateSuffix(baseDate(today)) + LogFileExt);
            LastLogNameTS = today;
        }
        return FLogFileName;
    }
    // Without automatic naming, a name once set is kept, so its date suffix does not move on at
    // midnight.
    if (FLogFileName.isEmpty()) FLogFileName = DefaultDataFileName(QStringLiteral(".LOG"));
    const QString ext = withDot(sExt);
    return ext.isEmpty() ? FLogFileName : ChangeFileExt(FLogFileName, ext);
}

void WriteToFile(const QString& sLine, const QString& sFile) {
    std::lock_guard<std::recursive_mutex> hold(logLock());
    if (sFile.isEmpty()) return;
    const QByteArray bytes = platform::toAnsi(sLine) + "\r\n";
    if (appendLine(sFile, bytes)) return;
    const QString dir = LogFallbackDir();
    // Only the file name is kept, so logs of the same name from different folders share one
    // fallback file.
    const QString fallback = dir + QLatin1Char('/') + QFileInfo(sFile).fileName();
    if (QDir().mkpath(dir) && appendLine(fallback, bytes)) return;
    std::fprintf(stderr, "[log %s] %s\n", QFile::encodeName(sFile).constData(),
                 sLine.toLocal8Bit().constData());
}

QString LogToFile(const QString& sMsg, const QString& sFile) {
    std::lock_guard<std::recursive_mutex> hold(logLock());
    QString line;
    // toUpper applies to the time stamp alone, turning "Jan" into "JAN"; the message keeps its
    // case. For "-" the line stays empty but is still written, as a bare line break.
    if (sMsg != QLatin1String("-"))
        line = FormatLogDateTime(LogClock(), QString::fromLatin1(LogDateFmts[LogDateFmt])).toUpper() +
               LogFileRecDelim + sMsg;
    const QString target = sFile.trimmed().isEmpty() ? GetLogFilename(LogFileExt) : sFile;
    WriteToFile(line, target);
    return line;
}
