// The shared start of the material programs, in the test process on a sample installation:
// the data modules in the program's order before and after the main window, a window that
// asked to end is not shown, and the modules are gone when the program ends.
#include "StartupTestEnv.h"
#include "dmFenro.h"
#include "messages/udmZynMsgsDb.h"
#include "uMatStartup.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

using namespace testing_support;

namespace {

class SharedStartTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        useSampleInstallation();
        if (HasFatalFailure()) return;
        m_name = QCoreApplication::applicationName();
        m_org = QCoreApplication::organizationName();
    }
    void TearDown() override {
        QCoreApplication::setApplicationName(m_name);
        QCoreApplication::setOrganizationName(m_org);
        qApp->setProperty("zynTitle", QVariant());
        StartupTest::TearDown();
    }
    // Runs a program whose window records what existed when it was made and when the loop ran.
    int run(bool messagesAfterWindow, bool endRequested) {
        TMaterialProgram p;
        p.Name = QStringLiteral("TRelmar");
        p.Title = QStringLiteral("Material Receipts");
        p.MessagesAfterWindow = messagesAfterWindow;
        p.SingleInstance = false;
        p.CreateWindow = [this](const QStringList&) -> QWidget* {
            atWindow = {dmZynMsgsDb != nullptr, DM != nullptr};
            auto* w = new QWidget;
            QTimer::singleShot(0, w, [this, w] {
                inLoop = {dmZynMsgsDb != nullptr, DM != nullptr};
                shown = w->isVisible();
                QApplication::exit(7);
            });
            return w;
        };
        p.EndRequested = [endRequested](QWidget*) { return endRequested; };
        return RunMaterialProgram(*qApp, p);
    }

    std::pair<bool, bool> atWindow, inLoop;
    bool shown = false;
    QString m_name, m_org;
};

} // namespace

TEST_F(SharedStartTest, DataModulesInTheProgramsOrder) {
    // messages module, DM, window
    EXPECT_EQ(run(false, false), 7);
    EXPECT_EQ(atWindow, std::make_pair(true, true));
    EXPECT_EQ(inLoop, std::make_pair(true, true));
    EXPECT_TRUE(shown);
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("TRelmar"));
    EXPECT_EQ(DM, nullptr);
    EXPECT_EQ(dmZynMsgsDb, nullptr);

    // DM, window, messages module
    EXPECT_EQ(run(true, false), 7);
    EXPECT_EQ(atWindow, std::make_pair(false, true));
    EXPECT_EQ(inLoop, std::make_pair(true, true));

    // a window that asked to end is not shown
    EXPECT_EQ(run(false, true), 7);
    EXPECT_FALSE(shown);
    EXPECT_TRUE(exits.empty());
}

TEST_F(SharedStartTest, TheProgramRecordOfAMaterialProgram) {
    qApp->setProperty("zynTitle", QStringLiteral("Material Editor"));
    FillMaterialProg(QStringLiteral("TSovan"));
    qApp->setProperty("zynTitle", QVariant());
    EXPECT_EQ(Prog.SysPgm, QStringLiteral("TSovan"));
    EXPECT_EQ(Prog.SysNam, QStringLiteral("Material Editor"));
    EXPECT_EQ(Prog.Pgm, QStringLiteral("l"));
    EXPECT_EQ(Prog.UserDir, QDir::currentPath() + QLatin1Char('/'));
    EXPECT_TRUE(Prog.FullIniFile.endsWith(QStringLiteral(".ini")));
    EXPECT_EQ(Cur_User, IncludeTrailingPathDelimiter(ZynUsr()));
}
