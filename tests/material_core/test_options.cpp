// The selection object, the file-kind tables, list entries, the delete-list row, the
// file-name function, the age routines and the small shared routines.
#include "StartupTestEnv.h"
#include "platform/FormatSettings.h"
#include "uAge.h"
#include "uDelZeroFilterType.h"
#include "uFenroOptions.h"
#include "uGlobal.h"
#include "uMaterialItem.h"
#include "uWhichDatFilename.h"

#include <QDir>

using namespace testing_support;

// ---- TFenroOptions ----

TEST(FenroOptions, FileKindsGiveTheirNamesTitlesAndLetters) {
    // An undefined kind answers with empty texts, and the expired kind with its pattern names,
    // because no years have been set on this object yet. The kind is streamed into each check, so
    // a failure tells which row broke.
    struct Case {
        TFileType kind;
        const char *ptr, *dat, *title, *letter;
    } cases[] = {
        {ftUndefined, "", "", "", ""},
        {ftAverageMaterial, "Avgptr.tuq", "Average.tuq", "Average Materials", "a"},
        {ftMaterial, "Matptr.tuq", "Fenro.tuq", "Materials", "m"},
        {ftScrapAverage, "Svgptr.tuq", "Svgdat.tuq", "Scrap Averages", "v"},
        {ftScrapMaterial, "Scrptr.tuq", "Scrap.tuq", "Scrap Materials", "s"},
        {ftPureQuotedMarketPurchased, "Purptr.tuq", "Pure.tuq", "Quoted/Market", "p"},
        {ftScrapChemistry, "Chmptr.tuq", "Schem.tuq", "Scrap Chemistry", "c"},
        {ftExpiredMaterial, "EXPPyyyy.tuq", "EXPDyyyy.tuq", "Expired Materials", "e"},
        {ftDummyFile, "Dumptr.tuq", "Dummy.tuq", "Dummy File", "d"},
    };
    // One object serves all rows, so a value left over from the previous kind would show up as a
    // mismatch in the next row.
    TFenroOptions o;
    for (const Case& c : cases) {
        o.SetFileType(c.kind);
        EXPECT_EQ(o.SelectPtrFile(), QString::fromLatin1(c.ptr)) << c.kind;
        EXPECT_EQ(o.SelectDatFile(), QString::fromLatin1(c.dat)) << c.kind;
        EXPECT_EQ(o.FileTitle(), QString::fromLatin1(c.title)) << c.kind;
        EXPECT_EQ(o.Which(), QString::fromLatin1(c.letter)) << c.kind;
        // The count is 1 even where there is no file name (ftUndefined) and for expired materials
        // while their year lists are empty. A loop that runs over the count therefore makes at
        // least one pass for these kinds.
        EXPECT_EQ(o.TuqFileCount(), 1) << c.kind;
    }
}

TEST(FenroOptions, AFreshObjectHasItsDefaults) {
    TFenroOptions o;
    EXPECT_EQ(o.FileType(), ftUndefined);
    EXPECT_EQ(o.Sort(), QStringLiteral("Material Name"));
    EXPECT_EQ(o.nTuqFileIdx(), 0);
    EXPECT_TRUE(o.SearchFilterList().empty());
    // The flags are joined with ||, so one flag that starts as true fails the check, but the
    // message does not say which.
    EXPECT_FALSE(o.SelectAllRecords() || o.ExportFlag() || o.DisplayMaterialAnalysis ||
                 o.FieldChange.SingleField);
    EXPECT_EQ(o.FieldChange.theMatlField, mfAll);
    EXPECT_TRUE(o.ExportFields().isEmpty() && o.ExportElements().isEmpty() &&
                o.ExpiredPtrFileList().isEmpty() && o.ExpiredDatFileList().isEmpty());
}

// These checks need an installation on disk. They have a suite name of their own because
// GoogleTest does not allow TEST and TEST_F in one suite, and FenroOptions is used with plain
// TEST.
class FenroOptionsFiles : public StartupTest {};

