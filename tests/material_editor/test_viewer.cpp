// The material grid of the viewer without a screen: the select-by test, the cell formats, the
// rows and columns the model builds from the loaded collections, the sort (also by the named
// field of each row's material in the spreadsheet) and the search.
#include "SampleMaterial.h"
#include "platform/FormatSettings.h"
#include "records/uFenroTuq.h"
#include "records/uMatPtrTuq.h"
#include "uFenroOptions.h"
#include "uMatlViewerGrid.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

using namespace viewgrid;

namespace {

QString Q(const char* s) { return QString::fromUtf8(s); }

using sample::Chem;

struct Mat {
    const char* name;
    const char* lot;
    const char* acct;
    const char* cls;
    const char* file;
    const char* loc;
    const char* vendor;
    const char* mtype;
    const char* wa;
    float quant;
    std::vector<Chem> chem;
    int nptr = 1;
};

// A material file and its pointer file in memory; a blank pointer entry stands for an unused
// place.
struct Files {
    TMatPtrTuqs ptr;
    TFenroTuqs dat;
    void add(const Mat& s, bool blankPointer = false) {
        TFenroTuq* m = dat.Add();
        sample::MaterialBuilder(*m)
            .Pointers(s.nptr)
            .Named(s.name, s.lot)
            .Placed(s.acct, s.cls, s.loc)
            .Chemistry(s.chem);
        m->SetFile_X(Q(s.file));
        m->SetVendor(Q(s.vendor));
        m->SetMtype(Q(s.mtype));
        m->SetWa(Q(s.wa));
        m->SetQuant(s.quant);
        m->SetLname(Q(s.name) + Q(" desc"));
        TMatPtrTuq* p = ptr.Add();
        if (!blankPointer) {
            p->SetMat(Q(s.name));
            p->SetLot(Q(s.lot));
            p->SetAccPtr(Q(s.acct));
        }
    }
};

// Pseudo-elements and non-metals of the tests.
bool complex(const QString& s) {
    return s.compare(Q("LM"), Qt::CaseInsensitive) == 0 || s.compare(Q("SIO2"), Qt::CaseInsensitive) == 0;
}

class ViewerModel : public ::testing::Test {
protected:
    void SetUp() override {
        files.add({"HMS1", "L1001", "10100", "SCRAP", "INV", "YARD-A", "MIDSCR", "SC", "y", 250000,
                   {{"C", 0.25f}, {"MN", 0.65f}, {"LM", 3}}});
        files.add({"bushl", "L1003", "10300", "ALLOY", "AVG", "BIN-03", "ACMEST", "SC", "Y", 95000,
                   {{"C", 0.08f}, {"SN", 0.02f}}});
        files.add({"FEMN", "H3301", "10200", "BASIC", "CUR", "ZONE", "BCORP", "AL", "n", 1234.5f,
                   {{" MN ", 78}, {"SIO2", 1}}});
        files.add({"TURN", "L1999", "10000", "AAA", "AAA", "AAA", "AAA", "SC", "y", 5, {{"C", 0.5f}}, 0});
        files.add({"GHOST", "X1", "10000", "AAA", "AAA", "AAA", "AAA", "SC", "y", 5, {{"C", 0.5f}}}, true);
        files.add({"HMS2", "L1002", "10150", "SCRAP", "INV", "YARD-B", "MIDSCR", "SC", "N", 180000,
                   {{"C", 0.30f}, {"NI", 0.12f}}});
        options.SetSort(Q("Material Name"));
        options.SingleSelectRecordsBy()->FilterName = Q("Select All Records");
    }
    TViewGridModel load(bool chemistry) {
        TViewGridModel m;
        m.Setup(chemistry, symbols);
        m.Load(files.ptr, files.dat, options, &ranges, symbols, complex);
        return m;
    }
    static QStringList column(const TViewGridModel& m, int c) {
        QStringList out;
        for (int r = 0; r < m.RowCount(); ++r)
            out << m.Cell(c, r);
        return out;
    }
    Files files;
    TFenroOptions options;
    TFilterChemList ranges;
    QStringList symbols = {Q("C"), Q("Mn"), Q("SI"), Q("NI")};
};

} // namespace

