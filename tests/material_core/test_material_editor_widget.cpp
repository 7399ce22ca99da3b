// The material edit form and the composite dialog on a real screen (a private X server, see
// tests/support/run_under_xvfb.sh), on the sample installation: field checks typed and left
// with Tab, the change log they write, view and add mode, the empty list, and a composite of
// two rows.
#include "StartupTestEnv.h"
#include "config/uDirectTuq.h"
#include "dmFenro.h"
#include "iMatLog.h"
#include "messages/udmZynMsgsDb.h"
#include "records/uFenroTuq.h"
#include "uBuildComposite.h"
#include "uFenroOptions.h"
#include "uLookupList.h"
#include "uMatLog.h"
#include "uMaterialEditor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace testing_support;

namespace {

QString Q(const char* s) {
    return QString::fromUtf8(s);
}

QStringList fileLines(const QString& name) {
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList out;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (!l.trimmed().isEmpty()) out << QString::fromLatin1(l).trimmed();
    return out;
}

class EditFormOnScreen : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        QString why;
        ASSERT_TRUE(sample::MakeSampleInstallation(tmp.path(), &why)) << why.toStdString();
        ASSERT_TRUE(QDir::setCurrent(tmp.path()));
        m_oldMsgs = dmZynMsgsDb;
        dmZynMsgsDb = nullptr;
        msgs = std::make_unique<TdmZynMsgsDb>();
        dm = std::make_unique<TDM>();
        ASSERT_TRUE(dm->IsConfigured());
        // No reason form for cost changes in these tests.
        DirectTuq.SetSpOpt(61, Q("n"));
        opts.SetFileType(ftMaterial);
        opts.SetSort(Q("Material Name"));
        dlg->clear();
    }
    void TearDown() override {
        TEditMaterialFrm::OnShown = nullptr;
        TBuildCompositeFrm::OnShown = nullptr;
        TfLookupList::OnShown = nullptr;
        dm.reset();
        msgs.reset();
        dmZynMsgsDb = m_oldMsgs;
        StartupTest::TearDown();
    }
    // Shows the form (not modally: the test drives it) and gives it the focus.
    void open(TEditMaterialFrm& f) {
        f.pEditOptions = &opts;
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        f.activateWindow();
        (void)QTest::qWaitForWindowActive(&f);
        QApplication::processEvents();
    }
    // Types a text into a field over what it holds and leaves it with Tab.
    static void typeAndLeave(platform::ValidatedEdit* e, const QString& text) {
        e->setFocus();
        QApplication::processEvents();
        e->selectAll();
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Tab);
        QApplication::processEvents();
    }
    static QString monthly() { return matlog::MonthlyFileName(matlog::CurrentHeaderValues().now); }
    bool shownContains(const QString& text) {
        for (const QString& t : dlg->texts())
            if (t.contains(text)) return true;
        return false;
    }

    std::unique_ptr<TdmZynMsgsDb> msgs;
    std::unique_ptr<TDM> dm;
    TdmZynMsgsDb* m_oldMsgs = nullptr;
    TFenroOptions opts;
};

