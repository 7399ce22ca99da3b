// TRelmar: material receipts.
#include "platform/Heap.h"
#include "uMatStartup.h"
#include "uMatlReceiveGrid.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::PrepareHeapOnceStarted();
    TMaterialProgram program;
    program.Name = QStringLiteral("TRelmar");
    program.Title = QStringLiteral("Material Receipts");
    // The material data module, the receipt window, then the messages module.
    program.MessagesAfterWindow = true;
    program.CreateWindow = [](const QStringList& args) -> QWidget* {
        return new TAddReceiveMaterialFrm(args);
    };
    return RunMaterialProgram(app, program);
}
