#include "uMatUtilityBase.h"

#include "dmFenro.h"
#include "engine/uFileUpdate.h"
#include "messages/uZynUtils.h"
#include "platform/Dialogs.h"
#include "uFenroOptions.h"
#include "uLookupList.h"

#include <QApplication>

#include <algorithm>
#include <cmath>

// ---- TMatUtilGrid ----

TMatUtilGrid::TMatUtilGrid(int ColCount, int RowCount)
    : FColCount(ColCount), FRowCount(RowCount), FCells(size_t(ColCount) * RowCount) {
    RightAligned.assign(ColCount, false);
}

void TMatUtilGrid::SetRowCount(int Value) {
    std::vector<QString> cells(size_t(FColCount) * Value);
    for (int r = 0; r < std::min(Value, FRowCount); ++r)
        for (int c = 0; c < FColCount; ++c) cells[size_t(r) * FColCount + c] = FCells[size_t(r) * FColCount + c];
    FCells.swap(cells);
    FRowCount = Value;
}

QString TMatUtilGrid::Cells(int ACol, int ARow) const {
    if (ACol < 0 || ACol >= FColCount || ARow < 0 || ARow >= FRowCount) return {};
    return FCells[size_t(ARow) * FColCount + ACol];
}

void TMatUtilGrid::SetCells(int ACol, int ARow, const QString& Value) {
    if (ACol < 0 || ACol >= FColCount || ARow < 0 || ARow >= FRowCount) return;
    FCells[size_t(ARow) * FColCount + ACol] = Value;
}

bool TMatUtilGrid::ReadOnly(int ACol, int ARow) const {
    return std::find(FReadOnly.begin(), FReadOnly.end(), std::make_pair(ACol, ARow)) != FReadOnly.end();
}

void TMatUtilGrid::SetReadOnly(int ACol, int ARow, bool Value) {
    auto it = std::find(FReadOnly.begin(), FReadOnly.end(), std::make_pair(ACol, ARow));
    if (Value && it == FReadOnly.end()) FReadOnly.emplace_back(ACol, ARow);
    if (!Value && it != FReadOnly.end()) FReadOnly.erase(it);
}

// ---- TMatUtilBase ----

namespace {
QString trimRight(const QString& s) {
    int n = s.size();
    while (n > 0 && s.at(n - 1).isSpace()) --n;
    return s.left(n);
}
} // namespace

TMatUtilBase::TMatUtilBase() : TMatUtilBase(DM ? DM->InvQtyOpt().DefaultAccuracy : 0) {}

TMatUtilBase::TMatUtilBase(int QtyDecimals)
    : FFenroTuqs(std::make_unique<TFenroTuqs>()), FQtyDecimals(std::max(0, QtyDecimals)) {
    Clear();
}

TMatUtilBase::~TMatUtilBase() = default;

void TMatUtilBase::Clear() {
    for (auto& h : Fh_rec) h = Th_rec();
}

void TMatUtilBase::SetupGridMatlNames(const QString&, const QString&) {
    if (FgrdMaterialList) FgrdMaterialList->SetRowCount(MaxListRows + 1);
}

bool TMatUtilBase::RowQuantity(const QString& Text, float& Qty) const {
    const QString s = Text.trimmed();
    Qty = 0;
    if (s.isEmpty()) return false;
    if (DecimalMode()) return TDM::ZynStrFloat(s, FQtyDecimals, Qty);
    int i = 0;
    if (!TDM::ZynStrInt(s, i)) return false;
    Qty = float(i);
    return true;
}

bool TMatUtilBase::ParseRowQuantity(const QString& Value, TRowQty& Q, bool& Valid) const {
    Valid = false;
    Q = TRowQty();
    if (DecimalMode()) return TDM::ZynStrFloat(Value, FQtyDecimals, Q.Qty) && !(Q.Qty < 0);
    if (!TDM::ZynStrInt(Value, Q.Whole) || Q.Whole < 0) return false;
    Q.Qty = float(Q.Whole);
    return true;
}

void TMatUtilBase::WarnMultofUnit(int ARow, const TRowQty& Q) {
    if (DecimalMode())
        CheckWarnMultofUnit(ARow, Q.Qty);
    else
        CheckWarnMultofUnit(ARow, Q.Whole);
}

