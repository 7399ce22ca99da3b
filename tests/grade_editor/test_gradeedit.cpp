// The grade edit form in the test process on the sample installation (four live grades
// 1008, 1045, 4140, A615 and a deleted one): opening it in each mode, every tab's grid read
// back, the closing question, and the main window's commands that open it.
#include "GradeEditorEnv.h"
#include "config/uZynComTuq.h"
#include "iLodrex.h"
#include "platform/DataGrid.h"
#include "uGradeEdit.h"
#include "uPageControl.h"

#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace testing_support;
using platform::DataGrid;

namespace {

// Expected words are taken from the installation's own table, so the tests don't depend on its
// language.
QString word(const char* name) {
    return ZynComTuq.GetVarByVarName(QString::fromLatin1(name)).trimmed();
}

// A row of a grid, columns from..to, joined by "|".
QString rowText(const DataGrid* g, int row, int from, int to, bool shown = false) {
    // With shown set, the text is taken as the grid displays it, otherwise as the cell stores it.
    // Both end columns are included, and blanks around a value don't count.
    QStringList l;
    for (int c = from; c <= to; ++c)
        l << (shown ? g->DisplayCells(c, row) : g->Cells(c, row)).trimmed();
    return l.join(QLatin1Char('|'));
}

// s starts as true, so a cell without a check box, or a call that leaves s alone, is not taken for
// an unticked box.
bool unticked(const DataGrid* g, int col, int row) {
    bool s = true;
    return g->GetCheckBoxState(col, row, s) && !s;
}

} // namespace

class GradeEditForm : public GradeEditorTest {
protected:
    int lineOf(const char* code) const { return main->FindGradeListIndex(QString::fromLatin1(code)); }
    // Opens the form without its modal loop by calling the two steps in order: PrepareExecute
    // takes the request, then FirstActivation does what a shown form does when first activated.
    // The checks are EXPECT because ASSERT can't be used in a function that returns a value.
    std::unique_ptr<TfrmGradeEdit> open(const char* code, const char* mode, const char* what,
                                        const char* cif = "CIF") {
        auto f = std::make_unique<TfrmGradeEdit>(main.get());
        const int line = code ? lineOf(code) : (QString::fromLatin1(mode) == QLatin1String("a") ? -1 : 0);
        EXPECT_TRUE(f->PrepareExecute(line, QString::fromLatin1(mode), QString::fromLatin1(what),
                                      QString::fromLatin1(cif)));
        f->FirstActivation();
        return f;
    }
};

