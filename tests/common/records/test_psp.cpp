// The purchase specifications pspdat.tuq and their pointer file: bytes, element limits,
// lookups by name, the pointer rebuild of the pair save, the listing and damaged files.
#include "SampleInstall.h"
#include "TestSupport.h"
#include "records/uPspDatTuq.h"
#include "records/uPspPtrTuq.h"
#include "util/uJxUtils.h"

#include <QFile>

using namespace testing_support;

namespace {

// The record length takes two bytes, low byte first: 512 is stored as 0 and 2, 100 as 100 and 0.
QByteArray Header(int r) {
    QByteArray h(r, '\0');
    h[0] = char(247);
    h[1] = char(r & 0xff);
    h[2] = char(r >> 8);
    return h;
}

// The vectors run in parallel: index i of els, report, mins and maxs describes one element. The
// count is stored separately and is not derived from their sizes.
struct Spec {
    const char* flag;
    const char* name;
    int count;
    std::vector<const char*> els;
    std::vector<const char*> report;
    std::vector<float> mins, maxs;
};

// The element data lies in columns of 30 slots: marks from 50, names from 84, minimums from 234
// and maximums from 354. The columns adjoin, as 84 + 30 * 5 = 234, 234 + 30 * 4 = 354 and 354 + 30
// * 4 = 474, where the last text starts. More than 30 elements would run into the next column.
QByteArray SpecBytes(const Spec& s) {
    RecordBytes r(512);
    r.text(0, 1, s.flag);
    r.text(1, 10, s.name);
    r.text(11, 15, "Long name");
    r.text(26, 6, "SCRAP");
    r.text(32, 6, "V01");
    r.b[38] = char(0x35); // Dcr 0x00012335
    r.b[39] = char(0x23);
    r.b[40] = char(0x01);
    r.b[42] = 7;  // Dch
    r.b[46] = 3;  // Chg_Count
    // The whole column is blanked first, so slots without a mark hold a blank and not a zero byte.
    r.blank(50, 30);
    for (size_t i = 0; i < s.report.size(); ++i) r.text(50 + int(i), 1, s.report[i]);
    const quint32 c = quint32(s.count);
    // The count is stored low byte first, like the numbers above.
    for (int k = 0; k < 4; ++k) r.b[80 + k] = char((c >> (8 * k)) & 0xff);
    r.blank(84, 150);
    for (size_t i = 0; i < s.els.size(); ++i) r.text(84 + int(i) * 5, 5, s.els[i]);
    for (size_t i = 0; i < s.mins.size(); ++i) r.single(234 + int(i) * 4, s.mins[i]);
    for (size_t i = 0; i < s.maxs.size(); ++i) r.single(354 + int(i) * 4, s.maxs[i]);
    r.text(474, 5, "00042");
    return r.b;
}

QByteArray DataFile(std::initializer_list<Spec> specs) {
    QByteArray f = Header(512);
    for (const Spec& s : specs) f += SpecBytes(s);
    return f;
}

// The fields end at byte 46 and blanks fill the record up to 100. The text "74549" is the decimal
// form of 0x12335, the Dcr that SpecBytes writes, so a rebuilt pointer entry can be compared with
// this one.
QByteArray PtrEntry(const char* name, const char* flag) {
    RecordBytes r(100);
    r.text(0, 10, name);
    r.text(10, 1, flag);
    r.text(11, 6, "SCRAP");
    r.text(17, 6, "V01");
    r.text(23, 8, "74549");
    r.text(31, 15, "Long name");
    r.blank(46, 54);
    return r.b;
}

// Only the mark "*" makes an element mandatory, so C is and Mn and Si are not, although Si has an
// "x". Mn is already padded to the full width of 5.
const Spec kSteel{"n", "SHRED", 3, {"C", "Mn   ", "Si"}, {"*", " ", "x"}, {0.1f, 0.5f, 0.2f}, {0.3f, 0.9f, 0.4f}};

class PspTest : public TempDirTest {};

} // namespace

