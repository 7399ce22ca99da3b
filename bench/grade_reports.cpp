// bench-grade-reports: times the specification reports and the code list on an installation of
// N grades, each with a 20-line change history file.
//
//   bench-grade-reports FOLDER N
//
// Prints, each the best of three runs, in seconds:
//   load     loading the grade pointer file and the grade data file alone
//   exp      Export All to grade.exp of the same grades
//   hist     a plain read of all history files
//   std      View All, standard report without changes, to Spool.txt
//   stdchg   the same with changes
//   codes    View all Codes with every field to report.txt
// and the number of times the progress window repainted while the list was built.
#include "BenchKit.h"
#include "SampleInstall.h"
#include "config/uZynCommon.h"
#include "config/uZynIni.h"
#include "forms/uSpool.h"
#include "platform/AtomicFile.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"
#include "records/uGrdDatTuq.h"
#include "records/uGrdPtrTuq.h"
#include "uExport.h"
#include "uGradeAdj.h"
#include "uGradeList.h"
#include "uGradeLog.h"
#include "uListCodes.h"
#include "uMain.h"
#include "uPleaseWait.h"
#include "platform/Heap.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

QString Plate(int i) { return QString::number(i + 1, 36).toUpper().rightJustified(5, QLatin1Char('0')); }

void Replicate(int n) {
    std::vector<TGrdDatTuq> shapes;
    for (int i = 0; i < GrdDatTuqs.Count(); ++i)
        if (GrdDatTuqs.GetGrdDatTuq(i)->Grd_Rec_flag() != QLatin1String("y")) shapes.push_back(*GrdDatTuqs.GetGrdDatTuq(i));
    GrdDatTuqs.Clear();
    GrdPtrTuqs.Clear();
    for (int i = 0; i < n; ++i) {
        TGrdDatTuq* g = GrdDatTuqs.Add();
        g->Assign(shapes[size_t(i) % shapes.size()]);
        g->SetGcode(QStringLiteral("G") + QString::number(i + 1).rightJustified(7, QLatin1Char('0')));
        g->SetGrname(QStringLiteral("Grade %1").arg(i + 1));
        g->SetGrd_License(Plate(i));
    }
}

bool WriteHistories(const QString& dir, int n) {
    for (int i = 0; i < n; ++i) {
        QByteArray out;
        const QString gcode = GrdDatTuqs.GetGrdDatTuq(i)->Gcode();
        for (int k = 0; k < 20; ++k)
            out += platform::toAnsi(GradeLogLineText(QDateTime(QDate(2025, 1 + k % 12, 1 + k), QTime(8, k)), Plate(i), QStringLiteral("4"),
                                                     gcode, 1, QStringLiteral("c"), GradeValuesMessage(4, 0.112, 0.118))) +
                   "\r\n";
        QFile f(dir + Plate(i));
        if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size()) return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    platform::PrepareHeap();
    QApplication app(argc, argv);
    QString folder;
    int n = 0;
    if (!benchkit::FolderAndCount(argc, argv, "bench-grade-reports FOLDER N", folder, n)) return 2;
    if (!benchkit::OpenSampleInstallation(folder)) return 1;
    platform::ScopedScriptedDialogs dlg;
    auto oldShell = platform::setShell(std::make_unique<platform::RecordingShell>());
    TfMain main{QStringList()};
    const QString home = IncludeTrailingPathDelimiter(ZynIni.HomeDir());
    const QString dat = home + QStringLiteral("grddat.tuq"), ptr = home + QStringLiteral("grdptr.tuq");

    Replicate(n);
    if (!GrdDatTuqs.SaveToDataAndPtrFile(dat, ptr)) return 1;
    const QString logDir = GradeLogDir(0, false);
    if (!WriteHistories(logDir, n)) return 1;
    const double load = benchkit::BestOfThree([&] {
        GrdPtrTuqs.Execute(ptr, false);
        GrdDatTuqs.Execute(dat, false);
    });
    std::printf("load %.4f %d\n", load, GrdDatTuqs.Count());
    std::printf("exp %.4f\n", benchkit::BestOfThree([&] { TExport().Export(ExportAll, ExportFixed, SortByCode); }));
    qint64 bytes = 0;
    std::printf("hist %.4f\n", benchkit::BestOfThree([&] {
                    bytes = 0;
                    for (int i = 0; i < n; ++i) {
                        QFile f(logDir + Plate(i));
                        if (f.open(QIODevice::ReadOnly)) bytes += f.readAll().size();
                    }
                }));

    TfGradeList f(&main);
    f.grdAdj = std::make_unique<TGrdAdj>();
    f.rgSelect->button(1)->setChecked(true);
    f.rgChanges->button(1)->setChecked(true);
    std::printf("std %.4f\n", benchkit::BestOfThree([&] { f.RunReport(); }));
    f.rgChanges->button(0)->setChecked(true);
    std::printf("stdchg %.4f\n", benchkit::BestOfThree([&] { f.RunReport(); }));
    std::printf("codes %.4f\n", benchkit::BestOfThree([&] {
                    f.BuildReportList();
                    TListCodes lc;
                    lc.aGrdList = f.slGrades;
                    lc.iOpts.fill(1);
                    lc.SetColumns();
                    Spool.Clear(QStringLiteral("report.txt"));
                    for (const QString& l : lc.Lines(GrdDatTuqs, false, QDateTime::currentDateTime())) Spool.Write(l);
                    Spool.Show(true, true);
                }));
    std::printf("repaints %d\n", f.pw->RepaintCount());
    platform::setShell(std::move(oldShell));
    return 0;
}