TEST_F(FenroOptionsFiles, FullPathsFollowTheHomeDirectory) {
    // The installation is loaded before the home directory is read, as the expected paths below
    // are built from it. The delimiter is added here so that a file name can be appended directly.
    loadInstallation();
    const QString home = IncludeTrailingPathDelimiter(ZynIni.HomeDir());
    TFenroOptions o;
    EXPECT_EQ(o.SelectPtrFileFullPath(), home); // no kind: the folder alone
    o.SetFileType(ftScrapChemistry);
    EXPECT_EQ(o.SelectDatFileFullPath(), home + QStringLiteral("Schem.tuq"));
    // The names are checked against the disk as well as against text: both the data file and the
    // pointer file of the scrap chemistry kind have to be present in the loaded installation.
    EXPECT_TRUE(QFileInfo::exists(o.SelectDatFileFullPath()));
    EXPECT_TRUE(QFileInfo::exists(o.SelectPtrFileFullPath()));
}

TEST(FenroOptions, ExpiredYearFiles) {
    TFenroOptions o;
    o.SetFileType(ftExpiredMaterial);
    // Both end years are included: 2023 to 2025 gives 2025 - 2023 + 1 = 3 names in each list, and
    // TuqFileCount follows the lists while the kind is ftExpiredMaterial.
    o.SetExpiredFiles(2023, 2025);
    EXPECT_EQ(o.TuqFileCount(), 3);
    EXPECT_EQ(o.ExpiredPtrFileList(), (QStringList{"EXPP2023.tuq", "EXPP2024.tuq", "EXPP2025.tuq"}));
    // The index counts from 0, so 2 picks the third year, 2025, in the data list and the pointer
    // list alike. The two lists have to stay parallel for this to give a matching pair.
    o.SetnTuqFileIdx(2);
    EXPECT_EQ(o.SelectDatFile(), QStringLiteral("EXPD2025.tuq"));
    EXPECT_EQ(o.SelectPtrFile(), QStringLiteral("EXPP2025.tuq"));
    o.SetnTuqFileIdx(3); // beyond the years: the pattern
    EXPECT_EQ(o.SelectDatFile(), QStringLiteral("EXPDyyyy.tuq"));
    // Another kind ignores the year lists.
    o.SetFileType(ftMaterial);
    // The three years are still stored at this point. The name and the count nevertheless come
    // from the material kind, so the lists matter only while the expired kind is selected.
    o.SetnTuqFileIdx(0);
    EXPECT_EQ(o.SelectDatFile(), QStringLiteral("Fenro.tuq"));
    EXPECT_EQ(o.TuqFileCount(), 1);
    // A begin year after the end year empties both lists.
    o.SetExpiredFiles(2026, 2025);
    // The names of 2023 to 2025 from the earlier call are gone too: each call replaces the lists
    // and does not add to them. It does so although the selected kind is ftMaterial here.
    EXPECT_TRUE(o.ExpiredPtrFileList().isEmpty());
    EXPECT_TRUE(o.ExpiredDatFileList().isEmpty());
    o.SetExpiredFiles(999, 999);
    // Equal years give a single name, and the year is written without padding to four digits: 999
    // becomes EXPD999, not EXPD0999.
    EXPECT_EQ(o.ExpiredDatFileList(), QStringList{QStringLiteral("EXPD999.tuq")});
    // A mistyped range does not make millions of names.
    o.SetExpiredFiles(-2147483647 - 1, 2147483647);
    // The range is cut to the years 0 to 9999, which makes 10000 names. The lower end is written
    // as -2147483647 - 1 because 2147483648 does not fit an int, so the smallest int cannot be
    // written as one negated int literal.
    EXPECT_EQ(o.ExpiredDatFileList().size(), 10000);
    EXPECT_EQ(o.ExpiredDatFileList().first(), QStringLiteral("EXPD0.tuq"));
    EXPECT_EQ(o.ExpiredDatFileList().last(), QStringLiteral("EXPD9999.tuq"));
}

