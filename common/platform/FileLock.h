#pragma once
// An advisory lock that the programs of the suite take on a small lock file, so that a
// read-change-save of a shared data file by one program is not interleaved with another
// program's. The lock file is never removed: it stays a stable name beside the data file,
// which itself may be replaced by a rename while the lock is held. The system drops the lock
// when the holder ends, also when it crashes.
//
// Lock files are shared by every user of the plant: a new one is made readable and writable
// by its owner and group whatever the umask, in its folder's group where the creator may
// give it that group. A lock file that this user may not write is locked through a read-only
// descriptor (the lock does not need write access).
//
// Thread rule: one object per thread; the lock is held by the open file of this object, so
// two objects, in one process or two, exclude each other.

#include <QString>

namespace platform {

class FileLock {
public:
    enum Mode { Exclusive, Shared };

    explicit FileLock(const QString& lockFile);
    ~FileLock(); // unlocks
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Creates the lock file when missing and waits up to timeoutMs for the lock (exclusive:
    // no other holder; shared: no exclusive holder). False, with errorString(), when the file
    // cannot be opened or the wait runs out.
    bool lock(int timeoutMs, Mode mode = Exclusive);
    void unlock();
    bool isLocked() const { return m_fd >= 0; }
    QString fileName() const { return m_path; }
    QString errorString() const { return m_error; }

private:
    QString m_path;
    int m_fd = -1;
    QString m_error;
};

// Opens a file that the plant's users share (a lock file, a log): accessFlags (O_RDWR, with
// O_APPEND for a log) on an existing file; a missing one is created with mode 0664 whatever
// the umask and given its folder's group when that differs and the creator may. With
// readOnlyFallback, a file this user may not write is opened read-only. Returns the
// descriptor (close-on-exec), or -1 with errno set.
int OpenSharedFile(const QString& path, int accessFlags, bool readOnlyFallback);

// Waits up to timeoutMs for flock(fd, operation) (LOCK_SH or LOCK_EX), polling. False with
// errno set (EWOULDBLOCK when the wait ran out).
bool WaitForFlock(int fd, int operation, int timeoutMs);

} // namespace platform
