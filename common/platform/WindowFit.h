#pragma once
// Window sizes and readable texts.
//
// The windows' sizes, column widths and panel widths are given in pixels measured for an
// 8-point Windows font (average character width 5.5 pixels over the alphabet, text height 13
// pixels at 96 dpi). On this desktop they are scaled by the ratio of the widget's own font to
// that one, so that they keep their proportions and hold their texts:
//   ScaledX / ScaledY     a width / height in those pixels for a widget's font;
//   FitWindow             a top-level window takes the scaled size, grows to what its layout
//                         needs (texts whole) and stays on the screen; it keeps doing so when its
//                         font or contents change later (user settings, status texts).
//
// UnreadableTexts names every text of a window that shows less than its whole self (a label,
// button, check box, radio button, group title, heading section, status panel or menu title)
// and a window that reaches past its screen. With the environment variable
// ZYN_READABILITY_LOG naming a file, every window the program shows is checked when it has
// been shown and again when it is hidden; each window is logged as "window: <title>" and
// each finding as "CLIPPED <title>: <what>".
//
// Thread rule: user-interface thread.

#include <QSize>
#include <QStringList>

class QFont;
class QWidget;

namespace platform {

// The ratios of font f to the 8-point font the pixel sizes were measured in (never below 1:
// a window keeps at least the size it was given).
double FontScaleX(const QFont& f);
double FontScaleY(const QFont& f);
int ScaledX(const QWidget* w, int px);
int ScaledY(const QWidget* w, int px);

// Sizes top-level window w from the size given in 8-point pixels (see above); fixed: the
// user cannot resize it.
void FitWindow(QWidget* w, QSize given, bool fixed = false);
// The size FitWindow gives: given scaled for w's font (an empty size: w's own size hint), at
// least what w's layout needs, at most the available area of w's screen.
QSize FittedSize(const QWidget* w, QSize given);

// Every text of window w (and its children) that shows less than its whole text, and the
// window itself when it reaches past its screen; one line each.
QStringList UnreadableTexts(const QWidget* w);

} // namespace platform
