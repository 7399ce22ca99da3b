/*
 * Turns the symbol, minimum and maximum texts typed into a grid into numeric element ranges, and
 * tests materials against such ranges. Input is checked in stages: cell validation fixes the
 * symbol's spelling, leaving a row runs CheckRow through checkGridRow, and OK repeats that check
 * on the rows before AcceptRows parses them. The accepted ranges and their display texts are
 * stored together and handed out through the accessors. ChemInRange is static and works on the
 * list passed to it, so a search needs nothing from the window itself.
 */
#include "uChemSelectionCriteria.h"

#include "dmFenro.h"
#include "forms/uFormUtils.h"
#include "platform/DataGrid.h"
#include "platform/Dialogs.h"
#include "platform/FormatSettings.h"
#include "uFenroOptions.h"
#include "uMaterialItem.h"
#include "util/uJxUtils.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

std::function<void(TChemSelectionCriteriaFrm&)> TChemSelectionCriteriaFrm::OnShown;

namespace chemcriteria {

QString MatchSymbol(const QStringList& Symbols, const QString& Typed) {
    // With "Fe" in the list, " FE " typed gives back "Fe".
    const QString t = Typed.trimmed();
    if (t.isEmpty()) return QString();
    for (const QString& s : Symbols)
        if (s.compare(t, Qt::CaseInsensitive) == 0) return s;
    return QString();
}

// The row is changed in place: the blank minimum is filled even when there is no maximum to
// compare it with, so the caller has to write the row back. Equal limits pass: 0.2500 to 0.2500 is
// a range of one value, while 0.5 to 0.25 fails.
bool CheckRow(Row& R) {
    if (R.symbol.trimmed().isEmpty()) return true;
    if (R.minText.trimmed().isEmpty()) R.minText = QLatin1String(kZeroValue);
    if (R.maxText.trimmed().isEmpty()) return true; // no upper limit
    double lo = 0, hi = 0;
    // Text that does not read as a number passes this check, which only judges the order of the
    // limits; AcceptRows later skips a row it cannot read.
    if (!TDM::ZynStrFloat(R.minText, lo) || !TDM::ZynStrFloat(R.maxText, hi)) return true;
    return !(lo > hi);
}

Accepted AcceptRows(const std::vector<Row>& Rows) {
    Accepted a;
    for (const Row& r : Rows) {
        if (r.symbol.trimmed().isEmpty()) continue;
        // A blank maximum is never parsed, so hi keeps this starting value and the range stays
        // open at the top.
        double lo = 0, hi = NoUpperLimit;
        if (!TDM::ZynStrFloat(r.minText, 4, lo)) continue;
        if (!r.maxText.trimmed().isEmpty() && !TDM::ZynStrFloat(r.maxText, 4, hi)) continue;
        // The texts grow only after both limits have been read, so they stay in step with the
        // ranges. A row "Fe", "0.1000" and a blank maximum adds "Fe ", "0.1000 " and a single
        // blank.
        a.Symbols += r.symbol + QLatin1Char(' ');
        a.MinVals += r.minText + QLatin1Char(' ');
        a.MaxVals += r.maxText + QLatin1Char(' ');
        a.ranges.push_back(std::make_unique<TFilterChem>(r.symbol.trimmed(), lo, hi));
    }
    return a;
}

double ElementValue(const TFenroTuq& Material, const QString& Symbol) {
    // The limits are rounded to the same 4 decimals, so a stored 0.12504 counts as 0.1250 and
    // still meets a maximum of 0.1250.
    return double(platform::RoundToDecimals(Material.GetValByElmt(Symbol), 4));
}

bool InAllRanges(const TFenroTuq& Material, const TFilterChemList& Ranges) {
    if (Ranges.empty()) return false;
    for (const auto& r : Ranges) {
        const double v = ElementValue(Material, r->symbol);
        // Both limits belong to the range; one element outside its range is enough to reject the
        // material.
        if (v < r->min || v > r->max) return false;
    }
    return true;
}

bool InAllRanges(const TMaterialItem& MaterialItem, const TFilterChemList& Ranges) {
    // The record pointer is tested first because the other overload takes a reference.
    return MaterialItem.pMaterialData && InAllRanges(*MaterialItem.pMaterialData, Ranges);
}

} // namespace chemcriteria

using namespace chemcriteria;

