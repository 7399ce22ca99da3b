// bench-material-file: makes and times material data files.
//
//   bench-material-file make N DATA PTR        writes N materials and their pointer file
//   bench-material-file loadsave DATA PTR OUTDATA OUTPTR [--no-sync]
//                                              loads DATA and saves it with a rebuilt pointer
//                                              file; prints the seconds and the peak memory
#include "platform/AtomicFile.h"
#include "records/uFenroTuq.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>
#include <sys/resource.h>

namespace {

void fillMaterial(TFenroTuq& m, int i) {
    TFenroTuqs::MatClr(m, QStringLiteral("SC"), QStringLiteral("VEND"));
    m.SetNptr(i % 50 == 7 ? 0 : 1);
    m.SetName_X(QStringLiteral("MAT%1").arg(i % 5000));
    m.SetLot(QStringLiteral("L%1").arg(i));
    m.SetAcct(QStringLiteral("%1").arg(10000 + i % 900));
    m.SetClass_X(QStringLiteral("SCRAP"));
    m.SetLoc(QStringLiteral("YARD-%1").arg(i % 7));
    m.SetQuant(float(1000 + i));
    m.SetCost(0.08f + float(i % 100) / 1000.0f);
    m.SetNel(8);
    const char* els[] = {"C", "MN", "SI", "P", "S", "CU", "NI", "CR"};
    for (int e = 1; e <= 8; ++e) {
        m.SetElmt(e, QString::fromLatin1(els[e - 1]));
        m.SetAnal(e, float(e) * 0.1f);
    }
    m.SetBal(QStringLiteral("FE"));
    m.SetComent(1, QStringLiteral("Benchmark material %1").arg(i));
    m.SetDrec(QStringLiteral("03/02/26"));
    m.SetZyn_Lic_No(QStringLiteral("%1").arg(i, 5, 36, QLatin1Char('0')).toUpper());
}

long peakKiB() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss;
}

} // namespace

int main(int argc, char** argv) {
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
        const long before = peakKiB();
        QElapsedTimer t;
        t.start();
        TFenroTuqs c;
        if (!c.LoadFromDataFile(a[2])) return 1;
        const qint64 loadMs = t.nsecsElapsed();
        const long afterLoad = peakKiB();
        if (!c.SaveToDataAndPtrFile(a[4], a[5])) return 1;
        const double secs = double(t.nsecsElapsed()) / 1e9;
        std::printf("materials %d  load %.3f s  load+save %.3f s  peak memory while loading %ld MiB (file %lld MiB, "
                    "process before load %ld MiB)\n",
                    c.Count(), double(loadMs) / 1e9, secs, afterLoad / 1024,
                    QFileInfo(a[2]).size() / (1024 * 1024), before / 1024);
        return 0;
    }
    std::fprintf(stderr, "usage: bench-material-file make N DATA PTR | loadsave DATA PTR OUTDATA OUTPTR [--no-sync]\n");
    return 2;
}
