#pragma once
// The rows of the receipt window (uMatlReceiveGrid) as plain code: how a row is named,
// found, added as a new material, locked, deleted and totalled, over a grid it reaches only
// through TReceiptGrid. The window implements TReceiptGrid over its data grid; TReceiptSheet
// implements it as a plain table, so that the row rules run without a screen.
//
// Row r (r >= 1) of the grid, entry r - 1 of MaterialList() and entry r - 1 of LockedRows()
// belong together. A row is open while it has no lock entry (name and lot can be typed) and
// accepted once locked (weight, location, availability and cost can be typed). Each entry owns
// a private copy of its material record (the entry's local copy, which pMaterialData points
// at); nothing here writes a material file.
//
// The windows a row opens (the material edit form, the lists of valid entries, the file
// choice) are reached through hooks, so that a test can answer them.
//
// Thread rule: user-interface thread.

#include "uFenroOptions.h"
#include "uMaterialItem.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TFenroTuq;
class TFenroTuqs;
class TMatPtrTuq;

// The lock entry of an accepted row.
class TLockItem {
public:
    QString name;                   // the row's material name
    bool avg_template_flag = false; // the lot cell stays editable (never set by this window)
    TFileType filetype = ftUndefined;
};

namespace receipt {
// The receipt grid's columns.
constexpr int colRowNo = 0;
constexpr int colName = 1;
constexpr int colLot = 2;
constexpr int colWeight = 3;
constexpr int colTotal = 4;
constexpr int colLocation = 5;
constexpr int colAvailable = 6;
constexpr int colCost = 7;
constexpr int ColCount = 8;

// The editors' length limits.
constexpr int NameLength = 10;
constexpr int LotLength = 10;
constexpr int WeightLength = 19;
constexpr int LocationLength = 8;
constexpr int AvailableLength = 6;
constexpr int CostLength = 21;

// The totals grid's columns that show a sum.
constexpr int totReceived = 3;
constexpr int totValue = 6;

// Whether the command line asks for scrap mode: an argument "-s" or "/s" (either case).
bool ScrapModeSwitch(const QStringList& Args);
// The column headings; MatWord and LocWord are the site terms of "m" and "o".
QStringList ColumnHeadings(const QString& MatWord, const QString& LocWord, const QString& UnitLbGm);
// The help message (number, file) of F1 in a column.
std::pair<int, QString> HelpFor(int ACol);
// The characters the weight column takes as typed keys.
QString WeightKeys(bool IsFloat);
// The first line of a pasted text cut to the name cell's length; empty when it is blank.
QString PasteName(const QString& Clipboard);
// The key a material is found by: its name and lot in Windows-1252 bytes, trailing blanks
// removed, letters A-Z in upper case (the record's raw fields, no text conversion).
QByteArray MaterialKey(const QString& Name, const QString& Lot);
QByteArray MaterialKey(const TFenroTuq& Rec);
// The same key written into Buf (MaterialKeyBytes at most); its length.
constexpr int MaterialKeyBytes = 21;
int MaterialKeyInto(const TFenroTuq& Rec, char* Buf);
// The first live material of that name and lot in the collection; -1 when none.
int IndexOfLive(const TFenroTuqs& Mats, const QString& Name, const QString& Lot);
} // namespace receipt

// What the row rules ask of the grid they work on. Writing cells never validates them.
class TReceiptGrid {
public:
    virtual ~TReceiptGrid() = default;
    virtual int RowCount() const = 0; // the heading row included
    virtual QString Cells(int ACol, int ARow) const = 0;
    virtual void SetCells(int ACol, int ARow, const QString& Text) = 0;
    virtual bool ReadOnly(int ACol, int ARow) const = 0;
    virtual void SetReadOnly(int ACol, int ARow, bool On) = 0;
    virtual void AppendRow() = 0;
    virtual void RemoveRow(int ARow) = 0;
    virtual void SetRowCount(int n) = 0;
    virtual int Col() const = 0;
    virtual int Row() const = 0;
    virtual void FocusCell(int ACol, int ARow) = 0;
    // Unchanged cells are validated when left.
    virtual void SetValidateAlways(bool On) = 0;
    virtual bool IsEditing() const = 0;
    virtual QString EditorText() const = 0;
    // Gives up an open edit.
    virtual void CloseEditor() = 0;
    // Opens the editor on a cell with a length limit.
    virtual void OpenEditor(int ACol, int ARow, int MaxLength) = 0;
    // After 500 ms: that row current, the cursor on the weight cell, its editor open.
    virtual void JumpToWeightReceiving(int ARow) = 0;
    // The message the grid shows when a validation refuses a text.
    virtual void SetInvalidEntry(const QString& Title, const QString& Text) = 0;
    virtual void SetTotals(int ACol, const QString& Text) = 0;
    virtual QString Totals(int ACol) const = 0;
};

