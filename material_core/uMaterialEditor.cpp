/*
 * Shows one material record at a time in an editable form, checks fields as they are left and
 * writes the edited record back to the material file, or into a record lent by the caller.
 * FormShow loads the list and ShowRecord fills the fields; user changes set FDirtyFlag, and Save
 * copies the fields into the record and then moves on or sets a closing result. Checks fill the
 * shared log record matlg just before materialChange logs it. xMat points at the record on screen
 * and must be taken anew after a reload. EditOne has to run before the form is shown.
 */
#include "uMaterialEditor.h"

#include "config/uDirectTuq.h"
#include "config/uZynComTuq.h"
#include "config/uZynCommon.h"
#include "config/uZynIni.h"
#include "engine/uFileUpdate.h"
#include "forms/uAbout.h"
#include "forms/uFormUtils.h"
#include "forms/uZynUtilsLite.h"
#include "forms/udmSettings.h"
#include "iMatLog.h"
#include "messages/iProgData.h"
#include "messages/uZynUtils.h"
#include "platform/Dialogs.h"
#include "platform/FormatSettings.h"
#include "records/uDfpTuq.h"
#include "records/uPspDatTuq.h"
#include "uBuildComposite.h"
#include "uDfpCmp.h"
#include "uFenroOptions.h"
#include "uLookupList.h"
#include "uMatLog.h"
#include "uMaterialEditDisplay.h"
#include "ugtsort.h"
#include "util/uJxUtils.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <map>

// Optional hook, called once per form from the posted call that follows the first FormShow. By
// then the record is on the screen and the first activation has been handled.
std::function<void(TEditMaterialFrm&)> TEditMaterialFrm::OnShown;

namespace {

QString RTrim(const QString& S) {
    return TrimRight(S);
}

QString Pattern2(double v) {
    return platform::FormatFloatPattern(QStringLiteral("#,###,##0.##"), v);
}

// The number an edit shows, as plain text.
QString PlainNumber(double v) {
    return TDM::ZynFloatStr(float(v));
}

} // namespace

// ---- plain routines ----

QString DatePickerFormat(int DateStyle) {
    // Styles 2 and 3 have patterns of their own; any other number, 0 and unknown ones included,
    // falls to month first. SetFields puts the result into the date field as placeholder text, so
    // it is a hint for the user and checks nothing.
    switch (DateStyle) {
    case 2:
        return QStringLiteral("YY/MM/DD");
    case 3:
        return QStringLiteral("DD/MM/YY");
    default:
        return QStringLiteral("MM/DD/YY");
    }
}

// The unit is only glued into the captions, so "Lb" gives "Actual Cost Per/Lb" and "Minimum Solve
// Lbs.". In the last one %1 takes the unit and the "s." behind it is plain text for the plural.
TUnitCaptions UnitCaptions(const QString& UnitLbGm) {
    TUnitCaptions c;
    c.ActualCost = QStringLiteral("Actual Cost Per/") + UnitLbGm;
    c.OptimizingCost = QStringLiteral("Optimizing Cost Per/") + UnitLbGm;
    c.StandardCost = QStringLiteral("Standard Cost Per/") + UnitLbGm;
    c.MinSolve = QStringLiteral("Minimum Solve %1s.").arg(UnitLbGm);
    return c;
}

// Word takes a vocabulary code and a default and answers the plant's own term. With nothing but
// defaults, Bin "Lot" and DefMeltDev "Furnace", the labels read "Material Name", "Lot Number" and
// "Furnace Code". Passing the lookup in keeps this routine free of the global tables; Setup
// supplies one that also trims the answer.
TEditLabels EditLabels(const std::function<QString(const QString&, const QString&)>& Word, const QString& Bin,
                       const QString& DefMeltDev) {
    TEditLabels l;
    const QString m = Word(QStringLiteral("m"), QStringLiteral("Material"));
    l.MaterialName = m + QStringLiteral(" Name");
    l.MaterialType = m + QStringLiteral(" Type");
    l.MaterialDesc = m + QStringLiteral(" Description");
    l.MaterialRecovery = m + QStringLiteral(" Recovery %");
    l.MaterialComments = m + QStringLiteral(" Comments");
    l.LotNumber = Bin.trimmed() + QStringLiteral(" Number");
    l.FileName = Word(QStringLiteral("f"), QStringLiteral("File")) + QStringLiteral(" Name");
    l.ClassCode = Word(QStringLiteral("c"), QStringLiteral("Class")) + QStringLiteral(" Code");
    l.AccountNr = Word(QStringLiteral("a"), QStringLiteral("Account")) + QStringLiteral(" Number");
    // The default " Code" brings a blank of its own after "Usage ". Setup's lookup trims each
    // answer, which is what leaves a single blank in the finished label.
    l.MaterialUsageCode =
        m + QStringLiteral(" Usage ") + Word(QStringLiteral("vc_code"), QStringLiteral(" Code"));
    l.FurnaceCodes =
        DefMeltDev.trimmed() + QStringLiteral(" ") + Word(QStringLiteral("vc_code"), QStringLiteral("Code"));
    l.Location = Word(QStringLiteral("o"), QStringLiteral("Location"));
    l.VendorCode = Word(QStringLiteral("v"), QStringLiteral("Vendor")) + QStringLiteral(" ") +
                   Word(QStringLiteral("vc_code"), QStringLiteral("Code"));
    return l;
}

// ---- the chemistry grid as values ----

double ChemValue(const QString& Text) {
    // Blank text and text that is no number both count as 0, so a sum or a count over the grid can
    // run while a cell is empty or holds something unreadable.
    const QString t = Text.trimmed();
    if (t.isEmpty()) return 0;
    return StrToFloatDef(t, 0);
}

// Counts the rows that would take up an element slot of the record. BalRow is a grid row, starting
// at 1 below the heading, while the vector starts at 0, hence the + 1 in the comparison; BalRow 0
// matches no row and so means that there is no balance row.
int NonZeroElements(const std::vector<TChemRow>& Rows, int BalRow) {
    int n = 0;
    for (size_t i = 0; i < Rows.size(); ++i) {
        const TChemRow& r = Rows[i];
        if (int(i) + 1 == BalRow || r.Symbol.trimmed().isEmpty() || r.Complex) continue;
        if (ChemValue(r.Text) > 0) ++n;
    }
    return n;
}

// Decides what an analysis cell keeps after typing. Row counts from 1 and must name an existing
// row, since Rows.at throws otherwise. No branch touches Valid: a refusal works by replacing
// CellText, with "0" or with the old text, and the caller writes that back. Traced: -3 becomes "0"
// and is accepted; 140 over an old 12 adds error 70, puts "12" back and asks for no recalculation
// or log line.
TChemCellCheck ChemCellCheck(const std::vector<TChemRow>& Rows, int Row, int BalRow, const QString& OldText,
                             const QString& NewText, bool ErrorShown) {
    TChemCellCheck c;
    c.ErrorShown = ErrorShown;
    c.CellText = NewText;
    matlg.fOldVal = TDM::ZynStrFloat(OldText);
    matlg.fNewVal = TDM::ZynStrFloat(NewText);
    double v = ChemValue(NewText);
    // 1. Negative analyses become 0.
    if (v < 0) {
        v = 0;
        c.CellText = QStringLiteral("0");
    }
    const TChemRow& row = Rows.at(size_t(Row - 1));
    // 2.
    matlg.chemSymbol = row.Symbol.trimmed();
    // The count has to include the value just typed, so it is made on a copy holding the new text.
    // With 30 filled rows, changing one of them still counts 30 and passes; filling a further row
    // counts 31 and is refused.
    std::vector<TChemRow> now = Rows;
    now[size_t(Row - 1)].Text = c.CellText;
    if (row.Complex) {
        // 3. Pseudo-elements, non-metals and formula elements are not typed.
        c.Errors.emplace_back(68, QStringLiteral("2"));
        c.CellText = QStringLiteral("0");
    } else if (NonZeroElements(now, BalRow) > 30) {
        // 4. A record holds 30 elements besides its balance element.
        c.Errors.emplace_back(66, QStringLiteral("2"));
        c.CellText = QStringLiteral("0");
    } else if (v <= 100) {
        // 5.
        c.Recalculate = true;
    } else {
        // 6. Above 100: the old text comes back (the error once per selection).
        if (!ErrorShown) {
            c.Errors.emplace_back(70, QStringLiteral("2"));
            c.ErrorShown = true;
        }
        c.BlankInvalidEntry = true;
        c.CellText = OldText;
        c.OldTextBack = true;
    }
    // 7. The change log gets the value the cell keeps; a cell given its old text back has
    // not changed.
    matlg.fNewVal = TDM::ZynStrFloat(c.CellText);
    if (c.Valid && !c.OldTextBack) c.LogCode = 8;
    return c;
}

// One place for the five decimals of the balance, so 12.5 reads "12.50000" in the balance field
// and in the grid alike.
QString BalanceAnalysisText(double Value) {
    return platform::FormatFloatPattern(QStringLiteral("0.00000"), Value);
}

// The balance is what the other rows leave of 100. With 60.5 and 30 typed it becomes "9.50000";
// with 70 and 31 the sum is 101, so the balance drops to "0.00000" and Exceeded is set. ShowError
// is true only when no error has been shown for this selection yet; the caller shows it and keeps
// the flag.
TChemBalance CheckChemAnalysis(const std::vector<TChemRow>& Rows, int BalRow, bool ErrorShown) {
    TChemBalance b;
    double sum = 0;
    for (size_t i = 0; i < Rows.size(); ++i) {
        // The balance row holds the result of an earlier calculation. Counting it would add the
        // old balance to the sum and the new one would come out too small.
        if (int(i) + 1 == BalRow || Rows[i].Text.trimmed().isEmpty()) continue;
        sum += ChemValue(Rows[i].Text);
    }
    if (sum <= 100) {
        b.Text = BalanceAnalysisText(100 - sum);
        return b;
    }
    b.Exceeded = true;
    b.ShowError = !ErrorShown;
    b.Text = BalanceAnalysisText(0);
    return b;
}

// Here the balance row does count, so a complete analysis normally adds up to 100 exactly. When
// the other rows alone reach 101, CheckChemAnalysis has put the balance to 0 and the total stays
// at 101, which is refused. Text that cannot be read as a number is left out of the sum.
bool ValidateChemistryTotals(const std::vector<TChemRow>& Rows) {
    double sum = 0;
    for (const TChemRow& r : Rows) {
        if (r.Text.trimmed().isEmpty()) continue;
        double v = 0;
        if (TDM::ZynStrFloat(r.Text, 5, v)) sum += v;
    }
    // Equal within the rounding of the five-decimal reads counts as equal.
    return sum <= 100 || qAbs(sum - 100) <= 100 * 1e-12;
}

// Packs the rows into slots 1 to n without gaps. The balance element is skipped by its symbol,
// because the record keeps it in separate fields. For Fe as balance, C 0.2, Mn 0 and Si 1.5, C
// lands in slot 1, Si in slot 2 and the count becomes 2. Slots above the count are not rewritten,
// so readers must stop at Nel, as ShowChemistry does.
void CopyChemistry(const std::vector<TChemRow>& Rows, const QString& Bal, TFenroTuq& Mat) {
    int n = 0;
    for (const TChemRow& r : Rows) {
        const QString sym = r.Symbol.trimmed();
        if (sym.isEmpty() || sym.compare(Bal.trimmed(), Qt::CaseInsensitive) == 0) continue;
        long double v = 0;
        if (!platform::ParseFloatText(r.Text.trimmed(), v)) continue;
        // Zero and negative values, calculated elements and everything after the thirtieth are
        // passed over. ChemCellCheck refuses the thirty-first while typing; the limit here
        // protects the record's slots when the rows came from elsewhere.
        if (r.Complex || v <= 0 || n >= 30) continue;
        ++n;
        Mat.SetElmt(n, r.Symbol.trimmed());
        Mat.SetAnal(n, float(v));
    }
    Mat.SetNel(quint16(n));
}

// ---- the save as values ----

TNameSanity NameSanity(const QString& Name, bool HasChanged,
                       const std::function<bool(const QString&)>& Duplicate) {
    // A blank name is refused before the duplicate lookup and gets the mark alone. The lookup runs
    // only when name or lot changed: an unchanged record would otherwise find itself on file and
    // could not be saved.
    TNameSanity r;
    if (Name.trimmed().isEmpty()) {
        r.Ok = false;
        r.Mark = QStringLiteral("Enter a Material Name");
    } else if (HasChanged && Duplicate && Duplicate(Name.trimmed())) {
        r.Ok = false;
        r.Mark = QStringLiteral("Material Name already exists, (on file)");
        r.Error = 4;
    }
    return r;
}

// Takes texts instead of widgets, so the values can be collected before the file is locked and the
// records are reloaded. It must run before CopyChemistry, which is given the Bal stored here to
// tell which row is the balance.
void CopyFieldsToRecord(const TEditFields& F, TFenroTuq& Mat, const QDateTime& Now, int DateStyle) {
    auto num = [](const QString& t) { return TDM::ZynStrFloat(t); };
    Mat.SetName_X(F.Name.trimmed());
    Mat.SetLot(F.Lot);
    Mat.SetQuant(num(F.Quant));
    Mat.SetFile_X(F.FileName.trimmed());
    Mat.SetBquant(num(F.Bquant));
    Mat.SetDrec(ZynZyn_Date(F.DateReceived, DateStyle));
    // The receiving time follows the clock only when the user typed into the date field. Without
    // the condition, saving any other field would move the stored time to the moment of the save.
    if (F.DateChanged) {
        Mat.SetR_Time(Now.toString(QStringLiteral("hh:mm")));
        Mat.SetR_ss(Now.toString(QStringLiteral("ss")));
    }
    Mat.SetAcct(TrimRight(F.Acct));
    Mat.SetMtype(TrimRight(F.Mtype));
    Mat.SetClass_X(TrimRight(F.ClassCode));
    Mat.SetCost(num(F.Cost));
    Mat.SetOcost(num(F.Ocost));
    Mat.SetStcost(num(F.Stcost));
    Mat.SetMatusc(F.Matusc);
    Mat.SetPunit(num(F.Punit));
    Mat.SetMinuse(num(F.Minuse));
    Mat.SetUnam(F.Unam);
    Mat.SetMaxuse(num(F.Maxuse));
    // Position 0 is "Yes"; everything else is stored as "n", and that includes -1, the position of
    // a choice box that shows no entry.
    Mat.SetRunits(F.SolveForUnits == 0 ? QStringLiteral("y") : QStringLiteral("n"));
    Mat.SetWa(F.AvailForUse == 0 ? QStringLiteral("y") : QStringLiteral("n"));
    Mat.SetRank(TrimRight(F.Rank));
    Mat.SetPrityp(TrimRight(F.Po));
    Mat.SetReopt(num(F.Reopt));
    // No accuracy shown (a stored one beyond the list): the record keeps what it holds.
    if (F.Accuracy >= 0) Mat.SetAcurcy(quint16(F.Accuracy));
    Mat.SetMrecv(num(F.Mrecv));
    Mat.SetLoc(TrimRight(F.Loc));
    // All five places are written each time. "12" fills places 1 and 2 and empties 3 to 5, so that
    // codes of a longer earlier entry do not survive.
    for (int k = 1; k <= 5; ++k)
        Mat.SetFcodes(k, k <= F.FurnaceCodes.size() ? QString(F.FurnaceCodes.at(k - 1)) : QString());
    Mat.SetTag(F.Tag);
    Mat.SetVendor(F.Vendor.trimmed());
    Mat.SetBal(TrimRight(F.Bal));
    Mat.SetBalan(num(F.Balan));
    Mat.SetLname(F.Lname.trimmed());
    if (!F.Comment1.trimmed().isEmpty()) Mat.SetNcom(1);
    if (!F.Comment2.trimmed().isEmpty()) Mat.SetNcom(2);
    Mat.SetComent(1, TrimRight(F.Comment1));
    Mat.SetComent(2, TrimRight(F.Comment2));
}

// ---- keys and help topics ----

