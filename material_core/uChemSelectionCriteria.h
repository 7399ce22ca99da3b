#pragma once
// The element ranges of a material search (TChemSelectionCriteriaFrm, "Chemistry Selection
// Criteria"): a modal window with a grid of ten rows of element symbol, minimum and maximum.
// Its owner window creates it once and shows it each time; after OK the owner reads the
// ranges (FilterChemistries) and the texts it shows them with (Symbols, MinVals, MaxVals).
// The ranges of the last OK stay until the next OK, which rebuilds them.
//
// A symbol is taken only when it is one of the plant's element symbols (DM.ChemSymbolList,
// letter case ignored) and is then written as the list spells it; any other symbol is
// refused and the list drops down. A minimum left blank is 0.0000; a maximum left blank is
// no upper limit. A row whose minimum is above its maximum cannot be left and stops OK.
//
// ChemInRange tests a material against the ranges. The rules are plain code (namespace
// chemcriteria), tested without a screen; the window binds them to the shared data grid.
//
// Thread rule: user-interface thread.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QPushButton;
class TFenroOptions;
class TFenroTuq;
class TMaterialItem;
namespace platform {
class DataGrid;
}

// One element range.
class TFilterChem {
public:
    TFilterChem() = default;
    TFilterChem(const QString& Symbol, double Min, double Max) : symbol(Symbol), min(Min), max(Max) {}
    QString symbol;
    double min = 0;
    double max = 0;
};

// The ranges of a search; the list owns them.
using TFilterChemList = std::vector<std::unique_ptr<TFilterChem>>;

namespace chemcriteria {

constexpr int EntryRows = 10;
constexpr int colSymbol = 0;
constexpr int colMin = 1;
constexpr int colMax = 2;
// A blank maximum: no upper limit.
constexpr double NoUpperLimit = 9999999999.0;
// The text of a blank minimum.
inline const char* const kZeroValue = "0.0000";
inline const char* const kMinAboveMax =
    "The maximum value must be greater than or equal to the minimum value.";

// One row of the grid as its cells read.
struct Row {
    QString symbol;
    QString minText;
    QString maxText;
};

// The symbol as the list spells it when Typed, trimmed, is one of Symbols (letter case
// ignored); an empty text when it is not (or is blank).
QString MatchSymbol(const QStringList& Symbols, const QString& Typed);
// The row check: a row without a symbol passes; a blank minimum becomes "0.0000"; False when
// the minimum is above a maximum that is given (both read as numbers).
bool CheckRow(Row& R);

// What OK makes of the rows.
struct Accepted {
    TFilterChemList ranges;
    QString Symbols, MinVals, MaxVals;
};
// The ranges of the rows in order: each row with a symbol whose minimum reads as a number
// (rounded to 4 decimals) and whose maximum is blank (no upper limit) or reads as one; each
// taken row adds its three cell texts, each followed by one blank, to the three texts.
Accepted AcceptRows(const std::vector<Row>& Rows);

// The value of one element of a material, rounded to 4 decimals: the balance value for the
// balance element, else the analysis of the element (0 when the material has none).
double ElementValue(const TFenroTuq& Material, const QString& Symbol);
// Whether a material lies in every range: False for an empty list or an entry without a
// record; a value that cannot be compared with a limit passes it.
bool InAllRanges(const TMaterialItem& MaterialItem, const TFilterChemList& Ranges);
bool InAllRanges(const TFenroTuq& Material, const TFilterChemList& Ranges);

} // namespace chemcriteria

class TChemSelectionCriteriaFrm : public QDialog {
public:
    explicit TChemSelectionCriteriaFrm(QWidget* AOwner = nullptr);
    ~TChemSelectionCriteriaFrm() override;

    // True when the options hold no filter named FilterName; otherwise whether the material
    // lies in every range of pFilterChemistries (False when there is none).
    static bool ChemInRange(const TFenroOptions& SearchOptions, const QString& FilterName,
                            const TMaterialItem& MaterialItem, const TFilterChemList& pFilterChemistries);
    // The same with the ranges before the material.
    static bool ChemInRange(const TFenroOptions& SearchOptions, const QString& FilterName,
                            const TFilterChemList& pFilterChemistries, const TMaterialItem& MaterialItem) {
        return ChemInRange(SearchOptions, FilterName, MaterialItem, pFilterChemistries);
    }

    const TFilterChemList& FilterChemistries() const { return FFilterChemistries; }
    QString Symbols() const { return FSymbols; }
    QString MinVals() const { return FMinVals; }
    QString MaxVals() const { return FMaxVals; }

    // The rows as the grid holds them.
    std::vector<chemcriteria::Row> Rows() const;
    // OK: every row checked (the first that fails shows the message and becomes the current
    // row; nothing is taken), then the ranges and texts rebuilt from the rows; the window
    // closes when there is at least one range. True when it closed.
    bool AcceptCriteria();

    // Test hook: called once the window is shown modally (the test drives it, then closes it).
    static std::function<void(TChemSelectionCriteriaFrm&)> OnShown;

    platform::DataGrid* grdChems;
    QPushButton* btnOK;
    QPushButton* btnCancel;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void setupGrid();
    void dropSymbolList();
    chemcriteria::Row rowAt(int ARow) const;
    void putRow(int ARow, const chemcriteria::Row& R);
    // The row check of a grid row, with the message; False when it fails.
    bool checkGridRow(int ARow);

    TFilterChemList FFilterChemistries;
    QString FSymbols, FMinVals, FMaxVals;
    QStringList FSymbolList; // the plant's element symbols, filled on first use
    bool FSymbolsFilled = false;
};