int TMatUtilBase::SumTransferQty() {
    FtotTransferQty = 0;
    FtotTransferQtyF = 0;
    if (FgrdMaterialList) {
        const int last = std::min(MaxListRows, FgrdMaterialList->RowCount() - 1);
        for (int r = 1; r <= last; ++r) {
            // Each quantity as the save takes it, so that the total shown is the one saved.
            float q = 0;
            if (!RowQuantity(FgrdMaterialList->Cells(4, r), q) || !(q > 0)) continue;
            if (DecimalMode())
                FtotTransferQtyF += q;
            else
                FtotTransferQty += int(q);
        }
    }
    FDirtyFlag = true;
    return FtotTransferQty;
}

int TMatUtilBase::QuantityWithoutName() const {
    if (!FgrdMaterialList) return 0;
    const int last = std::min(MaxListRows, FgrdMaterialList->RowCount() - 1);
    for (int r = 1; r <= last; ++r) {
        float q = 0;
        if (RowQuantity(FgrdMaterialList->Cells(4, r), q) && q > 0 &&
            FgrdMaterialList->Cells(1, r).trimmed().isEmpty())
            return r;
    }
    return 0;
}

bool TMatUtilBase::QuantityHasName(int ARow, float Qty) {
    if (!FgrdMaterialList || !(Qty > 0) || !FgrdMaterialList->Cells(1, ARow).trimmed().isEmpty()) return true;
    FgrdMaterialList->InvalidEntryTitle = QStringLiteral("Enter a Material Name");
    FgrdMaterialList->InvalidEntryText = QStringLiteral("A quantity needs a material");
    return false;
}

QString TMatUtilBase::QtyText(int Whole, float Dec) const {
    return DecimalMode() ? FloattoString(Dec) : QString::number(Whole);
}

void TMatUtilBase::AddtoTotQty() {
    if (DecimalMode())
        AddtoTotQty(FParentRec.BookQtyF, FParentRec.AvailQtyF);
    else
        AddtoTotQty(FParentRec.AvailQty, FParentRec.BookQty);
}

void TMatUtilBase::AddtoTotQty(int AvailQty, int BookQty) {
    FParentRec.AvailQtyResultF = float(AvailQty + FtotTransferQty);
    FParentRec.BookQtyResultF = float(BookQty + FtotTransferQty);
    if (FgrdMaterial) {
        FgrdMaterial->SetCells(3, 1, QString::number(AvailQty + FtotTransferQty));
        FgrdMaterial->SetCells(4, 1, QString::number(BookQty + FtotTransferQty));
    }
}

void TMatUtilBase::AddtoTotQty(float BookQtyF, float AvailQtyF) {
    FParentRec.AvailQtyResultF = AvailQtyF + FtotTransferQtyF;
    FParentRec.BookQtyResultF = BookQtyF + FtotTransferQtyF;
    if (FgrdMaterial) {
        FgrdMaterial->SetCells(3, 1, FloattoString(FParentRec.AvailQtyResultF));
        FgrdMaterial->SetCells(4, 1, FloattoString(FParentRec.BookQtyResultF));
    }
}

void TMatUtilBase::SubTractTotQty() {
    if (DecimalMode())
        SubTractTotQty(FParentRec.BookQtyF, FParentRec.AvailQtyF);
    else
        SubTractTotQty(FParentRec.AvailQty, FParentRec.BookQty);
}

void TMatUtilBase::SubTractTotQty(int AvailQty, int BookQty) {
    FParentRec.AvailQtyResultF = float(AvailQty - FtotTransferQty);
    FParentRec.BookQtyResultF = float(BookQty - FtotTransferQty);
    if (FgrdMaterial) {
        FgrdMaterial->SetCells(3, 1, QString::number(AvailQty - FtotTransferQty));
        FgrdMaterial->SetCells(4, 1, QString::number(BookQty - FtotTransferQty));
    }
}

void TMatUtilBase::SubTractTotQty(float BookQtyF, float AvailQtyF) {
    FParentRec.AvailQtyResultF = AvailQtyF - FtotTransferQtyF;
    FParentRec.BookQtyResultF = BookQtyF - FtotTransferQtyF;
    if (FgrdMaterial) {
        FgrdMaterial->SetCells(3, 1, FloattoString(FParentRec.AvailQtyResultF));
        FgrdMaterial->SetCells(4, 1, FloattoString(FParentRec.BookQtyResultF));
    }
}

