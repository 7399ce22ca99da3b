// The material record and the material file collection.
#include "TestSupport.h"
#include "records/uFenroTuq.h"
#include "records/uMatPtrTuq.h"
#include "engine/uRecordFile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

using namespace testing_support;

namespace {

using Bytes = testing_support::RecordBytes;

// A material with a value in every kind of field, laid out by hand (two records).
QByteArray HandMadeMaterial() {
    Bytes r1(512), r2(512);
    r1.word(0, 1);            // Nptr
    r1.word(2, 0x1234);       // N_dummy
    r1.single(4, 0.085f);     // Cost
    r1.single(16, 250000.0f); // Quant
    r1.single(20, 1200.0f);   // Res
    r1.word(36, 3);           // Nel
    r1.single(38, 98.5f);     // Balan
    r1.single(42, 0.25f);     // Anal[1]
    r1.single(46, 0.65f);     // Anal[2]
    r1.single(50, 0.6f);      // Anal[3]
    // Single-precision values follow each other every four bytes: the thirtieth is at 42 + 29 * 4
    // = 158. Filling the last element of an array shows whether the reader uses the right stride
    // and count.
    r1.single(158, 7.0f);     // Anal[30]
    r1.single(166, 92.0f);    // Mrecv
    r1.word(170, 2);          // Acurcy
    // The last of the twenty ten-character texts lies at 182 + 19 * 10 = 372; the others are
    // blanks.
    for (int i = 0; i < 20; ++i) r1.text(182 + i * 10, 10, i == 19 ? "SUB20" : "");
    for (int i = 0; i < 20; ++i) r1.single(386 + i * 4, float(i));
    r1.text(466, 10, "HMS1");     // Org_name
    r1.text(476, 10, "L1");       // Org_Lot
    r1.text(486, 8, "12/01/25");  // Del_Date
    r1.text(494, 5, "10:35");     // R_Time
    r1.text(499, 5, "00A1Z");     // Chr_spares
    r1.text(504, 2, "SC");        // Mtype
    r1.single(506, 250000.0f);    // Org_Book_Qty
    r2.text(0, 10, "HMS1");
    r2.text(10, 10, "L1");
    r2.text(20, 6, "INV");
    r2.text(26, 5, "10100");
    r2.text(31, 8, "LB");
    r2.text(39, 6, "SCRAP");
    r2.text(45, 1, "y");
    r2.text(46, 5, "AB   ");
    r2.text(51, 9, "");
    r2.text(60, 2, "01");
    r2.text(62, 3, "MID");
    r2.text(65, 1, "n");
    r2.text(66, 9, "03/02/26");
    r2.text(75, 9, "");
    r2.text(84, 1, "n");
    r2.text(85, 5, "FE");
    r2.text(90, 5, "C");
    r2.text(95, 5, "CU*");
    r2.text(100, 5, "\xC9L");     // a Windows-1252 letter
    // Element names 4 to 30 are filled with blanks, from offset 105 up to the last at 235, because
    // the writer gives blanks for empty texts and the round trip compares every byte.
    for (int i = 3; i < 30; ++i) r2.text(90 + i * 5, 5, "");
    r2.text(240, 8, "T-77");
    r2.text(248, 1, "n");
    r2.text(249, 3, "CIF");
    r2.text(252, 8, "YARD-A");
    r2.text(260, 6, "MIDSCR");
    r2.text(266, 8, "");
    r2.text(274, 1, "m");
    r2.text(275, 50, "First comment");
    r2.text(325, 50, "Second comment \x80");
    r2.single(375 + 19 * 4, 42.0f); // Subqty[20]
    r2.text(455, 15, "Heavy melt");
    r2.text(470, 5, "");
    r2.text(475, 10, "PO-1");
    r2.single(501, 100.0f);       // Minuse
    r2.single(505, 0.08f);        // Org_Cost_Lb
    r2.text(509, 3, "42");        // R_ss
    // The fields of the first record end at byte 509, and the writer puts zeros in the two bytes
    // left over. The second record has no spare bytes: its last text fills 509 to 511.
    r1.b[510] = r1.b[511] = 0;
    return r1.b + r2.b;
}

// A header record of 512 bytes comes first, then 1024 bytes for each material. Tests append raw
// bytes to the result to make damaged files.
QByteArray DataFile(const QList<QByteArray>& materials) {
    QByteArray f = rec::MakeHeader(512);
    for (const QByteArray& m : materials) f += m;
    return f;
}

// A material is live when nptr is 1 and deleted when it is 0; the default gives a live one. The
// texts are held as given, without filling blanks, until they have been saved and loaded.
TFenroTuq Material(const char* name, const char* lot, const char* acct = "100", quint16 nptr = 1) {
    TFenroTuq m;
    m.SetNptr(nptr);
    m.SetName_X(QString::fromLatin1(name));
    m.SetLot(QString::fromLatin1(lot));
    m.SetAcct(QString::fromLatin1(acct));
    return m;
}

// A pointer file whose entries are the given names ("" for a blank entry), lots "L".
void WritePointers(const QString& file, const QStringList& names) {
    TMatPtrTuqs p;
    p.Add400Block();
    for (int i = 0; i < names.size(); ++i)
        if (!names[i].isEmpty()) {
            p.Items(i)->SetMat(names[i]);
            p.Items(i)->SetLot(QStringLiteral("L"));
        }
    ASSERT_TRUE(p.SaveToDataFile(file, false));
}

} // namespace

class FenroTest : public TempDirTest {};

// ---- the record ----

