// bench-grade-export: times the grade export and import on an installation of N grades.
//
//   bench-grade-export FOLDER N [export]   ("export": the export figures only)
//
// FOLDER is made a sample installation whose grade file holds N grades shaped like the
// sample's. Prints, each the best of three runs, in seconds:
//   load    loading the grade pointer file and the grade data file alone
//   ref     a plain loop writing the same grade.exp records with snprintf into one file
//   exp     Export All to grade.exp (with smc.exp)
//   csv     Export All to grade.csv
//   import  importing 300 grades into an installation of 300 others
//   saves   300 pair saves of those grade files alone (one more grade each time)
#include "BenchKit.h"
#include "SampleInstall.h"
#include "config/uZynCommon.h"
#include "config/uZynIni.h"
#include "forms/uSpool.h"
#include "platform/AtomicFile.h"
#include "platform/Dialogs.h"
#include "records/uGrdDatTuq.h"
#include "records/uGrdPtrTuq.h"
#include "uExport.h"
#include "uImport.h"
#include "uMain.h"
#include "platform/Heap.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// The live grades of the sample repeated to n grades with codes prefix + number.
void Replicate(int n, const QString& prefix) {
    std::vector<TGrdDatTuq> shapes;
    for (int i = 0; i < GrdDatTuqs.Count(); ++i)
        if (GrdDatTuqs.GetGrdDatTuq(i)->Grd_Rec_flag() != QLatin1String("y")) shapes.push_back(*GrdDatTuqs.GetGrdDatTuq(i));
    GrdDatTuqs.Clear();
    GrdPtrTuqs.Clear();
    for (int i = 0; i < n; ++i) {
        TGrdDatTuq* g = GrdDatTuqs.Add();
        g->Assign(shapes[size_t(i) % shapes.size()]);
        g->SetGcode(prefix + QString::number(i + 1).rightJustified(7, QLatin1Char('0')));
        g->SetGrname(QStringLiteral("Grade %1").arg(i + 1));
    }
}

QByteArray L1(const QString& s, int w) { return s.leftJustified(w, QLatin1Char(' ')).toLatin1(); }

// The reference: the records of grade.exp written with snprintf, charge to final stages.
void Reference(const QString& path) {
    FILE* f = std::fopen(path.toLocal8Bit().constData(), "wb");
    if (!f) return;
    char b[256];
    const char* mort[] = {"mix", "int", "tap"};
    const char* letter[] = {"c", "i", "f"};
    for (int k = 0; k < GrdDatTuqs.Count(); ++k) {
        TGrdDatTuq& g = *GrdDatTuqs.GetGrdDatTuq(k);
        if (g.Grd_Rec_flag() == QLatin1String("y")) continue;
        std::snprintf(b, sizeof b, " 01 %10s %15s%8d%8d%8.0f.%5s%1s%5s%5s%5s\r\n", L1(g.Gcode(), 10).constData(),
                      L1(g.Grname(), 15).constData(), int(g.Dcr()), int(g.Dch()), double(g.Stdhs()),
                      L1(g.Gg(), 5).constData(), L1(g.Malloy(), 1).constData(), L1(g.Balel(), 5).constData(),
                      L1(g.Grd_Acct(), 5).constData(), L1(g.Grd_License(), 5).constData());
        std::fputs(b, f);
        std::snprintf(b, sizeof b, " 02 %12.5f %12.5f %8.2f %6.2f\r\n", double(g.Stdc()), double(g.Grv()),
                      double(g.Stdy()), double(g.Charge_Var()));
        std::fputs(b, f);
        for (int s = 0; s < 3; ++s) {
            g.SetMorT(QLatin1String(mort[s]));
            for (int i = 1; i <= g.Nl(); ++i) {
                std::snprintf(b, sizeof b, " 03 %s %50s\r\n", letter[s], L1(g.Line(i), 50).constData());
                std::fputs(b, f);
            }
            for (int i = 1; i <= g.Na(); ++i) {
                std::snprintf(b, sizeof b, " 04 %s %5s%9.4f%9.4f%10.5f%10.5f\r\n", letter[s], L1(g.El(i), 5).constData(),
                              double(g.Amin(i)), double(g.Amax(i)), double(g.Rec(i)), double(g.Con(i)));
                std::fputs(b, f);
            }
            for (int i = 1; i <= g.Nr(); ++i) {
                std::snprintf(b, sizeof b, " 06 %s %1s%10s%12.4f%12.4f%1s\r\n", letter[s], L1(g.Rcode(i), 1).constData(),
                              L1(g.Rmat(i), 10).constData(), double(g.Rmin(i)), double(g.Rmax(i)),
                              L1(g.Polb(i), 1).constData());
                std::fputs(b, f);
            }
        }
        for (int i = 1; i <= g.Nspc(); ++i) {
            std::snprintf(b, sizeof b, " 07 %5s%9.5f%9.5f%9.5f\r\n", L1(g.Sel(i), 5).constData(), double(g.Smin(i)),
                          double(g.Smax(i)), double(g.Saim(i)));
            std::fputs(b, f);
        }
        for (int i = 1; i <= g.No_Scraps(); ++i) {
            std::snprintf(b, sizeof b, " 08 %10s %6s %6.2f %3d\r\n", L1(g.Scrap_Name(i), 10).constData(),
                          L1(g.Scrap_Class(i), 6).constData(), double(g.Scrap_Pct(i)), int(g.Scrap_Days(i)));
            std::fputs(b, f);
        }
        std::fputs(" 09\r\n", f);
    }
    std::fclose(f);
}

} // namespace

