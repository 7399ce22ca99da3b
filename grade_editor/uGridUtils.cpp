/*
 * Looks for another row with the same key; cells are read through a bounds-checked helper, so a
 * short row or a Row outside the grid reads as blank text.
 */
#include "uGridUtils.h"

#include "util/uJxUtils.h"

namespace {
QString cell(const TCellTable& g, int col, int row) {
    if (row < 0 || row >= int(g.size())) return {};
    const QStringList& r = g[size_t(row)];
    return col >= 0 && col < r.size() ? r.at(col) : QString();
}
} // namespace

bool FindDuplicateRow(const TCellTable& Grid, int KeyCol, int Key2Col, int& FoundRow, int Row) {
    const QString Key = cell(Grid, KeyCol, Row);
    const QString Key2 = Key2Col >= 0 ? cell(Grid, Key2Col, Row) : QString();
    if (Key2Col > 0 && (Key2 + Key).trimmed().isEmpty()) return false;
    if (Key.trimmed().isEmpty()) return false;
    // FoundRow is written only on a match, so callers must test the result first.
    for (int i = 1; i < int(Grid.size()); ++i) {
        if (i == Row) continue;
        if (!IsSameText(cell(Grid, KeyCol, i), Key)) continue;
        if (Key2Col >= 0 && !IsSameText(cell(Grid, Key2Col, i), Key2)) continue;
        FoundRow = i;
        return true;
    }
    return false;
}
