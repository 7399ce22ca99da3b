/*
 * Shows a dialog with two grids, one for a single material and one for a list of lots, and lets a
 * utility object chosen by TMatlUtilType decide what they mean. The type must be set before the
 * first show, because FormShow then creates the utility and hands it the tables FMaterial and
 * FMaterialList. A validation, a cell change or a key that may alter cells then takes one path:
 * the widgets' cells are copied into the tables, the utility is called, and differences are copied
 * back. OK runs Execute, and done asks about unsaved changes before the window closes.
 */
#include "uMatlUtilSheet.h"

#include "platform/Dialogs.h"
#include "uMatUtilityMergMatls.h"
#include "uMatUtilityReclassify.h"
#include "uMatUtilitySplitLot.h"
#include "uMatUtilityWgtManyToOne.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

using platform::DataGrid;

// Indexed by the integer value of TMatlUtilType, so the order must follow the enum:
// mfMergeMaterials is 3 and finds "Merge Materials". Place 0 belongs to mfUndefined.
const std::array<QString, 6> MatlUtilFcnTitles = {
    QString(),
    QStringLiteral("Split Lot"),
    QStringLiteral("Reclassify Material"),
    QStringLiteral("Merge Materials"),
    QStringLiteral("Transfer Weight - From One Lot to Many"),
    QStringLiteral("Transfer Weight - From Many Lots to One"),
};

// A new utility type needs a case here and a title in MatlUtilFcnTitles. mfUndefined falls to the
// default, and FormShow answers the null by disabling OK.
std::unique_ptr<TMatUtilBase> CreateMatUtil(TMatlUtilType t) {
    switch (t) {
    case TMatlUtilType::mfSplitLot:
        return std::make_unique<TMatUtilSplitLot>();
    case TMatlUtilType::mfReclassifyMaterial:
        return std::make_unique<TMatUtilReclassify>();
    case TMatlUtilType::mfMergeMaterials:
        return std::make_unique<TMatUtilMergeMatls>();
    case TMatlUtilType::mfTransferWeight1toM:
        return std::make_unique<TMatUtilTransWgtOneToMany>();
    case TMatlUtilType::mfTransferWeightMto1:
        return std::make_unique<TMatUtilTransWgtManyToOne>();
    default:
        return nullptr;
    }
}

std::function<void(TMatlUtilFrm&)> TMatlUtilFrm::OnShown;

namespace {

DataGrid* makeGrid(QWidget* parent, const QString& name, const QStringList& headers) {
    auto* g = new DataGrid(parent);
    g->setObjectName(name);
    // Seven columns and two rows match FMaterial and FMaterialList, which start as {7, 2}. toModel
    // adjusts only the row count, so a change of the column count has to be made in both places.
    g->SetColCount(7);
    g->SetRowCount(2);
    g->SetFixedRows(1);
    g->SetFixedCols(1);
    g->SetEditing(true);
    g->SetTabCells(true);
    g->SetAlwaysEdit(true);
    g->SetEnterAdvance(platform::grid::EnterAdvance::Right);
    g->SetAutoAdvance(true);
    g->SetTabLeavesAtEnd(true);
    g->SetColumnHeaders(headers);
    g->SetColWidths(0, 30);
    for (int c = 1; c < 7; ++c) g->SetColWidths(c, 118);
    return g;
}

QLabel* makeCaption(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setPointSize(16);
    f.setBold(true);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::blue);
    l->setPalette(p);
    return l;
}

platform::EditorType editorOf(TMatUtilBase::TEditorKind k, platform::EditorType dflt) {
    switch (k) {
    case TMatUtilBase::TEditorKind::PositiveNumber:
        return platform::EditorType::Number;
    case TMatUtilBase::TEditorKind::Decimal:
        return platform::EditorType::Float;
    case TMatUtilBase::TEditorKind::Text:
        return platform::EditorType::Normal;
    case TMatUtilBase::TEditorKind::Default:
        break;
    }
    return dflt;
}

void paint(TMatUtilBase::TCellColor c, platform::CellLook& look) {
    if (c == TMatUtilBase::TCellColor::Window) look.Brush = platform::GridColors::Window();
    if (c == TMatUtilBase::TCellColor::ButtonFace) look.Brush = platform::GridColors::ButtonFace();
}

