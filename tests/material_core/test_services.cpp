// The material-editor core's services as the material programs call them: every name they use,
// spelled as they spell it, called once on the sample installation. What each service does
// is tested with its own unit; this test keeps the names and argument orders in one place.
#include "MatLogTestEnv.h"
#include "config/uDirectTuq.h"
#include "dmFenro.h"
#include "iAverage.h"
#include "iMatLog.h"
#include "platform/Shell.h"
#include "records/uDfpTuq.h"
#include "records/uMatPtrTuq.h"
#include "uChemSelectionCriteria.h"
#include "uCodeTableList.h"
#include "uDelZeroFilterType.h"
#include "uDfpCmp.h"
#include "uFenroOptions.h"
#include "uGetAvg.h"
#include "uGlobal.h"
#include "uLookupList.h"
#include "uMatLog.h"
#include "uMaterialEditor.h"
#include "uMaterialItem.h"
#include "uMtdLog.h"
#include "uUnFormat.h"
#include "ugtsort.h"

#include <QDir>
#include <QProgressBar>

using namespace testing_support;

namespace {

// Gives the tests a configured data module, an empty dialog record and a change log that stays
// quiet. The record tables emptied in TearDown are globals, so a new test may load them freely
// without passing its records on to the next one.
class CoreServices : public MatLogTest {
protected:
    // The base class runs first, since the directory calls and dlg build on what it prepares. A
    // failed ASSERT here is fatal, so no test body runs with an unconfigured module.
    void SetUp() override {
        MatLogTest::SetUp();
        dm = std::make_unique<TDM>();
        ASSERT_TRUE(dm->IsConfigured());
        stdOpt2(false); // no change-log lines for this test
        QDir(tmp.path()).mkpath(QStringLiteral("user"));
        ASSERT_TRUE(QDir::setCurrent(tmp.path() + QStringLiteral("/user")));
        dlg->clear();
    }
    // The module is released before the tables are emptied and the environment goes. IsLoaded is a
    // flag of its own: left true after Clear, it would describe an empty table as loaded.
    void TearDown() override {
        dm.reset();
        MatPtrTuqs.Clear();
        MatPtrTuqs.IsLoaded = false;
        FenroTuqs.Clear();
        FenroTuqs.IsLoaded = false;
        DfpDatTuqs.Clear();
        DfpDatTuqs.IsLoaded = false;
        MatLogTest::TearDown();
    }
    std::unique_ptr<TDM> dm;
    platform::ScopedRecordingShell shell;
};

} // namespace

