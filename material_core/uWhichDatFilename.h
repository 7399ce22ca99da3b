#pragma once
// The file name of a material file kind by its kind letter.

#include <QString>

// The pointer file (sDatOrPtr beginning with "p" or "P") or the data file (anything else) of
// the kind whose letter is the first character of sWhich: a, c, d, f, m, p, r, s, u, v or x,
// lower case only. Any other first character gives the empty string. The name follows
// sDataPath when that names an existing folder, else the home data directory.
QString WhichDatFilename(const QString& sWhich, const QString& sDatOrPtr, const QString& sDataPath);