TEST_F(FenroTest, ReadsHandMadeBytesFieldByField) {
    ASSERT_TRUE(WriteAll(path("Fenro.tuq"), DataFile({HandMadeMaterial()})));
    TFenroTuqs c;
    ASSERT_TRUE(c.Execute(path("Fenro.tuq"), false));
    ASSERT_EQ(c.Count(), 1);
    const TFenroTuq& m = *c.Items(0);
    EXPECT_EQ(m.Nptr(), 1);
    EXPECT_EQ(m.N_dummy(), 0x1234);
    EXPECT_FLOAT_EQ(m.Cost(), 0.085f);
    EXPECT_FLOAT_EQ(m.Quant(), 250000.0f);
    EXPECT_EQ(m.Nel(), 3);
    EXPECT_FLOAT_EQ(m.Anal(2), 0.65f);
    EXPECT_FLOAT_EQ(m.Anal(30), 7.0f);
    EXPECT_EQ(m.Acurcy(), 2);
    EXPECT_EQ(m.Sublot(20), QStringLiteral("SUB20     "));
    EXPECT_FLOAT_EQ(m.Ecost(20), 19.0f);
    EXPECT_EQ(m.Del_Date(), QStringLiteral("12/01/25"));
    // The licence number is read from the five bytes at 499 of the first record that the byte
    // layout calls Chr_spares.
    EXPECT_EQ(m.Zyn_Lic_No(), QStringLiteral("00A1Z"));
    EXPECT_EQ(m.Mtype(), QStringLiteral("SC"));
    EXPECT_EQ(m.Name_X(), QStringLiteral("HMS1      ")); // stored width, trailing blanks kept
    EXPECT_EQ(m.Acct(), QStringLiteral("10100"));
    EXPECT_EQ(m.Wa(), QStringLiteral("y"));
    // Fcodes picks single letters, counted from 1, out of the five-letter text that FurCodes
    // returns whole.
    EXPECT_EQ(m.Fcodes(2), QStringLiteral("B"));
    EXPECT_EQ(m.FurCodes(), QStringLiteral("AB   "));
    EXPECT_EQ(m.Src(), QStringLiteral("MID"));
    // The byte C9 is decoded as Windows-1252 into a Unicode letter, and 80 in the second comment
    // becomes the euro sign. Reading the bytes as UTF-8 or Latin-1 would fail one of the two
    // checks.
    EXPECT_EQ(m.Elmt(3), QString::fromUtf8("\u00c9L   "));
    EXPECT_EQ(m.Coment(2), QString::fromUtf8("Second comment \u20ac").leftJustified(50, QLatin1Char(' ')));
    EXPECT_FLOAT_EQ(m.Subqty(20), 42.0f);
    EXPECT_EQ(m.Po(), QStringLiteral("PO-1      "));
    EXPECT_FLOAT_EQ(m.Minuse(), 100.0f);
    EXPECT_EQ(m.R_ss(), QStringLiteral("42 "));
    // The text is the date at its stored width of nine, one blank, the five-character time and the
    // three-character seconds, with nothing between the last two. That gives two blanks after the
    // date and one at the end.
    EXPECT_EQ(m.DTrecd(), QStringLiteral("03/02/26  10:3542 "));
}

TEST_F(FenroTest, WritesTheSameBytesItRead) {
    // Two materials, so that the second one also checks the step of two records from one material
    // to the next.
    const QByteArray file = DataFile({HandMadeMaterial(), HandMadeMaterial()});
    ASSERT_TRUE(WriteAll(path("Fenro.tuq"), file));
    TFenroTuqs c;
    ASSERT_TRUE(c.Execute(path("Fenro.tuq"), false));
    ASSERT_TRUE(c.SaveToDataFile(path("out.tuq"), false));
    ExpectSameBytes(ReadAll(path("out.tuq")), file);
}

TEST_F(FenroTest, WritesFieldsSetInMemoryAtTheirOffsets) {
    TFenroTuqs c;
    TFenroTuq* m = c.Add();
    m->SetNptr(1);
    m->SetName_X(QStringLiteral("FeMn"));
    m->SetLot(QStringLiteral("H3301-LONG-LOT")); // longer than the field: cut to 10
    m->SetWa(QString());                         // one-letter field written as a blank
    m->SetAnal(30, -1.25f);
    m->SetElmt(30, QStringLiteral("Mn\t"));      // trailing control character becomes a space
    m->SetZyn_Lic_No(QStringLiteral("00ZZ9"));
    m->SetR_ss(QStringLiteral("07"));
    ASSERT_TRUE(c.SaveToDataFile(path("Fenro.tuq"), false));
    const QByteArray f = ReadAll(path("Fenro.tuq"));
    // The header plus two records for the single material. Below, r1 starts at byte 512 and r2 at
    // 1024, so the offsets can be compared with those of the hand-made layout.
    ASSERT_EQ(f.size(), 3 * 512);
    const QByteArray r1 = f.mid(512, 512), r2 = f.mid(1024, 512);
    EXPECT_EQ(uchar(r1[0]), 1);
    // The last array elements are checked at computed places: 42 + 29 * 4 = 158 for the value and,
    // further down, 90 + 29 * 5 = 235 for the element name.
    EXPECT_EQ(rec::getSingle(reinterpret_cast<const uchar*>(r1.constData()) + 158), -1.25f);
    EXPECT_EQ(r1.mid(499, 5), QByteArray("00ZZ9"));
    EXPECT_EQ(r1.mid(510, 2), QByteArray(2, '\0'));
    // The name is filled to ten bytes and the lot cut to ten, so the two fields meet without a gap
    // and neither spills into the next.
    EXPECT_EQ(r2.left(20), QByteArray("FeMn      H3301-LONG"));
    EXPECT_EQ(r2.mid(45, 1), QByteArray(" "));
    EXPECT_EQ(r2.mid(235, 5), QByteArray("Mn   "));
    EXPECT_EQ(r2.mid(509, 3), QByteArray("07 "));
    // Unset text fields are blanks, unset numbers zeros.
    EXPECT_EQ(r2.mid(455, 15), QByteArray(15, ' '));
    EXPECT_EQ(r1.mid(4, 4), QByteArray(4, '\0'));
}

