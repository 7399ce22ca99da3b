#pragma once
// The average-chemistry assignment (TAssignAvgChemFrm, "Assign Average Chemistry"): up to 15
// pairs of an average-material name and a class code; OK gives every live material of that
// name and class the chemistry of the name's template in Average.tuq (through the match
// window, which may ask for each material) and shows the counts found, changed and skipped.
//
// Thread rule: user-interface thread.

#include "uAssignAvgChemMatches.h"
#include "uFenroOptions.h"

#include <QDialog>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QMenuBar;
class QPushButton;
class QTimer;

class TAssignAvgChemFrm : public QDialog {
    Q_OBJECT
public:
    explicit TAssignAvgChemFrm(QWidget* AOwner = nullptr);
    ~TAssignAvgChemFrm() override;

    TFenroOptions* pEditOptions = nullptr;

    void Setup();
    void Process();
    void ResetAll();
    const TAvgChemList& AvgChemList() const { return FAvgChemList; }
    TAssignAvgChemMatchFrm* MatchFrm() const { return FAssignAvgChemMatchFrm.get(); }
    const TFenroOptions& SearchOptions() const { return *FthisSearchOptions; }
    bool ClosingByTimer() const;

    static QString AverageFile();
    // Test hook: called once the window is shown.
    static std::function<void(TAssignAvgChemFrm&)> OnShown;

    QMenuBar* MainMenu1;
    QAction* F1Help1;
    QAction* F2List1;
    QAction* F4View1;
    QAction* About1;
    platform::DataGrid* grdAssignMatCodes;
    QCheckBox* cbVerifyEach;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QTimer* tmrClose;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void load();
    void F2List();
    void DeleteRow();

    std::unique_ptr<TFenroTuqs> FAverageTemplateEdTuqs;
    bool FTemplatesLoaded = false;
    TAvgChemList FAvgChemList;
    std::unique_ptr<TAssignAvgChemMatchFrm> FAssignAvgChemMatchFrm;
    std::unique_ptr<TFenroOptions> FthisSearchOptions;
    bool FShown = false;
};
