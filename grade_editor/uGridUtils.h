#pragma once
// Grid helpers of the grade editor's windows, over the texts of a grid's cells (row 0 is the
// header row), so that they need no grid widget.

#include <QStringList>
#include <vector>

// Cells[row][col]; a missing cell reads as empty text.
using TCellTable = std::vector<QStringList>;

// Whether another row than Row (from row 1 on) holds the key of Row: the text of column
// KeyCol equal (IsSameText) and, when Key2Col >= 0, the text of Key2Col too. FoundRow is the
// first such row. A blank key (or, with Key2Col > 0, blank keys) finds nothing.
bool FindDuplicateRow(const TCellTable& Grid, int KeyCol, int Key2Col, int& FoundRow, int Row);
