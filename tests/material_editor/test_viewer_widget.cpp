// The material viewer on a real screen (a private X server, see
// tests/support/run_under_xvfb.sh), over a fresh sample installation: the selector's choices
// and the windows it opens (range prompt, element ranges, edit form in view mode, the grid),
// and the grid itself: its layouts, sort, description, search, keys (F1, F6, Alt+F3, Esc)
// and the chemistry export.
#include "DataModuleTestEnv.h"
#include "dmFenro.h"
#include "messages/uZynUtils.h"
#include "platform/DataGrid.h"
#include "platform/Shell.h"
#include "records/uMatPtrTuq.h"
#include "uChemPrintOptions.h"
#include "uChemSelectionCriteria.h"
#include "uEvalGradeSelect.h"
#include "uMaterialEditor.h"
#include "uMatlViewerGrid.h"
#include "uRangePrompt.h"
#include "uSearchOutput.h"
#include "uSelectChems.h"
#include "uSelectFieldsExport.h"
#include "uTickGrid.h"
#include "uViewMaterialSelector.h"
#include "util/uJxUtils.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

using namespace testing_support;
using namespace viewgrid;

namespace {

QString Q(const char* s) { return QString::fromUtf8(s); }

bool waitShown(QWidget& w) {
    if (!QTest::qWaitForWindowExposed(&w)) return false;
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

// Runs Step on the next modal window of type T once it is on the screen; a window of that
// type that never comes fails the test through the count the caller checks.
template <class T> void onNextModal(std::function<void(T&)> Step) {
    auto* timer = new QTimer;
    timer->setInterval(20);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, Step, tries] {
        auto* w = dynamic_cast<T*>(QApplication::activeModalWidget());
        if (!w || !w->isVisible()) {
            if (++*tries > 500) timer->deleteLater(); // 10 s
            return;
        }
        timer->stop();
        timer->deleteLater();
        Step(*w);
    });
    timer->start();
}

class ViewerOnScreen : public DataModuleTest {
protected:
    void SetUp() override {
        DataModuleTest::SetUp();
        if (HasFatalFailure()) return;
        options.SetFileType(ftMaterial);
        options.SetSort(QStringLiteral("Material Name"));
        options.SingleSelectRecordsBy()->FilterName = Q("Select All Records");
        dlg->clear();
    }
    void TearDown() override {
        TViewMaterialsFrm::OnShown = nullptr;
        TViewMaterialSelectorFrm::OnShown = nullptr;
        TEditMaterialFrm::OnShown = nullptr;
        DataModuleTest::TearDown();
    }
    static QStringList column(const TViewMaterialsFrm& w, int c) {
        QStringList out;
        for (int r = 1; r < w.grdViewMaterials->RowCount(); ++r)
            out << w.grdViewMaterials->Cells(c, r).trimmed();
        return out;
    }
    static int rowOf(const TViewMaterialsFrm& w, const char* name) {
        for (int r = 1; r < w.grdViewMaterials->RowCount(); ++r)
            if (w.grdViewMaterials->Cells(colName, r) == Q(name)) return r;
        return -1;
    }
    // Opens the grid as the selector does and runs the steps once its rows are loaded.
    int runGrid(bool chemistry, const std::function<void(TViewMaterialsFrm&)>& steps) {
        TViewMaterialsFrm::OnShown = [steps](TViewMaterialsFrm& w) {
            if (!waitShown(w)) ADD_FAILURE() << "the grid was not shown";
            steps(w);
            if (w.isVisible()) w.done(QDialog::Rejected);
        };
        TViewMaterialsFrm grid;
        grid.Mode = emView;
        grid.pEditOptions = &options;
        grid.pFilterChemistries = &ranges;
        grid.ViewChemistry = chemistry;
        return grid.exec();
    }
    TFenroOptions options;
    TFilterChemList ranges;
    platform::ScopedRecordingShell shell;
};

} // namespace

