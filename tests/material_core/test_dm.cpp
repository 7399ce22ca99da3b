// The material data module: its creation on an installation (options, symbols, code tables,
// program record), on a broken installation, and its number and text routines.
#include "StartupTestEnv.h"
#include "config/uDirectTuq.h"
#include "dmFenro.h"
#include "engine/uRecordFile.h"
#include "uDelZeroFilterType.h"

#include <QFile>
#include <QLocale>
#include <cmath>
#include <functional>

using namespace testing_support;

namespace {

// Makes a QString from a narrow literal, so the case tables below can hold plain const char*
// columns and convert them only where a call needs it. Each byte becomes one character, and ""
// gives an empty string.
QString Q(const char* s) {
    return QString::fromLatin1(s);
}

// Builds one 64-byte code table record: the status word at offset 0, then the number at 2 to 7,
// the description at 8 to 32, the name at 33 to 42 and the location at 43 to 50. The rest stays
// blank. The length must equal the record size given to rec::MakeHeader, or the records that
// follow would start at the wrong offset.
QByteArray CodeRecord(quint16 status, const char* no, const char* desc, const char* name, const char* loc) {
    QByteArray r(64, ' ');
    rec::putWord(reinterpret_cast<uchar*>(r.data()), status);
    // Copies at most width characters and stops at the terminator, so a long text is cut and
    // cannot run into the next field, and a short one keeps its blank padding. For "10100" in the
    // six-wide number field, offsets 2 to 6 are filled and offset 7 stays a blank.
    auto put = [&](int off, int width, const char* s) {
        for (int i = 0; i < width && s[i]; ++i)
            r[off + i] = s[i];
    };
    put(2, 6, no);
    put(8, 25, desc);
    put(33, 10, name);
    put(43, 8, loc);
    return r;
}

} // namespace

// Fixture for tests that need an installation on disk. A test first changes files under tmp and
// only then constructs its TDM, because the constructor is what reads them. The module is a local
// variable, so it is gone before the next test starts.
class DataModuleTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        // A fatal assertion inside a helper returns only from that helper. The check on the next
        // line therefore stops the set-up here when the sample could not be made. Clearing the
        // dialogs last lets a test count just the messages that come after the set-up.
        useSampleInstallation();
        if (HasFatalFailure()) return;
        dlg->clear();
    }
    // Full path of a file in the temporary installation's data folder.
    QString data(const QString& name) const { return tmp.path() + QStringLiteral("/data/") + name; }
    // Changes the sample's plant configuration in place.
    void editPlant(const std::function<void(TDirectTuq&)>& edit) {
        // Reads the existing file before the edit, so options the caller does not set keep their
        // values. Both files are written back: direct.tuq and custom.tuq come from the same
        // object, and a custom option set with SetCustOpt would otherwise not reach its own file.
        // Call this before constructing the TDM that should see the change.
        TDirectTuq d;
        ASSERT_TRUE(d.Execute(data(QStringLiteral("direct.tuq"))));
        edit(d);
        ASSERT_TRUE(d.SaveToDataFile(data(QStringLiteral("direct.tuq")), false));
        ASSERT_TRUE(d.SaveCustomTuqFromDataFile(data(QStringLiteral("custom.tuq")), false));
    }
};

