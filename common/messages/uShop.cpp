#include "messages/uShop.h"

#include "platform/Dialogs.h"
#include "platform/FileNames.h"
#include "config/uDirectTuq.h"
#include "config/uZynComTuq.h"
#include "config/uZynCommon.h"
#include "config/uZynIni.h"
#include "config/uZynSite.h"
#include "messages/uZynUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

TShopRecord Shop;

namespace {

// The words messages take from the plant configuration, only once it has loaded. A
// configuration that did not load is not read again here: its start-up has said so once.
std::optional<TSiteWords> siteWordsOfLoadedPlant() {
    if (DirectTuq.FileName().trimmed().isEmpty() || !DirectTuq.IsLoaded()) return std::nullopt;
    TSiteWords w;
    w.Aorg = DirectTuq.Aorg();
    w.Heat_txt = DirectTuq.Heat_txt();
    w.Prtlb = DirectTuq.Prtlb();
    w.Def_melt_dev = DirectTuq.Def_melt_dev();
    w.Bin = DirectTuq.Bin();
    w.Akg = DirectTuq.Akg();
    w.Dollar_sign = DirectTuq.Dollar_sign();
    w.vc_mars = ZynComTuq.GetVarByVarName(QStringLiteral("vc_mars"));
    w.vc_total = ZynComTuq.GetVarByVarName(QStringLiteral("vc_total"));
    w.Cname = DirectTuq.Cname();
    return w;
}

} // namespace

bool LoadShop(const QString& MorT) {
    QString dir = QDir::currentPath();
    if (!platform::FileExistsAnyCase(IncludeTrailingPathDelimiter(dir) + QStringLiteral("zyn.ini")))
        dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : dir;
    return LoadShop(MorT, dir);
}

bool LoadShop(const QString& MorT, const QString& ADir) {
    const QString dir = IncludeTrailingPathDelimiter(ADir);
    if (!platform::FileExistsAnyCase(dir + QStringLiteral("zyn.ini"))) {
        platform::ShowMessage(QStringLiteral("zyn.ini does not exist. Cannot continue"));
        return false;
    }
    SetSiteWordsProvider(siteWordsOfLoadedPlant);

    // The folders of everything else come from zyn.ini: without it there is nothing to load.
    if (!ZynIni.Execute(dir, true) || !ZynIni.IsLoaded()) {
        Shop.IsShopLoaded = false;
        return false;
    }
    Shop.xIni = &ZynIni;
    LoadZynSite(dir);
    bool loaded = true;

    Shop.ZynMsgsDbFile = IncludeTrailingPathDelimiter(ZynIni.HelpDir()) + QStringLiteral("ZynMsgsDb.db3");

    // A terminology file that has gone keeps the object's earlier IsLoaded: the outcome of
    // this load counts.
    const bool comLoaded = ZynComTuq.Execute(ZynIni.HomeDir());
    loaded = loaded && comLoaded && ZynComTuq.IsLoaded();
    if (loaded) Shop.xCom = &ZynComTuq;

    const bool dirLoaded = DirectTuq.Execute(IncludeTrailingPathDelimiter(ZynIni.HomeDir()) + QStringLiteral("direct.tuq"));
    loaded = loaded && dirLoaded && DirectTuq.IsLoaded();

    if (loaded) {
        Shop.xDir = &DirectTuq;
        Shop.CountStdOpt = TDirectTuq::CountStdOpt_;
        Shop.CountSpOpt = TDirectTuq::CountSpcOpt_;
        Shop.CountCustOpt = TDirectTuq::CountCusOpt_;
    }
    MortOptions(MorT);
    if (loaded) {
        // Both follow the resolved letters, so that "m" and "b" (on for every program of the
        // suite) count as on.
        Shop.IsMetric = DirectTuq.IsStdSw(17, QStringLiteral("y"));
        DirectTuq.LoadFurnaceList();
    }
    Shop.IsShopLoaded = loaded;
    return loaded;
}

void FreeShop() {}

void MortOptions(const QString& MorT) {
    if (!Shop.xDir || MorT.isEmpty()) return;
    Shop.xDir->ResolveOptionLetters(MorT, Shop.CountStdOpt, Shop.CountSpOpt, Shop.CountCustOpt);
}
