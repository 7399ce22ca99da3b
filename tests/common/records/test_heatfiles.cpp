// The inventory pointer file (50-byte entries keyed by identifier) and the heat chemistry file
// (an element list, then one 512-byte record per heat, with the purge of old heats).
#include "TestSupport.h"
#include "chemistry_fixtures.h"
#include "platform/FormatSettings.h"
#include "records/uChemAllTuq.h"
#include "records/uMfpPtrTuq.h"
#include "records/uPspPtrTuq.h"
#include "util/uJxUtils.h"
#include "util/uLogFile.h"

#include <QDir>
#include <cstring>
#include <functional>

using testing_support::ExpectSameBytes;
using testing_support::ReadAll;
using testing_support::TempDirTest;
using testing_support::WriteAll;

namespace {

// A file image laid out by hand.
class Image {
public:
    Image(int recordLength, int records) : m_R(recordLength), m_b(recordLength * records, '\0') {
        m_b[0] = char(247);
        m_b[1] = char(recordLength & 0xff);
        m_b[2] = char(recordLength >> 8);
    }
    void text(int record, int off, int w, const QByteArray& v) {
        char* p = at(record, off);
        std::memset(p, ' ', size_t(w));
        std::memcpy(p, v.constData(), size_t(std::min<qsizetype>(v.size(), w)));
    }
    void i32(int record, int off, qint32 v) {
        const quint32 u = quint32(v);
        for (int k = 0; k < 4; ++k)
            at(record, off)[k] = char((u >> (8 * k)) & 0xff);
    }
    void u16(int record, int off, quint16 v) {
        at(record, off)[0] = char(v & 0xff);
        at(record, off)[1] = char(v >> 8);
    }
    void f32(int record, int off, float v) {
        quint32 u;
        std::memcpy(&u, &v, 4);
        i32(record, off, qint32(u));
    }
    void raw(int record, int off, const QByteArray& v) {
        std::memcpy(at(record, off), v.constData(), size_t(v.size()));
    }
    const QByteArray& bytes() const { return m_b; }

private:
    char* at(int record, int off) { return m_b.data() + qsizetype(record) * m_R + off; }
    int m_R;
    QByteArray m_b;
};

// ---- inventory pointer entries ----

struct Entry {
    qint32 cid;
    const char* flag;
};

std::unique_ptr<TMfpPtrTuqs> entries(std::initializer_list<Entry> list) {
    auto p = std::make_unique<TMfpPtrTuqs>();
    for (const Entry& e : list) {
        TMfpPtrTuq* x = p->Add();
        x->SetInv_Cid(e.cid);
        x->SetInv_Del_flag(QString::fromLatin1(e.flag));
    }
    return p;
}

class InventoryPointerFile : public TempDirTest {};

TEST_F(InventoryPointerFile, SavedEntriesMatchBytesLaidOutByHandAndReadBack) {
    TMfpPtrTuqs p;
    TMfpPtrTuq* a = p.Add();
    a->SetInv_Cid(-2);
    a->SetInv_Melt(70000);
    a->SetInv_Number(QStringLiteral("INV-0001-LONGER"));
    a->SetInv_Blk(12);
    a->SetInv_Del_flag(QStringLiteral("n"));
    a->SetInv_Grad(QStringLiteral("C1045"));
    a->SetInv_Res_date(QStringLiteral("03/15/26"));
    a->SetInv_Ptr_Spares(QStringLiteral("sp\xe9"));
    p.Add(); // an empty entry: zero numbers and blanks
    ASSERT_TRUE(p.SaveToDataFile(path("mfpptr.tuq"), false));

    Image img(50, 3);
    img.i32(1, 0, -2);
    img.i32(1, 4, 70000);
    img.text(1, 8, 10, "INV-0001-L");
    img.i32(1, 18, 12);
    img.text(1, 22, 1, "n");
    img.text(1, 23, 10, "C1045");
    img.text(1, 33, 8, "03/15/26");
    img.text(1, 41, 9, "sp\xe9");
    for (const auto& [off, w] : {std::pair{8, 10}, {22, 1}, {23, 10}, {33, 8}, {41, 9}})
        img.text(2, off, w, "");
    ExpectSameBytes(ReadAll(path("mfpptr.tuq")), img.bytes());

    TMfpPtrTuqs back;
    ASSERT_TRUE(back.Execute(path("MFPPTR.TUQ"), false)); // found in any letter case
    EXPECT_EQ(back.FileName, path("MFPPTR.TUQ"));
    ASSERT_EQ(back.Count(), 2);
    const TMfpPtrTuq& e = *back.Items(0);
    EXPECT_EQ(e.Inv_Cid(), -2);
    EXPECT_EQ(e.Inv_Melt(), 70000);
    EXPECT_EQ(e.Inv_Number(), QStringLiteral("INV-0001-L"));
    EXPECT_EQ(e.Inv_Blk(), 12);
    EXPECT_EQ(e.Inv_Grad(), QStringLiteral("C1045     "));
    EXPECT_EQ(e.Inv_Ptr_Spares(), QStringLiteral("sp\xe9      "));
    ASSERT_TRUE(back.SaveToDataFile(path("again.tuq"), false));
    ExpectSameBytes(ReadAll(path("again.tuq")), img.bytes());
}

TEST(InventoryPointer, LookupsByIdentifierAndOpenSlot) {
    // The first live entry of the identifier; a deleted one before it is passed over.
    auto p = entries({{7, "y"}, {7, "N"}, {8, "n"}, {7, "n"}});
    EXPECT_EQ(p->GetItemsByCID(7), p->Items(1));
    EXPECT_EQ(p->ItemsByCID(8), p->Items(2));
    EXPECT_EQ(p->GetItemsByCID(9), nullptr);
    EXPECT_EQ(entries({{5, "y"}, {5, " "}})->GetItemsByCID(5), nullptr);

    // Every entry of the identifier, deleted or not, takes the value's fields.
    TMfpPtrTuq v;
    v.SetInv_Cid(7);
    v.SetInv_Grad(QStringLiteral("NEW"));
    v.SetInv_Del_flag(QStringLiteral("n"));
    p->SetItemsByCID(7, v);
    for (int i : {0, 1, 3})
        EXPECT_EQ(p->Items(i)->Inv_Grad(), QStringLiteral("NEW")) << i;
    EXPECT_EQ(p->Items(2)->Inv_Grad(), QString());
    p->SetItemsByCID(7, *p->Items(0)); // an entry of that identifier as the value
    EXPECT_EQ(p->Items(3)->Inv_Grad(), QStringLiteral("NEW"));

    const struct {
        std::initializer_list<Entry> list;
        int slot;
    } slots[] = {
        {{{1, "n"}, {2, "n"}, {3, "y"}}, 3},
        {{{1, "n"}, {2, "N"}}, -1},
        {{}, -1},
        {{{1, "n"}, {2, " "}, {3, "y"}}, 2},
    };
    for (const auto& k : slots)
        EXPECT_EQ(entries(k.list)->GetOpenSlot(true), k.slot);

    p->SetItems(2, v);
    EXPECT_EQ(p->GetItems(2)->Inv_Grad(), QStringLiteral("NEW"));
    EXPECT_THROW(p->GetItems(4), EListError);
    TMfpPtrTuqs copy;
    copy.Add();
    copy.Assign(*p);
    EXPECT_EQ(copy.Count(), 4);
    EXPECT_EQ(copy.Items(3)->Inv_Cid(), 7);
}

TEST_F(InventoryPointerFile, MissingHeaderOnlyDamagedAndUnwritableFiles) {
    TMfpPtrTuqs p;
    EXPECT_FALSE(p.LoadFromDataFile(path("mfpptr.tuq"), true));
    EXPECT_EQ(dlg->count(), 0);
    EXPECT_FALSE(p.Execute(path("mfpptr.tuq"), false));
    EXPECT_EQ(
        dlg->texts(),
        QStringList{
            QStringLiteral("ERROR: File \"%1\" does not exist.  Cannot continue").arg(path("mfpptr.tuq"))});

    // Without entries the header alone is written, and reads back as nothing and False.
    EXPECT_FALSE(p.SaveToDataFile(path("mfpptr.tuq"), false));
    EXPECT_EQ(ReadAll(path("mfpptr.tuq")), Image(50, 1).bytes());
    EXPECT_FALSE(p.LoadFromDataFile(path("mfpptr.tuq"), false));
    EXPECT_FALSE(p.IsLoaded);

    // A cut entry at the end is the last entry read, and it fails; the whole ones load.
    Image img(50, 2);
    img.i32(1, 0, 42);
    ASSERT_TRUE(WriteAll(path("cut.tuq"), img.bytes() + QByteArray(20, 'x')));
    dlg->clear();
    EXPECT_FALSE(p.LoadFromDataFile(path("cut.tuq"), false));
    EXPECT_EQ(p.Count(), 1);
    EXPECT_EQ(dlg->texts(), QStringList{QStringLiteral("Error reading %1.").arg(path("cut.tuq"))});

    // A folder in place of the file: read and write messages, no exception.
    ASSERT_TRUE(QDir(tmp.path()).mkdir(QStringLiteral("dir.tuq")));
    dlg->clear();
    EXPECT_FALSE(p.LoadFromDataFile(path("dir.tuq"), false));
    p.Add();
    EXPECT_FALSE(p.SaveToDataFile(path("dir.tuq"), false));
    EXPECT_EQ(dlg->texts(), (QStringList{QStringLiteral("Error reading %1.").arg(path("dir.tuq")),
                                         QStringLiteral("Error writing %1.").arg(path("dir.tuq"))}));

    // An existing file is replaced only when the user says Yes.
    dlg->clear();
    dlg->answers.push_back(platform::Answer::No);
    EXPECT_FALSE(p.SaveToDataFile(path("cut.tuq"), true));
    EXPECT_EQ(ReadAll(path("cut.tuq")).size(), 120);
    EXPECT_FALSE(p.SaveToDataFile(QString(), false));
}

// ---- heat chemistry ----

// Heat fields at their offsets, with the element list of record 1.
Image heatImage(const QList<QByteArray>& symbols, int heats) {
    Image img(512, 2 + heats);
    img.u16(1, 0, quint16(symbols.size()));
    for (int i = 0; i < 60; ++i)
        img.text(1, 2 + i * 5, 5, i < symbols.size() ? symbols[i] : QByteArray());
    return img;
}

void layHeat(Image& img, int record, const char* heat, const char* date, const char* time, const char* used) {
    img.text(record, 0, 10, heat);
    img.text(record, 10, 10, "G1045");
    img.text(record, 20, 2, "F1");
    img.text(record, 22, 2, "TT");
    img.text(record, 24, 8, date);
    img.text(record, 32, 8, time);
    img.text(record, 40, 1, used);
    img.text(record, 41, 1, "I");
    for (int i = 0; i < 60; ++i)
        img.f32(record, 42 + i * 4, float(i) / 8);
    img.f32(record, 282, 1234.5f);
    img.u16(record, 286, 65535);
    img.text(record, 288, 5, "USRT");
    img.text(record, 293, 5, "SPEC1");
    img.text(record, 298, 8, "OPERATOR");
    img.text(record, 306, 12, "SAMPLE-NAME1");
    img.text(record, 318, 8, "01/02/26");
    img.text(record, 326, 8, "10:11:12");
    img.text(record, 334, 169, "spare text");
}

// ---- a record cut at the end ----

class CutLastRecord : public TempDirTest {};

// A file of these kinds whose last record is cut short reads its whole records, reports the
// cut one as a record that cannot be read ("Error reading <name>.") and gives False, the
// outcome of the last record read; what it read is not saved over the file, so the cut bytes
// stay until someone looks at them.
TEST_F(CutLastRecord, FailsAsTheLastRecordReadAndIsNotSavedOver) {
    struct Kind {
        const char* what;
        QByteArray whole; // header and whole records
        int items;        // the items they hold
        std::function<bool(const QString&)> load;
        std::function<int()> count;
        std::function<bool(const QString&)> save;
    };
    TMfpPtrTuqs mfp;
    TPspPtrTuqs psp;
    TChemAllTuqs heats;
    Image heatFile = heatImage({"C"}, 2);
    layHeat(heatFile, 2, "H1", "03/09/26", "08:00:00", "u");
    layHeat(heatFile, 3, "H2", "03/09/26", "08:00:00", "u");
    const Kind kinds[] = {
        {"inventory pointer", Image(50, 3).bytes(), 2, [&](const QString& f) { return mfp.LoadFromDataFile(f, false); },
         [&] { return mfp.Count(); }, [&](const QString& f) { return mfp.SaveToDataFile(f, false); }},
        {"purchase-specification pointer", Image(100, 3).bytes(), 2,
         [&](const QString& f) { return psp.LoadFromDataFile(f, false); }, [&] { return psp.Count(); },
         [&](const QString& f) { return psp.SaveToDataFile(f, false); }},
        {"heat chemistry", heatFile.bytes(), 2, [&](const QString& f) { return heats.LoadFromDataFile(f, false); },
         [&] { return heats.Count(); }, [&](const QString& f) { return heats.SaveToDataFile(f, false); }},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.what);
        const QString file = path("cut.tuq");
        const QString reading = QStringLiteral("Error reading %1.").arg(file);
        const QString writing = QStringLiteral("Error writing %1.").arg(file);
        // The whole file loads; then the same with a cut record after it.
        ASSERT_TRUE(WriteAll(file, k.whole));
        dlg->clear();
        EXPECT_TRUE(k.load(file));
        EXPECT_EQ(dlg->count(), 0);
        const QByteArray cut = k.whole + QByteArray(30, 'x');
        ASSERT_TRUE(WriteAll(file, cut));
        EXPECT_FALSE(k.load(file));
        EXPECT_EQ(k.count(), k.items);
        EXPECT_EQ(dlg->texts(), QStringList{reading});
        dlg->clear();
        EXPECT_FALSE(k.save(file));
        EXPECT_EQ(ReadAll(file), cut);
        EXPECT_EQ(dlg->texts(), QStringList{writing});
        // A load that reads a sound file again saves as before.
        ASSERT_TRUE(WriteAll(file, k.whole));
        EXPECT_TRUE(k.load(file));
        EXPECT_TRUE(k.save(file));
    }
}

