// The search dialog's controls turned into options, its year and End-box rules, and the range
// prompt of the viewer; then OK over the sample installation, through the export dialog and
// the chemistry dialog to the search outputs, read back from their files.
#include "DataModuleTestEnv.h"
#include "config/uZynCommon.h"
#include "dmFenro.h"
#include "platform/DataGrid.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"
#include "uChemSelectionCriteria.h"
#include "uFenroOptions.h"
#include "uRangePrompt.h"
#include "uSearchMaterial.h"
#include "uSelectFieldsExport.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <gtest/gtest.h>

using testing_support::ReadAll;

namespace {

// One expected entry of the search filter list. The entries are compared by position, so their
// order in a case matters.
struct Want {
    QString name;
    TFilterRangeType kind;
    QString begin, end;
};

} // namespace

TEST(SearchMaterialFile, SetOptionsFromTheControls) {
    // Stands in for the message boxes and records them, so the count at the end can prove that
    // none of the steps brought up a message.
    platform::ScopedScriptedDialogs dlg;
    TSearchMaterialFileFrm f;
    EXPECT_EQ(f.windowTitle(), "Search the Material File");
    // The rest of the test addresses rows by index up to 20, so a different number of rows has to
    // stop it here.
    ASSERT_EQ(f.FilterList().size(), 21u);
    const auto& rows = f.FilterList();
    EXPECT_EQ(rows[18]->FilterName, "Available for use");
    EXPECT_EQ(rows[19]->FilterName, "Unavailable for use");
    // A row that is only ticked has no Begin and End boxes, and its pointer is null. Code that
    // goes through all the rows has to check before using them.
    EXPECT_EQ(rows[18]->edBegin, nullptr);

    struct Case {
        const char* what;
        bool selectBy;
        std::vector<int> ticks;
        std::vector<Want> want;
    } cases[] = {
        {"ticks ignored with Select All Records", false, {13, 18}, {}},
        {"a real range", true, {13}, {{"Available Quantity", frtReal, "10", "20"}}},
        {"check-only names", true, {18, 19, 20},
         {{"Available for use", frtCheckOnly, "", ""},
          {"Unavailable for use", frtCheckOnly, "", ""},
          {"Below Reorder Point", frtCheckOnly, "", ""}}},
        {"list order, blank end kept", true, {16, 0},
         {{"Material Name", frtString, "A", ""}, {"Location", frtString, "Y1", "Y9"}}},
    };
    // The boxes of rows 0, 13 and 16 are filled in every case, ticked or not, so a filter that
    // ignored its tick would show up as an additional entry. The radio button is set after the
    // ticks because ticking a ranged row switches to "Select Records by:" and would undo an
    // earlier choice.
    for (const Case& c : cases) {
        for (const auto& r : rows)
            r->cb->setChecked(false);
        for (int i : c.ticks)
            rows[size_t(i)]->cb->setChecked(true);
        rows[13]->edBegin->setText("10");
        rows[13]->edEnd->setText("20");
        rows[0]->edBegin->setText("A");
        rows[0]->edEnd->clear();
        rows[16]->edBegin->setText("Y1");
        rows[16]->edEnd->setText("Y9");
        (c.selectBy ? f.rbSelectBy : f.rbSelectAll)->setChecked(true);
        ASSERT_TRUE(f.SetOptions()) << c.what;
        const TFenroOptions& o = f.SearchOptions();
        EXPECT_EQ(o.SelectAllRecords(), !c.selectBy) << c.what;
        EXPECT_EQ(o.FileType(), ftMaterial);
        EXPECT_EQ(o.Sort(), "Material Name");
        // The sizes must agree before the loop indexes the list with positions from the expected
        // one. In the last case rows 16 and 0 are ticked in that order, yet Material Name comes
        // first, because the list follows the dialog's rows.
        ASSERT_EQ(o.SearchFilterList().size(), c.want.size()) << c.what;
        for (size_t i = 0; i < c.want.size(); ++i) {
            const TFenroSearchFilter& got = *o.SearchFilterList()[i];
            EXPECT_EQ(got.FilterName, c.want[i].name) << c.what;
            EXPECT_EQ(got.frtType, c.want[i].kind) << c.what;
            EXPECT_EQ(got.BeginningValue, c.want[i].begin) << c.what;
            EXPECT_EQ(got.EndingValue, c.want[i].end) << c.what;
        }
    }
    // Ticking a ranged box selects "Select Records by:" and enables exactly its two boxes.
    f.rbSelectAll->setChecked(true);
    rows[10]->cb->setChecked(true);
    EXPECT_TRUE(f.rbSelectBy->isChecked());
    EXPECT_TRUE(rows[10]->edBegin->isEnabled());
    EXPECT_FALSE(rows[11]->edBegin->isEnabled());
    // Entering a blank End box takes the Begin text; a filled one is left alone.
    rows[2]->edBegin->setText("AC1");
    rows[2]->edEnd->setText("  ");
    QFocusEvent in(QEvent::FocusIn);
    // The event is sent straight to the box, so the rule is tested without a visible window or
    // real focus.
    QCoreApplication::sendEvent(rows[2]->edEnd, &in);
    EXPECT_EQ(rows[2]->edEnd->text(), "AC1");
    // Begin changes to AC2, but End already holds AC1 from the first entry, so it is no longer
    // blank and must stay as it is.
    rows[2]->edBegin->setText("AC2");
    QCoreApplication::sendEvent(rows[2]->edEnd, &in);
    EXPECT_EQ(rows[2]->edEnd->text(), "AC1");
    EXPECT_EQ(dlg->count(), 0);
}

