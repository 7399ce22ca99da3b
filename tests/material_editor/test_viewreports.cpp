// The material viewer's reports: the raw material report and the detail report pinned byte by
// byte for small fixtures, the page cutting of the raw report as a table of cases, the lookup
// against the collection's own, the spool file that cannot be written, and the print options
// dialog driven in process.
#include "TestSupport.h"
#include "config/uDirectTuq.h"
#include "dmFenro.h"
#include "platform/DataGrid.h"
#include "platform/Shell.h"
#include "records/uFenroTuq.h"
#include "uChemPrintOptions.h"
#include "uViewReports.h"
#include "util/uLogFile.h"

#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <array>

using testing_support::ExpectSameBytes;
using testing_support::ReadAll;
using testing_support::WriteAll;

namespace {

// The month and day differ, so a swapped date would show: it prints as 03/05/26. The seconds are
// there to be dropped, since the time prints as 14:07.
const QDateTime kNow(QDate(2026, 3, 5), QTime(14, 7, 41));
// LogClock is a plain function pointer, so the fixed time has to come from a free function and not
// from a lambda that captures.
QDateTime fixedClock() {
    return kNow;
}

// One element symbol with its analysis. The symbol is a borrowed pointer, so the text behind it
// must live until addMaterial has run.
struct El {
    const char* sym;
    float val;
};

// Adds a record to the collection and returns a pointer to it, so a test can set further fields.
// Symbols, names and balance elements go in exactly as given, which lets a test pass padded or
// lower-case text. An nptr of 0 makes the record count as deleted for the lookups; the default of
// 1 makes it live.
TFenroTuq* addMaterial(TFenroTuqs& tuqs, const QString& name, const QString& lot, std::vector<El> els,
                       const QString& bal = "FE", float balan = 97.5f, int nptr = 1) {
    TFenroTuq* m = tuqs.Add();
    m->SetNptr(nptr);
    m->SetName_X(name);
    m->SetLot(lot);
    m->SetBal(bal);
    m->SetBalan(balan);
    m->SetNel(quint16(els.size()));
    for (size_t k = 0; k < els.size(); ++k) {
        // The element slots of a record count from 1, while the vector counts from 0.
        m->SetElmt(int(k) + 1, QLatin1String(els[k].sym));
        m->SetAnal(int(k) + 1, els[k].val);
    }
    return m;
}

// Builds E1 to En. Because the number in the name is the position, the paging test can turn a
// printed heading back into its place in the list.
QStringList symbols(int n) {
    QStringList s;
    for (int i = 1; i <= n; ++i)
        s << QStringLiteral("E%1").arg(i);
    return s;
}

// Builds grid rows numbered from 1 that match the materials M1/L1, M2/L2 and so on. The weight is
// filled in, so the report has no need to take it from a material.
std::vector<TViewReportRow> rows(int n) {
    std::vector<TViewReportRow> r;
    for (int i = 1; i <= n; ++i)
        r.push_back({i, QStringLiteral("M%1").arg(i), QStringLiteral("L%1").arg(i), QStringLiteral("1,000")});
    return r;
}

// Runs with the report clock, the company name and the current folder of the test.
class ViewReportTest : public testing_support::TempDirTest {
protected:
    // The clock, the company name and the current folder belong to the whole process, so the old
    // values are saved before being replaced. The folder comes last because a failed ASSERT leaves
    // the method at once, and by then everything TearDown puts back has been saved.
    void SetUp() override {
        m_clock = LogClock;
        LogClock = fixedClock;
        m_cname = DirectTuq.Cname();
        DirectTuq.SetCname("ACME STEEL");
        m_cwd = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(tmp.path()));
    }
    // Undoes SetUp in reverse order. Without this, later tests in the same process would run with
    // the fixed clock, the test's company name and a temporary current folder.
    void TearDown() override {
        QDir::setCurrent(m_cwd);
        DirectTuq.SetCname(m_cname);
        LogClock = m_clock;
    }
    // The report functions are given no path in most tests and write Spool.txt into the current
    // folder, which SetUp has made the test's own folder.
    QString spool() const { return path("Spool.txt"); }
    // Records the requests to open the spool file, so that a test can check which file was shown,
    // and whether one was shown at all.
    platform::ScopedRecordingShell shell;

private:
    QDateTime (*m_clock)() = nullptr;
    QString m_cname, m_cwd;
};

} // namespace