TEST(ViewerFormats, CellTextsMatchTheNumberPatterns) {
    const struct {
        float v;
        const char* weight;
        const char* analysis;
    } cases[] = {
        {0, "0", "0.0000"},
        {0.5f, "1", "0.5000"},
        {1234.5f, "1,235", "1234.5000"},
        {-1234.5f, "-1,235", "-1234.5000"},
        {999999.f, "999,999", "999999.0000"},
        {1234567.f, "1,234,567", "1234567.0000"},
        {0.25f, "0", "0.2500"},
        {0.00004f, "0", "0.0000"},
        {-0.00004f, "0", "0.0000"},
        {0.00005f, "0", "0.0000"}, // 4.99999987e-05 as stored
        {0.00015f, "0", "0.0002"},
        {78.f, "78", "78.0000"},
        {0.12f, "0", "0.1200"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WeightText(c.v), Q(c.weight)) << c.v;
        EXPECT_EQ(AnalysisText(c.v), Q(c.analysis)) << c.v;
    }
    // The same texts as the number patterns over a spread of values.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> small(-2, 100), big(-5e6f, 5e7f);
    for (int i = 0; i < 20000; ++i) {
        const float a = small(rng), w = big(rng);
        ASSERT_EQ(AnalysisText(a), platform::FormatFloatPattern(Q("#####0.0000"), a)) << a;
        ASSERT_EQ(WeightText(w), platform::FormatFloatPattern(Q("###,##0"), w)) << w;
    }
    EXPECT_EQ(AvailText(Q(" Y")), Q("Y-es"));
    EXPECT_EQ(AvailText(Q("y")), Q("Y-es"));
    EXPECT_EQ(AvailText(Q("n")), Q("N-o"));
    EXPECT_EQ(AvailText(Q("")), Q("N-o"));
    EXPECT_EQ(AvailText(Q("yes")), Q("N-o"));
}

TEST(ViewerSelectBy, TableOfFiltersAndFields) {
    TFenroTuq m;
    m.SetName_X(Q("HMS1"));
    m.SetLot(Q("L1001"));
    m.SetAcct(Q("10100"));
    m.SetClass_X(Q("SCRAP"));
    m.SetFile_X(Q("INV"));
    m.SetMtype(Q("SC"));
    m.SetVendor(Q("MIDSCR"));
    m.SetNel(1);
    m.SetElmt(1, Q("C"));
    m.SetAnal(1, 0.25f);
    TFilterChemList in, out;
    in.push_back(std::make_unique<TFilterChem>(Q("C"), 0.2, 0.3));
    out.push_back(std::make_unique<TFilterChem>(Q("C"), 0.3, 0.4));
    const struct {
        const char* filter;
        const char* begin;
        const char* end;
        const TFilterChemList* chems;
        bool pass;
    } cases[] = {
        {"Select All Records", "ZZZ", "ZZZ", nullptr, true},
        {"Material Name", "HMS", "HMS", nullptr, true},
        {"Material Name", "hms2", "", nullptr, false},
        {"Material Name", "H", "", nullptr, true}, // a blank end: from the beginning on
        {"Lot Number", "L1000", "L1001", nullptr, true},
        {"Lot Number", "L1002", "L1009", nullptr, false},
        {"Account Number", "101", "101", nullptr, true},
        {"Account Number", "102", "109", nullptr, false},
        {"Class Code", "scrap", "scrap", nullptr, true},
        {"Class Code", "ALLOY", "ALLOY", nullptr, false},
        {"File Name", "INV", "INV", nullptr, true},
        {"File Name", "AVG", "AVG", nullptr, false},
        {"Material Type", "SC", "SC", nullptr, true},
        {"Material Type", "AL", "AL", nullptr, false},
        {"Vendor Code", "MID", "MID", nullptr, true},
        {"Vendor Code", "ACME", "ACME", nullptr, false},
        {"% of Analysis", "", "", &in, true},
        {"% of Analysis", "", "", &out, false},
        {"% of Analysis", "", "", nullptr, false},
        {"Location", "", "", nullptr, false}, // not a select-by field: passes nothing
        {"", "", "", nullptr, false},
    };
    for (const auto& c : cases) {
        TFenroSearchFilter f(Q(c.filter), frtString, Q(c.begin), Q(c.end));
        EXPECT_EQ(IncludeRecord(f, c.chems, m), c.pass) << c.filter << " " << c.begin << "-" << c.end;
    }
}

