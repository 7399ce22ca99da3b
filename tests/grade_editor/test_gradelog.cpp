// The grade change log: every line layout pinned byte for byte, the header of a new yearly log,
// the flush into the yearly log and the history files (a new year, add mode, odd plates, a
// folder in the way), the reason prompt, and two processes flushing into the same files.
#include "GradeEditorEnv.h"
#include "config/uZynIni.h"
#include "config/uZynSite.h"
#include "iLodrex.h"
#include "platform/AnsiCodec.h"
#include "records/uTeditTuq.h"
#include "uGradeLog.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

using namespace testing_support;

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// A terminator at the end of the file leaves one empty piece after the split, and that piece is
// dropped, so two lines give a size of 2. A missing or empty file gives an empty list. Only CR LF
// separates lines: text ended with a bare LF would stay in one piece and make the counts in the
// tests fail.
QStringList linesOf(const QString& path) {
    QStringList l = QString::fromLatin1(readAll(path)).split(QStringLiteral("\r\n"));
    if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
    return l;
}

} // namespace

// The first argument is the log code and it selects the layout. A code that a writer does not
// serve gives an empty text, which is why several rows expect "". Widths differ even within one
// writer: after the element padded to 5, code 11 prints each number in 11 characters and code 20
// in 10. Code 99 ignores its text and gives ten blanks.
TEST(GradeLogLayout, MessagesOfEveryWriter) {
    struct M {
        QString got;
        QString want;
    } cases[] = {
        {GradeTextMessage(80, "CR"), "CR   "},
        {GradeTextMessage(82, "MN"), "MN   "},
        {GradeTextMessage(89, "HMS"), "HMS       "},
        {GradeTextMessage(90, "C"), "C    "},
        {GradeTextMessage(99, "ignored"), "          "},
        {GradeTextMessage(1, "x"), ""},
        {GradeChangeMessage(1, "A61", "A62"), "A61        A62       "},
        {GradeChangeMessage(2, "Low", "High"), "Low             High           "},
        {GradeChangeMessage(7, "LC", "HC"), "LC    HC   "},
        {GradeChangeMessage(8, "y", "n"), "y n"},
        {GradeChangeMessage(32, "HMS", "PIG"), "HMS    PIG   "},
        {GradeChangeMessage(60, "a", "b"), "a" + QString(29, ' ') + " b" + QString(29, ' ')},
        {GradeChangeMessage(81, "M", "HMS1"), "M HMS1      "},
        {GradeChangeMessage(3, "1", "2"), ""},
        {GradeCtrlChangeMessage(19, "M", "#", "%", "HMS1"), "M HMS1       # %"},
        {GradeCtrlChangeMessage(18, "M", "#", "%", "HMS1"), ""},
        {GradeValuesMessage(3, 150000, 160000), "   150000.00    160000.00"},
        {GradeValuesMessage(4, 0.118f, 0.12f), "    0.11800     0.12000"},
        {GradeValuesMessage(33, 10, 12.5), "10.00 12.50"},
        {GradeValuesMessage(34, 5, 100), "5.00 100.00"},
        {GradeValuesMessage(2, 5, 100), ""},
        {GradeRenameMessage(16, "C", "HMS", "PIG"), "C HMS        PIG       "},
        {GradeElementValuesMessage(11, "CR", 0.1f, 0.25f), "CR       0.10000    0.25000"},
        {GradeElementValuesMessage(20, "CR", 0.1f, 0.25f), "CR      0.10000   0.25000"},
        {GradeElementValuesMessage(15, "CR", 0.1f, 0.25f), ""},
        {GradeLimitMessage(17, "M", 1.5f, 2, "HMS1"), "M HMS1                1.50000          2.00000"},
        {GradeLimitMessage(19, "M", 1.5f, 2, "HMS1"), ""},
    };
    for (const M& m : cases)
        EXPECT_EQ(m.got, m.want);
}

