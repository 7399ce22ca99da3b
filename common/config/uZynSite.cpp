/*
 * Reads and writes a site's small settings file through a TZynSite value. Loading clears the value
 * first and then fills it line by line, so nothing from an earlier load survives. Saving builds
 * the whole text in memory before it touches the disk. Both directions take the path from
 * ZynSiteFileName and share the two key constants, so what one writes the other finds.
 */
#include "config/uZynSite.h"

#include "platform/AnsiCodec.h"
#include "platform/AtomicFile.h"
#include "platform/FileNames.h"
#include "util/uLoadNullFileToSL.h"
#include "config/uZynCommon.h"

#include <QStringList>

TZynSite ZynSite;

namespace {
const QString kCompanyName = QStringLiteral("CompanyName");
const QString kSerialNumber = QStringLiteral("SerialNumber");
} // namespace

QString TZynSite::CompNoStr() const {
    // Three is a minimum width: 7 gives "007", while 1234 keeps its four digits.
    return QStringLiteral("%1").arg(SerialNo, 3, 10, QLatin1Char('0'));
}

QString ZynSiteFileName(const QString& dir) {
    return IncludeTrailingPathDelimiter(dir) + QStringLiteral("zynsite.ini");
}

bool LoadZynSite(const QString& dir, TZynSite& site) {
    site = TZynSite();
    QStringList SL;
    const QString file = ZynSiteFileName(dir);
    // The load failed: that is a success only if no such file exists, and site already holds the
    // empty settings either way.
    if (!LoadNullFileToSL(file, SL)) return !platform::FileExistsAnyCase(file);
    for (const QString& raw : SL) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Skips a line with no "=" or with nothing before it. The split is at the first "=", so a
        // value may itself contain "=".
        if (eq <= 0) continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (key.compare(kCompanyName, Qt::CaseInsensitive) == 0)
            site.CompanyName = value;
        else if (key.compare(kSerialNumber, Qt::CaseInsensitive) == 0)
            site.SerialNo = StrToIntDef(value, 0);
    }
    return true;
}

bool LoadZynSite(const QString& dir) {
    return LoadZynSite(dir, ZynSite);
}

// The file is rewritten from site alone, so comments and other keys in an existing file are not
// carried over.
bool SaveZynSite(const QString& dir, const TZynSite& site, QString* error) {
    QByteArray bytes = "; Installation settings of this site\r\n";
    bytes += platform::toAnsi(kCompanyName + QLatin1Char('=') + site.CompanyName.trimmed()) + "\r\n";
    bytes += platform::toAnsi(kSerialNumber + QLatin1Char('=') + QString::number(site.SerialNo)) + "\r\n";
    platform::AtomicFile f(ZynSiteFileName(dir));
    // The steps stop at the first failure, so commit is reached only after the complete text was
    // written.
    if (!f.open() || !f.write(bytes) || !f.commit()) {
        if (error) *error = f.errorString();
        return false;
    }
    return true;
}
