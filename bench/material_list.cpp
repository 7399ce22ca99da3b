// bench-material-list: times the material list and the sort outputs on an installation.
//
//   bench-material-list FOLDER    (FOLDER holds zyn.ini; its material file is the one timed)
//   bench-material-list csv DATA  prints name|lot|account|in-use word of every material
//
// Prints "list <seconds> <count>" for the sorted list of the material kind by "Material
// Name" and "gtsort <seconds>" for the listing and its name-sorted output, without syncing
// the listings to disk.
#include "dmFenro.h"
#include "platform/AtomicFile.h"
#include "platform/Heap.h"
#include "ugtsort.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char** argv) {
    platform::PrepareHeap();
    QApplication app(argc, argv);
    if (argc == 3 && QLatin1String(argv[1]) == QLatin1String("csv")) {
        TFenroTuqs c;
        if (!c.LoadFromDataFile(QString::fromLocal8Bit(argv[2]))) return 1;
        for (int i = 0; i < c.Count(); ++i) {
            const TFenroTuq& m = *c.Items(i);
            std::printf("%s|%s|%s|%d\n", m.Name_X().toLatin1().constData(), m.Lot().toLatin1().constData(),
                        m.Acct().toLatin1().constData(), int(m.Nptr()));
        }
        return 0;
    }
    if (argc < 2 || !QDir::setCurrent(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "usage: bench-material-list FOLDER\n");
        return 2;
    }
    platform::AtomicFile::setDurable(false);
    TDM dm;
    if (!dm.IsConfigured()) return 1;
    TFenroOptions o;
    o.SetFileType(ftMaterial);
    o.SetSort(QStringLiteral("Material Name"));
    QElapsedTimer t;
    t.start();
    TFenroTuqs source;
    TMaterialList l;
    if (!dm._loadandSortData(o, source, l)) return 1;
    const double list = double(t.nsecsElapsed()) / 1e9;
    std::printf("list %.4f %d\n", list, l.Count());
    t.restart();
    if (!TGTSORT::gtSort(QLatin1Char('o'), QLatin1Char('m'), QLatin1Char('n'))) return 1;
    std::printf("gtsort %.4f\n", double(t.nsecsElapsed()) / 1e9);
    return 0;
}
