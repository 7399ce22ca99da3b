// The grade history and change reports read back from small logs written in a scratch home:
// the years read in order, the date range and the three filters, the report lines byte for
// byte (the restriction limits, the alternate name's two lines, the scrap days of 10 or more),
// damaged lines, and the change report of a plate with and without a history file.
#include "GradeEditorEnv.h"
#include "forms/uSpool.h"
#include "messages/uZynUtils.h"
#include "platform/AnsiCodec.h"
#include "uGradeAdj.h"
#include "uGradeLog.h"

#include <QDir>
#include <QFile>

using namespace testing_support;
using namespace gradeadj;

namespace {

// The heading test expects the company right-justified in 30 characters, and the value column
// starts with the bin word for an 81 entry whose value is "l".
TGrdAdjWords words() {
    TGrdAdjWords w;
    w.grade = "Grade";
    w.company = "Brixwell Steel";
    w.yes = "Yes";
    w.no = "No";
    w.cls = "Class";
    w.matrl = "Material";
    w.bin = "Bin ";
    return w;
}

// A change line at date d (yyyymmdd), time 10:30, plate P0001, user 7.
QString line(const char* d, const char* code, int tran, const QString& msg, const char* letter = "c") {
    // A text that is not a real yyyymmdd date gives an invalid QDate, so damaged lines can't be
    // made with this helper; SetUp writes them out by hand.
    const QDate date = QDate::fromString(QString::fromLatin1(d), "yyyyMMdd");
    return GradeLogLineText(QDateTime(date, QTime(10, 30)), "P0001", QString::number(tran),
                            QString::fromLatin1(code), 7, QString::fromLatin1(letter), msg);
}

// WriteOnly empties an existing file, so writing the same path again replaces the log. The file is
// opened without text mode, so the "\r\n" reaches the disk as given. A failed ASSERT here leaves
// only this helper; the calling test goes on.
void write(const QString& path, const QStringList& lines) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (const QString& l : lines)
        f.write(platform::toAnsi(l) + "\r\n");
}

// The report lines after the heading (six lines).
QStringList body() {
    // With six lines or fewer in the spool, mid(6) gives an empty list, so tests may ask for the
    // size of a report that printed nothing.
    return Spool.Lines().mid(6);
}

} // namespace

// Three year files hold eight readable entries that print nine lines, because the entry with code
// 60 prints two. The counts in the tests below rest on this set: 3 lines from 2025, 4 from 2026
// and 2 from 2027. Changing an entry in SetUp changes those counts.
class GradeAdj : public GradeEditorTest {
protected:
    // The base SetUp must run first, since the log folder is made under tmp. The spool is shared
    // by the whole process, so it is emptied before the test writes to it.
    void SetUp() override {
        GradeEditorTest::SetUp();
        dir = tmp.path() + "/adjhome/";
        ASSERT_TRUE(QDir().mkpath(dir));
        const QStringList header = GradeLogHeader("Brixwell Steel", "Site", 7, dir + "adjg2025.tuq");
        // The entries lie around the limits used later: December 1 is before the date range that
        // starts on December 15, and C1 is above the code range "a" to "B".
        write(dir + "adjg2025.tuq",
              header + QStringList{line("20251201", "A1", 1, GradeChangeMessage(1, "A0", "A1")),
                                   line("20251215", "A1", 7, GradeChangeMessage(7, "LC", "MC")),
                                   line("20251231", "C1", 7, GradeChangeMessage(7, "LC", "MC"))});
        // Three of these six entries are damaged: one is too short, one has letters in its month
        // and one has "xx" as its change code. They must be passed over without ending the
        // reading, as good entries stand after the first two.
        write(dir + "adjg2026.tuq",
              header + QStringList{line("20260301", "1008", 17, GradeLimitMessage(17, "c", 12.5, 20, "HMS1")),
                                   "short", " 2026xx01 10:30 P0001 11       1008 07cC", // damaged
                                   line("20260302", "1008", 60,
                                        GradeChangeMessage(60, "Old alternate name", "New alternate name")),
                                   line("20260303", "1008", 34, GradeValuesMessage(34, 12, 30)),
                                   " 20260304 10:30 P0001 xx       1008 07cC"});
        write(dir + "adjg2027.tuq",
              header + QStringList{line("20270110", "B2", 81, GradeChangeMessage(81, "m", "FEMN")),
                                   line("20270111", "B2", 99, GradeTextMessage(99, ""))});
        Spool.Clear();
    }
    // Ends with a slash, because file names are appended to it directly.
    QString dir;
};

