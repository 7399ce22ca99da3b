/*
 * Reports the version texts, version numbers, date and size of one current file. A single
 * VersionState holds the name and version values for every TFileInfo, whose objects carry no data
 * of their own. Setting a file name makes GetVersionInfo ask the installed reader for a resource,
 * copy its known keys and split FileVersion into four numbers. The getters pass through
 * ensureRead, which starts that read only while no file name is stored. Date and size are not kept
 * there but looked up on each call.
 */
#include "messages/uFileVer.h"

#include "platform/FormatSettings.h"
#include "util/uJxUtils.h"
#include "util/uLogFile.h"

#include <QFileInfo>
#include <QStringList>

namespace {

// The values every TFileInfo shares.
struct VersionState {
    QString FileName;
    QString FileNameStub;
    QString CompanyName;
    QString FileDescription;
    QString FileVersion;
    int Major = 0;
    int Minor = 0;
    int Revision = 0;
    int Build = 0;
    QString InternalName;
    QString LegalCopyright;
    QString LegalTrademarks;
    QString OriginalFilename;
    QString ProductName;
    QString ProductVersion;
    QString Comments;
};

// A function-local static is built on first use, so the initialiser of Prog can reach it whatever
// order the source files are initialised in. The same holds for reader().
VersionState& state() {
    static VersionState s;
    return s;
}

std::optional<TVersionResource> defaultReader(const QString& fileName) {
    // Canonical paths make a relative name or a symbolic link to the executable count as the
    // executable. A file that does not exist has an empty canonical path and so gets no resource.
    if (QFileInfo(fileName).canonicalFilePath() != QFileInfo(ExeFileName()).canonicalFilePath())
        return std::nullopt;
    return OwnVersionResource();
}

TVersionResourceReader& reader() {
    static TVersionResourceReader r = defaultReader;
    return r;
}

// The stored file name doubles as the mark that a read has taken place. GetVersionInfo sets it
// before asking the reader, so a file without a resource is not asked about again by each getter.
const VersionState& ensureRead() {
    if (state().FileName.isEmpty()) GetVersionInfo();
    return state();
}

} // namespace

// The slot is refilled straight after the move, because a moved-from std::function has no
// dependable content. Nothing is read again here: the shared values change with the next
// GetVersionInfo, SetFileName or new TFileInfo.
TVersionResourceReader SetVersionResourceReader(TVersionResourceReader r) {
    TVersionResourceReader old = std::move(reader());
    reader() = r ? std::move(r) : TVersionResourceReader(defaultReader);
    return old;
}

TVersionResource OwnVersionResource() {
    const QFileInfo exe(ExeFileName());
    TVersionResource r;
    r.insert(QStringLiteral("CompanyName"), QStringLiteral("Brixwell Industrial"));
    r.insert(QStringLiteral("FileDescription"), QStringLiteral("ZYN melt-shop data suite"));
    r.insert(
        QStringLiteral("FileVersion"),
        QStringLiteral("%1.%2.%3.0").arg(ZYN_VERSION_MAJOR).arg(ZYN_VERSION_MINOR).arg(ZYN_VERSION_PATCH));
    r.insert(QStringLiteral("InternalName"), exe.completeBaseName());
    r.insert(QStringLiteral("LegalCopyright"), QStringLiteral("Copyright (C) Brixwell Industrial"));
    r.insert(QStringLiteral("OriginalFilename"), exe.fileName());
    r.insert(QStringLiteral("ProductName"), QStringLiteral("ZYN"));
    r.insert(QStringLiteral("ProductVersion"), QStringLiteral(ZYN_VERSION_TEXT));
    return r;
}

void SplitFileVersion(const QString& text, int& major, int& minor, int& revision, int& build) {
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    int* out[4] = {&major, &minor, &revision, &build};
    // Parts after the fourth are ignored: "3.5b.1" gives 3, 0, 1, 0, since "5b" is not a number
    // and the fourth part is missing.
    for (int i = 0; i < 4; ++i)
        *out[i] = i < parts.size() ? parts.at(i).trimmed().toInt() : 0;
}

