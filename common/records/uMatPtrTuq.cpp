/*
 * Keeps the list of material names, lots and accounts in step with a file of 512-byte records, 20
 * entries to a record. Loading empties the list first and then appends entries record by record;
 * IsLoaded, LoadFailed and LoadedStamp tell how it ended. Writing accepts only whole blocks of 400
 * entries, and Add400Block and GetOpenSlot keep to that size by growing the list a block at a
 * time. Free places are blank entries that stay in the list, so an entry's index remains its place
 * in the file.
 */
#include "records/uMatPtrTuq.h"

#include "platform/Dialogs.h"
#include "util/uJxUtils.h"

#include <algorithm>

TMatPtrTuqs MatPtrTuqs;

// Blanks and control characters (zero bytes too) count as nothing.
bool TMatPtrTuq::IsBlank() const {
    // Trimming takes every character up to the blank; the code page maps exactly the bytes up
    // to the blank to those characters.
    const char* p = FMat.data();
    // Only the name decides: an entry with a lot or account but no name is still free.
    return std::all_of(p, p + FMat.size(), [](char c) { return static_cast<unsigned char>(c) <= 0x20; });
}

bool TMatPtrTuqs::Execute(const QString& AFileName, bool bIgnoreNonExist) {
    const bool ok = LoadFromDataFile(AFileName, bIgnoreNonExist);
    if (ok) FileName = AFileName;
    return ok;
}

bool TMatPtrTuqs::LoadFromDataFile(const QString& AFileName, bool bIgnoreNonExist) {
    Clear();
    LoadFailed = false;
    LoadedStamp = rec::FileStamp();
    // One LoadLock serves both the existence test and the open, and lives until the function
    // returns.
    rec::LoadLock folder(AFileName);
    if (!rec::DataFileExists(folder.fileToRead(AFileName))) {
        if (!bIgnoreNonExist) platform::ShowMessage(rec::MissingFileMessage(AFileName));
        return false;
    }
    FileName = AFileName;
    rec::RecordFileReader in(RecordLength, 1);
    if (!in.open(AFileName, folder)) {
        platform::ShowMessage(rec::ReadErrorMessage(FileName));
        IsLoaded = false;
        LoadFailed = true;
        return false;
    }
    rec::ReportPartialRecord(in, FileName, platform::ShowMessage);
    LoadedStamp = in.stamp();
    bool result = false;
    reserve(int(in.itemCount()) * TMatPtrTuq::EntriesPerRecord);
    in.forEachItem(
        [&](const unsigned char* block) {
            rec::Reader r{block, RecordLength};
            // The fields lie in columns, so entry 3 of a record takes its name from byte 30, its
            // lot from 230 and its account from 415.
            for (int k = 0; k < TMatPtrTuq::EntriesPerRecord; ++k) TMatPtrTuq::EntryLayout(r, *Add(), k);
            result = true;
        },
        [&](const QString&) {
            // Entries added before the failure stay in the list, but the result is false. A file
            // without records also gives false, with LoadFailed left false.
            platform::ShowMessage(rec::ReadErrorMessage(FileName));
            result = false;
            LoadFailed = true;
        });
    IsLoaded = result;
    if (LoadFailed) LoadedStamp = rec::FileStamp();
    return result;
}

bool TMatPtrTuqs::WritePointerFile(const QString& AFileName, rec::RecordFileWriter& out) {
    // This adds to the list itself, so an empty list holds 400 blank entries afterwards.
    if (Count() == 0) Add400Block();
    // The loop below takes 20 entries for every record without checking the end. A count of 410 is
    // refused; 800 gives 40 records.
    if (Count() % TMatPtrTuq::BlockEntries != 0) {
        platform::ShowMessage(QStringLiteral("Pointers not in 400 item blocks: %1").arg(Count()));
        return false;
    }
    if (!out.open()) {
        platform::ShowMessage(rec::WriteErrorMessage(AFileName));
        return false;
    }
    for (int first = 0; first < Count(); first += TMatPtrTuq::EntriesPerRecord) {
        unsigned char* block = out.nextItem(1);
        if (!block) break;
        rec::Writer w{block, RecordLength};
        for (int k = 0; k < TMatPtrTuq::EntriesPerRecord; ++k)
            TMatPtrTuq::EntryLayout(w, std::as_const(*Items(first + k)), k);
    }
    if (!out.finish()) {
        platform::ShowMessage(rec::WriteErrorMessage(AFileName));
        return false;
    }
    return true;
}

bool TMatPtrTuqs::SaveToDataFile(const QString& AFileName, bool AskOverwrite) {
    if (!rec::MayWrite(AFileName, AskOverwrite)) return false;
    rec::RecordFileWriter out(AFileName, RecordLength);
    if (!WritePointerFile(AFileName, out)) return false;
    if (!out.commit()) {
        platform::ShowMessage(rec::WriteErrorMessage(AFileName));
        return false;
    }
    return true;
}

int TMatPtrTuqs::Add400Block() {
    reserve(Count() + TMatPtrTuq::BlockEntries);
    // The slot returned may lie before the new block if an earlier entry was blank. With 400 used
    // entries it is 400, the first new one.
    for (int i = 0; i < TMatPtrTuq::BlockEntries; ++i) Add();
    return GetOpenSlot(false);
}

int TMatPtrTuqs::GetOpenSlot(bool) {
    // The result is a 0-based index, not a file record number. The call to Add400Block comes back
    // here once, and then finds a blank entry.
    for (int i = 0; i < Count(); ++i)
        if (m_items[size_t(i)]->IsBlank()) return i;
    return Add400Block();
}

TMatPtrTuq* TMatPtrTuqs::GetItemsByNameLot(const QString& sName, const QString& sLot) const {
    const int i = GetIndexOfMatLot(sName, sLot);
    return i < 0 ? nullptr : m_items[size_t(i)];
}

int TMatPtrTuqs::GetIndexOfMatLot(const QString& sName, const QString& sLot) const {
    for (int i = 0; i < Count(); ++i) {
        const TMatPtrTuq& e = *m_items[size_t(i)];
        // Name and lot must both match, and the first such entry wins.
        if (IsSameText(e.Mat(), sName) && IsSameText(e.Lot(), sLot)) return i;
    }
    return -1;
}
