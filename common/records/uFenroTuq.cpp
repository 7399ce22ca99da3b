/*
 * Loads, saves and searches a collection of materials held as fixed-length records, and finds
 * places for new ones. The index of an item is shared with the pointer file: entry i describes
 * item i, so a deleted material keeps its position until it is reused. Loading goes through
 * Execute when the name should be remembered for Refresh. Adding goes through PlaceNew, which
 * compares the pointer entries with the items in memory and then either reuses a dead item or
 * appends one. Saving the pair builds the pointer entries afresh from the items.
 */
#include "records/uFenroTuq.h"

#include "config/uDirectTuq.h"
#include "platform/Dialogs.h"
#include "records/uMatPtrTuq.h"
#include "util/uJxUtils.h"
#include "util/uLogFile.h"

#include <algorithm>

TFenroTuqs FenroTuqs;

namespace {
constexpr int R = TFenroTuq::RecordLength;
constexpr int K = TFenroTuq::RecordsPerItem;

// Trimming comes before the stars are removed, so "ni*" gives "NI", but "ni *" gives "NI " with
// its inner blank kept.
QString upperNoStar(const QString& s) { return Trim(s).toUpper().remove(QLatin1Char('*')); }
} // namespace

// ---- TFenroTuq ----

QStringList TFenroTuq::Elmts() const {
    // Gives all 30 symbols whatever Nel says, so positions in the list stay aligned with Anals().
    QStringList l;
    for (int i = 1; i <= 30; ++i) l << Elmt(i);
    return l;
}

int TFenroTuq::GetElementIndex(const QString& Element) const {
    const QString want = Trim(Element).toUpper();
    // Nel is a word read from the file and may hold more than the 30 symbols there are, so it is
    // capped before it drives the loop.
    const int n = std::min<int>(Nel(), 30);
    for (int i = 1; i <= n; ++i)
        if (Trim(Elmt(i)).toUpper() == want) return i;
    return 0;
}

// The star is removed from the stored symbol only. Asking for "NI" finds a stored "NI*", but
// asking for "NI*" matches none of the analysis lines; GetElementIndex, which keeps stars, is the
// one to use for that.
float TFenroTuq::GetValByElmt(const QString& Element) const {
    const QString e = Trim(Element).toUpper();
    // The balance element is tested first, so it gives Balan even when it is also listed among the
    // analyses. An empty Element with an empty Bal ends here too.
    if (e == Trim(Bal()).toUpper()) return Balan();
    const int n = std::min<int>(Nel(), 30);
    for (int i = 1; i <= n; ++i)
        if (upperNoStar(Elmt(i)) == e) return Anal(i);
    // An absent element gives the same 0 as an analysis of zero; callers that must tell them apart
    // need GetElementIndex.
    return 0;
}

QString TFenroTuq::FurCodes() const {
    QString s;
    for (int i = 1; i <= 5; ++i) s += Fcodes(i);
    return s;
}

// ---- TFenroTuqs: loading and saving ----

TFenroTuq* TFenroTuqs::Add() { return TTuqCollection::Add(); }

// FileName changes only after a successful load, so a failed attempt leaves Refresh pointing at
// the previous file.
bool TFenroTuqs::Execute(const QString& AFileName, bool bIgnoreNonExist) {
    const bool ok = LoadFromDataFile(AFileName, bIgnoreNonExist, false);
    if (ok) FileName = AFileName;
    return ok;
}

bool TFenroTuqs::LoadFromDataFile(const QString& AFileName, bool bIgnoreNonExist, bool) {
    return rec::LoadItems<TFenroTuq>(
        *this, AFileName, bIgnoreNonExist, R, K, /*zeroLengthResult=*/true,
        [&](const QString& err) { return QStringLiteral("Error reading %1: %2").arg(FileName, err); },
        platform::ShowMessage);
}