// Every member is first given a value other than its default. Only then does a default in the copy
// prove that the member was not copied, and a default after Clear prove that it was reset. A new
// member of TFenroOptions needs a line in both parts.
TEST(FenroOptions, CopyTakesExactlySixMembersAndClearKeepsTheCaption) {
    TFenroOptions src;
    src.SetFileType(ftScrapMaterial);
    src.SetSelectAllRecords(true);
    src.SetFilterByMatlFileName(QStringLiteral("INV"));
    src.SetExportFlag(true);
    src.SetSort(QStringLiteral("Vendor Code"));
    src.SetnTuqFileIdx(4);
    // The list owns its filters through unique_ptr, so they could not be shared with a copy by
    // copying the list. The copy starts with an empty list instead.
    src.SearchFilterList().push_back(std::make_unique<TFenroSearchFilter>(
        QStringLiteral("Cost"), frtReal, QStringLiteral("1"), QStringLiteral("2")));
    src.ExportFields() << QStringLiteral("Name");
    src.ExportElements() << QStringLiteral("CU");
    src.SetExpiredFiles(2024, 2025);
    src.SelectMaterialName = QStringLiteral("HMS1");
    src.SelectLot = QStringLiteral("L1");
    // The values are given in the order SingleField, theMatlField, fieldName; changing the order
    // of the members would change what this line sets.
    src.FieldChange = {true, mfVendorCode, QStringLiteral("Vendor Code")};
    src.DisplayMaterialAnalysis = true;
    src.MatlFilename = QStringLiteral("Market");

    // The copy is made from a pointer, not through a copy constructor call with a reference. The
    // source stays unchanged and is used again for the Clear part below.
    TFenroOptions dst(&src);
    EXPECT_EQ(dst.FileType(), ftScrapMaterial);
    EXPECT_TRUE(dst.SelectAllRecords());
    EXPECT_EQ(dst.FilterByMatlFileName(), QStringLiteral("INV"));
    EXPECT_TRUE(dst.ExportFlag());
    EXPECT_EQ(dst.Sort(), QStringLiteral("Vendor Code"));
    // The file index travels but the year lists do not. A copy of an expired selection therefore
    // has to be given its years again before index 4 can pick a year file.
    EXPECT_EQ(dst.nTuqFileIdx(), 4);
    // Nothing else travels.
    EXPECT_TRUE(dst.SearchFilterList().empty());
    EXPECT_TRUE(dst.ExportFields().isEmpty() && dst.ExportElements().isEmpty() &&
                dst.ExpiredPtrFileList().isEmpty());
    EXPECT_TRUE(dst.SelectMaterialName.isEmpty() && dst.SelectLot.isEmpty() && dst.MatlFilename.isEmpty());
    EXPECT_FALSE(dst.FieldChange.SingleField || dst.DisplayMaterialAnalysis);
    EXPECT_TRUE(dst.FieldChange.fieldName.isEmpty());

    src.Clear();
    EXPECT_EQ(src.FileType(), ftUndefined);
    EXPECT_EQ(src.Sort(), QStringLiteral("Material Name"));
    EXPECT_EQ(src.nTuqFileIdx(), 0);
    EXPECT_TRUE(src.SearchFilterList().empty() && src.ExpiredDatFileList().isEmpty() &&
                src.MatlFilename.isEmpty());
    // After Clear the flag and the field are back at their defaults while the caption still reads
    // "Vendor Code". A caption that is not empty is thus no sign that a single field is selected.
    EXPECT_FALSE(src.FieldChange.SingleField);
    EXPECT_EQ(src.FieldChange.theMatlField, mfAll);
    EXPECT_EQ(src.FieldChange.fieldName, QStringLiteral("Vendor Code")); // left as it was
}

