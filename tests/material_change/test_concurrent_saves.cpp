// Two programs save one material file at once, each through a save path of the programs: the
// first stops between its reload-and-change and its commit (a hook holds it) while the second
// tries to save its own change. Whatever the order, both changes end on file: the second waits
// for the first's update lock and then reloads, instead of saving over it.
#include "TestSupport.h"
#include "records/uFenroTuq.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

using namespace testing_support;

namespace {

class ConcurrentSaves : public TempDirTest {
protected:
    void SetUp() override {
        plant = path(QStringLiteral("plant"));
        QProcess make;
        make.start(QStringLiteral(UPDATE_DRIVER_EXE), {QStringLiteral("make"), plant, QStringLiteral("2")});
        ASSERT_TRUE(make.waitForFinished(60000));
        ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();
    }
    std::unique_ptr<QProcess> start(const QStringList& args) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p->setProcessEnvironment(env);
        p->start(QStringLiteral(UPDATE_DRIVER_EXE), args);
        return p;
    }
    // Quantity of process p's material and its copies, as on file.
    std::pair<int, int> onFile(int p) const {
        TFenroTuqs mats;
        mats.LoadFromDataFile(plant + QStringLiteral("/data/Fenro.tuq"), false);
        const TFenroTuq* m = mats.GetItemsByNameLot(QStringLiteral("P%1").arg(p), QStringLiteral("L1"));
        int copies = 0;
        for (int i = 0; i < mats.Count(); ++i)
            if (mats.Items(i)->IsLive() && mats.Items(i)->Name_X().startsWith(QStringLiteral("C%1X").arg(p))) ++copies;
        return {m ? int(m->Quant()) : -1, copies};
    }
    QString plant;
};

} // namespace

TEST_F(ConcurrentSaves, BothProgramsChangesStayWhateverThePaths) {
    struct Row {
        const char* first;
        const char* second;
    } rows[] = {
        {"edit", "post"}, {"post", "list"}, {"list", "edit"}, {"copy", "post"}, {"edit", "copy"}, {"list", "list"},
    };
    int round = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.first) + " held, " + r.second + " beside it");
        const QString hold = path(QStringLiteral("hold%1").arg(round++));
        const auto before0 = onFile(0), before1 = onFile(1);
        auto first = start({QStringLiteral("run"), plant, QStringLiteral("0"), QString::fromLatin1(r.first),
                            QStringLiteral("1"), hold});
        // The first program has reloaded and changed its copy and waits before its commit.
        QElapsedTimer t;
        t.start();
        while (!QFile::exists(hold + QStringLiteral(".reached")) && t.elapsed() < 30000)
            QThread::msleep(10);
        ASSERT_TRUE(QFile::exists(hold + QStringLiteral(".reached"))) << first->readAllStandardError().toStdString();
        // The second saves its own change (with the lock it waits for the first, whose hold
        // then runs out after 3 s); then the first goes on.
        auto second = start({QStringLiteral("run"), plant, QStringLiteral("1"), QString::fromLatin1(r.second),
                             QStringLiteral("1")});
        ASSERT_TRUE(second->waitForFinished(60000));
        QFile(hold).open(QIODevice::WriteOnly);
        ASSERT_TRUE(first->waitForFinished(60000));
        EXPECT_EQ(first->exitCode(), 0) << first->readAllStandardError().toStdString();
        EXPECT_EQ(second->exitCode(), 0) << second->readAllStandardError().toStdString();
        const auto after0 = onFile(0), after1 = onFile(1);
        const bool copy0 = QLatin1String(r.first) == QLatin1String("copy");
        const bool copy1 = QLatin1String(r.second) == QLatin1String("copy");
        EXPECT_EQ(after0.first, before0.first + (copy0 ? 0 : 1));
        EXPECT_EQ(after0.second, before0.second + (copy0 ? 1 : 0));
        EXPECT_EQ(after1.first, before1.first + (copy1 ? 0 : 1));
        EXPECT_EQ(after1.second, before1.second + (copy1 ? 1 : 0));
    }
}
