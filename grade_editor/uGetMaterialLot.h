#pragma once
// Material lookup: the materials in use of one material data file of the home directory,
// listed by name or by lot.

#include "uGetItemDocked.h"

class TFenroTuqs;

extern TLookupOutcome GetMaterialLotResult;

// The data file of a file-kind letter (letter case ignored); empty outside the table.
QString MaterialFileOf(const QString& FileKind);
// The records in use (Nptr not 0): name, lot, description by name (NameOrLot "m"), else lot,
// name, description.
TPickListSpec MaterialLotPickListSpec(const TFenroTuqs& mats, const QString& NameOrLot);
// Mode "d": loads the file of FileKind into FenroTuqs and shows its pick list at Value. False
// for a kind outside the table or a missing file; a file that does not load lists nothing.
// The wait cursor is shown meanwhile and put back also on failure.
bool GetMaterialLot(const QString& Mode, const QString& Value, const QString& NameOrLot,
                    const QString& FileKind);
