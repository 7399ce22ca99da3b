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
    QApplication app(argc, argv);
    platform::setDialogs(std::make_unique<benchkit::YesDialogs>());
    const QStringList a = app.arguments();
    // Every other material at zero balance.
    if (a.size() == 4 && a[1] == QLatin1String("make"))
        return benchkit::MakeMaterialInstallation(a[2], a[3].toInt(), [](TFenroTuq& m, int i) {
            benchkit::FillMaterial(m, i, i % 2 == 0 ? 0.0f : float(1000 + i));
        });
    if (a.size() == 3 && a[1] == QLatin1String("delete")) return deleteAll(a[2]);
    if (a.size() == 3 && a[1] == QLatin1String("loadsave")) return benchkit::TimeLoadSave(a[2]);
    std::fprintf(stderr, "usage: bench-zero-delete make DIR N | delete DIR | loadsave DIR\n");
    return 2;
}
