// The month-to-date file mtd.tuq: its bytes, the period record read into the global, the
// lookups over live entries, and damaged or missing files.
#include "TestSupport.h"
#include "records/uMtdTuq.h"

#include <QDir>
#include <QFile>

using namespace testing_support;

namespace {

// The header, the period record and each entry take one record of this length, so entry i
// (0-based) starts at byte (i + 2) * 80. The error messages number records from 1 after the
// header: record 1 is the period, record 3 the second entry.
constexpr int R = 80;

// The record length fits in the single byte at offset 1, and the other bytes stay zero.
QByteArray Header() {
    QByteArray h(R, '\0');
    h[0] = char(247);
    h[1] = char(R);
    return h;
}

// Six fields of 8 characters fill bytes 0 to 47. The shorter times are padded with blanks, so
// "06:00" is read back with three blanks after it.
QByteArray Period(const QByteArray& init, const QByteArray& from, const QByteArray& to) {
    RecordBytes r(R);
    r.text(0, 8, init);
    r.text(8, 8, from);
    r.text(16, 8, to);
    r.text(24, 8, "06:00");
    r.text(32, 8, "06:30");
    r.text(40, 8, "23:59");
    return r.b;
}

struct Entry {
    const char* name;
    const char* lot;
    const char* flag;
    float rlb;
};

// Text fills bytes 0 to 37 and nine singles fill 38 to 73, which leaves the last 6 bytes of the
// record outside the fields. The first three singles derive from rlb, so each entry can be told
// apart: 30 gives 30, 60 and 90.
QByteArray EntryBytes(const Entry& e) {
    RecordBytes r(R);
    r.text(0, 10, e.name);
    r.text(10, 10, e.lot);
    r.text(20, 5, "1001");
    r.text(25, 6, "SCRAP");
    r.text(31, 6, "MIDSCR");
    r.text(37, 1, e.flag);
    r.single(38, e.rlb);
    r.single(42, 2 * e.rlb);
    r.single(46, 3 * e.rlb);
    r.single(50, 4.5f);
    r.single(54, 5.5f);
    r.single(58, 6.5f);
    r.single(62, 7.5f);
    r.single(66, 8.5f);
    r.single(70, 9.5f);
    return r.b;
}

// The period record must come before the entries, as the load takes the first record after the
// header for it.
QByteArray MtdFile(std::initializer_list<Entry> entries) {
    QByteArray f = Header() + Period("03/01/25", "03/01/25", "03/31/25");
    for (const Entry& e : entries)
        f += EntryBytes(e);
    return f;
}

// The period fields of the global, put back afterwards.
class MtdTest : public TempDirTest {
protected:
    // The load writes into the global MtdTuqs, so its period is kept here. The order of this list
    // must match the indexes used in TearDown.
    void SetUp() override {
        saved = {MtdTuqs.init_date, MtdTuqs.from_date, MtdTuqs.to_date,
                 MtdTuqs.init_time, MtdTuqs.from_time, MtdTuqs.to_time};
        dlg->clear();
    }
    void TearDown() override {
        MtdTuqs.init_date = saved[0];
        MtdTuqs.from_date = saved[1];
        MtdTuqs.to_date = saved[2];
        MtdTuqs.init_time = saved[3];
        MtdTuqs.from_time = saved[4];
        MtdTuqs.to_time = saved[5];
        MtdTuqs.Clear();
    }
    QString file() const { return path(QStringLiteral("mtd.tuq")); }
    QStringList saved;
};

} // namespace

// Six text fields and nine singles make 15. The last single starts at 70 and ends at 74, which
// agrees with the offsets written by EntryBytes.
TEST(Mtd, EntryLayout) {
    const auto fields = rec::DescribeLayout<TMtdTuq>();
    ASSERT_EQ(fields.size(), 15u);
    EXPECT_EQ(fields[0].name, "mtd_nam");
    EXPECT_EQ(fields[5].name, "del_flag");
    EXPECT_EQ(fields[5].offset, 37);
    EXPECT_EQ(fields[14].name, "mtd_bscost");
    EXPECT_EQ(fields[14].offset + fields[14].width, 74);
}

