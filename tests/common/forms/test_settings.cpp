// User settings: the per-user store, "ZynUser.ini" and applying the settings to a form.
#include "TestSupport.h"
#include "platform/UserStore.h"
#include "forms/uFormUtils.h"
#include "forms/udmSettings.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QStyle>
#include <QWidget>

using namespace testing_support;

namespace {

// Follows user settings between three places: the per-program user store, which names a folder;
// the ini file in that folder; and the shared UserSettings record. TdmSettings joins them: its
// constructor writes the start folder to the store, LoadSettings goes from store to file to
// record, ApplySettings carries the record to a form and the application, and SaveSettings writes
// it back. The fixture gives a test its own store and restores the shared state. The text below is
// the complete default file, compared byte for byte, so key order and line ends count.
const QByteArray kDefaultIni = "[fMain\\UserSettings]\r\n"
                               "Style=Windows\r\n"
                               "FontName=Arial\r\n"
                               "FontSize=13\r\n"
                               "Privilege=2\r\n"
                               "SplashOn=TRUE\r\n"
                               "SplashTO=150\r\n"
                               "SplashOp=127\r\n"
                               "NotificationsOn=TRUE\r\n"
                               "SettingsTop=0\r\n"
                               "SettingsLeft=0\r\n"
                               "HintTimeout=5\r\n"
                               "ConfirmExit=TRUE\r\n";

// Builds the message expected when the store cannot be opened. The key's closing backslash belongs
// to the text and stands before the quote.
QString storeMessage(const QString& app) {
    return QStringLiteral("Could not open registry key \"Software\\Brixwell Industrial\\%1\\\"").arg(app);
}

} // namespace

// The settings record, the hint pause and the application style are all shared by the whole
// program. They are noted before a test and put back after it, so a test may change them freely.
class SettingsTest : public TempDirTest {
protected:
    void SetUp() override {
        m_saved = UserSettings;
        UserSettings = TUserSettings();
        m_pause = HintHidePause();
        m_style = QApplication::style()->name();
        // The start folder must exist, because the default settings file is written into it and
        // its path is handed to TdmSettings.
        ASSERT_TRUE(QDir().mkpath(path("start")));
    }
    void TearDown() override {
        UserSettings = m_saved;
        SetHintHidePause(m_pause);
        QApplication::setStyle(m_style);
    }
    // As a member initialiser this runs before SetUp, so the store already points into the
    // temporary folder when the first TdmSettings is made.
    platform::ScopedUserStoreRoot store{path("store")};

private:
    TUserSettings m_saved;
    int m_pause = -1;
    QString m_style;
};

TEST_F(SettingsTest, TheStoreKeepsValuesPerProgram) {
    EXPECT_EQ(platform::UserKeyName(QStringLiteral("TFenro")),
              QStringLiteral("Software\\Brixwell Industrial\\TFenro\\"));
    EXPECT_EQ(platform::UserKeyFile(QStringLiteral("TFenro")), path("store/Brixwell Industrial/TFenro.conf"));
    // No value means that the key does not exist, which is different from a key without entries.
    EXPECT_FALSE(platform::ReadUserKey(QStringLiteral("TFenro")).has_value()); // no key yet

    ASSERT_TRUE(platform::WriteUserKey(QStringLiteral("TFenro"),
                                       {{QStringLiteral("StartInDir"), QStringLiteral("/a b")},
                                        {QStringLiteral("Other"), QStringLiteral("x")}}));
    // A second write merges: it replaces the value it names and leaves the others in the key.
    ASSERT_TRUE(platform::WriteUserKey(QStringLiteral("TFenro"),
                                       {{QStringLiteral("StartInDir"), QStringLiteral("/c")}}));
    const auto key = platform::ReadUserKey(QStringLiteral("TFenro"));
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key->value(QStringLiteral("StartInDir")), QStringLiteral("/c"));
    EXPECT_EQ(key->value(QStringLiteral("Other")), QStringLiteral("x")); // other values stay
    EXPECT_FALSE(platform::ReadUserKey(QStringLiteral("TRelmar")).has_value());
}

