// The material search: the element ranges' rules, the named filters, the export's cells and
// lines, the spooled search, receipts and delete reports, and the whole outputs over the
// sample installation.
#include "DataModuleTestEnv.h"
#include "SampleMaterial.h"
#include "config/uZynCommon.h"
#include "dmFenro.h"
#include "forms/uSpool.h"
#include "platform/Shell.h"
#include "records/uMatPtrTuq.h"
#include "uChemSelectionCriteria.h"
#include "uSearchOutput.h"

#include <QDir>
#include <memory>

using namespace testing_support;
using namespace searchout;

namespace {

// Builds one in-memory record without touching the data files. Unless a case says otherwise the
// balance element is FE at 0, so a case that looks for carbon gets its value from the chemistry
// list alone.
TFenroTuq material(const char* name, std::initializer_list<sample::Chem> chem, const char* bal = "FE",
                   float balan = 0) {
    TFenroTuq m;
    sample::MaterialBuilder(m).Pointers(1).Chemistry(chem);
    m.SetName_X(QLatin1String(name));
    m.SetBal(QLatin1String(bal));
    m.SetBalan(balan);
    return m;
}

// The chemistry list owns its ranges through unique_ptr, which an initializer list can't hand over
// because its elements are const. Each range is therefore copied into a new object here.
TFilterChemList ranges(std::initializer_list<TFilterChem> list) {
    TFilterChemList l;
    for (const TFilterChem& r : list)
        l.push_back(std::make_unique<TFilterChem>(r));
    return l;
}

// Appends a filter in the order of the calls. An empty from or to leaves that side open. The type
// is frtString even for quantities and costs, so the cases that expect a numeric comparison show
// that it doesn't depend on this type.
void addFilter(TFenroOptions& o, const char* name, const char* from = "", const char* to = "") {
    o.SearchFilterList().push_back(std::make_unique<TFenroSearchFilter>(
        QLatin1String(name), frtString, QLatin1String(from), QLatin1String(to)));
}

// Runs the record test directly, with no file, dialog or report involved. The item holds a pointer
// to a writable record, so it is given a local copy, which has to outlive the item.
bool includes(const TFenroOptions& o, const TFenroTuq& m, const TFilterChemList& chems = {}) {
    TFenroTuq copy = m;
    TMaterialItem item(&copy, 0);
    return TDM::_includeRecord(o, chems, item);
}

} // namespace

// ---- the element ranges ----

TEST(ChemCriteria, SymbolsRowsAndWhatOkTakes) {
    // The typed symbol is trimmed and matched without regard to letter case, and the result is the
    // spelling from the list: " mn " gives "MN". An unknown symbol and a blank one both give an
    // empty string.
    const QStringList symbols = {"C", "MN", "SI"};
    EXPECT_EQ(chemcriteria::MatchSymbol(symbols, QStringLiteral(" mn ")), QStringLiteral("MN"));
    EXPECT_EQ(chemcriteria::MatchSymbol(symbols, QStringLiteral("CU")), QString());
    EXPECT_EQ(chemcriteria::MatchSymbol(symbols, QStringLiteral("  ")), QString());

    // Each row holds the symbol, minimum and maximum as typed. The last column is the minimum's
    // text after the check, since CheckRow may rewrite it: a blank one becomes "0.0000" when a
    // symbol is present, while a rejected row keeps what was typed.
    const struct {
        chemcriteria::Row in;
        bool ok;
        const char* min;
    } rows[] = {
        {{"", "5", "1"}, true, "5"},             // no symbol: passes as it is
        {{"C", "", ""}, true, "0.0000"},         // blank minimum, no upper limit
        {{"C", "0.3", "0.1"}, false, "0.3"},     // minimum above maximum
        {{"C", "0.1", "0.1"}, true, "0.1"},      // equal
        {{"C", "", "0.2"}, true, "0.0000"},      // the blank minimum is 0
        {{"C", "1,000", "999"}, false, "1,000"}, // thousands commas read
    };
    for (const auto& k : rows) {
        // CheckRow changes the row it is given, so it works on a copy and the table entry stays as
        // it was for the failure message.
        chemcriteria::Row r = k.in;
        EXPECT_EQ(chemcriteria::CheckRow(r), k.ok) << k.in.symbol.toStdString() << k.in.minText.toStdString();
        EXPECT_EQ(r.minText, QLatin1String(k.min));
    }

    // Of these five rows two survive. A row that can't be used is skipped without stopping the
    // ones after it, so SI is still taken although MN before it is left out.
    const std::vector<chemcriteria::Row> grid = {
        {"C", "0.10004", "0.30006"}, // rounded to 4 decimals
        {"", "1", "2"},              // no symbol
        {"MN", "x", "1"},            // unreadable minimum: left out
        {"SI", "0.5", ""},           // no upper limit
        {"CR", "1", "y"},            // unreadable maximum: left out
    };
    const chemcriteria::Accepted a = chemcriteria::AcceptRows(grid);
    // The checks below index the first two ranges, so a wrong count has to end the test here.
    ASSERT_EQ(a.ranges.size(), 2u);
    EXPECT_EQ(a.ranges[0]->symbol, QStringLiteral("C"));
    EXPECT_DOUBLE_EQ(a.ranges[0]->min, 0.1);
    // 0.30006 rounds to 0.3001 at four decimals, while 0.10004 above falls back to 0.1.
    EXPECT_DOUBLE_EQ(a.ranges[0]->max, 0.3001);
    EXPECT_EQ(a.ranges[1]->symbol, QStringLiteral("SI"));
    EXPECT_DOUBLE_EQ(a.ranges[1]->max, chemcriteria::NoUpperLimit);
    EXPECT_EQ(a.Symbols, QStringLiteral("C SI "));
    EXPECT_EQ(a.MinVals, QStringLiteral("0.10004 0.5 "));
    // The three strings repeat the accepted rows as typed, not rounded, each followed by one
    // space. SI has no maximum, so it adds just its space, which is why this string ends in two.
    // Dropping that space would shift later values against their symbols.
    EXPECT_EQ(a.MaxVals, QStringLiteral("0.30006  "));
    EXPECT_TRUE(chemcriteria::AcceptRows({{"", "", ""}}).ranges.empty());
}

