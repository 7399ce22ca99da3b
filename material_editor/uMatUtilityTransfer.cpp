/*
 * Provides the grid handling, checks and saving for utilities that move quantity between listed
 * lots and a single one. Execute lets VerifyItems copy the grids into Fh_rec and the FNew fields,
 * and then calls Process, which changes a fresh copy of the file. Log, LogValue, LogText and Mtd
 * only queue entries in FPending; SaveFresh writes the file first and plays the queue back
 * afterwards. The global matlg is shared by all of them and copied into each entry, so its fields
 * must be set before the call.
 */
#include "uMatUtilityTransfer.h"

#include "config/uDirectTuq.h"
#include "dmFenro.h"
#include "messages/uShop.h"
#include "platform/Dialogs.h"
#include "uFenroOptions.h"
#include "uMatLog.h"
#include "uMtdLog.h"
#include "ugtsort.h"

TMatUtilTransfer::~TMatUtilTransfer() = default;

QString TMatUtilTransfer::trimRight(const QString& s) {
    int n = s.size();
    while (n > 0 && s.at(n - 1).isSpace()) --n;
    return s.left(n);
}

// Chosen anew at each call, so a change of Shop.xDir takes effect at once; DirectTuq serves when
// it is null.
const TDirectTuq& TMatUtilTransfer::plant() { return Shop.xDir ? *Shop.xDir : DirectTuq; }

void TMatUtilTransfer::Setup(TMatUtilGrid* grdMaterial, TMatUtilGrid* grdMaterialList) {
    // Taken before the base Setup, so the kind is already known while that runs. Without
    // pEditOptions the earlier value stays.
    if (pEditOptions) Which = pEditOptions->Which();
    TMatUtilBase::Setup(grdMaterial, grdMaterialList);
}

void TMatUtilTransfer::SetupGrids() {
    if (FgrdMaterialList) {
        // One row more than the list holds, for the headings in row 0.
        FgrdMaterialList->SetRowCount(ListRows + 1);
        FgrdMaterialList->FixedCols = 1;
        FgrdMaterialList->SetCells(5, 0, QStringLiteral("From Location"));
    }
    if (FgrdMaterial) {
        FgrdMaterial->FixedCols = 1;
        FgrdMaterial->FixedRightCols = 0;
        FgrdMaterial->SetCells(5, 0, QStringLiteral("To Location"));
    }
    FEntryMode = true;
}

bool TMatUtilTransfer::CustOptionY(int Index) {
    // The first character decides, in either case: Yes and y count, a blank option does not.
    return plant().GetCustOpt(Index).trimmed().startsWith(QLatin1Char('y'), Qt::CaseInsensitive);
}

bool TMatUtilTransfer::SpOptionY(int Index) { return plant().IsSpOpt(Index, QStringLiteral("y")); }

// ---- the list ----

void TMatUtilTransfer::ValidateRowMaterial(int ACol, int ARow, QString& Value, bool& Valid) {
    // A pair that is found fills the row. A lot that is not found is refused, since it completes
    // the pair, but a name is accepted because its lot may still have to be typed.
    TMatUtilGrid& g = *FgrdMaterialList;
    const QString name = trimRight(ACol == 1 ? Value : g.Cells(1, ARow));
    const QString lot = ACol == 1 ? g.Cells(2, ARow) : trimRight(Value);
    TFenroTuq* t = FFenroTuqs->GetItemsByNameLot(name, lot);
    if (t) {
        g.SetCells(1, ARow, trimRight(t->Name_X()));
        g.SetCells(2, ARow, trimRight(t->Lot()));
        g.SetCells(3, ARow, FloattoString(t->Bquant()));
        g.SetCells(5, ARow, trimRight(t->Loc()));
        g.SetCells(6, ARow, FloattoString(t->UnitWeight()));
        Value = trimRight(ACol == 1 ? t->Name_X() : t->Lot());
        // Merge puts this account on its new record.
        if (ARow == 1) FMerge1stAcct = trimRight(t->Acct());
        Valid = true;
        return;
    }
    if (ACol == 2) {
        g.InvalidEntryTitle = QStringLiteral("Enter a Valid Material Name/Lot");
        g.InvalidEntryText = QStringLiteral("Not found");
        Valid = false;
        return;
    }
    // The typed lot is kept unless the name was blanked; details of the former material go.
    if (name.trimmed().isEmpty()) g.SetCells(2, ARow, QString());
    g.SetCells(3, ARow, QString());
    g.SetCells(4, ARow, QString());
    g.SetCells(5, ARow, QString());
    g.SetCells(6, ARow, QStringLiteral("1"));
    Valid = true;
}

