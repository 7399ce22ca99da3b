/*
 * Moves weight from one stored lot to the listed lots, and holds the entry, balance and costing
 * steps that the transfer in the other direction inherits. Entering the lot locks the parent and
 * records its starting figures, from which ValidateUnitWeight shows a running balance as row
 * quantities arrive in Fh_rec. After VerifyItems, Process finds the same records again in a
 * reloaded copy, raises the targets, then lowers the original and saves. Fh_rec and the vector of
 * found records share one index, which ties a quantity to its record throughout.
 */
#include "uMatUtilityWgtOneToMany.h"

#include "config/uDirectTuq.h"
#include "dmFenro.h"
#include "messages/uShop.h"
#include "messages/uZynUtils.h"
#include "platform/Dialogs.h"


namespace {
const QString kUnitReason = QStringLiteral("Unit Weight Via Utility");
const QString kToReason = QStringLiteral("Qty Changed - Transfer to");
} // namespace

// FParentMaterial does not own its record: it starts at the object's own FNewRec, so it has a
// target before a lot is chosen, and is later pointed at records of FFenroTuqs.
TMatUtilTransWgtOneToMany::TMatUtilTransWgtOneToMany()
    : TMatUtilTransfer(), FNewRec(std::make_unique<TFenroTuq>()) {
    FParentMaterial = FNewRec.get();
}

TMatUtilTransWgtOneToMany::TMatUtilTransWgtOneToMany(int QtyDecimals)
    : TMatUtilTransfer(QtyDecimals), FNewRec(std::make_unique<TFenroTuq>()) {
    FParentMaterial = FNewRec.get();
}

TMatUtilTransWgtOneToMany::~TMatUtilTransWgtOneToMany() = default;

// Sets the baseline that ValidateUnitWeight counts from, so it must run before row quantities are
// checked. It also resets FNewLoc to the lot's own location; a caller with another destination has
// to assign it afterwards.
void TMatUtilTransWgtOneToMany::SetParentRec(const TFenroTuq& Material) {
    Org_weight = Material.Bquant();
    Org_Quant = Material.Quant();
    Org_unit = Material.Punit();
    Bal_weight = Material.Bquant();
    FNewLoc = trimRight(Material.Loc());
}

// Locks only when the lot is stored, since the original must exist; a failed lookup tells the user
// and leaves the cells open for another try.
void TMatUtilTransWgtOneToMany::LockParent() {
    if (!FgrdMaterial) return;
    const QString name = FgrdMaterial->Cells(1, 1).trimmed();
    const QString lot = FgrdMaterial->Cells(2, 1).trimmed();
    if (name.isEmpty()) {
        platform::dialogs().message(QStringLiteral("Enter a name and lot for the Material"),
                                    platform::MsgKind::Information);
        return;
    }
    if (TFenroTuq* t = FFenroTuqs->GetItemsByNameLot(name, lot)) {
        FNewMatlMode = emEdit;
        FParentMaterial = t;
        QString n, l;
        PopulateTopMaterial(n, l);
        FLockParent = true;
    } else {
        platform::dialogs().message(QStringLiteral("Not Found: Enter a Valid Material Name/Lot."),
                                    platform::MsgKind::Information);
    }
    EnableOK();
}

// A refused quantity changes neither Fh_rec nor the totals. An accepted one replaces the row's
// earlier value and the sum is rebuilt from the start, so editing a row twice does not count it
// twice. With a book quantity of 100 and rows of 30 and 20, the balance shows 50 when the list
// takes from the lot and 150 when it adds to it.
bool TMatUtilTransWgtOneToMany::ValidateUnitWeight(int ARow, float OrgWeight, float OrgUnit, float Qty) {
    if (!MultofUnit(OrgUnit, OrgWeight, Qty)) return false;
    if (ARow >= 1 && ARow <= MaxHRecs) Fh_rec[size_t(ARow - 1)].h_res = Qty;
    float sum = 0;
    for (const Th_rec& h : Fh_rec) sum += h.h_res;
    // The single grid's lot gains the list's quantities or gives them.
    if (!ListAddsToSingle()) sum = -sum;
    Bal_weight = Org_weight + sum;
    if (FgrdMaterial) {
        FgrdMaterial->SetCells(4, 1, FloattoString(Bal_weight));
        FgrdMaterial->SetCells(3, 1, FloattoString(Org_Quant + sum));
    }
    return true;
}

// The base check comes first; the quantity is then tested against the single grid's lot as well,
// and stored if it passes.
bool TMatUtilTransWgtOneToMany::CheckWarnMultofUnit(int ARow, float Qty) {
    if (!TMatUtilBase::CheckWarnMultofUnit(ARow, Qty)) return false;
    return ValidateUnitWeight(ARow, Org_weight, Org_unit, Qty);
}