// The grid supplies the name, lot and weight as printed text, and the collection supplies only the
// analyses. Row 3 therefore keeps its lower-case spelling yet gets the values of SHRED/L1. GONE
// has no live record, so its row ends after the weight. NI is in no material and leaves its
// nine-character cell blank.
TEST_F(ViewReportTest, RawReportPinnedWithBalanceDeletedRowsAndWideValues) {
    TFenroTuqs tuqs;
    // Same name and lot as the next record but with C at 9.0 and a balance of 1.0. If the search
    // stopped at the first match without looking at Nptr, these values would appear in rows 1 and
    // 3.
    addMaterial(tuqs, "SHRED", "L1", {{"C", 9.0f}}, "FE", 1.0f, 0); // a deleted twin comes first
    // FE is not among the elements here. Its column is filled from the balance element and prints
    // 97.50000.
    addMaterial(tuqs, "SHRED", "L1", {{"C    ", 0.25f}, {"MN", 1.5f}});
    addMaterial(tuqs, "GONE", "L2", {{"C", 0.5f}}, "FE", 97.5f, 0);
    // Values too wide for their column are printed whole and push the rest of the line to the
    // right. The weight has 13 characters in a column of 9, so what follows moves by 4. The
    // padded, mixed-case balance symbol must still match FE.
    addMaterial(tuqs, "BIG", "L4", {{"C", 123456.5f}, {" MN", 2.0f}}, " Fe ", 60.0f);
    const std::vector<TViewReportRow> grid = {{1, "SHRED", "L1", "1,235"},
                                              {2, "GONE", "L2", "500"},
                                              {3, "shred ", "l1", "1,235"},
                                              {4, "BIG", "L4", "1,234,567,890"}};
    ASSERT_TRUE(RawMaterialReport_Spool(grid, {"C", "MN", "FE", "NI"}, "Portrait", tuqs));
    ExpectSameBytes(ReadAll(spool()),
                    "                       ACME STEEL                            Date : 03/05/26\r\n"
                    "          R A W   M A T E R I A L   R E P O R T                   Time : 14:07\r\n"
                    "    Page   1\r\n"
                    " \r\n"
                    "       Material   Lot           Weight\r\n"
                    "       Name       Number        Avail.      C        MN       FE       NI  \r\n"
                    " \r\n"
                    "    1. SHRED      L1             1,235   0.25000  1.50000 97.50000         \r\n"
                    "    2. GONE       L2               500 \r\n"
                    "    3. shred      l1             1,235   0.25000  1.50000 97.50000         \r\n"
                    "    4. BIG        L4         1,234,567,890  123456.50000  2.00000 60.00000         \r\n"
                    " \r\n"
                    " \r\n");
    // Exactly one request to open the file, with the absolute path, so it does not depend on the
    // current folder of whatever opens it. No message may appear on success.
    ASSERT_EQ(shell->calls.size(), 1u);
    EXPECT_EQ(shell->calls[0].kind, platform::RecordingShell::Kind::OpenAsText);
    EXPECT_EQ(shell->calls[0].program, QFileInfo(spool()).absoluteFilePath());
    EXPECT_EQ(dlg->count(), 0);
}

