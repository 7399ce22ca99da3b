#pragma once
// An advisory lock that the programs of the suite take on a small lock file, so that a
// read-change-save of a shared data file by one program is not interleaved with another
// program's. The lock file is never removed: it stays a stable name beside the data file,
// which itself may be replaced by a rename while the lock is held. The system drops the lock
// when the holder ends, also when it crashes.
//
// Thread rule: one object per thread; the lock is held by the open file of this object, so
// two objects, in one process or two, exclude each other.

#include <QString>

namespace platform {

class FileLock {
public:
    explicit FileLock(const QString& lockFile);
    ~FileLock(); // unlocks
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Creates the lock file when missing and waits up to timeoutMs for the exclusive lock.
    // False, with errorString(), when the file cannot be opened or the wait runs out.
    bool lock(int timeoutMs);
    void unlock();
    bool isLocked() const { return m_fd >= 0; }
    QString fileName() const { return m_path; }
    QString errorString() const { return m_error; }

private:
    QString m_path;
    int m_fd = -1;
    QString m_error;
};

} // namespace platform
