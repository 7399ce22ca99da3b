/*
 * Shows a list of valid entries in a reusable modal window and hands back the one the user picks.
 * ShowPickList copies a spec into the shared window and runs Execute; FillList then turns the
 * parallel text lists into sorted rows, builds the tree and selects the passed value. On
 * acceptance TakeSelection copies out the chosen entry's texts. Tree row i stands for m_rows[i],
 * so a reordering of m_rows must be followed by ShowRows, and each row's index leads back to its
 * entry in the lists.
 */
#include "uGetItemDocked.h"

#include "config/uZynCommon.h"
#include "config/uZynIni.h"
#include "messages/uZynUtils.h"
#include "platform/Dialogs.h"
#include "util/uJxUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSettings>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

QPointer<TfGetItem> fGetItem;

// ---- the rows ----

int PickColumnCount(int ItemCount) {
    return ItemCount >= 1 && ItemCount <= 4 ? ItemCount : 1;
}

namespace {
QString at(const QStringList& l, int i) {
    // A list shorter than ItemSL1 is allowed: with three codes and two names, the third row gets
    // an empty name instead of an access past the end.
    return i >= 0 && i < l.size() ? l.at(i) : QString();
}
} // namespace

std::vector<TPickRow> FillPickRows(const TPickLists& l, int ItemCount, bool byName) {
    const int cols = PickColumnCount(ItemCount);
    std::vector<TPickRow> rows;
    rows.reserve(size_t(l.ItemSL1.size()));
    for (int i = 0; i < l.ItemSL1.size(); ++i) {
        TPickRow r;
        // The index ties the row to its entry in the lists, and it stays right when the texts are
        // swapped or the rows sorted.
        r.index = i;
        const QString first = TrimRight(at(l.ItemSL1, i));
        const QString second = TrimRight(at(l.ItemSL2, i));
        if (cols == 1) {
            r.texts << (byName ? second : first);
        } else {
            // Code "A36" with name "Mild" gives the texts "A36", "Mild" in the code view and
            // "Mild", "A36" in the name view.
            r.texts << (byName ? second : first) << (byName ? first : second);
            if (cols >= 3) r.texts << TrimRight(at(l.ItemSL3, i));
            if (cols >= 4) r.texts << TrimRight(at(l.ItemSL4, i));
        }
        rows.push_back(std::move(r));
    }
    return rows;
}

QStringList PickHeaders(const QStringList& HeaderSL, int ItemCount, bool byName) {
    const int cols = PickColumnCount(ItemCount);
    QStringList h;
    for (int c = 0; c < cols; ++c)
        h << at(HeaderSL, c);
    if (byName && cols >= 2) h.swapItemsAt(0, 1);
    return h;
}

int PassedValueRow(const std::vector<TPickRow>& rows, const TPickLists& l, const QString& Value) {
    if (rows.empty()) return -1;
    const QString v = Value.trimmed();
    if (v.isEmpty()) return 0;
    for (size_t i = 0; i < rows.size(); ++i)
        if (IsSameText(PickItem(rows[i], l), v)) return int(i);
    return 0;
}

void TPickSort::click(int col) {
    // From the starting state, a click on column 0 gives descending; a click on column 1 then
    // gives column 1 ascending, and a second click there descending.
    if (col == column) {
        descending = !descending;
    } else {
        column = col;
        descending = false;
    }
}

void SortPickRows(std::vector<TPickRow>& rows, const TPickSort& sort, int columns) {
    const int c = sort.effectiveColumn(columns);
    std::stable_sort(rows.begin(), rows.end(), [&](const TPickRow& a, const TPickRow& b) {
        const int r = at(a.texts, c).compare(at(b.texts, c), Qt::CaseInsensitive);
        // Both directions use a strict comparison, so equal texts keep their order: "b", "A", "a"
        // sorts to "A", "a", "b" ascending and stays "b", "A", "a" descending.
        return sort.descending ? r > 0 : r < 0;
    });
}

