// The grade editor's main window: start switches, the sorted grade list, menus and keys,
// the dispatch of commands, and the window on a sample installation.
#include "StartupTestEnv.h"
#include "config/uDirectTuq.h"
#include "records/uGrdDatTuq.h"
#include "uMain.h"
#include "messages/uZynLogging.h"

#include <QApplication>
#include <QFile>
#include <QAbstractButton>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QScopeGuard>
#include <QPushButton>
#include <QDialog>

using namespace testing_support;

// Drives the grade editor in two layers: the free functions for switches, list lines and menus are
// called directly with tables of input, and the window is then built on a sample installation.
// Each window test constructs TfMain, which loads the data and makes the start checks, and may
// then call FirstActivation, which fills the status bar and runs a start command. Messages collect
// in dlg and exit codes in exits, so a test can go on after the program would have ended.
// Settings, configuration and target handlers are shared by the process, so tests prepare files
// before building a window and remove handlers they register.
TEST(GradeEditorSwitches, TableOfCommandLines) {
    struct Case {
        QStringList args;
        // Counts from one, with 0 for no command: -fu gives 6 here, while KeyCommand gives 5 for
        // the same letter.
        int cmd;
        // The import flag needs -fu and -i together, and then the command itself goes back to 0.
        // With -i alone neither is set.
        bool help, debug, onTop, import;
    } cases[] = {
        {{}, 0, false, false, false, false},
        {{"-fa", "/FC"}, 2, false, false, false, false},
        {{"-fv", "-fa"}, 7, false, false, false, false}, // the order of the table, not of the line
        {{"-fu"}, 6, false, false, false, false},
        {{"-fu", "-i"}, 0, false, false, false, true},
        {{"-i"}, 0, false, false, false, false},
        {{"/keepontop", "-DEBUG"}, 0, false, true, true, false},
        {{"-h"}, 0, true, false, false, false},
        {{"-x", "fa", "--fa", "-f"}, 0, false, false, false, false}, // unknown or malformed: no effect
    };
    for (const Case& c : cases) {
        const TStartSwitches s = ParseStartSwitches(c.args);
        // The joined command line labels a failure, since the loop would otherwise not tell which
        // case broke.
        const std::string name = c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(s.cmdIdx, c.cmd) << name;
        EXPECT_EQ(s.help, c.help) << name;
        EXPECT_EQ(s.debug, c.debug) << name;
        EXPECT_EQ(s.keepOnTop, c.onTop) << name;
        EXPECT_EQ(s.import, c.import) << name;
    }
}

TEST(GradeEditorList, FloatTexts) {
    // The nearest single to 7.1 is slightly below it, and widening to double keeps that error.
    // Fifteen significant digits make it visible, so a change to shortest-form output would fail
    // here.
    EXPECT_EQ(FloatToStr(double(7.1f)), QStringLiteral("7.09999990463257"));
    EXPECT_EQ(FloatToStr(100.0), QStringLiteral("100"));
    EXPECT_EQ(FloatToStr(0.0), QStringLiteral("0"));
    EXPECT_EQ(FloatToStr(-2.5), QStringLiteral("-2.5"));
    // Large and small values switch to an exponent with a capital E, no plus sign and no padding
    // zeros.
    EXPECT_EQ(FloatToStr(1e20), QStringLiteral("1E20"));
    EXPECT_EQ(FloatToStr(0.00001), QStringLiteral("1E-5"));
}

