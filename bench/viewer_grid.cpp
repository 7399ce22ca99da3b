// bench-viewer-grid: times the chemistry spreadsheet of the material viewer over N materials
// with up to 12 elements each.
//
//   bench-viewer-grid dump N         prints the same records for sqlite3, one per line:
//                                    name|lot|weight|12 analyses (empty when absent)
//   bench-viewer-grid make N DAT PTR writes the N materials to a material file and its
//                                    pointer file
//   bench-viewer-grid fill DAT PTR FILE
//                                    loads the two files as the viewer finds them loaded, then
//                                    fills the grid's model (all records, sorted by name) and
//                                    the window's grid over it (shown offscreen), and writes
//                                    the rows to FILE as text lines: "%5s %-10s %-10s %9s" and
//                                    " %11s" per element column; prints "fill <seconds>
//                                    <rows>", "total <seconds>" and "memory <MiB> <MiB>": the
//                                    process's resident memory with the model filled and the
//                                    grid shown, and the size of the material file
#include "ProcMemory.h"
#include "records/uFenroTuq.h"
#include "records/uMatPtrTuq.h"
#include "uFenroOptions.h"
#include "uMatlViewerGrid.h"
#include "platform/DataGrid.h"
#include "platform/Heap.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

const char* const kElements[] = {"C", "MN", "SI", "P", "S", "CU", "NI", "CR", "MO", "V", "AL", "TI"};
constexpr int kCount = 12;

bool has(int i, int e) { return (i * 7 + e * 3) % 5 != 0; }

void fill(TMatPtrTuqs& ptr, TFenroTuqs& dat, int n) {
    for (int i = 0; i < n; ++i) {
        // Names in an order of their own, so that the sort has work to do.
        const int k = int((quint32(i) * 2654435761u) % quint32(n));
        TFenroTuq* m = dat.Add();
        m->SetNptr(1);
        m->SetName_X(QStringLiteral("MAT%1").arg(k % 7919, 5, 10, QLatin1Char('0')));
        m->SetLot(QStringLiteral("L%1").arg(i, 7, 10, QLatin1Char('0')));
        m->SetLname(QStringLiteral("Material %1").arg(i));
        m->SetQuant(float(i % 100000) * 13.25f + 0.4f);
        m->SetWa(QStringLiteral("y"));
        int el = 0;
        for (int e = 0; e < kCount; ++e) {
            if (!has(i, e)) continue;
            ++el;
            m->SetElmt(el, QLatin1String(kElements[e]));
            m->SetAnal(el, float((i * (e + 3) + e * 17) % 90000) / 1237.0f);
        }
        m->SetNel(quint16(el));
        TMatPtrTuq* p = ptr.Add();
        p->SetMat(m->Name_X());
        p->SetLot(m->Lot());
        p->SetAccPtr(m->Acct());
    }
}

} // namespace

int main(int argc, char** argv) {
    platform::PrepareHeap();
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 3) return 2;
    TMatPtrTuqs ptr;
    TFenroTuqs dat;
    if (a[1] == QLatin1String("make") && a.size() == 5) {
        fill(ptr, dat, a[2].toInt());
        return dat.SaveToDataAndPtrFile(a[3], a[4]) ? 0 : 1;
    }
    if (a[1] == QLatin1String("dump")) {
        fill(ptr, dat, a[2].toInt());
        for (int i = 0; i < dat.Count(); ++i) {
            const TFenroTuq& m = *dat.Items(i);
            float anal[kCount];
            bool present[kCount] = {};
            for (int k = 1; k <= m.Nel(); ++k)
                for (int e = 0; e < kCount; ++e)
                    if (m.Elmt(k).trimmed() == QLatin1String(kElements[e])) {
                        present[e] = true;
                        anal[e] = m.Anal(k);
                    }
            std::printf("%s|%s|%.9g", m.Name_X().trimmed().toLatin1().constData(),
                        m.Lot().trimmed().toLatin1().constData(), double(m.Quant()));
            for (int e = 0; e < kCount; ++e)
                if (present[e])
                    std::printf("|%.9g", double(anal[e]));
                else
                    std::printf("|");
            std::printf("\n");
        }
        return 0;
    }
    if (a[1] == QLatin1String("fill") && a.size() == 5) {
        if (!dat.LoadFromDataFile(a[2]) || !ptr.LoadFromDataFile(a[3], false)) return 1;
        TFenroOptions options;
        options.SetSort(QStringLiteral("Material Name"));
        options.SingleSelectRecordsBy()->FilterName = QStringLiteral("Select All Records");
        QStringList symbols;
        for (const char* e : kElements)
            symbols << QLatin1String(e);
        TFilterChemList none;
        QElapsedTimer t;
        t.start();
        viewgrid::TViewGridModel model;
        model.Setup(true, symbols);
        model.Load(ptr, dat, options, &none, symbols, [](const QString&) { return false; });
        const double filled = double(t.nsecsElapsed()) / 1e9;
        // The window's grid as the viewer fills it: its texts asked from the model.
        platform::DataGrid grid;
        grid.SetCellSource([&model](int c, int r) { return model.Cell(c, r - 1); });
        grid.SetFixedRows(1);
        grid.SetColCount(model.ColCount());
        grid.SetRowCount(model.RowCount() + 1);
        grid.SetFixedCols(4);
        grid.resize(900, 500);
        grid.show();
        QApplication::processEvents();
        const double resident = double(bench::ResidentKiB()) / 1024.0;
        QFile out(a[4]);
        if (!out.open(QIODevice::WriteOnly)) return 1;
        QByteArray buf;
        buf.reserve(1 << 20);
        // A cell's text (Latin-1) filled with blanks to width, on the left or on the right.
        const auto put = [&buf](const QString& text, int width, bool left) {
            const qsizetype pad = width > text.size() ? width - text.size() : 0;
            if (!left) buf.append(pad, ' ');
            for (QChar c : text)
                buf.append(char(c.unicode()));
            if (left) buf.append(pad, ' ');
        };
        for (int r = 0; r < model.RowCount(); ++r) {
            put(model.Cell(viewgrid::colRecord, r), 5, false);
            buf += ' ';
            put(model.Cell(viewgrid::colName, r), 10, true);
            buf += ' ';
            put(model.Cell(viewgrid::colLot, r), 10, true);
            buf += ' ';
            put(model.Cell(viewgrid::Col_Chem_Weight, r), 9, false);
            for (int c = viewgrid::Col_Chem_Start; c < model.ColCount(); ++c) {
                buf += ' ';
                put(model.Cell(c, r), 11, false);
            }
            buf += '\n';
            if (buf.size() > (1 << 20) - 512) {
                out.write(buf);
                buf.clear();
            }
        }
        out.write(buf);
        out.close();
        std::printf("fill %.4f %d\ntotal %.4f\nmemory %.1f %.1f\n", filled, model.RowCount(),
                    double(t.nsecsElapsed()) / 1e9, resident, double(QFileInfo(a[2]).size()) / 1048576.0);
        return 0;
    }
    return 2;
}
