// The reason form of the material change log on a real screen (a private X server, see
// tests/support/run_under_xvfb.sh): a cost change opens it, the user types a reason and
// clicks OK or Cancel, and the monthly change log holds what each click wrote; while a modal
// window is open the form is its own and takes the keys, also after that window closed; a
// quitting program writes what is still pending.
#include "MatLogTestEnv.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

using namespace testing_support;

namespace {

class ReasonFormOnScreen : public MatLogTest {
protected:
    void SetUp() override {
        MatLogTest::SetUp();
        spOpt(61, true);
    }
    // A cost change of the test's material; the form comes up and gets the keys.
    void costChange(int code, float from, float to) {
        ClearMatLg();
        matlg.fOldVal = from;
        matlg.fNewVal = to;
        matlg.old_acct = QStringLiteral("1001");
        EXPECT_TRUE(TfMatLog::Instance()->MatLog(code, &mat, QString()));
        TfMatLog* f = TfMatLog::Instance();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
        f->activateWindow(); // no window manager on the private server: ask for the focus
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    }
    QStringList lines() const { return FileLines(monthly()); }

    TFenroTuq mat = Material();
};

} // namespace

TEST_F(ReasonFormOnScreen, OkWritesTheTypedReasonAndCancelWritesNothing) {
    TfMatLog* f = TfMatLog::Instance();
    costChange(5, 0.125f, 0.25f);
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(f->isModal());
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Reason Code"));
    EXPECT_EQ(f->lblTitle->text(), QStringLiteral("Enter a reason for this change"));
    EXPECT_EQ(f->size(), QSize(478, 136));
    EXPECT_EQ(f->edtValue->text(), QString());
    EXPECT_EQ(QApplication::focusWidget(), f->edtValue);
    EXPECT_TRUE(lines().isEmpty());

    // The user types a reason (at most 25 characters) and clicks OK.
    QTest::keyClicks(f->edtValue, QStringLiteral("Price up from the mill, per contract"));
    EXPECT_EQ(f->edtValue->text(), QStringLiteral("Price up from the mill, p"));
    QTest::mouseClick(f->btnOK, Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
    ASSERT_EQ(lines().size(), 1);
    EXPECT_EQ(lines()[0], QString::fromLatin1(Header(5)) +
                              QStringLiteral("    0.12500     0.25000      Price up from the mill, p"
                                             "   12345.501001 MIDSCR        0.00        0.00"));

    // The next change offers the last reason; Cancel writes nothing.
    costChange(6, 1, 2);
    EXPECT_EQ(f->edtValue->text(), QStringLiteral("Price up from the mill, p"));
    QTest::mouseClick(f->btnCancel, Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(lines().size(), 1);

    // The reason was offered once: the next showing starts empty. Esc cancels too.
    costChange(7, 1, 2);
    EXPECT_EQ(f->edtValue->text(), QString());
    QTest::keyClick(f->edtValue, Qt::Key_Escape);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(lines().size(), 1);
}

TEST_F(ReasonFormOnScreen, ChangesWaitingForAReasonAreShownOneAfterAnother) {
    TfMatLog* f = TfMatLog::Instance();
    costChange(10, 100, 90);
    // A second change while the form is open waits; the text being typed stays.
    QTest::keyClicks(f->edtValue, QStringLiteral("COUNT"));
    ClearMatLg();
    matlg.fOldVal = 50;
    matlg.fNewVal = 40;
    TfMatLog::Instance()->MatLog(11, &mat, QString());
    EXPECT_EQ(f->PendingCount(), 2);
    EXPECT_EQ(f->edtValue->text(), QStringLiteral("COUNT"));
    ClearMatLg(); // the caller goes on with other changes

    QTest::keyClick(f->edtValue, Qt::Key_Return); // the default button: OK
    ASSERT_EQ(lines().size(), 1);
    EXPECT_EQ(lines()[0].left(56), QString::fromLatin1(Header(10)));
    EXPECT_EQ(lines()[0].mid(56, 35), QStringLiteral("     100.00       90.00      COUNT "));
    // The second is shown in the same form, with the reason just given.
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->edtValue->text(), QStringLiteral("COUNT"));
    f->edtValue->clear();
    QTest::keyClicks(f->edtValue, QStringLiteral("SCALE"));
    QTest::mouseClick(f->btnOK, Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
    ASSERT_EQ(lines().size(), 2);
    EXPECT_EQ(lines()[1].mid(56, 35), QStringLiteral("      50.00       40.00      SCALE "));
}

namespace {

// Keys as the window system delivers them: a window blocked by a modal window gets none.
void typeInto(QWindow* w, const QString& text) {
    for (QChar ch : text)
        QTest::keyClick(w, ch.toLatin1());
}

} // namespace

TEST_F(ReasonFormOnScreen, WhileAModalWindowIsOpenTheFormIsItsOwnAndTakesTheKeys) {
    TfMatLog* f = TfMatLog::Instance();
    QDialog editor; // a modal window of the program, as the list editor is
    editor.setWindowTitle(QStringLiteral("Edit Material Value : Material Costs"));
    editor.resize(400, 300);
    bool ran = false;
    QTimer::singleShot(0, &editor, [&] {
        ran = true;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&editor));
        costChange(5, 0.125f, 0.25f);
        EXPECT_EQ(f->parentWidget(), &editor);
        EXPECT_EQ(f->windowModality(), Qt::WindowModal);
        EXPECT_TRUE(f->isWindow());
        ASSERT_NE(f->windowHandle(), nullptr);
        typeInto(f->windowHandle(), QStringLiteral("MILL"));
        EXPECT_EQ(f->edtValue->text(), QStringLiteral("MILL"));
        QTest::keyClick(f->windowHandle(), Qt::Key_Return);
        EXPECT_FALSE(f->isVisible());
        // The line is written while the modal window is still open.
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(lines().size(), 1);
        editor.accept();
    });
    editor.exec();
    EXPECT_TRUE(ran);
    ASSERT_EQ(lines().size(), 1);
    EXPECT_EQ(lines()[0].mid(56, 35), QStringLiteral("    0.12500     0.25000      MILL  "));
    // Hidden, the form belongs to no window any more.
    EXPECT_EQ(f->parentWidget(), nullptr);
}

