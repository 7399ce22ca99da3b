// The formula file dfp.tuq, the non-metal list NONMETAL.TUQ and the pseudo-element test.
#include "TestSupport.h"
#include "chemistry_fixtures.h"
#include "plant_fixtures.h"
#include "records/uDfpTuq.h"
#include "engine/uRecordFile.h"

#include <QDir>
#include <QFile>
#include <cstring>

using namespace testing_support;
using chemistry_fixtures::GlobalChemistry;
using chemistry_fixtures::SetFormula;

namespace {

// One term of a formula as it is stored: first operand, operator, second operand, and in join the
// operator that ties the term to the next one. The last term of a formula has a blank join.
// Operands are text even when they are numbers, so "6" and "MN" go through the same five-character
// fields.
struct HandTerm {
    const char* e1;
    char op;
    const char* e2;
    char join;
};

// nSets is written to the file as it stands and is not derived from terms, so a table entry can
// claim a count that its term list does not back, as NEG does with -1 and no terms.
struct HandFormula {
    const char* name;
    qint16 nSets;
    std::vector<HandTerm> terms;
};

// s, filled with blanks to the width.
void Put(QByteArray& f, int record, int off, const char* s, int width) {
    const int n = int(std::strlen(s));
    for (int i = 0; i < width; ++i)
        f[record * 512 + off + i] = i < n ? s[i] : ' ';
}

void Fill(QByteArray& f, int record, int off, int width, char c) {
    for (int i = 0; i < width; ++i)
        f[record * 512 + off + i] = c;
}

// dfp.tuq laid out by hand: formula f is column f of every table; the operator and operand
// areas are blanks, everything else zero.
QByteArray HandMadeDfp(const std::vector<HandFormula>& forms, quint16 nForms) {
    // The header, the names with the operators, the term counts and four operand records make
    // seven records, 3584 bytes. Names of unused columns stay zero while their operators and
    // operands are blanks; the round trip by bytes depends on the writer keeping that difference.
    QByteArray f(7 * 512, '\0');
    f[0] = char(247);
    f[1] = 0;
    f[2] = 2;
    Fill(f, 1, 102, 400, ' '); // X_Mult, X_Set_Mult
    for (int r = 3; r <= 6; ++r)
        Fill(f, r, 0, 500, ' '); // X_Ch
    rec::putWord(reinterpret_cast<uchar*>(f.data()) + 512, nForms);
    // Each formula is scattered over six records by its column. For CEQ, column 0, term 7 has its
    // operator at 102 + 6 * 20 = 222 of record 1, its join at 422, and its operands at offset 100
    // of records 4 and 6.
    for (size_t i = 0; i < forms.size(); ++i) {
        const int c = int(i); // column f - 1
        const HandFormula& h = forms[i];
        Put(f, 1, 2 + 5 * c, h.name, 5);
        rec::putSmallInt(reinterpret_cast<uchar*>(f.data()) + 2 * 512 + 2 * c, h.nSets);
        for (size_t t = 0; t < h.terms.size(); ++t) {
            const int k = int(t) + 1;
            f[512 + 102 + (k - 1) * 20 + c] = h.terms[t].op;
            f[512 + 302 + (k - 1) * 20 + c] = h.terms[t].join;
            // An operand record has room for five terms of 100 bytes each, so terms 6 to 10 start
            // again at row 1 of the next record: term 6 gives j = 1, term 10 gives j = 5.
            const int j = k <= 5 ? k : k - 5;
            Put(f, k <= 5 ? 3 : 4, (j - 1) * 100 + 5 * c, h.terms[t].e1, 5);
            Put(f, k <= 5 ? 5 : 6, (j - 1) * 100 + 5 * c, h.terms[t].e2, 5);
        }
    }
    return f;
}

// A carbon equivalent of seven terms (so that terms 6 and 7 lie in records 4 and 6), a ratio,
// and a formula whose term count reads as -1.
const std::vector<HandFormula> kForms = {
    {"CEQ",
     7,
     {{"C", '*', "1", '+'},
      {"MN", '/', "6", '+'},
      {"CR", '/', "5", '+'},
      {"MO", '/', "5", '+'},
      {"V", '/', "5", '+'},
      {"NI", '/', "15", '+'},
      {"CU", '/', "15", ' '}}},
    {"MNS", 1, {{"MN", '/', "S", ' '}}},
    {"NEG", -1, {}},
};

class FormulaFileTest : public TempDirTest {
protected:
    QString file() const { return path(QStringLiteral("dfp.tuq")); }
};

// The global formula collection loaded with CEQ, MNS and the two-term formula "Mn*0.167 +
// Si/4", and a NONMETAL.TUQ in the data directory.
class GlobalFormulaTest : public FormulaFileTest {
protected:
    GlobalChemistry scope;
    // The order matters: the formula file and the non-metal list must both be on disk, and
    // Zyn_Dat_Dir must point at their folder, before the global collection is loaded and the first
    // pseudo-element lookup reads the list. The list holds a remark, an empty line and a starred
    // name beside the two names that count, S and CaO.
    void SetUp() override {
        // The formulas are built in a local collection and go to the global one by way of the
        // file, so the tests see names and operands at their stored width of five characters. The
        // mixed letter case of "mns" and "Mn" is kept by the save and serves the lookups that
        // ignore case.
        TDfpDatTuqs c;
        SetFormula(*c.Add(), "CEQ", {{"C", "*", "1", "+"}, {"MN", "/", "6", "+"}, {"CR", "/", "5", " "}});
        SetFormula(*c.Add(), "mns", {{"MN", "/", "S", " "}});
        SetFormula(*c.Add(), "MNSI", {{"Mn", "*", "0.167", "+"}, {"Si", "/", "4", " "}});
        ASSERT_TRUE(c.SaveToDataFile(file(), false));
        ASSERT_TRUE(WriteAll(path(QStringLiteral("NONMETAL.TUQ")), "* Non-metals of the plant\r\n"
                                                                   "\r\n"
                                                                   "  S  \r\n"
                                                                   "*C\r\n"
                                                                   "CaO\r\n"));
        Zyn_Dat_Dir = tmp.path();
        ASSERT_TRUE(DfpDatTuqs.Execute(file(), false));
    }
};

} // namespace

