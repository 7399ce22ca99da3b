/*
 * Turns a message number into finished text and, for the dialog calls, into a box and a result
 * code. A lookup first makes sure the database is connected, opening it on demand from the
 * start-up state, then fetches the text and fills in the site's words from the installed provider.
 * Program end runs through one function that counts the request, writes the stop line where due
 * and calls a replaceable hook. The material balance and the reserved-character check stand apart
 * from this path.
 */
#include "messages/uZynUtils.h"

#include "messages/iProgData.h"
#include "platform/Dialogs.h"
#include "platform/FileNames.h"
#include "records/uDfpTuq.h"
#include "config/uDirectTuq.h"
#include "records/uFenroTuq.h"
#include "util/uJxUtils.h"
#include "messages/uLogStartup.h"
#include "messages/uShop.h"
#include "config/uZynIni.h"
#include "messages/udmZynMsgsDb.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <cstdlib>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kNotConnected = QStringLiteral("ZynMsgsDb not connected");

// A function-local static is built at first use, so a provider can be installed even while other
// units' globals are being initialised. It starts empty, which CurrentSiteWords reports as no
// words.
TSiteWordsProvider& provider() {
    static TSiteWordsProvider p;
    return p;
}

void defaultExit(int code) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) std::exit(code);
    // QCoreApplication::exit has no effect on a loop that has not started, so the loop level
    // decides between a direct and a queued call.
    if (QThread::currentThread()->loopLevel() > 0) {
        QCoreApplication::exit(code);
        return;
    }
    // Not in the event loop yet (start-up): leave it as soon as it starts.
    QMetaObject::invokeMethod(
        app, [code] { QCoreApplication::exit(code); }, Qt::QueuedConnection);
}

TExitHook& exitHook() {
    static TExitHook h = defaultExit;
    return h;
}

QString numberedMsg(const char* type, int iMsg, const QString& sMsgFile, const QString& sLang) {
    // Tested before the lookup because the data module shows a "not connected" box when queried
    // without a connection; here the caller gets a plain text instead.
    if (!ZynMsgsLoaded()) return kNotConnected;
    return GetMsg(QString::fromLatin1(type), sMsgFile, QString::number(iMsg), sLang);
}

QString trimIf(const QString& s, bool bTrim) {
    return bTrim ? s.trimmed() : s;
}

// First character, "-", characters 2-3.
QString split3(const QString& s) {
    return s.left(1) + QLatin1Char('-') + s.mid(1, 2);
}

} // namespace

TSiteWordsProvider SetSiteWordsProvider(TSiteWordsProvider p) {
    TSiteWordsProvider old = std::move(provider());
    provider() = std::move(p);
    return old;
}

std::optional<TSiteWords> CurrentSiteWords() {
    if (!provider()) return std::nullopt;
    return provider()();
}

TExitHook SetExitHook(TExitHook hook) {
    TExitHook old = std::move(exitHook());
    exitHook() = hook ? std::move(hook) : TExitHook(defaultExit);
    return old;
}

bool ZynMsgsLoaded() {
    if (!dmZynMsgsDb) return false;
    if (dmZynMsgsDb->Connected()) return true;
    // The file name is used only after a complete load. A failed open is not remembered, so the
    // next call tries again.
    if (!Shop.IsShopLoaded) return false;
    const QString file = Shop.ZynMsgsDbFile.trimmed();
    if (file.isEmpty() || !platform::FileExistsAnyCase(file)) return false;
    return dmZynMsgsDb->OpenDbConnection(file);
}

QString GetMsg(const QString& sMsgType, const QString& sMsgFile, const QString& sMsgId,
               const QString& sLang) {
    QString lang = sLang;
    if (lang.trimmed().isEmpty())
        lang = Shop.xIni ? QString::number(Shop.xIni->Lang_Code()) : QStringLiteral("1");
    if (!dmZynMsgsDb) return kNotConnected;
    QString result = dmZynMsgsDb->GetMsgStr(sMsgType, sMsgFile, sMsgId, lang);
    if (const std::optional<TSiteWords> words = CurrentSiteWords()) result = FixMsg(result, true, *words);
    return result;
}

