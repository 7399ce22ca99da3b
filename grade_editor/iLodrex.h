#pragma once
// The grade editor's vocabulary: the texts of the main window's four menu levels, the tab
// table of the grade edit form, and the number texts of its validation and reports.
// "ggggg" in a text stands for the plant's word for a grade (FixMsg replaces it).

#include <QString>

#include <vector>

// One entry of a menu or tab table.
struct TGradd {
    QString sTitle;    // button caption or tab caption
    int iGrdCols = 0;  // grid columns of a tab (0 in menu entries)
    QString sColHdrs;  // column headers of a tab as comma text (empty in menu entries)
    QString sShortCut; // key letter of a main-menu entry
};

// The tables, indexed from 1 (entry 0 is an empty placeholder).
const std::vector<TGradd>& MainMenuTable();    // 7 entries
const std::vector<TGradd>& ChangeMenuTable();  // 2 entries
const std::vector<TGradd>& HistoryMenuTable(); // 4 entries
const std::vector<TGradd>& UtilMenuTable();    // 6 entries
const std::vector<TGradd>& TabTable();         // 19 entries

// "0." followed by Decimals zeros, left-padded with blanks to 16 characters (a longer text
// whole). With no decimals the number is written without a decimal point.
QString NumText(int Decimals, float X);
// A recovery percentage in 6 characters: two decimals, without ".00" or a last "0".
QString RecoveryText(float X);
// A constraint percentage: five decimals in 9 characters, trailing zeros removed back to the
// fourth character.
QString ConstraintText(float X);

// Fixed-point text of a number with half-way cases rounded away from zero.
QString FormatFixed(double X, int Decimals);
// The same text written into buf (room for 32 characters) for the numbers reports write by
// the thousand (below a million, at most 8 decimals): its length; -1 for any other number,
// which FormatFixed writes.
int FormatFixedChars(double X, int Decimals, char* buf);

// ---- the grade in work, shared by the grade edit form and the grade change log ----

// "a" add, "c" change (also in sweeps), "d" delete; " " while no function runs.
extern QString GradeEditMode;
// Code and licence plate of the grade being changed.
extern QString GradeLogCode;
extern QString GradeLogLic;
// A reason is asked with the next logged change (set when a grade is opened for a change).
extern bool GradeLogAskReason;
