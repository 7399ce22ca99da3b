// Sweeping changes over the sample's grades (1008 LC, 1045 MC, 4140 AL, A615 RB; 1020X
// deleted): the walk and its changes without a screen, as a table of sweeps; then the sweep in
// the grade edit form: the apply question, one file write at the end, the totals, the end
// message, a "no" answer, full grades and a final write that fails.
#include "GradeEditorEnv.h"
#include <functional>
#include "config/uZynComTuq.h"
#include "config/uZynCommon.h"
#include "config/uZynIni.h"
#include "forms/uSpool.h"
#include "iLodrex.h"
#include "messages/uZynUtils.h"
#include "platform/DataGrid.h"
#include "platform/Shell.h"
#include "records/uGrdDatTuq.h"
#include "uGradeDialogs.h"
#include "uGradeEdit.h"
#include "uGradeList.h"
#include "uGradeLog.h"
#include "uListCodes.h"
#include "uGradeSweep.h"
#include "uMain.h"
#include "uMinMax.h"
#include "util/uJxUtils.h"
#include "util/uLogFile.h"

#include <QCoreApplication>
#include <set>
#include <QRegularExpression>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace testing_support;
using namespace gradesweep;
using platform::DataGrid;

namespace {

// Gives a word as the word list in force spells it, without its padding, so that the tests type
// into the grid and the verify cell what the form itself expects.
QString word(const char* name) {
    return ZynComTuq.GetVarByVarName(QString::fromLatin1(name)).trimmed();
}

// The change code stands in columns 22 and 23 of a log line, counted from 0. A shorter line, such
// as the empty one left after the last line break, gives an empty text and so matches no code.
QString codeOf(const QString& line) {
    return line.mid(22, 2).trimmed();
}

int count(const QStringList& lines, const char* code) {
    int n = 0;
    for (const QString& l : lines)
        if (codeOf(l) == QLatin1String(code)) ++n;
    return n;
}

// AnyGrade finds deleted grades too: the first sweep case flags 4140 as deleted and still reads
// its restrictions afterwards. The callers use the result unchecked, so the code must be in the
// sample.
TGrdDatTuq* grade(const char* code) {
    return GrdDatTuqs.GetGrdDatByCode(QString::fromLatin1(code), TGrdCodeLookup::AnyGrade);
}

// Na and El read the stage chosen last with SetMorT, so the stage is set first. The grade stays on
// that stage afterwards, which a caller reading more from it has to allow for.
QStringList aimsOf(const char* code, const char* stage) {
    TGrdDatTuq* g = grade(code);
    g->SetMorT(QString::fromLatin1(stage));
    QStringList l;
    for (int i = 1; i <= g->Na(); ++i)
        l << g->El(i).trimmed();
    return l;
}

// The date as one number, year first, in the form that Dch holds: 3 February 2026 is 20260203.
int today() {
    return QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toInt();
}

} // namespace

class SweepWalk : public GradeEditorTest {
protected:
    void SetUp() override {
        GradeEditorTest::SetUp();
        // The log lines and the edit mode are globals shared by all tests. Lines left by an
        // earlier test would be counted here as changes of this sweep.
        ClearGradeLog();
        GradeEditMode = QStringLiteral("c");
        DirectTuq.SetSpOpt(76, QStringLiteral("n"));
    }
    // Puts the global log, mode and reason question back before the base class takes its own
    // set-up down.
    void TearDown() override {
        ClearGradeLog();
        GradeEditMode = QStringLiteral(" ");
        GradeLogAskReason = false;
        GradeEditorTest::TearDown();
    }
    // This year's grade change log, by the real date (the history prompt's pickers start at today).
    QString yearlyName() const { return GradeLogFileName(home, QDate::currentDate().year()); }
    // Runs a sweep to its end without a screen; the answer of each step is "yes" unless
    // skip(step) says no.
    TSweep run(TSweep::TConfig cfg, std::vector<TSaveRestriction>* res, std::vector<TSaveAim>* aims,
               std::function<bool(const TSweep&)> skip = {}) {
        TSweep s(cfg, res, aims);
        // When Start returns false there is nothing to walk and the sweep comes back with no step
        // taken. Otherwise each Next stands on one item at one grade and stage, and Apply carries
        // it out or, given true, passes over it. An empty skip is tested first because calling an
        // empty std::function throws. The date given to Apply ends up as the grade's change date.
        if (s.Start(main->SortedGrades()))
            while (s.Next())
                s.Apply(skip ? skip(s) : false, today());
        return s;
    }
};