TEST(SearchMaterialFile, YearsKindsAndPrintClearsTheExportFlag) {
    platform::ScopedScriptedDialogs dlg;
    TSearchMaterialFileFrm f;
    f.rbFile[2]->click();
    EXPECT_TRUE(f.nbBeginYear->isEnabled());
    EXPECT_EQ(f.SearchOptions().FileType(), ftExpiredMaterial);
    // Years below 1900 are raised to 1900, and an end before the begin is raised to the begin. So
    // 2020 to 2019 becomes 2020 to 2020, and 10 to 5 becomes 1900 to 1900.
    struct Case {
        int begin, end, wantBegin, wantEnd;
    } cases[] = {{1899, 2020, 1900, 2020}, {2020, 2019, 2020, 2020}, {10, 5, 1900, 1900}, {2001, 2003, 2001, 2003}};
    for (const Case& c : cases) {
        f.nbBeginYear->setValue(c.begin);
        f.nbEndYear->setValue(c.end);
        f.VerifyDates();
        EXPECT_EQ(f.nbBeginYear->value(), c.wantBegin);
        EXPECT_EQ(f.nbEndYear->value(), c.wantEnd);
    }
    f.rbFile[4]->click();
    EXPECT_FALSE(f.nbBeginYear->isEnabled());
    EXPECT_EQ(f.SearchOptions().FileType(), ftScrapMaterial);

    // The flag is set by hand as if left from an earlier run. Without clearing it on Print, the
    // search would still be treated as an export.
    f.SearchOptions().SetExportFlag(true); // an earlier export attempt
    f.rbPrint->setChecked(true);
    f.OkClicked();
    EXPECT_FALSE(f.SearchOptions().ExportFlag());
    EXPECT_TRUE(f.gbAnalysis->isEnabled());
    f.rbExport->setChecked(true);
    EXPECT_FALSE(f.gbAnalysis->isEnabled());
}

TEST(RangePrompt, BlankEndTakesTheBeginAndLookupsByName) {
    TFenroOptions o;
    o.SingleSelectRecordsBy()->FilterName = "Class Code";
    TRangePromptFrm f;
    f.pEditOptions = &o;
    EXPECT_EQ(f.windowTitle(), "Material Editor Search");
    // The blanks around AB are trimmed before it is stored, and an End of blanks only counts as
    // empty, so both ends of the range become "AB".
    f.edBegin->setText("  AB ");
    f.edEnd->setText("  ");
    f.btnOK->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(o.SingleSelectRecordsBy()->BeginningValue, "AB");
    EXPECT_EQ(o.SingleSelectRecordsBy()->EndingValue, "AB");

    struct Case {
        const char* name;
        int option;
        bool search;
    } cases[] = {{"Material Name", 11, true}, {"Lot Number", 13, true}, {"Account Number", 7, false},
                 {"Class Code", 3, false},    {"File Name", 6, false},  {"Material Type", 8, false},
                 {"Vendor Code", 5, false},   {"Location", 0, false}};
    for (const Case& c : cases) {
        // Starts as the opposite of the expected value, so the check passes only if LookupOption
        // really writes its output argument.
        bool search = !c.search;
        EXPECT_EQ(TRangePromptFrm::LookupOption(c.name, search), c.option) << c.name;
        EXPECT_EQ(search, c.search) << c.name;
    }
}

