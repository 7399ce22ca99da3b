// Times the data grid with a list the size of the material lists: fill ROWS x 12 cells, sort
// by two columns (a name letter case ignored, then a quantity as a number) and paint the first
// screen; and the same with a bare QTableView over a minimal QAbstractTableModel that returns
// the same strings and is sorted the same way. One mode per process, so that each prints its
// own peak memory.
// Usage: bench-grid-fill grid|bare ROWS [cellwise]
// (cellwise: the grid is filled without BeginUpdate/EndUpdate, one change notice per cell)
#include "ProcMemory.h"
#include "platform/DataGrid.h"
#include "platform/Heap.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Both tables use this width to address one flat vector row by row: the cell at row r, column c is
// at r * kCols + c, so row 2, column 5 is element 29.
constexpr int kCols = 12;
constexpr int kNameCol = 1, kQtyCol = 5;

// The cells of a material list, made before any timing starts.
std::vector<QString> makeCells(int rows) {
    std::vector<QString> cells(size_t(rows) * kCols);
    // The fixed seed gives both modes the same strings for the same row count, so their times can
    // be compared.
    quint32 seed = 12345;
    // A linear congruential step in unsigned arithmetic, where wrapping at 32 bits is well
    // defined. The low 8 bits, which repeat soonest, are dropped, leaving 0 to 16777215.
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) & 0xffffff;
    };
    const char* words[] = {"Scrap", "Nickel", "Chrome", "Turnings", "Plate", "Bundles", "Alloy", "Pig Iron"};
    for (int r = 0; r < rows; ++r) {
        QString* row = &cells[size_t(r) * kCols];
        QString name;
        for (int i = 0; i < 6; ++i) {
            const quint32 v = next();
            // As 26 is even, v % 26 keeps the parity of v: 27 gives 'b' and 28 gives 'C'. Upper
            // and lower case are thus mixed within names, and an order that heeds case would
            // differ from the one timed here.
            name += QChar((v & 1) ? 'a' + int(v % 26) : 'A' + int(v % 26));
        }
        row[0] = QString::number(r + 1);
        row[1] = name;
        row[2] = QStringLiteral("L%1").arg(next() % 1000000, 6, 10, QLatin1Char('0'));
        row[3] = QString::fromLatin1(words[next() % 8]) + QLatin1Char(' ') +
                 QString::fromLatin1(words[next() % 8]);
        row[4] = QStringLiteral("A%1").arg(next() % 10000, 4, 10, QLatin1Char('0'));
        // Gives 0.00 to 99999.99 without padding, so text order and number order differ: "1000.00"
        // comes before "9.00" as text.
        row[5] = QString::number(double(next() % 10000000) / 100.0, 'f', 2);
        row[6] = QStringLiteral("C%1").arg(next() % 50);
        row[7] = QStringLiteral("BAY%1").arg(next() % 20);
        row[8] = QString::number(double(next() % 1000000) / 100000.0, 'f', 5);
        // Days stop at 28, so that the date exists in whichever month is drawn.
        row[9] = QStringLiteral("%1/%2/26")
                     .arg(next() % 12 + 1, 2, 10, QLatin1Char('0'))
                     .arg(next() % 28 + 1, 2, 10, QLatin1Char('0'));
        row[10] = QStringLiteral("V%1").arg(next() % 300);
        row[11] = (next() & 1) ? QStringLiteral("Y-es") : QStringLiteral("N-o");
    }
    return cells;
}

// The order must match the columns written by makeCells; entry 5 heads the quantity that kQtyCol
// sorts by.
const char* kTitles[kCols] = {
    "Record\nNo.", "Material\nName", "Lot\nNumber", "Description", "Account", "Available\nQuantity",
    "Class",       "Location",       "Cost",        "Received",    "Vendor",  "Avail."};

