#pragma once
// The program log: every program appends trace and failure lines to its own plain-text log
// beside its executable (TFenro -> TFenro.LOG). Each line is opened, appended and closed on
// its own, under one lock per process, so any thread may log.
//
// A log that cannot be written where it belongs (an installed program's folder is usually
// not writable) goes to the same file name in the per-user data folder
// (LogFallbackDir()); when that fails too, the line goes to standard error. No line is
// dropped without a trace.
//
// The reason (the system's text) of every failed save of a file through platform::AtomicFile
// is logged here as "Error writing <file>: <reason>".
//
// The settings below are meant to be set once at start-up, before other threads log.

#include <QDate>
#include <QDateTime>
#include <QString>

enum TLogDateFormat { dfddmmmyyyy_hhmmss, dfyyyymmdd_hhmmss, dfyyyymmdd_hhmmsszzz };
enum TLogFileChange { fcDaily, fcWeekly, fcMonthly, fcYearly };
enum TLogDateAppend { daNone, dayyyy_mm_dd, dayyyymmdd, dayyyymm, dayyyy };

// Time stamp of a line: "dd-mmm-yyyy hh:nn:ss", "yyyy.mm.dd hh:nn:ss", "yyyy.mm.dd hh:nn:ss.zzz".
extern TLogDateFormat LogDateFmt;
extern const char* const LogDateFmts[3];
// Which date the file-name suffix carries: today, the Sunday of this week, the 1st of this
// month, 1 January.
extern TLogFileChange LogFileChg;
// File-name suffix: none, "_yyyy_mm_dd", "_yyyymmdd", "_yyyymm", "_yyyy".
extern TLogDateAppend LogDateApp;
extern const char* const LogDateApps[5];
extern QString LogFileExt;    // empty: ".LOG"
extern QString LogFileDir;    // empty: the executable's folder
extern QString LogFileStub;   // empty: the executable's file name
extern bool LogFileAutoName;  // build the name from the settings, at most once a day
extern QDate LastLogNameTS;   // the day the name was last built
extern QChar LogFileRecDelim; // between time stamp and message (tab)

// The clock of the log (tests set their own).
extern QDateTime (*LogClock)();

// Builds the line (time stamp, LogFileRecDelim, sMsg; the message "-" gives an empty line)
// and appends it to sFile, or to the program log when sFile is blank. Returns the line.
QString LogToFile(const QString& sMsg, const QString& sFile = QString());
// Appends one line (Windows-1252, CRLF) to a text file, creating it when missing; nothing for
// an empty name. Never throws; a file that cannot be written is replaced by the same name in
// LogFallbackDir().
void WriteToFile(const QString& sLine, const QString& sFile);

// The program-log name (see the settings above).
QString GetLogFilename(const QString& sExt);
// The executable's full name with its extension replaced by the date suffix for now and sExt.
QString DefaultDataFileName(const QString& sExt);
QDate WeekFromDate(const QDate& d);  // the Sunday on or before d
QDate MonthFromDate(const QDate& d); // the 1st of d's month
QDate YearFromDate(const QDate& d);  // 1 January of d's year

// A date-time in one of the log patterns: yyyy, yy, mmm (English month, as written), mm, dd,
// hh, nn, ss, zzz; ":" is the time separator and "/" the date separator of the fixed format
// settings; everything else is literal.
QString FormatLogDateTime(const QDateTime& dt, const QString& pattern);

// The running program's full file name.
QString ExeFileName();
// FileName with its extension (after the last dot of the file-name part) replaced by Ext.
QString ChangeFileExt(const QString& FileName, const QString& Ext);
// Where a log goes when its own folder cannot be written: the per-user data folder.
QString LogFallbackDir();
