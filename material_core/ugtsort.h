#pragma once
// The sort output files (TGTSORT): after material records of a file kind were saved, copied
// or deleted, gtSort rewrites the fixed-width listing of that file's live materials,
// "sort.tmp" in the user directory, and its sorted copy, prefix + key letter + ".out" (for
// example "sortn.out" for the material file sorted by name); it also deletes the kind's key
// file "MATRL" + kind letter + ".Key". The site's other programs read these listings.
//
// A listing line per live material (column widths are least widths):
//   " %-10s%-10s%-6s%-5s%-6s%-6s%-8s%-8s%6d%1s%1s%-2s%-8s%-3s%-2s%8d%-5s%-3s%-15s%-10s"
// of name, lot, file code, account, class, vendor, location, the run's time, the material's
// first record number (2 x index + 1), "n", availability, rank (blank for the pure kind),
// tag, usage code, type, the received date as yyyymmdd, received time and seconds, the first
// 15 characters of the description and the price type.
//
// The listings are made from the material files and made again by every save of the kind:
// each is replaced whole (a failed or killed write leaves the old one), without waiting for
// the disk as the material files do.
//
// A listing that cannot be written is one error-log line; the material files saved before
// the call stay as they are.
//
// Thread rule: user-interface thread. TSortListings makes a listing on a worker thread of its
// own, which reads only the materials handed to it and writes only its temporary files.

#include "records/uFenroTuq.h"

#include <QHash>
#include <QString>
#include <memory>

class TGTSORT {
public:
    // Deletes the key file of kind `which` (in any letter case; from the user directory when
    // custom option 70 is exactly "y", else from the home directory). With request "o" it
    // then lists the kind's live materials into sort.tmp and sorts that by sort_key into the
    // kind's output file (TPCSORT::pc_sort). Kinds without a data and pointer file pair ("e",
    // "f", "r" and unknown letters) list nothing. True when both listing files were written.
    // Saved: the kind's materials as they were just saved to its data and pointer files; the
    // listing is then made from them, stored field by field as the save stores them, instead
    // of reading the files back (the same bytes).
    static bool gtSort(QChar request, QChar which, QChar sort_key, const TFenroTuqs* Saved = nullptr);

    // The kind's data file, pointer file and output prefix ("sort" for "m"); empty texts for a
    // kind without files (the prefix may still be set, as for "e").
    struct KindFiles {
        QString data;
        QString ptr;
        QString prefix;
    };
    static KindFiles FilesOf(QChar which);
    // "MATRL" + which + ".Key" in the folder custom option 70 chooses.
    static QString KeyFileName(QChar which);
    // The listing line of material m at item index (0-based), with the run's time tim; the
    // rank is left blank when blankRank.
    static QString ListingLine(const TFenroTuq& m, int index, const QString& time, bool blankRank);
    // The same line as the Windows-1252 bytes of the file.
    static QByteArray ListingBytes(const TFenroTuq& m, int index, const QByteArray& time, bool blankRank);
    // The dates a listing has read, each read once.
    class ListingDates {
    public:
        int of(const char* p, int n);

    private:
        int seen(const char* p, int n);
        QHash<QByteArray, int> FSeen;
        QByteArray FLast; // the last date asked for, with its value
        int FLastValue = 0;
    };
    static QByteArray ListingBytes(const TFenroTuq& m, int index, const QByteArray& time, bool blankRank,
                                   ListingDates& dates);
    // The received date as the number yyyymmdd: ZynY2k_Date when the third character is "/",
    // else the text read as a whole number (0 when it is none).
    static int ListingDate(const QString& drec);
};

// The sort outputs of a kind made from materials while the caller saves them: a worker thread
// lists, sorts and writes both outputs to temporary files, and Commit, once the save has
// succeeded, puts them in place as TGTSORT::gtSort('o', which, sort_key, &Saved) does (the key
// file deleted first, the same files, the same errors). Without a Commit (a failed save) the
// old outputs stay as they were and nothing is reported.
//
// Saved must not change until Commit or the destructor; other threads may read it meanwhile.
class TSortListings {
public:
    TSortListings(QChar which, QChar sort_key, const TFenroTuqs& Saved);
    ~TSortListings(); // waits for the worker; drops what it wrote unless committed
    TSortListings(const TSortListings&) = delete;
    TSortListings& operator=(const TSortListings&) = delete;
    // Waits until the worker is done with Saved (Commit and the destructor wait too).
    void Wait();
    // True when both outputs were put in place.
    bool Commit();

private:
    struct Work;
    std::unique_ptr<Work> d;
};
