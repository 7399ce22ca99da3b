/*
 * Loads, saves and searches a list of pointer entries identified by a number, Inv_Cid, with a flag
 * that marks the live ones. File work goes through rec::LoadItems and rec::SaveItems, and isLive
 * is the one test that both the lookup and the search for a free slot rely on.
 */
#include "records/uMfpPtrTuq.h"

#include "platform/Dialogs.h"
#include "util/uJxUtils.h"

TMfpPtrTuqs MfpPtrTuqs;

namespace {

constexpr int R = TMfpPtrTuqs::RecordLength;

// Any flag other than "n", a blank one included, makes the entry free for reuse.
bool isLive(const TMfpPtrTuq& e) {
    return IsSameText(e.Inv_Del_flag(), QStringLiteral("n"));
}

} // namespace

bool TMfpPtrTuqs::Execute(const QString& AFileName, bool IgnoreNonExist) {
    const bool ok = LoadFromDataFile(AFileName, IgnoreNonExist);
    if (ok) FileName = AFileName;
    return ok;
}

bool TMfpPtrTuqs::LoadFromDataFile(const QString& AFileName, bool IgnoreNonExist) {
    const auto readFailure = [this](const QString&) { return rec::ReadErrorMessage(FileName); };
    return rec::LoadItems<TMfpPtrTuq>(*this, AFileName, IgnoreNonExist, R, 1, /*zeroLengthResult=*/false,
                                      readFailure, platform::ShowMessage, /*reportShortFile=*/false,
                                      /*cutRecordFails=*/true);
}

bool TMfpPtrTuqs::SaveToDataFile(const QString& AFileName, bool AskOverwrite) {
    if (!rec::MayWrite(AFileName, AskOverwrite)) return false;
    rec::RecordFileWriter out(AFileName, R);
    return rec::SaveItems<TMfpPtrTuq>(*this, out, R, 1, /*emptyResult=*/false,
                                      rec::WriteErrorMessage(AFileName), platform::ShowMessage);
}

TMfpPtrTuq* TMfpPtrTuqs::GetItemsByCID(qint32 Cid) const {
    // Entries that are not live are passed over, so a number that also stands in a deleted entry
    // still leads to the live one.
    for (TMfpPtrTuq* e : m_items)
        if (e->Inv_Cid() == Cid && isLive(*e)) return e;
    return nullptr;
}

void TMfpPtrTuqs::SetItemsByCID(qint32 Cid, const TMfpPtrTuq& Value) {
    const TMfpPtrTuq copy = Value; // Value may be one of the entries changed below
    // Unlike the lookup, this also overwrites entries that are not live.
    for (TMfpPtrTuq* e : m_items)
        if (e->Inv_Cid() == Cid) e->Assign(copy);
}

int TMfpPtrTuqs::GetOpenSlot(bool) const {
    // Gives the file record number, one more than the index: if only entry 4 is not live, the
    // result is 5.
    for (int i = 0; i < Count(); ++i)
        if (!isLive(*m_items[size_t(i)])) return i + 1;
    return -1;
}
