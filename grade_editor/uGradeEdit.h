#pragma once
// The grade edit form: the one window in which a grade is added, changed or deleted, and in
// which the sweeping changes of aims and restrictions run. A modal dialog with a header line,
// a page control of 17 pages (each with one data grid), a footer with "Exit" and "&Proceed",
// a status bar and a main menu.
//
// Pages, numbered 1 to 17 as the tab table of iLodrex: 1 general information, 2-4 comments,
// 5-7 aims, 8-10 restrictions (charge, intermediate, final), 11 company specifications,
// 12 scrap profile, 13 code and name of all grades, 14 other fields of all grades, 15 delete,
// 16 and 17 the sweeps of restrictions and aims. Pages 13 to 17 never show a tab button.
//
// Execute (mode "a" add, "c" change, "d" delete; a request word choosing the pages; a stage
// mask) opens the form; each page's grid is filled from the grade record (EditGrade, a
// grade of the global collection, edited in place) or from the main window's sorted grade
// list when the page is shown. What each grid offers per cell is uGradeEditRules, what an
// edit does (validation, the end of an edit, Del boxes, keys, the F2 lists) uGradeEditCells;
// the grid handlers ask those rules by the active page and apply their outcomes. A refused
// cell leaves its message pending (ValErr) until the edit-done handler reports it (ZynErr).
//
// A grade appended for an add and never saved leaves the collection again when the form
// closes, however it closes.
//
// Thread rule: user-interface thread.

#include "uSortedGrades.h"
#include "uGradeEditCells.h"
#include "uGradeEditRules.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <set>
#include <vector>

class QAction;
class QFrame;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QStatusBar;
class QVBoxLayout;
class TGrdDatTuq;
class TPageControl;
class TfMain;
namespace platform {
class DataGrid;
struct CellLook;
} // namespace platform

// The items of a sweep and its walk over the grades (uGradeSweep).
struct TSaveRestriction;
struct TSaveAim;
namespace gradesweep {
class TSweep;
}

// The main window's sorted grade list: field Field of line Line; empty outside the list.
QString GradeListField(const TSortedGrades& sortedGrades, int Line, int Field);
// The grade collection's entry that line Line names in its field 12; nullptr when the line
// is outside the list or the number outside the collection.
TGrdDatTuq* GradeOfListLine(const TSortedGrades& sortedGrades, int Line);
// The line of the sorted grade list that names grade (by its place in the collection); -1
// when none does.
int ListLineOfGrade(const TSortedGrades& sortedGrades, const TGrdDatTuq* grade);

// The pending validation error: set when a check refuses a cell, reported (ZynErr) and cleared
// by the edit-done handler.
struct TValErr {
    bool trigger = false;
    int ErrMsg = 0;
    QString ErrFile;
};
extern TValErr ValErr;
void SetValErr(int ErrMsg, const QString& ErrFile);

