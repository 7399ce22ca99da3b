/*
 * Works in two passes: the first walks the pattern and notes type, starting column and width of
 * each field, the second cuts the data line at those places. The column counter moves on by the
 * width of a closed field and by the literal characters counted since then. For "%-5s%3d" the
 * fields start at columns 1 and 6. The data line itself is not checked against the literals of the
 * pattern.
 */
#include "uUnFormat.h"

#include "platform/Dialogs.h"

#include <vector>

namespace {

struct Field {
    QChar type;
    int start; // 1-based column
    QString width;
};

} // namespace

void UnFormat(const QString& rs, const QString& sDataStr, QStringList& ValsSL) {
    ValsSL.clear();
    const QString pattern = rs.left(255);
    std::vector<Field> fields;
    bool inField = false, afterDot = false;
    QString width, precision;
    int col = 1, pending = 0;

    const auto closeField = [&](QChar type) {
        fields.push_back({type, col, width});
        col += width.isEmpty() ? 0 : width.toInt();
        inField = false;
    };
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QChar(0)) break;
        if (c == QLatin1Char('%')) {
            if (i + 1 < pattern.size() && pattern.at(i + 1) == QLatin1Char('%')) {
                // A doubled percent sign stands for one column of data, so both characters are
                // skipped and one is counted.
                ++pending;
                ++i;
                continue;
            }
            if (inField) platform::ShowMessage(QStringLiteral("\"%\" found but already inside format string"));
            // The literal characters before the field form a constant run.
            col += pending;
            pending = 0;
            width.clear();
            precision.clear();
            afterDot = false;
            inField = true;
            continue;
        }
        if (inField) {
            const QChar l = c;
            if (c == QLatin1Char('-')) continue;
            if (c == QLatin1Char('.')) {
                afterDot = true;
                continue;
            }
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
                (afterDot ? precision : width) += c;
                continue;
            }
            if (l == QLatin1Char('d') || l == QLatin1Char('u')) {
                closeField(QLatin1Char('d'));
                continue;
            }
            if (l == QLatin1Char('f') || l == QLatin1Char('g') || l == QLatin1Char('n')) {
                closeField(QLatin1Char('f'));
                continue;
            }
            if (l == QLatin1Char('s') || l == QLatin1Char('x')) {
                closeField(l);
                continue;
            }
        }
        ++pending;
    }
    for (const Field& f : fields) {
        const int len = f.width.isEmpty() ? 1 : f.width.toInt();
        // The text is cut without trimming, and a line that ends too early gives an empty value,
        // so there is still one entry per field. As the data may hold "=" itself, the type is
        // reliably found as the last character.
        ValsSL << sDataStr.mid(f.start - 1, len) + QLatin1Char('=') + f.type;
    }
}

void UnfConvert(const QString& sStr, const QString& sType, QString& xOut) {
    xOut = sType == QLatin1String("s") ? sStr : QString();
}
