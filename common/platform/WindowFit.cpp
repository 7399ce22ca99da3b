/*
 * Scales window sizes to the font in use, keeps windows large enough for their contents and finds
 * texts that are cut off. FitWindow attaches one WindowFitter to a window; it computes the size
 * through FittedSize and does so again when an event tells of a new font, style or layout.
 * UnreadableTexts walks a window's children and hands each to the check for its kind, which adds a
 * line per finding to a shared list. ReadabilityLog is an application-wide event filter, installed
 * at start-up when its environment variable is set, that writes those findings to a file.
 */
#include "WindowFit.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// The 8-point Windows font the given pixels were measured in, at 96 dpi.
constexpr double kBaseCharWidth = 5.5;
constexpr double kBaseTextHeight = 13.0;

// Averages over the 52 letters in fractional pixels, since whole-pixel widths would make the scale
// jump between font sizes.
double averageCharWidth(const QFont& f) {
    static const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    return QFontMetricsF(f).horizontalAdvance(alphabet) / double(alphabet.size());
}

// The available area leaves out space the desktop reserves, such as a task bar. The fixed size
// serves only when there is no screen at all.
QSize screenSize(const QWidget* w) {
    const QScreen* s = w->screen();
    if (!s) s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry().size() : QSize(1280, 1024);
}

// What window w needs to show its contents whole: its layout's minimum, every menu title
// (a menu bar would hide those that do not fit behind "››") and every status panel at its
// minimum width (a main window's layout passes over the status bar's panels).
QSize neededSize(const QWidget* w) {
    QSize s = w->minimumSizeHint();
    // Bars widen the result but never add height. While w itself is not visible every direct bar
    // counts, even a hidden one; once w is visible only the bars showing in it do.
    for (const QMenuBar* mb : w->findChildren<QMenuBar*>(Qt::FindDirectChildrenOnly))
        if (mb->isVisibleTo(w) || !w->isVisible()) s.setWidth(std::max(s.width(), mb->sizeHint().width()));
    for (const QStatusBar* sb : w->findChildren<QStatusBar*>(Qt::FindDirectChildrenOnly))
        if (sb->isVisibleTo(w) || !w->isVisible()) s.setWidth(std::max(s.width(), sb->minimumSizeHint().width()));
    return s;
}

