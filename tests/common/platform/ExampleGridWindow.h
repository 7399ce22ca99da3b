#pragma once
// An example of how a window of the suite binds the data grid: it shapes the grid, assigns
// its events and decides in them; the grid asks, paints and edits. The window keeps no cell
// logic of its own (no key handling of cells, no painting, no editors).
//
// The grid: a fixed title row with two-line captions, the fixed row-number column 0, a
// "Del" check-box column with a box in its title that ticks the whole column, a drop-down
// element column, two float columns shown with a format, and a read-only grey description
// column that the window fills when an element is chosen. Arrow down past the last row adds
// a row while the last row has an element and the grid holds fewer than MaxRows rows. F2
// opens the "list" (here: counted).

#include "platform/DataGrid.h"

#include <QDialog>
#include <QStringList>

class TExampleGridFrm : public QDialog {
public:
    explicit TExampleGridFrm(QWidget* parent = nullptr);

    enum Col { colNo = 0, colDel, colElement, colMin, colMax, colDesc, colCount };
    static constexpr int MaxRows = 5;

    platform::DataGrid* grdAims;
    int F2Presses = 0;           // the list key reached the window
    QStringList CheckBoxChanges; // "col,row,state" of each tick
    QStringList Elements = {QStringLiteral("C"), QStringLiteral("Mn"), QStringLiteral("Si")};

private:
    bool RowDeleted(int ARow) const;
};
