// The furnace list: furnace.tuq, the furnace queries of the plant configuration over the
// slots and over the external list, and saving the list where it belongs.
#include "TestSupport.h"
#include "config/iZynConstants.h"
#include "plant_fixtures.h"
#include "config/uDirectTuq.h"
#include "config/uFurnaceTuq.h"
#include "config/uZynCommon.h"
#include "config/uZynIni.h"

#include <QDir>
#include <QFile>

using namespace testing_support;
using namespace plant_fixtures;

namespace {

// The columns are fixed: id 1-3, capacity 4-12, description 14-22, then the availability codes and
// the numbers, 70 columns in all. The lines vary on purpose: a full one, two short ones, one with
// text where numbers belong and one with zero bytes, with comment and blank lines between them.
const char kFurnaceText[] = "* FURNACE.TUQ file updated: 01/02/26\r\n"
                            "* the plant's furnaces\r\n"
                            "\r\n"
                            " W1   180000 Melter   A B C D  92.50    0.1250  98.00    0.4500  12.75\r\n"
                            "  5    90000 Furnace  A\r\n"
                            " H2     5000 Holder   B C D E  95.00   1\r\n" // 40 columns
                            "* between the furnaces\r\n"
                            "X9       abc VESSEL   a b    12,5   xyz\r\n"
                            " N1   10\0\0\0 i        \0 Q\r\n";
// The length is passed because the text holds zero bytes; built from the pointer alone, the array
// would end at the first of them, inside the N1 line. The minus one leaves out the literal's own
// terminator.
const QByteArray kFurnaceLines(kFurnaceText, sizeof(kFurnaceText) - 1);

// Loading a plant with option 39 stored as "y" fills the program-wide FurnaceTuqs, so the list is
// cleared before and after each test. Otherwise furnaces from one test would be counted in the
// next.
class FurnaceTest : public TempDirTest {
protected:
    void SetUp() override { FurnaceTuqs.Clear(); }
    void TearDown() override { FurnaceTuqs.Clear(); }
    QString file(const char* name) const { return path(QString::fromLatin1(name)); }
    // The hand-made plant with special option 39 stored as the given letter.
    void loadPlant(TDirectTuq& d, char option39) {
        // Special options are numbered from 1 and bytes from 0, so option 39 is byte 38 of its
        // block.
        QByteArray bytes = HandMadeDirect();
        At(bytes, 2, 38) = option39;
        WritePlant(tmp.path(), bytes);
        // A fatal assertion needs a void function and leaves only this helper, so the calling test
        // goes on after a failure here.
        ASSERT_TRUE(d.LoadFromDataFile(file("direct.tuq")));
    }
};

} // namespace

