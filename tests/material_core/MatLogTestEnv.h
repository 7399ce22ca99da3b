#pragma once
// A fixture for the material change logs: a sample installation loaded as the material
// programs load it (LoadShop), the log clock at 15 March 2025 14:05:09, user 2 of site 7,
// the log options of the plant configuration chosen by each test and put back afterwards, and
// the reason form without pending changes.

#include "StartupTestEnv.h"
#include "config/uDirectTuq.h"
#include "iMatLog.h"
#include "messages/uShop.h"
#include "messages/uZynLogging.h"
#include "records/uFenroTuq.h"
#include "uMatLog.h"

#include <QDir>
#include <map>

namespace testing_support {

class MatLogTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        useSampleInstallation();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(LoadShop(QStringLiteral("m"), tmp.path()));
        for (int o : {25, 32, 45, 60, 61})
            m_sp[o] = DirectTuq.Spopt(o);
        m_std2 = DirectTuq.StdOpt(2);
        stdOpt2(true);
        for (int o : {25, 32, 45, 60, 61})
            spOpt(o, false);
        ZynIni.SetUser_Number(2);
        ZynSite.SerialNo = 7;
        ClearMatLg();
        matlg.chemSymbol.clear();
        sLastReason.clear();
        dropPending();
        dlg->clear();
    }
    void TearDown() override {
        dropPending();
        ClearMatLg();
        matlg.chemSymbol.clear();
        sLastReason.clear();
        for (const auto& [o, v] : m_sp)
            DirectTuq.SetSpOpt(o, v);
        DirectTuq.SetStdOpt(2, m_std2);
        StartupTest::TearDown();
    }
    static void dropPending() {
        TfMatLog* f = TfMatLog::Instance();
        while (f->PendingCount() > 0)
            f->btnCancelClick();
        f->hide();
    }
    static void spOpt(int o, bool on) {
        DirectTuq.SetSpOpt(o, on ? QStringLiteral("y") : QStringLiteral("n"));
    }
    static void stdOpt2(bool on) { DirectTuq.SetStdOpt(2, on ? QStringLiteral("y") : QStringLiteral("n")); }

    QString home(const QString& name) const { return tmp.path() + QStringLiteral("/data/") + name; }
    QString mlog(const QString& name) const { return tmp.path() + QStringLiteral("/logs/MLOG/") + name; }
    QString monthly() const { return home(QStringLiteral("ad032025.tuq")); }
    // The error log's lines that the change log wrote.
    QStringList errLogLines() const {
        QStringList out;
        for (const QString& l : FileLines(ErrLogFileName()))
            if (l.contains(QStringLiteral("TfMatLog.MatLog"))) out << l;
        return out;
    }

    // The material every change of the tests is made to.
    static TFenroTuq Material() {
        TFenroTuq m;
        m.SetNptr(1);
        m.SetName_X(QStringLiteral("HMS1"));
        m.SetLot(QStringLiteral("L100"));
        m.SetZyn_Lic_No(QStringLiteral("0001A"));
        m.SetBquant(12345.5f);
        m.SetCost(0.125f);
        m.SetStcost(0.25f);
        m.SetVendor(QStringLiteral("MIDSCR"));
        m.SetAcct(QStringLiteral("1001"));
        m.SetClass_X(QStringLiteral("SCRAP"));
        m.SetPrityp(QStringLiteral("SPOT"));
        m.SetLoc(QStringLiteral("YARD1"));
        m.SetR_Time(QStringLiteral("08:10"));
        m.SetR_ss(QStringLiteral("00"));
        return m;
    }

    // The header of a line of the test's material at the test's moment.
    static QByteArray Header(int code, const QByteArray& lot = "L100", const QByteArray& caller = "m") {
        return " 20250315 14:05:09 " + QByteArray::number(code).rightJustified(2, '0') + " 0001A " +
               QByteArray("HMS1").leftJustified(10) + " " + lot.leftJustified(10) + " 02" + caller + "007";
    }

private:
    std::map<int, QString> m_sp;
    QString m_std2;
};

} // namespace testing_support
