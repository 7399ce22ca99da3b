// Files shared by the plant's users: a save keeps owner, group and mode whoever saves, saves
// through symbolic links, and lock and log files made by one user serve the others. The rows
// that need other users run the file operations in a process of their own under setpriv;
// they need root and are skipped otherwise.
#include "TestSupport.h"
#include "platform/FileLock.h"
#include "platform/SharedLog.h"
#include "records/uFenroTuq.h"
#include "records/uMatPtrTuq.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace testing_support;

namespace {

// Users of the tests: they need not exist, setpriv takes the numbers.
constexpr gid_t kPlant = 4100;
struct User {
    uid_t uid;
    gid_t gid;
    QList<gid_t> groups;
};
const User kOwner{4101, 4101, {kPlant}};
const User kMember{4102, 4102, {kPlant}};
const User kOutsider{4103, 4103, {}};

struct RunResult {
    int code = -1;
    QString out;
    QString err;
};

// Runs program with args, as user (root when none), feeding input.
RunResult RunAs(const std::optional<User>& user, const QString& program, const QStringList& args,
                const QByteArray& input = QByteArray()) {
    QProcess p;
    if (user) {
        QStringList groups;
        for (gid_t g : user->groups)
            groups << QString::number(g);
        QStringList a{QStringLiteral("--reuid=%1").arg(user->uid),
                      QStringLiteral("--regid=%1").arg(user->gid)};
        a << (groups.isEmpty() ? QStringLiteral("--clear-groups")
                               : QStringLiteral("--groups=") + groups.join(','));
        a << QStringLiteral("--") << program << args;
        p.start(QStringLiteral("setpriv"), a);
    } else {
        p.start(program, args);
    }
    RunResult r;
    if (!p.waitForStarted(10000)) return r;
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

struct stat StatOf(const QString& path) {
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

void SaveMaterials(const QString& data, const QString& ptr, int n) {
    TFenroTuqs c;
    for (int i = 0; i < n; ++i) {
        TFenroTuq* m = c.Add();
        m->SetName_X(QStringLiteral("M%1").arg(i));
        m->SetLot(QStringLiteral("L"));
        m->SetNptr(1);
    }
    ASSERT_TRUE(c.SaveToDataAndPtrFile(data, ptr));
}

// A plant folder owned by root and the plant group, group-writable, that every test user
// can reach; the test programs are copied beside it so that every user may run them.
class SharedFiles : public TempDirTest {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as other users";
        if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty()) GTEST_SKIP() << "no setpriv";
        ::chmod(QFile::encodeName(tmp.path()).constData(), 0755);
        plant = path(QStringLiteral("plant"));
        ASSERT_TRUE(QDir().mkpath(plant));
        ASSERT_EQ(::chown(QFile::encodeName(plant).constData(), 0, kPlant), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(plant).constData(), 0775), 0);
        fileUser = copyProgram(QStringLiteral(FILE_USER_EXE));
        licDraw = copyProgram(QStringLiteral(LIC_DRAW_EXE));
    }
    QString copyProgram(const QString& from) {
        const QString to = path(QFileInfo(from).fileName());
        QFile::copy(from, to);
        ::chmod(QFile::encodeName(to).constData(), 0755);
        return to;
    }
    QString in(const QString& name) const { return plant + QLatin1Char('/') + name; }
    QString plant, fileUser, licDraw;
};

} // namespace

