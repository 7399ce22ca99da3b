// The grade files: grdptr.tuq (50-byte entries) and grddat.tuq (fifteen 512-byte records
// per grade), their collections, the stage accessors and the element queries.
#include "SampleInstall.h"
#include "TestSupport.h"
#include "records/uGrdDatTuq.h"
#include "records/uGrdPtrTuq.h"
#include "util/uJxUtils.h"

#include <QDir>
#include <csignal>
#include <map>
#include <set>
#include <sys/resource.h>

using testing_support::ReadAll;
using testing_support::TempDirTest;
using testing_support::WriteAll;

namespace {

// ---- a file image laid out by hand ----

class Image {
public:
    // The first three bytes mark the header record: 247, then the record length with its low byte
    // first. A length of 512 gives 247, 0, 2 and a length of 50 gives 247, 50, 0. The records
    // argument counts the header, so two grades need 1 + 2 * 15 = 31 records. All other bytes
    // start as zero, which is what the byte comparisons expect in unused space.
    Image(int recordLength, int records) : m_R(recordLength), m_b(recordLength * records, '\0') {
        m_b[0] = char(247);
        m_b[1] = char(recordLength & 0xff);
        m_b[2] = char(recordLength >> 8);
    }
    // Text of a field of width w: the bytes, then spaces.
    void text(int record, int off, int w, const QByteArray& v) {
        char* p = at(record, off);
        // The whole field is blanked before the copy, so a short value ends in spaces rather than
        // in the zero bytes the image starts with. A value longer than w is cut to w and cannot
        // run into the next field.
        std::memset(p, ' ', size_t(w));
        std::memcpy(p, v.constData(), size_t(std::min<qsizetype>(v.size(), w)));
    }
    // The number goes out low byte first whatever the byte order of the machine. Going through
    // quint32 makes the shifts well defined for negative numbers: -12345 is 0xFFFFCFC7 and is laid
    // as C7 CF FF FF.
    void i32(int record, int off, qint32 v) {
        const quint32 u = quint32(v);
        char* p = at(record, off);
        for (int k = 0; k < 4; ++k)
            p[k] = char((u >> (8 * k)) & 0xff);
    }
    // The bits of the float are copied, not its value converted, and then laid like an integer.
    // For example 0.125f has the bits 0x3E000000 and becomes 00 00 00 3E.
    void f32(int record, int off, float v) {
        quint32 u;
        std::memcpy(&u, &v, 4);
        i32(record, off, qint32(u));
    }
    // Unlike text(), this neither pads nor cuts: exactly v.size() bytes are laid and what follows
    // keeps its zeros. The caller must see to it that the bytes fit in the image.
    void raw(int record, int off, const QByteArray& v) {
        std::memcpy(at(record, off), v.constData(), size_t(v.size()));
    }
    const QByteArray& bytes() const { return m_b; }

private:
    // Record 0 is the header, so the first data record is 1. The offset counts from 0 within the
    // record, and no bounds are checked here.
    char* at(int record, int off) { return m_b.data() + qsizetype(record) * m_R + off; }
    int m_R;
    QByteArray m_b;
};

// ---- every field of a grade, with its place in the grade's records (1-based) ----

struct TextField {
    const char* name;
    // Pointers to the setter and getter let one table row drive filling, laying and checking, so a
    // field added to the table is covered by all three helpers at once.
    void (TGrdDatTuq::*set)(const QString&);
    QString (TGrdDatTuq::*get)() const;
    // The record counts from 1 within the grade, while the offset counts from 0 within that
    // record.
    int rec, off, width;
    const char* value;
};
// Integer fields take four bytes each, so no width is held. Their value is the same for every
// seed, unlike the other kinds of field.
struct IntField {
    const char* name;
    void (TGrdDatTuq::*set)(qint32);
    qint32 (TGrdDatTuq::*get)() const;
    int rec, off;
    qint32 value;
};
// The value is for seed 0; the helpers add the seed to it, so seed 1 turns 91.5 into 92.5.
struct SingleField {
    const char* name;
    void (TGrdDatTuq::*set)(float);
    float (TGrdDatTuq::*get)() const;
    int rec, off;
    float value;
};
// The width is that of one element, and the elements follow each other without gaps: element i,
// counted from 1, starts at off + (i - 1) * width.
struct TextArray {
    const char* name;
    void (TGrdDatTuq::*set)(int, const QString&);
    QString (TGrdDatTuq::*get)(int) const;
    int rec, off, width, count;
};
// Elements are four bytes wide, so element i starts at off + (i - 1) * 4. No values are listed,
// because arraySingle derives them from the row and the index.
struct SingleArray {
    const char* name;
    void (TGrdDatTuq::*set)(int, float);
    float (TGrdDatTuq::*get)(int) const;
    int rec, off, count;
};
struct IntArray {
    const char* name;
    void (TGrdDatTuq::*set)(int, qint32);
    qint32 (TGrdDatTuq::*get)(int) const;
    int rec, off, count;
};

using G = TGrdDatTuq;

// Most values are shorter than their field so that the padding is tested too, while the alternate
// name fills its thirty characters exactly. Offsets are written out by hand on purpose of
// comparison with the layout: Gcode at 1 with width 10 ends at 11, where Grname begins.
const TextField kTexts[] = {
    {"Grd_Rec_flag", &G::SetGrd_Rec_flag, &G::Grd_Rec_flag, 1, 0, 1, "n"},
    {"Gcode", &G::SetGcode, &G::Gcode, 1, 1, 10, "G1008"},
    {"Grname", &G::SetGrname, &G::Grname, 1, 11, 15, "Low carbon 1008"},
    {"Balel", &G::SetBalel, &G::Balel, 1, 26, 5, "FE"},
    {"Malloy", &G::SetMalloy, &G::Malloy, 1, 59, 1, "y"},
    {"Gg", &G::SetGg, &G::Gg, 1, 60, 5, "LC"},
    {"Std_Fce", &G::SetStd_Fce, &G::Std_Fce, 1, 65, 2, "E1"},
    {"Rvt_Name", &G::SetRvt_Name, &G::Rvt_Name, 1, 67, 10, "REVERT"},
    {"Rvt_Lot", &G::SetRvt_Lot, &G::Rvt_Lot, 1, 77, 10, "R0001"},
    {"Rvt_Class", &G::SetRvt_Class, &G::Rvt_Class, 1, 87, 6, "RVCLS"},
    {"Gspare", &G::SetGspare, &G::Gspare, 1, 495, 4, "sp"},
    {"Vesk_Grade_Name", &G::SetVesk_Grade_Name, &G::Vesk_Grade_Name, 3, 450, 30,
     "Alternate name thirty chars 30"},
    {"Grd_Acct", &G::SetGrd_Acct, &G::Grd_Acct, 4, 405, 5, "60100"},
    {"Grd_License", &G::SetGrd_License, &G::Grd_License, 4, 410, 5, "00G1Z"},
};

// Counts must stay within their arrays, for loading lowers larger ones and reports them. The three
// line counts must be 10, because loading works them out from the last line that has text and the
// helpers fill all ten lines of each stage.
const IntField kInts[] = {
    {"Dcr", &G::SetDcr, &G::Dcr, 1, 31, 20260105},
    {"Dch", &G::SetDch, &G::Dch, 1, 35, 20260310},
    {"Chg_Count", &G::SetChg_Count, &G::Chg_Count, 1, 491, 7},
    {"D_stdc", &G::SetD_stdc, &G::D_stdc, 1, 499, -12345},
    {"C_Nl", &G::SetC_Nl, &G::C_Nl, 6, 445, 10},
    {"I_Nl", &G::SetI_Nl, &G::I_Nl, 6, 449, 10},
    {"F_Nl", &G::SetF_Nl, &G::F_Nl, 6, 453, 10},
    {"C_Na", &G::SetC_Na, &G::C_Na, 6, 457, 3},
    {"I_Na", &G::SetI_Na, &G::I_Na, 6, 461, 30},
    {"F_Na", &G::SetF_Na, &G::F_Na, 6, 465, 5},
    {"C_Nr", &G::SetC_Nr, &G::C_Nr, 6, 469, 45},
    {"I_Nr", &G::SetI_Nr, &G::I_Nr, 6, 473, 40},
    {"F_Nr", &G::SetF_Nr, &G::F_Nr, 6, 477, 2},
    {"Nspc", &G::SetNspc, &G::Nspc, 6, 481, 4},
    {"No_Scraps", &G::SetNo_Scraps, &G::No_Scraps, 12, 0, 10},
};

// These values, and the same values plus a small seed, are exact in a float. That is why the tests
// can compare them with plain equality.
const SingleField kSingles[] = {
    {"Stdhs", &G::SetStdhs, &G::Stdhs, 1, 39, 150000.0f},
    {"Stdc", &G::SetStdc, &G::Stdc, 1, 43, 0.125f},
    {"Stdy", &G::SetStdy, &G::Stdy, 1, 47, 91.5f},
    {"Std_Temp", &G::SetStd_Temp, &G::Std_Temp, 1, 51, 1620.0f},
    {"Grv", &G::SetGrv, &G::Grv, 1, 55, 0.0625f},
    {"Rvt_Stdc", &G::SetRvt_Stdc, &G::Rvt_Stdc, 1, 93, 3.75f},
    {"Std_Rfc", &G::SetStd_Rfc, &G::Std_Rfc, 1, 97, -2.5f},
    {"Grd_Def_Weight", &G::SetGrd_Def_Weight, &G::Grd_Def_Weight, 3, 480, 100.0f},
    {"Charge_Var", &G::SetCharge_Var, &G::Charge_Var, 10, 400, 2.25f},
};

// The position of a row in this table enters the generated values, so moving a row changes the
// test data, though consistently in all helpers. The C_ restriction arrays have 45 elements where
// the I_ and F_ ones have 40, which is why their following offsets differ.
const TextArray kTextArrays[] = {
    {"Sel", &G::SetSel, &G::Sel, 1, 101, 5, 30},
    {"C_El", &G::SetC_El, &G::C_El, 2, 0, 5, 30},
    {"C_Rmat", &G::SetC_Rmat, &G::C_Rmat, 3, 0, 10, 45},
    {"C_Polb", &G::SetC_Polb, &G::C_Polb, 4, 360, 1, 45},
    {"I_El", &G::SetI_El, &G::I_El, 5, 0, 5, 30},
    {"I_Rmat", &G::SetI_Rmat, &G::I_Rmat, 6, 0, 10, 40},
    {"C_Rcode", &G::SetC_Rcode, &G::C_Rcode, 6, 400, 1, 45},
    {"I_Polb", &G::SetI_Polb, &G::I_Polb, 7, 320, 1, 40},
    {"I_Rcode", &G::SetI_Rcode, &G::I_Rcode, 7, 360, 1, 40},
    {"F_El", &G::SetF_El, &G::F_El, 8, 0, 5, 30},
    {"F_Rmat", &G::SetF_Rmat, &G::F_Rmat, 9, 0, 10, 40},
    {"F_Polb", &G::SetF_Polb, &G::F_Polb, 10, 320, 1, 40},
    {"F_Rcode", &G::SetF_Rcode, &G::F_Rcode, 10, 360, 1, 40},
    {"Scrap_Name", &G::SetScrap_Name, &G::Scrap_Name, 12, 4, 10, 10},
    {"Scrap_Class", &G::SetScrap_Class, &G::Scrap_Class, 12, 104, 6, 10},
    {"C_Line", &G::SetC_Line, &G::C_Line, 13, 0, 50, 10},
    {"I_Line", &G::SetI_Line, &G::I_Line, 14, 0, 50, 10},
    {"F_Line", &G::SetF_Line, &G::F_Line, 15, 0, 50, 10},
};

// Offsets follow from the counts: C_Rmax starts at 45 * 4 = 180 in its record, but I_Rmax and
// F_Rmax start at 40 * 4 = 160.
const SingleArray kSingleArrays[] = {
    {"Smin", &G::SetSmin, &G::Smin, 1, 251, 30},
    {"Smax", &G::SetSmax, &G::Smax, 1, 371, 30},
    {"C_Amin", &G::SetC_Amin, &G::C_Amin, 2, 150, 30},
    {"C_Amax", &G::SetC_Amax, &G::C_Amax, 2, 270, 30},
    {"C_Rec", &G::SetC_Rec, &G::C_Rec, 2, 390, 30},
    {"C_Rmin", &G::SetC_Rmin, &G::C_Rmin, 4, 0, 45},
    {"C_Rmax", &G::SetC_Rmax, &G::C_Rmax, 4, 180, 45},
    {"I_Amin", &G::SetI_Amin, &G::I_Amin, 5, 150, 30},
    {"I_Amax", &G::SetI_Amax, &G::I_Amax, 5, 270, 30},
    {"I_Rec", &G::SetI_Rec, &G::I_Rec, 5, 390, 30},
    {"I_Rmin", &G::SetI_Rmin, &G::I_Rmin, 7, 0, 40},
    {"I_Rmax", &G::SetI_Rmax, &G::I_Rmax, 7, 160, 40},
    {"F_Amin", &G::SetF_Amin, &G::F_Amin, 8, 150, 30},
    {"F_Amax", &G::SetF_Amax, &G::F_Amax, 8, 270, 30},
    {"F_Rec", &G::SetF_Rec, &G::F_Rec, 8, 390, 30},
    {"F_Rmin", &G::SetF_Rmin, &G::F_Rmin, 10, 0, 40},
    {"F_Rmax", &G::SetF_Rmax, &G::F_Rmax, 10, 160, 40},
    {"C_Con", &G::SetC_Con, &G::C_Con, 11, 0, 30},
    {"I_Con", &G::SetI_Con, &G::I_Con, 11, 120, 30},
    {"F_Con", &G::SetF_Con, &G::F_Con, 11, 240, 30},
    {"Saim", &G::SetSaim, &G::Saim, 11, 360, 30},
    {"Scrap_Pct", &G::SetScrap_Pct, &G::Scrap_Pct, 12, 164, 10},
};

// The last field of the twelfth record: 204 + 10 * 4 = 244, the number of used bytes that the
// layout test expects there.
const IntArray kIntArrays[] = {
    {"Scrap_Days", &G::SetScrap_Days, &G::Scrap_Days, 12, 204, 10},
};

// Distinct values for every array element; seed tells two grades apart.
QString arrayText(int row, int i, int width, int seed) {
    // A field of one character has no room for an index, so the letter itself moves on with row,
    // index and seed. Row 4, element 1, seed 0 gives 5, the letter f. The letters repeat after 26
    // elements, but neighbours and equal places in two grades with seeds 0 and 1 still differ.
    if (width == 1) return QString(QChar('a' + (row + i + seed) % 26));
    // Shorter than the field where the field allows it, so the padding shows.
    return QStringLiteral("%1%2")
        .arg(QChar('A' + (row + seed) % 26))
        .arg(i)
        .left(width > 3 ? width - 1 : width);
}
float arraySingle(int row, int i, int seed) {
    // The terms do not overlap: indexes stay below 100 and rows reach 22, so the first part stays
    // below 10000, the step of the seed. Row 2, element 30, seed 1 gives 10230.25. The quarter is
    // exact in a float and shows a value that was wrongly taken through an integer.
    return float(row * 100 + i) + 0.25f + float(seed) * 10000.0f;
}
qint32 arrayInt(int row, int i, int seed) {
    // Row 1, element 10, seed 1 gives 1000 + 10 + 100000 = 101010, so a swapped element or grade
    // can be read off the failing number.
    return row * 1000 + i + seed * 100000;
}
QString scalarText(const TextField& f, int seed) {
    // For other seeds the last place of the field is kept free for the seed digit: "G1008" becomes
    // "G10081", and the thirty-character name ends in 31 instead of 30. A field of width 1 becomes
    // the digit alone, so the record flag of a seed 1 grade is "1". The seed must be a single
    // digit.
    return seed == 0 ? QString::fromLatin1(f.value)
                     : QString::fromLatin1(f.value).left(f.width - 1) + QChar('0' + seed);
}

// Fills every field of g through its setter.
void fillGrade(TGrdDatTuq& g, int seed) {
    for (const auto& f : kTexts)
        (g.*f.set)(scalarText(f, seed));
    // The seed is left out here, so that counts stay inside their limits and line counts agree
    // with the ten filled lines, whatever the seed.
    for (const auto& f : kInts)
        (g.*f.set)(f.value);
    for (const auto& f : kSingles)
        (g.*f.set)(f.value + float(seed));
    // Rows are counted from 1 and start again for each table. layGrade and expectGrade count in
    // the same way; if one of them differed, the generated values would no longer match.
    int row = 0;
    for (const auto& a : kTextArrays) {
        ++row;
        for (int i = 1; i <= a.count; ++i)
            (g.*a.set)(i, arrayText(row, i, a.width, seed));
    }
    row = 0;
    for (const auto& a : kSingleArrays) {
        ++row;
        for (int i = 1; i <= a.count; ++i)
            (g.*a.set)(i, arraySingle(row, i, seed));
    }
    row = 0;
    for (const auto& a : kIntArrays) {
        ++row;
        for (int i = 1; i <= a.count; ++i)
            (g.*a.set)(i, arrayInt(row, i, seed));
    }
}

// The same grade laid out by hand at grade position gi of an image.
void layGrade(Image& img, int gi, int seed) {
    // Turns a record number within a grade into one within the file, past the header and the
    // grades before it. Record 6 of the second grade (gi 1) is 1 + 15 + 5 = 21.
    const auto rec = [gi](int r) { return 1 + 15 * gi + (r - 1); };
    // Every text field is written blank-filled, also where no value was set.
    for (const auto& f : kTexts)
        img.text(rec(f.rec), f.off, f.width, scalarText(f, seed).toLatin1());
    for (const auto& f : kInts)
        img.i32(rec(f.rec), f.off, f.value);
    for (const auto& f : kSingles)
        img.f32(rec(f.rec), f.off, f.value + float(seed));
    int row = 0;
    for (const auto& a : kTextArrays) {
        ++row;
        // For C_Rmat, element 45 starts at 44 * 10 = 440 and ends at 450, just where
        // Vesk_Grade_Name begins in the same record.
        for (int i = 1; i <= a.count; ++i)
            img.text(rec(a.rec), a.off + (i - 1) * a.width, a.width,
                     arrayText(row, i, a.width, seed).toLatin1());
    }
    row = 0;
    for (const auto& a : kSingleArrays) {
        ++row;
        for (int i = 1; i <= a.count; ++i)
            img.f32(rec(a.rec), a.off + (i - 1) * 4, arraySingle(row, i, seed));
    }
    row = 0;
    for (const auto& a : kIntArrays) {
        ++row;
        for (int i = 1; i <= a.count; ++i)
            img.i32(rec(a.rec), a.off + (i - 1) * 4, arrayInt(row, i, seed));
    }
}

// Checks every field of g against the values laid by layGrade (text at its full width).
void expectGrade(const TGrdDatTuq& g, int seed) {
    for (const auto& f : kTexts)
        EXPECT_EQ((g.*f.get)(), scalarText(f, seed).leftJustified(f.width, QLatin1Char(' '))) << f.name;
    // The line counts compared here are not simply the stored numbers: loading derives them from
    // the lines, and both agree because all lines carry text.
    for (const auto& f : kInts)
        EXPECT_EQ((g.*f.get)(), f.value) << f.name;
    for (const auto& f : kSingles)
        EXPECT_EQ((g.*f.get)(), f.value + float(seed)) << f.name;
    int row = 0;
    for (const auto& a : kTextArrays) {
        ++row;
        for (int i = 1; i <= a.count; ++i)
            EXPECT_EQ((g.*a.get)(i),
                      arrayText(row, i, a.width, seed).leftJustified(a.width, QLatin1Char(' ')))
                << a.name << "[" << i << "]";
    }
    row = 0;
    for (const auto& a : kSingleArrays) {
        ++row;
        for (int i = 1; i <= a.count; ++i)
            EXPECT_EQ((g.*a.get)(i), arraySingle(row, i, seed)) << a.name << i;
    }
    row = 0;
    for (const auto& a : kIntArrays) {
        ++row;
        for (int i = 1; i <= a.count; ++i)
            EXPECT_EQ((g.*a.get)(i), arrayInt(row, i, seed)) << a.name << i;
    }
}

// A grade with a code, a name and a flag, for the collection tests.
TGrdDatTuq* addGrade(TGrdDatTuqs& c, const QString& code, const QString& name, const QString& flag) {
    // The returned pointer is to the item inside the collection. Callers use it to set further
    // fields or to flag the grade as deleted later, and the next save of the collection sees the
    // change.
    TGrdDatTuq* g = c.Add();
    g->SetGcode(code);
    g->SetGrname(name);
    g->SetGrd_Rec_flag(flag);
    return g;
}

} // namespace

