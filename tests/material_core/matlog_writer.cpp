// matlog-writer DIR MODE COUNT TAG: loads the installation in DIR as the material programs do,
// waits for a line on its standard input (so that a test can start two and let them work at
// the same moment), then
//   log  hands COUNT unit-name changes "A" -> TAG + i of one material to the change log, with
//        adjust.tuq (special option 45) and the history files (special option 25) on;
//   mtd  receives the material COUNT times into mtd.tuq (special option 32), one pound each.
// The messages shown are printed to standard error.
#include "config/uDirectTuq.h"
#include "iMatLog.h"
#include "messages/uShop.h"
#include "platform/Dialogs.h"
#include "records/uFenroTuq.h"
#include "uMatLog.h"
#include "uMtdLog.h"
#include "util/uLogFile.h"

#include <QApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    bool ok = false;
    const int count = args.size() == 5 ? args.at(3).toInt(&ok) : 0;
    if (!ok || (args.at(2) != QStringLiteral("log") && args.at(2) != QStringLiteral("mtd"))) {
        err << "usage: matlog-writer DIR log|mtd COUNT TAG\n";
        return 2;
    }
    auto dialogs = std::make_unique<platform::ScriptedDialogs>();
    platform::ScriptedDialogs* shown = dialogs.get();
    platform::setDialogs(std::move(dialogs));
    LogFileDir = args.at(1);
    LogFileStub = QStringLiteral("matlog-writer");
    if (!LoadShop(QStringLiteral("m"), args.at(1))) {
        err << "the installation did not load\n";
        return 1;
    }
    DirectTuq.SetStdOpt(2, QStringLiteral("y"));
    DirectTuq.SetSpOpt(25, QStringLiteral("y"));
    DirectTuq.SetSpOpt(32, QStringLiteral("y"));
    DirectTuq.SetSpOpt(45, QStringLiteral("y"));
    DirectTuq.SetSpOpt(61, QStringLiteral("n"));

    TFenroTuq m;
    m.SetName_X(QStringLiteral("HMS1"));
    m.SetLot(QStringLiteral("L100"));
    m.SetZyn_Lic_No(QStringLiteral("0001A"));
    m.SetBquant(1);
    m.SetCost(0.5f);

    char go[16];
    if (!std::fgets(go, sizeof go, stdin)) return 3;
    const QString tag = args.at(4);
    for (int i = 0; i < count; ++i) {
        if (args.at(2) == QStringLiteral("log")) {
            ClearMatLg();
            matlg.sZynLicNo = m.Zyn_Lic_No();
            matlg.sOldVal = QStringLiteral("A");
            matlg.sNewVal = tag + QString::number(i);
            TfMatLog::Instance()->MatLog(61, &m, QString());
        } else {
            TMtdLog::MTDLog(&m, QStringLiteral("x"));
        }
    }
    for (const QString& t : shown->texts())
        err << t << "\n";
    return shown->count() == 0 ? 0 : 1;
}
