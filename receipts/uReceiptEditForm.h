#pragma once
// The material edit form as the receipt rows open it: one record edited in memory (the
// record of a row), shown modally in the row's mode (add, edit or view). True when it was
// closed with OK; the record then holds the accepted changes.
//
// Thread rule: user-interface thread.

#include "uFenroOptions.h"
#include "uMaterialItem.h"

#include <QString>

class QWidget;

bool ShowMaterialEditForm(QWidget* Owner, TFenroOptions& Options, const QString& Name, const QString& Lot,
                          TFenroTuq& Record, TEditMode Mode);
