/*
 * Turns a program name into the file to start and passes it to the platform shell. ProgramFile
 * does the name work for the other two functions, so the existence test and the start look at the
 * same file.
 */
#include "uSpawnFuncs.h"

#include "platform/FileNames.h"
#include "platform/Shell.h"

#include <QDir>
#include <QFileInfo>

QString ProgramFile(const QString& FileName) {
    QString name = FileName.trimmed();
    if (name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)) name.chop(4);
    // A blank name or a bare ".exe" ends up empty here, which makes both callers return false.
    if (name.isEmpty()) return name;
    return platform::ResolveFileName(name);
}

bool ProgramFileExists(const QString& FileName) {
    const QString f = ProgramFile(FileName);
    return !f.isEmpty() && QFileInfo::exists(f);
}

bool ShellExec(const QString& FileName, const QString& Params, const QString& Directory) {
    const QString program = ProgramFile(FileName);
    if (program.isEmpty()) return false;
    const QStringList args = Params.isEmpty() ? QStringList() : QStringList{Params};
    const QString dir = Directory.isEmpty() ? QDir::currentPath() : Directory;
    return platform::shell().startProgram(program, args, dir);
}
