// The receipt window in-process (offscreen): its start on a sample installation, a row
// accepted through the grid's own validation, the jump to the weight cell after the timer,
// F5 and F6 through the system clipboard, F2 through the real file choice and list of valid
// entries, the close question, and the file choice on its own.
#include "ReceiptTestEnv.h"
#include "platform/WindowFit.h"
#include "platform/DataGrid.h"
#include "platform/Shell.h"
#include "uFinishRcptsRpt.h"
#include "uLookupList.h"
#include "uMaterialEditor.h"
#include "uMatlReceiveGrid.h"
#include "uSelectFile.h"

#include <QApplication>
#include <QClipboard>
#include <QDirIterator>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace testing_support;
using namespace receipt;

namespace {

// Takes a plain const char*, so the table fields in the tests below can be passed as well as
// literals, which QStringLiteral would not allow.
QString Q(const char* s) {
    return QString::fromLatin1(s);
}

// Each test gets a configured TDM but no window. The window comes with open(), so a test can first
// damage a data file, change a plant option or set a hook and have the window start on the result.
class ReceiptWindowTest : public StartupTest {
protected:
    // The base set-up has to come first because the installation is placed on top of it. An ASSERT
    // that fails inside useSampleInstallation() leaves only that function, so HasFatalFailure() is
    // needed to stop here before a TDM is built on an incomplete installation. The dialog record
    // is cleared last, so tests count from zero.
    void SetUp() override {
        StartupTest::SetUp();
        useSampleInstallation();
        if (HasFatalFailure()) return;
        m_oldMsgs = dmZynMsgsDb;
        dmZynMsgsDb = nullptr;
        dm = std::make_unique<TDM>();
        ASSERT_TRUE(dm->IsConfigured());
        dlg->clear();
        // Stands in for the material edit form: it notes the call in forms and returns false, so
        // no modal form blocks the test. Tests that want the real form set the hook back to
        // nullptr before they open the window.
        TAddReceiveMaterialFrm::EditMaterialForm = [this](TFenroOptions&, const QString& n, const QString& l,
                                                          TFenroTuq&, TEditMode m) {
            forms.push_back({n, l, m});
            return false;
        };
    }
    // The hooks are static and their lambdas capture this or locals of a test, so they are cleared
    // before anything is destroyed. The window goes before the message and data modules, and all
    // three are released here because the members' own destructors would run only after the base
    // TearDown.
    void TearDown() override {
        TAddReceiveMaterialFrm::EditMaterialForm = nullptr;
        TSelectFileFrm::OnShown = nullptr;
        TFinishRecRprtFrm::OnShown = nullptr;
        TEditMaterialFrm::OnShown = nullptr;
        TfLookupList::OnShown = nullptr;
        w.reset();
        msgs.reset();
        dm.reset();
        dmZynMsgsDb = m_oldMsgs;
        ClearMaterialGlobals();
        StartupTest::TearDown();
    }
    // May be called again within a test, but then w and msgs should be reset first: make_unique
    // builds the new window before the assignment destroys the old one, so two would exist for a
    // moment.
    void open(const QStringList& args = {}) {
        w = std::make_unique<TAddReceiveMaterialFrm>(args);
        msgs = std::make_unique<TdmZynMsgsDb>();
        w->show();
        QApplication::processEvents();
    }
    // Valid only after open(), since w is null until then.
    platform::DataGrid* grid() const { return w->grdMaterials; }
    // Pending events are run after the key so that its effects are in place when the caller checks
    // the next line.
    void key(int k) {
        QTest::keyClick(grid(), Qt::Key(k));
        QApplication::processEvents();
    }

    std::unique_ptr<TDM> dm;
    std::unique_ptr<TdmZynMsgsDb> msgs;
    std::unique_ptr<TAddReceiveMaterialFrm> w;
    std::vector<FormCall> forms;
    // The global message module found at set-up. SetUp nulls the global and TearDown puts this
    // pointer back, so the fixture leaves it as it was.
    TdmZynMsgsDb* m_oldMsgs = nullptr;
};

} // namespace

