// The plant configuration: direct.tuq, custom.tuq, the option queries and their resolution,
// the system defaults and the element, class and file lookups.
#include "SampleInstall.h"
#include "TestSupport.h"
#include "plant_fixtures.h"
#include "config/uDirectTuq.h"
#include "records/uFenroTuq.h"
#include "config/uFurnaceTuq.h"
#include "config/uZynComTuq.h"
#include "config/uZynCommon.h"
#include "config/uZynIni.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <map>

using namespace testing_support;
using namespace plant_fixtures;

namespace {

// Checks TDirectTuq against plant files written by hand into a temporary folder: the byte layout,
// loading and saving, option letters, numbered defaults, lookups, custom.tuq and the text form.
// Most fixture tests go through load(), which puts the files in place and reads them into a fresh
// object; the result is then compared through getters, re-read bytes, the messages recorded by dlg
// and the captured program log. FurnaceTuqs is a global shared by the whole test program, so it is
// emptied before and after each test of the fixture. Tests that change ZynIni put the old value
// back at their end.
class DirectTest : public TempDirTest {
protected:
    void SetUp() override { FurnaceTuqs.Clear(); }
    void TearDown() override { FurnaceTuqs.Clear(); }
    QString direct() const { return path(QStringLiteral("direct.tuq")); }
    // Loads the hand-made plant (or the given bytes) from the temporary folder.
    bool load(TDirectTuq& d, const QByteArray& bytes = HandMadeDirect()) {
        // WritePlant also puts custom.tuq into the folder. LoadFromDataFile needs both files, so a
        // test that wants only direct.tuq has to remove the other one afterwards.
        WritePlant(tmp.path(), bytes);
        return d.LoadFromDataFile(direct());
    }
};

} // namespace

// ---- the file format ----

TEST(DirectLayout, FieldsFillEachRecordWithoutGapOrOverlap) {
    // The rows carry a record number counted from 0, a byte offset within the record, the width of
    // one element and the element count. The checks below work on this description alone and read
    // no file.
    const auto rows = rec::DescribeLayout<TDirectTuq>();
    // Bytes covered by fields in each 512-byte record. The remaining 4, 2 and 12 bytes are
    // fillers, which the writer test expects to be zero.
    const int used[3] = {508, 510, 500};
    for (int r = 0; r < 3; ++r) {
        std::vector<rec::FieldInfo> fields;
        std::copy_if(rows.begin(), rows.end(), std::back_inserter(fields),
                     [r](const rec::FieldInfo& f) { return f.record == r; });
        // The running end below only works on fields in offset order; the description itself is
        // not relied on to be sorted.
        std::sort(fields.begin(), fields.end(),
                  [](const auto& a, const auto& b) { return a.offset < b.offset; });
        // Each field must start where the one before it ended. Fcap, for example, starts at 14
        // with 15 elements of 4 bytes, so the next field must start at 14 + 60 = 74. A larger
        // offset would be a gap, a smaller one an overlap.
        int end = 0;
        for (const auto& f : fields) {
            EXPECT_EQ(f.offset, end) << "record " << r + 1 << " field " << f.name;
            end = f.offset + f.width * f.count;
        }
        EXPECT_EQ(end, used[r]) << "record " << r + 1;
    }
    // A few fields at the offsets the format gives.
    const std::map<std::string, std::array<int, 4>> expected = {
        {"Nelmts", {0, 0, 2, 1}},       {"Fcap", {0, 14, 4, 15}},      {"Ispar", {0, 82, 2, 33}},
        {"Vele", {0, 164, 5, 60}},      {"Master_pw", {0, 472, 6, 1}}, {"Tramp_val", {0, 504, 4, 1}},
        {"Spopt", {1, 0, 1, 100}},      {"Fa", {1, 450, 1, 60}},       {"Stdsw", {2, 0, 1, 25}},
        {"Sub_Class", {2, 237, 6, 20}}, {"Num_subs", {2, 357, 2, 5}},  {"C_spare", {2, 394, 1, 1}},
        {"Def_vendor", {2, 494, 6, 1}},
    };
    for (const auto& [fieldName, want] : expected) {
        // A structured binding cannot be captured by a lambda in C++17, so the search captures
        // this plain reference instead.
        const std::string& name = fieldName;
        const auto it = std::find_if(rows.begin(), rows.end(), [&](const auto& f) { return f.name == name; });
        // Has to be an ASSERT: the next line dereferences the iterator, which a failed search
        // leaves at the end.
        ASSERT_NE(it, rows.end()) << name;
        // The extra parentheses keep the commas inside the braces and the template arguments from
        // being taken as separators of macro arguments.
        EXPECT_EQ((std::array<int, 4>{it->record, it->offset, it->width, it->count}), want) << name;
    }
}