// Reads one file with well-formed, short and damaged lines and checks that every furnace line
// still gives an item: what is missing or unreadable becomes zero or empty text, not a failed
// load.
TEST_F(FurnaceTest, ReadsTheColumnsOfEachFurnaceLine) {
    WriteAll(file("furnace.tuq"), kFurnaceLines);
    TFurnaceTuqs list;
    EXPECT_TRUE(list.LoadFromDataFile(file("furnace.tuq")));
    EXPECT_TRUE(list.IsLoaded);
    ASSERT_EQ(list.Count(), 5);
    const TFurnaceTuq& w1 = *list.Items(0);
    EXPECT_EQ(w1.FceId(), QStringLiteral("W1"));
    EXPECT_EQ(w1.Capacity(), 180000.0f);
    // The text is lowered on reading but keeps the width of its nine columns, hence the three
    // trailing blanks after the six letters of "melter".
    EXPECT_EQ(w1.Desc(), QStringLiteral("melter   "));
    EXPECT_EQ(w1.FType(), QStringLiteral("melter   "));
    EXPECT_EQ(w1.Avail(0) + w1.Avail(3), QStringLiteral("AD"));
    EXPECT_EQ(w1.DrossRecPct(), 92.5f);
    EXPECT_EQ(w1.DrossCostPerKg(), 0.125f);
    EXPECT_EQ(w1.FeRecPct(), 98.0f);
    EXPECT_EQ(w1.FeCostPerKg(), 0.45f);
    EXPECT_EQ(w1.FceProcCost(), 12.75f);
    // Index counts furnaces from 1 while Items counts from 0. Comment and blank lines are not
    // counted: X9 follows a comment line and still gets 4.
    EXPECT_EQ(w1.Index, 1);
    const TFurnaceTuq& five = *list.Items(1);
    // One leading blank of the three id columns is dropped, not all of them: "  5" becomes " 5",
    // just as " W1" becomes "W1".
    EXPECT_EQ(five.FceId(), QStringLiteral(" 5"));
    EXPECT_EQ(five.Avail(1), QString());
    EXPECT_EQ(five.FceProcCost(), 0.0f);
    const TFurnaceTuq& h2 = *list.Items(2); // a short line reads as if padded with blanks
    EXPECT_EQ(h2.DrossRecPct(), 95.0f);
    // The line ends inside this ten-column field, after "   1", and the part that is there still
    // counts.
    EXPECT_EQ(h2.DrossCostPerKg(), 1.0f);
    EXPECT_EQ(h2.FeRecPct(), 0.0f);
    const TFurnaceTuq& x9 = *list.Items(3); // numbers that are not numbers read 0
    EXPECT_EQ(x9.FceId(), QStringLiteral("X9"));
    EXPECT_EQ(x9.Capacity(), 0.0f);
    EXPECT_EQ(x9.Desc(), QStringLiteral("vessel   "));
    // The file has "12,5" here: a decimal comma is not accepted, and the result is 0 rather than
    // 12.
    EXPECT_EQ(x9.DrossRecPct(), 0.0f);
    EXPECT_EQ(x9.DrossCostPerKg(), 0.0f);
    EXPECT_EQ(x9.Index, 4);
    const TFurnaceTuq& n1 = *list.Items(4); // zero bytes read as blanks
    // Three zero bytes follow the "10" within the capacity columns; taken as blanks they end the
    // number instead of spoiling it.
    EXPECT_EQ(n1.Capacity(), 10.0f);
    EXPECT_EQ(n1.Avail(1), QStringLiteral("Q"));
    // The codes of an item are numbered 0 to 3, unlike those of the plant's Fa, which run from 1
    // to 4.
    EXPECT_THROW(n1.Avail(4), ERangeError);
    EXPECT_THROW(n1.Avail(-1), ERangeError);

    // Comments only: loaded, no furnaces. Missing: not loaded.
    WriteAll(file("comments.tuq"), "* nothing\r\n\r\n");
    TFurnaceTuqs c;
    EXPECT_TRUE(c.LoadFromDataFile(file("comments.tuq")));
    EXPECT_EQ(c.Count(), 0);
    EXPECT_FALSE(c.LoadFromDataFile(file("missing.tuq")));
    // None of the three loads showed a message, not even the one for the missing file: the caller
    // learns of it from the result alone.
    EXPECT_EQ(dlg->count(), 0);
}