TEST_F(ReceiptWindowTest, StartsOnTheMaterialFileWithItsLayout) {
    open({Q("-a")});
    EXPECT_EQ(w->windowTitle(), Q("Add / Receive New Material"));
    EXPECT_EQ(Prog.SysPgm, Q("TRelmar"));
    EXPECT_FALSE(w->ScrapFileMode());
    EXPECT_EQ(w->EditOptions().FileType(), ftMaterial);
    EXPECT_EQ(w->AvgOptions().FileType(), ftAverageMaterial);
    EXPECT_EQ(w->SearchOptions().FileType(), ftMaterial);
    EXPECT_GT(w->MaterialEdTuqs().Count(), 0);
    EXPECT_GT(w->AverageTemplateEdTuqs().Count(), 0);
    EXPECT_TRUE(dm->DatFile().endsWith(Q("Fenro.tuq")));
    EXPECT_TRUE(w->UpdateInventoryFiles());
    EXPECT_FALSE(w->PrintReceiptsReport());
    EXPECT_TRUE(exits.empty());
    EXPECT_EQ(dlg->count(), 0);

    EXPECT_EQ(grid()->RowCount(), 2);
    EXPECT_EQ(grid()->ColCount(), ColCount);
    EXPECT_EQ(grid()->Cells(colRowNo, 1), Q("1"));
    EXPECT_EQ(grid()->ColWidths(colRowNo), 30);
    // The default 115 pixels scaled to the grid's font, two thirds of it, never below the heading.
    EXPECT_EQ(grid()->ColWidths(colTotal),
              std::max(platform::ScaledX(grid(), 115) * 2 / 3, grid()->HeadingWidth(colTotal)));
    EXPECT_EQ(grid()->Col(), colName);
    EXPECT_EQ(grid()->Row(), 1);
    EXPECT_EQ(w->grdTotals->Cells(0, 0), Q("Receipt Totals"));
    // The caption cell of the totals is as wide as the row number and name columns together, which
    // keeps the totals under the grid columns they belong to.
    EXPECT_EQ(w->grdTotals->ColWidths(0), grid()->ColWidths(colRowNo) + grid()->ColWidths(colName));
    EXPECT_EQ(w->lblInstructHeader->text(),
              Q("Receive New Weights of Existing Material or Add New Material"));
    EXPECT_EQ(w->StatusText(0), Q("Pgm: TRelmar."));
    EXPECT_EQ(w->StatusText(5), QStringLiteral("S/N: %1").arg(ZynSite.SerialNo));
    EXPECT_EQ(w->btnSaveAll->text(), Q("&Save All"));
    EXPECT_FALSE(w->btnSaveAll->isEnabled());
    EXPECT_EQ(w->btnCancel->text(), Q("&Close"));
    // names and lots beyond 10 characters cannot be typed; the other editors' limits
    const int lengths[] = {0, 10, 10, 19, 0, 8, 6, 21};
    // The table is indexed by column number, so a new grid column needs a new entry. The loop
    // starts at 1 because column 0 holds the row number, and the streamed c names the failing
    // column.
    for (int c = 1; c < ColCount; ++c)
        EXPECT_EQ(grid()->editorPropsOf(c, 1).MaxLength, lengths[c]) << c;
    EXPECT_EQ(grid()->editorPropsOf(colAvailable, 1).Items, (QStringList{Q("Y-es"), Q("N-o")}));
    // The filter has no decimal point but does allow a minus. It works on single characters, so a
    // text such as "10-0" passes it without being a number; the next but one test covers what
    // happens then.
    EXPECT_EQ(grid()->keyFilterOf(colWeight), Q("0123456789-"));
    EXPECT_EQ(w->mnuCopyName->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_EQ(w->mnuPasteName->shortcut(), QKeySequence(Qt::Key_F6));
}

TEST_F(ReceiptWindowTest, TheScrapSwitchTakesTheScrapFiles) {
    // One switch moves all three option sets and both loaded lists to scrap, and the data module's
    // file name follows. A mix would post scrap receipts into the regular material file.
    open({Q("/S")});
    EXPECT_TRUE(w->ScrapFileMode());
    EXPECT_EQ(w->EditOptions().FileType(), ftScrapMaterial);
    EXPECT_EQ(w->AvgOptions().FileType(), ftScrapAverage);
    EXPECT_EQ(w->SearchOptions().FileType(), ftScrapMaterial);
    EXPECT_TRUE(w->MaterialEdTuqs().FileName.endsWith(Q("Scrap.tuq")));
    EXPECT_TRUE(w->AverageTemplateEdTuqs().FileName.endsWith(Q("Svgdat.tuq")));
    EXPECT_TRUE(dm->DatFile().endsWith(Q("Scrap.tuq")));
}

TEST_F(ReceiptWindowTest, ARowAcceptedJumpsToItsWeightAfterTheTimer) {
    open();
    // Goes through the same validation as typed text, which is why "femn" is found in the cells as
    // "FEMN" below. The name alone does not complete the row; it takes the lot as well.
    ASSERT_TRUE(grid()->SetCellValidated(colName, 1, Q("femn")));
    EXPECT_TRUE(w->btnSaveAll->isEnabled()); // every accepted change marks the window
    EXPECT_EQ(w->btnCancel->text(), Q("&Cancel"));
    // Name and lot together identify a material on file. Accepting them fills the row, locks the
    // name, appends an empty row 2 and starts the jump timer.
    grid()->SetCellValidated(colLot, 1, Q("H3301"));
    EXPECT_EQ(grid()->Cells(colName, 1), Q("FEMN"));
    EXPECT_EQ(grid()->Cells(colLot, 1), Q("H3301"));
    // Before a weight is entered the total column shows the quantity on file, here 12,000. The
    // first weight replaces it with the sum received, so it reads 150 further down and not 12,150.
    EXPECT_EQ(grid()->Cells(colTotal, 1), Q("12,000"));
    EXPECT_EQ(grid()->RowCount(), 3);
    EXPECT_EQ(grid()->Cells(colRowNo, 2), Q("2"));
    EXPECT_TRUE(grid()->ReadOnly(colName, 1));
    EXPECT_TRUE(w->tmrJumpToCol->isActive());
    EXPECT_EQ(w->tmrJumpToCol->interval(), 500);
    EXPECT_FALSE(grid()->IsEditing());
    // 500 ms later: the weight cell of the row, its editor open
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->tmrJumpToCol->isActive(); }, 5000));
    EXPECT_EQ(grid()->Row(), 1);
    EXPECT_EQ(grid()->Col(), colWeight);
    EXPECT_TRUE(grid()->IsEditing());
    // The jump left the weight editor open. It is closed before values are set from code, so that
    // an open editor does not take part in the steps that follow.
    grid()->HideInplaceEdit(false);

    // the weights, through the grid
    ASSERT_TRUE(grid()->SetCellValidated(colWeight, 1, Q("100")));
    // Weights add up and the cell is emptied after each one: 100 and then 50 give 150 in the row
    // and in the totals. The value of 97.50 over 150 means a unit cost of 0.65.
    ASSERT_TRUE(grid()->SetCellValidated(colWeight, 1, Q("50")));
    EXPECT_EQ(grid()->Cells(colWeight, 1), QString());
    EXPECT_EQ(grid()->Cells(colTotal, 1), Q("150"));
    EXPECT_EQ(w->grdTotals->Cells(totReceived, 0), Q("150"));
    EXPECT_EQ(w->grdTotals->Cells(totValue, 0), Q("97.50"));
    // text that is no number stays in the cell and changes nothing, without a message
    dlg->clear();
    // The first text is made of characters the key filter lets through, the second is not. Both
    // are accepted by the validation, yet neither alters the sum, so the return value alone does
    // not tell whether a weight was counted.
    for (const char* text : {"10-0", "ten"}) {
        EXPECT_TRUE(grid()->SetCellValidated(colWeight, 1, Q(text)));
        EXPECT_EQ(grid()->Cells(colWeight, 1), Q(text));
        EXPECT_EQ(grid()->Cells(colTotal, 1), Q("150"));
        EXPECT_EQ(w->grdTotals->Cells(totReceived, 0), Q("150"));
    }
    EXPECT_EQ(dlg->count(), 0) << dlg->texts().join(u'|').toStdString();
    // Entry() counts from 0 while grid rows count from 1 under the heading, so grid row 1 is
    // Entry(0). IsMatlLocked(), used in later tests, takes the grid row instead.
    EXPECT_EQ(w->Rows().Entry(0)->totalRecv, 150.0f);
    // the cells that cannot be typed
    bool can = true;
    // The flag starts as true, so false shows that the handler refused the cell. Note the argument
    // order: row before column here, column before row in Cells(), ReadOnly() and cellEditable().
    grid()->CanEditCell(1, colTotal, can);
    EXPECT_FALSE(can);
    EXPECT_FALSE(grid()->cellEditable(colWeight, 2));
    EXPECT_FALSE(grid()->cellEditable(colLot, 2)); // no name yet
    EXPECT_TRUE(grid()->cellEditable(colName, 2));
    // Tab stays in the lot column
    grid()->FocusCell(colLot, 2);
    // The answer depends on the focused column, so the focus has to be moved before each of these
    // two checks.
    EXPECT_FALSE(grid()->TabCells());
    grid()->FocusCell(colName, 2);
    EXPECT_TRUE(grid()->TabCells());
    // FEMN with lot H3301 is on file, so accepting it never asked for the edit form.
    EXPECT_TRUE(forms.empty());
    dlg->clear();
}

