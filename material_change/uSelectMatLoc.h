#pragma once
// "Change One": the dialog that picks one material record by name and lot (typed, or chosen
// from the F2 list) and opens it in the full material edit form. It closes with OK when the
// edit form was closed with OK.
//
// Thread rule: user-interface thread.

#include "uSovanDialog.h"

class QAction;
class QLineEdit;

class TSelectMatLocFrm : public TSovanDialog {
public:
    explicit TSelectMatLocFrm(TFenroOptions* pEditOptions, QWidget* parent = nullptr);

    QString Material() const { return FMaterial; }
    QString Lot() const { return FLot; }
    // Checks (unless known) and opens the edit form on the material; True when the form closed
    // with OK.
    bool SelectMaterial(QString name, QString lot, bool known);
    void btnOKClick();
    void LookUp();

    QLineEdit* edtMaterialName;
    QLineEdit* edtLotNumber;
    QAction* mnuList;

protected:
    // Enter in the name box moves to the lot box (and is not the OK button's).
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool _checkMatlExists(QString& name, QString& lot);
    TFenroOptions* pEditOptions;
    QString FMaterial, FLot;
};
