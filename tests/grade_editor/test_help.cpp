// The help handler: topics of the help file through the tracked viewer, numbered help texts
// after half a second only when no topic was opened by the same key press.
#include "GradeEditorEnv.h"
#include "platform/Shell.h"

#include <QLineEdit>
#include <QTest>

using namespace testing_support;
using Kind = platform::RecordingShell::Kind;

namespace {
// A window that asks for numbered help 15 of "b" on F1, as the grade edit form does.
class AsksForHelp : public QWidget {
public:
    AsksForHelp() {
        edit = new QLineEdit(this);
        plain = new QLineEdit(this);
        plain->move(0, 40);
    }
    QLineEdit* edit;
    QLineEdit* plain;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_F1) {
            dmHelpKludge->Help(15, QStringLiteral("b"));
            return;
        }
        QWidget::keyPressEvent(e);
    }
};
} // namespace

class HelpRequests : public GradeEditorTest {
protected:
    void SetUp() override {
        GradeEditorTest::SetUp();
        helpFile = tmp.path() + QStringLiteral("/ZYN/HELP/wlodrex.chm");
        ASSERT_TRUE(WriteAll(helpFile, "chm"));
        Prog.HelpFile = helpFile;
        sh->associations = {{QStringLiteral("chm"), QStringLiteral("/opt/viewer/hh")}};
        SetHelpContext(&win, 0);
        SetHelpContext(win.edit, 42);
        win.show();
        win.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
    }
    std::vector<platform::RecordingShell::Call> tracked() {
        std::vector<platform::RecordingShell::Call> l;
        for (const auto& c : sh->calls)
            if (c.kind == Kind::StartTracked || c.kind == Kind::EndTracked) l.push_back(c);
        return l;
    }
    int numberedHelps() {
        int n = 0;
        for (const QString& t : dlg->texts())
            n += t.contains(QStringLiteral("Help Message # 15"));
        return n;
    }
    platform::ScopedRecordingShell sh;
    AsksForHelp win;
    QString helpFile;
};

TEST_F(HelpRequests, F1OnAControlWithATopicOpensItAndDropsTheNumberedText) {
    win.edit->setFocus();
    QTest::keyClick(win.edit, Qt::Key_F1);
    EXPECT_TRUE(kept->help.tmrHelp.isActive()); // the window's own request waits
    ASSERT_TRUE(QTest::qWaitFor([this] { return !kept->help.tmrHelp.isActive(); }, 5000));
    auto t = tracked();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].kind, Kind::StartTracked);
    EXPECT_EQ(t[0].program, QStringLiteral("/opt/viewer/hh"));
    EXPECT_EQ(t[0].args, (QStringList{"-mapid", "42", helpFile}));
    EXPECT_EQ(numberedHelps(), 0);
    EXPECT_EQ(kept->help.ViewerId(), t[0].id);

    // The next topic ends the viewer left open first.
    QTest::keyClick(win.edit, Qt::Key_F1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return tracked().size() >= 3; }, 5000));
    t = tracked();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[1].kind, Kind::EndTracked);
    EXPECT_EQ(t[1].id, t[0].id);
    EXPECT_EQ(t[2].kind, Kind::StartTracked);

    // The main window's end closes the viewer this program opened, and only that one.
    main.reset();
    t = tracked();
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[3].kind, Kind::EndTracked);
    EXPECT_EQ(t[3].id, t[2].id);
    kept.reset(); // nothing more to end
    EXPECT_EQ(tracked().size(), 4u);
}

TEST_F(HelpRequests, F1WithoutATopicShowsTheNumberedTextAfterHalfASecond) {
    win.plain->setFocus();
    QTest::keyClick(win.plain, Qt::Key_F1);
    EXPECT_EQ(numberedHelps(), 0); // not yet: half a second later
    EXPECT_TRUE(kept->help.tmrHelp.isActive());
    EXPECT_EQ(kept->help.tmrHelp.interval(), 500);
    EXPECT_TRUE(kept->help.tmrHelp.isSingleShot());
    ASSERT_TRUE(QTest::qWaitFor([this] { return numberedHelps() == 1; }, 5000));
    EXPECT_FALSE(kept->help.tmrHelp.isActive());
    EXPECT_TRUE(tracked().empty());

    // A second request within the wait replaces the first: one text, the later number.
    kept->help.Help(4, QStringLiteral("b"));
    kept->help.Help(15, QStringLiteral("b"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !kept->help.tmrHelp.isActive(); }, 5000));
    EXPECT_EQ(numberedHelps(), 2);
    EXPECT_FALSE(dlg->texts().join('|').contains(QStringLiteral("Help Message # 4")));
}

TEST_F(HelpRequests, NoHelpFileOrNoViewerStartsNothingAndSaysNothing) {
    sh->associations.clear();
    bool callHelp = true;
    EXPECT_TRUE(kept->help.ApplicationEvents1Help(1, 42, callHelp));
    EXPECT_FALSE(callHelp);
    Prog.HelpFile.clear();
    kept->help.ApplicationEvents1Help(1, 42, callHelp);
    EXPECT_TRUE(tracked().empty());
    EXPECT_EQ(dlg->count(), 0);
    // The numbered text of the same press is still dropped: a topic was asked for.
    kept->help.Help(15, QStringLiteral("b"));
    kept->help.ApplicationEvents1Help(1, 42, callHelp);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !kept->help.tmrHelp.isActive(); }, 5000));
    EXPECT_EQ(numberedHelps(), 0);
}

TEST(HelpContext, AWidgetOrItsParentCarriesIt) {
    QWidget top;
    auto* inner = new QWidget(&top);
    auto* leaf = new QWidget(inner);
    EXPECT_EQ(HelpContextOf(leaf), 0);
    SetHelpContext(&top, 7);
    EXPECT_EQ(HelpContextOf(leaf), 7);
    SetHelpContext(inner, 9);
    EXPECT_EQ(HelpContextOf(leaf), 9);
    EXPECT_EQ(HelpContextOf(nullptr), 0);
}
