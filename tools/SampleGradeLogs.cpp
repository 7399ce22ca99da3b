/*
 * Writes two years of grade changes through the log writers by driving the globals they work from.
 * WriteGradeLogs swaps in a settable clock and an edit mode; flushAt then moves the clock, names
 * the grade, calls each writer and flushes, once per moment. Because all of this is shared state,
 * calls must not overlap, and the clock and mode are put back at the end.
 */
#include "SampleGradeLogs.h"

#include "iLodrex.h"
#include "messages/uShop.h"
#include "platform/Dialogs.h"
#include "uGradeLog.h"
#include "util/uLogFile.h"

#include <functional>

namespace sample {

namespace {

QDateTime s_clock;
QDateTime sampleClock() {
    return s_clock;
}

struct Change {
    const char* code;
    const char* plate;
    // Holds the log call back until flushAt has set the code and plate it depends on.
    std::function<void()> write;
};

// The changes of one moment, flushed at that moment (the yearly log of its year).
bool flushAt(const QDateTime& when, const std::vector<Change>& changes) {
    // Set before any writer runs, since sampleClock hands out this time until the next moment is
    // set.
    s_clock = when;
    for (const Change& c : changes) {
        // The code as the grade record stores it (ten characters).
        GradeLogCode = QString::fromLatin1(c.code).leftJustified(10);
        GradeLogLic = QString::fromLatin1(c.plate);
        c.write();
    }
    return FlushGradeLog();
}

} // namespace

bool WriteGradeLogs(const Layout& l, const QDateTime& now, QString* error) {
    platform::ScopedScriptedDialogs quiet; // a tool: nothing is shown, what went wrong is returned
    if (!LoadShop(QStringLiteral("mix"), l.userDir())) {
        if (error) *error = QStringLiteral("the sample installation's configuration does not load");
        return false;
    }
    const auto oldClock = LogClock;
    const QString oldMode = GradeEditMode;
    LogClock = sampleClock;
    GradeEditMode = QStringLiteral("c");
    GradeLogAskReason = false;
    ClearGradeLog();
    // The years follow now: with a now in 2026 the first three moments fall in 2025 and the last
    // two in 2026.
    const int year = now.date().year();
    // Collected with &=, which does not short-circuit, so the later moments are still tried after
    // a failed flush.
    bool ok = true;
    // Last year.
    ok &= flushAt(QDateTime(QDate(year - 1, 3, 10), QTime(9, 15)),
                  {{"1008", "00G01", [] { LogGradeValues(90004, "c", 0.112f, 0.118f); }},
                   {"1045", "00G02", [] { LogGradeElementValues(90012, "c", "NI", 0.25f, 0.20f); }}});
    ok &= flushAt(QDateTime(QDate(year - 1, 6, 1), QTime(14, 40)),
                  {{"1020X", "00FZZ", [] { LogGradeText(90099, " ", QString()); }},
                   {"4140", "00G03", [] { LogGradeLimit(90018, "f", "m", 1500, 1200, "FEMN"); }}});
    ok &= flushAt(QDateTime(QDate(year - 1, 11, 20), QTime(7, 5)),
                  {{"A615", "00G04", [] { LogGradeChange(90007, "c", "RC", "RB"); }},
                   {"A615", "00G04", [] { LogGradeChange(90081, "c", "f", "INV"); }}});
    // This year, before today.
    ok &= flushAt(QDateTime(QDate(year, 1, 1), QTime(6, 0)),
                  {{"1045", "00G02", [] { LogGradeValues(90030, "c", 2.0f, 2.5f); }},
                   {"4140", "00G03", [] { LogGradeText(90080, "i", "MO"); }}});
    // Today.
    ok &= flushAt(QDateTime(now.date(), QTime(8, 30)),
                  {{"1008", "00G01", [] { LogGradeElementValues(90011, "c", "C", 0.01f, 0.02f); }},
                   {"1008", "00G01", [] { LogGradeChange(90002, "c", "Low carbon", "Low carbon 1008"); }},
                   {"1045", "00G02", [] { LogGradeValues(90034, "c", 30, 45); }},
                   {"4140", "00G03", [] { LogGradeElementValues(90020, "s", "CR", 0.75f, 0.80f); }},
                   {"A615", "00G04", [] { LogGradeValues(90003, "c", 150000, 160000); }}});
    LogClock = oldClock;
    GradeEditMode = oldMode;
    GradeLogCode.clear();
    GradeLogLic.clear();
    // A dialog raised on the way counts as failure even when each flush returned true, and its
    // text goes into error.
    if (!ok || quiet->count() > 0) {
        if (error)
            *error =
                QStringLiteral("the grade change logs could not be written: ") + quiet->texts().join("; ");
        return false;
    }
    return true;
}

} // namespace sample
