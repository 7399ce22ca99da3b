#pragma once
// Text fields of the data files are single-byte Windows-1252 characters. These two routines
// are the only place where bytes become QString and back. Every byte value survives
// fromAnsi followed by toAnsi; a character with no Windows-1252 form becomes "?".

#include <QByteArray>
#include <QString>

namespace platform {

QString fromAnsi(const char* bytes, qsizetype n);
inline QString fromAnsi(const QByteArray& bytes) { return fromAnsi(bytes.constData(), bytes.size()); }
QByteArray toAnsi(const QString& text);

} // namespace platform