TEST(GradeEditorList, SortedLinesLeaveOutDeletedGradesAndFindTheLastOfACode) {
    TGrdDatTuqs grades;
    // Only the fields a list line needs to differ are parameters. A flag of "y" marks the grade as
    // deleted, "n" keeps it.
    auto add = [&](const char* code, const char* name, const char* flag) {
        TGrdDatTuq* g = grades.Add();
        g->SetGcode(QString::fromLatin1(code));
        g->SetGrname(QString::fromLatin1(name));
        g->SetGrd_Rec_flag(QString::fromLatin1(flag));
        g->SetMalloy(QStringLiteral("n"));
        // Stored in single precision, which is why the line text below shows 7.09999990463257 and
        // not 7.1.
        g->SetStdhs(7.1f);
        g->SetStdc(100);
    };
    add("1020", "Plain carbon", "n");
    add("4140", "Chrome moly", "y");
    add("1020", "Second 1020", "n");
    add("a36", "Structural", "n");
    // The first value is useAltName. The words end in a blank on purpose: the line must show "No"
    // without it, so the builder has to trim.
    TGradeListWords w{false, QStringLiteral("Yes "), QStringLiteral("No ")};
    const TSortedGrades l = BuildSortedGrades(grades, w);
    ASSERT_EQ(l.size(), 3);
    // The last field is the grade's position in the collection, here 0. The empty fields between
    // bars must stay, because Field() addresses a column by its number.
    EXPECT_EQ(l[0].Text(), QStringLiteral("1020|Plain carbon||7.09999990463257||No|100|0|0||0|0|0"));
    // Two grades share the code 1020, so the name decides: "Plain carbon" comes before "Second
    // 1020".
    EXPECT_TRUE(l[1].Text().startsWith(QStringLiteral("1020|Second 1020|")));
    EXPECT_TRUE(l[2].Text().startsWith(QStringLiteral("a36|")));
    EXPECT_TRUE(l[2].Text().endsWith(QStringLiteral("|3")));
    // The index is the position in the collection, not in the list: the deleted 4140 still
    // occupies position 1, so a36 is third in the list but has index 3.
    EXPECT_EQ(l[2].index, 3);
    // Blanks around the code are ignored, and of the two lines with 1020, at 0 and 1, the last one
    // is returned.
    EXPECT_EQ(FindGradeListIndex(l, QStringLiteral(" 1020 ")), 1);
    EXPECT_EQ(FindGradeListIndex(l, QStringLiteral("A36")), 2);
    // The grade exists in the collection but is deleted, so the search over the list gives -1.
    EXPECT_EQ(FindGradeListIndex(l, QStringLiteral("4140")), -1);

    // The field separator sorts before digits and letters: a code comes before the longer
    // codes it begins.
    TGrdDatTuqs more;
    // Added out of order, with 10400 ahead of the shorter 1040. By character value the bar comes
    // after the digits, so a plain comparison of "1040|" with "10400|" would put the longer code
    // first.
    for (const char* code : {"ABC", "10400", "ab", "1040"}) {
        TGrdDatTuq* g = more.Add();
        g->SetGcode(QString::fromLatin1(code));
        g->SetGrd_Rec_flag(QStringLiteral("n"));
    }
    QStringList codes;
    for (const TGradeListLine& line : BuildSortedGrades(more, w)) codes << line.Field(0);
    EXPECT_EQ(codes, (QStringList{"1040", "10400", "ab", "ABC"}));
    // Case is ignored, so the first letters tie and 1 against 2 decides. By character value "A"
    // would come before "a" and the result would be reversed.
    EXPECT_LT(CompareGradeLines(QStringLiteral("a|1"), QStringLiteral("A|2")), 0);
    EXPECT_EQ(CompareGradeLines(QStringLiteral("ab|1"), QStringLiteral("AB|1")), 0);
    // The sort keys order lines as the comparison does.
    const QStringList lines{"", "a", "A", "a|1", "A|2", "ab|1", "AB|1", "1040", "10400", "1040|", "-x", "x-",
                            "\u00e9a", "\u00c9b", "Z", "_", " ", "9z", "z9"};
    // Pairs each line with each other one in both directions, and with itself. This also catches a
    // comparison that is not symmetric.
    for (const QString& a : lines)
        for (const QString& b : lines) {
            const int c = CompareGradeLines(a, b);
            // Keys are compared unit by unit, so the folding of case and the low rank of the
            // separator must already be in them. If key and comparison disagreed on one pair, a
            // sort by key would order the list differently from CompareGradeLines.
            const std::u32string ka = GradeLineSortKey(a), kb = GradeLineSortKey(b);
            EXPECT_EQ(c < 0, ka < kb) << a.toStdString() << " " << b.toStdString();
            EXPECT_EQ(c == 0, ka == kb) << a.toStdString() << " " << b.toStdString();
        }

    // Items takes the collection position, so 3 is a36, the fourth grade added.
    grades.Items(3)->SetVesk_Grade_Name(QStringLiteral("ASTM A36 structural"));
    grades.Items(3)->SetMalloy(QStringLiteral("y"));
    // With this set, the second field comes from Vesk_Grade_Name instead of Grname. The line is
    // built directly from one grade, without sorting the list again.
    w.useAltName = true;
    EXPECT_TRUE(SortedGradeLine(*grades.Items(3), 3, w).Text().startsWith(QStringLiteral("a36|ASTM A36 structural||7.09999990463257||Yes|")));
}

