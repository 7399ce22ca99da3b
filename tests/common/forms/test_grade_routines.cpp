// The grade editor's routines in the common units: user test, grade-log folder, date texts,
// quit confirmation, grade-code characters, number test, opening with the associated
// program and the message box of a stay-on-top window.
#include "StartupTestEnv.h"
#include "TestSupport.h"
#include "platform/Shell.h"
#include "util/uJxUtils.h"
#include "forms/uZynUtilsLite.h"
#include "config/uZynCommon.h"
#include "config/uZynIni.h"
#include "messages/uZynUtils.h"

#include <QDir>
#include <QWidget>

using namespace testing_support;

// Covers small rules that the grade editor relies on, from who may change grades to how a number
// or a date is read. Tests that read or change the shared ZynIni settings, or that could end the
// program, run on the startup fixture, where exits and dialogs are recorded instead of happening.
// Pure text functions are tested without a fixture, mostly from tables. Where folders or logs are
// written, the test first makes its temporary folder the current one, since "C:\..." paths and the
// log are resolved from there.
class GradeRoutinesTest : public StartupTest {};

TEST_F(GradeRoutinesTest, UsersFrom50OnMayNotChangeGrades) {
    // 49 and 50 lie on either side of the limit: 50 itself is already refused, and 0 is allowed
    // like any other number below it.
    ZynIni.SetUser_Number(49);
    EXPECT_TRUE(UserMayChangeGrades());
    ZynIni.SetUser_Number(50);
    EXPECT_FALSE(UserMayChangeGrades());
    ZynIni.SetUser_Number(0);
    EXPECT_TRUE(UserMayChangeGrades());
}

TEST_F(GradeRoutinesTest, GradeLogDirDefaultsBesideTheDataDirectory) {
    ASSERT_TRUE(QDir::setCurrent(tmp.path()));
    // Starts from blank settings, so that nothing the fixture may have set takes part in working
    // out the folder.
    ZynIni = TZynIni();
    ZynIni.SetHomeDir(QStringLiteral("C:\\ZYN\\DATA\\"));
    ZynIni.SetGLogDir(QString());
    // Makes sure the folder is not there yet, so that the check below proves GradeLogDir created
    // it.
    ASSERT_FALSE(QFileInfo::exists(path("ZYN/GLOG")));
    EXPECT_EQ(GradeLogDir(0, false), path("ZYN/GLOG/"));
    EXPECT_TRUE(QFileInfo(path("ZYN/GLOG")).isDir());
    // The folder that was worked out is also stored in the settings, in its "C:\" form with a
    // closing delimiter. The next call would find it there as a configured folder.
    EXPECT_EQ(ZynIni.GLogDirText(), QStringLiteral("C:\\ZYN\\GLOG\\"));

    // A configured folder is kept (trimmed, with a delimiter); a company number replaces its
    // tail only when asked to.
    ZynIni.SetGLogDir(QStringLiteral("  C:\\ZYN\\GRADES  "));
    EXPECT_EQ(GradeLogDir(7, false), path("ZYN/GRADES/"));
    EXPECT_EQ(ZynIni.GLogDirText(), QStringLiteral("C:\\ZYN\\GRADES\\"));
    // Needed because the call before left its folder in the settings; without the reset the
    // default would not be worked out again.
    ZynIni.SetGLogDir(QString());
    // The number is written with three digits after the G, so company 7 turns "GLOG" into "G007".
    EXPECT_EQ(GradeLogDir(7, true), path("ZYN/G007/"));
    EXPECT_TRUE(QFileInfo(path("ZYN/G007")).isDir());

    // A data folder whose name is not four letters long: still the folder beside it.
    ZynIni.SetHomeDir(QStringLiteral("C:\\PLANT\\MELTSHOPDATA\\"));
    ZynIni.SetGLogDir(QString());
    EXPECT_EQ(GradeLogDir(0, false), path("PLANT/GLOG/"));
    ZynIni.SetHomeDir(tmp.path() + QStringLiteral("/site/data/"));
    ZynIni.SetGLogDir(QString());
    EXPECT_EQ(GradeLogDir(0, false), path("site/GLOG/"));
}

