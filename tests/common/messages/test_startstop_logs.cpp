// The start/stop log, the start-up file check, the error log and the monthly log.
#include "StartupTestEnv.h"
#include "config/uDirectTuq.h"
#include "platform/FileNames.h"
#include "platform/SharedLog.h"
#include "messages/uZynLogging.h"

#include <QDir>
#include <QFile>
#include <thread>

using namespace testing_support;

namespace {

// Checks the yearly start/stop and error logs, the monthly log, the check for required files and
// the append to a shared file. The fixture works on a temporary installation with a settable
// clock, recorded dialogs and recorded exit codes, so whole lines can be compared. LogStartup runs
// the check, makes the process tag and writes the Up line; ZynExit writes the Down line, except
// for code 93. These functions share globals such as ZynIni, Prog, Shop and sPID, so a test loads
// the installation first and changes single values after that.
const QString kHeading4 = QStringLiteral(
    " +--Date and Time--+ +PID-+ +---Application----+ +UpDn+ +Xit+ +U+ +--User Name--+ +--Computer---+ "
    "+--Computer User---+ +-------ZYN User Dir---------+ +---Command Line----->");

QString blanks(int n) {
    return QString(n, QLatin1Char(' '));
}

// Sets an environment variable for one test.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)) {
        // The old value has to be read before the new one is set. qgetenv gives an empty array for
        // an unset variable as well as for an empty one, which is why m_had is kept separately.
        m_old = qgetenv(name);
        qputenv(name, value);
    }
    // A variable that was not set before is removed, not left behind as an empty one, since code
    // that runs later may tell the two apart.
    ~ScopedEnv() {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must live as long as the object; the tests pass
    // literals.
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

class LogsTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        // The log headers take the company name from the plant configuration as read.
        m_cname = DirectTuq.Cname();
        // The name has 15 characters and 15 blanks fill it to 30. The start/stop header shows it
        // trimmed, while the monthly header keeps the blanks, so the padding matters to both
        // tests.
        DirectTuq.SetCname(QStringLiteral("Sample Steel Co") + blanks(15)); // the 30-character field
    }
    void TearDown() override {
        // DirectTuq is global, so the name read before the test is put back for the tests that
        // follow.
        DirectTuq.SetCname(m_cname);
        StartupTest::TearDown();
    }
    QString m_cname;
    // Nothing is put between the two parts, so HomeDir must end with a separator.
    QString data(const QString& name) const { return ZynIni.HomeDir() + name; }
    // The plant files the start-up check wants in the home directory.
    void addPlantFiles(int lang) {
        // The lookup ignores letter case, so that zyncom1.tuq in the sample is not joined by a
        // second ZYNCOM1.TUQ where the disk tells them apart. The content does not matter, since
        // the check passes with these placeholders.
        for (const QString& f : {QStringLiteral("DIRECT.TUQ"), QStringLiteral("ZYNCOM%1.TUQ").arg(lang)})
            if (!platform::FileExistsAnyCase(data(f))) {
                ASSERT_TRUE(WriteAll(data(f), "placeholder\r\n"));
            }
    }
    QStringList startupLog() const { return FileLines(StartupLogFileName()); }
};

// The values run through A to Z for 1 to 26, a to z for 27 to 52, 1 to 9 for 53 to 61, and 0 for
// 62. Below 1 the digit is 9. The cases sit on the edges of these ranges.
TEST(ProcessTag, DigitsAndTag) {
    const struct {
        int v;
        const char* d;
    } digits[] = {{1, "A"},  {26, "Z"}, {27, "a"}, {52, "z"}, {53, "1"},
                  {61, "9"}, {62, "0"}, {0, "9"},  {-3, "9"}};
    for (const auto& c : digits)
        EXPECT_EQ(LogPidDig(c.v), QString::fromLatin1(c.d)) << c.v;
}

