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
// Writes toAnsi(text) to out, which has room for text.size() bytes (never more are needed);
// the number of bytes written.
qsizetype writeAnsi(char* out, QStringView text);

// The character code (UTF-16) that fromAnsi gives for one code-page byte: the byte itself
// except in 0x80-0x9F, where the code page puts "€", "Š", "Œ", the quotes and others. Text
// kept as bytes sorts by these codes, as the same text in a QString does.
char16_t ansiCharCode(unsigned char byte);

// The bytes of a whole text file written in the code page. Text files are read in the code
// page unless they begin with a byte-order mark; a text whose code-page bytes would begin
// like one (the characters "ï»¿", "ÿþ" or "þÿ") is therefore written as UTF-8 after its mark,
// which reads back as the same text.
QByteArray ansiTextFile(const QByteArray& ansiBytes);

} // namespace platform