TEST_F(ReceiptWindowTest, F5AndF6CopyAndPasteNamesThroughTheClipboard) {
    open();
    grid()->SetCellValidated(colName, 1, Q("LIME"));
    grid()->SetCellValidated(colLot, 1, Q("F4401"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->tmrJumpToCol->isActive(); }, 5000));
    grid()->HideInplaceEdit(false);
    grid()->setFocus();
    // A known text is put on the clipboard first, so the next check can tell "left alone" from
    // "overwritten with an empty name".
    QGuiApplication::clipboard()->setText(Q("unchanged"));
    grid()->FocusCell(colName, 2);
    key(Qt::Key_F5); // a blank name leaves the clipboard as it is
    EXPECT_EQ(QGuiApplication::clipboard()->text(), Q("unchanged"));
    grid()->FocusCell(colName, 1);
    key(Qt::Key_F5);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), Q("LIME"));
    // F6 on the accepted row does nothing; on the open row it takes the first line
    QGuiApplication::clipboard()->setText(Q("CARBON-INJECTED\nF4402"));
    key(Qt::Key_F6);
    // The row was accepted, so its name is locked and the paste leaves it as it was.
    EXPECT_EQ(grid()->Cells(colName, 1), Q("LIME"));
    grid()->FocusCell(colName, 2);
    key(Qt::Key_F6);
    // Two cuts apply: the text ends at the line break, dropping F4402, and the remaining 15
    // characters are shortened to the 10 a name may have.
    EXPECT_EQ(grid()->Cells(colName, 2), Q("CARBON-INJ"));
    // the menu items do the same
    grid()->FocusCell(colName, 1);
    // The clipboard still holds the CARBON-INJECTED text at this point, so finding LIME proves
    // that the menu item copied.
    w->mnuCopyName->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), Q("LIME"));
    // F1: the help text of the column
    grid()->FocusCell(colCost, 1);
    dlg->clear();
    key(Qt::Key_F1);
    ASSERT_EQ(dlg->count(), 1);
    EXPECT_TRUE(dlg->texts().first().contains(Q("# 53 File \"i\""))) << dlg->texts().first().toStdString();
}