TEST_F(GradeEditForm, ChangingOneGradeFillsEveryTabFromTheGrade) {
    auto f = open("1008", "c", "one");
    EXPECT_EQ(GradeEditMode, QStringLiteral("c"));
    EXPECT_EQ(GradeLogCode.trimmed(), QStringLiteral("1008"));
    EXPECT_EQ(GradeLogLic, QStringLiteral("00G01"));
    EXPECT_TRUE(GradeLogAskReason);
    // iTabIdx, Sheet, Grid and CountLabel count tabs from 1, while the page control counts from 0.
    // Tab 1 is therefore page 0, and the loops below pass t - 1.
    EXPECT_EQ(f->iTabIdx, 1);
    EXPECT_EQ(f->pcGradeEditing->ActivePage(), 0);
    EXPECT_EQ(f->CaptionText(), QStringLiteral("Grade Editor (Grade Edit)  -   Sample Melt Shop"));
    EXPECT_EQ(f->pnlHeader->text(), QStringLiteral("Grade Information"));
    EXPECT_EQ(f->Sheet(3)->objectName(), QString()); // sheets are plain widgets
    // Tabs 13 to 17 serve requests over many grades and stay hidden while one grade is edited. The
    // request "CIF" shows all twelve others; "C F" in a later test hides tab 3.
    for (int t = 13; t <= 17; ++t)
        EXPECT_FALSE(f->pcGradeEditing->TabVisible(t - 1)) << t;
    for (int t = 1; t <= 12; ++t)
        EXPECT_TRUE(f->pcGradeEditing->TabVisible(t - 1)) << t;
    EXPECT_EQ(f->pcGradeEditing->Caption(0), QStringLiteral("General Information"));
    EXPECT_EQ(f->pcGradeEditing->Caption(13), QStringLiteral("Change Function"));

    // tab 1
    DataGrid* g = f->Grid(1);
    EXPECT_EQ(g->RowCount(), 14);
    EXPECT_EQ(g->ColCount(), 2);
    EXPECT_EQ(rowText(g, 0, 0, 1), QStringLiteral("Name|Value"));
    QStringList captions, values;
    for (int r = 1; r <= 13; ++r) {
        captions << g->Cells(0, r);
        values << g->DisplayCells(1, r);
    }
    EXPECT_EQ(captions,
              (QStringList{"Grade Code", "Grade Name", "Standard Base Weight", "Standard Cost Per/Lb",
                           "Charge Variance %", "Standard Yield %", "Scrap Remelt Value Per/Lb",
                           "Grade (Family) Name", "Master Alloy", "Evaluation Weight", "Grade Account",
                           "Grade Balance Element", "ZYN License Plate"}));
    EXPECT_EQ(values, (QStringList{"1008", "Low carbon 1008", "150000", "0.11800", "2.00", "92.50", "0.06000",
                                   "LC", word("vc_no"), "150000", "60100", "FE", "00G01"}));
    // The plate in row 13 can't be typed over, while the balance element just above it can.
    EXPECT_TRUE(g->ReadOnly(1, 13));
    EXPECT_FALSE(g->ReadOnly(1, 12));
    EXPECT_TRUE(f->pnlGradeChangeDates->isVisibleTo(f.get()));
    EXPECT_EQ(f->lblDateCreated->text(), QStringLiteral("09/04/25"));
    EXPECT_EQ(f->lblDateLastChanged->text(), QStringLiteral("01/12/26"));
    EXPECT_EQ(f->lblTimesChanged->text(), QStringLiteral("3"));
    EXPECT_FALSE(f->lblGenRecordNum->isVisibleTo(f.get()));
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(g->Col(), 1);
    EXPECT_FALSE(f->bChanged);
    // The element list starts with a blank choice, so the sort order is checked from the second
    // entry on.
    EXPECT_EQ(f->EleSL.first(), QStringLiteral(" "));
    EXPECT_TRUE(std::is_sorted(f->EleSL.begin() + 1, f->EleSL.end()));
    EXPECT_TRUE(f->EleSL.contains(QStringLiteral("FE")));

    // comments: each stage's own lines and its own count
    f->ShowTab(2);
    // There is one panel for the grade's code and name, and it moves to the sheet being shown. Its
    // parent therefore tells whether ShowTab has carried it along.
    EXPECT_EQ(f->pnlTabTop->parentWidget(), f->Sheet(2));
    EXPECT_EQ(f->lblGradeCode->text().trimmed(), QStringLiteral("1008"));
    EXPECT_EQ(f->lblGradeName->text().trimmed(), QStringLiteral("Low carbon 1008"));
    EXPECT_EQ(rowText(f->Grid(2), 0, 0, 1), QStringLiteral("#|Charge Comments"));
    EXPECT_EQ(rowText(f->Grid(2), 2, 0, 1), QStringLiteral("2|Keep copper low: no shredded scrap."));
    EXPECT_EQ(f->CountLabel(2)->text(), QStringLiteral("2"));
    f->ShowTab(3);
    EXPECT_EQ(f->Grid(3)->RowCount(), 2);
    EXPECT_EQ(f->CountLabel(3)->text(), QStringLiteral("1"));
    EXPECT_EQ(f->CountLabel(6)->text(), QStringLiteral("0")); // not the aims tab's
    EXPECT_EQ(f->pnlTabTop->parentWidget(), f->Sheet(3));
    // Showing a tab also sets the stage the form works on, here "int" for tab 3.
    EXPECT_EQ(f->MorT, QStringLiteral("int"));

    // aims
    f->ShowTab(5);
    g = f->Grid(5);
    EXPECT_EQ(f->pnlHeader->text(), QStringLiteral("Charge Aims"));
    EXPECT_EQ(f->lblBalEle->text().trimmed(), QStringLiteral("FE"));
    EXPECT_TRUE(f->lblBalEle->isVisibleTo(f->Sheet(5)));
    EXPECT_EQ(rowText(g, 0, 0, 6),
              QStringLiteral("#|Del|Element|Min Value|Max Value|Recovery %|Constraint %"));
    EXPECT_EQ(g->RowCount(), 4);
    EXPECT_EQ(rowText(g, 1, 0, 6), QStringLiteral("1||C|0.02000|0.08000|100.00|2.00"));
    EXPECT_EQ(rowText(g, 3, 2, 6, true), QStringLiteral("CU|0.00000|0.20000|100.00|1.00000"));
    for (int r = 1; r <= 3; ++r)
        EXPECT_TRUE(unticked(g, 1, r)) << r; // an unticked Del box
    EXPECT_EQ(f->CountLabel(5)->text(), QStringLiteral("3"));
    f->ShowTab(7);
    // The balance element panel moves between the aims sheets in the same way as the panel with
    // the code and name.
    EXPECT_EQ(f->pnlBalEle->parentWidget(), f->Sheet(7));
    EXPECT_EQ(rowText(f->Grid(7), 3, 2, 4), QStringLiteral("SI|0.00000|0.03000"));

    // restrictions
    f->ShowTab(8);
    g = f->Grid(8);
    EXPECT_EQ(g->ColCount(), 8);
    // Column 3 holds the description of the restriction type and can't be edited; the limits can.
    // The last column tells whether they are in percent or in weight.
    EXPECT_EQ(rowText(g, 1, 2, 7),
              QStringLiteral("C|") + word("vc_class") + QStringLiteral("|SCRAP|0.00|90.00|%"));
    EXPECT_EQ(rowText(g, 2, 2, 7),
              QStringLiteral("M|") + word("vc_matrl") + QStringLiteral("|PIGIRON|0.00|15000.00|#"));
    EXPECT_TRUE(g->ReadOnly(3, 1));
    EXPECT_FALSE(g->ReadOnly(5, 1));
    EXPECT_EQ(f->CountLabel(8)->text(), QStringLiteral("2"));
    f->ShowTab(10);
    // a final "t" restriction holds words, not numbers
    EXPECT_EQ(rowText(f->Grid(10), 2, 2, 5),
              QStringLiteral("T|") + word("vc_mtype") + QStringLiteral("|AL|") + word("vc_inc"));
    // With words in place of limits there is nothing to type, so the value and the unit column are
    // closed in this row, unlike in the rows with numbers.
    EXPECT_TRUE(f->Grid(10)->ReadOnly(5, 2));
    EXPECT_TRUE(f->Grid(10)->ReadOnly(7, 2));

    // company specifications and scrap
    f->ShowTab(11);
    EXPECT_EQ(f->Grid(11)->RowCount(), 5);
    EXPECT_EQ(rowText(f->Grid(11), 2, 1, 4), QStringLiteral("MN|0.25000|0.50000|0.35000"));
    EXPECT_EQ(f->CountLabel(11)->text(), QStringLiteral("4"));
    f->ShowTab(12);
    EXPECT_EQ(f->pnlHeader->text(), QStringLiteral("Scrap Profiles"));
    EXPECT_EQ(rowText(f->Grid(12), 1, 1, 4), QStringLiteral("BUSHL|SCRAP|40.00|30"));
    EXPECT_EQ(f->CountLabel(12)->text(), QStringLiteral("2"));
    EXPECT_EQ(f->Grid(12)->ColWidths(f->Grid(12)->ColCount() - 1) > 0, true);

    // the grade was only read
    EXPECT_FALSE(f->bChanged);
    // The four live grades and the deleted one: going through the tabs has added and removed none.
    EXPECT_EQ(GrdDatTuqs.Count(), 5);
}

