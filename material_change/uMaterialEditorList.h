#pragma once
// The one-field list editor (TMaterialEditorListFrm): every selected material record as one
// grid row, the chosen field's columns after record number, name, description and lot; the
// user changes the field down the list with lookups, copy and paste between rows and a detail
// edit per row. Every accepted change marks its row and goes to the material change log; OK
// reloads the material file, finds each row's record again by name and lot, writes the marked
// rows into it, evaluates the formulas on them and saves the pair, so changes other programs
// made meanwhile to other records are kept.
//
// The field's columns, checks and write-back are the field table (uFieldTable); the reload,
// resync and write-back of the save and the search are plain functions below.
//
// Thread rule: user-interface thread.

#include "uFieldTable.h"
#include "uMaterialItem.h"
#include "uSovanDialog.h"

#include <QDateTime>
#include <QStringList>
#include <functional>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace platform {
class DataGrid;
}

namespace listedit {

// Cells 0 to 3 of entry i's row: its number (i + 1), name, description and lot.
QStringList FixedCells(int i, const TFenroTuq& rec);
// Every entry's record := the live record of coll with the entry's name and lot (trailing
// blanks and letter case ignored): the one at the entry's Index when it has them, else the
// first, through one lookup built once; none when the record is gone.
void ReSyncMaterials(TMaterialList& list, TFenroTuqs& coll);
// The save's work on the records the entries refer to: each marked entry with a record takes
// its local copy whole (when it has one), then its row's field values (fieldCells(i): the
// cells from column 4 of entry i's row), then the formulas. The marked entries without a
// record are returned as "name lot" texts.
QStringList ApplyEdits(TMaterialList& list, TMaterialField f, const std::function<QStringList(int)>& fieldCells,
                       const std::vector<char>& unitWeightEdited, const QDateTime& now);
// The text of the skipped rows' message; empty when none was skipped.
QString SkippedMessage(const QStringList& skipped);
// Clipboard text as a cell takes it: the first line, cut to maxLength (0: no limit).
QString PasteText(const QString& clip, int maxLength);
// Fills matlg for a change of rec (old and new texts, its lot-tag number, name, lot and file;
// the numbers for a numeric field).
void FillChangeLog(const TFenroTuq& rec, const QString& sOldVal, const QString& sNewVal, bool numeric,
                   float fOldVal, float fNewVal);

} // namespace listedit

class TMaterialEditorListFrm : public TSovanDialog {
public:
    explicit TMaterialEditorListFrm(TFenroOptions* pEditOptions, QWidget* parent = nullptr);
    ~TMaterialEditorListFrm() override;

    // The show's work (Setup, LoadMaterials, PopulateData); showing the window runs it once.
    void Prepare();
    // Searching the search column (1 name, 3 lot).
    void Filter(const QString& text);
    void Next(const QString& text);
    // Keys.
    void Handle_F1_Key();
    void Handle_F2_Key();
    void Handle_F4_Key();
    void Handle_F9_Key();
    void Handle_F10_Key();
    // OK: SaveEdits, then the sort outputs, the message naming skipped rows and the close.
    void bttnOKClick();
    // The save itself: the material file reloaded, the rows found again, the marked ones
    // written with their formulas, the pair saved. True when saved; skipped names the marked
    // rows whose material is gone.
    bool SaveEdits(QStringList& skipped);

    int EntryCount() const { return FMaterialList.Count(); }
    TMaterialItem* Entry(int i) const { return FMaterialList.Items(i); }
    bool UnitWeightEdited(int i) const { return i >= 0 && i < int(FUnitWeightEdited.size()) && FUnitWeightEdited[size_t(i)]; }
    const fieldtable::TFieldSpec& FieldSpec() const { return FSpec; }
    // The cells from column 4 of a grid row.
    QStringList FieldCells(int row) const;
    // The headings of the columns: the four fixed ones, then the field's.
    QStringList ColumnHeaders() const;

    platform::DataGrid* grdEditMaterials;
    QLineEdit* edtSearch;
    QRadioButton* rbName;
    QRadioButton* rbLot;
    QPushButton* btnNext;
    QLabel* lblNRecords;
    QLabel* lblFileName;
    QAction* mnuHelp;
    QAction* mnuList;
    QAction* mnuEdit;
    QAction* mnuCopy;
    QAction* mnuPaste;
    QAction* mnuSearch;
    QAction* mnuReferenceManual;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Setup();
    void LoadMaterials();
    void PopulateData();
    void populateRow(int i);
    void bindGrid();
    void cellValidate(int ACol, int ARow, QString& Value, bool& Valid);
    void markRow(int row, int col);
    void materialChange(int code, TFenroTuq* rec);
    TFenroTuq* recordOfRow(int row) const;

    TFenroOptions* pEditOptions;
    TMaterialField FField = mfAll;
    fieldtable::TFieldEnv FEnv;
    fieldtable::TFieldSpec FSpec;
    TMaterialList FMaterialList;
    std::vector<char> FUnitWeightEdited;
    int FSearchCol = 1;
    int FMatchRow = -1;
    bool FPrepared = false;
};