TEST(GradeEditorMenus, CaptionsKeysAndSteps) {
    // The provider supplies the word that the captions insert, so "Add a Grade" does not depend on
    // an installation. The former provider is kept and put back below; the checks in between are
    // EXPECTs, which carry on after a failure, so the restoring line is reached.
    auto old = SetSiteWordsProvider([] {
        TSiteWords words;
        words.Aorg = QStringLiteral("Grade");
        return std::optional<TSiteWords>(words);
    });
    EXPECT_EQ(MenuCaptions(MenuMain).first(), QStringLiteral("A - Add a Grade"));
    EXPECT_EQ(MenuCaptions(MenuMain).size(), 7);
    EXPECT_EQ(MenuCaptions(MenuChange), (QStringList{"Change One Grade", "Change All Grades"}));
    EXPECT_EQ(MenuCaptions(MenuUtil).size(), 6);
    EXPECT_EQ(MenuTitle(MenuHistory, QStringLiteral("Grade Editor")), QStringLiteral("View Change/Corrections History"));
    EXPECT_EQ(MenuTitle(MenuUtil, QStringLiteral("Grade Editor")), QStringLiteral("Access the Grade Utilities"));
    SetSiteWordsProvider(old);

    // The same letter means different things by level: "a" is command 0 on the main menu and 1 on
    // the change menu. Upper and lower case are equal, and -1 means that the key has no command
    // there.
    struct Key {
        int level;
        char key;
        int cmd;
    } keys[] = {{0, 'a', 0}, {0, 'V', 6}, {0, 'u', 5}, {0, 'x', -1}, {1, 'o', 0}, {1, 'A', 1},
                {1, 'c', -1}, {2, 'a', -1}, {3, 'a', -1}};
    for (const Key& k : keys) EXPECT_EQ(KeyCommand(k.level, QLatin1Char(k.key)), k.cmd) << k.level << k.key;

    // CommandStep counts commands from one, as the switches do: -fc gives 2, and step (0, 2) opens
    // MenuChange. KeyCommand and RunMenuCommand count from zero, so a caller going from one to the
    // other must add one.
    EXPECT_TRUE(CommandStep(0, 1).userTest);
    EXPECT_FALSE(CommandStep(0, 5).userTest);
    EXPECT_EQ(CommandStep(0, 2).showLevel, std::optional<int>(MenuChange));
    EXPECT_EQ(CommandStep(0, 3).showLevel, std::optional<int>(MenuMain));
    EXPECT_EQ(CommandStep(0, 3).target, TCommandTarget::DeleteGrade);
    EXPECT_EQ(CommandStep(2, 3).target, TCommandTarget::HistoryByCode);
    EXPECT_EQ(CommandStep(3, 1).showLevel, std::optional<int>(MenuMain));
    // An empty showLevel is different from MenuMain: it names no level to show, whereas step (3,
    // 1) asks for the main menu.
    EXPECT_FALSE(CommandStep(3, 5).showLevel.has_value());
    EXPECT_EQ(CommandStep(3, 6).target, TCommandTarget::ImportGrades);
}

// ---- the window on a sample installation ----

