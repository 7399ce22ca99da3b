/*
 * Sets up the receipt entry window and passes its events to the row logic. The constructor builds
 * the widgets, then FormCreate makes options, collections, grid adapter and rows in that order,
 * and bindGrid connects the grid callbacks. The first show runs the start-up check, labels the
 * columns and loads the data. From then on edits flow from the grid to the rows, and the rows act
 * back on the grid only through the adapter. The dirty flag held by the rows decides whether
 * saving is enabled and whether closing asks a question.
 */
#include "uMatlReceiveGrid.h"
#include "platform/WindowFit.h"

#include "config/uZynComTuq.h"
#include "config/uZynCommon.h"
#include "config/uZynIni.h"
#include "config/uZynSite.h"
#include "dmFenro.h"
#include "forms/uFormUtils.h"
#include "forms/udmSettings.h"
#include "messages/iProgData.h"
#include "messages/uShop.h"
#include "messages/uZynUtils.h"
#include "messages/udmZynMsgsDb.h"
#include "platform/DataGrid.h"
#include "platform/Dialogs.h"
#include "uFinishRcptsRpt.h"
#include "uLookupList.h"
#include "uMatStartup.h"
#include "uReceiptEditForm.h"
#include "uReceiptReport.h"
#include "uSelectFile.h"
#include "util/uJxUtils.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

using namespace receipt;
using platform::DataGrid;

// Tested each time a row opens the form, so a replacement set later takes effect at the next
// opening.
TReceiptRows::TEditForm TAddReceiveMaterialFrm::EditMaterialForm;

namespace {

QString siteWord(const char* code, const char* def) {
    return ZynComTuq.VarByVarCodeDef(QString::fromLatin1(code), QString::fromLatin1(def)).trimmed();
}

// The "inactive border" grey of the total-received column.
QColor inactiveBorder() {
    return QColor(212, 208, 200);
}

} // namespace

// ---- the grid the rows work on ----

class TAddReceiveMaterialFrm::GridView : public TReceiptGrid {
public:
    // Holds only a reference to the window and must not outlive it; the grids have to exist before
    // the first call.
    explicit GridView(TAddReceiveMaterialFrm& w) : m_w(w) {}

    DataGrid* g() const { return m_w.grdMaterials; }
    int RowCount() const override { return g()->RowCount(); }
    QString Cells(int ACol, int ARow) const override { return g()->Cells(ACol, ARow); }
    void SetCells(int ACol, int ARow, const QString& Text) override { g()->SetCells(ACol, ARow, Text); }
    bool ReadOnly(int ACol, int ARow) const override { return g()->ReadOnly(ACol, ARow); }
    void SetReadOnly(int ACol, int ARow, bool On) override { g()->SetReadOnly(ACol, ARow, On); }
    void AppendRow() override { g()->AddRow(); }
    void RemoveRow(int ARow) override { g()->RemoveRows(ARow, 1); }
    void SetRowCount(int n) override { g()->SetRowCount(n); }
    int Col() const override { return g()->Col(); }
    int Row() const override { return g()->Row(); }
    // Moves at once, or after the current validation has returned to the event loop.
    void FocusCell(int ACol, int ARow) override {
        // Inside a cell's validation the grid still finishes that edit (and may move on):
        // the move comes after it.
        if (validating) {
            // The grid is the timer's context object, so Qt drops the call if the grid is
            // destroyed first. The lambda copies the cell position and does not touch this view.
            QTimer::singleShot(0, g(), [grid = g(), ACol, ARow] { grid->FocusCell(ACol, ARow); });
            return;
        }
        g()->FocusCell(ACol, ARow);
    }
    void SetValidateAlways(bool On) override { g()->SetValidateAlways(On); }
    bool IsEditing() const override { return g()->IsEditing(); }
    QString EditorText() const override { return g()->EditorText(); }
    // Closing waits for the same reason as FocusCell: the grid is still finishing the edit whose
    // editor would be hidden.
    void CloseEditor() override {
        if (validating) {
            QTimer::singleShot(0, g(), [grid = g()] { grid->HideInplaceEdit(false); });
            return;
        }
        g()->HideInplaceEdit(false);
    }
    // The length limit is ignored because GetEditorProp in bindGrid supplies it per column. The
    // cell is focused first, so that the editor opens on it and not on the previous one.
    void OpenEditor(int ACol, int ARow, int /*MaxLength: the column's own*/) override {
        g()->FocusCell(ACol, ARow);
        g()->setFocus();
        g()->ShowInplaceEdit();
    }
    // Only notes the row and starts the timer; tmrJumpToColTimer makes the move half a second
    // later. A second call within that time replaces the row and restarts the wait, so the last
    // request wins.
    void JumpToWeightReceiving(int ARow) override {
        m_w.tmrJumpToCol->setProperty("Tag", ARow);
        m_w.tmrJumpToCol->start();
    }
    void SetInvalidEntry(const QString& Title, const QString& Text) override {
        g()->InvalidEntryTitle = Title;
        g()->InvalidEntryText = Text;
    }
    // The totals grid has a single row and no heading, hence row 0.
    void SetTotals(int ACol, const QString& Text) override { m_w.grdTotals->SetCells(ACol, 0, Text); }
    QString Totals(int ACol) const override { return m_w.grdTotals->Cells(ACol, 0); }