// Compares a loaded plant with known values, favouring the first and last element of the arrays,
// because a wrong offset, width or index order shows up there first.
TEST_F(DirectTest, ReadsHandMadeRecordsFieldByField) {
    QByteArray bytes = HandMadeDirect();
    // Options count from 1 and bytes from 0, so option 12 is byte 11 of record 2 and switch 5 is
    // byte 4 of record 3. Both are put in as capitals to show that loading lower-cases them.
    At(bytes, 2, 11) = 'B'; // Spopt[12] stored in upper case
    At(bytes, 3, 4) = 'M';  // Stdsw[5]
    TDirectTuq d;
    ASSERT_TRUE(load(d, bytes));
    EXPECT_TRUE(d.IsLoaded());
    EXPECT_EQ(d.FileName(), direct());
    // record 1
    EXPECT_EQ(d.Nelmts(), 17);
    EXPECT_EQ(d.Nf(), 4);
    EXPECT_EQ(d.Ncl(), 5);
    EXPECT_EQ(d.Nfur(), 3);
    EXPECT_EQ(d.Pctuse(), 85);
    // Exact comparison is sound here, because 5000.5 and 7.25 have exact binary float values.
    EXPECT_EQ(d.Fcap(3), 5000.5f);
    EXPECT_EQ(d.Fcap(15), 7.25f);
    EXPECT_EQ(d.Ispar(1), 1);
    EXPECT_EQ(d.Ispar(33), 33);
    EXPECT_EQ(d.Mswt(), 25);
    EXPECT_EQ(d.Vele(1), QStringLiteral("CR   ")); // full stored width
    EXPECT_EQ(d.GetVele(16), QStringLiteral("SIO2 "));
    EXPECT_EQ(d.Vele(60), QStringLiteral("ZZ   "));
    EXPECT_EQ(d.Def_max_usage(), 100.0f);
    EXPECT_EQ(d.Ram_drive(), QStringLiteral("C"));
    EXPECT_EQ(d.Def_grade(), QStringLiteral("1008      "));
    EXPECT_EQ(d.Def_furn(), QStringLiteral("E1"));
    EXPECT_EQ(d.Tramp_val(), 0.25f);
    // record 2: the options lower-cased
    EXPECT_EQ(d.Spopt(1), QStringLiteral("y"));
    EXPECT_EQ(d.GetSpopt(12), QStringLiteral("b"));
    EXPECT_EQ(d.Spopt(100), QStringLiteral("t"));
    EXPECT_EQ(d.Dele(10), QStringLiteral("N    "));
    EXPECT_EQ(d.Clas(1), QStringLiteral("SCRAP "));
    EXPECT_EQ(d.Clas(15), QStringLiteral("LAST  "));
    EXPECT_EQ(d.Shop(2), QStringLiteral("Pig iron    "));
    EXPECT_EQ(d.Porlb(1), QStringLiteral("p"));
    EXPECT_EQ(d.Furn(3), QStringLiteral("5"));
    // The first index runs fastest: element (i, k) lies at byte 450 + 15 * (k - 1) + (i - 1) of
    // record 2. Swapped indices would still read (1, 1) correctly, which is why unequal pairs are
    // checked as well.
    EXPECT_EQ(d.Fa(1, 1), QStringLiteral("A"));
    EXPECT_EQ(d.Fa(1, 2), QStringLiteral("B"));
    EXPECT_EQ(d.Fa(3, 2), QStringLiteral("Q")); // byte 450 + 15 + 2
    // The last cell is byte 450 + 45 + 14 = 509, directly before the filler that starts at 510.
    EXPECT_EQ(d.Fa(15, 4), QStringLiteral("Z"));
    // record 3
    EXPECT_EQ(d.Stdsw(5), QStringLiteral("m"));
    EXPECT_EQ(d.GetStdsw(9), QStringLiteral("e"));
    EXPECT_EQ(d.StdOpt(-1), QStringLiteral("y")); // standard option -1 is switch 1
    EXPECT_EQ(d.Stdsw(25), QStringLiteral("b"));
    EXPECT_EQ(d.Bin(), QStringLiteral("Lot"));
    EXPECT_EQ(d.Cname(), QStringLiteral("Sample Melt Shop              "));
    EXPECT_EQ(d.Fname(1), QStringLiteral("INV   "));
    EXPECT_EQ(d.Fname(25), QStringLiteral("LASTF "));
    EXPECT_EQ(d.Prtlb(), QStringLiteral("Pounds"));
    EXPECT_EQ(d.Sub_Class(1, 1), QStringLiteral("SUB11 "));
    EXPECT_EQ(d.Sub_Class(2, 4), QStringLiteral("SUB24 ")); // byte 237 + 90 + 6
    // The last cell starts at 237 + 90 + 24 = 351 and ends at 356, so it touches Num_subs, which
    // begins at 357.
    EXPECT_EQ(d.Sub_Class(5, 4), QStringLiteral("SUB54 "));
    EXPECT_EQ(d.Num_subs(5), 4);
    // DElmt joins two stored tables into one numbering: slots after the tenth come from Dele_2, so
    // slot 12 is Dele_2(2).
    EXPECT_EQ(d.DElmt(11), QStringLiteral("AL   "));
    EXPECT_EQ(d.DElmt(13), QStringLiteral("TI   "));
    // A byte above the ASCII range must come through loading unchanged.
    EXPECT_EQ(d.C_spare(1), '\xE9');
    EXPECT_EQ(d.Furn_type(3), QStringLiteral("v"));
    EXPECT_EQ(d.FurnaceId(3), QStringLiteral("L5"));
    EXPECT_EQ(d.Def_wa(), QStringLiteral("y"));
    EXPECT_EQ(d.Max_solves(), 5);
    EXPECT_EQ(d.Aorg(), QStringLiteral("Grade"));
    EXPECT_EQ(d.Mp(), 10);
    EXPECT_EQ(d.Zyn_ton(), 2000);
    // Words are unsigned; read as a signed 16-bit number this value would turn into -1.
    EXPECT_EQ(d.Db_index(), 65535);
    EXPECT_EQ(d.Def_vendor(), QStringLiteral("MIDSCR"));
    // custom.tuq beside it
    EXPECT_EQ(d.GetCustOpt(5), QStringLiteral("y"));
    EXPECT_EQ(d.GetCustOpt(30), QStringLiteral("n"));
    // dlg records the messages raised by the code under test, so a count of 0 means that the load
    // went through without complaint.
    EXPECT_EQ(dlg->count(), 0);
}

// Guards the round trip: anything the reader drops or the writer normalises would show as a byte
// difference between the copy and the file it came from.
TEST_F(DirectTest, SavedUnchangedGivesTheSameBytes) {
    TDirectTuq d;
    ASSERT_TRUE(load(d));
    // The second argument asks for confirmation before an existing file is replaced. copy.tuq does
    // not exist yet, so the save succeeds although no answer is queued.
    ASSERT_TRUE(d.SaveToDataFile(path(QStringLiteral("copy.tuq")), true));
    ExpectSameBytes(ReadAll(path(QStringLiteral("copy.tuq"))), HandMadeDirect());
    // A successful save makes the target the object's file name.
    EXPECT_EQ(d.FileName(), path(QStringLiteral("copy.tuq")));
    // Loaded again, every text keeps its value.
    TDirectTuq again;
    // Loading copy.tuq looks for custom.tuq in the same folder and would fail without it.
    WriteAll(path(QStringLiteral("custom.tuq")), kCustomTuq);
    ASSERT_TRUE(again.LoadFromDataFile(path(QStringLiteral("copy.tuq"))));
    EXPECT_EQ(again.SaveToDecodedString(), d.SaveToDecodedString());
}

// Starts from an empty configuration instead of a loaded one, so that every byte checked comes
// from the writer's own rules for padding, cutting and fillers.
TEST_F(DirectTest, WriterPadsTextZeroesFillersAndKeepsTheStoredForms) {
    TDirectTuq d;
    d.SetVele(1, QStringLiteral("AB"));
    d.SetSpOpt(39, QStringLiteral("N"));
    d.SetStdsw(3, QStringLiteral("yes"));
    d.SetFname(1, QStringLiteral("INV"));
    d.SetSub_Class(2, 4, QStringLiteral("X"));
    // The field holds one character, so only the Q is expected at byte 450 + 15 + 2 = 467.
    d.SetFa(3, 2, QStringLiteral("QR"));
    d.SetNum_subs(2, 0x1234);
    d.SetC_spare(2, '\x01');
    ASSERT_TRUE(d.SaveToDataFile(direct(), false));
    QByteArray f = ReadAll(direct());
    // Three data records follow one leading record, so data record r starts at byte r * 512 of the
    // file.
    ASSERT_EQ(f.size(), 4 * 512);
    // The length is given explicitly because the second byte is zero; without it the literal would
    // end after one byte.
    EXPECT_EQ(f.left(3), QByteArray("\xF7\x00\x02", 3));
    EXPECT_EQ(f.mid(512 + 164, 5), QByteArray("AB   "));
    EXPECT_EQ(f.mid(512 + 169, 5), QByteArray("     ")); // an empty text field: spaces
    EXPECT_EQ(f.mid(512 + 508, 4), QByteArray(4, '\0'));
    EXPECT_EQ(At(f, 2, 38), 'N'); // stored as given
    EXPECT_EQ(At(f, 2, 467), 'Q');
    EXPECT_EQ(f.mid(2 * 512 + 510, 2), QByteArray(2, '\0'));
    EXPECT_EQ(At(f, 3, 2), 'y');
    EXPECT_EQ(f.mid(3 * 512 + 333, 6), QByteArray("X     "));
    // Num_subs(2) is the second word from byte 357, hence byte 359, and words are stored low byte
    // first.
    EXPECT_EQ(f.mid(3 * 512 + 359, 2), QByteArray("\x34\x12"));
    EXPECT_EQ(At(f, 3, 395), ' '); // a control character is written as a space
    EXPECT_EQ(f.mid(3 * 512 + 500, 12), QByteArray(12, '\0'));
    // The switches and file codes in memory now read as stored.
    EXPECT_EQ(d.Stdsw(3), QStringLiteral("y"));
    EXPECT_EQ(d.Fname(1), QStringLiteral("INV   "));
}

