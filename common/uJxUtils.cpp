/*
 * Trims trailing blanks and compares keys by counting back from the end, so the comparison builds
 * no trimmed copies of its arguments.
 */
#include "uJxUtils.h"

QString TrimRight(const QString& S) {
    qsizetype n = S.size();
    while (n > 0 && S.at(n - 1).unicode() <= 0x20) --n;
    return S.left(n);
}

namespace {
// Only A to Z are folded: "é" and "É" stay different, whatever the locale.
inline ushort lowerAZ(ushort c) { return (c >= 'A' && c <= 'Z') ? ushort(c + 32) : c; }
} // namespace

bool IsSameText(const QString& S1, const QString& S2) {
    qsizetype n1 = S1.size(), n2 = S2.size();
    while (n1 > 0 && S1.at(n1 - 1).unicode() <= 0x20) --n1;
    while (n2 > 0 && S2.at(n2 - 1).unicode() <= 0x20) --n2;
    if (n1 != n2) return false;
    const QChar* a = S1.constData();
    const QChar* b = S2.constData();
    for (qsizetype i = 0; i < n1; ++i)
        if (lowerAZ(a[i].unicode()) != lowerAZ(b[i].unicode())) return false;
    return true;
}
