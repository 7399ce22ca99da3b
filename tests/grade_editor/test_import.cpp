// Grade import: a round trip through the export, a second import over the first, the
// record rules, damaged files, and the unattended start.
#include "GradeEditorEnv.h"
#include "forms/uSpool.h"
#include "iLodrex.h"
#include "platform/AnsiCodec.h"
#include "platform/Shell.h"
#include "config/uZynCommon.h"
#include "uExport.h"
#include "uGradeLog.h"
#include "uImport.h"

#include <QFile>

using namespace testing_support;

namespace {

// A file that cannot be opened gives an empty array, just as an empty file does. Where that
// difference matters, a test checks for content as well, as ASecondImportUpdatesInPlace does with
// isEmpty.
QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed ASSERT_TRUE returns from this helper only. The failure is recorded, but the calling
// test runs on with the file unwritten.
void WriteBytes(const QString& path, const QByteArray& b) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(b);
}

// The CR LF follows the last line too. ImportFileLines makes no extra blank line of it, as the
// ImportFile test shows.
QByteArray FileOf(const QStringList& lines) {
    QByteArray b;
    for (const QString& l : lines) b += platform::toAnsi(l) + "\r\n";
    return b;
}

// A record 01: code, name, heat-size columns (47-55), balance element, plate.
QString HeadLine(const QString& code, const QString& name, const QString& stdhs = QStringLiteral("    1200."),
                 const QString& balel = QStringLiteral("FE"), const QString& plate = QString()) {
    // By columns: code 5-14, name 16-30, two dates 31-46, heat size 47-55, family 56-60, master
    // alloy 61, balance element 62-66, account 67-71, plate from 72. The padding never cuts, so a
    // text longer than its field shifts everything after it; DamagedFiles relies on these
    // positions when it overwrites columns 56, 61 and 67.
    return QStringLiteral(" 01 ") + code.leftJustified(10, QLatin1Char(' ')) + QLatin1Char(' ') +
           name.leftJustified(15, QLatin1Char(' ')) + QStringLiteral("2024010120240202") + stdhs.rightJustified(9) +
           QStringLiteral("FAM  n") + balel.leftJustified(5, QLatin1Char(' ')) + QStringLiteral("60100") + plate;
}

// One call of the log's value callback, joined with the plate and code of the begin call before
// it. Setup() fills it by position, so the order of the fields must stay as it is.
struct LogLine {
    int code;
    QString letter, element;
    float oldV, newV;
    QString lic, gcode;
};

} // namespace

// Runs the import against the grade files of the test environment. Setup() hands TImport callbacks
// that write into the members below, so a test sees which plates were asked for and which changes
// were flushed. The grades themselves are in the globals GrdDatTuqs and GrdPtrTuqs, and the report
// is in the global Spool, which the tests clear before an import whose lines they check.
class Import : public GradeEditorTest {
protected:
    // setShell hands back the shell it replaces. That one is kept here, because TearDown must put
    // it back for the tests that follow.
    void SetUp() override {
        GradeEditorTest::SetUp();
        oldShell = platform::setShell(std::make_unique<platform::RecordingShell>());
    }
    // Undoes SetUp in reverse: the earlier shell is back in place before the base class takes its
    // environment down.
    void TearDown() override {
        platform::setShell(std::move(oldShell));
        GradeEditorTest::TearDown();
    }
    // Ends in a path delimiter, so a file name can be appended directly.
    QString user() const { return IncludeTrailingPathDelimiter(tmp.path()); }

    // The import's environment with a recorded change log and numbered plates.
    TImportSetup Setup(int site = 0) {
        // Starts from the default setup, so whatever is not replaced here stays as the program has
        // it. The callbacks capture this fixture and must not be called after it is gone.
        TImportSetup s = DefaultImportSetup();
        s.siteNo = site;
        // A fixed day, which RoundTripThroughTheExport expects back as the creation date of the
        // grades it imports.
        s.today = 20250315;
        // Gives N0001, N0002 and so on. The counter belongs to the fixture, not to the setup, so
        // several imports in one test share one sequence.
        s.nextLic = [this] { return QStringLiteral("N%1").arg(++plates, 4, 10, QLatin1Char('0')); };
        // Logs nothing by itself. It only sets the plate and code that the following value calls
        // are filed under.
        s.log.begin = [this](const QString& lic, const QString& code) {
            curLic = lic;
            curCode = code;
        };
        // A change goes to pending first and counts as logged only after a flush, so a test can
        // tell dropped changes from written ones.
        s.log.value = [this](int code, const QString& letter, const QString& el, float o, float n) {
            pending.push_back({code, letter, el, o, n, curLic, curCode});
        };
        // Moves what is pending to the end of logged, and reports success to the import.
        s.log.flush = [this] {
            logged.insert(logged.end(), pending.begin(), pending.end());
            pending.clear();
            return true;
        };
        // Drops the changes not yet flushed. Lines already in logged stay.
        s.log.clear = [this] { pending.clear(); };
        return s;
    }
    // The fixed-format export of all grades, as lines.
    QStringList ExportAllLines() {
        // The export writes grade.exp into the user directory and leaves it there.
        // RoundTripThroughTheExport depends on that: its Import() call reads the file this wrote.
        TExport().Export(ExportAll, ExportFixed, SortByCode);
        return ImportFileLines(ReadBytes(user() + QStringLiteral("grade.exp")));
    }
    // Codes in the order of the list in memory, without the grades flagged "y", which are the
    // deleted ones.
    QStringList Codes() const {
        QStringList l;
        for (int i = 0; i < GrdDatTuqs.Count(); ++i)
            if (GrdDatTuqs.GetGrdDatTuq(i)->Grd_Rec_flag() != QLatin1String("y")) l << GrdDatTuqs.GetGrdDatTuq(i)->Gcode();
        return l;
    }
    // The grades removed from memory and disk: an installation without them.
    void EmptyGradeFiles() {
        // Both lists and both files have to go. With the lists alone cleared, the old grades would
        // still be on disk for the next load.
        GrdDatTuqs.Clear();
        GrdPtrTuqs.Clear();
        QFile::remove(home + QStringLiteral("grddat.tuq"));
        QFile::remove(home + QStringLiteral("grdptr.tuq"));
    }

