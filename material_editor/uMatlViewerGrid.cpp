#include "uMatlViewerGrid.h"

#include "config/uZynCommon.h"
#include "dmFenro.h"
#include "forms/uFormUtils.h"
#include "messages/uZynUtils.h"
#include "platform/DataGrid.h"
#include "platform/FormatSettings.h"
#include "records/uDfpTuq.h"
#include "records/uMatPtrTuq.h"
#include "uChemExportCSV.h"
#include "uChemPrintOptions.h"
#include "uEvalGradeSelect.h"
#include "uSelectChems.h"
#include "uViewReports.h"
#include "util/uJxUtils.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

std::function<void(TViewMaterialsFrm&)> TViewMaterialsFrm::OnShown;

namespace viewgrid {

namespace {

const char* const SummaryHeaders[SummaryColCount] = {
    "Record No.",   "Material Name", "Description",       "Lot Number", "Account Number",
    "File Name",    "Class Code",    "Material Location", "Vendor",     "Available for Use"};

const QString& emptyText() {
    static const QString e;
    return e;
}

// The labels whose field the spreadsheet has no column for, with the field of a material.
QString namedField(const QString& SortText, const TFenroTuq& m) {
    if (SortText == QLatin1String("Account Number")) return m.Acct();
    if (SortText == QLatin1String("Class Code")) return m.Class_X();
    if (SortText == QLatin1String("File Name")) return m.File_X();
    if (SortText == QLatin1String("Location")) return m.Loc();
    if (SortText == QLatin1String("Vendor Code")) return m.Vendor();
    return QString();
}

bool isNamedFieldSort(const QString& SortText) {
    return SortText == QLatin1String("Account Number") || SortText == QLatin1String("Class Code") ||
           SortText == QLatin1String("File Name") || SortText == QLatin1String("Location") ||
           SortText == QLatin1String("Vendor Code");
}

// A rounded whole number (of Value times 10 to the Decimals) as the number patterns write it:
// thousands separators in the whole part when Group, Decimals fixed decimals.
QString fixedText(float Value, int Decimals, bool Group, const QString& Pattern) {
    static const long double scale[] = {1, 10, 100, 1000, 10000};
    const long double x = static_cast<long double>(Value) * scale[Decimals];
    if (!(x > -9e15L && x < 9e15L)) return platform::FormatFloatPattern(Pattern, static_cast<long double>(Value));
    long long r = std::llroundl(x); // halves away from zero
    const bool negative = r < 0;
    if (negative) r = -r;
    // Digits from the right: the decimals, the point, the whole part with its separators.
    char16_t buf[48];
    int pos = 48;
    for (int d = 0; d < Decimals; ++d) {
        buf[--pos] = char16_t(u'0' + r % 10);
        r /= 10;
    }
    if (Decimals > 0) buf[--pos] = platform::formatSettings().DecimalSeparator.unicode();
    const char16_t sep = platform::formatSettings().ThousandSeparator.unicode();
    int digits = 0;
    do {
        if (Group && digits > 0 && digits % 3 == 0) buf[--pos] = sep;
        buf[--pos] = char16_t(u'0' + r % 10);
        r /= 10;
        ++digits;
    } while (r > 0);
    if (negative) buf[--pos] = u'-';
    return QString(reinterpret_cast<const QChar*>(buf + pos), 48 - pos);
}

// A text field's bytes as one number, for looking symbols up without making a text.
quint64 fieldKey(const char* p, int n) {
    quint64 k = quint64(n);
    for (int i = 0; i < n; ++i)
        k = (k << 8) | static_cast<unsigned char>(p[i]);
    return k;
}

} // namespace

QString WeightText(float Value) {
    return fixedText(Value, 0, true, QStringLiteral("###,##0"));
}

QString AnalysisText(float Value) {
    return fixedText(Value, 4, false, QStringLiteral("#####0.0000"));
}

QString AvailText(const QString& Wa) {
    QString s = Wa;
    s.remove(QLatin1Char(' '));
    return s.toLower() == QLatin1String("y") ? QStringLiteral("Y-es") : QStringLiteral("N-o");
}

bool IncludeRecord(const TFenroSearchFilter& Filter, const TFilterChemList* FilterChemistries,
                   const TFenroTuq& Material) {
    const QString& name = Filter.FilterName;
    if (name == QLatin1String("Select All Records")) return true;
    if (name == QLatin1String("Material Name")) return TDM::IsInRange(Filter, Material.Name_X());
    if (name == QLatin1String("Lot Number")) return TDM::IsInRange(Filter, Material.Lot());
    if (name == QLatin1String("Account Number")) return TDM::IsInRange(Filter, Material.Acct());
    if (name == QLatin1String("Class Code")) return TDM::IsInRange(Filter, Material.Class_X());
    if (name == QLatin1String("File Name")) return TDM::IsInRange(Filter, Material.File_X());
    if (name == QLatin1String("Material Type")) return TDM::IsInRange(Filter, Material.Mtype());
    if (name == QLatin1String("Vendor Code")) return TDM::IsInRange(Filter, Material.Vendor());
    if (name == QLatin1String("% of Analysis"))
        return FilterChemistries && chemcriteria::InAllRanges(Material, *FilterChemistries);
    return false;
}

std::vector<int> SortColumns(const QString& SortText, bool ViewChemistry, bool DescriptionShown) {
    if (SortText == QLatin1String("Material Name")) {
        if (DescriptionShown) return {colName, colDesc, colLot};
        return {colName, colLot};
    }
    if (SortText == QLatin1String("Lot Number")) return {colLot};
    if (!isNamedFieldSort(SortText)) return {};
    if (ViewChemistry) return {-1};
    if (SortText == QLatin1String("Account Number")) return {colAcct};
    if (SortText == QLatin1String("Class Code")) return {colClass};
    if (SortText == QLatin1String("File Name")) return {colFile};
    if (SortText == QLatin1String("Location")) return {colLoc};
    return {colVendor};
}

void TViewGridModel::Setup(bool ViewChemistry, const QStringList& ChemSymbols) {
    FViewChemistry = ViewChemistry;
    FColumns.clear();
    FRows = 0;
    FCells.clear();
    FWeights.clear();
    FSortField.clear();
    FSortFieldLabel.clear();
    FMaxChemColwithValue = 0;
    FChemWithValueList.clear();
    const int n = ViewChemistry ? Col_Chem_Start - 1 : SummaryColCount;
    for (int c = 0; c < n; ++c)
        FColumns.push_back({QString::fromLatin1(SummaryHeaders[c]), c == colRecord ? 50 : 120, false});
    if (!ViewChemistry) return;
    FColumns.push_back({QStringLiteral("Weight"), 75, true});
    for (const QString& s : ChemSymbols)
        FColumns.push_back({Trim(s), 75, true});
}

void TViewGridModel::addColumn(const QString& Header) {
    const int oldCols = ColCount();
    FColumns.push_back({Header, 75, true});
    if (FRows == 0) return;
    std::vector<QString> cells(size_t(FRows) * size_t(oldCols + 1));
    for (int r = 0; r < FRows; ++r)
        for (int c = 0; c < oldCols; ++c)
            cells[size_t(r) * size_t(oldCols + 1) + size_t(c)] = std::move(FCells[size_t(r) * size_t(oldCols) + size_t(c)]);
    FCells = std::move(cells);
}

int TViewGridModel::addRow() {
    FCells.resize(FCells.size() + size_t(ColCount()));
    return FRows++;
}

const QString& TViewGridModel::WeightOf(int ARow) const {
    if (ARow < 0 || ARow >= int(FWeights.size())) return emptyText();
    return FWeights[size_t(ARow)];
}

const QString& TViewGridModel::Cell(int ACol, int ARow) const {
    if (ACol < 0 || ACol >= ColCount() || ARow < 0 || ARow >= FRows) return emptyText();
    return FCells[size_t(ARow) * size_t(ColCount()) + size_t(ACol)];
}

void TViewGridModel::SetCell(int ACol, int ARow, const QString& Text) {
    if (ACol < 0 || ACol >= ColCount() || ARow < 0 || ARow >= FRows) return;
    FCells[size_t(ARow) * size_t(ColCount()) + size_t(ACol)] = Text;
}

void TViewGridModel::Load(const TMatPtrTuqs& Pointers, const TFenroTuqs& Materials, TFenroOptions& Options,
                          const TFilterChemList* FilterChemistries, QStringList& ChemSymbols,
                          const std::function<bool(const QString&)>& IsComplx) {
    FMaxChemColwithValue = 0;
    const QString sortText = Options.Sort();
    const bool keepField = FViewChemistry && isNamedFieldSort(sortText);
    FSortFieldLabel = keepField ? sortText : QString();
    const TFenroSearchFilter& filter = *Options.SingleSelectRecordsBy();
    // Each symbol as a record holds it (blanks around it removed) -> its element column, or
    // -1 for a complex symbol; filled as symbols are met.
    // Each symbol as a record holds it -> its element column, or -1 for a complex symbol;
    // filled as symbols are met.
    QHash<quint64, int> columnOf;
    QHash<QString, int> listed; // upper-case symbol -> position in ChemSymbols
    if (FViewChemistry)
        for (int i = 0; i < ChemSymbols.size(); ++i)
            listed.insert(Trim(ChemSymbols[i]).toUpper(), i);
    const QString selName = Options.SelectMaterialName.trimmed().toUpper();
    const QString selLot = Options.SelectLot.trimmed().toUpper();
    const int n = qMin(Pointers.Count(), Materials.Count());
    FCells.reserve(size_t(n) * size_t(ColCount()));
    FWeights.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        const TMatPtrTuq* p = Pointers.Items(i);
        if (!p || p->IsBlank()) continue;
        const QString ptrName = p->Mat();
        const QString ptrLot = p->Lot();
        if (!selName.isEmpty() && !ptrName.startsWith(selName, Qt::CaseInsensitive)) continue;
        if (!selLot.isEmpty() && !ptrLot.startsWith(selLot, Qt::CaseInsensitive)) continue;
        const TFenroTuq* m = Materials.Items(i);
        if (!m || m->Nptr() != 1) continue;
        if (!IncludeRecord(filter, FilterChemistries, *m)) continue;
        const int row = addRow();
        QString* cells = &FCells[size_t(row) * size_t(ColCount())];
        cells[colName] = Trim(ptrName);
        cells[colDesc] = m->Lname();
        cells[colLot] = TrimRight(ptrLot);
        if (keepField) FSortField.push_back(namedField(sortText, *m));
        FWeights.push_back(WeightText(m->Quant()));
        if (!FViewChemistry) {
            cells[colAcct] = m->Acct();
            cells[colFile] = m->File_X();
            cells[colClass] = m->Class_X();
            cells[colLoc] = m->Loc();
            cells[colVendor] = m->Vendor();
            cells[colAvail] = AvailText(m->Wa());
            continue;
        }
        cells[Col_Chem_Weight] = FWeights.back();
        const int nel = qMin(int(m->Nel()), 30);
        for (int k = 1; k <= nel; ++k) {
            const rec::FixedText<5>& raw = m->ElmtField(k);
            const quint64 rawKey = fieldKey(raw.data(), raw.size());
            auto it = columnOf.constFind(rawKey);
            int col;
            if (it != columnOf.constEnd()) {
                col = *it;
            } else {
                const QString sym = Trim(raw.str());
                if (sym.isEmpty() || (IsComplx && IsComplx(sym))) {
                    col = -1;
                } else {
                    const QString key = sym.toUpper();
                    auto at = listed.constFind(key);
                    int idx;
                    if (at != listed.constEnd()) {
                        idx = *at;
                    } else {
                        // A symbol the plant does not list: kept for the rest of the run.
                        idx = int(ChemSymbols.size());
                        ChemSymbols << sym;
                        listed.insert(key, idx);
                    }
                    col = Col_Chem_Start + idx;
                    while (ColCount() <= col)
                        addColumn(Trim(ChemSymbols[ColCount() - Col_Chem_Start]));
                    cells = &FCells[size_t(row) * size_t(ColCount())];
                }
                columnOf.insert(rawKey, col);
            }
            if (col < 0) continue;
            cells[col] = AnalysisText(m->Anal(k));
            if (col > FMaxChemColwithValue) FMaxChemColwithValue = col;
        }
    }
    loadChemWithValues();
    Sort(sortText, false);
}

