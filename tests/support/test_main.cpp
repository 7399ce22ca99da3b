// The main of every test executable: a QApplication (offscreen) so that widgets can be
// made, and scripted dialogs so that nothing waits for a click.
#include "platform/AtomicFile.h"
#include "platform/Dialogs.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Any message that a test does not expect is recorded, not shown.
    platform::setDialogs(std::make_unique<platform::ScriptedDialogs>());
    // Tests write many small files; waiting for the disk adds nothing to what they check.
    platform::AtomicFile::setDurable(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