// A portrait page holds 50 rows and 10 elements, a landscape page 35 rows and 13 elements. When
// both run over, the element pages of one block of rows come first and then the next rows: 36 rows
// with 14 elements give rows 1-35 twice, then row 36 twice, which makes four pages. The page
// number runs on through all of them.
TEST_F(ViewReportTest, RawReportPagesRunOnAcrossRowAndElementPages) {
    struct Case {
        const char* name;
        const char* orientation;
        int rows, symbols;
        // per page: first and last row number printed, first and last symbol in its header
        std::vector<std::array<int, 4>> pages;
    } cases[] = {
        {"14 elements in landscape", "Landscape", 3, 14, {{1, 3, 1, 13}, {1, 3, 14, 14}}},
        {"13 elements in landscape", "Landscape", 3, 13, {{1, 3, 1, 13}}},
        {"51 rows in portrait", "Portrait", 51, 2, {{1, 50, 1, 2}, {51, 51, 1, 2}}},
        {"36 rows and 14 elements in landscape",
         "Landscape",
         36,
         14,
         {{1, 35, 1, 13}, {1, 35, 14, 14}, {36, 36, 1, 13}, {36, 36, 14, 14}}},
        {"no orientation is portrait: 10 elements a page", "", 2, 11, {{1, 2, 1, 10}, {1, 2, 11, 11}}},
        {"no element chosen", "Portrait", 2, 0, {{1, 2, 0, 0}}},
        {"no rows", "Landscape", 0, 3, {}},
    };
    // One collection of 51 materials serves all the cases, since the longest case prints 51 rows.
    // Each material carries all 14 elements, so a blank cell can only come from a paging error.
    TFenroTuqs tuqs;
    for (int i = 1; i <= 51; ++i) {
        std::vector<El> els;
        static const QByteArray names[] = {"E1", "E2", "E3",  "E4",  "E5",  "E6",  "E7",
                                           "E8", "E9", "E10", "E11", "E12", "E13", "E14"};
        for (const QByteArray& n : names)
            els.push_back({n.constData(), float(i)});
        addMaterial(tuqs, QStringLiteral("M%1").arg(i), QStringLiteral("L%1").arg(i), els);
    }
    const TLiveMaterialLookup live(tuqs);
    const auto find = [&](const QString& n, const QString& l) { return live.Find(n, l); };
    // Captures the row number of a material line. The names all begin with M, so headings and
    // blank lines do not match.
    static const QRegularExpression rowLine("^ *(\\d+)\\. M");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList sym = symbols(c.symbols);
        const QStringList lines =
            RawMaterialReportLines(rows(c.rows), sym, c.orientation, "ACME", kNow, find);
        std::vector<std::array<int, 4>> got;
        qsizetype rowLines = 0;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // The page line is the third of the seven header lines. Counted from it, the headings
            // are at i + 3 and the first material row is at i + 5.
            if (!lines[i].startsWith("    Page   ")) continue;
            EXPECT_EQ(lines[i], QStringLiteral("    Page   %1").arg(got.size() + 1));
            // The element cells begin at character 39 and are 9 wide. With no element chosen
            // nothing follows that point, and both symbol numbers of the page stay 0.
            const QStringList heads = lines[i + 3].mid(39).split(' ', Qt::SkipEmptyParts);
            std::array<int, 4> p{0, 0, heads.isEmpty() ? 0 : int(sym.indexOf(heads.first()) + 1),
                                 heads.isEmpty() ? 0 : int(sym.indexOf(heads.last()) + 1)};
            // The rows of a page end at the first line holding a single blank, which is the first
            // of the two lines that close each page.
            for (qsizetype j = i + 5; j < lines.size() && lines[j] != " "; ++j) {
                const auto m = rowLine.match(lines[j]);
                ASSERT_TRUE(m.hasMatch()) << lines[j].toStdString();
                const int no = m.captured(1).toInt();
                // Row numbers start at 1, so 0 can stand for a first row not yet seen.
                if (!p[0]) p[0] = no;
                p[1] = no;
                // Material i holds the value i for every element.
                QString values;
                // Builds the expected cells from the row number: row 7 must show 7.00000 once per
                // heading, right-aligned in 8 characters after a blank. This catches a row that
                // took its values from another material.
                for (qsizetype k = 0; k < heads.size(); ++k)
                    values += " " + QStringLiteral("%1.00000").arg(no).rightJustified(8);
                EXPECT_EQ(lines[j].mid(39), values) << lines[j].toStdString();
                ++rowLines;
            }
            got.push_back(p);
        }
        EXPECT_EQ(got, c.pages);
        EXPECT_EQ(lines.size(), qsizetype(c.pages.size()) * 9 + rowLines); // 7 header lines, 2 blank
    }
}

