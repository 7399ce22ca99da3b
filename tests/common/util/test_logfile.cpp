// The program log and the debug log.
#include "TestSupport.h"
#include "util/uLogFile.h"
#include "config/uZynCommon.h"
#include "messages/uZynLogging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <thread>
#include <vector>

using namespace testing_support;

namespace {

// Checks how the program log is named, rolled over and written, and how the debug log is started,
// with the global settings and a replaceable clock as the only inputs. The fixture installs
// fixedClock, which returns g_now, so names and time stamps have exact expected texts. It saves
// the globals before a test and puts them back afterwards. The log name is kept for the day in
// LastLogNameTS, so a test that changes a setting after a name was built must clear that date or
// move the clock to another day.
QDateTime g_now;
// LogClock is a plain function pointer and can carry no captured state, so the time has to sit in
// a global.
QDateTime fixedClock() {
    return g_now;
}

// Puts every log setting back after a test and starts from the defaults with a fixed clock.
class LogTest : public TempDirTest {
protected:
    void SetUp() override {
        m_fmt = LogDateFmt;
        m_chg = LogFileChg;
        m_app = LogDateApp;
        m_ext = LogFileExt;
        m_dir = LogFileDir;
        m_stub = LogFileStub;
        m_auto = LogFileAutoName;
        m_clock = LogClock;
        g_now = QDateTime(QDate(2024, 12, 31), QTime(23, 59, 58, 123)); // a Tuesday
        LogClock = fixedClock;
        // A null date forces the next GetLogFilename to build the name afresh. Otherwise the name
        // of an earlier test on the same fixed day would be returned.
        LastLogNameTS = QDate();
        LogFileDir = tmp.path();
        LogFileStub = QStringLiteral("TFenro");
        // An empty extension is filled in with ".LOG" when the name is built.
        LogFileExt.clear();
    }
    void TearDown() override {
        LogDateFmt = m_fmt;
        LogFileChg = m_chg;
        LogDateApp = m_app;
        LogFileExt = m_ext;
        LogFileDir = m_dir;
        LogFileStub = m_stub;
        LogFileAutoName = m_auto;
        LogClock = m_clock;
        // Cleared again after the settings are back, so the name built from the temporary folder
        // is not used once the folder is gone.
        LastLogNameTS = QDate();
    }

private:
    TLogDateFormat m_fmt;
    TLogFileChange m_chg;
    TLogDateAppend m_app;
    QString m_ext, m_dir, m_stub;
    bool m_auto;
    QDateTime (*m_clock)();
};

TEST_F(LogTest, DefaultNameIsBesideTheExecutable) {
    LogFileDir.clear();
    LogFileStub.clear();
    // The default name appends ".LOG" to the full file name and keeps any suffix of the
    // executable, whereas ChangeFileExt below replaces it.
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    EXPECT_EQ(GetLogFilename(QString()),
              exe.absolutePath() + QLatin1Char('/') + exe.fileName() + QStringLiteral(".LOG"));
    // Building the name writes the default extension back into the global setting.
    EXPECT_EQ(LogFileExt, QStringLiteral(".LOG"));
    EXPECT_EQ(ChangeFileExt(QStringLiteral("/Apps/TFenro.exe"), QStringLiteral(".LOG")),
              QStringLiteral("/Apps/TFenro.LOG"));
    // A dot in a folder name does not start an extension, so ".LOG" is appended.
    EXPECT_EQ(ChangeFileExt(QStringLiteral("/a.b/TFenro"), QStringLiteral(".LOG")),
              QStringLiteral("/a.b/TFenro.LOG"));
    // A leading dot belongs to the name itself, so there is nothing to replace here either.
    EXPECT_EQ(ChangeFileExt(QStringLiteral("/a/.profile"), QStringLiteral(".LOG")),
              QStringLiteral("/a/.profile.LOG"));
}

TEST_F(LogTest, LinesAreTimeStampedAndAppended) {
    const QString line = LogToFile(QStringLiteral("first"));
    EXPECT_EQ(line, QStringLiteral("2024.12.31 23:59:58.123\tfirst"));
    // A lone "-" writes an empty line without a time stamp, which is the doubled line break in the
    // file text below.
    EXPECT_EQ(LogToFile(QStringLiteral("-")), QString());
    LogDateFmt = dfddmmmyyyy_hhmmss;
    // The returned line stays Unicode, while the file gets one byte for the accented letter, E9
    // and not the two bytes of UTF-8.
    EXPECT_EQ(LogToFile(QString::fromUtf8("caf\xC3\xA9")),
              QStringLiteral("31-DEC-2024 23:59:58\t") + QString::fromUtf8("caf\xC3\xA9"));
    EXPECT_EQ(ReadAll(path("TFenro.LOG")),
              QByteArray("2024.12.31 23:59:58.123\tfirst\r\n\r\n31-DEC-2024 23:59:58\tcaf\xE9\r\n"));

    // A file named by the caller.
    LogDateFmt = dfyyyymmdd_hhmmss;
    LogToFile(QStringLiteral("other"), path("other.txt"));
    EXPECT_EQ(ReadAll(path("other.txt")), QByteArray("2024.12.31 23:59:58\tother\r\n"));
    // Without a file name there is nowhere to write, and the call must simply return.
    WriteToFile(QStringLiteral("nowhere"), QString());
}

TEST_F(LogTest, LogAndShowWritesTheLogThenShowsTheText) {
    LogAndShow(QStringLiteral("Error reading direct.tuq."));
    EXPECT_EQ(ReadAll(path("TFenro.LOG")),
              QByteArray("2024.12.31 23:59:58.123\tError reading direct.tuq.\r\n"));
    // The message is shown without the time stamp that the log line carries.
    ASSERT_EQ(dlg->count(), 1);
    EXPECT_EQ(dlg->texts().at(0), QStringLiteral("Error reading direct.tuq."));
}

TEST_F(LogTest, RolloverAndDateSuffix) {
    // The first setting picks the day on which the period starts, the second how that day is
    // written. Thursday 2 January 2025 with weekly change goes back four days to Sunday 29
    // December, so the name carries the old year. With daNone no date is added.
    struct Case {
        TLogFileChange chg;
        TLogDateAppend app;
        QDate day;
        const char* name;
    } cases[] = {
        {fcDaily, daNone, {2024, 12, 31}, "TFenro.LOG"},
        {fcYearly, daNone, {2024, 12, 31}, "TFenro.LOG"},
        {fcDaily, dayyyymmdd, {2024, 12, 31}, "TFenro_20241231.LOG"},
        {fcDaily, dayyyy_mm_dd, {2024, 3, 5}, "TFenro_2024_03_05.LOG"},
        {fcWeekly, dayyyy_mm_dd, {2024, 12, 31}, "TFenro_2024_12_29.LOG"}, // back to Sunday
        {fcWeekly, dayyyymmdd, {2024, 12, 29}, "TFenro_20241229.LOG"},     // a Sunday stays
        {fcWeekly, dayyyymmdd, {2025, 1, 2}, "TFenro_20241229.LOG"},       // across the year
        {fcMonthly, dayyyymmdd, {2024, 12, 31}, "TFenro_20241201.LOG"},
        {fcMonthly, dayyyymm, {2024, 2, 29}, "TFenro_202402.LOG"},
        {fcYearly, dayyyymmdd, {2024, 12, 31}, "TFenro_20240101.LOG"},
        {fcYearly, dayyyy, {2024, 6, 1}, "TFenro_2024.LOG"},
    };
    for (const auto& c : cases) {
        LogFileChg = c.chg;
        LogDateApp = c.app;
        // Several cases share a day, so without the reset they would get the name of the case
        // before.
        LastLogNameTS = QDate();
        g_now = QDateTime(c.day, QTime(8, 0));
        EXPECT_EQ(GetLogFilename(QString()), path(QLatin1String(c.name))) << c.name;
    }
    // The extension is given without a dot and gets one. The settings and the day are still those
    // of the last case, hence the 2024.
    LogFileExt = QStringLiteral("txt");
    LastLogNameTS = QDate();
    EXPECT_EQ(GetLogFilename(QString()), path(QStringLiteral("TFenro_2024.txt")));
}

TEST_F(LogTest, NameIsBuiltAtMostOnceADay) {
    LogDateApp = dayyyymmdd;
    const QString first = GetLogFilename(QString());
    // The new stub has no effect until the day changes, even though the clock moves on by a
    // second.
    LogFileStub = QStringLiteral("Other");
    g_now = g_now.addSecs(1); // still 31 December
    EXPECT_EQ(GetLogFilename(QString()), first);
    LogToFile(QStringLiteral("late"));
    g_now = QDateTime(QDate(2025, 1, 1), QTime(0, 0, 1));
    EXPECT_EQ(GetLogFilename(QString()), path(QStringLiteral("Other_20250101.LOG")));
    LogToFile(QStringLiteral("early"));
    // The late line must be in the old file and the early one in the new file, so writing follows
    // the same kept name as GetLogFilename.
    EXPECT_TRUE(ReadAll(first).endsWith("\tlate\r\n"));
    EXPECT_TRUE(ReadAll(path("Other_20250101.LOG")).endsWith("\tearly\r\n"));
}

TEST_F(LogTest, WithoutAutoNameTheExtensionIsReplaced) {
    // The argument now serves as the extension, with a dot put in when it has none.
    LogFileAutoName = false;
    EXPECT_TRUE(GetLogFilename(QStringLiteral("xyz")).endsWith(QStringLiteral(".xyz")));
    EXPECT_TRUE(DefaultDataFileName(QStringLiteral("dat")).endsWith(QStringLiteral(".dat")));
    LogDateApp = dayyyymm;
    EXPECT_TRUE(DefaultDataFileName(QStringLiteral(".dat")).endsWith(QStringLiteral("_202412.dat")));
}

TEST_F(LogTest, AnUnwritableFolderFallsBackToThePerUserFolder) {
    // Test mode moves the standard folders to separate test locations, so the real folder of the
    // user is not touched.
    QStandardPaths::setTestModeEnabled(true);
    // The log folder is a plain file, so nothing can be created in it.
    ASSERT_TRUE(WriteAll(path("blocked"), "x"));
    LogFileDir = path("blocked");
    const QString fallback = LogFallbackDir() + QStringLiteral("/TFenro.LOG");
    // The log is appended to, so a file left by an interrupted run would spoil the exact
    // comparison below.
    QFile::remove(fallback);
    LogToFile(QStringLiteral("kept"));
    EXPECT_EQ(ReadAll(fallback), QByteArray("2024.12.31 23:59:58.123\tkept\r\n"));
    QFile::remove(fallback);
    QStandardPaths::setTestModeEnabled(false);
}

TEST_F(LogTest, ThreadsAppendWholeLines) {
    constexpr int kThreads = 8, kLines = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            // The thread number is captured by value, because the outer loop changes it while this
            // thread runs.
            for (int i = 0; i < kLines; ++i)
                LogToFile(QStringLiteral("thread %1 line %2").arg(t).arg(i));
        });
    for (auto& th : threads)
        th.join();
    // 8 threads of 200 lines give 1600 breaks and so 1601 pieces. Lines lost to a race would lower
    // that number.
    const QList<QByteArray> lines = ReadAll(path("TFenro.LOG")).split('\n');
    ASSERT_EQ(lines.size(), kThreads * kLines + 1); // the last piece after the final break is empty
    // Two lines written into each other would break the prefix or the carriage return of one of
    // them. The empty last piece is left out.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        ASSERT_TRUE(lines[i].startsWith("2024.12.31 23:59:58.123\tthread ") && lines[i].endsWith('\r')) << i;
}

TEST_F(LogTest, DebugLogOnlyWhenAskedAndStartedAnew) {
    const QString old = QDir::currentPath();
    // The debug file name has no folder, so the file lands in the current one, which is moved to
    // the temporary folder.
    ASSERT_TRUE(QDir::setCurrent(tmp.path()));
    const QString dbg = DbgFilename();
    EXPECT_EQ(dbg, QFileInfo(QCoreApplication::applicationFilePath()).fileName() + QStringLiteral(".dbg"));
    LogDbg(false, QStringLiteral("not written"), false);
    EXPECT_FALSE(QFile::exists(dbg));
    LogDbg(true, QStringLiteral("one"), false);
    LogDbg(true, QStringLiteral("two"), false);
    EXPECT_EQ(ReadAll(dbg).count('\n'), 2);
    // The last argument starts the file anew, so the two earlier lines are gone.
    LogDbg(true, QStringLiteral("fresh"), true);
    EXPECT_EQ(ReadAll(dbg), QByteArray("2024.12.31 23:59:58.123\tfresh\r\n"));
    // The current folder belongs to the whole process and would otherwise point at a removed
    // folder in later tests.
    QDir::setCurrent(old);
}

} // namespace