bool TFenroTuqs::SaveToDataFile(const QString& AFileName, bool AskOverwrite) {
    // The permission check must precede the writer, so that a refusal ends the save before any
    // output is set up for the file.
    if (!rec::MayWrite(AFileName, AskOverwrite)) return false;
    rec::RecordFileWriter out(AFileName, R);
    return rec::SaveItems<TFenroTuq>(*this, out, R, K, /*emptyResult=*/false, rec::WriteErrorMessage(AFileName),
                                     platform::ShowMessage);
}

bool TFenroTuqs::SaveToDataAndPtrFile(const QString& AFileData, const QString& AFilePtr) {
    // Without items the data file gets its header alone, the result is False and the pointer
    // file is left as it was.
    if (Count() == 0) return SaveToDataFile(AFileData, false);
    const auto writeData = [&](rec::RecordFileWriter& out) {
        // The commit is held back here because SavePair has to replace both files together;
        // committing at this point could leave new data beside old pointers.
        return rec::SaveItems<TFenroTuq>(*this, out, R, K, false, rec::WriteErrorMessage(AFileData),
                                         platform::ShowMessage, /*commitNow=*/false);
    };
    // The entries come from the same items in memory that writeData stores, and the old pointer
    // file is not consulted.
    const auto writePtr = [&](rec::RecordFileWriter& out) {
        TMatPtrTuqs ptrs;
        PointerEntries(ptrs);
        return ptrs.WritePointerFile(AFilePtr, out);
    };
    return rec::SavePair(AFileData, R, writeData, AFilePtr, TMatPtrTuqs::RecordLength, writePtr,
                         platform::ShowMessage);
}

void TFenroTuqs::PointerEntries(TMatPtrTuqs& ptrs) const {
    // One entry per item, blank for a deleted one, then blank entries up to the smallest
    // multiple of 400 that leaves at least two blank entries after the last material.
    const int count = Count();
    // Integer division rounds up to whole blocks. With blocks of 400, 398 items give (398 + 2 +
    // 399) / 400 = 1 block, while 399 items give 800 / 400 = 2 blocks, since one block would leave
    // a single blank entry.
    const int entries =
        (count + 2 + TMatPtrTuq::BlockEntries - 1) / TMatPtrTuq::BlockEntries * TMatPtrTuq::BlockEntries;
    ptrs.Clear();
    ptrs.reserve(entries);
    for (int i = 0; i < count; ++i) {
        // An entry is added for a deleted item as well; skipping it would shift all later entries
        // away from their items.
        TMatPtrTuq* e = ptrs.Add();
        const TFenroTuq& m = *m_items[size_t(i)];
        if (m.IsLive()) e->SetKeys(m.NameField(), m.LotField(), m.AcctField());
    }
    while (ptrs.Count() < entries) ptrs.Add();
}

// ---- places for new materials ----

bool TFenroTuqs::LoadPointerEntries(const QString& AFilePtr, TMatPtrTuqs& ptrs) const {
    if (!ptrs.LoadFromDataFile(AFilePtr, true)) return false;
    // The pointer file is derived from the data file: an entry that disagrees with its
    // material (blank over a live material, keys over a deleted one, other keys) is taken
    // from the material, so that no live place is ever handed out.
    const int n = std::min(Count(), ptrs.Count());
    int disagreeing = 0;
    for (int i = 0; i < n; ++i) {
        const TFenroTuq& m = *m_items[size_t(i)];
        TMatPtrTuq& e = *ptrs.Items(i);
        TMatPtrTuq want;
        if (m.IsLive()) want.SetKeys(m.NameField(), m.LotField(), m.AcctField());
        // Both must be blank, or both filled with the same name and lot. A different account alone
        // does not count as a disagreement.
        const bool agrees =
            want.IsBlank() == e.IsBlank() &&
            (e.IsBlank() || (IsSameText(e.Mat(), want.Mat()) && IsSameText(e.Lot(), want.Lot())));
        if (agrees) continue;
        ++disagreeing;
        // Only the entries in memory are corrected; the pointer file on disk is not written here.
        e.Assign(want);
    }
    if (disagreeing > 0)
        LogToFile(
            QStringLiteral("%1: %2 pointer entries disagreed with the materials of %3; they were rebuilt "
                           "from the materials.")
                .arg(AFilePtr)
                .arg(disagreeing)
                .arg(FileName.isEmpty() ? QStringLiteral("the data file") : FileName));
    return true;
}

