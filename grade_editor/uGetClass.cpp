/*
 * Finds a class in the global DirectTuq, loading it first when needed, and leaves the answer in
 * GetClassResult. Check mode scans the classes directly, while display mode builds a spec from
 * them and hands it to ShowPickList. The selected text is cleared before anything can fail, so a
 * failed call leaves no earlier choice there.
 */
#include "uGetClass.h"

#include "config/uDirectTuq.h"
#include "messages/uZynUtils.h"
#include "util/uJxUtils.h"

TLookupOutcome GetClassResult;

namespace {
QString t(int n) {
    return TxtMsg(QStringLiteral("lib"), n);
}
} // namespace

TPickListSpec ClassPickListSpec(const TDirectTuq& dir) {
    TPickListSpec s;
    s.ItemCount = 3;
    s.CallingProc = QStringLiteral("uGetClass");
    s.FormCaption = t(59) + QStringLiteral("es");
    s.FormTitleCaption = t(64);
    s.HeaderSL = {t(59) + QLatin1Char(' ') + t(22), t(30) + QLatin1Char(' ') + t(21),
                  t(457) + QLatin1Char(' ') + t(28)};
    // Entries count from 1 and stop at 15, the same bound as the check scan in GetClass, so both
    // modes cover the same classes.
    for (int k = 1; k <= std::min(dir.Ncl(), 15); ++k) {
        s.Items.ItemSL1 << dir.Clas(k);
        s.Items.ItemSL2 << dir.Shop(k);
        s.Items.ItemSL3 << dir.Porlb(k);
    }
    return s;
}

bool GetClass(const QString& Mode, const QString& Value) {
    GetClassResult.Selected.clear();
    if (!DirectTuq.IsLoaded() && !DirectTuq.Execute(QString())) return false;
    if (Mode == QLatin1String("c")) {
        GetClassResult.Result.clear();
        for (int k = 1; k <= std::min(DirectTuq.Ncl(), 15); ++k)
            if (!Value.isEmpty() && IsSameText(DirectTuq.Clas(k), Value)) {
                GetClassResult.Selected = DirectTuq.Clas(k);
                GetClassResult.Result << DirectTuq.Clas(k) << DirectTuq.Shop(k) << DirectTuq.Porlb(k);
                break;
            }
        return true;
    }
    if (Mode != QLatin1String("d")) return false;
    if (DirectTuq.Ncl() <= 0) {
        ZynErr(16, QStringLiteral("2"));
        return true;
    }
    return ShowPickList(ClassPickListSpec(DirectTuq), Value, GetClassResult);
}

QString ClassControlMethod(const QString& flag) {
    // For example " L " is trimmed, matches "l" whatever its case and gives "#", while "#" matches
    // neither letter and falls through unchanged.
    const QString f = flag.trimmed();
    if (f.compare(QLatin1String("p"), Qt::CaseInsensitive) == 0) return QStringLiteral("%");
    if (f.compare(QLatin1String("l"), Qt::CaseInsensitive) == 0) return QStringLiteral("#");
    return f;
}
