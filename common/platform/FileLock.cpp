#include "FileLock.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

FileLock::FileLock(const QString& lockFile) : m_path(lockFile) {}

FileLock::~FileLock() {
    unlock();
}

bool FileLock::lock(int timeoutMs) {
    if (m_fd >= 0) return true;
    m_error.clear();
    const QByteArray name = QFile::encodeName(m_path);
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            m_fd = fd;
            return true;
        }
        const int err = errno;
        if (err != EWOULDBLOCK && err != EINTR) {
            m_error = QString::fromLocal8Bit(std::strerror(err));
            break;
        }
        if (err == EWOULDBLOCK && waited.elapsed() >= timeoutMs) {
            m_error = QStringLiteral("the file is locked by another program");
            break;
        }
        QThread::msleep(2);
    }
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