TEST_F(GradeEditForm, TheChangeMarkIsSetOnce) {
    auto f = open("1045", "c", "one");
    f->ShowTab(11);
    DataGrid* g = f->Grid(11);
    // The value goes through the grid's validation, and it is this step that sets the change mark.
    // The second entry below must not add another star to the caption.
    ASSERT_TRUE(g->SetCellValidated(2, 1, QStringLiteral("0.44")));
    EXPECT_TRUE(f->bChanged);
    EXPECT_EQ(f->pcGradeEditing->Caption(10), QStringLiteral("Company Specs *"));
    ASSERT_TRUE(g->SetCellValidated(3, 1, QStringLiteral("0.51")));
    EXPECT_EQ(f->pcGradeEditing->Caption(10), QStringLiteral("Company Specs *"));
    // loading the tab again puts the plain caption back; the grade itself is untouched
    f->ShowTab(11);
    EXPECT_FALSE(f->bChanged);
    EXPECT_EQ(f->pcGradeEditing->Caption(10), QStringLiteral("Company Specs"));
    // 0.44 stood only in the grid. ShowTab fills the grid from the grade again, so values not yet
    // saved are lost and 0.43000 comes back.
    EXPECT_EQ(f->Grid(11)->Cells(2, 1), QStringLiteral("0.43000"));
}

