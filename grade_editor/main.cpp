// tLodrex: the grade editor.
#include "platform/Dialogs.h"
#include "uMain.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tLodrex"));
    QApplication::setOrganizationName(QStringLiteral("Brixwell Industrial"));
    // The title every message box is captioned with.
    platform::setApplicationTitle(QStringLiteral("Grade Editor"));
    QStringList args = app.arguments();
    args.removeFirst();
    TfMain w(args);
    if (!w.EndRequested()) w.show();
    return app.exec();
}
