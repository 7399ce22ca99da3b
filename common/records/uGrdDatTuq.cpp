/*
 * Gives grades their stage-dependent fields and element lookups, and loads, saves and searches the
 * collection of them. A grade keeps parallel lists for three stages, and the stage set through
 * SetMorT decides which one the generic accessors reach. After a load, the line counts are
 * recomputed or capped before callers use them. Saving the pair derives one pointer entry per
 * grade by position, combining the grades in memory, the live flags of the old pointer file and
 * the grades the caller names as just deleted. Lookups differ in how they treat deleted grades, so
 * the choice of method matters.
 */
#include "records/uGrdDatTuq.h"

#include "platform/Dialogs.h"
#include "records/uGrdPtrTuq.h"
#include "util/uJxUtils.h"
#include "util/uLogFile.h"

#include <algorithm>

TGrdDatTuqs GrdDatTuqs;

namespace {
// Taken from the class, so loading and both ways of saving use one record layout.
constexpr int R = TGrdDatTuq::RecordLength;
constexpr int K = TGrdDatTuq::RecordsPerItem;


// The two flag words used in both the grades and the pointer entries: "n" marks a live one, "y" a
// deleted one.
const QString kNo = QStringLiteral("n");
const QString kYes = QStringLiteral("y");

// The number of the last line that is not blank after trimming; 0 when all are blank.
template <class Get> int lastNonBlank(Get get) {
    for (int i = TGrdDatTuq::MaxLines; i >= 1; --i)
        if (!Trim(get(i)).isEmpty()) return i;
    return 0;
}
} // namespace

// ---- the stage ----

QString TGrdDatTuq::MorT() const {
    // With no stage set the word is empty, and SetMorT turns an empty word back into Stage::None,
    // so a saved word can be restored as it was.
    switch (m_session.stage) {
    case Stage::Mix:
        return QStringLiteral("mix");
    case Stage::Int:
        return QStringLiteral("int");
    case Stage::Tap:
        return QStringLiteral("tap");
    case Stage::None:
        break;
    }
    return QString();
}

void TGrdDatTuq::SetMorT(const QString& Value) {
    // Case is ignored but blanks are not, so " mix" is not recognised. An unknown word clears the
    // stage rather than keeping the former one, after which the stage setters silently drop their
    // values.
    const QString v = Value.toLower();
    if (v == QLatin1String("mix"))
        m_session.stage = Stage::Mix;
    else if (v == QLatin1String("int"))
        m_session.stage = Stage::Int;
    else if (v == QLatin1String("tap"))
        m_session.stage = Stage::Tap;
    else
        m_session.stage = Stage::None;
}

// Each stage accessor forwards to the typed accessor of the stage set; with none set the
// getter gives Empty and the setter does nothing.
#define GRD_STAGE_ARRAY(Prop, Type, ParamType, Empty)                                                        \
    Type TGrdDatTuq::Get_##Prop(int Index) const {                                                           \
        switch (m_session.stage) {                                                                           \
        case Stage::Mix:                                                                                     \
            return C_##Prop(Index);                                                                          \
        case Stage::Int:                                                                                     \
            return I_##Prop(Index);                                                                          \
        case Stage::Tap:                                                                                     \
            return F_##Prop(Index);                                                                          \
        case Stage::None:                                                                                    \
            break;                                                                                           \
        }                                                                                                    \
        return Empty;                                                                                        \
    }                                                                                                        \
    void TGrdDatTuq::Set_##Prop(int Index, ParamType Value) {                                                \
        switch (m_session.stage) {                                                                           \
        case Stage::Mix:                                                                                     \
            SetC_##Prop(Index, Value);                                                                       \
            break;                                                                                           \
        case Stage::Int:                                                                                     \
            SetI_##Prop(Index, Value);                                                                       \
            break;                                                                                           \
        case Stage::Tap:                                                                                     \
            SetF_##Prop(Index, Value);                                                                       \
            break;                                                                                           \
        case Stage::None:                                                                                    \
            break;                                                                                           \
        }                                                                                                    \
    }

