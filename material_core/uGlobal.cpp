/*
 * Holds the one shared GradeCandidates record and two stateless text helpers: furnace letter to
 * word, and sort-key padding.
 */
#include "uGlobal.h"

#include "util/uJxUtils.h"

TGradeCandidates GradeCandidates;

QString GetFurnaceDesc(const QString& AFType) {
    struct Word {
        const char* type;
        const char* desc;
    };
    static const Word words[] = {{"c", "Crucible"}, {"m", "Melter"}, {"h", "Holder"},
                                 {"o", "Other"},    {"v", "Vessel"}, {"i", "Induct"}};
    for (const Word& w : words)
        if (AFType == QLatin1String(w.type)) return QString::fromLatin1(w.desc);
    return QStringLiteral("Furnace");
}

QString SetStringforSorting(const QString& AStr, int ALen) {
    const int len = ALen > 0 ? ALen : 10;
    // leftJustified pads but does not cut: " AB " with ALen 5 gives "ABAAA".
    return Trim(AStr).leftJustified(len, QLatin1Char('A'));
}
