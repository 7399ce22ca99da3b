/*
 * Implements an editable, sortable table on QTableView with a title row, check boxes and columns
 * pinned at both edges. DataGridModel keeps flat arrays of texts and state bits in grid
 * coordinates, where a title row is row 0 and is shown by the header; indexOf and gridRowOf
 * convert to and from Qt's rows. The pinned columns are two more views over the same model,
 * selection and delegate, kept in step by the updateFrozen and placeFrozen methods. Typed or
 * pasted text goes through applyText, which checks it, stores it and raises the events. Methods
 * that move cells first cancel an open edit and raise m_shapeGen.
 */
#include "platform/DataGrid.h"

#include "platform/Dialogs.h"
#include "platform/FormatSettings.h"
#include "platform/HeaderTick.h"
#include "platform/WindowFit.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTimer>
#include <algorithm>
#include <exception>

namespace platform {

// ---- colours ----

namespace GridColors {
QColor ButtonFace() {
    return QColor(240, 240, 240);
}
QColor Grey() {
    return QColor(128, 128, 128);
}
QColor Silver() {
    return QColor(192, 192, 192);
}
QColor LightGrey() {
    return QColor(220, 220, 220);
}
QColor InactiveCaption() {
    return QColor(215, 228, 242);
}
QColor Window() {
    return QColor(255, 255, 255);
}
// The lowest byte is red and the third is blue, the reverse of the usual RGB notation: 0x0000FF
// gives pure red and 0xFF0000 pure blue. The top byte is ignored.
QColor FromWindowsColour(quint32 bgr) {
    return QColor(int(bgr & 0xff), int((bgr >> 8) & 0xff), int((bgr >> 16) & 0xff));
}
} // namespace GridColors

namespace {

// Bits of one cell's state, combined freely. CheckedBit counts only together with CheckBit:
// GetCheckBoxState and cellData look at CheckBit first.
enum : quint8 { ReadOnlyBit = 1, CheckBit = 2, CheckedBit = 4 };

// Packs a cell into one hash key with the row in the upper 32 bits and the column in the lower:
// column 2, row 3 gives 0x300000002. The code that shifts looks to other rows takes the key apart
// again with >> 32 and a mask, so both sides must change together.
quint64 lookKey(int c, int r) {
    return (quint64(quint32(r)) << 32) | quint32(c);
}

// Runs an event that only answers a question (colours, formats, may this cell be edited):
// one that throws leaves the grid's default answer.
template <class F, class... A> void ask(const F& f, A&&... a) {
    // With no event set the arguments stay as the caller filled them, so each caller puts its
    // default answer in them before asking.
    if (!f) return;
    try {
        f(std::forward<A>(a)...);
    } catch (const std::exception& e) {
        qWarning("data grid: an event failed: %s", e.what());
    } catch (...) {
        qWarning("data grid: an event failed");
    }
}

} // namespace

// ---- the model: flat arrays of texts and states ----

class DataGridModel : public QAbstractTableModel {
public:
    // The grid is the parent, so Qt deletes the model with it. The model reads the grid's settings
    // (cell source, check box columns, editing) directly instead of keeping copies.
    explicit DataGridModel(DataGrid* g) : QAbstractTableModel(g), grid(g) {}

    DataGrid* grid;
    // rows and cols count everything, the title row and the fixed columns included. rows may be 0
    // while fixedRows is 1, so code that reads the title row tests both.
    int rows = 0, cols = 0, fixedRows = 0, fixedCols = 0, fixedRight = 0;
    // Row by row, rows x cols entries. With a cell source set only the title row has entries here,
    // while state below keeps one for every cell; an index that is good for state may therefore
    // lie outside text.
    std::vector<QString> text;
    std::vector<quint8> state;
    QHash<quint64, CellLook> looks;

    // Row-major position: with 5 columns, column 2 of row 3 is at 3 * 5 + 2 = 17. It uses the
    // present cols, so it must not be mixed with arrays of another width.
    size_t at(int c, int r) const { return size_t(r) * size_t(cols) + size_t(c); }
    // Whether the texts of the rows below the title row are the window's (no slots for them).
    bool sourced() const { return bool(grid->m_cellSource); }
    // The rows text holds slots for, of a grid of n rows.
    int textRows(int n) const { return sourced() ? std::min(n, fixedRows) : n; }
    // The slot of a cell's text; null for a cell whose text is the window's.
    QString* textSlot(int c, int r) { return r < textRows(rows) ? &text[at(c, r)] : nullptr; }
    // Does not check the range; callers test inside() first.
    QString textOf(int c, int r) const {
        if (r < textRows(rows)) return text[at(c, r)];
        return grid->m_cellSource(c, r);
    }
    bool inside(int c, int r) const { return c >= 0 && r >= 0 && c < cols && r < rows; }
    // Counts from both ends: with 10 columns, fixedCols 2 and fixedRight 3, columns 0, 1, 7, 8 and
    // 9 are fixed.
    bool fixedCol(int c) const { return c < fixedCols || c >= cols - fixedRight; }

    int rowCount(const QModelIndex& p = QModelIndex()) const override {
        // A table's cells have no children, hence 0 for a valid parent. The max covers a grid that
        // has a title row set but no rows yet.
        return p.isValid() ? 0 : std::max(0, rows - fixedRows);
    }
    int columnCount(const QModelIndex& p = QModelIndex()) const override { return p.isValid() ? 0 : cols; }
    QVariant data(const QModelIndex& i, int role) const override {
        if (!i.isValid()) return QVariant();
        return grid->cellData(i.column(), i.row() + fixedRows, role);
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o != Qt::Horizontal || fixedRows == 0 || rows == 0 || section < 0 || section >= cols)
            return QVariant();
        if (role == Qt::DisplayRole) {
            // Read straight from the array: past the test above there is a title row, and its
            // texts have slots even when a cell source is set.
            QString t = text[at(section, 0)];
            t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            return t;
        }
        if (role == Qt::TextAlignmentRole) return grid->cellData(section, 0, role);
        return QVariant();
    }
    // A fixed column's cells are enabled but cannot be selected. A cell with a check box is never
    // editable as text; it can be ticked unless it is read-only, also in a fixed column.
    Qt::ItemFlags flags(const QModelIndex& i) const override {
        if (!i.isValid()) return Qt::NoItemFlags;
        const int c = i.column(), r = i.row() + fixedRows;
        if (!inside(c, r)) return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled;
        const bool fixed = fixedCol(c);
        if (!fixed) f |= Qt::ItemIsSelectable;
        const quint8 s = state[at(c, r)];
        if (!fixed && grid->m_editing && !(s & (ReadOnlyBit | CheckBit))) f |= Qt::ItemIsEditable;
        if ((s & CheckBit) && !(s & ReadOnlyBit)) f |= Qt::ItemIsUserCheckable;
        return f;
    }
    // Only ticks come in this way, from the delegate's own click and key handling. The value
    // passed is ignored because toggleCheckBox turns the stored state round; true is returned even
    // when the toggle was refused there. Texts are turned away, since they have to go through
    // applyText.
    bool setData(const QModelIndex& i, const QVariant&, int role) override {
        if (role != Qt::CheckStateRole || !i.isValid()) return false;
        grid->toggleCheckBox(i.column(), i.row() + fixedRows);
        return true;
    }

    // Says nothing between BeginUpdate and EndUpdate; EndUpdate then announces the whole grid
    // once. The title row has no model index, so its changes go out as header changes.
    void cellChanged(int c, int r) {
        if (grid->m_updating) return;
        if (r < fixedRows) {
            Q_EMIT headerDataChanged(Qt::Horizontal, c, c);
        } else {
            const QModelIndex i = index(r - fixedRows, c);
            Q_EMIT dataChanged(i, i);
        }
    }
    // The range test keeps index() from being asked for row -1 when there are no data rows. Unlike
    // cellChanged this does not look at m_updating, so methods that change many cells notify at
    // once even inside an update.
    void allChanged() {
        if (cols > 0 && rows > fixedRows)
            Q_EMIT dataChanged(index(0, 0), index(rows - fixedRows - 1, cols - 1));
        if (cols > 0) Q_EMIT headerDataChanged(Qt::Horizontal, 0, cols - 1);
    }
    // The state a fresh cell starts with: an unticked box in a check box column, nothing
    // elsewhere. The title row gets no box from the column setting.
    quint8 newState(int c, int r) const {
        return (r >= fixedRows && c < int(grid->m_checkCols.size()) && grid->m_checkCols[size_t(c)])
                   ? CheckBit
                   : 0;
    }
    // New arrays of newRows x newCols keeping the cells both shapes share.
    void resizeArrays(int newRows, int newCols) {
        // With a cell source both numbers stop at the title row: growing from 10 to 20 rows keeps
        // one row of texts but doubles the states.
        const int keptText = textRows(rows), newText = textRows(newRows);
        std::vector<QString> t(size_t(newText) * size_t(newCols));
        std::vector<quint8> s(size_t(newRows) * size_t(newCols), 0);
        for (int r = 0; r < newRows; ++r) {
            for (int c = 0; c < newCols; ++c) {
                // The target position uses the new width while at() still uses the old one. That
                // is why rows and cols may change only after the loop has finished.
                const size_t to = size_t(r) * size_t(newCols) + size_t(c);
                if (r < rows && c < cols) {
                    if (r < newText && r < keptText) t[to] = std::move(text[at(c, r)]);
                    s[to] = state[at(c, r)];
                }
            }
        }
        const int oldRows = rows;
        text = std::move(t);
        state = std::move(s);
        rows = newRows;
        cols = newCols;
        // Rows past the old end get the boxes of their check box columns. New columns in existing
        // rows keep state 0.
        for (int r = oldRows; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                state[at(c, r)] = newState(c, r);
        // Looks of cells that no longer exist are dropped; otherwise they would come back on new
        // cells if the grid grew again.
        for (auto it = looks.begin(); it != looks.end();) {
            const int r = int(it.key() >> 32), c = int(it.key() & 0xffffffffu);
            if (r >= rows || c >= cols)
                it = looks.erase(it);
            else
                ++it;
        }
    }
    using QAbstractTableModel::beginInsertColumns;
    using QAbstractTableModel::beginInsertRows;
    using QAbstractTableModel::beginRemoveColumns;
    using QAbstractTableModel::beginRemoveRows;
    using QAbstractTableModel::beginResetModel;
    using QAbstractTableModel::endInsertColumns;
    using QAbstractTableModel::endInsertRows;
    using QAbstractTableModel::endRemoveColumns;
    using QAbstractTableModel::endRemoveRows;
    using QAbstractTableModel::endResetModel;
};

// ---- the delegate: editors and the selected look ----

class DataGridDelegate : public QStyledItemDelegate {
public:
    // One delegate serves the grid and both fixed views, so selected cells look the same in all
    // three.
    explicit DataGridDelegate(DataGrid* g) : QStyledItemDelegate(g), grid(g) {}
    DataGrid* grid;

