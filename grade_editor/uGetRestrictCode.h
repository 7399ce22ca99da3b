#pragma once
// Restriction-type lookup: the fixed list of restriction types.

#include "uGetItemDocked.h"

extern TLookupOutcome GetRestrictCodeResult;

// "M", "F", "C", "A " (A and a blank), "L", "V", "T", "O" with their descriptions.
TPickListSpec RestrictCodePickListSpec();
// Mode "d": the pick list at Value; the selected text is the chosen code in lower case.
bool GetRestrictCode(const QString& Mode, const QString& Value);
