// The cell rules of the grade edit form as tables of cases: what leaving an edited cell does
// (accept, correct, refuse with which message, which cells of the row follow, which pick list
// opens), what the end of an edit does, the Del boxes, the grid keys and the "F2 - List" table.
#include "TestSupport.h"
#include "iLodrex.h"
#include "uGradeEditCells.h"
#include "uGradeEditRules.h"

#include <QMap>

using namespace gradeedit;

namespace {

// The plant data behind the checks: run() and done() build a fresh copy for each call, and the F2
// test takes one for itself, so no case can leave anything behind for the next. A value changed
// here moves expectations in several tests.
TPlantData plant() {
    TPlantData p;
    p.elements = {"C", "MN", "SI", "FE", "CR", "CU"};
    p.balanceElement = "FE";
    // Each class is stored with its control method. "HMS  " carries trailing blanks, so typing
    // "hms" tests both the case and the padding: the restriction test expects "HMS" in the cell
    // and "#" as its method.
    p.classes = {{"HMS  ", "#"}, {"PIG", "%"}};
    p.files = {"FENRO", "SCRAP"};
    p.editedCode = "1008";
    // The edited grade 1008 counts as live here too. Its own code can therefore be accepted only
    // through an exemption for the edited grade, while 4140 is refused as taken.
    p.liveGradeCode = [](const QString& c) { return c == "1008" || c == "4140"; };
    p.stdSw9 = "e";
    // Static, because the siteWord lambda below uses the map without capturing it and is called
    // after plant() has returned. A plain local would have to be captured by value.
    static const QMap<QString, QString> words{
        {"vc_loc", "Location"}, {"vc_mtype", "Mat Type"}, {"vc_class", "Class"},   {"vc_file", "File"},
        {"vc_acct", "Account"}, {"vc_matrl", "Material"}, {"vc_vendor", "Vendor"}, {"Bin", "Bin"},
        {"vc_yes", "Yes"},      {"vc_no", "No"},          {"vc_inc", "Included"},  {"vc_exc", "Excluded"}};
    // A name missing from the map gives an empty string, so a new rule that needs another site
    // word needs an entry above as well.
    p.siteWord = [](const QString& n) { return words.value(n); };
    return p;
}

// A grid of rows "a|b|c" (row 0 the titles).
TCellTable grid(std::initializer_list<const char*> rows) {
    // Built as [row][column]. split() keeps empty parts, so "3||||||100" becomes seven cells: "3",
    // five empty ones and "100" in column 6. Dropping a bar shifts the cells after it into the
    // wrong column.
    TCellTable t;
    for (const char* r : rows)
        t.push_back(QString::fromLatin1(r).split(QLatin1Char('|')));
    return t;
}

// Leaves one cell with a typed value. The old text and the new value travel apart from the table,
// so the table shows the row as it stands and a case may give an old text that differs from the
// cell's. The defaults are the charge stage "mix", request "one" and no sweep step.
TValidateOut run(int tab, int row, int col, const char* old, const char* value, const TCellTable& cells,
                 const char* stage = "mix", const char* request = "one", bool sweep = false) {
    TValidateIn in;
    in.tab = tab;
    in.request = QString::fromLatin1(request);
    in.row = row;
    in.col = col;
    in.oldText = QString::fromLatin1(old);
    in.value = QString::fromLatin1(value);
    // Passed as a pointer, so the table must outlive the call; the tests keep theirs in a local
    // for the whole test.
    in.cells = &cells;
    in.stage = QString::fromLatin1(stage);
    in.sweepStep = sweep;
    return ValidateCell(in, plant());
}

// Joins the dependent cells in the order the rule returned them, so a comparison covers their
// order and number as well as their texts. Blanks inside a text are kept, and no dependent cells
// give an empty string.
QString cellsText(const std::vector<TCellText>& cells) {
    QStringList l;
    for (const TCellText& c : cells)
        l << QStringLiteral("%1=%2").arg(c.col).arg(c.text);
    return l.join(QLatin1Char(';'));
}

// One row of a case table. The note is printed when a comparison fails, which is how a failing row
// is found, since all rows share the same lines in check().
struct Case {
    int tab, row, col;
    const char* old;
    const char* value;
    bool valid;
    const char* left; // the text left in the cell
    // 0 together with an empty file means that no numbered message is expected. This also occurs
    // with a refusal, as when an unknown element opens a list instead.
    int msg;
    const char* file;
    const char* cells; // dependent cells "col=text;..."
    const char* note;
};

// Compares the verdict, the text left, the message and the dependent cells. Pick lists, plain
// error texts and the emptying of a row are not compared here, so the tests assert those
// separately through run().
void check(const Case& c, const TCellTable& cells, const char* stage = "mix", const char* request = "one",
           bool sweep = false) {
    const TValidateOut o = run(c.tab, c.row, c.col, c.old, c.value, cells, stage, request, sweep);
    EXPECT_EQ(o.valid, c.valid) << c.note;
    EXPECT_EQ(o.value, QString::fromLatin1(c.left)) << c.note;
    EXPECT_EQ(o.msg.num, c.msg) << c.note;
    EXPECT_EQ(o.msg.file, QString::fromLatin1(c.file)) << c.note;
    EXPECT_EQ(cellsText(o.cells), QString::fromLatin1(c.cells)) << c.note;
}

} // namespace

