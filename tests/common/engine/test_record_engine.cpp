// The record-file engine: key comparison, fixed text fields, header, number encodings and
// the field tables of the material kinds.
#include "TestSupport.h"
#include "records/uFenroTuq.h"
#include "util/uJxUtils.h"
#include "engine/uRecordFile.h"
#include "config/uZynCommon.h"

#include <algorithm>
#include <map>
#include <sys/mman.h>
#include <unistd.h>

TEST(IsSameText, ComparesTrimmedOnTheRightIgnoringCaseOfAtoZ) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"Fe", "fe   ", true},  {" Fe", "Fe", false},   {"FE", "fe", true},         {"", "    ", true},
        {"Fe\t", "FE", true},   {"Fe\x01", "fe", true}, {"Fe x", "fe X ", true},    {"Fe", "Fex", false},
        {"Cu*", "CU*", true},   {"", "a", false},       {"HMS1  ", "hms1", true},   {"a b", "ab", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSameText(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.same) << c.a << " | " << c.b;
    // Only A to Z fold: accented letters compare as they are.
    EXPECT_FALSE(IsSameText(QString::fromUtf8("\u00c9"), QString::fromUtf8("\u00e9")));
}

TEST(SetUniStrIntoCharArr, FillsCutsAndTrimsOnTheRight) {
    struct Case {
        QString in;
        int n;
        QByteArray out;
    } cases[] = {
        {QStringLiteral("ABCDEFGHIJKL"), 10, "ABCDEFGHIJ"},
        {QStringLiteral("Fe  "), 10, "Fe        "},
        {QString(), 10, "          "},
        {QStringLiteral("   "), 5, "     "},
        {QStringLiteral("  Fe"), 5, "  Fe "},
        {QStringLiteral("Fe\t\r\n"), 4, "Fe  "},
        {QStringLiteral("y"), 1, "y"},
        {QStringLiteral("yes"), 1, "y"},
        {QString(), 1, " "},
        {QString::fromUtf8("Caf\u00e9\u20ac"), 6, "Caf\xe9\x80 "},
        {QString::fromUtf8("\u4e2d"), 3, "?  "},
    };
    for (const Case& c : cases) EXPECT_EQ(SetUniStrIntoCharArr(c.in, c.n), c.out) << c.in.toStdString();
}

TEST(RecordHeader, IsTypeByteLengthWordAndZeros) {
    const QByteArray h = rec::MakeHeader(512);
    ASSERT_EQ(h.size(), 512);
    EXPECT_EQ(uchar(h[0]), 247);
    EXPECT_EQ(uchar(h[1]), 0x00);
    EXPECT_EQ(uchar(h[2]), 0x02);
    EXPECT_TRUE(std::all_of(h.begin() + 3, h.end(), [](char c) { return c == 0; }));
    const QByteArray h50 = rec::MakeHeader(50);
    EXPECT_EQ(h50.size(), 50);
    EXPECT_EQ(uchar(h50[1]), 50);
    EXPECT_EQ(uchar(h50[2]), 0);
}

TEST(RecordNumbers, AreLittleEndianAtAnyOffset) {
    unsigned char b[16] = {};
    rec::putWord(b + 1, 0xBEEF);
    rec::putSmallInt(b + 3, -2);
    rec::putInteger(b + 5, -123456789);
    rec::putSingle(b + 9, 1.5f);
    EXPECT_EQ(b[1], 0xEF);
    EXPECT_EQ(b[2], 0xBE);
    EXPECT_EQ(b[3], 0xFE);
    EXPECT_EQ(b[4], 0xFF);
    EXPECT_EQ(b[9], 0x00);
    EXPECT_EQ(b[10], 0x00);
    EXPECT_EQ(b[11], 0xC0);
    EXPECT_EQ(b[12], 0x3F);
    EXPECT_EQ(rec::getWord(b + 1), 0xBEEF);
    EXPECT_EQ(rec::getSmallInt(b + 3), -2);
    EXPECT_EQ(rec::getInteger(b + 5), -123456789);
    EXPECT_EQ(rec::getSingle(b + 9), 1.5f);
}

// Every field of a layout follows the one before it without a gap, each record is filled
// from byte 0 up to its used length, and no field runs past the record.
template <class Item>
void ExpectPacked(const std::map<int, int>& usedBytes) {
    const auto fields = rec::DescribeLayout<Item>();
    std::map<int, int> next;
    for (const rec::FieldInfo& f : fields) {
        EXPECT_EQ(f.offset, next[f.record]) << f.name << " in record " << f.record;
        next[f.record] = f.offset + f.width * f.count;
    }
    for (auto [record, used] : usedBytes) EXPECT_EQ(next[record], used) << "record " << record;
    EXPECT_EQ(next.size(), usedBytes.size());
}

