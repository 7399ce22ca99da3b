// The search dialog's controls turned into options, its year and End-box rules, and the range
// prompt of the viewer.
#include "platform/Dialogs.h"
#include "uFenroOptions.h"
#include "uRangePrompt.h"
#include "uSearchMaterial.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

struct Want {
    QString name;
    TFilterRangeType kind;
    QString begin, end;
};

} // namespace

TEST(SearchMaterialFile, SetOptionsFromTheControls) {
    platform::ScopedScriptedDialogs dlg;
    TSearchMaterialFileFrm f;
    EXPECT_EQ(f.windowTitle(), "Search the Material File");
    ASSERT_EQ(f.FilterList().size(), 21u);
    const auto& rows = f.FilterList();
    EXPECT_EQ(rows[18]->FilterName, "Available for use");
    EXPECT_EQ(rows[19]->FilterName, "Unavailable for use");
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
    QCoreApplication::sendEvent(rows[2]->edEnd, &in);
    EXPECT_EQ(rows[2]->edEnd->text(), "AC1");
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
        bool search = !c.search;
        EXPECT_EQ(TRangePromptFrm::LookupOption(c.name, search), c.option) << c.name;
        EXPECT_EQ(search, c.search) << c.name;
    }
}