TEST(GradeEditCells, GeneralInformation) {
    // The title row is enough: on this tab the row number selects the rule, and the texts come in
    // through the case. Row 3 is the base weight, row 5 the charge variance, row 9 the master
    // alloy switch.
    const TCellTable g = grid({"Name|Value"});
    const Case cases[] = {
        {1, 1, 1, "1008", "10|8", false, "10|8", 69, "3", "", "a reserved character"},
        {1, 1, 1, "1008", "4140", false, "4140", 67, "1", "", "another live grade's code"},
        {1, 1, 1, "", "1008", true, "1008", 0, "", "", "the edited grade's own code typed back"},
        {1, 1, 1, "", " 1008 ", true, " 1008 ", 0, "", "", "its own code with blanks"},
        {1, 1, 1, "", "4140 ", false, "4140 ", 67, "1", "", "another live grade's code after a blank"},
        {1, 1, 1, "1008", "NEW1  ", true, "NEW1  ", 0, "", "", "a new code"},
        {1, 3, 1, "1", "10000000", true, "9999998", 0, "", "", "base weight capped"},
        {1, 3, 1, "1", "9999998", true, "9999998", 0, "", "", "base weight at the cap"},
        {1, 5, 1, "1", "500", true, "500", 0, "", "", "charge variance at its top"},
        {1, 5, 1, "1", "500.5", false, "0", 67, "4", "", "charge variance above"},
        {1, 6, 1, "1", "-1", false, "0", 67, "4", "", "yield below 0"},
        {1, 7, 1, "1", "99999", false, "0", 67, "4", "", "remelt above 99998"},
        {1, 7, 1, "1", "99998", true, "99998", 0, "", "", "remelt at its top"},
        {1, 9, 1, "No", "Y", true, "Yes", 0, "", "", "master alloy yes: the site's word"},
        {1, 9, 1, "Yes", "N", true, "No", 0, "", "", "master alloy no: the site's word"},
        {1, 2, 1, "x", "any name", true, "any name", 0, "", "", "other rows as typed"},
    };
    for (const Case& c : cases)
        check(c, g);
    // Malformed numbers are reported by a ready text instead of a message number, which check()
    // would not notice. The cell's range is 0 to 500, but the text fails before any range matters.
    const TValidateOut bad = run(1, 5, 1, "1", "1.2.3", g);
    EXPECT_FALSE(bad.valid);
    EXPECT_EQ(bad.plainError, QStringLiteral("'1.2.3' is not a valid floating point value"));
}