// Option 39 of the plant passed in decides where the list comes from. The same file lies in the
// folder throughout, so a count of 3 means the slots were used and 5 means the file was.
TEST_F(FurnaceTest, ExecuteTakesTheFileOrTheSlots) {
    WriteAll(file("furnace.tuq"), kFurnaceLines);
    TDirectTuq d;
    loadPlant(d, 'n');
    TFurnaceTuqs list;
    EXPECT_TRUE(list.Execute(file("direct.tuq"), d));
    EXPECT_FALSE(list.SpOpt39());
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Items(0)->FceId(), QStringLiteral("E1"));
    // A slot stores the type as one letter; Execute turns it into the word, here "f" into
    // "Furnace".
    EXPECT_EQ(list.Items(0)->Desc(), QStringLiteral("Furnace"));
    EXPECT_EQ(list.Items(0)->Avail(1), QStringLiteral("B"));
    EXPECT_EQ(list.Items(0)->Avail(2), QString());
    EXPECT_EQ(list.Items(2)->FceId(), QStringLiteral("L5"));
    EXPECT_EQ(list.Items(2)->Desc(), QStringLiteral("Vessel"));
    EXPECT_EQ(list.Items(2)->Capacity(), 5000.5f);
    EXPECT_EQ(list.Items(2)->Index, 3);
    // Any letter but blank or "n" reads the file beside the given name.
    d.SetSpOpt(39, QStringLiteral("t"));
    // The second run replaces the three furnaces from the slots; had it added to them the count
    // would be 8.
    EXPECT_TRUE(list.Execute(file("direct.tuq"), d));
    EXPECT_TRUE(list.ExternalFce());
    EXPECT_EQ(list.Count(), 5);
    EXPECT_EQ(list.FileName, file("furnace.tuq"));
    // The lookup ignores letter case and surrounding blanks, so "h2 " finds H2 and, below, "5"
    // finds the stored " 5". An unknown id gives a null pointer, which callers have to check.
    EXPECT_EQ(list.GetItemsByFceId(QStringLiteral("h2 "))->Index, 3);
    EXPECT_EQ(list.ItemsByFceId(QStringLiteral("5")), list.Items(1));
    EXPECT_EQ(list.GetItemsByFceId(QStringLiteral("Q7")), nullptr);
    EXPECT_THROW(list.Items(5), EListError);

    // The plant's own load reads the file only for a stored "y".
    TDirectTuq y;
    loadPlant(y, 'Y');
    EXPECT_EQ(FurnaceTuqs.Count(), 5);
    EXPECT_TRUE(FurnaceTuqs.SpOpt39());
    TDirectTuq m;
    loadPlant(m, 'm');
    // "m" would make Execute read the file, but the plant's load does not take it as a "y". The
    // five furnaces left by the previous load are gone too, so a load without the external list
    // empties it.
    EXPECT_EQ(FurnaceTuqs.Count(), 0);
}

