#pragma once
// Today's date as the short date reader sees it: a two-digit year lies within 50 years of
// this date's year. The programs read the system clock; the test main fixes the date, so
// that a test's two-digit years read the same in every year it runs.

#include <QDate>

namespace platform {

using DateClock = QDate (*)();

// Today by the clock in use.
QDate Today();
// Makes clock the one in use (nullptr: the system clock); gives back the one it replaces.
DateClock SetDateClock(DateClock clock);

} // namespace platform