TEST_F(GradeAdj, AnAdjustmentReadsItsFixedPositions) {
    // The letter is passed as "i" and comes back from MorT as "I", so the reading puts it in upper
    // case.
    const TAdjustment a(line("20260301", "1008", 17, GradeLimitMessage(17, "c", 12.5, 20, "HMS1"), "i"));
    EXPECT_EQ(a.AdjDate(), QDate(2026, 3, 1));
    EXPECT_EQ(a.AdjTime(), QTime(10, 30));
    EXPECT_EQ(a.Lic(), "P0001");
    EXPECT_EQ(a.TranCode(), 17);
    // The code keeps its padding: right-justified in ten characters, "1008" comes back with six
    // blanks before it.
    EXPECT_EQ(a.GCode(), "      1008");
    EXPECT_EQ(a.User(), "07");
    EXPECT_EQ(a.MorT(), "I");
    EXPECT_TRUE(a.SecondPart().startsWith("c HMS1       "));
    // A line shorter than its fixed positions must still give an object: an invalid date, change
    // code 0 and an empty second part.
    const TAdjustment bad("x");
    EXPECT_FALSE(bad.AdjDate().isValid());
    EXPECT_EQ(bad.TranCode(), 0);
    EXPECT_TRUE(bad.SecondPart().isEmpty());
}

TEST_F(GradeAdj, ADateRangeReadsTheYearsInOrder) {
    TGrdAdj r(words());
    // Both end dates count. From 2025 the 15th and 31st of December remain, 2026 gives four lines,
    // and 2027 gives January 10 but not January 11: 2 + 4 + 1 = 7 lines.
    ASSERT_TRUE(r.WriteGradeHistory(dir, 'd', QDate(2025, 12, 15), QDate(2027, 1, 10), "", ""));
    const QStringList b = body();
    ASSERT_EQ(b.size(), 7) << Spool.Lines().join("\n").toStdString();
    EXPECT_TRUE(b[0].startsWith(" 12/15/25 10:30         A1 07/ 7 C Family        "));
    EXPECT_TRUE(b[1].contains("C1"));
    EXPECT_TRUE(b[2].startsWith(" 03/01/26"));
    EXPECT_TRUE(b[6].startsWith(" 01/10/27 10:30         B2 07/81 C Res. Added    "));
    // The heading.
    const QStringList h = Spool.Lines().mid(0, 6);
    // 24 blanks and the 30-character company field make the 54 characters compared here. Of the
    // date that follows, only the label is checked.
    EXPECT_EQ(h[0].left(54), QString(24, ' ') + QString("Brixwell Steel").rightJustified(30));
    EXPECT_TRUE(h[0].mid(54).startsWith(QString(9, ' ') + "Date : "));
    // 21 blanks, the title in 28 characters and 14 more blanks make 63.
    EXPECT_EQ(h[1].left(63),
              QString(21, ' ') + QString("Grade Change/Corrections").leftJustified(28) + QString(14, ' '));
    EXPECT_EQ(h[2], " ");
    EXPECT_EQ(h[3], "       Changed    Grade    Changed    Value                 Old            New");
    EXPECT_EQ(h[4], "   Date    Time    Code    By/What  Changed                Value          Value");
    EXPECT_EQ(h[5], " ");
}

TEST_F(GradeAdj, ReportLinesByteForByte) {
    TGrdAdj r(words());
    // The same code at both ends of the range selects that one grade. Its three readable entries
    // print four lines.
    ASSERT_TRUE(r.WriteGradeHistory(dir, 'g', QDate(2026, 1, 1), QDate(2026, 12, 31), "1008", "1008"));
    const QStringList b = body();
    ASSERT_EQ(b.size(), 4);
    // 12.5 in the last 9 characters of the 16-character values.
    EXPECT_EQ(b[0], " 03/01/26 10:30       1008 07/17 C Res. Minimum   HMS1        12.50000  20.00000");
    // One log entry with code 60 makes two report lines, the old name under 60 and the new one
    // under 61. No entry with code 61 stands in the log.
    EXPECT_EQ(b[1], " 03/02/26 10:30       1008 07/60 C Grade Name     Old> Old alternate name            ");
    EXPECT_EQ(b[2], " 03/02/26 10:30       1008 07/61 C Grade Name     New> New alternate name            ");
    // Scrap days of 10 or more: both numbers whole.
    EXPECT_EQ(b[3], " 03/03/26 10:30       1008 07/34 C Scrap Days           12.00    30.00");
}

