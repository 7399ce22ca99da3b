#pragma once
// The summary of a usability analysis ("Material Analysis"): how many grades the material
// suits, since when it is unused, the range of usable percentages, and the range the usability
// report is to list. F4 shows the reject report.

#include "uGdDatcSort.h"
#include "uGlobal.h"

#include <QDialog>
#include <QStringList>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QAction;

class TMatlAnalysisResultsFrm : public QDialog {
public:
    explicit TMatlAnalysisResultsFrm(QWidget* AOwner = nullptr);

    // Fills the window from the entry, shows it modally; true for OK.
    bool ShowAnalysisResults(const TGradeCandidates& candidates);
    // Fills the controls from the entry.
    void Fill(const TGradeCandidates& candidates);

    // Called once the window is shown modally (tests drive it from here).
    static std::function<void(TMatlAnalysisResultsFrm&)> OnShown;

    const TGradeCandidates& oGradeCandidates() const { return FGradeCandidates; }
    QStringList pGradeList;
    TMatAnalysisResult RptResults;

    // Takes the range: nothing when a box is not a number, a message when reversed, else
    // stores it and closes with OK.
    void btnOKClick();
    // "No Grades were rejected", or the reject report copied to spool.out and opened.
    void ViewRejects();

    QLineEdit* edMatl;
    QLabel* lblLot;
    QLineEdit* edLot;
    QLineEdit* edGradeCandidateCnt;
    QLineEdit* edTotGradeCnt;
    QLabel* lblAorgDesc1;
    QLineEdit* edDate;
    QLineEdit* edGradePerc;
    QLabel* lblAorgDesc2;
    QLineEdit* edDaysNotUsedCnt;
    QLabel* lblRangeStmt;
    QLineEdit* edLowPerc;
    QLineEdit* edHighPerc;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QAction* mnuViewRejects;

private:
    TGradeCandidates FGradeCandidates;
};