TEST(FieldTables, MaterialRecordsArePacked) { ExpectPacked<TFenroTuq>({{0, 510}, {1, 512}}); }

TEST(FieldTables, FixedTextKeepsTheStoredWidthAndTheSetValue) {
    rec::FixedText<10> t;
    const unsigned char stored[10] = {'F', 'e', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    t.load(stored);
    EXPECT_EQ(t.str(), QStringLiteral("Fe        "));
    t.set(QStringLiteral("Cu"));
    EXPECT_EQ(t.str(), QStringLiteral("Cu"));
    unsigned char out[10];
    t.save(out);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(out), 10), QByteArray("Cu        "));
    const unsigned char zeros[10] = {'A', 'B', 0, 0, 0, 0, 0, 0, 0, 0};
    t.load(zeros);
    EXPECT_EQ(t.str().size(), 10);
    EXPECT_EQ(t.str().at(2), QChar(0));
}

// A stored text trimmed as bytes reads as the decoded text trimmed (Trim, TrimRight), for
// every byte value at either end and inside: blanks, control bytes, zeros, the code page's
// letters and its five undefined bytes.
TEST(FieldTables, TextsTrimmedAsBytesReadAsTheTrimmedTexts) {
    std::vector<QByteArray> cases = {"", " ", "  \t\r\n ", "HMS1", "  HMS 1  ", QByteArray("\0A\0", 3), "\xA0x\xA0",
                                     "\x81\x8D\x8F\x90\x9D", "\x85 \x85", "\xC9" "CLAT  "};
    for (int b = 0; b < 256; ++b) {
        const char c = char(b);
        cases.push_back(QByteArray(1, c));
        cases.push_back(QByteArray(1, c) + "AB" + QByteArray(1, c));
        cases.push_back(QByteArray(" ") + QByteArray(1, c) + " ");
    }
    for (const QByteArray& bytes : cases) {
        const rec::TextBytes view{bytes.constData(), int(bytes.size())};
        const QString text = platform::fromAnsi(bytes);
        EXPECT_EQ(rec::TrimmedText(view), Trim(text)) << bytes.toHex().constData();
        EXPECT_EQ(rec::TrimmedRightText(view), TrimRight(text)) << bytes.toHex().constData();
    }
}

TEST(TuqCollection, DeleteLastGivesUpOnlyTheLastItem) {
    TTuqCollection<TFenroTuq> c;
    TFenroTuq* first = c.Add();
    first->SetOrg_name(QStringLiteral("KEEP"));
    c.Add();
    c.DeleteLast();
    ASSERT_EQ(c.Count(), 1);
    EXPECT_EQ(c.Items(0), first);
    EXPECT_EQ(c.Items(0)->Org_name().trimmed(), QStringLiteral("KEEP"));
    TFenroTuq* again = c.Add(); // the slot given up is used again, empty
    EXPECT_EQ(c.Count(), 2);
    EXPECT_TRUE(again->Org_name().trimmed().isEmpty());
    c.DeleteLast();
    c.DeleteLast();
    c.DeleteLast(); // nothing left: nothing happens
    EXPECT_EQ(c.Count(), 0);
}

// A reload frees the items' large block and asks at once for one of the same size: the block
// freed serves it with its pages still in memory (fresh memory would have every page cleared
// again), a request it cannot hold gets a block of its own, and the items are whole either way.
TEST(TuqCollection, AReloadReusesTheBlockItFreedAndNeverOneTooSmall) {
    constexpr int n = 6000; // enough materials for a block of its own
    const auto fill = [](TTuqCollection<TFenroTuq>& c, int count) {
        c.Clear();
        c.reserve(count);
        for (int i = 0; i < count; ++i) c.Add()->SetName_X(QStringLiteral("M%1").arg(i));
    };
    const auto inMemory = [](const void* p) {
        const long page = sysconf(_SC_PAGESIZE);
        unsigned char v = 0;
        const auto at = reinterpret_cast<uintptr_t>(p) & ~uintptr_t(page - 1);
        return mincore(reinterpret_cast<void*>(at), size_t(page), &v) == 0 && (v & 1);
    };
    TTuqCollection<TFenroTuq> c;
    fill(c, n);
    const TFenroTuq* first = c.Items(0);
    const TFenroTuq* last = c.Items(n - 1);
    c.Clear();
    c.reserve(n);
    c.Add();
    EXPECT_EQ(c.Items(0), first);
    EXPECT_TRUE(inMemory(last)); // not yet written in this life of the block
    fill(c, 3 * n);              // larger than the block kept: the whole range is its own
    for (int i : {0, n, 3 * n - 1}) EXPECT_EQ(c.Items(i)->Name_X().trimmed(), QStringLiteral("M%1").arg(i));
    c.Clear();
    rec::ReleaseKeptItemBlock();
}
