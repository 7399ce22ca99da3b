// One update of a shared file: lock, reload, apply, save, let go. Two programs changing their
// own records of one file both end on file; a program that finds the file busy says so and
// writes nothing; a collection whose load failed is never saved over its file; a pair is
// loaded as one commit's pair, and the folder's read lock is let go as soon as the files are
// open.
#include "TestSupport.h"
#include "engine/uFileUpdate.h"
#include "engine/uRecordFile.h"
#include "platform/AtomicFile.h"
#include "platform/FileLock.h"
#include "records/uFenroTuq.h"
#include "records/uMatPtrTuq.h"
#include "util/uLogFile.h"

#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace testing_support;

namespace {

TFenroTuq Material(const QString& name, float quant) {
    TFenroTuq m;
    m.SetName_X(name);
    m.SetLot(QStringLiteral("L1"));
    m.SetAcct(QStringLiteral("100"));
    m.SetNptr(1);
    m.SetQuant(quant);
    return m;
}

class FileUpdate : public TempDirTest {
protected:
    void SetUp() override {
        LogFileDir = tmp.path();
        LogFileStub = QStringLiteral("updatetest");
        LogFileAutoName = true;
        LastLogNameTS = QDate();
        platform::AtomicFile::setDurable(false);
    }
    void TearDown() override {
        LogFileDir.clear();
        LogFileStub.clear();
        LastLogNameTS = QDate();
        rec::SetUpdateWaitMs(15000);
        rec::SetUpdateHook(nullptr);
        platform::AtomicFile::setDurable(true);
    }
    QString data() const { return path(QStringLiteral("Fenro.tuq")); }
    QString ptr() const { return path(QStringLiteral("Matptr.tuq")); }
    void SaveMaterials(int n) {
        TFenroTuqs c;
        for (int i = 0; i < n; ++i)
            *c.Add() = Material(QStringLiteral("M%1").arg(i), 0);
        ASSERT_TRUE(c.SaveToDataAndPtrFile(data(), ptr()));
    }
    // Adds 1 to the quantity of material NAME through one update.
    rec::UpdateResult AddOne(TFenroTuqs& c, const QString& name) {
        return rec::UpdateFile(
            data(), [&] { return rec::Reload(c, data()); },
            [&] {
                TFenroTuq* m = c.GetItemsByNameLot(name, QStringLiteral("L1"));
                if (!m) return false;
                m->SetQuant(m->Quant() + 1);
                return true;
            },
            [&] { return c.SaveToDataAndPtrFile(data(), ptr()); });
    }
    float QuantOf(const QString& name) {
        TFenroTuqs c;
        c.LoadFromDataFile(data());
        const TFenroTuq* m = c.GetItemsByNameLot(name, QStringLiteral("L1"));
        return m ? m->Quant() : -1;
    }
    // Whether the folder's exclusive lock can be had right now (no reader holds it).
    bool FolderFree() const {
        const int fd = ::open(QFile::encodeName(tmp.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool free = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (fd >= 0) ::close(fd);
        return free;
    }
};

} // namespace

// Four programs each add 1 to their own material 100 times, reloading every time: no change
// is lost. The hook between the change and the save gives the others every chance to land in
// between, which only the lock keeps out.
TEST_F(FileUpdate, FourProgramsChangingTheirOwnRecordsLoseNothing) {
    SaveMaterials(4);
    constexpr int kRounds = 100;
    rec::SetUpdateHook([](const QString&) { ::usleep(200); });
    std::vector<pid_t> kids;
    for (int p = 0; p < 4; ++p) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            TFenroTuqs c;
            for (int r = 0; r < kRounds; ++r)
                if (AddOne(c, QStringLiteral("M%1").arg(p)) != rec::UpdateResult::Saved) ::_exit(1);
            ::_exit(0);
        }
        kids.push_back(pid);
    }
    for (pid_t pid : kids) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ(QuantOf(QStringLiteral("M%1").arg(p)), float(kRounds)) << p;
    EXPECT_EQ(dlg->count(), 0);
}