TEST(ChemCriteria, ChemInRangeOverTheAnalysisAndTheBalance) {
    TFenroOptions o;
    auto r = ranges({{"C", 0.1, 0.3}});
    // The options are captured by reference, so the filter added further down takes effect in
    // later calls of the same lambda.
    const auto test = [&](const TFenroTuq& m, const TFilterChemList& l) {
        TFenroTuq copy = m;
        TMaterialItem item(&copy, 0);
        return TChemSelectionCriteriaFrm::ChemInRange(o, QStringLiteral("% of Analysis"), item, l);
    };
    // Without the filter every material passes, ranges or not.
    EXPECT_TRUE(test(material("A", {{"C", 0.9f}}), r));
    // From here on the ranges count. The material with 0.9 carbon passed above because the options
    // held no analysis filter, even though the range ends at 0.3.
    addFilter(o, "% of Analysis");
    // The limits are inclusive. The values are floats and the limits doubles: 0.3f is slightly
    // more than 0.3, so without rounding to four decimals first the material exactly at the
    // maximum would be refused. 0.30004 becomes 0.3 and passes for the same reason.
    const struct {
        TFenroTuq m;
        bool in;
    } cases[] = {
        {material("A", {{"C", 0.25f}}), true},    {material("B", {{"C", 0.35f}}), false},
        {material("C", {{"c", 0.3f}}), true},     // the maximum itself, letter case ignored
        {material("D", {{"C", 0.1f}}), true},     // the minimum itself
        {material("E", {{"MN", 0.2f}}), false},   // no carbon: 0
        {material("F", {{"C", 0.30004f}}), true}, // rounded to 4 decimals first
        {material("G", {}, "C", 0.2f), true},     // the balance element's value
    };
    for (const auto& k : cases)
        EXPECT_EQ(test(k.m, r), k.in) << k.m.Name_X().toStdString();
    // A blank maximum: no upper limit; no ranges at all: nothing passes.
    EXPECT_TRUE(test(material("H", {{"C", 80.f}}), ranges({{"C", 0.1, chemcriteria::NoUpperLimit}})));
    // With the filter set, an empty list refuses the material. This is the opposite of having no
    // filter, where everything passes, so the two states must not be merged.
    EXPECT_FALSE(test(material("I", {{"C", 0.2f}}), {}));
    // The other order of the arguments.
    TFenroTuq m = material("J", {{"C", 0.2f}});
    TMaterialItem item(&m, 0);
    EXPECT_TRUE(TChemSelectionCriteriaFrm::ChemInRange(o, QStringLiteral("% of Analysis"), r, item));
    // An item may carry no material. The test then answers False instead of reading through the
    // null pointer.
    TMaterialItem none(nullptr, 0);
    EXPECT_FALSE(TChemSelectionCriteriaFrm::ChemInRange(o, QStringLiteral("% of Analysis"), r, none));
}

// ---- the named filters ----

TEST(SearchFilters, TextRangesComparePrefixesIgnoringCase) {
    // Each limit is compared with as many leading characters of the field as it has itself. For AL
    // to AZ, "AZZZ" is cut to "AZ" and equals the upper limit, so it is in, while "AK" sorts
    // before AL. A field shorter than the limit isn't stretched: "AB" sorts before "ABC" and is
    // out. The blanks in the fields imitate fixed-width storage.
    const struct {
        const char* from;
        const char* to;
        const char* field;
        bool in;
    } cases[] = {
        {"A", "B", "ABC       ", true},   {"A", "B", "bxy       ", true},    {"A", "B", "C1        ", false},
        {"AL", "AZ", "ALPHA     ", true}, {"AL", "AZ", "AK        ", false}, {"AL", "AZ", "AZZZ      ", true},
        {"", "M", "LIME      ", true},    {"", "M", "NICKEL    ", false},    {"N", "", "ZINC      ", true},
        {"N", "", "MANGANESE ", false},   {"", "", "          ", true},      {"ABC", "", "AB", false},
    };
    for (const auto& k : cases) {
        const TFenroSearchFilter f(QStringLiteral("Material Name"), frtString, QLatin1String(k.from),
                                   QLatin1String(k.to));
        EXPECT_EQ(TDM::IsInRange(f, QLatin1String(k.field)), k.in) << k.from << "-" << k.to << " " << k.field;
    }
    // A null filter gives False, not an open range.
    EXPECT_FALSE(TDM::IsInRange(nullptr, QStringLiteral("A")));
}

