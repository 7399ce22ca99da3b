/*
 * Draws quantities from the listed source lots into one new record and writes both sides to the
 * material file in a single update. The inherited Execute runs VerifyItems first, which copies the
 * grids into Fh_rec, FNewname, FNewlot and FNewLoc; Process then works from these and not from the
 * grids. Process changes a freshly loaded copy of the file, and AverageSources fills FNewRec
 * through the global old_ and new_ variables that getavg works on. Log entries wait in a queue
 * until SaveFresh has written the copy.
 */
#include "uMatUtilityMergMatls.h"

#include "config/uDirectTuq.h"
#include "config/uZynCommon.h"
#include "config/uZynIni.h"
#include "dmFenro.h"
#include "iAverage.h"
#include "messages/uShop.h"
#include "messages/uZynUtils.h"
#include "platform/Dialogs.h"
#include "records/uDfpTuq.h"
#include "records/uLicenseTuq.h"
#include "uDfpCmp.h"
#include "uGetAvg.h"
#include "util/uJxUtils.h"

namespace {
// The table is read at the first call and shared afterwards: while IsLoaded is set, dfp.tuq is not
// read again.
TDfpDatTuqs& formulas() {
    if (!DfpDatTuqs.IsLoaded)
        DfpDatTuqs.Execute(IncludeTrailingPathDelimiter(ZynIni.HomeDir()) + QStringLiteral("dfp.tuq"), false);
    return DfpDatTuqs;
}

// One side of an averaging from a material and the weight taken from it.
void putOld(const TFenroTuq& s, float w) {
    // Elements past MaxAvgElements take no part in the average. Records count their elements from
    // 1, the arrays from 0.
    old_nel = std::min<int>(s.Nel(), MaxAvgElements);
    for (int k = 1; k <= old_nel; ++k) {
        old_ele[size_t(k - 1)] = s.Elmt(k);
        old_anal[size_t(k - 1)] = s.Anal(k);
    }
    old_weight = w;
    old_act_cost = s.Cost();
    old_opt_cost = s.Ocost();
    old_std_cost = s.Stcost();
    old_mrecv = s.Mrecv();
    old_bal = s.Bal();
    old_balan = s.Balan();
}

// Fills the second side. getavg leaves its result in these same new_ variables, so they must be
// filled afresh for each further source.
void putNew(const TFenroTuq& s, float w) {
    new_nel = std::min<int>(s.Nel(), MaxAvgElements);
    for (int k = 1; k <= new_nel; ++k) {
        new_ele[size_t(k - 1)] = s.Elmt(k);
        new_anal[size_t(k - 1)] = s.Anal(k);
    }
    new_weight = w;
    new_act_cost = s.Cost();
    new_opt_cost = s.Ocost();
    new_std_cost = s.Stcost();
    new_mrecv = s.Mrecv();
    new_bal = s.Bal();
    new_balan = s.Balan();
}
} // namespace

TMatUtilMergeMatls::TMatUtilMergeMatls() : TMatUtilTransfer(), FNewRec(std::make_unique<TFenroTuq>()) {
    // The parent is the record owned here and not one in FFenroTuqs. SaveFresh relies on that
    // difference to leave this pointer alone when it replaces the working copy.
    FParentMaterial = FNewRec.get();
}

TMatUtilMergeMatls::TMatUtilMergeMatls(int QtyDecimals)
    : TMatUtilTransfer(QtyDecimals), FNewRec(std::make_unique<TFenroTuq>()) {
    FParentMaterial = FNewRec.get();
}

TMatUtilMergeMatls::~TMatUtilMergeMatls() = default;

// Both arguments are ignored: the new lot has no stock to subtract from, so its result is simply
// the total taken. Rows of 100 and 50 show 150 in columns 3 and 4.
void TMatUtilMergeMatls::SubTractTotQty(int, int) {
    FParentRec.AvailQtyResultF = float(FtotTransferQty);
    FParentRec.BookQtyResultF = float(FtotTransferQty);
    if (FgrdMaterial) {
        FgrdMaterial->SetCells(3, 1, QString::number(FtotTransferQty));
        FgrdMaterial->SetCells(4, 1, QString::number(FtotTransferQty));
    }
}

void TMatUtilMergeMatls::SubTractTotQty(float, float) {
    FParentRec.AvailQtyResultF = FtotTransferQtyF;
    FParentRec.BookQtyResultF = FtotTransferQtyF;
    if (FgrdMaterial) {
        FgrdMaterial->SetCells(3, 1, FloattoString(FtotTransferQtyF));
        FgrdMaterial->SetCells(4, 1, FloattoString(FtotTransferQtyF));
    }
}

void TMatUtilMergeMatls::Handle_F1_Key() { ZynHelp(78, QStringLiteral("c")); }

