// The lookup lists without a screen: the fixed-column parser, the option table, the loaders
// on the sample installation, the search, the choosing through the window (offscreen), the
// existence checks, and the pointer collection of the program left alone by the pair check.
#include "DataModuleTestEnv.h"
#include "config/uDirectTuq.h"
#include "dmFenro.h"
#include "messages/udmZynMsgsDb.h"
#include "engine/uRecordFile.h"
#include "records/uFenroTuq.h"
#include "records/uGrdPtrTuq.h"
#include "records/uMatPtrTuq.h"
#include "uFenroOptions.h"
#include "uLookupList.h"
#include "uMaterialItem.h"
#include "uUnFormat.h"

#include "platform/FormatSettings.h"

#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QFile>

using namespace testing_support;

namespace {

QString Q(const char* s) { return QString::fromUtf8(s); }

// Builds the bytes of a code table file: a 64-byte header, then one 64-byte record for each entry.
// A record holds the status word at offset 0, the code at 2 and the description at 8, with blanks
// elsewhere. Three entries give 64 + 3 * 64 = 256 bytes.
QByteArray CodeFile(std::initializer_list<std::pair<quint16, const char*>> entries) {
    QByteArray f(64, '\0');
    f[0] = char(247);
    f[1] = 64;
    for (const auto& [status, code] : entries) {
        // Filling with blanks first pads short codes and descriptions: "MID" becomes "MID" and
        // three blanks. The status word then overwrites the first two.
        QByteArray r(64, ' ');
        rec::putWord(reinterpret_cast<uchar*>(r.data()), status);
        // Six characters is the room between offset 2 and the description at 8, so a longer code
        // is cut and cannot run into it. The loop also ends at the terminator of a shorter one.
        for (int i = 0; code[i] && i < 6; ++i) r[2 + i] = code[i];
        const QByteArray desc = QByteArray("Desc of ") + code;
        for (int i = 0; i < desc.size() && i < 25; ++i) r[8 + i] = desc[i];
        f += r;
    }
    return f;
}

} // namespace

// ---- the fixed-column parser ----

TEST(UnFormat, CutsALineByItsPattern) {
    // Collects the messages raised during the test, so that both their number and their text can
    // be checked. It has to stand before the first call that may raise one.
    platform::ScopedScriptedDialogs dlg;
    // Each expected entry is the text cut out, then "=" and a type letter. The letter is
    // normalised: "u" comes back as d, "g" and "n" as f. The number before the point is the whole
    // width, so in "%2d%%%3.1f" on "12%4.5" the fields take columns 1-2 and 4-6, and "%%" takes
    // column 3.
    struct Case {
        const char* pattern;
        const char* data;
        QStringList expected;
    } cases[] = {
        {"%-5s%3d", "AB   123", {Q("AB   =s"), Q("123=d")}},
        {"%s", "XYZ", {Q("X=s")}},
        {"%s", "", {Q("=s")}},
        {"%2d%%%3.1f", "12%4.5", {Q("12=d"), Q("4.5=f")}},    // "%%" takes one column
        {"ab%3x:%2u", "ab1F0:42", {Q("1F0=x"), Q("42=d")}},   // literals take their columns
        {"%4g%4n", "1.252.50", {Q("1.25=f"), Q("2.50=f")}},
        {"%3s", "A", {Q("A=s")}},                               // past the end of the data
        {"%3q", "abc", {}},                                     // never closed
    };
    for (const Case& c : cases) {
        // The list starts with a stale entry to show that the call replaces the contents instead
        // of appending. This matters most for "%3q", where the right answer is an empty list.
        QStringList vals{Q("old")};
        UnFormat(Q(c.pattern), Q(c.data), vals);
        EXPECT_EQ(vals, c.expected) << c.pattern;
    }
    EXPECT_EQ(dlg->count(), 0);

    // A NUL ends the pattern; at most 255 pattern characters are read.
    QStringList vals;
    UnFormat(QStringLiteral("%2s") + QChar(0) + QStringLiteral("%2s"), Q("abcd"), vals);
    // Four characters of data were there, but "cd" is not cut because the second "%2s" lies behind
    // the NUL.
    EXPECT_EQ(vals, QStringList{Q("ab=s")});
    UnFormat(QString(253, QLatin1Char('.')) + QStringLiteral("%2s"), QString(253, QLatin1Char('.')) + Q("xy"), vals);
    // 253 dots and "%2s" make 256 characters, so the closing "s" is the one that falls beyond the
    // limit. The field stays open and yields nothing, and the entry left from the previous call is
    // gone too.
    EXPECT_EQ(vals, QStringList{});

    // A "%" inside an open field drops it.
    UnFormat(Q("%5%3s"), Q("abcdef"), vals);
    // The result begins at "a", so the dropped field with width 5 used up no data columns.
    EXPECT_EQ(vals, QStringList{Q("abc=s")});
    ASSERT_EQ(dlg->count(), 1);
    EXPECT_EQ(dlg->texts()[0], Q("\"%\" found but already inside format string"));

    // The grade list's lines.
    const QString line = Q("G1018").leftJustified(50) + Q("Carbon 1018").leftJustified(50);
    UnFormat(Q("%-50s%-50s"), line, vals);
    ASSERT_EQ(vals.size(), 2);
    // The padding stays in the value: the entry is 50 columns and then "=s". Code that wants the
    // bare grade code has to trim it.
    EXPECT_EQ(vals[0], Q("G1018").leftJustified(50) + Q("=s"));
    EXPECT_EQ(vals[1], Q("Carbon 1018").leftJustified(50) + Q("=s"));

    // The output starts with a value of its own, so the test can tell a written result from one
    // left alone. Type "s" copies the text; type "d" empties the output, even though it held "abc"
    // from the call before.
    QString out = Q("x");
    UnfConvert(Q("abc"), Q("s"), out);
    EXPECT_EQ(out, Q("abc"));
    UnfConvert(Q("12"), Q("d"), out);
    EXPECT_EQ(out, QString());
}

