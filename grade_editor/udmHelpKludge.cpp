/*
 * Turns an F1 press into one of two kinds of help. The event filter finds the context number of
 * the focused widget and queues ApplicationEvents1Help, which starts the viewer, while Help holds
 * a numbered text back on a timer. The two meet in bPlatformHelp: Help clears it, a topic request
 * sets it, and tmrHelpTimer shows the numbered text if it is still clear.
 */
#include "udmHelpKludge.h"

#include "forms/uFormUtils.h"
#include "messages/iProgData.h"
#include "messages/uZynUtils.h"
#include "platform/FileNames.h"
#include "platform/Shell.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

QPointer<TdmHelpKludge> dmHelpKludge;

namespace {
const char* const kHelpContext = "HelpContext";
constexpr int HELP_CONTEXT = 1;
} // namespace

int HelpContextOf(const QWidget* w) {
    for (; w; w = w->parentWidget()) {
        // A missing, zero or negative number reads as none, so such a child takes the number of
        // its nearest parent that has one.
        const int n = w->property(kHelpContext).toInt();
        if (n > 0) return n;
    }
    return 0;
}

void SetHelpContext(QWidget* w, int n) {
    if (w) w->setProperty(kHelpContext, n);
}

TdmHelpKludge::TdmHelpKludge(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("dmHelpKludge"));
    tmrHelp.setSingleShot(true);
    tmrHelp.setInterval(500);
    connect(&tmrHelp, &QTimer::timeout, this, &TdmHelpKludge::tmrHelpTimer);
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

TdmHelpKludge::~TdmHelpKludge() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
    CloseHelpWnd();
}

void TdmHelpKludge::Help(int iHlpItem, const QString& sHlpFile) {
    // Cleared first, so a topic opened before this request does not cancel it.
    bPlatformHelp = false;
    iHelpItem = iHlpItem;
    sHelpFile = sHlpFile;
    tmrHelp.start();
}

void TdmHelpKludge::tmrHelpTimer() {
    tmrHelp.stop();
    if (!bPlatformHelp) ZynHelp(iHelpItem, sHelpFile, true, QString());
}

void TdmHelpKludge::CloseHelpWnd() {
    if (m_viewer <= 0) return;
    platform::shell().endTracked(m_viewer);
    m_viewer = 0;
}

bool TdmHelpKludge::ApplicationEvents1Help(int Command, qint64 Data, bool& CallHelp) {
    Q_UNUSED(Command);
    // Set ahead of the file checks, so the waiting numbered text is dropped even when no viewer
    // starts.
    bPlatformHelp = true;
    CloseHelpWnd();
    CallHelp = false;
    const QString file = Prog.HelpFile.trimmed();
    if (file.isEmpty() || !platform::FileExistsAnyCase(file)) return true;
    const QString resolved = platform::ResolveFileName(file);
    const QString viewer = platform::shell().associatedProgram(resolved);
    if (viewer.isEmpty()) return true;
    m_viewer =
        platform::shell().startTracked(viewer, HelpViewerArgs(resolved, QString(), int(Data)), QString());
    return true;
}

bool TdmHelpKludge::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_F1 && (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
            !m_f1Pending) {
            // One key press reaches the filter several times (the shortcut check, the focus
            // widget, its parents): the first one counts. The topic opens after the windows
            // have handled the key, so that a numbered request made by the same press is the
            // one that is dropped.
            const QWidget* w = QApplication::focusWidget();
            if (!w) w = qobject_cast<const QWidget*>(o);
            // Read now, because the focus may have moved when the queued call runs.
            const int ctx = HelpContextOf(w);
            m_f1Pending = true;
            QTimer::singleShot(0, this, [this, ctx] {
                // Released before the context test, so a press without a topic does not block the
                // next one. bPlatformHelp then stays as it was, and a numbered text still appears.
                m_f1Pending = false;
                if (ctx <= 0) return;
                bool callHelp = true;
                ApplicationEvents1Help(HELP_CONTEXT, ctx, callHelp);
            });
        }
    }
    return QObject::eventFilter(o, e);
}