// Keeps a top-level window at its fitted size (see FitWindow).
class WindowFitter : public QObject {
public:
    // FitWindow finds a window's fitter by this name and casts the object it finds, so no other
    // direct child of a window may carry it.
    static inline const QString kName = QStringLiteral("zynWindowFitter");
    // The window is the parent and so owns the fitter, which ends with it. The first fit runs at
    // once, before the caller goes on.
    WindowFitter(QWidget* w, QSize given, bool fixed) : QObject(w), m_w(w), m_given(given), m_fixed(fixed) {
        setObjectName(kName);
        w->installEventFilter(this);
        fit();
    }
    void set(QSize given, bool fixed) {
        m_given = given;
        m_fixed = fixed;
        fit();
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        // Objects other than the window are the status bars that fit() watches; their layout
        // requests come when a panel's text changes its size.
        if (o != m_w && e->type() == QEvent::LayoutRequest) schedule();
        if (o == m_w) {
            switch (e->type()) {
            case QEvent::FontChange:
            case QEvent::LayoutRequest:
            case QEvent::StyleChange:
                schedule();
                break;
            case QEvent::Show:
                // Fits directly rather than through schedule(), so that the size is right from the
                // moment of showing.
                fit();
                keepOnScreen();
                break;
            default:
                break;
            }
        }
        return QObject::eventFilter(o, e);
    }

private:
    // Gathers a burst of events into one fit: the first sets m_pending, the rest return. The fit
    // runs from the event loop, once the changes under way are finished.
    void schedule() {
        if (m_pending) return;
        m_pending = true;
        QTimer::singleShot(0, this, [this] {
            m_pending = false;
            fit();
        });
    }
    void fit() {
        // The pointer clears itself when the window is destroyed.
        if (!m_w) return;
        // A status bar's panels grow with their texts: the window follows.
        for (QStatusBar* sb : m_w->findChildren<QStatusBar*>(Qt::FindDirectChildrenOnly))
            sb->installEventFilter(this);
        QSize target = FittedSize(m_w, m_given);
        if (m_fixed) {
            // A visible fixed window may grow but does not shrink, except to the screen's limit:
            // shown at 640x480 with a target of 600x500 it becomes 640x500.
            if (m_w->isVisible()) target = target.expandedTo(m_w->size()).boundedTo(screenSize(m_w));
            // Both limits are compared first, so an unchanged target causes no new layout work
            // that could lead back here.
            if (m_w->minimumSize() != target || m_w->maximumSize() != target) m_w->setFixedSize(target);
        } else if (!m_w->isVisible()) {
            // Before it is shown, a resizable window takes the target exactly and may also become
            // smaller.
            if (m_w->size() != target) m_w->resize(target);
        } else {
            // Shown: the user's size stays, grown to what the contents need.
            const QSize need = neededSize(m_w).boundedTo(screenSize(m_w));
            // Each direction grows on its own: a user's 900x400 with a need of 700x450 becomes
            // 900x450.
            const QSize grown = m_w->size().expandedTo(need);
            if (grown != m_w->size()) m_w->resize(grown);
        }
        if (m_w->isVisible()) keepOnScreen();
    }
    void keepOnScreen() {
        const QScreen* s = m_w->screen();
        if (!s) return;
        const QRect area = s->availableGeometry();
        QRect g = m_w->frameGeometry();
        QPoint p = g.topLeft();
        // QRect's right edge is left + width - 1, hence the + 1. With an area from 0 to 1919, an
        // 800 wide frame at 1500 moves to 1919 - 800 + 1 = 1120.
        if (g.right() > area.right()) p.setX(area.right() - g.width() + 1);
        if (g.bottom() > area.bottom()) p.setY(area.bottom() - g.height() + 1);
        // The left and top limits come last and win: a frame larger than the area keeps its top
        // left corner, and with it the start of the title bar, in view.
        p.setX(std::max(p.x(), area.left()));
        p.setY(std::max(p.y(), area.top()));
        if (p != g.topLeft()) m_w->move(m_w->pos() + (p - g.topLeft()));
    }

    QPointer<QWidget> m_w;
    QSize m_given;
    bool m_fixed;
    bool m_pending = false;
};

// A text as shown: without the mnemonic marks; its widest line.
QString shownText(QString t) {
    // A doubled "&" stands for a real one, so it is parked as a control character while the single
    // marks are removed: "Save && &Close" becomes "Save & Close".
    t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    t.remove(QLatin1Char('&'));
    t.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return t;
}

// The pattern tries "\r\n" first, so that such a pair is one break and not two. An empty text
// gives 0.
int widestLine(const QFontMetrics& fm, const QString& t) {
    int w = 0;
    // Line ends as a label breaks them: line feed, carriage return, line separator.
    static const QRegularExpression breaks(QStringLiteral("\\r\\n|[\\r\\n\\x{2028}]"));
    for (const QString& line : t.split(breaks))
        w = std::max(w, fm.horizontalAdvance(line));
    return w;
}

QString windowName(const QWidget* w) {
    const QString t = w->windowTitle();
    return t.isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : t;
}

// Builds one finding, for example: label lblName "Customer" shows 40 of 57 pixels. A widget
// without an object name is given by its class name.
QString describe(const QWidget* c, const QString& kind, const QString& text, int shown, int needed) {
    return QStringLiteral("%1 %2 \"%3\" shows %4 of %5 pixels")
        .arg(kind, c->objectName().isEmpty() ? QString::fromLatin1(c->metaObject()->className()) : c->objectName(),
             text)
        .arg(shown)
        .arg(needed);
}

