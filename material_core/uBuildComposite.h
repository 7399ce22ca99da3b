#pragma once
// "Build Composite / Analysis" (TBuildCompositeFrm): the material edit form's dialog that
// builds the analysis of the material being edited (the parent) from up to ten component
// materials of the material, average or scrap chemistry file, each with a whole percentage;
// the parent takes what remains, and an expected loss of oil or water may be added. After OK
// the caller reads pResultMrgMat; nothing is saved here.
//
// With the scrap-material edit kind the material and average choices draw on the scrap and
// scrap-average files (letters "s" and "v"); every other kind on the material and average
// files ("m" and "a"). The averaging itself is BuildCompositeAnalysis (uCompositeAnalysis).
//
// Thread rule: user-interface thread; the averaging globals are used while OK runs.

#include "platform/DataGrid.h"
#include "records/uFenroTuq.h"

#include <QDialog>
#include <QString>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QWidget;
class TFenroOptions;

// One component slot.
struct Tmrgitem {
    int iIndex = 0; // 0-based position of the material in its file
    int h_irec = 0; // record number used to fetch it (twice the position)
    QString mrg_name;
    QString mrg_lot;
    QString mrg_which; // file letter
    int mrg_pct = 0;
    int mrg_file = 3;
};

class TBuildCompositeFrm : public QDialog {
public:
    static constexpr int Rows = 10;
    static constexpr int ParentSlot = 11;
    // Grid columns after the row number.
    static constexpr int colFile = 1, colName = 2, colLot = 3, colPct = 4;

    explicit TBuildCompositeFrm(QWidget* AOwner = nullptr);
    ~TBuildCompositeFrm() override;

    // The parent: its name and lot, its analysis from the edit form's chemistry grid (symbol in
    // column 0, value in column 1; rows with a number other than 0), its balance element; the
    // other fields from ParentRecord when given (the record as stored).
    void SetParentChems(TFenroOptions* EditOptions, const QString& pParentMaterialName,
                        const QString& pParentLotNo, const platform::DataGrid& grdChemElements,
                        const QString& pParentBalElement, const TFenroTuq* ParentRecord = nullptr);
    TFenroTuq* ParentMrgMatl() const { return FParentMrgMatl.get(); }
    TFenroTuq* pResultMrgMat() const { return FresultMrgMat; }
    QString pParentMaterialName() const { return FParentMaterialName; }
    QString pParentLotNo() const { return FParentLotNo; }
    float MergePercent() const { return FMergePct; }
    const Tmrgitem& Slot(int i) const { return FmrgList[size_t(i)]; }

    // The texts of the three file choices and the default one.
    QString MaterialFileTag() const { return FMaterialFileTag; }
    QString AverageFileTag() const { return FAverageFileTag; }
    QString ChemistryFileTag() const { return FChemistryFileTag; }
    // The file letter of a row's choice; empty without one.
    QString RowLetter(int ARow) const;

    bool calc_pct();
    bool SetMaterial(const QString& MatName, const QString& Lot, int Currow);
    bool BuildAnalysis(const QString& Which, const QString& Caller, TFenroTuq*& ResultMrgMat);
    void btnOKClick();
    void F2ListClick();

    // Test hook: called once the dialog is on the screen.
    static std::function<void(TBuildCompositeFrm&)> OnShown;

    QMenuBar* mmMain = nullptr;
    QAction* mnuHelp = nullptr;
    QAction* mnuF2List = nullptr;
    QWidget* Panel1 = nullptr;
    QLabel* pnlMaterialName = nullptr;
    QLabel* pnlLotNo = nullptr;
    QLineEdit* edRemTotlPct = nullptr;
    platform::DataGrid* grdAssignMatCodes = nullptr;
    QLineEdit* edRunningTotal = nullptr;
    QLineEdit* edPctLoss = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormCreate();
    void FormShow();
    void bindGrid();
    TFenroTuqs* CollectionOf(const QString& Letter);

    TFenroTuqs FFenroTuqs, FAvgEdTuqs, FScrEdTuqs;
    std::unique_ptr<TFenroTuq> FParentMrgMatl;
    std::unique_ptr<TFenroTuq> FResult;
    TFenroTuq* FresultMrgMat = nullptr;
    std::array<Tmrgitem, ParentSlot + 1> FmrgList; // 1..10 the rows, 11 the parent
    QString FParentMaterialName, FParentLotNo;
    TFenroOptions* pEditOptions = nullptr;
    int Fparent_ratio = 100;
    int FRunningPctTotal = 0;
    float FExpectedLossPerc = 0;
    float FMergePct = 0;
    QString FMaterialFileTag, FAverageFileTag, FChemistryFileTag, FDefaultFileTag;
    QString FMaterialLetter = QStringLiteral("m"), FAverageLetter = QStringLiteral("a");
    bool FShown = false;
};