TEST_F(FenroTest, EveryByteValueSurvivesLoadAndSave) {
    // Random bytes in both records; text fields end in a letter so that the save's own
    // normalisation (trailing blanks and control characters become spaces) does not apply.
    QRandomGenerator rng(4711);
    QByteArray m(1024, '\0');
    // The generator has a fixed seed, so each run works on the same bytes and a failure can be
    // repeated. Number fields stay random as well and have to come through unchanged.
    for (char& c : m) c = char(rng.bounded(256));
    // The spare bytes of the first record are saved as zeros, so random values there could not
    // survive and would fail the comparison.
    m[510] = m[511] = 0;
    // The layout description finds the last byte of each array element in text and letter fields.
    // For the first comment, record 1, offset 275, width 50, that is 512 + 275 + 49 = 836.
    for (const rec::FieldInfo& fi : rec::DescribeLayout<TFenroTuq>())
        if (fi.type == rec::FieldType::Text || fi.type == rec::FieldType::Letter)
            for (int e = 0; e < fi.count; ++e) m[fi.record * 512 + fi.offset + (e + 1) * fi.width - 1] = 'x';
    // And every byte value at least once inside the comment fields.
    for (int i = 0; i < 99; ++i) m[512 + 275 + i] = char((i * 3 + 128) % 256);
    // The loop above ran over the last byte of the first comment, so the closing letter has to be
    // put back; otherwise a blank or control character there could be changed by the save.
    m[512 + 275 + 49] = 'x';
    m[512 + 275 + 99] = 'x';
    QByteArray all;
    for (int i = 0; i < 256; ++i) all.append(char(i));
    const QByteArray file = DataFile({m});
    ASSERT_TRUE(WriteAll(path("Fenro.tuq"), file));
    TFenroTuqs c;
    ASSERT_TRUE(c.LoadFromDataFile(path("Fenro.tuq")));
    // Through QString and back as well: what an edit form would do.
    TFenroTuq* item = c.Items(0);
    // Setting a field to its own value forces a decoding to QString and an encoding back to bytes,
    // which a plain load and save need not do.
    for (int i = 1; i <= 2; ++i) item->SetComent(i, item->Coment(i));
    item->SetLname(item->Lname());
    ASSERT_TRUE(c.SaveToDataFile(path("Fenro.tuq"), false));
    ExpectSameBytes(ReadAll(path("Fenro.tuq")), file);

    // A text of all 256 byte values survives decoding and encoding too.
    TFenroTuq t;
    t.SetComent(1, platform::fromAnsi(all.mid(0x21, 50)));
    EXPECT_EQ(platform::toAnsi(t.Coment(1)), all.mid(0x21, 50));
}

// A material is held as the bytes it was read as. A text field still reads as it did field
// by field: a loaded one its whole stored width (zeros included), a set one the value as given
// (cut to the width) until the save fills it with blanks, an unset one in a new material as
// empty; copies read the same, and a reload reads the file again.
TEST_F(FenroTest, TextsReadAsLoadedOrAsGivenAndAreSavedFilled) {
    QByteArray m = HandMadeMaterial();
    // The explicit length of 10 is needed because the literal contains zeros; without it the array
    // would end after "L7".
    m.replace(512 + 10, 10, QByteArray("L7\0\0\0\0\0\0\0\0", 10)); // Lot: zeros after the text
    ASSERT_TRUE(WriteAll(path("Fenro.tuq"), DataFile({m})));
    TFenroTuqs c;
    ASSERT_TRUE(c.LoadFromDataFile(path("Fenro.tuq")));
    TFenroTuq* item = c.Items(0);
    EXPECT_EQ(item->Lot(), QString::fromLatin1("L7\0\0\0\0\0\0\0\0", 10));
    EXPECT_EQ(item->Name_X(), QStringLiteral("HMS1      "));

    // given is what the setter receives, reads what the getter returns straight afterwards, and
    // saved the ten bytes in the file. "Mn" followed by a tab keeps its tab in memory and loses it
    // only in the file.
    struct Case {
        QString given, reads;
        QByteArray saved;
    };
    const Case cases[] = {
        {QStringLiteral("FeMn"), QStringLiteral("FeMn"), "FeMn      "},
        {QStringLiteral("ABCDEFGHIJKL"), QStringLiteral("ABCDEFGHIJ"), "ABCDEFGHIJ"},
        {QStringLiteral("Mn\t"), QStringLiteral("Mn\t"), "Mn        "},
        {QStringLiteral("TEN CHARS\t"), QStringLiteral("TEN CHARS\t"), "TEN CHARS "},
        {QString(), QString(), "          "},
        {QStringLiteral("\u00C9CLAT"), QStringLiteral("\u00C9CLAT"), "\xC9" "CLAT     "},
    };
    for (const Case& k : cases) {
        TFenroTuq fresh;
        EXPECT_EQ(fresh.Name_X(), QString());
        // The same value goes into a loaded material, whose field already holds ten characters,
        // and into a new one. Both must read alike, so nothing of the longer old text may shine
        // through after a shorter one is set.
        for (TFenroTuq* t : {item, &fresh}) {
            t->SetName_X(k.given);
            EXPECT_EQ(t->Name_X(), k.reads) << k.given.toStdString();
            TFenroTuq copy;
            copy.Assign(*t);
            EXPECT_EQ(copy.Name_X(), k.reads) << k.given.toStdString();
        }
        ASSERT_TRUE(c.SaveToDataFile(path("out.tuq"), false));
        // The name is the first field of the material's second record, after the header and the
        // first record: 2 * 512 = 1024. The lot follows ten bytes later at 1034.
        EXPECT_EQ(ReadAll(path("out.tuq")).mid(1024, 10), k.saved) << k.given.toStdString();
        TFenroTuqs one;
        *one.Add() = fresh;
        ASSERT_TRUE(one.SaveToDataFile(path("new.tuq"), false));
        EXPECT_EQ(ReadAll(path("new.tuq")).mid(1024, 10), k.saved) << k.given.toStdString();
        EXPECT_EQ(ReadAll(path("new.tuq")).mid(1034, 10), QByteArray(10, ' ')); // the unset lot
    }
    // Saved, the lot's zeros are blanks; the collection still reads them as loaded.
    EXPECT_EQ(ReadAll(path("out.tuq")).mid(1034, 10), QByteArray("L7        "));
    // Filling with blanks happens on the way to the file and does not alter the material in
    // memory, so the zeros are still there until the reload further down.
    EXPECT_EQ(item->Lot(), QString::fromLatin1("L7\0\0\0\0\0\0\0\0", 10));
    ASSERT_TRUE(c.LoadFromDataFile(path("out.tuq")));
    // After the reload the field has its full stored width: the five letters of the last case
    // followed by five blanks.
    EXPECT_EQ(c.Items(0)->Name_X(), QStringLiteral("\u00C9CLAT     "));
    EXPECT_EQ(c.Items(0)->Lot(), QStringLiteral("L7        "));
}

