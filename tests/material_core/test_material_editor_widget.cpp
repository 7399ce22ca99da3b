// The material edit form and the composite dialog on a real screen (a private X server, see
// tests/support/run_under_xvfb.sh), on the sample installation: field checks typed and left
// with Tab, the change log they write, view and add mode, the empty list, and a composite of
// two rows.
#include "DataModuleTestEnv.h"
#include "config/uDirectTuq.h"
#include "config/uZynIni.h"
#include "dmFenro.h"
#include "iMatLog.h"
#include "messages/udmZynMsgsDb.h"
#include "records/uDfpTuq.h"
#include "records/uFenroTuq.h"
#include "uBuildComposite.h"
#include "uDfpCmp.h"
#include "uFenroOptions.h"
#include "uLookupList.h"
#include "uMatLog.h"
#include "uMaterialEditor.h"
#include "util/uJxUtils.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <sys/resource.h>

using namespace testing_support;

namespace {

// Decodes the literal as UTF-8, so that plain C strings can be passed to and compared with the
// QString interfaces used throughout the tests.
QString Q(const char* s) {
    return QString::fromUtf8(s);
}

// A file that cannot be opened gives an empty list, so a log that does not exist yet counts as
// zero lines and the before and after comparisons still hold. Latin-1 turns one byte into one
// character, which keeps column positions such as mid(18, 2) equal to byte positions. Because the
// lines are trimmed at both ends, those positions count from the first non-blank character.
QStringList fileLines(const QString& name) {
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList out;
    // The piece after the final newline is empty and is dropped by the blank test. A carriage
    // return before the newline goes with the trimming.
    for (const QByteArray& l : f.readAll().split('\n'))
        if (!l.trimmed().isEmpty()) out << QString::fromLatin1(l).trimmed();
    return out;
}

// Shared ground for the form tests. A test creates the form as a local variable, sets its mode,
// calls open() and drives it by keys, clicks and direct calls. Message boxes do not wait for a
// user: dlg records their texts and gives the answers queued in dlg->answers. The fixture's
// options outlive the form, which holds a pointer to them.
class EditFormOnScreen : public MaterialDataTest {
protected:
    void SetUp() override {
        MaterialDataTest::SetUp();
        // A fatal assertion in the base SetUp() returns from that function alone, so without this
        // check the lines below would run on a half-prepared fixture.
        if (HasFatalFailure()) return;
        // No reason form for cost changes in these tests.
        m_sp61.emplace(61);
        // Set while the ScopedSpOpt for 61 already exists. TearDown() destroys that object before
        // the base class tears down, so keep this order when adding further options.
        DirectTuq.SetSpOpt(61, Q("n"));
        opts.SetFileType(ftMaterial);
        opts.SetSort(Q("Material Name"));
    }
    // The OnShown hooks are static and would otherwise live on into the next test, with whatever
    // they captured. Clearing them here also covers a test that left early through an ASSERT.
    void TearDown() override {
        TEditMaterialFrm::OnShown = nullptr;
        TBuildCompositeFrm::OnShown = nullptr;
        TfLookupList::OnShown = nullptr;
        // Destroyed by hand, because as a plain member it would go only with the fixture object,
        // after the base TearDown() has already run.
        m_sp61.reset();
        MaterialDataTest::TearDown();
    }
    // Shows the form (not modally: the test drives it) and gives it the focus.
    void open(TEditMaterialFrm& f) {
        // The form gets the address of the fixture's options, not a copy, so a selection written
        // into opts before open() is the one the form sees. The foreign element test depends on
        // this.
        f.pEditOptions = &opts;
        f.show();
        // A failed ASSERT leaves open() but not the test that called it. Callers therefore make
        // their own assertions on the mode, the list or the current material before relying on
        // them.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        f.activateWindow();
        (void)QTest::qWaitForWindowActive(&f);
        // Delivers the pending activation and focus events, so that a test reads the fields in the
        // state those events leave behind.
        QApplication::processEvents();
    }
    // Types a text into a field over what it holds and leaves it with Tab.
    static void typeAndLeave(platform::ValidatedEdit* e, const QString& text) {
        // The text is selected after the focus events have run, so nothing they do to the
        // selection comes later, and the first key then replaces the old content. Tab moves the
        // focus away, which is what sets off the field's check. An empty text sends no key except
        // Tab and so leaves the old content in place; a test that needs a blank field has to use
        // setText().
        e->setFocus();
        QApplication::processEvents();
        e->selectAll();
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Tab);
        QApplication::processEvents();
    }
    static QString monthly() { return matlog::MonthlyFileName(matlog::CurrentHeaderValues().now); }
    // Looks through all texts recorded since the last dlg->clear(). A test that wants the messages
    // of one step has to clear the list just before that step.
    bool shownContains(const QString& text) {
        for (const QString& t : dlg->texts())
            if (t.contains(text)) return true;
        return false;
    }

    TFenroOptions opts;
    // Optional, so that SetUp() and TearDown() decide when the object lives, not the construction
    // of the fixture.
    std::optional<ScopedSpOpt> m_sp61;
};

// Follows one field through a refusal and an acceptance in the same form. The refused text must
// leave field and log as they were, the accepted one must add exactly one log line and mark the
// form as changed, and that mark then brings up the question on closing.
TEST_F(EditFormOnScreen, EditModeRefusesAnUnknownClassAndLogsAValidOne) {
    TEditMaterialFrm f;
    f.SetMode(emEdit);
    open(f);
    ASSERT_EQ(f.Mode(), emEdit);
    ASSERT_GT(f.MaterialList().Count(), 1);
    // Record numbers on the form count from 1, while MaterialList().Items() counts from 0.
    EXPECT_EQ(f.MatIndex(), 1);
    EXPECT_EQ(f.windowTitle(), Q("Material"));
    EXPECT_EQ(f.edtTotalRecords->text(), QString::number(f.MaterialList().Count()));
    const QString oldClass = f.edtClassCode->text();
    ASSERT_FALSE(oldClass.isEmpty());
    // Read after the form is open, so that anything logged while opening is not mistaken for the
    // effect of the typing below.
    const QStringList before = fileLines(monthly());

    typeAndLeave(f.edtClassCode, Q("BOGUS"));
    // The expected wording is fetched by its message number, so the test follows the message text
    // instead of holding a copy of it.
    EXPECT_TRUE(shownContains(GetZynErr(96, Q("2")))) << dlg->texts().join(Q(" | ")).toStdString();
    EXPECT_EQ(f.edtClassCode->text(), oldClass);
    EXPECT_EQ(f.edtClassCode->ValidationText(), Q("Enter a valid Class Code"));
    EXPECT_EQ(fileLines(monthly()), before);

    // The new class has to differ from the stored one, or there would be no change to log. A
    // record holding "iron" gets FLUX, and one holding any other class gets IRON.
    const QString newClass = oldClass.compare(Q("IRON"), Qt::CaseInsensitive) == 0 ? Q("FLUX") : Q("IRON");
    // Drops the message of the refused class; otherwise the count of 0 expected after the valid
    // one could not be met.
    dlg->clear();
    typeAndLeave(f.edtClassCode, newClass);
    EXPECT_EQ(dlg->count(), 0) << dlg->texts().join(Q(" | ")).toStdString();
    const QStringList after = fileLines(monthly());
    ASSERT_EQ(after.size(), before.size() + 1);
    // Characters 18 and 19 of a log line, counted from 0, hold the code of the change. The tests
    // here expect 17 for a class, 16 for a file name and 08 for an analysis.
    EXPECT_EQ(after.last().mid(18, 2), Q("17")) << after.last().toStdString();
    EXPECT_TRUE(after.last().contains(newClass)) << after.last().toStdString();
    EXPECT_TRUE(f.Dirty());

    // Closing asks about the unsaved change; Cancel keeps the form open.
    dlg->answers.push_back(platform::Answer::Cancel);
    // The answer is queued before the click because the question comes up inside click() and is
    // answered there. With Cancel the form must still be visible when click() returns.
    f.bttnCancel->click();
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(shownContains(Q("Do you want to save your changes?")));
    dlg->answers.push_back(platform::Answer::No);
    f.bttnCancel->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), mrClose);
}

