// The sort output files: the listing line, the nine keys, the key file, and what a failed
// listing write leaves.
#include "MatLogTestEnv.h"
#include "dmFenro.h"
#include "messages/uZynLogging.h"
#include "platform/AnsiCodec.h"
#include "platform/AtomicFile.h"
#include "records/uMatPtrTuq.h"
#include "uPcSort.h"
#include "util/uJxUtils.h"
#include "uQrnCommon.h"
#include "ugtsort.h"

#include <QDir>
#include <algorithm>
#include <numeric>

using namespace testing_support;

namespace {

TFenroTuq ListedMaterial() {
    TFenroTuq m;
    m.SetNptr(1);
    m.SetName_X(QStringLiteral("HMS1"));
    m.SetLot(QStringLiteral("L1001"));
    m.SetFile_X(QStringLiteral("INV"));
    m.SetAcct(QStringLiteral("10100"));
    m.SetClass_X(QStringLiteral("SCRAP"));
    m.SetVendor(QStringLiteral("MIDSCR"));
    m.SetLoc(QStringLiteral("YARD-A"));
    m.SetWa(QStringLiteral("y"));
    m.SetRank(QStringLiteral("A1"));
    m.SetTag(QStringLiteral("T77"));
    m.SetMatusc(QStringLiteral("CIF"));
    m.SetMtype(QStringLiteral("SC"));
    m.SetDrec(QStringLiteral("03/02/26"));
    m.SetR_Time(QStringLiteral("07:30"));
    m.SetR_ss(QStringLiteral("15"));
    m.SetLname(QStringLiteral("Heavy melt No.1 extra words"));
    m.SetPrityp(QStringLiteral("SPOT"));
    return m;
}

} // namespace

TEST(SortListing, LineIsPinnedByteForByte) {
    const TFenroTuq m = ListedMaterial();
    EXPECT_EQ(TGTSORT::ListingLine(m, 3, QStringLiteral("14:05:09"), false),
              QStringLiteral(" HMS1      L1001     INV   10100SCRAP MIDSCRYARD-A  14:05:09     7nyA1T77     CIFSC"
                             "2026030207:3015 Heavy melt No.1SPOT      "));
    // The pure kind leaves the rank blank; a large index widens its column.
    const QString pure = TGTSORT::ListingLine(m, 500000, QStringLiteral("14:05:09"), true);
    EXPECT_EQ(pure.mid(52, 20), QStringLiteral("14:05:091000001ny  T"));
    EXPECT_EQ(TGTSORT::ListingLine(m, 0, QStringLiteral("14:05:09"), false).size(), 124);
}