    // Owned here between SetUp and TearDown, while the recording shell is in use.
    std::unique_ptr<platform::Shell> oldShell;
    // Number of plates given out by nextLic; 0 means the import never asked for one.
    int plates = 0;
    // Set by the log's begin callback and copied into the lines its value callback records.
    QString curLic, curCode;
    // pending holds changes since the last flush or clear; logged holds the flushed ones, in
    // order.
    std::vector<LogLine> pending, logged;
};

// Exports all grades, removes them, imports the file and exports again. Comparing the two exports
// covers the fields of the format without naming them one by one; the checks in between cover what
// the import sets by itself.
TEST_F(Import, RoundTripThroughTheExport) {
    // A test grade with Windows-1252 letters and the open-limit markers of an aim.
    TGrdDatTuq* t = GrdDatTuqs.Add();
    t->SetGrd_Rec_flag(QStringLiteral("n"));
    t->SetGcode(QStringLiteral("ÆØ1"));
    t->SetGrname(QStringLiteral("Härte blå"));
    t->SetGg(QStringLiteral("FÅM"));
    t->SetBalel(QStringLiteral("FE"));
    t->SetMalloy(QStringLiteral("n"));
    t->SetGrd_License(QStringLiteral("ZZ001"));
    t->SetDcr(20240101);
    t->SetDch(20240202);
    t->SetStdhs(1200);
    // SetMorT picks the stage that the aim and comment calls after it work on, so it has to come
    // first. In the records, "mix" answers to the letter c, "int" to i and "tap" to f, as
    // RecordRules shows.
    t->SetMorT(QStringLiteral("mix"));
    t->SetNa(1);
    t->Set_El(1, QStringLiteral("C"));
    // This limit and the next are finer than the four decimals the records 04 in these tests
    // carry. After the round trip they are expected back as 0 and 0.0001.
    t->Set_Amin(1, -0.00001f);
    t->Set_Amax(1, 0.00009f);
    t->Set_Rec(1, 100);
    t->Set_Con(1, 2);
    t->SetNl(1);
    t->Set_Line(1, QStringLiteral("Ölé crème"));
    t->SetMorT(QString());
    // Saved and loaded again, so that the export below starts from the stored form of the grade.
    // The pointer t is not used after this.
    ASSERT_TRUE(GrdDatTuqs.SaveToDataAndPtrFile(home + QStringLiteral("grddat.tuq"), home + QStringLiteral("grdptr.tuq")));
    ASSERT_TRUE(main->LoadLodrexTuq());

    const QStringList first = ExportAllLines();
    const QStringList codes = Codes();
    // Makes sure the environment supplied grades at all; with an empty list the comparisons below
    // would pass without testing anything.
    ASSERT_GE(codes.size(), 5);
    EmptyGradeFiles();
    Spool.Clear();
    TImport imp(Setup());
    ASSERT_TRUE(imp.Import());
    EXPECT_EQ(imp.Imported, codes.size());

    // Every grade added with today's date, change date 0, flag "n" and the file's plate.
    QStringList after = Codes();
    // The export was sorted by code while the list before it was in memory order, so both are
    // sorted before they are compared.
    std::sort(after.begin(), after.end());
    QStringList before = codes;
    std::sort(before.begin(), before.end());
    EXPECT_EQ(after, before);
    for (int i = 0; i < GrdDatTuqs.Count(); ++i) {
        const TGrdDatTuq* g = GrdDatTuqs.GetGrdDatTuq(i);
        EXPECT_EQ(g->Dcr(), 20250315);
        EXPECT_EQ(g->Dch(), 0);
        EXPECT_EQ(g->Grd_Rec_flag(), QStringLiteral("n"));
    }
    // The plates all came from the file, so nextLic was never called.
    EXPECT_EQ(plates, 0);
    TGrdDatTuq* back = GrdDatTuqs.GetGrdDatByCode(QStringLiteral("ÆØ1"), TGrdCodeLookup::SkipDeleted);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Grname().trimmed(), QStringLiteral("Härte blå"));
    EXPECT_EQ(back->Grd_License(), QStringLiteral("ZZ001"));
    // This is a new object made by the import, so its stage has to be chosen again before its aims
    // and lines are read.
    back->SetMorT(QStringLiteral("mix"));
    EXPECT_EQ(back->Amin(1), 0.0f);
    EXPECT_EQ(back->Amax(1), 0.0001f);
    EXPECT_EQ(back->Line(1).trimmed(), QStringLiteral("Ölé crème"));
    EXPECT_TRUE(logged.empty()); // nothing of new grades is a change

    // The report numbers the grades in file order.
    const QStringList rep = Spool.Lines();
    // Three heading lines, then at least one line for each grade.
    ASSERT_GE(rep.size(), 3 + codes.size());
    EXPECT_TRUE(rep[0].contains(QStringLiteral("Import Report")));
    EXPECT_EQ(rep[2], QStringLiteral("     Number   Grade Code               File Name = Grade.exp"));
    // Columns 5-14 of a record 01 hold the code with its padding, and the first exported line is
    // such a record.
    EXPECT_EQ(rep[3], QStringLiteral("        1     ") + first[0].mid(4, 10));
    EXPECT_EQ(rep[4].left(9), QStringLiteral("        2"));

    // A second export equals the first but for the dates of the records 01.
    const QStringList second = ExportAllLines();
    ASSERT_EQ(second.size(), first.size());
    for (int i = 0; i < first.size(); ++i) {
        // left(30) and mid(46) leave out columns 31-46, the two eight-digit dates. These must
        // differ, as the import sets the creation date to its own day and the change date to 0.
        if (first[i].startsWith(QStringLiteral(" 01 ")))
            EXPECT_EQ(second[i].left(30) + second[i].mid(46), first[i].left(30) + first[i].mid(46)) << i;
        else
            EXPECT_EQ(second[i], first[i]) << i;
    }
}

