// The pick list and its lookups: the row functions, the duplicate-row search, the lookups on
// the sample installation and on small fixtures (a table of kinds and modes), and the window
// driven in the test process.
#include "GradeEditorEnv.h"
#include "records/uFenroTuq.h"
#include "records/uTeditTuq.h"
#include "uGetClass.h"
#include "uGetCtrlMeth.h"
#include "uGetElement.h"
#include "uGetFile.h"
#include "uGetGrade.h"
#include "uGetMaterialLot.h"
#include "uGetRestrictCode.h"
#include "uGetTEditCode.h"
#include "uGridUtils.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>
#include <QTreeWidget>

using namespace testing_support;

namespace {
QStringList firstTexts(const std::vector<TPickRow>& rows) {
    QStringList l;
    for (const TPickRow& r : rows)
        l << r.texts.value(0);
    return l;
}
} // namespace

// ---- the row functions ----

TEST(PickRows, FillingSwappingSelectingAndReturning) {
    TPickLists l;
    l.ItemSL1 = {"b2  ", "A ", "c1"};
    l.ItemSL2 = {"Beta ", "Alpha", "Gamma"};
    l.ItemSL3 = {"x", "y", "z"};
    auto rows = FillPickRows(l, 2, false);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].texts, (QStringList{"b2", "Beta"})); // trailing blanks removed, two columns
    rows = FillPickRows(l, 3, true);
    EXPECT_EQ(rows[1].texts, (QStringList{"Alpha", "A", "y"}));       // the name view swaps the first two
    EXPECT_EQ(FillPickRows(l, 7, false)[0].texts, QStringList{"b2"}); // 7 counts as 1
    EXPECT_EQ(PickHeaders({"Code", "Name", "Desc"}, 3, true), (QStringList{"Name", "Code", "Desc"}));

    // The chosen entry and the returned texts are those of the lists, whichever view.
    for (bool byName : {false, true}) {
        const auto r = FillPickRows(l, 3, byName);
        EXPECT_EQ(PickItem(r[1], l), QStringLiteral("A ")) << byName; // "A " keeps its blank
        EXPECT_EQ(PickReturnTexts(r[1], l, 3), (QStringList{"A ", "Alpha", "y"})) << byName;
    }

    // The row a value opens at: its code in any letter case, else the first row.
    rows = FillPickRows(l, 2, false);
    EXPECT_EQ(PassedValueRow(rows, l, QStringLiteral(" C1 ")), 2);
    EXPECT_EQ(PassedValueRow(rows, l, QStringLiteral("zz")), 0);
    EXPECT_EQ(PassedValueRow(rows, l, QString()), 0);
    EXPECT_EQ(PassedValueRow({}, l, QStringLiteral("c1")), -1);
}

TEST(PickRows, SortAndIncrementalSearch) {
    TPickLists l;
    l.ItemSL1 = {"b", "C", "a"};
    l.ItemSL2 = {"Zed", "alpha", "Mid"};
    auto rows = FillPickRows(l, 2, false);
    TPickSort s;
    SortPickRows(rows, s, 2);
    EXPECT_EQ(firstTexts(rows), (QStringList{"a", "b", "C"})); // case ignored
    s.click(0);                                                // the same column again: reversed
    EXPECT_TRUE(s.descending);
    SortPickRows(rows, s, 2);
    EXPECT_EQ(firstTexts(rows), (QStringList{"C", "b", "a"}));
    s.click(1); // another column: ascending by it
    EXPECT_EQ(s.column, 1);
    EXPECT_FALSE(s.descending);
    SortPickRows(rows, s, 2);
    EXPECT_EQ(firstTexts(rows), (QStringList{"C", "a", "b"}));
    // A list without that column sorts by its first.
    EXPECT_EQ(s.effectiveColumn(1), 0);
    auto one = FillPickRows(l, 1, false);
    SortPickRows(one, s, 1);
    EXPECT_EQ(firstTexts(one), (QStringList{"a", "b", "C"}));

    // The search starts at the first row and does not wrap.
    rows = FillPickRows(TPickLists{{"10", "100", "20"}, {}, {}, {}}, 1, false);
    EXPECT_EQ(SearchPickRow(rows, QStringLiteral("10")), 0);
    EXPECT_EQ(SearchPickRow(rows, QStringLiteral("2")), 2);
    EXPECT_EQ(SearchPickRow(rows, QStringLiteral("3")), -1);
}

