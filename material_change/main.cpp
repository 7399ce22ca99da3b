// TSovan: the material-change program.
#include "platform/Heap.h"
#include "uMatStartup.h"
#include "uTypeChange.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::PrepareHeapOnceStarted();
    TMaterialProgram program;
    program.Name = QStringLiteral("TSovan");
    program.Title = QStringLiteral("Material Change");
    program.CreateWindow = [](const QStringList& args) -> QWidget* { return new TTypeChangeFrm(args); };
    // The cast is unchecked: it needs w to be a window made by CreateWindow, so both functions
    // must name the same class.
    program.EndRequested = [](QWidget* w) { return static_cast<TTypeChangeFrm*>(w)->HelpMode(); };
    return RunMaterialProgram(app, program);
}
