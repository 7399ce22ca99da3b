#pragma once
// Saves a file so that a crash, a full disk or a failed write never leaves a half-written
// file: the bytes go to a temporary file in the same folder, which replaces the target by a
// rename only when everything was written. Until commit() the target is untouched.
//
// A target that exists under another letter case is replaced under its own spelling. A
// target that exists and is read-only is not replaced (the open fails), as on the system the
// data files come from.

#include <QFile>
#include <QString>

#include <memory>

namespace platform {

class AtomicFile {
public:
    explicit AtomicFile(const QString& target);
    ~AtomicFile(); // discards the temporary file unless committed
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool open();
    bool write(const char* data, qint64 len);
    bool write(const QByteArray& data) { return write(data.constData(), data.size()); }
    // Flushes the temporary file (and syncs it to disk when durable) without renaming.
    bool finish();
    // finish(), then renames the temporary file over the target.
    bool commit();
    void discard();

    QString target() const { return m_target; }
    QString errorString() const { return m_error; }

    // Whether commit() waits for the data to reach the disk before the rename (default on).
    static void setDurable(bool on);
    static bool durable();

private:
    bool fail(const QString& why);
    QString m_target;
    QString m_tempName;
    std::unique_ptr<QFile> m_file;
    QString m_error;
    bool m_finished = false;
    bool m_failed = false;
};

} // namespace platform
