#include "uReceiptEditForm.h"

// SEAM: the material edit form (TEditMaterialFrm with EditOne and evtAlreadyLoadedFocused) is
// not in this build yet. Until it is, the rows' F4 shows nothing and a new material keeps the
// record it was made from (its template or the plant's defaults).
bool ShowMaterialEditForm(QWidget* /*Owner*/, TFenroOptions& /*Options*/, const QString& /*Name*/,
                          const QString& /*Lot*/, TFenroTuq& /*Record*/, TEditMode /*Mode*/) {
    return false;
}
