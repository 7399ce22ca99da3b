// The material data module on the sample installation: loading a kind, the three lists,
// copying between kinds, deleting (and the place reused), the expired years.
#include "MatLogTestEnv.h"
#include "dmFenro.h"
#include "platform/FormatSettings.h"
#include "records/uDfpTuq.h"
#include "records/uLicenseTuq.h"
#include "records/uMatPtrTuq.h"
#include "records/uMtdTuq.h"
#include "messages/uZynLogging.h"
#include "uMtdLog.h"
#include "ugtsort.h"

#include <QDir>
#include <memory>

using namespace testing_support;

class MaterialsTest : public MatLogTest {
protected:
    void SetUp() override {
        MatLogTest::SetUp();
        // The material globals as a program finds them at its start, whatever ran before.
        clearGlobals();
        dm = std::make_unique<TDM>();
        ASSERT_TRUE(dm->IsConfigured());
        stdOpt2(true); // the change log on (the module's start loaded the plant again)
        for (int o : {25, 32, 45, 60, 61})
            spOpt(o, false);
        ASSERT_TRUE(LicTuq.Execute(home(QStringLiteral("license.tuq")))); // this installation's counter
        QDir(tmp.path()).mkpath(QStringLiteral("user"));
        ASSERT_TRUE(QDir::setCurrent(tmp.path() + QStringLiteral("/user")));
        dlg->clear();
    }
    void TearDown() override {
        dm.reset();
        clearGlobals();
        MatLogTest::TearDown();
    }
    static void clearGlobals() {
        DfpDatTuqs.Clear();
        DfpDatTuqs.IsLoaded = false;
        MatPtrTuqs.Clear();
        MatPtrTuqs.IsLoaded = false;
        FenroTuqs.Clear();
        FenroTuqs.IsLoaded = false;
    }
    static std::unique_ptr<TFenroOptions> Kind(TFileType t, const char* name = "", const char* lot = "") {
        auto o = std::make_unique<TFenroOptions>();
        o->SetFileType(t);
        o->SetSort(QStringLiteral("Material Name"));
        o->SelectMaterialName = QString::fromLatin1(name);
        o->SelectLot = QString::fromLatin1(lot);
        return o;
    }
    static QStringList Names(const TMaterialList& l) {
        QStringList out;
        for (int i = 0; i < l.Count(); ++i)
            out << l.Items(i)->name.trimmed() + QLatin1Char('/') + l.Items(i)->lot.trimmed();
        return out;
    }
    QStringList monthlyCodes() const {
        QStringList out;
        for (const QString& l : FileLines(monthly()))
            out << l.mid(19, 2);
        return out;
    }
    std::unique_ptr<TDM> dm;
};