// Puts the same queries to two plants, one with its furnaces in the slots and one using
// FurnaceTuqs. They differ at the edges: a slot number outside 1 to 15 raises, while a number
// outside the external list mostly gives empty text or zero.
TEST_F(FurnaceTest, QueriesOverTheSlotsAndOverTheList) {
    WriteAll(file("furnace.tuq"), kFurnaceLines);
    TDirectTuq slots;
    loadPlant(slots, 'n');
    EXPECT_FALSE(slots.UseExternalFurnaces());
    EXPECT_EQ(slots.GetNFur(), 3);
    EXPECT_EQ(slots.CountFurnaces(), 3);
    EXPECT_EQ(slots.FurnaceId(2), QStringLiteral("E2"));
    // Slot 4 lies past the count of 3 but within the 15 slots, so it reads as two blanks and does
    // not raise.
    EXPECT_EQ(slots.FurnaceId(4), QStringLiteral("  "));
    EXPECT_EQ(slots.Fcap(1), 150000.0f);
    EXPECT_EQ(slots.Furn_type(1), QStringLiteral("f"));
    EXPECT_THROW(slots.FurnaceId(0), ERangeError);
    EXPECT_THROW(slots.FurnaceId(16), ERangeError);
    EXPECT_THROW(slots.Fcap(16), ERangeError);
    EXPECT_THROW(slots.Fa(1, 5), ERangeError);
    // The list opens with a quoted blank entry, so that "no furnace" can be chosen as well.
    EXPECT_EQ(slots.ListOfFurnaceIds(), QStringLiteral("\" \",E1,E2,L5"));
    EXPECT_EQ(slots.GetFurnaceIdx(QStringLiteral("e2")), 2);
    slots.SetNFur(40); // a damaged count: the queries stay within the slots
    EXPECT_EQ(slots.GetFurnaceIdx(QStringLiteral("zz")), 0);
    EXPECT_FALSE(slots.IsValidFurnace(QStringLiteral("zz")));
    // The real count is put back because this plant is used again at the end of the test.
    slots.SetNFur(3);

    TDirectTuq ext;
    loadPlant(ext, 'y');
    EXPECT_TRUE(ext.UseExternalFurnaces());
    EXPECT_EQ(ext.GetNFur(), 5);
    EXPECT_EQ(ext.Nfur(), 5);
    EXPECT_EQ(ext.FurnaceId(1), QStringLiteral("W1"));
    EXPECT_EQ(ext.FurnaceId(2), QStringLiteral(" 5"));
    EXPECT_EQ(ext.FurnaceId(3), QStringLiteral("H2"));
    // Past the end of the external list the id is empty text, not the two blanks of an unused
    // slot.
    EXPECT_EQ(ext.FurnaceId(6), QString());
    EXPECT_EQ(ext.FurnaceId(0), QString());
    EXPECT_EQ(ext.Fcap(2), 90000.0f);
    EXPECT_EQ(ext.Fcap(6), 0.0f);
    // Furn1 gives the first character of the id and Furn the rest, so " 5" splits into a blank and
    // "5".
    EXPECT_EQ(ext.Furn1(2), QStringLiteral(" "));
    EXPECT_EQ(ext.Furn(2), QStringLiteral("5"));
    EXPECT_EQ(ext.Furn(6), QString());
    EXPECT_EQ(ext.Furn_type(1), QStringLiteral("melter   "));
    EXPECT_EQ(ext.Fa(1, 2), QStringLiteral("B")); // availability codes stay the slots'
    // The count comes from the list itself, so setting it has no effect here.
    ext.SetNFur(1);                               // nothing on the external list
    EXPECT_EQ(ext.GetNFur(), 5);
    // The plant holds no copy of the external furnaces: the setter changes the shared FurnaceTuqs,
    // where furnace 3 is item 2.
    ext.SetFurn_type(3, QStringLiteral("holder"));
    EXPECT_EQ(FurnaceTuqs.Items(2)->Desc(), QStringLiteral("holder"));
    ext.SetFurn_type(9, QStringLiteral("x")); // outside the list: nothing
    QString name;
    // The second argument receives the id as it is stored, whatever the case or blanks of the text
    // asked for. It is emptied when nothing matches, so an earlier result cannot linger.
    EXPECT_TRUE(ext.IsValidFurnace(QStringLiteral("w1"), name));
    EXPECT_EQ(name, QStringLiteral("W1"));
    EXPECT_TRUE(ext.IsValidFurnace(QStringLiteral("5"), name));
    EXPECT_EQ(name, QStringLiteral(" 5"));
    // E1 stands in the slots of this same plant, but with the external list in use the slots are
    // not searched.
    EXPECT_FALSE(ext.IsValidFurnace(QStringLiteral("E1"), name));
    EXPECT_EQ(name, QString());
    EXPECT_EQ(ext.FurnaceIdxFromId(QStringLiteral("5")), 2);
    // The ids are trimmed and sorted; in the file they stand in the order W1, 5, H2, X9, N1.
    EXPECT_EQ(ext.ListOfFurnaceIds(), QStringLiteral("\" \",5,H2,N1,W1,X9"));
    EXPECT_EQ(TDirectTuq::ListOfFurnaceTypes(),
              QStringLiteral("Crucible,Furnace,Holder,Induct,Melter,Other,Vessel"));
    EXPECT_EQ(ext.FurnaceInfo(), &FurnaceTuqs);

    // Above 15 furnaces the availability codes come from the list items.
    for (int i = 0; i < 12; ++i)
        FurnaceTuqs.Add()->SetAvail(2, QStringLiteral("K"));
    // The 5 furnaces read plus the 12 added make 17, more than the slots can describe. Furnace 17
    // is then item 16, and its third code is the one set with index 2. Unlike an id query, Fa
    // raises past the end.
    EXPECT_EQ(ext.GetNFur(), 17);
    EXPECT_EQ(ext.Fa(17, 3), QStringLiteral("K"));
    EXPECT_THROW(ext.Fa(18, 1), ERangeError);

    // Setting an id into a slot.
    const struct {
        // Two characters are split between the two parts of the id. Longer text goes whole into
        // Furn, and the id then shows a blank and its first letter: "ABC" gives " A".
        const char* value;
        const char* id;
        const char* furn;
    } ids[] = {{"AB", "AB", "B"}, {" X ", " X", "X"}, {"ABC", " A", "ABC"}, {"", " ", ""}};
    for (const auto& c : ids) {
        // The cases overwrite one slot in turn, so the empty value at the end also shows that
        // nothing of "ABC" is left behind.
        slots.SetFurnaceId(4, QString::fromLatin1(c.value));
        EXPECT_EQ(slots.FurnaceId(4), QString::fromLatin1(c.id)) << c.value;
        EXPECT_EQ(slots.Furn(4), QString::fromLatin1(c.furn)) << c.value;
    }
    EXPECT_EQ(TDirectTuq::FixFceId(QStringLiteral(" 5 ")), QStringLiteral(" 5"));
    EXPECT_EQ(TDirectTuq::FixFceId(QString()), QStringLiteral(" "));
}