TEST(GradeDates, YmdText) {
    // The date is a number in the order year, month, day: 20240315 splits into 2024, 03 and 15 and
    // is shown as month/day/two-digit year. Zero is not special and gives zeros throughout.
    EXPECT_EQ(YmdText(20240315), QStringLiteral("03/15/24"));
    EXPECT_EQ(YmdText(0), QStringLiteral("00/00/00"));
    EXPECT_EQ(YmdText(19991231), QStringLiteral("12/31/99"));
    EXPECT_EQ(YmdText(1020304), QStringLiteral("03/04/02")); // 01020304
    for (int style : {1, 2, 3, 9})
        EXPECT_EQ(YmdStyleText(20240315, style), QStringLiteral("03/15/24"));
}

TEST(GradeDates, DateTextForStyle) {
    // The style tells how the input is ordered: 1 is month first, 2 year first, 3 day first. The
    // result is month/day/year in all three. Text of digits alone is read as year, month, day
    // whatever the style, so "20240315" needs none of this. A slashed date with the unknown style
    // 4 gives an empty text.
    const struct {
        const char* text;
        int style;
        const char* want;
    } cases[] = {
        {"20240315", 2, "03/15/24"},   {"  20240315", 1, "03/15/24"}, {"0", 3, "00/00/00"},
        {"03/15/2024", 1, "03/15/24"}, {"2024/03/15", 2, "03/15/24"}, {"15/03/2024", 3, "03/15/24"},
        {"03/15/2024", 4, ""},         {"24/03/15", 2, "03/15/24"},   {"15/03/24", 3, "03/15/24"},
        {"03/15/24", 1, "03/15/24"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateTextForStyle(QString::fromLatin1(c.text), c.style), QString::fromLatin1(c.want))
            << c.text << " " << c.style;
    // Text that is too short leaves the later parts empty, but both slashes are still written.
    EXPECT_EQ(TenCharDateText(QStringLiteral("ab"), 1), QStringLiteral("ab//"));
}

TEST_F(GradeRoutinesTest, ConfirmQuitEndsOnlyOnYes) {
    ASSERT_TRUE(QDir::setCurrent(tmp.path())); // the stop line goes to the start/stop log here
    // The answer is queued before the question is asked. With No, the exit list must stay empty.
    dlg->answers = {platform::Answer::No};
    ConfirmQuit();
    EXPECT_TRUE(exits.empty());
    ASSERT_EQ(dlg->count(), 1);
    EXPECT_EQ(dlg->shown[0].kind, platform::MsgKind::Confirmation);
    dlg->answers = {platform::Answer::Yes};
    ConfirmQuit();
    EXPECT_EQ(exits, std::vector<int>{0});
    EXPECT_TRUE(ReadAll(path("Startup_2025.log")).contains("Down      0"));
}

TEST(GradeCodes, ReservedCharacters) {
    EXPECT_TRUE(HasNoReservedChars(QStringLiteral("AB 12  ")));
    EXPECT_TRUE(HasNoReservedChars(QString()));
    EXPECT_TRUE(HasNoReservedChars(QStringLiteral("   ")));
    EXPECT_TRUE(HasNoReservedChars(QStringLiteral("A-B_(1)#")));
    EXPECT_FALSE(HasNoReservedChars(QStringLiteral("AB.12")));
    EXPECT_FALSE(HasNoReservedChars(QStringLiteral("A/B.")));
    // The characters are tried one at a time between two letters, so a single one missing from the
    // reserved set is named in the failure.
    for (QChar c : QStringLiteral(".,|+*:\"?;][$=<>/\\"))
        EXPECT_FALSE(HasNoReservedChars(QStringLiteral("A") + c + QStringLiteral("B")))
            << QString(c).toStdString();
}

// A text without a decimal point is read as a 32-bit integer, so 2147483647 passes, 2147483648
// does not, and "1e3" fails. With a point it is read as a floating number, where "1.5e2" is
// allowed but "1.0e999" overflows. A blank in front is accepted, one behind is not.
TEST(Numbers, IsNumber) {
    const struct {
        const char* text;
        bool want;
    } cases[] = {
        {"12", true},          {"-3", true},     {"+7", true},    {" 5", true}, {"2147483647", true},
        {"2147483648", false}, {"1.5", true},    {"-0.25", true}, {".5", true}, {"5.", true},
        {"1.5e2", true},       {"1e3", false},   {"", false},     {" ", false}, {"abc", false},
        {"1,5", false},        {"1.2.3", false}, {"12 ", false},  {".", false}, {"1.5x", false},
        {"1.0e999", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsNumber(QString::fromLatin1(c.text)), c.want) << c.text;
}

class OpenWithTest : public TempDirTest {
protected:
    platform::ScopedRecordingShell shell;
};

TEST_F(OpenWithTest, OpenWithAssociation) {
    ASSERT_TRUE(WriteAll(path("codlst.csv"), "a,b"));
    // The viewer has to exist as a file, because an association whose program is not on disk is
    // refused, as the "gone" case shows.
    ASSERT_TRUE(WriteAll(path("viewer"), "#!/bin/sh"));
    EXPECT_FALSE(OpenWithAssociation(path("missing.csv")));
    EXPECT_FALSE(OpenWithAssociation(path("codlst.csv"))); // no program for ".csv"
    EXPECT_EQ(dlg->count(), 0);

    shell->associations = {{QStringLiteral("csv"), path("gone")}};
    EXPECT_FALSE(OpenWithAssociation(path("codlst.csv"))); // the program is not there

    shell->associations = {{QStringLiteral("csv"), path("viewer")}};
    EXPECT_TRUE(OpenWithAssociation(path("codlst.csv")));
    ASSERT_EQ(shell->calls.back().kind, platform::RecordingShell::Kind::Start);
    EXPECT_EQ(shell->calls.back().program, path("viewer"));
    EXPECT_EQ(shell->calls.back().args, QStringList{path("codlst.csv")});
    // A program that is found but fails to start must also be reported as false.
    shell->startResult = false;
    EXPECT_FALSE(OpenWithAssociation(path("codlst.csv")));
}

TEST_F(OpenWithTest, FormMessageDlgPutsTheStyleBack) {
    QWidget form;
    form.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // The box sees the form in the normal style.
    struct Probe : platform::ScriptedDialogs {
        QWidget* form = nullptr;
        // Starts as true, so the check below fails if the box never came up at all.
        bool onTopWhileShown = true;
        void message(const QString& text, platform::MsgKind kind) override {
            onTopWhileShown = form->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            ScriptedDialogs::message(text, kind);
        }
    };
    auto probe = std::make_unique<Probe>();
    probe->form = &form;
    // The plain pointer is taken before the move, since setDialogs takes over the object. It stays
    // usable until the old dialogs are put back at the end.
    Probe* p = probe.get();
    auto old = platform::setDialogs(std::move(probe));
    EXPECT_EQ(FormMessageDlg(&form, QStringLiteral("A valid Grade Code must be entered in order to proceed"),
                             platform::MsgKind::Warning, 0, TMsgDlgButtons::Ok),
              mrOk);
    EXPECT_FALSE(p->onTopWhileShown);
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The scripted answer must come back as the matching mr code for the buttons on offer.
    p->answers = {platform::Answer::Yes};
    EXPECT_EQ(
        FormMessageDlg(&form, QStringLiteral("?"), platform::MsgKind::Confirmation, 0, TMsgDlgButtons::YesNo),
        mrYes);
    p->answers = {platform::Answer::Retry};
    EXPECT_EQ(FormMessageDlg(&form, QStringLiteral("!"), platform::MsgKind::Error, 0,
                             TMsgDlgButtons::AbortRetryIgnore),
              mrRetry);
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    platform::setDialogs(std::move(old));
}
