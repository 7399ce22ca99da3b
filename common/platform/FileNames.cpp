#include "FileNames.h"

#include <QDir>
#include <QFileInfo>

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

} // namespace platform
