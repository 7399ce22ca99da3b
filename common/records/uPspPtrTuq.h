#pragma once
// The pointer file of the purchase specifications ("Pspptr.tuq" beside pspdat.tuq): entry n
// (file record n, records of 100 bytes) holds the name, flag, class, vendor, creation date
// and long name of specification n of the data file, so that a program can list the
// specifications without reading their 512-byte records. The data collection rebuilds it
// when it saves the data file with its pointer file (TPspDatTuqs::SaveToDataAndPtrFile).
//
// Messages (written to the program log and shown): a missing file unless asked to ignore it;
// "Error reading <file>." for an entry that cannot be read (the load goes on with the next);
// "Error writing <file>." for a failed save, which leaves the old file as it was.

#include "engine/uRecordFile.h"

// The file names of the purchase specifications in the home data directory.
inline const QString PspDatFileName = QStringLiteral("pspdat.tuq");
inline const QString PspPtrFileName = QStringLiteral("Pspptr.tuq");

class TPspPtrTuq {
public:
    static constexpr int RecordLength = 100;

    void Assign(const TPspPtrTuq& Source) { *this = Source; }

    template <class V, class Self> static void Layout(V& v, Self& s) {
        v.record(0);
        v.field("Psp_Name", 0, s.FPsp_Name);
        v.field("Psp_Del_Flag", 10, s.FPsp_Del_Flag);
        v.field("Psp_Class", 11, s.FPsp_Class);
        v.field("Psp_Vendor", 17, s.FPsp_Vendor);
        v.field("Psp_DateCreated", 23, s.FPsp_DateCreated);
        v.field("Psp_Lname", 31, s.FPsp_Lname);
        v.field("X_Fill", 46, s.FX_Fill);
    }

    ZYN_TEXT(Psp_Name, 10)
    ZYN_TEXT(Psp_Del_Flag, 1) // "n" live; "y" or blank free
    ZYN_TEXT(Psp_Class, 6)
    ZYN_TEXT(Psp_Vendor, 6)
    ZYN_TEXT(Psp_DateCreated, 8) // the decimal text of the record's Dcr
    ZYN_TEXT(Psp_Lname, 15)
    ZYN_TEXT(X_Fill, 54)
};

class TPspPtrTuqs : public TTuqCollection<TPspPtrTuq> {
public:
    static constexpr int RecordLength = TPspPtrTuq::RecordLength;

    using TTuqCollection::TTuqCollection;

    // LoadFromDataFile; on success FileName := AFileName.
    bool Execute(const QString& AFileName, bool IgnoreNonExist);
    // Replaces the entries by the file's. The result (and IsLoaded) is the outcome of the last
    // entry read: a file holding only its header loads as not loaded.
    bool LoadFromDataFile(const QString& AFileName, bool IgnoreNonExist);
    // Header and one record per entry; True also without entries.
    bool SaveToDataFile(const QString& AFileName, bool AskOverwrite);
    // The same, into a writer the caller commits (a pair save with the data file).
    bool WritePointerFile(const QString& AFileName, rec::RecordFileWriter& out) const;

    TPspPtrTuq* GeTPspPtrTuq(int Index) const { return Items(Index); }
    void SeTPspPtrTuq(int Index, const TPspPtrTuq& Value) { Items(Index)->Assign(Value); }

    // The first entry whose trimmed, lower-cased name equals Name's and whose flag is not "y";
    // nullptr when none.
    TPspPtrTuq* GeTPspPtrByName(const QString& Name) const;
    TPspPtrTuq* ItemByName(const QString& Name) const { return GeTPspPtrByName(Name); }
    // The 1-based position of the first free entry (flag not "n"); -1 when there is none.
    // bExpand is not used.
    int GetOpenSlot(bool bExpand) const;
    // The pointer file has no readable listing: writes nothing, False.
    bool DumpToFile(const QString& AFileName) const;
};

extern TPspPtrTuqs PspPtrTuqs;