TEST_F(ReceiptWindowTest, F2ChoosesTheFileAndTheLotFromTheRealLists) {
    open();
    QStringList fileButtons;
    // The dialog is modal, so the key press below does not return until it is closed. The hook
    // runs while it is shown and must end it, here by choosing the material file; otherwise the
    // test would hang.
    TSelectFileFrm::OnShown = [&fileButtons](TSelectFileFrm& f) {
        fileButtons << f.windowTitle() << f.gbFiles->title() << f.btnAverage->text() << f.btnMaterial->text();
        f.btnMaterial->click();
    };
    // Row 0 is the heading, so the search starts at 1. The matching row gets the focus and the
    // Enter handler then takes the focused row as the choice, which also closes the list.
    TfLookupList::OnShown = [](TfLookupList& f) {
        for (int r = 1; r < f.grdLookup->RowCount(); ++r)
            if (f.grdLookup->Cells(0, r).trimmed() == Q("FECR")) f.grdLookup->FocusCell(0, r);
        f.Handle_Enter_Key();
    };
    grid()->setFocus();
    key(Qt::Key_F2);
    // Comparing the whole list also checks that the choice came up once: a second showing would
    // have appended another four strings.
    EXPECT_EQ(fileButtons, (QStringList{Q("Select the File to View"), Q("Select the File to Display"),
                                        Q("A&verage File"), Q("&Material File")}));
    EXPECT_EQ(grid()->Cells(colName, 1), Q("FECR"));
    EXPECT_EQ(grid()->Cells(colLot, 1), Q("H3303"));
    EXPECT_TRUE(w->Rows().IsMatlLocked(1));
    EXPECT_EQ(grid()->RowCount(), 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->tmrJumpToCol->isActive(); }, 5000));
    EXPECT_EQ(grid()->Col(), colWeight);
    EXPECT_EQ(grid()->Row(), 1);
}

TEST_F(ReceiptWindowTest, F4AndNewMaterialsOpenTheMaterialEditForm) {
    // Removes the recording stub that SetUp installed, so the window opens TEditMaterialFrm.
    TAddReceiveMaterialFrm::EditMaterialForm = nullptr; // the form itself
    open();
    std::vector<FormCall> shown;
    // Notes what the form was opened on and cancels it at once. The record pointer is tested for
    // null so that a form without a record is reported as blank names and not as a crash.
    TEditMaterialFrm::OnShown = [&shown](TEditMaterialFrm& f) {
        const TFenroTuq* r = f.OneMaterialItem();
        shown.push_back(
            {r ? r->Name_X().trimmed() : QString(), r ? r->Lot().trimmed() : QString(), f.Mode()});
        EXPECT_EQ(f.EditViewType(), evtAlreadyLoadedFocused);
        f.bttnCancel->click();
    };
    // a material on file: F4 shows it for viewing
    grid()->SetCellValidated(colName, 1, Q("FEMN"));
    grid()->SetCellValidated(colLot, 1, Q("H3301"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->tmrJumpToCol->isActive(); }, 5000));
    grid()->HideInplaceEdit(false);
    grid()->setFocus();
    grid()->FocusCell(colName, 1);
    key(Qt::Key_F4);
    // a new material: the form in add mode on the row's record; Cancel keeps the row
    dlg->answers = {platform::Answer::Yes};
    // Row 2 is the empty row that accepting row 1 appended. NEWMAT with lot N-2 is not on file, so
    // validating the lot uses up the queued Yes and then opens the form in add mode.
    grid()->SetCellValidated(colName, 2, Q("NEWMAT"));
    grid()->SetCellValidated(colLot, 2, Q("N-2"));
    TEditMaterialFrm::OnShown = nullptr;
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].name, Q("FEMN"));
    EXPECT_EQ(shown[0].mode, emView);
    EXPECT_EQ(shown[1].name, Q("NEWMAT"));
    EXPECT_EQ(shown[1].lot, Q("N-2"));
    EXPECT_EQ(shown[1].mode, emAdd);
    // Cancelling the form does not undo the row: its name stays locked and its entry stays in add
    // mode.
    EXPECT_TRUE(w->Rows().IsMatlLocked(2));
    EXPECT_EQ(w->Rows().Entry(1)->editMode, emAdd);
}