TEST(GridUtils, FindDuplicateRowTable) {
    const TCellTable g = {
        {"El", "Code"}, // header row
        {"C", "m"},     {"mn", "x"}, {"c ", "M"}, {"", ""}, {"", ""},
    };
    struct Case {
        int keyCol, key2Col, row;
        bool found;
        int foundRow;
    } cases[] = {
        {0, -1, 1, true, 3},                        // one key, letter case and trailing blanks ignored
        {0, -1, 3, true, 1},                        // never the row asked about
        {0, -1, 2, false, 0},                       // unique
        {0, 1, 1, true, 3},                         // two keys
        {1, -1, 2, false, 0}, {0, -1, 4, false, 0}, // a blank key finds nothing, though row 5 is blank too
        {0, 1, 4, false, 0},                        // blank keys
        {0, -1, 0, false, 0},                       // the header row's key is not in the rows
    };
    for (const Case& c : cases) {
        int found = 0;
        EXPECT_EQ(FindDuplicateRow(g, c.keyCol, c.key2Col, found, c.row), c.found)
            << c.keyCol << c.key2Col << c.row;
        if (c.found) {
            EXPECT_EQ(found, c.foundRow) << c.row;
        }
    }
}

// ---- the lookups ----

class Lookups : public GradeEditorTest {};

TEST_F(Lookups, CodeTableKindsAndTheIMode) {
    struct Case {
        const char* kind;
        bool exists; // in the sample installation
        const char* caption;
    } cases[] = {
        {"a", true, "Account"},        {"c", false, "Customer "}, {"d", false, "Delay"},
        {"f", true, "Family "},        {"i", false, "Ingot"},     {"l", false, "Lot Numbers"},
        {"m", true, "Material Types"}, {"n", true, "Name"},       {"o", true, "Location"},
        {"r", true, "Reason "},        {"s", false, "Nozzle"},    {"t", false, "Treatment"},
        {"u", false, "Users"},         {"v", true, "Vendor"},     {"F", true, "Family "},
    };
    for (const Case& c : cases) {
        const QString k = QString::fromLatin1(c.kind);
        EXPECT_EQ(GetTEditCode(QStringLiteral("i"), QString(), k), c.exists) << c.kind;
        const auto kind = TEditKindOf(k);
        ASSERT_TRUE(kind.has_value()) << c.kind;
        EXPECT_EQ(kind->caption, QString::fromLatin1(c.caption)) << c.kind;
        EXPECT_EQ(kind->kind, k.toLower().at(0));
    }
    EXPECT_FALSE(TEditKindOf(QStringLiteral("x")).has_value());
    EXPECT_FALSE(GetTEditCode(QStringLiteral("i"), QString(), QStringLiteral("x")));
    // A missing code file: false, no message, no window.
    EXPECT_FALSE(GetTEditCode(QStringLiteral("d"), QString(), QStringLiteral("c")));
    EXPECT_EQ(dlg->count(), 0) << dlg->texts().join('|').toStdString();

    // Only active entries; the name for kind "n".
    TTEditTuqs codes;
    for (const auto& [no, name, status] : {std::tuple{"A1", "N1", 1}, {"A2", "N2", 0}, {"A3", "N3", 1}}) {
        TTEditTuq* e = codes.Add();
        e->SetAcct_No(QString::fromLatin1(no));
        e->SetAcct_Name(QString::fromLatin1(name));
        e->SetAcct_Desc(QStringLiteral("d"));
        e->SetAcct_Status(status);
    }
    EXPECT_EQ(TEditCodePickListSpec(codes, *TEditKindOf(QStringLiteral("a"))).Items.ItemSL1,
              (QStringList{"A1", "A3"}));
    const TPickListSpec n = TEditCodePickListSpec(codes, *TEditKindOf(QStringLiteral("n")));
    EXPECT_EQ(n.Items.ItemSL1, (QStringList{"N1", "N3"}));
    EXPECT_EQ(n.CallingProc, QStringLiteral("uGetTEditCode.n"));
}