TEST_F(FormulaFileTest, ReadsAndWritesTheBlockColumnByColumn) {
    const QByteArray bytes = HandMadeDfp(kForms, 3);
    // Seven records of 512 bytes. A wrong size here would make the loader reject the file, and the
    // failure would then look like a reader fault.
    ASSERT_EQ(bytes.size(), 3584);
    ASSERT_TRUE(WriteAll(file(), bytes));
    TDfpDatTuqs c;
    ASSERT_TRUE(c.Execute(file(), false));
    EXPECT_TRUE(c.IsLoaded);
    EXPECT_EQ(c.FileName, file());
    ASSERT_EQ(c.Count(), 3);
    // The number of items, n_forms and the count word stored in the file agree here; a damaged
    // count is tried in the next test.
    EXPECT_EQ(c.n_forms(), 3);
    EXPECT_EQ(c.StoredN_Forms(), 3);

    const TDfpDatTuq& ceq = *c.Items(0);
    EXPECT_EQ(ceq.FrmElmt(), QStringLiteral("CEQ  ")); // nothing trimmed
    EXPECT_EQ(ceq.N_Sets(), 7);
    EXPECT_EQ(ceq.EorC1(1), QStringLiteral("C    "));
    EXPECT_EQ(ceq.Mult(2), QStringLiteral("/"));
    EXPECT_EQ(ceq.EorC2(2), QStringLiteral("6    "));
    EXPECT_EQ(ceq.Set_Mult(5), QStringLiteral("+"));
    // Term 6 is the first that comes from the second pair of operand records, so a reader that
    // stayed in records 3 and 5 would fail here and at term 7.
    EXPECT_EQ(ceq.EorC1(6), QStringLiteral("NI   "));
    EXPECT_EQ(ceq.EorC2(7), QStringLiteral("15   "));
    EXPECT_EQ(ceq.Set_Mult(7), QStringLiteral(" "));
    EXPECT_EQ(ceq.Mult(8), QStringLiteral(" ")); // all ten terms are read
    // Terms are numbered from 1 to 10, whatever N_Sets says: term 8 of a seven-term formula reads
    // as a blank, but 11 and 0 are outside the table and throw.
    EXPECT_THROW(ceq.Mult(11), ERangeError);
    EXPECT_THROW(ceq.EorC1(0), ERangeError);
    const TDfpDatTuq& mns = *c.Items(1);
    EXPECT_EQ(mns.EorC2(1), QStringLiteral("S    "));
    EXPECT_EQ(mns.EorC1(2), QStringLiteral("     "));
    // The term count is a signed 16-bit number, so the stored bytes FF FF come back as -1 and not
    // as 65535. The loader accepts such a count and keeps the formula.
    EXPECT_EQ(c.Items(2)->N_Sets(), -1);

    // The writer gives the same bytes back.
    ASSERT_TRUE(c.SaveToDataFile(path(QStringLiteral("out.tuq")), false));
    // Comparing whole files also covers what the getters do not show, such as the seventeen unused
    // columns and the bytes past the end of each table.
    ExpectSameBytes(ReadAll(path(QStringLiteral("out.tuq"))), bytes);
    // And a copy of the collection too.
    TDfpDatTuqs copy;
    // The copy is saved without having been loaded itself, so everything the writer needs must
    // travel with Assign.
    copy.Assign(c);
    ASSERT_TRUE(copy.SaveToDataFile(path(QStringLiteral("copy.tuq")), false));
    ExpectSameBytes(ReadAll(path(QStringLiteral("copy.tuq"))), bytes);
}