int SearchPickRow(const std::vector<TPickRow>& rows, const QString& Text) {
    // The first shown text is searched, so the name view searches names. An empty Text matches the
    // first row, if there is one.
    for (size_t i = 0; i < rows.size(); ++i)
        if (at(rows[i].texts, 0).startsWith(Text, Qt::CaseInsensitive)) return int(i);
    return -1;
}

QString PickItem(const TPickRow& row, const TPickLists& l) {
    return at(l.ItemSL1, row.index);
}

QStringList PickReturnTexts(const TPickRow& row, const TPickLists& l, int ItemCount) {
    const QStringList* lists[] = {&l.ItemSL1, &l.ItemSL2, &l.ItemSL3, &l.ItemSL4};
    QStringList r;
    // PickColumnCount gives at most 4, which keeps c inside the array of four lists.
    for (int c = 0; c < PickColumnCount(ItemCount); ++c)
        r << at(*lists[c], row.index);
    return r;
}

// ---- the window ----

TfGetItem::TfGetItem(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("fGetItem"));
    setModal(true);
    auto* v = new QVBoxLayout(this);

    pnlSearch = new QWidget(this);
    pnlSearch->setObjectName(QStringLiteral("pnlSearch"));
    auto* ps = new QHBoxLayout(pnlSearch);
    ps->setContentsMargins(0, 0, 0, 0);
    gbxSearch = new QGroupBox(pnlSearch);
    gbxSearch->setObjectName(QStringLiteral("gbxSearch"));
    auto* gs = new QHBoxLayout(gbxSearch);
    edtSearch = new QLineEdit(gbxSearch);
    edtSearch->setObjectName(QStringLiteral("edtSearch"));
    rbCode = new QRadioButton(QStringLiteral("&Code"), gbxSearch);
    rbCode->setObjectName(QStringLiteral("rbCode"));
    rbName = new QRadioButton(QStringLiteral("&Name"), gbxSearch);
    rbName->setObjectName(QStringLiteral("rbName"));
    gs->addWidget(edtSearch, 1);
    gs->addWidget(rbCode);
    gs->addWidget(rbName);
    ps->addWidget(gbxSearch);
    v->addWidget(pnlSearch);

    lblSelectMsg = new QLabel(this);
    lblSelectMsg->setObjectName(QStringLiteral("lblSelectMsg"));
    v->addWidget(lblSelectMsg);

    lvItems = new QTreeWidget(this);
    lvItems->setObjectName(QStringLiteral("lvItems"));
    lvItems->setRootIsDecorated(false);
    lvItems->setUniformRowHeights(true);
    lvItems->setItemsExpandable(false);
    lvItems->setAllColumnsShowFocus(true);
    lvItems->setSelectionMode(QAbstractItemView::SingleSelection);
    lvItems->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvItems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Header clicks are reported only for clickable sections. The tree's own sorting stays off,
    // because SortByColumn orders m_rows and rebuilds the tree from it.
    lvItems->header()->setSectionsClickable(true);
    lvItems->header()->setMinimumSectionSize(50);
    lvItems->header()->setDefaultAlignment(Qt::AlignCenter);
    // Mouse events of an item view arrive at its viewport, so the filter is installed there and
    // not on the tree.
    lvItems->viewport()->installEventFilter(this);
    v->addWidget(lvItems, 1);

    auto* pnlBottom = new QWidget(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    auto* pb = new QHBoxLayout(pnlBottom);
    pb->setContentsMargins(0, 0, 0, 0);
    lblTotalRecords = new QLabel(pnlBottom);
    lblTotalRecords->setObjectName(QStringLiteral("lblTotalRecords"));
    btnCancel = new QPushButton(QStringLiteral("C&ancel"), pnlBottom);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Without auto-default, Cancel does not take over as the default button when it has the focus,
    // so Enter still means Select.
    btnCancel->setAutoDefault(false);
    btnOk = new QPushButton(QStringLiteral("&Select"), pnlBottom);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnOk->setEnabled(false);
    pb->addWidget(lblTotalRecords, 1);
    pb->addWidget(btnCancel);
    pb->addWidget(btnOk);
    v->addWidget(pnlBottom);

    connect(btnOk, &QPushButton::clicked, this, [this] {
        TakeSelection();
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(lvItems, &QTreeWidget::itemDoubleClicked, this, [this] {
        TakeSelection();
        accept();
    });
    connect(lvItems, &QTreeWidget::itemSelectionChanged, this,
            [this] { btnOk->setEnabled(!lvItems->selectedItems().isEmpty()); });
    connect(lvItems->header(), &QHeaderView::sectionClicked, this, &TfGetItem::SortByColumn);
    connect(edtSearch, &QLineEdit::textChanged, this, &TfGetItem::edtSearchChange);
    // The clicked signal comes from the user only; the setChecked calls in Clear and Execute
    // therefore do not run rbClick and refill the list.
    connect(rbCode, &QRadioButton::clicked, this, &TfGetItem::rbClick);
    connect(rbName, &QRadioButton::clicked, this, &TfGetItem::rbClick);

    ItemCount = 1;
    // Clear works on the tree, the search box and the radio buttons, so it can run only after they
    // have been made.
    Clear();
    FDefaultItemName = QStringLiteral("Item");
    UseSearch = false;
    setWindowTitle(QStringLiteral("Select a valid ") + FDefaultItemName);
    lblSelectMsg->setText(QStringLiteral("Valid ") + FDefaultItemName + QStringLiteral("s:"));
    ShowPopupIfNonFound = true;
}

TfGetItem::~TfGetItem() = default;

// ItemCount, CallingProc, FItem and m_sort keep their values here. A sort chosen in one list thus
// carries over to the next, where effectiveColumn replaces a column that list lacks: column 2
// becomes column 0 in a one-column list.
void TfGetItem::Clear() {
    ItemSL1.clear();
    ItemSL2.clear();
    ItemSL3.clear();
    ItemSL4.clear();
    HeaderSL.clear();
    ReturnSL.clear();
    m_rows.clear();
    lvItems->clear();
    UseSearch = false;
    {
        // With signals on, clearing the text would run edtSearchChange on the emptied rows, where
        // even an empty text finds nothing and would be marked as not found.
        const QSignalBlocker b(edtSearch);
        edtSearch->clear();
    }
    m_searchNotFound = false;
    rbCode->setChecked(true);
    FormCaption = QStringLiteral("Select a valid item");
    FormTitleCaption = QStringLiteral("Valid ") + FDefaultItemName + QStringLiteral("s:");
    if (ZynIni.IsLoaded() || ZynIni.Execute(true)) {
        rbCode->setText(TxtMsg(QStringLiteral("lib"), 22));
        rbName->setText(TxtMsg(QStringLiteral("lib"), 21));
    }
}

QString TfGetItem::IniFile() const {
    const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return IncludeTrailingPathDelimiter(QDir::currentPath()) + exe + QStringLiteral(".ini");
}

TPickLists TfGetItem::lists() const {
    return {ItemSL1, ItemSL2, ItemSL3, ItemSL4};
}

bool TfGetItem::Execute(bool bDocked, const QString& Value) {
    // The docked form has no caller in this program.
    if (bDocked) return false;
    setResult(QDialog::Accepted);
    pnlSearch->setVisible(UseSearch);
    rbCode->setChecked(true);
    // The width needs a section name in the INI file, so the window's class name stands in when
    // the caller gave none.
    if (CallingProc.isEmpty()) CallingProc = QString::fromLatin1(metaObject()->className());
    if (!FormCaption.isEmpty()) setWindowTitle(FixMsg(FormCaption, true));
    if (!FormTitleCaption.isEmpty()) lblSelectMsg->setText(FixMsg(FormTitleCaption, true));
    // The value is kept in a field because a change of view runs FillList again and needs it to
    // place the selection.
    FPassedValue = Value;
    {
        const QSignalBlocker b(edtSearch);
        edtSearch->clear();
    }
    m_searchNotFound = false;
    // The list is filled before the width is read, since DefaultWidth adds up the column sizes
    // that filling sets.
    const bool hasRows = FillList();

    QSettings ini(IniFile(), QSettings::IniFormat);
    const QString key = CallingProc + QStringLiteral("/Width");
    const int w = ini.value(key, DefaultWidth()).toInt();
    // A stored width of 120 with a minimum of 340 gives 340. The height is at least 300 and
    // otherwise stays as the reused window last had it.
    resize(std::max(w, minimumSizeHint().width()), std::max(height(), 300));

    bool chosen = false;
    // Acceptance alone is not enough: a row must also be selected for the call to count as a
    // choice.
    if (hasRows && exec() == QDialog::Accepted) chosen = SelectedRow() >= 0;
    // The width is stored after a cancel too, so a resized window keeps its size for this list.
    ini.setValue(key, width());
    return chosen;
}

bool TfGetItem::FillList() {
    // ItemSL1 alone decides whether there is anything to show, as each row is built from one of
    // its entries.
    if (ItemSL1.isEmpty()) {
        if (ShowPopupIfNonFound)
            platform::dialogs().message(QStringLiteral("No items to display"),
                                        platform::MsgKind::Information);
        FItem.clear();
        setResult(QDialog::Rejected);
        m_rows.clear();
        lvItems->clear();
        return false;
    }
    if (ItemCount < 1 || ItemCount > 4) ItemCount = 1;
    m_columns = ItemCount;
    // A one-column list has no name to show first, so it stays in the code view whatever the radio
    // button says.
    const bool byName = rbName->isChecked() && m_columns >= 2;
    QStringList headers = PickHeaders(HeaderSL, m_columns, byName);
    for (QString& h : headers)
        h = FixMsg(h, true);
    lvItems->setColumnCount(m_columns);
    lvItems->setHeaderLabels(headers);
    if (UseSearch) {
        rbCode->setVisible(m_columns >= 2);
        rbName->setVisible(m_columns >= 2);
        if (m_columns >= 2) {
            // The captions come from HeaderSL in its given order, not from the swapped headers, so
            // each button keeps its meaning in both views.
            rbCode->setText(at(HeaderSL, 0));
            rbName->setText(at(HeaderSL, 1));
        }
    }
    m_rows = FillPickRows(lists(), m_columns, byName);
    SortPickRows(m_rows, m_sort, m_columns);
    ShowRows();
    // The selection must follow ShowRows, which rebuilds the items and disables Select; selecting
    // a row enables the button again through the selection signal.
    SelectRow(PassedValueRow(m_rows, lists(), FPassedValue));
    lblTotalRecords->setText(QStringLiteral("Total Items: %1").arg(m_rows.size()));
    return true;
}

void TfGetItem::ShowRows() {
    // The block keeps the selection handler quiet while the items are replaced, which is why the
    // Select button is switched off by hand at the end.
    const QSignalBlocker b(lvItems);
    lvItems->clear();
    QList<QTreeWidgetItem*> items;
    for (const TPickRow& r : m_rows) {
        // The item is made without a parent; addTopLevelItems gives it to the tree, which deletes
        // it at the next clear.
        auto* it = new QTreeWidgetItem(r.texts);
        for (int c = 0; c < m_columns; ++c) it->setTextAlignment(c, Qt::AlignCenter); // every column centred
        items << it;
    }
    lvItems->addTopLevelItems(items);
    QHeaderView* h = lvItems->header();
    // Stretching is off while the columns are measured, so the last one is sized to its contents
    // too and only then fills the remaining space.
    h->setStretchLastSection(false);
    for (int c = 0; c < m_columns; ++c)
        lvItems->resizeColumnToContents(c);
    h->setStretchLastSection(true);
    btnOk->setEnabled(false);
}

int TfGetItem::DefaultWidth() const {
    int w = 0;
    for (int c = 0; c < m_columns; ++c)
        w += lvItems->header()->sectionSize(c);
    // The list's frame and scroll bar and the window's margins.
    return w + 2 * lvItems->frameWidth() + lvItems->verticalScrollBar()->sizeHint().width() + 24;
}

int TfGetItem::SelectedRow() const {
    const QList<QTreeWidgetItem*> sel = lvItems->selectedItems();
    return sel.isEmpty() ? -1 : lvItems->indexOfTopLevelItem(sel.first());
}

void TfGetItem::SelectRow(int row) {
    if (row < 0 || row >= lvItems->topLevelItemCount()) return;
    QTreeWidgetItem* it = lvItems->topLevelItem(row);
    lvItems->setCurrentItem(it);
    it->setSelected(true);
    lvItems->scrollToItem(it);
}

void TfGetItem::SortByColumn(int col) {
    const int selected = SelectedRow();
    // Row numbers change with the sort, so the selection is remembered by list entry. If nothing
    // was selected, -1 matches no row and nothing becomes selected afterwards.
    const int entry = selected >= 0 ? m_rows[size_t(selected)].index : -1;
    m_sort.click(col);
    SortPickRows(m_rows, m_sort, m_columns);
    ShowRows();
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].index == entry) SelectRow(int(i));
}

