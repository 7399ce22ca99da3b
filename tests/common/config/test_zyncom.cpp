// The site terminology zyncom<n>.tuq.
#include "TestSupport.h"
#include "plant_fixtures.h"
#include "config/uZynComTuq.h"
#include "config/uZynCommon.h"
#include "config/uZynIni.h"

#include <QDir>
#include <QFile>

using namespace testing_support;
using namespace plant_fixtures;

namespace {

// The lines of a terminology file; line i is the word for term i.
QByteArray Terms(int lines) {
    // There are 24 words, so more lines must not be asked for. Some test the limits:
    // "Fecha-de-hoy" is longer than its term allows, "Si-senor" too, and "Hora  " has trailing
    // blanks that must survive.
    const char* words[] = {"Fecha-de-hoy", "Hora  ", "Incluido", "Excluido", "Archivo", "Material",
                           "Clase",        "Codigo", "Pagina",   "De",       "Cuenta",  "Vendedor",
                           "Si-senor",     "No",     "Libras",   "Orden",    "Total",   "Subtotal",
                           "(Borrado)",    "Tipo",   "Lugar",    "Carga",    "S",       "N"};
    QByteArray b;
    for (int i = 0; i < lines; ++i)
        b += QByteArray(words[i]) + "\r\n";
    return b;
}

// The language code picks the number in the file name and is shared by the whole program, so each
// test gives back the one it found.
class ZynComTest : public TempDirTest {
protected:
    void SetUp() override { m_lang = ZynIni.Lang_Code(); }
    void TearDown() override { ZynIni.SetLang_Code(m_lang); }
    QString dir() const { return tmp.path() + QLatin1Char('/'); }

private:
    int m_lang = 0;
};

} // namespace

// The term tables count from 1 to 24, while the entries of a loaded file count from 0; both ends
// are checked to raise.
TEST(ZynComTerms, TablesOfTheTerms) {
    EXPECT_EQ(VarNames(1), QStringLiteral("vc_date"));
    EXPECT_EQ(VarCodes(5), QStringLiteral("f"));
    EXPECT_EQ(VarLens(18), 14);
    EXPECT_EQ(VarDisplay(20), QStringLiteral("Matrl Type"));
    EXPECT_EQ(VarCodes(21), QStringLiteral("o"));
    EXPECT_THROW(VarNames(0), ERangeError);
    EXPECT_THROW(VarLens(25), ERangeError);
}

TEST_F(ZynComTest, LooksUpByNameAndByCode) {
    ZynIni.SetLang_Code(1);
    const struct {
        int lines;
        int count;
        std::vector<std::pair<const char*, const char*>> byCode;
        std::vector<std::pair<const char*, const char*>> byName;
    } cases[] = {
        {24,
         26,
         {{"vc_date", "Fecha-de-h"},
          {"F", "Archivo"},
          {"y", "Si-sen"},
          {"vc_y", "S"},
          {"vc_n", "N"},
          {"o", "Lugar"},
          {"zz", ""}},
         {{"vc_yes", "Si-sen"},
          {"VC_TIME", "Hora  "},
          {"vc_sub_total", "Subtotal"},
          {"prtlb", "Libras"},
          {"vc_nothing", ""}}},
        {22, 24, {{"vc_y", "s"}, {"vc_n", "n"}, {"t", "Tipo"}}, {{"vc_charge", "Carga"}}},
        {14,
         16,
         {{"prtlb", "s"}, {"vc_mars", "n"}, {"vc_total", ""}, {"t", ""}},
         {{"vc_no", "No"}, {"vc_loc", ""}}},
        {1, 1, {{"vc_date", "Fecha-de-h"}, {"f", ""}}, {}},
    };
    // With 22 lines the letters have no lines of their own and come from "Si-senor" and "No",
    // lowered to "s" and "n". With 14 lines those two entries land at positions 14 and 15, so the
    // terms "prtlb" and "vc_mars" read them instead of nothing.
    for (const auto& c : cases) {
        WriteAll(path(QStringLiteral("zyncom1.tuq")), Terms(c.lines));
        TZynComTuq t;
        ASSERT_TRUE(t.LoadFromFile(dir())) << c.lines;
        EXPECT_TRUE(t.IsLoaded());
        EXPECT_EQ(t.Count(), c.count) << c.lines;
        // This lookup takes the short code or the full name, in any letter case; an unknown one
        // gives empty text.
        for (const auto& [code, word] : c.byCode)
            EXPECT_EQ(t.GetVarByVarCode(QString::fromLatin1(code)), QString::fromLatin1(word))
                << c.lines << code;
        for (const auto& [name, word] : c.byName)
            EXPECT_EQ(t.GetVarByVarName(QString::fromLatin1(name)), QString::fromLatin1(word))
                << c.lines << name;
    }
    EXPECT_EQ(dlg->count(), 0);
}

