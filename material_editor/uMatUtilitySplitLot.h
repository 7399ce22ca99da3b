#pragma once
// Split lot: one lot divided into sublots lot/1 .. lot/63 of the same material. Sublots that
// exist are topped up; missing ones are created as copies of the original.

#include "uMatUtilityBase.h"

class TMatUtilSplitLot : public TMatUtilBase {
public:
    using TMatUtilBase::TMatUtilBase;

    // Width of the lot field of a material record: a sublot name must fit in it whole.
    static constexpr int LotFieldWidth = 10;
    static QString SublotName(const QString& Lot, int n) { return Lot + QLatin1Char('/') + QString::number(n); }

    void SetupGridMatlNames(const QString& Name, const QString& Lot) override;
    void MaterialListCellValidate(int ACol, int ARow, QString& Value, bool& Valid) override;
    bool ProcessMaterial(const QString& Name, const QString& Lot, float Qty, const QString& Location,
                         QStringList& List) override;
    void Handle_F1_Key() override;
    void Handle_F2_Key_1Grid() override;
    void Handle_F2_Key_nGrid() override;
    // What the F2 lookup in the single grid does with the chosen material: the name goes into
    // column 1; a lot longer than 8 characters is refused with a message; else the live
    // material becomes the original. True when it was taken.
    bool TakeChosenOriginal(const QString& Name, const QString& Lot);
    bool Execute() override;
};
