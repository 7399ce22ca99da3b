/*
 * Loads, searches and saves month-to-date entries held as 80-byte records. A load takes the whole
 * file into memory, decodes record 1 into the period texts and turns each later whole record into
 * an entry; a save sends the period and then the entries through a record writer, and the commit
 * at the end puts the file in place. The overloads without a Report pass LogAndShow to those that
 * have one. Lookups run in file order and skip entries that are not live.
 */
#include "records/uMtdTuq.h"

#include "config/uZynCommon.h"
#include "platform/FileNames.h"
#include "util/uJxUtils.h"

#include <QFile>
#include <QFileInfo>

TMtdTuqs MtdTuqs;

namespace {

constexpr int R = TMtdTuqs::RecordLength;

QString readError(qint64 record) {
    return QStringLiteral("Error reading mtd.tuq Record %1.").arg(record);
}

} // namespace

bool TMtdTuq::IsLive() const {
    return IsSameText(del_flag(), QStringLiteral("n"));
}

// The suffix goes on the resolved name, so spellings that resolve to the same file share one lock
// file.
QString TMtdTuqs::LockFileName(const QString& AFileName) {
    return platform::ResolveFileName(AFileName) + QStringLiteral(".lock");
}

bool TMtdTuqs::Execute(const QString& AFileName, bool AIgnoreIfNotExist) {
    const bool ok = LoadFromDataFile(AFileName, AIgnoreIfNotExist);
    if (ok) FileName = AFileName;
    return ok;
}

bool TMtdTuqs::LoadFromDataFile(const QString& AFileName, bool AIgnoreIfNotExist) {
    return LoadFromDataFile(AFileName, AIgnoreIfNotExist, LogAndShow);
}

bool TMtdTuqs::SaveToDataFile(const QString& AFileName, bool AskOverwrite) {
    return SaveToDataFile(AFileName, AskOverwrite, LogAndShow);
}

bool TMtdTuqs::LoadFromDataFile(const QString& AFileName, bool AIgnoreIfNotExist, const Report& report) {
    // Clearing first means a missing or unreadable file leaves no entries of an earlier load
    // behind.
    Clear();
    if (!rec::DataFileExists(AFileName)) {
        if (AIgnoreIfNotExist) {
            FileName = AFileName;
            return true;
        }
        report(rec::MissingFileMessage(AFileName));
        return false;
    }
    FileName = AFileName;

    // The whole file at once (it holds one record per material lot of the month).
    const QString path = platform::ResolveFileName(AFileName);
    QByteArray bytes;
    bool readable = false;
    if (!QFileInfo(path).isDir()) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) {
            bytes = f.readAll();
            // readAll has no error result of its own, so the file's error state tells a complete
            // read from one that broke off.
            readable = f.error() == QFileDevice::NoError;
        }
    }
    // Without a whole period record there is nothing to keep.
    if (!readable || bytes.size() < 2 * R) {
        report(readError(1));
        return false;
    }
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());

    TMtdRec1 r1;
    rec::Reader p{data + R, R};
    TMtdRec1::Layout(p, r1);
    // When another collection loads the file, its own six period texts stay as they were.
    MtdTuqs.init_date = r1.init_date.str();
    MtdTuqs.from_date = r1.from_date.str();
    MtdTuqs.to_date = r1.to_date.str();
    MtdTuqs.init_time = r1.init_time.str();
    MtdTuqs.from_time = r1.from_time.str();
    MtdTuqs.to_time = r1.to_time.str();

    bool result = true;
    // Integer division counts whole records. A file of 330 bytes has 4, so records 2 and 3 become
    // entries and 10 bytes are left over.
    const qint64 whole = bytes.size() / R;
    reserve(int(whole - 2));
    for (qint64 r = 2; r < whole; ++r) {
        rec::Reader e{data + r * R, R};
        TMtdTuq::Layout(e, *Add());
        result = true;
    }
    // Bytes after the last whole record: an entry cut short.
    if (bytes.size() % R != 0) {
        // Records count from 0, so the number of whole records is also the number of the cut one:
        // 4 for those 330 bytes. The entries already read stay although the result is false.
        report(readError(whole));
        result = false;
    }
    return result;
}

bool TMtdTuqs::SaveToDataFile(const QString& AFileName, bool AskOverwrite, const Report& report) {
    if (!rec::MayWrite(AFileName, AskOverwrite)) return false;
    rec::RecordFileWriter out(AFileName, R);
    unsigned char* block = out.open() ? out.nextItem(1) : nullptr;
    if (!block) {
        report(QStringLiteral("Error writing mtd.tuq Record 1."));
        return false;
    }
    TMtdRec1 r1;
    r1.init_date.set(init_date);
    r1.from_date.set(from_date);
    r1.to_date.set(to_date);
    r1.init_time.set(init_time);
    r1.from_time.set(from_time);
    r1.to_time.set(to_time);
    rec::Writer w1{block, R};
    // One Layout serves reading and writing, which keeps the offsets in a single place; as_const
    // makes Self a const type for the writer.
    TMtdRec1::Layout(w1, std::as_const(r1));

    for (int i = 0; i < Count(); ++i) {
        unsigned char* b = out.nextItem(1);
        if (!b) {
            report(QStringLiteral("Error writing %1 Record %2.").arg(AFileName).arg(i + 1));
            return false;
        }
        rec::Writer w{b, R};
        TMtdTuq::Layout(w, std::as_const(*Items(i)));
    }
    if (!out.commit()) {
        // Nothing reached the file: the old one is as it was.
        report(rec::WriteErrorMessage(AFileName));
        return false;
    }
    // The file has been replaced by now. False here means that there were no entries, not that the
    // write failed.
    return Count() > 0;
}

int TMtdTuqs::GetIndexOfMatLot(const QString& sName, const QString& sLot) const {
    for (int i = 0; i < Count(); ++i) {
        const TMtdTuq* e = Items(i);
        if (e->IsLive() && IsSameText(e->mtd_nam(), sName) && IsSameText(e->mtd_lot(), sLot)) return i;
    }
    return -1;
}

TMtdTuq* TMtdTuqs::GetItemsByNameLot(const QString& sName, const QString& sLot) const {
    const int i = GetIndexOfMatLot(sName, sLot);
    return i < 0 ? nullptr : Items(i);
}

// With several lots under one name, the first live lot in file order is returned.
TMtdTuq* TMtdTuqs::GetItemsByName(const QString& Value) const {
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->IsLive() && IsSameText(Items(i)->mtd_nam(), Value)) return Items(i);
    return nullptr;
}
