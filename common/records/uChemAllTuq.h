#pragma once
// The heat chemistry file: one element-list record, then one 512-byte record per heat
// analysis. Record 0 is the header; record 1 holds the number of elements and 60 element
// symbols of 5 characters (each read up to its first zero byte); records 2 and following are
// heats (503 bytes used, the rest zero), whose analysis i belongs to element symbol i. A heat
// whose Used letter is not blank is in use; the purge marks heats older than PurgeHours as no
// longer in use and saves the file. No program of the suite names the file: the caller gives
// the name.
//
// Messages: a missing file "ERROR: File "<name>" does not exist.  Cannot continue" (unless
// the caller asked to ignore it), "Error reading <name>." per record that cannot be read,
// "Error writing <name>." when the file cannot be written (the old file then stays as it was).
//
// Thread rule: user-interface thread.

#include "engine/uRecordFile.h"

#include <QDateTime>

class TChemAllTuq {
public:
    static constexpr int RecordLength = 512;
    static constexpr int MaxElements = 60;

    // Copies every field of Source.
    void Assign(const TChemAllTuq& Source) { *this = Source; }

    // The user number; the file keeps it as an unsigned 16-bit word, so only its low 16 bits
    // are kept.
    int User() const { return FUser; }
    void SetUser(int Value) { FUser = quint16(Value); }

    template <class V, class Self> static void Layout(V& v, Self& s) {
        v.record(0); // TChemAllRec2
        v.field("Heat", 0, s.FHeat);
        v.field("Grade", 10, s.FGrade);
        v.field("Fid", 20, s.FFid);
        v.field("Test_Type", 22, s.FTest_Type);
        v.field("Test_Date", 24, s.FTest_Date);
        v.field("Test_Time", 32, s.FTest_Time);
        v.field("Used", 40, s.FUsed);
        v.field("IorM", 41, s.FIorM);
        v.field("Anal", 42, s.FAnal);
        v.field("Wgt", 282, s.FWgt);
        v.field("User", 286, s.FUser);
        v.field("User_Type", 288, s.FUser_Type);
        v.field("Spec_Id", 293, s.FSpec_Id);
        v.field("Operator_X", 298, s.FOperator_X);
        v.field("Sample_Name", 306, s.FSample_Name);
        v.field("Cur_Date", 318, s.FCur_Date);
        v.field("Cur_Time", 326, s.FCur_Time);
        v.field("Spare", 334, s.FSpare);
    }

    ZYN_TEXT(Heat, 10)
    ZYN_TEXT(Grade, 10)
    ZYN_TEXT(Fid, 2)
    ZYN_TEXT(Test_Type, 2)
    ZYN_TEXT(Test_Date, 8)
    ZYN_TEXT(Test_Time, 8)
    ZYN_TEXT(Used, 1)
    ZYN_TEXT(IorM, 1)
    ZYN_NUM_ARRAY(float, Anal, 60)
    ZYN_NUM(float, Wgt)
    ZYN_TEXT(User_Type, 5)
    ZYN_TEXT(Spec_Id, 5)
    ZYN_TEXT(Operator_X, 8)
    ZYN_TEXT(Sample_Name, 12)
    ZYN_TEXT(Cur_Date, 8)
    ZYN_TEXT(Cur_Time, 8)
    ZYN_TEXT(Spare, 169)

private:
    quint16 FUser = 0;
};

class TChemAllTuqs : public TTuqCollection<TChemAllTuq> {
public:
    static constexpr int RecordLength = TChemAllTuq::RecordLength;

    using TTuqCollection::TTuqCollection;

    // LoadFromDataFile; on success FileName := AFileName.
    bool Execute(const QString& AFileName, bool bIgnoreNonExist);
    // Empties the collection, reads the element list and every heat. The result (and
    // IsLoaded) is the outcome of the last heat read: a file without heats gives False. After
    // a successful load the purge runs.
    bool LoadFromDataFile(const QString& AFileName, bool bIgnoreNonExist);
    // Writes the header, the element list and one record per heat. A blank name, or an
    // existing file the user does not want overwritten (when asked), writes nothing and gives
    // False. Without heats the header and the element list are written and the result is
    // False.
    bool SaveToDataFile(const QString& AFileName, bool bAskOverwrite);
    // Marks every heat older than PurgeHours as no longer in use (Used blank) and, when that
    // changed anything, saves the collection to FileName with the overwrite question. False
    // when the collection is not loaded or PurgeHours is 0. The age of a heat is the whole
    // time since its test date and time (the fixed date and time formats); a heat whose date
    // or time does not read is left as it is.
    bool PurgeOldBurns();
    // The same, against a given moment.
    bool PurgeOldBurns(const QDateTime& Now);

    TChemAllTuq* GetChemAllTuq(int Index) const { return Items(Index); }
    void SetChemAllTuq(int Index, const TChemAllTuq& Value) { Items(Index)->Assign(Value); }
    // Replaces every heat by a copy of Source's (the element list stays).
    void Assign(const TChemAllTuqs& Source) { TTuqCollection::Assign(Source); }

    // Element symbol Index (1..60); a range error outside.
    QString Elmt(int Index) const {
        return FElmt[rec::checkIndex(Index, TChemAllTuq::MaxElements, "Elmt")].str();
    }
    QString GetElmt(int Index) const { return Elmt(Index); }
    void SetElmt(int Index, const QString& Value) {
        FElmt[rec::checkIndex(Index, TChemAllTuq::MaxElements, "Elmt")].set(Value);
    }
    int Nelmts() const { return FNelmts; }
    void SetNelmts(int Value) { FNelmts = Value; }

    // The first heat whose Heat equals Value (IsSameText); nullptr when none.
    TChemAllTuq* GetItemsByHeat(const QString& Value) const;
    TChemAllTuq* ItemsByHeat(const QString& Value) const { return GetItemsByHeat(Value); }
    // 0 when not loaded; else the number of heats whose trimmed Used is not empty.
    int GetUsedBurnCount() const;
    int UsedBurnCount() const { return GetUsedBurnCount(); }
    // Takes the plant's element symbols 1..Nelmts of the plant configuration into the element
    // list (the rest emptied). False, with nothing changed, when not loaded or when any heat is
    // in use. Nelmts of this file is not changed.
    bool LoadElementRecord();

    // Hours after which a heat is no longer in use (0: never).
    int PurgeHours = 0;

private:
    int FNelmts = 0;
    std::array<rec::FixedText<5>, TChemAllTuq::MaxElements> FElmt;
};

// Created empty at start; no part of the suite loads it.
extern TChemAllTuqs ChemAllTuqs;
