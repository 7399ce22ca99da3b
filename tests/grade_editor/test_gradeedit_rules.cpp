// The static rules of the grade edit form, as tables: the tabs of each request, what each
// grid offers per cell, when rows are added, the menus per tab and the loaders' texts.
#include "iLodrex.h"
#include "uGradeEditRules.h"

#include <gtest/gtest.h>

using namespace gradeedit;
using platform::EditorType;

namespace {

// Joins the 1-based numbers of the tabs whose flag is set, in ascending order, so a whole set of
// flags can be compared with one string such as "5,6,7". No visible tab gives an empty string.
QString visibleTabs(const TTabChoice& c) {
    QStringList l;
    // Tabs are numbered from 1, so element 0 of the array is skipped and TabCount itself is
    // included; the array therefore needs at least TabCount + 1 elements.
    for (int t = 1; t <= TabCount; ++t)
        if (c.visible[size_t(t)]) l << QString::number(t);
    return l.join(QLatin1Char(','));
}

} // namespace

// Runs a request word and a three-character mask through TabsForRequest and checks both the tabs
// shown and the tab opened first. The first mask character governs tabs 2, 5 and 8, the second 3,
// 6 and 9, the third 4, 7 and 10. Tabs 1, 11 and 12 do not depend on the mask.
TEST(GradeEditRules, TabsOfEveryRequestAndMask) {
    struct Case {
        const char* what;
        const char* cif;
        const char* visible;
        // The tab to open, or 0 for a word that is not a known request. It need not appear in
        // visible: "n" shows no tab of the first twelve and still opens 13.
        int first;
    };
    // Worked example: "aim" covers tabs 5, 6 and 7; the mask " IF" has a blank in its first place,
    // which drops 5, so 6 and 7 remain and 6 opens. A mask character that is missing counts like a
    // blank: "C" keeps 2, 5 and 8 and drops the other two stages.
    const Case cases[] = {
        {"one", "CIF", "1,2,3,4,5,6,7,8,9,10,11,12", 1},
        {"all", "CIF", "1,2,3,4,5,6,7,8,9,10,11,12", 1},
        {"aim", "CIF", "5,6,7", 5},
        {"res", "CIF", "8,9,10", 8},
        {"co", "CIF", "2,3,4", 2},
        {"spe", "CIF", "11", 11},
        {"gen", "CIF", "1", 1},
        {"srp", "CIF", "12", 12},
        {"n", "CIF", "", 13},
        {"3", "CIF", "", 13},
        {"1", "CIF", "", 14},
        {"2", "CIF", "", 14},
        {"del", "CIF", "", 15},
        // "C F": the intermediate tabs only are hidden
        {"one", "C F", "1,2,4,5,7,8,10,11,12", 1},
        {"aim", "C F", "5,7", 5},
        {"res", "C F", "8,10", 8},
        {"co", "C F", "2,4", 2},
        {"spe", "C F", "11", 11},
        {"del", "C F", "", 15},
        // " IF": the charge tabs are hidden, each stage request starts on intermediate
        {"all", " IF", "1,3,4,6,7,9,10,11,12", 1},
        {"aim", " IF", "6,7", 6},
        {"res", " IF", "9,10", 9},
        {"co", " IF", "3,4", 3},
        {"srp", " IF", "12", 12},
        // three blanks: no stage tab; a stage request falls to the final tab
        {"one", "   ", "1,11,12", 1},
        {"spe", "   ", "11", 11},
        {"aim", "   ", "", 7},
        {"res", "   ", "", 10},
        {"co", "   ", "", 4},
        {"gen", "   ", "1", 1},
        {"n", "   ", "", 13},
        // a mask in lower case or too short keeps no stage
        {"one", "cif", "1,11,12", 1},
        {"one", "C", "1,2,5,8,11,12", 1},
        // a word outside the table: the mask's tabs, no tab to open
        {"xyz", "CIF", "1,2,3,4,5,6,7,8,9,10,11,12", 0},
        {"", "C F", "1,2,4,5,7,8,10,11,12", 0},
    };
    for (const Case& c : cases) {
        const TTabChoice t = TabsForRequest(QString::fromLatin1(c.what), QString::fromLatin1(c.cif));
        // The mask is printed in brackets on failure because its blanks carry meaning and would
        // otherwise be lost in the output.
        EXPECT_EQ(visibleTabs(t), QString::fromLatin1(c.visible)) << c.what << " [" << c.cif << "]";
        EXPECT_EQ(t.first, c.first) << c.what << " [" << c.cif << "]";
        // The expected first tab doubles as the expectation for IsKnownRequest, so a case added
        // with first 0 must use a word that function rejects.
        EXPECT_EQ(IsKnownRequest(QString::fromLatin1(c.what)), c.first != 0) << c.what;
    }
}

