// The data grid's decisions without a screen: formats, editor checks, key filters, the
// next cell, added rows, sort order and pasted text.
#include "platform/GridRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

using namespace platform;
using namespace platform::grid;

// Literal inputs go into free functions and the results are compared, mostly by one loop over a
// table of cases, so a new rule is usually one more row. The tests share no fixture or state and
// can run in any order. What a real grid would supply comes in as plain values: the layout as a
// few numbers, the visible and editable cells and the cell texts as callbacks. The table loops use
// EXPECT with the row's label, so one failing row does not hide the rest.
TEST(GridRules, FloatFormats) {
    // "%d" rounds instead of cutting off: 12.6 gives 13. Width counts the separators too, so
    // "%9.1n" pads the seven characters of 1,234.6 with two blanks. The minus sign goes only when
    // no nonzero digit is left: -0.001 at two decimals shows 0.00, while -0.00001 at five keeps
    // its sign. One value fills one conversion, and a second conversion stays as text.
    struct Case {
        const char* format;
        double value;
        const char* shown;
    } cases[] = {
        {"%.2f", 3.14159, "3.14"},
        {"%.5f", 0.1, "0.10000"},
        {"%.5f", -0.00001, "-0.00001"},
        {"%f", 2, "2.000000"},
        {"%d", 12.6, "13"},
        {"%d", -0.4, "0"},
        {"%n", 1234567.891, "1,234,567.89"},
        {"%n", 100, "100.00"},
        {"%.5n", 1234.5, "1,234.50000"},
        {"%.0n", 999999.5, "1,000,000"},
        {"%9.1n", 1234.56, "  1,234.6"},
        {"%9.1n", -1234.56, " -1,234.6"},
        {"%-9.1n|", 12, "12.0     |"},
        {"%08.2f", -3.5, "-0003.50"},
        {"%+.1f", 2, "+2.0"},
        {"%.2f %%", 50, "50.00 %"},
        {"Total: %.1f kg", 12.26, "Total: 12.3 kg"},
        {"%.3e", 12344, "1.234e+04"},
        {"%.2f", -0.001, "0.00"},
        {"no conversion", 5, "no conversion"},
        {"%.2f and %.3f", 1, "1.00 and %.3f"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloat(QString::fromLatin1(c.format), c.value), QString::fromLatin1(c.shown))
            << c.format;
}

// The cells' fixed formats give the digits of the value's exact binary form, rounded with
// halves away from zero (QString::number's digits), for the numbers a cell holds.
TEST(GridRules, FixedCellFormatsWriteTheExactBinaryDigits) {
    // The fixed seed makes a failing value come back on the next run with the same standard
    // library.
    std::mt19937 rnd(7);
    std::uniform_real_distribution<double> wide(-1e9, 1e9);
    std::uniform_int_distribution<int> thousandths(-5000000, 5000000);
    // 0.5, 2.5 and 0.125 are exact ties in binary, so they test the direction of rounding. 2.675
    // and 1.005 are stored just below the half and must give 2.67 and 1.00 at two decimals.
    std::vector<double> xs = {0.5, 2.5, -2.5, 0.125, 2.675, 1.005, 1e15 + 0.5, 123456789012.345};
    for (int i = 0; i < 5000; ++i) {
        xs.push_back(wide(rnd));
        xs.push_back(double(float(wide(rnd) / 1000)));
        // Looks like a tie at three decimals, such as 1.234 + 0.0005 = 1.2345, but the stored
        // value usually lies slightly to one side, and that side must decide the last digit.
        xs.push_back(thousandths(rnd) / 1000.0 + 0.0005);
    }
    for (double x : xs)
        for (int d = 0; d <= 10; ++d) {
            QString exact = QString::number(x, 'f', d);
            // a negative value that shows as zero is shown without its sign
            if (std::none_of(exact.begin(), exact.end(), [](QChar c) { return c >= u'1' && c <= u'9'; }))
                exact.remove(u'-');
            // arg() replaces only the %1, so d = 2 turns "%.%1f" into "%.2f". ASSERT ends the test
            // at the first mismatch, because a rounding error could otherwise report thousands of
            // the 165,088 checks.
            ASSERT_EQ(FormatFloat(QStringLiteral("%.%1f").arg(d), x), exact) << x << " " << d;
        }
}

// Text that reads as a number is rewritten in the format, which also drops its outer blanks. Other
// text comes back unchanged, a blank cell stays blank instead of turning into 0.00, and an empty
// format changes nothing.
TEST(GridRules, ShownTextOfACell) {
    EXPECT_EQ(DisplayText(QStringLiteral("12.5"), QStringLiteral("%.2f")), QStringLiteral("12.50"));
    EXPECT_EQ(DisplayText(QStringLiteral(" 1,234 "), QStringLiteral("%n")), QStringLiteral("1,234.00"));
    EXPECT_EQ(DisplayText(QStringLiteral("abc"), QStringLiteral("%.2f")), QStringLiteral("abc"));
    EXPECT_EQ(DisplayText(QString(), QStringLiteral("%.2f")), QString());
    EXPECT_EQ(DisplayText(QStringLiteral("12.5"), QString()), QStringLiteral("12.5"));
}

TEST(GridRules, ReadingNumbers) {
    struct Case {
        const char* text;
        // No value means the text is not a number, which keeps a blank cell apart from a zero.
        // 1e400 is too large for a double and is refused rather than read as infinity.
        std::optional<double> value;
    } cases[] = {
        {"12", 12},
        {" -3.5 ", -3.5},
        {"+.5", 0.5},
        {"1,234.5", 1234.5},
        {"1e3", 1000},
        {"2.5E-2", 0.025},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"abc", std::nullopt},
        {"1.2.3", std::nullopt},
        {"12a", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {",5", std::nullopt},
        {"1e", std::nullopt},
        {"1e400", std::nullopt},
        {"١٢", std::nullopt},
    };
    // The last row holds digits outside Latin-1. Read with fromLatin1 they would become unrelated
    // characters and be refused without testing that only ASCII digits count.
    for (const auto& c : cases)
        EXPECT_EQ(ParseNumber(QString::fromUtf8(c.text)), c.value) << c.text;
    EXPECT_TRUE(IsWholeNumber(u" -12 "));
    // The spelling decides, not the value: 1.0 equals a whole number but has a decimal point.
    EXPECT_FALSE(IsWholeNumber(u"1.0"));
    EXPECT_FALSE(IsWholeNumber(u"+"));
}

TEST(GridRules, WhatAnEditorRefuses) {
    // Default properties set no limits: long text passes, and a combo list without items takes
    // free text.
    EditorProps none;
    EditorProps len5;
    len5.MaxLength = 5;
    EditorProps spin;
    spin.SpinMin = 0;
    // The upper bound is inclusive: 3 passes and 4 is out of range.
    spin.SpinMax = 3;
    EditorProps yn;
    yn.Items = {QStringLiteral("Y-es"), QStringLiteral("N-o")};
    EditorProps chars;
    chars.ValidChars = QStringLiteral("0,1,2,3,4,5,6,7,8,9,*,.,+");
    struct Case {
        EditorType type;
        const EditorProps* props;
        const char* text;
        Refusal why;
    } cases[] = {
        {EditorType::Float, &none, "abc", Refusal::NotANumber},
        {EditorType::Float, &none, "12.5", Refusal::None},
        {EditorType::Float, &none, "", Refusal::None},
        {EditorType::Float, &none, "1.2.3", Refusal::NotANumber},
        {EditorType::Float, &len5, "123456", Refusal::TooLong},
        {EditorType::Number, &none, "12", Refusal::None},
        {EditorType::Number, &none, "1.5", Refusal::NotWholeNumber},
        {EditorType::Number, &len5, "1234567", Refusal::TooLong},
        {EditorType::Normal, &len5, "abcdef", Refusal::TooLong},
        {EditorType::Normal, &none, "anything at all", Refusal::None},
        {EditorType::Spin, &spin, "3", Refusal::None},
        {EditorType::Spin, &spin, "4", Refusal::OutOfRange},
        {EditorType::Spin, &spin, "x", Refusal::NotWholeNumber},
        {EditorType::ComboList, &yn, "n-o", Refusal::None},
        {EditorType::ComboList, &yn, "Maybe", Refusal::NotInList},
        {EditorType::ComboList, &none, "free", Refusal::None},
        {EditorType::ValidChars, &chars, "*", Refusal::None},
        {EditorType::ValidChars, &chars, "0.5+", Refusal::None},
        {EditorType::ValidChars, &chars, "0.5a", Refusal::BadCharacter},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckText(c.type, *c.props, QString::fromLatin1(c.text)), c.why) << c.text;
    QString matched;
    // The match ignores outer blanks and letter case, and the out parameter receives the list's
    // own spelling, so a caller can store "Y-es" instead of what was typed.
    EXPECT_EQ(CheckText(EditorType::ComboList, yn, QStringLiteral(" y-ES "), &matched), Refusal::None);
    EXPECT_EQ(matched, QStringLiteral("Y-es"));
    // one standard message for a float cell that holds no number
    EXPECT_EQ(RefusalTitle(Refusal::NotANumber), QStringLiteral("Invalid Value Entered"));
    EXPECT_EQ(RefusalText(Refusal::NotANumber, none), QStringLiteral("Enter a valid number"));
    // The limits in the message come from the properties, so pass the same ones that were used for
    // the check.
    EXPECT_EQ(RefusalText(Refusal::OutOfRange, spin), QStringLiteral("Enter a number from 0 to 3"));
}

TEST(GridRules, KeysAnEditorTakes) {
    // All rows share these properties, yet the Normal editor still takes x: ValidChars binds only
    // the editor type of that name.
    EditorProps p;
    p.ValidChars = QStringLiteral("Y,N,y,n");
    const QString none;
    const QString receiptWeight = QStringLiteral("0123456789-");
    // A key is judged without the text around it, so a Float editor takes every point and only
    // CheckText can refuse 1.2.3. An empty filter adds no restriction. Backspace passes a filter
    // that does not list it, or typing could not be corrected.
    struct Case {
        EditorType type;
        const QString* filter;
        char ch;
        bool taken;
    } cases[] = {
        {EditorType::Float, &none, '7', true},
        {EditorType::Float, &none, '.', true},
        {EditorType::Float, &none, 'x', false},
        {EditorType::Number, &none, '.', false},
        {EditorType::Number, &none, '-', true},
        {EditorType::ValidChars, &none, 'y', true},
        {EditorType::ValidChars, &none, 'x', false},
        {EditorType::ValidChars, &none, ',', false},
        {EditorType::Normal, &none, 'x', true},
        {EditorType::Normal, &receiptWeight, '5', true},
        {EditorType::Normal, &receiptWeight, '.', false},
        {EditorType::Float, &receiptWeight, 'e', false},
        {EditorType::Normal, &receiptWeight, '\b', true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyAccepted(c.type, p, *c.filter, QChar::fromLatin1(c.ch)), c.taken) << c.ch;
    EXPECT_EQ(ValidCharSet(QStringLiteral("0,1,*")), QStringLiteral("01*"));
    // Commas are separators only if they fill every second place. In "a,,,b" the second and fourth
    // characters are commas, leaving a, a comma and b. Here the second character is b, so the
    // whole text is taken literally.
    EXPECT_EQ(ValidCharSet(QStringLiteral("ab,,,c")), QStringLiteral("ab,,,c"));
    EXPECT_EQ(ValidCharSet(QStringLiteral("a,,,b")), QStringLiteral("a,b"));
    EXPECT_EQ(ValidCharSet(QStringLiteral("xyz")), QStringLiteral("xyz"));
}

TEST(GridRules, NextCell) {
    // 5 rows (title row and rows 1-4), 6 columns: column 0 fixed (row numbers), column 5
    // fixed on the right; cell (2, 3) read-only; column 4 hidden.
    GridShape s{5, 6, 1, 1, 1};
    auto visible = [](int, int c) { return c != 4; };
    auto editable = [](int r, int c) { return !(r == 2 && c == 3); };
    NavOptions plain;
    NavOptions skip;
    // Without this option a move may land on the read-only cell. With it, Tab from (2, 2) passes
    // (2, 3), the hidden column and the fixed one, and ends at (3, 1).
    skip.skipReadOnly = true;
    NavOptions add;
    // The answer names row 5, one past the last row of this shape, so the caller must add the row
    // before going there. Down keeps its column, while Enter starts the new row at column 1.
    add.autoAddRow = true;
    NavOptions down;
    down.enter = EnterAdvance::Down;
    NavOptions leave;
    leave.tabLeavesAtEnd = true;
    NavOptions noTab;
    // Tab then leaves from any cell, not just from the last one.
    noTab.tabCells = false;
    using R = NavResult;
    struct Case {
        const char* what;
        int row, col;
        Move move;
        const NavOptions* opts;
        // An empty result means the current cell stays.
        NavResult want;
    } cases[] = {
        {"right", 1, 1, Move::Right, &plain, {R::Goto, 1, 2}},
        {"right over a hidden column stops before the fixed one", 1, 3, Move::Right, &plain, {}},
        {"left stops at the fixed column", 1, 1, Move::Left, &plain, {}},
        {"down onto a read-only cell", 1, 3, Move::Down, &plain, {R::Goto, 2, 3}},
        {"down steps over a read-only cell", 1, 3, Move::Down, &skip, {R::Goto, 3, 3}},
        {"up stops below the title row", 1, 2, Move::Up, &plain, {}},
        {"down on the last row stays", 4, 2, Move::Down, &plain, {}},
        {"down on the last row adds one", 4, 2, Move::Down, &add, {R::AddRow, 5, 2}},
        {"down elsewhere moves", 3, 2, Move::Down, &add, {R::Goto, 4, 2}},
        {"home: first row", 3, 2, Move::Home, &plain, {R::Goto, 1, 2}},
        {"end: last row", 1, 2, Move::End, &plain, {R::Goto, 4, 2}},
        {"end on the last row stays", 4, 2, Move::End, &plain, {}},
        {"enter moves right", 1, 1, Move::Enter, &plain, {R::Goto, 1, 2}},
        {"enter at the row's end wraps", 1, 3, Move::Enter, &plain, {R::Goto, 2, 1}},
        {"enter at the last cell stays", 4, 3, Move::Enter, &plain, {}},
        {"enter at the last cell adds a row", 4, 3, Move::Enter, &add, {R::AddRow, 5, 1}},
        {"enter moves down", 1, 2, Move::Enter, &down, {R::Goto, 2, 2}},
        {"tab wraps to the next row", 1, 3, Move::Tab, &plain, {R::Goto, 2, 1}},
        {"tab skips the read-only cell", 2, 2, Move::Tab, &skip, {R::Goto, 3, 1}},
        {"tab at the end stays", 4, 3, Move::Tab, &plain, {}},
        {"tab at the end leaves", 4, 3, Move::Tab, &leave, {R::LeaveNext}},
        {"backtab at the start leaves", 1, 1, Move::BackTab, &leave, {R::LeavePrev}},
        {"backtab wraps back", 2, 1, Move::BackTab, &plain, {R::Goto, 1, 3}},
        {"tab off: the next control", 2, 2, Move::Tab, &noTab, {R::LeaveNext}},
        {"no current cell: the first one", -1, -1, Move::Down, &plain, {R::Goto, 1, 1}},
        {"page down clamps", 1, 2, Move::PageDown, &plain, {R::Goto, 4, 2}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NextCell(s, c.row, c.col, c.move, *c.opts, visible, editable), c.want) << c.what;

    // no data cells: 0 rows, 0 columns, title row only
    for (const GridShape& empty : {GridShape{0, 0, 0, 0, 0}, GridShape{1, 4, 1, 0, 0},
                                   GridShape{3, 0, 1, 0, 0}, GridShape{3, 2, 1, 1, 1}}) {
        // Even with autoAddRow set, a grid without data cells gets no new row. The last shape has
        // data rows, but its two columns are both fixed.
        EXPECT_EQ(NextCell(empty, 0, 0, Move::Down, add, visible, editable), NavResult{});
        // Tab must still leave an empty grid, or the keyboard focus would be stuck there.
        EXPECT_EQ(NextCell(empty, 0, 0, Move::Tab, noTab, visible, editable), NavResult{R::LeaveNext});
    }
}

TEST(GridRules, SortOrder) {
    // rows 1..6 of a grid whose row 0 is the title: name, quantity
    const std::vector<std::pair<QString, QString>> rows = {
        {QStringLiteral("Title"), QStringLiteral("Qty")}, {QStringLiteral("beta"), QStringLiteral("10")},
        {QStringLiteral("Alpha"), QStringLiteral("9.5")}, {QStringLiteral("alpha"), QStringLiteral("")},
        {QStringLiteral("Beta"), QStringLiteral("x")},    {QStringLiteral("alpha"), QStringLiteral("-1")},
        {QStringLiteral(""), QStringLiteral("100")},
    };
    // The title stays in the vector so that grid row numbers index it directly. The callback
    // returns views, so the strings must outlive the sort.
    auto cell = [&](int r, int c) {
        return QStringView(c == 0 ? rows[size_t(r)].first : rows[size_t(r)].second);
    };
    using K = SortKey;
    struct Case {
        const char* what;
        std::vector<SortKey> keys;
        // Lists the old row numbers in their new order. Ascending quantity gives blank (3), -1
        // (5), 9.5 (2), 10 (1), 100 (6), then x (4), and descending reverses all of it, blank and
        // text included. Each key has its own direction: with names descending, the three alphas
        // still run 3, 5, 2 by rising quantity.
        std::vector<int> order;
    } cases[] = {
        {"name, letter case ignored, equal names keep their order",
         {K{0, SortStyle::AlphaNoCase, true}},
         {6, 2, 3, 5, 1, 4}},
        {"name by character codes", {K{0, SortStyle::Alpha, true}}, {6, 2, 4, 3, 5, 1}},
        {"quantity: blank, numbers, then text", {K{1, SortStyle::Numeric, true}}, {3, 5, 2, 1, 6, 4}},
        {"quantity descending", {K{1, SortStyle::Numeric, false}}, {4, 6, 1, 2, 5, 3}},
        {"name then quantity",
         {K{0, SortStyle::AlphaNoCase, true}, K{1, SortStyle::Numeric, true}},
         {6, 3, 5, 2, 1, 4}},
        {"name descending then quantity",
         {K{0, SortStyle::AlphaNoCase, false}, K{1, SortStyle::Numeric, true}},
         {1, 4, 3, 5, 2, 6}},
        {"no keys", {}, {1, 2, 3, 4, 5, 6}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SortOrder(1, 6, c.keys, cell), c.order) << c.what;
    EXPECT_TRUE(SortOrder(1, 0, {K{0}}, cell).empty());
    EXPECT_LT(CompareCells(u"9", u"10", SortStyle::Numeric), 0);
    // As text, 9 comes after 10 because the first characters decide.
    EXPECT_GT(CompareCells(u"9", u"10", SortStyle::AlphaNoCase), 0);
}

TEST(GridRules, PastedText) {
    // Both line endings appear here. The blank line must stay as a row with one empty cell, or the
    // lines below it would paste one row too high. The final line break adds no row, which leaves
    // four.
    const auto cut = SplitPaste(QStringLiteral("a\tb\r\nc\n\nd\te\tf\n"));
    // ASSERT, because the checks below index up to cut[3].
    ASSERT_EQ(cut.size(), 4u);
    EXPECT_EQ(cut[0], (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(cut[1], QStringList{QStringLiteral("c")});
    EXPECT_EQ(cut[2], QStringList{QString()});
    EXPECT_EQ(cut[3].size(), 3);
    EXPECT_TRUE(SplitPaste(QString()).empty());
    EXPECT_EQ(SplitPaste(QStringLiteral("one")).size(), 1u);
}