TEST_F(PspTest, DataAndPointerFilesRoundTripByteForByte) {
    const QByteArray data = DataFile({kSteel, {"y", "SHRED", 1, {"Cu"}, {"*"}, {0.0f}, {0.2f}}});
    ASSERT_TRUE(WriteAll(path("pspdat.tuq"), data));
    TPspDatTuqs d;
    ASSERT_TRUE(d.Execute(path("pspdat.tuq"), false));
    ASSERT_EQ(d.Count(), 2);
    EXPECT_EQ(d[0]->Psp_Name(), QStringLiteral("SHRED     ")); // read at full width
    EXPECT_EQ(d[0]->Dcr(), 0x12335);
    EXPECT_EQ(d[0]->Psp_License(), QStringLiteral("00042"));
    EXPECT_EQ(d[1]->Psp_Del_Flag(), QStringLiteral("y"));
    // Element numbers run from 1 to 30, so both 31 and 0 are refused with an exception.
    EXPECT_THROW(d[0]->Psp_El(31), ERangeError);
    EXPECT_THROW(d[0]->Psp_Min(0), ERangeError);
    ASSERT_TRUE(d.SaveToDataFile(path("copy.tuq"), false));
    ExpectSameBytes(ReadAll(path("copy.tuq")), data);

    const QByteArray ptr = Header(100) + PtrEntry("SHRED", "n") + PtrEntry("", " ");
    ASSERT_TRUE(WriteAll(path("Pspptr.tuq"), ptr));
    TPspPtrTuqs p;
    ASSERT_TRUE(p.Execute(path("Pspptr.tuq"), false));
    ASSERT_EQ(p.Count(), 2);
    ASSERT_TRUE(p.SaveToDataFile(path("pcopy.tuq"), false));
    ExpectSameBytes(ReadAll(path("pcopy.tuq")), ptr);
    // A blank flag is a free entry; nothing is found under a free entry's name.
    EXPECT_EQ(p.GetOpenSlot(false), 2);
    // The name is compared without regard to case or to blanks around it.
    EXPECT_EQ(p.GeTPspPtrByName(QStringLiteral(" shred ")), p[0]);
    // The pointer collection writes no listing: its dump answers False and creates no file.
    EXPECT_FALSE(p.DumpToFile(path("dump.txt")));
    EXPECT_FALSE(QFile::exists(path("dump.txt")));
}