// The log clock fixed at one moment for a test.
class FixedClock {
public:
    explicit FixedClock(const QDateTime& at) : m_old(LogClock) {
        s_at = at;
        LogClock = [] { return s_at; };
    }
    ~FixedClock() { LogClock = m_old; }

private:
    static inline QDateTime s_at;
    QDateTime (*m_old)();
};

class HeatChemistryFile : public TempDirTest {
protected:
    chemistry_fixtures::GlobalChemistry plant;
    FixedClock clock{QDateTime(QDate(2026, 3, 10), QTime(12, 0, 0))};
};

TEST_F(HeatChemistryFile, HandMadeBytesLoadFieldByFieldAndSaveBackByteForByte) {
    Image img = heatImage({"C", "MN", "SILIC"}, 2);
    img.raw(1, 2 + 1 * 5, QByteArray("MN\0XY", 5)); // a symbol ends at its first zero byte
    layHeat(img, 2, "H1", "03/09/26", "08:00:00", "u");
    layHeat(img, 3, "H2", "03/01/26", "08:00:00", " ");
    ASSERT_TRUE(WriteAll(path("chemall.tuq"), img.bytes()));

    TChemAllTuqs c;
    ASSERT_TRUE(c.Execute(path("chemall.tuq"), false));
    EXPECT_TRUE(c.IsLoaded);
    EXPECT_EQ(c.Nelmts(), 3);
    EXPECT_EQ(c.Elmt(1), QStringLiteral("C    "));
    EXPECT_EQ(c.Elmt(2), QStringLiteral("MN"));
    EXPECT_EQ(c.Elmt(3), QStringLiteral("SILIC")); // five characters without a zero byte
    EXPECT_EQ(c.Elmt(60), QStringLiteral("     "));
    EXPECT_THROW(c.Elmt(61), ERangeError);
    EXPECT_THROW(c.SetElmt(0, QStringLiteral("X")), ERangeError);
    ASSERT_EQ(c.Count(), 2);
    const TChemAllTuq& h = *c.Items(0);
    EXPECT_EQ(h.Heat(), QStringLiteral("H1        "));
    EXPECT_EQ(h.Grade(), QStringLiteral("G1045     "));
    EXPECT_EQ(h.Fid(), QStringLiteral("F1"));
    EXPECT_EQ(h.Test_Type(), QStringLiteral("TT"));
    EXPECT_EQ(h.Test_Date(), QStringLiteral("03/09/26"));
    EXPECT_EQ(h.Test_Time(), QStringLiteral("08:00:00"));
    EXPECT_EQ(h.Used(), QStringLiteral("u"));
    EXPECT_EQ(h.IorM(), QStringLiteral("I"));
    EXPECT_EQ(h.Anal(1), 0.0f);
    EXPECT_EQ(h.Anal(60), 59.0f / 8);
    EXPECT_THROW(h.Anal(61), ERangeError);
    EXPECT_EQ(h.Wgt(), 1234.5f);
    EXPECT_EQ(h.User(), 65535);
    EXPECT_EQ(h.User_Type(), QStringLiteral("USRT "));
    EXPECT_EQ(h.Spec_Id(), QStringLiteral("SPEC1"));
    EXPECT_EQ(h.Operator_X(), QStringLiteral("OPERATOR"));
    EXPECT_EQ(h.Sample_Name(), QStringLiteral("SAMPLE-NAME1"));
    EXPECT_EQ(h.Cur_Date(), QStringLiteral("01/02/26"));
    EXPECT_EQ(h.Cur_Time(), QStringLiteral("10:11:12"));
    EXPECT_EQ(TrimRight(h.Spare()), QStringLiteral("spare text"));
    EXPECT_EQ(c.ItemsByHeat(QStringLiteral("h2")), c.Items(1));
    EXPECT_EQ(c.GetItemsByHeat(QStringLiteral("H3")), nullptr);
    EXPECT_EQ(c.UsedBurnCount(), 1);
    EXPECT_EQ(dlg->count(), 0);

    // Saved back: the same bytes, except that a symbol cut at a zero byte is written padded.
    ASSERT_TRUE(c.SaveToDataFile(path("saved.tuq"), false));
    img.text(1, 2 + 1 * 5, 5, "MN");
    ExpectSameBytes(ReadAll(path("saved.tuq")), img.bytes());
}

