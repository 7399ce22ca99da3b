#include "AtomicFile.h"

#include "FileLock.h"
#include "FileNames.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

std::atomic<bool> g_durable{true};
std::atomic<bool> g_unnamed{true};
std::atomic<CommitStepHook> g_hook{nullptr};
std::atomic<SaveFailureSink> g_sink{nullptr};

// How long a save waits for the folder lock (readers hold it only while they open files).
constexpr int kFolderWaitMs = 10000;
// A reader that finds a killed commit tries this long to complete it before it reads around it.
constexpr int kRecoverWaitMs = 200;
// A named temporary file this old and not locked belongs to a save that died.
constexpr time_t kStaleTempSeconds = 5;

const char kIntentHeader[] = "zyn-commit 1";
const char kIntentEnd[] = "end";

QString errnoText(int err) {
    return QString::fromLocal8Bit(std::strerror(err));
}

void step(CommitStep s) {
    if (CommitStepHook h = g_hook.load()) h(s);
}

QByteArray enc(const QString& s) {
    return QFile::encodeName(s);
}

// The file a save of path replaces: the name in the letter case found on disk, through a
// symbolic link to the file it names.
QString fileSavedFor(const QString& path) {
    const QString resolved = ResolveFileName(path);
    QFileInfo fi(resolved);
    if (!fi.isSymLink()) return fi.absoluteFilePath();
    const QString canonical = fi.canonicalFilePath();
    if (!canonical.isEmpty()) return canonical;
    return QFileInfo(fi.symLinkTarget()).absoluteFilePath(); // a dangling link: make its file
}

std::string pendingOf(const std::string& name) {
    return "." + name + ".pending";
}

