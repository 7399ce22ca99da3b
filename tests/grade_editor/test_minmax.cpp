// The range prompt in the test process: what each key shows, the pickers' format and the
// dates kept between runs, OK's refusals with the focus on the field to correct, and F1.
#include "GradeEditorEnv.h"
#include "config/uZynIni.h"
#include "messages/uZynUtils.h"
#include "uMinMax.h"

#include <QAction>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

using namespace testing_support;
using namespace minmax;

// Runs the range prompt by calling Prepare for a key and then the OK or F1 handler directly,
// without a modal loop. Prepare decides which fields show and fills them; OK checks them, and on
// success stores the dates and hours in variables that outlive the form. The next Prepare starts
// from those dates, so the fixture empties them before each test. CheckOk, KeyCaption and the date
// functions are also tested without a form.
class MinMax : public GradeEditorTest {
protected:
    void SetUp() override {
        GradeEditorTest::SetUp();
        MinMaxBegDate.clear();
        MinMaxEndDate.clear();
    }
};

TEST_F(MinMax, WhatEachKeyShows) {
    TfMinMax f;
    // A child of a hidden window reports itself as not visible, so the form must be shown before
    // the checks.
    f.show();
    f.Prepare("d", "y", 0);
    EXPECT_FALSE(f.eBeginValue->isVisible());
    EXPECT_FALSE(f.eEndValue->isVisible());
    EXPECT_TRUE(f.dtpBegin->isVisible());
    EXPECT_TRUE(f.dtpEnd->isVisible());
    EXPECT_TRUE(f.lblDateStyle->isVisible());
    EXPECT_FALSE(f.eStartHour->isVisible());
    EXPECT_EQ(f.lblDateStyle->text(), "MM/dd/yy");
    // The kept dates are empty here, so the picker falls back to today.
    EXPECT_EQ(f.dtpBegin->date(), QDate::currentDate());
    EXPECT_EQ(f.lblSearchBy->text(), "Received Date");
    EXPECT_EQ(f.windowTitle(), "Material Editor Search");

    // The same form is prepared again, so Prepare must also bring back fields that the previous
    // key hid, such as eBeginValue.
    f.Prepare("x", "y", 0);
    EXPECT_TRUE(f.eBeginValue->isVisible());
    EXPECT_TRUE(f.dtpEnd->isVisible());
    EXPECT_EQ(f.lblSearchBy->text(), "Transaction Code");
    f.Prepare("g", "n", 0);
    EXPECT_FALSE(f.dtpBegin->isVisible());
    EXPECT_EQ(f.lblSearchBy->text(), FixMsg("ggggg Code", true));
    f.Prepare("T", "y", 0);
    EXPECT_TRUE(f.eStartHour->isVisible());
    EXPECT_EQ(f.eEndHour->text(), "24");
    EXPECT_TRUE(f.mnuF2->isVisible());

    // The caption depends on isw as well: "d" gives "Received Date" with 0 and "Usage Date" with
    // 7. An unknown key gives an empty text.
    const struct {
        const char* key;
        int isw;
        const char* caption;
    } captions[] = {{"%", 0, "Chemistry"},
                    {"d", 7, "Usage Date"},
                    {"u", 0, "User Number"},
                    {"t", 0, "Tag / Tally No."},
                    {"q", 0, ""}};
    for (const auto& c : captions)
        EXPECT_EQ(KeyCaption(c.key, c.isw), c.caption) << c.key;
}

