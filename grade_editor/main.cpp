// tLodrex: the grade editor.
#include "uMain.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tLodrex"));
    QApplication::setOrganizationName(QStringLiteral("Brixwell Industrial"));
    QStringList args = app.arguments();
    args.removeFirst();
    TfMain w(args);
    if (!w.EndRequested()) w.show();
    return app.exec();
}
