/*
 * Sorts a name into program or document by its suffix and starts the matching program through
 * ShellExec.
 */
#include "uSpawnPgm.h"

#include "platform/Shell.h"
#include "uSpawnFuncs.h"

#include <QDir>
#include <QFileInfo>

bool TSpawnPgm::Execute(const QString& sExe, const QString& sTail) {
    if (sExe.trimmed().isEmpty()) return false;
    QString file = sExe;
    QString tail = sTail;
    if (QFileInfo(sExe).suffix().compare(QLatin1String("exe"), Qt::CaseInsensitive) != 0) {
        // A document: its own program, else the one that opens the configuration file.
        QString program = platform::shell().associatedProgram(sExe);
        if (program.trimmed().isEmpty())
            program =
                platform::shell().associatedProgram(QDir::current().filePath(QStringLiteral("zyn.ini")));
        if (program.trimmed().isEmpty()) return false;
        // The document takes the place of sTail, which is dropped in this branch. For "notes.txt"
        // the associated program gets "notes.txt" as its argument.
        tail = sExe;
        file = program;
    }
    return ShellExec(file, tail);
}
