#include "ugtsort.h"

#include "config/uDirectTuq.h"
#include "config/uZynCommon.h"
#include "config/uZynIni.h"
#include "messages/uZynLogging.h"
#include "messages/uZynUtils.h"
#include "platform/AnsiCodec.h"
#include "platform/AtomicFile.h"
#include "platform/Dialogs.h"
#include "platform/FileLock.h"
#include "records/uMatPtrTuq.h"
#include "uPcSort.h"
#include "uQrnCommon.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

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
    char held[sCount][16]; // the fields' bytes as the layout walk handed them
    void record(int i) { rec = i; }
    template <int N>
    void field(const char*, int off, const rec::FixedText<N>& f) {
        const int slot = slotOf(rec, off);
        if (slot >= 0 && N <= 16) {
            std::memcpy(held[slot], f.data(), size_t(std::min(f.size(), 16)));
            p[slot] = held[slot];
            n[slot] = f.size();
            at[slot] = rec * TFenroTuq::RecordLength + off;
        }
    }
    template <class T>
    void field(const char*, int, const T&) {}
};

// Whether a name is blank in the pointer file (blanks and control characters only).
bool blankName(const rec::FixedText<10>& name) {
    const char* p = name.data();
    return std::all_of(p, p + name.size(), [](char c) { return static_cast<unsigned char>(c) <= 0x20; });
}

// Writes the listing's text at d, moving d past what it wrote.
void putLeft(char*& d, const char* p, int n, int width) {
    std::memcpy(d, p, size_t(n));
    d += n;
    if (n < width) {
        std::memset(d, ' ', size_t(width - n));
        d += width - n;
    }
}

// A whole number right-aligned in width (a wider one is written whole).
void putRight(char*& d, qint64 v, int width) {
    char digits[24];
    int n = 0;
    const bool negative = v < 0;
    quint64 u = negative ? quint64(-(v + 1)) + 1 : quint64(v);
    do {
        digits[n++] = char('0' + u % 10);
        u /= 10;
    } while (u);
    if (negative) digits[n++] = '-';
    if (n < width) {
        std::memset(d, ' ', size_t(width - n));
        d += width - n;
    }
    while (n > 0)
        *d++ = digits[--n];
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
    if (n == FLast.size() && std::memcmp(p, FLast.constData(), size_t(n)) == 0) return FLastValue;
    FLast = QByteArray(p, n);
    FLastValue = seen(p, n);
    return FLastValue;
}

