// The usability analysis: the evaluation of one grade, the reject report and gddatc.out, the
// tables past 3000 usable grades, a material gone from its file, the last-used date, and the
// usability report.
#include "MatLogTestEnv.h"
#include "config/uDirectTuq.h"
#include "messages/uZynUtils.h"
#include "platform/FormatSettings.h"
#include "platform/Shell.h"
#include "records/uFenroTuq.h"
#include "records/uGrdDatTuq.h"
#include "records/uGrdPtrTuq.h"
#include "uEvalGradeSelect.h"
#include "uFenroOptions.h"
#include "uGdDatcSort.h"
#include "uLookupList.h"
#include "uMatlAnalysisResults.h"

#include <QDir>
#include <QFile>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <functional>

using namespace testing_support;

namespace {

// Balance Fe, one aim line C 0.1-0.5 with constraint 1.0.
TGrdDatTuq CarbonGrade(const QString& code = QStringLiteral("G1")) {
    // The numbered setters count aim lines from 1, and SetC_Na has to match the number of lines
    // filled. The C maximum leaves 100 - 0.5 = 99.5 for Fe, the balance maximum that the cases
    // below expect.
    TGrdDatTuq g;
    g.SetGrd_Rec_flag(QStringLiteral("n"));
    g.SetGcode(code);
    g.SetGrname(QStringLiteral("NAME ") + code);
    g.SetBalel(QStringLiteral("Fe"));
    g.SetC_Na(1);
    g.SetC_El(1, QStringLiteral("C"));
    g.SetC_Amin(1, 0.1f);
    g.SetC_Amax(1, 0.5f);
    g.SetC_Con(1, 1.0f);
    return g;
}

// Balance Fe 99.0, C 1.0, recovery 100.
TFenroTuq CarbonMaterial() {
    // Against CarbonGrade this gives 0.5 / 1.0 = 50 %, limited by C; Fe at 99.0 stays under its
    // 99.5 and limits nothing. The analysis of 1.0 equals the constraint of 1.0 and is still
    // accepted, so a case has to go above it to be refused.
    TFenroTuq m;
    m.SetNptr(1);
    m.SetName_X(QStringLiteral("HMS1"));
    m.SetLot(QStringLiteral("L1"));
    m.SetBal(QStringLiteral("Fe"));
    m.SetBalan(99.0f);
    m.SetNel(1);
    m.SetElmt(1, QStringLiteral("C"));
    m.SetAnal(1, 1.0f);
    m.SetMrecv(100.0f);
    m.SetClass_X(QStringLiteral("SCRAP"));
    return m;
}

// Takes the place of the results window. DoAnalysis calls ShowResults when it has a result; this
// one counts the call, notes the rejects and answers false, so no window opens. FoGradeCandidates
// is made public so that the report tests can fill it without an analysis.
class Probe : public TGdDatcSort {
public:
    using TGdDatcSort::FoGradeCandidates;
    int shown = 0;
    // -1 is no possible count, so zero rejects can be told from a call that did not come.
    int shownRejects = -1;
    bool ShowResults(const QStringList&, int rejects) override {
        ++shown;
        shownRejects = rejects;
        return false;
    }
};

} // namespace