// Each case damages the plant in one way and expects exactly one message, the same text in the
// program log, and an object that has taken over nothing. The cut file is one byte short within
// the filler of the last record, so a record counts only when all its 512 bytes are there.
TEST_F(DirectTest, BadFilesGiveTheirMessageAndNoConfiguration) {
    ProgramLogCapture log(tmp.path());
    const QByteArray good = HandMadeDirect();
    const struct {
        const char* what;
        std::function<void()> make;
        QString message;
    } cases[] = {
        {"missing", [&] { QFile::remove(direct()); }, direct() + QStringLiteral(" does not exist")},
        {"three records", [&] { WriteAll(direct(), good.left(3 * 512)); },
         QStringLiteral("Error reading direct.tuq.")},
        {"last record cut", [&] { WriteAll(direct(), good.left(4 * 512 - 1)); },
         QStringLiteral("Error reading direct.tuq.")},
        {"empty", [&] { WriteAll(direct(), QByteArray()); }, QStringLiteral("Error reading direct.tuq.")},
        {"a folder", [&] { QDir().mkpath(direct()); }, QStringLiteral("Error reading direct.tuq.")},
    };
    for (const auto& c : cases) {
        QFile::remove(direct());
        // QFile::remove does not delete a directory, and the last case leaves one under the name
        // direct.tuq, so both removals are needed for a clean start.
        QDir(direct()).removeRecursively();
        // With custom.tuq in place, a failure can only come from direct.tuq.
        WriteAll(path(QStringLiteral("custom.tuq")), kCustomTuq);
        c.make();
        dlg->clear();
        TDirectTuq d;
        EXPECT_FALSE(d.LoadFromDataFile(direct())) << c.what;
        EXPECT_FALSE(d.IsLoaded()) << c.what;
        EXPECT_EQ(dlg->texts(), QStringList{c.message}) << c.what;
        EXPECT_TRUE(log.text().contains(c.message)) << c.what;
        // In the two shortened files record 1 is complete, yet its count must not appear: values
        // read before the error are not kept.
        EXPECT_EQ(d.Nelmts(), 0) << c.what;
    }
    // Records after the third are ignored.
    QDir(direct()).removeRecursively();
    // 700 extra bytes make one whole record and part of another, so neither surplus records nor an
    // incomplete one at the end may spoil the load.
    ASSERT_TRUE(WriteAll(direct(), good + QByteArray(700, 'x')));
    TDirectTuq d;
    EXPECT_TRUE(d.LoadFromDataFile(direct()));
}

// A load has two stages, direct.tuq and then custom.tuq. When the second fails, the call returns
// false and IsLoaded stays false, but the values of the first stage remain in the object, so
// callers have to go by the result and not by the values.
TEST_F(DirectTest, MissingCustomOptionsLeaveTheConfigurationNotLoaded) {
    ProgramLogCapture log(tmp.path());
    WritePlant(tmp.path());
    QFile::remove(path(QStringLiteral("custom.tuq")));
    TDirectTuq d;
    EXPECT_FALSE(d.LoadFromDataFile(direct()));
    EXPECT_FALSE(d.IsLoaded());
    EXPECT_EQ(d.Nelmts(), 17); // direct.tuq itself was read
    const QString msg = path(QStringLiteral("custom.tuq")) + QStringLiteral(" does not exist");
    EXPECT_EQ(dlg->texts(), QStringList{msg});
    EXPECT_TRUE(log.text().contains(msg));
    // A missing custom.tuq is no error when the plant says so.
    dlg->clear();
    // The setting belongs to the object and survives the reload. Options of a missing file then
    // read as n, where the plant's usual custom.tuq would give y for option 5.
    d.SetCustOptMissingOk(true);
    EXPECT_TRUE(d.LoadFromDataFile(direct()));
    EXPECT_EQ(dlg->count(), 0);
    EXPECT_EQ(d.GetCustOpt(5), QStringLiteral("n"));
}

// Two plants that differ in one count show which file was read: 9 for the one in the temporary
// folder, 17 for the one in the home directory. RefreshDataFromFile goes to the home directory
// even though the object was loaded from elsewhere, and it takes over that file name.
TEST_F(DirectTest, RefreshReadsTheHomeDirectoryFile) {
    // ZynIni is global, so its home directory is kept here and set back at the end of the test.
    const QString oldHome = ZynIni.HomeDirText();
    QDir().mkpath(path(QStringLiteral("home")));
    WritePlant(path(QStringLiteral("home")));
    QByteArray other = HandMadeDirect();
    // Byte 512 is the first byte of data record 1 and the low byte of Nelmts; the high byte is
    // already 0, so the count becomes 9.
    other[512] = 9; // Nelmts
    WritePlant(tmp.path(), other);
    ZynIni.SetHomeDir(path(QStringLiteral("home")) + QLatin1Char('/'));
    TDirectTuq d;
    ASSERT_TRUE(d.LoadFromDataFile(direct()));
    EXPECT_EQ(d.Nelmts(), 9);
    EXPECT_TRUE(d.RefreshDataFromFile());
    EXPECT_EQ(d.Nelmts(), 17);
    EXPECT_EQ(d.FileName(), path(QStringLiteral("home/direct.tuq")));
    ZynIni.SetHomeDir(oldHome);
}

// A save that cannot be completed must leave the previous file byte for byte as it was. Stored
// counts are unsigned words, so 0 to 65535 can be written; 70000, -1 and 65536 each fall outside
// and make the whole save fail.
TEST_F(DirectTest, FailedSavesLeaveTheOldFile) {
    ProgramLogCapture log(tmp.path());
    TDirectTuq d;
    ASSERT_TRUE(load(d));
    const QByteArray before = ReadAll(direct());
    const struct {
        const char* what;
        std::function<void(TDirectTuq&)> change;
    } cases[] = {
        {"count above a word", [](TDirectTuq& t) { t.SetNelmts(70000); }},
        {"negative word", [](TDirectTuq& t) { t.SetIspar(7, -1); }},
        {"sub-class count above a word", [](TDirectTuq& t) { t.SetNum_subs(3, 65536); }},
    };
    for (const auto& c : cases) {
        TDirectTuq t;
        // Each case changes its own copy, so that one value out of range does not carry over into
        // the next case or into the saves further down.
        t.Assign(d);
        c.change(t);
        dlg->clear();
        EXPECT_FALSE(t.SaveToDataFile(direct(), false)) << c.what;
        EXPECT_EQ(dlg->texts(), QStringList{QStringLiteral("Error writing direct.tuq.")}) << c.what;
        EXPECT_EQ(ReadAll(direct()), before) << c.what;
    }
    EXPECT_TRUE(log.text().contains(QStringLiteral("Error writing direct.tuq.")));
    // A folder that does not exist.
    dlg->clear();
    EXPECT_FALSE(d.SaveToDataFile(path(QStringLiteral("no/such/direct.tuq")), false));
    EXPECT_EQ(dlg->texts(), QStringList{QStringLiteral("Error writing direct.tuq.")});
    // The overwrite question: No keeps the file, Yes replaces it.
    dlg->clear();
    // The new count differs from the stored 17, so the bytes tell whether the file was replaced.
    d.SetNelmts(3);
    // Answers are queued before the call that asks the question; the save takes No as a failure
    // and returns false.
    dlg->answers.push_back(platform::Answer::No);
    EXPECT_FALSE(d.SaveToDataFile(direct(), true));
    EXPECT_EQ(ReadAll(direct()), before);
    dlg->answers.push_back(platform::Answer::Yes);
    EXPECT_TRUE(d.SaveToDataFile(direct(), true));
    // The low byte of Nelmts in the new file.
    EXPECT_EQ(ReadAll(direct()).at(512), 3);
}