// HeaderEntry returns an index into TabTable. It differs from the tab number for tab 13 with
// request "3", which borrows entry 19, and for tab 14 with request "2", which borrows entry 18;
// the other pairs tried here return the tab itself.
TEST(GradeEditRules, HeadersOfTabsThirteenAndFourteenFollowTheRequest) {
    EXPECT_EQ(HeaderEntry(13, QStringLiteral("3")), 19);
    EXPECT_EQ(HeaderEntry(13, QStringLiteral("n")), 13);
    EXPECT_EQ(HeaderEntry(14, QStringLiteral("2")), 18);
    EXPECT_EQ(HeaderEntry(14, QStringLiteral("1")), 14);
    EXPECT_EQ(HeaderEntry(5, QStringLiteral("3")), 5);
    // the column counts stay the tab's own; the borrowed headers fit them
    EXPECT_EQ(CommaTextToList(TabTable()[19].sColHdrs).size(), TabTable()[13].iGrdCols);
    EXPECT_EQ(CommaTextToList(TabTable()[18].sColHdrs).size(), TabTable()[14].iGrdCols);
    // The header text of an entry must split into exactly as many items as the entry has columns,
    // or titles and columns would drift apart. The bound is written out, so an entry added after
    // 19 is not covered until it is raised.
    for (int e = 1; e <= 19; ++e)
        EXPECT_EQ(CommaTextToList(TabTable()[size_t(e)].sColHdrs).size(), TabTable()[size_t(e)].iGrdCols)
            << e;
    // These titles contain blanks and line breaks and must still come back as single items, which
    // means they have to be quoted in the table: an unquoted blank separates items, as the next
    // check shows.
    EXPECT_EQ(CommaTextToList(TabTable()[19].sColHdrs),
              (QStringList{QStringLiteral("Record\r\nNumber"), QStringLiteral("ggggg Code"),
                           QStringLiteral("ggggg Name"), QStringLiteral("Evaluation\r\nWeight"),
                           QStringLiteral("Charge\r\nVariance %")}));
    // Traced through the splitter: the blank before the opening quote is skipped, the quoted part
    // keeps its comma and turns each doubled quote into one, the unquoted blank splits x from y,
    // and the trailing comma yields a last empty item. That makes six items.
    EXPECT_EQ(CommaTextToList(QStringLiteral("#,Del, \"a \"\"b\"\", c\",x y,")),
              (QStringList{QStringLiteral("#"), QStringLiteral("Del"), QStringLiteral("a \"b\", c"),
                           QStringLiteral("x"), QStringLiteral("y"), QString()}));
}