int TFenroTuqs::ReclaimIndexFromPtrs(const QString& AFilePtr) {
    return ReclaimFrom(AFilePtr, nullptr);
}

int TFenroTuqs::ReclaimIndexFromPtrs(const QString& AFilePtr, QStringList& ReclaimedSessionList) {
    return ReclaimFrom(AFilePtr, &ReclaimedSessionList);
}

// The first pass finds the last used entry, the second the first blank one before it. With entries
// A, blank, B, blank, the last used index is 2 and the result is 1; the trailing blank is never
// offered. An unreadable pointer file also gives -1, which PlaceNew treats as "append".
int TFenroTuqs::ReclaimFrom(const QString& AFilePtr, QStringList* session) const {
    TMatPtrTuqs ptrs;
    if (!LoadPointerEntries(AFilePtr, ptrs)) return -1;
    int last = -1;
    for (int i = ptrs.Count() - 1; i >= 0; --i)
        if (!ptrs.Items(i)->IsBlank()) {
            last = i;
            break;
        }
    for (int i = 0; i < last; ++i) {
        if (!ptrs.Items(i)->IsBlank()) continue;
        if (i < Count() && m_items[size_t(i)]->IsLive()) continue; // a live material without a name
        // Without a session list nothing remembers the choice: the same index is returned again
        // until a live material occupies it. With a list, a place already handed out is passed
        // over even while its item is still not live.
        if (!session) return i;
        const QString key = QString::number(i);
        if (session->contains(key)) continue;
        session->append(key);
        return i;
    }
    return -1;
}

bool TFenroTuqs::PlaceNew(const QString& AFilePtr, QStringList* session, int& result, int& reclaimed,
                          TFenroTuq*& place) {
    reclaimed = session ? ReclaimIndexFromPtrs(AFilePtr, *session) : ReclaimIndexFromPtrs(AFilePtr);
    // This must be tested before Items(reclaimed) is used. With a session list, the refused index
    // has already been added to it.
    if (reclaimed >= Count()) {
        platform::ShowError(QStringLiteral("ERROR: Failed Reclaiming Data: File %1.  Cannot continue").arg(AFilePtr));
        place = nullptr;
        result = -1;
        return false;
    }
    if (reclaimed >= 0) {
        place = Items(reclaimed);
        result = reclaimed;
    } else {
        place = Add();
        // Count() is read after Add, so the result is one more than the index of the new item:
        // with 5 items held, the new one has index 5 and the result is 6. A reused place returns
        // its plain index, so callers must not treat the two alike.
        result = Count();
    }
    return true;
}

int TFenroTuqs::AddFenroItem(const QString& AFilePtr, TFenroTuq& FenroTuq) {
    int result, idx;
    TFenroTuq* place;
    if (!PlaceNew(AFilePtr, nullptr, result, idx, place)) return -1;
    // Marks the caller's object as live too, not just the stored copy. It has to happen before
    // Assign, or the copy would carry the old Nptr and its place could be reclaimed.
    FenroTuq.SetNptr(1);
    place->Assign(FenroTuq);
    return result;
}

int TFenroTuqs::AddFenroItem(const QString& AFilePtr, TFenroTuq& FenroTuq, TFenroTuq*& Dest) {
    int result, idx;
    if (!PlaceNew(AFilePtr, nullptr, result, idx, Dest)) return -1;
    FenroTuq.SetNptr(1);
    Dest->Assign(FenroTuq);
    Dest->SetNptr(1);
    return result;
}

// Only finds the place and copies nothing into it. A reused item still holds its former contents,
// so the caller must fill Dest and set Nptr to 1. Idx tells the cases apart: the reused index, or
// -1 after an append.
int TFenroTuqs::AddFenroItem(const QString& AFilePtr, int& Idx, TFenroTuq*& Dest) {
    int result;
    if (!PlaceNew(AFilePtr, nullptr, result, Idx, Dest)) return -1;
    if (Idx < 0) Idx = -1;
    return result;
}

