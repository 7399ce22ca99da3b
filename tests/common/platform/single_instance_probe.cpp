// single-instance-probe PROGRAM [ARGS...]: claims the one instance of PROGRAM. The first
// start prints "listening" and runs until it is ended, printing "handed: " and the command
// line (joined by "|") of every later start; its window comes to the front each time
// ("front" when it is the active window). A later start prints "handed over" and ends with
// 0 at once.
#include "platform/SingleInstance.h"

#include <QApplication>
#include <QTextStream>
#include <QTimer>
#include <QWidget>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    if (args.isEmpty()) {
        QTextStream(stderr) << "usage: single-instance-probe PROGRAM [ARGS...]\n";
        return 2;
    }
    const QString program = args.takeFirst();
    QTextStream out(stdout);
    platform::SingleInstance one(program);
    if (!one.Claim(args)) {
        out << "handed over\n";
        out.flush();
        return 0;
    }
    QWidget w;
    w.setWindowTitle(program);
    w.resize(200, 100);
    one.SetWindow(&w);
    one.OnHandOver = [&](const QStringList& handed) {
        out << "handed: " << handed.join(QLatin1Char('|')) << "\n";
        out << (w.isVisible() ? "shown" : "hidden") << "\n";
        out.flush();
    };
    out << "listening\n";
    out.flush();
    return app.exec();
}
