/*
 * Adds the received quantity and costs of one material record to its entry in a shared
 * month-to-date file. The static MTDLog calls set or check the record on the single logger and
 * pass on to _mtdlog, which locks, reloads, changes and saves the file in that order. The logger
 * keeps only a pointer, so the record must outlive the call, and it stays assigned for a later
 * MTDLog(Which).
 */
#include "uMtdLog.h"

#include "config/uDirectTuq.h"
#include "config/uZynCommon.h"
#include "config/uZynIni.h"
#include "platform/Dialogs.h"
#include "platform/FileLock.h"
#include "records/uMtdTuq.h"

#include <QStringList>
#include <memory>

namespace {

std::unique_ptr<TMtdLog> FMtdLog;

} // namespace

TMtdLog* TMtdLog::Instance() {
    if (!FMtdLog) FMtdLog = std::make_unique<TMtdLog>();
    return FMtdLog.get();
}

void TMtdLog::MTDLog(TFenroTuq* xMat, const QString& Which) {
    Instance()->SetFenroTuq(xMat);
    MTDLog(Which);
}

void TMtdLog::MTDLog(const QString& Which) {
    if (!Instance()->FenroTuq()) {
        platform::dialogs().message(QStringLiteral("ERROR: FMtdLog.FenroTuq: Not assigned"),
                                    platform::MsgKind::Error);
        return;
    }
    Instance()->_mtdlog(Which);
}

QString TMtdLog::MtdFileName() {
    return IncludeTrailingPathDelimiter(ZynIni.HomeDir()) + QStringLiteral("mtd.tuq");
}

QString TMtdLog::EntryLot(const TFenroTuq& xMat) {
    if (DirectTuq.IsSpOpt(60, QStringLiteral("y")))
        return QStringLiteral("(All ") + DirectTuq.Bin() + QStringLiteral("s)");
    return xMat.Lot();
}

void TMtdLog::_mtdlog(const QString& Which) {
    if (!DirectTuq.IsSpOpt(32, QStringLiteral("y"))) return;
    const TFenroTuq& m = *FFenroTuq;
    // With a quantity of 10, a cost of 2.5 and a standard cost of 2 the entry grows by 10, 25 and
    // 20. For "m" all three are 0, yet a lacking entry is still created.
    const float q = Which == QStringLiteral("m") ? 0.0f : m.Bquant();
    const float actual = q * m.Cost();
    const float standard = q * m.Stcost();
    const QString file = MtdFileName();

    QStringList messages;
    // Messages are only collected here, because a box waiting for the user inside the block would
    // keep the lock held.
    const TMtdTuqs::Report later = [&messages](const QString& s) { messages << s; };
    {
        platform::FileLock lock(TMtdTuqs::LockFileName(file));
        if (!lock.lock(TMtdTuqs::LockTimeoutMs)) {
            later(QStringLiteral("Cannot lock %1: %2").arg(lock.fileName(), lock.errorString()));
        } else if (MtdTuqs.LoadFromDataFile(file, false, later)) {
            // Looked up under the lot the entry is stored with.
            const QString lot = EntryLot(m);
            TMtdTuq* e = MtdTuqs.GetItemsByNameLot(m.Name_X(), lot);
            if (!e) {
                e = MtdTuqs.Add();
                e->Setmtd_nam(m.Name_X());
                e->Setmtd_lot(lot);
                e->Setmtd_act(m.Acct());
                e->Setmtd_class(m.Class_X());
                e->Setmtd_vendor(m.Vendor());
                e->Setdel_flag(QStringLiteral("n"));
            }
            e->Setmtd_racost(e->mtd_racost() + actual);
            e->Setmtd_rscost(e->mtd_rscost() + standard);
            e->Setmtd_rlb(e->mtd_rlb() + q);
            // Reached only after a successful load, so a file that could not be read is not
            // overwritten with a partial list.
            MtdTuqs.SaveToDataFile(file, false, later);
        }
    }
    for (const QString& s : messages)
        LogAndShow(s);
}