TEST_F(GradeAdj, RestrictionLimitsOfTenCharactersOrMoreAreShownWhole) {
    // This replaces the 2026 file from SetUp, so only these two entries are left for grade 1008 in
    // that year.
    write(dir + "adjg2026.tuq",
          GradeLogHeader("Brixwell Steel", "Site", 7, dir + "adjg2026.tuq") +
              QStringList{line("20260301", "1008", 18, GradeLimitMessage(18, "c", 1250.5, -12345.25, "HMS1")),
                          line("20260302", "1008", 17, GradeLimitMessage(17, "c", 5, 999.5, "HMS1"))});
    TGrdAdj r(words());
    ASSERT_TRUE(r.WriteGradeHistory(dir, 'g', QDate(2026, 1, 1), QDate(2026, 12, 31), "1008", "1008"));
    const QStringList b = body();
    ASSERT_EQ(b.size(), 2);
    // 1250.50000 takes 10 characters and -12345.25000 takes 12, more than the nine of the column.
    // The line grows to the right and no digit is cut.
    EXPECT_EQ(b[0], " 03/01/26 10:30       1008 07/18 C Res. Maximum   HMS1       1250.50000 -12345.25000");
    // 999.50000 is exactly nine characters, the widest value that still keeps the column in line.
    EXPECT_EQ(b[1], " 03/02/26 10:30       1008 07/17 C Res. Minimum   HMS1         5.00000 999.50000");
}

TEST_F(GradeAdj, TheFiltersSelectTheirLines) {
    struct Case {
        char type;
        const char* lo;
        const char* hi;
        int lines;
    } cases[] = {{'g', "a", "B", 2}, // A1's two lines, letter case ignored; not B2 (above "b"), not C1
                 {'x', "7", "17", 3},
                 {'u', "7", "7", 9},
                 {'u', "8", "99", 0}};
    // The spool is not emptied here, yet each count is exact: WriteGradeHistory starts a new
    // report on every call. The ranges for 'x' and 'u' compare as numbers: as text "7" would stand
    // after "17", and user "07" would not match "7".
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.type) + c.lo);
        TGrdAdj r(words());
        // Messages of an earlier case would otherwise be counted in the check for exactly one
        // message.
        dlg->clear();
        const bool any = r.WriteGradeHistory(dir, QChar::fromLatin1(c.type), QDate(2025, 1, 1),
                                             QDate(2027, 12, 31), c.lo, c.hi);
        EXPECT_EQ(any, c.lines > 0);
        EXPECT_EQ(body().size(), c.lines) << Spool.Lines().join("\n").toStdString();
        // When no line is selected, the heading is missing too, and the user gets one message in
        // place of a report.
        if (c.lines == 0) {
            EXPECT_EQ(Spool.Count(), 0);
            ASSERT_EQ(dlg->count(), 1);
            EXPECT_TRUE(dlg->texts().first().contains(GetZynErr(43, "2")));
        }
    }
    TGrdAdj r(words());
    // The count alone does not tell which two lines were taken, so the first range runs again and
    // both lines are checked for code A1.
    ASSERT_TRUE(r.WriteGradeHistory(dir, 'g', QDate(2025, 1, 1), QDate(2027, 12, 31), "a", "B"));
    EXPECT_TRUE(body()[0].contains("        A1 "));
    EXPECT_TRUE(body()[1].contains("        A1 "));
}

TEST_F(GradeAdj, ARangeValueThatIsNoWholeNumberSelectsNothing) {
    // The lower value is a good number each time, so the upper one alone must stop the report. The
    // message quotes it as it was given.
    for (const char* bad : {"1.5", "x", ""}) {
        dlg->clear();
        TGrdAdj r(words());
        EXPECT_FALSE(r.WriteGradeHistory(dir, 'u', QDate(2025, 1, 1), QDate(2027, 12, 31), "1", bad));
        EXPECT_EQ(Spool.Count(), 0);
        ASSERT_EQ(dlg->count(), 1);
        EXPECT_TRUE(dlg->texts().first().contains(QStringLiteral("\"%1\"").arg(bad)))
            << dlg->texts().first().toStdString();
    }
}

