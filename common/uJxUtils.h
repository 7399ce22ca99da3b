#pragma once
// Small string routines shared by every unit of the suite.

#include <QString>

// Removes trailing blanks and control characters (every character up to the space).
QString TrimRight(const QString& S);

// The key comparison of every lookup: equal after trailing blanks and control characters are
// removed from both and the letters A to Z are lower-cased. Leading blanks count.
bool IsSameText(const QString& S1, const QString& S2);