TEST_F(ZynComTest, EntriesAndDefaults) {
    ZynIni.SetLang_Code(1);
    WriteAll(path(QStringLiteral("zyncom1.tuq")), Terms(24));
    TZynComTuq t;
    ASSERT_TRUE(t.Execute(dir()));
    EXPECT_EQ(t.FileName(), dir() + QStringLiteral("zyncom1.tuq"));
    EXPECT_EQ(t.FullFilename(), t.FileName());
    EXPECT_EQ(t.UserVarNames(0), QStringLiteral("Date"));
    EXPECT_EQ(t.UserDispNames(15), QStringLiteral("Mill Order"));
    // Entry 24 is the first of the two appended after the 24 words of the file.
    EXPECT_EQ(t.UserVarNames(24), QStringLiteral("y"));
    EXPECT_EQ(t.UserVars(24), QStringLiteral("S")); // the first entry named "y": line 23
    EXPECT_THROW(t.UserVarNames(26), EListError);
    EXPECT_THROW(t.UserVars(-1), EListError);
    // The given default is returned when the code is unknown and also when the word is blank, as
    // set a few lines below.
    EXPECT_EQ(t.VarByVarCodeDef(QStringLiteral("v"), QStringLiteral("Vendor")), QStringLiteral("Vendedor"));
    EXPECT_EQ(t.VarByVarCodeDef(QStringLiteral("zz"), QStringLiteral("Vendor")), QStringLiteral("Vendor"));
    t.SetUserVars(11, QStringLiteral("   "));
    EXPECT_EQ(t.VarByVarCodeDef(QStringLiteral("v"), QStringLiteral("Vendor")), QStringLiteral("Vendor"));
    t.SetUserVars(0, QStringLiteral("Datum-long-word"));
    // The word is cut to the ten characters of its term, the same limit that turns "Fecha-de-hoy"
    // into "Fecha-de-h" on loading.
    EXPECT_EQ(t.GetVarByVarName(QStringLiteral("vc_date")), QStringLiteral("Datum-long"));
    // Setting is limited to the 24 terms, so the appended entry 24 can be read but not set.
    EXPECT_THROW(t.SetUserVars(24, QStringLiteral("x")), ERangeError);
    EXPECT_THROW(t.SetUserVars(-1, QStringLiteral("x")), ERangeError);
    t.ClearUserVars();
    // Clearing leaves a blank in the word, not empty text, and keeps the entry.
    EXPECT_EQ(t.GetVarByVarName(QStringLiteral("vc_date")), QStringLiteral(" "));

    // Fewer entries than terms: setting one past them raises, reading them gives nothing.
    WriteAll(path(QStringLiteral("zyncom1.tuq")), Terms(14));
    ASSERT_TRUE(t.LoadFromFile(dir()));
    // 20 is a valid term but the list has 16 entries, so this is a list error and not the range
    // error above.
    EXPECT_THROW(t.SetUserVars(20, QStringLiteral("x")), EListError);
}

