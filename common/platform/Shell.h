#pragma once
// Starting other programs and opening documents: what the Windows shell did for the suite.
// Programs are always started with an argument list (QProcess), never through a command
// interpreter, so no text a user typed can change what runs.
//
// The Qt implementation is installed by default; tests install RecordingShell, which
// records every request and answers with the results the test chose.
//
// Thread rule: user-interface thread only.

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace platform {

// Outcome of starting a program and waiting for it.
struct RunResult {
    bool started = false; // false: the program could not be started (error says why)
    int exitCode = 0;
    QString error;
};

class Shell {
public:
    virtual ~Shell() = default;
    // Opens a document with the program associated with it; true when that was accepted.
    virtual bool openDocument(const QString& path) = 0;
    // Opens a file with the program associated with text files.
    virtual bool openAsText(const QString& path) = 0;
    // Starts a program and returns at once; true when it started.
    virtual bool startProgram(const QString& program, const QStringList& args, const QString& workDir) = 0;
    // Starts a program and waits for it to end, keeping the application's events flowing.
    virtual RunResult runAndWait(const QString& program, const QStringList& args, const QString& workDir) = 0;
    // Full path of the program associated with the file; empty when there is none.
    virtual QString associatedProgram(const QString& path) = 0;
    // Starts a program that this program may end later (a viewer it opened); returns an id
    // above 0 when it started, 0 when it did not.
    virtual qint64 startTracked(const QString& program, const QStringList& args, const QString& workDir) = 0;
    // Ends the program started under id when it still runs; an unknown id (or 0) does nothing.
    // Only programs this program started can be ended this way.
    virtual void endTracked(qint64 id) = 0;
};

// The shell in force (QtShell until another is installed).
Shell& shell();
// Installs s and returns the one it replaces (null puts a QtShell back).
std::unique_ptr<Shell> setShell(std::unique_ptr<Shell> s);

// QProcess for programs, QDesktopServices for documents, the desktop's MIME associations
// (mimeapps.list, then xdg-mime) for the program of a file.
class QtShell : public Shell {
public:
    QtShell();
    ~QtShell() override;
    bool openDocument(const QString& path) override;
    bool openAsText(const QString& path) override;
    bool startProgram(const QString& program, const QStringList& args, const QString& workDir) override;
    RunResult runAndWait(const QString& program, const QStringList& args, const QString& workDir) override;
    QString associatedProgram(const QString& path) override;
    qint64 startTracked(const QString& program, const QStringList& args, const QString& workDir) override;
    void endTracked(qint64 id) override;

private:
    struct Tracked;
    std::vector<std::unique_ptr<Tracked>> m_tracked;
    qint64 m_nextId = 0;
};

// The desktop entry (such as "viewer.desktop") that the user's mimeapps.list files make the
// default for a MIME type, looked up in the XDG order: $XDG_CONFIG_HOME, $XDG_CONFIG_DIRS,
// $XDG_DATA_HOME/applications, $XDG_DATA_DIRS/applications; empty when none names one.
QString DefaultDesktopEntry(const QString& mime);

// For tests: records every request; nothing is started.
class RecordingShell : public Shell {
public:
    enum class Kind { OpenDocument, OpenAsText, Start, RunAndWait, FindProgram, StartTracked, EndTracked };
    struct Call {
        Kind kind;
        QString program; // the program, or the document for the open requests
        QStringList args;
        QString workDir;
        qint64 id = 0; // of the tracked requests
    };
    std::vector<Call> calls;

    bool openResult = true;  // answer of openDocument and openAsText
    bool startResult = true; // answer of startProgram
    RunResult runResult{true, 0, {}};
    bool trackedStartResult = true; // whether startTracked starts (ids count 1, 2, ...)
    qint64 lastTrackedId = 0;
    // Associated program by lower-case file suffix ("txt" -> "/usr/bin/editor").
    std::vector<std::pair<QString, QString>> associations;

    bool openDocument(const QString& path) override;
    bool openAsText(const QString& path) override;
    bool startProgram(const QString& program, const QStringList& args, const QString& workDir) override;
    RunResult runAndWait(const QString& program, const QStringList& args, const QString& workDir) override;
    QString associatedProgram(const QString& path) override;
    qint64 startTracked(const QString& program, const QStringList& args, const QString& workDir) override;
    void endTracked(qint64 id) override;
};

// Installs a RecordingShell for the lifetime of the object and puts the old shell back.
class ScopedRecordingShell {
public:
    ScopedRecordingShell();
    ~ScopedRecordingShell();
    ScopedRecordingShell(const ScopedRecordingShell&) = delete;
    ScopedRecordingShell& operator=(const ScopedRecordingShell&) = delete;
    RecordingShell* operator->() { return m_s; }
    RecordingShell& operator*() { return *m_s; }

private:
    RecordingShell* m_s;
    std::unique_ptr<Shell> m_old;
};

} // namespace platform