int TFenroTuqs::AddFenroItem(const QString& AFilePtr, TFenroTuq& FenroTuq, QStringList& ReclaimedSessionList) {
    int result, idx;
    TFenroTuq* place;
    if (!PlaceNew(AFilePtr, &ReclaimedSessionList, result, idx, place)) return -1;
    FenroTuq.SetNptr(1);
    place->Assign(FenroTuq);
    return result;
}

int TFenroTuqs::AddFenroItem(const QString& AFilePtr, TFenroTuq& FenroTuq, QStringList& ReclaimedSessionList,
                             TFenroTuq*& Dest) {
    int result, idx;
    if (!PlaceNew(AFilePtr, &ReclaimedSessionList, result, idx, Dest)) return -1;
    FenroTuq.SetNptr(1);
    Dest->Assign(FenroTuq);
    return result;
}

// ---- lookups ----

TFenroTuq* TFenroTuqs::GetItemsByName(const QString& Value) const {
    // Names may repeat across lots; the first live one in file order wins.
    for (const auto& m : m_items)
        if (m->Nptr() == 1 && IsSameText(m->Name_X(), Value)) return m;
    return nullptr;
}

TFenroTuq* TFenroTuqs::GetItemsByNameLot(const QString& sName, const QString& sLot) const {
    const int i = GetIndexOfMatLot(sName, sLot);
    return i < 0 ? nullptr : m_items[size_t(i)];
}

int TFenroTuqs::GetIndexOfMatLot(const QString& sName, const QString& sLot) const {
    for (int i = 0; i < Count(); ++i) {
        const TFenroTuq& m = *m_items[size_t(i)];
        if (m.Nptr() == 1 && IsSameText(m.Name_X(), sName) && IsSameText(m.Lot(), sLot)) return i;
    }
    return -1;
}

TFenroTuq* TFenroTuqs::GetItemByLicenseNo(const QString& sLicNo) const {
    for (const auto& m : m_items)
        if (m->Nptr() == 1 && IsSameText(m->Zyn_Lic_No(), sLicNo)) return m;
    return nullptr;
}

int TFenroTuqs::GetUsedCount() const {
    int n = 0;
    // Counts any nonzero Nptr, whereas the lookups accept exactly 1; an item with Nptr 2 is
    // counted here but not found by name.
    for (const auto& m : m_items)
        if (m->Nptr() != 0) ++n;
    return n;
}

QStringList TFenroTuqs::UsedElements() const {
    QStringList l;
    for (const auto& m : m_items) {
        const int n = std::min<int>(m->Nel(), 30);
        for (int i = 1; i <= n; ++i) l << m->Elmt(i);
        l << m->Bal();
    }
    // Sorting must come first, since unique removes only neighbouring duplicates. The comparison
    // respects case, so "NI" and "Ni" remain two entries, and an empty balance element yields an
    // empty entry.
    std::sort(l.begin(), l.end());
    l.erase(std::unique(l.begin(), l.end()), l.end());
    return l;
}

QString TFenroTuqs::GetU_El(int Index) {
    // The list is rebuilt from all items on each call, so valid indexes can shift when items
    // change, and a loop over U_El repeats the whole scan for each element.
    const QStringList l = UsedElements();
    m_uElCnt = int(l.size());
    if (Index < 0 || Index >= l.size())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return l.at(Index);
}

int TFenroTuqs::GetU_ElCnt() {
    m_uElCnt = int(UsedElements().size());
    return m_uElCnt;
}