// OK in the material edit form: the row takes the values typed there (shown in its cells,
// counted in the totals) and the posting stores them.
TEST_F(ReceiptWindowTest, OKInTheMaterialEditFormGivesTheRowItsValues) {
    TAddReceiveMaterialFrm::EditMaterialForm = nullptr; // the form itself
    open();
    // Enters a value as a user would. Selecting all makes the typed text replace the old content,
    // and Tab moves the focus away so that the edit's handling on leaving runs before the next
    // field is filled.
    const auto typeAndLeave = [](platform::ValidatedEdit* e, const QString& text) {
        e->setFocus();
        QApplication::processEvents();
        e->selectAll();
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Tab);
        QApplication::processEvents();
    };
    int shown = 0;
    TEditMaterialFrm::OnShown = [&](TEditMaterialFrm& f) {
        ++shown;
        EXPECT_EQ(f.Mode(), emAdd);
        typeAndLeave(f.edtLocation, Q("BAY-Q"));
        typeAndLeave(f.edtActualCost, Q("0.25"));
        typeAndLeave(f.edtBookQuantity, Q("750"));
        typeAndLeave(f.edtAvailableQuantity, Q("750"));
        typeAndLeave(f.edtTagTallyNumber, Q("T-88"));
        f.bttnOK->click();
        // If OK is refused the form stays open and its modal loop would never end. The failure is
        // recorded with the messages shown so far and the form is then closed by force.
        if (f.isVisible()) {
            ADD_FAILURE() << "the form stayed open: " << dlg->texts().join(u'|').toStdString();
            f.reject();
        }
    };
    dlg->answers = {platform::Answer::Yes}; // a new material
    grid()->SetCellValidated(colName, 1, Q("NEWMAT"));
    grid()->SetCellValidated(colLot, 1, Q("N-2"));
    TEditMaterialFrm::OnShown = nullptr;
    ASSERT_EQ(shown, 1);
    // A reference into the window's rows. Posting empties those rows, so item must not be used
    // after the click on Save All below.
    const TMaterialItem& item = *w->Rows().Entry(0);
    EXPECT_EQ(item.editMode, emAdd);
    EXPECT_EQ(item.pMaterialData->Loc().trimmed(), Q("BAY-Q"));
    EXPECT_EQ(item.pMaterialData->Tag().trimmed(), Q("T-88"));
    EXPECT_EQ(item.book_qty, 750.0f);
    // The book quantity typed in the form counts as the weight received, with nothing entered in
    // the weight column. The totals follow from it: 750 at 0.25 gives 187.50.
    EXPECT_EQ(item.totalRecv, 750.0f);
    EXPECT_EQ(grid()->Cells(colLocation, 1), Q("BAY-Q"));
    EXPECT_EQ(grid()->Cells(colCost, 1), TDM::ZynFloatStr(0.25f));
    EXPECT_EQ(grid()->Cells(colTotal, 1), Q("750"));
    EXPECT_EQ(w->grdTotals->Cells(totReceived, 0), Q("750"));
    EXPECT_EQ(w->grdTotals->Cells(totValue, 0), Q("187.50"));

    // Posted: the new material holds what the form took.
    TFinishRecRprtFrm::OnShown = [](TFinishRecRprtFrm& f) { f.btnOK->click(); };
    dlg->clear();
    w->btnSaveAll->click();
    EXPECT_EQ(dlg->count(), 0) << dlg->texts().join(u'|').toStdString();
    TFenroTuqs mats;
    // Read into a list of its own from the disk, so the checks see what the posting wrote and not
    // what the window still has in memory.
    ASSERT_TRUE(mats.LoadFromDataFile(tmp.path() + Q("/data/Fenro.tuq"), false));
    const TFenroTuq* m = mats.GetItemsByNameLot(Q("NEWMAT"), Q("N-2"));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Loc().trimmed(), Q("BAY-Q"));
    EXPECT_EQ(m->Tag().trimmed(), Q("T-88"));
    EXPECT_EQ(m->Cost(), 0.25f);
    EXPECT_EQ(m->Bquant(), 750.0f);
    EXPECT_EQ(m->Quant(), 750.0f);
}

