#pragma once
// Small shared pieces of the material programs: the record the usability analysis fills for
// one material, the furnace-type words and the sort-key padding.

#include <QString>

struct TGradeCandidates {
    QString gc_MaterialName;
    QString gc_MaterialLot;
    int gc_AvailGradeCandidates = 0;
    int gc_TotGradeCandidates = 0;
    QString gc_Date;
    double gc_GradePerc = 0;
    float gc_UsabilityFrom = 0;
    float gc_UsabilityTo = 0;
    int gc_DaysNotUsed = 0;
};

// The record of the material the usability analysis is working on.
extern TGradeCandidates GradeCandidates;

// The word for a furnace type letter: "c" Crucible, "m" Melter, "h" Holder, "o" Other,
// "v" Vessel, "i" Induct; anything else (upper case letters too) "Furnace".
QString GetFurnaceDesc(const QString& AFType);
// AStr trimmed, filled with letters "A" to ALen (10 when ALen is not above 0); a longer text
// comes back whole.
QString SetStringforSorting(const QString& AStr, int ALen);
