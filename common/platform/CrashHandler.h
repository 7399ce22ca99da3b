#pragma once
// Crash reports: when the program dies of a fatal signal, a text file with the signal, the
// time, the program, its version and a backtrace is written into the report folder the
// program has set, and the program then ends as it would have without the handler.

#include <QString>

namespace platform {

// Installs the handler for SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT. Safe to call again to
// change the folder or the names.
void InstallCrashHandler(const QString& reportFolder, const QString& program, const QString& version);
// The folder reports go to (empty before InstallCrashHandler).
QString CrashReportFolder();

} // namespace platform