// Another program holds the file's lock: the update waits, then names the file and writes
// nothing; once the lock is free the same update goes through.
TEST_F(FileUpdate, ABusyFileIsNamedAndNothingIsWritten) {
    SaveMaterials(2);
    const QByteArray before = ReadAll(data());
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        platform::FileLock held(rec::UpdateLockFile(data()));
        if (!held.lock(1000)) ::_exit(1);
        (void)!::write(ready[1], "x", 1);
        ::usleep(600 * 1000);
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    rec::SetUpdateWaitMs(200);
    TFenroTuqs coll;
    EXPECT_EQ(AddOne(coll, QStringLiteral("M1")), rec::UpdateResult::Busy);
    EXPECT_EQ(ReadAll(data()), before);
    ASSERT_EQ(dlg->count(), 1);
    EXPECT_TRUE(dlg->texts().at(0).contains(data())) << dlg->texts().at(0).toStdString();
    EXPECT_TRUE(dlg->texts().at(0).contains(QStringLiteral("Nothing was saved")));
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(AddOne(coll, QStringLiteral("M1")), rec::UpdateResult::Saved);
    EXPECT_EQ(QuantOf(QStringLiteral("M1")), 1.0f);
    EXPECT_TRUE(QFile::exists(data() + QStringLiteral(".lock")));
}

// A program that saves the file again and again does not keep another out: the one that
// waits holds its turn, so it gets the file as soon as the current update ends, however
// short the moment between two updates of the other program. Without turns the waiting one
// sees tens of the other's saves go first; a busy machine adds one or two to a wait with
// turns, so the count is taken over several waits.
TEST_F(FileUpdate, AProgramSavingAgainAndAgainLetsAWaitingOneIn) {
    SaveMaterials(2);
    constexpr int kWaits = 10;
    const QString stop = tmp.filePath(QStringLiteral("stop"));
    int ready[2], done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Each save holds the file a little while; between two updates there is almost no gap.
        rec::SetUpdateHook([](const QString&) { ::usleep(2000); });
        TFenroTuqs c;
        int rounds = 0;
        while (rounds < 5000 && !QFile::exists(stop)) {
            if (AddOne(c, QStringLiteral("M0")) != rec::UpdateResult::Saved) ::_exit(1);
            if (++rounds == 1) (void)!::write(ready[1], "x", 1);
        }
        (void)!::write(done[1], &rounds, sizeof rounds);
        ::_exit(0);
    }
    char ch = 0;
    ASSERT_EQ(::read(ready[0], &ch, 1), 1);
    float seen = 0;
    for (int w = 0; w < kWaits; ++w) {
        const float before = QuantOf(QStringLiteral("M0"));
        float during = -1;
        TFenroTuqs c;
        const auto r = rec::UpdateFile(
            data(), [&] { return rec::Reload(c, data()); },
            [&] {
                during = c.GetItemsByNameLot(QStringLiteral("M0"), QStringLiteral("L1"))->Quant();
                TFenroTuq* m = c.GetItemsByNameLot(QStringLiteral("M1"), QStringLiteral("L1"));
                m->SetQuant(m->Quant() + 1);
                return true;
            },
            [&] { return c.SaveToDataAndPtrFile(data(), ptr()); });
        EXPECT_EQ(r, rec::UpdateResult::Saved);
        seen += during - before;
    }
    QFile(stop).open(QIODevice::WriteOnly);
    int rounds = -1;
    EXPECT_EQ(::read(done[0], &rounds, sizeof rounds), ssize_t(sizeof rounds));
    int status = 0;
    ::waitpid(pid, &status, 0);
    for (int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_LE(seen, 4.0f * kWaits) << "the other program saved " << seen << " times first over " << kWaits
                                   << " waits";
    EXPECT_EQ(QuantOf(QStringLiteral("M0")), float(rounds));
    EXPECT_EQ(QuantOf(QStringLiteral("M1")), float(kWaits));
}

