/*
 * Judges one edited field value at a time and tells the edit form what to do with it. The checks
 * first put the values of the change into the shared matlg, then return a TFieldCheck: a refusal
 * carries its mark, its errors and what becomes of the text, while an accepted value may carry the
 * LogCode of the change. No log line is written here; the caller has to log a returned code before
 * the next check overwrites matlg. Option flags, code tables and lists come in as arguments.
 */
#include "uMaterialEditChecks.h"

#include "dmFenro.h"
#include "iMatLog.h"
#include "util/uJxUtils.h"

#include <QDate>

namespace {

// Cuts every trailing character up to and including the blank, so tabs and other control
// characters go too; leading blanks stay.
QString RTrim(const QString& S) {
    int n = S.size();
    while (n > 0 && S.at(n - 1) <= QChar(' ')) --n;
    return S.left(n);
}

void TextVals(const QString& Previous, const QString& NewText) {
    matlg.sOldVal = Previous;
    matlg.sNewVal = NewText;
}

// For cost and quantity codes such as 5 and 10 the log's gate compares this pair to decide whether
// to ask for a reason, so it must be set before the change is logged.
void NumberVals(const QString& Previous, const QString& NewText) {
    matlg.fOldVal = TDM::ZynStrFloat(Previous);
    matlg.fNewVal = TDM::ZynStrFloat(NewText);
}

// Only the list items are trimmed; the value is compared as it was typed.
bool InList(const QString& Value, const QStringList& List) {
    for (const QString& Item : List)
        if (IsSameText(Item.trimmed(), Value)) return true;
    return false;
}

// A refusal: mark, one numbered error, previous text back and the field focused.
TFieldCheck Refused(const QString& Mark, int Err, const QString& File, bool PutBack) {
    TFieldCheck R;
    R.Valid = false;
    R.Mark = Mark;
    // Error number 0 means a refusal without a numbered error; CheckActualCost uses it to show its
    // mark alone.
    if (Err > 0) R.Errors.emplace_back(Err, File);
    R.PutBack = PutBack;
    R.Focus = true;
    return R;
}

// A code-table check that says nothing but its mark and error 81 of file "3".
TFieldCheck CodeRefused(const QString& Mark) {
    TFieldCheck R = Refused(Mark, 81, QStringLiteral("3"), false);
    // The refused text stays in the field, since PutBack is false, and is selected so that typing
    // replaces it.
    R.SelectText = true;
    return R;
}

const char* const kUnitsMax = "Value entered exceeds Max: 32,767 (Report in Units = Y)";
const char* const kUnitName = "Enter a Unit Name to report material in units";

} // namespace

bool MaterialChangeLogs(TEditMode Mode, bool EditorLoaded, bool HasMaterial) {
    return Mode == emEdit && EditorLoaded && HasMaterial;
}

// Tells whether name and lot now stand for another material than the original. With an original of
// STEEL, lot 12, the pair STEEL, 12 gives false, STEEL, 13 gives true, and COPPER, 12 gives true
// without a look at the lot. A blank original name counts as changed.
bool HasChangedMatlLot(const QString& OriginalName, const QString& OriginalLot, const QString& NameText,
                       const QString& LotText) {
    if (OriginalName.trimmed().isEmpty()) return true;
    if (IsSameText(NameText, OriginalName)) return !IsSameText(LotText, OriginalLot);
    return true;
}

// Accepts any text and sets the code even when nothing changed; a value left as it was is dropped
// later, when the log builds its line.
TFieldCheck LogTextField(const QString& Previous, const QString& NewText, int Code) {
    TextVals(Previous, NewText);
    TFieldCheck R;
    R.LogCode = Code;
    return R;
}

TFieldCheck LogNumberField(const QString& Previous, const QString& NewText, int Code) {
    NumberVals(Previous, NewText);
    TFieldCheck R;
    R.LogCode = Code;
    return R;
}

// The lot also goes into new_lot, the log record's own field for it, besides the general new
// value.
TFieldCheck LogLotField(const QString& Previous, const QString& NewText) {
    matlg.new_lot = NewText;
    return LogTextField(Previous, NewText, 2);
}

