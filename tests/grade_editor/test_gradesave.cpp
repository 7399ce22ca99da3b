// Saving a tab of the grade edit form: the copy of each tab into the grade record with its
// change lines (one table of cases over a grade and grid texts), and the save in the form:
// the files, the change log, the list, the caption, and a write that fails.
#include "GradeEditorEnv.h"
#include "config/uZynComTuq.h"
#include "config/uDirectTuq.h"
#include "messages/uZynUtils.h"
#include "uGradeDialogs.h"
#include "iLodrex.h"
#include "platform/DataGrid.h"
#include "records/uGrdPtrTuq.h"
#include "uGradeEdit.h"
#include "uGradeEditCells.h"
#include "uGradeEditRules.h"
#include "udmHelpKludge.h"
#include "uGradeLog.h"
#include "uGradeSave.h"
#include "util/uLogFile.h"
#include "uPageControl.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QLineEdit>
#include <QCoreApplication>
#include <functional>

using namespace testing_support;
using namespace gradesave;
using platform::DataGrid;

namespace {

// The transaction code and the message of a buffered line.
QString codeOf(const QString& line) {
    // A buffered change line has fixed columns, and the code takes columns 22 and 23, so "8 "
    // reads as "8" and "30" as "30". A line shorter than that gives an empty string, because mid
    // past the end returns nothing, so a missing line fails a comparison instead of stopping the
    // run.
    return line.mid(22, 2).trimmed();
}
QString messageOf(const QString& line) {
    // The message runs from column 39 to the end of the line with its padding kept. Cases that
    // compare it untrimmed therefore also fix its width, such as "MN   " with the element padded
    // to five places.
    return line.mid(39);
}

// The values must agree with the texts of generalCells at the precision shown there, since the
// unchanged case expects no change line at all. A value altered here has to be altered there as
// well.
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
    // The limits grow with the row, so a check can tell which row moved where: row 3 holds 0.3 and
    // 0.6, and these are the numbers expected in row 2 once the second aim has been deleted.
    for (int i = 1; i <= 3; ++i) {
        g.Set_El(i, QString::fromLatin1(els[i - 1]));
        g.Set_Amin(i, 0.1f * i);
        g.Set_Amax(i, 0.2f * i);
        g.Set_Rec(i, 90);
        g.Set_Con(i, 1);
    }
    g.SetNa(3);
    // SetMorT selects the stage that the following Set_ and SetN calls write to. The class
    // restriction goes to the intermediate stage, which leaves the charge stage with three aims
    // and no restriction.
    g.SetMorT(QStringLiteral("int"));
    g.Set_Rcode(1, QStringLiteral("c"));
    g.Set_Rmat(1, QStringLiteral("HMS"));
    g.Set_Rmin(1, 5);
    g.SetNr(1);
    // The charge stage is selected again at the end, because callers such as aimCells read through
    // the stage that is current at that moment.
    g.SetMorT(QStringLiteral("mix"));
    return g;
}

// Rows follow the grid, with row 0 as the heading and the value in column 1. The table has 14 rows
// for 13 texts, so row 13 stays an empty list. The cases rely on these positions: 1 is the code, 3
// the figure 150000, 5 the charge variance, 9 the master alloy, 12 the balance element.
TCellTable generalCells() {
    TCellTable t(14);
    const QStringList v{"", "1008", "Low carbon", "150000", "0.11800", "2.00", "92.50", "0.06000",
                        "LC", "No", "100.00", "A1", "FE"};
    for (int r = 0; r < 13; ++r)
        t[size_t(r)] = QStringList{QString(), v[r]};
    return t;
}

// The texts are built from the grade itself, so saving them unedited must find no difference.
// Column 1 is the Del column and stays empty here, because the deletions reach SaveAims as a
// separate list of flags. The stage must be selected before the call.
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

// The company specifications C, MN, SI of the sample grade with row blank (0: none) emptied.
TCellTable specCells(TGrdDatTuq& g, int blank) {
    // The function also stores the three specifications in the grade it is given. That is why a
    // case can pass specCells(g, 3) straight to SaveCompanySpecs with the same grade: the
    // arguments are evaluated before the save runs, so it finds three stored rows to compare with.
    const char* els[] = {"C", "MN", "SI"};
    for (int i = 1; i <= 3; ++i) {
        g.SetSel(i, QString::fromLatin1(els[i - 1]));
        g.SetSmin(i, 0.f);
        g.SetSmax(i, 0.1f * i);
        g.SetSaim(i, 0.f);
    }
    g.SetNspc(3);
    TCellTable t(4);
    // The blanked row loses its element text but keeps its limits. With blank 3, row 3 still shows
    // 0.30000 as its maximum, so the save has to take the missing element as the sign of a removed
    // row.
    for (int r = 1; r <= 3; ++r)
        t[size_t(r)] = QStringList{QString::number(r), r == blank ? QString() : g.Sel(r).trimmed(),
                                   NumberText(g.Smin(r), 5), NumberText(g.Smax(r), 5), NumberText(g.Saim(r), 5)};
    return t;
}

// The grade is taken by value and returned, so the caller's grade stays without the scrap line.
TGrdDatTuq withScrap(TGrdDatTuq g) {
    g.SetScrap_Name(1, QStringLiteral("HMS"));
    g.SetScrap_Class(1, QStringLiteral("HEAVY"));
    g.SetScrap_Pct(1, 10);
    g.SetScrap_Days(1, 3);
    g.SetNo_Scraps(1);
    return g;
}