class TfrmGradeEdit : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGradeEdit(QWidget* owner = nullptr);
    ~TfrmGradeEdit() override;

    // Opens the form modally; true when it closed with the OK result. A request word the
    // form does not know, or a list line that names no grade, opens nothing (false).
    bool Execute(int GradeIdx, const QString& Mode, const QString& What, const QString& CIF);
    // Execute up to showing the form: the mode, the grade and the pages. False when the form
    // would not open.
    bool PrepareExecute(int GradeIdx, const QString& Mode, const QString& What, const QString& CIF);
    // The first activation's work (the layout, the clock, the first page loaded and
    // focused); runs once.
    void FirstActivation();

    // ---- pages and grids ----
    void SetTabsForRequest(const QString& What, const QString& CIF);
    // Fills the active page (iTabIdx) and marks it unchanged.
    void LoadTab();
    void PrepareGrid(platform::DataGrid* grid);
    void FinishGrid(platform::DataGrid* grid);
    void SetChanged(bool flag);
    void SetTabCaptions();
    void SetMenusForTab();
    void FocusTabGrid();
    // The count of aims (or company specifications) loaded: source "mix", "int", "tap" or
    // "spc".
    int LoadAimsGrid(platform::DataGrid* grid, const QString& source);
    void LoadRestrictionRow(int i);
    void SetRestrictionType(int row, QChar letter);
    void SetRestrictionLimits(int row, float rmin, float rmax, const QString& code);
    platform::DataGrid* Grid(int tab) const;
    platform::DataGrid* ActiveGrid() const { return Grid(iTabIdx); }
    QWidget* Sheet(int tab) const;
    QLabel* CountLabel(int tab) const;
    // Copies tab TabNo into the grade in work and, when that changed the grade, stamps its
    // change date, writes the grade files, the change log and rebuilds the main window's
    // list; the tab then loses its " *". False when the files could not be written: the
    // grade in memory is put back as it was, the lines of this save are dropped and the tab
    // stays marked, so that a later Proceed tries again.
    bool SaveTab(int TabNo);
    // The Proceed step: with a one-page request ("n", "1", "2", "3", "del", "u") saves the
    // tab when it is marked and closes with OK (a sweep "u" stays open); otherwise saves and
    // moves to the next (Forward) or previous visible tab, moving to the next or previous
    // grade of the sorted list when the move wraps round. A save that fails moves nowhere.
    void MovePage(bool Forward);
    // Saves a marked tab, then (requests other than "one") moves CurrentListIdx by one in
    // the sorted grade list, wrapping round, and makes that grade the grade in work. False
    // when the save failed.
    bool MoveGrade(bool Forward);
    // "Exit": unwritten change lines are dropped, the main window reads the grade files
    // again, and the form closes with OK without a question. Edits of the active tab that
    // were not saved are lost.
    void CloseEditor();
    // Whether the active tab may be left (tab 1 needs a code; reported) and, when it is
    // marked, its save went through.
    bool LeaveActiveTab();
    // Makes tab the active page (no saving) and loads it.
    void ShowTab(int tab);
    // The closing question: true when the form may close. Esc, "<Esc>-Cancel" and the
    // window's close button ask it (reject).
    bool CloseQuery();
    // The window caption "ggggg Edit" / "ggggg Add" in the program's caption form.
    QString CaptionText() const;

    // ---- cell editing (the grids' validate, edit-done, check-box and key handlers) ----
    void GridCellValidate(int ACol, int ARow, QString& Value, bool& Valid);
    void GridEditCellDone(int ACol, int ARow);
    void GridCheckBoxChange(int ACol, int ARow, bool State);
    void GridKeyDn(int& Key, Qt::KeyboardModifiers Shift);
    // The menu commands: F1 the help topic of the current cell, the Page keys posted to the
    // grid (tabs 1 to 11 and 15), F4 the open limits of an aim, the overview of the tab, F10
    // the program's quit question.
    void mnuF1Click();
    void mnuPgKey(bool Down);
    void mnuF4OeachClick();
    void mnuAbtOverviewClick();
    void mnuF10Click();
    // F6: an empty aims grid (or the company specifications) filled from the aims of a stage
    // (or the company specifications) the user chooses; nothing reaches the grade until the
    // tab is saved.
    void mnuF6LoadAimsClick();
    // The company-specification grid filled from the aims of source ("mix", "int", "tap").
    void LoadSpecsFromAims(const QString& source);
    // The delete tab's search: the first cell holding the box's text (Enter, "Go"), the
    // next one (Alt+F3).
    void SearchDelete();
    void SearchDeleteNext();
    // "F2 - List": the pick list of the current cell.
    void mnuF2ListClick();
    // The list of a restriction name by its type letter: the pick goes into column nameCol of
    // the row (a class's control method into ctrlCol) and the cell's editor opens.
    bool PickRestrictionName(int row, int nameCol, int ctrlCol, QChar type);
    // What the cell rules know of the plant and the grade in work.
    gradeedit::TPlantData PlantData() const;
    // The active grid's texts.
    TCellTable GridTexts() const;
    // Rows of tabs 13 and 14 edited since the tab was loaded (the save changes only these).
    std::set<int> ModifiedRows;
    // Steps other parts of the form fill: the Proceed step (Page keys at the grid's edges),
    // the next sweep step (posted while a sweep step is in work), the next match of the
    // delete tab's search text (Alt+F3).
    std::function<void(bool Forward)> MovePageStep;
    std::function<void()> PostSweepStep;
    // Saving tab 16 (restrictions) or 17 (aims) starts the sweep of that tab; the sweep writes
    // its own files, so its result never makes the save write anything.
    std::function<bool(int TabNo)> StartSweep;
    std::function<void()> FindNextDelete;

    // ---- state ----
    bool bChanged = false;
    bool bStartup = true;
    bool bQuit = false;
    QString cChgRequest;
    int iTabIdx = 0;
    QStringList EleSL;
    QString DefBal;
    QString sUserDTFormat;
    int CurrentListIdx = -1;
    TGrdDatTuq* EditGrade = nullptr;
    QString MorT;
    QString cUtilFamily;
    TSaveRestriction* SaveRestriction = nullptr;
    std::unique_ptr<std::vector<TSaveRestriction>> aRestrictions;
    TSaveAim* SaveAim = nullptr;
    std::unique_ptr<std::vector<TSaveAim>> aAims;
    QString AddDelReq;
    int RestrictionIdx = 0;
    int AimIdx = 0;
    bool bVerify = false;
    int SaveCnt = 0;
    QString res_request;
    // ---- sweeps (uGradeSweep.cpp) ----
    // Opens the form for a sweep: Mode "r" restrictions or "a" aims, What "a" add or "d"
    // delete, bFamily asks for a family first, mrt the stage ("mix", "int", "tap", "all").
    // True when the form closed with the OK result.
    bool ExecuteUtil(const QString& Mode, const QString& What, bool bFamily, const QString& mrt);
    // ExecuteUtil up to showing the form; false when the family prompt was cancelled.
    bool PrepareExecuteUtil(const QString& Mode, const QString& What, bool bFamily, const QString& mrt);
    // Run by the save of tab 16 or 17 (Finished): the apply question, the items, the first
    // step. Always false (a sweep writes its own files).
    bool StartRestrictionSweep();
    bool StartAimSweep();
    // The next item, stage and grade shown in the grid; the step message posted, or, with
    // verification, awaited from the verify cell's edit.
    void NextRestrictionSweepStep();
    void NextAimSweepStep();
    // The item in work applied to the grade in work (a "no" verify answer skips it), then the
    // next step.
    void AddSweepRestriction();
    void DeleteSweepRestriction();
    void AddSweepAim();
    void DeleteSweepAim();
    // The step message: the grid repainted, then after SweepPauseMs the step applied.
    void SweepStepMessage();
    bool AimElementExists(const QString& Element) const;
    bool SpecElementExists(const QString& Element) const;
    int SweepPauseMs = 350;
    std::unique_ptr<gradesweep::TSweep> Sweep;

    // The grade appended by an add has been written to the files (set by the save); until
    // then it leaves the collection when the form closes.
    bool bAddedGradeSaved = false;

    // ---- controls ----
    QMenuBar* MainMenu = nullptr;
    QAction* mnuF1 = nullptr;
    QAction* mnuPgUp = nullptr;
    QAction* mnuPgDn = nullptr;
    QAction* mnuF2List = nullptr;
    QAction* mnuF4Oeach = nullptr;
    QAction* mnuF6LoadAims = nullptr;
    QMenu* mnuAbout = nullptr;
    QAction* mnuAbtOverview = nullptr;
    QAction* mnuAbtManual = nullptr;
    QAction* mnuAbtAbout = nullptr;
    QAction* mnuAbtUserSetup = nullptr;
    QAction* mnuF10 = nullptr;
    QAction* mnuEsc = nullptr;

    QLabel* pnlHeader = nullptr;
    QFrame* pnlMain = nullptr;
    TPageControl* pcGradeEditing = nullptr;
    std::array<QWidget*, gradeedit::TabCount + 1> ts{};
    std::array<platform::DataGrid*, gradeedit::TabCount + 1> asg{};
    std::array<QLabel*, gradeedit::TabCount + 1> lblRecords{}; // the count label of each tab (16, 17 none)

    QWidget* pnlGradeChangeDates = nullptr;
    QLabel* lblDateCreated = nullptr;
    QLabel* lblDateStyle = nullptr;
    QLabel* lblDateLastChanged = nullptr;
    QLabel* lblTimesChanged = nullptr;
    QLabel* lblGenRecordNum = nullptr;

    QFrame* pnlTabTop = nullptr;
    QLabel* lblGradeCode = nullptr;
    QLabel* lblGradeName = nullptr;
    QLabel* lblRecordNum = nullptr;
    QWidget* pnlBalEle = nullptr; // holds lblBalEleLabel and lblBalEle
    QLabel* lblBalEleLabel = nullptr;
    QLabel* lblBalEle = nullptr;

    QLabel* lblSearchLabel = nullptr;
    QLineEdit* eDeleteSearch = nullptr;
    QPushButton* bSearch = nullptr;
    QLabel* lblTotalRecsDeleted = nullptr;
    QLabel* lblTotalRes = nullptr;
    QLabel* lblTotalAim = nullptr;

    QWidget* pnlFooter = nullptr;
    QGroupBox* gpbProceed = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnOk = nullptr;
    QStatusBar* SB = nullptr;
    QTimer tmrClock;

    // Names used by the other units of the form.
    platform::DataGrid* asgGradeInfo() const { return asg[1]; }
    platform::DataGrid* asgDeleteGrade() const { return asg[15]; }

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

