/*
 * Lets the user pick a grade from those that are live in the pointer file and usable in the data
 * file. GetGrade loads whichever of the two global collections is missing, GradePickListSpec joins
 * them by grade code, and ShowPickList shows the result and fills GetGradeResult.
 */
#include "uGetGrade.h"

#include "engine/uRecordFile.h"

#include "config/uZynCommon.h"
#include "config/uZynIni.h"
#include "messages/uZynUtils.h"
#include "records/uGrdDatTuq.h"
#include "records/uGrdPtrTuq.h"
#include "util/uJxUtils.h"

TLookupOutcome GetGradeResult;

namespace {
QString t(int n) {
    return TxtMsg(QStringLiteral("lib"), n);
}
} // namespace

TPickListSpec GradePickListSpec(const TGrdPtrTuqs& ptrs, const TGrdDatTuqs& grades) {
    TPickListSpec s;
    s.ItemCount = 2;
    s.UseSearch = true;
    s.CallingProc = QStringLiteral("uGetGrade");
    s.FormCaption = t(124);
    s.FormTitleCaption = t(113);
    s.HeaderSL = {t(22), t(21)};
    for (int i = 0; i < ptrs.Count(); ++i) {
        const TGrdPtrTuq& p = *ptrs.Items(i);
        // The flag is trimmed and lowered first, so " Y " is skipped just like "y", and a flag of
        // blanks counts as empty.
        const QString flag = p.grd_del_flag().trimmed().toLower();
        if (flag.isEmpty() || flag == QLatin1String("y")) continue;
        const TGrdDatTuq* g = grades.GetGrdDatByCode(p.grd_ptr_code(), TGrdCodeLookup::SkipDeleted);
        // The null test must come first, because the lookup may find no grade for the pointer's
        // code.
        if (!g || g->C_Na() <= 0) continue;
        s.Items.ItemSL1 << p.grd_ptr_code();
        s.Items.ItemSL2 << p.grd_ptr_name();
    }
    return s;
}

bool GetGrade(const QString& Mode, const QString& Value, QWidget* DockSite) {
    Q_UNUSED(DockSite);
    GetGradeResult.Selected.clear();
    if (Mode != QLatin1String("d")) return false;
    const QString home = IncludeTrailingPathDelimiter(ZynIni.HomeDir());
    if (!GrdPtrTuqs.IsLoaded || !GrdDatTuqs.IsLoaded) {
        // The files not held yet, of one commit; the folder is let go before the list shows.
        rec::PairLoad one(home + QStringLiteral("grdptr.tuq"), int(!GrdPtrTuqs.IsLoaded) + int(!GrdDatTuqs.IsLoaded));
        // Each flag is tested again so that a collection already in memory is not read a second
        // time.
        if (!GrdPtrTuqs.IsLoaded && !GrdPtrTuqs.Execute(home + QStringLiteral("grdptr.tuq"), false)) return false;
        if (!GrdDatTuqs.IsLoaded && !GrdDatTuqs.Execute(home + QStringLiteral("grddat.tuq"), false)) return false;
    }
    return ShowPickList(GradePickListSpec(GrdPtrTuqs, GrdDatTuqs), Value, GetGradeResult);
}
