#include "uMatlSelectorGrid.h"

#include "dmFenro.h"
#include "platform/Dialogs.h"
#include "platform/FormatSettings.h"
#include "records/uMatPtrTuq.h"
#include "util/uJxUtils.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

std::function<void(TSelectMaterialsFrm&)> TSelectMaterialsFrm::OnShown;

namespace {

class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

bool inDateRange(const QString& stored, bool includeBlank, const QDateTime& from, const QDateTime& to) {
    const QString text = Trim(stored);
    if (text.isEmpty()) return includeBlank;
    const QDate d = platform::ParseShortDate(text);
    if (!d.isValid()) return false;
    return d >= from.date() && d <= to.date();
}

const char* const Headers[] = {"Record No.",      "Delete\nRecord",   "Material Name",      "Description",
                               "Lot Number",      "Account Number",   "File Name",          "Class Code",
                               "Material Location", "Available Quantity", "Book Quantity", "Reserved Quantity",
                               "Received Date",   "Last Used Date",   "Vendor"};

// A cell sorting by number in the record-number column.
class NumberItem : public QTableWidgetItem {
public:
    using QTableWidgetItem::QTableWidgetItem;
};

} // namespace

bool CheckZeroFilters(const TDelZeroFilterRec& Filter, const TFenroTuq& Material) {
    if (!(Material.Quant() < 0.5f)) return false;
    QString f = Trim(Material.File_X());
    if (f.compare(QStringLiteral("DUMMY"), Qt::CaseInsensitive) == 0) f.clear();
    f = f.toUpper();
    if (!Filter.FileNameFrom.trimmed().isEmpty() && f.compare(Filter.FileNameFrom, Qt::CaseInsensitive) < 0)
        return false;
    if (!Filter.FileNameTo.trimmed().isEmpty() && f.compare(Filter.FileNameTo, Qt::CaseInsensitive) > 0) return false;
    switch (Filter.FilterType) {
    case dztUndefined:
    case dztAll: return true;
    case dztSpecificFile: return f == Filter.SpecificFile.toUpper();
    case dztUsedDate:
        return inDateRange(Material.Dlast(), Filter.IncludeBlankDates, Filter.LastUsedDateFrom, Filter.LastUsedDateTo);
    case dztRecvDate:
        return inDateRange(Material.Drec(), Filter.IncludeBlankDates, Filter.RecvDateFrom, Filter.RecvDateTo);
    }
    return false;
}

bool SelectionMatches(const QString& SelName, const QString& SelLot, const QString& Name, const QString& Lot) {
    const QString n = SelName.trimmed().toUpper();
    if (!n.isEmpty() && !Name.toUpper().startsWith(n)) return false;
    const QString l = SelLot.trimmed().toUpper();
    if (!l.isEmpty() && !Lot.toUpper().startsWith(l)) return false;
    return true;
}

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