void TMatUtilTransfer::MaterialListCellValidate(int ACol, int ARow, QString& Value, bool& Valid) {
    TMatUtilBase::MaterialListCellValidate(ACol, ARow, Value, Valid);
    if (!FgrdMaterialList) return;
    if (ACol == 1 || ACol == 2) {
        ValidateRowMaterial(ACol, ARow, Value, Valid);
        return;
    }
    if (ACol != 4) return;
    TRowQty q;
    if (!ParseRowQuantity(Value, q, Valid)) return;
    WarnMultofUnit(ARow, q);
    ShowListTotal();
    Valid = true;
}

void TMatUtilTransfer::Handle_F2_Key_nGrid() {
    TMatUtilBase::Handle_F2_Key_nGrid();
    if (!FEntryMode || !FgrdMaterialList) return;
    const int c = FgrdMaterialList->Col;
    // Only a row without a name offers the choice, so a filled row is not overwritten from its own
    // cell.
    if ((c == 1 || c == 2) && FgrdMaterialList->Cells(1, FgrdMaterialList->Row).trimmed().isEmpty())
        TakeChosenMaterials(LookupMaterials());
}

void TMatUtilTransfer::TakeChosenMaterials(const std::vector<std::pair<QString, QString>>& Chosen) {
    if (!FgrdMaterialList || Chosen.empty()) return;
    TMatUtilGrid& g = *FgrdMaterialList;
    int row = g.Row;
    int leftOut = 0;
    for (const auto& [name, lot] : Chosen) {
        // With nine rows, starting at row 8 with three materials chosen fills rows 8 and 9 and
        // leaves one out.
        if (row > ListRows) {
            ++leftOut;
            continue;
        }
        if (TFenroTuq* t = FFenroTuqs->GetItemsByNameLot(name, lot)) {
            g.SetCells(1, row, trimRight(t->Name_X()));
            g.SetCells(2, row, trimRight(t->Lot()));
            g.SetCells(3, row, FloattoString(t->Bquant()));
            // A quantity typed for the previous material must not pass to this one.
            g.SetCells(4, row, QString());
            g.SetCells(5, row, trimRight(t->Loc()));
            g.SetCells(6, row, FloattoString(t->UnitWeight()));
        }
        ++row;
    }
    if (leftOut > 0)
        platform::dialogs().message(
            QStringLiteral("The list holds %1 rows: %2 of the chosen materials were left out.").arg(ListRows).arg(leftOut),
            platform::MsgKind::Information);
}

void TMatUtilTransfer::Handle_Delete_Key_nGrid() {
    if (FgrdMaterialList) DeleteGridRow(*FgrdMaterialList, false);
}

void TMatUtilTransfer::CanEditCell(int, int ACol, bool& CanEdit) {
    CanEdit = FEntryMode && (ACol == 1 || ACol == 2 || ACol == 4);
}

TMatUtilBase::TCellColor TMatUtilTransfer::GetCellColor(int, int ACol) const {
    return ACol == 1 || ACol == 2 || ACol == 4 ? TCellColor::Window : TCellColor::ButtonFace;
}

void TMatUtilTransfer::LookupTopLocation() {
    if (!FgrdMaterial) return;
    const QString code = LookupLocation();
    // An empty code leaves the cell and the dirty flag as they were.
    if (code.isEmpty()) return;
    FgrdMaterial->SetCells(5, FgrdMaterial->Row, code);
    FDirtyFlag = true;
}

// ---- verification ----

