// Specification reports and the grade code list: golden report texts of the sample, the column
// rules of the code list, the two windows driven in process, and bad input.
#include "GradeEditorEnv.h"
#include "forms/uSpool.h"
#include "platform/AnsiCodec.h"
#include "platform/FileNames.h"
#include "platform/Shell.h"
#include "uGetItemDocked.h"
#include "uGradeAdj.h"
#include "uGradeList.h"
#include "uGradeLog.h"
#include "uGradeOpts.h"
#include "uListCodes.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>

using namespace testing_support;

namespace {

QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Compares lines with their golden file (one line per text line, LF); with ZYN_UPDATE_GOLDEN
// set the golden file is written instead.
void ExpectGoldenLines(const QStringList& lines, const QString& golden) {
    const QString g = QStringLiteral(GOLDEN_DIR "/") + golden;
    const QByteArray bytes = (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    if (qEnvironmentVariableIsSet("ZYN_UPDATE_GOLDEN")) {
        QFile f(g);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return;
    }
    EXPECT_EQ(bytes.toStdString(), ReadBytes(g).toStdString()) << golden.toStdString();
}

const QDateTime Now(QDate(2026, 3, 5), QTime(14, 7));

void PickGrade(const QString& code) {
    WhenModal<TfGetItem>([code](TfGetItem* f) {
        for (int r = 0; r < f->lvItems->topLevelItemCount(); ++r) {
            const QTreeWidgetItem* it = f->lvItems->topLevelItem(r);
            if (it->text(0).trimmed() == code) f->SelectRow(r);
        }
        f->btnOk->click();
    });
}

int LeadingBlanks(const QString& s) {
    int n = 0;
    while (n < s.size() && s.at(n) == QLatin1Char(' ')) ++n;
    return n;
}

} // namespace

class GradeList : public GradeEditorTest {
protected:
    void SetUp() override {
        GradeEditorTest::SetUp();
        auto s = std::make_unique<platform::RecordingShell>();
        rec = s.get();
        oldShell = platform::setShell(std::move(s));
    }
    void TearDown() override {
        platform::setShell(std::move(oldShell));
        GradeEditorTest::TearDown();
    }
    TGrdDatTuq* Grade(const QString& code) { return GrdDatTuqs.GetGrdDatByCode(code, TGrdCodeLookup::SkipDeleted); }
    QString user() const { return IncludeTrailingPathDelimiter(tmp.path()); }
    platform::RecordingShell* rec = nullptr;
    std::unique_ptr<platform::Shell> oldShell;
};

TEST_F(GradeList, GoldenReportsOfTheSample) {
    const TReportWords w = TReportWords::Current();
    for (const char* code : {"1008", "4140"}) {
        TGrdDatTuq* g = Grade(QString::fromLatin1(code));
        ASSERT_TRUE(g) << code;
        const QString c = QString::fromLatin1(code);
        ExpectGoldenLines(gradelist::StandardReport(*g, w, true, Now), QStringLiteral("std-%1.txt").arg(c));
        ExpectGoldenLines(gradelist::StandardReport(*g, w, false, Now), QStringLiteral("std-%1-nospecs.txt").arg(c));
        ExpectGoldenLines(gradelist::SpecAimsReport(*g, w, Now), QStringLiteral("aims-%1.txt").arg(c));
    }
    // A grade without company specifications: no specification block anywhere, 30 blanks in
    // front of the aims of each row.
    TGrdDatTuq* g = Grade(QStringLiteral("1008"));
    TGrdDatTuq copy;
    copy.Assign(*g);
    copy.SetNspc(0);
    const QStringList std = gradelist::StandardReport(copy, w, true, Now);
    EXPECT_FALSE(std.join('\n').contains(QStringLiteral("C O M P A N Y")));
    const QStringList aims = gradelist::SpecAimsReport(copy, w, Now);
    ExpectGoldenLines(aims, QStringLiteral("aims-nospecs.txt"));
    int rows = 0;
    for (const QString& l : aims)
        if (QRegularExpression(QStringLiteral("^ [ 1-9][0-9]\\. ")).match(l).hasMatch()) {
            ++rows;
            EXPECT_EQ(l.mid(11, 30), QString(30, ' ')) << l.toStdString();
        }
    EXPECT_GT(rows, 0);
}

TEST_F(GradeList, ReportRules) {
    TReportWords w = TReportWords::Current();
    w.grade = QStringLiteral("Grade");
    w.c_aims = w.i_aims = w.f_aims = true;
    w.elements = QStringList{QStringLiteral("C"), QStringLiteral("MN"), QStringLiteral("SI"), QStringLiteral("CR")};
    w.file = QStringLiteral("File");
    w.inclusion = QStringLiteral("Included");
    TGrdDatTuq g;
    g.SetGcode(QStringLiteral("X1"));
    g.SetDcr(0);          // never changed import
    g.SetDch(20241399);   // unreadable
    g.SetC_Na(2);
    g.SetC_El(1, QStringLiteral("C"));
    g.SetC_Amin(1, -1);
    g.SetC_Amax(1, 0.2f);
    g.SetC_El(2, QStringLiteral("SI"));
    g.SetC_Amin(2, 0.1f);
    g.SetC_Amax(2, 0.3f);
    g.SetI_Na(1);
    g.SetI_El(1, QStringLiteral("C"));
    g.SetI_Amin(1, -1);
    g.SetI_Amax(1, 0.2f);
    g.SetC_Nr(3);
    g.SetC_Rcode(1, QStringLiteral("f"));
    g.SetC_Rmat(1, QStringLiteral("SCRAP1"));
    g.SetC_Rcode(2, QStringLiteral("z")); // no letter of the report's: blank type column
    g.SetC_Rmat(2, QStringLiteral("ODD"));
    g.SetC_Rcode(3, QStringLiteral("A"));
    g.SetC_Rmat(3, QStringLiteral("ACC"));
    g.SetC_Rmax(3, 12.5f);
    g.SetC_Polb(3, QStringLiteral("b"));
    const QStringList std = gradelist::StandardReport(g, w, true, Now);
    // "*" for an open minimum in every stage of the standard report.
    EXPECT_TRUE(std.contains(QStringLiteral("  1. C           *      0.20000       0.00000 %     0.00000 %"))) << std.join('\n').toStdString();
    EXPECT_EQ(std.filter(QStringLiteral("       *    ")).size(), 2);
    EXPECT_TRUE(std.contains(QStringLiteral("  1.  File            SCRAP1   is Included    ")));
    EXPECT_TRUE(std.contains(QStringLiteral("  2.                  ODD           0.0000       0.0000       ")));
    EXPECT_TRUE(std.contains(QStringLiteral("  3.  ") + w.acct.leftJustified(10) + QStringLiteral("      ACC           0.0000      12.5000      b")));
    EXPECT_TRUE(std.contains(QStringLiteral(" No Final        Design Aims on file")));
    EXPECT_TRUE(std.contains(QStringLiteral(" No Intermediate Restrictions on file")));
    EXPECT_TRUE(std.contains(QStringLiteral(" Date Created       : 00/00/00    Grade(Family) Name      :      ")));

    // Spec / aims: dates of 0 and unreadable dates as blanks of the column's width; "*" only in
    // the charge stage; a row only for elements found somewhere, a blank line after the third.
    const QStringList aims = gradelist::SpecAimsReport(g, w, Now);
    EXPECT_TRUE(aims[3].contains(QStringLiteral("Date Created       : ") + QString(10 + 21, ' ') + QStringLiteral("Standard")))
        << aims[3].toStdString();
    EXPECT_TRUE(aims[4].contains(QStringLiteral("Date Changed       : ") + QString(10 + 21, ' ')));
    const int first = aims.indexOf(QRegularExpression(QStringLiteral("^  1\\. .*")));
    ASSERT_GT(first, 0) << aims.join('\n').toStdString();
    EXPECT_TRUE(aims[first].startsWith(QStringLiteral("  1. C     ") + QString(30, ' ') + QStringLiteral("       *    0.20000")))
        << aims[first].toStdString();
    EXPECT_TRUE(aims[first].contains(QStringLiteral("-1.00000   0.20000"))) << "no * outside the charge stage";
    EXPECT_TRUE(aims[first].endsWith(QString(40, ' ')));
    EXPECT_TRUE(aims[first + 1].startsWith(QStringLiteral("  2. SI   ")));
    EXPECT_EQ(aims.size(), first + 2); // MN and CR are nowhere

    // A plant without element symbols: heads only.
    w.elements.clear();
    const QStringList heads = gradelist::SpecAimsReport(g, w, Now);
    EXPECT_EQ(heads.size(), first);
}

TEST_F(GradeList, CodeListColumns) {
    TListCodes lc;
    lc.company = QStringLiteral("Company");
    lc.aorg = QStringLiteral("Grade");
    lc.akg = QStringLiteral("lb");
    lc.SetColumns();
    EXPECT_EQ(lc.col_width, 37);
    EXPECT_EQ(lc.iskip, 1);
    QStringList t = lc.TitleLines(Now);
    EXPECT_EQ(LeadingBlanks(t[0]), 28);
    EXPECT_EQ(LeadingBlanks(t[2]), 25);
    lc.iOpts.fill(1);
    lc.SetColumns();
    EXPECT_EQ(lc.col_width, 146);
    EXPECT_EQ(lc.iskip, 31);
    t = lc.TitleLines(Now);
    ASSERT_EQ(t.size(), 4);
    EXPECT_EQ(LeadingBlanks(t[0]), 58);
    EXPECT_EQ(LeadingBlanks(t[2]), 55);
    EXPECT_TRUE(t[0].endsWith(QStringLiteral("      Date : 03/05/26")));
    EXPECT_TRUE(t[2].endsWith(QStringLiteral("Time :  14:07")));
    EXPECT_EQ(t[1], QStringLiteral(" "));
    // 81 wide: -2, no blanks at all rather than a negative run.
    struct Case { std::array<int, 11> opts; int width, skip; };
    const Case cases[] = {
        {{1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0}, 86, 1},
        {{0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0}, 80, 1},
        {{1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0}, 76, 1},
        {{1, 0, 1, 1, 1, 0, 0, 1, 0, 0, 0}, 86, 1},
        {{0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 1}, 81, -2},
    };
    for (const Case& c : cases) {
        lc.iOpts = c.opts;
        lc.SetColumns();
        EXPECT_EQ(lc.col_width, c.width);
        EXPECT_EQ(lc.iskip, c.skip) << c.width;
        if (c.skip < 0) {
            EXPECT_TRUE(lc.TitleLines(Now)[0].contains(QStringLiteral("Company                       ") +
                                                       QStringLiteral("      Date")));
        }
    }

    // The spreadsheet line: one ", " after the name and after each field; a comma in a name is
    // quoted; a long name shifts the line.
    lc.iOpts.fill(1);
    lc.SetColumns();
    TGrdDatTuq g;
    g.SetGcode(QStringLiteral("AB1"));
    g.SetGrname(QStringLiteral("Plain"));
    g.SetMalloy(QStringLiteral("y"));
    lc.yes = QStringLiteral("Yes");
    const QString x = lc.GradeLine(g, 0, true);
    EXPECT_EQ(x.count(QStringLiteral(", ")), 1 + 1 + 11) << x.toStdString(); // " , " after the code too
    EXPECT_EQ(lc.HeadLines(true).size(), 1);
    EXPECT_EQ(lc.HeadLines(true)[0].count(QStringLiteral(" , ")), 13);
    EXPECT_EQ(lc.HeadLines(false).size(), 2);
    EXPECT_TRUE(lc.HeadLines(false)[1].contains(QStringLiteral("Variance %   Yield %")));
    g.SetGrname(QStringLiteral("A, B"));
    EXPECT_TRUE(lc.GradeLine(g, 0, true).contains(QStringLiteral(" , \"A, B           \", "))) << lc.GradeLine(g, 0, true).toStdString();
    lc.iOpts.fill(0);
    lc.SetColumns();
    g.SetGrname(QStringLiteral("Fifteen-chars-x"));
    EXPECT_EQ(lc.GradeLine(g, 7, false), QStringLiteral("    7.  AB1          Fifteen-chars-x"));
}

TEST_F(GradeList, GoldenCodeLists) {
    TListCodes lc;
    lc.aGrdList = gradelist::ReportList(GrdDatTuqs, true, false);
    ASSERT_FALSE(lc.aGrdList.isEmpty());
    lc.SetColumns();
    ExpectGoldenLines(lc.Lines(GrdDatTuqs, false, Now), QStringLiteral("codes-none.txt"));
    lc.iOpts.fill(1);
    lc.SetColumns();
    ExpectGoldenLines(lc.Lines(GrdDatTuqs, false, Now), QStringLiteral("codes-all.txt"));
    ExpectGoldenLines(lc.Lines(GrdDatTuqs, true, Now), QStringLiteral("codlst.csv"));
    // By name: the list order follows the report list; codes first are field 0.
    const TReportList byName = gradelist::ReportList(GrdDatTuqs, false, false);
    EXPECT_EQ(byName.size(), lc.aGrdList.size());
}

TEST_F(GradeList, OptionsWindowDefaultsAndViewAllTwice) {
    TfGradeList f(main.get());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("View Options Are"));
    EXPECT_EQ(f.rgSelect->checkedId(), 0);
    EXPECT_EQ(f.rgSort->checkedId(), 1);
    EXPECT_EQ(f.rgType->checkedId(), 1);
    EXPECT_EQ(f.rgSpecs->checkedId(), 0);
    EXPECT_EQ(f.rgChanges->checkedId(), 0);
    f.rgSelect->button(1)->setChecked(true);
    f.BuildReportList();
    const TReportList once = f.slGrades;
    f.BuildReportList();
    EXPECT_EQ(f.slGrades, once);
    QStringList codes;
    for (const TReportEntry& e : once) codes << e.first;
    codes.removeDuplicates();
    EXPECT_EQ(codes.size(), once.size());

