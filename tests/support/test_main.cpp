// The main of every test executable: a QApplication (offscreen) so that widgets can be
// made, scripted dialogs so that nothing waits for a click, and a fixed date for the
// two-digit year window.
#include "platform/AtomicFile.h"
#include "platform/DateClock.h"
#include "platform/Dialogs.h"
#include "platform/UserStore.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// The tests' today (a Saturday in March 2025).
QDate testToday() { return QDate(2025, 3, 15); }
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Any message that a test does not expect is recorded, not shown.
    platform::setDialogs(std::make_unique<platform::ScriptedDialogs>());
    // Tests write many small files; waiting for the disk adds nothing to what they check.
    platform::AtomicFile::setDurable(false);
    // No test writes into the per-user settings of the user running it.
    QTemporaryDir userStore;
    platform::SetUserStoreRoot(userStore.path());
    // Two-digit years read the same whichever year the tests run in.
    platform::SetDateClock(testToday);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