void checkLabel(const QLabel* l, QStringList& out) {
    const QString text = l->text();
    // Wrapped and rich texts are passed over because their layout cannot be judged by measuring
    // plain lines. A text left to automatic detection is tested the way the label itself would
    // treat it.
    if (text.trimmed().isEmpty() || l->wordWrap() || l->textFormat() == Qt::RichText ||
        (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
        return;
    // A label takes "&" as a mnemonic mark only when it has a buddy; otherwise the character is
    // shown and must be measured.
    const QString shown = l->buddy() ? shownText(text) : text;
    const QRect r = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    // A negative indent means that the label chooses one itself; it is counted as 0 here.
    const int indent = l->indent() > 0 ? l->indent() : 0;
    const int needed = widestLine(l->fontMetrics(), shown) + indent;
    if (needed > r.width()) out << describe(l, QStringLiteral("label"), shown, r.width(), needed);
    // Lines are breaks plus one. "\r\n" is first folded into "\n", so "a\r\nb" counts as two lines
    // and not three.
    const int lines = int(QString(shown).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                              .count(QRegularExpression(QStringLiteral("[\\r\\n\\x{2028}]")))) + 1;
    const int height = lines * l->fontMetrics().height();
    // A pixel or two of a line's descent may go under a tight frame unseen.
    if (height > r.height() + 3) out << describe(l, QStringLiteral("label (height)"), shown, r.height(), height);
}

void checkButton(const QAbstractButton* b, QStringList& out) {
    const QString text = shownText(b->text());
    if (text.trimmed().isEmpty()) return;
    // The style needs a filled option to work out the contents rectangle. The option gets the raw
    // text with its "&" marks, as the style expects, while the width is measured on the shown
    // text.
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    QStyle::SubElement contents;
    QString kind;
    if (qobject_cast<const QCheckBox*>(b)) {
        contents = QStyle::SE_CheckBoxContents;
        kind = QStringLiteral("check box");
    } else if (qobject_cast<const QRadioButton*>(b)) {
        contents = QStyle::SE_RadioButtonContents;
        kind = QStringLiteral("radio button");
    } else if (qobject_cast<const QPushButton*>(b)) {
        contents = QStyle::SE_PushButtonContents;
        kind = QStringLiteral("button");
    } else {
        // Other kinds of button, such as tool buttons, are not checked.
        return;
    }
    const QRect r = b->style()->subElementRect(contents, &opt, b);
    int needed = widestLine(b->fontMetrics(), text);
    // An icon shares the room with the text: a 70 pixel text with a 16 pixel icon needs 90, so a
    // push button whose contents rectangle is 80 wide, with room for 78, is reported.
    if (!b->icon().isNull()) needed += b->iconSize().width() + 4;
    // The push button's contents rectangle includes the focus frame's margin.
    const int room = contents == QStyle::SE_PushButtonContents ? r.width() - 2 : r.width();
    if (needed > room) out << describe(b, kind, text, room, needed);
}

void checkGroupBox(const QGroupBox* g, QStringList& out) {
    const QString text = shownText(g->title());
    if (text.trimmed().isEmpty()) return;
    const int needed = g->fontMetrics().horizontalAdvance(text) + 12;
    if (needed > g->width()) out << describe(g, QStringLiteral("group title"), text, g->width(), needed);
}

void checkHeader(const QHeaderView* h, QStringList& out) {
    if (h->orientation() != Qt::Horizontal || !h->isVisibleTo(h->window()) || !h->model()) return;
    const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    const auto* area = qobject_cast<const QAbstractScrollArea*>(h->parentWidget());
    // Only a scroll bar switched off for good makes the right edge final; with the other policies
    // the user can scroll to the section.
    const bool noScroll = area && area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff;
    for (int i = 0; i < h->count(); ++i) {
        if (h->isSectionHidden(i) || h->sectionSize(i) <= 0) continue;
        const QString text = h->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        if (text.trimmed().isEmpty()) continue;
        const int needed = widestLine(h->fontMetrics(), text) + 2 * margin;
        const int lines = int(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).count(QLatin1Char('\n'))) + 1;
        if (lines * h->fontMetrics().height() > h->height() + 3)
            out << describe(h, QStringLiteral("heading (height)"), text, h->height(), lines * h->fontMetrics().height());
        // A section too narrow for its text is reported as such and not tested against the edge.
        // The edge test asks that both the section and its text run past the viewport: in a 300
        // pixel viewport a 100 wide section at 250 is reported when its text needs 60 (shows 50 of
        // 60), but not when it needs 40.
        if (needed > h->sectionSize(i))
            out << describe(h, QStringLiteral("heading"), text, h->sectionSize(i), needed);
        else if (noScroll && h->sectionViewportPosition(i) + h->sectionSize(i) > h->viewport()->width() &&
                 h->sectionViewportPosition(i) + needed > h->viewport()->width())
            out << describe(h, QStringLiteral("heading (past the edge)"), text,
                            h->viewport()->width() - h->sectionViewportPosition(i), needed);
    }
}

// The panels of a status bar side by side, none over another nor past the bar's right edge.
void checkStatusBar(const QStatusBar* sb, QStringList& out) {
    QList<const QWidget*> panels;
    // Only visible labels count as panels; the cast in the text helper below relies on this.
    for (const QWidget* c : sb->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (c->isVisibleTo(sb) && c->width() > 0 && qobject_cast<const QLabel*>(c)) panels << c;
    // Sorting by position makes the next entry the right-hand neighbour, whatever order the panels
    // were added in.
    std::sort(panels.begin(), panels.end(), [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
    auto text = [](const QWidget* c) { return static_cast<const QLabel*>(c)->text(); };
    for (qsizetype i = 0; i < panels.size(); ++i) {
        const QRect g = panels.at(i)->geometry();
        // The right edge is the last pixel inside: a panel at 0 that is 100 wide ends at 99, so a
        // neighbour at 100 touches it without overlapping.
        if (i + 1 < panels.size() && g.right() >= panels.at(i + 1)->x())
            out << describe(panels.at(i), QStringLiteral("status panel (under the next one)"), text(panels.at(i)),
                            panels.at(i + 1)->x() - g.x(), g.width());
        // A panel that starts beyond the bar would give a negative width, so the shown part is
        // held at 0 or more.
        if (g.right() >= sb->width())
            out << describe(panels.at(i), QStringLiteral("status panel (past the bar's edge)"), text(panels.at(i)),
                            std::max(0, sb->width() - g.x()), g.width());
    }
}

void checkMenuBar(const QMenuBar* mb, QStringList& out) {
    for (QAction* a : mb->actions()) {
        if (!a->isVisible() || a->isSeparator() || a->text().trimmed().isEmpty()) continue;
        const QRect g = mb->actionGeometry(a);
        // A title the bar has no room for has no rectangle of its own or one outside the bar;
        // either way it is reported as showing 0 pixels.
        if (g.isEmpty() || !mb->rect().contains(g))
            out << describe(mb, QStringLiteral("menu title"), shownText(a->text()), 0,
                            mb->fontMetrics().horizontalAdvance(shownText(a->text())));
    }
}

// The readability log (ZYN_READABILITY_LOG): every window checked when it has been shown
// and when it is hidden.
class ReadabilityLog : public QObject {
public:
    explicit ReadabilityLog(const QString& path) : QObject(qApp), m_path(path) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        // Installed on the application, this filter sees the events of every object, so the cheap
        // type test comes first. Events are only watched and go on to their receivers.
        if ((e->type() == QEvent::Show || e->type() == QEvent::Hide) && o->isWidgetType()) {
            auto* w = static_cast<QWidget*>(o);
            if (w->isWindow() && !(w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip)) {
                if (e->type() == QEvent::Hide) {
                    // The check runs at once, as the window may be gone by the next turn of the
                    // event loop. It still works on a hidden window, because visibility is judged
                    // relative to the window.
                    check(w);
                } else {
                    // The delay lets layout and late texts settle. The window may be closed or
                    // deleted meanwhile, so it is held by a guarded pointer and tested again.
                    QPointer<QWidget> p(w);
                    QTimer::singleShot(300, this, [this, p] {
                        if (p && p->isVisible()) check(p);
                    });
                }
            }
        }
        return QObject::eventFilter(o, e);
    }

private:
    void check(const QWidget* w) {
        QStringList lines;
        const QString name = windowName(w);
        // Windows are told apart by name alone: two windows with the same title share one
        // "window:" line, and a finding repeated on a later show or hide is written once per run.
        if (!m_seen.contains(name)) {
            m_seen.insert(name);
            lines << QStringLiteral("window: ") + name;
        }
        for (const QString& f : UnreadableTexts(w)) {
            const QString line = QStringLiteral("CLIPPED ") + name + QStringLiteral(": ") + f;
            if (m_found.contains(line)) continue;
            m_found.insert(line);
            lines << line;
        }
        if (lines.isEmpty()) return;
        QFile f(m_path);
        if (!f.open(QIODevice::Append | QIODevice::Text)) return;
        f.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    }

    QString m_path;
    QSet<QString> m_seen;
    QSet<QString> m_found;
};

void startReadabilityLog() {
    const QString path = qEnvironmentVariable("ZYN_READABILITY_LOG");
    // Widgets exist only under a QApplication, so a console program starts no log even with the
    // variable set.
    if (path.isEmpty() || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    qApp->installEventFilter(new ReadabilityLog(path));
}

} // namespace

// Qt calls the function as the application object starts up, so programs need no call of their
// own.
Q_COREAPP_STARTUP_FUNCTION(startReadabilityLog)

double FontScaleX(const QFont& f) {
    // An average width of 6.6 pixels gives 6.6 / 5.5 = 1.2, while 5.0 is held at 1.
    return std::max(1.0, averageCharWidth(f) / kBaseCharWidth);
}

double FontScaleY(const QFont& f) {
    return std::max(1.0, QFontMetricsF(f).height() / kBaseTextHeight);
}

// Rounds to the nearest pixel: 101 at a scale of 1.25 is 126.25 and gives 126. Without a widget
// there is no font to scale by, and px comes back unchanged.
int ScaledX(const QWidget* w, int px) {
    return w ? int(std::lround(px * FontScaleX(w->font()))) : px;
}

int ScaledY(const QWidget* w, int px) {
    return w ? int(std::lround(px * FontScaleY(w->font()))) : px;
}

QSize FittedSize(const QWidget* w, QSize given) {
    // No size given: the window's own preferred size.
    QSize s = given.isEmpty() ? w->sizeHint() : QSize(ScaledX(w, given.width()), ScaledY(w, given.height()));
    s = s.expandedTo(neededSize(w));
    // The screen limit comes last and so wins over what the contents need.
    return s.boundedTo(screenSize(w));
}

void FitWindow(QWidget* w, QSize given, bool fixed) {
    if (!w) return;
    // (The fitter has no meta-object of its own: it is found by its name.)
    if (auto* o = w->findChild<QObject*>(WindowFitter::kName, Qt::FindDirectChildrenOnly))
        static_cast<WindowFitter*>(o)->set(given, fixed);
    else
        new WindowFitter(w, given, fixed);
}

QStringList UnreadableTexts(const QWidget* w) {
    QStringList out;
    if (!w) return out;
    const QWidget* win = w->window();
    for (const QWidget* c : w->findChildren<QWidget*>()) {
        // Visibility is taken relative to the window, so a hidden window's contents are still
        // checked, while children that are hidden themselves are not.
        if (!c->isVisibleTo(win) || c->width() <= 0) continue;
        if (const auto* l = qobject_cast<const QLabel*>(c))
            checkLabel(l, out);
        else if (const auto* b = qobject_cast<const QAbstractButton*>(c))
            checkButton(b, out);
        else if (const auto* g = qobject_cast<const QGroupBox*>(c))
            checkGroupBox(g, out);
        else if (const auto* h = qobject_cast<const QHeaderView*>(c))
            checkHeader(h, out);
        else if (const auto* mb = qobject_cast<const QMenuBar*>(c))
            checkMenuBar(mb, out);
        else if (const auto* sb = qobject_cast<const QStatusBar*>(c))
            checkStatusBar(sb, out);
    }
    if (w->isWindow() && w->isVisible()) {
        const QScreen* s = w->screen();
        // Uses the whole screen and not the available area, so a window lying under a task bar is
        // not reported. The frame is measured too, so a title bar above the top edge is.
        const QRect area = s ? s->geometry() : QRect(0, 0, 1280, 1024);
        const QRect g = w->frameGeometry();
        if (!area.contains(g))
            out << QStringLiteral("window reaches past the screen: %1x%2 at %3,%4 on %5x%6")
                       .arg(g.width())
                       .arg(g.height())
                       .arg(g.x())
                       .arg(g.y())
                       .arg(area.width())
                       .arg(area.height());
    }
    return out;
}

} // namespace platform
