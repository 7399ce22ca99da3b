#pragma once
// The engine of the material utilities (split lot, reclassify, ...): a working copy of the
// material file of the selected kind, the two grids of the utility window (the original
// material in row 1 of the single grid, the target or source lots in rows 1..63 of the list
// grid), the running total of the typed quantities and the results of the original.
//
// The grids are plain cell tables (TMatUtilGrid) so that the logic runs without widgets; the
// utility window copies them to and from its DataGrid widgets.

#include "records/uFenroTuq.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class TFenroOptions;

// A table of texts with a current cell, fixed columns, read-only cells and the invalid-entry
// title and text the grid shows when it refuses an edit.
class TMatUtilGrid {
public:
    TMatUtilGrid(int ColCount = 7, int RowCount = 2);

    int ColCount() const { return FColCount; }
    int RowCount() const { return FRowCount; }
    void SetRowCount(int Value);
    QString Cells(int ACol, int ARow) const;
    void SetCells(int ACol, int ARow, const QString& Value);
    int Row = 1;
    int Col = 1;
    int FixedCols = 1;
    int FixedRightCols = -1; // -1: as the window designed it
    std::vector<bool> RightAligned = std::vector<bool>(7, false);
    QString InvalidEntryTitle;
    QString InvalidEntryText;
    bool ReadOnly(int ACol, int ARow) const;
    void SetReadOnly(int ACol, int ARow, bool Value);

private:
    int FColCount;
    int FRowCount;
    std::vector<QString> FCells;
    std::vector<std::pair<int, int>> FReadOnly;
};

struct TParentRec {
    int recnum = 0; // index in the working copy x 2
    QString Name;
    QString Lot;
    int AvailQty = 0;
    float AvailQtyF = 0;
    float AvailQtyResultF = 0;
    int BookQty = 0;
    float BookQtyF = 0;
    float BookQtyResultF = 0;
    QString Location;
    int UnitWeight = 0;
    float UnitWeightF = 0;
};

struct Th_rec {
    int h_recnum = 0;
    QString h_name;
    QString h_lot;
    float h_res = 0;
    float h_book = 0;
    QString h_acct;
    QString h_loc;
};

class TMatUtilBase {
public:
    static constexpr int MaxListRows = 63;
    static constexpr int MaxHRecs = 65;

    // Quantity decimals from DM.InvQtyOpt.DefaultAccuracy (0 without a data module).
    TMatUtilBase();
    // The same with the quantity decimals given.
    explicit TMatUtilBase(int QtyDecimals);
    virtual ~TMatUtilBase();
    TMatUtilBase(const TMatUtilBase&) = delete;
    TMatUtilBase& operator=(const TMatUtilBase&) = delete;

    bool DirtyFlag() const { return FDirtyFlag; }
    bool EntryMode() const { return FEntryMode; }
    int QtyDecimals() const { return FQtyDecimals; }
    bool DecimalMode() const { return FQtyDecimals > 0; }
    const TParentRec& ParentRec() const { return FParentRec; }
    TFenroTuq* ParentMaterial() const { return FParentMaterial; }
    TFenroTuqs& FenroTuqs() { return *FFenroTuqs; }
    int TotTransferQty() const { return FtotTransferQty; }
    float TotTransferQtyF() const { return FtotTransferQtyF; }
    const Th_rec& h_rec(int i) const { return Fh_rec.at(i - 1); }

    TFenroOptions* pEditOptions = nullptr;

