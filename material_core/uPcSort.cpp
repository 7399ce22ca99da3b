#include "uPcSort.h"

#include "platform/AnsiCodec.h"
#include "platform/AtomicFile.h"
#include "util/uJxUtils.h"

#include <QFile>

QString file_in;
QString file_out;

namespace {

// Columns [col, col + width) of a line (1-based), as far as the line reaches.
QString columns(const QString& line, int col, int width) {
    return line.mid(col - 1, width);
}

QString rightAligned(const QString& s, int width) {
    return s.size() >= width ? s : QString(width - s.size(), QLatin1Char(' ')) + s;
}

// Key "%<w1>s%<w2>s %6d" of columns (c1, w1) and (c2, w2) and the line's position; the lines
// are rewritten in the order of the sorted keys.
void sortByColumns(QStringList& List, int c1, int w1, int c2, int w2) {
    QStringList keys;
    keys.reserve(List.size());
    for (int i = 0; i < List.size(); ++i) {
        const QString& line = List.at(i);
        keys << rightAligned(columns(line, c1, w1), w1) + rightAligned(columns(line, c2, w2), w2) +
                    QLatin1Char(' ') + rightAligned(QString::number(i), 6);
    }
    StrictAsciiSortList(keys);
    QStringList sorted;
    sorted.reserve(List.size());
    const int at = w1 + w2 + 1; // the position follows the two columns and a blank
    for (const QString& key : keys)
        sorted << List.at(QStringView(key).mid(at).trimmed().toInt());
    List = std::move(sorted);
}

} // namespace

void SortByName(QStringList& List) { sortByColumns(List, 2, 10, 12, 10); }
void SortByLot(QStringList& List) { sortByColumns(List, 12, 10, 2, 10); }
void SortByAcct(QStringList& List) { sortByColumns(List, 28, 5, 2, 10); }
void SortByClass(QStringList& List) { sortByColumns(List, 33, 6, 2, 10); }
void SortByFile(QStringList& List) { sortByColumns(List, 22, 6, 2, 10); }
void SortByLocation(QStringList& List) { sortByColumns(List, 45, 8, 2, 10); }
void SortByVendor(QStringList& List) { sortByColumns(List, 39, 6, 2, 10); }
void SortByDateSampled(QStringList& List) { sortByColumns(List, 30, 8, 2, 10); }
void SortByDateReleased(QStringList& List) { sortByColumns(List, 38, 8, 2, 10); }

TSortBuilder SortBuilderOf(QChar sort_key) {
    switch (sort_key.unicode()) {
    case 'n': return SortByName;
    case 'l': return SortByLot;
    case 'a': return SortByAcct;
    case 'c': return SortByClass;
    case 'f': return SortByFile;
    case 'o': return SortByLocation;
    case 'v': return SortByVendor;
    case '3': return SortByDateSampled;
    case '4': return SortByDateReleased;
    default: return nullptr;
    }
}

bool SaveListing(const QString& fileName, const QStringList& lines, QString* error) {
    QByteArray bytes;
    qsizetype size = 0;
    for (const QString& l : lines)
        size += l.size() + 2;
    bytes.reserve(size);
    for (const QString& l : lines) {
        bytes += platform::toAnsi(l);
        bytes += "\r\n";
    }
    platform::AtomicFile f(fileName);
    if (f.open() && f.write(bytes) && f.commit()) return true;
    if (error) *error = f.errorString();
    return false;
}

bool LoadListing(const QString& fileName, QStringList& lines, QString* error) {
    lines.clear();
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = f.errorString();
        return false;
    }
    const QByteArray all = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        if (error) *error = f.errorString();
        return false;
    }
    qsizetype start = 0;
    while (start < all.size()) {
        qsizetype end = all.indexOf('\n', start);
        if (end < 0) end = all.size();
        qsizetype stop = end;
        if (stop > start && all.at(stop - 1) == '\r') --stop;
        lines << platform::fromAnsi(all.constData() + start, stop - start);
        start = end + 1;
    }
    return true;
}

bool TPCSORT::pc_sort(QChar sort_key, QString* error) {
    QStringList list;
    QString why;
    if (!LoadListing(file_in, list, &why)) {
        if (error) *error = QStringLiteral("%1: %2").arg(file_in, why);
        return false;
    }
    if (TSortBuilder build = SortBuilderOf(sort_key)) build(list);
    if (!SaveListing(file_out, list, &why)) {
        if (error) *error = QStringLiteral("%1: %2").arg(file_out, why);
        return false;
    }
    return true;
}
