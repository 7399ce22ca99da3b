// reclog-writer DIR COUNT TAG: loads the installation in DIR as the material programs do,
// waits for a line on its standard input (so that a test can start two and let them work at
// the same moment), then posts COUNT receipts of one material whose lots are TAG + i to the
// receipt logs as a posting does: the monthly log in batches of ten lines (a posting writes
// its lines in one append) and every line to the older log too, with special options 34 and
// 38 and custom option 80 on (the monthly file, "receipts.tuq" and "receipts2.tuq"). The
// messages shown are printed to standard error.
#include "config/uDirectTuq.h"
#include "messages/uShop.h"
#include "platform/Dialogs.h"
#include "records/uFenroTuq.h"
#include "uLogReceipt.h"
#include "uRecLog.h"
#include "util/uLogFile.h"

#include <QApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    bool ok = false;
    const int count = args.size() == 4 ? args.at(2).toInt(&ok) : 0;
    if (!ok) {
        err << "usage: reclog-writer DIR COUNT TAG\n";
        return 2;
    }
    auto dialogs = std::make_unique<platform::ScriptedDialogs>();
    platform::ScriptedDialogs* shown = dialogs.get();
    platform::setDialogs(std::move(dialogs));
    LogFileDir = args.at(1);
    LogFileStub = QStringLiteral("reclog-writer");
    if (!LoadShop(QStringLiteral("m"), args.at(1))) {
        err << "the installation did not load\n";
        return 1;
    }
    DirectTuq.SetSpOpt(28, QStringLiteral("n"));
    DirectTuq.SetSpOpt(34, QStringLiteral("y"));
    DirectTuq.SetSpOpt(38, QStringLiteral("y"));
    DirectTuq.SetCustOpt(80, QStringLiteral("y"));

    TFenroTuq m;
    m.SetNptr(1);
    m.SetName_X(QStringLiteral("FEMN"));
    m.SetZyn_Lic_No(QStringLiteral("00A06"));
    m.SetVendor(QStringLiteral("ALLOYC"));
    m.SetBquant(100);
    m.SetCost(0.65f);

    char go[16];
    if (!std::fgets(go, sizeof go, stdin)) return 3;
    const QString tag = args.at(3);
    int failures = 0;
    for (int first = 0; first < count; first += 10) {
        const TLogReceipt logger;
        QStringList batch;
        for (int i = first; i < qMin(count, first + 10); ++i) {
            m.SetLot(tag + QString::number(i));
            batch << logger.line(QStringLiteral("m"), m, 100, QStringLiteral("R"), 7, 2);
            QString failed;
            if (!TRecLog::RecLog(m, QStringLiteral("m"), QStringLiteral("w"), QString(), true, 100, &failed)) {
                err << "Error writing " << failed << "\n";
                ++failures;
            }
        }
        if (!logger.Append(batch)) {
            err << "Error writing " << logger.FullPath() << "\n";
            ++failures;
        }
    }
    for (const QString& t : shown->texts())
        err << t << "\n";
    return shown->count() == 0 && failures == 0 ? 0 : 1;
}
