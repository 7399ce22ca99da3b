/*
 * Books quantities typed against a list of target names and lots onto records of FFenroTuqs,
 * creating the targets that do not exist. Setup loads the material file through the base and the
 * averages into FAvgFenroTuqs, which ProcessMaterial searches when it needs a template. An
 * original has to be chosen first: TakeChosenOriginal sets FParentMaterial and calls
 * SetupGridMatlNames, which turns on FEntryMode. That flag decides whether the list can be edited,
 * how its cells are coloured and whether F2 offers anything there.
 */
#include "uMatUtilityReclassify.h"

#include "dmFenro.h"
#include "messages/uZynUtils.h"
#include "platform/Dialogs.h"
#include "uFenroOptions.h"

namespace {
// Leading blanks stay, unlike with trimmed(): a name of blank, A1, blank keeps its first blank.
QString trimRight(const QString& s) {
    int n = s.size();
    while (n > 0 && s.at(n - 1).isSpace()) --n;
    return s.left(n);
}
} // namespace

TMatUtilReclassify::TMatUtilReclassify()
    : TMatUtilBase(), FAvgFenroTuqs(std::make_unique<TFenroTuqs>()), FAvgOptions(std::make_unique<TFenroOptions>()) {}

TMatUtilReclassify::TMatUtilReclassify(int QtyDecimals)
    : TMatUtilBase(QtyDecimals), FAvgFenroTuqs(std::make_unique<TFenroTuqs>()),
      FAvgOptions(std::make_unique<TFenroOptions>()) {}

TMatUtilReclassify::~TMatUtilReclassify() = default;

void TMatUtilReclassify::Setup(TMatUtilGrid* grdMaterial, TMatUtilGrid* grdMaterialList) {
    // Without pEditOptions the material averages are used, and the data and pointer paths are
    // empty.
    const bool scrap = pEditOptions && pEditOptions->Which().toLower() == QLatin1String("s");
    // The type must be set before FAvgOptions is asked for its path below.
    FAvgOptions->SetFileType(scrap ? ftScrapAverage : ftAverageMaterial);
    Setup(grdMaterial, grdMaterialList, pEditOptions ? pEditOptions->SelectDatFileFullPath() : QString(),
          pEditOptions ? pEditOptions->SelectPtrFileFullPath() : QString(), FAvgOptions->SelectDatFileFullPath());
}

void TMatUtilReclassify::Setup(TMatUtilGrid* grdMaterial, TMatUtilGrid* grdMaterialList, const QString& DataFile,
                               const QString& PtrFile, const QString& AvgDataFile) {
    TMatUtilBase::Setup(grdMaterial, grdMaterialList, DataFile, PtrFile);
    if (FgrdMaterialList) FgrdMaterialList->FixedCols = 1;
    // A missing average file does not stop the setup. With the list empty, ProcessMaterial falls
    // back on the original as template.
    if (!FAvgFenroTuqs->LoadFromDataFile(AvgDataFile)) FAvgFenroTuqs->Clear();
}

void TMatUtilReclassify::SetupGridMatlNames(const QString& Name, const QString& Lot) {
    TMatUtilBase::SetupGridMatlNames(Name, Lot);
    // Set ahead of the grid test, so entry mode is on even without a list grid.
    FEntryMode = true;
    if (!FgrdMaterialList) return;
    FgrdMaterialList->FixedCols = 1;
    FgrdMaterialList->RightAligned[6] = true;
    for (int r = 1; r <= MaxListRows; ++r) {
        FgrdMaterialList->SetCells(0, r, QString::number(r));
        // A row shows unit weight 1 until a material is found for it.
        FgrdMaterialList->SetCells(6, r, QStringLiteral("1"));
    }
}

// Column 4 is left alone: validation keeps a quantity already typed, while TakeChosenMaterials
// blanks it.
void TMatUtilReclassify::ShowRowMaterial(int ARow, const TFenroTuq& t) {
    TMatUtilGrid& g = *FgrdMaterialList;
    g.SetCells(1, ARow, trimRight(t.Name_X()));
    g.SetCells(2, ARow, trimRight(t.Lot()));
    g.SetCells(3, ARow, FloattoString(t.Bquant()));
    g.SetCells(5, ARow, trimRight(t.Loc()));
    g.SetCells(6, ARow, FloattoString(t.UnitWeight()));
}

