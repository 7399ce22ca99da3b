/*
 * Loads, searches, saves and lists the material limit records, and rebuilds the pointer file that
 * goes with them. Entry i of the pointer file describes item i here, so deleted records keep their
 * places in memory and on disk. The pair save depends on that match: it reads the old pointer
 * entries to learn which places were live, then builds a new list of the same length as the data.
 * Element and name lookups compare trimmed, lower-cased text through one key function.
 */
#include "records/uPspDatTuq.h"

#include "config/uZynCommon.h"
#include "platform/Dialogs.h"
#include "records/uPspPtrTuq.h"
#include "util/uJxUtils.h"

#include <algorithm>

TPspDatTuqs PspDatTuqs;

namespace {
constexpr int R = TPspDatTuqs::RecordLength;

QString key(const QString& s) { return Trim(s).toLower(); }
} // namespace

// ---- TPspDatTuq ----

int TPspDatTuq::slotOf(const QString& El) const {
    const QString want = key(El);
    // The count comes from the file and is not trusted as a loop limit: 45 is cut to 30, and zero
    // or a negative count runs no pass and finds nothing.
    const int used = std::min<qint32>(FPsp_iCnt, MaxElements);
    for (int i = 1; i <= used; ++i)
        if (key(Psp_El(i)) == want) return i;
    return 0;
}

bool TPspDatTuq::ElemMinMax(const QString& El, float& Min, float& Max, bool& MandatoryValue) const {
    const int i = slotOf(El);
    if (i == 0) return false;
    MandatoryValue = Trim(Psp_Report(i)) == QLatin1String("*");
    Min = Psp_Min(i);
    Max = Psp_Max(i);
    return true;
}

// The full overload needs somewhere to put the report flag; it is dropped here.
bool TPspDatTuq::ElemMinMax(const QString& El, float& Min, float& Max) const {
    bool mandatory = false;
    return ElemMinMax(El, Min, Max, mandatory);
}

// When the element is not found InRange keeps its old value too, so test the result before using
// it. With limits 0.5 and 1.5 a Value of 1.5 is in range; a NaN is not, because both comparisons
// fail.
bool TPspDatTuq::ElemMinMax(const QString& El, float Value, float& Min, float& Max, bool& MandatoryValue,
                            bool& InRange) const {
    if (!ElemMinMax(El, Min, Max, MandatoryValue)) return false;
    InRange = Min <= Value && Value <= Max;
    return true;
}

// ---- TPspDatTuqs ----

bool TPspDatTuqs::Execute(const QString& AFileName, bool IgnoreNonExist) {
    const bool ok = LoadFromDataFile(AFileName, IgnoreNonExist);
    if (ok) FileName = AFileName;
    return ok;
}

bool TPspDatTuqs::LoadFromDataFile(const QString& AFileName, bool bIgnoreNonExist) {
    Clear();
    // Created before the existence test and alive until the method returns, so the test, the open
    // and the reads all take place under the same lock object.
    rec::LoadLock folder(AFileName);
    if (!rec::DataFileExists(folder.fileToRead(AFileName))) {
        if (!bIgnoreNonExist) LogAndShow(rec::MissingFileMessage(AFileName));
        IsLoaded = false;
        return false;
    }
    FileName = AFileName;
    rec::RecordFileReader in(R, 1);
    // A file shorter than its header, a record that cannot be read or a last record cut
    // short: the records read before it stay.
    bool ok = in.open(AFileName, folder) && in.recordCount() >= 1 && in.tailBytes() == 0;
    // Entered even when ok is already false, so a damaged file still yields its whole records.
    // With 1300 bytes there is the header, one specification and 276 bytes over: one item is
    // loaded and the result is false.
    if (in.recordCount() >= 1) {
        reserve(int(in.itemCount()));
        in.forEachItem(
            [&](const unsigned char* block) {
                rec::Reader r{block, R};
                TPspDatTuq::Layout(r, *Add());
            },
            [&](const QString&) { ok = false; });
    }
    // Failed records only cleared ok above, so a load gives one message however many records
    // failed.
    if (!ok) LogAndShow(rec::ReadErrorMessage(FileName));
    IsLoaded = ok;
    return ok;
}

bool TPspDatTuqs::SaveToDataFile(const QString& AFileName, bool AskOverwrite) {
    if (!rec::MayWrite(AFileName, AskOverwrite)) return false;
    rec::RecordFileWriter out(AFileName, R);
    return rec::SaveItems<TPspDatTuq>(*this, out, R, 1, /*emptyResult=*/true, rec::WriteErrorMessage(AFileName),
                                      LogAndShow);
}

