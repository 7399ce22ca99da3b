#pragma once
// "Chemistries": which of the offered element symbols the chemistry CSV export writes.
// Complex symbols (pseudo-elements, non-metals, formula elements) are offered as blank rows.

#include <QDialog>
#include <functional>

class QPushButton;
class TChemExportCSV;
namespace platform {
class DataGrid;
}

class TSelectChemsFrm : public QDialog {
public:
    // IsComplx: the test for complex symbols (the plant's element file by default).
    TSelectChemsFrm(QWidget* AOwner, const QStringList* ChemWithValueList, TChemExportCSV* ChemExportCSV,
                    std::function<bool(const QString&)> IsComplx = {});

    platform::DataGrid* grdElements = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    // OK: every ticked row naming a symbol appended to the writer's list.
    void Accept();

private:
    const QStringList* pChemWithValueList;
    TChemExportCSV* pChemExportCSV;
};
