// The spool print buffer.
#include "TestSupport.h"
#include "platform/Shell.h"
#include "forms/uSpool.h"

#include <QDir>

using namespace testing_support;

class SpoolTest : public TempDirTest {
protected:
    platform::ScopedRecordingShell shell;
};

TEST_F(SpoolTest, InsertSaveAndShow) {
    TSpoolFile s(path("Spool.txt"));
    s.Write(QStringLiteral("one"));
    s.Write(QStringLiteral("two"));
    s.Write(QStringLiteral("three"));
    s.Write(QStringLiteral("first"), 0);
    s.BlankLine(2);
    s.Write(QString::fromUtf8("last \u20ac"), 99);
    EXPECT_EQ(s.Lines(), (QStringList{"first", "one", " ", "two", "three", QString::fromUtf8("last \u20ac")}));
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(ReadAll(path("Spool.txt")), QByteArray("first\r\none\r\n \r\ntwo\r\nthree\r\nlast \x80\r\n"));

    // Asked and answered No: the file and the buffer stay.
    s.Write(QStringLiteral("more"));
    dlg->answers = {platform::Answer::No};
    EXPECT_FALSE(s.Save(QString(), true));
    EXPECT_EQ(dlg->texts().last(), QStringLiteral("\"%1\" Already Exists. Overwrite It?").arg(path("Spool.txt")));
    EXPECT_EQ(s.Count(), 7);
    EXPECT_FALSE(ReadAll(path("Spool.txt")).contains("more"));

    // Show saves, opens the file as text and empties the buffer.
    EXPECT_TRUE(s.Show(true, true));
    EXPECT_TRUE(ReadAll(path("Spool.txt")).contains("more"));
    EXPECT_EQ(s.Count(), 0);
    ASSERT_EQ(shell->calls.size(), 1u);
    EXPECT_EQ(shell->calls[0].kind, platform::RecordingShell::Kind::OpenAsText);
    EXPECT_EQ(shell->calls[0].program, path("Spool.txt"));
}

TEST_F(SpoolTest, ShowWithoutAFileOpensNothingAndStillClears) {
    TSpoolFile s(path("never.txt"));
    s.Write(QStringLiteral("x"));
    s.Show(false, true);
    EXPECT_EQ(s.Count(), 0);
    EXPECT_TRUE(shell->calls.empty());
    EXPECT_EQ(TSpoolFile(QStringLiteral("  ")).Filename(), QStringLiteral("Spool.txt"));
}

TEST_F(SpoolTest, AWriteErrorIsReportedAndKeepsTheLines) {
    TSpoolFile s(path("no/folder/Spool.txt"));
    s.Write(QStringLiteral("kept"));
    EXPECT_FALSE(s.Save());
    EXPECT_EQ(dlg->texts().last(), QStringLiteral("Error writing %1.").arg(path("no/folder/Spool.txt")));
    EXPECT_EQ(s.Lines(), QStringList{QStringLiteral("kept")});
    EXPECT_FALSE(s.Write(QStringLiteral("now"), -1, true));
    EXPECT_EQ(s.Count(), 2);
}

// The lines are kept as the file's bytes: empty lines, a line holding CR or LF, characters of
// the code page and characters it has no byte for (written "?", given back as written), also
// when a line is inserted before them.
TEST_F(SpoolTest, LinesComeBackAsWrittenAndAreSavedAsCodePageBytes) {
    TSpoolFile s(path("Spool.txt"));
    const QStringList lines = {QString(), QStringLiteral("a\r\nb"), QStringLiteral("cr\r"), QString::fromUtf8("caf\u00e9 \u20ac 5\u00b0"),
                               QString::fromUtf8("\u6f22\u5b57 ok"), QStringLiteral("\tend "), QString::fromUtf8("\U0001F600")};
    for (const QString& l : lines) s.Write(l);
    s.Write(QStringLiteral("top"), 0);
    s.Write(QString::fromUtf8("\u0100 mid"), 5);
    QStringList want = lines;
    want.insert(0, QStringLiteral("top"));
    want.insert(5, QString::fromUtf8("\u0100 mid"));
    EXPECT_EQ(s.Lines(), want);
    EXPECT_EQ(s.Count(), want.size());
    for (int i = 0; i < want.size(); ++i) EXPECT_EQ(s.Line(i), want[i]) << i;
    EXPECT_EQ(s.Line(-1), QString());
    EXPECT_EQ(s.Line(s.Count()), QString());
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(ReadAll(path("Spool.txt")), QByteArray("top\r\n\r\na\r\nb\r\ncr\r\r\ncaf\xe9 \x80 5\xb0\r\n? mid\r\n?? ok\r\n\tend \r\n?\r\n"));
    s.Clear();
    EXPECT_EQ(s.Count(), 0);
    EXPECT_TRUE(s.Lines().isEmpty());
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(ReadAll(path("Spool.txt")), QByteArray());
}

// The program-wide buffer has a file name from the start (it is built after the default name).
TEST(SpoolGlobal, StartsWithTheDefaultName) {
    EXPECT_FALSE(Spool.Filename().isEmpty());
}