    // Makes the widget for the cell's editor type and registers it with the grid as the open edit.
    // It is reached through DataGrid::edit, which has already tested whether the cell may be
    // edited.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& i) const override {
        const int c = i.column(), r = grid->gridRowOf(i);
        const EditorType type = grid->editorTypeOf(c, r);
        const EditorProps props = grid->editorPropsOf(c, r);
        QWidget* w = nullptr;
        switch (type) {
        case EditorType::CheckBox:
        case EditorType::None:
            return nullptr;
        case EditorType::Spin: {
            auto* sb = new QSpinBox(parent);
            sb->setRange(props.SpinMin, props.SpinMax);
            sb->setFrame(false);
            // textChanged also reports steps made with the spin box's arrows. It fires for values
            // set by code too, unlike the textEdited signal used for line edits.
            QObject::connect(sb, &QSpinBox::textChanged, grid,
                             [g = grid](const QString& t) { g->editorTextEdited(t); });
            w = sb;
            break;
        }
        case EditorType::ComboList:
        case EditorType::ComboEdit: {
            auto* cb = new QComboBox(parent);
            cb->addItems(props.Items);
            cb->setFrame(false);
            if (type == EditorType::ComboEdit) {
                cb->setEditable(true);
                cb->setInsertPolicy(QComboBox::NoInsert);
                if (props.MaxLength > 0) cb->lineEdit()->setMaxLength(props.MaxLength);
                // In an editable list the inner line edit holds the focus, so the keys and the
                // loss of focus have to be caught there; eventFilter maps it back to its combo
                // box.
                cb->lineEdit()->installEventFilter(const_cast<DataGridDelegate*>(this));
                QObject::connect(cb->lineEdit(), &QLineEdit::textEdited, grid,
                                 [g = grid](const QString& t) { g->editorTextEdited(t); });
            }
            // activated is sent when the user picks an entry, not when setEditorData selects one,
            // so filling the editor raises no ComboChange.
            QObject::connect(cb, &QComboBox::activated, grid,
                             [g = grid, cb](int idx) { g->editorComboChanged(idx, cb->itemText(idx)); });
            w = cb;
            break;
        }
        default: {
            auto* le = new QLineEdit(parent);
            le->setFrame(false);
            if (props.MaxLength > 0) le->setMaxLength(props.MaxLength);
            if (type == EditorType::Number || type == EditorType::Float) le->setAlignment(Qt::AlignRight);
            if (type == EditorType::Float && props.FloatButton) {
                // the button of a float editor: up and down by the step, decimals kept
                auto step = [g = grid, le, by = props.FloatStep](int dir) {
                    // With a point as separator, "1.50" has 4 characters and the point at 1, so
                    // decimals = 4 - 1 - 1 = 2 and a step of 0.25 formats 1.75 with "%.2f". Text
                    // that is not a number counts as 0, and the decimals are held between 0 and
                    // 10.
                    const QString t = le->text().trimmed();
                    const qsizetype point = t.indexOf(formatSettings().DecimalSeparator);
                    const int decimals = point < 0 ? 0 : int(t.size() - point - 1);
                    const double v = grid::ParseNumber(t).value_or(0.0) + dir * by;
                    le->setText(
                        grid::FormatFloat(QStringLiteral("%.%1f").arg(std::clamp(decimals, 0, 10)), v));
                    // setText does not send textEdited, so the change is reported by hand as if it
                    // had been typed.
                    g->editorTextEdited(le->text());
                };
                QAction* up =
                    le->addAction(le->style()->standardIcon(QStyle::SP_ArrowUp), QLineEdit::TrailingPosition);
                QAction* down = le->addAction(le->style()->standardIcon(QStyle::SP_ArrowDown),
                                              QLineEdit::TrailingPosition);
                up->setObjectName(QStringLiteral("stepUp"));
                down->setObjectName(QStringLiteral("stepDown"));
                QObject::connect(up, &QAction::triggered, le, [step] { step(1); });
                QObject::connect(down, &QAction::triggered, le, [step] { step(-1); });
            }
            QObject::connect(le, &QLineEdit::textEdited, grid,
                             [g = grid](const QString& t) { g->editorTextEdited(t); });
            w = le;
            break;
        }
        }
        // From here on IsEditing() is true. The cell is remembered in grid coordinates because the
        // commit happens later, when the current cell may already be another one.
        grid->m_editor = w;
        grid->m_editCol = c;
        grid->m_editRow = r;
        return w;
    }
    void setEditorData(QWidget* editor, const QModelIndex& i) const override {
        const int c = i.column(), r = grid->gridRowOf(i);
        // The stored text, not the formatted one from DisplayCells; otherwise an edit would write
        // the rounded display back into the cell.
        const QString t = grid->Cells(c, r);
        if (auto* le = qobject_cast<QLineEdit*>(editor)) {
            le->setText(t);
        } else if (auto* sb = qobject_cast<QSpinBox*>(editor)) {
            // Text that is not a whole number becomes 0, and the spin box then pulls the value
            // into its range.
            sb->setValue(t.trimmed().toInt());
        } else if (auto* cb = qobject_cast<QComboBox*>(editor); cb && cb->isEditable()) {
            // The index is set first because choosing an entry overwrites the edit line; the
            // cell's own text then goes in, also when it is not in the list.
            cb->setCurrentIndex(cb->findText(t.trimmed(), Qt::MatchFixedString));
            cb->setEditText(t);
        } else if (auto* cb = qobject_cast<QComboBox*>(editor)) {
            // A fixed list can show only its own entries, so the check used on commit decides
            // which entry the cell's text stands for. If it refuses the text nothing is selected,
            // and EditorText returns an empty string until the user picks something.
            QString matched;
            const EditorProps props = grid->editorPropsOf(c, r);
            int idx = -1;
            if (grid::CheckText(EditorType::ComboList, props, t, &matched) == grid::Refusal::None)
                idx = props.Items.indexOf(matched);
            cb->setCurrentIndex(idx);
        }
    }
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {
        // the grid takes the text itself (DataGrid::HideInplaceEdit)
    }
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override {
        QStyledItemDelegate::initStyleOption(o, i);
        if (!(o->state & QStyle::State_Selected)) return;
        // Selected cells are painted by the style with the highlight colours, so the look goes
        // there. Both colour groups are set so that the selection keeps its colours when the
        // window loses the focus.
        const CellLook sel = grid->lookOf(i.column(), grid->gridRowOf(i), true);
        for (auto group : {QPalette::Active, QPalette::Inactive}) {
            o->palette.setColor(group, QPalette::Highlight, sel.Brush);
            o->palette.setColor(group, QPalette::HighlightedText, sel.FontColor);
        }
        o->font = sel.Font;
    }
    // Returning true swallows the event. Key presses are handed to DataGrid::editorKey; the base
    // class's filter is not called, so its own Tab, Enter and Esc handling does not run beside the
    // grid's.
    bool eventFilter(QObject* obj, QEvent* e) override {
        auto* editor = qobject_cast<QWidget*>(obj);
        if (!editor) return false;
        // The line edit of an editable drop-down list has the focus and gets the keys first:
        // it stands for its list, and the keys it leaves to the list are not seen twice.
        if (auto* cb = qobject_cast<QComboBox*>(editor->parentWidget());
            cb && cb->isEditable() && cb->lineEdit() == editor)
            editor = cb;
        else if (auto* own = qobject_cast<QComboBox*>(editor);
                 own && own->isEditable() && e->type() == QEvent::KeyPress)
            return false;
        switch (e->type()) {
        case QEvent::KeyPress:
            return grid->editorKey(editor, static_cast<QKeyEvent*>(e));
        case QEvent::FocusOut: {
            // A drop-down opening or the user switching to another window does not end the edit.
            const auto reason = static_cast<QFocusEvent*>(e)->reason();
            if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) return false;
            // Left to the event loop so that the editor is not closed in the middle of its own
            // focus event. The guarded pointer covers a grid that has gone by then.
            QTimer::singleShot(0, grid, [g = QPointer<DataGrid>(grid)] {
                if (g) g->editorFocusLost();
            });
            return false;
        }
        default:
            return false;
        }
    }
};

// ---- the title row: multi-line captions and check boxes ----

class DataGridHeader : public QHeaderView {
public:
    explicit DataGridHeader(DataGrid* g) : QHeaderView(Qt::Horizontal, g), grid(g) {
        setSectionsClickable(true);
        setDefaultAlignment(Qt::AlignCenter);
        setHighlightSections(false);
    }
    DataGrid* grid;

protected:
    void paintSection(QPainter* p, const QRect& rect, int logical) const override {
        // Keeps pen, font and clipping changes of the base painting from reaching the check box
        // drawn after it.
        p->save();
        QHeaderView::paintSection(p, rect, logical);
        p->restore();
        bool st = false;
        // The box is drawn over the finished section. cellData aligns the caption of such a title
        // to the right to leave room for it.
        if (grid->GetCheckBoxState(logical, 0, st)) {
            QStyleOptionButton o;
            o.rect = HeaderTickRect(style(), this, rect);
            o.state = QStyle::State_Enabled | (st ? QStyle::State_On : QStyle::State_Off);
            style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &o, p, this);
        }
    }
    void mousePressEvent(QMouseEvent* e) override {
        // With a box in the title, a press anywhere in the section ticks it. The base class does
        // not see that press, so the click neither sorts nor raises HeaderClick, and a drag on the
        // edge starts no resize there.
        const int s = logicalIndexAt(e->position().toPoint());
        bool st = false;
        if (s >= 0 && grid->GetCheckBoxState(s, 0, st)) {
            grid->toggleCheckBox(s, 0);
            viewport()->update();
            e->accept();
            return;
        }
        QHeaderView::mousePressEvent(e);
    }
};

// Runs an event that acts; one that throws is reported and the expression is false.
#define ZYN_ACT(call)                                                                                        \
    [&]() -> bool {                                                                                          \
        try {                                                                                                \
            call;                                                                                            \
            return true;                                                                                     \
        } catch (const std::exception& e_) {                                                                 \
            report(e_.what());                                                                               \
        } catch (...) {                                                                                      \
            report("unknown error");                                                                         \
        }                                                                                                    \
        return false;                                                                                        \
    }()

// ---- the grid ----

DataGrid::DataGrid(QWidget* parent) : QTableView(parent) {
    // Model, delegate and headers get the grid as parent and are deleted with it.
    m_model = new DataGridModel(this);
    m_delegate = new DataGridDelegate(this);
    m_header = new DataGridHeader(this);
    setHorizontalHeader(m_header);
    // A click on a title selects nothing; it sorts (when sorting is on) or ticks its box.
    disconnect(m_header, SIGNAL(sectionPressed(int)), this, SLOT(selectColumn(int)));
    disconnect(m_header, SIGNAL(sectionEntered(int)), this, SLOT(_q_selectColumn(int)));
    connect(m_header, &QHeaderView::sectionClicked, this,
            [this](int s) { headerClicked(s, QGuiApplication::keyboardModifiers()); });
    setModel(m_model);
    // Any change of a caption may make a column too narrow for its heading; the fitting is
    // gathered into one later pass.
    connect(m_model, &QAbstractItemModel::headerDataChanged, this, [this] { scheduleFitHeadings(); });
    setItemDelegate(m_delegate);
    verticalHeader()->hide();
    // Stays hidden until refreshLayout finds a title row to show.
    m_header->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed);
    setTabKeyNavigation(true);
    setWordWrap(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // setModel created this selection model, so the connection has to come after it. The fixed
    // views share the same object; giving the grid another model later would leave them and this
    // connection on the old one.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!SelectionChanged) return;
        // The event gets inclusive bounds in grid coordinates: left, top, right, bottom.
        const QRect s = Selection();
        try {
            SelectionChanged(s.left(), s.top(), s.right(), s.bottom());
        } catch (const std::exception& e) {
            report(e.what());
        } catch (...) {
            report("unknown error");
        }
    });
    m_selBkg = palette().color(QPalette::Highlight);
    m_selText = palette().color(QPalette::HighlightedText);

    // The left fixed columns: a second view over the same cells laid on top of the grid's
    // left edge; it takes no focus and passes its clicks to the grid.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_frozen = new QTableView(this);
    m_frozen->setObjectName(QStringLiteral("frozenColumns"));
    m_frozenHeader = new DataGridHeader(this);
    m_frozen->setHorizontalHeader(m_frozenHeader);
    disconnect(m_frozenHeader, SIGNAL(sectionPressed(int)), m_frozen, SLOT(selectColumn(int)));
    disconnect(m_frozenHeader, SIGNAL(sectionEntered(int)), m_frozen, SLOT(_q_selectColumn(int)));
    connect(m_frozenHeader, &QHeaderView::sectionClicked, this,
            [this](int s) { headerClicked(s, QGuiApplication::keyboardModifiers()); });
    m_frozen->setModel(m_model);
    // Sharing the selection model makes a selected row appear selected across the fixed columns as
    // well.
    m_frozen->setSelectionModel(selectionModel());
    m_frozen->setItemDelegate(m_delegate);
    // Without focus or edit triggers this view stays a picture of the cells; keys keep going to
    // the grid and editors open there.
    m_frozen->setFocusPolicy(Qt::NoFocus);
    m_frozen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_frozen->verticalHeader()->hide();
    m_frozen->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Its rows take the grid's height, also below what its font would ask for (a font set on
    // the window after the grid was made): else the fixed cells drift off their rows.
    m_frozen->verticalHeader()->setMinimumSectionSize(1);
    m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setFrameStyle(QFrame::NoFrame);
    m_frozen->setWordWrap(false);
    // Mouse events on the fixed cells arrive in DataGrid::eventFilter instead of changing the
    // selection here.
    m_frozen->viewport()->installEventFilter(this);
    m_frozen->hide();
    // Tied both ways, so that a wheel turn over the fixed columns scrolls the grid too. It does
    // not loop: setting a scroll bar to the value it already has sends no signal.
    connect(m_frozen->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, m_frozen->verticalScrollBar(),
            &QAbstractSlider::setValue);
    // Only the fixed columns matter to this view. Its width is the sum of theirs, so it is placed
    // again after each change.
    connect(m_header, &QHeaderView::sectionResized, this, [this](int col, int, int size) {
        if (col < m_model->fixedCols) {
            m_frozen->setColumnWidth(col, size);
            placeFrozen();
        }
    });
    connect(verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int row, int, int size) { m_frozen->setRowHeight(row, size); });
    // Which columns the fixed views hide depends on the column count, so it is worked out again
    // whenever columns come or go.
    connect(m_model, &QAbstractItemModel::columnsInserted, this, [this] { updateFrozen(); });
    // New rows take each view's default height: the fixed columns' may be an older one.
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        syncFixedRows(m_frozen, first, last);
        syncFixedRows(m_frozenRight, first, last);
    });
    connect(m_model, &QAbstractItemModel::columnsRemoved, this, [this] { updateFrozen(); });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { updateFrozen(); });
    setupFrozenRight();
}

void DataGrid::setupFrozenRight() {
    // The right fixed columns: a view like the left one, laid on the grid's right edge while
    // the grid is wider than its window.
    m_frozenRight = new QTableView(this);
    m_frozenRight->setObjectName(QStringLiteral("frozenRightColumns"));
    m_frozenRightHeader = new DataGridHeader(this);
    m_frozenRight->setHorizontalHeader(m_frozenRightHeader);
    disconnect(m_frozenRightHeader, SIGNAL(sectionPressed(int)), m_frozenRight, SLOT(selectColumn(int)));
    disconnect(m_frozenRightHeader, SIGNAL(sectionEntered(int)), m_frozenRight, SLOT(_q_selectColumn(int)));
    connect(m_frozenRightHeader, &QHeaderView::sectionClicked, this,
            [this](int s) { headerClicked(s, QGuiApplication::keyboardModifiers()); });
    m_frozenRight->setModel(m_model);
    m_frozenRight->setSelectionModel(selectionModel());
    m_frozenRight->setItemDelegate(m_delegate);
    m_frozenRight->setFocusPolicy(Qt::NoFocus);
    m_frozenRight->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_frozenRight->verticalHeader()->hide();
    m_frozenRight->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_frozenRight->verticalHeader()->setMinimumSectionSize(1);
    m_frozenRight->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozenRight->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozenRight->setFrameStyle(QFrame::NoFrame);
    m_frozenRight->setWordWrap(false);
    m_frozenRight->viewport()->installEventFilter(this);
    m_frozenRight->hide();
    // One way only: this view follows the grid's vertical position.
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, m_frozenRight->verticalScrollBar(),
            &QAbstractSlider::setValue);
    // Widening a column can make the grid overflow its window, which decides whether this view is
    // shown at all; so it is updated and not just placed.
    connect(m_header, &QHeaderView::sectionResized, this, [this](int col, int, int size) {
        if (col >= m_model->cols - m_model->fixedRight) {
            m_frozenRight->setColumnWidth(col, size);
            updateFrozenRight();
        }
    });
    connect(verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int row, int, int size) { m_frozenRight->setRowHeight(row, size); });
    // The scroll range tells whether the grid is wider than its window, so a resized window or
    // hidden column can switch the view on or off here.
    connect(horizontalScrollBar(), &QAbstractSlider::rangeChanged, this, [this] { updateFrozenRight(); });
}

// Pixels covered on the right, 0 while the overlay is not shown. Hidden columns take no room.
int DataGrid::FrozenRightWidth() const {
    if (!m_frozenRight || !m_frozenRight->isVisible()) return 0;
    int w = 0;
    // Where both fixed groups would overlap, the left one wins: with 4 columns, fixedCols 3 and
    // fixedRight 3 the right group starts at max(1, 3) = 3 and holds one column.
    const int first =
        std::max(m_model->cols - m_model->fixedRight, std::min(m_model->fixedCols, m_model->cols));
    for (int c = first; c < m_model->cols; ++c)
        if (!isColumnHidden(c)) w += columnWidth(c);
    return w;
}

