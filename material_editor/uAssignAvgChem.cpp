/*
 * Lets the user fill a grid with material names and class codes, hands these with the templates of
 * the average file to a match form, and shows how many records were found, changed and skipped. A
 * run takes its input from the grid: Process copies the cells into FAvgChemList, passes that list
 * on and writes the counts back, grid row r standing for item r - 1. ResetAll then reloads the
 * templates and builds a new match form for the next run. Without the option or the templates, the
 * dialog reports an error and closes by timer.
 */
#include "uAssignAvgChem.h"

#include "config/uZynCommon.h"
#include "config/uZynIni.h"
#include "dmFenro.h"
#include "messages/uZynUtils.h"
#include "platform/DataGrid.h"
#include "uLookupList.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Drops white space at the end only: " AB  " gives " AB", and a text of blanks gives an empty one.
QString trimRight(const QString& s) {
    int n = s.size();
    while (n > 0 && s.at(n - 1).isSpace()) --n;
    return s.left(n);
}
} // namespace

// Shared by all instances of the dialog; may be empty, so it is tested before each call.
std::function<void(TAssignAvgChemFrm&)> TAssignAvgChemFrm::OnShown;

QString TAssignAvgChemFrm::AverageFile() {
    return IncludeTrailingPathDelimiter(ZynIni.HomeDir()) + QStringLiteral("Average.tuq");
}