bool TChemSelectionCriteriaFrm::ChemInRange(const TFenroOptions& SearchOptions, const QString& FilterName,
                                            const TMaterialItem& MaterialItem,
                                            const TFilterChemList& pFilterChemistries) {
    TFenroSearchFilter* filter = nullptr;
    // Only the presence of the filter matters here; the pointer it returns is not used. Without
    // the filter a material passes before the ranges are looked at, so an empty list rejects
    // materials only while the filter is on.
    if (!SearchOptions.IsFiltered(FilterName, filter)) return true;
    return InAllRanges(MaterialItem, pFilterChemistries);
}

TChemSelectionCriteriaFrm::TChemSelectionCriteriaFrm(QWidget* AOwner) : QDialog(AOwner) {
    setObjectName(QStringLiteral("ChemSelectionCriteriaFrm"));
    setWindowTitle(QStringLiteral("Chemistry Selection Criteria"));
    setModal(true);
    grdChems = new platform::DataGrid(this);
    grdChems->setObjectName(QStringLiteral("grdChems"));
    const TOkCancelRow row = MakeOkCancelRow(this);
    btnOK = row.ok;
    btnCancel = row.cancel;
    // An auto-default button in a QDialog takes the Enter key, which the grid needs for stepping
    // to the cell on the right.
    btnOK->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    QHBoxLayout* buttons = row.layout;
    auto* main = new QVBoxLayout(this);
    main->addWidget(grdChems);
    main->addLayout(buttons);
    resize(420, 330);

    // Needs grdChems to exist, since the settings and handlers are put straight on it.
    setupGrid();
    connect(btnOK, &QPushButton::clicked, this, [this] { AcceptCriteria(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TChemSelectionCriteriaFrm::~TChemSelectionCriteriaFrm() = default;

void TChemSelectionCriteriaFrm::setupGrid() {
    platform::DataGrid& g = *grdChems;
    g.SetColCount(3);
    g.SetFixedCols(0);
    g.SetFixedRows(1);
    // Row 0 holds the headers and rows 1 to 10 the entries, which is why the handlers below test
    // for a row above 0.
    g.SetRowCount(1 + EntryRows);
    g.SetColumnHeaders(
        {QStringLiteral("Element Symbol"), QStringLiteral("Mininum Value"), QStringLiteral("Maximum Value")});
    g.SetColWidths(colSymbol, 120);
    g.SetColWidths(colMin, 120);
    g.SetColWidths(colMax, 120);
    g.SetEditing(true);
    g.SetAlwaysEdit(true);
    g.SetTabCells(true);
    g.SetEnterAdvance(platform::grid::EnterAdvance::Right);
    // A refused symbol shows no message: the list drops down instead.
    g.InvalidEntryTitle.clear();
    g.InvalidEntryText.clear();

    g.GetEditorType = [](int ACol, int, platform::EditorType& t) {
        t = ACol == colSymbol ? platform::EditorType::ComboEdit : platform::EditorType::Float;
    };
    g.GetEditorProp = [this](int ACol, int, platform::EditorProps& p) {
        if (ACol != colSymbol) return;
        // The symbols are fetched by whichever comes first, this handler or CellValidate. While DM
        // is null the flag stays false and the next call tries again; once filled, the list is
        // kept for the window's lifetime.
        if (!FSymbolsFilled && DM) {
            FSymbolList = DM->ChemSymbolList();
            FSymbolsFilled = true;
        }
        p.Items = FSymbolList;
    };
    g.GetFloatFormat = [](int ACol, int ARow, bool& IsFloat, QString& Format) {
        IsFloat = ARow > 0 && ACol != colSymbol;
        if (IsFloat) Format = QStringLiteral("%.4f");
    };
    g.GetAlignment = [](int ARow, int ACol, Qt::Alignment& a) {
        if (ARow > 0 && ACol != colSymbol) a = Qt::AlignRight | Qt::AlignVCenter;
    };
    g.CellValidate = [this](int ACol, int ARow, QString& Value, bool& Valid) {
        if (ACol == colSymbol) {
            // A blank symbol is valid, so a row can be emptied; such a row is passed over by the
            // check and by AcceptRows.
            if (Value.trimmed().isEmpty()) return;
            if (!FSymbolsFilled && DM) {
                FSymbolList = DM->ChemSymbolList();
                FSymbolsFilled = true;
            }
            const QString s = MatchSymbol(FSymbolList, Value);
            if (s.isEmpty()) {
                Valid = false;
                // Deferred to the event loop so that the list is not opened while the grid is
                // still handling the refused value.
                QTimer::singleShot(0, this, [this] { dropSymbolList(); });
                return;
            }
            Value = s;
        } else if (ACol == colMin && Value.trimmed().isEmpty() &&
                   !grdChems->Cells(colSymbol, ARow).trimmed().isEmpty()) {
            // The zero is filled in only beside a symbol, which keeps unused rows blank.
            Value = QLatin1String(kZeroValue);
        }
    };
    // Esc closes the window, also from an open cell.
    g.KeyDown = [this](int& Key, Qt::KeyboardModifiers) {
        if (Key != Qt::Key_Escape) return;
        Key = 0;
        // Deferred so that the window does not close from inside the grid's own key handling.
        QTimer::singleShot(0, this, &QDialog::reject);
    };
    g.RowChanging = [this](int OldRow, int, bool& Allow) {
        // Allow is only ever turned off here, and the header row is not checked.
        if (OldRow > 0 && !checkGridRow(OldRow)) Allow = false;
    };
}

void TChemSelectionCriteriaFrm::dropSymbolList() {
    // This runs from a timer, so by now the window may have closed or the current cell moved to
    // another column.
    if (!isVisible() || grdChems->Col() != colSymbol) return;
    // The popup needs a visible combo box, so the cell's editor is opened first if it has closed;
    // the loop then skips hidden combo boxes.
    if (!grdChems->IsEditing()) grdChems->ShowInplaceEdit();
    for (QComboBox* cb : grdChems->findChildren<QComboBox*>())
        if (cb->isVisible()) cb->showPopup();
}

chemcriteria::Row TChemSelectionCriteriaFrm::rowAt(int ARow) const {
    return {grdChems->Cells(colSymbol, ARow), grdChems->Cells(colMin, ARow), grdChems->Cells(colMax, ARow)};
}

void TChemSelectionCriteriaFrm::putRow(int ARow, const chemcriteria::Row& R) {
    grdChems->SetCells(colSymbol, ARow, R.symbol);
    grdChems->SetCells(colMin, ARow, R.minText);
    grdChems->SetCells(colMax, ARow, R.maxText);
}

bool TChemSelectionCriteriaFrm::checkGridRow(int ARow) {
    Row r = rowAt(ARow);
    const bool ok = CheckRow(r);
    // Written back even when the check fails, so the user sees the filled-in minimum that was
    // compared.
    putRow(ARow, r);
    if (!ok) platform::dialogs().message(QLatin1String(kMinAboveMax), platform::MsgKind::Information);
    return ok;
}

std::vector<chemcriteria::Row> TChemSelectionCriteriaFrm::Rows() const {
    std::vector<Row> rows;
    for (int r = 1; r <= EntryRows; ++r)
        rows.push_back(rowAt(r));
    return rows;
}

bool TChemSelectionCriteriaFrm::AcceptCriteria() {
    // The checks below read the cells, so an open editor is closed first; if the grid does not
    // close it, OK stops with the earlier results unchanged.
    if (grdChems->IsEditing() && !grdChems->HideInplaceEdit(true)) return false;
    for (int r = 1; r <= EntryRows; ++r) {
        if (!checkGridRow(r)) {
            grdChems->FocusCell(colMin, r);
            return false;
        }
    }
    chemcriteria::Accepted a = AcceptRows(Rows());
    // The results are replaced before the test for an empty list. An OK without a usable row
    // therefore clears the earlier ranges and texts and leaves the window open.
    FSymbols = a.Symbols;
    FMinVals = a.MinVals;
    FMaxVals = a.MaxVals;
    FFilterChemistries = std::move(a.ranges);
    if (FFilterChemistries.empty()) return false;
    accept();
    return true;
}

void TChemSelectionCriteriaFrm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Each showing starts with blank entry rows, although the ranges of the last OK are still held
    // in the fields.
    grdChems->ClearNormalCells();
    grdChems->FocusCell(colSymbol, 1);
    grdChems->setFocus();
    if (OnShown) {
        QTimer::singleShot(0, this, [this] {
            // The hook is tested again because it may have been cleared before the timer fires.
            if (OnShown) OnShown(*this);
        });
    }
}