    // True only while the CellValidate callback runs; bindGrid sets and clears it from outside, so
    // it is public.
    bool validating = false;

private:
    TAddReceiveMaterialFrm& m_w;
};

// ---- the window ----

TAddReceiveMaterialFrm::TAddReceiveMaterialFrm(const QStringList& Args, QWidget* parent)
    : QMainWindow(parent) {
    setObjectName(QStringLiteral("AddReceiveMaterialFrm"));
    setWindowTitle(QStringLiteral("Add / Receive New Material"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    auto* central = new QWidget(this);
    auto* v = new QVBoxLayout(central);
    lblInstructHeader = new QLabel(central);
    lblInstructHeader->setObjectName(QStringLiteral("lblInstructHeader"));
    QFont bold = lblInstructHeader->font();
    bold.setBold(true);
    lblInstructHeader->setFont(bold);
    v->addWidget(lblInstructHeader);

    grdMaterials = new DataGrid(central);
    grdMaterials->setObjectName(QStringLiteral("grdMaterials"));
    v->addWidget(grdMaterials, 1);
    grdTotals = new DataGrid(central);
    grdTotals->setObjectName(QStringLiteral("grdTotals"));
    v->addWidget(grdTotals);

    auto* buttons = new QHBoxLayout;
    btnSaveAll = new QPushButton(QStringLiteral("&Save All"), central);
    btnSaveAll->setObjectName(QStringLiteral("btnSaveAll"));
    // Nothing has been entered yet; onDirtyChanged enables the button with the first change.
    btnSaveAll->setEnabled(false);
    btnCancel = new QPushButton(QStringLiteral("&Close"), central);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addStretch();
    buttons->addWidget(btnSaveAll);
    buttons->addWidget(btnCancel);
    buttons->addStretch();
    v->addLayout(buttons);
    setCentralWidget(central);
    connect(btnSaveAll, &QPushButton::clicked, this, &TAddReceiveMaterialFrm::btnSaveAllClick);
    connect(btnCancel, &QPushButton::clicked, this, &QWidget::close);

    // The count has to agree with the size of SB and the range check in StatusText.
    const QList<QLabel*> panels = TStatusPanels::Add(statusBar(), 7);
    for (int i = 0; i < 7; ++i) {
        SB[size_t(i)] = panels.at(i);
        SB[size_t(i)]->setAlignment(Qt::AlignCenter);
    }

    tmrJumpToCol = new QTimer(this);
    tmrJumpToCol->setObjectName(QStringLiteral("tmrJumpToCol"));
    tmrJumpToCol->setInterval(500);
    // The timer repeats, so its handler has to stop it.
    tmrJumpToCol->setSingleShot(false);
    connect(tmrJumpToCol, &QTimer::timeout, this, &TAddReceiveMaterialFrm::tmrJumpToColTimer);

    // The default size comes first, then FormCreate restores the stored window state. FormCreate
    // is last because bindGrid needs both grids and the menu bar of a built window.
    platform::FitWindow(this, QSize(900, 520));
    FormCreate(Args);
}

TAddReceiveMaterialFrm::~TAddReceiveMaterialFrm() {
    // The rows go before the grid they work on and the collections their records came from.
    FRows.reset();
    // The rows were built on this view, so it goes after them.
    FView.reset();
}

void TAddReceiveMaterialFrm::FormCreate(const QStringList& Args) {
    // 1-2: the user directory and the program record (3: the switch).
    FScrapFileMode = false;
    FillMaterialProg(QStringLiteral("TRelmar"));
    // The mode has to be settled before the file types below are chosen: in scrap mode they become
    // ftScrapMaterial and ftScrapAverage, otherwise ftMaterial and ftAverageMaterial.
    if (!Args.isEmpty()) FScrapFileMode = ScrapModeSwitch(Args);
    // 4: the stored window state.
    RestoreFormState(this);
    // 5-6: the options of the window's kinds and their data files.
    FEditOptions = std::make_unique<TFenroOptions>();
    FEditOptions->SetFileType(FScrapFileMode ? ftScrapMaterial : ftMaterial);
    FAvgOptions = std::make_unique<TFenroOptions>();
    FAvgOptions->SetFileType(FScrapFileMode ? ftScrapAverage : ftAverageMaterial);
    // A separate object that starts with the same file type, so a later change to the search
    // options leaves the edit options, which name the file to post to, as they are.
    FSearchOptions = std::make_unique<TFenroOptions>();
    FSearchOptions->SetFileType(FEditOptions->FileType());
    FMaterialEdTuqs = std::make_unique<TFenroTuqs>();
    FAverageTemplateEdTuqs = std::make_unique<TFenroTuqs>();
    // These copies serve while rows are entered. SaveAll of the rows loads both files again under
    // their locks before it posts, so changes made by other programs meanwhile are kept.
    FMaterialEdTuqs->LoadFromDataFile(FEditOptions->SelectDatFileFullPath(), false);
    FAverageTemplateEdTuqs->LoadFromDataFile(FAvgOptions->SelectDatFileFullPath(), false);
    FView = std::make_unique<GridView>(*this);
    // The rows work on these very objects, so the view, options and collections must all stay
    // alive until FRows is gone.
    FRows = std::make_unique<TReceiptRows>(*FView, *FEditOptions, *FAvgOptions, *FSearchOptions,
                                           *FMaterialEdTuqs, *FAverageTemplateEdTuqs);
    FRows->OnDirtyChanged = [this](bool d) { onDirtyChanged(d); };
    FRows->EditMaterial = [this](TFenroOptions& o, const QString& n, const QString& l, TFenroTuq& r,
                                 TEditMode m) {
        return EditMaterialForm ? EditMaterialForm(o, n, l, r, m) : ShowMaterialEditForm(this, o, n, l, r, m);
    };
    FRows->Lookup = [this](int option, const QString& ptr, const QString& dat, QString& second) {
        TfLookupList f(this);
        f.setSearchBox(true);
        // Only option 11 uses the two file paths and fills in second; for other options second
        // stays as the caller passed it.
        if (option == 11) return f.LookupData(option, QString(), ptr, dat, second);
        return f.LookupData(option, QString());
    };
    // Update and Print carry the current choices in and the new ones out. On cancel they stay
    // unchanged and false is returned, which ends the posting before any file is locked or
    // reloaded.
    FRows->FinishDialog = [this](bool& Update, bool& Print, bool PrintEnable) {
        TFinishRecRprtFrm f(this);
        f.UpdateFiles = Update;
        f.PrintReport = Print;
        f.PrintReportEnable = PrintEnable;
        if (f.exec() != QDialog::Accepted) return false;
        Update = f.UpdateFiles;
        Print = f.PrintReport;
        return true;
    };
    FRows->ReceiptsReport = [](const std::vector<TMaterialItem*>& Items) {
        return OutputReceiptsReport(Items);
    };
    FRows->SelectFile = [this](TFenroOptions& o) {
        TSelectFileFrm f(this);
        // The dialog gets the caller's own options object, not a copy.
        f.pEditOptions = &o;
        f.MatlFileType = o.FileType();
        return f.exec() == QDialog::Accepted;
    };
    // 7: the finish dialog's choices, the user settings.
    FUpdateInventoryFiles = true;
    FPrintReceiptsReport = false;
    // The pointer from new is not kept here: the constructor has to set dmSettings, which the next
    // line uses.
    if (!dmSettings) new TdmSettings(this);
    dmSettings->LoadSettings(QString());
    dmSettings->ApplySettings(this);
    // 8: the heading and one empty row.
    bindGrid();
    SetUniformAllForms();
}

// The callbacks do not agree on argument order: CanEditCell, GetAlignment and GetCellColor take
// the row first, the others with both take the column first. Both are plain ints, so a swap
// compiles without a warning.
void TAddReceiveMaterialFrm::bindGrid() {
    DataGrid* g = grdMaterials;
    g->SetColCount(ColCount);
    g->SetFixedRows(1);
    g->SetFixedCols(1);
    // Row 0 is the heading and row 1 the first empty receipt. The entry with list index i
    // therefore stands on grid row i + 1, as in the DeleteEntry(i + 1) calls of the posting.
    g->SetRowCount(2);
    g->horizontalHeader()->setMinimumSectionSize(20);
    g->SetDefaultColWidth(115);
    g->SetColWidths(colRowNo, 30);
    g->SetEditing(true);
    g->SetTabCells(true);
    g->SetEnterAdvance(platform::grid::EnterAdvance::Right);
    g->SetSkipReadOnly(true);
    // The allowed keys are fixed here, once; without DM the filter for whole quantities is used.
    g->SetColumnKeyFilter(colWeight, WeightKeys(DM && DM->InvQtyOpt().IsFloat));
    g->CanEditCell = [this](int ARow, int ACol, bool& CanEdit) {
        FRows->grdMaterialsCanEditCell(ARow, ACol, CanEdit);
    };
    // The row check may rewrite Value as well as reject it, since both are passed on by reference.
    g->CellValidate = [this](int ACol, int ARow, QString& Value, bool& Valid) {
        FView->validating = true;
        // Clears the flag however the check ends, by return or by exception. If it stayed set,
        // later focus moves and editor closings would go on being postponed.
        struct Reset {
            GridView& v;
            ~Reset() { v.validating = false; }
        } reset{*FView};
        FRows->grdMaterialsCellValidate(ACol, ARow, Value, Valid);
    };
    g->CellsChanged = [this](const QRect&) { setDirtyFlag(true); };
    // Typing counts as a change before the cell is left, so a close in the middle of an edit still
    // asks about saving.
    g->EditChange = [this](int, int, const QString&) { setDirtyFlag(true); };
    // Switched at every cell selection: off on entering the lot column, on again for any other
    // column.
    g->SelectCell = [this](int ACol, int, bool&) {
        // Tab does not move out of the lot cell.
        grdMaterials->SetTabCells(ACol != colLot);
    };
    g->GetEditorType = [](int ACol, int, platform::EditorType& e) {
        switch (ACol) {
        case colWeight:
            // Only the weight keys are typed; text that is still no number ("10-0") is left
            // in the cell by the row's own check and changes nothing.
            e = platform::EditorType::Normal;
            break;
        case colCost:
            e = platform::EditorType::Float;
            break;
        case colAvailable:
            e = platform::EditorType::ComboList;
            break;
        // Totals are computed, so this column gets no editor.
        case colTotal:
            e = platform::EditorType::None;
            break;
        default:
            e = platform::EditorType::Normal;
            break;
        }
    };
    g->GetEditorProp = [](int ACol, int, platform::EditorProps& p) {
        switch (ACol) {
        case colName:
            p.MaxLength = NameLength;
            break;
        case colLot:
            p.MaxLength = LotLength;
            break;
        case colWeight:
            p.MaxLength = WeightLength;
            break;
        case colLocation:
            p.MaxLength = LocationLength;
            break;
        case colAvailable:
            p.MaxLength = AvailableLength;
            p.Items = {QStringLiteral("Y-es"), QStringLiteral("N-o")};
            break;
        case colCost:
            p.MaxLength = CostLength;
            p.FloatButton = true;
            break;
        default:
            break;
        }
    };
    // Without DM the weight column falls through to the last branch and is shown as plain text.
    // Cost has five decimals, so 2.5 appears as 2.50000.
    g->GetFloatFormat = [](int ACol, int, bool& IsFloat, QString& Format) {
        if (ACol == colWeight && DM) {
            IsFloat = true;
            Format = DM->InvQtyOpt().FloatFormat;
        } else if (ACol == colCost) {
            IsFloat = true;
            Format = QStringLiteral("%.5f");
        } else {
            IsFloat = false;
        }
    };
    g->GetAlignment = [](int, int ACol, Qt::Alignment& a) {
        switch (ACol) {
        case colRowNo:
        case colAvailable:
            a = Qt::AlignHCenter;
            break;
        case colWeight:
        case colTotal:
        case colCost:
            a = Qt::AlignRight;
            break;
        default:
            a = Qt::AlignLeft;
            break;
        }
    };
    g->GetCellColor = [](int ARow, int ACol, bool, platform::CellLook& look) {
        // The row test leaves the heading in its normal look.
        if (ACol == colTotal && ARow >= 1) {
            look.Brush = inactiveBorder();
            look.Font.setItalic(true);
            look.Font.setPointSize(8);
        }
    };
    // F5 and F6 are handled by the window because they need the system clipboard. Key is set to 0
    // so that the key counts as used; all other keys go to the rows.
    g->KeyDown = [this](int& Key, Qt::KeyboardModifiers) {
        if (Key == Qt::Key_F5) {
            CopyMaterial();
            Key = 0;
        } else if (Key == Qt::Key_F6) {
            PasteMaterial();
            Key = 0;
        } else {
            FRows->grdMaterialsKeyDown(Key);
        }
    };

    DataGrid* t = grdTotals;
    t->SetColCount(ColCount);
    t->SetFixedRows(0);
    t->SetRowCount(1);
    t->SetFixedCols(ColCount - 1);
    t->SetEditing(false);
    t->SetScrollBars(DataGrid::ScrollBars::None);
    QFont tf = t->font();
    tf.setBold(true);
    t->setFont(tf);
    t->SetCells(0, 0, QStringLiteral("Receipt Totals"));
    t->GetAlignment = [](int, int ACol, Qt::Alignment& a) {
        a = (ACol == totReceived || ACol == totValue) ? Qt::AlignRight : Qt::AlignLeft;
    };
    // Copies the handler as it is now, so this must follow its assignment above. With it the
    // function keys also work while the totals line has the focus.
    t->KeyDown = g->KeyDown;
    // Keeps each total under its column. Totals column 0 spans the row number and name columns, so
    // the rest shift by one: totals column 1 takes the width of grid column 2. The last one has no
    // partner and gets width 0.
    t->FollowWidthsOf(g, [g](int ACol) {
        if (ACol == 0) return g->ColWidths(colRowNo) + g->ColWidths(colName);
        if (ACol < ColCount - 1) return g->ColWidths(ACol + 1);
        return 0;
    });
    // Room for exactly one row plus the frame above and below: a 24 pixel row with a 1 pixel frame
    // gives 26.
    t->setFixedHeight(t->verticalHeader()->defaultSectionSize() + 2 * t->frameWidth());

    // The menu.
    mnuHelp = menuBar()->addAction(QStringLiteral("F1-Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    // FRows is looked up when the menu item is chosen, not when the menu is built.
    mnuList = menuBar()->addAction(QStringLiteral("F2-List"), this, [this] { FRows->Handle_F2_Key(); });
    mnuValidNames =
        menuBar()->addAction(QStringLiteral("F3-Valid Names"), this, [this] { FRows->Handle_F3_Key(); });
    mnuView = menuBar()->addAction(QStringLiteral("F4-View"), this, [this] { FRows->Handle_F4_Key(); });
    QMenu* copy = menuBar()->addMenu(QStringLiteral("F5-Copy"));
    mnuCopyName =
        copy->addAction(QStringLiteral("Material Name"), this, &TAddReceiveMaterialFrm::CopyMaterial);
    mnuCopyName->setShortcut(QKeySequence(Qt::Key_F5));
    QMenu* paste = menuBar()->addMenu(QStringLiteral("F6-Paste"));
    mnuPasteName =
        paste->addAction(QStringLiteral("Material Name"), this, &TAddReceiveMaterialFrm::PasteMaterial);
    mnuPasteName->setShortcut(QKeySequence(Qt::Key_F6));
    mnuDelete = menuBar()->addAction(QStringLiteral("Delete"), this, [this] { FRows->Handle_Delete(); });
    QMenu* about = menuBar()->addMenu(QStringLiteral("About"));
    mnuReferenceManual = about->addAction(QStringLiteral("Reference Manual"), this, [] {
        ExeNonZyn(QStringLiteral("ZORORU.RAV"), QString(), Zyn_Hlp_Dir);
    });
}

QString TAddReceiveMaterialFrm::StatusText(int Panel) const {
    // A panel number outside 0 to 6 gives an empty string instead of reading past the array.
    return (Panel >= 0 && Panel < 7) ? SB[size_t(Panel)]->text() : QString();
}

void TAddReceiveMaterialFrm::Setup() {
    DataGrid* g = grdMaterials;
    g->SetHeaderHeight(34);
    g->SetColWidths(colRowNo, 30);
    const QString matWord = siteWord("m", "Material");
    const QString locWord = siteWord("o", "Location");
    UpdateStatusBar(statusBar(), 0, Prog.SysPgm, QString());
    UpdateStatusBar(statusBar(), 1, ZynIni.User_Name().trimmed(), ZynIni.User_Number());
    UpdateStatusBar(statusBar(), 2, Prog.ProdVer, 0);
    UpdateStatusBar(statusBar(), 3, QString(), 0);
    UpdateStatusBar(statusBar(), 4, Prog.FileVer, 0);
    UpdateStatusBar(statusBar(), 5, QString(), ZynSite.SerialNo);
    EqualizeStatusbarPanels(statusBar());
    lblInstructHeader->setText(QStringLiteral("Receive New Weights of Existing ") + matWord +
                               QStringLiteral(" or Add New ") + matWord);
    g->SetColumnHeaders(ColumnHeadings(matWord, locWord, DM ? DM->UnitLbGm() : QStringLiteral("Lb")));
    // Multiplied before dividing, as 2 / 3 alone is 0 in integers: 115 becomes 76. It starts from
    // the current width, so each further call of Setup narrows the column again.
    g->SetColWidths(colTotal, g->ColWidths(colTotal) * 2 / 3);
    FRows->Setup();
    FRows->_refreshTotals();
}

void TAddReceiveMaterialFrm::FirstShow() {
    if (FShown) return;
    // Set before any work, so that a show event arriving while a start-up message is open does not
    // run all this twice.
    FShown = true;
    if (!MaterialStartupCheck()) {
        // The start-up check failed: closeEvent now lets the window go without the save question,
        // without storing its state and without calling ZynExit.
        FClosing = true;
        return;
    }
    Setup();
    // A failed load is reported, but the window stays open.
    if (!DM->GetData(*FEditOptions))
        platform::dialogs().message(QStringLiteral("Material data failed to load"), platform::MsgKind::Error);
    grdMaterials->setFocus();
}

void TAddReceiveMaterialFrm::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (!FShown) FirstShow();
}

void TAddReceiveMaterialFrm::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    // Qt sends this event on losing activation too; isActiveWindow picks out the gain. Coming back
    // to the window thus reopens a message database that is not connected.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && dmZynMsgsDb && !dmZynMsgsDb->Connected())
        dmZynMsgsDb->OpenDbConnection(Shop.ZynMsgsDbFile);
}

void TAddReceiveMaterialFrm::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    // Resizes before the first show are skipped, as the panels have no texts yet.
    if (FShown) EqualizeStatusbarPanels(statusBar());
}

// Asks only when there are unsaved rows. Yes closes only if the posting succeeds, No closes and
// drops the rows, and any other answer keeps the window open.
void TAddReceiveMaterialFrm::closeEvent(QCloseEvent* e) {
    if (FClosing) {
        QMainWindow::closeEvent(e);
        return;
    }
    if (DirtyFlag()) {
        switch (platform::dialogs().yesNoCancel(QStringLiteral("Do you want to save your changes?"))) {
        case platform::Answer::Yes:
            if (!SaveAll()) {
                // A posting that failed or was cancelled keeps the window open with the rows still
                // to be posted.
                e->ignore();
                return;
            }
            ClearAll();
            break;
        case platform::Answer::No:
            break;
        default:
            e->ignore();
            return;
        }
    }
    // Set before the steps below, so that a further close event takes the short way at the top and
    // does not ask again.
    FClosing = true;
    QMainWindow::closeEvent(e);
    SaveFormState(this);
    ZynExit(0);
}

void TAddReceiveMaterialFrm::onDirtyChanged(bool Dirty) {
    // Saving is possible exactly while there are unsaved changes, and the other button then reads
    // as giving them up.
    btnSaveAll->setEnabled(Dirty);
    // The same Alt+C in both captions.
    btnCancel->setText(Dirty ? QStringLiteral("&Cancel") : QStringLiteral("&Close"));
}

void TAddReceiveMaterialFrm::tmrJumpToColTimer() {
    // Without this the repeating timer would pull the focus back to the weight cell every 500 ms.
    tmrJumpToCol->stop();
    const int row = tmrJumpToCol->property("Tag").toInt();
    // The row may have been deleted during the wait. With a row count of 3, rows 1 and 2 pass; 0
    // is the heading.
    if (row < 1 || row >= grdMaterials->RowCount()) return;
    grdMaterials->FocusCell(colWeight, row);
    grdMaterials->setFocus();
    grdMaterials->ShowInplaceEdit();
}

void TAddReceiveMaterialFrm::CopyMaterial() {
    const QString name = FRows->CopyMaterial();
    // An empty name leaves the clipboard as it was.
    if (!name.isEmpty()) QGuiApplication::clipboard()->setText(name);
}

void TAddReceiveMaterialFrm::PasteMaterial() {
    FRows->PasteMaterial(QGuiApplication::clipboard()->text());
}

bool TAddReceiveMaterialFrm::SaveAll() {
    // Both flags go in by reference, so the choices of one posting become the starting values of
    // the next; one that stops before the save leaves them unchanged. False does not always mean
    // that nothing was written: if only the template file fails, the material rows are already
    // posted and removed, and just the rows for the average file remain.
    return FRows->SaveAll(FUpdateInventoryFiles, FPrintReceiptsReport);
}

void TAddReceiveMaterialFrm::btnSaveAllClick() {
    // On failure the rows must stay, because they are what a second try would post.
    if (!SaveAll()) return;
    ClearAll();
    // With the automatic posting option the window stays open, emptied for the next receipts.
    if (!(DM && DM->DirEdSpecialOptionAutoPostReceiptsRepeat())) {
        // Cleared after ClearAll, since cell changes set the flag again through CellsChanged and
        // closeEvent would then ask about rows already posted.
        setDirtyFlag(false);
        close();
    }
}
