#include "forms/uSpool.h"

#include "platform/AnsiCodec.h"
#include "platform/AtomicFile.h"
#include "platform/Dialogs.h"
#include "util/uJxUtils.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString kDefaultName = QStringLiteral("Spool.txt");
}

// After the default name, which its construction reads.
TSpoolFile Spool;

TSpoolFile::TSpoolFile(const QString& Filename)
    : FFileName(Filename.trimmed().isEmpty() ? kDefaultName : Filename) {}

bool TSpoolFile::Write(const QString& Value, int InsertRow, bool bWriteNow) {
    if (InsertRow < 0 || InsertRow >= SL.size())
        SL.append(Value);
    else
        SL.insert(InsertRow, Value);
    return bWriteNow ? WriteFile() : true;
}

void TSpoolFile::BlankLine(int InsertRow) { Write(QStringLiteral(" "), InsertRow, false); }

bool TSpoolFile::WriteFile() {
    // One buffer for the whole file: a line takes at most a byte per character.
    qsizetype size = 0;
    for (const QString& line : SL) size += line.size() + 2;
    QByteArray bytes(size, Qt::Uninitialized);
    char* o = bytes.data();
    for (const QString& line : SL) {
        o += platform::writeAnsi(o, line);
        *o++ = '\r';
        *o++ = '\n';
    }
    bytes.truncate(o - bytes.constData());
    platform::AtomicFile f(FFileName);
    if (!f.open() || !f.write(bytes) || !f.commit()) {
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
    if (bClear) SL.clear();
    return ok;
}

bool TSpoolFile::Show(const QString& Filename, bool bSave, bool bClear) {
    if (!Filename.trimmed().isEmpty()) FFileName = Filename;
    return Show(bSave, bClear);
}

void TSpoolFile::Clear(const QString& Filename) {
    SL.clear();
    if (!Filename.trimmed().isEmpty()) FFileName = Filename;
}