// The in-place editor's length: name and lot 10 characters, location 8.
void editorLength(int ACol, platform::EditorProps& Props) {
    if (ACol == 1 || ACol == 2) Props.MaxLength = 10;
    if (ACol == 5) Props.MaxLength = 8;
}

} // namespace

TMatlUtilFrm::TMatlUtilFrm(QWidget* AOwner) : QDialog(AOwner) {
    setObjectName(QStringLiteral("MatlUtilFrm"));
    setWindowTitle(QStringLiteral("Reclassify Material"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 0, 4, 4);

    MainMenu1 = new QMenuBar(this);
    F1Help1 = MainMenu1->addAction(QStringLiteral("F1-Help"));
    F2List1 = MainMenu1->addAction(QStringLiteral("F2-List"));
    outer->setMenuBar(MainMenu1);

    FPanels = new QVBoxLayout();
    pnlSingleMatl = new QWidget(this);
    pnlSingleMatl->setObjectName(QStringLiteral("pnlSingleMatl"));
    pnlSingleMatl->setFixedHeight(129);
    auto* single = new QVBoxLayout(pnlSingleMatl);
    single->setContentsMargins(0, 0, 0, 0);
    lblSingleMatl = makeCaption(QStringLiteral("Original Material"), pnlSingleMatl);
    grdMaterial = makeGrid(pnlSingleMatl, QStringLiteral("grdMaterial"),
                           {QString(), QStringLiteral("Material Name"), QStringLiteral("Lot Number"),
                            QStringLiteral("Available Quantity"), QStringLiteral("Book Quantitiy"),
                            QStringLiteral("Location"), QStringLiteral("Unit Weight")});
    // With one fixed column on the left and four on the right, 7 - 1 - 4 = 2 columns stay open for
    // typing: name and lot.
    grdMaterial->SetFixedRightCols(4);
    single->addWidget(lblSingleMatl);
    single->addWidget(grdMaterial, 1);

    pnlGrid = new QWidget(this);
    pnlGrid->setObjectName(QStringLiteral("pnlGrid"));
    pnlGrid->setFixedHeight(279);
    auto* list = new QVBoxLayout(pnlGrid);
    list->setContentsMargins(0, 0, 0, 0);
    lblGrid = makeCaption(QStringLiteral("New Material"), pnlGrid);
    grdMaterialList = makeGrid(pnlGrid, QStringLiteral("grdMaterialList"),
                               {QString(), QStringLiteral("Material Name"), QStringLiteral("Lot Number"),
                                QStringLiteral("Book Quantitiy"), QStringLiteral("Transfer Quantity"),
                                QStringLiteral("Location"), QStringLiteral("Unit Weight")});
    grdMaterialList->SetFixedCols(4);
    grdMaterialList->SetScrollBars(DataGrid::ScrollBars::None);
    list->addWidget(lblGrid);
    list->addWidget(grdMaterialList, 1);
    FMaterialList.FixedCols = 4;

    FPanels->addWidget(pnlSingleMatl);
    FPanels->addWidget(pnlGrid);
    outer->addLayout(FPanels, 1);

    auto* buttons = new QHBoxLayout();
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // In a QDialog, Enter presses the default button, and push buttons are auto-default there.
    // Both are switched off so that Enter in a grid can move to the next cell instead of closing
    // the window.
    for (QPushButton* b : {btnOK, btnCancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    buttons->addStretch();
    outer->addLayout(buttons);

    connect(btnOK, &QPushButton::clicked, this, &TMatlUtilFrm::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(F1Help1, &QAction::triggered, this, [this] {
        if (FMatUtilFcn) FMatUtilFcn->Handle_F1_Key();
    });
    bindGrids();
    resize(767, 467);
}

// FMatUtilFcn and the tables are destroyed after this body but before ~QWidget deletes the child
// grids, so a grid raising one of these events while going would reach destroyed objects.
TMatlUtilFrm::~TMatlUtilFrm() {
    // The grids' events refer to the utility: they go before it does.
    for (DataGrid* g : {grdMaterial, grdMaterialList}) {
        g->CellValidate = nullptr;
        g->CellsChanged = nullptr;
        g->KeyDown = nullptr;
    }
}

// ---- the cell tables ----

void TMatlUtilFrm::toModel(DataGrid* g, TMatUtilGrid& m) {
    if (m.RowCount() != g->RowCount()) m.SetRowCount(g->RowCount());
    for (int r = 0; r < m.RowCount(); ++r)
        for (int c = 0; c < m.ColCount(); ++c) m.SetCells(c, r, g->Cells(c, r));
    m.Row = g->Row();
    m.Col = g->Col();
}

// Writes only what differs, so a pass over a table and grid that already agree changes no cell.
// skipCol and skipRow name the cell being validated; the default -1 matches none.
void TMatlUtilFrm::fromModel(TMatUtilGrid& m, DataGrid* g, int skipCol, int skipRow) {
    g->BeginUpdate();
    if (g->RowCount() != m.RowCount()) g->SetRowCount(m.RowCount());
    for (int r = 0; r < m.RowCount(); ++r)
        for (int c = 0; c < m.ColCount(); ++c) {
            if (c == skipCol && r == skipRow) continue;
            if (r == 0 && c > 0 && m.Cells(c, r).isEmpty()) continue; // the window's titles
            if (g->Cells(c, r) != m.Cells(c, r)) g->SetCells(c, r, m.Cells(c, r));
            if (g->ReadOnly(c, r) != m.ReadOnly(c, r)) g->SetReadOnly(c, r, m.ReadOnly(c, r));
        }
    g->EndUpdate();
    g->InvalidEntryTitle = m.InvalidEntryTitle;
    g->InvalidEntryText = m.InvalidEntryText;
}

void TMatlUtilFrm::toModels() {
    toModel(grdMaterial, FMaterial);
    toModel(grdMaterialList, FMaterialList);
}

void TMatlUtilFrm::fromModels(DataGrid* editing, int skipCol, int skipRow) {
    // Taken before the copy, since only a comparison with the count afterwards shows that the
    // utility resized the list. With 4 of 7 columns fixed the focus then goes to column 4; with
    // all 7 fixed, to the last one, 6.
    const int listRows = grdMaterialList->RowCount();
    // The skipped cell belongs to one grid only. The other gets column -1, so the same position
    // there is still copied.
    fromModel(FMaterial, grdMaterial, editing == grdMaterial ? skipCol : -1, skipRow);
    fromModel(FMaterialList, grdMaterialList, editing == grdMaterialList ? skipCol : -1, skipRow);
    // The list grid's shape follows at once; the single grid, whose own edit may be under
    // way, once its check is over.
    if (grdMaterialList->FixedCols() != FMaterialList.FixedCols) grdMaterialList->SetFixedCols(FMaterialList.FixedCols);
    // A list set up afresh starts at its first row's first cell that can be typed into.
    if (listRows != grdMaterialList->RowCount())
        grdMaterialList->FocusCell(std::min(FMaterialList.FixedCols, grdMaterialList->ColCount() - 1), 1);
    // Reads FMaterial when it runs, not when it is made, so a delayed run applies the table's
    // latest shape. With this as the timer's context, destroying the window first cancels the run.
    const auto singleShape = [this] {
        const int fixed = FMaterial.FixedCols;
        // A negative FixedRightCols stands for the usual 4, and the result is cut to the columns
        // the left side leaves: with 1 of 7 fixed on the left it stays 4, with 5 it becomes 2.
        const int right = std::min(FMaterial.FixedRightCols >= 0 ? FMaterial.FixedRightCols : 4,
                                   std::max(0, grdMaterial->ColCount() - fixed));
        if (grdMaterial->FixedCols() != fixed) grdMaterial->SetFixedCols(fixed);
        if (grdMaterial->FixedRightCols() != right) grdMaterial->SetFixedRightCols(right);
    };
    if (editing == grdMaterial)
        QTimer::singleShot(0, this, singleShape);
    else
        singleShape();
}

// ---- events ----

void TMatlUtilFrm::bindGrids() {
    // FMatUtilFcn is null until FormShow has run and stays null for an undefined type, hence the
    // test in these handlers. F1 goes straight to the utility, while F2 may write cells and so
    // takes the round trip of forwardKey.
    grdMaterial->KeyDown = [this](int& Key, Qt::KeyboardModifiers) {
        if (!FMatUtilFcn) return;
        if (Key == Qt::Key_F1) {
            Key = 0;
            FMatUtilFcn->Handle_F1_Key();
        } else if (Key == Qt::Key_F2) {
            Key = 0;
            forwardKey(grdMaterial, [this] { FMatUtilFcn->Handle_F2_Key_1Grid(); });
        }
    };
    grdMaterialList->KeyDown = [this](int& Key, Qt::KeyboardModifiers) {
        if (!FMatUtilFcn) return;
        if (Key == Qt::Key_Delete) {
            Key = 0;
            forwardKey(grdMaterialList, [this] { FMatUtilFcn->Handle_Delete_Key_nGrid(); });
        } else if (Key == Qt::Key_F1) {
            Key = 0;
            FMatUtilFcn->Handle_F1_Key();
        } else if (Key == Qt::Key_F2) {
            Key = 0;
            forwardKey(grdMaterialList, [this] { FMatUtilFcn->Handle_F2_Key_nGrid(); });
        }
    };
    grdMaterial->CanEditCell = [this](int ARow, int ACol, bool& CanEdit) {
        if (FMatUtilFcn) FMatUtilFcn->CanEditTop(ARow, ACol, CanEdit);
    };
    grdMaterialList->CanEditCell = [this](int ARow, int ACol, bool& CanEdit) {
        if (FMatUtilFcn) FMatUtilFcn->CanEditCell(ARow, ACol, CanEdit);
    };
    grdMaterial->GetCellColor = [this](int ARow, int ACol, bool, platform::CellLook& Look) {
        if (FMatUtilFcn && ARow > 0) paint(FMatUtilFcn->GetCellTopColor(ARow, ACol), Look);
    };
    grdMaterialList->GetCellColor = [this](int ARow, int ACol, bool, platform::CellLook& Look) {
        if (FMatUtilFcn && ARow > 0) paint(FMatUtilFcn->GetCellColor(ARow, ACol), Look);
    };
    grdMaterialList->GetAlignment = [this](int, int ACol, Qt::Alignment& HAlign) {
        if (FMatUtilFcn && FMatUtilFcn->RightAligned(ACol)) HAlign = Qt::AlignRight;
    };
    // Mind the argument order: editor type, number format and validation pass the column first,
    // while CanEditCell and GetCellColor pass the row first. Both are int, so the compiler accepts
    // a swap silently.
    grdMaterialList->GetEditorType = [this](int ACol, int ARow, platform::EditorType& AEditor) {
        if (FMatUtilFcn) AEditor = editorOf(FMatUtilFcn->GetEditorType(ACol, ARow), AEditor);
    };
    grdMaterialList->GetFloatFormat = [this](int ACol, int, bool& IsFloat, QString& FloatFormat) {
        if (FMatUtilFcn) IsFloat = FMatUtilFcn->GetFloatFormat(ACol, FloatFormat);
    };
    for (DataGrid* g : {grdMaterial, grdMaterialList}) {
        g->CellChanging = [g](int, int, int, int, bool&) {
            g->InvalidEntryTitle.clear();
            g->InvalidEntryText.clear();
        };
        g->GetEditorProp = [](int ACol, int, platform::EditorProps& Props) { editorLength(ACol, Props); };
    }
    grdMaterial->CellValidate = [this](int ACol, int ARow, QString& Value, bool& Valid) {
        if (!FMatUtilFcn) return;
        toModels();
        // Must follow toModels, which would overwrite the typed value with the grid's own text for
        // this cell.
        FMaterial.SetCells(ACol, ARow, Value);
        // fromModels copies the messages of both tables back to their grids, so the list's current
        // ones are loaded first; otherwise this check could replace them with older text.
        FMaterialList.InvalidEntryTitle = grdMaterialList->InvalidEntryTitle;
        FMaterialList.InvalidEntryText = grdMaterialList->InvalidEntryText;
        FMatUtilFcn->ValidateOrigMatl(ACol, ARow, Value, Valid);
        fromModels(grdMaterial, ACol, ARow);
        if (Valid) btnOK->setEnabled(true);
    };
    // The list grid checks a cell once after each edit of its text: the grid asks only when
    // the text changed (validate-always stays off).
    grdMaterialList->CellValidate = [this](int ACol, int ARow, QString& Value, bool& Valid) {
        if (!FMatUtilFcn) return;
        toModels();
        FMaterialList.SetCells(ACol, ARow, Value);
        FMaterial.InvalidEntryTitle = grdMaterial->InvalidEntryTitle;
        FMaterial.InvalidEntryText = grdMaterial->InvalidEntryText;
        FMaterialList.InvalidEntryTitle = grdMaterialList->InvalidEntryTitle;
        FMaterialList.InvalidEntryText = grdMaterialList->InvalidEntryText;
        FMatUtilFcn->MaterialListCellValidate(ACol, ARow, Value, Valid);
        fromModels(grdMaterialList, ACol, ARow);
    };
    // No cell is under validation here, so fromModels gets no cell to skip and whatever
    // CellChanged computed reaches both grids.
    grdMaterialList->CellsChanged = [this](const QRect&) {
        if (!FMatUtilFcn) return;
        toModels();
        FMatUtilFcn->CellChanged();
        fromModels();
    };
}

void TMatlUtilFrm::forwardKey(DataGrid* g, const std::function<void()>& call) {
    // The editor is closed before the copy, so toModels reads the cell without the text that was
    // being typed.
    if (g->IsEditing()) g->HideInplaceEdit(false);
    toModels();
    call();
    fromModels();
}

void TMatlUtilFrm::swapPanelsForMerge() {
    lblSingleMatl->setText(QStringLiteral("New Material"));
    lblGrid->setText(QStringLiteral("Original Material"));
    // removeWidget only takes the panel out of the layout; it stays a child of the window, and
    // insertWidget puts it back at the top. The tab order is turned round as well, because by
    // default it follows the order of creation.
    FPanels->removeWidget(pnlGrid);
    FPanels->insertWidget(0, pnlGrid);
    setTabOrder(grdMaterialList, grdMaterial);
}

void TMatlUtilFrm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!FShown) {
        FShown = true;
        // Centres the window on its owner: at 767 by 467, over an owner centred at (960, 540), its
        // corner goes to (577, 307).
        if (parentWidget()) move(parentWidget()->window()->geometry().center() - rect().center());
        FormShow();
        if (OnShown)
            QTimer::singleShot(0, this, [this] {
                if (OnShown) OnShown(*this);
            });
    }
}

void TMatlUtilFrm::FormShow() {
    setWindowTitle(MatlUtilFcnTitle(FMatlUtilType));
    FMatUtilFcn = CreateMatUtil(FMatlUtilType);
    if (FMatlUtilType == TMatlUtilType::mfMergeMaterials) swapPanelsForMerge();
    if (!FMatUtilFcn) {
        btnOK->setEnabled(false);
        return;
    }
    FMatUtilFcn->pEditOptions = pEditOptions;
    FMatUtilFcn->OnEnableOK = [this](bool on) { btnOK->setEnabled(on); };
    toModels();
    // The later calls pass no table, so these two addresses are the utility's way to the cells.
    // Both tables are declared after FMatUtilFcn and are therefore destroyed before it, so the
    // utility's destructor must not use them.
    FMatUtilFcn->Setup(&FMaterial, &FMaterialList);
    fromModels();
    // Comes after Setup, so the window starts with OK disabled whatever Setup reported through
    // OnEnableOK.
    btnOK->setEnabled(false);
    grdMaterial->setFocus();
    grdMaterial->FocusCell(1, 1);
}

void TMatlUtilFrm::btnOKClick() {
    if (!FMatUtilFcn) return;
    // A cell still being edited is taken first, as leaving it would.
    for (DataGrid* g : {grdMaterial, grdMaterialList})
        if (g->IsEditing() && !g->HideInplaceEdit(true)) return;
    // Copied only after open edits were taken, or Execute would work without the last entry.
    toModels();
    const bool saved = FMatUtilFcn->Execute();
    fromModels();
    // done asks its question while DirtyFlag is set, so a successful Execute is expected to have
    // cleared it. A failed one leaves the window open.
    if (saved) done(QDialog::Accepted);
}

void TMatlUtilFrm::done(int r) {
    // FClosing turns away a second close that arrives while Execute or QDialog::done is still
    // running, for example from a message loop inside them.
    if (FClosing) return;
    if (FMatUtilFcn && FMatUtilFcn->DirtyFlag()) {
        switch (platform::dialogs().yesNoCancel(QStringLiteral("Do you want to save your changes?"))) {
        case platform::Answer::Yes: {
            toModels();
            FClosing = true;
            const bool saved = FMatUtilFcn->Execute();
            // Reset before the test below: if it stayed true after a failed save, later attempts
            // to close would be ignored.
            FClosing = false;
            fromModels();
            if (!saved) return;
            break;
        }
        // No drops the changes and goes on to close; Cancel falls to the default and keeps the
        // window open.
        case platform::Answer::No:
            break;
        default:
            return;
        }
    }
    FClosing = true;
    QDialog::done(r);
    FClosing = false;
}
