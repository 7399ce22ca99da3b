// The field table of the one-field list editor walked over a fixture record: what each field
// shows, how entries are checked and logged, and what is written back; and the decisions of
// the small windows (switches, captions from the site's terms, file kinds, routing).
#include "TestSupport.h"
#include "config/uDirectTuq.h"
#include "config/uZynComTuq.h"
#include "config/uZynIni.h"
#include "uChangeRules.h"
#include "uCodeTableList.h"
#include "uFieldTable.h"
#include "uMaterialEditorList.h"

#include <QDir>
#include <QFile>

using namespace fieldtable;
using namespace testing_support;

namespace {

// Puts a copy of the record alone into a collection, saves it to one.tuq in dir and returns the
// file's bytes. Each call writes over the same file, but the bytes are returned by value, so two
// calls in one expression give the right pair in either order.
QByteArray bytesOf(const TFenroTuq& m, const QString& dir) {
    TFenroTuqs c;
    c.Add()->Assign(m);
    const QString file = dir + QStringLiteral("/one.tuq");
    // An EXPECT because the function returns a value: ASSERT_TRUE would need a void function.
    EXPECT_TRUE(c.SaveToDataFile(file, false));
    return ReadAll(file);
}

// Builds the record anew on each call, so a test can change one copy and compare it with a fresh
// one. Expected texts elsewhere depend on these numbers: quantity 1200 less reserved 200 gives the
// 1,000 shown for a unit weight of 0.
TFenroTuq fixture() {
    TFenroTuq m;
    m.SetNptr(1);
    m.SetName_X(QStringLiteral("HMS1"));
    m.SetLot(QStringLiteral("L100"));
    m.SetLname(QStringLiteral("Heavy melt"));
    m.SetAcct(QStringLiteral("10100"));
    m.SetClass_X(QStringLiteral("SCRAP"));
    m.SetFile_X(QStringLiteral("INV"));
    m.SetLoc(QStringLiteral("YARD-A"));
    m.SetVendor(QStringLiteral("MIDSCR"));
    m.SetMtype(QStringLiteral("SC"));
    m.SetBal(QStringLiteral("FE"));
    m.SetBalan(97.5f);
    m.SetWa(QStringLiteral("y"));
    m.SetQuant(1200);
    m.SetBquant(1500);
    m.SetRes(200);
    m.SetCost(0.083f);
    m.SetOcost(0.08f);
    m.SetStcost(0.09f);
    m.SetAcurcy(2);
    m.SetMinuse(10.5f);
    m.SetMaxuse(40);
    m.SetMrecv(95);
    m.SetReopt(100);
    m.SetPunit(25);
    m.SetUnam(QStringLiteral("BOX"));
    m.SetRunits(QStringLiteral("n"));
    m.SetMatusc(QStringLiteral("C F"));
    m.SetTag(QStringLiteral("T-77"));
    m.SetPrityp(QStringLiteral("PO-9"));
    m.SetRank(QStringLiteral("3"));
    m.SetDrec(QStringLiteral("01/05/26"));
    m.SetFcodes(1, QStringLiteral("E"));
    return m;
}

class FieldTableTest : public TempDirTest {
protected:
    // Gives the checks a small plant: three element symbols and a class lookup that knows only
    // scrap and alloy. GoogleTest builds a new fixture object for each test, so a test may change
    // env without putting it back.
    void SetUp() override {
        env.symbols = {QStringLiteral("C"), QStringLiteral("Mn"), QStringLiteral("FE")};
        env.findClass = [](QString& code, QString& desc) {
            if (code.trimmed().compare(QStringLiteral("scrap"), Qt::CaseInsensitive) != 0 &&
                code.trimmed().compare(QStringLiteral("alloy"), Qt::CaseInsensitive) != 0)
                return false;
            // The lookup answers through its references: the caller's code becomes the spelling to
            // store, so "alloy " comes back as "ALLOY". An unknown class returns before this and
            // leaves both arguments as they were.
            code = code.trimmed().toUpper();
            desc = QStringLiteral("shop");
            return true;
        };
    }
    TFieldEnv env;
};

} // namespace

