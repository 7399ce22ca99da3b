#pragma once
// Cuts a fixed-column text line into its fields by the format pattern that built it: the grade
// lookup list splits its sorted "%-50s%-50s" lines again with it, and the usability analysis
// reads its work lines with it.
//
// UnFormat reads the pattern (at most 255 characters; a NUL character ends it early): "%%" is
// one literal character, "%" opens a field that "d"/"u" (type d), "f"/"g"/"n" (type f), "s"
// or "x" closes; "-" and a "." precision are read and not used. Every other character takes
// one column. For each field, in order, ValsSL gets the field's part of sDataStr (its width,
// or 1 character when it has none) followed by "=" and the type letter:
//   UnFormat("%-5s%3d", "AB   123", vals)  ->  "AB   =s", "123=d"
// A "%" inside an open field shows "\"%\" found but already inside format string" and drops
// the open field.
#include <QString>
#include <QStringList>

void UnFormat(const QString& rs, const QString& sDataStr, QStringList& ValsSL);
// xOut := sStr for type "s", else empty.
void UnfConvert(const QString& sStr, const QString& sType, QString& xOut);