TEST(SearchFilters, EachNamedFilterReadsItsField) {
    // The numeric fields tested below hold different values, so a filter that read its neighbour's
    // field, say book instead of available quantity, would fail at least one of its cases.
    TFenroTuq m = material("HMS1", {{"C", 0.25f}});
    m.SetLot(QStringLiteral("L1001"));
    m.SetAcct(QStringLiteral("10100"));
    m.SetClass_X(QStringLiteral("SCRAP"));
    m.SetFile_X(QStringLiteral("INV"));
    m.SetMtype(QStringLiteral("SC"));
    m.SetVendor(QStringLiteral("MIDSCR"));
    m.SetPrityp(QStringLiteral("PO-77"));
    m.SetLoc(QStringLiteral("YARD-A"));
    m.SetTag(QStringLiteral("T123"));
    m.SetMrecv(92);
    m.SetCost(0.25f);
    // 0.3f isn't exactly the double 0.3, yet the range 0.3 to 0.3 below has to take it. The
    // comparison must therefore bring both sides to the same precision.
    m.SetOcost(0.3f);
    m.SetStcost(0.2f);
    m.SetQuant(50);
    m.SetBquant(60);
    m.SetRes(5);
    m.SetReopt(10);
    m.SetWa(QStringLiteral("Y"));

    // Most text and number filters have one range that takes the record and one that refuses it.
    // Numbers are read with blanks and thousands commas: " 5 " is 5, and "1,000" is 1000, which
    // shuts out a book quantity of 60. An unreadable minimum such as "x" excludes nothing here. An
    // unknown filter name lets the record through, whatever its limits.
    const struct {
        const char* name;
        const char* from;
        const char* to;
        bool in;
    } cases[] = {
        {"Material Name", "HMS", "HMS", true},
        {"Material Name", "HMT", "", false},
        {"Lot Number", "L1", "L1", true},
        {"Lot Number", "L2", "", false},
        {"Account Number", "101", "101", true},
        {"Account Number", "102", "", false},
        {"Class Code", "SCRAP", "SCRAP", true},
        {"Class Code", "ALLOY", "IRON", false},
        {"File Name", "A", "I", true},
        {"File Name", "J", "", false},
        {"Material Type", "SC", "SC", true},
        {"Material Type", "AL", "FL", false},
        {"Vendor Code", "M", "M", true},
        {"Vendor Code", "N", "", false},
        {"Purchase Order No.", "PO", "PO", true},
        {"Purchase Order No.", "Q", "", false},
        {"Location", "YARD", "YARD", true},
        {"Location", "BIN", "BIN", false},
        {"Tag / Tally Number", "T1", "T1", true},
        {"Tag / Tally Number", "T2", "", false},
        {"Material Recovery%", "90", "95", true},
        {"Material Recovery%", "93", "", false},
        {"Actual Cost", "0.1", "0.5", true},
        {"Actual Cost", "0.3", "", false},
        {"Optimizing Cost", "0.3", "0.3", true},
        {"Optimizing Cost", "", "0.29", false},
        {"Standard Cost", "", "100", true},
        {"Standard Cost", "0.21", "x", false},
        {"Available Quantity", "x", "", true},
        {"Available Quantity", "", "49.9999", false},
        {"Book Quantity", "60", "60", true},
        {"Book Quantity", "1,000", "", false},
        {"Reserved Quantity", " 5 ", "5", true},
        {"Reserved Quantity", "6", "", false},
        {"Available for use", "", "", true},
        {"Unavailable for use", "", "", false},
        {"Below Reorder Point", "", "", false},
        {"No such filter", "Z", "Z", true},
    };
    for (const auto& k : cases) {
        // New options for each case keep the filters from adding up, so a failure points to the
        // one filter named in the message.
        TFenroOptions o;
        addFilter(o, k.name, k.from, k.to);
        EXPECT_EQ(includes(o, m), k.in) << k.name << " " << k.from << "-" << k.to;
    }
}

TEST(SearchFilters, ChecksAndTheReorderPoint) {
    // The check filters have no limits and read the record alone. A blank mark doesn't count as
    // available. For the reorder point of 10 with 5 reserved, 12 leaves 7 and 15 leaves exactly
    // 10, both kept, while 15.5 leaves 10.5 and is dropped. All zeros are kept too, since 0 is not
    // above 0.
    const struct {
        const char* filter;
        const char* wa;
        float reopt, quant, res;
        bool in;
    } cases[] = {
        {"Available for use", "Y", 0, 0, 0, true},
        {"Available for use", "n", 0, 0, 0, false},
        {"Available for use", "", 0, 0, 0, false},
        {"Unavailable for use", "N", 0, 0, 0, true},
        {"Unavailable for use", "y", 0, 0, 0, false},
        // Kept when available less reserved is at or below the reorder point.
        {"Below Reorder Point", "y", 10, 50, 5, false},
        {"Below Reorder Point", "y", 10, 12, 5, true},
        {"Below Reorder Point", "y", 10, 15, 5, true},
        {"Below Reorder Point", "y", 10, 15.5f, 5, false},
        {"Below Reorder Point", "y", 0, 0, 0, true},
    };
    for (const auto& k : cases) {
        TFenroOptions o;
        addFilter(o, k.filter);
        TFenroTuq m = material("M", {});
        m.SetWa(QLatin1String(k.wa));
        m.SetReopt(k.reopt);
        m.SetQuant(k.quant);
        m.SetRes(k.res);
        EXPECT_EQ(includes(o, m), k.in) << k.filter << " " << k.wa << " " << k.quant;
    }
    // The tests stop at the first that fails, in their fixed order; all must pass.
    TFenroOptions o;
    addFilter(o, "Available for use");
    // The two filters are joined by "and". Carbon at 0.2 satisfies the range throughout, so
    // changing the mark from y to n is enough to turn the answer around.
    addFilter(o, "% of Analysis");
    const auto r = ranges({{"C", 0.1, 0.3}});
    TFenroTuq m = material("M", {{"C", 0.2f}});
    m.SetWa(QStringLiteral("y"));
    EXPECT_TRUE(includes(o, m, r));
    m.SetWa(QStringLiteral("n"));
    EXPECT_FALSE(includes(o, m, r));
    EXPECT_FALSE(includes(o, m, {})); // the analysis filter without ranges takes nothing
}

