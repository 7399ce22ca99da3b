#pragma once
// The window every material utility runs in (TMatlUtilFrm): the single grid of one material,
// the list grid of target or source lots, OK and Cancel. It holds no material logic: it makes
// the utility object its type asks for, hands it the two grids (as plain cell tables, copied
// to and from the widgets around every call) and forwards the grids' events, the keys and the
// close question to it.
//
// Thread rule: user-interface thread.

#include "platform/DataGrid.h"
#include "uMatUtilityBase.h"

#include <QDialog>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenuBar;
class QPushButton;
class QVBoxLayout;
class TFenroOptions;

enum class TMatlUtilType {
    mfUndefined,
    mfSplitLot,
    mfReclassifyMaterial,
    mfMergeMaterials,
    mfTransferWeight1toM,
    mfTransferWeightMto1
};

// The window's caption per utility.
extern const std::array<QString, 6> MatlUtilFcnTitles;
inline QString MatlUtilFcnTitle(TMatlUtilType t) { return MatlUtilFcnTitles[size_t(int(t))]; }

// The utility object of a type; null for a utility this version does not have.
std::unique_ptr<TMatUtilBase> CreateMatUtil(TMatlUtilType t);

class TMatlUtilFrm : public QDialog {
    Q_OBJECT
public:
    explicit TMatlUtilFrm(QWidget* AOwner = nullptr);
    ~TMatlUtilFrm() override;

    TMatlUtilType MatlUtilType() const { return FMatlUtilType; }
    void SetMatlUtilType(TMatlUtilType t) { FMatlUtilType = t; }
    TFenroOptions* pEditOptions = nullptr;

    TMatUtilBase* MatUtilFcn() const { return FMatUtilFcn.get(); }

    // Test hook: called once the window is shown (the test drives it, then closes it).
    static std::function<void(TMatlUtilFrm&)> OnShown;

    // ---- the window's parts ----
    QMenuBar* MainMenu1;
    QAction* F1Help1;
    QAction* F2List1;
    QWidget* pnlSingleMatl;
    QLabel* lblSingleMatl;
    platform::DataGrid* grdMaterial;
    QWidget* pnlGrid;
    QLabel* lblGrid;
    platform::DataGrid* grdMaterialList;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // The first show's work (showing the window runs it once).
    void FormShow();
    void btnOKClick();

protected:
    void showEvent(QShowEvent* e) override;
    // Every way of closing passes here: the close question.
    void done(int r) override;

private:
    void bindGrids();
    // The widgets' cells into the cell tables and back (the edited cell (ACol, ARow) of a
    // validation is left to the grid, which takes the value the check gave back).
    void toModel(platform::DataGrid* g, TMatUtilGrid& m);
    void fromModel(TMatUtilGrid& m, platform::DataGrid* g, int skipCol = -1, int skipRow = -1);
    void toModels();
    void fromModels(platform::DataGrid* editing = nullptr, int skipCol = -1, int skipRow = -1);
    // A key the grids hand over: the open edit is given up first so that what the utility
    // writes is shown.
    void forwardKey(platform::DataGrid* g, const std::function<void()>& call);
    void swapPanelsForMerge();

    TMatlUtilType FMatlUtilType = TMatlUtilType::mfUndefined;
    std::unique_ptr<TMatUtilBase> FMatUtilFcn;
    TMatUtilGrid FMaterial{7, 2};
    TMatUtilGrid FMaterialList{7, 2};
    bool FShown = false;
    bool FClosing = false;
    QVBoxLayout* FPanels = nullptr;
};