// A line is built from fixed columns, each after a blank: date, hour and minute (the 9 seconds are
// dropped), plate right-justified to 5, log code to 2, grade code to 10, then the user number with
// at least two digits. The mode letter and the message follow with nothing between them, hence
// "07cA61" in the first line.
TEST(GradeLogLayout, LinesByteForByte) {
    const QDateTime t(QDate(2025, 3, 15), QTime(14, 5, 9));
    // code 1 on a grade with a three-character code, by user 7
    EXPECT_EQ(GradeLogLineText(t, "00G01", "1", "A61", 7, "c", GradeChangeMessage(1, "A61", "A62")),
              QStringLiteral(" 20250315 14:05 00G01  1        A61 07cA61        A62       "));
    // a code of three characters keeps two; a long user number is not cut
    EXPECT_EQ(GradeLogLineText(t, "7", "123", "4140", 123, "i", "m"),
              QStringLiteral(" 20250315 14:05     7 12       4140 123im"));
    // the reason line: code 93, a blank, the text padded to 40 and never cut
    EXPECT_EQ(GradeReasonLineText(t, "00G01", "A61", 2, "c", "Customer request"),
              QStringLiteral(" 20250315 14:05 00G01 93        A61 02c Customer request") + QString(24, ' '));
    // Five characters more than the pad width of 40, so cutting the text to the width would make
    // the check below fail.
    const QString longReason(45, QLatin1Char('r'));
    EXPECT_TRUE(
        GradeReasonLineText(t, "00G01", "A61", 2, "c", longReason).endsWith(QLatin1Char(' ') + longReason));
    EXPECT_EQ(GradeLinePlate(QStringLiteral(" 20250315 14:05 00G01  1        A61 07c")),
              QStringLiteral("00G01"));

    // Number 7 is padded to 007 and the blanks around the site name disappear. The header has four
    // lines, which is the 4 in the line counts of the flush tests below.
    const QStringList h = GradeLogHeader(" Plant Co ", " Site Co ", 7, "/data/adjg2025.tuq");
    EXPECT_EQ(h, (QStringList{" Company:  Plant Co (Site Co)  # 007", " Log File: /data/adjg2025.tuq", " ",
                              " +--Date and Time--+ +Lic-+ +TCode+ +GrName+ +Usr+ Log Message "
                              "---------------------->"}));
    EXPECT_EQ(GradeLogFileName("/data/", 2026), QStringLiteral("/data/adjg2026.tuq"));
    for (const char* ok : {"00G01", "A", "zz9"})
        EXPECT_TRUE(IsHistoryPlate(ok)) << ok;
    // A plate becomes the name of a file in the history folder, so path characters, dots, blanks,
    // the empty text and letters outside ASCII are refused. The samples are decoded as UTF-8 so
    // that the accented letter arrives as one character.
    for (const char* bad : {"", "../x", "a b", "x/y", "..", "é1", "a.b"})
        EXPECT_FALSE(IsHistoryPlate(QString::fromUtf8(bad))) << bad;
}

// The log keeps its buffers, edit mode, current grade and reason flag in globals. Each test
// therefore starts from a cleared log for grade A61 with plate 00G01 in mode "c", and must set
// anything else it needs itself.
class GradeLog : public GradeEditorTest {
protected:
    void SetUp() override {
        GradeEditorTest::SetUp();
        ClearGradeLog();
        GradeEditMode = QStringLiteral("c");
        GradeLogCode = QStringLiteral("A61");
        GradeLogLic = QStringLiteral("00G01");
        // The reason prompt depends on this flag and on option 76. Both are off here so that no
        // modal window opens in the ordinary tests; the tests of the prompt switch both on.
        GradeLogAskReason = false;
        DirectTuq.SetSpOpt(76, QStringLiteral("n"));
        glog = IncludeTrailingPathDelimiter(ZynIni.GLogDir());
    }
    void TearDown() override {
        // Lines still buffered, for instance after a failed assertion, would otherwise be written
        // by the next test's flush.
        ClearGradeLog();
        GradeEditMode = QStringLiteral(" ");
        GradeLogAskReason = false;
        GradeEditorTest::TearDown();
    }
    QString yearly(int year) const { return home + QStringLiteral("adjg%1.tuq").arg(year); }
    QString glog;
};

