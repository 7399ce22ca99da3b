#pragma once
// Saves a file so that a crash, a full disk or a failed write never leaves a half-written
// file: the bytes go to a temporary file in the same folder, which replaces the target by a
// rename only when everything was written. Until commit() the target is untouched.
//
// - The temporary file has no name while it is written (O_TMPFILE); it gets one only for the
//   rename. Where the file system cannot do that, it is a hidden ".<name>.XXXXXX" locked
//   while it is written, and the next save of the file removes those of killed saves.
// - A replaced file keeps its owner and group (where this user may give them) and its exact
//   mode; a new file is made readable and writable by owner and group.
// - A target that is a symbolic link is saved through to the file the link names; the link
//   stays.
// - A target that exists under another letter case is replaced under its own spelling. A
//   target that exists and is read-only is not replaced (the open fails), as on the system
//   the data files come from.
// - The reason of every failed save (the system's text) goes to the save-failure sink (the
//   program log sets itself there).
//
// Several files of one folder can be replaced together (CommitTogether): the new files get
// hidden ".<name>.pending" names, a small intent record ".<first>.commit" lists the targets,
// then the pending files are renamed over the targets and the intent record is removed. All
// of it happens under an exclusive lock on the folder (flock on the folder itself), and a
// program that opens files of the folder for reading takes a shared one (FolderReadLock), so
// a reader sees the old files or the new files, never a mix. A commit killed at any moment is
// completed (an intent record is there: its pending files are renamed) or discarded (no intent
// record: pending files are removed) by the next program that opens a file of the folder. The
// new files are synced before the intent record is written, the intent record before the
// first rename, and the folder after the renames, so the same holds after a power cut.

#include <QMap>
#include <QString>

namespace platform {

class AtomicFile;

// The steps of a commit of several files; a test can stop a save at each of them.
enum class CommitStep { BeforeIntent, AfterIntent, BetweenRenames, AfterRenames };
using CommitStepHook = void (*)(CommitStep);
void SetCommitStepHook(CommitStepHook hook);

// Where the reasons of failed saves go: the target and the system's text.
using SaveFailureSink = void (*)(const QString& target, const QString& reason);
void SetSaveFailureSink(SaveFailureSink sink);

class AtomicFile {
public:
    explicit AtomicFile(const QString& target);
    ~AtomicFile(); // discards the temporary file unless committed
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool open();
    bool write(const char* data, qint64 len);
    bool write(const QByteArray& data) { return write(data.constData(), data.size()); }
    // Flushes the temporary file (and syncs it to disk when durable) without renaming.
    bool finish();
    // finish(), then renames the temporary file over the target.
    bool commit();
    void discard();

    // The file replaced: the name given, in the letter case found on disk, or the file a
    // symbolic link of that name points to (known after open()).
    QString target() const { return m_target; }
    QString errorString() const { return m_error; }
    bool failed() const { return m_failed; }

    // Whether the commit of this file waits for its data and its new name to reach the disk
    // (default on; off for files derived from others that the next save writes again: they
    // are still replaced whole, never left half-written by a failed or killed save).
    void setSynced(bool on) { m_synced = on; }
    // While held, a failure is kept (failed(), errorString()) but not yet handed to the
    // save-failure sink; releasing the hold hands it on then. A file written on a worker
    // thread for another thread to commit is held, so that a failure is reported by the thread
    // that decides about the file, and not at all when the file is dropped unused.
    void holdFailureReport(bool hold);
    // Whether open() lets the system drop the cached pages of the file this one replaces
    // (default off; on for a report replaced whole that is not read again: the new file's
    // pages are then made from that memory rather than from memory not used before).
    void setDropReplacedCache(bool on) { m_dropReplaced = on; }
    // Whether commits wait for the data to reach the disk (default on).
    static void setDurable(bool on);
    static bool durable();
    // Whether the temporary file is made without a name where the file system can (default
    // on; tests switch it off to run the named form).
    static void setUnnamedTemporaries(bool on);

private:
    friend bool CommitTogether(AtomicFile& first, AtomicFile& second);
    bool fail(const QString& why);
    bool failErrno();
    // Gives the finished temporary file the name ".<target>.pending" (folder locked).
    bool makePending();
    QString pendingName() const;
    QString m_given;
    QString m_target;
    QString m_tempName; // a named temporary file; empty for an unnamed one
    int m_fd = -1;
    QString m_error;
    bool m_finished = false;
    bool m_failed = false;
    bool m_synced = true;
    bool m_holdReport = false;
    bool m_reportHeld = false; // a failure waits for the hold to be released
    bool m_dropReplaced = false;
};

// Replaces first, then second, as one step: after a crash at any moment the next open of
// either file finds both old files or both new ones. Both files must be finished or written
// to the end. False when anything failed; the file that failed has failed() and its
// errorString(); the old files then stay as they were, unless the renames had begun, in which
// case the commit is completed by the next open. Files in different folders are committed one
// after the other.
bool CommitTogether(AtomicFile& first, AtomicFile& second);

// Held while a program opens files of one folder that it wants to see in one state (a data
// file and its pointer file): a shared lock on the folder, taken after any commit a killed
// program left there was completed or discarded. A commit waits for the lock to be released
// before it renames. Hold it for the opens only: a commit of this same thread waits for it,
// and a writer of another program waits while any reader holds it.
class FolderReadLock {
public:
    // The folder of fileInFolder (of the file a symbolic link of that name points to).
    explicit FolderReadLock(const QString& fileInFolder);
    ~FolderReadLock();
    FolderReadLock(const FolderReadLock&) = delete;
    FolderReadLock& operator=(const FolderReadLock&) = delete;
    bool isLocked() const { return m_fd >= 0; }
    // Lets go of the lock before the object ends (once the files are open: an open file keeps
    // the old file when a commit replaces it). fileToRead() stays as it was.
    void release();
    // The file to open for path: path itself, or the new file of a commit that could not be
    // completed by this user (a folder this user may not write).
    QString fileToRead(const QString& path) const;

private:
    int m_fd = -1;
    QMap<QString, QString> m_pending; // target -> its pending new file
};

// Completes or discards what killed commits left in folder (an intent record, pending files).
// Takes the folder's exclusive lock. False when something could not be completed.
bool RecoverCommits(const QString& folder);

} // namespace platform
