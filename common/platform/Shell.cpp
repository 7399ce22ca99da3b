#include "Shell.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>
#include <QUrl>

namespace platform {

namespace {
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
        if (!line.startsWith(QLatin1String("Exec="))) continue;
        const QStringList words = QProcess::splitCommand(line.mid(5));
        if (words.isEmpty()) return {};
        const QString found = QStandardPaths::findExecutable(words.first());
        return found.isEmpty() && QFileInfo(words.first()).isExecutable() ? words.first() : found;
    }
    return {};
}

// The program the desktop associates with a MIME type (through xdg-mime).
QString programForMimeType(const QString& mime) {
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty() || mime.isEmpty()) return {};
    QProcess p;
    p.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), mime});
    if (!p.waitForFinished(5000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return {};
    const QString entry = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    return entry.isEmpty() ? QString() : programOfDesktopEntry(entry);
}
} // namespace

Shell& shell() {
    return *slot();
}

std::unique_ptr<Shell> setShell(std::unique_ptr<Shell> s) {
    std::unique_ptr<Shell> old = std::move(slot());
    slot() = s ? std::move(s) : std::make_unique<QtShell>();
    return old;
}

// ---- QtShell ----

bool QtShell::openDocument(const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

bool QtShell::openAsText(const QString& path) {
    const QString editor = programForMimeType(QStringLiteral("text/plain"));
    if (!editor.isEmpty()) return startProgram(editor, {QFileInfo(path).absoluteFilePath()}, QString());
    return openDocument(path);
}

bool QtShell::startProgram(const QString& program, const QStringList& args, const QString& workDir) {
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
        if (p.state() == QProcess::NotRunning) break;
        QCoreApplication::processEvents();
    }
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
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (const auto& [ext, prog] : associations)
        if (ext == suffix) return prog;
    return {};
}

ScopedRecordingShell::ScopedRecordingShell() {
    auto s = std::make_unique<RecordingShell>();
    m_s = s.get();
    m_old = setShell(std::move(s));
}

ScopedRecordingShell::~ScopedRecordingShell() {
    setShell(std::move(m_old));
}

} // namespace platform