TEST_F(GradeLog, AFlushWritesTheYearlyLogWithItsHeaderAndTheHistoryFile) {
    ZynIni.SetUser_Number(7);
    // The log calls take 90000 plus the log code: 90001 is printed as 1 and 90011 as 11.
    LogGradeChange(90001, "c", "A61", "A62");
    LogGradeElementValues(90011, "i", "CR", 0.1f, 0.25f);
    ASSERT_EQ(GradeLogLines.size(), 2);
    // Every change is buffered twice, once for the yearly log and once for the history files. The
    // flush has to empty both, or the next one would write the same lines again.
    EXPECT_EQ(GradeHistLines, GradeLogLines);
    EXPECT_FALSE(QFile::exists(yearly(2025))); // nothing written before the flush

    EXPECT_TRUE(FlushGradeLog());
    EXPECT_TRUE(GradeLogLines.isEmpty());
    EXPECT_TRUE(GradeHistLines.isEmpty());
    EXPECT_EQ(GradeLogFile, yearly(2025));
    const QString l1 = QStringLiteral(" 20250315 14:05 00G01  1        A61 07cA61        A62       ");
    const QString l2 = QStringLiteral(" 20250315 14:05 00G01 11        A61 07iCR       0.10000    0.25000");
    const QStringList head =
        GradeLogHeader(DirectTuq.Cname(), ZynSite.CompanyName, ZynSite.SerialNo, yearly(2025));
    EXPECT_TRUE(head.first().endsWith(QStringLiteral("# ") + ZynSite.CompNoStr()));
    // Compared as raw bytes, so the ANSI encoding and the CR LF after the last line are checked
    // too.
    EXPECT_EQ(readAll(yearly(2025)),
              platform::toAnsi(head.join("\r\n") + "\r\n" + l1 + "\r\n" + l2 + "\r\n"));
    EXPECT_EQ(readAll(glog + "00G01"), platform::toAnsi(l1 + "\r\n" + l2 + "\r\n")); // no header

    // a second flush appends; the header stays once
    LogGradeText(90090, "c", "MN");
    EXPECT_TRUE(FlushGradeLog());
    // Four header lines, the two changes of the first flush and this one make 7; the history file
    // has no header and holds 3.
    EXPECT_EQ(linesOf(yearly(2025)).size(), 7);
    EXPECT_EQ(linesOf(glog + "00G01").size(), 3);
    EXPECT_EQ(dlg->count(), 0) << dlg->texts().join('|').toStdString();
}

TEST_F(GradeLog, TheFlushOfANewYearStartsThatYearsLog) {
    LogGradeChange(90002, "c", "Old", "New"); // built on 15 March 2025
    // The clock moves after the line was built and before the flush: the year of the flush selects
    // the file, not the date inside the line.
    testNow() = QDateTime(QDate(2026, 1, 1), QTime(0, 0, 5));
    EXPECT_TRUE(FlushGradeLog());
    EXPECT_FALSE(QFile::exists(yearly(2025)));
    const QStringList l = linesOf(yearly(2026));
    ASSERT_EQ(l.size(), 5);
    EXPECT_EQ(l.at(1), QStringLiteral(" Log File: ") + yearly(2026));
    EXPECT_TRUE(l.at(4).startsWith(QStringLiteral(" 20250315 14:05"))); // the line keeps its own date
}

TEST_F(GradeLog, AddModeLogsNothing) {
    GradeEditMode = QStringLiteral("a");
    // The "c" passed here does not matter; the global edit mode alone suppresses the line.
    LogGradeChange(90001, "c", "A61", "A62");
    EXPECT_TRUE(GradeLogLines.isEmpty());
    // A flush with nothing buffered counts as a success.
    EXPECT_TRUE(FlushGradeLog());
    EXPECT_FALSE(QFile::exists(yearly(2025))); // not even the header
    EXPECT_FALSE(QFile::exists(glog + "00G01"));
}