TEST_F(GradeEditForm, GridRulesOnTheLoadedGrids) {
    auto f = open("1008", "c", "one");
    // a ticked aims row: only its Del box can be edited, the rest is silver when selected
    f->ShowTab(6);
    DataGrid* g = f->Grid(6);
    EXPECT_TRUE(g->cellEditable(2, 1));
    g->SetCheckBoxState(1, 1, true);
    EXPECT_FALSE(g->cellEditable(2, 1));
    bool can = false;
    // The answer comes back through the reference, so can starts as false and must be turned to
    // true by the call.
    g->CanEditCell(1, 1, can); // the Del box can still be clicked
    EXPECT_TRUE(can);
    EXPECT_EQ(g->lookOf(3, 1, true).Brush, platform::GridColors::Silver());
    // Row 2 is not ticked and keeps the usual selection colour, so the silver belongs to the
    // ticked row alone.
    EXPECT_EQ(g->lookOf(3, 2, true).Brush, g->SelectionColor());
    EXPECT_EQ(g->editorTypeOf(3, 2), platform::EditorType::ValidChars);
    EXPECT_EQ(g->editorPropsOf(3, 2).ValidChars, QStringLiteral("0,1,2,3,4,5,6,7,8,9,*,.,+"));

    // rows are added while the grid holds fewer than Maxopt aims and the row has an element
    g->FocusCell(2, g->RowCount() - 1);
    g->CanAddRow(can);
    EXPECT_TRUE(can);
    // The loaded grid already holds at least two aims, so lowering the limit to 2 is enough to
    // refuse the next row.
    DirectTuq.SetMaxopt(2);
    g->CanAddRow(can);
    EXPECT_FALSE(can);
    DirectTuq.SetMaxopt(99); // a plant asking for more aims than a stage holds
    // 31 rows are the heading and 30 aims. The last row gets an element first, so the refusal can
    // come only from the number of aims: a stage takes no more than 30, even when Maxopt is 99.
    g->SetRowCount(31);
    g->SetCells(2, 30, QStringLiteral("V"));
    g->FocusCell(2, 30);
    g->CanAddRow(can);
    EXPECT_FALSE(can);
    DirectTuq.SetMaxopt(30);
    // AddRow is called directly and does not ask CanAddRow, so it works on the full grid too.
    // AutoAddRow then fills the new row: its number, an unticked Del box, and 100 for both
    // recovery and constraint.
    const int row = g->AddRow();
    g->AutoAddRow(row);
    EXPECT_EQ(rowText(g, row, 5, 6), QStringLiteral("100|100"));
    EXPECT_EQ(g->Cells(0, row), QString::number(row));
    EXPECT_TRUE(unticked(g, 1, row));

    // the description of a restriction is grey; "F2 - List" follows the selected cell
    f->ShowTab(9);
    g = f->Grid(9);
    EXPECT_EQ(g->lookOf(3, 1, false).Brush, platform::GridColors::LightGrey());
    EXPECT_EQ(g->lookOf(4, 1, false).Brush, g->palette().color(QPalette::Base));
    bool sel = true;
    // The selection event is called by hand. Column 4 has a list to choose from and column 5 holds
    // a number, so the menu entry goes on and then off.
    g->SelectCell(4, 1, sel);
    EXPECT_TRUE(f->mnuF2List->isEnabled());
    g->SelectCell(5, 1, sel);
    EXPECT_FALSE(f->mnuF2List->isEnabled());
    EXPECT_TRUE(f->mnuF10->isVisible());
    EXPECT_FALSE(f->mnuEsc->isVisible());

    // comments: no list, Esc shown
    f->ShowTab(4);
    EXPECT_FALSE(f->mnuF2List->isVisible());
    EXPECT_TRUE(f->mnuEsc->isVisible());
    EXPECT_EQ(f->btnOk->text(), QStringLiteral("Proceed"));
    EXPECT_TRUE(f->btnCancel->isVisibleTo(f.get()));
}

TEST_F(GradeEditForm, AddingFillsOnlyTheDefaultsAndDrawsAPlate) {
    // The count and the plate number are read before the form opens, because opening it in add
    // mode changes both.
    const int before = GrdDatTuqs.Count();
    const QString lic = LicTuq.GetZyn_No();
    auto f = open(nullptr, "a", "one");
    EXPECT_EQ(GradeEditMode, QStringLiteral("a"));
    EXPECT_EQ(f->CaptionText(), QStringLiteral("Grade Editor (Grade Add)  -   Sample Melt Shop"));
    ASSERT_EQ(GrdDatTuqs.Count(), before + 1);
    // The new grade is appended when the form opens, not when it is saved, so it stands at the
    // index that was the count before.
    ASSERT_EQ(f->EditGrade, GrdDatTuqs.Items(before));
    // The creation date is kept as one whole number: January 12, 2026 would be 20260112.
    EXPECT_EQ(f->EditGrade->Dcr(), QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toInt());
    EXPECT_EQ(f->EditGrade->MorT(), QStringLiteral("mix"));
    EXPECT_EQ(f->EditGrade->Grd_License(), TLicTuq::CalcNextLicNo(lic));
    DataGrid* g = f->Grid(1);
    for (int r = 1; r <= 13; ++r) {
        // Only Master Alloy (row 9) and the balance element (row 12) start with a value. Row 13 is
        // empty in the grid although the grade already has its plate number.
        const QString want = r == 9 ? word("vc_no") : r == 12 ? QStringLiteral("FE") : QString();
        EXPECT_EQ(g->Cells(1, r), want) << r;
    }
    EXPECT_FALSE(f->pnlGradeChangeDates->isVisibleTo(f.get()));
    f->ShowTab(5);
    EXPECT_EQ(f->lblGradeCode->text(), QStringLiteral("N/A"));
    EXPECT_EQ(f->lblGradeName->text(), QStringLiteral("N/A"));
    // The heading and one empty row, ready for the first element.
    EXPECT_EQ(f->Grid(5)->RowCount(), 2);
    EXPECT_TRUE(unticked(f->Grid(5), 1, 1));
    // a form that closes without saving takes its empty grade away again
    f.reset();
    EXPECT_EQ(GrdDatTuqs.Count(), before);

    // with the counter switched off (custom option 30) the new grade has no plate
    const QString counter = LicTuq.GetZyn_No();
    DirectTuq.SetCustOpt(30, QStringLiteral("y"));
    auto g2 = open(nullptr, "a", "one");
    EXPECT_TRUE(g2->EditGrade->Grd_License().trimmed().isEmpty());
    EXPECT_TRUE(g2->Grid(1)->Cells(1, 13).isEmpty());
    DirectTuq.SetCustOpt(30, QStringLiteral("n"));
    ASSERT_TRUE(LicTuq.Execute(home + QStringLiteral("license.tuq")));
    EXPECT_EQ(LicTuq.GetZyn_No(), counter); // no number drawn
}