    // View All through OK: Spool.txt with one report per grade, handed to the viewer.
    f.btnOK->click();
    const QByteArray spool = ReadBytes(user() + QStringLiteral("Spool.txt"));
    EXPECT_EQ(spool.count("Specifications Report"), once.size());
    ASSERT_FALSE(rec->calls.empty());
    EXPECT_TRUE(rec->calls.back().program.endsWith(QStringLiteral("Spool.txt")));
    EXPECT_EQ(f.result(), 0); // OK does not close the window
}

TEST_F(GradeList, ViewOneThroughThePickList) {
    TfGradeList f(main.get());
    f.grdAdj = std::make_unique<TGrdAdj>();
    f.rgChanges->button(1)->setChecked(true);
    PickGrade(QStringLiteral("1008"));
    f.btnOK->click();
    QStringList lines = QString::fromLatin1(ReadBytes(user() + QStringLiteral("Spool.txt"))).split(QStringLiteral("\r\n"));
    if (lines.size() == 1) lines = lines[0].split('\n');
    while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    const TReportWords w = TReportWords::Current();
    QStringList want = gradelist::StandardReport(*Grade(QStringLiteral("1008")), w, true, QDateTime::currentDateTime());
    // The date line may differ by a minute at midnight: compare everything else.
    ASSERT_EQ(lines.size(), want.size());
    lines.removeAt(2);
    want.removeAt(2);
    EXPECT_EQ(lines, want);

    // A code that is not on the sorted list: a message, no report of another grade.
    dlg->clear();
    rec->calls.clear();
    QFile::remove(user() + QStringLiteral("Spool.txt"));
    main->LoadSortedGrades();
    TGrdDatTuq* g = Grade(QStringLiteral("1008"));
    const QString keep = g->Gcode();
    PickGrade(QStringLiteral("1008"));
    g->SetGcode(QStringLiteral("ZZZ-NONE"));
    // The pick list still offers 1008 from the pointer file; the sorted list no longer has it.
    const_cast<TSortedGrades&>(main->SortedGrades()).clear();
    f.btnOK->click();
    g->SetGcode(keep);
    EXPECT_EQ(dlg->count(), 1);
    EXPECT_FALSE(QFile::exists(user() + QStringLiteral("Spool.txt")));
    EXPECT_TRUE(rec->calls.empty());
}

