#pragma once
// The month-to-date file mtd.tuq in the home data directory: per material name and lot, the
// quantities and costs received, used and held at the beginning of the current month-to-date
// period, and the dates and times that bound the period.
//
// 80-byte records: record 0 the header, record 1 the period record (six 8-character texts,
// bytes 48 to 79 zero), every further record one entry (74 bytes used, the rest zero). The
// period texts are not interpreted: they are read into the global MtdTuqs, whatever
// collection loads the file, and written from the collection that saves it.
//
// Messages (written to the program log and shown): a record that cannot be read names the
// file record ("Error reading mtd.tuq Record 3."), a file of fewer than two whole records
// gives "Error reading mtd.tuq Record 1." with an empty collection; a failed save names the
// entry counted from 1 ("Error writing <file> Record 2.") and leaves the old file as it was.
//
// Thread rule: user-interface thread. The month-to-date logger keeps two programs apart with
// a lock file beside mtd.tuq (LockFileName); the collection itself takes no lock.

#include "engine/uRecordFile.h"

#include <QObject>
#include <QString>

// Record 1: the period.
struct TMtdRec1 {
    rec::FixedText<8> init_date, from_date, to_date, init_time, from_time, to_time;

    template <class V, class Self> static void Layout(V& v, Self& s) {
        v.record(0);
        v.field("init_date", 0, s.init_date);
        v.field("from_date", 8, s.from_date);
        v.field("to_date", 16, s.to_date);
        v.field("init_time", 24, s.init_time);
        v.field("from_time", 32, s.from_time);
        v.field("to_time", 40, s.to_time);
    }
};

// One entry (record 2 onwards).
class TMtdTuq {
    ZYN_TEXT(mtd_nam, 10)
    ZYN_TEXT(mtd_lot, 10)
    ZYN_TEXT(mtd_act, 5)
    ZYN_TEXT(mtd_class, 6)
    ZYN_TEXT(mtd_vendor, 6)
    ZYN_TEXT(del_flag, 1)
    ZYN_NUM(float, mtd_rlb)
    ZYN_NUM(float, mtd_racost)
    ZYN_NUM(float, mtd_rscost)
    ZYN_NUM(float, mtd_ulb)
    ZYN_NUM(float, mtd_uacost)
    ZYN_NUM(float, mtd_uscost)
    ZYN_NUM(float, mtd_beg)
    ZYN_NUM(float, mtd_bacost)
    ZYN_NUM(float, mtd_bscost)

public:
    void Assign(const TMtdTuq& Source) { *this = Source; }
    // "n" in either letter case; a blank flag is not live.
    bool IsLive() const;

    template <class V, class Self> static void Layout(V& v, Self& s) {
        v.record(0);
        v.field("mtd_nam", 0, s.Fmtd_nam);
        v.field("mtd_lot", 10, s.Fmtd_lot);
        v.field("mtd_act", 20, s.Fmtd_act);
        v.field("mtd_class", 25, s.Fmtd_class);
        v.field("mtd_vendor", 31, s.Fmtd_vendor);
        v.field("del_flag", 37, s.Fdel_flag);
        v.field("mtd_rlb", 38, s.Fmtd_rlb);
        v.field("mtd_racost", 42, s.Fmtd_racost);
        v.field("mtd_rscost", 46, s.Fmtd_rscost);
        v.field("mtd_ulb", 50, s.Fmtd_ulb);
        v.field("mtd_uacost", 54, s.Fmtd_uacost);
        v.field("mtd_uscost", 58, s.Fmtd_uscost);
        v.field("mtd_beg", 62, s.Fmtd_beg);
        v.field("mtd_bacost", 66, s.Fmtd_bacost);
        v.field("mtd_bscost", 70, s.Fmtd_bscost);
    }
};

// The whole of mtd.tuq. There is no IsLoaded: the collection's parts that have one are not
// made public.
class TMtdTuqs : private TTuqCollection<TMtdTuq> {
public:
    static constexpr int RecordLength = 80;
    // How long a month-to-date update waits for another program's update to end.
    static constexpr int LockTimeoutMs = 10000;
    using Report = std::function<void(const QString&)>;

    explicit TMtdTuqs(QObject* AOwner = nullptr) : TTuqCollection(AOwner) {}

    using TTuqCollection::Add;
    using TTuqCollection::Clear;
    using TTuqCollection::Count;
    using TTuqCollection::FileName;
    using TTuqCollection::GetOwner;
    using TTuqCollection::Items;
    using TTuqCollection::operator[];
    // Copies Value into entry Index (0-based).
    void SetItems(int Index, const TMtdTuq& Value) { Items(Index)->Assign(Value); }
    // Copies every entry of Source (the period fields stay).
    void Assign(const TMtdTuqs& Source) { TTuqCollection::Assign(Source); }

    // LoadFromDataFile; on success FileName := AFileName.
    bool Execute(const QString& AFileName, bool AIgnoreIfNotExist);
    bool LoadFromDataFile(const QString& AFileName, bool AIgnoreIfNotExist);
    bool SaveToDataFile(const QString& AFileName, bool AskOverwrite);
    // The same with the messages handed to report instead of being logged and shown (so that
    // a caller holding a lock can show them after releasing it).
    bool LoadFromDataFile(const QString& AFileName, bool AIgnoreIfNotExist, const Report& report);
    bool SaveToDataFile(const QString& AFileName, bool AskOverwrite, const Report& report);

    // Lookups: the first live entry (del_flag "n" in either case) whose keys equal the given
    // ones by IsSameText.
    int GetIndexOfMatLot(const QString& sName, const QString& sLot) const;
    TMtdTuq* GetItemsByNameLot(const QString& sName, const QString& sLot) const;
    TMtdTuq* GetItemsByName(const QString& Value) const;
    int IndexOfMatLot(const QString& sName, const QString& sLot) const {
        return GetIndexOfMatLot(sName, sLot);
    }
    TMtdTuq* ItemsByNameLot(const QString& sName, const QString& sLot) const {
        return GetItemsByNameLot(sName, sLot);
    }
    TMtdTuq* ItemsByName(const QString& Value) const { return GetItemsByName(Value); }

    // The lock file of a month-to-date file: the file as found on disk + ".lock".
    static QString LockFileName(const QString& AFileName);

    QString init_date, from_date, to_date, init_time, from_time, to_time;
};

// The month-to-date file of the running program; the period record is always read into it.
extern TMtdTuqs MtdTuqs;