// A "|" in a grade's texts (name, family, balance element, account) moves no field of the
// grade lists: each list names every live grade once, by its own position, and a sweep over
// all stages adds to every grade exactly once per stage.
TEST_F(SweepWalk, BarsInGradeTextsLeaveTheListsWhole) {
    grade("1045")->SetGrname(QStringLiteral("Bar|name"));
    grade("1045")->SetGg(QStringLiteral("F|M"));
    grade("4140")->SetGg(QStringLiteral("|"));
    grade("4140")->SetBalel(QStringLiteral("F|E"));
    grade("A615")->SetGrd_Acct(QStringLiteral("6|1|0"));
    // The list is built again after the texts are changed, so that the lines checked below come
    // from texts that hold bars.
    main->LoadSortedGrades();
    const TSortedGrades sorted = main->SortedGrades();
    // A multiset keeps repeats, so a grade listed twice shows as a count of 2; a plain set would
    // hide it.
    std::multiset<int> positions;
    for (int line = 0; line < sorted.size(); ++line) {
        const TGrdDatTuq* g = GradeOfListLine(sorted, line);
        ASSERT_NE(g, nullptr) << line;
        EXPECT_EQ(GradeListField(sorted, line, 0), g->Gcode()) << line;
        EXPECT_EQ(ListLineOfGrade(sorted, g), line);
        positions.insert(sorted[line].index);
    }
    // Counted from the records themselves, not from the list. If each live position occurs once
    // and the list is exactly that long, no grade is missing, repeated or listed although deleted.
    int live = 0;
    for (int i = 0; i < GrdDatTuqs.Count(); ++i)
        if (GrdDatTuqs.Items(i)->Grd_Rec_flag() != QLatin1String("y")) {
            ++live;
            EXPECT_EQ(positions.count(i), 1u) << i;
        }
    EXPECT_EQ(int(sorted.size()), live);
    EXPECT_EQ(GradeListField(sorted, main->FindGradeListIndex(QStringLiteral("1045")), 1), QStringLiteral("Bar|name"));
    EXPECT_EQ(GradeListField(sorted, main->FindGradeListIndex(QStringLiteral("1045")), 4), QStringLiteral("F|M"));

    // The reports' list, by code and by name, and the code list's lines.
    for (const bool byCode : {true, false}) {
        const TReportList l = gradelist::ReportList(GrdDatTuqs, byCode, false);
        std::multiset<int> at;
        for (const TReportEntry& e : l) at.insert(e.index);
        EXPECT_EQ(int(l.size()), live);
        // The loop runs over the positions found, so it proves only that none is repeated.
        // Together with the size check above, that makes as many different grades as there are
        // live ones.
        for (int i : at) EXPECT_EQ(at.count(i), 1u) << i;
        TListCodes lc;
        lc.aGrdList = l;
        lc.SetColumns();
        const QStringList lines = lc.Lines(GrdDatTuqs, true, QDateTime::currentDateTime());
        // The pattern is tied to the start of the line, where the code stands between blanks, so
        // the same digits in a later column do not count.
        for (const char* code : {"1008", "1045", "4140", "A615"})
            EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^ %1 ").arg(QLatin1String(code)))).size(), 1)
                << code << " " << lines.join(QLatin1Char('\n')).toStdString();
    }

    // A restriction added to every stage of every grade: three lines 81 per live grade.
    const TSweepWords words = TSweepWords::Current();
    std::vector<TSaveRestriction> res{TSaveRestriction("m", "BARTEST", "0", "5", "#", words)};
    // With aims false the sweep works on the restrictions, which is why the aim list can be null.
    TSweep::TConfig cfg;
    cfg.aims = false;
    cfg.add = true;
    cfg.AddDelReq = QStringLiteral("all");
    const TSweep s = run(cfg, &res, nullptr);
    // One restriction at three stages of each live grade: with the sample's four, 3 * 4 = 12
    // saves.
    EXPECT_EQ(s.SaveCnt, 3 * live);
    for (int i = 0; i < GrdDatTuqs.Count(); ++i) {
        TGrdDatTuq* g = GrdDatTuqs.Items(i);
        if (g->Grd_Rec_flag() == QLatin1String("y")) continue;
        for (const char* stage : {"mix", "int", "tap"}) {
            // Nr and Rmat answer for the stage set here, so without this call all three rounds
            // would look at the same stage.
            g->SetMorT(QString::fromLatin1(stage));
            int n = 0;
            for (int k = 1; k <= g->Nr(); ++k)
                if (g->Rmat(k).trimmed() == QLatin1String("BARTEST")) ++n;
            EXPECT_EQ(n, 1) << g->Gcode().toStdString() << " " << stage;
        }
    }
}