TEST_F(GradeLog, LinesOfSeveralGradesGoToEachGradesHistoryFile) {
    LogGradeChange(90001, "c", "A61", "A62");
    // Plate and grade code are taken from the globals when a line is logged, so one flush can hold
    // lines of several grades and has to sort them by the plate in each line.
    GradeLogLic = QStringLiteral("00G02");
    GradeLogCode = QStringLiteral("4140");
    LogGradeText(90099, " ", QString());
    GradeLogLic = QStringLiteral("     "); // a blank plate: the yearly log only
    LogGradeText(90099, " ", QString());
    EXPECT_TRUE(FlushGradeLog());
    EXPECT_EQ(linesOf(glog + "00G01").size(), 1);
    ASSERT_EQ(linesOf(glog + "00G02").size(), 1);
    EXPECT_EQ(linesOf(glog + "00G02").first(),
              QStringLiteral(" 20250315 14:05 00G02 99       4140 02 ") + QString(10, ' '));
    EXPECT_EQ(linesOf(yearly(2025)).size(), 4 + 3);
    // A blank plate is an expected case and gives no message, unlike a plate that cannot be a file
    // name.
    EXPECT_EQ(dlg->count(), 0);
}

TEST_F(GradeLog, APlateThatIsNoFileNameGoesToTheYearlyLogOnly) {
    // The path that would result from simply joining the folder and the plate; it lies one level
    // above the history folder.
    const QString outside = QDir(glog).absoluteFilePath(QStringLiteral("../x"));
    GradeLogLic = QStringLiteral("../x");
    LogGradeChange(90001, "c", "A61", "A62");
    LogGradeChange(90002, "c", "a", "b");
    // Skipping the history file for such a plate is reported to the user but does not make the
    // flush fail.
    EXPECT_TRUE(FlushGradeLog());
    EXPECT_FALSE(QFile::exists(outside));
    EXPECT_EQ(linesOf(yearly(2025)).size(), 4 + 2);
    ASSERT_EQ(dlg->count(), 1); // reported once
    EXPECT_TRUE(dlg->texts().first().contains(QStringLiteral("\"../x\"")))
        << dlg->texts().first().toStdString();
}

TEST_F(GradeLog, AFileThatCannotBeWrittenIsReportedByName) {
    ASSERT_TRUE(QDir().mkpath(glog + "00G01")); // a folder where the history file goes
    LogGradeChange(90001, "c", "A61", "A62");
    EXPECT_FALSE(FlushGradeLog());
    EXPECT_EQ(linesOf(yearly(2025)).size(), 5); // the yearly log is written all the same
    ASSERT_EQ(dlg->count(), 1);
    EXPECT_TRUE(dlg->texts().first().contains(glog + "00G01")) << dlg->texts().first().toStdString();
    // The buffer is emptied even though the write failed, so these lines are not tried again by a
    // later flush.
    EXPECT_TRUE(GradeHistLines.isEmpty());

    dlg->clear();
    // The folder is prepared under another name because the log file still occupies the real one;
    // it takes that name once the file is removed.
    ASSERT_TRUE(QDir().mkpath(yearly(2025) + ".d"));
    ASSERT_TRUE(QFile::remove(yearly(2025)));
    ASSERT_TRUE(QDir().rename(yearly(2025) + ".d", yearly(2025))); // a folder in place of the yearly log
    GradeLogLic = QStringLiteral("00G03");
    LogGradeChange(90001, "c", "A61", "A62");
    EXPECT_FALSE(FlushGradeLog());
    ASSERT_EQ(dlg->count(), 1);
    EXPECT_TRUE(dlg->texts().first().contains(yearly(2025)));
    EXPECT_EQ(linesOf(glog + "00G03").size(), 1); // the history file still gets its line
}