void TMatUtilMergeMatls::Handle_F2_Key_1Grid() {
    TMatUtilBase::Handle_F2_Key_1Grid();
    if (FgrdMaterial && FgrdMaterial->Col == 5) LookupTopLocation();
}

void TMatUtilMergeMatls::CanEditTop(int, int ACol, bool& CanEdit) { CanEdit = ACol == 1 || ACol == 2 || ACol == 5; }

TMatUtilBase::TCellColor TMatUtilMergeMatls::GetCellTopColor(int, int ACol) const {
    return ACol == 1 || ACol == 2 || ACol == 5 ? TCellColor::Window : TCellColor::ButtonFace;
}

void TMatUtilMergeMatls::ValidateOrigMatl(int ACol, int, QString& Value, bool& Valid) {
    if (!FgrdMaterial) return;
    FgrdMaterial->InvalidEntryTitle.clear();
    FgrdMaterial->InvalidEntryText.clear();
    if (ACol != 1 && ACol != 2) return;
    // The edited cell's new text is in Value, the other half of the pair comes from the grid.
    const QString name = trimRight(ACol == 1 ? Value : FgrdMaterial->Cells(1, 1));
    const QString lot = trimRight(ACol == 2 ? Value : FgrdMaterial->Cells(2, 1));
    // A name with a blank lot passes here; VerifySingle looks the pair up again before the save,
    // blank lot included.
    if (!lot.isEmpty() && FFenroTuqs->GetItemsByNameLot(name, lot)) {
        Valid = false;
        FgrdMaterial->InvalidEntryTitle = QStringLiteral("Enter a New Material Name/Lot");
        FgrdMaterial->InvalidEntryText = QStringLiteral("Already Exists");
        return;
    }
    Valid = true;
}

bool TMatUtilMergeMatls::VerifyItems() {
    // The rows go first because they fill Fh_rec. False means that the name and lot must not exist
    // yet.
    return VerifyRows() && VerifySingle(false, QStringLiteral("Enter a New Material Name"));
}

// Averages pairwise: the first source becomes the old side, each later one the new side, and the
// result becomes the old side again. 100 at 10 % and 50 at 4 % average to 8 % at weight 150, which
// then meets the third source with that weight. A single source skips getavg and keeps its own
// values.
void TMatUtilMergeMatls::AverageSources(TFenroTuqs&, const std::vector<TFenroTuq*>& Sources) {
    TFenroTuq& M = *FNewRec;
    bool first = true;
    for (size_t i = 0; i < Sources.size(); ++i) {
        const TFenroTuq* S = Sources[i];
        // Skipped rows keep their place, so index i still fits Fh_rec.
        if (!S) continue;
        const float q = Fh_rec[i].h_res;
        if (first) {
            putOld(*S, q);
            first = false;
            continue;
        }
        putNew(*S, q);
        getavg();
        // The result is the running average from now on. getavg lists the balance element
        // with the others; the running average keeps it apart, as its balance, so that the
        // record's balance is the averaged amount and not what the others leave over.
        old_nel = 0;
        // Stays 0 when the averaged list does not contain the balance element. The name compared
        // is old_bal, which putOld took from the first source.
        old_balan = 0;
        for (int k = 0; k < new_nel; ++k) {
            if (IsSameText(new_ele[size_t(k)], old_bal)) {
                old_balan = new_anal[size_t(k)];
                continue;
            }
            old_ele[size_t(old_nel)] = new_ele[size_t(k)];
            old_anal[size_t(old_nel)] = new_anal[size_t(k)];
            ++old_nel;
        }
        old_weight = new_weight;
        old_act_cost = new_act_cost;
        old_opt_cost = new_opt_cost;
        old_std_cost = new_std_cost;
        old_mrecv = new_mrecv;
    }
    // Without a source the record stays as Process prepared it.
    if (first) return;
    M.SetQuant(old_weight);
    M.SetBquant(old_weight);
    for (int k = 1; k <= old_nel; ++k) {
        M.SetElmt(k, old_ele[size_t(k - 1)]);
        M.SetAnal(k, old_anal[size_t(k - 1)]);
    }
    M.SetNel(quint16(old_nel));
    M.SetCost(old_act_cost);
    M.SetOcost(old_opt_cost);
    M.SetStcost(old_std_cost);
    M.SetMrecv(old_mrecv);
    M.SetBal(old_bal);
    M.SetBalan(old_balan);
    DfpCmp(formulas(), M, plant());
    // Written after the formulas are evaluated, so the entered name, lot and location are what the
    // record ends up with.
    M.SetName_X(FNewname);
    M.SetLot(FNewlot);
    M.SetLoc(FNewLoc);
    // The new lot counts as one piece: 150 taken gives a unit weight of 150 as well.
    M.SetPunit(M.Bquant());
    M.SetQuant(M.Bquant());
    M.SetOrg_Cost_Lb(M.Cost());
    M.SetOrg_Book_Qty(M.Bquant());
    M.SetDlast(QString());
    M.SetRes(0);
    M.SetWa(QStringLiteral("n"));
}

