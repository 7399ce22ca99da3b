/*
 * Reads and changes the read-only attribute of a file through its permission bits, and reads the
 * hidden one from its name.
 */
#include "FileAttributes.h"

#include <QFile>
#include <QFileInfo>

namespace platform {

FileAttrs FileGetAttr(const QString& path) {
    const QFileInfo fi(path);
    if (path.isEmpty() || !fi.exists()) return 0;
    FileAttrs a = 0;
    if (!(fi.permissions() & QFileDevice::WriteOwner)) a |= faReadOnly;
    if (fi.fileName().startsWith(QLatin1Char('.'))) a |= faHidden;
    return a;
}

bool FileSetAttr(const QString& path, FileAttrs attrs) {
    if (path.isEmpty() || !QFileInfo::exists(path)) return false;
    QFileDevice::Permissions p = QFile::permissions(path);
    const QFileDevice::Permissions write =
        QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    // Read-only takes the write bits of group and others away too; making the file writable again
    // gives write back to owner and user, not to those two.
    if (attrs & faReadOnly)
        p &= ~write;
    else
        p |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
    return QFile::setPermissions(path, p);
}

} // namespace platform
