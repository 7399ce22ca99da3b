#pragma once
// Grade lookup: the grades a user may pick, from the grade pointer file and the grade data
// file of the home directory (each loaded into its global collection when not loaded).

#include "uGetItemDocked.h"

class TGrdDatTuqs;
class TGrdPtrTuqs;

// The unit's selected text (the grade code as the pointer entry holds it) and result list.
extern TLookupOutcome GetGradeResult;

// The pointer entries in file order that are live (flag neither "y" nor blank) and whose grade
// exists, is not deleted and has at least one charge aim: code and name.
TPickListSpec GradePickListSpec(const TGrdPtrTuqs& ptrs, const TGrdDatTuqs& grades);
// Mode "d": shows the grade pick list at Value. No caller passes a dock site.
bool GetGrade(const QString& Mode, const QString& Value, QWidget* DockSite = nullptr);