TEST_F(LogsTest, ProcessTagOfNow) {
    // The letters stand for second, minute, hour, day and month in that order: 9 is I, 5 is E, 14
    // is N, 15 is O and 3 is C.
    EXPECT_EQ(LogPID(), QStringLiteral("IENOC")); // 14:05:09 on 15 March
    testNow() = QDateTime(QDate(2025, 1, 1), QTime(0, 0, 0));
    // At midnight second, minute and hour are 0, which gives 9 three times; day 1 and month 1 are
    // both A.
    EXPECT_EQ(LogPID(), QStringLiteral("999AA"));
}

TEST(StartStopLine, ColumnsAreFixed) {
    TStartStopLine v;
    v.Time = QDateTime(QDate(2025, 3, 15), QTime(14, 5, 9));
    v.Pid = QStringLiteral("IENOC");
    v.ExeName = QStringLiteral("TFenro");
    v.UpDown = QStringLiteral(" Up");
    v.ExitCode = -1;
    v.UserNo = 2;
    v.UserName = QStringLiteral("Jane Smith");
    v.Computer = QStringLiteral("MELTPC");
    v.WinUser = QStringLiteral("jsmith");
    v.HomeDir = QStringLiteral("/home/jsmith"); // 12 characters, padded to 30
    v.CmdLine = QStringLiteral("-s");
    // Text columns are filled with blanks on the right: 20 for the program, 15 each for user and
    // computer, 20 for the Windows user. TFenro has 6 letters and so gets 14 blanks. The numbers
    // are right-aligned, and the command line comes last without padding.
    EXPECT_EQ(FormatStartStopLine(v),
              QStringLiteral(" 2025-03-15 14:05:09") + QStringLiteral(" IENOC ") + QStringLiteral(" TFenro") +
                  blanks(14) + QStringLiteral("  ") + QStringLiteral(" Up  ") + QStringLiteral("    -1") +
                  QStringLiteral("   2") + QStringLiteral(" Jane Smith") + blanks(5) +
                  QStringLiteral(" MELTPC") + blanks(9) + QStringLiteral(" jsmith") + blanks(14) +
                  QStringLiteral(" /home/jsmith") + blanks(18) + QStringLiteral(" -s"));
    v.UpDown = QStringLiteral("Down");
    v.ExitCode = 94;
    v.HomeDir = QString(35, QLatin1Char('h')); // longer: not cut
    EXPECT_TRUE(FormatStartStopLine(v).contains(QStringLiteral("Down     94   2 ")));
    EXPECT_TRUE(FormatStartStopLine(v).endsWith(QString(35, QLatin1Char('h')) + QStringLiteral(" -s")));
}

TEST(StartStopLine, ComputerName) {
    {
        ScopedEnv env("COMPUTERNAME", "  MELTPC  ");
        EXPECT_EQ(ComputerName(), QStringLiteral("MELTPC"));
    }
    // The block above has already restored the variable, so this object saves the true old value.
    // With a blank variable the name has to come from somewhere else and depends on the machine,
    // so it is only checked for not being empty.
    ScopedEnv env("COMPUTERNAME", "");
    EXPECT_FALSE(ComputerName().isEmpty());
}

TEST_F(LogsTest, NewYearFileGetsHeaderThenOneLinePerEvent) {
    loadInstallation();
    ScopedEnv env("COMPUTERNAME", "MELTPC");
    const QString file = StartupLogFileName();
    EXPECT_EQ(file, data(QStringLiteral("Startup_2025.log")));
    // LogStartStop writes the tag it finds in sPID and makes none itself, so the test sets one.
    sPID = QStringLiteral("IENOC");
    LogStartStop(true, -1);
    LogStartStop(false, 0);
    // An up event with an exit code other than -1 is written as UpDn, a start and an end in one
    // line.
    LogStartStop(true, 95);
    const QStringList lines = startupLog();
    // Four header lines and three events; the later calls find a file with content and add no
    // header.
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0], QStringLiteral(" Company : Sample Steel Co (Brixwell Sample Works)  #   7"));
    EXPECT_EQ(lines[1],
              QStringLiteral(" Log File: ") + file + QStringLiteral("          Log Version:  1.11"));
    EXPECT_EQ(lines[2], QString());
    EXPECT_EQ(lines[3], kHeading4);
    const QString start =
        QStringLiteral(" 2025-03-15 14:05:09 IENOC  test_common") + blanks(9) + QStringLiteral("  ");
    const QString who = QStringLiteral("   2 Sample User     MELTPC          ");
    EXPECT_TRUE(lines[4].startsWith(start + QStringLiteral(" Up      -1") + who)) << lines[4].toStdString();
    EXPECT_TRUE(lines[5].startsWith(start + QStringLiteral("Down      0") + who)) << lines[5].toStdString();
    EXPECT_TRUE(lines[6].startsWith(start + QStringLiteral("UpDn     95") + who)) << lines[6].toStdString();
    EXPECT_TRUE(lines[4].endsWith(QLatin1Char(' ') + CommandLineParams()));
}

