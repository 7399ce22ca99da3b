/*
 * Asks two Yes/No questions in a dialog and hands the answers back through the same public fields
 * that set the initial choice. The caller sets UpdateFiles, PrintReport and PrintReportEnable
 * before showing it; showEvent copies them into the buttons. Only OK copies the buttons back, so
 * after Cancel the fields still hold what the caller put there.
 */
#include "uFinishRcptsRpt.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

std::function<void(TFinishRecRprtFrm&)> TFinishRecRprtFrm::OnShown;

namespace {

// Both buttons are children of their own group box, so Qt makes each pair exclusive by itself and
// a choice in one question leaves the other alone.
QGroupBox* yesNoGroup(const QString& title, QWidget* parent, QRadioButton*& yes, QRadioButton*& no) {
    auto* g = new QGroupBox(title, parent);
    auto* h = new QHBoxLayout(g);
    yes = new QRadioButton(QStringLiteral("Yes"), g);
    no = new QRadioButton(QStringLiteral("No"), g);
    h->addWidget(yes);
    h->addWidget(no);
    return g;
}

} // namespace

TFinishRecRprtFrm::TFinishRecRprtFrm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FinishRecRprtFrm"));
    setWindowTitle(QStringLiteral("Finish Recording Receipts"));
    auto* v = new QVBoxLayout(this);
    gbUpdate = yesNoGroup(QStringLiteral("Update Inventory Files"), this, rbUpdateYes, rbUpdateNo);
    gbPrint = yesNoGroup(QStringLiteral("Print Receipts Report"), this, rbPrintYes, rbPrintNo);
    v->addWidget(gbUpdate);
    v->addWidget(gbPrint);
    auto* h = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    h->addStretch();
    h->addWidget(btnOK);
    h->addWidget(btnCancel);
    h->addStretch();
    v->addLayout(h);
    connect(btnOK, &QPushButton::clicked, this, &TFinishRecRprtFrm::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFinishRecRprtFrm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    (UpdateFiles ? rbUpdateYes : rbUpdateNo)->setChecked(true);
    // A disabled print question is forced to No here, so OK then stores PrintReport as false even
    // if the caller had set it to true.
    if (PrintReportEnable) {
        (PrintReport ? rbPrintYes : rbPrintNo)->setChecked(true);
    } else {
        rbPrintNo->setChecked(true);
    }
    gbPrint->setEnabled(PrintReportEnable);
    rbPrintYes->setEnabled(PrintReportEnable);
    rbPrintNo->setEnabled(PrintReportEnable);
    btnOK->setFocus();
    if (OnShown)
        QTimer::singleShot(0, this, [this] {
            // Tested again because the hook may have been cleared between the show event and this
            // later turn of the event loop.
            if (OnShown) OnShown(*this);
        });
}

void TFinishRecRprtFrm::btnOKClick() {
    UpdateFiles = rbUpdateYes->isChecked();
    PrintReport = rbPrintYes->isChecked();
    accept();
}