// Asks four functions about the same cell: editor type, editor properties, number format and
// alignment. They are checked separately because one does not follow from another: column 3 of tab
// 12 has a plain text editor with a "%.2f" format, while column 3 of tab 13 under "3" has a number
// editor with no format.
TEST(GradeEditRules, EditorsFormatsAndAlignmentPerCell) {
    const QString limits = QStringLiteral("0,1,2,3,4,5,6,7,8,9,*,.,+");
    // The vertical flag is part of each constant because alignments are compared for equality; a
    // function returning the horizontal flag alone would fail.
    constexpr auto L = Qt::AlignLeft | Qt::AlignVCenter;
    constexpr auto R = Qt::AlignRight | Qt::AlignVCenter;
    constexpr auto C = Qt::AlignHCenter | Qt::AlignVCenter;
    struct Case {
        int tab;
        const char* req;
        // Row 0 is the title row and data rows start at 1. On tab 1 the row selects the rule,
        // since each row there holds a different field; on the other tabs listed it is the column
        // that does.
        int row, col;
        EditorType editor;
        int maxLen;
        const char* itemsOrChars; // items joined by "|" for a list, else the valid characters
        const char* format;       // "" none
        Qt::Alignment align;
    };
    // The request matters as well as the tab for 13 and 14. Column 3 of tab 13 is left-aligned
    // text of up to 10 characters for "n", but a right-aligned number for "3"; column 6 of tab 14
    // is a Y/N list for "1" and a text of 5 characters for "2".
    const Case cases[] = {
        // tab 1: the rows of the general information
        {1, "one", 1, 1, EditorType::Normal, 10, "", "", R},
        {1, "one", 2, 1, EditorType::Normal, 15, "", "", R},
        {1, "one", 3, 1, EditorType::Number, 0, "", "%d", R},
        {1, "one", 4, 1, EditorType::Float, 0, "", "%.5f", R},
        {1, "one", 5, 1, EditorType::Float, 0, "", "%.2f", R},
        {1, "one", 6, 1, EditorType::Float, 0, "", "%.2f", R},
        {1, "one", 7, 1, EditorType::Float, 0, "", "%.5f", R},
        {1, "one", 8, 1, EditorType::Normal, 6, "", "", R},
        {1, "one", 9, 1, EditorType::ComboList, 0, "Y|N", "", R},
        {1, "one", 10, 1, EditorType::Float, 0, "", "%d", R},
        {1, "one", 11, 1, EditorType::Normal, 5, "", "", R},
        {1, "one", 12, 1, EditorType::ComboList, 0, " |CR|FE", "", R},
        {1, "one", 0, 1, EditorType::Normal, 0, "", "", C},
        {1, "one", 4, 0, EditorType::Normal, 0, "", "", C},
        // comments
        {3, "one", 1, 1, EditorType::Normal, 50, "", "", L},
        // aims
        {6, "one", 1, 1, EditorType::CheckBox, 0, "", "", C},
        {6, "one", 1, 2, EditorType::Normal, 0, "", "", C},
        {6, "one", 1, 3, EditorType::ValidChars, 0, "0,1,2,3,4,5,6,7,8,9,*,.,+", "%.5f", R},
        {6, "one", 1, 4, EditorType::ValidChars, 0, "0,1,2,3,4,5,6,7,8,9,*,.,+", "%.5f", R},
        {6, "one", 1, 5, EditorType::Float, 0, "", "%n", R},
        {6, "one", 1, 6, EditorType::Float, 0, "", "%.5n", R},
        // restrictions: texts only, never number formats
        {9, "one", 1, 1, EditorType::CheckBox, 0, "", "", C},
        {9, "one", 1, 2, EditorType::Normal, 0, "", "", C},
        {9, "one", 1, 3, EditorType::Normal, 0, "", "", C},
        {9, "one", 1, 4, EditorType::Normal, 10, "", "", R},
        {9, "one", 1, 5, EditorType::Normal, 0, "", "", R},
        {9, "one", 1, 6, EditorType::Normal, 0, "", "", R},
        {9, "one", 1, 7, EditorType::ValidChars, 0, "#,%", "", C},
        // company specifications and scrap
        {11, "spe", 1, 1, EditorType::Normal, 0, "", "", L},
        {11, "spe", 1, 3, EditorType::Float, 0, "", "%.5f", R},
        {12, "srp", 1, 2, EditorType::Normal, 0, "", "", L},
        {12, "srp", 1, 3, EditorType::Normal, 0, "", "%.2f", R},
        {12, "srp", 1, 4, EditorType::Normal, 0, "", "", R},
        // code and name, evaluation weight
        {13, "n", 1, 1, EditorType::Normal, 0, "", "", L},
        {13, "n", 1, 3, EditorType::Normal, 10, "", "", L},
        {13, "n", 1, 4, EditorType::Normal, 15, "", "", L},
        {13, "3", 1, 3, EditorType::Number, 0, "", "", R},
        {13, "3", 1, 4, EditorType::Float, 0, "", "%.2f", R},
        // change function
        {14, "1", 1, 2, EditorType::Normal, 0, "", "", L},
        {14, "1", 1, 3, EditorType::Normal, 2, "", "", C},
        {14, "1", 1, 4, EditorType::Number, 0, "", "", R},
        {14, "1", 1, 5, EditorType::Normal, 0, "", "", C},
        {14, "1", 1, 6, EditorType::ComboList, 0, "Y|N", "", C},
        {14, "2", 1, 3, EditorType::Float, 0, "", "%.5f", R},
        {14, "2", 1, 4, EditorType::Float, 0, "", "%.5f", R},
        {14, "2", 1, 5, EditorType::Float, 0, "", "%.2f", R},
        {14, "2", 1, 6, EditorType::Normal, 5, "", "", C},
        // delete: the Del box only
        {15, "del", 1, 1, EditorType::CheckBox, 0, "", "", C},
        {15, "del", 1, 2, EditorType::None, 0, "", "", L},
        {15, "del", 1, 5, EditorType::None, 0, "", "", R},
        {15, "del", 1, 6, EditorType::None, 0, "", "", C},
        // sweeps
        {16, "u", 1, 2, EditorType::Normal, 10, "", "", C},
        {16, "u", 1, 5, EditorType::Normal, 0, "", "", C},
        {17, "u", 1, 1, EditorType::Normal, 0, "", "", C},
        {17, "u", 1, 2, EditorType::ValidChars, 0, "0,1,2,3,4,5,6,7,8,9,*,.,+", "%.5f", R},
        {17, "u", 1, 4, EditorType::Float, 0, "", "%n", R},
        {17, "u", 1, 5, EditorType::Float, 0, "", "%.5n", R},
    };
    // This state is shared by the checks below and changed after the table has run. The table
    // relies on altName and sweepStep still having their defaults, so the later assignments must
    // stay behind the loop.
    TCellState st;
    // These entries fill the list in row 12 of tab 1, and the leading blank entry must survive as
    // a choice of its own. The Y/N lists do not come from here.
    st.elements = {QStringLiteral(" "), QStringLiteral("CR"), QStringLiteral("FE")};
    for (const Case& c : cases) {
        const QString req = QString::fromLatin1(c.req);
        const QString where =
            QStringLiteral("tab %1 %2 row %3 col %4").arg(c.tab).arg(req).arg(c.row).arg(c.col);
        EXPECT_EQ(CellEditorType(c.tab, req, c.row, c.col, st), c.editor) << where.toStdString();
        const platform::EditorProps p = CellEditorProps(c.tab, req, c.row, c.col, st);
        EXPECT_EQ(p.MaxLength, c.maxLen) << where.toStdString();
        const QString lists = QString::fromLatin1(c.itemsOrChars);
        // The expected text has two meanings: for a list editor it is compared with the items,
        // otherwise with the valid characters. The property that is not compared goes unchecked,
        // so stray items on a text cell would pass.
        if (c.editor == EditorType::ComboList)
            EXPECT_EQ(p.Items.join(QLatin1Char('|')), lists) << where.toStdString();
        else
            EXPECT_EQ(p.ValidChars, lists) << where.toStdString();
        // A cell without a format returns no value, which is folded into an empty string here to
        // match the "" in the table. No value and an empty format therefore pass alike.
        EXPECT_EQ(CellFloatFormat(c.tab, req, c.row, c.col).value_or(QString()),
                  QString::fromLatin1(c.format))
            << where.toStdString();
        EXPECT_EQ(CellAlignment(c.tab, req, c.row, c.col), c.align) << where.toStdString();
    }
    // Tab 5 must accept the same characters for a limit as tab 6 in the table, so the aims tabs
    // stay in step.
    EXPECT_EQ(limits, CellEditorProps(5, QStringLiteral("one"), 1, 3, st).ValidChars);
    // the alternate grade name is longer; a sweep step takes only yes and no as its minimum
    st.altName = true;
    // The same cell allowed 15 characters in the table, where altName was not set.
    EXPECT_EQ(CellEditorProps(1, QStringLiteral("one"), 2, 1, st).MaxLength, 30);
    st.sweepStep = true;
    // The table expects a plain text editor for this very cell; the sweepStep flag alone makes the
    // difference, and both the editor type and its characters have to react to it.
    EXPECT_EQ(CellEditorType(16, QStringLiteral("u"), 1, 5, st), EditorType::ValidChars);
    EXPECT_EQ(CellEditorProps(16, QStringLiteral("u"), 1, 5, st).ValidChars, QStringLiteral("Y,N,y,n"));
    // default alignment of the data cells
    for (int t = 1; t <= TabCount; ++t) {
        // This is the default per tab, not the final alignment of a cell. Tab 3 is centred by
        // default, for instance, while CellAlignment gives left for its comment text in column 1.
        const bool centred = (t >= 2 && t <= 11) || t == 16 || t == 17;
        EXPECT_EQ(DefaultAlignment(t), centred ? C : L) << t;
    }
}

