#include "engine/uFileUpdate.h"

#include "platform/Dialogs.h"
#include "platform/FileLock.h"
#include "platform/FileNames.h"
#include "util/uLogFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <map>
#include <memory>

namespace rec {

namespace {

std::atomic<int> g_waitMs{15000};
std::atomic<UpdateHook> g_hook{nullptr};

// The locks this thread holds, by lock file, with the number of holders: an update within an
// update of the same file goes on under the outer one's lock.
struct Held {
    std::unique_ptr<platform::FileLock> lock;
    int holders = 0;
};
thread_local std::map<QString, Held> t_held;

// While a thread holds update locks, the messages of its steps (a load's or a save's error)
// are kept and shown once the last lock is let go: no window waits for the user while other
// programs wait for the file. A question is asked at once (an update asks none).
class DeferredDialogs : public platform::Dialogs {
public:
    void SetShown(std::unique_ptr<platform::Dialogs> shown) { m_shown = std::move(shown); }
    void message(const QString& text, platform::MsgKind kind) override { m_kept.push_back({QString(), text, kind}); }
    void taskMessage(const QString& instruction, const QString& text, platform::MsgKind kind) override {
        m_kept.push_back({instruction, text, kind});
    }
    bool confirm(const QString& text) override { return m_shown->confirm(text); }
    bool warningConfirm(const QString& text) override { return m_shown->warningConfirm(text); }
    platform::Answer abortRetryIgnore(const QString& text) override { return m_shown->abortRetryIgnore(text); }
    platform::Answer yesNoCancel(const QString& text) override { return m_shown->yesNoCancel(text); }
    platform::Answer taskAbortRetryIgnore(const QString& instruction, const QString& text) override {
        return m_shown->taskAbortRetryIgnore(instruction, text);
    }
    // Puts the dialogs back and shows what was kept, in order.
    static void Release(DeferredDialogs* self) {
        std::unique_ptr<platform::Dialogs> mine = platform::setDialogs(std::move(self->m_shown));
        std::vector<Kept> kept = std::move(static_cast<DeferredDialogs*>(mine.get())->m_kept);
        mine.reset();
        for (const Kept& k : kept) {
            if (k.instruction.isEmpty())
                platform::dialogs().message(k.text, k.kind);
            else
                platform::dialogs().taskMessage(k.instruction, k.text, k.kind);
        }
    }

private:
    struct Kept {
        QString instruction;
        QString text;
        platform::MsgKind kind;
    };
    std::unique_ptr<platform::Dialogs> m_shown;
    std::vector<Kept> m_kept;
};
thread_local DeferredDialogs* t_deferred = nullptr;
thread_local int t_locks = 0;

void firstLockTaken() {
    if (t_locks++ > 0) return;
    // The dialogs in force are taken out of their slot and put back when the last lock goes.
    auto d = std::make_unique<DeferredDialogs>();
    DeferredDialogs* raw = d.get();
    raw->SetShown(platform::setDialogs(std::move(d)));
    t_deferred = raw;
}

void lockLetGo() {
    if (--t_locks > 0) return;
    DeferredDialogs* d = t_deferred;
    t_deferred = nullptr;
    if (d) DeferredDialogs::Release(d);
}

} // namespace

QString UpdateLockFile(const QString& dataFile) {
    // One name whichever way a program names the file (a relative path, a doubled "/", another
    // letter case, a symbolic link): the lock sits beside the file itself.
    const QFileInfo fi(platform::ResolveFileName(dataFile));
    const QString canonical = fi.canonicalFilePath();
    return (canonical.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : canonical) + QStringLiteral(".lock");
}

int UpdateWaitMs() { return g_waitMs.load(); }
void SetUpdateWaitMs(int ms) { g_waitMs = ms; }
void SetUpdateHook(UpdateHook hook) { g_hook = hook; }
void BeforeUpdateSave(const QString& dataFile) {
    if (UpdateHook hook = g_hook.load()) hook(dataFile);
}

QString BusyFileMessage(const QString& dataFile) {
    return QStringLiteral("%1 is being saved by another program. Nothing was saved; your changes are still "
                          "here: try again in a moment.")
        .arg(dataFile);
}

TFileUpdateLock::TFileUpdateLock(const QString& dataFile)
    : m_dataFile(dataFile), m_lockFile(UpdateLockFile(dataFile)) {}

TFileUpdateLock::~TFileUpdateLock() { Unlock(); }

bool TFileUpdateLock::Lock() {
    if (m_locked) return true;
    Held& h = t_held[m_lockFile];
    if (h.holders == 0) {
        // Programs waiting for the file take turns: the one that waits holds "<lock file>.turn"
        // until it has the file, so a program that has just saved cannot take the file again
        // ahead of it (one saving again and again would otherwise keep another out until its
        // wait runs out). The wait for the turn counts in the whole wait.
        QElapsedTimer waited;
        waited.start();
        platform::FileLock turn(m_lockFile + QStringLiteral(".turn"));
        turn.lock(UpdateWaitMs(), platform::FileLock::Exclusive);
        const int left = std::max(0, UpdateWaitMs() - int(waited.elapsed()));
        auto lock = std::make_unique<platform::FileLock>(m_lockFile);
        if (!lock->lock(left, platform::FileLock::Exclusive)) {
            const int why = errno;
            t_held.erase(m_lockFile);
            LogToFile(QStringLiteral("Error writing %1: %2 (%3)").arg(m_dataFile, lock->errorString(), m_lockFile));
            // The wait ran out: another program holds the file. Any other failure (the lock
            // file cannot be made in a folder this user may not write) is a write error.
            const bool busy = why == EWOULDBLOCK;
            if (busy)
                platform::dialogs().message(BusyFileMessage(m_dataFile), platform::MsgKind::Warning);
            else
                platform::dialogs().message(WriteErrorMessage(m_dataFile), platform::MsgKind::Error);
            return false;
        }
        h.lock = std::move(lock);
    }
    ++h.holders;
    m_locked = true;
    firstLockTaken();
    return true;
}

void TFileUpdateLock::Unlock() {
    if (!m_locked) return;
    m_locked = false;
    const auto it = t_held.find(m_lockFile);
    if (it == t_held.end()) return;
    if (--it->second.holders <= 0) t_held.erase(it); // the lock goes with its object
    lockLetGo();
}

UpdateResult UpdateFile(const QString& dataFile, const std::function<bool()>& reload,
                        const std::function<bool()>& apply, const std::function<bool()>& save) {
    TFileUpdateLock lock(dataFile);
    if (!lock.Lock()) return UpdateResult::Busy;
    if (reload && !reload()) return UpdateResult::LoadFailed;
    if (apply && !apply()) return UpdateResult::Refused;
    BeforeUpdateSave(dataFile);
    if (!save()) return UpdateResult::SaveFailed;
    return UpdateResult::Saved;
}

} // namespace rec