class GradeEditorWindow : public StartupTest {
protected:
    // The base set-up must run first, because the sample installation and dlg are used right after
    // it. A fatal failure inside the helper returns only from the helper, hence the explicit test.
    // Clearing dlg last lets each test count messages from zero.
    void SetUp() override {
        StartupTest::SetUp();
        useSampleInstallation();
        if (HasFatalFailure()) return;
        dlg->clear();
    }
    // Writes the number to the settings file through a separate TZynIni, so it must be called
    // before the window is built. The ASSERT macros need a function returning void, and on failure
    // they leave only this function, not the test.
    void setUserNumber(int n) {
        TZynIni ini;
        ASSERT_TRUE(ini.Execute(tmp.path(), true));
        ini.SetUser_Number(n);
        ASSERT_TRUE(ini.SaveToFile());
    }
    // Sends the key straight to the given widget, whatever has the focus, so the window need not
    // be shown. The call returns after the key is handled, and sendEvent does not take ownership,
    // so the event can live on the stack.
    static void press(QWidget& w, Qt::Key key, const QString& text = QString()) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(&w, &e);
    }
};

TEST_F(GradeEditorWindow, StartsOnTheSampleInstallation) {
    TfMain w({});
    EXPECT_FALSE(w.EndRequested());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Grade Editor  -   ") + DirectTuq.Cname().trimmed());
    EXPECT_EQ(w.MenuLevel(), 0);
    EXPECT_EQ(w.ButtonCaptions().size(), 7);
    EXPECT_EQ(w.TopTitle(), QStringLiteral("Grade Editor"));
    EXPECT_EQ(w.SortedGrades().size(), GrdDatTuqs.Count() - 1); // one sample grade is deleted
    EXPECT_EQ(Prog.SysPgm, QStringLiteral("Lodrex"));
    EXPECT_EQ(Prog.UserDir, IncludeTrailingPathDelimiter(tmp.path()));
    EXPECT_EQ(dlg->count(), 0) << dlg->texts().join(QLatin1Char('|')).toStdString();

    // Called by hand, because this window is never shown and gets no activation of its own.
    w.FirstActivation();
    EXPECT_EQ(w.StatusText(0), QStringLiteral("Pgm: Lodrex.")); // the program name with an empty second part
    EXPECT_TRUE(w.StatusText(1).startsWith(QStringLiteral("User: ")));
    EXPECT_EQ(w.StatusText(2), QStringLiteral("ZYN ver. 12.9"));
    EXPECT_EQ(w.StatusText(5), QStringLiteral("S/N: %1").arg(ZynSite.SerialNo));
    EXPECT_TRUE(exits.empty());
    const QStringList log = FileLines(IncludeTrailingPathDelimiter(ZynIni.HomeDir()) + QStringLiteral("Startup_2025.log"));
    // Must stop the test here, since last() on an empty list is not allowed.
    ASSERT_FALSE(log.isEmpty());
    EXPECT_TRUE(log.last().contains(QStringLiteral(" Up "))) << log.last().toStdString();
}

TEST_F(GradeEditorWindow, KeysWalkTheMenuLevels) {
    TfMain w({});
    press(w, Qt::Key_C, QStringLiteral("c"));
    EXPECT_EQ(w.MenuLevel(), MenuChange);
    EXPECT_EQ(w.ButtonCaptions().size(), 2);
    // Escape carries no text, so the window has to recognise it by its key code rather than by a
    // letter.
    press(w, Qt::Key_Escape);
    EXPECT_EQ(w.MenuLevel(), MenuMain);
    press(w, Qt::Key_U, QStringLiteral("u"));
    EXPECT_EQ(w.MenuLevel(), MenuUtil);
    press(w, Qt::Key_A, QStringLiteral("a")); // letters do nothing at this level
    EXPECT_EQ(w.MenuLevel(), MenuUtil);
    EXPECT_EQ(dlg->count(), 0) << dlg->texts().join(QLatin1Char('|')).toStdString();
    press(w, Qt::Key_Escape);
    press(w, Qt::Key_H, QStringLiteral("h"));
    EXPECT_EQ(w.ButtonCaptions().size(), 4);
}

