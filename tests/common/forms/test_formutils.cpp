// Form dressing, help files, status bars, window styles, the button pair and the about box.
#include "StartupTestEnv.h"
#include "TestSupport.h"
#include "platform/Shell.h"
#include "forms/uAbout.h"
#include "messages/uFileVer.h"
#include "forms/uFormUtils.h"
#include "forms/uSelectorDialog.h"
#include "forms/uZynUtilsLite.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

using namespace testing_support;
using Kind = platform::RecordingShell::Kind;

// ---- status bar ----

TEST(StatusBarTexts, EachPanelHasItsText) {
    // A case row is panel index, text, number and wanted result, and the panel decides which
    // inputs count: panel 2 drops the text and turns 9 into "12.9", panel 3 drops both. The "A%1"
    // row guards the way the text is built. Chained arg() calls would take the %1 inside the name
    // as the next placeholder and give "User: A2 (%2)".
    const struct {
        int panel;
        const char* value;
        int number;
        const char* want;
    } cases[] = {
        {0, "TLODREX", 0, "Pgm: TLODREX"},
        {1, "Smith", 3, "User: Smith (3)"},
        {1, "A%1", 2, "User: A%1 (2)"},
        {2, "ignored", 9, "ZYN ver. 12.9"},
        {3, "", 0, "Brixwell Ind"},
        {4, "1.0.0.0", 0, "File Ver. 1.0.0.0"},
        {5, "", 7, "S/N: 7"},
        {6, "9:05:01 am", 0, "9:05:01 am   "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StatusPanelText(c.panel, QString::fromLatin1(c.value), c.number),
                  QString::fromLatin1(c.want))
            << c.panel;
    // Index 7 is one past the last panel and -1 one before the first. Both must give no value
    // rather than an empty text, so that a caller can tell "no such panel" from "nothing to show".
    EXPECT_FALSE(StatusPanelText(7, QStringLiteral("x"), 0).has_value());
    EXPECT_FALSE(StatusPanelText(-1, QStringLiteral("x"), 0).has_value());
}

// Panels are found by their position in the bar, and asking for one past the end gives a null
// pointer. UpdateStatusBar has one overload with a number, which fills "(3)", and one with a
// second text, which is joined to the first by a dot.
TEST(StatusBarTexts, UpdateStatusBarWritesIntoThePanel) {
    QStatusBar bar;
    const QList<QLabel*> panels = TStatusPanels::Add(&bar, 7);
    ASSERT_EQ(TStatusPanels::Count(&bar), 7);
    EXPECT_EQ(TStatusPanels::Panel(&bar, 6), panels.at(6));
    EXPECT_EQ(TStatusPanels::Panel(&bar, 7), nullptr);

    UpdateStatusBar(&bar, 1, QStringLiteral("Smith"), 3);
    EXPECT_EQ(panels.at(1)->text(), QStringLiteral("User: Smith (3)"));
    UpdateStatusBar(&bar, 0, QStringLiteral("TLODREX"), QStringLiteral("grdedit"));
    EXPECT_EQ(panels.at(0)->text(), QStringLiteral("Pgm: TLODREX.grdedit"));
    // An empty second text still goes through the joining overload, so the dot stays at the end.
    UpdateStatusBar(&bar, 0, QStringLiteral("TLODREX"), QString());
    EXPECT_EQ(panels.at(0)->text(), QStringLiteral("Pgm: TLODREX."));

    // Another index, or a panel the bar does not have, changes nothing.
    UpdateStatusBar(&bar, 9, QStringLiteral("x"), 1);
    QStatusBar small;
    TStatusPanels::Add(&small, 3);
    // Index 5 has a text of its own ("S/N: 7"), but this bar has three panels, so here it is the
    // label that is missing and not the text. The loop shows that no other label was written to in
    // its place.
    UpdateStatusBar(&small, 5, QString(), 7);
    for (QLabel* l : TStatusPanels::Panels(&small))
        EXPECT_TRUE(l->text().isEmpty());
}

TEST(StatusBarTexts, CopyStatusBarCopiesAllButTheClock) {
    QStatusBar main, edit;
    const QList<QLabel*> from = TStatusPanels::Add(&main, 7);
    const QList<QLabel*> to = TStatusPanels::Add(&edit, 7);
    // The widths run from 50 to 56, so a copy taken from the wrong index shows up at once.
    // Alignment and frame are set on the source bar alone and have to arrive through the copy.
    for (int i = 0; i < 7; ++i) {
        UpdateStatusBar(&main, i, QStringLiteral("v%1").arg(i), i);
        from.at(i)->setFixedWidth(50 + i);
        from.at(i)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        from.at(i)->setFrameStyle(QFrame::Box | QFrame::Plain);
    }
    // The target's clock is filled before the copy. If CopyStatusBar took panel 6 along, this text
    // would be replaced by the source's "v6   ".
    UpdateStatusBar(&edit, 6, QStringLiteral("clock"), 0);
    CopyStatusBar(&main, &edit);
    for (int i = 0; i <= 5; ++i) {
        EXPECT_EQ(to.at(i)->text(), from.at(i)->text()) << i;
        // setFixedWidth sets the minimum and the maximum width alike, so reading the minimum is
        // enough to see that the width came across.
        EXPECT_EQ(to.at(i)->minimumWidth(), 50 + i);
        EXPECT_EQ(to.at(i)->alignment(), Qt::AlignRight | Qt::AlignVCenter);
        EXPECT_EQ(to.at(i)->frameStyle(), QFrame::Box | QFrame::Plain);
    }
    EXPECT_EQ(to.at(6)->text(), QStringLiteral("clock   "));
    // 56 is 50 + 6, the width given to the source's clock panel, which must not be carried over.
    EXPECT_NE(to.at(6)->minimumWidth(), 56);

    QStatusBar shortBar; // fewer panels: the missing ones are passed over
    TStatusPanels::Add(&shortBar, 2);
    CopyStatusBar(&main, &shortBar);
    EXPECT_EQ(TStatusPanels::Panel(&shortBar, 1)->text(), from.at(1)->text());
}

// ---- help ----

TEST(HelpViewer, ArgumentForms) {
    // The file's suffix, in either letter case, chooses the form. A ".hlp" file takes the topic
    // after "-I" unless it is blank, and ignores the map number. A ".chm" file takes the map
    // number after "-mapid" if it is above zero, and ignores the topic. Other files are passed
    // alone. The path goes last and keeps its own spelling.
    const struct {
        const char* file;
        const char* topic;
        int mapId;
        QStringList want;
    } cases[] = {
        {"/h/wkestel.hlp", "12", 0, {"-I", "12", "/h/wkestel.hlp"}},
        {"/h/WKESTEL.HLP", "Add Materials", 10, {"-I", "Add Materials", "/h/WKESTEL.HLP"}},
        {"/h/wkestel.hlp", " ", 10, {"/h/wkestel.hlp"}},
        {"/h/lodrex.chm", "Utilities", 310, {"-mapid", "310", "/h/lodrex.chm"}},
        {"/h/lodrex.chm", "", 0, {"/h/lodrex.chm"}},
        {"/h/lodrex.chm", "", -2, {"/h/lodrex.chm"}},
        {"/h/manual.pdf", "x", 5, {"/h/manual.pdf"}},
        {"/h/x.hlp/manual.pdf", "x", 5, {"/h/x.hlp/manual.pdf"}}, // a folder's name is not the kind
    };
    for (const auto& c : cases)
        EXPECT_EQ(HelpViewerArgs(QString::fromLatin1(c.file), QString::fromLatin1(c.topic), c.mapId), c.want)
            << c.file;
}

// The recording shell notes what ShowHlp would start or open, so the tests read programs and
// arguments from shell->calls. Its associations map a suffix without the dot to the program for
// it, and a test fills them before it calls ShowHlp.
class ShowHlpTest : public StartupTest {
protected:
    platform::ScopedRecordingShell shell;
};

TEST_F(ShowHlpTest, TheViewerGetsTheArgumentsOrTheFileOpensAlone) {
    ASSERT_TRUE(WriteAll(path("lodrex.chm"), "chm"));
    ASSERT_TRUE(WriteAll(path("wkestel.hlp"), "hlp"));
    shell->associations = {{QStringLiteral("chm"), QStringLiteral("/usr/bin/chmviewer")},
                           {QStringLiteral("hlp"), QStringLiteral("/usr/bin/hlpviewer")}};
    EXPECT_TRUE(ShowHlp(path("lodrex.chm"), QStringLiteral("Utilities"), 310));
    EXPECT_TRUE(ShowHlp(path("wkestel.hlp"), QStringLiteral("12"), 0));
    EXPECT_TRUE(ShowHlp(path("lodrex.chm"), QString(), 0));
    // The starts are picked out first, so that recorded calls of another kind cannot shift the
    // indexes used below.
    std::vector<platform::RecordingShell::Call> starts;
    for (const auto& c : shell->calls)
        if (c.kind == Kind::Start) starts.push_back(c);
    // An ASSERT, because the lines below index up to starts[2] and must not run on a shorter list.
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_EQ(starts[0].program, QStringLiteral("/usr/bin/chmviewer"));
    EXPECT_EQ(starts[0].args, (QStringList{"-mapid", "310", path("lodrex.chm")}));
    EXPECT_EQ(starts[1].program, QStringLiteral("/usr/bin/hlpviewer"));
    EXPECT_EQ(starts[1].args, (QStringList{"-I", "12", path("wkestel.hlp")}));
    EXPECT_EQ(starts[2].args, QStringList{path("lodrex.chm")});

    // No program for the file: it is opened as a document.
    ASSERT_TRUE(WriteAll(path("manual.pdf"), "pdf"));
    shell->calls.clear();
    EXPECT_TRUE(ShowHlp(path("manual.pdf"), QString(), 0));
    // back() on an empty vector is undefined, so the test has to stop here if nothing was
    // recorded.
    ASSERT_FALSE(shell->calls.empty());
    EXPECT_EQ(shell->calls.back().kind, Kind::OpenDocument);
    EXPECT_EQ(shell->calls.back().program, path("manual.pdf"));
    EXPECT_EQ(dlg->count(), 0);
}

// The path asked for does not exist, and only its last part is used for the second search, in the
// help folder. The name matches without regard to letter case: "lodrex.chm" is asked for, and
// "Lodrex.chm" is what the viewer gets, spelt as on disk. The backslashes of the path have to be
// understood on a system that does not use them.
TEST_F(ShowHlpTest, AMissingFileIsLookedForInTheHelpDirectory) {
    loadInstallation();
    // The delimiter is added so that file names can simply be appended to the folder, here and in
    // the expected argument.
    const QString help = IncludeTrailingPathDelimiter(ZynIni.HelpDir());
    ASSERT_TRUE(WriteAll(help + QStringLiteral("Lodrex.chm"), "chm"));
    shell->associations = {{QStringLiteral("chm"), QStringLiteral("/usr/bin/chmviewer")}};
    EXPECT_TRUE(ShowHlp(QStringLiteral("C:\\old\\place\\lodrex.chm"), QString(), 200));
    ASSERT_FALSE(shell->calls.empty());
    EXPECT_EQ(shell->calls.back().kind, Kind::Start);
    EXPECT_EQ(shell->calls.back().args, (QStringList{"-mapid", "200", help + QStringLiteral("Lodrex.chm")}));

    // Nowhere: nothing happens, and nothing is said.
    shell->calls.clear();
    EXPECT_FALSE(ShowHlp(QStringLiteral("nowhere.hlp"), QStringLiteral("1"), 0));
    EXPECT_TRUE(shell->calls.empty());
    EXPECT_EQ(dlg->count(), 0);
}

// ---- uniform dressing ----

TEST(UniformForm, GridsPanelsAndOtherWidgets) {
    QWidget form;
    form.setFont(QFont(QStringLiteral("Arial"), 12));
    // Parents matter in this setup: the grid, the two panels and the first label lie directly on
    // the form, while the second label lies inside main. Both labels start at 20 points against
    // the form's 12, which makes it visible who took over the form's font.
    auto* grid = new QTableWidget(3, 3, &form);
    // Switched on first because it is off by default in a table; otherwise the later check would
    // hold even if the dressing did nothing.
    grid->horizontalHeader()->setStretchLastSection(true);
    auto* main = new QFrame(&form);
    main->setObjectName(QStringLiteral("PNLMAIN"));
    auto* left = new QWidget(&form);
    left->setObjectName(QStringLiteral("pnlLeft"));
    auto* label = new QLabel(QStringLiteral("x"), &form);
    label->setFont(QFont(QStringLiteral("Courier"), 20));
    auto* inner = new QLabel(QStringLiteral("inner"), main);
    inner->setFont(QFont(QStringLiteral("Courier"), 20));

    SetUniformForm(&form);
    // The colour group is named because the palette's current group depends on whether the window
    // is active, and this form is never shown.
    EXPECT_EQ(grid->palette().color(QPalette::Active, QPalette::Highlight), QColor(128, 128, 128));
    EXPECT_FALSE(grid->horizontalHeader()->stretchLastSection());
    EXPECT_EQ(grid->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
    EXPECT_EQ(main->frameShadow(), QFrame::Raised);
    EXPECT_EQ(main->lineWidth(), 5);
    EXPECT_EQ(main->contentsMargins(), QMargins(5, 5, 5, 5));
    EXPECT_EQ(left->minimumWidth(), 2);
    EXPECT_EQ(label->font().pointSize(), 12); // takes the form's font
    EXPECT_EQ(inner->font().pointSize(), 20); // not placed directly on the form
    SetUniformForm(&form);                    // a second dressing changes nothing
    EXPECT_EQ(grid->palette().color(QPalette::Active, QPalette::Highlight), QColor(128, 128, 128));
}

// The arguments are row count, column count, start row, start column, row step, column step and
// the test for a cell. The search walks from the start cell in the direction of the step and
// returns the first cell that can be edited, or no value when it leaves the grid.
TEST(UniformForm, NextEditableCell) {
    // A 3 x 4 grid whose column 0 and cell (1, 2) cannot be edited.
    auto editable = [](int r, int c) { return c != 0 && !(r == 1 && c == 2); };
    using Cell = std::optional<std::pair<int, int>>;
    // From (1, 1) to the right: (1, 2) is refused, so (1, 3) is the answer.
    EXPECT_EQ(NextEditableCell(3, 4, 1, 1, 0, 1, editable), Cell(std::make_pair(1, 3)));
    // To the left there is only column 0, which is refused. The search then ends at the edge and
    // does not wrap round to another row.
    EXPECT_EQ(NextEditableCell(3, 4, 1, 1, 0, -1, editable), Cell());
    // Going down from (0, 2), the step passes over the refused (1, 2) and lands on (2, 2).
    EXPECT_EQ(NextEditableCell(3, 4, 0, 2, 1, 0, editable), Cell(std::make_pair(2, 2)));
    EXPECT_EQ(NextEditableCell(3, 4, 2, 3, 1, 0, editable), Cell());
    // A step of zero in both directions leads nowhere. The result is no value, even though the
    // start cell itself could be edited.
    EXPECT_EQ(NextEditableCell(3, 4, 0, 1, 0, 0, editable), Cell());
}

TEST(UniformForm, ArrowKeysStepOverCellsThatCannotBeEdited) {
    QWidget form;
    auto* grid = new QTableWidget(2, 4, &form);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(QStringLiteral("%1,%2").arg(r).arg(c));
            // Column 2 loses its editable flag in both rows and stays selectable, so a plain arrow
            // key could still land on it.
            if (c == 2) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            grid->setItem(r, c, item);
        }
    // The stepping over comes from this dressing, so it has to run before the keys are sent.
    SetUniformForm(&form);
    grid->setCurrentCell(0, 1);
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    // sendEvent delivers the key straight to the grid and returns when it has been handled, so the
    // form needs neither focus nor to be shown. The event is not deleted, which lets the same
    // object be sent again below.
    QCoreApplication::sendEvent(grid, &right);
    EXPECT_EQ(grid->currentColumn(), 3);
    QCoreApplication::sendEvent(grid, &right); // nothing editable further on: it stays
    EXPECT_EQ(grid->currentColumn(), 3);

    // A grid that does not edit moves as usual.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setCurrentCell(0, 1);
    QCoreApplication::sendEvent(grid, &right);
    // One plain step from column 1, onto the cell that was passed over before.
    EXPECT_EQ(grid->currentColumn(), 2);
}

// ---- window styles ----

TEST(FormStyles, NamesAndWindowFlags) {
    // Turning a style into its name and back must give the same style, because the saved style
    // list holds the names as text.
    for (TFormStyle s :
         {TFormStyle::fsNormal, TFormStyle::fsMDIChild, TFormStyle::fsMDIForm, TFormStyle::fsStayOnTop})
        EXPECT_EQ(FormStyleFromName(FormStyleName(s)), s);
    EXPECT_EQ(FormStyleFromName(QStringLiteral("fsstayontop")), TFormStyle::fsNormal); // exact
    EXPECT_EQ(FormStyleFromName(QStringLiteral("anything")), TFormStyle::fsNormal);

    QWidget w;
    EXPECT_EQ(GetStyleName(&w), QStringLiteral("fsNormal"));
    w.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    EXPECT_EQ(GetStyleName(&w), QStringLiteral("fsStayOnTop"));
    // A main window counts as an MDI form through the QMdiArea it holds, with no flag set on it.
    // The area belongs to the window once it is the central widget, so it is not deleted here.
    QMainWindow mdi;
    auto* area = new QMdiArea;
    mdi.setCentralWidget(area);
    EXPECT_EQ(GetStyleName(&mdi), QStringLiteral("fsMDIForm"));
    auto* child = new QWidget;
    // addSubWindow wraps the widget in a sub-window inside the area. GetStyleName is then asked
    // about the inner widget, so it has to find the MDI surroundings from there.
    area->addSubWindow(child);
    EXPECT_EQ(GetStyleName(child), QStringLiteral("fsMDIChild"));
}

// FormStyleList() hands out one shared list by reference. It is copied and emptied before a test
// and put back afterwards, so entries left by other code neither disturb the comparisons nor get
// lost.
class StyleListTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_list = FormStyleList();
        FormStyleList().clear();
    }
    void TearDown() override { FormStyleList() = m_list; }