// Editing is closed off in different ways: text fields turn read-only and keep showing their text,
// the combo box is disabled because Qt gives it no read-only state, and the controls for changes
// are hidden. The record selector stays enabled, so paging still works.
TEST_F(EditFormOnScreen, ViewModeIsReadOnlyWithClose) {
    TEditMaterialFrm f;
    f.SetMode(emView);
    open(f);
    EXPECT_EQ(f.Mode(), emView);
    EXPECT_TRUE(f.edtMaterialName->isReadOnly());
    EXPECT_TRUE(f.edtClassCode->isReadOnly());
    EXPECT_FALSE(f.cmbAvailforUse->isEnabled());
    // The visibility checks mean something only after open(): a child of a window that is not
    // shown reports itself as not visible in any mode.
    EXPECT_FALSE(f.bttnOK->isVisible());
    EXPECT_FALSE(f.gbPurchaseSpec->isVisible());
    EXPECT_FALSE(f.cbCharge->isVisible());
    EXPECT_EQ(f.bttnCancel->text(), Q("&Close"));
    EXPECT_FALSE(f.mnuF2->isVisible());
    EXPECT_FALSE(f.mnuF6BuildComposite1->isVisible());
    EXPECT_TRUE(f.gbSelectRecord->isEnabled());
    EXPECT_FALSE(f.edtMaterialName->text().isEmpty());
    // Nothing is asked on closing a view.
    f.bttnCancel->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), mrClose);
    // A scripted question would be counted here even if it had been answered, so 0 shows that
    // closing a view asked nothing at all.
    EXPECT_EQ(dlg->count(), 0);
}

TEST_F(EditFormOnScreen, AnEmptySelectionShowsTheNoRecordsBoxOnce) {
    TEditMaterialFrm f;
    // Hands over only the pair to look for, with no record. Nothing on file matches it, so the
    // list stays empty although edit mode is requested on the next line.
    f.EditOne(Q("NOSUCH"), Q("LOT"), evtLoadOne, nullptr, false);
    f.SetMode(emEdit);
    open(f);
    // Activate again, as the platform does when the box closes.
    f.activateWindow();
    QApplication::processEvents();
    // Hiding and showing again gives the form a second show event on top of the second activation.
    // Neither may bring the box up again.
    f.hide();
    f.show();
    QApplication::processEvents();
    int boxes = 0;
    for (const QString& t : dlg->texts())
        if (t == Q("No records found in the file requested")) ++boxes;
    // The loop compares whole texts, so other messages do not disturb the count. The value 1 rules
    // out both a missing box and a repeated one.
    EXPECT_EQ(boxes, 1);
    // Edit mode was requested, but with no record to edit the form has fallen back to viewing,
    // with the button text that goes with it.
    EXPECT_EQ(f.Mode(), emView);
    EXPECT_EQ(f.bttnCancel->text(), Q("&Close"));
    EXPECT_EQ(f.edtTotalRecords->text(), Q("0"));
}

// The record to add comes from the caller and is on no file yet. The test checks what the form
// shows of it and that FenroTuqs, the collection shared with other code, gains nothing from it.
TEST_F(EditFormOnScreen, AddModeShowsTheReceivedLabelsAndKeepsTheCollection) {
    TEditMaterialFrm f;
    TFenroTuq rec;
    rec.SetDefaults();
    rec.SetName_X(Q("NEWMAT"));
    rec.SetLot(Q("L1"));
    // Neither y nor n; the check of the availability combo box further down depends on this value.
    rec.SetWa(Q("?"));
    f.EditOne(Q("NEWMAT"), Q("L1"), evtAlreadyLoadedFocused, &rec, false);
    f.SetMode(emAdd);
    // The collection as the main window has it loaded (not as an earlier test left it).
    ASSERT_TRUE(dm->ReadTUQFiles(opts));
    // Counted after the reload and before the form opens, so a difference later can come only from
    // the form.
    const int before = FenroTuqs.Count();
    ASSERT_GT(before, 0);
    open(f);
    EXPECT_EQ(f.lblAvailableQuantity->text(), Q("Quantity Received"));
    EXPECT_EQ(f.lblBookQuantity->text(), Q("Book Qty. Received"));
    EXPECT_TRUE(f.edtMaterialName->isReadOnly());
    EXPECT_TRUE(f.edtLotNumber->isReadOnly());
    EXPECT_FALSE(f.gbSelectRecord->isVisible());
    EXPECT_EQ(f.edtMaterialName->text(), Q("NEWMAT"));
    // A flag that is neither y nor n shows no choice.
    EXPECT_EQ(f.cmbAvailforUse->currentIndex(), -1);
    // The defaults of a new record never reach the shared collection.
    EXPECT_EQ(FenroTuqs.Count(), before);
    // The count alone would miss a record that had been overwritten in place. A null result shows
    // that the new pair is not in the collection either.
    EXPECT_EQ(FenroTuqs.GetItemsByNameLot(Q("NEWMAT"), Q("L1")), nullptr);
    // Name and lot are read-only in this mode, and the focus starts on the first thing to be
    // filled in, the quantity.
    EXPECT_EQ(QApplication::focusWidget(), f.edtAvailableQuantity);
    f.reject();
}

TEST_F(EditFormOnScreen, SlugClassFillsTheUnitFields) {
    // A plant with a slug class.
    DirectTuq.SetClas(DirectTuq.Ncl() + 1, Q("SLUG"));
    // Raised only after the class name has been stored. The class table counts from 1, so with 8
    // classes the name goes into slot 9 and the count then becomes 9. The other way round, the
    // name would land in slot 10 and slot 9 would be counted without having been filled.
    DirectTuq.SetNcl(DirectTuq.Ncl() + 1);
    TEditMaterialFrm f;
    f.SetMode(emEdit);
    open(f);
    ASSERT_NE(f.CurrentMaterial(), nullptr);
    // Read before the class is typed, because the unit weight is expected to take over the
    // quantity the record had at that moment.
    const float quant = f.CurrentMaterial()->Quant();
    // Typed in small letters although the plant's class is SLUG, so the check has to ignore case.
    // The unit name must still come out in capitals.
    typeAndLeave(f.edtClassCode, Q("slug"));
    EXPECT_EQ(dlg->count(), 0) << dlg->texts().join(Q(" | ")).toStdString();
    // The fields carry the unit weight and name, so that a save keeps them.
    EXPECT_EQ(f.edtUnitName->text(), Q("SLUG"));
    EXPECT_EQ(f.CurrentMaterial()->Unam().trimmed(), Q("SLUG"));
    EXPECT_FLOAT_EQ(f.CurrentMaterial()->Punit(), quant);
    EXPECT_FLOAT_EQ(float(f.edtUnitWeight->Value()), quant);
    // The typing left the form changed, so an answer is ready for the question about saving. No
    // gives the edits up, and the sample file stays as it was.
    dlg->answers.push_back(platform::Answer::No);
    f.reject();
}