// ---- the export's cells and lines ----

TEST(SearchExport, CellsAreQuotedOnlyWhenTheyHoldASeparatorQuoteOrLineBreak) {
    // Trailing blanks, the padding of fixed-width fields, are dropped before the cell is quoted,
    // while leading blanks stay. A quote inside a cell is doubled and the whole cell is then
    // wrapped in quotes, so a spreadsheet reads it back as one value.
    const struct {
        const char* in;
        const char* out;
    } cells[] = {
        {"plain   ", "plain"},
        {"  lead", "  lead"},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\r\nlines  ", "\"two\r\nlines\""},
        {"line\nbreak", "\"line\nbreak\""},
        {"", ""},
    };
    for (const auto& k : cells)
        EXPECT_EQ(CsvCell(QLatin1String(k.in)), QLatin1String(k.out)) << k.in;
    // Empty cells still get their commas, including the last one. Without them the values to the
    // right would slide under the wrong headings.
    EXPECT_EQ(CsvLine({"a  ", "b,c", "", ""}), QStringLiteral("a,\"b,c\",,"));
}

TEST(SearchExport, EveryColumnInItsFixedOrderAndFormat) {
    TFenroOptions o;
    // Every label, asked in another order and letter case: the fixed order wins.
    QStringList asked = ExportColumnLabels();
    // Reversing and lowering the labels makes sure that neither the order nor the spelling of the
    // request reaches the heading line; both come from the fixed list.
    std::reverse(asked.begin(), asked.end());
    for (QString& l : asked)
        l = l.toLower();
    o.ExportFields() = asked;
    // Element columns behave differently from the fixed ones: they keep the order and the letter
    // case asked for, as the end of the expected heading shows.
    o.ExportElements() = {"mn", "FE", "CU", "c"};
    ExportContext ctx = MakeExportContext(o);
    // The date, time and site number are overwritten so that the expected line doesn't depend on
    // the clock or the installation. The site number comes out as the 7 under ZYN Company No.
    ctx.runDate = QStringLiteral("03/15/2025");
    ctx.runTime = QStringLiteral("14:05:09");
    ctx.siteNumber = 7;
    // Date, Time and Material Name are written in any case and aren't counted here, nor are the
    // elements. A full line thus has 3 + 44 + 4 = 51 cells.
    ASSERT_EQ(ctx.columns.size(), 44u);
    EXPECT_EQ(CsvLine(ExportHeader(ctx)),
              QStringLiteral(
                  "Date,Time,Material Name,Lot Number,Account Number,File Name,Class Code,Vendor Code,"
                  "Vendor Desc,Location,Material Description,Available for Use,Available Qty,Book Quantity,"
                  "Reserved Quantity,Avail - Reserved,Book - Reserved,Re-order Point,Actual Cost/Lb,"
                  "Optimizing Cost/Lb,Std.Cost/Lb,Total Actual Cost,Total Std.Cost,Material Type,"
                  "Purchase Order,Date Received,Time Received,Date Last Used,Material Age Days,"
                  "Material Recovery,Tag/Tally Number,Balance Element,ZYN License No.,ZYN Company No.,"
                  "Minimum Usage,Maximum Usage %,Furnace Codes,Print Order,Usage Codes,Comment-1,"
                  "Comment-2,Solution Accuracy,Unit Weight,Unit Name,Solve for Units,Source,License #,"
                  "mn,FE,CU,c"));

    // Carbon is listed twice on purpose: the export takes the first entry, 0.25, and not 0.9. "Mn"
    // is asked for as "mn", so the lookup has to ignore letter case.
    TFenroTuq m = material("HMS1", {{"C", 0.25f}, {"Mn", 0.654321f}, {"C", 0.9f}}, "FE", 98.5f);
    m.SetLot(QStringLiteral("L1001"));
    m.SetAcct(QStringLiteral("10100"));
    m.SetFile_X(QStringLiteral("INV"));
    m.SetClass_X(QStringLiteral("SCRAP"));
    m.SetVendor(QStringLiteral("MIDSCR"));
    m.SetLoc(QStringLiteral("YARD-A"));
    m.SetLname(QStringLiteral("Heavy, melt"));
    m.SetWa(QStringLiteral("y"));
    // The derived quantities come from these values: 1234.5 - 34.5 = 1200 available less reserved,
    // and 2000 - 34.5 = 1965.5 book less reserved.
    m.SetQuant(1234.5f);
    m.SetBquant(2000);
    m.SetRes(34.5f);
    m.SetReopt(10);
    m.SetCost(0.085f);
    // Costs and analyses are written with up to five decimals and no trailing zeros: this one
    // becomes 0.12346, while 0.5 stays 0.5.
    m.SetOcost(0.1234567f);
    m.SetStcost(0.5f);
    // The total actual cost is worked out from this price and not from the cost set above: 1234.5
    // x 0.1 = 123.45. The total standard cost is 1234.5 x 0.5 = 617.25.
    m.SetOrg_Cost_Lb(0.1f);
    m.SetMtype(QStringLiteral("SC"));
    m.SetPrityp(QStringLiteral("PO-1"));
    m.SetDrec(QStringLiteral("03/02/26"));
    m.SetR_Time(QStringLiteral("07:30"));
    m.SetR_ss(QStringLiteral("15"));
    m.SetDlast(QStringLiteral("13/45/26")); // no date: 0 days, and the export goes on
    // Recovery gets two decimals, and the exact half goes up: 92.125 is written as 92.13.
    m.SetMrecv(92.125f);
    m.SetTag(QStringLiteral("T1"));
    m.SetZyn_Lic_No(QStringLiteral("00A01"));
    m.SetMinuse(1.5f);
    m.SetMaxuse(100);
    m.SetFcodes(1, QStringLiteral("A"));
    // The second furnace code is left empty. Its place is kept as a blank, giving "A C", so the
    // position of a code can still be read from the cell.
    m.SetFcodes(3, QStringLiteral("C"));
    m.SetRank(QStringLiteral("3"));
    m.SetMatusc(QStringLiteral("CIF"));
    m.SetComent(1, QStringLiteral("says \"keep dry\""));
    m.SetComent(2, QStringLiteral("second"));
    m.SetAcurcy(2);
    m.SetPunit(0); // the unit weight is then available less reserved
    // The leading blanks are gone in the expected "LB". CsvCell would have kept them, so they are
    // removed before the cell gets there.
    m.SetUnam(QStringLiteral("  LB"));
    m.SetRunits(QStringLiteral("n"));
    m.SetXxx(QStringLiteral("SRC"));
    // Text fields as a loaded record holds them: full width.
    TFenroTuqs c;
    *c.Add() = m;
    QTemporaryDir tmp;
    ASSERT_TRUE(c.SaveToDataFile(tmp.path() + "/f.tuq", false));
    ASSERT_TRUE(c.LoadFromDataFile(tmp.path() + "/f.tuq", false));
    // In the last four cells FE is the balance value 98.5, which is not in the chemistry list, and
    // CU is empty because the record has none. An empty cell keeps "not analysed" apart from a
    // value of 0.
    EXPECT_EQ(
        CsvLine(ExportCells(ctx, *c.Items(0))),
        QStringLiteral("03/15/2025,14:05:09,HMS1,L1001,10100,INV,SCRAP,MIDSCR,,YARD-A,\"Heavy, melt\",Y-es,"
                       "1234.50,2000.00,34.50,1200.00,1965.50,10.00,0.085,0.12346,0.5,123.45,617.25,SC,PO-1,"
                       "03/02/26,07:3015,13/45/26,0,92.13,T1,FE,00A01,7,1.5,100,A C,3,CIF,"
                       "\"says \"\"keep dry\"\"\",second,2,1200,LB,No,SRC,00A01,0.65432,98.5,,0.25"));
}

