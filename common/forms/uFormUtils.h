#pragma once
// Uniform form dressing, opening a help file and the texts of the status bar.
//
// Status bars: a status bar of the suite is a QStatusBar whose panels are QLabel widgets
// added to it in order (TStatusPanels::Add makes them); panel i is the i-th of those labels.
// Panel texts (UpdateStatusBar):
//   0 "Pgm: <text>"   1 "User: <name> (<number>)"   2 "ZYN ver. 12.9"   3 "Brixwell Ind"
//   4 "File Ver. <text>"   5 "S/N: <number>"   6 "<text>   " (the clock)
//
// Uniform dressing (SetUniformForm) of the widgets placed directly on a form:
// - a grid (QTableView, QTableWidget): grey current cell (RGB 128,128,128), columns sized
//   by the user and never stretched, and arrow keys that skip cells which cannot be edited
//   (only in a grid that edits at all); the suite's data grid (platform::DataGrid) also takes
//   the selection colours of zyn.ini (High_Bkg behind, High_Chr for the text; the defaults
//   cyan on black when zyn.ini is not loaded), the grey for its current cell in a whole-row
//   selection, and steps over cells that cannot be edited with every cursor key;
// - any other widget takes the form's font (a widget that needs a font of its own sits in a
//   container) and the application's hint time-out; a frame named "pnlMain" (any letter
//   case) gets a raised 5-pixel border with 5 pixels inside it, a widget named "pnlLeft" a
//   minimum width of 2.
//
// Thread rule: user-interface thread.

#include <QString>
#include <QTimer>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QStatusBar;
class QTableView;
class QWidget;

// ---- shown hook ----

// Calls hook(*w) once the show under way has finished (tests drive modal windows through
// such hooks); the hook is taken as it is now. Nothing when there is no hook.
template <class W> void CallWhenShown(W* w, const std::function<void(W&)>& hook) {
    if (!hook) return;
    QTimer::singleShot(0, w, [w, hook] { hook(*w); });
}

// ---- busy cursor ----

// Shows the hourglass for its lifetime (nothing without a GUI application, as in tools).
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool m_set = false;
};

// ---- button row ----

// The usual foot of a dialog: a stretch, then the OK button (object name btnOK, "&OK" unless
// the window names it otherwise) and the Cancel button (btnCancel, "&Cancel"), parented to
// parent. The caller places the layout, wires the buttons and sets which one is the default.
struct TOkCancelRow {
    QHBoxLayout* layout = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};
TOkCancelRow MakeOkCancelRow(QWidget* parent, const QString& okText = QStringLiteral("&OK"),
                             const QString& cancelText = QStringLiteral("&Cancel"));

// ---- hints ----

// How long a tool tip stays, in milliseconds (-1: Qt decides); ApplySettings sets it.
int HintHidePause();
void SetHintHidePause(int ms);
// Gives frm and every widget inside it the application's hint time-out.
void ApplyHintHidePause(QWidget* frm);

// ---- uniform dressing ----

// SetUniformForm on every window of the application (pop-up menus and tool tips aside).
void SetUniformAllForms();
void SetUniformForm(QWidget* frm);
// The grid part of the dressing (also for a grid that is not placed directly on a form).
void SetUniformGrid(QTableView* grid);

// The cell an arrow key reaches when cells that cannot be edited are skipped: from (row,
// col) step by (dRow, dCol) to the first editable cell; nothing when none lies that way.
std::optional<std::pair<int, int>> NextEditableCell(int rows, int cols, int row, int col, int dRow, int dCol,
                                                    const std::function<bool(int, int)>& editable);

// ---- help ----

// The help viewer's arguments for a help file: "-I", topic, file for a ".hlp" file with a
// non-blank topic; "-mapid", iMapId, file for a ".chm" file with iMapId above 0; else the
// file alone. The kind is the file's extension, letter case ignored.
QStringList HelpViewerArgs(const QString& sHlpFile, const QString& sTopic, int iMapId);
// Opens a help file with the program associated with it, passing HelpViewerArgs; a file
// with no associated program is opened as a document. A missing file is looked for again
// in the help directory of zyn.ini, reloaded from the current directory; when it is not
// there either nothing happens. False when nothing was opened.
bool ShowHlp(const QString& sHlpFile, const QString& sTopic, int iMapId);

// ---- status bar ----

struct TStatusPanels {
    // Adds count panels (QLabel, sunken frame) after the existing ones; returns them.
    static QList<QLabel*> Add(QStatusBar* sb, int count);
    // The panels in order.
    static QList<QLabel*> Panels(const QStatusBar* sb);
    static int Count(const QStatusBar* sb);
    // Panel i; null when the bar has no such panel.
    static QLabel* Panel(const QStatusBar* sb, int i);
};

// The text of status-bar panel iPanel (see above); nothing for another index.
std::optional<QString> StatusPanelText(int iPanel, const QString& sValue, int iValue);
// Puts that text on the panel; a missing panel or another index changes nothing.
void UpdateStatusBar(QStatusBar* SB, int iPanel, const QString& sValue, int iValue);
// The same with sValue + "." + sValue2 and the number 0.
void UpdateStatusBar(QStatusBar* SB, int iPanel, const QString& sValue, const QString& sValue2);
// Panels 0 to 5 of Target take the text, width, alignment and frame of Source's panels
// (panel 6, the clock, stays); panels one of the bars lacks are left alone.
void CopyStatusBar(const QStatusBar* Source, QStatusBar* Target);