// ---- options ----

TEST(DirectOptions, LetterResolutionTable) {
    enum Family { Std, Sp, Cust };
    const struct {
        Family family;
        int n;
        const char* stored;
        const char* word;
        const char* after;
    } cases[] = {
        {Std, 5, "M", "m", "y"},   {Std, 5, "m", "mix", "y"}, {Std, 5, "t", "m", "t"},
        {Std, 5, "t", "tap", "y"}, {Std, 5, "b", "tap", "y"}, {Std, 5, "B", "m", "y"},
        {Std, 5, "n", "m", "n"},   {Std, 5, "y", "m", "y"},   {Std, 5, "", "m", ""},
        {Std, 5, " ", "m", " "},   {Std, 3, "b", "m", "y"},   {Std, 2, "b", "m", "b"},
        {Std, 1, "m", "m", "m"},   {Std, 25, "m", "m", "y"},  {Sp, 12, "b", "m", "y"},
        {Sp, 1, "m", "mix", "y"},  {Sp, 100, "t", "m", "t"},  {Sp, 39, "M", "m", "y"},
        {Sp, 4, "", "m", ""},      {Sp, 4, "x", "m", "x"},    {Cust, 30, "b", "m", "y"},
        {Cust, 99, "m", "m", "y"}, {Cust, 57, "t", "m", "t"}, {Cust, 1, "n", "m", "n"},
        {Sp, 6, "b", "", "y"},     {Sp, 6, "", "", ""},       {Sp, 6, "m", "", "m"},
        {Sp, 6, "m", " m", "m"},
    };
    for (const auto& c : cases) {
        TDirectTuq d;
        const QString stored = QString::fromLatin1(c.stored);
        if (c.family == Std) d.SetStdsw(c.n, stored);
        if (c.family == Sp) d.SetSpOpt(c.n, stored);
        if (c.family == Cust) d.SetCustOpt(c.n, stored);
        // With the counts left out, all three tables are covered up to their last number, as the
        // cases for switch 25 and options 100 and 99 show.
        d.ResolveOptionLetters(QString::fromLatin1(c.word));
        const QString got = c.family == Std  ? d.Stdsw(c.n)
                            : c.family == Sp ? d.Spopt(c.n)
                                             : d.GetCustOpt(c.n);
        EXPECT_EQ(got, QString::fromLatin1(c.after))
            << c.family << " " << c.n << " '" << c.stored << "' " << c.word;
        // The queries ignore case, so asking for Y must agree with a stored y, and a letter left
        // unresolved counts as off.
        const bool on = c.family == Std  ? d.IsStdSw(c.n, QStringLiteral("Y"))
                        : c.family == Sp ? d.IsSpOpt(c.n, QStringLiteral("Y"))
                                         : d.IsCustOpt(c.n, QStringLiteral("Y"));
        EXPECT_EQ(on, QString::fromLatin1(c.after).toLower() == QLatin1String("y")) << c.n;
    }
    // Counts of 0 change nothing; counts stop the resolution where they end.
    TDirectTuq d;
    d.SetSpOpt(12, QStringLiteral("b"));
    d.SetStdsw(7, QStringLiteral("b"));
    // The counts are given in the order standard switches, special options, custom options, and
    // each is the last number looked at.
    d.ResolveOptionLetters(QStringLiteral("m"), 0, 0, 0);
    EXPECT_EQ(d.Spopt(12), QStringLiteral("b"));
    // Six switches and eleven options end one short of switch 7 and option 12, so both keep their
    // b.
    d.ResolveOptionLetters(QStringLiteral("m"), 6, 11, 0);
    EXPECT_EQ(d.Stdsw(7), QStringLiteral("b"));
    EXPECT_EQ(d.Spopt(12), QStringLiteral("b"));
    // Counts beyond the tables are cut to the table sizes; used as they stand they would run into
    // numbers for which the accessors raise ERangeError.
    d.ResolveOptionLetters(QStringLiteral("m"), 1000, 1000, 1000);
    EXPECT_EQ(d.Stdsw(7), QStringLiteral("y"));
    EXPECT_EQ(d.Spopt(12), QStringLiteral("y"));
}

// Fixes the limits of each numbered table. Standard and special options raise outside their range,
// whereas custom options and the element slots read as empty and drop the store, so a caller gets
// no sign of a wrong number there.
TEST(DirectOptions, QueriesAndTheirRanges) {
    TDirectTuq d;
    d.SetStdsw(1, QStringLiteral("Y"));
    // The trailing blank must not prevent the match with y that is checked below through option
    // 23.
    d.SetStdsw(25, QStringLiteral("y "));
    d.SetSpOpt(100, QStringLiteral("y"));
    d.SetCustOpt(99, QStringLiteral("Y"));
    EXPECT_TRUE(d.IsStdSw(1, QStringLiteral("y")));
    EXPECT_TRUE(d.IsStdOpt(-1, QStringLiteral("y")));
    // Standard option n is switch n + 2, so the valid options run from -1 to 23; -2 and 24 would
    // be switches 0 and 26.
    EXPECT_TRUE(d.IsStdOpt(23, QStringLiteral("y")));
    EXPECT_TRUE(d.IsSpOpt(100, QStringLiteral("Y")));
    EXPECT_TRUE(d.IsCustOpt(99, QStringLiteral("y")));
    // Standard switches and special options raise outside their numbers.
    EXPECT_THROW(d.IsStdSw(0, QStringLiteral("y")), ERangeError);
    EXPECT_THROW(d.IsStdSw(26, QStringLiteral("y")), ERangeError);
    EXPECT_THROW(d.IsStdOpt(-2, QStringLiteral("y")), ERangeError);
    EXPECT_THROW(d.IsStdOpt(24, QStringLiteral("y")), ERangeError);
    EXPECT_THROW(d.IsSpOpt(0, QString()), ERangeError);
    EXPECT_THROW(d.GetSpopt(101), ERangeError);
    EXPECT_THROW(d.SetSpOpt(101, QStringLiteral("y")), ERangeError);
    EXPECT_THROW(d.Vele(61), ERangeError);
    EXPECT_THROW(d.Sub_Class(6, 1), ERangeError);
    EXPECT_THROW(d.Sub_Class(1, 5), ERangeError);
    // Custom options read as empty outside 1..99 and ignore stores there.
    EXPECT_TRUE(d.IsCustOpt(0, QString()));
    EXPECT_EQ(d.GetCustOpt(100), QString());
    d.SetCustOpt(100, QStringLiteral("y"));
    d.SetCustOptDesc(0, QStringLiteral("x"));
    EXPECT_EQ(d.GetCustOptDesc(0), QString());
    // The 13 element slots.
    d.SetDElmt(14, QStringLiteral("X"));
    EXPECT_EQ(d.DElmt(0), QString());
    EXPECT_EQ(d.DElmt(14), QString());
    d.SetDElmt(12, QStringLiteral("B"));
    EXPECT_EQ(d.Dele_2(2), QStringLiteral("B"));
    // Header lines: appended only at the end.
    d.SetCustOptHdr(1, QStringLiteral("skipped"));
    d.SetCustOptHdr(0, QStringLiteral("first"));
    EXPECT_EQ(d.CustOptHdrCount(), 1);
    EXPECT_EQ(d.GetCustOptHdr(0), QStringLiteral("first"));
    EXPECT_THROW(d.GetCustOptHdr(1), ERangeError);
    EXPECT_THROW(d.GetCustOptHdr(-1), ERangeError);
    EXPECT_EQ(d.CountStdOpt(), 25);
    EXPECT_EQ(d.CountSpcOpt(), 100);
    EXPECT_EQ(d.CountCusOpt(), 99);
}