void TViewGridModel::loadChemWithValues() {
    FChemWithValueList.clear();
    if (!FViewChemistry) return;
    const int cols = ColCount();
    for (int c = Col_Chem_Start; c <= FMaxChemColwithValue && c < cols; ++c)
        for (int r = 0; r < FRows; ++r)
            if (!Trim(FCells[size_t(r) * size_t(cols) + size_t(c)]).isEmpty()) {
                FChemWithValueList << FColumns[size_t(c)].Header;
                break;
            }
}

void TViewGridModel::Sort(const QString& SortText, bool DescriptionShown) {
    const int cols = ColCount();
    const bool haveField = SortText == FSortFieldLabel && FSortField.size() == size_t(FRows);
    std::vector<int> keyCols;
    for (int c : SortColumns(SortText, FViewChemistry, DescriptionShown))
        if (c >= 0 || haveField) keyCols.push_back(c);
    if (!keyCols.empty() && FRows > 1) {
        // Letter case ignored: each key compared as its case-folded text, folded once per
        // row (what the grid's own sort compares character by character).
        std::vector<std::vector<QString>> folded(keyCols.size());
        for (size_t k = 0; k < keyCols.size(); ++k) {
            folded[k].reserve(size_t(FRows));
            for (int r = 0; r < FRows; ++r)
                folded[k].push_back(keyCols[k] < 0 ? FSortField[size_t(r)].toCaseFolded()
                                                   : FCells[size_t(r) * size_t(cols) + size_t(keyCols[k])].toCaseFolded());
        }
        std::vector<int> order(static_cast<size_t>(FRows));
        for (int r = 0; r < FRows; ++r)
            order[size_t(r)] = r;
        std::stable_sort(order.begin(), order.end(), [&folded](int a, int b) {
            for (const std::vector<QString>& key : folded) {
                const int c = QStringView(key[size_t(a)]).compare(QStringView(key[size_t(b)]));
                if (c != 0) return c < 0;
            }
            return false;
        });
        std::vector<QString> cells(FCells.size());
        for (int r = 0; r < FRows; ++r)
            for (int c = 0; c < cols; ++c)
                cells[size_t(r) * size_t(cols) + size_t(c)] = std::move(FCells[size_t(order[size_t(r)]) * size_t(cols) + size_t(c)]);
        FCells = std::move(cells);
        std::vector<QString> weights(FWeights.size());
        for (int r = 0; r < FRows; ++r)
            weights[size_t(r)] = std::move(FWeights[size_t(order[size_t(r)])]);
        FWeights = std::move(weights);
        if (haveField) {
            std::vector<QString> field(FSortField.size());
            for (int r = 0; r < FRows; ++r)
                field[size_t(r)] = std::move(FSortField[size_t(order[size_t(r)])]);
            FSortField = std::move(field);
        }
    }
    for (int r = 0; r < FRows; ++r)
        FCells[size_t(r) * size_t(cols)] = QString::number(r + 1);
}

