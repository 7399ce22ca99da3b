#pragma once
// Class lookup: the material classes of the plant configuration with their shop and control
// flag.

#include "uGetItemDocked.h"

class TDirectTuq;

extern TLookupOutcome GetClassResult;

TPickListSpec ClassPickListSpec(const TDirectTuq& dir);
// Mode "d": the pick list at Value (error 16 of "2" and true with nothing chosen when the
// plant has no class). Mode "c": always true; the result list is emptied and, when a class
// equals Value (IsSameText), takes its class, shop and flag and the selected text is the
// class. Callers test the selected text.
bool GetClass(const QString& Mode, const QString& Value);

// The control method of a restriction on a class, from the class's control flag: "p" (per
// cent of the charge) gives "%", "l" (weight, pounds) gives "#"; a flag that is already "#"
// or "%" stays; any other flag is given back trimmed.
QString ClassControlMethod(const QString& flag);
