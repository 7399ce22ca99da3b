// bench-material-search: times the material search through its export on an installation.
//
//   bench-material-search make N DATA PTR   writes N materials of varied classes and analyses
//                                            and their pointer file
//   bench-material-search csv DATA          prints one line per material for sqlite3:
//                                            in-use word|name|lot|class|quantity|cost|
//                                            description|C|MN|SI|P|S|CU|NI|CR
//   bench-material-search FOLDER            (FOLDER holds zyn.ini) searches its material file
//                                            for C 0.1 to 0.3, MN 0.4 to 0.7 and the class
//                                            range SCRAP to SCRAP and exports the result to
//                                            Search.csv (the file is not opened); prints
//                                            "export <seconds> <lines>"
#include "BenchKit.h"
#include "config/uZynCommon.h"
#include "dmFenro.h"
#include "platform/AtomicFile.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"
#include "records/uFenroTuq.h"
#include "uChemSelectionCriteria.h"
#include "platform/Heap.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

namespace {

const char* const kElements[] = {"C", "MN", "SI", "P", "S", "CU", "NI", "CR"};
const char* const kClasses[] = {"SCRAP", "ALLOY", "IRON", "FLUX"};

// The bench material, one in fifty deleted, in four classes, with a description and
// analyses from 0 to 0.99 in steps that differ by element.
void fillMaterial(TFenroTuq& m, int i) {
    benchkit::FillMaterial(m, i, float(1000 + i));
    m.SetNptr(i % 50 == 7 ? 0 : 1);
    m.SetClass_X(QLatin1String(kClasses[(i / 3) % 4]));
    m.SetLname(QStringLiteral("Material %1").arg(i));
    for (int e = 1; e <= 8; ++e) m.SetAnal(e, float((i * (e + 2) + e * 13) % 100) / 100.0f);
    m.SetBalan(90);
}

} // namespace

int main(int argc, char** argv) {
    platform::PrepareHeap();
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() == 5 && a[1] == QLatin1String("make")) {
        platform::AtomicFile::setDurable(false);
        const int n = a[2].toInt();
        TFenroTuqs c;
        c.reserve(n);
        for (int i = 0; i < n; ++i)
            fillMaterial(*c.Add(), i);
        return c.SaveToDataAndPtrFile(a[3], a[4]) ? 0 : 1;
    }
    if (a.size() == 3 && a[1] == QLatin1String("csv")) {
        TFenroTuqs c;
        if (!c.LoadFromDataFile(a[2])) return 1;
        for (int i = 0; i < c.Count(); ++i) {
            const TFenroTuq& m = *c.Items(i);
            std::printf("%d|%s|%s|%s|%.6g|%.9g|%s", int(m.Nptr()), qPrintable(m.Name_X().trimmed()),
                        qPrintable(m.Lot().trimmed()), qPrintable(m.Class_X().trimmed()), double(m.Quant()),
                        double(m.Cost()), qPrintable(m.Lname().trimmed()));
            for (const char* e : kElements)
                std::printf("|%.9g", double(m.GetValByElmt(QLatin1String(e))));
            std::printf("\n");
        }
        return 0;
    }
    if (a.size() != 2 || !QDir::setCurrent(a[1])) {
        std::fprintf(stderr, "usage: bench-material-search make N DATA PTR | csv DATA | FOLDER\n");
        return 2;
    }
    platform::AtomicFile::setDurable(false);
    platform::setShell(std::make_unique<platform::RecordingShell>()); // the file is not opened
    platform::setDialogs(std::make_unique<platform::ScriptedDialogs>());
    TDM dm;
    if (!dm.IsConfigured()) return 1;
    TFenroOptions o;
    o.SetFileType(ftMaterial);
    o.SetExportFlag(true);
    o.SearchFilterList().push_back(std::make_unique<TFenroSearchFilter>(
        QStringLiteral("Class Code"), frtString, QStringLiteral("SCRAP"), QStringLiteral("SCRAP")));
    o.SearchFilterList().push_back(
        std::make_unique<TFenroSearchFilter>(QStringLiteral("% of Analysis"), frtReal, QString(), QString()));
    o.ExportFields() = {QStringLiteral("Lot Number"), QStringLiteral("Class Code"),
                        QStringLiteral("Available Qty"), QStringLiteral("Actual Cost/Lb"),
                        QStringLiteral("Material Description")};
    o.ExportElements() = {QStringLiteral("C"), QStringLiteral("MN")};
    TFilterChemList ranges;
    ranges.push_back(std::make_unique<TFilterChem>(QStringLiteral("C"), 0.1, 0.3));
    ranges.push_back(std::make_unique<TFilterChem>(QStringLiteral("MN"), 0.4, 0.7));
    QElapsedTimer t;
    t.start();
    if (!dm.OutputSearchResults(o, ranges)) return 1;
    const double secs = double(t.nsecsElapsed()) / 1e9;
    QFile f(ZynUsr() + QStringLiteral("Search.csv"));
    if (!f.open(QIODevice::ReadOnly)) return 1;
    std::printf("export %.4f %lld\n", secs, qlonglong(f.readAll().count('\n')));
    return 0;
}