int TViewGridModel::FindRow(int ACol, const QString& Text, int Start) const {
    const QString t = TrimRight(Text);
    if (t.isEmpty() || ACol < 0 || ACol >= ColCount()) return -1;
    for (int r = qMax(0, Start); r < FRows; ++r)
        if (Cell(ACol, r).startsWith(t, Qt::CaseInsensitive)) return r;
    return -1;
}

} // namespace viewgrid

using namespace viewgrid;

TViewMaterialsFrm::TViewMaterialsFrm(QWidget* AOwner) : QDialog(AOwner) {
    setObjectName(QStringLiteral("ViewMaterialsFrm"));
    setWindowTitle(QStringLiteral("View Materials - Summary Report"));
    resize(900, 560);

    auto* menu = new QMenuBar(this);
    mnuHelp = menu->addAction(QStringLiteral("F1-Help"));
    mnuHelp->setShortcut(QKeySequence(Qt::Key_F1));
    mnuViewSelected = menu->addAction(QStringLiteral("F4-View Selected"));
    mnuViewSelected->setShortcut(QKeySequence(Qt::Key_F4));
    mnuUsability = menu->addAction(QStringLiteral("F6-Material Usability"));
    mnuUsability->setShortcut(QKeySequence(Qt::Key_F6));
    QMenu* print = menu->addMenu(QStringLiteral("Print"));
    mnuPrintAll = print->addAction(QStringLiteral("All"));
    mnuPrintAll->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F5));
    QMenu* exportMenu = menu->addMenu(QStringLiteral("Export"));
    mnuExportExcel = exportMenu->addAction(QStringLiteral("Excel"));
    QMenu* about = menu->addMenu(QStringLiteral("About"));
    mnuReferenceManual = about->addAction(QStringLiteral("Reference Manual"));
    mnuEscClose = menu->addAction(QStringLiteral("<Esc>-Close"));
    mnuEscClose->setShortcut(QKeySequence(Qt::Key_Escape));
    actSearchFocus = new QAction(this);
    actSearchFocus->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F3));
    for (QAction* a : {mnuHelp, mnuViewSelected, mnuUsability, mnuPrintAll, mnuEscClose, actSearchFocus})
        addAction(a);

    grdViewMaterials = new platform::DataGrid(this);
    grdViewMaterials->setObjectName(QStringLiteral("grdViewMaterials"));
    grdViewMaterials->SetEditing(false);
    grdViewMaterials->SetRowSelect(true);
    grdViewMaterials->SetRangeSelect(true);
    grdViewMaterials->SetDefaultColWidth(120);
    grdViewMaterials->SetHeaderHeight(34);
    grdViewMaterials->SetFixedRows(1);
    pmView = new QMenu(this);
    pmViewItem = pmView->addAction(QStringLiteral("View"));
    grdViewMaterials->SetPopupMenu(pmView);
    grdViewMaterials->GetAlignment = [this](int, int ACol, Qt::Alignment& HAlign) {
        if (ACol >= 0 && ACol < FModel.ColCount())
            HAlign = FModel.Columns(ACol).RightAligned ? Qt::AlignRight : Qt::AlignLeft;
    };

    gbSearch = new QGroupBox(QStringLiteral("Search (Alt+F3)"), this);
    edtSearch = new QLineEdit(gbSearch);
    edtSearch->setObjectName(QStringLiteral("edtSearch"));
    rbName = new QRadioButton(QStringLiteral("Name"), gbSearch);
    rbLot = new QRadioButton(QStringLiteral("Lot"), gbSearch);
    rbName->setChecked(true);
    btnNext = new QPushButton(QStringLiteral("Next"), gbSearch);
    btnNext->setAutoDefault(false);
    auto* sl = new QHBoxLayout(gbSearch);
    sl->addWidget(edtSearch, 1);
    sl->addWidget(rbName);
    sl->addWidget(rbLot);
    sl->addWidget(btnNext);
    cbShowDescription = new QCheckBox(QStringLiteral("Show Description"), this);
    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    btnClose->setAutoDefault(false);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(gbSearch, 1);
    bottom->addWidget(cbShowDescription);
    bottom->addWidget(btnClose);

    auto* all = new QVBoxLayout(this);
    all->setMenuBar(menu);
    all->addWidget(grdViewMaterials, 1);
    all->addLayout(bottom);

    connect(mnuHelp, &QAction::triggered, this, [this] { Handle_F1_Key(); });
    connect(mnuViewSelected, &QAction::triggered, this, [this] { ViewSelectedMatl_Spool(); });
    connect(pmViewItem, &QAction::triggered, this, [this] { ViewSelectedMatl_Spool(); });
    connect(mnuUsability, &QAction::triggered, this, [this] { MaterialUsability(); });
    connect(mnuPrintAll, &QAction::triggered, this, [this] { PrintAll(); });
    connect(mnuExportExcel, &QAction::triggered, this, [this] { ExportExcel(); });
    connect(mnuReferenceManual, &QAction::triggered, this, [this] { ReferenceManualClick(); });
    connect(mnuEscClose, &QAction::triggered, this, [this] { done(QDialog::Rejected); });
    connect(actSearchFocus, &QAction::triggered, this, [this] {
        edtSearch->setFocus();
        edtSearch->selectAll();
    });
    connect(edtSearch, &QLineEdit::textChanged, this, [this] { Search(); });
    connect(rbName, &QRadioButton::toggled, this, [this] { Search(); });
    connect(btnNext, &QPushButton::clicked, this, [this] { SearchNext(); });
    connect(cbShowDescription, &QCheckBox::toggled, this, [this](bool on) { ShowDescription(on); });
    connect(btnClose, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

TViewMaterialsFrm::~TViewMaterialsFrm() = default;

void TViewMaterialsFrm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (FShown) return;
    FShown = true;
    FormShow();
    // The rows come at the first activation; a screen that never activates the window gets
    // them as soon as the show has been painted.
    QTimer::singleShot(0, this, [this] {
        if (!FLoaded) LoadMaterials();
    });
}

