#pragma once
// The code files: fourteen small tables of valid codes (accounts, material names, locations,
// vendors, ...) in the home data directory, one 64-byte record per code. The suite only
// reads them; they are maintained outside it.

#include "engine/uRecordFile.h"

#include <QStringList>

class TTEditTuq {
public:
    static constexpr int RecordLength = 64;

    void Assign(const TTEditTuq& Source) { *this = Source; }

    // 1 = active; the code lists offer only active entries.
    int Acct_Status() const { return FAcct_Status; }
    void SetAcct_Status(int Value) { FAcct_Status = Value; }
    QString Acct_No() const { return FAcct_No.str(); }
    void SetAcct_No(const QString& Value) { FAcct_No.set(Value); }
    QString Acct_Desc() const { return FAcct_Desc.str(); }
    void SetAcct_Desc(const QString& Value) { FAcct_Desc.set(Value); }
    QString Acct_Name() const { return FAcct_Name.str(); }
    void SetAcct_Name(const QString& Value) { FAcct_Name.set(Value); }
    QString Acct_Location() const { return FAcct_Location.str(); }
    void SetAcct_Location(const QString& Value) { FAcct_Location.set(Value); }
    QString Acct_Spare() const { return FAcct_Spare.str(); }
    void SetAcct_Spare(const QString& Value) { FAcct_Spare.set(Value); }

    // The text fields of the record; the status word at offset 0 is read and written with
    // them by the collection (it is an Integer in memory and a word in the file).
    template <class V, class Self>
    static void Layout(V& v, Self& s) {
        v.record(0);
        v.field("Acct_No", 2, s.FAcct_No);
        v.field("Acct_Desc", 8, s.FAcct_Desc);
        v.field("Acct_Name", 33, s.FAcct_Name);
        v.field("Acct_Location", 43, s.FAcct_Location);
        v.field("Acct_Spare", 51, s.FAcct_Spare);
    }

private:
    int FAcct_Status = 0;
    rec::PaddedText<6> FAcct_No;
    rec::PaddedText<25> FAcct_Desc;
    rec::PaddedText<10> FAcct_Name;
    rec::PaddedText<8> FAcct_Location;
    rec::PaddedText<13> FAcct_Spare;
};

class TTEditTuqs : public TTuqCollection<TTEditTuq> {
public:
    using TTuqCollection::TTuqCollection;

    // Loads the table of kind AType ("a" accounts, "n" names, "o" locations, ...) from ADir.
    bool Execute(const QString& AType, const QString& ADir, bool AIgnoreIfNotExist);
    // Loads the table a file name names (its kind from the name), from the file's folder.
    bool Execute(const QString& AFilename, bool AIgnoreIfNotExist);
    // The file name of a kind; remembers the kind letter. An empty AType is a range error.
    QString GetFilenameFromType(const QString& AType);
    // The kind letter a file name contains; empty when none.
    static QString GetTypeFromFilename(const QString& AFilename);
    bool LoadFromDataFile(const QString& AFilename, bool AIgnoreIfNotExist);
    bool SaveToDataFile(const QString& AFilename, bool AAskOverwrite);

    TTEditTuq* GetTEditTuq(int Index) const { return Items(Index); }
    void SetTEditTuq(int Index, const TTEditTuq& Value) { Items(Index)->Assign(Value); }
    // The first entry whose key (by the kind) equals ACode; nil without a kind letter.
    TTEditTuq* GetTEditTuqByCode(const QString& ACode) const;
    TTEditTuq* ItemsByCode(const QString& ACode) const { return GetTEditTuqByCode(ACode); }
    // One blank entry and every trimmed key, sorted without regard to case, as comma text.
    QString ListOfCodes() const;

    QString Kind() const { return m_kind; }

private:
    QString m_kind;
};

extern TTEditTuqs TEditTuqs;