// Saves under a name that does not exist yet, so the standard header is written. The comments of
// in.tuq are not carried over, since they belong to the file that was read and not to the one
// being written.
TEST_F(FurnaceTest, WritesANewFileWithItsHeader) {
    WriteAll(file("in.tuq"), kFurnaceLines);
    TFurnaceTuqs list;
    list.LoadFromDataFile(file("in.tuq"));
    list.Items(3)->SetDesc(QStringLiteral("zinc pot"));
    list.Items(4)->SetDesc(QString());
    ASSERT_TRUE(list.SaveToDataFile(file("furnace.tuq")));
    const QStringList lines = QString::fromLatin1(ReadAll(file("furnace.tuq"))).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 29 + 5 + 1);
    EXPECT_TRUE(lines.at(0).startsWith(QStringLiteral("* FURNACE.TUQ file updated: ")));
    EXPECT_EQ(lines.at(2),
              QStringLiteral("* Used when the client has more than 15 furnaces, and Special Option 29"));
    EXPECT_EQ(
        lines.at(27),
        QStringLiteral("*FF WWWWWWWW DDDDDDDD A A A A Dross% Dross$/Kg    Fe%    Fe$/Kg  Proc$      ##") +
            QString(32, QLatin1Char(' ')));
    for (int i = 0; i < 29; ++i)
        EXPECT_TRUE(lines.at(i).startsWith(QLatin1Char('*'))) << i;
    EXPECT_EQ(lines.at(29),
              QStringLiteral(" W1   180000 Melter   A B C D  92.50    0.1250  98.00    0.4500  12.75"));
    // Numbers missing from the short line are written out as zeros, so every furnace line comes
    // out in full width.
    EXPECT_EQ(lines.at(30),
              QStringLiteral("  5    90000 Furnace  A         0.00    0.0000   0.00    0.0000   0.00"));
    // The id was read from columns 1-2 and is written to 2-3. The description gets a capital first
    // letter, and the unreadable capacity is now a plain 0.
    EXPECT_EQ(lines.at(32),
              QStringLiteral(" X9        0 Zinc pot a b       0.00    0.0000   0.00    0.0000   0.00"));
    // An empty description still takes up its columns, otherwise everything after it would shift
    // to the left.
    EXPECT_EQ(lines.at(33).mid(12, 10), QStringLiteral("          "));
    EXPECT_EQ(lines.at(34), QString());
    // Read back: the same furnaces.
    TFurnaceTuqs back;
    ASSERT_TRUE(back.LoadFromDataFile(file("furnace.tuq")));
    ASSERT_EQ(back.Count(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(back.Items(i)->FceId(), list.Items(i)->FceId()) << i;
        EXPECT_EQ(back.Items(i)->Capacity(), list.Items(i)->Capacity()) << i;
    }
    // The type set by nobody comes back lowered and padded again, so descriptions are not compared
    // in the loop above: "zinc pot" would return with an extra blank.
    EXPECT_EQ(back.Items(1)->Desc(), QStringLiteral("furnace  "));
    EXPECT_EQ(back.Items(0)->FeCostPerKg(), 0.45f);
    EXPECT_EQ(TFurnaceTuqs::TypeWord(QStringLiteral("Induct")), QStringLiteral("Induction"));
    EXPECT_EQ(TFurnaceTuqs::TypeWord(QStringLiteral("c")), QStringLiteral("Crucible"));
}