bool TViewMaterialsFrm::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate && FShown && !FLoaded)
        QTimer::singleShot(0, this, [this] {
            if (!FLoaded) LoadMaterials();
        });
    return QDialog::event(e);
}

void TViewMaterialsFrm::FormShow() {
    FModel.Setup(ViewChemistry, DM ? DM->ChemSymbolList() : QStringList());
    fillGrid();
    if (pEditOptions && DM) {
        DM->ReadTUQFiles(*pEditOptions);
        DM->GetData(*pEditOptions);
    }
}

void TViewMaterialsFrm::LoadMaterials() {
    FLoaded = true;
    {
        WaitCursor wait;
        QApplication::processEvents();
        if (pEditOptions && MatPtrTuqs.IsLoaded && DM) {
            FModel.Setup(ViewChemistry, DM->ChemSymbolList());
            FModel.Load(MatPtrTuqs, FenroTuqs, *pEditOptions, pFilterChemistries, DM->ChemSymbolList(),
                        [](const QString& s) { return DfpDatTuqs.IsComplx(s); });
            FChemWithValueList = FModel.ChemWithValueList();
            if (cbShowDescription->isChecked()) FModel.Sort(pEditOptions->Sort(), true);
        }
        fillGrid();
    }
    if (OnShown && isVisible()) {
        auto hook = OnShown;
        QTimer::singleShot(0, this, [this, hook] { hook(*this); });
    }
}

