// The grade editor's small dialogs and the grade copy, driven in the test process.
#include "GradeEditorEnv.h"
#include "platform/Shell.h"
#include "platform/WindowFit.h"
#include "uGetItemDocked.h"
#include "uGradeCopy.h"
#include "uGradeDialogs.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <sys/stat.h>

using namespace testing_support;

// Drives the grade editor's small windows and the grade copy through their own buttons, edits and
// keys, then checks results, messages, memory and files. A modal window blocks its caller, so
// WhenModal has to come before the call that opens it: the lambda runs during that wait, acts on
// the window and has to close it. What the lambda saw leaves it through captured locals or the
// window's result fields. The copy tests hold GrdDatTuqs in memory against the files under home,
// which the fixture makes anew for every test.
TEST(SmallDialogs, StageMaskRules) {
    // A box is enabled by its own capital letter in its own place: "CI " gives the first two, "
    // IF" the last two, and small letters enable nothing.
    EXPECT_EQ(AskWhatEnabled(QStringLiteral("CI ")), (std::array<bool, 3>{true, true, false}));
    EXPECT_EQ(AskWhatEnabled(QStringLiteral(" IF")), (std::array<bool, 3>{false, true, true}));
    EXPECT_EQ(AskWhatEnabled(QStringLiteral("ci ")), (std::array<bool, 3>{false, false, false}));
    EXPECT_EQ(AskWhatEnabled(QStringLiteral("CIFX")), (std::array<bool, 3>{true, true, true}));
    EXPECT_EQ(AskWhatEnabled(QString()), (std::array<bool, 3>{true, true, true}));
    QString m = QStringLiteral("   ");
    // The toggle returns the new mask and has to be assigned back. Taking a tick off puts a blank
    // in that place, so the other letters keep theirs: "   ", "C  ", "CI ", then " I ".
    m = AskWhatToggle(m, 0, true);
    m = AskWhatToggle(m, 1, true);
    EXPECT_EQ(m, QStringLiteral("CI "));
    m = AskWhatToggle(m, 0, false);
    EXPECT_EQ(m, QStringLiteral(" I "));
    EXPECT_EQ(PullSpcChoices(false).size(), 3);
    EXPECT_EQ(PullSpcChoices(true).last(), QStringLiteral("Company Specifications"));
    EXPECT_EQ(FocusColour(), QColor(238, 232, 170));
    EXPECT_EQ(ChangeAllOptions().size(), 18);
    EXPECT_EQ(ChangeAllOptions()[17], QStringLiteral("Evaluation Weight"));
}

class Dialogs : public GradeEditorTest {};

TEST_F(Dialogs, AskWhatBuildsTheMaskFromTheBoxes) {
    TfAskWhat f;
    QString seen;
    WhenModal<TfAskWhat>([&](TfAskWhat* w) {
        EXPECT_TRUE(w->cbCharge->isEnabled());
        EXPECT_FALSE(w->cbFinal->isEnabled());
        // The mask follows each click, before Proceed is pressed. The copy in seen is needed
        // because the third click changes cResult again, from "CI " to " I ".
        w->cbCharge->click();
        w->cbInt->click();
        seen = w->cResult;
        w->cbCharge->click();
        w->btnOk->click();
    });
    ASSERT_TRUE(f.Execute(QStringLiteral("CI ")));
    EXPECT_EQ(seen, QStringLiteral("CI "));
    EXPECT_EQ(f.cResult, QStringLiteral(" I "));
    // Exit: false; the next call clears the boxes.
    WhenModal<TfAskWhat>([&](TfAskWhat* w) {
        EXPECT_FALSE(w->cbInt->isChecked());
        EXPECT_TRUE(w->cbFinal->isEnabled()); // not three characters: all enabled
        w->btnCancel->click();
    });
    EXPECT_FALSE(f.Execute(QStringLiteral("CI")));
    // The window object is used again, so the three blanks also show that " I " from the first run
    // does not survive into a cancelled one.
    EXPECT_EQ(f.cResult, QStringLiteral("   "));
    // No box ticked: Proceed is disabled and Enter does not close the window; a box ticked and
    // taken off again disables it again.
    bool stayed = false, enabledOnTick = false, disabledAgain = false;
    WhenModal<TfAskWhat>([&](TfAskWhat* w) {
        EXPECT_FALSE(w->btnOk->isEnabled());
        QTest::keyClick(w, Qt::Key_Return);
        // Calls accept() directly as well, because the disabled button alone would not stop it.
        // The window itself has to refuse while no box is ticked, and stayed is read after both
        // attempts so that either one closing it is noticed.
        w->accept();
        stayed = w->isVisible();
        w->cbFinal->click();
        enabledOnTick = w->btnOk->isEnabled();
        w->cbFinal->click();
        disabledAgain = !w->btnOk->isEnabled();
        w->btnCancel->click();
    });
    EXPECT_FALSE(f.Execute(QStringLiteral("CIF")));
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(enabledOnTick);
    EXPECT_TRUE(disabledAgain);
}

