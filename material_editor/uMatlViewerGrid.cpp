/*
 * Lists the materials that pass the user's selection in a read-only grid, as a summary or, with
 * ViewChemistry, as a spreadsheet with element columns. TViewGridModel keeps rows as stored record
 * fields and makes a cell's text only when asked; Setup clears it and lays out columns, Load
 * appends rows and Sort reorders them. The form reads the tables on its first show, fills the
 * model through LoadMaterials and sizes the grid with fillGrid. Grid row 0 is the header, so data
 * row r is grid row r + 1. Search, export and reports read the same model and follow its order.
 */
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
#include <algorithm>
#include <cmath>

std::function<void(TViewMaterialsFrm&)> TViewMaterialsFrm::OnShown;

namespace viewgrid {

namespace {

// The order follows the column constants. The spreadsheet uses only the first Col_Chem_Start - 1
// of these headers and puts the weight and the elements after them.
const char* const SummaryHeaders[SummaryColCount] = {
    "Record No.",   "Material Name", "Description",       "Lot Number", "Account Number",
    "File Name",    "Class Code",    "Material Location", "Vendor",     "Available for Use"};

// The labels whose field the spreadsheet has no column for, with the field of a material.
QString namedField(const QString& SortText, const TFenroTuq& m) {
    if (SortText == QLatin1String("Account Number")) return m.Acct();
    if (SortText == QLatin1String("Class Code")) return m.Class_X();
    if (SortText == QLatin1String("File Name")) return m.File_X();
    if (SortText == QLatin1String("Location")) return m.Loc();
    if (SortText == QLatin1String("Vendor Code")) return m.Vendor();
    return QString();
}

// Must name the same labels as namedField. With a label missing here, Load would not keep its
// field and SortColumns would return no key for it.
bool isNamedFieldSort(const QString& SortText) {
    return SortText == QLatin1String("Account Number") || SortText == QLatin1String("Class Code") ||
           SortText == QLatin1String("File Name") || SortText == QLatin1String("Location") ||
           SortText == QLatin1String("Vendor Code");
}

// A rounded whole number (of Value times 10 to the Decimals) as the number patterns write it:
// thousands separators in the whole part when Group, Decimals fixed decimals.
QString fixedText(float Value, int Decimals, bool Group, const QString& Pattern) {
    // Indexed by Decimals, which must therefore be 0 to 4; the callers here pass 0 and 4.
    static const long double scale[] = {1, 10, 100, 1000, 10000};
    const long double x = static_cast<long double>(Value) * scale[Decimals];
    // Written as a negation so that NaN, for which both comparisons are false, also goes to the
    // pattern formatter. Below 9e15 the rounded number has at most 16 digits, so it fits long
    // long, and with five separators and a sign it fits the 48 places of buf.
    if (!(x > -9e15L && x < 9e15L)) return platform::FormatFloatPattern(Pattern, static_cast<long double>(Value));
    long long r = std::llroundl(x); // halves away from zero
    const bool negative = r < 0;
    if (negative) r = -r;
    // Digits from the right: the decimals, the point, the whole part with its separators.
    char16_t buf[48];
    int pos = 48;
    // For 0.25 with 4 decimals r is 2500: the loop writes 0, 0, 5, 2 from the right and leaves r
    // at 0. The do loop below still runs once and puts the 0 before the point, giving 0.2500.
    for (int d = 0; d < Decimals; ++d) {
        buf[--pos] = char16_t(u'0' + r % 10);
        r /= 10;
    }
    if (Decimals > 0) buf[--pos] = platform::formatSettings().DecimalSeparator.unicode();
    const char16_t sep = platform::formatSettings().ThousandSeparator.unicode();
    int digits = 0;
    do {
        // The separator goes in before the 4th, 7th and further digits counted from the right, so
        // 12346 becomes 12,346 where the separator is a comma and no number starts with one.
        if (Group && digits > 0 && digits % 3 == 0) buf[--pos] = sep;
        buf[--pos] = char16_t(u'0' + r % 10);
        r /= 10;
        ++digits;
    } while (r > 0);
    // The sign was taken after rounding, so -0.3 with no decimals gives 0 and not -0.
    if (negative) buf[--pos] = u'-';
    return QString(reinterpret_cast<const QChar*>(buf + pos), 48 - pos);
}

// v := v in the given order (row r of the result is row order[r] of v), moved in place.
template <class T> void permute(std::vector<T>& v, const std::vector<int>& order) {
    // order must hold each index of v exactly once; a repeated one could keep the inner loop from
    // ending. With v = A, B, C and order = 2, 0, 1, A is set aside, place 0 takes C, place 2 takes
    // B, and place 1 asks for row 0, the start, so it gets A: the result is C, A, B.
    std::vector<bool> placed(v.size(), false);
    for (size_t start = 0; start < v.size(); ++start) {
        if (placed[start]) continue;
        // Follow the cycle through start: each place takes the row the order names for it.
        T first = std::move(v[start]);
        size_t to = start;
        for (;;) {
            placed[to] = true;
            const size_t from = size_t(order[to]);
            if (from == start) break;
            v[to] = std::move(v[from]);
            to = from;
        }
        v[to] = std::move(first);
    }
}

// Calls f with the stored field of a text column of a row: the name, description and lot of
// row, the summary's code columns of codes (null in the spreadsheet). False for a column of
// numbers, f not called.
template <class RowT, class CodesT, class F> bool withTextField(RowT& row, CodesT* codes, int ACol, F&& f) {
    // The one mapping from column to stored field, shared by Cell, SetCell and Sort so that they
    // cannot disagree. The comma expression calls f and then returns true, whatever f returns.
    if (ACol == colName) return f(row.Name), true;
    if (ACol == colDesc) return f(row.Desc), true;
    if (ACol == colLot) return f(row.Lot), true;
    if (!codes) return false;
    switch (ACol) {
    case colAcct:
        return f(codes->Acct), true;
    case colFile:
        return f(codes->File), true;
    case colClass:
        return f(codes->Class), true;
    case colLoc:
        return f(codes->Loc), true;
    case colVendor:
        return f(codes->Vendor), true;
    case colAvail:
        return f(codes->Wa), true;
    default:
        return false;
    }
}

// A text field's bytes as one number, for looking symbols up without making a text.
quint64 fieldKey(const char* p, int n) {
    // The length goes in first and each byte is shifted in behind it: "Fe" gives 0x024665. Texts
    // of up to seven bytes get distinct keys; from eight on, the length would be shifted out. The
    // unsigned cast keeps a byte above 0x7F from filling the higher bits with ones.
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

// Spaces are removed anywhere and letter case is ignored, so " y" gives Y-es; an empty code gives
// N-o.
QString AvailText(const QString& Wa) {
    QString s = Wa;
    s.remove(QLatin1Char(' '));
    return s.toLower() == QLatin1String("y") ? QStringLiteral("Y-es") : QStringLiteral("N-o");
}

bool IncludeRecord(const TFenroSearchFilter& Filter, const TFilterChemList* FilterChemistries,
                   const TFenroTuq& Material) {
    // The filter's name chooses the field to test. An unknown name lists nothing, and so does "%
    // of Analysis" when no chemistry list was given.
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

// Returns the key columns, the most significant first. -1 stands for the field Load keeps in
// FSortField, because the spreadsheet has no column for it. An empty result for an unknown label
// makes Sort leave the order as it is.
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

// Must run before each Load, which only appends: rows left from an earlier load would stay in the
// list, and the analyses would be attached to the wrong rows.
void TViewGridModel::Setup(bool ViewChemistry, const QStringList& ChemSymbols) {
    FViewChemistry = ViewChemistry;
    FColumns.clear();
    FRows = 0;
    FRowData.clear();
    FCodes.clear();
    FValueCols.clear();
    FValueAnal.clear();
    FSortField.clear();
    FSortFieldLabel.clear();
    FMaxChemColwithValue = 0;
    FChemWithValueList.clear();
    // Spreadsheet layout: the leading text columns, then the weight at Col_Chem_Start - 1, then
    // the symbols in list order. Symbol i therefore stands in column Col_Chem_Start + i, which
    // Load relies on when it places the analyses.
    const int n = ViewChemistry ? Col_Chem_Start - 1 : SummaryColCount;
    for (int c = 0; c < n; ++c)
        FColumns.push_back({QString::fromLatin1(SummaryHeaders[c]), c == colRecord ? 50 : 120, false});
    if (!ViewChemistry) return;
    FColumns.push_back({QStringLiteral("Weight"), 75, true});
    for (const QString& s : ChemSymbols)
        FColumns.push_back({Trim(s), 75, true});
}

void TViewGridModel::addColumn(const QString& Header) {
    FColumns.push_back({Header, 75, true});
}

int TViewGridModel::addRow() {
    FRowData.emplace_back();
    return FRows++;
}

QString TViewGridModel::WeightOf(int ARow) const {
    if (ARow < 0 || ARow >= FRows) return QString();
    return WeightText(FRowData[size_t(ARow)].Weight);
}

QString TViewGridModel::Cell(int ACol, int ARow) const {
    if (ACol < 0 || ACol >= ColCount() || ARow < 0 || ARow >= FRows) return QString();
    // The record number is the row's position and is not stored, so it counts from 1 again after a
    // sort.
    if (ACol == colRecord) return QString::number(ARow + 1);
    const Row& row = FRowData[size_t(ARow)];
    QString text;
    if (withTextField(row, FViewChemistry ? nullptr : &FCodes[size_t(ARow)], ACol,
                      [&text](const auto& field) { text = field.str(); })) {
        // The name loses blanks at both ends, the lot only at its end. Sort trims its keys the
        // same way and has to be changed together with this.
        if (ACol == colName) return Trim(text);
        if (ACol == colLot) return TrimRight(text);
        if (ACol == colAvail) return AvailText(text);
        return text;
    }
    if (ACol == Col_Chem_Weight) return WeightText(row.Weight);
    // Runs backwards through the row's slice of the value arrays: with FirstValue 4 and ValueCount
    // 3 it visits 6, 5 and 4. If a record names a symbol twice, the later analysis is thus the one
    // shown. The test comes before the decrement, so an empty slice reads nothing, and an element
    // without an analysis shows an empty cell rather than zero.
    for (quint32 i = row.FirstValue + row.ValueCount; i-- > row.FirstValue;)
        if (FValueCols[i] == ACol) return AnalysisText(FValueAnal[i]);
    return QString();
}

void TViewGridModel::SetCell(int ACol, int ARow, const QString& Text) {
    // colAvail is refused because its cell shows a text made from the code, not the code itself.
    // Record number, weight and elements are ignored too, since withTextField finds no field for
    // them.
    if (ACol < 0 || ACol >= ColCount() || ARow < 0 || ARow >= FRows || ACol == colAvail) return;
    withTextField(FRowData[size_t(ARow)], FViewChemistry ? nullptr : &FCodes[size_t(ARow)], ACol,
                  [&Text](auto& field) { field.set(Text); });
}

void TViewGridModel::Load(const TMatPtrTuqs& Pointers, const TFenroTuqs& Materials, TFenroOptions& Options,
                          const TFilterChemList* FilterChemistries, QStringList& ChemSymbols,
                          const std::function<bool(const QString&)>& IsComplx) {
    FMaxChemColwithValue = 0;
    const QString sortText = Options.Sort();
    const bool keepField = FViewChemistry && isNamedFieldSort(sortText);
    FSortFieldLabel = keepField ? sortText : QString();
    const TFenroSearchFilter& filter = *Options.SingleSelectRecordsBy();
    // Each symbol as a record holds it -> its element column, or -1 for a complex symbol;
    // filled as symbols are met.
    QHash<quint64, int> columnOf;
    QHash<QString, int> listed; // upper-case symbol -> position in ChemSymbols
    if (FViewChemistry)
        for (int i = 0; i < ChemSymbols.size(); ++i)
            listed.insert(Trim(ChemSymbols[i]).toUpper(), i);
    const QString selName = Options.SelectMaterialName.trimmed().toUpper();
    const QString selLot = Options.SelectLot.trimmed().toUpper();
    // Pointer i and material i belong together, so the loop stops at the end of the shorter list.
    const int n = qMin(Pointers.Count(), Materials.Count());
    FRowData.reserve(size_t(n));
    // The spreadsheet's materials, row by row, and how many analyses they may hold: their
    // analyses are read once the rows are known, into storage made once.
    std::vector<const TFenroTuq*> listedMaterials;
    size_t analyses = 0;
    for (int i = 0; i < n; ++i) {
        const TMatPtrTuq* p = Pointers.Items(i);
        if (!p || p->IsBlank()) continue;
        const QString ptrName = p->Mat();
        const QString ptrLot = p->Lot();
        // An empty selection lets everything through; otherwise the start of the name must match,
        // so AB keeps abc.
        if (!selName.isEmpty() && !ptrName.startsWith(selName, Qt::CaseInsensitive)) continue;
        if (!selLot.isEmpty() && !ptrLot.startsWith(selLot, Qt::CaseInsensitive)) continue;
        const TFenroTuq* m = Materials.Items(i);
        if (!m || m->Nptr() != 1) continue;
        if (!IncludeRecord(filter, FilterChemistries, *m)) continue;
        Row& row = FRowData[size_t(addRow())];
        row.Name = p->MatField();
        row.Lot = p->LotField();
        row.Desc = m->LnameStored();
        row.Weight = m->Quant();
        // Added once for each listed row, which keeps FSortField in step with FRowData; Sort
        // compares the two sizes before it uses the field.
        if (keepField) FSortField.push_back(namedField(sortText, *m));
        if (!FViewChemistry) {
            FCodes.push_back({m->AcctStored(), m->File_XStored(), m->Class_XStored(), m->LocStored(),
                              m->VendorStored(), m->WaStored()});
            continue;
        }
        // Grows together with FRowData in the spreadsheet, so the second pass can use the same
        // index for the record and its row.
        listedMaterials.push_back(m);
        // The bounds keep a negative or oversized count from spoiling the sum. It is an upper
        // limit, because blank and complex symbols are left out later.
        analyses += size_t(qBound(0, int(m->Nel()), 30));
    }
    FValueCols.reserve(analyses);
    FValueAnal.reserve(analyses);
    for (size_t r = 0; r < listedMaterials.size(); ++r) {
        const TFenroTuq* m = listedMaterials[r];
        Row& row = FRowData[r];
        row.FirstValue = quint32(FValueCols.size());
        const int nel = qMin(int(m->Nel()), 30);
        for (int k = 1; k <= nel; ++k) {
            const rec::FixedText<5>& raw = m->ElmtField(k);
            // A symbol is trimmed and looked up only once per stored spelling. Spellings that
            // differ in letter case have different keys here but meet again in listed, whose keys
            // are upper case, and so share a column.
            const quint64 rawKey = fieldKey(raw.data(), raw.size());
            auto it = columnOf.constFind(rawKey);
            int col;
            if (it != columnOf.constEnd()) {
                col = *it;
            } else {
                const QString sym = Trim(raw.str());
                // The -1 is remembered as well, so further records with the same symbol skip it
                // without asking IsComplx again.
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
                    // A symbol just added to ChemSymbols has no column yet. Columns are added up
                    // to its place, each headed by the symbol at that position, so list and
                    // columns stay in step.
                    while (ColCount() <= col)
                        addColumn(Trim(ChemSymbols[ColCount() - Col_Chem_Start]));
                }
                columnOf.insert(rawKey, col);
            }
            if (col < 0) continue;
            // The column and the analysis go into two parallel arrays and must be added together.
            // They are contiguous for each row, which is what lets FirstValue and ValueCount
            // describe them.
            FValueCols.push_back(quint16(col));
            FValueAnal.push_back(m->Anal(k));
            ++row.ValueCount;
            if (col > FMaxChemColwithValue) FMaxChemColwithValue = col;
        }
    }
    loadChemWithValues();
    Sort(sortText, false);
}

// An element counts as soon as a listed record names it, even with an analysis of zero. The names
// come out in column order, whatever order the records hold them in.
void TViewGridModel::loadChemWithValues() {
    FChemWithValueList.clear();
    if (!FViewChemistry) return;
    const int cols = ColCount();
    std::vector<char> held(size_t(cols), 0);
    for (quint16 c : FValueCols)
        if (c < cols) held[c] = 1;
    for (int c = Col_Chem_Start; c <= FMaxChemColwithValue && c < cols; ++c)
        if (held[size_t(c)]) FChemWithValueList << FColumns[size_t(c)].Header;
}

void TViewGridModel::Sort(const QString& SortText, bool DescriptionShown) {
    // The kept field serves only the sort it was loaded for. For another label, or without one
    // value per row, the -1 key is dropped below.
    const bool haveField = SortText == FSortFieldLabel && FSortField.size() == size_t(FRows);
    std::vector<int> keyCols;
    for (int c : SortColumns(SortText, FViewChemistry, DescriptionShown))
        if (c >= 0 || haveField) keyCols.push_back(c);
    if (keyCols.empty() || FRows <= 1) return;
    // Letter case ignored: each key compared as its case-folded text (what the grid's own
    // sort compares character by character). A key whose stored bytes are ASCII is compared as
    // those bytes, its letters as small letters, without making its text; any other key is
    // made and folded once, before the sort.
    struct Key {
        const char* p = nullptr; // the ASCII bytes, when folded is null
        int n = 0;
        const QString* folded = nullptr;
        qsizetype size() const { return folded ? folded->size() : n; }
        char16_t at(qsizetype i) const {
            if (folded) return folded->at(i).unicode();
            const char c = p[i];
            // Adding 32 turns A (65) into a (97), the same as case folding does for ASCII letters,
            // so a key read as bytes compares correctly with one folded as text.
            return char16_t(c >= 'A' && c <= 'Z' ? c + 32 : c);
        }
    };
    const auto compare = [](const Key& a, const Key& b) {
        const qsizetype n = std::min(a.size(), b.size());
        for (qsizetype i = 0; i < n; ++i)
            if (const char16_t x = a.at(i), y = b.at(i); x != y) return x < y ? -1 : 1;
        return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
    };
    // The stored bytes of row r's text in column c as the cell shows them (trimmed where the
    // cell is); none for a column whose text is made otherwise.
    const auto stored = [this](int c, int r, const char*& p, int& n) {
        const Codes* codes = FViewChemistry || FCodes.size() != FRowData.size() ? nullptr : &FCodes[size_t(r)];
        // Column -1 has no stored bytes here, and the colAvail cell shows a made text, so both
        // take the way through folded.
        if (c < 0 || c == colAvail || !withTextField(FRowData[size_t(r)], codes, c, [&](const auto& field) {
                p = field.data();
                n = field.size();
            }))
            return false;
        if (c == colName || c == colLot) n = int(rec::TrimmedRightLength(p, n));
        while (c == colName && n > 0 && quint8(p[0]) <= 0x20) {
            ++p;
            --n;
        }
        return true;
    };
    std::vector<QString> folded;              // the keys made as texts
    std::vector<std::vector<int>> foldedOf(keyCols.size()); // row -> place in folded, per key
    // Builds a key on the spot from pointers into FRowData, FCodes or folded. None of these may
    // change while the sort runs, which is why folded is filled completely beforehand and the rows
    // are moved only afterwards.
    const auto keyOf = [&](size_t k, int r) {
        Key key;
        if (!foldedOf[k].empty() && foldedOf[k][size_t(r)] >= 0)
            key.folded = &folded[size_t(foldedOf[k][size_t(r)])];
        else
            stored(keyCols[k], r, key.p, key.n);
        return key;
    };
    for (size_t k = 0; k < keyCols.size(); ++k)
        for (int r = 0; r < FRows; ++r) {
            const char* p = nullptr;
            int n = 0;
            if (stored(keyCols[k], r, p, n) && std::all_of(p, p + n, [](char c) { return quint8(c) < 0x80; }))
                continue;
            // The table for a key is made only when its first non-ASCII or made text turns up; -1
            // marks rows that are still compared by their bytes.
            if (foldedOf[k].empty()) foldedOf[k].assign(size_t(FRows), -1);
            foldedOf[k][size_t(r)] = int(folded.size());
            folded.push_back((keyCols[k] < 0 ? FSortField[size_t(r)] : Cell(keyCols[k], r)).toCaseFolded());
        }
    std::vector<int> order(static_cast<size_t>(FRows));
    for (int r = 0; r < FRows; ++r)
        order[size_t(r)] = r;
    // Stable, so rows with equal keys keep the order they had, which after loading is that of the
    // records.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (size_t k = 0; k < keyCols.size(); ++k) {
            const int c = compare(keyOf(k, a), keyOf(k, b));
            if (c != 0) return c < 0;
        }
        return false;
    });
    folded.clear();
    // The arrays with one entry per row must be moved by the same order. FValueCols and FValueAnal
    // stay where they are, because each row carries its FirstValue along.
    permute(FRowData, order);
    if (FCodes.size() == FRowData.size()) permute(FCodes, order);
    if (haveField) permute(FSortField, order);
}