void TViewMaterialsFrm::fillGrid() {
    platform::DataGrid* g = grdViewMaterials;
    const bool desc = cbShowDescription->isChecked();
    g->BeginUpdate();
    g->SetColCount(FModel.ColCount());
    g->SetRowCount(qMax(1, FModel.RowCount()) + 1);
    QStringList headers;
    for (int c = 0; c < FModel.ColCount(); ++c) {
        headers << FModel.Columns(c).Header;
        g->SetColWidths(c, FModel.Columns(c).Width);
    }
    g->SetColumnHeaders(headers);
    g->SetFixedCols((FModel.ViewChemistry() ? 4 : 3) + (desc ? 1 : 0));
    if (desc)
        g->UnHideColumn(colDesc);
    else
        g->HideColumn(colDesc);
    if (FModel.RowCount() == 0) g->ClearRows(1, 1);
    for (int r = 0; r < FModel.RowCount(); ++r)
        for (int c = 0; c < FModel.ColCount(); ++c)
            g->SetCells(c, r + 1, FModel.Cell(c, r));
    g->EndUpdate();
}

void TViewMaterialsFrm::SortGrid() {
    if (!pEditOptions) return;
    FModel.Sort(pEditOptions->Sort(), cbShowDescription->isChecked());
    fillGrid();
}

