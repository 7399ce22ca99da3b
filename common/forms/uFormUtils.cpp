/*
 * Dressing runs from SetUniformAllForms through SetUniformForm to SetUniformGrid, which hangs
 * helper objects on a grid: one stores its column widths, the other steers its arrow keys through
 * NextEditableCell. The hint time-out is one shared value that the dressing hands to the widgets
 * it visits. ShowHlp finds a help file and starts its viewer with the arguments from
 * HelpViewerArgs. Status-bar updates join a text from StatusPanelText with a label found by
 * position through TStatusPanels.
 */
#include "forms/uFormUtils.h"

#include "platform/DataGrid.h"
#include "platform/FileNames.h"
#include "platform/Shell.h"
#include "util/uJxUtils.h"
#include "config/uZynCommon.h"
#include "config/uZynIni.h"
#include "messages/iProgData.h"

#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTableView>

namespace {

// One value for the whole program, returned by reference so that SetHintHidePause can write it.
// The start value -1 is Qt's own default for a tool tip's duration.
int& hintPause() {
    static int ms = -1;
    return ms;
}

// Arrow keys of a grid that edits: cells that cannot be edited are stepped over.
class TGridCursorSkipper : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning false hands the key on to the grid's normal handling; returning true swallows it.
    // Grids without edit triggers therefore keep their ordinary cursor movement.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* view = qobject_cast<QTableView*>(watched);
        if (!view || !view->model() || view->editTriggers() == QAbstractItemView::NoEditTriggers)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Arrows on the numeric keypad carry the keypad modifier and count as plain arrows. With
        // Shift, Ctrl or Alt the key stays with the grid, so that extending a selection still
        // works.
        if (key->modifiers() & ~Qt::KeypadModifier) return false;
        int dRow = 0, dCol = 0;
        switch (key->key()) {
        case Qt::Key_Up:
            dRow = -1;
            break;
        case Qt::Key_Down:
            dRow = 1;
            break;
        case Qt::Key_Left:
            dCol = -1;
            break;
        case Qt::Key_Right:
            dCol = 1;
            break;
        default:
            return false;
        }
        const QModelIndex cur = view->currentIndex();
        if (!cur.isValid()) return false;
        const QAbstractItemModel* model = view->model();
        const QModelIndex root = view->rootIndex();
        auto editable = [&](int r, int c) {
            // Hidden rows and columns count as not editable; otherwise the cursor could land on a
            // cell the user cannot see.
            if (view->isRowHidden(r) || view->isColumnHidden(c)) return false;
            return model->flags(model->index(r, c, root)).testFlag(Qt::ItemIsEditable);
        };
        const auto next = NextEditableCell(model->rowCount(root), model->columnCount(root), cur.row(),
                                           cur.column(), dRow, dCol, editable);
        if (next) view->setCurrentIndex(model->index(next->first, next->second, root));
        // Swallowed even when no editable cell lies that way: the cursor then stays put, where the
        // grid's own handling would move it onto a read-only cell.
        return true;
    }
};

bool isPopupOrTip(const QWidget* w) {
    const Qt::WindowType t = w->windowType();
    return t == Qt::Popup || t == Qt::ToolTip || t == Qt::SplashScreen || t == Qt::Desktop;
}