void DataGrid::updateFrozenRight() {
    if (!m_frozenRight) return;
    const int first =
        std::max(m_model->cols - m_model->fixedRight, std::min(m_model->fixedCols, m_model->cols));
    // Only when some column scrolls beside the fixed ones and the grid is wider than its
    // window (else the columns stand where they are, at the end of the grid).
    const bool on = m_model->fixedRight > 0 && first < m_model->cols &&
                    first > std::min(m_model->fixedCols, m_model->cols) &&
                    horizontalScrollBar()->maximum() > 0;
    // Heights and widths are copied before the view is shown, also when it stays hidden, so that
    // it is right when it next appears.
    syncFixedRows(m_frozenRight);
    for (int c = 0; c < m_model->cols; ++c) {
        // The view carries all columns of the model; the ones outside its group are hidden,
        // together with those hidden in the grid.
        m_frozenRight->setColumnHidden(c, c < first || isColumnHidden(c));
        if (c >= first) m_frozenRight->setColumnWidth(c, columnWidth(c));
    }
    // Must come before placing, because placeFrozenRight does nothing for a view that is not
    // visible.
    m_frozenRight->setVisible(on);
    placeFrozenRight();
}

void DataGrid::placeFrozenRight() {
    if (!m_frozenRight || !m_frozenRight->isVisible() || m_placingFrozenRight) return;
    // Changing the geometry or scroll position can lead back here through signals; the flag stops
    // that round.
    m_placingFrozenRight = true;
    const bool title = !m_header->isHidden();
    m_frozenRightHeader->setVisible(title);
    if (title) m_frozenRightHeader->setFixedHeight(m_header->height());
    const int w = FrozenRightWidth();
    // Right-aligned inside the frame: a frame of 1, a viewport 600 wide and w = 150 give x = 1 +
    // 600 - 150 = 451. The title's height is added because the view shows its own header above the
    // cells.
    m_frozenRight->setGeometry(frameWidth() + viewport()->width() - w, frameWidth(), w,
                               viewport()->height() + (title ? m_header->height() : 0));
    // Set after the geometry, since the range of the view's scroll bar depends on its height and a
    // value outside the range would be cut.
    m_frozenRight->verticalScrollBar()->setValue(verticalScrollBar()->value());
    m_frozenRight->raise();
    m_placingFrozenRight = false;
}

int DataGrid::FrozenWidth() const {
    if (!m_frozen || !m_frozen->isVisible()) return 0;
    int w = 0;
    for (int c = 0; c < std::min(m_model->fixedCols, m_model->cols); ++c)
        if (!isColumnHidden(c)) w += columnWidth(c);
    return w;
}

// A fixed-column view takes the grid's row heights row for row. Its default height is set
// only when it differs: setting it sizes every row of the view to it, and the rows the grid
// sized to their contents would then stand at another height than the grid's own.
void DataGrid::syncFixedRows(QTableView* v, int first, int last) {
    if (!v) return;
    QHeaderView* mine = verticalHeader();
    QHeaderView* theirs = v->verticalHeader();
    // Setting a new default height resizes the view's rows, so whatever range was asked for, all
    // rows are then compared again; last = -1 stands for all.
    if (theirs->defaultSectionSize() != mine->defaultSectionSize()) {
        theirs->setDefaultSectionSize(mine->defaultSectionSize());
        first = 0;
        last = -1;
    }
    // Each header learns of added or removed rows in its own turn, so the counts can differ for a
    // moment; only rows both know are touched. For first = 5 and last = 7, n is at most 8 and rows
    // 5 to 7 are compared.
    const int n = last < 0 ? std::min(mine->count(), theirs->count())
                           : std::min({last + 1, mine->count(), theirs->count()});
    for (int r = std::max(first, 0); r < n; ++r)
        if (theirs->sectionSize(r) != mine->sectionSize(r)) theirs->resizeSection(r, mine->sectionSize(r));
}

void DataGrid::updateFrozen() {
    // Done first and even without a left view, so one call to updateFrozen refreshes both sides.
    updateFrozenRight();
    if (!m_frozen) return;
    const int fc = std::min(m_model->fixedCols, m_model->cols);
    // Only when some column scrolls beside the fixed ones.
    const bool on = fc > 0 && fc < m_model->cols;
    syncFixedRows(m_frozen);
    for (int c = 0; c < m_model->cols; ++c) {
        m_frozen->setColumnHidden(c, c >= fc || isColumnHidden(c));
        if (c < fc) m_frozen->setColumnWidth(c, columnWidth(c));
    }
    m_frozen->setVisible(on);
    placeFrozen();
}

void DataGrid::placeFrozen() {
    // Both sides are placed together, so the resize and geometry handlers need to call only this
    // method.
    placeFrozenRight();
    if (!m_frozen || !m_frozen->isVisible() || m_placingFrozen) return;
    // Guards against coming back here through the signals that the new geometry sets off.
    m_placingFrozen = true;
    const bool title = !m_header->isHidden();
    m_frozenHeader->setVisible(title);
    if (title) m_frozenHeader->setFixedHeight(m_header->height());
    m_frozen->setGeometry(frameWidth(), frameWidth(), FrozenWidth(),
                          viewport()->height() + (title ? m_header->height() : 0));
    m_frozen->verticalScrollBar()->setValue(verticalScrollBar()->value());
    m_frozen->raise();
    m_placingFrozen = false;
}

void DataGrid::resizeEvent(QResizeEvent* e) {
    QTableView::resizeEvent(e);
    placeFrozen();
}

// Qt calls this when header sizes, scroll bars or margins change, which moves the viewport even
// when the grid itself keeps its size.
void DataGrid::updateGeometries() {
    QTableView::updateGeometries();
    placeFrozen();
}

void DataGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
    // The base class treats the full viewport as visible and knows nothing of the overlays, so the
    // cell may still lie under one; the rest corrects that.
    QTableView::scrollTo(index, hint);
    // a cell beside the fixed columns is not left under them
    if (!index.isValid() || index.column() < m_model->fixedCols) return;
    const int frozen = FrozenWidth();
    const QRect r = visualRect(index);
    if (frozen > 0 && r.left() < frozen) {
        // The horizontal scroll bar counts in pixels, as set in the constructor, so the hidden
        // part can be subtracted directly: with 120 covered and the cell at 100 the grid moves
        // back by 20.
        QScrollBar* h = horizontalScrollBar();
        h->setValue(h->value() - (frozen - r.left()));
    }
    // nor under the right fixed columns
    const int right = FrozenRightWidth();
    if (right > 0 && index.column() < m_model->cols - m_model->fixedRight) {
        // Read again because the step above may have scrolled. With a viewport of 600 and 150
        // covered, limit is 450; a cell ending at 479 needs a move of 30.
        const QRect rr = visualRect(index);
        const int limit = viewport()->width() - right;
        if (rr.right() >= limit) {
            QScrollBar* h = horizontalScrollBar();
            // The move is capped at the cell's distance from the left fixed columns, so a cell
            // wider than the gap keeps its left edge in sight.
            h->setValue(h->value() + std::min(rr.right() + 1 - limit, std::max(0, rr.left() - frozen)));
        }
    }
}

bool DataGrid::eventFilter(QObject* watched, QEvent* event) {
    QTableView* fixedView = m_frozen && watched == m_frozen->viewport()             ? m_frozen
                            : m_frozenRight && watched == m_frozenRight->viewport() ? m_frozenRight
                                                                                    : nullptr;
    if (!fixedView) return QTableView::eventFilter(watched, event);
    // The fixed columns' clicks: ClickCell, DblClick and check boxes; the current cell stays.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(event);
        const QModelIndex i = fixedView->indexAt(me->position().toPoint());
        // Clicks beside the cells and with other buttons are swallowed too, so the fixed view does
        // not handle them on its own.
        if (!i.isValid() || me->button() != Qt::LeftButton) return true;
        const int c = i.column(), r = gridRowOf(i);
        if (event->type() == QEvent::MouseButtonPress) {
            m_pressCol = c;
            m_pressRow = r;
            fixedCellPressed(c, r);
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            // DblClick and ClickCell take the row first and the column second.
            ZYN_ACT(if (DblClick) DblClick(r, c));
        } else if (c == m_pressCol && r == m_pressRow) {
            // The box changes before ClickCell runs, so the handler sees the new state. A click
            // counts only when press and release hit the same cell.
            if (HasCheckBox(c, r)) toggleCheckBox(c, r);
            ZYN_ACT(if (ClickCell) ClickCell(r, c));
        }
        return true;
    }
    default:
        return false;
    }
}

DataGrid::~DataGrid() = default;

void DataGrid::report(const char* what) const {
    // The text of an exception is plain bytes, read here in the system's local encoding.
    dialogs().message(
        QStringLiteral("The grid could not complete the entry: %1").arg(QString::fromLocal8Bit(what)),
        MsgKind::Error);
}

// ---- coordinates ----

QModelIndex DataGrid::indexOf(int ACol, int ARow) const {
    // The title row belongs to the header and has no model index. With one title row, grid row 3
    // is model row 2.
    if (!m_model->inside(ACol, ARow) || ARow < m_model->fixedRows) return QModelIndex();
    return m_model->index(ARow - m_model->fixedRows, ACol);
}

// The reverse of indexOf; -1 stands for no cell.
int DataGrid::gridRowOf(const QModelIndex& i) const {
    return i.isValid() ? i.row() + m_model->fixedRows : -1;
}

// The stored fixed counts may be larger than the grid. Here they are cut so that both groups fit
// without overlap: with 4 columns, 3 fixed left and 2 right, the right count becomes 1.
grid::GridShape DataGrid::shape() const {
    grid::GridShape s;
    s.rows = m_model->rows;
    s.cols = m_model->cols;
    s.fixedRows = m_model->fixedRows;
    s.fixedCols = std::min(m_model->fixedCols, m_model->cols);
    s.fixedRightCols = std::min(m_model->fixedRight, m_model->cols - s.fixedCols);
    return s;
}

grid::NavOptions DataGrid::navOptions() const {
    grid::NavOptions o;
    o.enter = m_enter;
    o.tabCells = TabCells();
    o.tabLeavesAtEnd = m_tabLeaves;
    o.skipReadOnly = m_skipReadOnly;
    o.autoAddRow = m_autoAddRow;
    // A page is one row less than fits, so that a row of the old page stays in view: a height of
    // 200 with rows of 20 gives 9. It goes by the default height, not by rows sized on their own,
    // and is at least 1.
    const int rh = std::max(1, verticalHeader()->defaultSectionSize());
    o.pageRows = std::max(1, viewport()->height() / rh - 1);
    return o;
}

// ---- shape ----

int DataGrid::RowCount() const {
    return m_model->rows;
}

int DataGrid::ColCount() const {
    return m_model->cols;
}

void DataGrid::SetRowCount(int n) {
    // The count includes the title row; negative numbers are taken as 0.
    n = std::max(0, n);
    if (n == m_model->rows) return;
    cancelEdit();
    // applyText compares this number before and after it runs a handler, to notice that cells have
    // moved in between. Every change of shape has to raise it.
    ++m_shapeGen;
    const int fr = m_model->fixedRows;
    // Qt is told about data rows only. Going from 1 to 4 rows under a title row announces model
    // rows 0 to 2; going from 0 to 1 adds just the title row and takes the last branch, with no
    // row signal. The arrays must change between the begin and end calls.
    const int oldData = std::max(0, m_model->rows - fr), newData = std::max(0, n - fr);
    if (newData > oldData) {
        m_model->beginInsertRows(QModelIndex(), oldData, newData - 1);
        m_model->resizeArrays(n, m_model->cols);
        m_model->endInsertRows();
    } else if (newData < oldData) {
        m_model->beginRemoveRows(QModelIndex(), newData, oldData - 1);
        m_model->resizeArrays(n, m_model->cols);
        m_model->endRemoveRows();
    } else {
        m_model->resizeArrays(n, m_model->cols);
    }
    refreshLayout();
}

void DataGrid::SetColCount(int n) {
    n = std::max(0, n);
    if (n == m_model->cols) return;
    cancelEdit();
    ++m_shapeGen;
    const int old = m_model->cols;
    // The settings per column are kept as long as the column count, so an index that is valid for
    // the grid is valid for them. New columns sort as text without regard to case and have no
    // check boxes.
    m_keyFilters.resize(size_t(n));
    m_sortStyles.resize(size_t(n), grid::SortStyle::AlphaNoCase);
    m_checkCols.resize(size_t(n), false);
    if (n > old) {
        m_model->beginInsertColumns(QModelIndex(), old, n - 1);
        m_model->resizeArrays(m_model->rows, n);
        m_model->endInsertColumns();
    } else {
        m_model->beginRemoveColumns(QModelIndex(), n, old - 1);
        m_model->resizeArrays(m_model->rows, n);
        m_model->endRemoveColumns();
    }
    // A key on a removed column would otherwise stay in the list that the next title click builds
    // on.
    std::erase_if(m_sortKeys, [n](const grid::SortKey& k) { return k.col >= n; });
    refreshLayout();
}

void DataGrid::refreshLayout() {
    // The title is shown once there is both a row to hold it and a column to show.
    m_header->setVisible(m_model->fixedRows > 0 && m_model->rows > 0 && m_model->cols > 0);
    updateFrozen();
    if (m_model->cols > 0) Q_EMIT m_model->headerDataChanged(Qt::Horizontal, 0, m_model->cols - 1);
    // the current cell stays within the grid
    const QModelIndex cur = currentIndex();
    // Gives a grid that just got its first cells a current cell, the first one past the left fixed
    // columns, or the last column if all are fixed. NoUpdate makes it current without selecting
    // it.
    if (!cur.isValid() && m_model->rowCount() > 0 && m_model->cols > 0) {
        const int c = std::min(m_model->fixedCols, m_model->cols - 1);
        selectionModel()->setCurrentIndex(m_model->index(0, c), QItemSelectionModel::NoUpdate);
    }
    viewport()->update();
}

int DataGrid::FixedRows() const {
    return m_model->fixedRows;
}

