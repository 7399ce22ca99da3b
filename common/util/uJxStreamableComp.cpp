/*
 * Forwards saving to the JXComponent functions. The load methods build a temporary object from
 * their input and give it to Take, which copies its properties into this one and then destroys it.
 */
#include "util/uJxStreamableComp.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

QString TJxStreamableComp::SaveToString() const {
    return JXComponentToString(this);
}

QString TJxStreamableComp::SaveToDecodedString() const {
    return JXComponentToDecodedString(this);
}

bool TJxStreamableComp::SaveToStream(QIODevice* Stream) const {
    return Stream ? JXComponentToStream(this, Stream) : false;
}

bool TJxStreamableComp::SaveToFile(const QString& FileName) const {
    return JXComponentToFile(this, FileName);
}

bool TJxStreamableComp::SaveToDecodedFile(const QString& FileName) const {
    return JXComponentToDecodedFile(this, FileName);
}

bool TJxStreamableComp::Take(std::unique_ptr<QObject> temp) {
    // Comparing meta-objects demands the exact class, so even an object of a derived class is
    // refused. It also makes the cast below valid.
    if (!temp || temp->metaObject() != metaObject()) return false;
    Assign(static_cast<const TJxStreamableComp&>(*temp));
    return true;
}

bool TJxStreamableComp::LoadFromString(const QString& CompStr) {
    return Take(JXStringToComponent(CompStr));
}

bool TJxStreamableComp::LoadFromDecodedString(const QString& CompStr) {
    return Take(JXDecodedStringToComponent(CompStr));
}

bool TJxStreamableComp::LoadFromStream(QIODevice* Stream) {
    return Stream && Take(JXStreamToComponent(Stream));
}

bool TJxStreamableComp::LoadFromFile(const QString& FileName) {
    if (!QFileInfo(FileName).isFile()) return false;
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly)) return false;
    QByteArray bytes = f.readAll();
    // The buffer reads from bytes itself rather than a copy, so bytes must outlive it.
    QBuffer buf(&bytes);
    buf.open(QIODevice::ReadOnly);
    return LoadFromStream(&buf);
}