// ---- searching ----

TEST(LookupSearch, FindMatchAndFindNext) {
    // The list holds a duplicate (rows 1 and 4), a lower-case cell and one with trailing blanks,
    // so that case, padding and repeated hits are all covered.
    const QStringList cells = {Q("HMS1"), Q("hms2  "), Q("BUSHL"), Q("HMS1"), Q("SHRED")};
    // Grid rows count from 1 and the list from 0, hence the shift. QStringList::value gives an
    // empty string for an index out of range, so a wrong row would not crash here.
    const lookup::CellText cell = [&](int row) { return cells.value(row - 1); };
    const int last = int(cells.size());
    struct Case {
        const char* text;
        int match;
    } matches[] = {{"", 1}, {"hms", 1}, {"HMS2", 2}, {"hms2   ", 2}, {"b", 3}, {"SHREDDED", -1}, {"X", -1},
                   {" H", -1}};
    // The match is a prefix match that ignores case and returns the first row found, or -1.
    // Trailing blanks of the search text do not count: "hms2" with three blanks finds a cell that
    // has two. A leading blank does count, so " H" finds nothing. An empty text matches row 1.
    for (const Case& c : matches) EXPECT_EQ(lookup::FindMatch(cell, last, Q(c.text)), c.match) << c.text;

    // The search starts below the current row, wraps at the end and tries the current row last.
    // From row 4, "hms" passes row 5 and wraps to row 1. From row 3, "bushl" goes all the way
    // round and comes back to 3. From row 1, "hms1" passes over "hms2" to row 4.
    struct Next {
        int current;
        const char* text;
        int next;
    } nexts[] = {
        {1, "hms", 2}, {2, "hms", 4}, {4, "hms", 1}, // wraps round
        {5, "shred", 5},                           // the last row ends with itself
        {1, "hms1", 4}, {4, "hms1", 1},   {3, "bushl", 3}, {2, "zzz", -1},
    };
    for (const Next& n : nexts)
        EXPECT_EQ(lookup::FindNext(cell, last, n.current, Q(n.text)), n.next) << n.current << " " << n.text;

    // The result is a zero-based column; true as second argument picks the lot column instead of
    // the name column.
    EXPECT_EQ(lookup::SearchColumn(11, false), 0);
    EXPECT_EQ(lookup::SearchColumn(11, true), 1);
    EXPECT_EQ(lookup::SearchColumn(14, false), 1); // after the check boxes
}

// ---- the option table ----

class LookupTest : public MaterialDataTest {
protected:
    // OnShown is static and outlives the test. A hook left in place could run in a later test,
    // with references to local variables that no longer exist, so it is cleared before the base
    // class tears down.
    void TearDown() override {
        TfLookupList::OnShown = nullptr;
        MaterialDataTest::TearDown();
    }
    // Full path of a file in the data directory below tmp, where the tests write, remove and
    // replace files.
    QString data(const QString& name) const { return tmp.path() + QStringLiteral("/data/") + name; }
};