TEST_F(MtdTest, LoadReadsEntriesAndPeriodIntoTheGlobal) {
    ASSERT_TRUE(WriteAll(
        file(), MtdFile({{"HMS1", "L1", "n", 10}, {"HMS2", "L2", "y", 20}, {"SHRED", "L3", "N", 30}})));
    TMtdTuqs other;
    // A value that differs from the file's shows that the load really overwrites the global's
    // field.
    MtdTuqs.init_date = QStringLiteral("old");
    ASSERT_TRUE(other.Execute(file(), false));
    EXPECT_EQ(other.FileName, file());
    ASSERT_EQ(other.Count(), 3);
    // The period went to the global, as stored (8 characters each).
    EXPECT_EQ(MtdTuqs.init_date, QStringLiteral("03/01/25"));
    EXPECT_EQ(MtdTuqs.to_date, QStringLiteral("03/31/25"));
    EXPECT_EQ(MtdTuqs.init_time, QStringLiteral("06:00   "));
    // The collection that does the loading keeps its own period fields empty; only its entries and
    // FileName are filled.
    EXPECT_TRUE(other.init_date.isEmpty());
    const TMtdTuq* e = other.Items(2);
    EXPECT_EQ(e->mtd_nam(), QStringLiteral("SHRED     "));
    EXPECT_EQ(e->mtd_vendor(), QStringLiteral("MIDSCR"));
    EXPECT_EQ(e->del_flag(), QStringLiteral("N"));
    EXPECT_EQ(e->mtd_rlb(), 30.0f);
    // The third single is 3 * rlb, here 3 * 30.
    EXPECT_EQ(e->mtd_rscost(), 90.0f);
    EXPECT_EQ(e->mtd_bscost(), 9.5f);
    EXPECT_EQ(dlg->count(), 0);
}

TEST_F(MtdTest, SaveWritesTheBytesOfTheFormat) {
    const QByteArray bytes = MtdFile({{"HMS1", "L1", "n", 10}, {"HMS2", "L2", "y", 20}});
    ASSERT_TRUE(WriteAll(file(), bytes));
    TMtdTuqs m;
    // After this load m's own period fields are still empty. Without the six copies below, the
    // period record would be saved as blanks and the comparison of bytes would fail.
    ASSERT_TRUE(m.LoadFromDataFile(file(), false));
    // The saving collection's period fields are written, not the global's.
    m.init_date = MtdTuqs.init_date;
    m.from_date = MtdTuqs.from_date;
    m.to_date = MtdTuqs.to_date;
    m.init_time = MtdTuqs.init_time;
    m.from_time = MtdTuqs.from_time;
    m.to_time = MtdTuqs.to_time;
    const QString out = path(QStringLiteral("out.tuq"));
    ASSERT_TRUE(m.SaveToDataFile(out, false));
    ExpectSameBytes(ReadAll(out), bytes);

    // An empty collection: header and period record, and False.
    TMtdTuqs empty;
    empty.from_date = QStringLiteral("04/01/25");
    // False here does not mean that nothing was written: the file is complete with its two
    // records, and no message is shown.
    EXPECT_FALSE(empty.SaveToDataFile(out, false));
    const QByteArray two = ReadAll(out);
    ASSERT_EQ(two.size(), 2 * R);
    EXPECT_EQ(two.mid(R + 8, 8), QByteArray("04/01/25"));
    // A period field that was not set is saved as 8 blanks, whereas the 32 bytes after the sixth
    // field, from 48 to 79, are zeros.
    EXPECT_EQ(two.mid(R, 8), QByteArray(8, ' '));
    EXPECT_EQ(two.mid(R + 48), QByteArray(32, '\0'));
    EXPECT_EQ(dlg->count(), 0);
}

TEST_F(MtdTest, LookupsPassOverEntriesThatAreNotLive) {
    ASSERT_TRUE(WriteAll(
        file(), MtdFile({{"A", "1", "y", 1}, {"A", "1", "n", 2}, {"B", "2", "", 3}, {"C", "3", "N", 4}})));
    TMtdTuqs m;
    ASSERT_TRUE(m.LoadFromDataFile(file(), false));
    // Entry 0 has the same name and lot but the flag "y", so the answer is 1. Case and trailing
    // blanks do not count in the comparison.
    EXPECT_EQ(m.GetIndexOfMatLot(QStringLiteral("a"), QStringLiteral("1 ")), 1);
    ASSERT_NE(m.GetItemsByNameLot(QStringLiteral("A"), QStringLiteral("1")), nullptr);
    EXPECT_EQ(m.GetItemsByNameLot(QStringLiteral("A"), QStringLiteral("1"))->mtd_rlb(), 2.0f);
    ASSERT_NE(m.GetItemsByName(QStringLiteral("A")), nullptr);
    EXPECT_EQ(m.GetItemsByName(QStringLiteral("A"))->mtd_rlb(), 2.0f);
    // A blank flag is not live; "N" is.
    EXPECT_EQ(m.GetIndexOfMatLot(QStringLiteral("B"), QStringLiteral("2")), -1);
    EXPECT_EQ(m.GetItemsByName(QStringLiteral("B")), nullptr);
    EXPECT_EQ(m.IndexOfMatLot(QStringLiteral("C"), QStringLiteral("3")), 3);
    // Name and lot must both match: "C" exists, but with lot "3".
    EXPECT_EQ(m.ItemsByNameLot(QStringLiteral("C"), QStringLiteral("4")), nullptr);
}