class SaveTable : public ::testing::Test {
protected:
    // These tests call the copy routines without a form, so the globals that the log lines draw on
    // are set by hand. The buffer is emptied first because it is global and could hold lines from
    // an earlier test.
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

// The master alloy: what validation leaves in the cell is what the save reads, on tab 1 and on
// the change-function tab (request "1"), both ways.
TEST_F(SaveTable, MasterAlloyValidatedThenSaved) {
    gradeedit::TPlantData p;
    p.siteWord = [](const QString& n) {
        return n == QLatin1String("vc_yes") ? QStringLiteral("Yes") : n == QLatin1String("vc_no") ? QStringLiteral("No") : QString();
    };
    // The word for no comes first and the word for yes second. Both are plain strings, so a swap
    // would compile and then store the opposite letter.
    const gradesave::TSiteWords words{QStringLiteral("No"), QStringLiteral("Yes")};
    // Input that is not a form of yes ends as No. A stored y with x typed becomes the cell "No",
    // the stored letter n and the message "y n", and an emptied cell does the same. When the
    // letter stays as it was, no line is expected.
    const struct {
        const char* stored;
        const char* typed;
        const char* cell;   // the cell after validation
        const char* letter; // stored after the save
        const char* line;   // the change line's message; empty: none
    } cases[] = {
        {"n", "Y", "Yes", "y", "n y"}, {"n", "y", "Yes", "y", "n y"},  {"n", "yes", "Yes", "y", "n y"},
        {"y", "N", "No", "n", "y n"},  {"y", "no", "No", "n", "y n"},  {"y", "x", "No", "n", "y n"},
        {"y", "", "No", "n", "y n"},   {"y", "Y", "Yes", "y", ""},      {"n", "N", "No", "n", ""},
    };
    for (const auto& c : cases) {
        for (const bool functionTab : {false, true}) {
            const std::string where = std::string(c.stored) + " typed '" + c.typed + (functionTab ? "' tab 14" : "' tab 1");
            ClearGradeLog();
            TGrdDatTuq g = sampleGrade();
            g.SetMalloy(QString::fromLatin1(c.stored));
            gradeedit::TValidateIn in;
            // The same edit is described for two layouts. On tab 1 the master alloy is row 9 of
            // the value column. On tab 14 with request "1" a row is a grade and the alloy is
            // column 6, the last of the seven texts passed to SaveFunctionRow below.
            in.tab = functionTab ? 14 : 1;
            in.request = functionTab ? QStringLiteral("1") : QStringLiteral("one");
            in.row = functionTab ? 1 : 9;
            in.col = functionTab ? 6 : 1;
            in.oldText = QString::fromLatin1(c.stored) == QLatin1String("n") ? QStringLiteral("No") : QStringLiteral("Yes");
            in.value = QString::fromLatin1(c.typed);
            // Validation receives the table by pointer, so the table must outlive the call. It
            // still holds the unedited texts at that point, and the validated value is put in
            // afterwards, for tab 1.
            TCellTable cells = generalCells();
            in.cells = &cells;
            in.stage = QStringLiteral("mix");
            const gradeedit::TValidateOut o = gradeedit::ValidateCell(in, p);
            ASSERT_TRUE(o.valid) << where;
            EXPECT_EQ(o.value, QString::fromLatin1(c.cell)) << where;
            bool modified = false;
            if (functionTab) {
                // The first six texts repeat the sample grade, so the alloy in the seventh is the
                // one possible difference and a change gives exactly one line.
                modified = SaveFunctionRow(g, {"1", "1008", "Low carbon", "FE", "150000", "LC", o.value}, "1", words);
            } else {
                cells[9][1] = o.value;
                modified = SaveGeneral(g, cells, false, words);
            }
            EXPECT_EQ(g.Malloy(), QString::fromLatin1(c.letter)) << where;
            EXPECT_EQ(modified, *c.line != 0) << where;
            EXPECT_EQ(GradeLogLines.size(), *c.line ? 1 : 0) << where;
            if (*c.line) {
                // QStringList::value gives an empty string when the index is out of range, so a
                // missing line shows up as a failed comparison and the remaining cases still run.
                EXPECT_EQ(codeOf(GradeLogLines.value(0)), QStringLiteral("8")) << where;
                EXPECT_EQ(messageOf(GradeLogLines.value(0)), QString::fromLatin1(c.line)) << where;
            }
        }
    }
}

TEST_F(SaveTable, EachTabsCopyAndItsLines) {
    const gradesave::TSiteWords words{QStringLiteral("No"), QStringLiteral("Yes")};
    // Each case carries its own save call, the return value it expects, the line codes in order
    // and an optional check of the grade. Because the order of the codes is compared, moving a
    // field within a save routine shows up here even if the stored result is the same.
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
             // The message gives the old number and then the new one, right-aligned with five
             // decimals, so the test fixes the column widths as well as the values.
             EXPECT_EQ(messageOf(GradeLogLines.value(0)), QStringLiteral("    2.00000     3.00000"));
         }},
        {"master alloy by site word, name and code",
         [&](TGrdDatTuq& g) {
             // The cells are edited in the order 9, 1, 12, but the lines come as codes 1, 8, 9.
             // The save works in its own field order, which is why the alloy message is looked for
             // at index 1.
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
             // The empty cell is read as 0, so 150000 becomes 0 and is logged under code 3 as an
             // ordinary change instead of being skipped.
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
             // Choosing the stage changes the grade object, and the check receives it as const, so
             // the stage is set on a copy. Without it the getters would read whichever stage the
             // save left selected.
             TGrdDatTuq g = g0;
             g.SetMorT(QStringLiteral("mix"));
             // Deleting MN moves SI from row 3 to row 2 with its own limits, 0.3 and 0.6. The move
             // gives no lines of its own: the deletion is the single entry, under code 90.
             EXPECT_EQ(g.C_Na(), 2);
             EXPECT_EQ(g.Get_El(2).trimmed(), QStringLiteral("SI"));
             EXPECT_FLOAT_EQ(g.Get_Amin(2), 0.3f);
             EXPECT_FLOAT_EQ(g.Get_Amax(2), 0.6f);
             EXPECT_EQ(messageOf(GradeLogLines.value(0)), QStringLiteral("MN   "));
         }},
        {"aims retrieved over the stored ones: each line takes its row's element and values",
         [](TGrdDatTuq& g) {
             // C, MN and SI were ticked Del, then F6 brought C and SI (2 rows) in.
             TCellTable t(3);
             // Stored C, MN, SI meet a grid of C and SI. Row 1 keeps its element and changes its
             // four values: 11 to 14. Row 2 swaps MN for SI: 90, 80, then 11 to 14 for the new
             // element. Stored row 3 lies past the grid, so its SI is logged as 90. That makes
             // eleven lines, although SI is in the grade before and after.
             t[1] = QStringList{"1", "", "C", "0.05000", "0.25000", "95.00", "100.00"};
             // The 90.00 here equals the figure stored for MN, yet code 13 is still expected. When
             // a row takes a new element its four values are logged as new, without comparing them
             // with those of the element it replaced.
             t[2] = QStringList{"2", "", "SI", "0.15000", "0.35000", "90.00", "100.00"};
             return SaveAims(g, "mix", t, {});
         },
         true,
         {"11", "12", "13", "14", "90", "80", "11", "12", "13", "14", "90"},
         [](const TGrdDatTuq& g0) {
             TGrdDatTuq g = g0;
             g.SetMorT(QStringLiteral("mix"));
             ASSERT_EQ(g.C_Na(), 2);
             EXPECT_EQ(g.Get_El(1).trimmed(), QStringLiteral("C"));
             EXPECT_FLOAT_EQ(g.Get_Amin(1), 0.05f);
             EXPECT_EQ(g.Get_El(2).trimmed(), QStringLiteral("SI"));
             EXPECT_FLOAT_EQ(g.Get_Amin(2), 0.15f);
             EXPECT_FLOAT_EQ(g.Get_Amax(2), 0.35f);
             EXPECT_EQ(messageOf(GradeLogLines.value(4)).trimmed(), QStringLiteral("MN"));
             EXPECT_EQ(messageOf(GradeLogLines.value(5)).trimmed(), QStringLiteral("SI"));
             EXPECT_TRUE(messageOf(GradeLogLines.value(6)).startsWith(QStringLiteral("SI "))) << messageOf(GradeLogLines.value(6)).toStdString();
             EXPECT_EQ(messageOf(GradeLogLines.value(10)).trimmed(), QStringLiteral("SI"));
         }},
        {"a star over a stored -0.00001 writes nothing",
         [](TGrdDatTuq& g) {
             // A star in a limit cell is stored as -0.00001. With that number already in the
             // grade, the star reads back as the same value, so nothing is modified and no line is
             // written.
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
             // Here the star replaces 0.1, which is a real change and gives the first 11. The
             // appended CR row then gives 80 for the element and 11 to 14 for its values, and the
             // count rises from 3 to 4.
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
             // The message is the stored letter, a blank and the name padded to ten places, hence
             // the six blanks after HMS1.
             EXPECT_EQ(messageOf(GradeLogLines.value(0)), QStringLiteral("m HMS1      "));
         }},
        {"an intermediate class restriction loses its limits",
         [](TGrdDatTuq& g) {
             TCellTable t(2);
             // The minimum cell still shows the stored 5.00, so comparing texts would find no
             // change. A class restriction in the intermediate stage keeps no limits, therefore
             // the save sets the minimum to 0 and logs 17.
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
             // The row is the same as in the case before, now ticked for deletion. Only 91 is
             // expected, so the deletion comes first and the limits of the doomed row are not
             // logged as cleared. Flag 0 belongs to the heading row.
             t[1] = QStringList{"1", "", "C", "Class", "HMS", "5.00", "", ""};
             return SaveRestrictions(g, "int", t, {false, true});
         },
         true,
         {"91"},
         [](const TGrdDatTuq& g) { EXPECT_EQ(g.I_Nr(), 0); }},
        {"the third company specification blanked",
         [](TGrdDatTuq& g) { return SaveCompanySpecs(g, specCells(g, 3)); },
         true,
         {"92"},
         [](const TGrdDatTuq& g) {
             EXPECT_EQ(g.Nspc(), 2);
             EXPECT_EQ(messageOf(GradeLogLines.value(0)), QStringLiteral("SI   "));
         }},
        {"the second of three company specifications blanked",
         [](TGrdDatTuq& g) { return SaveCompanySpecs(g, specCells(g, 2)); },
         true,
         {"92"},
         [](const TGrdDatTuq& g) {
             // Row 2 is dropped and SI closes the gap with its maximum of 0.3. As with the aims,
             // moving up is not logged, so the removal of MN stands alone under code 92.
             EXPECT_EQ(g.Nspc(), 2);
             EXPECT_EQ(g.Sel(2).trimmed(), QStringLiteral("SI"));
             EXPECT_FLOAT_EQ(g.Smax(2), 0.3f);
         }},
        {"aims retrieved over the company specifications: each line takes its row's element",
         [](TGrdDatTuq& g) {
             TCellTable t = specCells(g, 0); // C, MN, SI stored; the grid shows C and SI only
             // The cut leaves the heading and two rows against three stored specifications. Row 2
             // then gives 92 for MN, 82 for SI and 21 for the maximum of 0.35, while its zero
             // minimum and aim give nothing. The last 92 is the old SI in stored row 3.
             t.resize(3);
             t[2] = QStringList{"2", "SI", "0.00000", "0.35000", "0.00000"};
             return SaveCompanySpecs(g, t);
         },
         true,
         {"92", "82", "21", "92"},
         [](const TGrdDatTuq& g) {
             ASSERT_EQ(g.Nspc(), 2);
             EXPECT_EQ(g.Sel(1).trimmed(), QStringLiteral("C"));
             EXPECT_EQ(g.Sel(2).trimmed(), QStringLiteral("SI"));
             EXPECT_FLOAT_EQ(g.Smax(2), 0.35f);
             EXPECT_EQ(messageOf(GradeLogLines.value(0)).trimmed(), QStringLiteral("MN"));
             EXPECT_EQ(messageOf(GradeLogLines.value(3)).trimmed(), QStringLiteral("SI"));
         }},
        {"company specifications unchanged", [](TGrdDatTuq& g) { return SaveCompanySpecs(g, specCells(g, 0)); },
         false, {}, nullptr},
        {"a scrap line's per cent and a new line",
         [](TGrdDatTuq& g) {
             TCellTable t(3);
             // The first line differs from the stored one in the per cent alone, 10 to 12.5, and
             // gives one 33. The second is new and gives 31, 32 and 33 for name, class and per
             // cent. Its 0 days match an unused line and are not logged.
             t[1] = QStringList{"1", "HMS", "HEAVY", "12.50", "3"};
             t[2] = QStringList{"2", "PIG", "IRON", "5.00", "0"};
             return SaveScrap(g, t);
         },
         true,
         {"33", "31", "32", "33"},
         [](const TGrdDatTuq& g) {
             EXPECT_EQ(g.No_Scraps(), 2);
             EXPECT_EQ(g.Scrap_Pct(1), 12.5f);
             EXPECT_EQ(g.Scrap_Name(2).trimmed(), QStringLiteral("PIG"));
         }},
        {"tab 14 with request 2: the account",
         [&](TGrdDatTuq& g) {
             // With request "2" the seven columns have another meaning than with request "1": the
             // last one is now the account. The other texts repeat the sample grade, so code 10 is
             // the whole log.
             return SaveFunctionRow(g, {"2", "1008", "Low carbon", "0.11800", "0.06000", "92.50", "B7"}, "2",
                                    words);
         },
         true,
         {"10"},
         [](const TGrdDatTuq& g) { EXPECT_EQ(g.Grd_Acct().trimmed(), QStringLiteral("B7")); }},
        {"tab 13 with request 3: weight and variance unchanged",
         [](TGrdDatTuq& g) { return SaveCodeNameRow(g, {"1", "1008", "x", "100.00", "2.00"}, "3", false); }, false,
         {}, nullptr},
        {"comments: count to the last line, blank rows one blank",
         [](TGrdDatTuq& g) {
             // Row 4 is left as an empty list and must not be counted, while the blank row 2 lies
             // before the last text and keeps its place. The count is therefore 3, not 2 or 4.
             // Comments count as a modification but write no change lines.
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
        // A fresh grade and an empty buffer for each case keep the cases independent, so they can
        // be reordered or run alone. The save must run before the codes are collected, because it
        // is what fills the buffer.
        TGrdDatTuq g = withScrap(sampleGrade());
        g.SetMorT(QStringLiteral("mix"));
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
    // PrepareExecute picks the grade and the request, and FirstActivation must follow it before a
    // test touches the grids. The check inside is an EXPECT, since the ASSERT macros of GoogleTest
    // need a function that returns void.
    std::unique_ptr<TfrmGradeEdit> open(const char* code) {
        auto f = std::make_unique<TfrmGradeEdit>(main.get());
        EXPECT_TRUE(f->PrepareExecute(main->FindGradeListIndex(QString::fromLatin1(code)), QStringLiteral("c"),
                                      QStringLiteral("one"), QStringLiteral("CIF")));
        f->FirstActivation();
        return f;
    }
    // A file that is missing or cannot be opened gives the same empty array as an empty file, so a
    // comparison of before and after also holds when the file is absent both times.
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

    // Grid cells are addressed column first and row second, the reverse of the cell tables above:
    // (1, 5) here is t[5][1] there.
    f->asgGradeInfo()->SetCells(1, 5, QStringLiteral("3"));
    f->SetChanged(true);
    EXPECT_TRUE(f->SaveTab(1));
    EXPECT_FALSE(f->bChanged);
    EXPECT_FALSE(f->pcGradeEditing->Caption(0).contains('*'));
    EXPECT_TRUE(GradeLogLines.isEmpty()); // flushed

    // The file is read into a separate collection, so the checks see what reached the disk and not
    // the grade the form holds in memory.
    TGrdDatTuqs again;
    ASSERT_TRUE(again.LoadFromDataFile(home + QStringLiteral("grddat.tuq"), false));
    TGrdDatTuq* g = again.GetGrdDatByCode(QStringLiteral("1008"), TGrdCodeLookup::SkipDeleted);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->Charge_Var(), 3.f);
    EXPECT_EQ(g->Dch(), QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toInt());
    // The log file name contains the year of the log's own clock, so the test asks the same clock.
    // If the file is missing, the failure text shows the folder contents and the dialogs that came
    // up.
    QFile log(GradeLogFileName(home, LogClock().date().year()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << QDir(home).entryList().join(' ').toStdString() << dlg->texts().join('/').toStdString();
    const QString text = QString::fromLatin1(log.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("    2.00000     3.00000"))) << text.toStdString();
}

// The master alloy typed on tab 1 of the form and saved: Y then N, each stored and logged.
TEST_F(GradeSaveForm, TheMasterAlloyTypedAndSavedBothWays) {
    auto f = open("1008");
    DataGrid* g = f->asgGradeInfo();
    // The steps below depend on the cell starting with the site's word for no. If the test data
    // began with yes, the first step would change nothing and write no line.
    ASSERT_EQ(g->Cells(1, 9), ZynComTuq.GetVarByVarName(QStringLiteral("vc_no")).trimmed());
    // The steps build on one another in the same open form: the letter saved by one is the old
    // letter in the next one's message. They cannot be reordered without changing the expected
    // lines.
    const struct {
        const char* typed;
        const char* letter;
        const char* line;
    } steps[] = {{"Y", "y", "n y"}, {"N", "n", "y n"}, {"Y", "y", "n y"}}; // the cell offers Y and N
    int lines = 0;
    for (const auto& c : steps) {
        SCOPED_TRACE(c.typed);
        // The value goes in through the cell editor, so it passes through validation, and hiding
        // the editor with true accepts it. The test does not call SetChanged, because the edit
        // itself has to mark the form.
        g->FocusCell(1, 9);
        ASSERT_TRUE(g->ShowInplaceEdit());
        g->SetEditorText(QString::fromLatin1(c.typed));
        ASSERT_TRUE(g->HideInplaceEdit(true));
        EXPECT_TRUE(f->bChanged);
        EXPECT_TRUE(f->SaveTab(1));
        TGrdDatTuqs again;
        ASSERT_TRUE(again.LoadFromDataFile(home + QStringLiteral("grddat.tuq"), false));
        TGrdDatTuq* saved = again.GetGrdDatByCode(QStringLiteral("1008"), TGrdCodeLookup::SkipDeleted);
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->Malloy(), QString::fromLatin1(c.letter));
        QFile log(GradeLogFileName(home, LogClock().date().year()));
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        const QStringList all = QString::fromLatin1(log.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QStringList alloy;
        // The log file grows with each save, so its lines are narrowed to code 8 for this grade.
        // Their number must be 1, 2 and then 3, which shows that a save adds one line and keeps
        // the earlier ones.
        for (const QString& l : all)
            if (l.mid(22, 2).trimmed() == QLatin1String("8") && l.contains(QLatin1String("1008"))) alloy << l.mid(39).trimmed();
        ASSERT_EQ(alloy.size(), ++lines) << all.join('\n').toStdString();
        EXPECT_EQ(alloy.last(), QString::fromLatin1(c.line));
    }
}

TEST_F(GradeSaveForm, AFailedWriteLeavesMemoryTheFilesAndTheLogAsTheyWere) {
    auto f = open("1008");
    // A folder in place of the data file: the pair save cannot replace it.
    ASSERT_TRUE(QFile::remove(home + QStringLiteral("grddat.tuq")));
    ASSERT_TRUE(QDir(home).mkdir(QStringLiteral("grddat.tuq")));
    // The pointer file is saved together with the data file and could still be written by itself.
    // Its bytes are kept to show that it is left alone when its partner fails.
    const QByteArray ptr = bytes(QStringLiteral("grdptr.tuq"));
    const QString logName = GradeLogFileName(home, LogClock().date().year());
    // Whether this year's log exists is noted and compared later, so the test does not depend on
    // how the folder was set up.
    const bool logThere = QFile::exists(logName);
    dlg->clear();

    f->asgGradeInfo()->SetCells(1, 5, QStringLiteral("3"));
    f->SetChanged(true);
    EXPECT_FALSE(f->SaveTab(1));
    // The grade in memory goes back to 2 after the failed write, while the grid keeps the typed 3
    // and the form stays marked. The second save further down relies on this: nothing is typed
    // again, and it still stores 3.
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

TEST_F(GradeSaveForm, SavingASweepTabStartsItsSweepAndWritesNothingItself) {
    auto f = open("1008");
    const QByteArray dat = bytes(QStringLiteral("grddat.tuq"));
    std::vector<int> started;
    f->StartSweep = [&](int tab) {
        started.push_back(tab);
        return true;
    };
    EXPECT_TRUE(f->SaveTab(16));
    EXPECT_TRUE(f->SaveTab(17));
    EXPECT_EQ(started, (std::vector<int>{16, 17}));
    EXPECT_EQ(bytes(QStringLiteral("grddat.tuq")), dat);
    EXPECT_FALSE(QFile::exists(GradeLogFileName(home, LogClock().date().year())));
}

class GradeMoveForm : public GradeSaveForm {
protected:
    // The request decides what the form shows and how it moves: "all" runs through the list, "n"
    // is a single page, "2" opens tab 14 and "del" opens tab 15. The line counts from 0 in the
    // sorted list.
    std::unique_ptr<TfrmGradeEdit> openAt(int line, const char* what) {
        auto f = std::make_unique<TfrmGradeEdit>(main.get());
        EXPECT_TRUE(f->PrepareExecute(line, QStringLiteral("c"), QString::fromLatin1(what), QStringLiteral("CIF")));
        f->FirstActivation();
        return f;
    }
    // The page control keeps its hidden pages, so PageCount alone would be too high for counting
    // the clicks that take the form through a grade.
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
    // With a single tab or a single grade, going on and going round would look the same, so the
    // test insists on at least two of both.
    ASSERT_GT(tabs, 1);
    ASSERT_GT(grades, 1);
    const int first = f->iTabIdx;
    QStringList seen;
    for (int g = 0; g < grades; ++g) {
        for (int t = 0; t < tabs; ++t) {
            EXPECT_EQ(f->CurrentListIdx, g);
            ASSERT_TRUE(f->EditGrade);
            seen << f->EditGrade->Gcode().trimmed();
            // Tab numbers start at 1 and pages at 0. With 3 visible tabs and 2 grades the loops
            // make six clicks: the list index is 0 for the first three and 1 for the next three,
            // and after the sixth it is back at 0.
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

TEST_F(GradeMoveForm, ANewCodeThatReordersTheListKeepsTheGradeInWorkAndItsSuccessor) {
    auto f = openAt(0, "all");
    const int tabs = visibleTabs(*f);
    const TSortedGrades sorted = main->SortedGrades();
    const int grades = int(sorted.size());
    ASSERT_GT(grades, 2);
    const QString second = GradeOfListLine(sorted, 1)->Gcode().trimmed();
    // The first grade of the list gets a code that sorts last.
    f->asgGradeInfo()->SetCells(1, 1, QStringLiteral("ZZZ9"));
    f->SetChanged(true);
    f->btnOk->click();
    ASSERT_EQ(f->iTabIdx, 2);
    EXPECT_EQ(f->EditGrade->Gcode().trimmed(), QStringLiteral("ZZZ9"));
    EXPECT_EQ(f->CurrentListIdx, main->FindGradeListIndex(QStringLiteral("ZZZ9")));
    EXPECT_EQ(f->CurrentListIdx, grades - 1);
    // Both places in the text use the same marker, so one argument fills the two of them: with 5
    // grades it reads "Record 5 of 5". The label counts from 1, the list index from 0.
    EXPECT_EQ(f->lblRecordNum->text(), QStringLiteral("Record %1 of %1").arg(grades));
    // Past its last tab the form goes round to the head of the list, which the grade that
    // was second now heads.
    for (int t = 1; t < tabs; ++t)
        f->btnOk->click();
    // One click was spent on tab 1 and the loop adds one for each remaining tab. The last of them
    // leaves the final list line and wraps to 0.
    EXPECT_EQ(f->CurrentListIdx, 0);
    ASSERT_TRUE(f->EditGrade);
    EXPECT_EQ(f->EditGrade->Gcode().trimmed(), second);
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
    // With a request for one grade, going past the last tab returns to the first tab of the same
    // grade, so thirty more clicks leave the list index and the grade unchanged.
    for (int k = 0; k < 30; ++k)
        f->btnOk->click();
    EXPECT_EQ(f->CurrentListIdx, line);
    EXPECT_EQ(f->EditGrade->Gcode().trimmed(), QStringLiteral("1008"));
}

TEST_F(GradeMoveForm, TabOneWithoutACodeCannotBeLeftAndAFailedSaveStaysPut) {
    auto f = open("1008");
    // The form is not marked as changed here, yet OK must refuse to leave: the check looks at the
    // code in the cell and does not wait for a save. The click on another tab below has to be
    // stopped in the same way.
    f->asgGradeInfo()->SetCells(1, 1, QString());
    dlg->clear();
    f->btnOk->click();
    EXPECT_EQ(f->iTabIdx, 1);
    EXPECT_EQ(dlg->texts(), QStringList{"A valid Grade Code must be entered in order to proceed"});
    f->pcGradeEditing->ClickTab(2);
    EXPECT_EQ(f->pcGradeEditing->ActivePage(), 0);

    // The code is put back first, so that the failed write is the one reason left for staying on
    // the tab.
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
        // Exit ends the dialog with Accepted although the edits are dropped, so the result does
        // not tell a caller whether anything was saved. The file bytes and the grade in memory
        // show that nothing was.
        EXPECT_EQ(f->result(), int(QDialog::Accepted));
        EXPECT_TRUE(f->bQuit);
        EXPECT_TRUE(dlg->texts().isEmpty()); // no question
        EXPECT_EQ(bytes(QStringLiteral("grddat.tuq")), before);
        EXPECT_EQ(GrdDatTuqs.GetGrdDatByCode(QStringLiteral("1008"), TGrdCodeLookup::SkipDeleted)->Stdy(), 92.5f);
    }
    {
        // A one-page request has no next tab to move to, so OK closes the form.
        auto f = openAt(0, "n");
        f->btnOk->click();
        EXPECT_EQ(f->result(), int(QDialog::Accepted));
        EXPECT_TRUE(f->bQuit);
    }
}

TEST_F(GradeMoveForm, TabFourteenChangesOnlyTheEditedRowsGrade) {
    auto f = openAt(0, "2");
    ASSERT_EQ(f->iTabIdx, 14);
    DataGrid* g = f->Grid(14);
    ASSERT_GE(g->RowCount(), 3);
    const QString code2 = g->Cells(1, 2).trimmed();
    const QString code1 = g->Cells(1, 1).trimmed();
    // This is a copy and not a pointer, because it must keep the values from before the save for
    // the comparison at the end.
    TGrdDatTuq first = *GrdDatTuqs.GetGrdDatByCode(code1, TGrdCodeLookup::SkipDeleted);
    g->SetCells(6, 2, QStringLiteral("B7"));
    // Tab 14 shows one grade per row, and ModifiedRows tells the save which of them to write. With
    // row 2 alone in the set, the grade in row 1 must keep its account and also its change date.
    f->ModifiedRows.insert(2);
    f->SetChanged(true);
    ASSERT_TRUE(f->SaveTab(14));
    TGrdDatTuqs again;
    ASSERT_TRUE(again.LoadFromDataFile(home + QStringLiteral("grddat.tuq"), false));
    EXPECT_EQ(again.GetGrdDatByCode(code2, TGrdCodeLookup::SkipDeleted)->Grd_Acct().trimmed(), QStringLiteral("B7"));
    const TGrdDatTuq* other = again.GetGrdDatByCode(code1, TGrdCodeLookup::SkipDeleted);
    EXPECT_EQ(other->Grd_Acct(), first.Grd_Acct());
    EXPECT_EQ(other->Dch(), first.Dch());
}

TEST_F(GradeMoveForm, DeletingTwoGradesFlagsBothAndLogsEachUnderItsOwnPlate) {
    auto f = openAt(0, "del");
    ASSERT_EQ(f->iTabIdx, 15);
    DataGrid* g = f->Grid(15);
    ASSERT_GE(g->RowCount(), 3);
    const QString c1 = g->Cells(2, 1).trimmed();
    const QString c2 = g->Cells(2, 2).trimmed();
    // Both plates are read before the save, while the lookup that skips deleted grades still finds
    // them. They differ from grade to grade, so the log has to switch plates between its two
    // lines.
    const QString lic1 = GrdDatTuqs.GetGrdDatByCode(c1, TGrdCodeLookup::SkipDeleted)->Grd_License();
    const QString lic2 = GrdDatTuqs.GetGrdDatByCode(c2, TGrdCodeLookup::SkipDeleted)->Grd_License();
    g->SetCheckBoxState(1, 1, true);
    g->SetCheckBoxState(1, 2, true);
    f->SetChanged(true);
    ASSERT_TRUE(f->SaveTab(15));

    TGrdDatTuqs again;
    ASSERT_TRUE(again.LoadFromDataFile(home + QStringLiteral("grddat.tuq"), false));
    // A deleted grade stays in the data file with its flag set to y, so it has to be looked up
    // with AnyGrade. Its pointer entry loses the code, which is why the search by grade below
    // finds nothing.
    EXPECT_EQ(again.GetGrdDatByCode(c1, TGrdCodeLookup::AnyGrade)->Grd_Rec_flag(), QStringLiteral("y"));
    EXPECT_EQ(again.GetGrdDatByCode(c2, TGrdCodeLookup::AnyGrade)->Grd_Rec_flag(), QStringLiteral("y"));
    TGrdPtrTuqs ptrs;
    ASSERT_TRUE(ptrs.LoadFromDataFile(home + QStringLiteral("grdptr.tuq"), false));
    EXPECT_FALSE(ptrs.ItemsByGrade(c1));
    EXPECT_FALSE(ptrs.ItemsByGrade(c2));

    QFile log(GradeLogFileName(home, LogClock().date().year()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    QStringList lines;
    // The split keeps the empty piece after the last line break. It has no code, so the comparison
    // with 99 drops it.
    for (const QString& l : QString::fromLatin1(log.readAll()).split(QStringLiteral("\r\n")))
        if (codeOf(l) == QLatin1String("99")) lines << l;
    ASSERT_EQ(lines.size(), 2);
    // The plate takes five columns from 16 and the grade code ten from 25. Their order follows the
    // rows of the grid.
    EXPECT_EQ(lines[0].mid(16, 5), lic1);
    EXPECT_EQ(lines[0].mid(25, 10).trimmed(), c1);
    EXPECT_EQ(lines[1].mid(16, 5), lic2);
    EXPECT_EQ(lines[1].mid(25, 10).trimmed(), c2);
    EXPECT_EQ(lines[0].mid(38), QStringLiteral(" ") + QString(10, ' '));
    // Both entries blank with the deleted flag, in their places.
    int blank = 0;
    for (int i = 0; i < ptrs.Count(); ++i)
        if (ptrs.Items(i)->grd_ptr_code().trimmed().isEmpty() && ptrs.Items(i)->grd_del_flag() == "y") ++blank;
    // The test data may already hold blank deleted entries, so at least two are asked for. The
    // equal counts below show that the entries were blanked and not removed, which keeps the two
    // files the same length.
    EXPECT_GE(blank, 2);
    EXPECT_EQ(ptrs.Count(), again.Count());
}

TEST_F(GradeMoveForm, AFailedDeletionLeavesBothFilesAndThePointerEntriesAsTheyWere) {
    auto f = openAt(0, "del");
    DataGrid* g = f->Grid(15);
    const QString c1 = g->Cells(2, 1).trimmed();
    const QByteArray ptr = bytes(QStringLiteral("grdptr.tuq"));
    ASSERT_TRUE(QFile::remove(home + QStringLiteral("grddat.tuq")));
    ASSERT_TRUE(QDir(home).mkdir(QStringLiteral("grddat.tuq")));
    g->SetCheckBoxState(1, 1, true);
    f->SetChanged(true);
    EXPECT_FALSE(f->SaveTab(15));
    EXPECT_EQ(bytes(QStringLiteral("grdptr.tuq")), ptr);
    // The flag in memory must be as before too. The pointer entry is looked up by code, which
    // would fail if the deletion had already blanked it when the write failed.
    EXPECT_NE(GrdDatTuqs.GetGrdDatByCode(c1, TGrdCodeLookup::AnyGrade)->Grd_Rec_flag(), QStringLiteral("y"));
    ASSERT_TRUE(GrdPtrTuqs.ItemsByGrade(c1));
    EXPECT_NE(GrdPtrTuqs.ItemsByGrade(c1)->grd_del_flag(), QStringLiteral("y"));
    EXPECT_TRUE(GradeLogLines.isEmpty());
}

TEST(GradeEditHelpTable, HelpTopicsOverviewsAndOpenLimits) {
    using namespace gradeedit;
    // The topic depends on the tab, the cell and in places the stage: the same cell of tab 16
    // gives 10 for mix and 9 for tap. A topic of 0 stands for a cell without help, as on tab 13.
    struct H {
        int tab, col, row;
        const char* stage;
        int topic;
    } helps[] = {{1, 1, 1, "mix", 31}, {1, 1, 5, "mix", 30}, {1, 1, 10, "mix", 28}, {1, 1, 13, "mix", 0},
                 {3, 1, 4, "int", 41},  {6, 3, 1, "int", 20},  {8, 2, 1, "mix", 10},  {9, 2, 1, "int", 9},
                 {10, 7, 2, "tap", 14}, {11, 4, 1, "mix", 27}, {12, 1, 1, "mix", 44}, {15, 5, 9, "mix", 16},
                 {16, 1, 1, "mix", 10}, {16, 1, 1, "tap", 9},  {16, 5, 1, "mix", 14}, {13, 3, 1, "mix", 0}};
    for (const H& h : helps)
        EXPECT_EQ(HelpTopicOf(h.tab, h.col, h.row, QString::fromLatin1(h.stage)), h.topic)
            << h.tab << "/" << h.col << "/" << h.row;
    EXPECT_EQ(OverviewTopicOf(1).topic, QStringLiteral("Running_Lodrex"));
    EXPECT_EQ(OverviewTopicOf(16).mapId, 230);
    EXPECT_EQ(OverviewTopicOf(15).mapId, 280);
    EXPECT_TRUE(OverviewTopicOf(13).topic.isEmpty());
    // The open maximum lies 0.0001 above the minimum, so 12.50000 gives 12.50010. A star counts as
    // the stored -0.00001, and -0.00001 + 0.00010 gives 0.00009.
    EXPECT_EQ(OpenMaxText(QStringLiteral("12.50000")), QStringLiteral("12.50010"));
    EXPECT_EQ(OpenMaxText(QStringLiteral("*")), QStringLiteral("0.00009"));
}

TEST_F(GradeMoveForm, MenuCommandsOfTheForm) {
    auto f = open("1008");
    // F1 on the charge variance.
    f->asgGradeInfo()->FocusCell(1, 5);
    f->mnuF1Click();
    EXPECT_EQ(dmHelpKludge->iHelpItem, 30);
    EXPECT_EQ(dmHelpKludge->sHelpFile, QStringLiteral("b"));
    // Page Down on the last row moves on to the next tab.
    f->asgGradeInfo()->FocusCell(1, f->asgGradeInfo()->RowCount() - 1);
    f->mnuPgKey(true);
    // Pending events are run before the tab is checked, so that a move the key command has put in
    // the queue is finished by then.
    QCoreApplication::processEvents();
    EXPECT_EQ(f->iTabIdx, 2);
    // F4 on the charge aims.
    f->ShowTab(5);
    DataGrid* g = f->Grid(5);
    ASSERT_GE(g->RowCount(), 2);
    // The minimum is in column 3 and the maximum in column 4 of the same row. F4 works on the
    // focused maximum and takes the minimum beside it, which is why the focus is set after the
    // value.
    g->SetCells(3, 1, QStringLiteral("12.50000"));
    g->FocusCell(4, 1);
    f->mnuF4OeachClick();
    EXPECT_EQ(g->Cells(4, 1), QStringLiteral("12.50010"));
    EXPECT_TRUE(f->bChanged);
    // False closes the cell editor without taking over its text, so the value checked above is not
    // overwritten.
    g->HideInplaceEdit(false);
}

TEST_F(GradeMoveForm, TheDeleteTabsSearch) {
    auto f = openAt(0, "del");
    DataGrid* g = f->Grid(15);
    const QString code = g->Cells(2, 2).trimmed();
    // The code is searched in small letters to show that case does not matter. It comes from row
    // 2, so the first hit may lie earlier but not below that row.
    f->eDeleteSearch->setText(code.toLower());
    f->SearchDelete();
    EXPECT_TRUE(g->Cells(g->Col(), g->Row()).contains(code, Qt::CaseInsensitive));
    EXPECT_LE(g->Row(), 2);
    const int firstRow = g->Row();
    const int firstCol = g->Col();
    f->SearchDeleteNext(); // Alt+F3: the next match, or stays
    EXPECT_TRUE(g->Cells(g->Col(), g->Row()).contains(code, Qt::CaseInsensitive));
    // A next match lies in a lower row, or in the same row at the same column or further right.
    // The equal case covers a code that has no second match.
    EXPECT_TRUE(g->Row() > firstRow || (g->Row() == firstRow && g->Col() >= firstCol));
    dlg->clear();
    f->eDeleteSearch->setText(QStringLiteral("zzqq"));
    f->SearchDelete();
    EXPECT_EQ(dlg->texts(), QStringList{"zzqq not found"});
}

TEST_F(GradeMoveForm, RetrievingAimsNeedsAnEmptyGridAndAStageThatIsUsed) {
    using namespace gradeedit;
    {
        TCellTable t(3);
        // An element alone makes an aim row count, as row 1 shows. Row 2 has no element and a
        // recovery of 0.00, which counts as empty until 95 is entered, so the count goes from 1 to
        // 2.
        t[1] = QStringList{"1", "", "C", "", "", "", ""};
        t[2] = QStringList{"2", "", "", "", "", "0.00", ""};
        EXPECT_EQ(CountAimRows(t), 1);
        t[2][5] = QStringLiteral("95");
        EXPECT_EQ(CountAimRows(t), 2);
        TCellTable s(2);
        s[1] = QStringList{"1", "C", "0.00000", "0.00000", "0.00000"};
        // Specifications are counted differently: the element C with zero limits does not count,
        // and a maximum of 0.1 makes the row count.
        EXPECT_EQ(CountSpecRows(s), 0);
        s[1][3] = QStringLiteral("0.10000");
        EXPECT_EQ(CountSpecRows(s), 1);
    }
    auto f = open("1008");
    f->ShowTab(5);
    DataGrid* g = f->Grid(5);
    // One element in the grid is enough to refuse the retrieval. The form gives a single message
    // and leaves the row to the user.
    g->SetCells(2, 1, QStringLiteral("C"));
    dlg->clear();
    f->mnuF6LoadAimsClick();
    ASSERT_EQ(dlg->count(), 1);
    EXPECT_TRUE(dlg->texts().first().contains(GetZynErr(2, QStringLiteral("5"))));

    // An empty grid, intermediate chosen while the plant does not use that stage.
    f->ShowTab(6);
    DataGrid* gi = f->Grid(6);
    f->PrepareGrid(gi);
    DirectTuq.SetCif_aims(QStringLiteral("C F"));
    dlg->clear();
    // The answer has to be arranged before the command is called, because the modal dialog holds
    // up the call until it is closed. Index 1 is the intermediate choice, the stage left blank in
    // the plant setting above.
    WhenModal<TfrmPullSpc>([](TfrmPullSpc* w) {
        w->rgPullSpc->SetItemIndex(1);
        w->btnOk->click();
    });
    f->mnuF6LoadAimsClick();
    ASSERT_EQ(dlg->count(), 1);
    EXPECT_TRUE(dlg->texts().first().contains(GetZynErr(1, QStringLiteral("5"))));
    // The refusal comes after the stage has been chosen, so the grid is counted once more to show
    // that no row was filled in on the way.
    EXPECT_EQ(CountAimRows(f->GridTexts()), 0);
}
