#pragma once
// The sort dialog: the order of the selected records. OK opens the one-field list editor, or
// the full material edit form for all fields, the analysis and the comments; the dialog stays
// open afterwards.
//
// Thread rule: user-interface thread.

#include "uSovanDialog.h"

class TRadioGroup;

class TSortSelectFrm : public TSovanDialog {
public:
    explicit TSortSelectFrm(TFenroOptions* pEditOptions, QWidget* parent = nullptr);
    void btnOKClick();

    TRadioGroup* rgSort;

protected:
    void showEvent(QShowEvent* e) override;

private:
    TFenroOptions* pEditOptions;
};