// The defaults are reached by number and passed as text in both directions. The setter cuts text
// to the width of its field and replaces an unreadable number by a fixed value, so what is read
// back can differ from what was set.
TEST(DirectOptions, SystemDefaults) {
    TDirectTuq d;
    d.SetPctuse(85);
    d.SetBin(QStringLiteral("Lot"));
    d.SetTramp_val(0.25f);
    d.SetZyn_ton(2000);
    EXPECT_EQ(d.GetSysDef(1), QStringLiteral("85"));
    EXPECT_EQ(d.GetSysDef(2), QStringLiteral("Lot"));
    EXPECT_EQ(d.GetSysDef(14), QStringLiteral("2000"));
    EXPECT_EQ(d.GetSysDef(20), QStringLiteral("0.25"));
    // Numbers without a setting read as empty and do not raise.
    for (int i : {0, 23, 30, 31, -1})
        EXPECT_EQ(d.GetSysDef(i), QString()) << i;
    const struct {
        int n;
        const char* value;
        const char* got;
    } cases[] = {
        {1, "90", "90"},
        {1, "x", "85"},
        {2, "LOTS", "LOT"},
        {3, "FE", "FE"},
        {4, "SCRAPPED", "SCRAPP"},
        {6, "yes", "y"},
        {6, "", ""},
        {7, "fc", "C F"},
        {7, "xyz", "   "},
        {8, "3", "3"},
        {8, "3.5", "0"},
        {9, "Melting", "Melting"},
        {10, "5", " 5"},
        {10, "E12", "E1"},
        {10, " E12", " E"},
        {11, "SCX", "SC"},
        {12, "MIDSCRAP", "MIDSCR"},
        {13, "4140-MODIFIED", "4140-MODIF"},
        {14, "2500", "2500"},
        {14, "2,500", "2000"},
        {15, "x", "100"},
        {16, "Grades", "Grade"},
        {17, "Heats!", "Heats!"},
        {18, "$$", "$"},
        {19, "", "5"},
        {20, "1.5", "1.5"},
        {20, "1,5", "1"},
        {21, "x", "5"},
        {22, "x", "4"},
    };
    // The cases share one object and run in order, which shows where a fallback comes from:
    // setting 1 holds 90 when "x" arrives and goes to 85, and setting 14 holds 2500 when "2,500"
    // arrives and goes to 2000. The previous value is not kept. Setting 10 is two places wide: "5"
    // is moved to the right as " 5", while " E12" is simply cut to " E".
    for (const auto& c : cases) {
        d.SetSysDef(c.n, QString::fromLatin1(c.value));
        EXPECT_EQ(d.GetSysDef(c.n), QString::fromLatin1(c.got)) << c.n << " " << c.value;
    }
    d.SetSysDef(23, QStringLiteral("x")); // reserved: nothing
    EXPECT_EQ(d.GetSysDef(23), QString());
}

// ---- element, class and file lookups ----

TEST_F(DirectTest, ElementClassAndFileLookups) {
    TDirectTuq d;
    ASSERT_TRUE(load(d));
    EXPECT_EQ(d.GetElmtIdx(QStringLiteral("mn")), 3);
    EXPECT_EQ(d.ElmtIdx(QStringLiteral("ZZ")), 60);  // all 60 slots, not only those in use
    EXPECT_EQ(d.GetElmtIdx(QStringLiteral("")), 18); // the first blank slot
    EXPECT_EQ(d.GetElmtIdx(QStringLiteral("XX")), 0);
    QString name;
    // A value no lookup returns, so that the failing call below can show that it leaves the index
    // alone although it empties the name.
    int idx = -7;
    EXPECT_TRUE(d.IsValidElement(QStringLiteral("sio2"), name, idx));
    EXPECT_EQ(name, QStringLiteral("SIO2 "));
    EXPECT_EQ(idx, 16);
    idx = -7;
    EXPECT_FALSE(d.IsValidElement(QStringLiteral("ZZ"), name, idx)); // beyond Nelmts
    EXPECT_EQ(name, QString());
    EXPECT_EQ(idx, -7);
    EXPECT_TRUE(d.IsValidClass(QStringLiteral("carb"), name));
    EXPECT_EQ(name, QStringLiteral("CARB  "));
    EXPECT_FALSE(d.IsValidClass(QStringLiteral("LAST")));
    EXPECT_EQ(d.ClasNameIdx(QStringLiteral("LAST")), 15);
    EXPECT_TRUE(d.IsValidFile(QStringLiteral("pur")));
    EXPECT_FALSE(d.IsValidFile(QStringLiteral("LASTF"), name));
    EXPECT_EQ(d.FnameIdx(QStringLiteral("lastf")), 25);
    // The lists start with a quoted blank as an entry of their own, followed by the names in use,
    // trimmed and sorted.
    EXPECT_EQ(d.ListOfMaterialClasses(), QStringLiteral("\" \",ALLOY,CARB,FLUX,IRON,SCRAP"));
    EXPECT_EQ(d.ListOfMaterialFiles(), QStringLiteral("\" \",AVG,INV,PUR,SCR"));
    EXPECT_TRUE(d.ListOfElements().startsWith(QStringLiteral("\" \",AL,ASH,C,CAO,CO,CR,CU,FE,")));
    // Counts beyond the tables of a damaged file never read past them.
    d.SetNelmts(500);
    d.SetNcl(65535);
    d.SetNf(26);
    EXPECT_FALSE(d.IsValidElement(QStringLiteral("QQ")));
    EXPECT_TRUE(d.IsValidClass(QStringLiteral("LAST")));
    EXPECT_TRUE(d.ListOfMaterialFiles().contains(QStringLiteral("LASTF")));
    EXPECT_TRUE(d.ListOfElements().endsWith(QStringLiteral(",ZZ")));
    // Sorting ignores case and drops repeats, so "a" disappears beside "A". Entries with a comma
    // or a quote are put in quotes, and a quote inside is doubled.
    EXPECT_EQ(SortedCommaText({QStringLiteral("b"), QStringLiteral("A"), QStringLiteral("a"),
                               QStringLiteral("x,y"), QStringLiteral("q\"")}),
              QStringLiteral("A,b,\"q\"\"\",\"x,y\""));
}