TEST_F(Lookups, GradeListLeavesOutDeletedEntriesAndGradesWithoutChargeAims) {
    TPickListSpec s = GradePickListSpec(GrdPtrTuqs, GrdDatTuqs);
    QStringList codes;
    for (const QString& c : s.Items.ItemSL1)
        codes << c.trimmed();
    EXPECT_EQ(codes, (QStringList{"1008", "1045", "4140", "A615"})); // the deleted 1020X is left out
    EXPECT_EQ(s.Items.ItemSL1[0], QStringLiteral("1008      "));     // as the pointer entry holds it
    EXPECT_EQ(s.CallingProc, QStringLiteral("uGetGrade"));
    EXPECT_TRUE(s.UseSearch);

    // A small fixture: no charge aim, a blank flag, a pointer entry without its grade.
    TGrdDatTuqs grades;
    TGrdPtrTuqs ptrs;
    auto add = [&](const char* code, int chargeAims, const char* flag) {
        TGrdDatTuq* g = grades.Add();
        g->SetGcode(QString::fromLatin1(code));
        g->SetGrd_Rec_flag(QStringLiteral("n"));
        g->SetC_Na(chargeAims);
        TGrdPtrTuq* p = ptrs.Add();
        p->Setgrd_ptr_code(QString::fromLatin1(code));
        p->Setgrd_del_flag(QString::fromLatin1(flag));
    };
    add("KEEP", 2, "n");
    add("NOAIM", 0, "n");
    add("BLANK", 1, " ");
    add("DEL", 1, "Y");
    ptrs.Add()->Setgrd_ptr_code(QStringLiteral("ORPHAN"));
    ptrs.Items(ptrs.Count() - 1)->Setgrd_del_flag(QStringLiteral("n"));
    s = GradePickListSpec(ptrs, grades);
    EXPECT_EQ(s.Items.ItemSL1, (QStringList{"KEEP"}));
}

TEST_F(Lookups, PlantLookupsInCheckAndDisplayMode) {
    // GetFile check mode appends each find (texts as the configuration holds them).
    GetFileResult.Result.clear();
    EXPECT_TRUE(GetFile(QStringLiteral("c"), QStringLiteral("scr")));
    EXPECT_EQ(GetFileResult.Selected.trimmed(), QStringLiteral("SCR"));
    EXPECT_TRUE(GetFile(QStringLiteral("c"), QStringLiteral("INV")));
    EXPECT_EQ(GetFileResult.Result.size(), 2);
    EXPECT_EQ(GetFileResult.Result.value(1).trimmed(), QStringLiteral("INV"));
    EXPECT_FALSE(GetFile(QStringLiteral("c"), QStringLiteral("XYZ")));
    EXPECT_TRUE(GetFileResult.Selected.isEmpty());
    EXPECT_FALSE(GetFile(QStringLiteral("c"), QString()));

    // GetClass check mode is always true and empties its result list.
    EXPECT_TRUE(GetClass(QStringLiteral("c"), QStringLiteral("iron")));
    EXPECT_EQ(GetClassResult.Selected.trimmed(), QStringLiteral("IRON"));
    EXPECT_EQ(GetClassResult.Result.replaceInStrings(QRegularExpression(QStringLiteral(" +$")), QString()),
              (QStringList{"IRON", "Pig iron", "l"}));
    EXPECT_TRUE(GetClass(QStringLiteral("c"), QStringLiteral("NOPE")));
    EXPECT_TRUE(GetClassResult.Selected.isEmpty());
    EXPECT_TRUE(GetClassResult.Result.isEmpty());

    EXPECT_EQ(ClassPickListSpec(DirectTuq).HeaderSL,
              (QStringList{"Class Code", "Shop Name", "Control Method"}));
    EXPECT_EQ(FilePickListSpec(DirectTuq).FormCaption, QStringLiteral("File Name"));
    EXPECT_EQ(ElementPickListSpec(DirectTuq).HeaderSL, (QStringList{"Element Symbol"}));
    EXPECT_EQ(ElementPickListSpec(DirectTuq).Items.ItemSL1.size(), DirectTuq.Nelmts());
    const TPickListSpec rc = RestrictCodePickListSpec();
    EXPECT_EQ(rc.Items.ItemSL1, (QStringList{"M", "F", "C", "A ", "L", "V", "T", "O"}));
    EXPECT_EQ(rc.Items.ItemSL2[3], QStringLiteral("Account"));
    const TPickListSpec cm = CtrlMethPickListSpec();
    EXPECT_EQ(cm.Items.ItemSL1, (QStringList{"#", "%"}));
    EXPECT_EQ(cm.Items.ItemSL2[1], QStringLiteral("Percent of the charge"));

    // Empty tables: error 16 of "2"; GetFile false, GetClass true with nothing chosen.
    DirectTuq.SetNf(0);
    DirectTuq.SetNcl(0);
    EXPECT_FALSE(GetFile(QStringLiteral("d"), QString()));
    EXPECT_TRUE(GetClass(QStringLiteral("d"), QString()));
    EXPECT_TRUE(GetClassResult.Selected.isEmpty());
    ASSERT_EQ(dlg->count(), 2);
    for (const QString& t : dlg->texts())
        EXPECT_TRUE(t.contains(QStringLiteral("# 16"))) << t.toStdString();
    DirectTuq.Execute(QString());
}