// Name and lot are accepted whether or not they exist, because a missing target is created at the
// save. Quantities in column 4 are checked further; the remaining columns are left to the base.
void TMatUtilReclassify::MaterialListCellValidate(int ACol, int ARow, QString& Value, bool& Valid) {
    TMatUtilBase::MaterialListCellValidate(ACol, ARow, Value, Valid);
    if (!FgrdMaterialList) return;
    TMatUtilGrid& g = *FgrdMaterialList;
    if (ACol == 1 || ACol == 2) {
        const QString name = trimRight(ACol == 1 ? Value : g.Cells(1, ARow));
        const QString lot = ACol == 1 ? g.Cells(2, ARow) : trimRight(Value);
        TFenroTuq* t = FFenroTuqs->GetItemsByNameLot(name, lot);
        if (t && t->IsLive()) {
            ShowRowMaterial(ARow, *t);
            // The cell takes the spelling of the file in place of what was typed.
            Value = trimRight(ACol == 1 ? t->Name_X() : t->Lot());
        } else {
            // A row without a live material loses its old details and its quantity, so the
            // quantity is typed after the name and lot. The lot survives unless the name is blank.
            if (name.trimmed().isEmpty()) g.SetCells(2, ARow, QString());
            g.SetCells(3, ARow, QString());
            g.SetCells(4, ARow, QString());
            g.SetCells(5, ARow, QString());
            g.SetCells(6, ARow, QStringLiteral("1"));
        }
        Valid = true;
        return;
    }
    if (ACol != 4) return;
    TRowQty q;
    if (!ParseRowQuantity(Value, q, Valid)) return;
    // A quantity needs a target name in its row; without one the original's results are not worked
    // out again.
    if (!QuantityHasName(ARow, q.Qty)) return;
    WarnMultofUnit(ARow, q);
    SubTractTotQty();
    Valid = true;
}

void TMatUtilReclassify::Recount() {
    // The sum comes first, as the original's results are worked out from it.
    SumTransferQty();
    SubTractTotQty();
}

// Adds Qty to a live target or creates one. A target holding 200 that receives 50 ends at 250 in
// both Quant and Bquant. False means that the row was not booked.
bool TMatUtilReclassify::ProcessMaterial(const QString& Name, const QString& Lot, float Qty, const QString& Location,
                                         QStringList& List) {
    TFenroTuq* t = FFenroTuqs->GetItemsByNameLot(Name, Lot);
    if (t && t->IsLive()) {
        t->SetQuant(t->Quant() + Qty);
        t->SetBquant(t->Bquant() + Qty);
        // The row's location replaces the target's own, even when it is blank.
        t->SetLoc(Location);
        return true;
    }
    // The first live average with the same name wins; its lot is not compared.
    const TFenroTuq* tmpl = nullptr;
    for (int i = 0; i < FAvgFenroTuqs->Count() && !tmpl; ++i) {
        const TFenroTuq* a = FAvgFenroTuqs->Items(i);
        if (a->IsLive() && TDM::IsSame(a->Name_X(), Name)) tmpl = a;
    }
    if (!tmpl) tmpl = FParentMaterial;
    // Tested before AddFenroItem, so a row without a template adds nothing.
    if (!tmpl) return false;
    // The template can be the original itself, a record inside FFenroTuqs. AddFenroItem gets a
    // copy so that the original is not handed over for changing.
    TFenroTuq copy;
    copy.Assign(*tmpl);
    TFenroTuq* dest = nullptr;
    if (FFenroTuqs->AddFenroItem(FPtrFile, copy, List, dest) < 0 || !dest) return false;
    // These fields replace the template's; the others, chemistry and costs among them, stay as
    // copied.
    dest->SetNptr(1);
    dest->SetName_X(Name.trimmed());
    dest->SetLot(Lot.trimmed());
    dest->SetQuant(Qty);
    dest->SetBquant(Qty);
    dest->SetLoc(Location);
    return true;
}

void TMatUtilReclassify::Handle_F1_Key() { ZynHelp(78, QStringLiteral("c")); }

