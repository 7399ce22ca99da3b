#pragma once
// The receipt window of TRelmar (TAddReceiveMaterialFrm, "Add / Receive New Material"): a
// grid with one row per material lot received, a totals line under it, "Save All" and
// "Close". Rows are named, looked up, accepted and totalled by TReceiptRows
// (uMatlReceiveRows); this window lays out the grids, binds their events to the rows, keeps
// the window's options and collections, and runs the start, the keys and the close question.
// Nothing is written to the material files while rows are entered.
//
// The window works on the material file, or in scrap mode (switch "s") on the scrap file,
// with the average or scrap-average file as the source of templates (lot "AVERAGE").
//
// Thread rule: user-interface thread.

#include "records/uFenroTuq.h"
#include "uFenroOptions.h"
#include "uMatlReceiveRows.h"

#include <QMainWindow>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QPushButton;
class QTimer;
namespace platform {
class DataGrid;
}

class TAddReceiveMaterialFrm : public QMainWindow {
    Q_OBJECT
public:
    // Args: the command line without the program name.
    explicit TAddReceiveMaterialFrm(const QStringList& Args = {}, QWidget* parent = nullptr);
    ~TAddReceiveMaterialFrm() override;

    // The material edit form the rows open (F4 and new materials). Unset: the material edit
    // form itself (ShowMaterialEditForm of uReceiptEditForm).
    static TReceiptRows::TEditForm EditMaterialForm;

    bool DirtyFlag() const { return FRows->DirtyFlag(); }
    void setDirtyFlag(bool Value) { FRows->setDirtyFlag(Value); }
    bool ScrapFileMode() const { return FScrapFileMode; }
    bool UpdateInventoryFiles() const { return FUpdateInventoryFiles; }
    bool PrintReceiptsReport() const { return FPrintReceiptsReport; }
    TFenroOptions& EditOptions() { return *FEditOptions; }
    TFenroOptions& AvgOptions() { return *FAvgOptions; }
    TFenroOptions& SearchOptions() { return *FSearchOptions; }
    TFenroTuqs& MaterialEdTuqs() { return *FMaterialEdTuqs; }
    TFenroTuqs& AverageTemplateEdTuqs() { return *FAverageTemplateEdTuqs; }
    TReceiptRows& Rows() { return *FRows; }
    QString StatusText(int Panel) const;

    // The first show's work: start-up check and start line, layout, the data of the kind.
    void FirstShow();
    void Setup();
    // Posts every accepted row; True when posted.
    bool SaveAll();
    void ClearAll() { FRows->ClearAll(); }
    // F5 / F6 through the system clipboard.
    void CopyMaterial();
    void PasteMaterial();
    void btnSaveAllClick();

    platform::DataGrid* grdMaterials = nullptr;
    platform::DataGrid* grdTotals = nullptr;
    QLabel* lblInstructHeader = nullptr;
    QPushButton* btnSaveAll = nullptr;
    QPushButton* btnCancel = nullptr;
    QTimer* tmrJumpToCol = nullptr;
    QAction* mnuHelp = nullptr;
    QAction* mnuList = nullptr;
    QAction* mnuValidNames = nullptr;
    QAction* mnuView = nullptr;
    QAction* mnuCopyName = nullptr;
    QAction* mnuPasteName = nullptr;
    QAction* mnuDelete = nullptr;
    QAction* mnuReferenceManual = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    class GridView;
    void FormCreate(const QStringList& Args);
    void bindGrid();
    void onDirtyChanged(bool Dirty);
    void tmrJumpToColTimer();

    std::unique_ptr<TFenroOptions> FEditOptions;
    std::unique_ptr<TFenroOptions> FAvgOptions;
    std::unique_ptr<TFenroOptions> FSearchOptions;
    std::unique_ptr<TFenroTuqs> FMaterialEdTuqs;
    std::unique_ptr<TFenroTuqs> FAverageTemplateEdTuqs;
    std::unique_ptr<GridView> FView;
    std::unique_ptr<TReceiptRows> FRows;
    bool FScrapFileMode = false;
    bool FUpdateInventoryFiles = true;
    bool FPrintReceiptsReport = false;
    bool FShown = false;
    bool FClosing = false;
    std::array<QLabel*, 7> SB{};
};