TEST_F(SettingsTest, CreationRemembersTheStartFolder) {
    // Creating the object is itself the action under test. It sets the global dmSettings, fills in
    // the settings file's path and writes the start folder and the time to the store, before any
    // load.
    TdmSettings dm(nullptr, QStringLiteral("TFenro"), path("start"));
    EXPECT_EQ(dmSettings, &dm);
    EXPECT_EQ(UserSettings.sUserSettingsFile, path("start/ZynUser.ini"));
    const auto key = platform::ReadUserKey(QStringLiteral("TFenro"));
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key->value(QStringLiteral("StartInDir")), path("start"));
    const QDateTime last = QDateTime::fromString(key->value(QStringLiteral("LastUpdate")), Qt::ISODate);
    ASSERT_TRUE(last.isValid());
    // The time cannot be known exactly, so a minute is allowed between writing it and this check.
    EXPECT_LE(last.secsTo(QDateTime::currentDateTime()), 60);
    EXPECT_EQ(dm.ReadStartInDirFromRegistry(QString()), path("start"));
    EXPECT_EQ(dlg->count(), 0);
}

TEST_F(SettingsTest, AFirstStartWritesTheDefaultsAndLoadsThem) {
    TdmSettings dm(nullptr, QStringLiteral("TFenro"), path("start"));
    ASSERT_TRUE(dm.LoadSettings(QString()));
    // No settings file existed, so LoadSettings has written one with the defaults before it read
    // the values checked below.
    ExpectSameBytes(ReadAll(path("start/ZynUser.ini")), kDefaultIni);
    EXPECT_EQ(UserSettings.sStyleName, QStringLiteral("Windows"));
    EXPECT_EQ(UserSettings.sFontName, QStringLiteral("Arial"));
    EXPECT_EQ(UserSettings.iFontSize, 13);
    EXPECT_EQ(UserSettings.iHintTO, 5);
    EXPECT_EQ(UserSettings.iPrivilege, 2);
    EXPECT_TRUE(UserSettings.bConfirmExit);
    EXPECT_TRUE(UserSettings.bShowSplash);
    EXPECT_TRUE(UserSettings.bUseNotifications);
    EXPECT_EQ(UserSettings.iSplashTO, 150);
    EXPECT_EQ(UserSettings.iSplashOp, 127);
    EXPECT_EQ(dlg->count(), 0);
}

TEST_F(SettingsTest, TheFileIsReadFromTheFolderTheStoreNames) {
    ASSERT_TRUE(QDir().mkpath(path("elsewhere")));
    // Written earlier, with its own letter case and line ends.
    ASSERT_TRUE(
        WriteAll(path("elsewhere/zynuser.ini"), "[fmain\\usersettings]\nstyle=Carbon\nFontSize=11\n"));
    TdmSettings dm(nullptr, QStringLiteral("TFenro"), path("start"));
    // This has to follow the constructor, which stores its own start folder under the same name
    // and would overwrite the entry. It also shows that LoadSettings reads the store anew and does
    // not rely on the folder given at creation.
    ASSERT_TRUE(platform::WriteUserKey(QStringLiteral("TFenro"),
                                       {{QStringLiteral("StartInDir"), path("elsewhere")}}));
    ASSERT_TRUE(dm.LoadSettings(QString()));
    // The file is found whatever its letter case and keeps its spelling, so no second
    // "ZynUser.ini" appears beside it.
    EXPECT_EQ(UserSettings.sUserSettingsFile, path("elsewhere/zynuser.ini"));
    EXPECT_EQ(UserSettings.sStyleName, QStringLiteral("Carbon"));
    EXPECT_EQ(UserSettings.iFontSize, 11);
    EXPECT_FALSE(QFileInfo::exists(path("start/ZynUser.ini")));
}

