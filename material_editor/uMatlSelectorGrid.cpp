/*
 * Fills a dialog with the live materials of one kind and has the data module delete those the user
 * ticks. The first show runs LoadFiles and then LoadMaterials, which filters two parallel
 * collections, sorts the rows and gives them to the table model. From then on the model holds rows
 * and ticks, and its TicksChanged signal drives the count label and the Delete button.
 * DeleteRecords works from the ticks and ExecuteDeleteAllAuto from the whole list; both send name,
 * lot and record index to the data module. pEditOptions and the zero-balance settings must be in
 * place before loading.
 */
#include "uMatlSelectorGrid.h"

#include "dmFenro.h"
#include "forms/uFormUtils.h"
#include "platform/AnsiCodec.h"
#include "platform/DataGrid.h"
#include "platform/Dialogs.h"
#include "platform/FormatSettings.h"
#include "platform/HeaderTick.h"
#include "platform/WindowFit.h"
#include "records/uMatPtrTuq.h"
#include "util/uJxUtils.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QEventLoop>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

std::function<void(TSelectMaterialsFrm&)> TSelectMaterialsFrm::OnShown;

namespace {

// A blank date is decided by includeBlank alone, and text that is no date is out of range. Only
// the days are compared and both ends count: a start of 5 March 14:00 still admits a material
// dated 5 March.
bool inDateRange(const QString& stored, bool includeBlank, const QDateTime& from, const QDateTime& to) {
    const QString text = Trim(stored);
    if (text.isEmpty()) return includeBlank;
    const QDate d = platform::ParseShortDate(text);
    if (!d.isValid()) return false;
    return d >= from.date() && d <= to.date();
}

// Indexed by column number in headerData, so the order and count must match the Col enumeration: a
// column added there needs its heading at the same place here.
const char* const Headers[] = {"Record No.",      "Delete\nRecord",   "Material Name",      "Description",
                               "Lot Number",      "Account Number",   "File Name",          "Class Code",
                               "Material Location", "Available Quantity", "Book Quantity", "Reserved Quantity",
                               "Received Date",   "Last Used Date",   "Vendor"};

// Every column at least as wide as its heading.
void widenToHeadings(QTableView* grid) {
    QHeaderView* h = grid->horizontalHeader();
    for (int c = 0; c < h->count(); ++c)
        if (!h->isSectionHidden(c) && h->sectionSize(c) < h->sectionSizeHint(c)) h->resizeSection(c, h->sectionSizeHint(c));
}

} // namespace

// A balance counts as zero below half a unit: 0.49 and negative quantities go on to the filter,
// 0.5 does not. Written as a negated "less than", the test also turns away a quantity that is not
// a number.
bool CheckZeroFilters(const TDelZeroFilterRec& Filter, const TFenroTuq& Material) {
    if (!(Material.Quant() < 0.5f)) return false;
    const bool fromSet = !Filter.FileNameFrom.trimmed().isEmpty();
    const bool toSet = !Filter.FileNameTo.trimmed().isEmpty();
    // Every zero balance, whatever its file: nothing more to read.
    if (!fromSet && !toSet && (Filter.FilterType == dztUndefined || Filter.FilterType == dztAll)) return true;
    QString f = Trim(Material.File_X());
    // The file name DUMMY counts as no file. The empty text then sorts before any name, so such a
    // material fails a From limit but passes a To limit.
    if (f.compare(QStringLiteral("DUMMY"), Qt::CaseInsensitive) == 0) f.clear();
    f = f.toUpper();
    // The limits include their own names and compare as text, not as numbers: with From "9", file
    // "10" is left out because "1" sorts before "9". They apply together with whichever filter
    // type is chosen below.
    if (fromSet && f.compare(Filter.FileNameFrom, Qt::CaseInsensitive) < 0) return false;
    if (toSet && f.compare(Filter.FileNameTo, Qt::CaseInsensitive) > 0) return false;
    switch (Filter.FilterType) {
    case dztUndefined:
    case dztAll: return true;
    case dztSpecificFile: return f == Filter.SpecificFile.toUpper();
    case dztUsedDate:
        return inDateRange(Material.Dlast(), Filter.IncludeBlankDates, Filter.LastUsedDateFrom, Filter.LastUsedDateTo);
    case dztRecvDate:
        return inDateRange(Material.Drec(), Filter.IncludeBlankDates, Filter.RecvDateFrom, Filter.RecvDateTo);
    }
    // Reached only for a filter type not handled above; the material is then not listed, so an
    // unknown type cannot widen a deletion.
    return false;
}