TEST(SortListing, ReceivedDateColumn) {
    struct Case {
        const char* drec;
        int value;
    } cases[] = {
        {"03/02/26", 20260302}, {"12/31/99", 19991231}, {"20250301", 20250301}, {" 20250301", 20250301},
        {"", 0},                {"garbage", 0},         {"3/2/26", 0},          {"ab/cd/ef", 20000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TGTSORT::ListingDate(QString::fromLatin1(c.drec)), c.value) << c.drec;
}

// Lines whose key columns repeat, so that every key meets ties.
QStringList TieLines() {
    const char* names[] = {"SHRED", "HMS1", "BUSHL", "HMS1", "hms1", "ALPHA", "SHRED"};
    const char* lots[] = {"L2", "L9", "L1", "L9", "L0", "L5", "L1"};
    const char* accts[] = {"10100", "10300", "10100", "10100", "10200", "10300", "10100"};
    const char* classes[] = {"SCRAP", "ALLOY", "SCRAP", "SCRAP", "IRON", "ALLOY", "SCRAP"};
    const char* files[] = {"INV", "INV", "MKT", "INV", "INV", "MKT", "INV"};
    const char* vendors[] = {"ACMEST", "ALLOYC", "ACMEST", "MIDSCR", "NORFER", "ALLOYC", "ACMEST"};
    const char* locs[] = {"YARD-B", "BIN-03", "YARD-B", "YARD-A", "BAY-1", "BIN-03", "YARD-A"};
    QStringList lines;
    for (int i = 0; i < 7; ++i) {
        TFenroTuq m = ListedMaterial();
        m.SetName_X(QString::fromLatin1(names[i]));
        m.SetLot(QString::fromLatin1(lots[i]));
        m.SetAcct(QString::fromLatin1(accts[i]));
        m.SetClass_X(QString::fromLatin1(classes[i]));
        m.SetFile_X(QString::fromLatin1(files[i]));
        m.SetVendor(QString::fromLatin1(vendors[i]));
        m.SetLoc(QString::fromLatin1(locs[i]));
        lines << TGTSORT::ListingLine(m, i, QStringLiteral("14:05:09"), false);
    }
    return lines;
}

TEST(SortListing, EveryKeyOrdersByItsColumnsThenKeepsListingOrder) {
    const QStringList lines = TieLines();
    // The expected orders, built independently: a stable sort on the two key columns.
    auto expected = [&](int c1, int w1, int c2, int w2) {
        std::vector<int> idx(size_t(lines.size()));
        std::iota(idx.begin(), idx.end(), 0);
        std::stable_sort(idx.begin(), idx.end(), [&](int a, int b) {
            const QString ka = lines[a].mid(c1 - 1, w1) + lines[a].mid(c2 - 1, w2);
            const QString kb = lines[b].mid(c1 - 1, w1) + lines[b].mid(c2 - 1, w2);
            return QString::compare(ka, kb, Qt::CaseSensitive) < 0;
        });
        return idx;
    };
    struct Key {
        char key;
        int c1, w1, c2, w2;
    } keys[] = {{'n', 2, 10, 12, 10}, {'l', 12, 10, 2, 10}, {'a', 28, 5, 2, 10}, {'c', 33, 6, 2, 10},
                {'f', 22, 6, 2, 10},  {'o', 45, 8, 2, 10},  {'v', 39, 6, 2, 10}, {'3', 30, 8, 2, 10},
                {'4', 38, 8, 2, 10}};
    for (const Key& k : keys) {
        QStringList sorted = lines;
        TSortBuilder b = SortBuilderOf(QLatin1Char(k.key));
        ASSERT_TRUE(b) << k.key;
        b(sorted);
        QStringList want;
        for (int i : expected(k.c1, k.w1, k.c2, k.w2))
            want << lines[i];
        EXPECT_EQ(sorted, want) << "key " << k.key;
    }
    // Pinned by hand: the name order, where the two equal HMS1 L9 lines keep theirs and the
    // lower-case name sorts after every upper-case one.
    QStringList byName = lines;
    SortByName(byName);
    QStringList pinned;
    for (int i : {5, 2, 1, 3, 6, 0, 4})
        pinned << lines[i];
    EXPECT_EQ(byName, pinned);
    EXPECT_FALSE(SortBuilderOf(QLatin1Char('x')));
}

TEST_F(TempDirTest, PcSortWritesTheBuildersOrderForEveryKey) {
    const QStringList lines = TieLines();
    file_in = tmp.path() + QStringLiteral("/sort.tmp");
    ASSERT_TRUE(SaveListing(file_in, lines, nullptr));
    for (char key : {'n', 'l', 'a', 'c', 'f', 'o', 'v', '3', '4', 'x'}) {
        file_out = tmp.path() + QStringLiteral("/out%1").arg(QLatin1Char(key));
        QString why;
        ASSERT_TRUE(TPCSORT::pc_sort(QLatin1Char(key), &why)) << why.toStdString();
        QStringList want = lines;
        if (TSortBuilder b = SortBuilderOf(QLatin1Char(key))) b(want);
        EXPECT_EQ(FileLines(file_out), want) << key;
    }
    // A listing that is not there: False with its name.
    file_in = tmp.path() + QStringLiteral("/none.tmp");
    QString why;
    EXPECT_FALSE(TPCSORT::pc_sort(QLatin1Char('n'), &why));
    EXPECT_TRUE(why.contains(file_in));
}

class GtSortTest : public MatLogTest {
protected:
    void SetUp() override {
        MatLogTest::SetUp();
        m_opt70 = DirectTuq.CustOpt(70);
        QDir(tmp.path()).mkpath(QStringLiteral("user"));
        ASSERT_TRUE(QDir::setCurrent(tmp.path() + QStringLiteral("/user")));
    }
    void TearDown() override {
        DirectTuq.SetCustOpt(70, m_opt70);
        MatLogTest::TearDown();
    }
    QString user(const QString& name) const { return tmp.path() + QStringLiteral("/user/") + name; }
    QString m_opt70;
};

TEST_F(GtSortTest, ListsTheLiveMaterialsAndSortsThem) {
    ASSERT_TRUE(TGTSORT::gtSort(QLatin1Char('o'), QLatin1Char('m'), QLatin1Char('n')));
    EXPECT_EQ(tim, QStringLiteral("14:05:09"));
    EXPECT_EQ(dte, QStringLiteral("03/15/25"));
    EXPECT_EQ(file_in, user(QStringLiteral("sort.tmp")));
    EXPECT_EQ(file_out, user(QStringLiteral("sortn.out")));
    // The file order, without the deleted TURN (record 9), CR LF ends.
    const QByteArray raw = ReadAll(user(QStringLiteral("sort.tmp")));
    EXPECT_TRUE(raw.endsWith("\r\n"));
    const QStringList listing = FileLines(user(QStringLiteral("sort.tmp")));
    ASSERT_EQ(listing.size(), 12);
    EXPECT_TRUE(listing[0].startsWith(QStringLiteral(" HMS1      L1001     INV   10100SCRAP MIDSCRYARD-A  14:05:09     1n")));
    EXPECT_EQ(listing[4].mid(1, 10), QStringLiteral("PIGIRON   "));
    EXPECT_EQ(listing[4].mid(60, 6), QStringLiteral("    11"));
    for (const QString& l : listing)
        EXPECT_FALSE(l.startsWith(QStringLiteral(" TURN")));
    QStringList names;
    for (const QString& l : FileLines(user(QStringLiteral("sortn.out"))))
        names << l.mid(1, 10).trimmed();
    EXPECT_EQ(names, (QStringList{"BUSHL", "CARBON", "FECR", "FEMN", "FEMO", "FESI75", "HMS1", "HMS2", "LIME",
                                  "NICKEL", "PIGIRON", "SHRED"}));
    // An unknown key writes the listing order.
    ASSERT_TRUE(TGTSORT::gtSort(QLatin1Char('o'), QLatin1Char('m'), QLatin1Char('x')));
    EXPECT_EQ(FileLines(user(QStringLiteral("sortx.out"))), listing);
    EXPECT_EQ(dlg->count(), 0);
}

TEST_F(GtSortTest, TheKeyFileGoesOnEveryCallInAnyLetterCase) {
    auto place = [&](const QString& path) { ASSERT_TRUE(WriteAll(path, "key")); };
    // Option 70 not "y": the home directory, also for request "d" and for kinds without files.
    for (const char* opt : {"", "Y", "yes"}) {
        DirectTuq.SetCustOpt(70, QString::fromLatin1(opt));
        for (char which : {'m', 'e', 'r', 'q'}) {
            const QString k = QStringLiteral("MATRL%1.Key").arg(QLatin1Char(which));
            place(home(k));
            place(home(k.toLower()));
            place(user(k));
            TGTSORT::gtSort(QLatin1Char('d'), QLatin1Char(which), QLatin1Char(' '));
            EXPECT_FALSE(QFile::exists(home(k))) << opt << which;
            EXPECT_FALSE(QFile::exists(home(k.toLower()))) << opt << which;
            EXPECT_TRUE(QFile::exists(user(k))) << opt << which;
            QFile::remove(user(k));
        }
    }
    DirectTuq.SetCustOpt(70, QStringLiteral("y"));
    place(home(QStringLiteral("MATRLs.Key")));
    place(user(QStringLiteral("matrls.KEY")));
    TGTSORT::gtSort(QLatin1Char('o'), QLatin1Char('s'), QLatin1Char('n'));
    EXPECT_TRUE(QFile::exists(home(QStringLiteral("MATRLs.Key"))));
    EXPECT_FALSE(QFile::exists(user(QStringLiteral("matrls.KEY"))));
    // Request "d" writes no listing; the kinds without a file pair list nothing.
    EXPECT_TRUE(QFile::exists(user(QStringLiteral("scrpn.out"))));
    EXPECT_FALSE(TGTSORT::gtSort(QLatin1Char('d'), QLatin1Char('m'), QLatin1Char('n')));
    EXPECT_FALSE(TGTSORT::gtSort(QLatin1Char('o'), QLatin1Char('e'), QLatin1Char('n')));
    EXPECT_FALSE(QFile::exists(user(QStringLiteral("sortn.out"))));
    EXPECT_FALSE(QFile::exists(user(QStringLiteral("expin.out"))));
}

TEST_F(GtSortTest, ScrapWithoutLiveMaterialsShowsErrorThirteenAndKeepsOldListings) {
    TFenroTuqs scrap;
    ASSERT_TRUE(scrap.LoadFromDataFile(home(QStringLiteral("Scrap.tuq"))));
    ASSERT_TRUE(TGTSORT::gtSort(QLatin1Char('o'), QLatin1Char('s'), QLatin1Char('n')));
    const QByteArray before = ReadAll(user(QStringLiteral("scrpn.out")));
    for (int i = 0; i < scrap.Count(); ++i)
        scrap.Items(i)->SetNptr(0);
    ASSERT_TRUE(scrap.SaveToDataAndPtrFile(home(QStringLiteral("Scrap.tuq")), home(QStringLiteral("Scrptr.tuq"))));
    dlg->clear();
    EXPECT_FALSE(TGTSORT::gtSort(QLatin1Char('o'), QLatin1Char('s'), QLatin1Char('n')));
    ASSERT_EQ(dlg->count(), 1);
    EXPECT_EQ(ReadAll(user(QStringLiteral("scrpn.out"))), before);
    // Another kind without live lines shows nothing.
    dlg->clear();
    TFenroTuqs avg;
    ASSERT_TRUE(avg.LoadFromDataFile(home(QStringLiteral("Average.tuq"))));
    for (int i = 0; i < avg.Count(); ++i)
        avg.Items(i)->SetNptr(0);
    ASSERT_TRUE(avg.SaveToDataAndPtrFile(home(QStringLiteral("Average.tuq")), home(QStringLiteral("Avgptr.tuq"))));
    EXPECT_FALSE(TGTSORT::gtSort(QLatin1Char('o'), QLatin1Char('a'), QLatin1Char('n')));
    EXPECT_EQ(dlg->count(), 0);
}

TEST_F(GtSortTest, AListingThatCannotBeWrittenIsOneErrorLogLine) {
    auto errLines = [&] {
        QStringList out;
        for (const QString& l : FileLines(ErrLogFileName()))
            if (l.contains(QStringLiteral("TGTSORT.gtSort"))) out << l;
        return out;
    };
    // A folder where sort.tmp should be: the listing cannot replace it.
    ASSERT_TRUE(QDir(tmp.path()).mkpath(QStringLiteral("user/sort.tmp")));
    EXPECT_FALSE(TGTSORT::gtSort(QLatin1Char('o'), QLatin1Char('m'), QLatin1Char('n')));
    ASSERT_EQ(errLines().size(), 1);
    EXPECT_TRUE(errLines()[0].contains(user(QStringLiteral("sort.tmp"))));
    QDir(user(QStringLiteral("sort.tmp"))).removeRecursively();
    // The same for the sorted output.
    ASSERT_TRUE(QDir(tmp.path()).mkpath(QStringLiteral("user/sortn.out")));
    EXPECT_FALSE(TGTSORT::gtSort(QLatin1Char('o'), QLatin1Char('m'), QLatin1Char('n')));
    ASSERT_EQ(errLines().size(), 2);
    EXPECT_TRUE(errLines()[1].contains(user(QStringLiteral("sortn.out"))));
    EXPECT_EQ(dlg->count(), 0);
}

// Both output files byte for byte against the listing made line by line and sorted by
// pc_sort, for every key: with ties on the key columns (kept in listing order), a blank
// pointer entry, and a description holding a line feed (the sorter then sees two lines).
TEST_F(GtSortTest, OutputsAreTheListingAndItsPcSortByteForByte) {
    TFenroTuqs mats;
    ASSERT_TRUE(mats.LoadFromDataFile(home(QStringLiteral("Fenro.tuq"))));
    const int first = mats.Count();
    for (int i = 0; i < 40; ++i) {
        TFenroTuq& m = *mats.Add();
        m = ListedMaterial();
        m.SetName_X(QStringLiteral("TIE%1").arg(i % 3));
        m.SetLot(QStringLiteral("L%1").arg(i % 4));
        m.SetAcct(QStringLiteral("%1").arg(100 + i % 5));
        m.SetLoc(i % 2 ? QStringLiteral("YARD-B") : QStringLiteral("BAY\xe9"));
        m.SetDrec(i % 3 ? QStringLiteral("0%1/1%1/24").arg(i % 9 + 1) : QStringLiteral("20240102"));
        if (i == 17) m.SetNptr(0);
    }
    ASSERT_TRUE(mats.SaveToDataAndPtrFile(home(QStringLiteral("Fenro.tuq")), home(QStringLiteral("Matptr.tuq"))));
    for (bool lineFeed : {false, true}) {
        if (lineFeed) {
            mats.Items(first + 5)->SetLname(QStringLiteral("two\nlines"));
            ASSERT_TRUE(
                mats.SaveToDataAndPtrFile(home(QStringLiteral("Fenro.tuq")), home(QStringLiteral("Matptr.tuq"))));
        }
        for (char key : {'n', 'l', 'a', 'c', 'f', 'o', 'v', '3', '4', 'x'}) {
            ASSERT_TRUE(TGTSORT::gtSort(QLatin1Char('o'), QLatin1Char('m'), QLatin1Char(key)));
            QByteArray want;
            for (int i = 0; i < mats.Count(); ++i)
                if (mats.Items(i)->IsLive())
                    want += TGTSORT::ListingBytes(*mats.Items(i), i, tim.toLatin1(), false) + "\r\n";
            const QByteArray listing = ReadAll(user(QStringLiteral("sort.tmp")));
            EXPECT_EQ(listing, want) << key << lineFeed;
            EXPECT_EQ(listing.contains("two\nlines"), lineFeed);
            const QByteArray out = ReadAll(file_out);
            ASSERT_TRUE(WriteAll(tmp.path() + QStringLiteral("/check.tmp"), want));
            file_in = tmp.path() + QStringLiteral("/check.tmp");
            file_out = tmp.path() + QStringLiteral("/check.out");
            ASSERT_TRUE(TPCSORT::pc_sort(QLatin1Char(key)));
            EXPECT_EQ(out, ReadAll(file_out)) << key << lineFeed;
        }
    }
}

// Names and lots whose bytes lie in 0x80-0x9F sort by the characters they stand for ("€" is
// U+20AC, after "é"), in the listing gtSort sorts itself, in pc_sort's and in the ordinal
// order the lookup lists use.
TEST_F(GtSortTest, BytesSortByTheCharactersTheyStandFor) {
    TFenroTuqs mats;
    ASSERT_TRUE(mats.LoadFromDataFile(home(QStringLiteral("Fenro.tuq"))));
    // In the order of their character codes: 5A, 81 (no character of its own), E9, 152, 160,
    // 20AC, 2122; in byte order "€" (0x80) would come first and "Š" (0x8A) before "Œ" (0x8C).
    const QStringList names = {QStringLiteral("Z1"),        QString(QChar(0x81)) + QStringLiteral("X"),
                               QStringLiteral("\u00e9A"),   QStringLiteral("\u0152A"),
                               QStringLiteral("\u0160A"),   QStringLiteral("\u20acA"),
                               QStringLiteral("\u2122A")};
    for (int i = int(names.size()) - 1; i >= 0; --i) {
        TFenroTuq& m = *mats.Add();
        m = ListedMaterial();
        m.SetName_X(names[i]);
        m.SetLot(QStringLiteral("L1"));
    }
    // Two lots of one name (between "Z1" and the rest): by the lot's characters.
    for (const QString& lot : {QStringLiteral("\u20ac1"), QStringLiteral("\u00e91")}) {
        TFenroTuq& m = *mats.Add();
        m = ListedMaterial();
        m.SetName_X(QStringLiteral("ZZLOTS"));
        m.SetLot(lot);
    }
    ASSERT_TRUE(mats.SaveToDataAndPtrFile(home(QStringLiteral("Fenro.tuq")), home(QStringLiteral("Matptr.tuq"))));
    const auto ours = [&](const QByteArray& bytes) {
        QStringList got;
        for (const QByteArray& line : bytes.split('\n')) {
            const QString l = platform::fromAnsi(line);
            const QString name = l.mid(1, 10).trimmed();
            if (names.contains(name)) got << name;
            if (name == QLatin1String("ZZLOTS")) got << l.mid(11, 10).trimmed();
        }
        return got;
    };
    QStringList want = names;
    want.insert(1, QStringLiteral("\u00e91"));
    want.insert(2, QStringLiteral("\u20ac1"));
    for (const QStringList& written : {QStringList(), QStringList{QStringLiteral("saved")}}) {
        ASSERT_TRUE(TGTSORT::gtSort(QLatin1Char('o'), QLatin1Char('m'), QLatin1Char('n'),
                                    written.isEmpty() ? nullptr : &mats));
        const QByteArray sorted = ReadAll(file_out);
        EXPECT_EQ(ours(sorted), want);
        // pc_sort of the same listing: the same bytes.
        file_in = user(QStringLiteral("sort.tmp"));
        file_out = tmp.path() + QStringLiteral("/check.out");
        ASSERT_TRUE(TPCSORT::pc_sort(QLatin1Char('n')));
        EXPECT_EQ(ReadAll(file_out), sorted);
    }
    // The lookup lists' ordinal order of the same names.
    QStringList ordinal = names;
    std::reverse(ordinal.begin(), ordinal.end());
    StrictAsciiSortList(ordinal);
    EXPECT_EQ(ordinal, names);
}

// A posting hands over the materials it has just saved: the outputs made from them are the
// outputs made from the files read back, byte for byte, also for fields the save changes
// (trailing blanks and control characters, a live material without a name, an Nptr that is
// neither 0 nor 1, Windows-1252 letters, full-width fields).
TEST_F(GtSortTest, OutputsFromTheSavedMaterialsAreTheOutputsFromTheFiles) {
    TFenroTuqs mats;
    ASSERT_TRUE(mats.LoadFromDataFile(home(QStringLiteral("Fenro.tuq"))));
    struct Odd {
        const char* name;
        const char* lot;
        const char* loc;
        const char* lname;
        int nptr;
    } odd[] = {
        {"TAB\t", "L1 \x01", "YARD\t\t", "trailing blanks   ", 1},
        {"\t ", "NONAME", "BAY-1", "", 1},
        {"", "EMPTY", "BAY-2", "x", 1},
        {"TWO", "NPTR2", "BAY-3", "x", 2},
        {"FULLWIDTH1", "LOTLOTLOT9", "LOCATION", "a description of twenty-five", 1},
        {"CAF\xc9", "\xe9t\xe9", "B\xc4Y", "caf\xe9 au lait", 1},
        {"GONE", "L0", "BAY-4", "x", 0},
    };
    for (const Odd& o : odd) {
        TFenroTuq& m = *mats.Add();
        m = ListedMaterial();
        m.SetName_X(QString::fromLatin1(o.name));
        m.SetLot(QString::fromLatin1(o.lot));
        m.SetLoc(QString::fromLatin1(o.loc));
        m.SetLname(QString::fromLatin1(o.lname));
        m.SetNptr(o.nptr);
        m.SetDrec(QStringLiteral("20240102\t"));
    }
    ASSERT_TRUE(mats.SaveToDataAndPtrFile(home(QStringLiteral("Fenro.tuq")), home(QStringLiteral("Matptr.tuq"))));
    for (char key : {'n', 'l', 'o', 'x'}) {
        ASSERT_TRUE(TGTSORT::gtSort(QLatin1Char('o'), QLatin1Char('m'), QLatin1Char(key)));
        const QByteArray listing = ReadAll(user(QStringLiteral("sort.tmp")));
        const QByteArray sorted = ReadAll(file_out);
        ASSERT_TRUE(QFile::remove(user(QStringLiteral("sort.tmp"))));
        ASSERT_TRUE(QFile::remove(file_out));
        ASSERT_TRUE(TGTSORT::gtSort(QLatin1Char('o'), QLatin1Char('m'), QLatin1Char(key), &mats));
        EXPECT_EQ(ReadAll(user(QStringLiteral("sort.tmp"))), listing) << key;
        EXPECT_EQ(ReadAll(file_out), sorted) << key;
        EXPECT_TRUE(listing.contains("CAF\xc9"));
        EXPECT_FALSE(listing.contains("NONAME"));
        EXPECT_FALSE(listing.contains("NPTR2"));
    }
}

// ---- outputs made while the materials are saved (TSortListings) ----

namespace {

// The files the folder holds, hidden ones too.
QStringList FolderFiles(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Lines a log file gained since it held `before` lines.
QStringList NewLines(const QString& log, qsizetype before) {
    return FileLines(log).mid(before);
}

} // namespace

// Committed after the save, the outputs are gtSort's from the same materials byte for byte,
// for every kind of key and also when a field holds a line feed (the sorter then sorts the
// listing file itself); the key file goes, no temporary file stays.
TEST_F(GtSortTest, OutputsMadeDuringASaveAreGtSortsOutputs) {
    TFenroTuqs mats;
    ASSERT_TRUE(mats.LoadFromDataFile(home(QStringLiteral("Fenro.tuq"))));
    for (int i = 0; i < 30; ++i) {
        TFenroTuq& m = *mats.Add();
        m = ListedMaterial();
        m.SetName_X(QStringLiteral("TIE%1").arg(i % 3));
        m.SetLot(QStringLiteral("L%1").arg(i % 4));
        if (i == 11) m.SetNptr(0);
    }
    for (bool lineFeed : {false, true}) {
        if (lineFeed) mats.Items(mats.Count() - 2)->SetLname(QStringLiteral("two\nlines"));
        for (char key : {'n', 'l', 'x'}) {
            ASSERT_TRUE(TGTSORT::gtSort(QLatin1Char('o'), QLatin1Char('m'), QLatin1Char(key), &mats));
            const QByteArray listing = ReadAll(user(QStringLiteral("sort.tmp")));
            const QByteArray sorted = ReadAll(file_out);
            ASSERT_TRUE(QFile::remove(user(QStringLiteral("sort.tmp"))));
            ASSERT_TRUE(QFile::remove(file_out));
            ASSERT_TRUE(WriteAll(TGTSORT::KeyFileName(QLatin1Char('m')), "key"));
            file_in.clear();
            file_out.clear();
            {
                TSortListings ahead(QLatin1Char('m'), QLatin1Char(key), mats);
                EXPECT_TRUE(QFile::exists(TGTSORT::KeyFileName(QLatin1Char('m')))) << key;
                EXPECT_TRUE(ahead.Commit()) << key << lineFeed;
            }
            EXPECT_FALSE(QFile::exists(TGTSORT::KeyFileName(QLatin1Char('m')))) << key;
            EXPECT_EQ(file_in, user(QStringLiteral("sort.tmp")));
            EXPECT_EQ(file_out, user(QStringLiteral("sort%1.out").arg(QLatin1Char(key))));
            EXPECT_EQ(ReadAll(file_in), listing) << key << lineFeed;
            EXPECT_EQ(ReadAll(file_out), sorted) << key << lineFeed;
            EXPECT_EQ(listing.contains("two\nlines"), lineFeed);
            EXPECT_EQ(FolderFiles(user(QString())).filter(QStringLiteral(".sort")), QStringList()) << key;
        }
    }
    EXPECT_EQ(dlg->count(), 0);
}

// A save that failed never commits: the old outputs and the key file stay byte for byte, no
// temporary file is left (unnamed or named) and nothing is logged, also when an output could
// not have been written.
TEST_F(GtSortTest, OutputsOfAFailedSaveAreDroppedWithoutATrace) {
    ASSERT_TRUE(TGTSORT::gtSort(QLatin1Char('o'), QLatin1Char('m'), QLatin1Char('n')));
    TFenroTuqs mats;
    ASSERT_TRUE(mats.LoadFromDataFile(home(QStringLiteral("Fenro.tuq"))));
    mats.Items(0)->SetName_X(QStringLiteral("CHANGED"));
    const QByteArray listing = ReadAll(user(QStringLiteral("sort.tmp")));
    const QByteArray sorted = ReadAll(user(QStringLiteral("sortn.out")));
    ASSERT_TRUE(WriteAll(TGTSORT::KeyFileName(QLatin1Char('m')), "key"));
    const QStringList files = FolderFiles(user(QString()));
    for (bool unnamed : {true, false}) {
        for (bool blocked : {false, true}) {
            platform::AtomicFile::setUnnamedTemporaries(unnamed);
            if (blocked) {
                ASSERT_TRUE(QDir(tmp.path()).mkpath(QStringLiteral("user/sortl.out")));
            }
            const qsizetype logged = programLog().size(), errors = FileLines(ErrLogFileName()).size();
            {
                TSortListings ahead(QLatin1Char('m'), blocked ? QLatin1Char('l') : QLatin1Char('n'), mats);
                ahead.Wait();
            }
            platform::AtomicFile::setUnnamedTemporaries(true);
            EXPECT_EQ(ReadAll(user(QStringLiteral("sort.tmp"))), listing) << unnamed << blocked;
            EXPECT_EQ(ReadAll(user(QStringLiteral("sortn.out"))), sorted) << unnamed << blocked;
            EXPECT_TRUE(QFile::exists(TGTSORT::KeyFileName(QLatin1Char('m'))));
            EXPECT_EQ(FolderFiles(user(QString())), files) << unnamed << blocked;
            EXPECT_EQ(programLog().size(), logged) << unnamed << blocked;
            EXPECT_EQ(FileLines(ErrLogFileName()).size(), errors) << unnamed << blocked;
            if (blocked) QDir(user(QStringLiteral("sortl.out"))).removeRecursively();
        }
    }
    EXPECT_EQ(dlg->count(), 0);
}

// An output that cannot be replaced is reported by Commit as gtSort reports it (the file's
// reason in the program log, then one error-log line naming it): a listing that fails leaves
// both old outputs; a sorted copy that fails leaves the old copy, the listing is the new one.
TEST_F(GtSortTest, OutputsMadeDuringASaveReportAFailedFileAsGtSortDoes) {
    ASSERT_TRUE(TGTSORT::gtSort(QLatin1Char('o'), QLatin1Char('m'), QLatin1Char('a')));
    TFenroTuqs mats;
    ASSERT_TRUE(mats.LoadFromDataFile(home(QStringLiteral("Fenro.tuq"))));
    mats.Items(0)->SetName_X(QStringLiteral("CHANGED"));
    for (const char* blocked : {"sort.tmp", "sorta.out"}) {
        const QString folder = user(QString::fromLatin1(blocked));
        const QString other = user(QString::fromLatin1(blocked == QByteArray("sort.tmp") ? "sorta.out" : "sort.tmp"));
        const QByteArray otherBefore = ReadAll(other);
        ASSERT_TRUE(QFile::remove(folder));
        ASSERT_TRUE(QDir().mkpath(folder));
        qsizetype logged = programLog().size(), errors = FileLines(ErrLogFileName()).size();
        EXPECT_FALSE(TGTSORT::gtSort(QLatin1Char('o'), QLatin1Char('m'), QLatin1Char('a'), &mats));
        const QStringList wantLog = programLog().mid(logged);
        const QStringList wantErrors = NewLines(ErrLogFileName(), errors).filter(QStringLiteral("TGTSORT.gtSort"));
        const QByteArray otherByGtSort = ReadAll(other);
        ASSERT_EQ(wantErrors.size(), 1) << blocked;
        EXPECT_TRUE(wantErrors[0].contains(folder)) << blocked;
        EXPECT_TRUE(wantLog.join(QLatin1Char('\n')).contains(folder)) << blocked;
        ASSERT_TRUE(WriteAll(other, otherBefore));

        logged = programLog().size();
        errors = FileLines(ErrLogFileName()).size();
        const QStringList files = FolderFiles(user(QString()));
        {
            TSortListings ahead(QLatin1Char('m'), QLatin1Char('a'), mats);
            EXPECT_FALSE(ahead.Commit()) << blocked;
        }
        EXPECT_EQ(programLog().mid(logged), wantLog) << blocked;
        EXPECT_EQ(NewLines(ErrLogFileName(), errors), wantErrors) << blocked; // the log's header is there
        EXPECT_EQ(ReadAll(other), otherByGtSort) << blocked;
        EXPECT_EQ(ReadAll(other) == otherBefore, blocked == QByteArray("sort.tmp")) << blocked;
        EXPECT_EQ(FolderFiles(user(QString())), files) << blocked;
        QDir(folder).removeRecursively();
    }
    EXPECT_EQ(dlg->count(), 0);
}