// The stage picks the prefix: mix reads and writes the C_ fields, int the I_ fields and tap the F_
// fields. After SetMorT("tap"), Get_El(3) returns F_El(3). Set the stage before using any of
// these, since the same call reaches another list once it changes.
GRD_STAGE_ARRAY(El, QString, const QString&, QString())
GRD_STAGE_ARRAY(Amin, float, float, 0.0f)
GRD_STAGE_ARRAY(Amax, float, float, 0.0f)
GRD_STAGE_ARRAY(Rec, float, float, 0.0f)
GRD_STAGE_ARRAY(Con, float, float, 0.0f)
GRD_STAGE_ARRAY(Rcode, QString, const QString&, QString())
GRD_STAGE_ARRAY(Rmat, QString, const QString&, QString())
GRD_STAGE_ARRAY(Rmin, float, float, 0.0f)
GRD_STAGE_ARRAY(Rmax, float, float, 0.0f)
GRD_STAGE_ARRAY(Polb, QString, const QString&, QString())
GRD_STAGE_ARRAY(Line, QString, const QString&, QString())

#undef GRD_STAGE_ARRAY

#define GRD_STAGE_COUNT(Prop)                                                                                \
    int TGrdDatTuq::Get##Prop() const {                                                                      \
        switch (m_session.stage) {                                                                           \
        case Stage::Mix:                                                                                     \
            return FC_##Prop;                                                                                \
        case Stage::Int:                                                                                     \
            return FI_##Prop;                                                                                \
        case Stage::Tap:                                                                                     \
            return FF_##Prop;                                                                                \
        case Stage::None:                                                                                    \
            break;                                                                                           \
        }                                                                                                    \
        return 0;                                                                                            \
    }                                                                                                        \
    void TGrdDatTuq::Set##Prop(int Value) {                                                                  \
        switch (m_session.stage) {                                                                           \
        case Stage::Mix:                                                                                     \
            FC_##Prop = Value;                                                                               \
            break;                                                                                           \
        case Stage::Int:                                                                                     \
            FI_##Prop = Value;                                                                               \
            break;                                                                                           \
        case Stage::Tap:                                                                                     \
            FF_##Prop = Value;                                                                               \
            break;                                                                                           \
        case Stage::None:                                                                                    \
            break;                                                                                           \
        }                                                                                                    \
    }

GRD_STAGE_COUNT(Na)
GRD_STAGE_COUNT(Nr)
GRD_STAGE_COUNT(Nl)

#undef GRD_STAGE_COUNT

// ---- counts after a load ----

bool TGrdDatTuq::LimitCounts() {
    // Caps the stored counts at the sizes of their lists and tells whether any was too high. Only
    // loading calls it here: the stage count setters store their value unchecked, which is why the
    // element queries bound the counts again.
    bool limited = false;
    // Only the upper bound is enforced; a negative count passes through unchanged and is not
    // reported.
    const auto limit = [&limited](qint32& count, int bound) {
        if (count > bound) {
            count = bound;
            limited = true;
        }
    };
    limit(FC_Na, MaxAims);
    limit(FI_Na, MaxAims);
    limit(FF_Na, MaxAims);
    limit(FNspc, MaxAims);
    // The C_ restrictions have a bound of their own, separate from the one shared by the I_ and F_
    // restrictions.
    limit(FC_Nr, MaxChargeRestrictions);
    limit(FI_Nr, MaxRestrictions);
    limit(FF_Nr, MaxRestrictions);
    limit(FNo_Scraps, MaxScraps);
    return limited;
}

void TGrdDatTuq::RecountCommentLines() {
    // The counts are derived from the text itself, so they cannot exceed MaxLines and need no
    // place in LimitCounts.
    FC_Nl = lastNonBlank([this](int i) { return C_Line(i); });
    FI_Nl = lastNonBlank([this](int i) { return I_Line(i); });
    FF_Nl = lastNonBlank([this](int i) { return F_Line(i); });
}

// ---- element queries ----