// Each row changes a fresh grade, material and rule set, so rows do not affect one another. With
// reason 0 the usability side of the result is compared, with another reason the element and its
// two values; the other columns of that row are fillers.
TEST(UsabilityEvaluation, TableOfCases) {
    struct Case {
        const char* what;
        // The function edits the defaults in place through references. Parameters written as a
        // bare auto& are the ones the row leaves alone.
        std::function<void(TGrdDatTuq&, TFenroTuq&, TEvalRules&)> change;
        int reason;
        float U;
        const char* C;
        float M;
        const char* element;
        float v1, v2;
    } cases[] = {
        {"C at 1.0: 50 % with C controlling", [](auto&, auto&, auto&) {}, 0, 50.0f, "C", 0.5f, "", 0, 0},
        {"C above the constraint", [](auto&, TFenroTuq& m, auto&) { m.SetAnal(1, 1.2f); }, 4, 0, "", 0, "C", 1.0f,
         1.2f},
        {"analysis 0", [](auto&, TFenroTuq& m, auto&) { m.SetAnal(1, 0.0f); }, 0, 0.0f, "C", 0.5f, "", 0, 0},
        {"recovery 0", [](auto&, TFenroTuq& m, auto&) { m.SetMrecv(0.0f); }, 0, 0.0f, "Fe", 99.5f, "", 0, 0},
        {"unlisted element",
         [](auto&, TFenroTuq& m, auto&) {
             // Mn has no aim line in the grade, so it is refused with reason 3, and its analysis
             // of 0.3 is the first value.
             m.SetNel(2);
             m.SetElmt(2, QStringLiteral("Mn"));
             m.SetAnal(2, 0.3f);
         },
         3, 0, "", 0, "Mn", 0.3f, 0},
        {"unlisted element below the tramp value with option 57",
         [](auto&, TFenroTuq& m, TEvalRules& r) {
             m.SetNel(2);
             m.SetElmt(2, QStringLiteral("Mn"));
             m.SetAnal(2, 0.3f);
             // With the flag set, the same Mn at 0.3 is passed over and C controls again at 50 %.
             r.TrampAllowed = true;
         },
         0, 50.0f, "C", 0.5f, "", 0, 0},
        {"unlisted element at the tramp value with option 57",
         [](auto&, TFenroTuq& m, TEvalRules& r) {
             m.SetNel(2);
             m.SetElmt(2, QStringLiteral("Mn"));
             // The limit is exclusive: at 20.0 the element is refused even though the flag is set.
             m.SetAnal(2, 20.0f);
             r.TrampAllowed = true;
         },
         3, 0, "", 0, "Mn", 20.0f, 0},
        {"balance element not among the aims",
         [](auto&, TFenroTuq& m, auto&) { m.SetBal(QStringLiteral("Ni")); }, 2, 0, "", 0, "Ni", 99.0f, 0},
        {"balance aim constraint below the balance",
         [](TGrdDatTuq& g, TFenroTuq& m, auto&) {
             // The balance of 99.0 is above the Ni constraint of 50.0, which gives reason 5 with
             // the constraint first and the balance second. The Ni aim line is needed; without it
             // the row would end in reason 2, like the one before.
             m.SetBal(QStringLiteral("Ni"));
             g.SetC_Na(2);
             g.SetC_El(2, QStringLiteral("Ni"));
             g.SetC_Amax(2, 5.0f);
             g.SetC_Con(2, 50.0f);
         },
         5, 0, "", 0, "Ni", 50.0f, 99.0f},
        {"balance maximum below zero",
         [](TGrdDatTuq& g, auto&, auto&) {
             // A C maximum of 150 leaves 100 - 150 = -50 for Fe, so there is no room for a balance
             // and the grade is refused with reason 1.
             g.SetC_Amax(1, 150.0f);
             g.SetC_Con(1, 200.0f);
         },
         1, 0, "", 0, "Fe", 0, 0},
        {"class restriction of 0",
         [](TGrdDatTuq& g, auto&, auto&) {
             // No maximum is set for the class, which works as a limit of 0. That is not a
             // refusal: the reason stays 0, the usability is 0 and the class is named as the
             // controlling factor.
             g.SetC_Nr(1);
             g.SetC_Rcode(1, QStringLiteral("c"));
             g.SetC_Rmat(1, QStringLiteral("SCRAP"));
         },
         0, 0.0f, "SCRAP", 0.0f, "", 0, 0},
        {"class restriction of 30 %",
         [](TGrdDatTuq& g, auto&, auto&) {
             // 30 % is below the 50 % that C allows, so the class takes over as the controlling
             // factor.
             g.SetC_Nr(1);
             g.SetC_Rcode(1, QStringLiteral("c"));
             g.SetC_Rmat(1, QStringLiteral("SCRAP"));
             g.SetC_Rmax(1, 30.0f);
             g.SetC_Polb(1, QStringLiteral("%"));
         },
         0, 30.0f, "SCRAP", 30.0f, "", 0, 0},
        {"nothing limits", [](auto&, TFenroTuq& m, auto&) { m.SetNel(0); m.SetBalan(90.0f); }, 0, 100.0f, "", 0.0f,
         "", 0, 0},
        {"aim lines after a blank element are not searched",
         [](TGrdDatTuq& g, auto&, auto&) {
             g.SetC_Na(3);
             g.SetC_El(1, QStringLiteral("Cr"));
             g.SetC_Amax(1, 1.0f);
             g.SetC_El(2, QString());
             g.SetC_El(3, QStringLiteral("C"));
             g.SetC_Amax(3, 0.5f);
             g.SetC_Con(3, 1.0f);
         },
         3, 0, "", 0, "C", 1.0f, 0},
        // The grade's balance element among the material's elements, its usage below 100 but
        // not below U: U stays and the evaluation goes on.
        {"balance element of the grade as a material element",
         [](TGrdDatTuq& g, TFenroTuq& m, auto&) {
             // Fe is left 100 - 0.5 - 80 = 19.5, and the material's Fe at 30 gives 19.5 / 30 = 65
             // %. Its Ni balance gives 80 / 90, about 89 %. Both are above the 50 % of C, which
             // stays in control.
             g.SetC_Na(2);
             g.SetC_El(2, QStringLiteral("Ni"));
             g.SetC_Amax(2, 80.0f);
             g.SetC_Con(2, 100.0f);
             m.SetBal(QStringLiteral("Ni"));
             m.SetBalan(90.0f);
             m.SetNel(2);
             m.SetElmt(2, QStringLiteral("Fe"));
             m.SetAnal(2, 30.0f);
         },
         0, 50.0f, "C", 0.5f, "", 0, 0},
    };
    for (const Case& c : cases) {
        TGrdDatTuq g = CarbonGrade();
        TFenroTuq m = CarbonMaterial();
        TEvalRules rules;
        c.change(g, m, rules);
        const TGradeEvaluation e = TGdDatcSort::Evaluate(g, m, rules);
        EXPECT_EQ(e.Reason, c.reason) << c.what;
        if (c.reason == 0) {
            EXPECT_FLOAT_EQ(e.U, c.U) << c.what;
            EXPECT_EQ(e.C.trimmed(), QString::fromLatin1(c.C)) << c.what;
            EXPECT_FLOAT_EQ(e.M, c.M) << c.what;
        } else {
            EXPECT_EQ(e.Element, QString::fromLatin1(c.element)) << c.what;
            EXPECT_FLOAT_EQ(e.Value1, c.v1) << c.what;
            EXPECT_FLOAT_EQ(e.Value2, c.v2) << c.what;
        }
    }
    // Complex aim elements stay out of the balance maximum.
    TGrdDatTuq g = CarbonGrade();
    // With lm counted, Fe is left 100 - 0.5 - 50 = 49.5. Once IsComplex claims lm, the maximum is
    // 99.5 again, Fe at 99.0 fits under it and the usability is 100. The material has no elements
    // here, so the balance alone decides.
    g.SetC_Na(2);
    g.SetC_El(2, QStringLiteral("lm"));
    g.SetC_Amax(2, 50.0f);
    g.SetC_Con(2, 100.0f);
    TFenroTuq m = CarbonMaterial();
    m.SetNel(0);
    TEvalRules plain;
    EXPECT_FLOAT_EQ(TGdDatcSort::Evaluate(g, m, plain).M, 49.5f);
    TEvalRules complex;
    complex.IsComplex = [](const QString& el) { return el == QLatin1String("lm"); };
    EXPECT_FLOAT_EQ(TGdDatcSort::Evaluate(g, m, complex).U, 100.0f);
}