TEST_F(MinMax, DateStylesAndKeptDates) {
    EXPECT_EQ(DateFormat(1), "MM/dd/yy");
    EXPECT_EQ(DateFormat(2), "yy/MM/dd");
    EXPECT_EQ(DateFormat(3), "dd/MM/yy");
    EXPECT_EQ(ParseDate("15/12/25", "dd/MM/yy"), QDate(2025, 12, 15));
    // Two-digit years are placed in a century: 99 becomes 1999, but 25 becomes 2025.
    EXPECT_EQ(ParseDate("12/15/99", "MM/dd/yy"), QDate(1999, 12, 15));
    EXPECT_FALSE(ParseDate("31/02/25", "dd/MM/yy").isValid());

    // The style is shared by the process and read when a form is prepared, so it is set first and
    // put back at the end.
    ZynIni.SetDate_Style(3);
    TfMinMax f;
    f.Prepare("d", "y", 0);
    EXPECT_EQ(f.dtpBegin->displayFormat(), "dd/MM/yy");
    f.dtpBegin->setDate(QDate(2025, 12, 15));
    f.dtpEnd->setDate(QDate(2026, 1, 10));
    f.btnOkClick();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    // Dates are kept as text in the current style. Read back as MM/dd/yy, "15/12/25" would have
    // month 15 and be invalid.
    EXPECT_EQ(MinMaxBegDate, "15/12/25");
    // The next run starts at the dates accepted last.
    TfMinMax g;
    g.Prepare("d", "y", 0);
    EXPECT_EQ(g.dtpBegin->date(), QDate(2025, 12, 15));
    EXPECT_EQ(g.dtpEnd->date(), QDate(2026, 1, 10));
    ZynIni.SetDate_Style(1);
}

TEST_F(MinMax, OkRefusesWithTheFocusOnTheField) {
    TfMinMax f;
    f.show();
    f.Prepare("d", "y", 0);
    f.dtpBegin->setDate(QDate(2026, 3, 2));
    // One day before the begin date, the smallest reversed range.
    f.dtpEnd->setDate(QDate(2026, 3, 1));
    f.btnOkClick();
    EXPECT_TRUE(f.isVisible()); // stays open
    ASSERT_EQ(dlg->count(), 1);
    // The expected text is looked up by number, so the test does not depend on its wording.
    EXPECT_TRUE(dlg->texts().first().contains(GetZynErr(11, "3")));

    dlg->clear();
    f.Prepare("T", "y", 0);
    f.dtpEnd->setDate(f.dtpBegin->date());
    // The end hour may be 24 at most, so 25 is the first value refused.
    f.eEndHour->setText("25");
    f.btnOkClick();
    EXPECT_TRUE(f.isVisible());
    ASSERT_EQ(dlg->count(), 1);
    EXPECT_TRUE(dlg->texts().first().contains(GetZynErr(13, "5")));

    // The order is start hour, start minute, end hour, end minute. Only the 61 is out of range, so
    // the focus goes to StartMin.
    const QString times[4] = {"0", "61", "24", ""};
    const TOkCheck c = CheckOk(true, QDate(2026, 1, 1), QDate(2026, 1, 1), true, times);
    EXPECT_EQ(c.msg, 14);
    EXPECT_EQ(c.focus, TField::StartMin);
    // Empty times are accepted, and so are the upper limits of 24 hours and 60 minutes; msg 0
    // means nothing to correct.
    const QString fine[4] = {"", "", "24", "60"};
    EXPECT_EQ(CheckOk(true, QDate(2026, 1, 1), QDate(2026, 1, 2), true, fine).msg, 0);

    dlg->clear();
    // Corrects the refused hour on the same open form, so the second OK goes through.
    f.eEndHour->setText("23");
    // The blanks must be gone from beg_value after OK.
    f.eBeginValue->setText("  7 ");
    f.btnOkClick();
    EXPECT_EQ(dlg->count(), 0);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(f.beg_value, "7");
    EXPECT_EQ(MinMaxEndHour, 23);
}

TEST_F(MinMax, F1ForTheTransactionCodeKey) {
    TfMinMax f;
    f.show();
    f.Prepare("x", "y", 0);
    f.mnuF1Click();
    // Stops the test if no message came, since first() needs a non-empty list.
    ASSERT_GE(dlg->count(), 1);
    EXPECT_TRUE(dlg->texts().first().contains(GetZynHelp(56, "i")));
}
