/*
 * Turns a date into a count of whole days and an age group. The text form parses its date and
 * passes on midnight of that day, the next form adds the current moment, and the last does the
 * arithmetic, so the group limits stand in one place.
 */
#include "uAge.h"

#include "platform/FormatSettings.h"
#include "util/uJxUtils.h"
#include "util/uLogFile.h"

#include <QDate>
#include <climits>
#include <cstdlib>

void TAge::GetAge(const QString& ADateIn, int& iDaysBetween, int& AgeGroup) {
    iDaysBetween = 0;
    AgeGroup = 0;
    const QString text = Trim(ADateIn);
    if (text.isEmpty()) return;
    const QDate d = platform::ParseShortDate(text);
    if (!d.isValid()) {
        LogToFile(QStringLiteral("Age of \"%1\": not a date, taken as 0 days").arg(ADateIn));
        return;
    }
    GetAge(QDateTime(d, QTime(0, 0)), iDaysBetween, AgeGroup);
}

void TAge::GetAge(const QDateTime& ADate, int& iDaysBetween, int& AgeGroup) {
    GetAge(ADate, QDateTime::currentDateTime(), iDaysBetween, AgeGroup);
}

void TAge::GetAge(const QDateTime& ADate, const QDateTime& ANow, int& iDaysBetween, int& AgeGroup) {
    // Calendar days and clock times as they read, without the local time zone's shifts.
    const auto plain = [](const QDateTime& t) { return QDateTime(t.date(), t.time(), Qt::UTC); };
    // The sign is dropped and part days are cut off: 30 days and 23 hours, past or future, give 30
    // days and group 1.
    const qint64 ms = std::llabs(plain(ADate).msecsTo(plain(ANow)));
    const qint64 days = ms / (24LL * 60 * 60 * 1000);
    iDaysBetween = days > INT_MAX ? INT_MAX : int(days);
    if (iDaysBetween <= 30)
        AgeGroup = 1;
    else if (iDaysBetween <= 60)
        AgeGroup = 2;
    else if (iDaysBetween <= 90)
        AgeGroup = 3;
    else if (iDaysBetween <= 120)
        AgeGroup = 4;
    else
        AgeGroup = 5;
}
