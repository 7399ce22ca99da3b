/*
 * Takes advisory flock locks on files that several users share. lock() gets a descriptor from
 * OpenSharedFile, polls it in WaitForFlock and keeps it in m_fd once the lock is won; unlock(),
 * also run by the destructor, gives lock and descriptor back. Errors travel in errno until lock()
 * turns them into text.
 */
#include "FileLock.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// A file just created for sharing: the folder's group where it differs (allowed to the
// folder's members and to root; refused quietly otherwise), then owner and group may read
// and write, whatever the umask. chown first: it may clear mode bits.
void shareNewFile(int fd, const QString& path) {
    struct stat dir {};
    struct stat st {};
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    if (::stat(folder.constData(), &dir) == 0 && ::fstat(fd, &st) == 0 && st.st_gid != dir.st_gid)
        (void)::fchown(fd, uid_t(-1), dir.st_gid);
    ::fchmod(fd, 0664);
}

} // namespace

int OpenSharedFile(const QString& path, int accessFlags, bool readOnlyFallback) {
    const QByteArray name = QFile::encodeName(path);
    // The file can vanish and reappear between the two opens; four rounds keep that from going on
    // forever.
    for (int attempt = 0; attempt < 4; ++attempt) {
        int fd = ::open(name.constData(), accessFlags | O_CLOEXEC);
        if (fd >= 0) return fd;
        if (errno == ENOENT) {
            // O_EXCL lets this succeed just for the program that creates the file, so group and
            // mode are set by the creator alone.
            fd = ::open(name.constData(), accessFlags | O_CREAT | O_EXCL | O_CLOEXEC, 0664);
            if (fd >= 0) {
                shareNewFile(fd, path);
                return fd;
            }
            if (errno == EEXIST) continue; // made meanwhile by another program: open it
            return -1;
        }
        if (readOnlyFallback && (errno == EACCES || errno == EPERM || errno == EROFS)) {
            // The caller is told why the wanted access was refused, not why the second open
            // failed.
            const int saved = errno;
            fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
            if (fd >= 0) return fd;
            errno = saved;
        }
        return -1;
    }
    return -1;
}

bool WaitForFlock(int fd, int operation, int timeoutMs) {
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (::flock(fd, operation | LOCK_NB) == 0) return true;
        const int err = errno;
        if (err != EWOULDBLOCK && err != EINTR) return false;
        // One try is made even with a timeout of 0; a wait broken by a signal (EINTR) is tried
        // again at once, without looking at the clock.
        if (err == EWOULDBLOCK && waited.elapsed() >= timeoutMs) {
            errno = EWOULDBLOCK;
            return false;
        }
        if (err == EWOULDBLOCK) QThread::msleep(1);
    }
}

FileLock::FileLock(const QString& lockFile) : m_path(lockFile) {}

FileLock::~FileLock() {
    unlock();
}

bool FileLock::lock(int timeoutMs, Mode mode) {
    // A lock already held is kept in the mode it was taken in.
    if (m_fd >= 0) return true;
    m_error.clear();
    const int fd = OpenSharedFile(m_path, O_RDWR, /*readOnlyFallback=*/true);
    if (fd < 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    if (WaitForFlock(fd, mode == Shared ? LOCK_SH : LOCK_EX, timeoutMs)) {
        m_fd = fd;
        return true;
    }
    // errno is read before close(), which may change it.
    m_error = errno == EWOULDBLOCK ? QStringLiteral("the file is locked by another program")
                                   : QString::fromLocal8Bit(std::strerror(errno));
    ::close(fd);
    return false;
}

void FileLock::unlock() {
    if (m_fd < 0) return;
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
}

} // namespace platform
