/*
 * Builds a sample dialog around a data grid and answers the questions the grid asks through its
 * event handlers. The constructor shapes the grid first, then assigns lambdas that decide
 * editability, editors, formats, colours and row growth. Ticks in the Del column are kept in the
 * grid alone; RowDeleted reads them back for both the editing and the colour decisions. Key
 * presses and tick changes are recorded in public members that a caller can inspect.
 */
#include "ExampleGridWindow.h"

#include "platform/GridRules.h"

#include <QVBoxLayout>

using namespace platform;

TExampleGridFrm::TExampleGridFrm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Charge Aims"));
    resize(640, 320);
    auto* lay = new QVBoxLayout(this);
    grdAims = new DataGrid(this);
    grdAims->setObjectName(QStringLiteral("grdAims"));
    lay->addWidget(grdAims);

    // ---- shape ----
    grdAims->SetColCount(colCount);
    grdAims->SetFixedRows(1);
    grdAims->SetFixedCols(1);
    // One title row plus one empty data row, so data rows are numbered from 1.
    grdAims->SetRowCount(2);
    grdAims->SetColumnHeaders({QStringLiteral("#"), QStringLiteral("Del"), QStringLiteral("Element\nSymbol"),
                               QStringLiteral("Min\nValue"), QStringLiteral("Max\nValue"),
                               QStringLiteral("Description")});
    grdAims->AddCheckBoxColumn(colDel);
    grdAims->AddCheckBox(colDel, 0, false); // the title box ticks the whole column
    grdAims->AutoNumberCol(colNo);
    grdAims->SetAutoAddRow(true);
    grdAims->SetEnterAdvance(grid::EnterAdvance::Right);
    grdAims->SetSkipReadOnly(true);
    grdAims->AutoSizeColumns(true, 4);
    // Set after the automatic sizing, which would otherwise replace these two widths.
    grdAims->SetColWidths(colMin, 90);
    grdAims->SetColWidths(colMax, 90);
    grdAims->SetStretchLastColumn(true);
    grdAims->InvalidEntryTitle = QStringLiteral("Invalid Entry");
    grdAims->InvalidEntryText =
        QStringLiteral("The maximum value must be greater than or equal to the minimum value.");

    // ---- events: the window decides, the grid asks ----
    grdAims->CanEditCell = [this](int ARow, int ACol, bool& CanEdit) {
        // a row marked for deletion can only be unmarked; the description is the window's
        CanEdit = ACol == colDel || (!RowDeleted(ARow) && ACol != colDesc);
    };
    grdAims->GetEditorType = [](int ACol, int, EditorType& AEditor) {
        if (ACol == colElement) AEditor = EditorType::ComboList;
        if (ACol == colMin || ACol == colMax) AEditor = EditorType::Float;
    };
    grdAims->GetEditorProp = [this](int ACol, int, EditorProps& Props) {
        if (ACol == colElement) Props.Items = Elements;
        if (ACol == colMin || ACol == colMax) Props.MaxLength = 10;
    };
    // Changes only what is shown; Cells still returns the stored text. With "%9.1n" a stored
    // 1234.5 appears as "1,234.5" padded to nine characters. Clearing IsFloat shows the other
    // columns' text as it is.
    grdAims->GetFloatFormat = [](int ACol, int, bool& IsFloat, QString& FloatFormat) {
        if (ACol == colMin)
            FloatFormat = QStringLiteral("%.5f");
        else if (ACol == colMax)
            FloatFormat = QStringLiteral("%9.1n");
        else
            IsFloat = false;
    };
    grdAims->GetAlignment = [](int ARow, int ACol, Qt::Alignment& HAlign) {
        if (ARow > 0 && (ACol == colMin || ACol == colMax)) HAlign = Qt::AlignRight;
        if (ARow > 0 && (ACol == colDel || ACol == colNo)) HAlign = Qt::AlignHCenter;
    };
    grdAims->GetCellColor = [this](int ARow, int ACol, bool Selected, CellLook& Look) {
        if (ARow == 0) return;
        if (ACol == colDesc) {
            Look.Brush = GridColors::ButtonFace();
            Look.Font.setItalic(true);
        }
        // Comes last so that silver replaces the description's grey in a selected, ticked row; the
        // italic stays.
        if (RowDeleted(ARow) && ACol != colDel && Selected) Look.Brush = GridColors::Silver();
    };
    grdAims->CellValidate = [this](int ACol, int ARow, QString& Value, bool& Valid) {
        // the maximum may not lie below the minimum
        if (ACol != colMin && ACol != colMax) return;
        const auto v = grid::ParseNumber(Value);
        const auto other = grid::ParseNumber(grdAims->Cells(ACol == colMin ? colMax : colMin, ARow));
        // With a maximum of 100, a minimum of 120 is refused and 100 is accepted. If either text
        // is not a number, nothing is compared and the entry passes.
        if (v && other && (ACol == colMin ? *v > *other : *v < *other)) Valid = false;
    };
    grdAims->EditCellDone = [this](int ACol, int ARow) {
        if (ACol == colElement && !grdAims->Cells(colElement, ARow).isEmpty())
            grdAims->SetCells(colDesc, ARow, QStringLiteral("Aim of ") + grdAims->Cells(colElement, ARow));
    };
    grdAims->CanAddRow = [this](bool& CanAdd) {
        const int last = grdAims->RowCount() - 1;
        // RowCount includes the title row, so RowCount - 1 is both the number of data rows and the
        // last row's index. With MaxRows 5, a fifth data row is allowed (4 < 5) and a sixth is
        // refused.
        CanAdd = grdAims->RowCount() - 1 < MaxRows && !grdAims->Cells(colElement, last).trimmed().isEmpty();
    };
    grdAims->AutoAddRow = [this](int ARow) {
        grdAims->SetCells(colNo, ARow, QString::number(ARow));
        grdAims->SetCells(colMax, ARow, QStringLiteral("100"));
    };
    grdAims->CheckBoxChange = [this](int ACol, int ARow, bool State) {
        // Ticking the title box arrives as one call with row 0, recorded as "1,0,1", not as one
        // entry per row.
        CheckBoxChanges << QStringLiteral("%1,%2,%3").arg(ACol).arg(ARow).arg(int(State));
        grdAims->viewport()->update();
    };
    grdAims->KeyDown = [this](int& Key, Qt::KeyboardModifiers) {
        if (Key == Qt::Key_F2) {
            ++F2Presses;
            Key = 0; // consumed: the list opens instead of an editor
        }
    };
}

bool TExampleGridFrm::RowDeleted(int ARow) const {
    bool st = false;
    // A cell without a check box counts as not deleted, whatever st holds.
    return grdAims->GetCheckBoxState(colDel, ARow, st) && st;
}