// Keeps the column widths of a grid between runs: in the program's window-state file, group
// of the grid's window, value "<grid>.ColWidths" (the widths in order, comma-separated).
// They are read once the window has been shown (after the window set its own widths) and
// written when it is hidden; a stored list whose length is not the grid's column count is
// passed over.
class TGridColumnStore : public QObject {
public:
    // The grid owns the store, so both go together. The grid must already sit in its final window,
    // because the filter is installed once, on the window found here.
    explicit TGridColumnStore(QTableView* grid) : QObject(grid), m_grid(grid) {
        grid->window()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (m_grid && o == m_grid->window()) {
            if (e->type() == QEvent::Show && !m_restored) {
                m_restored = true;
                // The zero timer waits until control is back in the event loop, after the window's
                // own show code. With this as its context the call is dropped if the store is
                // destroyed first.
                QTimer::singleShot(0, this, [this] { restore(); });
            } else if (e->type() == QEvent::Hide && m_restored) {
                save();
            }
        }
        return QObject::eventFilter(o, e);
    }

private:
    // Builds the place of the stored value and tells whether it can be used. Window "fA" with grid
    // "grdB" gives the key "fA/grdB.ColWidths". A window or grid without an object name is
    // refused, since unnamed ones would share a key; a grid without a model has no columns to
    // store.
    bool where(QString& file, QString& group, QString& key) const {
        file = Prog.FullIniFile;
        group = m_grid->window()->objectName();
        key = m_grid->objectName() + QStringLiteral(".ColWidths");
        return !file.isEmpty() && !group.isEmpty() && !m_grid->objectName().isEmpty() && m_grid->model();
    }
    void restore() {
        QString file, group, key;
        if (!m_grid || !where(file, group, key)) return;
        QSettings s(file, QSettings::IniFormat);
        // The widths were saved as one string, which QSettings quotes because of the commas, so
        // they come back as one string and are split here. A value that was never saved gives an
        // empty list.
        const QStringList widths = s.value(group + QLatin1Char('/') + key).toString().split(
            QLatin1Char(','), Qt::SkipEmptyParts);
        // Widths are matched to columns by position alone, so a list of another length could not
        // be assigned reliably.
        if (widths.size() != m_grid->model()->columnCount()) return;
        for (int c = 0; c < widths.size(); ++c) {
            bool ok = false;
            const int w = widths.at(c).trimmed().toInt(&ok);
            // An unreadable or negative entry leaves just its own column alone: "80,x,60" sets
            // columns 0 and 2. Hidden columns are skipped because Qt reports their width as 0 when
            // saving, and restoring that would leave them without width once they are shown.
            if (ok && w >= 0 && !m_grid->isColumnHidden(c)) m_grid->setColumnWidth(c, w);
        }
    }
    void save() {
        QString file, group, key;
        if (!m_grid || !where(file, group, key)) return;
        QStringList widths;
        for (int c = 0; c < m_grid->model()->columnCount(); ++c)
            widths << QString::number(m_grid->columnWidth(c));
        // A grid whose model has no columns at the moment of hiding must not overwrite the widths
        // stored earlier.
        if (widths.isEmpty()) return;
        QSettings s(file, QSettings::IniFormat);
        s.setValue(group + QLatin1Char('/') + key, widths.join(QLatin1Char(',')));
    }

    // Turns null when the grid is destroyed; eventFilter, restore and save test it before use.
    QPointer<QTableView> m_grid;
    bool m_restored = false;
};

} // namespace

// ---- button row ----

TOkCancelRow MakeOkCancelRow(QWidget* parent, const QString& okText, const QString& cancelText) {
    TOkCancelRow row;
    row.ok = new QPushButton(okText, parent);
    row.ok->setObjectName(QStringLiteral("btnOK"));
    row.cancel = new QPushButton(cancelText, parent);
    row.cancel->setObjectName(QStringLiteral("btnCancel"));
    // The layout has no owner until the caller adds it to another layout or sets it on a widget;
    // the buttons already belong to parent.
    row.layout = new QHBoxLayout;
    row.layout->addStretch();
    row.layout->addWidget(row.ok);
    row.layout->addWidget(row.cancel);
    return row;
}

// ---- busy cursor ----

WaitCursor::WaitCursor() {
    // Override cursors form a stack in Qt. m_set records whether this object pushed one, so the
    // destructor pops just its own and nested instances unwind correctly.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        m_set = true;
    }
}

WaitCursor::~WaitCursor() {
    if (m_set) QGuiApplication::restoreOverrideCursor();
}

// ---- hints ----

int HintHidePause() {
    return hintPause();
}

void SetHintHidePause(int ms) {
    // Stores the value only. Widgets that already exist keep their old time-out until
    // ApplyHintHidePause or the dressing runs over them again.
    hintPause() = ms;
}

void ApplyHintHidePause(QWidget* frm) {
    if (!frm) return;
    frm->setToolTipDuration(hintPause());
    for (QWidget* w : frm->findChildren<QWidget*>())
        w->setToolTipDuration(hintPause());
}

// ---- uniform dressing ----

void SetUniformAllForms() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isWindow() && !isPopupOrTip(w)) SetUniformForm(w);
}