// Tests the text builders without any files. The blanks in the expected strings are part of the
// column layout, and values are printed with five decimals.
TEST(UsabilityEvaluation, RejectLinesAndHeader) {
    TGradeEvaluation e;
    e.Reason = 4;
    e.Element = QStringLiteral("C");
    e.Value1 = 1.0f;
    e.Value2 = 1.2f;
    EXPECT_EQ(TGdDatcSort::RejectLine(7, QStringLiteral("G2"), e, QStringLiteral("Grade")),
              QStringLiteral("      7.         G2 Element - C     Constraint =   1.00000 Analysis =   1.20000"));
    // Reason 2 prints one value: Value2 still holds 1.2 from the line before and must not appear.
    e.Reason = 2;
    e.Element = QStringLiteral("Ni");
    e.Value1 = 99.0f;
    EXPECT_EQ(TGdDatcSort::RejectLine(1, QStringLiteral("G3"), e, QStringLiteral("Grade")),
              QStringLiteral("      1.         G3 Element - Ni    Balance Analysis =  99.00000 not part of Grade analysis"));
    // The word passed in appears in the title and again in the column heading. The header ends
    // after one line break; the blank line below it in the reject file is not part of it.
    EXPECT_EQ(TGdDatcSort::RejectHeader(QStringLiteral("Grade"), 2),
              QStringLiteral("                         Material / Grade Analysis - Reject Report\r\n\r\n"
                             "          Grade Code      Reject Reason                         Page   2\r\n"));
}

// Adds helpers that write small grade and material files, and keeps global state in order.
// DirectTuq is shared with other tests, so option 57 is saved first and put back in TearDown.
class UsabilityAnalysis : public MatLogTest {
protected:
    void SetUp() override {
        MatLogTest::SetUp();
        opts.SetFileType(ftMaterial);
        aorg = DirectTuq.Aorg();
        m_opt57 = DirectTuq.Spopt(57);
        // Switched off so that the installation's own setting cannot let unlisted elements through
        // and change the results.
        DirectTuq.SetSpOpt(57, QStringLiteral("n"));
    }
    void TearDown() override {
        DirectTuq.SetSpOpt(57, m_opt57);
        GradeCandidates = TGradeCandidates(); // the analysis leaves its result in the global
        MatLogTest::TearDown();
    }
    // Writes the data and pointer files together, since the analysis needs both. A failed ASSERT
    // marks the test as failed but leaves just this helper; the calling test goes on.
    void saveGrades(const std::vector<TGrdDatTuq>& grades) {
        TGrdDatTuqs gs;
        for (const TGrdDatTuq& g : grades)
            gs.Add()->Assign(g);
        ASSERT_TRUE(gs.SaveToDataAndPtrFile(home(QStringLiteral("grddat.tuq")), home(QStringLiteral("grdptr.tuq"))));
    }
    // The paths come from opts, so its file type has to be set first, as SetUp does.
    void saveMaterial(const TFenroTuq& m) {
        TFenroTuqs ms;
        ms.Add()->Assign(m);
        ASSERT_TRUE(ms.SaveToDataAndPtrFile(opts.SelectDatFileFullPath(), opts.SelectPtrFileFullPath()));
    }
    QByteArray file(const QString& name) const { return ReadAll(home(name)); }

    TFenroOptions opts;
    QString aorg;
    QString m_opt57;
};

