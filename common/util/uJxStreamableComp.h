#pragma once
// An object that saves itself as text (its text form, or the Base64 coding of it) and loads
// itself back from such a text, but only from one made by an object of exactly its own
// class. Derived classes declare what is saved as Q_PROPERTY, register themselves with
// RegisterJxClass<T>() and may override Assign.

#include "util/uJxCompConversion.h"

#include <QObject>
#include <QString>

class QIODevice;

class TJxStreamableComp : public QObject {
    Q_OBJECT
public:
    explicit TJxStreamableComp(QObject* AOwner = nullptr) : QObject(AOwner) {}

    // Copies Source's saved properties (all stored, writable properties but the name).
    virtual void Assign(const TJxStreamableComp& Source) { AssignJxProperties(*this, Source); }

    Q_INVOKABLE QString SaveToString() const;
    Q_INVOKABLE QString SaveToDecodedString() const;
    // Nothing for a null stream.
    bool SaveToStream(QIODevice* Stream) const;
    // Create the file's folder when it is missing; false when the file could not be written.
    Q_INVOKABLE bool SaveToFile(const QString& FileName) const;
    Q_INVOKABLE bool SaveToDecodedFile(const QString& FileName) const;

    // Build an object from the text and, when it is exactly of this class, Assign it. False
    // (and this object unchanged) for anything else; never throws, shows nothing.
    Q_INVOKABLE bool LoadFromString(const QString& CompStr);
    Q_INVOKABLE bool LoadFromDecodedString(const QString& CompStr);
    bool LoadFromStream(QIODevice* Stream);
    // False for a missing file; the file must hold the Base64 form.
    Q_INVOKABLE bool LoadFromFile(const QString& FileName);

private:
    bool Take(std::unique_ptr<QObject> temp);
};