void DataGrid::SetFixedRows(int n) {
    // There is at most one title row.
    n = std::clamp(n, 0, 1);
    if (n == m_model->fixedRows) return;
    cancelEdit();
    ++m_shapeGen;
    // Column widths and hidden columns outlive the change.
    std::vector<int> widths;
    std::vector<bool> hidden;
    for (int c = 0; c < m_model->cols; ++c) {
        widths.push_back(columnWidth(c));
        hidden.push_back(isColumnHidden(c));
    }
    // A full reset is needed because every cell's model row shifts by one when row 0 moves between
    // the header and the body.
    m_model->beginResetModel();
    m_model->fixedRows = n;
    // With a cell source the title row is the only one with text slots, so they are added or taken
    // away along with it.
    if (m_model->sourced()) m_model->text.resize(size_t(m_model->textRows(m_model->rows)) * size_t(m_model->cols));
    for (int r = 0; r < m_model->rows; ++r)
        for (int c = 0; c < m_model->cols; ++c) {
            quint8& s = m_model->state[m_model->at(c, r)];
            // The row that becomes the title loses the box its column gave it, and a row that
            // becomes data gets one if its column has boxes.
            if (r < n)
                s &= quint8(~CheckBit);
            else if (m_model->newState(c, r))
                s |= CheckBit;
        }
    m_model->endResetModel();
    for (int c = 0; c < m_model->cols; ++c) {
        setColumnWidth(c, widths[size_t(c)]);
        setColumnHidden(c, hidden[size_t(c)]);
    }
    refreshLayout();
}

int DataGrid::FixedCols() const {
    return m_model->fixedCols;
}

void DataGrid::SetFixedCols(int n) {
    // No upper limit is applied here; the code that uses the count cuts it to the number of
    // columns. The setting therefore holds when columns are added later.
    m_model->fixedCols = std::max(0, n);
    // An editor must not stay open over a cell that has just become fixed, as it would lie under
    // the overlay.
    if (IsEditing() && IsFixedCell(m_editCol, m_editRow)) cancelEdit();
    m_model->allChanged();
    updateFrozen();
    viewport()->update();
}

int DataGrid::FixedRightCols() const {
    return m_model->fixedRight;
}

void DataGrid::SetFixedRightCols(int n) {
    // As with the left count, a number above the column count is kept and cut where it is used.
    m_model->fixedRight = std::max(0, n);
    if (IsEditing() && IsFixedCell(m_editCol, m_editRow)) cancelEdit();
    m_model->allChanged();
    updateFrozenRight();
    viewport()->update();
}

// The title row counts as fixed in every column.
bool DataGrid::IsFixedCell(int ACol, int ARow) const {
    return ARow < m_model->fixedRows || m_model->fixedCol(ACol);
}

QString DataGrid::Cells(int ACol, int ARow) const {
    // Outside the grid the answer is a null string, so callers may ask with -1 when there is no
    // current cell.
    if (!m_model->inside(ACol, ARow)) return QString();
    return m_model->textOf(ACol, ARow);
}

// Stores without any check and without CellsChanged; SetCellValidated is the way that runs both.
// Nothing happens for a cell whose text comes from the source.
void DataGrid::SetCells(int ACol, int ARow, const QString& text) {
    if (!m_model->inside(ACol, ARow)) return;
    QString* t = m_model->textSlot(ACol, ARow);
    // A null and an empty string compare equal in Qt, so the null state is compared too; a cell
    // can change from one to the other.
    if (!t || (*t == text && t->isNull() == text.isNull())) return;
    *t = text;
    m_model->cellChanged(ACol, ARow);
}

void DataGrid::SetCellSource(std::function<QString(int ACol, int ARow)> source) {
    cancelEdit();
    // The title row's texts stay; the others are the source's from now on (or empty again).
    const size_t titles = std::min(m_model->text.size(), size_t(m_model->fixedRows) * size_t(m_model->cols));
    m_cellSource = std::move(source);
    // textRows now answers for the new source. With 10 rows, 3 columns and a title row the array
    // goes from 30 texts to 3; taking the source away makes it 30 again with the first 3 kept.
    std::vector<QString> text(size_t(m_model->textRows(m_model->rows)) * size_t(m_model->cols));
    std::move(m_model->text.begin(), m_model->text.begin() + std::ptrdiff_t(std::min(titles, text.size())), text.begin());
    m_model->text = std::move(text);
    m_model->allChanged();
    viewport()->update();
}

QString DataGrid::DisplayCells(int ACol, int ARow) const {
    if (!m_model->inside(ACol, ARow)) return QString();
    const QString raw = m_model->textOf(ACol, ARow);
    if (IsFixedCell(ACol, ARow)) return raw;
    // With neither a format nor an event there is nothing to decide, so the text is not parsed at
    // all; this runs for every cell painted.
    if (m_floatFormat.isEmpty() && !GetFloatFormat) return raw;
    // A cell holding a number is shown in the grid's format unless the window says otherwise.
    QString fmt = m_floatFormat;
    bool isFloat = grid::ParseNumber(raw).has_value();
    // The event may change both values: clearing isFloat shows a cell's digits as stored, and
    // another fmt applies to this one cell.
    ask(GetFloatFormat, ACol, ARow, isFloat, fmt);
    if (isFloat && !fmt.isEmpty()) return grid::DisplayText(raw, fmt);
    return raw;
}

bool DataGrid::SetCellValidated(int ACol, int ARow, const QString& text) {
    // Fixed cells are refused, but the read-only state is not looked at, so code can fill a cell
    // that the user may not edit.
    if (!m_model->inside(ACol, ARow) || IsFixedCell(ACol, ARow)) return false;
    QString value;
    // Passing false for fromEditor means that text equal to the cell's is checked and stored like
    // any other instead of taking the short way.
    return applyText(ACol, ARow, text, false, value) == Outcome::Taken;
}

void DataGrid::SetColumnHeaders(const QStringList& captions) {
    // A grid without rows yet gets its title row now, so that the captions stay.
    if (m_model->rows < m_model->fixedRows) SetRowCount(m_model->fixedRows);
    if (m_model->rows == 0) return;
    for (int c = 0; c < std::min<int>(m_model->cols, int(captions.size())); ++c)
        if (QString* t = m_model->textSlot(c, 0)) *t = captions[c];
    if (m_model->cols > 0) Q_EMIT m_model->headerDataChanged(Qt::Horizontal, 0, m_model->cols - 1);
    if (m_model->fixedRows == 0) m_model->allChanged();
}

void DataGrid::InsertRows(int ARow, int count) {
    const int fr = m_model->fixedRows;
    // Rows cannot go above the title or past the end; a position too high appends. Inserting 2
    // rows at grid row 3 under a title row announces model rows 2 and 3.
    ARow = std::clamp(ARow, fr, std::max(fr, m_model->rows));
    if (count <= 0) return;
    // A grid still without its title row gets it first, so that the new rows do not become the
    // title.
    if (m_model->rows < fr) SetRowCount(fr);
    cancelEdit();
    ++m_shapeGen;
    const int cols = m_model->cols;
    m_model->beginInsertRows(QModelIndex(), ARow - fr, ARow - fr + count - 1);
    const size_t pos = size_t(ARow) * size_t(cols);
    // A cell source answers for the new rows by number, so only the states need new entries then.
    if (!m_model->sourced())
        m_model->text.insert(m_model->text.begin() + std::ptrdiff_t(pos), size_t(count) * size_t(cols), QString());
    m_model->state.insert(m_model->state.begin() + std::ptrdiff_t(pos), size_t(count) * size_t(cols),
                          quint8(0));
    m_model->rows += count;
    if (m_model->sourced()) m_model->text.resize(size_t(m_model->textRows(m_model->rows)) * size_t(cols));
    for (int r = ARow; r < ARow + count; ++r)
        for (int c = 0; c < cols; ++c)
            m_model->state[m_model->at(c, r)] = m_model->newState(c, r);
    if (!m_model->looks.isEmpty()) {
        // The row is part of the key, so each look is filed again: after 2 rows are put in at row
        // 3, a look on row 5 moves to 7 and one on row 2 stays. A second table is filled because
        // moving keys in place could overwrite an entry not yet moved.
        QHash<quint64, CellLook> moved;
        for (auto it = m_model->looks.cbegin(); it != m_model->looks.cend(); ++it) {
            const int r = int(it.key() >> 32), c = int(it.key() & 0xffffffffu);
            moved.insert(lookKey(c, r >= ARow ? r + count : r), it.value());
        }
        m_model->looks = std::move(moved);
    }
    m_model->endInsertRows();
    refreshLayout();
}

void DataGrid::RemoveRows(int ARow, int count) {
    const int fr = m_model->fixedRows;
    // The part of the range that covers the title row is cut off: rows 0 to 2 under one title row
    // become rows 1 and 2. The title itself is never removed here.
    if (ARow < fr) {
        count -= fr - ARow;
        ARow = fr;
    }
    count = std::min(count, m_model->rows - ARow);
    if (count <= 0) return;
    cancelEdit();
    ++m_shapeGen;
    const int cols = m_model->cols;
    m_model->beginRemoveRows(QModelIndex(), ARow - fr, ARow - fr + count - 1);
    const auto from = std::ptrdiff_t(size_t(ARow) * size_t(cols)),
               n = std::ptrdiff_t(size_t(count) * size_t(cols));
    if (!m_model->sourced()) m_model->text.erase(m_model->text.begin() + from, m_model->text.begin() + from + n);
    m_model->state.erase(m_model->state.begin() + from, m_model->state.begin() + from + n);
    m_model->rows -= count;
    if (!m_model->looks.isEmpty()) {
        QHash<quint64, CellLook> moved;
        for (auto it = m_model->looks.cbegin(); it != m_model->looks.cend(); ++it) {
            const int r = int(it.key() >> 32), c = int(it.key() & 0xffffffffu);
            // Looks of removed rows go, and those below move up by count; otherwise they would
            // colour the rows that take their place.
            if (r >= ARow && r < ARow + count) continue;
            moved.insert(lookKey(c, r >= ARow + count ? r - count : r), it.value());
        }
        m_model->looks = std::move(moved);
    }
    m_model->endRemoveRows();
    refreshLayout();
}

void DataGrid::ClearRows(int ARow, int count) {
    // Starts from row 0, so the title row can be emptied too. Boxes, read-only marks and looks
    // stay; texts and ticks go. CellsChanged is not raised.
    for (int r = std::max(ARow, 0); r < std::min(ARow + count, m_model->rows); ++r)
        for (int c = 0; c < m_model->cols; ++c) {
            if (QString* t = m_model->textSlot(c, r)) t->clear();
            m_model->state[m_model->at(c, r)] &= quint8(~CheckedBit);
        }
    if (IsEditing() && m_editRow >= ARow && m_editRow < ARow + count) cancelEdit();
    m_model->allChanged();
}

void DataGrid::ClearNormalCells() {
    for (int r = m_model->fixedRows; r < m_model->rows; ++r)
        for (int c = 0; c < m_model->cols; ++c)
            if (QString* t = m_model->textSlot(c, r); t && !m_model->fixedCol(c)) t->clear();
    cancelEdit();
    m_model->allChanged();
}

void DataGrid::Clear() {
    cancelEdit();
    // Everything goes, the captions included. Read-only marks are lost as well because each state
    // is built anew below, while column settings such as check box columns and sort styles stay.
    for (QString& t : m_model->text)
        t.clear();
    m_model->looks.clear();
    for (int r = 0; r < m_model->rows; ++r)
        for (int c = 0; c < m_model->cols; ++c)
            m_model->state[m_model->at(c, r)] = m_model->newState(c, r);
    // One empty data row is left, so there is still a cell to type into.
    SetRowCount(m_model->fixedRows + 1);
    m_model->allChanged();
}

void DataGrid::AutoNumberCol(int ACol) {
    if (ACol < 0 || ACol >= m_model->cols) return;
    // The numbers start at 1 in the first data row and are plain texts: rows inserted or removed
    // later do not renumber them.
    for (int r = m_model->fixedRows; r < m_model->rows; ++r)
        if (QString* t = m_model->textSlot(ACol, r)) *t = QString::number(r - m_model->fixedRows + 1);
    m_model->allChanged();
}

int DataGrid::AddRow() {
    InsertRows(m_model->rows, 1);
    // The new row's number in grid coordinates, title row included.
    return m_model->rows - 1;
}

// ---- sizes and look ----

int DataGrid::ColWidths(int ACol) const {
    return columnWidth(ACol);
}

void DataGrid::SetColWidths(int ACol, int width) {
    if (ACol < 0 || ACol >= m_model->cols) return;
    // A width of 0 hides the column's cells; any other holds at least the heading.
    setColumnWidth(ACol, width <= 0 ? 0 : std::max(width, HeadingWidth(ACol)));
}

void DataGrid::SetDefaultColWidth(int width) {
    // Scaled here, while SetColWidths takes its width as it is.
    width = ScaledX(this, width);
    // All three headers get the default, so a column added later starts with the same width in the
    // fixed views.
    m_header->setDefaultSectionSize(width);
    m_frozenHeader->setDefaultSectionSize(width);
    m_frozenRightHeader->setDefaultSectionSize(width);
    for (int c = 0; c < m_model->cols; ++c)
        setColumnWidth(c, std::max(width, HeadingWidth(c)));
}

int DataGrid::HeadingWidth(int ACol) const {
    // 0 means that the column has no heading to make room for.
    if (ACol < 0 || ACol >= m_model->cols || m_model->fixedRows <= 0 || m_model->rows <= 0) return 0;
    const QString t = m_model->headerData(ACol, Qt::Horizontal, Qt::DisplayRole).toString();
    if (t.trimmed().isEmpty()) return 0;
    const QFontMetrics fm(m_header->font());
    int w = 0;
    // Measures each line of the caption by itself: lines of 40 and 65 pixels with a margin of 4
    // need 65 + 2 * 4 = 73.
    for (const QString& line : QString(t).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(u'\n'))
        w = std::max(w, fm.horizontalAdvance(line));
    return w + 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, m_header);
}

void DataGrid::fitHeadings() {
    // Cleared first, so a caption changed from now on can ask for another pass.
    m_fitHeadingsPending = false;
    for (int c = 0; c < m_model->cols; ++c) {
        // A width of 0 is how SetColWidths hides a column; fitting it would bring it back.
        if (isColumnHidden(c) || columnWidth(c) <= 0) continue;
        const int need = HeadingWidth(c);
        // Only ever widens, so a column the caller made wider keeps its width.
        if (need > columnWidth(c)) setColumnWidth(c, need);
    }
}