TEST_F(MtdTest, MissingFile) {
    MtdTuqs.from_date = QStringLiteral("kept");
    TMtdTuqs m;
    // With True as the second argument a missing file counts as an empty one: the result is True,
    // there is no message, and the global's period is left alone.
    EXPECT_TRUE(m.LoadFromDataFile(file(), true));
    EXPECT_EQ(m.Count(), 0);
    EXPECT_EQ(MtdTuqs.from_date, QStringLiteral("kept"));
    EXPECT_EQ(dlg->count(), 0);

    EXPECT_FALSE(m.Execute(file(), false));
    EXPECT_EQ(dlg->texts(),
              QStringList{QStringLiteral("ERROR: File \"%1\" does not exist.  Cannot continue").arg(file())});
    EXPECT_FALSE(QFile::exists(file()));
}

// Each case gives the file's bytes with the result, the count and the message expected; an empty
// message stands for no dialog at all.
TEST_F(MtdTest, DamagedFilesKeepWhatCouldBeRead) {
    const QString one = QStringLiteral("Error reading mtd.tuq Record 1.");
    struct Case {
        const char* what;
        QByteArray bytes;
        bool result;
        int count;
        QString message;
    };
    // Four records, 320 bytes. Cut to 3 * 80 + 30 = 270 bytes, the file ends 30 bytes into record
    // 3, so only the first entry is kept.
    const QByteArray good = MtdFile({{"A", "1", "n", 1}, {"B", "2", "n", 2}});
    const Case cases[] = {
        {"empty file", QByteArray(), false, 0, one},
        {"header only", Header(), false, 0, one},
        {"period record cut short", good.left(R + 20), false, 0, one},
        {"second entry cut short", good.left(3 * R + 30), false, 1,
         QStringLiteral("Error reading mtd.tuq Record 3.")},
        {"period and no entry", good.left(2 * R), true, 0, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dlg->clear();
        ASSERT_TRUE(WriteAll(file(), c.bytes));
        TMtdTuqs m;
        // An entry present before the load must be gone afterwards, even when the load fails;
        // otherwise the counts would be one too high.
        m.Add();
        EXPECT_EQ(m.LoadFromDataFile(file(), false), c.result);
        EXPECT_EQ(m.Count(), c.count);
        EXPECT_EQ(dlg->texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }

    // A folder in place of the file.
    QFile::remove(file());
    // A folder exists under the name, so this is not the missing file case; the failure is
    // reported as one of reading record 1.
    ASSERT_TRUE(QDir().mkpath(file()));
    dlg->clear();
    TMtdTuqs m;
    EXPECT_FALSE(m.LoadFromDataFile(file(), false));
    EXPECT_EQ(dlg->texts(), QStringList{one});
    // ... which a save cannot replace: the first record cannot be written, and the folder stays.
    dlg->clear();
    m.Add()->Setmtd_nam(QStringLiteral("A"));
    EXPECT_FALSE(m.SaveToDataFile(file(), false));
    EXPECT_EQ(dlg->texts(), QStringList{QStringLiteral("Error writing mtd.tuq Record 1.")});
    EXPECT_TRUE(QFileInfo(file()).isDir());
}

TEST_F(MtdTest, AFailedSaveLeavesTheOldFile) {
    const QByteArray before = MtdFile({{"A", "1", "n", 1}});
    ASSERT_TRUE(WriteAll(file(), before));
    TMtdTuqs m;
    ASSERT_TRUE(m.LoadFromDataFile(file(), false));
    // With the header, the period and the loaded entry, the 50 new ones make 53 records, or 4240
    // bytes, far over the limit of 1000 set below.
    for (int i = 0; i < 50; ++i)
        m.Add()->Setmtd_nam(QStringLiteral("N%1").arg(i));
    {
        // The inner block confines the limit to this one save.
        FileSizeLimit limit(1000);
        EXPECT_FALSE(m.SaveToDataFile(file(), false));
    }
    EXPECT_EQ(dlg->count(), 1);
    EXPECT_EQ(ReadAll(file()), before);
    // Asked to ask: No keeps the file.
    dlg->clear();
    // The answer is queued before the save, which asks because its second argument is True. A
    // refusal gives False, just as a failed write does.
    dlg->answers.push_back(platform::Answer::No);
    EXPECT_FALSE(m.SaveToDataFile(file(), true));
    EXPECT_EQ(ReadAll(file()), before);
}
