/*
 * Divides a chosen lot into numbered sublots and books the quantity typed against each onto its
 * record in FFenroTuqs. TakeChosenOriginal sets FParentMaterial and has SetupGridMatlNames
 * generate the name and lot of each row. ProcessMaterial later adds to the sublot's record or
 * creates it from the original. Lot length is tested when the original is chosen, when a quantity
 * is typed and again before booking, because a shortened sublot name could match another sublot.
 */
#include "uMatUtilitySplitLot.h"

#include "dmFenro.h"
#include "messages/uZynUtils.h"
#include "platform/Dialogs.h"

namespace {
QString trimRight(const QString& s) {
    int n = s.size();
    while (n > 0 && s.at(n - 1).isSpace()) --n;
    return s.left(n);
}
} // namespace

void TMatUtilSplitLot::SetupGridMatlNames(const QString& Name, const QString& Lot) {
    TMatUtilBase::SetupGridMatlNames(Name, Lot);
    if (!FgrdMaterialList) return;
    TMatUtilGrid& g = *FgrdMaterialList;
    // Row number, name, lot and stock are fixed columns, since the names are generated and not
    // typed.
    g.FixedCols = 4;
    g.RightAligned[6] = true;
    for (int n = 1; n <= MaxListRows; ++n) {
        // The row number is the sublot number: lot A12 gives A12/1 in row 1 and A12/63 in row 63.
        const QString sub = SublotName(Lot, n);
        g.SetCells(0, n, QString::number(n));
        g.SetCells(1, n, Name);
        g.SetCells(2, n, sub);
        // Cleared first, so that a sublot without a record does not show the stock and location of
        // a lot chosen earlier.
        g.SetCells(3, n, QString());
        g.SetCells(5, n, QString());
        g.SetCells(6, n, QStringLiteral("1"));
        TFenroTuq* t = FFenroTuqs->GetItemsByNameLot(Name, sub);
        if (t && t->IsLive()) {
            g.SetCells(3, n, FloattoString(t->Bquant()));
            g.SetCells(5, n, trimRight(t->Loc()));
            g.SetCells(6, n, FloattoString(t->UnitWeight()));
        }
    }
    FEntryMode = true;
}

void TMatUtilSplitLot::MaterialListCellValidate(int ACol, int ARow, QString& Value, bool& Valid) {
    TMatUtilBase::MaterialListCellValidate(ACol, ARow, Value, Valid);
    if (ACol != 4) return;
    TRowQty q;
    if (!ParseRowQuantity(Value, q, Valid)) return;
    const float qf = q.Qty;
    // A sublot name that does not fit the lot field whole would be cut to another sublot's
    // name: such a row takes no quantity.
    const QString sub = FgrdMaterialList ? FgrdMaterialList->Cells(2, ARow).trimmed() : QString();
    // An 8-character lot fits as far as /9, which makes 10 characters; /10 makes 11 and is
    // refused. A quantity of zero passes, as it creates nothing.
    if (qf > 0 && sub.size() > LotFieldWidth) {
        FgrdMaterialList->InvalidEntryTitle = QStringLiteral("Lot Number too long");
        FgrdMaterialList->InvalidEntryText =
            QStringLiteral("Sublot %1 is longer than %2 characters and cannot be created.").arg(sub).arg(LotFieldWidth);
        return;
    }
    WarnMultofUnit(ARow, q);
    SubTractTotQty();
    Valid = true;
}

bool TMatUtilSplitLot::ProcessMaterial(const QString& Name, const QString& Lot, float Qty, const QString& Location,
                                       QStringList& List) {
    const QString lot = Lot.trimmed();
    // Tested again before any record is touched, so the rule does not depend on the grid's
    // validation having run.
    if (lot.size() > LotFieldWidth) {
        platform::dialogs().message(
            QStringLiteral("Sublot %1 is longer than %2 characters and cannot be created.").arg(lot).arg(LotFieldWidth),
            platform::MsgKind::Error);
        return false;
    }
    TFenroTuq* t = FFenroTuqs->GetItemsByNameLot(Name, lot);
    if (t && t->IsLive()) {
        t->SetQuant(t->Quant() + Qty);
        t->SetBquant(t->Bquant() + Qty);
        // Topping up also moves the sublot to the row's location.
        t->SetLoc(Location);
        return true;
    }
    // A new sublot can only be made as a copy of the original.
    if (!FParentMaterial) return false;
    TFenroTuq tmpl;
    tmpl.Assign(*FParentMaterial);
    TFenroTuq* dest = nullptr;
    if (FFenroTuqs->AddFenroItem(FPtrFile, tmpl, List, dest) < 0 || !dest) return false;
    // Name, lot, quantities and location are replaced after the copy; chemistry and costs stay
    // those of the original.
    dest->SetName_X(Name.trimmed());
    dest->SetLot(lot);
    dest->SetQuant(Qty);
    dest->SetBquant(Qty);
    dest->SetLoc(Location);
    return true;
}

void TMatUtilSplitLot::Handle_F1_Key() { ZynHelp(77, QStringLiteral("c")); }

void TMatUtilSplitLot::Handle_F2_Key_1Grid() {
    TMatUtilBase::Handle_F2_Key_1Grid();
    if (!FgrdMaterial || (FgrdMaterial->Col != 1 && FgrdMaterial->Col != 2)) return;
    QString name, lot;
    if (LookupMaterial(name, lot) && TakeChosenOriginal(name, lot)) EnableOK();
}

void TMatUtilSplitLot::Handle_F2_Key_nGrid() {
    TMatUtilBase::Handle_F2_Key_nGrid();
    // Only the location has a lookup here, the materials being given by the sublot names.
    if (FgrdMaterialList && FgrdMaterialList->Col == 5) LookupRowLocation();
}

bool TMatUtilSplitLot::TakeChosenOriginal(const QString& Name, const QString& Lot) {
    if (!FgrdMaterial) return false;
    const QString name = Name.trimmed();
    const QString lot = trimRight(Lot);
    FgrdMaterial->SetCells(1, FgrdMaterial->Row, name);
    // Eight characters leave room for the slash and one digit in the lot field, so at least
    // sublots 1 to 9 fit. With seven characters all 63 do.
    if (lot.size() > 8) {
        platform::dialogs().message(
            QStringLiteral("Material %1 cannot be split with Lot [%2].  Lot number exceeds maximum length of 8 characters")
                .arg(name, lot),
            platform::MsgKind::Information);
        return false;
    }
    TFenroTuq* t = FFenroTuqs->GetItemsByNameLot(name, lot);
    if (!t || !t->IsLive()) return false;
    // ShowTopMaterial takes no material as argument, so the original must be in place before it
    // runs. The list is then rebuilt for the new lot.
    FParentMaterial = t;
    QString n, l;
    ShowTopMaterial(n, l);
    SetupGridMatlNames(n.trimmed(), l.trimmed());
    return true;
}

bool TMatUtilSplitLot::Execute() {
    return ExecuteWithOverdrawWarning(QStringLiteral("to be split into Lots"));
}
