/*
 * Routes requests to open documents and run programs through one replaceable Shell object held in
 * a static slot. QtShell starts processes itself, asks the desktop to open documents, and finds
 * associated programs by going from file to MIME type, to desktop entry, to executable. Programs
 * started as tracked stay in a list under an id until they are ended, found finished at a later
 * tracked start, or the shell is destroyed. RecordingShell notes each request and answers from its
 * preset fields.
 */
#include "Shell.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>
#include <QUrl>
#include <algorithm>

namespace platform {

namespace {
// The slot is filled with a QtShell on first use, so shell() has an object to return even when
// nothing was installed.
std::unique_ptr<Shell>& slot() {
    static std::unique_ptr<Shell> s = std::make_unique<QtShell>();
    return s;
}

// The program a desktop entry starts: the first word of its Exec line, found on the path.
QString programOfDesktopEntry(const QString& entry) {
    const QString file = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, entry);
    if (file.isEmpty()) return {};
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        // The first Exec line decides. For "Exec=viewer %U" the text after the 5 characters splits
        // into "viewer" and "%U", and only "viewer" is looked up.
        if (!line.startsWith(QLatin1String("Exec="))) continue;
        const QStringList words = QProcess::splitCommand(line.mid(5));
        if (words.isEmpty()) return {};
        const QString found = QStandardPaths::findExecutable(words.first());
        return found.isEmpty() && QFileInfo(words.first()).isExecutable() ? words.first() : found;
    }
    return {};
}

// The program the desktop associates with a MIME type: the user's mimeapps.list files, then
// xdg-mime.
QString programForMimeType(const QString& mime) {
    if (mime.isEmpty()) return {};
    const QString listed = DefaultDesktopEntry(mime);
    // A listed entry whose program cannot be found does not end the search; xdg-mime is still
    // asked.
    if (!listed.isEmpty()) {
        const QString program = programOfDesktopEntry(listed);
        if (!program.isEmpty()) return program;
    }
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty()) return {};
    QProcess p;
    p.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), mime});
    // This blocks the caller for up to 5 seconds; a timeout, a crash or a nonzero exit code all
    // count as no association.
    if (!p.waitForFinished(5000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return {};
    const QString entry = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    return entry.isEmpty() ? QString() : programOfDesktopEntry(entry);
}
// The folders of an XDG path variable, or the fallback when it is unset or empty.
QStringList xdgDirs(const char* var, const QString& fallback) {
    const QString v = qEnvironmentVariable(var);
    QStringList dirs;
    for (const QString& d : (v.isEmpty() ? fallback : v).split(QLatin1Char(':'), Qt::SkipEmptyParts))
        dirs << d;
    return dirs;
}

// The first desktop entry the "[Default Applications]" group of one mimeapps.list names for
// mime; empty when the file or the key is missing.
QString entryInList(const QString& file, const QString& mime) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QTextStream in(&f);
    bool inDefaults = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Every group heading resets the flag, so keys of other groups, such as added
            // associations, are not taken.
            inDefaults = line == QLatin1String("[Default Applications]");
            continue;
        }
        if (!inDefaults) continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // A line without "=" gives -1 and one with an empty key gives 0; both are skipped.
        if (eq <= 0 || line.left(eq).trimmed() != mime) continue;
        // For "text/plain=a.desktop;b.desktop" the answer is "a.desktop". A key with only blank
        // entries lets the scan go on.
        for (const QString& e : line.mid(eq + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (!e.trimmed().isEmpty()) return e.trimmed();
    }
    return {};
}

} // namespace

