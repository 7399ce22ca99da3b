/*
 * Loads a text file into lines in three steps: LoadNullFileToSL reads the bytes, and
 * SplitTextLines decodes them and cuts the text at line breaks. SL is assigned after the whole
 * read has succeeded, so a failure leaves it as it was.
 */
#include "util/uLoadNullFileToSL.h"

#include "platform/AnsiCodec.h"
#include "platform/FileNames.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

void RemoveNullCharacters(QByteArray& S) {
    S.replace('\0', ' ');
}

QStringList SplitTextLines(const QByteArray& bytes) {
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        text = QString::fromUtf8(bytes.mid(3));
    } else if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder dec(QStringDecoder::Utf16LE);
        text = dec.decode(bytes.mid(2));
    } else if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder dec(QStringDecoder::Utf16BE);
        text = dec.decode(bytes.mid(2));
    } else {
        QByteArray b = bytes;
        RemoveNullCharacters(b);
        text = platform::fromAnsi(b);
    }
    // Catches zero characters in UTF-8 and UTF-16 text. They cannot be replaced as bytes in
    // UTF-16, where a zero byte is half of every ASCII letter.
    text.replace(QChar(0), QLatin1Char(' '));
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
        lines << text.mid(start, i - start);
        // Skips the LF of a CRLF so that the pair ends one line, not two.
        if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n')) ++i;
        start = i + 1;
    }
    if (start < n) lines << text.mid(start);
    return lines;
}

bool LoadNullFileToSL(const QString& sFile, QStringList& SL, QString* error) {
    const QString path = platform::ResolveFileName(sFile);
    const QFileInfo fi(path);
    if (sFile.isEmpty() || !fi.exists() || fi.isDir()) return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = f.errorString();
        return false;
    }
    const QByteArray bytes = f.readAll();
    // readAll returns whatever it got before a failure, so the error state must be checked.
    if (f.error() != QFileDevice::NoError) {
        if (error) *error = f.errorString();
        return false;
    }
    SL = SplitTextLines(bytes);
    return true;
}
