#pragma once
// The month-to-date receipts logger: with special option 32 "y", a material record newly put
// into the material file adds its received quantity and costs to its entry of mtd.tuq in the
// home data directory (uMtdTuq), creating the entry when there is none.
//
// The reload, the addition and the save happen under an advisory lock on "mtd.tuq.lock"
// beside the file, so two programs receiving at once never lose one another's additions;
// messages are shown after the lock is released. Under special option 60 an entry stands for
// all lots of a material ("(All " + the plant's bin word + "s)"), and the lookup uses that
// same lot, so one entry per material gathers every receipt.
//
// Thread rule: user-interface thread.

#include "records/uFenroTuq.h"

#include <QString>

class TMtdLog {
public:
    // The one logger of the program, created on first use.
    static TMtdLog* Instance();
    // Instance()->FenroTuq := xMat, then MTDLog(Which).
    static void MTDLog(TFenroTuq* xMat, const QString& Which);
    // The accumulation for Instance()->FenroTuq; an error box when none is assigned. Which is
    // the file-kind letter of the record's file: "m" (the material file) counts quantity 0.
    static void MTDLog(const QString& Which);

    TFenroTuq* FenroTuq() const { return FFenroTuq; }
    void SetFenroTuq(TFenroTuq* Value) { FFenroTuq = Value; }

    // The month-to-date file of the home data directory.
    static QString MtdFileName();
    // The lot an entry of xMat is kept under: its own, or with special option 60 the lot that
    // stands for all of them.
    static QString EntryLot(const TFenroTuq& xMat);

    TMtdLog() = default;
    ~TMtdLog() = default;

private:
    void _mtdlog(const QString& Which);
    TFenroTuq* FFenroTuq = nullptr; // not owned
};
