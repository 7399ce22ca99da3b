/*
 * Lets the user mix materials from up to three files into a parent material and computes the
 * analysis of the mixture. SetParentChems must run before the dialog is shown, because showing it
 * reads the options and parent names. Grid edits pass through CellValidate, which keeps one
 * FmrgList slot per row with the material's position in its loaded collection, and calc_pct then
 * works out the total and the parent's share. OK copies the row percentages into the slots, and
 * BuildAnalysis turns the slots into the result, which the dialog owns.
 */
#include "uBuildComposite.h"

#include "messages/uZynUtils.h"
#include "platform/Dialogs.h"
#include "uCompositeAnalysis.h"
#include "uFenroOptions.h"
#include "uLookupList.h"
#include "uMatLog.h"
#include "uWhichDatFilename.h"
#include "util/uJxUtils.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using platform::DataGrid;

std::function<void(TBuildCompositeFrm&)> TBuildCompositeFrm::OnShown;

TBuildCompositeFrm::TBuildCompositeFrm(QWidget* AOwner) : QDialog(AOwner) {
    setWindowTitle(QStringLiteral("Build Composite / Analysis"));
    setModal(true);
    auto* top = new QVBoxLayout(this);
    mmMain = new QMenuBar(this);
    mnuHelp = mmMain->addAction(QStringLiteral("F1-Help"));
    mnuF2List = mmMain->addAction(QStringLiteral("F2-List"));
    mnuF2List->setShortcut(QKeySequence(Qt::Key_F2));
    mnuF2List->setShortcutContext(Qt::WindowShortcut);
    connect(mnuF2List, &QAction::triggered, this, [this] { F2ListClick(); });
    top->setMenuBar(mmMain);

    Panel1 = new QWidget(this);
    auto* p = new QGridLayout(Panel1);
    p->addWidget(new QLabel(QStringLiteral("Parent Material"), Panel1), 0, 0, 1, 3);
    p->addWidget(new QLabel(QStringLiteral("Name"), Panel1), 1, 0);
    p->addWidget(new QLabel(QStringLiteral("Lot"), Panel1), 1, 1);
    p->addWidget(new QLabel(QStringLiteral("Percent %"), Panel1), 1, 2);
    pnlMaterialName = new QLabel(Panel1);
    pnlLotNo = new QLabel(Panel1);
    edRemTotlPct = new QLineEdit(QStringLiteral("100"), Panel1);
    edRemTotlPct->setReadOnly(true);
    // The figure is computed by calc_pct, so the Tab key passes over it.
    edRemTotlPct->setFocusPolicy(Qt::NoFocus);
    p->addWidget(pnlMaterialName, 2, 0);
    p->addWidget(pnlLotNo, 2, 1);
    p->addWidget(edRemTotlPct, 2, 2);
    top->addWidget(Panel1);

    grdAssignMatCodes = new DataGrid(this);
    grdAssignMatCodes->setObjectName(QStringLiteral("grdAssignMatCodes"));
    grdAssignMatCodes->SetColCount(5);
    // One row more for the headings, so materials occupy rows 1 to Rows and a grid row number is
    // also its index in FmrgList.
    grdAssignMatCodes->SetRowCount(Rows + 1);
    grdAssignMatCodes->SetFixedRows(1);
    grdAssignMatCodes->SetFixedCols(1);
    grdAssignMatCodes->SetColumnHeaders({QString(), QStringLiteral("Select Source File"),
                                         QStringLiteral("Material Name"), QStringLiteral("Lot Number"),
                                         QStringLiteral("Percent %")});
    grdAssignMatCodes->AutoNumberCol(0);
    grdAssignMatCodes->SetColWidths(0, 30);
    grdAssignMatCodes->SetColWidths(1, 150);
    grdAssignMatCodes->SetColWidths(2, 100);
    grdAssignMatCodes->SetColWidths(3, 100);
    grdAssignMatCodes->SetColWidths(4, 70);
    grdAssignMatCodes->SetEditing(true);
    // Enter walks a row in the order its cells depend on each other: file, name, lot, percent.
    grdAssignMatCodes->SetEnterAdvance(platform::grid::EnterAdvance::Right);
    grdAssignMatCodes->setMinimumSize(480, 300);
    top->addWidget(grdAssignMatCodes, 1);

    auto* bottom = new QGridLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Total"), this), 0, 0);
    edRunningTotal = new QLineEdit(QStringLiteral("100"), this);
    edRunningTotal->setReadOnly(true);
    edRunningTotal->setFocusPolicy(Qt::NoFocus);
    bottom->addWidget(edRunningTotal, 0, 1);
    bottom->addWidget(new QLabel(QStringLiteral("Expected Loss from (Oil/Water)"), this), 1, 0);
    bottom->addWidget(new QLabel(QStringLiteral("Percent"), this), 1, 2);
    edPctLoss = new QLineEdit(QStringLiteral("0.0"), this);
    edPctLoss->setObjectName(QStringLiteral("edPctLoss"));
    edPctLoss->setValidator(new QDoubleValidator(0, 100, 1, edPctLoss));
    bottom->addWidget(edPctLoss, 1, 1);
    top->addLayout(bottom);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    // Stays off until calc_pct accepts the percentages after an edit or a pick from the list.
    btnOK->setEnabled(false);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    for (QPushButton* b : {btnOK, btnCancel}) {
        // Buttons in a QDialog are auto-default, so Enter could press one of them while the user
        // is typing entries.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    top->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });

    // Must run in the constructor: it creates the parent record that SetParentChems writes to
    // before the dialog is shown.
    FormCreate();
    bindGrid();
}

TBuildCompositeFrm::~TBuildCompositeFrm() = default;

void TBuildCompositeFrm::FormCreate() {
    FParentMrgMatl = std::make_unique<TFenroTuq>();
    for (Tmrgitem& s : FmrgList)
        s = Tmrgitem();
    FmrgList[ParentSlot].mrg_pct = 0;
}

// Takes the parent's analysis from the grid and not from the record, so values changed on screen
// but not yet saved count in the composite. The record, if given, supplies everything else.
void TBuildCompositeFrm::SetParentChems(TFenroOptions* EditOptions, const QString& pParentMaterialName,
                                        const QString& pParentLotNo, const DataGrid& grdChemElements,
                                        const QString& pParentBalElement, const TFenroTuq* ParentRecord) {
    pEditOptions = EditOptions;
    FParentMaterialName = pParentMaterialName;
    FParentLotNo = pParentLotNo;
    // Copied first, because the steps below overwrite its analysis with the grid's.
    if (ParentRecord) *FParentMrgMatl = *ParentRecord;
    TFenroTuq& m = *FParentMrgMatl;
    // Clears every element place, so a grid with fewer elements than the record leaves none of the
    // old ones behind.
    for (int k = 1; k <= 30; ++k) {
        m.SetElmt(k, QString());
        m.SetAnal(k, 0);
    }
    int n = 0;
    for (int r = 1; r < grdChemElements.RowCount() && n < 30; ++r) {
        bool ok = false;
        const double v = grdChemElements.Cells(1, r).trimmed().toDouble(&ok);
        // n moves on only for a usable value, so the elements stay without gaps: 1.5, 0 and 2.0 in
        // three rows become elements 1 and 2.
        if (!ok || v == 0) continue;
        ++n;
        m.SetElmt(n, grdChemElements.Cells(0, r));
        m.SetAnal(n, float(v));
        if (IsSameText(grdChemElements.Cells(0, r).trimmed(), pParentBalElement.trimmed()))
            m.SetBalan(float(v));
    }
    m.SetNel(quint16(n));
    m.SetBal(pParentBalElement);
    // With a record, its own name and lot came along in the copy and are kept.
    if (!ParentRecord) {
        m.SetName_X(pParentMaterialName);
        m.SetLot(pParentLotNo);
    }
}

// ---- showing ----

void TBuildCompositeFrm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Qt sends a show event each time the dialog reappears. Without this flag a second one would
    // reload the files and reset the first row's file choice.
    if (FShown) return;
    FShown = true;
    FormShow();
    // The zero timer lets the show event finish before the hook runs, and being tied to this
    // dialog it is dropped if the dialog goes first.
    if (OnShown) QTimer::singleShot(0, this, [this] { OnShown(*this); });
}