TEST_F(Dialogs, ChangeAllUtilitiesAndRetrieval) {
    TfGradeChgAll chg;
    int choice = -1;
    WhenModal<TfGradeChgAll>([](TfGradeChgAll* w) {
        EXPECT_EQ(w->rgChangeOption->ItemIndex(), 0);
        w->rgChangeOption->SetItemIndex(5);
        w->btnOk->click();
    });
    ASSERT_TRUE(chg.Execute(choice));
    EXPECT_EQ(choice, 5);
    WhenModal<TfGradeChgAll>([](TfGradeChgAll* w) { QTest::keyClick(w, Qt::Key_Escape); });
    EXPECT_FALSE(chg.Execute(choice));
    // After Escape the variable still holds 5 from the first run. A caller has to go by the return
    // value, since the number alone does not tell that the window was left.
    EXPECT_EQ(choice, 5);
    // The button pair sits in the middle of the footer, Exit left of Proceed.
    EXPECT_LT(chg.btnCancel->x(), chg.btnOk->x());
    EXPECT_EQ(chg.gpbProceed->width(), chg.btnCancel->width() + chg.btnOk->width() + 15);
    // Twice the left edge plus the width equals the footer width when the pair is centred. The
    // tolerance of 1 is for an odd remainder: a footer of 301 and a pair of 200 leave 101, x
    // becomes 50, and the sum is 300.
    EXPECT_NEAR(chg.gpbProceed->x() * 2 + chg.gpbProceed->width(), chg.pnlFooter->width(), 1);

    TfUtil2 u2;
    WhenModal<TfUtil2>([](TfUtil2* w) {
        EXPECT_EQ(w->rgResType->Items().last(), QStringLiteral("Company Specifications"));
        EXPECT_EQ(w->rgApplyTo->title(), QStringLiteral("Apply Aim to:"));
        w->rgApplyTo->SetItemIndex(1);
        w->rgResType->SetItemIndex(3);
        w->btnCancel->click();
    });
    EXPECT_FALSE(u2.Execute(true));
    EXPECT_EQ(u2.iApply, 1); // filled whatever the answer
    EXPECT_EQ(u2.iWhich, 3);
    EXPECT_TRUE(u2.rgApplyTo->Items()[0].startsWith(QStringLiteral("All ")));

    TfUtil3 u3;
    EXPECT_EQ(u3.rgUpdateFiles->ItemIndex(), 0);
    EXPECT_EQ(u3.rgVerify->ItemIndex(), 0);

    // Two retrievals into the company specifications offer three choices, then four.
    for (bool comSpec : {false, false, true}) {
        // The same window object serves all three passes. The repeated false shows that opening it
        // again adds no rows, and true then brings the fourth.
        int items = 0;
        WhenModal<TfrmPullSpc>([&](TfrmPullSpc* w) {
            items = int(w->rgPullSpc->Items().size());
            // the whole menu shows: the bar is as wide as its items ask
            EXPECT_GE(w->mnuMain->width(), w->mnuMain->sizeHint().width());
            // and so does every other text of the window
            const QStringList cut = platform::UnreadableTexts(w);
            EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('|')).toStdString();
            // The pass before left 2 here, so Execute has to set the choice back to 0 each time it
            // opens the window.
            EXPECT_EQ(w->iChoice, 0);
            w->rgPullSpc->SetItemIndex(2);
            w->btnOk->click();
        });
        ASSERT_TRUE(frmPullSpc->Execute(comSpec));
        EXPECT_EQ(items, comSpec ? 4 : 3);
        EXPECT_EQ(frmPullSpc->iChoice, 2);
    }
}