TEST(FenroRecord, Accessors) {
    TFenroTuq m;
    m.SetNel(3);
    m.SetElmt(1, QStringLiteral("C    "));
    m.SetElmt(2, QStringLiteral("Cu*"));
    m.SetElmt(3, QStringLiteral("FE"));
    m.SetAnal(1, 0.1f);
    m.SetAnal(2, 0.25f);
    m.SetAnal(3, 3.0f);
    m.SetBal(QStringLiteral("fe"));
    m.SetBalan(96.0f);
    // The balance element wins even when it is listed among the elements.
    EXPECT_FLOAT_EQ(m.ValByElmt(QStringLiteral("Fe")), 96.0f);
    // The search for a value passes over the trailing star, so "cu" finds "Cu*", but ElmtIdx wants
    // the star to be given. ElmtIdx counts from 1, and its 0 means not found.
    EXPECT_FLOAT_EQ(m.ValByElmt(QStringLiteral("cu")), 0.25f);
    EXPECT_EQ(m.ElmtIdx(QStringLiteral("cu")), 0);
    EXPECT_EQ(m.ElmtIdx(QStringLiteral("cu*")), 2);
    EXPECT_EQ(m.ElmtIdx(QStringLiteral(" c ")), 1);
    EXPECT_FLOAT_EQ(m.ValByElmt(QStringLiteral("Ni")), 0.0f);
    // Elements past Nel do not count.
    m.SetElmt(4, QStringLiteral("NI"));
    m.SetAnal(4, 1.0f);
    // Nel is 3, so the fourth name and value are ignored although both are filled in; the result
    // is the same 0 as for an element that is not listed.
    EXPECT_FLOAT_EQ(m.ValByElmt(QStringLiteral("Ni")), 0.0f);

    m.SetQuant(500);
    m.SetRes(120);
    // With Punit at its initial value the weight is what remains of the stock, 500 - 120 = 380.
    // Once Punit is 2, that number is returned instead and the quantities no longer matter.
    EXPECT_FLOAT_EQ(m.UnitWeight(), 380.0f);
    m.SetPunit(2);
    EXPECT_FLOAT_EQ(m.UnitWeight(), 2.0f);

    m.SetWa(QStringLiteral("Y"));
    EXPECT_TRUE(m.AvailForUse());
    EXPECT_EQ(m.AvailForUseYN(), QStringLiteral("Y-es"));
    // Reading accepts a capital Y, while the setter stores a small n for False.
    m.SetAvailForUse(false);
    EXPECT_EQ(m.Wa(), QStringLiteral("n"));
    EXPECT_EQ(m.AvailForUseYN(), QStringLiteral("N-o"));

    // The array getters and setters check their index and count from 1: twenty lots, thirty
    // analysis values, five furnace codes. The last valid index, 20 for Ecost, must not throw.
    EXPECT_THROW(m.Sublot(21), ERangeError);
    EXPECT_THROW(m.Coment(0), ERangeError);
    EXPECT_THROW(m.SetAnal(31, 1), ERangeError);
    EXPECT_THROW(m.Fcodes(6), ERangeError);
    EXPECT_NO_THROW(m.Ecost(20));
}

TEST_F(FenroTest, ReceivedDateAndTimeAfterSaveAndReload) {
    TFenroTuqs c;
    TFenroTuq* m = c.Add();
    m->SetNptr(1);
    m->SetDrec(QStringLiteral("03/02/26"));
    m->SetR_Time(QStringLiteral("10:35"));
    m->SetR_ss(QStringLiteral("42"));
    // The save fills the date and the seconds with blanks, and the reload brings them back at full
    // width. The expected text depends on that, since the values set above are shorter than their
    // fields.
    ASSERT_TRUE(c.SaveToDataFile(path("Fenro.tuq"), false));
    TFenroTuqs back;
    ASSERT_TRUE(back.LoadFromDataFile(path("Fenro.tuq")));
    EXPECT_EQ(back.Items(0)->DTrecd(), QStringLiteral("03/02/26  10:3542 "));
    EXPECT_EQ(back.Items(0)->TRecd(), QStringLiteral("10:3542 "));
}

// ---- loading and saving, bad input ----

TEST_F(FenroTest, LoadsWhatCanBeReadFromShortAndOddFiles) {
    // One collection is used for every file, so each load must also replace the items and the flag
    // left by the one before.
    TFenroTuqs c;
    struct Case {
        const char* file;
        QByteArray bytes;
        bool result;
        int count;
    } cases[] = {
        {"zero.tuq", QByteArray(), true, 0},
        {"header.tuq", rec::MakeHeader(512), false, 0},
        {"header1.tuq", rec::MakeHeader(512) + QByteArray(512, 'x'), false, 0},
        {"three.tuq", DataFile({HandMadeMaterial()}) + QByteArray(512, 'x'), true, 1},
        {"partial.tuq", DataFile({HandMadeMaterial()}) + HandMadeMaterial().left(700), true, 1},
        {"oddheader.tuq", QByteArray(512, '\x55') + HandMadeMaterial(), true, 1},
        {"short.tuq", QByteArray(100, '\x01'), true, 0},
    };
    // The header's content is not checked, and whole spare records are dropped without a word. A
    // header with no complete material after it gives False, while a file of no bytes or shorter
    // than the header gives True with no items.
    for (const Case& k : cases) {
        ASSERT_TRUE(WriteAll(path(k.file), k.bytes));
        EXPECT_EQ(c.LoadFromDataFile(path(k.file)), k.result) << k.file;
        EXPECT_EQ(c.Count(), k.count) << k.file;
        EXPECT_EQ(c.IsLoaded, k.result) << k.file;
        EXPECT_EQ(c.FileName, path(k.file)) << k.file;
    }
    // Bytes that do not make a whole record are reported, once per load.
    const QString cut = QStringLiteral("Error reading %1: %2 bytes at the end do not make a whole record; they are left out.");
    // Two of the seven files end in the middle of a record. The partial one has 700 bytes after
    // its first material, one full record and 700 - 512 = 188 bytes; the short one is reported
    // with all its 100.
    EXPECT_EQ(dlg->texts(), (QStringList{cut.arg(path("partial.tuq")).arg(700 - 512), cut.arg(path("short.tuq")).arg(100)}));
}

