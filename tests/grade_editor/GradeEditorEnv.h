#pragma once
// A grade editor running in the test process on a fresh sample installation: the main window
// (which does the whole start-up) and the objects the program block makes once (the pick
// list, the help handler, the aims-retrieval window); and a way to drive the modal windows.

#include "StartupTestEnv.h"
#include "config/uDirectTuq.h"
#include "config/uZynCommon.h"
#include "records/uGrdDatTuq.h"
#include "records/uGrdPtrTuq.h"
#include "records/uLicenseTuq.h"
#include "uGetItemDocked.h"
#include "uGradeDialogs.h"
#include "uMain.h"
#include "uKeptHelpers.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <memory>

namespace testing_support {

// The owner of the timers WhenModal starts: a test that ends deletes the ones still waiting,
// so that none of them answers a window of a later test.
inline QObject& ModalWaiters() {
    static QObject* owner = new QObject;
    return *owner;
}
inline void StopModalWaiters() {
    for (QTimer* t : ModalWaiters().findChildren<QTimer*>(Qt::FindDirectChildrenOnly)) delete t;
}

// Runs f on the first modal window of class W once it is the active modal window (polled
// from the event loop, so that it runs while the window's exec() waits). Gives up after a
// few seconds, so that a window that never comes does not leave the timer behind.
template <class W> void WhenModal(std::function<void(W*)> f) {
    auto* t = new QTimer(&ModalWaiters());
    t->setInterval(10);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(t, &QTimer::timeout, [t, clock, f] {
        if (auto* w = qobject_cast<W*>(QApplication::activeModalWidget())) {
            t->stop();
            t->setParent(nullptr);
            t->deleteLater();
            f(w);
        } else if (clock->elapsed() > 5000) {
            t->stop();
            t->setParent(nullptr);
            t->deleteLater();
        }
    });
    t->start();
}

class GradeEditorTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        useSampleInstallation();
        if (HasFatalFailure()) return;
        main = std::make_unique<TfMain>(QStringList());
        ASSERT_FALSE(main->EndRequested());
        home = IncludeTrailingPathDelimiter(ZynIni.HomeDir());
        // The counter of this installation (the global counter remembers its file).
        ASSERT_TRUE(LicTuq.Execute(home + QStringLiteral("license.tuq")));
        kept = std::make_unique<TKeptHelpers>();
        dlg->clear();
    }
    void TearDown() override {
        StopModalWaiters();
        kept.reset();
        main.reset();
        StartupTest::TearDown();
    }

    std::unique_ptr<TfMain> main;
    std::unique_ptr<TKeptHelpers> kept;
    QString home;
};

} // namespace testing_support
