#include "forms/uSpool.h"

#include "platform/AnsiCodec.h"
#include "platform/AtomicFile.h"
#include "platform/Dialogs.h"
#include "util/uJxUtils.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {
const QString kDefaultName = QStringLiteral("Spool.txt");

// Writes Value and CR LF at out, which has room for Value.size() + 2 bytes; the bytes written.
// Sets exact when the bytes read back as Value.
qsizetype EncodeLine(char* out, QStringView Value, bool& exact) {
    const qsizetype n = Value.size();
    const char16_t* s = Value.utf16();
    // ASCII, nearly every report line, byte for byte in one loop the compiler vectorizes.
    char16_t any = 0;
    for (qsizetype i = 0; i < n; ++i) {
        any |= s[i];
        out[i] = char(s[i]);
    }
    qsizetype len = n;
    exact = any < 0x80;
    if (!exact) {
        len = platform::writeAnsi(out, Value);
        exact = platform::fromAnsi(out, len) == Value;
    }
    out[len] = '\r';
    out[len + 1] = '\n';
    return len + 2;
}
} // namespace

// After the default name, which its construction reads.
TSpoolFile Spool;

void TSpoolFile::TFree::operator()(char* p) const { std::free(p); }

TSpoolFile::TSpoolFile(const QString& Filename)
    : FFileName(Filename.trimmed().isEmpty() ? kDefaultName : Filename) {}

char* TSpoolFile::Room(qsizetype n) {
    if (FSize + n > FCapacity) {
        const qsizetype want = std::max({FSize + n, 2 * FCapacity, qsizetype(64 * 1024)});
        char* p = static_cast<char*>(std::realloc(FText.get(), size_t(want)));
        if (!p) throw std::bad_alloc();
        (void)FText.release();
        FText.reset(p);
        FCapacity = want;
    }
    return FText.get() + FSize;
}

bool TSpoolFile::Write(QStringView Value, int InsertRow, bool bWriteNow) {
    const bool append = InsertRow < 0 || InsertRow >= Count();
    const int row = append ? Count() : InsertRow;
    const qsizetype room = Value.size() + 2; // never more than a byte per character
    bool exact = true;
    if (append) {
        FSize += EncodeLine(Room(room), Value, exact);
        FEnds.push_back(FSize);
    } else {
        const qsizetype start = LineStart(row);
        QByteArray line(room, Qt::Uninitialized);
        const qsizetype len = EncodeLine(line.data(), Value, exact);
        Room(len); // may move the text
        std::memmove(FText.get() + start + len, FText.get() + start, size_t(FSize - start));
        std::memcpy(FText.get() + start, line.constData(), size_t(len));
        FSize += len;
        FEnds.insert(FEnds.begin() + row, start + len);
        for (size_t k = size_t(row) + 1; k < FEnds.size(); ++k) FEnds[k] += len;
        if (!FExact.isEmpty()) {
            QHash<int, QString> moved;
            for (auto it = FExact.cbegin(); it != FExact.cend(); ++it) moved.insert(it.key() >= row ? it.key() + 1 : it.key(), it.value());
            FExact.swap(moved);
        }
    }
    // A character the code page has no byte for: the line is kept as given for Lines().
    if (!exact) FExact.insert(row, Value.toString());
    return bWriteNow ? WriteFile() : true;
}

void TSpoolFile::BlankLine(int InsertRow) { Write(u" ", InsertRow, false); }

QString TSpoolFile::Line(int Index) const {
    if (Index < 0 || Index >= Count()) return QString();
    if (!FExact.isEmpty()) {
        const auto it = FExact.constFind(Index);
        if (it != FExact.cend()) return it.value();
    }
    const qsizetype start = LineStart(Index);
    return platform::fromAnsi(FText.get() + start, FEnds[size_t(Index)] - 2 - start);
}

QStringList TSpoolFile::Lines() const {
    QStringList l;
    l.reserve(Count());
    for (int i = 0; i < Count(); ++i) l << Line(i);
    return l;
}

bool TSpoolFile::WriteFile() {
    // A report is made again from the data whenever it is asked for: it is replaced whole, but
    // the save does not wait for the disk, and the report it replaces is not read again.
    platform::AtomicFile f(FFileName);
    f.setSynced(false);
    f.setDropReplacedCache(true);
    if (!f.open() || !f.write(FText.get(), FSize) || !f.commit()) {
        platform::ShowMessage(QStringLiteral("Error writing %1.").arg(FFileName));
        return false;
    }
    return true;
}

bool TSpoolFile::Save(const QString& Filename, bool AskOverwrite) {
    if (!Filename.trimmed().isEmpty()) FFileName = Filename;
    if (AskOverwrite && QFileInfo::exists(FFileName) &&
        !platform::dialogs().confirm(QStringLiteral("\"%1\" Already Exists. Overwrite It?").arg(FFileName)))
        return false;
    return WriteFile();
}

bool TSpoolFile::Show(bool bSave, bool bClear) {
    bool ok = true;
    if (bSave) ok = WriteFile();
    // A file that could not be written is not shown: what is there is an older report.
    if (ok && QFileInfo::exists(FFileName)) {
        // A plain name is opened from the current folder; a full path as it stands.
        const QString path = QFileInfo(FFileName).isAbsolute() ? FFileName : QDir::current().filePath(FFileName);
        OpenAsTextFile(path);
    }
    if (bClear) Clear();
    return ok;
}

bool TSpoolFile::Show(const QString& Filename, bool bSave, bool bClear) {
    if (!Filename.trimmed().isEmpty()) FFileName = Filename;
    return Show(bSave, bClear);
}

void TSpoolFile::Clear(const QString& Filename) {
    // The memory of a long report goes back at once.
    FText.reset();
    FSize = FCapacity = 0;
    std::vector<qsizetype>().swap(FEnds);
    FExact.clear();
    if (!Filename.trimmed().isEmpty()) FFileName = Filename;
}