TFormKey FormKeyAction(int Key, Qt::KeyboardModifiers Shift, TEditViewType ViewType) {
    // Alt is tested before the keys, or Alt+F4 would reach the F4 case and flag a tramp element.
    // Shift and Ctrl are not looked at, so Shift+F2 acts as F2.
    if (Shift & Qt::AltModifier) return TFormKey::Ignore;
    switch (Key) {
    case Qt::Key_Escape:
        // Escape leaves the form only when it was opened for a single record. While paging through
        // a list it is answered with Ignore, which FormKeyDown turns into a swallowed key.
        return ViewType == evtLoadOne || ViewType == evtAlreadyLoadedFocused ? TFormKey::Close
                                                                             : TFormKey::Ignore;
    case Qt::Key_PageUp:
        return TFormKey::Prev;
    case Qt::Key_PageDown:
        return TFormKey::Next;
    case Qt::Key_F1:
        return TFormKey::Help;
    case Qt::Key_F2:
        return TFormKey::List;
    case Qt::Key_F4:
        return TFormKey::Tramp;
    case Qt::Key_F6:
        return TFormKey::Composite;
    default:
        return TFormKey::None;
    }
}

// Answers false when there is no topic, and the caller then opens nothing. File is set before any
// test, so it holds "c" even in that case and is meaningful only together with true. In view mode
// the control does not matter: every field leads to topic 83.
bool HelpTopicOf(const QString& Control, TEditMode Mode, TEditViewType ViewType, int& Topic, QString& File) {
    File = QStringLiteral("c");
    if (Mode == emView) {
        if (ViewType == evtAlreadyLoadedFocused) return false;
        Topic = 83;
        return true;
    }
    // The table is keyed by object names, the same ones BuildWindow gives the widgets. Renaming a
    // widget without changing its entry here silently takes its help away. It is built once, on
    // the first call that gets this far.
    static const std::map<QString, int> topics = {
        {QStringLiteral("edtMaterialName"), 20},     {QStringLiteral("edtLotNumber"), 21},
        {QStringLiteral("edtFileName"), 22},         {QStringLiteral("edtClassCode"), 23},
        {QStringLiteral("edtAccountNr"), 24},        {QStringLiteral("edtMaterialType"), 25},
        {QStringLiteral("edtActualCost"), 26},       {QStringLiteral("edtOptimizationCost"), 27},
        {QStringLiteral("edtStandardCost"), 28},     {QStringLiteral("edtMaterialUsageCode"), 29},
        // The usage code itself takes no focus: its three boxes stand for it.
        {QStringLiteral("cbCharge"), 29},            {QStringLiteral("cbIntermediate"), 29},
        {QStringLiteral("cbFinal"), 29},
        {QStringLiteral("edtMinSolveUsage"), 30},    {QStringLiteral("edtMaxUsage"), 31},
        {QStringLiteral("cmbAvailforUse"), 32},      {QStringLiteral("edtPrintOrder"), 33},
        {QStringLiteral("edtFurnaceCodes"), 34},     {QStringLiteral("edtTagTallyNumber"), 35},
        {QStringLiteral("edtMaterialComment1"), 35}, {QStringLiteral("edtMaterialComment2"), 35},
        {QStringLiteral("edtMaterialDesc"), 36},     {QStringLiteral("edtPurchaseOrderNo"), 43},
        {QStringLiteral("edtReOrderPoint"), 44},     {QStringLiteral("dtpDateReceived"), 45},
        {QStringLiteral("edtDateLastUsed"), 46},     {QStringLiteral("edtUnitWeight"), 47},
        {QStringLiteral("edtUnitName"), 48},         {QStringLiteral("cmbSolveForUnits"), 49},
        {QStringLiteral("cmbSolutionAccuracy"), 50}, {QStringLiteral("edtMaterialRecovery"), 51},
        {QStringLiteral("edtLocation"), 52},         {QStringLiteral("edtVendorCode"), 53},
        {QStringLiteral("grdChemElements"), 11},
    };
    if (Control == QLatin1String("edtBalanceElement")) {
        Topic = 23;
        File = QStringLiteral("o");
        return true;
    }
    // The two quantities stand outside the table because their topic depends on the mode: for a
    // new record the available quantity opens topic 54, otherwise 40.
    if (Control == QLatin1String("edtAvailableQuantity")) {
        Topic = Mode == emAdd ? 54 : 40;
        return true;
    }
    if (Control == QLatin1String("edtBookQuantity")) {
        Topic = Mode == emAdd ? 55 : 41;
        return true;
    }
    const auto it = topics.find(Control);
    if (it == topics.end()) return false;
    Topic = it->second;
    return true;
}

// ---- creation and layout ----

TEditMaterialFrm::TEditMaterialFrm(QWidget* AOwner) : QDialog(AOwner) {
    // The order matters: BindChecks attaches handlers to widgets that BuildWindow creates, and
    // FormCreate only sets the starting state. No record is read here; that waits for FormShow, so
    // the caller can still use EditOne.
    BuildWindow();
    BindChecks();
    FormCreate();
}

TEditMaterialFrm::~TEditMaterialFrm() = default;