TEST_F(HeatChemistryFile, HeatsBuiltInMemorySaveAsLaidOutByHand) {
    TChemAllTuqs c;
    c.SetNelmts(2);
    c.SetElmt(1, QStringLiteral("CR"));
    c.SetElmt(2, QStringLiteral("NICKEL")); // cut to the field
    TChemAllTuq* h = c.Add();
    h->SetHeat(QStringLiteral("A123"));
    h->SetUsed(QStringLiteral("y"));
    h->SetAnal(2, 0.25f);
    h->SetUser(70000); // only the low word is kept
    EXPECT_EQ(h->User(), 70000 & 0xffff);
    ASSERT_TRUE(c.SaveToDataFile(path("chemall.tuq"), false));

    Image img = heatImage({"CR", "NICKE"}, 1);
    img.u16(1, 0, 2);
    for (const auto& [off, w] : {std::pair{0, 10},
                                 {10, 10},
                                 {20, 2},
                                 {22, 2},
                                 {24, 8},
                                 {32, 8},
                                 {40, 1},
                                 {41, 1},
                                 {288, 5},
                                 {293, 5},
                                 {298, 8},
                                 {306, 12},
                                 {318, 8},
                                 {326, 8},
                                 {334, 169}})
        img.text(2, off, w, "");
    img.text(2, 0, 10, "A123");
    img.text(2, 40, 1, "y");
    img.f32(2, 42 + 4, 0.25f);
    img.u16(2, 286, quint16(70000 & 0xffff));
    ExpectSameBytes(ReadAll(path("chemall.tuq")), img.bytes());

    // Without heats: header and element list, and False.
    TChemAllTuqs none;
    none.SetNelmts(2);
    none.SetElmt(1, QStringLiteral("CR"));
    none.SetElmt(2, QStringLiteral("NICKE"));
    EXPECT_FALSE(none.SaveToDataFile(path("none.tuq"), false));
    EXPECT_EQ(ReadAll(path("none.tuq")), heatImage({"CR", "NICKE"}, 0).bytes());
    EXPECT_FALSE(none.LoadFromDataFile(path("none.tuq"), false));
    EXPECT_FALSE(none.IsLoaded);
    EXPECT_EQ(none.Elmt(2), QStringLiteral("NICKE"));
    EXPECT_EQ(none.UsedBurnCount(), 0);
}