TEST_F(ZynComTest, SavesTheTwentyFourWords) {
    ZynIni.SetLang_Code(1);
    WriteAll(path(QStringLiteral("zyncom1.tuq")), Terms(24));
    TZynComTuq t;
    ASSERT_TRUE(t.LoadFromFile(dir()));
    t.SetUserVars(14, QStringLiteral("Kilos"));
    ASSERT_TRUE(t.SaveToFile());
    // Words cut on loading are written back cut, and the two appended entries are left out, so the
    // file keeps its 24 lines.
    QByteArray expected = Terms(24);
    expected.replace("Fecha-de-hoy", "Fecha-de-h").replace("Si-senor", "Si-sen").replace("Libras", "Kilos");
    EXPECT_EQ(ReadAll(path(QStringLiteral("zyncom1.tuq"))), expected);

    // With fewer entries the missing words are written as empty lines.
    WriteAll(path(QStringLiteral("zyncom1.tuq")), Terms(2));
    ASSERT_TRUE(t.LoadFromFile(dir()));
    ASSERT_TRUE(t.SaveToFile());
    QByteArray two = "Fecha-de-h\r\nHora  \r\n";
    for (int i = 0; i < 22; ++i)
        two += "\r\n";
    EXPECT_EQ(ReadAll(path(QStringLiteral("zyncom1.tuq"))), two);

    // A file that cannot be written.
    QFile::remove(path(QStringLiteral("zyncom1.tuq")));
    // A folder with something in it takes the file's name, so the file can be neither opened nor
    // put in its place.
    QDir().mkpath(path(QStringLiteral("zyncom1.tuq/inside")));
    EXPECT_FALSE(t.SaveToFile());
    ASSERT_EQ(dlg->count(), 1);
    // The text in brackets comes from the system and varies, so the comparison stops before it.
    EXPECT_TRUE(dlg->texts().at(0).startsWith(QStringLiteral("Unable to save file \"") + dir() +
                                              QStringLiteral("zyncom1.tuq\" (")));
}

TEST_F(ZynComTest, MissingLanguageFileIsCopiedFromLanguageOne) {
    ProgramLogCapture log(tmp.path());
    ZynIni.SetLang_Code(3);
    WriteAll(path(QStringLiteral("ZYNCOM1.TUQ")), Terms(24)); // any letter case
    TZynComTuq t;
    ASSERT_TRUE(t.LoadFromFile(dir()));
    const QString msg = dir() + QStringLiteral("zyncom3.tuq did not exist.  Created it.");
    EXPECT_EQ(dlg->texts(), QStringList{msg});
    EXPECT_TRUE(log.text().contains(msg));
    // The new file is a plain copy with the long words intact; cutting happens on loading and does
    // not reach the file.
    EXPECT_EQ(ReadAll(path(QStringLiteral("zyncom3.tuq"))), Terms(24));
    EXPECT_EQ(t.GetVarByVarCode(QStringLiteral("m")), QStringLiteral("Material"));
    // The second load finds it: no message.
    dlg->clear();
    ASSERT_TRUE(t.LoadFromFile(dir()));
    EXPECT_EQ(dlg->count(), 0);
}