TEST(GradeEditCells, AimsElementMinimumMaximum) {
    // columns: # Del Element Min Max Rec Con
    const TCellTable g = grid({"#|Del|Element|Min|Max|Rec|Con", "1||C|0.10000|0.20000|100|100",
                               "2||MN|*|1.00000|100|9.99", "3||||||100"});
    // Accepted numbers are rewritten with five decimals, 12.5 as "12.50000", while refused ones
    // stay as typed, "0.05". That one fails because row 1 has the minimum 0.10000. The constraint
    // has two spellings: the numeric minimums write it right-aligned in 16 characters, "*" writes
    // it without padding, and the cases hold both.
    const Case cases[] = {
        // element
        {5, 1, 2, "C", "MN", false, "C", 42, "2", "", "a key replaced: the old value back"},
        {5, 3, 2, "", "XX", false, "XX", 0, "", "", "not an element: no message, the list opens"},
        {5, 3, 2, "", "fe", false, "fe", 46, "1", "", "the balance element"},
        {5, 3, 2, "", "mn", false, "mn", 14, "1", "", "an element twice"},
        {5, 3, 2, "", " si ", true, "SI", 0, "", "5=100;6=100", "accepted, upper-cased"},
        {5, 1, 2, "C", "c", true, "C", 0, "", "5=100;6=100", "the same element again"},
        // minimum
        {5, 3, 3, "", "150", true, "150.00000", 0, "", "", "no old value: any number"},
        {5, 1, 3, "0.10000", "150", false, "150", 67, "4", "", "over an old value: refused above 100"},
        {5, 1, 3, "0.10000", "*", true, "*", 0, "", "6=9.99000", "'*' with constraint 100"},
        {5, 2, 3, "*", "5", true, "5.00000", 0, "", "6=       100.00000", "a positive minimum: 100"},
        {5, 3, 3, "", "*", true, "*", 0, "", "6=9.99000", "no old value, '*' and constraint 100"},
        {5, 1, 3, "0.10000", "0", true, "0.00000", 0, "", "6=         9.99000", "0 toggles 100 to 9.99"},
        // maximum
        {5, 3, 4, "", "0", false, "0", 31, "1", "", "0 into an empty maximum"},
        {5, 1, 4, "0.20000", "0", false, "0", 31, "1", "", "0 over a maximum"},
        {5, 1, 4, "0.20000", "0.05", false, "0.05", 10, "1", "", "below the minimum"},
        {5, 1, 4, "0.20000", "101", false, "101", 67, "4", "", "above 100"},
        {5, 1, 4, "0.20000", "+", true, "0.00009", 0, "", "", "'+' shorthand"},
        {5, 2, 4, "1.00000", "+", true, "0.00009", 0, "", "", "'+' with '*' minimum, constraint 9.99"},
        {5, 2, 4, "1.00000", "2", true, "2.00000", 0, "", "", "'*' minimum, constraint 9.99 stays"},
        {5, 1, 4, "0.20000", "12.5", true, "12.50000", 0, "", "", "a fixed-5 text"},
        // recovery and constraint
        {5, 1, 5, "100", "0", true, "100", 0, "", "", "recovery 0 becomes 100"},
        {5, 1, 5, "100", "201", false, "201", 67, "4", "", "recovery above 200"},
        {5, 1, 5, "100", "0.005", false, "0.005", 5, "1", "", "recovery below 0.01"},
        {5, 1, 6, "100", "0", true, "100", 0, "", "", "constraint 0 becomes 100"},
        {5, 1, 6, "100", "250", false, "250", 67, "4", "", "constraint above 200"},
    };
    for (const Case& c : cases)
        check(c, g);
    // the element list opens at the text; a pick is left in the editor
    const TValidateOut pick = run(5, 3, 2, "", "XX", g);
    // XX is refused without a message, so the pick list is the user's answer. Its starting point
    // is the text as typed.
    EXPECT_EQ(pick.pick, PickKind::Element);
    EXPECT_EQ(pick.pickAt, QStringLiteral("XX"));
    // False on this tab, so a picked element has to pass the rule again when the cell is left.
    // That second pass is what sets recovery and constraint to 100; for an unknown class the flag
    // is true and the pick ends the matter.
    EXPECT_FALSE(pick.validAfterPick);
    EXPECT_EQ(run(5, 1, 3, "0.1", "1.2.3", g).plainError,
              QStringLiteral("'1.2.3' is not a valid floating point value"));
    // "+" on a row with a positive minimum and constraint 9.99: back to 100
    const TCellTable g2 = grid({"#|Del|Element|Min|Max|Rec|Con", "1||C|0.10000|0.20000|100|9.99"});
    // The minimum decides the direction. Here it is 0.10000, so "+" lifts the constraint from 9.99
    // to 100; row 2 of the first table has "*" as its minimum and keeps 9.99 for the same entry.
    EXPECT_EQ(cellsText(run(5, 1, 4, "0.2", "+", g2).cells), QStringLiteral("6=100.00000"));
}

TEST(GradeEditCells, SweepAims) {
    // columns: # Element Min Max Rec Con
    const TCellTable g = grid({"#|El|Min|Max|Rec|Con", "1|C|0.1|0.2|100|100", "2|||||"});
    // This grid has no Del column, so each field sits one column further left than on the aims
    // tab: element 1, minimum 2, constraint 5. The dependent cells move along, and a new element
    // fills 4 and 5 instead of 5 and 6.
    const Case cases[] = {
        {17, 2, 1, "", "fe", true, "fe", 0, "", "4=100;5=100", "no balance rule, no upper-casing"},
        {17, 2, 1, "", "c", false, "c", 14, "1", "", "an element twice"},
        {17, 1, 1, "C", "MN", false, "C", 42, "2", "", "a key replaced"},
        {17, 2, 2, "", "-5", true, "-5.00000", 0, "", "", "no old value: as typed"},
        {17, 1, 2, "0.1", "*", true, "*", 0, "", "5=9.99000", "'*' over a value"},
        {17, 1, 2, "0.1", "101", false, "101", 67, "4", "", "out of range"},
        {17, 1, 3, "0.2", "0", false, "0", 31, "1", "", "maximum 0"},
        {17, 1, 3, "0.2", "+", true, "0.00009", 0, "", "", "'+'"},
        {17, 1, 4, "100", "0", true, "100", 0, "", "", "recovery 0"},
        {17, 1, 5, "100", "300", false, "300", 67, "4", "", "constraint range"},
    };
    for (const Case& c : cases)
        check(c, g);
}

