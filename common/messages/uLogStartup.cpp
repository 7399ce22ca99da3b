/*
 * Checks at program start that the shop is loaded and the required files exist, and writes the
 * yearly start/stop log. LogStartup drives the start: it runs the check over FilCk, makes sPID and
 * calls LogStartStop for the up line. LogStartStop collects user, computer and command line into a
 * TStartStopLine, has it formatted in fixed columns and appends it to the shared file. sPID lasts
 * for the whole run, so LogStartup has to come before the closing LogStartStop call if both lines
 * are to carry the same tag.
 */
#include "messages/uLogStartup.h"

#include "messages/iProgData.h"
#include "platform/Dialogs.h"
#include "platform/FileNames.h"
#include "platform/SharedLog.h"
#include "util/uJxUtils.h"
#include "util/uLogFile.h"
#include "messages/uShop.h"
#include "config/uDirectTuq.h"
#include "config/uZynCommon.h"
#include "config/uZynIni.h"
#include "messages/uZynLogging.h"
#include "config/uZynSite.h"
#include "messages/uZynUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

QString sPID;
std::vector<TFileCheckRec> FilCk;

namespace {

// Six characters fill the PID column exactly; the five from LogPID are padded to that width.
const QString kNoPid = QStringLiteral("00000 ");
const QString kShopNotLoaded = QStringLiteral("Shop data is not loaded. Do something else later");

// Text longer than the width is kept whole, here and in padLeft, so a long value shifts the
// columns after it instead of losing characters.
QString padRight(const QString& s, int width) {
    return s.size() >= width ? s : s + QString(width - s.size(), QLatin1Char(' '));
}
QString padLeft(const QString& s, int width) {
    return s.size() >= width ? s : QString(width - s.size(), QLatin1Char(' ')) + s;
}

// Keeps apart the cases that StartupCheck folds into false: LogStartup goes on after Skipped but
// must stop after Missing.
enum class CheckOutcome { Passed, Skipped, NotLoaded, Missing };

CheckOutcome runStartupCheck() {
    if (!Shop.IsShopLoaded) {
        platform::ShowMessage(kShopNotLoaded);
        return CheckOutcome::NotLoaded;
    }
    static const char* const kOwnPrograms[] = {"zyn", "zynini", "fenro", "tuqutl", "lodrex", "kolvim"};
    bool own = false;
    for (const char* p : kOwnPrograms)
        own = own || IsSameText(Prog.SysPgm, QString::fromLatin1(p));
    // Both conditions must hold: user 2 in "zynini" is checked, and so is user 1 in a program
    // outside the list.
    if (ZynIni.User_Number() <= 1 && own) return CheckOutcome::Skipped;
    InitFilCkArray();
    // Stops at the first missing file, because CheckFile has by then shown its message and called
    // ZynExit.
    for (int i = 0; i < int(FilCk.size()); ++i)
        if (!CheckFile(i)) return CheckOutcome::Missing;
    return CheckOutcome::Passed;
}

} // namespace

QString LogPidDig(int i) {
    static const QString arCod =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz1234567890");
    // Seconds, minutes and hours can be 0, which becomes 61 and so "9". Clock and calendar values
    // reach 59 ("7") at most, so a "9" in the tag stands for zero.
    if (i < 1 || i > 62) i = 61;
    return arCod.mid(i - 1, 1);
}

// On 5 March at 14:07:00 the parts 0, 7, 14, 5 and 3 give "9GNEC". The year is left out, and two
// programs started within the same second get the same tag.
QString LogPID() {
    const QDateTime now = LogClock();
    const QTime t = now.time();
    const QDate d = now.date();
    return LogPidDig(t.second()).trimmed() + LogPidDig(t.minute()).trimmed() + LogPidDig(t.hour()).trimmed() +
           LogPidDig(d.day()).trimmed() + LogPidDig(d.month()).trimmed();
}

