#include "uSovanDialog.h"

#include "platform/Dialogs.h"

#include <QPointer>
#include <QTimer>

std::function<void(QDialog&)> TSovanDialog::OnShown;

void TSovanDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!OnShown) return;
    QPointer<QDialog> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self && TSovanDialog::OnShown) TSovanDialog::OnShown(*self);
    });
}

namespace {

// EDIT-FORM SEAM: the full material edit form is not in this program yet; until it is, a
// request to open it says so and changes nothing.
bool formNotAvailable(QWidget*, TFenroOptions&, const TEditFormCall&, TFenroTuq*) {
    platform::dialogs().message(QStringLiteral("The material edit form is not available in this version."),
                                platform::MsgKind::Information);
    return false;
}

TEditFormOpener& opener() {
    static TEditFormOpener o = formNotAvailable;
    return o;
}

} // namespace

bool OpenMaterialEditForm(QWidget* owner, TFenroOptions& options, const TEditFormCall& call,
                          TFenroTuq* accepted) {
    return opener()(owner, options, call, accepted);
}

TEditFormOpener SetMaterialEditFormOpener(TEditFormOpener o) {
    TEditFormOpener old = std::move(opener());
    opener() = o ? std::move(o) : TEditFormOpener(formNotAvailable);
    return old;
}
