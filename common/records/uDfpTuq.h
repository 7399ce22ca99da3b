#pragma once
// The formula file dfp.tuq: up to 20 formula elements, quantities the plant derives from a
// material's chemistry (an equivalent built from several element percentages, a ratio ...).
// A formula has a name of up to 5 characters and 1 to 10 terms; term k is EorC1 Mult EorC2
// (two operands of up to 5 characters, one operator "+", "-", "*" or "/"), and Set_Mult of
// term k joins the running result of terms 1..k to term k+1, strictly left to right.
//
// The file is one block of six 512-byte records after the header, holding the formulas
// column by column: formula f (1..20) is column f of every table. Where each field of
// formula f and term k lies is told once, by the position functions of dfp_layout; the load
// and the save both use them.
//
// The unit also holds the non-metal names of NONMETAL.TUQ and IsComplx, the test every
// chemistry routine of the suite uses to leave pseudo-elements, non-metals and formula
// elements out of element sums and lists.
//
// Thread rule: user-interface thread.

#include "engine/uRecordFile.h"

#include <QString>
#include <QStringList>
#include <array>

namespace dfp_layout {

constexpr int RecordLength = 512;
constexpr int ContentRecords = 6;
// Header and the six records: the smallest file that loads.
constexpr int FileSize = RecordLength * (1 + ContentRecords);
constexpr int MaxForms = 20;
constexpr int MaxTerms = 10;
constexpr int NameWidth = 5;

// A byte position in the block: record 1..6 and offset in it.
struct Pos {
    int record;
    int offset;
    // Offset from the start of the block (record 1 at 0).
    int at() const { return (record - 1) * RecordLength + offset; }
};

// Record 1: n_forms, Form_Elmt, X_Mult, X_Set_Mult.
inline Pos NForms() {
    return {1, 0};
}
inline Pos FormElmt(int f) {
    return {1, 2 + (f - 1) * NameWidth};
}
inline Pos Mult(int k, int f) {
    return {1, 102 + (k - 1) * MaxForms + (f - 1)};
}
inline Pos SetMult(int k, int f) {
    return {1, 302 + (k - 1) * MaxForms + (f - 1)};
}
// Record 2: N_Sets.
inline Pos NSets(int f) {
    return {2, (f - 1) * 2};
}
// Records 3 to 6: the operands, entry (j-1)*20 + f of X_Ch.
inline Pos EorC1(int k, int f) {
    return {k <= 5 ? 3 : 4, ((k <= 5 ? k : k - 5) - 1) * 100 + (f - 1) * NameWidth};
}
inline Pos EorC2(int k, int f) {
    return {k <= 5 ? 5 : 6, ((k <= 5 ? k : k - 5) - 1) * 100 + (f - 1) * NameWidth};
}

} // namespace dfp_layout

class TDfpDatTuq {
public:
    void Assign(const TDfpDatTuq& Source) { *this = Source; }

    QString GetFrmElmt() const { return FFrmElmt; }
    void SetFrmElmt(const QString& Value) { FFrmElmt = Value; }
    QString FrmElmt() const { return FFrmElmt; }
    int GetN_Sets() const { return FN_Sets; }
    void SetN_Sets(int Value) { FN_Sets = Value; }
    int N_Sets() const { return FN_Sets; }
    // Term Index (1..10); a range error outside.
    QString GetMult(int Index) const { return FMult[idx(Index, "Mult")]; }
    void SetMult(int Index, const QString& Value) { FMult[idx(Index, "Mult")] = Value; }
    QString Mult(int Index) const { return GetMult(Index); }
    QString GetSet_Mult(int Index) const { return FSet_Mult[idx(Index, "Set_Mult")]; }
    void SetSet_Mult(int Index, const QString& Value) { FSet_Mult[idx(Index, "Set_Mult")] = Value; }
    QString Set_Mult(int Index) const { return GetSet_Mult(Index); }
    QString GetEorC1(int Index) const { return FEorC1[idx(Index, "EorC1")]; }
    void SetEorC1(int Index, const QString& Value) { FEorC1[idx(Index, "EorC1")] = Value; }
    QString EorC1(int Index) const { return GetEorC1(Index); }
    QString GetEorC2(int Index) const { return FEorC2[idx(Index, "EorC2")]; }
    void SetEorC2(int Index, const QString& Value) { FEorC2[idx(Index, "EorC2")] = Value; }
    QString EorC2(int Index) const { return GetEorC2(Index); }

    // False when the formula is not linear in the element percentages: a single term that
    // multiplies or divides two element symbols of the plant configuration, or terms joined
    // by "*" or "/". An operand that is not a plant element counts as a constant.
    bool GetIsLinear() const;
    bool IsLinear() const { return GetIsLinear(); }
    // The terms that exist, 1..min(N_Sets, 10).
    int TermCount() const;

private:
    static size_t idx(int Index, const char* name) {
        return rec::checkIndex(Index, dfp_layout::MaxTerms, name);
    }