TEST_F(Import, ASecondImportUpdatesInPlace) {
    const QStringList lines = ExportAllLines();
    const int count = GrdDatTuqs.Count();
    TGrdDatTuq* g = GrdDatTuqs.GetGrdDatByCode(QStringLiteral("1008"), TGrdCodeLookup::SkipDeleted);
    ASSERT_NE(g, nullptr);
    g->SetMorT(QStringLiteral("mix"));
    // The counts and the plate are copied out now, because the import changes this same grade.
    const int nr = g->Nr(), nl = g->Nl(), na = g->Na();
    const QString plate = g->Grd_License();
    const int nsc = g->No_Scraps();
    Spool.Clear();
    TImport imp(Setup());
    // ProcessLines takes the lines directly, so this import does not go through grade.exp.
    ASSERT_TRUE(imp.ProcessLines(lines));
    EXPECT_EQ(GrdDatTuqs.Count(), count);
    // Looked up again instead of using the pointer from before the import, and the stage is chosen
    // again with it.
    g = GrdDatTuqs.GetGrdDatByCode(QStringLiteral("1008"), TGrdCodeLookup::SkipDeleted);
    g->SetMorT(QStringLiteral("mix"));
    EXPECT_EQ(g->Nr(), nr); // replaced
    EXPECT_EQ(g->Na(), na); // matched by element
    // Comment lines have no key to match on, so the same ones are added once more, up to the 10 a
    // stage holds: 3 lines become 6, and 7 become 10.
    EXPECT_EQ(g->Nl(), std::min(2 * nl, 10)); // appended
    EXPECT_EQ(g->No_Scraps(), std::min(2 * nsc, 10));
    EXPECT_EQ(g->Dch(), 0);
    EXPECT_EQ(g->Grd_License(), plate);
    // Aim lines: charge minimum and maximum, the other stages all four; under the grade's plate.
    int charge = 0, inter = 0;
    for (const LogLine& l : logged) {
        // The logged code may carry its padding, hence the trim.
        if (l.gcode.trimmed() != QLatin1String("1008")) continue;
        EXPECT_EQ(l.lic, plate);
        if (l.letter == QLatin1String("c")) {
            ++charge;
            EXPECT_TRUE(l.code == 90011 || l.code == 90012);
        }
        if (l.letter == QLatin1String("i")) ++inter;
        EXPECT_NE(l.letter, QStringLiteral("s")); // company specifications unchanged
    }
    // The lines are the grade's own export, yet the callback is expected for both limits of each
    // charge aim. So value is also called where nothing changed: 4 aims give 8 lines.
    EXPECT_EQ(charge, 2 * na);
    // Na() counts the aims of the chosen stage, so the stage is switched before the intermediate
    // lines are checked. With 3 aims there, 12 lines are expected.
    g->SetMorT(QStringLiteral("int"));
    EXPECT_EQ(inter, 4 * g->Na());
    // The files hold what memory holds.
    const QByteArray disk = ReadBytes(home + QStringLiteral("grddat.tuq"));
    // Loading from disk must give the same number of grades; an update stored as an addition would
    // show here.
    ASSERT_TRUE(main->LoadLodrexTuq());
    EXPECT_EQ(GrdDatTuqs.Count(), count);
    EXPECT_FALSE(disk.isEmpty());
}

