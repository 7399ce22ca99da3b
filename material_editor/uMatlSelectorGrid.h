#pragma once
// The grid of materials to delete (TSelectMaterialsFrm, "Delete Materials"): every live
// material of the selection object's kind, or only its zero-balance materials, with a check
// box per row; the ticked ones are deleted and the data and pointer files saved. It also
// deletes every listed material at once without being shown (ExecuteDeleteAllAuto).
//
// The decisions (the zero-balance test, which rows a selection lists, the sort column) are
// plain functions the tests reach without a screen.
//
// Deleting works on the data file as it is when Delete is confirmed: the file is loaded
// afresh and each ticked row found there by name and lot, so receipts other programs saved
// while the list was open are kept. The change log hears of a deletion only after the save.
//
// Thread rule: user-interface thread.

#include "records/uFenroTuq.h"
#include "uDelZeroFilterType.h"
#include "uFenroOptions.h"
#include "uMaterialItem.h"

#include <QDialog>
#include <functional>
#include <vector>

class QCheckBox;
class QProgressBar;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTableWidgetItem;

// The progress window of a delete-all ("Deleting...").
class TProgBarFrm : public QDialog {
    Q_OBJECT
public:
    explicit TProgBarFrm(QWidget* AOwner = nullptr);
    QProgressBar* progressbar;
    QPushButton* btnCancel;
};


// The zero-balance test of a material under the filter.
bool CheckZeroFilters(const TDelZeroFilterRec& Filter, const TFenroTuq& Material);
// Whether a pointer entry's name and lot pass the selection's name and lot prefixes (each
// trimmed and upper-cased; a blank one passes everything).
bool SelectionMatches(const QString& SelName, const QString& SelLot, const QString& Name, const QString& Lot);
// The grid column a sort text sorts by; -1 for any other text.
int SortColumnFor(const QString& SortText);

class TSelectMaterialsFrm : public QDialog {
    Q_OBJECT
public:
    enum Col {
        colRecord,
        colDelete,
        colName,
        colDesc,
        colLot,
        colAcct,
        colFile,
        colClass,
        colLoc,
        colAvail,
        colBook,
        colRes,
        colRecv,
        colLastUsed,
        colVendor,
        ColCount
    };

    explicit TSelectMaterialsFrm(QWidget* AOwner = nullptr);
    ~TSelectMaterialsFrm() override;

    TFenroOptions* pEditOptions = nullptr;
    bool bZeroFilterOption = false;
    TEditMode Mode() const { return FEditMode; }
    void SetMode(TEditMode m) { FEditMode = m; }
    void SetViewSearchBox(bool v);
    const std::vector<TDeletedMatItem>& DeletedMaterialList() const { return FDeletedMaterialList; }
    int TheMaterialCount() const { return FTheMaterialCount; }
    int TickedCount() const;

    // Loads the kind's files and lists its materials (the first show does this).
    void LoadFiles();
    void LoadMaterials();
    bool CheckZeroFilters(const TFenroTuq& Material) const;
    void SetTicked(int row, bool on);
    void TickAll(bool on);
    void Search(const QString& text);
    void SearchNext();
    // Delete: the question, then DeleteRecords.
    void DeleteClick();
    // Deletes the ticked rows; True when the save succeeded (the window then closes with OK).
    bool DeleteRecords();
    // Deletes every listed material without showing the grid; the rows go into DeletedList.
    bool ExecuteDeleteAllAuto(std::vector<TDeletedMatItem>& DeletedList);

    // Test hook: called once the window is shown modally.
    static std::function<void(TSelectMaterialsFrm&)> OnShown;
    // Test hook: called once the progress window of a delete-all is on the screen.
    static std::function<void(TProgBarFrm&)> OnProgressShown;

    QLabel* lblTitle;
    QTableWidget* grdSelectMaterials;
    QCheckBox* chkHeader;
    QLabel* lblSelectedCaption;
    QLabel* lblSelected;
    QGroupBox* gbSearch;
    QRadioButton* rbName;
    QRadioButton* rbLot;
    QLineEdit* edSearch;
    QPushButton* btnNext;
    QPushButton* btnDelete;
    QPushButton* btnCancel;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Recount();
    void ColourRow(int row, bool on);
    int SearchFrom(int start) const;
    TEditMode FEditMode = emUndefined;
    int FnDecimals = 2;
    int FTheMaterialCount = 0;
    bool FLoaded = false;
    bool FShown = false;
    bool FTicking = false;
    std::vector<TDeletedMatItem> FDeletedMaterialList;
};
