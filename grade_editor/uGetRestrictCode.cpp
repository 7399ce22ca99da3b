/*
 * Offers a fixed list of restriction codes, with descriptions taken from the message texts, and
 * leaves the choice in the global GetRestrictCodeResult. GetRestrictCode builds the list anew at
 * each call and changes the chosen text to lower case once the pick list reports success.
 */
#include "uGetRestrictCode.h"

#include "messages/uZynUtils.h"

TLookupOutcome GetRestrictCodeResult;

TPickListSpec RestrictCodePickListSpec() {
    TPickListSpec s;
    s.ItemCount = 2;
    s.CallingProc = QStringLiteral("uGetRestrictCode");
    s.FormCaption = TxtMsg(QStringLiteral("lib"), 57);
    s.FormTitleCaption = TxtMsg(QStringLiteral("lib"), 56);
    s.HeaderSL = {QStringLiteral("Restriction Code"), QStringLiteral("Restriction Description")};
    const std::pair<const char*, int> types[] = {{"M", 58}, {"F", 54}, {"C", 59}, {"A ", 60},
                                                 {"L", 61}, {"V", 62}, {"T", 63}, {"O", 74}};
    for (const auto& [code, msg] : types) {
        s.Items.ItemSL1 << QString::fromLatin1(code);
        s.Items.ItemSL2 << TxtMsg(QStringLiteral("lib"), msg).trimmed();
    }
    return s;
}

bool GetRestrictCode(const QString& Mode, const QString& Value) {
    GetRestrictCodeResult.Selected.clear();
    if (Mode != QLatin1String("d")) return false;
    if (!ShowPickList(RestrictCodePickListSpec(), Value, GetRestrictCodeResult)) return false;
    // toLower changes the letter case alone, so the blank of "A " is not removed here.
    GetRestrictCodeResult.Selected = GetRestrictCodeResult.Selected.toLower();
    return true;
}
