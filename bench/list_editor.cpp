// bench-list-editor: times the one-field list editor of the material-change program on an
// installation.
//
//   bench-list-editor FOLDER    (FOLDER holds zyn.ini; its material file is the one listed)
//
// Prints "open <seconds> <rows>" for loading the material file, listing and sorting its live
// materials and filling the grid, and "save <seconds>" for saving with every row marked and
// changed (reload, resync, write-back, formulas, the pair save), and "sort <seconds>" for the
// sort outputs written after it.
#include "dmFenro.h"
#include "platform/DataGrid.h"
#include "platform/Dialogs.h"
#include "platform/Heap.h"
#include "uMaterialEditorList.h"
#include "ugtsort.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char** argv) {
    platform::PrepareHeap();
    QApplication app(argc, argv);
    if (argc < 2 || !QDir::setCurrent(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "usage: bench-list-editor FOLDER\n");
        return 2;
    }
    platform::setDialogs(std::make_unique<platform::ScriptedDialogs>());
    TDM dm;
    if (!dm.IsConfigured()) return 1;
    TFenroOptions options;
    options.SetFileType(ftMaterial);
    options.SetSort(QStringLiteral("Material Name"));
    options.FieldChange.SingleField = true;
    options.FieldChange.theMatlField = mfMatlLoc;
    options.FieldChange.fieldName = QStringLiteral("Material Location");

    QElapsedTimer t;
    t.start();
    TMaterialEditorListFrm w(&options);
    w.Prepare();
    std::printf("open %.4f %d\n", double(t.nsecsElapsed()) / 1e9, w.EntryCount());

    for (int i = 0; i < w.EntryCount(); ++i) {
        w.Entry(i)->DirtyFlag = true;
        w.grdEditMaterials->SetCells(4, i + 1, QStringLiteral("DOCK-%1").arg(i % 9));
    }
    t.restart();
    QStringList skipped;
    const bool saved = w.SaveEdits(skipped);
    std::printf("save %.4f\n", double(t.nsecsElapsed()) / 1e9);
    t.restart();
    TGTSORT::gtSort(QLatin1Char('o'), QLatin1Char('m'), QLatin1Char('n'));
    std::printf("sort %.4f\n", double(t.nsecsElapsed()) / 1e9);
    return saved && skipped.isEmpty() ? 0 : 1;
}