// With the name option off, any name is accepted, even an empty one. With it on, the name must be
// filled, pass IsName and, if HasChanged says so, not exist already. A missing IsName refuses
// every name, while a missing HasChanged or DuplicateExists skips the duplicate test.
TFieldCheck CheckMaterialName(const QString& Previous, const QString& NewText, bool NameOptionOn,
                              const TIsCode& IsName, QString& OriginalName,
                              const std::function<bool()>& HasChanged,
                              const std::function<bool(const QString&)>& DuplicateExists) {
    // Trailing blanks of the previous name are cut so that they do not make an unchanged name look
    // changed in the comparison that sets LogCode 1.
    matlg.sOldVal = RTrim(Previous);
    matlg.sNewVal = NewText;
    matlg.new_name = NewText;
    TFieldCheck R;
    if (NameOptionOn) {
        QString Code = NewText.trimmed();
        if (Code.isEmpty()) {
            R.Valid = false;
            R.InfoBox = QStringLiteral("Enter a Material Name.");
            R.PutBack = true;
            R.Focus = true;
            return R;
        }
        if (IsName && IsName(Code)) {
            // Set before HasChanged is called, so a callback that compares with the original name
            // sees the previous text.
            OriginalName = Previous;
            if (HasChanged && HasChanged() && DuplicateExists && DuplicateExists(NewText.trimmed())) {
                R = Refused(QString(), 4, QStringLiteral("1"), true);
                return R;
            }
        } else {
            R.Valid = false;
            R.SelectText = true;
            R.Focus = true;
            R.InvalidEntryMsg = true;
            R.PutBack = true;
            return R;
        }
    }
    if (!IsSameText(matlg.sOldVal, matlg.sNewVal)) R.LogCode = 1;
    return R;
}

// Force checks an unchanged account as well, but only a changed one gets a LogCode. With the
// option on, an empty account is looked up like any other, and a missing IsAccount refuses it.
// Both outcomes ask for the old mark to be cleared.
TFieldCheck AccountNrValueValidate(const QString& Previous, const QString& Value, bool Force, bool OptionOn,
                                   const TIsCode& IsAccount) {
    TextVals(Previous, Value);
    const bool Changed = !IsSameText(Value, Previous);
    if (OptionOn && (Force || Changed)) {
        QString Code = Value.trimmed();
        if (!(IsAccount && IsAccount(Code))) {
            TFieldCheck R = CodeRefused(QStringLiteral("Enter a Valid Account Number, <F2> List Valid Accounts"));
            R.ClearMark = true;
            return R;
        }
    }
    TFieldCheck R;
    R.ClearMark = true;
    if (Changed) R.LogCode = 4;
    return R;
}

TFieldCheck LocationValueValidate(const QString& Previous, const QString& Value, bool OptionOn,
                                  const TIsCode& IsLocation) {
    // Unlike the account check, this one looks up the location even when it is unchanged, and sets
    // its code each time it accepts.
    TextVals(Previous, Value);
    if (OptionOn) {
        QString Code = Value.trimmed();
        if (!(IsLocation && IsLocation(Code))) return CodeRefused(QStringLiteral("Enter a Valid Location"));
    }
    TFieldCheck R;
    R.LogCode = 20;
    return R;
}

TFieldCheck VendorCodeValidate(const QString& Previous, const QString& Value, bool OptionOn,
                               const TIsCode& IsVendor) {
    TextVals(Previous, Value);
    if (OptionOn) {
        QString Code = Value.trimmed();
        // An empty vendor is refused silently: no mark, no error and no request for focus.
        if (Code.isEmpty()) {
            TFieldCheck R;
            R.Valid = false;
            return R;
        }
        if (!(IsVendor && IsVendor(Code))) return CodeRefused(QStringLiteral("Enter a Valid Vendor Code"));
    }
    TFieldCheck R;
    if (!IsSameText(Previous, Value)) R.LogCode = 18;
    return R;
}

TFieldCheck CheckMaterialType(const QString& Previous, const QString& Value, bool OptionOn,
                              const TIsCode& IsType) {
    TextVals(Previous, Value);
    TFieldCheck R;
    if (OptionOn) {
        QString Code = Value.trimmed();
        if (Code.isEmpty()) {
            R.Valid = false;
            return R;
        }
        if (IsType && IsType(Code)) {
            // The field gets Code back instead of the typed text, so surrounding blanks disappear
            // from it; matlg keeps the text as typed.
            R.HasNewText = true;
            R.NewText = Code;
        } else {
            R.Valid = false;
            R.SelectText = true;
            R.Focus = true;
            R.InvalidEntryMsg = true;
            R.PutBack = true;
            return R;
        }
    }
    R.LogCode = 23;
    return R;
}

TFieldCheck CheckFileName(const QString& Previous, const QString& Value, const QStringList& FileNames) {
    TextVals(Previous, Value);
    TFieldCheck R;
    // An unchanged name passes without a LogCode even if it is no longer in the list, so an
    // existing record does not get stuck on it.
    if (IsSameText(Value, Previous)) return R;
    if (InList(Value, FileNames)) {
        R.LogCode = 16;
        return R;
    }
    return Refused(QStringLiteral("Enter a valid Material File Name: <F2> List Valid Names"), 74,
                   QStringLiteral("1"), true);
}