TEST_F(ViewReportTest, DetailReportPinnedNineElementsFourFourOne) {
    TFenroTuqs tuqs;
    // The balance is given with more digits than a float keeps. The nearest float to 97.123456
    // prints as 97.123459 at six decimals, and that is the text pinned below.
    TFenroTuq* m = addMaterial(tuqs, "SHRED", "L1",
                               {{"C", 0.25f},
                                {"MN", 1.5f},
                                {"SI", 0.3f},
                                {"P", 0.02f},
                                {"S", 0.01f},
                                {" CU ", 0.2f},
                                {"NI", 0.1f},
                                {"CR", 0.15f},
                                {"XX", 2.0f}},
                               "FE", 97.123456f);
    m->SetFile_X("INV");
    m->SetClass_X("SCRAP");
    m->SetPrityp("PO123");
    m->SetAcct("1001");
    m->SetReopt(12.5f);
    m->SetMtype("RM");
    m->SetDrec("03/01/26");
    m->SetR_Time("09:15");
    m->SetR_ss(":30");
    m->SetDlast("03/04/26");
    m->SetCost(0.125f);
    m->SetOcost(0.1f);
    m->SetStcost(0.11f);
    m->SetQuant(1234.5f);
    m->SetRes(34.5f);
    m->SetBquant(1500);
    m->SetPunit(0); // the unit weight is then Quant - Res
    m->SetUnam("BOX");
    m->SetMatusc("ABC");
    m->SetRunits("n");
    m->SetMinuse(1000);
    m->SetAcurcy(3);
    m->SetMaxuse(100);
    m->SetMrecv(95.5f);
    m->SetWa("Y");
    m->SetLoc("YARD1");
    m->SetRank("2");
    m->SetVendor("V01");
    m->SetFcodes(1, "A");
    m->SetFcodes(2, "B");
    m->SetTag("T123");
    m->SetLname("Heavy melt");
    m->SetZyn_Lic_No("A0001");
    m->SetComent(1, "First");

    TInvQtyOpt inv = TDM::DefaultInvQtyOpt();
    inv.Disply_Format = "#,###,##0.00"; // a site with two decimals shows them as the edit form does
    // The list is both read and extended by the call. Symbols are compared without regard to case
    // or padding, so mn and " CU " are not added again, while XX is unknown and goes to the end.
    QStringList chem = {"C", "mn", "SI", "P", "S", "CU", "NI", "CR"};
    const QStringList lines = ViewSelectedMatlLines(*m, kNow, inv, &chem);
    EXPECT_EQ(chem, (QStringList{"C", "mn", "SI", "P", "S", "CU", "NI", "CR", "XX"}));
    ASSERT_TRUE(ShowViewReport(lines));
    ExpectSameBytes(ReadAll(spool()),
                    "          R A W   M A T E R I A L   R E P O R T                   Date : 03/05/26\r\n"
                    "    Page   1                                                      Time : 14:07\r\n"
                    " \r\n"
                    "     Material Name        [SHRED     ]    Available Quantity    [    1,234.50]\r\n"
                    "     Lot Number           [L1        ]    Book Quantity         [    1,500.00]\r\n"
                    "     File name            [INV   ]        Quantity Reserved     [       34.50]\r\n"
                    "     Class Code           [SCRAP ]        P.O. Number           [PO123     ]\r\n"
                    "     Account Number       [1001 ]         Re-order Point        [     12.5]\r\n"
                    "     Material Type        [RM]            Date / Time Received  [03/01/26 09:15:30]\r\n"
                    "     Actual Cost/Lb       [0.12500   ]    Date Last Used        [03/04/26  ]\r\n"
                    "     Optimizing Cost/Lb   [0.10000   ]    Unit Weight           [1,200.00]\r\n"
                    "     Standard Cost/Lb     [0.11000   ]    Unit name (Desc)      [BOX     ]\r\n"
                    "     Material Usage Code  [ABC]           Solve for Units       [n     ]\r\n"
                    "     Minimum Solve Lb s   [  1,000]       Solution Accuracy     [3]\r\n"
                    "     Maximum Usage %      [    100]       Material Recovery %   [ 95.5]\r\n"
                    "     Available for use    [Y-es  ]        Location              [   YARD1]\r\n"
                    "     Print Order          [ 2]            Vendor Code           [V01   ]\r\n"
                    "     Furnace Codes        [AB   ]         Balance Element       [FE   ]\r\n"
                    "     Tag/Tally Number     [T123    ]      Balance Analysis      [97.123459]\r\n"
                    "     Material Description [Heavy melt     ] ZYN License Plate   [A0001]\r\n"
                    "     Material Comments    [First                                             ]\r\n"
                    "                          [                                                  ]\r\n"
                    " \r\n"
                    "    C     -  0.25000   MN    -  1.50000   SI    -  0.30000   P     -  0.02000   \r\n"
                    " \r\n"
                    "    S     -  0.01000   CU    -  0.20000   NI    -  0.10000   CR    -  0.15000   \r\n"
                    " \r\n"
                    "    XX    -  2.00000   \r\n"
                    " \r\n");

    // No elements: the analysis line is four blanks alone. A damaged count reads no further
    // than the 30 elements a record holds.
    m->SetNel(0);
    // The chemistry list may be null; the report is then built without collecting symbols.
    QStringList none = ViewSelectedMatlLines(*m, kNow, inv, nullptr);
    EXPECT_EQ(none.mid(none.size() - 2), (QStringList{"    ", " "}));
    m->SetNel(400);
    // The sum is 23 lines up to the blank line before the analyses, 8 lines for 30 elements at
    // four a line, 7 blank lines between those and 1 at the end, 39 in all.
    EXPECT_EQ(ViewSelectedMatlLines(*m, kNow, inv, &chem).size(), 23 + 8 + 7 + 1);
    EXPECT_EQ(chem.size(), 9); // the blank symbols of the damaged record are not added
}