void TBuildCompositeFrm::FormShow() {
    // Without options the dialog works on the ordinary material files.
    const bool scrap = pEditOptions && pEditOptions->FileType() == ftScrapMaterial;
    // Tags and letters are set as pairs, since RowLetter turns a tag into its letter and
    // CollectionOf turns the letter into a collection. They must be set before the first cell is
    // filled and the files are loaded.
    if (scrap) {
        FMaterialFileTag = QStringLiteral("Scrap Material File");
        FAverageFileTag = QStringLiteral("Scrap Average File");
        FMaterialLetter = QStringLiteral("s");
        FAverageLetter = QStringLiteral("v");
    } else {
        FMaterialFileTag = QStringLiteral("Material File");
        FAverageFileTag = QStringLiteral("Average File");
        FMaterialLetter = QStringLiteral("m");
        FAverageLetter = QStringLiteral("a");
    }
    FChemistryFileTag = QStringLiteral("Scrap Chemistry");
    FDefaultFileTag = FMaterialFileTag;
    grdAssignMatCodes->SetCells(colFile, 1, FDefaultFileTag);
    pnlMaterialName->setText(FParentMaterialName);
    pnlLotNo->setText(FParentLotNo);
    // The short circuit loads the average file only after the material file, and the chemistry
    // file only after both.
    if (FFenroTuqs.LoadFromDataFile(WhichDatFilename(FMaterialLetter, QStringLiteral("d"), QString()),
                                    true) &&
        FAvgEdTuqs.LoadFromDataFile(WhichDatFilename(FAverageLetter, QStringLiteral("d"), QString()), true))
        FScrEdTuqs.LoadFromDataFile(WhichDatFilename(QStringLiteral("c"), QStringLiteral("d"), QString()),
                                    true);
    grdAssignMatCodes->FocusCell(colFile, 1);
}