public:
    void reject() override;
    void done(int r) override;

private:
    void BuildControls();
    void BuildSheet(int tab, const QString& caption);
    void BindGrid(platform::DataGrid* g, int tab);
    void FormResize();
    void tmrClockTimer();
    // Moves pnlTabTop (and on the aims pages the balance element) onto the active sheet.
    void PlaceTabTop();
    void LoadGeneral();
    void LoadComments();
    void LoadAims();
    void LoadRestrictions();
    void LoadCompanySpecs();
    void LoadScrap();
    void LoadCodeName();
    void LoadChgFunction();
    void LoadDelete();
    void LoadSweep();
    void GiveUpUnsavedAdd();
    gradeedit::TCellState CellState(int col, int row) const;
    TSortedGrades SortedGrades() const;
    QString SiteWord(const QString& name) const;

    // Grid handlers (all grids; they decide by the active page).
    void GridGetAlignment(int ARow, int ACol, Qt::Alignment& HAlign);
    void GridGetEditorType(int ACol, int ARow, platform::EditorType& AEditor);
    void GridGetEditorProp(int ACol, int ARow, platform::EditorProps& Props);
    void GridGetFloatFormat(int ACol, int ARow, bool& IsFloat, QString& FloatFormat);
    void GridGetCellColor(int ARow, int ACol, bool Selected, platform::CellLook& Look);
    void GridCanEditCell(int ARow, int ACol, bool& CanEdit);
    void GridCanAddRow(bool& CanAdd);
    void GridAutoAddRow(int ARow);
    void GridSelectCell(int ACol, int ARow, bool& CanSelect);
    void GridCellsChanged(const QRect& R);

    // Sweeps.
    bool startSweep(bool aims);
    void nextSweepStep();
    void applySweepStep();
    void postSweepMessage();
    void finishSweep();
    void syncSweep();
    bool m_sweepStepPending = false;

    QString m_mode;
    bool m_appendedGrade = false;
    bool m_closing = false;
    std::array<QVBoxLayout*, gradeedit::TabCount + 1> m_topSlot{};
    std::array<QHBoxLayout*, gradeedit::TabCount + 1> m_bottomRow{};
};

// Registers the grade edit form as the handler of the main window's add, delete, change-one
// and change-all commands.
void RegisterGradeEditHandlers();
// The request word and stage-mask source of a change-all choice (0 to 17): the mask is the
// plant's ("plant"), the user's choice ("ask") or three blanks ("blank").
struct TChangeAllRequest {
    QString What;
    enum class Mask { Plant, Ask, Blank } mask = Mask::Plant;
};
TChangeAllRequest ChangeAllRequest(int iChoice);