TEST_F(GradeAdj, TheChangeReportOfAPlate) {
    TGrdAdj r(words());
    // Unlike the history, this report is added to what the spool already holds. The line written
    // first shows that a plate without a file leaves the spool untouched.
    Spool.Write("before");
    EXPECT_FALSE(r.WriteGradeChangesIn(dir, "NOPLT"));
    EXPECT_EQ(Spool.Lines(), QStringList{"before"}); // not even a blank line
    // A plate's file is written here without the heading that the year files have; its first line
    // is already a change.
    write(dir + "P0001", {line("20260301", "1008", 81, GradeChangeMessage(81, "l", "H3305")),
                          line("20260302", "1008", 99, GradeTextMessage(99, ""))});
    ASSERT_TRUE(r.WriteGradeChangesIn(dir, "P0001"));
    const QStringList l = Spool.Lines();
    // The earlier line, a blank, four heading lines, two changes and two closing blanks make ten.
    // The grade code stands once in the heading, so the change lines have no column for it.
    ASSERT_EQ(l.size(), 1 + 1 + 4 + 2 + 2);
    EXPECT_EQ(l[1], " ");
    EXPECT_TRUE(l[2].startsWith("    Grade Code :       1008" + QString(38, ' ') + "Date : "))
        << l[2].toStdString();
    EXPECT_EQ(l[5], "   Date    Time   By/What  Changed                Value          Value");
    EXPECT_EQ(l[6], " 03/01/26 10:30   07/81 C Res. Added     Bin        H3305     ");
    EXPECT_EQ(l[7], " 03/02/26 10:30   07/99 C Grade Deleted ");
    EXPECT_EQ(l[8], " ");
    EXPECT_EQ(l[9], " ");
}

// The plate's file under another letter case is found; a line holding code-page characters is
// reported with them, byte for byte in the saved report.
TEST_F(GradeAdj, AChangeFileInAnotherLetterCaseAndBeyondAscii) {
    TGrdAdj r(words());
    const QString name = QString::fromUtf8("Stahl gr\u00fcn \u00e9t\u00e9");
    // The file is written as "p0002" and asked for as "P0002". cFileName keeps the name that was
    // asked for, not the one found on disk.
    write(dir + "p0002", {line("20260301", "1008", 2, GradeChangeMessage(2, "Old", name)),
                          line("20260302", "1008", 60, GradeChangeMessage(60, QString::fromUtf8("Alt \u00c4"), QString::fromUtf8("Neu \u00df")))});
    ASSERT_TRUE(r.WriteGradeChangesIn(dir, "P0002"));
    EXPECT_EQ(r.cFileName, dir + "P0002");
    const QStringList l = Spool.Lines();
    ASSERT_EQ(l.size(), 1 + 4 + 3 + 2);
    EXPECT_EQ(l[5], " 03/01/26 10:30   07/ 2 C Grade Name     Old              " + name.leftJustified(15));
    // The width of 76 counts characters, not bytes, so an umlaut does not shift the padding.
    EXPECT_EQ(l[6], QString::fromUtf8(" 03/02/26 10:30   07/60 C Grade Name     Old> Alt \u00c4").leftJustified(76));
    EXPECT_EQ(l[7], QString::fromUtf8(" 03/02/26 10:30   07/61 C Grade Name     New> Neu \u00df").leftJustified(76));
    Spool.Save(tmp.path() + "/changes.txt");
    QFile f(tmp.path() + "/changes.txt");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The three lines are joined before the search, so they must also follow one another in the
    // saved file, each in code-page bytes with "\r\n" at its end.
    EXPECT_TRUE(f.readAll().contains(platform::toAnsi(l[5]) + "\r\n" + platform::toAnsi(l[6]) + "\r\n" + platform::toAnsi(l[7]) + "\r\n"));
    // A plate without a file in any letter case adds nothing.
    Spool.Clear();
    EXPECT_FALSE(r.WriteGradeChangesIn(dir, "P0003"));
    EXPECT_EQ(Spool.Count(), 0);
}
