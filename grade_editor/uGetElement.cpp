/*
 * Offers up to 60 element symbols from the global DirectTuq in a one-column pick list and leaves
 * the choice in GetElementResult.
 */
#include "uGetElement.h"

#include "config/uDirectTuq.h"
#include "messages/uZynUtils.h"

TLookupOutcome GetElementResult;

namespace {
QString t(int n) {
    return TxtMsg(QStringLiteral("lib"), n);
}
} // namespace

TPickListSpec ElementPickListSpec(const TDirectTuq& dir) {
    TPickListSpec s;
    s.ItemCount = 1;
    s.CallingProc = QStringLiteral("uGetElement");
    s.FormCaption = t(71);
    s.FormTitleCaption.clear();
    s.HeaderSL = {t(72).trimmed() + QLatin1Char(' ') + t(73).trimmed()};
    for (int k = 1; k <= std::min(dir.Nelmts(), 60); ++k)
        s.Items.ItemSL1 << dir.Vele(k);
    return s;
}

bool GetElement(const QString& Mode, const QString& Value) {
    GetElementResult.Selected.clear();
    // The configuration must already be loaded here; unlike GetClass and GetFile, this lookup does
    // not call Execute to load it.
    if (Mode != QLatin1String("d") || !DirectTuq.IsLoaded()) return false;
    return ShowPickList(ElementPickListSpec(DirectTuq), Value, GetElementResult);
}
