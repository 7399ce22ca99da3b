#pragma once
// What the material edit form shows for a record and the defaults of a new record, as plain
// routines: the form (uMaterialEditor) puts the texts into its fields.
//
// Thread rule: user-interface thread.

#include "dmFenro.h"
#include "records/uFenroTuq.h"

#include <QDate>
#include <QString>

class TDirectTuq;

struct TMaterialShown {
    QString Name, Lot, Mtype;              // right-trimmed
    QString FileName, Acct, ClassCode;     // trimmed, empty for "DUMMY"
    QString AvailQty, BookQty, ReservedQty; // the inventory display pattern
    QString ActCost, OptCost, StdCost;     // ZynFloatStr
    QString MinSolve, MaxUsage, Recovery, UnitWeight; // "#,###,##0.##"
    QString DateRecd, TimeRecd;
    QString DateLast, Po, LicNo, Bal;      // as stored
    QString Vendor, Loc, PrintOrder, Tag, Unam, Matusc; // trimmed
    QString Description, Comment1, Comment2;            // right-trimmed
    QString FurCodes;
    float Balan = 0, Reopt = 0;
    bool Charge = false, Intermediate = false, Final = false;
    // Choice positions: 0 Yes, 1 No, -1 no choice; the accuracy's list position, -1 no choice.
    int SolveForUnits = -1;
    int AvailForUse = -1;
    int Accuracy = -1;
};

// AccuracyChoices is the number of choices of "Solution Accuracy" (4).
TMaterialShown MaterialShown(const TFenroTuq& Mat, const TInvQtyOpt& InvQty, int DateStyle,
                             int AccuracyChoices = 4);

// The defaults of a new record from the plant configuration; Rec is a record the form owns
// (the shared material collection is not touched). Today is written in the program form.
void SetDefaultFieldsAdd(TFenroTuq& Rec, const TDirectTuq& Dir, const QDate& Today, int DateStyle);
