#include "uTickGrid.h"

using platform::DataGrid;

void SetupTickGrid(DataGrid* Grid, const QString& NameTitle, const QStringList& Names) {
    Grid->SetColCount(2);
    Grid->SetRowCount(int(Names.size()) + 1);
    Grid->SetCells(0, 0, QStringLiteral("Select"));
    Grid->SetCells(1, 0, NameTitle);
    Grid->AddCheckBox(0, 0, false);
    Grid->AddCheckBoxColumn(0, false);
    for (int i = 0; i < Names.size(); ++i)
        Grid->SetCells(1, i + 1, Names[i]);
    // Nothing is typed into a tick grid (Space and the mouse tick), so Tab goes on to the next
    // control.
    Grid->SetEditing(false);
    Grid->CanEditCell = [](int, int ACol, bool& CanEdit) { CanEdit = ACol == 0; };
    Grid->CheckBoxChange = [Grid](int ACol, int ARow, bool State) {
        if (ACol == 0 && ARow == 0) Grid->SetCheckBoxColumn(0, State);
        Grid->viewport()->update();
    };
    Grid->GetCellColor = [Grid](int ARow, int ACol, bool, platform::CellLook& Look) {
        if (ACol == 1 && ARow > 0)
            Look.Brush = RowTicked(Grid, ARow) ? platform::GridColors::InactiveCaption()
                                               : platform::GridColors::Window();
    };
    Grid->GetAlignment = [](int, int ACol, Qt::Alignment& HAlign) {
        if (ACol == 0) HAlign = Qt::AlignRight;
    };
    // The names show whole: the columns take their contents, the name column the rest.
    Grid->AutoSizeColumns(true, 4);
    Grid->SetStretchLastColumn(true);
}

bool RowTicked(const DataGrid* Grid, int ARow) {
    bool state = false;
    return Grid->GetCheckBoxState(0, ARow, state) && state;
}