    QString FFrmElmt;
    int FN_Sets = 0;
    std::array<QString, dfp_layout::MaxTerms> FMult, FSet_Mult, FEorC1, FEorC2;
};

class TDfpDatTuqs : public TTuqCollection<TDfpDatTuq> {
public:
    using TTuqCollection::TTuqCollection;

    TDfpDatTuq* GetDfpDatTuq(int Index) const { return Items(Index); }
    void SetDfpDatTuq(int Index, const TDfpDatTuq& Value) { Items(Index)->Assign(Value); }

    // Forgets the non-metal names (the next IsComplx reads NONMETAL.TUQ again), then
    // LoadFromDataFile; on success FileName. IsLoaded := the result.
    bool Execute(const QString& AFileName, bool bIgnoreNonExist);
    // Reads the formulas. Messages, written to the program log and shown:
    // "ERROR: File "<name>" does not exist.  Cannot continue" (unless bIgnoreNonExist),
    // "ERROR: File "<name>" is not the correct size.  Cannot continue" for a file shorter than
    // seven records, "Error reading <name>." for a file that cannot be read or counts more
    // than 20 formulas (the first 20 are kept). The collection is emptied first; IsLoaded is
    // the result.
    bool LoadFromDataFile(const QString& AFileName, bool bIgnoreNonExist);
    // Writes the formulas (a blank name writes nothing; asks before replacing an existing file
    // when AAskOverwrite). More than 20 formulas, a term count outside 16 bits or a file that
    // cannot be written give "Error writing <name>." (logged and shown) and False; the old
    // file is then untouched.
    bool SaveToDataFile(const QString& AFileName, bool AAskOverwrite);

    // The number of formulas in the collection, and n_forms as the file held it.
    int GetN_Forms() const { return Count(); }
    int n_forms() const { return GetN_Forms(); }
    int StoredN_Forms() const { return FN_Forms; }

    // Lookups by formula name (IsSameText); nil / -1 unless this collection is loaded.
    TDfpDatTuq* GetDfpDatByName(const QString& Name) const;
    TDfpDatTuq* ItemByName(const QString& Name) const { return GetDfpDatByName(Name); }
    int GetIndexByName(const QString& Name) const;
    int IndexByName(const QString& Name) const { return GetIndexByName(Name); }
    // The same answer, but searching the global DfpDatTuqs (this collection's IsLoaded).
    int GetElmtIdx(const QString& Elmt) const;
    int ElmtIdx(const QString& Elmt) const { return GetElmtIdx(Elmt); }
    // Formula Index (1-based) of DfpDatTuqs as text: per term "  (" EorC1 Mult EorC2 ") ",
    // all trimmed, and between terms the trimmed Set_Mult. Empty for an Index that names no
    // formula.
    QString GetFormulaStrings(int Index) const;
    QString FormulaStrings(int Index) const { return GetFormulaStrings(Index); }

    // The pseudo-element test (false while this collection is not loaded): true for the fixed
    // pseudo-element names (lm, den, oil, h2o, ai, o2 with or without "*", oeach, opt1 to
    // opt4), the non-metal names and the formula names of DfpDatTuqs; case and surrounding
    // blanks ignored. iPos gets the 1-based position of a formula, 0 otherwise.
    bool IsComplx(const QString& Name) const;
    bool IsComplx(const QString& Name, int& iPos) const;
    // True when Name is the name of a formula of DfpDatTuqs or an operand of one of its terms.
    bool IsUsedInFormula(const QString& Name) const;
    // The first formula of this collection named sName: true and sValName := its stored name.
    bool IsValidFrmElmt(const QString& sName, QString& sValName) const;
    bool IsValidFrmElmt(const QString& sName) const;
    // IsLinear of the formula of DfpDatTuqs named Name (trimmed); false unless this collection
    // is loaded or when there is none.
    bool IsLinear(const QString& Name) const;

    // Reads NONMETAL.TUQ of the home data directory once (until the next Execute). A missing
    // file gives an empty list; a file that cannot be read or holds more than 30 names gives
    // "Error reading NONMETAL.TUQ" (logged and shown) and False.
    static bool LoadNonMetals();

    // A readable list of the formulas; False (after "Error writing <name>.") when the file
    // cannot be written.
    bool DumpToFile(const QString& AFileName) const;

private:
    int FN_Forms = 0;
};

// The suite's formula collection.
extern TDfpDatTuqs DfpDatTuqs;

// The non-metal names of NONMETAL.TUQ: U_ele(1..u_nelmts); bNonMetalsLoaded whether the list
// has been read since the formula file was last loaded.
constexpr int MaxNonMetals = 30;
extern int u_nelmts;
extern bool bNonMetalsLoaded;
// Name i (1-based) of the list; a range error outside 1..30.
QString U_ele(int Index);