// Creates all widgets with the form, or a child of it, as parent, so Qt deletes them with the form
// and the destructor has nothing to do. The captions and number masks given here are starting
// values: Setup, FormShow and SetFields replace many of them once the plant's configuration is
// known.
void TEditMaterialFrm::BuildWindow() {
    setWindowTitle(QStringLiteral("Material"));
    setModal(true);
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(4, 4, 4, 4);
    top->setSpacing(4);

    // The main menu, in the order the users know.
    mmMain = new QMenuBar(this);
    mnuHelp = mmMain->addAction(QStringLiteral("F1-&Help"));
    mnuF2 = mmMain->addAction(QStringLiteral("F2-&List"));
    mnuPageUp = mmMain->addAction(QStringLiteral("Pg&Up"));
    mnuPageDown = mmMain->addAction(QStringLiteral("Pg&Dn"));
    mnuFlagTramp = mmMain->addAction(QStringLiteral("F4-&Flag Tramp"));
    mnuF6BuildComposite1 = mmMain->addAction(QStringLiteral("F6-Build Composite"));
    // Hidden until FormShow has read the plant's files, and hidden again there when the form only
    // views.
    mnuF6BuildComposite1->setVisible(false);
    mnuAbout = mmMain->addMenu(QStringLiteral("&About"));
    mnuAbtOverview = mnuAbout->addAction(QStringLiteral("&Overview"));
    mnuAbtReferenceManual = mnuAbout->addAction(QStringLiteral("Reference &Manual"));
    mnuAbtAbout = mnuAbout->addAction(QStringLiteral("&About"));
    mnuAbout->addSeparator();
    mnuAbtSetup = mnuAbout->addAction(QStringLiteral("User &Setup"));
    mnuEscCancel = mmMain->addAction(QStringLiteral("<Esc>-&Return"));
    top->setMenuBar(mmMain);
    connect(mnuF2, &QAction::triggered, this, [this] { Handle_F2_Key(); });
    connect(mnuHelp, &QAction::triggered, this, [this] { Handle_F1_Key(); });
    connect(mnuPageUp, &QAction::triggered, this, [this] { Prev(); });
    connect(mnuPageDown, &QAction::triggered, this, [this] { Next(); });
    connect(mnuFlagTramp, &QAction::triggered, this, [this] { ToggleTrampSymbol(); });
    connect(mnuF6BuildComposite1, &QAction::triggered, this, [this] { BuildComposite(); });
    connect(mnuAbtOverview, &QAction::triggered, this, [this] { mnuAbtOverviewClick(); });
    connect(mnuAbtReferenceManual, &QAction::triggered, this, [this] { mnuAbtReferenceManualClick(); });
    connect(mnuAbtAbout, &QAction::triggered, this, [this] { mnuAbtAboutClick(); });
    connect(mnuAbtSetup, &QAction::triggered, this, [this] { mnuAbtSetupClick(); });
    connect(mnuEscCancel, &QAction::triggered, this, [this] { reject(); });

    // Record selector.
    gbSelectRecord = new QGroupBox(QStringLiteral("Select Record"), this);
    auto* sel = new QHBoxLayout(gbSelectRecord);
    auto tool = [this](const QString& text, const QString& name) {
        auto* b = new QToolButton(gbSelectRecord);
        b->setText(text);
        b->setObjectName(name);
        // Without focus the arrows can be clicked while the cursor stays in the field being
        // edited.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    sbFirst = tool(QStringLiteral("|<"), QStringLiteral("sbFirst"));
    sbPrev = tool(QStringLiteral("<"), QStringLiteral("sbPrev"));
    seRecordNo = new QSpinBox(gbSelectRecord);
    // The range is fixed and does not follow the length of the list. A number beyond the list is
    // therefore possible here, and GoRecordNo sets it back.
    seRecordNo->setRange(1, 999999);
    seRecordNo->setObjectName(QStringLiteral("seRecordNo"));
    sbNext = tool(QStringLiteral(">"), QStringLiteral("sbNext"));
    sbLast = tool(QStringLiteral(">|"), QStringLiteral("sbLast"));
    edtTotalRecords = new QLineEdit(QStringLiteral("---"), gbSelectRecord);
    edtTotalRecords->setReadOnly(true);
    edtTotalRecords->setFocusPolicy(Qt::NoFocus);
    edtTotalRecords->setMaximumWidth(80);
    FRecordNoChange =
        connect(seRecordNo, &QSpinBox::valueChanged, this, [this](int v) { seRecordNoChange(v); });
    // First and last only set the number; the box's change signal does the showing. Nothing
    // happens when the number is already there, and on an empty list the 0 from Count is raised to
    // the box's minimum of 1.
    connect(sbFirst, &QToolButton::clicked, this, [this] { seRecordNo->setValue(1); });
    connect(sbLast, &QToolButton::clicked, this, [this] { seRecordNo->setValue(FMaterialList.Count()); });
    connect(sbNext, &QToolButton::clicked, this, [this] { Next(); });
    connect(sbPrev, &QToolButton::clicked, this, [this] { Prev(); });
    sel->addWidget(sbFirst);
    sel->addWidget(sbPrev);
    sel->addWidget(seRecordNo);
    sel->addWidget(sbNext);
    sel->addWidget(sbLast);
    sel->addWidget(new QLabel(QStringLiteral("of"), gbSelectRecord));
    sel->addWidget(edtTotalRecords);
    sel->addStretch();
    top->addWidget(gbSelectRecord);

    // The record's fields in two columns, then the chemistry.
    auto* body = new QHBoxLayout;
    auto* fieldsL = new QGridLayout;
    auto* fieldsR = new QGridLayout;
    body->addLayout(fieldsL);
    body->addLayout(fieldsR);
    auto* chem = new QVBoxLayout;
    body->addLayout(chem);
    top->addLayout(body);

    // A maxLen of 0 leaves the length alone. It is used for the number fields, which are limited
    // by mask and maximum, and for those shown read-only.
    auto edit = [this](const QString& name, int maxLen) {
        auto* e = new platform::ValidatedEdit(this);
        e->setObjectName(name);
        if (maxLen > 0) e->setMaxLength(maxLen);
        return e;
    };
    auto label = [this](const QString& text, const QString& name) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        return l;
    };
    int rowL = 0, rowR = 0;
    auto addL = [&](QLabel* l, QWidget* w) {
        fieldsL->addWidget(l, rowL, 0);
        fieldsL->addWidget(w, rowL++, 1);
        l->setBuddy(w);
    };
    auto addR = [&](QLabel* l, QWidget* w) {
        fieldsR->addWidget(l, rowR, 0);
        fieldsR->addWidget(w, rowR++, 1);
        l->setBuddy(w);
    };

    edtMaterialName = edit(QStringLiteral("edtMaterialName"), 10);
    lblMaterialName = label(QStringLiteral("Material Name"), QStringLiteral("lblMaterialName"));
    addL(lblMaterialName, edtMaterialName);
    edtLotNumber = edit(QStringLiteral("edtLotNumber"), 10);
    lblLotNumber = label(QStringLiteral("Lot Number"), QStringLiteral("lblLotNumber"));
    addL(lblLotNumber, edtLotNumber);
    edtFileName = edit(QStringLiteral("edtFileName"), 6);
    lblFileName = label(QStringLiteral("File Name"), QStringLiteral("lblFileName"));
    addL(lblFileName, edtFileName);
    edtClassCode = edit(QStringLiteral("edtClassCode"), 6);
    lblClassCode = label(QStringLiteral("Class Code"), QStringLiteral("lblClassCode"));
    addL(lblClassCode, edtClassCode);
    edtAccountNr = edit(QStringLiteral("edtAccountNr"), 5);
    lblAccountNr = label(QStringLiteral("Account Number"), QStringLiteral("lblAccountNr"));
    addL(lblAccountNr, edtAccountNr);
    edtMaterialType = edit(QStringLiteral("edtMaterialType"), 2);
    lblMaterialType = label(QStringLiteral("Material Type"), QStringLiteral("lblMaterialType"));
    addL(lblMaterialType, edtMaterialType);
    edtActualCost = edit(QStringLiteral("edtActualCost"), 0);
    edtActualCost->SetNumberMask(5, true, false);
    edtActualCost->setText(QStringLiteral("0.00000"));
    lblActualCost = label(QStringLiteral("Actual Cost Per/Lb"), QStringLiteral("lblActualCost"));
    addL(lblActualCost, edtActualCost);
    edtOptimizationCost = edit(QStringLiteral("edtOptimizationCost"), 0);
    edtOptimizationCost->SetNumberMask(5, true, false);
    lblOptimizationCost =
        label(QStringLiteral("Optimizing Cost Per/Lb"), QStringLiteral("lblOptimizationCost"));
    addL(lblOptimizationCost, edtOptimizationCost);
    edtStandardCost = edit(QStringLiteral("edtStandardCost"), 0);
    edtStandardCost->SetNumberMask(5, true, false);
    lblStandardCost = label(QStringLiteral("Standard Cost Per/Lb"), QStringLiteral("lblStandardCost"));
    addL(lblStandardCost, edtStandardCost);
    edtMaterialUsageCode = edit(QStringLiteral("edtMaterialUsageCode"), 3);
    // The user does not type this code: UpdateMaterialUsageCode puts it together from the three
    // boxes below and writes it here.
    edtMaterialUsageCode->setReadOnly(true);
    edtMaterialUsageCode->setFocusPolicy(Qt::NoFocus);
    edtMaterialUsageCode->setToolTip(
        QStringLiteral("Material Usage Codes inform the Charge and Addition programs where materials can be "
                       "used:  C-Charge, "
                       "I-Intermediate, F-Final.  Any combination can be used."));
    lblMaterialUsageCode =
        label(QStringLiteral("Material Usage Code"), QStringLiteral("lblMaterialUsageCode"));
    addL(lblMaterialUsageCode, edtMaterialUsageCode);
    auto* usage = new QWidget(this);
    auto* usageL = new QHBoxLayout(usage);
    usageL->setContentsMargins(0, 0, 0, 0);
    cbCharge = new QCheckBox(QStringLiteral("Charge"), usage);
    cbIntermediate = new QCheckBox(QStringLiteral("Intermediate"), usage);
    cbFinal = new QCheckBox(QStringLiteral("Final"), usage);
    cbCharge->setObjectName(QStringLiteral("cbCharge"));
    cbIntermediate->setObjectName(QStringLiteral("cbIntermediate"));
    cbFinal->setObjectName(QStringLiteral("cbFinal"));
    usageL->addWidget(cbCharge);
    usageL->addWidget(cbIntermediate);
    usageL->addWidget(cbFinal);
    fieldsL->addWidget(usage, rowL++, 1);
    edtMinSolveUsage = edit(QStringLiteral("edtMinSolveUsage"), 0);
    edtMinSolveUsage->SetNumberMask(2, false, true);
    edtMinSolveUsage->setText(QStringLiteral("0"));
    lblMinSolveUsage = label(QStringLiteral("Minimum Solve Lbs."), QStringLiteral("lblMinSolveUsage"));
    addL(lblMinSolveUsage, edtMinSolveUsage);
    edtMaxUsage = edit(QStringLiteral("edtMaxUsage"), 0);
    edtMaxUsage->SetNumberMask(2, false, true);
    edtMaxUsage->setText(QStringLiteral("100"));
    addL(label(QStringLiteral("Maximum Usage %"), QStringLiteral("lblMaxUsage")), edtMaxUsage);
    cmbAvailforUse = new QComboBox(this);
    cmbAvailforUse->setObjectName(QStringLiteral("cmbAvailforUse"));
    cmbAvailforUse->addItems({QStringLiteral("Yes"), QStringLiteral("No")});
    addL(label(QStringLiteral("Available for Use"), QStringLiteral("lblAvailforUse")), cmbAvailforUse);
    edtPrintOrder = edit(QStringLiteral("edtPrintOrder"), 2);
    edtPrintOrder->setText(QStringLiteral("0"));
    addL(label(QStringLiteral("Print Order"), QStringLiteral("lblPrintOrder")), edtPrintOrder);
    edtFurnaceCodes = edit(QStringLiteral("edtFurnaceCodes"), 5);
    edtFurnaceCodes->setText(QStringLiteral("0"));
    lblFurnaceCodes = label(QStringLiteral("Furnace Codes"), QStringLiteral("lblFurnaceCodes"));
    addL(lblFurnaceCodes, edtFurnaceCodes);
    edtTagTallyNumber = edit(QStringLiteral("edtTagTallyNumber"), 8);
    addL(label(QStringLiteral("Tag/Tally Number"), QStringLiteral("lblTagTallyNumber")), edtTagTallyNumber);
    edtMaterialDesc = edit(QStringLiteral("edtMaterialDesc"), 15);
    lblMaterialDesc = label(QStringLiteral("Material Description"), QStringLiteral("lblMaterialDesc"));
    addL(lblMaterialDesc, edtMaterialDesc);
    edtMaterialComment1 = edit(QStringLiteral("edtMaterialComment1"), 50);
    edtMaterialComment2 = edit(QStringLiteral("edtMaterialComment2"), 50);
    lblMaterialComments = label(QStringLiteral("Material Comments"), QStringLiteral("lblMaterialComments"));
    addL(lblMaterialComments, edtMaterialComment1);
    fieldsL->addWidget(edtMaterialComment2, rowL++, 1);

    edtAvailableQuantity = edit(QStringLiteral("edtAvailableQuantity"), 0);
    edtAvailableQuantity->SetNumberMask(1, true, true, QStringLiteral("0123456789."));
    edtAvailableQuantity->setText(QStringLiteral("0.0"));
    lblAvailableQuantity =
        label(QStringLiteral("Available Quantity"), QStringLiteral("lblAvailableQuantity"));
    addR(lblAvailableQuantity, edtAvailableQuantity);
    edtBookQuantity = edit(QStringLiteral("edtBookQuantity"), 0);
    edtBookQuantity->SetNumberMask(1, true, true, QStringLiteral("0123456789."));
    edtBookQuantity->setText(QStringLiteral("0.0"));
    lblBookQuantity = label(QStringLiteral("Book Quantity"), QStringLiteral("lblBookQuantity"));
    addR(lblBookQuantity, edtBookQuantity);
    edtQuantityReserved = edit(QStringLiteral("edtQuantityReserved"), 0);
    edtQuantityReserved->setReadOnly(true);
    edtQuantityReserved->setFocusPolicy(Qt::NoFocus);
    addR(label(QStringLiteral("Quantity Reserved"), QStringLiteral("lblQuantityReserved")),
         edtQuantityReserved);
    edtPurchaseOrderNo = edit(QStringLiteral("edtPurchaseOrderNo"), 10);
    addR(label(QStringLiteral("Purchase Order No."), QStringLiteral("lblPurchaseOrderNo")),
         edtPurchaseOrderNo);
    edtReOrderPoint = edit(QStringLiteral("edtReOrderPoint"), 0);
    edtReOrderPoint->SetNumberMask(0, false, false);
    edtReOrderPoint->setText(QStringLiteral("0"));
    addR(label(QStringLiteral("Re-order Point"), QStringLiteral("lblReOrderPoint")), edtReOrderPoint);
    dtpDateReceived = edit(QStringLiteral("dtpDateReceived"), 10);
    lblDateReceivedTime = label(QString(), QStringLiteral("lblDateReceivedTime"));
    auto* dateRow = new QWidget(this);
    auto* dateL = new QHBoxLayout(dateRow);
    dateL->setContentsMargins(0, 0, 0, 0);
    dateL->addWidget(dtpDateReceived);
    dateL->addWidget(lblDateReceivedTime);
    {
        QLabel* l = label(QStringLiteral("Date/Time Received"), QStringLiteral("lblDateReceived"));
        fieldsR->addWidget(l, rowR, 0);
        fieldsR->addWidget(dateRow, rowR++, 1);
        // The label's shortcut target is the edit itself and not the row widget around it, because
        // the row cannot take typing. That is why addR is not used for this field.
        l->setBuddy(dtpDateReceived);
    }
    edtDateLastUsed = edit(QStringLiteral("edtDateLastUsed"), 0);
    edtDateLastUsed->setReadOnly(true);
    edtDateLastUsed->setFocusPolicy(Qt::NoFocus);
    addR(label(QStringLiteral("Date Last Used"), QStringLiteral("lblDateLastUsed")), edtDateLastUsed);
    edtUnitWeight = edit(QStringLiteral("edtUnitWeight"), 0);
    edtUnitWeight->SetNumberMask(3, false, true);
    edtUnitWeight->setText(QStringLiteral("1"));
    addR(label(QStringLiteral("Unit Weight"), QStringLiteral("lblUnitWeight")), edtUnitWeight);
    edtUnitName = edit(QStringLiteral("edtUnitName"), 8);
    addR(label(QStringLiteral("Unit Name (Desc)"), QStringLiteral("lblUnitName")), edtUnitName);
    cmbSolveForUnits = new QComboBox(this);
    cmbSolveForUnits->setObjectName(QStringLiteral("cmbSolveForUnits"));
    cmbSolveForUnits->addItems({QStringLiteral("Yes"), QStringLiteral("No")});
    addR(label(QStringLiteral("Solve for Units"), QStringLiteral("lblSolveForUnits")), cmbSolveForUnits);
    cmbSolutionAccuracy = new QComboBox(this);
    cmbSolutionAccuracy->setObjectName(QStringLiteral("cmbSolutionAccuracy"));
    cmbSolutionAccuracy->addItems({QStringLiteral("0 digits"), QStringLiteral("1 digit"),
                                   QStringLiteral("2 digits"), QStringLiteral("3 digits")});
    cmbSolutionAccuracy->setToolTip(
        QStringLiteral("Solution Accuracy will determine the print accuracy on the "
                       "optimimu solution.  (Number of decimal places)"));
    addR(label(QStringLiteral("Solution Accuracy"), QStringLiteral("lblSolutionAccuracy")),
         cmbSolutionAccuracy);
    edtMaterialRecovery = edit(QStringLiteral("edtMaterialRecovery"), 0);
    edtMaterialRecovery->SetNumberMask(2, false, true);
    edtMaterialRecovery->setText(QStringLiteral("100"));
    lblMaterialRecovery = label(QStringLiteral("Material Recovery %"), QStringLiteral("lblMaterialRecovery"));
    addR(lblMaterialRecovery, edtMaterialRecovery);
    edtLocation = edit(QStringLiteral("edtLocation"), 8);
    lblLocation = label(QStringLiteral("Location"), QStringLiteral("lblLocation"));
    addR(lblLocation, edtLocation);
    edtVendorCode = edit(QStringLiteral("edtVendorCode"), 6);
    lblVendorCode = label(QStringLiteral("Vendor Code"), QStringLiteral("lblVendorCode"));
    addR(lblVendorCode, edtVendorCode);
    edtBalanceElement = edit(QStringLiteral("edtBalanceElement"), 5);
    addR(label(QStringLiteral("Balance Element"), QStringLiteral("lblBalanceElement")), edtBalanceElement);
    edtBalanceAnalysis = edit(QStringLiteral("edtBalanceAnalysis"), 0);
    edtBalanceAnalysis->SetNumberMask(5, false, false);
    edtBalanceAnalysis->setText(QStringLiteral("100.00000"));
    edtBalanceAnalysis->setReadOnly(true);
    edtBalanceAnalysis->setFocusPolicy(Qt::NoFocus);
    addR(label(QStringLiteral("Balance Analysis"), QStringLiteral("lblBalanceAnalysis")), edtBalanceAnalysis);
    edtZynLicense = edit(QStringLiteral("edtZynLicense"), 0);
    edtZynLicense->setReadOnly(true);
    edtZynLicense->setAlignment(Qt::AlignCenter);
    edtZynLicense->setFocusPolicy(Qt::NoFocus);
    addR(label(QStringLiteral("ZYN License"), QStringLiteral("lblZynLicense")), edtZynLicense);

    // The numeric maxima.
    edtAvailableQuantity->SetMaxValue(999999);
    edtBookQuantity->SetMaxValue(999999);
    edtActualCost->SetMaxValue(9999);
    edtOptimizationCost->SetMaxValue(9999);
    edtStandardCost->SetMaxValue(9999);
    edtUnitWeight->SetMaxValue(99999);

    // Chemistry grid and purchase specification.
    grdChemElements = new platform::DataGrid(this);
    grdChemElements->setObjectName(QStringLiteral("grdChemElements"));
    grdChemElements->SetColCount(2);
    grdChemElements->SetRowCount(2);
    grdChemElements->SetFixedRows(1);
    grdChemElements->SetFixedCols(1);
    grdChemElements->SetColumnHeaders({QStringLiteral("Element"), QStringLiteral("Analysis")});
    grdChemElements->SetColWidths(0, 70);
    grdChemElements->SetColWidths(1, 100);
    grdChemElements->setMinimumWidth(200);
    chem->addWidget(grdChemElements, 1);
    // Called while the grid has just its starting rows. The handlers look up the form's members
    // when they run, so it does no harm that the record and the element list arrive later.
    bindChemGrid();
    gbPurchaseSpec = new QGroupBox(QStringLiteral("Purchase Spec."), this);
    auto* spec = new QGridLayout(gbPurchaseSpec);
    lblPurchaseSpecMin = new QLabel(gbPurchaseSpec);
    lblPurchaseSpecMax = new QLabel(gbPurchaseSpec);
    spec->addWidget(new QLabel(QStringLiteral("Min"), gbPurchaseSpec), 0, 0);
    spec->addWidget(lblPurchaseSpecMin, 0, 1);
    spec->addWidget(new QLabel(QStringLiteral("Max"), gbPurchaseSpec), 1, 0);
    spec->addWidget(lblPurchaseSpecMax, 1, 1);
    chem->addWidget(gbPurchaseSpec);

    // The composite panels (hidden until a composite is built).
    pnlCompositeChemAlert = new QLabel(QStringLiteral("Composite Chemistry"), this);
    pnlCompositeChemAlert->setObjectName(QStringLiteral("pnlCompositeChemAlert"));
    pnlCCLine1 = new QLabel(this);
    pnlCCLine2 = new QLabel(this);
    for (QWidget* w :
         {pnlCompositeChemAlert, static_cast<QWidget*>(pnlCCLine1), static_cast<QWidget*>(pnlCCLine2)}) {
        w->setStyleSheet(QStringLiteral("background: yellow;"));
        w->hide();
        chem->addWidget(w);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    bttnOK = new QPushButton(QStringLiteral("&OK"), this);
    bttnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    for (QPushButton* b : {bttnOK, bttnCancel}) {
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter in a field
        // would then press one. In this form Enter moves to the next field.
        b->setAutoDefault(false);
        b->setDefault(false);
        buttons->addWidget(b);
    }
    top->addLayout(buttons);
    connect(bttnOK, &QPushButton::clicked, this, [this] { bttnOKClick(); });
    connect(bttnCancel, &QPushButton::clicked, this, [this] { bttnCancelClick(); });

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    auto* p0 = new QLabel(StatusBar1);
    // StatusText and SetStatusText find the two labels by these names, built from the panel number
    // 0 or 1.
    p0->setObjectName(QStringLiteral("StatusPanel0"));
    auto* p1 = new QLabel(StatusBar1);
    p1->setObjectName(QStringLiteral("StatusPanel1"));
    StatusBar1->addWidget(p0, 1);
    StatusBar1->addWidget(p1, 1);
    top->addWidget(StatusBar1);

    // Tab order: the table's order.
    QList<QWidget*> order = {edtMaterialName,     edtLotNumber,
                             edtFileName,         edtClassCode,
                             edtAccountNr,        edtMaterialType,
                             edtActualCost,       edtOptimizationCost,
                             edtStandardCost,     cbCharge,
                             cbIntermediate,      cbFinal,
                             edtMinSolveUsage,    edtMaxUsage,
                             cmbAvailforUse,      edtPrintOrder,
                             edtFurnaceCodes,     edtTagTallyNumber,
                             edtMaterialDesc,     edtMaterialComment1,
                             edtMaterialComment2, edtAvailableQuantity,
                             edtBookQuantity,     edtPurchaseOrderNo,
                             edtReOrderPoint,     dtpDateReceived,
                             edtUnitWeight,       edtUnitName,
                             cmbSolveForUnits,    cmbSolutionAccuracy,
                             edtMaterialRecovery, edtLocation,
                             edtVendorCode,       edtBalanceElement,
                             grdChemElements,     bttnOK,
                             bttnCancel};
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Enter moves on as Tab (every field but the grid); the name's check is armed by typing.
    for (platform::ValidatedEdit* e : Edits())
        e->installEventFilter(this);
    for (QWidget* w : {static_cast<QWidget*>(cmbAvailforUse), static_cast<QWidget*>(cmbSolveForUnits),
                       static_cast<QWidget*>(cmbSolutionAccuracy), static_cast<QWidget*>(cbCharge),
                       static_cast<QWidget*>(cbIntermediate), static_cast<QWidget*>(cbFinal),
                       static_cast<QWidget*>(seRecordNo), static_cast<QWidget*>(bttnOK),
                       static_cast<QWidget*>(bttnCancel)})
        w->installEventFilter(this);
}

// The one list of all edits, read-only ones included. Key filter, dirty flag, read-only mode and
// the stored previous text all work through it, so a new edit that is not added here would miss
// all of these: it would not mark the record dirty and would stay open for typing in view mode.
QList<platform::ValidatedEdit*> TEditMaterialFrm::Edits() const {
    return {edtMaterialName,     edtLotNumber,         edtFileName,          edtClassCode,
            edtAccountNr,        edtMaterialType,      edtActualCost,        edtOptimizationCost,
            edtStandardCost,     edtMaterialUsageCode, edtMinSolveUsage,     edtMaxUsage,
            edtPrintOrder,       edtFurnaceCodes,      edtTagTallyNumber,    edtMaterialDesc,
            edtMaterialComment1, edtMaterialComment2,  edtAvailableQuantity, edtBookQuantity,
            edtQuantityReserved, edtPurchaseOrderNo,   edtReOrderPoint,      dtpDateReceived,
            edtDateLastUsed,     edtUnitWeight,        edtUnitName,          edtMaterialRecovery,
            edtLocation,         edtVendorCode,        edtBalanceElement,    edtBalanceAnalysis,
            edtZynLicense};
}

void TEditMaterialFrm::FormCreate() {
    FCurrentRecIdx = 0;
    FEditorLoadedFlag = false;
    FEditViewType = evtNormal;
    FEditOneMaterial.clear();
    FEditOneLot.clear();
    FEditOneMaterialRec = nullptr;
    FdtpDateReceivedChanged = false;
    FCurrentPspItem = nullptr;
    TfMatLog::Instance();
}

bool TEditMaterialFrm::NameOption() const {
    return DirectTuq.IsSpOpt(63, QStringLiteral("y"));
}

// ---- the opening protocol ----

void TEditMaterialFrm::EditOne(const QString& Material, const QString& Lot, TEditViewType EditViewType,
                               TFenroTuq* EditOneMaterialRec, bool OneRecSavingFlag) {
    // Only remembers the request; FormShow acts on it, so a call after the form is shown comes too
    // late for the load. The record pointer is borrowed, not owned. For evtAlreadyLoadedFocused
    // the form displays and fills that very record, so it must stay alive until the form is
    // closed.
    FEditOneMaterial = Material;
    FEditOneLot = Lot;
    FEditViewType = EditViewType;
    FEditOneMaterialRec = EditOneMaterialRec;
    FOneRecSavingFlag = OneRecSavingFlag;
}

// Value counts from 1, the index from 0. The index is set directly because the box sends no signal
// when it already holds Value, and the index would then keep its old position.
void TEditMaterialFrm::SetMatIndex(int Value) {
    FCurrentRecIdx = Value - 1;
    // The box's change shows that record (GoRecordNo).
    seRecordNo->setValue(Value);
}

QString TEditMaterialFrm::StatusText(int Panel) const {
    auto* l = StatusBar1->findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(Panel));
    return l ? l->text() : QString();
}

