#pragma once
// The message front end every form uses: numbered error, help and plain texts from the
// messages database (udmZynMsgsDb) with the site's own words filled in, the NUL cleaner, and
// ZynExit, the common way a program ends.
//
// Thread rule: user-interface thread.

#include "util/uJxUtils.h"

#include <QString>
#include <functional>
#include <optional>

class TDfpDatTuqs;
class TDirectTuq;
class TFenroTuq;

// Dialog results (mrOk, mrAbort, ...) are those of uJxUtils.h.

// The plant configuration's words that messages and log headers use, at the full width of
// their fields (trailing blanks kept), and two words of the site terminology.
struct TSiteWords {
    QString Aorg;         // the plant's 5-character word for a grade
    QString Heat_txt;     // 6-character word for a heat
    QString Prtlb;        // 6-character print word
    QString Def_melt_dev; // 7-character word for the melting device
    QString Bin;          // 3-character word for a lot
    QString Akg;          // 2-character weight-unit word
    QString Dollar_sign;  // 1 character
    QString vc_mars;      // site word "vc_mars"
    QString vc_total;     // site word "vc_total"
    QString Cname;        // the plant's company name (log headers)
};

// Gives the words of the loaded plant configuration. It should load the configuration when it
// has a file name but is not loaded yet; nothing when there is no configuration or it does
// not load.
using TSiteWordsProvider = std::function<std::optional<TSiteWords>()>;
// Installs the provider and returns the one it replaces. The default gives nothing.
TSiteWordsProvider SetSiteWordsProvider(TSiteWordsProvider provider);
// The words of the provider in force.
std::optional<TSiteWords> CurrentSiteWords();

// Ends the program with an exit code.
using TExitHook = std::function<void(int)>;
// Installs the hook and returns the one it replaces (an empty hook puts the default back).
// The default asks the application to leave its event loop with the code: at once when a
// loop runs (the program ends when control returns to it), else as soon as the loop starts;
// without an application object the process exits.
TExitHook SetExitHook(TExitHook hook);

// True when the messages database is connected. When it is not and the start-up state says
// the shop is loaded, opens Shop.ZynMsgsDbFile when that names an existing file.
bool ZynMsgsLoaded();
// One message of the database (dmZynMsgsDb.GetMsgStr); a blank language is the configured
// language code ("1" without a configuration). The site's words are filled in (FixMsg with
// trimming) when the plant configuration is there.
QString GetMsg(const QString& sMsgType, const QString& sMsgFile, const QString& sMsgId, const QString& sLang);
// Help, error and plain text iMsg of message file sMsgFile; "ZynMsgsDb not connected" when
// the database is not there. bRemCrLF reflows the help text (ReflowHelpText).
QString GetZynHelp(int iMsg, const QString& sMsgFile, bool bRemCrLF = false,
                   const QString& sLang = QString());
QString GetZynErr(int iMsg, const QString& sMsgFile, const QString& sLang = QString());
QString GetTxtMsg(int iMsg, const QString& sMsgFile, const QString& sLang = QString());
// GetTxtMsg with the file first; no dialog.
QString TxtMsg(const QString& sMsgFile, int iMsg, const QString& sLang = QString());
// Shows the help text with the program footer in an information box with OK; mrOk.
int ZynHelp(int iMsg, const QString& sMsgFile, bool bRemCrLF = false, const QString& sLang = QString());
// Shows the error text with the program footer in an error box with Abort, Retry and
// Ignore; returns mrAbort, mrRetry or mrIgnore. Abort calls ZynExit(93): the caller's code
// after the call still runs, and the program ends when control returns to the event loop.
int ZynErr(int iMsg, const QString& sMsgFile, const QString& sLang = QString());

// Paragraphs kept, line breaks inside a paragraph become blanks, runs of blanks shortened.
QString ReflowHelpText(const QString& sMsg);
// The body of the numbered-message dialogs: the text, an empty line, the executable's name
// and "Version: <FileVer> [<SysPgm>.<SysFrm>]".
QString MsgWithFooter(const QString& sMsg);

// Replaces the placeholder words of a message by the words of the plant configuration, in
// this order, every occurrence, case-sensitive: "ggggg" Aorg, "hhhhhh" Heat_txt, "wwwwww"
// Prtlb, "fffffff" Def_melt_dev, "bbb" Bin, "b-bb" Bin's first letter + "-" + its letters
// 2-3, "##" Akg, "2222222222" vc_mars, "2-22" the same split of vc_mars (only when it is
// longer than 2 characters trimmed), "tttttttttt" vc_total, "$" Dollar_sign. With bTrim the
// words are trimmed first (the split forms never, the dollar sign always).
QString FixMsg(const QString& sMsg, bool bTrim, const TSiteWords& words);
// The same with the words of the provider in force; the text unchanged without them.
QString FixMsg(const QString& sMsg, bool bTrim);
// Every NUL character becomes a blank; the length stays.
QString FixNul(const QString& sMsg);

// Ends the program: code 92 first resets the start/stop log's process tag; every code but
// 93 writes the stop line of the start/stop log; then the exit hook ends the program.
void ZynExit(int iErrNo);
// How many times ZynExit has been called in this process (a caller compares the count before
// and after a step to learn whether the step ended the program).
int ZynExitRequests();

// The balance of a material from its chemistry (nothing changes for a material without
// elements): Star := "n", then for each element 1..Nel (at most 30): "lm" or "lm*" gives
// Analm := (100 - its analysis) / 100; a formula element or pseudo-element (xDfps.IsComplx)
// is passed over; a plant element (xDir.IsValidElement) marks the material in use (Nptr 1)
// and counts; any other element sets Star to "y" and counts. Balan := 100 - the count, not
// below 0.
void CmpBal(TFenroTuq& xMat, const TDfpDatTuqs& xDfps, const TDirectTuq& xDir);
// The program's quit confirmation: text 4 of message file "lib" with Yes and No; any answer
// but No ends the program through ZynExit(0).
void ConfirmQuit();
// False when S, up to its last non-blank character, holds one of the reserved characters
// . , | + * : " ? ; ] [ $ = < > / \ ; true otherwise, also for an empty or blank S.
bool HasNoReservedChars(const QString& S);
