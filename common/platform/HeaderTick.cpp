/*
 * Keeps a check box lying on the indicator place of one header section. HeaderTickRect works out
 * that place from the style's metrics, and Place turns the section's current position into a move
 * of the box, or hides it. The constructor ties header signals, the horizontal scroll bar and an
 * event filter to Place, which recomputes everything on each call and remembers no earlier
 * position.
 */
#include "platform/HeaderTick.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>

namespace platform {

QRect HeaderTickRect(const QStyle* style, const QWidget* widget, const QRect& section) {
    const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget);
    const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, widget);
    // A section 30 high with an indicator 16 high puts the tick (30 - 16) / 2 = 7 below the
    // section's top.
    return QRect(section.left() + 3, section.top() + (section.height() - h) / 2, w, h);
}

HeaderTickBox::HeaderTickBox(QTableView* view, int section)
    : QCheckBox(view->horizontalHeader()), m_header(view->horizontalHeader()), m_section(section) {
    resize(sizeHint());
    const auto place = [this] { Place(); };
    connect(m_header, &QHeaderView::geometriesChanged, this, place);
    connect(m_header, &QHeaderView::sectionResized, this, place);
    connect(m_header, &QHeaderView::sectionMoved, this, place);
    connect(m_header, &QHeaderView::sectionCountChanged, this, place);
    connect(view->horizontalScrollBar(), &QAbstractSlider::valueChanged, this, place);
    m_header->installEventFilter(this);
    Place();
}

void HeaderTickBox::Place() {
    // The count is tested first, so the later calls get no index past the last section.
    if (m_section >= m_header->count() || m_header->isSectionHidden(m_section) ||
        m_header->sectionSize(m_section) <= 0) {
        hide();
        return;
    }
    // The section in the header's own coordinates (its viewport may sit inside a frame).
    const QRect section(m_header->viewport()->x() + m_header->sectionViewportPosition(m_section),
                        m_header->viewport()->y(), m_header->sectionSize(m_section),
                        m_header->viewport()->height());
    const QRect tick = HeaderTickRect(m_header->style(), m_header, section);
    // The box's own indicator goes onto that place.
    QStyleOptionButton o;
    initStyleOption(&o);
    const QRect indicator = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &o, this);
    // With the tick at x 103 and the indicator 2 inside the box, the box moves to x 101.
    move(tick.topLeft() - indicator.topLeft());
    show();
}

bool HeaderTickBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_header && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) Place();
    return QCheckBox::eventFilter(watched, event);
}

} // namespace platform