void TEditMaterialFrm::SetStatusText(int Panel, const QString& Text) {
    if (auto* l = StatusBar1->findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(Panel)))
        l->setText(Text);
}

// ---- the show sequence ----

void TEditMaterialFrm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A window gets a show event each time it becomes visible again. The flag keeps a later one
    // from loading everything anew and overwriting edits. It is set before FormShow, whose own
    // work may set off further events.
    if (FShowDone) return;
    FShowDone = true;
    FormShow();
    // Activation: a private screen may have no window manager to activate the form.
    QTimer::singleShot(0, this, [this] {
        FormActivate();
        if (OnShown) OnShown(*this);
    });
}

void TEditMaterialFrm::changeEvent(QEvent* e) {
    QDialog::changeEvent(e);
    // This and the posted call from showEvent can both reach FormActivate for the same opening.
    // That is allowed for: FormActivate remembers that it has reported an empty list.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && FShowDone) FormActivate();
}

// Opens the form in a fixed order. The plant's files come first, since captions and lists depend
// on them; Setup prepares the mode; the element rows must exist before the materials are loaded,
// and the list before ShowRecord can take an entry from it. Three leave-checks are taken off for
// the duration and FFilling is true, so that filling the fields is not mistaken for the user's
// work.
void TEditMaterialFrm::FormShow() {
    // 1. Off: the leave-checks of name, balance element and actual cost.
    auto nameCheck = std::move(edtMaterialName->OnValueValidate);
    auto balCheck = std::move(edtBalanceElement->OnValueValidate);
    auto costCheck = std::move(edtActualCost->OnValueValidate);
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly;
    // otherwise the field might still call something.
    edtMaterialName->OnValueValidate = nullptr;
    edtBalanceElement->OnValueValidate = nullptr;
    edtActualCost->OnValueValidate = nullptr;
    FFilling = true;
    // 2.
    SetFields();
    // 3.
    if (FEditViewType != evtAlreadyLoadedFocused && DM && pEditOptions) DM->ReadTUQFiles(*pEditOptions);
    // 4.
    const TUnitCaptions c = UnitCaptions(DM ? DM->UnitLbGm() : QStringLiteral("Lb"));
    lblActualCost->setText(c.ActualCost);
    lblOptimizationCost->setText(c.OptimizingCost);
    lblStandardCost->setText(c.StandardCost);
    lblMinSolveUsage->setText(c.MinSolve);
    mnuF6BuildComposite1->setVisible(true);
    // 5.
    Setup();
    // 6.
    LoadChemistry();
    // 7.
    LoadMaterial();
    // 8.
    xMat = ShowRecord(FCurrentRecIdx);
    // 9.
    SetFocusedField();
    // 10.
    FNameCheckArmed = false;
    // Setup and the first display touch the same fields and flags as the user does, so the state
    // is declared unchanged only after them. FEditorLoadedFlag turns true here as well:
    // materialChange asks for it, and so nothing done during the opening reaches the change log.
    FDirtyFlag = false;
    FEditorLoadedFlag = true;
    FFilling = false;
    edtMaterialName->OnValueValidate = std::move(nameCheck);
    // In view mode the checks of balance element and cost stay off. The name's check comes back in
    // every mode but does nothing until typing arms it.
    if (FMode != emView) {
        edtBalanceElement->OnValueValidate = std::move(balCheck);
        edtActualCost->OnValueValidate = std::move(costCheck);
    }
    if (FMode == emView) mnuF6BuildComposite1->setVisible(false);
}

void TEditMaterialFrm::SetFields() {
    sDateFormat = QStringLiteral("MM/DD/YY");
    platform::formatSettings().ShortDateFormat = QStringLiteral("MM/DD/YY");
    sDateFormat = DatePickerFormat(ZynIni.Date_Style());
    dtpDateReceived->setPlaceholderText(sDateFormat);
    // The decimals of the three quantities follow the plant's inventory option and replace the
    // fixed mask from BuildWindow; without a data module 0 is used. SetDefaultFieldsAdd calls this
    // routine again at its end, so it must bear repeated calls.
    const int acc = DM ? DM->InvQtyOpt().Accuracy : 0;
    edtMinSolveUsage->SetNumberMask(2, false, true);
    edtMaxUsage->SetNumberMask(2, false, true);
    edtAvailableQuantity->SetNumberMask(acc, true, true, QStringLiteral("0123456789."));
    edtBookQuantity->SetNumberMask(acc, true, true, QStringLiteral("0123456789."));
    edtQuantityReserved->SetNumberMask(acc, true, true);
    edtUnitWeight->SetNumberMask(2, false, true);
    edtMaterialRecovery->SetNumberMask(2, false, true);
}

// Puts the plant's vocabulary on the labels, then branches by mode. It runs before LoadMaterial,
// so for an ordinary opening the list may still be empty here and the record proper is shown later
// by FormShow.
void TEditMaterialFrm::Setup() {
    auto word = [](const QString& code, const QString& def) {
        return ZynComTuq.VarByVarCodeDef(code, def).trimmed();
    };
    const TEditLabels l = EditLabels(word, DirectTuq.Bin(), DirectTuq.Def_melt_dev());
    lblMaterialName->setText(l.MaterialName);
    lblMaterialType->setText(l.MaterialType);
    lblMaterialDesc->setText(l.MaterialDesc);
    lblMaterialRecovery->setText(l.MaterialRecovery);
    lblMaterialComments->setText(l.MaterialComments);
    lblLotNumber->setText(l.LotNumber);
    lblFileName->setText(l.FileName);
    lblClassCode->setText(l.ClassCode);
    lblAccountNr->setText(l.AccountNr);
    lblMaterialUsageCode->setText(l.MaterialUsageCode);
    lblFurnaceCodes->setText(l.FurnaceCodes);
    lblLocation->setText(l.Location);
    lblVendorCode->setText(l.VendorCode);

    switch (FMode) {
    case emAdd:
        SetupAdding();
        break;
    case emEdit:
        if (pEditOptions) {
            QString name = pEditOptions->SelectMaterialName, lot = pEditOptions->SelectLot;
            // The caller's record stands for the list that is not loaded yet.
            if (FEditViewType == evtAlreadyLoadedFocused && FEditOneMaterialRec && name.trimmed().isEmpty() &&
                lot.trimmed().isEmpty()) {
                name = RTrim(FEditOneMaterialRec->Name_X());
                lot = RTrim(FEditOneMaterialRec->Lot());
            }
            // The 1 is the field to start in: SetFocusedField later sees it and puts the cursor
            // into the name field.
            SetupEditing(name, lot, 1);
        }
        bttnOK->setText(QStringLiteral("&OK"));
        bttnCancel->setText(QStringLiteral("&Cancel"));
        break;
    case emView:
        SetupViewing();
        break;
    default:
        break;
    }
}

// The defaults go in only when the data could be read. If not, FAddRecord is not created here and
// the fields keep what BuildWindow gave them.
void TEditMaterialFrm::SetupAdding() {
    if (DM && pEditOptions && DM->GetData(*pEditOptions)) SetDefaultFieldsAdd();
    SetupDirtyChange();
}

void TEditMaterialFrm::SetDefaultFieldsAdd() {
    // 1.
    FOriginalName.clear();
    FOriginalLot.clear();
    bElementsChanged = false;
    lblActualCost->setText(QStringLiteral("Actual Cost Per/") + DirectTuq.Akg());
    // 2. The defaults go into a record the form owns; the shared collection is left alone.
    FAddRecord = std::make_unique<TFenroTuq>();
    ::SetDefaultFieldsAdd(*FAddRecord, DirectTuq, QDate::currentDate(), ZynIni.Date_Style());
    // xMat now points into a record owned by FAddRecord. Replacing or resetting FAddRecord while
    // xMat still points there would leave it dangling, which is why it is set again right after
    // the new record is made.
    xMat = FAddRecord.get();
    // 3.
    for (platform::ValidatedEdit* e : {edtMaterialName, edtLotNumber}) {
        e->SetGreyReadOnly(true);
        e->OnValueValidate = nullptr;
    }
    // 4.
    const TFenroTuq& r = *FAddRecord;
    edtMaterialName->setText(r.Name_X().trimmed());
    edtFileName->setText(r.File_X());
    edtClassCode->setText(r.Class_X().trimmed());
    edtActualCost->setText(PlainNumber(r.Cost()));
    edtMinSolveUsage->setText(PlainNumber(r.Minuse()));
    edtMaxUsage->setText(PlainNumber(r.Maxuse()));
    edtAvailableQuantity->setText(PlainNumber(r.Quant()));
    edtUnitWeight->setText(PlainNumber(r.UnitWeight()));
    edtMaterialRecovery->setText(PlainNumber(r.Mrecv()));
    edtBalanceAnalysis->setText(BalanceAnalysisText(r.Balan()));
    // For a new record anything but "y" shows "No", a blank flag too. ShowRecord differs on
    // purpose of display: it leaves the box without a choice when the flag is neither y nor n.
    cmbAvailforUse->setCurrentIndex(r.Wa().trimmed().toLower() == QLatin1String("y") ? 0 : 1);
    cmbSolveForUnits->setCurrentIndex(r.Runits().trimmed().toLower() == QLatin1String("y") ? 0 : 1);
    dtpDateReceived->setText(ZynUser_Date(r.Drec(), ZynIni.Date_Style()));
    edtUnitName->setText(r.Unam());
    edtBalanceElement->setText(r.Bal());
    FBalanceElement = RTrim(r.Bal());
    lblAvailableQuantity->setText(QStringLiteral("Quantity Received"));
    lblBookQuantity->setText(QStringLiteral("Book Qty. Received"));
    platform::DataGrid* g = grdChemElements;
    // Row 0 is the heading, so n elements need n + 1 rows. The row matching the default balance
    // element starts with the balance, the others with 0; when none matches, Fbal_row keeps its 0
    // and no row counts as balance.
    const int n = DirectTuq.Nelmts();
    g->SetRowCount(n + 1);
    Fbal_row = 0;
    for (int i = 1; i <= n; ++i) {
        g->SetCells(0, i, DirectTuq.Vele(i));
        if (IsSameText(DirectTuq.Vele(i).trimmed(), FBalanceElement.trimmed())) {
            g->SetCells(1, i, BalanceAnalysisText(r.Balan()));
            Fbal_row = i;
        } else {
            g->SetCells(1, i, QStringLiteral("0"));
        }
    }
    // 5.
    FindHelpFiles();
    SetFields();
    edtAvailableQuantity->selectAll();
    edtAvailableQuantity->setFocus();
}

// Without data only the last step runs. With data, a given name or lot decides which record is
// shown, one of the two being enough; with neither, the first entry of the list is taken, if there
// is one.
void TEditMaterialFrm::SetupEditing(const QString& AName, const QString& ALot, int AFieldIdx) {
    if (!DM || !pEditOptions || !DM->GetData(*pEditOptions)) {
        SetupDirtyChange();
        return;
    }
    FChgFieldIdx = AFieldIdx;
    if (!AName.trimmed().isEmpty() || !ALot.trimmed().isEmpty())
        SetFieldsEdit(AName, ALot);
    else if (FMaterialList.Count() > 0)
        SetFieldsEdit(FMaterialList.Items(0)->name, FMaterialList.Items(0)->lot);
    SetupDirtyChange();
}

// Answers a position counted from 1 and falls back to 1 when nothing matches, so the caller cannot
// tell a miss from the first record. That suits the choice of a record to show. Save must know the
// difference and uses FindMaterial.
int TEditMaterialFrm::GetMaterialIndex(const QString& AName, const QString& ALot) const {
    for (int i = 0; i < FMaterialList.Count(); ++i) {
        const TMaterialItem* e = FMaterialList.Items(i);
        if (e->name.compare(AName, Qt::CaseInsensitive) == 0 &&
            e->lot.compare(ALot, Qt::CaseInsensitive) == 0)
            return i + 1;
    }
    return 1;
}

// Setting the index shows the record only if the number in the box changes, so ShowRecord is
// called again at the end for the case where it does not. The originals set in between hold for an
// entry that cannot be shown; ShowRecord replaces them with the field texts as soon as it has a
// record.
void TEditMaterialFrm::SetFieldsEdit(const QString& AName, const QString& ALot) {
    if (FMode == emView) return;
    FMode = emEdit;
    SetMatIndex(GetMaterialIndex(AName, ALot));
    FOriginalName = AName;
    FOriginalLot = ALot;
    FindHelpFiles();
    lblActualCost->setText(QStringLiteral("Actual Cost Per/") + DirectTuq.Akg());
    xMat = ShowRecord(FCurrentRecIdx);
}

void TEditMaterialFrm::FindHelpFiles() {
    QString found;
    // The second search runs only when the first finds nothing, so a .chm is preferred to a .hlp.
    // With neither present the menu item disappears, and the same is done below for the manual.
    if (Prog.FindHelpFile(QStringLiteral("wkestel.chm"), ZynIni.HelpDir(), found) ||
        Prog.FindHelpFile(QStringLiteral("wkestel.hlp"), ZynIni.HelpDir(), found)) {
        Prog.HelpFile = found;
        if (qApp) qApp->setProperty("HelpFile", found);
        mnuAbtOverview->setToolTip(found);
        mnuAbtOverview->setVisible(true);
        Prog.HelpFileTitle = DirectTuq.Aorg() + QStringLiteral(" Editor");
    } else {
        mnuAbtOverview->setVisible(false);
    }
    QString pdf;
    if (Prog.FindHelpFile(QStringLiteral("wkestel.pdf"), ZynIni.HelpDir(), pdf)) {
        FHelpPdf = pdf;
        mnuAbtReferenceManual->setToolTip(pdf);
        mnuAbtReferenceManual->setVisible(true);
    } else {
        mnuAbtReferenceManual->setVisible(false);
    }
}

// The form is locked before the data is read, so FMode is emView from then on. GetData's answer is
// not used: an empty list is reported later by FormActivate.
void TEditMaterialFrm::SetupViewing() {
    ReadOnly(true);
    if (DM && pEditOptions) DM->GetData(*pEditOptions);
}

// Works one way only: false does nothing, and no routine here unlocks the form again. Since FMode
// becomes emView, everything that asks for the mode follows: no question on closing, no list of
// valid entries, no tramp marks and no log lines. FormActivate uses it too, after finding no
// records.
void TEditMaterialFrm::ReadOnly(bool Value) {
    if (!Value) return;
    // 1.
    for (platform::ValidatedEdit* e : Edits()) {
        e->SetGreyReadOnly(true);
        e->OnValueValidate = nullptr;
    }
    for (QWidget* w : {static_cast<QWidget*>(cbCharge), static_cast<QWidget*>(cbIntermediate),
                       static_cast<QWidget*>(cbFinal), static_cast<QWidget*>(cmbAvailforUse),
                       static_cast<QWidget*>(cmbSolveForUnits), static_cast<QWidget*>(cmbSolutionAccuracy)})
        w->setEnabled(false);
    // 2.
    FMode = emView;
    mnuFlagTramp->setVisible(false);
    mnuF2->setVisible(false);
    mnuAbtAbout->setVisible(false);
    mnuF6BuildComposite1->setVisible(false);
    grdChemElements->SetEditing(false);
    // The grid's handlers are dropped along with editing, so moving through the cells neither
    // checks a value nor resets the error flag. The colouring handler stays, as it also serves
    // view mode.
    grdChemElements->CellValidate = nullptr;
    grdChemElements->SelectCell = nullptr;
    grdChemElements->SelectionChanged = nullptr;
    for (QCheckBox* c : {cbCharge, cbIntermediate, cbFinal})
        c->hide();
    gbPurchaseSpec->hide();
    bttnOK->hide();
    bttnCancel->setText(QStringLiteral("&Close"));
    // 3. The record selector stays usable.
    gbSelectRecord->setEnabled(true);
}

