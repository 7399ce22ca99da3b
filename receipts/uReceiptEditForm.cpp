#include "uReceiptEditForm.h"

#include "uMaterialEditor.h"

bool ShowMaterialEditForm(QWidget* Owner, TFenroOptions& Options, const QString& Name, const QString& Lot,
                          TFenroTuq& Record, TEditMode Mode) {
    TEditMaterialFrm form(Owner);
    form.pEditOptions = &Options;
    // The row's own record, changed in memory; the posting saves it.
    form.EditOne(Name, Lot, evtAlreadyLoadedFocused, &Record, false);
    form.SetMode(Mode);
    const int result = form.exec();
    return Mode != emView && result == QDialog::Accepted && form.OneMaterialItem() == &Record;
}
