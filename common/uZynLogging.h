#pragma once
// The debug log: a second file in the program-log line format, named after the executable
// with the extension ".dbg", in the current directory, written only when the caller asks.

#include <QString>

// When bDbg, appends LogStr to the debug log; bInit deletes the file first.
void LogDbg(bool bDbg, const QString& LogStr, bool bInit = false);
// The debug log's name (relative to the current directory).
QString DbgFilename();