TEST_F(GradeLog, TheReasonIsAskedOnceAndBecomesALineOfItsOwn) {
    DirectTuq.SetSpOpt(76, QStringLiteral("y"));
    GradeLogAskReason = true;
    int asked = 0;
    // The handler has to be registered before the change is logged, because the prompt is modal
    // and the log call does not return until it closes.
    WhenModal<TfLogReason>([&](TfLogReason* f) {
        ++asked;
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Enter reason for change or <F2> to select from a list"));
        EXPECT_FALSE(f->btnOK->isEnabled());
        QTest::keyClicks(f->eReason, QStringLiteral("   "));
        EXPECT_FALSE(f->btnOK->isEnabled()); // blanks only
        QTest::keyClick(f->eReason, Qt::Key_Return);
        EXPECT_TRUE(f->isVisible()); // Enter does nothing while OK is disabled
        f->eReason->clear();
        QTest::keyClicks(f->eReason, QStringLiteral("Customer request"));
        EXPECT_TRUE(f->btnOK->isEnabled());
        f->btnOK->click();
    });
    LogGradeChange(90001, "c", "A61", "A62");
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(GradeLogAskReason);
    ASSERT_EQ(GradeLogLines.size(), 2);
    // The reason line comes before the change it explains. Its 16 characters are filled with 24
    // blanks to the width of 40.
    EXPECT_EQ(GradeLogLines.at(0),
              QStringLiteral(" 20250315 14:05 00G01 93        A61 02c Customer request") + QString(24, ' '));
    EXPECT_TRUE(GradeLogLines.at(1).startsWith(QStringLiteral(" 20250315 14:05 00G01  1")));
    LogGradeChange(90002, "c", "a", "b"); // no second question
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(GradeLogLines.size(), 3);
}

TEST_F(GradeLog, F2PicksAReasonFromTheReasonCodes) {
    TTEditTuqs codes;
    TTEditTuq* e = codes.Add();
    e->SetAcct_No(QStringLiteral("R1   "));
    e->SetAcct_Name(QStringLiteral("N"));
    e->SetAcct_Desc(QStringLiteral("Customer spec"));
    e->SetAcct_Status(1);
    DirectTuq.SetSpOpt(76, QStringLiteral("y"));
    GradeLogAskReason = true;
    for (const QString& f : QDir(home).entryList({QStringLiteral("reason.tuq")}, QDir::Files))
        ASSERT_TRUE(QFile::remove(home + f));
    // without reason.tuq F2 does nothing
    WhenModal<TfLogReason>([&](TfLogReason* f) {
        // The text stays empty and no list opens, so no handler for one is registered yet.
        QTest::keyClick(f->eReason, Qt::Key_F2);
        EXPECT_TRUE(f->eReason->text().isEmpty());
        // The file is created while the prompt is already open, so the second F2 must look for it
        // again and not rely on an earlier result.
        ASSERT_TRUE(codes.SaveToDataFile(home + QStringLiteral("reason.tuq"), false));
        WhenModal<TfGetItem>([](TfGetItem* list) {
            list->SelectRow(0);
            list->btnOk->click();
        });
        QTest::keyClick(f->eReason, Qt::Key_F2);
        // The code is taken without its padding, "R1   " becoming "R1", and the description is not
        // used.
        EXPECT_EQ(f->eReason->text(), QStringLiteral("R1"));
        EXPECT_TRUE(f->btnOK->isEnabled());
        if (!f->btnOK->isEnabled()) f->eReason->setText(QStringLiteral("x")); // never hang
        f->btnOK->click();
    });
    LogGradeChange(90001, "c", "A61", "A62");
    ASSERT_EQ(GradeLogLines.size(), 2);
    EXPECT_TRUE(GradeLogLines.at(0).contains(QStringLiteral("93        A61 02c R1 ")));
}