TEST_F(FormulaFileTest, MissingShortAndDamagedFiles) {
    plant_fixtures::ProgramLogCapture log(tmp.path());
    const QString sizeMsg =
        QStringLiteral("ERROR: File \"%1\" is not the correct size.  Cannot continue").arg(file());
    const QString readMsg = QStringLiteral("Error reading %1.").arg(file());
    // The count word says 25, but the tables have room for twenty formulas. The loader stops at
    // twenty items and then reports a read error, which is why this case expects a count of 20
    // together with a failed load.
    QByteArray tooMany = HandMadeDfp(kForms, 25);
    // One formula followed by 700 bytes beyond the seven records. Only a file that is too short
    // counts as the wrong size.
    QByteArray longer = HandMadeDfp({kForms[1]}, 1) + QByteArray(700, 'x');
    const struct {
        const char* what;
        QByteArray bytes;
        bool loads;
        int count;
        QString message;
    } cases[] = {
        {"one byte short", HandMadeDfp(kForms, 3).left(3583), false, 0, sizeMsg},
        {"empty", QByteArray(), false, 0, sizeMsg},
        {"no formulas", HandMadeDfp({}, 0), true, 0, QString()},
        {"extra records ignored", longer, true, 1, QString()},
        {"count above 20", tooMany, false, 20, readMsg},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteAll(file(), c.bytes));
        dlg->clear();
        TDfpDatTuqs t;
        // The flag starts as true so that a failed load has to clear it; with the default value a
        // loader that forgot to do so would pass unnoticed.
        t.IsLoaded = true;
        EXPECT_EQ(t.Execute(file(), false), c.loads) << c.what;
        EXPECT_EQ(t.IsLoaded, c.loads) << c.what;
        EXPECT_EQ(t.Count(), c.count) << c.what;
        EXPECT_EQ(dlg->texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message}) << c.what;
        if (!c.message.isEmpty()) {
            // A failure goes to the program log as well as to the message box, with the same text.
            EXPECT_TRUE(log.text().contains(c.message)) << c.what;
        }
    }

    // Missing: reported unless asked not to.
    QFile::remove(file());
    TDfpDatTuqs t;
    dlg->clear();
    EXPECT_FALSE(t.Execute(file(), true));
    EXPECT_EQ(dlg->count(), 0);
    EXPECT_FALSE(t.Execute(file(), false));
    EXPECT_EQ(dlg->texts(),
              QStringList{QStringLiteral("ERROR: File \"%1\" does not exist.  Cannot continue").arg(file())});
    // A folder in its place.
    QDir().mkpath(file());
    // A folder passes the test for existence, so the complaint is about the size and not about a
    // missing file.
    dlg->clear();
    EXPECT_FALSE(t.Execute(file(), false));
    EXPECT_EQ(dlg->texts(), QStringList{sizeMsg});
}