float TGrdDatTuq::GetValByElmt(const QString& Elmt, const QString& NAXC, const QString& Typ) const {
    // Element and value word are trimmed, but the list word is only put into upper case, so "FNL "
    // with a trailing blank selects no list. As an example, ("ni", "max", "fnl") returns F_Amax of
    // the first F_ line whose symbol is NI.
    const QString key = Trim(Elmt).toUpper();
    const QString what = Trim(NAXC).toUpper();
    const QString list = Typ.toUpper();

    // The lines of the list, and for each value word the field it reads (nullptr: -1.0).
    using Sym = QString (TGrdDatTuq::*)(int) const;
    using Val = float (TGrdDatTuq::*)(int) const;
    // Describes one list as member pointers, so that a single search loop serves all four. A null
    // pointer marks a value the list does not have: the "SEL" list has an aim but no Rec or Con,
    // the other three the reverse.
    struct Lines {
        int count;
        Sym sym;
        Val min, max, aim, rec, con;
    };
    // Each braced list below must follow the member order of Lines: count, symbol, min, max, aim,
    // rec, con. Swapping two values of the same type would still compile and read the wrong field.
    Lines l;
    if (list == QLatin1String("SEL"))
        l = {FNspc,   &TGrdDatTuq::Sel, &TGrdDatTuq::Smin, &TGrdDatTuq::Smax, &TGrdDatTuq::Saim,
             nullptr, nullptr};
    else if (list == QLatin1String("CHG"))
        l = {FC_Na,   &TGrdDatTuq::C_El,  &TGrdDatTuq::C_Amin, &TGrdDatTuq::C_Amax,
             nullptr, &TGrdDatTuq::C_Rec, &TGrdDatTuq::C_Con};
    else if (list == QLatin1String("INT"))
        l = {FI_Na,   &TGrdDatTuq::I_El,  &TGrdDatTuq::I_Amin, &TGrdDatTuq::I_Amax,
             nullptr, &TGrdDatTuq::I_Rec, &TGrdDatTuq::I_Con};
    else if (list == QLatin1String("FNL"))
        l = {FF_Na,   &TGrdDatTuq::F_El,  &TGrdDatTuq::F_Amin, &TGrdDatTuq::F_Amax,
             nullptr, &TGrdDatTuq::F_Rec, &TGrdDatTuq::F_Con};
    else
        return -1.0f;

    // The count can have been set after the load without a check, so it is bounded again before it
    // indexes the arrays.
    const int n = Bounded(l.count, MaxAims);
    for (int i = 1; i <= n; ++i) {
        // The first matching line settles the answer; a later line with the same symbol is not
        // examined, even when the value word is unknown.
        if (Trim((this->*l.sym)(i)).toUpper() != key) continue;
        Val field = nullptr;
        if (what == QLatin1String("MIN"))
            field = l.min;
        else if (what == QLatin1String("MAX"))
            field = l.max;
        else if (what == QLatin1String("AIM"))
            field = l.aim;
        else if (what == QLatin1String("REC"))
            field = l.rec;
        else if (what == QLatin1String("CON"))
            field = l.con;
        // A value word that is unknown, or absent from this list, gives the same -1.0 as a missing
        // element. Callers cannot tell these cases apart, nor from a stored value of -1.
        return field ? (this->*field)(i) : -1.0f;
    }
    return -1.0f;
}

int TGrdDatTuq::GetElmtIdx(const QString& Elmt, const QString& CIFS) const {
    // Must come before at(0), which needs at least one character.
    if (CIFS.isEmpty()) throw ERangeError("ElmtIdx: empty list word");
    const std::array<rec::FixedText<5>, 30>* list = nullptr;
    // Only the first letter counts, in either case, so the list words of GetValByElmt work here
    // too: "CHG", "INT", "FNL" and "SEL". The stage words "mix" and "tap" do not, and give 0.
    switch (CIFS.at(0).toLower().unicode()) {
    case 'c':
        list = &FC_El;
        break;
    case 'i':
        list = &FI_El;
        break;
    case 'f':
        list = &FF_El;
        break;
    case 's':
        list = &FSel;
        break;
    default:
        return 0;
    }
    // Searches the whole array rather than the lines within the count, so a symbol left behind
    // after the last counted line is still found, where GetValByElmt would pass it over. The
    // result is 1-based to suit the indexed accessors, leaving 0 to mean absent.
    for (int i = 0; i < MaxAims; ++i)
        if (IsSameText((*list)[size_t(i)].str(), Elmt)) return i + 1;
    return 0;
}

// Works like GetElmtIdx but knows only the three stage lists: a word starting with "s" gives 0
// here instead of searching Sel.
int TGrdDatTuq::GetIndexOfEle(const QString& sCif, const QString& sEle) const {
    if (sCif.isEmpty()) throw ERangeError("GetIndexOfEle: empty stage word");
    const QString first = sCif.left(1);
    const std::array<rec::FixedText<5>, 30>* list = nullptr;
    if (IsSameText(first, QStringLiteral("c")))
        list = &FC_El;
    else if (IsSameText(first, QStringLiteral("i")))
        list = &FI_El;
    else if (IsSameText(first, QStringLiteral("f")))
        list = &FF_El;
    else
        return 0;
    // The line count is not consulted here either, so callers that care only about counted lines
    // must compare the result with it.
    for (int i = 0; i < MaxAims; ++i)
        if (IsSameText((*list)[size_t(i)].str(), sEle)) return i + 1;
    return 0;
}

