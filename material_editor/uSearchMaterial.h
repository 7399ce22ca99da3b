#pragma once
// "Search the Material File": the S command. The user picks a file kind (a range of years for
// expired materials), ticks field filters with begin and end values, and prints the result
// or exports it with chosen fields and elements. The dialog only gathers the choices into its
// options; the material data module loads, filters and writes.

#include "uFenroOptions.h"

#include <QDialog>
#include <memory>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TChemSelectionCriteriaFrm;

// One filter row: its check box, its two boxes (none for check-only rows) and kind.
class TFilterControl {
public:
    TFilterControl(QCheckBox* Acb, QLineEdit* AedBegin, QLineEdit* AedEnd, TFilterRangeType AfilterRangeType,
                   const QString& AFilterName, int ALookup)
        : cb(Acb), edBegin(AedBegin), edEnd(AedEnd), filterRangeType(AfilterRangeType), FilterName(AFilterName),
          Lookup(ALookup) {}
    QCheckBox* cb;
    QLineEdit* edBegin;
    QLineEdit* edEnd;
    TFilterRangeType filterRangeType;
    QString FilterName; // the name the record test knows the filter by
    int Lookup;         // the F2 list (0: none)
};

class TSearchMaterialFileFrm : public QDialog {
public:
    explicit TSearchMaterialFileFrm(QWidget* AOwner = nullptr);
    ~TSearchMaterialFileFrm() override;

    // Registers the dialog as the main window's S command.
    static void Register();

    // The file kind radio buttons in kind order: Material, Average Material, Expired Material,
    // Scrap Average, Scrap Material, Scrap Chemistry.
    QRadioButton* rbFile[6] = {};
    QSpinBox* nbBeginYear = nullptr;
    QSpinBox* nbEndYear = nullptr;
    QRadioButton* rbSelectAll = nullptr;
    QRadioButton* rbSelectBy = nullptr;
    QRadioButton* rbPrint = nullptr;
    QRadioButton* rbExport = nullptr;
    QRadioButton* rbAnalysisYes = nullptr;
    QRadioButton* rbAnalysisNo = nullptr;
    QGroupBox* gbAnalysis = nullptr;
    QGroupBox* gbFilter = nullptr;
    QLabel* lblShowFilteredSymbols = nullptr;
    QPushButton* btnOK = nullptr;

    const std::vector<std::unique_ptr<TFilterControl>>& FilterList() const { return FFilterList; }
    TFenroOptions& SearchOptions() { return FSearchOptions; }
    TChemSelectionCriteriaFrm* FilterChemDlg() const { return FFilterChemDlg; }

    // The options from the controls; false when no file kind is chosen.
    bool SetOptions();
    // The years: below 1900 raised to 1900, the end year not below the begin year.
    void VerifyDates();
    // OK: the export (closing on success) or the print (the dialog stays).
    void OkClicked();
    // F2: the lookup of the focused row into its Begin or End box.
    void Handle_F2_Key();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void _setupFilters(QGroupBox* Group);
    void EnableFilters();
    void AnalysisClicked(bool Ticked);
    void RefreshSelectFileToSearch();
    bool ExportData();
    void ProcessSearch();
    TFenroOptions FSearchOptions;
    std::vector<std::unique_ptr<TFilterControl>> FFilterList;
    TChemSelectionCriteriaFrm* FFilterChemDlg = nullptr;
};