TEST_F(DataModuleTest, LoadsTheSampleInstallation) {
    TDM dm;
    // The global DM points to the living module; WithoutTheShopTheModuleStaysEmpty checks that it
    // is null again after destruction.
    EXPECT_EQ(DM, &dm);
    EXPECT_TRUE(dm.IsConfigured());
    EXPECT_TRUE(Shop.IsShopLoaded);
    // The delimiter is added first because the file names below are appended directly to this
    // text.
    const QString home = IncludeTrailingPathDelimiter(ZynIni.HomeDir());
    EXPECT_EQ(dm.ZynDir(), home);
    EXPECT_EQ(dm.DatFile(), home + QStringLiteral("Fenro.tuq"));
    EXPECT_EQ(dm.PtrFile(), home + QStringLiteral("Matptr.tuq"));
    EXPECT_EQ(dm.ChemAnalysisSigfigs(), 5);
    EXPECT_EQ(Prog.CompNoStr, QStringLiteral("007"));
    EXPECT_EQ(Prog.HelpDbFile, Shop.ZynMsgsDbFile);
    EXPECT_TRUE(Prog.HelpFile.endsWith(QStringLiteral("/WFenro.hlp"))) << Prog.HelpFile.toStdString();
    EXPECT_EQ(Prog.HelpFileTitle, DirectTuq.Aorg() + QStringLiteral(" Editor"));

    // Symbols in configuration order.
    QStringList symbols;
    // Slots count from 1 to Nelmts inclusive. The expected list is built from the loaded
    // configuration, trimmed and without blank slots, so the check does not depend on which
    // symbols the sample holds.
    for (int i = 1; i <= DirectTuq.Nelmts(); ++i)
        if (!DirectTuq.Vele(i).trimmed().isEmpty()) symbols << DirectTuq.Vele(i).trimmed();
    EXPECT_EQ(dm.ChemSymbolList(), symbols);
    // Without this, two empty lists would pass the comparison above.
    EXPECT_GT(symbols.size(), 5);

    // The five tables with their key fields.
    QString code = QStringLiteral("hms1");
    // The lookups take the code by reference and overwrite it with the table's spelling, so a
    // variable is needed and not a literal. Here "hms1" is found without regard to case and comes
    // back as "HMS1".
    EXPECT_EQ(dm.MaterialNameList().FindCodeDescription(code), QStringLiteral("Heavy melt No.1"));
    EXPECT_EQ(code, QStringLiteral("HMS1"));
    code = QStringLiteral("yard-a");
    EXPECT_TRUE(dm.LocationList().IsCode(code));
    EXPECT_EQ(code, QStringLiteral("YARD-A"));
    code = QStringLiteral("AL");
    EXPECT_TRUE(dm.MaterialTypeList().IsCode(code));
    code = QStringLiteral("ACMEST");
    EXPECT_TRUE(dm.VendorList().IsCode(code));
    code = QStringLiteral("10300");
    EXPECT_EQ(dm.AccountList().FindCodeDescription(code), QStringLiteral("Ferroalloys"));

    // The sample: whole pounds, the average kind offered.
    EXPECT_EQ(dm.InvQtyOpt().Disply_Format, QStringLiteral("#,###,##0"));
    EXPECT_EQ(dm.InvQtyOpt().FloatFormat, QStringLiteral("%.0f"));
    // The default accuracy comes from the plant configuration, unlike the display format, which
    // follows from the choice between whole and fractional pounds.
    EXPECT_EQ(dm.InvQtyOpt().DefaultAccuracy, DirectTuq.Def_accurcy());
    EXPECT_EQ(dm.UnitLbGm(), QStringLiteral("Lb"));
    EXPECT_TRUE(dm.DirEdSpecialOptionAvgMatl());
    // A good installation loads without a message; if one appears, its text is printed with the
    // failure.
    EXPECT_EQ(dlg->count(), 0) << dlg->texts().join(QLatin1Char('|')).toStdString();
}

// Both routines ignore blanks around the value and its case. OptionIsY wants the single letter,
// OptionBeginsWithY just the first one: "yes" fails the first and passes the second, while "x y"
// fails both because its y is not in front.
TEST(DataModuleOptions, WholeValueOrFirstLetter) {
    struct Case {
        const char* value;
        bool whole, first;
    } cases[] = {
        {"y", true, true},     {"Y", true, true},   {" y ", true, true}, {"yes", false, true},
        {"Yes", false, true},  {"n", false, false}, {"", false, false},  {" ", false, false},
        {"x y", false, false}, {"m", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TDM::OptionIsY(Q(c.value)), c.whole) << c.value;
        EXPECT_EQ(TDM::OptionBeginsWithY(Q(c.value)), c.first) << c.value;
    }
}

