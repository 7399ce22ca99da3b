/*
 * Moves weight out of the listed lots into one receiving lot, either a stored lot or one made
 * here. Entering the location in the single grid settles which: LockParent looks up the name and
 * lot, sets FNewMatlMode and freezes the row. VerifyItems then fills Fh_rec and checks the
 * receiver against that mode. Process relies on both: it reloads the file under its update lock,
 * lowers the sources, raises and re-averages the receiver and hands the copy to SaveFresh. Log
 * lines gather in FPending on the way, so the order of the steps is also the order of the log.
 */
#include "uMatUtilityWgtManyToOne.h"

#include "config/uDirectTuq.h"
#include "dmFenro.h"
#include "messages/uShop.h"
#include "messages/uZynUtils.h"
#include "platform/Dialogs.h"
#include "records/uLicenseTuq.h"
#include "util/uLogFile.h"


namespace {
const QString kUnitReason = QStringLiteral("Unit Weight Via Utility");
const QString kFromReason = QStringLiteral("Qty Changed - Transfer fm");
} // namespace

// Unlike the base version, this also locks the row for a name and lot that are not stored: the
// mode becomes emAdd and FNewRec serves as the parent. That branch reads FNewLoc from the grid, so
// column 5 must hold the location before the call. A blank name leaves the row unlocked.
void TMatUtilTransWgtManyToOne::LockParent() {
    if (!FgrdMaterial) return;
    const QString name = trimRight(FgrdMaterial->Cells(1, 1));
    const QString lot = trimRight(FgrdMaterial->Cells(2, 1));
    if (name.trimmed().isEmpty()) {
        platform::dialogs().message(QStringLiteral("Enter a name and lot for the Material"),
                                    platform::MsgKind::Information);
        return;
    }
    if (TFenroTuq* t = FFenroTuqs->GetItemsByNameLot(name, lot)) {
        FNewMatlMode = emEdit;
        FParentMaterial = t;
        QString n, l;
        PopulateTopMaterial(n, l);
    } else {
        FNewMatlMode = emAdd;
        FParentMaterial = FNewRec.get();
        FNewname = name;
        FNewlot = lot;
        FNewLoc = trimRight(FgrdMaterial->Cells(5, 1));
        FParentRec = TParentRec();
        FParentRec.Name = name;
        FParentRec.Lot = lot;
    }
    FLockParent = true;
    EnableOK();
}

void TMatUtilTransWgtManyToOne::Handle_F1_Key() { ZynHelp(86, QStringLiteral("c")); }

// Column 5 is open before the lock because entering it triggers the lookup; after the lock the
// receiver is fixed and no cell of the row is editable.
void TMatUtilTransWgtManyToOne::CanEditTop(int, int ACol, bool& CanEdit) {
    CanEdit = !FLockParent && (ACol == 1 || ACol == 2 || ACol == 5);
}

TMatUtilBase::TCellColor TMatUtilTransWgtManyToOne::GetCellTopColor(int, int ACol) const {
    return !FLockParent && (ACol == 1 || ACol == 2 || ACol == 5) ? TCellColor::Window : TCellColor::ButtonFace;
}

// A lot is accepted without a lookup, since the receiver may be new; the lookup waits for the
// location, when name and lot are both in the grid.
void TMatUtilTransWgtManyToOne::ValidateOrigMatl(int ACol, int ARow, QString& Value, bool& Valid) {
    if (!FgrdMaterial || TopCellSettled(ACol, Value, Valid)) return;
    if (ACol == 2) {
        Valid = true;
        return;
    }
    if (ACol != 5) return;
    // LockParent reads a new lot's location from the grid, so the value has to be in the cell
    // first.
    FgrdMaterial->SetCells(5, ARow, Value);
    if (TFenroTuq* t =
            FFenroTuqs->GetItemsByNameLot(trimRight(FgrdMaterial->Cells(1, ARow)), trimRight(FgrdMaterial->Cells(2, ARow)))) {
        FParentMaterial = t;
        LockParent();
        SetParentRec(*t);
        // SetParentRec has just put the stored location into FNewLoc, so the typed one must be
        // assigned after it.
        FNewLoc = trimRight(Value);
        Valid = true;
        return;
    }
    if (platform::dialogs().confirm(QStringLiteral("This Material does not exist.") + QLatin1Char('\r') +
                                    QStringLiteral("Do you want to add it?"))) {
        FgrdMaterial->SetCells(6, 1, QStringLiteral("1"));
        LockParent();
        Valid = true;
        return;
    }
    // Declined: Valid is true so that the emptied value is accepted, and the row is wiped with the
    // cursor back on the name.
    Valid = true;
    Value.clear();
    for (int c = 1; c < FgrdMaterial->ColCount(); ++c) FgrdMaterial->SetCells(c, 1, QString());
    FgrdMaterial->Row = 1;
    FgrdMaterial->Col = 1;
}

