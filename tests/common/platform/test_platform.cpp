// The platform layer: code page, file names, atomic saves, fixed date formats.
#include "TestSupport.h"
#include "platform/AnsiCodec.h"
#include "platform/AtomicFile.h"
#include "platform/FileNames.h"
#include "platform/DateClock.h"
#include "platform/FormatSettings.h"
#include "platform/Heap.h"
#include "util/uLoadNullFileToSL.h"

#include <QDir>
#include <QFile>

#include <memory>

using namespace testing_support;

TEST(AnsiCodec, EveryByteValueSurvivesDecodeAndEncode) {
    QByteArray all;
    for (int i = 0; i < 256; ++i) all.append(char(i));
    const QString text = platform::fromAnsi(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(text.at(0x80), QChar(0x20AC)); // euro sign
    EXPECT_EQ(text.at(0xE9), QChar(0xE9));
    EXPECT_EQ(platform::toAnsi(text), all);
}

TEST(AnsiCodec, CharactersWithoutCodePageFormBecomeQuestionMarks) {
    EXPECT_EQ(platform::toAnsi(QString::fromUtf8("a\u4e2d\u20acb")), QByteArray("a?\x80" "b"));
    // A genuine SUB character is kept; only the unmappable one becomes "?".
    EXPECT_EQ(platform::toAnsi(QString::fromUtf8("\x1a\u4e2d")), QByteArray("\x1a?"));
    // Invisible characters (byte order mark, zero-width ones, joiners) are not dropped either,
    // and a character beyond the basic plane is one "?".
    const char16_t invisible[] = {0xFEFF, 0x200B, 0x200C, 0x200D, 0x2060, 0x034F, 0x180E, 0x00AD + 0x100};
    for (char16_t c : invisible) {
        const QString t = QStringLiteral("a") + QChar(c) + QStringLiteral("b");
        EXPECT_EQ(platform::toAnsi(t), QByteArray("a?b")) << int(c);
    }
    EXPECT_EQ(platform::toAnsi(QString::fromUtf8("x\U0001F600y")), QByteArray("x?y"));
    EXPECT_EQ(platform::toAnsi(QString(QChar(0xD800)) + QStringLiteral("z")), QByteArray("?z")); // a lone half
    EXPECT_EQ(platform::toAnsi(QString(QChar(0x00AD))), QByteArray("\xAD")); // the soft hyphen has a form
}

TEST(AnsiCodec, ATextFileThatWouldReadAsAMarkIsWrittenAsUtf8) {
    EXPECT_EQ(platform::ansiTextFile("plain\r\n"), QByteArray("plain\r\n"));
    for (const char* start : {"\u00EF\u00BB\u00BF", "\u00FF\u00FE", "\u00FE\u00FF"}) {
        const QString text = QString::fromUtf8(start) + QString::fromUtf8("x\u20AC\r\n");
        const QByteArray bytes = platform::ansiTextFile(platform::toAnsi(text));
        EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << start;
        EXPECT_EQ(SplitTextLines(bytes), QStringList{text.trimmed()}) << start;
    }
}

class FileNamesTest : public TempDirTest {};

TEST_F(FileNamesTest, FindsADataFileInAnyLetterCase) {
    ASSERT_TRUE(WriteAll(path("MATPTR.TUQ"), "x"));
    EXPECT_EQ(platform::ResolveFileName(path("Matptr.tuq")), path("MATPTR.TUQ"));
    EXPECT_TRUE(platform::FileExistsAnyCase(path("matptr.TUQ")));
    // An exact spelling wins; a missing name comes back as given.
    ASSERT_TRUE(WriteAll(path("Matptr.tuq"), "y"));
    EXPECT_EQ(platform::ResolveFileName(path("Matptr.tuq")), path("Matptr.tuq"));
    EXPECT_EQ(platform::ResolveFileName(path("none.tuq")), path("none.tuq"));
    EXPECT_FALSE(platform::FileExistsAnyCase(path("none.tuq")));
}

// A whole file into a buffer used again: a large file after a small one, a small and an empty
// one after it (nothing of the earlier files left), a folder and a missing file (false, empty).
TEST_F(FileNamesTest, ReadsWholeFilesIntoOneBuffer) {
    QByteArray big(100000, Qt::Uninitialized);
    for (int i = 0; i < big.size(); ++i) big[i] = char(i * 7);
    ASSERT_TRUE(WriteAll(path("small"), "a\r\nb"));
    ASSERT_TRUE(WriteAll(path("big"), big));
    ASSERT_TRUE(WriteAll(path("empty"), QByteArray()));
    ASSERT_TRUE(QDir().mkpath(path("folder")));
    QByteArray out;
    const struct {
        const char* name;
        bool ok;
        QByteArray bytes;
    } cases[] = {{"small", true, "a\r\nb"}, {"big", true, big},     {"small", true, "a\r\nb"},
                 {"empty", true, {}},         {"folder", false, {}}, {"none", false, {}}};
    for (const auto& c : cases) {
        EXPECT_EQ(platform::ReadWholeFile(path(QString::fromLatin1(c.name)), out), c.ok) << c.name;
        EXPECT_EQ(out, c.bytes) << c.name;
    }
}

class AtomicFileTest : public TempDirTest {};

TEST_F(AtomicFileTest, ReplacesTheTargetOnlyOnCommit) {
    ASSERT_TRUE(WriteAll(path("a.tuq"), "old"));
    {
        platform::AtomicFile f(path("a.tuq"));
        ASSERT_TRUE(f.open());
        ASSERT_TRUE(f.write(QByteArray("new content")));
        EXPECT_EQ(ReadAll(path("a.tuq")), QByteArray("old"));
        // Not committed: the destructor throws the temporary file away.
    }
    EXPECT_EQ(ReadAll(path("a.tuq")), QByteArray("old"));
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    platform::AtomicFile f(path("a.tuq"));
    ASSERT_TRUE(f.open());
    ASSERT_TRUE(f.write(QByteArray("new content")));
    ASSERT_TRUE(f.commit());
    EXPECT_EQ(ReadAll(path("a.tuq")), QByteArray("new content"));
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(AtomicFileTest, ReplacesAFileUnderItsOwnLetterCase) {
    ASSERT_TRUE(WriteAll(path("FENRO.TUQ"), "old"));
    platform::AtomicFile f(path("Fenro.tuq"));
    ASSERT_TRUE(f.open());
    ASSERT_TRUE(f.write(QByteArray("new")));
    ASSERT_TRUE(f.commit());
    EXPECT_EQ(ReadAll(path("FENRO.TUQ")), QByteArray("new"));
    EXPECT_FALSE(QFile::exists(path("Fenro.tuq")));
}

TEST_F(AtomicFileTest, FailsWhereNoFileCanBeMade) {
    platform::AtomicFile missingFolder(path("no/such/folder/a.tuq"));
    EXPECT_FALSE(missingFolder.open());
    EXPECT_FALSE(missingFolder.errorString().isEmpty());

    ASSERT_TRUE(QDir(tmp.path()).mkdir(QStringLiteral("adir")));
    platform::AtomicFile folder(path("adir"));
    EXPECT_FALSE(folder.open());
}

TEST(FormatSettings, ShortDateIsFixedNotTheDesktopsLocale) {
    const QDate d(2026, 3, 7);
    EXPECT_EQ(platform::ShortDateText(d), QStringLiteral("03/07/26"));
    EXPECT_EQ(platform::FormatDatePattern(d, QStringLiteral("yyyy/m/d")), QStringLiteral("2026/3/7"));
    EXPECT_EQ(platform::FormatDatePattern(d, QStringLiteral("dd/mm/yy")), QStringLiteral("07/03/26"));
    EXPECT_EQ(platform::ParseShortDate(QStringLiteral("03/07/26")), d);
    EXPECT_FALSE(platform::ParseShortDate(QStringLiteral("13/07/26")).isValid());
    EXPECT_FALSE(platform::ParseShortDate(QStringLiteral("")).isValid());
}

namespace {
QDate inYear2060() { return QDate(2060, 6, 1); }
} // namespace

TEST(FormatSettings, TwoDigitYearsLieWithinFiftyYearsOfToday) {
    // The test main's today lies in 2025.
    ASSERT_EQ(platform::Today().year(), 2025);
    struct Case {
        const char* text;
        int year2025;
        int year2060;
    } cases[] = {
        {"01/01/75", 2075, 2075}, {"01/01/76", 1976, 2076}, {"12/31/84", 1984, 2084}, {"12/31/99", 1999, 2099},
        {"01/01/00", 2000, 2100}, {"01/01/10", 2010, 2110}, {"01/01/11", 2011, 2011}, {"01/01/2099", 2099, 2099},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::ParseShortDate(QLatin1String(c.text)).year(), c.year2025) << c.text;
    const platform::DateClock old = platform::SetDateClock(inYear2060);
    for (const Case& c : cases)
        EXPECT_EQ(platform::ParseShortDate(QLatin1String(c.text)).year(), c.year2060) << c.text << " in 2060";
    platform::SetDateClock(old);
}

// ---- crash reports ----

#include "platform/CrashHandler.h"

#include <csignal>

class CrashHandlerTest : public TempDirTest {};

TEST_F(CrashHandlerTest, AFatalSignalLeavesAReportInTheFolder) {
    // The child is forked from this process, so it writes into this test's folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    const QString folder = tmp.path();
    EXPECT_EXIT(
        {
            platform::InstallCrashHandler(folder, QStringLiteral("tLodrex"), QStringLiteral("1.2.3"));
            std::raise(SIGSEGV);
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    const QStringList reports = QDir(folder).entryList({QStringLiteral("tLodrex_crash_*.txt")}, QDir::Files);
    ASSERT_EQ(reports.size(), 1);
    const QString text = QString::fromLocal8Bit(ReadAll(folder + QLatin1Char('/') + reports[0]));
    EXPECT_TRUE(text.contains(QStringLiteral("Program: tLodrex"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Version: 1.2.3")));
    EXPECT_TRUE(text.contains(QStringLiteral("Signal: 11 SIGSEGV")));
    EXPECT_TRUE(text.contains(QStringLiteral("Backtrace:")));
}

// The heap's room for large lists is marked for huge pages where the system offers them
// (transparent huge pages "always" or "madvise"): a large block taken after the preparation (from
// the heap's top, not from a hole an earlier test left) lies in memory so marked, and it can be
// used to its end.
TEST(Heap, RoomMadeForListsIsMarkedForHugePages) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || !defined(__GLIBC__)
    GTEST_SKIP() << "the sanitizers' allocator keeps its own heap";
#else
    QFile thp(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    if (!thp.open(QIODevice::ReadOnly) || thp.readAll().contains("[never]"))
        GTEST_SKIP() << "the system offers no huge pages";
    platform::PrepareHeap();
    platform::PrepareHeap(); // a second call changes nothing
    constexpr size_t bytes = size_t(24) << 20;
    const std::unique_ptr<char[]> block(new char[bytes]);
    block[bytes - 1] = 'z';
    const auto at = reinterpret_cast<quintptr>(block.get()) + bytes / 2;
    QFile maps(QStringLiteral("/proc/self/smaps"));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    bool inside = false, found = false;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const int dash = line.indexOf('-'), space = line.indexOf(' ');
        if (dash > 0 && space > dash && !line.startsWith("VmFlags")) {
            bool ok1 = false, ok2 = false;
            const quintptr from = line.left(dash).toULongLong(&ok1, 16);
            const quintptr to = line.mid(dash + 1, space - dash - 1).toULongLong(&ok2, 16);
            if (ok1 && ok2) inside = from <= at && at < to;
        } else if (inside && line.startsWith("VmFlags:")) {
            found = true;
            EXPECT_TRUE(line.contains(" hg")) << line.constData();
        }
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(block[bytes - 1], 'z');
#endif
}