bool TMatUtilTransfer::VerifyRows() {
    // Emptied first, because a row that is blank now would otherwise keep the material of an
    // earlier check and be processed.
    for (Th_rec& h : Fh_rec) {
        h.h_name.clear();
        h.h_lot.clear();
        h.h_res = 0;
        h.h_book = 0;
    }
    if (!FgrdMaterialList) return false;
    TMatUtilGrid& g = *FgrdMaterialList;
    bool any = false;
    for (int i = 1; i <= ListRows && i < g.RowCount(); ++i) {
        const QString name = trimRight(g.Cells(1, i));
        // Blank rows may lie between filled ones; each row keeps its own slot, row 3 being
        // Fh_rec[2].
        if (name.trimmed().isEmpty()) continue;
        const QString lot = trimRight(g.Cells(2, i));
        const int idx = FFenroTuqs->GetIndexOfMatLot(name, lot);
        if (idx < 0) {
            platform::dialogs().message(QStringLiteral("Material [%1/%2] was not found").arg(name, lot),
                                        platform::MsgKind::Warning);
            // The cursor goes to the cell that has to be corrected.
            g.Row = i;
            g.Col = 1;
            return false;
        }
        float q = 0;
        // Unreadable, zero and negative amounts are all refused here.
        if (!TDM::ZynStrFloat(g.Cells(4, i).trimmed(), q) || !(q > 0)) {
            platform::dialogs().message(QStringLiteral("Material [%1/%2] has no transfer amount").arg(name, lot),
                                        platform::MsgKind::Warning);
            g.Row = i;
            g.Col = 4;
            return false;
        }
        const TFenroTuq& t = *FFenroTuqs->Items(idx);
        Th_rec& h = Fh_rec[size_t(i - 1)];
        // Stored doubled and halved again by Refind: index 7 is kept as 14 and gives 7 back.
        h.h_recnum = idx * 2;
        h.h_name = name;
        h.h_lot = lot;
        h.h_res = q;
        float book = 0;
        TDM::ZynStrFloat(g.Cells(3, i).trimmed(), book);
        h.h_book = book;
        h.h_acct = trimRight(t.Acct());
        h.h_loc = trimRight(t.Loc());
        any = true;
    }
    // False for a list in which every row is blank.
    return any;
}

bool TMatUtilTransfer::VerifySingle(bool MustExist, const QString& Refusal) {
    const QString name = trimRight(FgrdMaterial ? FgrdMaterial->Cells(1, 1) : QString());
    const QString lot = trimRight(FgrdMaterial ? FgrdMaterial->Cells(2, 1) : QString());
    // MustExist tells which way round the test goes: true wants an existing lot, false a new one.
    // A blank name fails in both cases.
    if (name.trimmed().isEmpty() || (FFenroTuqs->GetItemsByNameLot(name, lot) != nullptr) != MustExist) {
        platform::dialogs().message(Refusal, platform::MsgKind::Warning);
        if (FgrdMaterial) {
            FgrdMaterial->Row = 1;
            FgrdMaterial->Col = 1;
        }
        return false;
    }
    FNewname = name;
    FNewlot = lot;
    // FgrdMaterial cannot be null here, as a missing grid gives a blank name and has returned
    // above.
    FNewLoc = trimRight(FgrdMaterial->Cells(5, 1));
    return true;
}

bool TMatUtilTransfer::Execute() {
    // Each step runs only when the one before succeeded; Process relies on what VerifyItems
    // stored.
    if (!TMatUtilBase::Execute()) return false;
    if (!VerifyItems()) return false;
    return Process();
}

// ---- the save ----

TFenroTuq* TMatUtilTransfer::Refind(TFenroTuqs& Fresh, int recnum, const QString& Name, const QString& Lot) const {
    // The index comes from the working copy, and the file may have changed since. It is therefore
    // only a place to look: the record there must be live and carry the same name and lot.
    const int idx = recnum / 2;
    // The fresh file can hold fewer records than the working copy did.
    TFenroTuq* t = idx >= 0 && idx < Fresh.Count() ? Fresh.Items(idx) : nullptr;
    if (t && t->IsLive() && TDM::IsSame(trimRight(t->Name_X()), Name) && TDM::IsSame(trimRight(t->Lot()), Lot))
        return t;
    platform::dialogs().message(
        QStringLiteral("Material [%1/%2] was changed, moved or deleted in the file since it was chosen; nothing was "
                       "saved.")
            .arg(Name, Lot),
        platform::MsgKind::Warning);
    return nullptr;
}

// The record and matlg are copied as they are now. A caller can log one change, alter the same
// record and log the next, and each entry keeps its own state.
void TMatUtilTransfer::Log(int code, const TFenroTuq& rec, const QString& reason) {
    TPendingLog p;
    p.code = code;
    p.lg = matlg;
    p.rec.Assign(rec);
    p.reason = reason;
    FPending.push_back(std::move(p));
}