// The value comes from a list, not from the keyboard, so the log entry cannot rely on the steps of
// leaving a field. The tag typed first fills the log record with foreign values, and the entry for
// the file name must replace them.
TEST_F(EditFormOnScreen, AFileNameChosenFromTheListIsLoggedWithItsOldAndNewValue) {
    TEditMaterialFrm f;
    f.SetMode(emEdit);
    open(f);
    const QString oldFile = f.edtFileName->text();
    ASSERT_EQ(oldFile, Q("INV"));
    // A check that ran before leaves other values in the log record.
    typeAndLeave(f.edtTagTallyNumber, Q("T1"));
    // Read after the tag has been typed, so the line logged for the tag belongs to the starting
    // state and only the file name's line counts as new.
    const QStringList before = fileLines(monthly());
    // Installed before F2, because the list is opened and closed again inside Handle_F2_Key(). Row
    // 0 holds the headings, so the search starts at 1. If no row read AVG, Enter would choose the
    // row the list opened on, and the check of the field below would fail.
    TfLookupList::OnShown = [](TfLookupList& w) {
        for (int r = 1; r < w.grdLookup->RowCount(); ++r)
            if (w.grdLookup->Cells(0, r).trimmed() == Q("AVG")) w.grdLookup->FocusCell(0, r);
        w.Handle_Enter_Key();
    };
    // The focus goes to the file name and the events are processed first, so that F2 is handled
    // with this field as the current one.
    f.edtFileName->setFocus();
    QApplication::processEvents();
    f.Handle_F2_Key();
    EXPECT_EQ(f.edtFileName->text(), Q("AVG"));
    EXPECT_TRUE(f.Dirty());
    const QStringList after = fileLines(monthly());
    ASSERT_EQ(after.size(), before.size() + 1);
    EXPECT_EQ(after.last().mid(18, 2), Q("16")) << after.last().toStdString();
    // Old value, padding and new value are checked as one piece: INV, four blanks, AVG. This
    // catches a wrong order or a shifted column as well as a wrong value.
    EXPECT_TRUE(after.last().contains(Q("INV    AVG"))) << after.last().toStdString();
    dlg->answers.push_back(platform::Answer::No);
    f.reject();
}

// ---- chemistry, saving and moving between records ----