void TEditMaterialFrm::SetupDirtyChange() {
    // Every edit and choice marks the record dirty when the user changes it (bound at creation:
    // textEdited and the choices' own handlers); nothing more to attach here.
}

// Lays out one grid row per element the plant lists and loads the purchase specifications that
// _showSpecRange and _warnChemValue consult. FPlantRows marks where the plant's rows end;
// ShowChemistry may append further rows below them.
void TEditMaterialFrm::LoadChemistry() {
    platform::DataGrid* g = grdChemElements;
    const QStringList syms = DM ? DM->ChemSymbolList() : QStringList();
    FPlantRows = int(syms.size());
    g->SetRowCount(int(syms.size()) + 1);
    g->SetColumnHeaders({QStringLiteral("Element"), QStringLiteral("Analysis")});
    for (int i = 0; i < syms.size(); ++i)
        g->SetCells(0, i + 1, syms.at(i));
    PspDatTuqs.Execute(IncludeTrailingPathDelimiter(ZynIni.HomeDir()) + QStringLiteral("pspdat.tuq"), true);
}

// How the list is filled depends on the opening: filtered by material file name when a filter is
// set, otherwise in full; one material by name and lot; or not at all when the caller lent a
// record. Save calls this again after rereading the file, so pointers taken from the old list must
// not be used after it.
void TEditMaterialFrm::LoadMaterial() {
    if (DM && pEditOptions) {
        switch (FEditViewType) {
        case evtNormal:
            if (!pEditOptions->FilterByMatlFileName().isEmpty())
                DM->LoadMaterial(*pEditOptions, pEditOptions->FilterByMatlFileName(), FMaterialList);
            else
                DM->LoadMaterial(*pEditOptions, true, FMaterialList);
            break;
        case evtLoadOne:
            DM->LoadMaterial(*pEditOptions, FEditOneMaterial, FEditOneLot, FMaterialList);
            break;
        case evtAlreadyLoadedFocused:
            break;
        }
    }
    if (FEditViewType == evtAlreadyLoadedFocused) {
        // With a single borrowed record there is nothing to page through. Next, Prev and PageDown
        // test for the same case themselves, because the keys reach them even with the menu items
        // hidden.
        gbSelectRecord->hide();
        mnuPageUp->setVisible(false);
        mnuPageDown->setVisible(false);
    }
    edtTotalRecords->setText(QString::number(FMaterialList.Count()));
    // A freshly loaded list may be reported again if it turns out empty.
    FEmptyListReported = false;
}

void TEditMaterialFrm::SetFocusedField() {
    // The requested field wins over the mode. Disarming the name's check keeps the form from
    // testing a name the user has only been placed on.
    if (FChgFieldIdx == 1) {
        edtMaterialName->setFocus();
        FNameCheckArmed = false;
    } else if (FMode == emAdd) {
        edtAvailableQuantity->selectAll();
        edtAvailableQuantity->setFocus();
    } else if (FMode == emView && FEditViewType == evtAlreadyLoadedFocused) {
        bttnCancel->setFocus();
    } else {
        edtMaterialName->setFocus();
    }
}

// A lent record needs no list, so an empty one is normal then. In the other cases the user is told
// once and the form is locked, as there is nothing to edit.
void TEditMaterialFrm::FormActivate() {
    if (FMaterialList.Count() > 0 || FEditViewType == evtAlreadyLoadedFocused || FEmptyListReported) return;
    // Once per empty list: the platform activates the form again when the box closes.
    FEmptyListReported = true;
    platform::dialogs().message(QString::fromLatin1(kNoRecordsFound), platform::MsgKind::Information);
    ReadOnly(true);
}

// ---- record display ----

TFenroTuq* TEditMaterialFrm::ShowRecord(int index) {
    // Answers the record shown, or null when index (from 0) has none, and most callers assign the
    // answer to xMat. A lent record is shown whatever the index. Without a record the fields keep
    // their old texts, but the specification range and the previous texts are still brought up to
    // date.
    TFenroTuq* rec = nullptr;
    if (FEditViewType == evtAlreadyLoadedFocused) {
        rec = FEditOneMaterialRec;
    } else if (index >= 0 && index < FMaterialList.Count() && FMaterialList.Items(index)->pMaterialData) {
        rec = FMaterialList.Items(index)->pMaterialData;
        ShowCompChemAlert(false);
    }
    // The old value is put back at the end, not simply false: within FormShow the flag is already
    // true, and clearing it here would switch the change handlers on in the middle of the opening.
    const bool wasFilling = FFilling;
    FFilling = true;
    if (rec) {
        const TMaterialShown s = MaterialShown(*rec, DM ? DM->InvQtyOpt() : TDM::DefaultInvQtyOpt(),
                                               ZynIni.Date_Style(), cmbSolutionAccuracy->count());
        edtMaterialName->setText(s.Name);
        edtLotNumber->setText(s.Lot);
        edtMaterialType->setText(s.Mtype);
        edtFileName->setText(s.FileName);
        edtAccountNr->setText(s.Acct);
        edtClassCode->setText(s.ClassCode);
        edtAvailableQuantity->setText(s.AvailQty);
        edtBookQuantity->setText(s.BookQty);
        edtQuantityReserved->setText(s.ReservedQty);
        edtActualCost->setText(s.ActCost);
        edtOptimizationCost->setText(s.OptCost);
        edtStandardCost->setText(s.StdCost);
        edtMinSolveUsage->setText(s.MinSolve);
        edtMaxUsage->setText(s.MaxUsage);
        edtMaterialRecovery->setText(s.Recovery);
        edtUnitWeight->setText(s.UnitWeight);
        dtpDateReceived->setText(s.DateRecd);
        FOriginalStartDate = s.DateRecd;
        lblDateReceivedTime->setText(s.TimeRecd);
        edtDateLastUsed->setText(s.DateLast);
        edtPurchaseOrderNo->setText(s.Po);
        edtZynLicense->setText(s.LicNo);
        edtBalanceElement->setText(s.Bal);
        // Must be set before ShowChemistry, which finds the balance row by this symbol. The edit's
        // own textChanged handler sets it as well, but sends nothing when two records in a row
        // share the same element.
        FBalanceElement = RTrim(s.Bal);
        edtVendorCode->setText(s.Vendor);
        edtLocation->setText(s.Loc);
        edtPrintOrder->setText(s.PrintOrder);
        edtTagTallyNumber->setText(s.Tag);
        edtUnitName->setText(s.Unam);
        edtMaterialUsageCode->setText(s.Matusc);
        edtMaterialDesc->setText(s.Description);
        edtMaterialComment1->setText(s.Comment1);
        edtMaterialComment2->setText(s.Comment2);
        edtBalanceAnalysis->setText(BalanceAnalysisText(s.Balan));
        edtReOrderPoint->setText(PlainNumber(s.Reopt));
        edtFurnaceCodes->setText(s.FurCodes);
        cbCharge->setChecked(s.Charge);
        cbIntermediate->setChecked(s.Intermediate);
        cbFinal->setChecked(s.Final);
        // Rebuilds the code from the boxes just ticked and enables or disables them. It also sets
        // FDirtyFlag, which is one reason why the flag is cleared further down and not before the
        // filling.
        UpdateMaterialUsageCode();
        cmbSolveForUnits->setCurrentIndex(s.SolveForUnits);
        cmbAvailforUse->setCurrentIndex(s.AvailForUse);
        cmbSolutionAccuracy->setCurrentIndex(s.Accuracy);
        ShowChemistry(*rec);
        FDirtyFlag = false;
        // The originals are read back from the edits, not from the record. An edit cuts a text
        // longer than its limit, 10 characters here, and a comparison with the uncut name would
        // report a change the user did not make.
        FOriginalName = edtMaterialName->text();
        FOriginalLot = edtLotNumber->text();
    }
    _showSpecRange(grdChemElements->Cells(0, 1));
    // The texts now shown become the previous texts that the leave-checks compare with and put
    // back. Without this a check could restore or log a value of the record shown before.
    for (platform::ValidatedEdit* e : Edits())
        e->InitializeOrigText();
    FFilling = wasFilling;
    return rec;
}

// One trailing star, the tramp mark, is ignored on both sides, so "Mn*" finds a row "Mn" and the
// reverse. The answer 0 means not found, which is unambiguous because row 0 is the heading.
int TEditMaterialFrm::_findSymbol(const QString& Symbol) const {
    QString s = Symbol.trimmed();
    if (s.endsWith(QLatin1Char('*'))) s.chop(1);
    s = s.trimmed();
    if (s.isEmpty()) return 0;
    for (int r = 1; r < grdChemElements->RowCount(); ++r) {
        QString c = grdChemElements->Cells(0, r).trimmed();
        if (c.endsWith(QLatin1Char('*'))) c.chop(1);
        if (IsSameText(c.trimmed(), s)) return r;
    }
    return 0;
}

// First sets every plant row to 0 and clears looks and locks left by the last record, then fills
// in the record's elements. Shrinking the grid to the plant's rows removes the extra ones added
// for the previous record.
void TEditMaterialFrm::ShowChemistry(const TFenroTuq& Mat) {
    platform::DataGrid* g = grdChemElements;
    const QStringList syms = DM ? DM->ChemSymbolList() : QStringList();
    FPlantRows = int(syms.size());
    g->BeginUpdate();
    g->SetRowCount(FPlantRows + 1);
    for (int r = 1; r < g->RowCount(); ++r) {
        g->SetCells(0, r, syms.value(r - 1));
        g->SetCells(1, r, QStringLiteral("0"));
        g->ClearCellLook(0, r);
        g->ClearCellLook(1, r);
        g->SetReadOnly(1, r, false);
    }
    // The count comes from the record, so it is forced into 0 to 30 before it drives the loop over
    // the element slots.
    const int nel = qBound(0, int(Mat.Nel()), 30);
    for (int i = 1; i <= nel; ++i) {
        if (Mat.Elmt(i).trimmed().isEmpty()) continue;
        int row = _findSymbol(Mat.Elmt(i));
        if (row <= 0) {
            // An element the plant does not list: a read-only row of its own after the plant's
            // rows, marked, so that the save keeps it.
            row = g->RowCount();
            g->SetRowCount(row + 1);
            platform::CellLook look;
            look.Brush = platform::GridColors::LightGrey();
            look.FontColor = QColor(Qt::darkRed);
            g->SetCellLook(0, row, look);
            g->SetCellLook(1, row, look);
            g->SetReadOnly(1, row, true);
        }
        // The symbol is written as well as the value, so a stored "Mn*" shows its star. If an
        // element occurs twice, the second finds the row of the first, appended rows included, and
        // its value replaces the earlier one.
        g->SetCells(0, row, Mat.Elmt(i));
        g->SetCells(1, row, TDM::ZynFloatStr(Mat.Anal(i)));
    }
    Fbal_row = 0;
    if (!FBalanceElement.trimmed().isEmpty()) {
        const int row = _findSymbol(FBalanceElement);
        if (row > 0) {
            Fbal_row = row;
            // The balance is taken from the field above the grid, so that field must be filled
            // before this routine runs; ShowRecord keeps to that order.
            g->SetCells(1, row, edtBalanceAnalysis->text());
        }
    }
    g->EndUpdate();
}

// Moves the balance to another element's row. The old row falls back to "0" only while no analysis
// has been changed; afterwards it keeps the number it shows. If the new symbol has no row,
// Fbal_row becomes 0 and no value is written into the grid.
void TEditMaterialFrm::MoveBalanceRow(const QString& Element) {
    platform::DataGrid* g = grdChemElements;
    if (Fbal_row > 0) {
        g->ClearCellLook(1, Fbal_row);
        if (!bElementsChanged) g->SetCells(1, Fbal_row, QStringLiteral("0"));
    }
    const int row = _findSymbol(Element);
    Fbal_row = row;
    if (row > 0) g->SetCells(1, row, edtBalanceAnalysis->text());
}

void TEditMaterialFrm::_showSpecRange(const QString& Symbol) {
    // Cleared first, so each early return below leaves the box blank and not with the limits of
    // the element looked at before.
    lblPurchaseSpecMin->clear();
    lblPurchaseSpecMax->clear();
    if (PspDatTuqs.Count() == 0) return;
    FCurrentPspItem = PspDatTuqs.GetPspDatByName(edtMaterialName->text());
    if (!FCurrentPspItem) return;
    float mn = 0, mx = 0;
    if (!FCurrentPspItem->ElemMinMax(Symbol.trimmed(), mn, mx)) return;
    lblPurchaseSpecMin->setText(platform::FormatFloatPattern(QStringLiteral("0.00000"), mn));
    lblPurchaseSpecMax->setText(platform::FormatFloatPattern(QStringLiteral("0.00000"), mx));
}

void TEditMaterialFrm::ShowCompChemAlert(bool Value) {
    pnlCompositeChemAlert->setVisible(Value);
    pnlCCLine1->setVisible(Value);
    pnlCCLine2->setVisible(Value);
}

// ---- field checks ----

void TEditMaterialFrm::materialChange(int iTransCode) {
    // The checks have put the old and new values into matlg by now and this call hands them on. As
    // there is one such record for the whole program, nothing that fills it again may come between
    // a check and this call.
    if (MaterialChangeLogs(FMode, FEditorLoadedFlag, xMat != nullptr))
        TfMatLog::Instance()->MatLog(iTransCode, xMat, QString());
}

bool TEditMaterialFrm::HasChangedMatlLot() const {
    return ::HasChangedMatlLot(FOriginalName, FOriginalLot, edtMaterialName->text(), edtLotNumber->text());
}

// Carries out the answer of a check in a fixed order. The old mark goes before a new one is shown,
// and messages come before the text is changed. PutBack comes before NewText, so the new text wins
// if both are set. The log line is last and needs Valid, so a refused entry leaves no trace.
bool TEditMaterialFrm::ApplyCheck(platform::ValidatedEdit* Edit, const TFieldCheck& Check) {
    if (Check.ClearMark) Edit->HideValidation();
    if (!Check.Mark.isEmpty()) Edit->ShowValidation(Check.Mark);
    if (Check.SelectText) Edit->selectAll();
    if (Check.Focus && Edit->isVisible()) Edit->setFocus();
    if (!Check.InfoBox.isEmpty()) platform::dialogs().message(Check.InfoBox, platform::MsgKind::Information);
    if (Check.InvalidEntryMsg) {
        TDM::InvalidEntryMsg();
        // Asked for a second time because the message box in between took the focus away.
        if (Check.Focus && Edit->isVisible()) Edit->setFocus();
    }
    for (const auto& [n, f] : Check.Errors)
        ZynErr(n, f);
    if (Check.PutBack) Edit->PutBack(Edit->OrigText());
    if (Check.HasNewText) Edit->setText(Check.NewText);
    if (Check.Valid && Check.LogCode > 0) materialChange(Check.LogCode);
    return Check.Valid;
}

// Force is true when called from PassSanityChecks or after a choice from the list, and false when
// the field is merely left. Without a data module the lookup answers false, so no text counts as a
// code. The two routines below follow the same pattern, each with its own special option and code
// list.
bool TEditMaterialFrm::AccountNrValueValidate(const QString& Value, bool Force) {
    TIsCode isCode = [](QString& c) { return DM && DM->AccountList().IsCode(c); };
    return ApplyCheck(edtAccountNr,
                      ::AccountNrValueValidate(edtAccountNr->OrigText(), Value, Force,
                                               DirectTuq.IsSpOpt(64, QStringLiteral("y")), isCode));
}

