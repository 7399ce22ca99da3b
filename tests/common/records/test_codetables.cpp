// The code files: 64-byte records of codes, loaded by kind letter or file name.
#include "TestSupport.h"
#include "engine/uRecordFile.h"
#include "records/uTeditTuq.h"

#include <QDir>

using namespace testing_support;

namespace {

// Lays out one record: the status word at 0, the code at 2 to 7, the description at 8 to 32, the
// name at 33 to 42 and the location at 43 to 50. Bytes 51 to 63 stay blank.
QByteArray CodeRecord(quint16 status, const char* no, const char* desc, const char* name, const char* loc) {
    QByteArray r(64, ' ');
    rec::putWord(reinterpret_cast<uchar*>(r.data()), status);
    auto put = [&](int off, int width, const char* s) {
        // Stops at the field's width or at the end of the text, so a longer text is cut and a
        // shorter one keeps its trailing blanks: "10100" in six places becomes "10100 ".
        for (int i = 0; i < width && s[i]; ++i) r[off + i] = s[i];
    };
    put(2, 6, no);
    put(8, 25, desc);
    put(33, 10, name);
    put(43, 8, loc);
    return r;
}

} // namespace

class CodeTableTest : public TempDirTest {};

TEST(CodeTables, KindFromFileName) {
    // Folder and letter case do not matter, nor does text around the table's name: a further
    // ".bak" and a leading "x" still give a kind. A file that is no code table gives an empty one.
    struct Case {
        const char* name;
        const char* kind;
    } cases[] = {
        {"/data/Location.TUQ", "o"}, {"names.tuq.bak", "n"}, {"xvendor.tuq", "v"}, {"/x/ACCOUNT.tuq", "a"},
        {"grddat.tuq", ""},          {"lotnum.tuq", "l"},    {"users.tuq", "u"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TTEditTuqs::GetTypeFromFilename(QString::fromLatin1(c.name)), QString::fromLatin1(c.kind)) << c.name;
    TTEditTuqs t;
    EXPECT_EQ(t.GetFilenameFromType(QStringLiteral("m")), QStringLiteral("mtypes.tuq"));
    EXPECT_EQ(t.GetFilenameFromType(QStringLiteral("x")), QString());
    // An empty kind throws, unlike an unknown letter, which gives an empty name.
    EXPECT_THROW(t.GetFilenameFromType(QString()), ERangeError);
}

TEST_F(CodeTableTest, ReadsAndWritesTheRecordLayout) {
    // The statuses include both ends of the 16-bit range, 0 and 65535. Record 0 has no name and
    // record 1 no code, so each way of keying the table meets an empty key.
    const QByteArray file = rec::MakeHeader(64) + CodeRecord(1, "10100", "Scrap purchases", "", "") +
                            CodeRecord(65535, "", "Heavy melt", "HMS1", "") + CodeRecord(0, "X", "old", "FEMN", "BIN-3");
    ASSERT_TRUE(WriteAll(path("names.tuq"), file));
    TTEditTuqs t;
    ASSERT_TRUE(t.Execute(path("names.tuq"), false));
    EXPECT_EQ(t.FileName, path("names.tuq"));
    ASSERT_EQ(t.Count(), 3);
    // The getters return the whole field with its padding, six characters here and eight for the
    // location, while the lookups below take the code without it.
    EXPECT_EQ(t.Items(0)->Acct_No(), QStringLiteral("10100 "));
    EXPECT_EQ(t.Items(1)->Acct_Status(), 65535);
    EXPECT_EQ(t.Items(2)->Acct_Location(), QStringLiteral("BIN-3   "));
    // In the names table the key is the name, in any case; not the code.
    EXPECT_EQ(t.ItemsByCode(QStringLiteral("hms1")), t.Items(1));
    EXPECT_EQ(t.ItemsByCode(QStringLiteral("10100")), nullptr);
    // The list is ordered by key, not by place in the file: FEMN is in the last record but comes
    // before HMS1.
    EXPECT_EQ(t.ListOfCodes(), QStringLiteral(",FEMN,HMS1"));
    ASSERT_TRUE(t.SaveToDataFile(path("out.tuq"), false));
    ExpectSameBytes(ReadAll(path("out.tuq")), file);

    // The same records as a vendor table are found by their code.
    ASSERT_TRUE(WriteAll(path("vendor.tuq"), file));
    // The same object is loaded again, now by kind letter and folder, which leads to vendor.tuq.
    // The bytes are unchanged, so only the kind of table can change which field is the key.
    ASSERT_TRUE(t.Execute(QStringLiteral("v"), tmp.path(), false));
    EXPECT_EQ(t.ItemsByCode(QStringLiteral("10100")), t.Items(0));
    EXPECT_EQ(t.ItemsByCode(QStringLiteral("x")), t.Items(2)); // any status
    EXPECT_EQ(t.ListOfCodes(), QStringLiteral(",10100,X"));
}

TEST_F(CodeTableTest, MissingShortAndHeaderOnlyFiles) {
    TTEditTuqs t;
    // By kind, a missing table is False without a message; directly, the message.
    EXPECT_FALSE(t.Execute(QStringLiteral("a"), tmp.path(), false));
    EXPECT_EQ(dlg->count(), 0);
    // The last argument makes a missing file count as success.
    EXPECT_TRUE(t.Execute(QStringLiteral("a"), tmp.path(), true));
    EXPECT_FALSE(t.LoadFromDataFile(path("account.tuq"), false));
    // Comparing the whole list also proves that the two calls by kind added no message of their
    // own.
    EXPECT_EQ(dlg->texts(), QStringList{QStringLiteral("ERROR: File \"%1\" does not exist or is blank.  Cannot continue")
                                            .arg(path("account.tuq"))});
    dlg->clear();
    ASSERT_TRUE(WriteAll(path("reason.tuq"), QByteArray()));
    // A file of zero bytes is treated like a missing one: the flag alone decides between false and
    // true.
    EXPECT_FALSE(t.LoadFromDataFile(path("reason.tuq"), false));
    EXPECT_TRUE(t.LoadFromDataFile(path("reason.tuq"), true));
    dlg->clear();
    // Fifty bytes are less than one 64-byte record. The load fails without a message, as the count
    // checked below covers this call as well as the header-only file.
    ASSERT_TRUE(WriteAll(path("delay.tuq"), QByteArray(50, 'x')));
    EXPECT_FALSE(t.LoadFromDataFile(path("delay.tuq"), false));
    ASSERT_TRUE(WriteAll(path("family.tuq"), rec::MakeHeader(64)));
    EXPECT_TRUE(t.LoadFromDataFile(path("family.tuq"), false));
    EXPECT_EQ(t.Count(), 0);
    EXPECT_EQ(dlg->count(), 0);
    // A folder in place of the file: a message and False, never an exception.
    ASSERT_TRUE(QDir(tmp.path()).mkdir(QStringLiteral("treat.tuq")));
    EXPECT_FALSE(t.LoadFromDataFile(path("treat.tuq"), false));
    EXPECT_EQ(dlg->texts().last(), QStringLiteral("Error reading %1.").arg(path("treat.tuq")));
}

TEST_F(CodeTableTest, AKindOutsideTheTableNamesNoFile) {
    ASSERT_TRUE(WriteAll(path("family.tuq"), rec::MakeHeader(64) + CodeRecord(1, "F1", "Family", "", "")));
    TTEditTuqs t;
    // One record is loaded first, so that the count of 0 further down shows that an unknown kind
    // empties the table and does not just leave it as it was.
    ASSERT_TRUE(t.Execute(QStringLiteral("f"), tmp.path(), false));
    ASSERT_EQ(t.Count(), 1);
    EXPECT_EQ(t.GetItem(0), t.Items(0));
    // Valid indexes run from 0 to Count() - 1, so with one record index 1 is already out of range.
    EXPECT_THROW(t.GetItem(1), EListError);
    // Ignoring: an empty table and true; not ignoring: false. No message either way.
    EXPECT_TRUE(t.Execute(QStringLiteral("x"), tmp.path(), true));
    EXPECT_EQ(t.Count(), 0);
    EXPECT_FALSE(t.Execute(QStringLiteral("9"), tmp.path(), false));
    EXPECT_EQ(dlg->count(), 0) << dlg->texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(CodeTableTest, AStatusBeyondAWordIsNotWritten) {
    TTEditTuqs t;
    t.Add()->SetAcct_No(QStringLiteral("A"));
    ASSERT_TRUE(t.SaveToDataFile(path("account.tuq"), false));
    const QByteArray before = ReadAll(path("account.tuq"));
    // The record in memory accepts a status the file's 16-bit word cannot hold. Cut to a word,
    // 70000 would become 70000 - 65536 = 4464, so the save must fail instead.
    t.Items(0)->SetAcct_Status(70000);
    EXPECT_FALSE(t.SaveToDataFile(path("account.tuq"), false));
    EXPECT_EQ(dlg->texts().last(), QStringLiteral("Error writing %1.").arg(path("account.tuq")));
    // The failed save must leave the earlier file byte for byte as it was, not shortened or half
    // written.
    EXPECT_EQ(ReadAll(path("account.tuq")), before);
}