TEST_F(EditFormOnScreen, EditModeRefusesAnUnknownClassAndLogsAValidOne) {
    TEditMaterialFrm f;
    f.SetMode(emEdit);
    open(f);
    ASSERT_EQ(f.Mode(), emEdit);
    ASSERT_GT(f.MaterialList().Count(), 1);
    EXPECT_EQ(f.MatIndex(), 1);
    EXPECT_EQ(f.windowTitle(), Q("Material"));
    EXPECT_EQ(f.edtTotalRecords->text(), QString::number(f.MaterialList().Count()));
    const QString oldClass = f.edtClassCode->text();
    ASSERT_FALSE(oldClass.isEmpty());
    const QStringList before = fileLines(monthly());

    typeAndLeave(f.edtClassCode, Q("BOGUS"));
    EXPECT_TRUE(shownContains(GetZynErr(96, Q("2")))) << dlg->texts().join(Q(" | ")).toStdString();
    EXPECT_EQ(f.edtClassCode->text(), oldClass);
    EXPECT_EQ(f.edtClassCode->ValidationText(), Q("Enter a valid Class Code"));
    EXPECT_EQ(fileLines(monthly()), before);

    const QString newClass = oldClass.compare(Q("IRON"), Qt::CaseInsensitive) == 0 ? Q("FLUX") : Q("IRON");
    dlg->clear();
    typeAndLeave(f.edtClassCode, newClass);
    EXPECT_EQ(dlg->count(), 0) << dlg->texts().join(Q(" | ")).toStdString();
    const QStringList after = fileLines(monthly());
    ASSERT_EQ(after.size(), before.size() + 1);
    EXPECT_EQ(after.last().mid(18, 2), Q("17")) << after.last().toStdString();
    EXPECT_TRUE(after.last().contains(newClass)) << after.last().toStdString();
    EXPECT_TRUE(f.Dirty());

    // Closing asks about the unsaved change; Cancel keeps the form open.
    dlg->answers.push_back(platform::Answer::Cancel);
    f.bttnCancel->click();
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(shownContains(Q("Do you want to save your changes?")));
    dlg->answers.push_back(platform::Answer::No);
    f.bttnCancel->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), mrClose);
}

TEST_F(EditFormOnScreen, ViewModeIsReadOnlyWithClose) {
    TEditMaterialFrm f;
    f.SetMode(emView);
    open(f);
    EXPECT_EQ(f.Mode(), emView);
    EXPECT_TRUE(f.edtMaterialName->isReadOnly());
    EXPECT_TRUE(f.edtClassCode->isReadOnly());
    EXPECT_FALSE(f.cmbAvailforUse->isEnabled());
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
    EXPECT_EQ(dlg->count(), 0);
}

TEST_F(EditFormOnScreen, AnEmptySelectionShowsTheNoRecordsBoxOnce) {
    TEditMaterialFrm f;
    f.EditOne(Q("NOSUCH"), Q("LOT"), evtLoadOne, nullptr, false);
    f.SetMode(emEdit);
    open(f);
    // Activate again, as the platform does when the box closes.
    f.activateWindow();
    QApplication::processEvents();
    f.hide();
    f.show();
    QApplication::processEvents();
    int boxes = 0;
    for (const QString& t : dlg->texts())
        if (t == Q("No records found in the file requested")) ++boxes;
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(f.Mode(), emView);
    EXPECT_EQ(f.bttnCancel->text(), Q("&Close"));
    EXPECT_EQ(f.edtTotalRecords->text(), Q("0"));
}

TEST_F(EditFormOnScreen, AddModeShowsTheReceivedLabelsAndKeepsTheCollection) {
    TEditMaterialFrm f;
    TFenroTuq rec;
    rec.SetDefaults();
    rec.SetName_X(Q("NEWMAT"));
    rec.SetLot(Q("L1"));
    rec.SetWa(Q("?"));
    f.EditOne(Q("NEWMAT"), Q("L1"), evtAlreadyLoadedFocused, &rec, false);
    f.SetMode(emAdd);
    const int before = FenroTuqs.Count();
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
    EXPECT_EQ(QApplication::focusWidget(), f.edtAvailableQuantity);
    f.reject();
}

TEST_F(EditFormOnScreen, SlugClassFillsTheUnitFields) {
    // A plant with a slug class.
    DirectTuq.SetClas(DirectTuq.Ncl() + 1, Q("SLUG"));
    DirectTuq.SetNcl(DirectTuq.Ncl() + 1);
    TEditMaterialFrm f;
    f.SetMode(emEdit);
    open(f);
    ASSERT_NE(f.CurrentMaterial(), nullptr);
    const float quant = f.CurrentMaterial()->Quant();
    typeAndLeave(f.edtClassCode, Q("slug"));
    EXPECT_EQ(dlg->count(), 0) << dlg->texts().join(Q(" | ")).toStdString();
    // The fields carry the unit weight and name, so that a save keeps them.
    EXPECT_EQ(f.edtUnitName->text(), Q("SLUG"));
    EXPECT_EQ(f.CurrentMaterial()->Unam().trimmed(), Q("SLUG"));
    EXPECT_FLOAT_EQ(f.CurrentMaterial()->Punit(), quant);
    EXPECT_FLOAT_EQ(float(f.edtUnitWeight->Value()), quant);
    dlg->answers.push_back(platform::Answer::No);
    f.reject();
}