bool TEditMaterialFrm::LocationValueValidate(const QString& Value) {
    TIsCode isCode = [](QString& c) { return DM && DM->LocationList().IsCode(c); };
    return ApplyCheck(edtLocation,
                      ::LocationValueValidate(edtLocation->OrigText(), Value,
                                              DirectTuq.IsSpOpt(46, QStringLiteral("y")), isCode));
}

bool TEditMaterialFrm::VendorCodeValidate(const QString& Value) {
    TIsCode isCode = [](QString& c) { return DM && DM->VendorList().IsCode(c); };
    return ApplyCheck(edtVendorCode,
                      ::VendorCodeValidate(edtVendorCode->OrigText(), Value,
                                           DirectTuq.IsSpOpt(65, QStringLiteral("y")), isCode));
}

// The rule about which box may be unticked comes from the plain routine; view mode is laid over it
// here, so no box opens while viewing. The record is marked dirty even when ShowRecord is the
// caller, and ShowRecord clears the flag afterwards.
void TEditMaterialFrm::UpdateMaterialUsageCode() {
    const TUsageCode u = ::UpdateMaterialUsageCode(edtMaterialUsageCode->text(), cbCharge->isChecked(),
                                                   cbIntermediate->isChecked(), cbFinal->isChecked());
    edtMaterialUsageCode->setText(u.Code);
    cbCharge->setEnabled(u.ChargeEnabled && FMode != emView);
    cbIntermediate->setEnabled(u.IntermediateEnabled && FMode != emView);
    cbFinal->setEnabled(u.FinalEnabled && FMode != emView);
    FDirtyFlag = true;
}

void TEditMaterialFrm::BindChecks() {
    using platform::ValidatedEdit;
    // Adapts a check that returns its verdict to the edit's callback, which wants it in a
    // reference. The check is captured by value, as it has to live as long as the edit keeps the
    // callback. Binding a field twice replaces its first check.
    auto bind = [](ValidatedEdit* e, std::function<bool(ValidatedEdit*, const QString&)> check) {
        e->OnValueValidate = [check](ValidatedEdit* Sender, const QString& Value, bool& Valid) {
            Valid = check(Sender, Value);
        };
    };
    // Makes a check for a given transaction code. The code must be copied into the returned
    // lambda, because the parameter is gone by the time the field is left.
    auto logText = [this](int code) {
        return [this, code](ValidatedEdit* e, const QString& v) {
            return ApplyCheck(e, LogTextField(e->OrigText(), v, code));
        };
    };
    auto logNumber = [this](int code) {
        return [this, code](ValidatedEdit* e, const QString& v) {
            return ApplyCheck(e, LogNumberField(e->OrigText(), v, code));
        };
    };
    // Only logged.
    bind(edtLotNumber,
         [this](ValidatedEdit* e, const QString& v) { return ApplyCheck(e, LogLotField(e->OrigText(), v)); });
    bind(edtOptimizationCost, logNumber(6));
    bind(edtStandardCost, logNumber(7));
    bind(edtBookQuantity, logNumber(11));
    bind(edtMaterialRecovery, logNumber(12));
    bind(edtReOrderPoint, logNumber(14));
    bind(edtPurchaseOrderNo, logText(19));
    bind(edtTagTallyNumber, logText(21));
    bind(edtMaterialDesc, logText(25));
    bind(edtMaterialUsageCode, logText(26));
    bind(edtMinSolveUsage, logNumber(27));
    bind(edtMaxUsage, logNumber(29));
    bind(edtPrintOrder, logText(64));
    bind(edtFurnaceCodes, logText(65));
    bind(edtMaterialComment1, logText(66));
    bind(edtMaterialComment2, logText(66));

    // Checked.
    bind(edtMaterialName, [this](ValidatedEdit* e, const QString& v) {
        // The check runs once per bout of typing: the flag is used up here and set again by the
        // next keystroke. Leaving the field untouched is accepted at once, so the user does not
        // get the same duplicate message again merely for passing through.
        if (!FNameCheckArmed) return true;
        FNameCheckArmed = false;
        TIsCode isName = [](QString& c) { return DM && DM->MaterialNameList().IsCode(c); };
        const TFieldCheck c = CheckMaterialName(
            e->OrigText(), v, NameOption(), isName, FOriginalName, [this] { return HasChangedMatlLot(); },
            [this](const QString& name) {
                return FenroTuqs.GetItemsByNameLot(name, edtLotNumber->text()) != nullptr;
            });
        return ApplyCheck(e, c);
    });
    bind(edtAccountNr, [this](ValidatedEdit*, const QString& v) { return AccountNrValueValidate(v, false); });
    bind(edtLocation, [this](ValidatedEdit*, const QString& v) { return LocationValueValidate(v); });
    bind(edtVendorCode, [this](ValidatedEdit*, const QString& v) { return VendorCodeValidate(v); });
    bind(edtMaterialType, [this](ValidatedEdit* e, const QString& v) {
        TIsCode isType = [](QString& c) { return DM && DM->MaterialTypeList().IsCode(c); };
        return ApplyCheck(
            e, CheckMaterialType(e->OrigText(), v, DirectTuq.IsSpOpt(70, QStringLiteral("y")), isType));
    });
    bind(edtFileName, [this](ValidatedEdit* e, const QString& v) {
        QStringList names;
        // Both limits apply: the plant's own count and 25 entries. The classes and elements below
        // are read in the same way, up to 15 and 60.
        for (int i = 1; i <= DirectTuq.Nf() && i <= 25; ++i)
            names << DirectTuq.Fname(i);
        return ApplyCheck(e, CheckFileName(e->OrigText(), v, names));
    });
    bind(edtClassCode, [this](ValidatedEdit* e, const QString& v) {
        QStringList classes;
        for (int i = 1; i <= DirectTuq.Ncl() && i <= 15; ++i)
            classes << DirectTuq.Clas(i);
        const bool ok = ApplyCheck(e, CheckClassCode(e->OrigText(), v, classes));
        // A slug is reported in units of its whole quantity: the fields carry it to the save.
        if (ok && v.trimmed().compare(QLatin1String("slug"), Qt::CaseInsensitive) == 0 && xMat) {
            // With a record quantity of 1200 the unit weight shows 1,200 and the unit name SLUG.
            // The fields are set besides the record because Save copies from the fields and would
            // otherwise undo both values.
            xMat->SetPunit(xMat->Quant());
            xMat->SetUnam(QStringLiteral("SLUG"));
            edtUnitWeight->setText(Pattern2(xMat->Quant()));
            edtUnitName->setText(QStringLiteral("SLUG"));
            FDirtyFlag = true;
        }
        return ok;
    });
    bind(edtBalanceElement, [this](ValidatedEdit* e, const QString& v) {
        QStringList els;
        for (int i = 1; i <= DirectTuq.Nelmts() && i <= 60; ++i)
            els << DirectTuq.Vele(i);
        const TFieldCheck c = CheckBalanceElement(e->OrigText(), v, els, DirectTuq.Def_bal());
        const bool ok = ApplyCheck(e, c);
        if (ok) MoveBalanceRow(v);
        return ok;
    });
    // textChanged also fires for texts set by the program, which keeps FBalanceElement in step
    // with the field at any time; CanEditCell depends on that. The price is that filling the form
    // fires it too, hence the test of FFilling before the record is marked dirty.
    connect(edtBalanceElement, &QLineEdit::textChanged, this, [this](const QString& t) {
        FBalanceElement = RTrim(t);
        if (!FFilling) FDirtyFlag = true;
    });
    bind(dtpDateReceived, [this](ValidatedEdit* e, const QString& v) {
        const TFieldCheck c = CheckReceivedDate(v, FOriginalStartDate, ZynIni.Date_Style());
        return ApplyCheck(e, c);
    });
    // The extra flag reaches CopyFieldsToRecord through Fields and decides whether the receiving
    // time is stamped anew. Only typing sets it; ShowRecord filling in the date does not.
    connect(dtpDateReceived, &QLineEdit::textEdited, this, [this] {
        FdtpDateReceivedChanged = true;
        FDirtyFlag = true;
    });
    bind(edtAvailableQuantity, [this](ValidatedEdit* e, const QString& v) {
        // The check works on a copy of the other field's text, and the edit is touched only if the
        // copy came back different. The cost check below treats the optimizing cost in the same
        // way.
        QString book = edtBookQuantity->text();
        const TFieldCheck c = CheckAvailableQuantity(e->OrigText(), v, FMode == emAdd, book);
        if (book != edtBookQuantity->text()) edtBookQuantity->setText(book);
        return ApplyCheck(e, c);
    });
    bind(edtActualCost, [this](ValidatedEdit* e, const QString& v) {
        QString opt = edtOptimizationCost->text();
        const TFieldCheck c = CheckActualCost(e->OrigText(), v, FMode == emAdd, opt);
        if (opt != edtOptimizationCost->text()) edtOptimizationCost->setText(opt);
        return ApplyCheck(e, c);
    });
    bind(edtUnitWeight, [this](ValidatedEdit* e, const QString& v) {
        return ApplyCheck(e, CheckUnitWeight(e->OrigText(), v, cmbSolveForUnits->currentIndex() == 0));
    });
    bind(edtUnitName, [this](ValidatedEdit* e, const QString& v) {
        return ApplyCheck(e, CheckUnitName(e->OrigText(), v, cmbSolveForUnits->currentIndex() == 0));
    });

    // Every edit marks the record dirty when the user types into it.
    for (ValidatedEdit* e : Edits())
        connect(e, &QLineEdit::textEdited, this, [this] { FDirtyFlag = true; });
    // textEdited is sent for typing only and not for setText. A name put in by ShowRecord or
    // chosen from the list therefore leaves the check unarmed.
    connect(edtMaterialName, &QLineEdit::textEdited, this, [this] { FNameCheckArmed = true; });

    // Choice fields.
    connect(cmbAvailforUse, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (FFilling) return;
        matlg.sOldVal = FComboOld;
        FDirtyFlag = true;
        materialChange(ChoiceChange(AvailForUse(i), 22));
        FComboOld = AvailForUse(i);
    });
    connect(cmbSolutionAccuracy, &QComboBox::currentIndexChanged, this, [this](int) {
        if (FFilling) return;
        matlg.sOldVal = FComboOld;
        FDirtyFlag = true;
        materialChange(ChoiceChange(cmbSolutionAccuracy->currentText(), 63));
        FComboOld = cmbSolutionAccuracy->currentText();
    });
    connect(cmbSolveForUnits, &QComboBox::currentIndexChanged, this,
            [this](int i) { SolveForUnitsChanged(i); });
    // clicked comes from the user alone, so the setChecked calls of ShowRecord do not set off
    // three updates with the boxes only partly set.
    for (QCheckBox* c : {cbCharge, cbIntermediate, cbFinal})
        connect(c, &QCheckBox::clicked, this, [this] { UpdateMaterialUsageCode(); });
}

// Asks the plain routine whether the choice fits the unit name and weight. An accepted choice is
// logged and becomes the next old value. A refused one marks the unit name, shows its errors, may
// go back to "No" and leads the user to the field that needs attention; FComboOld then stays as it
// was.
void TEditMaterialFrm::SolveForUnitsChanged(int) {
    if (FFilling) return;
    matlg.sOldVal = FComboOld;
    FDirtyFlag = true;
    const TSolveForUnitsChange c =
        SolveForUnitsChange(cmbSolveForUnits->currentText(), edtUnitName->text(), edtUnitWeight->text());
    edtUnitName->HideValidation();
    if (c.Check.Valid) {
        materialChange(c.Check.LogCode);
        FComboOld = cmbSolveForUnits->currentText();
        return;
    }
    edtUnitName->ShowValidation(c.Check.Mark);
    for (const auto& [n, f] : c.Check.Errors)
        ZynErr(n, f);
    if (c.BackToNo) {
        // Setting the index calls this handler again. FFilling makes that inner call return at
        // once, so the return to "No" is neither checked nor logged.
        FFilling = true;
        cmbSolveForUnits->setCurrentIndex(1);
        FFilling = false;
    }
    if (c.FocusField == TSolveForUnitsChange::fAvailableQuantity)
        edtAvailableQuantity->setFocus();
    else if (c.FocusField == TSolveForUnitsChange::fUnitWeight)
        edtUnitWeight->setFocus();
}

// ---- the list of valid entries ----

bool TEditMaterialFrm::lookupSearch(platform::ValidatedEdit* Edit, int Option, bool SearchBox, bool SetBox,
                                    QString& Answer) {
    // Offers the list and puts the choice into Edit. An empty answer means nothing was chosen, and
    // the field, its mark and the dirty flag stay as they are. With SetBox false the list keeps
    // its own setting for the search box. FDirtyFlag is set by hand because setText does not count
    // as typing.
    TfLookupList l(this);
    if (SetBox) l.setSearchBox(SearchBox);
    Answer = l.LookupData(Option, QString()).trimmed();
    if (Answer.isEmpty()) return false;
    Edit->HideValidation();
    Edit->setText(Answer);
    FDirtyFlag = true;
    return true;
}

void TEditMaterialFrm::Handle_F2_Key() {
    if (FMode == emView) return;
    // An open cell editor is closed first; the focus is looked at only afterwards.
    if (grdChemElements->IsEditing()) grdChemElements->HideInplaceEdit(true);
    QWidget* f = QApplication::focusWidget();
    QString answer;
    // Taken before the list opens, since lookupSearch replaces the text and the log line needs the
    // old one. Any other kind of widget gives an empty text and matches none of the branches.
    const QString before = f && qobject_cast<QLineEdit*>(f) ? static_cast<QLineEdit*>(f)->text() : QString();
    if (f == edtMaterialName) {
        if (edtMaterialName->isReadOnly()) return;
        if (lookupSearch(edtMaterialName, 10, true, true, answer)) {
            // Fills matlg by hand, because the name's own check is not armed by a choice from the
            // list. It has to stand directly before materialChange, and the file name branch does
            // the same with code 16.
            LookupChoiceLog(1, before, answer);
            materialChange(1);
        }
    } else if (f == edtFileName) {
        if (lookupSearch(edtFileName, 6, false, true, answer)) {
            LookupChoiceLog(16, before, answer);
            materialChange(16);
        }
    } else if (f == edtClassCode) {
        lookupSearch(edtClassCode, 3, false, true, answer);
    } else if (f == edtAccountNr) {
        if (lookupSearch(edtAccountNr, 7, true, true, answer))
            AccountNrValueValidate(edtAccountNr->text(), true);
    } else if (f == edtMaterialType) {
        lookupSearch(edtMaterialType, 8, true, true, answer);
    } else if (f == edtLocation) {
        lookupSearch(edtLocation, 9, true, true, answer);
    } else if (f == edtBalanceElement) {
        if (lookupSearch(edtBalanceElement, 4, false, false, answer)) MoveBalanceRow(answer);
    } else if (f == edtFurnaceCodes) {
        TfLookupList l(this);
        QString r2;
        QChar c1, c2, c3, c4;
        const QString a = l.LookupData(1, QString(), r2, c1, c2, c3, c4);
        if (!a.trimmed().isEmpty()) {
            edtFurnaceCodes->HideValidation();
            // The codes come back in four separate characters, not in the answer text, which only
            // tells whether a choice was made. Four are joined here, while the field has room for
            // five.
            edtFurnaceCodes->setText(QString(c1) + c2 + c3 + c4);
            FDirtyFlag = true;
        }
    } else if (f == edtVendorCode) {
        lookupSearch(edtVendorCode, 5, true, true, answer);
    }
}

// ---- keys, buttons and closing ----

bool TEditMaterialFrm::eventFilter(QObject* watched, QEvent* event) {
    // Function keys and Escape are offered to the form before the field can use them; a true
    // answer ends the event. Enter is handled only after that, and push buttons are left out of
    // it, so Enter on OK or Cancel does not move the focus.
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // The form sees the keys first.
        if (FormKeyDown(k->key(), k->modifiers())) return true;
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
            !(k->modifiers() & Qt::AltModifier) && !qobject_cast<QPushButton*>(watched)) {
            // Enter moves on as Tab; leaving the field runs its check.
            focusNextChild();
            return true;
        }
    } else if (event->type() == QEvent::FocusIn) {
        // Remembers the value at entry as the old value for the log. This box is remembered in the
        // log's own wording from AvailForUse, not by the "Yes" or "No" on the screen, so that old
        // and new value match in style.
        if (watched == cmbAvailforUse)
            FComboOld = AvailForUse(cmbAvailforUse->currentIndex());
        else if (watched == cmbSolutionAccuracy || watched == cmbSolveForUnits)
            FComboOld = static_cast<QComboBox*>(watched)->currentText();
    }
    return QDialog::eventFilter(watched, event);
}