// When the file exists, its lines before the first furnace are kept under a fresh stamp line. Old
// furnaces and anything after the first of them, such as "* after", are dropped.
TEST_F(FurnaceTest, RewritingKeepsTheCommentsAndReplacesTheFurnaces) {
    TFurnaceTuqs list;
    list.Add()->SetFceId(QStringLiteral("Z9"));
    const struct {
        const char* what;
        QByteArray before;
        QStringList comments; // the lines expected before the furnace, stamp line excluded
    } cases[] = {
        {"mentions the file",
         "* old furnace.tuq stamp\r\n* keep me\r\n\r\n W1 100\r\n* after\r\n W2 200\r\n",
         {QStringLiteral("* keep me"), QString()}},
        {"does not mention it",
         "* keep me\r\n* and me\r\n W1 100\r\n",
         {QStringLiteral("* keep me"), QStringLiteral("* and me")}},
        {"no comment at all", " W1 100\r\n", {}},
    };
    // The old stamp is found by the file name in any letter case and replaced. Where no line
    // mentions the file, the stamp goes on top and all leading comments stay.
    for (const auto& c : cases) {
        WriteAll(file("furnace.tuq"), c.before);
        ASSERT_TRUE(list.SaveToDataFile(file("furnace.tuq"))) << c.what;
        QStringList lines = QString::fromLatin1(ReadAll(file("furnace.tuq"))).split(QStringLiteral("\r\n"));
        // The three extra pieces are the stamp, the Z9 line and the empty piece after the last
        // line end; the first case gives 2 + 3 = 5.
        ASSERT_EQ(lines.size(), c.comments.size() + 3) << c.what;
        EXPECT_TRUE(lines.at(0).startsWith(QStringLiteral("* FURNACE.TUQ file updated: "))) << c.what;
        EXPECT_EQ(lines.mid(1, c.comments.size()), c.comments) << c.what;
        EXPECT_TRUE(lines.at(c.comments.size() + 1).startsWith(QStringLiteral(" Z9 "))) << c.what;
    }
    // An empty existing file gets the whole header.
    WriteAll(file("furnace.tuq"), QByteArray());
    ASSERT_TRUE(list.SaveToDataFile(file("furnace.tuq")));
    // 29 header lines and one furnace make 30 line ends. A file with furnaces but no comments, as
    // in the last case above, gets just the stamp.
    EXPECT_EQ(QString::fromLatin1(ReadAll(file("furnace.tuq"))).count(QStringLiteral("\r\n")), 30);
}