void TfGetItem::TakeSelection() {
    const int row = SelectedRow();
    // Without a selected row the old item and texts stay, but Execute then gives false, so
    // ShowPickList does not pass them on.
    if (row < 0) return;
    const TPickRow& r = m_rows[size_t(row)];
    FItem = PickItem(r, lists());
    ReturnSL = PickReturnTexts(r, lists(), m_columns);
}

void TfGetItem::edtSearchChange(const QString& text) {
    const int row = SearchPickRow(m_rows, text);
    m_searchNotFound = row < 0;
    // When nothing matches, the selection stays on the last row found while the text turns red.
    if (row >= 0) SelectRow(row);
    QPalette p = edtSearch->palette();
    p.setColor(QPalette::Text, m_searchNotFound ? Qt::red : Qt::black);
    edtSearch->setPalette(p);
}

void TfGetItem::rbClick() {
    // Refilling selects the row of the value first passed to Execute, not the row the user had
    // reached, and the search text stays as typed.
    FillList();
    edtSearch->setFocus();
}

void TfGetItem::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    gbxSearch->setTitle(TxtMsg(QStringLiteral("lib"), 49));
    // The list gets the focus first, so the arrow keys move through the rows at once; Alt+F3 leads
    // to the search box.
    lvItems->setFocus();
}

