// TFenro: the material editor.
#include "uMain.h"
#include "uMatStartup.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TMaterialProgram program;
    program.Name = QStringLiteral("TFenro");
    program.Title = QStringLiteral("Material Editor");
    program.CreateWindow = [](const QStringList&) -> QWidget* { return new TFenroMainFrm; };
    return RunMaterialProgram(app, program);
}
