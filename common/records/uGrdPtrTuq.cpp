/*
 * Loads, saves and searches a list of 50-byte grade pointer records held in memory. The reading
 * and writing loops are in rec::LoadItems and rec::SaveItems; the code here supplies the record
 * length, the messages and the choice between committing at once and leaving that to the caller.
 * Lookups walk the entries from the first and compare codes with IsSameText, so where a code
 * occurs twice the earlier entry is found.
 */
#include "records/uGrdPtrTuq.h"

#include "platform/Dialogs.h"
#include "util/uJxUtils.h"

TGrdPtrTuqs GrdPtrTuqs;

namespace {

constexpr int R = TGrdPtrTuqs::RecordLength;
} // namespace

bool TGrdPtrTuq::getDeleted() const {
    return Trim(grd_del_flag()).toLower() == QLatin1String("y");
}

bool TGrdPtrTuqs::Execute(const QString& AFileName, bool IgnoreNonExist) {
    const bool ok = LoadFromDataFile(AFileName, IgnoreNonExist);
    if (ok) FileName = AFileName;
    return ok;
}

bool TGrdPtrTuqs::LoadFromDataFile(const QString& AFileName, bool IgnoreNonExist) {
    // Unlike the other kinds, the entries are dropped only once the file is found.
    if (!rec::DataFileExists(AFileName)) {
        if (!IgnoreNonExist) platform::ShowMessage(rec::MissingFileMessage(AFileName));
        return false;
    }
    // FileName is looked up when a failure is reported, not when the lambda is made.
    const auto readFailure = [this](const QString&) { return rec::ReadErrorMessage(FileName); };
    return rec::LoadItems<TGrdPtrTuq>(*this, AFileName, IgnoreNonExist, R, 1, /*zeroLengthResult=*/false,
                                      readFailure, platform::ShowMessage, /*reportShortFile=*/true);
}

bool TGrdPtrTuqs::WritePointerFile(const QString& AFileName, rec::RecordFileWriter& out) const {
    return rec::SaveItems<TGrdPtrTuq>(*this, out, R, 1, /*emptyResult=*/false,
                                      rec::WriteErrorMessage(AFileName), platform::ShowMessage,
                                      /*commitNow=*/false);
}

bool TGrdPtrTuqs::SaveToDataFile(const QString& AFileName, bool AskOverwrite) {
    if (!rec::MayWrite(AFileName, AskOverwrite)) return false;
    rec::RecordFileWriter out(AFileName, R);
    return rec::SaveItems<TGrdPtrTuq>(*this, out, R, 1, /*emptyResult=*/false,
                                      rec::WriteErrorMessage(AFileName), platform::ShowMessage);
}

TGrdPtrTuq* TGrdPtrTuqs::GetItemsByGrade(const QString& Grade) const {
    // The pointer leads to the held entry itself, so a change made through it changes the list.
    for (const auto& e : m_items)
        if (IsSameText(e->grd_ptr_code(), Grade)) return e;
    return nullptr;
}

void TGrdPtrTuqs::SetItemsByGrade(const QString& Grade, const TGrdPtrTuq& Value) {
    const TGrdPtrTuq copy = Value; // Value may be one of the entries changed below
    for (const auto& e : m_items)
        if (IsSameText(e->grd_ptr_code(), Grade)) e->Assign(copy);
}

int TGrdPtrTuqs::GetOpenSlot(bool) const {
    // A blank flag counts as open here although getDeleted gives false for it. With the flags "n",
    // "y", "n" the result is 2, the file record of entry 1.
    for (int i = 0; i < Count(); ++i)
        if (!IsSameText(m_items[size_t(i)]->grd_del_flag(), QStringLiteral("n"))) return i + 1;
    return -1;
}
