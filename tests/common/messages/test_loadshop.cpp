// The start-up loader: what it loads from a whole installation and from one missing a file,
// and how it resolves the option letters.
#include "StartupTestEnv.h"
#include "config/uDirectTuq.h"
#include "config/uFurnaceTuq.h"
#include "config/uZynComTuq.h"

#include <QFile>

using namespace testing_support;

namespace {

// Changes the plant configuration of the sample installation in place.
void EditPlant(const QString& root, const std::function<void(TDirectTuq&)>& edit) {
    TDirectTuq d;
    // A failed ASSERT returns from this helper only and the calling test runs on, so a failed edit
    // can bring further failures there.
    ASSERT_TRUE(d.Execute(root + QStringLiteral("/data/direct.tuq")));
    edit(d);
    // The edit is made on a local object and reaches the global DirectTuq only when LoadShop reads
    // the file. Tests must therefore call EditPlant before LoadShop.
    ASSERT_TRUE(d.SaveToDataFile(root + QStringLiteral("/data/direct.tuq"), false));
}

} // namespace

// Gives each test its own sample installation in the temporary folder and an empty list of
// dialogs, so tests may rename, remove or edit the files.
class LoadShopTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        useSampleInstallation();
        // A fatal failure in the call above ends only that call, so it has to be asked for here.
        if (HasFatalFailure()) return;
        // Drops dialogs from the set-up, so the tests can count messages from zero.
        dlg->clear();
    }
    QString data(const QString& name) const { return tmp.path() + QStringLiteral("/data/") + name; }
};

TEST_F(LoadShopTest, LoadsTheWholeInstallation) {
    EXPECT_TRUE(LoadShop(QStringLiteral("mix")));
    EXPECT_TRUE(Shop.IsShopLoaded);
    // The record points at the program's global objects and holds no copies, so a change to
    // DirectTuq is seen through Shop.xDir as well.
    EXPECT_EQ(Shop.xIni, &ZynIni);
    EXPECT_EQ(Shop.xCom, &ZynComTuq);
    EXPECT_EQ(Shop.xDir, &DirectTuq);
    EXPECT_EQ(Shop.CountStdOpt, 25);
    EXPECT_EQ(Shop.CountSpOpt, 100);
    EXPECT_EQ(Shop.CountCustOpt, 99);
    EXPECT_EQ(Shop.xEdts, nullptr);
    EXPECT_EQ(Shop.ZynMsgsDbFile, IncludeTrailingPathDelimiter(ZynIni.HelpDir()) + QStringLiteral("ZynMsgsDb.db3"));
    EXPECT_TRUE(QFileInfo::exists(Shop.ZynMsgsDbFile));
    EXPECT_FALSE(ZynSite.CompNoStr().isEmpty());
    EXPECT_EQ(dlg->count(), 0) << dlg->texts().join(QLatin1Char('|')).toStdString();
    // Messages get the plant's words.
    EXPECT_EQ(FixMsg(QStringLiteral("Add a ggggg"), true), QStringLiteral("Add a ") + DirectTuq.Aorg().trimmed());
}

// Each round moves one file away and puts it back at the end, so exactly one file is missing at a
// time.
TEST_F(LoadShopTest, EachMissingFileMakesTheLoadFail) {
    struct Case {
        const char* file;
        bool zynIniLoaded;
    } cases[] = {{"zyncom1.tuq", true}, {"direct.tuq", true}, {"custom.tuq", true}};
    for (const Case& c : cases) {
        // Starts from an empty record. Otherwise xIni from the round before could pass the check
        // below without having been set again.
        Shop = TShopRecord();
        const QString f = data(QString::fromLatin1(c.file));
        const QString moved = f + QStringLiteral(".away");
        ASSERT_TRUE(QFile::rename(f, moved)) << c.file;
        dlg->clear();
        EXPECT_FALSE(LoadShop(QStringLiteral("mix"))) << c.file;
        EXPECT_FALSE(Shop.IsShopLoaded) << c.file;
        // zyn.ini is present in all rounds, and its pointer is set even though the load fails
        // later. A non-null xIni therefore does not mean the shop is loaded.
        EXPECT_EQ(Shop.xIni != nullptr, c.zynIniLoaded) << c.file;
        // Stays null even when only custom.tuq is missing and direct.tuq could be read.
        EXPECT_EQ(Shop.xDir, nullptr) << c.file;
        EXPECT_EQ(Shop.CountSpOpt, 0) << c.file;
        EXPECT_GE(dlg->count(), 1) << c.file;
        ASSERT_TRUE(QFile::rename(moved, f));
    }
}