void TMatUtilTransWgtOneToMany::Handle_F1_Key() { ZynHelp(85, QStringLiteral("c")); }

// Choosing a material fills the row and the baseline but does not call LockParent; the row is
// locked when the lot cell is validated.
void TMatUtilTransWgtOneToMany::Handle_F2_Key_1Grid() {
    TMatUtilBase::Handle_F2_Key_1Grid();
    if (!FgrdMaterial) return;
    const int c = FgrdMaterial->Col;
    if (c == 5) {
        LookupTopLocation();
        return;
    }
    if (c != 1 && c != 2) return;
    QString name, lot;
    if (!LookupMaterial(name, lot)) return;
    FgrdMaterial->SetCells(1, FgrdMaterial->Row, name.trimmed());
    if (TFenroTuq* t = FFenroTuqs->GetItemsByNameLot(name.trimmed(), trimRight(lot))) {
        FParentMaterial = t;
        QString n, l;
        ShowTopMaterial(n, l);
        SetParentRec(*t);
    }
}

// The location opens only after the lock, once the original is known; name and lot close at the
// same moment.
void TMatUtilTransWgtOneToMany::CanEditTop(int, int ACol, bool& CanEdit) {
    CanEdit = FLockParent ? ACol == 5 : (ACol == 1 || ACol == 2);
}

TMatUtilBase::TCellColor TMatUtilTransWgtOneToMany::GetCellTopColor(int, int ACol) const {
    return !FLockParent && (ACol == 1 || ACol == 2) ? TCellColor::Window : TCellColor::ButtonFace;
}

void TMatUtilTransWgtOneToMany::ValidateOrigMatl(int ACol, int ARow, QString& Value, bool& Valid) {
    if (!FgrdMaterial || TopCellSettled(ACol, Value, Valid)) return;
    if (ACol != 2) return;
    TFenroTuq* t = FFenroTuqs->GetItemsByNameLot(FgrdMaterial->Cells(1, ARow).trimmed(), trimRight(Value));
    if (!t) {
        platform::dialogs().message(QStringLiteral("Not Found: Enter a Valid Original Material Name/Lot."),
                                    platform::MsgKind::Warning);
        return;
    }
    FParentMaterial = t;
    // LockParent looks the lot up from the grid cell, so the stored spelling goes in before the
    // call.
    FgrdMaterial->SetCells(2, ARow, trimRight(t->Lot()));
    Value = trimRight(t->Lot());
    LockParent();
    SetParentRec(*t);
    Valid = true;
}

// Handles the cases both directions share; true means Valid is decided and the caller must stop. A
// locked row accepts the value as it is, and a name need only be non-blank, because it identifies
// a material only together with its lot.
bool TMatUtilTransWgtOneToMany::TopCellSettled(int ACol, const QString& Value, bool& Valid) {
    FgrdMaterial->InvalidEntryTitle.clear();
    FgrdMaterial->InvalidEntryText.clear();
    if (FLockParent) {
        Valid = true;
        return true;
    }
    if (ACol != 1) return false;
    Valid = !Value.trimmed().isEmpty();
    if (!Valid) FgrdMaterial->InvalidEntryTitle = QStringLiteral("Enter a Material Name");
    return true;
}

bool TMatUtilTransWgtOneToMany::VerifyItems() {
    return VerifyRows() && VerifySingle(true, QStringLiteral("Enter a valid Material Name"));
}

// Rows keeps a null for a row without a name or quantity, so index i still matches Fh_rec[i] and
// callers must skip nulls. One record that cannot be found again fails the whole transfer. The
// pointers lead into Fresh and are good only while it lives.
bool TMatUtilTransWgtOneToMany::RefindRows(TFenroTuqs& Fresh, std::vector<TFenroTuq*>& Rows) const {
    Rows.assign(ListRows, nullptr);
    for (int i = 0; i < ListRows; ++i) {
        const Th_rec& h = Fh_rec[size_t(i)];
        if (h.h_name.trimmed().isEmpty() || h.h_res == 0) continue;
        Rows[size_t(i)] = Refind(Fresh, h.h_recnum, h.h_name, h.h_lot);
        if (!Rows[size_t(i)]) return false;
    }
    return true;
}

