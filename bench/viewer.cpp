// bench-viewer: the material viewer's raw material report of N materials, all listed, with 13
// element columns (12 elements and the balance element FE), landscape.
//
//   bench-viewer dump N           prints the same grid rows and values for sqlite3, one per line:
//                                 row|name|lot|weight|C|MN|SI|P|S|CU|NI|CR|MO|V|AL|TI|FE
//   bench-viewer report N FILE    builds N materials in memory and their grid rows, then writes
//                                 the report to FILE (the viewer's whole run: lookup built, lines
//                                 made, spool file saved, the viewer request recorded, not
//                                 started); prints "report <seconds> <bytes>"
//
// The report's clock reads 03/05/26 14:07 and the company is "ACME STEEL", so that the text
// can be compared byte for byte with the one sqlite3 writes.
#include "config/uDirectTuq.h"
#include "platform/AtomicFile.h"
#include "platform/Dialogs.h"
#include "platform/Heap.h"
#include "platform/Shell.h"
#include "records/uFenroTuq.h"
#include "uViewReports.h"
#include "util/uLogFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>

namespace {

const char* const kElements[] = {"C", "MN", "SI", "P", "S", "CU", "NI", "CR", "MO", "V", "AL", "TI"};

QDateTime fixedClock() {
    return QDateTime(QDate(2026, 3, 5), QTime(14, 7));
}

void fill(TFenroTuqs& tuqs, std::vector<TViewReportRow>& rows, int n) {
    for (int i = 0; i < n; ++i) {
        TFenroTuq* m = tuqs.Add();
        m->SetNptr(1);
        m->SetName_X(QStringLiteral("MAT%1").arg(i / 4, 6, 10, QLatin1Char('0')));
        m->SetLot(QStringLiteral("L%1").arg(i));
        m->SetQuant(float(1000 + i * 7));
        m->SetBal(QStringLiteral("FE"));
        m->SetBalan(90.0f + float(i % 1000) / 100.0f);
        m->SetNel(12);
        for (int e = 1; e <= 12; ++e) {
            m->SetElmt(e, QLatin1String(kElements[e - 1]));
            m->SetAnal(e, float((i * (e + 2) + e * 13) % 100) / 100.0f);
        }
        rows.push_back({i + 1, m->Name_X(), m->Lot(), QuantText(m->Quant())});
    }
}

} // namespace

int main(int argc, char** argv) {
    platform::PrepareHeap();
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 3) return 2;
    const int n = a[2].toInt();
    TFenroTuqs tuqs;
    std::vector<TViewReportRow> rows;
    rows.reserve(size_t(n));
    fill(tuqs, rows, n);
    QStringList symbols;
    for (const char* e : kElements)
        symbols << QLatin1String(e);
    symbols << QStringLiteral("FE");

    if (a[1] == QLatin1String("dump")) {
        for (int i = 0; i < tuqs.Count(); ++i) {
            const TFenroTuq& m = *tuqs.Items(i);
            const TViewReportRow& r = rows[size_t(i)];
            QByteArray l = QByteArray::number(r.RowNo) + '|' + r.Name.toLatin1() + '|' + r.Lot.toLatin1() +
                           '|' + r.Weight.toLatin1();
            for (int e = 1; e <= 12; ++e)
                l += '|' + QByteArray::number(double(m.Anal(e)), 'g', 17);
            l += '|' + QByteArray::number(double(m.Balan()), 'g', 17) + '\n';
            fwrite(l.constData(), 1, size_t(l.size()), stdout);
        }
        return 0;
    }
    if (a[1] == QLatin1String("report") && a.size() == 4) {
        LogClock = fixedClock;
        DirectTuq.SetCname(QStringLiteral("ACME STEEL"));
        platform::AtomicFile::setDurable(false); // sqlite3 does not sync its output either
        platform::ScopedRecordingShell shell;
        platform::ScopedScriptedDialogs dialogs;
        QElapsedTimer t;
        t.start();
        if (!RawMaterialReport_Spool(rows, symbols, QStringLiteral("Landscape"), tuqs, a[3])) return 1;
        std::printf("report %.4f %lld\n", double(t.nsecsElapsed()) / 1e9, QFileInfo(a[3]).size());
        return 0;
    }
    return 2;
}
