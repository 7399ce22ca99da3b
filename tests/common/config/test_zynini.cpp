// The installation configuration zyn.ini and the company list zynsn.ini.
#include "SampleInstall.h"
#include "TestSupport.h"
#include "platform/FileAttributes.h"
#include "config/uZynCommon.h"
#include "config/uZynIni.h"
#include "config/uZynSnIni.h"

#include <QDir>
#include <QFile>

using namespace testing_support;

namespace {

// A whole zyn.ini as the writer lays it out (every column by hand).
const QByteArray kCanonical = "C:\\ZYN\\DATA\\\r\n"
                              "winC C05 Jane Smith     12wyn32;\r\n"
                              "C:\\ZYN\\LOGS\\\r\n"
                              "TUQ   AREA51      \r\n"
                              " 0000000255 0016776960 0016777215\r\n"
                              "C:\\ZYN\\GLOG\\\r\n"
                              "C:\\ZYN\\MLOG\\\r\n"
                              "C:\\ZYN\\ARCH\\\r\n"
                              "C:\\ZYN\\FLOG\\\r\n";

// The default file CreateNewZynIni writes.
const QByteArray kDefaults = "C:\\ZYN\\DATA\\\r\n"
                             "winC C02 Not Assigned   11wyy11,\r\n"
                             "C:\\ZYN\\LOGS\\\r\n"
                             "TUQ               \r\n"
                             " 0000000000 0016776960 0016777215\r\n"
                             "C:\\ZYN\\GLOG\\\r\n"
                             "C:\\ZYN\\MLOG\\\r\n"
                             "C:\\ZYN\\ARCH\\\r\n"
                             "C:\\ZYN\\FLOG\\\r\n";

// zyn.ini tests work in a temporary user directory and put the globals back afterwards.
class ZynIniTest : public TempDirTest {
protected:
    // Saves the three folder globals and the whole ZynIni object, then makes the temporary folder
    // the user directory. Filename() is built from Zyn_Usr_Dir, so a TZynIni in these tests reads
    // and writes the zyn.ini made here.
    void SetUp() override {
        m_usr = Zyn_Usr_Dir;
        m_dat = Zyn_Dat_Dir;
        m_hlp = Zyn_Hlp_Dir;
        m_global = ZynIni;
        // The closing slash belongs to the value: the tests expect Filename() to be this text with
        // zyn.ini straight after it.
        Zyn_Usr_Dir = tmp.path() + QLatin1Char('/');
    }
    // Runs after failed assertions too, so a test may change the globals, or call Execute on
    // ZynIni itself, without putting anything back.
    void TearDown() override {
        Zyn_Usr_Dir = m_usr;
        Zyn_Dat_Dir = m_dat;
        Zyn_Hlp_Dir = m_hlp;
        ZynIni = m_global;
    }
    QString iniPath() const { return path(QStringLiteral("zyn.ini")); }
    bool writeIni(const QByteArray& bytes) const { return WriteAll(iniPath(), bytes); }

private:
    QString m_usr, m_dat, m_hlp;
    TZynIni m_global;
};

TEST_F(ZynIniTest, HandMadeFileIsReadFieldByField) {
    QByteArray file = kCanonical;
    // Gives Ram and Ram2 different letters; with C in both places a reader that mixed up the two
    // columns would still pass. It also makes the drive of the help folder recognisable.
    file.replace("winC C05", "winD C05");
    ASSERT_TRUE(writeIni(file));
    TZynIni ini;
    ASSERT_TRUE(ini.LoadFromFile());
    EXPECT_TRUE(ini.IsLoaded());
    EXPECT_EQ(ini.Filename(), iniPath());
    EXPECT_EQ(ini.HomeDirText(), QStringLiteral("C:\\ZYN\\DATA\\"));
    EXPECT_EQ(ini.OpSys(), QStringLiteral("win"));
    EXPECT_EQ(ini.Ram(), QStringLiteral("D"));
    EXPECT_EQ(ini.Ram2(), QStringLiteral("C"));
    EXPECT_EQ(ini.User_Number(), 5);
    EXPECT_EQ(ini.User_Name(), QStringLiteral("Jane Smith     ")); // untrimmed
    EXPECT_EQ(ini.Num_Printers(), 1);
    EXPECT_EQ(ini.Prt_Id(), 2);
    EXPECT_EQ(ini.Prt_Method(), QStringLiteral("w"));
    EXPECT_TRUE(ini.Wants_Tab());
    EXPECT_FALSE(ini.User_Colors());
    EXPECT_EQ(ini.Date_Style(), 3);
    EXPECT_EQ(ini.Lang_Code(), 2);
    EXPECT_EQ(ini.Csv(), QStringLiteral(";"));
    EXPECT_EQ(ini.LogsDirText(), QStringLiteral("C:\\ZYN\\LOGS\\"));
    EXPECT_EQ(ini.Db_Who(), QStringLiteral("TUQ  "));
    EXPECT_EQ(ini.Db_Area(), QStringLiteral("AREA51      "));
    // User colours are off: line 5 is not read.
    EXPECT_EQ(ini.High_Chr(), 0u);
    EXPECT_EQ(ini.High_Bkg(), 16776960u);
    EXPECT_EQ(ini.Norm_Bkg(), 16777215u);
    EXPECT_EQ(ini.Error_Bkg(), 255u);
    EXPECT_EQ(ini.Help_Bkg(), 16777215u);
    EXPECT_EQ(ini.GLogDirText(), QStringLiteral("C:\\ZYN\\GLOG\\"));
    EXPECT_EQ(ini.FLogDirText(), QStringLiteral("C:\\ZYN\\FLOG\\"));
    // The help folder is fixed but for its drive, which is Ram.
    EXPECT_EQ(ini.HelpDirText(), QStringLiteral("D:\\ZYN\\HELP\\"));
    // Folders on this machine: every drive is the folder of zyn.ini.
    EXPECT_EQ(ini.HomeDir(), tmp.path() + QStringLiteral("/ZYN/DATA/"));
    EXPECT_EQ(ini.HelpDir(), tmp.path() + QStringLiteral("/ZYN/HELP/"));
    EXPECT_EQ(ini.GLogDir(), tmp.path() + QStringLiteral("/ZYN/GLOG/"));
    // The four log and archive folders were created.
    for (const char* f : {"GLOG", "MLOG", "ARCH", "FLOG"})
        EXPECT_TRUE(QDir(tmp.path() + QStringLiteral("/ZYN/") + QLatin1String(f)).exists()) << f;
    // Creating the missing folders is silent; a dialog appears only when one cannot be made.
    EXPECT_EQ(dlg->count(), 0);
}

// A load followed by a save must not move a column or lose padding, or the file would change a
// little with every run.
TEST_F(ZynIniTest, LoadThenSaveGivesTheSameBytes) {
    QByteArray file = kCanonical;
    file.replace("12wyn32;", "12wyy32;"); // colours on, so line 5 is read
    ASSERT_TRUE(writeIni(file));
    TZynIni ini;
    ASSERT_TRUE(ini.LoadFromFile());
    EXPECT_EQ(ini.High_Chr(), 255u);
    ASSERT_TRUE(ini.SaveToFile());
    EXPECT_EQ(ReadAll(iniPath()), file);
    // The backup holds the bytes from before the save. They equal the new file only because
    // nothing was changed in between.
    EXPECT_EQ(ReadAll(iniPath() + QStringLiteral(".bak")), file);
}

TEST_F(ZynIniTest, FoldersWithoutADriveAndBytesThatLookLikeAMarkReadBackAsWritten) {
    QByteArray file = kCanonical;
    // Replaces whole lines of the canonical file, so the line count and the place of every later
    // folder stay the same.
    file.replace("C:\\ZYN\\GLOG\\", "\\GLOG\\");  // from the root of the drive
    file.replace("C:\\ZYN\\MLOG\\", "mlog\\");     // relative
    file.replace("C:\\ZYN\\DATA\\", "\xEF\xBB\xBF" "C:\\ZYN\\DATA\\"); // a UTF-8 mark: the text after it
    ASSERT_TRUE(writeIni(file));
    TZynIni ini;
    ASSERT_TRUE(ini.LoadFromFile());
    EXPECT_EQ(ini.GLogDirText(), QStringLiteral("\\GLOG\\"));
    // A home folder whose first characters are those of a mark in the code page.
    ini.SetHomeDir(QString::fromUtf8("\u00EF\u00BB\u00BFC:\\ZYN\\DATA\\"));
    ASSERT_TRUE(ini.SaveToFile());
    const QByteArray once = ReadAll(iniPath());
    // Folders without a drive are saved without one. The home drive replaces a drive that is
    // there, but is not put in front of "\GLOG\" or "mlog\".
    EXPECT_TRUE(once.contains("\r\n\\GLOG\\\r\nmlog\\\r\n")) << once.constData();
    TZynIni back;
    ASSERT_TRUE(back.LoadFromFile());
    // If the three leading characters were dropped on load as a mark, the home folder would come
    // back three characters short and this comparison would fail.
    EXPECT_EQ(back.HomeDirText(), ini.HomeDirText());
    EXPECT_EQ(back.User_Name(), ini.User_Name()); // the columns of line 2 as they were
    ASSERT_TRUE(back.SaveToFile());
    // A second load and save gives the same bytes again, so the form chosen for the unusual first
    // line is stable.
    EXPECT_EQ(ReadAll(iniPath()), once);
}

// Starts from an object that was never loaded and feeds it untidy values. Folders without a
// closing backslash get one, WIN and W are written in lower case, the blank before the name goes,
// and short texts are padded to their columns.
TEST_F(ZynIniTest, WriterLaysOutEveryColumn) {
    TZynIni ini;
    ini.SetHomeDir(QStringLiteral("C:\\ZYN\\DATA"));
    ini.SetHelpDir(QStringLiteral("C:\\ZYN\\HELP\\"));
    ini.SetLogsDir(QStringLiteral("C:\\ZYN\\LOGS"));
    ini.SetOpSys(QStringLiteral("WIN"));
    ini.SetUser_Number(5);
    ini.SetUser_Name(QStringLiteral(" Jane Smith"));
    ini.SetNum_Printers(1);
    ini.SetPrt_Id(2);
    ini.SetPrt_Method(QStringLiteral("W"));
    ini.SetWants_Tab(true);
    ini.SetUser_Colors(false);
    ini.SetDate_Style(3);
    ini.SetLang_Code(2);
    ini.SetCsv(QStringLiteral(";"));
    ini.SetDb_Who(QStringLiteral("TUQ"));
    ini.SetDb_Area(QStringLiteral("AREA51"));
    // Colours are written even with user colours off: each is a blank and ten digits, so 255
    // becomes " 0000000255".
    ini.SetHigh_Chr(255);
    ini.SetHigh_Bkg(16776960);
    ini.SetNorm_Bkg(16777215);
    // Only this log folder is set. The lines for MLOG, ARCH and FLOG in the expected bytes come
    // from the default names beside the home folder.
    ini.SetGLogDir(QStringLiteral("X:\\ZYN\\GLOG")); // the drive becomes the home drive
    ASSERT_TRUE(ini.SaveToFile());
    EXPECT_EQ(ReadAll(iniPath()), kCanonical);
    EXPECT_FALSE(QFile::exists(iniPath() + QStringLiteral(".bak"))); // nothing to back up
}

// A value that is too long must not push the fields after it out of their columns, because the
// reader finds them by position alone.
TEST_F(ZynIniTest, LongValuesAreCutToTheirColumns) {
    TZynIni ini;
    ASSERT_TRUE(ini.CreateNewZynIni());
    ini.SetUser_Name(QStringLiteral("Bartholomew Featherstonehaugh"));
    // The column has two digits and the cut keeps the leading ones: 123 is written as 12, not 23.
    ini.SetUser_Number(123);
    ini.SetDb_Who(QStringLiteral("TOOLONGTAG"));
    ini.SetDb_Area(QStringLiteral("A VERY LONG AREA NAME"));
    ini.SetCsv(QStringLiteral(";;"));
    ASSERT_TRUE(ini.SaveToFile());
    // Splitting at the line feed leaves the carriage return on every piece, hence the \r in the
    // expected lines.
    const QList<QByteArray> lines = ReadAll(iniPath()).split('\n');
    EXPECT_EQ(lines.at(1), QByteArray("winC C12 Bartholomew Fea11wyy11;\r"));
    EXPECT_EQ(lines.at(3), QByteArray("TOOLO A VERY LONG \r"));
    TZynIni back;
    ASSERT_TRUE(back.LoadFromFile());
    // The name now fills all fifteen columns with no blank before the printer digits. The fields
    // checked next still read correctly because nothing shifted.
    EXPECT_EQ(back.User_Name(), QStringLiteral("Bartholomew Fea"));
    EXPECT_EQ(back.Num_Printers(), 1);
    EXPECT_EQ(back.Prt_Id(), 1);
    EXPECT_EQ(back.Date_Style(), 1);
    EXPECT_EQ(back.Csv(), QStringLiteral(";"));
}

// A file with only a blank line is a valid load in which every field takes its default. The
// database tag and area are the exception: values set before the load survive it.
TEST_F(ZynIniTest, ShortFileTakesDefaultsAndKeepsDatabaseFields) {
    ASSERT_TRUE(writeIni("  \r\n"));
    {
        // A first load of a short file: the database tag is the default one, so that the
        // file saved from it reads back the same.
        TZynIni fresh;
        ASSERT_TRUE(fresh.LoadFromFile());
        EXPECT_EQ(fresh.Db_Who(), QStringLiteral("TUQ"));
    }
    TZynIni ini;
    ini.SetDb_Who(QStringLiteral("KEEP"));
    ini.SetDb_Area(QStringLiteral("AREA"));
    ASSERT_TRUE(ini.LoadFromFile());
    EXPECT_EQ(ini.HomeDirText(), QStringLiteral("C:\\ZYN\\DATA\\"));
    EXPECT_EQ(ini.OpSys(), QStringLiteral("win"));
    EXPECT_EQ(ini.Ram(), QStringLiteral("C"));
    EXPECT_EQ(ini.Ram2(), QStringLiteral("C"));
    EXPECT_EQ(ini.User_Number(), 2);
    // The default name has no padding, unlike a name read from the file, which comes with its
    // fifteen columns.
    EXPECT_EQ(ini.User_Name(), QStringLiteral("Not Assigned"));
    EXPECT_EQ(ini.Num_Printers(), 1);
    EXPECT_EQ(ini.Prt_Id(), 1);
    EXPECT_EQ(ini.Prt_Method(), QStringLiteral("w"));
    EXPECT_TRUE(ini.Wants_Tab());
    EXPECT_TRUE(ini.User_Colors());
    EXPECT_EQ(ini.Date_Style(), 1);
    EXPECT_EQ(ini.Lang_Code(), 1);
    EXPECT_EQ(ini.Csv(), QStringLiteral(","));
    EXPECT_EQ(ini.LogsDirText(), QStringLiteral("C:\\ZYN\\LOGS\\"));
    EXPECT_EQ(ini.Db_Who(), QStringLiteral("KEEP"));
    EXPECT_EQ(ini.Db_Area(), QStringLiteral("AREA"));
    EXPECT_EQ(ini.GLogDirText(), QStringLiteral("C:\\ZYN\\GLOG\\"));
    EXPECT_EQ(ini.ArchDirText(), QStringLiteral("C:\\ZYN\\ARCH\\"));
    EXPECT_EQ(ini.HelpDirText(), QStringLiteral("C:\\ZYN\\HELP\\"));

    // A short line 2: the missing columns count as blank.
    ASSERT_TRUE(writeIni("D:\\DATA\r\nunxE "));
    // The same object is loaded again, so fields the new file does not give must return to their
    // defaults and not keep earlier values.
    ASSERT_TRUE(ini.LoadFromFile());
    EXPECT_EQ(ini.HomeDirText(), QStringLiteral("D:\\DATA\\"));
    EXPECT_EQ(ini.OpSys(), QStringLiteral("unx"));
    EXPECT_EQ(ini.Ram(), QStringLiteral("E"));
    // The column of the second drive is missing from "unxE ", and the drive of the home folder, D,
    // stands in for it.
    EXPECT_EQ(ini.Ram2(), QStringLiteral("D"));
    EXPECT_EQ(ini.User_Number(), 2);
    EXPECT_EQ(ini.Csv(), QStringLiteral(","));
    // The default folder lies beside the home folder, however long its name.
    EXPECT_EQ(ini.GLogDirText(), QStringLiteral("D:\\GLOG\\"));
    ASSERT_TRUE(writeIni("/srv/plant/data/\r\nunxE "));
    ASSERT_TRUE(ini.LoadFromFile());
    // The last folder of the home path is replaced and its kind of slash kept: /srv/plant/data/
    // gives /srv/plant/GLOG/.
    EXPECT_EQ(ini.GLogDirText(), QStringLiteral("/srv/plant/GLOG/"));
}

TEST_F(ZynIniTest, GarbageInNumbersTakesTheDefaults) {
    ASSERT_TRUE(writeIni("C:\\ZYN\\DATA\\\r\n"
                         "winC Cx7 Bob            q?wyy7-;\r\n"
                         "C:\\ZYN\\LOGS\\\r\n"
                         "TUQ\r\n"
                         " abcdefghij 9999999999 -000000001\r\n"));
    TZynIni ini;
    ASSERT_TRUE(ini.LoadFromFile());
    EXPECT_EQ(ini.User_Number(), 2);
    EXPECT_EQ(ini.Num_Printers(), 1);
    EXPECT_EQ(ini.Prt_Id(), 1);
    // 7 is a digit, so the field keeps it; only the formatting falls back to style 1.
    EXPECT_EQ(ini.Date_Style(), 7);
    EXPECT_EQ(ini.DateFmtShort(), QStringLiteral("mm/dd/yy")); // style 7 as style 1
    EXPECT_EQ(ini.Lang_Code(), 1);
    // The line ends after the tag, so the area is empty and not twelve blanks.
    EXPECT_EQ(ini.Db_Area(), QString());
    EXPECT_EQ(ini.High_Chr(), 0u);
    EXPECT_EQ(ini.High_Bkg(), 16776960u);
    EXPECT_EQ(ini.Norm_Bkg(), 16777215u);
}

TEST_F(ZynIniTest, FolderLinesAreTakenExactlyUntilSaved) {
    ASSERT_TRUE(writeIni("E:\\ZYN\\DATA\\\r\nwinC E\r\n\r\n\r\n\r\nC:\\MY\\GLOGS\r\n"));
    TZynIni ini;
    ASSERT_TRUE(ini.LoadFromFile());
    // Neither the drive nor the missing closing backslash is corrected on load, whereas a home
    // folder without its backslash gets one at once.
    EXPECT_EQ(ini.GLogDirText(), QStringLiteral("C:\\MY\\GLOGS"));
    EXPECT_EQ(ini.GLogDir(), tmp.path() + QStringLiteral("/MY/GLOGS"));
    EXPECT_EQ(ini.MLogDirText(), QStringLiteral("E:\\ZYN\\MLOG\\"));
    ASSERT_TRUE(ini.SaveToFile());
    const QList<QByteArray> lines = ReadAll(iniPath()).split('\n');
    // Saving is what tidies the folder: C: becomes the home drive E: and the backslash is added.
    EXPECT_EQ(lines.at(5), QByteArray("E:\\MY\\GLOGS\\\r"));
}

TEST_F(ZynIniTest, MissingEmptyAndUnwritableFolders) {
    TZynIni ini;
    EXPECT_FALSE(ini.LoadFromFile());
    EXPECT_FALSE(ini.IsLoaded());
    ASSERT_EQ(dlg->count(), 1);
    // The message names the full path, so the user can see which directory was searched.
    EXPECT_EQ(dlg->texts().at(0), iniPath() + QStringLiteral(" does not exist.\nCannot continue"));

    dlg->clear();
    ASSERT_TRUE(writeIni(QByteArray()));
    // A file of no bytes fails without a dialog. One with just a blank line loads with the
    // defaults.
    EXPECT_FALSE(ini.LoadFromFile());
    EXPECT_EQ(dlg->count(), 0);

    // A log folder that cannot be created is reported; the load goes on.
    ASSERT_TRUE(WriteAll(path("afile"), "x"));
    // The GLOG line leads through afile, an ordinary file, so no folder can be created below it.
    ASSERT_TRUE(writeIni("C:\\ZYN\\DATA\\\r\n\r\n\r\n\r\n\r\nC:\\afile\\GLOG\\\r\n"));
    EXPECT_TRUE(ini.LoadFromFile());
    // One message only: the other three folders take their default places beside the home folder
    // and can be created.
    ASSERT_EQ(dlg->count(), 1);
    EXPECT_EQ(dlg->texts().at(0),
              QStringLiteral("Unable to create folder \"%1/afile/GLOG/\"").arg(tmp.path()));
}

// The save has to get past the read-only attribute and then set it again, while the backup still
// receives the former bytes.
TEST_F(ZynIniTest, ReadOnlyFileIsSavedAndStaysReadOnly) {
    ASSERT_TRUE(writeIni(kDefaults));
    ASSERT_TRUE(platform::FileSetAttr(iniPath(), platform::faReadOnly));
    TZynIni ini;
    ASSERT_TRUE(ini.LoadFromFile());
    ini.SetUser_Name(QStringLiteral("Changed"));
    ASSERT_TRUE(ini.SaveToFile());
    EXPECT_TRUE(platform::FileGetAttr(iniPath()) & platform::faReadOnly);
    EXPECT_TRUE(ReadAll(iniPath()).contains("Changed"));
    EXPECT_EQ(ReadAll(iniPath() + QStringLiteral(".bak")), kDefaults);
}

TEST_F(ZynIniTest, CreateNewZynIniGivesTheSaveResult) {
    TZynIni ini;
    ASSERT_TRUE(ini.CreateNewZynIni());
    EXPECT_EQ(ReadAll(iniPath()), kDefaults);
    EXPECT_EQ(dlg->count(), 0);

    // A folder in the way of zyn.ini: the save fails, and so does the creation.
    QFile::remove(iniPath());
    // A directory named zyn.ini cannot be opened for writing, which makes the save fail whatever
    // rights the user has.
    ASSERT_TRUE(QDir().mkdir(iniPath()));
    TZynIni other;
    EXPECT_FALSE(other.CreateNewZynIni());
    ASSERT_EQ(dlg->count(), 1);
    // Only the start is compared, because the reason after the colon may differ from system to
    // system.
    EXPECT_TRUE(
        dlg->texts().at(0).startsWith(QStringLiteral("Error saving ") + iniPath() + QStringLiteral(": ")));

    EXPECT_EQ(
        TZynIni::DrivePrompt(QStringLiteral("C"), QStringLiteral("D")),
        QStringLiteral(
            "The default is \"C\" but your current drive is \"D.\"  Please enter the correct drive letter"));
}

TEST_F(ZynIniTest, CheckLoadOrCreateAsksFirst) {
    TZynIni ini;
    dlg->answers = {platform::Answer::No};
    EXPECT_FALSE(ini.CheckLoadOrCreate());
    ASSERT_EQ(dlg->count(), 1);
    EXPECT_EQ(dlg->texts().at(0), iniPath() + QStringLiteral(" does not exist.  Do you want to create it?"));
    EXPECT_FALSE(QFile::exists(iniPath()));

    dlg->answers = {platform::Answer::Yes};
    EXPECT_TRUE(ini.CheckLoadOrCreate());
    EXPECT_TRUE(ini.IsLoaded());
    // The fifteen columns of padding show that the new file was read back, since the default held
    // in memory is the bare "Not Assigned".
    EXPECT_EQ(ini.User_Name(), QStringLiteral("Not Assigned   "));
}

TEST_F(ZynIniTest, ExecuteLoadsFromTheUserDirectoryAndSetsTheGlobals) {
    ASSERT_TRUE(writeIni(kDefaults));
    // Uses the global object, which the fixture restores. A directory without a zyn.ini makes
    // Execute return false.
    EXPECT_FALSE(ZynIni.Execute(path("nowhere"), true));
    ASSERT_TRUE(ZynIni.Execute(tmp.path(), true));
    // The directory is passed without a closing slash and stored with one, as the code that
    // appends file names to it expects.
    EXPECT_EQ(Zyn_Usr_Dir, tmp.path() + QLatin1Char('/'));
    EXPECT_EQ(Zyn_Dat_Dir, tmp.path() + QStringLiteral("/ZYN/DATA/"));
    EXPECT_EQ(Zyn_Hlp_Dir, tmp.path() + QStringLiteral("/ZYN/HELP/"));
}

TEST(ZynIniPaths, WindowsFoldersMapOntoTheFolderOfZynIni) {
    // The drive letter is dropped in either case, even with no backslash after it, and ".." is
    // resolved. A closing slash appears only where the text had a closing backslash, outer blanks
    // are cut, and an empty text stays empty instead of becoming the base.
    const struct {
        const char* text;
        const char* want;
    } cases[] = {
        {"C:\\ZYN\\DATA\\", "/base/ZYN/DATA/"},
        {"d:\\x\\y", "/base/x/y"},
        {"C:\\", "/base/"},
        {"C:ZYN\\DATA\\", "/base/ZYN/DATA/"},
        {"rel\\sub\\", "/base/rel/sub/"},
        {"/abs/p/", "/abs/p/"},
        {"C:\\ZYN\\..\\DATA\\", "/base/DATA/"},
        {"  C:\\ZYN\\LOGS\\  ", "/base/ZYN/LOGS/"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TZynIni::MapZynPath(QLatin1String(c.text), QStringLiteral("/base")), QLatin1String(c.want))
            << c.text;

    QTemporaryDir tmp;
    ASSERT_TRUE(QDir().mkpath(tmp.path() + QStringLiteral("/zyn/data")));
    EXPECT_EQ(TZynIni::MapZynPath(QStringLiteral("C:\\ZYN\\DATA\\"), tmp.path()),
              tmp.path() + QStringLiteral("/zyn/data/"));
    // NEW matches nothing and keeps its spelling, but the part before it still follows the
    // existing zyn.
    EXPECT_EQ(TZynIni::MapZynPath(QStringLiteral("C:\\ZYN\\NEW\\"), tmp.path()),
              tmp.path() + QStringLiteral("/zyn/NEW/"));
}

TEST(ZynIniFolders, AFolderRootKeepsEveryFolderInside) {
    // The root is shared by the whole class, so the former value is kept here and must be put back
    // before other tests map a path.
    const QString old = TZynIni::SetFolderRoot(QStringLiteral("/scratch"));
    // Steps up stop at the root: "C:\..\..\x" ends as /scratch/x. An absolute path is moved below
    // the root, unless it already lies there, as /scratch/in/ does, and then it is not prefixed
    // twice.
    const struct {
        const char* text;
        const char* want;
    } cases[] = {
        {"C:\\ZYN\\DATA\\", "/scratch/ZYN/DATA/"},  {"/srv/logs/", "/scratch/srv/logs/"},
        {"..\\..\\..\\etc\\", "/scratch/etc/"},  {"C:\\..\\..\\x", "/scratch/x"},
        {"/../../tmp", "/scratch/tmp"},            {"/scratch/in/", "/scratch/in/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TZynIni::MapZynPath(QLatin1String(c.text), QStringLiteral("/scratch")), QLatin1String(c.want))
            << c.text;
    TZynIni::SetFolderRoot(old);
    // With the former setting back, an absolute path is again taken as it stands.
    EXPECT_EQ(TZynIni::MapZynPath(QStringLiteral("/srv/logs/"), QStringLiteral("/scratch")), QStringLiteral("/srv/logs/"));
}

TEST_F(ZynIniTest, DefaultFolderNames) {
    TZynIni ini;
    const struct {
        const char* base;
        const char* home;
        const char* logs;
        const char* want;
    } cases[] = {
        {"GLOG", "C:\\ZYN\\DATA\\", "C:\\ZYN\\LOGS\\", "C:\\ZYN\\GLOG\\"},
        {"GLOG", "C:\\ZYN\\DATA\\", "C:\\ZYN\\L001\\", "C:\\ZYN\\G001\\"},
        {"MLOG", "C:\\ZYN\\DATA\\", "C:\\ZYN\\L000\\", "C:\\ZYN\\MLOG\\"},
        {"ARCH", "D:\\ABC\\DATA\\", "C:\\ZYN\\L012\\", "D:\\ABC\\A012\\"},
        {"FLOG", "", "", "FLOG\\"},
    };
    for (const auto& c : cases) {
        // Must come before ComputeDirName, which takes the area number from the logs folder held
        // in the object and not from an argument.
        ini.SetLogsDir(QLatin1String(c.logs));
        EXPECT_EQ(ini.ComputeDirName(QLatin1String(c.base), QLatin1String(c.home), false),
                  QLatin1String(c.want))
            << c.base << " " << c.logs;
    }
    ini.SetDate_Style(2);
    // The separator is the caller's, and true asks for the four-digit year.
    EXPECT_EQ(ini.DateFmt(QStringLiteral("-"), true), QStringLiteral("yyyy-mm-dd"));
    ini.SetDate_Style(3);
    EXPECT_EQ(ini.GetDateFmtLong(), QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(ini.DateFmtDef(), QStringLiteral("dd/mm/yy"));
}

class ZynSnTest : public ZynIniTest {
protected:
    void SetUp() override {
        ZynIniTest::SetUp();
        m_cwd = QDir::currentPath();
        // The company list is looked for in the working directory when LoadFromFile gets an empty
        // name, so the process has to move there.
        QDir::setCurrent(tmp.path());
    }
    // Undoes SetUp in reverse order and leaves the temporary folder before it is removed.
    void TearDown() override {
        QDir::setCurrent(m_cwd);
        // A test may have pointed this global at an object on its own stack, which no longer
        // exists by now.
        fZynSnIni = nullptr;
        ZynIniTest::TearDown();
    }

private:
    QString m_cwd;
};

TEST_F(ZynSnTest, CompanyListSkipsCommentsAndBadNumbers) {
    ASSERT_TRUE(WriteAll(path("zynsn.ini"), "* comment\r\n 12 blank first\r\n001Acme Steel  \r\n0x3Bad\r\n"
                                            "000Zero\r\n\r\n002 Second Co\r\n"));
    TfZynSnIni sn;
    ASSERT_TRUE(sn.LoadFromFile(QString()));
    // Of the seven lines only two count. The comment, the line starting with a blank, 0x3, the
    // number 000 and the empty line are skipped; names are trimmed at both ends, and 001 becomes
    // 1.
    EXPECT_EQ(sn.ZynSnSL, (QStringList{QStringLiteral("1=Acme Steel"), QStringLiteral("2=Second Co")}));
    EXPECT_EQ(sn.FNum_Companies, 2);
    EXPECT_TRUE(sn.FOpt28);

    // The chooser returns a position in the list, counted from 0: position 1 is "2=Second Co",
    // hence company 2.
    sn.Chooser = [](const QStringList&) { return 1; };
    ASSERT_TRUE(sn.Execute());
    EXPECT_EQ(sn.Company_SN(), 2);
    sn.Chooser = [](const QStringList&) { return -1; };
    EXPECT_FALSE(sn.Execute());
    // Cancelling also clears the company chosen before, so an old number cannot stay in use.
    EXPECT_EQ(sn.Company_SN(), 0);

    QFile::remove(path("zynsn.ini"));
    // Without the file there is nothing to choose and Execute succeeds with company 0. The chooser
    // would still answer -1, which failed the call above.
    ASSERT_TRUE(sn.Execute());
    EXPECT_EQ(sn.Company_SN(), 0);
    EXPECT_EQ(dlg->count(), 0);
}

TEST_F(ZynSnTest, DirectoriesWithTheArea) {
    TfZynSnIni sn;
    // While no company is set, the folder comes back unchanged except for the closing backslash.
    EXPECT_EQ(sn.GetDirWithSN(QStringLiteral("C:\\ZYN\\DATA"), QStringLiteral("D")),
              QStringLiteral("C:\\ZYN\\DATA\\"));
    EXPECT_EQ(sn.GetNewHomeDir(QStringLiteral("C:\\ZYN\\DATA\\")), QStringLiteral("C:\\ZYN\\DATA\\"));
    sn.SetCompany_SN(1);
    // The last folder becomes a letter and the company number in three digits, so 1 gives D001 and
    // the path above it stays.
    EXPECT_EQ(sn.GetNewHomeDir(QStringLiteral("C:\\ZYN\\DATA\\")), QStringLiteral("C:\\ZYN\\D001\\"));
    sn.SetCompany_SN(12);
    EXPECT_EQ(sn.GetNewAreaDir(QStringLiteral("C:\\ZYN\\LOGS")), QStringLiteral("C:\\ZYN\\L012\\"));
}

TEST_F(ZynSnTest, ExecuteWithTheCompanyChoiceMovesHomeAndLogs) {
    ASSERT_TRUE(writeIni(kDefaults));
    ASSERT_TRUE(WriteAll(path("zynsn.ini"), "005ACME\r\n"));
    TZynIni ini;
    // Passing false brings the company list in; the single company on it is taken without a
    // chooser being set here.
    ASSERT_TRUE(ini.Execute(tmp.path(), false));
    EXPECT_EQ(ini.HomeDirText(), QStringLiteral("C:\\ZYN\\D005\\"));
    EXPECT_EQ(ini.LogsDirText(), QStringLiteral("C:\\ZYN\\L005\\"));
    EXPECT_TRUE(ini.SpOpt28());
    // The home folder is already D005 by now, so the result is a folder beside it with the same
    // number.
    EXPECT_EQ(ini.ComputeDirName(QStringLiteral("GLOG"), ini.HomeDirText(), true),
              QStringLiteral("C:\\ZYN\\G005\\"));

    // Several companies and Cancel: the execution fails.
    ASSERT_TRUE(WriteAll(path("zynsn.ini"), "005ACME\r\n006BETA\r\n"));
    TfZynSnIni sn;
    sn.Chooser = [](const QStringList&) { return -1; };
    // Execute works through this global object, and so with its chooser. That is how the Cancel
    // reaches the call below.
    fZynSnIni = &sn;
    TZynIni again;
    EXPECT_FALSE(again.Execute(tmp.path(), false));
}

TEST_F(ZynIniTest, SampleInstallationPointsAtItsOwnFolders) {
    // The installation gets a subfolder that does not exist yet, inside the temporary directory
    // that is removed afterwards.
    const QString root = path(QStringLiteral("inst"));
    QString why;
    ASSERT_TRUE(sample::MakeSampleInstallation(root, &why)) << why.toStdString();
    TZynIni ini;
    ASSERT_TRUE(ini.Execute(root, true));
    EXPECT_EQ(ini.HomeDir(), root + QStringLiteral("/data/"));
    // Home and logs follow the sample's own zyn.ini, but the help folder has no line there and
    // stays at its fixed ZYN/HELP.
    EXPECT_EQ(ini.HelpDir(), root + QStringLiteral("/ZYN/HELP/"));
    EXPECT_EQ(ini.LogsDir(), root + QStringLiteral("/logs/"));
    EXPECT_EQ(ini.GLogDir(), root + QStringLiteral("/logs/GLOG/"));
    EXPECT_EQ(ini.ArchDir(), root + QStringLiteral("/logs/ARCH/"));
    EXPECT_EQ(ini.User_Name(), QStringLiteral("Sample User    "));
    EXPECT_TRUE(QFile::exists(ini.HomeDir() + QStringLiteral("Fenro.tuq")));
    EXPECT_TRUE(QDir(ini.HelpDir()).exists());
    EXPECT_EQ(dlg->count(), 0);
}

} // namespace