// Whatever a command's windows did with the focus, the menu column has it when the command
// returns: Return runs a menu command again, Space does not end the program.
TEST_F(GradeEditorWindow, TheMenuHasTheFocusAfterACommand) {
    TfMain w({});
    w.show();
    w.activateWindow();
    // The focus checks and the key click below depend on the window being active, so the test
    // stops if the platform does not activate it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.FirstActivation();
    int runs = 0;
    // Handlers belong to the class, not to one window, and this one refers to a local counter. It
    // must be gone before the test returns.
    TfMain::SetTargetHandler(TCommandTarget::AddGrade, [&runs](TfMain& m) {
        ++runs;
        // A modal window whose closing leaves the focus on the Exit button.
        QDialog d(&m);
        // exec() blocks, so the dialog is closed by a timer that fires inside its event loop. With
        // the dialog as context, the timer cannot fire after the dialog is destroyed.
        QTimer::singleShot(20, &d, [&d, &m] {
            if (auto* exitButton = m.findChild<QPushButton*>(QStringLiteral("btnCancel"))) exitButton->setFocus();
            d.reject();
        });
        d.exec();
        // Repeated after exec(), because closing a modal window may move the focus again. The
        // command thus returns in the worst state, with Exit focused.
        if (auto* exitButton = m.findChild<QPushButton*>(QStringLiteral("btnCancel"))) exitButton->setFocus();
    });
    // The guard runs on an early return from a failed ASSERT too, so later tests do not find this
    // handler.
    const auto restore = qScopeGuard([] { TfMain::SetTargetHandler(TCommandTarget::AddGrade, nullptr); });
    w.RunMenuCommand(0);
    // Gives queued focus changes time to take effect before the focus is read.
    QTest::qWait(30);
    auto* b = qobject_cast<QAbstractButton*>(w.FocusedMenuButton());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->text(), w.ButtonCaptions().at(0));
    w.activateWindow();
    QTest::qWait(30);
    QWidget* target = w.focusWidget(); // the window's focus widget: what gets the keys when it is active
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target, b);
    QTest::keyClick(target, Qt::Key_Return);
    QTest::qWait(30);
    // One run came from RunMenuCommand and the second from Return. Had Exit kept the focus, the
    // count would be 1 and the window closed.
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(w.isVisible());
}

TEST_F(GradeEditorWindow, TheKeyboardStartsOnTheMenuAndReturnAndSpaceRunTheFocusedButton) {
    TfMain w({});
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.FirstActivation();
    // Keys reach the widget that has the focus, as they do on the screen.
    const auto key = [&](Qt::Key k) {
        QCoreApplication::processEvents();
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, k);
        QCoreApplication::processEvents();
    };
    // Gives an empty text when no menu button has the focus, which matches no caption and so fails
    // the comparison.
    const auto focusedCaption = [&] {
        QCoreApplication::processEvents();
        auto* b = qobject_cast<QAbstractButton*>(w.FocusedMenuButton());
        return b ? b->text() : QString();
    };
    // The first menu button has the focus, not Exit.
    EXPECT_EQ(focusedCaption(), w.ButtonCaptions().at(0));
    // Clears earlier messages so that the count of 1 belongs to this key press alone.
    dlg->clear();
    key(Qt::Key_Return);
    ASSERT_EQ(dlg->count(), 1);
    EXPECT_TRUE(dlg->texts()[0].startsWith(QStringLiteral("Adding a grade"))) << dlg->texts()[0].toStdString();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(focusedCaption(), w.ButtonCaptions().at(0));
    dlg->clear();
    key(Qt::Key_Space);
    ASSERT_EQ(dlg->count(), 1);
    EXPECT_TRUE(dlg->texts()[0].startsWith(QStringLiteral("Adding a grade")));
    EXPECT_TRUE(w.isVisible());
    // After a level change the focus is on the new level's first button.
    key(Qt::Key_C);
    ASSERT_EQ(w.MenuLevel(), MenuChange);
    EXPECT_EQ(focusedCaption(), w.ButtonCaptions().at(0));
    key(Qt::Key_Escape);
    ASSERT_EQ(w.MenuLevel(), MenuMain);
    EXPECT_EQ(focusedCaption(), w.ButtonCaptions().at(0));
    key(Qt::Key_Down); // the arrows move along the column
    EXPECT_EQ(focusedCaption(), w.ButtonCaptions().at(1));
    key(Qt::Key_Return);
    EXPECT_EQ(w.MenuLevel(), MenuChange);
    w.close();
}

