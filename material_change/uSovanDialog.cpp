/*
 * Runs the shown hook of the modal windows and routes requests for the full edit form through one
 * replaceable opener, which by default builds the form, selects its records and runs it modally.
 */
#include "uSovanDialog.h"

#include "uMaterialEditor.h"

#include <QPointer>
#include <QTimer>

std::function<void(QDialog&)> TSovanDialog::OnShown;

void TSovanDialog::Shown() {
    if (!OnShown) return;
    QPointer<QDialog> self(this);
    // The zero timer waits for the event loop, so the hook runs after the show; with this as
    // context, a dialog destroyed first drops the call.
    QTimer::singleShot(0, this, [self] {
        if (self && TSovanDialog::OnShown) TSovanDialog::OnShown(*self);
    });
}

namespace {

// The full material edit form in mode emEdit: over the selected records, on one name and lot,
// or on the caller's record (edited in place, saved by the caller).
bool openEditForm(QWidget* owner, TFenroOptions& options, const TEditFormCall& call, TFenroTuq* accepted) {
    TEditMaterialFrm form(owner);
    form.pEditOptions = &options;
    switch (call.kind) {
    case TEditFormCall::SelectedRecords:
        break;
    case TEditFormCall::LoadOne:
        form.EditOne(call.name, call.lot, evtLoadOne, nullptr, false);
        break;
    case TEditFormCall::AlreadyLoaded:
        form.EditOne(call.name, call.lot, evtAlreadyLoadedFocused, call.record, true);
        break;
    }
    form.SetMode(emEdit);
    const bool ok = form.exec() == mrOk;
    // Skipped when the form's record is the caller's own, so it is not assigned to itself.
    if (ok && accepted && form.OneMaterialItem() && form.OneMaterialItem() != accepted)
        accepted->Assign(*form.OneMaterialItem());
    return ok;
}

TEditFormOpener& opener() {
    // Built on first use, so it is ready whatever the order of static initialization.
    static TEditFormOpener o = openEditForm;
    return o;
}

} // namespace

bool OpenMaterialEditForm(QWidget* owner, TFenroOptions& options, const TEditFormCall& call,
                          TFenroTuq* accepted) {
    return opener()(owner, options, call, accepted);
}

TEditFormOpener SetMaterialEditFormOpener(TEditFormOpener o) {
    TEditFormOpener old = std::move(opener());
    opener() = o ? std::move(o) : TEditFormOpener(openEditForm);
    return old;
}
