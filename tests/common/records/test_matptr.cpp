// The material pointer file: 20 entries a record, stored column-wise, whole blocks of 400.
#include "TestSupport.h"
#include "records/uMatPtrTuq.h"
#include "engine/uRecordFile.h"

#include <QFile>

using namespace testing_support;

namespace {

QByteArray PointerFile(int records) {
    QByteArray f = rec::MakeHeader(512);
    f.append(QByteArray(512 * records, '\0'));
    return f;
}

// Entry (0-based) of a pointer file laid out by hand.
void PutEntry(QByteArray& file, int entry, const char* mat, const char* lot, const char* acc) {
    const int record = 1 + entry / 20;
    const int k = entry % 20;
    char* r = file.data() + record * 512;
    auto put = [&](int off, int width, const char* s) {
        std::memset(r + off, ' ', size_t(width));
        std::memcpy(r + off, s, std::min(size_t(width), std::strlen(s)));
    };
    put(k * 10, 10, mat);
    put(200 + k * 10, 10, lot);
    put(400 + k * 5, 5, acc);
}

} // namespace

class MatPtrTest : public TempDirTest {};

TEST_F(MatPtrTest, ReadsEntriesColumnWise) {
    QByteArray f = PointerFile(20);
    for (int e = 0; e < 400; ++e) PutEntry(f, e, "", "", "");
    PutEntry(f, 0, "HMS1", "L1", "10100");
    PutEntry(f, 25, "Fe", "LOT25", "200");
    ASSERT_TRUE(WriteAll(path("Matptr.tuq"), f));

    TMatPtrTuqs p;
    ASSERT_TRUE(p.Execute(path("Matptr.tuq"), false));
    EXPECT_EQ(p.FileName, path("Matptr.tuq"));
    ASSERT_EQ(p.Count(), 400);
    EXPECT_EQ(p.Items(0)->Mat(), QStringLiteral("HMS1      "));
    // Entry 25 is entry 6 of record 2: name at 50, lot at 250, account at 425.
    EXPECT_EQ(f.mid(2 * 512 + 50, 10), QByteArray("Fe        "));
    EXPECT_EQ(f.mid(2 * 512 + 250, 10), QByteArray("LOT25     "));
    EXPECT_EQ(f.mid(2 * 512 + 425, 5), QByteArray("200  "));
    EXPECT_EQ(p.Items(25)->Lot(), QStringLiteral("LOT25     "));
    EXPECT_EQ(p.GetIndexOfMatLot(QStringLiteral("FE"), QStringLiteral("lot25")), 25);
    EXPECT_EQ(p.ItemsByMatLot(QStringLiteral("hms1"), QStringLiteral("L1  ")), p.Items(0));
    EXPECT_EQ(p.GetIndexOfMatLot(QStringLiteral("FE"), QStringLiteral("other")), -1);
    // Lookups do not skip blank entries.
    EXPECT_EQ(p.GetIndexOfMatLot(QString(), QString()), 1);

    // Written back, the file is the same bytes.
    ASSERT_TRUE(p.SaveToDataFile(path("copy.tuq"), false));
    EXPECT_EQ(ReadAll(path("copy.tuq")), f);
}

TEST_F(MatPtrTest, SavesWholeBlocksOf400Only) {
    TMatPtrTuqs p;
    // An empty collection gains a block of blank entries and writes 21 records.
    ASSERT_TRUE(p.SaveToDataFile(path("a.tuq"), false));
    EXPECT_EQ(p.Count(), 400);
    const QByteArray a = ReadAll(path("a.tuq"));
    ASSERT_EQ(a.size(), 512 * 21);
    EXPECT_EQ(a.mid(512, 500), QByteArray(500, ' '));
    EXPECT_EQ(a.mid(1012, 12), QByteArray(12, '\0'));

    // 401 entries are refused and the file stays as it was.
    p.Add();
    EXPECT_FALSE(p.SaveToDataFile(path("a.tuq"), false));
    EXPECT_EQ(dlg->texts().last(), QStringLiteral("Pointers not in 400 item blocks: 401"));
    EXPECT_EQ(ReadAll(path("a.tuq")), a);
}

TEST_F(MatPtrTest, OpenSlotsAndBlocks) {
    TMatPtrTuqs p;
    p.Add400Block();
    for (int i = 0; i < 10; ++i) p.Items(i)->SetMat(QStringLiteral("M%1").arg(i));
    EXPECT_EQ(p.GetOpenSlot(false), 10);
    for (int i = 10; i < 400; ++i) p.Items(i)->SetMat(QStringLiteral("M%1").arg(i));
    EXPECT_EQ(p.GetOpenSlot(true), 400);
    EXPECT_EQ(p.Count(), 800);
    // A new block answers with the first blank entry of the whole collection.
    p.Items(3)->SetMat(QStringLiteral("   "));
    EXPECT_EQ(p.Add400Block(), 3);
    EXPECT_EQ(p.Count(), 1200);
}

TEST_F(MatPtrTest, AnEntryOfZeroBytesIsBlank) {
    QByteArray f = PointerFile(20);
    for (int e = 0; e < 400; ++e) PutEntry(f, e, "", "", "");
    PutEntry(f, 0, "A", "L", "1");
    std::memset(f.data() + 512 + 10, 0, 10); // entry 1: name of zero bytes
    PutEntry(f, 2, "B", "L", "1");
    ASSERT_TRUE(WriteAll(path("Matptr.tuq"), f));
    TMatPtrTuqs p;
    ASSERT_TRUE(p.LoadFromDataFile(path("Matptr.tuq"), false));
    EXPECT_TRUE(p.Items(1)->IsBlank());
    EXPECT_EQ(p.GetOpenSlot(false), 1);
}

TEST_F(MatPtrTest, MissingShortAndDamagedFiles) {
    TMatPtrTuqs p;
    EXPECT_FALSE(p.LoadFromDataFile(path("none.tuq"), false));
    EXPECT_EQ(dlg->texts().last(), QStringLiteral("ERROR: File \"%1\" does not exist.  Cannot continue").arg(path("none.tuq")));
    dlg->clear();
    EXPECT_FALSE(p.LoadFromDataFile(path("none.tuq"), true));
    EXPECT_EQ(dlg->count(), 0);

    // Zero length, and the header alone: no entries, False.
    ASSERT_TRUE(WriteAll(path("zero.tuq"), QByteArray()));
    EXPECT_FALSE(p.LoadFromDataFile(path("zero.tuq"), false));
    ASSERT_TRUE(WriteAll(path("hdr.tuq"), rec::MakeHeader(512)));
    EXPECT_FALSE(p.LoadFromDataFile(path("hdr.tuq"), false));
    EXPECT_EQ(p.Count(), 0);

    // A partial record at the end is not read.
    QByteArray f = PointerFile(1);
    f.append(QByteArray(100, 'x'));
    ASSERT_TRUE(WriteAll(path("part.tuq"), f));
    EXPECT_TRUE(p.LoadFromDataFile(path("part.tuq"), false));
    EXPECT_EQ(p.Count(), 20);
}
