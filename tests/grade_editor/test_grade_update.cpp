// Several grade editors at once: every save of the grade files is one update (lock, read the
// files again, find the grades by code, apply, save, let go), so a second program's save that
// lands while the first is between its reading and its writing stays on file.
#include "GradeEditorEnv.h"
#include "config/uZynComTuq.h"
#include "engine/uFileUpdate.h"
#include "forms/uSpool.h"
#include "platform/DataGrid.h"
#include "iLodrex.h"
#include "uGradeCopy.h"
#include "uGradeEdit.h"
#include "uGradeLog.h"
#include "uGradeUpdate.h"
#include "uImport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace testing_support;
using platform::DataGrid;

namespace {

// The second program: grade-saver in the installation folder.
struct Second {
    static inline QString dir;
    static inline QStringList args;
    static inline bool started = false;
    static inline int exitCode = -1;
    static inline QString output;

    static bool run(QProcess& p, int waitMs) {
        p.setWorkingDirectory(dir);
        p.setProgram(QStringLiteral(GRADE_SAVER_EXE));
        p.setArguments(args);
        p.start();
        if (!p.waitForStarted(5000)) return false;
        return p.waitForFinished(waitMs);
    }
    // The hook of the first save: between its reading of the grade files and its writing it
    // starts the second program and gives it time to save (it cannot while the lock is held).
    static void hold(const QString& dataFile) {
        if (started || !dataFile.endsWith(QStringLiteral("grddat.tuq"))) return;
        started = true;
        static QProcess p;
        if (p.state() != QProcess::NotRunning) p.waitForFinished(-1);
        run(p, 2500);
        if (p.state() == QProcess::NotRunning) finish(p);
        else s_running = &p;
    }
    static void finish(QProcess& p) {
        exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
        output = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
    }
    // Waits for the second program when it was still waiting for the lock.
    static void wait() {
        if (!s_running) return;
        s_running->waitForFinished(30000);
        finish(*s_running);
        s_running = nullptr;
    }
    static inline QProcess* s_running = nullptr;
};

} // namespace

class GradeUpdate : public GradeEditorTest {
public:
    void SetUp() override {
        GradeEditorTest::SetUp();
        ClearGradeLog();
        DirectTuq.SetSpOpt(76, QStringLiteral("n"));
        Second::dir = tmp.path();
        Second::started = false;
        Second::exitCode = -1;
        Second::output.clear();
    }
    void TearDown() override {
        rec::SetUpdateHook(nullptr);
        Second::wait();
        ClearGradeLog();
        GradeEditMode = QStringLiteral(" ");
        GradeEditorTest::TearDown();
    }
    std::unique_ptr<TfrmGradeEdit> open(const QString& code) {
        auto f = std::make_unique<TfrmGradeEdit>(main.get());
        EXPECT_TRUE(f->PrepareExecute(main->FindGradeListIndex(code), QStringLiteral("c"), QStringLiteral("one"),
                                      QStringLiteral("CIF")));
        f->FirstActivation();
        return f;
    }
    // The grades on file, and whether the pointer file names code as a live grade.
    const TGrdDatTuq* onFile(TGrdDatTuqs& again, const QString& code) {
        EXPECT_TRUE(again.LoadFromDataFile(home + QStringLiteral("grddat.tuq"), false));
        return again.GetGrdDatByCode(code, TGrdCodeLookup::SkipDeleted);
    }
    bool livePointer(const QString& code) {
        TGrdPtrTuqs ptrs;
        if (!ptrs.LoadFromDataFile(home + QStringLiteral("grdptr.tuq"), false)) return false;
        const TGrdPtrTuq* e = ptrs.ItemsByGrade(code);
        return e && e->grd_del_flag() == QStringLiteral("n");
    }
    // The second program's changes: k saves of A615's charge variance (the last k) and k
    // copies of it, C<k>X1 to C<k>X<k>.
    void expectSecondOnFile(int k) {
        Second::wait();
        EXPECT_EQ(Second::exitCode, 0) << Second::output.toStdString();
        TGrdDatTuqs again;
        const TGrdDatTuq* a = onFile(again, QStringLiteral("A615"));
        ASSERT_TRUE(a);
        EXPECT_EQ(a->Charge_Var(), float(k));
        for (int i = 1; i <= k; ++i) {
            const QString code = QStringLiteral("C%1X%2").arg(k).arg(i);
            EXPECT_TRUE(again.GetGrdDatByCode(code, TGrdCodeLookup::SkipDeleted)) << code.toStdString();
            EXPECT_TRUE(livePointer(code)) << code.toStdString();
        }
    }
    QString deleted;
};

