/*
 * Looks up entries of the code files in the home directory. TEditKindOf maps a kind letter to a
 * file name and caption, GetTEditCode checks and loads that file, and TEditCodePickListSpec turns
 * its active entries into the list shown. The loaded codes stay in one collection that each shown
 * lookup empties and refills, and the choice is left in GetTEditCodeResult.
 */
#include "uGetTEditCode.h"

#include "config/uZynCommon.h"
#include "config/uZynIni.h"
#include "messages/uZynUtils.h"
#include "platform/FileNames.h"
#include "records/uTeditTuq.h"
#include "util/uJxUtils.h"

#include <memory>

TLookupOutcome GetTEditCodeResult;

namespace {
QString t(int n) {
    return TxtMsg(QStringLiteral("lib"), n);
}

// The unit's code collection, made on first use.
TTEditTuqs& codes() {
    static std::unique_ptr<TTEditTuqs> c;
    if (!c) c = std::make_unique<TTEditTuqs>();
    return *c;
}
} // namespace

std::optional<TTEditKind> TEditKindOf(const QString& Kind) {
    const QString k = Kind.trimmed().toLower();
    if (k.size() != 1) return std::nullopt;
    const QChar c = k.at(0);
    // Captures the letter already changed to lower case, so the later comparison with 'n' holds
    // for "N" as well.
    auto kind = [c](const char* file, const QString& caption) {
        return TTEditKind{c, QString::fromLatin1(file), caption};
    };
    switch (c.toLatin1()) {
    case 'a':
        return kind("account.tuq", t(60));
    case 'c':
        return kind("customer.tuq", LeftStr(t(110), 9));
    case 'd':
        return kind("delay.tuq", QStringLiteral("Delay"));
    case 'f':
        return kind("family.tuq", LeftStr(t(108), 7));
    case 'i':
        return kind("ingot.tuq", QStringLiteral("Ingot"));
    case 'l':
        return kind("lotnum.tuq", t(114));
    case 'm':
        return kind("mtypes.tuq", t(116));
    case 'n':
        return kind("names.tuq", t(55));
    case 'o':
        return kind("location.tuq", t(74));
    case 'r':
        return kind("reason.tuq", LeftStr(t(109), 7));
    case 's':
        return kind("nozzle.tuq", QStringLiteral("Nozzle"));
    case 't':
        return kind("treat.tuq", QStringLiteral("Treatment"));
    case 'u':
        return kind("users.tuq", QStringLiteral("Users"));
    case 'v':
        return kind("vendor.tuq", t(62));
    default:
        return std::nullopt;
    }
}

TPickListSpec TEditCodePickListSpec(const TTEditTuqs& codes, const TTEditKind& kind) {
    TPickListSpec s;
    s.ItemCount = 2;
    s.UseSearch = true;
    // The kind letter is part of the name, for example uGetTEditCode.v, so each code file has its
    // own CallingProc.
    s.CallingProc = QStringLiteral("uGetTEditCode.") + kind.kind;
    s.FormCaption = kind.caption;
    s.FormTitleCaption = t(113);
    s.HeaderSL = {t(22), t(319)};
    for (int i = 0; i < codes.Count(); ++i) {
        const TTEditTuq& e = *codes.Items(i);
        if (e.Acct_Status() != 1) continue;
        s.Items.ItemSL1 << (kind.kind == QLatin1Char('n') ? e.Acct_Name() : e.Acct_No());
        s.Items.ItemSL2 << e.Acct_Desc();
    }
    return s;
}

bool GetTEditCode(const QString& Mode, const QString& Value, const QString& Kind) {
    GetTEditCodeResult.Selected.clear();
    // The home directory comes from ZynIni, so the configuration is loaded here if that has not
    // happened yet; without it no file path can be formed.
    if (!ZynIni.IsLoaded() && !ZynIni.Execute(true)) return false;
    const std::optional<TTEditKind> kind = TEditKindOf(Kind);
    if (!kind) return false;
    const QString file = IncludeTrailingPathDelimiter(ZynIni.HomeDir()) + kind->file;
    const bool exists = platform::FileExistsAnyCase(file);
    // The existence test answers before the collection is touched, so mode "i" keeps the codes of
    // the last lookup.
    if (Mode == QLatin1String("i")) return exists;
    if (Mode != QLatin1String("d") || !exists) return false;
    TTEditTuqs& c = codes();
    // Emptied first, because the collection may still hold the entries of another kind.
    c.Clear();
    c.Execute(platform::ResolveFileName(file), true);
    return ShowPickList(TEditCodePickListSpec(c, *kind), Value, GetTEditCodeResult);
}