QByteArray bytesOf(const QString& name) {
    // A file that cannot be read gives the same empty result as an empty file. A comparison of two
    // results therefore proves something only when one of the files is known to exist.
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Empty when equal; else where the two files first differ.
std::string firstDifference(const QByteArray& a, const QByteArray& b) {
    if (a == b) return {};
    qsizetype i = 0;
    // Stops at the first differing byte or at the end of the shorter array. If one file is merely
    // longer, the position reported is the shorter one's size.
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    // Record and offset come from blocks of 512 bytes, both counted from 0. A difference at byte
    // 1030 is reported as record 2, offset 6, since 2 * 512 = 1024.
    return QStringLiteral("sizes %1/%2, first difference at byte %3 (record %4, offset %5)")
        .arg(a.size())
        .arg(b.size())
        .arg(i)
        .arg(i / 512)
        .arg(i % 512)
        .toStdString();
}

// Returns 0, the heading row, when the symbol is not found, so callers check for a result above 0.
// The comparison is exact apart from blanks: once F4 has turned CU into CU*, a search for CU no
// longer finds the row.
int rowOf(TEditMaterialFrm& f, const QString& symbol) {
    for (int r = 1; r < f.grdChemElements->RowCount(); ++r)
        if (f.grdChemElements->Cells(0, r).trimmed() == symbol) return r;
    return 0;
}

// The change log gets the analysis a cell keeps: a negative value is logged as the 0 the cell
// shows, and a value above 100, refused with the old text put back, is not logged at all.
TEST_F(EditFormOnScreen, AnAnalysisIsLoggedAsTheCellKeepsIt) {
    TEditMaterialFrm f;
    f.SetMode(emEdit);
    open(f);
    const int mn = rowOf(f, Q("MN")), si = rowOf(f, Q("SI"));
    ASSERT_GT(mn, 0);
    ASSERT_GT(si, 0);
    const QString siBefore = f.grdChemElements->Cells(1, si);
    const QStringList before = fileLines(monthly());
    // The call succeeds although the value is not kept as typed: -2 is accepted and turned into 0,
    // unlike 150 below, which is refused.
    EXPECT_TRUE(f.grdChemElements->SetCellValidated(1, mn, Q("-2")));
    EXPECT_EQ(f.grdChemElements->Cells(1, mn), Q("0"));
    QStringList after = fileLines(monthly());
    ASSERT_EQ(after.size(), before.size() + 1);
    EXPECT_EQ(after.last().mid(18, 2), Q("08")) << after.last().toStdString();
    // ... MN      0.35000   0.00000         0: symbol, old value, new value, quantity.
    const QStringList fields = after.last().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The fields are addressed from the end, since the number of blank-separated parts at the
    // front of the line can vary. The last four are symbol, old value, new value and quantity, so
    // the new value is at size - 2.
    ASSERT_GE(fields.size(), 4) << after.last().toStdString();
    // Only the end of the field is compared, because the symbol may stand directly against the
    // column before it.
    EXPECT_TRUE(fields[fields.size() - 4].endsWith(Q("MN"))) << after.last().toStdString();
    EXPECT_EQ(fields[fields.size() - 2], Q("0.00000")) << after.last().toStdString();

    f.grdChemElements->SetCellValidated(1, si, Q("150"));
    EXPECT_EQ(f.grdChemElements->Cells(1, si), siBefore);
    EXPECT_TRUE(shownContains(Q("70"))) << dlg->texts().join(Q(" | ")).toStdString();
    // Compared with the count after the first change, not the one from the start: the accepted -2
    // added a line, the refused 150 must add none.
    EXPECT_EQ(fileLines(monthly()).size(), after.size());
    dlg->answers.push_back(platform::Answer::No);
    f.reject();
}

// A message box is a window of its own: while it is up it is the active window and has the
// focus. Once it is closed the window below becomes active again only when the window system
// says so, after the code that showed the box has gone on (the test then activates it).
class FocusTakingDialogs : public platform::ScriptedDialogs {
public:
    // The focus is taken before the text is recorded, so the caller gets control back with the
    // focus already gone from the form, as after a real box.
    void message(const QString& text, platform::MsgKind kind) override {
        takeFocus();
        ScriptedDialogs::message(text, kind);
    }
    platform::Answer abortRetryIgnore(const QString& text) override {
        takeFocus();
        return ScriptedDialogs::abortRetryIgnore(text);
    }

private:
    static void takeFocus() {
        auto* box = new QWidget;
        auto* ok = new QPushButton(Q("OK"), box);
        box->show();
        (void)QTest::qWaitForWindowExposed(box);
        // Makes the box the active window directly, without depending on a window manager, so that
        // the form really loses its activation.
        QApplication::setActiveWindow(box);
        ok->setFocus();
        // Closed: the box is gone, and no window is active until the window system says so.
        box->hide();
        // Deletion is left to the event loop, so the box and its focused button still exist while
        // the code that raised the message carries on. The button goes with its parent.
        box->deleteLater();
    }
};

TEST_F(EditFormOnScreen, TheGridKeepsTheFocusAfterARefusedAnalysis) {
    // Puts the focus-taking dialogs in place for this test and puts the previous ones back on any
    // way out, including a failed ASSERT. It is declared before the form and so destroyed after
    // it, which means the form never outlives the dialogs it was tested with.
    struct Installed {
        FocusTakingDialogs* boxes = new FocusTakingDialogs;
        // Members are initialised in the order they are declared, so boxes already points to the
        // new object here. Ownership passes to the platform layer; boxes remains as a plain
        // pointer for reading the texts, valid until the destructor swaps the old dialogs in
        // again.
        std::unique_ptr<platform::Dialogs> old = platform::setDialogs(std::unique_ptr<platform::Dialogs>(boxes));
        ~Installed() { platform::setDialogs(std::move(old)); }
    } installed;
    FocusTakingDialogs* boxes = installed.boxes;
    TEditMaterialFrm f;
    f.SetMode(emEdit);
    open(f);
    platform::DataGrid* g = f.grdChemElements;
    const int row = rowOf(f, Q("MN"));
    ASSERT_GT(row, 0);
    ASSERT_NE(row, f.BalanceRow());
    const QString before = g->Cells(1, row);
    // An error of 0 means that no message is expected. The refused value has to come first: the
    // cell is compared with the text read once before the loop, and the accepted 0.5 changes it.
    struct Case { const char* typed; int error; } cases[] = {{"150", 70}, {"0.5", 0}};
    for (const Case& c : cases) {
        boxes->clear();
        g->setFocus();
        g->FocusCell(1, row);
        QApplication::processEvents();
        ASSERT_TRUE(g->ShowInplaceEdit());
        // Empties the editor, so that the typed digits form the whole value and are not added to
        // the old one.
        g->SetEditorText(QString());
        // The keys go to whatever has the focus, which is the editor just opened inside the grid.
        // The widget is looked up again for Return in case the focus has moved.
        QTest::keyClicks(QApplication::focusWidget(), Q(c.typed));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The window system gives the window back its activation.
        QApplication::processEvents(); // the box goes
        QApplication::setActiveWindow(&f);
        QApplication::processEvents();
        if (c.error) {
            // Only the first 20 characters are looked for, so the rest of the message is free to
            // differ.
            EXPECT_TRUE(boxes->texts().join(Q(" | ")).contains(GetZynErr(c.error, Q("2")).left(20)))
                << boxes->texts().join(Q(" | ")).toStdString();
            EXPECT_EQ(g->Cells(1, row), before);
        } else {
            EXPECT_EQ(boxes->count(), 0) << boxes->texts().join(Q(" | ")).toStdString();
        }
        QWidget* now = QApplication::focusWidget();
        // Either the grid itself or a widget inside it, such as its cell editor, may hold the
        // focus. No focus at all counts as a failure, and the message names the widget that has it
        // instead.
        EXPECT_TRUE(now == g || (now && g->isAncestorOf(now)))
            << c.typed << ": " << (now ? now->metaObject()->className() : "nothing") << " in "
            << (now && now->parentWidget() ? now->parentWidget()->objectName().toStdString() : std::string());
    }
    f.reject();
}

TEST_F(EditFormOnScreen, TheBalanceAnalysisShowsFiveDecimals) {
    // At least one digit, a point and exactly five digits, with nothing around them: 99.17000
    // matches, while 99.17 and -0.50000 do not.
    const QRegularExpression five(Q("^[0-9]+\\.[0-9]{5}$"));
    TEditMaterialFrm f;
    // Checked before any record is loaded, so this is the text the form starts with.
    EXPECT_EQ(f.edtBalanceAnalysis->text(), Q("100.00000"));
    f.SetMode(emEdit);
    open(f);
    ASSERT_NE(f.CurrentMaterial(), nullptr);
    EXPECT_TRUE(five.match(f.edtBalanceAnalysis->text()).hasMatch()) << f.edtBalanceAnalysis->text().toStdString();
    // The tolerance allows for the rounding to five decimals on the screen and for the record's
    // own precision.
    EXPECT_NEAR(f.edtBalanceAnalysis->Value(), f.CurrentMaterial()->Balan(), 1e-4);
    const int row = rowOf(f, Q("MN"));
    ASSERT_GT(row, 0);
    // Changing an element makes the form work out the balance anew, a second way for the text to
    // be written, and one that has to keep the same format.
    ASSERT_TRUE(f.grdChemElements->SetCellValidated(1, row, Q("0.17")));
    EXPECT_TRUE(five.match(f.edtBalanceAnalysis->text()).hasMatch()) << f.edtBalanceAnalysis->text().toStdString();
    f.reject();
    // A new record: the plant's default balance of 100.
    TEditMaterialFrm add;
    TFenroTuq rec;
    rec.SetDefaults();
    rec.SetName_X(Q("NEWMAT"));
    rec.SetBalan(100);
    add.EditOne(Q("NEWMAT"), Q("L1"), evtAlreadyLoadedFocused, &rec, false);
    add.SetMode(emAdd);
    open(add);
    EXPECT_EQ(add.edtBalanceAnalysis->text(), Q("100.00000"));
    add.reject();
}

// Builds the expected files first, by making the same changes to a freshly loaded collection and
// saving it to a folder of its own. The form then makes the changes through its controls, and both
// results are compared byte for byte, so a change to any other field or record would show up too.
TEST_F(EditFormOnScreen, SavingWritesTheRecordTheSortOutputAndMovesOn) {
    TEditMaterialFrm f;
    f.SetMode(emEdit);
    open(f);
    ASSERT_NE(f.CurrentMaterial(), nullptr);
    // Copied now, because the form moves on to the next record after the save while the status
    // text still names this one.
    const QString name = f.CurrentMaterial()->Name_X(), lot = f.CurrentMaterial()->Lot();
    // What the library writes for the expected record: the stored one with the two changes.
    TFenroTuqs expected;
    ASSERT_TRUE(expected.LoadFromDataFile(dm->DatFile()));
    // A reference into the collection, not a copy: the changes below reach the expected files
    // because the collection itself is saved.
    TFenroTuq& e = *expected.GetItemsByNameLot(name, lot);
    const int mnRow = rowOf(f, Q("MN"));
    ASSERT_GT(mnRow, 0);
    const int mnIdx = e.ElmtIdx(Q("MN"));
    ASSERT_GT(mnIdx, 0);
    const float oldMn = e.Anal(mnIdx);
    e.SetAnal(mnIdx, 0.4f);
    // The balance takes up what the element gives or takes. If MN goes from 0.35 to 0.4, the
    // balance falls by 0.05. The old analysis had to be read before SetAnal() replaced it.
    e.SetBalan(e.Balan() + oldMn - 0.4f);
    e.SetLoc(Q("YARD-C"));
    // The comment count follows the comment lines shown.
    if (!e.Coment(1).trimmed().isEmpty()) e.SetNcom(1);
    // Tested after the first line, so a text in the second line gives 2 even if the first is
    // blank. With both blank, the stored count stays.
    if (!e.Coment(2).trimmed().isEmpty()) e.SetNcom(2);
    // Runs once the analysis and the balance are set, since it works on the record as it stands at
    // this point.
    DfpCmp(DfpDatTuqs, e, DirectTuq);
    const QString expDir = tmp.path() + Q("/expected");
    ASSERT_TRUE(QDir().mkpath(expDir));
    ASSERT_TRUE(expected.SaveToDataAndPtrFile(expDir + Q("/Fenro.tuq"), expDir + Q("/Matptr.tuq")));
    // With the old pointer file gone, the comparison below can succeed only if the save writes a
    // new one.
    QFile::remove(dm->PtrFile());
    const QStringList logBefore = fileLines(monthly());

    // The user types the analysis and the location, then OK.
    EXPECT_TRUE(f.grdChemElements->SetCellValidated(1, mnRow, Q("0.4")));
    // The balance on the screen must follow as soon as the cell is accepted, before anything is
    // saved.
    EXPECT_NEAR(f.edtBalanceAnalysis->Value(), double(e.Balan()), 1e-4);
    typeAndLeave(f.edtLocation, Q("YARD-C"));
    EXPECT_TRUE(f.Dirty());
    f.bttnOK->click();
    EXPECT_EQ(dlg->count(), 0) << dlg->texts().join(Q(" | ")).toStdString();

    EXPECT_EQ(firstDifference(bytesOf(dm->DatFile()), bytesOf(expDir + Q("/Fenro.tuq"))), std::string());
    EXPECT_EQ(firstDifference(bytesOf(dm->PtrFile()), bytesOf(expDir + Q("/Matptr.tuq"))),
              std::string()); // rebuilt
    EXPECT_TRUE(QFile::exists(IncludeTrailingPathDelimiter(ZynIni.UserDir()) + Q("sortn.out")));
    QStringList codes;
    // Skips the lines that were there before, so the codes collected come from this test's changes
    // alone.
    for (const QString& l : fileLines(monthly()).mid(logBefore.size()))
        codes << l.mid(18, 2);
    EXPECT_TRUE(codes.contains(Q("08"))) << codes.join(Q(",")).toStdString();
    EXPECT_TRUE(codes.contains(Q("20"))) << codes.join(Q(",")).toStdString();
    // The form stays open on the next record with the saved message.
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(f.Dirty());
    // One step on from record 1, where the form opened.
    EXPECT_EQ(f.MatIndex(), 2);
    EXPECT_EQ(f.StatusText(0), Q("Material: %1 - %2 has been saved.").arg(TrimRight(name), TrimRight(lot)));
    f.reject();
}

// Paging away from a changed record saves it first. The test covers a save that is refused, saves
// that succeed in both directions, and paging without changes at both ends of the range.
TEST_F(EditFormOnScreen, NextWithUnsavedChangesStaysWhenTheSaveIsRefused) {
    TEditMaterialFrm f;
    f.SetMode(emEdit);
    open(f);
    ASSERT_GT(f.MaterialList().Count(), 3);
    f.seRecordNo->setValue(2);
    const QString shown = f.edtMaterialName->text();
    // A blank name is refused by the checks before the save: PgDn stays with the edits.
    f.edtMaterialName->setText(QString());
    // setText() does not count as typing by the user, so the changed state is set by hand. Without
    // it PgDn would have no reason to save.
    f.SetDirty(true);
    QTest::keyClick(f.edtMaterialName, Qt::Key_PageDown);
    EXPECT_EQ(f.MatIndex(), 2);
    EXPECT_TRUE(f.Dirty());
    EXPECT_EQ(f.edtMaterialName->text(), QString());
    EXPECT_EQ(f.edtMaterialName->ValidationText(), Q("Enter a Material Name"));
    // Saved: PgDn lands on the record after the one the user was on, PgUp on the one before.
    f.edtMaterialName->setText(shown);
    typeAndLeave(f.edtTagTallyNumber, Q("T9"));
    QTest::keyClick(f.edtTagTallyNumber, Qt::Key_PageDown);
    // Saving with OK moves on by one record of its own accord. Paging must not add its own step to
    // that: from 2 the form has to land on 3, not on 4.
    EXPECT_EQ(f.MatIndex(), 3);
    EXPECT_FALSE(f.Dirty());
    typeAndLeave(f.edtTagTallyNumber, Q("T8"));
    QTest::keyClick(f.edtTagTallyNumber, Qt::Key_PageUp);
    EXPECT_EQ(f.MatIndex(), 2);
    // Back on record 2, the tag typed before PgDn is shown again, so it was really kept by the
    // save.
    EXPECT_EQ(f.edtTagTallyNumber->text(), Q("T9"));
    // Without changes: no wrap-around, and a number beyond the list is put back.
    f.seRecordNo->setValue(1);
    QTest::keyClick(f.edtTagTallyNumber, Qt::Key_PageUp);
    EXPECT_EQ(f.MatIndex(), 1);
    f.seRecordNo->setValue(f.MaterialList().Count() + 5);
    // Five beyond the end is refused as a whole: the box goes back to record 1, where the form
    // was, and does not stop at the last record.
    EXPECT_EQ(f.seRecordNo->value(), 1);
    // Esc does not close a form paging through a list.
    QTest::keyClick(f.edtTagTallyNumber, Qt::Key_Escape);
    EXPECT_TRUE(f.isVisible());
    f.reject();
}

TEST_F(EditFormOnScreen, AnAccuracyBeyondTheListShowsNoChoiceAndIsKeptBySaving) {
    QString name[2], lot[2];
    {
        // A first form finds out which two records come up as numbers 1 and 2 in the form's own
        // sort order. Names and lots are copied out, because the list goes with this form at the
        // end of the block, before the file is changed.
        TEditMaterialFrm probe;
        probe.SetMode(emEdit);
        open(probe);
        ASSERT_GT(probe.MaterialList().Count(), 2);
        for (int i = 0; i < 2; ++i) {
            name[i] = probe.MaterialList().Items(i)->pMaterialData->Name_X();
            lot[i] = probe.MaterialList().Items(i)->pMaterialData->Lot();
        }
        probe.reject();
    }
    {
        TFenroTuqs mats;
        ASSERT_TRUE(mats.LoadFromDataFile(dm->DatFile()));
        // The combo box numbers its choices from 0, so an accuracy of 2 is entry 2. The 6 given to
        // the second record lies outside the list and shows as -1, no choice.
        mats.GetItemsByNameLot(name[0], lot[0])->SetAcurcy(2);
        mats.GetItemsByNameLot(name[1], lot[1])->SetAcurcy(6);
        ASSERT_TRUE(mats.SaveToDataAndPtrFile(dm->DatFile(), dm->PtrFile()));
    }
    TEditMaterialFrm f;
    f.SetMode(emEdit);
    open(f);
    EXPECT_EQ(f.cmbSolutionAccuracy->currentIndex(), 2);
    f.seRecordNo->setValue(2);
    // Makes sure that record 2 is the one given the 6; the checks after it would otherwise look at
    // the wrong material.
    ASSERT_EQ(f.edtMaterialName->text(), TrimRight(name[1]));
    EXPECT_EQ(f.cmbSolutionAccuracy->currentIndex(), -1);
    // An unrelated change, so that there is something to save while the accuracy itself is left
    // alone.
    typeAndLeave(f.edtTagTallyNumber, Q("T6"));
    f.bttnOK->click();
    EXPECT_EQ(dlg->count(), 0) << dlg->texts().join(Q(" | ")).toStdString();
    TFenroTuqs after;
    ASSERT_TRUE(after.LoadFromDataFile(dm->DatFile()));
    const TFenroTuq* m = after.GetItemsByNameLot(name[1], lot[1]);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Tag().trimmed(), Q("T6"));
    // The -1 of the combo box must not find its way into the record; the stored value stays as
    // long as the user chooses nothing.
    EXPECT_EQ(m->Acurcy(), 6);
    f.reject();
}