void TViewMaterialsFrm::ShowDescription(bool Show) {
    if (cbShowDescription->isChecked() != Show) {
        cbShowDescription->setChecked(Show); // comes back here through the signal
        return;
    }
    SortGrid();
}

int TViewMaterialsFrm::searchCol() const {
    return rbLot->isChecked() ? colLot : colName;
}

void TViewMaterialsFrm::Search() {
    const int r = FModel.FindRow(searchCol(), edtSearch->text(), 0);
    if (r >= 0) focusRow(r);
}

void TViewMaterialsFrm::focusRow(int DataRow) {
    // The current cell stays in its column, or goes to the first that is not fixed.
    platform::DataGrid* g = grdViewMaterials;
    g->FocusCell(qMax(g->Col(), g->FixedCols()), DataRow + 1);
}

void TViewMaterialsFrm::SearchNext() {
    int r = FModel.FindRow(searchCol(), edtSearch->text(), grdViewMaterials->Row());
    if (r < 0) r = FModel.FindRow(searchCol(), edtSearch->text(), 0);
    if (r >= 0) focusRow(r);
}

int TViewMaterialsFrm::CurrentDataRow() const {
    const int r = grdViewMaterials->Row() - 1;
    return r >= 0 && r < FModel.RowCount() ? r : -1;
}