TSelectMaterialsFrm::TSelectMaterialsFrm(QWidget* AOwner) : QDialog(AOwner) {
    setObjectName(QStringLiteral("SelectMaterialsFrm"));
    setWindowTitle(QStringLiteral("Delete Materials"));
    resize(900, 500);
    auto* outer = new QVBoxLayout(this);
    lblTitle = new QLabel(this);
    outer->addWidget(lblTitle);
    grdSelectMaterials = new QTableWidget(0, ColCount, this);
    grdSelectMaterials->setObjectName(QStringLiteral("grdSelectMaterials"));
    grdSelectMaterials->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdSelectMaterials->setSelectionMode(QAbstractItemView::SingleSelection);
    grdSelectMaterials->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdSelectMaterials->setAlternatingRowColors(true);
    grdSelectMaterials->verticalHeader()->hide();
    QStringList headers;
    for (const char* h : Headers) headers << QString::fromLatin1(h);
    grdSelectMaterials->setHorizontalHeaderLabels(headers);
    grdSelectMaterials->horizontalHeader()->setMinimumHeight(34);
    outer->addWidget(grdSelectMaterials, 1);
    // The header check box ticks or clears every row.
    chkHeader = new QCheckBox(grdSelectMaterials->horizontalHeader());
    chkHeader->setObjectName(QStringLiteral("chkHeader"));
    connect(grdSelectMaterials->horizontalHeader(), &QHeaderView::geometriesChanged, this, [this] {
        chkHeader->move(grdSelectMaterials->horizontalHeader()->sectionViewportPosition(colDelete) + 2, 2);
    });
    connect(chkHeader, &QCheckBox::clicked, this, [this](bool on) { TickAll(on); });
    connect(grdSelectMaterials, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
        if (FTicking || it->column() != colDelete) return;
        ColourRow(it->row(), it->checkState() == Qt::Checked);
        Recount();
    });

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
    connect(edSearch, &QLineEdit::textEdited, this, [this](const QString& t) { Search(t); });
    connect(rbName, &QRadioButton::toggled, this, [this] { Search(edSearch->text()); });
    connect(btnNext, &QPushButton::clicked, this, [this] { SearchNext(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { DeleteClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    btnDelete->setEnabled(false);
}

TSelectMaterialsFrm::~TSelectMaterialsFrm() = default;

void TSelectMaterialsFrm::SetViewSearchBox(bool v) { gbSearch->setVisible(v); }

void TSelectMaterialsFrm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (FShown) return;
    FShown = true;
    if (bZeroFilterOption) setWindowTitle(QStringLiteral("Delete Zero Balance Materials"));
    btnDelete->setEnabled(false);
    if (!FLoaded) {
        WaitCursor wait;
        LoadFiles();
        LoadMaterials();
    }
    if (OnShown) {
        auto hook = OnShown;
        QTimer::singleShot(0, this, [this, hook] { hook(*this); });
    }
}

void TSelectMaterialsFrm::LoadFiles() {
    FLoaded = true;
    if (!pEditOptions || !DM) return;
    lblTitle->setText(pEditOptions->FileTitle());
    DM->GetData(*pEditOptions);
    DM->ReadTUQFiles(*pEditOptions);
}

bool TSelectMaterialsFrm::CheckZeroFilters(const TFenroTuq& Material) const {
    return !bZeroFilterOption || ::CheckZeroFilters(DelZeroFilter, Material);
}

void TSelectMaterialsFrm::LoadMaterials() {
    FTicking = true;
    grdSelectMaterials->setSortingEnabled(false);
    grdSelectMaterials->setRowCount(0);
    FTheMaterialCount = 0;
    if (DM) FnDecimals = DM->InvQtyOpt().DefaultAccuracy;
    if (pEditOptions && DM && DM->HoldsKind(*pEditOptions)) {
        const QString selName = pEditOptions->SelectMaterialName.trimmed().toUpper();
        const auto qty = [this](float v) { return QString::number(double(v), 'f', FnDecimals); };
        using Row = std::array<QString, ColCount>;
        std::vector<Row> rows;
        for (int i = 0; i < MatPtrTuqs.Count() && i < FenroTuqs.Count(); ++i) {
            const TMatPtrTuq* p = MatPtrTuqs.Items(i);
            if (Trim(p->Mat()).isEmpty()) continue;
            if (!SelectionMatches(pEditOptions->SelectMaterialName, pEditOptions->SelectLot, p->Mat(), p->Lot()))
                continue;
            const TFenroTuq* m = FenroTuqs.Items(i);
            if (!m || !m->IsLive() || !CheckZeroFilters(*m)) continue;
            rows.push_back({QString(),
                            QString(),
                            TrimRight(selName.isEmpty() ? p->Mat() : p->Mat().toUpper()),
                            m->Lname(),
                            TrimRight(p->Lot()),
                            m->Acct(),
                            m->File_X(),
                            m->Class_X(),
                            m->Loc(),
                            qty(m->Quant()),
                            qty(m->Bquant()),
                            qty(m->Res()),
                            m->Drec(),
                            m->Dlast(),
                            m->Vendor()});
        }
        // Sorted before the grid is filled, as the grid's own sort orders text (case-sensitive,
        // equal keys in file order), so that the record numbers go in with the rows: a cell
        // changed after the grid's sort is found by a search through every cell.
        const int sortCol = SortColumnFor(pEditOptions->Sort());
        if (sortCol >= 0)
            std::stable_sort(rows.begin(), rows.end(), [sortCol](const Row& a, const Row& b) {
                return a[sortCol].compare(b[sortCol], Qt::CaseSensitive) < 0;
            });
        grdSelectMaterials->setRowCount(int(rows.size()));
        for (int r = 0; r < int(rows.size()); ++r) {
            rows[r][colRecord] = QString::number(r + 1);
            for (int c = 0; c < ColCount; ++c) {
                auto* it = new QTableWidgetItem(rows[r][c]);
                if (c == colAvail || c == colBook || c == colRes) it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                if (c == colDelete) {
                    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
                    it->setCheckState(Qt::Unchecked);
                }
                grdSelectMaterials->setItem(r, c, it);
            }
        }
    }
    FTheMaterialCount = grdSelectMaterials->rowCount();
    FTicking = false;
    Recount();
}

int TSelectMaterialsFrm::TickedCount() const {
    int n = 0;
    for (int r = 0; r < grdSelectMaterials->rowCount(); ++r)
        if (grdSelectMaterials->item(r, colDelete)->checkState() == Qt::Checked) ++n;
    return n;
}

void TSelectMaterialsFrm::Recount() {
    const int n = TickedCount();
    lblSelected->setText(QString::number(n));
    btnDelete->setEnabled(n > 0);
}

void TSelectMaterialsFrm::ColourRow(int row, bool on) {
    const QBrush b = on ? palette().brush(QPalette::Inactive, QPalette::Highlight) : QBrush();
    for (int c = 0; c < ColCount; ++c)
        if (auto* it = grdSelectMaterials->item(row, c)) it->setBackground(b);
}

void TSelectMaterialsFrm::SetTicked(int row, bool on) {
    if (auto* it = grdSelectMaterials->item(row, colDelete)) it->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void TSelectMaterialsFrm::TickAll(bool on) {
    WaitCursor wait;
    FTicking = true;
    for (int r = 0; r < grdSelectMaterials->rowCount(); ++r) {
        grdSelectMaterials->item(r, colDelete)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        ColourRow(r, on);
    }
    FTicking = false;
    chkHeader->setChecked(on);
    Recount();
}

int TSelectMaterialsFrm::SearchFrom(int start) const {
    const QString text = TrimRight(edSearch->text());
    if (text.isEmpty()) return -1;
    const int col = rbLot->isChecked() ? colLot : colName;
    for (int r = start; r < grdSelectMaterials->rowCount(); ++r)
        if (grdSelectMaterials->item(r, col)->text().startsWith(text, Qt::CaseInsensitive)) return r;
    return -1;
}

void TSelectMaterialsFrm::Search(const QString& text) {
    if (edSearch->text() != text) edSearch->setText(text);
    const int r = SearchFrom(0);
    if (r >= 0) grdSelectMaterials->selectRow(r);
}

void TSelectMaterialsFrm::SearchNext() {
    int r = SearchFrom(grdSelectMaterials->currentRow() + 1);
    if (r < 0) r = SearchFrom(0);
    if (r >= 0) grdSelectMaterials->selectRow(r);
}

void TSelectMaterialsFrm::DeleteClick() {
    const int n = TickedCount();
    if (n <= 0) return;
    if (!platform::dialogs().confirm(QStringLiteral("Are you sure you want to delete %1 record(s)?").arg(n))) return;
    DeleteRecords();
}

bool TSelectMaterialsFrm::DeleteRecords() {
    if (!pEditOptions || !DM) return false;
    WaitCursor wait;
    std::vector<TDeletedMatItem> list;
    for (int r = 0; r < grdSelectMaterials->rowCount(); ++r) {
        if (grdSelectMaterials->item(r, colDelete)->checkState() != Qt::Checked) continue;
        TDeletedMatItem item;
        item.Name = grdSelectMaterials->item(r, colName)->text();
        item.LotNo = grdSelectMaterials->item(r, colLot)->text();
        list.push_back(item);
    }
    // The file as it is now, so that what other programs saved meanwhile stays.
    if (!DM->ReadTUQFiles(*pEditOptions)) return false;
    if (!DM->DeleteMaterialRecordList(*pEditOptions, list, nullptr)) return false;
    // A row whose material had gone meanwhile was passed over: it was never filled in.
    for (TDeletedMatItem& item : list)
        if (!item.BookQty.isEmpty()) FDeletedMaterialList.push_back(std::move(item));
    if (FDeletedMaterialList.empty()) return false;
    done(QDialog::Accepted);
    return true;
}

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
    for (int r = 0; r < grdSelectMaterials->rowCount(); ++r) {
        TDeletedMatItem item;
        item.Name = grdSelectMaterials->item(r, colName)->text();
        item.LotNo = grdSelectMaterials->item(r, colLot)->text();
        DeletedList.push_back(item);
    }
    progress.progressbar->setMaximum(int(DeletedList.size()));
    progress.progressbar->setValue(0);
    progress.show();
    QApplication::processEvents();
    if (OnProgressShown) OnProgressShown(progress);
    bool result = false;
    if (pEditOptions && DM && DM->DeleteMaterialRecordList(*pEditOptions, DeletedList, progress.progressbar)) {
        result = true;
        progress.progressbar->setValue(progress.progressbar->maximum());
    }
    QElapsedTimer pause;
    pause.start();
    while (pause.elapsed() < 200) QApplication::processEvents(QEventLoop::AllEvents, 20);
    progress.close();
    close();
    return result;
}

std::function<void(TProgBarFrm&)> TSelectMaterialsFrm::OnProgressShown;

TProgBarFrm::TProgBarFrm(QWidget* AOwner) : QDialog(AOwner) {
    setObjectName(QStringLiteral("ProgBarFrm"));
    setWindowTitle(QStringLiteral("Deleting..."));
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