TEST_F(EditFormOnScreen, AFileNameChosenFromTheListIsLoggedWithItsOldAndNewValue) {
    TEditMaterialFrm f;
    f.SetMode(emEdit);
    open(f);
    const QString oldFile = f.edtFileName->text();
    ASSERT_EQ(oldFile, Q("INV"));
    // A check that ran before leaves other values in the log record.
    typeAndLeave(f.edtTagTallyNumber, Q("T1"));
    const QStringList before = fileLines(monthly());
    TfLookupList::OnShown = [](TfLookupList& w) {
        for (int r = 1; r < w.grdLookup->RowCount(); ++r)
            if (w.grdLookup->Cells(0, r).trimmed() == Q("AVG")) w.grdLookup->FocusCell(0, r);
        w.Handle_Enter_Key();
    };
    f.edtFileName->setFocus();
    QApplication::processEvents();
    f.Handle_F2_Key();
    EXPECT_EQ(f.edtFileName->text(), Q("AVG"));
    EXPECT_TRUE(f.Dirty());
    const QStringList after = fileLines(monthly());
    ASSERT_EQ(after.size(), before.size() + 1);
    EXPECT_EQ(after.last().mid(18, 2), Q("16")) << after.last().toStdString();
    EXPECT_TRUE(after.last().contains(Q("INV    AVG"))) << after.last().toStdString();
    dlg->answers.push_back(platform::Answer::No);
    f.reject();
}

// ---- the composite dialog ----

class CompositeOnScreen : public EditFormOnScreen {
protected:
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
            m->SetBalan(100 - c);
        }
        ASSERT_TRUE(mats.SaveToDataAndPtrFile(dm->DatFile(), dm->PtrFile()));
    }
};

TEST_F(CompositeOnScreen, RowsOfSixtyAndFortyPercentAverageTheirCarbon) {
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
    EXPECT_EQ(g->Cells(TBuildCompositeFrm::colPct, 1), Q("0"));
    EXPECT_FALSE(g->SetCellValidated(TBuildCompositeFrm::colPct, 1, Q("101")));
    EXPECT_FALSE(g->SetCellValidated(TBuildCompositeFrm::colPct, 1, Q("0")));
    EXPECT_TRUE(g->SetCellValidated(TBuildCompositeFrm::colPct, 1, Q("60")));
    EXPECT_TRUE(f.btnOK->isEnabled());
    EXPECT_EQ(f.edRemTotlPct->text(), Q("40"));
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
    EXPECT_NEAR(r.Anal(c), 0.4f, 1e-5f);
    EXPECT_EQ(r.Bal().trimmed(), Q("FE"));
    EXPECT_NEAR(r.Balan(), 99.6f, 1e-4f);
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
    g->SetCells(TBuildCompositeFrm::colFile, 2, Q("Material File"));
    for (int row : {1, 2}) {
        EXPECT_TRUE(g->SetCellValidated(TBuildCompositeFrm::colName, row, Q("CMPA")));
        EXPECT_TRUE(g->SetCellValidated(TBuildCompositeFrm::colLot, row, Q("L1")));
    }
    EXPECT_TRUE(g->SetCellValidated(TBuildCompositeFrm::colPct, 1, Q("60")));
    EXPECT_TRUE(g->SetCellValidated(TBuildCompositeFrm::colPct, 2, Q("41")));
    EXPECT_FALSE(f.btnOK->isEnabled());
    f.btnOKClick();
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(shownContains(Q("INVALID: The total percent 101 must be in range [1..100%]")))
        << dlg->texts().join(Q(" | ")).toStdString();
    f.reject();
}

} // namespace
