#pragma once
// The material pointer file (Matptr.tuq beside Fenro.tuq, and the same pair for every other
// material kind): the index of its data file. Entry i holds the name, lot and account of
// material i of the data file, or blanks for a deleted or unused place. Records are 512
// bytes, 20 entries each, stored column-wise; a written file always holds whole blocks of
// 400 entries.

#include "engine/uRecordFile.h"

class TMatPtrTuq {
public:
    static constexpr int EntriesPerRecord = 20;
    static constexpr int BlockEntries = 400;

    void Assign(const TMatPtrTuq& Source) { *this = Source; }
    void Clear() { *this = TMatPtrTuq(); }
    // True when the place is free: the name is empty after trimming.
    bool IsBlank() const;

    // Takes the keys of a material as they are held, without converting them.
    void SetKeys(const rec::FixedText<10>& Mat, const rec::FixedText<10>& Lot, const rec::FixedText<5>& AccPtr) {
        FMat = Mat;
        FLot = Lot;
        FAccPtr = AccPtr;
    }

    // Entry k (0-based within its record) of a 512-byte pointer record.
    template <class V, class Self>
    static void EntryLayout(V& v, Self& s, int k) {
        v.field("Mat", k * 10, s.FMat);
        v.field("Lot", 200 + k * 10, s.FLot);
        v.field("AccPtr", 400 + k * 5, s.FAccPtr);
    }

    ZYN_TEXT(Mat, 10)
    ZYN_TEXT(Lot, 10)
    ZYN_TEXT(AccPtr, 5)

public:
    // The name and lot as stored, for lists that make texts of them only when shown.
    const rec::FixedText<10>& MatField() const { return FMat; }
    const rec::FixedText<10>& LotField() const { return FLot; }
    const rec::FixedText<5>& AccPtrField() const { return FAccPtr; }
};

class TMatPtrTuqs : public TTuqCollection<TMatPtrTuq> {
public:
    static constexpr int RecordLength = 512;

    using TTuqCollection::TTuqCollection;

    bool Execute(const QString& AFileName, bool bIgnoreNonExist);
    bool LoadFromDataFile(const QString& AFileName, bool bIgnoreNonExist);
    bool SaveToDataFile(const QString& AFileName, bool AskOverwrite);
    // Writes the file without putting it in place: the caller commits out (so that a data
    // file and its pointer file are replaced together). Same checks and messages as
    // SaveToDataFile.
    bool WritePointerFile(const QString& AFileName, rec::RecordFileWriter& out);

    // Appends 400 blank entries and returns GetOpenSlot(False).
    int Add400Block();
    int AddABlock() { return Add400Block(); }
    // Index of the first blank entry; when there is none, a new block and its first entry.
    int GetOpenSlot(bool bExpand);

    TMatPtrTuq* GetItemsByNameLot(const QString& sName, const QString& sLot) const;
    int GetIndexOfMatLot(const QString& sName, const QString& sLot) const;
    TMatPtrTuq* ItemsByMatLot(const QString& sName, const QString& sLot) const {
        return GetItemsByNameLot(sName, sLot);
    }
    int IndexOfMatLot(const QString& sName, const QString& sLot) const { return GetIndexOfMatLot(sName, sLot); }
};

extern TMatPtrTuqs MatPtrTuqs;
