// Window sizes scaled to the font, and the check that every text shows whole.
#include "platform/DataGrid.h"
#include "platform/WindowFit.h"
#include "util/uJxUtils.h"
#include "forms/uFormUtils.h"
#include "messages/iProgData.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QStatusBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace platform;

namespace {

bool anyContains(const QStringList& l, const QString& s) {
    for (const QString& x : l)
        if (x.contains(s)) return true;
    return false;
}

TEST(WindowFit, ScaleFollowsTheFontAndNeverShrinks) {
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(4);
    EXPECT_EQ(FontScaleX(small), 1.0); // a window keeps at least its given size
    EXPECT_EQ(FontScaleY(small), 1.0);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSize(9);
    QFont big = f;
    big.setPointSize(18);
    EXPECT_GT(FontScaleX(big), FontScaleX(f));
    EXPECT_GT(FontScaleY(big), FontScaleY(f));
    QWidget w;
    w.setFont(big);
    EXPECT_EQ(ScaledX(&w, 100), int(std::lround(100 * FontScaleX(big))));
    EXPECT_EQ(ScaledY(&w, 0), 0);
}

// A fixed window with seven status panels: the panels keep their whole texts, so the window
// grows past its given width, also when its font grows later; nothing reaches past the screen.
TEST(WindowFit, FixedWindowGrowsToItsStatusPanelsAndFontChanges) {
    QMainWindow w;
    w.setCentralWidget(new QLabel(QStringLiteral("contents")));
    QList<QLabel*> panels;
    for (const char* t : {"Pgm: TFenro", "User: Sample User (2)", "ZYN ver. 12.9", "Brixwell Ind", "File Ver. 1.0.0.0",
                          "S/N: 123", "12/17/26 10:00   "}) {
        auto* l = new QLabel(QString::fromLatin1(t));
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        w.statusBar()->addPermanentWidget(l);
        panels << l;
    }
    FitWindow(&w, QSize(200, 150), true);
    w.show();
    QApplication::processEvents();
    EqualizeStatusbarPanels(w.statusBar());
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(w.minimumSize(), w.maximumSize()); // still fixed
    EXPECT_GE(w.width(), ScaledX(&w, 200));
    for (QLabel* l : panels)
        EXPECT_GE(l->contentsRect().width(), l->fontMetrics().horizontalAdvance(l->text())) << l->text().toStdString();
    EXPECT_TRUE(UnreadableTexts(&w).isEmpty()) << UnreadableTexts(&w).join(QLatin1Char('\n')).toStdString();

    // A larger font (the panels still fit on the test screen): the window grows with them.
    const int before = w.width();
    QFont f = w.font();
    f.setPointSize(f.pointSize() + 1);
    w.setFont(f);
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    EqualizeStatusbarPanels(w.statusBar());
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    EXPECT_GT(w.width(), before);
    EXPECT_GE(w.width(), w.statusBar()->minimumSizeHint().width());
    EXPECT_TRUE(UnreadableTexts(&w).isEmpty()) << UnreadableTexts(&w).join(QLatin1Char('\n')).toStdString();
}

// The check names what is cut, of each kind, and passes what shows whole.
TEST(WindowFit, UnreadableTextsNamesEachKindThatIsCut) {
    QWidget w;
    auto* lbl = new QLabel(QStringLiteral("A label much longer than its room"), &w);
    lbl->setGeometry(0, 0, 40, 30);
    auto* btn = new QPushButton(QStringLiteral("&A button much longer than its room"), &w);
    btn->setGeometry(0, 40, 60, 30);
    auto* chk = new QCheckBox(QStringLiteral("A check box much longer"), &w);
    chk->setGeometry(0, 80, 50, 30);
    auto* grp = new QGroupBox(QStringLiteral("A group title much longer"), &w);
    grp->setGeometry(0, 120, 40, 40);
    auto* whole = new QLabel(QStringLiteral("ok"), &w);
    whole->setGeometry(0, 170, 200, 30);
    w.resize(300, 300);
    w.show();
    const QStringList found = UnreadableTexts(&w);
    EXPECT_TRUE(anyContains(found, QStringLiteral("label QLabel \"A label")));
    EXPECT_TRUE(anyContains(found, QStringLiteral("button QPushButton \"A button")));
    EXPECT_TRUE(anyContains(found, QStringLiteral("check box QCheckBox")));
    EXPECT_TRUE(anyContains(found, QStringLiteral("group title QGroupBox")));
    EXPECT_FALSE(anyContains(found, QStringLiteral("\"ok\"")));
}

// A grid column holds its heading: narrower widths widen to it, also when the heading comes
// after the width; the default width is scaled to the font.
TEST(WindowFit, GridColumnsHoldTheirHeadings) {
    DataGrid g;
    g.SetColCount(3);
    g.SetRowCount(2);
    g.SetFixedRows(1);
    g.SetDefaultColWidth(50);
    EXPECT_EQ(g.ColWidths(2), ScaledX(&g, 50));
    g.SetColumnHeaders({QStringLiteral("No."), QStringLiteral("A heading far wider than fifty pixels"),
                        QStringLiteral("x")});
    g.SetColWidths(0, 10);
    QApplication::processEvents();
    EXPECT_GE(g.ColWidths(0), g.HeadingWidth(0));
    EXPECT_GE(g.ColWidths(1), g.HeadingWidth(1));
    EXPECT_EQ(g.ColWidths(2), ScaledX(&g, 50));
    g.SetColWidths(2, 0); // 0 still hides the cells
    EXPECT_EQ(g.ColWidths(2), 0);
    g.resize(900, 200);
    g.show();
    QApplication::processEvents();
    const QStringList found = UnreadableTexts(&g);
    EXPECT_FALSE(anyContains(found, QStringLiteral("A heading"))) << found.join(QLatin1Char('\n')).toStdString();
}

} // namespace

