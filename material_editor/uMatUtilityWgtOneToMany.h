#pragma once
// Weight transfer from one lot (the original, in the single grid) to up to nine existing lots
// (the targets in the list). Each target gains its quantity and, unless custom option 77 is
// set, re-averages its cost with the original's; the original loses the total and may move
// to another location; single-piece lots keep one piece. Every change goes to the material
// change log.

#include "uMaterialItem.h"
#include "uMatUtilityTransfer.h"

#include <array>

class TMatUtilTransWgtOneToMany : public TMatUtilTransfer {
public:
    TMatUtilTransWgtOneToMany();
    explicit TMatUtilTransWgtOneToMany(int QtyDecimals);
    ~TMatUtilTransWgtOneToMany() override;

    TEditMode NewMatlMode() const { return FNewMatlMode; }
    float BalWeight() const { return Bal_weight; }

    void SetParentRec(const TFenroTuq& Material);
    void LockParent() override;
    using TMatUtilBase::CheckWarnMultofUnit;
    bool CheckWarnMultofUnit(int ARow, float Qty) override;
    bool ValidateUnitWeight(int ARow, float OrgWeight, float OrgUnit, float Qty);
    void Handle_F1_Key() override;
    void Handle_F2_Key_1Grid() override;
    void CanEditTop(int ARow, int ACol, bool& CanEdit) override;
    TCellColor GetCellTopColor(int ARow, int ACol) const override;
    void ValidateOrigMatl(int ACol, int ARow, QString& Value, bool& Valid) override;
    bool VerifyItems() override;
    bool Process() override;

protected:
    // The start of the single grid's cell check: its messages cleared; a locked material takes
    // any entry and column 1 needs a name. True when that settled the cell.
    bool TopCellSettled(int ACol, const QString& Value, bool& Valid);
    // The second costing pass of custom option 77 on the rows' materials whose names begin
    // with "AL": cost := (cost x book shown + A) / (book shown + Q), A being Q's share of the
    // single-grid material's value before the transfer.
    void SecondCostingPass(const std::vector<TFenroTuq*>& Rows, float SingleValue);
    // The rows' materials found again in the reloaded copy (null for a row not taken); false
    // when one is gone.
    bool RefindRows(TFenroTuqs& Fresh, std::vector<TFenroTuq*>& Rows) const;

    TEditMode FNewMatlMode = emUndefined;
    float Org_weight = 0;
    float Org_unit = 0;
    float Org_Quant = 0;
    float Final_Weight = 0;
    float Bal_weight = 0;
    std::unique_ptr<TFenroTuq> FNewRec;
};
