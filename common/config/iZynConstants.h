#pragma once
// Code lists shared by the units of the suite, each a list of "letter=word" lines.

#include <QString>
#include <QStringList>

// Furnace type letters and their words: c Crucible, f Furnace, h Holder, i Induct, m Melter,
// o Other, v Vessel.
extern const QStringList FurnaceTypeSL;
// Stage letters of the aims: c Charge, i Intermeidate, f Final, b BackCharge.
extern const QStringList CifNameSL;
// Sort-key file of each material file kind: a matrla.key ... v matrlv.key.
extern const QStringList KeyFileSL;

// The word after the "=" of the first line whose name (the part before the "=") equals AName,
// letter case ignored; empty when there is none.
QString ValueOfName(const QStringList& SL, const QString& AName);