bool endsWith(const std::string& s, const char* suffix) {
    const size_t n = std::strlen(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// The hidden entries of a folder.
std::vector<std::string> hiddenEntries(const QByteArray& folder) {
    std::vector<std::string> out;
    DIR* d = ::opendir(folder.constData());
    if (!d) return out;
    while (const dirent* e = ::readdir(d)) {
        if (e->d_name[0] != '.') continue;
        const std::string n = e->d_name;
        if (n == "." || n == "..") continue;
        out.push_back(n);
    }
    ::closedir(d);
    return out;
}

bool isIntentName(const std::string& n) {
    return endsWith(n, ".commit");
}

bool hasIntents(const QByteArray& folder) {
    for (const std::string& n : hiddenEntries(folder))
        if (isIntentName(n)) return true;
    return false;
}

// Intent records or pending files: what a commit leaves only while it runs, or when it died.
bool hasLeftovers(const QByteArray& folder) {
    for (const std::string& n : hiddenEntries(folder))
        if (isIntentName(n) || endsWith(n, ".pending") || endsWith(n, ".commit-new")) return true;
    return false;
}

// The targets an intent record names; false when it is not a whole, well-formed record.
bool readIntent(const QByteArray& path, std::vector<std::string>& targets) {
    targets.clear();
    QFile f(QFile::decodeName(path));
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QList<QByteArray> lines = f.read(64 * 1024).split('\n');
    // header, targets..., end, and the empty piece after the last line end
    if (lines.size() < 4 || lines.first() != kIntentHeader || lines.last() != "" ||
        lines.at(lines.size() - 2) != kIntentEnd)
        return false;
    for (qsizetype i = 1; i < lines.size() - 2; ++i) {
        const QByteArray& n = lines.at(i);
        if (n.isEmpty() || n.contains('/') || n == "." || n == "..") return false;
        targets.push_back(n.toStdString());
    }
    return !targets.empty();
}

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void syncFolder(int dirFd, const QByteArray& folder) {
    if (!g_durable) return;
    if (dirFd >= 0) {
        ::fsync(dirFd);
        return;
    }
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Completes the commits whose intent records are in folder and removes the pending files of
// commits that never wrote one. The caller holds the folder's exclusive lock, so everything
// found belongs to a save that died. False when a commit could not be completed (its intent
// record and its remaining pending files then stay for a later attempt).
bool recoverLocked(const QByteArray& folder, int dirFd) {
    const std::string dir = folder.toStdString() + "/";
    const std::vector<std::string> entries = hiddenEntries(folder);
    std::vector<std::string> keep; // pending files of commits that could not be completed
    bool ok = true;
    bool changed = false;
    for (const std::string& n : entries) {
        if (!isIntentName(n)) continue;
        std::vector<std::string> targets;
        bool done = true;
        if (readIntent(QByteArray::fromStdString(dir + n), targets)) {
            for (const std::string& t : targets) {
                const std::string pending = dir + pendingOf(t);
                if (!isRegularFile(pending)) continue; // renamed before the program died
                if (::rename(pending.c_str(), (dir + t).c_str()) != 0) {
                    done = false;
                    keep.push_back(pendingOf(t));
                } else {
                    changed = true;
                }
            }
        }
        if (!done) {
            ok = false;
            continue;
        }
        if (changed) syncFolder(dirFd, folder);
        ::unlink((dir + n).c_str());
        changed = true;
    }
    for (const std::string& n : entries) {
        if (!(endsWith(n, ".pending") || endsWith(n, ".commit-new"))) continue;
        if (std::find(keep.begin(), keep.end(), n) != keep.end()) continue;
        if (::unlink((dir + n).c_str()) == 0) changed = true;
    }
    if (changed) syncFolder(dirFd, folder);
    return ok;
}

// The folder's lock, taken exclusively by a commit. A folder that cannot be opened (no read
// permission) is used without it.
class FolderLock {
public:
    explicit FolderLock(const QString& folder) : m_folder(enc(folder)) {
        m_fd = ::open(m_folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    ~FolderLock() {
        if (m_fd >= 0) ::close(m_fd);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    // False only when another program holds the folder longer than a save waits.
    bool lockExclusive() { return m_fd < 0 || WaitForFlock(m_fd, LOCK_EX, kFolderWaitMs); }
    int fd() const { return m_fd; }
    const QByteArray& folder() const { return m_folder; }

private:
    QByteArray m_folder;
    int m_fd = -1;
};

// Stale named temporary files of target: ".<name>.XXXXXX", old and not locked by a save.
void removeStaleTemps(const QString& target) {
    const QFileInfo fi(target);
    const QByteArray folder = enc(fi.absolutePath());
    const std::string prefix = "." + enc(fi.fileName()).toStdString() + ".";
    const time_t now = std::time(nullptr);
    for (const std::string& n : hiddenEntries(folder)) {
        if (n.size() != prefix.size() + 6 || n.compare(0, prefix.size(), prefix) != 0) continue;
        bool alnum = true;
        for (size_t i = prefix.size(); i < n.size(); ++i)
            alnum = alnum && std::isalnum(static_cast<unsigned char>(n[i]));
        if (!alnum) continue;
        const std::string path = folder.toStdString() + "/" + n;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || now - st.st_mtime < kStaleTempSeconds)
            continue;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat held {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 &&
            ::lstat(path.c_str(), &st) == 0 && held.st_ino == st.st_ino && held.st_dev == st.st_dev)
            ::unlink(path.c_str());
        ::close(fd);
    }
}

} // namespace

void SetCommitStepHook(CommitStepHook hook) {
    g_hook = hook;
}
void SetSaveFailureSink(SaveFailureSink sink) {
    g_sink = sink;
}

void AtomicFile::setDurable(bool on) {
    g_durable = on;
}
bool AtomicFile::durable() {
    return g_durable;
}

void AtomicFile::setUnnamedTemporaries(bool on) {
    g_unnamed = on;
}

AtomicFile::AtomicFile(const QString& target) : m_given(target), m_target(ResolveFileName(target)) {}

AtomicFile::~AtomicFile() {
    discard();
}

bool AtomicFile::fail(const QString& why) {
    if (m_error.isEmpty()) {
        m_error = why;
        if (m_holdReport)
            m_reportHeld = true;
        else if (SaveFailureSink sink = g_sink.load())
            sink(m_target, why);
    }
    m_failed = true;
    return false;
}

void AtomicFile::holdFailureReport(bool hold) {
    m_holdReport = hold;
    if (hold || !m_reportHeld) return;
    m_reportHeld = false;
    if (SaveFailureSink sink = g_sink.load()) sink(m_target, m_error);
}

bool AtomicFile::failErrno() {
    return fail(errnoText(errno));
}

QString AtomicFile::pendingName() const {
    const QFileInfo fi(m_target);
    return fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".pending");
}

bool AtomicFile::open() {
    discard();
    m_failed = false;
    m_finished = false;
    m_error.clear();
    m_reportHeld = false;
    m_target = fileSavedFor(m_given);
    const QFileInfo fi(m_target);
    if (fi.exists() && fi.isDir()) return fail(QStringLiteral("%1 is a folder").arg(m_target));
    if (fi.exists() && !fi.isWritable()) return fail(QStringLiteral("%1 is read-only").arg(m_target));
    removeStaleTemps(m_target);

    struct stat old {};
    const bool replacing = ::stat(enc(m_target).constData(), &old) == 0;
    const QByteArray folder = enc(fi.absolutePath());
    int fd = -1;
    errno = EOPNOTSUPP;
    if (g_unnamed) fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        // No unnamed files here: a hidden name, locked while it is written.
        QByteArray name =
            enc(fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".XXXXXX"));
        fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd >= 0) {
            m_tempName = QFile::decodeName(name);
            ::flock(fd, LOCK_EX);
        }
    }
    if (fd < 0) return failErrno();
    m_fd = fd;
    // Owner and group first (a change of owner may clear mode bits), then the exact mode.
    // Only root may give the file another owner; a member of the file's group may keep the
    // group. A new file is readable and writable by owner and group.
    if (replacing) {
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) (void)::fchown(fd, uid_t(-1), old.st_gid);
        mode_t mode = old.st_mode & 07777;
        // A file whose owner could not be kept (a member of its group saving it) belongs to
        // the saver now: the owner gets at least what the old group had, so that the saver,
        // who could write it through the group, is not locked out of the next save.
        struct stat now {};
        if (::fstat(fd, &now) == 0 && now.st_uid != old.st_uid) mode |= (old.st_mode & 070) << 3;
        ::fchmod(fd, mode);
    } else {
        ::fchmod(fd, 0664);
    }
    if (replacing && m_dropReplaced) {
        const int oldFd = ::open(enc(m_target).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (oldFd >= 0) {
            (void)::posix_fadvise(oldFd, 0, 0, POSIX_FADV_DONTNEED);
            ::close(oldFd);
        }
    }
    return true;
}