// Runs each cost under both quantity formats and expects the same text from each, with rounding to
// five decimals: 2.123456 becomes 2.12346.
TEST_F(ViewReportTest, DetailReportCostsKeepFiveDecimalsWhateverTheQuantityFormat) {
    // Costs are not quantities: a site that shows whole pounds still sees its costs.
    struct Case { float cost; const char* shown; } cases[] = {
        {0.12f, "0.12000"}, {0.0f, "0.00000"}, {-0.3f, "-0.30000"}, {2.123456f, "2.12346"}, {1234.5f, "1234.50000"}};
    for (const char* qtyFormat : {"#,###,##0", "#,###,##0.00"}) {
        TInvQtyOpt inv = TDM::DefaultInvQtyOpt();
        inv.Disply_Format = QString::fromLatin1(qtyFormat);
        for (const Case& c : cases) {
            TFenroTuqs tuqs;
            TFenroTuq* m = addMaterial(tuqs, "BUSHL", "L1", {});
            m->SetCost(c.cost);
            m->SetOcost(c.cost);
            m->SetStcost(c.cost);
            const QStringList lines = ViewSelectedMatlLines(*m, kNow, inv, nullptr);
            // The negative width pads on the right to ten characters. The brackets are part of the
            // search, so a cost that is cut, shifted or wider than its cell does not match;
            // 1234.50000 just fills it.
            const QString cell = QStringLiteral("[%1]").arg(QLatin1String(c.shown), -10);
            for (const char* label : {"Actual Cost/Lb", "Optimizing Cost/Lb", "Standard Cost/Lb"}) {
                // Each label must be on exactly one line, otherwise the check could be reading the
                // wrong cost.
                const QStringList line = lines.filter(QLatin1String(label));
                ASSERT_EQ(line.size(), 1) << label;
                EXPECT_TRUE(line[0].contains(cell)) << qtyFormat << " " << label << ": " << line[0].toStdString();
            }
        }
    }
}