TEST_F(HeatChemistryFile, TruncatedAndDamagedFilesKeepWhatReads) {
    Image img = heatImage({"C"}, 2);
    layHeat(img, 2, "H1", "03/09/26", "08:00:00", "u");
    layHeat(img, 3, "H2", "03/09/26", "08:00:00", "u");
    const QByteArray all = img.bytes();
    const struct {
        qsizetype size;
        bool result;
        int heats;
        int messages;
    } cases[] = {
        {0, false, 0, 0},         // empty: nothing to read
        {512, false, 0, 0},       // the header alone
        {700, false, 0, 1},        // the element list cut
        {1024, false, 0, 0},       // no heats
        {1536 + 300, false, 1, 1}, // the second heat cut: the last heat read fails
        {2048, true, 2, 0},       // whole
    };
    for (const auto& k : cases) {
        ASSERT_TRUE(WriteAll(path("chemall.tuq"), all.left(k.size)));
        dlg->clear();
        TChemAllTuqs c;
        EXPECT_EQ(c.LoadFromDataFile(path("chemall.tuq"), false), k.result) << k.size;
        EXPECT_EQ(c.Count(), k.heats) << k.size;
        EXPECT_EQ(dlg->count(), k.messages) << k.size << dlg->texts().join('|').toStdString();
    }
    ASSERT_TRUE(QDir(tmp.path()).mkdir(QStringLiteral("dir.tuq")));
    dlg->clear();
    TChemAllTuqs c;
    EXPECT_FALSE(c.LoadFromDataFile(path("dir.tuq"), false));
    c.Add();
    EXPECT_FALSE(c.SaveToDataFile(path("dir.tuq"), false));
    EXPECT_EQ(dlg->texts(), (QStringList{QStringLiteral("Error reading %1.").arg(path("dir.tuq")),
                                         QStringLiteral("Error writing %1.").arg(path("dir.tuq"))}));
    dlg->clear();
    EXPECT_FALSE(c.LoadFromDataFile(path("missing.tuq"), false));
    EXPECT_EQ(
        dlg->texts(),
        QStringList{
            QStringLiteral("ERROR: File \"%1\" does not exist.  Cannot continue").arg(path("missing.tuq"))});
}