// Each row: the pair as one user left it, saved by another; both files keep their group and
// exact mode, and their owner where the saving user may keep it (root), else the saver owns
// them, with at least the old group's bits as owner (so that the saver may save again). The
// owner's save after a member's succeeds (it used to fail once the member's own group had
// taken the files).
TEST_F(SharedFiles, ASaveKeepsOwnerGroupAndModeWhoeverSaves) {
    struct Row {
        const char* name;
        uid_t fileUid;
        mode_t mode;
        std::optional<User> saver;
        uid_t ownerAfter;
        mode_t modeAfter;
    } rows[] = {
        {"the owner", kOwner.uid, 0664, kOwner, kOwner.uid, 0664},
        {"a group member", kOwner.uid, 0664, kMember, kMember.uid, 0664},
        {"a group member, owner may only read", kOwner.uid, 0460, kMember, kMember.uid, 0660},
        {"the owner after a member", kMember.uid, 0664, kOwner, kOwner.uid, 0664},
        {"root", kOwner.uid, 0664, std::nullopt, kOwner.uid, 0664},
        {"root over a read-only file", kOwner.uid, 0444, std::nullopt, kOwner.uid, 0444},
        {"root, odd bits", kOwner.uid, 02640, std::nullopt, kOwner.uid, 02640},
    };
    const QString data = in(QStringLiteral("Fenro.tuq"));
    const QString ptr = in(QStringLiteral("Matptr.tuq"));
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        QFile::remove(data);
        QFile::remove(ptr);
        SaveMaterials(data, ptr, 5);
        for (const QString& f : {data, ptr}) {
            ASSERT_EQ(::chown(QFile::encodeName(f).constData(), r.fileUid, kPlant), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(f).constData(), r.mode), 0);
        }
        const struct stat before = StatOf(data);
        const RunResult run = RunAs(r.saver, fileUser, {QStringLiteral("save-pair"), data, ptr});
        EXPECT_EQ(run.code, 0) << run.err.toStdString();
        for (const QString& f : {data, ptr}) {
            const struct stat st = StatOf(f);
            EXPECT_EQ(st.st_uid, r.ownerAfter) << f.toStdString();
            EXPECT_EQ(st.st_gid, kPlant) << f.toStdString();
            EXPECT_EQ(st.st_mode & 07777, r.modeAfter) << f.toStdString();
        }
        EXPECT_NE(StatOf(data).st_ino, before.st_ino); // really replaced
        EXPECT_EQ(QDir(plant).entryList(QDir::Files | QDir::Hidden).size(), 2) << run.err.toStdString();
    }
}

// root draws the first licence-plate number under umask 022, which makes the lock file; a
// member of the plant group draws the next one through it. A lock file this user may not
// write is locked through a read-only descriptor. A log started by root under umask 022 takes
// a member's lines.
TEST_F(SharedFiles, LockAndLogFilesMadeUnderUmask022ServeAnotherUser) {
    const mode_t oldMask = ::umask(022);
    const QString counter = in(QStringLiteral("license.tuq"));
    QByteArray bytes = QByteArray(20, '\0');
    bytes[0] = char(247);
    bytes[1] = char(20);
    bytes += QByteArray("00A1Z01/02/26") + QByteArray(7, '\0');
    ASSERT_TRUE(WriteAll(counter, bytes));
    ASSERT_EQ(::chown(QFile::encodeName(counter).constData(), 0, kPlant), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(counter).constData(), 0664), 0);

    const RunResult first = RunAs(std::nullopt, licDraw, {counter, QStringLiteral("1")}, "go\n");
    EXPECT_EQ(first.code, 0) << first.err.toStdString();
    EXPECT_EQ(first.out.trimmed(), QStringLiteral("00A20"));
    const struct stat lock = StatOf(counter + QStringLiteral(".lock"));
    EXPECT_EQ(lock.st_mode & 0777, 0664u);
    EXPECT_EQ(lock.st_gid, kPlant);
    const RunResult second = RunAs(kMember, licDraw, {counter, QStringLiteral("1")}, "go\n");
    EXPECT_EQ(second.code, 0) << second.err.toStdString();
    EXPECT_EQ(second.out.trimmed(), QStringLiteral("00A21")) << second.err.toStdString();
    EXPECT_TRUE(second.err.isEmpty()) << second.err.toStdString();

    // Read-only lock file: an outsider still gets the lock.
    const QString roLock = in(QStringLiteral("other.lock"));
    ASSERT_TRUE(WriteAll(roLock, QByteArray()));
    ASSERT_EQ(::chmod(QFile::encodeName(roLock).constData(), 0644), 0);
    const RunResult locked = RunAs(kOutsider, fileUser, {QStringLiteral("lock"), roLock});
    EXPECT_EQ(locked.out.trimmed(), QStringLiteral("locked")) << locked.err.toStdString();

    // The shared log.
    const QString log = in(QStringLiteral("ZynErr.log"));
    QString why;
    ASSERT_TRUE(
        platform::AppendSharedLog(log, {QStringLiteral("header")}, {QStringLiteral("root's line")}, &why))
        << why.toStdString();
    const struct stat logStat = StatOf(log);
    EXPECT_EQ(logStat.st_mode & 0777, 0664u);
    EXPECT_EQ(logStat.st_gid, kPlant);
    const RunResult append =
        RunAs(kMember, fileUser, {QStringLiteral("append-log"), log, QStringLiteral("member's line")});
    EXPECT_EQ(append.code, 0) << append.err.toStdString();
    EXPECT_EQ(ReadAll(log), QByteArray("header\r\nroot's line\r\nmember's line\r\n"));
    ::umask(oldMask);
}