TEST_F(ZynComTest, FailuresAreShownLoggedAndKeepTheLoadedFlag) {
    ProgramLogCapture log(tmp.path());
    ZynIni.SetLang_Code(1);
    WriteAll(path(QStringLiteral("zyncom1.tuq")), Terms(24));
    TZynComTuq t;
    // This first load sets the loaded flag, which the failures below are then expected to leave
    // alone.
    ASSERT_TRUE(t.LoadFromFile(dir()));
    QFile::remove(path(QStringLiteral("zyncom1.tuq")));

    // Both files missing.
    ZynIni.SetLang_Code(2);
    // With language 1 missing as well there is nothing to copy from. The entries are emptied
    // although the flag stays set, so the flag alone does not tell that there are words.
    EXPECT_FALSE(t.LoadFromFile(dir()));
    const QString both = dir() + QStringLiteral("zyncom2.tuq does not exist.  Cannot continue.");
    EXPECT_EQ(dlg->texts(), QStringList{both});
    EXPECT_TRUE(log.text().contains(both));
    EXPECT_TRUE(t.IsLoaded()); // kept
    EXPECT_EQ(t.Count(), 0);

    // The language-1 file missing: the read fails with the system's reason.
    dlg->clear();
    ZynIni.SetLang_Code(1);
    EXPECT_FALSE(t.LoadFromFile(dir()));
    ASSERT_EQ(dlg->count(), 1);
    EXPECT_TRUE(dlg->texts().at(0).startsWith(dir() + QStringLiteral("zyncom1.tuq does not exist: (")));
    EXPECT_TRUE(dlg->texts().at(0).endsWith(QLatin1Char(')')));

    // The copy cannot be made: a folder stands where it goes.
    dlg->clear();
    ZynIni.SetLang_Code(4);
    WriteAll(path(QStringLiteral("zyncom1.tuq")), Terms(24));
    QDir().mkpath(path(QStringLiteral("locked")));
    WriteAll(path(QStringLiteral("locked/zyncom1.tuq")), Terms(24));
    QFile::setPermissions(path(QStringLiteral("locked")), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // A privileged user can write into a read-only folder, so the test tries it first and skips
    // the check where the failure cannot be produced.
    const bool canStillWrite = QFile(path(QStringLiteral("locked/probe"))).open(QIODevice::WriteOnly);
    if (!canStillWrite) {
        // The folder is given without a closing slash, yet the message shows one: the loader adds
        // it.
        EXPECT_FALSE(t.LoadFromFile(path(QStringLiteral("locked"))));
        EXPECT_EQ(dlg->texts().last(),
                  path(QStringLiteral("locked/zyncom4.tuq")) +
                      QStringLiteral(" does not exist and cannot be created.  Cannot continue."));
    }
    // Write permission is needed again before the folder's contents can be deleted.
    QFile::setPermissions(path(QStringLiteral("locked")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // A copy that fails part-way (the disk is full): the one message of the loader, no other.
    dlg->clear();
    {
        // The limit lasts for this block, so the writes after it work normally.
        FileSizeLimit full(10);
        EXPECT_FALSE(t.LoadFromFile(dir()));
    }
    // Comparing the whole list, not just its last text, shows that the copying adds no message of
    // its own.
    EXPECT_EQ(dlg->texts(), QStringList{dir() + QStringLiteral("zyncom4.tuq") +
                                        QStringLiteral(" does not exist and cannot be created.  Cannot continue.")});
    QFile::remove(path(QStringLiteral("zyncom4.tuq")));

    // An empty file: not loaded, no message.
    dlg->clear();
    ZynIni.SetLang_Code(1);
    WriteAll(path(QStringLiteral("zyncom1.tuq")), QByteArray());
    EXPECT_FALSE(t.LoadFromFile(dir()));
    // An empty file clears the flag, unlike the missing files above, which left it set.
    EXPECT_FALSE(t.IsLoaded());
    EXPECT_EQ(dlg->count(), 0);
}

TEST_F(ZynComTest, BlankFolderIsTheHomeDataDirectory) {
    const QString old = Zyn_Dat_Dir;
    Zyn_Dat_Dir = tmp.path();
    ZynIni.SetLang_Code(1);
    WriteAll(path(QStringLiteral("zyncom1.tuq")), Terms(24));
    TZynComTuq t;
    // Two blanks count as no folder given. The home directory is set here without a closing slash,
    // and the file name below still has one.
    EXPECT_TRUE(t.LoadFromFile(QStringLiteral("  ")));
    EXPECT_EQ(t.FileName(), dir() + QStringLiteral("zyncom1.tuq"));
    Zyn_Dat_Dir = old;
}