TEST_F(PspTest, ElementLimitsByName) {
    TPspDatTuqs d;
    ASSERT_TRUE(WriteAll(path("pspdat.tuq"), DataFile({kSteel})));
    ASSERT_TRUE(d.Execute(path("pspdat.tuq"), false));
    const TPspDatTuq& s = *d[0];
    struct Case {
        const char* el;
        bool found;
        bool mandatory;
    } cases[] = {{"C", true, true}, {"  mn ", true, false}, {"MN", true, false}, {"Si", true, false},
                 {"Cu", false, false}, {"", false, false}};
    for (const Case& c : cases) {
        // Values outside the real limits show whether the call wrote to its arguments, which it
        // must not do when the element is not found.
        float mn = -1, mx = -1;
        // The flag starts as the opposite of what is expected, so the check passes only if the
        // call sets it.
        bool mand = !c.mandatory;
        EXPECT_EQ(s.ElemMinMax(QString::fromLatin1(c.el), mn, mx, mand), c.found) << c.el;
        if (c.found) EXPECT_EQ(mand, c.mandatory) << c.el;
        else EXPECT_EQ(mn, -1.0f) << c.el; // untouched
    }
    // Psp_iCnt 2 does not answer for the third element.
    TPspDatTuq two = s;
    // The names in the slots stay; only the count shrinks, and the search stops there.
    two.SetPsp_iCnt(2);
    float mn = 0, mx = 0;
    EXPECT_FALSE(two.ElemMinMax(QStringLiteral("Si"), mn, mx));
    EXPECT_TRUE(two.ElemMinMax(QStringLiteral("mn"), mn, mx));
    EXPECT_FLOAT_EQ(mx, 0.9f);
    // Counts outside 0..30 never read past the slots.
    TPspDatTuq big = s;
    // A count that is too high still finds the third element, while a name in no slot gives False
    // instead of a read past slot 30.
    big.SetPsp_iCnt(1000);
    EXPECT_TRUE(big.ElemMinMax(QStringLiteral("Si"), mn, mx));
    EXPECT_FALSE(big.ElemMinMax(QStringLiteral("Zr"), mn, mx));
    TPspDatTuq negative = s;
    // A negative count leaves nothing to search, so even the first element is not found.
    negative.SetPsp_iCnt(-4);
    EXPECT_FALSE(negative.ElemMinMax(QStringLiteral("C"), mn, mx));

    // Both limits inclusive.
    struct Range {
        float value;
        bool in;
    } ranges[] = {{0.5f, true}, {0.9f, true}, {0.7f, true}, {0.4999f, false}, {0.9001f, false}};
    for (const Range& r : ranges) {
        // Starting from the opposite value proves that the call sets the result of the range
        // check.
        bool mand = false, in = !r.in;
        EXPECT_TRUE(s.ElemMinMax(QStringLiteral("Mn"), r.value, mn, mx, mand, in));
        EXPECT_EQ(in, r.in) << r.value;
    }
    // For an unknown element the range result keeps the caller's value, so the return value must
    // be tested first.
    bool mand = false, in = true;
    EXPECT_FALSE(s.ElemMinMax(QStringLiteral("Cu"), 0.1f, mn, mx, mand, in));
    EXPECT_TRUE(in); // untouched
}

TEST_F(PspTest, LookupByNameSkipsDeletedAndTakesTheFirst) {
    Spec deleted = kSteel;
    deleted.flag = "y";
    Spec second = kSteel;
    second.name = "shred";
    ASSERT_TRUE(WriteAll(path("pspdat.tuq"), DataFile({deleted, kSteel, second})));
    TPspDatTuqs d;
    ASSERT_TRUE(d.Execute(path("pspdat.tuq"), false));
    // Record 0 is deleted, and records 1 and 2 both match once case and blanks are ignored, so the
    // earlier one is returned.
    EXPECT_EQ(d.GetPspDatByName(QStringLiteral(" Shred")), d[1]);
    EXPECT_EQ(d.ItemByName(QStringLiteral("BUSHL")), nullptr);

    // Only the header: loaded and empty.
    ASSERT_TRUE(WriteAll(path("empty.tuq"), Header(512)));
    // The same collection is loaded again, so the three records from before must be gone. A data
    // file of only its header counts as loaded, unlike such a pointer file.
    EXPECT_TRUE(d.Execute(path("empty.tuq"), false));
    EXPECT_TRUE(d.IsLoaded);
    EXPECT_EQ(d.Count(), 0);
    EXPECT_EQ(d.GetPspDatByName(QStringLiteral("SHRED")), nullptr);
    EXPECT_EQ(dlg->count(), 0);
}