QString ReflowHelpText(const QString& sMsg) {
    QString s = sMsg;
    // Two tabs stand in for a paragraph break while single line breaks become blanks; without them
    // the next replacement would join the paragraphs. "a\r\nb\r\n\r\nc" becomes "a b\r\n\r\nc".
    s.replace(kCrLf + kCrLf, QStringLiteral("\t\t"));
    s.replace(kCrLf, QStringLiteral(" "));
    // Each pass halves a run, rounding up, so three passes bring up to 8 blanks down to one (8, 4,
    // 2, 1), while 9 blanks end as 2 (9, 5, 3, 2).
    for (int pass = 0; pass < 3; ++pass)
        s.replace(QStringLiteral("  "), QStringLiteral(" "));
    s.replace(QStringLiteral("\t\t"), kCrLf + kCrLf);
    return s;
}

QString GetZynHelp(int iMsg, const QString& sMsgFile, bool bRemCrLF, const QString& sLang) {
    const QString s = numberedMsg("h", iMsg, sMsgFile, sLang);
    return bRemCrLF ? ReflowHelpText(s) : s;
}

QString GetZynErr(int iMsg, const QString& sMsgFile, const QString& sLang) {
    return numberedMsg("e", iMsg, sMsgFile, sLang);
}

QString GetTxtMsg(int iMsg, const QString& sMsgFile, const QString& sLang) {
    return numberedMsg("t", iMsg, sMsgFile, sLang);
}

QString TxtMsg(const QString& sMsgFile, int iMsg, const QString& sLang) {
    return GetTxtMsg(iMsg, sMsgFile, sLang);
}

QString MsgWithFooter(const QString& sMsg) {
    return sMsg + kCrLf + kCrLf + Prog.ExeName + kCrLf + QStringLiteral("Version: ") + Prog.FileVer +
           QStringLiteral(" [") + Prog.SysPgm + QLatin1Char('.') + Prog.SysFrm + QLatin1Char(']');
}

int ZynHelp(int iMsg, const QString& sMsgFile, bool bRemCrLF, const QString& sLang) {
    const QString body = MsgWithFooter(GetZynHelp(iMsg, sMsgFile, bRemCrLF, sLang));
    const QString title =
        QStringLiteral("Zyn Help Message # %1 File \"%2\"").arg(QString::number(iMsg), sMsgFile);
    platform::dialogs().taskMessage(title, body, platform::MsgKind::Information);
    return mrOk;
}

int ZynErr(int iMsg, const QString& sMsgFile, const QString& sLang) {
    const QString body = MsgWithFooter(GetZynErr(iMsg, sMsgFile, sLang));
    const QString title =
        QStringLiteral("Zyn Error Message # %1 File %2").arg(QString::number(iMsg), sMsgFile);
    switch (platform::dialogs().taskAbortRetryIgnore(title, body)) {
    case platform::Answer::Abort:
        // With an application object the default hook returns, so mrAbort still reaches the
        // caller, which must stop its own work on it.
        ZynExit(93);
        return mrAbort;
    case platform::Answer::Retry:
        return mrRetry;
    default:
        return mrIgnore;
    }
}