TEST_F(ViewerModel, SummaryListsLiveRowsWithTheirCodeFields) {
    const TViewGridModel m = load(false);
    ASSERT_EQ(m.ColCount(), 10);
    const char* headers[] = {"Record No.", "Material Name", "Description",       "Lot Number", "Account Number",
                             "File Name",  "Class Code",    "Material Location", "Vendor",     "Available for Use"};
    for (int c = 0; c < 10; ++c) {
        EXPECT_EQ(m.Columns(c).Header, Q(headers[c]));
        EXPECT_EQ(m.Columns(c).Width, c == 0 ? 50 : 120);
        EXPECT_FALSE(m.Columns(c).RightAligned);
    }
    // The deleted TURN and the GHOST without a pointer entry are left out; sorted by name
    // letter case ignored, numbered anew.
    EXPECT_EQ(column(m, colName), (QStringList{Q("bushl"), Q("FEMN"), Q("HMS1"), Q("HMS2")}));
    EXPECT_EQ(column(m, colRecord), (QStringList{Q("1"), Q("2"), Q("3"), Q("4")}));
    EXPECT_EQ(m.Cell(colDesc, 0).trimmed(), Q("bushl desc"));
    EXPECT_EQ(m.Cell(colLot, 0), Q("L1003"));
    EXPECT_EQ(m.Cell(colAcct, 0).trimmed(), Q("10300"));
    EXPECT_EQ(m.Cell(colFile, 0).trimmed(), Q("AVG"));
    EXPECT_EQ(m.Cell(colClass, 0).trimmed(), Q("ALLOY"));
    EXPECT_EQ(m.Cell(colLoc, 0).trimmed(), Q("BIN-03"));
    EXPECT_EQ(m.Cell(colVendor, 0).trimmed(), Q("ACMEST"));
    EXPECT_EQ(column(m, colAvail), (QStringList{Q("Y-es"), Q("N-o"), Q("Y-es"), Q("N-o")}));
    // The weight the reports print under "Weight" (the summary has no column for it).
    EXPECT_EQ(m.WeightOf(0), Q("95,000"));
    EXPECT_EQ(m.WeightOf(1), Q("1,235"));
    EXPECT_EQ(m.WeightOf(4), QString());
    EXPECT_TRUE(m.ChemWithValueList().isEmpty());
}

TEST_F(ViewerModel, SpreadsheetColumnsFormatsAndNewSymbols) {
    const TViewGridModel m = load(true);
    // Columns 0 to 3, "Weight", the four listed symbols, then SN met in a record; LM and SIO2
    // are complex and get no column.
    ASSERT_EQ(m.ColCount(), 10);
    EXPECT_EQ(m.Columns(Col_Chem_Weight).Header, Q("Weight"));
    QStringList headers;
    for (int c = Col_Chem_Start; c < m.ColCount(); ++c) {
        headers << m.Columns(c).Header;
        EXPECT_EQ(m.Columns(c).Width, 75);
        EXPECT_TRUE(m.Columns(c).RightAligned);
    }
    EXPECT_EQ(headers, (QStringList{Q("C"), Q("Mn"), Q("SI"), Q("NI"), Q("SN")}));
    EXPECT_EQ(symbols, (QStringList{Q("C"), Q("Mn"), Q("SI"), Q("NI"), Q("SN")}));
    EXPECT_TRUE(m.Columns(Col_Chem_Weight).RightAligned);
    for (int c = 0; c < 4; ++c)
        EXPECT_FALSE(m.Columns(c).RightAligned);

    // Row by row (sorted by name): weight, then the element cells, empty where the record
    // has no such element.
    const struct {
        const char* name;
        const char* weight;
        const char* c;
        const char* mn;
        const char* si;
        const char* ni;
        const char* sn;
    } rows[] = {
        {"bushl", "95,000", "0.0800", "", "", "", "0.0200"},
        {"FEMN", "1,235", "", "78.0000", "", "", ""},
        {"HMS1", "250,000", "0.2500", "0.6500", "", "", ""},
        {"HMS2", "180,000", "0.3000", "", "", "0.1200", ""},
    };
    ASSERT_EQ(m.RowCount(), 4);
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(m.Cell(colName, r), Q(rows[r].name));
        EXPECT_EQ(m.Cell(Col_Chem_Weight, r), Q(rows[r].weight));
        EXPECT_EQ(m.Cell(5, r), Q(rows[r].c)) << r;
        EXPECT_EQ(m.Cell(6, r), Q(rows[r].mn)) << r;
        EXPECT_EQ(m.Cell(7, r), Q(rows[r].si)) << r;
        EXPECT_EQ(m.Cell(8, r), Q(rows[r].ni)) << r;
        EXPECT_EQ(m.Cell(9, r), Q(rows[r].sn)) << r;
    }
    // SI has no value anywhere: not offered to the print and export choices.
    EXPECT_EQ(m.MaxChemColWithValue(), 9);
    EXPECT_EQ(m.ChemWithValueList(), (QStringList{Q("C"), Q("Mn"), Q("NI"), Q("SN")}));

    // The symbol stays listed: a second load finds it there.
    const TViewGridModel again = load(true);
    EXPECT_EQ(again.ColCount(), 10);
    EXPECT_EQ(symbols.size(), 5);
}