TEST_F(Dialogs, FamilyPromptTakesAFamilyFromItsList) {
    TfAskFam f;
    WhenModal<TfAskFam>([](TfAskFam* w) {
        // The waiter for the list has to be started before the menu action, because trigger()
        // opens the list and comes back only when it is closed. The timer of the outer window has
        // already stopped by then, so the two do not get in each other's way.
        WhenModal<TfGetItem>([](TfGetItem* list) {
            EXPECT_EQ(list->lvItems->topLevelItemCount(), 4); // the sample grades' families
            for (int i = 0; i < list->lvItems->topLevelItemCount(); ++i)
                if (list->lvItems->topLevelItem(i)->text(0) == QLatin1String("MC")) list->SelectRow(i);
            list->btnOk->click();
        });
        w->mnuF2->trigger();
        EXPECT_EQ(w->eFamily->text().trimmed(), QStringLiteral("MC"));
        w->eFamily->setText(QStringLiteral(" mc "));
        w->btnOk->click();
    });
    QString family;
    ASSERT_TRUE(f.Execute(family));
    EXPECT_EQ(family, QStringLiteral(" mc ")); // as typed
}

// ---- copying a grade ----

TEST_F(Dialogs, CopyRefusals) {
    // A row holds the two codes as typed, the refusal expected and its message; a null text means
    // the copy is allowed and nothing may be shown. " a615 " is refused although it has blanks
    // round it, so those do not make a code new, while the blank inside "10 08" does.
    struct Case {
        const char* existing;
        const char* fresh;
        TCopyRefusal r;
        const char* text; // part of the message shown
    } cases[] = {
        {"  ", "X", TCopyRefusal::ExistingBlank, "Existing Grade Code is Blank."},
        {"1020X", "X", TCopyRefusal::ExistingMissing, "# 6"}, // deleted grades do not count
        {"nope", "X", TCopyRefusal::ExistingMissing, "# 6"},
        {"1008", " ", TCopyRefusal::NewBlank, "New Grade Code is Blank."},
        {"1008", "10|08", TCopyRefusal::NewReserved, "# 69"},
        {"1008", "A/B", TCopyRefusal::NewReserved, "# 69"},
        {"1008", " a615 ", TCopyRefusal::NewExists, "New Record already exists."},
        {"a615", "1020X", TCopyRefusal::None, nullptr}, // the code of a deleted grade is free
        {"1008", "10 08", TCopyRefusal::None, nullptr},
    };
    for (const Case& c : cases) {
        const TCopyRefusal r =
            GradeCopyRefusal(GrdDatTuqs, QString::fromLatin1(c.existing), QString::fromLatin1(c.fresh));
        EXPECT_EQ(r, c.r) << c.existing << " / " << c.fresh;
        // The scripted dialogs collect texts until they are cleared, so without this the count
        // below would include the rows before.
        dlg->clear();
        ShowCopyRefusal(r);
        if (c.text) {
            // Has to be an ASSERT: with no message shown, reading texts()[0] below would go past
            // the end of the list.
            ASSERT_EQ(dlg->count(), 1) << c.fresh;
            EXPECT_TRUE(dlg->texts()[0].contains(QString::fromLatin1(c.text)))
                << dlg->texts()[0].toStdString();
        } else {
            EXPECT_EQ(dlg->count(), 0);
        }
    }
}