// A reader who may not write the folder finds an intent record of a killed save there: it
// cannot complete the commit, and reads the new pair where it lies.
TEST_F(SharedFiles, AReaderWhoMayNotWriteTheFolderReadsTheNewPairOfAKilledCommit) {
    const QString data = in(QStringLiteral("Fenro.tuq"));
    const QString ptr = in(QStringLiteral("Matptr.tuq"));
    SaveMaterials(data, ptr, 7);
    SaveMaterials(path(QStringLiteral("new-data")), path(QStringLiteral("new-ptr")), 9);
    ASSERT_TRUE(QFile::rename(path(QStringLiteral("new-data")), in(QStringLiteral(".Fenro.tuq.pending"))));
    ASSERT_TRUE(QFile::rename(path(QStringLiteral("new-ptr")), in(QStringLiteral(".Matptr.tuq.pending"))));
    ASSERT_TRUE(
        WriteAll(in(QStringLiteral(".Fenro.tuq.commit")), "zyn-commit 1\nFenro.tuq\nMatptr.tuq\nend\n"));
    for (const QString& n : QDir(plant).entryList(QDir::Files | QDir::Hidden))
        ::chmod(QFile::encodeName(in(n)).constData(), 0644);

    const RunResult outsider = RunAs(kOutsider, fileUser, {QStringLiteral("count"), data, ptr});
    EXPECT_EQ(outsider.out.trimmed(), QStringLiteral("9 9")) << outsider.err.toStdString();
    EXPECT_TRUE(QFile::exists(in(QStringLiteral(".Fenro.tuq.commit")))); // still there
    // A member completes it.
    const RunResult member = RunAs(kMember, fileUser, {QStringLiteral("count"), data, ptr});
    EXPECT_EQ(member.out.trimmed(), QStringLiteral("9 9")) << member.err.toStdString();
    EXPECT_EQ(QDir(plant).entryList(QDir::Files | QDir::Hidden), (QStringList{"Fenro.tuq", "Matptr.tuq"}));
}

class SymlinkedFiles : public TempDirTest {};

// Data files that are symbolic links into a shared folder: the save writes the shared files
// and the links stay links.
TEST_F(SymlinkedFiles, ASaveGoesThroughTheLinkAndTheLinkStays) {
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("shared"))));
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("plant"))));
    const QString data = path(QStringLiteral("plant/Fenro.tuq"));
    const QString ptr = path(QStringLiteral("plant/Matptr.tuq"));
    SaveMaterials(path(QStringLiteral("shared/Fenro.tuq")), path(QStringLiteral("shared/Matptr.tuq")), 3);
    ASSERT_EQ(::symlink("../shared/Fenro.tuq", QFile::encodeName(data).constData()), 0);
    ASSERT_EQ(::symlink("../shared/Matptr.tuq", QFile::encodeName(ptr).constData()), 0);

    SaveMaterials(data, ptr, 6);
    EXPECT_TRUE(QFileInfo(data).isSymLink());
    EXPECT_TRUE(QFileInfo(ptr).isSymLink());
    TFenroTuqs back;
    ASSERT_TRUE(back.LoadFromDataFile(path(QStringLiteral("shared/Fenro.tuq"))));
    EXPECT_EQ(back.Count(), 6);
    EXPECT_EQ(QDir(path(QStringLiteral("plant"))).entryList(QDir::Files | QDir::Hidden | QDir::System).size(),
              2);
    EXPECT_EQ(QDir(path(QStringLiteral("shared"))).entryList(QDir::Files | QDir::Hidden).size(), 2);
    EXPECT_EQ(dlg->count(), 0);
}

class SharedLogOnAFullDisk : public TempDirTest {};

// An append that the disk cannot take whole is cut back: no half line stays, and the next
// append starts on a line of its own.
TEST_F(SharedLogOnAFullDisk, AFailedAppendLeavesNoHalfLine) {
    const QString log = path(QStringLiteral("ZynStartStop.log"));
    ASSERT_TRUE(platform::AppendSharedLog(log, {QStringLiteral("header")}, {QStringLiteral("first")}));
    const QByteArray before = ReadAll(log);
    QString why;
    {
        FileSizeLimit full(static_cast<unsigned long>(before.size() + 10));
        EXPECT_FALSE(platform::AppendSharedLog(log, {}, {QString(200, QLatin1Char('x'))}, &why));
    }
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(ReadAll(log), before);
    ASSERT_TRUE(platform::AppendSharedLog(log, {}, {QStringLiteral("second")}));
    EXPECT_EQ(ReadAll(log), before + "second\r\n");
}
