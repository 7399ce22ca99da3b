// The messages database and the message front end.
#include "StartupTestEnv.h"
#include "messages/udmZynMsgsDb.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>

using namespace testing_support;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// One row to insert. The table member picks the table, and the others fill file_id, msg_id,
// msg_id_num, lang_code and msg_text in that order.
struct Row {
    const char* table;
    const char* file;
    int id;
    // Orders the rows of one message. In screen_text it is the number a message is selected by,
    // which is why that table has one row with 7 here and another with 7 as its msg_id.
    int line;
    int lang;
    const char* text;
};

// A small messages database: multi-line rows stored out of order, a blank first line, a
// message only in language 1, one in both languages, a file identifier with a quote, a
// screen text and the file "0" fallback of the error table (not of the text table).
const Row kRows[] = {
    {"error_text", "3", 55, 2, 1, "second line"},
    {"error_text", "3", 55, 1, 1, "first line"},
    {"error_text", "3", 55, 3, 1, "third line"},
    {"error_text", "3", 56, 1, 1, " "},
    {"error_text", "3", 56, 2, 1, "after a blank"},
    {"error_text", "1", 15, 1, 1, "Bad date"},
    {"error_text", "1", 15, 1, 2, "Fecha mala"},
    {"error_text", "1", 57, 1, 1, "Unit name needed for ggggg bbb"},
    {"error_text", "it's", 1, 1, 1, "quoted file"},
    {"error_text", "0", 0, 1, 1, "Missing message,"},
    {"error_text", "0", 0, 2, 1, "see the manual."},
    {"help_text", "p", 3, 1, 1, "First paragraph"},
    {"help_text", "p", 3, 2, 1, "goes on  here."},
    {"help_text", "p", 3, 3, 1, ""},
    {"help_text", "p", 3, 4, 1, "Second paragraph."},
    {"txt_message", "lib", 4, 1, 1, "Do you want to quit?"},
    {"screen_text", "s", 1, 7, 1, "screen seven"},
    {"screen_text", "s", 7, 1, 1, "screen by msg_id"},
};

// All six tables are created, even those without rows, because a query on a missing table is an
// error and not an empty result.
const char* const kTables[] = {"display_text", "error_text",  "help_text",
                               "int_error",    "screen_text", "txt_message"};

// Writes the test database through a separate writable connection.
bool MakeTestDb(const QString& file, bool withTextTable = true) {
    // A named connection keeps the writer apart from the default connection and from those of the
    // objects under test.
    const QString conn = QStringLiteral("test-writer");
    bool ok = true;
    {
        // The database handle and the query live in this block so that both are gone before
        // removeDatabase. Qt warns that a connection is still in use if a handle to it is left.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn);
        db.setDatabaseName(file);
        ok = db.open();
        QSqlQuery q(db);
        for (const char* t : kTables) {
            if (!withTextTable && QByteArray(t) == "txt_message") continue;
            // Once a step has failed, the && skips the later statements, and the function returns
            // false.
            ok = ok &&
                 q.exec(QStringLiteral("CREATE TABLE %1 (file_id TEXT, msg_id INTEGER, msg_id_num INTEGER, "
                                       "lang_code INTEGER, msg_text TEXT)")
                            .arg(QString::fromLatin1(t)));
        }
        for (const Row& r : kRows) {
            // The rows must be skipped along with their table, or preparing the insert would fail
            // and the whole database would count as not made.
            if (!withTextTable && QByteArray(r.table) == "txt_message") continue;
            // SQL cannot bind a table name, so it is put into the text. It comes from the
            // constants above, while the values are bound.
            ok = ok && q.prepare(QStringLiteral("INSERT INTO %1 VALUES (?, ?, ?, ?, ?)")
                                     .arg(QString::fromLatin1(r.table)));
            // The values are bound by position, so these calls must keep the order of the columns
            // in CREATE TABLE.
            q.addBindValue(QString::fromLatin1(r.file));
            q.addBindValue(r.id);
            q.addBindValue(r.line);
            q.addBindValue(r.lang);
            q.addBindValue(QString::fromLatin1(r.text));
            ok = ok && q.exec();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(conn);
    return ok;
}

// Gives each test a new, closed database object as the global one, plus a freshly written database
// file. The global that was there before is put back afterwards.
class MsgsDbTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        m_oldDm = dmZynMsgsDb;
        // The global must be empty before the object is built, because a new object takes that
        // place only when it is free.
        dmZynMsgsDb = nullptr;
        dm = std::make_unique<TdmZynMsgsDb>();
        file = path(QStringLiteral("ZynMsgsDb.db3"));
        ASSERT_TRUE(MakeTestDb(file));
    }
    void TearDown() override {
        // The object goes before the old pointer is put back, so nothing its destructor does to
        // the global can undo the restore.
        dm.reset();
        dmZynMsgsDb = m_oldDm;
        StartupTest::TearDown();
    }
    std::unique_ptr<TdmZynMsgsDb> dm;
    QString file;

private:
    TdmZynMsgsDb* m_oldDm = nullptr;
};