// A deleted record counts as not found: the call returns false before any file is written or
// opened. The second half shows that case and trailing blanks in the request do not matter, and
// that the report prints the stored spelling NEW.
TEST_F(ViewReportTest, DetailRunFindsTheLiveMaterialOrDoesNothing) {
    TFenroTuqs tuqs;
    addMaterial(tuqs, "OLD", "L1", {{"C", 1.0f}}, "FE", 99.0f, 0);
    addMaterial(tuqs, "NEW", "L2", {{"C", 0.5f}});
    EXPECT_FALSE(ViewSelectedMatl_Spool("OLD", "L1", tuqs));
    EXPECT_FALSE(QFile::exists(spool()));
    EXPECT_TRUE(shell->calls.empty());
    ASSERT_TRUE(ViewSelectedMatl_Spool("new ", "l2", tuqs));
    EXPECT_TRUE(ReadAll(spool()).contains("[NEW       ]"));
    EXPECT_TRUE(ReadAll(spool()).contains("    C     -  0.50000   \r\n"));
    ASSERT_EQ(shell->calls.size(), 1u);
}

TEST_F(ViewReportTest, SpoolFileThatCannotBeWrittenSaysSoAndShowsNoOldReport) {
    // Forty rows in landscape run to two pages, far more text than the size limit of 100 used
    // further down lets through. No lookup is passed; the rows then print without analyses.
    const QStringList lines = RawMaterialReportLines(rows(40), symbols(3), "Landscape", "ACME", kNow, {});
    // A folder in the way.
    ASSERT_TRUE(QDir(tmp.path()).mkdir("Spool.txt"));
    EXPECT_FALSE(ShowViewReport(lines));
    EXPECT_EQ(dlg->texts(), QStringList{"Error writing Spool.txt."});
    EXPECT_TRUE(shell->calls.empty());
    // A full disk with an older report under the name: kept whole and not shown as this one.
    const QString other = path("other.txt");
    ASSERT_TRUE(WriteAll(other, "old report\r\n"));
    {
        // The limit holds only inside this block, so that reading the old file back afterwards is
        // not affected by it.
        testing_support::FileSizeLimit full(100);
        EXPECT_FALSE(ShowViewReport(lines, other));
    }
    EXPECT_EQ(ReadAll(other), "old report\r\n");
    // The count includes the message from the folder case, so the second failure must have added
    // exactly one of its own.
    EXPECT_EQ(dlg->count(), 2);
    EXPECT_TRUE(shell->calls.empty());
}