TAssignAvgChemFrm::TAssignAvgChemFrm(QWidget* AOwner)
    : QDialog(AOwner), FAverageTemplateEdTuqs(std::make_unique<TFenroTuqs>()),
      FthisSearchOptions(std::make_unique<TFenroOptions>()) {
    setObjectName(QStringLiteral("AssignAvgChemFrm"));
    setWindowTitle(QStringLiteral("Assign Average Chemistry"));
    auto* outer = new QVBoxLayout(this);
    MainMenu1 = new QMenuBar(this);
    F1Help1 = MainMenu1->addAction(QStringLiteral("F1-Help"));
    F2List1 = MainMenu1->addAction(QStringLiteral("F2-List"), this, [this] { F2List(); });
    F2List1->setShortcut(QKeySequence(Qt::Key_F2));
    F4View1 = MainMenu1->addAction(QStringLiteral("F4-View"));
    About1 = MainMenu1->addAction(QStringLiteral("About"));
    outer->setMenuBar(MainMenu1);

    auto* g = grdAssignMatCodes = new platform::DataGrid(this);
    g->setObjectName(QStringLiteral("grdAssignMatCodes"));
    g->SetColCount(6);
    g->SetRowCount(AvgChemRows + 1);
    g->SetFixedRows(1);
    g->SetFixedCols(1);
    g->SetEditing(true);
    g->SetAlwaysEdit(true);
    g->SetTabCells(true);
    g->SetEnterAdvance(platform::grid::EnterAdvance::Right);
    g->SetColumnHeaders({QString(), QStringLiteral("Material Name"), QStringLiteral("Class Code"),
                         QStringLiteral("Records Found"), QStringLiteral("Records Changed"),
                         QStringLiteral("Records Skipped")});
    g->SetColWidths(0, 30);
    for (int c = 1; c < 6; ++c) g->SetColWidths(c, 110);
    g->CanEditCell = [](int, int ACol, bool& CanEdit) { CanEdit = ACol == 1 || ACol == 2; };
    g->GetAlignment = [](int, int ACol, Qt::Alignment& HAlign) {
        if (ACol == 0) HAlign = Qt::AlignHCenter;
        if (ACol >= 3) HAlign = Qt::AlignRight;
    };
    // Takes the row before the column, while GetEditorProp and CellValidate below take the column
    // first; swapping them would still compile, since both are int.
    g->GetCellColor = [](int ARow, int ACol, bool, platform::CellLook& Look) {
        if (ARow == 0 || ACol < 3) return;
        Look.Brush = platform::GridColors::ButtonFace();
        Look.Font.setItalic(true);
        Look.Font.setPointSize(10);
    };
    g->GetEditorProp = [](int ACol, int, platform::EditorProps& Props) {
        if (ACol == 1) Props.MaxLength = 10;
        if (ACol == 2) Props.MaxLength = 6;
    };
    // Checks the name column alone. The entry must match a live template once trailing blanks are
    // gone, and the first match replaces it with the template's own spelling. An empty name
    // matches nothing, and with no templates loaded every name is refused.
    g->CellValidate = [this](int ACol, int, QString& Value, bool& Valid) {
        if (ACol != 1) return;
        const QString name = trimRight(Value);
        for (int i = 0; i < FAverageTemplateEdTuqs->Count(); ++i) {
            const TFenroTuq* t = FAverageTemplateEdTuqs->Items(i);
            if (t->IsLive() && TDM::IsSame(trimRight(t->Name_X()), name) && !name.isEmpty()) {
                Value = trimRight(t->Name_X());
                Valid = true;
                return;
            }
        }
        grdAssignMatCodes->InvalidEntryTitle = QStringLiteral("Enter a valid Material Name");
        grdAssignMatCodes->InvalidEntryText = QStringLiteral("Invalid Entry");
        Valid = false;
    };
    g->KeyDown = [this](int& Key, Qt::KeyboardModifiers) {
        if (Key == Qt::Key_F2) {
            Key = 0;
            F2List();
        } else if (Key == Qt::Key_Delete) {
            Key = 0;
            DeleteRow();
        }
    };
    outer->addWidget(g, 1);

    cbVerifyEach = new QCheckBox(QStringLiteral("Do you want to Verify each Change?"), this);
    outer->addWidget(cbVerifyEach);
    auto* buttons = new QHBoxLayout();
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    for (QPushButton* b : {btnOK, btnCancel}) {
        // In a dialog, Enter would otherwise press an auto-default button, while here it has to
        // move through the grid.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        Process();
        ResetAll();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    tmrClose = new QTimer(this);
    tmrClose->setSingleShot(true);
    tmrClose->setInterval(250);
    connect(tmrClose, &QTimer::timeout, this, &QDialog::reject);
    setFixedSize(640, 520);
    load();
}

TAssignAvgChemFrm::~TAssignAvgChemFrm() = default;

void TAssignAvgChemFrm::load() {
    FTemplatesLoaded = FAverageTemplateEdTuqs->LoadFromDataFile(AverageFile());
    if (!FTemplatesLoaded) FAverageTemplateEdTuqs->Clear();
    // Owned twice, by the pointer and by this dialog as Qt parent. That works because the pointer
    // member is destroyed before the QObject base deletes its children, and the form takes itself
    // off the parent's list.
    FAssignAvgChemMatchFrm = std::make_unique<TAssignAvgChemMatchFrm>(this);
}

bool TAssignAvgChemFrm::ClosingByTimer() const { return tmrClose->isActive(); }

void TAssignAvgChemFrm::Setup() {
    for (int r = 1; r <= AvgChemRows; ++r) grdAssignMatCodes->SetCells(0, r, QString::number(r));
    // Without edit options the ordinary average file type is used. F2List depends on this choice
    // for its name lookup, so Setup has to run before it.
    const bool scrap = pEditOptions && pEditOptions->FileType() == ftScrapMaterial;
    FthisSearchOptions->SetFileType(scrap ? ftScrapAverage : ftAverageMaterial);
}

void TAssignAvgChemFrm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A dialog hidden and shown again gets another show event; centring, setup and the checks are
    // done for the first one only.
    if (FShown) return;
    FShown = true;
    if (parentWidget()) move(parentWidget()->window()->geometry().center() - rect().center());
    Setup();
    if (!(DM && DM->DirEdSpecialOptionAvgMatl()) || !FTemplatesLoaded) {
        ZynErr(65, QStringLiteral("4"));
        // The close is left to the timer, 250 ms later, so that reject is not called while the
        // show event is still being handled.
        tmrClose->start();
    } else {
        grdAssignMatCodes->setFocus();
        grdAssignMatCodes->FocusCell(1, 1);
    }
    // Runs from the event loop after this event is done, also when the timed close is pending,
    // which ClosingByTimer tells. The hook is tested again because it may have been cleared
    // meanwhile, and having this dialog as context cancels the call if the dialog is destroyed
    // first.
    if (OnShown)
        QTimer::singleShot(0, this, [this] {
            if (OnShown) OnShown(*this);
        });
}