TEST_F(MsgsDbTest, FirstObjectBecomesTheGlobalAndStartsClosed) {
    EXPECT_EQ(dmZynMsgsDb, dm.get());
    EXPECT_FALSE(dm->Connected());
    TdmZynMsgsDb second;
    EXPECT_EQ(dmZynMsgsDb, dm.get());
    // Qt finds connections by name. With a shared name, the second object would replace the first
    // one's connection.
    EXPECT_NE(second.ConnectionName(), dm->ConnectionName());
}

// Number 55 is stored in the order 2, 1, 3 and must come back as 1, 2, 3. The type letter works in
// either case. A line break goes in front of a row only when the text gathered so far is not
// blank: for 56 that text is " ", so none is added, but with number 0 the same blank row follows
// other text and gets its break.
TEST_F(MsgsDbTest, RowsAreJoinedInLineOrder) {
    ASSERT_TRUE(dm->OpenDbConnection(file));
    EXPECT_EQ(dm->GetMsg("e", "3", "55", "1"), QStringLiteral("first line\r\nsecond line\r\nthird line"));
    // A blank first row adds no line break in front of the next one.
    EXPECT_EQ(dm->GetMsg("E", "3", "56", "1"), QStringLiteral(" after a blank"));
    // Number 0 selects every row of the file, in number and line order.
    EXPECT_EQ(dm->GetMsg("e", "3", "0", "1"),
              QStringLiteral("first line\r\nsecond line\r\nthird line\r\n \r\nafter a blank"));
    // Screen texts are selected by msg_id_num.
    EXPECT_EQ(dm->GetMsg("s", "s", "7", "1"), QStringLiteral("screen seven"));
    EXPECT_EQ(dlg->count(), 0);
}