// TReceiptGrid as a plain table: the cells, their read-only marks, the cursor and what the
// rows asked of the grid (the last jump, the validate-always switch, the invalid-entry texts).
class TReceiptSheet : public TReceiptGrid {
public:
    TReceiptSheet();
    int RowCount() const override { return int(FCells.size()); }
    QString Cells(int ACol, int ARow) const override;
    void SetCells(int ACol, int ARow, const QString& Text) override;
    bool ReadOnly(int ACol, int ARow) const override;
    void SetReadOnly(int ACol, int ARow, bool On) override;
    void AppendRow() override;
    void RemoveRow(int ARow) override;
    void SetRowCount(int n) override;
    int Col() const override { return FCol; }
    int Row() const override { return FRow; }
    void FocusCell(int ACol, int ARow) override;
    void SetValidateAlways(bool On) override { ValidateAlways = On; }
    bool IsEditing() const override { return !EditingText.isNull(); }
    QString EditorText() const override { return EditingText; }
    void CloseEditor() override { EditingText = QString(); }
    void OpenEditor(int ACol, int ARow, int MaxLength) override;
    void JumpToWeightReceiving(int ARow) override { JumpRow = ARow; }
    void SetInvalidEntry(const QString& Title, const QString& Text) override;
    void SetTotals(int ACol, const QString& Text) override;
    QString Totals(int ACol) const override;

    bool ValidateAlways = false;
    int JumpRow = -1;
    QString EditingText; // null: no editor open
    int EditorMaxLength = 0;
    QString InvalidTitle, InvalidText;

private:
    struct Cell {
        QString text;
        bool readOnly = false;
    };
    std::vector<std::vector<Cell>> FCells;
    QStringList FTotals;
    int FCol = 1, FRow = 1;
};

class TReceiptRows {
public:
    // The grid, the window's three option sets and its two collections; all outlive the rows.
    TReceiptRows(TReceiptGrid& Grid, TFenroOptions& EditOptions, TFenroOptions& AvgOptions,
                 TFenroOptions& SearchOptions, TFenroTuqs& MaterialEdTuqs, TFenroTuqs& AverageTemplateEdTuqs);
    ~TReceiptRows();
    TReceiptRows(const TReceiptRows&) = delete;
    TReceiptRows& operator=(const TReceiptRows&) = delete;

    // ---- hooks: the windows a row opens ----
    // The material edit form on one record (EditOne with evtAlreadyLoadedFocused, the form's
    // mode the entry's): shown modally, the record edited in place; True when closed with OK.
    // Unset: nothing is shown.
    using TEditForm = std::function<bool(TFenroOptions& Options, const QString& Name, const QString& Lot,
                                         TFenroTuq& Record, TEditMode Mode)>;
    TEditForm EditMaterial;
    // A list of valid entries (option 9, 10 or 11; PtrFile and DatFile for option 11): the
    // chosen key, empty when cancelled; Second takes the chosen lot (option 11).
    using TLookup =
        std::function<QString(int Option, const QString& PtrFile, const QString& DatFile, QString& Second)>;
    TLookup Lookup;
    // The file choice (special option 19): may change the options' kind; False when cancelled.
    std::function<bool(TFenroOptions& Options)> SelectFile;
    // Told whenever the dirty flag is set or cleared.
    std::function<void(bool Dirty)> OnDirtyChanged;
    // The finish dialog of a posting: Update and Print in and out; PrintEnable is off under
    // custom option 57. False when cancelled. Unset: the choices stand.
    std::function<bool(bool& Update, bool& Print, bool PrintEnable)> FinishDialog;
    // The receipts report over the posted entries. Unset: no report.
    std::function<bool(const std::vector<TMaterialItem*>& Items)> ReceiptsReport;

    // ---- the state ----
    bool DirtyFlag() const { return FDirtyFlag; }
    void setDirtyFlag(bool Value);
    bool FromAverageMatl() const { return FFromAverageMatl; }
    int Count() const { return int(FMaterialList.size()); }
    TMaterialItem* Entry(int Index) const; // null outside the list
    const std::vector<std::unique_ptr<TMaterialItem>>& MaterialList() const { return FMaterialList; }
    const std::vector<std::unique_ptr<TLockItem>>& LockedRows() const { return FLockedRows; }

    // ---- the grid's events ----
    void Setup();
    void grdMaterialsCanEditCell(int ARow, int ACol, bool& CanEdit) const;
    void grdMaterialsCellValidate(int ACol, int ARow, QString& Value, bool& Valid);
    // A key of the grid (or the totals grid); Key := 0 when it is swallowed.
    void grdMaterialsKeyDown(int& Key);