void DataGrid::scheduleFitHeadings() {
    // Filling many captions sends one signal after another; the flag turns them into a single pass
    // once control is back in the event loop.
    if (m_fitHeadingsPending) return;
    m_fitHeadingsPending = true;
    QTimer::singleShot(0, this, [this] { fitHeadings(); });
}

bool DataGrid::event(QEvent* e) {
    // The font and the style decide how wide a heading is, and both may still change until the
    // grid is first shown.
    if (e->type() == QEvent::FontChange || e->type() == QEvent::Show || e->type() == QEvent::StyleChange)
        fitHeadings();
    return QTableView::event(e);
}

void DataGrid::SetHeaderHeight(int height) {
    if (height > 0) {
        // Scaled to the font, and tall enough for every line of the headings.
        int lines = 1;
        // Counts the lines of the captions as they are now, so a caption with more lines that is
        // set later needs another call.
        for (int c = 0; c < m_model->cols; ++c)
            lines = std::max<int>(lines, int(m_model->headerData(c, Qt::Horizontal, Qt::DisplayRole)
                                                 .toString()
                                                 .replace(QLatin1String("\r\n"), QLatin1String("\n"))
                                                 .count(u'\n')) + 1);
        const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, m_header);
        // The larger of the two wishes wins: a scaled height of 25 against two lines of 16 with
        // margins of 4 gives max(25, 40) = 40.
        height = std::max(ScaledY(this, height), lines * QFontMetrics(m_header->font()).height() + 2 * margin);
        m_header->setFixedHeight(height);
    } else {
        // setFixedHeight set both limits, so both must be released for the header to size itself
        // again.
        m_header->setMinimumHeight(0);
        m_header->setMaximumHeight(QWIDGETSIZE_MAX);
    }
    placeFrozen();
}

int DataGrid::HeaderHeight() const {
    // A header not on screen has no useful height yet, so its wish is returned instead.
    return m_header->isVisible() ? m_header->height() : m_header->sizeHint().height();
}

void DataGrid::AutoSizeColumns(bool doFixedCols, int padding) {
    const QFontMetrics fm(font());
    const QFontMetrics hfm(m_header->font());
    const int hmargin = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, m_header);
    const int check = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) + 6;
    for (int c = 0; c < m_model->cols; ++c) {
        // Hidden columns are passed over, and fixed ones unless asked for.
        if (isColumnHidden(c) || (m_model->fixedCol(c) && !doFixedCols)) continue;
        int w = 0;
        for (int r = 0; r < m_model->rows; ++r) {
            const bool title = r < m_model->fixedRows;
            // Data cells are measured as shown, after number formatting. Every row is visited, so
            // with a cell source or a format event each cell of the column is asked for.
            const QString t = title ? Cells(c, r) : DisplayCells(c, r);
            int tw = 0;
            if (title) {
                for (const QString& line :
                     QString(t).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(u'\n'))
                    tw = std::max(tw, hfm.horizontalAdvance(line) + hmargin);
            } else {
                tw = fm.horizontalAdvance(t);
            }
            // Leaves room for the tick box beside the text.
            if (m_model->state[m_model->at(c, r)] & CheckBit) tw += check;
            w = std::max(w, tw);
        }
        setColumnWidth(c,
                       w + padding + 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this));
    }
}

void DataGrid::AutoSizeRows() {
    resizeRowsToContents();
    // The rows now have heights of their own, which the fixed views have to copy to stay level.
    updateFrozen();
}

void DataGrid::SetStretchLastColumn(bool on) {
    m_header->setStretchLastSection(on);
}

void DataGrid::HideColumn(int ACol) {
    // An editor in a hidden column could be neither seen nor left, so its edit is dropped.
    if (IsEditing() && m_editCol == ACol) cancelEdit();
    setColumnHidden(ACol, true);
    updateFrozen();
}

void DataGrid::UnHideColumn(int ACol) {
    setColumnHidden(ACol, false);
    updateFrozen();
}

bool DataGrid::IsHiddenColumn(int ACol) const {
    return isColumnHidden(ACol);
}

void DataGrid::SetScrollBars(ScrollBars sb) {
    m_scrollBars = sb;
    applyScrollBars();
}

void DataGrid::applyScrollBars() {
    const bool v = m_scrollBars == ScrollBars::Vertical || m_scrollBars == ScrollBars::Both;
    const bool h = m_scrollBars == ScrollBars::Horizontal || m_scrollBars == ScrollBars::Both;
    setVerticalScrollBarPolicy(v ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void DataGrid::SetBanding(bool on, const QColor& primary, const QColor& secondary) {
    // lookOf applies the two colours in turn, the first data row getting the primary one. Fixed
    // cells and looks set on a cell come out on top.
    m_banding = on;
    m_band1 = primary;
    m_band2 = secondary;
    viewport()->update();
}

void DataGrid::FollowWidthsOf(DataGrid* leader, std::function<int(int)> width) {
    if (!leader || !width) return;
    // Any resized column of the leader sets all widths of this grid again by asking the rule. Each
    // call adds a rule beside earlier ones and does not replace them. The connection ends when
    // either grid is destroyed.
    auto apply = [this, width] {
        for (int c = 0; c < m_model->cols; ++c) {
            try {
                setColumnWidth(c, std::max(0, width(c)));
            } catch (...) {
                // a width rule that fails leaves the column as it is
            }
        }
    };
    connect(leader->horizontalHeader(), &QHeaderView::sectionResized, this, apply);
    apply();
}

void DataGrid::SetCellLook(int ACol, int ARow, const CellLook& look) {
    if (!m_model->inside(ACol, ARow)) return;
    // Replaces an earlier look of the cell. Unset colours in it leave the grid's own in place, as
    // lookOf tests them one by one.
    m_model->looks.insert(lookKey(ACol, ARow), look);
    m_model->cellChanged(ACol, ARow);
}

void DataGrid::ClearCellLook(int ACol, int ARow) {
    if (m_model->looks.remove(lookKey(ACol, ARow))) m_model->cellChanged(ACol, ARow);
}

void DataGrid::SetDefaultAlignment(Qt::Alignment a) {
    // Only the horizontal part is kept; cellData centres the cells vertically.
    m_defaultAlign = a & Qt::AlignHorizontal_Mask;
    viewport()->update();
}

void DataGrid::SetSelectionColors(const QColor& background, const QColor& text) {
    // Kept in two places: lookOf reads the members, while anything the style paints by itself uses
    // the palette.
    m_selBkg = background;
    m_selText = text;
    QPalette pal = palette();
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::Highlight, background);
        pal.setColor(group, QPalette::HighlightedText, text);
    }
    setPalette(pal);
}

void DataGrid::SetActiveCellColor(const QColor& c) {
    // Takes effect only while whole rows are selected, to mark the current cell within its row.
    m_activeCell = c;
    viewport()->update();
}

QColor DataGrid::SelectionColor() const {
    return m_selBkg;
}

QColor DataGrid::SelectionTextColor() const {
    return m_selText;
}

QColor DataGrid::ActiveCellColor() const {
    return m_activeCell;
}

CellLook DataGrid::lookOf(int ACol, int ARow, bool selected) const {
    // While one cell is painted Qt asks for background, text colour and font separately. The cache
    // lets GetCellColor run once for them; it is used only during painting because looks may
    // change at other times.
    if (m_painting && m_lookCache.col == ACol && m_lookCache.row == ARow && m_lookCache.selected == selected)
        return m_lookCache.look;
    // Built in layers, each over the last: palette, then fixed, banding or base colour, then the
    // cell's own look, then the event. For a selected cell the selection colours replace the own
    // look.
    CellLook L;
    L.Font = font();
    const bool fixed = IsFixedCell(ACol, ARow);
    L.FontColor = palette().color(QPalette::Text);
    if (fixed) {
        L.Brush = GridColors::ButtonFace();
    } else if (m_banding) {
        L.Brush = ((ARow - m_model->fixedRows) % 2 == 0) ? m_band1 : m_band2;
    } else {
        L.Brush = palette().color(QPalette::Base);
    }
    if (!selected) {
        const auto it = m_model->looks.constFind(lookKey(ACol, ARow));
        if (it != m_model->looks.cend()) {
            if (it->Brush.isValid()) L.Brush = it->Brush;
            if (it->FontColor.isValid()) L.FontColor = it->FontColor;
            // Font properties that the look leaves unset are taken from the grid's font, so a look
            // that asks only for bold keeps family and size.
            L.Font = it->Font.resolve(L.Font);
        }
    } else {
        L.Brush = m_selBkg;
        L.FontColor = m_selText;
        if (m_rowSelect && m_activeCell.isValid() && ACol == Col() && ARow == Row()) L.Brush = m_activeCell;
    }
    // Runs last and sees the result so far, so it can change one part and leave the rest.
    ask(GetCellColor, ARow, ACol, selected, L);
    if (m_painting) m_lookCache = {ACol, ARow, selected, L};
    return L;
}

// The one place that answers the model's roles, for data cells and for the title's alignment. The
// colours given are those of an unselected cell; the selected look is put in by the delegate's
// initStyleOption.
QVariant DataGrid::cellData(int ACol, int ARow, int role) const {
    if (!m_model->inside(ACol, ARow)) return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return DisplayCells(ACol, ARow);
    case Qt::EditRole:
        return Cells(ACol, ARow);
    case Qt::TextAlignmentRole: {
        const bool title = ARow < m_model->fixedRows;
        // a title with a check box keeps its caption clear of the box
        Qt::Alignment h = !title                                                 ? m_defaultAlign
                          : (m_model->state[m_model->at(ACol, ARow)] & CheckBit) ? Qt::AlignRight
                                                                                 : Qt::AlignHCenter;
        // Whatever the event returns, only its horizontal part is used.
        ask(GetAlignment, ARow, ACol, h);
        return QVariant::fromValue(Qt::Alignment((h & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter));
    }
    case Qt::CheckStateRole: {
        const quint8 s = m_model->state[m_model->at(ACol, ARow)];
        if (!(s & CheckBit)) return QVariant();
        return (s & CheckedBit) ? Qt::Checked : Qt::Unchecked;
    }
    case Qt::BackgroundRole:
        return QBrush(lookOf(ACol, ARow, false).Brush);
    case Qt::ForegroundRole:
        return QBrush(lookOf(ACol, ARow, false).FontColor);
    case Qt::FontRole:
        return lookOf(ACol, ARow, false).Font;
    default:
        return QVariant();
    }
}

void DataGrid::paintEvent(QPaintEvent* e) {
    m_painting = true;
    // Emptied for each paint, so nothing from an earlier one shows. The fixed views paint in
    // events of their own and work without the cache.
    m_lookCache = LookCache();
    QTableView::paintEvent(e);
    m_painting = false;
}

// ---- cell state ----

bool DataGrid::ReadOnly(int ACol, int ARow) const {
    return m_model->inside(ACol, ARow) && (m_model->state[m_model->at(ACol, ARow)] & ReadOnlyBit);
}

void DataGrid::SetReadOnly(int ACol, int ARow, bool on) {
    if (!m_model->inside(ACol, ARow)) return;
    quint8& s = m_model->state[m_model->at(ACol, ARow)];
    s = on ? quint8(s | ReadOnlyBit) : quint8(s & ~ReadOnlyBit);
    // An open editor on a cell that becomes read-only is dropped with its text.
    if (on && IsEditing() && m_editCol == ACol && m_editRow == ARow) cancelEdit();
    m_model->cellChanged(ACol, ARow);
}

void DataGrid::AddCheckBox(int ACol, int ARow, bool state) {
    if (!m_model->inside(ACol, ARow)) return;
    quint8& s = m_model->state[m_model->at(ACol, ARow)];
    s = quint8(s | CheckBit);
    s = state ? quint8(s | CheckedBit) : quint8(s & ~CheckedBit);
    m_model->cellChanged(ACol, ARow);
    // The header draws the title's box itself, so it is told to repaint, also while updates are
    // held back.
    if (ARow < m_model->fixedRows) m_header->viewport()->update();
}

void DataGrid::RemoveCheckBox(int ACol, int ARow) {
    if (!m_model->inside(ACol, ARow)) return;
    // Both bits go, so a box added again later does not find an old tick.
    m_model->state[m_model->at(ACol, ARow)] &= quint8(~(CheckBit | CheckedBit));
    m_model->cellChanged(ACol, ARow);
}

bool DataGrid::HasCheckBox(int ACol, int ARow) const {
    return m_model->inside(ACol, ARow) && (m_model->state[m_model->at(ACol, ARow)] & CheckBit);
}

bool DataGrid::GetCheckBoxState(int ACol, int ARow, bool& state) const {
    // state is left as it was when the cell has no box, so callers go by the return value.
    if (!HasCheckBox(ACol, ARow)) return false;
    state = m_model->state[m_model->at(ACol, ARow)] & CheckedBit;
    return true;
}

void DataGrid::SetCheckBoxState(int ACol, int ARow, bool state) {
    if (!HasCheckBox(ACol, ARow)) return;
    quint8& s = m_model->state[m_model->at(ACol, ARow)];
    // Sets the tick silently; CheckBoxChange is raised by toggleCheckBox, for changes made by the
    // user.
    s = state ? quint8(s | CheckedBit) : quint8(s & ~CheckedBit);
    m_model->cellChanged(ACol, ARow);
    if (ARow < m_model->fixedRows) m_header->viewport()->update();
}

void DataGrid::AddCheckBoxColumn(int ACol, bool state) {
    if (ACol < 0 || ACol >= m_model->cols) return;
    // Remembered for rows added later, which start with an unticked box whatever state is passed
    // here.
    m_checkCols[size_t(ACol)] = true;
    for (int r = m_model->fixedRows; r < m_model->rows; ++r) {
        quint8& s = m_model->state[m_model->at(ACol, r)];
        s = quint8(s | CheckBit);
        s = state ? quint8(s | CheckedBit) : quint8(s & ~CheckedBit);
    }
    m_model->allChanged();
}

void DataGrid::RemoveCheckBoxColumn(int ACol) {
    if (ACol < 0 || ACol >= m_model->cols) return;
    m_checkCols[size_t(ACol)] = false;
    // A box in the title row is left alone; it was added with AddCheckBox and goes with
    // RemoveCheckBox.
    for (int r = m_model->fixedRows; r < m_model->rows; ++r)
        m_model->state[m_model->at(ACol, r)] &= quint8(~(CheckBit | CheckedBit));
    m_model->allChanged();
}

