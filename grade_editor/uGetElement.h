#pragma once
// Element lookup: the element symbols of the plant configuration.

#include "uGetItemDocked.h"

class TDirectTuq;

extern TLookupOutcome GetElementResult;

TPickListSpec ElementPickListSpec(const TDirectTuq& dir);
// Mode "d": the pick list at Value; false when the plant configuration is not loaded.
bool GetElement(const QString& Mode, const QString& Value);
