#pragma once
// Routines shared by the record units and the programs.

#include <QByteArray>
#include <QString>

// Stores AStr in a fixed text field of n bytes: converted to Windows-1252 ("?" for a
// character it cannot hold), trailing blanks and control characters removed, filled with
// spaces to n and cut to n.
void SetUniStrIntoCharArr(const QString& AStr, char* ChrArr, int n);
// The same, giving the n bytes.
QByteArray SetUniStrIntoCharArr(const QString& AStr, int n);