QStringList TGrdDatTuq::ElementSymbols() const {
    QStringList l;
    // Takes only the counted lines, so leftovers beyond a count do not enter the list, unlike in
    // the two index searches.
    const auto take = [&l](const std::array<rec::FixedText<5>, 30>& a, int count) {
        const int n = Bounded(count, MaxAims);
        for (int i = 0; i < n; ++i)
            l << a[size_t(i)].str();
    };
    take(FSel, FNspc);
    take(FC_El, FC_Na);
    take(FI_El, FI_Na);
    take(FF_El, FF_Na);
    // Puts equal symbols side by side, which unique relies on. The comparison respects case, so
    // "Cr" and "CR" both survive.
    std::sort(l.begin(), l.end(), [](const QString& a, const QString& b) { return a.compare(b) < 0; });
    l.erase(std::unique(l.begin(), l.end()), l.end());
    return l;
}

// Builds the list anew on each call, so edits to the grade show at once and may shift the indexes.
// The stored count is refreshed even when the index is then refused.
QString TGrdDatTuq::GetU_El(int Index) {
    const QStringList l = ElementSymbols();
    m_session.uCnt = int(l.size());
    if (Index < 0 || Index >= l.size())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return l.at(Index);
}

int TGrdDatTuq::GetU_Cnt() {
    m_session.uCnt = int(ElementSymbols().size());
    return m_session.uCnt;
}

// ---- TGrdDatTuqs: loading and saving ----

bool TGrdDatTuqs::Execute(const QString& AFileName, bool bIgnoreNonExist) {
    const bool ok = LoadFromDataFile(AFileName, bIgnoreNonExist);
    // A failed load keeps the former name. Capped counts alone do not make the load fail, so the
    // name is taken over in that case.
    if (ok) FileName = AFileName;
    return ok;
}

bool TGrdDatTuqs::LoadFromDataFile(const QString& AFileName, bool bIgnoreNonExist) {
    const auto readFailure = [this](const QString&) { return rec::ReadErrorMessage(FileName); };
    // A zero-length file is asked to count as a failure here, while the material collection
    // accepts one, and a short file is to be reported.
    const bool result =
        rec::LoadItems<TGrdDatTuq>(*this, AFileName, bIgnoreNonExist, R, K,
                                   /*zeroLengthResult=*/false, readFailure, platform::ShowMessage,
                                   /*reportShortFile=*/true);
    // The comment-line counts follow the lines, not the file; a count beyond its array is
    // damage, read as the bound so that no caller runs past the array.
    bool limited = false;
    QString firstLimited;
    // Runs whatever the load returned, so any grades held after a failed load have usable counts
    // as well.
    for (const auto& g : m_items) {
        g->RecountCommentLines();
        // LimitCounts has to stand on the left of &&. The other way round, the first damaged grade
        // would stop the call for all later ones, and their counts would stay beyond the arrays.
        if (g->LimitCounts() && !limited) {
            limited = true;
            firstLimited = Trim(g->Gcode());
        }
    }
    // One message covers the whole file and names the first grade affected, so a badly damaged
    // file does not raise a dialog per grade. The result of the load is not changed by it.
    if (limited)
        platform::ShowMessage(QStringLiteral("Error reading %1: line counts beyond their limits (grade %2) "
                                             "were read as the limits.")
                                  .arg(FileName, firstLimited));
    return result;
}

bool TGrdDatTuqs::SaveToDataFile(const QString& AFileName, bool AskOverwrite) {
    // Asked before the writer exists, so a refusal leaves without starting any output.
    if (!rec::MayWrite(AFileName, AskOverwrite)) return false;
    rec::RecordFileWriter out(AFileName, R);
    return rec::SaveItems<TGrdDatTuq>(*this, out, R, K, /*emptyResult=*/false,
                                      rec::WriteErrorMessage(AFileName), platform::ShowMessage);
}

