#pragma once
// The material edit form (TEditMaterialFrm, caption "Material"): the one window in which the
// material programs show, change and save a single material record. It pages through the
// records of the selected file kind (evtNormal), shows the records of one name and lot
// (evtLoadOne), or shows and changes one record its caller holds (evtAlreadyLoadedFocused).
//
// Opening: the caller creates the form, sets pEditOptions to its selection object, calls
// EditOne when the view type is not evtNormal, sets Mode, runs exec() and reads the result:
// mrOk (1) after a save (with evtAlreadyLoadedFocused: the caller's record, OneMaterialItem,
// now holds the changes and the caller saves it), mrClose (8) from the Cancel/Close button,
// mrCancel from Esc, the close box and "<Esc>-&Return". Callers test for mrOk only.
//
// The decisions (field checks, display rules, add defaults) live in uMaterialEditChecks and
// uMaterialEditDisplay; this unit binds them to the widgets and to the change log.
//
// Thread rule: user-interface thread.

#include "dmFenro.h"
#include "platform/DataGrid.h"
#include "platform/ValidatedEdit.h"
#include "records/uFenroTuq.h"
#include "uMaterialEditChecks.h"
#include "uMaterialItem.h"
#include "util/uJxUtils.h"

#include <QColor>
#include <QDateTime>
#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QSpinBox;
class QStatusBar;
class QToolButton;
class TFenroOptions;
class TPspDatTuq;

// How the form gets its records.
enum TEditViewType { evtNormal, evtLoadOne, evtAlreadyLoadedFocused };

// The form's modal results: mrOk (1) and mrCancel (2) of uJxUtils, and Close.
constexpr int mrClose = 8;

// The texts of the close question and the empty-list box.
inline const char* const kSaveChangesQuestion = "Do you want to save your changes?";
inline const char* const kNoRecordsFound = "No records found in the file requested";

// The picker's date format of a date style (1 "MM/DD/YY", 2 "YY/MM/DD", 3 "DD/MM/YY"; any other
// style reads as style 1).
QString DatePickerFormat(int DateStyle);

// The caption of the weight-unit labels: "Actual Cost Per/" + unit and so on.
struct TUnitCaptions {
    QString ActualCost, OptimizingCost, StandardCost, MinSolve;
};
TUnitCaptions UnitCaptions(const QString& UnitLbGm);

// The field labels from the site terminology (word(code, default) gives the trimmed word).
struct TEditLabels {
    QString MaterialName, MaterialType, MaterialDesc, MaterialRecovery, MaterialComments;
    QString LotNumber, FileName, ClassCode, AccountNr, MaterialUsageCode, FurnaceCodes, Location, VendorCode;
};
TEditLabels EditLabels(const std::function<QString(const QString& Code, const QString& Default)>& Word,
                       const QString& Bin, const QString& DefMeltDev);

// ---- the chemistry grid as values ----

// One row of the chemistry grid: its symbol, its analysis text and whether the symbol is a
// pseudo-element, non-metal or formula element (IsComplx).
struct TChemRow {
    QString Symbol;
    QString Text;
    bool Complex = false;
};

// The analysis a cell text stands for: the trimmed text as a number, 0 when blank or no number.
double ChemValue(const QString& Text);
// Rows (other than BalRow, 1-based; 0 none) with a real symbol and an analysis above 0.
int NonZeroElements(const std::vector<TChemRow>& Rows, int BalRow);

// What the cell check of an analysis cell decides.
struct TChemCellCheck {
    bool Valid = true;
    QString CellText;                            // the text the cell takes
    std::vector<std::pair<int, QString>> Errors; // numbered errors (number, file)
    bool Recalculate = false;                    // the balance is recalculated
    bool ErrorShown = false;                     // an error was shown for this selection
    bool BlankInvalidEntry = false;              // the grid's invalid-entry texts are blanked
    bool OldTextBack = false;                    // the cell keeps its text before editing
    int LogCode = 0;                             // 8 for a change the log gets, else 0
};
// Row (1-based) of Rows is being changed from OldText to NewText; BalRow the balance row;
// ErrorShown whether an error was shown for this selection already. Fills matlg's fOldVal,
// fNewVal (the value the cell keeps) and chemSymbol. A value above 100 brings the old text
// back (the error once per selection) and logs nothing.
TChemCellCheck ChemCellCheck(const std::vector<TChemRow>& Rows, int Row, int BalRow, const QString& OldText,
                             const QString& NewText, bool ErrorShown);

