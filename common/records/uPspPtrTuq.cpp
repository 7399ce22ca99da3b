/*
 * Reads, writes and searches the pointer entries, leaving the record work to the shared LoadItems
 * and SaveItems and choosing only their options. SaveToDataFile owns its writer and lets SaveItems
 * commit, while WritePointerFile fills a writer whose owner must commit it. The name lookup
 * excludes only the flag "y", but the search for a free place takes whatever is not "n", so an
 * entry with a blank flag can be returned by both.
 */
#include "records/uPspPtrTuq.h"

#include "config/uZynCommon.h"
#include "util/uJxUtils.h"

TPspPtrTuqs PspPtrTuqs;

namespace {
constexpr int R = TPspPtrTuqs::RecordLength;

QString key(const QString& s) { return Trim(s).toLower(); }
} // namespace

bool TPspPtrTuqs::Execute(const QString& AFileName, bool IgnoreNonExist) {
    const bool ok = LoadFromDataFile(AFileName, IgnoreNonExist);
    if (ok) FileName = AFileName;
    return ok;
}

bool TPspPtrTuqs::LoadFromDataFile(const QString& AFileName, bool IgnoreNonExist) {
    // Drops the text it is given and names the file instead. FileName is read when the failure
    // occurs, not when the lambda is made.
    const auto readFailure = [this](const QString&) { return rec::ReadErrorMessage(FileName); };
    const bool ok = rec::LoadItems<TPspPtrTuq>(*this, AFileName, IgnoreNonExist, R, 1, /*zeroLengthResult=*/false,
                                               readFailure, LogAndShow, /*reportShortFile=*/true,
                                               /*cutRecordFails=*/true);
    IsLoaded = ok;
    return ok;
}

bool TPspPtrTuqs::WritePointerFile(const QString& AFileName, rec::RecordFileWriter& out) const {
    return rec::SaveItems<TPspPtrTuq>(*this, out, R, 1, /*emptyResult=*/true, rec::WriteErrorMessage(AFileName),
                                      LogAndShow, /*commitNow=*/false);
}

bool TPspPtrTuqs::SaveToDataFile(const QString& AFileName, bool AskOverwrite) {
    if (!rec::MayWrite(AFileName, AskOverwrite)) return false;
    rec::RecordFileWriter out(AFileName, R);
    return rec::SaveItems<TPspPtrTuq>(*this, out, R, 1, /*emptyResult=*/true, rec::WriteErrorMessage(AFileName),
                                      LogAndShow);
}

TPspPtrTuq* TPspPtrTuqs::GeTPspPtrByName(const QString& Name) const {
    const QString want = key(Name);
    for (const auto& e : m_items)
        if (key(e->Psp_Name()) == want && !IsSameText(e->Psp_Del_Flag(), QStringLiteral("y"))) return e;
    return nullptr;
}

// With the flags "n", "y", "n" the result is 2; subtract 1 before using it as an index for Items.
int TPspPtrTuqs::GetOpenSlot(bool) const {
    for (int i = 0; i < Count(); ++i)
        if (!IsSameText(m_items[size_t(i)]->Psp_Del_Flag(), QStringLiteral("n"))) return i + 1;
    return -1;
}

bool TPspPtrTuqs::DumpToFile(const QString&) const { return false; }