TEST_F(GradeList, CodeListWindowToTheSpreadsheet) {
    TfGradeList f(main.get());
    f.rgSelect->button(2)->setChecked(true);
    rec->associations.push_back({QStringLiteral("csv"), QStringLiteral("/usr/bin/sheet")});
    WhenModal<TfGradeOpts>([](TfGradeOpts* o) {
        EXPECT_EQ(o->lbFields->count(), 11);
        o->cbAll->click();
        o->rgDisp->button(1)->setChecked(true);
        o->btnOK->click();
    });
    f.btnOK->click();
    EXPECT_TRUE(QFile::exists(user() + QStringLiteral("codlst.csv")));
    ASSERT_FALSE(rec->calls.empty());
    // Cancel: nothing written.
    QFile::remove(user() + QStringLiteral("codlst.csv"));
    WhenModal<TfGradeOpts>([](TfGradeOpts* o) { o->btnCancel->click(); });
    f.btnOK->click();
    EXPECT_FALSE(QFile::exists(user() + QStringLiteral("codlst.csv")));
}

TEST_F(GradeList, SelectAllChecksAndUnchecks) {
    TfGradeOpts o;
    EXPECT_EQ(o.rgDisp->checkedId(), 0);
    o.cbAll->click();
    for (int i = 0; i < 11; ++i) EXPECT_EQ(o.lbFields->item(i)->checkState(), Qt::Checked);
    o.cbAll->click();
    for (int i = 0; i < 11; ++i) EXPECT_EQ(o.lbFields->item(i)->checkState(), Qt::Unchecked);
}