TEST_F(LogsTest, EmptyFileGetsTheHeaderAndAnUnendedLineIsKept) {
    loadInstallation();
    const QString file = StartupLogFileName();
    ASSERT_TRUE(WriteAll(file, QByteArray()));
    LogStartStop(true, -1);
    // A file that exists but has no bytes counts as new: four header lines and one event.
    EXPECT_EQ(startupLog().size(), 5);
    EXPECT_EQ(sPID, QStringLiteral("00000 ")); // no tag was made

    // A file with content gets no header. Its last line has no line break, so one must be added
    // before the new record, or both would run together in one line.
    ASSERT_TRUE(WriteAll(file, "an old line without its end"));
    LogStartStop(false, 0);
    const QStringList lines = startupLog();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("an old line without its end"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral(" 2025-03-15 14:05:09 00000  test_common")));
}

TEST_F(LogsTest, ExitCodesAndStopLines) {
    loadInstallation();
    sPID = QStringLiteral("IENOC");
    // The exit is only recorded here, so the test goes on. Code 93 leaves no trace in the log, and
    // the file is not even created.
    ZynExit(93);
    EXPECT_FALSE(QFile::exists(StartupLogFileName()));
    ZynExit(0);
    ZynExit(92);
    EXPECT_EQ(exits, (std::vector<int>{93, 0, 92}));
    const QStringList lines = startupLog();
    ASSERT_EQ(lines.size(), 6);
    EXPECT_TRUE(lines[4].contains(QStringLiteral(" IENOC  test_common")));
    EXPECT_TRUE(lines[4].contains(QStringLiteral("Down      0")));
    // The tag set above shows on the stop with 0, but the next one, with 92, has the plain zeros
    // again.
    EXPECT_TRUE(lines[5].contains(QStringLiteral(" 00000  test_common")));
    EXPECT_TRUE(lines[5].contains(QStringLiteral("Down     92")));
}

TEST_F(LogsTest, StartupWithoutShopEndsWith93) {
    loadInstallation();
    Shop.IsShopLoaded = false;
    LogStartup();
    EXPECT_EQ(dlg->texts(), QStringList{QStringLiteral("Shop data is not loaded. Do something else later")});
    EXPECT_EQ(exits, std::vector<int>{93});
    EXPECT_FALSE(QFile::exists(StartupLogFileName()));
    dlg->clear();
    // Asked directly, the check refuses with the same message. The dialog was cleared so that the
    // message from LogStartup is not counted again.
    EXPECT_FALSE(StartupCheck());
    EXPECT_EQ(dlg->texts(), QStringList{QStringLiteral("Shop data is not loaded. Do something else later")});
}

TEST_F(LogsTest, StartupWithEveryFileWritesTheUpLine) {
    loadInstallation();
    // Fills in what the sample lacks, so that the check finds every file and LogStartup gets as
    // far as the Up line.
    addPlantFiles(1);
    LogStartup();
    EXPECT_TRUE(exits.empty());
    EXPECT_EQ(dlg->count(), 0) << dlg->texts().join(QLatin1Char('|')).toStdString();
    // LogStartup made this tag from the test clock.
    EXPECT_EQ(sPID, QStringLiteral("IENOC"));
    const QStringList lines = startupLog();
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[4].contains(QStringLiteral(" IENOC  test_common")));
    EXPECT_TRUE(lines[4].contains(QStringLiteral(" Up      -1")));
}