// Walks every field number, so a field added to the enumeration is covered here at once: either it
// belongs to the list editor and has columns, or it does not and has none.
TEST_F(FieldTableTest, EveryListFieldShowsItsColumnsAndWritesBackWhatItShows) {
    // A fixed moment instead of the current time, so that the stamp expected below, 10:11 and 12
    // seconds, can be written out.
    const QDateTime now(QDate(2026, 3, 4), QTime(10, 11, 12));
    for (int i = 0; i < MaterialFieldCount; ++i) {
        const auto f = TMaterialField(i);
        const TFieldSpec s = Spec(f, env);
        if (!ListEditorField(f)) {
            EXPECT_TRUE(s.columns.empty()) << i;
            continue;
        }
        SCOPED_TRACE(MaterialFieldCaption(f).toStdString());
        ASSERT_FALSE(s.columns.empty());
        // At least one column must stay outside the fixedRight count.
        EXPECT_LT(s.fixedRight, int(s.columns.size()));
        TFenroTuq m = fixture();
        // ShownValues can change the record it is given (it trims the vendor code), so it works on
        // m, while the write-back below goes into a second fresh record.
        const QStringList shown = ShownValues(f, m, env);
        EXPECT_EQ(shown.size(), int(s.columns.size()));
        QString file;
        EXPECT_GT(HelpNo(f, FirstFieldCol, file), 0);
        // The column just past the field's last has no help number. A field with three columns is
        // asked for FirstFieldCol and FirstFieldCol + 3, since the valid ones end at FirstFieldCol
        // + 2.
        EXPECT_EQ(HelpNo(f, FirstFieldCol + int(s.columns.size()), file), 0);
        // The first column's change is logged with a code of its own.
        EXPECT_GT(s.columns[0].code, 0);
        // Written back unedited, the record stays as it was (a date also stamps the time).
        TFenroTuq back = fixture();
        // The cells go back exactly as shown, with the flag for a changed unit weight off, so this
        // checks that formatting a value and reading it back loses nothing.
        LoadSpecificField(f, shown, back, now, false);
        if (f == mfDateRecv) {
            EXPECT_EQ(back.R_Time(), QStringLiteral("10:11"));
            EXPECT_EQ(back.R_ss().trimmed(), QStringLiteral("12"));
            // The stamp is an intended difference. It is undone here so that the byte comparison
            // still covers the date and the rest of the record.
            back.SetR_Time(m.R_Time());
            back.SetR_ss(m.R_ss());
        }
        // Comparing the saved bytes also catches a write-back that disturbs a field other than its
        // own, which a check of the one field would miss.
        ExpectSameBytes(bytesOf(back, tmp.path()), bytesOf(fixture(), tmp.path()));
    }
}

TEST_F(FieldTableTest, ShownValuesInTheirFormats) {
    TFenroTuq m = fixture();
    // 1234567 is below 16777216, so even a 32-bit float holds each digit of it; a larger number
    // could be shown rounded.
    m.SetQuant(1234567);
    EXPECT_EQ(ShownValues(mfQtys, m, env), (QStringList{"1,234,567", "1,500", "200"}));
    // From here to the end of the test quantities are shown with decimals, in the format set next.
    // Expectations further down depend on it.
    env.floatQty = true;
    env.qtyFormat = QStringLiteral("#,###,##0.0");
    m.SetQuant(12.5f);
    EXPECT_EQ(ShownValues(mfQtys, m, env).first(), QStringLiteral("12.5"));
    EXPECT_EQ(ShownValues(mfAvailInd, m, env), QStringList{"Y-es"});
    EXPECT_EQ(ShownValues(mfMinSolveWght, m, env), QStringList{"10.5"});
    EXPECT_EQ(ShownValues(mfMatlCost, m, env).first(), QStringLiteral("0.083"));
    EXPECT_EQ(ShownValues(mfFurnCode, m, env), QStringList{"E"});
    // A unit weight of 0 ("the whole lot") shows available minus reserved.
    m.SetPunit(0);
    // Replaces the 12.5 set above. The first cell is then 1200 - 200 = 1,000, while the fourth,
    // 1,200.0, still follows the one-decimal quantity format.
    m.SetQuant(1200);
    EXPECT_EQ(ShownValues(mfUnitW, m, env), (QStringList{"1,000", "BOX", "N-o", "1,200.0", "*"}));
    // The vendor code is trimmed in the record itself.
    m.SetVendor(QStringLiteral("  ACME"));
    // Showing the row writes to the record: the two leading blanks are gone from m afterwards. A
    // caller that needs the record unchanged must pass a copy.
    EXPECT_EQ(ShownValues(mfVendorCode, m, env).first(), QStringLiteral("ACME"));
    EXPECT_EQ(m.Vendor().trimmed(), QStringLiteral("ACME"));
    // The line above trims the stored text before comparing and would pass with the leading blanks
    // still there; this one would not.
    EXPECT_TRUE(m.Vendor().startsWith(QStringLiteral("ACME")));
}

