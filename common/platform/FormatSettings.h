#pragma once
// The suite's one set of date and number formats. The programs this suite replaces read and
// wrote dates and numbers with the desktop's settings; here they are fixed, so the same
// input gives the same bytes on every machine. A window that changes the short date form
// (the material edit form does) changes this object.

#include <QDate>
#include <QString>
#include <QTime>

namespace platform {

struct FormatSettings {
    QChar DateSeparator = QLatin1Char('/');
    QChar TimeSeparator = QLatin1Char(':');
    QChar DecimalSeparator = QLatin1Char('.');
    QChar ThousandSeparator = QLatin1Char(',');
    // Date pattern of the short date form: "m", "mm", "d", "dd", "yy", "yyyy"; "/" stands for
    // DateSeparator.
    QString ShortDateFormat = QStringLiteral("mm/dd/yy");
    QString LongTimeFormat = QStringLiteral("hh:nn:ss");
    QString ShortTimeFormat = QStringLiteral("hh:nn");
};

FormatSettings& formatSettings();

// Formats d with a pattern of the tokens above ("/" becomes the date separator).
QString FormatDatePattern(const QDate& d, const QString& pattern, const FormatSettings& fs = formatSettings());
// The date in the short date form.
QString ShortDateText(const QDate& d);
// Reads a date written in the short date form; an invalid QDate when it does not convert.
// A two-digit year lies within 50 years of today's year.
QDate ParseShortDate(const QString& text, const FormatSettings& fs = formatSettings());

} // namespace platform