TEST_F(GradeEditorWindow, TheFirstStartIsCentredAndTheMinimumIsTheClientArea) {
    TfMain w({});
    const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
    // One pixel of tolerance covers the rounding of a centre when a width or height is even.
    EXPECT_LE(std::abs(w.geometry().center().x() - avail.center().x()), 1);
    EXPECT_LE(std::abs(w.geometry().center().y() - avail.center().y()), 1);
    EXPECT_EQ(w.minimumWidth(), TfMain::MinClientWidth);
    // The menu bar takes its height from the window, so the minimum height must include it for the
    // client area to keep MinClientHeight.
    EXPECT_EQ(w.minimumHeight() - w.menuBar()->sizeHint().height(), TfMain::MinClientHeight);
}

TEST_F(GradeEditorWindow, CommandsGoThroughTheDispatchTable) {
    TfMain w({});
    // A command whose window is not part of this program yet says so.
    w.RunMenuCommand(4); // M: copy a grade
    ASSERT_EQ(dlg->count(), 1);
    EXPECT_TRUE(dlg->texts()[0].startsWith(QStringLiteral("Copying a grade")));
    // A registered handler is called instead.
    int called = 0;
    TfMain::SetTargetHandler(TCommandTarget::ViewSpecs, [&](TfMain&) { ++called; });
    w.RunMenuCommand(6);
    EXPECT_EQ(called, 1);
    // An empty function removes the entry. The handler holds a reference to called, which ends
    // with this test.
    TfMain::SetTargetHandler(TCommandTarget::ViewSpecs, {});
}

TEST_F(GradeEditorWindow, AStartSwitchRunsItsCommandOnce) {
    TfMain w({QStringLiteral("-fc")});
    // The constructor only records the command: the menu is still at the main level until the
    // first activation.
    EXPECT_EQ(w.StartCommand(), 2);
    EXPECT_EQ(w.MenuLevel(), MenuMain);
    w.FirstActivation();
    EXPECT_EQ(w.MenuLevel(), MenuChange);
    // Back to the main level, so that a second run of the command would show as a change to
    // MenuChange.
    press(w, Qt::Key_Escape);
    w.FirstActivation(); // a later activation runs nothing
    EXPECT_EQ(w.MenuLevel(), MenuMain);
}

TEST_F(GradeEditorWindow, AUserWhoMayNotChangeGradesIsStopped) {
    // User number 50 is refused, while 49 passes the same check in the test of the commands.
    setUserNumber(50);
    {
        TfMain w({});
        EXPECT_TRUE(w.EndRequested());
        ASSERT_EQ(dlg->count(), 1);
        EXPECT_TRUE(dlg->texts()[0].contains(QStringLiteral("Zyn Error Message # 55"))) << dlg->texts()[0].toStdString();
        EXPECT_TRUE(exits.empty()); // Ignore: the program ends without an exit code of its own
    }
    // Abort ends it with 93 and nothing else.
    dlg->answers = {platform::Answer::Abort};
    TfMain w({});
    EXPECT_TRUE(w.EndRequested());
    EXPECT_EQ(exits, std::vector<int>{93});
}

TEST_F(GradeEditorWindow, UserTestOfTheCommands) {
    setUserNumber(49);
    TfMain w({});
    EXPECT_FALSE(w.EndRequested());
    // Changes only the settings in memory; the file still holds 49. The refusal below therefore
    // shows that the user is tested again at each such command, before the level changes.
    ZynIni.SetUser_Number(50); // changed while running
    w.RunMenuCommand(1);       // C: refused
    EXPECT_EQ(w.MenuLevel(), MenuMain);
    ASSERT_EQ(dlg->count(), 1);
    EXPECT_TRUE(dlg->texts()[0].contains(QStringLiteral("# 55")));
}