TEST_F(GradeEditForm, CompanySpecificationsTakenIntoAnAimsGrid) {
    auto f = open("1008", "c", "one");
    f->ShowTab(6);
    const QString stage = f->EditGrade->MorT();
    // The company specifications replace what the grid held, and the return value is the number of
    // rows filled.
    EXPECT_EQ(f->LoadAimsGrid(f->Grid(6), QStringLiteral("spc")), 4);
    DataGrid* g = f->Grid(6);
    EXPECT_EQ(rowText(g, 1, 2, 6), QStringLiteral("C|0.02000|0.10000|100|100"));
    // Recovery is set to 100 in both rows. The constraint is 100 for C, which has a minimum of
    // 0.02, and 9.99 for P, whose minimum is 0.
    EXPECT_EQ(rowText(g, 3, 2, 6), QStringLiteral("P|0.00000|0.03000|100|9.99")); // no minimum
    EXPECT_EQ(f->EditGrade->MorT(), stage);                                       // no stage for "spc"
}

TEST_F(GradeEditForm, NamesAndValuesOfTheGeneralTabStandOnTheSameRows) {
    // The "Name" column is fixed: it stays in place when the grid scrolls sideways. Each name
    // stands beside its value, row for row, on the shown form.
    TfrmGradeEdit f(main.get());
    dlg->answers = {platform::Answer::Yes};
    int rows = 0;
    // The handler must be set up before Execute, which does not return until the form closes.
    WhenModal<TfrmGradeEdit>([&](TfrmGradeEdit* w) {
        QTest::qWait(50); // the first activation
        DataGrid* g = w->Grid(1);
        auto* fixed = g->findChild<QTableView*>(QStringLiteral("frozenColumns"));
        // EXPECT with an if, not ASSERT: a failed ASSERT would leave the handler before reject,
        // and the form would stay open with Execute still waiting.
        EXPECT_NE(fixed, nullptr);
        if (fixed) {
            EXPECT_TRUE(fixed->isVisible());
            rows = g->RowCount();
            for (int r = 1; r < rows; ++r) {
                // The fixed column is a second table view over the grid. Each rectangle is
                // relative to its own viewport, so both are mapped to the form before their
                // heights on screen are compared.
                const QRect name = fixed->visualRect(fixed->model()->index(r, 0));
                const QRect value = g->visualRect(g->model()->index(r, 1));
                const QPoint nameTop = fixed->viewport()->mapTo(w, name.topLeft());
                const QPoint valueTop = g->viewport()->mapTo(w, value.topLeft());
                EXPECT_EQ(nameTop.y(), valueTop.y()) << g->Cells(0, r).toStdString();
                EXPECT_EQ(name.height(), value.height()) << g->Cells(0, r).toStdString();
            }
        }
        w->reject();
    });
    EXPECT_FALSE(f.Execute(lineOf("1008"), QStringLiteral("c"), QStringLiteral("one"), QStringLiteral("CIF")));
    // rows stays 0 if the handler never ran or the fixed column was not found. 14 shows that the
    // rows really were compared.
    EXPECT_EQ(rows, 14);
}

TEST_F(GradeEditForm, ACancelledAddLeavesNoGradeBehind) {
    const int before = GrdDatTuqs.Count();
    TfrmGradeEdit f(main.get());
    QStringList asked;
    // The answers are used in order, one for each question: No to the first reject, Yes to the
    // second.
    dlg->answers = {platform::Answer::No, platform::Answer::Yes};
    WhenModal<TfrmGradeEdit>([&](TfrmGradeEdit* w) {
        QTest::qWait(50); // the first activation
        EXPECT_EQ(GrdDatTuqs.Count(), before + 1);
        w->reject(); // No: stays open
        EXPECT_TRUE(w->isVisible());
        // The change mark decides the wording: without it the form asks about leaving, with it
        // about losing the changes.
        w->SetChanged(true);
        w->reject(); // Yes
    });
    EXPECT_FALSE(f.Execute(-1, QStringLiteral("a"), QStringLiteral("one"), QStringLiteral("CIF")));
    EXPECT_EQ(dlg->texts(), (QStringList{QStringLiteral("Do you want to EXIT?"),
                                         QStringLiteral("Do you want to LOSE the changes?")}));
    EXPECT_EQ(GrdDatTuqs.Count(), before);
    // The appended grade is gone, so the form must not keep a pointer to it.
    EXPECT_EQ(f.EditGrade, nullptr);
    // the next grade appended is a new empty one at the same place
    TGrdDatTuq* next = GrdDatTuqs.Add();
    EXPECT_TRUE(next->Gcode().trimmed().isEmpty());
    // Takes the trial grade away again, so the collection ends as it began.
    GrdDatTuqs.DeleteLast();
}

