/*
 * Takes a material file name, typed or picked from a list, makes it the filter in the shared
 * options and runs the change-options dialog on them. Both routes meet in SelectMaterialFileName;
 * only a typed name is looked up in the configuration first. The dialog closes when the options
 * are accepted and stays open otherwise.
 */
#include "uSelectMatFileName.h"

#include "config/uDirectTuq.h"
#include "platform/Dialogs.h"
#include "uChangeOptions.h"
#include "uChangeRules.h"
#include "uLookupList.h"
#include "util/uJxUtils.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TSelectMaterialFileNameFrm::TSelectMaterialFileNameFrm(TFenroOptions* options, QWidget* parent)
    : TSovanDialog(parent), pEditOptions(options) {
    setObjectName(QStringLiteral("SelectMaterialFileNameFrm"));
    setWindowTitle(QStringLiteral("Select a File of Materials"));
    auto* v = new QVBoxLayout(this);
    mnuList = AddListMenu(v, [this] { LookUp(); });
    v->addWidget(new QLabel(QStringLiteral("Material File Name"), this));
    edtMaterialFileName = new QLineEdit(this);
    edtMaterialFileName->setObjectName(QStringLiteral("edtMaterialFileName"));
    edtMaterialFileName->setMaxLength(10);
    v->addWidget(edtMaterialFileName);
    AddOkCancel(v);
    connect(btnOK, &QPushButton::clicked, this, &TSelectMaterialFileNameFrm::btnOKClick);
}

// A blank name fails silently; a name that is not configured also gets a message.
bool TSelectMaterialFileNameFrm::_checkMatlFileNameExists(QString& name) {
    if (name.trimmed().isEmpty()) return false;
    if (!sovan::ConfiguredFileName(name, DirectTuq).isEmpty()) return true;
    platform::dialogs().message(QStringLiteral("Material File Name not found"), platform::MsgKind::Information);
    return false;
}

// The filter must be set before the options dialog opens, because that dialog works on the same
// options object. Cancelling it returns false, with the filter and FMaterialFileName already
// changed.
bool TSelectMaterialFileNameFrm::SelectMaterialFileName(QString name, bool known) {
    if (!known && !_checkMatlFileNameExists(name)) return false;
    FMaterialFileName = TrimRight(name);
    pEditOptions->SetFilterByMatlFileName(name);
    TChangeOptionsFrm options(pEditOptions, this);
    return options.exec() == QDialog::Accepted;
}

void TSelectMaterialFileNameFrm::btnOKClick() {
    // Blank input never reaches the check: the field is refilled, selected and focused for
    // retyping.
    if (edtMaterialFileName->text().trimmed().isEmpty()) {
        edtMaterialFileName->setText(sovan::BlankName());
        edtMaterialFileName->selectAll();
        edtMaterialFileName->setFocus();
        return;
    }
    if (SelectMaterialFileName(edtMaterialFileName->text(), false)) accept();
}

void TSelectMaterialFileNameFrm::LookUp() {
    TfLookupList list(this);
    QString second;
    const QString name =
        list.LookupData(6, QString(), pEditOptions->SelectPtrFile(), pEditOptions->SelectDatFile(), second);
    // An empty name means nothing was picked, so the dialog stays as it was.
    if (name.isEmpty()) return;
    if (SelectMaterialFileName(name, true)) accept();
}