void InitFilCkArray() {
    static const char* const kFiles[][2] = {
        {"zyn.ini", "USER"},      {"ZYNCOM~.TUQ", "DATA"}, {"DIRECT.TUQ", "DATA"},   {"FENRO.TUQ", "DATA"},
        {"GRDDAT.TUQ", "DATA"},   {"BUTTON.TXT", "HELP"},  {"ZYNERR~.TXT", "HELP"},  {"ZYNSCR~.DAT", "HELP"},
        {"MENUTXT~.TXT", "HELP"}, {"INTERR~.DAT", "HELP"}, {"WZYNDSP~.DAT", "HELP"}, {"WZYNERR~.DAT", "HELP"},
        {"WZYNHLP~.DAT", "HELP"}, {"LIBMSG~.TXT", "HELP"}, {"MIXMSG~.TXT", "HELP"},  {"TAPMSG~.TXT", "HELP"},
    };
    // Emptied first so that a repeated check does not list each file twice.
    FilCk.clear();
    for (const auto& f : kFiles)
        FilCk.push_back({QString::fromLatin1(f[0]), QString::fromLatin1(f[1])});
}

QString CheckFilePath(int i) {
    if (i < 0 || i >= int(FilCk.size())) return QString();
    const TFileCheckRec& r = FilCk[size_t(i)];
    QString dir;
    if (IsSameText(r.Dir, QStringLiteral("USER")))
        dir = ZynIni.UserDir();
    else if (IsSameText(r.Dir, QStringLiteral("DATA")))
        dir = ZynIni.HomeDir();
    else if (IsSameText(r.Dir, QStringLiteral("HELP")))
        dir = ZynIni.HelpDir();
    dir = dir.trimmed();
    // A blank folder, also the result of an unknown Dir word, gets no delimiter, so the name stays
    // relative to the current directory.
    if (!dir.isEmpty()) dir = IncludeTrailingPathDelimiter(dir);
    QString path = dir + r.FName.trimmed();
    const qsizetype tilde = path.indexOf(QLatin1Char('~'));
    // With language code 12, "MENUTXT~.TXT" becomes "MENUTXT1.TXT".
    if (tilde >= 0) path.replace(tilde, 1, QString::number(ZynIni.Lang_Code()).left(1));
    return path;
}

bool CheckFile(int i) {
    const QString path = CheckFilePath(i);
    if (platform::FileExistsAnyCase(path)) return true;
    const QString msg =
        QStringLiteral("File ") + path.trimmed() + QStringLiteral(" does not exist.  \r\nCannot continue.");
    if (!ZynIni.HomeDir().trimmed().isEmpty()) ZynLog(msg, QStringLiteral("stupck"));
    platform::ShowError(msg);
    ZynExit(94);
    // Should ZynExit return, this false carries the stop through runStartupCheck to LogStartup,
    // which then writes no up line.
    return false;
}

bool StartupCheck() {
    return runStartupCheck() == CheckOutcome::Passed;
}

void LogStartup() {
    // Tested here ahead of runStartupCheck, which would show the same message but not end the
    // program.
    if (!Shop.IsShopLoaded) {
        platform::ShowMessage(kShopNotLoaded);
        ZynExit(93);
        return;
    }
    // A skipped check lets the start go on; a missing file has already ended it.
    if (runStartupCheck() == CheckOutcome::Missing) return;
    // The tag must exist before LogStartStop runs, which would otherwise put kNoPid in its place
    // for the rest of the run.
    sPID = LogPID();
    LogStartStop(true, -1);
}

// The name is worked out anew for each line, so a run that crosses New Year has its up line in the
// old year's file and its down line in the new one.
QString StartupLogFileName() {
    QString home = ZynIni.HomeDir().trimmed();
    if (!home.isEmpty()) home = IncludeTrailingPathDelimiter(home);
    return home + QStringLiteral("Startup_%1.log").arg(LogClock().date().year(), 4);
}