TEST_F(LookupTest, OptionTable) {
    // keyCol is the column whose text a choice returns. Option 13 has 1 because it returns the lot
    // and not the name. Option 14 has -1 because its choices come back through SelectionList.
    struct Case {
        int option;
        const char* caption;
        int keyCol;
        std::vector<int> widths; // -1 hidden
        const char* title1;
    } cases[] = {
        {1, "Select a Valid Melt", 0, {75, 80, 80, 100}, "Melt\r\nId"},
        {2, "Select a Valid Grade", 0, {170, 170, -1, -1}, "Grade\r\nCode"},
        {3, "Select a Valid Class Code", 0, {110, 120, 110, -1}, "Class\r\nCode"},
        {4, "Select a Valid Element", 0, {400, -1, -1, -1}, "Element\r\nSymbol"},
        {5, "Select a Valid Item", 0, {110, 120, -1, -1}, "Vendor\r\nCode"},
        {6, "Select a Valid Material File", 0, {110, -1, -1, -1}, "Material\r\nFile Name"},
        {7, "Select a Valid Account", 0, {110, 120, -1, -1}, "Account\r\nCode"},
        {8, "Select a Valid Material Type", 0, {110, 120, -1, -1}, "Material\r\nType"},
        {9, "Select a Valid Location", 0, {110, 120, -1, -1}, "Location\r\nCode"},
        {10, "Select a Valid Material", 0, {110, 200, -1, -1}, "Material\r\nName"},
        {11, "Select a Valid Material", 0, {95, 93, 105, 70}, "Material\r\nName"},
        {12, "Select a Valid Material", 0, {110, 120, -1, -1}, "Reason\r\nCode"},
        {13, "Select a Valid Material", 1, {95, 120, 70, -1}, "Material\r\nName"},
        {14, "Select a Valid Material", -1, {30, 95, 93, 105, 70}, ""},
    };
    for (const Case& c : cases) {
        // The 400 handed in is also the width expected for the one visible column of option 4.
        const lookup::OptionSpec s = lookup::SpecOf(c.option, Q("Lot"), 400);
        EXPECT_EQ(s.caption, Q(c.caption)) << c.option;
        EXPECT_EQ(s.keyCol, c.keyCol) << c.option;
        // This must stop the test on a mismatch, since the loop below indexes the columns by the
        // expected count.
        ASSERT_EQ(s.columns.size(), c.widths.size()) << c.option;
        for (size_t i = 0; i < c.widths.size(); ++i) {
            if (c.widths[i] < 0) EXPECT_TRUE(s.columns[i].hidden) << c.option << " col " << i;
            else EXPECT_EQ(s.columns[i].width, c.widths[i]) << c.option << " col " << i;
        }
        EXPECT_EQ(s.columns[0].title, Q(c.title1)) << c.option;
    }
    // The lot word is the caller's, and it goes into the title and the caption alike. The title
    // keeps its line break although its second line is empty.
    EXPECT_EQ(lookup::SpecOf(11, Q("Bin"), 0).columns[1].title, Q("Bin\r\n"));
    EXPECT_EQ(lookup::SpecOf(11, Q("Bin"), 0).lotCaption, Q("Bin"));
    EXPECT_TRUE(lookup::SpecOf(2, Q("Lot"), 0).searchBox);
    // The same 30 as the width of the check box column, which option 14 has in front of the
    // columns of option 11.
    EXPECT_EQ(lookup::SpecOf(14, Q("Lot"), 0).extraWidth, 30);

    // Row 0 is the title row, which is centred in option 1 but left-aligned in option 4. In the
    // rows below, the last column of options 11 and 14 is right-aligned; it is column 3 in one and
    // 4 in the other because of the check boxes.
    struct Align {
        int option, col, row;
        Qt::Alignment a;
    } aligns[] = {{1, 0, 1, Qt::AlignHCenter}, {1, 2, 1, Qt::AlignRight}, {1, 1, 1, Qt::AlignLeft},
                  {1, 1, 0, Qt::AlignHCenter}, {4, 0, 0, Qt::AlignLeft},  {3, 2, 3, Qt::AlignHCenter},
                  {11, 3, 2, Qt::AlignRight},  {13, 2, 2, Qt::AlignRight}, {14, 0, 1, Qt::AlignHCenter},
                  {14, 4, 1, Qt::AlignRight},  {5, 1, 1, Qt::AlignLeft}};
    for (const Align& a : aligns)
        EXPECT_EQ(lookup::AlignmentOf(a.option, a.col, a.row), a.a) << a.option << " " << a.col << " " << a.row;
}