// Each row is one entry typed over an old cell text. Usage codes show the normalising best: "fc"
// becomes "C F" and "IFC" becomes "CIF", since each letter has its own place whatever the typing
// order, and a missing one leaves a blank. A letter outside the three, such as "x", brings the old
// value back without a refusal.
TEST_F(FieldTableTest, ChecksAcceptRefuseOrPutTheOldValueBack) {
    struct Case {
        TMaterialField f;
        // The grid column, not an index into the field's own columns: for the quantities 4 is the
        // quantity itself and 5 the column beside it.
        int col;
        bool floatQty;
        const char* old;
        const char* entered;
        TCellCheck::Outcome outcome;
        const char* value; // accepted value, or the refusal's title
        // Compared only for accepted entries. An accepted entry may carry 0, as the second columns
        // of the unit weight and the material name do.
        int code;
    } cases[] = {
        {mfQtys, 4, false, "1,200", "12.5", TCellCheck::Refused, "Invalid Integer Entered", 0},
        {mfQtys, 4, true, "1,200", "12.5", TCellCheck::Accepted, "12.5", 10},
        {mfQtys, 5, true, "1,200", "abc", TCellCheck::Refused, "Invalid Value Entered", 0},
        {mfQtys, 5, false, "1,500", " 1,600 ", TCellCheck::Accepted, "1,600", 11},
        {mfMatlUsageCode, 4, false, "C  ", "fc", TCellCheck::Accepted, "C F", 26},
        {mfMatlUsageCode, 4, false, "C  ", "IFC", TCellCheck::Accepted, "CIF", 26},
        {mfMatlUsageCode, 4, false, "C  ", "x", TCellCheck::OldBack, "", 0},
        {mfBalEle, 4, false, "FE", "mn", TCellCheck::Accepted, "Mn", 24},
        {mfBalEle, 4, false, "FE", "xx", TCellCheck::OldBack, "", 0},
        {mfClassCode, 4, false, "SCRAP", "alloy ", TCellCheck::Accepted, "ALLOY", 17},
        {mfClassCode, 4, false, "SCRAP", "nope", TCellCheck::Refused, "Invalid Data Entered", 0},
        {mfDateRecv, 4, false, "01/05/26", "3/4/26", TCellCheck::Accepted, "03/04/26", 15},
        {mfDateRecv, 4, false, "01/05/26", "13/45/26", TCellCheck::Refused, "Invalid Date Entered", 0},
        {mfMatlLoc, 4, false, "YARD-A", " ANYWHERE ", TCellCheck::Accepted, "ANYWHERE", 20},
        {mfMatlCost, 6, false, "0.09", "0.1  ", TCellCheck::Accepted, "0.1", 7},
        {mfUnitW, 5, false, "BOX", "CRATE", TCellCheck::Accepted, "CRATE", 0},
        {mfUnitW, 4, false, "25", "30", TCellCheck::Accepted, "30", 13},
        {mfMatlName, 5, false, "Heavy", "Other", TCellCheck::Accepted, "Other", 0},
        {mfPO, 4, false, "PO-9", "PO-10  ", TCellCheck::Accepted, "PO-10", 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(MaterialFieldCaption(c.f).toStdString()) + " " + c.entered);
        // Whether "12.5" is a valid quantity depends on this switch alone: refused as an integer
        // when it is off, accepted when it is on.
        env.floatQty = c.floatQty;
        const TCellCheck r = CheckCell(c.f, c.col, QString::fromLatin1(c.old), QString::fromLatin1(c.entered), env);
        EXPECT_EQ(r.outcome, c.outcome);
        if (c.outcome == TCellCheck::Accepted) {
            EXPECT_EQ(r.value, QString::fromLatin1(c.value));
            EXPECT_EQ(r.code, c.code);
        }
        // For a refusal the table's value column holds the message title. When the old value is
        // put back, only the outcome is compared.
        if (c.outcome == TCellCheck::Refused) {
            EXPECT_EQ(r.title, QString::fromLatin1(c.value));
        }
    }
    // The loop leaves the switch as its last row set it; setting it here keeps the checks below
    // independent of the table's order.
    env.floatQty = false;
    EXPECT_EQ(CheckCell(mfQtys, 4, "1", "x", env).text, QStringLiteral("Enter Quantity as a valid integer"));
    // Numbers logged as numbers; the availability as words.
    const TCellCheck q = CheckCell(mfQtys, 4, "1,200", "1300", env);
    // The log gets both values as numbers, so the old text "1,200" has to be read with its
    // thousands separator: 1200 and 1300.
    EXPECT_TRUE(q.numeric);
    EXPECT_EQ(q.fOldVal, 1200.0f);
    EXPECT_EQ(q.fNewVal, 1300.0f);
    const TCellCheck a = CheckCell(mfAvailInd, 4, "Y-es", "N-o", env);
    EXPECT_EQ(a.sOldVal, QStringLiteral("Available"));
    EXPECT_EQ(a.sNewVal, QStringLiteral("Un-Avail"));
    EXPECT_EQ(a.code, 22);
    // What is logged is the value as it will be stored, "C F", and not the "fc" that was typed.
    EXPECT_EQ(CheckCell(mfMatlUsageCode, 4, "C  ", "fc", env).sNewVal, QStringLiteral("C F"));
}