TFieldCheck CheckClassCode(const QString& Previous, const QString& Value, const QStringList& Classes) {
    TextVals(Previous, Value);
    // There is no shortcut for an unchanged class here: it too must be in the list.
    if (InList(Value, Classes)) {
        TFieldCheck R;
        R.LogCode = 17;
        return R;
    }
    return Refused(QStringLiteral("Enter a valid Class Code"), 96, QStringLiteral("2"), true);
}

TFieldCheck CheckBalanceElement(const QString& Previous, const QString& Value, const QStringList& Elements,
                                const QString& DefaultBalance) {
    TextVals(Previous, Value);
    // Tested before the list, so LM is refused even if Elements contains it; trimming and upper
    // case catch " lm " as well. The field then gets the default balance instead of its previous
    // text.
    if (Value.trimmed().toUpper() == QLatin1String("LM")) {
        TFieldCheck R = Refused(QStringLiteral("Do not use `LM` as the Balance Element"), 8, QStringLiteral("1"), false);
        R.HasNewText = true;
        R.NewText = DefaultBalance;
        return R;
    }
    if (InList(Value, Elements)) {
        TFieldCheck R;
        R.LogCode = 24;
        return R;
    }
    return Refused(QStringLiteral("Enter a valid Balance Element"), 35, QStringLiteral("2"), true);
}

// Works in two passes: month and day are first read by position, to give errors of their own, then
// the whole text must parse as a date. In style 2, "2024/13/05" has month 13 and gets error 57
// followed by 15. In the month-first style, "02/30/24" passes the ranges but is no date, so it
// gets 15 alone. Texts under 8 characters go straight to the second pass.
TFieldCheck CheckReceivedDate(const QString& Value, QString& OriginalStartDate, int DateStyle) {
    matlg.sOldVal = OriginalStartDate;
    matlg.sNewVal = Value;
    TFieldCheck R;
    bool Valid = true;
    if (Value.size() >= 8) {
        // Month and day positions of the style (1-based); a four-digit year first in style 2.
        int mPos = 1, dPos = 4;
        if (DateStyle == 2) {
            mPos = 6;
            dPos = 9;
            // Without a slash after four digits the year is taken as two digits: in "24/05/31" the
            // month starts at position 4 and the day at 7.
            if (Value.size() < 10 || Value.at(4) != QChar('/')) {
                mPos = 4;
                dPos = 7;
            }
        } else if (DateStyle == 3) {
            mPos = 4;
            dPos = 1;
        }
        bool okM = false, okD = false;
        const int Month = Value.mid(mPos - 1, 2).trimmed().toInt(&okM);
        const int Day = Value.mid(dPos - 1, 2).trimmed().toInt(&okD);
        if (!okM || Month < 1 || Month > 12) {
            R.Errors.emplace_back(57, QStringLiteral("2"));
            Valid = false;
        } else if (!okD || Day < 1 || Day > 31) {
            R.Errors.emplace_back(58, QStringLiteral("2"));
            Valid = false;
        }
    }
    if (Valid) {
        QStringList Formats;
        if (DateStyle == 2)
            Formats << QStringLiteral("yy/MM/dd") << QStringLiteral("yyyy/MM/dd");
        else if (DateStyle == 3)
            Formats << QStringLiteral("dd/MM/yy") << QStringLiteral("dd/MM/yyyy");
        else
            Formats << QStringLiteral("MM/dd/yy") << QStringLiteral("MM/dd/yyyy");
        // One matching format is enough, so the year may have two or four digits.
        Valid = false;
        for (const QString& F : Formats)
            if (QDate::fromString(Value.trimmed(), F).isValid()) Valid = true;
    }
    if (!Valid) {
        R.Errors.emplace_back(15, QStringLiteral("1"));
        R.Valid = false;
        R.HasNewText = true;
        R.NewText = OriginalStartDate;
        return R;
    }
    R.LogCode = 15;
    // Moves on only after acceptance, so a later refusal puts back the last accepted date.
    OriginalStartDate = Value;
    return R;
}

TFieldCheck CheckAvailableQuantity(const QString& Previous, const QString& Value, bool AddMode,
                                   QString& BookQuantityText) {
    NumberVals(Previous, Value);
    TFieldCheck R;
    R.ClearMark = true;
    if (TDM::ZynStrFloat(Value) > 999999.0f) {
        R = Refused(QStringLiteral("Value entered exceeds Max: 999,999"), 83, QStringLiteral("1"), false);
        // Refused returned a fresh result, so the flag set above has to be set again.
        R.ClearMark = true;
    }
    // While adding, the quantity also fills a book quantity that still reads as 0: "0" becomes
    // "250" along with the field, while "40" stays.
    if (AddMode && TDM::ZynStrFloat(BookQuantityText) == 0.0f) BookQuantityText = Value;
    if (R.Valid) R.LogCode = 10;
    return R;
}

