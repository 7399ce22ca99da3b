#include "uPleaseWait.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QResizeEvent>

namespace {
// The shortest pause between two repaints of a refresh.
constexpr qint64 RepaintIntervalMs = 200;
} // namespace

TfPleaseWait::TfPleaseWait(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("fPleaseWait"));
    setWindowTitle(QStringLiteral("Please Wait ..."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(false);
    setFixedSize(344, 155);
    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setAlignment(Qt::AlignCenter);
    lblMsg = new QLabel(this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setAlignment(Qt::AlignCenter);
    PB = new QProgressBar(this);
    PB->setObjectName(QStringLiteral("PB"));
    PB->setTextVisible(false);
    PB->setRange(0, 100);
    PB->setValue(0);
    lblMin = new QLabel(this);
    lblMin->setObjectName(QStringLiteral("lblMin"));
    lblCurrent = new QLabel(this);
    lblCurrent->setObjectName(QStringLiteral("lblCurrent"));
    lblMax = new QLabel(this);
    lblMax->setObjectName(QStringLiteral("lblMax"));
    lblMax->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LayoutLabels();
}

void TfPleaseWait::Execute(int iMin, int iMax, const QString& sTitle, const QString& sMsg, QWidget*) {
    lblTitle->setText(sTitle);
    lblMsg->setText(sMsg);
    m_min = iMin;
    m_max = iMax < iMin ? iMin : iMax;
    m_pos = iMin;
    PB->setRange(m_min, m_max);
    PB->setValue(m_pos);
    m_sinceRepaint.invalidate();
    show();
    RefreshLabels();
}

void TfPleaseWait::UpdatePB(int iPos) {
    // As the bar takes a value: one outside the range changes nothing.
    if (iPos >= m_min && iPos <= m_max) m_pos = iPos;
    RefreshLabels();
}

void TfPleaseWait::UpdatePB(int iPos, int& iCurPos) {
    UpdatePB(iPos);
    iCurPos = m_pos;
}

void TfPleaseWait::UpdatePB(int iPos, bool& bAtMax) {
    UpdatePB(iPos);
    bAtMax = m_pos == m_max;
}

bool TfPleaseWait::PingPB(int& iCurPos) {
    bool atMax = false;
    if (m_pos < m_max) {
        ++m_pos;
    } else {
        atMax = true;
        if (bRecycle) m_pos = m_min;
    }
    iCurPos = m_pos;
    RefreshLabels();
    return atMax;
}

void TfPleaseWait::StopPB(int) { close(); }

void TfPleaseWait::SetMessage(const QString& sMsg) {
    lblMsg->setText(sMsg);
    RefreshLabels();
}

void TfPleaseWait::RefreshLabels() {
    // The bar and the labels take the position only when the window is repainted: a bar
    // repaints itself at each visible step, which would cost more than the job's steps.
    const bool shown = isVisible();
    if (shown && m_sinceRepaint.isValid() && m_sinceRepaint.elapsed() < RepaintIntervalMs) return;
    if (PB->minimum() != m_min || PB->maximum() != m_max) PB->setRange(m_min, m_max);
    PB->setValue(m_pos);
    lblMin->setText(QString::number(m_min));
    lblMax->setText(QString::number(m_max));
    lblCurrent->setText(QString::number(m_pos));
    if (!shown) return;
    m_sinceRepaint.start();
    ++m_repaints;
    LayoutLabels();
    repaint();
    // Paint and window-system events only: a key or click waits until the job is over, so a
    // second command cannot start inside this one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfPleaseWait::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    LayoutLabels();
}

void TfPleaseWait::LayoutLabels() {
    const int w = width();
    QFont small = lblTitle->font();
    if (small.pointSize() > 2) small.setPointSize(small.pointSize() - 2);
    lblMsg->setFont(small);
    lblTitle->setGeometry(8, 8, w - 16, 22);
    lblMsg->setGeometry(8, 34, w - 16, 20);
    PB->setGeometry(16, 64, w - 32, 20);
    lblMin->adjustSize();
    lblMin->move(PB->x(), PB->y() + PB->height() + 4);
    lblMax->adjustSize();
    lblMax->move(PB->x() + PB->width() - lblMax->width(), PB->y() + PB->height() + 4);
    lblCurrent->adjustSize();
    lblCurrent->move((w - lblCurrent->width()) / 2, PB->y() + PB->height() + 4);
}