// No to the quit question leaves the form as it was: an edit after it is still guarded by the
// closing question.
TEST_F(GradeEditForm, NoToQuitKeepsTheClosingQuestion) {
    TfrmGradeEdit f(main.get());
    dlg->answers = {platform::Answer::No, platform::Answer::Yes};
    // Starts as true, so the test fails if the handler never runs.
    bool quitAfterNo = true;
    WhenModal<TfrmGradeEdit>([&](TfrmGradeEdit* w) {
        QTest::qWait(50); // the first activation
        w->mnuF10->trigger();
        // Read while the form is still open, straight after the No. If bQuit stayed set, the
        // reject below could close the form and lose the change without a question.
        quitAfterNo = w->bQuit;
        w->SetChanged(true);
        w->reject(); // Esc
    });
    EXPECT_FALSE(f.Execute(main->FindGradeListIndex(QStringLiteral("1008")), QStringLiteral("c"), QStringLiteral("one"),
                           QStringLiteral("CIF")));
    EXPECT_FALSE(quitAfterNo);
    ASSERT_EQ(dlg->texts().size(), 2);
    EXPECT_EQ(dlg->texts()[1], QStringLiteral("Do you want to LOSE the changes?"));
    // No to the quit question must not have asked the program to end either.
    EXPECT_TRUE(exits.empty());
}

TEST_F(GradeEditForm, ChangingAllShowsTheRecordNumber) {
    auto f = open(nullptr, "c", "all");
    EXPECT_EQ(f->EditGrade->Gcode().trimmed(), QStringLiteral("1008"));
    EXPECT_TRUE(f->lblGenRecordNum->isVisibleTo(f.get()));
    // The count covers the four live grades and leaves out the deleted one. The general tab has
    // its own label for this; the other tabs use lblRecordNum.
    EXPECT_EQ(f->lblGenRecordNum->text(), QStringLiteral("Record 1 of 4"));
    f->ShowTab(2);
    EXPECT_TRUE(f->lblRecordNum->isVisibleTo(f.get()));
    EXPECT_EQ(f->lblRecordNum->text(), QStringLiteral("Record 1 of 4"));
}

