// String, number, date and file utilities, and the starting of programs and documents.
#include "TestSupport.h"
#include "platform/FileAttributes.h"
#include "platform/FormatSettings.h"
#include "platform/Shell.h"
#include "util/uJxUtils.h"
#include "util/uLoadNullFileToSL.h"
#include "config/uZynCommon.h"
#include "config/uZynIni.h"

#include <QDir>
#include <clocale>
#include <string>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QStatusBar>
#include <QTextEdit>

using namespace testing_support;

namespace {

// Changes the fixed format settings for one test.
class ScopedFormat {
public:
    // Takes a copy of the settings, so create it before the first change.
    ScopedFormat() : m_old(platform::formatSettings()) {}
    // Runs also when an ASSERT leaves the test early, so a changed separator cannot reach later
    // tests.
    ~ScopedFormat() { platform::formatSettings() = m_old; }

private:
    // Held by value; a reference would follow the changes and restore nothing.
    platform::FormatSettings m_old;
};

TEST(StringRoutines, ReplaceRemoveFindLeftRight) {
    EXPECT_EQ(ReplaceStr(QStringLiteral("a*b*"), QStringLiteral("*"), QString()), QStringLiteral("ab"));
    // The inserted text is not searched again. Each of the two letters becomes two, which gives
    // four and no endless loop.
    EXPECT_EQ(ReplaceStr(QStringLiteral("aa"), QStringLiteral("a"), QStringLiteral("aa")),
              QStringLiteral("aaaa"));
    EXPECT_EQ(ReplaceStr(QStringLiteral("Abc"), QStringLiteral("a"), QStringLiteral("x")),
              QStringLiteral("Abc"));
    // An empty search text leaves the input as it is.
    EXPECT_EQ(ReplaceStr(QStringLiteral("abc"), QString(), QStringLiteral("x")), QStringLiteral("abc"));

    // The carriage return and the line feed become one blank each, so a full break gives two.
    // Blanks at the ends are trimmed.
    EXPECT_EQ(RemoveCrLf(QStringLiteral(" one\r\ntwo\n")), QStringLiteral("one  two"));

    // Positions count from 1, which leaves 0 free to mean not found.
    EXPECT_EQ(FindCharInString(QStringLiteral("abcb"), QLatin1Char('b')), 2);
    EXPECT_EQ(FindCharInString(QStringLiteral("abc"), QLatin1Char('z')), 0);
    // The character stands at position 301 and is still reported as not found, so 0 does not prove
    // that a long text lacks it.
    EXPECT_EQ(FindCharInString(QString(300, QLatin1Char('a')) + QLatin1Char('z'), QLatin1Char('z')), 0);

    EXPECT_EQ(RightStr(QStringLiteral("ABC"), 5), QStringLiteral("ABC"));
    EXPECT_EQ(RightStr(QStringLiteral("ABC"), 2), QStringLiteral("BC"));
    EXPECT_EQ(LeftStr(QStringLiteral("ABC"), 0), QString());
    EXPECT_EQ(LeftStr(QStringLiteral("ABC"), 2), QStringLiteral("AB"));
    // A negative count is treated like zero.
    EXPECT_EQ(LeftStr(QStringLiteral("ABC"), -1), QString());
}

TEST(StringRoutines, StrictAsciiSortIsOrdinal) {
    QStringList l{QStringLiteral("b"), QStringLiteral("B"), QStringLiteral("a"), QStringLiteral("A1"),
                  QStringLiteral("_")};
    // The numbers are positions in the list. "B" is 66 and "b" is 98, so the result is negative.
    EXPECT_LT(StrictAsciiSort(l, 1, 0), 0); // "B" before "b"
    EXPECT_EQ(StrictAsciiSort(l, 0, 0), 0);
    StrictAsciiSortList(l);
    // The underscore is 95 and falls between the capitals and the small letters. A sort by
    // language rules would place it elsewhere.
    EXPECT_EQ(l, (QStringList{QStringLiteral("A1"), QStringLiteral("B"), QStringLiteral("_"),
                              QStringLiteral("a"), QStringLiteral("b")}));
}

TEST(NumberRoutines, PrtSngl) {
    // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. The exact value of the float
    // decides: 999.995f is stored slightly lower and rounds down. The thousands comma is placed
    // after rounding, as 999.5 gives 1,000, and a result of zero loses its minus sign.
    struct Case {
        float v;
        int dec;
        const char* want;
    } cases[] = {
        {1234.5f, 2, "1,234.50"},
        {12345.0f, 0, "12,345"},
        {0.5f, 0, "1"},
        {2.5f, 0, "3"},
        {-2.5f, 0, "-3"},
        {0.125f, 2, "0.13"},
        {999.995f, 2, "999.99"}, // 999.99499...
        {-1234567.0f, 0, "-1,234,567"},
        {-0.001f, 2, "0.00"},
        {999.5f, 0, "1,000"},
        {0.0f, 3, "0.000"},
        {100.0f, 0, "100"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrtSngl(c.v, c.dec), QLatin1String(c.want)) << c.v << " " << c.dec;
}

// Qt sets the C library's locale from the desktop: a language with a decimal comma must not
// reach the number texts.
TEST(NumberRoutines, PrtSnglUnderADecimalCommaLocale) {
    // A null argument only asks for the present locale.
    const char* saved = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, because the next setlocale call may overwrite the text behind the pointer.
    const std::string before = saved ? saved : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no de_DE.UTF-8 locale here";
    const QString a = PrtSngl(1234.5f, 2);
    const QString b = PrtSngl(0.125f, 2);
    // Put back before the checks, so their output and the later tests run under the earlier
    // locale.
    std::setlocale(LC_NUMERIC, before.c_str());
    EXPECT_EQ(a, QLatin1String("1,234.50"));
    EXPECT_EQ(b, QLatin1String("0.13"));
}

TEST(NumberRoutines, StrToFloatDefUsesTheFixedSettings) {
    // The fallback -1 marks a refused text. Blanks around the number, a leading plus and an
    // exponent are accepted, while a thousands comma or trailing letters make the whole text fail.
    struct Case {
        const char* text;
        double want;
    } cases[] = {{"1.5", 1.5}, {" 2 ", 2},  {"-3.", -3},   {".5", 0.5},   {"1e3", 1000}, {"+4", 4},
                 {"", -1},     {"abc", -1}, {"1,234", -1}, {"1.2.3", -1}, {"1.5x", -1},  {"e5", -1}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(StrToFloatDef(QLatin1String(c.text), -1), c.want) << c.text;

    ScopedFormat keep;
    // With a decimal comma the point is no longer accepted, so the two separators are not
    // interchangeable.
    platform::formatSettings().DecimalSeparator = QLatin1Char(',');
    EXPECT_DOUBLE_EQ(StrToFloatDef(QStringLiteral("1,5"), -1), 1.5);
    EXPECT_DOUBLE_EQ(StrToFloatDef(QStringLiteral("1.5"), -1), -1);
}

TEST(YesNoLetters, GetAndSetZynBool) {
    // A blank text gives the default, and exactly "n" or "N" gives false. Anything else gives
    // true, even " n" and "no", so a caller must trim first.
    struct Case {
        const char* text;
        bool def;
        bool want;
    } cases[] = {{"", true, true},   {"", false, false},  {"  ", false, false}, {"n", true, false},
                 {"N", true, false}, {" n", false, true}, {"n ", false, true},  {"y", false, true},
                 {"x", false, true}, {"no", false, true}};
    for (const auto& c : cases)
        EXPECT_EQ(GetZynBool(QLatin1String(c.text), c.def), c.want) << '"' << c.text << "\" " << c.def;
    EXPECT_EQ(SetZynBool(true), QStringLiteral("y"));
    EXPECT_EQ(SetZynBool(false), QStringLiteral("n"));
    // The default is the opposite of the expected result, so the letter and not the default must
    // have decided.
    EXPECT_FALSE(GetZynBool(SetZynBool(false), true));
    EXPECT_TRUE(GetZynBool(SetZynBool(true), false));
}

TEST(FixedWidth, PaddingDefaultsFurnaceCodesAndStages) {
    // The text is trimmed at both ends before it is padded on the right.
    EXPECT_EQ(PadWithSpaces(QStringLiteral("  AB "), 4), QStringLiteral("AB  "));
    // A text longer than the width is not cut. FitToWidth is the one that cuts.
    EXPECT_EQ(PadWithSpaces(QStringLiteral("  AB "), 1), QStringLiteral("AB"));
    EXPECT_EQ(PadWithSpaces(QString(), 3), QStringLiteral("   "));
    EXPECT_EQ(FitToWidth(QStringLiteral("  ABCD "), 2), QStringLiteral("AB"));
    EXPECT_EQ(FitToWidth(QStringLiteral("A"), 3), QStringLiteral("A  "));

    EXPECT_EQ(SetDefaultString(QStringLiteral("  "), QStringLiteral("def")), QStringLiteral("def"));
    // The blank test trims, but a text that is kept comes back with its leading blank.
    EXPECT_EQ(SetDefaultString(QStringLiteral(" x"), QStringLiteral("def")), QStringLiteral(" x"));

    // After trimming, a single character is moved to the right of two places, and a longer text
    // keeps its first two. A blank text gives an empty one and not two blanks.
    const struct {
        const char* in;
        const char* want;
    } fce[] = {{"5", " 5"}, {"5 ", " 5"}, {" 5", " 5"},  {"", ""},
               {"  ", ""},  {"AB", "AB"}, {"ABC", "AB"}, {"A5x", "A5"}};
    for (const auto& c : fce)
        EXPECT_EQ(FixFce(QLatin1String(c.in)), QLatin1String(c.want)) << c.in;

    // Each of the three letters has a fixed place, so "fc" gives "C F" whatever the order or case.
    // Other letters are dropped, and a repeated letter fills its place once.
    const struct {
        const char* in;
        const char* want;
    } cif[] = {{"i", " I "}, {"fc", "C F"}, {"CIF", "CIF"}, {"", "   "}, {"xyz", "   "}, {"Ff", "  F"}};
    for (const auto& c : cif)
        EXPECT_EQ(FixCIF(QLatin1String(c.in)), QLatin1String(c.want)) << c.in;
}

TEST(FixedWidth, FileNameWithLangVal) {
    // The number takes the place of the %1d in the name.
    EXPECT_EQ(FileNameWithLangVal(QStringLiteral("/d/"), QStringLiteral("zyncom%1d.tuq"), 3),
              QStringLiteral("/d/zyncom3.tuq"));
    // %3d fills up with blanks to three places, and %% stands for one percent sign.
    EXPECT_EQ(FileNameWithLangVal(QString(), QStringLiteral("f%3d_%%.txt"), 7), QStringLiteral("f  7_%.txt"));
    // A format other than a number is left as it stands and takes no argument, so a name with %s
    // does no harm.
    EXPECT_EQ(FileNameWithLangVal(QString(), QStringLiteral("plain%s"), 1), QStringLiteral("plain%s"));
}

TEST(DateStyles, UserAndProgramFormsByPosition) {
    // Style 2 puts the year first and style 3 the day first; the other styles tried, 0 and 7
    // included, keep month, day, year. The pieces are cut by position: 01/02/03 in style 2 becomes
    // 03/01/02.
    struct Case {
        const char* program;
        int style;
        const char* user;
    } cases[] = {{"12/31/24", 1, "12/31/24"}, {"12/31/24", 2, "24/12/31"}, {"12/31/24", 3, "31/12/24"},
                 {"12/31/24", 7, "12/31/24"}, {"12/31/24", 0, "12/31/24"}, {"01/02/03", 2, "03/01/02"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ZynUser_Date(QLatin1String(c.program), c.style), QLatin1String(c.user))
            << c.program << c.style;
        // The way back must undo the conversion under the same style.
        EXPECT_EQ(ZynZyn_Date(QLatin1String(c.user), c.style), QLatin1String(c.program)) << c.user << c.style;
    }
    // Shorter texts give shorter pieces; the separators are put in whatever the text holds.
    EXPECT_EQ(ZynUser_Date(QStringLiteral("12/31"), 2), QStringLiteral("/12/31"));
    // Three empty pieces still get their two separators, so an empty date does not stay empty.
    EXPECT_EQ(ZynUser_Date(QString(), 3), QStringLiteral("//"));
    // The dots of the input are skipped by position and do not appear in the result.
    EXPECT_EQ(ZynZyn_Date(QStringLiteral("24.12.31"), 2), QStringLiteral("12/31/24"));
}

TEST(DateStyles, DateValueInProgramFormForEveryStyle) {
    const QDate d(2024, 12, 31);
    // A real date has no order of its parts to guess, so the style changes nothing, and the time
    // of day is dropped.
    for (int style : {1, 2, 3, 9}) {
        EXPECT_EQ(ZynZyn_Date(d, style), QStringLiteral("12/31/24"));
        EXPECT_EQ(ZynZyn_Date(QDateTime(d, QTime(13, 5)), style), QStringLiteral("12/31/24"));
    }
}

TEST(DateStyles, Y2kNumberFromTheFixedShortDate) {
    // The result is year * 10000 + month * 100 + day. When the text is no valid date, the parts
    // are cut by position and not checked: "13/45/99" gives 19991345, and "7" gives month 7 with
    // day and year 0, so 20000700.
    struct Case {
        const char* text;
        int want;
    } cases[] = {
        {"12/31/24", 20241231},
        {"01/02/03", 20030102},
        {"12/31/84", 19841231}, // read as a date: two-digit years lie within 50 years of today
        {"12/31/2084", 20841231},
        {"12/31/24 10:30", 20241231},
        {"", 0},
        {"   ", 0},
        {"ab/cd/ef", 20000000},    // not a date: by position, every part 0
        {"13/45/99", 19991345},    // not a date: by position as it stands
        {"12/31/24 xx", 20241231}, // the time does not read: by position
        {"7", 20000700},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZynY2k_Date(QLatin1String(c.text)), c.want) << '"' << c.text << '"';
}

TEST(DateStyles, Y2kNumberByPositionWhenTheFormatDoesNotRead) {
    ScopedFormat keep;
    // With a dot as separator the slashed texts no longer read as dates, which forces the way by
    // position.
    platform::formatSettings().DateSeparator = QLatin1Char('.');
    // By position, years up to 84 belong to 2000 and years from 85 to 1900, whatever today is. A
    // part that is no number counts as 0: "1x/15/90" loses its month and gives 19900015.
    struct Case {
        const char* text;
        int want;
    } cases[] = {{"12/31/84", 20841231},
                 {"01/02/85", 19850102},
                 {"06/15/99", 19990615},
                 {"06/15/00", 20000615},
                 {"1x/15/90", 19900015},
                 {" 5/07/12", 20120507},
                 {"", 0},
                 {"12.31.24", 20241231}};
    for (const auto& c : cases)
        EXPECT_EQ(ZynY2k_Date(QLatin1String(c.text)), c.want) << '"' << c.text << '"';
}

TEST(DateStyles, ZynU_DateFollowsTheConfiguredStyle) {
    // The style lives in a global object, so it is saved here and put back at the end.
    const int old = ZynIni.Date_Style();
    struct Case {
        int style;
        bool year4;
        // The input is one number, 20310315 for 15 March 2031. The style sets the order and the
        // flag chooses between four and two digits for the year.
        const char* want;
    } cases[] = {
        {3, true, "15/03/2031"}, {2, false, "31/03/15"}, {1, true, "03/15/2031"}, {7, false, "03/15/31"}};
    for (const auto& c : cases) {
        ZynIni.SetDate_Style(c.style);
        EXPECT_EQ(ZynU_Date(20310315, c.year4), QLatin1String(c.want)) << c.style;
    }
    // Zero means no date and gives an empty text, not a row of separators.
    EXPECT_EQ(ZynU_Date(0, true), QString());
    EXPECT_EQ(ZynU_Date(-5, false), QString());
    ZynIni.SetDate_Style(old);
}

class NullFileTest : public TempDirTest {};

TEST_F(NullFileTest, ZeroBytesBecomeBlanksAndLinesSplitAtEveryBreak) {
    // The length 13 is given because the text holds zero bytes. It also mixes the three kinds of
    // line break, and the carriage return with its line feed counts as one.
    ASSERT_TRUE(WriteAll(path("f.txt"), QByteArray("a\0b\r\nc\n\nd\re\xE9\0", 13)));
    // The old entry must be gone after loading, since the list is replaced and not extended.
    QStringList sl{QStringLiteral("old")};
    ASSERT_TRUE(LoadNullFileToSL(path("f.txt"), sl));
    EXPECT_EQ(sl, (QStringList{QStringLiteral("a b"), QStringLiteral("c"), QString(), QStringLiteral("d"),
                               QString::fromUtf8("e\xC3\xA9 ")}));

    // The leading mark makes the file read as UTF-8, and the mark itself is dropped. Without it
    // the single byte E9 above was read as one letter.
    ASSERT_TRUE(WriteAll(path("bom.txt"), QByteArray("\xEF\xBB\xBFx\xC3\xA9\r\n")));
    ASSERT_TRUE(LoadNullFileToSL(path("bom.txt"), sl));
    EXPECT_EQ(sl, QStringList{QString::fromUtf8("x\xC3\xA9")});

    ASSERT_TRUE(WriteAll(path("empty.txt"), QByteArray()));
    ASSERT_TRUE(LoadNullFileToSL(path("empty.txt"), sl));
    // An empty file loads successfully and leaves no line, not one empty line.
    EXPECT_TRUE(sl.isEmpty());

    sl = QStringList{QStringLiteral("kept")};
    // Failure leaves the list as it was and shows no message, so the caller has to look at the
    // result.
    EXPECT_FALSE(LoadNullFileToSL(path("missing.txt"), sl));
    EXPECT_EQ(sl, QStringList{QStringLiteral("kept")});
    EXPECT_EQ(dlg->count(), 0);

    QByteArray b("x\0\0", 3);
    // Changes the array in place. Zero bytes become blanks and are not removed, so the length
    // stays 3.
    RemoveNullCharacters(b);
    EXPECT_EQ(b, QByteArray("x  "));
}

class FileOpsTest : public TempDirTest {};

TEST_F(FileOpsTest, CopyBackupAndDelete) {
    ASSERT_TRUE(WriteAll(path("a.txt"), "first"));
    EXPECT_TRUE(CopyAFile(path("a.txt"), path("b.txt")));
    EXPECT_EQ(ReadAll(path("b.txt")), QByteArray("first"));

    // A read-only destination is replaced.
    ASSERT_TRUE(platform::FileSetAttr(path("b.txt"), platform::faReadOnly));
    // Confirms that the attribute took hold; otherwise the copy below would prove nothing about
    // read-only files.
    EXPECT_EQ(GetHiddenorRO(path("b.txt")), unsigned(platform::faReadOnly));
    ASSERT_TRUE(WriteAll(path("a.txt"), "second"));
    EXPECT_TRUE(CopyAFile(path("a.txt"), path("b.txt")));
    EXPECT_EQ(ReadAll(path("b.txt")), QByteArray("second"));

    // The backup replaces an earlier one.
    EXPECT_TRUE(BackupAFile(path("a.txt")));
    // The source changes between the backups, so the content tells the second from the first.
    ASSERT_TRUE(WriteAll(path("a.txt"), "third"));
    EXPECT_TRUE(BackupAFile(path("a.txt")));
    EXPECT_EQ(ReadAll(path("a.txt.bak")), QByteArray("third"));

    // A missing source gives false and leaves no empty destination behind.
    EXPECT_FALSE(CopyAFile(path("none.txt"), path("c.txt")));
    EXPECT_FALSE(QFile::exists(path("c.txt")));

    // A read-only file is deleted; a missing one counts as deleted.
    ASSERT_TRUE(platform::FileSetAttr(path("a.txt"), platform::faReadOnly));
    EXPECT_TRUE(DeleteAFile(path("a.txt")));
    EXPECT_FALSE(QFile::exists(path("a.txt")));
    // The file is already gone, and the wanted state counts as success.
    EXPECT_TRUE(DeleteAFile(path("a.txt")));
    // Covers everything above, so the failed copy of a missing source is silent too.
    EXPECT_EQ(dlg->count(), 0);

    ASSERT_TRUE(WriteAll(path(".hidden"), "h"));
    // The leading dot alone makes the file hidden.
    EXPECT_EQ(GetHiddenorRO(path(".hidden")), unsigned(platform::faHidden));
    // A missing file gives 0, the same as a file with neither attribute.
    EXPECT_EQ(GetHiddenorRO(path("gone")), 0u);
}

TEST_F(FileOpsTest, FailuresAreReportedAndGiveFalse) {
    ASSERT_TRUE(WriteAll(path("a.txt"), "x"));
    // The folders of the destination are not created, unlike in the saving of components.
    EXPECT_FALSE(CopyAFile(path("a.txt"), path("no/such/folder/b.txt")));
    ASSERT_EQ(dlg->count(), 1);
    // The reason given by the system follows the fixed part, so only the start is compared.
    EXPECT_TRUE(dlg->texts().at(0).startsWith(QStringLiteral("Error copying file \"%1\" to \"%2\": ")
                                                  .arg(path("a.txt"), path("no/such/folder/b.txt"))))
        << dlg->texts().at(0).toStdString();

    // A file the system will not delete, even for the superuser.
    const QString locked = QStringLiteral("/proc/version");
    if (!QFile::exists(locked)) GTEST_SKIP() << "no /proc";
    // Emptied so that the counts below refer to one call each.
    dlg->clear();
    EXPECT_FALSE(DeleteAFile(locked));
    ASSERT_EQ(dlg->count(), 1);
    EXPECT_TRUE(dlg->texts().at(0).startsWith(QStringLiteral("Error deleting file \"/proc/version\": ")));
    // A destination that cannot be deleted stops the copy.
    dlg->clear();
    EXPECT_FALSE(CopyAFile(path("a.txt"), locked));
    // One message means that the failed deletion is reported once and the copy adds none of its
    // own.
    EXPECT_EQ(dlg->count(), 1);
}

TEST_F(FileOpsTest, FileSize) {
    ASSERT_TRUE(WriteAll(path("f"), "12345"));
    EXPECT_EQ(GetFileSize(path("f")), 5);
    // -1 keeps a missing file or a folder apart from an empty file.
    EXPECT_EQ(GetFileSize(path("missing")), -1);
    EXPECT_EQ(GetFileSize(tmp.path()), -1);
}

class ShellTest : public TempDirTest {
protected:
    // While the fixture lives, requests to the shell are recorded in calls and answered from
    // runResult, so no program is started.
    platform::ScopedRecordingShell sh;
};

TEST_F(ShellTest, ExecuteAndWaitPassesArgumentsAsAList) {
    // Started, with exit code 1 and no error text. The exit code is what ExecuteAndWait hands
    // back.
    sh->runResult = {true, 1, {}};
    EXPECT_EQ(ExecuteAndWait(QStringLiteral("Pralvet"), QStringLiteral("-AppTFenro; rm -rf /"), 1), 1);
    ASSERT_EQ(sh->calls.size(), 1u);
    EXPECT_EQ(sh->calls[0].kind, platform::RecordingShell::Kind::RunAndWait);
    EXPECT_EQ(sh->calls[0].program, QStringLiteral("Pralvet"));
    // The semicolon stays an ordinary character of the first argument. The text is split at blanks
    // and no command interpreter reads it.
    EXPECT_EQ(sh->calls[0].args, (QStringList{QStringLiteral("-AppTFenro;"), QStringLiteral("rm"),
                                              QStringLiteral("-rf"), QStringLiteral("/")}));

    sh->calls.clear();
    // In the form with one text the first word is the program. Quotes hold words with blanks
    // together and are then removed.
    EXPECT_EQ(ExecuteAndWait(QStringLiteral("  \"/opt/my prog/run\" a \"b c\"  "), 1), 1);
    ASSERT_EQ(sh->calls.size(), 1u);
    EXPECT_EQ(sh->calls[0].program, QStringLiteral("/opt/my prog/run"));
    EXPECT_EQ(sh->calls[0].args, (QStringList{QStringLiteral("a"), QStringLiteral("b c")}));
    EXPECT_EQ(dlg->count(), 0);
}

TEST_F(ShellTest, AFailedStartGivesAMessageAndMinusOne) {
    // The first value says that the start failed, so the exit code beside it means nothing.
    sh->runResult = {false, 0, QStringLiteral("No such file or directory")};
    EXPECT_EQ(ExecuteAndWait(QStringLiteral("Pralvet"), QStringLiteral("-AppX"), 1), -1);
    ASSERT_EQ(dlg->count(), 1);
    EXPECT_EQ(dlg->texts().at(0), QStringLiteral("Unable to start \"Pralvet\": No such file or directory"));
    dlg->clear();
    // A blank command has no program to start and is reported in the same way.
    EXPECT_EQ(ExecuteAndWait(QStringLiteral("   "), 1), -1);
    EXPECT_EQ(dlg->count(), 1);
}

TEST_F(ShellTest, DocumentsProgramsAndAssociations) {
    ASSERT_TRUE(WriteAll(path("report.txt"), "r"));
    ASSERT_TRUE(WriteAll(path("tool"), "#!/bin/sh\n"));
    ASSERT_TRUE(
        QFile::setPermissions(path("tool"), QFile::permissions(path("tool")) | QFileDevice::ExeOwner));

    // The file may not be executed, so it is opened as a document. The tool below has the
    // permission and is started as a program.
    EXPECT_TRUE(ExeNonZyn(QStringLiteral("report.txt"), QString(), tmp.path()));
    EXPECT_TRUE(ExeNonZyn(QStringLiteral("tool"), QStringLiteral("-x \"a b\""), tmp.path()));
    EXPECT_FALSE(ExeNonZyn(QStringLiteral("missing.doc"), QString(), tmp.path()));
    // Three requests gave two calls, so the missing file was turned away before it reached the
    // shell.
    ASSERT_EQ(sh->calls.size(), 2u);
    EXPECT_EQ(sh->calls[0].kind, platform::RecordingShell::Kind::OpenDocument);
    EXPECT_EQ(sh->calls[0].program, path("report.txt"));
    EXPECT_EQ(sh->calls[1].kind, platform::RecordingShell::Kind::Start);
    EXPECT_EQ(sh->calls[1].program, path("tool"));
    EXPECT_EQ(sh->calls[1].args, (QStringList{QStringLiteral("-x"), QStringLiteral("a b")}));
    EXPECT_EQ(sh->calls[1].workDir, tmp.path());

    sh->calls.clear();
    // The single call recorded below belongs to the file that exists.
    EXPECT_FALSE(OpenAsTextFile(path("missing.txt")));
    EXPECT_TRUE(OpenAsTextFile(path("report.txt")));
    ASSERT_EQ(sh->calls.size(), 1u);
    EXPECT_EQ(sh->calls[0].kind, platform::RecordingShell::Kind::OpenAsText);

    // The key is the extension without its dot.
    sh->associations = {{QStringLiteral("chm"), QStringLiteral("/usr/bin/viewer")}};
    EXPECT_EQ(ShellFindExecutable(QStringLiteral("help.chm"), tmp.path()), QStringLiteral("/usr/bin/viewer"));
    // The name is joined with the folder before the shell is asked.
    EXPECT_EQ(sh->calls.back().program, path("help.chm"));
    // An extension without an entry gives an empty text, which callers must expect.
    EXPECT_EQ(ShellFindExecutable(QStringLiteral("x.zzz"), QString()), QString());
}

// Uses the real shell class and starts real processes, unlike the tests with the recording shell.
TEST(QtShellTest, RunAndWaitGivesTheExitCodeOrTheStartFailure) {
    platform::QtShell sh;
    const platform::RunResult r =
        sh.runAndWait(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exit 3")}, QString());
    EXPECT_TRUE(r.started);
    // A program that ends with an error still counts as started, so the two values must be read
    // separately.
    EXPECT_EQ(r.exitCode, 3);
    const platform::RunResult bad = sh.runAndWait(QStringLiteral("/no/such/program"), {}, QString());
    EXPECT_FALSE(bad.started);
    EXPECT_FALSE(bad.error.isEmpty());
}

TEST(StatusBarPanels, FreeWidthIsSharedOnlyWhenThereIsSome) {
    std::vector<int> w;
    // A panel needs its text and 8 more: 2 * 50 + 2 * 8 = 116 leaves nothing to share.
    EXPECT_FALSE(EqualizePanelWidths({50, 50}, 116, w)); // exactly full
    EXPECT_FALSE(EqualizePanelWidths({50, 50}, 90, w));  // over full
    EXPECT_FALSE(EqualizePanelWidths({10, 10}, 37, w));  // share 0.5 rounds to 0
    // No panels means no share, and a division by their number must not take place.
    EXPECT_FALSE(EqualizePanelWidths({}, 500, w));
    // 39 - 36 = 3 is shared by two. Halves round to the even number, so 1.5 and the 2.5 below both
    // give 2, and a panel gets 10 + 8 + 2 = 20.
    ASSERT_TRUE(EqualizePanelWidths({10, 10}, 39, w)); // share 1.5 rounds to 2
    EXPECT_EQ(w, (std::vector<int>{20, 20}));
    ASSERT_TRUE(EqualizePanelWidths({10, 10}, 41, w)); // share 2.5 rounds to 2
    EXPECT_EQ(w, (std::vector<int>{20, 20}));
    ASSERT_TRUE(EqualizePanelWidths({30, 10, 20}, 200, w)); // (200 - 84) / 3 = 38.67 -> 39
    // The widths are text, 8 and share: 30 + 8 + 39 = 77, and likewise 57 and 67. Their sum is
    // 201, one more than the bar, because the share was rounded up.
    EXPECT_EQ(w, (std::vector<int>{77, 57, 67}));
}

TEST(StatusBarPanels, WidgetPanelsAreWidenedToTheirTexts) {
    QStatusBar bar;
    auto* a = new QLabel(QStringLiteral("Pgm: Fenro"));
    auto* b = new QLabel(QStringLiteral("User: Sample (2)"));
    // The bar becomes the parent of the labels and deletes them.
    bar.addPermanentWidget(a);
    bar.addPermanentWidget(b);
    bar.resize(600, 20);
    // Measured here because the width depends on the font of the machine.
    const int ta = a->fontMetrics().horizontalAdvance(a->text());
    const int tb = b->fontMetrics().horizontalAdvance(b->text());
    EqualizeStatusbarPanels(&bar);
    // Each panel gets at least its text and an equal share of the rest; together with the
    // gap between them they fit the bar.
    EXPECT_GE(a->minimumWidth(), ta + 8);
    EXPECT_GE(b->minimumWidth(), tb + 8);
    // What remains after the text is the same for both, so the free width was shared equally and
    // not in proportion.
    EXPECT_EQ(a->minimumWidth() - ta, b->minimumWidth() - tb);
    EXPECT_LE(a->minimumWidth() + b->minimumWidth(), 600);
    // At most 20 pixels may stay unused, which leaves room for the gap and for rounding.
    EXPECT_GT(a->minimumWidth() + b->minimumWidth(), 600 - 20);

    QStatusBar full;
    auto* c = new QLabel(QStringLiteral("a long text that does not fit"));
    full.addPermanentWidget(c);
    // Far too narrow for the label, so there is no free width.
    full.resize(10, 20);
    EqualizeStatusbarPanels(&full);
    // No width to share: the panel still holds its whole text.
    EXPECT_EQ(c->minimumWidth(), c->fontMetrics().horizontalAdvance(c->text()) + 2 * c->frameWidth() + 8);
}

TEST(RichEditHeight, LinesTimesTextHeightPlusEight) {
    QWidget form;
    QTextEdit edit;
    edit.setPlainText(QStringLiteral("one\ntwo\nthree"));
    const QFontMetrics fm(form.font());
    // The line height comes from the font of the form and not from that of the edit field.
    EXPECT_EQ(GetRichEditHeight(&form, &edit), 3 * (fm.height() + fm.leading()) + 8);
    edit.clear();
    // An empty field counts as no lines, so only the fixed 8 remains.
    EXPECT_EQ(GetRichEditHeight(&form, &edit), 8);
}

} // namespace