TEST_F(UsabilityAnalysis, AllGradesWriteSortedListAndRejectReport) {
    TGrdDatTuq g2 = CarbonGrade(QStringLiteral("G2"));
    g2.SetC_Con(1, 0.8f); // C 1.0 above it: R4
    TGrdDatTuq dead = CarbonGrade(QStringLiteral("G9"));
    dead.SetGrd_Rec_flag(QStringLiteral("y"));
    saveGrades({CarbonGrade(QStringLiteral("G1")), g2, CarbonGrade(QStringLiteral("G10")), dead});
    saveMaterial(CarbonMaterial());

    Probe p;
    // The tests keep to one order: lend the options, name the material with MGap, then run
    // DoAnalysis. The options are held by pointer and have to outlive the engine's work.
    p.pEditOptions = &opts;
    ASSERT_TRUE(p.MGap(QStringLiteral("HMS1"), QStringLiteral("L1")));
    // The code a analyses the whole grade file and needs no grade; the code o further down takes
    // one grade code as the last argument.
    p.DoAnalysis({}, QStringLiteral("a"), QString());

    // "G10AAAAAAA" sorts before "G1AAAAAAAA"; the deleted grade is left out.
    EXPECT_EQ(file(QStringLiteral("gddatc.out")),
              QByteArray("       G10       NAME G10\r\n        G1        NAME G1\r\n        G2        NAME G2\r\n"));
    const QByteArray A = aorg.toLatin1();
    EXPECT_EQ(file(QStringLiteral("mgap.tmp")),
              TGdDatcSort::RejectHeader(aorg, 1).toLatin1() + "\r\n" +
                  "      1.         G2 Element - C     Constraint =   0.80000 Analysis =   1.00000\r\n");
    EXPECT_EQ(p.shown, 1);
    EXPECT_EQ(p.shownRejects, 1);
    const TGradeCandidates& gc = p.oGradeCandidates();
    // Three live grades are counted and the deleted G9 is not, so 2 / 3 gives 66.6667 %. The
    // material has no last-used date, hence -1, and both usable grades stand at 50, so the range
    // has equal ends.
    EXPECT_EQ(gc.gc_AvailGradeCandidates, 2);
    EXPECT_EQ(gc.gc_TotGradeCandidates, 3);
    EXPECT_NEAR(gc.gc_GradePerc, 66.6667, 0.001);
    EXPECT_EQ(gc.gc_DaysNotUsed, -1);
    EXPECT_FLOAT_EQ(gc.gc_UsabilityFrom, 50.0f);
    EXPECT_FLOAT_EQ(gc.gc_UsabilityTo, 50.0f);
    // The result vectors run in parallel, one index for each usable grade in sorted order. G2 was
    // refused and has no entry, so index 1 is G1.
    ASSERT_EQ(p.scode.size(), 2u);
    EXPECT_EQ(p.scode[0], QStringLiteral("G10"));
    EXPECT_EQ(p.sEle[1], QStringLiteral("C"));

    // One grade: no gddatc.out rewrite, T = 1.
    QFile::remove(home(QStringLiteral("gddatc.out")));
    p.DoAnalysis({}, QStringLiteral("o"), QStringLiteral("g2"));
    EXPECT_FALSE(QFile::exists(home(QStringLiteral("gddatc.out"))));
    EXPECT_EQ(p.oGradeCandidates().gc_TotGradeCandidates, 1);
    EXPECT_EQ(p.oGradeCandidates().gc_AvailGradeCandidates, 0);
}

TEST_F(UsabilityAnalysis, ManyGradesPageRejectsAndGrowPastThreeThousand) {
    std::vector<TGrdDatTuq> grades;
    // 3002 passes the mark by two, so a table that stopped at 3000 would lose U03000 and U03001.
    // Zero-filled numbers keep the text order equal to the number order.
    for (int i = 0; i < 3002; ++i)
        grades.push_back(CarbonGrade(QStringLiteral("U%1").arg(i, 5, 10, QLatin1Char('0'))));
    // 51 is one more than a reject page holds. The constraint of 0.5 lies below the material's C
    // of 1.0, so all of these are refused.
    for (int i = 0; i < 51; ++i) {
        TGrdDatTuq g = CarbonGrade(QStringLiteral("R%1").arg(i, 5, 10, QLatin1Char('0')));
        g.SetC_Con(1, 0.5f);
        grades.push_back(g);
    }
    saveGrades(grades);
    saveMaterial(CarbonMaterial());
    Probe p;
    p.pEditOptions = &opts;
    ASSERT_TRUE(p.MGap(QStringLiteral("HMS1"), QStringLiteral("L1")));
    dlg->clear();
    p.DoAnalysis({}, QStringLiteral("a"), QString());

    // Every usable grade is kept; the full-table text is shown once.
    EXPECT_EQ(p.scode.size(), 3002u);
    EXPECT_EQ(p.scode.back(), QStringLiteral("U03001"));
    EXPECT_EQ(p.oGradeCandidates().gc_AvailGradeCandidates, 3002);
    // Two grades lie past the mark, so a count of 1 shows that the text is not repeated for the
    // second.
    ASSERT_EQ(dlg->count(), 1);
    EXPECT_EQ(dlg->shown[0].text, TxtMsg(QStringLiteral("lib"), 80));

    // The 51st reject line comes after "1" and the page 2 header.
    const QStringList lines = QString::fromLatin1(file(QStringLiteral("mgap.tmp"))).split(QStringLiteral("\r\n"));
    // Going back from reject 51 there is a blank line, the heading with the page number, a blank
    // line, the title, the 1 that starts a page, and then reject 50. Numbering runs on across
    // pages.
    const int at = int(lines.indexOf(QRegularExpression(QStringLiteral("^ +51\\. .*"))));
    // Keeps the index at - 6 below in range, and also fails when the search found nothing and gave
    // -1.
    ASSERT_GT(at, 5);
    EXPECT_EQ(lines[at - 5], QStringLiteral("1"));
    EXPECT_TRUE(lines[at - 2].endsWith(QStringLiteral("Page   2"))) << lines[at - 2].toStdString();
    EXPECT_TRUE(lines[at - 6].startsWith(QStringLiteral("     50. ")));
    EXPECT_EQ(p.Rejects(), 51);
}

