#pragma once
// A receipt sheet as the receipts window sets it up, without the window: for the drivers that
// post receipts from a program of their own (the posting benchmark, the concurrent-update
// driver). Rows are entered as the F2 list enters them: the name and lot chosen, the row
// accepted, then its weight typed.
//
// Thread rule: user-interface thread.

#include "dmFenro.h"
#include "uFenroOptions.h"
#include "uMatlReceiveRows.h"

class TDriverReceipts {
public:
    // The material and average-material files loaded; a missing average file is a fault
    // unless averagesMayBeMissing.
    TDriverReceipts(TDM& dm, bool averagesMayBeMissing) : rows(sheet, edit, avg, search, mats, avgs) {
        edit.SetFileType(ftMaterial);
        avg.SetFileType(ftAverageMaterial);
        search.SetFileType(ftMaterial);
        mats.LoadFromDataFile(edit.SelectDatFileFullPath(), false);
        avgs.LoadFromDataFile(avg.SelectDatFileFullPath(), averagesMayBeMissing);
        dm.GetData(edit);
        rows.Setup();
    }
    TDriverReceipts(const TDriverReceipts&) = delete;
    TDriverReceipts& operator=(const TDriverReceipts&) = delete;

    // Row r (1-based) received as name and lot with weight; false when the name is refused.
    bool Enter(int r, const QString& name, const QString& lot, const QString& weight) {
        sheet.SetCells(receipt::colName, r, name);
        sheet.SetCells(receipt::colLot, r, lot);
        int dup = -1;
        TFenroTuq* tmpl = nullptr;
        QString n, l;
        if (!rows.ValidateMaterial(r, name, dup, false, tmpl, n, l, false)) return false;
        rows.LockCurrentRow(r, ftMaterial, false);
        rows.AddRow();
        QString w = weight;
        bool valid = true;
        rows.grdMaterialsCellValidate(receipt::colWeight, r, w, valid);
        return true;
    }
    // The posting (update, no printing).
    bool Post() {
        bool update = true, print = false;
        return rows.SaveAll(update, print);
    }

    TFenroOptions edit, avg, search;
    TFenroTuqs mats, avgs;
    TReceiptSheet sheet;
    TReceiptRows rows;
};