// Covers three separate questions about a cell: whether it is painted grey, whether it turns
// silver when selected, and whether it can be edited.
TEST(GradeEditRules, ColoursAndWhichCellsCanBeEdited) {
    // The checked flag is passed to the silver test alone, and the row to the grey test alone.
    // That is why the title row of tab 8 can be expected as silver in column 3 though it is not
    // grey.
    struct Case {
        int tab, row, col;
        bool checked;
        bool grey, silver;
    };
    // On tab 8 the description in column 3 is silver with or without a tick, while column 4 is
    // silver in a ticked row. The Del box in column 1 stays normal even when ticked.
    const Case cases[] = {
        {5, 1, 1, true, false, false},  // the Del box of a ticked aims row
        {5, 1, 3, true, false, true},   // the rest of it
        {5, 1, 3, false, false, false}, // an unticked row
        {8, 1, 3, false, true, true},   // the description: grey, silver when selected
        {8, 1, 4, true, false, true},   // a ticked restriction row
        {8, 1, 1, true, false, false},   {8, 0, 3, false, false, true}, // the title row is never grey
        {13, 1, 1, false, true, false},  {13, 1, 3, false, false, false}, {14, 1, 2, false, true, false},
        {15, 1, 2, false, false, false}, {15, 1, 3, false, true, false},  {15, 1, 8, false, true, false},
        {11, 1, 2, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CellIsGrey(c.tab, c.row, c.col), c.grey) << c.tab << " " << c.row << " " << c.col;
        EXPECT_EQ(SelectedIsSilver(c.tab, c.col, c.checked), c.silver)
            << c.tab << " " << c.row << " " << c.col;
    }
    // Each of the first two states sets one flag and leaves the rest at their defaults, so a
    // result can be put down to that flag. The plain state shows that the defaults mean unticked
    // and writable.
    TCellState ticked;
    ticked.rowChecked = true;
    TCellState readOnly;
    readOnly.readOnly = true;
    const TCellState plain;
    // A ticked row keeps its Del box editable, otherwise the tick could not be taken back, while
    // its other cells are locked until then.
    EXPECT_TRUE(CanEditCell(6, 1, ticked));
    EXPECT_FALSE(CanEditCell(6, 2, ticked));
    EXPECT_TRUE(CanEditCell(6, 5, readOnly)); // aims look at the Del box only
    EXPECT_TRUE(CanEditCell(9, 1, ticked));
    EXPECT_FALSE(CanEditCell(9, 4, ticked));
    // On the restriction tabs a read-only cell is refused even in an unticked row, unlike on the
    // aims tabs.
    EXPECT_FALSE(CanEditCell(9, 5, readOnly));
    EXPECT_TRUE(CanEditCell(9, 5, plain));
    EXPECT_FALSE(CanEditCell(13, 1, readOnly));
    EXPECT_TRUE(CanEditCell(13, 3, plain));
}