// Besides the names and the counts, the four calls together reset what belongs to the tables: shop
// names, sub-classes with their counts, furnace codes and capacities. A cleared text is a blank
// and not an empty string, which matters to code that tests for emptiness.
TEST_F(DirectTest, ClearingTheTables) {
    TDirectTuq d;
    ASSERT_TRUE(load(d));
    d.ClearVele();
    d.ClearFname();
    d.ClearClas();
    d.ClearFurn();
    EXPECT_EQ(d.Nelmts() + d.Nf() + d.Ncl() + d.Nfur(), 0);
    EXPECT_EQ(d.Vele(1), QStringLiteral(" "));
    EXPECT_EQ(d.Fname(25), QStringLiteral(" "));
    EXPECT_EQ(d.Shop(1), QStringLiteral(" "));
    EXPECT_EQ(d.Sub_Class(2, 4), QStringLiteral(" "));
    EXPECT_EQ(d.Num_subs(5), 0);
    EXPECT_EQ(d.Fa(15, 4), QStringLiteral(" "));
    EXPECT_EQ(d.Fcap(1), 0.0f);
    EXPECT_EQ(d.FurnaceId(1), QStringLiteral("  "));
}

// ---- custom.tuq ----

TEST_F(DirectTest, CustomOptionLines) {
    const struct {
        const char* line;
        int option; // 0: not an option line
        const char* value;
    } cases[] = {
        {"OPT07=Y Seven", 7, "y"},  {"*opt07=Y Seven", 7, "n"}, {" opt07=y Seven", 7, "y"},
        {"  opt07=y Seven", 0, ""}, {"opt7=y Seven", 0, ""},    {"xopt07=y", 7, "y"},
        {"opt00=y", 0, ""},         {"opt-1=y", 0, ""},         {"opt07=", 7, ""},
        {"opt07 y", 0, ""},         {"Opt99=M rest", 99, "m"},  {"*xopt08=y", 0, ""},
    };
    for (const auto& c : cases) {
        const QByteArray file = QByteArray(c.line) + "\r\n";
        WriteAll(path(QStringLiteral("custom.tuq")), file);
        TDirectTuq d;
        // The argument is the path of direct.tuq; custom.tuq is looked for in the same folder, and
        // direct.tuq itself need not exist.
        ASSERT_TRUE(d.LoadCustomTuqFromDataFile(direct())) << c.line;
        if (c.option == 0) {
            EXPECT_EQ(d.HighestCusOptIdx, 0) << c.line;
            // A line that is no option and comes before the first option is kept as a header line,
            // so the refused forms show up as one header.
            EXPECT_EQ(d.CustOptHdrCount(), 1) << c.line;
        } else {
            EXPECT_EQ(d.HighestCusOptIdx, c.option) << c.line;
            EXPECT_EQ(d.GetCustOpt(c.option), QString::fromLatin1(c.value)) << c.line;
        }
    }
    // Option 7's text, on and off.
    WriteAll(path(QStringLiteral("custom.tuq")), "OPT07=Y Seven words\r\n");
    TDirectTuq d;
    ASSERT_TRUE(d.LoadCustomTuqFromDataFile(direct()));
    EXPECT_EQ(d.GetCustOptDesc(7), QStringLiteral("Seven words"));
    EXPECT_EQ(d.GetCustOptDesc(8), QStringLiteral(" "));
}

// Follows a whole file through reading, writing and reading again. Lines before the first option
// become headers, without the blank ones; later lines that are no options continue the description
// of the option above them, even after a lone star. A repeated option replaces the earlier entry
// with both its letter and its text.
TEST_F(DirectTest, CustomFileHeadersContinuationsAndRepeats) {
    const QByteArray file = "Plant custom options\r\n"
                            "\r\n"
                            "   \r\n"
                            "not an option yet\r\n"
                            "opt10=y  :Tenth option\r\n"
                            "*        :goes on here\r\n"
                            "*\r\n"
                            "12345 continued:   text\r\n"
                            "opt05=n  :Fifth\r\n"
                            "opt05=Y  :Fifth again\r\n"
                            "*\r\n";
    WriteAll(path(QStringLiteral("custom.tuq")), file);
    TDirectTuq d;
    ASSERT_TRUE(d.LoadCustomTuqFromDataFile(direct()));
    EXPECT_EQ(d.CustOptHdrCount(), 2);
    EXPECT_EQ(d.GetCustOptHdr(1), QStringLiteral("not an option yet"));
    // The highest number seen counts, not the last one read, which was 5. The writer uses it as
    // the end of its list.
    EXPECT_EQ(d.HighestCusOptIdx, 10);
    EXPECT_EQ(d.GetCustOpt(10), QStringLiteral("y"));
    EXPECT_EQ(d.GetCustOptDesc(10), QStringLiteral("Tenth option goes on here continued:   text"));
    EXPECT_EQ(d.GetCustOpt(5), QStringLiteral("y"));
    EXPECT_EQ(d.GetCustOptDesc(5), QStringLiteral("Fifth again"));
    // Option 1 does not occur in the file and reads as n, so the writer lists it as switched off.
    EXPECT_EQ(d.GetCustOpt(1), QStringLiteral("n"));
    // Written back: header lines, then options 1 to 10.
    ASSERT_TRUE(d.SaveCustomTuqFromDataFile(path(QStringLiteral("out.tuq")), false));
    const QByteArray out = ReadAll(path(QStringLiteral("out.tuq")));
    EXPECT_TRUE(
        out.startsWith("Plant custom options\r\nnot an option yet\r\n*opt01=n :\r\n*\r\n*opt02=n :\r\n"));
    EXPECT_TRUE(out.contains("\r\nopt05=y  :Fifth again\r\n*\r\n"));
    // Runs of blanks become one, so that the next save writes the same lines.
    EXPECT_TRUE(out.endsWith("opt10=y  :Tenth option goes on here continued: text\r\n*\r\n"));
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("back"))));
    ASSERT_TRUE(WriteAll(path(QStringLiteral("back/custom.tuq")), out));
    TDirectTuq back;
    // Only custom.tuq lies in this folder; the path given serves to name the folder.
    ASSERT_TRUE(back.LoadCustomTuqFromDataFile(path(QStringLiteral("back/direct.tuq"))));
    ASSERT_TRUE(back.SaveCustomTuqFromDataFile(path(QStringLiteral("again.tuq")), false));
    EXPECT_EQ(ReadAll(path(QStringLiteral("again.tuq"))), out);
}