// Each case loads the grades afresh, runs one sweep and compares the number of saves, the log
// lines per change code and, in check, the grades themselves. The expected numbers rest on the
// sample's four live grades.
TEST_F(SweepWalk, TheTableOfSweeps) {
    const TSweepWords words = TSweepWords::Current();
    // The flag aims picks which of the two item lists the sweep works on; the other stays empty.
    // Only the codes named in lines are counted, so a further code in the log goes unnoticed
    // unless check looks for it.
    struct Case {
        const char* name;
        bool aims, add;
        const char* stage;
        const char* family;
        std::vector<TSaveRestriction> res;
        std::vector<TSaveAim> aimItems;
        int saveCnt;
        std::map<std::string, int> lines; // code -> count
        std::function<void()> check;
    };
    std::vector<Case> cases = {
        {"two restrictions, every stage, three grades (4140 deleted meanwhile)",
         false,
         true,
         "all",
         "",
         {TSaveRestriction("Class", "HMS9", "0.00", "80.00", "%", words),
          TSaveRestriction("m", "FEV", "", "5", "#", words)},
         {},
         18,
         {{"81", 18}, {"17", 18}, {"18", 18}, {"19", 18}},
         [] {
             TGrdDatTuq* g = grade("1045");
             g->SetMorT("tap");
             // The grade had two restrictions at this stage, so the new ones take places 3 and 4
             // in the order of the item list.
             EXPECT_EQ(g->Nr(), 4);
             EXPECT_EQ(g->Rcode(3), "c");
             EXPECT_EQ(g->Rmat(3).trimmed(), "HMS9");
             EXPECT_EQ(g->Rmax(3), 80.f);
             EXPECT_EQ(g->Polb(4), "#");
             EXPECT_EQ(g->Dch(), today());
             grade("4140")->SetMorT("mix");
             EXPECT_EQ(grade("4140")->Nr(), 3); // deleted: untouched
         }},
        {"an aim on the charge stage: a grade holding it already is left alone",
         true,
         true,
         "mix",
         "",
         {},
         {TSaveAim("NI", 0, 0.25f, 100, 1)},
         3,
         {{"80", 3}, {"11", 3}, {"12", 3}, {"13", 3}, {"14", 3}},
         [] {
             EXPECT_EQ(aimsOf("1008", "mix"), QStringList({"C", "MN", "CU", "NI"}));
             EXPECT_EQ(aimsOf("1045", "mix"), QStringList({"C", "MN", "CU", "NI"})); // had it
             // The sample's own change date is still there: a grade that is passed over is not
             // stamped with today's date.
             EXPECT_EQ(grade("1045")->Dch(), 20260203);
         }},
        {"a family: only its grades",
         true,
         true,
         "tap",
         "MC ",
         {},
         {TSaveAim("V", 0.01f, 0.05f, 90, 1)},
         1,
         {{"80", 1}},
         [] {
             // The family was given as "MC " with a blank at its end and still selects 1045.
             EXPECT_EQ(aimsOf("1045", "tap"), QStringList({"C", "MN", "SI", "V"}));
             EXPECT_EQ(aimsOf("1008", "tap"), QStringList({"C", "MN", "SI"}));
         }},
        {"the second of three charge aims deleted",
         true,
         false,
         "mix",
         "LC",
         {},
         {TSaveAim("MN", 0, 0, 0, 0)},
         1,
         {{"90", 1}},
         [] {
             TGrdDatTuq* g = grade("1008");
             g->SetMorT("mix");
             // A delete closes the gap. CU moves from place 3 to place 2 and brings its maximum
             // and recovery along, and the place it left is emptied, so no old values remain
             // behind the count.
             ASSERT_EQ(g->Na(), 2);
             EXPECT_EQ(g->El(2).trimmed(), "CU");
             EXPECT_EQ(g->Amax(2), 0.20f);
             EXPECT_EQ(g->Rec(2), 100.f);
             EXPECT_TRUE(g->El(3).trimmed().isEmpty());
             EXPECT_EQ(g->Amax(3), 0.f);
         }},
        {"company specifications: once per grade, the constraint as the aim",
         true,
         true,
         "all",
         "",
         {},
         {TSaveAim("CR", 0, 0.3f, 100, 0.15f), TSaveAim("C", 0, 1, 100, 0.5f)},
         3, // 4140 holds CR; C is everywhere
         {{"82", 3}, {"20", 3}, {"21", 3}, {"22", 3}},
         [] {
             TGrdDatTuq* g = grade("A615");
             // Aims with the stage "all" go to the company specifications, which a grade has once
             // and not per stage. CR is new to three of the four grades and C to none, hence 3
             // saves and not 3 * 3 or more. The last number of the item, 0.15, becomes the
             // specification's aim.
             ASSERT_EQ(g->Nspc(), 3);
             EXPECT_EQ(g->Sel(3).trimmed(), "CR");
             EXPECT_EQ(g->Smax(3), 0.3f);
             EXPECT_EQ(g->Saim(3), 0.15f);
             EXPECT_EQ(grade("4140")->Nspc(), 4);
         }},
        {"a delete that matches nothing",
         false,
         false,
         "int",
         "",
         {TSaveRestriction("m", "NOSUCH", "", "", "", words)},
         {},
         0,
         {},
         [] { EXPECT_TRUE(GradeLogLines.isEmpty()); }},
        {"a restriction deleted by type and name from the final stage of every grade",
         false,
         false,
         "tap",
         "",
         {TSaveRestriction("Material", "FEMN", "", "", "", words)},
         {},
         4,
         {{"91", 4}},
         [] {
             TGrdDatTuq* g = grade("4140");
             g->SetMorT("tap");
             // The limits and unit of the item are blank, so type and name alone decide the match.
             // The two restrictions left stand at places 1 and 2, and place 3 is blank again.
             ASSERT_EQ(g->Nr(), 2);
             EXPECT_EQ(g->Rmat(1).trimmed(), "FEMO");
             EXPECT_EQ(g->Rcode(2), "a");
             EXPECT_TRUE(g->Rmat(3).trimmed().isEmpty());
         }},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh grades for each case.
        ASSERT_TRUE(main->LoadLodrexTuq());
        // The expected counts are for one case alone; without this the lines of the cases before
        // would be added in.
        ClearGradeLog();
        // This set-up hangs on the case's name: reword "4140 deleted" there and the grade stays
        // live, giving 24 saves instead of 18. The flag is set after the load, with no
        // LoadSortedGrades in between, so the grade is deleted behind the back of a list already
        // built.
        if (std::string(c.name).find("4140 deleted") != std::string::npos)
            grade("4140")->SetGrd_Rec_flag("y");
        TSweep::TConfig cfg;
        cfg.aims = c.aims;
        cfg.add = c.add;
        cfg.AddDelReq = QString::fromLatin1(c.stage);
        cfg.family = QString::fromLatin1(c.family);
        const TSweep s = run(cfg, &c.res, &c.aimItems);
        EXPECT_EQ(s.SaveCnt, c.saveCnt);
        // Full names the grades that had no room for an item. None of these cases fills a grade,
        // so an entry here would mean a save was lost.
        EXPECT_TRUE(s.Full.isEmpty());
        for (const auto& [code, n] : c.lines)
            EXPECT_EQ(count(GradeLogLines, code.c_str()), n) << code;
        if (c.check) c.check();
    }
}