TEST_F(ReceiptWindowTest, TheFileChoiceSetsTheKindOrLeavesIt) {
    // The kind set beforehand is one that neither file button gives, so an unchanged value can be
    // told from a chosen one. Button names must match the object names, because findChild()
    // returns null for an unknown one; "Escape" is a key press instead.
    const struct {
        const char* button;
        TFileType kind;
        bool ok;
    } cases[] = {{"btnAverage", ftAverageMaterial, true},
                 {"btnMaterial", ftScrapMaterial, true},
                 {"btnCancel", ftPureQuotedMarketPurchased, false},
                 {"Escape", ftPureQuotedMarketPurchased, false}};
    for (const auto& c : cases) {
        TFenroOptions o;
        o.SetFileType(ftPureQuotedMarketPurchased);
        TSelectFileFrm f;
        f.pEditOptions = &o;
        // The material button hands out this kind, so with the scrap kind set here it yields
        // ftScrapMaterial. The average button yields ftAverageMaterial all the same.
        f.MatlFileType = ftScrapMaterial;
        TSelectFileFrm::OnShown = [&c](TSelectFileFrm& s) {
            if (Q(c.button) == Q("Escape"))
                QTest::keyClick(&s, Qt::Key_Escape);
            else
                s.findChild<QPushButton*>(Q(c.button))->click();
        };
        EXPECT_EQ(f.exec() == QDialog::Accepted, c.ok) << c.button;
        EXPECT_EQ(o.FileType(), c.kind) << c.button;
    }
}

TEST_F(ReceiptWindowTest, TheCloseQuestionDecides) {
    open();
    // clean: closes at once, the program ends with 0
    {
        // A second window without any rows, kept in its own block so that it is gone before the
        // test goes on with w.
        TAddReceiveMaterialFrm clean;
        clean.show();
        QApplication::processEvents();
        exits.clear();
        dlg->clear();
        clean.close();
        EXPECT_EQ(dlg->count(), 0);
        EXPECT_EQ(exits, std::vector<int>{0});
    }
    exits.clear();
    grid()->SetCellValidated(colName, 1, Q("FEMN"));
    grid()->SetCellValidated(colLot, 1, Q("H3301"));
    dlg->clear();
    // Cancel keeps it open; Yes with the posting cancelled in its finish dialog too
    int finishShown = 0;
    TFinishRecRprtFrm::OnShown = [&finishShown](TFinishRecRprtFrm& f) {
        ++finishShown;
        f.btnCancel->click();
    };
    // The answers are used up in order, one for each of the three calls of close(). Cancel stops
    // before the finish dialog, Yes reaches it, and No skips it.
    dlg->answers = {platform::Answer::Cancel, platform::Answer::Yes, platform::Answer::No};
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(finishShown, 0);
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(finishShown, 1);
    EXPECT_TRUE(exits.empty());
    EXPECT_EQ(dlg->texts(),
              (QStringList{Q("Do you want to save your changes?"), Q("Do you want to save your changes?")}));
    // The refused posting must not cost the user any entries, so the row is still there.
    EXPECT_EQ(w->Rows().Count(), 1);
    // No: closes without saving
    EXPECT_TRUE(w->close());
    EXPECT_EQ(exits, std::vector<int>{0});
}

TEST_F(ReceiptWindowTest, SaveAllPostsThroughTheFinishDialog) {
    open();
    ASSERT_TRUE(grid()->SetCellValidated(colName, 1, Q("FEMN")));
    grid()->SetCellValidated(colLot, 1, Q("H3301"));
    ASSERT_TRUE(grid()->SetCellValidated(colWeight, 1, Q("100")));
    QStringList seen;
    // The state is collected before anything is changed, so seen holds the defaults: update yes,
    // print no. Then printing is switched on and OK starts the posting.
    TFinishRecRprtFrm::OnShown = [&seen](TFinishRecRprtFrm& f) {
        seen << f.windowTitle() << f.gbUpdate->title() << f.gbPrint->title();
        seen << (f.rbUpdateYes->isChecked() ? Q("update yes") : Q("update no"));
        seen << (f.rbPrintNo->isChecked() ? Q("print no") : Q("print yes"));
        seen << (f.gbPrint->isEnabled() ? Q("print enabled") : Q("print disabled"));
        f.rbPrintYes->setChecked(true);
        f.btnOK->click();
    };
    exits.clear();
    dlg->clear();
    // The report is shown during the click on Save All, so the recorder has to be in place before
    // it and stay alive until its calls are read.
    platform::ScopedRecordingShell sh;
    w->btnSaveAll->click();
    // the receipts report, shown through the shell
    bool spool = false;
    // Either form counts: the spool file started directly, or passed as an argument to another
    // program.
    for (const auto& call : sh->calls)
        spool =
            spool || call.program.endsWith(Q("Spool.txt")) || call.args.join(u' ').contains(Q("Spool.txt"));
    EXPECT_TRUE(spool);
    EXPECT_EQ(seen,
              (QStringList{Q("Finish Recording Receipts"), Q("Update Inventory Files"),
                           Q("Print Receipts Report"), Q("update yes"), Q("print no"), Q("print enabled")}));
    EXPECT_EQ(dlg->count(), 0) << dlg->texts().join(u'|').toStdString();
    // posted: the rows cleared, the window closed, the choice kept
    EXPECT_EQ(exits, std::vector<int>{0});
    EXPECT_EQ(w->Rows().Count(), 0);
    EXPECT_FALSE(w->DirtyFlag());
    EXPECT_TRUE(w->PrintReceiptsReport());
    TFenroTuqs mats;
    ASSERT_TRUE(mats.LoadFromDataFile(tmp.path() + Q("/data/Fenro.tuq"), false));
    const TFenroTuq* femn = mats.GetItemsByNameLot(Q("FEMN"), Q("H3301"));
    ASSERT_NE(femn, nullptr);
    // The 12,000 on file plus the 100 received. Both the book and the available quantity are
    // raised.
    EXPECT_EQ(femn->Bquant(), 12100.0f);
    EXPECT_EQ(femn->Quant(), 12100.0f);
}