    virtual void Clear();
    virtual void SetupGridMatlNames(const QString& Name, const QString& Lot);
    virtual int SumTransferQty();
    void AddtoTotQty();
    virtual void AddtoTotQty(int AvailQty, int BookQty);
    virtual void AddtoTotQty(float BookQtyF, float AvailQtyF);
    void SubTractTotQty();
    virtual void SubTractTotQty(int AvailQty, int BookQty);
    virtual void SubTractTotQty(float BookQtyF, float AvailQtyF);
    virtual void LockParent();
    virtual bool CheckWarnMultofUnit(int ARow, int Qty);
    virtual bool CheckWarnMultofUnit(int ARow, float Qty);
    virtual bool ProcessMaterial(const QString& Name, const QString& Lot, float Qty, const QString& Location,
                                 QStringList& List);
    // Stores the grids and loads the working copy from the data file of the selected kind.
    virtual void Setup(TMatUtilGrid* grdMaterial, TMatUtilGrid* grdMaterialList);
    // The working copy from the given data file (the form Setup uses).
    void Setup(TMatUtilGrid* grdMaterial, TMatUtilGrid* grdMaterialList, const QString& DataFile,
               const QString& PtrFile);
    virtual void MaterialListCellValidate(int ACol, int ARow, QString& Value, bool& Valid);
    virtual void CellChanged();
    // The utility's own grid settings, once the working copy is loaded.
    virtual void SetupGrids() {}
    virtual void ValidateOrigMatl(int ACol, int ARow, QString& Value, bool& Valid);
    virtual void Handle_F1_Key() {}
    virtual void Handle_F2_Key_1Grid();
    virtual void Handle_F2_Key_nGrid();
    virtual void Handle_Delete_Key_nGrid() {}
    void DeleteGridRow(TMatUtilGrid& Grid, bool NumRow);
    virtual void CanEditTop(int, int, bool&) {}
    virtual void CanEditCell(int, int, bool&) {}
    // The colour a cell is painted with; Default leaves the grid's own.
    enum class TCellColor { Default, Window, ButtonFace };
    virtual TCellColor GetCellTopColor(int, int) const { return TCellColor::Default; }
    virtual TCellColor GetCellColor(int, int) const { return TCellColor::Default; }
    enum class TEditorKind { Default, PositiveNumber, Decimal, Text };
    virtual TEditorKind GetEditorType(int ACol, int ARow);
    bool RightAligned(int ACol) const { return ACol == 3 || ACol == 4 || ACol == 6; }
    // Whether the column is a float column and its format.
    bool GetFloatFormat(int ACol, QString& FloatFormat) const;
    QString FloattoString(float Value) const;
    // "Ready to update the Inventory?" Yes/No.
    virtual bool Execute();
    // The standard save.
    virtual bool Process();
    // What the F2 lookup in the location column does with the chosen code.
    void TakeChosenLocation(const QString& Code);

    void PopulateTopMaterial(QString& Name, QString& Lot);
    void ShowTopMaterial(QString& Name, QString& Lot);

    // The window's OK button: the utility enables it once it has a valid original.
    std::function<void(bool)> OnEnableOK;
    void EnableOK() {
        if (OnEnableOK) OnEnableOK(true);
    }

    QString DataFile() const { return FDataFile; }
    QString PtrFile() const { return FPtrFile; }

protected:
    QString QtyText(int Whole, float Dec) const;
    // A transfer quantity text as the save takes it: in decimal mode a number rounded to the
    // quantity decimals, else a whole number. False when the text is blank or no number.
    bool RowQuantity(const QString& Text, float& Qty) const;
    // A quantity typed into column 4 of the list: in decimal mode a number of the quantity
    // decimals, else a whole number (kept whole in Whole); 0 or more. False, with Valid
    // False, when refused.
    struct TRowQty {
        float Qty = 0;
        int Whole = 0;
    };
    bool ParseRowQuantity(const QString& Value, TRowQty& Q, bool& Valid) const;
    // The unit-weight warning on a typed row quantity, in the mode's number kind.
    void WarnMultofUnit(int ARow, const TRowQty& Q);
    // A quantity taken off a lot of unit weight Unit and book quantity Book must be a whole
    // number of pieces, unless the lot is one piece, the quantity is that piece or the unit is
    // 1 or less: else error 23 and False.
    static bool MultofUnit(float Unit, float Book, float Qty);
    // The first list row (1-based) with a positive transfer quantity but no material name; 0
    // when there is none.
    int QuantityWithoutName() const;
    // The row a transfer quantity is typed into needs a material name: True when it has one
    // or the quantity is not positive; otherwise the grid's invalid-entry texts say so.
    bool QuantityHasName(int ARow, float Qty);
    // The F2 lists of the utilities, with their search box: one material of the inventory
    // (Name, Lot; false when nothing was chosen), several materials (name and lot each), a
    // location code (empty when nothing was chosen).
    static bool LookupMaterial(QString& Name, QString& Lot);
    static std::vector<std::pair<QString, QString>> LookupMaterials();
    static QString LookupLocation();
    // F2 in the location column of the list grid: the chosen code goes into the current row.
    void LookupRowLocation();
    // Execute of the utilities that move quantity off the original: after "Ready to update the
    // Inventory?", an original left below zero asks "Warning: The Total Transfer Quantity " +
    // What + "," then " exceeds the Available Quantity of the Original Material, Continue?".
    bool ExecuteWithOverdrawWarning(const QString& What);

    bool FDirtyFlag = false;
    bool FEntryMode = false;
    bool FLockParent = false;
    TMatUtilGrid* FgrdMaterial = nullptr;
    TMatUtilGrid* FgrdMaterialList = nullptr;
    std::unique_ptr<TFenroTuqs> FFenroTuqs;
    TFenroTuq* FParentMaterial = nullptr;
    TParentRec FParentRec;
    int FtotTransferQty = 0;
    float FtotTransferQtyF = 0;
    std::array<Th_rec, MaxHRecs> Fh_rec;
    int FQtyDecimals = 0;
    QString FDataFile;
    QString FPtrFile;
};