TEST_F(SweepWalk, EveryStageOfOneGradeBeforeTheNext) {
    const TSweepWords words = TSweepWords::Current();
    std::vector<TSaveRestriction> res{TSaveRestriction("m", "X", "", "", "", words)};
    // The values in order are aims, add, the stage request and the family.
    TSweep::TConfig cfg{false, true, "all", "LC"};
    // The steps are taken by hand instead of through run, because the grade and stage have to be
    // noted between Next and Apply.
    TSweep s(cfg, &res, nullptr);
    ASSERT_TRUE(s.Start(main->SortedGrades()));
    QStringList seen;
    while (s.Next()) {
        seen << s.Grade->Gcode().trimmed() + "/" + s.MorT;
        s.Apply(false, today());
    }
    EXPECT_EQ(seen, QStringList({"1008/mix", "1008/int", "1008/tap"}));
    // The lines carry the stage letters.
    QStringList letters;
    // Column 38 holds the stage letter: mix, int and tap are logged as c, i and f. Three letters
    // for three saves also show that a restriction without limits and unit logs a single line per
    // stage.
    for (const QString& l : GradeLogLines)
        letters << l.mid(38, 1);
    EXPECT_EQ(letters, QStringList({"c", "i", "f"}));
}

// Start refuses in two situations: no grade belongs to the family, or the item list is empty
// although every grade would qualify.
TEST_F(SweepWalk, NoGradeQualifies) {
    std::vector<TSaveAim> aims{TSaveAim("NI", 0, 1, 100, 1)};
    TSweep s({true, true, "mix", "ZZ"}, nullptr, &aims);
    EXPECT_FALSE(s.Start(main->SortedGrades()));
    std::vector<TSaveAim> none;
    TSweep e({true, true, "mix", ""}, nullptr, &none);
    EXPECT_FALSE(e.Start(main->SortedGrades()));
}