TEST(GradeEditCells, RestrictionTypesAndNames) {
    // columns: # Del Type Description Name Min Max Ctrl
    const TCellTable g =
        grid({"#|Del|Type|Desc|Name|Min|Max|Ctrl", "1||M|Material|HMS1|0.00|5.00|#",
              "2||O|Location|YARD|0.00|1.00|#", "3||C|Class||||", "4||F|File||||", "5|||||||"});
    // The name rule reads the type letter from column 2 of the same row: row 3 holds C, so "hms"
    // is looked up among the classes, and row 4 holds F, so "fenro" is looked up among the files.
    // For M the name is just upper-cased.
    const Case cases[] = {
        {8, 5, 2, "", "b", true, "L", 0, "", "", "'b' becomes L"},
        {8, 2, 2, "O", "L", true, "O", 0, "", "", "L over O stays O"},
        {8, 5, 2, "", "x", false, "X", 29, "1", "", "a letter outside the list"},
        {8, 1, 2, "M", "A", false, "M", 42, "2", "", "a type replaced: the old value back"},
        {8, 5, 2, "", "  ", true, "  ", 0, "", "", "blank: not checked"},
        {8, 5, 2, "", "c", true, "C", 0, "", "", "class in the charge stage"},
        {8, 3, 4, "", "hms", true, "HMS", 0, "", "7=#", "a class: stored class and its method"},
        {8, 4, 4, "", "fenro", true, "FENRO", 0, "", "", "a plant file"},
        {8, 1, 4, "HMS1", "hms2", true, "HMS2", 0, "", "", "a material name upper-cased"},
    };
    for (const Case& c : cases)
        check(c, g);
    // "L" over an old "L" typed as "B"; "C" outside the charge stage
    EXPECT_EQ(run(9, 1, 2, "L", "B", g, "int").value, QStringLiteral("L"));
    // The same letter C passes on tab 8 in the "mix" stage and is refused here, so the stage has
    // to be handed through correctly for the type rule to work.
    const TValidateOut cls = run(9, 5, 2, "", "C", g, "int");
    EXPECT_FALSE(cls.valid);
    EXPECT_EQ(cls.msg, (TMsgRef{33, "5"}));
    // a name already in another row of the charge grid: the row is emptied and marked deleted
    const TValidateOut dup = run(8, 3, 4, "", "yard", g);
    // A duplicate counts as valid although its row is lost, so the editor can close. "yard" in row
    // 3, a class, matches YARD in row 2, a location: in the charge stage neither case nor type
    // keeps two names apart.
    EXPECT_TRUE(dup.valid);
    EXPECT_EQ(dup.value, QString());
    // Columns 2 to 6 run from the type to the maximum. The row number and the Del box lie in front
    // of them and stay, and the box is then ticked through markDeleted.
    EXPECT_EQ(dup.clearFrom, 2);
    EXPECT_EQ(dup.clearTo, 6);
    EXPECT_TRUE(dup.markDeleted);
    // in the other stages only for F and M
    EXPECT_FALSE(run(9, 2, 4, "", "hms1", g, "int").markDeleted);
    EXPECT_TRUE(run(9, 1, 4, "", "yard", g, "int").valid);
    // Both rows are of type M here. In the table above, row 2 is of type O, and the same name
    // "hms1" leaves it alone.
    const TCellTable gi =
        grid({"#|Del|Type|Desc|Name|Min|Max|Ctrl", "1||M|Material|HMS1|0.00|5.00|#", "2||M|Material||||"});
    EXPECT_TRUE(run(9, 2, 4, "", "hms1", gi, "int").markDeleted);
    // an unknown class opens the class list; an unknown file the file list
    const TValidateOut uc = run(8, 3, 4, "", "nope", g);
    EXPECT_EQ(uc.pick, PickKind::Class);
    // Tells the caller where the picked class's control method goes, so a pick fills the same
    // column that typing a known class does.
    EXPECT_EQ(uc.pickCtrlCol, 7);
    EXPECT_TRUE(uc.validAfterPick);
    // Refused for the moment, and accepted once something is picked. A caller that looked at this
    // flag alone would leave the editor open after a successful pick.
    EXPECT_FALSE(uc.valid);
    EXPECT_EQ(run(8, 4, 4, "", "nope", g).pick, PickKind::File);
    EXPECT_EQ(run(9, 4, 4, "", "nope", g, "int").pick, PickKind::None); // charge stage only
}