TEST_F(FenroTest, MissingFileMessageOrSilence) {
    TFenroTuqs c;
    ASSERT_TRUE(WriteAll(path("Fenro.tuq"), DataFile({HandMadeMaterial()})));
    ASSERT_TRUE(c.Execute(path("Fenro.tuq"), false));
    // The failed call must not disturb the collection already loaded, so a good file is read first
    // and its name and flag are checked afterwards.
    EXPECT_FALSE(c.Execute(path("none.tuq"), false));
    EXPECT_EQ(dlg->texts(), QStringList{QStringLiteral("ERROR: File \"%1\" does not exist.  Cannot continue").arg(path("none.tuq"))});
    // FileName and IsLoaded stay as they were.
    EXPECT_EQ(c.FileName, path("Fenro.tuq"));
    EXPECT_TRUE(c.IsLoaded);
    dlg->clear();
    EXPECT_FALSE(c.LoadFromDataFile(path("none.tuq"), true));
    EXPECT_EQ(dlg->count(), 0);
}

TEST_F(FenroTest, AFolderInPlaceOfTheDataFileIsAReadError) {
    // A folder gets past the check for existence, so the error comes from the reading and has its
    // own text after the file name.
    ASSERT_TRUE(QDir(tmp.path()).mkdir(QStringLiteral("Fenro.tuq")));
    TFenroTuqs c;
    EXPECT_FALSE(c.LoadFromDataFile(path("Fenro.tuq")));
    ASSERT_EQ(dlg->count(), 1);
    EXPECT_TRUE(dlg->texts()[0].startsWith(QStringLiteral("Error reading %1: ").arg(path("Fenro.tuq"))));
    EXPECT_FALSE(c.IsLoaded);
}

TEST_F(FenroTest, FindsTheFileInAnotherLetterCase) {
    ASSERT_TRUE(WriteAll(path("FENRO.TUQ"), DataFile({HandMadeMaterial()})));
    TFenroTuqs c;
    EXPECT_TRUE(c.LoadFromDataFile(path("Fenro.tuq")));
    EXPECT_EQ(c.Count(), 1);
}

TEST_F(FenroTest, OverwriteQuestion) {
    const QByteArray old = DataFile({HandMadeMaterial()});
    ASSERT_TRUE(WriteAll(path("Fenro.tuq"), old));
    TFenroTuqs c;
    *c.Add() = Material("NEW", "1");
    // The answer has to be in place before the save asks. No returns False with the file
    // untouched; Yes lets the same save replace it.
    dlg->answers = {platform::Answer::No};
    EXPECT_FALSE(c.SaveToDataFile(path("Fenro.tuq"), true));
    EXPECT_EQ(dlg->texts().last(),
              QStringLiteral("File \"%1\" already exist.  Do you want to overwrite it?").arg(path("Fenro.tuq")));
    EXPECT_EQ(ReadAll(path("Fenro.tuq")), old);
    dlg->answers = {platform::Answer::Yes};
    EXPECT_TRUE(c.SaveToDataFile(path("Fenro.tuq"), true));
    EXPECT_NE(ReadAll(path("Fenro.tuq")), old);
    // A name made of blanks is refused even without the overwrite question.
    EXPECT_FALSE(c.SaveToDataFile(QStringLiteral("   "), false));
}

TEST_F(FenroTest, AFailedSaveLeavesTheOldFileAndSaysSo) {
    TFenroTuqs c;
    *c.Add() = Material("A", "1");
    EXPECT_FALSE(c.SaveToDataFile(path("no/folder/Fenro.tuq"), false));
    EXPECT_EQ(dlg->texts().last(), QStringLiteral("Error writing %1.").arg(path("no/folder/Fenro.tuq")));
    // The folder stands where the file should go. The save has to fail without removing it, which
    // the last check confirms.
    ASSERT_TRUE(QDir(tmp.path()).mkdir(QStringLiteral("Fenro.tuq")));
    EXPECT_FALSE(c.SaveToDataFile(path("Fenro.tuq"), false));
    EXPECT_TRUE(QFileInfo(path("Fenro.tuq")).isDir());
}

TEST_F(FenroTest, AFullDiskLeavesTheOldPairAsItWas) {
    TFenroTuqs c;
    for (int i = 0; i < 5; ++i) *c.Add() = Material("M", QByteArray::number(i).constData());
    ASSERT_TRUE(c.SaveToDataAndPtrFile(path("Fenro.tuq"), path("Matptr.tuq")));
    const QByteArray data = ReadAll(path("Fenro.tuq"));
    const QByteArray ptr = ReadAll(path("Matptr.tuq"));
    // With 3000 materials of 1024 bytes the data file would need about 3 MB, so the write breaks
    // off at the limit of 1,048,576 bytes, well after it has begun.
    for (int i = 5; i < 3000; ++i) *c.Add() = Material("M", QByteArray::number(i).constData());
    {
        FileSizeLimit disk(1 << 20); // the data file would be 3 MB
        EXPECT_FALSE(c.SaveToDataAndPtrFile(path("Fenro.tuq"), path("Matptr.tuq")));
    }
    EXPECT_EQ(dlg->texts().last(), QStringLiteral("Error writing %1.").arg(path("Fenro.tuq")));
    EXPECT_EQ(ReadAll(path("Fenro.tuq")), data);
    EXPECT_EQ(ReadAll(path("Matptr.tuq")), ptr);
    // Hidden files are counted too, because a temporary file may carry a name that an ordinary
    // listing leaves out. Only the old data file and the old pointer file may remain.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden).size(), 2); // no temporary left
}