// Both prefixes must match: name "al" with lot "7" passes lot 71 of "AL 6061" but not its lot 17.
// Only the selection's texts are trimmed, so a leading blank in a stored name or lot counts.
bool SelectionMatches(const QString& SelName, const QString& SelLot, const QString& Name, const QString& Lot) {
    const QString n = SelName.trimmed().toUpper();
    if (!n.isEmpty() && !Name.toUpper().startsWith(n)) return false;
    const QString l = SelLot.trimmed().toUpper();
    if (!l.isEmpty() && !Lot.toUpper().startsWith(l)) return false;
    return true;
}

// The texts must match exactly, case included, and some differ from the grid's headings
// ("Location" against "Material Location"). On -1 LoadMaterials leaves the rows in file order.
int SortColumnFor(const QString& SortText) {
    using C = TSelectMaterialsFrm;
    if (SortText == QLatin1String("Material Name")) return C::colName;
    if (SortText == QLatin1String("Account Number")) return C::colAcct;
    if (SortText == QLatin1String("Class Code")) return C::colClass;
    if (SortText == QLatin1String("File Name")) return C::colFile;
    if (SortText == QLatin1String("Lot Number")) return C::colLot;
    if (SortText == QLatin1String("Location")) return C::colLoc;
    if (SortText == QLatin1String("Vendor Code")) return C::colVendor;
    return -1;
}

