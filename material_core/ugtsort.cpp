#include "ugtsort.h"

#include "config/uDirectTuq.h"
#include "config/uZynCommon.h"
#include "config/uZynIni.h"
#include "messages/uZynLogging.h"
#include "messages/uZynUtils.h"
#include "platform/AnsiCodec.h"
#include "records/uMatPtrTuq.h"
#include "uPcSort.h"
#include "uQrnCommon.h"

#include <QDir>
#include <QFileInfo>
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

struct ListingFields {
    int rec = 0;
    const char* p[sCount] = {};
    int n[sCount] = {};
    void record(int i) { rec = i; }
    template <int N>
    void field(const char*, int off, const rec::FixedText<N>& f) {
        const int slot = slotOf(rec, off);
        if (slot >= 0) {
            p[slot] = f.data();
            n[slot] = f.size();
        }
    }
    template <class T>
    void field(const char*, int, const T&) {}
};

void appendLeft(QByteArray& out, const char* p, int n, int width) {
    out.append(p, n);
    if (n < width) out.append(width - n, ' ');
}

void appendRight(QByteArray& out, const QByteArray& s, int width) {
    if (s.size() < width) out.append(width - s.size(), ' ');
    out += s;
}

} // namespace

int TGTSORT::ListingDates::of(const char* p, int n) {
    const QByteArray key(p, n);
    auto it = FSeen.constFind(key);
    if (it != FSeen.constEnd()) return *it;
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
    appendRight(l, QByteArray::number(2 * qint64(index) + 1), 6);
    l += 'n';
    left(l, sWa, 1);
    if (blankRank)
        l += "  ";
    else
        left(l, sRank, 2);
    left(l, sTag, 8);
    left(l, sMatusc, 3);
    left(l, sMtype, 2);
    appendRight(l, QByteArray::number(dates.of(f.p[sDrec], f.n[sDrec])), 8);
    left(l, sRTime, 5);
    left(l, sRss, 3);
    appendLeft(l, f.p[sLname], qMin(f.n[sLname], 15), 15);
    left(l, sPrityp, 10);
    return l;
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
    TFenroTuqs mats;
    if (!mats.Execute(home + files.data, false)) return false;

    const bool pure = which == QLatin1Char('p');
    const QByteArray time = platform::toAnsi(tim);
    ListingDates dates; // most materials share their received dates with others
    QList<QByteArray> lines;
    lines.reserve(ptrs.Count());
    for (int j = 0; j < ptrs.Count(); ++j) {
        if (ptrs.Items(j)->IsBlank()) continue;
        if (j >= mats.Count() || !mats.Items(j)->IsLive()) continue;
        lines << ListingBytes(*mats.Items(j), j, time, pure, dates);
    }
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
