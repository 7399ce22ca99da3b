// bench-zero-delete: times the zero-balance delete-all of the material editor.
//
//   bench-zero-delete make DIR N      a sample installation in DIR whose material file holds N
//                                     live materials, every other one at zero balance
//   bench-zero-delete delete DIR      the delete-all of every zero-balance material, as the
//                                     window runs it (load, list, delete, save, change log,
//                                     sort outputs): prints the seconds and the count deleted
//   bench-zero-delete loadsave DIR    the library's load + save of the same two files, timed
//                                     the same way
#include "BenchKit.h"
#include "dmFenro.h"
#include "uDelZeroFilterType.h"
#include "uMatlSelectorGrid.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <cstdio>

namespace {

int deleteAll(const QString& dir) {
    QDir::setCurrent(dir);
    TDM dm;
    if (!dm.IsConfigured()) return 1;
    TFenroOptions options;
    options.SetFileType(ftMaterial);
    options.SetSort(QStringLiteral("Material Name"));
    DelZeroFilter = TDelZeroFilterRec();
    DelZeroFilter.FilterType = dztAll;
    TSelectMaterialsFrm grid;
    grid.SetMode(emDelete);
    grid.bZeroFilterOption = true;
    grid.pEditOptions = &options;
    std::vector<TDeletedMatItem> list;
    QElapsedTimer t;
    t.start();
    const bool ok = grid.ExecuteDeleteAllAuto(list);
    std::printf("deleted %d  delete-all %.3f s\n", int(list.size()), double(t.nsecsElapsed()) / 1e9);
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    return benchkit::MaterialDriverMain(
        argc, argv, "bench-zero-delete make DIR N | delete DIR | loadsave DIR",
        // Every other material at zero balance.
        [](TFenroTuq& m, int i) { benchkit::FillMaterial(m, i, i % 2 == 0 ? 0.0f : float(1000 + i)); },
        {"delete", 1, [](const QStringList& a) { return deleteAll(a[0]); }});
}