TEST_F(FenroTest, AnEmptyCollectionWritesTheHeaderAloneAndReturnsFalse) {
    TFenroTuqs c;
    // False does not mean here that nothing was written. The result matches the loader, which also
    // returns False for a header with no material behind it.
    EXPECT_FALSE(c.SaveToDataFile(path("Fenro.tuq"), false));
    EXPECT_EQ(ReadAll(path("Fenro.tuq")), rec::MakeHeader(512));
}

// ---- the collection ----

TEST_F(FenroTest, RebuiltPointerFileHasBlankEntriesForDeletedMaterials) {
    TFenroTuqs c;
    *c.Add() = Material("HMS1", "L1", "10100");
    *c.Add() = Material("GONE", "L2", "10100", 0);
    *c.Add() = Material("FEMN", "H3", "10300");
    ASSERT_TRUE(c.SaveToDataAndPtrFile(path("Fenro.tuq"), path("Matptr.tuq")));
    // Three materials of two records each and the header make seven records; the deleted material
    // is written like the others.
    EXPECT_EQ(ReadAll(path("Fenro.tuq")).size(), 512 * 7);
    const QByteArray p = ReadAll(path("Matptr.tuq"));
    // Pointer entries come in blocks of 400 with twenty to a record, so one block takes twenty
    // records after the header.
    ASSERT_EQ(p.size(), 512 * 21);
    // Each record holds columns of twenty entries: names from 0, lots from 200, accounts from 400.
    // The third material stands at name offset 20, so its place in the pointer file equals its
    // place in the data file; that is why the deleted one leaves a gap.
    EXPECT_EQ(p.mid(512, 30), QByteArray("HMS1                FEMN      "));
    EXPECT_EQ(p.mid(512 + 200, 30), QByteArray("L1                  H3        "));
    EXPECT_EQ(p.mid(512 + 400, 15), QByteArray("10100     10300"));
    TMatPtrTuqs ptrs;
    ASSERT_TRUE(ptrs.LoadFromDataFile(path("Matptr.tuq"), false));
    ASSERT_EQ(ptrs.Count(), 400);
    EXPECT_TRUE(ptrs.Items(1)->IsBlank());
    for (int i = 3; i < 400; ++i) ASSERT_TRUE(ptrs.Items(i)->IsBlank()) << i;
    // The deleted material keeps its place and its data in the data file.
    TFenroTuqs back;
    ASSERT_TRUE(back.LoadFromDataFile(path("Fenro.tuq")));
    EXPECT_EQ(back.Count(), 3);
    EXPECT_EQ(back.Items(1)->Name_X(), QStringLiteral("GONE      "));
    EXPECT_EQ(back.Items(1)->Nptr(), 0);
}

TEST_F(FenroTest, PointerFileLeavesAtLeastTwoBlankEntries) {
    struct Case {
        int items;
        int entries;
    } cases[] = {{1, 400}, {398, 400}, {399, 800}, {400, 800}, {798, 800}, {799, 1200}};
    // The number of entries is the smallest multiple of 400 that is at least the number of
    // materials plus two. 398 materials still fit one block, as 398 + 2 = 400, but 399 need a
    // second.
    for (const Case& k : cases) {
        TFenroTuqs c;
        for (int i = 0; i < k.items; ++i) *c.Add() = Material("M", QByteArray::number(i).constData());
        ASSERT_TRUE(c.SaveToDataAndPtrFile(path("Fenro.tuq"), path("Matptr.tuq"))) << k.items;
        EXPECT_EQ(ReadAll(path("Matptr.tuq")).size(), 512 * (1 + k.entries / 20)) << k.items;
    }
}

TEST_F(FenroTest, APairSaveThatFailsLeavesBothFilesAsTheyWere) {
    TFenroTuqs c;
    *c.Add() = Material("HMS1", "L1");
    ASSERT_TRUE(c.SaveToDataAndPtrFile(path("Fenro.tuq"), path("Matptr.tuq")));
    const QByteArray data = ReadAll(path("Fenro.tuq"));
    const QByteArray ptr = ReadAll(path("Matptr.tuq"));

    // The pointer file cannot be written: the data file is not replaced either.
    *c.Add() = Material("FEMN", "H3");
    // The added material makes the new data file differ from the old one, so equal bytes
    // afterwards prove that it was not replaced before the pointer file failed.
    EXPECT_FALSE(c.SaveToDataAndPtrFile(path("Fenro.tuq"), path("nofolder/Matptr.tuq")));
    EXPECT_EQ(dlg->texts().last(), QStringLiteral("Error writing %1.").arg(path("nofolder/Matptr.tuq")));
    EXPECT_EQ(ReadAll(path("Fenro.tuq")), data);

    // The data file cannot be written: the pointer file is not touched.
    EXPECT_FALSE(c.SaveToDataAndPtrFile(path("nofolder/Fenro.tuq"), path("Matptr.tuq")));
    EXPECT_EQ(ReadAll(path("Matptr.tuq")), ptr);

    // No materials: the data file gets its header alone, the result is False and the pointer
    // file stays as it was.
    TFenroTuqs empty;
    // An empty collection is the exception to the rule that a False result leaves both files
    // alone: the data file has been replaced, and just the pointer file keeps its old content.
    EXPECT_FALSE(empty.SaveToDataAndPtrFile(path("Fenro.tuq"), path("Matptr.tuq")));
    EXPECT_EQ(ReadAll(path("Fenro.tuq")), rec::MakeHeader(512));
    EXPECT_EQ(ReadAll(path("Matptr.tuq")), ptr);
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden).size(), 2); // no temporary left
}

TEST_F(FenroTest, ReclaimsOnlyAHoleBeforeTheLastUsedEntry) {
    struct Case {
        QStringList ptrs;
        int expected;
    } cases[] = {
        {{"A", "", "B", ""}, 1},
        {{"A", "B", "", ""}, -1},
        {{"", "", "C"}, 0},
        {{}, -1},
    };
    TFenroTuqs c;
    // The expected index counts from 0. A blank entry qualifies when a used one comes after it;
    // the blank tail of the block is free room for appending and gives -1, as an empty or missing
    // pointer file does.
    for (const Case& k : cases) {
        WritePointers(path("Matptr.tuq"), k.ptrs);
        EXPECT_EQ(c.ReclaimIndexFromPtrs(path("Matptr.tuq")), k.expected) << k.ptrs.join(',').toStdString();
    }
    EXPECT_EQ(c.ReclaimIndexFromPtrs(path("none.tuq")), -1);
    EXPECT_EQ(dlg->count(), 0);
}