TEST_F(Lookups, MaterialLotsByKindAndView) {
    EXPECT_EQ(MaterialFileOf(QStringLiteral("M")), QStringLiteral("Fenro.tuq"));
    EXPECT_EQ(MaterialFileOf(QStringLiteral("v")), QStringLiteral("Svgdat.tuq"));
    EXPECT_TRUE(MaterialFileOf(QStringLiteral("x")).isEmpty());
    // A kind outside the table and a missing file: false, no message, the cursor put back.
    EXPECT_FALSE(GetMaterialLot(QStringLiteral("d"), QString(), QStringLiteral("m"), QStringLiteral("x")));
    EXPECT_FALSE(GetMaterialLot(QStringLiteral("d"), QString(), QStringLiteral("m"), QStringLiteral("f")));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(dlg->count(), 0);

    ASSERT_TRUE(FenroTuqs.Execute(home + QStringLiteral("Fenro.tuq"), false));
    const TPickListSpec byName = MaterialLotPickListSpec(FenroTuqs, QStringLiteral("m"));
    const TPickListSpec byLot = MaterialLotPickListSpec(FenroTuqs, QStringLiteral("l"));
    int live = 0;
    for (int i = 0; i < FenroTuqs.Count(); ++i)
        live += FenroTuqs.Items(i)->Nptr() != 0;
    EXPECT_EQ(byName.Items.ItemSL1.size(), live);
    EXPECT_LT(live, FenroTuqs.Count()); // the sample has a deleted material
    EXPECT_EQ(byName.Items.ItemSL1, byLot.Items.ItemSL2);
    EXPECT_EQ(byName.CallingProc, QStringLiteral("uGetMaterialLot.Name"));
    EXPECT_EQ(byLot.CallingProc, QStringLiteral("uGetMaterialLot.Lot"));
    EXPECT_EQ(byLot.HeaderSL.value(0), QStringLiteral("Lot")); // the plant's word for a lot
}

// ---- the window ----

TEST_F(Lookups, GradeListOpensAtAValueAndReturnsTheChosenRow) {
    int shown = 0;
    WhenModal<TfGetItem>([&](TfGetItem* f) {
        ++shown;
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Select a Valid ") + DirectTuq.Aorg().trimmed());
        EXPECT_EQ(f->lblTotalRecords->text(), QStringLiteral("Total Items: 4"));
        EXPECT_EQ(f->SelectedRow(), 1);
        EXPECT_TRUE(f->btnOk->isEnabled());
        EXPECT_TRUE(f->pnlSearch->isVisible());
        QTest::keyClick(f->lvItems, Qt::Key_Return);
    });
    ASSERT_TRUE(GetGrade(QStringLiteral("d"), QStringLiteral("1045")));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(GetGradeResult.Selected.trimmed(), QStringLiteral("1045"));
    ASSERT_EQ(GetGradeResult.Result.size(), 2);
    EXPECT_EQ(GetGradeResult.Result[1].trimmed(), QStringLiteral("Medium carbon"));

    // Cancel: false, empty selected text, the result list as it was.
    WhenModal<TfGetItem>([](TfGetItem* f) { f->btnCancel->click(); });
    EXPECT_FALSE(GetGrade(QStringLiteral("d"), QStringLiteral("nothing")));
    EXPECT_TRUE(GetGradeResult.Selected.isEmpty());
    EXPECT_EQ(GetGradeResult.Result.size(), 2);
}

