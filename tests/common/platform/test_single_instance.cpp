// One instance per program and user, with real processes (tests/common/platform/
// single_instance_probe.cpp): a later start hands over its command line and ends with 0; the
// running one brings its window up; a socket left by a killed run is taken over; another
// program, or the same one of another runtime folder, runs beside it.
#include "TestSupport.h"
#include "platform/SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <memory>

using namespace testing_support;

namespace {

class SingleInstanceTest : public TempDirTest {
protected:
    std::unique_ptr<QProcess> probe(const QStringList& args, const QString& runtime = QString()) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.isEmpty() ? tmp.path() : runtime);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p->setProcessEnvironment(env);
        p->setProgram(QStringLiteral(SINGLE_INSTANCE_PROBE));
        p->setArguments(args);
        p->start();
        EXPECT_TRUE(p->waitForStarted(10000));
        return p;
    }
    // Waits for the next line of a running probe.
    static QString line(QProcess& p) {
        for (int i = 0; i < 200 && !p.canReadLine(); ++i)
            p.waitForReadyRead(50);
        return QString::fromUtf8(p.readLine()).trimmed();
    }
    // A later start: its output and exit code.
    static std::pair<QString, int> finished(QProcess& p) {
        EXPECT_TRUE(p.waitForFinished(15000));
        return {QString::fromUtf8(p.readAllStandardOutput()).trimmed(), p.exitCode()};
    }
    static void stop(QProcess& p) {
        p.kill();
        p.waitForFinished(5000);
    }
};

} // namespace

TEST_F(SingleInstanceTest, ALaterStartHandsOverAndEnds) {
    auto first = probe({QStringLiteral("TFenro")});
    ASSERT_EQ(line(*first), QStringLiteral("listening"));
    const QString socket = platform::SingleInstance::SocketPath(QStringLiteral("TFenro"));
    EXPECT_TRUE(socket.contains(QStringLiteral("tfenro")));

    // the command line goes over as it was given, one argument each
    auto second = probe({QStringLiteral("tfenro"), QStringLiteral("-a"), QStringLiteral("two words")});
    const auto [out, code] = finished(*second);
    EXPECT_EQ(out, QStringLiteral("handed over"));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(line(*first), QStringLiteral("handed: -a|two words"));
    EXPECT_EQ(line(*first), QStringLiteral("shown"));
    EXPECT_EQ(first->state(), QProcess::Running);

    // again: the running one keeps answering
    auto third = probe({QStringLiteral("TFENRO")});
    EXPECT_EQ(finished(*third), std::make_pair(QStringLiteral("handed over"), 0));
    EXPECT_EQ(line(*first), QStringLiteral("handed:"));
    stop(*first);
}

TEST_F(SingleInstanceTest, TheSocketOfAKilledRunIsTakenOver) {
    auto first = probe({QStringLiteral("TRelmar")});
    ASSERT_EQ(line(*first), QStringLiteral("listening"));
    stop(*first); // killed: its socket file stays behind
    EXPECT_FALSE(QDir(tmp.path()).entryList({QStringLiteral("zyn-trelmar-*")}, QDir::System).isEmpty());
    auto next = probe({QStringLiteral("TRelmar")});
    EXPECT_EQ(line(*next), QStringLiteral("listening"));
    auto later = probe({QStringLiteral("TRelmar"), QStringLiteral("x")});
    EXPECT_EQ(finished(*later), std::make_pair(QStringLiteral("handed over"), 0));
    EXPECT_EQ(line(*next), QStringLiteral("handed: x"));
    stop(*next);
}

TEST_F(SingleInstanceTest, OtherProgramsAndOtherRuntimeFoldersRunBeside) {
    auto fenro = probe({QStringLiteral("TFenro")});
    ASSERT_EQ(line(*fenro), QStringLiteral("listening"));
    auto sovan = probe({QStringLiteral("TSovan")});
    EXPECT_EQ(line(*sovan), QStringLiteral("listening"));
    QDir(tmp.path()).mkpath(QStringLiteral("other"));
    auto otherUser = probe({QStringLiteral("TFenro")}, tmp.path() + QStringLiteral("/other"));
    EXPECT_EQ(line(*otherUser), QStringLiteral("listening"));
    for (auto* p : {fenro.get(), sovan.get(), otherUser.get()})
        stop(*p);
}
