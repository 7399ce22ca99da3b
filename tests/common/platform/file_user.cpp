// file-user: file operations of the suite in a process of their own, so that a test can run
// them as another user (under setpriv) or let them end at a chosen moment.
//
//   file-user save-pair DATA PTR       loads the material file DATA and saves it with its
//                                      pointer file PTR
//   file-user append-log PATH LINE     appends LINE to the shared log PATH
//   file-user lock PATH                takes the lock file PATH, prints "locked"
//   file-user count DATA PTR           loads DATA and PTR under the folder's read lock and
//                                      prints the live materials and the used pointer entries
//
// Exit code 0 on success, 1 on failure (messages and errors on standard error). The program
// log goes beside the first file.
#include "engine/uRecordFile.h"
#include "platform/Dialogs.h"
#include "platform/FileLock.h"
#include "platform/SharedLog.h"
#include "records/uFenroTuq.h"
#include "records/uMatPtrTuq.h"
#include "util/uLogFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>
#include <memory>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (a.size() < 3) {
        err << "usage: file-user save-pair DATA PTR | append-log PATH LINE | lock PATH | count DATA PTR\n";
        return 2;
    }
    auto dialogs = std::make_unique<platform::ScriptedDialogs>();
    platform::ScriptedDialogs* shown = dialogs.get();
    platform::setDialogs(std::move(dialogs));
    LogFileDir = QFileInfo(a.at(2)).absolutePath();
    LogFileStub = QStringLiteral("file-user");
    const auto done = [&](bool ok) {
        for (const QString& t : shown->texts())
            err << t << "\n";
        return ok ? 0 : 1;
    };
    const QString cmd = a.at(1);
    if (cmd == QLatin1String("save-pair") && a.size() == 4) {
        TFenroTuqs c;
        c.LoadFromDataFile(a.at(2), true);
        return done(c.SaveToDataAndPtrFile(a.at(2), a.at(3)));
    }
    if (cmd == QLatin1String("append-log") && a.size() == 4) {
        QString why;
        const bool ok = platform::AppendSharedLog(a.at(2), {QStringLiteral("header")}, {a.at(3)}, &why);
        if (!ok) err << why << "\n";
        return done(ok);
    }
    if (cmd == QLatin1String("lock") && a.size() == 3) {
        platform::FileLock lock(a.at(2));
        if (!lock.lock(2000)) {
            err << lock.errorString() << "\n";
            return done(false);
        }
        out << "locked\n";
        return done(true);
    }
    if (cmd == QLatin1String("count") && a.size() == 4) {
        TFenroTuqs data;
        TMatPtrTuqs ptrs;
        {
            const platform::FolderReadLock folder(a.at(2));
            data.LoadFromDataFile(a.at(2), true);
            ptrs.LoadFromDataFile(a.at(3), true);
        }
        int live = 0, used = 0;
        for (int i = 0; i < data.Count(); ++i)
            live += data.Items(i)->IsLive() ? 1 : 0;
        for (int i = 0; i < ptrs.Count(); ++i)
            used += ptrs.Items(i)->IsBlank() ? 0 : 1;
        out << live << " " << used << "\n";
        return done(true);
    }
    err << "unknown command\n";
    return 2;
}