TEST_F(DataModuleTest, PlantOptionsSetTheQuantitiesUnitAndSwitches) {
    // Options are one letter in the plant configuration; "m" and "b" count as on for the
    // material programs, custom options keep their whole text.
    struct Case {
        // Each input column drives one result: option 11 the fractional quantities, 24 the unit,
        // 19 the average material, 51 the accumulated receipts, 86 the repeated posting and custom
        // option 57 the disabled print report. The letter "t" counts as off for options 11, 19 and
        // 86.
        const char *sp11, *sp24, *sp19, *sp51, *sp86, *cust57;
        bool isFloat;
        const char* unit;
        bool avg, accum, repeat, disk;
    } cases[] = {
        {"Y", "y", "n", "n", "n", "n", true, "gm", false, false, false, false},
        {"n", "x", "y", "Y", "y", "YES", false, "Lb", true, true, true, true},
        {"m", "b", "m", "b", "t", "b", true, "gm", true, true, false, true},
        {"t", "n", "t", " ", "N", "", false, "Lb", false, false, false, false},
    };
    for (const Case& c : cases) {
        // The edits pile up in the same files from case to case, so each case sets all six options
        // and inherits nothing from the one before.
        editPlant([&](TDirectTuq& d) {
            d.SetSpOpt(11, Q(c.sp11));
            d.SetSpOpt(24, Q(c.sp24));
            d.SetSpOpt(19, Q(c.sp19));
            d.SetSpOpt(51, Q(c.sp51));
            d.SetSpOpt(86, Q(c.sp86));
            d.SetCustOpt(57, Q(c.cust57));
        });
        // Puts the shared shop record back to its initial state, so a case does not begin with the
        // shop that the previous module loaded.
        Shop = TShopRecord();
        TDM dm;
        ASSERT_TRUE(dm.IsConfigured()) << c.sp11;
        const TInvQtyOpt& q = dm.InvQtyOpt();
        EXPECT_EQ(q.IsFloat, c.isFloat) << c.sp11;
        // The accuracy, the display mask and the printf format must agree on the number of
        // decimals: 1 with "#,###,##0.0" and "%.1f", or 0 with "#,###,##0" and "%.0f".
        EXPECT_EQ(q.Accuracy, c.isFloat ? 1 : 0) << c.sp11;
        EXPECT_EQ(q.Disply_Format, c.isFloat ? Q("#,###,##0.0") : Q("#,###,##0")) << c.sp11;
        EXPECT_EQ(q.FloatFormat, c.isFloat ? Q("%.1f") : Q("%.0f")) << c.sp11;
        EXPECT_EQ(dm.UnitLbGm(), Q(c.unit)) << c.sp24;
        EXPECT_EQ(dm.DirEdSpecialOptionAvgMatl(), c.avg) << c.sp19;
        EXPECT_EQ(dm.DirEdSpecialOptionAccumIdentReceipts(), c.accum) << c.sp51;
        EXPECT_EQ(dm.DirEdSpecialOptionAutoPostReceiptsRepeat(), c.repeat) << c.sp86;
        EXPECT_EQ(dm.DirEdCustOptionDisablePrintReport(), c.disk) << c.cust57;
        // The delete list shows book quantities in the module's format.
        TFenroTuq m;
        // 1234.56 tells the two formats apart: one decimal gives 1,234.6, whole pounds give 1,235.
        // Copy is handed no format, so the module must still be alive when it runs.
        m.SetBquant(1234.56f);
        TDeletedMatItem row;
        row.Copy(m);
        EXPECT_EQ(row.BookQty, c.isFloat ? Q("1,234.6") : Q("1,235")) << c.sp11;
    }
}

TEST_F(DataModuleTest, SymbolListLeavesBlankSlotsOut) {
    // Five slots are in use, two of them blank. The blanks around "C " and " MN" go, the remaining
    // order stays, and the sixth slot is ignored because the count ends the list, not the first
    // blank slot.
    editPlant([](TDirectTuq& d) {
        d.SetNelmts(5);
        d.SetVele(1, Q("C "));
        d.SetVele(2, Q("   "));
        d.SetVele(3, Q(" MN"));
        d.SetVele(4, Q(""));
        d.SetVele(5, Q("CU"));
        d.SetVele(6, Q("NI")); // beyond the count
    });
    TDM dm;
    EXPECT_EQ(dm.ChemSymbolList(), (QStringList{"C", "MN", "CU"}));
    // The list keeps the configuration's spelling, so a caller looking for a typed symbol has to
    // ask for a case-insensitive match.
    EXPECT_TRUE(dm.ChemSymbolList().contains(Q("mn"), Qt::CaseInsensitive));
}