TEST_F(Import, RecordRules) {
    // check gets the grade as imported and chooses the stage itself before reading aims, lines or
    // restrictions.
    struct Case {
        const char* what;
        int site;
        QStringList body; // records between the head and the end record
        std::function<void(TGrdDatTuq&)> check;
    };
    // The head carries a valid plate, so these cases need no new one and can check that 00N09 is
    // kept.
    const QString head = HeadLine(QStringLiteral("NEW1"), QStringLiteral("New grade"), QStringLiteral("    1200."), QStringLiteral("FE"), QStringLiteral("00N09"));
    const std::vector<Case> cases = {
        {"a new charge aim with minimum 0 and constraint 100 gets 9.99", 0,
         {QStringLiteral(" 04 c C       0.0000   0.1000 100.00000 100.00000")},
         [](TGrdDatTuq& g) {
             // The record's numbers are minimum, maximum, recovery and constraint. The file says
             // 100 for the last one, and 9.99 is expected in its place.
             g.SetMorT(QStringLiteral("mix"));
             EXPECT_FLOAT_EQ(g.Con(1), 9.99f);
         }},
        {"site 213: always 100", SiteTakingChargeConstraints,
         {QStringLiteral(" 04 C C       0.0100   0.1000 100.00000   5.00000")},
         [](TGrdDatTuq& g) {
             // Here the file's constraint is 5, and the site's rule puts 100 in its place.
             g.SetMorT(QStringLiteral("mix"));
             EXPECT_EQ(g.Na(), 1); // capitals accepted in record 04
             EXPECT_FLOAT_EQ(g.Con(1), 100.0f);
         }},
        {"record 05 with another code: limits 0; record 06 with f: no limits", 0,
         {QStringLiteral(" 05 f xLIME      "), QStringLiteral(" 06 f fSCRAP           5.0000     90.0000%")},
         [](TGrdDatTuq& g) {
             // Both records name stage f, so both restrictions are found under "tap", in file
             // order. The 5.0 and 90.0 of the second record are not taken over, because its
             // restriction code is f.
             g.SetMorT(QStringLiteral("tap"));
             ASSERT_EQ(g.Nr(), 2);
             EXPECT_EQ(g.Rcode(1), QStringLiteral("x"));
             EXPECT_EQ(g.Rmax(1), 0.0f);
             EXPECT_EQ(g.Polb(1), QString());
             EXPECT_EQ(g.Rcode(2), QStringLiteral("f"));
             EXPECT_EQ(g.Rmax(2), 0.0f);
         }},
        {"a capital stage letter is ignored in record 03", 0,
         {QStringLiteral(" 03 C upper"), QStringLiteral(" 03 i lower")},
         [](TGrdDatTuq& g) {
             g.SetMorT(QStringLiteral("mix"));
             EXPECT_EQ(g.Nl(), 0);
             // The lower-case line after the ignored one is still read, so the capital letter
             // costs only its own record and not the grade.
             g.SetMorT(QStringLiteral("int"));
             EXPECT_EQ(g.Nl(), 1);
         }},
        {"a comment stage holds 10 lines", 0, QStringList(12, QStringLiteral(" 03 f line")),
         [](TGrdDatTuq& g) {
             // Twelve lines are given and ten are kept. The surplus does not reject the grade, as
             // ProcessLines must still return true for this case.
             g.SetMorT(QStringLiteral("tap"));
             EXPECT_EQ(g.Nl(), 10);
         }},
        {"a restriction found again takes the new limits", 0,
         {QStringLiteral(" 06 c mPIGIRON         0.0000  15000.0000#"), QStringLiteral(" 06 c mPIGIRON         1.0000  16000.0000%")},
         [](TGrdDatTuq& g) {
             // Stage, code and name are the same in both records, so the second one overwrites:
             // minimum 0 becomes 1 and the unit "#" becomes "%".
             g.SetMorT(QStringLiteral("mix"));
             ASSERT_EQ(g.Nr(), 1);
             EXPECT_EQ(g.Rmin(1), 1.0f);
             EXPECT_EQ(g.Polb(1), QStringLiteral("%"));
         }},
        {"element symbols are stored upper-cased", 0,
         {QStringLiteral(" 04 c ni      0.0100   0.1000 100.00000 100.00000"), QStringLiteral(" 04 i Ni      0.0100   0.1000 100.00000 100.00000"),
          QStringLiteral(" 07 mn     0.25000  0.50000  0.35000")},
         [](TGrdDatTuq& g) {
             g.SetMorT(QStringLiteral("mix"));
             ASSERT_EQ(g.Na(), 1);
             EXPECT_EQ(g.El(1).trimmed(), QStringLiteral("NI"));
             g.SetMorT(QStringLiteral("int"));
             ASSERT_EQ(g.Na(), 1);
             EXPECT_EQ(g.El(1).trimmed(), QStringLiteral("NI"));
             ASSERT_EQ(g.Nspc(), 1);
             EXPECT_EQ(g.Sel(1).trimmed(), QStringLiteral("MN"));
         }},
        {"scrap lines and company specifications", 0,
         {QStringLiteral(" 07 MN     0.25000  0.50000  0.35000"), QStringLiteral(" 08 BUSHL      SCRAP   40.00  30")},
         [](TGrdDatTuq& g) {
             ASSERT_EQ(g.Nspc(), 1);
             // The aim is the third number of the record 07, after 0.25 and 0.5.
             EXPECT_FLOAT_EQ(g.Saim(1), 0.35f);
             ASSERT_EQ(g.No_Scraps(), 1);
             EXPECT_EQ(g.Scrap_Days(1), 30);
             EXPECT_EQ(g.Scrap_Class(1), QStringLiteral("SCRAP"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases import the code NEW1. Without the step below, a later case would update the
        // grade of the case before it and see its aims and lines as well.
        TGrdDatTuq* old = GrdDatTuqs.GetGrdDatByCode(QStringLiteral("NEW1"), TGrdCodeLookup::SkipDeleted);
        if (old) { // a deleted grade's code: added anew
            old->SetGrd_Rec_flag(QStringLiteral("y"));
            // The deletion is written to the files too, so memory and disk agree when the import
            // starts.
            ASSERT_TRUE(GrdDatTuqs.SaveToDataAndPtrFile(home + QStringLiteral("grddat.tuq"), home + QStringLiteral("grdptr.tuq")));
        }
        Spool.Clear();
        TImport imp(Setup(c.site));
        ASSERT_TRUE(imp.ProcessLines(QStringList{head} + c.body + QStringList{QStringLiteral(" 09")}));
        TGrdDatTuq* g = GrdDatTuqs.GetGrdDatByCode(QStringLiteral("NEW1"), TGrdCodeLookup::SkipDeleted);
        ASSERT_NE(g, nullptr);
        // A deleted grade must not be revived: the import has to add a second entry under the same
        // code. In the first case old is null and this check says no more than the one before it.
        ASSERT_NE(g, old);
        EXPECT_EQ(g->Grname().trimmed(), QStringLiteral("New grade"));
        EXPECT_EQ(g->Stdhs(), 1200.0f);
        EXPECT_EQ(g->Grd_License(), QStringLiteral("00N09"));
        c.check(*g);
    }
}

// Fields read as the export writes them: the heat size without its fixed full stop (blank is
// 0), a short plate padded with blanks taken as it is.
TEST_F(Import, HeatSizeAndShortPlates) {
    // The heat size fills nine columns, of which the last is the fixed full stop. "     750."
    // gives 750, and a field with nothing but the full stop gives 0.
    const struct {
        const char* code;
        const char* stdhs;
        const char* plate;
        float heat;
        const char* kept; // the plate stored, trimmed
    } cases[] = {
        {"HS1", "        .", "AB1  ", 0.f, "AB1"},
        {"HS2", "     750.", "Z9   ", 750.f, "Z9"},
        {"HS3", "    1200.", "12345", 1200.f, "12345"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        Spool.Clear();
        TImport imp(Setup());
        ASSERT_TRUE(imp.ProcessLines({HeadLine(QString::fromLatin1(c.code), QStringLiteral("Heat"), QString::fromLatin1(c.stdhs),
                                               QStringLiteral("FE"), QString::fromLatin1(c.plate)),
                                      QStringLiteral(" 09")}));
        // A refused plate or a misread number would add a line of its own to the report.
        EXPECT_EQ(Spool.Lines().size(), 1) << Spool.Lines().join(QLatin1Char('\n')).toStdString(); // the number line only
        TGrdDatTuq* g = GrdDatTuqs.GetGrdDatByCode(QString::fromLatin1(c.code), TGrdCodeLookup::SkipDeleted);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->Stdhs(), c.heat);
        EXPECT_EQ(g->Grd_License().trimmed(), QString::fromLatin1(c.kept));
    }
    // Blanks inside a plate are still refused (a new plate is given).
    Spool.Clear();
    TImport imp(Setup());
    ASSERT_TRUE(imp.ProcessLines({HeadLine(QStringLiteral("HS4"), QStringLiteral("Heat"), QStringLiteral("    1200."), QStringLiteral("FE"),
                                           QStringLiteral("A B  ")),
                                  QStringLiteral(" 09")}));
    // The plate is quoted without its trailing blanks, and the refusal comes after the grade's
    // number line.
    EXPECT_TRUE(Spool.Lines().last().contains(QStringLiteral("licence plate \"A B\" is not letters and digits")));
}

TEST_F(Import, AnUnknownBalanceElementIsReportedAndStored) {
    Spool.Clear();
    TImport imp(Setup());
    // Neither the unknown element nor the unknown record type rejects the grade, so ProcessLines
    // returns true.
    ASSERT_TRUE(imp.ProcessLines({HeadLine(QStringLiteral("NEW2"), QStringLiteral("New grade"), QStringLiteral("    1200."), QStringLiteral("XX")),
                                  QStringLiteral(" 12 NEW2            0.11800"), QStringLiteral(" 09")}));
    const QStringList rep = Spool.Lines();
    ASSERT_EQ(rep.size(), 3);
    // This line comes before the number line, because the head is checked before the grade is
    // numbered.
    EXPECT_EQ(rep[0], QStringLiteral("              Invalid Balance Element   XX"));
    EXPECT_EQ(rep[1], QStringLiteral("        1     NEW2      "));
    // The rest of the record after its type, 24 characters here, is set to the right in 40
    // columns, which puts 16 blanks before it.
    EXPECT_EQ(rep[2], QStringLiteral(" Illegal record type 12 ") + QStringLiteral(" NEW2            0.11800").rightJustified(40));
    TGrdDatTuq* g = GrdDatTuqs.GetGrdDatByCode(QStringLiteral("NEW2"), TGrdCodeLookup::SkipDeleted);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Balel().trimmed(), QStringLiteral("XX"));
    EXPECT_EQ(g->Grd_License(), QStringLiteral("N0001")); // blank plate: the next number
}

TEST_F(Import, DamagedFiles) {
    // The line with text put into columns col.. (1-based).
    const auto cols = [](QString line, int col, const char* text) {
        // The line is first padded to reach the end of the new text, so replace overwrites
        // existing columns and leaves those behind them in place. For column 56 and five
        // characters, indexes 55 to 59 change.
        const QString t = QString::fromLatin1(text);
        return line.leftJustified(col - 1 + t.size(), QLatin1Char(' ')).replace(col - 1, t.size(), t);
    };
    // Follows the damaged lines in each case, to show that the import finds its way back at the
    // next head.
    const QString good = HeadLine(QStringLiteral("GOOD"), QStringLiteral("Good grade"), QStringLiteral("    1200."), QStringLiteral("FE"), QStringLiteral("00G77"));
    // badLine counts from 1 within the lines given to the import. An empty code means there is no
    // code to look up afterwards.
    struct Case {
        const char* what;
        QStringList lines; // followed by the good grade
        const char* report; // a report line holds this
        int badLine;
        const char* code; // not in the grades afterwards
    };
    const std::vector<Case> cases = {
        {"record 04 with a bad number",
         {HeadLine(QStringLiteral("BAD1"), QStringLiteral("Bad")),
          QStringLiteral(" 04 c C       0.0200   abc    100.00000   2.00000"), QStringLiteral(" 09")},
         "columns 21-29 hold no number", 2, "BAD1"},
        {"record 04 with a blank number",
         {HeadLine(QStringLiteral("BAD1"), QStringLiteral("Bad")),
          QStringLiteral(" 04 c C       0.0200"), QStringLiteral(" 09")},
         "columns 21-29 hold no number", 2, "BAD1"},
        {"record 02 with a bad number",
         {HeadLine(QStringLiteral("BAD2"), QStringLiteral("Bad")),
          QStringLiteral(" 02      0.1x800      0.06000    92.50   2.00"), QStringLiteral(" 09")},
         "columns 5-16 hold no number", 2, "BAD2"},
        {"record 08 with bad days",
         {HeadLine(QStringLiteral("BAD3"), QStringLiteral("Bad")),
          QStringLiteral(" 08 BUSHL      SCRAP   40.00  3x"), QStringLiteral(" 09")},
         "columns 30-32 hold no whole number", 2, "BAD3"},
        {"a heat size that is no number",
         {HeadLine(QStringLiteral("BAD4"), QStringLiteral("Bad"), QStringLiteral("     12x.")), QStringLiteral(" 09")},
         "columns 47-54 hold no number", 1, "BAD4"},
        {"a code with a reserved character",
         {QStringLiteral(" 01 BA|D      Bad            00000000000000000001200.FAM  nFE   60100"), QStringLiteral(" 09")},
         "reserved character", 1, "BA|D"},
        {"a blank code",
         {HeadLine(QStringLiteral(""), QStringLiteral("Bad")), QStringLiteral(" 09")},
         "blank code; Grade not imported", 1, ""},
        // A "|" in any text field of the head would break the lists that join fields with it.
        {"a name with a \"|\"", {HeadLine(QStringLiteral("BADA"), QStringLiteral("Ba|d")), QStringLiteral(" 09")},
         "name \"Ba|d\" holds a \"|\"; Grade BADA not imported", 1, "BADA"},
        {"a family with a \"|\"", {cols(HeadLine(QStringLiteral("BADB"), QStringLiteral("Bad")), 56, "F|M  "), QStringLiteral(" 09")},
         "family \"F|M\" holds a \"|\"", 1, "BADB"},
        {"a master alloy \"|\"", {cols(HeadLine(QStringLiteral("BADC"), QStringLiteral("Bad")), 61, "|"), QStringLiteral(" 09")},
         "master alloy \"|\" holds a \"|\"", 1, "BADC"},
        {"a balance element with a \"|\"", {HeadLine(QStringLiteral("BADD"), QStringLiteral("Bad"), QStringLiteral("    1200."), QStringLiteral("F|")), QStringLiteral(" 09")},
         "balance element \"F|\" holds a \"|\"", 1, "BADD"},
        {"an account with a \"|\"", {cols(HeadLine(QStringLiteral("BADE"), QStringLiteral("Bad")), 67, "6|100"), QStringLiteral(" 09")},
         "account \"6|100\" holds a \"|\"", 1, "BADE"},
        {"a plate with a \"|\"", {HeadLine(QStringLiteral("BADF"), QStringLiteral("Bad"), QStringLiteral("    1200."), QStringLiteral("FE"), QStringLiteral("A|B")), QStringLiteral(" 09")},
         "licence plate \"A|B\" holds a \"|\"", 1, "BADF"},
        // Aim and specification elements: a plant element, once per stage.
        {"a blank aim element", {HeadLine(QStringLiteral("BADG"), QStringLiteral("Bad")), QStringLiteral(" 04 c         0.0200   0.1000 100.00000   2.00000"), QStringLiteral(" 09")},
         "blank element", 2, "BADG"},
        {"an aim element the plant does not know", {HeadLine(QStringLiteral("BADH"), QStringLiteral("Bad")), QStringLiteral(" 04 c xx      0.0200   0.1000 100.00000   2.00000"), QStringLiteral(" 09")},
         "\"XX\" is no element of the plant", 2, "BADH"},
        {"a second aim of an element in a stage",
         {HeadLine(QStringLiteral("BADI"), QStringLiteral("Bad")), QStringLiteral(" 04 c NI      0.0200   0.1000 100.00000   2.00000"),
          QStringLiteral(" 04 f NI      0.0200   0.1000 100.00000   2.00000"), QStringLiteral(" 04 c ni      0.0300   0.1000 100.00000   2.00000"), QStringLiteral(" 09")},
         "a second aim of NI", 4, "BADI"},
        {"a blank specification element", {HeadLine(QStringLiteral("BADJ"), QStringLiteral("Bad")), QStringLiteral(" 07        0.25000  0.50000  0.35000"), QStringLiteral(" 09")},
         "blank element", 2, "BADJ"},
        {"a second specification of an element",
         {HeadLine(QStringLiteral("BADK"), QStringLiteral("Bad")), QStringLiteral(" 07 MN     0.25000  0.50000  0.35000"),
          QStringLiteral(" 07 mn     0.25000  0.50000  0.35000"), QStringLiteral(" 09")},
         "a second specification of MN", 3, "BADK"},
        {"records before any head",
         {QStringLiteral(" 02      0.11800      0.06000    92.50   2.00"), QStringLiteral(" 09")},
         "record 02 before any", 1, "BAD9"},
        {"a head before the end record",
         {HeadLine(QStringLiteral("BAD5"), QStringLiteral("Bad"))},
         "a new head before the end record", 2, "BAD5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int count = GrdDatTuqs.Count();
        Spool.Clear();
        logged.clear();
        TImport imp(Setup());
        const bool ok = imp.ProcessLines(c.lines + QStringList{good, QStringLiteral(" 09")});
        const QString want = QStringLiteral("     Line %1: ").arg(c.badLine);
        // The report also holds number lines and perhaps other messages, so the wanted one is
        // searched for and not expected at a fixed place.
        bool seen = false;
        for (const QString& l : Spool.Lines())
            if (l.startsWith(want) && l.contains(QLatin1String(c.report))) seen = true;
        EXPECT_TRUE(seen) << Spool.Lines().join(QLatin1Char('\n')).toStdString();
        if (QLatin1String(c.code).size() > 0) {
            EXPECT_EQ(GrdDatTuqs.GetGrdDatByCode(QLatin1String(c.code), TGrdCodeLookup::SkipDeleted), nullptr);
            // The pointer list is checked as well, as an entry left there would point to a grade
            // that does not exist.
            EXPECT_EQ(GrdPtrTuqs.GetItemsByGrade(QLatin1String(c.code)), nullptr);
        }
        // The import went on with the next grade.
        EXPECT_NE(GrdDatTuqs.GetGrdDatByCode(QStringLiteral("GOOD"), TGrdCodeLookup::SkipDeleted), nullptr);
        // A rejected grade makes ProcessLines return false. Records before any head belong to no
        // grade, so they are reported without a rejection and the result stays true. The
        // std::string makes this a comparison of text and not of pointers.
        EXPECT_EQ(ok, std::string(c.what) == "records before any head");
        // Only the good grade was added (it is found again after the first case).
        EXPECT_LE(GrdDatTuqs.Count(), count + 1);
    }

    // A file cut before its end record: nothing of that grade on disk, pointer entry included.
    Spool.Clear();
    TImport imp(Setup());
    EXPECT_FALSE(imp.ProcessLines({HeadLine(QStringLiteral("CUT1"), QStringLiteral("Cut")),
                                   QStringLiteral(" 02      0.11800      0.06000    92.50   2.00")}));
    // The line named is the last one read, as the missing end record has no line of its own.
    EXPECT_TRUE(Spool.Lines().last().contains(QStringLiteral("Line 2: the file ends before the end record")));
    // Loaded from disk first, so the two lookups below speak of the files and not of what the
    // import left in memory.
    ASSERT_TRUE(main->LoadLodrexTuq());
    EXPECT_EQ(GrdDatTuqs.GetGrdDatByCode(QStringLiteral("CUT1"), TGrdCodeLookup::SkipDeleted), nullptr);
    EXPECT_EQ(GrdPtrTuqs.GetItemsByGrade(QStringLiteral("CUT1")), nullptr);

    // A plate that would name another file: a new plate, reported; the grade imported.
    Spool.Clear();
    TImport imp2(Setup());
    EXPECT_TRUE(imp2.ProcessLines({HeadLine(QStringLiteral("PLT1"), QStringLiteral("Plate"), QStringLiteral("    1200."), QStringLiteral("FE"), QStringLiteral("../ab")),
                                   QStringLiteral(" 09")}));
    EXPECT_TRUE(Spool.Lines().last().contains(QStringLiteral("licence plate \"../ab\"")));
    TGrdDatTuq* p = GrdDatTuqs.GetGrdDatByCode(QStringLiteral("PLT1"), TGrdCodeLookup::SkipDeleted);
    ASSERT_NE(p, nullptr);
    // The plate counter runs through the whole test. N0001 therefore also shows that the rejected
    // grades and CUT1, which came with blank plates, used up no number.
    EXPECT_EQ(p->Grd_License(), QStringLiteral("N0001"));
}

// The damaged line stands at the very end of the grade, so by then the import has already worked
// through the changed aim and the other records, and all of that has to be taken back.
TEST_F(Import, ARejectedUpdateLeavesTheGradeAndItsLogAsTheyWere) {
    const QStringList lines = ExportAllLines();
    // 1008 with a changed aim, then a damaged aim line: nothing of it stays, no log line.
    QStringList damaged;
    bool in1008 = false;
    for (const QString& l : lines) {
        // Set at each head and kept until the next one, so the lines in between are known to
        // belong to 1008 or not.
        if (l.startsWith(QStringLiteral(" 01 "))) in1008 = l.mid(4, 10).trimmed() == QLatin1String("1008");
        // Put in just before the end record; "x.0800" is not a number.
        if (in1008 && l.startsWith(QStringLiteral(" 09"))) damaged << QStringLiteral(" 04 f C       0.0400   x.0800  95.00000   1.00000");
        if (in1008 && l.startsWith(QStringLiteral(" 04 i C "))) {
            // Stands in for the original line, which the continue leaves out. Its minimum of
            // 0.0111 must not be found in the grade afterwards.
            damaged << QStringLiteral(" 04 i C       0.0111   0.0800  95.00000   2.00000");
            continue;
        }
        damaged << l;
    }
    const QByteArray before = ReadBytes(home + QStringLiteral("grddat.tuq"));
    TGrdDatTuq* g = GrdDatTuqs.GetGrdDatByCode(QStringLiteral("1008"), TGrdCodeLookup::SkipDeleted);
    // A separate copy, since the grade in the list is the one the import works on.
    TGrdDatTuq copy;
    copy.Assign(*g);
    Spool.Clear();
    TImport imp(Setup());
    EXPECT_FALSE(imp.ProcessLines(damaged));
    EXPECT_EQ(imp.Rejected, 1);
    g = GrdDatTuqs.GetGrdDatByCode(QStringLiteral("1008"), TGrdCodeLookup::SkipDeleted);
    // Both objects need the same stage chosen, or Amin(1) would compare aims of different stages.
    g->SetMorT(QStringLiteral("int"));
    copy.SetMorT(QStringLiteral("int"));
    EXPECT_EQ(g->Amin(1), copy.Amin(1));
    EXPECT_EQ(g->Dch(), copy.Dch());
    // logged has flushed lines only, so changes of 1008 that were dropped before a flush do not
    // appear here.
    for (const LogLine& l : logged) EXPECT_NE(l.gcode.trimmed(), QStringLiteral("1008"));
    EXPECT_NE(ReadBytes(home + QStringLiteral("grddat.tuq")), before); // the other grades were written
}

TEST(ImportFile, EncodingsAndLineEnds) {
    EXPECT_EQ(ImportFileLines(QByteArray(" 01 A\r\n 09\r\n")), (QStringList{QStringLiteral(" 01 A"), QStringLiteral(" 09")}));
    // A lone CR and a lone LF each end a line, two LF in a row give an empty line between them,
    // and a last line without an end still counts.
    EXPECT_EQ(ImportFileLines(QByteArray(" 01 A\r 09\n\n 09")),
              (QStringList{QStringLiteral(" 01 A"), QStringLiteral(" 09"), QString(), QStringLiteral(" 09")}));
    // Without a byte order mark the bytes are read as Windows-1252, where C4 is Ä.
    EXPECT_EQ(ImportFileLines(QByteArray(" 01 \xC4\r\n")), QStringList{QStringLiteral(" 01 Ä")});
    // The UTF-8 mark switches the decoding, so C3 84 gives the same letter, and the mark itself
    // does not appear in the line.
    EXPECT_EQ(ImportFileLines(QByteArray("\xEF\xBB\xBF 01 \xC3\x84\r\n")), QStringList{QStringLiteral(" 01 Ä")});
    // UTF-16 with the little-endian mark. The length of 8 is given because the text contains zero
    // bytes, and the literal is split so that the A is not read as part of the hex number before
    // it.
    EXPECT_EQ(ImportFileLines(QByteArray("\xFF\xFE" "A\0\r\0\n\0", 8)), QStringList{QStringLiteral("A")});
}

TEST_F(Import, FindsGradeExpInAnyLetterCaseAndReportsHeadAloneWithoutIt) {
    EXPECT_TRUE(FindGradeExp(user()).isEmpty());
    Spool.Clear();
    TImport imp(Setup());
    EXPECT_FALSE(imp.Import());
    // Only the three heading lines that also open a normal report, with no number line after them.
    EXPECT_EQ(Spool.Count(), 3);
    WriteBytes(user() + QStringLiteral("GRADE.EXP"), FileOf({QStringLiteral(" 09")}));
    // The path comes back with the letter case the file has on disk.
    EXPECT_EQ(FindGradeExp(user()), user() + QStringLiteral("GRADE.EXP"));
}

TEST_F(Import, ChangesGoToTheGradeChangeLog) {
    // 1008 with a new charge minimum of C: the yearly log and 1008's history file get the line.
    QStringList lines;
    bool in1008 = false;
    for (const QString& l : ExportAllLines()) {
        if (l.startsWith(QStringLiteral(" 01 "))) in1008 = l.mid(4, 10).trimmed() == QLatin1String("1008");
        if (!in1008) continue;
        // The new text fills columns 1-20, up to the end of the minimum, and mid(20) keeps the
        // rest of the line from column 21. Only the minimum changes.
        lines << (l.startsWith(QStringLiteral(" 04 c C ")) ? QStringLiteral(" 04 c C       0.0300") + l.mid(20) : l);
    }
    // Needed for the name of the history file below.
    const QString plate = GrdDatTuqs.GetGrdDatByCode(QStringLiteral("1008"), TGrdCodeLookup::SkipDeleted)->Grd_License();
    Spool.Clear();
    // The default setup and not Setup(), so the program's own log callbacks run and write real
    // files.
    TImportSetup s = DefaultImportSetup();
    TImport imp(s);
    ASSERT_TRUE(imp.ProcessLines(lines));
    EXPECT_TRUE(GradeLogLines.isEmpty()); // flushed
    const QString yearly = QString::fromLatin1(ReadBytes(home + QStringLiteral("adjg2025.tuq")));
    const QString want = GradeElementValuesMessage(11, QStringLiteral("C"), 0.02f, 0.03f);
    EXPECT_TRUE(yearly.contains(want)) << yearly.toStdString();
    EXPECT_TRUE(yearly.contains(plate)) << yearly.toStdString();
    // The history file is named by the plate alone. If it were missing, ReadBytes would return
    // nothing and the check below would fail.
    const QString hist = QString::fromLatin1(ReadBytes(GradeLogDir(0, false) + plate));
    EXPECT_TRUE(hist.contains(want)) << hist.toStdString();
}
