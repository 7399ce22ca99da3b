#include "ugtsort.h"

#include "config/uDirectTuq.h"
#include "config/uZynCommon.h"
#include "config/uZynIni.h"
#include "messages/uZynLogging.h"
#include "messages/uZynUtils.h"
#include "platform/AnsiCodec.h"
#include "platform/Dialogs.h"
#include "platform/FileLock.h"
#include "records/uMatPtrTuq.h"
#include "uPcSort.h"
#include "uQrnCommon.h"

#include <QDir>
#include <QFileInfo>
#include <functional>
#include <QFile>

namespace {

// The listing's fields of a material as they are held (Windows-1252 bytes), found through the
// record layout by record and offset.
enum Slot { sName, sLot, sFile, sAcct, sClass, sVendor, sLoc, sWa, sRank, sTag, sMatusc, sMtype, sDrec, sRTime, sRss, sLname, sPrityp, sCount };

int slotOf(int record, int off) {
    if (record == 0) return off == 494 ? sRTime : off == 504 ? sMtype : -1;
    switch (off) {
    case 0: return sName;
    case 10: return sLot;
    case 20: return sFile;
    case 26: return sAcct;
    case 39: return sClass;
    case 45: return sWa;
    case 60: return sRank;
    case 66: return sDrec;
    case 240: return sTag;
    case 249: return sMatusc;
    case 252: return sLoc;
    case 260: return sVendor;
    case 455: return sLname;
    case 475: return sPrityp;
    case 509: return sRss;
    default: return -1;
    }
}

// The stored width of each field.
int slotWidth(int slot) {
    static const int widths[sCount] = {10, 10, 6, 5, 6, 6, 8, 1, 2, 8, 3, 2, 9, 5, 3, 15, 10};
    return widths[slot];
}

struct ListingFields {
    int rec = 0;
    const char* p[sCount] = {};
    int n[sCount] = {};
    int at[sCount] = {}; // the field's place in a stored item
    void record(int i) { rec = i; }
    template <int N>
    void field(const char*, int off, const rec::FixedText<N>& f) {
        const int slot = slotOf(rec, off);
        if (slot >= 0) {
            p[slot] = f.data();
            n[slot] = f.size();
            at[slot] = rec * TFenroTuq::RecordLength + off;
        }
    }
    template <class T>
    void field(const char*, int, const T&) {}
};

void appendLeft(QByteArray& out, const char* p, int n, int width) {
    out.append(p, n);
    if (n < width) out.append(width - n, ' ');
}

// A whole number right-aligned in width (a wider one is written whole).
void appendRight(QByteArray& out, qint64 v, int width) {
    char digits[24];
    int n = 0;
    const bool negative = v < 0;
    quint64 u = negative ? quint64(-(v + 1)) + 1 : quint64(v);
    do {
        digits[n++] = char('0' + u % 10);
        u /= 10;
    } while (u);
    if (negative) digits[n++] = '-';
    if (n < width) out.append(width - n, ' ');
    while (n > 0)
        out += digits[--n];
}

// Reads a material data file one stored material at a time, as the collection's loader reads
// it and with its messages, without keeping the materials: each(index, item bytes) for every
// one. A loaded text field holds its stored bytes, so the listing takes them from there.
bool forEachMaterial(const QString& file, const std::function<void(int, const unsigned char*)>& each) {
    const platform::FolderReadLock folder(file);
    if (!rec::DataFileExists(folder.fileToRead(file))) {
        platform::ShowMessage(rec::MissingFileMessage(file));
        return false;
    }
    rec::RecordFileReader in(TFenroTuq::RecordLength, TFenroTuq::RecordsPerItem);
    const auto failure = [&](const QString& err) {
        platform::ShowMessage(QStringLiteral("Error reading %1: %2").arg(file, err));
    };
    if (!in.open(file, &folder)) {
        failure(in.errorString());
        return false;
    }
    rec::ReportPartialRecord(in, file, platform::ShowMessage);
    if (in.recordCount() == 0) return true;
    bool result = false;
    int index = 0;
    in.forEachItem(
        [&](const unsigned char* block) {
            each(index++, block);
            result = true;
        },
        [&](const QString& err) {
            failure(err);
            ++index; // the place stays counted
            result = false;
        });
    return result;
}

} // namespace

int TGTSORT::ListingDates::of(const char* p, int n) {
    auto it = FSeen.constFind(QByteArray::fromRawData(p, n));
    if (it != FSeen.constEnd()) return *it;
    const QByteArray key(p, n);
    const int v = ListingDate(platform::fromAnsi(key));
    FSeen.insert(key, v);
    return v;
}

namespace {

// Deletes every file of the folder whose name equals name in any letter case.
void deleteAnyCase(const QString& folder, const QString& name) {
    const QDir dir(folder);
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (entry.compare(name, Qt::CaseInsensitive) == 0) QFile::remove(dir.filePath(entry));
}

} // namespace

TGTSORT::KindFiles TGTSORT::FilesOf(QChar which) {
    switch (which.unicode()) {
    case 'a': return {QStringLiteral("Average.tuq"), QStringLiteral("Avgptr.tuq"), QStringLiteral("avrg")};
    case 'c': return {QStringLiteral("Schem.tuq"), QStringLiteral("Chmptr.tuq"), QStringLiteral("chem")};
    case 'd': return {QStringLiteral("Dummy.tuq"), QStringLiteral("Dumptr.tuq"), QStringLiteral("dumy")};
    case 'e': return {QString(), QString(), QStringLiteral("expi")};
    case 'f': return {QString(), QString(), QStringLiteral("fgis")};
    case 'm': return {QStringLiteral("Fenro.tuq"), QStringLiteral("Matptr.tuq"), QStringLiteral("sort")};
    case 'p': return {QStringLiteral("Pure.tuq"), QStringLiteral("Purptr.tuq"), QStringLiteral("pure")};
    case 'r': return {QString(), QString(), QStringLiteral("retn")};
    case 's': return {QStringLiteral("Scrap.tuq"), QStringLiteral("Scrptr.tuq"), QStringLiteral("scrp")};
    case 'v': return {QStringLiteral("Svgdat.tuq"), QStringLiteral("Svgptr.tuq"), QStringLiteral("savg")};
    default: return {};
    }
}