TEST(GradeEditCells, ScrapChangeFunctionAndSweepRestrictions) {
    // Text that is no number reads as 0 on this tab. For the per cent that is within range, so
    // "abc" is accepted and stays as typed; for the days a 0 is refused, since they start at 1.
    const TCellTable s = grid({"#|Name|Class|Pct|Days", "1|HMS|HMS|10|5"});
    const Case cases[] = {
        {12, 1, 3, "10", "101", false, "101", 67, "4", "", "scrap % above 100"},
        {12, 1, 3, "10", "abc", true, "abc", 0, "", "", "text reads as 0"},
        {12, 1, 4, "5", "0", false, "0", 67, "4", "", "scrap days below 1"},
        {12, 1, 4, "5", "999", true, "999", 0, "", "", "scrap days at the top"},
    };
    for (const Case& c : cases)
        check(c, s);
    const TCellTable f = grid({"#|Code|Name|Bal|Wt|Fam|MA", "1|1008|Low|FE|1|LC|N"});
    EXPECT_TRUE(run(14, 1, 3, "FE", "cr", f, "mix", "1").valid);
    // An unknown balance element opens the element list as on the aims tab, but here the pick is
    // final.
    const TValidateOut fe = run(14, 1, 3, "FE", "zz", f, "mix", "1");
    EXPECT_EQ(fe.pick, PickKind::Element);
    EXPECT_TRUE(fe.validAfterPick);
    // The request decides whether the switch is turned into the site's word: "1" gives "Yes",
    // while "2" leaves the "Y" as typed.
    EXPECT_EQ(run(14, 1, 6, "N", "Y", f, "mix", "1").value, QStringLiteral("Yes"));
    EXPECT_EQ(run(14, 1, 6, "N", "Y", f, "mix", "2").value, QStringLiteral("Y")); // request 2: no check

    // The types stand here as the site's words and not as letters, so the name rules depend on
    // siteWord. With neither Del nor description column, the name is in 2 and the control method
    // in 5.
    const TCellTable r =
        grid({"#|Type|Name|Min|Max|Ctrl", "1|Location|YARD|||", "2|Class||||", "3|File||||"});
    // Column 5 has two meanings. In the sweep step it is a yes/no cell, where "y" becomes "Yes"
    // and "x" becomes "No" without an error; outside it, it is a control method, where "x" is
    // refused and "%" accepted.
    EXPECT_EQ(run(16, 2, 5, "", "y", r, "mix", "u", true).value, QStringLiteral("Yes"));
    EXPECT_EQ(run(16, 2, 5, "", "Yes", r, "mix", "u", true).value, QStringLiteral("Yes"));
    EXPECT_EQ(run(16, 2, 5, "", "x", r, "mix", "u", true).value, QStringLiteral("No"));
    const TValidateOut ctrl = run(16, 2, 5, "", "x", r, "mix", "u", false);
    EXPECT_FALSE(ctrl.valid);
    EXPECT_EQ(ctrl.msg, (TMsgRef{32, "1"}));
    EXPECT_TRUE(run(16, 2, 5, "", "%", r).valid);
    const TValidateOut cls = run(16, 2, 2, "", "pig", r);
    EXPECT_EQ(cls.value, QStringLiteral("PIG"));
    EXPECT_EQ(cellsText(cls.cells), QStringLiteral("5=%"));
    // "yard" repeats row 1, so row 2 is emptied from type to maximum, columns 1 to 4. This grid
    // has no Del box, hence nothing to mark.
    const TValidateOut dup = run(16, 2, 2, "", "yard", r);
    EXPECT_EQ(dup.clearFrom, 1);
    EXPECT_EQ(dup.clearTo, 4);
    EXPECT_FALSE(dup.markDeleted);
    EXPECT_EQ(run(16, 3, 2, "", "nofile", r).pick, PickKind::File);
}