TEST_F(PspTest, DamagedAndMissingFiles) {
    TPspDatTuqs d;
    // Missing: accepted silently when asked, else the message.
    EXPECT_FALSE(d.Execute(path("pspdat.tuq"), true));
    // The True passed above suppresses only the message: the result is still False, so a caller
    // cannot tell from it that the absence was accepted.
    EXPECT_EQ(d.Count(), 0);
    EXPECT_EQ(dlg->count(), 0);
    EXPECT_FALSE(d.Execute(path("pspdat.tuq"), false));
    ASSERT_EQ(dlg->count(), 1);
    EXPECT_TRUE(dlg->texts()[0].startsWith(QStringLiteral("ERROR: File \""))) << dlg->texts()[0].toStdString();
    dlg->clear();

    // Last record cut short: the records before it stay.
    QByteArray data = DataFile({kSteel, kSteel});
    // The file has a header and two records, 1536 bytes. Without the last 100, the second record
    // has 412 of its 512 bytes and is dropped.
    data.chop(100);
    ASSERT_TRUE(WriteAll(path("pspdat.tuq"), data));
    EXPECT_FALSE(d.Execute(path("pspdat.tuq"), false));
    // A record is kept although the load failed, so a count above zero does not prove a complete
    // load; IsLoaded does tell the difference.
    EXPECT_FALSE(d.IsLoaded);
    EXPECT_EQ(d.Count(), 1);
    ASSERT_EQ(dlg->count(), 1);
    EXPECT_EQ(dlg->texts()[0], QStringLiteral("Error reading %1.").arg(path("pspdat.tuq")));
    dlg->clear();

    // A pointer file of only its header loads as not loaded, without a message.
    TPspPtrTuqs p;
    ASSERT_TRUE(WriteAll(path("Pspptr.tuq"), Header(100)));
    EXPECT_FALSE(p.Execute(path("Pspptr.tuq"), false));
    EXPECT_FALSE(p.IsLoaded);
    // Without entries there is no slot to give, and the answer is -1 even with True as the
    // argument.
    EXPECT_EQ(p.GetOpenSlot(true), -1);
    EXPECT_EQ(dlg->count(), 0);
}

// The flags of the rebuilt pointer file come from the old one, entry by entry, and not from the
// data records. Names and the other texts of live entries come from the data.
TEST_F(PspTest, PairSaveGivesLiveEntriesOnlyWhereThePointerFileHadThem) {
    Spec a = kSteel, b = kSteel, c = kSteel;
    b.name = "BUSHL";
    c.name = "TURN";
    c.flag = "y";
    ASSERT_TRUE(WriteAll(path("pspdat.tuq"), DataFile({a, b, c})));
    TPspDatTuqs d;
    ASSERT_TRUE(d.Execute(path("pspdat.tuq"), false));
    // Old pointer file: entry 1 live, entry 2 free, entry 3 live over a deleted record.
    ASSERT_TRUE(WriteAll(path("Pspptr.tuq"),
                         Header(100) + PtrEntry("OLD", "n") + PtrEntry("", "y") + PtrEntry("TURN", "n")));
    // The second path is both input and output: its old flags are needed before it is replaced.
    ASSERT_TRUE(d.SaveToDataAndPtrFile(path("out.tuq"), path("Pspptr.tuq")));
    ASSERT_EQ(dlg->count(), 1);
    // For TURN the data record says "y" and the old pointer entry "n". The difference is reported,
    // but the save still succeeds and the pointer keeps "n".
    EXPECT_EQ(dlg->texts()[0], QStringLiteral("PspName TURN       flag \"y\", Ptr flag \"n\""));
    ExpectSameBytes(ReadAll(path("out.tuq")), ReadAll(path("pspdat.tuq")));

    TPspPtrTuqs p;
    ASSERT_TRUE(p.Execute(path("Pspptr.tuq"), false));
    ASSERT_EQ(p.Count(), 3);
    EXPECT_EQ(p[0]->Psp_Name(), QStringLiteral("SHRED     "));
    EXPECT_EQ(p[0]->Psp_Del_Flag(), QStringLiteral("n"));
    // Dcr is a number in the data file and decimal text in the pointer file.
    EXPECT_EQ(Trim(p[0]->Psp_DateCreated()), QStringLiteral("74549"));
    EXPECT_EQ(Trim(p[0]->Psp_Lname()), QStringLiteral("Long name"));
    // BUSHL is live in the data, but its old pointer entry was free, so the entry stays free and
    // its name is left blank.
    EXPECT_EQ(p[1]->Psp_Name().trimmed(), QString());
    EXPECT_EQ(p[1]->Psp_Del_Flag(), QStringLiteral("y"));
    EXPECT_EQ(p[2]->Psp_Del_Flag(), QStringLiteral("n"));
    // Slots count from 1, so the free entry p[1] is slot 2.
    EXPECT_EQ(p.GetOpenSlot(false), 2);

    // Without an old pointer file every entry is free.
    dlg->clear();
    ASSERT_TRUE(d.SaveToDataAndPtrFile(path("out.tuq"), path("none.tuq")));
    ASSERT_TRUE(p.Execute(path("none.tuq"), false));
    // With no old flags to take over, no entry may become live, not even those of live data
    // records. The missing file gives no message.
    for (int i = 0; i < p.Count(); ++i) EXPECT_EQ(p[i]->Psp_Del_Flag(), QStringLiteral("y"));
    EXPECT_EQ(dlg->count(), 0);
}