// ---- loaders ----

TEST_F(LookupTest, PlantLists) {
    const lookup::Load f = lookup::GetFurnaceData();
    ASSERT_EQ(int(f.rows.size()), DirectTuq.Nfur());
    ASSERT_FALSE(f.rows.empty());
    // DirectTuq counts furnaces from 1 and the rows count from 0, so row 0 is furnace 1.
    EXPECT_EQ(f.rows[0][0], DirectTuq.FurnaceId(1));
    EXPECT_TRUE(f.rows[0][1].startsWith(Q("- ")));
    EXPECT_EQ(f.rows[0][2], PrtSngl(DirectTuq.Fcap(1), 0));
    // Four characters, one for each of the codes that LookupData hands out separately for option
    // 1.
    EXPECT_EQ(f.rows[0][3].size(), 4);
    EXPECT_EQ(f.countLine, QStringLiteral("%1 - Total Melt Records").arg(DirectTuq.Nfur()));

    const lookup::Load c = lookup::GetClassCodes();
    EXPECT_EQ(int(c.rows.size()), DirectTuq.Ncl());
    EXPECT_EQ(c.countLine, QStringLiteral("Total %1 Records").arg(DirectTuq.Ncl()));
    const lookup::Load e = lookup::GetElements();
    EXPECT_EQ(e.countLine, QStringLiteral("%1 - Elements Validated").arg(DirectTuq.Nelmts()));
    const lookup::Load m = lookup::GetMaterialFiles();
    EXPECT_EQ(m.countLine, QStringLiteral("%1 - Valid Material Files").arg(DirectTuq.Nf()));

    // Counts of 0: empty lists.
    DirectTuq.SetNcl(0);
    // The loaders read these counts at each call, so setting them in memory is enough and no file
    // has to be written again.
    DirectTuq.SetNelmts(0);
    DirectTuq.SetNf(0);
    DirectTuq.SetNFur(0);
    // An empty list still has ok set; ok turns false when a file cannot be read, as the grade and
    // material tests show.
    for (const lookup::Load& l : {lookup::GetClassCodes(), lookup::GetElements(), lookup::GetMaterialFiles(),
                                  lookup::GetFurnaceData()}) {
        EXPECT_TRUE(l.ok);
        EXPECT_TRUE(l.rows.empty());
    }
    EXPECT_EQ(lookup::GetClassCodes().countLine, Q("Total 0 Records"));
    // A count above the slots lists the slots there are.
    DirectTuq.SetNcl(99);
    // There are 15 class slots, so a count of 99 gives 15 rows.
    EXPECT_EQ(lookup::GetClassCodes().rows.size(), 15u);
}

TEST_F(LookupTest, CodeTablesListEveryStatusAndAMissingFileIsEmpty) {
    // The statuses differ on purpose, to show that none of them is filtered out, and the codes are
    // out of order, to show that loading keeps the order of the file.
    ASSERT_TRUE(WriteAll(data(Q("vendor.tuq")), CodeFile({{1, "ZETA"}, {0, "ALPHA"}, {2, "MID"}})));
    TFenroTuqs mats;
    const lookup::Load l = lookup::LoadOption(5, Q("Fenro.tuq"), true, mats);
    ASSERT_EQ(l.rows.size(), 3u);
    // The row has four cells although the file supplies two values. The two empty ones belong to
    // the hidden columns of option 5.
    EXPECT_EQ(l.rows[1], (QStringList{Q("ALPHA"), Q("Desc of ALPHA"), QString(), QString()}));
    EXPECT_EQ(l.countLine, Q("3 Total Records"));
    // SortRows works in place and the loaded result is const, so a copy is sorted. ALPHA moves
    // from index 1 to index 0.
    std::vector<QStringList> rows = l.rows;
    lookup::SortRows(rows, 0);
    EXPECT_EQ(rows[0][0], Q("ALPHA"));

    // The key field of each file.
    const lookup::Load names = lookup::LoadOption(10, QString(), true, mats);
    ASSERT_FALSE(names.rows.empty());
    EXPECT_FALSE(names.rows[0][0].isEmpty());
    const lookup::Load locs = lookup::LoadOption(9, QString(), true, mats);
    ASSERT_FALSE(locs.rows.empty());
    EXPECT_FALSE(locs.rows[0][0].isEmpty());

    ASSERT_TRUE(QFile::remove(data(Q("reason.tuq"))));
    const lookup::Load none = lookup::LoadOption(12, QString(), true, mats);
    EXPECT_TRUE(none.ok);
    EXPECT_TRUE(none.rows.empty());
    EXPECT_EQ(none.countLine, Q("0 Total Records"));
    // Neither the full tables nor the missing file raised a message.
    EXPECT_EQ(dlg->count(), 0);
}

