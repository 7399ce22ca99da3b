/*
 * Shows one of several pages under a strip of tab buttons that wraps into as many rows as the
 * width needs. Each page has one index shared by its button, its visible flag and its place in the
 * stack, so the three must grow together. A click goes through ClickTab, which asks Changing,
 * switches and then calls Changed, while SetActivePage switches without either call.
 */
#include "uPageControl.h"

#include <QColor>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

TPageControl::TPageControl(QWidget* parent) : QWidget(parent) {
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    m_strip = new QWidget(this);
    m_strip->setObjectName(QStringLiteral("tabStrip"));
    v->addWidget(m_strip);
    m_stack = new QStackedWidget(this);
    m_stack->setFrameShape(QFrame::StyledPanel);
    v->addWidget(m_stack, 1);
    SetActiveTabColor(QColor(169, 169, 169));
}

int TPageControl::AddPage(QWidget* page, const QString& caption) {
    // The lambda below keeps this index for good, so pages must stay in the order they were added.
    const int i = int(m_tabs.size());
    auto* b = new QToolButton(m_strip);
    b->setText(caption);
    b->setCheckable(true);
    b->setAutoRaise(false);
    // A click on a tab leaves the keyboard focus where it was.
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QToolButton::clicked, this, [this, i] { ClickTab(i); });
    m_tabs.push_back(b);
    m_visible.push_back(true);
    m_stack->addWidget(page);
    // Must follow the additions above, since it uses the new button and page.
    if (m_active < 0) SetActivePage(i);
    layoutTabs();
    return i;
}

QWidget* TPageControl::Page(int i) const {
    return (i >= 0 && i < PageCount()) ? m_stack->widget(i) : nullptr;
}
QString TPageControl::Caption(int i) const {
    return (i >= 0 && i < PageCount()) ? m_tabs[size_t(i)]->text() : QString();
}
QToolButton* TPageControl::TabButton(int i) const {
    return (i >= 0 && i < PageCount()) ? m_tabs[size_t(i)] : nullptr;
}

void TPageControl::SetCaption(int i, const QString& caption) {
    if (i < 0 || i >= PageCount()) return;
    m_tabs[size_t(i)]->setText(caption);
    layoutTabs();
}

bool TPageControl::TabVisible(int i) const {
    return i >= 0 && i < PageCount() && m_visible[size_t(i)];
}

// Hides the tab only; if its page is the active one, it stays on view.
void TPageControl::SetTabVisible(int i, bool on) {
    if (i < 0 || i >= PageCount()) return;
    m_visible[size_t(i)] = on;
    layoutTabs();
}

void TPageControl::SetActivePage(int i) {
    if (i < 0 || i >= PageCount()) return;
    m_active = i;
    m_stack->setCurrentIndex(i);
    markActive();
}

void TPageControl::SetActiveTabColor(const QColor& c) {
    m_activeStyle =
        QStringLiteral("QToolButton:checked { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                       "stop:0 %1, stop:1 #c0c0c0); }")
            .arg(c.name());
    // Set on the strip, the style also reaches buttons added later.
    m_strip->setStyleSheet(m_activeStyle);
}

// A checkable button has already flipped its state when the click arrives, so each early return
// for a visible tab calls markActive to set the checks right.
void TPageControl::ClickTab(int i) {
    if (i < 0 || i >= PageCount() || !m_visible[size_t(i)]) return;
    if (i == m_active) {
        markActive();
        return;
    }
    bool allow = true;
    // The handler gets the new index while the old page is still active, and can refuse by setting
    // allow to false.
    if (Changing) Changing(i, allow);
    if (!allow) {
        markActive();
        return;
    }
    SetActivePage(i);
    if (Changed) Changed();
}

void TPageControl::markActive() {
    for (int k = 0; k < PageCount(); ++k)
        m_tabs[size_t(k)]->setChecked(k == m_active);
}

void TPageControl::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    layoutTabs();
}

void TPageControl::layoutTabs() {
    // Rows from the top, each as full as the width allows.
    const int w = std::max(width(), 100);
    int x = 0, y = 0, rowH = 0;
    for (int k = 0; k < PageCount(); ++k) {
        QToolButton* b = m_tabs[size_t(k)];
        if (!m_visible[size_t(k)]) {
            b->hide();
            continue;
        }
        const QSize s = b->sizeHint();
        // Without the test on x, a tab wider than the control would leave an empty row above it.
        // At width 200, tabs of 80, 80 and 60 put the third on a second row, as 160 + 60 exceeds
        // 200.
        if (x > 0 && x + s.width() > w) {
            x = 0;
            y += rowH;
            rowH = 0;
        }
        b->setGeometry(x, y, s.width(), s.height());
        b->show();
        x += s.width();
        rowH = std::max(rowH, s.height());
    }
    // The strip takes just the height of its rows, and the stack gets the rest; with no visible
    // tab it is 0.
    m_strip->setFixedHeight(y + rowH);
}