TEST_F(MaterialsTest, TheThreeListsOfTheLoadedKind) {
    auto opt = Kind(ftMaterial);
    ASSERT_TRUE(dm->GetData(*opt));
    EXPECT_TRUE(DfpDatTuqs.IsLoaded);
    TMaterialList l;
    // Name and lot: trimmed, any letter case, file order.
    dm->LoadMaterial(*opt, QStringLiteral(" hms1 "), QStringLiteral("l1001 "), l);
    EXPECT_EQ(Names(l), QStringList{"HMS1/L1001"});
    EXPECT_EQ(l.Items(0)->Index, 0);
    EXPECT_EQ(l.Items(0)->accptr, QStringLiteral("10100"));
    EXPECT_EQ(opt->SelectMaterialName, QStringLiteral(" hms1 "));
    for (const char* name : {"", "   "}) {
        TMaterialList none;
        dm->LoadMaterial(*opt, QString::fromLatin1(name), QStringLiteral("L1001"), none);
        EXPECT_EQ(none.Count(), 0);
    }
    TMaterialList blankLot;
    dm->LoadMaterial(*opt, QStringLiteral("HMS1"), QString(), blankLot);
    EXPECT_EQ(blankLot.Count(), 0);
    // The deleted TURN is never listed.
    TMaterialList turn;
    dm->LoadMaterial(*opt, QStringLiteral("TURN"), QStringLiteral("L1999"), turn);
    EXPECT_EQ(turn.Count(), 0);

    // All: prefixes, sorted; none given lists every live material.
    opt->SelectMaterialName.clear(); // the name/lot form left its selection in the options
    opt->SelectLot.clear();
    TMaterialList all;
    dm->LoadMaterial(*opt, true, all);
    EXPECT_EQ(all.Count(), 12);
    EXPECT_EQ(Names(all).first(), QStringLiteral("BUSHL/L1003"));
    EXPECT_EQ(Names(all).last(), QStringLiteral("SHRED/L1004"));
    opt->SelectMaterialName = QStringLiteral("fe");
    TMaterialList fe;
    dm->LoadMaterial(*opt, false, fe);
    EXPECT_EQ(Names(fe), (QStringList{"FECR/H3303", "FEMN/H3301", "FEMO/H3305", "FESI75/H3302"}));
    opt->SelectLot = QStringLiteral("h330");
    TMaterialList feLot;
    dm->LoadMaterial(*opt, true, feLot);
    EXPECT_EQ(feLot.Count(), 4);
    opt->SelectLot = QStringLiteral("L");
    TMaterialList noLot;
    dm->LoadMaterial(*opt, true, noLot);
    EXPECT_EQ(noLot.Count(), 0);
    opt->SelectMaterialName = QStringLiteral(" FE");
    opt->SelectLot.clear();
    TMaterialList leading;
    dm->LoadMaterial(*opt, true, leading);
    EXPECT_EQ(leading.Count(), 0);

    // The file name: exact letter case.
    TMaterialList inv, lower;
    dm->LoadMaterial(*opt, QStringLiteral(" INV "), inv);
    EXPECT_EQ(inv.Count(), 12);
    dm->LoadMaterial(*opt, QStringLiteral("inv"), lower);
    EXPECT_EQ(lower.Count(), 0);

    // A pointer entry written blank hides a live record.
    MatPtrTuqs.Items(0)->SetMat(QString());
    TMaterialList hidden;
    opt->SelectMaterialName.clear();
    dm->LoadMaterial(*opt, true, hidden);
    EXPECT_EQ(hidden.Count(), 11);
    EXPECT_EQ(dlg->count(), 0);
}

TEST_F(MaterialsTest, ListsComeOnlyFromTheKindTheCollectionsHold) {
    auto mat = Kind(ftMaterial);
    ASSERT_TRUE(dm->GetData(*mat));
    // A kind whose data file is missing: False, and no list is built from the material file.
    ASSERT_TRUE(QFile::remove(home(QStringLiteral("Svgdat.tuq"))));
    auto savg = Kind(ftScrapAverage);
    EXPECT_FALSE(dm->GetData(*savg));
    TMaterialList l;
    dm->LoadMaterial(*savg, true, l);
    EXPECT_EQ(l.Count(), 0);
    EXPECT_FALSE(dm->ReadTUQFiles(*savg));
    // The dummy kind reads both files.
    auto dummy = Kind(ftDummyFile);
    EXPECT_TRUE(dm->ReadTUQFiles(*dummy));
    dm->LoadMaterial(*dummy, true, l);
    EXPECT_EQ(Names(l), QStringList{"CARBON/DUMMY"});

    // MaterialExists on the held pointers; FindClass on the plant's classes.
    QString name = QStringLiteral("carbon  "), lot = QStringLiteral("dummy");
    TMatPtrTuq* p = nullptr;
    EXPECT_TRUE(dm->MaterialExists(name, lot, p));
    EXPECT_EQ(name, QStringLiteral("CARBON"));
    EXPECT_EQ(lot, QStringLiteral("DUMMY"));
    ASSERT_TRUE(p);
    name = QStringLiteral("NOPE");
    EXPECT_FALSE(dm->MaterialExists(name, lot, p));
    EXPECT_EQ(p, nullptr);
    QString code = TrimRight(DirectTuq.Clas(1)).toLower() + QStringLiteral("  "), desc = QStringLiteral("x");
    EXPECT_TRUE(TDM::FindClass(code, desc));
    EXPECT_EQ(code, TrimRight(DirectTuq.Clas(1)));
    EXPECT_EQ(desc, TrimRight(DirectTuq.Shop(1)));
    code = QStringLiteral("NOCLASS");
    EXPECT_FALSE(TDM::FindClass(code, desc));
    EXPECT_EQ(code, QStringLiteral("NOCLASS"));
    EXPECT_TRUE(desc.isEmpty());
}

