#pragma once
// The leave-checks of the material edit form's fields as plain routines: each takes the field's
// previous and new text (and what else it looks at), fills the old and new values of the change
// log record matlg and answers whether the value is accepted, which mark and numbered errors the
// form shows, whether the previous text goes back and which transaction code the change logs.
// The form (uMaterialEditor) shows the answer and logs through materialChange, so nothing here
// writes a log line or opens a window.
//
// Thread rule: user-interface thread (matlg is the program's one log record).

#include "uMaterialItem.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

// A code-table lookup: True when Code is an active code; it may replace Code by the stored text.
using TIsCode = std::function<bool(QString& Code)>;

struct TFieldCheck {
    bool Valid = true;
    bool ClearMark = false;        // the field's validation hint is hidden
    QString Mark;                  // the validation hint shown (empty: none)
    std::vector<std::pair<int, QString>> Errors; // numbered errors (number, file) in order
    QString InfoBox;               // an information box of the check's own
    bool InvalidEntryMsg = false;  // DM.InvalidEntryMsg is shown
    bool PutBack = false;          // the previous text goes back into the field
    bool HasNewText = false;       // the field takes NewText
    QString NewText;
    bool Focus = false;
    bool SelectText = false;
    int LogCode = 0;               // 0: nothing to log
};

// Whether a change is handed to the material change log: edit mode, the form shown and a record.
bool MaterialChangeLogs(TEditMode Mode, bool EditorLoaded, bool HasMaterial);

// Whether name or lot now differ from the record as shown (IsSameText).
bool HasChangedMatlLot(const QString& OriginalName, const QString& OriginalLot, const QString& NameText,
                       const QString& LotText);

// The fields that are only logged: text or number values into matlg, always accepted.
TFieldCheck LogTextField(const QString& Previous, const QString& NewText, int Code);
TFieldCheck LogNumberField(const QString& Previous, const QString& NewText, int Code);
TFieldCheck LogLotField(const QString& Previous, const QString& NewText); // code 2, new_lot

// Material name. NameOptionOn is special option 63; DuplicateExists(trimmed name) tells whether a
// live record with that name and the lot field's text exists; OriginalName may be replaced by the
// previous text when the name is a code. HasChanged gives HasChangedMatlLot after that.
TFieldCheck CheckMaterialName(const QString& Previous, const QString& NewText, bool NameOptionOn,
                              const TIsCode& IsName, QString& OriginalName,
                              const std::function<bool()>& HasChanged,
                              const std::function<bool(const QString&)>& DuplicateExists);

TFieldCheck AccountNrValueValidate(const QString& Previous, const QString& Value, bool Force, bool OptionOn,
                                   const TIsCode& IsAccount);
TFieldCheck LocationValueValidate(const QString& Previous, const QString& Value, bool OptionOn,
                                  const TIsCode& IsLocation);
TFieldCheck VendorCodeValidate(const QString& Previous, const QString& Value, bool OptionOn,
                               const TIsCode& IsVendor);
TFieldCheck CheckMaterialType(const QString& Previous, const QString& Value, bool OptionOn,
                              const TIsCode& IsType);
// FileNames, Classes, Elements: the plant's lists (entries compared trimmed, IsSameText).
TFieldCheck CheckFileName(const QString& Previous, const QString& Value, const QStringList& FileNames);
TFieldCheck CheckClassCode(const QString& Previous, const QString& Value, const QStringList& Classes);
TFieldCheck CheckBalanceElement(const QString& Previous, const QString& Value, const QStringList& Elements,
                                const QString& DefaultBalance);
// OriginalStartDate is the last accepted date; it takes the new text when valid.
TFieldCheck CheckReceivedDate(const QString& Value, QString& OriginalStartDate, int DateStyle);
// BookQuantityText is changed in add mode when its value is 0.
TFieldCheck CheckAvailableQuantity(const QString& Previous, const QString& Value, bool AddMode,
                                   QString& BookQuantityText);
// OptimizingCostText is changed in add mode when its value is 0.00001 or less.
TFieldCheck CheckActualCost(const QString& Previous, const QString& Value, bool AddMode,
                            QString& OptimizingCostText);
TFieldCheck CheckUnitWeight(const QString& Previous, const QString& Value, bool SolveForUnitsYes);
TFieldCheck CheckUnitName(const QString& Previous, const QString& Value, bool SolveForUnitsYes);

// The "Available for Use" text of a choice: "Available", "Un-Avail", empty for none.
QString AvailForUse(int ItemIndex);
// A change of a choice field: sNewVal := the new text; the code to log (22, 63).
int ChoiceChange(const QString& NewText, int Code);

// A change of "Solve for Units". Answers where the mark goes (the unit name field), whether the
// choice goes back to "No" and which field takes the focus; LogCode 62 when accepted.
struct TSolveForUnitsChange {
    TFieldCheck Check;
    bool BackToNo = false;
    enum { fNone, fAvailableQuantity, fUnitWeight } FocusField = fNone;
};
TSolveForUnitsChange SolveForUnitsChange(const QString& NewText, const QString& UnitName,
                                         const QString& UnitWeightText);

// The usage code of the three boxes and which box is disabled (the only ticked one).
struct TUsageCode {
    QString Code;
    bool ChargeEnabled = true, IntermediateEnabled = true, FinalEnabled = true;
};
// sOldVal := the field's present text, sNewVal := the new code.
TUsageCode UpdateMaterialUsageCode(const QString& FieldText, bool Charge, bool Intermediate, bool Final);

// Before a code 1 or 16 line after a choice from the list of valid entries: the log carries the
// field's previous text and the chosen value (code 1 also sets new_name).
void LookupChoiceLog(int Code, const QString& Previous, const QString& Chosen);