// The cell's text is the sole record of a row's file, so it must equal a tag exactly. Any other
// text gives an empty letter, which callers treat as no file chosen.
QString TBuildCompositeFrm::RowLetter(int ARow) const {
    const QString c = grdAssignMatCodes->Cells(colFile, ARow);
    if (c.isEmpty()) return QString();
    if (c == FMaterialFileTag) return FMaterialLetter;
    if (c == FAverageFileTag) return FAverageLetter;
    if (c == FChemistryFileTag) return QStringLiteral("c");
    return QString();
}

// Slots store positions within these collections, so a position means something only together with
// its letter. Null is returned for an unknown letter, and callers check for it.
TFenroTuqs* TBuildCompositeFrm::CollectionOf(const QString& Letter) {
    if (Letter == FMaterialLetter) return &FFenroTuqs;
    if (Letter == FAverageLetter) return &FAvgEdTuqs;
    if (Letter == QLatin1String("c")) return &FScrEdTuqs;
    return nullptr;
}

// ---- the grid ----

void TBuildCompositeFrm::bindGrid() {
    DataGrid* g = grdAssignMatCodes;
    g->GetAlignment = [](int ARow, int ACol, Qt::Alignment& HAlign) {
        if (ACol == 0)
            HAlign = Qt::AlignHCenter;
        else if (ACol == colPct && ARow > 0)
            HAlign = Qt::AlignRight;
    };
    g->GetEditorType = [](int ACol, int, platform::EditorType& AEditor) {
        if (ACol == colFile)
            AEditor = platform::EditorType::ComboList;
        else if (ACol == colPct)
            AEditor = platform::EditorType::Number;
        else
            AEditor = platform::EditorType::Normal;
    };
    // The tags are read each time an editor asks for them, because the grid is bound in the
    // constructor while FormShow sets them later.
    g->GetEditorProp = [this](int ACol, int, platform::EditorProps& Props) {
        if (ACol == colFile)
            Props.Items = {FMaterialFileTag, FAverageFileTag, FChemistryFileTag};
        else if (ACol == colName || ACol == colLot)
            Props.MaxLength = 10;
        else if (ACol == colPct)
            Props.MaxLength = 3;
    };
    // A row is filled from left to right: name and lot wait for a file, and the percent waits for
    // a name.
    g->CanEditCell = [this](int ARow, int ACol, bool& CanEdit) {
        if (ACol == colName || ACol == colLot)
            CanEdit = !grdAssignMatCodes->Cells(colFile, ARow).isEmpty();
        else if (ACol == colPct)
            CanEdit = !grdAssignMatCodes->Cells(colName, ARow).trimmed().isEmpty();
    };
    // Value is the new text while the cell still holds the old one. The handler may replace Value
    // with the spelling on file, and it updates the row's slot so that slot and cells name the
    // same material.
    g->CellValidate = [this](int ACol, int ARow, QString& Value, bool& Valid) {
        DataGrid* g = grdAssignMatCodes;
        Valid = true;
        if (ACol == colFile) {
            // A new file makes the old position point at some other material, so the rest of the
            // row and its slot are emptied. Choosing the same file again leaves the row as it was.
            if (Value != g->Cells(colFile, ARow)) {
                g->SetCells(colName, ARow, QString());
                g->SetCells(colLot, ARow, QString());
                g->SetCells(colPct, ARow, QString());
                FmrgList[size_t(ARow)] = Tmrgitem();
            }
            return;
        }
        const QString letter = RowLetter(ARow);
        if (letter.isEmpty()) return;
        if (ACol == colName) {
            if (Value.trimmed().isEmpty()) {
                g->SetCells(colLot, ARow, QString());
                g->SetCells(colPct, ARow, QString());
                FmrgList[size_t(ARow)] = Tmrgitem();
                return;
            }
            // The lookups work on copies, so the user's text changes only once the entry is
            // accepted.
            QString name = Value;
            if (!TfLookupList::MaterialExists(letter, name)) {
                g->InvalidEntryTitle = QStringLiteral("Enter a Valid Material Name");
                g->InvalidEntryText = QStringLiteral("Not found");
                Valid = false;
                return;
            }
            // The lot decides how strict the check is: without one the name alone must exist, with
            // one the pair must.
            QString lot = g->Cells(colLot, ARow);
            if (lot.trimmed().isEmpty()) {
                // No lot yet: the row holds no material until its lot is entered.
                Value = name;
                FmrgList[size_t(ARow)] = Tmrgitem();
                return;
            }
            // With a lot the row names a material: that pair must be on file, or the row
            // would keep averaging the material it held before.
            QString n2 = name;
            if (!TfLookupList::MaterialExists(letter, n2, lot)) {
                g->InvalidEntryTitle = QStringLiteral("Enter a Valid Material/Lot");
                g->InvalidEntryText = QStringLiteral("Not found");
                Valid = false;
                return;
            }
            Value = TrimRight(n2);
            g->SetCells(colLot, ARow, TrimRight(lot));
            SetMaterial(TrimRight(n2), TrimRight(lot), ARow);
            // A new material starts at 0 percent. BuildAnalysis leaves out slots at 0, so the row
            // contributes only after a share is entered.
            if (g->Cells(colPct, ARow).trimmed().isEmpty()) g->SetCells(colPct, ARow, QStringLiteral("0"));
            return;
        }
        if (ACol == colLot) {
            if (Value.trimmed().isEmpty()) {
                // Without a lot the row holds no material and contributes nothing.
                FmrgList[size_t(ARow)] = Tmrgitem();
                g->SetCells(colPct, ARow, QString());
                return;
            }
            QString name = g->Cells(colName, ARow), lot = Value;
            // A pair on file fills the row. A lot that does not fit the name is refused, while a
            // lot entered before any name is accepted with an empty slot and is checked again once
            // the name comes.
            if (TfLookupList::MaterialExists(letter, name, lot)) {
                g->SetCells(colName, ARow, TrimRight(name));
                Value = TrimRight(lot);
                SetMaterial(TrimRight(name), TrimRight(lot), ARow);
                if (g->Cells(colPct, ARow).trimmed().isEmpty())
                    g->SetCells(colPct, ARow, QStringLiteral("0"));
            } else if (!g->Cells(colName, ARow).trimmed().isEmpty()) {
                g->InvalidEntryTitle = QStringLiteral("Enter a Valid Material/Lot");
                g->InvalidEntryText = QStringLiteral("Not found");
                Valid = false;
            } else {
                FmrgList[size_t(ARow)] = Tmrgitem();
            }
            return;
        }
        if (ACol == colPct) {
            bool ok = false;
            const int v = Value.trimmed().toInt(&ok);
            // Text that is no whole number, a blank included, passes, so a percent can be cleared
            // again.
            if (!ok) return;
            // Checks this one row: 1 and 100 pass, 0 and 101 are refused. The sum over the rows is
            // left to calc_pct.
            if (v > 100) {
                g->InvalidEntryTitle = QStringLiteral("Enter a value in the range 1..100%");
                g->InvalidEntryText = QStringLiteral("Invalid entry");
                Valid = false;
            } else if (v <= 0) {
                g->InvalidEntryTitle = QStringLiteral("Enter a value in the range 1..100%");
                g->InvalidEntryText = QStringLiteral("Invalid entry (must have a percentage to contribute)");
                Valid = false;
            }
        }
    };
    // Runs after each finished edit, so the total, the parent's share and the OK button follow the
    // grid.
    g->EditCellDone = [this](int, int) { btnOK->setEnabled(calc_pct()); };
    // Stepping down from a finished row prepares the next: with 25 percent in row 1, row 2 gets
    // the default file. Moving up, skipping a row or leaving a row without a percent fills
    // nothing, and the move itself is always allowed.
    g->RowChanging = [this](int OldRow, int NewRow, bool& Allow) {
        Allow = true;
        DataGrid* g = grdAssignMatCodes;
        if (NewRow == OldRow + 1 && NewRow > 1 && NewRow <= Rows && g->Cells(colFile, NewRow).isEmpty() &&
            !g->Cells(colPct, OldRow).trimmed().isEmpty())
            g->SetCells(colFile, NewRow, FDefaultFileTag);
    };
    g->KeyDown = [this](int& Key, Qt::KeyboardModifiers) {
        // Setting Key to 0 marks the key as used, so the grid does nothing more with it.
        if (Key == Qt::Key_F2) {
            Key = 0;
            F2ListClick();
        }
    };
}

