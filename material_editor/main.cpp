// TFenro: the material editor.
#include "uEdUtilsMenu.h"
#include "uMain.h"
#include "uMatStartup.h"
#include "uSearchMaterial.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TEditorUtilMenuFrm::Register();
    TSearchMaterialFileFrm::Register();
    TMaterialProgram program;
    program.Name = QStringLiteral("TFenro");
    program.Title = QStringLiteral("Material Editor");
    program.CreateWindow = [](const QStringList&) -> QWidget* { return new TFenroMainFrm; };
    return RunMaterialProgram(app, program);
}