// TLiveMaterialLookup must return the same record as GetItemsByNameLot, compared by pointer and
// not by content. The balances 1 to 8 differ so that a record can be told from its twins. The
// queries cover case, leading and trailing blanks, a tab, empty text and a name one letter longer
// than a stored one.
TEST(ViewReportLookup, AnswersAsTheCollectionsOwnSearch) {
    TFenroTuqs tuqs;
    addMaterial(tuqs, "HMS", "A1", {}, "FE", 1, 0);
    addMaterial(tuqs, "HMS", "A1", {}, "FE", 2);
    addMaterial(tuqs, "hms", "a1", {}, "FE", 3);
    addMaterial(tuqs, " HMS", "A1", {}, "FE", 4);
    addMaterial(tuqs, QString::fromUtf8("FONTÉ"), "B", {}, "FE", 5);
    addMaterial(tuqs, "PIG", "", {}, "FE", 6, 2);
    addMaterial(tuqs, "HM?", "C", {}, "FE", 7);
    addMaterial(tuqs, "TENLETTERS", "C", {}, "FE", 8);
    const TLiveMaterialLookup live(tuqs);
    const char* const queries[][2] = {{"HMS", "A1"},
                                      {"hms  ", "a1 "},
                                      {" HMS", "A1"},
                                      {" hms", "a1"},
                                      {"HMS", "A2"},
                                      {"PIG", ""},
                                      {"", ""},
                                      {"HMS\t", "A1"},
                                      {"HM?", "C"},
                                      {"TENLETTERS", "C"},
                                      {"tenletters  ", "c"},
                                      {"TENLETTERSX", "C"}};
    for (const auto& q : queries)
        EXPECT_EQ(live.Find(q[0], q[1]), tuqs.GetItemsByNameLot(q[0], q[1])) << q[0] << "/" << q[1];
    // Upper and lower case outside ASCII is where two ways of comparing most easily differ. The
    // test asks only that both searches agree, whether or not they find the record.
    for (const QString& n :
         {QString::fromUtf8("FONTÉ"), QString::fromUtf8("fontÉ"), QString::fromUtf8("fonté")})
        EXPECT_EQ(live.Find(n, "B"), tuqs.GetItemsByNameLot(n, "B")) << n.toStdString();
    // A character outside the code page: no stored name holds it, not even one written "?".
    EXPECT_EQ(live.Find(QString::fromUtf8("HM\u2713"), "C"), nullptr);
    EXPECT_EQ(tuqs.GetItemsByNameLot(QString::fromUtf8("HM\u2713"), "C"), nullptr);
    // Agreement alone would also hold if both were wrong, so one answer is fixed: the first live
    // record, with balance 2, and neither the deleted one before it (1) nor the lower-case one
    // after it (3).
    EXPECT_EQ(live.Find("HMS", "A1")->Balan(), 2.0f);
}

// ---- the print options dialog ----

TEST(ChemPrintOptions, HeaderTickComplexSymbolsDroppedAndOrientation) {
    // The dialog gets only a pointer to this list, so the list has to outlive its use there.
    const QStringList offered = {"C", "CaO", "MN", "SI"};
    // The function passed in tells which symbols are complex. Here only CaO is, and it is left out
    // of the result even when its row is ticked.
    TChemPrintOptFrm f(nullptr, [](const QString& s) { return s == "CaO"; });
    EXPECT_EQ(f.windowTitle(), "Print Options");
    EXPECT_EQ(f.Orientation(), "Landscape");
    EXPECT_TRUE(f.rbSpreadsheet->isChecked());
    EXPECT_TRUE(f.grdElements->isEnabled());
    f.pChemList = &offered;
    f.show();
    // Four symbols and the header row make five. Cells takes the column first, then the row.
    ASSERT_EQ(f.grdElements->RowCount(), 5);
    EXPECT_EQ(f.grdElements->Cells(1, 0), "Elements");
    EXPECT_EQ(f.grdElements->Cells(1, 2), "CaO"); // offered, dropped at OK

    // The header box ticks every row; one row cleared again.
    f.grdElements->SetCheckBoxState(0, 0, true);
    // Setting the state from code stands in for the click, and the change handler is then called
    // by hand with the same values. For row 0 the handler carries the tick over to the other rows.
    f.grdElements->CheckBoxChange(0, 0, true);
    f.grdElements->SetCheckBoxState(0, 3, false);
    f.grdElements->CheckBoxChange(0, 3, false);
    f.rbPortrait->setChecked(true);
    f.btnOK->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    // All four rows were ticked, row 3 (MN) was cleared again and CaO is dropped, which leaves C
    // and SI in the order offered.
    EXPECT_EQ(f.ChemSelectedList(), (QStringList{"C", "SI"}));
    EXPECT_EQ(f.Orientation(), "Portrait");

    // Unticking the header box clears them all.
    f.grdElements->SetCheckBoxState(0, 0, false);
    f.grdElements->CheckBoxChange(0, 0, false);
    // Accept builds the selection anew from the ticks, so nothing remains of the C and SI chosen
    // before.
    f.Accept();
    EXPECT_TRUE(f.ChemSelectedList().isEmpty());

    // An exclusive button group does not let its checked button be unchecked. It has to be
    // released first to reach the state with neither orientation chosen, which gives an empty
    // text; the raw report pages that as portrait.
    f.rgOrientation->setExclusive(false);
    f.rbPortrait->setChecked(false);
    EXPECT_EQ(f.Orientation(), "");
}

