#pragma once
// Weight transfer from up to nine lots (the sources in the list) to one lot (the receiver in
// the single grid), an existing one or a new material the utility makes. The receiver gains
// every quantity and re-averages its cost row by row; each source loses its quantity.

#include "uMatUtilityWgtOneToMany.h"

class TMatUtilTransWgtManyToOne : public TMatUtilTransWgtOneToMany {
public:
    using TMatUtilTransWgtOneToMany::TMatUtilTransWgtOneToMany;

    void LockParent() override;
    void Handle_F1_Key() override;
    void CanEditTop(int ARow, int ACol, bool& CanEdit) override;
    TCellColor GetCellTopColor(int ARow, int ACol) const override;
    void ValidateOrigMatl(int ACol, int ARow, QString& Value, bool& Valid) override;
    bool VerifyItems() override;
    bool Process() override;

    // The new receiver as the last save made it.
    const TFenroTuq& NewRecord() const { return *FNewRec; }

protected:
    bool ListAddsToSingle() const override { return true; }
};
