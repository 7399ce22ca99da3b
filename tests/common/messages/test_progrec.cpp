// The program record, version information and the installation's site settings.
#include "StartupTestEnv.h"
#include "messages/uFileVer.h"
#include "messages/uZynLogging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

using namespace testing_support;

namespace {

// Checks the program record, the search for help files, the dump of the record to the logs,
// version information and the site settings file. Some tests read the global Prog, others fill a
// TProgRec of their own. Tests that write files mostly do so below a temporary directory, and the
// help file tests move the current directory there first because the search tries relative places.
// Version values are shared by the TFileInfo objects and come from a reader that can be replaced,
// so their fixture resets both after each test.
TEST(ProgRec, VersionTextsComeFromTheProjectVersion) {
    EXPECT_EQ(
        Prog.FileVer,
        QStringLiteral("%1.%2.%3.0").arg(ZYN_VERSION_MAJOR).arg(ZYN_VERSION_MINOR).arg(ZYN_VERSION_PATCH));
    EXPECT_EQ(Prog.ProdVer, QStringLiteral(ZYN_VERSION_TEXT));
    EXPECT_EQ(Prog.ProdName, QStringLiteral("ZYN"));
    EXPECT_FALSE(Prog.CopyRight.isEmpty());
    EXPECT_EQ(Prog.ExeName, QFileInfo(QCoreApplication::applicationFilePath()).fileName());
}

TEST(ProgRec, FormCaption) {
    TProgRec p;
    p.SysNam = QStringLiteral("Material Editor");
    // Both texts are trimmed before they are tested for being empty, so a company of three blanks
    // adds no separator. The company follows two blanks, a dash and three blanks, with or without
    // a part in parentheses before it.
    const struct {
        const char* sub;
        const char* company;
        const char* caption;
    } cases[] = {
        {"", "", "Material Editor"},
        {"  ", "   ", "Material Editor"},
        {"View", "", "Material Editor (View)"},
        {" View ", " Acme Steel ", "Material Editor (View)  -   Acme Steel"},
        {"", "Acme Steel", "Material Editor  -   Acme Steel"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(p.FormCaption(QString::fromLatin1(c.sub), QString::fromLatin1(c.company)),
                  QString::fromLatin1(c.caption));
}

class HelpFileTest : public StartupTest {
protected:
    // The parent folders are made first, so a test can name a deep path at once. A failed
    // assertion returns only from this helper and does not by itself end the calling test.
    void put(const QString& rel) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path(rel)).path()));
        ASSERT_TRUE(WriteAll(path(rel), "help"));
    }
};

TEST_F(HelpFileTest, SearchOrder) {
    // The current directory is three levels down: tmp/a/b/c.
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("a/b/c"))));
    // The parent folders are searched relative to the current directory, so this must come before
    // the first search. Hits there are returned in relative form, such as ../../WFenro.hlp, while
    // a hit in the current directory itself comes back as a full path.
    ASSERT_TRUE(QDir::setCurrent(path(QStringLiteral("a/b/c"))));
    const QString helpDir = path(QStringLiteral("help")) + QLatin1Char('/');
    TProgRec p;
    // Starts with old text to prove that a failed search empties the result instead of leaving the
    // previous one.
    QString found = QStringLiteral("stale");
    EXPECT_FALSE(p.FindHelpFile(QStringLiteral("WFenro.hlp"), helpDir, found));
    EXPECT_EQ(found, QString());

    // Each place found when it is the only one, later places first so each step shadows
    // the one before.
    put(QStringLiteral("Help/WFenro.hlp")); // ../../Help relative to tmp/a/b/c is tmp/a/Help
    put(QStringLiteral("a/Help/WFenro.hlp"));
    ASSERT_TRUE(p.FindHelpFile(QStringLiteral("WFenro.hlp"), helpDir, found));
    EXPECT_EQ(found, QStringLiteral("../../Help/WFenro.hlp"));
    put(QStringLiteral("a/WFenro.hlp"));
    ASSERT_TRUE(p.FindHelpFile(QStringLiteral("WFenro.hlp"), helpDir, found));
    EXPECT_EQ(found, QStringLiteral("../../WFenro.hlp"));
    put(QStringLiteral("a/b/WFENRO.HLP")); // letter case is ignored; the name on disk is given
    ASSERT_TRUE(p.FindHelpFile(QStringLiteral("WFenro.hlp"), helpDir, found));
    EXPECT_EQ(found, QStringLiteral("../WFENRO.HLP"));
    put(QStringLiteral("a/b/c/WFenro.hlp"));
    ASSERT_TRUE(p.FindHelpFile(QStringLiteral("WFenro.hlp"), helpDir, found));
    EXPECT_EQ(found, path(QStringLiteral("a/b/c/WFenro.hlp")));
    // The help directory comes before all the places filled so far. From first to last the order
    // is help directory, current directory, parent, grandparent and the grandparent's Help folder.
    put(QStringLiteral("help/WFenro.hlp"));
    ASSERT_TRUE(p.FindHelpFile(QStringLiteral("WFenro.hlp"), helpDir, found));
    EXPECT_EQ(found, helpDir + QStringLiteral("WFenro.hlp"));
    // A help directory written the Windows way.
    ASSERT_TRUE(p.FindHelpFile(QStringLiteral("WFenro.hlp"),
                               QString(helpDir).replace(QLatin1Char('/'), QLatin1Char('\\')), found));
    // The result has forward slashes although the directory was passed with backslashes, so
    // callers can compare it with Qt paths.
    EXPECT_EQ(found, helpDir + QStringLiteral("WFenro.hlp"));
}