// The bare table: strings in one vector, nothing else.
class BareModel : public QAbstractTableModel {
public:
    int rows = 0;
    std::vector<QString> cells;
    // A valid parent is a cell, and cells of a flat table have no children, hence 0 here and in
    // columnCount.
    int rowCount(const QModelIndex& p = QModelIndex()) const override { return p.isValid() ? 0 : rows; }
    int columnCount(const QModelIndex& p = QModelIndex()) const override { return p.isValid() ? 0 : kCols; }
    QVariant data(const QModelIndex& i, int role) const override {
        if (role != Qt::DisplayRole || !i.isValid()) return QVariant();
        return cells[size_t(i.row()) * kCols + size_t(i.column())];
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override {
        if (o != Qt::Horizontal || role != Qt::DisplayRole) return QVariant();
        return QString::fromLatin1(kTitles[s]);
    }
    // Sorts row numbers instead of rows, then moves each string once into its final place, so the
    // twelve cells of a row are not shifted during the sort.
    void sortTwo() {
        std::vector<int> order(static_cast<size_t>(rows));
        // Quantities are parsed once per row here; parsing inside the comparison would repeat the
        // work many times over.
        std::vector<double> qty(static_cast<size_t>(rows));
        for (int r = 0; r < rows; ++r) {
            order[size_t(r)] = r;
            qty[size_t(r)] = cells[size_t(r) * kCols + kQtyCol].toDouble();
        }
        // Has to come before the cells change and be paired with layoutChanged afterwards, which
        // makes an attached view drop its old layout.
        Q_EMIT layoutAboutToBeChanged();
        // The quantity decides only when the names are equal apart from case. Rows equal in both
        // keep their former order, because the sort is stable.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const int c = QString::compare(cells[size_t(a) * kCols + kNameCol],
                                           cells[size_t(b) * kCols + kNameCol], Qt::CaseInsensitive);
            if (c != 0) return c < 0;
            return qty[size_t(a)] < qty[size_t(b)];
        });
        // The order holds each row number once, so no string is moved from twice. If order[0] is
        // 7, elements 84 to 95 go to 0 to 11.
        std::vector<QString> sorted(cells.size());
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < kCols; ++c)
                sorted[size_t(r) * kCols + size_t(c)] =
                    std::move(cells[size_t(order[size_t(r)]) * kCols + size_t(c)]);
        cells = std::move(sorted);
        Q_EMIT layoutChanged();
    }
};

void paintFirstScreen(QTableView& view) {
    view.resize(1000, 700);
    view.show();
    // Handles events until the window system shows the window. A timeout is reported, but the run
    // goes on and the wait counts in the paint time.
    if (!QTest::qWaitForWindowExposed(&view)) std::fprintf(stderr, "window not exposed\n");
    // Unlike update(), repaint() paints before it returns, which keeps the painting inside the
    // caller's timing.
    view.viewport()->repaint();
}

} // namespace

int main(int argc, char** argv) {
    platform::PrepareHeap();
    QApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("grid");
    // Text that is not a number becomes 0 in atoi and is then raised to 1, so there is at least
    // one data row.
    const int rows = argc > 2 ? std::max(1, atoi(argv[2])) : 100000;
    const std::vector<QString> cells = makeCells(rows);
    // Taken once the source strings exist, so that the final difference leaves out what they had
    // already cost.
    const double baseMB = (double(bench::PeakKiB()) / 1024.0);

    QElapsedTimer t;
    double fill = 0, sort = 0, paint = 0;
    if (mode == QLatin1String("bare")) {
        t.start();
        QTableView view;
        auto* m = new BareModel;
        // setModel does not take ownership; the parent is what gets the model deleted with the
        // view.
        m->setParent(&view);
        m->rows = rows;
        m->cells = std::vector<QString>(cells.size());
        // QString copies share their text, so this costs string handles and reference counts
        // rather than new character data.
        for (size_t i = 0; i < cells.size(); ++i)
            m->cells[i] = cells[i];
        view.setModel(m);
        fill = double(t.nsecsElapsed()) / 1e9;
        t.restart();
        m->sortTwo();
        sort = double(t.nsecsElapsed()) / 1e9;
        t.restart();
        paintFirstScreen(view);
        paint = double(t.nsecsElapsed()) / 1e9;
    } else {
        t.start();
        platform::DataGrid grid;
        grid.SetColCount(kCols);
        grid.SetFixedRows(1);
        grid.SetFixedCols(1);
        // One row more than the data, for the titles in row 0; data row r therefore goes to grid
        // row r + 1.
        grid.SetRowCount(rows + 1);
        const bool batch = !(argc > 3 && QByteArray(argv[3]) == "cellwise");
        if (batch) grid.BeginUpdate();
        for (int c = 0; c < kCols; ++c)
            grid.SetCells(c, 0, QString::fromLatin1(kTitles[c]));
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < kCols; ++c)
                grid.SetCells(c, r + 1, cells[size_t(r) * kCols + size_t(c)]);
        if (batch) grid.EndUpdate();
        grid.SetColumnSortStyle(kQtyCol, platform::grid::SortStyle::Numeric);
        fill = double(t.nsecsElapsed()) / 1e9;
        t.restart();
        grid.SortByColumns({{kNameCol, platform::grid::SortStyle::AlphaNoCase, true},
                            {kQtyCol, platform::grid::SortStyle::Numeric, true}});
        sort = double(t.nsecsElapsed()) / 1e9;
        t.restart();
        paintFirstScreen(grid);
        paint = double(t.nsecsElapsed()) / 1e9;
        if (grid.Cells(kNameCol, 1).compare(grid.Cells(kNameCol, 2), Qt::CaseInsensitive) > 0)
            std::fprintf(stderr, "not sorted\n");
    }
    std::printf("%s: rows %d, fill %.3f s, sort %.3f s, paint %.3f s, total %.3f s, peak %.1f MB (%.1f MB "
                "over the strings)\n",
                qPrintable(mode), rows, fill, sort, paint, fill + sort + paint, (double(bench::PeakKiB()) / 1024.0), (double(bench::PeakKiB()) / 1024.0) - baseMB);
    return 0;
}