    // ---- keys ----
    void Handle_F1_Key();
    void Handle_F2_Key();
    void Handle_F3_Key();
    // Name empty and Index -1: the current row's.
    void Handle_F4_Key(const QString& Name = QString(), int Index = -1);
    void Handle_Delete();
    // The trimmed name of the current row; empty when blank.
    QString CopyMaterial() const;
    // Puts the first line of the text into the current row's name cell when it can be typed.
    bool PasteMaterial(const QString& Clipboard);

    // ---- the rows ----
    bool CheckValidMatlName(QString& MatlName, bool Silent) const;
    bool FindAverageMatlTemplate(const QString& MatlName, QString& TemplateName, TFenroTuq*& Template) const;
    bool MaterialExists(QString& MatlName, QString& LotNo, TMatPtrTuq*& MatPtr, bool& InList);
    bool _checkAlreadyInList(QString& MatlName, QString& LotNo, int& Index, TFenroTuq*& Record,
                             TMaterialItem*& Item) const;
    bool _checkAlreadyInList(QString& MatlName, QString& LotNo) const;
    bool ProcessMaterial(int ARow, const QString& MatlName, bool FromAverage, TFenroTuq* Template,
                         QString& LotNo);
    bool ValidateMaterial(int ARow, const QString& MatlName, int& DuplicateRow, bool FromAverage,
                          TFenroTuq*& Template, QString& NameOut, QString& LotOut, bool CheckExists);
    bool RetrieveMaterialData(int ARow, QString& MatlName, QString& LotNo, bool InList, TFenroTuq*& Template,
                              int& Index, int& DuplicateRow, bool& IsDuplicate);
    bool DuplicateListing(int ARow, const QString& MatlName, int& DuplicateRow, int& Index,
                          const QString& LotNo);
    bool promptToAdd(const QString& MatlName, const QString& LotNo) const;
    bool LockCurrentRow(int ARow, TFileType Kind, bool AvgFlag);
    bool IsMatlLocked(int ARow) const;
    void UnLockCurrentRow(int ARow);
    void AddRow();
    void ClearMatlRow(int ARow);
    void DeleteEntry(int ARow);
    void ZeroOutReceiveQty(int ARow);
    void _populateLineDetails(int ARow, const QString& MatlName, const QString& LotNo, float Quantity,
                              const QString& Location, bool Available, float Cost);
    void _refreshTotals();
    // Every entry and its record copy go; the grid is back to the heading and one empty row;
    // the dirty flag is cleared.
    void ClearAll();

    // Today as a record date text in the user's date style.
    static QString Today();

    // ---- posting (uMatlReceivePost) ----
    // Posts every accepted row: asks the finish dialog (UpdateInventoryFiles and
    // PrintReceiptsReport in and out, kept for the next posting), reloads the material and
    // average files, adds the received weights to the materials on file (when updating), adds
    // the new materials (lot "AVERAGE" to the average file) with new lot-tag numbers, saves the
    // pair(s), then logs the receipts of each file that was saved, rewrites the sort outputs
    // and produces the report. True when every file was written.
    //
    // A failed material save writes nothing and keeps every row; a failed average save after a
    // good material save keeps only the rows bound for the average file, so that a retry posts
    // those alone. Rows whose material is no longer on file are named in one message. A log
    // that cannot be written is reported once per file; the posting stands.
    bool SaveAll(bool& UpdateInventoryFiles, bool& PrintReceiptsReport);
    bool _checkPrintReceiptsReport(bool& Update, bool& Print);
    // A material on file takes the record as it is now on file (the quantities with it).
    void _resyncLiveRecord(TMaterialItem& Item, const TFenroTuq* Live);
    bool _saveTemplates();

private:
    TMaterialItem* appendEntry(const TFenroTuq& Record, TEditMode Mode, const QString& MatlName,
                               const QString& LotNo);
    void fillRow(int ARow, const TMaterialItem& Item);
    void _loadValues(TMaterialItem& Item, int ARow);
    void renumber();

    TReceiptGrid& FGrid;
    TFenroOptions& FEditOptions;
    TFenroOptions& FAvgOptions;
    TFenroOptions& FSearchOptions;
    TFenroTuqs& FMaterialEdTuqs;
    TFenroTuqs& FAverageTemplateEdTuqs;
    std::vector<std::unique_ptr<TMaterialItem>> FMaterialList;
    std::vector<std::unique_ptr<TLockItem>> FLockedRows;
    bool FDirtyFlag = false;
    bool FFromAverageMatl = false;
};
