#pragma once
// Reading a text file that may hold zero bytes (files written by older programs of the
// suite pad with them).

#include <QByteArray>
#include <QString>
#include <QStringList>

// False when the file does not exist (SL untouched). Else reads the whole file as text (a
// byte-order mark chooses UTF-8 or UTF-16, otherwise Windows-1252), turns every zero
// character into a space, splits it into lines at CR, LF or CRLF (a line break at the very
// end makes no empty last line), replaces SL's lines by them and returns True. A file that
// exists but cannot be read gives False with error set (SL untouched).
bool LoadNullFileToSL(const QString& sFile, QStringList& SL, QString* error = nullptr);
// Every byte 0 of S, the last one included, becomes a space.
void RemoveNullCharacters(QByteArray& S);
// The text of a file's bytes as LoadNullFileToSL reads it, split into lines.
QStringList SplitTextLines(const QByteArray& bytes);