TEST_F(DataModuleTest, WithoutAHelpFileTheBareNameStays) {
    ASSERT_TRUE(QFile::remove(tmp.path() + QStringLiteral("/ZYN/HELP/WFenro.hlp")));
    // Prog is shared by the whole program and may hold a title from an earlier module. Clearing it
    // makes the last check show that this module set none.
    Prog.HelpFileTitle.clear();
    TDM dm;
    EXPECT_EQ(Prog.HelpFile, QStringLiteral("WFenro.hlp"));
    EXPECT_TRUE(Prog.HelpFileTitle.isEmpty());
}

TEST_F(DataModuleTest, CodeTablesTakeActiveEntriesByTheKeyOfTheirFile) {
    // The header must state the same 64 bytes that CodeRecord produces.
    const QByteArray header = rec::MakeHeader(64);
    // Two of the four records have status 1. Their names differ only in case, which shows that
    // duplicates are not merged. The names table takes its key from the name field: the first
    // entry's code is HMS1, not 10100.
    ASSERT_TRUE(WriteAll(data(Q("names.tuq")), header + CodeRecord(1, "10100", "Heavy melt", "HMS1", "YARD") +
                                                   CodeRecord(0, "10100", "Old turnings", "TURN", "") +
                                                   CodeRecord(2, "", "Other status", "OTHER", "") +
                                                   CodeRecord(1, "", "Second HMS1", "hms1", "")));
    // The number "L1" and the location "BIN-3" differ, so the lookup of "bin-3" further down can
    // succeed only through the location field.
    ASSERT_TRUE(WriteAll(data(Q("location.tuq")), header + CodeRecord(1, "L1", "Bin three", "", "BIN-3")));
    // Number, name and location all differ here, so finding "acme" and refusing "NAME" shows that
    // the vendor table is keyed by the number.
    ASSERT_TRUE(WriteAll(data(Q("vendor.tuq")), header + CodeRecord(1, "ACME", "Acme", "NAME", "LOC")));
    TDM dm;
    const TCodeTableList& names = dm.MaterialNameList();
    // Fatal on purpose: the indexed checks below mean nothing with another count.
    ASSERT_EQ(names.Count(), 2); // status 1 only, duplicates kept, file order
    EXPECT_EQ(names.Code(0), Q("HMS1"));
    EXPECT_EQ(names.Description(0), Q("Heavy melt"));
    EXPECT_EQ(names.Code(1), Q("hms1"));
    // An index outside 0 to Count() - 1 gives an empty string, on either side of the range.
    EXPECT_EQ(names.Code(2), QString()); // index equal to the count
    EXPECT_EQ(names.Description(-1), QString());
    QString code = Q("TURN");
    EXPECT_FALSE(names.IsCode(code));
    code = Q("OTHER");
    EXPECT_FALSE(names.IsCode(code));

    // IsCode ignores case and trailing blanks but not leading ones; FindCodeDescription accepts
    // leading blanks as well. A part of a code such as "HMS" matches in neither.
    struct Case {
        const char* typed;
        bool isCode;
        const char* described; // FindCodeDescription's result
    } cases[] = {
        {"HMS1", true, "Heavy melt"},
        {"Hms1   ", true, "Heavy melt"},
        {"  HMS1", false, "Heavy melt"}, // a leading blank: only FindCodeDescription trims it
        {"HMS", false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        // Two copies, because each lookup may rewrite its argument and would otherwise change the
        // input of the other.
        QString a = Q(c.typed), b = Q(c.typed);
        EXPECT_EQ(names.IsCode(a), c.isCode) << c.typed;
        // A hit replaces the typed text with the first matching entry's spelling: "Hms1   " fits
        // both HMS1 and hms1 and becomes "HMS1". A miss leaves the text as typed, blanks included.
        EXPECT_EQ(a, c.isCode ? Q("HMS1") : Q(c.typed)) << c.typed;
        EXPECT_EQ(names.FindCodeDescription(b), Q(c.described)) << c.typed;
        // A non-empty expected description stands for a hit here, since FindCodeDescription
        // returns no separate found flag.
        EXPECT_EQ(b, *c.described ? Q("HMS1") : Q(c.typed)) << c.typed;
    }
    // The location table keys by location, every other table by the code number.
    code = Q("bin-3");
    EXPECT_EQ(dm.LocationList().FindCodeDescription(code), Q("Bin three"));
    code = Q("acme");
    EXPECT_TRUE(dm.VendorList().IsCode(code));
    code = Q("NAME");
    EXPECT_FALSE(dm.VendorList().IsCode(code));
}

TEST_F(DataModuleTest, MissingOrDamagedCodeFilesGiveEmptyTablesWithoutAMessage) {
    // Five kinds of damage, one for each table, so a single module start shows that a failure in
    // one file does not stop the loading of the others.
    ASSERT_TRUE(QFile::remove(data(Q("names.tuq"))));
    ASSERT_TRUE(WriteAll(data(Q("mtypes.tuq")), QByteArray()));              // empty
    ASSERT_TRUE(WriteAll(data(Q("vendor.tuq")), QByteArray("\xF7\x40", 2))); // cut inside the header
    ASSERT_TRUE(QFile::remove(data(Q("account.tuq"))));
    // The file had to be removed first, as a folder cannot be made under a name already taken by a
    // file.
    ASSERT_TRUE(QDir().mkpath(data(Q("account.tuq")))); // a folder, not a file
    // One whole 64-byte record, then 37 bytes of a second. The whole one is kept and the remainder
    // dropped, so the location table ends with a count of 1.
    const QByteArray cut =
        rec::MakeHeader(64) + CodeRecord(1, "", "Bin nine", "", "BIN-9") + QByteArray(37, '\x01');
    ASSERT_TRUE(WriteAll(data(Q("location.tuq")), cut)); // a partial record at the end
    TDM dm;
    // Code tables do not decide whether the module counts as configured; the shop does, as the
    // next test shows.
    EXPECT_TRUE(dm.IsConfigured());
    EXPECT_EQ(dm.MaterialNameList().Count(), 0);
    EXPECT_EQ(dm.MaterialTypeList().Count(), 0);
    EXPECT_EQ(dm.VendorList().Count(), 0);
    EXPECT_EQ(dm.AccountList().Count(), 0);
    ASSERT_EQ(dm.LocationList().Count(), 1); // what could be read is kept
    EXPECT_EQ(dm.LocationList().Code(0), Q("BIN-9"));
    QString code = Q("HMS1");
    // A lookup in an empty table is an ordinary miss.
    EXPECT_FALSE(dm.MaterialNameList().IsCode(code));
    EXPECT_EQ(dlg->count(), 0) << dlg->texts().join(QLatin1Char('|')).toStdString();
}

// Each case breaks one file the shop needs and expects the module to keep its initial values, with
// no half-loaded paths, symbols or tables.
TEST_F(DataModuleTest, WithoutTheShopTheModuleStaysEmpty) {
    struct Case {
        const char* what;
        std::function<void()> breakIt;
    } cases[] = {
        {"no zyn.ini", [&] { ASSERT_TRUE(QFile::remove(tmp.path() + Q("/zyn.ini"))); }},
        {"no direct.tuq", [&] { ASSERT_TRUE(QFile::remove(data(Q("direct.tuq")))); }},
        {"a cut direct.tuq",
         [&] {
             // Keeps the first 700 bytes, so the file exists and opens but ends early. That is a
             // different path from a missing file.
             const QByteArray all = ReadAll(data(Q("direct.tuq")));
             ASSERT_TRUE(WriteAll(data(Q("direct.tuq")), all.left(700)));
         }},
    };
    for (const Case& c : cases) {
        // A whole installation again, then one part of it broken.
        QString why;
        // The break of the previous case is still on disk, so the installation is written anew;
        // otherwise a later case could fail for an earlier reason.
        ASSERT_TRUE(sample::MakeSampleInstallation(tmp.path(), &why)) << why.toStdString();
        Shop = TShopRecord();
        // Must come before the module is constructed, so that the message counted below belongs to
        // this case.
        dlg->clear();
        c.breakIt();
        // A marker value: if it is still there afterwards, the module did not write the program
        // record.
        Prog.CompNoStr = Q("x");
        {
            // The inner block ends the module's life before the check that DM is null again.
            TDM dm;
            EXPECT_FALSE(dm.IsConfigured()) << c.what;
            EXPECT_FALSE(Shop.IsShopLoaded) << c.what;
            EXPECT_TRUE(dm.ZynDir().isEmpty()) << c.what;
            EXPECT_TRUE(dm.DatFile().isEmpty() && dm.PtrFile().isEmpty()) << c.what;
            EXPECT_TRUE(dm.ChemSymbolList().isEmpty()) << c.what;
            // Counts are not negative, so a sum of 0 means that all five tables are empty.
            EXPECT_EQ(dm.MaterialNameList().Count() + dm.AccountList().Count() + dm.VendorList().Count() +
                          dm.LocationList().Count() + dm.MaterialTypeList().Count(),
                      0)
                << c.what;
            // Without a plant configuration the quantity format is the whole-number default and
            // the unit is pounds, the same as with options 11 and 24 off.
            EXPECT_EQ(dm.InvQtyOpt().Disply_Format, Q("#,###,##0")) << c.what;
            EXPECT_EQ(dm.UnitLbGm(), Q("Lb")) << c.what;
            EXPECT_FALSE(dm.DirEdSpecialOptionAvgMatl()) << c.what;
            EXPECT_EQ(Prog.CompNoStr, Q("x")) << c.what; // the program record is not touched
            EXPECT_GE(dlg->count(), 1) << c.what;        // the loader said why
        }
        EXPECT_EQ(DM, nullptr);
        // The first window's start-up check then ends the program with 93.
        exits.clear();
        // Runs with no living module. The exit code is collected in exits and the test process
        // goes on, which is why the list is cleared just before.
        LogStartup();
        EXPECT_EQ(exits, std::vector<int>{93}) << c.what;
    }
}

// ---- number and text routines ----

TEST(DataModuleRoutines, NumbersToText) {
    // The form without a format gives up to six significant digits and no trailing zeros: 3.0
    // becomes "3", -1.234567 becomes "-1.23457", and 0.1f does not show its binary remainder.
    EXPECT_EQ(TDM::ZynFloatStr(3.0f), Q("3"));
    EXPECT_EQ(TDM::ZynFloatStr(2.5f), Q("2.5"));
    EXPECT_EQ(TDM::ZynFloatStr(0.1f), Q("0.1"));
    EXPECT_EQ(TDM::ZynFloatStr(-1.234567f), Q("-1.23457"));
    // With a mask, 0 is a digit that is shown in any case and # one shown only when needed.
    // "######0.0####" therefore gives "0.25" and not "0.25000", and the "$ " in front of a mask is
    // copied as it stands.
    EXPECT_EQ(TDM::ZynFloatStr(Q("#,###,##0.0"), 1234.56f), Q("1,234.6"));
    EXPECT_EQ(TDM::ZynFloatStr(Q("$ #,###,##0.00"), 1234.5f), Q("$ 1,234.50"));
    EXPECT_EQ(TDM::ZynFloatStr(Q("######0.0####"), 0.25f), Q("0.25"));
    // The quantity form takes its mask from Disply_Format alone: changing just that field turns
    // 250,000 into 250,000.4.
    TInvQtyOpt q = TDM::DefaultInvQtyOpt();
    EXPECT_EQ(TDM::ZynFloatStr(q, 250000.4f), Q("250,000"));
    q.Disply_Format = Q("#,###,##0.0");
    EXPECT_EQ(TDM::ZynFloatStr(q, 250000.4f), Q("250,000.4"));
    // A whole number as first argument is the count of decimals. Zeros are filled up to it, and no
    // thousands commas are written.
    EXPECT_EQ(TDM::ZynFloatStr(3, 2.5f), Q("2.500"));
    EXPECT_EQ(TDM::ZynFloatStr(2, 0.1f), Q("0.10"));
    EXPECT_EQ(TDM::ZynFloatStr(0, 1234567.0f), Q("1234567"));
}

// Commas are dropped wherever they stand, so "1,5" reads as 15 and "," leaves nothing to read.
// Blanks are allowed around the number but not inside it, and a trailing letter refuses the whole
// text.
TEST(DataModuleRoutines, TextToNumbers) {
    struct Case {
        const char* text;
        bool ok;
        float value;
    } cases[] = {
        {"1,234.5", true, 1234.5f},
        {"1,5", true, 15.0f},
        {" 12 ", true, 12.0f},
        {"-0.25", true, -0.25f},
        {"1e3", true, 1000.0f},
        {"", false, 0},
        {"   ", false, 0},
        {"12 5", false, 0},
        {"12a", false, 0},
        {"abc", false, 0},
        {"1,2.3.4", false, 0},
        {"1e40", false, 0},
        {",", false, 0},
        {"--5", false, 0},
    };
    for (const Case& c : cases) {
        float f = -9;
        EXPECT_EQ(TDM::ZynStrFloat(Q(c.text), f), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(f, c.value) << c.text;
            // The form without an output parameter gives 0 for unreadable text, so its caller
            // cannot tell that from a typed 0. Use the bool form where the difference matters.
            EXPECT_EQ(TDM::ZynStrFloat(Q(c.text)), c.value) << c.text;
        } else {
            EXPECT_EQ(TDM::ZynStrFloat(Q(c.text)), 0.0f) << c.text;
        }
        double d = -9;
        // 1e40 is beyond a Single's range of about 3.4e38 but within a double's, so the expected
        // result of this row holds for the float form only.
        if (std::string(c.text) != "1e40") {
            EXPECT_EQ(TDM::ZynStrFloat(Q(c.text), d), c.ok) << c.text;
        }
    }
    double d = 0;
    EXPECT_TRUE(TDM::ZynStrFloat(Q("1e40"), d)); // fits in a double, not in a Single
    EXPECT_EQ(d, 1e40);
    long double e = 0;
    EXPECT_TRUE(TDM::ZynStrFloat(Q("0.1"), e));
    // Compared with 0.1L and not 0.1: where long double is wider than double, a value read by way
    // of a double would differ.
    EXPECT_EQ(e, 0.1L);
}

TEST(DataModuleRoutines, RoundedReadingHalvesToEven) {
    float f = 0;
    // The middle argument is the number of decimals to keep. An exact half goes to the even
    // neighbour, so 2.5 gives 2 while 3.5 gives 4.
    ASSERT_TRUE(TDM::ZynStrFloat(Q("2.5"), 0, f));
    EXPECT_EQ(f, 2.0f);
    ASSERT_TRUE(TDM::ZynStrFloat(Q("3.5"), 0, f));
    EXPECT_EQ(f, 4.0f);
    ASSERT_TRUE(TDM::ZynStrFloat(Q("0.125"), 2, f)); // exact in binary: the even neighbour
    EXPECT_EQ(f, 0.12f);
    // A typed half goes the way the stored value lies: the Single 2.345 is a little above it,
    // the double 1.005 a little below.
    ASSERT_TRUE(TDM::ZynStrFloat(Q("2.345"), 2, f));
    EXPECT_EQ(f, 2.35f);
    double d = 0;
    ASSERT_TRUE(TDM::ZynStrFloat(Q("1.005"), 2, d));
    EXPECT_EQ(d, 1.0);
    // Negative counts round to tens, hundreds, ...
    ASSERT_TRUE(TDM::ZynStrFloat(Q("1,250"), -2, d));
    EXPECT_EQ(d, 1200.0);
    ASSERT_TRUE(TDM::ZynStrFloat(Q("1,350"), -2, d));
    EXPECT_EQ(d, 1400.0);
    ASSERT_TRUE(TDM::ZynStrFloat(Q("-15"), -1, d));
    EXPECT_EQ(d, -20.0);
    long double e = 0;
    ASSERT_TRUE(TDM::ZynStrFloat(Q("1.23456789"), 4, e));
    // Compared as a double because the literal 1.2346 is one; the long double result may carry
    // further digits.
    EXPECT_EQ(double(e), 1.2346);
    EXPECT_FALSE(TDM::ZynStrFloat(Q("x"), 2, e));
}

// Whole numbers follow the same rules for commas and outer blanks, with a sign allowed. A decimal
// point is refused even in "1.0", as are a prefix and values outside 32 bits.
TEST(DataModuleRoutines, WholeNumbers) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    } cases[] = {
        {"1,000", true, 1000},
        {" -42 ", true, -42},
        {"+7", true, 7},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},
        {"1.0", false, 0},
        {"", false, 0},
        {"1 000", false, 0},
        {"0x10", false, 0},
        {"$10", false, 0},
        {"-", false, 0},
    };
    for (const Case& c : cases) {
        int i = -9;
        EXPECT_EQ(TDM::ZynStrInt(Q(c.text), i), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(i, c.value) << c.text;
        }
    }
}