// Status panels drawn over one another or past the bar's right edge are named.
TEST(WindowFit, UnreadableTextsNamesOverlappingAndOverhangingStatusPanels) {
    QWidget w;
    auto* sb = new QStatusBar(&w);
    sb->setGeometry(0, 0, 300, 24);
    auto* a = new QLabel(QStringLiteral("User: Sample User (2)"), sb);
    auto* b = new QLabel(QStringLiteral("ZYN ver. 12.9"), sb);
    a->setGeometry(0, 0, 150, 20);
    b->setGeometry(100, 0, 100, 20);
    const QStringList over = UnreadableTexts(&w);
    ASSERT_EQ(over.size(), 1) << over.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(over.at(0).contains(QStringLiteral("under the next one"))) << over.at(0).toStdString();
    EXPECT_TRUE(over.at(0).contains(QStringLiteral("User: Sample User (2)")));

    b->setGeometry(160, 0, 160, 20);
    const QStringList past = UnreadableTexts(&w);
    ASSERT_EQ(past.size(), 1) << past.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(past.at(0).contains(QStringLiteral("past the bar's edge"))) << past.at(0).toStdString();

    b->setGeometry(160, 0, 130, 20);
    EXPECT_TRUE(UnreadableTexts(&w).isEmpty()) << UnreadableTexts(&w).join(QLatin1Char('\n')).toStdString();
}

// Column widths of a grid are written to the window-state file when its window closes and
// read back when the window opens again; a stored list of another length is passed over.
TEST(WindowFit, GridColumnWidthsAreKeptBetweenRuns) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString oldIni = Prog.FullIniFile;
    Prog.FullIniFile = dir.filePath(QStringLiteral("TTest.ini"));
    struct Form {
        QWidget w;
        DataGrid* g;
        Form() {
            w.setObjectName(QStringLiteral("GridForm"));
            auto* l = new QVBoxLayout(&w);
            g = new DataGrid(&w);
            g->setObjectName(QStringLiteral("grdTest"));
            g->SetColCount(4);
            g->SetRowCount(3);
            g->SetFixedRows(1);
            l->addWidget(g);
            SetUniformGrid(g);
        }
        void open() {
            w.show();
            for (int i = 0; i < 3; ++i)
                QApplication::processEvents();
        }
    };
    const int widths[] = {70, 150, 95, 210};
    {
        Form first;
        first.open();
        for (int c = 0; c < 4; ++c)
            first.g->setColumnWidth(c, widths[c]);
        first.w.close();
    }
    QSettings s(Prog.FullIniFile, QSettings::IniFormat);
    EXPECT_EQ(s.value(QStringLiteral("GridForm/grdTest.ColWidths")).toString(), QStringLiteral("70,150,95,210"));
    {
        Form second;
        second.open();
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(second.g->columnWidth(c), widths[c]) << c;
    }
    // Another column count: the stored widths do not apply.
    {
        Form third;
        third.g->SetColCount(5);
        const int before = third.g->columnWidth(1);
        third.open();
        EXPECT_EQ(third.g->columnWidth(1), before);
    }
    Prog.FullIniFile = oldIni;
}
