/*
 * Takes a material name and lot, typed or picked from a list, and opens the edit form on that one
 * record. Typed pairs are checked for existence first; picked ones go straight through. Both
 * routes end in SelectMaterial, whose result decides whether this dialog closes.
 */
#include "uSelectMatLoc.h"

#include "platform/Dialogs.h"
#include "uLookupList.h"
#include "uChangeRules.h"
#include "util/uJxUtils.h"

#include <QGridLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TSelectMatLocFrm::TSelectMatLocFrm(TFenroOptions* options, QWidget* parent)
    : TSovanDialog(parent), pEditOptions(options) {
    setObjectName(QStringLiteral("SelectMatLocFrm"));
    setWindowTitle(QStringLiteral("Select Material Name and Lot"));
    auto* v = new QVBoxLayout(this);
    mnuList = AddListMenu(v, [this] { LookUp(); });
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Material Name"), this), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Lot Number"), this), 0, 1);
    edtMaterialName = new QLineEdit(this);
    edtMaterialName->setObjectName(QStringLiteral("edtMaterialName"));
    edtMaterialName->setMaxLength(10);
    edtLotNumber = new QLineEdit(this);
    edtLotNumber->setObjectName(QStringLiteral("edtLotNumber"));
    edtLotNumber->setMaxLength(10);
    g->addWidget(edtMaterialName, 1, 0);
    g->addWidget(edtLotNumber, 1, 1);
    v->addLayout(g);
    AddOkCancel(v);
    connect(btnOK, &QPushButton::clicked, this, &TSelectMatLocFrm::btnOKClick);
    // Installed last, since the filter uses both edit fields.
    edtMaterialName->installEventFilter(this);
}

bool TSelectMatLocFrm::eventFilter(QObject* watched, QEvent* e) {
    if (watched == edtMaterialName && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        // Plain Enter in the name field moves on to the lot. Returning true consumes the key;
        // otherwise the dialog could take it as a press of its default button. The keypad's own
        // modifier is not in the mask, so keypad Enter works too.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
            !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))) {
            edtLotNumber->setFocus();
            return true;
        }
    }
    return TSovanDialog::eventFilter(watched, e);
}

// Only the name must be filled in; a blank lot is passed on to the lookup as it is.
bool TSelectMatLocFrm::_checkMatlExists(QString& name, QString& lot) {
    if (name.trimmed().isEmpty()) return false;
    if (TfLookupList::MaterialExists(pEditOptions->Which(), name, lot)) return true;
    platform::dialogs().message(QStringLiteral("Material not found"), platform::MsgKind::Information);
    return false;
}

// Works on its own copies of the texts. The check receives them by reference and can alter them,
// so they are trimmed again before being stored and handed to the edit form.
bool TSelectMatLocFrm::SelectMaterial(QString name, QString lot, bool known) {
    name = TrimRight(name);
    lot = TrimRight(lot);
    if (!known && !_checkMatlExists(name, lot)) return false;
    FMaterial = TrimRight(name);
    FLot = TrimRight(lot);
    TEditFormCall call;
    call.kind = TEditFormCall::LoadOne;
    call.name = FMaterial;
    call.lot = FLot;
    return OpenMaterialEditForm(this, *pEditOptions, call);
}

void TSelectMatLocFrm::btnOKClick() {
    if (edtMaterialName->text().trimmed().isEmpty()) {
        edtMaterialName->setText(sovan::BlankName());
        edtMaterialName->selectAll();
        edtMaterialName->setFocus();
        return;
    }
    // A false result, from a failed check or from the edit form, keeps this dialog open with the
    // typed texts in place.
    if (SelectMaterial(edtMaterialName->text(), edtLotNumber->text(), false)) accept();
}

void TSelectMatLocFrm::LookUp() {
    TfLookupList list(this);
    list.setSearchBox(true);
    QString lot;
    // The lookup returns the name and delivers the lot through its last argument; the pair belongs
    // together and is passed on as known.
    const QString name =
        list.LookupData(11, QString(), pEditOptions->SelectPtrFile(), pEditOptions->SelectDatFile(), lot);
    if (name.isEmpty()) return;
    if (SelectMaterial(name, lot, true)) accept();
}