private:
    QStringList m_list;
};

TEST_F(StyleListTest, SaveSetsNormalAndRestorePutsTheStyleBack) {
    QWidget w;
    w.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // The window has to be visible first, because Qt hides a window when its flags change. The
    // isVisible checks below show that saving and restoring bring it back on screen.
    w.show();
    SaveFormStyle(&w);
    // An entry is "class name=style name", so two windows of the same class share one entry.
    EXPECT_EQ(FormStyleList(), QStringList{QStringLiteral("QWidget=fsStayOnTop")});
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(w.isVisible());
    // The window is already in the normal style by now, so this second save records fsNormal and
    // the first style is gone. Saves therefore do not nest: one restore belongs to one save.
    SaveFormStyle(&w); // replaces the entry
    EXPECT_EQ(FormStyleList(), QStringList{QStringLiteral("QWidget=fsNormal")});
    FormStyleList() = QStringList{QStringLiteral("QWidget=fsStayOnTop")};
    RestoreFormStyle(&w);
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(w.isVisible());

    // Nothing stored for the class, or a blank entry: unchanged.
    QMainWindow other;
    // The list holds an entry for QWidget only. QMainWindow derives from it, yet the lookup goes
    // by the exact class and finds nothing.
    other.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    RestoreFormStyle(&other);
    EXPECT_TRUE(other.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    FormStyleList() << QStringLiteral("QMainWindow=  ");
    RestoreFormStyle(&other);
    EXPECT_TRUE(other.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // An unknown name is treated differently from a blank one: it is read as fsNormal and applied,
    // so the window loses its flag.
    FormStyleList().last() = QStringLiteral("QMainWindow=fsstayontop"); // not an exact name: normal
    RestoreFormStyle(&other);
    EXPECT_FALSE(other.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

// ---- the button pair ----

TEST(ButtonPair, Geometry) {
    // The left positions 33 and 44 are deliberately unlike any expected result, which shows that
    // they are worked out afresh and not passed through.
    TButtonPairGeometry g;
    g.width1 = 75;
    g.height1 = 25;
    g.width2 = 90;
    g.left1 = 33;
    g.left2 = 44;
    g.boxHeight = 41;
    const TButtonPairGeometry both = LayoutButtonPair(g);
    // The box is as wide as both buttons and a gap of 15: 75 + 15 + 90 = 180. The second button
    // starts behind the gap at 75 + 15 = 90, and the top centres the height: (41 - 25) / 2 = 8.
    EXPECT_EQ(both.boxWidth, 180);
    EXPECT_EQ(both.left1, 0);
    EXPECT_EQ(both.left2, 90);
    EXPECT_EQ(both.top, 8);
    EXPECT_TRUE(both.boxVisible);

    // With one button hidden the gap goes too, and the box shrinks to the width of the button that
    // is left.
    g.visible2 = false;
    const TButtonPairGeometry exitOnly = LayoutButtonPair(g);
    EXPECT_EQ(exitOnly.boxWidth, 75);
    EXPECT_EQ(exitOnly.left1, 0);
    g.visible1 = false;
    g.visible2 = true;
    const TButtonPairGeometry proceedOnly = LayoutButtonPair(g);
    EXPECT_EQ(proceedOnly.boxWidth, 90);
    EXPECT_EQ(proceedOnly.left2, 0); // inside the box
    g.visible2 = false;
    EXPECT_FALSE(LayoutButtonPair(g).boxVisible);
}

TEST(ButtonPair, OnWidgets) {
    QWidget form;
    auto* box = new QGroupBox(&form);
    // The height of 45 gives a top of (45 - 25) / 2 = 10, and the width becomes 75 + 15 + 75 =
    // 165. The starting width of 300 plays no part.
    box->resize(300, 45);
    auto* exitBtn = new QPushButton(QStringLiteral("Exit"), box);
    exitBtn->resize(75, 25);
    auto* proceed = new QPushButton(QStringLiteral("&Proceed"), box);
    proceed->resize(75, 25);
    LayoutButtonPair(exitBtn, proceed, box);
    EXPECT_EQ(box->width(), 165);
    EXPECT_EQ(exitBtn->pos(), QPoint(0, 10));
    EXPECT_EQ(proceed->pos(), QPoint(90, 10));

    proceed->hide();
    LayoutButtonPair(exitBtn, proceed, box);
    EXPECT_EQ(box->width(), 75);
    exitBtn->hide();
    LayoutButtonPair(exitBtn, proceed, box);
    // isHidden is asked and not isVisible, because the form is never shown and isVisible would be
    // false for everything on it.
    EXPECT_TRUE(box->isHidden());
    // The box is still hidden here, so isVisible would be false for this button even after show().
    // The layout must go by the button's own hidden state, or the box could never come back.
    exitBtn->show();
    LayoutButtonPair(exitBtn, proceed, box);
    EXPECT_FALSE(box->isHidden());
}

// ---- command line ----

// ---- the selector dialog base ----

namespace {
// Builds a small dialog from the base class's helpers and counts the calls to its hooks. The
// members are filled from the helpers' return values so that the test can reach the action and the
// button group.
class ProbeSelector : public TSelectorDialog {
public:
    ProbeSelector() {
        auto* v = new QVBoxLayout(this);
        list = AddListMenu(v, [this] { ++lookUps; });
        // The last argument is the id of the button checked at the start. Ids follow the order of
        // the texts from 0, so 1 means "Name".
        group = AddRadioGroup(v, QStringLiteral("Sort by:"), {QStringLiteral("Lot"), QStringLiteral("Name")}, 1);
        AddOkCancel(v);
    }
    int first = 0, each = 0, lookUps = 0;
    QAction* list = nullptr;
    QButtonGroup* group = nullptr;

protected:
    void FirstShown() override { ++first; }
    void Shown() override { ++each; }
};
} // namespace

TEST(SelectorDialog, FootMenuGroupAndShowHooks) {
    ProbeSelector d;
    EXPECT_EQ(d.btnOK->text(), QStringLiteral("&OK"));
    EXPECT_EQ(d.btnCancel->text(), QStringLiteral("&Cancel"));
    EXPECT_TRUE(d.btnOK->isDefault());
    EXPECT_EQ(d.list->text(), QStringLiteral("F2-List"));
    EXPECT_EQ(d.list->shortcut(), QKeySequence(Qt::Key_F2));
    ASSERT_EQ(d.group->buttons().size(), 2);
    EXPECT_EQ(d.group->checkedId(), 1);
    EXPECT_EQ(d.group->button(0)->text(), QStringLiteral("Lot"));
    // Two showings with a hide between them tell the hooks apart: FirstShown runs once in the
    // dialog's life, Shown again at the second showing.
    d.show();
    d.hide();
    d.show();
    EXPECT_EQ(d.first, 1);
    EXPECT_EQ(d.each, 2);
    d.list->trigger();
    EXPECT_EQ(d.lookUps, 1);
    // Rejected is 0, which a fresh dialog reports as well, so it is the visibility check that
    // shows Cancel has closed the dialog.
    d.btnCancel->click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_FALSE(d.isVisible());
}

// An argument counts as a switch if it starts with "-" or "/", and the rest must equal the name as
// a whole, in any letter case. One leading sign is taken off, so "--x" leaves "-x" and does not
// match "x".
TEST(CommandLine, FindSwitch) {
    const QStringList args{QStringLiteral("/keepontop"), QStringLiteral("-DEBUG"), QStringLiteral("fa"),
                           QStringLiteral("--x")};
    EXPECT_TRUE(FindSwitch(args, QStringLiteral("KeepOnTop")));
    EXPECT_TRUE(FindSwitch(args, QStringLiteral("debug")));
    EXPECT_TRUE(FindSwitch({QStringLiteral("-KEEPONTOP")}, QStringLiteral("KeepOnTop")));
    EXPECT_FALSE(FindSwitch(args, QStringLiteral("fa")));     // no "-" or "/"
    EXPECT_FALSE(FindSwitch(args, QStringLiteral("debug2"))); // the whole word
    EXPECT_FALSE(FindSwitch(args, QStringLiteral("x")));
    EXPECT_FALSE(FindSwitch({}, QStringLiteral("debug")));
    EXPECT_FALSE(FindSwitch(QStringLiteral("no-such-switch"))); // the running program's line
}

// ---- about box ----

TEST(AboutBox, FileTurn) {
    // The turn has five files and then starts again, so index 5 gives "zyn.ini" like index 0.
    // Three of the names are made from the program's name, the others are fixed.
    const QStringList want{"zyn.ini", "TFenro.ini", "ZynUser.ini", "TFenro.log", "TFenro.dbg", "zyn.ini"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(AboutFileName(i, QStringLiteral("TFenro")), want.at(i)) << i;
    EXPECT_EQ(AboutVersionText(QStringLiteral("1.2.3.4"), QStringLiteral("03/15/25 2:05:09 PM")),
              QStringLiteral("Version: 1.2.3.4  (03/15/25 2:05:09 PM)"));
}

class AboutTest : public StartupTest {
protected:
    platform::ScopedRecordingShell shell;
};

TEST_F(AboutTest, DoubleClicksOpenTheFilesInTurn) {
    // The files are looked for in the current folder, so it has to be the temporary one before the
    // first double-click.
    ASSERT_TRUE(QDir::setCurrent(tmp.path()));
    ASSERT_TRUE(WriteAll(path("zyn.ini"), "x"));
    ASSERT_TRUE(WriteAll(path("ZYNUSER.INI"), "x")); // found whatever its letter case
    ASSERT_TRUE(WriteAll(path("TFenro.dbg"), "x"));
    TfAbout about;
    about.AppName = QStringLiteral("TFenro");
    QStringList opened;
    // A missing file gives an empty text but still uses up its turn. "TFenro.ini" and "TFenro.log"
    // do not exist, so of six double-clicks turns 1 and 3 open nothing and four calls reach the
    // shell.
    for (int i = 0; i < 6; ++i)
        opened << about.ImageDblClick();
    EXPECT_EQ(opened, (QStringList{"zyn.ini", "", "ZynUser.ini", "", "TFenro.dbg", "zyn.ini"}));
    ASSERT_EQ(shell->calls.size(), 4u);
    EXPECT_EQ(shell->calls[1].kind, Kind::OpenAsText);
    // The shell gets the name as it is spelt on disk, while ImageDblClick returned the standard
    // spelling "ZynUser.ini".
    EXPECT_EQ(shell->calls[1].program, path("ZYNUSER.INI"));

    // A double-click on the picture does the same; each showing starts at the first file.
    about.show();
    EXPECT_EQ(about.iLastFileShown, 0);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    // The event goes to the picture and not to the box, which tests the connection between the
    // two. The counter moves from 0 to 1 while the file opened is the one for 0, so it names the
    // next file in turn.
    QCoreApplication::sendEvent(about.Image, &dbl);
    EXPECT_EQ(about.iLastFileShown, 1);
    EXPECT_EQ(shell->calls.back().program, path("zyn.ini"));

    // Esc closes the box.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&about, &esc);
    EXPECT_FALSE(about.isVisible());
}

TEST_F(AboutTest, TheBoxShowsTheVersionInformation) {
    TfAbout about;
    // The expected texts come from the same source the box uses, so the test does not depend on
    // what this program's version data says.
    const TFileInfo info;
    EXPECT_EQ(about.lblCompany->text(), info.CompanyName());
    EXPECT_EQ(about.lblCopyright->text(), info.LegalCopyright());
    EXPECT_EQ(about.lblVer->text(), AboutVersionText(info.FileVersion(), info.FileDateStr()));
    // pixelSize is -1 for a font sized in points, so this also checks that the title is sized in
    // pixels.
    EXPECT_EQ(about.lblTitle->font().pixelSize(), 16);
    EXPECT_EQ(about.btnClose->text(), QStringLiteral("&Close"));
    EXPECT_TRUE(about.redtHelp->isReadOnly());
    about.AddHelpText(QStringLiteral("one"));
    about.AddHelpText(QStringLiteral("two"));
    EXPECT_EQ(about.redtHelp->toPlainText(), QStringLiteral("one\ntwo"));
    about.ClearHelpText();
    EXPECT_TRUE(about.redtHelp->toPlainText().isEmpty());
}

TEST_F(AboutTest, ExecuteMakesTheBoxOnceAndKeepsIt) {
    int shown = 0;
    // Execute does not return until the box is closed, so the closing has to be arranged
    // beforehand. The zero timer fires inside the box's own event loop and clicks Close. Without
    // it the test would hang.
    auto closeSoon = [&] {
        QTimer::singleShot(0, [&] {
            if (fAbout && fAbout->isVisible()) {
                ++shown;
                fAbout->btnClose->click();
            }
        });
    };
    closeSoon();
    EXPECT_EQ(TfAbout::Execute(), int(QDialog::Accepted));
    TfAbout* first = fAbout;
    ASSERT_NE(first, nullptr);
    // The box's height follows its help text: it ends 45 pixels below the lower edge of that
    // field.
    EXPECT_EQ(first->height(), first->redtHelp->y() + first->redtHelp->height() + 45);
    closeSoon();
    TfAbout::Execute();
    // The same pointer after the second call shows that the box outlives its closing and is used
    // again.
    EXPECT_EQ(fAbout, first);
    EXPECT_EQ(shown, 2);
}