TEST_F(MaterialsTest, AMissingFormulaFileIsTriedAgain) {
    const QByteArray dfp = ReadAll(home(QStringLiteral("dfp.tuq")));
    ASSERT_TRUE(QFile::remove(home(QStringLiteral("dfp.tuq"))));
    auto opt = Kind(ftMaterial);
    EXPECT_TRUE(dm->GetData(*opt));
    EXPECT_FALSE(DfpDatTuqs.IsLoaded);
    EXPECT_EQ(dlg->count(), 1);
    ASSERT_TRUE(WriteAll(home(QStringLiteral("dfp.tuq")), dfp));
    EXPECT_TRUE(dm->GetData(*opt));
    EXPECT_TRUE(DfpDatTuqs.IsLoaded);
}

TEST_F(MaterialsTest, SortedListOfAKindAndAMissingFile) {
    auto opt = Kind(ftMaterial);
    opt->SetSort(QStringLiteral("Location"));
    TFenroTuqs source;
    TMaterialList l;
    ASSERT_TRUE(dm->_loadandSortData(*opt, source, l));
    ASSERT_EQ(l.Count(), 12);
    EXPECT_EQ(l.Items(0)->name, QStringLiteral("PIGIRON   ")); // BAY-1 first, name as stored
    EXPECT_EQ(l.Items(0)->pMaterialData, source.Items(l.Items(0)->Index));
    EXPECT_EQ(l.Items(0)->accptr, QStringLiteral("10200"));
    ASSERT_TRUE(QFile::remove(home(QStringLiteral("Average.tuq"))));
    auto avg = Kind(ftAverageMaterial);
    TMaterialList none;
    EXPECT_FALSE(dm->_loadandSortData(*avg, source, none));
    ASSERT_EQ(dlg->count(), 1);
    EXPECT_EQ(dlg->texts().first(), QStringLiteral("ERROR: File Not Found: ") + home(QStringLiteral("Average.tuq")));
}

namespace {

// The list of three expired years, built and handed back: the loader's collections are gone.
std::unique_ptr<TMaterialList> ExpiredList(TDM& dm, TFenroOptions& opt) {
    auto l = std::make_unique<TMaterialList>();
    TFenroTuqs source;
    dm._loadandSortData(opt, source, *l);
    return l;
}

} // namespace

TEST_F(MaterialsTest, ThreeExpiredYearsStayReadableAfterTheLoader) {
    TFenroTuqs y2026;
    TFenroTuq* m = y2026.Add();
    TFenroTuqs::MatClr(*m, QStringLiteral("SC"), QStringLiteral("MIDSCR"));
    m->SetNptr(1);
    m->SetName_X(QStringLiteral("ALPHA"));
    m->SetLot(QStringLiteral("X2026"));
    m->SetAcct(QStringLiteral("DUMMY"));
    ASSERT_TRUE(y2026.SaveToDataAndPtrFile(home(QStringLiteral("EXPD2026.tuq")), home(QStringLiteral("EXPP2026.tuq"))));
    auto opt = Kind(ftExpiredMaterial);
    opt->SetExpiredFiles(2023, 2026); // 2023 has no file: passed over
    std::unique_ptr<TMaterialList> l = ExpiredList(*dm, *opt);
    EXPECT_EQ(dlg->count(), 0);
    EXPECT_EQ(l->HeldCollectionCount(), 3);
    ASSERT_EQ(l->Count(), 5);
    QStringList names;
    for (int i = 0; i < l->Count(); ++i) {
        const TMaterialItem* e = l->Items(i);
        // Every entry reads its own record.
        EXPECT_EQ(e->pMaterialData->Name_X(), e->name);
        EXPECT_EQ(e->pMaterialData->Lot(), e->lot);
        EXPECT_TRUE(e->pMaterialData->IsLive());
        names << e->name.trimmed() + QLatin1Char('/') + e->lot.trimmed();
    }
    EXPECT_EQ(names, (QStringList{"ALPHA/X2026", "BUSHL/L0950", "FECR/H2207", "HMS1/L0881", "LIME/F0412"}));
    EXPECT_EQ(l->Items(0)->accptr, QString()); // DTrim of "DUMMY"
}

