// bench-chem-export: times the chemistry CSV export of N materials with 12 elements.
//
//   bench-chem-export dump N          prints the same records for sqlite3, one per line:
//                                     name|lot|description|class|weight|cost|recv|12 analyses
//   bench-chem-export export N FILE   builds N materials in memory, then writes FILE with all
//                                     of them listed and the 12 elements chosen; prints
//                                     "export <seconds> <bytes>"
#include "platform/FormatSettings.h"
#include "records/uFenroTuq.h"
#include "uChemExportCSV.h"
#include "platform/Heap.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>

namespace {

// Builds one deterministic set of materials in memory and either prints it as text or times its
// export, so that both commands work from the same values for a given N. The table is the single
// source of the element names: fill stores them in the materials and main selects the same ones
// for the export. The materials are built before the command is looked at, so an unknown command
// also pays for the build before exit code 2.
const char* const kElements[] = {"C", "MN", "SI", "P", "S", "CU", "NI", "CR", "MO", "V", "AL", "TI"};

// Names repeat after 5,000 materials but lots do not, so a material is told apart by name and lot
// together: i = 5001 gives MAT1 with L5001.
void fill(TFenroTuqs& tuqs, int n) {
    for (int i = 0; i < n; ++i) {
        TFenroTuq* m = tuqs.Add();
        m->SetNptr(1);
        m->SetName_X(QStringLiteral("MAT%1").arg(i % 5000));
        m->SetLot(QStringLiteral("L%1").arg(i));
        m->SetLname(QStringLiteral("Material %1").arg(i));
        m->SetClass_X(QStringLiteral("SCRAP"));
        m->SetQuant(float(1000 + i));
        m->SetCost(0.08f + float(i % 100) / 1000.0f);
        m->SetMrecv(95);
        m->SetBal(QStringLiteral("FE"));
        m->SetBalan(90);
        m->SetNel(12);
        for (int e = 1; e <= 12; ++e) {
            m->SetElmt(e, QLatin1String(kElements[e - 1]));
            // Gives analyses from 0.00 to 0.99 that vary by material and element: i = 1, e = 1
            // gives (3 + 13) % 100 / 100 = 0.16.
            m->SetAnal(e, float((i * (e + 2) + e * 13) % 100) / 100.0f);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    platform::PrepareHeap();
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 3) return 2;
    // Text that is not a number gives 0, hence an empty set.
    const int n = a[2].toInt();
    TFenroTuqs tuqs;
    fill(tuqs, n);
    if (a[1] == QLatin1String("dump")) {
        for (int i = 0; i < tuqs.Count(); ++i) {
            const TFenroTuq& m = *tuqs.Items(i);
            QByteArray l = (m.Name_X().trimmed() + '|' + m.Lot().trimmed() + '|' + m.Lname().trimmed() + '|' +
                            m.Class_X().trimmed())
                               .toLatin1();
            l += '|' + QByteArray::number(double(m.Quant()), 'f', 2) + '|' + QByteArray::number(double(m.Cost()), 'f', 5) +
                 '|' + QByteArray::number(double(m.Mrecv()), 'f', 5);
            for (int e = 1; e <= 12; ++e)
                l += '|' + QByteArray::number(double(m.Anal(e)), 'f', 5);
            l += '\n';
            fwrite(l.constData(), 1, size_t(l.size()), stdout);
        }
        return 0;
    }
    if (a[1] == QLatin1String("export") && a.size() == 4) {
        TChemExportCSV csv;
        for (const char* e : kElements)
            csv.SelectedChemList() << QLatin1String(e);
        // Started after the build and the element choice, so the figure covers listing the
        // materials and writing the file.
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < tuqs.Count(); ++i)
            csv.AddExportItem(tuqs.Items(i)->Name_X().trimmed(), tuqs.Items(i)->Lot().trimmed());
        if (!csv.ExportExcel(tuqs, a[3])) return 1;
        std::printf("export %.4f %lld\n", double(t.nsecsElapsed()) / 1e9, QFileInfo(a[3]).size());
        return 0;
    }
    return 2;
}