TEST_F(LoadShopTest, WithoutZynIniNothingIsLoaded) {
    // On this path the caller must go by the return value: the flag still says true while xIni is
    // null.
    Shop.IsShopLoaded = true; // from an earlier load: stays as it was
    ASSERT_TRUE(QFile::remove(tmp.path() + QStringLiteral("/zyn.ini")));
    EXPECT_FALSE(LoadShop(QStringLiteral("mix"), tmp.path()));
    EXPECT_EQ(dlg->texts(), QStringList{QStringLiteral("zyn.ini does not exist. Cannot continue")});
    EXPECT_TRUE(Shop.IsShopLoaded);
    EXPECT_EQ(Shop.xIni, nullptr);
}

TEST_F(LoadShopTest, FindsZynIniInAnyLetterCase) {
    // Where file names are case-sensitive, a lookup of the exact name zyn.ini would miss this
    // file.
    ASSERT_TRUE(QFile::rename(tmp.path() + QStringLiteral("/zyn.ini"), tmp.path() + QStringLiteral("/ZYN.INI")));
    EXPECT_TRUE(LoadShop(QStringLiteral("mix")));
    EXPECT_EQ(dlg->count(), 0) << dlg->texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(LoadShopTest, AZynIniThatDoesNotLoadStopsTheLoad) {
    // A zyn.ini naming folders that are not there: nothing after it is read from them.
    ASSERT_TRUE(WriteAll(tmp.path() + QStringLiteral("/zyn.ini"), QByteArray()));
    EXPECT_FALSE(LoadShop(QStringLiteral("mix"), tmp.path()));
    EXPECT_FALSE(Shop.IsShopLoaded);
    EXPECT_EQ(Shop.xCom, nullptr);
    EXPECT_EQ(Shop.xDir, nullptr);
}

TEST_F(LoadShopTest, OptionLettersAreResolvedForThisSide) {
    EditPlant(tmp.path(), [](TDirectTuq& d) {
        d.SetStdsw(2, QStringLiteral("b"));
        // A capital letter, to show that case does not matter: "M" resolves to "y" just as "b"
        // does for option 12.
        d.SetStdsw(5, QStringLiteral("M"));
        d.SetStdsw(6, QStringLiteral("t"));
        d.SetStdsw(17, QStringLiteral("m"));
        d.SetSpOpt(12, QStringLiteral("b"));
        d.SetSpOpt(13, QStringLiteral("n"));
    });
    ASSERT_TRUE(LoadShop(QStringLiteral("mix")));
    EXPECT_EQ(DirectTuq.Stdsw(2), QStringLiteral("b")); // switches 1 and 2 never change
    EXPECT_EQ(DirectTuq.Stdsw(5), QStringLiteral("y"));
    // "t" is not one of the letters that are resolved, so it passes through as it is.
    EXPECT_EQ(DirectTuq.Stdsw(6), QStringLiteral("t"));
    EXPECT_EQ(DirectTuq.Spopt(12), QStringLiteral("y"));
    EXPECT_EQ(DirectTuq.Spopt(13), QStringLiteral("n"));
    // The metric flag follows the resolved letter: "m" means on for this suite.
    EXPECT_TRUE(Shop.IsMetric);
}

TEST_F(LoadShopTest, TheExternalFurnaceListIsReadForAResolvedOption) {
    EditPlant(tmp.path(), [](TDirectTuq& d) { d.SetSpOpt(39, QStringLiteral("b")); });
    // A precondition: without this file an empty furnace list would say nothing about the option.
    ASSERT_TRUE(QFileInfo::exists(data(QStringLiteral("furnace.tuq"))));
    ASSERT_TRUE(LoadShop(QStringLiteral("mix")));
    // The file holds "b", so the letter must be resolved before the loader decides whether to read
    // the furnace list.
    EXPECT_EQ(DirectTuq.Spopt(39), QStringLiteral("y"));
    EXPECT_GT(FurnaceTuqs.Count(), 0);
}

TEST_F(LoadShopTest, FindsZynIniBesideTheProgramWhenNotInTheCurrentFolder) {
    const QString elsewhere = tmp.path() + QStringLiteral("/data");
    ASSERT_TRUE(QDir::setCurrent(elsewhere));
    // The test executable's folder holds no zyn.ini: the message names it missing there.
    EXPECT_FALSE(LoadShop(QStringLiteral("mix")));
    EXPECT_EQ(dlg->texts(), QStringList{QStringLiteral("zyn.ini does not exist. Cannot continue")});
    // Only the current folder differs from the failed call, so this success shows that zyn.ini is
    // looked for there.
    ASSERT_TRUE(QDir::setCurrent(tmp.path()));
    EXPECT_TRUE(LoadShop(QStringLiteral("mix")));
}