TEST_F(GradeEditorWindow, HelpSwitchShowsTheHelpTextAndEndsWithCodeOne) {
    TfMain w({QStringLiteral("-h")});
    EXPECT_TRUE(w.EndRequested());
    // The code is recorded rather than ending the process, so the window's state can still be
    // checked.
    EXPECT_EQ(exits, std::vector<int>{1});
    ASSERT_EQ(dlg->count(), 1);
    EXPECT_TRUE(dlg->texts()[0].contains(QStringLiteral("Zyn Help Message # 3")));
}

TEST_F(GradeEditorWindow, WithoutAConfigurationTheFirstActivationEndsWith93) {
    // Removed before the window is built, since the constructor reads it. The -fc switch is there
    // to show that a start command is dropped.
    ASSERT_TRUE(QFile::remove(tmp.path() + QStringLiteral("/data/direct.tuq")));
    TfMain w({QStringLiteral("-fc")});
    // Only the configuration's own message: the grade files are not read without it.
    for (const QString& t : dlg->texts()) EXPECT_FALSE(t.contains(QStringLiteral("grd"))) << t.toStdString();
    EXPECT_TRUE(w.SortedGrades().isEmpty());
    // Drops what the constructor reported, so the message checked below comes from the activation.
    dlg->clear();
    w.FirstActivation();
    EXPECT_EQ(exits, std::vector<int>{93});
    EXPECT_TRUE(dlg->texts().contains(QStringLiteral("Shop data is not loaded. Do something else later")))
        << dlg->texts().join(QLatin1Char('|')).toStdString();
    // The start command does not run once the program is ending.
    EXPECT_EQ(w.MenuLevel(), MenuMain);
    EXPECT_TRUE(w.EndRequested());
}

TEST_F(GradeEditorWindow, ADamagedConfigurationIsReportedOnce) {
    // direct.tuq cut to 100 bytes: the configuration cannot be read.
    const QString direct = tmp.path() + QStringLiteral("/data/direct.tuq");
    QFile f(direct);
    // Shortening the file keeps it present but unreadable, a different case from the missing file
    // above.
    ASSERT_TRUE(f.resize(100));
    TfMain w({});
    w.FirstActivation();
    EXPECT_EQ(exits, std::vector<int>{93});
    // The whole list is compared and nothing was cleared in between, so a second report from
    // either the constructor or the activation would fail.
    EXPECT_EQ(dlg->texts(), (QStringList{QStringLiteral("Error reading direct.tuq."),
                                         QStringLiteral("Shop data is not loaded. Do something else later")}))
        << dlg->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(w.EndRequested());
}

TEST_F(GradeEditorWindow, AMissingCustomFileIsReportedOnceAndTheLogsKeepTheCompany) {
    ASSERT_TRUE(QFile::remove(tmp.path() + QStringLiteral("/data/custom.tuq")));
    TfMain w({});
    // Kept to compare after the message look-up: a new read of the configuration could change it.
    const QString fileName = DirectTuq.FileName();
    ASSERT_EQ(dlg->count(), 1) << dlg->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(dlg->texts()[0].endsWith(QStringLiteral("custom.tuq does not exist")));
    // Message look-ups do not read the configuration again.
    ZynHelp(3, QStringLiteral("p"), false, QString());
    // The missing file's message plus the help text. A third would mean that the look-up had read
    // the configuration again.
    EXPECT_EQ(dlg->count(), 2);
    EXPECT_EQ(DirectTuq.FileName(), fileName);
    // The plant's company name as read reaches the log headers.
    const QString company = DirectTuq.Cname().trimmed();
    // An empty name would make the check below pass for any line, since each text contains the
    // empty one.
    ASSERT_FALSE(company.isEmpty());
    ZynLog(QStringLiteral("a note"), QStringLiteral("test"));
    const QStringList log = FileLines(ZynLogFileName());
    // The header's second line is read next, so at least two lines must exist.
    ASSERT_GE(log.size(), 2);
    EXPECT_TRUE(log[1].contains(company)) << log[1].toStdString();
}