TEST(FenroOptions, FiltersAreFoundByTheirExactName) {
    TFenroOptions o;
    // The pointer is never followed. It only has to differ from null, so that the null seen after
    // the failed search proves that IsFiltered writes its output on a miss too.
    TFenroSearchFilter* f = reinterpret_cast<TFenroSearchFilter*>(&o); // anything not null
    EXPECT_FALSE(o.IsFiltered(QStringLiteral("Vendor"), f));
    EXPECT_EQ(f, nullptr);
    o.SearchFilterList().push_back(std::make_unique<TFenroSearchFilter>(
        QStringLiteral("Vendor"), frtString, QStringLiteral("ACME  "), QStringLiteral(" Z ")));
    // A second filter with the same name but another type shows which one the search returns. The
    // list accepts duplicates, and the earlier entry hides the later one.
    o.SearchFilterList().push_back(
        std::make_unique<TFenroSearchFilter>(QStringLiteral("Vendor"), frtCheckOnly, QString(), QString()));
    // ASSERT stops the test here if the filter is not found, because the lines below read through
    // f.
    ASSERT_TRUE(o.IsFiltered(QStringLiteral("Vendor"), f));
    EXPECT_EQ(f, o.SearchFilterList().front().get());     // the first of two
    EXPECT_EQ(f->BeginningValue, QStringLiteral("ACME")); // trailing blanks removed
    EXPECT_EQ(f->EndingValue, QStringLiteral(" Z"));
    EXPECT_FALSE(o.IsFiltered(QStringLiteral("vendor"), f));
    EXPECT_FALSE(o.IsFiltered(QStringLiteral("Vendor "), f));

    // A filter built from another one takes over name, type and values, with the ending value as
    // already trimmed: " Z " was stored as " Z", and the leading blank is kept.
    const TFenroSearchFilter copy(o.SearchFilterList().front().get());
    EXPECT_EQ(copy.FilterName, QStringLiteral("Vendor"));
    EXPECT_EQ(copy.frtType, frtString);
    EXPECT_EQ(copy.EndingValue, QStringLiteral(" Z"));

    // With filters present the first one is returned and nothing is added. With an empty list the
    // call itself creates a blank filter of type frtUndefined, so asking for the single filter
    // changes the object. The list owns the result; the caller must not delete it.
    EXPECT_EQ(o.SingleSelectRecordsBy(), o.SearchFilterList().front().get());
    TFenroOptions empty;
    TFenroSearchFilter* single = empty.SingleSelectRecordsBy();
    ASSERT_EQ(empty.SearchFilterList().size(), 1u);
    EXPECT_EQ(single->frtType, frtUndefined);
    EXPECT_TRUE(single->FilterName.isEmpty() && single->BeginningValue.isEmpty());
    EXPECT_EQ(empty.SingleSelectRecordsBy(), single); // not a second one
}

TEST(FenroOptions, MaterialFieldCaptions) {
    // 28 captions occupy the positions 0 to 27, which agrees with the value 27 checked for
    // mfVendorCode at the end. A field inserted before it changes both numbers.
    EXPECT_EQ(MaterialFieldCaptions.size(), 28u);
    EXPECT_EQ(MaterialFieldCaption(mfAll), QStringLiteral("All Data Fields"));
    EXPECT_EQ(MaterialFieldCaption(mfMatlRecvPerc), QStringLiteral("Material Recovery %"));
    EXPECT_EQ(MaterialFieldCaption(mfTagTally), QStringLiteral("Tag / Tally Number"));
    EXPECT_EQ(MaterialFieldCaption(mfVendorCode), QStringLiteral("Vendor Code"));
    EXPECT_EQ(int(mfVendorCode), 27);
}

// ---- TMaterialItem ----

namespace {

// Builds a record whose name, lot and account vary while the other fields are fixed. The result
// has to be kept in a variable that outlives the item made from it, since TMaterialItem holds a
// pointer to the record and not a copy.
TFenroTuq Material(const char* name, const char* lot, const char* acct) {
    TFenroTuq m;
    m.SetName_X(QString::fromLatin1(name));
    m.SetLot(QString::fromLatin1(lot));
    m.SetAcct(QString::fromLatin1(acct));
    m.SetClass_X(QStringLiteral("ALLOY"));
    m.SetFile_X(QStringLiteral("INV"));
    m.SetLoc(QStringLiteral("BIN-3"));
    m.SetVendor(QStringLiteral("ACME"));
    return m;
}

} // namespace

