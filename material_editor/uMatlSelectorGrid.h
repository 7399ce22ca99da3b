#pragma once
// The grid of materials to delete (TSelectMaterialsFrm, "Delete Materials"): every live
// material of the selection object's kind, or only its zero-balance materials, with a check
// box per row; the ticked ones are deleted and the data and pointer files saved. It also
// deletes every listed material at once without being shown (ExecuteDeleteAllAuto).
//
// The decisions (the zero-balance test, which rows a selection lists, the sort column) are
// plain functions the tests reach without a screen.
//
// The grid shows its rows through a light table model (one text per cell, one tick per row):
// a list of many thousand materials is filled, ticked and cleared without an item per cell.
//
// Deleting works on the data file as it is when Delete is confirmed: the file is loaded
// afresh and each ticked row found there by name and lot, so receipts other programs saved
// while the list was open are kept. The change log hears of a deletion only after the save.
//
// Thread rule: user-interface thread.

#include "platform/HeaderTick.h"
#include "records/uFenroTuq.h"
#include "uDelZeroFilterType.h"
#include "uFenroOptions.h"
#include "uMaterialItem.h"

#include <QAbstractTableModel>
#include <QBrush>
#include <QDialog>
#include <functional>
#include <vector>

class QProgressBar;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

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

class TSelectMaterialsModel;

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
    // The rows as listed (sorted), their cells' texts and ticks; the row selected (-1: none).
    int RowCount() const;
    QString CellText(int row, int col) const;
    bool IsTicked(int row) const;
    int CurrentRow() const;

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
    QTableView* grdSelectMaterials;
    platform::HeaderTickBox* chkHeader;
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
    int SearchFrom(int start) const;
    void SelectRow(int row);
    TSelectMaterialsModel* FModel;
    TEditMode FEditMode = emUndefined;
    int FnDecimals = 2;
    int FTheMaterialCount = 0;
    bool FLoaded = false;
    bool FShown = false;
    std::vector<TDeletedMatItem> FDeletedMaterialList;
};

// The grid's rows: each listed material's column values as stored, and its tick. A cell's
// text is made when it is asked for, so that a list of many thousand materials costs no text
// per cell up front. The record number is the row's place (the rows are numbered after
// sorting); a ticked row is painted in TickedBrush (the form gives it the tick grids' colour).
class TSelectMaterialsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // One listed material: name and lot of its pointer entry, the other columns of its record.
    struct Row {
        rec::FixedText<10> Name;
        rec::FixedText<10> Lot;
        rec::FixedText<15> Lname;
        rec::FixedText<5> Acct;
        rec::FixedText<6> File;
        rec::FixedText<6> Class;
        rec::FixedText<8> Loc;
        rec::FixedText<9> Drec;
        rec::FixedText<9> Dlast;
        rec::FixedText<6> Vendor;
        float Quant = 0;
        float Bquant = 0;
        float Res = 0;
        int Index = -1; // the material's place in the collection the row was listed from
    };
    explicit TSelectMaterialsModel(QObject* parent = nullptr);

    // The rows with the decimals of the quantity columns; with upperNames the names are shown
    // in capitals.
    void SetRows(std::vector<Row> rows, int decimals, bool upperNames);
    // The text of a cell of a row (the record number for column 0).
    QString Text(int row, int col) const { return RowText(FRows[size_t(row)], col, FDecimals, FUpperNames, row); }
    int RecordIndex(int row) const { return FRows[size_t(row)].Index; }
    static QString RowText(const Row& r, int col, int decimals, bool upperNames, int place);
    // The stored bytes of a text column that RowText gives as they are, when they are ASCII:
    // they then sort as that text does. Null for any other column or text.
    static QByteArrayView AsciiKey(const Row& r, int col, bool upperNames);
    bool Ticked(int row) const { return FTicked[size_t(row)] != 0; }
    int TickedCount() const { return FTickedCount; }
    void SetTicked(int row, bool on);
    void SetAllTicked(bool on);
    QBrush TickedBrush;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

Q_SIGNALS:
    // A tick changed (one row or all of them).
    void TicksChanged();

private:
    std::vector<Row> FRows;
    int FDecimals = 2;
    bool FUpperNames = false;
    std::vector<char> FTicked;
    int FTickedCount = 0;
};