TEST_F(UsabilityAnalysis, MissingMaterialIsSaidAndNothingIsAnalysed) {
    saveGrades({CarbonGrade()});
    saveMaterial(CarbonMaterial());
    // A known old report is planted so that the last check can tell an untouched file from one
    // that was emptied or rewritten.
    ASSERT_TRUE(WriteAll(home(QStringLiteral("mgap.tmp")), "old report"));
    Probe p;
    p.pEditOptions = &opts;
    // MGap accepts a material that is not in the file. DoAnalysis is what reports it, in one
    // message with name, lot and file path, and it stops before results or a reject report are
    // made.
    ASSERT_TRUE(p.MGap(QStringLiteral("GONE"), QStringLiteral("L7")));
    dlg->clear();
    p.DoAnalysis({}, QStringLiteral("a"), QString());
    ASSERT_EQ(dlg->count(), 1);
    EXPECT_TRUE(dlg->shown[0].text.contains(QStringLiteral("GONE")));
    EXPECT_TRUE(dlg->shown[0].text.contains(QStringLiteral("L7")));
    EXPECT_TRUE(dlg->shown[0].text.contains(opts.SelectDatFileFullPath()));
    EXPECT_EQ(p.shown, 0);
    EXPECT_FALSE(p.Analysed());
    EXPECT_EQ(file(QStringLiteral("mgap.tmp")), QByteArray("old report"));
}

TEST_F(UsabilityAnalysis, NoGradeGivesErrorFifteen) {
    TGrdDatTuq dead = CarbonGrade(QStringLiteral("G9"));
    dead.SetGrd_Rec_flag(QStringLiteral("y"));
    // A file that holds just a deleted grade counts as having no grade.
    saveGrades({dead});
    saveMaterial(CarbonMaterial());
    Probe p;
    p.pEditOptions = &opts;
    p.MGap(QStringLiteral("HMS1"), QStringLiteral("L1"));
    dlg->clear();
    p.DoAnalysis({}, QStringLiteral("a"), QString());
    // Other messages may come first, so the count is a lower bound and the error is looked for in
    // the last one.
    ASSERT_GE(dlg->count(), 1);
    EXPECT_TRUE(dlg->shown.back().text.contains(QStringLiteral("# 15 File 2"))) << dlg->shown.back().text.toStdString();
    EXPECT_EQ(p.shown, 0);
    // The pointer file gone: the same, whatever an earlier load held.
    saveGrades({CarbonGrade()});
    // A good run comes first so that the engine has already loaded grades, and shown goes to 1.
    // With the pointer file gone it stays at 1: the earlier grades are not used again.
    p.MGap(QStringLiteral("HMS1"), QStringLiteral("L1"));
    p.DoAnalysis({}, QStringLiteral("a"), QString());
    EXPECT_EQ(p.shown, 1);
    ASSERT_TRUE(QFile::remove(home(QStringLiteral("grdptr.tuq"))));
    dlg->clear();
    p.DoAnalysis({}, QStringLiteral("a"), QString());
    ASSERT_GE(dlg->count(), 1);
    EXPECT_TRUE(dlg->shown.back().text.contains(QStringLiteral("# 15 File 2")));
    EXPECT_EQ(p.shown, 1);
}

TEST_F(UsabilityAnalysis, LastUsedDate) {
    EXPECT_EQ(DaysNotUsed(QStringLiteral("  ")), -1);
    // The log size is taken after the blank date, so the difference of one belongs to the
    // unreadable date. Both give -1, the value that the report and the window show as never used.
    const int before = int(programLog().size());
    EXPECT_EQ(DaysNotUsed(QStringLiteral("xx/yy/zz")), -1);
    EXPECT_EQ(int(programLog().size()), before + 1);
    // The date is written in the platform's short format, so the check follows the date settings
    // instead of assuming one layout.
    const QString tenDaysAgo = platform::ShortDateText(QDate::currentDate().addDays(-10));
    EXPECT_EQ(DaysNotUsed(tenDaysAgo), 10);
}