// Leaves the material not live, unlike SetDefaults. Fields not named below, such as Bcost, Ecost,
// Matusc and Mfp1 to Mfp4, keep their values; Clear() resets the whole object.
void TFenroTuqs::MatClr(TFenroTuq& m, const QString& def_mtype, const QString& def_vendor) {
    m.SetNptr(0);
    // A braced list in a range-for needs elements of one type, so the setters are grouped by
    // parameter: floats, then words, then texts. A new field belongs in the group of its type.
    for (auto setter : {&TFenroTuq::SetCost, &TFenroTuq::SetStcost, &TFenroTuq::SetQuant, &TFenroTuq::SetRes,
                        &TFenroTuq::SetBquant, &TFenroTuq::SetReopt, &TFenroTuq::SetBalan, &TFenroTuq::SetMaxuse,
                        &TFenroTuq::SetMinuse, &TFenroTuq::SetMrecv, &TFenroTuq::SetOrg_Book_Qty,
                        &TFenroTuq::SetOrg_Cost_Lb})
        (m.*setter)(0);
    for (auto setter : {&TFenroTuq::SetAcurcy, &TFenroTuq::SetNcom, &TFenroTuq::SetNsubs, &TFenroTuq::SetNel})
        (m.*setter)(0);
    for (int i = 1; i <= 30; ++i) m.SetAnal(i, 0);
    for (int i = 1; i <= 20; ++i) m.SetSubqty(i, 0);
    m.SetOcost(0.00001f);
    m.SetPunit(1);
    m.SetAnalm(1);
    for (auto setter : {&TFenroTuq::SetTag, &TFenroTuq::SetRank, &TFenroTuq::SetFile_X, &TFenroTuq::SetDrec,
                        &TFenroTuq::SetDlast, &TFenroTuq::SetR_Time, &TFenroTuq::SetR_ss, &TFenroTuq::SetOrg_name,
                        &TFenroTuq::SetOrg_Lot, &TFenroTuq::SetOrg_Drec, &TFenroTuq::SetDel_From,
                        &TFenroTuq::SetDel_Date, &TFenroTuq::SetLname, &TFenroTuq::SetX_Chars, &TFenroTuq::SetDlc,
                        &TFenroTuq::SetXxx, &TFenroTuq::SetIs4sal, &TFenroTuq::SetBal, &TFenroTuq::SetName_X,
                        &TFenroTuq::SetLot, &TFenroTuq::SetAcct, &TFenroTuq::SetLoc, &TFenroTuq::SetPrityp,
                        &TFenroTuq::SetUnam, &TFenroTuq::SetClass_X, &TFenroTuq::SetZyn_Lic_No})
        (m.*setter)(QString());
    for (int i = 1; i <= 2; ++i) m.SetComent(i, QString());
    for (int i = 1; i <= 30; ++i) m.SetElmt(i, QString());
    for (int i = 1; i <= 20; ++i) m.SetSublot(i, QString());
    for (int i = 1; i <= 5; ++i) m.SetFcodes(i, QString());
    m.SetMtype(def_mtype);
    // A default vendor that begins with six question marks is stored as empty; any other text is
    // passed on as given.
    m.SetVendor(def_vendor.left(6) == QLatin1String("??????") ? QString() : def_vendor);
    m.SetRunits(QStringLiteral("n"));
    m.SetWa(QStringLiteral("n"));
    m.SetStar(QStringLiteral("n"));
}

// ---- defaults of a new material ----

void TFenroTuq::SetDefaults() {
    const int accuracy = DirectTuq.Def_accurcy();
    // Tested before the first setter and before the narrowing cast, which would turn 65536 into 0.
    if (accuracy < 0 || accuracy > 0xFFFF)
        throw ERangeError("SetDefaults: default accuracy " + std::to_string(accuracy) +
                          " does not fit in a word");
    SetNptr(1);
    SetBal(DirectTuq.Def_bal().trimmed());
    SetClass_X(DirectTuq.Def_class().trimmed());
    SetFile_X(DirectTuq.Def_file().trimmed());
    SetAcct(QStringLiteral("DUMMY"));
    SetWa(DirectTuq.Def_wa().trimmed());
    SetMatusc(DirectTuq.Def_usc().trimmed());
    SetAcurcy(quint16(accuracy));
    SetMtype(DirectTuq.Def_mtype());
    SetVendor(DirectTuq.Def_vendor());
    SetOcost(0.00001f);
    SetMaxuse(100);
    SetRank(QString());
    SetPunit(1);
    SetRunits(QStringLiteral("n"));
    SetMrecv(100);
    SetStcost(0);
    SetBalan(100);
    SetStar(QStringLiteral("n"));
}
