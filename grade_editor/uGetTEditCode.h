#pragma once
// Code-table lookup: the entries of one of the fourteen code files of the home directory
// (accounts, customers, delays, families, ...), chosen by a kind letter.

#include "uGetItemDocked.h"

#include <optional>

class TTEditTuqs;

extern TLookupOutcome GetTEditCodeResult;

// One kind of code file: its letter, file name and the caption of its list.
struct TTEditKind {
    QChar kind;
    QString file;
    QString caption;
};
// The kind of a letter (letter case ignored); nothing for a letter outside the table.
std::optional<TTEditKind> TEditKindOf(const QString& Kind);
// The active entries (status 1) of a loaded code file: the name for kind "n", the code for
// the others, and the description.
TPickListSpec TEditCodePickListSpec(const TTEditTuqs& codes, const TTEditKind& kind);
// Mode "i": whether the kind's code file exists in the home directory (nothing loaded or
// shown). Mode "d": the kind's pick list at Value. False for a kind outside the table, a
// missing file or without the installation configuration.
bool GetTEditCode(const QString& Mode, const QString& Value, const QString& Kind);
