#include "AnsiCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <vector>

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

namespace {
// The code page's characters above ASCII: (character, byte), sorted by character. Built from
// the decoder, so that every text fromAnsi gives is written back to the same bytes.
struct AnsiEntry {
    char16_t ch;
    unsigned char byte;
};

std::vector<AnsiEntry> buildUpperHalf() {
    std::vector<AnsiEntry> t;
    QStringDecoder dec("windows-1252", QStringConverter::Flag::Stateless);
    for (int b = 0x80; b <= 0xFF; ++b) {
        const char c = char(b);
        const QString s = dec.decode(QByteArrayView(&c, 1));
        if (s.size() != 1 || s.at(0) == QChar::ReplacementCharacter) continue;
        t.push_back({char16_t(s.at(0).unicode()), static_cast<unsigned char>(b)});
    }
    std::sort(t.begin(), t.end(), [](const AnsiEntry& x, const AnsiEntry& y) { return x.ch < y.ch; });
    return t;
}

const std::vector<AnsiEntry>& upperHalf() {
    static const std::vector<AnsiEntry> t = buildUpperHalf();
    return t;
}
} // namespace

char16_t ansiCharCode(unsigned char byte) {
    static const std::array<char16_t, 256> codes = [] {
        std::array<char16_t, 256> t{};
        for (int b = 0; b < 256; ++b) {
            const char c = char(b);
            const QString s = fromAnsi(&c, 1);
            const bool one = s.size() == 1 && s.at(0) != QChar::ReplacementCharacter;
            t[size_t(b)] = one ? char16_t(s.at(0).unicode()) : char16_t(b);
        }
        return t;
    }();
    return codes[byte];
}

QByteArray toAnsi(const QString& text) {
    if (text.isEmpty()) return QByteArray();
    if (allAscii(text)) return text.toLatin1();
    QByteArray out(text.size(), Qt::Uninitialized);
    out.truncate(writeAnsi(out.data(), text));
    return out;
}

qsizetype writeAnsi(char* out, QStringView text) {
    const qsizetype n = text.size();
    const char16_t* s = text.utf16();
    // ASCII, by far the most text, byte for byte (two plain loops the compiler vectorizes).
    char16_t any = 0;
    for (qsizetype i = 0; i < n; ++i) any |= s[i];
    if (any < 0x80) {
        for (qsizetype i = 0; i < n; ++i) out[i] = char(s[i]);
        return n;
    }
    // Every character without a form in the code page becomes "?", as Windows writes it; a
    // character outside the basic plane (a surrogate pair) is one "?".
    const std::vector<AnsiEntry>& table = upperHalf();
    char* o = out;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        if (c < 0x80) {
            *o++ = char(c);
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) ++i;
        const auto it = std::lower_bound(table.begin(), table.end(), c,
                                         [](const AnsiEntry& e, char16_t v) { return e.ch < v; });
        *o++ = (it != table.end() && it->ch == c) ? char(it->byte) : '?';
    }
    return o - out;
}

QByteArray ansiTextFile(const QByteArray& ansiBytes) {
    if (!ansiBytes.startsWith("\xEF\xBB\xBF") && !ansiBytes.startsWith("\xFF\xFE") &&
        !ansiBytes.startsWith("\xFE\xFF"))
        return ansiBytes;
    return QByteArray("\xEF\xBB\xBF") + fromAnsi(ansiBytes).toUtf8();
}

} // namespace platform