void SetUniformGrid(QTableView* grid) {
    if (!grid) return;
    // The property marks a grid that already has its store, so dressing the same grid again does
    // not add a second one. The cursor skipper below is guarded in the same way.
    if (!grid->property("zynColumnStore").toBool()) {
        new TGridColumnStore(grid);
        grid->setProperty("zynColumnStore", true);
    }
    // This branch returns early: the grid does its own skipping through SetSkipReadOnly, and a
    // TGridCursorSkipper on top would handle the arrow keys as well.
    if (auto* dg = qobject_cast<platform::DataGrid*>(grid)) {
        // The suite's own grid: grey current cell, the installation's selection colours,
        // cursor over editable cells only, columns sized by the user.
        constexpr quint32 kDefaultHighBkg = 16776960, kDefaultHighChr = 0;
        // Windows colours keep blue in the high byte and red in the low one: 16776960 is 0xFFFF00,
        // so blue 255, green 255 and red 0, which is cyan.
        const quint32 bkg = ZynIni.IsLoaded() ? ZynIni.High_Bkg() : kDefaultHighBkg;
        const quint32 chr = ZynIni.IsLoaded() ? ZynIni.High_Chr() : kDefaultHighChr;
        dg->SetSelectionColors(platform::GridColors::FromWindowsColour(bkg), platform::GridColors::FromWindowsColour(chr));
        dg->SetActiveCellColor(platform::GridColors::Grey());
        dg->SetSkipReadOnly(true);
        dg->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
        dg->SetStretchLastColumn(false);
        return;
    }
    QPalette pal = grid->palette();
    const QColor grey(128, 128, 128);
    pal.setColor(QPalette::Active, QPalette::Highlight, grey);
    // The inactive group is set too, so that the current cell stays grey when the window loses the
    // focus.
    pal.setColor(QPalette::Inactive, QPalette::Highlight, grey);
    grid->setPalette(pal);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid->horizontalHeader()->setStretchLastSection(false);
    if (!grid->property("zynCursorSkipper").toBool()) {
        grid->installEventFilter(new TGridCursorSkipper(grid));
        grid->setProperty("zynCursorSkipper", true);
    }
}

void SetUniformForm(QWidget* frm) {
    if (!frm) return;
    frm->setToolTipDuration(hintPause());
    for (QWidget* w : frm->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // A child that is a window of its own, such as an owned dialog, is not part of this form;
        // SetUniformAllForms reaches it as a top-level widget.
        if (w->isWindow()) continue;
        if (auto* grid = qobject_cast<QTableView*>(w)) {
            SetUniformGrid(grid);
            continue;
        }
        // A default-constructed font sets no attribute explicitly, so Qt fills them all in by
        // inheritance.
        w->setFont(QFont()); // take the form's font
        w->setToolTipDuration(hintPause());
        const QString name = w->objectName();
        if (name.compare(QLatin1String("pnlMain"), Qt::CaseInsensitive) == 0) {
            if (auto* frame = qobject_cast<QFrame*>(w)) {
                frame->setFrameShape(QFrame::Panel);
                frame->setFrameShadow(QFrame::Raised);
                frame->setLineWidth(5);
            }
            w->setContentsMargins(5, 5, 5, 5);
        } else if (name.compare(QLatin1String("pnlLeft"), Qt::CaseInsensitive) == 0) {
            w->setMinimumWidth(2);
        }
    }
}

std::optional<std::pair<int, int>> NextEditableCell(int rows, int cols, int row, int col, int dRow, int dCol,
                                                    const std::function<bool(int, int)>& editable) {
    // With a zero step the loop below would test the same cell for ever if it were not editable.
    if (dRow == 0 && dCol == 0) return std::nullopt;
    // Starts one step away from the current cell and never wraps round. From (2, 1) going right in
    // 5 columns, with columns 2 and 3 read-only, the result is (2, 4); if column 4 is read-only
    // too, c reaches 5 and there is no result.
    for (int r = row + dRow, c = col + dCol; r >= 0 && r < rows && c >= 0 && c < cols; r += dRow, c += dCol)
        if (editable(r, c)) return std::make_pair(r, c);
    return std::nullopt;
}

// ---- help ----

QStringList HelpViewerArgs(const QString& sHlpFile, const QString& sTopic, int iMapId) {
    // Outside Windows QFileInfo does not take a backslash as a separator, so "C:\HELP.D\MANUAL"
    // would seem to have the extension "D\MANUAL". Only a copy is converted; the viewer receives
    // the name as it was passed in.
    const QString ext =
        QFileInfo(QString(sHlpFile).replace(QLatin1Char('\\'), QLatin1Char('/'))).suffix().toLower();
    if (ext == QLatin1String("hlp") && !sTopic.trimmed().isEmpty())
        return {QStringLiteral("-I"), sTopic, sHlpFile};
    if (ext == QLatin1String("chm") && iMapId > 0)
        return {QStringLiteral("-mapid"), QString::number(iMapId), sHlpFile};
    return {sHlpFile};
}