// A row is ticked before Cancel, so an empty list shows that ticks do not reach the selection
// unless the dialog is accepted.
TEST(ChemPrintOptions, CancelChoosesNothing) {
    const QStringList offered = {"C"};
    TChemPrintOptFrm f;
    f.pChemList = &offered;
    f.show();
    f.grdElements->SetCheckBoxState(0, 1, true);
    f.btnCancel->click();
    EXPECT_EQ(f.result(), QDialog::Rejected);
    EXPECT_TRUE(f.ChemSelectedList().isEmpty());
}

// A null weight and an empty one mean different things. For a null QString the report prints the
// material's Quant, 1234.5 rounded to 1,235, or blanks if there is no live material. An empty but
// non-null text is taken as the cell's content and printed as it is.
TEST(ViewReportSummary, RowsWithoutAWeightPrintTheMaterialsQuantNotTheAccount) {
    TFenroTuqs tuqs;
    TFenroTuq* m = addMaterial(tuqs, "SHRED", "L1", {{"C", 0.25f}});
    m->SetQuant(1234.5f);
    // A number that would be easy to recognise in the weight column if the account were printed
    // there.
    m->SetAcct("10100");
    addMaterial(tuqs, "GONE", "L2", {}, "FE", 1, 0);
    const TLiveMaterialLookup live(tuqs);
    const QStringList lines = RawMaterialReportLines(
        {{1, "SHRED", "L1", QString()}, {2, "GONE", "L2", QString()}, {3, "SHRED", "L1", ""}}, {"C"},
        "Portrait", "ACME", kNow, [&](const QString& n, const QString& l) { return live.Find(n, l); });
    // Seven header lines, three rows and two closing blank lines, so the rows start at index 7.
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines[7], "    1. SHRED      L1             1,235   0.25000");
    EXPECT_EQ(lines[8], "    2. GONE       L2                   ");
    EXPECT_EQ(lines[9], "    3. SHRED      L1                     0.25000"); // an empty cell stays empty
}

// Each heading takes 9 characters, a leading blank and 8 for the symbol. Centring leans to the
// right when the blanks do not divide evenly around it: MN has five before and two after.
// ABCDEFGHI loses its ninth letter so that it cannot run into the next column, and an empty symbol
// still takes its full width.
TEST(ViewReportHeader, SymbolsCentredAndCutToTheirColumn) {
    const QStringList lines = RawMaterialReportLines(rows(1), {"C", "MN", "CR3", "NB+TA", "ABCDEFGHI", ""},
                                                     "Portrait", "ACME", kNow, {});
    // Stops here if the header is too short, because the next check reads index 5.
    ASSERT_GE(lines.size(), 6);
    EXPECT_EQ(lines[5].toStdString(), std::string("       Name       Number        Avail. ") + "     C   " +
                                          "     MN  " + "    CR3  " + "   NB+TA " + " ABCDEFGH" +
                                          "         ");
}