// The search goes from the wanted language to language 1, then for errors to file "0", and last to
// a fixed sentence naming what was asked. File "9", number 99 in language 2 has no rows of its own
// and ends at file "0". The text table has no such rows, so "lib" 99 ends at the sentence.
TEST_F(MsgsDbTest, LanguageAndFallbackChain) {
    ASSERT_TRUE(dm->OpenDbConnection(file));
    const struct {
        const char* type;
        const char* fid;
        const char* id;
        const char* lang;
        QString expected;
    } cases[] = {
        {"e", "1", "15", "2", QStringLiteral("Fecha mala")},
        {"e", "1", "15", "1", QStringLiteral("Bad date")},
        {"e", "3", "55", "2",
         QStringLiteral("first line\r\nsecond line\r\nthird line")}, // language 1 instead
        {"e", "1", "15", "0", QStringLiteral("Bad date")},           // 0 is read as 1
        {"e", "1", "15", "x", QStringLiteral("Bad date")},
        {"e", "9", "99", "2", QStringLiteral("Missing message,\r\nsee the manual.")}, // file "0"
        {"t", "lib", "99", "1",
         QStringLiteral("No message available for MsgType \"t\", FID \"lib\", MID \"99\"")},
        {"q", "lib", "4", "1",
         QStringLiteral("No message available for MsgType \"q\", FID \"lib\", MID \"4\"")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dm->GetMsgStr(c.type, c.fid, c.id, c.lang), c.expected)
            << c.type << c.fid << c.id << c.lang;
    // Falling back is silent: a message that is not found brings up no dialog.
    EXPECT_EQ(dlg->count(), 0);
}

TEST_F(MsgsDbTest, FileIdentifierReachesTheDatabaseOnlyAsAValue) {
    ASSERT_TRUE(dm->OpenDbConnection(file));
    EXPECT_EQ(dm->GetMsg("e", "it's", "1", "1"), QStringLiteral("quoted file"));
    // As part of the SQL text this would match every row. As a bound value it is merely a file
    // name that no row has, so the result is empty and no error is shown.
    EXPECT_EQ(dm->GetMsg("e", "3' OR '1'='1", "0", "1"), QString());
    EXPECT_EQ(dm->GetMsg("e", "3'; DROP TABLE error_text; --", "55", "1"), QString());
    EXPECT_EQ(dlg->count(), 0);
    // Reads a known message once more, to show that the table is still there with its rows.
    EXPECT_EQ(dm->GetMsg("e", "3", "55", "1"), QStringLiteral("first line\r\nsecond line\r\nthird line"));
}

TEST_F(MsgsDbTest, ConnectionIsReadOnly) {
    // Taken before the connection opens, so the comparison at the end also covers changes made by
    // the opening itself.
    const QByteArray before = ReadAll(file);
    ASSERT_TRUE(dm->OpenDbConnection(file));
    // Runs on the object's own connection, so the refusals come from the way that connection was
    // opened.
    QSqlQuery q(dm->SQLConn());
    EXPECT_FALSE(q.exec(QStringLiteral("INSERT INTO error_text VALUES ('x', 1, 1, 1, 'new')")));
    EXPECT_FALSE(q.exec(QStringLiteral("DELETE FROM error_text")));
    q.finish();
    EXPECT_EQ(ReadAll(file), before);
}

TEST_F(MsgsDbTest, MissingOrDamagedFileIsNotConnected) {
    const QString missing = path(QStringLiteral("none/ZynMsgsDb.db3"));
    EXPECT_FALSE(dm->OpenDbConnection(missing));
    // SQLite by default creates a file that does not exist when it is opened. The checks make sure
    // that a wrong path leaves no new, empty database behind.
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_FALSE(dm->OpenDbConnection(path(QStringLiteral("other.db3"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("other.db3"))));

    const QString junk = path(QStringLiteral("junk.db3"));
    // Forty copies make 1640 bytes, well over the 100 bytes of an SQLite file header, so the file
    // is refused for its content and not for being short.
    ASSERT_TRUE(WriteAll(junk, QByteArray("this is not a database at all, only text\n").repeated(40)));
    // SQLite reads a file only when it is first used, so a bare open would succeed on this one.
    // The result false means that opening also has to read from it.
    EXPECT_FALSE(dm->OpenDbConnection(junk));
    EXPECT_FALSE(dm->Connected());

    // Not connected: each step of the chain says so, and the no-message text comes back.
    EXPECT_EQ(dm->GetMsgStr("e", "3", "55", "2"),
              QStringLiteral("No message available for MsgType \"e\", FID \"3\", MID \"55\""));
    ASSERT_GE(dlg->count(), 1);
    // How many dialogs appear depends on the steps of the chain, so only their text is fixed, not
    // their number.
    for (const QString& t : dlg->texts())
        EXPECT_EQ(t, QStringLiteral("ZynMsgs database is not connected"));
}

TEST_F(MsgsDbTest, QueryErrorsAreShownAndGatheredTextKept) {
    const QString noText = path(QStringLiteral("notext.db3"));
    // Made without txt_message, so a text query meets a missing table while the other tables still
    // work.
    ASSERT_TRUE(MakeTestDb(noText, false));
    ASSERT_TRUE(dm->OpenDbConnection(noText));
    EXPECT_EQ(dm->GetMsg("t", "lib", "4", "1"), QString());
    ASSERT_EQ(dlg->count(), 1);
    EXPECT_TRUE(dlg->texts()[0].startsWith(
        QStringLiteral("Error getting \"t\" message string\r\nSELECT * FROM txt_message")));
    EXPECT_TRUE(dlg->texts()[0].contains(QStringLiteral("no such table")));
    // Cleared so that the next count covers the conversion error alone.
    dlg->clear();

    // The number is checked as an integer: "5x" gives one dialog and an empty result, and no
    // exception reaches the caller.
    EXPECT_EQ(dm->GetMsg("e", "3", "5x", "1"), QString());
    ASSERT_EQ(dlg->count(), 1);
    EXPECT_TRUE(dlg->texts()[0].endsWith(QStringLiteral("('5x' is not a valid integer value)")));
}

// ---- the front end ----

TEST_F(MsgsDbTest, FrontEndOpensTheDatabaseOfTheLoadedShop) {
    // The path alone is not enough: while the shop does not count as loaded, the front end does
    // not open the file, although it exists.
    Shop.ZynMsgsDbFile = file;
    EXPECT_EQ(GetZynErr(15, QStringLiteral("1")), QStringLiteral("ZynMsgsDb not connected"));
    EXPECT_FALSE(dm->Connected());

    Shop.IsShopLoaded = true;
    Shop.ZynMsgsDbFile = path(QStringLiteral("missing.db3"));
    EXPECT_EQ(GetTxtMsg(4, QStringLiteral("lib")), QStringLiteral("ZynMsgsDb not connected"));

    // The failed attempt just before is not remembered, so the next call tries again with the new
    // path and connects.
    Shop.ZynMsgsDbFile = file;
    EXPECT_EQ(TxtMsg(QStringLiteral("lib"), 4), QStringLiteral("Do you want to quit?"));
    EXPECT_TRUE(dm->Connected());

    // A blank language is the configured one; without a configuration it is 1.
    EXPECT_EQ(GetZynErr(15, QStringLiteral("1")), QStringLiteral("Bad date"));
    TZynIni ini;
    ini.SetLang_Code(2);
    // A blank language now means 2, while a language given in the call still wins, as the last
    // check shows.
    Shop.xIni = &ini;
    EXPECT_EQ(GetZynErr(15, QStringLiteral("1")), QStringLiteral("Fecha mala"));
    EXPECT_EQ(GetZynErr(15, QStringLiteral("1"), QStringLiteral("1")), QStringLiteral("Bad date"));
}

TEST_F(MsgsDbTest, SiteWordsAreFilledInTrimmedWhenTheConfigurationIsThere) {
    ASSERT_TRUE(dm->OpenDbConnection(file));
    // Without site words the placeholders stay in the text as they are stored.
    EXPECT_EQ(GetZynErr(57, QStringLiteral("1")), QStringLiteral("Unit name needed for ggggg bbb"));
    TSiteWords w;
    w.Aorg = QStringLiteral("Grade");
    w.Bin = QStringLiteral("Lot");
    // The lambda holds its own copy of the words, so it stays usable after the local variable is
    // gone.
    SetSiteWordsProvider([w] { return std::optional<TSiteWords>(w); });
    EXPECT_EQ(GetZynErr(57, QStringLiteral("1")), QStringLiteral("Unit name needed for Grade Lot"));
}

TEST_F(MsgsDbTest, HelpTextReflow) {
    ASSERT_TRUE(dm->OpenDbConnection(file));
    EXPECT_EQ(GetZynHelp(3, QStringLiteral("p")),
              QStringLiteral("First paragraph\r\ngoes on  here.\r\n\r\nSecond paragraph."));
    // Reflowing turns a single line break into a blank and a run of blanks into one, so "goes on
    // here." loses its double blank. The empty row stands between two breaks, and these are kept
    // as the paragraph gap.
    EXPECT_EQ(GetZynHelp(3, QStringLiteral("p"), true),
              QStringLiteral("First paragraph goes on here.\r\n\r\nSecond paragraph."));
    EXPECT_EQ(ReflowHelpText(QStringLiteral("a\r\n\r\nb\r\nc        d")), QStringLiteral("a\r\n\r\nb c d"));
}

TEST_F(MsgsDbTest, HelpDialogHasTitleAndProgramFooter) {
    ASSERT_TRUE(dm->OpenDbConnection(file));
    Prog.ExeName = QStringLiteral("TFenro");
    Prog.FileVer = QStringLiteral("1.0.0.0");
    // Number 4 of "lib" exists only in the text table. The dialog still appears, with the
    // no-message sentence as its body, and returns mrOk.
    EXPECT_EQ(ZynHelp(4, QStringLiteral("lib")), mrOk); // not a help text: the file "0" has none
    ASSERT_EQ(dlg->count(), 1);
    EXPECT_EQ(dlg->shown[0].kind, platform::MsgKind::Information);
    EXPECT_EQ(dlg->texts()[0],
              QStringLiteral("Zyn Help Message # 4 File \"lib\"\n\n"
                             "No message available for MsgType \"h\", FID \"lib\", MID \"4\"\r\n\r\n"
                             "TFenro\r\nVersion: 1.0.0.0 [fenro.Main]"));
}

TEST_F(MsgsDbTest, ErrorDialogAnswers) {
    ASSERT_TRUE(dm->OpenDbConnection(file));
    Prog.ExeName = QStringLiteral("tLodrex");
    Prog.FileVer = QStringLiteral("1.0.0.0");
    // The answers are used up one per dialog: the first call gets Retry and the second Ignore.
    dlg->answers = {platform::Answer::Retry, platform::Answer::Ignore};
    EXPECT_EQ(ZynErr(15, QStringLiteral("1")), mrRetry);
    EXPECT_EQ(ZynErr(15, QStringLiteral("1")), mrIgnore);
    // Retry and Ignore only go back to the caller; neither asks for the program to end.
    EXPECT_TRUE(exits.empty());
    EXPECT_EQ(dlg->texts()[0], QStringLiteral("Zyn Error Message # 15 File 1\n\nBad date\r\n\r\n"
                                              "tLodrex\r\nVersion: 1.0.0.0 [fenro.Main]"));

    // Abort asks for the end with 93 and still returns to the caller; no stop line.
    LogFileDir = tmp.path();
    dlg->answers = {platform::Answer::Abort};
    bool returned = false;
    // The flag becomes true only if ZynErr comes back. Callers must therefore handle mrAbort
    // themselves, since code after the call still runs.
    returned = ZynErr(15, QStringLiteral("1")) == mrAbort;
    EXPECT_TRUE(returned);
    EXPECT_EQ(exits, std::vector<int>{93});
    EXPECT_FALSE(QFile::exists(StartupLogFileName()));
}

TEST_F(MsgsDbTest, ErrorDialogWithoutDatabase) {
    Shop.IsShopLoaded = true;
    Shop.ZynMsgsDbFile = path(QStringLiteral("missing.db3"));
    // A database that cannot be opened does not suppress the dialog; the reason takes the place of
    // the message text. No answer is queued here, and the result is mrIgnore.
    EXPECT_EQ(ZynErr(55, QStringLiteral("3")), mrIgnore);
    ASSERT_EQ(dlg->count(), 1);
    EXPECT_TRUE(dlg->texts()[0].startsWith(
        QStringLiteral("Zyn Error Message # 55 File 3\n\nZynMsgsDb not connected\r\n")));
}

TEST(FixMsg, ReplacementsInOrder) {
    // Several words carry trailing blanks, so the same placeholder gives different results with
    // and without trimming: "Grd  " becomes "Grd" or stays five characters wide.
    TSiteWords w;
    w.Aorg = QStringLiteral("Grd  ");
    w.Heat_txt = QStringLiteral("Heat  ");
    w.Prtlb = QStringLiteral("Print ");
    w.Def_melt_dev = QStringLiteral("Furnace");
    w.Bin = QStringLiteral("Bin");
    w.Akg = QStringLiteral("kg");
    // A blank currency sign trims to nothing, so "in $ or $$" keeps only the blanks around the
    // signs.
    w.Dollar_sign = QStringLiteral(" ");
    w.vc_mars = QStringLiteral("Marsh     ");
    w.vc_total = QStringLiteral("Total     ");
    // The placeholders are case-sensitive and are replaced wherever they occur, so ten g's give
    // the word twice. The split forms spread a word around the hyphen: "b-bb" with "Bin" gives
    // "B-in", and "2-22" with "Marsh" gives "M-ar", the first character and then the next two.
    const struct {
        const char* in;
        bool trim;
        const char* out;
    } cases[] = {
        {"ggggg code", true, "Grd code"},
        {"ggggg code", false, "Grd   code"},
        {"hhhhhh|wwwwww|fffffff", true, "Heat|Print|Furnace"},
        {"hhhhhh|wwwwww", false, "Heat  |Print "},
        {"bbb and b-bb", true, "Bin and B-in"},
        {"per ## in $ or $$", true, "per kg in  or "},
        {"2222222222 2-22 tttttttttt", true, "Marsh M-ar Total"},
        {"2222222222|tttttttttt", false, "Marsh     |Total     "},
        {"GGGGG and gggg stay", true, "GGGGG and gggg stay"},
        {"gggggggggg twice", true, "GrdGrd twice"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FixMsg(QString::fromLatin1(c.in), c.trim, w), QString::fromLatin1(c.out)) << c.in;

    // The lot word with trailing blanks stays whole without trimming.
    w.Bin = QStringLiteral("L  ");
    EXPECT_EQ(FixMsg(QStringLiteral("[bbb]"), false, w), QStringLiteral("[L  ]"));
    EXPECT_EQ(FixMsg(QStringLiteral("[bbb]"), true, w), QStringLiteral("[L]"));
    // The split site word needs more than 2 characters.
    w.vc_mars = QStringLiteral("Ma");
    EXPECT_EQ(FixMsg(QStringLiteral("2-22"), true, w), QStringLiteral("2-22"));
}

TEST(FixMsg, WithoutConfigurationTheTextStays) {
    // Setting a provider returns the one before it. This test has no fixture to restore it, so it
    // is kept here and put back at the end.
    const TSiteWordsProvider old = SetSiteWordsProvider({});
    EXPECT_EQ(FixMsg(QStringLiteral("ggggg bbb $"), true), QStringLiteral("ggggg bbb $"));
    // A provider that is set but has no words to give must act like no provider at all.
    SetSiteWordsProvider([] { return std::optional<TSiteWords>(); });
    EXPECT_EQ(FixMsg(QStringLiteral("ggggg bbb $"), true), QStringLiteral("ggggg bbb $"));
    SetSiteWordsProvider(old);
}

TEST(FixNul, NulBecomesBlank) {
    // A QString keeps its length apart from its content, so it can hold NUL inside and at the end.
    // Each becomes one blank and the length stays at five.
    const QString s = QStringLiteral("ab") + QChar(0) + QStringLiteral("c") + QChar(0);
    EXPECT_EQ(FixNul(s), QStringLiteral("ab c "));
}

// ---- the sample installation's database ----

TEST_F(MsgsDbTest, SampleDatabaseHoldsTheCitedMessages) {
    loadInstallation();
    ASSERT_TRUE(ZynMsgsLoaded());
    // Folder and file name are joined directly, so HelpDir must end with a path separator.
    EXPECT_EQ(dm->DbFile(), ZynIni.HelpDir() + QStringLiteral("ZynMsgsDb.db3"));
    TSiteWords w;
    w.Aorg = QStringLiteral("Grade");
    w.Bin = QStringLiteral("Lot");
    // Fixed words make the expected texts below independent of the words in the sample plant's
    // configuration.
    SetSiteWordsProvider([w] { return std::optional<TSiteWords>(w); });
    const struct {
        const char* type;
        const char* file;
        int id;
    } cited[] = {{"e", "3", 55}, {"t", "lib", 4}, {"e", "3", 96}, {"e", "1", 15},   {"e", "1", 57},
                 {"e", "2", 57}, {"e", "2", 58},  {"h", "p", 3},  {"t", "mix", 148}};
    for (const auto& c : cited)
        for (const char* lang : {"1", "2"}) {
            // Goes through the front end, so the site words are filled in as well as the text
            // being looked up.
            const QString m = GetMsg(QString::fromLatin1(c.type), QString::fromLatin1(c.file),
                                     QString::number(c.id), QString::fromLatin1(lang));
            EXPECT_FALSE(m.startsWith(QStringLiteral("No message available"))) << c.type << c.file << c.id;
            // A placeholder left in the text would mean that the site words were not applied to
            // this message.
            EXPECT_FALSE(m.contains(QStringLiteral("ggggg")) || m.contains(QStringLiteral("bbb")));
        }
    EXPECT_EQ(GetZynErr(55, QStringLiteral("3")),
              QStringLiteral("User numbers of 50 and above may not change Grade data."));
    EXPECT_EQ(GetZynErr(55, QStringLiteral("3"), QStringLiteral("2")),
              QStringLiteral("Los números de usuario de 50 o más no pueden cambiar datos de Grade."));
    // No message has the number 999, so this is the sample database's own fallback text and not
    // the built-in sentence.
    EXPECT_EQ(GetZynErr(999, QStringLiteral("3")),
              QStringLiteral("This error message is missing from the messages database."));
    EXPECT_EQ(dlg->count(), 0);
}

} // namespace

namespace {

// The default exit hook leaves the application's event loop with the code: at once inside
// the loop, and before the loop runs as soon as it starts.
TEST(ExitHook, DefaultLeavesTheEventLoopWithTheCode) {
    // An empty hook puts the default behaviour in force. The hook set before is kept, so that the
    // other tests get it back.
    const TExitHook old = SetExitHook({});
    // A guard so that a fault cannot hang the suite.
    QTimer guard;
    guard.setSingleShot(true);
    // Ends the loop with -1 after ten seconds, so a lost exit request shows as a wrong code and
    // not as a hang.
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(-1); });

    // Qt ignores an exit request made while no event loop is running, so the default hook has to
    // hold the request until the loop starts.
    ZynExit(93); // before the loop
    guard.start(10000);
    EXPECT_EQ(QCoreApplication::exec(), 93);

    // A timer of 0 fires once the loop is processing events, which makes this call come from
    // inside it.
    QTimer::singleShot(0, [] { ZynExit(93); }); // inside the loop
    // Starting the guard again gives the second loop its full ten seconds.
    guard.start(10000);
    EXPECT_EQ(QCoreApplication::exec(), 93);
    guard.stop();
    SetExitHook(old);
}

} // namespace