TEST_F(Lookups, SearchSwapSortAndWidth) {
    WhenModal<TfGetItem>([&](TfGetItem* f) {
        EXPECT_EQ(f->SelectedRow(), 0); // no value matches: the first row
        QTest::keyClicks(f->edtSearch, QStringLiteral("10"));
        EXPECT_EQ(f->SelectedRow(), 0); // the search starts at the first row
        QTest::keyClicks(f->edtSearch, QStringLiteral("4"));
        EXPECT_EQ(f->lvItems->topLevelItem(f->SelectedRow())->text(0), QStringLiteral("1045"));
        EXPECT_FALSE(f->SearchNotFound());
        QTest::keyClicks(f->edtSearch, QStringLiteral("9"));
        EXPECT_TRUE(f->SearchNotFound());
        EXPECT_EQ(f->edtSearch->palette().color(QPalette::Text), QColor(Qt::red));
        // Every cell of the list is centred, as its headers are (in both views).
        const auto centred = [f] {
            for (int r = 0; r < f->lvItems->topLevelItemCount(); ++r)
                for (int c = 0; c < f->lvItems->columnCount(); ++c)
                    if (Qt::Alignment(f->lvItems->topLevelItem(r)->textAlignment(c)) != Qt::AlignCenter) return false;
            return f->lvItems->topLevelItemCount() > 0;
        };
        EXPECT_TRUE(centred());
        // The name view: columns swapped, same entry chosen.
        f->rbName->click();
        EXPECT_TRUE(centred());
        EXPECT_EQ(f->lvItems->headerItem()->text(0), QStringLiteral("Name"));
        EXPECT_EQ(f->lvItems->topLevelItem(0)->text(1).trimmed(),
                  QStringLiteral("4140")); // "CrMo alloy" first
        // A header click sorts by that column; a second click reverses.
        f->SortByColumn(1);
        f->SortByColumn(1);
        EXPECT_EQ(f->lvItems->topLevelItem(0)->text(1), QStringLiteral("A615"));
        f->SelectRow(0);
        f->resize(432, f->height());
        f->btnOk->click();
    });
    ASSERT_TRUE(GetGrade(QStringLiteral("d"), QStringLiteral("zz")));
    EXPECT_EQ(GetGradeResult.Selected.trimmed(), QStringLiteral("A615"));
    EXPECT_EQ(GetGradeResult.Result[0].trimmed(), QStringLiteral("A615")); // code first, as in the code view
    QSettings ini(fGetItem->IniFile(), QSettings::IniFormat);
    EXPECT_EQ(ini.value(QStringLiteral("uGetGrade/Width")).toInt(), 432);

    // The sort stays for the next list; a list without column 2 sorts by its first.
    EXPECT_EQ(fGetItem->Sort().column, 1);
    EXPECT_TRUE(fGetItem->Sort().descending);
    QStringList restrictOrder;
    WhenModal<TfGetItem>([&](TfGetItem* f) {
        for (int i = 0; i < f->lvItems->topLevelItemCount(); ++i)
            restrictOrder << f->lvItems->topLevelItem(i)->text(0);
        // A in the name-sorted list: chosen, returned lower case with its blank.
        for (int i = 0; i < f->lvItems->topLevelItemCount(); ++i)
            if (f->lvItems->topLevelItem(i)->text(0) == QLatin1String("A")) f->SelectRow(i);
        f->btnOk->click();
    });
    ASSERT_TRUE(GetRestrictCode(QStringLiteral("d"), QString()));
    EXPECT_EQ(GetRestrictCodeResult.Selected, QStringLiteral("a "));
    // Descending by the description: Vendor, Material Type, Material, Location, File, Class, bbb, Account.
    EXPECT_EQ(restrictOrder.first(), QStringLiteral("V"));
    EXPECT_EQ(restrictOrder.last(), QStringLiteral("A"));

    // The width is kept per section: the family list has its own, the grade list keeps 432.
    int familyWidth = 0, gradeWidth = 0;
    WhenModal<TfGetItem>([&](TfGetItem* f) {
        familyWidth = f->width();
        EXPECT_EQ(f->windowTitle().trimmed(), QStringLiteral("Family")); // the kind's caption
        f->reject();
    });
    EXPECT_FALSE(GetTEditCode(QStringLiteral("d"), QString(), QStringLiteral("f")));
    WhenModal<TfGetItem>([&](TfGetItem* f) {
        gradeWidth = f->width();
        f->reject();
    });
    GetGrade(QStringLiteral("d"), QString());
    EXPECT_EQ(gradeWidth, 432);
    EXPECT_NE(familyWidth, 432);
    EXPECT_TRUE(ini.contains(QStringLiteral("uGetTEditCode.f/Width")));
}

TEST_F(Lookups, NothingToListSaysSo) {
    TGrdDatTuqs none;
    TPickListSpec s = GradePickListSpec(GrdPtrTuqs, none);
    TLookupOutcome out;
    EXPECT_FALSE(ShowPickList(s, QString(), out));
    EXPECT_EQ(dlg->texts(), QStringList{QStringLiteral("No items to display")});
}
