#pragma once
// Routines shared by the record units and the programs: fixed text fields, yes/no letters,
// the three date styles, file copy, backup and delete, starting documents and programs, and
// the directory globals of the running program.
//
// Thread rule: user-interface thread (the pure text and date routines may run anywhere).

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

// ---- directory globals (empty at start) ----
// The running program's user directory, set by each main window at start-up.
extern QString Cur_User;
// The user directory, where zyn.ini is read.
extern QString Zyn_Usr_Dir;
// The home data directory, set when zyn.ini is loaded.
extern QString Zyn_Dat_Dir;
// The help directory, set when zyn.ini is loaded.
extern QString Zyn_Hlp_Dir;
// The executable directory; nothing sets it.
extern QString Zyn_Exe_Dir;

// Stores AStr in a fixed text field of n bytes: converted to Windows-1252 ("?" for a
// character it cannot hold), trailing blanks and control characters removed, filled with
// spaces to n and cut to n.
void SetUniStrIntoCharArr(const QString& AStr, char* ChrArr, int n);
// The same, giving the n bytes.
QByteArray SetUniStrIntoCharArr(const QString& AStr, int n);

// A folder with a trailing "/" (an empty folder stays empty, so that a name appended to it
// stays relative to the current directory).
QString IncludeTrailingPathDelimiter(const QString& Dir);
// Zyn_Usr_Dir / Zyn_Dat_Dir with a trailing delimiter.
QString ZynUsr();
QString ZynDat();

// Opens a document with its associated program, or starts a program without waiting, with
// the parameters AParam (split like a command line, never given to a command interpreter)
// and ADir as working directory; a relative AFilename is looked for in ADir, then on the
// path. True when the request was accepted.
bool ExeNonZyn(const QString& AFilename, const QString& AParam, const QString& ADir);

// ADir followed by AFileNameFmt with its number placeholder ("%1d", "%d", "%2d" ...) filled
// with ALangCode; "%%" is a percent sign.
QString FileNameWithLangVal(const QString& ADir, const QString& AFileNameFmt, int ALangCode);

// A one-letter yes/no field: ADef when blank after trimming, False when the text lower-cased
// is exactly "n", True for anything else (" n" with its blank is True).
bool GetZynBool(const QString& ABoolStr, bool ADef);
// "y" or "n".
QString SetZynBool(bool ABool);
// AStr, or ADef when AStr is blank after trimming.
QString SetDefaultString(const QString& AStr, const QString& ADef);
// AStr trimmed at both ends and filled with spaces to ALen; a longer text is returned whole.
QString PadWithSpaces(const QString& AStr, int ALen);
// PadWithSpaces, then cut to ALen: a fixed-width column.
QString FitToWidth(const QString& AStr, int ALen);

// Writes AMsg to the program log, then shows it in a message box.
void LogAndShow(const QString& AMsg);

// The file's read-only and hidden attributes (platform::faReadOnly, faHidden); 0 when it has
// neither or does not exist.
unsigned GetHiddenorRO(const QString& AFilename);
// Deletes a file, clearing its read-only attribute first. True when there was no such file
// or it was deleted; a failure shows "Error deleting file "<name>": <reason>" and gives False.
bool DeleteAFile(const QString& AFilename);
// Copies a file, replacing the destination. False when there is no source file, when the
// destination cannot be deleted, or when the copy fails (shown as "Error copying file "<from>"
// to "<to>": <reason>").
bool CopyAFile(const QString& AFromFilename, const QString& AToFilename);
// CopyAFile(AFilename, AFilename + ".bak").
bool BackupAFile(const QString& AFilename);

// ---- the date styles: 1 mm/dd/yy (the program form), 2 yy/mm/dd, 3 dd/mm/yy, other as 1 ----

// The date as the number yyyymmdd: 0 when blank; the date read with the fixed format
// settings when it reads; else by position as mm/dd/yy with years 85..99 in the 1900s and
// 00..84 in the 2000s (a part that is not a number counts 0).
int ZynY2k_Date(const QString& ADate);
// A program-form date rewritten in the user's style, by character position.
QString ZynUser_Date(const QString& ADate, int iDateStyle);
// A user-style date rewritten in the program form, by character position.
QString ZynZyn_Date(const QString& ADate, int iDateStyle);
// The date in the program form "mm/dd/yy", whatever the style.
QString ZynZyn_Date(const QDate& ADate, int iDateStyle);
QString ZynZyn_Date(const QDateTime& ADate, int iDateStyle);

// A furnace code as at most two characters: characters 1-2 trimmed, a single character with
// a space in front.
QString FixFce(const QString& sFce);
// A stage set as the three-character mask "CIF": each letter present (either case) in its
// place, a space for each one absent.
QString FixCIF(const QString& sCIF);

// Delphi-style whole-number reading used by the fixed-column files: leading blanks and a
// sign allowed, then digits to the end; ADef otherwise.
int StrToIntDef(const QString& S, int ADef);

// ---- the grade editor's routines ----

// True when the installation's user number (ZynIni.User_Number) is below 50.
bool UserMayChangeGrades();
// The grade-log folder: the zyn.ini setting trimmed, or when blank the first 7 characters of
// the home directory (zyn.ini form, "C:\ZYN\DATA\") + "GLOG"; with CompanyNo > 0 and
// UseCompany its first 8 characters + CompanyNo in three digits; with a trailing delimiter.
// The text is stored back into ZynIni's setting, the folder (on this machine) is made with its
// parents when missing, and returned with a trailing "/".
QString GradeLogDir(int CompanyNo, bool UseCompany);
// A yyyymmdd number as "MM/DD/YY" (characters 5-6, 7-8 and 3-4 of the number written with
// at least 8 digits): 20240315 gives "03/15/24", 0 "00/00/00".
QString YmdText(int D);
// The same; the style is not used.
QString YmdStyleText(int D, int Style);
// A date text in the program form: a whole number is a yyyymmdd number (YmdStyleText), a
// 10-character text goes through TenCharDateText, anything else through ZynZyn_Date.
QString DateTextForStyle(const QString& S, int Style);
// A 10-character date with a 4-digit year as "MM/DD/YY" by character position: style 1
// (MM/DD/YYYY) characters 1-2, 4-5, 9-10; style 2 (YYYY/MM/DD) 6-7, 9-10, 3-4; style 3
// (DD/MM/YYYY) 4-5, 1-2, 9-10; empty for any other style.
QString TenCharDateText(const QString& S, int Style);
