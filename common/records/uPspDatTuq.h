#pragma once
// The purchase specifications pspdat.tuq in the home data directory: for one material name,
// the limits the chemistry of that material must meet (up to 30 elements, each with a
// minimum, a maximum and a one-character report flag, "*" for a value that must be entered),
// with the specification's long name, class, vendor, dates and licence-plate number.
//
// 512-byte records: record 0 the header, record n specification n (bytes 479 to 511 zero).
// Deleted specifications (flag "y") are loaded and kept in their places. The pointer file
// (uPspPtrTuq) is rebuilt by SaveToDataAndPtrFile; both files are then replaced together.
//
// Messages (written to the program log and shown): a missing file unless asked to ignore it;
// "Error reading <file>." for a record that cannot be read or a file whose last record is
// cut short (the records before it stay); "Error writing <file>." for a failed save, which
// leaves the old file (or pair of files) as it was.

#include "engine/uRecordFile.h"

class TPspDatTuq {
public:
    static constexpr int RecordLength = 512;
    static constexpr int MaxElements = 30;

    void Assign(const TPspDatTuq& Source) { *this = Source; }

    // Limits of element El: the first of elements 1 .. Psp_iCnt (never past the 30 slots)
    // whose symbol equals El, blanks and letter case ignored. Not found: False and the
    // out-parameters untouched.
    bool ElemMinMax(const QString& El, float& Min, float& Max, bool& MandatoryValue) const;
    bool ElemMinMax(const QString& El, float& Min, float& Max) const;
    // The same; InRange := Min <= Value <= Max (both limits inclusive) when found.
    bool ElemMinMax(const QString& El, float Value, float& Min, float& Max, bool& MandatoryValue,
                    bool& InRange) const;

    template <class V, class Self> static void Layout(V& v, Self& s) {
        v.record(0);
        v.field("Psp_Del_Flag", 0, s.FPsp_Del_Flag);
        v.field("Psp_Name", 1, s.FPsp_Name);
        v.field("Psp_Lname", 11, s.FPsp_Lname);
        v.field("Psp_Class", 26, s.FPsp_Class);
        v.field("Psp_Vendor", 32, s.FPsp_Vendor);
        v.field("Dcr", 38, s.FDcr);
        v.field("Dch", 42, s.FDch);
        v.field("Chg_Count", 46, s.FChg_Count);
        v.field("Psp_Report", 50, s.FPsp_Report);
        v.field("Psp_iCnt", 80, s.FPsp_iCnt);
        v.field("Psp_El", 84, s.FPsp_El);
        v.field("Psp_Min", 234, s.FPsp_Min);
        v.field("Psp_Max", 354, s.FPsp_Max);
        v.field("Psp_License", 474, s.FPsp_License);
    }

    ZYN_TEXT(Psp_Del_Flag, 1) // "y" deleted, "n" live
    ZYN_TEXT(Psp_Name, 10)
    ZYN_TEXT(Psp_Lname, 15)
    ZYN_TEXT(Psp_Class, 6)
    ZYN_TEXT(Psp_Vendor, 6)
    ZYN_NUM(qint32, Dcr) // creation date as a number
    ZYN_NUM(qint32, Dch)
    ZYN_NUM(qint32, Chg_Count)
    ZYN_TEXT_ARRAY(Psp_Report, 1, 30)
    ZYN_NUM(qint32, Psp_iCnt) // elements used
    ZYN_TEXT_ARRAY(Psp_El, 5, 30)
    ZYN_NUM_ARRAY(float, Psp_Min, 30)
    ZYN_NUM_ARRAY(float, Psp_Max, 30)
    ZYN_TEXT(Psp_License, 5)

private:
    // The slot (1-based) of El among the used elements; 0 when none.
    int slotOf(const QString& El) const;
};

class TPspDatTuqs : public TTuqCollection<TPspDatTuq> {
public:
    static constexpr int RecordLength = TPspDatTuq::RecordLength;

    using TTuqCollection::TTuqCollection;

    TPspDatTuq* GetPspDatTuq(int Index) const { return Items(Index); }
    void SetPspDatTuq(int Index, const TPspDatTuq& Value) { Items(Index)->Assign(Value); }

    // LoadFromDataFile; on success FileName := AFileName.
    bool Execute(const QString& AFileName, bool IgnoreNonExist);
    // Replaces the records by the file's (deleted ones included). A file of only the header
    // loads as loaded and empty. IsLoaded := the result.
    bool LoadFromDataFile(const QString& AFileName, bool bIgnoreNonExist);
    bool SaveToDataFile(const QString& AFileName, bool AskOverwrite);
    // Writes the data file and rebuilds its pointer file, both replaced together. A record
    // gets a live pointer entry only where the old pointer file had one; every other entry
    // is blank with the flag "y".
    bool SaveToDataAndPtrFile(const QString& AFileData, const QString& AFilePtr);

    // The first record whose trimmed, lower-cased name equals Name's and whose flag is not
    // "y"; nullptr when none.
    TPspDatTuq* GetPspDatByName(const QString& Name) const;
    TPspDatTuq* ItemByName(const QString& Name) const { return GetPspDatByName(Name); }

    // A readable listing, five lines per record.
    bool DumpToFile(const QString& AFileName) const;
};

extern TPspDatTuqs PspDatTuqs;
