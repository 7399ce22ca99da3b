// The element ranges of a search on a real screen (a private X server, see
// tests/support/run_under_xvfb.sh): symbols typed into the drop-down cells, a symbol the plant
// does not know refused with the list dropped down, a row whose minimum is above its maximum
// kept, OK taking two ranges; then the export of the sample inventory with those ranges.
#include "DataModuleTestEnv.h"
#include "config/uZynCommon.h"
#include "dmFenro.h"
#include "platform/DataGrid.h"
#include "platform/Shell.h"
#include "uChemSelectionCriteria.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTest>

using namespace testing_support;

namespace {

class CriteriaOnScreen : public DataModuleTest {
protected:
    void SetUp() override {
        DataModuleTest::SetUp();
        SpoolIntoInstallation();
    }
    void TearDown() override {
        TChemSelectionCriteriaFrm::OnShown = nullptr;
        DataModuleTest::TearDown();
    }
    // Runs steps once the window is on the screen with the focus.
    static void whenShown(const std::function<void(TChemSelectionCriteriaFrm&)>& steps) {
        TChemSelectionCriteriaFrm::OnShown = [steps](TChemSelectionCriteriaFrm& w) {
            if (!QTest::qWaitForWindowExposed(&w)) {
                ADD_FAILURE() << "the criteria window was not shown";
                w.reject();
                return;
            }
            w.activateWindow(); // no window manager on the private server: ask for the focus
            if (!QTest::qWaitForWindowActive(&w))
                ADD_FAILURE() << "the criteria window did not get the focus";
            steps(w);
            if (w.isVisible()) {
                ADD_FAILURE() << "the criteria window is still open";
                w.reject();
            }
        };
    }
    static QWidget* focus(QWidget& w) {
        QWidget* f = QApplication::focusWidget();
        return f ? f : &w;
    }
    // Types into whatever has the focus, key by key: the first key opens a cell's editor.
    static void type(QWidget& w, const QString& text, Qt::Key then) {
        QTest::qWait(10); // the current cell's editor opens by itself
        for (QChar c : text) {
            QTest::keyClicks(focus(w), QString(c));
            QTest::qWait(1);
        }
        QTest::keyClick(focus(w), then);
    }
    platform::ScopedRecordingShell shell;
};

} // namespace