// The standard report of 1008 with its change history, through the window: the history file
// of its licence plate (lines of two years, several kinds of change and a reason) follows the
// report; the report's and the heading's date and time are masked.
TEST_F(GradeList, GoldenStandardReportWithChanges) {
    TGrdDatTuq* g = Grade(QStringLiteral("1008"));
    ASSERT_TRUE(g);
    const QString plate = g->Grd_License().trimmed();
    ASSERT_TRUE(IsHistoryPlate(plate)) << plate.toStdString();
    const QString code = g->Gcode();
    const auto at = [](int y, int m, int d, int h, int n) { return QDateTime(QDate(y, m, d), QTime(h, n)); };
    const QStringList history = {
        GradeLogLineText(at(2025, 11, 3, 9, 15), plate, QStringLiteral("4"), code, 2, QStringLiteral(" "), GradeValuesMessage(4, 0.412, 0.4375)),
        GradeLogLineText(at(2025, 11, 3, 9, 16), plate, QStringLiteral("2"), code, 2, QStringLiteral(" "),
                         GradeChangeMessage(2, QStringLiteral("LOW CARBON"), QStringLiteral("LOW CARBON 1008"))),
        GradeLogLineText(at(2025, 12, 30, 16, 2), plate, QStringLiteral("11"), code, 7, QStringLiteral("c"),
                         GradeElementValuesMessage(11, QStringLiteral("MN"), 0.3, 0.35)),
        GradeLogLineText(at(2026, 1, 8, 7, 45), plate, QStringLiteral("17"), code, 7, QStringLiteral("c"),
                         GradeLimitMessage(17, QStringLiteral("m"), 0, 125.5, QStringLiteral("SHRED"))),
        GradeReasonLineText(at(2026, 1, 8, 7, 45), plate, code, 7, QStringLiteral("c"), QStringLiteral("Supplier change")),
        GradeLogLineText(at(2026, 2, 14, 11, 30), plate, QStringLiteral("34"), code, 12, QStringLiteral("s"),
                         GradeValuesMessage(34, 7, 14)),
    };
    QFile hf(GradeLogDir(0, false) + plate);
    ASSERT_TRUE(hf.open(QIODevice::WriteOnly));
    for (const QString& l : history) hf.write(platform::toAnsi(l) + "\r\n");
    hf.close();

    TfGradeList f(main.get());
    f.grdAdj = std::make_unique<TGrdAdj>();
    EXPECT_EQ(f.rgChanges->checkedId(), 0);
    PickGrade(QStringLiteral("1008"));
    f.btnOK->click();
    QStringList lines = QString::fromLatin1(ReadBytes(user() + QStringLiteral("Spool.txt"))).split(QStringLiteral("\r\n"));
    ASSERT_GT(lines.size(), 1);
    ASSERT_TRUE(lines.last().isEmpty());
    lines.removeLast();
    const QRegularExpression date(QStringLiteral("(Date: +|Date : )\\d\\d/\\d\\d/\\d\\d$")), time(QStringLiteral("(Time :  )\\d\\d:\\d\\d$"));
    for (QString& l : lines) l.replace(date, QStringLiteral("\\1MM/DD/YY")).replace(time, QStringLiteral("\\1HH:MM"));
    ExpectGoldenLines(lines, QStringLiteral("std-1008-changes.txt"));
    // The report part is the report without changes.
    QStringList plain = gradelist::StandardReport(*g, TReportWords::Current(), true, Now);
    plain[2].replace(date, QStringLiteral("\\1MM/DD/YY"));
    EXPECT_EQ(lines.mid(0, plain.size()), plain);
    EXPECT_EQ(lines.size(), plain.size() + 1 + 4 + history.size() + 2);
    ASSERT_FALSE(rec->calls.empty());

    // View All: the same history once, right after 1008's report; no other grade has one.
    f.rgSelect->button(1)->setChecked(true);
    f.btnOK->click();
    const QString all = QString::fromLatin1(ReadBytes(user() + QStringLiteral("Spool.txt")));
    EXPECT_EQ(all.count(QStringLiteral("Change/Corrections")), 1);
    EXPECT_EQ(all.count(QStringLiteral("Supplier change")), 1);
    const qsizetype own = all.indexOf(QStringLiteral("Code         : ") + code.leftJustified(10));
    const qsizetype heading = all.indexOf(QStringLiteral("Change/Corrections"));
    ASSERT_GE(own, 0);
    EXPECT_GT(heading, own);
    EXPECT_LT(heading, all.indexOf(QStringLiteral("Specifications Report"), own));
}