TEST_F(SettingsTest, MissingAndDamagedValuesGetTheirDefaults) {
    TUserSettings s;
    // One damaged value per key. A number must be valid as a whole and fit its type: "3x" gives
    // the default and not 3, and 99999999999 is too large. An empty value counts as missing.
    ReadUserSettingsIni("[fMain\\UserSettings]\r\n"
                        "FontSize=big\r\n"
                        "Privilege=3x\r\n"
                        "SplashOn=perhaps\r\n"
                        "SplashTO=99999999999\r\n"
                        "HintTimeout=\r\n"
                        "ConfirmExit=maybe\r\n"
                        "NotificationsOn=yes\r\n",
                        s);
    // The defaults for missing keys are not those of a new file: the style is "0" here and
    // "Windows" there, the privilege 0 and not 2, the splash screen off and not on.
    EXPECT_EQ(s.sStyleName, QStringLiteral("0"));
    EXPECT_EQ(s.sFontName, QString());
    EXPECT_EQ(s.iFontSize, 13);
    EXPECT_EQ(s.iPrivilege, 0);
    EXPECT_FALSE(s.bShowSplash);
    EXPECT_EQ(s.iSplashTO, 0);
    EXPECT_EQ(s.iHintTO, 5);
    EXPECT_TRUE(s.bConfirmExit);
    EXPECT_TRUE(s.bUseNotifications);

    // Values of another section are not ours; an empty or foreign file gives the defaults.
    ReadUserSettingsIni(
        "[Other]\r\nFontSize=9\r\n[fMain\\UserSettings]\r\nStyle=Aqua\r\n[Later]\r\nFontSize=10\r\n", s);
    // The record is used again without a reset, so this also shows that reading sets the values
    // afresh. The font size is 13, neither the 9 of the section before nor the 10 of the one
    // after.
    EXPECT_EQ(s.sStyleName, QStringLiteral("Aqua"));
    EXPECT_EQ(s.iFontSize, 13);
    // The length is given because the data starts with a zero byte, which would otherwise end it
    // at once: two bytes, a blank and seven letters make 10.
    ReadUserSettingsIni(QByteArray("\x00\xff garbage", 10), s);
    EXPECT_EQ(s.iFontSize, 13);
    EXPECT_EQ(s.sStyleName, QStringLiteral("0"));
}

TEST_F(SettingsTest, SwitchTexts) {
    // The default is chosen opposite to the wanted result for recognised words, so a match cannot
    // be mistaken for the default. The empty text and "on" are not recognised and return the
    // default. Blanks around a word are ignored.
    const struct {
        const char* text;
        bool def;
        bool want;
    } cases[] = {{"TRUE", false, true}, {"yes", false, true},   {"Y", false, true},   {"1", false, true},
                 {"-1", false, true},   {"FALSE", true, false}, {"no", true, false},  {"n", true, false},
                 {"0", true, false},    {"", true, true},       {"on", false, false}, {" Yes ", false, true}};
    for (const auto& c : cases)
        EXPECT_EQ(ReadIniBool(QString::fromLatin1(c.text), c.def), c.want) << c.text;
}

TEST_F(SettingsTest, ASaveKeepsTheRestOfTheFile) {
    // The same key name stands in two sections, and one of our keys has its own letter case and
    // blanks. Both could mislead a careless replacement.
    const QByteArray before = "; settings\r\n"
                              "[fMain]\r\n"
                              "Left=10\r\n"
                              "\r\n"
                              "[fMain\\UserSettings]\r\n"
                              "fontsize = 20\r\n"
                              "Style=Carbon\r\n"
                              "\r\n"
                              "[Other]\r\n"
                              "Style=kept\r\n";
    TUserSettings s;
    ResetUserSettings(s);
    s.iFontSize = 9;
    // The accented letter takes two bytes in UTF-8 but is expected as the single byte E9 in the
    // file, so the ini text is written in a one-byte character set.
    s.sFontName = QString::fromUtf8("Caf\u00e9");
    s.bShowSplash = false;
    s.iFrmTop = -4;
    // Keys already present keep their line and their spelling: "fontsize = 20" becomes "fontsize
    // =9", with everything up to the equals sign left alone. Missing keys are added behind them in
    // the default order, before the blank line that separates the next section. Comments and other
    // sections pass through unchanged.
    const QByteArray after = WriteUserSettingsIni(s, before);
    ExpectSameBytes(after, "; settings\r\n"
                           "[fMain]\r\n"
                           "Left=10\r\n"
                           "\r\n"
                           "[fMain\\UserSettings]\r\n"
                           "fontsize =9\r\n"
                           "Style=Windows\r\n"
                           "FontName=Caf\xe9\r\n"
                           "Privilege=2\r\n"
                           "SplashOn=FALSE\r\n"
                           "SplashTO=150\r\n"
                           "SplashOp=127\r\n"
                           "NotificationsOn=TRUE\r\n"
                           "SettingsTop=-4\r\n"
                           "SettingsLeft=0\r\n"
                           "HintTimeout=5\r\n"
                           "ConfirmExit=TRUE\r\n"
                           "\r\n"
                           "[Other]\r\n"
                           "Style=kept\r\n");
    TUserSettings back;
    // Reading the result back shows that the odd key spelling and the one-byte letter survive the
    // round trip.
    ReadUserSettingsIni(after, back);
    EXPECT_EQ(back.iFontSize, 9);
    EXPECT_EQ(back.sFontName, s.sFontName);
    EXPECT_FALSE(back.bShowSplash);
    EXPECT_EQ(back.iFrmTop, -4);

    // A file without our section gets it at its end.
    EXPECT_EQ(WriteUserSettingsIni(s, "[fMain]\r\nLeft=10\r\n").left(33),
              QByteArray("[fMain]\r\nLeft=10\r\n\r\n[fMain\\UserSe"));
}

