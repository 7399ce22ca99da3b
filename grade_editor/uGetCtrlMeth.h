#pragma once
// Control-method lookup: the two control methods of restrictions, from texts 148 and 149 of
// message file "mix" (the method's character, a blank, its description).

#include "uGetItemDocked.h"

extern TLookupOutcome GetCtrlMethResult;

TPickListSpec CtrlMethPickListSpec();
// Mode "d": the pick list at Value.
bool GetCtrlMeth(const QString& Mode, const QString& Value);