// The grade-log folder listed once finds each plate's file as the file-name lookup of a single
// report does: the same spelling first, else a spelling in another letter case, else none.
TEST_F(GradeList, HistoryFilesOfAFolder) {
    const QString dir = user() + QStringLiteral("glog/");
    ASSERT_TRUE(QDir().mkpath(dir + QStringLiteral("SUB1")));
    for (const char* n : {"AB1", "cd2", "Cd2", "x9"}) {
        QFile f(dir + QString::fromLatin1(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const THistoryFiles files(dir);
    for (const char* p : {"AB1", "ab1", "Ab1", "CD2", "cd2", "Cd2", "X9", "x9", "ZZ9", "SUB1", "sub1", ""}) {
        const QString plate = QString::fromLatin1(p);
        const QFileInfo resolved(platform::ResolveFileName(dir + plate));
        const QString want = !plate.isEmpty() && resolved.exists() ? resolved.fileName() : QString();
        EXPECT_EQ(files.Find(plate), want) << p;
    }
    EXPECT_EQ(files.Find(QStringLiteral("ab1")), QStringLiteral("AB1"));
    EXPECT_EQ(files.Find(QStringLiteral("ZZ9")), QString());
}

// A report file that cannot be written (a folder holds its name): the spool's message, nothing
// handed to a viewer or a program, no file of that name and nothing half-written left behind;
// the window stays and the next report is written.
TEST_F(GradeList, ReportFileThatCannotBeWritten) {
    struct Case {
        const char* file;
        int select; // 1 View All, 2 View all Codes
        int disp;   // the code list's kind: 0 printer, 1 spreadsheet
    } const cases[] = {{"Spool.txt", 1, -1}, {"report.txt", 2, 0}, {"codlst.csv", 2, 1}};
    rec->associations.push_back({QStringLiteral("csv"), QStringLiteral("/usr/bin/sheet")});
    TfGradeList f(main.get());
    f.grdAdj = std::make_unique<TGrdAdj>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString name = QString::fromLatin1(c.file);
        const QString path = user() + name;
        ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/inside")));
        const auto run = [&] {
            dlg->clear();
            rec->calls.clear();
            f.rgSelect->button(c.select)->setChecked(true);
            if (c.disp >= 0)
                WhenModal<TfGradeOpts>([c](TfGradeOpts* o) {
                    o->cbAll->click();
                    o->rgDisp->button(c.disp)->setChecked(true);
                    o->btnOK->click();
                });
            f.btnOK->click();
        };
        run();
        EXPECT_EQ(dlg->texts(), QStringList{QStringLiteral("Error writing %1.").arg(name)});
        EXPECT_TRUE(rec->calls.empty());
        EXPECT_TRUE(QFileInfo(path + QStringLiteral("/inside")).isDir());
        EXPECT_EQ(QDir(user()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).filter(name), QStringList{name});
        EXPECT_TRUE(f.isVisible() || f.result() == 0);

        ASSERT_TRUE(QDir(path).removeRecursively());
        run();
        EXPECT_TRUE(dlg->texts().isEmpty()) << dlg->texts().join('\n').toStdString();
        EXPECT_TRUE(QFileInfo(path).isFile());
        ASSERT_FALSE(rec->calls.empty());
        EXPECT_TRUE(rec->calls.front().program.endsWith(name)) << rec->calls.front().program.toStdString();
    }
}

// The standard report's dates: the program's "MM/DD/YY" of the stored number, whatever it holds.
TEST(GradeListDates, ShortDateIsTheProgramsDateText) {
    for (int ymd : {0, 1, 20260305, 19991231, 20241399, 99999999, 100000000, 123456789, -5, -20260305})
        EXPECT_EQ(gradelist::ShortDate(ymd), YmdText(ymd)) << ymd;
}