// ---- OK over the sample installation: the real search outputs ----

namespace {

// Runs the dialog over a temporary copy of the installation and checks the files it leaves there.
// The recording shell notes each document that would be opened instead of starting a program,
// which lets the tests check how the result was handed over.
class SearchDialogOutput : public testing_support::DataModuleTest {
protected:
    void SetUp() override {
        DataModuleTest::SetUp(); // the spool file goes into its folder "user"
        SpoolIntoInstallation();
    }
    void TearDown() override {
        TChemSelectionCriteriaFrm::OnShown = nullptr;
        DataModuleTest::TearDown();
    }
    // Ticks a filter row and fills its boxes.
    static void filter(TSearchMaterialFileFrm& f, int Row, const char* Begin, const char* End) {
        // Only for rows that have both boxes, as they are used without a null check.
        const TFilterControl& r = *f.FilterList()[size_t(Row)];
        r.cb->setChecked(true);
        r.edBegin->setText(QLatin1String(Begin));
        r.edEnd->setText(QLatin1String(End));
    }
    // The element ranges typed into the chemistry dialog when "% of Analysis" is ticked.
    static void analysisRanges(std::vector<chemcriteria::Row> Rows) {
        // The rows are captured by value, since the parameter is gone by the time the chemistry
        // dialog appears. They go in from grid row 1, below the headings.
        TChemSelectionCriteriaFrm::OnShown = [Rows](TChemSelectionCriteriaFrm& w) {
            for (size_t i = 0; i < Rows.size(); ++i) {
                w.grdChems->SetCells(0, int(i) + 1, Rows[i].symbol);
                w.grdChems->SetCells(1, int(i) + 1, Rows[i].minText);
                w.grdChems->SetCells(2, int(i) + 1, Rows[i].maxText);
            }
            w.btnOK->click();
        };
    }
    // Steps run on the export dialog once it is the modal window (OK then closes it).
    static void onExportDialog(std::function<void(TSelectFieldsExportFrm&)> Steps, bool* Seen) {
        // The export dialog opens inside the click on OK, which does not return until that dialog
        // is closed. The timer keeps firing in the dialog's own event loop and so reaches it from
        // there. While another window or none is modal the cast gives null and the polling goes
        // on.
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, poll, [poll, Steps, Seen] {
            auto* w = dynamic_cast<TSelectFieldsExportFrm*>(QApplication::activeModalWidget());
            if (!w) return;
            // Stopped before the steps run, because a step that processes events could otherwise
            // let the timer fire again and run the steps twice.
            poll->stop();
            poll->deleteLater();
            *Seen = true;
            Steps(*w);
            if (w->isVisible()) {
                ADD_FAILURE() << "the export dialog is still open";
                w->reject();
            }
        });
        poll->start(10);
    }
    static void tick(platform::DataGrid* Grid, const QString& Name) {
        for (int r = 1; r < Grid->RowCount(); ++r)
            if (Grid->Cells(1, r) == Name) {
                Grid->SetCheckBoxState(0, r, true);
                return;
            }
        // Reached only when no row has the name, so a renamed field is reported here and not just
        // as a difference in the file.
        ADD_FAILURE() << "no row " << Name.toStdString();
    }
    QString csv() const { return tmp.path() + QStringLiteral("/Search.csv"); }
    platform::ScopedRecordingShell shell;
};

} // namespace

