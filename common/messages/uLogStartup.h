#pragma once
// The start/stop log shared by all programs ("Startup_<year>.log" in the home directory: an
// " Up" line when a program has started, a "Down" line when it ends), the start-up file check
// that stops a program when a required file is missing, and the 5-character process tag that
// ties the lines of one run together.
//
// Lines are appended under a file lock (platform::AppendSharedLog), so two programs starting
// at once both keep their line; a log that cannot be written is reported in the program log
// and the program goes on.
//
// Thread rule: user-interface thread.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

// The process tag of this run: 5 characters made by LogStartup; "00000 " when none was made.
extern QString sPID;

struct TFileCheckRec {
    QString FName; // "~" stands for the first digit of the language code
    QString Dir;   // "USER", "DATA" or "HELP"
};
// The required files, filled by InitFilCkArray.
extern std::vector<TFileCheckRec> FilCk;

// Run when a program's main window is first shown: ends the program (ZynExit(93)) when the
// shop is not loaded; runs the start-up file check (a missing file ends the program with 94,
// and nothing more is written); makes the process tag and writes the " Up" line.
void LogStartup();
// Appends one event line: " Up" when AUp, else "Down"; "UpDn" for exit code 95.
void LogStartStop(bool AUp, int AExitCode);
// The process tag for now: LogPidDig of the second, minute, hour, day and month.
QString LogPID();
// One character of the tag: 1-26 "A".."Z", 27-52 "a".."z", 53-61 "1".."9", 62 "0"; a value
// below 1 (or above 62) gives "9".
QString LogPidDig(int i);
// The start-up file check. False when the shop is not loaded (after the message), when the
// check is skipped (user number 1 or below in one of the suite's own service programs) and
// when a file is missing (the program is then ending with code 94).
bool StartupCheck();
// Fills FilCk with the required files in their order.
void InitFilCkArray();
// Whether FilCk[i] (0-based) exists. When it does not: the message "File <path> does not
// exist.  " + line break + "Cannot continue." goes to the monthly log (when the home
// directory is set) and to a message box, and ZynExit(94) ends the program.
bool CheckFile(int i);
// The path FilCk[i] is looked for at.
QString CheckFilePath(int i);

// ---- the pieces of the log, for the program and its tests ----

// Home directory + "Startup_" + the year of LogClock + ".log".
QString StartupLogFileName();
// The four header lines of a new start/stop log.
QStringList StartupLogHeader(const QString& fileName, const QString& plantCompany,
                             const QString& installCompany, int siteNo);

struct TStartStopLine {
    QDateTime Time;
    QString Pid;
    QString ExeName; // without folder and extension
    QString UpDown;  // " Up", "Down" or "UpDn"
    int ExitCode = 0;
    int UserNo = 0;
    QString UserName;
    QString Computer;
    QString WinUser;
    QString HomeDir; // padded to at least 30 characters
    QString CmdLine; // the parameters, each after a blank, trimmed as a whole
};
QString FormatStartStopLine(const TStartStopLine& v);

// The environment variable COMPUTERNAME when set (trimmed), else the host name, else
// "<unknown host>".
QString ComputerName();
// The program's command-line parameters, each after a blank, trimmed as a whole.
QString CommandLineParams();