TEST_F(Dialogs, CopyAddsTheGradeWithANewPlateAndToday) {
    const int before = GrdDatTuqs.Count();
    // The copy is expected to get the plate that follows this one, so the counter has to be read
    // before the click.
    const QString plateBefore = LicTuq.Zyn_No();
    TfGradeCopy f(main.get());
    f.show();
    f.eExistingName->setText(QStringLiteral("1008"));
    f.eNewName->setText(QStringLiteral("1008b"));
    f.btnAdd->click();
    EXPECT_EQ(dlg->texts(), QStringList{QStringLiteral("Record Added. Press <OK> to continue")});
    EXPECT_EQ(f.lblTotalRecords->text(), QStringLiteral("1"));
    EXPECT_TRUE(f.eExistingName->text().isEmpty());
    EXPECT_TRUE(f.eNewName->text().isEmpty());

    // Memory holds what the files hold.
    TGrdDatTuqs onDisk;
    // Reads the file into a second, separate list, so that the checks below see what was written
    // and not merely what the window changed in memory.
    ASSERT_TRUE(onDisk.LoadFromDataFile(home + QStringLiteral("grddat.tuq"), false));
    // Checked before the new grade is fetched by index. The copy is appended, so the old count is
    // its index: with 10 grades before, it is item 10 of 11.
    ASSERT_EQ(onDisk.Count(), before + 1);
    ASSERT_EQ(GrdDatTuqs.Count(), before + 1);
    const TGrdDatTuq& src = *onDisk.GetGrdDatByCode(QStringLiteral("1008"), TGrdCodeLookup::SkipDeleted);
    const TGrdDatTuq& copy = *onDisk.Items(before);
    EXPECT_EQ(copy.Gcode().trimmed(), QStringLiteral("1008b"));
    EXPECT_EQ(copy.Dcr(), TodayYmd());
    EXPECT_EQ(copy.Dch(), TodayYmd());
    EXPECT_EQ(copy.Chg_Count(), 0);
    EXPECT_TRUE(copy.Grname().trimmed().isEmpty());
    EXPECT_TRUE(copy.Vesk_Grade_Name().trimmed().isEmpty());
    EXPECT_EQ(copy.Grd_License(), TLicTuq::CalcNextLicNo(plateBefore));
    EXPECT_EQ(copy.C_Na(), src.C_Na());
    EXPECT_EQ(copy.F_Rmat(2), src.F_Rmat(2));
    EXPECT_EQ(copy.I_Line(1), src.I_Line(1));
    EXPECT_EQ(copy.Smax(2), src.Smax(2));
    // Everything else as the source: the copy with the changed fields put back is the source.
    TGrdDatTuq back = copy;
    // Puts back exactly the seven fields that a copy does not take over from its source. A further
    // field that the copy sets itself has to be added here, or the byte comparison fails.
    back.SetGcode(src.Gcode());
    back.SetDcr(src.Dcr());
    back.SetDch(src.Dch());
    back.SetChg_Count(src.Chg_Count());
    back.SetGrname(src.Grname());
    back.SetVesk_Grade_Name(src.Vesk_Grade_Name());
    back.SetGrd_License(src.Grd_License());
    // Lays a grade out as its file records, so that every field the layout knows is compared
    // without being named here. The buffer starts as zeros, so bytes the layout leaves untouched
    // are equal on both sides.
    const auto walk = [](const TGrdDatTuq& g) {
        QByteArray b(TGrdDatTuq::RecordLength * TGrdDatTuq::RecordsPerItem, '\0');
        rec::Writer w{reinterpret_cast<unsigned char*>(b.data()), TGrdDatTuq::RecordLength};
        TGrdDatTuq::Layout(w, g);
        return b;
    };
    ExpectSameBytes(walk(back), walk(src));
    // The pointer file and the sorted grade list know it.
    ASSERT_TRUE(GrdPtrTuqs.GetItemsByGrade(QStringLiteral("1008B")));
    // The code was typed as "1008b", so finding it as "1008B" shows that the search ignores case.
    // A negative index means that the list does not hold the grade.
    EXPECT_GE(main->FindGradeListIndex(QStringLiteral("1008B")), 0);

    // Into a grade whose code belongs to a deleted grade: a new grade is appended.
    f.eExistingName->setText(QStringLiteral("a615"));
    f.eNewName->setText(QStringLiteral("1020x"));
    f.btnAdd->click();
    EXPECT_EQ(f.lblTotalRecords->text(), QStringLiteral("2"));
    // The deleted record with this code stays where it is. If its place were taken over, the count
    // would remain at before + 1.
    ASSERT_EQ(GrdDatTuqs.Count(), before + 2);
    EXPECT_EQ(GrdDatTuqs.Items(before + 1)->Gcode().trimmed(), QStringLiteral("1020x"));
    EXPECT_EQ(GrdDatTuqs.Items(before + 1)->Grd_Rec_flag(), QStringLiteral("n"));
}