int main(int argc, char** argv) {
    platform::PrepareHeap();
    QApplication app(argc, argv);
    QString folder;
    int n = 0;
    if (!benchkit::FolderAndCount(argc, argv, "bench-grade-export FOLDER N", folder, n)) return 2;
    if (!benchkit::OpenSampleInstallation(folder)) return 1;
    platform::ScopedScriptedDialogs dlg;
    TfMain main{QStringList()};
    const QString home = IncludeTrailingPathDelimiter(ZynIni.HomeDir());
    const QString dat = home + QStringLiteral("grddat.tuq"), ptr = home + QStringLiteral("grdptr.tuq");
    const QString user = IncludeTrailingPathDelimiter(ZynIni.GetUserDir());

    Replicate(n, QStringLiteral("G"));
    if (!GrdDatTuqs.SaveToDataAndPtrFile(dat, ptr)) return 1;
    const double load = benchkit::BestOfThree([&] {
        GrdPtrTuqs.Execute(ptr, false);
        GrdDatTuqs.Execute(dat, false);
    });
    std::printf("load %.4f %d\n", load, GrdDatTuqs.Count());
    std::printf("ref %.4f\n", benchkit::BestOfThree([&] { Reference(user + QStringLiteral("ref.exp")); }));
    std::printf("exp %.4f\n", benchkit::BestOfThree([&] { TExport().Export(ExportAll, ExportFixed, SortByCode); }));
    std::printf("csv %.4f\n", benchkit::BestOfThree([&] { TExport().Export(ExportAll, ExportCsv, SortByCode); }));

    if (argc > 3 && QLatin1String(argv[3]) == QLatin1String("export")) return 0;
    // Import: 300 grades "I..." into 300 grades "G...".
    Replicate(300, QStringLiteral("I"));
    QStringList report, smc;
    for (int i = 0; i < GrdDatTuqs.Count(); ++i) WriteExpGrade(*GrdDatTuqs.GetGrdDatTuq(i), TExportStages{true, true, true}, report, smc);
    double imp = 1e30, saves = 1e30;
    for (int run = 0; run < 3; ++run) {
        Replicate(300, QStringLiteral("G"));
        if (!GrdDatTuqs.SaveToDataAndPtrFile(dat, ptr)) return 1;
        GrdPtrTuqs.Execute(ptr, false);
        GrdDatTuqs.Execute(dat, false);
        TImportSetup s = DefaultImportSetup();
        TImport im(s);
        Spool.Clear();
        QElapsedTimer t;
        t.start();
        im.ProcessLines(report);
        imp = std::min(imp, double(t.nsecsElapsed()) / 1e9);
        if (im.Imported != 300) std::fprintf(stderr, "imported %d\n", im.Imported);

        Replicate(300, QStringLiteral("G"));
        if (!GrdDatTuqs.SaveToDataAndPtrFile(dat, ptr)) return 1;
        GrdPtrTuqs.Execute(ptr, false);
        GrdDatTuqs.Execute(dat, false);
        t.restart();
        for (int i = 0; i < 300; ++i) {
            GrdDatTuqs.Add()->Assign(*GrdDatTuqs.GetGrdDatTuq(i));
            GrdDatTuqs.SaveToDataAndPtrFile(dat, ptr);
        }
        saves = std::min(saves, double(t.nsecsElapsed()) / 1e9);
    }
    std::printf("import %.4f\n", imp);
    std::printf("saves %.4f\n", saves);
    return 0;
}