// The balance analysis as its field shows it: five decimals ("100.00000", "99.83000").
QString BalanceAnalysisText(double Value);

// The balance: 100 minus the analyses of every row but BalRow. Above 100 the balance is 0
// and error 65 of file "2" is due once per selection.
struct TChemBalance {
    QString Text;           // the balance analysis field and the balance row
    bool Exceeded = false;  // the others sum above 100
    bool ShowError = false; // error 65 of file "2" now
};
TChemBalance CheckChemAnalysis(const std::vector<TChemRow>& Rows, int BalRow, bool ErrorShown);

// True when the analyses of all rows, the balance row included, read with five decimals (texts
// that are no number skipped), sum to at most 100.
bool ValidateChemistryTotals(const std::vector<TChemRow>& Rows);
inline const char* const kChemTotalWarning = "Warning: The Chemistry Analysis Total exceeded 100%. "
                                             "\rRecalculating the Balance Element...\rClick [OK] to Retry.";

// The record's element list from the rows: a symbol that is not blank, not the balance element,
// not IsComplx, whose text is a number above 0; at most 30, in row order.
void CopyChemistry(const std::vector<TChemRow>& Rows, const QString& Bal, TFenroTuq& Mat);

// ---- the save as values ----

// The name check before a save: blank, or (when name or lot changed) a live duplicate.
struct TNameSanity {
    bool Ok = true;
    QString Mark;
    int Error = 0; // numbered error of file "1"
};
TNameSanity NameSanity(const QString& Name, bool HasChanged,
                       const std::function<bool(const QString&)>& Duplicate);

// The form's fields as texts and choices.
struct TEditFields {
    QString Name, Lot, Quant, FileName, Bquant, DateReceived, Acct, Mtype, ClassCode;
    QString Cost, Ocost, Stcost, Matusc, Punit, Minuse, Unam, Maxuse;
    int SolveForUnits = -1, AvailForUse = -1, Accuracy = -1; // list positions, -1 none
    QString Rank, Po, Reopt, Mrecv, Loc, FurnaceCodes, Tag, Vendor, Bal, Balan, Lname, Comment1, Comment2;
    bool DateChanged = false;
};
// Copies the fields into the record (the chemistry aside); Now is the moment of the save.
void CopyFieldsToRecord(const TEditFields& F, TFenroTuq& Mat, const QDateTime& Now, int DateStyle);

// ---- keys and help topics ----

enum class TFormKey { None, Ignore, Close, Prev, Next, Help, List, Tramp, Composite };
// What a key does in the form (Alt held: ignored; Esc closes only with evtLoadOne and
// evtAlreadyLoadedFocused).
TFormKey FormKeyAction(int Key, Qt::KeyboardModifiers Shift, TEditViewType ViewType);
// The help topic of the focused control (its object name): topic and message file; False when
// the control has none.
bool HelpTopicOf(const QString& Control, TEditMode Mode, TEditViewType ViewType, int& Topic, QString& File);

// Where the form goes after a save by Next (Forward) or Previous: the record after or before
// the one the user was on.
inline int RecordAfterSave(int WasOn, bool Forward) {
    return Forward ? WasOn + 1 : WasOn - 1;
}

class TEditMaterialFrm : public QDialog {
    Q_OBJECT
public:
    explicit TEditMaterialFrm(QWidget* AOwner = nullptr);
    ~TEditMaterialFrm() override;