bool TGrdDatTuqs::SaveToDataAndPtrFile(const QString& AFileData, const QString& AFilePtr,
                                       const std::vector<const TGrdDatTuq*>& DeletedNow) {
    // Without grades the data file gets its header alone, the result is False and the pointer
    // file is left as it was.
    if (Count() == 0) return SaveToDataFile(AFileData, false);
    // Writes without committing, because the data file may only be replaced along with its pointer
    // file.
    const auto writeData = [&](rec::RecordFileWriter& out) {
        return rec::SaveItems<TGrdDatTuq>(*this, out, R, K, false, rec::WriteErrorMessage(AFileData),
                                          platform::ShowMessage, /*commitNow=*/false);
    };
    const auto writePtr = [&](rec::RecordFileWriter& out) {
        TGrdPtrTuqs ptrs;
        // Unlike the material pointers, these depend on the old pointer file, which is read at
        // this point. It must therefore still hold its former entries while the new ones are being
        // prepared.
        PointerEntries(AFilePtr, ptrs, DeletedNow);
        return ptrs.WritePointerFile(AFilePtr, out);
    };
    return rec::SavePair(AFileData, R, writeData, AFilePtr, TGrdPtrTuqs::RecordLength, writePtr,
                         platform::ShowMessage);
}

// Decides per position whether the entry is live. Take old flags n, y, y and four grades flagged
// n, n, y and blank, none just deleted. Entry 0 stays live, entry 1 is revived with a message,
// entry 2 is blanked with "y", and entry 3, which had no old entry, is written as live.
void TGrdDatTuqs::PointerEntries(const QString& AFilePtr, TGrdPtrTuqs& ptrs,
                                 const std::vector<const TGrdDatTuq*>& DeletedNow) const {
    // Which old entries were live.
    ptrs.LoadFromDataFile(AFilePtr, /*IgnoreNonExist=*/true);
    // Kept in a variable because ptrs is cleared and refilled further down, while the old count is
    // still needed there. A missing pointer file is tolerated, and with no old entries the grades
    // alone decide.
    const int oldCount = ptrs.Count();
    std::vector<bool> wasLive(static_cast<size_t>(oldCount));
    int disagreeing = 0;
    for (int i = 0; i < oldCount; ++i) {
        const TGrdPtrTuq& e = *ptrs.Items(i);
        wasLive[size_t(i)] = IsSameText(e.grd_del_flag(), kNo);
        // Entries past the last grade have nothing to be compared with; they are reported below
        // and not written again.
        if (i >= Count()) continue;
        const TGrdDatTuq& g = *m_items[size_t(i)];
        // The pointer file is derived from the grades: a live entry with another code, or an
        // entry that is not live over a live grade, is taken from the grade.
        if (wasLive[size_t(i)]) {
            // Counting is enough here, since the second loop writes the code of the grade over a
            // live entry anyway.
            if (!IsSameText(e.grd_ptr_code(), g.Gcode())) ++disagreeing;
            continue;
        }
        // Only an explicit "n" in the grade revives an entry that is not live. A blank flag does
        // not, so such a grade stays deleted in the pointer file.
        if (IsSameText(g.Grd_Rec_flag(), kNo)) {
            platform::ShowMessage(QStringLiteral("GCode %1 flag \"%2\", Ptr flag \"%3\"")
                                      .arg(g.Gcode(), g.Grd_Rec_flag(), e.grd_del_flag()));
            wasLive[size_t(i)] = true;
            ++disagreeing;
        }
    }
    if (disagreeing > 0)
        LogToFile(
            QStringLiteral("%1: %2 pointer entries disagreed with the grades of %3; they were rebuilt from "
                           "the grades.")
                .arg(AFilePtr)
                .arg(disagreeing)
                .arg(FileName.isEmpty() ? QStringLiteral("the grade data file") : FileName));
    if (oldCount > Count())
        platform::ShowMessage(
            QStringLiteral("%1 held %2 entries for %3 grades; the entries after the last grade "
                           "were dropped.")
                .arg(AFilePtr)
                .arg(oldCount)
                .arg(Count()));

    // The old flags have been copied to wasLive by now, so the same object can be reused for the
    // new entries.
    ptrs.Clear();
    ptrs.reserve(Count());
    // Writes exactly one entry per grade, deleted ones included, so that positions match the data
    // file. There are no spare blank entries at the end as there are for materials.
    for (int i = 0; i < Count(); ++i) {
        const TGrdDatTuq& g = *m_items[size_t(i)];
        TGrdPtrTuq* e = ptrs.Add();
        // Compares addresses, so DeletedNow must point at the items of this collection; an equal
        // copy of a grade would not be recognised. A match outweighs both the old entry and the
        // flag of the grade itself.
        const bool deletedNow = std::find(DeletedNow.begin(), DeletedNow.end(), &g) != DeletedNow.end();
        if (deletedNow || (i < oldCount && !wasLive[size_t(i)])) {
            e->Setgrd_ptr_code(QString());
            e->Setgrd_ptr_name(QString());
            e->Setgrd_ptr_vesk(QString());
            e->Setgrd_del_flag(kYes);
        } else {
            e->Setgrd_ptr_code(g.Gcode());
            e->Setgrd_ptr_name(g.Grname());
            e->Setgrd_ptr_vesk(g.Vesk_Grade_Name()); // the entry keeps the first 15 characters
            // A blank flag becomes "n", so that the next save recognises the entry as live. Any
            // other flag is copied as it stands.
            e->Setgrd_del_flag(Trim(g.Grd_Rec_flag()).isEmpty() ? kNo : g.Grd_Rec_flag());
        }
        e->Setgrd_ptr_spares(QString());
    }
}

