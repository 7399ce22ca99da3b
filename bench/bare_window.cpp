// bench-bare-window: the yardstick of bench/startup.sh, a bare Qt main window with a menu bar
// and a status bar, shown as soon as the application is made.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Bare window"));
    w.menuBar()->addMenu(QStringLiteral("&File"));
    w.statusBar()->showMessage(QStringLiteral("Ready"));
    w.resize(640, 480);
    w.show();
    return app.exec();
}
