/*
 * Describes how one material field is edited as columns of a list: which columns it has, what a
 * record shows in them, whether a typed text is accepted, and how the row goes back into the
 * record. Spec, ShownValues, CheckCell and LoadSpecificField each switch on the field and agree by
 * column position alone, the first field column being number 4. TFieldEnv carries the tables and
 * site options they need. A text should pass CheckCell before LoadSpecificField stores it, because
 * the save refuses nothing.
 */
#include "uFieldTable.h"

#include "config/uDirectTuq.h"
#include "dmFenro.h"
#include "platform/FormatSettings.h"
#include "uCodeTableList.h"
#include "util/uJxUtils.h"

namespace fieldtable {

namespace {

using K = TColKind;
constexpr Qt::Alignment L = Qt::AlignLeft;
constexpr Qt::Alignment R = Qt::AlignRight;
constexpr Qt::Alignment C = Qt::AlignHCenter;

QString number2(float v) {
    return TDM::ZynFloatStr(QStringLiteral("#,###,##0.##"), v);
}

// Anything but y, in either case and with blanks around it, counts as no. A blank flag is
// therefore shown as no, and is stored as "n" when its row is saved.
QString yesNo(const QString& flag) {
    return flag.trimmed().toLower() == QLatin1String("y") ? YesText() : NoText();
}

// The search gets a copy, so the caller's code keeps its spelling whatever the search does to it.
// Without a table the description is empty.
QString description(const TCodeTableList* table, const QString& code) {
    if (!table) return QString();
    QString c = code;
    return table->FindCodeDescription(c);
}

// A code of a table: the stored spelling on success.
bool isCode(const TCodeTableList* table, QString& code) {
    // Without a table no code is valid, so a check that is switched on then refuses whatever is
    // entered.
    return table && table->IsCode(code);
}

TCellCheck refused(const char* title, const char* text) {
    TCellCheck c;
    c.outcome = TCellCheck::Refused;
    c.title = QString::fromLatin1(title);
    c.text = QString::fromLatin1(text);
    return c;
}

TCellCheck oldBack() {
    TCellCheck c;
    c.outcome = TCellCheck::OldBack;
    return c;
}

const char* const kInvalidData = "Invalid Data Entered";
const char* const kF2List = "<F2> for list of valid entries.";

// A code column checked against its table when the option is on; the description follows.
TCellCheck codeCheck(const QString& entered, bool optionOn, const TCodeTableList* table, int code) {
    QString value = entered.trimmed();
    // With the option on, value may come back in the table's spelling, and that form is kept. With
    // it off, the trimmed entry is accepted as typed; its description is still looked up, so an
    // unknown code can stand in the cell.
    if (optionOn && !isCode(table, value)) return refused(kInvalidData, kF2List);
    TCellCheck c;
    c.value = value;
    c.code = code;
    c.setDescription = true;
    c.description = description(table, value);
    return c;
}

// Keeps the change both as text and as numbers. It does not test newText; callers must have parsed
// it first, as floatLogged and the quantity check do.
TCellCheck numberLogged(const QString& oldText, const QString& newText, int code, bool trim) {
    TCellCheck c;
    c.value = trim ? TrimRight(newText) : newText;
    c.code = code;
    c.numeric = true;
    c.fOldVal = TDM::ZynStrFloat(oldText);
    c.fNewVal = TDM::ZynStrFloat(c.value);
    return c;
}

// A column of a 32-bit float field: text that does not read as a number the field holds
// (no number at all, or one too large for it) is refused, since the save would write 0.
TCellCheck floatLogged(const QString& oldText, const QString& newText, int code, bool trim) {
    float v = 0;
    if (!TDM::ZynStrFloat(newText, v))
        return refused("Invalid Value Entered", "Enter Value as a valid decimal");
    return numberLogged(oldText, newText, code, trim);
}

} // namespace

// The code lists are borrowed by pointer, so dm must outlive the result. Each of the five has its
// own site option that switches its check on.
TFieldEnv TFieldEnv::FromDM(const TDM& dm, const TDirectTuq& dir) {
    TFieldEnv e;
    e.floatQty = dm.InvQtyOpt().IsFloat;
    // The same IsFloat setting also picks the parser in CheckCell and the key filter in Spec, so
    // what is shown, typed and accepted follows one rule.
    e.qtyFormat = dm.InvQtyOpt().IsFloat ? dm.InvQtyOpt().Disply_Format : QStringLiteral("#,###,##0");
    e.accounts = &dm.AccountList();
    e.locations = &dm.LocationList();
    e.names = &dm.MaterialNameList();
    e.types = &dm.MaterialTypeList();
    e.vendors = &dm.VendorList();
    e.symbols = dm.ChemSymbolList();
    e.findClass = [](QString& code, QString& desc) { return TDM::FindClass(code, desc); };
    e.checkLocation = TDM::OptionIsY(dir.Spopt(46));
    e.checkName = TDM::OptionIsY(dir.Spopt(63));
    e.checkAccount = TDM::OptionIsY(dir.Spopt(64));
    e.checkVendor = TDM::OptionIsY(dir.Spopt(65));
    e.checkType = TDM::OptionIsY(dir.Spopt(70));
    return e;
}

// The three fields left out have no columns in Spec, and the other functions do nothing for them.
// sovan::GoesToListEditor leaves out the same ones.
bool ListEditorField(TMaterialField f) {
    return f != mfAll && f != mfMatlAnalysis && f != mfComments;
}

// Column order is the contract: ShownValues returns its texts in this order, and CheckCell and
// LoadSpecificField count from it. The last number of a column is the code CheckCell reports for a
// change there, such as 10 and 11 for the two quantities, with 0 for a column that reports none.
TFieldSpec Spec(TMaterialField f, const TFieldEnv& env) {
    TFieldSpec s;
    s.field = f;
    s.floatFormat = QStringLiteral("%.2f");
    // Quantities are checked by the field's own check, with its texts; the editor only keeps
    // out characters no quantity has.
    const K qty = K::Text;
    switch (f) {
    case mfQtys:
        s.columns = {{"Available Quantity", qty, R, 0, 40, 10},
                     {"Book Quantity", qty, R, 0, 41, 11},
                     {"Quantity Reserved", K::ReadOnly, R, 0, 42, 0}};
        // Equals the number of read-only columns at the right end, here and in the other fields
        // that set it, so adding such a column means raising it.
        s.fixedRight = 1;
        s.floatFormat = QStringLiteral("%.1f");
        s.numericLog = true;
        // The comma is let through because shown quantities have thousands separators; the point
        // is added where quantities may have decimals.
        s.keyFilter = env.floatQty ? QStringLiteral("0123456789,.-") : QStringLiteral("0123456789,-");
        break;
    case mfAccount:
        s.columns = {{"Account Number", K::Text, L, 0, 24, 4}, {"Account Description", K::ReadOnly, L, 0, 0, 0}};
        s.fixedRight = 1;
        s.maxLength = 5;
        s.lookupOption = 7;
        // Goes with codeCheck: the fields that set this are those whose check also returns a new
        // description for the second column.
        s.lookupDescription = true;
        break;
    case mfPrintAccur:
        s.columns = {{"Print Accuracy", K::Spin, C, 0, 50, 63}};
        break;
    case mfAvailInd:
        s.columns = {{"Available for Use", K::YesNo, C, 0, 32, 22}};
        break;
    case mfBalEle:
        s.columns = {{"Balance Element", K::Text, C, 0, 23, 24},
                     {"Balance Analysis", K::ReadOnly, R, 0, 0, 0},
                     {"Available for Use", K::ReadOnly, C, 0, 0, 0},
                     {"Available Quantity", K::ReadOnly, R, 0, 0, 0}};
        s.fixedRight = 3;
        s.maxLength = 5;
        s.extraWidth = 95;
        s.helpFile = QStringLiteral("o");
        s.lookupOption = 4;
        break;
    case mfMatlCost:
        s.columns = {{"Actual Cost/Lb", K::Float, R, 0, 26, 5},
                     {"Optimizing Cost/Lb", K::Float, R, 0, 27, 6},
                     {"Standard Cost/Lb", K::Float, R, 0, 28, 7}};
        s.floatFormat = QStringLiteral("%.5f");
        s.numericLog = true;
        break;
    case mfClassCode:
        s.columns = {{"Class Code", K::Text, L, 0, 23, 17}};
        s.maxLength = 6;
        s.lookupOption = 3;
        break;
    case mfMatlDesc:
        s.columns = {{"Material Description", K::Text, L, 120 + 75, 36, 25}};
        s.maxLength = 15;
        break;
    case mfDateRecv:
        s.columns = {{"Date Received", K::Text, L, 0, 45, 15}};
        break;
    case mfMatlFile:
        s.columns = {{"Material File", K::Text, L, 0, 22, 16}};
        s.maxLength = 6;
        s.lookupOption = 6;
        break;
    case mfFurnCode:
        s.columns = {{"Furnace Codes", K::Text, L, 0, 34, 65}};
        s.maxLength = 5;
        s.lookupOption = 1;
        break;
    case mfLot:
        s.columns = {{"Lot Number", K::Text, L, 0, 21, 2}};
        s.maxLength = 10;
        break;
    case mfMatlLoc:
        s.columns = {{"Material\nLocation", K::Text, L, 0, 52, 20},
                     {"Location\nDescription", K::ReadOnly, L, 0, 0, 0}};
        s.fixedRight = 1;
        s.maxLength = 8;
        s.lookupOption = 9;
        s.lookupDescription = true;
        break;
    case mfMinSolveWght:
        s.columns = {{"Minimum Solve Weight", K::Float, R, 0, 30, 27}};
        s.numericLog = true;
        break;
    case mfMaxUsagePerc:
        s.columns = {{"Maximum Usage %", K::Float, R, 0, 31, 29}};
        s.numericLog = true;
        break;
    case mfMatlName:
        s.columns = {{"Material Name", K::Text, L, 0, 20, 1}, {"Material Description", K::Text, L, 0, 0, 0}};
        s.maxLength = 10;
        s.lookupOption = 10;
        s.lookupDescription = true;
        break;
    case mfPO:
        s.columns = {{"Purchase Order", K::Text, L, 0, 43, 19}};
        s.maxLength = 10;
        break;
    case mfPrintOrder:
        s.columns = {{"Print Order", K::Text, C, 0, 33, 64}};
        s.maxLength = 2;
        break;
    case mfMatlRecvPerc:
        s.columns = {{"Material Recovery %", K::Float, R, 0, 51, 12}};
        s.numericLog = true;
        break;
    case mfReorderPt:
        s.columns = {{"Reorder Point", K::Float, R, 0, 44, 14}};
        s.numericLog = true;
        break;
    case mfMatlType:
        s.columns = {{"Material Type", K::Text, C, 0, 25, 23}, {"Type Description", K::ReadOnly, C, 0, 0, 0}};
        s.fixedRight = 1;
        s.maxLength = 2;
        s.lookupOption = 8;
        s.lookupDescription = true;
        break;
    case mfTagTally:
        s.columns = {{"Tag/Tally Number", K::Text, L, 0, 35, 21}};
        s.maxLength = 8;
        break;
    case mfUnitW:
        // Weight, name and the report flag can be edited; the last two columns are for reading.
        // ShownValues must return five texts to match, the last a plain mark under the empty
        // heading.
        s.columns = {{"Unit Weight", K::Float, R, 0, 47, 13},
                     {"Unit Name", K::Text, L, 0, 48, 0},
                     {"Report in Units", K::YesNo, C, 0, 49, 0},
                     {"Quantity Available", K::ReadOnly, R, 0, 0, 0},
                     {"", K::ReadOnly, C, 30, 0, 0}};
        s.fixedRight = 2;
        s.maxLength = 8;
        s.extraWidth = 120;
        s.numericLog = true;
        break;
    case mfMatlUsageCode:
        s.columns = {{"Material Usage Code", K::Text, C, 0, 29, 26}};
        s.maxLength = 6;
        s.keyFilter = QStringLiteral("CFIcfi ");
        break;
    case mfVendorCode:
        s.columns = {{"Vendor Code", K::Text, L, 0, 53, 18}, {"Vendor Description", K::ReadOnly, L, 0, 0, 0}};
        s.fixedRight = 1;
        s.maxLength = 6;
        s.lookupOption = 5;
        s.lookupDescription = true;
        break;
    case mfAll:
    case mfMatlAnalysis:
    case mfComments:
        break;
    }
    return s;
}

QStringList ShownValues(TMaterialField f, TFenroTuq& rec, const TFieldEnv& env) {
    const auto qty = [&](float v) { return TDM::ZynFloatStr(env.qtyFormat, v); };
    // Trim and TrimRight of a stored text, made from its bytes in one step.
    const auto trimmed = [](::rec::TextBytes b) { return ::rec::TrimmedText(b); };
    const auto trimmedRight = [](::rec::TextBytes b) { return ::rec::TrimmedRightText(b); };
    switch (f) {
    case mfQtys:
        return {qty(rec.Quant()), qty(rec.Bquant()), qty(rec.Res())};
    case mfAccount: {
        const QString code = trimmed(rec.AcctBytes());
        return {code, description(env.accounts, code)};
    }
    case mfPrintAccur:
        return {QString::number(rec.Acurcy())};
    case mfAvailInd:
        return {yesNo(rec.Wa())};
    case mfBalEle:
        return {trimmed(rec.BalBytes()), TDM::ZynFloatStr(rec.Balan()), yesNo(rec.Wa()), qty(rec.Quant())};
    case mfMatlCost:
        return {TDM::ZynFloatStr(rec.Cost()), TDM::ZynFloatStr(rec.Ocost()), TDM::ZynFloatStr(rec.Stcost())};
    case mfClassCode:
        return {trimmed(rec.Class_XBytes())};
    case mfMatlDesc:
        return {trimmedRight(rec.LnameBytes())};
    case mfDateRecv:
        return {rec.Drec()};
    case mfMatlFile:
        return {trimmed(rec.File_XBytes())};
    case mfFurnCode:
        return {TrimRight(rec.FurCodes())};
    case mfLot:
        return {trimmed(rec.LotBytes())};
    case mfMatlLoc: {
        const QString code = trimmed(rec.LocBytes());
        return {code, description(env.locations, code)};
    }
    case mfMinSolveWght:
        return {number2(rec.Minuse())};
    case mfMaxUsagePerc:
        return {number2(rec.Maxuse())};
    case mfMatlName:
        // Unlike the other code fields, the description shown here comes from the record and not
        // from the table.
        return {trimmed(rec.Name_XBytes()), trimmedRight(rec.LnameBytes())};
    case mfPO:
        return {trimmed(rec.PritypBytes())};
    case mfPrintOrder:
        return {trimmed(rec.RankBytes())};
    case mfMatlRecvPerc:
        return {number2(rec.Mrecv())};
    case mfReorderPt:
        return {TDM::ZynFloatStr(QStringLiteral("####0.##"), rec.Reopt())};
    case mfMatlType: {
        const QString code = trimmed(rec.MtypeBytes());
        return {code, description(env.types, code)};
    }
    case mfTagTally:
        return {trimmedRight(rec.TagBytes())};
    case mfUnitW:
        return {number2(rec.UnitWeight()), trimmed(rec.UnamBytes()), yesNo(rec.Runits()), qty(rec.Quant()),
                QStringLiteral("*")};
    case mfMatlUsageCode:
        return {rec.Matusc()};
    case mfVendorCode: {
        // Showing this field also changes rec: the vendor code in it is replaced by its trimmed
        // form.
        rec.SetVendor(Trim(rec.Vendor()));
        const QString code = Trim(rec.Vendor());
        return {code, code.isEmpty() ? QString() : description(env.vendors, code)};
    }
    case mfAll:
    case mfMatlAnalysis:
    case mfComments:
        break;
    }
    return {};
}

// Judges one edited cell without touching a record. c starts as acceptance of the text as typed; a
// case then sets the change code, replaces the text by a corrected one, or refuses. Cases that
// break share the last lines, which record the old and new text; those that return early have set
// these themselves or have nothing to record.
TCellCheck CheckCell(TMaterialField f, int col, const QString& oldText, const QString& newText,
                     const TFieldEnv& env) {
    TCellCheck c;
    c.value = newText;
    // Only the quantities, the costs and the unit columns have more than one column to check.
    if (col != FirstFieldCol && f != mfQtys && f != mfMatlCost && f != mfUnitW) return c;
    switch (f) {
    case mfQtys: {
        const QString v = newText.trimmed();
        float fv = 0;
        int iv = 0;
        if (env.floatQty ? !TDM::ZynStrFloat(v, fv) : !TDM::ZynStrInt(v, iv))
            return env.floatQty ? refused("Invalid Value Entered", "Enter Quantity as a valid decimal")
                                : refused("Invalid Integer Entered", "Enter Quantity as a valid integer");
        // Column 4 is the available quantity, code 10, and column 5 the book quantity, code 11. v
        // is trimmed already, so no further trimming is asked for.
        c = numberLogged(oldText, v, col == 4 ? 10 : col == 5 ? 11 : 0, false);
        break;
    }
    case mfAccount:
        c = codeCheck(newText, env.checkAccount, env.accounts, 4);
        break;
    case mfPrintAccur:
        c.code = 63;
        break;
    case mfAvailInd: {
        // The change is recorded with these words instead of the cell's own: from "No" to "Yes" it
        // reads Un-Avail to Available. The early return keeps the last lines from overwriting
        // them.
        const auto word = [](const QString& s) {
            return s.trimmed().startsWith(QLatin1Char('y'), Qt::CaseInsensitive) ? QStringLiteral("Available")
                                                                                  : QStringLiteral("Un-Avail");
        };
        c.code = 22;
        c.sOldVal = word(oldText);
        c.sNewVal = word(newText);
        return c;
    }
    case mfBalEle: {
        const QString v = newText.trimmed();
        int found = -1;
        // Stops at the first match and takes the list's spelling, so "fe" becomes "Fe" when the
        // list has it.
        for (int k = 0; k < env.symbols.size() && found < 0; ++k)
            if (env.symbols.at(k).compare(v, Qt::CaseInsensitive) == 0) found = k;
        // A blank is turned down by its own test, because a blank symbol in the list would match
        // it.
        if (v.isEmpty() || found < 0) return oldBack();
        c.value = env.symbols.at(found);
        c.code = 24;
        break;
    }
    case mfMatlCost:
        // Columns 4, 5 and 6 give the codes 5, 6 and 7 for actual, optimizing and standard cost.
        // Trailing blanks are cut from the accepted text.
        c = floatLogged(oldText, newText, col == 4 ? 5 : col == 5 ? 6 : 7, true);
        break;
    case mfClassCode: {
        QString code = TrimRight(newText), desc;
        // No site option governs this check, and an environment without findClass refuses whatever
        // is entered. The search may rewrite code, and that form is kept.
        if (!env.findClass || !env.findClass(code, desc)) return refused(kInvalidData, kF2List);
        c.value = code;
        c.code = 17;
        break;
    }
    case mfMatlDesc:
        c.code = 25;
        break;
    case mfDateRecv: {
        const QDate d = platform::ParseShortDate(newText.trimmed());
        if (!d.isValid()) return refused("Invalid Date Entered", "Enter date in the valid format");
        c.value = platform::ShortDateText(d);
        c.code = 15;
        break;
    }
    case mfMatlFile:
        c.code = 16;
        break;
    case mfFurnCode:
        c.code = 65;
        break;
    case mfLot:
        c.code = 2;
        break;
    case mfMatlLoc:
        c = codeCheck(newText, env.checkLocation, env.locations, 20);
        break;
    case mfMinSolveWght:
        c = floatLogged(oldText, newText, 27, false);
        break;
    case mfMaxUsagePerc:
        c = floatLogged(oldText, newText, 29, false);
        break;
    case mfMatlName:
        c = codeCheck(newText, env.checkName, env.names, 1);
        break;
    case mfPO:
        c.value = TrimRight(newText);
        c.code = 19;
        break;
    case mfPrintOrder:
        c.code = 64;
        break;
    case mfMatlRecvPerc:
        c = floatLogged(oldText, newText, 12, false);
        break;
    case mfReorderPt:
        c = floatLogged(oldText, newText, 14, false);
        break;
    case mfMatlType:
        c = codeCheck(newText, env.checkType, env.types, 23);
        break;
    case mfTagTally:
        c.code = 21;
        break;
    case mfUnitW:
        if (col == 4) c = floatLogged(oldText, newText, 13, false);
        break;
    case mfMatlUsageCode: {
        const QString up = newText.toUpper();
        QString code;
        code += up.contains(QLatin1Char('C')) ? QLatin1Char('C') : QLatin1Char(' ');
        code += up.contains(QLatin1Char('I')) ? QLatin1Char('I') : QLatin1Char(' ');
        code += up.contains(QLatin1Char('F')) ? QLatin1Char('F') : QLatin1Char(' ');
        if (code.trimmed().isEmpty()) return oldBack();
        c.value = code;
        c.code = 26;
        c.sOldVal = oldText;
        c.sNewVal = code;
        return c;
    }
    case mfVendorCode:
        c = codeCheck(newText, env.checkVendor, env.vendors, 18);
        break;
    case mfAll:
    case mfMatlAnalysis:
    case mfComments:
        break;
    }
    c.sOldVal = oldText;
    // Taken from c.value, so the recorded text is the corrected one and not what was typed.
    c.sNewVal = c.value;
    return c;
}

// The numbers repeat those of CheckCell and Spec for the first column, so a change must be made in
// all three. The nine fields that have a lookupOption in Spec get a code; 0 means no lookup.
int LookupCode(TMaterialField f) {
    switch (f) {
    case mfAccount:
        return 4;
    case mfBalEle:
        return 24;
    case mfClassCode:
        return 17;
    case mfMatlFile:
        return 16;
    case mfFurnCode:
        return 65;
    case mfMatlLoc:
        return 20;
    case mfMatlName:
        return 1;
    case mfMatlType:
        return 23;
    case mfVendorCode:
        return 18;
    default:
        return 0;
    }
}

int HelpNo(TMaterialField f, int col, QString& file) {
    // An empty environment is enough, as help numbers do not depend on site settings. file is
    // filled even when the column is out of range and 0 is returned.
    const TFieldSpec s = Spec(f, TFieldEnv());
    file = s.helpFile;
    const int i = col - FirstFieldCol;
    if (i < 0 || i >= int(s.columns.size())) return 0;
    return s.columns[size_t(i)].helpNo;
}

// Writes one row into rec, leaving read-only columns out. The row should have passed CheckCell,
// since a number that cannot be read is stored as 0.
void LoadSpecificField(TMaterialField f, const QStringList& cells, TFenroTuq& rec, const QDateTime& now,
                       bool unitWeightEdited) {
    const auto cell = [&](int col) { return cells.value(col - FirstFieldCol); };
    const auto num = [&](int col) { return TDM::ZynStrFloat(cell(col)); };
    switch (f) {
    case mfQtys:
        rec.SetQuant(num(4));
        rec.SetBquant(num(5));
        break;
    case mfAccount:
        rec.SetAcct(cell(4));
        break;
    case mfPrintAccur: {
        int v = 0;
        // The record holds 16 bits without sign. A value outside 0..65535 is stored as 0; a bare
        // cast would turn 70000 into 4464.
        if (!TDM::ZynStrInt(cell(4), v) || v < 0 || v > 65535) v = 0;
        rec.SetAcurcy(quint16(v));
        break;
    }
    case mfAvailInd:
        rec.SetWa(cell(4) == YesText() ? QStringLiteral("y") : QStringLiteral("n"));
        break;
    case mfBalEle:
        rec.SetBal(cell(4));
        break;
    case mfMatlCost:
        rec.SetCost(num(4));
        rec.SetOcost(num(5));
        rec.SetStcost(num(6));
        break;
    case mfClassCode:
        rec.SetClass_X(cell(4));
        break;
    case mfMatlDesc:
        rec.SetLname(cell(4));
        break;
    case mfDateRecv:
        rec.SetDrec(cell(4));
        // A saved date also stamps the time: hours and minutes in one field, seconds in another,
        // both from now and not from the row.
        rec.SetR_Time(now.toString(QStringLiteral("hh:mm")));
        rec.SetR_ss(now.toString(QStringLiteral("ss")));
        break;
    case mfMatlFile:
        rec.SetFile_X(cell(4));
        break;
    case mfFurnCode: {
        // Padding to five makes a short entry clear the remaining places: "AB" gives A, B and
        // three blanks. A longer text is read for its first five characters.
        const QString codes = cell(4).leftJustified(5, QLatin1Char(' '));
        for (int i = 1; i <= 5; ++i)
            rec.SetFcodes(i, codes.mid(i - 1, 1));
        break;
    }
    case mfLot:
        rec.SetLot(cell(4));
        break;
    case mfMatlLoc:
        rec.SetLoc(cell(4));
        break;
    case mfMinSolveWght:
        rec.SetMinuse(num(4));
        break;
    case mfMaxUsagePerc:
        rec.SetMaxuse(num(4));
        break;
    case mfMatlName:
        rec.SetName_X(Trim(cell(4)));
        break;
    case mfPO:
        rec.SetPrityp(Trim(cell(4)));
        break;
    case mfPrintOrder:
        rec.SetRank(Trim(cell(4)));
        break;
    case mfMatlRecvPerc:
        rec.SetMrecv(num(4));
        break;
    case mfReorderPt:
        rec.SetReopt(num(4));
        break;
    case mfMatlType:
        rec.SetMtype(Trim(cell(4)));
        break;
    case mfTagTally:
        rec.SetTag(Trim(cell(4)));
        break;
    case mfUnitW:
        // The cell shows UnitWeight() as formatted text, while the save goes to SetPunit. Skipping
        // it when the weight was not edited keeps a changed unit name or flag from altering the
        // stored weight.
        if (unitWeightEdited) rec.SetPunit(num(4));
        rec.SetUnam(Trim(cell(5)));
        rec.SetRunits(cell(6) == YesText() ? QStringLiteral("y") : QStringLiteral("n"));
        break;
    case mfMatlUsageCode:
        rec.SetMatusc(cell(4));
        break;
    case mfVendorCode:
        rec.SetVendor(Trim(cell(4)));
        break;
    case mfAll:
    case mfMatlAnalysis:
    case mfComments:
        break;
    }
}

} // namespace fieldtable