TEST_F(HelpFileTest, BlankHelpDirectoryStillFindsTheExecutablesFolder) {
    ASSERT_TRUE(QDir::setCurrent(tmp.path()));
    // The executable's folder is shared by every run of the tests; the process id keeps runs at
    // the same time from finding or deleting each other's file.
    const QString name = QStringLiteral("zyn-test-%1.hlp").arg(QCoreApplication::applicationPid());
    const QString atExe = QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
    ASSERT_TRUE(WriteAll(atExe, "help"));
    TProgRec p;
    QString found;
    const bool ok = p.FindHelpFile(name, QString(), found);
    // This file lies outside the temporary directory and would stay behind. It is removed as soon
    // as the search is done, before any expectation, and the outcome is kept in ok.
    QFile::remove(atExe);
    EXPECT_TRUE(ok);
    EXPECT_EQ(found, atExe);
    // A blank name must fail and not match one of the searched folders.
    EXPECT_FALSE(p.FindHelpFile(QString(), QString(), found));
}

TEST_F(HelpFileTest, LogItDump) {
    ASSERT_TRUE(QDir::setCurrent(tmp.path()));
    TProgRec p;
    p.PgmVal = 12;
    p.Pgm = QStringLiteral("F");
    p.SysPgm = QStringLiteral("fenro");
    p.ExeName = QStringLiteral("TFenro");
    // ExeDir gets a text that is easy to look for, so that the dump can be shown to leave this
    // field out.
    p.ExeDir = QStringLiteral("not listed");
    p.LogIt(false, false);
    const QStringList log = programLog();
    // One heading, 17 field lines and the closing rule make 19.
    ASSERT_EQ(log.size(), 19);
    // Drops everything up to the first tab. A line without a tab stays whole, since indexOf gives
    // -1 and the cut then starts at 0.
    auto text = [](const QString& line) { return line.mid(line.indexOf(QLatin1Char('\t')) + 1); };
    EXPECT_EQ(text(log[0]), QStringLiteral("Program Startup"));
    EXPECT_EQ(text(log[1]), QStringLiteral("  PgmVal        12"));
    EXPECT_EQ(text(log[2]), QStringLiteral("  Pgm           F"));
    EXPECT_EQ(text(log[3]), QStringLiteral("  SysPgm        fenro"));
    EXPECT_EQ(text(log[17]), QStringLiteral("  ExeName       TFenro"));
    EXPECT_EQ(text(log[18]), QString(72, QLatin1Char('-')));
    EXPECT_FALSE(log.join(QLatin1Char('\n')).contains(QStringLiteral("not listed")));
    // The field lines end with a blank.
    EXPECT_TRUE(ReadAll(GetLogFilename(QString())).contains("  ExeName       TFenro \r\n"));

    // To the debug log: everything but the closing line.
    p.LogIt(true, true);
    const QStringList dbg = FileLines(DbgFilename());
    ASSERT_EQ(dbg.size(), 18);
    EXPECT_TRUE(dbg[0].endsWith(QStringLiteral("Program Startup")));
    // The second dump still adds one line to the program log, from 19 to 20, while its 18 lines go
    // to the debug log.
    EXPECT_EQ(programLog().size(), 20);
}

// ---- version information ----

class VersionTest : public ::testing::Test {
protected:
    // The reader and the values outlast a test. The reader is taken away first, so that the
    // running program's file is then set without going through the test's lambda.
    void TearDown() override {
        SetVersionResourceReader({});
        TFileInfo().SetFileName(QCoreApplication::applicationFilePath());
    }
};

// Missing parts count as 0, and a part that is no number becomes 0 without moving the ones after
// it: "1.x.2" gives 1, 0, 2, 0.
TEST(FileVersion, SplitIntoFourNumbers) {
    const struct {
        const char* text;
        int v[4];
    } cases[] = {{"12.9.0.23", {12, 9, 0, 23}},
                 {"12.9", {12, 9, 0, 0}},
                 {" 3 ", {3, 0, 0, 0}},
                 {"", {0, 0, 0, 0}},
                 {"1.x.2", {1, 0, 2, 0}}};
    for (const auto& c : cases) {
        // Starting from -1 shows that all four results are written, even for an empty text.
        int a = -1, b = -1, r = -1, d = -1;
        SplitFileVersion(QString::fromLatin1(c.text), a, b, r, d);
        EXPECT_EQ((std::vector<int>{a, b, r, d}), (std::vector<int>{c.v[0], c.v[1], c.v[2], c.v[3]}))
            << c.text;
    }
}