bool ShowHlp(const QString& sHlpFile, const QString& sTopic, int iMapId) {
    if (sHlpFile.trimmed().isEmpty()) return false;
    QString file = sHlpFile;
    if (!platform::FileExistsAnyCase(file)) {
        if (!ZynIni.Execute(true)) return false;
        // Only the bare name is carried over: "D:\OLD\zyn.hlp" is looked for as "zyn.hlp" in the
        // help directory.
        const QString name =
            QFileInfo(QString(sHlpFile).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
        file = IncludeTrailingPathDelimiter(ZynIni.HelpDir()) + name;
        if (!platform::FileExistsAnyCase(file)) return false;
    }
    file = platform::ResolveFileName(file);
    const QString program = ShellFindExecutable(file, QString());
    // Opened as a plain document, the file gets neither topic nor map id; only a program found for
    // it receives them.
    if (program.isEmpty()) return platform::shell().openDocument(file);
    return platform::shell().startProgram(program, HelpViewerArgs(file, sTopic, iMapId), QString());
}

// ---- status bar ----

QList<QLabel*> TStatusPanels::Add(QStatusBar* sb, int count) {
    QList<QLabel*> added;
    if (!sb) return added;
    // Taken before the loop, because each label added raises the count. On a bar with 2 panels,
    // adding 3 makes "panel2" to "panel4".
    const int first = Count(sb);
    for (int i = 0; i < count; ++i) {
        auto* l = new QLabel(sb);
        l->setObjectName(QStringLiteral("panel%1").arg(first + i));
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        sb->addPermanentWidget(l);
        added << l;
    }
    return added;
}

QList<QLabel*> TStatusPanels::Panels(const QStatusBar* sb) {
    if (!sb) return {};
    // Panel numbers are simply positions among the bar's direct label children, so a label put on
    // the bar by other means also counts and shifts those after it.
    return sb->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
}

int TStatusPanels::Count(const QStatusBar* sb) {
    return int(Panels(sb).size());
}

QLabel* TStatusPanels::Panel(const QStatusBar* sb, int i) {
    const QList<QLabel*> panels = Panels(sb);
    return i >= 0 && i < panels.size() ? panels.at(i) : nullptr;
}

// No value means that the index is unknown and the panel is left alone, which differs from an
// empty text that would clear it.
std::optional<QString> StatusPanelText(int iPanel, const QString& sValue, int iValue) {
    switch (iPanel) {
    case 0:
        return QStringLiteral("Pgm: %1").arg(sValue);
    case 1:
        // Both values go into one arg call, so that a "%2" inside the name is kept as text;
        // chained calls would replace it with the number.
        return QStringLiteral("User: %1 (%2)").arg(sValue, QString::number(iValue));
    case 2:
        return QStringLiteral("%1 ver. %2").arg(QStringLiteral("ZYN"), QStringLiteral("12.9"));
    case 3:
        return QStringLiteral("Brixwell Ind");
    case 4:
        return QStringLiteral("File Ver. %1").arg(sValue);
    case 5:
        return QStringLiteral("S/N: %1").arg(iValue);
    case 6:
        return sValue + QStringLiteral("   ");
    default:
        return std::nullopt;
    }
}

void UpdateStatusBar(QStatusBar* SB, int iPanel, const QString& sValue, int iValue) {
    const std::optional<QString> text = StatusPanelText(iPanel, sValue, iValue);
    // A null bar is harmless here: it has no panels, so the lookup gives null.
    QLabel* panel = TStatusPanels::Panel(SB, iPanel);
    if (text && panel) panel->setText(*text);
}

void UpdateStatusBar(QStatusBar* SB, int iPanel, const QString& sValue, const QString& sValue2) {
    // For panel 4 the values "3" and "1" show "File Ver. 3.1". The 0 appears only in panels 1 and
    // 5, which print the number.
    UpdateStatusBar(SB, iPanel, sValue + QLatin1Char('.') + sValue2, 0);
}

void CopyStatusBar(const QStatusBar* Source, QStatusBar* Target) {
    for (int i = 0; i <= 5; ++i) {
        const QLabel* from = TStatusPanels::Panel(Source, i);
        QLabel* to = TStatusPanels::Panel(Target, i);
        if (!from || !to) continue;
        to->setText(from->text());
        // The width limits are copied as well as the width, because the bar's layout would
        // otherwise override a mere resize at its next pass. The height remains the target's own.
        to->setMinimumWidth(from->minimumWidth());
        to->setMaximumWidth(from->maximumWidth());
        to->resize(from->width(), to->height());
        to->setAlignment(from->alignment());
        to->setFrameStyle(from->frameStyle());
    }
}