// Spreads SingleValue over the rows by their share of the quantity, and re-costs those whose name
// starts with a capital "AL". With a value of 300 and quantities of 10 and 20, the shares are 100
// and 200. A row with a book quantity of 10 at 4.00 that has Q 10 and share 100 comes to (40 +
// 100) / 20 = 7.00.
void TMatUtilTransWgtOneToMany::SecondCostingPass(const std::vector<TFenroTuq*>& Rows, float SingleValue) {
    float totalQ = 0;
    for (size_t i = 0; i < Rows.size(); ++i)
        if (Rows[i]) totalQ += Fh_rec[i].h_res;
    for (size_t i = 0; i < Rows.size(); ++i) {
        TFenroTuq* T = Rows[i];
        if (!T || !T->Name_X().startsWith(QLatin1String("AL"))) continue;
        const float Q = Fh_rec[i].h_res;
        // The book quantity comes from the row, not from T, because both callers have already
        // changed T's by now.
        const float Bk = Fh_rec[i].h_book;
        const float A = totalQ != 0 ? Q / totalQ * SingleValue : 0;
        const float oldCost = T->Cost();
        T->SetCost(Bk + Q == 0 ? 0 : (T->Cost() * Bk + A) / (Bk + Q));
        LogValue(5, *T, QString(), oldCost, T->Cost());
        if (T->Ocost() != T->Cost()) {
            const float oldOcost = T->Ocost();
            T->SetOcost(T->Cost());
            LogValue(6, *T, QString(), oldOcost, T->Cost());
        }
    }
}

bool TMatUtilTransWgtOneToMany::Process() {
    // One update of the file: reloaded, changed and saved under its lock.
    rec::TFileUpdateLock update(FDataFile);
    if (!update.Lock()) return false;
    auto fresh = std::make_unique<TFenroTuqs>();
    if (!fresh->LoadFromDataFile(FDataFile)) return false;
    TFenroTuq* P = Refind(*fresh, FParentRec.recnum, FParentRec.Name, FParentRec.Lot);
    if (!P) return false;
    std::vector<TFenroTuq*> targets;
    if (!RefindRows(*fresh, targets)) return false;
    FPending.clear();
    const bool opt77 = plant().IsCustOpt(77, QStringLiteral("y"));
    const bool opt48 = SpOptionY(48);
    // The original's figures are kept from before any change: step 3 lowers its book quantity,
    // after which KeepOnePiece could no longer tell that it was one piece.
    const float C = P->Cost();
    const float book0 = P->Bquant();
    const float unit0 = P->Punit();
    // 1: the targets.
    for (size_t i = 0; i < targets.size(); ++i) {
        TFenroTuq* T = targets[i];
        if (!T) continue;
        const float Q = Fh_rec[i].h_res;
        const float B = T->Bquant();
        Final_Weight = B + Q;
        // Must precede SetBquant, which would break the equality being tested. A piece of 40
        // gaining 10 becomes a piece of 50; an empty lot with a leftover unit weight of 25 gaining
        // 10 gets 10.
        if ((T->Punit() == T->Bquant() && T->Punit() > 1) || (T->Bquant() == 0 && T->Punit() > 1)) {
            const float old = T->Punit();
            T->SetPunit(Final_Weight);
            LogValue(13, *T, kUnitReason, old, Final_Weight);
        }
        T->SetBquant(Final_Weight);
        LogValue(54, *T, kToReason, B, Final_Weight);
        // Weighted by book quantity, using B from before the gain. With option 77 on, costs are
        // left to the second pass.
        if (!opt77 && T->Cost() != C) {
            const float oldCost = T->Cost();
            if (Q + B != 0) T->SetCost((C * Q + B * T->Cost()) / (Q + B));
            LogValue(5, *T, QString(), oldCost, T->Cost());
            if (opt48 && T->Ocost() != C) {
                const float oldOcost = T->Ocost();
                if (Q + B != 0) T->SetOcost((C * Q + B * T->Ocost()) / (Q + B));
                LogValue(6, *T, QString(), oldOcost, T->Ocost());
            }
        }
        const float oldQuant = T->Quant();
        T->SetQuant(T->Quant() + Q);
        LogValue(53, *T, kToReason, oldQuant, T->Quant());
    }
    // 2: the second costing pass.
    if (opt77) SecondCostingPass(targets, book0 * C);
    // 3: the original.
    for (size_t i = 0; i < targets.size(); ++i) {
        TFenroTuq* T = targets[i];
        if (!T) continue;
        const float Q = Fh_rec[i].h_res;
        // The original is lowered row by row rather than once by the total, so its log lines can
        // carry the licence number of the target concerned: 100 giving 30 and 20 logs 100 to 70,
        // then 70 to 50.
        matlg.master_lic_no = T->Zyn_Lic_No();
        const float oldQuant = P->Quant();
        const float oldBook = P->Bquant();
        P->SetQuant(P->Quant() - Q);
        P->SetBquant(P->Bquant() - Q);
        LogValue(53, *P, QString(), oldQuant, P->Quant());
        LogValue(55, *P, QString(), oldBook, P->Bquant());
    }
    // 4: one piece stays one piece.
    KeepOnePiece(*P, unit0, book0);
    // 5: the original's new location.
    MoveTo(*P, FNewLoc);
    return SaveFresh(std::move(fresh), update);
}
