#pragma once
// Small string, number, file and program routines shared by every unit of the suite.
//
// Thread rule: user-interface thread, except the pure string and number routines, which may
// be called from any thread.

#include "platform/Dialogs.h"

#include <QString>
#include <QStringList>
#include <vector>

class QStatusBar;
class QTextEdit;
class QWidget;

// Dialog results, as the callers test them.
constexpr int mrOk = 1;
constexpr int mrCancel = 2;
constexpr int mrAbort = 3;
constexpr int mrRetry = 4;
constexpr int mrIgnore = 5;
constexpr int mrYes = 6;
constexpr int mrNo = 7;

// Fifteen significant digits, the shortest form, "." as the decimal point and an exponent
// written "E20" / "E-5" (7.1 held as a 32-bit float gives 7.09999990463257, 100 gives 100).
QString FloatToStr(double X);

// Removes trailing blanks and control characters (every character up to the space).
QString TrimRight(const QString& S);

// Removes blanks and control characters at both ends (every character up to the space).
QString Trim(const QString& S);
// The folder part of a file name with its trailing "/"; empty for a bare name.
QString ExtractFilePath(const QString& AFileName);
// The letters A to Z lower-cased, nothing else changed.
QString AsciiLowerCase(const QString& S);

// The key comparison of every lookup: equal after trailing blanks and control characters are
// removed from both and the letters A to Z are lower-cased. Leading blanks count.
bool IsSameText(const QString& S1, const QString& S2);

// S with every occurrence of Srch replaced by Replace, left to right and case-sensitive; the
// inserted text is not searched again. An empty Srch leaves S unchanged.
QString ReplaceStr(const QString& S, const QString& Srch, const QString& Replace);
// Line feeds and carriage returns become spaces; the result is trimmed at both ends.
QString RemoveCrLf(const QString& S);
// 1-based position of the first cChr among the first 255 characters of sStr; 0 when absent.
int FindCharInString(const QString& sStr, QChar cChr);
// The first / last min(Chars, length) characters; nothing for Chars <= 0.
QString LeftStr(const QString& S, int Chars);
QString RightStr(const QString& S, int Chars);

// fVal with thousands separators and iDec decimals ("#,##0.00" for 2), halves rounded away
// from zero, separators of the suite's fixed format settings.
QString PrtSngl(float fVal, int iDec);
// StrVal as a number (decimal separator of the fixed format settings, blanks around it
// allowed, an exponent allowed, no thousands separators); DefVal when it does not convert.
double StrToFloatDef(const QString& StrVal, double DefVal);

// The name of the user running the program.
QString GetCurrentUserName();
// The user's local application-data folder.
QString GetUserHomeDir();
// The file's size in bytes; -1 when there is no such file or it is a folder.
qint64 GetFileSize(const QString& AFilename);

// Opens the file with the program for text files; false when the file does not exist, else
// whether the request was accepted.
bool OpenAsTextFile(const QString& AFilename);
// Full path of the program associated with FileName (looked for in DefaultDir when it is a
// bare name); empty when there is none.
QString ShellFindExecutable(const QString& FileName, const QString& DefaultDir);

// Spreads the free width of a bar over its panels: every panel gets its text width + 8 plus
// an equal share (rounded to nearest, halves to even) of what is left; when that share is
// not above 0 nothing changes and the result is false.
bool EqualizePanelWidths(const std::vector<int>& textWidths, int barWidth, std::vector<int>& widths);
// The same for a status bar whose panels are the QLabel widgets added to it, in order; when
// there is no width to share, each panel still takes its text's width (its text + 8).
void EqualizeStatusbarPanels(QStatusBar* sb);

// Ordinal, case-sensitive comparison of List[Index1] with List[Index2] (negative, 0 or
// positive), for sorting with code-unit order.
int StrictAsciiSort(const QStringList& List, int Index1, int Index2);
// Sorts List in that order.
void StrictAsciiSortList(QStringList& List);

// Height in pixels for a rich edit: its number of lines times (text height + external
// leading of AForm's font), plus 8.
int GetRichEditHeight(const QWidget* AForm, const QTextEdit* ARedt);

// Starts a program and waits for it to end, keeping the windows alive; returns its exit code.
// A program that cannot be started gives a message and the result -1. Visibility is kept for
// the callers' sake; windows here open as the program decides.
// FileName holds the program and its arguments, quoted where they contain blanks.
int ExecuteAndWait(const QString& FileName, int Visibility);
// The program FileName with the arguments of CmdLine.
int ExecuteAndWait(const QString& FileName, const QString& CmdLine, int Visibility);
// The program with an argument list.
int ExecuteAndWait(const QString& Program, const QStringList& Args);

// True when S is a number: without "." a whole 32-bit number (blanks in front and a sign
// allowed), with "." a decimal number with "." as decimal point (an exponent allowed).
bool IsNumber(const QString& S);

// Opens FileName with the program associated with it, given FileName as its argument.
// False when the file does not exist, when no program is associated with it (no message)
// or when the program does not start.
bool OpenWithAssociation(const QString& FileName);

