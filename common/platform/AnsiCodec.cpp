#include "AnsiCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace platform {

namespace {
bool allAscii(const char* p, qsizetype n) {
    for (qsizetype i = 0; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80) return false;
    return true;
}

bool allAscii(const QString& s) {
    for (QChar c : s)
        if (c.unicode() >= 0x80) return false;
    return true;
}
} // namespace

QString fromAnsi(const char* bytes, qsizetype n) {
    if (n <= 0) return QString();
    if (allAscii(bytes, n)) return QString::fromLatin1(bytes, n);
    // The decoder keeps state between calls; one per thread, reset for each text.
    thread_local QStringDecoder dec("windows-1252", QStringConverter::Flag::Stateless);
    return dec.decode(QByteArrayView(bytes, n));
}

QByteArray toAnsi(const QString& text) {
    if (text.isEmpty()) return QByteArray();
    if (allAscii(text)) return text.toLatin1();
    thread_local QStringEncoder enc("windows-1252", QStringConverter::Flag::Stateless);
    QByteArray out;
    if (!text.contains(QChar(0x1A))) {
        out = enc.encode(text);
        // The code page's substitute character for what it cannot hold is 0x1A; the suite
        // writes "?" there, as Windows does.
        out.replace('\x1A', '?');
        return out;
    }
    // A genuine SUB character in the text: encode one character at a time so that only the
    // unmappable ones become "?".
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype len = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QString one = text.mid(i, len);
        QByteArray b = enc.encode(one);
        if (b == "\x1A" && one != QString(QChar(0x1A))) b = "?";
        out += b;
        i += len - 1;
    }
    return out;
}

} // namespace platform