void GetVersionInfo() {
    VersionState& s = state();
    if (s.FileName.isEmpty()) s.FileName = ExeFileName();
    // Set before the reader is asked, so the stub follows the file name even when the return below
    // leaves the earlier version texts standing.
    s.FileNameStub = QFileInfo(s.FileName).fileName();
    const std::optional<TVersionResource> res = reader()(s.FileName);
    if (!res) return;
    const struct {
        const char* key;
        QString VersionState::*field;
    } keys[] = {
        {"CompanyName", &VersionState::CompanyName},
        {"FileDescription", &VersionState::FileDescription},
        {"FileVersion", &VersionState::FileVersion},
        {"InternalName", &VersionState::InternalName},
        {"LegalCopyright", &VersionState::LegalCopyright},
        {"LegalTrademarks", &VersionState::LegalTrademarks},
        {"OriginalFilename", &VersionState::OriginalFilename},
        {"ProductName", &VersionState::ProductName},
        {"ProductVersion", &VersionState::ProductVersion},
        {"Comments", &VersionState::Comments},
    };
    // A key the resource lacks yields an empty text, which overwrites the previous file's value,
    // so texts of two files do not mix.
    for (const auto& k : keys)
        s.*k.field = res->value(QString::fromLatin1(k.key));
    SplitFileVersion(s.FileVersion, s.Major, s.Minor, s.Revision, s.Build);
    if (s.LegalCopyright.trimmed().isEmpty()) s.LegalCopyright = res->value(QStringLiteral("Copyright"));
}

TFileInfo::TFileInfo() {
    state().FileName = ExeFileName();
    GetVersionInfo();
}

QString TFileInfo::FileName() const {
    return ensureRead().FileName;
}

// An empty Value ends up as the running executable, because GetVersionInfo fills in an empty name.
void TFileInfo::SetFileName(const QString& Value) {
    state().FileName = Value;
    GetVersionInfo();
}

QString TFileInfo::FileNameStub() const {
    return ensureRead().FileNameStub;
}
QString TFileInfo::CompanyName() const {
    return ensureRead().CompanyName;
}
QString TFileInfo::FileDescription() const {
    return ensureRead().FileDescription;
}
QString TFileInfo::FileVersion() const {
    return ensureRead().FileVersion;
}
int TFileInfo::Major() const {
    return ensureRead().Major;
}
int TFileInfo::Minor() const {
    return ensureRead().Minor;
}
int TFileInfo::Revision() const {
    return ensureRead().Revision;
}
int TFileInfo::Build() const {
    return ensureRead().Build;
}
QString TFileInfo::InternalName() const {
    return ensureRead().InternalName;
}
QString TFileInfo::LegalCopyright() const {
    return ensureRead().LegalCopyright;
}
QString TFileInfo::LegalTrademarks() const {
    return ensureRead().LegalTrademarks;
}
QString TFileInfo::OriginalFilename() const {
    return ensureRead().OriginalFilename;
}
QString TFileInfo::ProductName() const {
    return ensureRead().ProductName;
}
QString TFileInfo::ProductVersion() const {
    return ensureRead().ProductVersion;
}
QString TFileInfo::Comments() const {
    return ensureRead().Comments;
}

QDateTime TFileInfo::FileDate() const {
    const QFileInfo fi(ensureRead().FileName);
    return fi.exists() ? fi.lastModified() : QDateTime();
}

QString TFileInfo::FileDateStr() const {
    const QDateTime dt = FileDate();
    if (!dt.isValid()) return QString();
    const auto& fs = platform::formatSettings();
    return FormatLogDateTime(dt, fs.ShortDateFormat + QLatin1Char(' ') + fs.LongTimeFormat);
}

qint64 TFileInfo::FileSize() const {
    return GetFileSize(ensureRead().FileName);
}

QString TFileInfo::FileSizeStr() const {
    const qint64 size = FileSize();
    if (size == 0) return QString();
    // The sign is taken off first so that it does not count as a digit in the grouping, and is put
    // back at the end.
    const QString digits = QString::number(size < 0 ? -size : size);
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A separator goes in where the digits left are a multiple of three: 1234567 gets one with
        // 6 left and one with 3 left, giving "1,234,567" with a comma. The test i > 0 keeps 123456
        // from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += platform::formatSettings().ThousandSeparator;
        out += digits.at(i);
    }
    return size < 0 ? QLatin1Char('-') + out : out;
}