TEST_F(MaterialsTest, CopyRulesBetweenKinds) {
    struct Case {
        TFileType from;
        const char* fromName;
        const char* fromLot;
        TFileType to;
        const char* toName;
        const char* toLot;
        float ocost;
        const char* file;
        const char* matusc;
        const char* is4sal;
    } cases[] = {
        // Quoted/market into the material kind: the optimizing cost is the cost; the file code
        // the target options give.
        {ftPureQuotedMarketPurchased, "FEMN", "Quoted", ftMaterial, "FEMN", "P1", 0.640f, "BUY", "CIF", nullptr},
        // Into quoted/market with the lot "Quoted": cost 1000, file "Market", usage "C".
        {ftMaterial, "FECR", "H3303", ftPureQuotedMarketPurchased, "FECR", "Quoted", 1000.0f, "Market", "C", nullptr},
        {ftMaterial, "FECR", "H3303", ftPureQuotedMarketPurchased, "FECR", "Market", 1.150f, "Market", "C", nullptr},
        // "quoted" in lower case: none of those rules.
        {ftMaterial, "FECR", "H3303", ftPureQuotedMarketPurchased, "FECRL", "quoted", 1.150f, "INV", "CIF", nullptr},
        // Into scrap averages: not for sale.
        {ftScrapMaterial, "HMS1", "L1001", ftScrapAverage, "HMS1", "NEW", 0.085f, "INV", "CIF", "n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.toName) + "/" + c.toLot);
        auto from = Kind(c.from, c.fromName, c.fromLot);
        auto to = Kind(c.to, c.toName, c.toLot);
        to->MatlFilename = QStringLiteral("BUY");
        TFenroTuqs before;
        ASSERT_TRUE(before.LoadFromDataFile(to->SelectDatFileFullPath()));
        ASSERT_TRUE(dm->CopyMaterial(*from, *to));
        TFenroTuqs after;
        ASSERT_TRUE(after.LoadFromDataFile(to->SelectDatFileFullPath()));
        // A new place, or the deleted material's place reused.
        EXPECT_EQ(after.UsedCount(), before.UsedCount() + 1);
        const TFenroTuq* added = after.GetItemsByNameLot(QString::fromLatin1(c.toName), QString::fromLatin1(c.toLot));
        ASSERT_TRUE(added);
        const TFenroTuq& n = *added;
        EXPECT_EQ(TrimRight(n.Name_X()), QString::fromLatin1(c.toName));
        EXPECT_EQ(TrimRight(n.Lot()), QString::fromLatin1(c.toLot));
        EXPECT_EQ(n.Ocost(), c.ocost);
        EXPECT_EQ(TrimRight(n.File_X()), QString::fromLatin1(c.file));
        EXPECT_EQ(TrimRight(n.Matusc()), QString::fromLatin1(c.matusc));
        if (c.is4sal) {
            EXPECT_EQ(n.Is4sal(), QString::fromLatin1(c.is4sal));
        }
        EXPECT_EQ(n.Quant(), 0.0f);
        EXPECT_EQ(n.Bquant(), 0.0f);
        EXPECT_EQ(n.Nptr(), 1);
        EXPECT_EQ(TrimRight(n.Drec()), QStringLiteral("03/15/25"));
        EXPECT_EQ(TrimRight(n.Org_Drec()), QStringLiteral("03/15/25"));
        EXPECT_TRUE(TLicTuq::IsLicNo(n.Zyn_Lic_No())) << n.Zyn_Lic_No().toStdString();
    }
    // One line 91 per copy, and the listings of each target kind.
    EXPECT_EQ(monthlyCodes(), (QStringList{"91", "91", "91", "91", "91"}));
    for (const char* f : {"sortn.out", "puren.out", "savgn.out"})
        EXPECT_TRUE(QFile::exists(tmp.path() + QStringLiteral("/user/") + QLatin1String(f))) << f;
    EXPECT_EQ(dlg->count(), 0) << dlg->texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(MaterialsTest, ACopyOnlyTellsOfItselfOnceSaved) {
    spOpt(32, true); // month-to-date receipts
    auto from = Kind(ftMaterial, "HMS2", "L1002");
    auto to = Kind(ftMaterial, "HMS2", "L1002B");
    // Source missing: nothing written.
    auto missing = Kind(ftMaterial, "NOPE", "L1");
    {
        TMtdTuqs empty;
        TMtdTuq* e = empty.Add();
        e->Setmtd_nam(QStringLiteral("OTHER"));
        e->Setmtd_lot(QStringLiteral("L1"));
        ASSERT_TRUE(empty.SaveToDataFile(TMtdLog::MtdFileName(), false));
    }
    const QByteArray mtd = ReadAll(TMtdLog::MtdFileName());
    const QByteArray data = ReadAll(home(QStringLiteral("Fenro.tuq")));
    EXPECT_FALSE(dm->CopyMaterial(*missing, *to));
    EXPECT_EQ(ReadAll(home(QStringLiteral("Fenro.tuq"))), data);
    EXPECT_FALSE(QFile::exists(monthly()));
    EXPECT_EQ(ReadAll(TMtdLog::MtdFileName()), mtd);

    // A pointer file that cannot be written: the save fails, and neither the log, the
    // month-to-date file nor the listings hear of the copy.
    ASSERT_TRUE(QFile::remove(home(QStringLiteral("Matptr.tuq"))));
    ASSERT_TRUE(QFile::link(tmp.path() + QStringLiteral("/no/such/folder/Matptr.tuq"), home(QStringLiteral("Matptr.tuq"))));
    dlg->clear();
    EXPECT_FALSE(dm->CopyMaterial(*from, *to));
    EXPECT_EQ(ReadAll(home(QStringLiteral("Fenro.tuq"))), data);
    EXPECT_FALSE(QFile::exists(monthly()));
    EXPECT_EQ(ReadAll(TMtdLog::MtdFileName()), mtd);
    EXPECT_FALSE(QFile::exists(tmp.path() + QStringLiteral("/user/sortn.out")));
    EXPECT_GE(dlg->count(), 1);

    // Saved: the line, the month-to-date entry and the listing.
    ASSERT_TRUE(QFile::remove(home(QStringLiteral("Matptr.tuq"))));
    TFenroTuqs rebuild;
    ASSERT_TRUE(rebuild.LoadFromDataFile(home(QStringLiteral("Fenro.tuq"))));
    ASSERT_TRUE(rebuild.SaveToDataAndPtrFile(home(QStringLiteral("Fenro.tuq")), home(QStringLiteral("Matptr.tuq"))));
    EXPECT_TRUE(dm->CopyMaterial(*from, *to));
    EXPECT_EQ(monthlyCodes(), QStringList{"91"});
    EXPECT_NE(ReadAll(TMtdLog::MtdFileName()), mtd);
    EXPECT_TRUE(QFile::exists(tmp.path() + QStringLiteral("/user/sortn.out")));
    EXPECT_EQ(TMtdLog::Instance()->FenroTuq(), nullptr);
}

TEST_F(MaterialsTest, DeletingMarksSavesLogsAndFreesThePlace) {
    auto opt = Kind(ftMaterial);
    ASSERT_TRUE(dm->GetData(*opt));
    std::vector<TDeletedMatItem> rows(3);
    rows[0].Name = QStringLiteral("hms2");
    rows[0].LotNo = QStringLiteral("L1002");
    rows[1].Name = QStringLiteral("NOPE");
    rows[1].LotNo = QStringLiteral("X");
    rows[2].Name = QStringLiteral("LIME");
    rows[2].LotNo = QStringLiteral("F4401");
    // Where each row was listed from: HMS2's own place; HMS1's place for LIME (another program
    // moved it), and another material's for a row that matches none.
    rows[0].RecordIndex = 1;
    rows[1].RecordIndex = 5;
    rows[2].RecordIndex = 0;
    EXPECT_TRUE(dm->DeleteMaterialRecordList(*opt, rows, nullptr));
    EXPECT_EQ(rows[0].Name, QStringLiteral("HMS2"));
    EXPECT_EQ(rows[1].FileName, QString());
    EXPECT_EQ(monthlyCodes(), (QStringList{"99", "99"}));

    TFenroTuqs mats;
    TMatPtrTuqs ptrs;
    ASSERT_TRUE(mats.LoadFromDataFile(home(QStringLiteral("Fenro.tuq"))));
    ASSERT_TRUE(ptrs.LoadFromDataFile(home(QStringLiteral("Matptr.tuq")), false));
    const TFenroTuq& hms2 = *mats.Items(1);
    EXPECT_EQ(hms2.Nptr(), 0);
    EXPECT_TRUE(mats.Items(0)->IsLive());
    EXPECT_TRUE(mats.Items(5)->IsLive());
    EXPECT_EQ(hms2.Del_From(), QStringLiteral("m"));
    EXPECT_EQ(TrimRight(hms2.Del_Date()), platform::ShortDateText(QDate(2025, 3, 15)));
    EXPECT_TRUE(ptrs.Items(1)->IsBlank());
    // Gone from the lists and the listing.
    TMaterialList l;
    ASSERT_TRUE(dm->GetData(*opt));
    dm->LoadMaterial(*opt, true, l);
    EXPECT_EQ(l.Count(), 10);
    EXPECT_FALSE(ReadAll(tmp.path() + QStringLiteral("/user/sortn.out")).contains(" HMS2 "));
    // The listing made from the saved materials is the one the files give.
    const QByteArray listing = ReadAll(tmp.path() + QStringLiteral("/user/sortn.out"));
    ASSERT_TRUE(TGTSORT::gtSort(QLatin1Char('o'), QLatin1Char('m'), QLatin1Char('n')));
    EXPECT_EQ(ReadAll(tmp.path() + QStringLiteral("/user/sortn.out")), listing);

    // The next material added takes HMS2's place.
    auto from = Kind(ftMaterial, "HMS1", "L1001");
    auto to = Kind(ftMaterial, "HMS1", "L1001B");
    ASSERT_TRUE(dm->CopyMaterial(*from, *to));
    ASSERT_TRUE(mats.LoadFromDataFile(home(QStringLiteral("Fenro.tuq"))));
    EXPECT_EQ(mats.Count(), 13);
    EXPECT_EQ(TrimRight(mats.Items(1)->Lot()), QStringLiteral("L1001B"));
    EXPECT_EQ(dlg->count(), 0) << dlg->texts().join(QLatin1Char('|')).toStdString();

    // Nothing matching: nothing saved.
    const QByteArray data = ReadAll(home(QStringLiteral("Fenro.tuq")));
    std::vector<TDeletedMatItem> none(1);
    none[0].Name = QStringLiteral("NOPE");
    ASSERT_TRUE(dm->GetData(*opt));
    EXPECT_TRUE(dm->DeleteMaterialRecordList(*opt, none, nullptr));
    EXPECT_EQ(ReadAll(home(QStringLiteral("Fenro.tuq"))), data);
}

TEST_F(MaterialsTest, AFailedDeleteSaveLogsNothingAndReportsFalse) {
    auto opt = Kind(ftMaterial);
    ASSERT_TRUE(dm->GetData(*opt));
    ASSERT_TRUE(QFile::remove(home(QStringLiteral("Matptr.tuq"))));
    ASSERT_TRUE(QFile::link(tmp.path() + QStringLiteral("/no/such/folder/Matptr.tuq"), home(QStringLiteral("Matptr.tuq"))));
    const QByteArray data = ReadAll(home(QStringLiteral("Fenro.tuq")));
    // Stamps of an earlier deletion of the record's place, which the deletion overwrites.
    FenroTuqs.Items(1)->SetDel_Date(QStringLiteral("12/31/24"));
    FenroTuqs.Items(1)->SetDel_From(QStringLiteral("r"));
    const auto saved = [&](const QString& name) {
        EXPECT_TRUE(FenroTuqs.SaveToDataAndPtrFile(tmp.path() + QLatin1Char('/') + name,
                                                   tmp.path() + QStringLiteral("/ptr-") + name));
        return ReadAll(tmp.path() + QLatin1Char('/') + name);
    };
    const QByteArray before = saved(QStringLiteral("before.tuq"));
    std::vector<TDeletedMatItem> rows(1);
    rows[0].Name = QStringLiteral("HMS2");
    rows[0].LotNo = QStringLiteral("L1002");
    EXPECT_FALSE(dm->DeleteMaterialRecordList(*opt, rows, nullptr));
    EXPECT_EQ(ReadAll(home(QStringLiteral("Fenro.tuq"))), data);
    EXPECT_FALSE(QFile::exists(monthly()));
    EXPECT_FALSE(QFile::exists(tmp.path() + QStringLiteral("/user/sortn.out")));
    // Memory agrees with the file: the record is as it was, byte for byte.
    EXPECT_TRUE(FenroTuqs.Items(1)->IsLive());
    EXPECT_EQ(saved(QStringLiteral("after.tuq")), before);
}

TEST_F(MaterialsTest, ACopyWithoutPlateOrListingIsStillSaved) {
    const QString opt30 = DirectTuq.CustOpt(30);
    DirectTuq.SetCustOpt(30, QStringLiteral("y")); // the licence-plate counter off
    ASSERT_TRUE(QDir(tmp.path()).mkpath(QStringLiteral("user/sort.tmp"))); // the listing cannot be written
    auto from = Kind(ftMaterial, "LIME", "F4401");
    auto to = Kind(ftDummyFile, "LIME", "NEW");
    EXPECT_TRUE(dm->CopyMaterial(*from, *to));
    DirectTuq.SetCustOpt(30, opt30);
    TFenroTuqs dummy;
    ASSERT_TRUE(dummy.LoadFromDataFile(home(QStringLiteral("Dummy.tuq"))));
    const TFenroTuq* n = dummy.GetItemsByNameLot(QStringLiteral("LIME"), QStringLiteral("NEW"));
    ASSERT_TRUE(n);
    EXPECT_TRUE(n->Zyn_Lic_No().trimmed().isEmpty());
    EXPECT_EQ(monthlyCodes(), QStringList{"91"});
    int sortErrors = 0;
    for (const QString& l : FileLines(ErrLogFileName()))
        if (l.contains(QStringLiteral("TGTSORT.gtSort"))) ++sortErrors;
    EXPECT_EQ(sortErrors, 1);

    // A target kind whose data file is missing: False, nothing written.
    ASSERT_TRUE(QFile::remove(home(QStringLiteral("Svgdat.tuq"))));
    auto savg = Kind(ftScrapAverage, "LIME", "X");
    dlg->clear();
    EXPECT_FALSE(dm->CopyMaterial(*from, *savg));
    EXPECT_FALSE(QFile::exists(home(QStringLiteral("Svgdat.tuq"))));
    EXPECT_EQ(dlg->count(), 1); // the loader's message
    EXPECT_EQ(monthlyCodes(), QStringList{"91"});
}

TEST_F(MaterialsTest, PointerFileLongerOrShorterThanTheData) {
    // The pointer file keeps an entry for a material the data file no longer holds, and the
    // data file a live material the pointer file does not name: neither is listed, nothing
    // fails.
    TFenroTuqs mats;
    ASSERT_TRUE(mats.LoadFromDataFile(home(QStringLiteral("Dummy.tuq"))));
    TMatPtrTuqs ptrs;
    ASSERT_TRUE(ptrs.LoadFromDataFile(home(QStringLiteral("Dumptr.tuq")), false));
    TMatPtrTuq* extra = ptrs.Items(5);
    extra->SetMat(QStringLiteral("GHOST"));
    extra->SetLot(QStringLiteral("G1"));
    ptrs.Items(0)->SetMat(QString()); // CARBON's entry blank
    ASSERT_TRUE(ptrs.SaveToDataFile(home(QStringLiteral("Dumptr.tuq")), false));
    auto opt = Kind(ftDummyFile);
    ASSERT_TRUE(dm->GetData(*opt));
    TMaterialList l;
    dm->LoadMaterial(*opt, true, l);
    EXPECT_EQ(l.Count(), 0);
    TMaterialList ghost;
    dm->LoadMaterial(*opt, QStringLiteral("GHOST"), QStringLiteral("G1"), ghost);
    EXPECT_EQ(ghost.Count(), 0);
    EXPECT_FALSE(TGTSORT::gtSort(QLatin1Char('o'), QLatin1Char('d'), QLatin1Char('n')));
    EXPECT_FALSE(QFile::exists(tmp.path() + QStringLiteral("/user/dumyn.out")));
    EXPECT_EQ(dlg->count(), 0) << dlg->texts().join(QLatin1Char('|')).toStdString();
}
