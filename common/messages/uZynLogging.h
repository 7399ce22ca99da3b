#pragma once
// The debug log: a second file in the program-log line format, named after the executable
// with the extension ".dbg", in the current directory, written only when the caller asks.

#include <QDateTime>
#include <QString>
#include <QStringList>

// When bDbg, appends LogStr to the debug log; bInit deletes the file first.
void LogDbg(bool bDbg, const QString& LogStr, bool bInit = false);
// The debug log's name (relative to the current directory).
QString DbgFilename();

// ---- the error log and the monthly log, shared by all programs ----
// Both live in the home directory and get one line (or block) per event, appended under a
// file lock with a header block when the file is new; a log that cannot be written is
// reported in the program log and the program goes on.

// Appends " <time> <SysPgm> <user> <message>" to the error log "ErrLog_<yyyy>.log"; bShowMsg
// also shows sMsg in a message box.
void ErrLog(const QString& sMsg, bool bShowMsg = false);
// Appends a message with a sub-program tag to the monthly log "ZYN_<yyyymm>.log" (the current
// directory when the configuration is not loaded). A blank message writes nothing. The
// message is split at carriage returns (each followed by its line feed): the first part on
// the event line, every further part on a line of its own indented by 39 blanks.
void ZynLog(const QString& sMsg, const QString& sSub);

// The file names and header blocks, for the program and its tests.
QString ErrLogFileName();
QStringList ErrLogHeader(const QString& fileName, const QString& installCompany, int siteNo);
QString ZynLogFileName();
// Without the configuration loaded the company line is left out.
QStringList ZynLogHeader(const QString& fileName, bool configLoaded, const QString& plantCompany, int siteNo);
// The lines of one monthly-log message.
QStringList ZynLogLines(const QDateTime& time, const QString& sysPgm, const QString& sSub, int userNo,
                        const QString& sMsg);