TEST_F(ReceiptWindowTest, YesToTheCloseQuestionPostsAndCloses) {
    open();
    grid()->SetCellValidated(colName, 1, Q("LIME"));
    grid()->SetCellValidated(colLot, 1, Q("F4401"));
    grid()->SetCellValidated(colWeight, 1, Q("30"));
    TFinishRecRprtFrm::OnShown = [](TFinishRecRprtFrm& f) { f.btnOK->click(); };
    dlg->clear();
    exits.clear();
    dlg->answers = {platform::Answer::Yes};
    // The close goes through only because the posting succeeded; the close test above shows Yes
    // with a cancelled finish dialog keeping the window open.
    EXPECT_TRUE(w->close());
    EXPECT_EQ(exits, std::vector<int>{0});
    TFenroTuqs mats;
    ASSERT_TRUE(mats.LoadFromDataFile(tmp.path() + Q("/data/Fenro.tuq"), false));
    EXPECT_EQ(mats.GetItemsByNameLot(Q("LIME"), Q("F4401"))->Bquant(), 40030.0f);
}

TEST_F(ReceiptWindowTest, WithOption86SaveAllLeavesTheWindowOpenForTheNextBatch) {
    // SetUp already built a TDM on the unedited plant file. It is dropped, the option is written,
    // the shop record is blanked and a new TDM is built; the ASSERT below confirms that the option
    // arrived before the window is opened.
    dm.reset();
    ClearMaterialGlobals();
    EditPlant(tmp.path() + Q("/data"), [](TDirectTuq& d) { d.SetSpOpt(86, Q("y")); });
    Shop = TShopRecord();
    dm = std::make_unique<TDM>();
    ASSERT_TRUE(dm->DirEdSpecialOptionAutoPostReceiptsRepeat());
    open();
    grid()->SetCellValidated(colName, 1, Q("LIME"));
    grid()->SetCellValidated(colLot, 1, Q("F4401"));
    int finishShown = 0;
    TFinishRecRprtFrm::OnShown = [&finishShown](TFinishRecRprtFrm& f) {
        ++finishShown;
        f.btnOK->click();
    };
    exits.clear();
    w->btnSaveAll->click();
    EXPECT_EQ(finishShown, 0);
    EXPECT_TRUE(exits.empty());
    EXPECT_TRUE(w->isVisible());
    // Heading and one empty row, the same state as after a fresh start.
    EXPECT_EQ(grid()->RowCount(), 2);
    EXPECT_EQ(grid()->Cells(colName, 1), QString());
    EXPECT_FALSE(w->btnSaveAll->isEnabled());
    EXPECT_EQ(w->btnCancel->text(), Q("&Close"));
}