bool TBuildCompositeFrm::calc_pct() {
    std::vector<TCompositeRow> rows;
    for (int r = 1; r <= Rows; ++r)
        rows.push_back({grdAssignMatCodes->Cells(colName, r), grdAssignMatCodes->Cells(colPct, r)});
    int total = 0, parent = Fparent_ratio;
    // The leading colons pick the free function, which this method's own name would otherwise
    // hide.
    const bool ok = ::calc_pct(rows, total, parent);
    FRunningPctTotal = total;
    edRunningTotal->setText(QString::number(total));
    // Above 100 the excessive total is shown, but the parent's share keeps its last value: rows of
    // 60 and 50 show 110 and leave the share as it was.
    if (total <= 100) {
        Fparent_ratio = parent;
        FmrgList[ParentSlot].mrg_pct = parent;
        FMergePct = float(parent);
        edRemTotlPct->setText(QString::number(parent));
    }
    return ok;
}

// Ties a row to a material by finding its position in the loaded collection. The slot is filled
// only when the material is found and the row is one of 1 to Rows.
bool TBuildCompositeFrm::SetMaterial(const QString& MatName, const QString& Lot, int Currow) {
    grdAssignMatCodes->SetCells(colName, Currow, MatName);
    grdAssignMatCodes->SetCells(colLot, Currow, Lot);
    const QString letter = RowLetter(Currow);
    TFenroTuqs* c = CollectionOf(letter);
    const int pos = c ? c->GetIndexOfMatLot(MatName, Lot) : -1;
    if (pos < 0 || Currow < 1 || Currow > Rows) {
        platform::dialogs().message(
            QStringLiteral("ERROR: Failed to set Material : %1  %2 to the list").arg(MatName, Lot),
            platform::MsgKind::Error);
        return false;
    }
    Tmrgitem& s = FmrgList[size_t(Currow)];
    s.iIndex = pos;
    // Two records per material: position 3 gives 6. BuildAnalysis derives the parent's value in
    // the same way.
    s.h_irec = pos * 2;
    s.mrg_name = MatName;
    s.mrg_lot = Lot;
    s.mrg_which = letter;
    // The share stays 0 here even if the percent cell is filled; btnOKClick copies it from the
    // grid.
    s.mrg_pct = 0;
    return true;
}