int TGTSORT::ListingDates::seen(const char* p, int n) {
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

// The most bytes the line of the fields f can take.
qsizetype lineBound(const ListingFields& f, const QByteArray& time) {
    qsizetype n = 1 + 8 + time.size() + 2 * 24 + 2 + 2;
    for (int k = 0; k < sCount; ++k)
        n += qMax(f.n[k], slotWidth(k));
    return n;
}

// Writes the line of the fields f at d (at most lineBound bytes); the end of the line.
char* putLine(char* d, const ListingFields& f, int index, const QByteArray& time, bool blankRank,
              TGTSORT::ListingDates& dates) {
    auto left = [&](int slot, int width) { putLeft(d, f.p[slot], f.n[slot], width); };
    *d++ = ' ';
    left(sName, 10);
    left(sLot, 10);
    left(sFile, 6);
    left(sAcct, 5);
    left(sClass, 6);
    left(sVendor, 6);
    left(sLoc, 8);
    putLeft(d, time.constData(), int(time.size()), 8);
    putRight(d, 2 * qint64(index) + 1, 6);
    *d++ = 'n';
    left(sWa, 1);
    if (blankRank) {
        *d++ = ' ';
        *d++ = ' ';
    } else {
        left(sRank, 2);
    }
    left(sTag, 8);
    left(sMatusc, 3);
    left(sMtype, 2);
    putRight(d, dates.of(f.p[sDrec], f.n[sDrec]), 8);
    left(sRTime, 5);
    left(sRss, 3);
    putLeft(d, f.p[sLname], qMin(f.n[sLname], 15), 15);
    left(sPrityp, 10);
    return d;
}

// The line of the fields f.
QByteArray lineOf(const ListingFields& f, int index, const QByteArray& time, bool blankRank,
                  TGTSORT::ListingDates& dates) {
    QByteArray l(lineBound(f, time), Qt::Uninitialized);
    l.truncate(putLine(l.data(), f, index, time, blankRank, dates) - l.constData());
    return l;
}

// A sort key of a listing line: the key columns' character codes (the code page's bytes read
// as the characters they stand for, four 16-bit codes to a number, so that numbers compare
// as the texts do), then the line's place.
struct LineKey {
    std::array<quint64, 5> codes;
    quint32 line;
    bool operator<(const LineKey& o) const {
        if (codes != o.codes) return codes < o.codes;
        return line < o.line;
    }
};

// A listing as it is written: every line followed by CR LF, line i starting at starts[i],
// with the end last once it is made.
struct Listing {
    QByteArray bytes;
    std::vector<qsizetype> starts;
    qsizetype lines() const { return qsizetype(starts.size()) - 1; }
};

// Makes the listing of materials given as stored item bytes, one at a time.
class ListingMaker {
public:
    ListingMaker(Listing& out, int entries, const QByteArray& time, bool pure)
        : m_out(out), m_time(time), m_pure(pure) {
        {
            const TFenroTuq places{};
            TFenroTuq::Layout(m_f, places);
        }
        for (int k = 0; k < sCount; ++k)
            m_f.n[k] = slotWidth(k);
        m_bound = lineBound(m_f, m_time) + 2;
        m_out.bytes.reserve(qsizetype(entries) * m_bound);
        m_out.starts.reserve(size_t(entries) + 1);
    }
    // The line of the material stored in item at index j.
    void add(int j, const unsigned char* item) {
        QByteArray& listing = m_out.bytes;
        for (int k = 0; k < sCount; ++k)
            m_f.p[k] = reinterpret_cast<const char*>(item) + m_f.at[k];
        const qsizetype at = listing.size();
        if (listing.capacity() - at < m_bound) listing.reserve(qMax(2 * listing.capacity(), at + m_bound));
        listing.resize(at + m_bound);
        char* d = putLine(listing.data() + at, m_f, j, m_time, m_pure, m_dates);
        *d++ = '\r';
        *d++ = '\n';
        listing.truncate(d - listing.constData());
        m_out.starts.push_back(at);
    }
    bool empty() const { return m_out.starts.empty(); }
    void finish() { m_out.starts.push_back(m_out.bytes.size()); }

private:
    Listing& m_out;
    QByteArray m_time;
    bool m_pure;
    ListingFields m_f;
    qsizetype m_bound = 0;
    TGTSORT::ListingDates m_dates; // most materials share their received dates with others
};

// Lists the live materials of Saved that have a name, each stored as the save stores it (the
// bytes a listing read from the saved files would hold). False when none is.
bool listSaved(Listing& out, const TFenroTuqs& Saved, const QByteArray& time, bool pure) {
    ListingMaker make(out, Saved.Count(), time, pure);
    std::vector<unsigned char> item(size_t(TFenroTuq::Bytes), 0);
    const rec::StoredShape& shape = rec::ShapeOf<TFenroTuq>();
    for (int j = 0; j < Saved.Count(); ++j) {
        const TFenroTuq& m = *Saved.Items(j);
        if (!m.IsLive() || blankName(m.NameField())) continue;
        rec::StoreItem(shape, m.StoredBytes(), item.data());
        make.add(j, item.data());
    }
    if (make.empty()) return false;
    make.finish();
    return true;
}

// Writes the listing into f in the order of the key columns (c1, w1) and (c2, w2), as
// TPCSORT::pc_sort orders the listing file: by the columns' characters, then by place. Every line
// reaches past both columns.
bool writeSorted(const Listing& l, int c1, int w1, int c2, int w2, platform::AtomicFile& f) {
    const QByteArray& listing = l.bytes;
    const std::vector<qsizetype>& starts = l.starts;
    const qsizetype n = l.lines();
    std::vector<LineKey> keys(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i) {
        unsigned char k[20] = {};
        const char* line = listing.constData() + starts[size_t(i)];
        std::memcpy(k, line + c1 - 1, size_t(w1));
        std::memcpy(k + w1, line + c2 - 1, size_t(w2));
        LineKey& key = keys[size_t(i)];
        for (int q = 0; q < 5; ++q) {
            quint64 v = 0;
            for (int j = 0; j < 4; ++j)
                v = (v << 16) | platform::ansiCharCode(k[q * 4 + j]);
            key.codes[size_t(q)] = v;
        }
        key.line = quint32(i);
    }
    std::sort(keys.begin(), keys.end());
    // The lines in their new order go out through a small buffer (no second copy of the
    // listing in memory).
    bool ok = f.open();
    constexpr qsizetype chunk = 256 * 1024;
    std::vector<char> buffer(static_cast<size_t>(chunk));
    qsizetype used = 0;
    for (size_t i = 0; ok && i < keys.size(); ++i) {
        const qsizetype from = starts[keys[i].line], size = starts[keys[i].line + 1] - from;
        if (used + size > chunk) {
            ok = f.write(buffer.data(), used);
            used = 0;
        }
        if (size > chunk) {
            ok = ok && f.write(listing.constData() + from, size);
        } else {
            std::memcpy(buffer.data() + used, listing.constData() + from, size_t(size));
            used += size;
        }
    }
    if (ok && used > 0) ok = f.write(buffer.data(), used);
    return ok;
}

// The two output files of one listing, written but not yet in place. Failures are held until
// the files are committed, so that files dropped unused report nothing.
struct Outputs {
    Outputs(const QString& in, const QString& out) : listing(in), sorted(out) {
        for (platform::AtomicFile* f : {&listing, &sorted}) {
            f->setSynced(false);
            f->holdFailureReport(true);
        }
    }
    platform::AtomicFile listing; // file_in
    platform::AtomicFile sorted;  // file_out
    bool listingWritten = false;
    bool sortedWritten = false;
    // A field holds an LF of its own: the sorter reads the file back as lines split at each
    // LF, so the file's lines are not the listing's and the sorter sorts the file itself once
    // it is in place.
    bool sorterSorts = false;
};

// Writes the listing and, unless the sorter must sort it, its sorted copy by sort_key into
// the temporary files of o.
void writeOutputs(const Listing& l, QChar sort_key, Outputs& o) {
    o.listingWritten = o.listing.open() && o.listing.write(l.bytes);
    if (!o.listingWritten) return;
    o.sorterSorts = std::count(l.bytes.cbegin(), l.bytes.cend(), '\n') != l.lines();
    if (o.sorterSorts) return;
    int c1 = 0, w1 = 0, c2 = 0, w2 = 0;
    if (!SortKeyColumns(sort_key, c1, w1, c2, w2)) {
        c1 = c2 = 1;
        w1 = w2 = 0;
    }
    o.sortedWritten = writeSorted(l, c1, w1, c2, w2, o.sorted);
}

// Puts the written outputs in place, the listing file_in first, then the sorted file_out;
// a failure is one error-log line (after the failed file's reason in the program log).
bool commitOutputs(Outputs& o, QChar sort_key) {
    o.listing.holdFailureReport(false);
    if (!(o.listingWritten && o.listing.commit())) {
        ErrLog(QStringLiteral("TGTSORT.gtSort: ERROR: Failed to write %1: %2").arg(file_in, o.listing.errorString()));
        return false;
    }
    QString why;
    bool sorted = false;
    if (o.sorterSorts) {
        sorted = TPCSORT::pc_sort(sort_key, &why);
    } else {
        o.sorted.holdFailureReport(false);
        sorted = o.sortedWritten && o.sorted.commit();
        if (!sorted) why = QStringLiteral("%1: %2").arg(file_out, o.sorted.errorString());
    }
    if (!sorted) {
        ErrLog(QStringLiteral("TGTSORT.gtSort: ERROR: Failed to sort into %1").arg(why));
        return false;
    }
    return true;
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

namespace {

void deleteKeyFile(QChar which) {
    const QFileInfo key(TGTSORT::KeyFileName(which));
    deleteAnyCase(IncludeTrailingPathDelimiter(key.absolutePath()), key.fileName());
}

QString userFile(const QString& name) {
    return IncludeTrailingPathDelimiter(ZynIni.UserDir()) + name;
}

} // namespace

bool TGTSORT::gtSort(QChar request, QChar which, QChar sort_key, const TFenroTuqs* Saved) {
    deleteKeyFile(which);
    if (request != QLatin1Char('o')) return false;

    const KindFiles files = FilesOf(which);
    if (files.data.isEmpty()) return false; // a kind without a data and pointer file pair
    GetDte();
    const QString home = IncludeTrailingPathDelimiter(ZynIni.HomeDir());
    const bool pure = which == QLatin1Char('p');
    const QByteArray time = platform::toAnsi(tim);
    Listing listing;
    bool listed = false;
    if (Saved) {
        listed = listSaved(listing, *Saved, time, pure);
    } else {
        // Material j is listed when pointer entry j has a name and the material is live; the
        // materials are read one at a time (the listing needs none of them afterwards).
        TMatPtrTuqs ptrs;
        if (!ptrs.Execute(home + files.ptr, false)) return false;
        ListingMaker make(listing, ptrs.Count(), time, pure);
        const bool loaded = forEachMaterial(home + files.data, [&](int j, const unsigned char* item) {
            if (j >= ptrs.Count() || ptrs.Items(j)->IsBlank() || rec::getWord(item) != 1) return; // Nptr
            make.add(j, item);
        });
        if (!loaded) return false;
        listed = !make.empty();
        if (listed) make.finish();
    }
    if (!listed) {
        if (which == QLatin1Char('s')) ZynErr(13, QStringLiteral("2"));
        return false;
    }
    file_in = userFile(QStringLiteral("sort.tmp"));
    file_out = userFile(files.prefix + sort_key + QStringLiteral(".out"));
    Outputs o(file_in, file_out);
    writeOutputs(listing, sort_key, o);
    return commitOutputs(o, sort_key);
}

// ---- listings made while the materials are saved ----

struct TSortListings::Work {
    QChar which, sortKey;
    const TFenroTuqs* saved = nullptr;
    QByteArray time;
    bool pure = false;
    QString in, out;
    std::thread worker;
    // Set by the worker (read after it was joined).
    bool done = false; // the worker ran to its end
    bool listed = false;
    std::unique_ptr<Outputs> outputs;

    void run() {
        try {
            Listing listing;
            listed = listSaved(listing, *saved, time, pure);
            if (listed) {
                outputs = std::make_unique<Outputs>(in, out);
                writeOutputs(listing, sortKey, *outputs);
            }
            done = true;
        } catch (...) {
            outputs.reset();
            done = false; // Commit makes the listings itself
        }
    }
    void join() {
        if (worker.joinable()) worker.join();
    }
};

TSortListings::TSortListings(QChar which, QChar sort_key, const TFenroTuqs& Saved) : d(std::make_unique<Work>()) {
    d->which = which;
    d->sortKey = sort_key;
    d->saved = &Saved;
    const TGTSORT::KindFiles files = TGTSORT::FilesOf(which);
    if (files.data.isEmpty()) return; // nothing to list: Commit does what gtSort does
    // Everything taken from the program's settings is read here; the worker touches only
    // the materials and its own files.
    GetDte();
    d->time = platform::toAnsi(tim);
    d->pure = which == QLatin1Char('p');
    d->in = userFile(QStringLiteral("sort.tmp"));
    d->out = userFile(files.prefix + sort_key + QStringLiteral(".out"));
    try {
        d->worker = std::thread([w = d.get()] { w->run(); });
    } catch (const std::system_error&) {
        // No thread to be had: Commit makes the listings itself.
    }
}

TSortListings::~TSortListings() {
    d->join(); // what the worker wrote is dropped with its outputs
}

void TSortListings::Wait() {
    d->join();
}

bool TSortListings::Commit() {
    d->join();
    if (!d->done) return TGTSORT::gtSort(QLatin1Char('o'), d->which, d->sortKey, d->saved);
    deleteKeyFile(d->which);
    if (!d->listed) {
        if (d->which == QLatin1Char('s')) ZynErr(13, QStringLiteral("2"));
        return false;
    }
    file_in = d->in;
    file_out = d->out;
    const bool ok = commitOutputs(*d->outputs, d->sortKey);
    d->outputs.reset();
    return ok;
}