void TMatUtilBase::LockParent() {
    if (!FgrdMaterial) return;
    FgrdMaterial->FixedCols = FgrdMaterial->ColCount() - 1;
    FgrdMaterial->SetReadOnly(6, 1, true);
    FLockParent = true;
}

bool TMatUtilBase::CheckWarnMultofUnit(int, int Qty) {
    const int U = FParentRec.UnitWeight;
    const int B = FParentRec.BookQty;
    if (U <= 1) return true;
    if (B != U && Qty != U && U < B && Qty % U != 0) {
        ZynErr(23, QStringLiteral("4"));
        return false;
    }
    return true;
}

bool TMatUtilBase::MultofUnit(float U, float B, float Qty) {
    if (U <= 1 || U == B || U == Qty || U >= B) return true;
    const float r = Qty - std::trunc(Qty / U) * U;
    if (r > 0) {
        ZynErr(23, QStringLiteral("4"));
        return false;
    }
    return true;
}

bool TMatUtilBase::CheckWarnMultofUnit(int, float Qty) {
    return MultofUnit(FParentRec.UnitWeightF, FParentRec.BookQtyF, Qty);
}

bool TMatUtilBase::ProcessMaterial(const QString&, const QString&, float, const QString&, QStringList&) {
    return false;
}

void TMatUtilBase::Setup(TMatUtilGrid* grdMaterial, TMatUtilGrid* grdMaterialList) {
    Setup(grdMaterial, grdMaterialList, pEditOptions ? pEditOptions->SelectDatFileFullPath() : QString(),
          pEditOptions ? pEditOptions->SelectPtrFileFullPath() : QString());
}

void TMatUtilBase::Setup(TMatUtilGrid* grdMaterial, TMatUtilGrid* grdMaterialList, const QString& DataFile,
                         const QString& PtrFile) {
    FgrdMaterial = grdMaterial;
    FgrdMaterialList = grdMaterialList;
    FDataFile = DataFile;
    FPtrFile = PtrFile;
    if (!FFenroTuqs->LoadFromDataFile(DataFile)) FFenroTuqs->Clear();
    if (FgrdMaterialList && FgrdMaterialList->ColCount() > 4) FgrdMaterialList->RightAligned[4] = true;
    SetupGrids();
}

void TMatUtilBase::MaterialListCellValidate(int, int, QString&, bool&) {
    SumTransferQty();
    FDirtyFlag = true;
}

void TMatUtilBase::CellChanged() {
    FDirtyFlag = true;
    SumTransferQty();
}

void TMatUtilBase::PopulateTopMaterial(QString& Name, QString& Lot) {
    if (!FParentMaterial) return;
    for (int i = 0; i < FFenroTuqs->Count(); ++i)
        if (FFenroTuqs->Items(i) == FParentMaterial) FParentRec.recnum = i * 2;
    Name = trimRight(FParentMaterial->Name_X());
    Lot = trimRight(FParentMaterial->Lot());
    FParentRec.Name = Name;
    FParentRec.Lot = Lot;
    FParentRec.AvailQtyF = FParentMaterial->Quant();
    FParentRec.AvailQty = int(std::trunc(FParentRec.AvailQtyF));
    FParentRec.BookQtyF = FParentMaterial->Bquant();
    FParentRec.BookQty = int(std::trunc(FParentRec.BookQtyF));
    FParentRec.Location = FParentMaterial->Loc();
    FParentRec.UnitWeightF = FParentMaterial->UnitWeight();
    FParentRec.UnitWeight = int(std::trunc(FParentRec.UnitWeightF));
    if (!FgrdMaterial) return;
    const int R = FgrdMaterial->Row;
    FgrdMaterial->SetCells(1, R, Name);
    FgrdMaterial->SetCells(2, R, Lot);
    FgrdMaterial->SetCells(5, R, FParentRec.Location);
    FgrdMaterial->SetCells(3, R, QtyText(FParentRec.AvailQty, FParentRec.AvailQtyF));
    FgrdMaterial->SetCells(4, R, QtyText(FParentRec.BookQty, FParentRec.BookQtyF));
    FgrdMaterial->SetCells(6, R, QtyText(FParentRec.UnitWeight, FParentRec.UnitWeightF));
}

