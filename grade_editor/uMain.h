#pragma once
// The grade editor's main window: a menu program. Its creation does the whole start-up
// (program record, installation and plant configuration, messages database, user settings,
// help files, start switches, the user test, the grade files and the sorted grade list); it
// then shows one of four menu levels as a column of buttons, and a button, its letter key or a
// start switch runs one command.
//
// The decisions (start switches, the sorted grade list, menu captions, keys, what a command
// does) are plain functions and a dispatch table that the tests reach without a screen; the
// window binds them to widgets.
//
// Thread rule: user-interface thread.

#include "forms/uZynUtilsLite.h"
#include "uSortedGrades.h"
#include "util/uJxUtils.h"

#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <string>

#include <array>
#include <functional>
#include <map>
#include <optional>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QVBoxLayout;
class TGrdDatTuq;
class TGrdDatTuqs;

// ---- start switches ----

struct TStartSwitches {
    bool help = false;      // "h": help text, then end with code 1
    bool debug = false;     // "debug"
    bool keepOnTop = false; // "KeepOnTop"
    int cmdIdx = 0;         // main-menu command a switch runs at the first activation (1..7)
    bool update = false;    // "fu": the utilities menu, or with "i" an unattended import
    bool import = false;    // "i" (only together with "fu")
};
// The switches of a command line (args without the program name, or with it: it is no switch).
TStartSwitches ParseStartSwitches(const QStringList& args);

// ---- the sorted grade list ----

struct TGradeListWords {
    bool useAltName = false; // custom option 34: the alternate grade name in place of the name
    QString yes;             // site word vc_yes
    QString no;              // site word vc_no
};
// The line of grade g, at position index of the grade collection.
TGradeListLine SortedGradeLine(const TGrdDatTuq& g, int index, const TGradeListWords& words);
// The order of the sorted grade list, the same on every machine: marks and separators before
// digits, digits before letters, letters without regard to case; a line that is the start of
// another comes first.
int CompareGradeLines(const QString& a, const QString& b);
// A key per line whose plain order is that order: sorting many lines compares keys, each
// line's characters classified and folded once.
std::u32string GradeLineSortKey(const QString& line);
// One line per grade not flagged deleted, sorted by the whole line.
TSortedGrades BuildSortedGrades(const TGrdDatTuqs& grades, const TGradeListWords& words);
// The position of the last line whose first field equals Code (trimmed, IsSameText); -1.
int FindGradeListIndex(const TSortedGrades& sortedGrades, const QString& Code);

// ---- menus ----

enum { MenuMain = 0, MenuChange = 1, MenuHistory = 2, MenuUtil = 3 };

// Captions of a level's buttons ("A - Add a Grade" at level 0), placeholders replaced.
QStringList MenuCaptions(int level);
// Title of a level (level 0: the program title).
QString MenuTitle(int level, const QString& programTitle);
// The 0-based command a letter key runs at a level; -1 for none.
int KeyCommand(int level, QChar key);

// What running a command does, as far as the main window decides it.
enum class TCommandTarget {
    None,
    AddGrade,       // grade edit form, add
    DeleteGrade,    // grade edit form, delete
    ChangeOne,      // grade pick list, then the grade edit form
    ChangeAll,      // change-all dialog, then the grade edit form
    CopyGrade,      // copy dialog
    ViewSpecs,      // specification reports
    HistoryByDate,  // history report "d"
    HistoryByGrade, // history report "g"
    HistoryByCode,  // history report "x"
    HistoryByUser,  // history report "u"
    AddRestriction, // sweeps
    DeleteRestriction,
    AddAim,
    DeleteAim,
    ExportGrades,
    ImportGrades,
};

struct TCommandStep {
    bool userTest = false;           // refused (error 55 of file "3") unless the user may change grades
    std::optional<int> showLevel;    // the menu level to show
    TCommandTarget target = TCommandTarget::None;
};
// The step of command no (1-based) at a menu level.
TCommandStep CommandStep(int level, int no);
// The name of a target, for messages.
QString TargetName(TCommandTarget t);

// ---- the window ----

class TfMain : public QMainWindow {
    Q_OBJECT
public:
    // args: the command line without the program name.
    explicit TfMain(const QStringList& args, QWidget* parent = nullptr);
    ~TfMain() override;

    // Loads grdptr.tuq and, when that loaded, grddat.tuq from the home directory.
    bool LoadLodrexTuq();
    // Rebuilds the sorted grade list from the grades in memory.
    void LoadSortedGrades();
    void RunMenuCommand(int Index);
    void ShowMenuLevel(int Level);
    int FindGradeListIndex(const QString& Code) const;
    void ApplyUserSettings();

    // The program asked to end during its creation (help switch, refused user): the window
    // is not to be shown. The exit code goes through the exit hook.
    bool EndRequested() const { return m_endRequested; }

    // Handlers of the commands whose windows are built elsewhere; a target without a handler
    // says so in a message box.
    using TTargetHandler = std::function<void(TfMain&)>;
    static void SetTargetHandler(TCommandTarget t, TTargetHandler h);
    // The exit code of the unattended import (start switches "fu" and "i"); 0 unless set.
    void SetUnattendedExitCode(int code) { m_unattendedExit = code; }

    // State the tests read.
    int MenuLevel() const { return iMnuLvl; }
    // The level the next ShowMenuLevel of a sub-level keeps (a sweep that reports false goes
    // back to the utilities).
    void SetMenuLevel(int Level) { iMnuLvl = Level; }
    int CommandIndex() const { return iMnuIdx; }
    int StartCommand() const { return iCmdIdx; }
    const TSortedGrades& SortedGrades() const { return m_sortedGrades; }
    QStringList ButtonCaptions() const;
    QString TopTitle() const;
    QString StatusText(int panel) const;
    bool HelpMenuVisible() const;
    bool ManualMenuVisible() const;
    const TStartSwitches& Switches() const { return m_switches; }

    // The first activation's work (start-up log, status bar, clock, start switch). Runs once.
    void FirstActivation();
    // The menu button that has the keyboard focus; null when the focus is elsewhere.
    QWidget* FocusedMenuButton() const;

    // The client area's minimum size (below the menu bar).
    static constexpr int MinClientWidth = 500;
    static constexpr int MinClientHeight = 430;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void btgTOCButtonClicked(int index);
    void btnCancelClick();
    void mnuAbtAboutClick();
    void mnuAbtManualClick();
    void tmrClockTimer();
    void RunTarget(TCommandTarget t);
    void RequestEnd(int code);
    // The keyboard focus goes to the first button of the menu column.
    void FocusMenu();
    void UpdateMinimumSize();
    void RestoreWindowState();
    void SaveWindowState();

    bool bStartup = true;
    QString FHelpPdf;
    int iMnuIdx = 0;
    int iMnuLvl = 0;
    int iBtnCnt = 7;
    int iCmdIdx = 0;
    bool m_endRequested = false;
    int m_unattendedExit = 0;
    TStartSwitches m_switches;
    TSortedGrades m_sortedGrades;

    QLabel* pnlTop = nullptr;
    QWidget* pnlMenu = nullptr;
    QVBoxLayout* btgLayout = nullptr;
    QButtonGroup* btgTOC = nullptr;
    QGroupBox* gpbProceed = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnOk = nullptr;
    QAction* mnuAbout = nullptr;
    QAction* mnuAbtManual = nullptr;
    QAction* mnuF10 = nullptr;
    std::array<QLabel*, 7> SB{};
    QTimer tmrClock;
};

// The one main window of the running program (set by its creation).
extern QPointer<TfMain> fMain;