TEST_F(PspTest, DumpListsFiveLinesPerRecord) {
    ASSERT_TRUE(WriteAll(path("pspdat.tuq"), DataFile({kSteel})));
    TPspDatTuqs d;
    ASSERT_TRUE(d.Execute(path("pspdat.tuq"), false));
    ASSERT_TRUE(d.DumpToFile(path("dump.txt")));
    const QStringList lines = QString::fromLatin1(ReadAll(path("dump.txt"))).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 6); // five lines and the empty rest after the last line break
    EXPECT_EQ(lines[0], QStringLiteral("n  74549      7      3      3 SHRED      Long name       SCRAP  V01   "));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("C       Mn      Si      ")));
    // Each of the 30 slots gets a column of 8 characters, whatever the count of the record says.
    EXPECT_EQ(lines[1].size(), 30 * 8);
    // The mark stands at the sixth place of its column. The blank mark of Mn leaves the second
    // column empty, so the "x" of Si is 16 places after the "*".
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("     *               x       ")));
    // The fourth value belongs to an unused slot and is listed as zero.
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("  0.100   0.500   0.200   0.000 ")));
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("  0.300   0.900   0.400 ")));
}

TEST_F(PspTest, SampleInstallationHoldsASpecificationWithAMandatoryElement) {
    // The sample data is created anew in the test's own folder, so the test needs no installed
    // files.
    ASSERT_TRUE(sample::MakeSampleInstallation(tmp.path()));
    TPspDatTuqs d;
    ASSERT_TRUE(d.Execute(tmp.path() + QStringLiteral("/data/pspdat.tuq"), false));
    const TPspDatTuq* s = d.GetPspDatByName(QStringLiteral("shred"));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s, d[1]); // the deleted one of the same name comes first
    float mn = 0, mx = 0;
    bool mandatory = false;
    ASSERT_TRUE(s->ElemMinMax(QStringLiteral("Mn"), mn, mx, mandatory));
    EXPECT_TRUE(mandatory);
}

TEST_F(PspTest, AFailedPairSaveLeavesBothFilesAsTheyWere) {
    const QByteArray data = DataFile({kSteel, kSteel, kSteel});
    const QByteArray ptr = Header(100) + PtrEntry("SHRED", "n");
    ASSERT_TRUE(WriteAll(path("pspdat.tuq"), data));
    ASSERT_TRUE(WriteAll(path("Pspptr.tuq"), ptr));
    TPspDatTuqs d;
    ASSERT_TRUE(d.Execute(path("pspdat.tuq"), false));
    // The fourth record makes the new data file 512 * 5 = 2560 bytes, while the limit below allows
    // 1536. The pointer file would need only 500 bytes, so it is the data file that fails.
    d.Add()->Assign(*d[0]);
    {
        FileSizeLimit limit(512 * 3);
        EXPECT_FALSE(d.SaveToDataAndPtrFile(path("pspdat.tuq"), path("Pspptr.tuq")));
    }
    EXPECT_EQ(dlg->texts(), QStringList{QStringLiteral("Error writing %1.").arg(path("pspdat.tuq"))});
    EXPECT_EQ(ReadAll(path("pspdat.tuq")), data);
    // The pointer file must not be replaced when the data file could not be written, or its
    // entries would no longer match the records on disk.
    EXPECT_EQ(ReadAll(path("Pspptr.tuq")), ptr);
}
