/*
 * Derived dialogs assemble themselves from the helpers here, which create buttons, menu and radio
 * groups as children of the dialog and place them in the caller's layouts. The show handling then
 * calls their two hooks in a fixed order.
 */
#include "uSelectorDialog.h"

#include "uFormUtils.h"

#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

void TSelectorDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!FShown) {
        // Set before the call, so that a show triggered inside FirstShown does not run it again.
        FShown = true;
        FirstShown();
    }
    Shown();
}

void TSelectorDialog::AddOkCancel(QBoxLayout* v) {
    const TOkCancelRow row = MakeOkCancelRow(this);
    btnOK = row.ok;
    btnCancel = row.cancel;
    btnOK->setDefault(true);
    v->addLayout(row.layout);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QAction* TSelectorDialog::AddListMenu(QVBoxLayout* v, std::function<void()> lookUp) {
    auto* menu = new QMenuBar(this);
    QAction* list = menu->addAction(QStringLiteral("F2-List"), this, std::move(lookUp));
    list->setShortcut(QKeySequence(Qt::Key_F2));
    // Adding the action to the dialog too ties F2 to the dialog itself, not just to its menu bar.
    addAction(list);
    v->setMenuBar(menu);
    return list;
}

QButtonGroup* TSelectorDialog::AddRadioGroup(QBoxLayout* into, const QString& Title, const QStringList& Items,
                                             int Checked) {
    auto* gb = new QGroupBox(Title, this);
    auto* l = new QVBoxLayout(gb);
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < Items.size(); ++i) {
        auto* rb = new QRadioButton(Items[i], gb);
        group->addButton(rb, i);
        l->addWidget(rb);
    }
    // Ids equal item positions, so Checked must lie within 0..Items.size() - 1.
    group->button(Checked)->setChecked(true);
    into->addWidget(gb);
    return group;
}
