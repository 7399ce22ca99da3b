#pragma once
// Material-file lookup: the material file names of the plant configuration.

#include "uGetItemDocked.h"

class TDirectTuq;

extern TLookupOutcome GetFileResult;

TPickListSpec FilePickListSpec(const TDirectTuq& dir);
// Mode "d": the pick list at Value (error 16 of "2" and false when the plant has no file).
// Mode "c": the first file name equal to Value (IsSameText) is the selected text and is
// appended to the result list; false when none is or Value is empty.
bool GetFile(const QString& Mode, const QString& Value);