QString DefaultDesktopEntry(const QString& mime) {
    const QString home = QDir::homePath();
    QStringList lists;
    const QStringList configHome = xdgDirs("XDG_CONFIG_HOME", home + QStringLiteral("/.config"));
    const QStringList configDirs = xdgDirs("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
    const QStringList dataHome = xdgDirs("XDG_DATA_HOME", home + QStringLiteral("/.local/share"));
    const QStringList dataDirs = xdgDirs("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
    for (const QString& d : configHome + configDirs)
        lists << d + QStringLiteral("/mimeapps.list");
    for (const QString& d : dataHome + dataDirs)
        lists << d + QStringLiteral("/applications/mimeapps.list");
    // The order of the list is the precedence: the first file naming an entry wins, and later ones
    // are not read.
    for (const QString& l : lists) {
        const QString e = entryInList(l, mime);
        if (!e.isEmpty()) return e;
    }
    return {};
}

Shell& shell() {
    return *slot();
}

std::unique_ptr<Shell> setShell(std::unique_ptr<Shell> s) {
    // Ownership of the old shell passes to the caller; the slot is empty only until the next line
    // fills it. References obtained from shell() earlier still point to the old object.
    std::unique_ptr<Shell> old = std::move(slot());
    slot() = s ? std::move(s) : std::make_unique<QtShell>();
    return old;
}

// ---- QtShell ----

struct QtShell::Tracked {
    qint64 id = 0;
    std::unique_ptr<QProcess> process;
};

QtShell::QtShell() = default;

QtShell::~QtShell() {
    // Each tracked id is above 0 and present in the list, so every call removes one element and
    // the loop ends.
    while (!m_tracked.empty())
        endTracked(m_tracked.back()->id);
}

qint64 QtShell::startTracked(const QString& program, const QStringList& args, const QString& workDir) {
    // Forget the programs that have ended meanwhile.
    std::erase_if(m_tracked, [](const std::unique_ptr<Tracked>& t) {
        return t->process->state() == QProcess::NotRunning;
    });
    auto t = std::make_unique<Tracked>();
    t->process = std::make_unique<QProcess>();
    t->process->setProgram(program);
    t->process->setArguments(args);
    if (!workDir.isEmpty()) t->process->setWorkingDirectory(workDir);
    // The child's output goes straight to this program's own output channels and is not collected
    // here.
    t->process->setProcessChannelMode(QProcess::ForwardedChannels);
    t->process->start();
    // Waits up to 10 seconds. On failure the object is dropped unlisted and no id is used up.
    if (!t->process->waitForStarted(10000)) return 0;
    // Ids count 1, 2, 3 and are not reused within this shell, so the id of a finished program
    // cannot hit a newer one.
    t->id = ++m_nextId;
    m_tracked.push_back(std::move(t));
    return m_nextId;
}

void QtShell::endTracked(qint64 id) {
    if (id <= 0) return;
    auto it = std::find_if(m_tracked.begin(), m_tracked.end(),
                           [id](const std::unique_ptr<Tracked>& t) { return t && t->id == id; });
    if (it == m_tracked.end()) return;
    QProcess& p = *(*it)->process;
    if (p.state() != QProcess::NotRunning) {
        // The program is first asked to end and gets 3 seconds; only then is it killed. The caller
        // can therefore block for about 6 seconds.
        p.terminate();
        if (!p.waitForFinished(3000)) {
            p.kill();
            p.waitForFinished(3000);
        }
    }
    m_tracked.erase(it);
}

bool QtShell::openDocument(const QString& path) {
    // The path is made absolute because a file URL carries no working directory to resolve it
    // against.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

bool QtShell::openAsText(const QString& path) {
    const QString editor = programForMimeType(QStringLiteral("text/plain"));
    if (!editor.isEmpty()) return startProgram(editor, {QFileInfo(path).absoluteFilePath()}, QString());
    return openDocument(path);
}

bool QtShell::startProgram(const QString& program, const QStringList& args, const QString& workDir) {
    // A detached program outlives this one and is not in the tracked list, so endTracked cannot
    // reach it.
    return QProcess::startDetached(program, args, workDir);
}

RunResult QtShell::runAndWait(const QString& program, const QStringList& args, const QString& workDir) {
    RunResult r;
    QProcess p;
    if (!workDir.isEmpty()) p.setWorkingDirectory(workDir);
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(program, args);
    if (!p.waitForStarted(-1)) {
        r.error = p.errorString();
        return r;
    }
    r.started = true;
    // Wait in short steps so that the windows stay painted and timers keep running.
    while (!p.waitForFinished(10)) {
        // The wait also returns false when the process has already ended, which can happen while
        // events are processed below; without this test the loop would never finish.
        if (p.state() == QProcess::NotRunning) break;
        QCoreApplication::processEvents();
    }
    // A crash is reported as -1, with started still true.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}

QString QtShell::associatedProgram(const QString& path) {
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(path);
    return mime.isValid() ? programForMimeType(mime.name()) : QString();
}

// ---- RecordingShell ----

bool RecordingShell::openDocument(const QString& path) {
    calls.push_back({Kind::OpenDocument, path, {}, {}});
    return openResult;
}

bool RecordingShell::openAsText(const QString& path) {
    calls.push_back({Kind::OpenAsText, path, {}, {}});
    return openResult;
}

bool RecordingShell::startProgram(const QString& program, const QStringList& args, const QString& workDir) {
    calls.push_back({Kind::Start, program, args, workDir});
    return startResult;
}

RunResult RecordingShell::runAndWait(const QString& program, const QStringList& args,
                                     const QString& workDir) {
    calls.push_back({Kind::RunAndWait, program, args, workDir});
    return runResult;
}

QString RecordingShell::associatedProgram(const QString& path) {
    calls.push_back({Kind::FindProgram, path, {}, {}});
    // Only the part after the last dot counts: "Notes.TXT" gives "txt", and "a.tar.gz" gives "gz".
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (const auto& [ext, prog] : associations)
        if (ext == suffix) return prog;
    return {};
}

qint64 RecordingShell::startTracked(const QString& program, const QStringList& args, const QString& workDir) {
    // A refused start is recorded with id 0 and leaves the counter alone, so the next accepted one
    // continues the sequence.
    const qint64 id = trackedStartResult ? ++lastTrackedId : 0;
    calls.push_back({Kind::StartTracked, program, args, workDir, id});
    return id;
}

void RecordingShell::endTracked(qint64 id) {
    calls.push_back({Kind::EndTracked, {}, {}, {}, id});
}

ScopedRecordingShell::ScopedRecordingShell() {
    auto s = std::make_unique<RecordingShell>();
    // The plain pointer is taken before ownership moves into the slot; it stays valid only while
    // that shell remains installed.
    m_s = s.get();
    m_old = setShell(std::move(s));
}

ScopedRecordingShell::~ScopedRecordingShell() {
    // The returned recording shell is discarded and so destroyed here. Nested scopes must end in
    // reverse order to restore the right shell.
    setShell(std::move(m_old));
}

} // namespace platform