TEST(MaterialItem, SortKeysHaveFixedColumns) {
    TFenroTuq m = Material("FEMN", "H1", "12");
    TMaterialItem item(&m, 3);
    EXPECT_EQ(item.Index, 3);
    EXPECT_TRUE(item.sortfield.isEmpty());
    EXPECT_EQ(item.SetSortKey(QStringLiteral("Customer")), QString()); // unknown label: as it was
    // The common tail of all keys: the name filled with blanks to 10 characters, then the lot
    // filled to 10. It breaks ties, so materials with the same vendor, for example, are ordered by
    // name and then by lot.
    const QString base = QStringLiteral("FEMN      H1        ");
    struct Case {
        const char* label;
        QString key;
    } cases[] = {
        {"Material Name", base},
        {"Account Number", QStringLiteral("12   ") + base},
        {"Class Code", QStringLiteral("ALLOY ") + base},
        {"File Name", QStringLiteral("INV   ") + base},
        {"Lot Number", QStringLiteral("H1        ") + base},
        {"Location", QStringLiteral("BIN-3   ") + base},
        {"Vendor Code", QStringLiteral("ACME  ") + base},
    };
    // The same item builds all keys in turn. Each call has to replace the previous key, and the
    // returned text has to equal the one stored in sortfield.
    for (const Case& c : cases) {
        EXPECT_EQ(item.SetSortKey(QString::fromLatin1(c.label)), c.key) << c.label;
        EXPECT_EQ(item.sortfield, c.key) << c.label;
    }
    // The label is compared exactly; the key stays the last one built.
    EXPECT_EQ(item.SetSortKey(QStringLiteral("vendor code")), QStringLiteral("ACME  ") + base);
    // Two-digit and five-digit accounts sort by their columns.
    TFenroTuq other = Material("AL", "X", "12345");
    // The keys begin with "12   " and "12345". They agree in the first two characters, then a
    // blank meets a 3, and a blank sorts lower. Without the padding the name would follow directly
    // and decide the order: the comparison is by text, not by number.
    TMaterialItem second(&other, 0);
    EXPECT_LT(item.SetSortKey(QStringLiteral("Account Number")),
              second.SetSortKey(QStringLiteral("Account Number")));
    // Letters beyond ASCII read as the name reads.
    other.SetName_X(QString::fromUtf8("F\u00c9\u20ac\u0160"));
    // The padding counts characters, not bytes: the four letters of the name get six blanks to
    // fill 10, although they take 8 bytes in UTF-8. The lot X gets nine.
    EXPECT_EQ(second.SetSortKey(QStringLiteral("Material Name")), other.Name_X() + QStringLiteral("      X         "));
}