TEST_F(ReceiptWindowTest, WithCustomOption57ThePostingSavesTheReceiptsReportToDisk) {
    // The same rebuild as in the previous test, this time for a custom option, which is set
    // through SetCustOpt and not SetSpOpt.
    dm.reset();
    ClearMaterialGlobals();
    EditPlant(tmp.path() + Q("/data"), [](TDirectTuq& d) { d.SetCustOpt(57, Q("y")); });
    Shop = TShopRecord();
    dm = std::make_unique<TDM>();
    ASSERT_TRUE(dm->DirEdCustOptionDisablePrintReport());
    open();
    grid()->SetCellValidated(colName, 1, Q("FEMN"));
    grid()->SetCellValidated(colLot, 1, Q("H3301"));
    grid()->SetCellValidated(colWeight, 1, Q("100"));
    // Starts as true, so false later proves both that the finish dialog was shown and that its
    // print group was disabled.
    bool printEnabled = true;
    TFinishRecRprtFrm::OnShown = [&printEnabled](TFinishRecRprtFrm& f) {
        printEnabled = f.gbPrint->isEnabled();
        f.btnOK->click();
    };
    w->btnSaveAll->click();
    EXPECT_FALSE(printEnabled);
    QStringList reports;
    // The whole temporary tree is searched, so the test does not depend on the folder the report
    // goes to, and the size check below rules out a second copy.
    QDirIterator it(tmp.path(), {Q("disk.dmp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        reports << it.next();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(ReadAll(reports.first()).contains("FEMN"));
}

TEST_F(ReceiptWindowTest, TheFinishDialogShowsAndTakesTheChoices) {
    const struct {
        bool update, print, enable;
        const char* click; // the radio buttons clicked before OK
        bool updateOut, printOut;
        bool printChecked; // "Yes" of the print group when shown
    } cases[] = {
        {true, false, true, "", true, false, false},
        {false, true, true, "", false, true, true},
        {true, true, false, "", true, false, false}, // custom option 57: "No", disabled
        {true, false, true, "rbUpdateNo rbPrintYes", false, true, false},
    };
    // A new dialog per case, with the fields set before exec() as input and read after it as
    // output. In the third case printing is asked for but not enabled: the dialog shows "No" and
    // returns false, so the disabled state overrides the request.
    for (const auto& c : cases) {
        TFinishRecRprtFrm f;
        f.UpdateFiles = c.update;
        f.PrintReport = c.print;
        f.PrintReportEnable = c.enable;
        // Both start at the opposite of what the third case expects for the enabled state, or at a
        // plain default, and are overwritten once the dialog is shown.
        bool shownPrintYes = false, shownEnabled = true;
        TFinishRecRprtFrm::OnShown = [&](TFinishRecRprtFrm& s) {
            shownPrintYes = s.rbPrintYes->isChecked();
            shownEnabled = s.gbPrint->isEnabled() && s.rbPrintYes->isEnabled();
            if (Q(c.click).contains(Q("rbUpdateNo"))) s.rbUpdateNo->click();
            if (Q(c.click).contains(Q("rbPrintYes"))) s.rbPrintYes->click();
            s.btnOK->click();
        };
        EXPECT_EQ(f.exec(), QDialog::Accepted);
        EXPECT_EQ(shownPrintYes, c.printChecked);
        EXPECT_EQ(shownEnabled, c.enable);
        EXPECT_EQ(f.UpdateFiles, c.updateOut);
        EXPECT_EQ(f.PrintReport, c.printOut);
    }
    // Cancel: not accepted
    TFinishRecRprtFrm f;
    TFinishRecRprtFrm::OnShown = [](TFinishRecRprtFrm& s) { s.btnCancel->click(); };
    EXPECT_EQ(f.exec(), QDialog::Rejected);
    EXPECT_EQ(f.windowTitle(), Q("Finish Recording Receipts"));
}

TEST_F(ReceiptWindowTest, ADamagedMaterialFileIsReportedAndTheWindowStaysUsable) {
    // a short file: the loader's message, no records
    ASSERT_TRUE(WriteAll(tmp.path() + Q("/data/Fenro.tuq"), QByteArray("not a material file at all")));
    open();
    EXPECT_TRUE(exits.empty());
    EXPECT_EQ(w->MaterialEdTuqs().Count(), 0);
    EXPECT_TRUE(dlg->texts().join(u'|').contains(Q("Fenro.tuq")));
    EXPECT_TRUE(grid()->SetCellValidated(colName, 1, Q("FEMN")));
    // The window is released before the message module, as in TearDown, and both before open() is
    // called again, so the next window starts alone on the changed files.
    w.reset();
    msgs.reset();
    // no average file: the loader's message, no templates
    ASSERT_TRUE(QFile::remove(tmp.path() + Q("/data/Average.tuq")));
    dlg->clear();
    open();
    EXPECT_TRUE(exits.empty());
    EXPECT_EQ(w->AverageTemplateEdTuqs().Count(), 0);
    EXPECT_TRUE(dlg->texts().join(u'|').contains(Q("Average.tuq"))) << dlg->texts().join(u'|').toStdString();
    w.reset();
    msgs.reset();
    // a file that cannot be read at all: the data fails to load
    ASSERT_TRUE(QFile::remove(tmp.path() + Q("/data/Fenro.tuq")));
    // A folder in place of the file: the name exists but cannot be opened for reading. This gives
    // a different failure from the short file above, where the content was read and found
    // unusable.
    ASSERT_TRUE(QDir().mkpath(tmp.path() + Q("/data/Fenro.tuq")));
    dlg->clear();
    open();
    EXPECT_TRUE(exits.empty());
    // Here the message must match as a whole, since contains() on the list compares complete
    // entries; the checks above search for a file name anywhere in the joined text.
    EXPECT_TRUE(dlg->texts().contains(Q("Material data failed to load")))
        << dlg->texts().join(u'|').toStdString();
    EXPECT_EQ(w->MaterialEdTuqs().Count(), 0);
    EXPECT_TRUE(grid()->SetCellValidated(colName, 1, Q("FEMN")));
}
