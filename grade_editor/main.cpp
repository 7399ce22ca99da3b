// tLodrex: the grade editor.
#include "uExport.h"
#include "uGetItemDocked.h"
#include "uImport.h"
#include "uGradeCopy.h"
#include "uGradeDialogs.h"
#include "uGradeEdit.h"
#include "uGradeList.h"
#include "uGradeSweep.h"
#include "uMinMax.h"
#include "platform/Dialogs.h"
#include "uMain.h"
#include "uKeptHelpers.h"
#include "platform/Heap.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::PrepareHeapOnceStarted();
    QApplication::setApplicationName(QStringLiteral("tLodrex"));
    QApplication::setOrganizationName(QStringLiteral("Brixwell Industrial"));
    // The title every message box is captioned with.
    platform::setApplicationTitle(QStringLiteral("Grade Editor"));
    QStringList args = app.arguments();
    args.removeFirst();
    // The commands whose windows are built.
    RegisterCopyGradeHandler();
    RegisterGradeEditHandlers();
    RegisterExportHandler();
    RegisterImportHandler();
    RegisterSweepHandlers();
    RegisterHistoryHandlers();
    RegisterGradeListHandler();
    TfMain w(args);
    // Made once and kept until the program ends: the help handler, the aims-retrieval window
    // and the pick list.
    TKeptHelpers kept;
    if (!w.EndRequested()) w.show();
    return app.exec();
}
