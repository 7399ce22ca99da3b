// The shell: the desktop's association read from the user's mimeapps.list, and programs
// started tracked and ended by this program (real processes).
#include "TestSupport.h"
#include "platform/Shell.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <csignal>
#include <sys/types.h>

using namespace testing_support;

namespace {
// Sets an environment variable for one scope.
class ScopedEnv {
public:
    // Whether the variable was set is recorded apart from its value, because qgetenv returns an
    // empty array both for an unset variable and for an empty one. The name is kept as a pointer,
    // not copied, so it must outlive the object; string literals do.
    ScopedEnv(const char* name, const QByteArray& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)) {
        m_old = qgetenv(name);
        qputenv(name, value);
    }
    ~ScopedEnv() {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};
} // namespace

class DesktopShellTest : public TempDirTest {};

TEST_F(DesktopShellTest, TheAssociationComesFromTheUsersMimeappsList) {
    QDir(tmp.path()).mkpath(QStringLiteral("config"));
    QDir(tmp.path()).mkpath(QStringLiteral("data/applications"));
    const QString viewer = path(QStringLiteral("viewer.sh"));
    ASSERT_TRUE(WriteAll(viewer, "#!/bin/sh\nexit 0\n"));
    QFile::setPermissions(viewer, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The two sections disagree on text/plain, so the expected viewer.desktop shows that the
    // default wins over the added association, and the first entry of its list over the second.
    ASSERT_TRUE(WriteAll(path(QStringLiteral("config/mimeapps.list")),
                         "[Added Associations]\ntext/plain=other.desktop;\n"
                         "[Default Applications]\ntext/csv=\ntext/plain=viewer.desktop;other.desktop;\n"));
    ASSERT_TRUE(
        WriteAll(path(QStringLiteral("data/applications/viewer.desktop")),
                 "[Desktop Entry]\nType=Application\nName=Viewer\nExec=" + viewer.toUtf8() + " %f\n"));
    ScopedEnv c("XDG_CONFIG_HOME", path(QStringLiteral("config")).toUtf8());
    // This folder is never made, so no system-wide list can supply an answer the test does not
    // expect.
    ScopedEnv cd("XDG_CONFIG_DIRS", path(QStringLiteral("none")).toUtf8());
    ScopedEnv d("XDG_DATA_HOME", path(QStringLiteral("data")).toUtf8());

    EXPECT_EQ(platform::DefaultDesktopEntry(QStringLiteral("text/plain")), QStringLiteral("viewer.desktop"));
    EXPECT_TRUE(platform::DefaultDesktopEntry(QStringLiteral("text/csv")).isEmpty()); // an empty default
    EXPECT_TRUE(platform::DefaultDesktopEntry(QStringLiteral("image/png")).isEmpty());
    platform::QtShell sh;
    EXPECT_EQ(sh.associatedProgram(path(QStringLiteral("report.txt"))), viewer);
}

TEST_F(DesktopShellTest, ATrackedProgramIsEndedOnlyThroughItsId) {
    platform::QtShell sh;
    const QString pidFile = path(QStringLiteral("pid"));
    // The shell writes its own process id, then exec puts sleep in its place under the same id, so
    // the number in the file is that of the tracked process itself.
    const qint64 id = sh.startTracked(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), QStringLiteral("echo $$ > '%1'; exec sleep 30").arg(pidFile)}, tmp.path());
    ASSERT_GT(id, 0);
    pid_t pid = 0;
    // The file may be missing or still blank at first; toInt then gives 0 and the loop tries
    // again, sleeping 10 ms up to 200 times, about 2 seconds.
    for (int i = 0; i < 200 && pid == 0; ++i) {
        pid = pid_t(ReadAll(pidFile).trimmed().toInt());
        if (pid == 0) QThread::msleep(10);
    }
    ASSERT_GT(pid, 0);
    // Signal 0 sends nothing and only asks whether the process exists. A killed child that nobody
    // has waited for still exists, so the later check for failure needs endTracked to reap it too.
    EXPECT_EQ(::kill(pid, 0), 0); // running
    sh.endTracked(id + 1);        // another id ends nothing
    EXPECT_EQ(::kill(pid, 0), 0);
    sh.endTracked(id);
    EXPECT_NE(::kill(pid, 0), 0); // ended and reaped
    sh.endTracked(id);            // twice: nothing
    EXPECT_EQ(sh.startTracked(path(QStringLiteral("missing-program")), {}, QString()), 0);
}