TFieldCheck CheckActualCost(const QString& Previous, const QString& Value, bool AddMode,
                            QString& OptimizingCostText) {
    NumberVals(Previous, Value);
    // The small threshold, instead of a test for exactly 0, lets a tiny float remainder count as
    // no cost yet.
    if (AddMode && TDM::ZynStrFloat(OptimizingCostText) <= 0.00001f) OptimizingCostText = Value;
    if (TDM::ZynStrFloat(Value) > 9999.0f) {
        TFieldCheck R = Refused(QStringLiteral("Value entered exceeds Max: 9,999"), 0, QString(), true);
        R.ClearMark = true;
        return R;
    }
    TFieldCheck R;
    R.ClearMark = true;
    R.LogCode = 5;
    return R;
}

TFieldCheck CheckUnitWeight(const QString& Previous, const QString& Value, bool SolveForUnitsYes) {
    NumberVals(Previous, Value);
    // The limit itself passes: 32767 is accepted and 32768 refused, and neither is tested unless
    // material is reported in units.
    if (SolveForUnitsYes && TDM::ZynStrFloat(Value) > 32767.0f)
        return Refused(QString::fromLatin1(kUnitsMax), 44, QStringLiteral("4"), true);
    TFieldCheck R;
    R.LogCode = 13;
    return R;
}

TFieldCheck CheckUnitName(const QString& Previous, const QString& Value, bool SolveForUnitsYes) {
    TextVals(Previous, Value);
    if (SolveForUnitsYes && Value.trimmed().isEmpty())
        return Refused(QString::fromLatin1(kUnitName), 57, QStringLiteral("1"), true);
    TFieldCheck R;
    R.LogCode = 61;
    return R;
}

// An index other than 0 or 1, such as the -1 of a combo box without a choice, gives an empty text.
QString AvailForUse(int ItemIndex) {
    if (ItemIndex == 0) return QStringLiteral("Available");
    if (ItemIndex == 1) return QStringLiteral("Un-Avail");
    return QString();
}

// Sets only the new value; the old one must already be in matlg when the caller logs the returned
// code.
int ChoiceChange(const QString& NewText, int Code) {
    matlg.sNewVal = NewText;
    return Code;
}

// Only the exact text "Yes" is checked; any other choice is accepted with code 62. The unit name
// is tested first, so a missing name together with too large a weight reports only the name. As in
// ChoiceChange, the old value must already be in matlg.
TSolveForUnitsChange SolveForUnitsChange(const QString& NewText, const QString& UnitName,
                                         const QString& UnitWeightText) {
    matlg.sNewVal = NewText;
    TSolveForUnitsChange C;
    C.Check.ClearMark = true;
    const bool Yes = NewText == QLatin1String("Yes");
    if (Yes && UnitName.trimmed().isEmpty()) {
        C.Check.Valid = false;
        C.Check.Mark = QString::fromLatin1(kUnitName);
        C.Check.Errors.emplace_back(57, QStringLiteral("1"));
        C.BackToNo = true;
        C.FocusField = TSolveForUnitsChange::fAvailableQuantity;
    } else if (Yes && TDM::ZynStrFloat(UnitWeightText) > 32767.0f) {
        C.Check.Valid = false;
        C.Check.Mark = QString::fromLatin1(kUnitsMax);
        C.Check.Errors.emplace_back(44, QStringLiteral("4"));
        C.BackToNo = true;
        C.FocusField = TSolveForUnitsChange::fUnitWeight;
    } else {
        C.Check.LogCode = 62;
    }
    return C;
}

TUsageCode UpdateMaterialUsageCode(const QString& FieldText, bool Charge, bool Intermediate, bool Final) {
    matlg.sOldVal = FieldText;
    TUsageCode U;
    // Each letter keeps its own position, with a blank where a use is off: charge and final
    // without intermediate give "C F".
    U.Code = QString(Charge ? QChar('C') : QChar(' ')) + (Intermediate ? QChar('I') : QChar(' ')) +
             (Final ? QChar('F') : QChar(' '));
    matlg.sNewVal = U.Code;
    // When a single use is left, its own box is disabled so that it cannot be cleared too: with
    // only Final on, the code is "  F" and FinalEnabled is false while the other two are true.
    if (int(Charge) + int(Intermediate) + int(Final) == 1) {
        U.ChargeEnabled = !Charge;
        U.IntermediateEnabled = !Intermediate;
        U.FinalEnabled = !Final;
    }
    return U;
}

// A choice from a lookup list fills matlg as typing would. For code 1 that means the right-trimmed
// old name and new_name, as in CheckMaterialName.
void LookupChoiceLog(int Code, const QString& Previous, const QString& Chosen) {
    matlg.sOldVal = Code == 1 ? RTrim(Previous) : Previous;
    matlg.sNewVal = Chosen;
    if (Code == 1) matlg.new_name = Chosen;
}