TEST_F(LogsTest, MissingFileEndsWith94WithoutUpLine) {
    loadInstallation();
    // Language 3: the language files carry the digit 3.
    ZynIni.SetLang_Code(3);
    QString why;
    ASSERT_TRUE(sample::WriteHelpFiles(sample::Layout{tmp.path()}, 3, &why));
    addPlantFiles(3);
    // All other files are in place by now, so this is the only one that the check can report.
    ASSERT_TRUE(QFile::remove(ZynIni.HelpDir() + QStringLiteral("MIXMSG3.TXT")));

    // The table is built after the language is set, because the file names contain its digit. Rows
    // count from 0, so 14 is the fifteenth of 16.
    InitFilCkArray();
    EXPECT_EQ(FilCk.size(), 16u);
    EXPECT_EQ(CheckFilePath(14), ZynIni.HelpDir() + QStringLiteral("MIXMSG3.TXT"));

    LogStartup();
    const QString msg = QStringLiteral("File ") + ZynIni.HelpDir() +
                        QStringLiteral("MIXMSG3.TXT does not exist.  \r\nCannot continue.");
    EXPECT_EQ(dlg->texts(), QStringList{msg});
    EXPECT_EQ(exits, std::vector<int>{94});
    const QStringList lines = startupLog();
    ASSERT_EQ(lines.size(), 5);
    // The check failed before a tag was made, so the stop line carries the zeros.
    EXPECT_TRUE(lines[4].contains(QStringLiteral(" 00000  test_common")));
    EXPECT_TRUE(lines[4].contains(QStringLiteral("Down     94")));
    // The monthly log has the message, split at its line break.
    const QStringList monthly = FileLines(ZynLogFileName());
    // Five header lines and the two halves of the message.
    ASSERT_EQ(monthly.size(), 7);
    EXPECT_EQ(monthly[5], QStringLiteral(" 2025-03-15 14:05:09 fenro  stupck  02 File ") + ZynIni.HelpDir() +
                              QStringLiteral("MIXMSG3.TXT does not exist.  "));
    // The 39 blanks are the width of the date, time, program, part and user columns, so the second
    // half begins right below the first.
    EXPECT_EQ(monthly[6], blanks(39) + QStringLiteral("Cannot continue."));
}

TEST_F(LogsTest, FirstMissingFileInTableOrderStopsTheCheck) {
    loadInstallation();
    // Without the site terminology (second row) that is the first file missing.
    ASSERT_TRUE(QFile::remove(data(QStringLiteral("zyncom1.tuq"))));
    dlg->clear();
    EXPECT_FALSE(StartupCheck());
    // One message only: the check ends at the first missing file and does not gather the others.
    ASSERT_EQ(dlg->count(), 1);
    EXPECT_TRUE(dlg->texts()[0].contains(QStringLiteral("ZYNCOM1.TUQ does not exist.")));
    EXPECT_EQ(exits, std::vector<int>{94});
}

TEST_F(LogsTest, CheckIsSkippedForServiceProgramsOfUserOne) {
    loadInstallation();
    // The skip needs both the user number and the program: LODREX is let through for user 1,
    // relmar is not. A skipped check returns false just as a failed one does, so only the messages
    // and exit codes tell them apart.
    ZynIni.SetUser_Number(1);
    Prog.SysPgm = QStringLiteral("LODREX");
    EXPECT_FALSE(StartupCheck()); // skipped: no message, no end
    EXPECT_EQ(dlg->count(), 0);
    // LogStartup goes on after a skipped check and writes its Up line, although StartupCheck
    // returns false.
    LogStartup();
    EXPECT_TRUE(exits.empty());
    ASSERT_EQ(startupLog().size(), 5);
    EXPECT_TRUE(startupLog()[4].contains(QStringLiteral(" Up      -1   1 ")));

    // Another program of user 1 is checked.
    ASSERT_TRUE(QFile::remove(data(QStringLiteral("zyncom1.tuq"))));
    Prog.SysPgm = QStringLiteral("relmar");
    EXPECT_FALSE(StartupCheck());
    EXPECT_EQ(exits, std::vector<int>{94});
}