TEST_F(FenroTest, SessionListGivesEveryNewMaterialItsOwnPlace) {
    WritePointers(path("Matptr.tuq"), {"A", "", "B", "", "C"});
    TFenroTuqs c;
    // The names in small letters mark deleted materials: the comparison with 'a' gives them Nptr
    // 0, so x and y stand at places 1 and 3, where the pointer file has its blanks.
    for (const char* n : {"A", "x", "B", "y", "C"}) *c.Add() = Material(n, "L", "1", n[0] >= 'a' ? 0 : 1);
    QStringList session;
    TFenroTuq* dest = nullptr;
    TFenroTuq n1 = Material("N1", "L"), n2 = Material("N2", "L"), n3 = Material("N3", "L");
    // The number returned has two meanings: the index from 0 when a place is reused, and the new
    // Count when the material is appended. Hence 1, then 3, then 6, where the last one lies at
    // index 5.
    EXPECT_EQ(c.AddFenroItem(path("Matptr.tuq"), n1, session, dest), 1);
    EXPECT_EQ(dest, c.Items(1));
    EXPECT_EQ(c.AddFenroItem(path("Matptr.tuq"), n2, session, dest), 3);
    EXPECT_EQ(c.AddFenroItem(path("Matptr.tuq"), n3, session, dest), 6);
    EXPECT_EQ(dest, c.Items(5));
    // Reused places are noted in the session list, since the pointer file on disk still shows them
    // blank; without the list the second material would land on the first. The appended one is not
    // noted.
    EXPECT_EQ(session, (QStringList{"1", "3"}));
    EXPECT_EQ(c.Items(3)->Name_X(), QStringLiteral("N2"));
    EXPECT_EQ(c.Items(3)->Nptr(), 1);
    // Form 4: the same without the place handed back. The pointer file on disk still shows
    // place 3 blank, but N2 lives there now: the materials win and N4 is appended.
    QStringList other{"1"};
    TFenroTuq n4 = Material("N4", "L");
    EXPECT_EQ(c.AddFenroItem(path("Matptr.tuq"), n4, other), 7);
    EXPECT_EQ(c.Items(3)->Name_X(), QStringLiteral("N2"));
    EXPECT_EQ(dlg->count(), 0);
}

TEST_F(FenroTest, TheFiveFormsOfAddingAMaterial) {
    WritePointers(path("Matptr.tuq"), {"A", "B", "C"});
    TFenroTuqs c;
    for (const char* n : {"A", "B", "C"}) *c.Add() = Material(n, "L");

    // Form 1: appended, the result is the new Count; the material given leaves live.
    TFenroTuq m = Material("D", "L", "1", 0);
    EXPECT_EQ(c.AddFenroItem(path("Matptr.tuq"), m), 4);
    // The caller's own material was passed with Nptr 0 and comes back with 1, so the call changes
    // its argument as well as the collection.
    EXPECT_EQ(m.Nptr(), 1);
    EXPECT_EQ(c.Items(3)->Name_X(), QStringLiteral("D"));

    // Form 2: Dest is the place, live.
    TFenroTuq* dest = nullptr;
    TFenroTuq e = Material("E", "L", "1", 0);
    EXPECT_EQ(c.AddFenroItem(path("Matptr.tuq"), e, dest), 5);
    ASSERT_EQ(dest, c.Items(4));
    EXPECT_EQ(dest->Nptr(), 1);

    // Form 3: nothing copied; an append gives an empty item and Idx -1.
    int idx = 99;
    EXPECT_EQ(c.AddFenroItem(path("Matptr.tuq"), idx, dest), 6);
    EXPECT_EQ(idx, -1);
    ASSERT_EQ(dest, c.Items(5));
    EXPECT_TRUE(dest->Name_X().isEmpty());
    // ... and a reuse gives the place and its index.
    WritePointers(path("Matptr.tuq"), {"A", "", "C"});
    // A blank in the pointer file is not enough for a reuse; the material at that place must be
    // deleted as well, so the data and the pointer file have to agree.
    c.Items(1)->SetNptr(0); // B deleted
    EXPECT_EQ(c.AddFenroItem(path("Matptr.tuq"), idx, dest), 1);
    EXPECT_EQ(idx, 1);
    EXPECT_EQ(dest, c.Items(1));
    EXPECT_EQ(dest->Name_X(), QStringLiteral("B")); // the old data stays until the caller fills it

    // Form 1 over a reused place.
    TFenroTuq f = Material("F", "L");
    EXPECT_EQ(c.AddFenroItem(path("Matptr.tuq"), f), 1);
    EXPECT_EQ(c.Items(1)->Name_X(), QStringLiteral("F"));
    EXPECT_EQ(dlg->count(), 0);
}

TEST_F(FenroTest, APointerFileListingMorePlacesThanTheDataFileHasIsRefused) {
    // The last used entry is at index 4 and there is a hole at 3, but the collection has a single
    // material. Reusing the hole would reach past its end.
    WritePointers(path("Matptr.tuq"), {"A", "B", "C", "", "E"});
    TFenroTuqs c;
    *c.Add() = Material("A", "L");
    TFenroTuq m = Material("N", "L");
    // The pointer starts at a real item to prove that the refusal clears it. The result is -1 and
    // nothing is added, so a caller that checks either one will not write into a wrong material.
    TFenroTuq* dest = c.Items(0);
    EXPECT_EQ(c.AddFenroItem(path("Matptr.tuq"), m, dest), -1);
    EXPECT_EQ(dest, nullptr);
    EXPECT_EQ(c.Count(), 1);
    ASSERT_EQ(dlg->count(), 1);
    EXPECT_EQ(dlg->shown[0].kind, platform::MsgKind::Error);
    EXPECT_EQ(dlg->texts()[0], QStringLiteral("ERROR: Failed Reclaiming Data: File %1.  Cannot continue").arg(path("Matptr.tuq")));
}