TEST_F(CoreServices, TypesAndTheSelectionObject) {
    // New options are made for each type so that nothing carries over. The letters follow the
    // array order, a for ftAverageMaterial, m for ftMaterial, v for ftScrapAverage, so moving an
    // entry changes the expected string.
    const TFileType kinds[] = {ftUndefined,      ftAverageMaterial, ftMaterial,
                               ftScrapAverage,   ftScrapMaterial,   ftPureQuotedMarketPurchased,
                               ftScrapChemistry, ftExpiredMaterial, ftDummyFile};
    QString letters;
    for (TFileType t : kinds) {
        TFenroOptions o;
        o.SetFileType(t);
        if (t != ftUndefined) letters += o.getSelectMsgFileChar();
    }
    EXPECT_EQ(letters, QStringLiteral("amvspced"));
    const TEditMode modes[] = {emUndefined, emAdd, emEdit, emDelete, emView};
    const TEditViewType views[] = {evtNormal, evtLoadOne, evtAlreadyLoadedFocused};
    const TAppMode apps[] = {amUndefined, amMaterial};
    const TFilterRangeType ranges[] = {frtUndefined, frtCheckOnly, frtString, frtInteger, frtReal};
    // 5 + 3 + 2 + 5 = 15. The arrays are there to make the enumerator names compile; a value added
    // to an enum changes nothing here until it is listed.
    EXPECT_EQ(std::size(modes) + std::size(views) + std::size(apps) + std::size(ranges), 15u);

    // One object goes through its defaults, a file type, selections, a copy and Clear. Later
    // checks rest on earlier settings, so the order matters.
    TFenroOptions o;
    EXPECT_EQ(o.FileType(), ftUndefined);
    EXPECT_EQ(o.Sort(), QStringLiteral("Material Name"));
    o.SetFileType(ftMaterial);
    EXPECT_EQ(o.Which(), QStringLiteral("m"));
    EXPECT_FALSE(o.SelectPtrFile().isEmpty());
    EXPECT_FALSE(o.SelectDatFile().isEmpty());
    EXPECT_TRUE(o.SelectPtrFileFullPath().endsWith(o.SelectPtrFile()));
    EXPECT_TRUE(o.SelectDatFileFullPath().endsWith(o.SelectDatFile()));
    EXPECT_EQ(o.FileTitle(), QStringLiteral("Materials"));
    o.SetSelectAllRecords(true);
    o.SetExportFlag(true);
    o.ExportFields() << QStringLiteral("Lot Number");
    o.ExportElements() << QStringLiteral("C");
    o.DisplayMaterialAnalysis = true;
    o.SelectMaterialName = QStringLiteral("HMS");
    o.SelectLot = QStringLiteral("L");
    o.MatlFilename = QStringLiteral("INV");
    o.SetFilterByMatlFileName(QStringLiteral("INV"));
    o.FieldChange = TRFieldChange{true, mfLot, QStringLiteral("Lot")};
    TFenroSearchFilter* first = o.SingleSelectRecordsBy();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->frtType, frtUndefined);
    // The list owns its filters, so the new one is handed over. Blanks after L1 and L2 are cut on
    // the way in, and back() finds the filter whatever the list already held.
    o.SearchFilterList().push_back(std::make_unique<TFenroSearchFilter>(
        QStringLiteral("Lot Number"), frtString, QStringLiteral("L1  "), QStringLiteral("L2 ")));
    EXPECT_EQ(o.SearchFilterList().back()->BeginningValue, QStringLiteral("L1"));
    EXPECT_EQ(o.SearchFilterList().back()->FilterName, QStringLiteral("Lot Number"));
    EXPECT_EQ(o.SearchFilterList().back()->EndingValue, QStringLiteral("L2"));
    TFenroOptions copy(&o);
    EXPECT_EQ(copy.FileType(), ftMaterial);
    // Both end years count: 2024 to 2025 gives two files.
    o.SetExpiredFiles(2024, 2025);
    EXPECT_EQ(o.ExpiredDatFileList().size(), 2);
    o.Clear();
    EXPECT_EQ(o.FileType(), ftUndefined);
    EXPECT_TRUE(o.SearchFilterList().empty());

    // item keeps the address of m, not a copy, so m is declared first and outlives it. DupLocal is
    // what makes a separate record.
    TFenroTuq m;
    m.SetBquant(5);
    TMaterialItem item(&m, 3);
    EXPECT_EQ(item.Index, 3);
    EXPECT_EQ(item.editMode, emUndefined);
    EXPECT_FALSE(item.DirtyFlag);
    EXPECT_EQ(item.pMaterialData, &m);
    item.sortfield = item.name = item.lot = item.accptr = QString();
    item.totalRecv = item.avail_qty = item.book_qty = item.costper = item.receiptValue = 0;
    item.DupLocal();
    ASSERT_NE(item.localCopyMatl(), nullptr);
    EXPECT_EQ(item.localCopyMatl()->Bquant(), 5.0f);
    TDeletedMatItem row;
    row.Copy(m);
    EXPECT_EQ(row.BookQty, QStringLiteral("5"));
    row.Name = row.LotNo = row.FileName = row.ClassCode = row.ReceivedDate = row.LastUsedDate = QString();
    DelZeroFilter.FilterType = dztAll;
    const TDelZeroFilterType zeroKinds[] = {dztUndefined, dztAll, dztSpecificFile, dztUsedDate, dztRecvDate};
    EXPECT_EQ(std::size(zeroKinds), 5u);
    // DelZeroFilter is global, so the dztAll set above is replaced by a default record before
    // another test can meet it.
    DelZeroFilter = TDelZeroFilterRec();
}