TEST_F(DirectTest, CustomFileWriterForms) {
    TDirectTuq d;
    // With 0 as the highest option the writer puts out nothing but the header lines.
    d.HighestCusOptIdx = 0;
    d.SetCustOptHdr(0, QStringLiteral("* header"));
    ASSERT_TRUE(d.SaveCustomTuqFromDataFile(path(QStringLiteral("h.tuq")), false));
    EXPECT_EQ(ReadAll(path(QStringLiteral("h.tuq"))), QByteArray("* header\r\n"));

    const QString words = QStringLiteral(
        "the furnace  charge is  weighed twice before every heat and the second weight is the one that the "
        "charge report uses when the two weights differ by more than the tolerance");
    const struct {
        int n;
        const char* value;
        QString desc;
        const char* first;
    } cases[] = {
        {5, "y", QStringLiteral("keep"), "opt05=y  :Keep"},
        {5, "Y", QString(), "opt05=y  :"},
        {5, "m", QStringLiteral(" "), "opt05=y  :"},
        {5, "n", QStringLiteral("off"), "*opt05=n :Off"},
        {5, "N", QStringLiteral("off"), "*opt05=n :Off"},
        {5, "", QStringLiteral("x"), "*opt05=n :X"},
        {57, "m", QStringLiteral("kept"), "opt57=m  :Kept"},
        {88, "t", QStringLiteral("kept"), "opt88=t  :Kept"},
        {82, "n", QStringLiteral("off"), "*opt82=n :Off"},
        {5, "y", QStringLiteral("two\r\nlines"), "opt05=y  :Two lines"},
    };
    // A value is written as y or n for option 5, where m becomes y and an empty value n, while
    // options 57 and 88 keep their family letters. Descriptions get a capital first letter, and a
    // line break within them becomes one blank.
    for (const auto& c : cases) {
        TDirectTuq t;
        t.HighestCusOptIdx = c.n;
        t.SetCustOpt(c.n, QString::fromLatin1(c.value));
        t.SetCustOptDesc(c.n, c.desc);
        ASSERT_TRUE(t.SaveCustomTuqFromDataFile(path(QStringLiteral("c.tuq")), false));
        const QList<QByteArray> lines = ReadAll(path(QStringLiteral("c.tuq"))).split('\n');
        ASSERT_GE(lines.size(), size_t(c.n) + 1) << c.n;
        // Each option with a short description takes two lines, its own and a lone star, and there
        // are no headers here. Option n is therefore at index 2 * (n - 1), which is 8 for option
        // 5. Splitting at the line feed leaves the carriage return on the line.
        EXPECT_EQ(lines.at(2 * (c.n - 1)), QByteArray(c.first) + "\r") << c.n << " " << c.value;
    }

    // A long description: wrapped in pieces of at most 69 columns, read back as one text.
    d.HighestCusOptIdx = 3;
    d.SetCustOpt(3, QStringLiteral("y"));
    d.SetCustOptDesc(3, words);
    ASSERT_TRUE(d.SaveCustomTuqFromDataFile(path(QStringLiteral("long.tuq")), false));
    const QStringList lines =
        QString::fromLatin1(ReadAll(path(QStringLiteral("long.tuq")))).split(QStringLiteral("\r\n"));
    // Index 0 is the header, 1 to 4 are options 1 and 2 with their stars, so option 3 starts at 5
    // and its continuation follows at 6.
    EXPECT_TRUE(lines.at(5).startsWith(QStringLiteral("opt03=y  :The furnace charge")));
    EXPECT_TRUE(lines.at(6).startsWith(QStringLiteral("*        :")));
    // Only the text after the colon is measured. In a line without a colon indexOf gives -1, the
    // subtraction becomes 0 and the whole line is measured.
    for (const QString& l : lines)
        EXPECT_LE(l.size() - (l.indexOf(QLatin1Char(':')) + 1), 69) << l.toStdString();
    WriteAll(path(QStringLiteral("custom.tuq")), ReadAll(path(QStringLiteral("long.tuq"))));
    TDirectTuq back;
    ASSERT_TRUE(back.LoadCustomTuqFromDataFile(direct()));
    // The text comes back with the writer's changes, single blanks and a capital first letter, so
    // the expected value is adjusted in the same way.
    QString single = words;
    single.replace(QStringLiteral("  "), QStringLiteral(" "));
    single[0] = single.at(0).toUpper();
    EXPECT_EQ(back.GetCustOptDesc(3), single);
    EXPECT_EQ(back.CustOptHdr(0), QStringLiteral("* header"));
}

TEST_F(DirectTest, CustomFileFailures) {
    ProgramLogCapture log(tmp.path());
    TDirectTuq d;
    // A folder of that name exists but cannot be read as a file, which gives a read error instead
    // of the case of a missing file.
    QDir().mkpath(path(QStringLiteral("custom.tuq")));
    EXPECT_FALSE(d.LoadCustomTuqFromDataFile(direct()));
    EXPECT_EQ(dlg->texts(), QStringList{QStringLiteral("Error reading direct.tuq.")});
    dlg->clear();
    d.HighestCusOptIdx = 1;
    EXPECT_FALSE(d.SaveCustomTuqFromDataFile(path(QStringLiteral("no/such/custom.tuq")), false));
    EXPECT_EQ(dlg->texts(), QStringList{QStringLiteral("Error saving custom.tuq.")});
    EXPECT_TRUE(log.text().contains(QStringLiteral("Error saving custom.tuq.")));
    dlg->clear();
    WriteAll(path(QStringLiteral("kept.tuq")), "old");
    // No answer is queued for the overwrite question.
    EXPECT_FALSE(d.SaveCustomTuqFromDataFile(path(QStringLiteral("kept.tuq")), true)); // answered No
    EXPECT_EQ(ReadAll(path(QStringLiteral("kept.tuq"))), QByteArray("old"));
}

// ---- copying and the text form ----

TEST_F(DirectTest, AssignCopiesTheConfigurationButNotItsState) {
    TDirectTuq src;
    ASSERT_TRUE(load(src));
    src.SetPrtlb(QStringLiteral("Lbs   "));
    TDirectTuq d;
    d.SetFileName(QStringLiteral("mine.tuq"));
    d.HighestCusOptIdx = 42;
    d.Assign(src);
    EXPECT_EQ(d.FileName(), QStringLiteral("mine.tuq"));
    EXPECT_FALSE(d.IsLoaded());
    EXPECT_EQ(d.HighestCusOptIdx, 42);
    EXPECT_EQ(d.Prtlb(), QStringLiteral("Lbs"));
    EXPECT_EQ(d.Vele(16), QStringLiteral("SIO2 "));
    EXPECT_EQ(d.Sub_Class(5, 4), QStringLiteral("SUB54 "));
    EXPECT_EQ(d.GetCustOpt(5), QStringLiteral("y"));
    EXPECT_EQ(d.GetCustOptHdr(0), QStringLiteral("* Custom options of the sample plant"));
    EXPECT_EQ(d.FurnaceId(2), QStringLiteral("E2"));
    // The passwords go with the copy: saved, the copy gives the source's bytes.
    d.SetPrtlb(QStringLiteral("Pounds"));
    ASSERT_TRUE(d.SaveToDataFile(path(QStringLiteral("copy.tuq")), false));
    ExpectSameBytes(ReadAll(path(QStringLiteral("copy.tuq"))), HandMadeDirect());
}

TEST_F(DirectTest, TextFormLeavesThePasswordsOut) {
    TDirectTuq src;
    ASSERT_TRUE(load(src));
    const QString text = src.SaveToDecodedString();
    EXPECT_TRUE(text.contains(QStringLiteral("Cname = 'Sample Melt Shop")));
    EXPECT_TRUE(text.contains(QStringLiteral("Nelmts = 17")));
    EXPECT_FALSE(text.contains(QStringLiteral("_pw"), Qt::CaseInsensitive));
    EXPECT_FALSE(text.contains(QStringLiteral("secret")));
    EXPECT_FALSE(text.contains(QStringLiteral("CountElements"))); // other names are not written twice
    // The encoded form is decoded and searched too, since a password would not be recognisable in
    // it as it stands.
    EXPECT_FALSE(
        QString::fromLatin1(DeCodeStr(src.SaveToString().toLatin1())).contains(QStringLiteral("secret")));
    // A text naming a password is not taken.
    TDirectTuq d;
    QString forged = text;
    // The added line names a password field in front of a genuine one. The load must refuse the
    // text as a whole and return false, not merely skip the line.
    forged.replace(QStringLiteral("  Nelmts = 17"), QStringLiteral("  Pgm_pw = 'x'\r\n  Nelmts = 17"));
    EXPECT_FALSE(d.LoadFromDecodedString(forged));
    // The text form builds the same values back.
    ASSERT_TRUE(d.LoadFromDecodedString(text));
    d.SetFileName(src.FileName()); // the file name is not part of a copy
    EXPECT_EQ(d.Cname(), src.Cname());
    EXPECT_EQ(d.Tramp_val(), 0.25f);
    EXPECT_EQ(d.Nfur(), 3);
    EXPECT_EQ(d.SaveToDecodedString(), text);
}

