/*
 * Sorts fixed-column text listings by building one key per line from two column ranges plus the
 * line's position, ordering the keys and then rearranging the lines. The table kKeys maps a key
 * letter to its columns and serves both the QStringList builders and pc_sort. pc_sort reads
 * file_in, sorts its raw bytes and writes file_out, so both names must be set before the call. The
 * load and save functions turn files into lines and back, and report failure through their result
 * and an optional error text.
 */
#include "uPcSort.h"

#include "platform/AnsiCodec.h"
#include "platform/AtomicFile.h"
#include "util/uJxUtils.h"

#include <QFile>
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

QString file_in;
QString file_out;

namespace {

// Columns [col, col + width) of a line (1-based), as far as the line reaches, filled with
// blanks on the left to the width ("%<width>s").
template <class Text>
QString keyColumns(const Text& line, int col, int width) {
    QString s;
    if constexpr (std::is_same_v<Text, QString>)
        s = line.mid(col - 1, width);
    else
        s = QString::fromLatin1(line.mid(col - 1, width)); // one character per byte: byte order
    // The blanks go in front, so a cut-off column sorts by its shifted text: "AB" in a width of 5
    // becomes "   AB", ahead of "ABCDE". A line that ends before the column gives blanks only.
    return s.size() >= width ? s : QString(width - s.size(), QLatin1Char(' ')) + s;
}

// Key "%<w1>s%<w2>s %6d" of columns (c1, w1) and (c2, w2) and the line's position, sorted by
// character codes; the lines are put in the order of the sorted keys.
template <class List>
void sortByColumns(List& lines, int c1, int w1, int c2, int w2) {
    QStringList keys;
    keys.reserve(lines.size());
    for (int i = 0; i < int(lines.size()); ++i) {
        const QString pos = QString::number(i);
        keys << keyColumns(lines.at(i), c1, w1) + keyColumns(lines.at(i), c2, w2) + QLatin1Char(' ') +
                    (pos.size() < 6 ? QString(6 - pos.size(), QLatin1Char(' ')) + pos : pos);
    }
    StrictAsciiSortList(keys);
    List sorted;
    sorted.reserve(lines.size());
    const int at = w1 + w2 + 1; // the position follows the two columns and a blank
    for (const QString& key : keys)
        sorted << lines.at(QStringView(key).mid(at).trimmed().toInt());
    lines = std::move(sorted);
}

struct KeyColumns {
    char key;
    int c1, w1, c2, w2;
};
// Each row holds the letter, then start and width of the first and second range. For 'n' these are
// columns 2 to 11 and then 12 to 21; 'l' swaps the two. A letter added here also needs its case in
// SortBuilderOf.
constexpr KeyColumns kKeys[] = {{'n', 2, 10, 12, 10}, {'l', 12, 10, 2, 10}, {'a', 28, 5, 2, 10},
                                {'c', 33, 6, 2, 10},  {'f', 22, 6, 2, 10},  {'o', 45, 8, 2, 10},
                                {'v', 39, 6, 2, 10},  {'3', 30, 8, 2, 10},  {'4', 38, 8, 2, 10}};

const KeyColumns* keyOf(QChar k) {
    for (const KeyColumns& c : kKeys)
        if (k == QLatin1Char(c.key)) return &c;
    return nullptr;
}

// The same order for the listing's byte lines: the keys are the same columns of the bytes
// with the position, compared by the characters the bytes stand for (the order StrictAsciiSort
// gives the same lines read as text).
void sortBytesByColumns(QList<QByteArray>& lines, int c1, int w1, int c2, int w2) {
    const int n = int(lines.size());
    const QByteArray last = QByteArray::number(n > 0 ? n - 1 : 0);
    // Six places are enough up to position 999999; a longer list widens the field, so positions
    // still compare as numbers.
    const int posWidth = qMax(6, int(last.size()));
    const int width = w1 + w2 + 1 + posWidth;
    // All keys lie in one blank-filled buffer, each taking the same width, so the gap before the
    // position and every padded place need no writing.
    std::u16string keys(size_t(width) * size_t(n), u' ');
    auto put = [](char16_t* dst, const QByteArray& line, int col, int w) {
        const qsizetype from = col - 1;
        // A line of 15 bytes asked for columns 12 to 21 has 4 of them, which go to the right end
        // of the slot. For a line that ends earlier the difference is negative and is raised to 0,
        // so nothing is read past its end.
        const qsizetype have = std::clamp<qsizetype>(line.size() - from, 0, w);
        for (qsizetype j = 0; j < have; ++j) // "%<w>s"
            dst[w - have + j] = platform::ansiCharCode(static_cast<unsigned char>(line.at(from + j)));
    };
    for (int i = 0; i < n; ++i) {
        char16_t* k = keys.data() + size_t(i) * size_t(width);
        put(k, lines.at(i), c1, w1);
        put(k + w1, lines.at(i), c2, w2);
        const QByteArray pos = QByteArray::number(i);
        // Right-aligned digits make text order equal number order: "     9" comes before "    10"
        // because a blank sorts before a digit.
        for (qsizetype j = 0; j < pos.size(); ++j)
            k[width - pos.size() + j] = char16_t(pos.at(j));
    }
    std::vector<int> order(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        order[size_t(i)] = i;
    const std::u16string_view all(keys);
    // std::sort does not keep equal elements in order by itself, but the position makes every key
    // different, so the result is fixed. Only indexes move, and the keys stay in place.
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return all.substr(size_t(a) * size_t(width), size_t(width)) <
               all.substr(size_t(b) * size_t(width), size_t(width));
    });
    QList<QByteArray> sorted;
    sorted.reserve(n);
    for (int i : order)
        sorted << lines.at(i);
    lines = std::move(sorted);
}