TEST_F(LookupTest, GradeListIncludesDeletedGradesInCodeOrder) {
    // A grade deleted since the last save keeps its code with the flag "y".
    {
        // A local collection adds the entry and writes the file before the loader runs, so the
        // grade reaches the list through the file.
        TGrdPtrTuqs ptrs;
        ASSERT_TRUE(ptrs.LoadFromDataFile(data(Q("grdptr.tuq")), false));
        TGrdPtrTuq* e = ptrs.Add();
        e->Setgrd_ptr_code(Q("AAOLD"));
        e->Setgrd_ptr_name(Q("Old grade"));
        e->Setgrd_del_flag(Q("y"));
        ASSERT_TRUE(ptrs.SaveToDataFile(data(Q("grdptr.tuq")), false));
    }
    // The recount below goes over the global GrdPtrTuqs and not over the local collection above,
    // so it has to come after this call and relies on the two describing the same file.
    const lookup::Load l = lookup::GetGradeData(true);
    ASSERT_TRUE(l.ok);
    int withCode = 0;
    QString deleted;
    for (int i = 0; i < GrdPtrTuqs.Count(); ++i) {
        const TGrdPtrTuq& e = *GrdPtrTuqs.Items(i);
        // Entries with a blank code are left out of the list, so they must not be counted either.
        // The delete flag plays no part in this.
        if (e.grd_ptr_code().trimmed().isEmpty()) continue;
        ++withCode;
        if (e.Deleted()) deleted = e.grd_ptr_code().trimmed();
    }
    // Without this check an empty code would be searched for below, and the test would say nothing
    // about deleted grades.
    ASSERT_FALSE(deleted.isEmpty()) << "the sample keeps a deleted grade with its code";
    ASSERT_EQ(int(l.rows.size()), withCode);
    bool listed = false;
    for (size_t i = 0; i < l.rows.size(); ++i) {
        // The third column, hidden in option 2, numbers the rows from 1 in their sorted order, not
        // in the order of the file.
        EXPECT_EQ(l.rows[i][2], QString::number(i + 1));
        if (i > 0) { EXPECT_LE(l.rows[i - 1][0], l.rows[i][0]); } // ordinal order
        listed = listed || l.rows[i][0] == deleted;
    }
    EXPECT_TRUE(listed);
    EXPECT_EQ(l.countLine, QStringLiteral("%1 - Total Grade Records").arg(withCode));

    // No pointer file: an empty list, no error.
    ASSERT_TRUE(QFile::remove(data(Q("grdptr.tuq"))));
    const lookup::Load none = lookup::GetGradeData(true);
    EXPECT_TRUE(none.ok);
    EXPECT_TRUE(none.rows.empty());
    // A pointer file that cannot be read fails.
    ASSERT_TRUE(QDir().mkdir(data(Q("grdptr.tuq"))));
    EXPECT_FALSE(lookup::GetGradeData(true).ok);
}

