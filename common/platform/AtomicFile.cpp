#include "AtomicFile.h"

#include "FileNames.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace platform {

namespace {
std::atomic<bool> g_durable{true};
}

void AtomicFile::setDurable(bool on) { g_durable = on; }
bool AtomicFile::durable() { return g_durable; }

AtomicFile::AtomicFile(const QString& target) : m_target(ResolveFileName(target)) {}

AtomicFile::~AtomicFile() { discard(); }

bool AtomicFile::fail(const QString& why) {
    m_failed = true;
    if (m_error.isEmpty()) m_error = why;
    return false;
}

bool AtomicFile::open() {
    discard();
    m_failed = false;
    m_finished = false;
    m_error.clear();
    QFileInfo fi(m_target);
    if (fi.exists() && fi.isDir()) return fail(QStringLiteral("%1 is a folder").arg(m_target));
    if (fi.exists() && !fi.isWritable()) return fail(QStringLiteral("%1 is read-only").arg(m_target));
    QTemporaryFile tmp(fi.absolutePath() + QLatin1Char('/') + QLatin1Char('.') + fi.fileName() +
                       QStringLiteral(".XXXXXX"));
    tmp.setAutoRemove(false);
    if (!tmp.open()) return fail(tmp.errorString());
    m_tempName = tmp.fileName();
    tmp.close();
    m_file = std::make_unique<QFile>(m_tempName);
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        const QString why = m_file->errorString();
        m_file.reset();
        QFile::remove(m_tempName);
        m_tempName.clear();
        return fail(why);
    }
    // A replaced file keeps its permissions; a new one gets the usual ones.
    if (fi.exists())
        m_file->setPermissions(QFile(m_target).permissions());
    else
        m_file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                               QFileDevice::WriteGroup | QFileDevice::ReadOther);
    return true;
}

bool AtomicFile::write(const char* data, qint64 len) {
    if (!m_file || m_failed) return fail(QStringLiteral("not open"));
    qint64 done = 0;
    while (done < len) {
        const qint64 n = m_file->write(data + done, len - done);
        if (n <= 0) return fail(m_file->errorString());
        done += n;
    }
    return true;
}

bool AtomicFile::finish() {
    if (!m_file || m_failed) return fail(QStringLiteral("not open"));
    if (m_finished) return true;
    if (!m_file->flush()) return fail(m_file->errorString());
    if (g_durable && ::fdatasync(m_file->handle()) != 0) return fail(QString::fromLocal8Bit(std::strerror(errno)));
    m_file->close();
    if (m_file->error() != QFileDevice::NoError) return fail(m_file->errorString());
    m_finished = true;
    return true;
}

bool AtomicFile::commit() {
    if (!finish()) {
        discard();
        return false;
    }
    const QByteArray from = QFile::encodeName(m_tempName);
    const QByteArray to = QFile::encodeName(m_target);
    if (::rename(from.constData(), to.constData()) != 0) {
        fail(QString::fromLocal8Bit(std::strerror(errno)));
        discard();
        return false;
    }
    m_tempName.clear();
    m_file.reset();
    return true;
}

void AtomicFile::discard() {
    if (m_file) {
        m_file->close();
        m_file.reset();
    }
    if (!m_tempName.isEmpty()) {
        QFile::remove(m_tempName);
        m_tempName.clear();
    }
    m_finished = false;
}

} // namespace platform
