#pragma once
// The change-options dialog: which field to change ("All Data Fields" or one of 27 fields,
// captions in the site's terms). OK asks for the sort order; the dialog stays open after it.
//
// Thread rule: user-interface thread.

#include "uSovanDialog.h"

class TRadioGroup;

class TChangeOptionsFrm : public TSovanDialog {
public:
    explicit TChangeOptionsFrm(TFenroOptions* pEditOptions, QWidget* parent = nullptr);
    void btnOKClick();

    TRadioGroup* rgFields;

protected:
    void showEvent(QShowEvent* e) override;

private:
    TFenroOptions* pEditOptions;
};