// ---- the report lines ----

TEST(SearchReports, LinesAndHeadersAsTheyArePrinted) {
    EXPECT_EQ(
        SearchReportHeader(2, QStringLiteral("03/15/25"), QStringLiteral("14:05")),
        (QStringList{"       F E N R O  S E A R C H  R E P O R T                   Date : 03/15/25",
                     " Page   2                                                    Time : 14:05", " ",
                     "        Material   Lot        Account Class                                       ",
                     "        Name       Number     Number  Code    Available   Reserved   Location", " "}));
    // Quantities are printed with one decimal and thousands commas, right-aligned: 1234.56 becomes
    // 1,234.6. The text fields arrive with their storage blanks and must still land in their
    // columns.
    EXPECT_EQ(
        SearchReportLine(7, QStringLiteral("HMS1      "), QStringLiteral("L1001     "),
                         QStringLiteral("10100"), QStringLiteral("SCRAP "), 250000, 1234.56f,
                         QStringLiteral("YARD-A  ")),
        QStringLiteral("    7.  HMS1       L1001      10100   SCRAP   250,000.0    1,234.6   YARD-A  "));
    // An exact half rounds up here as well: 1,234,567.25 is printed as 1,234,567.3.
    EXPECT_EQ(SearchReportTotals(1234567.25, 0),
              (QStringList{"                                             ========== ==========",
                           "                                              1,234,567.3        0.0"}));

    // Five pieces to a line; the balance element out of its place and last.
    TFenroTuq m = material(
        "M", {{"C", 0.25f}, {"FE", 1}, {"MN", 0.5f}, {"SI", 0.2f}, {"P", 0.02f}, {"", 9}, {"S", 0.03f}}, "FE",
        97.0f);
    // The entry with a blank symbol is dropped. The FE entry of 1 gives way to the balance value
    // 97, so the balance element is printed once.
    EXPECT_EQ(SearchReportAnalysis(m),
              (QStringList{
                  "        C    -  0.25000 MN   -  0.50000 SI   -  0.20000 P    -  0.02000 S    -  0.03000 ",
                  "        FE   - 97.00000 "}));
    // Without a balance symbol there is no closing balance piece.
    EXPECT_EQ(SearchReportAnalysis(material("N", {{"C", 1}}, "")), QStringList{"        C    -  1.00000 "});

    EXPECT_EQ(
        ReceiptsReportHeader(1, QStringLiteral("Brixwell Works"), QStringLiteral("03/15/25"),
                             QStringLiteral("14:05")),
        (QStringList{" Page   1             Brixwell Works                        Date : 03/15/25",
                     "                       Entered Receipts Report              Time : 14:05", " ",
                     "        Material   Lot        Account     Quantity   Book        Receipts",
                     "        Name       Number     Number      Received   Quantity    Value ($)", " "}));
    // The two quantities come in as finished text and are just aligned, while the value is a
    // number and gets its two decimals here.
    EXPECT_EQ(ReceiptsReportLine(12, QStringLiteral("HMS1"), QStringLiteral("L1001"), QStringLiteral("10100"),
                                 QStringLiteral("1,000"), QStringLiteral("251,000"), 85.5f),
              QStringLiteral("   12.  HMS1       L1001      10100          1,000    251,000        85.50"));
    // The dollar sign stands directly before the amount and moves with its width, instead of
    // having a column of its own.
    EXPECT_EQ(ReceiptsReportTotals(QStringLiteral("1,000"), QStringLiteral("251,000"), 1234.5),
              (QStringList{"                                        ========== ========== ============",
                           "       Total Receipts                        1,000    251,000   $ 1,234.50"}));
    // An empty name leaves blanks in its place, so the date still follows at the right of the
    // line.
    EXPECT_EQ(DeleteReportHeader(3, QString(), QStringLiteral("03/15/25"), QStringLiteral("14:05"))[0],
              QStringLiteral(" Page   3                                                    Date : 03/15/25"));
    EXPECT_EQ(DeleteReportLine(1, QStringLiteral("TURN"), QStringLiteral("L1999"), QStringLiteral("INV"),
                               QStringLiteral("SCRAP"), QStringLiteral("0"), QStringLiteral("11/12/25"),
                               QStringLiteral("12/01/25")),
              QStringLiteral(
                  "    1.  TURN       L1999      INV        SCRAP             0  11/12/25   12/01/25  "));
}