TEST_F(LogsTest, ErrorLogHeaderAndLines) {
    loadInstallation();
    ErrLog(QStringLiteral("disk full"));
    // One second more tells the two lines apart and shows that the time is taken anew for each
    // call.
    testNow() = testNow().addSecs(1);
    // With true the message is also shown in a dialog; the first call left none.
    ErrLog(QStringLiteral("second"), true);
    const QString file = data(QStringLiteral("ErrLog_2025.log"));
    EXPECT_EQ(ErrLogFileName(), file);
    // The header comes once, before the first message. The user number has three digits here, 002,
    // where the monthly log has two.
    EXPECT_EQ(FileLines(file),
              (QStringList{
                  QLatin1Char(' ') + QString(62, QLatin1Char('=')),
                  QStringLiteral(" Company: Brixwell Sample Works (7)"), QStringLiteral(" LogFile: ") + file,
                  QString(),
                  QStringLiteral(" +--Date--+ +-Time-+ +Pgm-+ +Usr +--- Log Message ----------------------+"),
                  QStringLiteral(" 2025-03-15 14:05:09 fenro   002 disk full"),
                  QStringLiteral(" 2025-03-15 14:05:10 fenro   002 second")}));
    EXPECT_EQ(dlg->texts(), QStringList{QStringLiteral("second")});
}

TEST_F(LogsTest, MonthlyLogHeaderAndContinuationLines) {
    loadInstallation();
    // A null character inside the program name is replaced by a blank, in the global Prog itself
    // and not just in the written line, as the check after the calls shows.
    Prog.SysPgm = QStringLiteral("fen") + QChar(0) + QStringLiteral("ro");
    // A message of blanks is dropped before the file is opened, so no file with a bare header
    // appears.
    ZynLog(QStringLiteral("   "), QStringLiteral("test"));
    EXPECT_FALSE(QFile::exists(ZynLogFileName()));
    ZynLog(QStringLiteral("first part\r\nsecond part\r\nthird part"), QStringLiteral("test"));
    ZynLog(QStringLiteral("  one line  "), QStringLiteral("x"));
    EXPECT_EQ(Prog.SysPgm, QStringLiteral("fen ro"));
    const QString file = data(QStringLiteral("ZYN_202503.log"));
    EXPECT_EQ(ZynLogFileName(), file);
    // Each line break starts a new line indented by 39 blanks, without a date of its own. Blanks
    // around a message are cut, and the company number is filled to three digits.
    EXPECT_EQ(
        FileLines(file),
        (QStringList{QLatin1Char(' ') + QString(78, QLatin1Char('=')),
                     QStringLiteral(" Company:  Sample Steel Co") + blanks(15) + QStringLiteral(" (007)"),
                     QStringLiteral(" Log File: ") + file, QString(),
                     QStringLiteral(" +--Date--+ +-Time-+ +Pgm-+ +Sub-+ Usr +--- Log Message "
                                    "---------------------->"),
                     QStringLiteral(" 2025-03-15 14:05:09 fen ro test    02 first part"),
                     blanks(39) + QStringLiteral("second part"), blanks(39) + QStringLiteral("third part"),
                     QStringLiteral(" 2025-03-15 14:05:09 fen ro x       02 one line")}));
}

TEST_F(LogsTest, MonthlyLogWithoutConfigurationGoesToTheCurrentDirectory) {
    ASSERT_TRUE(QDir::setCurrent(tmp.path()));
    // A fresh ZynIni has no home directory, so the log name stays relative. The current directory
    // must be the temporary one by then, or the file would land wherever the tests were started.
    ZynIni = TZynIni();
    ZynLog(QStringLiteral("no configuration"), QStringLiteral("t"));
    const QStringList lines = FileLines(path(QStringLiteral("ZYN_202503.log")));
    // The header has no company line here, which leaves four lines and the message; the user
    // number is 00.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[1], QStringLiteral(" Log File: ZYN_202503.log"));
    EXPECT_EQ(lines[4], QStringLiteral(" 2025-03-15 14:05:09 fenro  t       00 no configuration"));
}

