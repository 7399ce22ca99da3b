/*
 * Stores the user's choice of material field in the caller's options and then asks for the sort
 * order. The list starts with the standard captions and takes the site's terms at each showing, so
 * the text stored on OK is the one the user saw. The options object is not owned and must outlive
 * the dialog.
 */
#include "uChangeOptions.h"

#include "config/uDirectTuq.h"
#include "config/uZynComTuq.h"
#include "uChangeRules.h"
#include "uRadioGroup.h"
#include "uSortMaterials.h"

#include <QPushButton>
#include <QVBoxLayout>

TChangeOptionsFrm::TChangeOptionsFrm(TFenroOptions* options, QWidget* parent)
    : TSovanDialog(parent), pEditOptions(options) {
    setObjectName(QStringLiteral("ChangeOptionsFrm"));
    setWindowTitle(QStringLiteral("Change Options"));
    auto* v = new QVBoxLayout(this);
    QStringList items;
    for (int i = 0; i < MaterialFieldCount; ++i)
        items << MaterialFieldCaption(TMaterialField(i));
    rgFields = new TRadioGroup(QStringLiteral("Select Field(s) to Edit"), items, 3, this);
    rgFields->setObjectName(QStringLiteral("rgFields"));
    rgFields->SetItemIndex(0);
    v->addWidget(rgFields);
    AddOkCancel(v);
    connect(btnOK, &QPushButton::clicked, this, &TChangeOptionsFrm::btnOKClick);
}

void TChangeOptionsFrm::showEvent(QShowEvent* e) {
    const QStringList labels = sovan::ChangeOptionLabels(sovan::TSiteTerms::From(ZynComTuq, DirectTuq));
    for (int i = 0; i < labels.size(); ++i)
        rgFields->SetItemText(i, labels.at(i));
    TSovanDialog::showEvent(e);
}

void TChangeOptionsFrm::btnOKClick() {
    const int i = rgFields->ItemIndex();
    if (i < 0) return;
    sovan::ChooseField(pEditOptions->FieldChange, i, rgFields->ItemText(i));
    TSortSelectFrm sort(pEditOptions, this);
    // The field is already stored here. Cancelling the sort, or a file-name filter that is set,
    // keeps this dialog open for another choice.
    if (sort.exec() == QDialog::Accepted && pEditOptions->FilterByMatlFileName().isEmpty()) accept();
}
