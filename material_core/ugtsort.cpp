#include "ugtsort.h"

#include "config/uDirectTuq.h"
#include "config/uZynCommon.h"
#include "config/uZynIni.h"
#include "messages/uZynLogging.h"
#include "messages/uZynUtils.h"
#include "records/uMatPtrTuq.h"
#include "uPcSort.h"
#include "uQrnCommon.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>

namespace {

void appendLeft(QString& out, const QString& s, int width) {
    out += s;
    if (s.size() < width) out += QString(width - s.size(), QLatin1Char(' '));
}

void appendRight(QString& out, const QString& s, int width) {
    if (s.size() < width) out += QString(width - s.size(), QLatin1Char(' '));
    out += s;
}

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
    QString l;
    l.reserve(128);
    l += QLatin1Char(' ');
    appendLeft(l, m.Name_X(), 10);
    appendLeft(l, m.Lot(), 10);
    appendLeft(l, m.File_X(), 6);
    appendLeft(l, m.Acct(), 5);
    appendLeft(l, m.Class_X(), 6);
    appendLeft(l, m.Vendor(), 6);
    appendLeft(l, m.Loc(), 8);
    appendLeft(l, time, 8);
    appendRight(l, QString::number(2 * qint64(index) + 1), 6);
    l += QLatin1Char('n');
    appendLeft(l, m.Wa(), 1);
    appendLeft(l, blankRank ? QStringLiteral(" ") : m.Rank(), 2);
    appendLeft(l, m.Tag(), 8);
    appendLeft(l, m.Matusc(), 3);
    appendLeft(l, m.Mtype(), 2);
    appendRight(l, QString::number(ListingDate(m.Drec())), 8);
    appendLeft(l, m.R_Time(), 5);
    appendLeft(l, m.R_ss(), 3);
    appendLeft(l, m.Lname().left(15), 15);
    appendLeft(l, m.Prityp(), 10);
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
    QStringList lines;
    lines.reserve(ptrs.Count());
    for (int j = 0; j < ptrs.Count(); ++j) {
        if (ptrs.Items(j)->IsBlank()) continue;
        if (j >= mats.Count() || !mats.Items(j)->IsLive()) continue;
        lines << ListingLine(*mats.Items(j), j, tim, pure);
    }
    if (lines.isEmpty()) {
        if (which == QLatin1Char('s')) ZynErr(13, QStringLiteral("2"));
        return false;
    }

    const QString user = IncludeTrailingPathDelimiter(ZynIni.UserDir());
    file_in = user + QStringLiteral("sort.tmp");
    file_out = user + files.prefix + sort_key + QStringLiteral(".out");
    QString why;
    if (!SaveListing(file_in, lines, &why)) {
        ErrLog(QStringLiteral("TGTSORT.gtSort: ERROR: Failed to write %1: %2").arg(file_in, why));
        return false;
    }
    if (!TPCSORT::pc_sort(sort_key, &why)) {
        ErrLog(QStringLiteral("TGTSORT.gtSort: ERROR: Failed to sort into %1").arg(why));
        return false;
    }
    return true;
}