TEST_F(HeatChemistryFile, ElementListTakesThePlantsSymbolsOnlyWhenNoHeatIsInUse) {
    chemistry_fixtures::GlobalChemistry::SetPlantElements({"FE", "C", "MN", "SI"});
    Image img = heatImage({"X1", "X2"}, 2);
    layHeat(img, 2, "H1", "03/09/26", "08:00:00", " ");
    layHeat(img, 3, "H2", "03/09/26", "08:00:00", "u");
    ASSERT_TRUE(WriteAll(path("chemall.tuq"), img.bytes()));

    TChemAllTuqs c;
    EXPECT_FALSE(c.LoadElementRecord()); // not loaded
    ASSERT_TRUE(c.LoadFromDataFile(path("chemall.tuq"), false));
    EXPECT_FALSE(c.LoadElementRecord()); // one heat in use
    EXPECT_EQ(c.Elmt(1), QStringLiteral("X1   "));

    c.Items(1)->SetUsed(QStringLiteral(" "));
    EXPECT_TRUE(c.LoadElementRecord());
    EXPECT_EQ(c.Elmt(1), QStringLiteral("FE"));
    EXPECT_EQ(c.Elmt(4), QStringLiteral("SI"));
    EXPECT_EQ(c.Elmt(5), QString());
    EXPECT_EQ(c.Nelmts(), 2); // the file's count stays
}