void TMatUtilBase::ShowTopMaterial(QString& Name, QString& Lot) {
    PopulateTopMaterial(Name, Lot);
    LockParent();
}

void TMatUtilBase::ValidateOrigMatl(int ACol, int, QString& Value, bool& Valid) {
    if (FgrdMaterial) {
        FgrdMaterial->InvalidEntryTitle.clear();
        FgrdMaterial->InvalidEntryText.clear();
    }
    if (ACol != 2 || !FgrdMaterial) return;
    TFenroTuq* found = FFenroTuqs->GetItemsByNameLot(FgrdMaterial->Cells(1, 1), Value);
    if (found && found->IsLive()) {
        FParentMaterial = found;
        Valid = true;
        QString name = found->Name_X();
        QString lot = found->Lot();
        ShowTopMaterial(name, lot);
        Value = lot;
        SetupGridMatlNames(name.trimmed(), lot.trimmed());
    } else {
        Valid = false;
        FgrdMaterial->InvalidEntryTitle = QStringLiteral("Material/Lot not found");
        FgrdMaterial->InvalidEntryText = QStringLiteral("Invalid entry");
    }
}

void TMatUtilBase::Handle_F2_Key_1Grid() {
    if (!FgrdMaterial) return;
    FgrdMaterial->InvalidEntryTitle.clear();
    FgrdMaterial->InvalidEntryText.clear();
}

void TMatUtilBase::Handle_F2_Key_nGrid() {
    if (!FgrdMaterialList) return;
    FgrdMaterialList->InvalidEntryTitle.clear();
    FgrdMaterialList->InvalidEntryText.clear();
}

void TMatUtilBase::DeleteGridRow(TMatUtilGrid& Grid, bool NumRow) {
    const int row = Grid.Row;
    const int last = Grid.RowCount() - 1;
    if (row < 1 || row > last) return;
    for (int r = row; r < last; ++r)
        for (int c = 1; c < Grid.ColCount(); ++c) Grid.SetCells(c, r, Grid.Cells(c, r + 1));
    for (int c = 1; c < Grid.ColCount(); ++c) Grid.SetCells(c, last, QString());
    if (NumRow)
        for (int r = row; r <= last; ++r) Grid.SetCells(0, r, QString::number(r));
}

TMatUtilBase::TEditorKind TMatUtilBase::GetEditorType(int ACol, int) {
    if (ACol == 4 || ACol == 6) return DecimalMode() ? TEditorKind::Decimal : TEditorKind::PositiveNumber;
    if (ACol == 5) return TEditorKind::Text;
    return TEditorKind::Default;
}

bool TMatUtilBase::GetFloatFormat(int ACol, QString& FloatFormat) const {
    if (DecimalMode() && (ACol == 3 || ACol == 4 || ACol == 6)) {
        FloatFormat = QStringLiteral("%.") + QString::number(FQtyDecimals) + QStringLiteral("f");
        return true;
    }
    return false;
}

QString TMatUtilBase::FloattoString(float Value) const { return TDM::ZynFloatStr(FQtyDecimals, Value); }

bool TMatUtilBase::Execute() {
    return platform::dialogs().confirm(QStringLiteral("Ready to update the Inventory?"));
}

void TMatUtilBase::TakeChosenLocation(const QString& Code) {
    if (!FgrdMaterialList) return;
    FgrdMaterialList->SetCells(5, FgrdMaterialList->Row, Code.trimmed());
    FDirtyFlag = true;
}

namespace {
// The inventory's file pair, relative to the data directory, as the lookup list takes them.
std::pair<QString, QString> inventoryFiles() {
    TFenroOptions o;
    o.SetFileType(ftMaterial);
    return {o.SelectPtrFile(), o.SelectDatFile()};
}
} // namespace

bool TMatUtilBase::LookupMaterial(QString& Name, QString& Lot) {
    const auto [ptr, dat] = inventoryFiles();
    TfLookupList dlg(QApplication::activeWindow());
    dlg.setSearchBox(true);
    QString lot;
    const QString name = dlg.LookupData(11, QString(), ptr, dat, lot);
    if (name.isEmpty()) return false;
    Name = name;
    Lot = lot;
    return true;
}