// Builds the widgets and wires them; no data is read here, because the caller sets pEditOptions
// and the filter after construction. The widgets and the model have Qt parents, which delete them.
TSelectMaterialsFrm::TSelectMaterialsFrm(QWidget* AOwner) : QDialog(AOwner) {
    setObjectName(QStringLiteral("SelectMaterialsFrm"));
    setWindowTitle(QStringLiteral("Delete Materials"));
    auto* outer = new QVBoxLayout(this);
    lblTitle = new QLabel(this);
    outer->addWidget(lblTitle);
    FModel = new TSelectMaterialsModel(this);
    // Ticked rows take the colour of the tick grids' ticked rows.
    FModel->TickedBrush = platform::GridColors::InactiveCaption();
    grdSelectMaterials = new QTableView(this);
    grdSelectMaterials->setObjectName(QStringLiteral("grdSelectMaterials"));
    grdSelectMaterials->setModel(FModel);
    grdSelectMaterials->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdSelectMaterials->setSelectionMode(QAbstractItemView::SingleSelection);
    grdSelectMaterials->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdSelectMaterials->setAlternatingRowColors(true);
    // Tab leaves the grid for the search and the buttons (the arrows move between cells).
    grdSelectMaterials->setTabKeyNavigation(false);
    grdSelectMaterials->verticalHeader()->hide();
    grdSelectMaterials->horizontalHeader()->setMinimumHeight(34);
    outer->addWidget(grdSelectMaterials, 1);
    // The header check box ticks or clears every row.
    chkHeader = new platform::HeaderTickBox(grdSelectMaterials, colDelete);
    chkHeader->setObjectName(QStringLiteral("chkHeader"));
    // Connected to clicked, not toggled: TickAll itself calls setChecked on this box, and toggled
    // would bring that call back here.
    connect(chkHeader, &QCheckBox::clicked, this, [this](bool on) { TickAll(on); });
    connect(FModel, &TSelectMaterialsModel::TicksChanged, this, [this] { Recount(); });

    auto* bottom = new QHBoxLayout;
    lblSelectedCaption = new QLabel(QStringLiteral("Records Selected:"), this);
    lblSelected = new QLabel(QStringLiteral("0"), this);
    lblSelected->setObjectName(QStringLiteral("lblSelected"));
    bottom->addWidget(lblSelectedCaption);
    bottom->addWidget(lblSelected);
    gbSearch = new QGroupBox(QStringLiteral("Search (Alt+F3)"), this);
    auto* sl = new QHBoxLayout(gbSearch);
    rbName = new QRadioButton(QStringLiteral("Name"), gbSearch);
    rbLot = new QRadioButton(QStringLiteral("Lot"), gbSearch);
    rbName->setChecked(true);
    edSearch = new QLineEdit(gbSearch);
    edSearch->setObjectName(QStringLiteral("edSearch"));
    btnNext = new QPushButton(QStringLiteral("Next"), gbSearch);
    // QDialog makes its push buttons auto-default, so Enter in the search box would press one of
    // them. It is switched off for all three buttons so that Enter cannot start a deletion.
    btnNext->setAutoDefault(false);
    sl->addWidget(rbName);
    sl->addWidget(rbLot);
    sl->addWidget(edSearch);
    sl->addWidget(btnNext);
    bottom->addWidget(gbSearch, 1);
    btnDelete = new QPushButton(QStringLiteral("Delete"), this);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    btnDelete->setAutoDefault(false);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setAutoDefault(false);
    bottom->addWidget(btnDelete);
    bottom->addWidget(btnCancel);
    outer->addLayout(bottom);
    // textEdited reports typing only, so the setText inside Search does not trigger a second
    // search.
    connect(edSearch, &QLineEdit::textEdited, this, [this](const QString& t) { Search(t); });
    // The two radio buttons exclude each other, so this one signal fires for a change in either
    // direction and repeats the search on the other column.
    connect(rbName, &QRadioButton::toggled, this, [this] { Search(edSearch->text()); });
    connect(btnNext, &QPushButton::clicked, this, [this] { SearchNext(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { DeleteClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    btnDelete->setEnabled(false);
    platform::FitWindow(this, QSize(900, 500));
}

TSelectMaterialsFrm::~TSelectMaterialsFrm() = default;

void TSelectMaterialsFrm::SetViewSearchBox(bool v) { gbSearch->setVisible(v); }

// Qt sends a show event each time the window appears. The widths are checked every time; the
// title, the loading and the hook belong to the first show only.
void TSelectMaterialsFrm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    widenToHeadings(grdSelectMaterials);
    if (FShown) return;
    FShown = true;
    if (bZeroFilterOption) setWindowTitle(QStringLiteral("Delete Zero Balance Materials"));
    btnDelete->setEnabled(false);
    // Files loaded by an earlier LoadFiles call are not read again here, and the rows are not
    // listed again either.
    if (!FLoaded) {
        WaitCursor wait;
        LoadFiles();
        LoadMaterials();
    }
    CallWhenShown(this, OnShown);
}

void TSelectMaterialsFrm::LoadFiles() {
    // Set before the check below, so a form without options or data module counts as loaded and
    // the first show does not try again.
    FLoaded = true;
    if (!pEditOptions || !DM) return;
    lblTitle->setText(pEditOptions->FileTitle());
    // GetData names the kind's files and loads both, once; a file missing or damaged leaves
    // the kind not held and the grid empty.
    DM->GetData(*pEditOptions);
}

// Without the zero-balance option every material passes. The leading :: is needed: a plain call
// would find this member, which takes one argument, and not compile.
bool TSelectMaterialsFrm::CheckZeroFilters(const TFenroTuq& Material) const {
    return !bZeroFilterOption || ::CheckZeroFilters(DelZeroFilter, Material);
}

// Builds the rows in a local list and hands them to the model in one go. When the kind is not held
// the list stays empty and still replaces the old rows, so no stale material remains on show.
void TSelectMaterialsFrm::LoadMaterials() {
    FTheMaterialCount = 0;
    using Row = TSelectMaterialsModel::Row;
    std::vector<Row> rows;
    if (DM) FnDecimals = DM->InvQtyOpt().DefaultAccuracy;
    bool upperNames = false;
    if (pEditOptions && DM && DM->HoldsKind(*pEditOptions)) {
        // Names are shown in capitals only when the selection gives a name; a lot selection alone
        // leaves them as stored.
        upperNames = !pEditOptions->SelectMaterialName.trimmed().isEmpty();
        const bool selecting = upperNames || !pEditOptions->SelectLot.trimmed().isEmpty();
        rows.reserve(size_t(std::min(MatPtrTuqs.Count(), FenroTuqs.Count())));
        // Entry i of the pointer collection and record i of the data collection describe the same
        // material, so one index reads both, and the loop stops at the end of the shorter.
        for (int i = 0; i < MatPtrTuqs.Count() && i < FenroTuqs.Count(); ++i) {
            const TMatPtrTuq* p = MatPtrTuqs.Items(i);
            // A blank name: nothing but blanks and control characters.
            const rec::FixedText<10>& name = p->MatField();
            int n = name.size();
            // The cast to uchar matters where char is signed: a byte of 0x80 or more would be
            // negative there and pass for a blank.
            while (n > 0 && uchar(name.data()[n - 1]) <= 0x20)
                --n;
            if (n == 0) continue;
            if (selecting && !SelectionMatches(pEditOptions->SelectMaterialName, pEditOptions->SelectLot, p->Mat(),
                                               p->Lot()))
                continue;
            const TFenroTuq* m = FenroTuqs.Items(i);
            // The record can be null or no longer live; both are tested before the filter reads
            // any of its fields.
            if (!m || !m->IsLive() || !CheckZeroFilters(*m)) continue;
            // The values are matched to Row by position. Name and Lot have the same type, as do
            // the two dates, so a swap would compile unnoticed. The last value, i, keeps the
            // material's place in the collection through the sort, for the deletion to use.
            rows.push_back({name, p->LotField(), m->LnameField(), m->AcctField(), m->FileField(), m->ClassField(),
                            m->LocField(), m->DrecField(), m->DlastField(), m->VendorField(), m->Quant(),
                            m->Bquant(), m->Res(), i});
        }
        // Sorted before the grid is filled, as a grid's own sort orders text (case-sensitive,
        // equal keys in file order); the record numbers then follow the rows.
        const int sortCol = SortColumnFor(pEditOptions->Sort());
        if (sortCol >= 0) {
            // The rows are sorted by their places and their sort column's texts, then moved
            // once into the sorted order.
            // A key whose stored bytes are ASCII is compared as those bytes (the same order as
            // its text's); any other is made into its text.
            const size_t count = rows.size();
            // These views point into the fields of rows, so no row may move until the sort is
            // over; that is why places are sorted first and the rows follow afterwards.
            std::vector<QByteArrayView> stored(count);
            std::vector<QString> keys(count);
            for (size_t i = 0; i < count; ++i) {
                // A null view means that the key of this row is in keys instead. The place passed
                // to RowText affects only the record number, which is never a sort column.
                stored[i] = TSelectMaterialsModel::AsciiKey(rows[i], sortCol, upperNames);
                if (stored[i].isNull())
                    keys[i] = TSelectMaterialsModel::RowText(rows[i], sortCol, FnDecimals, upperNames, int(i));
            }
            const auto text = [&](size_t i) { return stored[i].isNull() ? keys[i] : QString::fromLatin1(stored[i]); };
            std::vector<int> order(count);
            for (size_t i = 0; i < count; ++i)
                order[i] = int(i);
            // A stable sort keeps equal keys in file order. Two stored keys compare as bytes, and
            // any other pair as text; as both ways order ASCII alike, the mixture stays
            // consistent. Capitals come before small letters: "B" before "a".
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
                const QByteArrayView x = stored[size_t(a)], y = stored[size_t(b)];
                if (!x.isNull() && !y.isNull()) return x.compare(y) < 0;
                return text(size_t(a)).compare(text(size_t(b)), Qt::CaseSensitive) < 0;
            });
            // Row i of the sorted list is row order[i]: the rows are moved round each cycle of
            // that permutation, in place.
            for (size_t start = 0; start < order.size(); ++start) {
                // A place marked -1 has its row already, and a row at its own place needs no move.
                // Example: order {2, 0, 1} saves row 0, puts row 2 in place 0 and row 1 in place
                // 2, then the saved row in place 1.
                if (order[start] < 0 || size_t(order[start]) == start) continue;
                const Row first = rows[start];
                size_t at = start;
                while (size_t(order[at]) != start) {
                    const size_t from = size_t(order[at]);
                    rows[at] = rows[from];
                    order[at] = -1;
                    at = from;
                }
                rows[at] = first;
                order[at] = -1;
            }
        }
    }
    // Taken before the rows are moved into the model, after which this list can no longer be
    // relied on for its size.
    FTheMaterialCount = int(rows.size());
    FModel->SetRows(std::move(rows), FnDecimals, upperNames);
    Recount();
}

int TSelectMaterialsFrm::TickedCount() const { return FModel->TickedCount(); }

int TSelectMaterialsFrm::RowCount() const { return FModel->rowCount(); }

// Asks the model as the grid does, so the text is the displayed one. A row or column outside the
// table gives an invalid index and an empty text.
QString TSelectMaterialsFrm::CellText(int row, int col) const {
    return FModel->data(FModel->index(row, col)).toString();
}

// The range is checked here because the model's Ticked indexes its list without a check.
bool TSelectMaterialsFrm::IsTicked(int row) const { return row >= 0 && row < RowCount() && FModel->Ticked(row); }

int TSelectMaterialsFrm::CurrentRow() const {
    const QModelIndex i = grdSelectMaterials->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void TSelectMaterialsFrm::SelectRow(int row) {
    // The row is selected whole; the current cell is its name, one to the right of the tick.
    grdSelectMaterials->setCurrentIndex(FModel->index(row, colName));
}

void TSelectMaterialsFrm::Recount() {
    const int n = TickedCount();
    lblSelected->setText(QString::number(n));
    btnDelete->setEnabled(n > 0);
}

void TSelectMaterialsFrm::SetTicked(int row, bool on) {
    if (row >= 0 && row < RowCount()) FModel->SetTicked(row, on);
}

// Code can call this as well as a click, so the header box is set here to agree with the rows.
void TSelectMaterialsFrm::TickAll(bool on) {
    WaitCursor wait;
    FModel->SetAllTicked(on);
    chkHeader->setChecked(on);
    Recount();
}

// Looks for the first row from start on whose name or lot begins with the search text, ignoring
// case. Only trailing blanks are dropped from the text; a blank text, or a start past the last
// row, gives -1.
int TSelectMaterialsFrm::SearchFrom(int start) const {
    const QString text = TrimRight(edSearch->text());
    if (text.isEmpty()) return -1;
    const int col = rbLot->isChecked() ? colLot : colName;
    for (int r = start; r < RowCount(); ++r)
        if (FModel->Text(r, col).startsWith(text, Qt::CaseInsensitive)) return r;
    return -1;
}

void TSelectMaterialsFrm::Search(const QString& text) {
    // Setting the text moves the cursor to its end, so this is skipped when the text came from the
    // box itself; otherwise typing in the middle of a word would be disturbed.
    if (edSearch->text() != text) edSearch->setText(text);
    const int r = SearchFrom(0);
    if (r >= 0) SelectRow(r);
}

void TSelectMaterialsFrm::SearchNext() {
    // With no current row this starts at 0 (-1 + 1). Past the last hit it wraps: with hits in rows
    // 2 and 5 and row 5 current, the search from 6 finds nothing and the one from 0 gives row 2.
    int r = SearchFrom(CurrentRow() + 1);
    if (r < 0) r = SearchFrom(0);
    if (r >= 0) SelectRow(r);
}

void TSelectMaterialsFrm::DeleteClick() {
    const int n = TickedCount();
    if (n <= 0) return;
    if (!platform::dialogs().confirm(QStringLiteral("Are you sure you want to delete %1 record(s)?").arg(n))) return;
    DeleteRecords();
}

// Collects the ticked rows from the model's own copies, reloads the file, then deletes. Each false
// return leaves the window open with its ticks, so the user can try again or cancel.
bool TSelectMaterialsFrm::DeleteRecords() {
    if (!pEditOptions || !DM) return false;
    WaitCursor wait;
    std::vector<TDeletedMatItem> list;
    for (int r = 0; r < RowCount(); ++r) {
        if (!FModel->Ticked(r)) continue;
        TDeletedMatItem item;
        item.Name = FModel->Text(r, colName);
        item.LotNo = FModel->Text(r, colLot);
        item.RecordIndex = FModel->RecordIndex(r);
        list.push_back(item);
    }
    // The file as it is now, so that what other programs saved meanwhile stays.
    if (!DM->ReadTUQFiles(*pEditOptions)) return false;
    if (!DM->DeleteMaterialRecordList(*pEditOptions, list, nullptr)) return false;
    // A row whose material had gone meanwhile was passed over: it was never filled in.
    for (TDeletedMatItem& item : list)
        if (!item.BookQty.isEmpty()) FDeletedMaterialList.push_back(std::move(item));
    // Not one of the ticked materials was found in the reloaded file, so this does not count as a
    // deletion and the window stays.
    if (FDeletedMaterialList.empty()) return false;
    done(QDialog::Accepted);
    return true;
}

// Takes every listed row without looking at ticks and without asking, so the selection and the
// zero-balance settings alone decide what goes. The rows are added to DeletedList before the
// deletion runs: a filled list does not mean success, only the return value does. Entries the
// caller left in the list are handed over as well.
bool TSelectMaterialsFrm::ExecuteDeleteAllAuto(std::vector<TDeletedMatItem>& DeletedList) {
    {
        WaitCursor wait;
        LoadFiles();
        LoadMaterials();
    }
    lblSelectedCaption->setText(QStringLiteral("Records to delete"));
    lblSelected->setText(QString::number(FTheMaterialCount));
    if (FTheMaterialCount < 1) {
        platform::dialogs().message(QStringLiteral("No Zero Balance Materials to Delete"),
                                    platform::MsgKind::Information);
        return false;
    }
    TProgBarFrm progress(this);
    DeletedList.reserve(DeletedList.size() + size_t(RowCount()));
    for (int r = 0; r < RowCount(); ++r) {
        TDeletedMatItem item;
        item.Name = FModel->Text(r, colName);
        item.LotNo = FModel->Text(r, colLot);
        item.RecordIndex = FModel->RecordIndex(r);
        DeletedList.push_back(std::move(item));
    }
    progress.progressbar->setMaximum(int(DeletedList.size()));
    progress.progressbar->setValue(0);
    progress.show();
    // The deletion runs in this same thread, so the new window gets its chance to paint before it
    // starts.
    QApplication::processEvents();
    if (OnProgressShown) OnProgressShown(progress);
    bool result = false;
    if (pEditOptions && DM && DM->DeleteMaterialRecordList(*pEditOptions, DeletedList, progress.progressbar)) {
        result = true;
        progress.progressbar->setValue(progress.progressbar->maximum());
    }
    // The full bar stays on the screen for a moment; the wait lets the windows paint.
    QEventLoop pause;
    QTimer::singleShot(200, Qt::PreciseTimer, &pause, &QEventLoop::quit);
    pause.exec();
    progress.close();
    close();
    return result;
}

std::function<void(TProgBarFrm&)> TSelectMaterialsFrm::OnProgressShown;

TProgBarFrm::TProgBarFrm(QWidget* AOwner) : QDialog(AOwner) {
    setObjectName(QStringLiteral("ProgBarFrm"));
    setWindowTitle(QStringLiteral("Deleting..."));
    // The window must not block: ExecuteDeleteAllAuto shows it, carries on with the deletion and
    // has the bar moved from there.
    setModal(false);
    auto* v = new QVBoxLayout(this);
    progressbar = new QProgressBar(this);
    progressbar->setObjectName(QStringLiteral("progressbar"));
    v->addWidget(progressbar);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    // The deletion cannot be stopped half way: the button is shown but does nothing.
    btnCancel->setEnabled(false);
    v->addWidget(btnCancel);
}

// ---- the grid's rows ----

TSelectMaterialsModel::TSelectMaterialsModel(QObject* parent) : QAbstractTableModel(parent) {}

// Replaces all rows and clears every tick. FTicked runs parallel to FRows, so both change inside
// the same reset; the signal follows it, when listeners can read the new count. The rows must
// arrive sorted, since the record number is the row's place.
void TSelectMaterialsModel::SetRows(std::vector<Row> rows, int decimals, bool upperNames) {
    beginResetModel();
    FRows = std::move(rows);
    FDecimals = decimals;
    FUpperNames = upperNames;
    FTicked.assign(FRows.size(), 0);
    FTickedCount = 0;
    endResetModel();
    Q_EMIT TicksChanged();
}

void TSelectMaterialsModel::SetTicked(int row, bool on) {
    char& t = FTicked[size_t(row)];
    // Without this return, ticking a ticked row again would raise the count a second time. The row
    // itself is not checked, so callers must pass a valid one.
    if ((t != 0) == on) return;
    t = on ? 1 : 0;
    FTickedCount += on ? 1 : -1;
    // The whole row is reported, not just the tick's cell, because the ticked colour covers every
    // column.
    Q_EMIT dataChanged(index(row, 0), index(row, TSelectMaterialsFrm::ColCount - 1));
    Q_EMIT TicksChanged();
}

void TSelectMaterialsModel::SetAllTicked(bool on) {
    std::fill(FTicked.begin(), FTicked.end(), on ? 1 : 0);
    FTickedCount = on ? int(FTicked.size()) : 0;
    // An empty list has no last row to name in the signal, so nothing is reported as changed.
    if (!FRows.empty())
        Q_EMIT dataChanged(index(0, 0), index(int(FRows.size()) - 1, TSelectMaterialsFrm::ColCount - 1));
    Q_EMIT TicksChanged();
}

int TSelectMaterialsModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells in a table have no children; Qt expects 0 here and in
    // columnCount.
    return parent.isValid() ? 0 : int(FRows.size());
}

int TSelectMaterialsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : TSelectMaterialsFrm::ColCount;
}