TEST_F(SweepWalk, AFullGradeIsSkippedAndNamed) {
    TGrdDatTuq* g = grade("1045");
    g->SetMorT("mix");
    // Fills the places behind the grade's own aims with names that differ from each other and from
    // V, then raises the count to match. The stage must be set before, since Na, Set_El and SetNa
    // work on the current one.
    for (int i = g->Na() + 1; i <= TGrdDatTuq::MaxAims; ++i)
        g->Set_El(i, QStringLiteral("Z%1").arg(i));
    g->SetNa(TGrdDatTuq::MaxAims);
    std::vector<TSaveAim> aims{TSaveAim("V", 0, 1, 100, 1)};
    const TSweep s = run({true, true, "mix", ""}, nullptr, &aims);
    // Four grades less the full one. The full grade does not stop the sweep; it is noted in Full
    // by code, stage and element.
    EXPECT_EQ(s.SaveCnt, 3);
    EXPECT_EQ(s.Full, QStringList({"1045 Charge V"}));
    // The stage is set again so that the count read next does not depend on where the sweep left
    // the grade.
    g->SetMorT("mix");
    EXPECT_EQ(g->Na(), TGrdDatTuq::MaxAims);
}

TEST_F(SweepWalk, ANoAnswerSkipsTheItemForThatGrade) {
    std::vector<TSaveAim> aims{TSaveAim("V", 0, 1, 100, 1)};
    const TSweep s = run({true, true, "int", ""}, nullptr, &aims,
                         [](const TSweep& w) { return w.Grade->Gcode().trimmed() == "4140"; });
    // V is new to all four grades, so the one refusal for 4140 leaves 3 saves.
    EXPECT_EQ(s.SaveCnt, 3);
    EXPECT_FALSE(aimsOf("4140", "int").contains("V"));
    EXPECT_TRUE(aimsOf("A615", "int").contains("V"));
    // The answer may carry the hyphen of the grid's "N-o" spelling or blanks around it and still
    // counts as the plain word.
    EXPECT_TRUE(VerifyAnswerIsNo("N-o", "No"));
    EXPECT_TRUE(VerifyAnswerIsNo(" No ", "No"));
    EXPECT_FALSE(VerifyAnswerIsNo("Y-es", "No"));
    EXPECT_FALSE(VerifyAnswerIsNo("Yes", "No"));
}

// Needs no sample: the words are filled in by hand, padded with blanks as the expected
// descriptions are. A type is matched against them without regard to letter case or padding. A
// text that is none of the words but a single letter becomes that letter in lower case, and gets a
// description only if the letter is a known code: "L" gives "Bin ", "Q" gives none.
TEST(SweepItems, RestrictionTypesAndElementTests) {
    TSweepWords w;
    w.loc = "Location  ";
    w.mtype = "Matrl Type";
    w.cls = "Class     ";
    w.bin = "Bin ";
    const struct {
        const char* text;
        const char* code;
        const char* desc;
    } types[] = {{"Location", "o", "Location  "},
                 {"matrl type", "t", "Matrl Type"},
                 {"Class", "c", "Class     "},
                 {"L", "l", "Bin "},
                 {"Q", "q", ""},
                 {"", "", ""}};
    for (const auto& t : types) {
        TSaveRestriction r(t.text, "N", "1.5", "x", "#", w);
        EXPECT_EQ(r.Code(), t.code) << t.text;
        EXPECT_EQ(r.Desc(), t.desc) << t.text;
        EXPECT_EQ(r.Min(), 1.5f);
        // The maximum "x" is no number and becomes 0 instead of being refused.
        EXPECT_EQ(r.Max(), 0.f);
    }
    TGrdDatTuq g;
    g.SetMorT("mix");
    g.Set_El(1, "Mn ");
    g.SetNa(1);
    g.SetSel(1, "CR");
    g.SetNspc(1);
    // The stored "Mn " is compared without its blank, while the element asked for is taken as it
    // is.
    EXPECT_TRUE(AimElementExists(g, "Mn"));
    EXPECT_FALSE(AimElementExists(g, "MN"));  // letter case counts
    EXPECT_FALSE(AimElementExists(g, "Mn ")); // the element is not trimmed
    EXPECT_TRUE(SpecElementExists(g, "mix", "CR"));
    EXPECT_FALSE(SpecElementExists(g, "int", "CR"));
}

// ---- the sweep in the form ----