TEST_F(ReasonFormOnScreen, AReasonStillPendingWhenItsWindowClosesCanBeAnsweredAfter) {
    TfMatLog* f = TfMatLog::Instance();
    QDialog outer; // the window below, modal too (the sort dialog under the list editor)
    outer.resize(500, 400);
    bool ran = false;
    QTimer::singleShot(0, &outer, [&] {
        auto inner = std::make_unique<QDialog>(&outer);
        inner->resize(300, 200);
        QTimer::singleShot(0, inner.get(), [&] {
            costChange(6, 1, 2);
            EXPECT_EQ(f->parentWidget(), inner.get());
            // The inner window closes first (its save logged the change on the way out).
            inner->accept();
        });
        inner->exec();
        inner.reset();
        // The form moved to the window below and still takes the keys.
        ASSERT_EQ(TfMatLog::Instance(), f);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->parentWidget(), &outer);
        EXPECT_EQ(f->PendingCount(), 1);
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        typeInto(f->windowHandle(), QStringLiteral("LATE"));
        QTest::keyClick(f->windowHandle(), Qt::Key_Return);
        EXPECT_EQ(lines().size(), 1);
        ran = true;
        outer.accept();
    });
    outer.exec();
    EXPECT_TRUE(ran);
    ASSERT_EQ(lines().size(), 1);
    EXPECT_EQ(lines()[0].mid(56, 35), QStringLiteral("    1.00000     2.00000      LATE  "));
}

TEST_F(ReasonFormOnScreen, ReasonsStillPendingWhenTheProgramQuitsAreWritten) {
    TfMatLog* f = TfMatLog::Instance();
    costChange(5, 1, 2);
    QTest::keyClicks(f->edtValue, QStringLiteral("TYPED"));
    ClearMatLg();
    matlg.fOldVal = 3;
    matlg.fNewVal = 4;
    f->MatLog(7, &mat, QString());
    EXPECT_EQ(f->PendingCount(), 2);
    // What the program's quit does.
    f->WritePending();
    EXPECT_EQ(f->PendingCount(), 0);
    EXPECT_FALSE(f->isVisible());
    const QStringList l = lines();
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].mid(56, 35), QStringLiteral("    1.00000     2.00000      TYPED "));
    EXPECT_EQ(l[1].mid(56, 35), QStringLiteral("    3.00000     4.00000            "));
}