// True means the key is used up. For Ignore that holds for Escape alone: it must not reach
// QDialog, whose own handling would close the form. Other ignored keys, the Alt combinations,
// return false and travel on to the menu.
bool TEditMaterialFrm::FormKeyDown(int Key, Qt::KeyboardModifiers Shift) {
    switch (FormKeyAction(Key, Shift, FEditViewType)) {
    case TFormKey::None:
        return false;
    case TFormKey::Ignore:
        // Alt keys reach the menu's accelerators only; Esc on a list does nothing.
        return Key == Qt::Key_Escape;
    case TFormKey::Close:
        reject();
        return true;
    case TFormKey::Prev:
        Prev();
        return true;
    case TFormKey::Next:
        Next();
        return true;
    case TFormKey::Help:
        Handle_F1_Key();
        return true;
    case TFormKey::List:
        Handle_F2_Key();
        return true;
    case TFormKey::Tramp:
        ToggleTrampSymbol();
        return true;
    case TFormKey::Composite:
        BuildComposite();
        return true;
    }
    return false;
}

// Receives keys that no child used. Enter stops here because QDialog would otherwise look for a
// default button to press; the rest goes through the same key table as in the event filter.
void TEditMaterialFrm::keyPressEvent(QKeyEvent* e) {
    if (FormKeyDown(e->key(), e->modifiers())) return;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return;
    QDialog::keyPressEvent(e);
}

// The result is copied and cleared before done is called. done may ask about changes and save,
// which can set a new result, and a value left over from this round must not be mistaken for it.
void TEditMaterialFrm::TakePendingResult() {
    if (!FPendingResult) return;
    const int r = FPendingResult;
    FPendingResult = 0;
    done(r);
}

// Save's answer is not used here: for a lent record it is false although the work is done, and
// FPendingResult alone says whether the form should close. It is cleared first so that a result
// from an earlier attempt cannot close the form after a failed save.
void TEditMaterialFrm::bttnOKClick() {
    FPendingResult = 0;
    Save();
    TakePendingResult();
}

// Goes through the form's own done, so unsaved changes still bring up the question. Answering with
// cancel there keeps the form open.
void TEditMaterialFrm::bttnCancelClick() {
    done(mrClose);
}

// View mode and unchanged records close without a question. Yes closes only if Save reports
// success; No discards the edits, and any other answer keeps the form open. The result Save may
// have set is dropped when the form stays, so that a later OK starts clean.
bool TEditMaterialFrm::FormCloseQuery() {
    if ((FMode != emAdd && FMode != emEdit) || !FDirtyFlag) return true;
    switch (platform::dialogs().yesNoCancel(QString::fromLatin1(kSaveChangesQuestion))) {
    case platform::Answer::Yes: {
        FPendingResult = 0;
        const bool saved = Save();
        if (!saved) FPendingResult = 0; // the caller's record holds the changes; the form stays
        return saved;
    }
    case platform::Answer::No:
        return true;
    default:
        return false;
    }
}

// Every way of ending the form by a result comes through here, and the question is asked once.
// FInClose is true while it is being asked, so a done that arrives in the meantime goes straight
// to QDialog.
void TEditMaterialFrm::done(int r) {
    if (!FInClose) {
        FInClose = true;
        const bool close = FormCloseQuery();
        FInClose = false;
        if (!close) return;
    }
    QDialog::done(r);
}

// The window's close button takes this path. The question has been answered by the time
// QDialog::done is called directly; FInClose covers that call, so that a nested done does not ask
// again.
void TEditMaterialFrm::closeEvent(QCloseEvent* e) {
    if (!FormCloseQuery()) {
        e->ignore();
        return;
    }
    FInClose = true;
    QDialog::done(mrCancel);
    FInClose = false;
    e->accept();
}

// ---- the chemistry grid ----

std::vector<TChemRow> TEditMaterialFrm::ChemRows() const {
    std::vector<TChemRow> rows;
    for (int r = 1; r < grdChemElements->RowCount(); ++r) {
        TChemRow row;
        row.Symbol = grdChemElements->Cells(0, r);
        row.Text = grdChemElements->Cells(1, r);
        row.Complex = !row.Symbol.trimmed().isEmpty() && DfpDatTuqs.IsComplx(row.Symbol.trimmed());
        rows.push_back(row);
    }
    return rows;
}

void TEditMaterialFrm::bindChemGrid() {
    platform::DataGrid* g = grdChemElements;
    g->SetEditing(true);
    g->SetDefaultColWidth(80);
    g->GetAlignment = [](int ARow, int ACol, Qt::Alignment& HAlign) {
        if (ARow == 0)
            HAlign = Qt::AlignHCenter;
        else
            HAlign = ACol == 1 ? Qt::AlignRight : Qt::AlignLeft;
    };
    g->GetEditorType = [](int ACol, int, platform::EditorType& AEditor) {
        AEditor = ACol == 1 ? platform::EditorType::Float : platform::EditorType::None;
    };
    g->GetEditorProp = [](int, int, platform::EditorProps& Props) {
        Props.FloatButton = true;
        Props.FloatStep = 0.01;
    };
    g->GetFloatFormat = [](int ACol, int ARow, bool& IsFloat, QString& FloatFormat) {
        IsFloat = ACol == 1 && ARow > 0;
        if (IsFloat) FloatFormat = QStringLiteral("%.5f");
    };
    // The balance row cannot be typed into, because its value is calculated from the others. The
    // test compares the symbol with FBalanceElement exactly, not by Fbal_row.
    g->CanEditCell = [this](int ARow, int ACol, bool& CanEdit) {
        CanEdit = ACol == 1 && FMode != emView && ARow > 0 &&
                  TrimRight(grdChemElements->Cells(0, ARow)) != FBalanceElement;
    };
    // A click on the symbol also lands in the analysis column, the one that can be edited. The
    // clicked row is remembered for ToggleTrampSymbol.
    g->ClickCell = [this](int ARow, int ACol) {
        iSelectedRow = ARow;
        iSelectedCol = ACol;
        if (ARow > 0) grdChemElements->FocusCell(1, ARow);
    };
    g->SelectCell = [this](int ACol, int, bool& CanSelect) {
        iSelectedCol = ACol;
        CanSelect = true;
    };
    g->CellChanging = [this](int OldRow, int, int NewRow, int, bool& Allow) {
        _showSpecRange(grdChemElements->Cells(0, NewRow));
        // No move from the last row round to the first.
        Allow = !(OldRow == grdChemElements->RowCount() - 1 && NewRow == 1);
    };
    g->CellsChanged = [this](const QRect&) {
        if (!FFilling) FDirtyFlag = true;
    };
    // A new selection may report its errors again. Within one selection the flag holds them back,
    // so a cell checked several times brings one message.
    g->SelectionChanged = [this](int, int, int, int) { FValidationErrorShown = false; };
    g->GetCellColor = [this](int ARow, int ACol, bool, platform::CellLook& Look) {
        if (ARow < 1) return;
        // The balance row's silver comes before everything else, then the grey of view mode. Only
        // then is an analysis compared with the purchase specification, and only for the plant's
        // own rows; appended rows keep the look ShowChemistry gave them.
        if (ARow == Fbal_row && Fbal_row > 0) {
            Look.Brush = platform::GridColors::Silver();
            return;
        }
        if (FMode == emView) {
            Look.Brush = platform::GridColors::ButtonFace();
            return;
        }
        if (ACol == 1 && ARow <= FPlantRows && PspDatTuqs.Count() > 0) {
            const QColor c = _warnChemValue(grdChemElements->Cells(0, ARow),
                                            float(ChemValue(grdChemElements->Cells(1, ARow))));
            if (c.isValid()) Look.Brush = c;
        }
    };
    g->CellValidate = [this](int ACol, int ARow, QString& Value, bool& Valid) {
        Valid = true;
        if (FMode == emView || ACol != 1 || ARow < 1) return;
        // While this handler runs the grid still holds the old text, and the new one is in Value.
        // That is why the old text can be read from the cell here, and why the balance below is
        // worked out on a copy with the new value put in.
        const std::vector<TChemRow> rows = ChemRows();
        const TChemCellCheck c = ChemCellCheck(rows, ARow, Fbal_row, grdChemElements->Cells(1, ARow), Value,
                                               FValidationErrorShown);
        for (const auto& [n, f] : c.Errors)
            ZynErr(n, f);
        FValidationErrorShown = c.ErrorShown;
        if (c.BlankInvalidEntry) {
            // The error has already been shown, so the grid's own title and text are emptied to
            // leave it nothing to add.
            grdChemElements->InvalidEntryTitle.clear();
            grdChemElements->InvalidEntryText.clear();
        }
        Value = c.CellText;
        if (c.Recalculate) {
            std::vector<TChemRow> now = rows;
            now[size_t(ARow - 1)].Text = Value;
            const TChemBalance b = ::CheckChemAnalysis(now, Fbal_row, FValidationErrorShown);
            if (b.ShowError) {
                ZynErr(65, QStringLiteral("2"));
                FValidationErrorShown = true;
                grdChemElements->InvalidEntryTitle.clear();
                grdChemElements->InvalidEntryText.clear();
            }
            // The balance goes into the field and the grid together; ShowChemistry and
            // MoveBalanceRow read it from the field, Save reads both. bElementsChanged is set only
            // for a sum within 100 and later tells MoveBalanceRow to keep the old row's number.
            edtBalanceAnalysis->setText(b.Text);
            if (Fbal_row > 0) grdChemElements->SetCells(1, Fbal_row, b.Text);
            if (!b.Exceeded) bElementsChanged = true;
        }
        Valid = c.Valid;
        FDirtyFlag = true;
        // Uses the values ChemCellCheck left in matlg, with the new one already corrected to what
        // the cell keeps.
        if (Valid && c.LogCode) materialChange(c.LogCode);
    };
    // Setting Key to 0 tells the grid that the form has used the key. Enter is left to the grid,
    // so in here it does not jump to the next field.
    g->KeyDown = [this](int& Key, Qt::KeyboardModifiers Shift) {
        if (Key == Qt::Key_Return || Key == Qt::Key_Enter) return;
        if (FormKeyDown(Key, Shift)) Key = 0;
    };
}

// The same calculation as in the cell check, but from what the grid holds now. PassSanityChecks
// calls it after refusing a total, so the balance is worked out afresh and the user can save
// again. Valid is only ever set to true here; the caller decides for itself to stop.
void TEditMaterialFrm::CheckChemAnalysis(bool& Valid) {
    const TChemBalance b = ::CheckChemAnalysis(ChemRows(), Fbal_row, FValidationErrorShown);
    if (b.ShowError) {
        ZynErr(65, QStringLiteral("2"));
        FValidationErrorShown = true;
        grdChemElements->InvalidEntryTitle.clear();
        grdChemElements->InvalidEntryText.clear();
    }
    if (b.Exceeded)
        Valid = true;
    else
        bElementsChanged = true;
    edtBalanceAnalysis->setText(b.Text);
    if (Fbal_row > 0) grdChemElements->SetCells(1, Fbal_row, b.Text);
}

// An invalid colour means there is nothing to say: no specifications, none for this material or
// none for this element. Red is tested before yellow, so a required element at 0 that also counts
// as out of range shows red.
QColor TEditMaterialFrm::_warnChemValue(const QString& Symbol, float Value) {
    if (PspDatTuqs.Count() == 0) return QColor();
    FCurrentPspItem = PspDatTuqs.GetPspDatByName(edtMaterialName->text());
    if (!FCurrentPspItem) return QColor();
    float mn = 0, mx = 0;
    bool mandatory = false, inRange = true;
    if (!FCurrentPspItem->ElemMinMax(Symbol.trimmed(), Value, mn, mx, mandatory, inRange)) return QColor();
    if (!inRange) return QColor(Qt::red);
    if (mandatory && Value == 0) return QColor(Qt::yellow);
    return platform::GridColors::Window();
}

// Switches the star behind a symbol: "Mn" becomes "Mn*" and the next call takes it off. The row is
// the one last clicked, and the grid must have the focus. The balance row, appended rows and
// calculated elements never gain a star here. CopyChemistry stores the symbol as shown, so the
// mark is saved with the element.
void TEditMaterialFrm::ToggleTrampSymbol() {
    if (FMode == emView) return;
    platform::DataGrid* g = grdChemElements;
    const int row = iSelectedRow;
    if (row < 1 || row > FPlantRows || row == Fbal_row || !g->hasFocus()) return;
    QString sym = g->Cells(0, row).trimmed();
    if (sym.endsWith(QLatin1Char('*')))
        sym.chop(1);
    else if (!DfpDatTuqs.IsComplx(sym))
        sym += QLatin1Char('*');
    else
        return;
    g->SetCells(0, row, sym);
    FDirtyFlag = true;
}

void TEditMaterialFrm::ClearChemValues() {
    platform::DataGrid* g = grdChemElements;
    for (int r = 1; r < g->RowCount(); ++r) {
        g->SetCells(1, r, QStringLiteral("0"));
        g->ClearCellLook(1, r);
    }
}

void TEditMaterialFrm::PopulateCompositeChemValues(const TFenroTuq& Mat, const QString& BalElement,
                                                   float BalValue) {
    // The old analyses are cleared first, or elements missing from the composite would keep their
    // values. Elements without a row are passed over; no rows are added here. The balance comes
    // last, so its row ends up with the balance even if the element was also among the others.
    ClearChemValues();
    const int nel = qBound(0, int(Mat.Nel()), 30);
    for (int i = 1; i <= nel; ++i) {
        const int row = _findSymbol(Mat.Elmt(i));
        if (row <= 0) continue;
        grdChemElements->SetCells(0, row, Mat.Elmt(i));
        grdChemElements->SetCells(1, row, TDM::ZynFloatStr(Mat.Anal(i)));
    }
    PopulateBalanceElement(BalElement, BalValue);
}

void TEditMaterialFrm::PopulateBalanceElement(const QString& BalElement, float BalValue) {
    // Without a positive balance and a symbol the form keeps its present balance element.
    // Otherwise symbol, field, row and value are changed together, as the rest of the form relies
    // on them agreeing.
    if (BalValue <= 0 || BalElement.trimmed().isEmpty()) return;
    FBalanceElement = TrimRight(BalElement);
    {
        const bool was = FFilling;
        // The field's textChanged handler would otherwise take this for an edit. The former value
        // is restored, not false, because the caller may be filling too.
        FFilling = true;
        edtBalanceElement->setText(BalElement.trimmed());
        FFilling = was;
    }
    const int row = _findSymbol(BalElement);
    Fbal_row = row;
    if (row > 0) grdChemElements->SetCells(1, row, TDM::ZynFloatStr(BalValue));
}

void TEditMaterialFrm::BuildComposite() {
    TBuildCompositeFrm f(this);
    f.SetParentChems(pEditOptions, edtMaterialName->text(), edtLotNumber->text(), *grdChemElements,
                     edtBalanceElement->text(), xMat);
    // Cancelling, or finishing without a merged record, leaves the form untouched. The result
    // belongs to the dialog f and is used only while f exists; its values are copied into the
    // fields.
    if (f.exec() != QDialog::Accepted || !f.pResultMrgMat()) return;
    // After the dialog xMat is taken anew from the lent record or the list, instead of relying on
    // the pointer from before. The composite itself is not written to it here: it stands in the
    // fields until Save.
    if (FEditViewType == evtAlreadyLoadedFocused)
        xMat = FEditOneMaterialRec;
    else if (FCurrentRecIdx >= 0 && FCurrentRecIdx < FMaterialList.Count())
        xMat = FMaterialList.Items(FCurrentRecIdx)->pMaterialData;
    const TFenroTuq& r = *f.pResultMrgMat();
    PopulateCompositeChemValues(r, r.Bal(), r.Balan());
    edtBalanceAnalysis->setText(BalanceAnalysisText(r.Balan()));
    edtMaterialComment2->setText(TrimRight(r.Coment(2)));
    ShowCompChemAlert(true);
    FDirtyFlag = true;
}