TEST_F(CriteriaOnScreen, RangesTypedIntoTheGridThenExported) {
    TChemSelectionCriteriaFrm f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Chemistry Selection Criteria"));
    bool popupShown = false;
    QString refusedCell = QStringLiteral("?");
    whenShown([&](TChemSelectionCriteriaFrm& w) {
        platform::DataGrid* g = w.grdChems;
        EXPECT_EQ(g->Cells(0, 0), QStringLiteral("Element Symbol"));
        EXPECT_EQ(g->Cells(1, 0), QStringLiteral("Mininum Value"));
        EXPECT_EQ(g->RowCount(), 11);
        EXPECT_EQ(g->Row(), 1);

        // A symbol the plant does not know: refused, the list drops down, no message.
        type(w, QStringLiteral("XX"), Qt::Key_Return);
        QTest::qWait(50);
        QWidget* popup = QApplication::activePopupWidget();
        popupShown = popup != nullptr;
        if (popup) QTest::keyClick(popup, Qt::Key_Escape);
        refusedCell = g->Cells(0, 1);
        EXPECT_EQ(g->Row(), 1);
        EXPECT_EQ(g->Col(), 0);

        // "mn" is taken as the list spells it; the minimum above the maximum keeps the row.
        QTest::keyClick(focus(w), Qt::Key_A, Qt::ControlModifier);
        type(w, QStringLiteral("mn"), Qt::Key_Tab);
        EXPECT_EQ(g->Cells(0, 1), QStringLiteral("MN"));
        type(w, QStringLiteral("0.7"), Qt::Key_Tab);
        type(w, QStringLiteral("0.4"), Qt::Key_Down);
        EXPECT_EQ(g->Row(), 1);
        EXPECT_EQ(dlg->texts(), QStringList{chemcriteria::kMinAboveMax});
        // OK is refused the same way and nothing is taken.
        dlg->clear();
        QTest::mouseClick(w.btnOK, Qt::LeftButton);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(dlg->texts(), QStringList{chemcriteria::kMinAboveMax});

        // The row put right, a second row, OK.
        g->FocusCell(1, 1);
        g->setFocus();
        QTest::qWait(20);
        type(w, QStringLiteral("0.4"), Qt::Key_Tab);
        type(w, QStringLiteral("0.7"), Qt::Key_Return);
        g->FocusCell(0, 2);
        QTest::qWait(20);
        type(w, QStringLiteral("C"), Qt::Key_Tab);
        type(w, QStringLiteral("0.1"), Qt::Key_Tab);
        type(w, QStringLiteral("0.3"), Qt::Key_Return);
        EXPECT_EQ(g->DisplayCells(1, 2), QStringLiteral("0.1000"));
        QTest::mouseClick(w.btnOK, Qt::LeftButton);
    });
    ASSERT_EQ(f.exec(), QDialog::Accepted);
    EXPECT_TRUE(popupShown);
    EXPECT_EQ(refusedCell, QString());
    ASSERT_EQ(f.FilterChemistries().size(), 2u);
    EXPECT_EQ(f.FilterChemistries()[0]->symbol, QStringLiteral("MN"));
    EXPECT_DOUBLE_EQ(f.FilterChemistries()[0]->min, 0.4);
    EXPECT_DOUBLE_EQ(f.FilterChemistries()[1]->max, 0.3);
    EXPECT_EQ(f.Symbols(), QStringLiteral("MN C "));
    EXPECT_EQ(f.MinVals(), QStringLiteral("0.4 0.1 "));
    EXPECT_EQ(f.MaxVals(), QStringLiteral("0.7 0.3 "));

    // The export with those ranges and a class range over the sample inventory.
    TFenroOptions o;
    o.SetFileType(ftMaterial);
    o.SetExportFlag(true);
    o.SearchFilterList().push_back(std::make_unique<TFenroSearchFilter>(
        QStringLiteral("Class Code"), frtString, QStringLiteral("SCRAP"), QStringLiteral("SCRAP")));
    o.SearchFilterList().push_back(
        std::make_unique<TFenroSearchFilter>(QStringLiteral("% of Analysis"), frtReal, QString(), QString()));
    o.ExportFields() = {"Lot Number", "Location"};
    o.ExportElements() = {"MN", "C"};
    ASSERT_TRUE(dm->OutputSearchResults(o, f.FilterChemistries()));
    EXPECT_EQ(ReadAll(tmp.path() + QStringLiteral("/Search.csv")),
              QByteArray("Date,Time,Material Name,Lot Number,Location,MN,C\r\n"
                         "03/15/2025,14:05:09,HMS1,L1001,YARD-A,0.65,0.25\r\n"
                         "03/15/2025,14:05:09,HMS2,L1002,YARD-A,0.6,0.3\r\n"
                         "03/15/2025,14:05:09,SHRED,L1004,YARD-B,0.45,0.15\r\n"));
    ASSERT_EQ(shell->calls.size(), 1u);
    EXPECT_EQ(shell->calls[0].kind, platform::RecordingShell::Kind::OpenDocument);

    // Shown again: the cells are empty, the ranges of the last OK stay until the next OK.
    whenShown([&](TChemSelectionCriteriaFrm& w) {
        EXPECT_EQ(w.grdChems->Cells(0, 1), QString());
        QTest::keyClick(focus(w), Qt::Key_Escape);
        QTest::qWait(20);
    });
    EXPECT_EQ(f.exec(), QDialog::Rejected);
    EXPECT_EQ(f.FilterChemistries().size(), 2u);

    // OK without a row that has a symbol leaves the window open.
    whenShown([&](TChemSelectionCriteriaFrm& w) {
        QTest::mouseClick(w.btnOK, Qt::LeftButton);
        EXPECT_TRUE(w.isVisible());
        QTest::mouseClick(w.btnCancel, Qt::LeftButton);
    });
    EXPECT_EQ(f.exec(), QDialog::Rejected);
    EXPECT_TRUE(f.FilterChemistries().empty());
}