void DataGrid::SetCheckBoxColumn(int ACol, bool state) {
    if (ACol < 0 || ACol >= m_model->cols) return;
    for (int r = m_model->fixedRows; r < m_model->rows; ++r) {
        quint8& s = m_model->state[m_model->at(ACol, r)];
        // Cells of the column without a box are passed over. Read-only boxes are changed too.
        if (s & CheckBit) s = state ? quint8(s | CheckedBit) : quint8(s & ~CheckedBit);
    }
    m_model->allChanged();
}

void DataGrid::toggleCheckBox(int ACol, int ARow) {
    bool old = false;
    if (!GetCheckBoxState(ACol, ARow, old)) return;
    // A title box stands for its whole column. It skips the read-only and CanEditCell questions,
    // which are asked only for a single data cell.
    const bool title = ARow < m_model->fixedRows;
    if (!title) {
        if (ReadOnly(ACol, ARow)) return;
        bool can = true;
        ask(CanEditCell, ARow, ACol, can);
        if (!can) return;
    }
    // the whole column's states, to put back when the event fails
    std::vector<quint8> before;
    if (title)
        for (int r = m_model->fixedRows; r < m_model->rows; ++r)
            before.push_back(m_model->state[m_model->at(ACol, r)]);
    SetCheckBoxState(ACol, ARow, !old);
    if (title) SetCheckBoxColumn(ACol, !old);
    // The event comes after the change, so its handler finds the new state in the grid. A failure
    // puts everything back.
    const bool ok = ZYN_ACT(if (CheckBoxChange) CheckBoxChange(ACol, ARow, !old));
    if (!ok && m_model->inside(ACol, ARow)) {
        SetCheckBoxState(ACol, ARow, old);
        // The handler may have added or removed rows before it failed; the saved states fit only
        // if the number of data rows is unchanged.
        if (title && int(before.size()) == m_model->rows - m_model->fixedRows) {
            for (int r = m_model->fixedRows; r < m_model->rows; ++r)
                m_model->state[m_model->at(ACol, r)] = before[size_t(r - m_model->fixedRows)];
            m_model->allChanged();
        }
    }
}

// ---- editing ----

void DataGrid::SetEditing(bool on) {
    m_editing = on;
    if (!on) cancelEdit();
}

bool DataGrid::Editing() const {
    return m_editing;
}

void DataGrid::SetAlwaysEdit(bool on) {
    m_alwaysEdit = on;
    // An editor opens on the current cell when the grid has the focus. Switching off does not
    // close one that is open.
    scheduleAlwaysEdit();
}

void DataGrid::SetEnterAdvance(grid::EnterAdvance a) {
    m_enter = a;
}

void DataGrid::SetTabCells(bool on) {
    m_tabCells = on;
}

bool DataGrid::TabCells() const {
    // Until SetTabCells is called, Tab moves between cells exactly when the grid can be edited.
    return m_tabCells.value_or(m_editing);
}

void DataGrid::SetTabLeavesAtEnd(bool on) {
    m_tabLeaves = on;
}

void DataGrid::SetSkipReadOnly(bool on) {
    m_skipReadOnly = on;
}

void DataGrid::SetAutoAddRow(bool on) {
    m_autoAddRow = on;
}

void DataGrid::SetAutoAdvance(bool on) {
    m_autoAdvance = on;
}

void DataGrid::SetRowDeleteKey(bool on) {
    m_rowDeleteKey = on;
}

void DataGrid::SetValidateAlways(bool on) {
    // When set, leaving an editor with its text unchanged runs the checks as well.
    m_validateAlways = on;
}

bool DataGrid::ValidateAlways() const {
    return m_validateAlways;
}

void DataGrid::SetEditDoneAfterRefusal(bool on) {
    // When set, EditCellDone is also raised for a text that CellValidate has refused.
    m_editDoneAfterRefusal = on;
}

bool DataGrid::EditDoneAfterRefusal() const {
    return m_editDoneAfterRefusal;
}

void DataGrid::SetMaxEditLength(int n) {
    m_maxEditLength = std::max(0, n);
}

void DataGrid::SetColumnKeyFilter(int ACol, const QString& chars) {
    // The filter acts on keys typed into an editor; pasted text and text set by code do not pass
    // through it.
    if (ACol >= 0 && ACol < int(m_keyFilters.size())) m_keyFilters[size_t(ACol)] = chars;
}

QString DataGrid::keyFilterOf(int ACol) const {
    return ACol >= 0 && ACol < int(m_keyFilters.size()) ? m_keyFilters[size_t(ACol)] : QString();
}

void DataGrid::SetComboDownMovesDown(bool on) {
    m_comboDownMoves = on;
}

void DataGrid::SetFloatFormat(const QString& format) {
    m_floatFormat = format;
    viewport()->update();
}

QString DataGrid::FloatFormat() const {
    return m_floatFormat;
}

EditorType DataGrid::editorTypeOf(int ACol, int ARow) const {
    // The default follows from the cell's box; the event may name any other type, with None
    // leaving the cell without an editor.
    EditorType t = HasCheckBox(ACol, ARow) ? EditorType::CheckBox : EditorType::Normal;
    ask(GetEditorType, ACol, ARow, t);
    return t;
}

EditorProps DataGrid::editorPropsOf(int ACol, int ARow) const {
    EditorProps p;
    // The grid's limit comes first, and the event may change it for one cell. 0 means no limit.
    p.MaxLength = m_maxEditLength;
    ask(GetEditorProp, ACol, ARow, p);
    return p;
}

bool DataGrid::cellEditable(int ACol, int ARow) const {
    // The tests that only read the grid come before the events, so no handler is asked about a
    // cell that is ruled out anyway.
    if (!m_editing || !m_model->inside(ACol, ARow) || IsFixedCell(ACol, ARow) || isColumnHidden(ACol))
        return false;
    // A cell with a check box is handled by ticking and never opens a text editor.
    if (m_model->state[m_model->at(ACol, ARow)] & (ReadOnlyBit | CheckBit)) return false;
    bool can = true;
    ask(CanEditCell, ARow, ACol, can);
    if (!can) return false;
    const EditorType t = editorTypeOf(ACol, ARow);
    return t != EditorType::None && t != EditorType::CheckBox;
}

bool DataGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    if (!index.isValid()) return false;
    const int c = index.column(), r = gridRowOf(index);
    // check boxes: the delegate's click and key handling only
    if (HasCheckBox(c, r)) return QTableView::edit(index, trigger, event);
    // One editor at a time; the open one has to be finished first.
    if (IsEditing()) return false;
    // Qt also calls edit() with NoEditTriggers just to pass mouse events to the delegate; those go
    // on to the base class without asking whether the cell may be edited.
    const bool opening =
        trigger != QAbstractItemView::NoEditTriggers && trigger != QAbstractItemView::SelectedClicked;
    if (opening && !cellEditable(c, r)) return false;
    if (trigger == QAbstractItemView::SelectedClicked) return false;
    return QTableView::edit(index, trigger, event);
}

bool DataGrid::ShowInplaceEdit() {
    const QModelIndex cur = currentIndex();
    if (!cur.isValid() || IsEditing()) return IsEditing();
    // AllEditTriggers opens the editor whatever triggers the user has; edit() above still tests
    // the cell itself.
    return edit(cur, QAbstractItemView::AllEditTriggers, nullptr);
}

bool DataGrid::IsEditing() const {
    // m_editor is a guarded pointer, so an editor that Qt has destroyed no longer counts as an
    // edit.
    return !m_editor.isNull();
}

QString DataGrid::EditorText() const {
    if (auto* le = qobject_cast<QLineEdit*>(m_editor.data())) return le->text();
    if (auto* sb = qobject_cast<QSpinBox*>(m_editor.data())) return sb->cleanText();
    // A fixed list with nothing chosen gives an empty string, while an editable one gives whatever
    // stands in its line.
    if (auto* cb = qobject_cast<QComboBox*>(m_editor.data()))
        return cb->isEditable() || cb->currentIndex() >= 0 ? cb->currentText() : QString();
    return QString();
}

void DataGrid::SetEditorText(const QString& text) {
    if (auto* le = qobject_cast<QLineEdit*>(m_editor.data())) {
        le->setText(text);
        // The text is selected so that the next key replaces it.
        le->selectAll();
    } else if (auto* sb = qobject_cast<QSpinBox*>(m_editor.data())) {
        sb->setValue(text.trimmed().toInt());
    } else if (auto* cb = qobject_cast<QComboBox*>(m_editor.data())) {
        cb->setCurrentIndex(cb->findText(text.trimmed(), Qt::MatchFixedString));
        if (cb->isEditable()) {
            cb->setEditText(text);
            cb->lineEdit()->selectAll();
        }
    }
}

void DataGrid::cancelEdit() {
    if (!m_editor) return;
    QWidget* ed = m_editor;
    const bool hadFocus = ed->hasFocus();
    // Forgotten before it is closed: closing moves the focus, and handlers reached that way must
    // find no edit to commit.
    m_editor = nullptr;
    m_editCol = m_editRow = -1;
    QTableView::closeEditor(ed, QAbstractItemDelegate::NoHint);
    // Keeps the keyboard in the grid; without it Qt would pass the focus on when the editor goes.
    if (hadFocus) setFocus();
}

bool DataGrid::HideInplaceEdit(bool commit) {
    // True means that no edit stands in the way and the caller may go on, also when the text
    // failed in a handler. False means that the text was refused and its editor is still open.
    if (!m_editor) return true;
    // An event of the running commit called something that ends the edit; a second commit of the
    // same text must not start.
    if (m_inFinish) return false;
    if (!commit) {
        cancelEdit();
        return true;
    }
    // The handlers run below may destroy this editor or open another, so it is compared with
    // m_editor before it is touched again.
    QPointer<QWidget> ed = m_editor;
    const int c = m_editCol, r = m_editRow;
    const QString text = EditorText();
    const bool hadFocus = ed->hasFocus();
    QString value;
    m_inFinish = true;
    const Outcome o = applyText(c, r, text, true, value);
    m_inFinish = false;
    if (o == Outcome::Refused && ed && m_editor == ed) {
        // Shows what applyText left in value: the cell's old text after a failed type check, or
        // the text as CellValidate changed it.
        SetEditorText(value);
        ed->setFocus();
        return false;
    }
    if (ed && m_editor == ed) cancelEdit(); // taken or failed: the editor goes (the cell holds its text)
    // A message box of the check took the focus from the editor; the editor is gone now, so
    // the focus comes back to the grid (else the window gives it to its first control once the
    // box is closed). A control the check chose to focus keeps it.
    if (hadFocus) {
        QWidget* now = QApplication::focusWidget();
        const bool boxGone = now && now->window() != window() && !now->window()->isVisible();
        if (!now || now == ed || (ed && ed->isAncestorOf(now)) || boxGone) setFocus();
    }
    return true;
}

// Checks a new text, stores it and raises the events. Taken means stored or unchanged, Refused
// that a check said no, Failed that a handler threw or moved the cells. value returns the text the
// caller should show.
DataGrid::Outcome DataGrid::applyText(int ACol, int ARow, const QString& text, bool fromEditor,
                                      QString& value) {
    const QString old = Cells(ACol, ARow);
    value = old;
    const unsigned gen = m_shapeGen;
    auto refuse = [&](const QString& title, const QString& msg) {
        if (title.trimmed().isEmpty() && msg.trimmed().isEmpty()) return;
        // Paste collects the refusals to show one message in the end; other callers show each at
        // once. A refusal with neither title nor text stays silent.
        if (m_collect)
            m_collect->emplace_back(title, msg);
        else
            dialogs().taskMessage(title, msg, MsgKind::Warning);
    };
    // Leaving an editor without a change is not an entry: no check, no CellsChanged, just
    // EditCellDone.
    if (fromEditor && text == old && !m_validateAlways) {
        ZYN_ACT(if (EditCellDone) EditCellDone(ACol, ARow));
        return Outcome::Taken;
    }
    const EditorType type = editorTypeOf(ACol, ARow);
    const EditorProps props = editorPropsOf(ACol, ARow);
    QString matched;
    // Checks the text against the editor type and its properties; the form it accepts comes back
    // in matched and is what CellValidate sees and the cell receives.
    const grid::Refusal why = grid::CheckText(type, props, text, &matched);
    if (why != grid::Refusal::None) {
        refuse(grid::RefusalTitle(why), grid::RefusalText(why, props));
        value = old; // the editor shows the text the cell had
        return Outcome::Refused;
    }
    value = matched;
    bool valid = true;
    // The handler may rewrite value as well as refuse it. If it throws, the cell has not been
    // touched yet.
    if (!ZYN_ACT(if (CellValidate) CellValidate(ACol, ARow, value, valid))) {
        value = old;
        return Outcome::Failed;
    }
    if (!valid) {
        refuse(InvalidEntryTitle, InvalidEntryText);
        if (m_editDoneAfterRefusal && !ZYN_ACT(if (EditCellDone) EditCellDone(ACol, ARow)))
            return Outcome::Failed;
        return Outcome::Refused;
    }
    // Rows that moved or went while the handler ran: the text has no cell to go to.
    if (gen != m_shapeGen || !m_model->inside(ACol, ARow)) return Outcome::Failed;
    SetCells(ACol, ARow, value);
    const QRect cell(QPoint(ACol, ARow), QPoint(ACol, ARow));
    // Both run after the text is stored, so handlers read the new value. If 5 was changed to 7 and
    // one of them throws, the 5 goes back below and the result is Failed.
    const bool ok = ZYN_ACT(if (CellsChanged) CellsChanged(cell); if (EditCellDone) EditCellDone(ACol, ARow));
    if (!ok) {
        // Only if no cells moved meanwhile; otherwise the old text would land in another cell.
        if (gen == m_shapeGen) SetCells(ACol, ARow, old);
        return Outcome::Failed;
    }
    return Outcome::Taken;
}

void DataGrid::commitData(QWidget* editor) {
    // Qt asks for this when the current cell changes under an open editor.
    if (editor != m_editor || m_inFinish) return;
    const QString text = EditorText();
    QString value;
    m_inFinish = true;
    const Outcome o = applyText(m_editCol, m_editRow, text, true, value);
    m_inFinish = false;
    // Qt closes the editor right after this call; the flag makes closeEditor leave it open once,
    // with the refused text in it.
    if (o == Outcome::Refused) m_keepEditor = true;
}

void DataGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint) {
    if (editor == m_editor && m_keepEditor) {
        m_keepEditor = false;
        return;
    }
    if (editor == m_editor) {
        m_editor = nullptr;
        m_editCol = m_editRow = -1;
    }
    // The hint that would open the neighbouring cell is dropped, because moving on is done by
    // navigate.
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void DataGrid::editorTextEdited(const QString& text) {
    if (!m_editor) return;
    const int c = m_editCol, r = m_editRow;
    ZYN_ACT(if (EditChange) EditChange(c, r, text));
    // The handler may have closed the editor, so it is tested again.
    if (!m_autoAdvance || !m_editor) return;
    const EditorProps p = editorPropsOf(c, r);
    if (p.MaxLength > 0 && text.size() >= p.MaxLength) {
        // Put off so that the key that filled the cell is fully handled before its editor closes.
        // By then the edit may have moved, hence the comparison of cell and shape.
        QTimer::singleShot(0, this, [this, g = m_shapeGen, c, r] {
            if (!m_editor || m_editCol != c || m_editRow != r || g != m_shapeGen) return;
            if (!HideInplaceEdit(true)) return;
            const bool keep = m_tabLeaves;
            // For this one move Tab is made to go from cell to cell and not to leave the grid at
            // its end; both settings are put back afterwards.
            m_tabLeaves = false;
            const std::optional<bool> tabs = m_tabCells;
            m_tabCells = true;
            navigate(grid::Move::Tab, nullptr);
            m_tabLeaves = keep;
            m_tabCells = tabs;
        });
    }
}

void DataGrid::editorComboChanged(int index, const QString& text) {
    if (!m_editor) return;
    ZYN_ACT(if (ComboChange) ComboChange(m_editCol, m_editRow, index, text));
}

void DataGrid::editorFocusLost() {
    // Also true while a commit is running, when a message box may have taken the focus; that
    // commit decides about the editor.
    if (!m_editor || m_inFinish) return;
    QWidget* f = QApplication::focusWidget();
    // Focus on a part of the editor, such as the line of a combo box, is still focus on the
    // editor.
    if (f && (f == m_editor || m_editor->isAncestorOf(f))) return;
    // An open dialog or drop-down has the focus only for a while, so the edit goes on behind it.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return;
    HideInplaceEdit(true);
}

// True means that the key is used up; false lets the editor have it. KeyDown is asked first, then
// the moving keys, then the filters for typed characters.
bool DataGrid::editorKey(QWidget* editor, QKeyEvent* e) {
    if (editor != m_editor) return false;
    const int key = e->key();
    const Qt::KeyboardModifiers mods = e->modifiers();
    const QString typed = e->text();
    const bool textKey =
        !typed.isEmpty() && typed[0].isPrint() && !(mods & (Qt::ControlModifier | Qt::AltModifier));
    if (KeyDown) {
        int k = key;
        // A handler swallows the key by setting k to 0. Any other change of k has no effect, as
        // the code below uses the key that was pressed.
        if (!ZYN_ACT(KeyDown(k, mods)) || k == 0) return true;
    }
    const bool combo = qobject_cast<QComboBox*>(editor) != nullptr;
    const bool spin = qobject_cast<QSpinBox*>(editor) != nullptr;
    auto finishAndMove = [&](grid::Move m) {
        // The text is stored before the move. If it is refused the editor stays open and the move
        // does not take place.
        if (!HideInplaceEdit(true)) return;
        bool leave = false;
        navigate(m, &leave);
        // At the end of the grid the focus goes to the next control of the window, or to the one
        // before for Shift+Tab.
        if (leave) focusNextPrevChild(m != grid::Move::BackTab);
    };
    switch (key) {
    case Qt::Key_Escape: {
        // Esc puts the cell's text back. An always-edit grid has an editor open at all
        // times, so an Esc with nothing typed would never reach the window: that one goes on
        // to the window (its cancel button or its own Esc) as it would from a grid at rest.
        const bool pending = EditorText() != Cells(m_editCol, m_editRow);
        cancelEdit();
        if (m_alwaysEdit && !pending && parentWidget()) {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, mods);
            QCoreApplication::sendEvent(parentWidget(), &esc);
        }
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        finishAndMove(grid::Move::Enter);
        return true;
    case Qt::Key_Tab:
        finishAndMove(grid::Move::Tab);
        return true;
    case Qt::Key_Backtab:
        finishAndMove(grid::Move::BackTab);
        return true;
    case Qt::Key_Up:
        // Lists and spin boxes need Up for themselves. Down is alike, except that
        // SetComboDownMovesDown gives it to the grid for lists.
        if (combo || spin) return false;
        finishAndMove(grid::Move::Up);
        return true;
    case Qt::Key_Down:
        if (spin || (combo && !m_comboDownMoves)) return false;
        finishAndMove(grid::Move::Down);
        return true;
    case Qt::Key_PageUp:
        finishAndMove(grid::Move::PageUp);
        return true;
    case Qt::Key_PageDown:
        finishAndMove(grid::Move::PageDown);
        return true;
    default:
        break;
    }
    // Combo boxes are left out, so neither the column's key filter nor the type's rule limits what
    // is typed in them.
    if (textKey && !combo) {
        const EditorType t = editorTypeOf(m_editCol, m_editRow);
        const EditorProps p = editorPropsOf(m_editCol, m_editRow);
        const QString filter = keyFilterOf(m_editCol);
        for (QChar ch : typed)
            if (!grid::KeyAccepted(t, p, filter, ch)) return true; // swallowed
    }
    return false;
}

// ---- moving ----

int DataGrid::Col() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() : -1;
}

int DataGrid::Row() const {
    const QModelIndex i = currentIndex();
    // In grid coordinates, so the first data row under a title is 1; -1 without a current cell.
    return i.isValid() ? gridRowOf(i) : -1;
}

void DataGrid::setCurrentCell(int ACol, int ARow) {
    const QModelIndex i = indexOf(ACol, ARow);
    // The title row and cells outside the grid are ignored.
    if (!i.isValid()) return;
    QItemSelectionModel::SelectionFlags f = QItemSelectionModel::ClearAndSelect;
    if (m_rowSelect) f |= QItemSelectionModel::Rows;
    // A fixed cell may become the current one but is never selected.
    if (IsFixedCell(ACol, ARow)) f = QItemSelectionModel::NoUpdate;
    selectionModel()->setCurrentIndex(i, f);
    scrollTo(i);
}

void DataGrid::FocusCell(int ACol, int ARow) {
    if (!indexOf(ACol, ARow).isValid()) return;
    // A move by code is not held up by a refused text; the edit is dropped instead.
    if (!HideInplaceEdit(true)) cancelEdit();
    bool can = true;
    ZYN_ACT(if (SelectCell) SelectCell(ACol, ARow, can)); // told; a move by code is not refused
    setCurrentCell(ACol, ARow);
    scheduleAlwaysEdit();
}

bool DataGrid::userMoveTo(int ACol, int ARow) {
    // First of all, since a refused text keeps the user in the cell and its handlers may move the
    // current cell, which is read below.
    if (!HideInplaceEdit(true)) return false;
    const int oc = Col(), orow = Row();
    if (oc == ACol && orow == ARow) return true;
    bool ok = true;
    // Three events may stop the move, asked from the cell to the row, the last only if the row
    // changes. Mind their arguments: SelectCell takes column then row, the other two the old place
    // and then the new, row first.
    if (!ZYN_ACT(if (SelectCell) SelectCell(ACol, ARow, ok)) || !ok) return false;
    if (!ZYN_ACT(if (CellChanging) CellChanging(orow, oc, ARow, ACol, ok)) || !ok) return false;
    if (orow != ARow && (!ZYN_ACT(if (RowChanging) RowChanging(orow, ARow, ok)) || !ok)) return false;
    setCurrentCell(ACol, ARow);
    return true;
}

void DataGrid::fixedCellPressed(int ACol, int ARow) {
    // A grid that selects whole rows takes a click on a row's fixed cells (its number, name
    // or lot) as a click on that row: the row becomes the current one, in the column that was
    // current, or the first that is not fixed.
    if (!m_rowSelect || ARow < m_model->fixedRows || ARow >= m_model->rows) return;
    if (!m_model->fixedCol(ACol)) return;
    int col = Col();
    if (col < 0 || m_model->fixedCol(col)) {
        // The first visible column that is not fixed; if there is none, the click has no cell to
        // go to and is ignored.
        col = -1;
        for (int c = 0; c < m_model->cols && col < 0; ++c)
            if (!m_model->fixedCol(c) && !isColumnHidden(c)) col = c;
    }
    if (col < 0) return;
    setFocus(Qt::MouseFocusReason);
    userMoveTo(col, ARow);
}

bool DataGrid::addRowByUser(int ACol) {
    bool can = true;
    // CanAddRow is asked before anything changes; a handler that throws counts as a no.
    if (!ZYN_ACT(if (CanAddRow) CanAddRow(can)) || !can) return false;
    const int r = AddRow();
    ZYN_ACT(if (AutoAddRow) AutoAddRow(r));
    if (r >= m_model->rows) return false; // the handler took the row away again
    if (Row() == r) return true;          // the handler chose the new row's cell itself
    return userMoveTo(std::clamp(ACol, 0, m_model->cols - 1), r);
}

bool DataGrid::navigate(grid::Move move, bool* leave) {
    // Set at once, so the caller finds a valid answer on each way out.
    if (leave) *leave = false;
    // NextCell passes (row, col)
    const auto visible = [this](int, int c) { return !isColumnHidden(c); };
    // A check box the user may tick is a cell to stop at as well.
    const auto editable = [this](int r, int c) {
        if (cellEditable(c, r)) return true;
        if (!HasCheckBox(c, r) || IsFixedCell(c, r) || ReadOnly(c, r) || isColumnHidden(c)) return false;
        bool can = true;
        ask(CanEditCell, r, c, can);
        return can;
    };
    // Decides where the key leads without moving anything; the branches below carry it out.
    const grid::NavResult n = grid::NextCell(shape(), Row(), Col(), move, navOptions(), visible, editable);
    switch (n.kind) {
    case grid::NavResult::Stay:
        return false;
    case grid::NavResult::Goto:
        // userMoveTo stores an open edit itself. The key counts as handled even when the move was
        // refused.
        userMoveTo(n.col, n.row);
        return true;
    case grid::NavResult::AddRow:
        // The text is stored before a row is added; if it is refused, no row appears.
        if (!HideInplaceEdit(true)) return true;
        addRowByUser(n.col);
        return true;
    case grid::NavResult::LeaveNext:
    case grid::NavResult::LeavePrev:
        if (!HideInplaceEdit(true)) return true;
        // The grid does not move the focus itself: the caller passes the key on or calls
        // focusNextPrevChild.
        if (leave) *leave = true;
        return false;
    }
    return false;
}

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // The current cell has its own colour inside a selected row, so the cell it left needs
    // painting too.
    if (m_rowSelect) viewport()->update();
    if (current.isValid()) scheduleAlwaysEdit();
}

void DataGrid::scheduleAlwaysEdit() {
    if (!m_alwaysEdit || !m_editing) return;
    // Waits until the move or focus change is complete and tests again then. Without the focus
    // test an editor would take the keyboard from another control.
    QTimer::singleShot(0, this, [this] {
        if (m_alwaysEdit && !IsEditing() && hasFocus()) ShowInplaceEdit();
    });
}

void DataGrid::focusInEvent(QFocusEvent* e) {
    QTableView::focusInEvent(e);
    scheduleAlwaysEdit();
}

void DataGrid::keyPressEvent(QKeyEvent* e) {
    const Qt::KeyboardModifiers mods = e->modifiers();
    // The handler comes before everything else; 0 in k or an exception swallows the key.
    if (KeyDown) {
        int k = e->key();
        if (!ZYN_ACT(KeyDown(k, mods)) || k == 0) {
            e->accept();
            return;
        }
    }
    const bool ctrl = mods & Qt::ControlModifier;
    grid::Move move{};
    bool isMove = true;
    switch (e->key()) {
    case Qt::Key_Left:
        move = grid::Move::Left;
        break;
    case Qt::Key_Right:
        move = grid::Move::Right;
        break;
    case Qt::Key_Up:
        move = grid::Move::Up;
        break;
    case Qt::Key_Down:
        move = grid::Move::Down;
        break;
    case Qt::Key_Home:
        move = grid::Move::Home;
        break;
    case Qt::Key_End:
        move = grid::Move::End;
        break;
    case Qt::Key_PageUp:
        move = grid::Move::PageUp;
        break;
    case Qt::Key_PageDown:
        move = grid::Move::PageDown;
        break;
    case Qt::Key_Tab:
        move = grid::Move::Tab;
        break;
    case Qt::Key_Backtab:
        move = grid::Move::BackTab;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        move = grid::Move::Enter;
        break;
    default:
        isMove = false;
        break;
    }
    // Moving keys are handled here, so Qt's own cursor movement is not used and the user events in
    // userMoveTo are always asked.
    if (isMove) {
        bool leave = false;
        navigate(move, &leave);
        if (leave)
            e->ignore(); // the focus goes on to the next control
        else
            e->accept();
        return;
    }
    switch (e->key()) {
    case Qt::Key_Space:
        if (HasCheckBox(Col(), Row())) {
            toggleCheckBox(Col(), Row());
            e->accept();
            return;
        }
        // Without a box the key goes on to the base class and starts an edit like any other
        // character.
        break;
    case Qt::Key_F2:
        ShowInplaceEdit();
        e->accept();
        return;
    case Qt::Key_Delete:
        if (ctrl && m_rowDeleteKey && Row() >= m_model->fixedRows) {
            const int r = Row(), c = Col();
            // The last data row is emptied and not removed, so the user cannot delete the grid
            // down to nothing.
            if (m_model->rows - m_model->fixedRows > 1) {
                RemoveRows(r, 1);
                // The cursor keeps its row number, or goes to the new last row: with rows 0 to 4
                // and row 4 deleted, min(4, 3) gives 3.
                setCurrentCell(c, std::min(r, m_model->rows - 1));
            } else {
                ClearRows(r, 1);
            }
            // Names the row by its number before the deletion, also when it has been removed.
            ZYN_ACT(if (CellsChanged) CellsChanged(QRect(QPoint(0, r), QPoint(m_model->cols - 1, r))));
            e->accept();
            return;
        }
        break;
    case Qt::Key_Escape:
        // Not used by a grid at rest, so the window gets it for its cancel button.
        e->ignore();
        return;
    default:
        break;
    }
    if (e->matches(QKeySequence::Paste)) {
        Paste(QGuiApplication::clipboard()->text());
        e->accept();
        return;
    }
    if (e->matches(QKeySequence::Copy)) {
        CopyToClipboard();
        e->accept();
        return;
    }
    // What is left may start an edit with the typed character, through edit().
    QTableView::keyPressEvent(e);
}