TEST_F(Dialogs, AFailedWriteCountsNothingAndLeavesTheFilesAsTheyWere) {
    const QByteArray dataBefore = ReadAll(home + QStringLiteral("grddat.tuq"));
    const QByteArray ptrBefore = ReadAll(home + QStringLiteral("grdptr.tuq"));
    const int before = GrdDatTuqs.Count();
    TfGradeCopy f(main.get());
    f.eExistingName->setText(QStringLiteral("1008"));
    f.eNewName->setText(QStringLiteral("1008B"));
    {
        // The block ends the limit straight after the click, so it covers the copy and nothing
        // that the test does later.
        FileSizeLimit full(4096); // the grade file does not fit: as on a full disk
        f.btnAdd->click();
    }
    ASSERT_GE(dlg->count(), 1);
    // The number of messages is left open. What counts is that none of them reports success and
    // that together they name the grade file.
    for (const QString& t : dlg->texts())
        EXPECT_FALSE(t.contains(QStringLiteral("Record Added"))) << t.toStdString();
    EXPECT_TRUE(dlg->texts().join('|').contains(QStringLiteral("grddat"), Qt::CaseInsensitive))
        << dlg->texts().join('|').toStdString();
    EXPECT_EQ(f.lblTotalRecords->text(), QStringLiteral("0"));
    EXPECT_EQ(f.eNewName->text(), QStringLiteral("1008B")); // kept for another try
    EXPECT_EQ(ReadAll(home + QStringLiteral("grddat.tuq")), dataBefore);
    EXPECT_EQ(ReadAll(home + QStringLiteral("grdptr.tuq")), ptrBefore);
    // The grade must be gone from memory too: otherwise a later save could write a copy that the
    // user was told had failed.
    EXPECT_EQ(GrdDatTuqs.Count(), before); // memory as the files
    EXPECT_EQ(GrdDatTuqs.GetGrdDatByCode(QStringLiteral("1008B"), TGrdCodeLookup::SkipDeleted), nullptr);
    EXPECT_LT(main->FindGradeListIndex(QStringLiteral("1008B")), 0);
}

TEST_F(Dialogs, CopyWindowKeysAndTheMainMenuCommand) {
    RegisterCopyGradeHandler();
    bool opened = false;
    WhenModal<TfGradeCopy>([&](TfGradeCopy* w) {
        opened = true;
        w->activateWindow();
        // Keyboard focus takes effect only in an active window, so the keys below have to wait for
        // this.
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        w->eNewName->setFocus();
        // F2 in the new code's edit: the chosen grade goes there.
        WhenModal<TfGetItem>([](TfGetItem* list) {
            // Row 2 is the third grade of the list, 4140. The key press that opened the list
            // returns only after the choice, so the edits can be checked right behind it.
            list->SelectRow(2);
            QTest::keyClick(list->lvItems, Qt::Key_Return);
        });
        QTest::keyClick(w->eNewName, Qt::Key_F2);
        EXPECT_EQ(w->eNewName->text(), QStringLiteral("4140"));
        EXPECT_TRUE(w->eExistingName->text().isEmpty());
        // F1 queues numbered help 15 of "b".
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        QTest::keyClick(w->eNewName, Qt::Key_F1);
        // The key only starts the timer and stores which help to show; no help window has to be
        // handled here.
        EXPECT_TRUE(dmHelpKludge->tmrHelp.isActive());
        EXPECT_EQ(dmHelpKludge->iHelpItem, 15);
        EXPECT_EQ(dmHelpKludge->sHelpFile, QStringLiteral("b"));
        QTest::keyClick(w, Qt::Key_Escape);
    });
    main->RunMenuCommand(4); // M
    // Without this the test would pass even if the command opened no window, because the checks
    // inside the lambda would simply not run.
    EXPECT_TRUE(opened);
    // The handler is static and outlives the main window of this test, so it is taken out again
    // for the tests that follow.
    TfMain::SetTargetHandler(TCommandTarget::CopyGrade, {});
}

TEST_F(Dialogs, ACounterThatCannotBeReadGivesAnEmptyPlate) {
    // Done only after the set-up, which needs the counter file to start the editor.
    ASSERT_TRUE(QFile::remove(home + QStringLiteral("license.tuq")));
    TfGradeCopy f(main.get());
    f.eExistingName->setText(QStringLiteral("4140"));
    f.eNewName->setText(QStringLiteral("4140H"));
    f.btnAdd->click();
    // The order matters: first the message about the counter, then the success. A plate that
    // cannot be had does not stop the copy, so the grade is added with the field blank.
    ASSERT_EQ(dlg->count(), 2) << dlg->texts().join('|').toStdString();
    EXPECT_TRUE(dlg->texts()[0].contains(QStringLiteral("license.tuq"), Qt::CaseInsensitive)) << dlg->texts()[0].toStdString();
    EXPECT_EQ(dlg->texts()[1], QStringLiteral("Record Added. Press <OK> to continue"));
    const TGrdDatTuq* copy = GrdDatTuqs.GetGrdDatByCode(QStringLiteral("4140H"), TGrdCodeLookup::SkipDeleted);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->Grd_License().trimmed().isEmpty());
}
