#pragma once
// Window styles, the two-button layout of the small windows, and command-line switches.
//
// Window styles are the names the suite has always stored: "fsNormal", "fsMDIChild",
// "fsMDIForm", "fsStayOnTop". On Qt a window is "fsStayOnTop" when it has the flag
// Qt::WindowStaysOnTopHint, "fsMDIChild" when it sits in a QMdiSubWindow, "fsMDIForm" when
// it is a QMainWindow around a QMdiArea, else "fsNormal". Only the stay-on-top flag can be
// set or cleared on an existing window: setting any other style clears it.
//
// The style list remembers one style per window class (class name, "=", style name), so
// that a window forced to normal (to let a help window come in front) gets its style back.
//
// Thread rule: user-interface thread.

#include "platform/Dialogs.h"
#include "util/uJxUtils.h"

#include <QString>
#include <QStringList>

class QGroupBox;
class QWidget;

enum class TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };

// "fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop".
QString FormStyleName(TFormStyle style);
// The style of a stored name: exact, case-sensitive; anything else is fsNormal.
TFormStyle FormStyleFromName(const QString& name);
TFormStyle FormStyleOf(const QWidget* frm);
// Sets or clears the stay-on-top flag (a visible window stays visible).
void SetFormStyle(QWidget* frm, TFormStyle style);

// The form's style name.
QString GetStyleName(const QWidget* frm);
// Stores the form's style name under its class name (replacing an earlier entry), sets the
// form to normal and refreshes it.
void SaveFormStyle(QWidget* frm);
// Puts back the style stored under the form's class name; nothing when none is stored (or
// the stored name is blank).
void RestoreFormStyle(QWidget* frm);
// The style list, one "ClassName=StyleName" line per class.
QStringList& FormStyleList();

// ---- the two-button layout ----

// The geometry LayoutButtonPair works on.
struct TButtonPairGeometry {
    int width1 = 0, height1 = 0, left1 = 0;
    bool visible1 = true;
    int width2 = 0, left2 = 0;
    bool visible2 = true;
    int boxWidth = 0, boxHeight = 0;
    bool boxVisible = true;
    int top = 0; // of both buttons
};
// Both buttons shown: the box is their widths + 15 wide, button 1 at its left edge, button 2
// at its right edge. One shown: the box is as wide as that button, which sits at the left
// edge. None: the box is hidden. The buttons are centred in the box's height.
TButtonPairGeometry LayoutButtonPair(TButtonPairGeometry g);
// The same on widgets (the box holds the buttons without a layout). The windows pass their
// "Exit" button as Btn1 and their "&Proceed" button as Btn2.
void LayoutButtonPair(QWidget* Btn1, QWidget* Btn2, QGroupBox* Box);

// ---- command line ----

// True when one of args (the command line without the program's name) is "-" or "/"
// followed by Name, letter case ignored.
bool FindSwitch(const QStringList& args, const QString& Name);
// The same on the running program's command line (its name left out).
bool FindSwitch(const QString& Name);

// ---- message boxes over a styled window ----

// The buttons of FormMessageDlg.
enum class TMsgDlgButtons { Ok, YesNo, AbortRetryIgnore };
// Shows a message box while Form is set to the normal window style (a stay-on-top window
// would hide it), then puts Form's style back, also when the box throws. The result is
// mrOk, mrYes / mrNo or mrAbort / mrRetry / mrIgnore. HelpCtx is kept for the callers; the
// boxes have no help button.
int FormMessageDlg(QWidget* Form, const QString& Msg, platform::MsgKind DlgType, int HelpCtx,
                   TMsgDlgButtons Buttons);