TEST(GradeEditCells, NewCodesOfTheCodeNameTabAreChecked) {
    // columns: # Code Name NewCode NewName
    const TCellTable g = grid({"#|Code|Name|New|NewName", "1|1008|Low|1008|Low", "2|4140|Alloy|4140|Alloy",
                               "3|A615|Rebar|X1|Rebar"});
    // The third case clashes with the table and not with the plant: X1 is no live grade but stands
    // in row 3's new code column, and "x1" matches it in spite of the case. Two rows can thus not
    // be given the same new code before either is saved.
    const Case cases[] = {
        {13, 1, 3, "1008", "1008", true, "1008", 0, "", "", "its own code back"},
        {13, 1, 3, "1008", "4140", false, "4140", 67, "1", "", "another live grade"},
        {13, 1, 3, "1008", "x1", false, "x1", 67, "1", "", "another row's new code"},
        {13, 1, 3, "1008", "A|B", false, "A|B", 69, "3", "", "a reserved character"},
        {13, 1, 3, "1008", "NEW", true, "NEW", 0, "", "", "a free code"},
    };
    for (const Case& c : cases)
        check(c, g, "mix", "n");
    // Three blanks count as no code at all, with a ready text instead of a numbered message.
    const TValidateOut blank = run(13, 1, 3, "1008", "   ", g, "mix", "n");
    EXPECT_FALSE(blank.valid);
    EXPECT_EQ(blank.plainError, QStringLiteral("A valid Grade Code must be entered in order to proceed"));
    EXPECT_TRUE(run(13, 1, 3, "1", "", g, "mix", "3").valid); // the weight request: no code there
}

namespace {
// Runs the check that follows a closed edit. Unlike run() it takes no value: the accepted text
// must already stand in the table at row and col, which is why the tables below hold texts such as
// "x" or "1.5" in the limit cells.
TEditDoneOut done(int tab, int row, int col, const TCellTable& cells, const char* stage = "mix",
                  bool pending = false, bool sweep = false) {
    TEditDoneIn in;
    in.tab = tab;
    in.request = QStringLiteral("one");
    in.row = row;
    in.col = col;
    in.cells = &cells;
    in.stage = QString::fromLatin1(stage);
    in.pending = pending;
    // Set even when nothing is pending. A test without a pending error that gets another message,
    // such as 10 of "1", therefore shows that the check raised it itself.
    in.pendingMsg = {31, "1"};
    in.sweepStep = sweep;
    return EditDone(in, plant());
}
} // namespace

TEST(GradeEditCells, EditDone) {
    const TCellTable r =
        grid({"#|Del|Type|Desc|Name|Min|Max|Ctrl", "1||M|Material|HMS1|1.5|5|%", "2||M|Material|HMS2|x|5|#",
              "3||M|Material|HMS3|5|2|#", "4||M|Material|HMS4|0|0|%", "5||F|File|FENRO|Incl||"});
    // a pending error is shown (and cleared) where the tab reports it
    for (int tab : {1, 5, 6, 7, 17}) {
        const TEditDoneOut o = done(tab, 1, 2, r, "mix", true);
        EXPECT_EQ(o.show, (TMsgRef{31, "1"})) << tab;
        EXPECT_TRUE(o.clearPending) << tab;
        EXPECT_FALSE(o.reselect) << tab;
    }
    // Scrap cells also ask for the cell to be selected again. Otherwise Enter would move on, and
    // the next number typed would land in the days instead of the refused per cent.
    EXPECT_TRUE(done(12, 1, 3, r, "mix", true).reselect);
    EXPECT_TRUE(done(8, 1, 2, r, "mix", true).clearPending);
    EXPECT_FALSE(done(8, 1, 4, r, "mix", true).clearPending); // the name column does not report
    EXPECT_FALSE(done(16, 1, 2, r, "mix", true).clearPending);
    // a restriction type sets its description and limits
    EXPECT_EQ(done(8, 1, 2, r).restrictionType, QLatin1Char('M'));
    // limits: numbers rewritten, anything else 5 of "1" and the cell reopened
    EXPECT_EQ(cellsText(done(8, 1, 5, r).cells), QStringLiteral("5=1.50"));
    // Row 2 holds "x" as its minimum. The edit has already been written to the cell by now, so the
    // remedy is to reopen it, not to refuse it.
    const TEditDoneOut bad = done(8, 2, 5, r);
    EXPECT_EQ(bad.show, (TMsgRef{5, "1"}));
    EXPECT_TRUE(bad.reopen);
    EXPECT_TRUE(done(8, 5, 5, r).cells.empty()); // a file: no numeric limits
    // Row 3 has the minimum 5 and the maximum 2. The comparison is made when the maximum is left,
    // with the minimum read from the row.
    const TEditDoneOut below = done(8, 3, 6, r);
    EXPECT_EQ(below.show, (TMsgRef{10, "1"}));
    EXPECT_TRUE(below.reopen);
    // A maximum of 0 also turns the control method from "%" to "#". Row 1, with a maximum of 5,
    // gets its number rewritten and keeps its "%".
    EXPECT_EQ(cellsText(done(8, 4, 6, r).cells), QStringLiteral("6=0.00;7=#"));
    EXPECT_EQ(cellsText(done(8, 1, 6, r).cells), QStringLiteral("6=5.00"));
    EXPECT_TRUE(done(13, 1, 3, r).markModified);
    EXPECT_TRUE(done(14, 1, 3, r).markModified);

    // the sweep grid
    const TCellTable s = grid({"#|Type|Name|Min|Max|Ctrl", "1|location|YARD|||", "2|f|F1|||", "3|File|F1|||",
                               "4|Class|PIG|x|1|", "5|Class|PIG|2|1|", "6|Class|PIG|0|0|"});
    // A type may be typed as a word in any case or as its letter, as "f" in row 2; both end as the
    // site's word, which the other sweep rules compare with.
    const TEditDoneOut loc = done(16, 1, 1, s);
    EXPECT_EQ(cellsText(loc.cells), QStringLiteral("1=Location"));
    EXPECT_TRUE(loc.setChanged);
    const TEditDoneOut file = done(16, 2, 1, s);
    EXPECT_EQ(cellsText(file.cells), QStringLiteral("1=File"));
    // For a file the limits and the control cell are closed to typing. Leaving its name then
    // writes "Included" into column 3, as the third row shows.
    EXPECT_EQ(file.readOnly, (std::vector<std::pair<int, bool>>{{3, true}, {4, true}, {5, true}}));
    EXPECT_EQ(cellsText(done(16, 3, 2, s).cells), QStringLiteral("3=Included"));
    // Leaving the name resets an unusable minimum, "x", to 0.00 without asking. Leaving the
    // minimum itself with the same "x" reopens it, while an empty one, as in row 1, becomes 0.00.
    EXPECT_EQ(cellsText(done(16, 4, 2, s).cells), QStringLiteral("3=0.00"));
    EXPECT_TRUE(done(16, 4, 3, s).reopen);
    EXPECT_EQ(done(16, 5, 4, s).show, (TMsgRef{10, "1"}));
    EXPECT_EQ(cellsText(done(16, 6, 4, s).cells), QStringLiteral("4=0.00;5=#"));
    EXPECT_EQ(cellsText(done(16, 1, 3, s).cells), QStringLiteral("3=0.00"));
    // The next two lines take away one condition each: a pending error, then, on tab 17, the sweep
    // step. Either one stops the posting.
    EXPECT_TRUE(done(16, 1, 5, s, "mix", false, true).postSweep);
    EXPECT_FALSE(done(16, 1, 5, s, "mix", true, true).postSweep);
    EXPECT_TRUE(done(17, 1, 3, s, "mix", false, true).postSweep);
    EXPECT_FALSE(done(17, 1, 3, s, "mix", false, false).postSweep);
}