TEST_F(LookupTest, MaterialListsTakeLiveNamedRecords) {
    TFenroTuqs mats;
    // The call also fills the collection passed in, which is why the live records can be counted
    // from mats afterwards.
    const lookup::Load l11 = lookup::LoadOption(11, Q("Fenro.tuq"), true, mats);
    // Counts separately what the list should hold: records with Nptr 1 and a name that is not
    // blank.
    int live = 0;
    for (int i = 0; i < mats.Count(); ++i)
        if (mats.Items(i)->Nptr() == 1 && !mats.Items(i)->Name_X().trimmed().isEmpty()) ++live;
    ASSERT_GT(live, 0);
    ASSERT_EQ(int(l11.rows.size()), live);
    EXPECT_LT(live, mats.Count()) << "the sample's inventory holds a deleted record";
    EXPECT_EQ(l11.countLine, QStringLiteral("%1 Total Records").arg(live));
    const TFenroTuq& first = *mats.GetItemsByName(l11.rows[0][0]);
    EXPECT_EQ(l11.rows[0][1], first.Lot().trimmed());
    EXPECT_EQ(l11.rows[0][3], platform::FormatFloatPattern(Q("#,###,###,##0.0"), first.Bquant()));
    // The cells in a row must match the columns of the option: four for option 13, and five for
    // option 14 with its check box column.
    EXPECT_EQ(lookup::LoadOption(13, Q("Fenro.tuq"), true, mats).rows[0].size(), 4);
    const lookup::Load l14 = lookup::LoadOption(14, Q("Fenro.tuq"), true, mats);
    EXPECT_EQ(l14.rows[0].size(), 5);
    // The check box cell has no text, and the name moves to column 1.
    EXPECT_EQ(l14.rows[0][0], QString());
    EXPECT_EQ(l14.rows[0][1], l11.rows[0][0]);

    // Missing: empty; a file that cannot be read: fails.
    const lookup::Load none = lookup::LoadOption(11, Q("Nothing.tuq"), true, mats);
    EXPECT_TRUE(none.ok);
    EXPECT_TRUE(none.rows.empty());
    ASSERT_TRUE(QDir().mkdir(data(Q("Broken.tuq"))));
    EXPECT_FALSE(lookup::LoadOption(11, Q("Broken.tuq"), true, mats).ok);
}

// ---- the window, offscreen ----

TEST_F(LookupTest, ChoosingReturnsTheKeyOfTheOption) {
    // Option 13: the lot of the chosen row.
    {
        TfLookupList f;
        // LookupData runs the window and returns once it is closed, so the hook plays the user and
        // has to be set before the call. Each hook must end in a choice or a reject, or the call
        // would not come back.
        TfLookupList::OnShown = [](TfLookupList& w) {
            w.grdLookup->FocusCell(0, 2);
            w.Handle_Enter_Key();
        };
        QString r2;
        const QString lot = f.LookupData(13, QString(), r2);
        ASSERT_FALSE(lot.isEmpty());
        // Cells takes the column first: column 1, row 2 is the lot in the row that was focused.
        // The extra result gets the same text.
        EXPECT_EQ(lot, f.grdLookup->Cells(1, 2));
        EXPECT_EQ(r2, lot);
    }
    // Option 11 on the averages: the lot word is "Bin"; any other spelling keeps "Lot".
    for (const char* ptr : {"Avgptr.tuq", "AVGPTR.TUQ"}) {
        TfLookupList f;
        QString title;
        TfLookupList::OnShown = [&](TfLookupList& w) {
            title = w.grdLookup->Cells(1, 0);
            w.reject();
        };
        QString r2 = Q("unchanged");
        EXPECT_EQ(f.LookupData(11, QString(), Q(ptr), Q("Average.tuq"), r2), QString());
        // After a reject the returned text is empty and the caller's variable keeps its value.
        EXPECT_EQ(r2, Q("unchanged"));
        const QString word = Q(ptr) == Q("Avgptr.tuq") ? Q("Bin") : Q("Lot");
        EXPECT_EQ(f.rbLot->text(), word) << ptr;
        EXPECT_TRUE(title.startsWith(word)) << ptr;
    }
    // Option 1: the furnace id and its four codes.
    {
        TfLookupList f;
        TfLookupList::OnShown = [](TfLookupList& w) { w.Handle_Enter_Key(); };
        QString r2;
        QChar c1, c2, c3, c4;
        const QString id = f.LookupData(1, QString(), r2, c1, c2, c3, c4);
        EXPECT_FALSE(id.isEmpty());
        // The cell is padded to four before comparing, because codes that are blank at the end may
        // be absent from its text while the four characters still hold them.
        EXPECT_EQ(QString(c1) + c2 + c3 + c4, f.grdLookup->Cells(3, f.grdLookup->Row()).leftJustified(4));
    }
}

TEST_F(LookupTest, SeveralAtOnceAndDoubleClick) {
    TfLookupList f;
    TfLookupList::OnShown = [](TfLookupList& w) {
        // Starts as true, so that the false expected below must have been written by the call.
        bool state = true;
        EXPECT_TRUE(w.grdLookup->GetCheckBoxState(0, 1, state));
        EXPECT_FALSE(state);
        w.grdLookup->FocusCell(1, 3);
        ASSERT_TRUE(w.grdLookup->DblClick);
        w.grdLookup->DblClick(3, 1); // no choice in this option
        EXPECT_TRUE(w.isVisible());
        w.Handle_Enter_Key();
    };
    // With several choices the returned text is empty even after a successful choice; the result
    // has to be read from SelectionList.
    EXPECT_EQ(f.LookupData(14, QString()), QString());
    ASSERT_EQ(f.SelectionList().size(), 1u); // nothing ticked: the current row alone
    EXPECT_EQ(f.SelectionList()[0]->str1, f.grdLookup->Cells(1, 3));
    // The fields follow the grid columns: str1 comes from column 1 and str4 from column 4, since
    // column 0 holds the check box.
    EXPECT_EQ(f.SelectionList()[0]->str4, f.grdLookup->Cells(4, 3));
}