TEST_F(LogsTest, UnwritableLogsAreReportedAndTheProgramGoesOn) {
    loadInstallation();
    // A folder where each log file should be: nothing can be appended.
    for (const QString& f : {StartupLogFileName(), ErrLogFileName(), ZynLogFileName()})
        ASSERT_TRUE(QDir().mkpath(f));
    LogStartStop(true, -1);
    ErrLog(QStringLiteral("lost"));
    ZynLog(QStringLiteral("lost too"), QStringLiteral("t"));
    // This stop tries the start/stop log once more, so three blocked files give four error lines.
    // The exit code is still passed on.
    ZynExit(0);
    EXPECT_EQ(exits, std::vector<int>{0});
    const QStringList log = programLog().filter(QStringLiteral("Error writing"));
    ASSERT_EQ(log.size(), 4) << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(log[0].contains(QStringLiteral("Error writing ") + StartupLogFileName()));
    EXPECT_TRUE(log[1].contains(QStringLiteral("Error writing ") + ErrLogFileName()));
    EXPECT_TRUE(log[2].contains(QStringLiteral("Error writing ") + ZynLogFileName()));
}

TEST_F(LogsTest, SharedLogBytes) {
    const QString file = path(QStringLiteral("shared.log"));
    // The second argument is a header, written only when the file is new. The accented letter goes
    // out as the single byte E9.
    ASSERT_TRUE(
        platform::AppendSharedLog(file, {QStringLiteral("head"), QString()}, {QStringLiteral("caf\u00e9")}));
    // The header is offered again, but the file has content by now, so only the two lines are
    // added.
    ASSERT_TRUE(platform::AppendSharedLog(file, {QStringLiteral("head")},
                                          {QStringLiteral("a"), QStringLiteral("b")}));
    ExpectSameBytes(ReadAll(file), QByteArray("head\r\n\r\ncaf\xe9\r\na\r\nb\r\n"));
    QString why;
    // Folders that do not exist are not created; the call fails and puts the reason in the last
    // argument, which can be left out.
    EXPECT_FALSE(platform::AppendSharedLog(path(QStringLiteral("no/such/folder/x.log")), {},
                                           {QStringLiteral("x")}, &why));
    EXPECT_FALSE(why.isEmpty());
}

TEST_F(LogsTest, TwoWritersAtOnceKeepEveryLine) {
    const QString file = path(QStringLiteral("Startup_2025.log"));
    // Each append offers the header, so both threads compete to be the one that creates the file.
    auto writer = [&](char tag) {
        for (int i = 0; i < 300; ++i)
            platform::AppendSharedLog(file, {QStringLiteral("header")},
                                      {QStringLiteral("%1 line %2").arg(QLatin1Char(tag)).arg(i)});
    };
    std::thread a(writer, 'a');
    std::thread b(writer, 'b');
    // Both threads must have ended before the file is read; they also use the local file name by
    // reference.
    a.join();
    b.join();
    const QStringList lines = FileLines(file);
    // One header and twice 300 lines. A second header, a lost line or two lines run together would
    // change the count.
    ASSERT_EQ(lines.size(), 601);
    EXPECT_EQ(lines[0], QStringLiteral("header"));
    EXPECT_EQ(lines.filter(QStringLiteral("a line ")).size(), 300);
    EXPECT_EQ(lines.filter(QStringLiteral("b line ")).size(), 300);
}

} // namespace

namespace {

// The sample installation holds the files of the start-up check that are not plant
// configuration (those come with the plant configuration's sample files).
TEST_F(LogsTest, SampleInstallationHasTheRequiredFiles) {
    loadInstallation();
    // The paths depend on the loaded home directory, help directory and language, so the table is
    // built after the installation is loaded.
    InitFilCkArray();
    for (int i = 0; i < int(FilCk.size()); ++i) {
        // An expectation, not an assertion, so that one run names every file that is missing.
        EXPECT_TRUE(platform::FileExistsAnyCase(CheckFilePath(i))) << CheckFilePath(i).toStdString();
    }
}

} // namespace