TEST_F(ViewerOnScreen, SummaryGridSortsSearchesAndPassesTheRowToUsability) {
    bool ran = false;
    QString usedName, usedLot;
    runGrid(false, [&](TViewMaterialsFrm& w) {
        ran = true;
        platform::DataGrid* g = w.grdViewMaterials;
        EXPECT_EQ(w.windowTitle(), Q("View Materials - Summary Report"));
        EXPECT_EQ(g->ColCount(), 10);
        EXPECT_EQ(g->FixedCols(), 3);
        EXPECT_TRUE(g->IsHiddenColumn(colDesc));
        // The twelve live materials by name, numbered from 1.
        const QStringList names = column(w, colName);
        ASSERT_EQ(names.size(), 12);
        EXPECT_EQ(names.first(), Q("BUSHL"));
        EXPECT_EQ(names.last(), Q("SHRED"));
        EXPECT_FALSE(names.contains(Q("TURN")));
        EXPECT_EQ(column(w, colRecord).last(), Q("12"));
        EXPECT_EQ(g->Cells(colAvail, 1), Q("Y-es"));
        EXPECT_EQ(g->Cells(colLoc, rowOf(w, "LIME")).trimmed(), Q("SILO-1"));

        // The description shown: one more fixed column, sorted again.
        w.cbShowDescription->setChecked(true);
        EXPECT_FALSE(g->IsHiddenColumn(colDesc));
        EXPECT_EQ(g->FixedCols(), 4);
        EXPECT_EQ(g->Cells(colDesc, rowOf(w, "LIME")).trimmed(), Q("Burnt lime"));
        w.cbShowDescription->setChecked(false);
        EXPECT_TRUE(g->IsHiddenColumn(colDesc));
        EXPECT_EQ(g->FixedCols(), 3);

        // Typing searches names; Next goes on and wraps round to the first match.
        QTest::keyClicks(w.edtSearch, Q("fe"));
        EXPECT_EQ(g->Row(), rowOf(w, "FECR"));
        w.btnNext->click();
        EXPECT_EQ(g->Row(), rowOf(w, "FEMN"));
        w.btnNext->click();
        w.btnNext->click();
        EXPECT_EQ(g->Row(), rowOf(w, "FESI75"));
        w.btnNext->click();
        EXPECT_EQ(g->Row(), rowOf(w, "FECR"));
        // Lot: "h33" begins the alloys' lots; choosing the radio searches at once.
        w.edtSearch->setText(Q("h3302"));
        w.rbLot->setChecked(true);
        EXPECT_EQ(g->Row(), rowOf(w, "FESI75"));
        w.rbName->setChecked(true);

        // Alt+F3 puts the focus into the search box with its text selected.
        g->setFocus();
        QTest::keyClick(&w, Qt::Key_F3, Qt::AltModifier);
        EXPECT_TRUE(w.edtSearch->hasFocus());
        EXPECT_EQ(w.edtSearch->selectedText(), w.edtSearch->text());

        // F1: help text 83 of "c".
        dlg->clear();
        QTest::keyClick(&w, Qt::Key_F1);
        ASSERT_GE(dlg->count(), 1);
        EXPECT_TRUE(dlg->texts().first().contains(GetZynHelp(83, QStringLiteral("c"))));

        // F4: the detail report of the current row.
        const QString spool = QDir::current().filePath(QStringLiteral("Spool.txt"));
        g->setFocus();
        g->FocusCell(g->FixedCols(), rowOf(w, "HMS2"));
        QTest::keyClick(&w, Qt::Key_F4);
        QStringList report = FileLines(spool);
        ASSERT_GE(report.size(), 5);
        EXPECT_TRUE(report[3].startsWith(Q("     Material Name        [HMS2      ]"))) << report[3].toStdString();
        // Alt+F5: the raw material report of all rows; the summary offers no elements and
        // prints each material's quantity under "Weight", not its account.
        int offered = -1;
        onNextModal<TChemPrintOptFrm>([&](TChemPrintOptFrm& d) {
            offered = d.grdElements->RowCount() - 1;
            d.btnOK->click();
        });
        QTest::keyClick(&w, Qt::Key_F5, Qt::AltModifier);
        EXPECT_LE(offered, 1); // the empty spare row at most
        report = FileLines(spool);
        const QStringList hms1 = report.filter(Q(". HMS1       L1001"));
        ASSERT_EQ(hms1.size(), 1) << report.join(Q("\n")).toStdString();
        EXPECT_EQ(hms1[0], Q("    7. HMS1       L1001        250,000 "));
        EXPECT_EQ(report.filter(QRegularExpression(Q("^ +[0-9]+\\. "))).size(), 12);

        // F6 on HMS2: the usability window gets that row's name and lot.
        EXPECT_TRUE(waitShown(w));
        g->setFocus();
        g->FocusCell(g->FixedCols(), rowOf(w, "HMS2"));
        onNextModal<TEvalGradeSelectFrm>([&](TEvalGradeSelectFrm& f) {
            usedName = f.pMaterial;
            usedLot = f.pLot;
            f.reject();
        });
        QTest::keyClick(&w, Qt::Key_F6);
        // Esc closes the grid.
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_TRUE(ran);
    EXPECT_EQ(usedName, Q("HMS2"));
    EXPECT_EQ(usedLot, Q("L1002"));
}

TEST_F(ViewerOnScreen, AClickInTheFixedColumnsMakesTheRowCurrentForF4) {
    // The user clicks the row's fixed cells (its number, name or lot) as the screen shows
    // them; F4 then reports that row.
    struct Case { bool chemistry; int col; const char* name; } cases[] = {
        {false, colName, "HMS2"}, {false, colRecord, "LIME"}, {true, colLot, "FEMN"}, {true, colName, "BUSHL"}};
    for (const Case& c : cases) {
        QString reported;
        int current = -1, wanted = -2;
        runGrid(c.chemistry, [&](TViewMaterialsFrm& w) {
            platform::DataGrid* g = w.grdViewMaterials;
            ASSERT_LT(c.col, g->FixedCols());
            wanted = rowOf(w, c.name);
            ASSERT_GT(wanted, 0);
            // Start elsewhere: on another row, in a column that is not fixed.
            g->setFocus();
            g->FocusCell(g->FixedCols(), wanted == 1 ? 2 : 1);
            const QRect cell = g->visualRect(g->model()->index(wanted - 1, c.col));
            const QPoint at = g->viewport()->mapTo(g, cell.center());
            QWidget* hit = g->childAt(at);
            ASSERT_NE(hit, nullptr);
            QTest::mouseClick(hit, Qt::LeftButton, Qt::NoModifier, hit->mapFrom(g, at));
            QApplication::processEvents();
            current = g->Row();
            QTest::keyClick(&w, Qt::Key_F4);
            const QStringList report = FileLines(QDir::current().filePath(QStringLiteral("Spool.txt")));
            if (report.size() > 3) reported = report[3];
        });
        EXPECT_EQ(current, wanted) << c.name;
        EXPECT_TRUE(reported.startsWith(Q("     Material Name        [%1").arg(Q(c.name).leftJustified(10))))
            << c.name << ": " << reported.toStdString();
    }
}

TEST_F(ViewerOnScreen, SpreadsheetSortsByTheNamedFieldAndExports) {
    options.SetSort(Q("Location"));
    bool ran = false;
    QStringList offered;
    runGrid(true, [&](TViewMaterialsFrm& w) {
        ran = true;
        platform::DataGrid* g = w.grdViewMaterials;
        EXPECT_EQ(g->FixedCols(), 4);
        EXPECT_EQ(g->Cells(Col_Chem_Weight, 0), Q("Weight"));
        EXPECT_EQ(g->ColWidths(Col_Chem_Weight), 75);
        // Sorted by the materials' location (BAY-1, BIN-03 .. YARD-B), not by a weight or
        // element column.
        const QStringList names = column(w, colName);
        ASSERT_EQ(names.size(), 12);
        EXPECT_EQ(names.first(), Q("PIGIRON")); // BAY-1
        EXPECT_EQ(names[1], Q("FEMN"));        // BIN-03
        EXPECT_EQ(names.last(), Q("SHRED")); // YARD-B, after BUSHL in file order
        EXPECT_EQ(names[10], Q("BUSHL"));
        const int hms1 = rowOf(w, "HMS1");
        EXPECT_EQ(g->Cells(Col_Chem_Weight, hms1), Q("250,000"));
        const int cCol = Col_Chem_Start + int(DM->ChemSymbolList().indexOf(Q("C"), 0));
        EXPECT_EQ(g->Cells(cCol, hms1), Q("0.2500"));
        EXPECT_TRUE(w.ChemWithValueList().contains(Q("C")));

        // Alt+F5 with C chosen: the weight and the analysis of each row.
        onNextModal<TChemPrintOptFrm>([&](TChemPrintOptFrm& d) {
            for (int r = 1; r < d.grdElements->RowCount(); ++r)
                if (d.grdElements->Cells(1, r) == Q("C")) d.grdElements->SetCheckBoxState(0, r, true);
            d.btnOK->click();
        });
        w.mnuPrintAll->trigger();
        EXPECT_TRUE(waitShown(w));
        const QStringList report = FileLines(QDir::current().filePath(QStringLiteral("Spool.txt")));
        const QStringList line = report.filter(Q(". HMS1       L1001"));
        ASSERT_EQ(line.size(), 1);
        EXPECT_TRUE(line[0].endsWith(Q("250,000   0.25000"))) << line[0].toStdString();

        // Export: every offered element ticked; one line per row.
        onNextModal<TSelectChemsFrm>([&](TSelectChemsFrm& d) {
            for (int r = 1; r < d.grdElements->RowCount(); ++r)
                offered << d.grdElements->Cells(1, r);
            d.grdElements->SetCheckBoxColumn(0, true);
            d.btnOK->click();
        });
        w.mnuExportExcel->trigger();
    });
    EXPECT_TRUE(ran);
    EXPECT_FALSE(offered.isEmpty());
    const QStringList lines = FileLines(ZynUsr() + QStringLiteral("spread.csv"));
    ASSERT_EQ(lines.size(), 13);
    EXPECT_TRUE(lines[0].startsWith(Q("Name,Lot,Description,Class,Weight,Cost/Lb,Recv,")));
    EXPECT_TRUE(lines[1].startsWith(Q("PIGIRON,L2001,")));
    // The report was opened as text, then the export with its program.
    ASSERT_EQ(shell->calls.size(), 2u);
    EXPECT_EQ(shell->calls[1].program, ZynUsr() + QStringLiteral("spread.csv"));
}

TEST_F(ViewerOnScreen, SelectorWritesTheChoicesPromptsAndOpensTheViews) {
    int grids = 0, forms = 0;
    QStringList gridNames;
    TViewMaterialsFrm::OnShown = [&](TViewMaterialsFrm& w) {
        ++grids;
        EXPECT_EQ(w.Mode, emView);
        gridNames = column(w, colName);
        w.done(QDialog::Rejected);
    };
    TEditMaterialFrm::OnShown = [&](TEditMaterialFrm& f) {
        ++forms;
        EXPECT_EQ(f.Mode(), emView);
        EXPECT_EQ(f.pEditOptions, &options);
        f.done(QDialog::Rejected);
    };
    bool ran = false;
    TViewMaterialSelectorFrm::OnShown = [&](TViewMaterialSelectorFrm& s) {
        ran = true;
        EXPECT_TRUE(waitShown(s));
        EXPECT_EQ(s.windowTitle(), Q("View Materials"));
        EXPECT_EQ(s.rbAverage->isEnabled(), DM->DirEdSpecialOptionAvgMatl()); // special option 19
        EXPECT_TRUE(s.rbMaterial->isChecked());
        EXPECT_EQ(s.rgReportStyles->checkedButton()->text(), Q("Chemistry Spreadsheet"));
        EXPECT_EQ(s.rgSelectBy->checkedButton()->text(), Q("Select All Records"));
        EXPECT_EQ(s.rgSort->checkedButton()->text(), Q("Material Name"));

        // A range by material name: the prompt's values go into the filter, the grid lists
        // the two HMS materials.
        s.rgSelectBy->button(0)->setChecked(true);
        s.rgSort->button(3)->setChecked(true); // Lot Number
        s.rgReportStyles->button(2)->setChecked(true);
        onNextModal<TRangePromptFrm>([](TRangePromptFrm& p) {
            p.edBegin->setText(Q("HMS"));
            p.btnOK->click();
        });
        s.btnOK->click();
        EXPECT_EQ(grids, 1);
        EXPECT_EQ(gridNames, (QStringList{Q("HMS1"), Q("HMS2")}));
        EXPECT_EQ(options.FileType(), ftMaterial);
        EXPECT_EQ(options.SingleSelectRecordsBy()->FilterName, Q("Material Name"));
        EXPECT_EQ(options.SingleSelectRecordsBy()->BeginningValue, Q("HMS"));
        EXPECT_EQ(options.SingleSelectRecordsBy()->EndingValue, Q("HMS"));
        EXPECT_EQ(options.Sort(), Q("Lot Number"));
        EXPECT_TRUE(s.isVisible()); // the selector stays open

        // Cancel in the prompt opens nothing.
        onNextModal<TRangePromptFrm>([](TRangePromptFrm& p) { p.reject(); });
        s.btnOK->click();
        EXPECT_EQ(grids, 1);

        // Cancel in the element ranges opens nothing either.
        s.rgSelectBy->button(5)->setChecked(true);
        onNextModal<TChemSelectionCriteriaFrm>([](TChemSelectionCriteriaFrm& c) { c.reject(); });
        s.btnOK->click();
        EXPECT_EQ(grids, 1);

        // The detail style pages through the records in the edit form in view mode.
        s.rgSelectBy->button(8)->setChecked(true);
        s.rgReportStyles->button(0)->setChecked(true);
        s.btnOK->click();
        EXPECT_EQ(forms, 1);
        EXPECT_EQ(grids, 1);
        s.btnCancel->click();
    };
    TViewMaterialSelectorFrm sel;
    sel.pEditOptions = &options;
    EXPECT_EQ(sel.exec(), QDialog::Rejected);
    EXPECT_TRUE(ran);
}

// "Select Data to Export" by keyboard alone: Space ticks the current row of a tick grid, the
// arrows move in it, Tab goes on from each grid to the next control, and so on to OK.
TEST_F(ViewerOnScreen, SelectDataToExportByKeyboardAlone) {
    TFenroOptions opts;
    TSelectFieldsExportFrm f(nullptr, &opts, {Q("C"), Q("MN"), Q("SI")}, tmp.path());
    f.show();
    ASSERT_TRUE(waitShown(f));
    f.grdSelectFields->setFocus();
    QApplication::processEvents();
    const auto key = [](Qt::Key k) {
        QTest::keyClick(QApplication::focusWidget(), k);
        QApplication::processEvents();
    };
    ASSERT_EQ(QApplication::focusWidget(), f.grdSelectFields);
    // The grid starts on its header box: ticks every row, then clears them.
    key(Qt::Key_Space);
    EXPECT_TRUE(RowTicked(f.grdSelectFields, 5));
    key(Qt::Key_Space);
    EXPECT_FALSE(RowTicked(f.grdSelectFields, 5));
    key(Qt::Key_Down);
    key(Qt::Key_Space); // the first field
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_Space); // the third
    key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), f.grdElements);
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_Space); // MN
    key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), f.cbSaveSelections);
    key(Qt::Key_Space);
    key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), f.edSelectionName);
    QTest::keyClicks(f.edSelectionName, Q("Keys"));
    // Shift+Tab goes back from the name to the box, and from the box into the element grid.
    key(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), f.cbSaveSelections);
    key(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), f.grdElements);
    for (int i = 0; i < 10 && QApplication::focusWidget() != f.btnOK; ++i)
        key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), f.btnOK);
    key(Qt::Key_Space);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    const QStringList labels = searchout::ExportColumnLabels();
    EXPECT_EQ(opts.ExportFields(), (QStringList{labels.at(0), labels.at(2)}));
    EXPECT_EQ(opts.ExportElements(), QStringList{Q("MN")});
    EXPECT_TRUE(QFile::exists(tmp.path() + Q("/seaKeys.opt")));
}
