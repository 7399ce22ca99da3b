#pragma once
// "Change a File": the dialog that picks a material file code of the plant configuration
// (typed, or chosen from the F2 list), sets it as the options' file filter and asks for the
// field in the change-options dialog. It stays open after that dialog.
//
// Thread rule: user-interface thread.

#include "uSovanDialog.h"

class QAction;
class QLineEdit;

class TSelectMaterialFileNameFrm : public TSovanDialog {
public:
    explicit TSelectMaterialFileNameFrm(TFenroOptions* pEditOptions, QWidget* parent = nullptr);

    QString MaterialFileName() const { return FMaterialFileName; }
    bool SelectMaterialFileName(QString name, bool known);
    void btnOKClick();
    void LookUp();

    QLineEdit* edtMaterialFileName;
    QAction* mnuList;

private:
    bool _checkMatlFileNameExists(QString& name);
    TFenroOptions* pEditOptions;
    QString FMaterialFileName;
};
