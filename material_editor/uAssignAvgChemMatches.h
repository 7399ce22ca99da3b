#pragma once
// The average-chemistry assignment's run (TAssignAvgChemMatchFrm): for each name/class pair,
// every live material of Fenro.tuq with that name and class takes the chemistry of the name's
// template in Average.tuq, optionally after the user confirmed it in this window, which shows
// the material's current and new analyses. The material file is written once at the end of a
// run, and only when some chemistry changed.
//
// Thread rule: user-interface thread.

#include "records/uFenroTuq.h"

#include <QDialog>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;
namespace platform {
class DataGrid;
}

struct TAvgChemItem {
    QString h_name;
    qint32 h_recnum = 0;
    QString h_class;
    qint32 h_found = 0;
    qint32 h_change = 0;
    qint32 h_skip = 0;
};

constexpr int AvgChemRows = 15;
using TAvgChemList = std::array<TAvgChemItem, AvgChemRows>;

class TMaterialMatch {
public:
    QString avgname, classname, matlname, lot;
};

// One row of the confirmation grids: element, current and new analysis as shown.
struct TChemCompareRow {
    QString Element, Current, New, Difference;
};
// The rows for the plant's elements, in plant order, whose value in the material or in the
// template is above 0 (the balance element gives the balance); at most 30 (the two grids).
std::vector<TChemCompareRow> ChemCompareRows(const TFenroTuq& Template, const TFenroTuq& Material);

class TAssignAvgChemMatchFrm : public QDialog {
    Q_OBJECT
public:
    // Loads the material file of the home directory.
    explicit TAssignAvgChemMatchFrm(QWidget* AOwner = nullptr);
    ~TAssignAvgChemMatchFrm() override;

    enum class TAnswer { Change, Bypass, Quit };
    TAnswer ConfirmChange(const TMaterialMatch& Match, const TFenroTuq& Template, const TFenroTuq& Material);
    void ProcessMatches(TAvgChemList& List, const TFenroTuqs& Templates, bool VerifyEach);
    void Refresh();
    // Copies the template's chemistry into the material; true when the material changed.
    bool CopyChemistry(const TFenroTuq& Template, TFenroTuq& Material);

    TFenroTuqs& FenroTuqs() { return *FFenroTuqs; }
    const std::vector<std::unique_ptr<TMaterialMatch>>& MaterialMatchList() const { return FMaterialMatchList; }
    bool DirtyFlag() const { return FDirtyFlag; }
    static QString DataFile();
    static QString PtrFile();

    // Test hook: called once the confirmation window is shown (the test presses a button).
    static std::function<void(TAssignAvgChemMatchFrm&)> OnShown;

    QLabel* lblMaterialName;
    QLabel* lblLotNumber;
    QLabel* lblClass;
    platform::DataGrid* grdLeft;
    platform::DataGrid* grdRight;
    QPushButton* btnChange;
    QPushButton* btnBypass;
    QPushButton* btnQuit;

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override {} // no close box, no Esc: one of the three buttons

private:
    std::unique_ptr<TFenroTuqs> FFenroTuqs;
    std::vector<std::unique_ptr<TMaterialMatch>> FMaterialMatchList;
    bool FDirtyFlag = false;
};