TEST_F(UsabilityAnalysis, ReportIsPinned) {
    TFenroTuq m = CarbonMaterial();
    // Five elements at four to a line push Ni onto a second chemistry line. Cr at 1500 does not
    // fit its column and prints as >999.9999.
    m.SetNel(5);
    const char* els[] = {"C", "Mn", "Si", "Cr", "Ni"};
    const float an[] = {1.0f, 0.5f, 0.25f, 1500.0f, 2.0f};
    for (int j = 0; j < 5; ++j) {
        m.SetElmt(j + 1, QString::fromLatin1(els[j]));
        m.SetAnal(j + 1, an[j]);
    }
    saveMaterial(m);
    Probe p;
    p.pEditOptions = &opts;
    // The result is filled by hand, without MGap and DoAnalysis, so that the numbers can sit on
    // rounding edges. The five vectors below need one entry each per grade, as they are read by
    // the same index.
    TGradeCandidates& gc = p.FoGradeCandidates;
    gc.gc_MaterialName = QStringLiteral("HMS1");
    gc.gc_MaterialLot = QStringLiteral("L1");
    gc.gc_AvailGradeCandidates = 3;
    gc.gc_TotGradeCandidates = 3;
    // Printed as 66 in the report: the decimals are cut, not rounded.
    gc.gc_GradePerc = 66.67;
    gc.gc_Date = QStringLiteral("03/15/25");
    gc.gc_UsabilityFrom = 49.98f;
    gc.gc_UsabilityTo = 100.005f;
    gc.gc_DaysNotUsed = 12;
    // The selection is 50 to 100. 49.98 is left out, while 49.995 and 100.005 are taken as in
    // range although they print as 49.99 and 100.00. The printed lines are numbered 2 and 3
    // because a skipped grade keeps its number.
    const float us[] = {49.98f, 49.995f, 100.005f};
    for (int i = 0; i < 3; ++i) {
        p.scode.push_back(QStringLiteral("G%1").arg(i + 1));
        p.sname.push_back(QStringLiteral("N%1").arg(i + 1));
        p.Msmax.push_back(us[i]);
        p.sEle.push_back(QStringLiteral("C"));
        p.MsAim.push_back(0.5f);
    }
    TMatAnalysisResult r;
    r.RptStart = 50.0;
    r.RptEnd = 100.0;
    platform::ScopedRecordingShell shell;
    ASSERT_TRUE(p.PrintAnalysisReport_Spool({}, r));
    // The report sets this word right-aligned in five characters, so the expected text has to pad
    // it in the same way.
    const QString A = QString::asprintf("%5s", aorg.toLatin1().constData());
    const QString expected =
        QStringLiteral("                         Material / ") + A + QStringLiteral(" Analysis Report\r\n\r\n") +
        QStringLiteral(" SUMMARY: The Material - HMS1       Lot - L1         is a candidate\r\n"
                       " for    3 of the    3 ") +
        A + QStringLiteral("s on file as of 03/15/25.\r\n This represents    66 % of your ") + A +
        QStringLiteral("s.\r\n\r\n The percentage of usability ranges from   49.98 % to 100.00 %.\r\n\r\n"
                       " This Material has NOT been used for    12 Day(s).\r\n\r\n"
                       " The Material has the following Chemistry:\r\n\r\n"
                       "           C -  1.00000     Mn -  0.50000     Si -  0.25000     Cr >999.9999\r\n"
                       "          Ni -  2.00000\r\n"
                       " Balance -    Fe -  99.00000       Class Code -  SCRAP\r\n\r\n"
                       " Report Selection is  50.00 % To 100.00 %\r\n\r\n         ") +
        A + QStringLiteral(" Code  ") + A +
        QStringLiteral(" Name           % Usable      Controlling     Max Aim\r\n"
                       "                                                          Factor\r\n\r\n"
                       "      2.         G2          N2        49.99               C       0.50000\r\n"
                       "      3.         G3          N3       100.00               C       0.50000\r\n");
    EXPECT_EQ(QString::fromLatin1(ReadAll(tmp.path() + QStringLiteral("/spool.txt"))), expected);
}

TEST_F(UsabilityAnalysis, ReportPagesAfterThirtyFiveGrades) {
    saveMaterial(CarbonMaterial());
    Probe p;
    p.pEditOptions = &opts;
    p.FoGradeCandidates.gc_AvailGradeCandidates = 90;
    // All 90 grades lie within the selection of 10 to 90, so the line count alone makes the pages:
    // 35 on the first, below the summary, then 50, then the last 5.
    for (int i = 0; i < 90; ++i) {
        p.scode.push_back(QStringLiteral("G%1").arg(i + 1));
        p.sname.push_back(QStringLiteral("N"));
        p.Msmax.push_back(60.0f);
        p.sEle.push_back(QStringLiteral("C"));
        p.MsAim.push_back(0.5f);
    }
    TMatAnalysisResult r;
    r.RptStart = 10.0;
    r.RptEnd = 90.0;
    platform::ScopedRecordingShell shell;
    ASSERT_TRUE(p.PrintAnalysisReport_Spool({}, r));
    const QStringList lines =
        QString::fromLatin1(ReadAll(tmp.path() + QStringLiteral("/spool.txt"))).split(QStringLiteral("\r\n"));
    QList<int> breaks;
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i] == QLatin1String("1")) breaks << i;
    // A line with just 1 starts a new page. Two of them are expected, after grade 35 and after
    // grade 85, and the count is asserted before they are used as indexes.
    ASSERT_EQ(breaks.size(), 2);
    EXPECT_TRUE(lines[breaks[0] - 1].startsWith(QStringLiteral("     35. ")));
    EXPECT_TRUE(lines[breaks[0] + 2].startsWith(QStringLiteral(" Report Selection is  10.00 % To  90.00 %")));
    EXPECT_TRUE(lines[breaks[1] - 1].startsWith(QStringLiteral("     85. ")));
}