TEST_F(ViewerModel, NameLotSelectionAndNoMatch) {
    options.SelectMaterialName = Q(" hms ");
    EXPECT_EQ(column(load(false), colName), (QStringList{Q("HMS1"), Q("HMS2")}));
    options.SelectLot = Q("l1002");
    EXPECT_EQ(column(load(false), colName), (QStringList{Q("HMS2")}));
    options.SelectMaterialName.clear();
    options.SelectLot.clear();
    TFenroSearchFilter* f = options.SingleSelectRecordsBy();
    f->FilterName = Q("Vendor Code");
    f->BeginningValue = Q("NOBODY");
    f->EndingValue = Q("NOBODY");
    const TViewGridModel none = load(true);
    EXPECT_EQ(none.RowCount(), 0);
    EXPECT_TRUE(none.ChemWithValueList().isEmpty());
}

// The spreadsheet has no code columns: it sorts by the named field of each row's material,
// not by the summary's column numbers (which there hold the weight and the analyses).
TEST_F(ViewerModel, SortByEveryChoiceInBothLayouts) {
    const struct {
        const char* sort;
        std::vector<const char*> order;
    } cases[] = {
        {"Material Name", {"bushl", "FEMN", "HMS1", "HMS2"}},
        {"Account Number", {"HMS1", "HMS2", "FEMN", "bushl"}},
        {"Class Code", {"bushl", "FEMN", "HMS1", "HMS2"}},
        {"File Name", {"bushl", "FEMN", "HMS1", "HMS2"}},
        {"Lot Number", {"FEMN", "HMS1", "HMS2", "bushl"}},
        {"Location", {"bushl", "HMS1", "HMS2", "FEMN"}},
        {"Vendor Code", {"bushl", "FEMN", "HMS1", "HMS2"}},
        {"Nothing", {"HMS1", "bushl", "FEMN", "HMS2"}}, // no sort: file order
    };
    for (bool chemistry : {false, true})
        for (const auto& c : cases) {
            options.SetSort(Q(c.sort));
            const TViewGridModel m = load(chemistry);
            QStringList expect;
            for (const char* n : c.order)
                expect << Q(n);
            EXPECT_EQ(column(m, colName), expect) << c.sort << (chemistry ? " spreadsheet" : " summary");
            EXPECT_EQ(column(m, colRecord), (QStringList{Q("1"), Q("2"), Q("3"), Q("4")}));
            // The weights move with their rows.
            const std::map<QString, QString> weight = {
                {Q("bushl"), Q("95,000")}, {Q("FEMN"), Q("1,235")}, {Q("HMS1"), Q("250,000")}, {Q("HMS2"), Q("180,000")}};
            for (int r = 0; r < m.RowCount(); ++r)
                EXPECT_EQ(m.WeightOf(r), weight.at(m.Cell(colName, r)));
        }
    // Column numbers of the summary are those of the named fields.
    EXPECT_EQ(SortColumns(Q("Account Number"), false, false), std::vector<int>{colAcct});
    EXPECT_EQ(SortColumns(Q("Class Code"), false, false), std::vector<int>{colClass});
    EXPECT_EQ(SortColumns(Q("File Name"), false, false), std::vector<int>{colFile});
    EXPECT_EQ(SortColumns(Q("Location"), false, false), std::vector<int>{colLoc});
    EXPECT_EQ(SortColumns(Q("Vendor Code"), false, false), std::vector<int>{colVendor});
    EXPECT_EQ(SortColumns(Q("Vendor Code"), true, false), std::vector<int>{-1});
    EXPECT_EQ(SortColumns(Q("Material Name"), true, true), (std::vector<int>{colName, colDesc, colLot}));
    EXPECT_EQ(SortColumns(Q("Material Name"), true, false), (std::vector<int>{colName, colLot}));
}

TEST_F(ViewerModel, NameSortTakesTheDescriptionOnlyWhileShown) {
    files.add({"HMS1", "A0001", "1", "C", "F", "L", "V", "SC", "y", 1, {}});
    TViewGridModel m = load(false);
    // Name, then lot.
    EXPECT_EQ(column(m, colLot).mid(2, 2), (QStringList{Q("A0001"), Q("L1001")}));
    // Name, then description ("HMS1 desc" for both), then lot: the same here; a description
    // that differs decides before the lot.
    m.SetCell(colDesc, 3, Q("AAA"));
    m.Sort(Q("Material Name"), true);
    EXPECT_EQ(column(m, colLot).mid(2, 2), (QStringList{Q("L1001"), Q("A0001")}));
    m.Sort(Q("Material Name"), false);
    EXPECT_EQ(column(m, colLot).mid(2, 2), (QStringList{Q("A0001"), Q("L1001")}));
}

