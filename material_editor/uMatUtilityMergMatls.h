#pragma once
// Merge: quantity taken from up to nine existing lots (the list, shown on top) combined into
// one new material (the single grid below). The new record's chemistry, costs and recovery
// are the sources' averages weighted by the quantities taken; its formula elements are
// evaluated; material and scrap files give it a new lot-tag number; every source loses what
// was taken from it.

#include "uMatUtilityTransfer.h"

class TMatUtilMergeMatls : public TMatUtilTransfer {
public:
    TMatUtilMergeMatls();
    explicit TMatUtilMergeMatls(int QtyDecimals);
    ~TMatUtilMergeMatls() override;

    using TMatUtilBase::SubTractTotQty;
    void SubTractTotQty(int AvailQty, int BookQty) override;
    void SubTractTotQty(float BookQtyF, float AvailQtyF) override;
    void Handle_F1_Key() override;
    void Handle_F2_Key_1Grid() override;
    void CanEditTop(int ARow, int ACol, bool& CanEdit) override;
    TCellColor GetCellTopColor(int ARow, int ACol) const override;
    void ValidateOrigMatl(int ACol, int ARow, QString& Value, bool& Valid) override;
    bool VerifyItems() override;
    bool Process() override;

    // The new record as the last save made it.
    const TFenroTuq& NewRecord() const { return *FNewRec; }

private:
    void AverageSources(TFenroTuqs& Fresh, const std::vector<TFenroTuq*>& Sources);

    std::unique_ptr<TFenroTuq> FNewRec;
};