TEST_F(FieldTableTest, FloatColumnsRefuseTextThatIsNoNumberTheFieldHolds) {
    // Every column of a 32-bit float field, typed or pasted: the save would write 0 for text
    // that is no number, or a number too large for the field.
    const struct {
        // One row for each column under test, with the change code expected when its entry is
        // accepted.
        TMaterialField f;
        int col;
        int code;
    } columns[] = {{mfMatlCost, 4, 5},      {mfMatlCost, 5, 6},      {mfMatlCost, 6, 7},
                   {mfMinSolveWght, 4, 27}, {mfMaxUsagePerc, 4, 29}, {mfMatlRecvPerc, 4, 12},
                   {mfReorderPt, 4, 14},    {mfUnitW, 4, 13}};
    // Forty-three nines are nearly 1e43. A double holds that, but a 32-bit float ends near 3.4e38,
    // so a check that only converts to double would let it through. The same goes for 1e39 below.
    const QString nines(43, QLatin1Char('9'));
    for (const auto& k : columns) {
        SCOPED_TRACE(MaterialFieldCaption(k.f).toStdString() + " column " + std::to_string(k.col));
        EXPECT_TRUE(Spec(k.f, env).numericLog);
        for (const QString& bad :
             {nines, QStringLiteral("-") + nines, QStringLiteral("abc"), QStringLiteral("12x"),
              QStringLiteral("1e39"), QStringLiteral(""), QStringLiteral("10-0")}) {
            // The list also holds texts that begin with a number, "12x" and "10-0": the whole text
            // must be a number, not just its start. An empty cell is refused too.
            const TCellCheck r = CheckCell(k.f, k.col, QStringLiteral("1"), bad, env);
            EXPECT_EQ(r.outcome, TCellCheck::Refused) << bad.toStdString();
            EXPECT_EQ(r.title, QStringLiteral("Invalid Value Entered"));
            EXPECT_EQ(r.code, 0);
        }
        // What the cells show reads back, with its thousands separators.
        const TCellCheck ok = CheckCell(k.f, k.col, QStringLiteral("1"), QStringLiteral("1,234.5"), env);
        EXPECT_EQ(ok.outcome, TCellCheck::Accepted);
        EXPECT_EQ(ok.code, k.code);
        EXPECT_TRUE(ok.numeric);
        EXPECT_EQ(ok.fOldVal, 1.0f);
        // 1234.5 has an exact binary form, so this comparison and the one on the stored field can
        // be for equality.
        EXPECT_EQ(ok.fNewVal, 1234.5f);
        TFenroTuq m = fixture();
        // The write-back takes the whole row, so the neighbouring cells are filled with what the
        // record shows and only the tested one is replaced.
        QStringList cells = ShownValues(k.f, m, env);
        cells[k.col - FirstFieldCol] = ok.value;
        // The flag says the user changed the unit weight, which that field needs to take a new
        // number in every case. None of these fields is the receiving date, so no time is needed
        // for a stamp.
        LoadSpecificField(k.f, cells, m, QDateTime(), true);
        // Picks the record field behind the tested column; the cost field has three, told apart by
        // column. A field added to the table above needs its own arm here, or it falls through to
        // the unit weight.
        const float stored = k.f == mfMatlCost       ? (k.col == 4   ? m.Cost()
                                                        : k.col == 5 ? m.Ocost()
                                                                     : m.Stcost())
                             : k.f == mfMinSolveWght ? m.Minuse()
                             : k.f == mfMaxUsagePerc ? m.Maxuse()
                             : k.f == mfMatlRecvPerc ? m.Mrecv()
                             : k.f == mfReorderPt    ? m.Reopt()
                                                     : m.UnitWeight();
        EXPECT_EQ(stored, 1234.5f);
    }
}