TEST(MaterialItem, CopyAndLocalCopy) {
    TFenroTuq m = Material("FEMN", "H1", "10300");
    TMaterialItem a(&m, 5);
    a.name = QStringLiteral("FEMN");
    a.lot = QStringLiteral("H1");
    a.accptr = QStringLiteral("7");
    a.book_qty = 12;
    a.editMode = emEdit;
    a.DirtyFlag = true;
    a.SetSortKey(QStringLiteral("Material Name"));
    // The unique key joins name and lot without padding, unlike the sort key.
    EXPECT_EQ(a.UniqueKey(), QStringLiteral("FEMNH1"));

    // The target starts with no record and index 0, so each value found in it after Copy must have
    // come from the source.
    TMaterialItem b(nullptr, 0);
    b.Copy(a);
    EXPECT_EQ(b.Index, 5);
    EXPECT_EQ(b.sortfield, a.sortfield);
    EXPECT_EQ(b.UniqueKey(), a.UniqueKey());
    EXPECT_EQ(b.accptr, QStringLiteral("7"));
    EXPECT_TRUE(b.DirtyFlag);
    // Both items now point to the same record. Copy does not duplicate it, so the record has to
    // outlive both of them.
    EXPECT_EQ(b.pMaterialData, &m);
    EXPECT_EQ(b.book_qty, 0);           // quantities stay
    EXPECT_EQ(b.editMode, emUndefined); // the mode stays

    // No local copy exists until DupLocal is called, so callers have to expect null before that.
    EXPECT_EQ(a.localCopyMatl(), nullptr);
    a.DupLocal();
    ASSERT_NE(a.localCopyMatl(), nullptr);
    a.localCopyMatl()->SetLot(QStringLiteral("H2"));
    EXPECT_EQ(m.Lot(), QStringLiteral("H1")); // the loaded record is untouched
    TFenroTuq* local = a.localCopyMatl();
    // The second call throws away the edit of the local copy: its lot goes from H2 back to H1. The
    // object itself is reused, so a pointer taken earlier stays valid.
    a.DupLocal(); // refilled from the record, same copy
    EXPECT_EQ(a.localCopyMatl(), local);
    EXPECT_EQ(local->Lot(), QStringLiteral("H1"));

    // Without a loaded record DupLocal still creates a local copy, a blank one, so the result can
    // be used without a null check after the call.
    TMaterialItem none(nullptr, 0);
    none.DupLocal();
    ASSERT_NE(none.localCopyMatl(), nullptr);
    EXPECT_TRUE(none.localCopyMatl()->Name_X().isEmpty());
}

// ---- TDeletedMatItem and DelZeroFilter ----

TEST(DeletedMatItem, CopiesTheRowOfAMaterial) {
    TFenroTuq m;
    // The inputs carry blanks on different sides to show the trimming of each field. The name
    // keeps its leading blank, while file name, class and dates lose theirs.
    m.SetName_X(QStringLiteral(" FEMN  "));
    m.SetLot(QStringLiteral("H1   "));
    m.SetFile_X(QStringLiteral(" INV "));
    m.SetClass_X(QStringLiteral(" ALLOY"));
    m.SetDrec(QStringLiteral(" 03/02/26"));
    m.SetDlast(QStringLiteral("03/09/26 "));
    // A float of this size moves in steps of 0.125, so the stored value is 1234567.625. The
    // expected text 1,234,568 shows that the quantity is rounded and not cut off.
    m.SetBquant(1234567.6f);
    TDeletedMatItem row;
    row.Copy(m);
    EXPECT_EQ(row.Name, QStringLiteral(" FEMN")); // trailing blanks only
    EXPECT_EQ(row.LotNo, QStringLiteral("H1"));
    EXPECT_EQ(row.FileName, QStringLiteral("INV"));
    EXPECT_EQ(row.ClassCode, QStringLiteral("ALLOY"));
    EXPECT_EQ(row.ReceivedDate, QStringLiteral("03/02/26"));
    EXPECT_EQ(row.LastUsedDate, QStringLiteral("03/09/26"));
    // Without a data module: whole quantities with thousands separators.
    EXPECT_EQ(row.BookQty, QStringLiteral("1,234,568"));

    // DelZeroFilter is a global object, and this part checks its starting state. A test that
    // changes it earlier in the same process has to put it back, or these checks fail.
    EXPECT_EQ(DelZeroFilter.FilterType, dztUndefined);
    EXPECT_FALSE(DelZeroFilter.IncludeBlankDates || DelZeroFilter.ShowDelList ||
                 DelZeroFilter.PrepareDelReport);
    EXPECT_TRUE(DelZeroFilter.SpecificFile.isEmpty() && DelZeroFilter.FileNameFrom.isEmpty());
    EXPECT_FALSE(DelZeroFilter.RecvDateFrom.isValid());
}

// ---- WhichDatFilename ----

class WhichDatFilenameTest : public StartupTest {};