// ---- the whole outputs over the sample installation ----

class SearchOutputTest : public DataModuleTest {
protected:
    void SetUp() override {
        DataModuleTest::SetUp(); // the spool files go into its folder "user"
        SpoolIntoInstallation();
    }
    // Sets the kind and the sort alone. Each test adds its own filters or selects all records, and
    // asks for the export when it wants one. Sorting by name gives the expected files a fixed row
    // order.
    static std::unique_ptr<TFenroOptions> Kind(TFileType t) {
        auto o = std::make_unique<TFenroOptions>();
        o->SetFileType(t);
        o->SetSort(QStringLiteral("Material Name"));
        return o;
    }
    QString csv() const { return tmp.path() + QStringLiteral("/Search.csv"); }
    QString spool(const char* name = "Spool.txt") const {
        return tmp.path() + QStringLiteral("/user/") + QLatin1String(name);
    }
    // Replaces the desktop shell for as long as the fixture lives, so no program is started. It
    // records each request and can be told to refuse one through openResult.
    platform::ScopedRecordingShell shell;
};

TEST_F(SearchOutputTest, ExportOfTwoElementRangesAndAClassRange) {
    // A description holding a comma and a quote.
    TFenroTuqs inv;
    ASSERT_TRUE(inv.LoadFromDataFile(home("Fenro.tuq"), false));
    inv.GetItemsByNameLot(QStringLiteral("SHRED"), QStringLiteral("L1004"))
        ->SetLname(QStringLiteral("Shred, \"A\""));
    // The data file and its pointer file are written together, so that the changed records and the
    // pointers to them stay in step for the search that follows.
    ASSERT_TRUE(inv.SaveToDataAndPtrFile(home("Fenro.tuq"), home("Matptr.tuq")));

    auto o = Kind(ftMaterial);
    o->SetExportFlag(true);
    addFilter(*o, "Class Code", "SCRAP", "SCRAP");
    addFilter(*o, "% of Analysis");
    // The description is asked for first, yet Lot Number comes before it in the file, because the
    // fixed column order applies here too.
    o->ExportFields() = {"Material Description", "Lot Number", "Available Qty", "Actual Cost/Lb",
                         "Material Age Days"};
    o->ExportElements() = {"C", "MN", "FE"};
    // These ranges take effect because the analysis filter was added above. HMS1 passes with C
    // 0.25 and MN 0.65; HMS2 passes with C at 0.3, exactly the maximum.
    const auto r = ranges({{"C", 0.1, 0.3}, {"MN", 0.4, 0.7}});
    ASSERT_TRUE(dm->OutputSearchResults(*o, r));
    EXPECT_EQ(
        QString::fromLatin1(ReadAll(csv())),
        QStringLiteral(
            "Date,Time,Material Name,Lot Number,Material Description,Available Qty,Actual Cost/Lb,"
            "Material Age Days,C,MN,FE\r\n"
            "03/15/2025,14:05:09,HMS1,L1001,Heavy melt No.1,250000.00,0.085,0,0.25,0.65,98.33\r\n"
            "03/15/2025,14:05:09,HMS2,L1002,Heavy melt No.2,180000.00,0.078,0,0.3,0.6,98.27\r\n"
            "03/15/2025,14:05:09,SHRED,L1004,\"Shred, \"\"A\"\"\",210000.00,0.095,0,0.15,0.45,99.025\r\n"));
    ASSERT_EQ(shell->calls.size(), 1u);
    EXPECT_EQ(shell->calls[0].kind, platform::RecordingShell::Kind::OpenDocument);
    // Canonical paths are compared because the same file may be named with other separators or
    // through a link.
    EXPECT_EQ(QFileInfo(shell->calls[0].program).canonicalFilePath(), QFileInfo(csv()).canonicalFilePath());
    EXPECT_EQ(dlg->count(), 0);

    // Filters that take nothing: the header alone, still opened.
    addFilter(*o, "Lot Number", "ZZ", "");
    // Cleared so that the count below covers the next run alone.
    shell->calls.clear();
    EXPECT_TRUE(dm->OutputSearchResults(*o, r));
    EXPECT_EQ(ReadAll(csv()).count('\n'), 1);
    EXPECT_EQ(shell->calls.size(), 1u);
    // A shell that refuses: False without a message.
    shell->openResult = false;
    // The result follows the shell's answer. Since no message appears, a caller that wants to tell
    // the user has to act on the False itself.
    EXPECT_FALSE(dm->OutputSearchResults(*o, r));
    EXPECT_EQ(dlg->count(), 0);
}