TEST(DataModuleRoutines, TextRoutines) {
    // DTrim trims and then turns the placeholder DUMMY into an empty text. The comparison is
    // case-sensitive, so "dummy" survives as ordinary text.
    EXPECT_EQ(TDM::DTrim(Q("  DUMMY  ")), QString());
    EXPECT_EQ(TDM::DTrim(Q(" dummy ")), Q("dummy"));
    EXPECT_EQ(TDM::DTrim(Q(" HMS1 ")), Q("HMS1"));
    EXPECT_EQ(TDM::CleanCommas(Q("1,234,5")), Q("12345"));
    struct Case {
        // Both routines look at the first non-blank character only and ignore its case. Anything
        // but a y, an empty text included, means no.
        const char *text, *y_n, *yn;
    } cases[] = {{"", "N-o", "No"},  {" y", "Y-es", "Yes"}, {"Yes", "Y-es", "Yes"},
                 {"n", "N-o", "No"}, {"x y", "N-o", "No"},  {"  YN", "Y-es", "Yes"}};
    for (const Case& c : cases) {
        EXPECT_EQ(TDM::Y_N(Q(c.text)), Q(c.y_n)) << c.text;
        EXPECT_EQ(TDM::YN(Q(c.text)), Q(c.yn)) << c.text;
    }
    // Trailing blanks and case do not count, leading blanks do; an empty text therefore equals one
    // made of blanks.
    EXPECT_TRUE(TDM::IsSame(Q("Hms1  "), Q("HMS1")));
    EXPECT_FALSE(TDM::IsSame(Q(" HMS1"), Q("HMS1")));
    EXPECT_TRUE(TDM::IsSame(Q(""), Q("   ")));
}

