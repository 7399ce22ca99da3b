/*
 * Keeps the values of each program in an INI file that QSettings reads and writes. The reader and
 * the writer both take their path from UserKeyFile, which follows the one process-wide root, so a
 * changed root takes effect from the next call on. Each call opens the file anew; only the root is
 * kept between calls.
 */
#include "UserStore.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace platform {

namespace {
const QString kOrganisation = QStringLiteral("Brixwell Industrial");

QString& root() {
    static QString r;
    return r;
}
} // namespace

QString UserKeyName(const QString& program) {
    return QStringLiteral("Software\\") + kOrganisation + QLatin1Char('\\') + program + QLatin1Char('\\');
}

QString UserKeyFile(const QString& program) {
    if (root().isEmpty())
        return QSettings(QSettings::IniFormat, QSettings::UserScope, kOrganisation, program).fileName();
    return QDir(root()).filePath(kOrganisation + QLatin1Char('/') + program + QStringLiteral(".conf"));
}

QString SetUserStoreRoot(const QString& r) {
    QString old = root();
    root() = r;
    return old;
}

QString UserStoreRoot() {
    return root();
}

std::optional<QMap<QString, QString>> ReadUserKey(const QString& program) {
    const QString file = UserKeyFile(program);
    // Without this test a missing file would come back as an empty key, as QSettings counts no
    // file as no error.
    if (!QFileInfo(file).isFile()) return std::nullopt;
    QSettings s(file, QSettings::IniFormat);
    QMap<QString, QString> values;
    for (const QString& k : s.allKeys())
        values.insert(k, s.value(k).toString());
    if (s.status() != QSettings::NoError) return std::nullopt;
    return values;
}

bool WriteUserKey(const QString& program, const QMap<QString, QString>& values) {
    const QString file = UserKeyFile(program);
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) return false;
    QSettings s(file, QSettings::IniFormat);
    if (s.status() != QSettings::NoError) return false;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        s.setValue(it.key(), it.value());
    // Writes the file now, so that the status below also covers a failed write.
    s.sync();
    return s.status() == QSettings::NoError;
}

} // namespace platform