TEST_F(EditFormOnScreen, AForeignElementIsShownReadOnlyAndKeptBySaving) {
    {
        TFenroTuqs mats;
        ASSERT_TRUE(mats.LoadFromDataFile(dm->DatFile()));
        TFenroTuq* m = mats.Items(0);
        // Stops at the first live record, since the form has to be able to open it.
        for (int i = 0; i < mats.Count() && !m->IsLive(); ++i)
            m = mats.Items(i);
        // Elements count from 1, so the raised count is also the index of the new last element.
        // With 10 elements before, ZR becomes number 11.
        m->SetNel(quint16(m->Nel() + 1));
        m->SetElmt(m->Nel(), Q("ZR"));
        m->SetAnal(m->Nel(), 0.05f);
        // Lowered by the 0.05 given to ZR, so the analysis adds up to the same total as before.
        m->SetBalan(m->Balan() - 0.05f);
        ASSERT_TRUE(mats.SaveToDataAndPtrFile(dm->DatFile(), dm->PtrFile()));
        // Directs the form to this record; open() passes the options on, so they have to be filled
        // in before it is called.
        opts.SelectMaterialName = m->Name_X().trimmed();
        opts.SelectLot = m->Lot().trimmed();
    }
    TEditMaterialFrm f;
    f.SetMode(emEdit);
    open(f);
    const int row = rowOf(f, Q("ZR"));
    // The plant's own elements take rows 1 to PlantRows(). An element that belongs only to the
    // record comes after them.
    ASSERT_GT(row, f.PlantRows());
    EXPECT_TRUE(f.grdChemElements->ReadOnly(1, row));
    const QString name = f.CurrentMaterial()->Name_X(), lot = f.CurrentMaterial()->Lot();
    typeAndLeave(f.edtTagTallyNumber, Q("T1"));
    f.bttnOK->click();
    EXPECT_EQ(dlg->count(), 0) << dlg->texts().join(Q(" | ")).toStdString();
    TFenroTuqs after;
    ASSERT_TRUE(after.LoadFromDataFile(dm->DatFile()));
    const TFenroTuq* m = after.GetItemsByNameLot(name, lot);
    ASSERT_NE(m, nullptr);
    EXPECT_GT(m->ElmtIdx(Q("ZR")), 0);
    EXPECT_EQ(m->Tag().trimmed(), Q("T1"));
    f.reject();
}