// ---- saving ----

TEditFields TEditMaterialFrm::Fields() const {
    // A snapshot of all inputs by value. Save takes it before the file is read again, so whatever
    // happens to the list or the records afterwards, the user's entries are at hand.
    TEditFields f;
    f.Name = edtMaterialName->text();
    f.Lot = edtLotNumber->text();
    f.Quant = edtAvailableQuantity->text();
    f.FileName = edtFileName->text();
    f.Bquant = edtBookQuantity->text();
    f.DateReceived = dtpDateReceived->text();
    f.Acct = edtAccountNr->text();
    f.Mtype = edtMaterialType->text();
    f.ClassCode = edtClassCode->text();
    f.Cost = edtActualCost->text();
    f.Ocost = edtOptimizationCost->text();
    f.Stcost = edtStandardCost->text();
    f.Matusc = edtMaterialUsageCode->text();
    f.Punit = edtUnitWeight->text();
    f.Minuse = edtMinSolveUsage->text();
    f.Unam = edtUnitName->text();
    f.Maxuse = edtMaxUsage->text();
    f.SolveForUnits = cmbSolveForUnits->currentIndex();
    f.AvailForUse = cmbAvailforUse->currentIndex();
    f.Accuracy = cmbSolutionAccuracy->currentIndex();
    f.Rank = edtPrintOrder->text();
    f.Po = edtPurchaseOrderNo->text();
    f.Reopt = edtReOrderPoint->text();
    f.Mrecv = edtMaterialRecovery->text();
    f.Loc = edtLocation->text();
    f.FurnaceCodes = edtFurnaceCodes->text();
    f.Tag = edtTagTallyNumber->text();
    f.Vendor = edtVendorCode->text();
    f.Bal = edtBalanceElement->text();
    f.Balan = edtBalanceAnalysis->text();
    f.Lname = edtMaterialDesc->text();
    f.Comment1 = edtMaterialComment1->text();
    f.Comment2 = edtMaterialComment2->text();
    f.DateChanged = FdtpDateReceivedChanged;
    return f;
}

bool TEditMaterialFrm::PassSanityChecks() {
    // 1.
    const TNameSanity n =
        NameSanity(edtMaterialName->text(), HasChangedMatlLot(), [this](const QString& name) {
            return FenroTuqs.GetItemsByNameLot(name, edtLotNumber->text()) != nullptr;
        });
    if (!n.Ok) {
        edtMaterialName->ShowValidation(n.Mark);
        if (n.Error) ZynErr(n.Error, QStringLiteral("1"));
        edtMaterialName->setFocus();
        return false;
    }
    edtMaterialName->HideValidation();
    // 2.
    if (!AccountNrValueValidate(edtAccountNr->text(), true)) return false;
    if (!LocationValueValidate(edtLocation->text())) return false;
    if (!VendorCodeValidate(edtVendorCode->text())) return false;
    // 3.
    if (!ValidateChemistryTotals(ChemRows())) {
        // Takes the user to the balance row, the first place to look when the total is off. The
        // recalculation afterwards brings the balance in line with the other rows, but the save
        // stays refused, so the user sees the new figures before trying again.
        if (Fbal_row > 0) grdChemElements->SetRow(Fbal_row);
        grdChemElements->setFocus();
        platform::dialogs().message(QString::fromLatin1(kChemTotalWarning), platform::MsgKind::Warning);
        bool valid = true;
        CheckChemAnalysis(valid);
        return false;
    }
    return true;
}

// Answers an index from 0, or -1 when the material is gone. The miss must be visible here: falling
// back to another record would make Save write the edits over it.
int TEditMaterialFrm::FindMaterial(const QString& AName, const QString& ALot) const {
    for (int i = 0; i < FMaterialList.Count(); ++i) {
        const TMaterialItem* e = FMaterialList.Items(i);
        if (IsSameText(e->name, AName) && IsSameText(e->lot, ALot)) return i;
    }
    return -1;
}

bool TEditMaterialFrm::Save() {
    // 1.
    if (!PassSanityChecks()) return false;
    // The record edited and what the form holds, taken before the file is locked.
    const TEditFields fields = Fields();
    const auto chemRows = ChemRows();
    // Puts the snapshot into one record. The fields go first, since CopyChemistry reads the
    // balance element from the record just filled, and DfpCmp runs on the finished chemistry. A
    // null target gives false, and nothing is changed.
    const auto apply = [&](TFenroTuq* target) {
        // 3.
        if (!target) return false;
        xMat = target;
        // 4. and 5.
        CopyFieldsToRecord(fields, *xMat, QDateTime::currentDateTime(), ZynIni.Date_Style());
        FBalanceElement = TrimRight(edtBalanceElement->text());
        CopyChemistry(chemRows, xMat->Bal(), *xMat);
        // 6.
        DfpCmp(DfpDatTuqs, *xMat, DirectTuq);
        return true;
    };
    // 7. The caller saves its own record.
    if (FEditViewType == evtAlreadyLoadedFocused) {
        // Here false does not mean failure: the caller's record is filled and FPendingResult says
        // so. Next and Prev never get this far with a lent record, so the buttons and the closing
        // question are what see this answer.
        if (!apply(FEditOneMaterialRec)) return false;
        FDirtyFlag = false;
        FPendingResult = mrOk;
        return false;
    }
    if (!DM || !pEditOptions) return false;
    // 2. and 8. One update of the material file: reloaded under its lock, the record found
    // again, the fields put into it and the file saved, so that no other program's save lands
    // in between.
    QString name, lot;
    if (FCurrentRecIdx >= 0 && FCurrentRecIdx < FMaterialList.Count() &&
        FMaterialList.Items(FCurrentRecIdx)->pMaterialData) {
        // The record is remembered by its stored name and lot, not by the texts in the fields. The
        // user may have changed either one, and the file still knows the record under the old
        // ones.
        name = FMaterialList.Items(FCurrentRecIdx)->pMaterialData->Name_X();
        lot = FMaterialList.Items(FCurrentRecIdx)->pMaterialData->Lot();
    } else if (xMat) {
        name = xMat->Name_X();
        lot = xMat->Lot();
    } else {
        // Reached when an earlier attempt could not read the file: the list was emptied and xMat
        // dropped, so these two are all that tells which record the edits belong to.
        name = FRetryName;
        lot = FRetryLot;
    }
    const QString dat = DM->DatFile().isEmpty() ? pEditOptions->SelectDatFileFullPath() : DM->DatFile();
    bool noFile = false;
    const auto reload = [&] {
        // The items point into the collection that GetData is about to replace, so the list is
        // emptied before that. xMat points there too and is cleared on each path where the old
        // records are gone.
        FMaterialList.Clear();
        if (DM->GetData(*pEditOptions)) {
            xMat = nullptr; // the collection was loaded again
            return true;
        }
        // Only a data file that is really absent keeps the records in memory (they make the
        // new file); one that is there and could not be read leaves nothing to write back.
        if (FenroTuqs.LoadFailed) {
            xMat = nullptr;
            FRetryName = name;
            FRetryLot = lot;
            return false;
        }
        if (!rec::DataFileExists(DM->DatFile())) {
            noFile = true;
            // The file does not exist, so the records in memory are still the valid ones. xMat is
            // kept on this path alone, and find then fills it directly without searching.
            return true;
        }
        xMat = nullptr; // read, without materials
        return true;
    };
    const auto find = [&] {
        if (noFile) {
            LoadMaterial();
            return apply(xMat);
        }
        LoadMaterial();
        const int idx = FindMaterial(TrimRight(name), TrimRight(lot));
        if (idx < 0) {
            // Another program deleted the material or changed its name or lot meanwhile:
            // nothing is written, the edits stay on the screen.
            platform::dialogs().message(
                QStringLiteral("Another program changed or deleted \"%1 - %2\"; nothing was saved.")
                    .arg(TrimRight(name), TrimRight(lot)),
                platform::MsgKind::Warning);
            return false;
        }
        // After the reload the record may stand at another position, for example when another
        // program added materials before it. The index is corrected so that the later move to the
        // next record starts from the right place.
        FCurrentRecIdx = idx;
        return apply(FMaterialList.Items(idx)->pMaterialData);
    };
    // The three steps capture the locals of this method by reference, so they may run only during
    // this call. Rereading, finding and writing belong together; moving one of them out would let
    // an older state of the file be written back.
    const rec::UpdateResult r =
        rec::UpdateFile(dat, reload, find, [&] { return FenroTuqs.SaveToDataAndPtrFile(DM->DatFile(), DM->PtrFile()); });
    if (r == rec::UpdateResult::SaveFailed)
        platform::dialogs().message(QStringLiteral("ERROR: Saving Material"), platform::MsgKind::Error);
    // On this return the dirty flag stays set and the fields are untouched, so the user can try
    // again. The remembered name and lot also stay until a save succeeds.
    if (r != rec::UpdateResult::Saved) return false;
    FRetryName.clear();
    FRetryLot.clear();
    // Copied now, because step 9 may move on to another record and xMat would then name the wrong
    // material in the status line.
    const QString savedName = TrimRight(xMat->Name_X()), savedLot = TrimRight(xMat->Lot());
    // 9.
    if (FMode == emEdit) {
        const QString which = pEditOptions->Which();
        // The first letter of Which picks the order. The test for an empty text is needed because
        // at(0) must not be called on one; "m" then stands in.
        TGTSORT::gtSort(QLatin1Char('o'), which.isEmpty() ? QLatin1Char('m') : which.at(0), QLatin1Char('n'));
        if (FMaterialList.Count() > 0) {
            // In edit mode a save leads on to the next record, and from the last one back to the
            // first. With three records, saving the second shows the third, and saving that one
            // shows the first.
            if (FCurrentRecIdx < FMaterialList.Count() - 1) {
                PageDown();
            } else {
                SetFieldsEdit(FMaterialList.Items(0)->name, FMaterialList.Items(0)->lot);
                SetMatIndex(1);
            }
        }
        if (FEditViewType == evtLoadOne) FPendingResult = mrOk;
    } else {
        FPendingResult = mrOk;
    }
    // 10.
    FDirtyFlag = false;
    // Written last on purpose: moving to another record runs GoRecordNo, which empties this panel,
    // and the message would be gone before anyone could read it.
    SetStatusText(0, QStringLiteral("Material: %1 - %2 has been saved.").arg(savedName, savedLot));
    return true;
}

// ---- moving between records ----

void TEditMaterialFrm::seRecordNoChange(int) {
    GoRecordNo();
}

void TEditMaterialFrm::GoRecordNo() {
    // The else branch sets the box back, which would call this routine again. The blocker holds
    // the box's signals until the method ends.
    const QSignalBlocker detach(seRecordNo);
    SetStatusText(0, QString());
    const int n = seRecordNo->value();
    if (n >= 1 && n <= FMaterialList.Count()) {
        // The box counts from 1 and the list from 0. A number outside the list leaves the record
        // as it is and puts the box back to the position last shown.
        FCurrentRecIdx = n - 1;
        xMat = ShowRecord(n - 1);
    } else {
        seRecordNo->setValue(MatIndex());
    }
}

void TEditMaterialFrm::Next() {
    if (FEditViewType == evtAlreadyLoadedFocused) return;
    // Read before saving, because Save in edit mode already moves the box to the following record.
    // On record 3 it would stand at 4 afterwards, and counting on from there would skip one.
    // Unlike PageDown this stops at the last record.
    const int wasOn = seRecordNo->value();
    if (wasOn >= FMaterialList.Count()) return;
    if (FDirtyFlag) {
        FPendingResult = 0;
        // A refused or failed save keeps the user on the record with the edits.
        if (!Save()) return;
        // The save has asked for the form to close, as it does for a new record, so there is no
        // record to move to. The result is taken and the paging ends.
        if (FPendingResult) {
            TakePendingResult();
            return;
        }
    }
    seRecordNo->setValue(RecordAfterSave(wasOn, true));
}

// Mirrors Next: it stops at record 1, saves changes first and works out the target from the number
// before the save, since Save itself moves forward.
void TEditMaterialFrm::Prev() {
    if (FEditViewType == evtAlreadyLoadedFocused) return;
    const int wasOn = seRecordNo->value();
    if (wasOn < 2) return;
    if (FDirtyFlag) {
        FPendingResult = 0;
        if (!Save()) return;
        if (FPendingResult) {
            TakePendingResult();
            return;
        }
    }
    seRecordNo->setValue(RecordAfterSave(wasOn, false));
}

// The step Save makes after writing. It goes round, so after the last record comes the first, and
// it saves nothing itself: it must be called only when the edits are already stored. In edit mode
// SetFieldsEdit then sets the originals for the new record.
void TEditMaterialFrm::PageDown() {
    if (FEditViewType == evtAlreadyLoadedFocused) return;
    int next = MatIndex() + 1;
    if (next > FMaterialList.Count()) next = 1;
    SetMatIndex(next);
    if (FMode != emView && next >= 1 && next <= FMaterialList.Count())
        SetFieldsEdit(FMaterialList.Items(next - 1)->name, FMaterialList.Items(next - 1)->lot);
}

// ---- help and menus ----

void TEditMaterialFrm::Handle_F1_Key() {
    // Climbs from the widget with the focus to the nearest one whose name the help table may know,
    // because a cell editor or an inner part of a box has no entry of its own. Reaching the form,
    // or no parent, means no help. In view mode the widget does not matter and HelpTopicOf gets an
    // empty name.
    QWidget* f = QApplication::focusWidget();
    // A cell editor of the grid stands for the grid.
    while (f && f != this && !f->objectName().startsWith(QLatin1String("edt")) &&
           !f->objectName().startsWith(QLatin1String("cmb")) && !f->objectName().startsWith(QLatin1String("cb")) &&
           f->objectName() != QLatin1String("dtpDateReceived") && f != grdChemElements)
        f = f->parentWidget();
    int topic = 0;
    QString file;
    if (FMode == emView) {
        if (HelpTopicOf(QString(), FMode, FEditViewType, topic, file)) ZynHelp(topic, file);
        return;
    }
    if (!f || f == this) return;
    if (HelpTopicOf(f->objectName(), FMode, FEditViewType, topic, file)) ZynHelp(topic, file);
}

void TEditMaterialFrm::mnuAbtOverviewClick() {
    SaveFormStyle(this);
    ShowHlp(QStringLiteral("wkestel.hlp"), QStringLiteral("Add Materials"), 10);
}

void TEditMaterialFrm::mnuAbtReferenceManualClick() {
    ExeNonZyn(QStringLiteral("ZORORU.RAV"), QString(), Zyn_Hlp_Dir);
}

void TEditMaterialFrm::mnuAbtAboutClick() {
    TfAbout::Execute();
}

void TEditMaterialFrm::mnuAbtSetupClick() {
    // The user-setup program beside the running program, else on the search path.
    QString exe = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Pralvet"));
    // Three tries in turn: the program's own folder, the search path and last the bare name. The
    // last one leaves it to the start itself to fail and be reported. Only the answer 1 makes the
    // form apply the settings again.
    if (!QFileInfo(exe).isExecutable()) {
        const QString onPath = QStandardPaths::findExecutable(QStringLiteral("Pralvet"));
        exe = onPath.isEmpty() ? QStringLiteral("Pralvet") : onPath;
    }
    // A program that cannot be started is reported by ExecuteAndWait; the form stays as it was.
    if (ExecuteAndWait(exe, QStringList{QStringLiteral("-App") + Prog.AppName}) == 1) UpdateFormSettings();
}

// The counter goes up even when there is no settings module and nothing can be applied; it counts
// the requests, not the changes.
void TEditMaterialFrm::UpdateFormSettings() {
    ++FSettingsUpdates;
    if (!dmSettings) return;
    dmSettings->LoadSettings(QString());
    dmSettings->ApplySettings(this);
}