void TAssignAvgChemFrm::F2List() {
    platform::DataGrid* g = grdAssignMatCodes;
    const int col = g->Col();
    const int row = g->Row();
    if ((col != 1 && col != 2) || row < 1 || row > AvgChemRows) return;
    if (g->IsEditing()) g->HideInplaceEdit(false);
    TfLookupList dlg(this);
    QString chosen;
    if (col == 1) {
        dlg.setSearchBox(true);
        QString lot;
        chosen = dlg.LookupData(11, QString(), FthisSearchOptions->SelectPtrFile(), FthisSearchOptions->SelectDatFile(),
                                lot);
    } else {
        chosen = dlg.LookupData(3, QString());
    }
    chosen = trimRight(chosen);
    if (chosen.trimmed().isEmpty()) return;
    g->SetCells(col, row, chosen);
    if (col == 1)
        FAvgChemList[size_t(row - 1)].h_name = chosen;
    else
        FAvgChemList[size_t(row - 1)].h_class = chosen;
    // After a name the focus goes to the class of the same row, after a class to the name of the
    // next: (1, 3) leads to (2, 3), then to (1, 4). On the last row it stays in that row.
    g->FocusCell(col == 1 ? 2 : 1, col == 1 ? row : std::min(row + 1, AvgChemRows));
}

void TAssignAvgChemFrm::DeleteRow() {
    platform::DataGrid* g = grdAssignMatCodes;
    const int row = g->Row();
    if (row < 1 || row > AvgChemRows) return;
    if (g->IsEditing()) g->HideInplaceEdit(false);
    FAvgChemList[size_t(row - 1)] = TAvgChemItem();
    for (int c = 1; c <= 5; ++c) g->SetCells(c, row, QString());
}

void TAssignAvgChemFrm::Process() {
    platform::DataGrid* g = grdAssignMatCodes;
    // An open editor has to close first, because the names are read from the cells below; if it
    // refuses, nothing is processed.
    if (g->IsEditing() && !g->HideInplaceEdit(true)) return;
    for (TAvgChemItem& i : FAvgChemList) i.h_found = i.h_change = i.h_skip = 0;
    FTemplatesLoaded = FAverageTemplateEdTuqs->LoadFromDataFile(AverageFile());
    if (!FTemplatesLoaded) FAverageTemplateEdTuqs->Clear();
    FAssignAvgChemMatchFrm->Refresh();
    // Typed entries exist only in the grid, as F2List stores just its own picks in the list, so
    // both columns are copied for each run.
    for (int r = 1; r <= AvgChemRows; ++r) {
        FAvgChemList[size_t(r - 1)].h_name = g->Cells(1, r);
        FAvgChemList[size_t(r - 1)].h_class = g->Cells(2, r);
    }
    FAssignAvgChemMatchFrm->ProcessMatches(FAvgChemList, *FAverageTemplateEdTuqs, cbVerifyEach->isChecked());
    for (int r = 1; r <= AvgChemRows; ++r) {
        if (g->Cells(1, r).trimmed().isEmpty()) continue;
        const TAvgChemItem& i = FAvgChemList[size_t(r - 1)];
        g->SetCells(3, r, QString::number(i.h_found));
        g->SetCells(4, r, QString::number(i.h_change));
        g->SetCells(5, r, QString::number(i.h_skip));
    }
}

// Leaves the grid's names and counts in place, so the result of the run stays visible; only the
// counters in the list return to 0. The match form is dropped before the template list it was
// given is replaced, and load makes the new one.
void TAssignAvgChemFrm::ResetAll() {
    FAssignAvgChemMatchFrm.reset();
    FAverageTemplateEdTuqs = std::make_unique<TFenroTuqs>();
    load();
    Setup();
    for (TAvgChemItem& i : FAvgChemList) i.h_found = i.h_change = i.h_skip = 0;
}