// Here the form works on a record the caller owns. Changes go back through the pointer given to
// EditOne(), and the caller alone decides whether they reach the file.
TEST_F(EditFormOnScreen, TheCallersRecordTakesTheChangesAndNothingIsWritten) {
    TFenroTuqs mats;
    ASSERT_TRUE(mats.LoadFromDataFile(dm->DatFile()));
    // A copy, so the loaded collection stays apart from what the form changes.
    TFenroTuq rec = *mats.Items(0);
    const QByteArray before = bytesOf(dm->DatFile());
    TEditMaterialFrm f;
    f.EditOne(rec.Name_X(), rec.Lot(), evtAlreadyLoadedFocused, &rec, false);
    f.SetMode(emEdit);
    open(f);
    EXPECT_FALSE(f.gbSelectRecord->isVisible());
    typeAndLeave(f.edtLocation, Q("YARD-Z"));
    // The close question's Yes copies the changes and leaves the form open, no longer dirty.
    dlg->answers.push_back(platform::Answer::Yes);
    f.bttnCancel->click();
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(f.Dirty());
    // Yes has already filled the caller's record at this point, before OK is pressed.
    EXPECT_EQ(rec.Loc().trimmed(), Q("YARD-Z"));
    // OK then closes with OK.
    f.bttnOK->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), mrOk);
    EXPECT_EQ(bytesOf(dm->DatFile()), before);
}

TEST_F(EditFormOnScreen, UserSetupRunsPralvetAndTakesTheSettingsOnlyOnOne) {
    TEditMaterialFrm f;
    f.SetMode(emEdit);
    open(f);
    const QString bin = tmp.path() + Q("/bin");
    ASSERT_TRUE(QDir().mkpath(bin));
    const QString stub = bin + Q("/Pralvet");
    const QByteArray oldPath = qgetenv("PATH");
    // The folder with the stub goes to the front, so it is found before any installed program of
    // that name. The change applies to the whole test process, and the old value is put back at
    // the end of the test.
    qputenv("PATH", bin.toLocal8Bit() + ":" + oldPath);
    for (int code : {1, 0}) {
        QFile s(stub);
        ASSERT_TRUE(s.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The script writes its arguments to a file and ends with the given code, so one run shows
        // both how the program is called and how its exit code is taken. The file is overwritten
        // each time and holds the arguments of the last run.
        s.write(QStringLiteral("#!/bin/sh\necho \"$@\" > \"%1/args\"\nexit %2\n")
                    .arg(bin)
                    .arg(code)
                    .toLocal8Bit());
        s.close();
        // Without the execute permission the stub could not be started.
        s.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        f.mnuAbtSetup->trigger();
    }
    // Read straight after the triggers, so the menu action has to wait for the program to end. One
    // run returned 1 and one returned 0; a total of 1 shows that the second changed nothing.
    EXPECT_EQ(f.SettingsUpdates(), 1); // only the run that ended with 1
    QFile args(bin + Q("/args"));
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    // The switch and the program name form one argument, with no blank between them.
    EXPECT_EQ(QString::fromLocal8Bit(args.readAll()).trimmed(), Q("-App") + Prog.AppName);
    // A missing program is reported and changes nothing.
    QFile::remove(stub);
    dlg->clear();
    f.mnuAbtSetup->trigger();
    EXPECT_EQ(f.SettingsUpdates(), 1);
    EXPECT_TRUE(shownContains(Q("Unable to start"))) << dlg->texts().join(Q(" | ")).toStdString();
    EXPECT_TRUE(f.isVisible());
    qputenv("PATH", oldPath);
    f.reject();
}

TEST_F(EditFormOnScreen, HelpTopicOfTheFocusedField) {
    TEditMaterialFrm f;
    f.SetMode(emEdit);
    open(f);
    // The three check boxes share one help topic, so each has to lead to the same text.
    struct Case { QWidget* control; int topic; const char* file; } cases[] = {
        {f.edtBalanceElement, 23, "o"}, {f.cbCharge, 29, "c"}, {f.cbIntermediate, 29, "c"}, {f.cbFinal, 29, "c"}};
    for (const Case& c : cases) {
        // Needed in particular for the check boxes: with a shared topic, the text left by the
        // previous case would satisfy the check for the next one.
        dlg->clear();
        c.control->setFocus();
        QApplication::processEvents();
        // The help depends on the field with the focus, so a control that could not take it would
        // make the result meaningless.
        ASSERT_TRUE(c.control->hasFocus()) << c.control->objectName().toStdString();
        QTest::keyClick(c.control, Qt::Key_F1);
        EXPECT_TRUE(shownContains(GetZynHelp(c.topic, Q(c.file), false).left(20)))
            << c.control->objectName().toStdString() << ": " << dlg->texts().join(Q(" | ")).toStdString();
    }
    f.reject();
}

TEST_F(EditFormOnScreen, F4FlagsTheClickedElementAsTrampAndF6BuildsAComposite) {
    TEditMaterialFrm f;
    f.SetMode(emEdit);
    open(f);
    platform::DataGrid* g = f.grdChemElements;
    const int cu = rowOf(f, Q("CU"));
    ASSERT_GT(cu, 0);
    // The grid counts its heading as row 0 but the model behind it does not, hence the row less
    // one. The click goes to the viewport, the part of a Qt item view that takes the mouse.
    const QRect cell = g->visualRect(g->model()->index(cu - 1, 0));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    g->setFocus();
    QApplication::processEvents();
    QTest::keyClick(g, Qt::Key_F4);
    EXPECT_EQ(g->Cells(0, cu), Q("CU*"));
    EXPECT_TRUE(f.Dirty());
    // F4 works as a switch: the second press takes the star off again. The row number found
    // earlier is used, as the starred symbol would no longer be found by rowOf().
    QTest::keyClick(g, Qt::Key_F4);
    EXPECT_EQ(g->Cells(0, cu), Q("CU"));
    // The balance row is never flagged.
    const int fe = f.BalanceRow();
    ASSERT_GT(fe, 0);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier,
                      g->visualRect(g->model()->index(fe - 1, 0)).center());
    g->setFocus();
    QTest::keyClick(g, Qt::Key_F4);
    EXPECT_EQ(g->Cells(0, fe).trimmed(), Q("FE"));

    // F6: one row of 100 percent of another material gives its analysis.
    TBuildCompositeFrm::OnShown = [](TBuildCompositeFrm& d) {
        platform::DataGrid* c = d.grdAssignMatCodes;
        c->SetCellValidated(TBuildCompositeFrm::colName, 1, Q("HMS2"));
        c->SetCellValidated(TBuildCompositeFrm::colLot, 1, Q("L1002"));
        c->SetCellValidated(TBuildCompositeFrm::colPct, 1, Q("100"));
        d.btnOKClick();
        if (d.isVisible()) d.reject();
    };
    // The dialog opens, is filled in by the hook above and closes again, all within this key
    // press. The hook also rejects a dialog that OK left open, so the test cannot hang there.
    QTest::keyClick(g, Qt::Key_F6);
    EXPECT_TRUE(f.pnlCompositeChemAlert->isVisible());
    TFenroTuqs mats;
    ASSERT_TRUE(mats.LoadFromDataFile(dm->DatFile()));
    const TFenroTuq* hms2 = mats.GetItemsByNameLot(Q("HMS2"), Q("L1002"));
    ASSERT_NE(hms2, nullptr);
    for (const QString& el : {Q("C"), Q("MN"), Q("CU"), Q("NI"), Q("SN")})
        EXPECT_NEAR(ChemValue(g->Cells(1, rowOf(f, el))), hms2->ValByElmt(el), 1e-5) << el.toStdString();
    // A single row of 100 percent means no averaging: the balance, like the elements above, must
    // equal that of the chosen material.
    EXPECT_NEAR(f.edtBalanceAnalysis->Value(), hms2->Balan(), 1e-4);
    EXPECT_TRUE(f.edtMaterialComment2->text().contains(Q("Fenro>HMS2")));
    dlg->answers.push_back(platform::Answer::No);
    f.reject();
}

