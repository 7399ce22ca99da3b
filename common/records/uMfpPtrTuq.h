#pragma once
// The inventory pointer file: 50-byte entries keyed by a numeric identifier (Inv_Cid). Record
// 0 is the header; each further record is one entry. An entry whose deleted flag is "n" is
// live; any other flag marks a free place. No program of the suite names the file: the
// caller gives the name.
//
// Messages: a missing file "ERROR: File "<name>" does not exist.  Cannot continue" (unless
// the caller asked to ignore it), "Error reading <name>." per record that cannot be read,
// "Error writing <name>." when the file cannot be written (the old file then stays as it was).
//
// Thread rule: user-interface thread.

#include "engine/uRecordFile.h"

class TMfpPtrTuq {
public:
    static constexpr int RecordLength = 50;

    // Copies the eight fields of Source.
    void Assign(const TMfpPtrTuq& Source) { *this = Source; }

    template <class V, class Self> static void Layout(V& v, Self& s) {
        v.record(0); // TMfpPtr, all 50 bytes
        v.field("Inv_Cid", 0, s.FInv_Cid);
        v.field("Inv_Melt", 4, s.FInv_Melt);
        v.field("Inv_Number", 8, s.FInv_Number);
        v.field("Inv_Blk", 18, s.FInv_Blk);
        v.field("Inv_Del_flag", 22, s.FInv_Del_flag);
        v.field("Inv_Grad", 23, s.FInv_Grad);
        v.field("Inv_Res_date", 33, s.FInv_Res_date);
        v.field("Inv_Ptr_Spares", 41, s.FInv_Ptr_Spares);
    }

    ZYN_NUM(qint32, Inv_Cid)
    ZYN_NUM(qint32, Inv_Melt)
    ZYN_TEXT(Inv_Number, 10)
    ZYN_NUM(qint32, Inv_Blk)
    ZYN_TEXT(Inv_Del_flag, 1)
    ZYN_TEXT(Inv_Grad, 10)
    ZYN_TEXT(Inv_Res_date, 8)
    ZYN_TEXT(Inv_Ptr_Spares, 9)
};

class TMfpPtrTuqs : public TTuqCollection<TMfpPtrTuq> {
public:
    static constexpr int RecordLength = TMfpPtrTuq::RecordLength;

    using TTuqCollection::TTuqCollection;

    // LoadFromDataFile; on success FileName := AFileName.
    bool Execute(const QString& AFileName, bool IgnoreNonExist);
    // Empties the collection and reads every entry. The result (and IsLoaded) is the outcome
    // of the last entry read: a file holding only its header gives False.
    bool LoadFromDataFile(const QString& AFileName, bool IgnoreNonExist);
    // Writes the header and one record per entry. A blank name, or an existing file the user
    // does not want overwritten (when asked), writes nothing and gives False. Without entries
    // the header alone is written and the result is False.
    bool SaveToDataFile(const QString& AFileName, bool AskOverwrite);

    TMfpPtrTuq* GetItems(int Index) const { return Items(Index); }
    void SetItems(int Index, const TMfpPtrTuq& Value) { Items(Index)->Assign(Value); }
    // Replaces every entry by a copy of Source's.
    void Assign(const TMfpPtrTuqs& Source) { TTuqCollection::Assign(Source); }

    // The first live entry (flag "n", letter case ignored) of that identifier; nullptr when none.
    TMfpPtrTuq* GetItemsByCID(qint32 Cid) const;
    TMfpPtrTuq* ItemsByCID(qint32 Cid) const { return GetItemsByCID(Cid); }
    // Every entry of that identifier, live or not, takes Value's fields.
    void SetItemsByCID(qint32 Cid, const TMfpPtrTuq& Value);
    // The 1-based position of the first entry that is not live; -1 when every entry is live
    // or there is none. bExpand is not used.
    int GetOpenSlot(bool bExpand) const;
};

// Created empty at start; no part of the suite loads it.
extern TMfpPtrTuqs MfpPtrTuqs;
