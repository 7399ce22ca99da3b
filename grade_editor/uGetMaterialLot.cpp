/*
 * Lets the user pick a material from one of the home directory's data files. GetMaterialLot turns
 * the kind letter into a file name, loads that file into the shared FenroTuqs collection and hands
 * the list built by MaterialLotPickListSpec to the pick list. The choice comes back through the
 * global GetMaterialLotResult, so a caller reads it after a true result and before the next
 * lookup.
 */
#include "uGetMaterialLot.h"

#include "config/uZynCommon.h"
#include "config/uZynIni.h"
#include "forms/uFormUtils.h"
#include "messages/uZynUtils.h"
#include "platform/FileNames.h"
#include "records/uFenroTuq.h"
#include "util/uJxUtils.h"

#include <QGuiApplication>

TLookupOutcome GetMaterialLotResult;

namespace {
QString t(int n) {
    return TxtMsg(QStringLiteral("lib"), n);
}

} // namespace

QString MaterialFileOf(const QString& FileKind) {
    const QString k = FileKind.trimmed().toLower();
    // Exactly one character must remain after trimming: " M " gives Fenro.tuq, while "mm" and an
    // empty text give an empty name, which GetMaterialLot treats as failure.
    if (k.size() != 1) return {};
    switch (k.at(0).toLatin1()) {
    case 'a':
        return QStringLiteral("Average.tuq");
    case 'c':
        return QStringLiteral("Schem.tuq");
    case 'd':
        return QStringLiteral("Dummy.tuq");
    case 'f':
        return QStringLiteral("Fgidat.tuq");
    case 'm':
        return QStringLiteral("Fenro.tuq");
    case 'p':
        return QStringLiteral("Pure.tuq");
    case 'r':
        return QStringLiteral("Rtndat.tuq");
    case 's':
        return QStringLiteral("Scrap.tuq");
    case 'v':
        return QStringLiteral("Svgdat.tuq");
    default:
        return {};
    }
}

TPickListSpec MaterialLotPickListSpec(const TFenroTuqs& mats, const QString& NameOrLot) {
    const bool byName = NameOrLot == QLatin1String("m");
    TPickListSpec s;
    s.ItemCount = 3;
    s.UseSearch = true;
    s.CallingProc =
        QStringLiteral("uGetMaterialLot.") + (byName ? QStringLiteral("Name") : QStringLiteral("Lot"));
    s.FormCaption = TxtMsg(QStringLiteral("mix"), 571);
    s.FormTitleCaption = t(128);
    s.HeaderSL = byName ? QStringList{t(21), t(61), t(319)} : QStringList{t(61), t(21), t(319)};
    for (int i = 0; i < mats.Count(); ++i) {
        const TFenroTuq& m = *mats.Items(i);
        if (m.Nptr() == 0) continue;
        // Name and lot swap places in step with the headings above. The three lists grow together,
        // since entry i of each belongs to the same record.
        s.Items.ItemSL1 << (byName ? m.Name_X() : m.Lot());
        s.Items.ItemSL2 << (byName ? m.Lot() : m.Name_X());
        s.Items.ItemSL3 << m.Lname();
    }
    return s;
}

bool GetMaterialLot(const QString& Mode, const QString& Value, const QString& NameOrLot,
                    const QString& FileKind) {
    // Cleared ahead of the checks, so that an early return cannot leave the choice of an earlier
    // call.
    GetMaterialLotResult.Selected.clear();
    const WaitCursor wait;
    if (Mode != QLatin1String("d")) return false;
    const QString name = MaterialFileOf(FileKind);
    if (name.isEmpty()) return false;
    const QString file = IncludeTrailingPathDelimiter(ZynIni.HomeDir()) + name;
    if (!platform::FileExistsAnyCase(file)) return false;
    // A file that does not load lists nothing.
    if (!FenroTuqs.Execute(platform::ResolveFileName(file), false)) FenroTuqs.Clear();
    return ShowPickList(MaterialLotPickListSpec(FenroTuqs, NameOrLot), Value, GetMaterialLotResult);
}