using testing_support::FileSizeLimit;

// ---------------------------------------------------------------------------------------
// grddat.tuq layout
// ---------------------------------------------------------------------------------------

TEST(GradeLayout, FieldsArePackedAndFillTheDocumentedBytesOfEachRecord) {
    // This description counts records from 0 to 14, whereas the tables above count them from 1 to
    // 15.
    const auto rows = rec::DescribeLayout<TGrdDatTuq>();
    // Bytes used by each of the fifteen structures.
    const int used[15] = {503, 510, 484, 415, 510, 485, 400, 510, 400, 404, 480, 244, 500, 500, 500};
    // Holds the end of the last field seen in each record. Looking up a record for the first time
    // yields 0, so its first field is required to start at byte 0.
    std::map<int, int> end;
    for (const auto& f : rows) {
        ASSERT_GE(f.record, 0);
        ASSERT_LT(f.record, 15);
        // Each field starts where the one before it in its record ends.
        EXPECT_EQ(f.offset, end[f.record]) << f.name;
        // The next field of this record must begin here. Sel, for example, ends at 101 + 5 * 30 =
        // 251, the offset of Smin. This works because the rows of a record come in the order of
        // their offsets.
        end[f.record] = f.offset + f.width * f.count;
    }
    for (int r = 0; r < 15; ++r)
        EXPECT_EQ(end[r], used[r]) << "record " << r + 1;

    // The hand-written tables of this test name every field of the layout once.
    std::set<std::string> tested;
    for (const auto& f : kTexts)
        tested.insert(f.name);
    for (const auto& f : kInts)
        tested.insert(f.name);
    for (const auto& f : kSingles)
        tested.insert(f.name);
    for (const auto& f : kTextArrays)
        tested.insert(f.name);
    for (const auto& f : kSingleArrays)
        tested.insert(f.name);
    for (const auto& f : kIntArrays)
        tested.insert(f.name);
    std::set<std::string> laidOut;
    for (const auto& f : rows)
        laidOut.insert(f.name);
    // Only the names are compared here. That the offsets of the tables are right as well is shown
    // by the byte tests below, which lay and read the fields at those places.
    EXPECT_EQ(tested, laidOut);
    // A set drops repeated names, so equal sizes show that the layout itself names no field twice.
    EXPECT_EQ(rows.size(), laidOut.size());
}

