// lic-draw FILE COUNT: draws COUNT licence-plate numbers from the counter FILE and prints one
// a line (an empty line for a draw that gave none). It first waits for a line on its
// standard input, so that a test can start two of them and let them draw at the same moment.
// The messages the counter showed are printed to standard error, one a line; its program
// log goes beside FILE.
#include "platform/AtomicFile.h"
#include "platform/Dialogs.h"
#include "records/uLicenseTuq.h"
#include "util/uLogFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream out(stdout);
    QTextStream err(stderr);
    bool ok = false;
    const int count = args.size() == 3 ? args.at(2).toInt(&ok) : 0;
    if (!ok || count < 0) {
        err << "usage: lic-draw FILE COUNT\n";
        return 2;
    }
    auto dialogs = std::make_unique<platform::ScriptedDialogs>();
    platform::ScriptedDialogs* shown = dialogs.get();
    platform::setDialogs(std::move(dialogs));
    LogFileDir = QFileInfo(args.at(1)).absolutePath();
    LogFileStub = QStringLiteral("lic-draw");

    char go[16];
    if (!std::fgets(go, sizeof go, stdin)) return 3;

    if (!LicTuq.Execute(args.at(1))) {
        for (const QString& t : shown->texts())
            err << t << "\n";
        return 1;
    }
    for (int i = 0; i < count; ++i)
        out << LicTuq.GetNextLic() << "\n";
    out.flush();
    for (const QString& t : shown->texts())
        err << t << "\n";
    return 0;
}
