/*
 * Derives the debug log's name from the executable and appends lines through LogToFile when bDbg
 * is set.
 */
#include "uZynLogging.h"

#include "uLogFile.h"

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