TEST_F(FenroTest, LookupsPassOverDeletedMaterials) {
    TFenroTuqs c;
    *c.Add() = Material("HMS1", "L1", "1", 0);
    *c.Add() = Material("HMS1", "L1");
    *c.Add() = Material("Fe", "L2");
    c.Items(0)->SetZyn_Lic_No(QStringLiteral("00A01"));
    c.Items(2)->SetZyn_Lic_No(QStringLiteral("00A01"));
    // Saving and reloading gives the names and lots their filling blanks, so the lookups below
    // have to match "l1" against a field of ten characters.
    ASSERT_TRUE(c.SaveToDataFile(path("Fenro.tuq"), false));
    ASSERT_TRUE(c.LoadFromDataFile(path("Fenro.tuq")));

    // The deleted first material has the same name and lot as the second, so index 1 shows that it
    // was passed over. The licence number is shared in the same way between places 0 and 2.
    EXPECT_EQ(c.GetIndexOfMatLot(QStringLiteral("hms1"), QStringLiteral("l1")), 1);
    EXPECT_EQ(c.ItemsByNameLot(QStringLiteral("HMS1  "), QStringLiteral("L1")), c.Items(1));
    EXPECT_EQ(c.ItemsByName(QStringLiteral("FE")), c.Items(2));
    EXPECT_EQ(c.ItemByLicenseNo(QStringLiteral("00a01")), c.Items(2));
    EXPECT_EQ(c.ItemsByName(QStringLiteral("Cu")), nullptr);
    EXPECT_EQ(c.GetIndexOfMatLot(QStringLiteral("Fe"), QStringLiteral("L1")), -1);
    EXPECT_EQ(c.UsedCount(), 2);
    // Record numbers count the header as 0 and each material takes two records, so the one at
    // index i starts at 1 + 2 * i: index 2 is record 5.
    EXPECT_EQ(c.ItemsByIrec(5), c.Items(2));
    EXPECT_THROW(c.Items(3), EListError);

    TFenroTuq copy;
    // The caller gets a copy that can be edited freely. Nothing reaches the collection until
    // UpdateFenroItem writes it over a place, and that may be a different one, here 0.
    c.ItemsByIndex(2, copy);
    EXPECT_EQ(copy.Name_X(), QStringLiteral("Fe        "));
    copy.SetLot(QStringLiteral("L9"));
    c.UpdateFenroItem(copy, 0);
    EXPECT_EQ(c.Items(0)->Lot(), QStringLiteral("L9"));
}

TEST(FenroCollection, UsedElementList) {
    TFenroTuqs c;
    EXPECT_EQ(c.U_ElCnt(), 0);
    TFenroTuq* a = c.Add();
    a->SetNel(2);
    a->SetElmt(1, QStringLiteral("MN"));
    a->SetElmt(2, QStringLiteral("C"));
    a->SetElmt(3, QStringLiteral("NI")); // past Nel: not used
    a->SetBal(QStringLiteral("FE"));
    TFenroTuq* b = c.Add();
    b->SetNptr(0); // deleted materials count too
    b->SetNel(2);
    b->SetElmt(1, QStringLiteral("C"));
    b->SetElmt(2, QStringLiteral("cr"));
    b->SetBal(QStringLiteral("FE"));
    // Four names are left: elements up to Nel and the balance elements of both materials, with C
    // and FE counted once though each occurs twice.
    EXPECT_EQ(c.U_ElCnt(), 4);
    QStringList l;
    for (int i = 0; i < 4; ++i) l << c.U_El(i);
    // The list is sorted by character code, so the capitals come first and "cr" last, and the
    // names keep the letter case in which they were stored.
    EXPECT_EQ(l, (QStringList{"C", "FE", "MN", "cr"}));
    EXPECT_THROW(c.U_El(4), EListError);
}

TEST(FenroCollection, MatClrEmptiesAMaterialForReuse) {
    TFenroTuq m;
    m.SetNptr(1);
    m.SetCost(3);
    m.SetAnal(7, 1.5f);
    m.SetName_X(QStringLiteral("HMS1"));
    // The last element slot is filled although Nel was not raised, so the check after the call
    // shows that clearing does not stop at Nel.
    m.SetElmt(30, QStringLiteral("NI"));
    m.SetN_dummy(9);
    m.SetEcost(3, 2.5f);
    m.SetBcost(4);
    m.SetMfp2(5);
    // The vendor text starts with question marks and ends up as an empty vendor; the second call
    // below, with ACME, shows that an ordinary name is stored.
    TFenroTuqs::MatClr(m, QStringLiteral("SC"), QStringLiteral("??????AB"));
    // A cleared material counts as deleted until a caller makes it live again. Not everything
    // becomes zero or empty: some numbers get a starting value and several one-letter fields are
    // set to a small n.
    EXPECT_EQ(m.Nptr(), 0);
    EXPECT_EQ(m.Cost(), 0);
    EXPECT_EQ(m.Anal(7), 0);
    EXPECT_FLOAT_EQ(m.Ocost(), 0.00001f);
    EXPECT_EQ(m.Punit(), 1);
    EXPECT_EQ(m.Analm(), 1);
    EXPECT_TRUE(m.Name_X().isEmpty());
    EXPECT_TRUE(m.Elmt(30).isEmpty());
    EXPECT_EQ(m.Mtype(), QStringLiteral("SC"));
    EXPECT_TRUE(m.Vendor().isEmpty());
    EXPECT_EQ(m.Runits(), QStringLiteral("n"));
    EXPECT_EQ(m.Wa(), QStringLiteral("n"));
    EXPECT_EQ(m.Star(), QStringLiteral("n"));
    // Left as they were.
    EXPECT_EQ(m.N_dummy(), 9);
    EXPECT_FLOAT_EQ(m.Ecost(3), 2.5f);
    EXPECT_EQ(m.Bcost(), 4);
    EXPECT_EQ(m.Mfp2(), 5);
    TFenroTuqs::MatClr(m, QString(), QStringLiteral("ACME"));
    EXPECT_EQ(m.Vendor(), QStringLiteral("ACME"));
}