bool AtomicFile::write(const char* data, qint64 len) {
    if (m_fd < 0 || m_failed || m_finished) return fail(QStringLiteral("not open"));
    qint64 done = 0;
    while (done < len) {
        const ssize_t n = ::write(m_fd, data + done, size_t(len - done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return failErrno();
        }
        if (n == 0) return fail(errnoText(ENOSPC));
        done += n;
    }
    return true;
}

bool AtomicFile::finish() {
    if (m_fd < 0 || m_failed) return fail(QStringLiteral("not open"));
    if (m_finished) return true;
    if (g_durable && m_synced && ::fdatasync(m_fd) != 0) return failErrno();
    m_finished = true;
    return true;
}

bool AtomicFile::makePending() {
    const QByteArray pending = enc(pendingName());
    ::unlink(pending.constData()); // one of a save that died (the folder is locked)
    if (!m_tempName.isEmpty()) {
        if (::rename(enc(m_tempName).constData(), pending.constData()) != 0) return failErrno();
    } else {
        const QByteArray self = QByteArray("/proc/self/fd/") + QByteArray::number(m_fd);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, pending.constData(), AT_SYMLINK_FOLLOW) != 0 &&
            ::linkat(m_fd, "", AT_FDCWD, pending.constData(), AT_EMPTY_PATH) != 0)
            return failErrno();
    }
    m_tempName = QFile::decodeName(pending);
    return true;
}

bool AtomicFile::commit() {
    if (!finish()) {
        discard();
        return false;
    }
    FolderLock folder(QFileInfo(m_target).absolutePath());
    if (!folder.lockExclusive()) {
        fail(QStringLiteral("the folder is locked by another program"));
        discard();
        return false;
    }
    recoverLocked(folder.folder(), folder.fd());
    // The old file stays open until the rename is done, so the rename does not free its blocks.
    const int old = ::open(enc(m_target).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    bool ok = m_tempName.isEmpty() ? makePending() : true;
    if (ok && ::rename(enc(m_tempName).constData(), enc(m_target).constData()) != 0) ok = failErrno();
    if (ok) {
        m_tempName.clear();
        if (m_synced) syncFolder(folder.fd(), folder.folder());
    }
    if (old >= 0) ::close(old);
    discard();
    return ok;
}

void AtomicFile::discard() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_tempName.isEmpty()) {
        ::unlink(enc(m_tempName).constData());
        m_tempName.clear();
    }
    m_finished = false;
}