TEST_F(GradeLog, EscOnTheReasonEndsTheProgramWithCodeNineAfterTheSave) {
    DirectTuq.SetSpOpt(76, QStringLiteral("y"));
    GradeLogAskReason = true;
    int asked = 0;
    WhenModal<TfLogReason>([&](TfLogReason* f) {
        ++asked;
        QTest::keyClick(f->eReason, Qt::Key_Escape);
    });
    LogGradeChange(90001, "c", "A61", "A62");
    EXPECT_EQ(asked, 1);
    // The environment records the exit code instead of ending the process, so the test can go on
    // and check the rest of the save.
    EXPECT_EQ(exits, (std::vector<int>{9}));
    EXPECT_TRUE(GradeLogAskReason);       // the flag stays set
    ASSERT_EQ(GradeLogLines.size(), 1);   // the change line is still buffered
    LogGradeChange(90002, "c", "a", "b"); // the program is ending: no second question
    EXPECT_EQ(asked, 1);
    // the running save completes: its lines are written
    EXPECT_TRUE(FlushGradeLog());
    // Four header lines and two changes: the cancelled prompt leaves no reason line behind.
    EXPECT_EQ(linesOf(yearly(2025)).size(), 4 + 2);
    EXPECT_EQ(linesOf(glog + "00G01").size(), 2);
}

TEST_F(GradeLog, TwoProgramsFlushingAtOnceLoseNoLine) {
    constexpr int kEach = 200;
    auto start = [&](const QString& tag) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Both writers use a settings folder inside the test's temporary folder, which keeps them
        // away from the settings of the user running the tests.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), tmp.path() + QStringLiteral("/xdg"));
        p->setProcessEnvironment(env);
        p->setWorkingDirectory(tmp.path());
        p->setProgram(QStringLiteral(GRADELOG_WRITER_EXE));
        p->setArguments({tmp.path(), QString::number(kEach), QStringLiteral("00G01"), tag});
        p->start();
        return p;
    };
    auto a = start(QStringLiteral("A"));
    auto b = start(QStringLiteral("B"));
    ASSERT_TRUE(a->waitForStarted());
    ASSERT_TRUE(b->waitForStarted());
    // Both processes are running before either gets its start line, so that their flushes overlap
    // as far as possible.
    a->write("go\n");
    b->write("go\n");
    ASSERT_TRUE(a->waitForFinished(120000));
    ASSERT_TRUE(b->waitForFinished(120000));
    EXPECT_EQ(a->exitCode(), 0) << a->readAllStandardError().toStdString();
    EXPECT_EQ(b->exitCode(), 0) << b->readAllStandardError().toStdString();

    // The log is found by pattern, so the test does not depend on the year the writers use.
    const QStringList logs = QDir(home).entryList({QStringLiteral("adjg*.tuq")}, QDir::Files);
    ASSERT_EQ(logs.size(), 1);
    const QStringList y = linesOf(home + logs.first());
    const QStringList h = linesOf(glog + "00G01");
    // With 200 lines from each writer this is 404: the header must appear once, although both
    // start without a yearly log.
    ASSERT_EQ(y.size(), 4 + 2 * kEach);
    ASSERT_EQ(h.size(), 2 * kEach);
    EXPECT_TRUE(y.at(0).startsWith(QStringLiteral(" Company:  ")));
    for (const QString& tag : {QStringLiteral("A"), QStringLiteral("B")})
        for (int i = 0; i < kEach; ++i) {
            // The padding on the left and the blank after the code make the match exact: A1 does
            // not also find A10. One hit per code shows that no line was lost, doubled or mixed
            // with another.
            const QString code = (tag + QString::number(i)).rightJustified(10);
            const QString want = QStringLiteral(" 00G01  1 ") + code + QLatin1Char(' ');
            EXPECT_EQ(y.filter(want).size(), 1) << want.toStdString();
            EXPECT_EQ(h.filter(want).size(), 1) << want.toStdString();
        }
}