void TfGetItem::keyReleaseEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F3 && (e->modifiers() & Qt::AltModifier) && pnlSearch->isVisible()) {
        edtSearch->setFocus();
        return;
    }
    QDialog::keyReleaseEvent(e);
}

bool TfGetItem::eventFilter(QObject* o, QEvent* e) {
    // Moving the mouse over the rows gives them the focus, even while the user is in the search
    // box.
    if (o == lvItems->viewport() && e->type() == QEvent::Enter) lvItems->setFocus();
    return QDialog::eventFilter(o, e);
}

// ---- what the lookup units share ----

bool ShowPickList(const TPickListSpec& spec, const QString& Value, TLookupOutcome& out) {
    // The pointer turns null by itself when the window is destroyed, so a lookup made after that
    // gives false.
    if (!fGetItem) return false;
    TfGetItem& f = *fGetItem;
    // Clear must come before the fields are set, since it empties the lists and resets the
    // captions and UseSearch.
    f.Clear();
    f.ItemCount = spec.ItemCount;
    f.UseSearch = spec.UseSearch;
    f.CallingProc = spec.CallingProc;
    f.FormCaption = spec.FormCaption;
    f.FormTitleCaption = spec.FormTitleCaption;
    f.HeaderSL = spec.HeaderSL;
    f.ItemSL1 = spec.Items.ItemSL1;
    f.ItemSL2 = spec.Items.ItemSL2;
    f.ItemSL3 = spec.Items.ItemSL3;
    f.ItemSL4 = spec.Items.ItemSL4;
    if (!f.Execute(false, Value)) return false;
    // An entry whose code is blank counts as no choice, and the outcome is left untouched.
    if (f.Item().trimmed().isEmpty()) return false;
    // Trimming served the test only; the selected text goes out exactly as the list held it.
    out.Selected = f.Item();
    out.Result = f.ReturnSL;
    return true;
}
