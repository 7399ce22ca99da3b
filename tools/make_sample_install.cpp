// make-sample-install FOLDER: writes a sample installation into FOLDER.
#include "SampleGradeLogs.h"
#include "SampleInstall.h"
#include "ToolUsage.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

// Writes the sample installation and then its grade logs into the one folder given, ending with 2
// for a wrong call and 1 when either step fails.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    const QString usage = QStringLiteral("usage: make-sample-install FOLDER\n");
    if (tools::UnknownOption(args.mid(1), usage)) return 2;
    if (args.size() != 2) {
        err << usage;
        return 2;
    }
    QString why;
    // The || stops at the first failure, so logs are written only after the installation
    // succeeded.
    if (!sample::MakeSampleInstallation(args.at(1), &why) ||
        !sample::WriteGradeLogs(sample::Layout{QDir(args.at(1)).absolutePath()}, QDateTime::currentDateTime(), &why)) {
        err << "make-sample-install: " << why << "\n";
        return 1;
    }
    return 0;
}
