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
    PB->setRange(iMin, iMax < iMin ? iMin : iMax);
    PB->setValue(iMin);
    m_sinceRepaint.invalidate();
    show();
    RefreshLabels();
}

void TfPleaseWait::UpdatePB(int iPos) {
    PB->setValue(iPos);
    RefreshLabels();
}

void TfPleaseWait::UpdatePB(int iPos, int& iCurPos) {
    UpdatePB(iPos);
    iCurPos = PB->value();
}

void TfPleaseWait::UpdatePB(int iPos, bool& bAtMax) {
    UpdatePB(iPos);
    bAtMax = PB->value() == PB->maximum();
}

bool TfPleaseWait::PingPB(int& iCurPos) {
    bool atMax = false;
    if (PB->value() < PB->maximum()) {
        PB->setValue(PB->value() + 1);
    } else {
        atMax = true;
        if (bRecycle) PB->setValue(PB->minimum());
    }
    iCurPos = PB->value();
    RefreshLabels();
    return atMax;
}

void TfPleaseWait::StopPB(int) { close(); }

void TfPleaseWait::SetMessage(const QString& sMsg) {
    lblMsg->setText(sMsg);
    RefreshLabels();
}

void TfPleaseWait::RefreshLabels() {
    lblMin->setText(QString::number(PB->minimum()));
    lblMax->setText(QString::number(PB->maximum()));
    lblCurrent->setText(QString::number(PB->value()));
    if (!isVisible()) return;
    if (m_sinceRepaint.isValid() && m_sinceRepaint.elapsed() < RepaintIntervalMs) return;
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