QString FixMsg(const QString& sMsg, bool bTrim, const TSiteWords& w) {
    // The replacements run one after another on the same string, so a word put in early is
    // searched again by the later ones: a "$" inside Aorg would itself become the dollar sign. The
    // placeholders for the plant's fields are as long as those fields, for example "ggggg" for the
    // 5 characters of Aorg, so untrimmed words keep a text's columns in place.
    QString s = sMsg;
    s.replace(QStringLiteral("ggggg"), trimIf(w.Aorg, bTrim));
    s.replace(QStringLiteral("hhhhhh"), trimIf(w.Heat_txt, bTrim));
    s.replace(QStringLiteral("wwwwww"), trimIf(w.Prtlb, bTrim));
    s.replace(QStringLiteral("fffffff"), trimIf(w.Def_melt_dev, bTrim));
    s.replace(QStringLiteral("bbb"), trimIf(w.Bin, bTrim));
    s.replace(QStringLiteral("b-bb"), split3(w.Bin));
    s.replace(QStringLiteral("##"), trimIf(w.Akg, bTrim));
    s.replace(QStringLiteral("2222222222"), trimIf(w.vc_mars, bTrim));
    // For a shorter word the placeholder "2-22" stays in the text as it is.
    if (w.vc_mars.trimmed().size() > 2) s.replace(QStringLiteral("2-22"), split3(w.vc_mars));
    s.replace(QStringLiteral("tttttttttt"), trimIf(w.vc_total, bTrim));
    // A blank Dollar_sign removes every "$" from the text.
    s.replace(QStringLiteral("$"), w.Dollar_sign.trimmed());
    return s;
}

QString FixMsg(const QString& sMsg, bool bTrim) {
    const std::optional<TSiteWords> words = CurrentSiteWords();
    return words ? FixMsg(sMsg, bTrim, *words) : sMsg;
}

QString FixNul(const QString& sMsg) {
    QString s = sMsg;
    s.replace(QChar(0), QLatin1Char(' '));
    return s;
}

namespace {
int g_exitRequests = 0;
}

int ZynExitRequests() { return g_exitRequests; }

void ZynExit(int iErrNo) {
    // Counted before anything else, so a caller comparing counts sees the request even though the
    // hook may return and the program is still running.
    ++g_exitRequests;
    // The tag has to be set before LogStartStop writes the stop line below.
    if (iErrNo == 92) sPID = QStringLiteral("00000 ");
    if (iErrNo != 93) LogStartStop(false, iErrNo);
    exitHook()(iErrNo);
}

// ---- balance of a material ----

void CmpBal(TFenroTuq& xMat, const TDfpDatTuqs& xDfps, const TDirectTuq& xDir) {
    if (xMat.Nel() == 0) return;
    xMat.SetStar(QStringLiteral("n"));
    float total = 0;
    // Elements are numbered from 1; those beyond the 30th do not enter the balance.
    const int n = std::min<int>(xMat.Nel(), 30);
    for (int i = 1; i <= n; ++i) {
        const QString e = xMat.Elmt(i);
        // Compared without regard to case, and before the two lookups, so this entry is neither
        // skipped as a formula nor added to the total. An analysis of 98 gives Analm 0.02.
        if (IsSameText(e, QStringLiteral("lm")) || IsSameText(e, QStringLiteral("lm*"))) {
            xMat.SetAnalm((100 - xMat.Anal(i)) / 100);
        } else if (xDfps.IsComplx(e)) {
            continue;
        } else if (xDir.IsValidElement(e)) {
            xMat.SetNptr(1);
            total += xMat.Anal(i);
        } else {
            xMat.SetStar(QStringLiteral("y"));
            total += xMat.Anal(i);
        }
    }
    // A plant element at 60 and an unknown one at 5 give 65 and a balance of 35, with Star "y". A
    // total above 100 gives 0; if nothing was counted, the balance is 100.
    xMat.SetBalan(std::max(0.0f, 100 - total));
}

void ConfirmQuit() {
    if (platform::dialogs().confirm(TxtMsg(QStringLiteral("lib"), 4))) ZynExit(0);
}

bool HasNoReservedChars(const QString& S) {
    static const QString reserved = QStringLiteral(".,|+*:\"?;][$=<>/\\");
    // Trailing blanks are cut first, and blanks inside the text are allowed: "A-1 B" passes, "A.1"
    // does not.
    for (QChar c : TrimRight(S))
        if (reserved.contains(c)) return false;
    return true;
}
