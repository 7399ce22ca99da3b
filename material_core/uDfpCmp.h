#pragma once
// Formula evaluation: the results of the formula file's formulas on one material, stored in
// the material's Ecost slots (formula i in slot i).
//
// A term is EorC1 Mult EorC2. An operand that is one of the plant's element symbols is worth
// the material's analysis of it (the balance element: Balan, or with standard option 14
// Balan x Mrecv / 100), or when it names a formula the result in that formula's slot (fresh
// for an earlier formula, 0 for the formula itself, the stored one for a later formula);
// anything else is read as a number with "." as the decimal point (unreadable: 0). A term
// that adds or subtracts a constant and an element the material does not hold is 0. Terms
// are joined left to right by their Set_Mult. Division by a value not above 0 gives 0.
//
// An operand position (first or second) is marked as an element when an element symbol
// stands there in any term so far of the formula; the marks are cleared when a formula starts.
//
// Every step is a 32-bit float. A formula of more than 10 terms is changed to one term (in
// the loaded formula file too).
//
// Thread rule: user-interface thread.

#include "records/uFenroTuq.h"

#include <QString>
#include <vector>

class TDfpDatTuqs;
class TDirectTuq;

// One step: "+", "-", "*", or "/" when B > 0; R := 0 otherwise.
void GtRest(float A, float B, const QString& Op, float& R);
// Every formula of xDfps on xMat.
void DfpCmp(TDfpDatTuqs& xDfps, TFenroTuq& xMat, const TDirectTuq& xDir);
// The same on each of many materials; what each operand is is worked out once for all.
void DfpCmp(TDfpDatTuqs& xDfps, const std::vector<TFenroTuq*>& xMats, const TDirectTuq& xDir);