// Every request opens in its own block, so one form is destroyed before the next is made. The
// request word picks both the grid and its columns: "n" and "3" use tab 13, "1" and "2" use tab
// 14, and "del" uses tab 15.
TEST_F(GradeEditForm, OnePageRequestsListEveryGrade) {
    {
        auto f = open(nullptr, "c", "n");
        EXPECT_EQ(f->iTabIdx, 13);
        DataGrid* g = f->Grid(13);
        EXPECT_EQ(g->ColCount(), 5);
        EXPECT_EQ(g->RowCount(), 5);
        EXPECT_EQ(rowText(g, 0, 0, 4),
                  QStringLiteral("Record\nNumber|Grade Code|Grade Name|Grade Code|Grade Name")
                      .replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
        // Code and name stand twice: columns 1 and 2 keep the present values as a read-only
        // reference, and the cursor starts in column 3, the first of the second pair.
        EXPECT_EQ(rowText(g, 4, 0, 4), QStringLiteral("4|A615|Rebar grade 60|A615|Rebar grade 60"));
        EXPECT_TRUE(g->ReadOnly(1, 4));
        EXPECT_EQ(g->Col(), 3);
        EXPECT_EQ(f->CountLabel(13)->text(), QStringLiteral("4"));
        EXPECT_EQ(f->btnOk->text(), QStringLiteral("Finished"));
        EXPECT_FALSE(f->btnCancel->isVisibleTo(f.get()));
    }
    {
        auto f = open(nullptr, "c", "3");
        DataGrid* g = f->Grid(13);
        EXPECT_EQ(g->ColCount(), 5);
        EXPECT_EQ(g->Cells(3, 0), QStringLiteral("Evaluation\r\nWeight"));
        EXPECT_EQ(rowText(g, 1, 3, 4, true), QStringLiteral("150000|2.00"));
    }
    {
        auto f = open(nullptr, "c", "1");
        DataGrid* g = f->Grid(14);
        EXPECT_EQ(g->ColCount(), 7);
        EXPECT_EQ(rowText(g, 1, 1, 6), QStringLiteral("1008|Low carbon 1008|FE|150000|LC|") + word("vc_no"));
    }
    {
        auto f = open(nullptr, "c", "2");
        DataGrid* g = f->Grid(14);
        EXPECT_EQ(g->ColCount(), 7);
        EXPECT_EQ(g->Cells(3, 0), QStringLiteral("Standard\r\nCost/lb"));
        EXPECT_EQ(rowText(g, 1, 3, 6, true), QStringLiteral("0.11800|0.06000|92.50|60100"));
    }
    {
        auto f = open(nullptr, "d", "del");
        // The window title has no wording of its own for deleting and says Grade Edit; the header
        // panel names the delete function.
        EXPECT_EQ(f->CaptionText(), QStringLiteral("Grade Editor (Grade Edit)  -   Sample Melt Shop"));
        EXPECT_EQ(f->pnlHeader->text(), QStringLiteral("Grade Delete Function"));
        EXPECT_EQ(f->iTabIdx, 15);
        DataGrid* g = f->Grid(15);
        EXPECT_EQ(g->ColCount(), 9);
        EXPECT_EQ(g->RowCount(), 5);
        EXPECT_EQ(rowText(g, 2, 2, 8), QStringLiteral("1045|Medium carbon|MC|60100|FE|09/04/25|02/03/26"));
        for (int r = 1; r <= 4; ++r)
            EXPECT_TRUE(unticked(g, 1, r));
        EXPECT_TRUE(g->ReadOnly(2, 1));
        EXPECT_EQ(g->Col(), 2);
        EXPECT_EQ(f->EditGrade->Gcode().trimmed(), QStringLiteral("A615")); // the last line's grade
        EXPECT_EQ(f->CountLabel(15)->text(), QStringLiteral("4"));
        EXPECT_EQ(f->pcGradeEditing->Caption(14), QStringLiteral("Grade Editor - Delete Function"));
        // The page is in use although its tab button is hidden, as a request over all grades has
        // no other tab to go to.
        EXPECT_FALSE(f->pcGradeEditing->TabVisible(14));
        EXPECT_EQ(f->lblTotalRecsDeleted->text(), QStringLiteral("0"));
    }
}

TEST_F(GradeEditForm, RequestsThatOpenNothing) {
    const int before = GrdDatTuqs.Count();
    TfrmGradeEdit f(main.get());
    // a word outside the table: no window, no grade appended
    EXPECT_FALSE(f.Execute(-1, QStringLiteral("a"), QStringLiteral("everything"), QStringLiteral("CIF")));
    EXPECT_EQ(GrdDatTuqs.Count(), before);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(dlg->count(), 0);
    // a list line whose grade number is outside the collection: a message, no window
    GrdDatTuqs.Clear();
    TfrmGradeEdit g(main.get());
    EXPECT_FALSE(g.Execute(0, QStringLiteral("c"), QStringLiteral("one"), QStringLiteral("CIF")));
    ASSERT_EQ(dlg->count(), 1);
    EXPECT_EQ(dlg->texts()[0], QStringLiteral("The Grade of list line 1 is not in the Grade file."));
}

TEST_F(GradeEditForm, APlantWithoutElementsListsTheBlankOnly) {
    // With no elements in the plant, the list still has its blank first entry.
    DirectTuq.SetNelmts(0);
    TfrmGradeEdit f(main.get());
    EXPECT_EQ(f.EleSL, QStringList{QStringLiteral(" ")});
}

TEST_F(GradeEditForm, TheTabControlLoadsTheTabClicked) {
    auto f = open("4140", "c", "one", "C F");
    // Index 2 is tab 3, hidden because the middle letter of "C F" is blank. Clicking it below must
    // leave the form on tab 8.
    EXPECT_FALSE(f->pcGradeEditing->TabVisible(2));
    f->pcGradeEditing->ClickTab(7); // charge restrictions
    EXPECT_EQ(f->iTabIdx, 8);
    EXPECT_EQ(rowText(f->Grid(8), 2, 2, 2), QStringLiteral("L"));
    EXPECT_EQ(f->Grid(8)->Cells(3, 2), QStringLiteral("Lot"));
    f->pcGradeEditing->ClickTab(2); // hidden: nothing happens
    EXPECT_EQ(f->iTabIdx, 8);
    // the tab buttons wrap onto a second row at the form's design width
    f->resize(835, 670);
    // The form has to be shown and given time for its layout before the positions of the buttons
    // mean anything.
    f->show();
    QTest::qWait(50);
    EXPECT_EQ(f->pcGradeEditing->TabButton(0)->y(), 0);
    EXPECT_GT(f->pcGradeEditing->TabButton(11)->y(), 0);
    EXPECT_FALSE(f->pcGradeEditing->TabButton(2)->isVisible());
    EXPECT_TRUE(f->pcGradeEditing->TabButton(7)->isChecked());
    // bQuit is set before accept so that the form closes without a question; no answer has been
    // prepared for one.
    f->bQuit = true;
    f->accept();
}

TEST(ChangeAllRequests, TableOfChoices) {
    using M = TChangeAllRequest::Mask;
    // One pair for each choice, in the order of the choices' indexes. A word may stand more than
    // once, since several choices lead to the same page. Index 3, "spe", is the only one with
    // blank masks.
    const std::pair<const char*, M> want[] = {
        {"all", M::Plant}, {"aim", M::Ask},   {"res", M::Ask}, {"spe", M::Blank}, {"co", M::Ask},
        {"n", M::Plant},   {"2", M::Plant},   {"1", M::Plant}, {"gen", M::Plant}, {"1", M::Plant},
        {"n", M::Plant},   {"2", M::Plant},   {"1", M::Plant}, {"2", M::Plant},   {"1", M::Plant},
        {"2", M::Plant},   {"srp", M::Plant}, {"3", M::Plant},
    };
    for (int i = 0; i < 18; ++i) {
        const TChangeAllRequest r = ChangeAllRequest(i);
        EXPECT_EQ(r.What, QString::fromLatin1(want[i].first)) << i;
        EXPECT_EQ(r.mask, want[i].second) << i;
    }
}

// The handlers belong to TfMain as a class, not to one window, so they outlive a test. SetUp
// registers them and TearDown replaces the four with empty ones before the base class cleans up;
// otherwise later tests would still open the form.
class GradeEditCommands : public GradeEditorTest {
protected:
    void SetUp() override {
        GradeEditorTest::SetUp();
        RegisterGradeEditHandlers();
    }
    void TearDown() override {
        for (auto t : {TCommandTarget::AddGrade, TCommandTarget::DeleteGrade, TCommandTarget::ChangeOne,
                       TCommandTarget::ChangeAll})
            TfMain::SetTargetHandler(t, {});
        GradeEditorTest::TearDown();
    }
};

TEST_F(GradeEditCommands, CompanySpecificationsOfAllGradesOpenWithBlankMasks) {
    int seenTab = 0;
    QString seenRequest;
    bool stageTabShown = true;
    WhenModal<TfGradeChgAll>([&](TfGradeChgAll* w) {
        // Choice 3 is "spe" in the table of requests, the one that asks for no stages.
        w->rgChangeOption->SetItemIndex(3);
        // The inner handler is set up inside the outer one, before OK is clicked, because that
        // click opens the grade form and waits for it.
        WhenModal<TfrmGradeEdit>([&](TfrmGradeEdit* e) {
            QTest::qWait(50);
            seenTab = e->iTabIdx;
            seenRequest = e->cChgRequest;
            // Index 4 is the charge aims tab. With blank masks no stage is chosen, so it must be
            // hidden; the variable starts as true so that a handler that never ran fails the test.
            stageTabShown = e->pcGradeEditing->TabVisible(4);
            e->bQuit = true;
            e->accept();
        });
        w->btnOk->click();
    });
    // The first command only opens the change submenu; the second is then taken from that submenu,
    // although its number is the same.
    main->RunMenuCommand(1); // C
    main->RunMenuCommand(1); // Change All
    EXPECT_EQ(seenTab, 11);
    EXPECT_EQ(seenRequest, QStringLiteral("spe"));
    EXPECT_FALSE(stageTabShown);
}

TEST_F(GradeEditCommands, AddAndDeleteOpenTheForm) {
    QString caption;
    const int before = GrdDatTuqs.Count();
    // reject asks whether to leave, and this Yes is used up by it. The delete form further down
    // therefore needs an answer of its own.
    dlg->answers = {platform::Answer::Yes};
    WhenModal<TfrmGradeEdit>([&](TfrmGradeEdit* e) {
        QTest::qWait(50);
        // The title is copied while the form is open, because the command returns only after it
        // has closed.
        caption = e->windowTitle();
        e->reject();
    });
    main->RunMenuCommand(0); // A
    EXPECT_EQ(caption, QStringLiteral("Grade Editor (Grade Add)  -   Sample Melt Shop"));
    EXPECT_EQ(GrdDatTuqs.Count(), before);
    // The menu must be back at its top level, as the next command number is counted from there.
    EXPECT_EQ(main->MenuLevel(), 0);

    int tab = 0;
    dlg->answers = {platform::Answer::Yes};
    WhenModal<TfrmGradeEdit>([&](TfrmGradeEdit* e) {
        QTest::qWait(50);
        tab = e->iTabIdx;
        e->reject();
    });
    main->RunMenuCommand(2); // D
    EXPECT_EQ(tab, 15);
}