// Reading comes first, then searches and reports, with deletions and the copy last. Several steps
// reuse o and byName, so a step that is moved can meet other options or records.
TEST_F(CoreServices, DataModule) {
    EXPECT_TRUE(dm->DatFile().endsWith(QStringLiteral("Fenro.tuq"), Qt::CaseInsensitive));
    EXPECT_TRUE(dm->PtrFile().endsWith(QStringLiteral("Matptr.tuq"), Qt::CaseInsensitive));
    // A reference into the module, valid while dm lives. Quantities are whole numbers here, which
    // is why 1234 later reads as 1,234 without decimals.
    const TInvQtyOpt& q = dm->InvQtyOpt();
    EXPECT_FALSE(q.IsFloat);
    EXPECT_EQ(q.Disply_Format, QStringLiteral("#,###,##0"));
    EXPECT_EQ(q.FloatFormat, QStringLiteral("%.0f"));
    EXPECT_GE(q.DefaultAccuracy, 0);
    EXPECT_EQ(dm->UnitLbGm(), QStringLiteral("Lb"));
    (void)dm->DirEdSpecialOptionAvgMatl();
    (void)dm->DirEdSpecialOptionAccumIdentReceipts();
    (void)dm->DirEdSpecialOptionAutoPostReceiptsRepeat();
    (void)dm->DirEdCustOptionDisablePrintReport();
    for (const TCodeTableList* t : {&dm->MaterialNameList(), &dm->MaterialTypeList(), &dm->VendorList(),
                                    &dm->AccountList(), &dm->LocationList()})
        EXPECT_GT(t->Count(), 0);
    // IsCode needs a variable, not a literal, because it writes back the trimmed upper-case code.
    QString code = QStringLiteral("midscr ");
    EXPECT_TRUE(dm->VendorList().IsCode(code));
    EXPECT_EQ(code, QStringLiteral("MIDSCR"));
    QString again = QStringLiteral(" MIDSCR ");
    EXPECT_FALSE(dm->VendorList().FindCodeDescription(again).isEmpty());
    EXPECT_TRUE(dm->ChemSymbolList().contains(QStringLiteral("C")));

    TFenroOptions o;
    o.SetFileType(ftMaterial);
    EXPECT_TRUE(dm->GetData(o));
    EXPECT_TRUE(dm->ReadTUQFiles(o));
    TMaterialList byName, byFile, all;
    // Name and lot select one record; the shorter forms take a file name or the all flag. The two
    // counts agree later because INV covers all the materials that the all flag loads.
    dm->LoadMaterial(o, QStringLiteral("HMS1"), QStringLiteral("L1001"), byName);
    EXPECT_EQ(byName.Count(), 1);
    dm->LoadMaterial(o, QStringLiteral("INV"), byFile);
    o.SelectMaterialName.clear(); // the name and lot form left its selection in the options
    o.SelectLot.clear();
    dm->LoadMaterial(o, true, all);
    EXPECT_EQ(byFile.Count(), all.Count());
    // The call may rewrite its arguments, so they are variables: hms1 comes back as HMS1.
    QString name = QStringLiteral("hms1"), lot = QStringLiteral("l1001");
    TMatPtrTuq* entry = nullptr;
    EXPECT_TRUE(dm->MaterialExists(name, lot, entry));
    EXPECT_EQ(name, QStringLiteral("HMS1"));
    QString cls = QStringLiteral("scrap"), desc;
    EXPECT_TRUE(TDM::FindClass(cls, desc));

    // The overloads differ in how decimals are chosen: with no format 2.5 stays 2.5, while the
    // mask 0.00 and the count 2 both give 2.50. Reading back accepts the thousands comma, so
    // 1,000.5 becomes 1000.5.
    EXPECT_EQ(TDM::ZynFloatStr(2.5f), QStringLiteral("2.5"));
    EXPECT_EQ(TDM::ZynFloatStr(QStringLiteral("0.00"), 2.5f), QStringLiteral("2.50"));
    EXPECT_EQ(TDM::ZynFloatStr(dm->InvQtyOpt(), 1234.0f), QStringLiteral("1,234"));
    EXPECT_EQ(TDM::ZynFloatStr(2, 2.5f), QStringLiteral("2.50"));
    EXPECT_EQ(TDM::ZynStrFloat(QStringLiteral("1,000.5")), 1000.5f);
    float f = 0;
    double d = 0;
    int i = 0;
    EXPECT_TRUE(TDM::ZynStrFloat(QStringLiteral(" 2.5 "), f));
    EXPECT_TRUE(TDM::ZynStrFloat(QStringLiteral("2.5"), d));
    EXPECT_TRUE(TDM::ZynStrFloat(QStringLiteral("2.55555"), 4, f));
    EXPECT_TRUE(TDM::ZynStrInt(QStringLiteral("12"), i));
    EXPECT_EQ(TDM::DTrim(QStringLiteral(" DUMMY ")), QString());

    // Text compares by order, not by prefix: ALPHA lies after A and before B, so it is in range.
    TFenroSearchFilter filter(QStringLiteral("Material Name"), frtString, QStringLiteral("A"),
                              QStringLiteral("B"));
    EXPECT_TRUE(TDM::IsInRange(filter, QStringLiteral("ALPHA")));
    TFilterChemList chems;
    chems.push_back(std::make_unique<TFilterChem>(QStringLiteral("C"), 0.1, 0.3));
    EXPECT_TRUE(TDM::_includeRecord(o, chems, *byName.Items(0)));
    // The export flag switches the same call from the spooled report to Search.csv. The export has
    // to come before LaunchExcel, which is given that file.
    o.SetSelectAllRecords(true);
    EXPECT_TRUE(dm->OutputSearchResults(o, chems)); // the spooled report
    o.SetExportFlag(true);
    EXPECT_TRUE(dm->OutputSearchResults(o, chems)); // Search.csv, opened
    EXPECT_TRUE(TDM::LaunchExcel(tmp.path() + QStringLiteral("/Search.csv")));

    TFenroTuq gone;
    EXPECT_TRUE(TDM::DeleteMaterial(gone));
    EXPECT_EQ(gone.Nptr(), 0);
    std::vector<TDeletedMatItem> rows(1);
    rows[0].Name = QStringLiteral("HMS2");
    rows[0].LotNo = QStringLiteral("L1002");
    QProgressBar bar;
    // Clearing drops the export flag and selections left by the searches, and the data is read
    // again for the new options before anything is deleted.
    o.Clear();
    o.SetFileType(ftMaterial);
    ASSERT_TRUE(dm->GetData(o));
    EXPECT_TRUE(dm->DeleteMaterialRecordList(o, rows, &bar));
    EXPECT_TRUE(dm->OutputDeleteReport_Spool(rows));
    // These are borrowed pointers: byName has to stay alive until the report is made.
    std::vector<TMaterialItem*> receipts = {byName.Items(0)};
    EXPECT_TRUE(dm->OutputReceiptsReport_Spool(receipts));

    // HMS1 was not among the deleted rows, so the source is still there. The copy changes file
    // type and lot together, L1001 to L9999.
    TFenroOptions from, to;
    from.SetFileType(ftMaterial);
    from.SelectMaterialName = QStringLiteral("HMS1");
    from.SelectLot = QStringLiteral("L1001");
    to.SetFileType(ftScrapMaterial);
    to.SelectMaterialName = QStringLiteral("HMS1");
    to.SelectLot = QStringLiteral("L9999");
    EXPECT_TRUE(dm->CopyMaterial(from, to));
}