TEST_F(VersionTest, ResourceKeysAndFallbacks) {
    QTemporaryDir dir;
    const QString withRes = dir.path() + QStringLiteral("/tool.exe");
    const QString without = dir.path() + QStringLiteral("/plain.dat");
    ASSERT_TRUE(testing_support::WriteAll(withRes, QByteArray(1234567, 'x')));
    ASSERT_TRUE(testing_support::WriteAll(without, "x"));
    // The path is captured by value because the reader is stored and called later, from
    // SetFileName. An empty optional means that the file has no version resource.
    SetVersionResourceReader([withRes](const QString& f) -> std::optional<TVersionResource> {
        if (f != withRes) return std::nullopt;
        return TVersionResource{{QStringLiteral("FileVersion"), QStringLiteral(" 12.9 ")},
                                {QStringLiteral("Copyright"), QStringLiteral("(c) Someone")},
                                {QStringLiteral("ProductName"), QStringLiteral("Tool")}};
    });
    TFileInfo fi;
    fi.SetFileName(withRes);
    EXPECT_EQ(fi.FileNameStub(), QStringLiteral("tool.exe"));
    // The text " 12.9 " is trimmed and split as above, so revision and build are 0.
    EXPECT_EQ((std::vector<int>{fi.Major(), fi.Minor(), fi.Revision(), fi.Build()}),
              (std::vector<int>{12, 9, 0, 0}));
    EXPECT_EQ(fi.LegalCopyright(), QStringLiteral("(c) Someone"));
    EXPECT_EQ(fi.ProductName(), QStringLiteral("Tool"));
    EXPECT_EQ(fi.CompanyName(), QString()); // a missing key is empty
    EXPECT_EQ(fi.FileSize(), 1234567);
    EXPECT_EQ(fi.FileSizeStr(), QStringLiteral("1,234,567"));
    // The date is the moment the file was written, so only the shape of the text can be checked.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d$"))
                    .match(fi.FileDateStr())
                    .hasMatch())
        << fi.FileDateStr().toStdString();

    // Values are shared: another object sees the same; a file without a resource keeps them.
    TFileInfo other;
    other.SetFileName(without);
    // Name and size follow the new file even without a resource. The shared record then holds
    // plain.dat and 1 byte beside the version and product of tool.exe.
    EXPECT_EQ(fi.FileNameStub(), QStringLiteral("plain.dat"));
    EXPECT_EQ(fi.ProductName(), QStringLiteral("Tool"));
    EXPECT_EQ(fi.Major(), 12);
    EXPECT_EQ(fi.FileSizeStr(), QStringLiteral("1"));
}

// ---- site settings ----

TEST_F(HelpFileTest, SiteSettingsFile) {
    TZynSite site;
    EXPECT_TRUE(LoadZynSite(tmp.path(), site)); // missing: empty and 0
    EXPECT_EQ(site.CompanyName, QString());
    EXPECT_EQ(site.CompNoStr(), QStringLiteral("000"));

    // Blank lines and lines that begin with ; or # are skipped, and unknown keys are ignored. Keys
    // match in any letter case, and blanks around key and value are cut, but the comma and
    // ampersand inside the value stay.
    ASSERT_TRUE(WriteAll(
        path(QStringLiteral("zynsite.ini")),
        "; comment\r\n\r\n# another\r\n companyname = Acme, Steel & Co \r\nSERIALNUMBER=42\r\nOther=1\r\n"));
    ASSERT_TRUE(LoadZynSite(tmp.path(), site));
    EXPECT_EQ(site.CompanyName, QStringLiteral("Acme, Steel & Co"));
    EXPECT_EQ(site.SerialNo, 42);
    // The number is filled with zeros to three digits: 42 gives 042, and 0 gave 000 above.
    EXPECT_EQ(site.CompNoStr(), QStringLiteral("042"));

    site.CompanyName = QStringLiteral("Fundici\u00f3n Norte");
    site.SerialNo = 7;
    // Saving writes the file anew: the earlier comments and the key Other are gone. The accented
    // letter is one byte, F3, where UTF-8 would need two.
    ASSERT_TRUE(SaveZynSite(tmp.path(), site));
    ExpectSameBytes(
        ReadAll(path(QStringLiteral("zynsite.ini"))),
        QByteArray(
            "; Installation settings of this site\r\nCompanyName=Fundici\xf3n Norte\r\nSerialNumber=7\r\n"));
    // Without a second argument the settings go into the global ZynSite.
    ASSERT_TRUE(LoadZynSite(tmp.path()));
    EXPECT_EQ(ZynSite.CompanyName, QStringLiteral("Fundici\u00f3n Norte"));
    EXPECT_EQ(ZynSite.SerialNo, 7);
}

} // namespace