void TMatUtilReclassify::Handle_Delete_Key_nGrid() {
    if (!FgrdMaterialList) return;
    DeleteGridRow(*FgrdMaterialList, true);
    Recount(); // the deleted row's quantity no longer counts
}

// Must name the same columns as GetCellColor, or a cell would look editable and refuse input, or
// the reverse.
void TMatUtilReclassify::CanEditCell(int, int ACol, bool& CanEdit) {
    CanEdit = FEntryMode && (ACol == 1 || ACol == 2 || ACol == 4 || ACol == 5);
}

TMatUtilReclassify::TCellColor TMatUtilReclassify::GetCellColor(int, int ACol) const {
    return FEntryMode && (ACol == 1 || ACol == 2 || ACol == 4 || ACol == 5) ? TCellColor::Window
                                                                            : TCellColor::ButtonFace;
}

void TMatUtilReclassify::Handle_F2_Key_1Grid() {
    TMatUtilBase::Handle_F2_Key_1Grid();
    if (!FgrdMaterial || (FgrdMaterial->Col != 1 && FgrdMaterial->Col != 2)) return;
    QString name, lot;
    // OK is enabled only when the chosen material is found live and has become the original.
    if (LookupMaterial(name, lot) && TakeChosenOriginal(name, lot)) EnableOK();
}

void TMatUtilReclassify::Handle_F2_Key_nGrid() {
    TMatUtilBase::Handle_F2_Key_nGrid();
    if (!FEntryMode || !FgrdMaterialList) return;
    // A blank row offers the materials. In a row that already has a name, F2 works only on the
    // location column.
    if (OffersMaterialChoice()) {
        TakeChosenMaterials(LookupMaterials());
        return;
    }
    if (FgrdMaterialList->Col == 5) LookupRowLocation();
}

bool TMatUtilReclassify::TakeChosenOriginal(const QString& Name, const QString& Lot) {
    if (!FgrdMaterial) return false;
    // The name is written before the lookup, so it stays in the grid even when the material is not
    // found.
    FgrdMaterial->SetCells(1, FgrdMaterial->Row, Name.trimmed());
    TFenroTuq* t = FFenroTuqs->GetItemsByNameLot(Name.trimmed(), trimRight(Lot));
    if (!t || !t->IsLive()) return false;
    // Set before ShowTopMaterial, which is given no material and hands back the name and lot for
    // the list setup.
    FParentMaterial = t;
    QString n, l;
    ShowTopMaterial(n, l);
    SetupGridMatlNames(n.trimmed(), l.trimmed());
    return true;
}

bool TMatUtilReclassify::OffersMaterialChoice() const {
    if (!FEntryMode || !FgrdMaterialList) return false;
    const int c = FgrdMaterialList->Col;
    return (c == 1 || c == 2) && FgrdMaterialList->Cells(1, FgrdMaterialList->Row).trimmed().isEmpty();
}

void TMatUtilReclassify::TakeChosenMaterials(const std::vector<std::pair<QString, QString>>& Chosen) {
    if (!FgrdMaterialList || Chosen.empty()) return;
    int row = FgrdMaterialList->Row;
    int leftOut = 0;
    for (const auto& [name, lot] : Chosen) {
        // Starting at row 62 with three materials chosen, rows 62 and 63 are filled and one is
        // counted as left out.
        if (row > MaxListRows) {
            ++leftOut;
            continue;
        }
        TFenroTuq* t = FFenroTuqs->GetItemsByNameLot(name, lot);
        if (t && t->IsLive()) {
            ShowRowMaterial(row, *t);
            // The old quantity belonged to the material that was written over.
            FgrdMaterialList->SetCells(4, row, QString());
        }
        ++row;
    }
    Recount(); // quantities of the rows written over no longer count
    if (leftOut > 0)
        platform::dialogs().message(
            QStringLiteral("The list holds %1 rows: %2 of the chosen materials were left out.")
                .arg(MaxListRows)
                .arg(leftOut),
            platform::MsgKind::Information);
}

bool TMatUtilReclassify::Execute() {
    return ExecuteWithOverdrawWarning(QStringLiteral("to Reclassify"));
}