TEST(GradeEditCells, DelBoxesKeysAndLimits) {
    // The second argument is the grid's column count: with 7 columns the last index is 6, so
    // ticking locks and empties the row up to there. The restriction grids have 8 and go up to 7,
    // control method included.
    const TCheckBoxOut aim = CheckBoxRule(5, 7, true);
    EXPECT_EQ(aim.readOnlyTo, 6);
    EXPECT_EQ(aim.clearFrom, 2);
    EXPECT_EQ(aim.clearTo, 6);
    // Unticking has to fetch the stored values again, because ticking emptied the cells and kept
    // no copy of them in the grid.
    EXPECT_TRUE(CheckBoxRule(6, 7, false).refillAim);
    EXPECT_EQ(CheckBoxRule(9, 8, true).clearTo, 7);
    EXPECT_TRUE(CheckBoxRule(10, 8, false).refillRestriction);
    // A step of plus or minus one for the running count of ticked grades, so each change of a box
    // must be passed through once.
    EXPECT_EQ(CheckBoxRule(15, 9, true).deletedDelta, 1);
    EXPECT_EQ(CheckBoxRule(15, 9, false).deletedDelta, -1);
    EXPECT_LT(CheckBoxRule(15, 9, false).readOnlyTo, 2); // the delete grid takes no editing

    // rows counts the title row, so the last row is rows - 1: Page Down proceeds from row 3 of 4
    // and not from row 2. Page Up goes back from row 1, the first below the titles.
    struct K {
        int tab, key;
        bool alt;
        int row, rows;
        KeyAction want;
    } keys[] = {
        {8, Qt::Key_Delete, false, 2, 4, KeyAction::ToggleDel},
        {5, Qt::Key_Delete, false, 2, 4, KeyAction::None},
        {8, Qt::Key_Delete, false, 0, 4, KeyAction::None},
        {5, Qt::Key_PageDown, false, 3, 4, KeyAction::ProceedForward},
        {5, Qt::Key_PageDown, false, 2, 4, KeyAction::None},
        {1, Qt::Key_PageUp, false, 1, 14, KeyAction::ProceedBackward},
        {1, Qt::Key_PageUp, false, 2, 14, KeyAction::None},
        {15, Qt::Key_F3, true, 1, 5, KeyAction::FindNext},
        {15, Qt::Key_F3, false, 1, 5, KeyAction::FocusSearch},
        {5, Qt::Key_F3, true, 1, 5, KeyAction::None},
        {16, Qt::Key_PageDown, false, 1, 2, KeyAction::None},
    };
    for (const K& k : keys)
        EXPECT_EQ(GridKeyRule(k.tab, k.key, k.alt, k.row, k.rows), k.want) << k.tab << " " << k.key;

    // The type letter is taken in either case. A file has no numeric limits, and in the "int" and
    // "tap" stages the answer differs by type, M having them and O not.
    EXPECT_TRUE(NumericLimits("mix", QLatin1Char('a')));
    EXPECT_FALSE(NumericLimits("mix", QLatin1Char('F')));
    EXPECT_TRUE(NumericLimits("int", QLatin1Char('M')));
    EXPECT_FALSE(NumericLimits("tap", QLatin1Char('O')));
}