TEST_F(FieldTableTest, CodeChecksFollowTheirSpecialOptionAndFillTheDescription) {
    QFile codes(path(QStringLiteral("location.tuq")));
    // No location file is written to the temporary directory, so no code can be found in the list.
    // The environment holds only a pointer to it, so the list has to live as long as the checks
    // use it.
    TCodeTableList empty(QStringLiteral("location.tuq"), tmp.path());
    env.locations = &empty;
    env.checkLocation = true;
    EXPECT_EQ(CheckCell(mfMatlLoc, 4, "A", "NOWHERE", env).outcome, TCellCheck::Refused);
    EXPECT_EQ(CheckCell(mfMatlLoc, 4, "A", "NOWHERE", env).text, QStringLiteral("<F2> for list of valid entries."));
    env.checkLocation = false;
    // With the option off the same unknown code is accepted. The result still asks for the
    // description to be set, to an empty text, so that the old location's description does not
    // stay beside the new code.
    const TCellCheck c = CheckCell(mfMatlLoc, 4, "A", "NOWHERE", env);
    EXPECT_EQ(c.outcome, TCellCheck::Accepted);
    EXPECT_TRUE(c.setDescription);
    EXPECT_TRUE(c.description.isEmpty());
}

// Uses one record for all three fields, so each step starts from what the one before it left.
TEST_F(FieldTableTest, WriteBackOfFurnaceCodesDatesAndUnitWeight) {
    const QDateTime now(QDate(2026, 3, 4), QTime(9, 8, 7));
    TFenroTuq m = fixture();
    // The text is spread one letter to a position, counted from 1. "AB" replaces the fixture's "E"
    // in position 1, fills position 2 and sets the rest to a blank, so no older code survives
    // behind a shorter text.
    LoadSpecificField(mfFurnCode, {QStringLiteral("AB")}, m, now, false);
    EXPECT_EQ(m.Fcodes(1), QStringLiteral("A"));
    EXPECT_EQ(m.Fcodes(2), QStringLiteral("B"));
    for (int i = 3; i <= 5; ++i)
        EXPECT_EQ(m.Fcodes(i), QStringLiteral(" "));

    LoadSpecificField(mfDateRecv, {QStringLiteral("03/04/26")}, m, now, false);
    EXPECT_EQ(m.Drec().trimmed(), QStringLiteral("03/04/26"));
    EXPECT_EQ(m.R_Time(), QStringLiteral("09:08"));

    // A unit weight of 0 stays 0 unless the user changed that column of the row.
    m.SetPunit(0);
    // The first cell shows 1,000 here (1200 - 200) although the record holds 0. Writing that cell
    // back unasked would turn "the whole lot" into a fixed weight of 1000.
    const QStringList shown = ShownValues(mfUnitW, m, env);
    QStringList edited = shown;
    edited[1] = QStringLiteral("CRATE");
    // The flag speaks for the weight column only: the unit name was edited and is stored, while
    // false keeps the weight at 0.
    LoadSpecificField(mfUnitW, edited, m, now, false);
    EXPECT_EQ(m.Punit(), 0.0f);
    EXPECT_EQ(m.Unam().trimmed(), QStringLiteral("CRATE"));
    edited[0] = QStringLiteral("40");
    LoadSpecificField(mfUnitW, edited, m, now, true);
    EXPECT_EQ(m.Punit(), 40.0f);
}

