/*
 * Offers the restriction control methods in a two-column pick list whose rows are cut out of
 * message texts, and leaves the choice in GetCtrlMethResult.
 */
#include "uGetCtrlMeth.h"

#include "messages/uZynUtils.h"

TLookupOutcome GetCtrlMethResult;

namespace {
QString t(int n) {
    return TxtMsg(QStringLiteral("lib"), n);
}
} // namespace

TPickListSpec CtrlMethPickListSpec() {
    TPickListSpec s;
    s.ItemCount = 2;
    s.CallingProc = QStringLiteral("uGetCtrlMeth");
    s.FormCaption = t(406).trimmed();
    s.FormTitleCaption = t(404).trimmed();
    s.HeaderSL = {t(457) + QLatin1Char(' ') + t(28), t(319)};
    for (int n : {148, 149}) {
        const QString text = TxtMsg(QStringLiteral("mix"), n);
        // A text such as "# pounds" splits into "#" and "pounds": position 0 is the method,
        // position 1 the blank that is skipped, and the description starts at position 2.
        s.Items.ItemSL1 << text.left(1);
        s.Items.ItemSL2 << text.mid(2).trimmed();
    }
    return s;
}

bool GetCtrlMeth(const QString& Mode, const QString& Value) {
    GetCtrlMethResult.Selected.clear();
    if (Mode != QLatin1String("d")) return false;
    return ShowPickList(CtrlMethPickListSpec(), Value, GetCtrlMethResult);
}
