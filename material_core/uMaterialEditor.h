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

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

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
};
