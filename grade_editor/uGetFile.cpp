/*
 * Finds a material file name in the global DirectTuq, loading it first when needed, and leaves the
 * answer in GetFileResult. Check mode compares the names directly and display mode goes through
 * ShowPickList; both look at no more than the first 25 names.
 */
#include "uGetFile.h"

#include "config/uDirectTuq.h"
#include "messages/uZynUtils.h"
#include "util/uJxUtils.h"

TLookupOutcome GetFileResult;

namespace {
QString t(int n) {
    return TxtMsg(QStringLiteral("lib"), n);
}
} // namespace

TPickListSpec FilePickListSpec(const TDirectTuq& dir) {
    TPickListSpec s;
    s.ItemCount = 1;
    s.CallingProc = QStringLiteral("uGetFile");
    s.FormCaption = t(54).trimmed() + QLatin1Char(' ') + t(55).trimmed();
    s.FormTitleCaption = t(53);
    s.HeaderSL = {t(55)};
    for (int k = 1; k <= std::min(dir.Nf(), 25); ++k)
        s.Items.ItemSL1 << dir.Fname(k);
    return s;
}

bool GetFile(const QString& Mode, const QString& Value) {
    GetFileResult.Selected.clear();
    if (!DirectTuq.IsLoaded() && !DirectTuq.Execute(QString())) return false;
    if (Mode == QLatin1String("c")) {
        if (Value.isEmpty()) return false;
        for (int k = 1; k <= std::min(DirectTuq.Nf(), 25); ++k)
            if (IsSameText(DirectTuq.Fname(k), Value)) {
                GetFileResult.Selected = DirectTuq.Fname(k);
                // The result list is not emptied before the append, so the name found is its last
                // entry and not necessarily its first.
                GetFileResult.Result << DirectTuq.Fname(k);
                return true;
            }
        return false;
    }
    if (Mode != QLatin1String("d")) return false;
    // With no files the call gives false after the message, whereas GetClass gives true in the
    // same case.
    if (DirectTuq.Nf() <= 0) {
        ZynErr(16, QStringLiteral("2"));
        return false;
    }
    return ShowPickList(FilePickListSpec(DirectTuq), Value, GetFileResult);
}