// The base class supplies the temporary folder, path() and dlg. Through dlg a test reads the
// messages that were shown and queues the answers to questions.
class GradeFile : public TempDirTest {};

// The setters and the hand-laid image draw on the same values, so a difference points to a wrong
// place, padding or encoding in the saved file. Bytes behind the last field of a record count too
// and have to be zero.
TEST_F(GradeFile, SavedGradesMatchBytesLaidOutByHand) {
    TGrdDatTuqs c;
    // Two grades with different seeds are needed: with equal ones, a save that wrote the first
    // grade twice would go unnoticed.
    fillGrade(*c.Add(), 0);
    fillGrade(*c.Add(), 1);
    ASSERT_TRUE(c.SaveToDataFile(path("grddat.tuq"), false));

    Image img(512, 1 + 2 * 15);
    layGrade(img, 0, 0);
    layGrade(img, 1, 1);
    const QByteArray got = ReadAll(path("grddat.tuq"));
    // The sizes must agree before the loop, since it indexes both arrays with the same position.
    ASSERT_EQ(got.size(), img.bytes().size());
    // The assertion stops at the first differing byte and names its place in the file, where
    // record 0 is the header. Byte 10757, for example, is reported as record 21, byte 5.
    for (qsizetype i = 0; i < got.size(); ++i)
        ASSERT_EQ(quint8(got[i]), quint8(img.bytes()[i])) << "record " << i / 512 << " byte " << i % 512;
    EXPECT_EQ(dlg->count(), 0);
}

// Loading is tested from hand-laid bytes rather than from a saved file, because an error made
// alike in saving and loading would cancel itself out in a round trip.
TEST_F(GradeFile, HandMadeBytesLoadFieldByField) {
    Image img(512, 1 + 2 * 15);
    layGrade(img, 0, 0);
    layGrade(img, 1, 1);
    ASSERT_TRUE(WriteAll(path("grddat.tuq"), img.bytes()));

    TGrdDatTuqs c;
    ASSERT_TRUE(c.Execute(path("grddat.tuq"), false));
    ASSERT_EQ(c.Count(), 2);
    expectGrade(*c.Items(0), 0);
    expectGrade(*c.Items(1), 1);
    // Execute is expected to leave both the loaded mark and the file name behind, in addition to
    // the grades.
    EXPECT_TRUE(c.IsLoaded);
    EXPECT_EQ(c.FileName, path("grddat.tuq"));
    EXPECT_EQ(dlg->count(), 0);

    // And back to the same bytes.
    ASSERT_TRUE(c.SaveToDataFile(path("again.tuq"), false));
    EXPECT_EQ(ReadAll(path("again.tuq")), img.bytes());
}