void TMatUtilTransfer::LogValue(int code, const TFenroTuq& rec, const QString& reason, float oldV, float newV) {
    matlg.fOldVal = oldV;
    matlg.fNewVal = newV;
    // These two codes also need the old value in hold_qty.
    if (code == 54 || code == 55) matlg.hold_qty = oldV;
    Log(code, rec, reason);
}

void TMatUtilTransfer::LogText(int code, const TFenroTuq& rec, const QString& reason, const QString& oldV,
                               const QString& newV) {
    matlg.sOldVal = oldV;
    matlg.sNewVal = newV;
    Log(code, rec, reason);
}

// unit0 and book0 are the values from before the quantity changed. A lot of 100 with unit weight
// 100 that now holds 150 gets unit weight 150; with unit weight 25 it keeps 25. A unit weight of
// zero is filled in as well.
void TMatUtilTransfer::KeepOnePiece(TFenroTuq& rec, float unit0, float book0) {
    if ((unit0 == book0 && unit0 > 1) || rec.Punit() == 0) {
        const float old = rec.Punit();
        rec.SetPunit(rec.Bquant());
        LogValue(13, rec, QStringLiteral("Unit Weight Via Utility"), old, rec.Punit());
    }
}

void TMatUtilTransfer::MoveTo(TFenroTuq& rec, const QString& NewLoc) {
    // The same location, trailing blanks aside, gives neither a change nor a log entry.
    if (TDM::IsSame(trimRight(NewLoc), trimRight(rec.Loc()))) return;
    const QString old = trimRight(rec.Loc());
    rec.SetLoc(NewLoc);
    LogText(20, rec, QStringLiteral("Loc Changed Via Utility"), old, NewLoc);
}

void TMatUtilTransfer::Mtd(const TFenroTuq& rec) {
    TPendingLog p;
    // Code 0 marks an entry for MTDLog when SaveFresh plays the queue back, so Log must not be
    // called with 0.
    p.code = 0;
    p.lg = matlg;
    p.rec.Assign(rec);
    FPending.push_back(std::move(p));
}

// Expects Update to hold the lock and takes ownership of Fresh, whatever the outcome.
bool TMatUtilTransfer::SaveFresh(std::unique_ptr<TFenroTuqs> Fresh, rec::TFileUpdateLock& Update) {
    rec::BeforeUpdateSave(FDataFile);
    const bool saved = Fresh->SaveToDataAndPtrFile(FDataFile, FPtrFile);
    // Released straight after the write, so logging and sorting do not keep others out of the
    // file.
    Update.Unlock();
    if (!saved) {
        // Nothing was written, so nothing may be logged; FFenroTuqs stays the working copy.
        FPending.clear();
        platform::dialogs().message(QStringLiteral("ERROR: Failed to Save/Merge data to new material"),
                                    platform::MsgKind::Error);
        return false;
    }
    std::deque<TPendingLog> pending;
    // The queue is emptied before playback, so its entries cannot be logged a second time by a
    // later save.
    pending.swap(FPending);
    for (TPendingLog& p : pending) {
        // Brings back the state from the time the entry was queued.
        matlg = p.lg;
        if (p.code == 0) {
            TMtdLog::MTDLog(&p.rec, QStringLiteral("m"));
            TMtdLog::Instance()->SetFenroTuq(nullptr); // the record goes with this call
        } else {
            TfMatLog::Instance()->MatLog(p.code, &p.rec, p.reason);
        }
    }
    // Calling at(0) on an empty string is not allowed, so a blank stands in for the kind.
    const QChar kind = Which.isEmpty() ? QLatin1Char(' ') : Which.at(0);
    TGTSORT::gtSort(QLatin1Char('d'), kind, QLatin1Char(' '));
    // The file as written is the working copy from now on.
    bool parentInCopy = false;
    // Found out while the old list still exists, since replacing it destroys its records. A parent
    // inside it would be left dangling, whereas Merge's own record lives on and must stay the
    // parent.
    for (int i = 0; i < FFenroTuqs->Count(); ++i)
        if (FFenroTuqs->Items(i) == FParentMaterial) parentInCopy = true;
    FFenroTuqs = std::move(Fresh);
    // Becomes null when the fresh copy has no such name and lot.
    if (parentInCopy) FParentMaterial = FFenroTuqs->GetItemsByNameLot(FParentRec.Name, FParentRec.Lot);
    FDirtyFlag = false;
    return true;
}
