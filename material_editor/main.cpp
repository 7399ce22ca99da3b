// TFenro: the material editor.
#include "platform/Heap.h"
#include "uCopyMatlFromTo.h"
#include "uDelZeroMatZip.h"
#include "uEdUtilsMenu.h"
#include "uMain.h"
#include "uMatStartup.h"
#include "uSearchMaterial.h"
#include "uSelectSortMaterials.h"
#include "uViewMaterialSelector.h"

#include <QApplication>

// The application object comes first because Qt widgets need it, and every Register call comes
// before RunMaterialProgram, the last statement here.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::PrepareHeapOnceStarted();
    TEditorUtilMenuFrm::Register();
    TSearchMaterialFileFrm::Register();
    TCopyMatlFromToFrm::Register();
    TSelectSortMaterialsFrm::Register();
    TDeleteZeroBalMatZipFrm::Register();
    TViewMaterialSelectorFrm::Register();
    TMaterialProgram program;
    program.Name = QStringLiteral("TFenro");
    program.Title = QStringLiteral("Material Editor");
    // A factory, so no main window exists until it is called; it ignores its argument list and
    // creates the window without a parent.
    program.CreateWindow = [](const QStringList&) -> QWidget* { return new TFenroMainFrm; };
    return RunMaterialProgram(app, program);
}