bool CommitTogether(AtomicFile& first, AtomicFile& second) {
    const QString folderName = QFileInfo(first.m_target).absolutePath();
    if (folderName != QFileInfo(second.m_target).absolutePath()) return first.commit() && second.commit();
    const auto abandon = [&]() {
        first.discard();
        second.discard();
        return false;
    };
    if (!first.finish() || !second.finish()) return abandon();
    FolderLock folder(folderName);
    if (!folder.lockExclusive()) {
        first.fail(QStringLiteral("the folder is locked by another program"));
        return abandon();
    }
    recoverLocked(folder.folder(), folder.fd());
    if (!first.makePending() || !second.makePending()) return abandon();
    syncFolder(folder.fd(), folder.folder());
    step(CommitStep::BeforeIntent);

    // The intent record: written whole and synced under a name of its own, then named.
    const std::string dir = folder.folder().toStdString() + "/";
    const std::string firstName = enc(QFileInfo(first.m_target).fileName()).toStdString();
    const std::string secondName = enc(QFileInfo(second.m_target).fileName()).toStdString();
    const std::string intent = dir + "." + firstName + ".commit";
    const std::string intentNew = intent + "-new";
    const std::string text =
        std::string(kIntentHeader) + "\n" + firstName + "\n" + secondName + "\n" + kIntentEnd + "\n";
    {
        const int fd = ::open(intentNew.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        bool written = fd >= 0 && ::write(fd, text.data(), text.size()) == ssize_t(text.size()) &&
                       (!g_durable || ::fdatasync(fd) == 0);
        if (!written) first.failErrno();
        if (fd >= 0) ::close(fd);
        if (written && ::rename(intentNew.c_str(), intent.c_str()) != 0) written = first.failErrno();
        if (!written) {
            ::unlink(intentNew.c_str());
            return abandon();
        }
    }
    syncFolder(folder.fd(), folder.folder());
    step(CommitStep::AfterIntent);

    // The old files stay open until both renames are done, so no rename frees their blocks.
    const int oldFirst = ::open(enc(first.m_target).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    const int oldSecond = ::open(enc(second.m_target).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    const auto closeOld = [&]() {
        if (oldFirst >= 0) ::close(oldFirst);
        if (oldSecond >= 0) ::close(oldSecond);
    };
    if (::rename(enc(first.m_tempName).constData(), enc(first.m_target).constData()) != 0) {
        // Nothing replaced yet: the old pair stays.
        first.failErrno();
        ::unlink(intent.c_str());
        closeOld();
        return abandon();
    }
    first.m_tempName.clear();
    step(CommitStep::BetweenRenames);
    if (::rename(enc(second.m_tempName).constData(), enc(second.m_target).constData()) != 0) {
        // The intent record and the pending file stay: the next open completes the commit.
        second.failErrno();
        second.m_tempName.clear();
        closeOld();
        return abandon();
    }
    second.m_tempName.clear();
    step(CommitStep::AfterRenames);
    syncFolder(folder.fd(), folder.folder());
    ::unlink(intent.c_str());
    closeOld();
    first.discard();
    second.discard();
    return true;
}

// ---- FolderReadLock ----

FolderReadLock::FolderReadLock(const QString& fileInFolder) {
    const QString folderName = QFileInfo(fileSavedFor(fileInFolder)).absolutePath();
    const QByteArray folder = enc(folderName);
    m_fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0) return;
    if (!WaitForFlock(m_fd, LOCK_SH, kFolderWaitMs)) {
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    // While the shared lock is held no commit runs: an intent record or a pending file found
    // now is that of a save that died.
    if (!hasLeftovers(folder)) return;
    ::flock(m_fd, LOCK_UN);
    if (WaitForFlock(m_fd, LOCK_EX, kRecoverWaitMs)) recoverLocked(folder, m_fd);
    if (!WaitForFlock(m_fd, LOCK_SH, kFolderWaitMs)) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!hasIntents(folder)) return;
    // Not completed (this user may not write the folder): read the new files where they are.
    const std::string dir = folder.toStdString() + "/";
    for (const std::string& n : hiddenEntries(folder)) {
        std::vector<std::string> targets;
        if (!isIntentName(n) || !readIntent(QByteArray::fromStdString(dir + n), targets)) continue;
        for (const std::string& t : targets) {
            const std::string pending = dir + pendingOf(t);
            if (isRegularFile(pending))
                m_pending.insert(QFile::decodeName(QByteArray::fromStdString(dir + t)),
                                 QFile::decodeName(QByteArray::fromStdString(pending)));
        }
    }
}

FolderReadLock::~FolderReadLock() {
    release();
}

void FolderReadLock::release() {
    if (m_fd < 0) return;
    ::close(m_fd);
    m_fd = -1;
}

QString FolderReadLock::fileToRead(const QString& path) const {
    if (m_pending.isEmpty()) return path;
    return m_pending.value(fileSavedFor(path), path);
}

bool RecoverCommits(const QString& folder) {
    FolderLock lock(folder);
    if (!lock.lockExclusive()) return false;
    return recoverLocked(lock.folder(), lock.fd());
}

} // namespace platform