// ---- the small windows' decisions ----

TEST(SovanRules, SwitchesKindsAndRouting) {
    using sovan::ReadSwitches;
    // A switch is a dash or a slash and a letter in either case.
    EXPECT_TRUE(ReadSwitches({"-h"}).help);
    EXPECT_TRUE(ReadSwitches({"/H", "-s"}).help);
    // Help wins: once it is asked for, a scrap switch beside it is not reported.
    EXPECT_FALSE(ReadSwitches({"/H", "-s"}).scrap);
    EXPECT_TRUE(ReadSwitches({"/S"}).scrap);
    // A letter without its dash or slash is no switch, and an unknown switch is passed over.
    EXPECT_FALSE(ReadSwitches({"s", "-x"}).scrap);

    using B = sovan::TFileButton;
    // The second argument is the scrap choice. It turns the average and material kinds into their
    // scrap kinds, but a dummy file stays a dummy file.
    EXPECT_EQ(sovan::AcceptKind(B::Dummy, true), ftDummyFile);
    EXPECT_EQ(sovan::AcceptKind(B::Average, false), ftAverageMaterial);
    EXPECT_EQ(sovan::AcceptKind(B::Average, true), ftScrapAverage);
    EXPECT_EQ(sovan::AcceptKind(B::Material, false), ftMaterial);
    EXPECT_EQ(sovan::AcceptKind(B::Material, true), ftScrapMaterial);
    EXPECT_EQ(sovan::AcceptKind(B::None, true), ftUndefined);

    EXPECT_TRUE(sovan::DummyVisible(0));
    EXPECT_FALSE(sovan::DummyVisible(1));
    EXPECT_EQ(sovan::ButtonTops(true).dummy, 20);
    EXPECT_EQ(sovan::ButtonTops(true).material, 79);
    EXPECT_EQ(sovan::ButtonTops(false).average, 24);
    EXPECT_EQ(sovan::ButtonTops(false).material, 56);

    // The index chosen in the window is used directly as the field's number, so the list of
    // choices and the enumeration must keep the same order. Index 0 is the one choice that is not
    // a single field.
    for (int i = 0; i < MaterialFieldCount; ++i) {
        TRFieldChange fc;
        sovan::ChooseField(fc, i, QStringLiteral("shown"));
        EXPECT_EQ(fc.SingleField, i > 0);
        EXPECT_EQ(fc.theMatlField, TMaterialField(i));
        // Routing must agree with the field table: a field sent to the list editor without columns
        // there would have nothing to show.
        EXPECT_EQ(sovan::GoesToListEditor(fc), ListEditorField(TMaterialField(i))) << i;
    }
    EXPECT_EQ(sovan::SortFixedLabel(0), QStringLiteral("Account Number"));
    EXPECT_EQ(sovan::SortFixedLabel(sovan::SortDefaultItem), QStringLiteral("Material Name"));
}

class SovanTermsTest : public TempDirTest {
protected:
    // The language code belongs to the shared ZynIni, so it is saved here for TearDown to put
    // back.
    void SetUp() override { m_lang = ZynIni.Lang_Code(); }
    // Runs even when a failed ASSERT ends the test early, so later tests in the process do not
    // inherit language 1.
    void TearDown() override { ZynIni.SetLang_Code(m_lang); }

private:
    int m_lang = 0;
};