TEST_F(CoreServices, WindowsLogsFormulasAveragingAndSorting) {
    // The windows are made and their entry points named; the screen tests drive them.
    TEditMaterialFrm edit;
    TFenroOptions o;
    o.SetFileType(ftMaterial);
    edit.pEditOptions = &o;
    TFenroTuq rec;
    // The window works on the caller's record, not on a copy: both getters return the address
    // passed in here.
    edit.EditOne(QStringLiteral("HMS1"), QStringLiteral("L1001"), evtAlreadyLoadedFocused, &rec, true);
    edit.SetMode(emEdit);
    EXPECT_EQ(edit.getMaterialItem(), &rec);
    EXPECT_EQ(edit.getMaterialItem(), edit.OneMaterialItem());

    TfLookupList lookup;
    lookup.setSearchBox(true);
    EXPECT_TRUE(lookup.SearchBox());
    QString name = QStringLiteral("hms1"), lot = QStringLiteral("l1001");
    EXPECT_TRUE(TfLookupList::MaterialExists(QStringLiteral("m"), name, lot));
    EXPECT_TRUE(lookup.SelectionList().empty());
    TSelectItem picked;
    picked.str1 = picked.str2 = QString();
    // Assigning to a typed member pointer makes the compiler pick the overload with exactly that
    // signature. Nothing is called, so no list window opens.
    QString (TfLookupList::*byOption)(int, const QString&) = &TfLookupList::LookupData;
    QString (TfLookupList::*withSecond)(int, const QString&, QString&) = &TfLookupList::LookupData;
    QString (TfLookupList::*ofFiles)(int, const QString&, const QString&, const QString&, QString&) =
        &TfLookupList::LookupData;
    QString (TfLookupList::*furnace)(int, const QString&, QString&, QChar&, QChar&, QChar&, QChar&) =
        &TfLookupList::LookupData;
    EXPECT_TRUE(byOption && withSecond && ofFiles && furnace);

    TChemSelectionCriteriaFrm criteria;
    EXPECT_TRUE(criteria.FilterChemistries().empty());
    EXPECT_TRUE(criteria.Symbols().isEmpty() && criteria.MinVals().isEmpty() && criteria.MaxVals().isEmpty());
    // C at 0.2 lies within the filter's 0.1 to 0.3, and both argument orders of ChemInRange have
    // to give the same answer.
    TFenroTuq m;
    m.SetNel(1);
    m.SetElmt(1, QStringLiteral("C"));
    m.SetAnal(1, 0.2f);
    TMaterialItem item(&m, 0);
    TFilterChemList chems;
    chems.push_back(std::make_unique<TFilterChem>(QStringLiteral("C"), 0.1, 0.3));
    o.SearchFilterList().push_back(
        std::make_unique<TFenroSearchFilter>(QStringLiteral("% of Analysis"), frtReal, QString(), QString()));
    EXPECT_TRUE(TChemSelectionCriteriaFrm::ChemInRange(o, QStringLiteral("% of Analysis"), chems, item));
    EXPECT_TRUE(TChemSelectionCriteriaFrm::ChemInRange(o, QStringLiteral("% of Analysis"), item, chems));

    // The change log and the month-to-date logger.
    ClearMatLg();
    matlg.old_name = matlg.old_po = matlg.old_file = matlg.old_acct = QString();
    matlg.master_name = matlg.master_lot = matlg.master_lic_no = QString();
    matlg.hold_name = matlg.hold_lot = matlg.hold_file = matlg.sZynLicNo = QString();
    matlg.sOldVal = matlg.sNewVal = QString();
    matlg.hold_qty = matlg.fOldVal = matlg.fNewVal = 0;
    TFenroTuq logged = Material();
    EXPECT_TRUE(TfMatLog::Instance()->MatLog(25, &logged, QString()));
    ASSERT_NE(TMtdLog::Instance(), nullptr);
    TMtdLog::MTDLog(&logged, QStringLiteral("m"));
    // logged ends with this test but the instance lives on, so its record pointer is set to null.
    TMtdLog::Instance()->SetFenroTuq(nullptr);

    // Formulas, averaging, sorting and the small routines.
    DfpCmp(DfpDatTuqs, logged, DirectTuq);
    // getavg takes its input from globals and leaves the result in the new_ ones. With weights 1
    // and 1, C at 0.2 and 0.4 gives 0.3, and the weights add up to 2. These arrays start at 0,
    // while SetElmt and SetAnal above start at 1.
    old_nel = new_nel = 1;
    old_ele[0] = new_ele[0] = QStringLiteral("C");
    old_anal[0] = 0.2f;
    new_anal[0] = 0.4f;
    old_weight = new_weight = 1;
    old_act_cost = new_act_cost = old_opt_cost = new_opt_cost = old_std_cost = new_std_cost = 0;
    old_mrecv = new_mrecv = 100;
    old_bal = new_bal = QStringLiteral("FE");
    old_balan = new_balan = 99;
    getavg();
    EXPECT_FLOAT_EQ(new_anal[0], 0.3f);
    EXPECT_FLOAT_EQ(new_weight, 2);
    EXPECT_TRUE(TGTSORT::gtSort(QLatin1Char('o'), QLatin1Char('m'), QLatin1Char('n')));
    // Outer blanks are removed and the text is filled with the letter A up to the width, so AB at
    // width 4 becomes ABAA.
    EXPECT_EQ(SetStringforSorting(QStringLiteral(" AB "), 4), QStringLiteral("ABAA"));
    QStringList vals;
    // The widths in the format cut the text: the first 5 characters are one value, the next 3 the
    // other.
    UnFormat(QStringLiteral("%-5s%3d"), QStringLiteral("AB   123"), vals);
    EXPECT_EQ(vals.size(), 2);
    QString out;
    UnfConvert(QStringLiteral("AB"), QStringLiteral("s"), out);
    EXPECT_EQ(out, QStringLiteral("AB"));
}