// Each save path of the grade editor, held between its reading of the files and its writing
// while a second grade editor changes another grade and copies it: both changes are on file.
TEST_F(GradeUpdate, ASecondProgramsSaveDuringEachSavePathStaysOnFile) {
    struct Path {
        const char* name;
        std::function<void()> save;
        std::function<void()> check;
    };
    const std::vector<Path> paths = {
        {"edit save of a tab",
         [this] {
             auto f = open(QStringLiteral("1008"));
             f->asgGradeInfo()->SetCells(1, 5, QStringLiteral("3"));
             f->SetChanged(true);
             EXPECT_TRUE(f->SaveTab(1));
             EXPECT_EQ(f->EditGrade->Charge_Var(), 3.f); // the grade in work, found again
         },
         [this] {
             TGrdDatTuqs again;
             const TGrdDatTuq* g = onFile(again, QStringLiteral("1008"));
             ASSERT_TRUE(g);
             EXPECT_EQ(g->Charge_Var(), 3.f);
         }},
        {"CopyGrade",
         [this] { EXPECT_TRUE(CopyGrade(QStringLiteral("1045"), QStringLiteral("NEWC"), home)); },
         [this] {
             TGrdDatTuqs again;
             EXPECT_TRUE(onFile(again, QStringLiteral("NEWC")));
             EXPECT_TRUE(livePointer(QStringLiteral("NEWC")));
         }},
        {"sweep",
         [this] {
             auto f = std::make_unique<TfrmGradeEdit>(main.get());
             f->SweepPauseMs = 0;
             EXPECT_TRUE(f->PrepareExecuteUtil(QStringLiteral("r"), QStringLiteral("a"), false, QStringLiteral("mix")));
             f->show();
             f->FirstActivation();
             DataGrid* g = f->ActiveGrid();
             g->SetRowCount(2);
             const QStringList row{ZynComTuq.GetVarByVarName(QStringLiteral("vc_class")).trimmed(), QStringLiteral("HMS9"),
                                   QStringLiteral("0.00"), QStringLiteral("80.00"), QStringLiteral("%")};
             for (int c = 0; c < row.size(); ++c) g->SetCells(c + 1, 1, row[c]);
             f->SetChanged(true);
             WhenModal<TfUtil3>([](TfUtil3* d) {
                 d->rgUpdateFiles->SetItemIndex(0);
                 d->rgVerify->SetItemIndex(1);
                 d->accept();
             });
             f->MovePage(true);
             QElapsedTimer clock;
             clock.start();
             while (f->isVisible() && clock.elapsed() < 30000)
                 QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
             EXPECT_FALSE(f->isVisible());
         },
         [this] {
             TGrdDatTuqs again;
             const TGrdDatTuq* g = onFile(again, QStringLiteral("4140"));
             ASSERT_TRUE(g);
             bool found = false;
             for (int i = 1; i <= TGrdDatTuq::MaxChargeRestrictions; ++i)
                 found = found || g->C_Rmat(i).trimmed() == QLatin1String("HMS9");
             EXPECT_TRUE(found);
         }},
        {"import",
         [this] {
             TImportSetup s = DefaultImportSetup();
             s.homeDir = home;
             s.today = 20250315;
             s.nextLic = [] { return QStringLiteral("00N01"); };
             s.log.begin = [](const QString&, const QString&) {};
             s.log.value = [](int, const QString&, const QString&, float, float) {};
             s.log.flush = [] { return true; };
             s.log.clear = [] {};
             TImport imp(s);
             const QString head = QStringLiteral(" 01 ") + QStringLiteral("IMP1").leftJustified(10) + QLatin1Char(' ') +
                                  QStringLiteral("Imported").leftJustified(15) + QStringLiteral("2024010120240202") +
                                  QStringLiteral("    1200.").rightJustified(9) + QStringLiteral("FAM  nFE   60100");
             EXPECT_TRUE(imp.ProcessLines({head, QStringLiteral(" 09")})) << Spool.Lines().join('\n').toStdString();
         },
         [this] {
             TGrdDatTuqs again;
             EXPECT_TRUE(onFile(again, QStringLiteral("IMP1")));
             EXPECT_TRUE(livePointer(QStringLiteral("IMP1")));
         }},
        {"deletion (tab 15)",
         [this] {
             auto f = std::make_unique<TfrmGradeEdit>(main.get());
             EXPECT_TRUE(f->PrepareExecute(0, QStringLiteral("d"), QStringLiteral("del"), QStringLiteral("CIF")));
             f->FirstActivation();
             DataGrid* g = f->Grid(15);
             int row = 1;
             if (g->Cells(2, row).trimmed() == QLatin1String("A615")) row = 2;
             deleted = g->Cells(2, row).trimmed();
             g->SetCheckBoxState(1, row, true);
             f->SetChanged(true);
             EXPECT_TRUE(f->SaveTab(15));
         },
         [this] {
             TGrdDatTuqs again;
             onFile(again, QStringLiteral("A615"));
             const TGrdDatTuq* g = again.GetGrdDatByCode(deleted, TGrdCodeLookup::AnyGrade);
             ASSERT_TRUE(g) << deleted.toStdString();
             EXPECT_EQ(g->Grd_Rec_flag(), QStringLiteral("y"));
             EXPECT_FALSE(livePointer(deleted));
         }},
    };
    int k = 0;
    for (const Path& p : paths) {
        SCOPED_TRACE(p.name);
        ++k;
        Second::started = false;
        Second::args = {QStringLiteral("edit"), QStringLiteral("A615"), QString::number(k),
                        QStringLiteral("C%1X").arg(k)};
        rec::SetUpdateHook(&Second::hold);
        p.save();
        rec::SetUpdateHook(nullptr);
        EXPECT_TRUE(Second::started);
        expectSecondOnFile(k);
        p.check();
    }
}