// Matches the start of the shown text, ignoring letter case and blanks at the end of Text. It
// gives -1 for an empty text and does not wrap round; SearchNext does that.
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
    // actSearchFocus is in no menu, and in Qt a shortcut works only once its action has been added
    // to a widget.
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
    // The rows' texts are the model's, made when shown (row r + 1 of the grid is its row r).
    grdViewMaterials->SetCellSource([this](int ACol, int ARow) { return FModel.Cell(ACol, ARow - 1); });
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
    // Without this, Enter in the search field could press the button, as push buttons in a QDialog
    // are auto-default.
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
    // The two radio buttons exclude each other, so this one signal reports a change to Lot as well
    // as back to Name.
    connect(rbName, &QRadioButton::toggled, this, [this] { Search(); });
    connect(btnNext, &QPushButton::clicked, this, [this] { SearchNext(); });
    connect(cbShowDescription, &QCheckBox::toggled, this, [this](bool on) { ShowDescription(on); });
    connect(btnClose, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

// FModel is destroyed before ~QWidget deletes the child widgets, hence the deletion by hand.
// Deleting a child also takes it out of its parent, so it is not deleted twice.
TViewMaterialsFrm::~TViewMaterialsFrm() {
    // The grid asks the model for its texts: it goes while the model is still there.
    delete grdViewMaterials;
    grdViewMaterials = nullptr;
}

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
    // Both this timer and the one from showEvent may be waiting; whichever fires first loads the
    // rows, and the repeated test makes the other do nothing.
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
    // Set before anything else, because processEvents below can run the other waiting timer, which
    // would otherwise start a second load inside this one.
    FLoaded = true;
    {
        WaitCursor wait;
        QApplication::processEvents();
        if (pEditOptions && MatPtrTuqs.IsLoaded && DM) {
            // Repeats the call in FormShow: it empties the model for Load and takes the symbol
            // list as it stands after the tables were read.
            FModel.Setup(ViewChemistry, DM->ChemSymbolList());
            FModel.Load(MatPtrTuqs, FenroTuqs, *pEditOptions, pFilterChemistries, DM->ChemSymbolList(),
                        [](const QString& s) { return DfpDatTuqs.IsComplx(s); });
            FChemWithValueList = FModel.ChemWithValueList();
            // Load sorts without the description, so a box ticked by now needs a second sort.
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
    // One row for the header and at least one below it; with no materials that row is blank, as
    // Cell returns an empty text for it.
    g->SetRowCount(qMax(1, FModel.RowCount()) + 1);
    QStringList headers;
    for (int c = 0; c < FModel.ColCount(); ++c) {
        headers << FModel.Columns(c).Header;
        g->SetColWidths(c, FModel.Columns(c).Width);
    }
    g->SetColumnHeaders(headers);
    // Record number, name and lot make 3 fixed columns, the spreadsheet's weight a fourth. The
    // description stands between name and lot, so showing it adds one more.
    g->SetFixedCols((FModel.ViewChemistry() ? 4 : 3) + (desc ? 1 : 0));
    if (desc)
        g->UnHideColumn(colDesc);
    else
        g->HideColumn(colDesc);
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
    // Sorting again is needed because a sort by name uses the description as its second key only
    // while it is shown.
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
    // Row() counts the header, so it is already the data row after the current one: with data row
    // 4 current, Row() is 5 and the search starts at 5. Without a match it starts again at the
    // top.
    int r = FModel.FindRow(searchCol(), edtSearch->text(), grdViewMaterials->Row());
    if (r < 0) r = FModel.FindRow(searchCol(), edtSearch->text(), 0);
    if (r >= 0) focusRow(r);
}

int TViewMaterialsFrm::CurrentDataRow() const {
    const int r = grdViewMaterials->Row() - 1;
    // The upper test matters for an empty list, whose blank grid row would otherwise pass as data
    // row 0.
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
    // Hands over all listed rows in their present order, not just the selected ones.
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

// The :: in the call selects the free function; without it the name would mean this member. The
// same holds for ViewSelectedMatl_Spool.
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