void DataGrid::mousePressEvent(QMouseEvent* e) {
    const QModelIndex i = indexAt(e->position().toPoint());
    // Remembered so that the release counts as a click only on the same cell.
    m_pressCol = i.isValid() ? i.column() : -1;
    m_pressRow = i.isValid() ? gridRowOf(i) : -1;
    if (!i.isValid()) {
        // A click on the empty area ends an edit, but not while its text is refused.
        if (!HideInplaceEdit(true)) return;
        QTableView::mousePressEvent(e);
        return;
    }
    if (IsFixedCell(m_pressCol, m_pressRow)) {
        fixedCellPressed(m_pressCol, m_pressRow);
        e->accept();
        return;
    }
    if (i != currentIndex()) {
        // The same questions as in userMoveTo, asked here because the move itself is left to the
        // base class, which also handles range selection with the mouse. Returning early leaves
        // the current cell where it is.
        if (!HideInplaceEdit(true)) return;
        const int oc = Col(), orow = Row();
        bool ok = true;
        if (!ZYN_ACT(if (SelectCell) SelectCell(m_pressCol, m_pressRow, ok)) || !ok) return;
        if (!ZYN_ACT(if (CellChanging) CellChanging(orow, oc, m_pressRow, m_pressCol, ok)) || !ok) return;
        if (orow != m_pressRow && (!ZYN_ACT(if (RowChanging) RowChanging(orow, m_pressRow, ok)) || !ok))
            return;
    }
    QTableView::mousePressEvent(e);
}

void DataGrid::mouseReleaseEvent(QMouseEvent* e) {
    // The base class lets the delegate tick a check box on release, so ClickCell below already
    // sees the new state.
    QTableView::mouseReleaseEvent(e);
    const QModelIndex i = indexAt(e->position().toPoint());
    if (i.isValid() && i.column() == m_pressCol && gridRowOf(i) == m_pressRow)
        ZYN_ACT(if (ClickCell) ClickCell(m_pressRow, m_pressCol));
}

void DataGrid::mouseDoubleClickEvent(QMouseEvent* e) {
    const QModelIndex i = indexAt(e->position().toPoint());
    // The event comes before the editor opens.
    if (i.isValid() && DblClick) {
        const int c = i.column(), r = gridRowOf(i);
        ZYN_ACT(DblClick(r, c));
    }
    // If the move to this cell was refused on the press, it is not current and no editor opens.
    if (i.isValid() && i == currentIndex()) QTableView::mouseDoubleClickEvent(e);
}

void DataGrid::contextMenuEvent(QContextMenuEvent* e) {
    if (!m_popup) {
        e->ignore();
        return;
    }
    const QModelIndex i = indexAt(e->pos());
    // The cell under the mouse becomes current first, so the menu's commands act on it. The menu
    // opens even if that move is refused.
    if (i.isValid() && !IsFixedCell(i.column(), gridRowOf(i))) userMoveTo(i.column(), gridRowOf(i));
    m_popup->exec(e->globalPos());
}

// ---- selection ----

void DataGrid::SetRowSelect(bool on) {
    m_rowSelect = on;
    setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

void DataGrid::SetRangeSelect(bool on) {
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

QRect DataGrid::Selection() const {
    const QModelIndexList sel = selectionModel()->selectedIndexes();
    // With nothing selected the current cell stands for the selection, which is (-1, -1) if there
    // is none.
    if (sel.isEmpty()) {
        const int c = Col(), r = Row();
        return QRect(QPoint(c, r), QPoint(c, r));
    }
    // The smallest rectangle around all selected cells; cells between separate selections fall
    // inside it although they are not selected.
    int l = INT_MAX, t = INT_MAX, rr = -1, b = -1;
    for (const QModelIndex& i : sel) {
        l = std::min(l, i.column());
        rr = std::max(rr, i.column());
        t = std::min(t, gridRowOf(i));
        b = std::max(b, gridRowOf(i));
    }
    return QRect(QPoint(l, t), QPoint(rr, b));
}

std::vector<int> DataGrid::SelectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& i : selectionModel()->selectedIndexes())
        rows.push_back(gridRowOf(i));
    if (rows.empty() && Row() >= 0) rows.push_back(Row());
    // Each selected cell adds its row, so a selected row of 5 cells comes 5 times; sorting first
    // lets unique drop the repeats.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// ---- sorting ----

void DataGrid::SetSorting(bool enabled, bool fixedColsIncluded, bool showIndicator) {
    m_sortEnabled = enabled;
    m_sortFixedCols = fixedColsIncluded;
    m_sortIndicator = showIndicator;
    // The arrow belongs to the header alone; it is placed on a column by SortByColumns.
    m_header->setSortIndicatorShown(enabled && showIndicator);
}

void DataGrid::SetColumnSortStyle(int ACol, grid::SortStyle style) {
    if (ACol >= 0 && ACol < int(m_sortStyles.size())) m_sortStyles[size_t(ACol)] = style;
}

grid::SortStyle DataGrid::ColumnSortStyle(int ACol) const {
    return ACol >= 0 && ACol < int(m_sortStyles.size()) ? m_sortStyles[size_t(ACol)]
                                                        : grid::SortStyle::AlphaNoCase;
}

void DataGrid::SortByColumn(int ACol, bool ascending) {
    SortByColumns({grid::SortKey{ACol, ColumnSortStyle(ACol), ascending}});
}

void DataGrid::SortByColumns(const std::vector<grid::SortKey>& keys) {
    std::vector<grid::SortKey> k;
    // Keys on columns that do not exist are dropped, the others keep their order, the first being
    // the main one.
    for (const auto& key : keys)
        if (key.col >= 0 && key.col < m_model->cols) k.push_back(key);
    const int first = m_model->fixedRows, last = m_model->rows - 1;
    // With fewer than two data rows, or texts that come from the source, nothing is moved; the
    // keys are still remembered for the next title click.
    if (k.empty() || last <= first || m_model->sourced()) {
        m_sortKeys = k;
        return;
    }
    cancelEdit();
    ++m_shapeGen;
    const auto& text = m_model->text;
    // order[i] is the old row that belongs at place first + i. With first = 1 and order 3, 1, 2,
    // old row 3 becomes row 1 and newRowOf[3] is 1.
    const std::vector<int> order =
        grid::SortOrder(first, last, k, [&](int r, int c) { return QStringView(text[m_model->at(c, r)]); });
    // Qt is told that the layout changes, without any index being moved: the current cell stays at
    // its place and does not follow its text.
    Q_EMIT m_model->layoutAboutToBeChanged();
    const int cols = m_model->cols;
    std::vector<QString> t(m_model->text.size());
    std::vector<quint8> s(m_model->state.size());
    for (int r = 0; r < first; ++r)
        for (int c = 0; c < cols; ++c) {
            t[m_model->at(c, r)] = std::move(m_model->text[m_model->at(c, r)]);
            s[m_model->at(c, r)] = m_model->state[m_model->at(c, r)];
        }
    std::vector<int> newRowOf(size_t(m_model->rows), 0);
    for (size_t i = 0; i < order.size(); ++i) {
        const int to = first + int(i), from = order[i];
        newRowOf[size_t(from)] = to;
        for (int c = 0; c < cols; ++c) {
            // Fixed columns left out of the sort take their text from the same row, so row numbers
            // keep counting 1, 2, 3. Either way each old text is used once, which makes moving it
            // possible.
            const int src = (!m_sortFixedCols && m_model->fixedCol(c)) ? to : from;
            t[m_model->at(c, to)] = std::move(m_model->text[m_model->at(c, src)]);
            s[m_model->at(c, to)] = m_model->state[m_model->at(c, src)];
        }
    }
    m_model->text = std::move(t);
    m_model->state = std::move(s);
    if (!m_model->looks.isEmpty()) {
        QHash<quint64, CellLook> moved;
        for (auto it = m_model->looks.cbegin(); it != m_model->looks.cend(); ++it) {
            const int r = int(it.key() >> 32), c = int(it.key() & 0xffffffffu);
            // Looks follow the texts they were set for: title row and unsorted fixed columns stay,
            // the others go to their row's new place.
            const bool stays = r < first || (!m_sortFixedCols && m_model->fixedCol(c));
            moved.insert(lookKey(c, stays ? r : newRowOf[size_t(r)]), it.value());
        }
        m_model->looks = std::move(moved);
    }
    Q_EMIT m_model->layoutChanged();
    m_sortKeys = k;
    if (m_sortIndicator) {
        m_header->setSortIndicatorShown(true);
        // Only the main key is shown. The fixed columns have a header of their own on top, so it
        // gets the same arrow.
        m_header->setSortIndicator(k[0].col, k[0].ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        m_frozenHeader->setSortIndicatorShown(true);
        m_frozenHeader->setSortIndicator(k[0].col, k[0].ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    }
}

void DataGrid::headerClicked(int section, Qt::KeyboardModifiers mods) {
    if (section < 0 || section >= m_model->cols) return;
    // Raised also when sorting is off.
    ZYN_ACT(if (HeaderClick) HeaderClick(section));
    if (!m_sortEnabled) return;
    // An open text is stored first, so that it takes part in the sort; a refused one stops it.
    if (!HideInplaceEdit(true)) return;
    std::vector<grid::SortKey> keys = m_sortKeys;
    const auto it = std::find_if(keys.begin(), keys.end(),
                                 [section](const grid::SortKey& k) { return k.col == section; });
    // Shift adds the column as a further key or turns its direction round: keys on column 2, then
    // Shift and 4, sort by 2 and then 4. A plain click on the only key reverses it; in all other
    // cases the column becomes the only key, ascending.
    if (mods & Qt::ShiftModifier) {
        if (it != keys.end())
            it->ascending = !it->ascending;
        else
            keys.push_back({section, ColumnSortStyle(section), true});
    } else if (keys.size() == 1 && it != keys.end()) {
        it->ascending = !it->ascending;
    } else {
        keys = {{section, ColumnSortStyle(section), true}};
    }
    SortByColumns(keys);
}

// ---- find, popup, clipboard, updates ----

bool DataGrid::FindNext(const QString& text, int& ACol, int& ARow) const {
    // An empty text would be found in every cell, so it finds none.
    if (text.isEmpty()) return false;
    const int fr = m_model->fixedRows, cols = m_model->cols;
    // The search starts after the cell passed in, so handing the result back finds the next one.
    // It goes along the row and then down, without starting again at the top, and leaves ACol and
    // ARow unchanged when nothing is found.
    int r = ARow, c = ACol;
    // A row above the data starts the search at the very first cell: c is -1 because the loop
    // steps on before it looks.
    if (r < fr) {
        r = fr;
        c = -1;
    }
    for (;;) {
        ++c;
        if (c >= cols) {
            c = 0;
            ++r;
        }
        if (r >= m_model->rows || cols == 0) return false;
        // Compares the stored text, not the formatted one, and looks in hidden columns too.
        if (m_model->textOf(c, r).contains(text, Qt::CaseInsensitive)) {
            ACol = c;
            ARow = r;
            return true;
        }
    }
}

void DataGrid::SetPopupMenu(QMenu* menu) {
    m_popup = menu;
}

void DataGrid::Paste(const QString& text) {
    const auto lines = grid::SplitPaste(text);
    // An open edit is stored first; if it is refused nothing is pasted.
    if (lines.empty() || !HideInplaceEdit(true)) return;
    const int c0 = Col(), r0 = Row();
    if (c0 < 0 || r0 < 0) return;
    std::vector<std::pair<QString, QString>> refusals;
    // From here until it is reset, applyText puts refusals in this list and opens no message for
    // each cell.
    m_collect = &refusals;
    const int lastCol = shape().lastDataCol();
    for (size_t i = 0; i < lines.size(); ++i) {
        const int r = r0 + int(i);
        // Rows past the end are added one by one, only if the grid adds rows by itself and
        // CanAddRow agrees; otherwise the remaining lines are dropped.
        if (r >= m_model->rows) {
            bool can = m_autoAddRow;
            if (can && !ZYN_ACT(if (CanAddRow) CanAddRow(can))) can = false;
            if (!can) break;
            const int added = AddRow();
            ZYN_ACT(if (AutoAddRow) AutoAddRow(added));
            // The handler may have taken the new row away again.
            if (r >= m_model->rows) break;
        }
        for (int j = 0; j < int(lines[i].size()); ++j) {
            // The block is laid out from the current cell: two lines of two texts at column 3, row
            // 5 fill columns 3 and 4 of rows 5 and 6. What goes past the last data column is cut
            // off.
            const int c = c0 + j;
            if (c > lastCol) break;
            // The text for a cell that cannot be edited is skipped and not moved to the next one,
            // so the columns stay aligned.
            if (!cellEditable(c, r)) continue;
            QString value;
            applyText(c, r, lines[i][j], false, value);
        }
    }
    // Reset before the message is shown; the list is a local variable and must not be reachable
    // after this method.
    m_collect = nullptr;
    // one message for the whole paste
    if (!refusals.empty())
        dialogs().taskMessage(refusals.front().first, refusals.front().second, MsgKind::Warning);
}

void DataGrid::CopyToClipboard() const {
    const QRect s = Selection();
    QStringList lines;
    // The test for 0 covers a grid without a current cell, where Selection gives -1. Texts are
    // copied as stored, not as formatted.
    for (int r = s.top(); r <= s.bottom() && r >= 0; ++r) {
        QStringList cells;
        for (int c = s.left(); c <= s.right() && c >= 0; ++c)
            cells << Cells(c, r);
        lines << cells.join(u'\t');
    }
    QGuiApplication::clipboard()->setText(lines.join(u'\n'));
}

void DataGrid::BeginUpdate() {
    // Calls may be nested; only the outermost EndUpdate announces the changes.
    ++m_updating;
}

void DataGrid::EndUpdate() {
    // An EndUpdate without its BeginUpdate is ignored, so the count does not go below zero.
    if (m_updating == 0 || --m_updating > 0) return;
    m_model->allChanged();
    viewport()->update();
}

} // namespace platform