TEST_F(WhichDatFilenameTest, KindLettersAndFolders) {
    loadInstallation();
    const QString home = IncludeTrailingPathDelimiter(ZynIni.HomeDir());
    // The folder is passed to the function without a closing slash, so the function has to put in
    // the separator itself.
    const QString own = tmp.path() + QLatin1Char('/');
    // The second argument chooses the file by its first letter: p in either case ("p", "P", "ptr")
    // gives the pointer file, and other texts, such as "d", "x" or an empty one, give the data
    // file. The first argument is stricter: only lower-case letters count.
    struct Case {
        const char *which, *datOrPtr, *name;
    } cases[] = {
        {"a", "d", "Average.tuq"},       {"c", "p", "Chmptr.tuq"},  {"d", "", "Dummy.tuq"},
        {"f", "P", "Fgiptr.tuq"},        {"m", "dat", "Fenro.tuq"}, {"m", "ptr", "Matptr.tuq"},
        {"p", "x", "Pure.tuq"},          {"r", "p", "Rtnptr.tuq"},  {"s", "d", "Scrap.tuq"},
        {"u", "d", "Usrdat.tuq"},        {"v", "p", "Svgptr.tuq"},  {"x", "d", "Excdat.tuq"},
        {"material", "p", "Matptr.tuq"}, // the first character only
    };
    // Each row runs twice, once with a given folder and once with an empty one. The empty folder
    // stands for the home directory.
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(WhichDatFilename(QString::fromLatin1(c.which), QString::fromLatin1(c.datOrPtr), tmp.path()),
                  own + name)
            << c.which;
        EXPECT_EQ(WhichDatFilename(QString::fromLatin1(c.which), QString::fromLatin1(c.datOrPtr), QString()),
                  home + name)
            << c.which;
    }
    // Upper-case letters, the expired kind and unknown letters give nothing.
    for (const char* which : {"M", "P", "e", "z", "", " m"})
        EXPECT_EQ(WhichDatFilename(QString::fromLatin1(which), QStringLiteral("p"), tmp.path()), QString())
            << which;
    // A folder that does not exist: the home directory.
    EXPECT_EQ(
        WhichDatFilename(QStringLiteral("m"), QStringLiteral("d"), tmp.path() + QStringLiteral("/none")),
        home + QStringLiteral("Fenro.tuq"));
}

// ---- TAge ----

TEST(Age, GroupsOfThirtyDays) {
    // The time of day matters, as only full days count. From midnight on 13 February to 14:05 on
    // 15 March is 30 days and 14 hours, which gives 30 and still group 1. One day earlier gives 31
    // and group 2. 1 October is 200 calendar days ahead but 199 full days from now.
    const QDateTime now(QDate(2026, 3, 15), QTime(14, 5, 9));
    struct Case {
        QDateTime date;
        int days, group;
    } cases[] = {
        {now, 0, 1},
        {QDateTime(QDate(2026, 2, 13), QTime(0, 0)), 30, 1},
        {QDateTime(QDate(2026, 2, 12), QTime(0, 0)), 31, 2},
        {QDateTime(QDate(2026, 1, 14), QTime(0, 0)), 60, 2},
        {QDateTime(QDate(2026, 1, 13), QTime(0, 0)), 61, 3},
        {QDateTime(QDate(2025, 12, 15), QTime(0, 0)), 90, 3},
        {QDateTime(QDate(2025, 12, 14), QTime(0, 0)), 91, 4},
        {QDateTime(QDate(2025, 11, 15), QTime(0, 0)), 120, 4},
        {QDateTime(QDate(2025, 11, 14), QTime(0, 0)), 121, 5},
        {QDateTime(QDate(2026, 10, 1), QTime(0, 0)), 199, 5}, // ahead: counted the same way
        {QDateTime(QDate(2026, 3, 16), QTime(0, 0)), 0, 1},
    };
    for (const Case& c : cases) {
        // The results start at -1, a value no row expects, so an output that GetAge leaves
        // unwritten is noticed.
        int days = -1, group = -1;
        TAge::GetAge(c.date, now, days, group);
        EXPECT_EQ(days, c.days) << c.date.toString().toStdString();
        EXPECT_EQ(group, c.group) << c.date.toString().toStdString();
    }
}