TEST_F(HeatChemistryFile, PurgeCountsTheWholeAgeAndSkipsHeatsWhoseDateDoesNotRead) {
    // The clock stands at 03/10/26 12:00:00.
    const struct {
        const char* date;
        const char* time;
        bool purged; // with PurgeHours 24
    } heats[] = {
        {"03/10/26", "11:00:00", false}, // an hour old
        {"03/09/26", "12:00:00", false}, // exactly 24 hours: not older than the limit
        {"03/09/26", "11:59:59", true},  // a second more
        {"03/08/26", "18:00:00", true},  // 42 hours: whole days count
        {"01/01/25", "00:00:00", true},  // more than a year
        {"03/11/26", "09:00:00", false}, // in the future
        {"13/45/26", "08:00:00", false}, // a date that does not read: left as it is
        {"03/01/26", "25:00:00", false}, // a time that does not read
        {"", "", false},
        {"03/01/26", "8:5", true}, // hours and minutes
    };
    const int n = int(std::size(heats));
    Image img = heatImage({"C"}, n);
    for (int i = 0; i < n; ++i)
        layHeat(img, 2 + i, "H", heats[i].date, heats[i].time, "u");
    ASSERT_TRUE(WriteAll(path("chemall.tuq"), img.bytes()));

    // With PurgeHours 0 a load never changes or saves the file.
    TChemAllTuqs c;
    ASSERT_TRUE(c.LoadFromDataFile(path("chemall.tuq"), false));
    EXPECT_EQ(c.UsedBurnCount(), n);
    EXPECT_FALSE(c.PurgeOldBurns());
    EXPECT_EQ(ReadAll(path("chemall.tuq")), img.bytes());
    EXPECT_EQ(dlg->count(), 0);

    // A purge on load saves the marked heats after asking to overwrite.
    c.PurgeHours = 24;
    dlg->answers.push_back(platform::Answer::Yes);
    ASSERT_TRUE(c.LoadFromDataFile(path("chemall.tuq"), false));
    EXPECT_EQ(dlg->texts(),
              QStringList{QStringLiteral("File \"%1\" already exist.  Do you want to overwrite it?")
                              .arg(path("chemall.tuq"))});
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(c.Items(i)->Used(), heats[i].purged ? QStringLiteral(" ") : QStringLiteral("u")) << i;
    Image purged = img;
    for (int i = 0; i < n; ++i)
        if (heats[i].purged) purged.text(2 + i, 40, 1, " ");
    ExpectSameBytes(ReadAll(path("chemall.tuq")), purged.bytes());

    // Nothing left to mark: no question, no save.
    dlg->clear();
    EXPECT_TRUE(c.PurgeOldBurns());
    EXPECT_EQ(dlg->count(), 0);

    // A user who says No keeps the file as it was.
    ASSERT_TRUE(WriteAll(path("chemall.tuq"), img.bytes()));
    dlg->answers.push_back(platform::Answer::No);
    EXPECT_TRUE(c.LoadFromDataFile(path("chemall.tuq"), false));
    EXPECT_EQ(ReadAll(path("chemall.tuq")), img.bytes());
}

} // namespace
