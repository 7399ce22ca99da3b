#pragma once
// The two-column tick grids of the export dialogs: check boxes in column 0 with a header box
// that ticks or clears the whole column, names in column 1 painted in the inactive-caption
// colour while their row is ticked. Space or a click ticks; Tab leaves the grid.

#include "platform/DataGrid.h"

#include <QStringList>

// Sets up the grid with its titles and one row per name (blank names give blank rows).
void SetupTickGrid(platform::DataGrid* Grid, const QString& NameTitle, const QStringList& Names);
bool RowTicked(const platform::DataGrid* Grid, int ARow);