// Until SaveFresh, changes go to the fresh copy, FNewRec and the log queue, so an early return
// leaves the file and FFenroTuqs as they were.
bool TMatUtilMergeMatls::Process() {
    // One update of the file: reloaded, changed and saved under its lock.
    rec::TFileUpdateLock update(FDataFile);
    if (!update.Lock()) return false;
    // The sources as the file holds them now.
    auto fresh = std::make_unique<TFenroTuqs>();
    if (!fresh->LoadFromDataFile(FDataFile)) return false;
    // One slot for each list row, null for a blank one, in step with Fh_rec.
    std::vector<TFenroTuq*> sources(ListRows, nullptr);
    for (int i = 0; i < ListRows; ++i) {
        const Th_rec& h = Fh_rec[size_t(i)];
        if (h.h_name.trimmed().isEmpty() || !(h.h_res > 0)) continue;
        sources[size_t(i)] = Refind(*fresh, h.h_recnum, h.h_name, h.h_lot);
        // One lost source stops the whole merge; Refind has already told the user.
        if (!sources[size_t(i)]) return false;
    }
    // Entries left by an earlier attempt that stopped halfway must not be logged with this one.
    FPending.clear();
    TFenroTuq& M = *FNewRec;
    M.Clear();
    M.SetNptr(1);
    M.SetName_X(FNewname);
    M.SetOrg_name(FNewname);
    M.SetLot(FNewlot);
    M.SetOrg_Lot(FNewlot);
    M.SetQuant(0);
    M.SetBquant(0);
    M.SetAcct(FMerge1stAcct);
    M.SetLoc(FNewLoc);
    const QString kind = Which.toLower();
    // A number drawn for a save that then fails stays a gap in the numbers.
    if (kind == QLatin1String("m") || kind == QLatin1String("s")) M.SetZyn_Lic_No(LicTuq.GetNextLic());
    // Log copies matlg at each call, so this number goes into the new record's entry and those of
    // the sources.
    matlg.master_lic_no = M.Zyn_Lic_No();
    AverageSources(*fresh, sources);
    const QString reason = QStringLiteral("Qty Changed via Zyn Merge");
    matlg.old_file = QStringLiteral("Merge");
    matlg.old_acct = QStringLiteral("Zyn");
    Log(92, M, reason);
    if (kind == QLatin1String("m")) Mtd(M);
    for (int i = 0; i < ListRows; ++i) {
        TFenroTuq* S = sources[size_t(i)];
        if (!S) continue;
        // The unit weight is tested before Quant changes. A lot of 100 with unit weight 100 that
        // gives 40 gets 60; one that gives 99 keeps 100, as only 1 is left.
        const float q = Fh_rec[size_t(i)].h_res;
        // A single piece stays one piece.
        if (S->Punit() > 2 && S->Punit() == S->Quant() && S->Quant() - q > 2) S->SetPunit(S->Quant() - q);
        matlg.old_acct = QStringLiteral("Zyn");
        // The old quantity has to be kept before SetQuant, since the log entry shows both.
        matlg.hold_qty = S->Quant();
        S->SetQuant(S->Quant() - q);
        matlg.fOldVal = matlg.hold_qty;
        matlg.fNewVal = S->Quant();
        Log(42, *S, reason);
        matlg.old_acct = QStringLiteral("Zyn");
        matlg.hold_qty = S->Bquant();
        S->SetBquant(S->Bquant() - q);
        matlg.old_name = FNewname;
        matlg.old_po = FNewlot;
        Log(45, *S, reason);
    }
    QStringList slots;
    TFenroTuq* dest = nullptr;
    TFenroTuq copy;
    // AddFenroItem works on a copy, so FNewRec keeps the averaged values whatever happens to the
    // argument.
    copy.Assign(M);
    if (fresh->AddFenroItem(FPtrFile, copy, slots, dest) < 0 || !dest) {
        // The queued entries describe changes that are thrown away with the fresh copy.
        FPending.clear();
        platform::dialogs().message(QStringLiteral("ERROR: Failed to Save/Merge data to new material"),
                                    platform::MsgKind::Error);
        return false;
    }
    dest->Assign(M);
    dest->SetNptr(1);
    // SaveFresh takes the copy over; dest and the source pointers point into it and must not be
    // used after this.
    return SaveFresh(std::move(fresh), update);
}