TEST_F(FormulaFileTest, SavesThatCannotBeDone) {
    plant_fixtures::ProgramLogCapture log(tmp.path());
    ASSERT_TRUE(WriteAll(file(), HandMadeDfp(kForms, 3)));
    const QByteArray before = ReadAll(file());
    const QString writeMsg = QStringLiteral("Error writing %1.").arg(file());

    // Twenty-one formulas are one more than the columns of the tables. The save fails before it
    // touches the target, which the comparison with the earlier bytes proves.
    TDfpDatTuqs c;
    for (int i = 0; i < 21; ++i)
        SetFormula(*c.Add(), "F", {{"C", "*", "1", " "}});
    EXPECT_FALSE(c.SaveToDataFile(file(), false));
    EXPECT_EQ(dlg->texts(), QStringList{writeMsg});
    EXPECT_TRUE(log.text().contains(writeMsg));
    EXPECT_EQ(ReadAll(file()), before);

    c.Clear();
    SetFormula(*c.Add(), "F", {{"C", "*", "1", " "}});
    // The setter takes 40000, but the field in the file is a signed 16-bit word that ends at
    // 32767. The save reports an error instead of writing a wrapped count.
    c.Items(0)->SetN_Sets(40000);
    dlg->clear();
    EXPECT_FALSE(c.SaveToDataFile(file(), false));
    EXPECT_EQ(dlg->texts(), QStringList{writeMsg});
    EXPECT_EQ(ReadAll(file()), before);

    // A blank name writes nothing; No to the overwrite question keeps the file.
    c.Items(0)->SetN_Sets(1);
    EXPECT_FALSE(c.SaveToDataFile(QStringLiteral("  "), false));
    dlg->clear();
    // Answers are queued before the call that asks. The No must give False and leave the file
    // alone; the same call after a Yes replaces the three formulas by one.
    dlg->answers.push_back(platform::Answer::No);
    EXPECT_FALSE(c.SaveToDataFile(file(), true));
    EXPECT_EQ(
        dlg->texts(),
        QStringList{QStringLiteral("File \"%1\" already exist.  Do you want to overwrite it?").arg(file())});
    EXPECT_EQ(ReadAll(file()), before);
    dlg->answers.push_back(platform::Answer::Yes);
    EXPECT_TRUE(c.SaveToDataFile(file(), true));
    TDfpDatTuqs back;
    ASSERT_TRUE(back.Execute(file(), false));
    EXPECT_EQ(back.Count(), 1);
    // Into a folder that does not exist.
    dlg->clear();
    EXPECT_FALSE(c.SaveToDataFile(path(QStringLiteral("no/dfp.tuq")), false));
    EXPECT_EQ(dlg->texts(),
              QStringList{QStringLiteral("Error writing %1.").arg(path(QStringLiteral("no/dfp.tuq")))});
}