// ---- lookups ----

TGrdDatTuq* TGrdDatTuqs::GetGrdDatByCode(const QString& Name, TGrdCodeLookup Form) const {
    for (const auto& g : m_items) {
        // Skips only an explicit "y", so a grade with a blank flag is still found. With any other
        // Form the first matching code is returned, deleted or not.
        if (Form == TGrdCodeLookup::SkipDeleted && IsSameText(g->Grd_Rec_flag(), kYes)) continue;
        if (IsSameText(g->Gcode(), Name)) return g;
    }
    return nullptr;
}

// Stricter than the search by code: the flag must be "n", so a grade with a blank flag is not
// found by name. Blanks around either name are ignored.
TGrdDatTuq* TGrdDatTuqs::GetGrdDatByName(const QString& Name) const {
    const QString want = Trim(Name).toLower();
    for (const auto& g : m_items)
        if (Trim(g->Grname()).toLower() == want && IsSameText(g->Grd_Rec_flag(), kNo)) return g;
    return nullptr;
}

bool TGrdDatTuqs::IsValidGradeCode(const QString& AGrade) const {
    // Deleted grades count as well, so an accepted code may still give nullptr from
    // GetGrdDatByCode with SkipDeleted.
    return std::any_of(m_items.begin(), m_items.end(),
                       [&](const auto& g) { return IsSameText(g->Gcode(), AGrade); });
}

bool TGrdDatTuqs::IsValidGradeName(const QString& AGrade) const {
    // The flag is not looked at, so a name accepted here may belong to a grade that
    // GetGrdDatByName refuses.
    return std::any_of(m_items.begin(), m_items.end(),
                       [&](const auto& g) { return IsSameText(g->Grname(), AGrade); });
}

QString TGrdDatTuqs::ListOfGradeCodes() const {
    // Starts with an empty entry, which therefore sorts first, and blank grade codes are dropped
    // as duplicates of it. Codes B2, a1 and b2 give ",a1,B2": the spelling met first is kept, and
    // deleted grades are included.
    QStringList codes{QString()};
    for (const auto& g : m_items) {
        const QString c = Trim(g->Gcode());
        // Duplicates are judged without regard to case, in line with the sort below, so no two
        // entries compare as equal there.
        const bool seen = std::any_of(codes.begin(), codes.end(), [&](const QString& s) {
            return s.compare(c, Qt::CaseInsensitive) == 0;
        });
        if (!seen) codes << c;
    }
    std::stable_sort(codes.begin(), codes.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    // A list of one empty entry is written as a pair of quotes, so that it is not read back
    // as no entry at all.
    if (codes.size() == 1) return QStringLiteral("\"\"");
    QStringList out;
    for (const QString& c : codes) {
        // Codes holding a blank, control character, comma or quote are put in quotes, with inner
        // quotes doubled: A"1 becomes "A""1". Without this a comma inside a code would read as a
        // separator. The leading empty entry has no characters and stays unquoted.
        const bool quote = std::any_of(c.begin(), c.end(), [](QChar ch) {
            return ch.unicode() <= ' ' || ch == QLatin1Char(',') || ch == QLatin1Char('"');
        });
        out << (quote ? QLatin1Char('"') + QString(c).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                            QLatin1Char('"')
                      : c);
    }
    return out.join(QLatin1Char(','));
}