TEST_F(SearchOutputTest, ExportOfAnEmptyKindAndAnUnwritableFile) {
    // A kind whose file holds no live material.
    TFenroTuqs dummy;
    ASSERT_TRUE(dummy.LoadFromDataFile(home("Dummy.tuq"), false));
    // With its pointer set to 0 a record no longer counts as live, so the file still holds records
    // but the search finds none to export.
    for (int i = 0; i < dummy.Count(); ++i)
        dummy.Items(i)->SetNptr(0);
    ASSERT_TRUE(dummy.SaveToDataAndPtrFile(home("Dummy.tuq"), home("Dumptr.tuq")));
    auto o = Kind(ftDummyFile);
    o->SetExportFlag(true);
    o->SetSelectAllRecords(true);
    EXPECT_TRUE(dm->OutputSearchResults(*o, {}));
    // This differs from filters that take nothing, as in the test before: there the header was
    // opened without a message. Here the user gets the message and the file isn't opened, although
    // the header is written and the result is True.
    EXPECT_EQ(dlg->texts(), QStringList{"No records found to export..."});
    EXPECT_EQ(ReadAll(csv()), QByteArray("Date,Time,Material Name\r\n"));
    EXPECT_TRUE(shell->calls.empty());

    // Search.csv a folder: the warning, False, nothing opened.
    QFile::remove(csv());
    // A folder of that name can't be opened for writing, whatever rights the test runs with. The
    // file from the first run has to be removed beforehand, or mkdir would fail.
    ASSERT_TRUE(QDir(tmp.path()).mkdir(QStringLiteral("Search.csv")));
    dlg->clear();
    auto inv = Kind(ftMaterial);
    inv->SetExportFlag(true);
    inv->SetSelectAllRecords(true);
    EXPECT_FALSE(dm->OutputSearchResults(*inv, {}));
    EXPECT_EQ(
        dlg->texts(),
        QStringList{
            QStringLiteral("The export file is currently in use: [%1]\rClose file and retry.").arg(csv())});
    EXPECT_TRUE(shell->calls.empty());

    // A kind whose file is missing: the loader's message, False, nothing written.
    QFile::remove(home("Pure.tuq"));
    dlg->clear();
    auto pure = Kind(ftPureQuotedMarketPurchased);
    pure->SetExportFlag(true);
    EXPECT_FALSE(dm->OutputSearchResults(*pure, {}));
    EXPECT_EQ(dlg->count(), 1);
}

TEST_F(SearchOutputTest, SpooledReportOfTheExpiredYearsListsEachMaterialOnce) {
    auto o = Kind(ftExpiredMaterial);
    // The search spans several yearly files, and a material that occurs in more than one of them
    // must still give a single numbered line.
    o->SetExpiredFiles(2023, 2025);
    o->SetSelectAllRecords(true);
    o->DisplayMaterialAnalysis = true;
    ASSERT_TRUE(dm->OutputSearchResults(*o, {}));
    // The analysis lines carry no number and don't disturb the count. The total is 800 + 150 +
    // 1,200 + 2,500 = 4,650. The closing blank line belongs to the report, and tests that count
    // lines have to include it.
    EXPECT_EQ(QString::fromLatin1(ReadAll(spool())),
              QStringLiteral(
                  "       F E N R O  S E A R C H  R E P O R T                   Date : 03/15/25\r\n"
                  " Page   1                                                    Time : 14:05\r\n"
                  " \r\n"
                  "        Material   Lot        Account Class                                       \r\n"
                  "        Name       Number     Number  Code    Available   Reserved   Location\r\n"
                  " \r\n"
                  "    1.  BUSHL      L0950      10100   SCRAP       800.0        0.0   YARD-B  \r\n"
                  "        C    -  0.08000 MN   -  0.34000 FE   - 99.58000 \r\n"
                  "    2.  FECR       H2207      10300   ALLOY       150.0        0.0   BIN-05  \r\n"
                  "        CR   - 64.00000 C    -  7.40000 FE   - 28.60000 \r\n"
                  "    3.  HMS1       L0881      10100   SCRAP     1,200.0        0.0   YARD-A  \r\n"
                  "        C    -  0.25000 CU   -  0.33000 FE   - 99.42000 \r\n"
                  "    4.  LIME       F0412      10400   FLUX      2,500.0        0.0   SILO-1  \r\n"
                  "        MGO  -  1.40000 CAO  - 98.60000 \r\n"
                  "                                             ========== ==========\r\n"
                  "                                                4,650.0        0.0\r\n"
                  " \r\n"));
    ASSERT_EQ(shell->calls.size(), 1u);
    // The report is opened as text, while the export goes to whatever program handles the
    // document.
    EXPECT_EQ(shell->calls[0].kind, platform::RecordingShell::Kind::OpenAsText);
}

TEST_F(SearchOutputTest, ASpoolFileThatCannotBeWrittenIsReportedAndNothingIsShown) {
    ASSERT_TRUE(QDir(tmp.path() + QStringLiteral("/user")).mkdir(QStringLiteral("Spool.txt")));
    auto o = Kind(ftScrapChemistry);
    o->SetSelectAllRecords(true);
    // A report that can't be written still returns True, with the message as the only sign of
    // failure. The export returns False when its file can't be written, so callers can't treat the
    // two results alike.
    EXPECT_TRUE(dm->OutputSearchResults(*o, {}));
    EXPECT_EQ(dlg->texts(), QStringList{QStringLiteral("Error writing Spool.txt.")});
    for (const auto& c : shell->calls) EXPECT_NE(c.kind, platform::RecordingShell::Kind::OpenAsText);
}