TEST(DataModuleRoutines, InvalidEntryWarning) {
    // This test has no fixture, so it sets up its own scripted dialogs, which record the message
    // for the checks below.
    platform::ScopedScriptedDialogs dlg;
    TDM::InvalidEntryMsg();
    ASSERT_EQ(dlg->count(), 1);
    EXPECT_EQ(dlg->shown[0].kind, platform::MsgKind::Warning);
    EXPECT_EQ(dlg->shown[0].text, Q("Invalid data entered,\n<F2> for list of valid entries."));
}

TEST(DataModuleRoutines, TheDesktopsDecimalCommaChangesNothing) {
    // A default-constructed QLocale takes the current default, so it has to be made before the
    // default is changed.
    const QLocale old;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    float f = 0;
    EXPECT_TRUE(TDM::ZynStrFloat(Q("1,234.5"), f));
    EXPECT_EQ(f, 1234.5f);
    EXPECT_TRUE(TDM::ZynStrFloat(Q("1234,5"), f)); // the comma is a thousands comma here too
    EXPECT_EQ(f, 12345.0f);
    EXPECT_EQ(TDM::ZynFloatStr(2.5f), Q("2.5"));
    EXPECT_EQ(TDM::ZynFloatStr(Q("#,###,##0.0"), 1234.56f), Q("1,234.6"));
    // The default locale is process-wide and would reach later tests. The checks above are EXPECT
    // and not ASSERT, so a failed one does not skip this restoration.
    QLocale::setDefault(old);
}
