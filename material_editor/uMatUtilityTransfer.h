#pragma once
// What merge and the two weight transfers share: a list of up to nine existing lots (sources
// or targets) checked by name and lot, their verification before the save, and a save that
// works on the material file as it stands at that moment.
//
// The save reloads the file, finds every record it changes again at its place (the place
// must still hold the same live name and lot), applies the quantities and costs to the
// reloaded values and writes the file. The change-log lines and month-to-date entries of the
// save are gathered meanwhile and handed over, in order and with the values they had, only
// once the files are written; a failed save leaves no log of changes that never happened.

#include "engine/uFileUpdate.h"
#include "iMatLog.h"
#include "uMatUtilityBase.h"

#include <deque>
#include <utility>
#include <vector>

class TDirectTuq;

class TMatUtilTransfer : public TMatUtilBase {
public:
    using TMatUtilBase::TMatUtilBase;
    ~TMatUtilTransfer() override;

    static constexpr int ListRows = 9;

    // The file-kind letter of the selected kind ("m" materials, "s" scrap, ...); taken from
    // the selection object by Setup, or set by the caller.
    QString Which = QStringLiteral("m");
    using TMatUtilBase::Setup;
    void Setup(TMatUtilGrid* grdMaterial, TMatUtilGrid* grdMaterialList) override;
    // The list of nine rows with one fixed column, the location titles, entry mode.
    void SetupGrids() override;

    QString Merge1stAcct() const { return FMerge1stAcct; }

    // Columns 1 and 2 take a stored material (ValidateRowMaterial); column 4 a quantity of the
    // mode, 0 or more, checked against the unit weight and added into the totals shown.
    void MaterialListCellValidate(int ACol, int ARow, QString& Value, bool& Valid) override;
    void Handle_F2_Key_nGrid() override;
    void Handle_Delete_Key_nGrid() override;
    // "Ready to update the Inventory?", the verification, then the save.
    bool Execute() override;
    // The list's rows and the single grid's material.
    virtual bool VerifyItems() = 0;
    void CanEditCell(int ARow, int ACol, bool& CanEdit) override;
    TCellColor GetCellColor(int ARow, int ACol) const override;
    // The chosen materials written from the current row down, up to row nine; the number of
    // chosen materials that found no row is told.
    void TakeChosenMaterials(const std::vector<std::pair<QString, QString>>& Chosen);

    // One change handed to the change log or the month-to-date file after the save.
    struct TPendingLog {
        int code = 0; // 0: a month-to-date entry of kind "m"
        TMatLog_Rec lg;
        TFenroTuq rec;
        QString reason;
    };
    const std::deque<TPendingLog>& PendingLogs() const { return FPending; }

protected:
    // Columns 1 and 2 of a list row: the row takes the stored material (spelling, book
    // quantity, location, unit weight; row 1 also gives its account); an unknown lot is
    // refused with "Enter a Valid Material Name/Lot" / "Not found".
    void ValidateRowMaterial(int ACol, int ARow, QString& Value, bool& Valid);
    // Whether the list's quantities go to the single grid's lot (true) or come off it.
    virtual bool ListAddsToSingle() const { return false; }
    // The list's quantities shown against the single grid's material.
    void ShowListTotal() {
        if (ListAddsToSingle())
            AddtoTotQty();
        else
            SubTractTotQty();
    }
    // The rows 1..9 with a name: each must be a live material with a positive transfer
    // quantity ("Material [%s/%s] was not found", "Material [%s/%s] has no transfer amount");
    // they fill Fh_rec (with h_recnum). False when one is refused or none is given.
    bool VerifyRows();
    // The single grid's name and lot: refused with Refusal (the cursor on its name) when the
    // name is blank or the material's being in the file is not MustExist; else they and the
    // location become FNewname, FNewlot and FNewLoc.
    bool VerifySingle(bool MustExist, const QString& Refusal);
    // The record of a verified row (or of the original) in a reloaded copy: the same place
    // must hold the same live name and lot; else a message naming it and null.
    TFenroTuq* Refind(TFenroTuqs& Fresh, int recnum, const QString& Name, const QString& Lot) const;
    // A change for the log, as matlg and the record are now.
    void Log(int code, const TFenroTuq& rec, const QString& reason);
    // The same with the change's old and new values put into matlg first (numbers: the
    // quantity, book quantity, cost or unit weight; book-quantity codes 54 and 55 also as the
    // held quantity; texts: the location).
    void LogValue(int code, const TFenroTuq& rec, const QString& reason, float oldV, float newV);
    void LogText(int code, const TFenroTuq& rec, const QString& reason, const QString& oldV, const QString& newV);
    // A month-to-date entry for the record, as it is now.
    void Mtd(const TFenroTuq& rec);
    // The closing steps of a transfer on one record: a lot that was one piece (unit weight
    // unit0 equal to book quantity book0, above 1) or has no unit weight keeps one piece, its
    // unit weight the new book quantity (code 13); the record goes to NewLoc unless it is
    // there already (code 20).
    void KeepOnePiece(TFenroTuq& rec, float unit0, float book0);
    void MoveTo(TFenroTuq& rec, const QString& NewLoc);
    // Writes the reloaded copy; on success the gathered changes are handed over, the sort key
    // file of the kind removed and the copy becomes the working copy. On failure the error
    // "ERROR: Failed to Save/Merge data to new material" and the gathered changes dropped.
    // Saves the changed copy (the file's update lock held by the caller, let go once saved),
    // then writes the pending log lines and month-to-date entries.
    bool SaveFresh(std::unique_ptr<TFenroTuqs> Fresh, rec::TFileUpdateLock& Update);
    // The location chosen by F2 into a cell of the single grid.
    void LookupTopLocation();
    // The text without its trailing white space; the plant configuration of the shop.
    static QString trimRight(const QString& s);
    static const TDirectTuq& plant();
    // The first character of a custom option, either case, is "y".
    static bool CustOptionY(int Index);
    static bool SpOptionY(int Index);

    QString FMerge1stAcct;
    QString FNewname, FNewlot, FNewLoc;
    std::deque<TPendingLog> FPending;
};