void TBuildCompositeFrm::F2ListClick() {
    DataGrid* g = grdAssignMatCodes;
    const int row = g->Row();
    if (row < 1 || row > Rows) return;
    const QString letter = RowLetter(row);
    if (letter.isEmpty()) return;
    // Closes an open cell editor first, because the pick writes to the cells of the same row
    // directly.
    if (g->IsEditing()) g->HideInplaceEdit(false);
    // Covers the letter "c"; the four other letters are matched below.
    TFileType kind = ftScrapChemistry;
    if (letter == QLatin1String("m"))
        kind = ftMaterial;
    else if (letter == QLatin1String("a"))
        kind = ftAverageMaterial;
    else if (letter == QLatin1String("s"))
        kind = ftScrapMaterial;
    else if (letter == QLatin1String("v"))
        kind = ftScrapAverage;
    // A temporary set of options, needed just to turn the file kind into the two file names for
    // the lookup.
    TFenroOptions o;
    o.SetFileType(kind);
    TfLookupList l(this);
    l.setSearchBox(true);
    QString lot;
    const QString name = l.LookupData(11, QString(), o.SelectPtrFile(), o.SelectDatFile(), lot);
    // A blank name means nothing was picked, and the row keeps what it had.
    if (name.trimmed().isEmpty()) return;
    if (SetMaterial(TrimRight(name), TrimRight(lot), row) && g->Cells(colPct, row).trimmed().isEmpty())
        g->SetCells(colPct, row, QStringLiteral("0"));
    // A pick does not go through the cell editor, so the percentages are worked out here and not
    // by EditCellDone.
    btnOK->setEnabled(calc_pct());
}