QString TGTSORT::KeyFileName(QChar which) {
    const QString folder = DirectTuq.CustOpt(70) == QLatin1String("y") ? ZynIni.UserDir() : ZynIni.HomeDir();
    return IncludeTrailingPathDelimiter(folder) + QStringLiteral("MATRL") + which + QStringLiteral(".Key");
}

int TGTSORT::ListingDate(const QString& drec) {
    if (drec.size() >= 3 && drec.at(2) == QLatin1Char('/')) return ZynY2k_Date(drec);
    bool ok = false;
    const int n = drec.trimmed().toInt(&ok, 10);
    return ok ? n : 0;
}

namespace {

// The line of the fields f.
QByteArray lineOf(const ListingFields& f, int index, const QByteArray& time, bool blankRank,
                  TGTSORT::ListingDates& dates) {
    auto left = [&](QByteArray& l, int slot, int width) { appendLeft(l, f.p[slot], f.n[slot], width); };
    QByteArray l;
    l.reserve(128);
    l += ' ';
    left(l, sName, 10);
    left(l, sLot, 10);
    left(l, sFile, 6);
    left(l, sAcct, 5);
    left(l, sClass, 6);
    left(l, sVendor, 6);
    left(l, sLoc, 8);
    appendLeft(l, time.constData(), int(time.size()), 8);
    appendRight(l, 2 * qint64(index) + 1, 6);
    l += 'n';
    left(l, sWa, 1);
    if (blankRank)
        l += "  ";
    else
        left(l, sRank, 2);
    left(l, sTag, 8);
    left(l, sMatusc, 3);
    left(l, sMtype, 2);
    appendRight(l, dates.of(f.p[sDrec], f.n[sDrec]), 8);
    left(l, sRTime, 5);
    left(l, sRss, 3);
    appendLeft(l, f.p[sLname], qMin(f.n[sLname], 15), 15);
    left(l, sPrityp, 10);
    return l;
}

} // namespace


QString TGTSORT::ListingLine(const TFenroTuq& m, int index, const QString& time, bool blankRank) {
    return platform::fromAnsi(ListingBytes(m, index, platform::toAnsi(time), blankRank));
}

QByteArray TGTSORT::ListingBytes(const TFenroTuq& m, int index, const QByteArray& time, bool blankRank) {
    ListingDates dates;
    return ListingBytes(m, index, time, blankRank, dates);
}

QByteArray TGTSORT::ListingBytes(const TFenroTuq& m, int index, const QByteArray& time, bool blankRank,
                                 ListingDates& dates) {
    ListingFields f;
    TFenroTuq::Layout(f, m);
    return lineOf(f, index, time, blankRank, dates);
}

bool TGTSORT::gtSort(QChar request, QChar which, QChar sort_key) {
    deleteAnyCase(IncludeTrailingPathDelimiter(QFileInfo(KeyFileName(which)).absolutePath()),
                  QFileInfo(KeyFileName(which)).fileName());
    if (request != QLatin1Char('o')) return false;

    const KindFiles files = FilesOf(which);
    if (files.data.isEmpty()) return false; // a kind without a data and pointer file pair
    GetDte();
    const QString home = IncludeTrailingPathDelimiter(ZynIni.HomeDir());
    TMatPtrTuqs ptrs;
    if (!ptrs.Execute(home + files.ptr, false)) return false;
    // Material j is listed when pointer entry j has a name and the material is live; the
    // materials are read one at a time (the listing needs none of them afterwards).
    const bool pure = which == QLatin1Char('p');
    const QByteArray time = platform::toAnsi(tim);
    ListingDates dates; // most materials share their received dates with others
    QList<QByteArray> lines;
    lines.reserve(ptrs.Count());
    ListingFields f;
    {
        const TFenroTuq places{};
        TFenroTuq::Layout(f, places);
    }
    for (int k = 0; k < sCount; ++k)
        f.n[k] = slotWidth(k);
    const bool loaded = forEachMaterial(home + files.data, [&](int j, const unsigned char* item) {
        if (j >= ptrs.Count() || ptrs.Items(j)->IsBlank() || rec::getWord(item) != 1) return; // Nptr
        for (int k = 0; k < sCount; ++k)
            f.p[k] = reinterpret_cast<const char*>(item) + f.at[k];
        lines << lineOf(f, j, time, pure, dates);
    });
    if (!loaded) return false;
    if (lines.isEmpty()) {
        if (which == QLatin1Char('s')) ZynErr(13, QStringLiteral("2"));
        return false;
    }

    const QString user = IncludeTrailingPathDelimiter(ZynIni.UserDir());
    file_in = user + QStringLiteral("sort.tmp");
    file_out = user + files.prefix + sort_key + QStringLiteral(".out");
    QString why;
    if (!SaveListingBytes(file_in, lines, &why)) {
        ErrLog(QStringLiteral("TGTSORT.gtSort: ERROR: Failed to write %1: %2").arg(file_in, why));
        return false;
    }
    if (!TPCSORT::pc_sort(sort_key, &why)) {
        ErrLog(QStringLiteral("TGTSORT.gtSort: ERROR: Failed to sort into %1").arg(why));
        return false;
    }
    return true;
}