TEST_F(LookupTest, EmptyAndFailedLists) {
    ASSERT_TRUE(QFile::remove(data(Q("account.tuq"))));
    {
        TfLookupList f;
        // The checks inside the hook count for something only if it ran, so this flag is tested
        // after the call.
        bool shown = false;
        TfLookupList::OnShown = [&](TfLookupList& w) {
            shown = true;
            EXPECT_FALSE(w.btnSelect->isEnabled());
            // With no rows there is no double-click handler either, so a list can be empty without
            // any way to choose from it.
            EXPECT_FALSE(w.grdLookup->DblClick);
            w.Handle_Enter_Key(); // nothing happens
            EXPECT_TRUE(w.isVisible());
            // Enter left the window open, so the hook has to close it for LookupData to return.
            w.reject();
        };
        EXPECT_EQ(f.LookupData(7, QString()), QString());
        EXPECT_TRUE(shown);
        EXPECT_EQ(dlg->count(), 0);
    }
    // A material file that cannot be read: error 16 of file "2", no window.
    ASSERT_TRUE(QDir().mkdir(data(Q("Broken.tuq"))));
    {
        TfLookupList f;
        bool shown = false;
        TfLookupList::OnShown = [&](TfLookupList&) { shown = true; };
        QString r2;
        EXPECT_EQ(f.LookupData(11, QString(), Q("Brkptr.tuq"), Q("Broken.tuq"), r2), QString());
        EXPECT_FALSE(shown);
        EXPECT_TRUE(dlg->texts().join(Q("|")).contains(Q("No records were found."))) << dlg->texts().join(Q("|")).toStdString();
    }
}

// ---- existence checks ----

TEST_F(LookupTest, MaterialExists) {
    // The name is passed in and out: a hit ignores case and trailing blanks and writes back the
    // trimmed "SHRED".
    QString name = Q("shred   ");
    EXPECT_TRUE(TfLookupList::MaterialExists(Q("m"), name));
    EXPECT_EQ(name, Q("SHRED"));
    QString blank = Q("   ");
    EXPECT_FALSE(TfLookupList::MaterialExists(Q("m"), blank));
    QString unknown = Q("NOSUCH");
    EXPECT_FALSE(TfLookupList::MaterialExists(Q("m"), unknown));
    // A name that is not found is left as the caller gave it.
    EXPECT_EQ(unknown, Q("NOSUCH"));

    QString n = Q("Shred "), lot = Q("l1004  ");
    EXPECT_TRUE(TfLookupList::MaterialExists(Q("m"), n, lot));
    // With a lot, both values come back padded to ten characters, unlike the trimmed name of the
    // form above. Callers that compare them with trimmed text must trim first.
    EXPECT_EQ(n, Q("SHRED     ")); // as stored
    EXPECT_EQ(lot, Q("L1004     "));
    QString n2 = Q("SHRED"), lot2 = Q("L9999");
    EXPECT_FALSE(TfLookupList::MaterialExists(Q("m"), n2, lot2));
}

