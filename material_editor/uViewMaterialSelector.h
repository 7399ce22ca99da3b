#pragma once
// The view-materials selector (TViewMaterialSelectorFrm, "View Materials", command V of the
// main window): the file kind, one field to select records by with its range (or element
// ranges, or all records), the sort and the report style. OK writes the choices into the main
// window's selection object, asks for the range, then opens the material edit form in view
// mode or the material grid; the selector stays open until Cancel.
//
// Thread rule: user-interface thread.

#include "forms/uSelectorDialog.h"

#include <QStringList>
#include <functional>

class QButtonGroup;
class QRadioButton;
class TChemSelectionCriteriaFrm;
class TFenroOptions;

class TViewMaterialSelectorFrm : public TSelectorDialog {
    Q_OBJECT
public:
    explicit TViewMaterialSelectorFrm(QWidget* AOwner = nullptr);
    ~TViewMaterialSelectorFrm() override;

    // Registers the selector as the main window's command V.
    static void Register();
    // The items of the three radio groups, in order.
    static const QStringList& ReportStyles();
    static const QStringList& SelectByItems();
    static const QStringList& SortItems();

    TFenroOptions* pEditOptions = nullptr; // not owned
    TChemSelectionCriteriaFrm* FilterChemDlg() const { return FFilterChemDlg; }

    // OK: the choices into the options, the range, then the edit form or the grid.
    void OKClick();
    // The range of the chosen field; False when the prompt was cancelled.
    bool SelectRange();
    void ViewDetail();
    void ViewSpreadSheet(bool Chemistry);

    // Test hook: called once the window is shown modally.
    static std::function<void(TViewMaterialSelectorFrm&)> OnShown;

    QRadioButton* rbAverage = nullptr;
    QRadioButton* rbMaterial = nullptr;
    QButtonGroup* rgReportStyles = nullptr;
    QButtonGroup* rgSelectBy = nullptr;
    QButtonGroup* rgSort = nullptr;

protected:
    void FirstShown() override;

private:
    TChemSelectionCriteriaFrm* FFilterChemDlg = nullptr; // a child of this window
};
