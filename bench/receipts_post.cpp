// bench-receipts-post: times a posting of the receipts program.
//
//   bench-receipts-post make DIR N        a sample installation in DIR whose material file
//                                         holds N materials (every 50th deleted)
//   bench-receipts-post post DIR ON NEW   ON rows for materials on file and NEW new
//                                         materials entered (not timed), then SaveAll timed:
//                                         prints the seconds
//   bench-receipts-post loadsave DIR      the library's load + save of the same two files,
//                                         timed the same way
#include "BenchKit.h"
#include "config/uDirectTuq.h"
#include "dmFenro.h"
#include "messages/udmZynMsgsDb.h"
#include "records/uLicenseTuq.h"
#include "ReceiptSheet.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <cstdio>

namespace {

int post(const QString& dir, int onFile, int fresh) {
    QDir::setCurrent(dir);
    TDM dm;
    if (!dm.IsConfigured()) return 1;
    LicTuq.Execute(dir + QStringLiteral("/data/license.tuq"));
    TDriverReceipts receipts(dm, false);
    const TFenroTuqs& mats = receipts.mats;
    int r = 1;
    for (int i = 0; i < onFile; ++i) {
        int k = (i * 97) % mats.Count();
        while (!mats.Items(k)->IsLive())
            k = (k + 1) % mats.Count();
        if (!receipts.Enter(r++, mats.Items(k)->Name_X().trimmed(), mats.Items(k)->Lot().trimmed(), QStringLiteral("10")))
            return 1;
    }
    for (int i = 0; i < fresh; ++i)
        if (!receipts.Enter(r++, QStringLiteral("NEW%1").arg(i), QStringLiteral("N%1").arg(i), QStringLiteral("10")))
            return 1;
    QElapsedTimer t;
    t.start();
    const double cpu = benchkit::processorSeconds();
    const bool ok = receipts.Post();
    std::printf("rows %d  posting %.3f s (processor %.3f s)\n", receipts.rows.Count(), double(t.nsecsElapsed()) / 1e9,
                benchkit::processorSeconds() - cpu);
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    return benchkit::MaterialDriverMain(
        argc, argv, "bench-receipts-post make DIR N | post DIR ON NEW | loadsave DIR",
        // Every 50th material deleted.
        [](TFenroTuq& m, int i) {
            benchkit::FillMaterial(m, i, float(1000 + i));
            if (i % 50 == 7) m.SetNptr(0);
        },
        {"post", 3, [](const QStringList& a) { return post(a[0], a[1].toInt(), a[2].toInt()); }});
}
