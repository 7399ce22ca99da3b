#include "FormatSettings.h"

namespace platform {

FormatSettings& formatSettings() {
    static FormatSettings fs;
    return fs;
}

QString FormatDatePattern(const QDate& d, const QString& pattern, const FormatSettings& fs) {
    QString out;
    const QString p = pattern.toLower();
    for (qsizetype i = 0; i < p.size();) {
        const QChar c = p.at(i);
        qsizetype run = 1;
        while (i + run < p.size() && p.at(i + run) == c) ++run;
        if (c == QLatin1Char('y')) {
            if (run >= 3)
                out += QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
            else
                out += QStringLiteral("%1").arg(d.year() % 100, 2, 10, QLatin1Char('0'));
        } else if (c == QLatin1Char('m')) {
            out += run >= 2 ? QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0')) : QString::number(d.month());
        } else if (c == QLatin1Char('d')) {
            out += run >= 2 ? QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0')) : QString::number(d.day());
        } else if (c == QLatin1Char('/')) {
            out += QString(fs.DateSeparator).repeated(run);
        } else {
            out += pattern.mid(i, run);
        }
        i += run;
    }
    return out;
}

QString ShortDateText(const QDate& d) { return FormatDatePattern(d, formatSettings().ShortDateFormat); }

QDate ParseShortDate(const QString& text, const FormatSettings& fs) {
    // Order of the parts follows the pattern: the letters m, d and y in the order they occur.
    QString order;
    for (QChar c : fs.ShortDateFormat.toLower())
        if ((c == QLatin1Char('m') || c == QLatin1Char('d') || c == QLatin1Char('y')) && !order.contains(c))
            order += c;
    if (order.size() != 3) return {};
    const QStringList parts = text.trimmed().split(fs.DateSeparator);
    if (parts.size() != 3) return {};
    int v[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        v[i] = parts[i].trimmed().toInt(&ok);
        if (!ok || parts[i].trimmed().isEmpty()) return {};
    }
    int y = 0, m = 0, d = 0;
    int ylen = 0;
    for (int i = 0; i < 3; ++i) {
        if (order[i] == QLatin1Char('y')) {
            y = v[i];
            ylen = int(parts[i].trimmed().size());
        } else if (order[i] == QLatin1Char('m')) {
            m = v[i];
        } else {
            d = v[i];
        }
    }
    if (ylen <= 2) {
        const int thisYear = QDate::currentDate().year();
        int century = thisYear / 100 * 100;
        y += century;
        if (y > thisYear + 50) y -= 100;
        else if (y <= thisYear - 50) y += 100;
    }
    QDate r(y, m, d);
    return r.isValid() ? r : QDate();
}

} // namespace platform