TEST_F(SettingsTest, FontSizeIsClampedWhenAppliedAndSavedClamped) {
    TdmSettings dm(nullptr, QStringLiteral("TFenro"), path("start"));
    // The file is put in place after the constructor and before the load, with a font size above
    // the upper limit.
    ASSERT_TRUE(
        WriteAll(path("start/ZynUser.ini"), QByteArray(kDefaultIni).replace("FontSize=13", "FontSize=20")));
    ASSERT_TRUE(dm.LoadSettings(QString()));
    // Loading does not limit the size. That happens in ApplySettings, which allows 8 to 14 and
    // writes the limited value back into the record: 20 becomes 14. A later save then stores 14.
    EXPECT_EQ(UserSettings.iFontSize, 20);
    QWidget form;
    auto* child = new QLabel(QStringLiteral("x"), &form);
    dm.ApplySettings(&form);
    EXPECT_EQ(UserSettings.iFontSize, 14);
    EXPECT_EQ(form.font().pointSize(), 14);
    EXPECT_EQ(form.font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(child->font().pointSize(), 14);
    ASSERT_TRUE(dm.SaveSettings(QString()));
    // The line breaks are part of the search, so the whole line has to match and not just its
    // beginning.
    EXPECT_TRUE(ReadAll(path("start/ZynUser.ini")).contains("\r\nFontSize=14\r\n"));

    UserSettings.iFontSize = 3;
    dm.ApplySettings(&form);
    EXPECT_EQ(UserSettings.iFontSize, 8);
    EXPECT_EQ(form.font().pointSize(), 8);
    EXPECT_EQ(ClampFontSize(11), 11);
}

TEST_F(SettingsTest, HintTimeoutAndStyleAreApplied) {
    TdmSettings dm(nullptr, QStringLiteral("TFenro"), path("start"));
    ResetUserSettings(UserSettings);
    // The setting is in seconds and Qt's tool tip durations are in milliseconds, so 7 becomes
    // 7000. It goes to the program-wide pause as well as to the form and its child.
    UserSettings.iHintTO = 7;
    QWidget form;
    auto* child = new QLabel(QStringLiteral("x"), &form);
    // "0" is the plain style, also when another style is active.
    QApplication::setStyle(QStringLiteral("Windows"));
    UserSettings.sStyleName = QStringLiteral("0");
    dm.ApplySettings(&form);
    EXPECT_EQ(HintHidePause(), 7000);
    EXPECT_EQ(form.toolTipDuration(), 7000);
    EXPECT_EQ(child->toolTipDuration(), 7000);
    EXPECT_EQ(QApplication::style()->name(), QStringLiteral("fusion"));

    // A style Qt does not know falls back to the plain style, without a message.
    QApplication::setStyle(QStringLiteral("Windows"));
    UserSettings.sStyleName = QStringLiteral("Carbon");
    dm.ApplySettings(&form);
    EXPECT_EQ(QApplication::style()->name(), QStringLiteral("fusion"));
    EXPECT_EQ(dlg->count(), 0);
}

TEST_F(SettingsTest, StyleNames) {
    // The list of known styles is passed in, so the result does not depend on the styles installed
    // on the machine.
    const QStringList known{QStringLiteral("Windows"), QStringLiteral("Fusion"), QStringLiteral("Aqua")};
    const struct {
        const char* name;
        const char* want;
    } cases[] = {{"Windows", "Fusion"}, {"windows", "Fusion"}, {"0", "Fusion"},      {"", "Fusion"},
                 {"  ", "Fusion"},      {"aqua", "Aqua"},      {"Carbon", "Fusion"}, {"fusion", "Fusion"}};
    for (const auto& c : cases)
        EXPECT_EQ(QtStyleKeyFor(QString::fromLatin1(c.name), known), QString::fromLatin1(c.want)) << c.name;
}

TEST_F(SettingsTest, ResetAsksFirstWhenTold) {
    // These values are set before the object is made and are still there after it, so creating
    // TdmSettings does not reset the record.
    UserSettings.iFontSize = 9;
    UserSettings.iFrmTop = 40;
    TdmSettings dm(nullptr, QStringLiteral("TFenro"), path("start"));
    dlg->answers = {platform::Answer::No};
    EXPECT_FALSE(dm.ResetSettings(true));
    EXPECT_EQ(dlg->texts().last(),
              QStringLiteral("Are you sure you want to reset the user settings on this page?"));
    EXPECT_EQ(UserSettings.iFontSize, 9);
    // Cancel must act like No: only Yes resets the values.
    dlg->answers = {platform::Answer::Cancel};
    EXPECT_FALSE(dm.ResetSettings(true));
    EXPECT_EQ(UserSettings.iFontSize, 9);
    dlg->answers = {platform::Answer::Yes};
    EXPECT_TRUE(dm.ResetSettings(true));
    EXPECT_EQ(UserSettings.iFontSize, 13);
    EXPECT_EQ(UserSettings.iFrmTop, 40); // the window position stays
}

TEST_F(SettingsTest, AStoreThatCannotBeOpenedFallsBackToTheStartFolder) {
    // The store's folder is a file: nothing can be written or read there.
    ASSERT_TRUE(WriteAll(path("blocked"), "x"));
    // Takes over from the fixture's store root for the rest of this test.
    platform::ScopedUserStoreRoot blocked(path("blocked"));
    TdmSettings dm(nullptr, QStringLiteral("TFenro"), path("start"));
    // The constructor already writes to the store, so the first message comes before any load. The
    // test stops here if it is missing, because its text is read next.
    ASSERT_EQ(dlg->count(), 1);
    EXPECT_EQ(dlg->texts().at(0), storeMessage(QStringLiteral("TFenro")));

    // Forgets the constructor's message, so that the texts below come from LoadSettings alone.
    dlg->clear();
    ASSERT_TRUE(dm.LoadSettings(QString()));
    // The load may report the store more than once, so only the first text is fixed.
    EXPECT_GE(dlg->count(), 1);
    EXPECT_EQ(dlg->texts().at(0), storeMessage(QStringLiteral("TFenro")));
    // Not the root of the drive: the program's start folder.
    EXPECT_EQ(UserSettings.sUserSettingsFile, path("start/ZynUser.ini"));
    ExpectSameBytes(ReadAll(path("start/ZynUser.ini")), kDefaultIni);
    EXPECT_EQ(UserSettings.iFontSize, 13);
}

TEST_F(SettingsTest, AnUnwritableFileIsReported) {
    TdmSettings dm(nullptr, QStringLiteral("TFenro"), path("start"));
    ASSERT_TRUE(
        platform::WriteUserKey(QStringLiteral("TFenro"), {{QStringLiteral("StartInDir"), path("gone")}}));
    // The store names a folder that does not exist. LoadSettings does not create it, so writing
    // the default file fails and the load returns false.
    EXPECT_FALSE(dm.LoadSettings(QString()));
    EXPECT_EQ(dlg->texts().last(), QStringLiteral("Error writing %1.").arg(path("gone/ZynUser.ini")));
    EXPECT_EQ(UserSettings.iFontSize, 13); // the defaults stay in force
}