void TViewMaterialsFrm::MaterialUsability() {
    const int r = CurrentDataRow();
    if (r < 0 || grdViewMaterials->SelectedRows().empty()) return;
    TEvalGradeSelectFrm f(this);
    f.pEditOptions = pEditOptions;
    f.pMaterial = FModel.Cell(colName, r);
    f.pLot = FModel.Cell(colLot, r);
    f.exec();
}

void TViewMaterialsFrm::ExportExcel() {
    TChemExportCSV writer;
    TSelectChemsFrm dlg(this, &FChemWithValueList, &writer);
    if (dlg.exec() != QDialog::Accepted) return;
    for (int r = 0; r < FModel.RowCount(); ++r)
        writer.AddExportItem(FModel.Cell(colName, r), FModel.Cell(colLot, r));
    if (writer.ExportExcel()) TChemExportCSV::LaunchExcel(TChemExportCSV::ExportFileName());
}

// ---- reports ----

void TViewMaterialsFrm::PrintAll() {
    TChemPrintOptFrm dlg(this);
    dlg.pChemList = &FChemWithValueList;
    if (dlg.exec() == QDialog::Accepted) RawMaterialReport_Spool(dlg.ChemSelectedList(), dlg.Orientation());
}

std::vector<TViewReportRow> TViewMaterialsFrm::ReportRows() const {
    // Every listed row in grid order; the weight is the material's quantity in both layouts
    // (the summary has no weight column: its column 4 is the account).
    std::vector<TViewReportRow> rows;
    rows.reserve(size_t(FModel.RowCount()));
    for (int r = 0; r < FModel.RowCount(); ++r)
        rows.push_back({r + 1, FModel.Cell(colName, r), FModel.Cell(colLot, r), FModel.WeightOf(r)});
    return rows;
}

void TViewMaterialsFrm::RawMaterialReport_Spool(const QStringList& ChemSelectedList, const QString& Orientation) {
    WaitCursor wait;
    ::RawMaterialReport_Spool(ReportRows(), ChemSelectedList, Orientation, FenroTuqs);
}

void TViewMaterialsFrm::ViewSelectedMatl_Spool() {
    const int r = CurrentDataRow();
    if (r < 0) return;
    ::ViewSelectedMatl_Spool(FModel.Cell(colName, r), FModel.Cell(colLot, r), FenroTuqs);
}

// ---- help ----

void TViewMaterialsFrm::Handle_F1_Key() {
    ZynHelp(83, QStringLiteral("c"));
}

void TViewMaterialsFrm::ReferenceManualClick() {
    ExeNonZyn(QStringLiteral("ZORORU.RAV"), QString(), Zyn_Hlp_Dir);
}