TEST_F(GlobalFormulaTest, LookupsIgnoreCaseAndTrailingBlanks) {
    TDfpDatTuqs& g = DfpDatTuqs;
    // The search compares without regard to case and trailing blanks, since stored names are
    // filled to five characters: "ceq" has to match "CEQ  ". Indexes returned by name count from
    // 0, unlike the formula numbers used by FormulaStrings and IsComplx.
    EXPECT_EQ(g.ItemByName(QStringLiteral("ceq")), g.Items(0));
    EXPECT_EQ(g.IndexByName(QStringLiteral("MNS  ")), 1);
    EXPECT_EQ(g.IndexByName(QStringLiteral(" MNS")), -1); // leading blanks count
    EXPECT_EQ(g.ItemByName(QStringLiteral("FE")), nullptr);
    QString stored;
    // The second argument receives the name as the file has it, blanks and letter case included,
    // so a caller can replace what the user typed by the stored form.
    EXPECT_TRUE(g.IsValidFrmElmt(QStringLiteral("Ceq"), stored));
    EXPECT_EQ(stored, QStringLiteral("CEQ  "));
    EXPECT_FALSE(g.IsValidFrmElmt(QStringLiteral("CE")));
    // The use test looks at operands, numbers included, and at the names of the formulas
    // themselves: MNSI is no operand of any formula here and is still found.
    EXPECT_TRUE(g.IsUsedInFormula(QStringLiteral("cr")));
    EXPECT_TRUE(g.IsUsedInFormula(QStringLiteral("MNSI")));
    EXPECT_TRUE(g.IsUsedInFormula(QStringLiteral("0.167")));
    EXPECT_FALSE(g.IsUsedInFormula(QStringLiteral("NI")));

    // A collection that is not loaded finds nothing by name; GetElmtIdx asks the global one.
    TDfpDatTuqs local;
    // Assign copies the formulas but not IsLoaded, so the lookups refuse to answer although the
    // items are there. Setting the flag by hand is enough to make GetElmtIdx find index 2.
    local.Assign(g);
    EXPECT_EQ(local.ItemByName(QStringLiteral("ceq")), nullptr);
    EXPECT_EQ(local.GetElmtIdx(QStringLiteral("mnsi")), -1);
    EXPECT_FALSE(local.IsComplx(QStringLiteral("lm")));
    local.IsLoaded = true;
    EXPECT_EQ(local.GetElmtIdx(QStringLiteral("mnsi")), 2);
}

TEST_F(GlobalFormulaTest, FormulaTextLinearityAndDump) {
    TDfpDatTuqs& g = DfpDatTuqs;
    // Formula numbers start at 1, so 3 is MNSI. Operands appear without their filling blanks but
    // in their stored letter case, and numbers outside the loaded range give an empty text, no
    // exception.
    EXPECT_EQ(g.FormulaStrings(3), QStringLiteral("  (Mn*0.167) +  (Si/4) "));
    EXPECT_EQ(g.FormulaStrings(2), QStringLiteral("  (MN/S) "));
    for (int bad : {0, -1, 4, 21})
        EXPECT_EQ(g.FormulaStrings(bad), QString()) << bad;

    // Linearity depends on which names are plant elements: a product or quotient of two of them is
    // non-linear, while a number or an unknown name counts as a constant. The list must therefore
    // be set before any IsLinear call.
    GlobalChemistry::SetPlantElements({"C", "MN", "SI", "CR"});
    const struct {
        const char* what;
        std::initializer_list<chemistry_fixtures::Term> terms;
        bool linear;
    } cases[] = {
        {"element times element", {{"MN", "*", "SI", " "}}, false},
        {"element over element", {{"mn", "/", "si", " "}}, false},
        {"element minus element", {{"MN", "-", "SI", " "}}, true},
        {"element times a number", {{"MN", "*", "2", " "}}, true},
        {"terms joined by a plus", {{"MN", "*", "SI", "+"}, {"C", "/", "CR", " "}}, true},
        {"terms joined by a times", {{"MN", "+", "1", "*"}, {"C", "+", "1", " "}}, false},
        {"terms joined by a divide",
         {{"MN", "+", "1", "-"}, {"C", "+", "1", "/"}, {"SI", "+", "0", " "}},
         false},
        {"no terms", {}, true},
    };
    for (const auto& c : cases) {
        TDfpDatTuq t;
        SetFormula(t, "X", c.terms);
        EXPECT_EQ(t.IsLinear(), c.linear) << c.what;
    }
    // The lookup by name drops blanks on both sides here, whereas IndexByName lets a leading blank
    // spoil the match.
    EXPECT_TRUE(g.IsLinear(QStringLiteral(" mnsi ")));
    // Manganese over sulphur is non-linear once sulphur is a plant element.
    EXPECT_TRUE(g.IsLinear(QStringLiteral("MNS")));
    GlobalChemistry::SetPlantElements({"C", "MN", "SI", "CR", "S"});
    EXPECT_FALSE(g.IsLinear(QStringLiteral("MNS")));
    // A name that is no formula gives False, so the result alone does not tell a non-linear
    // formula from an unknown one.
    EXPECT_FALSE(g.IsLinear(QStringLiteral("NONE")));

    // The dump works out the linearity when it is written. Since S joined the plant elements a few
    // lines above, formula 2 is listed as Non-Linear.
    ASSERT_TRUE(g.DumpToFile(path(QStringLiteral("dump.txt"))));
    EXPECT_EQ(ReadAll(path(QStringLiteral("dump.txt"))),
              QByteArray(" 1  Name: CEQ    Sets: 3   Linear\r\n"
                         "           1 [C     * 1    ] +\r\n"
                         "           2 [MN    / 6    ] +\r\n"
                         "           3 [CR    / 5    ]  \r\n"
                         " 2  Name: mns    Sets: 1   Non-Linear\r\n"
                         "           1 [MN    / S    ]  \r\n"
                         " 3  Name: MNSI   Sets: 2   Linear\r\n"
                         "           1 [Mn    * 0.167] +\r\n"
                         "           2 [Si    / 4    ]  \r\n"));
    EXPECT_FALSE(g.DumpToFile(path(QStringLiteral("no/dump.txt"))));
}