TEST(GradeEditCells, F2Lists) {
    const TPlantData p = plant();
    const auto none = [](QChar) { return false; };
    const auto all = [](QChar) { return true; };
    struct F {
        int tab;
        const char* req;
        int row, col;
        // The text of the row's type cell: a letter on tab 8, the site's word on tab 16. "O" and
        // "Location" lead to the same code list.
        const char* type;
        bool codes;
        PickKind kind;
        char code;
    } cases[] = {
        {1, "one", 8, 1, "", true, PickKind::Code, 'f'},
        {1, "one", 8, 1, "", false, PickKind::CodeMissing, 0},
        {1, "one", 11, 1, "", true, PickKind::Code, 'a'},
        {1, "one", 11, 1, "", false, PickKind::None, 0},
        {5, "one", 1, 2, "", true, PickKind::Element, 0},
        {8, "one", 1, 2, "", true, PickKind::RestrictType, 0},
        {8, "one", 1, 4, "A", true, PickKind::Code, 'a'},
        {8, "one", 1, 4, "A", false, PickKind::None, 0},
        {8, "one", 1, 4, "C", false, PickKind::Class, 0},
        {8, "one", 1, 4, "F", false, PickKind::File, 0},
        {8, "one", 1, 4, "L", false, PickKind::Material, 0},
        {8, "one", 1, 4, "M", false, PickKind::Material, 0},
        {8, "one", 1, 4, "O", true, PickKind::Code, 'o'},
        {8, "one", 1, 4, "T", true, PickKind::Code, 'm'},
        {8, "one", 1, 4, "V", true, PickKind::Code, 'v'},
        {8, "one", 1, 7, "", true, PickKind::CtrlMeth, 0},
        {11, "one", 1, 1, "", true, PickKind::Element, 0},
        {12, "one", 1, 1, "", true, PickKind::Material, 0},
        {12, "one", 1, 2, "", true, PickKind::Class, 0},
        {14, "2", 1, 6, "", true, PickKind::Code, 'a'},
        {14, "1", 1, 5, "", true, PickKind::None, 0},
        {16, "u", 1, 1, "", true, PickKind::RestrictTypeWord, 0},
        {16, "u", 1, 2, "Location", true, PickKind::Code, 'o'},
        {16, "u", 1, 2, "Mat Type", true, PickKind::Code, 'm'},
        {16, "u", 1, 2, "Class", true, PickKind::Class, 0},
        {17, "u", 1, 1, "", true, PickKind::Element, 0},
    };
    for (const F& f : cases) {
        const TF2List l =
            F2ListRule(f.tab, f.req, f.row, f.col, QString::fromLatin1(f.type), p,
                       f.codes ? std::function<bool(QChar)>(all) : std::function<bool(QChar)>(none));
        EXPECT_EQ(l.kind, f.kind) << f.tab << " " << f.row << " " << f.col << " " << f.type;
        // A code of 0 marks cases that do not open a code list, so their codeKind is left
        // uncompared.
        if (f.code) {
            EXPECT_EQ(l.codeKind, QLatin1Char(f.code)) << f.tab << " " << f.type;
        }
    }
    // The second argument is the grid's control method column. For a class it comes back as
    // ctrlCol, 5 in the sweep grid, so that the pick can fill in the method there.
    const TF2List lot = RestrictionNameList(QLatin1Char('L'), 7);
    EXPECT_FALSE(lot.byName);
    EXPECT_TRUE(lot.upper);
    EXPECT_TRUE(lot.editAfter);
    EXPECT_EQ(RestrictionNameList(QLatin1Char('C'), 5).ctrlCol, 5);
}