TEST_F(ViewerModel, SearchFindsByPrefixAndWraps) {
    const TViewGridModel m = load(false);
    EXPECT_EQ(m.FindRow(colName, Q("hms "), 0), 2);
    EXPECT_EQ(m.FindRow(colName, Q("hms"), 3), 3);
    EXPECT_EQ(m.FindRow(colName, Q("hms"), 4), -1);
    EXPECT_EQ(m.FindRow(colName, Q("  "), 0), -1);
    EXPECT_EQ(m.FindRow(colLot, Q("h33"), 0), 1);
    EXPECT_EQ(m.FindRow(colName, Q("XYZ"), 0), -1);
}

// The sort compares stored ASCII bytes without making texts: the same order as the rule it
// stands for (each key the cell's text case-folded, compared as texts, equal keys in file
// order), over names and lots in both letter cases, beyond ASCII, with blanks and control
// bytes around them, in both layouts and by every sort choice.
TEST(ViewerSort, SameOrderAsTheFoldedTextsOfTheCells) {
    std::mt19937 rng(11);
    const char16_t alphabet[] = u"aAbBzZ09 -\u00E9\u00C9\u00DF\u0152\u0153\t";
    const auto text = [&](int maxLen) {
        QString s;
        for (int i = int(rng() % unsigned(maxLen + 1)); i > 0; --i)
            s += QChar(alphabet[rng() % (std::size(alphabet) - 1)]);
        return s;
    };
    Files files;
    for (int i = 0; i < 300; ++i) {
        TFenroTuq* m = files.dat.Add();
        m->SetNptr(1);
        m->SetName_X(text(8));
        m->SetLot(text(6));
        m->SetLname(text(15));
        m->SetAcct(text(5));
        m->SetClass_X(text(4));
        m->SetFile_X(text(4));
        m->SetLoc(text(6));
        m->SetVendor(text(5));
        TMatPtrTuq* p = files.ptr.Add();
        p->SetMat(m->Name_X().isEmpty() ? QStringLiteral("X") : m->Name_X());
        p->SetLot(m->Lot());
    }
    TFilterChemList ranges;
    for (bool chemistry : {false, true})
        for (const char* sort : {"Material Name", "Lot Number", "Account Number", "Class Code", "File Name",
                                 "Location", "Vendor Code"})
            for (bool desc : {false, true}) {
                TFenroOptions options;
                options.SetSort(Q(sort));
                options.SingleSelectRecordsBy()->FilterName = Q("Select All Records");
                QStringList symbols;
                TViewGridModel m;
                m.Setup(chemistry, symbols);
                m.Load(files.ptr, files.dat, options, &ranges, symbols, complex);
                // The rows in file order, identified by their lots (the pointer's) and names.
                std::vector<std::pair<QStringList, QString>> rows;
                const std::vector<int> cols = SortColumns(Q(sort), chemistry, desc);
                TViewGridModel unsorted;
                TFenroOptions none;
                none.SetSort(Q("Nothing"));
                none.SingleSelectRecordsBy()->FilterName = Q("Select All Records");
                unsorted.Setup(chemistry, symbols);
                unsorted.Load(files.ptr, files.dat, none, &ranges, symbols, complex);
                for (int r = 0; r < unsorted.RowCount(); ++r) {
                    QStringList key;
                    for (int c : cols)
                        key << (c < 0 ? QString() : unsorted.Cell(c, r).toCaseFolded());
                    rows.push_back({key, unsorted.Cell(colName, r) + u'|' + unsorted.Cell(colLot, r)});
                }
                if (cols == std::vector<int>{-1}) continue; // the named field: compared above
                std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
                    for (int k = 0; k < a.first.size(); ++k)
                        if (const int c = QStringView(a.first[k]).compare(QStringView(b.first[k])); c != 0) return c < 0;
                    return false;
                });
                m.Sort(Q(sort), desc);
                ASSERT_EQ(m.RowCount(), int(rows.size()));
                for (int r = 0; r < m.RowCount(); ++r)
                    ASSERT_EQ(m.Cell(colName, r) + u'|' + m.Cell(colLot, r), rows[size_t(r)].second)
                        << sort << (chemistry ? " spreadsheet" : " summary") << (desc ? " with description" : "")
                        << " row " << r;
            }
}
