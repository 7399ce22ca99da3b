// bench-material-file: makes and times material data files.
//
//   bench-material-file make N DATA PTR        writes N materials and their pointer file
//   bench-material-file loadsave DATA PTR OUTDATA OUTPTR [--no-sync]
//                                              loads DATA and saves it with a rebuilt pointer
//                                              file; prints the seconds and the peak memory
//   bench-material-file churn N DATA PTR       saves the pair again and again, N materials in
//                                              two alternating generations, until killed
//   bench-material-file check DATA PTR         loads the pair as one (the folder's read lock)
//                                              and checks every pointer entry against its
//                                              material; exit code 1 and a line on a mismatch
#include "BenchKit.h"
#include "ProcMemory.h"
#include "platform/AtomicFile.h"
#include "records/uFenroTuq.h"
#include "records/uMatPtrTuq.h"
#include "util/uJxUtils.h"
#include "platform/Heap.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>

namespace {

// The bench material, one in fifty deleted, with a comment line.
void fillMaterial(TFenroTuq& m, int i) {
    benchkit::FillMaterial(m, i, float(1000 + i));
    m.SetNptr(i % 50 == 7 ? 0 : 1);
    m.SetComent(1, QStringLiteral("Benchmark material %1").arg(i));
}

// Generation g of the churn: which materials are deleted and their names change with g.
void fillGeneration(TFenroTuqs& c, int n, int g) {
    c.Clear();
    c.reserve(n);
    for (int i = 0; i < n; ++i) {
        TFenroTuq& m = *c.Add();
        fillMaterial(m, i);
        m.SetName_X(QStringLiteral("G%1M%2").arg(g).arg(i));
        m.SetNptr((i + g) % 7 == 0 ? 0 : 1);
    }
}

int check(const QString& data, const QString& ptr) {
    TFenroTuqs d;
    TMatPtrTuqs p;
    {
        const platform::FolderReadLock folder(data);
        if (!d.LoadFromDataFile(data) || !p.LoadFromDataFile(ptr, false)) {
            std::printf("mismatch: the pair does not load\n");
            return 1;
        }
    }
    int differ = 0;
    for (int i = 0; i < p.Count(); ++i) {
        const TMatPtrTuq& e = *p.Items(i);
        const bool same = i < d.Count() && d.Items(i)->IsLive() ? IsSameText(e.Mat(), d.Items(i)->Name_X()) &&
                                                                      IsSameText(e.Lot(), d.Items(i)->Lot())
                                                                : e.IsBlank();
        if (!same) ++differ;
    }
    if (d.Count() + 2 > p.Count()) ++differ;
    if (differ == 0) return 0;
    const QString first = d.Count() > 0 ? d.Items(0)->Name_X().trimmed() : QString();
    const QString firstPtr = p.Count() > 0 ? p.Items(0)->Mat().trimmed() : QString();
    std::printf("mismatch: %d of %d pointer entries disagree with the %d materials (data file %s..., pointer "
                "file %s...)\n",
                differ, int(p.Count()), int(d.Count()), qPrintable(first), qPrintable(firstPtr));
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    platform::PrepareHeap();
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() >= 5 && a[1] == QLatin1String("make")) {
        platform::AtomicFile::setDurable(false);
        const int n = a[2].toInt();
        TFenroTuqs c;
        c.reserve(n);
        for (int i = 0; i < n; ++i) fillMaterial(*c.Add(), i);
        return c.SaveToDataAndPtrFile(a[3], a[4]) ? 0 : 1;
    }
    if (a.size() >= 6 && a[1] == QLatin1String("loadsave")) {
        if (a.contains(QLatin1String("--no-sync"))) platform::AtomicFile::setDurable(false);
        const long before = bench::PeakKiB();
        QElapsedTimer t;
        t.start();
        TFenroTuqs c;
        if (!c.LoadFromDataFile(a[2])) return 1;
        const qint64 loadMs = t.nsecsElapsed();
        const long afterLoad = bench::PeakKiB();
        if (!c.SaveToDataAndPtrFile(a[4], a[5])) return 1;
        const double secs = double(t.nsecsElapsed()) / 1e9;
        std::printf("materials %d  load %.3f s  load+save %.3f s  peak memory while loading %ld MiB (file %lld MiB, "
                    "process before load %ld MiB)\n",
                    c.Count(), double(loadMs) / 1e9, secs, afterLoad / 1024,
                    QFileInfo(a[2]).size() / (1024 * 1024), before / 1024);
        return 0;
    }
    if (a.size() == 5 && a[1] == QLatin1String("churn")) {
        const int n = a[2].toInt();
        TFenroTuqs gens[2];
        fillGeneration(gens[0], n, 0);
        fillGeneration(gens[1], n, 1);
        for (int g = 0;; g ^= 1)
            if (!gens[g].SaveToDataAndPtrFile(a[3], a[4])) return 1;
    }
    if (a.size() == 4 && a[1] == QLatin1String("check")) return check(a[2], a[3]);
    std::fprintf(stderr,
                 "usage: bench-material-file make N DATA PTR | loadsave DATA PTR OUTDATA OUTPTR [--no-sync]"
                 " | churn N DATA PTR | check DATA PTR\n");
    return 2;
}
