// Saving a tab of the grade edit form: the copy of each tab into the grade record with its
// change lines (one table of cases over a grade and grid texts), and the save in the form:
// the files, the change log, the list, the caption, and a write that fails.
#include "GradeEditorEnv.h"
#include "config/uZynComTuq.h"
#include "iLodrex.h"
#include "platform/DataGrid.h"
#include "uGradeEdit.h"
#include "uGradeLog.h"
#include "uGradeSave.h"
#include "util/uLogFile.h"
#include "uPageControl.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <functional>

using namespace testing_support;
using namespace gradesave;

namespace {

// The transaction code and the message of a buffered line.
QString codeOf(const QString& line) {
    return line.mid(22, 2).trimmed();
}
QString messageOf(const QString& line) {
    return line.mid(39);
}

TGrdDatTuq sampleGrade() {
    TGrdDatTuq g;
    g.SetGcode(QStringLiteral("1008"));
    g.SetGrname(QStringLiteral("Low carbon"));
    g.SetStdhs(150000);
    g.SetStdc(0.118f);
    g.SetCharge_Var(2);
    g.SetStdy(92.5f);
    g.SetGrv(0.06f);
    g.SetGg(QStringLiteral("LC"));
    g.SetMalloy(QStringLiteral("n"));
    g.SetGrd_Def_Weight(100);
    g.SetGrd_Acct(QStringLiteral("A1"));
    g.SetBalel(QStringLiteral("FE"));
    g.SetMorT(QStringLiteral("mix"));
    const char* els[] = {"C", "MN", "SI"};
    for (int i = 1; i <= 3; ++i) {
        g.Set_El(i, QString::fromLatin1(els[i - 1]));
        g.Set_Amin(i, 0.1f * i);
        g.Set_Amax(i, 0.2f * i);
        g.Set_Rec(i, 90);
        g.Set_Con(i, 1);
    }
    g.SetNa(3);
    g.SetMorT(QStringLiteral("int"));
    g.Set_Rcode(1, QStringLiteral("c"));
    g.Set_Rmat(1, QStringLiteral("HMS"));
    g.Set_Rmin(1, 5);
    g.SetNr(1);
    g.SetMorT(QStringLiteral("mix"));
    return g;
}

TCellTable generalCells() {
    TCellTable t(14);
    const QStringList v{"", "1008", "Low carbon", "150000", "0.11800", "2.00", "92.50", "0.06000",
                        "LC", "No", "100.00", "A1", "FE"};
    for (int r = 0; r < 13; ++r)
        t[size_t(r)] = QStringList{QString(), v[r]};
    return t;
}

TCellTable aimCells(const TGrdDatTuq& g) {
    TCellTable t(4);
    for (int r = 1; r <= 3; ++r)
        t[size_t(r)] = QStringList{QString::number(r),
                                   QString(),
                                   g.Get_El(r).trimmed(),
                                   NumberText(g.Get_Amin(r), 5),
                                   NumberText(g.Get_Amax(r), 5),
                                   NumberText(g.Get_Rec(r), 2),
                                   NumberText(g.Get_Con(r), 2)};
    return t;
}

class SaveTable : public ::testing::Test {
protected:
    void SetUp() override {
        GradeEditMode = QStringLiteral("c");
        GradeLogCode = QStringLiteral("1008");
        GradeLogLic = QStringLiteral("00G01");
        GradeLogAskReason = false;
        ClearGradeLog();
    }
    void TearDown() override { ClearGradeLog(); }
};

} // namespace