TEST_F(UsabilityAnalysis, ResultsWindowRangeAndRejects) {
    TMatlAnalysisResultsFrm frm;
    TGradeCandidates c;
    c.gc_MaterialName = QStringLiteral("HMS1");
    c.gc_MaterialLot = QStringLiteral("L1");
    c.gc_AvailGradeCandidates = 2;
    c.gc_TotGradeCandidates = 3;
    c.gc_GradePerc = 200.0 / 3.0;
    // The sign is dropped for display, so -12.5 appears as 12.50 in both the sentence and the edit
    // field.
    c.gc_UsabilityFrom = -12.5f;
    c.gc_UsabilityTo = 80.0f;
    c.gc_DaysNotUsed = -1;
    frm.Fill(c);
    EXPECT_EQ(frm.windowTitle(), QStringLiteral("Material Analysis"));
    EXPECT_EQ(frm.lblRangeStmt->text(), QStringLiteral("Percentage of Usability ranges from 12.50% to 80.00%"));
    EXPECT_EQ(frm.edLowPerc->text(), QStringLiteral("12.50"));
    EXPECT_EQ(frm.edGradePerc->text(), QStringLiteral("66.67"));
    EXPECT_EQ(frm.edDaysNotUsedCnt->text(), QStringLiteral("Never"));

    // Not a number: nothing happens; reversed: the message; in order: stored.
    dlg->clear();
    // The three attempts share one window, so each sets just what it needs: the high end still
    // holds its filled value here, and the low end stays 50.00 for the last attempt.
    frm.edLowPerc->setText(QStringLiteral("abc"));
    frm.btnOKClick();
    EXPECT_EQ(dlg->count(), 0);
    EXPECT_NE(frm.result(), QDialog::Accepted);
    frm.edLowPerc->setText(QStringLiteral("50.00"));
    frm.edHighPerc->setText(QStringLiteral("20.00"));
    frm.btnOKClick();
    ASSERT_EQ(dlg->count(), 1);
    EXPECT_EQ(dlg->shown[0].text, QStringLiteral("Enter a valid Percentage Range. (low to high)"));
    frm.edHighPerc->setText(QStringLiteral("70.00"));
    frm.btnOKClick();
    EXPECT_EQ(frm.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(frm.RptResults.RptStart, 50.0);
    EXPECT_DOUBLE_EQ(frm.RptResults.RptEnd, 70.0);

    // F4: no rejects only says so; with rejects the report is copied and opened each time.
    platform::ScopedRecordingShell shell;
    dlg->clear();
    // iDrop alone decides between message and report. At 0 the empty call list shows that nothing
    // was opened.
    frm.RptResults.iDrop = 0;
    frm.mnuViewRejects->trigger();
    ASSERT_EQ(dlg->count(), 1);
    EXPECT_EQ(dlg->shown[0].text, QStringLiteral("No Grades were rejected"));
    EXPECT_TRUE(shell->calls.empty());
    ASSERT_TRUE(WriteAll(home(QStringLiteral("mgap.tmp")), "rejects\r\n"));
    frm.RptResults.iDrop = 1;
    frm.mnuViewRejects->trigger();
    frm.mnuViewRejects->trigger();
    // After two triggers the file holds one copy, so it is overwritten, not extended, while the
    // shell is called both times.
    EXPECT_EQ(file(QStringLiteral("spool.out")), QByteArray("rejects\r\n"));
    EXPECT_EQ(shell->calls.size(), 2u);
}

TEST_F(UsabilityAnalysis, OkInTheResultsWindowMakesTheReport) {
    saveGrades({CarbonGrade()});
    saveMaterial(CarbonMaterial());
    // The real engine, not Probe, so DoAnalysis opens the results window itself and goes on to the
    // report after OK.
    TGdDatcSort engine;
    engine.pEditOptions = &opts;
    ASSERT_TRUE(engine.MGap(QStringLiteral("HMS1"), QStringLiteral("L1")));
    platform::ScopedRecordingShell shell;
    int shown = 0;
    // OnShown is static and the lambda refers to a local counter. It has to be set back to null
    // before the test ends, or a later window would call it with a dead reference.
    TMatlAnalysisResultsFrm::OnShown = [&](TMatlAnalysisResultsFrm& f) {
        ++shown;
        f.btnOKClick();
    };
    // Makes sure that the report read below comes from this run.
    QFile::remove(tmp.path() + QStringLiteral("/spool.txt"));
    engine.DoAnalysis({}, QStringLiteral("a"), QString());
    TMatlAnalysisResultsFrm::OnShown = nullptr;
    EXPECT_EQ(shown, 1);
    const QByteArray report = ReadAll(tmp.path() + QStringLiteral("/spool.txt"));
    // The range is accepted as filled in, from 50.00 to 50.00, and a grade at exactly 50 is still
    // included: both ends belong to the range.
    EXPECT_TRUE(report.contains("      1.         G1     NAME G1        50.00               C       0.50000\r\n"))
        << report.toStdString();
}

TEST_F(UsabilityAnalysis, GradeSelectWindow) {
    TGrdDatTuq dead = CarbonGrade(QStringLiteral("G9"));
    dead.SetGrd_Rec_flag(QStringLiteral("y"));
    saveGrades({CarbonGrade(QStringLiteral("G1")), dead, CarbonGrade(QStringLiteral("G2"))});
    saveMaterial(CarbonMaterial());
    // The list is complete before Prepare is called, so the grade file has to be saved before the
    // window is made. The deleted G9 is not in it.
    TEvalGradeSelectFrm frm;
    EXPECT_EQ(frm.GradeList(), QStringList({QStringLiteral("G1"), QStringLiteral("G2")}));
    frm.pEditOptions = &opts;
    frm.pMaterial = QStringLiteral("HMS1");
    frm.pLot = QStringLiteral("L1");
    frm.Prepare();
    EXPECT_EQ(frm.windowTitle(), QStringLiteral("Material Usability"));
    EXPECT_EQ(frm.rbAllGrades->text(), QStringLiteral("All ") + aorg.trimmed() + QStringLiteral("(s)"));
    EXPECT_TRUE(frm.rbAllGrades->isChecked());
    EXPECT_FALSE(frm.edGrade->isEnabled());

    // F2 puts what the list returns (nothing when cancelled) into the edit and picks one grade.
    frm.edGrade->setText(QStringLiteral("XX"));
    // The hook has to be in place before the trigger, because it answers the list from inside that
    // call.
    TfLookupList::OnShown = [](TfLookupList& l) { l.reject(); };
    frm.mnuList->trigger();
    TfLookupList::OnShown = nullptr;
    EXPECT_EQ(frm.edGrade->text(), QString());
    EXPECT_TRUE(frm.rbOneGrade->isChecked());
    // Select is pressed without choosing a row, which takes the first grade, G1.
    TfLookupList::OnShown = [](TfLookupList& l) { l.btnSelect->click(); };
    frm.mnuList->trigger();
    TfLookupList::OnShown = nullptr;
    EXPECT_EQ(frm.edGrade->text(), QStringLiteral("G1"));

    // A code not in the list keeps the window open.
    frm.rbOneGrade->setChecked(true);
    EXPECT_TRUE(frm.edGrade->isEnabled());
    // G9 is in the grade file but deleted. The code is checked against the window's list of live
    // grades, so it is refused.
    frm.edGrade->setText(QStringLiteral("G9"));
    dlg->clear();
    frm.btnOKClick();
    ASSERT_EQ(dlg->count(), 1);
    EXPECT_EQ(dlg->shown[0].text, QStringLiteral("Enter a Valid Code"));
    EXPECT_NE(frm.result(), QDialog::Accepted);

    // A valid code (any case) runs the one-grade analysis; Cancel in the results makes no report.
    int shown = 0;
    TMatlAnalysisResultsFrm::OnShown = [&](TMatlAnalysisResultsFrm& f) {
        ++shown;
        f.reject();
    };
    frm.edGrade->setText(QStringLiteral("g2 "));
    frm.btnOKClick();
    TMatlAnalysisResultsFrm::OnShown = nullptr;
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(frm.result(), QDialog::Accepted);
    // A total of 1 shows that the one-grade path ran, and the typed g2 with its blank reached the
    // engine as G2.
    EXPECT_EQ(frm.Engine().oGradeCandidates().gc_TotGradeCandidates, 1);
    EXPECT_EQ(frm.Engine().scode, std::vector<QString>{QStringLiteral("G2")});
}

TEST_F(UsabilityAnalysis, ReportChemistryLines) {
    // Four elements: one chemistry line, then the balance line; a material gone from the
    // file: no chemistry at all, the rest as usual.
    TFenroTuq m = CarbonMaterial();
    m.SetNel(4);
    const char* els[] = {"C", "Mn", "Si", "Cr"};
    for (int j = 0; j < 4; ++j) {
        m.SetElmt(j + 1, QString::fromLatin1(els[j]));
        m.SetAnal(j + 1, 0.5f);
    }
    saveMaterial(m);
    // A new engine and shell record for each call keep the two reports apart, so the call count of
    // 1 belongs to that report. EXPECT is used because ASSERT needs a function that returns void,
    // and this lambda returns the text.
    const auto reportOf = [&](const QString& name) {
        Probe p;
        p.pEditOptions = &opts;
        p.FoGradeCandidates.gc_MaterialName = name;
        p.FoGradeCandidates.gc_MaterialLot = QStringLiteral("L1");
        p.FoGradeCandidates.gc_DaysNotUsed = -1;
        platform::ScopedRecordingShell shell;
        EXPECT_TRUE(p.PrintAnalysisReport_Spool({}, TMatAnalysisResult()));
        EXPECT_EQ(shell->calls.size(), 1u);
        return QString::fromLatin1(ReadAll(tmp.path() + QStringLiteral("/spool.txt")));
    };
    const QString found = reportOf(QStringLiteral("HMS1"));
    // Four elements fill one line exactly, and the balance follows at once, with no empty
    // chemistry line between them.
    EXPECT_TRUE(found.contains(QStringLiteral(" This Material has NEVER been used.\r\n\r\n"
                                              " The Material has the following Chemistry:\r\n\r\n"
                                              "           C -  0.50000     Mn -  0.50000     Si -  0.50000"
                                              "     Cr -  0.50000\r\n Balance -    Fe -  99.00000")))
        << found.toStdString();
    // The file still holds HMS1, so just the name differs. The chemistry heading stays, but the
    // element, balance and class texts are left out and the selection line comes next.
    const QString gone = reportOf(QStringLiteral("GONE"));
    EXPECT_TRUE(gone.contains(QStringLiteral(" The Material has the following Chemistry:\r\n\r\n"
                                             " Report Selection is   0.00 % To   0.00 %\r\n")))
        << gone.toStdString();
}
