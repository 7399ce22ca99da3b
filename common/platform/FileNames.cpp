#include "FileNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dirent.h>

namespace platform {

QString ResolveFileName(const QString& path) {
    if (path.isEmpty()) return path;
    QFileInfo fi(path);
    if (fi.exists()) return path;
    QDir dir = fi.absoluteDir();
    if (!dir.exists()) return path;
    const QString want = fi.fileName();
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& e : entries) {
        if (e.compare(want, Qt::CaseInsensitive) == 0) {
            // Keep the folder part as the caller wrote it.
            const qsizetype cut = path.size() - want.size();
            return path.left(cut) + e;
        }
    }
    return path;
}

bool FileExistsAnyCase(const QString& path) {
    if (path.isEmpty()) return false;
    return QFileInfo::exists(ResolveFileName(path));
}

QStringList FolderNames(const QString& folder) {
    QStringList names;
    DIR* d = opendir(QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder).constData());
    if (!d) return names;
    while (const dirent* e = readdir(d)) {
        const char* n = e->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
        names << QFile::decodeName(n);
    }
    closedir(d);
    return names;
}

} // namespace platform