TEST_F(FurnaceTest, WhatDoesNotFitItsColumnsIsWrittenSoThatItReadsBackTheSame) {
    // A three-character id (columns 1-3), a nine-digit capacity (columns 4-12), numbers wider
    // than their columns.
    WriteAll(file("furnace.tuq"), "u p      1\r\n"
                                  " E2789012352 Furnace  A B C D99999.9912345678.91234567\r\n");
    TFurnaceTuqs list;
    ASSERT_TRUE(list.LoadFromDataFile(file("furnace.tuq")));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Items(0)->FceId(), QStringLiteral("u p"));
    // A float near this size moves in steps of 64, and 789012352 is 64 times 12328318, so all nine
    // digits can be compared exactly.
    EXPECT_EQ(list.Items(1)->Capacity(), 789012352.0f);
    // Far too wide for its seven columns, so the writer has to put something there that fits.
    list.Items(1)->SetFeRecPct(-1.0e30f);
    ASSERT_TRUE(list.SaveToDataFile(file("once.tuq")));
    const QByteArray once = ReadAll(file("once.tuq"));
    TFurnaceTuqs back;
    ASSERT_TRUE(back.LoadFromDataFile(file("once.tuq")));
    EXPECT_EQ(back.Items(0)->FceId(), QStringLiteral("u p"));
    EXPECT_EQ(back.Items(1)->Capacity(), 789012352.0f);
    ASSERT_TRUE(back.SaveToDataFile(file("twice.tuq")));
    // Equal bytes after a second round show that whatever the first save had to shorten is stable
    // and does not drift further with each save.
    EXPECT_EQ(ReadAll(file("twice.tuq")), once);
    // Every line keeps its 70 columns.
    for (const QByteArray& l : once.split('\n')) {
        // Splitting at the line feed leaves the CR on each line, hence 71. The size test passes
        // over the empty piece at the end.
        if (!l.startsWith('*') && l.size() > 1) {
            EXPECT_EQ(l.size(), 71) << l.constData(); // with its CR
        }
    }
}

TEST_F(FurnaceTest, ADamagedSlotCountNamesNoMissingSlot) {
    QByteArray bytes = HandMadeDirect();
    // The count is a two-byte word, low byte first, so 40 and 0 make 40.
    At(bytes, 1, 6) = char(40); // Nfur 40 of 15 slots
    At(bytes, 1, 7) = 0;
    TDirectTuq d;
    WritePlant(tmp.path(), bytes);
    ASSERT_TRUE(d.LoadFromDataFile(file("direct.tuq")));
    // The count is limited to the 15 slots when it is asked for; the loops of the other queries
    // therefore end at the last slot.
    EXPECT_EQ(d.GetNFur(), 15);
    EXPECT_NO_THROW(d.ListOfFurnaceIds());
    EXPECT_EQ(d.GetFurnaceIdx(QStringLiteral("zz")), 0);
    // The stored word stays as it was read.
    ASSERT_TRUE(d.SaveToDataFile(file("copy.tuq"), false));
    // Block 1 begins at byte 512, so this is the byte changed above. Saving must not put the
    // limited count in its place.
    EXPECT_EQ(ReadAll(file("copy.tuq")).at(512 + 6), char(40));
}

TEST_F(FurnaceTest, WriteAndReadFailuresAreReported) {
    ProgramLogCapture log(tmp.path());
    TFurnaceTuqs list;
    list.Add()->SetFceId(QStringLiteral("Z9"));
    const QString nowhere = file("no/such/furnace.tuq");
    EXPECT_FALSE(list.SaveToDataFile(nowhere));
    EXPECT_EQ(dlg->texts(), QStringList{QStringLiteral("Error writing ") + nowhere + QLatin1Char('.')});
    EXPECT_TRUE(log.text().contains(QStringLiteral("Error writing ") + nowhere));
    dlg->clear();
    // A folder under the file's name exists but cannot be read. Saving first reads the old file
    // for its comments, so the message is about reading, and nothing is written.
    QDir().mkpath(file("furnace.tuq"));
    EXPECT_FALSE(list.SaveToDataFile(file("furnace.tuq")));
    EXPECT_EQ(dlg->texts(),
              QStringList{QStringLiteral("Error reading ") + file("furnace.tuq") + QLatin1Char('.')});
}