QVariant TSelectMaterialsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(FRows.size())) return {};
    const int r = index.row();
    const int c = index.column();
    using C = TSelectMaterialsFrm;
    switch (role) {
    case Qt::DisplayRole:
        return Text(r, c);
    case Qt::CheckStateRole:
        // Only this column answers with a check state; a value for any other would make the view
        // draw a box there too.
        if (c == C::colDelete) return FTicked[size_t(r)] ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        if (c == C::colAvail || c == C::colBook || c == C::colRes)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case Qt::BackgroundRole:
        if (FTicked[size_t(r)]) return TickedBrush;
        return {};
    default:
        return {};
    }
}

namespace {
// The stored bytes of a field without its trailing blanks and control characters (as
// TrimRight leaves its text), or whole.
template <int N> QByteArrayView storedBytes(const rec::FixedText<N>& f, bool trimRight) {
    // The view returned points into the field, so it holds only while the row stays where it is.
    qsizetype n = f.size();
    if (trimRight)
        while (n > 0 && uchar(f.data()[n - 1]) <= 0x20)
            --n;
    return QByteArrayView(f.data(), n);
}
} // namespace

// Must trim the same columns as RowText, name and lot but no others, or rows would be sorted by
// something other than what they show.
QByteArrayView TSelectMaterialsModel::AsciiKey(const Row& r, int col, bool upperNames) {
    using C = TSelectMaterialsFrm;
    QByteArrayView b;
    switch (col) {
    case C::colName:
        // Names in capitals differ from the stored bytes, so their key has to come from RowText.
        if (upperNames) return {};
        b = storedBytes(r.Name, true);
        break;
    case C::colLot: b = storedBytes(r.Lot, true); break;
    case C::colAcct: b = storedBytes(r.Acct, false); break;
    case C::colFile: b = storedBytes(r.File, false); break;
    case C::colClass: b = storedBytes(r.Class, false); break;
    case C::colLoc: b = storedBytes(r.Loc, false); break;
    case C::colVendor: b = storedBytes(r.Vendor, false); break;
    default: return {};
    }
    for (char c : b)
        if (uchar(c) >= 0x80) return {};
    // An empty key is still a key (a null view means none).
    return b.isNull() ? QByteArrayView("", 0) : b;
}

