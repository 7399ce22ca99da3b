/*
 * Asks for the order of the selected records, stores it in the options object shared with the
 * caller and opens the editor that fits those options. The choices start with fixed labels and
 * take the site's own wording at each show. After the editor returns, the code here leaves the
 * dialog open.
 */
#include "uSortMaterials.h"

#include "config/uDirectTuq.h"
#include "config/uZynComTuq.h"
#include "uChangeRules.h"
#include "uMaterialEditorList.h"
#include "uRadioGroup.h"

#include <QPushButton>
#include <QVBoxLayout>

TSortSelectFrm::TSortSelectFrm(TFenroOptions* options, QWidget* parent)
    : TSovanDialog(parent), pEditOptions(options) {
    setObjectName(QStringLiteral("SortSelectFrm"));
    setWindowTitle(QStringLiteral("Sort Materials"));
    auto* v = new QVBoxLayout(this);
    QStringList items;
    for (int i = 0; i < sovan::SortItemCount; ++i)
        items << sovan::SortFixedLabel(i);
    rgSort = new TRadioGroup(QStringLiteral("Sort Selected Records by:"), items, 1, this);
    rgSort->setObjectName(QStringLiteral("rgSort"));
    rgSort->SetItemIndex(sovan::SortDefaultItem);
    v->addWidget(rgSort);
    AddOkCancel(v);
    connect(btnOK, &QPushButton::clicked, this, &TSortSelectFrm::btnOKClick);
}

void TSortSelectFrm::showEvent(QShowEvent* e) {
    const QStringList labels = sovan::SortLabels(sovan::TSiteTerms::From(ZynComTuq, DirectTuq));
    for (int i = 0; i < labels.size(); ++i)
        rgSort->SetItemText(i, labels.at(i));
    TSovanDialog::showEvent(e);
}

void TSortSelectFrm::btnOKClick() {
    const int i = rgSort->ItemIndex();
    if (i < 0) return;
    // The fixed label is stored instead of the displayed text, so the site's wording does not
    // reach the sort setting.
    pEditOptions->SetSort(sovan::SortFixedLabel(i));
    if (sovan::GoesToListEditor(pEditOptions->FieldChange)) {
        TMaterialEditorListFrm list(pEditOptions, this);
        list.exec();
    } else {
        TEditFormCall call;
        call.kind = TEditFormCall::SelectedRecords;
        OpenMaterialEditForm(this, *pEditOptions, call);
    }
}