// ---- the furnace list after the letters are resolved ----

TEST_F(DirectTest, ExternalFurnacesAreReadWhenOption39ResolvesOn) {
    WriteAll(path(QStringLiteral("furnace.tuq")), "* furnaces\r\n"
                                                  " W1   180000 Melter   A B C D\r\n"
                                                  "  5    90000 Furnace  A\r\n"
                                                  " H2     5000 Holder   B\r\n");
    const struct {
        const char* stored;
        const char* word;
        int furnaces; // after the resolution and the second read
        const char* first;
    } cases[] = {
        {"y", "m", 3, "W1"}, {"m", "m", 3, "W1"}, {"b", "mix", 3, "W1"},
        {"t", "m", 3, "E1"}, {"n", "m", 3, "E1"}, {"M", "t", 3, "E1"},
    };
    for (const auto& c : cases) {
        QByteArray bytes = HandMadeDirect();
        // Option 39 is byte 38 of record 2.
        At(bytes, 2, 38) = c.stored[0];
        TDirectTuq d;
        ASSERT_TRUE(load(d, bytes)) << c.stored;
        d.ResolveOptionLetters(QString::fromLatin1(c.word));
        EXPECT_TRUE(d.LoadFurnaceList()) << c.stored;
        // Both sources hold three furnaces, so the count cannot tell them apart; the first
        // identifier does, W1 for furnace.tuq and E1 for direct.tuq.
        EXPECT_EQ(d.GetNFur(), c.furnaces) << c.stored << " " << c.word;
        EXPECT_EQ(d.FurnaceId(1), QString::fromLatin1(c.first)) << c.stored << " " << c.word;
    }
    // On, with no furnace.tuq: no furnaces, and the call says so.
    QFile::remove(path(QStringLiteral("furnace.tuq")));
    QByteArray bytes = HandMadeDirect();
    At(bytes, 2, 38) = 'b';
    TDirectTuq d;
    ASSERT_TRUE(load(d, bytes));
    // The b becomes y and the plant now depends on the removed file. The second read returns false
    // and leaves no furnaces; it does not fall back on the three of direct.tuq and shows no
    // message.
    d.ResolveOptionLetters(QStringLiteral("m"));
    EXPECT_FALSE(d.LoadFurnaceList());
    EXPECT_EQ(d.GetNFur(), 0);
    EXPECT_EQ(dlg->count(), 0);
}

TEST(DirectFamilyOptions, TheListsOfOptionsThatTakeFamilyLetters) {
    EXPECT_EQ(SpVal.size(), 31u);
    // As the list is sorted, its first and last entries below also bound all the others.
    EXPECT_TRUE(std::is_sorted(SpVal.begin(), SpVal.end()));
    EXPECT_EQ(SpVal.front(), 3);
    EXPECT_EQ(SpVal.back(), 90);
    EXPECT_NE(std::find(SpVal.begin(), SpVal.end(), 39), SpVal.end()); // the external furnace list
    EXPECT_EQ((std::vector<int>(SwVal.begin(), SwVal.end())), (std::vector<int>{7, 8, 14}));
}

// ---- the sample installation ----

TEST_F(DirectTest, SampleInstallationHoldsAPlantThatFitsItsMaterials) {
    QString why;
    ASSERT_TRUE(sample::MakeSampleInstallation(tmp.path(), &why)) << why.toStdString();
    const QString data = tmp.path() + QStringLiteral("/data/");
    TDirectTuq d;
    ASSERT_TRUE(d.LoadFromDataFile(data + QStringLiteral("direct.tuq")));
    EXPECT_EQ(d.Cname().trimmed(), QStringLiteral("Sample Melt Shop"));
    EXPECT_FALSE(d.UseExternalFurnaces());
    EXPECT_EQ(d.GetNFur(), 3);
    EXPECT_TRUE(d.IsCustOpt(70, QStringLiteral("y")));
    EXPECT_FALSE(d.IsCustOpt(30, QStringLiteral("y")));
    EXPECT_EQ(d.ListOfMaterialClasses(), QStringLiteral("\" \",ALLOY,CARB,FLUX,IRON,SCRAP"));

    // Every class, file, element and furnace code the sample's materials use is configured.
    TFenroTuqs mats;
    ASSERT_TRUE(mats.Execute(data + QStringLiteral("Fenro.tuq"), false));
    // Gathers up to four codes for each furnace of the plant. Both sides are trimmed, because an
    // unused place is a blank and stored codes may be padded.
    QStringList furnaceCodes;
    for (int i = 1; i <= d.GetNFur(); ++i)
        for (int k = 1; k <= 4; ++k)
            furnaceCodes << d.Fa(i, k).trimmed();
    for (int i = 0; i < mats.Count(); ++i) {
        const TFenroTuq& m = *mats.Items(i);
        EXPECT_TRUE(d.IsValidClass(m.Class_X())) << m.Name_X().toStdString();
        EXPECT_TRUE(d.IsValidFile(m.File_X())) << m.Name_X().toStdString();
        EXPECT_TRUE(d.IsValidElement(m.Bal())) << m.Name_X().toStdString();
        for (int e = 1; e <= m.Nel(); ++e)
            EXPECT_TRUE(d.IsValidElement(m.Elmt(e)))
                << m.Name_X().toStdString() << " " << m.Elmt(e).toStdString();
        EXPECT_TRUE(furnaceCodes.contains(m.Fcodes(1).trimmed()));
    }
    EXPECT_TRUE(d.IsValidFurnace(d.Def_furn()));
    EXPECT_TRUE(d.IsValidClass(d.Def_class()));

    // Switched to the external list, the plant has the furnaces of furnace.tuq.
    d.SetSpOpt(39, QStringLiteral("b"));
    // The word m turns the b into y, and the read that follows replaces the three furnaces of
    // direct.tuq by the four of furnace.tuq.
    d.ResolveOptionLetters(QStringLiteral("m"));
    ASSERT_TRUE(d.LoadFurnaceList());
    EXPECT_EQ(d.GetNFur(), 4);
    EXPECT_EQ(d.FurnaceId(4), QStringLiteral("I1"));

    // The terminology of language 1.
    const int lang = ZynIni.Lang_Code();
    // The language is global and has to be set before the terms are loaded, since LoadFromFile is
    // given only the folder. The old code is put back afterwards for the other tests.
    ZynIni.SetLang_Code(1);
    TZynComTuq terms;
    EXPECT_TRUE(terms.LoadFromFile(data));
    EXPECT_EQ(terms.GetVarByVarCode(QStringLiteral("c")), QStringLiteral("Class"));
    EXPECT_EQ(terms.GetVarByVarName(QStringLiteral("vc_n")), QStringLiteral("n"));
    ZynIni.SetLang_Code(lang);
    EXPECT_EQ(dlg->count(), 0);
}
