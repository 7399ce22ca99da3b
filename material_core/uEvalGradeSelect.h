#pragma once
// "Material Usability": runs the usability analysis of one material lot against one grade or
// against every live grade.

#include "uGdDatcSort.h"

#include <QDialog>
#include <QStringList>
#include <memory>

class QAction;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TFenroOptions;

class TEvalGradeSelectFrm : public QDialog {
public:
    // Builds the grade list from grdptr.tuq (live entries with a code, in file order).
    explicit TEvalGradeSelectFrm(QWidget* AOwner = nullptr);
    ~TEvalGradeSelectFrm() override;

    TFenroOptions* pEditOptions = nullptr;
    QString pMaterial;
    QString pLot;

    // What the window does when shown: the captions, then the engine's preparation.
    void Prepare();
    // OK: the analysis of all grades, or of the one grade when its code is in the list.
    void btnOKClick();
    // F2: the grade list; what it returns goes into the edit and selects "One Grade".
    void LookupGrade();

    const QStringList& GradeList() const { return FGradeList; }
    TGdDatcSort& Engine() { return *FGdDatcSort; }

    QGroupBox* rgEvaluate;
    QRadioButton* rbOneGrade;
    QRadioButton* rbAllGrades;
    QLineEdit* edGrade;
    QAction* mnuList;
    QPushButton* btnOK;
    QPushButton* btnCancel;

protected:
    void showEvent(QShowEvent* e) override;

private:
    QStringList FGradeList;
    std::unique_ptr<TGdDatcSort> FGdDatcSort;
    bool FPrepared = false;
};
