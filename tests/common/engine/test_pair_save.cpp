// The pair save: a data file and its pointer file replaced together across a kill at every
// step of the commit and while other programs load; leftovers of killed saves cleaned; the
// pointer file never overriding the data file.
#include "TestSupport.h"
#include "engine/uRecordFile.h"
#include "platform/AtomicFile.h"
#include "records/uFenroTuq.h"
#include "records/uGrdDatTuq.h"
#include "records/uGrdPtrTuq.h"
#include "records/uMatPtrTuq.h"
#include "util/uLogFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace testing_support;
using platform::CommitStep;

namespace {

TFenroTuq Material(const QString& name, bool live) {
    TFenroTuq m;
    m.SetName_X(name);
    m.SetLot(QStringLiteral("L1"));
    m.SetAcct(QStringLiteral("100"));
    m.SetNptr(live ? 1 : 0);
    return m;
}

// Ten materials OLD0..OLD9, the fourth (place 3) deleted.
void SaveOldMaterials(const QString& data, const QString& ptr) {
    TFenroTuqs c;
    for (int i = 0; i < 10; ++i)
        *c.Add() = Material(QStringLiteral("OLD%1").arg(i), i != 3);
    ASSERT_TRUE(c.SaveToDataAndPtrFile(data, ptr));
}

// The step at which the child process ends itself.
CommitStep g_stopAt;
void StopHere(CommitStep s) {
    if (s == g_stopAt) ::_exit(0);
}

// Runs body in a child process that ends itself (_exit) at step, or at the end of body when
// there is no step; returns the child's exit code (0 when it reached its end).
template <class Body> int RunChild(std::optional<CommitStep> step, Body body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (step) {
            g_stopAt = *step;
            platform::SetCommitStepHook(&StopHere);
        }
        const bool ok = body();
        ::_exit(step ? 8 : (ok ? 0 : 9)); // a step never reached is an error too
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

QStringList FolderEntries(const QString& folder) {
    QStringList l = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    l.removeIf([](const QString& n) { return n.endsWith(QLatin1String(".LOG")); });
    return l;
}

class PairSave : public TempDirTest {
protected:
    void SetUp() override {
        LogFileDir = tmp.path();
        LogFileStub = QStringLiteral("pairtest");
        LogFileAutoName = true;
        LastLogNameTS = QDate();
    }
    void TearDown() override {
        LogFileDir.clear();
        LogFileStub.clear();
        LastLogNameTS = QDate();
        platform::SetCommitStepHook(nullptr);
        platform::AtomicFile::setUnnamedTemporaries(true);
    }
    QString programLog() const { return QString::fromLatin1(ReadAll(GetLogFilename(QString()))); }
    QString data() const { return path(QStringLiteral("Fenro.tuq")); }
    QString ptr() const { return path(QStringLiteral("Matptr.tuq")); }
};

} // namespace

// A child saves a pair that reuses place 3 for NEWMAT and ends itself at each step of the
// commit; the next program finds the old pair or the new pair, no leftovers, and AddFenroItem
// hands out no live place.
TEST_F(PairSave, AKillAtEveryStepOfTheCommitLeavesTheOldPairOrTheNewPair) {
    struct Case {
        const char* name;
        std::optional<CommitStep> stop;
        bool expectNew;
    } cases[] = {
        {"before the intent record", CommitStep::BeforeIntent, false},
        {"after the intent record", CommitStep::AfterIntent, true},
        {"between the renames", CommitStep::BetweenRenames, true},
        {"after the renames", CommitStep::AfterRenames, true},
        {"no kill", std::nullopt, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        QFile::remove(data());
        QFile::remove(ptr());
        SaveOldMaterials(data(), ptr());
        const int code = RunChild(k.stop, [&]() {
            TFenroTuqs c;
            if (!c.LoadFromDataFile(data())) return false;
            TFenroTuq m = Material(QStringLiteral("NEWMAT"), true);
            if (c.AddFenroItem(ptr(), m) != 3) return false;
            return c.SaveToDataAndPtrFile(data(), ptr());
        });
        ASSERT_EQ(code, 0);

        // The next program: both files as one pair, nothing left behind.
        TFenroTuqs d;
        ASSERT_TRUE(d.LoadFromDataFile(data()));
        TMatPtrTuqs p;
        ASSERT_TRUE(p.LoadFromDataFile(ptr(), false));
        ASSERT_EQ(d.Count(), 10);
        const bool dataNew =
            d.Items(3)->IsLive() && d.Items(3)->Name_X().trimmed() == QLatin1String("NEWMAT");
        const bool ptrNew = p.Items(3)->Mat().trimmed() == QLatin1String("NEWMAT");
        EXPECT_EQ(dataNew, k.expectNew);
        EXPECT_EQ(ptrNew, dataNew);
        EXPECT_EQ(FolderEntries(tmp.path()), (QStringList{"Fenro.tuq", "Matptr.tuq"}));

        // A new material never takes a live place.
        std::set<int> live;
        for (int i = 0; i < d.Count(); ++i)
            if (d.Items(i)->IsLive()) live.insert(i);
        TFenroTuq x = Material(QStringLiteral("NEXT"), true);
        const int r = d.AddFenroItem(ptr(), x);
        ASSERT_GE(r, 0);
        const int place = r == d.Count() ? d.Count() - 1 : r;
        EXPECT_EQ(live.count(place), 0u) << "place " << place;
        EXPECT_EQ(place, k.expectNew ? 10 : 3);
    }
    EXPECT_EQ(dlg->count(), 0);
}

// The same for the grade pair: a child appends a fourth grade.
TEST_F(PairSave, AKillAtEveryStepLeavesTheOldOrTheNewGradePair) {
    const QString gdat = path(QStringLiteral("grddat.tuq"));
    const QString gptr = path(QStringLiteral("grdptr.tuq"));
    for (CommitStep step : {CommitStep::BeforeIntent, CommitStep::AfterIntent, CommitStep::BetweenRenames,
                            CommitStep::AfterRenames}) {
        SCOPED_TRACE(int(step));
        QFile::remove(gdat);
        QFile::remove(gptr);
        TGrdDatTuqs g;
        for (const char* code : {"A36", "B12", "C99"}) {
            TGrdDatTuq* x = g.Add();
            x->SetGcode(QString::fromLatin1(code));
            x->SetGrd_Rec_flag(QStringLiteral("n"));
        }
        ASSERT_TRUE(g.SaveToDataAndPtrFile(gdat, gptr));
        ASSERT_EQ(RunChild(step,
                           [&]() {
                               TGrdDatTuqs c;
                               if (!c.LoadFromDataFile(gdat, false)) return false;
                               c.Add()->SetGcode(QStringLiteral("D4"));
                               return c.SaveToDataAndPtrFile(gdat, gptr);
                           }),
                  0);
        TGrdDatTuqs d;
        ASSERT_TRUE(d.LoadFromDataFile(gdat, false));
        TGrdPtrTuqs p;
        ASSERT_TRUE(p.LoadFromDataFile(gptr, false));
        EXPECT_EQ(d.Count(), step == CommitStep::BeforeIntent ? 3 : 4);
        EXPECT_EQ(p.Count(), d.Count());
        EXPECT_EQ(FolderEntries(tmp.path()), (QStringList{"grddat.tuq", "grdptr.tuq"}));
    }
    EXPECT_EQ(dlg->texts(), QStringList());
}

// A program that loads both files under the folder's read lock while another saves them
// again and again always sees one pair.
TEST_F(PairSave, ALoaderWhileAnotherProgramSavesSeesOnePair) {
    {
        TFenroTuqs c;
        for (int i = 0; i < 60; ++i)
            *c.Add() = Material(QStringLiteral("G0M%1").arg(i), i % 3 != 0);
        ASSERT_TRUE(c.SaveToDataAndPtrFile(data(), ptr()));
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        platform::AtomicFile::setDurable(false);
        for (int g = 1; g <= 150; ++g) {
            TFenroTuqs c;
            for (int i = 0; i < 60; ++i)
                *c.Add() = Material(QStringLiteral("G%1M%2").arg(g % 2).arg(i), (i + g) % 3 != 0);
            if (!c.SaveToDataAndPtrFile(data(), ptr())) ::_exit(1);
        }
        ::_exit(0);
    }
    int loads = 0, mismatched = 0;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        TFenroTuqs d;
        TMatPtrTuqs p;
        {
            const platform::FolderReadLock folder(data());
            d.LoadFromDataFile(data());
            p.LoadFromDataFile(ptr(), false);
        }
        ++loads;
        bool same = d.Count() == 60 && p.Count() >= 60;
        for (int i = 0; same && i < 60; ++i) {
            const TFenroTuq& m = *d.Items(i);
            const TMatPtrTuq& e = *p.Items(i);
            same = m.IsLive() ? e.Mat() == m.Name_X() : e.IsBlank();
        }
        if (!same) ++mismatched;
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_GT(loads, 0);
    EXPECT_EQ(mismatched, 0) << "of " << loads << " loads";
    EXPECT_EQ(FolderEntries(tmp.path()), (QStringList{"Fenro.tuq", "Matptr.tuq"}));
    EXPECT_EQ(dlg->count(), 0);
}

// Leftovers of killed saves: a pending file without an intent record goes at the next load;
// an old unlocked temporary file of the file goes at its next save, one locked by a save
// that is still writing stays.
TEST_F(PairSave, LeftoversOfKilledSavesAreRemovedButNotThoseOfALiveSave) {
    SaveOldMaterials(data(), ptr());
    const QByteArray oldData = ReadAll(data());
    ASSERT_TRUE(WriteAll(path(".Fenro.tuq.pending"), "half a save"));
    ASSERT_TRUE(WriteAll(path(".Fenro.tuq.Ab12Cd"), "dead"));
    ASSERT_TRUE(WriteAll(path(".Fenro.tuq.Zz99Yy"), "live"));
    ASSERT_TRUE(WriteAll(path(".Other.tuq.Ab12Cd"), "another file's"));
    const timeval old[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
    for (const char* n : {".Fenro.tuq.Ab12Cd", ".Fenro.tuq.Zz99Yy", ".Other.tuq.Ab12Cd"})
        ASSERT_EQ(::utimes(QFile::encodeName(path(n)).constData(), old), 0);
    const int live = ::open(QFile::encodeName(path(".Fenro.tuq.Zz99Yy")).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(live, 0);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);

    TFenroTuqs c;
    ASSERT_TRUE(c.LoadFromDataFile(data()));
    EXPECT_FALSE(QFile::exists(path(".Fenro.tuq.pending")));
    EXPECT_EQ(ReadAll(data()), oldData); // discarded, not rolled forward

    ASSERT_TRUE(c.SaveToDataAndPtrFile(data(), ptr()));
    EXPECT_EQ(FolderEntries(tmp.path()),
              (QStringList{".Fenro.tuq.Zz99Yy", ".Other.tuq.Ab12Cd", "Fenro.tuq", "Matptr.tuq"}));
    ::close(live);
    ASSERT_TRUE(c.SaveToDataAndPtrFile(data(), ptr()));
    EXPECT_EQ(FolderEntries(tmp.path()), (QStringList{".Other.tuq.Ab12Cd", "Fenro.tuq", "Matptr.tuq"}));
    EXPECT_EQ(dlg->count(), 0);
}

// An intent record whose pending files are there is completed by the next load; a damaged
// one (a commit that never began its renames) is discarded.
TEST_F(PairSave, TheNextLoadCompletesAWholeIntentRecordAndDiscardsADamagedOne) {
    SaveOldMaterials(data(), ptr());
    const QByteArray oldData = ReadAll(data());
    const QByteArray oldPtr = ReadAll(ptr());
    TFenroTuqs c;
    ASSERT_TRUE(c.LoadFromDataFile(data()));
    c.Items(0)->SetName_X(QStringLiteral("CHANGED"));
    ASSERT_TRUE(c.SaveToDataAndPtrFile(path("new-data"), path("new-ptr")));
    const QByteArray newData = ReadAll(path("new-data"));
    const QByteArray newPtr = ReadAll(path("new-ptr"));
    QFile::remove(path("new-data"));
    QFile::remove(path("new-ptr"));

    struct Case {
        const char* name;
        QByteArray intent;
        bool rolledForward;
    } cases[] = {
        {"whole", "zyn-commit 1\nFenro.tuq\nMatptr.tuq\nend\n", true},
        {"cut", "zyn-commit 1\nFenro.tuq\nMat", false},
        {"naming a file elsewhere", "zyn-commit 1\n../Fenro.tuq\nend\n", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ASSERT_TRUE(WriteAll(data(), oldData));
        ASSERT_TRUE(WriteAll(ptr(), oldPtr));
        ASSERT_TRUE(WriteAll(path(".Fenro.tuq.pending"), newData));
        ASSERT_TRUE(WriteAll(path(".Matptr.tuq.pending"), newPtr));
        ASSERT_TRUE(WriteAll(path(".Fenro.tuq.commit"), k.intent));
        TMatPtrTuqs p; // the pointer file's load completes it as well as the data file's
        ASSERT_TRUE(p.LoadFromDataFile(ptr(), false));
        EXPECT_EQ(ReadAll(data()), k.rolledForward ? newData : oldData);
        EXPECT_EQ(ReadAll(ptr()), k.rolledForward ? newPtr : oldPtr);
        EXPECT_EQ(FolderEntries(tmp.path()), (QStringList{"Fenro.tuq", "Matptr.tuq"}));
    }
    EXPECT_EQ(dlg->count(), 0);
}

// A pair mismatched by hand (the new data file beside the old pointer file, as an older
// program killed between its renames left it): the data file wins, the place of NEWMAT is
// not handed out, and the program log says so once.
TEST_F(PairSave, ThePointerFileNeverOverridesTheDataFile) {
    SaveOldMaterials(data(), ptr());
    const QByteArray oldPtr = ReadAll(ptr());
    TFenroTuqs c;
    ASSERT_TRUE(c.LoadFromDataFile(data()));
    *c.Items(3) = Material(QStringLiteral("NEWMAT"), true);
    ASSERT_TRUE(c.SaveToDataAndPtrFile(data(), ptr()));
    ASSERT_TRUE(WriteAll(ptr(), oldPtr)); // place 3 blank again

    TFenroTuqs d;
    ASSERT_TRUE(d.LoadFromDataFile(data()));
    EXPECT_EQ(d.ReclaimIndexFromPtrs(ptr()), -1);
    TFenroTuq x = Material(QStringLiteral("NEXT"), true);
    EXPECT_EQ(d.AddFenroItem(ptr(), x), 11); // appended
    EXPECT_EQ(d.Items(3)->Name_X().trimmed(), QStringLiteral("NEWMAT"));
    const QStringList lines = programLog().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2); // one line for each of the two place searches
    EXPECT_TRUE(
        lines.at(0).endsWith(QStringLiteral("%1: 1 pointer entries disagreed with the materials of %2; "
                                            "they were rebuilt from the materials.")
                                 .arg(ptr(), data())))
        << lines.at(0).toStdString();
    EXPECT_EQ(dlg->count(), 0);
}

// A save that the disk cannot take: the message shown is the file kind's own, the system's
// reason goes to the program log, and the old pair stays.
TEST_F(PairSave, AFailedSaveLeavesTheSystemsReasonInTheProgramLog) {
    SaveOldMaterials(data(), ptr());
    const QByteArray oldData = ReadAll(data());
    const QByteArray oldPtr = ReadAll(ptr());
    TFenroTuqs c;
    ASSERT_TRUE(c.LoadFromDataFile(data()));
    {
        FileSizeLimit full(4096);
        EXPECT_FALSE(c.SaveToDataAndPtrFile(data(), ptr()));
    }
    EXPECT_EQ(dlg->texts(), QStringList{QStringLiteral("Error writing %1.").arg(data())});
    EXPECT_EQ(ReadAll(data()), oldData);
    EXPECT_EQ(ReadAll(ptr()), oldPtr);
    const QStringList lines = programLog().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.at(0).endsWith(
        QStringLiteral("Error writing %1: %2").arg(data(), QString::fromLocal8Bit(std::strerror(EFBIG)))))
        << lines.at(0).toStdString();
    EXPECT_EQ(FolderEntries(tmp.path()), (QStringList{"Fenro.tuq", "Matptr.tuq"}));
}

// A save of the data file alone, after a killed commit of its pair: the commit is completed
// first, so the save is not undone later by the old commit.
TEST_F(PairSave, ASaveOfOneFileCompletesAKilledCommitOfItsPairFirst) {
    SaveOldMaterials(data(), ptr());
    ASSERT_EQ(RunChild(CommitStep::AfterIntent,
                       [&]() {
                           TFenroTuqs c;
                           if (!c.LoadFromDataFile(data())) return false;
                           c.Items(0)->SetName_X(QStringLiteral("KILLED"));
                           return c.SaveToDataAndPtrFile(data(), ptr());
                       }),
              0);
    ASSERT_TRUE(QFile::exists(path(".Fenro.tuq.commit")));
    TFenroTuqs alone;
    *alone.Add() = Material(QStringLiteral("ALONE"), true);
    ASSERT_TRUE(alone.SaveToDataFile(data(), false));
    EXPECT_EQ(FolderEntries(tmp.path()), (QStringList{"Fenro.tuq", "Matptr.tuq"}));

    TFenroTuqs d;
    ASSERT_TRUE(d.LoadFromDataFile(data()));
    ASSERT_EQ(d.Count(), 1);
    EXPECT_EQ(d.Items(0)->Name_X().trimmed(), QStringLiteral("ALONE"));
    TMatPtrTuqs p;
    ASSERT_TRUE(p.LoadFromDataFile(ptr(), false));
    EXPECT_EQ(p.Items(0)->Mat().trimmed(),
              QStringLiteral("KILLED")); // the pointer file of the completed commit
    EXPECT_EQ(dlg->count(), 0);
}

// Where the file system cannot make nameless files: the temporary file is a hidden
// ".<name>.XXXXXX", locked while it is written, and nothing stays after the pair save.
TEST_F(PairSave, NamedTemporaryFilesAreLockedWhileWrittenAndGoneAfterTheSave) {
    platform::AtomicFile::setUnnamedTemporaries(false);
    platform::AtomicFile f(data());
    ASSERT_TRUE(f.open());
    ASSERT_TRUE(f.write(QByteArray("bytes")));
    const QStringList during = FolderEntries(tmp.path());
    ASSERT_EQ(during.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\.Fenro\\.tuq\\.[A-Za-z0-9]{6}$"))
                    .match(during.at(0))
                    .hasMatch())
        << during.at(0).toStdString();
    const int other = ::open(QFile::encodeName(path(during.at(0))).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0); // the save holds it
    ::close(other);
    ASSERT_TRUE(f.commit());
    EXPECT_EQ(ReadAll(data()), QByteArray("bytes"));

    SaveOldMaterials(data(), ptr());
    platform::AtomicFile::setUnnamedTemporaries(true);
    TFenroTuqs c;
    ASSERT_TRUE(c.LoadFromDataFile(data()));
    EXPECT_EQ(c.Count(), 10);
    EXPECT_EQ(FolderEntries(tmp.path()), (QStringList{"Fenro.tuq", "Matptr.tuq"}));
    EXPECT_EQ(dlg->count(), 0);
}