std::vector<std::pair<QString, QString>> TMatUtilBase::LookupMaterials() {
    const auto [ptr, dat] = inventoryFiles();
    TfLookupList dlg(QApplication::activeWindow());
    dlg.setSearchBox(true);
    QString unused;
    dlg.LookupData(lookup::SelectSeveral, QString(), ptr, dat, unused);
    std::vector<std::pair<QString, QString>> chosen;
    for (const auto& item : dlg.SelectionList()) chosen.emplace_back(item->str1.trimmed(), trimRight(item->str2));
    return chosen;
}

QString TMatUtilBase::LookupLocation() {
    TfLookupList dlg(QApplication::activeWindow());
    dlg.setSearchBox(true);
    return dlg.LookupData(9, QString()).trimmed();
}

void TMatUtilBase::LookupRowLocation() {
    const QString code = LookupLocation();
    if (!code.isEmpty()) TakeChosenLocation(code);
}

bool TMatUtilBase::ExecuteWithOverdrawWarning(const QString& What) {
    if (!TMatUtilBase::Execute()) return false;
    if (FParentRec.AvailQtyResultF >= 0) return Process();
    if (platform::dialogs().warningConfirm(
            QStringLiteral("Warning: The Total Transfer Quantity ") + What + QLatin1Char(',') + QLatin1Char('\r') +
            QStringLiteral(" exceeds the Available Quantity of the Original Material, Continue?")))
        return Process();
    return false;
}

bool TMatUtilBase::Process() {
    if (!FParentMaterial) return false;
    // A quantity in a row without a material would make a record no list shows.
    if (const int row = QuantityWithoutName()) {
        platform::dialogs().message(
            QStringLiteral("Row %1 has a transfer quantity but no material name; nothing was saved.").arg(row),
            platform::MsgKind::Error);
        if (FgrdMaterialList) {
            FgrdMaterialList->Row = row;
            FgrdMaterialList->Col = 1;
        }
        return false;
    }
    // Other programs may have saved the file since it was loaded: the changes go onto the
    // file as it is now, reloaded under its update lock, so that what they saved stays.
    rec::TFileUpdateLock update(FDataFile);
    if (!update.Lock()) return false;
    const QString name = FParentRec.Name;
    const QString lot = FParentRec.Lot;
    auto fresh = std::make_unique<TFenroTuqs>();
    TFenroTuq* parent = nullptr;
    if (fresh->LoadFromDataFile(FDataFile)) parent = fresh->GetItemsByNameLot(name, lot);
    if (!parent || !parent->IsLive()) {
        platform::dialogs().message(QStringLiteral("Material %1 Lot %2 is no longer in the file; nothing was saved.")
                                        .arg(name, lot),
                                    platform::MsgKind::Error);
        return false;
    }
    FFenroTuqs = std::move(fresh);
    FParentMaterial = parent;
    SumTransferQty();
    const float total = DecimalMode() ? FtotTransferQtyF : float(FtotTransferQty);
    if (DecimalMode()) {
        parent->SetQuant(parent->Quant() - total);
        parent->SetBquant(parent->Bquant() - total);
    } else {
        parent->SetQuant(float(int(std::trunc(parent->Quant())) - FtotTransferQty));
        parent->SetBquant(float(int(std::trunc(parent->Bquant())) - FtotTransferQty));
    }
    QStringList slots;
    bool result = false;
    const int last = FgrdMaterialList ? std::min(MaxListRows, FgrdMaterialList->RowCount() - 1) : 0;
    for (int r = 1; r <= last; ++r) {
        float q = 0;
        if (!RowQuantity(FgrdMaterialList->Cells(4, r), q) || !(q > 0)) continue;
        if (!ProcessMaterial(FgrdMaterialList->Cells(1, r), FgrdMaterialList->Cells(2, r), q,
                             FgrdMaterialList->Cells(5, r), slots))
            return false;
        result = true;
    }
    if (!result) return false;
    rec::BeforeUpdateSave(FDataFile);
    const bool saved = FFenroTuqs->SaveToDataAndPtrFile(FDataFile, FPtrFile);
    update.Unlock();
    if (saved) {
        FDirtyFlag = false;
        return true;
    }
    platform::dialogs().message(QStringLiteral("ERROR: Could not save data file ") + FDataFile,
                                platform::MsgKind::Error);
    return false;
}