    // ---- the opening protocol ----
    void EditOne(const QString& Material, const QString& Lot, TEditViewType EditViewType,
                 TFenroTuq* EditOneMaterialRec, bool OneRecSavingFlag);
    TEditMode Mode() const { return FMode; }
    void SetMode(TEditMode Value) { FMode = Value; }
    int MatIndex() const { return FCurrentRecIdx + 1; } // 1-based
    void SetMatIndex(int Value);
    int ChgFieldIdx() const { return FChgFieldIdx; }
    void SetChgFieldIdx(int Value) { FChgFieldIdx = Value; }
    TFenroTuq* OneMaterialItem() const { return FEditOneMaterialRec; }
    TFenroTuq* getMaterialItem() const { return OneMaterialItem(); }
    TEditViewType EditViewType() const { return FEditViewType; }
    TFenroOptions* pEditOptions = nullptr; // not owned

    // ---- state, for the callers and the tests ----
    bool Dirty() const { return FDirtyFlag; }
    void SetDirty(bool Value) { FDirtyFlag = Value; }
    bool EditorLoaded() const { return FEditorLoadedFlag; }
    TFenroTuq* CurrentMaterial() const { return xMat; }
    const TMaterialList& MaterialList() const { return FMaterialList; }
    QString BalanceElement() const { return FBalanceElement; }
    int BalanceRow() const { return Fbal_row; }
    QString DateFormat() const { return sDateFormat; }
    QString StatusText(int Panel) const;
    void SetStatusText(int Panel, const QString& Text);

    // ---- what the form does (public so that the callers' tests can drive it) ----
    TFenroTuq* ShowRecord(int index);
    void ReadOnly(bool Value);
    void materialChange(int iTransCode);
    bool HasChangedMatlLot() const;
    void UpdateMaterialUsageCode();
    bool AccountNrValueValidate(const QString& Value, bool Force);
    bool LocationValueValidate(const QString& Value);
    bool VendorCodeValidate(const QString& Value);
    void Handle_F2_Key();
    // The grid's balance row moves to the element (after the balance element check or F2).
    void MoveBalanceRow(const QString& Element);
    // Row of a symbol in the chemistry grid ("*" after the symbol ignored); 0 when none.
    int _findSymbol(const QString& Symbol) const;
    void _showSpecRange(const QString& Symbol);
    void ShowCompChemAlert(bool Value);
    bool FormCloseQuery();
    bool Save();
    bool PassSanityChecks();
    void CheckChemAnalysis(bool& Valid);
    // The chemistry grid's rows as values (row i of the grid is element i - 1).
    std::vector<TChemRow> ChemRows() const;
    // The rows of the plant's symbols; rows after them hold elements of the record that the
    // plant does not list (read-only, kept at a save).
    int PlantRows() const { return FPlantRows; }
    void ToggleTrampSymbol();
    void BuildComposite();
    void ClearChemValues();
    void PopulateCompositeChemValues(const TFenroTuq& Mat, const QString& BalElement, float BalValue);
    void PopulateBalanceElement(const QString& BalElement, float BalValue);
    QColor _warnChemValue(const QString& Symbol, float Value);

    // ---- moving between records, keys and menus ----
    void GoRecordNo();
    void Next();
    void Prev();
    void PageDown();
    void Handle_F1_Key();
    void UpdateFormSettings();
    int SettingsUpdates() const { return FSettingsUpdates; }
    void mnuAbtOverviewClick();
    void mnuAbtReferenceManualClick();
    void mnuAbtAboutClick();
    void mnuAbtSetupClick();

    // Test hook: called once the show sequence has run (the form is on the screen).
    static std::function<void(TEditMaterialFrm&)> OnShown;

    // ---- the window's parts ----
    QMenuBar* mmMain = nullptr;
    QAction* mnuHelp = nullptr;
    QAction* mnuF2 = nullptr;
    QAction* mnuPageUp = nullptr;
    QAction* mnuPageDown = nullptr;
    QAction* mnuFlagTramp = nullptr;
    QAction* mnuF6BuildComposite1 = nullptr;
    QMenu* mnuAbout = nullptr;
    QAction* mnuAbtOverview = nullptr;
    QAction* mnuAbtReferenceManual = nullptr;
    QAction* mnuAbtAbout = nullptr;
    QAction* mnuAbtSetup = nullptr;
    QAction* mnuEscCancel = nullptr;

