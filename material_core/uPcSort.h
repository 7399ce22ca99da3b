#pragma once
// Sorting of the material listings (TPCSORT): pc_sort reads the listing file_in, puts its
// lines in the order of one of nine keys and writes them to file_out. Each key line is some
// columns of a listing line (with their padding) followed by the line's position, sorted by
// character codes, so lines with equal key columns keep their listing order.
//
// Listings are text files of Windows-1252 lines ending in CR LF. They are written through a
// temporary file and a rename, so a failed write leaves the old listing whole.
//
// Thread rule: user-interface thread.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The listing to sort and the sorted output (full names), set by TGTSORT::gtSort.
extern QString file_in;
extern QString file_out;

class TPCSORT {
public:
    // Sorts file_in into file_out by sort_key ("n" name, "l" lot, "a" account, "c" class,
    // "f" file, "o" location, "v" vendor, "3" columns 30-37, "4" columns 38-45; any other
    // letter keeps the listing order). False, with the reason in *error, when file_in cannot
    // be read or file_out cannot be written (file_out then stays as it was).
    static bool pc_sort(QChar sort_key, QString* error = nullptr);
};

// The key builders: each puts the listing lines of List in the order of its key.
void SortByName(QStringList& List);
void SortByLot(QStringList& List);
void SortByAcct(QStringList& List);
void SortByClass(QStringList& List);
void SortByFile(QStringList& List);
void SortByLocation(QStringList& List);
void SortByVendor(QStringList& List);
void SortByDateSampled(QStringList& List);
void SortByDateReleased(QStringList& List);
// The builder of a key letter; nullptr for a letter that names none.
using TSortBuilder = void (*)(QStringList&);
TSortBuilder SortBuilderOf(QChar sort_key);
// The two key columns of sort_key (1-based first column and width each, the first column
// compared first); false for a letter pc_sort does not sort by.
bool SortKeyColumns(QChar sort_key, int& c1, int& w1, int& c2, int& w2);

// Writes the lines as Windows-1252 text with CR LF line ends, replacing the file; False with
// the reason in *error when it cannot be written (the old file then stays as it was).
bool SaveListing(const QString& fileName, const QStringList& lines, QString* error);
// Reads a listing written so; False with the reason in *error when it cannot be read.
bool LoadListing(const QString& fileName, QStringList& lines, QString* error);
// The same with the lines as their bytes.
bool SaveListingBytes(const QString& fileName, const QList<QByteArray>& lines, QString* error);
bool LoadListingBytes(const QString& fileName, QList<QByteArray>& lines, QString* error);
