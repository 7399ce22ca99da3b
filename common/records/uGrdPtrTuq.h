#pragma once
// The grade pointer file grdptr.tuq: the index of the grade data file grddat.tuq. Entry i
// (file record i + 1, records of 50 bytes) holds the code, name, alternate name and deleted
// flag of grade i, so that a program can list grades or find one by code without reading
// the fifteen records of every grade. The grade collection rebuilds the whole file each time
// it saves the grades (TGrdDatTuqs::SaveToDataAndPtrFile).

#include "engine/uRecordFile.h"

class TGrdPtrTuq {
public:
    static constexpr int RecordLength = 50;

    void Assign(const TGrdPtrTuq& Source) { *this = Source; }

    // True when the flag, trimmed and lower-cased, is exactly "y". A blank flag is not
    // deleted here (but it is not live for the pointer rebuild either).
    bool Deleted() const { return getDeleted(); }
    bool getDeleted() const;

    template <class V, class Self> static void Layout(V& v, Self& s) {
        v.record(0); // TGrdPtr1, all 50 bytes
        v.field("grd_ptr_code", 0, s.Fgrd_ptr_code);
        v.field("grd_del_flag", 10, s.Fgrd_del_flag);
        v.field("grd_ptr_name", 11, s.Fgrd_ptr_name);
        v.field("grd_ptr_vesk", 26, s.Fgrd_ptr_vesk);
        v.field("grd_ptr_spares", 41, s.Fgrd_ptr_spares);
    }

    ZYN_TEXT(grd_ptr_code, 10)
    ZYN_TEXT(grd_del_flag, 1)
    ZYN_TEXT(grd_ptr_name, 15)
    ZYN_TEXT(grd_ptr_vesk, 15) // the first 15 characters of the grade's alternate name
    ZYN_TEXT(grd_ptr_spares, 9)
};

class TGrdPtrTuqs : public TTuqCollection<TGrdPtrTuq> {
public:
    static constexpr int RecordLength = TGrdPtrTuq::RecordLength;

    using TTuqCollection::TTuqCollection;

    bool Execute(const QString& AFileName, bool IgnoreNonExist);
    // Reads the file. A missing file keeps the entries already held (and IsLoaded as it was);
    // otherwise the entries are replaced by the file's. The result is the outcome of the last
    // entry: a file holding only its header loads nothing and gives False. A file that cannot
    // be opened or is shorter than its header gives the read message and False.
    bool LoadFromDataFile(const QString& AFileName, bool IgnoreNonExist);
    // Writes the header and one record per entry; without entries the header alone is
    // written and the result is False. A failed write leaves the old file as it was.
    bool SaveToDataFile(const QString& AFileName, bool AskOverwrite);
    // The same checks and messages, but the file is not yet put in place: the caller commits
    // out (so that the grade data file and its pointer file are replaced together).
    bool WritePointerFile(const QString& AFileName, rec::RecordFileWriter& out) const;

    TGrdPtrTuq* GetGrdPtrTuq(int Index) const { return Items(Index); }
    // Copies Value into entry Index.
    void SetGrdPtrTuq(int Index, const TGrdPtrTuq& Value) { Items(Index)->Assign(Value); }

    // The first entry whose code equals Grade (IsSameText), deleted entries included; nullptr
    // when none.
    TGrdPtrTuq* GetItemsByGrade(const QString& Grade) const;
    TGrdPtrTuq* ItemsByGrade(const QString& Grade) const { return GetItemsByGrade(Grade); }
    // Copies Value into every entry whose code equals Grade.
    void SetItemsByGrade(const QString& Grade, const TGrdPtrTuq& Value);

    // The file record number (entry index + 1) of the first entry whose flag is not "n";
    // -1 when every entry is "n" or there is none. bExpand is not used.
    int GetOpenSlot(bool bExpand) const;
};

extern TGrdPtrTuqs GrdPtrTuqs;