// CanAddRow is given the number of data rows before the addition, so a limit of 10 lets a row be
// added at 9 and refuses at 10.
TEST(GradeEditRules, RowsAreAddedUnderTheirLimits) {
    // The inputs do not count on every tab: maxopt limits the aims tabs, a blank key does not stop
    // the comments of tab 2, and sweep is set in the cases of tabs 16 and 17.
    struct Case {
        int tab, dataRows;
        bool keyBlank;
        int maxopt;
        bool sweep;
        bool can;
    };
    // Worked example: tab 7 with maxopt 45 is capped at 30 by MaxAimRows, so 29 rows allow one
    // more and 30 do not. With sweep set, tabs 16 and 17 refuse at a single row, far below their
    // limits of 15 and 10. Tabs 1, 13 and 15 refuse although they hold one row.
    const Case cases[] = {
        {2, 9, true, 30, false, true},    {2, 10, false, 30, false, false}, // comments: 10 lines
        {5, 19, false, 20, false, true},  {5, 20, false, 20, false, false}, // Maxopt 20
        {6, 5, true, 20, false, false},                                     // blank element
        {7, 29, false, 45, false, true},  {7, 30, false, 45, false, false}, // never past 30 aims
        {8, 39, false, 0, false, true},   {8, 40, false, 0, false, false},  // 40 in every stage
        {10, 3, true, 0, false, false},   {11, 29, false, 0, false, true},  {11, 30, false, 0, false, false},
        {12, 9, false, 0, false, true},   {12, 10, false, 0, false, false}, {16, 14, false, 0, false, true},
        {16, 15, false, 0, false, false}, {16, 1, false, 0, true, false},   {17, 9, false, 0, false, true},
        {17, 10, false, 0, false, false}, {17, 1, false, 0, true, false},   {1, 1, false, 30, false, false},
        {13, 1, false, 30, false, false}, {15, 1, false, 30, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CanAddRow(c.tab, c.dataRows, c.keyBlank, c.maxopt, c.sweep), c.can)
            << c.tab << " rows " << c.dataRows << " maxopt " << c.maxopt;
    // The result is the smaller of maxopt and 30: 45 becomes 30, while 12 stays 12.
    EXPECT_EQ(MaxAimRows(45), 30);
    EXPECT_EQ(MaxAimRows(12), 12);
    // The key column is 2 where column 1 holds the Del box, 1 on the scrap tab, and 0 on a
    // comments tab, which has no key to fill in.
    EXPECT_EQ(AddRowKeyColumn(5), 2);
    EXPECT_EQ(AddRowKeyColumn(9), 2);
    EXPECT_EQ(AddRowKeyColumn(12), 1);
    EXPECT_EQ(AddRowKeyColumn(3), 0);

    // The second argument is the row number and ends up as text in column 0. Columns 5 and 6 of an
    // aims row start at 100, and the cursor goes to column 2, the element, just past the Del box.
    const TNewRow aim = NewRowContents(6, 4);
    EXPECT_EQ(aim.texts,
              (std::vector<std::pair<int, QString>>{
                  {0, QStringLiteral("4")}, {5, QStringLiteral("100")}, {6, QStringLiteral("100")}}));
    EXPECT_TRUE(aim.delBox);
    EXPECT_EQ(aim.cursorCol, 2);
    const TNewRow res = NewRowContents(8, 2);
    EXPECT_TRUE(res.delBox);
    // Column 3 is the description, the same cell that the colour rules paint grey on tab 8.
    EXPECT_EQ(res.readOnlyCols, std::vector<int>{3});
    // The value -1 means that the new row names no column for the cursor, so it must not be used
    // as a column index.
    EXPECT_EQ(res.cursorCol, -1);
    EXPECT_FALSE(NewRowContents(2, 3).delBox);
}

// Checks where the F2 list is offered and which menu entries a tab shows. F2Available has three
// outcomes, on, off and no answer; in the last case the menu item keeps the state it had.
TEST(GradeEditRules, F2ListAndMenusPerTab) {
    struct F2 {
        int tab;
        const char* req;
        int row, col;
        int want; // 1 on, 0 off, -1 left as it is
    };
    // On tab 14 the cell with a list moves with the request: column 5 for "1" and column 6 for
    // "2", each being off under the other request.
    const F2 f2[] = {
        {1, "one", 8, 1, 1},  {1, "one", 11, 1, 1},  {1, "one", 12, 1, 0}, {5, "one", 1, 2, 1},
        {5, "one", 1, 3, 0},  {8, "one", 1, 2, 1},   {8, "one", 1, 4, 1},  {8, "one", 1, 7, 1},
        {8, "one", 1, 5, 0},  {11, "spe", 1, 1, 1},  {17, "u", 1, 1, 1},   {12, "srp", 1, 2, 1},
        {12, "srp", 1, 3, 0}, {14, "1", 1, 5, 1},    {14, "1", 1, 6, 0},   {14, "2", 1, 6, 1},
        {14, "2", 1, 5, 0},   {16, "u", 1, 2, 1},    {16, "u", 1, 3, 0},   {3, "one", 1, 1, -1},
        {13, "n", 1, 3, -1},  {15, "del", 1, 2, -1},
    };
    for (const F2& c : f2) {
        const auto got = F2Available(c.tab, QString::fromLatin1(c.req), c.row, c.col);
        // Testing the optional itself asks whether there is an answer, not whether it is true. The
        // value is read after that test, which keeps "off" (0) apart from "no answer" (-1).
        EXPECT_EQ(got ? int(*got) : -1, c.want) << c.tab << " " << c.req << " " << c.row << "," << c.col;
    }

    struct Menus {
        int tab;
        const char* visible; // F2, O(each), L(oad aims), Q(uit), E(sc), X (Exit button)
        const char* proceed;
    };
    // Each tab listed shows either Quit or Esc, never both. The Exit button is missing on 13 and
    // 14, and the caption "Finished" belongs to 13, 14, 16 and 17.
    const Menus menus[] = {
        {1, "F E X", "Proceed"},     {2, "E X", "Proceed"},       {4, "E X", "Proceed"},
        {5, "F O L Q X", "Proceed"}, {7, "F O L Q X", "Proceed"}, {8, "F Q X", "Proceed"},
        {11, "F L E X", "Proceed"},  {12, "F E X", "Proceed"},    {13, "E", "Finished"},
        {14, "F E", "Finished"},     {15, "E X", "Proceed"},      {16, "F Q X", "Finished"},
        {17, "F O Q X", "Finished"},
    };
    for (const Menus& c : menus) {
        const TTabMenus m = MenusForTab(c.tab);
        // The letters are appended in the fixed order F, O, L, Q, E, X, and the strings in the
        // table must use that order because they are compared as a whole.
        QStringList v;
        if (m.f2Visible) v << QStringLiteral("F");
        if (m.oeachVisible) v << QStringLiteral("O");
        if (m.loadAimsVisible) v << QStringLiteral("L");
        if (m.quitVisible) v << QStringLiteral("Q");
        if (m.escVisible) v << QStringLiteral("E");
        if (m.exitVisible) v << QStringLiteral("X");
        EXPECT_EQ(v.join(QLatin1Char(' ')), QString::fromLatin1(c.visible)) << c.tab;
        EXPECT_EQ(m.proceedCaption, QString::fromLatin1(c.proceed)) << c.tab;
    }
}

// Covers how stored numbers become grid texts: limits of aims with five decimals, and limits of
// restrictions as either numbers or words.
TEST(GradeEditRules, TextsOfAimsAndRestrictions) {
    // A negative limit, however small, is shown as a star, while zero is a real limit and is shown
    // as a number. The sign decides, not the rounded text: -0.00001 still gives the star.
    EXPECT_EQ(AimLimitText(-1.0f), QStringLiteral("*"));
    EXPECT_EQ(AimLimitText(-0.00001f), QStringLiteral("*"));
    EXPECT_EQ(AimLimitText(0.00009f), QStringLiteral("0.00009"));
    EXPECT_EQ(AimLimitText(0.0f), QStringLiteral("0.00000"));
    EXPECT_EQ(AimLimitText(0.118f), QStringLiteral("0.11800"));
    EXPECT_EQ(AimLimitText(150000.0f), QStringLiteral("150,000.00000"));
    // The value is cut to seven significant digits before the decimals are filled up: 1234567.9
    // becomes 1,234,568 followed by zeros, so digits beyond the precision of a float are not
    // displayed.
    EXPECT_EQ(Fixed5Text(1234567.9f), QStringLiteral("1,234,568.00000")); // seven digits
    EXPECT_EQ(DecimalsText(92.5f, 2), QStringLiteral("92.50"));
    EXPECT_EQ(DecimalsText(0.06f, 5), QStringLiteral("0.06000"));

    // The two words are passed in by the caller, so the function picks between them and does not
    // hold the texts itself.
    const QString inc = QStringLiteral("Included"), exc = QStringLiteral("Excluded");
    // Not every field is compared in each case: min counts when minSet is true, max and ctrl when
    // numeric is true. The empty strings elsewhere are fillers, not expectations.
    struct Case {
        const char* stage;
        const char* code;
        const char* sw9;
        bool numeric;
        const char* min;
        bool minSet;
        const char* max;
        const char* ctrl;
    };
    // For the word codes sw9 picks the text: "e" and "s" give Included, "r" gives Excluded and "n"
    // sets nothing. For numeric codes the limits 1.5 and 25 come out as "1.50" and "25.00", with
    // "%" as the default control for class and "#" for the codes a and m. Code a is the one whose
    // kind changes with the stage.
    const Case cases[] = {
        {"mix", "f", "e", false, "Included", true, "", ""},
        {"mix", "f", "s", false, "Included", true, "", ""},
        {"tap", "f", "r", false, "Excluded", true, "", ""},
        {"mix", "f", "n", false, "", false, "", ""},
        {"mix", "a", "e", true, "1.50", true, "25.00", "#"}, // account limits are numbers at charge
        {"int", "a", "e", false, "Included", true, "", ""},  // but words later
        {"tap", "v", "r", false, "Excluded", true, "", ""},
        {"tap", "l", "e", false, "Included", true, "", ""},
        {"int", "o", "e", false, "Included", true, "", ""},
        {"int", "t", "e", false, "Included", true, "", ""},
        {"tap", "c", "e", true, "1.50", true, "25.00", "%"}, // class: per cent by default
        {"int", "m", "e", true, "1.50", true, "25.00", "#"},
        {"mix", "C", "e", true, "1.50", true, "25.00", "%"}, // stored upper case all the same
    };
    for (const Case& c : cases) {
        const TRestrictionLimits l =
            RestrictionLimits(QString::fromLatin1(c.stage), QString::fromLatin1(c.code), 1.5f, 25.0f,
                              QString::fromLatin1(c.sw9), inc, exc);
        const std::string where = std::string(c.stage) + " " + c.code + " " + c.sw9;
        EXPECT_EQ(l.numeric, c.numeric) << where;
        EXPECT_EQ(l.minSet, c.minSet) << where;
        if (c.minSet) {
            EXPECT_EQ(l.minText, QString::fromLatin1(c.min)) << where;
        }
        if (c.numeric) {
            EXPECT_EQ(l.maxText, QString::fromLatin1(c.max)) << where;
            EXPECT_EQ(l.ctrlDefault, QString::fromLatin1(c.ctrl)) << where;
        }
    }
    // The code letter is accepted in either case, and an unknown letter gives an empty string.
    EXPECT_EQ(RestrictionWordName(QLatin1Char('c')), QStringLiteral("vc_class"));
    EXPECT_EQ(RestrictionWordName(QLatin1Char('L')), QStringLiteral("Bin"));
    EXPECT_EQ(RestrictionWordName(QLatin1Char('O')), QStringLiteral("vc_loc"));
    EXPECT_EQ(RestrictionWordName(QLatin1Char('X')), QString());
    // The stage follows the position of the tab within its group of three, in step with the mask:
    // 3 is the second of tabs 2 to 4, 10 the third of 8 to 10. Tab 11 belongs to no stage and
    // gives an empty string.
    EXPECT_EQ(StageOfTab(3), QStringLiteral("int"));
    EXPECT_EQ(StageOfTab(10), QStringLiteral("tap"));
    EXPECT_EQ(StageOfTab(11), QString());
}
