/*
 * Finds files whatever the letter case of their last component, lists folders and reads whole
 * files. ResolveFileName gives the path in the spelling found on disk and FileExistsAnyCase tests
 * that result; FolderNames and ReadWholeFile go straight to the system calls and take the path
 * exactly as given.
 */
#include "FileNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

QString ResolveFileName(const QString& path) {
    if (path.isEmpty()) return path;
    QFileInfo fi(path);
    // An exact match wins, and spares reading the folder.
    if (fi.exists()) return path;
    QDir dir = fi.absoluteDir();
    if (!dir.exists()) return path;
    const QString want = fi.fileName();
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& e : entries) {
        if (e.compare(want, Qt::CaseInsensitive) == 0) {
            // Keep the folder part as the caller wrote it.
            const qsizetype cut = path.size() - want.size();
            // For "data/Matptr.tuq" cut is 15 - 10 = 5, so "data/" stays and the entry
            // "MATPTR.TUQ" follows.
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

bool ReadWholeFile(const QString& path, QByteArray& out) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        out.resize(0);
        return false;
    }
    out.resize(std::max<qsizetype>(out.capacity(), 16 * 1024));
    qsizetype got = 0;
    bool ok = true;
    for (;;) {
        // A full buffer must grow before the next read: a read of 0 bytes returns 0, which would
        // pass for the end of the file.
        if (got == out.size()) out.resize(2 * out.size());
        const ssize_t n = ::read(fd, out.data() + got, size_t(out.size() - got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        got += n;
    }
    ::close(fd);
    // What was read before an error is dropped.
    out.resize(ok ? got : 0);
    return ok;
}

} // namespace platform
