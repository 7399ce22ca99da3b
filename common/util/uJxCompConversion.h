#pragma once
// Saving an object as text and building it back. The text form lists the object's class, its
// name and its stored, readable and writable Qt properties, one a line:
//
//   object Counter1: TLicTuq
//     Next = 42
//     Prefix = 'A'#233'B'
//   end
//
// Strings are quoted with '' for a quote; control characters and everything past ASCII are
// written as #code outside the quotes, so the text form is plain ASCII. Lists of strings are
// ('a' 'b'), byte arrays {hex}, enumerations their key, flags [key, key], Booleans True and
// False. Properties of other types are not written.
//
// An object is built back only for a class registered with RegisterJxClass. The Base64 form
// is the Base64 coding of the text form's bytes.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QIODevice;

// The Base64 alphabet followed by the padding character.
extern const char B64Tbl[66];
// Length of the last EnCodeStr / DeCodeStr output.
extern int OutLen;

// RFC 4648 Base64 of the bytes of S: "=" padding, no line breaks.
QByteArray EnCodeStr(const QByteArray& S);
// The bytes S encodes. S is taken in groups of four characters (characters after the last
// whole group are ignored); in a group each character of the alphabet gives its six bits and
// counts, "=" and any other character give zero bits and do not count; a group of c counting
// characters gives its first c - 1 bytes. Meant for EnCodeStr's output: a line break or a
// blank inside a group corrupts that group.
QByteArray DeCodeStr(const QByteArray& S);

using JxFactory = std::function<std::unique_ptr<QObject>()>;
// Makes a class known to the loaders by its class name.
void RegisterJxClass(const QMetaObject* meta, JxFactory factory);
template <class T> void RegisterJxClass() {
    RegisterJxClass(&T::staticMetaObject, [] { return std::unique_ptr<QObject>(new T()); });
}

QString JXComponentToDecodedString(const QObject* AComponent);
QString JXComponentToString(const QObject* AComponent);
// Writes the Base64 string at the stream's current position; nothing for a null stream.
bool JXComponentToStream(const QObject* AComponent, QIODevice* AStream);
// Writes S (as Windows-1252 bytes) to AFileName, replacing it, after creating its folder
// with all missing parents. False when the file could not be written.
bool JXComponentStrToFile(const QString& S, const QString& AFileName);
bool JXComponentToFile(const QObject* AComponent, const QString& AFileName);
bool JXComponentToDecodedFile(const QObject* AComponent, const QString& AFileName);

// A new object from its text form; null when the text cannot be read, names an unknown
// class or an unknown property, or holds a value of the wrong kind.
std::unique_ptr<QObject> JXDecodedStringToComponent(const QString& S);
std::unique_ptr<QObject> JXStringToComponent(const QString& S);
// Reads the whole stream from its beginning as the Base64 form.
std::unique_ptr<QObject> JXStreamToComponent(QIODevice* AStream);

// Copies every stored, readable and writable property but the object's name from Source to
// Dest (which must be of Source's class or a base of it).
void AssignJxProperties(QObject& Dest, const QObject& Source);
