// gradelog-writer DIR COUNT PLATE TAG: loads the installation in DIR as the grade editor does,
// waits for a line on its standard input (so that a test can start two and let them work at
// the same moment), then COUNT times logs one change of grade code TAG + i (code 1) of the
// grade with licence plate PLATE and flushes the change log at once. The messages shown are
// printed to standard error.
#include "config/uDirectTuq.h"
#include "iLodrex.h"
#include "messages/uShop.h"
#include "platform/Dialogs.h"
#include "uGradeLog.h"

#include <QApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    bool ok = false;
    const int count = args.size() == 5 ? args.at(2).toInt(&ok) : 0;
    if (!ok) {
        err << "usage: gradelog-writer DIR COUNT PLATE TAG\n";
        return 2;
    }
    auto dialogs = std::make_unique<platform::ScriptedDialogs>();
    platform::ScriptedDialogs* shown = dialogs.get();
    platform::setDialogs(std::move(dialogs));
    if (!LoadShop(QStringLiteral("mix"), args.at(1))) {
        err << "the installation did not load\n";
        return 1;
    }
    DirectTuq.SetSpOpt(76, QStringLiteral("n"));
    GradeEditMode = QStringLiteral("c");
    GradeLogLic = args.at(3);
    char go[16];
    if (!std::fgets(go, sizeof go, stdin)) return 3;
    const QString tag = args.at(4);
    bool flushed = true;
    for (int i = 0; i < count; ++i) {
        GradeLogCode = tag + QString::number(i);
        LogGradeChange(90001, QStringLiteral("c"), QStringLiteral("OLD"), GradeLogCode);
        flushed = FlushGradeLog() && flushed;
    }
    for (const QString& t : shown->texts())
        err << t << "\n";
    return shown->count() == 0 && flushed ? 0 : 1;
}