// What the steps give: a refused change and a failed reload write nothing; an update within
// an update of the same file goes on under the outer lock.
TEST_F(FileUpdate, RefusedFailedAndNestedUpdates) {
    SaveMaterials(2);
    const QByteArray before = ReadAll(data());
    TFenroTuqs c;
    EXPECT_EQ(AddOne(c, QStringLiteral("GONE")), rec::UpdateResult::Refused);
    EXPECT_EQ(ReadAll(data()), before);

    rec::SetUpdateWaitMs(300);
    rec::UpdateResult inner = rec::UpdateResult::Busy;
    const auto outer = rec::UpdateFile(data(), nullptr, [&] {
        inner = AddOne(c, QStringLiteral("M0"));
        return false;
    }, [] { return true; });
    EXPECT_EQ(outer, rec::UpdateResult::Refused);
    EXPECT_EQ(inner, rec::UpdateResult::Saved);
    EXPECT_EQ(QuantOf(QStringLiteral("M0")), 1.0f);
    EXPECT_EQ(dlg->count(), 0);

    // The lock was let go: another process can have it.
    const pid_t pid = ::fork();
    if (pid == 0) {
        platform::FileLock l(rec::UpdateLockFile(data()));
        ::_exit(l.lock(0) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// A load that found its file but could not read it (a folder in its place) leaves a collection
// that no save writes over a file; a load that reads the file, or finds none, clears that.
TEST_F(FileUpdate, ACollectionWhoseLoadFailedIsNotSaved) {
    ASSERT_TRUE(QDir(tmp.path()).mkdir(QStringLiteral("Fenro.tuq")));
    TFenroTuqs c;
    EXPECT_FALSE(c.LoadFromDataFile(data()));
    EXPECT_TRUE(c.LoadFailed);
    dlg->shown.clear();
    const QString other = path(QStringLiteral("Other.tuq"));
    const QString otherPtr = path(QStringLiteral("Otherptr.tuq"));
    *c.Add() = Material(QStringLiteral("NEW"), 1);
    EXPECT_FALSE(c.SaveToDataAndPtrFile(other, otherPtr));
    EXPECT_FALSE(c.SaveToDataFile(other, false));
    EXPECT_FALSE(QFile::exists(other));
    EXPECT_FALSE(QFile::exists(otherPtr));
    EXPECT_EQ(dlg->texts(), (QStringList{"Error writing " + other + ".", "Error writing " + other + "."}));
    EXPECT_TRUE(QString::fromLatin1(ReadAll(GetLogFilename(QString()))).contains(QStringLiteral("last load")));
    // Through an update the reload fails and nothing is written either.
    EXPECT_EQ(AddOne(c, QStringLiteral("NEW")), rec::UpdateResult::LoadFailed);

    c.LoadFromDataFile(path(QStringLiteral("Missing.tuq")), true);
    EXPECT_FALSE(c.LoadFailed);
    *c.Add() = Material(QStringLiteral("NEW"), 1);
    EXPECT_TRUE(c.SaveToDataAndPtrFile(other, otherPtr));
}

// Within a PairLoad the folder stays read-locked from the first open to the second (no commit
// can come between), and is let go once both files are open, before they are read.
TEST_F(FileUpdate, APairLoadHoldsTheFolderFromTheFirstOpenToTheSecondOnly) {
    SaveMaterials(3);
    EXPECT_TRUE(FolderFree());
    {
        rec::PairLoad one(ptr());
        EXPECT_FALSE(FolderFree());
        TMatPtrTuqs p;
        ASSERT_TRUE(p.LoadFromDataFile(ptr(), false));
        EXPECT_FALSE(FolderFree());
        TFenroTuqs d;
        ASSERT_TRUE(d.LoadFromDataFile(data()));
        EXPECT_TRUE(FolderFree());
        EXPECT_EQ(d.Count(), 3);
    }
    // A single load lets go as soon as its file is open.
    TFenroTuqs d;
    rec::LoadLock lock(data());
    EXPECT_FALSE(FolderFree());
    rec::RecordFileReader in(TFenroTuq::RecordLength, TFenroTuq::RecordsPerItem);
    ASSERT_TRUE(in.open(data(), lock));
    EXPECT_TRUE(FolderFree());
    EXPECT_EQ(in.itemCount(), 3);
}

// Loads of the pair the way the material programs load it (pointer file, then data file,
// in one PairLoad) while another program saves it again and again in two generations: every
// load holds one commit's pair.
TEST_F(FileUpdate, PairLoadsBesideASaverSeeOnePair) {
    const auto generation = [](int g) {
        auto c = std::make_unique<TFenroTuqs>();
        for (int i = 0; i < 60; ++i) {
            TFenroTuq m = Material(QStringLiteral("G%1M%2").arg(g % 2).arg(i), 0);
            m.SetNptr((i + g) % 3 != 0 ? 1 : 0);
            *c->Add() = m;
        }
        return c;
    };
    ASSERT_TRUE(generation(0)->SaveToDataAndPtrFile(data(), ptr()));
    const pid_t pid = ::fork();
    if (pid == 0) {
        for (int g = 1; g <= 150; ++g)
            if (!generation(g)->SaveToDataAndPtrFile(data(), ptr())) ::_exit(1);
        ::_exit(0);
    }
    int loads = 0, mixed = 0, status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        TFenroTuqs d;
        TMatPtrTuqs p;
        {
            rec::PairLoad one(ptr());
            p.LoadFromDataFile(ptr(), false);
            d.LoadFromDataFile(data());
        }
        ++loads;
        bool same = d.Count() == 60 && p.Count() >= 60;
        for (int i = 0; same && i < 60; ++i)
            same = d.Items(i)->IsLive() ? p.Items(i)->Mat() == d.Items(i)->Name_X() : p.Items(i)->IsBlank();
        if (!same) ++mixed;
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_GT(loads, 0);
    EXPECT_EQ(mixed, 0) << "of " << loads << " loads";
}