QStringList StartupLogHeader(const QString& fileName, const QString& plantCompany,
                             const QString& installCompany, int siteNo) {
    return {
        QStringLiteral(" Company : %1 (%2)  # %3")
            .arg(plantCompany.trimmed(), installCompany.trimmed(), padLeft(QString::number(siteNo), 3)),
        QStringLiteral(" Log File: %1          Log Version: %2")
            .arg(fileName.trimmed(), QStringLiteral(" 1.11")),
        QString(),
        QStringLiteral(
            " +--Date and Time--+ +PID-+ +---Application----+ +UpDn+ +Xit+ +U+ +--User Name--+ "
            "+--Computer---+ +--Computer User---+ +-------ZYN User Dir---------+ +---Command Line----->"),
    };
}

// The widths match the ruler that ends StartupLogHeader, so change both together. UpDown takes 5
// characters under the 6 of "+UpDn+", and the second blank before it makes up the difference.
// CmdLine comes last and unpadded, as its length has no bound.
QString FormatStartStopLine(const TStartStopLine& v) {
    return QLatin1Char(' ') + padRight(FormatLogDateTime(v.Time, QStringLiteral("yyyy-mm-dd hh:nn:ss")), 19) +
           QLatin1Char(' ') + padRight(v.Pid, 6) + QLatin1Char(' ') + padRight(v.ExeName, 20) +
           QStringLiteral("  ") + padRight(v.UpDown, 5) + QLatin1Char(' ') +
           padLeft(QString::number(v.ExitCode), 5) + QLatin1Char(' ') +
           padLeft(QString::number(v.UserNo), 3) + QLatin1Char(' ') + padRight(v.UserName, 15) +
           QLatin1Char(' ') + padRight(v.Computer, 15) + QLatin1Char(' ') + padRight(v.WinUser, 20) +
           QLatin1Char(' ') + padRight(v.HomeDir, 30) + QLatin1Char(' ') + v.CmdLine;
}

QString ComputerName() {
    QString name = qEnvironmentVariable("COMPUTERNAME").trimmed();
    if (name.isEmpty()) name = QSysInfo::machineHostName().trimmed();
    if (name.isEmpty()) name = QStringLiteral("<unknown host>");
    return name;
}

QString CommandLineParams() {
    QString s;
    // Qt can give the arguments only while an application object exists; without one the text is
    // empty. The loop starts at 1 to leave out the program name.
    const QStringList args = QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList();
    for (qsizetype i = 1; i < args.size(); ++i)
        s += QLatin1Char(' ') + args.at(i);
    return s.trimmed();
}

void LogStartStop(bool AUp, int AExitCode) {
    if (sPID.isEmpty()) sPID = kNoPid;
    TStartStopLine v;
    v.Time = LogClock();
    v.Pid = sPID;
    v.ExeName = ChangeFileExt(QFileInfo(ExeFileName()).fileName(), QString());
    v.UpDown = AExitCode == 95 ? QStringLiteral("UpDn")
               : AUp           ? QStringLiteral(" Up")
                               : QStringLiteral("Down");
    v.ExitCode = AExitCode;
    v.UserNo = ZynIni.User_Number();
    v.UserName = ZynIni.User_Name();
    v.Computer = ComputerName();
    v.WinUser = GetCurrentUserName();
    v.HomeDir = GetUserHomeDir();
    v.CmdLine = CommandLineParams();

    const QString file = StartupLogFileName();
    const QString folder = QFileInfo(file).path();
    // The folder has to exist before the file can be created in it. The result is not tested here;
    // failure to write is reported after the append below.
    if (!folder.isEmpty()) QDir().mkpath(folder);
    const QStringList header =
        StartupLogHeader(file, DirectTuq.Cname().trimmed(), ZynSite.CompanyName, ZynSite.SerialNo);
    QString why;
    if (!platform::AppendSharedLog(file, header, {FormatStartStopLine(v)}, &why))
        LogToFile(QStringLiteral("Error writing %1. (%2)").arg(file, why));
}