class AgeText : public StartupTest {};

TEST_F(AgeText, DateTextsBlankTextsAndTextsThatAreNoDate) {
    // This form of GetAge takes no current time, so the texts are built relative to today. Only
    // the group is compared: if midnight passes during the test, 31 days become 32 and 5 become 6,
    // and the groups 2 and 1 still hold.
    const QDate today = QDate::currentDate();
    struct Case {
        QString text;
        int group;
    } cases[] = {
        {platform::ShortDateText(today.addDays(-31)), 2},
        {QStringLiteral("  ") + platform::ShortDateText(today.addDays(-5)) + QStringLiteral(" "), 1},
        {platform::ShortDateText(today.addDays(200)), 5},
    };
    for (const Case& c : cases) {
        int days = -1, group = -1;
        TAge::GetAge(c.text, days, group);
        EXPECT_EQ(group, c.group) << c.text.toStdString();
    }
    // Group 0 marks a missing date and lies outside the groups 1 to 5. It is what tells a blank
    // text from a date of today, which has 0 days as well but group 1.
    for (const QString& blank : {QString(), QStringLiteral("   ")}) {
        int days = -1, group = -1;
        TAge::GetAge(blank, days, group);
        EXPECT_EQ(days, 0);
        EXPECT_EQ(group, 0);
    }
    // This check has to stand before the loop with the bad texts, which adds to the log. It shows
    // that neither valid dates nor blank texts leave a line there.
    EXPECT_TRUE(programLog().isEmpty());
    // A text that is no date: 0 days, group 0, and one line in the program log naming it.
    for (const QString& bad : {QStringLiteral("13/45/26"), QStringLiteral("yesterday")}) {
        int days = -1, group = -1;
        TAge::GetAge(bad, days, group);
        EXPECT_EQ(days, 0) << bad.toStdString();
        EXPECT_EQ(group, 0) << bad.toStdString();
    }
    const QStringList log = programLog();
    // Exactly two lines, one for each bad text and in the order of the calls. ASSERT guards the
    // at(0) and at(1) below, which need both lines to exist.
    ASSERT_EQ(log.size(), 2);
    EXPECT_TRUE(log.at(0).contains(QStringLiteral("\"13/45/26\""))) << log.at(0).toStdString();
    EXPECT_TRUE(log.at(1).contains(QStringLiteral("\"yesterday\""))) << log.at(1).toStdString();
    EXPECT_EQ(dlg->count(), 0);
}

// ---- uGlobal ----

TEST(Global, FurnaceWordsAndSortPadding) {
    // The type has to match one lower-case letter as a whole. "C", "cc" and an empty text fall
    // back to "Furnace", the same word that "f" gives, so the result does not show whether the
    // type was known.
    struct Case {
        const char *type, *desc;
    } cases[] = {{"c", "Crucible"}, {"m", "Melter"},  {"h", "Holder"},  {"o", "Other"},  {"v", "Vessel"},
                 {"i", "Induct"},   {"f", "Furnace"}, {"C", "Furnace"}, {"", "Furnace"}, {"cc", "Furnace"}};
    for (const Case& c : cases)
        EXPECT_EQ(GetFurnaceDesc(QString::fromLatin1(c.type)), QString::fromLatin1(c.desc)) << c.type;

    // Blanks on both sides are removed first, then the text is filled up with the letter A: "ab"
    // needs three to reach 5.
    EXPECT_EQ(SetStringforSorting(QStringLiteral("  ab  "), 5), QStringLiteral("abAAA"));
    // A text longer than the width is returned whole; all 12 characters remain.
    EXPECT_EQ(SetStringforSorting(QStringLiteral("abcdefghijkl"), 0), QStringLiteral("abcdefghijkl"));
    // A negative width is replaced by 10: one letter x and nine fill letters.
    EXPECT_EQ(SetStringforSorting(QStringLiteral("x"), -3), QStringLiteral("xAAAAAAAAA"));
}