TEST_F(LookupTest, PairCheckLeavesTheProgramsPointerCollectionAlone) {
    // The program's collections describe the inventory.
    ASSERT_TRUE(MatPtrTuqs.LoadFromDataFile(data(Q("Matptr.tuq")), false));
    ASSERT_TRUE(FenroTuqs.LoadFromDataFile(data(Q("Fenro.tuq")), false));
    const int ptrCount = MatPtrTuqs.Count();
    const QString firstName = MatPtrTuqs.Items(0)->Mat();

    // The averages go into a collection of their own, so loading them here does not disturb the
    // inventory. avg points into it, so it has to live until the end of the test.
    TFenroTuqs avgs;
    ASSERT_TRUE(avgs.LoadFromDataFile(data(Q("Average.tuq")), false));
    const TFenroTuq* avg = nullptr;
    for (int i = 0; i < avgs.Count() && !avg; ++i)
        if (avgs.Items(i)->Nptr() == 1) avg = avgs.Items(i);
    ASSERT_NE(avg, nullptr);

    TfLookupList f;
    // This form of LookupData answers yes or no for a name and lot. Lower case and added blanks in
    // the name still match.
    EXPECT_TRUE(f.LookupData(11, Q("Avgptr.tuq"), Q("Average.tuq"), avg->Name_X().toLower() + Q("  "), avg->Lot(),
                             QString()));
    // The name exists but the lot does not, so both parts have to match.
    EXPECT_FALSE(f.LookupData(11, Q("Avgptr.tuq"), Q("Average.tuq"), avg->Name_X(), Q("NOLOT"), QString()));
    // The very pair that option 11 accepts is refused under option 13.
    EXPECT_FALSE(f.LookupData(13, Q("Avgptr.tuq"), Q("Average.tuq"), avg->Name_X(), avg->Lot(), QString()));

    // Entry i of the pointer collection still describes material i of the inventory.
    ASSERT_EQ(MatPtrTuqs.Count(), ptrCount);
    EXPECT_EQ(MatPtrTuqs.Items(0)->Mat(), firstName);
    // The two collections are paired by index, so a reload or a new order in just one of them
    // would show up here. Records with Nptr other than 1 are not compared.
    for (int i = 0; i < FenroTuqs.Count() && i < MatPtrTuqs.Count(); ++i) {
        const TFenroTuq& m = *FenroTuqs.Items(i);
        if (m.Nptr() != 1) continue;
        EXPECT_EQ(MatPtrTuqs.Items(i)->Mat().trimmed(), m.Name_X().trimmed()) << i;
        EXPECT_EQ(MatPtrTuqs.Items(i)->Lot().trimmed(), m.Lot().trimmed()) << i;
    }

    // A missing pointer file: the missing-file message, and no material.
    dlg->clear();
    EXPECT_FALSE(f.LookupData(11, Q("Noptr.tuq"), Q("Average.tuq"), avg->Name_X(), avg->Lot(), QString()));
    EXPECT_EQ(dlg->count(), 1);
}

TEST_F(LookupTest, MaterialListAfterThePairCheckPairsEntryAndRecord) {
    TFenroOptions inventory;
    inventory.SetFileType(ftMaterial);
    inventory.SetSort(QStringLiteral("Material Name"));
    // Loads the inventory sorted by name. The pair check has to come after this and before
    // LoadMaterial, since the test is about what it does to data already loaded.
    ASSERT_TRUE(dm->GetData(inventory));

    // A check of the averages' pair in between.
    TFenroTuqs avgs;
    ASSERT_TRUE(avgs.LoadFromDataFile(data(Q("Average.tuq")), false));
    const TFenroTuq* avg = nullptr;
    for (int i = 0; i < avgs.Count() && !avg; ++i)
        if (avgs.Items(i)->Nptr() == 1) avg = avgs.Items(i);
    ASSERT_NE(avg, nullptr);
    TfLookupList f;
    ASSERT_TRUE(f.LookupData(11, Q("Avgptr.tuq"), Q("Average.tuq"), avg->Name_X(), avg->Lot(), QString()));

    // The inventory list still pairs pointer entry i with record i.
    TMaterialList l;
    // SHRED with lot L1004 is in the sample inventory, so one item is expected. If the pointer
    // entries had been replaced by those of the averages, the item could be missing or lead to
    // another record.
    dm->LoadMaterial(inventory, QStringLiteral("SHRED"), QStringLiteral("L1004"), l);
    ASSERT_EQ(l.Count(), 1);
    ASSERT_NE(l.Items(0)->pMaterialData, nullptr);
    EXPECT_EQ(l.Items(0)->pMaterialData->Name_X().trimmed(), Q("SHRED"));
    EXPECT_EQ(l.Items(0)->pMaterialData->Lot().trimmed(), Q("L1004"));
    QString name = Q("shred"), lot = Q("l1004");
    TMatPtrTuq* ptr = nullptr;
    EXPECT_TRUE(dm->MaterialExists(name, lot, ptr));
    QString avgName = avg->Name_X(), avgLot = avg->Lot();
    // The averages' pair may or may not be in the inventory too, so the expected answer is looked
    // up in FenroTuqs instead of being fixed. A true that came from leftover averages entries
    // would disagree with it.
    EXPECT_EQ(dm->MaterialExists(avgName, avgLot, ptr), FenroTuqs.GetItemsByNameLot(avgName, avgLot) != nullptr);
}
