#pragma once
// Reclassify: quantity moved from one lot to up to 63 other materials and lots. An existing
// target is topped up; a missing one is created from its name's average template, or from
// the original when the average file has none.

#include "uMatUtilityBase.h"

#include <utility>

class TMatUtilReclassify : public TMatUtilBase {
public:
    TMatUtilReclassify();
    explicit TMatUtilReclassify(int QtyDecimals);
    ~TMatUtilReclassify() override;

    using TMatUtilBase::Setup;
    // Base Setup, then the average templates: the scrap averages for scrap materials, the
    // material averages for every other kind.
    void Setup(TMatUtilGrid* grdMaterial, TMatUtilGrid* grdMaterialList) override;
    // The same with the files given.
    void Setup(TMatUtilGrid* grdMaterial, TMatUtilGrid* grdMaterialList, const QString& DataFile,
               const QString& PtrFile, const QString& AvgDataFile);
    const TFenroTuqs& AvgFenroTuqs() const { return *FAvgFenroTuqs; }

    void SetupGridMatlNames(const QString& Name, const QString& Lot) override;
    void MaterialListCellValidate(int ACol, int ARow, QString& Value, bool& Valid) override;
    bool ProcessMaterial(const QString& Name, const QString& Lot, float Qty, const QString& Location,
                         QStringList& List) override;
    void Handle_F1_Key() override;
    void Handle_F2_Key_1Grid() override;
    void Handle_F2_Key_nGrid() override;
    void Handle_Delete_Key_nGrid() override;
    void CanEditCell(int ARow, int ACol, bool& CanEdit) override;
    TCellColor GetCellColor(int ARow, int ACol) const override;
    // What the F2 lookup in the single grid does with the chosen material.
    bool TakeChosenOriginal(const QString& Name, const QString& Lot);
    // Whether F2 in the list grid offers the material choice: entry mode, name or lot column,
    // and a blank name in the current row.
    bool OffersMaterialChoice() const;
    // The chosen materials written from the current row down, one row each, up to row 63;
    // the number of chosen materials that found no row is told.
    void TakeChosenMaterials(const std::vector<std::pair<QString, QString>>& Chosen);
    bool Execute() override;

private:
    void ShowRowMaterial(int ARow, const TFenroTuq& t);
    // The total of the list and the original's results shown again.
    void Recount();

    std::unique_ptr<TFenroTuqs> FAvgFenroTuqs;
    std::unique_ptr<TFenroOptions> FAvgOptions;
};