// A grade editor open on a grade while a second one copies A615 to CPY2 and ends: the first
// one's tab save keeps CPY2 in both grade files, and its list then shows it.
TEST_F(GradeUpdate, ACopyByASecondGradeEditorSurvivesTheFirstOnesTabSave) {
    auto f = open(QStringLiteral("1008"));
    QProcess p;
    Second::args = {QStringLiteral("copy"), QStringLiteral("A615"), QStringLiteral("CPY2")};
    ASSERT_TRUE(Second::run(p, 30000));
    ASSERT_EQ(p.exitCode(), 0) << QString::fromLocal8Bit(p.readAllStandardError()).toStdString();
    EXPECT_FALSE(GrdDatTuqs.GetGrdDatByCode(QStringLiteral("CPY2"), TGrdCodeLookup::SkipDeleted));

    f->asgGradeInfo()->SetCells(1, 5, QStringLiteral("3"));
    f->SetChanged(true);
    ASSERT_TRUE(f->SaveTab(1));
    TGrdDatTuqs again;
    ASSERT_TRUE(onFile(again, QStringLiteral("CPY2")));
    EXPECT_EQ(again.GetGrdDatByCode(QStringLiteral("1008"), TGrdCodeLookup::SkipDeleted)->Charge_Var(), 3.f);
    EXPECT_TRUE(livePointer(QStringLiteral("CPY2")));
    EXPECT_TRUE(livePointer(QStringLiteral("1008")));
    EXPECT_NE(main->FindGradeListIndex(QStringLiteral("CPY2")), -1);
    EXPECT_EQ(dlg->count(), 0) << dlg->texts().join('/').toStdString();
}

// What another program did meanwhile: a grade it deleted is named and not written; a code it
// took is refused, never written over.
TEST_F(GradeUpdate, AGradeDeletedOrACodeTakenMeanwhileIsNamedAndNothingIsWritten) {
    auto f = open(QStringLiteral("1008"));
    // Another program deletes 1008 and adds CPY3.
    {
        TGrdDatTuqs other;
        ASSERT_TRUE(other.LoadFromDataFile(home + QStringLiteral("grddat.tuq"), false));
        other.GetGrdDatByCode(QStringLiteral("1008"), TGrdCodeLookup::SkipDeleted)->SetGrd_Rec_flag(QStringLiteral("y"));
        TGrdDatTuq* c = other.Add();
        c->Assign(*other.GetGrdDatByCode(QStringLiteral("A615"), TGrdCodeLookup::SkipDeleted));
        c->SetGcode(QStringLiteral("CPY3"));
        ASSERT_TRUE(other.SaveToDataAndPtrFile(home + QStringLiteral("grddat.tuq"), home + QStringLiteral("grdptr.tuq")));
    }
    QFile dat(home + QStringLiteral("grddat.tuq"));
    ASSERT_TRUE(dat.open(QIODevice::ReadOnly));
    const QByteArray before = dat.readAll();
    dat.close();
    dlg->clear();

    f->asgGradeInfo()->SetCells(1, 5, QStringLiteral("3"));
    f->SetChanged(true);
    EXPECT_FALSE(f->SaveTab(1));
    ASSERT_EQ(dlg->count(), 1);
    EXPECT_TRUE(dlg->texts().at(0).contains(QStringLiteral("1008"))) << dlg->texts().at(0).toStdString();
    EXPECT_TRUE(f->bChanged); // the user's edits stay
    EXPECT_TRUE(GradeLogLines.isEmpty());
    ASSERT_TRUE(dat.open(QIODevice::ReadOnly));
    EXPECT_EQ(dat.readAll(), before);
    dat.close();

    // A copy to the code the other program took.
    dlg->clear();
    EXPECT_FALSE(CopyGrade(QStringLiteral("A615"), QStringLiteral("CPY3"), home));
    ASSERT_EQ(dlg->count(), 1);
    EXPECT_TRUE(dlg->texts().at(0).contains(QStringLiteral("CPY3")));
    ASSERT_TRUE(dat.open(QIODevice::ReadOnly));
    EXPECT_EQ(dat.readAll(), before);
    // The grades held now show the other program's grade.
    EXPECT_TRUE(GrdDatTuqs.GetGrdDatByCode(QStringLiteral("CPY3"), TGrdCodeLookup::SkipDeleted));
}
