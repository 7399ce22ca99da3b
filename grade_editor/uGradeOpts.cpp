/*
 * Shows a modal dialog in which the user ticks grade data fields and picks printer or Excel as the
 * target. The list is filled from FieldCaptions, and Execute turns the ticks into 1 or 0 by list
 * position, so the caption order is the meaning of the result array. The chosen target is not
 * returned by Execute; it stays in the rgDisp button group.
 */
#include "uGradeOpts.h"

#include "config/uDirectTuq.h"
#include "forms/uFormUtils.h"
#include "messages/uZynUtils.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Gives eleven captions, one for each element of the array in Execute; adding or moving one shifts
// the fields. Only captions holding the grade placeholder go through FixMsg, so the weight word is
// joined in as it stands.
QStringList TfGradeOpts::FieldCaptions(const QString& weightWord) {
    const QStringList raw = {QStringLiteral("ggggg Family"),        QStringLiteral("ggggg Account"),
                             QStringLiteral("Std. Base Weight"),    QStringLiteral("Std. Cost Per/") + weightWord,
                             QStringLiteral("Charge Variance %"),   QStringLiteral("Standard Yield %"),
                             QStringLiteral("Scrap Value Per/") + weightWord, QStringLiteral("Master Alloy"),
                             QStringLiteral("Balance Element"),     QStringLiteral("Date Created"),
                             QStringLiteral("Date Changed")};
    QStringList l;
    for (const QString& c : raw) l << (c.contains(QLatin1String("ggggg")) ? FixMsg(c, true) : c);
    return l;
}

TfGradeOpts::TfGradeOpts(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("fGradeOpts"));
    setWindowTitle(QStringLiteral("Select Data Fields you wish to Report or Load to Excel"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    auto* v = new QVBoxLayout(this);
    lblTitle = new QLabel(QStringLiteral("Select Fields Desired or Check Select All"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    v->addWidget(lblTitle);
    lbFields = new QListWidget(this);
    lbFields->setObjectName(QStringLiteral("lbFields"));
    for (const QString& c : FieldCaptions(DirectTuq.Akg())) {
        auto* it = new QListWidgetItem(c, lbFields);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        // Qt draws a check box only once an item has a check state, so the unchecked state must be
        // set explicitly.
        it->setCheckState(Qt::Unchecked);
    }
    v->addWidget(lbFields);
    cbAll = new QCheckBox(QStringLiteral("Select All Data Fields"), this);
    cbAll->setObjectName(QStringLiteral("cbAll"));
    connect(cbAll, &QCheckBox::clicked, this, &TfGradeOpts::cbAllClick);
    v->addWidget(cbAll);
    auto* box = new QGroupBox(QStringLiteral("Select Disposition"), this);
    box->setObjectName(QStringLiteral("rgDisp"));
    auto* bl = new QVBoxLayout(box);
    rgDisp = new QButtonGroup(box);
    const QStringList items = {QStringLiteral("Printer"), QStringLiteral("Load to Excel")};
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], box);
        // The button id is the index in items: 0 for the printer, 1 for Excel.
        rgDisp->addButton(b, i);
        bl->addWidget(b);
    }
    rgDisp->button(0)->setChecked(true);
    v->addWidget(box);
    const TOkCancelRow row = MakeOkCancelRow(this, QStringLiteral("OK"), QStringLiteral("Cancel"));
    btnOK = row.ok;
    btnCancel = row.cancel;
    btnOK->setDefault(true);
    v->addLayout(row.layout);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Works one way: it copies the box to every field, but unticking a single field later leaves the
// box ticked.
void TfGradeOpts::cbAllClick() {
    const Qt::CheckState s = cbAll->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < lbFields->count(); ++i) lbFields->item(i)->setCheckState(s);
}

// Cancel leaves aCodes untouched. With only the first and fourth fields ticked, aCodes[0] and
// aCodes[3] become 1 and the rest 0; OK without a tick still returns true, with zeros throughout.
bool TfGradeOpts::Execute(std::array<int, 11>& aCodes) {
    if (exec() != QDialog::Accepted) return false;
    for (int i = 0; i < lbFields->count() && i < int(aCodes.size()); ++i)
        aCodes[size_t(i)] = lbFields->item(i)->checkState() == Qt::Checked ? 1 : 0;
    return true;
}
