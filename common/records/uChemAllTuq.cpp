/*
 * Reads a heat chemistry file into a collection, writes it back and retires heats whose analysis
 * has grown too old. A load fills the element symbols, then the heats, and after its read lock has
 * ended it runs the purge, which blanks Used letters and writes through the ordinary save.
 * LoadFailed links the two directions: a load that meets unreadable data sets it, and the save
 * then refuses until a later load clears it.
 */
#include "records/uChemAllTuq.h"

#include "config/uDirectTuq.h"
#include "platform/Dialogs.h"
#include "platform/FormatSettings.h"
#include "util/uJxUtils.h"
#include "util/uLogFile.h"

#include <QTime>

TChemAllTuqs ChemAllTuqs;

namespace {

constexpr int R = TChemAllTuqs::RecordLength;
constexpr int kSymbolWidth = 5;
// The symbols follow the 2-byte element count, so symbol i (from 0) starts at 2 + 5i; the last
// one, i = 59, takes bytes 297 to 301 of the record.
constexpr int kSymbolsAt = 2;

// A time written with the fixed time separator: hours, minutes and optional seconds.
QTime parseTime(const QString& text) {
    const QStringList parts = Trim(text).split(platform::formatSettings().TimeSeparator);
    if (parts.size() < 2 || parts.size() > 3) return QTime();
    int v[3] = {0, 0, 0};
    for (int i = 0; i < int(parts.size()); ++i) {
        bool ok = false;
        const QString p = parts[i].trimmed();
        if (p.isEmpty() || p.size() > 2) return QTime();
        v[i] = p.toInt(&ok);
        // Two characters can also hold a sign: "-5" converts without error, so negative values
        // need their own test.
        if (!ok || v[i] < 0) return QTime();
    }
    return QTime(v[0], v[1], v[2]); // invalid when out of range
}

// The moment of a heat's analysis; invalid when its date or time does not read.
QDateTime testMoment(const TChemAllTuq& h) {
    const QDate d = platform::ParseShortDate(Trim(h.Test_Date()));
    const QTime t = parseTime(h.Test_Time());
    if (!d.isValid() || !t.isValid()) return QDateTime();
    // UTC serves only as a scale without clock changes; PurgeOldBurns puts its own moment on the
    // same scale before it subtracts.
    return QDateTime(d, t, Qt::UTC);
}

} // namespace

bool TChemAllTuqs::Execute(const QString& AFileName, bool bIgnoreNonExist) {
    const bool ok = LoadFromDataFile(AFileName, bIgnoreNonExist);
    if (ok) FileName = AFileName;
    return ok;
}

bool TChemAllTuqs::LoadFromDataFile(const QString& AFileName, bool bIgnoreNonExist) {
    Clear();
    LoadFailed = false;
    LoadedStamp = rec::FileStamp();
    bool result = false;
    {
        rec::LoadLock folder(AFileName);
        if (!rec::DataFileExists(folder.fileToRead(AFileName))) {
            if (!bIgnoreNonExist) platform::ShowMessage(rec::MissingFileMessage(AFileName));
            return false;
        }
        // Set before reading, because the error messages below and the save made by the purge use
        // FileName.
        FileName = AFileName;
        FNelmts = 0;
        for (auto& e : FElmt)
            e.clear();
        rec::RecordFileReader in(R, 1);
        if (!in.open(AFileName, folder)) {
            platform::ShowMessage(rec::ReadErrorMessage(FileName));
            IsLoaded = false;
            LoadFailed = true;
            return false;
        }
        LoadedStamp = in.stamp();
        // One item is the element list, not a heat; the lower bound covers a file with no items,
        // where the difference would be -1.
        reserve(int(qMax<qint64>(0, in.itemCount() - 1)));
        bool elementList = true;
        in.forEachItem(
            [&](const unsigned char* block) {
                // The first item is the element list and the flag sends every later one to the
                // heats.
                if (elementList) {
                    elementList = false;
                    FNelmts = rec::getWord(block);
                    for (int i = 0; i < TChemAllTuq::MaxElements; ++i) {
                        const char* p = reinterpret_cast<const char*>(block + kSymbolsAt + i * kSymbolWidth);
                        int n = 0;
                        // A symbol that fills all five bytes has no zero byte, so the width must
                        // end the scan as well.
                        while (n < kSymbolWidth && p[n] != '\0')
                            ++n;
                        FElmt[size_t(i)].setBytes(p, n);
                    }
                    return;
                }
                rec::Reader r{block, R};
                TChemAllTuq::Layout(r, *Add());
                result = true;
            },
            [&](const QString&) {
                platform::ShowMessage(rec::ReadErrorMessage(FileName));
                LoadFailed = true;
                // An unreadable element list only uses up its turn, so the next item is still
                // taken as a heat. An unreadable heat clears the result, which a later good heat
                // sets again; LoadFailed stays set either way.
                if (elementList)
                    elementList = false;
                else
                    result = false;
            });
        if (in.tailBytes() > 0) {
            // Bytes after the last whole record are the last record read, and it fails; the
            // heats are then not saved over the file, which would drop those bytes.
            platform::ShowMessage(rec::ReadErrorMessage(FileName));
            result = false;
            LoadFailed = true;
        }
        if (LoadFailed) LoadedStamp = rec::FileStamp();
        // Must come before the purge, which does nothing while IsLoaded is false.
        IsLoaded = result;
    } // the folder's read lock ends before the purge may save
    if (result) PurgeOldBurns();
    return result;
}

