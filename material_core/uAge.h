#pragma once
// How old a date is, in days and in age groups of 30 days: 1 for 0 to 30 days, 2 for 31 to
// 60, 3 for 61 to 90, 4 for 91 to 120, 5 for more.
//
// Thread rule: any thread (the unconvertible-date note goes to the program log, which takes
// lines from any thread).

#include <QDateTime>
#include <QString>

class TAge {
public:
    // ADateIn in the short date form of the fixed format settings. A blank text gives 0 days
    // and group 0; so does a text that is no date, which is also noted in the program log
    // with the text.
    static void GetAge(const QString& ADateIn, int& iDaysBetween, int& AgeGroup);
    // The whole days between now and ADate, whichever is earlier, and their group.
    static void GetAge(const QDateTime& ADate, int& iDaysBetween, int& AgeGroup);
    // The same against a given moment.
    static void GetAge(const QDateTime& ADate, const QDateTime& ANow, int& iDaysBetween, int& AgeGroup);
};