TEST_F(GlobalFormulaTest, PseudoElementTest) {
    const TDfpDatTuqs& g = DfpDatTuqs;
    const struct {
        const char* name;
        bool complx;
        int pos;
    } cases[] = {
        {" LM* ", true, 0},  {"lm", true, 0},    {"Den*", true, 0},  {"OIL", true, 0},  {"h2o*", true, 0},
        {"AI", true, 0},     {"o2*", true, 0},   {"oeach", true, 0}, {"OPT4", true, 0}, {"oeach*", false, 0},
        {"opt1*", false, 0}, {"opt5", false, 0}, {"s", true, 0},     {"CAO", true, 0},  {"C", false, 0},
        {"*C", false, 0},    {"ceq", true, 1},   {" MNS ", true, 2}, {"mnsi", true, 3}, {"FE", false, 0},
        {"", false, 0},
    };
    // The position tells the kinds apart: 0 for a fixed pseudo-element or a non-metal, and the
    // formula number from 1 for a formula. A miss gives 0 too, so the position has to be read
    // together with the result. Starting at 99 proves that a loaded collection writes it in both
    // cases.
    for (const auto& c : cases) {
        int pos = 99;
        EXPECT_EQ(g.IsComplx(QString::fromLatin1(c.name), pos), c.complx) << c.name;
        EXPECT_EQ(pos, c.pos) << c.name;
        EXPECT_EQ(g.IsComplx(QString::fromLatin1(c.name)), c.complx) << c.name;
    }
    // The remark, the empty line and the starred "*C" were skipped and the blanks around S
    // removed. U_ele counts from 1 and keeps the letter case of the file, while the lookup of
    // "CAO" ignores it.
    EXPECT_EQ(u_nelmts, 2);
    EXPECT_EQ(U_ele(1), QStringLiteral("S"));
    EXPECT_EQ(U_ele(2), QStringLiteral("CaO"));
    EXPECT_THROW(U_ele(31), ERangeError);
    EXPECT_EQ(dlg->count(), 0);

    // The list is kept until the formula file is loaded again.
    ASSERT_TRUE(WriteAll(path(QStringLiteral("NONMETAL.TUQ")), "MGO\r\n"));
    EXPECT_TRUE(g.IsComplx(QStringLiteral("s")));
    // Loading the formulas drops the list in memory, and the next lookup reads NONMETAL.TUQ again.
    // Until then MGO in the new file is not seen and S is still answered from the old list.
    ASSERT_TRUE(DfpDatTuqs.Execute(file(), false));
    EXPECT_FALSE(g.IsComplx(QStringLiteral("s")));
    EXPECT_TRUE(g.IsComplx(QStringLiteral("mgo")));

    // Without the list there are no non-metals, and no message.
    QFile::remove(path(QStringLiteral("NONMETAL.TUQ")));
    ASSERT_TRUE(DfpDatTuqs.Execute(file(), false));
    EXPECT_FALSE(g.IsComplx(QStringLiteral("mgo")));
    EXPECT_TRUE(g.IsComplx(QStringLiteral("lm")));
    EXPECT_EQ(dlg->count(), 0);

    // Not loaded: nothing is a pseudo-element.
    DfpDatTuqs.IsLoaded = false;
    // Unlike a miss in a loaded collection, which sets the position to 0, an unloaded one returns
    // before writing it, so the caller's 7 stays.
    int pos = 7;
    EXPECT_FALSE(g.IsComplx(QStringLiteral("lm"), pos));
    EXPECT_EQ(pos, 7);
}