TEST_F(FurnaceTest, SaveWritesTheListWhereItBelongs) {
    const QString oldHome = ZynIni.HomeDirText();
    ZynIni.SetHomeDir(tmp.path() + QLatin1Char('/'));
    // Option 39 off: the furnaces go into the slots of direct.tuq.
    TDirectTuq d;
    loadPlant(d, 'n');
    TFurnaceTuqs list;
    EXPECT_FALSE(list.Save(d)); // empty: nothing written
    for (int i = 0; i < 20; ++i) {
        TFurnaceTuq* f = list.Add();
        // The ids repeat after ten furnaces. Item 14, the last to fit into the slots, is K4 with a
        // capacity of 15000.
        f->SetFceId(i == 0 ? QStringLiteral(" 7") : QStringLiteral("K%1").arg(i % 10));
        f->SetCapacity(float(1000 * (i + 1)));
        f->SetDesc(QStringLiteral("Induction"));
        f->SetAvail(3, QStringLiteral("W"));
    }
    ASSERT_TRUE(list.Save(d));
    TDirectTuq back;
    ASSERT_TRUE(back.LoadFromDataFile(file("direct.tuq")));
    EXPECT_EQ(back.Nfur(), 15); // the slots hold 15
    EXPECT_EQ(back.FurnaceId(1), QStringLiteral(" 7"));
    EXPECT_EQ(back.FurnaceId(15), QStringLiteral("K4"));
    EXPECT_EQ(back.Fcap(15), 15000.0f);
    // Only the type's letter fits into a slot, so "Induction" comes back as "i".
    EXPECT_EQ(back.Furn_type(2), QStringLiteral("i"));
    EXPECT_EQ(back.Fa(2, 4), QStringLiteral("W"));

    // Option 39 on, empty list: filled from the slots and written to furnace.tuq.
    back.SetSpOpt(39, QStringLiteral("Y"));
    TFurnaceTuqs ext;
    ASSERT_TRUE(ext.Save(back, file("furnace.tuq")));
    EXPECT_EQ(back.Spopt(39), QStringLiteral("Y"));
    ASSERT_EQ(ext.Count(), 15);
    // Filling the list during a save copies the letter as it is and leaves Index at 0, whereas
    // Execute gives the word and numbers the furnaces.
    EXPECT_EQ(ext.Items(1)->Desc(), QStringLiteral("i"));
    EXPECT_EQ(ext.Items(1)->Index, 0);
    // The letter is written as its word, cut to eight characters so that a blank remains before
    // the codes. The W stands in the fourth code column.
    EXPECT_TRUE(ReadAll(file("furnace.tuq")).contains("\r\n K1     2000 Inductio       W"));

    // The plant's own save with option 39 "y" writes the list to the home data directory's
    // furnace.tuq, wherever the configuration itself goes.
    const QString oldDat = Zyn_Dat_Dir;
    Zyn_Dat_Dir = tmp.path() + QLatin1Char('/');
    QDir().mkpath(file("other"));
    FurnaceTuqs.Assign(ext);
    FurnaceTuqs.Items(0)->SetFceId(QStringLiteral("Q1"));
    // Option 39 is still on in this plant, so the save also writes FurnaceTuqs; the changed id Q1
    // tells this output from the file written before.
    ASSERT_TRUE(back.SaveToDataFile(file("other/direct.tuq"), false));
    EXPECT_TRUE(ReadAll(file("furnace.tuq")).contains("\r\n Q1     1000 "));
    EXPECT_FALSE(QFileInfo::exists(file("other/furnace.tuq")));
    EXPECT_EQ(FurnaceTuqs.Items(0)->Index, 0);
    // Both directories are program-wide settings and would otherwise point later tests at a
    // deleted folder.
    Zyn_Dat_Dir = oldDat;
    ZynIni.SetHomeDir(oldHome);
}

TEST(FurnaceConstants, CodeLists) {
    // The lookup ignores letter case, and an unknown code gives empty text rather than an error.
    EXPECT_EQ(ValueOfName(FurnaceTypeSL, QStringLiteral("M")), QStringLiteral("Melter"));
    EXPECT_EQ(ValueOfName(FurnaceTypeSL, QStringLiteral("i")), QStringLiteral("Induct"));
    EXPECT_EQ(ValueOfName(FurnaceTypeSL, QStringLiteral("x")), QString());
    EXPECT_EQ(ValueOfName(CifNameSL, QStringLiteral("b")), QStringLiteral("BackCharge"));
    EXPECT_EQ(ValueOfName(KeyFileSL, QStringLiteral("v")), QStringLiteral("matrlv.key"));
    EXPECT_EQ(KeyFileSL.size(), 10);
}