TEST_F(SaveTable, EachTabsCopyAndItsLines) {
    const gradesave::TSiteWords words{QStringLiteral("No"), QStringLiteral("Yes")};
    struct Case {
        const char* name;
        std::function<bool(TGrdDatTuq&)> save;
        bool modified;
        QStringList codes; // the codes of the lines, in order
        std::function<void(const TGrdDatTuq&)> check;
    } cases[] = {
        {"tab 1 unchanged", [&](TGrdDatTuq& g) { return SaveGeneral(g, generalCells(), false, words); }, false, {},
         nullptr},
        {"charge variance 2 to 3",
         [&](TGrdDatTuq& g) {
             TCellTable t = generalCells();
             t[5][1] = QStringLiteral("3");
             return SaveGeneral(g, t, false, words);
         },
         true,
         {"30"},
         [](const TGrdDatTuq& g) {
             EXPECT_EQ(g.Charge_Var(), 3.f);
             EXPECT_EQ(messageOf(GradeLogLines.value(0)), QStringLiteral("    2.00000     3.00000"));
         }},
        {"master alloy by site word, name and code",
         [&](TGrdDatTuq& g) {
             TCellTable t = generalCells();
             t[9][1] = QStringLiteral("Yes");
             t[1][1] = QStringLiteral("1009");
             t[12][1] = QStringLiteral("NI");
             return SaveGeneral(g, t, false, words);
         },
         true,
         {"1", "8", "9"},
         [](const TGrdDatTuq& g) {
             EXPECT_EQ(g.Malloy(), QStringLiteral("y"));
             EXPECT_EQ(g.Gcode().trimmed(), QStringLiteral("1009"));
             EXPECT_EQ(g.Balel().trimmed(), QStringLiteral("NI"));
             EXPECT_EQ(messageOf(GradeLogLines.value(1)), QStringLiteral("n y"));
         }},
        {"a cell with no number reads 0",
         [&](TGrdDatTuq& g) {
             TCellTable t = generalCells();
             t[3][1] = QString();
             return SaveGeneral(g, t, false, words);
         },
         true,
         {"3"},
         [](const TGrdDatTuq& g) { EXPECT_EQ(g.Stdhs(), 0.f); }},
        {"aims unchanged", [](TGrdDatTuq& g) { return SaveAims(g, "mix", aimCells(g), {}); }, false, {}, nullptr},
        {"Del on the second of three aims",
         [](TGrdDatTuq& g) { return SaveAims(g, "mix", aimCells(g), {false, false, true, false}); },
         true,
         {"90"},
         [](const TGrdDatTuq& g0) {
             TGrdDatTuq g = g0;
             g.SetMorT(QStringLiteral("mix"));
             EXPECT_EQ(g.C_Na(), 2);
             EXPECT_EQ(g.Get_El(2).trimmed(), QStringLiteral("SI"));
             EXPECT_FLOAT_EQ(g.Get_Amin(2), 0.3f);
             EXPECT_FLOAT_EQ(g.Get_Amax(2), 0.6f);
             EXPECT_EQ(messageOf(GradeLogLines.value(0)), QStringLiteral("MN   "));
         }},
        {"a star over a stored -0.00001 writes nothing",
         [](TGrdDatTuq& g) {
             g.Set_Amin(1, -0.00001f);
             TCellTable t = aimCells(g);
             t[1][3] = QStringLiteral("*");
             return SaveAims(g, "mix", t, {});
         },
         false,
         {},
         nullptr},
        {"a star over 0.1 and a new aim",
         [](TGrdDatTuq& g) {
             TCellTable t = aimCells(g);
             t[1][3] = QStringLiteral("*");
             t.push_back({"4", "", "CR", "0.01000", "0.05000", "95.00", "1.00"});
             return SaveAims(g, "mix", t, {});
         },
         true,
         {"11", "80", "11", "12", "13", "14"},
         [](const TGrdDatTuq& g0) {
             TGrdDatTuq g = g0;
             g.SetMorT(QStringLiteral("mix"));
             EXPECT_EQ(g.C_Na(), 4);
             EXPECT_EQ(g.Get_Amin(1), -0.00001f);
             EXPECT_EQ(g.Get_El(4).trimmed(), QStringLiteral("CR"));
         }},
        {"new charge restriction typed M",
         [](TGrdDatTuq& g) {
             TCellTable t(2);
             t[1] = QStringList{"1", "", "M", "Material", "HMS1", "0.00", "10.00", "%"};
             return SaveRestrictions(g, "mix", t, {});
         },
         true,
         {"81", "19", "18"},
         [](const TGrdDatTuq& g0) {
             TGrdDatTuq g = g0;
             g.SetMorT(QStringLiteral("mix"));
             EXPECT_EQ(g.C_Nr(), 1);
             EXPECT_EQ(g.Get_Rcode(1), QStringLiteral("m"));
             EXPECT_EQ(g.Get_Rmax(1), 10.f);
             EXPECT_EQ(messageOf(GradeLogLines.value(0)), QStringLiteral("m HMS1      "));
         }},
        {"an intermediate class restriction loses its limits",
         [](TGrdDatTuq& g) {
             TCellTable t(2);
             t[1] = QStringList{"1", "", "C", "Class", "HMS", "5.00", "", ""};
             return SaveRestrictions(g, "int", t, {});
         },
         true,
         {"17"},
         [](const TGrdDatTuq& g0) {
             TGrdDatTuq g = g0;
             g.SetMorT(QStringLiteral("int"));
             EXPECT_EQ(g.Get_Rmin(1), 0.f);
             EXPECT_EQ(g.I_Nr(), 1);
         }},
        {"a restriction deleted",
         [](TGrdDatTuq& g) {
             TCellTable t(2);
             t[1] = QStringList{"1", "", "C", "Class", "HMS", "5.00", "", ""};
             return SaveRestrictions(g, "int", t, {false, true});
         },
         true,
         {"91"},
         [](const TGrdDatTuq& g) { EXPECT_EQ(g.I_Nr(), 0); }},
        {"comments: count to the last line, blank rows one blank",
         [](TGrdDatTuq& g) {
             TCellTable t(5);
             t[1] = QStringList{"1", "  first"};
             t[2] = QStringList{"2", "   "};
             t[3] = QStringList{"3", "third"};
             return SaveComments(g, "tap", t);
         },
         true,
         {},
         [](const TGrdDatTuq& g) {
             EXPECT_EQ(g.F_Nl(), 3);
             EXPECT_EQ(g.F_Line(1).trimmed(), QStringLiteral("first"));
             EXPECT_EQ(g.F_Line(2).trimmed(), QString());
             EXPECT_EQ(g.F_Line(3).trimmed(), QStringLiteral("third"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearGradeLog();
        TGrdDatTuq g = sampleGrade();
        EXPECT_EQ(c.save(g), c.modified);
        QStringList codes;
        for (const QString& l : GradeLogLines)
            codes << codeOf(l);
        EXPECT_EQ(codes, c.codes);
        if (c.check) c.check(g);
    }
}

class GradeSaveForm : public GradeEditorTest {
protected:
    std::unique_ptr<TfrmGradeEdit> open(const char* code) {
        auto f = std::make_unique<TfrmGradeEdit>(main.get());
        EXPECT_TRUE(f->PrepareExecute(main->FindGradeListIndex(QString::fromLatin1(code)), QStringLiteral("c"),
                                      QStringLiteral("one"), QStringLiteral("CIF")));
        f->FirstActivation();
        return f;
    }
    QByteArray bytes(const QString& name) {
        QFile f(home + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(GradeSaveForm, ChangingTheChargeVarianceWritesTheFilesTheLogAndTheCaption) {
    auto f = open("1008");
    const QByteArray before = bytes(QStringLiteral("grddat.tuq"));
    // Unchanged: nothing written, the mark goes.
    f->SetChanged(true);
    EXPECT_TRUE(f->SaveTab(1));
    EXPECT_EQ(bytes(QStringLiteral("grddat.tuq")), before);
    EXPECT_EQ(f->pcGradeEditing->Caption(0), QStringLiteral("1 - General Information"));

    f->asgGradeInfo()->SetCells(1, 5, QStringLiteral("3"));
    f->SetChanged(true);
    EXPECT_TRUE(f->SaveTab(1));
    EXPECT_FALSE(f->bChanged);
    EXPECT_FALSE(f->pcGradeEditing->Caption(0).contains('*'));
    EXPECT_TRUE(GradeLogLines.isEmpty()); // flushed

    TGrdDatTuqs again;
    ASSERT_TRUE(again.LoadFromDataFile(home + QStringLiteral("grddat.tuq"), false));
    TGrdDatTuq* g = again.GetGrdDatByCode(QStringLiteral("1008"), TGrdCodeLookup::SkipDeleted);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->Charge_Var(), 3.f);
    EXPECT_EQ(g->Dch(), QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toInt());
    QFile log(GradeLogFileName(home, LogClock().date().year()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << QDir(home).entryList().join(' ').toStdString() << dlg->texts().join('/').toStdString();
    const QString text = QString::fromLatin1(log.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("    2.00000     3.00000"))) << text.toStdString();
}

TEST_F(GradeSaveForm, AFailedWriteLeavesMemoryTheFilesAndTheLogAsTheyWere) {
    auto f = open("1008");
    // A folder in place of the data file: the pair save cannot replace it.
    ASSERT_TRUE(QFile::remove(home + QStringLiteral("grddat.tuq")));
    ASSERT_TRUE(QDir(home).mkdir(QStringLiteral("grddat.tuq")));
    const QByteArray ptr = bytes(QStringLiteral("grdptr.tuq"));
    const QString logName = GradeLogFileName(home, LogClock().date().year());
    const bool logThere = QFile::exists(logName);
    dlg->clear();

    f->asgGradeInfo()->SetCells(1, 5, QStringLiteral("3"));
    f->SetChanged(true);
    EXPECT_FALSE(f->SaveTab(1));
    EXPECT_EQ(f->EditGrade->Charge_Var(), 2.f);
    EXPECT_TRUE(GradeLogLines.isEmpty());
    EXPECT_TRUE(GradeHistLines.isEmpty());
    EXPECT_TRUE(f->bChanged);
    EXPECT_TRUE(f->pcGradeEditing->Caption(0).endsWith(QStringLiteral(" *")));
    EXPECT_EQ(bytes(QStringLiteral("grdptr.tuq")), ptr);
    EXPECT_EQ(QFile::exists(logName), logThere);
    EXPECT_FALSE(dlg->texts().isEmpty()); // the record-file routine reported it

    // With the file back in place the same save goes through.
    ASSERT_TRUE(QDir(home).rmdir(QStringLiteral("grddat.tuq")));
    EXPECT_TRUE(f->SaveTab(1));
    EXPECT_EQ(f->EditGrade->Charge_Var(), 3.f);
}

class GradeMoveForm : public GradeSaveForm {
protected:
    std::unique_ptr<TfrmGradeEdit> openAt(int line, const char* what) {
        auto f = std::make_unique<TfrmGradeEdit>(main.get());
        EXPECT_TRUE(f->PrepareExecute(line, QStringLiteral("c"), QString::fromLatin1(what), QStringLiteral("CIF")));
        f->FirstActivation();
        return f;
    }
    static int visibleTabs(const TfrmGradeEdit& f) {
        int n = 0;
        for (int i = 0; i < f.pcGradeEditing->PageCount(); ++i)
            n += f.pcGradeEditing->TabVisible(i) ? 1 : 0;
        return n;
    }
};

TEST_F(GradeMoveForm, ProceedRunsThroughEveryTabOfEveryGradeAndBackwardWraps) {
    auto f = openAt(0, "all");
    const int tabs = visibleTabs(*f);
    const int grades = int(main->SortedGrades().size());
    ASSERT_GT(tabs, 1);
    ASSERT_GT(grades, 1);
    const int first = f->iTabIdx;
    QStringList seen;
    for (int g = 0; g < grades; ++g) {
        for (int t = 0; t < tabs; ++t) {
            EXPECT_EQ(f->CurrentListIdx, g);
            ASSERT_TRUE(f->EditGrade);
            seen << f->EditGrade->Gcode().trimmed();
            EXPECT_EQ(f->iTabIdx - 1, f->pcGradeEditing->ActivePage());
            f->btnOk->click();
        }
        EXPECT_EQ(f->iTabIdx, first);
    }
    EXPECT_EQ(f->CurrentListIdx, 0); // round the list
    EXPECT_EQ(seen.size(), tabs * grades);
    // Backward from the first tab of the first grade: the last tab of the last grade.
    f->MovePage(false);
    EXPECT_EQ(f->CurrentListIdx, grades - 1);
    EXPECT_TRUE(f->isVisible() || !f->bQuit);
    // Nothing was edited: the grade files are as they were.
    EXPECT_TRUE(GradeLogLines.isEmpty());
}

TEST_F(GradeMoveForm, ProceedSavesAMarkedTabBeforeMovingAndAOneGradeRequestKeepsItsGrade) {
    auto f = open("1008");
    const int line = f->CurrentListIdx;
    f->asgGradeInfo()->SetCells(1, 6, QStringLiteral("93.00"));
    f->SetChanged(true);
    f->btnOk->click();
    EXPECT_EQ(f->iTabIdx, 2);
    EXPECT_FALSE(f->bChanged);
    TGrdDatTuqs again;
    ASSERT_TRUE(again.LoadFromDataFile(home + QStringLiteral("grddat.tuq"), false));
    EXPECT_EQ(again.GetGrdDatByCode(QStringLiteral("1008"), TGrdCodeLookup::SkipDeleted)->Stdy(), 93.f);
    for (int k = 0; k < 30; ++k)
        f->btnOk->click();
    EXPECT_EQ(f->CurrentListIdx, line);
    EXPECT_EQ(f->EditGrade->Gcode().trimmed(), QStringLiteral("1008"));
}

TEST_F(GradeMoveForm, TabOneWithoutACodeCannotBeLeftAndAFailedSaveStaysPut) {
    auto f = open("1008");
    f->asgGradeInfo()->SetCells(1, 1, QString());
    dlg->clear();
    f->btnOk->click();
    EXPECT_EQ(f->iTabIdx, 1);
    EXPECT_EQ(dlg->texts(), QStringList{"A valid Grade Code must be entered in order to proceed"});
    f->pcGradeEditing->ClickTab(2);
    EXPECT_EQ(f->pcGradeEditing->ActivePage(), 0);

    f->asgGradeInfo()->SetCells(1, 1, QStringLiteral("1008"));
    f->asgGradeInfo()->SetCells(1, 6, QStringLiteral("93.00"));
    f->SetChanged(true);
    ASSERT_TRUE(QFile::remove(home + QStringLiteral("grddat.tuq")));
    ASSERT_TRUE(QDir(home).mkdir(QStringLiteral("grddat.tuq")));
    f->btnOk->click();
    EXPECT_EQ(f->iTabIdx, 1);
    EXPECT_EQ(f->pcGradeEditing->ActivePage(), 0);
    EXPECT_TRUE(f->bChanged);
    EXPECT_EQ(f->EditGrade->Stdy(), 92.5f);
}

TEST_F(GradeMoveForm, ExitDropsUnsavedEditsAndOnePageRequestsCloseWithOk) {
    const QByteArray before = bytes(QStringLiteral("grddat.tuq"));
    {
        auto f = open("1008");
        f->asgGradeInfo()->SetCells(1, 6, QStringLiteral("93.00"));
        f->SetChanged(true);
        dlg->clear();
        f->btnCancel->click();
        EXPECT_EQ(f->result(), int(QDialog::Accepted));
        EXPECT_TRUE(f->bQuit);
        EXPECT_TRUE(dlg->texts().isEmpty()); // no question
        EXPECT_EQ(bytes(QStringLiteral("grddat.tuq")), before);
        EXPECT_EQ(GrdDatTuqs.GetGrdDatByCode(QStringLiteral("1008"), TGrdCodeLookup::SkipDeleted)->Stdy(), 92.5f);
    }
    {
        auto f = openAt(0, "n");
        f->btnOk->click();
        EXPECT_EQ(f->result(), int(QDialog::Accepted));
        EXPECT_TRUE(f->bQuit);
    }
}