TEST_F(GlobalFormulaTest, NonMetalListsThatCannotBeRead) {
    plant_fixtures::ProgramLogCapture log(tmp.path());
    const QString msg = QStringLiteral("Error reading NONMETAL.TUQ");
    // Thirty-one names: reported, the list is not used, and read again next time.
    QByteArray lines;
    for (int i = 1; i <= 31; ++i)
        lines += "N" + QByteArray::number(i) + "\r\n";
    // The capital-letter file of the fixture has to go first, or it would be there beside the new
    // lower-case one where file names tell letter cases apart.
    QFile::remove(path(QStringLiteral("NONMETAL.TUQ")));
    ASSERT_TRUE(WriteAll(path(QStringLiteral("nonmetal.tuq")), lines)); // any letter case
    EXPECT_FALSE(TDfpDatTuqs::LoadNonMetals());
    EXPECT_EQ(dlg->texts(), QStringList{msg});
    EXPECT_TRUE(log.text().contains(msg));
    dlg->clear();
    // Each of the two lookups tries the rejected list again and shows the message again, hence two
    // dialogs. Formula names are still recognised while the list is unusable.
    EXPECT_FALSE(DfpDatTuqs.IsComplx(QStringLiteral("N1")));
    EXPECT_TRUE(DfpDatTuqs.IsComplx(QStringLiteral("ceq")));
    EXPECT_EQ(dlg->count(), 2);
    // Thirty names are fine.
    ASSERT_TRUE(WriteAll(path(QStringLiteral("nonmetal.tuq")), lines.left(lines.lastIndexOf("N31"))));
    dlg->clear();
    // Cutting the text at "N31" leaves exactly thirty names, the size of the table, and the lookup
    // picks the new list up without a reload because no earlier one had been accepted.
    EXPECT_TRUE(DfpDatTuqs.IsComplx(QStringLiteral("n30")));
    EXPECT_EQ(dlg->count(), 0);
    // A folder in place of the list.
    QFile::remove(path(QStringLiteral("nonmetal.tuq")));
    QDir().mkpath(path(QStringLiteral("NONMETAL.TUQ")));
    // The thirty names were accepted and are held in memory, so the formula file has to be loaded
    // again before the folder is noticed. The lookup then reports it once and finds no non-metal.
    ASSERT_TRUE(DfpDatTuqs.Execute(file(), false));
    EXPECT_FALSE(DfpDatTuqs.IsComplx(QStringLiteral("n30")));
    EXPECT_EQ(dlg->texts(), QStringList{msg});
}