class SweepForm : public SweepWalk {
protected:
    // Opens the form for a sweep and fills its grid rows.
    std::unique_ptr<TfrmGradeEdit> open(const char* mode, const char* what, const char* mrt,
                                        const std::vector<QStringList>& rows) {
        auto f = std::make_unique<TfrmGradeEdit>(main.get());
        // No pause between the steps, so a whole sweep ends well within the time waitClosed
        // allows.
        f->SweepPauseMs = 0;
        EXPECT_TRUE(f->PrepareExecuteUtil(mode, what, false, mrt));
        f->show();
        f->FirstActivation();
        DataGrid* g = f->ActiveGrid();
        // Row 0 and column 0 of the grid are not for entries, hence the extra row and the + 1 on
        // both indexes: the first value of the first row goes to column 1, row 1.
        g->SetRowCount(int(rows.size()) + 1);
        for (size_t r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c)
                g->SetCells(c + 1, int(r) + 1, rows[r][c]);
        // The cells were written by code and not typed, so the form is marked as changed here.
        f->SetChanged(true);
        return f;
    }
    // Answers the apply question (update, verify) when it comes.
    void answerApply(int update, int verify) {
        // Has to be called before MovePage, which brings up the question. The two answers are
        // captured by value because the handler runs after this function has returned. Index 0
        // means update and verify; index 1 means no update and no verification.
        WhenModal<TfUtil3>([update, verify](TfUtil3* d) {
            d->rgUpdateFiles->SetItemIndex(update);
            d->rgVerify->SetItemIndex(verify);
            d->accept();
        });
    }
    // Keeps the event loop going so that the form can work on, for at most 20 seconds; a sweep
    // that hangs then fails the test instead of blocking it.
    bool waitClosed(TfrmGradeEdit* f) {
        QElapsedTimer t;
        t.start();
        while (f->isVisible() && t.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return !f->isVisible();
    }
    // A file that is missing or cannot be read gives an empty array. Two reads of a log that never
    // existed therefore compare equal, which the before and after checks make use of.
    QByteArray bytes(const QString& name) {
        QFile f(home + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Takes the year from LogClock, unlike yearlyName, which goes by the real date; the two can
    // name different files.
    QString yearly() const { return GradeLogFileName(home, LogClock().date().year()); }
};

TEST_F(SweepForm, AddingTwoRestrictionsToEveryStageWritesOnceAndEnds) {
    auto f = open(
        "r", "a", "all",
        {{word("vc_class"), "HMS9", "0.00", "80.00", "%"}, {word("vc_matrl"), "FEV", "0.00", "5.00", "#"}});
    EXPECT_EQ(f->pnlHeader->text(), "Sweeping Add Restrictions");
    answerApply(0, 1);
    f->MovePage(true); // Finished
    ASSERT_TRUE(waitClosed(f.get()));
    EXPECT_EQ(f->result(), QDialog::Accepted);
    // 2 restrictions * 3 stages * 4 live grades = 24.
    EXPECT_EQ(f->lblTotalRes->text(), "Total Restrictions Added: 24");
    EXPECT_EQ(dlg->texts().last(), "Sweeping updates finished.  Press OK to continue");
    EXPECT_EQ(dlg->count(), 1);
    QFile log(yearly());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(log.readAll()).split("\r\n");
    EXPECT_EQ(count(lines, "81"), 24);
    EXPECT_EQ(count(lines, "19"), 24);
    // Read back into a second list, so that the check sees what reached the file and not the
    // grades in memory.
    TGrdDatTuqs again;
    ASSERT_TRUE(again.LoadFromDataFile(home + "grddat.tuq", false));
    TGrdDatTuq* g = again.GetGrdDatByCode("A615", TGrdCodeLookup::SkipDeleted);
    g->SetMorT("int");
    // Items are added in the order of the grid rows, so the second one is last.
    EXPECT_EQ(g->Rmat(g->Nr()).trimmed(), "FEV");
}

TEST_F(SweepForm, NoQualifyingGradeAndNoUpdate) {
    {
        auto f = open("a", "a", "mix", {{"NI", "0", "0.2", "100", "1"}});
        // Set after the form is open, so the sweep starts with a family that no grade has.
        f->cUtilFamily = "ZZ";
        answerApply(0, 1);
        f->MovePage(true);
        ASSERT_TRUE(waitClosed(f.get()));
        // value(0) gives an empty text when no message came, so a missing message fails the check
        // rather than stopping the program.
        EXPECT_TRUE(dlg->texts().value(0).contains(GetZynErr(15, "2")));
    }
    // The form is gone with its block; clearing the messages keeps those of the first half out of
    // the second.
    dlg->clear();
    {
        // "No - Do not update files": the closing question, answered Yes.
        auto f = open("a", "a", "mix", {{"NI", "0", "0.2", "100", "1"}});
        // The answer is queued before MovePage, because the closing question is asked and answered
        // inside that call.
        dlg->answers.push_back(platform::Answer::Yes);
        answerApply(1, 1);
        f->MovePage(true);
        ASSERT_TRUE(waitClosed(f.get()));
        EXPECT_EQ(f->result(), QDialog::Rejected);
        // A yearly log may already exist, so the check is that it holds no line for an added aim,
        // not that the file is absent.
        EXPECT_FALSE(QFile::exists(yearly()) && bytes(QFileInfo(yearly()).fileName()).contains(" 80 "));
    }
}

TEST_F(SweepForm, VerificationWaitsForTheAnswerAndNoSkips) {
    const QByteArray before = bytes("grddat.tuq");
    auto f = open("a", "a", "tap", {{"V", "0", "0.05", "90", "1"}});
    answerApply(0, 0);
    f->MovePage(true);
    // Fetched after MovePage: the active grid now shows the step to verify, with the element,
    // grade, stage and proposed answer in row 1, and no longer the entries.
    DataGrid* g = f->ActiveGrid();
    EXPECT_EQ(g->ColCount(), 5);
    EXPECT_EQ(g->Cells(1, 1), "V");
    EXPECT_EQ(g->Cells(2, 1), "1008");
    EXPECT_EQ(g->Cells(3, 1), "Final");
    EXPECT_EQ(g->Cells(4, 1), "Y-es");
    // Nothing happens until the verify cell's edit is done.
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(g->Cells(2, 1), "1008");
    // No for each grade: nothing changes and no file is written.
    QElapsedTimer t;
    t.start();
    while (f->isVisible() && t.elapsed() < 20000) {
        // Sweep is tested on each round because the form can still be visible for a while after
        // the last step, when there is nothing left to answer.
        if (f->Sweep) {
            QString v = word("vc_no");
            bool valid = true;
            // Goes the way of a real cell edit: the check may change the value it is given, the
            // result is put in the cell, and only GridEditCellDone lets the sweep go on to the
            // next step.
            f->GridCellValidate(4, 1, v, valid);
            g->SetCells(4, 1, v);
            f->GridEditCellDone(4, 1);
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    ASSERT_FALSE(f->isVisible());
    EXPECT_EQ(bytes("grddat.tuq"), before);
    // With no save made, the total line does not report an added aim.
    EXPECT_FALSE(f->lblTotalAim->text().contains("Added: "));
}

TEST_F(SweepForm, AFailedFinalWriteLogsNothingAndEndsWithoutTheEndMessage) {
    auto f = open("a", "a", "mix", {{"NI", "0", "0.2", "100", "1"}});
    // A directory now bears the data file's name, so opening it for writing fails. This is done
    // after the form is open, when the grades are already in memory.
    ASSERT_TRUE(QFile::remove(home + "grddat.tuq"));
    ASSERT_TRUE(QDir(home).mkdir("grddat.tuq"));
    const QByteArray ptr = bytes("grdptr.tuq");
    const QByteArray log = bytes(QFileInfo(yearly()).fileName());
    answerApply(0, 1);
    f->MovePage(true);
    ASSERT_TRUE(waitClosed(f.get()));
    EXPECT_FALSE(dlg->texts().contains("Sweeping updates finished.  Press OK to continue"));
    EXPECT_GE(dlg->count(), 1); // the write error
    // The pointer file and the yearly log must be as they were, since changes that never reached
    // the data file may not show up in either.
    EXPECT_EQ(bytes("grdptr.tuq"), ptr);
    EXPECT_EQ(bytes(QFileInfo(yearly()).fileName()), log);
    // The lines waiting in memory are dropped too; if kept, they could be written along with a
    // later save.
    EXPECT_TRUE(GradeLogLines.isEmpty());
}

// ---- the main window's utilities and history commands ----

class MainCommands : public SweepWalk {
protected:
    // The recording shell takes the place of the real one, so showing a report is only noted and
    // opens nothing. setShell hands back the former shell, which oldShell owns until TearDown
    // returns it.
    void SetUp() override {
        SweepWalk::SetUp();
        oldShell = platform::setShell(std::make_unique<platform::RecordingShell>());
        RegisterSweepHandlers();
        RegisterHistoryHandlers();
    }
    void TearDown() override {
        platform::setShell(std::move(oldShell));
        SweepWalk::TearDown();
    }
    // The cast holds only between SetUp and TearDown, while the recording shell is installed.
    platform::RecordingShell* shell() { return static_cast<platform::RecordingShell*>(&platform::shell()); }
    std::unique_ptr<platform::Shell> oldShell;
};

TEST_F(MainCommands, ASweepReturnsToTheUtilitiesOnlyWhenItReportsFalse) {
    main->RunMenuCommand(5); // U
    ASSERT_EQ(main->MenuLevel(), MenuUtil);
    // The handler must be in place before the command runs, as the command does not return until
    // its dialog is closed.
    WhenModal<TfUtil2>([](TfUtil2* d) { d->reject(); });
    main->RunMenuCommand(2); // Add Aim, cancelled at the target
    // Cancelling at the target leads to the main menu, while cancelling at the family prompt,
    // below, stays in the utilities.
    EXPECT_EQ(main->MenuLevel(), MenuMain);

    main->RunMenuCommand(5);
    WhenModal<TfUtil2>([](TfUtil2* d) {
        d->rgApplyTo->SetItemIndex(1); // a family
        d->accept();
    });
    WhenModal<TfAskFam>([](TfAskFam* d) { d->reject(); });
    main->RunMenuCommand(0); // Add Restriction: the family prompt cancelled
    EXPECT_EQ(main->MenuLevel(), MenuUtil);
    EXPECT_EQ(main->TopTitle(), MenuTitle(MenuUtil, QString()));
}

TEST_F(MainCommands, AHistoryReportIsShownWhenItWroteLines) {
    const QString y = yearlyName();
    QFile f(y);
    // Opening for writing empties the file, so the report can find only the one line written here.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(GradeLogLineText(QDateTime(QDate::currentDate(), QTime(9, 0)), "00G01", "7", "1008", 2, "c",
                             GradeChangeMessage(7, "LC", "MC"))
                .toLatin1() +
            "\r\n");
    // Closed before the command runs, so that the line is on disk when the report reads the log.
    f.close();
    Spool.Clear(QStringLiteral("codlst.csv")); // another report's name is not kept
    main->RunMenuCommand(3);                   // H
    ASSERT_EQ(main->MenuLevel(), MenuHistory);
    WhenModal<TfMinMax>([](TfMinMax* d) {
        d->eBeginValue->setText("1008");
        d->eEndValue->setText("1008");
        d->btnOkClick();
    });
    main->RunMenuCommand(1); // by grade code
    EXPECT_EQ(main->MenuLevel(), MenuHistory);
    EXPECT_EQ(Spool.Count(), 0); // shown, then emptied
    EXPECT_EQ(Spool.Filename(), "Spool.txt");
    // One call to the shell for the one report shown. The cases below expect the number to stay at
    // 1.
    ASSERT_EQ(shell()->calls.size(), 1u);
    QFile out(QDir::current().filePath("Spool.txt"));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(out.readAll());
    EXPECT_TRUE(text.contains(" 02/ 7 C Family         LC             MC")) << text.toStdString();

    // A report that wrote nothing is neither saved nor shown: cancelled, a value that is no
    // whole number (refused with a message), no line selected.
    const struct {
        const char* what;
        int command;
        std::function<void(TfMinMax*)> answer;
    } empty[] = {
        {"cancelled", 2, [](TfMinMax* d) { d->reject(); }},
        {"a code that is no whole number", 2,
         [](TfMinMax* d) {
             d->eBeginValue->setText("7x");
             d->eEndValue->setText("9");
             d->btnOkClick();
         }},
        {"a user that is no whole number", 3,
         [](TfMinMax* d) {
             d->eBeginValue->setText("1");
             d->eEndValue->setText("one");
             d->btnOkClick();
         }},
        {"no line in the range", 1,
         [](TfMinMax* d) {
             d->eBeginValue->setText("ZZZ1");
             d->eEndValue->setText("ZZZ2");
             d->btnOkClick();
         }},
    };
    for (const auto& c : empty) {
        SCOPED_TRACE(c.what);
        // The first report left this file behind; unless it is removed, its presence would say
        // nothing about the case at hand.
        QFile::remove(QDir::current().filePath("Spool.txt"));
        WhenModal<TfMinMax>([&c](TfMinMax* d) {
            c.answer(d);
            // A refused value leaves the dialog open, and RunMenuCommand would then not return.
            if (d->isVisible()) d->reject(); // never left waiting
        });
        // The commands are those of the history menu, so the loop relies on each report, cancelled
        // or not, leaving that menu in place.
        main->RunMenuCommand(c.command);
        EXPECT_EQ(shell()->calls.size(), 1u);
        EXPECT_FALSE(QFile::exists(QDir::current().filePath("Spool.txt")));
        EXPECT_EQ(Spool.Count(), 0);
    }
}