TEST_F(SearchOutputTest, ASixtyMaterialReportStartsItsSecondPageAfterTheFiftieth) {
    TFenroTuqs mats;
    for (int i = 0; i < 60; ++i) {
        TFenroTuq* m = mats.Add();
        m->SetNptr(1);
        // The number is padded to three digits so that sorting by name gives the numeric order.
        // Without the zeros M10 would come before M2 and the line positions below would no longer
        // hold.
        m->SetName_X(QStringLiteral("M%1").arg(i, 3, 10, QLatin1Char('0')));
        m->SetLot(QStringLiteral("L1"));
        m->SetQuant(1);
    }
    ASSERT_TRUE(mats.SaveToDataAndPtrFile(home("Fenro.tuq"), home("Matptr.tuq")));
    auto o = Kind(ftMaterial);
    o->SetSelectAllRecords(true);
    ASSERT_TRUE(dm->OutputSearchResults(*o, {}));
    const QStringList lines = QString::fromLatin1(ReadAll(spool())).split(QStringLiteral("\r\n"));
    // 6 header lines, 50 materials, a blank line, the second page's header.
    EXPECT_TRUE(lines[55].startsWith(QStringLiteral("   50.  ")));
    EXPECT_EQ(lines[56], QStringLiteral(" "));
    EXPECT_TRUE(lines[58].startsWith(QStringLiteral(" Page   2 ")));
    EXPECT_TRUE(lines[63].startsWith(QStringLiteral("   51.  ")));
    // After the ten materials of the second page come two total lines, the closing blank line, and
    // the empty piece that split returns after the last line break: 77 in all.
    EXPECT_EQ(lines.size(), 6 + 50 + 1 + 6 + 10 + 2 + 1 + 1);
}

TEST_F(SearchOutputTest, ReceiptsAndDeleteReportsOnScreenOrOnDisk) {
    TFenroTuq m = material("HMS1", {});
    TMaterialList list;
    // The item refers to m, which therefore has to stay alive until the report is written. The
    // printed values are set on the item itself.
    TMaterialItem* a = list.Add(&m, 0);
    a->name = QStringLiteral("HMS1");
    a->lot = QStringLiteral("L1001");
    // This text doesn't reach the report: the account column of the expected line is blank, as m
    // has no account set.
    a->accptr = QStringLiteral("DUMMY");
    a->totalRecv = 1000;
    a->book_qty = 251000;
    a->costper = 0.085f;
    a->receiptValue = 85;
    list.Add(nullptr, 1); // no material: left out
    ASSERT_TRUE(dm->OutputReceiptsReport_Spool(list));
    const QStringList lines = QString::fromLatin1(ReadAll(spool())).split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 10);
    EXPECT_EQ(lines[6],
              QStringLiteral("    1.  HMS1       L1001                     1,000    251,000        85.00"));
    // The item without a material adds no line and nothing to the totals, so they equal the single
    // line above.
    EXPECT_EQ(lines[8],
              QStringLiteral("       Total Receipts                        1,000    251,000      $ 85.00"));
    EXPECT_EQ(shell->calls.size(), 1u);

    std::vector<TDeletedMatItem> deleted(1);
    deleted[0].Name = QStringLiteral("TURN");
    deleted[0].LotNo = QStringLiteral("L1999");
    // Custom option 57: "disk.dmp", nothing shown, an existing file replaced without a question.
    {
        TDirectTuq d;
        ASSERT_TRUE(d.Execute(home("direct.tuq")));
        d.SetCustOpt(57, QStringLiteral("Y"));
        // The changed option is saved to both files, so that the data module created below finds
        // it.
        ASSERT_TRUE(d.SaveToDataFile(home("direct.tuq"), false));
        ASSERT_TRUE(d.SaveCustomTuqFromDataFile(home("custom.tuq"), false));
    }
    // Shop is shared by all data modules. It is reset so that nothing set up for the fixture's own
    // module carries over into the second one.
    Shop = TShopRecord();
    ASSERT_TRUE(QDir::setCurrent(tmp.path())); // where zyn.ini is
    // The fixture's data module was set up before the option was changed, so a second one is
    // created, with the installation as the current folder.
    TDM withOption;
    // disk.dmp is looked for in the folder "user" below, so that has to be the current folder
    // before the report is written.
    ASSERT_TRUE(QDir::setCurrent(tmp.path() + QStringLiteral("/user")));
    // Makes sure the option was really picked up. Otherwise the report would go to the screen, and
    // the checks below would fail for a misleading reason.
    ASSERT_TRUE(withOption.DirEdCustOptionDisablePrintReport());
    // The old content shows that the file is replaced: were it kept or added to, the title and the
    // first material wouldn't be at the lines checked below.
    ASSERT_TRUE(WriteAll(spool("disk.dmp"), "old"));
    shell->calls.clear();
    ASSERT_TRUE(withOption.OutputDeleteReport_Spool(deleted));
    EXPECT_TRUE(shell->calls.empty());
    EXPECT_EQ(dlg->count(), 0);
    const QStringList disk = QString::fromLatin1(ReadAll(spool("disk.dmp"))).split(QStringLiteral("\r\n"));
    ASSERT_GE(disk.size(), 8);
    EXPECT_EQ(disk[1],
              QStringLiteral("                       Delete Zero Balance Materials         Time : 14:05"));
    EXPECT_TRUE(disk[6].startsWith(QStringLiteral("    1.  TURN       L1999      ")));
    // The delete report has no totals, so the blank closing line follows the last material
    // directly.
    EXPECT_EQ(disk[7], QStringLiteral(" "));
    // The form that takes a plain vector of items accepts an empty one: it returns True and, with
    // the option on, shows nothing.
    ASSERT_TRUE(withOption.OutputReceiptsReport_Spool(std::vector<TMaterialItem*>{}));
    EXPECT_TRUE(shell->calls.empty());
}
