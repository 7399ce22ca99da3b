#pragma once
// The sort dialog of a deletion (TSelectSortMaterialsFrm, command D of the main window): the
// file kind and the sort order of the grid of materials to delete. It closes only when the
// grid closed with OK.
//
// Thread rule: user-interface thread.

#include "forms/uSelectorDialog.h"

#include <QStringList>
#include <functional>

class QButtonGroup;
class QRadioButton;
class TFenroOptions;

class TSelectSortMaterialsFrm : public TSelectorDialog {
    Q_OBJECT
public:
    explicit TSelectSortMaterialsFrm(QWidget* AOwner = nullptr);
    ~TSelectSortMaterialsFrm() override;

    // Registers the dialog as the main window's command D.
    static void Register();
    // The seven sort items in order.
    static const QStringList& SortItems();

    TFenroOptions* pEditOptions = nullptr;
    // OK: the kind and the sort into the selection object, then the grid.
    void OKClick();
    static std::function<void(TSelectSortMaterialsFrm&)> OnShown;

    QRadioButton* rbAverage;
    QRadioButton* rbMaterial;
    QButtonGroup* rgSort;

protected:
    void FirstShown() override;
};