TEST_F(GradeFile, ShortTextKeepsBlanksAndEveryCodePageByteSurvives) {
    // The 30-character alternate name is kept whole in the data file; a value longer than its
    // field is cut; every Windows-1252 byte, the undefined ones included, comes back.
    TGrdDatTuqs c;
    TGrdDatTuq* g = c.Add();
    g->SetVesk_Grade_Name(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234"));
    g->SetGcode(QStringLiteral("TWELVE_CHARS"));
    ASSERT_TRUE(c.SaveToDataFile(path("g.tuq"), false));
    // Grade 1 begins right after the header, so for it the record number within the grade is also
    // the record number in the file: record 3 is at 512 * 3.
    QByteArray b = ReadAll(path("g.tuq"));
    EXPECT_EQ(b.mid(512 * 3 + 450, 30), QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234"));
    EXPECT_EQ(b.mid(512 + 1, 10), QByteArray("TWELVE_CHA"));

    // The length is passed explicitly and the bytes are not text in any usual sense: 81, 8D, 8F,
    // 90 and 9D have no character in Windows-1252, while E9 and 80 do.
    const QByteArray odd("\x81\x8D\x8F\x90\x9D\xE9\x80", 7);
    // Overwrites seven of the fifteen bytes of Grname in the first grade. The replacement has the
    // same length, so nothing behind it moves.
    b.replace(512 + 11, 7, odd);
    ASSERT_TRUE(WriteAll(path("g.tuq"), b));
    // Loads into the collection that still holds a grade. The comparison below also shows that
    // loading replaces the held grades, for an added one would make the second file longer.
    ASSERT_TRUE(c.LoadFromDataFile(path("g.tuq"), false));
    ASSERT_TRUE(c.SaveToDataFile(path("g2.tuq"), false));
    EXPECT_EQ(ReadAll(path("g2.tuq")), b);
}

TEST_F(GradeFile, CommentLineCountsFollowTheLinesNotTheFile) {
    Image img(512, 16);
    img.text(13, 0, 50, "first charge line");
    img.text(13, 150, 50, "fourth charge line");
    img.text(15, 450, 50, "  last final line  ");
    img.text(14, 0, 50, "   "); // blank after trimming
    // The stored counts contradict the lines on purpose: 9, 7 and 0 are in the file, but 4, 0 and
    // 10 are expected after loading.
    img.i32(6, 445, 9);
    img.i32(6, 449, 7);
    img.i32(6, 453, 0);
    ASSERT_TRUE(WriteAll(path("grddat.tuq"), img.bytes()));

    TGrdDatTuqs c;
    ASSERT_TRUE(c.LoadFromDataFile(path("grddat.tuq"), false));
    const TGrdDatTuq& g = *c.Items(0);
    EXPECT_EQ(g.C_Nl(), 4);
    EXPECT_EQ(g.I_Nl(), 0);
    EXPECT_EQ(g.F_Nl(), 10);
}

TEST_F(GradeFile, CountsBeyondTheirArraysAreReadAsTheBoundAndReportedOnce) {
    Image img(512, 1 + 2 * 15);
    // Each row gives the offset of a count in record 6, the stored number and the bound expected
    // back. Most lie just above their bound, F_Na lies exactly on it and must come through
    // unchanged, and the last is the largest 32-bit integer.
    const struct {
        int off;
        qint32 stored;
        int bound;
    } counts[] = {{457, 31, 30}, {461, 1000, 30}, {465, 30, 30},        {469, 46, 45},
                  {473, 41, 40}, {477, 99, 40},   {481, 2147483647, 30}};
    for (int gi = 0; gi < 2; ++gi) {
        // The code goes into the first record of each grade so that the message has a grade to
        // name.
        img.text(1 + 15 * gi, 1, 10, gi == 0 ? "BAD1" : "BAD2");
        for (const auto& k : counts)
            img.i32(6 + 15 * gi, k.off, k.stored);
        img.i32(12 + 15 * gi, 0, 11); // No_Scraps
    }
    ASSERT_TRUE(WriteAll(path("grddat.tuq"), img.bytes()));

    TGrdDatTuqs c;
    // Loading still succeeds: counts that are too large are put right and reported, and do not
    // cause the grade or the file to be refused.
    EXPECT_TRUE(c.LoadFromDataFile(path("grddat.tuq"), false));
    ASSERT_EQ(c.Count(), 2);
    for (int gi = 0; gi < 2; ++gi) {
        const TGrdDatTuq& g = *c.Items(gi);
        EXPECT_EQ(g.C_Na(), 30);
        EXPECT_EQ(g.I_Na(), 30);
        EXPECT_EQ(g.F_Na(), 30);
        EXPECT_EQ(g.C_Nr(), 45);
        EXPECT_EQ(g.I_Nr(), 40);
        EXPECT_EQ(g.F_Nr(), 40);
        EXPECT_EQ(g.Nspc(), 30);
        EXPECT_EQ(g.No_Scraps(), 10);
    }
    // Two grades with eight counts each give a single message, and it names the first grade
    // concerned.
    ASSERT_EQ(dlg->count(), 1);
    EXPECT_EQ(dlg->texts().at(0),
              QStringLiteral("Error reading %1: line counts beyond their limits (grade BAD1) "
                             "were read as the limits.")
                  .arg(path("grddat.tuq")));
    // The queries stay inside the arrays.
    TGrdDatTuq& g = *c.Items(0);
    // With the count lowered to 30 the search goes through thirty empty symbols, finds no carbon
    // and answers -1, the value for nothing found.
    EXPECT_EQ(g.ValByElmt(QStringLiteral("C"), QStringLiteral("MIN"), QStringLiteral("CHG")), -1.0f);
    EXPECT_EQ(g.U_Cnt(), 1); // thirty blank symbols of each list
}

TEST_F(GradeFile, WholeGradesOnlyAreRead) {
    TGrdDatTuqs c;
    fillGrade(*c.Add(), 0);
    fillGrade(*c.Add(), 1);
    ASSERT_TRUE(c.SaveToDataFile(path("grddat.tuq"), false));
    const QByteArray full = ReadAll(path("grddat.tuq"));
    ASSERT_EQ(full.size(), 31 * 512);

    // Grades are counted as whole records behind the header divided by 15. With 30 records in the
    // file, 29 / 15 gives one grade; with 15 records, 14 / 15 gives none and the load returns
    // false.
    const struct {
        qsizetype bytes;
        int grades;
        bool result;
    } cases[] = {
        {31 * 512, 2, true},     {30 * 512, 1, true}, // the last 14 records are not read
        {31 * 512 - 1, 1, true},                      // a cut record
        {16 * 512, 1, true},                          // header and one grade
        {15 * 512, 0, false},                         // fewer than 16 records
        {512, 0, false},                              // header alone
    };
    // The same collection is loaded in each round, so every case also checks that the grades and
    // the loaded mark of the round before are replaced.
    for (const auto& k : cases) {
        ASSERT_TRUE(WriteAll(path("cut.tuq"), full.left(k.bytes)));
        EXPECT_EQ(c.LoadFromDataFile(path("cut.tuq"), false), k.result) << k.bytes;
        EXPECT_EQ(c.Count(), k.grades) << k.bytes;
        EXPECT_EQ(c.IsLoaded, k.result) << k.bytes;
    }
    // The cut record is reported.
    EXPECT_EQ(dlg->texts(), QStringList{QStringLiteral("Error reading %1: 511 bytes at the end do not make a whole "
                                                       "record; they are left out.")
                                            .arg(path("cut.tuq"))});
}

TEST_F(GradeFile, MissingShortOrUnreadableFilesGiveTheirMessageAndFalse) {
    TGrdDatTuqs c;
    fillGrade(*c.Add(), 0);
    // Set by hand, so that the test can tell a mark left alone from one that was reset.
    c.IsLoaded = true;

    // Missing: the collection is emptied, IsLoaded stays.
    EXPECT_FALSE(c.LoadFromDataFile(path("none.tuq"), false));
    // The pointer collection behaves differently here: it keeps its entries when its file is
    // missing.
    EXPECT_EQ(c.Count(), 0);
    EXPECT_TRUE(c.IsLoaded);
    ASSERT_EQ(dlg->count(), 1);
    EXPECT_EQ(dlg->texts().at(0),
              QStringLiteral("ERROR: File \"%1\" does not exist.  Cannot continue").arg(path("none.tuq")));
    dlg->clear();
    // The second argument of Execute and LoadFromDataFile silences the message about a missing
    // file; the result is still false.
    EXPECT_FALSE(c.Execute(path("none.tuq"), true));
    EXPECT_EQ(dlg->count(), 0);

    // Shorter than its header, or no file but a folder: the read message, no exception.
    for (const QByteArray& bytes : {QByteArray(), QByteArray(100, '\x01')}) {
        ASSERT_TRUE(WriteAll(path("short.tuq"), bytes));
        dlg->clear();
        EXPECT_FALSE(c.LoadFromDataFile(path("short.tuq"), false));
        // A file that exists but cannot be read does clear the mark, in contrast to a missing one.
        EXPECT_FALSE(c.IsLoaded);
        EXPECT_EQ(dlg->texts(), QStringList{QStringLiteral("Error reading %1.").arg(path("short.tuq"))});
    }
    ASSERT_TRUE(QDir(tmp.path()).mkdir(QStringLiteral("folder.tuq")));
    dlg->clear();
    EXPECT_FALSE(c.LoadFromDataFile(path("folder.tuq"), false));
    EXPECT_EQ(dlg->texts(), QStringList{QStringLiteral("Error reading %1.").arg(path("folder.tuq"))});
}

TEST_F(GradeFile, SaveWritesTheHeaderAloneWithoutGradesAndAsksBeforeOverwriting) {
    TGrdDatTuqs c;
    // The result is false because there was no grade to save, yet the file is written. A caller
    // cannot conclude from false that the file was left alone.
    EXPECT_FALSE(c.SaveToDataFile(path("grddat.tuq"), false));
    EXPECT_EQ(ReadAll(path("grddat.tuq")), Image(512, 1).bytes());
    EXPECT_FALSE(c.SaveToDataFile(QStringLiteral("   "), false));

    fillGrade(*c.Add(), 0);
    // Answers are queued before the call that asks, since the question is answered while
    // SaveToDataFile runs. With the second argument false, as above, no question is put.
    dlg->answers.push_back(platform::Answer::No);
    EXPECT_FALSE(c.SaveToDataFile(path("grddat.tuq"), true));
    // Still the 512 bytes of the header written before, so the answer No left the file alone.
    EXPECT_EQ(ReadAll(path("grddat.tuq")).size(), 512);
    EXPECT_EQ(dlg->texts(),
              QStringList{QStringLiteral("File \"%1\" already exist.  Do you want to overwrite it?")
                              .arg(path("grddat.tuq"))});
    dlg->answers.push_back(platform::Answer::Yes);
    EXPECT_TRUE(c.SaveToDataFile(path("grddat.tuq"), true));
    EXPECT_EQ(ReadAll(path("grddat.tuq")).size(), 16 * 512);
}

TEST_F(GradeFile, AWriteFailingInsideAGradeKeepsTheOldFile) {
    TGrdDatTuqs c;
    fillGrade(*c.Add(), 0);
    ASSERT_TRUE(c.SaveToDataFile(path("grddat.tuq"), false));
    const QByteArray before = ReadAll(path("grddat.tuq"));

    // Three grades would need 1 + 3 * 15 = 46 records. The limit below allows 23, so the write
    // breaks off inside the second grade.
    for (int i = 0; i < 2; ++i)
        fillGrade(*c.Add(), 1);
    {
        // Room for the header, one grade and seven records of the second.
        FileSizeLimit limit(512 * (1 + 15 + 7));
        EXPECT_FALSE(c.SaveToDataFile(path("grddat.tuq"), false));
    }
    EXPECT_EQ(ReadAll(path("grddat.tuq")), before);
    EXPECT_EQ(dlg->texts(), QStringList{QStringLiteral("Error writing %1.").arg(path("grddat.tuq"))});
    // Hidden files are listed as well, so a temporary file left behind by the failed write would
    // show up here.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("grddat.tuq")});
}

// ---------------------------------------------------------------------------------------
// grdptr.tuq
// ---------------------------------------------------------------------------------------

class GradePointerFile : public TempDirTest {};

TEST_F(GradePointerFile, SavedEntriesMatchBytesLaidOutByHand) {
    TGrdPtrTuqs p;
    TGrdPtrTuq* a = p.Add();
    a->Setgrd_ptr_code(QStringLiteral("AB"));
    a->Setgrd_del_flag(QStringLiteral("n"));
    a->Setgrd_ptr_name(QStringLiteral("Grade AB"));
    a->Setgrd_ptr_vesk(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234"));
    p.Add(); // an empty entry: blanks everywhere
    ASSERT_TRUE(p.SaveToDataFile(path("grdptr.tuq"), false));

    Image img(50, 3);
    // The fifty bytes are code 10, flag 1, name 15, alternate name 15 and spares 9. The alternate
    // name is cut to its first fifteen characters here, while the data file keeps all thirty.
    img.raw(1, 0, "AB        nGrade AB       ABCDEFGHIJKLMNO         ");
    img.raw(2, 0, QByteArray(50, ' '));
    EXPECT_EQ(ReadAll(path("grdptr.tuq")), img.bytes());
}

TEST_F(GradePointerFile, HandMadeBytesLoadFieldByField) {
    Image img(50, 3);
    img.raw(1, 0, "AB        yGrade AB       Alternate name xyz123456 ");
    // Gives code, flag and name, 10 + 1 + 15 = 26 bytes; the remaining 24 stay zero. The alternate
    // name is therefore read as fifteen zero characters, not as blanks, which is checked below.
    img.raw(2, 0, QByteArray("C1045     nCarbon 1045    ", 26));
    // The file is written in capitals and opened in small letters. The twenty bytes behind the
    // last entry make no whole record of fifty, so they are reported and give no third entry.
    ASSERT_TRUE(WriteAll(path("GRDPTR.TUQ"), img.bytes() + QByteArray(20, 'z'))); // a cut record at the end

    TGrdPtrTuqs p;
    ASSERT_TRUE(p.Execute(path("grdptr.tuq"), false)); // found in any letter case
    ASSERT_EQ(p.Count(), 2);
    const TGrdPtrTuq& e = *p.Items(0);
    EXPECT_EQ(e.grd_ptr_code(), QStringLiteral("AB        "));
    EXPECT_EQ(e.grd_del_flag(), QStringLiteral("y"));
    EXPECT_EQ(e.grd_ptr_name(), QStringLiteral("Grade AB       "));
    EXPECT_EQ(e.grd_ptr_vesk(), QStringLiteral("Alternate name "));
    EXPECT_EQ(e.grd_ptr_spares(), QStringLiteral("xyz123456"));
    EXPECT_TRUE(e.Deleted());
    EXPECT_EQ(p.Items(1)->grd_ptr_vesk(), QString(15, QChar(0)));
    // A lookup ignores letter case and blanks at the end, so a short code finds the padded one. A
    // blank in front counts, and such a code finds nothing.
    EXPECT_EQ(p.ItemsByGrade(QStringLiteral("ab")), p.Items(0));
    EXPECT_EQ(p.ItemsByGrade(QStringLiteral("c1045  ")), p.Items(1));
    EXPECT_EQ(p.ItemsByGrade(QStringLiteral(" C1045")), nullptr);
    EXPECT_EQ(dlg->texts(), QStringList{QStringLiteral("Error reading %1: 20 bytes at the end do not make a whole "
                                                       "record; they are left out.")
                                            .arg(path("grdptr.tuq"))});
}

TEST(GradePointer, DeletedFlag) {
    const struct {
        const char* flag;
        bool deleted;
    } cases[] = {{"y", true}, {"Y", true}, {"n", false}, {"", false}, {" ", false}, {"x", false}};
    for (const auto& k : cases) {
        TGrdPtrTuq e;
        e.Setgrd_del_flag(QString::fromLatin1(k.flag));
        EXPECT_EQ(e.Deleted(), k.deleted) << k.flag;
    }
}

TEST(GradePointer, OpenSlotAndLookupsByGrade) {
    // Builds a collection with one entry per flag. The entries have no code or name until a test
    // sets them.
    const auto make = [](std::initializer_list<const char*> flags) {
        auto p = std::make_unique<TGrdPtrTuqs>();
        for (const char* f : flags)
            p->Add()->Setgrd_del_flag(QString::fromLatin1(f));
        return p;
    };
    // Slots are counted from 1, so the third entry gives 3, although Items() would reach it with
    // index 2. When no slot is open the answer is -1.
    EXPECT_EQ(make({"n", "n", "y"})->GetOpenSlot(false), 3);
    EXPECT_EQ(make({"n", "N"})->GetOpenSlot(false), -1);
    EXPECT_EQ(make({})->GetOpenSlot(true), -1);
    // A blank flag makes a slot open as well, although Deleted() is false for such an entry. The
    // first open slot wins, hence 2 and not 3.
    EXPECT_EQ(make({"n", " ", "y"})->GetOpenSlot(false), 2);

    auto p = make({"y", "n", "n"});
    for (int i = 0; i < 3; ++i)
        p->Items(i)->Setgrd_ptr_code(i < 2 ? QStringLiteral("SAME") : QStringLiteral("OTHER"));
    EXPECT_EQ(p->ItemsByGrade(QStringLiteral("same")), p->Items(0)); // the first, deleted or not
    EXPECT_EQ(p->ItemsByGrade(QStringLiteral("none")), nullptr);

    TGrdPtrTuq v;
    v.Setgrd_ptr_code(QStringLiteral("SAME"));
    v.Setgrd_ptr_name(QStringLiteral("copied"));
    // Writes to every entry with this code, not just the first one, which is all that ItemsByGrade
    // returns. The entry with another code must stay as it was.
    p->SetItemsByGrade(QStringLiteral("Same"), v);
    EXPECT_EQ(p->Items(0)->grd_ptr_name(), QStringLiteral("copied"));
    EXPECT_EQ(p->Items(1)->grd_ptr_name(), QStringLiteral("copied"));
    EXPECT_EQ(p->Items(2)->grd_ptr_name(), QString());
    // Copying an entry into the entries of its own code.
    p->SetItemsByGrade(QStringLiteral("SAME"), *p->Items(0));
    // The source was itself one of the entries written to, so its contents must survive being
    // copied onto itself and still reach the second entry.
    EXPECT_EQ(p->Items(1)->grd_ptr_code(), QStringLiteral("SAME"));

    // These accessors count from 0: with three entries, index 2 is the last, and 3 and -1 raise
    // the list error.
    p->SetGrdPtrTuq(2, v);
    EXPECT_EQ(p->GetGrdPtrTuq(2)->grd_ptr_name(), QStringLiteral("copied"));
    EXPECT_THROW(p->GetGrdPtrTuq(3), EListError);
    EXPECT_THROW(p->GetGrdPtrTuq(-1), EListError);
}

TEST_F(GradePointerFile, MissingEmptyAndDamagedFiles) {
    TGrdPtrTuqs p;
    p.Add()->Setgrd_ptr_code(QStringLiteral("KEEP"));
    p.IsLoaded = true;

    // A missing file keeps the entries held before.
    EXPECT_FALSE(p.LoadFromDataFile(path("grdptr.tuq"), true));
    EXPECT_EQ(p.Count(), 1);
    EXPECT_TRUE(p.IsLoaded);
    EXPECT_EQ(dlg->count(), 0);
    EXPECT_FALSE(p.Execute(path("grdptr.tuq"), false));
    EXPECT_EQ(p.Count(), 1);
    EXPECT_EQ(
        dlg->texts(),
        QStringList{
            QStringLiteral("ERROR: File \"%1\" does not exist.  Cannot continue").arg(path("grdptr.tuq"))});

    // Without entries the header alone is written, and reads back as no entry and False.
    TGrdPtrTuqs empty;
    EXPECT_FALSE(empty.SaveToDataFile(path("grdptr.tuq"), false));
    EXPECT_EQ(ReadAll(path("grdptr.tuq")), Image(50, 1).bytes());
    // A header without entries counts as not loaded, and the entries held before are dropped. This
    // differs from a missing file, which leaves them in place.
    EXPECT_FALSE(p.LoadFromDataFile(path("grdptr.tuq"), false));
    EXPECT_EQ(p.Count(), 0);
    EXPECT_FALSE(p.IsLoaded);

    // Shorter than the header, or a folder: the read message and False, no exception.
    for (const QByteArray& bytes : {QByteArray(), QByteArray(49, '\xf7')}) {
        ASSERT_TRUE(WriteAll(path("short.tuq"), bytes));
        dlg->clear();
        EXPECT_FALSE(p.LoadFromDataFile(path("short.tuq"), false));
        EXPECT_EQ(dlg->texts(), QStringList{QStringLiteral("Error reading %1.").arg(path("short.tuq"))});
    }
    ASSERT_TRUE(QDir(tmp.path()).mkdir(QStringLiteral("dir.tuq")));
    dlg->clear();
    EXPECT_FALSE(p.LoadFromDataFile(path("dir.tuq"), false));
    EXPECT_EQ(dlg->texts(), QStringList{QStringLiteral("Error reading %1.").arg(path("dir.tuq"))});

    // A pointer file that cannot be written: the message, False.
    p.Add();
    dlg->clear();
    // An entry was added first, because saving an empty collection returns false in any case and
    // would not show that the write failed.
    EXPECT_FALSE(p.SaveToDataFile(path("dir.tuq"), false));
    EXPECT_EQ(dlg->texts(), QStringList{QStringLiteral("Error writing %1.").arg(path("dir.tuq"))});
}

// ---------------------------------------------------------------------------------------
// Stages
// ---------------------------------------------------------------------------------------

TEST(GradeStage, StageWords) {
    TGrdDatTuq g;
    EXPECT_EQ(g.MorT(), QString());
    const struct {
        const char* word;
        const char* stage;
    } cases[] = {{"mix", "mix"}, {"INT", "int"}, {"Tap", "tap"}, {"tap ", ""},
                 {" mix", ""},   {"m", ""},      {"", ""},       {"final", ""}};
    for (const auto& k : cases) {
        // A valid stage is set first, so an unknown word has to clear it; otherwise the old stage
        // would remain and the check would fail. Letter case is ignored, but blanks are not
        // trimmed and abbreviations are not accepted.
        g.SetMorT(QStringLiteral("mix"));
        g.SetMorT(QString::fromLatin1(k.word));
        EXPECT_EQ(g.MorT(), QString::fromLatin1(k.stage)) << k.word;
    }
}

TEST(GradeStage, NoStageGivesEmptyValuesAndChangesNothing) {
    TGrdDatTuq g;
    fillGrade(g, 0);
    // Index 99 is outside all arrays, yet no range error arises: without a stage there is no array
    // to check against, and the getters answer with zero or an empty text.
    EXPECT_EQ(g.Get_Amin(99), 0.0f);
    EXPECT_EQ(g.Get_El(99), QString());
    EXPECT_EQ(g.Get_Rcode(0), QString());
    EXPECT_EQ(g.Get_Line(1), QString());
    EXPECT_EQ(g.Get_Rmax(1), 0.0f);
    EXPECT_EQ(g.GetNa(), 0);
    EXPECT_EQ(g.CountRestrictions(), 0);
    EXPECT_EQ(g.Nl(), 0);
    EXPECT_NO_THROW(g.Set_El(99, QStringLiteral("XX")));
    g.Set_Amin(1, 5.0f);
    g.Set_Rmat(1, QStringLiteral("XX"));
    g.Set_Line(1, QStringLiteral("XX"));
    g.SetNa(7);
    g.SetNr(7);
    g.SetNl(7);
    // The setters above must have had no effect. Since fillGrade gave each field a known value,
    // the loops below would reveal a write into the arrays of whichever stage.
    g.SetCountAims(8);
    // Every field holds what it held (values set in memory are not padded).
    for (const auto& f : kTexts)
        EXPECT_EQ((g.*f.get)(), scalarText(f, 0)) << f.name;
    for (const auto& f : kInts)
        EXPECT_EQ((g.*f.get)(), f.value) << f.name;
    int row = 0;
    for (const auto& a : kTextArrays) {
        ++row;
        for (int i = 1; i <= a.count; ++i)
            EXPECT_EQ((g.*a.get)(i), arrayText(row, i, a.width, 0)) << a.name << i;
    }
    row = 0;
    for (const auto& a : kSingleArrays) {
        ++row;
        for (int i = 1; i <= a.count; ++i)
            EXPECT_EQ((g.*a.get)(i), arraySingle(row, i, 0)) << a.name << i;
    }
}

TEST(GradeStage, EachStageWordAddressesItsOwnArraysAndCounts) {
    const struct {
        const char* word;
        // The prefix tells which typed accessors belong to the word, and restrictions is the last
        // valid index of that stage's restriction arrays.
        char prefix;
        int restrictions;
    } stages[] = {{"mix", 'C', 45}, {"int", 'I', 40}, {"tap", 'F', 40}};
    for (const auto& s : stages) {
        TGrdDatTuq g;
        g.SetMorT(QString::fromLatin1(s.word));
        g.Set_El(30, QStringLiteral("MO"));
        g.Set_Amin(1, 0.1f);
        g.Set_Amax(2, 0.2f);
        g.Set_Rec(3, 93.0f);
        g.Set_Con(4, 1.5f);
        // The highest index allowed for the stage is used, 45 or 40, so an array taken from a
        // stage with another bound would show.
        g.Set_Rcode(s.restrictions, QStringLiteral("m"));
        g.Set_Rmat(s.restrictions, QStringLiteral("FEMN"));
        g.Set_Rmin(5, 10.0f);
        g.Set_Rmax(6, 20.0f);
        g.Set_Polb(7, QStringLiteral("#"));
        g.Set_Line(10, QStringLiteral("last line"));
        g.SetNa(3);
        g.SetNr(4);
        g.SetNl(-2); // any number is stored

        // The typed accessors of the stage hold the values; the other stages stay empty.
        for (const auto& t : stages) {
            const bool mine = t.prefix == s.prefix;
            // A fresh copy is made for each stage that is looked at. Copying leaves the stage word
            // behind, so it has to be set again before the getters return anything.
            TGrdDatTuq h = g; // h's stage is empty after the copy
            EXPECT_EQ(h.MorT(), QString());
            h.SetMorT(QString::fromLatin1(t.word));
            const auto text = [mine](const char* v) { return mine ? QString::fromLatin1(v) : QString(); };
            EXPECT_EQ(h.Get_El(30), text("MO")) << s.word << t.word;
            EXPECT_EQ(h.Get_Amin(1), mine ? 0.1f : 0.0f);
            EXPECT_EQ(h.Get_Amax(2), mine ? 0.2f : 0.0f);
            EXPECT_EQ(h.Get_Rec(3), mine ? 93.0f : 0.0f);
            EXPECT_EQ(h.Get_Con(4), mine ? 1.5f : 0.0f);
            EXPECT_EQ(h.Get_Rmin(5), mine ? 10.0f : 0.0f);
            EXPECT_EQ(h.Get_Rmax(6), mine ? 20.0f : 0.0f);
            EXPECT_EQ(h.Get_Polb(7), text("#"));
            EXPECT_EQ(h.Get_Line(10), text("last line"));
            EXPECT_EQ(h.GetNa(), mine ? 3 : 0);
            EXPECT_EQ(h.GetNr(), mine ? 4 : 0);
            EXPECT_EQ(h.GetNl(), mine ? -2 : 0);
        }
        // Checked through the typed accessors because the stage getters and setters could agree
        // with each other and still both use the wrong array.
        switch (s.prefix) {
        case 'C':
            EXPECT_EQ(g.C_El(30), QStringLiteral("MO"));
            EXPECT_EQ(g.C_Rmat(45), QStringLiteral("FEMN"));
            EXPECT_EQ(g.C_Rcode(45), QStringLiteral("m"));
            EXPECT_EQ(g.C_Nl(), -2);
            EXPECT_EQ(g.C_Con(4), 1.5f);
            break;
        case 'I':
            EXPECT_EQ(g.I_El(30), QStringLiteral("MO"));
            EXPECT_EQ(g.I_Rmat(40), QStringLiteral("FEMN"));
            EXPECT_EQ(g.I_Rcode(40), QStringLiteral("m"));
            EXPECT_EQ(g.I_Line(10), QStringLiteral("last line"));
            EXPECT_EQ(g.I_Na(), 3);
            break;
        default:
            EXPECT_EQ(g.F_El(30), QStringLiteral("MO"));
            EXPECT_EQ(g.F_Rmat(40), QStringLiteral("FEMN"));
            EXPECT_EQ(g.F_Polb(7), QStringLiteral("#"));
            EXPECT_EQ(g.F_Rec(3), 93.0f);
            EXPECT_EQ(g.F_Nr(), 4);
            break;
        }
    }
}

TEST(GradeStage, IndexesOutsideTheStageRaiseARangeError) {
    TGrdDatTuq g;
    g.SetC_Rmat(45, QStringLiteral("CHG45"));
    g.SetI_Rmat(40, QStringLiteral("INT40"));
    g.SetMorT(QStringLiteral("mix"));
    EXPECT_EQ(g.Get_Rmat(45), QStringLiteral("CHG45"));
    EXPECT_THROW(g.Get_Rmat(46), ERangeError);
    g.SetMorT(QStringLiteral("int"));
    // Index 45 was accepted a moment ago for "mix", so the bound depends on the stage in force at
    // the time of the call, not on the largest array.
    EXPECT_THROW(g.Get_Rmat(45), ERangeError);
    EXPECT_THROW(g.Set_Rmin(41, 1.0f), ERangeError);
    EXPECT_EQ(g.Get_Rmat(40), QStringLiteral("INT40"));
    g.SetMorT(QStringLiteral("tap"));
    EXPECT_THROW(g.Get_El(31), ERangeError);
    EXPECT_THROW(g.Set_Line(11, QString()), ERangeError);
    // Indexes count from 1, so 0 is refused just like an index that is too high.
    EXPECT_THROW(g.Get_Amin(0), ERangeError);

    // The typed accessors keep their own bounds; a failed set changes nothing.
    g.SetC_Rec(30, 95.0f);
    EXPECT_EQ(g.C_Rec(30), 95.0f);
    EXPECT_THROW(g.C_Rec(31), ERangeError);
    EXPECT_THROW(g.SetC_Rec(31, 1.0f), ERangeError);
    EXPECT_THROW(g.Scrap_Days(11), ERangeError);
    EXPECT_THROW(g.SetSaim(0, 1.0f), ERangeError);
    EXPECT_NO_THROW(g.C_Polb(45));
    EXPECT_THROW(g.F_Polb(41), ERangeError);
}

TEST(GradeItem, AssignCopiesEveryFieldButNotTheStage) {
    TGrdDatTuq src;
    fillGrade(src, 1);
    // The arrays are filled to their ends while the count says 2. Assign has to copy whole arrays,
    // for a copy that stopped at the count would lose the other elements.
    src.SetC_Na(2);
    src.SetMorT(QStringLiteral("tap"));
    TGrdDatTuq dst;
    dst.SetMorT(QStringLiteral("int"));
    dst.Assign(src);
    dst.SetC_Na(src.C_Na());
    EXPECT_EQ(dst.MorT(), QStringLiteral("int"));
    EXPECT_EQ(dst.C_Rec(30), src.C_Rec(30)); // beyond the aim count
    EXPECT_EQ(dst.Saim(30), src.Saim(30));
    EXPECT_EQ(dst.C_Rmat(45), src.C_Rmat(45));
    EXPECT_EQ(dst.Scrap_Days(10), src.Scrap_Days(10));
    EXPECT_EQ(dst.F_Line(10), src.F_Line(10));

    TGrdDatTuqs a, b;
    a.Add()->Assign(src);
    a.Items(0)->SetMorT(QStringLiteral("mix"));
    b.Assign(a);
    ASSERT_EQ(b.Count(), 1);
    // The collection must make its own items. If both shared one, a later change to a grade in a
    // would also alter b.
    EXPECT_NE(b.Items(0), a.Items(0));
    EXPECT_EQ(b.Items(0)->MorT(), QString());
    EXPECT_EQ(b.Items(0)->Vesk_Grade_Name(), src.Vesk_Grade_Name());

    // Copies dst into the item at position 0, counted from 0. There is a single grade, so position
    // 1 raises the list error.
    b.SetGrdDatTuq(0, dst);
    EXPECT_EQ(b.GetGrdDatTuq(0)->Gcode(), src.Gcode());
    EXPECT_THROW(b.GetGrdDatTuq(1), EListError);
}

// ---------------------------------------------------------------------------------------
// Element queries
// ---------------------------------------------------------------------------------------

namespace {
TGrdDatTuq queryGrade() {
    TGrdDatTuq g;
    g.SetNspc(2);
    g.SetSel(1, QStringLiteral("C"));
    g.SetSmin(1, 0.05f);
    g.SetSmax(1, 0.10f);
    g.SetSaim(1, 0.08f);
    g.SetSel(2, QStringLiteral("MN"));
    g.SetC_Na(3);
    g.SetC_El(1, QStringLiteral("C"));
    g.SetC_El(2, QStringLiteral("SI"));
    // Its minimum is 0.5 against 0.04 on the first line, so a search that took the last match
    // would be seen at once.
    g.SetC_El(3, QStringLiteral("C")); // a second line of the same symbol
    g.SetC_Amin(1, 0.04f);
    g.SetC_Amin(3, 0.5f);
    g.SetC_Amax(1, 0.12f);
    g.SetC_Rec(1, 95.0f);
    g.SetC_Con(1, 2.0f);
    // Placed behind the count of 3, to separate the queries that respect the count from those that
    // search the whole array.
    g.SetC_El(25, QStringLiteral("NB")); // beyond the count
    g.SetI_Na(1);
    g.SetI_El(1, QStringLiteral("CR"));
    g.SetI_Rec(1, 80.0f);
    g.SetF_Na(1);
    g.SetF_El(1, QStringLiteral("V"));
    g.SetF_Con(1, 3.0f);
    return g;
}
} // namespace

TEST(GradeQueries, ValByElmt) {
    const TGrdDatTuq g = queryGrade();
    // A result of -1 means that the element, the value word or the list word was not found. That
    // differs from 0, which is a value nobody set: MN is in the SEL list without a maximum and
    // gives 0. AIM is answered for SEL alone, and REC and CON for the three stages.
    const struct {
        const char *elmt, *naxc, *typ;
        float want;
    } cases[] = {
        {" c", "min", "chg", 0.04f}, // first of the two carbon lines
        {"C", " MAX ", "CHG", 0.12f}, {"C", "REC", "CHG", 95.0f},  {"C", "CON", "CHG", 2.0f},
        {"C", "AIM", "CHG", -1.0f},   {"C", "WHAT", "CHG", -1.0f}, {"C", "MIN", "XYZ", -1.0f},
        {"C", "MIN", " CHG", -1.0f}, // the list word is not trimmed
        {"NB", "MIN", "CHG", -1.0f}, // beyond the aim count
        {"C", "AIM", "SEL", 0.08f},   {"C", "MIN", "sel", 0.05f},  {"C", "REC", "SEL", -1.0f},
        {"MN", "MAX", "SEL", 0.0f},   {"CR", "REC", "INT", 80.0f}, {"V", "CON", "fnl", 3.0f},
        {"CR", "REC", "FNL", -1.0f},
    };
    for (const auto& k : cases)
        EXPECT_EQ(
            g.ValByElmt(QString::fromLatin1(k.elmt), QString::fromLatin1(k.naxc), QString::fromLatin1(k.typ)),
            k.want)
            << k.elmt << "/" << k.naxc << "/" << k.typ;

    // A count set above its array is read as the bound.
    TGrdDatTuq h = queryGrade();
    h.SetC_Na(31);
    EXPECT_EQ(h.ValByElmt(QStringLiteral("NB"), QStringLiteral("MIN"), QStringLiteral("CHG")), 0.0f);
    EXPECT_EQ(h.ValByElmt(QStringLiteral("ZR"), QStringLiteral("MIN"), QStringLiteral("CHG")), -1.0f);
}

TEST(GradeQueries, ElementLines) {
    const TGrdDatTuq g = queryGrade();
    EXPECT_EQ(g.ElmtIdx(QStringLiteral("nb"), QStringLiteral("C")), 25); // whatever the count
    // The first letter of the list word decides, in any case, so "charge" means the C_ list. Lines
    // count from 1 and 0 means not found. An empty word has no first letter and raises a range
    // error.
    EXPECT_EQ(g.ElmtIdx(QStringLiteral("C"), QStringLiteral("charge")), 1);
    EXPECT_EQ(g.ElmtIdx(QStringLiteral("MN"), QStringLiteral("s")), 2);
    EXPECT_EQ(g.ElmtIdx(QStringLiteral("CR"), QStringLiteral("int")), 1);
    EXPECT_EQ(g.ElmtIdx(QStringLiteral("V"), QStringLiteral("F")), 1);
    EXPECT_EQ(g.ElmtIdx(QStringLiteral("V"), QStringLiteral("x")), 0);
    EXPECT_EQ(g.ElmtIdx(QStringLiteral("W"), QStringLiteral("c")), 0);
    EXPECT_THROW(g.ElmtIdx(QStringLiteral("C"), QString()), ERangeError);

    EXPECT_EQ(g.GetIndexOfEle(QStringLiteral("Mix"), QStringLiteral("si")), 0); // "m" names no stage
    EXPECT_EQ(g.GetIndexOfEle(QStringLiteral("C"), QStringLiteral("si")), 2);
    EXPECT_EQ(g.GetIndexOfEle(QStringLiteral("i"), QStringLiteral("CR")), 1);
    EXPECT_EQ(g.GetIndexOfEle(QStringLiteral("f"), QStringLiteral("v")), 1);
    EXPECT_EQ(g.GetIndexOfEle(QStringLiteral("s"), QStringLiteral("MN")), 0);
    EXPECT_THROW(g.GetIndexOfEle(QString(), QStringLiteral("C")), ERangeError);
}

TEST_F(GradeFile, DistinctElementsOfALoadedGrade) {
    TGrdDatTuqs c;
    TGrdDatTuq* g = c.Add();
    g->SetNspc(2);
    g->SetSel(1, QStringLiteral("C"));
    g->SetSel(2, QStringLiteral("MN"));
    g->SetC_Na(2);
    g->SetC_El(1, QStringLiteral("C"));
    g->SetC_El(2, QStringLiteral("SI"));
    g->SetI_El(1, QStringLiteral("CR")); // beyond I_Na 0
    c.Add();
    ASSERT_TRUE(c.SaveToDataFile(path("grddat.tuq"), false));
    ASSERT_TRUE(c.LoadFromDataFile(path("grddat.tuq"), false));

    TGrdDatTuq& h = *c.Items(0);
    // C is in both lists but counts once, and CR is left out because the stage's count is 0. What
    // remains is C and MN from the Sel list, then SI from the charge list.
    EXPECT_EQ(h.U_Cnt(), 3);
    // This list counts from 0, unlike the element lines. After loading, the symbols have their
    // full width of five characters.
    EXPECT_EQ(h.U_El(0), QStringLiteral("C    "));
    EXPECT_EQ(h.U_El(1), QStringLiteral("MN   "));
    EXPECT_EQ(h.U_El(2), QStringLiteral("SI   "));
    EXPECT_THROW(h.U_El(3), EListError);
    EXPECT_EQ(c.Items(1)->U_Cnt(), 0);
    EXPECT_THROW(c.Items(1)->U_El(0), EListError);

    // Symbols are compared as held: letter case and blanks count.
    TGrdDatTuq k;
    k.SetNspc(3);
    k.SetSel(1, QStringLiteral("Mn"));
    k.SetSel(2, QStringLiteral("MN"));
    k.SetSel(3, QStringLiteral(" MN"));
    EXPECT_EQ(k.U_Cnt(), 3);
}

// ---------------------------------------------------------------------------------------
// Collection lookups
// ---------------------------------------------------------------------------------------

TEST(GradeLookups, ByCodeInBothFormsAndByName) {
    TGrdDatTuqs c;
    // The deleted grade comes before the live one with the same code, so the order alone decides
    // which of them AnyGrade finds.
    TGrdDatTuq* gone = addGrade(c, QStringLiteral("A36"), QStringLiteral("Old A36"), QStringLiteral("Y"));
    TGrdDatTuq* live = addGrade(c, QStringLiteral("A36"), QStringLiteral("New A36"), QStringLiteral("n"));
    TGrdDatTuq* never = addGrade(c, QStringLiteral("B12"), QStringLiteral("Never flagged"), QString());
    TGrdDatTuq* onlyGone = addGrade(c, QStringLiteral("C99"), QStringLiteral("Gone"), QStringLiteral("y"));

    // The grade editor's form passes over deleted grades; the material programs' form does not.
    EXPECT_EQ(c.GetGrdDatByCode(QStringLiteral("a36 "), TGrdCodeLookup::SkipDeleted), live);
    EXPECT_EQ(c.GetGrdDatByCode(QStringLiteral("a36"), TGrdCodeLookup::AnyGrade), gone);
    EXPECT_EQ(c.ItemByCode(QStringLiteral("C99"), TGrdCodeLookup::SkipDeleted), nullptr);
    EXPECT_EQ(c.ItemByCode(QStringLiteral("C99"), TGrdCodeLookup::AnyGrade), onlyGone);
    // A grade with no flag at all is not deleted, so the lookup by code finds it. The lookup by
    // name demands "n" and passes it over.
    EXPECT_EQ(c.GetGrdDatByCode(QStringLiteral("b12"), TGrdCodeLookup::SkipDeleted), never);
    EXPECT_EQ(c.GetGrdDatByCode(QStringLiteral(" B12"), TGrdCodeLookup::AnyGrade), nullptr);

    // By name: trimmed on both sides, any case, live grades ("n") only.
    EXPECT_EQ(c.GetGrdDatByName(QStringLiteral("  new a36 ")), live);
    EXPECT_EQ(c.ItemByName(QStringLiteral("Old A36")), nullptr);
    EXPECT_EQ(c.ItemByName(QStringLiteral("Never flagged")), nullptr);

    // The two validity checks also accept deleted grades, so a code can be valid while SkipDeleted
    // finds no grade for it. The name is compared without trimming in front, unlike in ItemByName.
    EXPECT_TRUE(c.IsValidGradeCode(QStringLiteral("c99")));
    EXPECT_FALSE(c.IsValidGradeCode(QStringLiteral("D1")));
    EXPECT_TRUE(c.IsValidGradeName(QStringLiteral("gone")));
    EXPECT_FALSE(c.IsValidGradeName(QStringLiteral(" gone")));
}

TEST(GradeLookups, ListOfGradeCodes) {
    TGrdDatTuqs c;
    // With no grades the text is a pair of quotation marks, not an empty string.
    EXPECT_EQ(c.ListOfGradeCodes(), QStringLiteral("\"\""));
    for (const char* code : {"b12  ", "A36", "a36", "HS 50", "X,Y", "  ", "Q\"T"})
        addGrade(c, QString::fromLatin1(code), QString(), QStringLiteral("n"));
    // Codes are trimmed, sorted without regard to case, and listed once, so A36 and a36 leave one
    // entry. The blank code becomes an empty item and sorts first, hence the leading comma. Items
    // with a blank, a comma or a quotation mark are quoted, and a quotation mark inside is
    // doubled.
    EXPECT_EQ(c.ListOfGradeCodes(), QStringLiteral(",A36,b12,\"HS 50\",\"Q\"\"T\",\"X,Y\""));
}

// ---------------------------------------------------------------------------------------
// The combined save and the pointer rebuild
// ---------------------------------------------------------------------------------------

class GradeSave : public TempDirTest {
protected:
    QString data() const { return path("grddat.tuq"); }
    QString ptr() const { return path("grdptr.tuq"); }
    std::unique_ptr<TGrdPtrTuqs> loadPtr() const {
        auto p = std::make_unique<TGrdPtrTuqs>();
        // The result is not checked here. A failed load leaves the new collection empty, and the
        // count check in the calling test then fails.
        p->LoadFromDataFile(ptr(), false);
        return p;
    }
    static QStringList entry(const TGrdPtrTuq& e) {
        return {e.grd_ptr_code(), e.grd_del_flag(), e.grd_ptr_name(), e.grd_ptr_vesk(), e.grd_ptr_spares()};
    }
    // Builds the expected entry at full field widths, 10, 1, 15, 15 and 9. Values are padded but
    // not cut, so a long alternate name must be passed already shortened to fifteen characters.
    static QStringList entry(const char* code, const char* flag, const char* name, const char* vesk) {
        return {QString::fromLatin1(code).leftJustified(10), QString::fromLatin1(flag),
                QString::fromLatin1(name).leftJustified(15), QString::fromLatin1(vesk).leftJustified(15),
                QString(9, QLatin1Char(' '))};
    }
};

TEST_F(GradeSave, WithoutAPointerFileEveryGradeGetsItsEntry) {
    TGrdDatTuqs c;
    addGrade(c, QStringLiteral("A36"), QStringLiteral("Structural"), QStringLiteral("n"))
        ->SetVesk_Grade_Name(QStringLiteral("Structural steel, plain carbon"));
    addGrade(c, QStringLiteral("B12"), QStringLiteral("Never flagged"), QString());
    addGrade(c, QStringLiteral("C99"), QStringLiteral("Deleted now"), QStringLiteral("y"));
    ASSERT_TRUE(c.SaveToDataAndPtrFile(data(), ptr()));
    EXPECT_EQ(dlg->count(), 0);

    const auto p = loadPtr();
    ASSERT_EQ(p->Count(), 3);
    EXPECT_EQ(entry(*p->Items(0)), entry("A36", "n", "Structural", "Structural stee"));
    // A grade without a flag gets "n" in its entry, so the pointer file always states whether this
    // grade is live.
    EXPECT_EQ(entry(*p->Items(1)), entry("B12", "n", "Never flagged", ""));
    EXPECT_EQ(entry(*p->Items(2)), entry("C99", "y", "Deleted now", ""));
    EXPECT_EQ(ReadAll(data()).size(), (1 + 3 * 15) * 512);
}

TEST_F(GradeSave, ADeletedGradeKeepsItsPlaceAndItsEntryGoesBlankFromTheSecondSave) {
    TGrdDatTuqs c;
    addGrade(c, QStringLiteral("A36"), QStringLiteral("Structural"), QStringLiteral("n"));
    TGrdDatTuq* g = addGrade(c, QStringLiteral("B12"), QStringLiteral("Free cutting"), QStringLiteral("n"));
    g->SetVesk_Grade_Name(QStringLiteral("Resulfurised"));
    g->SetC_Na(1);
    g->SetC_El(1, QStringLiteral("S"));
    addGrade(c, QStringLiteral("C99"), QStringLiteral("Last"), QStringLiteral("n"));
    ASSERT_TRUE(c.SaveToDataAndPtrFile(data(), ptr()));

    // The delete: the flag only.
    g->SetGrd_Rec_flag(QStringLiteral("y"));
    ASSERT_TRUE(c.SaveToDataAndPtrFile(data(), ptr()));
    auto p = loadPtr();
    ASSERT_EQ(p->Count(), 3);
    // On the first save after the delete, the old entry was still live, so the new one takes the
    // flag "y" but keeps its texts. The grade behind it keeps its position.
    EXPECT_EQ(entry(*p->Items(1)), entry("B12", "y", "Free cutting", "Resulfurised"));
    EXPECT_EQ(entry(*p->Items(2)), entry("C99", "n", "Last", ""));

    // Every later save: blank with the flag "y"; the grade keeps its place and its data.
    for (int save = 0; save < 2; ++save) {
        // Now both the grade and its old entry are flagged "y", and that is when the texts go
        // blank. Saving twice shows that a blank entry stays blank and that its neighbours do not
        // move up.
        ASSERT_TRUE(c.SaveToDataAndPtrFile(data(), ptr()));
        p = loadPtr();
        ASSERT_EQ(p->Count(), 3);
        EXPECT_EQ(entry(*p->Items(1)), entry("", "y", "", ""));
        EXPECT_EQ(entry(*p->Items(0)), entry("A36", "n", "Structural", ""));
        EXPECT_EQ(entry(*p->Items(2)), entry("C99", "n", "Last", ""));
    }
    TGrdDatTuqs back;
    ASSERT_TRUE(back.LoadFromDataFile(data(), false));
    ASSERT_EQ(back.Count(), 3);
    EXPECT_EQ(back.Items(1)->Gcode(), QStringLiteral("B12       "));
    EXPECT_EQ(back.Items(1)->Grd_Rec_flag(), QStringLiteral("y"));
    EXPECT_EQ(back.Items(1)->C_El(1), QStringLiteral("S    "));
    EXPECT_EQ(back.GetGrdDatByCode(QStringLiteral("B12"), TGrdCodeLookup::SkipDeleted), nullptr);
    EXPECT_EQ(back.GetGrdDatByCode(QStringLiteral("B12"), TGrdCodeLookup::AnyGrade), back.Items(1));
    EXPECT_EQ(dlg->count(), 0);

    // Flagged live again, the conflict is reported and the grade wins: its entry is live again
    // (the pointer file never hides a live grade).
    back.Items(1)->SetGrd_Rec_flag(QStringLiteral("N"));
    ASSERT_TRUE(back.SaveToDataAndPtrFile(data(), ptr()));
    // The code appears at its full ten characters because this grade was loaded from the file,
    // which explains the run of blanks in the message.
    EXPECT_EQ(dlg->texts(), QStringList{QStringLiteral("GCode B12        flag \"N\", Ptr flag \"y\"")});
    // The old entry was blank, so the texts can only have come from the grade. The flag is taken
    // over as it stands, capital N included.
    EXPECT_EQ(entry(*loadPtr()->Items(1)), entry("B12", "N", "Free cutting", "Resulfurised"));
}

TEST_F(GradeSave, OldEntriesBeyondTheGradesAreDroppedAndReported) {
    TGrdPtrTuqs old;
    for (const char* code : {"A36", "B12", "C99"}) {
        TGrdPtrTuq* e = old.Add();
        e->Setgrd_ptr_code(QString::fromLatin1(code));
        e->Setgrd_del_flag(QStringLiteral("n"));
    }
    // The last old entry is flagged deleted, but it is dropped like the live one before it:
    // entries go by position, and there is only one grade.
    old.Items(2)->Setgrd_del_flag(QStringLiteral("y"));
    ASSERT_TRUE(old.SaveToDataFile(ptr(), false));

    TGrdDatTuqs c;
    addGrade(c, QStringLiteral("A36"), QStringLiteral("Structural"), QStringLiteral("n"));
    ASSERT_TRUE(c.SaveToDataAndPtrFile(data(), ptr()));
    const auto p = loadPtr();
    ASSERT_EQ(p->Count(), 1);
    EXPECT_EQ(entry(*p->Items(0)), entry("A36", "n", "Structural", ""));
    EXPECT_EQ(
        dlg->texts(),
        QStringList{
            QStringLiteral("%1 held 3 entries for 1 grades; the entries after the last grade were dropped.")
                .arg(ptr())});
}

TEST_F(GradeSave, WithoutGradesOnlyTheDataHeaderIsWritten) {
    TGrdPtrTuqs old;
    old.Add()->Setgrd_ptr_code(QStringLiteral("KEEP"));
    ASSERT_TRUE(old.SaveToDataFile(ptr(), false));
    const QByteArray before = ReadAll(ptr());

    TGrdDatTuqs c;
    // With no grades the save stops after the data header. The pointer file keeps its old entry,
    // so the two files do not match afterwards.
    EXPECT_FALSE(c.SaveToDataAndPtrFile(data(), ptr()));
    EXPECT_EQ(ReadAll(data()), Image(512, 1).bytes());
    EXPECT_EQ(ReadAll(ptr()), before);
}

TEST_F(GradeSave, AFailedSaveLeavesBothFilesAsTheyWere) {
    TGrdDatTuqs c;
    fillGrade(*c.Add(), 0);
    ASSERT_TRUE(c.SaveToDataAndPtrFile(data(), ptr()));
    const QByteArray dataBefore = ReadAll(data());
    const QByteArray ptrBefore = ReadAll(ptr());
    fillGrade(*c.Add(), 1);
    fillGrade(*c.Add(), 2);
    // Changes the grade that is already on disk, so that even a replacement of the first grade
    // alone would show in the comparisons.
    c.Items(0)->SetGcode(QStringLiteral("CHANGED"));

    // The data file fails part-way through a grade's records.
    {
        // The limit holds for this block. It must end before the last save of the test, which
        // writes 46 records where 23 fit here.
        FileSizeLimit limit(512 * (1 + 15 + 7));
        EXPECT_FALSE(c.SaveToDataAndPtrFile(data(), ptr()));
    }
    EXPECT_EQ(dlg->texts(), QStringList{QStringLiteral("Error writing %1.").arg(data())});
    EXPECT_EQ(ReadAll(data()), dataBefore);
    EXPECT_EQ(ReadAll(ptr()), ptrBefore);

    // The pointer file cannot be written: the data file is not put in place either.
    dlg->clear();
    const QString ptrDir = path("ptrdir.tuq");
    ASSERT_TRUE(QDir(tmp.path()).mkdir(QStringLiteral("ptrdir.tuq")));
    EXPECT_FALSE(c.SaveToDataAndPtrFile(data(), ptrDir));
    // Two messages, in this order: the old entries are read before the new ones are written, and a
    // folder in place of the file defeats both steps.
    EXPECT_EQ(dlg->texts(), (QStringList{QStringLiteral("Error reading %1.").arg(ptrDir),
                                         QStringLiteral("Error writing %1.").arg(ptrDir)}));
    EXPECT_EQ(ReadAll(data()), dataBefore);

    // The data file cannot be written: the pointer file is not touched.
    dlg->clear();
    const QString dataDir = path("datadir.tuq");
    ASSERT_TRUE(QDir(tmp.path()).mkdir(QStringLiteral("datadir.tuq")));
    EXPECT_FALSE(c.SaveToDataAndPtrFile(dataDir, ptr()));
    EXPECT_EQ(dlg->texts(), QStringList{QStringLiteral("Error writing %1.").arg(dataDir)});
    EXPECT_EQ(ReadAll(ptr()), ptrBefore);

    // A blank or empty name for either file refuses the whole save, and the file whose name was
    // given is left alone as well.
    EXPECT_FALSE(c.SaveToDataAndPtrFile(QStringLiteral(" "), ptr()));
    EXPECT_FALSE(c.SaveToDataAndPtrFile(data(), QString()));
    EXPECT_EQ(ReadAll(data()), dataBefore);
    // The two folders made above do not appear, since only files are listed. What is checked is
    // that no temporary file of the failed saves remains.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("grddat.tuq"), QStringLiteral("grdptr.tuq")}));

    // And a save that can write both replaces both.
    dlg->clear();
    EXPECT_TRUE(c.SaveToDataAndPtrFile(data(), ptr()));
    EXPECT_EQ(ReadAll(data()).size(), (1 + 3 * 15) * 512);
    EXPECT_EQ(loadPtr()->Items(0)->grd_ptr_code(), QStringLiteral("CHANGED   "));
}

// ---------------------------------------------------------------------------------------
// The sample installation's grades
// ---------------------------------------------------------------------------------------

TEST_F(GradeFile, SampleInstallationHoldsGrades) {
    ASSERT_TRUE(sample::MakeSampleInstallation(tmp.path()));
    const QString dir = tmp.path() + QStringLiteral("/data/");
    TGrdPtrTuqs p;
    TGrdDatTuqs c;
    ASSERT_TRUE(p.Execute(dir + QStringLiteral("grdptr.tuq"), false));
    ASSERT_TRUE(c.Execute(dir + QStringLiteral("grddat.tuq"), false));
    ASSERT_GE(c.Count(), 4);
    // Entry i belongs to grade i, so the loop below may use one index for both collections.
    ASSERT_EQ(p.Count(), c.Count());
    int deleted = 0;
    for (int i = 0; i < c.Count(); ++i) {
        TGrdDatTuq& g = *c.Items(i);
        if (IsSameText(g.Grd_Rec_flag(), QStringLiteral("y"))) {
            ++deleted;
            EXPECT_EQ(p.Items(i)->grd_ptr_code().trimmed(), QString());
            EXPECT_TRUE(p.Items(i)->Deleted());
            // A deleted grade has a blank entry, so comparing codes would fail, and nothing is
            // required of its stages.
            continue;
        }
        EXPECT_TRUE(IsSameText(p.Items(i)->grd_ptr_code(), g.Gcode()));
        for (const char* stage : {"mix", "int", "tap"}) {
            // The counts read below belong to the stage set here; without it they would be 0.
            g.SetMorT(QString::fromLatin1(stage));
            EXPECT_GT(g.GetNa(), 0) << stage;
            EXPECT_GT(g.GetNl(), 0) << stage;
        }
        EXPECT_GT(g.C_Nr(), 0);
        EXPECT_GT(g.Nspc(), 0);
    }
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(dlg->count(), 0);
}
