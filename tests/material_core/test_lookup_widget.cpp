// The lookup list on a real screen (a private X server, see tests/support/run_under_xvfb.sh):
// the sample installation's inventory listed, a name prefix typed into the search box, Next,
// Enter, the check boxes of the several-at-once list, Alt+F3 and Esc, all through keys and
// clicks as the user gives them.
#include "DataModuleTestEnv.h"
#include "dmFenro.h"
#include "messages/udmZynMsgsDb.h"
#include "records/uFenroTuq.h"
#include "records/uMatPtrTuq.h"
#include "uLookupList.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace testing_support;

namespace {

QString Q(const char* s) { return QString::fromUtf8(s); }

class LookupOnScreen : public MaterialDataTest {
protected:
    void TearDown() override {
        TfLookupList::OnShown = nullptr;
        MaterialDataTest::TearDown();
    }
    // Runs steps once the window is on the screen with the focus.
    static void whenShown(const std::function<void(TfLookupList&)>& steps) {
        TfLookupList::OnShown = [steps](TfLookupList& w) {
            if (!QTest::qWaitForWindowExposed(&w)) {
                ADD_FAILURE() << "the lookup list was not shown";
                w.reject();
                return;
            }
            w.activateWindow(); // no window manager on the private server: ask for the focus
            if (!QTest::qWaitForWindowActive(&w)) ADD_FAILURE() << "the lookup list did not get the focus";
            steps(w);
            // A step that left the window open fails the test rather than waiting for a user.
            if (w.isVisible()) {
                ADD_FAILURE() << "the lookup list is still open";
                w.reject();
            }
        };
    }
    static QWidget* focus(TfLookupList& w) {
        QWidget* f = QApplication::focusWidget();
        return f ? f : &w;
    }
    static QString nameAt(TfLookupList& w, int row) { return w.grdLookup->Cells(0, row); }

};

} // namespace

TEST_F(LookupOnScreen, TypingAPrefixFindsTheRowNextWrapsEnterChooses) {
    TfLookupList f;
    f.setSearchBox(true);
    QStringList visited;
    whenShown([&](TfLookupList& w) {
        EXPECT_EQ(QApplication::focusWidget(), w.edtSearch); // the search box has the focus
        QTest::keyClicks(w.edtSearch, Q("fe"));
        visited << nameAt(w, w.grdLookup->Row());
        // Enter in the search box means Next; the button does the same.
        QTest::keyClick(w.edtSearch, Qt::Key_Return);
        visited << nameAt(w, w.grdLookup->Row());
        for (int i = 0; i < 3; ++i) {
            QTest::mouseClick(w.btnNext, Qt::LeftButton);
            visited << nameAt(w, w.grdLookup->Row());
        }
        // A text longer than every cell leaves the row where it is.
        QTest::keyClicks(w.edtSearch, Q("zzzzzzzzzzzz"));
        visited << nameAt(w, w.grdLookup->Row());
        w.edtSearch->clear(); // an empty text goes to the first row
        visited << nameAt(w, w.grdLookup->Row());
        QTest::keyClicks(w.edtSearch, Q("sh"));
        // The grid gets the focus; Enter chooses.
        w.grdLookup->setFocus();
        QTest::keyClick(focus(w), Qt::Key_Return);
    });
    QString lot;
    const QString name = f.LookupData(11, QString(), Q("Matptr.tuq"), Q("Fenro.tuq"), lot);
    EXPECT_EQ(visited, (QStringList{Q("FECR"), Q("FEMN"), Q("FEMO"), Q("FESI75"), Q("FECR"), Q("FECR"), Q("BUSHL")}));
    EXPECT_EQ(name, Q("SHRED"));
    EXPECT_EQ(lot, Q("L1004"));
}

TEST_F(LookupOnScreen, SeveralAtOnceByTheirCheckBoxes) {
    TfLookupList f;
    whenShown([&](TfLookupList& w) {
        platform::DataGrid* g = w.grdLookup;
        for (int row : {2, 4}) {
            const QRect cell = g->visualRect(g->model()->index(row - 1, 0));
            QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        }
        bool on = false;
        EXPECT_TRUE(g->GetCheckBoxState(0, 2, on) && on);
        EXPECT_TRUE(g->GetCheckBoxState(0, 3, on) && !on);
        // A double click does not choose in this list.
        const QRect name = g->visualRect(g->model()->index(0, 1));
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, name.center());
        EXPECT_TRUE(w.isVisible());
        QTest::mouseClick(w.btnSelect, Qt::LeftButton);
    });
    EXPECT_EQ(f.LookupData(14, QString()), QString());
    ASSERT_EQ(f.SelectionList().size(), 2u);
    EXPECT_EQ(f.SelectionList()[0]->str1, f.grdLookup->Cells(1, 2));
    EXPECT_EQ(f.SelectionList()[1]->str1, f.grdLookup->Cells(1, 4));
    EXPECT_EQ(f.SelectionList()[1]->str2, f.grdLookup->Cells(2, 4));
}

// The several-at-once list has its check boxes in the first column: its search box looks at
// the name column, or at the lot column when Lot is chosen, not at the check boxes.
TEST_F(LookupOnScreen, SeveralAtOnceSearchesTheNameAndLotColumns) {
    TfLookupList f;
    f.setSearchBox(true);
    QString byName, byLot;
    whenShown([&](TfLookupList& w) {
        platform::DataGrid* g = w.grdLookup;
        QTest::keyClicks(w.edtSearch, Q("bushl"));
        byName = g->Cells(1, g->Row()).trimmed();
        w.edtSearch->clear();
        w.rbLot->click();
        QTest::keyClicks(w.edtSearch, Q("l1004"));
        byLot = g->Cells(1, g->Row()).trimmed() + Q("/") + g->Cells(2, g->Row()).trimmed();
        QTest::keyClick(focus(w), Qt::Key_Escape);
    });
    f.LookupData(14, QString());
    EXPECT_EQ(byName, Q("BUSHL"));
    EXPECT_EQ(byLot, Q("SHRED/L1004"));
}

TEST_F(LookupOnScreen, LotListReturnsTheLotAndKeysOfTheWindow) {
    TfLookupList f;
    f.setSearchBox(true);
    whenShown([&](TfLookupList& w) {
        w.grdLookup->setFocus();
        QTest::keyClick(focus(w), Qt::Key_F3, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), w.edtSearch);
        QTest::keyClicks(w.edtSearch, Q("hms2"));
        w.grdLookup->setFocus();
        QTest::keyClick(focus(w), Qt::Key_Down);
        QTest::keyClick(focus(w), Qt::Key_Up);
        QTest::keyClick(focus(w), Qt::Key_Enter);
    });
    EXPECT_EQ(f.LookupData(13, QString()), Q("L1002"));

    TfLookupList g;
    whenShown([&](TfLookupList& w) { QTest::keyClick(focus(w), Qt::Key_Escape); });
    EXPECT_EQ(g.LookupData(13, QString()), QString());
}