// Static, so that LoadMaterials can make sort keys from rows the model does not hold yet.
QString TSelectMaterialsModel::RowText(const Row& r, int col, int decimals, bool upperNames, int place) {
    using C = TSelectMaterialsFrm;
    // Fixed notation with the given decimals: 12.5 with two decimals shows as "12.50".
    const auto qty = [decimals](float v) { return QString::number(double(v), 'f', decimals); };
    switch (col) {
    case C::colRecord: return QString::number(place + 1);
    case C::colName: {
        // The stored name without its trailing blanks and control characters, as TrimRight
        // leaves it (those bytes are the same characters, and capitals have none).
        int n = r.Name.size();
        while (n > 0 && uchar(r.Name.data()[n - 1]) <= 0x20)
            --n;
        const QString name = platform::fromAnsi(r.Name.data(), n);
        return upperNames ? TrimRight(name.toUpper()) : name;
    }
    case C::colDesc: return r.Lname.str();
    case C::colLot: return TrimRight(r.Lot.str());
    case C::colAcct: return r.Acct.str();
    case C::colFile: return r.File.str();
    case C::colClass: return r.Class.str();
    case C::colLoc: return r.Loc.str();
    case C::colAvail: return qty(r.Quant);
    case C::colBook: return qty(r.Bquant);
    case C::colRes: return qty(r.Res);
    case C::colRecv: return r.Drec.str();
    case C::colLastUsed: return r.Dlast.str();
    case C::colVendor: return r.Vendor.str();
    // The tick column ends here: it has a check box but no text.
    default: return QString();
    }
}

// Qt's item delegate calls this when a check box is clicked. Every other role and column is
// refused, which keeps the texts read-only, and any state but Checked clears the tick.
bool TSelectMaterialsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::CheckStateRole || index.column() != TSelectMaterialsFrm::colDelete)
        return false;
    SetTicked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags TSelectMaterialsModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // The delegate reacts to a click on the box only when the cell is user-checkable; without that
    // flag the box would be drawn but dead.
    if (index.column() == TSelectMaterialsFrm::colDelete)
        return Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QVariant TSelectMaterialsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < TSelectMaterialsFrm::ColCount)
        return QString::fromLatin1(Headers[section]);
    return QAbstractTableModel::headerData(section, orientation, role);
}