    QGroupBox* gbSelectRecord = nullptr;
    QToolButton* sbFirst = nullptr;
    QToolButton* sbPrev = nullptr;
    QToolButton* sbNext = nullptr;
    QToolButton* sbLast = nullptr;
    QSpinBox* seRecordNo = nullptr;
    QLineEdit* edtTotalRecords = nullptr;

    platform::ValidatedEdit* edtMaterialName = nullptr;
    platform::ValidatedEdit* edtLotNumber = nullptr;
    platform::ValidatedEdit* edtFileName = nullptr;
    platform::ValidatedEdit* edtClassCode = nullptr;
    platform::ValidatedEdit* edtAccountNr = nullptr;
    platform::ValidatedEdit* edtMaterialType = nullptr;
    platform::ValidatedEdit* edtActualCost = nullptr;
    platform::ValidatedEdit* edtOptimizationCost = nullptr;
    platform::ValidatedEdit* edtStandardCost = nullptr;
    platform::ValidatedEdit* edtMaterialUsageCode = nullptr;
    QCheckBox* cbCharge = nullptr;
    QCheckBox* cbIntermediate = nullptr;
    QCheckBox* cbFinal = nullptr;
    platform::ValidatedEdit* edtMinSolveUsage = nullptr;
    platform::ValidatedEdit* edtMaxUsage = nullptr;
    QComboBox* cmbAvailforUse = nullptr;
    platform::ValidatedEdit* edtPrintOrder = nullptr;
    platform::ValidatedEdit* edtFurnaceCodes = nullptr;
    platform::ValidatedEdit* edtTagTallyNumber = nullptr;
    platform::ValidatedEdit* edtMaterialDesc = nullptr;
    platform::ValidatedEdit* edtMaterialComment1 = nullptr;
    platform::ValidatedEdit* edtMaterialComment2 = nullptr;
    platform::ValidatedEdit* edtAvailableQuantity = nullptr;
    platform::ValidatedEdit* edtBookQuantity = nullptr;
    platform::ValidatedEdit* edtQuantityReserved = nullptr;
    platform::ValidatedEdit* edtPurchaseOrderNo = nullptr;
    platform::ValidatedEdit* edtReOrderPoint = nullptr;
    platform::ValidatedEdit* dtpDateReceived = nullptr;
    QLabel* lblDateReceivedTime = nullptr;
    platform::ValidatedEdit* edtDateLastUsed = nullptr;
    platform::ValidatedEdit* edtUnitWeight = nullptr;
    platform::ValidatedEdit* edtUnitName = nullptr;
    QComboBox* cmbSolveForUnits = nullptr;
    QComboBox* cmbSolutionAccuracy = nullptr;
    platform::ValidatedEdit* edtMaterialRecovery = nullptr;
    platform::ValidatedEdit* edtLocation = nullptr;
    platform::ValidatedEdit* edtVendorCode = nullptr;
    platform::ValidatedEdit* edtBalanceElement = nullptr;
    platform::ValidatedEdit* edtBalanceAnalysis = nullptr;
    platform::ValidatedEdit* edtZynLicense = nullptr;

    QLabel* lblMaterialName = nullptr;
    QLabel* lblLotNumber = nullptr;
    QLabel* lblFileName = nullptr;
    QLabel* lblClassCode = nullptr;
    QLabel* lblAccountNr = nullptr;
    QLabel* lblMaterialType = nullptr;
    QLabel* lblActualCost = nullptr;
    QLabel* lblOptimizationCost = nullptr;
    QLabel* lblStandardCost = nullptr;
    QLabel* lblMaterialUsageCode = nullptr;
    QLabel* lblMinSolveUsage = nullptr;
    QLabel* lblFurnaceCodes = nullptr;
    QLabel* lblMaterialDesc = nullptr;
    QLabel* lblMaterialComments = nullptr;
    QLabel* lblAvailableQuantity = nullptr;
    QLabel* lblBookQuantity = nullptr;
    QLabel* lblMaterialRecovery = nullptr;
    QLabel* lblLocation = nullptr;
    QLabel* lblVendorCode = nullptr;