TEST_F(SearchDialogOutput, OkExportsTheFilteredMaterialsWithTheChosenColumnsAndCloses) {
    TSearchMaterialFileFrm f;
    f.show();
    filter(f, 3, "SCRAP", "SCRAP");  // Class Code
    // The lower limit of 200000 keeps HMS1 with 250000 and SHRED with 210000, and leaves out HMS2,
    // which has 180000. The blank end must stay open and not be taken as 0.
    filter(f, 13, "200000", "");     // Available Quantity, no upper limit
    f.rbExport->setChecked(true);
    bool seen = false;
    onExportDialog(
        [](TSelectFieldsExportFrm& w) {
            // The fields are ticked with the description before the lot and MN before C. The file
            // must still have the lot first and C first, which shows that the order of ticking has
            // no influence.
            for (const char* field : {"Material Description", "Lot Number", "Available Qty"})
                tick(w.grdSelectFields, QLatin1String(field));
            for (const char* el : {"MN", "C"})
                tick(w.grdElements, QLatin1String(el));
            w.btnOK->click();
        },
        &seen);
    f.btnOK->click();
    EXPECT_TRUE(seen);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(f.SearchOptions().ExportFlag());
    // The columns in their fixed order, the elements in the plant's order.
    EXPECT_EQ(QString::fromLatin1(ReadAll(csv())),
              QStringLiteral("Date,Time,Material Name,Lot Number,Material Description,Available Qty,C,MN\r\n"
                             "03/15/2025,14:05:09,HMS1,L1001,Heavy melt No.1,250000.00,0.25,0.65\r\n"
                             "03/15/2025,14:05:09,SHRED,L1004,Shredded scrap,210000.00,0.15,0.45\r\n"));
    ASSERT_EQ(shell->calls.size(), 1u);
    EXPECT_EQ(shell->calls[0].kind, platform::RecordingShell::Kind::OpenDocument);
    // Canonical paths are compared, so links or a different spelling of the same folder do not
    // matter.
    EXPECT_EQ(QFileInfo(shell->calls[0].program).canonicalFilePath(), QFileInfo(csv()).canonicalFilePath());
    EXPECT_EQ(dlg->count(), 0);
}

TEST_F(SearchDialogOutput, OkPrintsTheMaterialsInTheElementRangesAndStaysOpen) {
    TSearchMaterialFileFrm f;
    f.show();
    filter(f, 1, "L1001", "L1003"); // Lot Number
    // Has to come before the tick of row 5, because that tick opens the chemistry dialog at once
    // and the hook must already be there to fill and close it.
    analysisRanges({{"CU", "0.25", "0.5"}});
    f.FilterList()[5]->cb->setChecked(true); // % of Analysis: the chemistry dialog
    EXPECT_EQ(f.lblShowFilteredSymbols->text(), "CU ");
    // The texts shown in the search dialog are put together from the chosen ranges with a blank
    // after each one, hence the blank at the end even for a single element.
    EXPECT_EQ(f.FilterList()[5]->edBegin->text(), "0.25 ");
    f.rbAnalysisYes->setChecked(true);
    f.rbPrint->setChecked(true);
    f.btnOK->click();
    // Printing leaves the search dialog open for another search, whereas the export in the test
    // above accepts and closes it.
    EXPECT_TRUE(f.isVisible());
    EXPECT_NE(f.result(), QDialog::Accepted);
    EXPECT_FALSE(f.SearchOptions().ExportFlag());
    EXPECT_FALSE(QFile::exists(csv()));
    // HMS1 (copper 0.30) and HMS2 (0.40) with their analyses; BUSHL (0.05) is left out.
    EXPECT_EQ(QString::fromLatin1(ReadAll(tmp.path() + QStringLiteral("/user/Spool.txt"))),
              QStringLiteral(
                  "       F E N R O  S E A R C H  R E P O R T                   Date : 03/15/25\r\n"
                  " Page   1                                                    Time : 14:05\r\n"
                  " \r\n"
                  "        Material   Lot        Account Class                                       \r\n"
                  "        Name       Number     Number  Code    Available   Reserved   Location\r\n"
                  " \r\n"
                  "    1.  HMS1       L1001      10100   SCRAP   250,000.0        0.0   YARD-A  \r\n"
                  "        C    -  0.25000 MN   -  0.65000 SI   -  0.20000 P    -  0.02000 S    -  0.03000 \r\n"
                  "        CU   -  0.30000 NI   -  0.10000 CR   -  0.12000 FE   - 98.33000 \r\n"
                  "    2.  HMS2       L1002      10100   SCRAP   180,000.0        0.0   YARD-A  \r\n"
                  "        C    -  0.30000 MN   -  0.60000 SI   -  0.25000 P    -  0.02500 S    -  0.03500 \r\n"
                  "        CU   -  0.40000 NI   -  0.12000 FE   - 98.27000 \r\n"
                  "                                             ========== ==========\r\n"
                  "                                              430,000.0        0.0\r\n"
                  " \r\n"));
    // The report is handed over once, as text. Its totals follow from the two materials listed:
    // 250,000 + 180,000 = 430,000 available.
    ASSERT_EQ(shell->calls.size(), 1u);
    EXPECT_EQ(shell->calls[0].kind, platform::RecordingShell::Kind::OpenAsText);
    EXPECT_EQ(dlg->count(), 0);
}