TEST_F(SovanTermsTest, CaptionsFollowATerminologyFileThatRenamesTheTerms) {
    // Term 5 file, 6 material, 7 class, 8 code, 11 account, 12 vendor, 21 location.
    const char* words[] = {"Date", "Time", "Incl", "Excl", "Archive", "Stock", "Grade", "Key", "Page", "Of",
                           "Ledger", "Supplier", "Yes", "No", "Lbs", "Order", "Total", "Subtotal", "(Del)",
                           "Type", "Place", "Charge", "Y", "N"};
    QByteArray b;
    // A term's number is its line in the file, counted from 1: "Archive" stands fifth and so
    // becomes the word for a file. Inserting or dropping a word shifts all the terms after it.
    for (const char* w : words)
        b += QByteArray(w) + "\r\n";
    ASSERT_TRUE(WriteAll(path(QStringLiteral("zyncom1.tuq")), b));
    // Must come before the load: LoadFromFile is given only the directory, and language 1 is what
    // leads it to zyncom1.tuq.
    ZynIni.SetLang_Code(1);
    TZynComTuq terms;
    ASSERT_TRUE(terms.LoadFromFile(tmp.path() + QLatin1Char('/')));
    TDirectTuq dir;
    // The word for a bin comes from the plant configuration, not from the terminology file.
    dir.SetBin(QStringLiteral("Bin"));
    const sovan::TSiteTerms t = sovan::TSiteTerms::From(terms, dir);

    const QStringList items = sovan::ChangeOptionLabels(t);
    // The labels are indexed by field number below, so a wrong count has to stop the test first.
    ASSERT_EQ(items.size(), MaterialFieldCount);
    EXPECT_EQ(items[mfAll], QStringLiteral("All Data Fields"));
    EXPECT_EQ(items[mfAccount], QStringLiteral("Ledger Number"));
    EXPECT_EQ(items[mfMatlAnalysis], QStringLiteral("Stock Analysis"));
    EXPECT_EQ(items[mfClassCode], QStringLiteral("Grade Key"));
    EXPECT_EQ(items[mfMatlFile], QStringLiteral("Stock Archive"));
    // Only the second word comes from the file, term 8; "Melter" is not among its words.
    EXPECT_EQ(items[mfFurnCode], QStringLiteral("Melter Key"));
    EXPECT_EQ(items[mfMatlLoc], QStringLiteral("Place"));
    EXPECT_EQ(items[mfMatlUsageCode], QStringLiteral("Stock Usage Key"));
    EXPECT_EQ(items[mfVendorCode], QStringLiteral("Supplier Key"));
    EXPECT_EQ(items[mfLot], QStringLiteral("Lot Number"));

    const QStringList sorts = sovan::SortLabels(t);
    EXPECT_EQ(sorts, (QStringList{"Ledger Number", "Grade Key", "Archive Name", "Bin Number", "Place",
                                  "Supplier Key", "Stock Name"}));
    // The shown text is not the sort: the first item still sorts by account.
    EXPECT_EQ(sovan::SortFixedLabel(0), QStringLiteral("Account Number"));

    EXPECT_EQ(sovan::TypeCaptions(t),
              (QStringList{"Change One Stock", "Change a Archive of Stock", "Change All Stock(s)"}));
    EXPECT_EQ(sovan::FileCaptions(t, true).average, QStringLiteral("Average(Scrap) Archive"));
    EXPECT_EQ(sovan::FileCaptions(t, false).average, QStringLiteral("Average Archive"));
    EXPECT_EQ(sovan::FileCaptions(t, false).material, QStringLiteral("Scrap / Stock Archive"));

    // Without a terminology the defaults.
    const sovan::TSiteTerms d;
    // One term can have different defaults in the two lists, "Material Location" here and
    // "Location" among the sorts. A site's own word replaces either in full, as "Place" did above.
    EXPECT_EQ(sovan::ChangeOptionLabels(d)[mfMatlLoc], QStringLiteral("Material Location"));
    EXPECT_EQ(sovan::ChangeOptionLabels(d)[mfAccount], QStringLiteral("Account Number"));
    EXPECT_EQ(sovan::SortLabels(d)[4], QStringLiteral("Location"));
}