TEST_F(EditFormOnScreen, AFailedWriteKeepsTheEditsAndTheOldFile) {
    TEditMaterialFrm f;
    f.SetMode(emEdit);
    open(f);
    const QByteArray before = bytesOf(dm->DatFile());
    typeAndLeave(f.edtTagTallyNumber, Q("T5"));
    // A full disk: no file may grow beyond 4 KB while OK runs.
    struct rlimit oldLimit {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the form can report.
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit full = oldLimit;
    // Only the soft limit is lowered. The hard limit stays, which is what allows the old value to
    // be set again afterwards.
    full.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    dlg->clear();
    f.bttnOK->click();
    // Limit and signal are put back before the checks, so that only the save runs under them.
    setrlimit(RLIMIT_FSIZE, &oldLimit);
    signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(shownContains(Q("ERROR: Saving Material"))) << dlg->texts().join(Q(" | ")).toStdString();
    EXPECT_TRUE(f.Dirty());
    EXPECT_EQ(f.edtTagTallyNumber->text(), Q("T5"));
    EXPECT_EQ(bytesOf(dm->DatFile()), before);
    dlg->answers.push_back(platform::Answer::No);
    f.reject();
}

TEST_F(EditFormOnScreen, ARecordDeletedMeanwhileIsReportedAndNothingIsWritten) {
    TEditMaterialFrm f;
    f.SetMode(emEdit);
    open(f);
    const QString name = TrimRight(f.CurrentMaterial()->Name_X()),
                  lot = TrimRight(f.CurrentMaterial()->Lot());
    typeAndLeave(f.edtTagTallyNumber, Q("T6"));
    // Another program deletes the material.
    TFenroTuqs other;
    ASSERT_TRUE(other.LoadFromDataFile(dm->DatFile()));
    // The record is not taken out of the collection but saved with an Nptr of 0, so the form has
    // to notice the change in a record that is still there.
    other.GetItemsByNameLot(name, lot)->SetNptr(0);
    ASSERT_TRUE(other.SaveToDataAndPtrFile(dm->DatFile(), dm->PtrFile()));
    // Taken after the other program's write, so equality later means that the form added nothing
    // to that state.
    const QByteArray before = bytesOf(dm->DatFile());
    dlg->clear();
    f.bttnOK->click();
    EXPECT_TRUE(
        shownContains(Q("Another program changed or deleted \"%1 - %2\"; nothing was saved.").arg(name, lot)))
        << dlg->texts().join(Q(" | ")).toStdString();
    EXPECT_EQ(bytesOf(dm->DatFile()), before);
    EXPECT_TRUE(f.Dirty());
    EXPECT_EQ(f.edtTagTallyNumber->text(), Q("T6"));
    dlg->answers.push_back(platform::Answer::No);
    f.reject();
}

// The material file cannot be read at the save (a folder in its place): the form says why,
// writes nothing, keeps the edits and stays dirty; it does not write the records it held into
// the new file (that branch is only for a file that is really absent).
TEST_F(EditFormOnScreen, AFileThatCannotBeReadAtTheSaveWritesNothing) {
    TEditMaterialFrm f;
    f.SetMode(emEdit);
    open(f);
    typeAndLeave(f.edtTagTallyNumber, Q("T7"));
    const QString data = dm->DatFile();
    const QByteArray before = bytesOf(data);
    ASSERT_TRUE(QFile::rename(data, data + Q(".away")));
    // The path exists but cannot be opened as a file, which sets this case apart from a file that
    // is absent.
    ASSERT_TRUE(QDir().mkdir(data));
    dlg->clear();
    f.bttnOK->click();
    EXPECT_TRUE(shownContains(Q("is a folder"))) << dlg->texts().join(Q(" | ")).toStdString();
    EXPECT_TRUE(f.Dirty());
    EXPECT_EQ(f.edtTagTallyNumber->text(), Q("T7"));
    EXPECT_TRUE(QFileInfo(data).isDir());
    // Once the file is back, the same OK saves the edits onto it.
    ASSERT_TRUE(QDir().rmdir(data));
    ASSERT_TRUE(QFile::rename(data + Q(".away"), data));
    // Shows that the failed save did not reach the file that was moved aside either, before the
    // second OK writes to it.
    EXPECT_EQ(bytesOf(data), before);
    dlg->clear();
    f.bttnOK->click();
    EXPECT_FALSE(f.Dirty()) << dlg->texts().join(Q(" | ")).toStdString();
    TFenroTuqs after;
    ASSERT_TRUE(after.LoadFromDataFile(data));
    int tagged = 0;
    for (int i = 0; i < after.Count(); ++i)
        if (after.Items(i)->IsLive() && after.Items(i)->Tag().trimmed() == Q("T7")) ++tagged;
    // Exactly one live record carries the tag, so the second save neither missed the record nor
    // spread the tag to others.
    EXPECT_EQ(tagged, 1);
    dlg->answers.push_back(platform::Answer::No);
    f.reject();
}

// ---- the composite dialog ----

class CompositeOnScreen : public EditFormOnScreen {
protected:
    // The two materials differ only in name, carbon and balance, which keeps the expected averages
    // easy to work out. They are written to the file, not just held in memory, because the dialog
    // checks names and lots against what is on file.
    void SetUp() override {
        EditFormOnScreen::SetUp();
        // Two materials with carbon 0.2 and 0.7 in the material file.
        TFenroTuqs mats;
        ASSERT_TRUE(mats.LoadFromDataFile(dm->DatFile()));
        for (auto [name, c] : {std::pair{Q("CMPA"), 0.2f}, std::pair{Q("CMPB"), 0.7f}}) {
            TFenroTuq* m = mats.Add();
            m->SetDefaults();
            m->SetName_X(name);
            m->SetLot(Q("L1"));
            m->SetNel(1);
            m->SetElmt(1, Q("C"));
            m->SetAnal(1, c);
            m->SetBal(Q("FE"));
            // Carbon and iron make up the whole: 99.8 for CMPA and 99.3 for CMPB.
            m->SetBalan(100 - c);
        }
        ASSERT_TRUE(mats.SaveToDataAndPtrFile(dm->DatFile(), dm->PtrFile()));
    }
};

TEST_F(CompositeOnScreen, RowsOfSixtyAndFortyPercentAverageTheirCarbon) {
    // A free-standing grid takes the place of the form's chemistry grid. Row 0 is the heading, so
    // three rows hold two elements. Its carbon of 0.9 must not show up in the result, which comes
    // from the assigned rows alone.
    platform::DataGrid chem;
    chem.SetColCount(2);
    chem.SetRowCount(3);
    chem.SetCells(0, 1, Q("C"));
    chem.SetCells(1, 1, Q("0.9"));
    chem.SetCells(0, 2, Q("FE"));
    chem.SetCells(1, 2, Q("99.1"));
    TBuildCompositeFrm f;
    f.SetParentChems(&opts, Q("PARENT"), Q("P1"), chem, Q("FE"));
    EXPECT_EQ(f.windowTitle(), Q("Build Composite / Analysis"));
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    platform::DataGrid* g = f.grdAssignMatCodes;
    EXPECT_EQ(g->Cells(TBuildCompositeFrm::colFile, 1), Q("Material File"));
    EXPECT_FALSE(f.btnOK->isEnabled());

    // Row 1 typed: name, lot, 60; moving down gives row 2 the default choice.
    EXPECT_TRUE(g->SetCellValidated(TBuildCompositeFrm::colName, 1, Q("cmpa")));
    EXPECT_EQ(g->Cells(TBuildCompositeFrm::colName, 1), Q("CMPA")); // as stored
    EXPECT_TRUE(g->SetCellValidated(TBuildCompositeFrm::colLot, 1, Q("L1")));
    // The percent is filled in with 0 as soon as name and lot make a pair, a starting value that
    // the user may not enter: the 0 typed below is refused.
    EXPECT_EQ(g->Cells(TBuildCompositeFrm::colPct, 1), Q("0"));
    EXPECT_FALSE(g->SetCellValidated(TBuildCompositeFrm::colPct, 1, Q("101")));
    EXPECT_FALSE(g->SetCellValidated(TBuildCompositeFrm::colPct, 1, Q("0")));
    EXPECT_TRUE(g->SetCellValidated(TBuildCompositeFrm::colPct, 1, Q("60")));
    EXPECT_TRUE(f.btnOK->isEnabled());
    // What is left of 100 after the 60 of row 1.
    EXPECT_EQ(f.edRemTotlPct->text(), Q("40"));
    // The key has to reach the grid itself, with row 1 as the current row, for Down to move on to
    // row 2.
    g->FocusCell(TBuildCompositeFrm::colFile, 1);
    g->setFocus();
    QTest::keyClick(g, Qt::Key_Down);
    EXPECT_EQ(g->Cells(TBuildCompositeFrm::colFile, 2), Q("Material File"));
    // A name that is not on file is refused.
    EXPECT_FALSE(g->SetCellValidated(TBuildCompositeFrm::colName, 2, Q("NOSUCH")));
    EXPECT_TRUE(g->SetCellValidated(TBuildCompositeFrm::colName, 2, Q("CMPB")));
    EXPECT_TRUE(g->SetCellValidated(TBuildCompositeFrm::colLot, 2, Q("L1")));
    EXPECT_TRUE(g->SetCellValidated(TBuildCompositeFrm::colPct, 2, Q("40")));
    EXPECT_EQ(f.edRunningTotal->text(), Q("100"));
    EXPECT_EQ(f.edRemTotlPct->text(), Q("0"));

    f.btnOK->click();
    EXPECT_EQ(f.result(), int(QDialog::Accepted));
    ASSERT_NE(f.pResultMrgMat(), nullptr);
    const TFenroTuq& r = *f.pResultMrgMat();
    const int c = r.ElmtIdx(Q("C"));
    ASSERT_GT(c, 0);
    // 60 percent of 0.2 is 0.12 and 40 percent of 0.7 is 0.28, together 0.4.
    EXPECT_NEAR(r.Anal(c), 0.4f, 1e-5f);
    EXPECT_EQ(r.Bal().trimmed(), Q("FE"));
    // 60 percent of 99.8 is 59.88 and 40 percent of 99.3 is 39.72, together 99.6, so carbon and
    // balance again make 100.
    EXPECT_NEAR(r.Balan(), 99.6f, 1e-4f);
}

// A row whose name or lot changes holds the material of the new pair or none: a pair that is
// not on file is refused, and a row left without a lot contributes nothing, so the composite
// never averages the material the row held before.
TEST_F(CompositeOnScreen, ARowChangedToAnotherPairHoldsThatPairOrNone) {
    {
        TFenroTuqs mats; // CMPC is on file with lot L2 only
        ASSERT_TRUE(mats.LoadFromDataFile(dm->DatFile()));
        TFenroTuq* m = mats.Add();
        m->SetDefaults();
        m->SetName_X(Q("CMPC"));
        m->SetLot(Q("L2"));
        m->SetNel(1);
        m->SetElmt(1, Q("C"));
        m->SetAnal(1, 0.5f);
        m->SetBal(Q("FE"));
        m->SetBalan(99.5f);
        ASSERT_TRUE(mats.SaveToDataAndPtrFile(dm->DatFile(), dm->PtrFile()));
    }
    using F = TBuildCompositeFrm;
    // All cases start from CMPA, L1 and 100 percent and change one cell. A refused text must leave
    // the three cells as they were; a blanked lot is accepted but takes the percent with it.
    struct Case {
        const char* what;
        int col;
        const char* text;
        bool accepted;
        const char* name; // the row afterwards
        const char* lot;
        const char* pct;
        float carbon; // the composite's carbon; -1: OK refuses (nothing contributes)
    } cases[] = {
        {"another name on file with the lot", F::colName, "cmpb", true, "CMPB", "L1", "100", 0.7f},
        {"a name on file, but not with this lot", F::colName, "CMPC", false, "CMPA", "L1", "100", 0.2f},
        {"a lot not on file with the name", F::colLot, "L2", false, "CMPA", "L1", "100", 0.2f},
        {"the lot blanked", F::colLot, "", true, "CMPA", "", "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::DataGrid chem;
        chem.SetColCount(2);
        chem.SetRowCount(2);
        chem.SetCells(0, 1, Q("C"));
        chem.SetCells(1, 1, Q("0.9"));
        // A new dialog for each case, so that nothing assigned in one can help the next.
        TBuildCompositeFrm f;
        f.SetParentChems(&opts, Q("PARENT"), Q("P1"), chem, Q("FE"));
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        platform::DataGrid* g = f.grdAssignMatCodes;
        EXPECT_TRUE(g->SetCellValidated(F::colName, 1, Q("CMPA")));
        EXPECT_TRUE(g->SetCellValidated(F::colLot, 1, Q("L1")));
        EXPECT_TRUE(g->SetCellValidated(F::colPct, 1, Q("100")));
        EXPECT_EQ(g->SetCellValidated(c.col, 1, QString::fromLatin1(c.text)), c.accepted);
        EXPECT_EQ(g->Cells(F::colName, 1), QString::fromLatin1(c.name));
        EXPECT_EQ(g->Cells(F::colLot, 1), QString::fromLatin1(c.lot));
        EXPECT_EQ(g->Cells(F::colPct, 1), QString::fromLatin1(c.pct));
        dlg->clear();
        // Called directly, since a click on a disabled button does nothing. With the lot blanked,
        // the handler itself has to refuse the total of 0.
        f.btnOKClick();
        if (c.carbon < 0) {
            EXPECT_TRUE(f.isVisible());
            EXPECT_TRUE(shownContains(Q("INVALID: The total percent 0 must be in range [1..100%]")));
            f.reject();
            continue;
        }
        ASSERT_EQ(f.result(), int(QDialog::Accepted));
        const TFenroTuq& r = *f.pResultMrgMat();
        EXPECT_NEAR(r.Anal(r.ElmtIdx(Q("C"))), c.carbon, 1e-5f);
        // Sixteen characters from position 23 of the second comment line name the source, for
        // example Fenro>CMPB. This checks the material by name as well as by its carbon.
        EXPECT_EQ(r.Coment(2).mid(23, 16).trimmed(), Q("Fenro>") + QString::fromLatin1(c.name));
    }
}

TEST_F(CompositeOnScreen, ATotalAboveOneHundredKeepsTheDialogOpen) {
    platform::DataGrid chem;
    chem.SetColCount(2);
    chem.SetRowCount(1);
    TBuildCompositeFrm f;
    f.SetParentChems(&opts, Q("PARENT"), Q("P1"), chem, Q("FE"));
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    platform::DataGrid* g = f.grdAssignMatCodes;
    // No key moves down to row 2 in this test, so its file choice is filled in by hand.
    g->SetCells(TBuildCompositeFrm::colFile, 2, Q("Material File"));
    for (int row : {1, 2}) {
        EXPECT_TRUE(g->SetCellValidated(TBuildCompositeFrm::colName, row, Q("CMPA")));
        EXPECT_TRUE(g->SetCellValidated(TBuildCompositeFrm::colLot, row, Q("L1")));
    }
    EXPECT_TRUE(g->SetCellValidated(TBuildCompositeFrm::colPct, 1, Q("60")));
    // Each percent is within range on its own and is accepted by its cell. Only the sum, 60 + 41 =
    // 101, is too much, so the refusal has to come from the total.
    EXPECT_TRUE(g->SetCellValidated(TBuildCompositeFrm::colPct, 2, Q("41")));
    EXPECT_FALSE(f.btnOK->isEnabled());
    // The button is already disabled, so the handler is called directly to show that it checks the
    // total itself and keeps the dialog open.
    f.btnOKClick();
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(shownContains(Q("INVALID: The total percent 101 must be in range [1..100%]")))
        << dlg->texts().join(Q(" | ")).toStdString();
    f.reject();
}

} // namespace
