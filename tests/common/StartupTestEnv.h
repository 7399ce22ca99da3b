#pragma once
// A test fixture for the start-up state: a temporary installation folder, a fixed log clock,
// the program log redirected into the folder, a recorded exit hook, and every global the
// start-up units read (ZynIni, Shop, Prog, ZynSite, the process tag, the site words, the
// current directory) put back afterwards; the licence counter forgets its file before and after.

#include "SampleInstall.h"
#include "TestSupport.h"
#include "messages/iProgData.h"
#include "util/uLogFile.h"
#include "messages/uLogStartup.h"
#include "messages/uShop.h"
#include "config/uZynCommon.h"
#include "config/uZynIni.h"
#include "config/uZynSite.h"
#include "messages/uZynUtils.h"
#include "records/uLicenseTuq.h"

#include <QDir>
#include <vector>

namespace testing_support {

inline QDateTime& testNow() {
    static QDateTime t;
    return t;
}
inline QDateTime testClock() {
    return testNow();
}

class StartupTest : public TempDirTest {
protected:
    void SetUp() override {
        m_ini = ZynIni;
        m_usr = Zyn_Usr_Dir;
        m_dat = Zyn_Dat_Dir;
        m_hlp = Zyn_Hlp_Dir;
        m_shop = Shop;
        m_prog = Prog;
        m_site = ZynSite;
        m_pid = sPID;
        m_clock = LogClock;
        m_logDir = LogFileDir;
        m_cwd = QDir::currentPath();
        m_hook = SetExitHook([this](int code) { exits.push_back(code); });
        m_words = SetSiteWordsProvider({});

        testNow() = QDateTime(QDate(2025, 3, 15), QTime(14, 5, 9));
        LogClock = testClock;
        LogFileDir = tmp.path();
        LastLogNameTS = QDate();
        sPID.clear();
        Shop = TShopRecord();
        ZynSite = TZynSite();
        Prog.SysPgm = QStringLiteral("fenro");
        Prog.SysFrm = QStringLiteral("Main");
        // Each test's installation draws from its own licence counter.
        LicTuq.Forget();
    }
    void TearDown() override {
        QDir::setCurrent(m_cwd);
        ZynIni = m_ini;
        Zyn_Usr_Dir = m_usr;
        Zyn_Dat_Dir = m_dat;
        Zyn_Hlp_Dir = m_hlp;
        Shop = m_shop;
        Prog = m_prog;
        ZynSite = m_site;
        sPID = m_pid;
        LogClock = m_clock;
        LogFileDir = m_logDir;
        LastLogNameTS = QDate();
        SetExitHook(std::move(m_hook));
        SetSiteWordsProvider(std::move(m_words));
        LicTuq.Forget();
    }

    // Writes a sample installation into the folder and makes it the current directory.
    void useSampleInstallation() {
        QString why;
        ASSERT_TRUE(sample::MakeSampleInstallation(tmp.path(), &why)) << why.toStdString();
        ASSERT_TRUE(QDir::setCurrent(tmp.path()));
    }

    // Writes a sample installation into the folder, makes it the current directory and loads
    // its zyn.ini into ZynIni; Shop says the shop is loaded.
    void loadInstallation() {
        useSampleInstallation();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(ZynIni.Execute(tmp.path(), true));
        Shop.xIni = &ZynIni;
        Shop.IsShopLoaded = true;
        Shop.ZynMsgsDbFile = ZynIni.HelpDir() + QStringLiteral("ZynMsgsDb.db3");
        ASSERT_TRUE(LoadZynSite(tmp.path()));
    }

    // The program log's lines (it is written into the temporary folder).
    QStringList programLog() const {
        QStringList lines;
        const QByteArray all = ReadAll(GetLogFilename(QString()));
        for (const QByteArray& l : all.split('\n'))
            if (!l.trimmed().isEmpty()) lines << QString::fromLatin1(l.trimmed());
        return lines;
    }

    std::vector<int> exits;

private:
    TZynIni m_ini;
    QString m_usr, m_dat, m_hlp;
    TShopRecord m_shop;
    TProgRec m_prog;
    TZynSite m_site;
    QString m_pid;
    QDateTime (*m_clock)();
    QString m_logDir;
    QString m_cwd;
    TExitHook m_hook;
    TSiteWordsProvider m_words;
};

// The lines of a text file written with CR LF line ends.
inline QStringList FileLines(const QString& path) {
    QString all = QString::fromLatin1(ReadAll(path));
    if (all.endsWith(QStringLiteral("\r\n"))) all.chop(2);
    if (all.isEmpty()) return {};
    return all.split(QStringLiteral("\r\n"));
}

} // namespace testing_support
