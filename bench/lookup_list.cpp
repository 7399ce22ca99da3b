// bench-lookup-list: times the lookup list of the materials (option 11) on an installation.
//
//   bench-lookup-list FOLDER    (FOLDER holds zyn.ini; its material file is the one listed)
//
// Prints "load <seconds> <rows>" for reading the material file into the list's rows and
// sorting them by name, and "grid <seconds>" for putting the rows into the data grid.
#include "dmFenro.h"
#include "platform/Heap.h"
#include "records/uFenroTuq.h"
#include "uLookupList.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char** argv) {
    platform::PrepareHeap();
    QApplication app(argc, argv);
    if (argc < 2 || !QDir::setCurrent(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "usage: bench-lookup-list FOLDER\n");
        return 2;
    }
    TDM dm;
    if (!dm.IsConfigured()) return 1;
    QElapsedTimer t;
    t.start();
    TFenroTuqs mats;
    lookup::Load l = lookup::LoadOption(11, QStringLiteral("Fenro.tuq"), true, mats);
    if (!l.ok) return 1;
    lookup::SortRows(l.rows, lookup::colSearchCol1_Index);
    std::printf("load %.4f %zu\n", double(t.nsecsElapsed()) / 1e9, l.rows.size());
    t.restart();
    platform::DataGrid g;
    g.SetFixedRows(1);
    g.SetColCount(4);
    g.BeginUpdate();
    g.SetRowCount(int(l.rows.size()) + 1);
    for (size_t r = 0; r < l.rows.size(); ++r)
        for (int c = 0; c < 4; ++c)
            g.SetCells(c, int(r) + 1, l.rows[r][c]);
    g.EndUpdate();
    std::printf("grid %.4f\n", double(t.nsecsElapsed()) / 1e9);
    return 0;
}