TEST(SovanRules, ConfiguredMaterialFileNames) {
    TDirectTuq dir;
    dir.ClearFname();
    dir.SetFname(1, QStringLiteral("INV"));
    dir.SetFname(2, QStringLiteral("SCR"));
    // Tells the configuration how many names are in use; it has to match the names set above.
    dir.SetNf(2);
    // The answer is the configured spelling, not the text asked for. A blank name finds nothing,
    // even though the unused names were cleared.
    EXPECT_EQ(sovan::ConfiguredFileName(QStringLiteral("inv  "), dir), QStringLiteral("INV"));
    EXPECT_EQ(sovan::ConfiguredFileName(QStringLiteral("PUR"), dir), QString());
    EXPECT_EQ(sovan::ConfiguredFileName(QStringLiteral("   "), dir), QString());
}

// The list editor's rows found again in a collection read anew: by name and lot, letter case
// of ASCII letters aside, trailing blanks aside, deleted records never; names beyond ASCII and
// long texts through the code page. A row's own place is taken when it still holds its
// material, whether or not an earlier record has the same name and lot.
TEST(ListEditorRows, ReSyncFindsEachRowsLiveMaterialByNameAndLot) {
    TFenroTuqs coll;
    // Returns the collection's own record, since the results are compared by address. This relies
    // on records staying where they are while more are added.
    const auto add = [&](const QString& name, const QString& lot, bool live) {
        TFenroTuq* m = coll.Add();
        m->SetName_X(name);
        m->SetLot(lot);
        // An Nptr of 0 marks the record as deleted.
        m->SetNptr(live ? 1 : 0);
        return m;
    };
    TFenroTuq* hms = add(QStringLiteral("HMS1"), QStringLiteral("L1"), true);
    add(QStringLiteral("HMS2"), QStringLiteral("L2"), false);
    TFenroTuq* accented = add(QStringLiteral("\u00C9CLAT"), QStringLiteral("L3"), true);
    TFenroTuq* lime = add(QStringLiteral("LIME"), QStringLiteral("LOTNUMBER1"), true);
    // The same name and lot as the record at index 0, now at index 4, to tell a row's own place
    // from the first match.
    TFenroTuq* hmsAgain = add(QStringLiteral("HMS1"), QStringLiteral("L1"), true);
    struct Row {
        QString name, lot;
        int index; // where the row was listed from
        TFenroTuq* want;
    };
    // Two traces: LIME listed from 2 finds another material there, so the search goes through the
    // collection and ends at index 3. HMS1 listed from 4 matches in place and keeps that record,
    // though index 0 would match as well.
    const Row rows[] = {
        {QStringLiteral("hms1"), QStringLiteral("l1"), 0, hms},
        {QStringLiteral("HMS2"), QStringLiteral("L2"), 1, nullptr}, // deleted in its place
        {QStringLiteral("\u00C9CLAT"), QStringLiteral("L3"), 0, accented}, // moved
        {QStringLiteral("LIME") + QString(40, QLatin1Char(' ')), QStringLiteral("LOTNUMBER1  "), 3, lime},
        {QStringLiteral("LIME"), QStringLiteral("LOTNUMBER1"), 2, lime},
        {QStringLiteral("HMS1"), QStringLiteral("L1"), 4, hmsAgain},
        {QStringLiteral("HMS1"), QStringLiteral("L1"), 9, hms}, // past the end: the first
        {QStringLiteral("NOPE"), QStringLiteral("X"), 0, nullptr},
    };
    TMaterialList list;
    for (const Row& r : rows) {
        // Every row starts with the same record, so a null result proves that the sync cleared the
        // reference and did not merely leave it.
        TMaterialItem* e = list.Add(hms, r.index); // a stale reference the sync must replace
        // The sync goes by the name and lot kept in the row, not by the record it points to, so
        // these must be filled before the call.
        e->name = r.name;
        e->lot = r.lot;
    }
    listedit::ReSyncMaterials(list, coll);
    // The list keeps the order in which rows were added, so entry i answers for rows[i].
    for (int i = 0; i < list.Count(); ++i)
        EXPECT_EQ(list.Items(i)->pMaterialData, rows[i].want) << rows[i].name.toStdString();
}
