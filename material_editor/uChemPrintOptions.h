#pragma once
// "Print Options": the elements and the page orientation of the viewer's raw material report.
// The offered symbols are listed with a check box each (the header box ticks or clears them
// all); OK keeps the ticked symbols in row order, leaving out the complex ones (pseudo-
// elements, non-metals, formula elements), which have no analysis to print.
//
// Thread rule: user-interface thread.

#include "forms/uSelectorDialog.h"

#include <QStringList>
#include <functional>

class QButtonGroup;
class QRadioButton;
namespace platform {
class DataGrid;
}

class TChemPrintOptFrm : public TSelectorDialog {
public:
    // IsComplx: the test for complex symbols (the plant's element file by default).
    explicit TChemPrintOptFrm(QWidget* AOwner = nullptr, std::function<bool(const QString&)> IsComplx = {});

    // The symbols offered (the caller's list, not owned); read when the dialog is shown.
    const QStringList* pChemList = nullptr;
    // The symbols chosen at OK, in row order.
    const QStringList& ChemSelectedList() const { return FChemSelectedList; }
    // "Portrait", "Landscape", or empty when neither is chosen.
    QString Orientation() const;

    // Lists pChemList in the grid (done when the dialog is first shown).
    void LoadChemList();
    // OK: the ticked, non-complex symbols into ChemSelectedList.
    void Accept();

    platform::DataGrid* grdElements = nullptr;
    QButtonGroup* rgOrientation = nullptr;
    QRadioButton* rbPortrait = nullptr;
    QRadioButton* rbLandscape = nullptr;
    QRadioButton* rbSpreadsheet = nullptr;

protected:
    void FirstShown() override { LoadChemList(); }

private:
    std::function<bool(const QString&)> FIsComplx;
    QStringList FChemSelectedList;
};