// The rows go first because VerifyRows fills the Fh_rec that Process reads. A new receiver must be
// absent from the file and an existing one present; with any other mode the check fails.
bool TMatUtilTransWgtManyToOne::VerifyItems() {
    if (!VerifyRows()) return false;
    switch (FNewMatlMode) {
    case emAdd:
        return VerifySingle(false, QStringLiteral("Enter a New Material Name"));
    case emEdit:
        return VerifySingle(true, QStringLiteral("Enter a valid Material Name"));
    default:
        return false;
    }
}

bool TMatUtilTransWgtManyToOne::Process() {
    // One update of the file: reloaded, changed and saved under its lock.
    rec::TFileUpdateLock update(FDataFile);
    if (!update.Lock()) return false;
    auto fresh = std::make_unique<TFenroTuqs>();
    if (!fresh->LoadFromDataFile(FDataFile)) return false;
    const bool adding = FNewMatlMode == emAdd;
    TFenroTuq* R = adding ? FNewRec.get() : Refind(*fresh, FParentRec.recnum, FParentRec.Name, FParentRec.Lot);
    if (!R) return false;
    std::vector<TFenroTuq*> sources;
    if (!RefindRows(*fresh, sources)) return false;
    int first = -1; // the first verified row
    for (int i = 0; i < ListRows && first < 0; ++i)
        if (sources[size_t(i)]) first = i;
    if (first < 0) return false;
    FPending.clear();
    const QString kind = Which.toLower();
    // 1: a new receiver.
    if (adding) {
        const QDateTime now = LogClock();
        R->Clear();
        R->SetName_X(FNewname);
        R->SetOrg_name(FNewname);
        R->SetLot(FNewlot);
        R->SetOrg_Lot(FNewlot);
        R->SetDlast(QString());
        R->SetRes(0);
        R->SetR_Time(now.toString(QStringLiteral("hh:mm")));
        R->SetR_ss(now.toString(QStringLiteral("ss")));
        R->SetQuant(0);
        // The book quantity opens with the first source's amount but the quantity opens at 0, so
        // step 4 adds the first row to the quantity alone. Sources of 30 and 20 take the book
        // quantity from 30 to 50 and the quantity from 0 to 30 to 50.
        R->SetBquant(Fh_rec[size_t(first)].h_res);
        // The account validated in row 1; when row 1 holds no source, the first source's.
        R->SetAcct(first == 0 ? FMerge1stAcct : Fh_rec[size_t(first)].h_acct);
        R->SetLoc(FNewLoc);
        R->SetNptr(1);
        // A number drawn for a save that then fails stays a gap in the numbers.
        if (kind == QLatin1String("m") || kind == QLatin1String("s")) R->SetZyn_Lic_No(LicTuq.GetNextLic());
        matlg.master_lic_no = R->Zyn_Lic_No();
        matlg.old_file = QStringLiteral("Trans");
        matlg.master_name = Fh_rec[size_t(first)].h_name;
        matlg.master_lot = Fh_rec[size_t(first)].h_lot;
        matlg.hold_qty = Fh_rec[size_t(first)].h_res;
        Log(87, *R, QString());
        if (kind == QLatin1String("m")) Mtd(*R);
    }
    const float book0 = adding ? 0 : R->Bquant();
    const float unit0 = adding ? 0 : R->Punit();
    // Taken before step 4 raises the receiver; for a new one the book quantity is already the
    // first source's amount.
    const float value0 = R->Bquant() * R->Cost();
    // 2: the sources.
    for (size_t i = 0; i < sources.size(); ++i) {
        TFenroTuq* S = sources[i];
        if (!S) continue;
        const float Q = Fh_rec[i].h_res;
        Final_Weight = S->Bquant() - Q;
        // Tested before the book quantity drops, because a single piece is recognised by the two
        // being equal: a piece of 100 giving 30 gets a unit weight of 70.
        if ((S->Punit() == S->Bquant() && S->Punit() > 1) || (S->Bquant() == 0 && S->Punit() > 1)) {
            const float old = S->Punit();
            S->SetPunit(Final_Weight);
            LogValue(13, *S, kUnitReason, old, Final_Weight);
        }
        const float oldQuant = S->Quant();
        S->SetQuant(S->Quant() - Q);
        LogValue(53, *S, kFromReason, oldQuant, S->Quant());
        const float oldBook = S->Bquant();
        S->SetBquant(S->Bquant() - Q);
        LogValue(55, *S, kFromReason, oldBook, S->Bquant());
    }
    // 3: the second costing pass.
    if (CustOptionY(77)) SecondCostingPass(sources, value0);
    // 4: the receiver, row by row.
    const bool opt48 = SpOptionY(48);
    for (size_t i = 0; i < sources.size(); ++i) {
        TFenroTuq* S = sources[i];
        if (!S) continue;
        const float Q = Fh_rec[i].h_res;
        matlg.master_lic_no = S->Zyn_Lic_No();
        const float oldQuant = R->Quant();
        const float oldBook = adding && int(i) == first ? 0 : R->Bquant();
        R->SetQuant(R->Quant() + Q);
        if (!(adding && int(i) == first)) R->SetBquant(R->Bquant() + Q);
        LogValue(53, *R, QString(), oldQuant, R->Quant());
        LogValue(54, *R, QString(), oldBook, R->Bquant());
        // B0 is the book quantity before this row: 100 at 2.00 receiving 50 at 5.00 gives (250 +
        // 200) / 150 = 3.00. On the first row of a new receiver B0 is 0, so the source's cost
        // carries over. A zero total leaves the cost as it was.
        if (S->Cost() != R->Cost()) {
            const float B1 = R->Bquant();
            const float B0 = B1 - Q;
            const float oldCost = R->Cost();
            if (B1 != 0) R->SetCost((S->Cost() * Q + B0 * R->Cost()) / B1);
            LogValue(5, *R, QString(), oldCost, R->Cost());
            if (opt48 && R->Ocost() != S->Cost()) {
                const float oldOcost = R->Ocost();
                if (B1 != 0) R->SetOcost((S->Cost() * Q + B0 * R->Ocost()) / B1);
                LogValue(6, *R, QString(), oldOcost, R->Ocost());
            }
        }
    }
    // 5: one piece stays one piece.
    KeepOnePiece(*R, unit0, book0);
    // 6: the receiver's location.
    MoveTo(*R, FNewLoc);
    // 7: a new receiver takes a free place.
    if (adding) {
        // The place is claimed with a copy, then dest receives the finished record. A failure
        // returns before SaveFresh, so the reloaded copy is dropped unwritten.
        QStringList slots;
        TFenroTuq* dest = nullptr;
        TFenroTuq copy;
        copy.Assign(*R);
        if (fresh->AddFenroItem(FPtrFile, copy, slots, dest) < 0 || !dest) {
            FPending.clear();
            platform::dialogs().message(QStringLiteral("ERROR: Failed to Save/Merge data to new material"),
                                        platform::MsgKind::Error);
            return false;
        }
        dest->Assign(*R);
    }
    return SaveFresh(std::move(fresh), update);
}