template <class List>
void sortBy(List& lines, char key) {
    // The letter must be one of kKeys, since the result is used without a test; the wrappers below
    // pass only such letters.
    const KeyColumns* c = keyOf(QLatin1Char(key));
    sortByColumns(lines, c->c1, c->w1, c->c2, c->w2);
}

} // namespace

void SortByName(QStringList& List) { sortBy(List, 'n'); }
void SortByLot(QStringList& List) { sortBy(List, 'l'); }
void SortByAcct(QStringList& List) { sortBy(List, 'a'); }
void SortByClass(QStringList& List) { sortBy(List, 'c'); }
void SortByFile(QStringList& List) { sortBy(List, 'f'); }
void SortByLocation(QStringList& List) { sortBy(List, 'o'); }
void SortByVendor(QStringList& List) { sortBy(List, 'v'); }
void SortByDateSampled(QStringList& List) { sortBy(List, '3'); }
void SortByDateReleased(QStringList& List) { sortBy(List, '4'); }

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

bool SortKeyColumns(QChar sort_key, int& c1, int& w1, int& c2, int& w2) {
    const KeyColumns* k = keyOf(sort_key);
    if (!k) return false;
    c1 = k->c1;
    w1 = k->w1;
    c2 = k->c2;
    w2 = k->w2;
    return true;
}

bool SaveListing(const QString& fileName, const QStringList& lines, QString* error) {
    QList<QByteArray> bytes;
    bytes.reserve(lines.size());
    for (const QString& l : lines)
        bytes << platform::toAnsi(l);
    return SaveListingBytes(fileName, bytes, error);
}

bool SaveListingBytes(const QString& fileName, const QList<QByteArray>& lines, QString* error) {
    QByteArray bytes;
    qsizetype size = 0;
    // The 2 counts the line end added to each line, so the buffer is allocated once.
    for (const QByteArray& l : lines)
        size += l.size() + 2;
    bytes.reserve(size);
    for (const QByteArray& l : lines) {
        bytes += l;
        bytes += "\r\n";
    }
    platform::AtomicFile f(fileName);
    // The chain stops at the first step that fails, so commit, which replaces the old file, runs
    // only after a complete write.
    if (f.open() && f.write(bytes) && f.commit()) return true;
    if (error) *error = f.errorString();
    return false;
}

bool LoadListing(const QString& fileName, QStringList& lines, QString* error) {
    // Cleared before reading, so a failed load leaves the caller with an empty list and not the
    // old lines.
    lines.clear();
    QList<QByteArray> bytes;
    if (!LoadListingBytes(fileName, bytes, error)) return false;
    lines.reserve(bytes.size());
    for (const QByteArray& b : bytes)
        lines << platform::fromAnsi(b);
    return true;
}

bool LoadListingBytes(const QString& fileName, QList<QByteArray>& lines, QString* error) {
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
        // A last line without a line feed runs to the end of the data. A file that ends in a line
        // feed gives no extra empty line, because the loop has then reached the end.
        if (end < 0) end = all.size();
        qsizetype stop = end;
        // Only one carriage return is taken off, and the test against start keeps an empty line
        // from looking at the byte before it. "A\r\n\r\nB" gives "A", an empty line and "B".
        if (stop > start && all.at(stop - 1) == '\r') --stop;
        lines << all.mid(start, stop - start);
        start = end + 1;
    }
    return true;
}

bool TPCSORT::pc_sort(QChar sort_key, QString* error) {
    QList<QByteArray> list;
    QString why;
    // The input is read completely and closed before any output is written.
    if (!LoadListingBytes(file_in, list, &why)) {
        if (error) *error = QStringLiteral("%1: %2").arg(file_in, why);
        return false;
    }
    // The lines stay the bytes they are; the keys compare by those bytes' codes.
    if (const KeyColumns* k = keyOf(sort_key)) sortBytesByColumns(list, k->c1, k->w1, k->c2, k->w2);
    if (!SaveListingBytes(file_out, list, &why)) {
        if (error) *error = QStringLiteral("%1: %2").arg(file_out, why);
        return false;
    }
    return true;
}