void TBuildCompositeFrm::btnOKClick() {
    // Worked out again and not taken from the button's state, because BuildAnalysis uses the total
    // and the parent's share that this call stores.
    if (!calc_pct()) {
        platform::dialogs().message(QStringLiteral("INVALID: The total percent %1 must be in range [1..100%]")
                                        .arg(edRunningTotal->text()),
                                    platform::MsgKind::Warning);
        return;
    }
    DataGrid* g = grdAssignMatCodes;
    for (int r = 1; r <= Rows; ++r) {
        bool ok = false;
        const int pct = g->Cells(colPct, r).trimmed().toInt(&ok);
        // Editing a percent changes just its cell, so the slots receive their shares here. This
        // must come before BuildAnalysis, which reads slots and not the grid.
        if (!g->Cells(colFile, r).isEmpty() && !g->Cells(colName, r).trimmed().isEmpty() && ok && pct > 0)
            FmrgList[size_t(r)].mrg_pct = pct;
    }
    FExpectedLossPerc = edPctLoss->text().trimmed().toFloat();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    BuildAnalysis(pEditOptions ? pEditOptions->Which() : QStringLiteral("m"), QStringLiteral("m"),
                  FresultMrgMat);
    QApplication::restoreOverrideCursor();
    done(QDialog::Accepted);
}

bool TBuildCompositeFrm::BuildAnalysis(const QString& Which, const QString&, TFenroTuq*& ResultMrgMat) {
    // 1. The parent's slot; the parent is the record as shown in the edit form.
    Tmrgitem& p = FmrgList[ParentSlot];
    p.mrg_name = FParentMaterialName;
    p.mrg_lot = FParentLotNo;
    p.mrg_which = Which;
    // The parent need not be in the loaded material file: -1 is accepted, since its analysis comes
    // from FParentMrgMatl and not from this position.
    p.iIndex = FFenroTuqs.GetIndexOfMatLot(FParentMaterialName, FParentLotNo);
    p.h_irec = p.iIndex < 0 ? -1 : p.iIndex * 2;
    // Starts the result as a copy, so the parent record stays unchanged and can serve as one of
    // the parts.
    FResult = std::make_unique<TFenroTuq>(*FParentMrgMatl);
    std::vector<TCompositePart> parts;
    for (int i = 1; i <= Rows; ++i) {
        const Tmrgitem& s = FmrgList[size_t(i)];
        // Skips rows without a material or without a share, which is how emptied slots drop out.
        if (s.mrg_name.trimmed().isEmpty() || s.mrg_pct <= 0) continue;
        TFenroTuqs* c = CollectionOf(s.mrg_which);
        // The position is checked against the collection as it now stands before Items uses it.
        if (!c || s.iIndex < 0 || s.iIndex >= c->Count()) continue;
        // The part points into the dialog's own collection, so the collections must not be
        // reloaded before the analysis is built.
        parts.push_back({c->Items(s.iIndex), s.mrg_name, s.mrg_lot, s.mrg_which, s.mrg_pct, false});
    }
    // The parent goes last and carries the flag true; with a share of 0 it is left out altogether.
    if (p.mrg_pct > 0)
        parts.push_back({FParentMrgMatl.get(), p.mrg_name, p.mrg_lot, p.mrg_which, p.mrg_pct, true});
    TFenroTuq* result = FResult.get();
    const TCompositeResult r =
        BuildCompositeAnalysis(*result, FParentMrgMatl->Bal(), parts, FRunningPctTotal, FExpectedLossPerc,
                               [result](int code) { TfMatLog::Instance()->MatLog(code, result, QString()); });
    if (r.NegativeBalance) ZynErr(65, QStringLiteral("2"));
    // Both pointers refer to the record held by FResult. They become invalid at the next
    // BuildAnalysis or when the dialog is destroyed, so a caller needing the result longer must
    // copy it.
    FresultMrgMat = result;
    ResultMrgMat = result;
    return r.Built;
}