    platform::DataGrid* grdChemElements = nullptr;
    QGroupBox* gbPurchaseSpec = nullptr;
    QLabel* lblPurchaseSpecMin = nullptr;
    QLabel* lblPurchaseSpecMax = nullptr;
    QPushButton* bttnOK = nullptr;
    QPushButton* bttnCancel = nullptr;
    QWidget* pnlCompositeChemAlert = nullptr;
    QLabel* pnlCCLine1 = nullptr;
    QLabel* pnlCCLine2 = nullptr;
    QStatusBar* StatusBar1 = nullptr;

public Q_SLOTS:
    void done(int r) override;
    void reject() override { done(mrCancel); }

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void BuildWindow();
    void BindChecks();
    void FormShow();
    void FormActivate();
    void SetFields();
    void Setup();
    void SetupAdding();
    void SetDefaultFieldsAdd();
    void SetupEditing(const QString& AName, const QString& ALot, int AFieldIdx);
    void SetFieldsEdit(const QString& AName, const QString& ALot);
    void SetupViewing();
    void SetupDirtyChange();
    void FindHelpFiles();
    void LoadChemistry();
    void LoadMaterial();
    void SetFocusedField();
    void ShowChemistry(const TFenroTuq& Mat);
    int GetMaterialIndex(const QString& AName, const QString& ALot) const;
    QList<platform::ValidatedEdit*> Edits() const;
    // Shows what a check found on its field; True when the value is accepted.
    bool ApplyCheck(platform::ValidatedEdit* Edit, const TFieldCheck& Check);
    bool lookupSearch(platform::ValidatedEdit* Edit, int Option, bool SearchBox, bool SetBox,
                      QString& Answer);
    void SolveForUnitsChanged(int Index);
    void bttnOKClick();
    void bttnCancelClick();
    bool NameOption() const;
    void bindChemGrid();
    bool FormKeyDown(int Key, Qt::KeyboardModifiers Shift);
    void seRecordNoChange(int Value);
    TEditFields Fields() const;
    int FindMaterial(const QString& AName, const QString& ALot) const;
    // Takes a modal result a save left once its handler is done.
    void TakePendingResult();

    TEditMode FMode = emUndefined;
    int FCurrentRecIdx = 0;
    bool FEditorLoadedFlag = false;
    bool FDirtyFlag = false;
    TEditViewType FEditViewType = evtNormal;
    QString FEditOneMaterial, FEditOneLot;
    TFenroTuq* FEditOneMaterialRec = nullptr; // not owned
    bool FOneRecSavingFlag = false;
    int Fbal_row = 0;
    QString FBalanceElement;
    TFenroTuq* xMat = nullptr; // never owned
    QString FHelpPdf;
    bool FValidationErrorShown = false;
    TMaterialList FMaterialList;
    bool FdtpDateReceivedChanged = false;
    QString FOriginalStartDate;
    int iSelectedCol = 0, iSelectedRow = 0;
    QString sDateFormat;
    bool bElementsChanged = false;
    QString FOriginalName, FOriginalLot;
    // The record a save could not reload its file for (the list is then empty): the next save
    // finds it again by these.
    QString FRetryName, FRetryLot;
    int FChgFieldIdx = 0;
    TPspDatTuq* FCurrentPspItem = nullptr;

    std::unique_ptr<TFenroTuq> FAddRecord; // the defaults of a new record (add mode)
    bool FFilling = false;                 // fields being filled by the program
    bool FNameCheckArmed = false;          // the name's check runs after a key press or paste
    bool FEmptyListReported = false;       // the empty-list box was shown for this list
    bool FShowDone = false;
    bool FInClose = false;
    int FPendingResult = 0; // a modal result set by a save, taken when its handler ends
    QString FComboOld;      // sOldVal of a choice field, stored when it is entered
    int FPlantRows = 0;
    int FSettingsUpdates = 0;
    QMetaObject::Connection FRecordNoChange;
};
