/*
 * Appends lines to a shared file as one block of bytes under an exclusive lock. Both public
 * functions first join their lines with CR LF and then go through appendLines, which opens, locks,
 * measures, writes and, on failure, truncates. The size is read only after the lock is held,
 * because both the header decision and the rollback depend on it. Closing the descriptor ends the
 * lock.
 */
#include "SharedLog.h"

#include "AnsiCodec.h"
#include "FileLock.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QString errnoText() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool fail(QString* error, const QString& what) {
    if (error) *error = what;
    return false;
}

// Closes the descriptor (and so releases the lock) on every path.
struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// A write may take only part of the bytes, so the loop advances by what was taken; an interrupted
// call is simply repeated.
bool writeAll(int fd, const QByteArray& bytes) {
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

} // namespace

namespace {

// Appends the bytes of whole lines, each already ended by CR LF.
bool appendLines(const QString& path, const QStringList& headerWhenNew, const QByteArray& lines, QString* error) {
    if (path.isEmpty()) return fail(error, QStringLiteral("no file name"));
    Fd f{OpenSharedFile(path, O_RDWR | O_APPEND, /*readOnlyFallback=*/false)};
    if (f.fd < 0) return fail(error, errnoText());
    // The call blocks until other holders let go; a signal during the wait only restarts it.
    while (::flock(f.fd, LOCK_EX) != 0) {
        if (errno != EINTR) return fail(error, errnoText());
    }
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) return fail(error, errnoText());
    if (!S_ISREG(st.st_mode)) return fail(error, QStringLiteral("not a regular file"));

    QByteArray bytes;
    if (st.st_size == 0) {
        for (const QString& h : headerWhenNew)
            bytes += toAnsi(h) + "\r\n";
    } else {
        // The preset line feed means that a failed read adds no line end.
        char last = '\n';
        if (::pread(f.fd, &last, 1, st.st_size - 1) == 1 && last != '\n') bytes += "\r\n";
    }
    bytes += lines;
    if (!writeAll(f.fd, bytes)) {
        // A full disk: cut the file back to what it held, so that no half line stays.
        const QString why = errnoText();
        // The error text is taken before this loop, since ftruncate can overwrite errno.
        while (::ftruncate(f.fd, st.st_size) != 0 && errno == EINTR) {
        }
        return fail(error, why);
    }
    return true;
}

} // namespace

bool AppendSharedLog(const QString& path, const QStringList& headerWhenNew, const QStringList& lines,
                     QString* error) {
    QByteArray bytes;
    for (const QString& l : lines)
        bytes += toAnsi(l) + "\r\n";
    return appendLines(path, headerWhenNew, bytes, error);
}

bool AppendSharedLogBytes(const QString& path, const QStringList& headerWhenNew,
                          const std::vector<QByteArray>& lines, QString* error) {
    // The 2 counts CR and LF, so lines of 5 and 3 bytes reserve 12.
    qsizetype size = 0;
    for (const QByteArray& l : lines)
        size += l.size() + 2;
    QByteArray bytes;
    bytes.reserve(size);
    for (const QByteArray& l : lines) {
        bytes += l;
        bytes += "\r\n";
    }
    return appendLines(path, headerWhenNew, bytes, error);
}

} // namespace platform