bool TChemAllTuqs::SaveToDataFile(const QString& AFileName, bool bAskOverwrite) {
    if (!rec::MayWrite(AFileName, bAskOverwrite)) return false;
    rec::RecordFileWriter out(AFileName, R);
    if (LoadFailed) {
        rec::RefuseFailedLoad(FileName, out, rec::WriteErrorMessage(AFileName), platform::ShowMessage);
        return false;
    }
    unsigned char* list = out.open() ? out.nextItem(1) : nullptr;
    if (!list) {
        platform::ShowMessage(rec::WriteErrorMessage(AFileName));
        return false;
    }
    rec::putWord(list, quint16(FNelmts));
    for (int i = 0; i < TChemAllTuq::MaxElements; ++i)
        FElmt[size_t(i)].save(list + kSymbolsAt + i * kSymbolWidth);
    for (int i = 0; i < Count(); ++i) {
        unsigned char* block = out.nextItem(1);
        if (!block) break;
        rec::Writer w{block, R};
        // Layout also serves the load, so one table of offsets governs both directions; as_const
        // makes it see the heat as read-only.
        TChemAllTuq::Layout(w, std::as_const(*Items(i)));
    }
    if (!out.commit()) {
        platform::ShowMessage(rec::WriteErrorMessage(AFileName));
        return false;
    }
    return Count() > 0;
}

bool TChemAllTuqs::PurgeOldBurns() {
    return PurgeOldBurns(LogClock());
}

// True means that the purge ran, not that a heat was changed.
bool TChemAllTuqs::PurgeOldBurns(const QDateTime& Now) {
    if (!IsLoaded || PurgeHours == 0) return false;
    // Calendar days and clock times as they read, without the local time zone's shifts.
    const QDateTime now(Now.date(), Now.time(), Qt::UTC);
    // Widened before multiplying, since an int product would overflow above 596523 hours.
    const qint64 limit = qint64(PurgeHours) * 3600;
    bool changed = false;
    for (TChemAllTuq* h : m_items) {
        if (Trim(h->Used()).isEmpty()) continue; // already out of use: nothing to change
        const QDateTime at = testMoment(*h);
        if (!at.isValid()) continue;
        // Strictly older: with PurgeHours 24 the limit is 86400 seconds, so a heat aged 86400
        // stays and one aged 86401 is retired. A test time in the future gives a negative age and
        // stays.
        if (limit < at.secsTo(now)) {
            h->SetUsed(QStringLiteral(" "));
            changed = true;
        }
    }
    if (changed) SaveToDataFile(FileName, true);
    return true;
}

TChemAllTuq* TChemAllTuqs::GetItemsByHeat(const QString& Value) const {
    for (TChemAllTuq* h : m_items)
        if (IsSameText(h->Heat(), Value)) return h;
    return nullptr;
}

int TChemAllTuqs::GetUsedBurnCount() const {
    if (!IsLoaded) return 0;
    int n = 0;
    for (const TChemAllTuq* h : m_items)
        if (!Trim(h->Used()).isEmpty()) ++n;
    return n;
}

bool TChemAllTuqs::LoadElementRecord() {
    // Analysis i is tied to symbol i only by position, so new symbols would relabel the values of
    // heats still in use.
    if (!IsLoaded || GetUsedBurnCount() > 0) return false;
    for (auto& e : FElmt)
        e.clear();
    // Keeps the count within the array: 75 configured elements give 60, a negative count gives 0.
    const int n = qBound(0, DirectTuq.Nelmts(), TChemAllTuq::MaxElements);
    for (int i = 1; i <= n; ++i)
        SetElmt(i, DirectTuq.Vele(i));
    return true;
}