bool TPspDatTuqs::SaveToDataAndPtrFile(const QString& AFileData, const QString& AFilePtr) {
    // With commitNow false the data file is filled but not yet put in place; SavePair needs both
    // files ready before either is replaced.
    const auto writeData = [&](rec::RecordFileWriter& out) {
        return rec::SaveItems<TPspDatTuq>(*this, out, R, 1, /*emptyResult=*/true, rec::WriteErrorMessage(AFileData),
                                          LogAndShow, /*commitNow=*/false);
    };
    const auto writePtr = [&](rec::RecordFileWriter& out) {
        TPspPtrTuqs ptrs;
        // The old file is read before the pair save replaces it, since it alone tells which places
        // were live. If it is missing there are no entries, live stays false throughout and each
        // new entry gets the flag "y".
        ptrs.LoadFromDataFile(AFilePtr, /*IgnoreNonExist=*/true);
        std::vector<bool> live(size_t(Count()), false);
        for (int i = 0; i < ptrs.Count(); ++i) {
            const TPspPtrTuq& e = *ptrs.Items(i);
            if (e.Psp_Del_Flag() != QLatin1String("n")) continue;
            if (i >= Count()) continue; // an entry after the last record has nothing to describe
            live[size_t(i)] = true;
            // A differing data flag is only shown to the user. The place stays live, and its new
            // pointer entry is written with "n".
            const TPspDatTuq& d = *m_items[size_t(i)];
            if (d.Psp_Del_Flag() != QLatin1String("n"))
                platform::ShowMessage(QStringLiteral("PspName %1 flag \"%2\", Ptr flag \"%3\"")
                                          .arg(d.Psp_Name(), d.Psp_Del_Flag(), e.Psp_Del_Flag()));
        }
        // The old entries can go now that live holds what was needed from them. For three records
        // with live true, false, true the new list is "n", a blank "y" entry, "n".
        ptrs.Clear();
        ptrs.reserve(Count());
        for (int i = 0; i < Count(); ++i) {
            TPspPtrTuq* e = ptrs.Add();
            if (!live[size_t(i)]) {
                // The blank entry holds the place; leaving it out would shift each later entry
                // away from its record.
                e->SetPsp_Del_Flag(QStringLiteral("y"));
                continue;
            }
            const TPspDatTuq& d = *m_items[size_t(i)];
            e->SetPsp_Name(d.Psp_Name());
            e->SetPsp_Lname(d.Psp_Lname());
            e->SetPsp_Class(d.Psp_Class());
            e->SetPsp_Vendor(d.Psp_Vendor());
            e->SetPsp_DateCreated(QString::number(d.Dcr()));
            e->SetPsp_Del_Flag(QStringLiteral("n"));
        }
        return ptrs.WritePointerFile(AFilePtr, out);
    };
    return rec::SavePair(AFileData, R, writeData, AFilePtr, TPspPtrTuqs::RecordLength, writePtr, LogAndShow);
}

// Only "y" rules a record out, so one with a blank flag is found, and a deleted record does not
// hide a later one of the same name.
TPspDatTuq* TPspDatTuqs::GetPspDatByName(const QString& Name) const {
    const QString want = key(Name);
    for (const auto& d : m_items)
        if (key(d->Psp_Name()) == want && !IsSameText(d->Psp_Del_Flag(), QStringLiteral("y"))) return d;
    return nullptr;
}

bool TPspDatTuqs::DumpToFile(const QString& AFileName) const {
    // leftJustified pads but does not cut, so a value longer than its column would push the rest
    // of the line to the right.
    const auto s = [](const QString& v, int width) { return v.leftJustified(width); };
    QString text;
    for (const auto& d : m_items) {
        text += d->Psp_Del_Flag().rightJustified(1) +
                QString::asprintf("  %5d  %5d  %5d  %5d ", d->Dcr(), d->Dch(), d->Chg_Count(), d->Psp_iCnt()) +
                s(d->Psp_Name(), 10) + QLatin1Char(' ') + s(d->Psp_Lname(), 15) + QLatin1Char(' ') +
                s(d->Psp_Class(), 6) + QLatin1Char(' ') + s(d->Psp_Vendor(), 6) + QStringLiteral("\r\n");
        // The four lines share columns 8 characters wide: 5 + 3 for the symbol, 5 + 1 + 2 for the
        // flag, 7 + 1 for each limit. A limit such as 1234.567 needs 8 digits and signs and moves
        // the columns after it.
        QString els, flags, mins, maxs;
        // Runs over all 30 slots, not just the used ones, so the listing also shows what the
        // unused slots hold.
        for (int i = 1; i <= TPspDatTuq::MaxElements; ++i) {
            els += d->Psp_El(i).rightJustified(5) + QStringLiteral("   ");
            flags += QStringLiteral("     ") + d->Psp_Report(i).rightJustified(1) + QStringLiteral("  ");
            mins += QString::asprintf("%7.3f ", double(d->Psp_Min(i)));
            maxs += QString::asprintf("%7.3f ", double(d->Psp_Max(i)));
        }
        text += els + QStringLiteral("\r\n") + flags + QStringLiteral("\r\n") + mins + QStringLiteral("\r\n") + maxs +
                QStringLiteral("\r\n");
    }
    // The tests run from left to right and stop at the first failure, so commit is reached only
    // after a complete write.
    platform::AtomicFile out(AFileName);
    if (!out.open() || !out.write(platform::toAnsi(text)) || !out.commit()) {
        LogAndShow(rec::WriteErrorMessage(AFileName));
        return false;
    }
    return true;
}
