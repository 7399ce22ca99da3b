/*
 * Adds or deletes a list of restrictions or aims in the qualifying grades, one item and grade at a
 * time. startSweep reads the items from the grid, turns that grid into the verification list and
 * starts the walk. Next then picks each step and Apply carries it out, with a queued message and a
 * short pause between steps so the form stays responsive. The walk changes the grades in memory
 * and remembers what took effect; finishSweep repeats just that on the grades from file and then
 * writes the log. syncSweep has to follow each step, as the form works on copies of the walk's
 * position.
 */
#include "uGradeSweep.h"
#include "uGradeUpdate.h"

#include "config/uDirectTuq.h"
#include "config/uZynComTuq.h"
#include "config/uZynCommon.h"
#include "config/uZynIni.h"
#include "iLodrex.h"
#include "messages/uZynUtils.h"
#include "platform/DataGrid.h"
#include "platform/Dialogs.h"
#include "records/uGrdDatTuq.h"
#include "uGradeDialogs.h"
#include "uGradeEdit.h"
#include "uGradeLog.h"
#include "uGridUtils.h"
#include "uMain.h"
#include "uPageControl.h"
#include "util/uJxUtils.h"

#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

// ---- items ----

TSweepWords TSweepWords::Current() {
    TSweepWords w;
    const auto word = [](const char* name) { return ZynComTuq.GetVarByVarName(QString::fromLatin1(name)); };
    w.acct = word("vc_acct");
    w.cls = word("vc_class");
    w.file = word("vc_file");
    w.bin = DirectTuq.Bin();
    w.matrl = word("vc_matrl");
    w.loc = word("vc_loc");
    w.mtype = word("vc_mtype");
    w.vendor = word("vc_vendor");
    return w;
}

namespace {

float numberOr0(const QString& text) {
    bool ok = false;
    const float v = text.trimmed().toFloat(&ok);
    return ok ? v : 0.f;
}

bool sameWord(const QString& text, const QString& word) {
    return !word.trimmed().isEmpty() && text.trimmed().compare(word.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

TSaveRestriction::TSaveRestriction(const QString& ACode, const QString& AMat, const QString& AMin,
                                   const QString& AMax, const QString& ACtrl, const TSweepWords& words)
    : rMat(AMat), rMin(numberOr0(AMin)), rMax(numberOr0(AMax)), rCtrl(ACtrl) {
    SetCode(ACode, words);
}

// Sets rCode and rDesc together. The two site words are tested before the first letter is taken:
// if the location word were Location, its first letter l would select the bin, so it has to become
// o. A letter without a description keeps its code with an empty rDesc.
void TSaveRestriction::SetCode(const QString& text, const TSweepWords& w) {
    if (sameWord(text, w.loc))
        rCode = QStringLiteral("o");
    else if (sameWord(text, w.mtype))
        rCode = QStringLiteral("t");
    else
        rCode = text.trimmed().left(1).toLower();
    rDesc.clear();
    if (rCode.isEmpty()) return;
    switch (rCode.at(0).toLatin1()) {
    case 'a':
        rDesc = w.acct;
        break;
    case 'c':
        rDesc = w.cls;
        break;
    case 'f':
        rDesc = w.file;
        break;
    case 'l':
        rDesc = w.bin;
        break;
    case 'm':
        rDesc = w.matrl;
        break;
    case 'o':
        rDesc = w.loc;
        break;
    case 't':
        rDesc = w.mtype;
        break;
    case 'v':
        rDesc = w.vendor;
        break;
    default:
        break;
    }
}

namespace gradesweep {

QString StageLetter(const QString& MorT) {
    if (MorT == QLatin1String("int")) return QStringLiteral("i");
    if (MorT == QLatin1String("tap")) return QStringLiteral("f");
    return QStringLiteral("c");
}

QString PhaseText(const QString& MorT) {
    if (MorT == QLatin1String("int")) return QStringLiteral("Intermediate");
    if (MorT == QLatin1String("tap")) return QStringLiteral("Final");
    return QStringLiteral("Charge");
}

// A grade marked deleted is out whatever its family. A blank family lets the others in; a given
// one must be equal apart from outer blanks, and upper and lower case count as different.
bool Qualifies(const TGrdDatTuq* g, const QString& family) {
    if (!g || g->Grd_Rec_flag() == QLatin1String("y")) return false;
    return family.trimmed().isEmpty() || g->Gg().trimmed() == family.trimmed();
}

// Searches from line from onwards and gives -1 when none is left, so the caller passes the current
// line plus one to move on. Each grade looked at is switched to MorT on the way, also those that
// do not qualify.
int NextQualifyingLine(const TSortedGrades& sorted, int from, const QString& family, const QString& MorT) {
    for (int line = std::max(0, from); line < sorted.size(); ++line) {
        TGrdDatTuq* g = GradeOfListLine(sorted, line);
        if (!g) continue;
        g->SetMorT(MorT);
        if (Qualifies(g, family)) return line;
    }
    return -1;
}

// Looks at the stage g is set to, so SetMorT comes first. Only the stored side is trimmed: Element
// has to arrive without outer blanks, which startSweep sees to.
bool AimElementExists(const TGrdDatTuq& g, const QString& Element) {
    const int n = TGrdDatTuq::Bounded(g.Na(), TGrdDatTuq::MaxAims);
    for (int i = 1; i <= n; ++i)
        if (g.El(i).trimmed() == Element) return true;
    return false;
}

bool SpecElementExists(const TGrdDatTuq& g, const QString& MorT, const QString& Element) {
    if (MorT != QLatin1String("mix")) return false;
    const int n = TGrdDatTuq::Bounded(g.Nspc(), TGrdDatTuq::MaxAims);
    for (int i = 1; i <= n; ++i)
        if (g.Sel(i).trimmed() == Element) return true;
    return false;
}

namespace {

int restrictionBound(const QString& MorT) {
    return MorT == QLatin1String("mix") ? TGrdDatTuq::MaxChargeRestrictions : TGrdDatTuq::MaxRestrictions;
}

} // namespace

// Appends at the end and does not look for an equal line, so the outcome is Applied or Full. Full
// comes back before a line is touched: with Nr equal to the bound, n is one too many. A negative
// stored count is taken as 0.
TApply AddRestriction(TGrdDatTuq& g, const QString& MorT, const TSaveRestriction& r, int today) {
    g.SetMorT(MorT);
    const int n = std::max(0, g.Nr()) + 1;
    if (n > restrictionBound(MorT)) return TApply::Full;
    const QString letter = StageLetter(MorT);
    g.SetNr(n);
    g.Set_Rcode(n, r.rCode);
    g.Set_Rmat(n, r.rMat);
    g.Set_Polb(n, r.rCtrl);
    g.Set_Rmin(n, r.rMin);
    g.Set_Rmax(n, r.rMax);
    const QString type = g.Rcode(n);
    const QString name = g.Rmat(n).trimmed();
    LogGradeChange(90081, letter, type, name);
    // The limits are stored whatever the control is, but logged only under # or %.
    if (r.rCtrl == QLatin1String("#") || r.rCtrl == QLatin1String("%")) {
        LogGradeLimit(90017, letter, type, 0, r.rMin, name);
        LogGradeLimit(90018, letter, type, 0, r.rMax, name);
        LogGradeCtrlChange(90019, letter, type, QStringLiteral(" "), r.rCtrl, name);
    }
    g.SetDch(today);
    return TApply::Applied;
}

int DeleteRestriction(TGrdDatTuq& g, const QString& MorT, const TSaveRestriction& r, int today) {
    g.SetMorT(MorT);
    const QString letter = StageLetter(MorT);
    int n = TGrdDatTuq::Bounded(g.Nr(), restrictionBound(MorT));
    int removed = 0;
    for (int i = 1; i <= n;) {
        if (g.Rcode(i).trimmed().compare(r.rCode, Qt::CaseInsensitive) != 0 ||
            g.Rmat(i).trimmed() != r.rMat) {
            ++i;
            continue;
        }
        LogGradeChange(90091, letter, g.Rcode(i), g.Rmat(i).trimmed());
        for (int k = i; k < n; ++k) {
            g.Set_Rcode(k, g.Rcode(k + 1));
            g.Set_Rmat(k, g.Rmat(k + 1));
            g.Set_Polb(k, g.Polb(k + 1));
            g.Set_Rmin(k, g.Rmin(k + 1));
            g.Set_Rmax(k, g.Rmax(k + 1));
        }
        // After the shift line n is left over, either as a second copy of the line before it or as
        // the removed line itself. It is blanked before the count goes down.
        g.Set_Rcode(n, QString());
        g.Set_Rmat(n, QString());
        g.Set_Polb(n, QString());
        g.Set_Rmin(n, 0);
        g.Set_Rmax(n, 0);
        --n;
        g.SetNr(n);
        g.SetDch(today);
        ++removed;
    }
    return removed;
}

// An element already present keeps its values and gives Unchanged, so an aim sweep does not
// overwrite existing limits. Full and Unchanged both leave the list and the date as they were. The
// log lines show 0 as the old value because the line is new.
TApply AddAim(TGrdDatTuq& g, const QString& MorT, bool spec, const TSaveAim& a, int today) {
    g.SetMorT(MorT);
    if (spec) {
        if (SpecElementExists(g, MorT, a.FEle)) return TApply::Unchanged;
        const int n = std::max(0, g.Nspc()) + 1;
        if (n > TGrdDatTuq::MaxAims) return TApply::Full;
        const QString s = QStringLiteral("s");
        g.SetNspc(n);
        LogGradeText(90082, s, a.FEle);
        g.SetSel(n, a.FEle);
        LogGradeElementValues(90020, s, a.FEle, 0, a.FMin);
        g.SetSmin(n, a.FMin);
        LogGradeElementValues(90021, s, a.FEle, 0, a.FMax);
        g.SetSmax(n, a.FMax);
        // The constraint column carries the aim value.
        LogGradeElementValues(90022, s, a.FEle, 0, a.FCon);
        g.SetSaim(n, a.FCon);
    } else {
        if (AimElementExists(g, a.FEle)) return TApply::Unchanged;
        const int n = std::max(0, g.Na()) + 1;
        if (n > TGrdDatTuq::MaxAims) return TApply::Full;
        const QString letter = StageLetter(MorT);
        g.SetNa(n);
        LogGradeText(90080, letter, a.FEle);
        g.Set_El(n, a.FEle);
        LogGradeElementValues(90011, letter, a.FEle, 0, a.FMin);
        g.Set_Amin(n, a.FMin);
        LogGradeElementValues(90012, letter, a.FEle, 0, a.FMax);
        g.Set_Amax(n, a.FMax);
        LogGradeElementValues(90013, letter, a.FEle, 0, a.FRec);
        g.Set_Rec(n, a.FRec);
        LogGradeElementValues(90014, letter, a.FEle, 0, a.FCon);
        g.Set_Con(n, a.FCon);
    }
    g.SetDch(today);
    return TApply::Applied;
}

// The same shifting loop as DeleteRestriction, on one of two lists. The element alone decides; the
// limits in a are not compared. Both lists log 90090 and are told apart by the letter.
int DeleteAim(TGrdDatTuq& g, const QString& MorT, bool spec, const TSaveAim& a, int today) {
    g.SetMorT(MorT);
    const QString letter = spec ? QStringLiteral("s") : StageLetter(MorT);
    int n = TGrdDatTuq::Bounded(spec ? g.Nspc() : g.Na(), TGrdDatTuq::MaxAims);
    int removed = 0;
    for (int i = 1; i <= n;) {
        if ((spec ? g.Sel(i) : g.El(i)).trimmed() != a.FEle) {
            ++i;
            continue;
        }
        LogGradeText(90090, letter, a.FEle);
        if (spec) {
            for (int k = i; k < n; ++k) {
                g.SetSel(k, g.Sel(k + 1));
                g.SetSmin(k, g.Smin(k + 1));
                g.SetSmax(k, g.Smax(k + 1));
                g.SetSaim(k, g.Saim(k + 1));
            }
            g.SetSel(n, QString());
            g.SetSmin(n, 0);
            g.SetSmax(n, 0);
            g.SetSaim(n, 0);
            --n;
            g.SetNspc(n);
        } else {
            for (int k = i; k < n; ++k) {
                g.Set_El(k, g.El(k + 1));
                g.Set_Amin(k, g.Amin(k + 1));
                g.Set_Amax(k, g.Amax(k + 1));
                g.Set_Rec(k, g.Rec(k + 1));
                g.Set_Con(k, g.Con(k + 1));
            }
            g.Set_El(n, QString());
            g.Set_Amin(n, 0);
            g.Set_Amax(n, 0);
            g.Set_Rec(n, 0);
            g.Set_Con(n, 0);
            --n;
            g.SetNa(n);
        }
        g.SetDch(today);
        ++removed;
    }
    return removed;
}

// Anything but a no counts as yes, a blank cell included. Beside the site's word, text that begins
// with N or n is a no, so the N-o of the column header works at a site with another word.
bool VerifyAnswerIsNo(const QString& cell, const QString& noWord) {
    const QString t = cell.trimmed();
    if (!noWord.trimmed().isEmpty() && t.compare(noWord.trimmed(), Qt::CaseInsensitive) == 0) return true;
    return t.startsWith(QLatin1Char('N'), Qt::CaseInsensitive);
}

// ---- the walk ----

TSweep::TSweep(const TConfig& c, std::vector<TSaveRestriction>* restrictions, std::vector<TSaveAim>* aims)
    : cfg(c), m_res(restrictions), m_aims(aims) {
    // The request all begins at mix: for restrictions Next goes on through the other phases, for
    // aims it stays at mix and works on the company list.
    MorT = cfg.AddDelReq == QLatin1String("all") ? QStringLiteral("mix") : cfg.AddDelReq;
}

int TSweep::ItemCount() const {
    if (cfg.aims) return m_aims ? int(m_aims->size()) : 0;
    return m_res ? int(m_res->size()) : 0;
}

// The log's code and license are set to the new grade here, before an item is applied, so that the
// lines Apply causes carry the right grade.
void TSweep::enterLine(int line) {
    CurrentListIdx = line;
    Grade = GradeOfListLine(Sorted, line);
    if (Grade) {
        GradeLogCode = Grade->Gcode();
        GradeLogLic = Grade->Grd_License();
    }
}

// Only finds the first grade and sets the position; Next has to be called to load the first item.
// False means that there are no items or no qualifying grade.
bool TSweep::Start(const TSortedGrades& sorted) {
    Sorted = sorted;
    SaveCnt = 0;
    Full.clear();
    CurrentListIdx = 0;
    if (ItemCount() == 0) return false;
    const int line = NextQualifyingLine(Sorted, 0, cfg.family, MorT);
    if (line < 0) return false;
    enterLine(line);
    GradeLogAskReason = true;
    Idx = 0;
    return true;
}

// Loads the item at Idx, which Apply has moved on. Past the last item it starts again at 0 with
// the next phase or the next grade. Two restrictions swept with all over three grades make 2 x 3 x
// 3 = 18 steps; for aims the phase does not change.
bool TSweep::Next() {
    const int n = ItemCount();
    if (Idx >= n) {
        Idx = 0;
        bool lineChanged = true;
        if (cfg.AddDelReq == QLatin1String("all") && !cfg.aims) {
            if (MorT == QLatin1String("mix")) {
                MorT = QStringLiteral("int");
                lineChanged = false;
            } else if (MorT == QLatin1String("int")) {
                MorT = QStringLiteral("tap");
                lineChanged = false;
            } else {
                MorT = QStringLiteral("mix");
            }
        }
        if (lineChanged) {
            const int line = NextQualifyingLine(Sorted, CurrentListIdx + 1, cfg.family, MorT);
            // The end of the walk: the pointers are cleared so that syncSweep does not leave the
            // form with the last grade and item.
            if (line < 0) {
                Grade = nullptr;
                SaveRestriction = nullptr;
                SaveAim = nullptr;
                return false;
            }
            enterLine(line);
        }
    }
    if (cfg.aims)
        SaveAim = n > 0 ? &(*m_aims)[size_t(Idx)] : nullptr;
    else
        SaveRestriction = n > 0 ? &(*m_res)[size_t(Idx)] : nullptr;
    // A change of phase alone does not go through enterLine, so the grade is set to the phase
    // here.
    if (Grade) Grade->SetMorT(MorT);
    return Grade != nullptr && n > 0;
}

// A skipped item changes nothing but still moves Idx on; otherwise Next would offer it again.
// SaveCnt counts lines: a delete that finds two equal lines adds 2.
void TSweep::Apply(bool skip, int today) {
    if (!skip && Grade) {
        const bool spec = cfg.AddDelReq == QLatin1String("all");
        TApply result = TApply::Unchanged;
        QString item;
        const int before = SaveCnt;
        TDone done{Grade->Gcode(), MorT, spec, {}, {}};
        if (cfg.aims && SaveAim) {
            item = SaveAim->FEle;
            done.aim = *SaveAim;
            if (cfg.add) {
                result = AddAim(*Grade, MorT, spec, *SaveAim, today);
                if (result == TApply::Applied) ++SaveCnt;
            } else {
                SaveCnt += DeleteAim(*Grade, MorT, spec, *SaveAim, today);
            }
        } else if (!cfg.aims && SaveRestriction) {
            item = SaveRestriction->rDesc.trimmed() + QLatin1Char(' ') + SaveRestriction->rMat;
            done.restriction = *SaveRestriction;
            if (cfg.add) {
                result = AddRestriction(*Grade, MorT, *SaveRestriction, today);
                if (result == TApply::Applied) ++SaveCnt;
            } else {
                SaveCnt += DeleteRestriction(*Grade, MorT, *SaveRestriction, today);
            }
        }
        if (SaveCnt != before) Done.push_back(std::move(done));
        if (result == TApply::Full) {
            const QString where = spec && cfg.aims ? QStringLiteral("Company Specs") : PhaseText(MorT);
            Full << QStringLiteral("%1 %2 %3").arg(Grade->Gcode().trimmed(), where, item.trimmed());
        }
    }
    ++Idx;
}

// Repeats the recorded changes in their order on grades looked up by code. What takes effect is
// judged anew: an aim that is on file by now gives Unchanged, and if nothing changed the result is
// false. A code that is not found goes into gone once, however many changes it had.
bool TSweep::Replay(TGrdDatTuqs& grades, int today, QStringList& gone) const {
    // The change lines the walk buffered stand for these changes; the replay's own go.
    const qsizetype logLines = GradeLogLines.size();
    const qsizetype histLines = GradeHistLines.size();
    const bool askReason = GradeLogAskReason;
    GradeLogAskReason = false;
    bool changed = false;
    for (const TDone& d : Done) {
        TGrdDatTuq* g = grades.GetGrdDatByCode(d.code, TGrdCodeLookup::SkipDeleted);
        if (!g) {
            if (!gone.contains(d.code.trimmed())) gone << d.code.trimmed();
            continue;
        }
        g->SetMorT(d.MorT);
        if (cfg.aims)
            changed |= cfg.add ? AddAim(*g, d.MorT, d.spec, d.aim, today) == TApply::Applied
                               : DeleteAim(*g, d.MorT, d.spec, d.aim, today) > 0;
        else
            changed |= cfg.add ? AddRestriction(*g, d.MorT, d.restriction, today) == TApply::Applied
                               : DeleteRestriction(*g, d.MorT, d.restriction, today) > 0;
    }
    GradeLogLines = GradeLogLines.mid(0, logLines);
    GradeHistLines = GradeHistLines.mid(0, histLines);
    GradeLogAskReason = askReason;
    return changed;
}

} // namespace gradesweep

// ---- the grade edit form's sweeps ----

using gradesweep::TSweep;
using platform::DataGrid;

namespace {

int todayYmd() {
    return QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toInt();
}

QString siteWord(const char* name) {
    return ZynComTuq.GetVarByVarName(QString::fromLatin1(name)).trimmed();
}

} // namespace

// Sets the form up without starting the walk. False means that the family question was cancelled;
// without bFamily it is not asked. StartSweep and PostSweepStep are set as hooks for starting the
// walk and for moving it on by one step.
bool TfrmGradeEdit::PrepareExecuteUtil(const QString& Mode, const QString& What, bool bFamily,
                                       const QString& mrt) {
    bQuit = false;
    m_mode = QStringLiteral("c");
    GradeEditMode = QStringLiteral("c");
    AddDelReq = mrt;
    cChgRequest = QStringLiteral("u");
    res_request = What;
    if (bFamily) {
        TfAskFam ask(fMain ? static_cast<QWidget*>(fMain.data()) : this);
        QString family;
        if (!ask.Execute(family)) return false;
        cUtilFamily = family;
    }
    const bool aims = Mode == QLatin1String("a");
    const bool add = What == QLatin1String("a");
    pnlHeader->setText(FixMsg(QStringLiteral("Sweeping %1 %2")
                                  .arg(add ? QStringLiteral("Add") : QStringLiteral("Delete"),
                                       aims ? QStringLiteral("Aims") : QStringLiteral("Restrictions")),
                              true));
    // Tab numbers begin at 1 and page indexes at 0, hence the - 1 here and at SetActivePage.
    for (int t = 1; t <= gradeedit::TabCount; ++t)
        pcGradeEditing->SetTabVisible(t - 1, false);
    iTabIdx = aims ? gradeedit::tabAddDelAim : gradeedit::tabAddDelRes;
    MorT = mrt == QLatin1String("all") ? QStringLiteral("mix") : mrt;
    pcGradeEditing->SetActivePage(iTabIdx - 1);
    PostSweepStep = [this] { postSweepMessage(); };
    StartSweep = [this](int TabNo) {
        return TabNo == gradeedit::tabAddDelRes ? StartRestrictionSweep() : StartAimSweep();
    };
    return true;
}

bool TfrmGradeEdit::ExecuteUtil(const QString& Mode, const QString& What, bool bFamily, const QString& mrt) {
    if (!PrepareExecuteUtil(Mode, What, bFamily, mrt)) return false;
    return exec() == QDialog::Accepted;
}

bool TfrmGradeEdit::StartRestrictionSweep() {
    return startSweep(false);
}

bool TfrmGradeEdit::StartAimSweep() {
    return startSweep(true);
}

// Reads the items, then rebuilds the same grid as the verification list, so the reading has to be
// finished before ClearRows. The result is false on each path, also after a good start: the walk
// runs on through posted messages and not through the return value.
bool TfrmGradeEdit::startSweep(bool aims) {
    btnOk->setEnabled(false);
    btnCancel->setText(QStringLiteral("Cancel"));
    (aims ? lblTotalAim : lblTotalRes)->setVisible(true);
    SaveCnt = 0;
    bool verify = false;
    {
        TfUtil3 ask(this);
        if (ask.exec() != QDialog::Accepted) return false;
        if (ask.rgUpdateFiles->ItemIndex() == 1) {
            reject(); // the closing question follows
            return false;
        }
        verify = ask.rgVerify->ItemIndex() == 0;
    }
    bVerify = verify;
    DataGrid* g = Grid(iTabIdx);
    const bool add = res_request == QLatin1String("a");
    const auto number = [](const QString& t) {
        bool ok = false;
        const float v = t.trimmed().toFloat(&ok);
        return ok ? v : 0.f;
    };
    QStringList headers;
    if (aims) {
        aAims = std::make_unique<std::vector<TSaveAim>>();
        for (int r = 1; r < g->RowCount(); ++r) {
            const QString ele = g->Cells(1, r).trimmed();
            if (ele.isEmpty()) continue;
            const float mx = number(g->Cells(3, r));
            // An aim to add needs a maximum above 0, so a blank or unreadable one leaves the row
            // out. For a delete the element is enough.
            if (add && !(mx > 0)) continue;
            aAims->emplace_back(ele, number(g->Cells(2, r)), mx, number(g->Cells(4, r)),
                                number(g->Cells(5, r)));
        }
        headers = gradeedit::CommaTextToList(QStringLiteral(
            "#,\"Element\r\nSymbol\",\"Grade\r\nCode\",\"Aim\r\nPhase\",\"Verify\r\nY-es/N-o\""));
    } else {
        aRestrictions = std::make_unique<std::vector<TSaveRestriction>>();
        const TSweepWords words = TSweepWords::Current();
        for (int r = 1; r < g->RowCount(); ++r) {
            if (g->Cells(1, r).trimmed().isEmpty()) continue;
            aRestrictions->emplace_back(g->Cells(1, r), g->Cells(2, r).trimmed(), g->Cells(3, r),
                                        g->Cells(4, r), g->Cells(5, r).trimmed(), words);
        }
        headers = gradeedit::CommaTextToList(
            QStringLiteral("#,\"Restriction\r\nType\",\"Restriction\r\nName\",\"Grade\r\nCode\","
                           "\"Restriction \r\nPhase\",\"Verify\r\nY-es/N-o\""));
    }
    // The verification grid: one row per item, the item's own columns read-only.
    const int n = aims ? int(aAims->size()) : int(aRestrictions->size());
    g->BeginUpdate();
    if (g->RowCount() > 1) g->ClearRows(1, g->RowCount() - 1);
    g->SetColCount(int(headers.size()));
    g->SetRowCount(std::max(2, n + 1));
    g->SetColumnHeaders(headers);
    for (int i = 0; i < n; ++i) {
        const int r = i + 1;
        g->SetCells(0, r, QString::number(r));
        if (aims) {
            g->SetCells(1, r, (*aAims)[size_t(i)].FEle);
        } else {
            const TSaveRestriction& it = (*aRestrictions)[size_t(i)];
            g->SetCells(1, r, it.rDesc.trimmed().isEmpty() ? it.rCode : it.rDesc.trimmed());
            g->SetCells(2, r, it.rMat);
        }
        for (int c = 1; c <= (aims ? 2 : 3); ++c)
            g->SetReadOnly(c, r, true);
    }
    g->EndUpdate();
    if (n == 0) {
        aAims = nullptr;
        aRestrictions = nullptr;
        return false;
    }
    TSweep::TConfig cfg;
    cfg.aims = aims;
    cfg.add = add;
    cfg.AddDelReq = AddDelReq;
    cfg.family = cUtilFamily;
    // The sweep gets plain pointers to the lists the form owns, and Next points at elements inside
    // them. The lists must outlive the walk and must not grow while it runs, as a vector that
    // moves its elements would leave SaveAim or SaveRestriction dangling.
    Sweep = std::make_unique<TSweep>(cfg, aRestrictions.get(), aAims.get());
    if (!Sweep->Start(SortedGrades())) {
        ZynErr(15, QStringLiteral("2"));
        CloseEditor();
        return false;
    }
    syncSweep();
    if (aims)
        NextAimSweepStep();
    else
        NextRestrictionSweepStep();
    return false;
}

// Copies the walk's position into the form's own fields. It has to follow each Next and Apply, or
// EditGrade, MorT and SaveCnt would still describe the previous step.
void TfrmGradeEdit::syncSweep() {
    if (!Sweep) return;
    CurrentListIdx = Sweep->CurrentListIdx;
    MorT = Sweep->MorT;
    EditGrade = Sweep->Grade;
    SaveCnt = Sweep->SaveCnt;
    if (Sweep->cfg.aims) {
        AimIdx = Sweep->Idx;
        SaveAim = Sweep->SaveAim;
    } else {
        RestrictionIdx = Sweep->Idx;
        SaveRestriction = Sweep->SaveRestriction;
    }
}

void TfrmGradeEdit::NextRestrictionSweepStep() {
    nextSweepStep();
}

void TfrmGradeEdit::NextAimSweepStep() {
    nextSweepStep();
}

// Picks the next item and shows it. Without verification it posts the step at once; with
// verification the form waits, and the step goes on when PostSweepStep is called.
void TfrmGradeEdit::nextSweepStep() {
    if (!Sweep) return;
    if (!Sweep->Next()) {
        syncSweep();
        finishSweep();
        return;
    }
    syncSweep();
    DataGrid* g = Grid(iTabIdx);
    const int codeCol = Sweep->cfg.aims ? 2 : 3;
    // A new group refills the code and phase columns in all item rows and empties the answers, so
    // that an answer given for the previous group is not taken over.
    if (Sweep->NewGroup()) {
        const QString code = EditGrade ? EditGrade->Gcode().trimmed() : QString();
        for (int i = 0; i < Sweep->ItemCount(); ++i) {
            g->SetCells(codeCol, i + 1, code);
            g->SetCells(codeCol + 1, i + 1, gradesweep::PhaseText(MorT));
            g->SetCells(codeCol + 2, i + 1, QString());
        }
        g->AutoSizeColumns(true, 4);
    }
    // The preset answer is yes, so a step goes through unless the user enters a no. Idx counts
    // from 0 and row 0 is the header, hence the + 1.
    g->SetCells(codeCol + 2, Sweep->Idx + 1, QStringLiteral("Y-es"));
    g->FocusCell(codeCol + 2, Sweep->Idx + 1);
    g->setFocus();
    if (!bVerify) postSweepMessage();
}

// At most one step is under way: a call made before it has run is dropped, so two quick calls move
// the walk on by one item. The queued call returns to the event loop first, which also keeps a
// long sweep from nesting deeper with each step.
void TfrmGradeEdit::postSweepMessage() {
    if (!Sweep || m_sweepStepPending) return;
    m_sweepStepPending = true;
    QMetaObject::invokeMethod(this, &TfrmGradeEdit::SweepStepMessage, Qt::QueuedConnection);
}

// The flag stays set through the pause and is cleared just before the step runs, because the step
// itself may post the next message. The sweep is tested again after the pause, as it may have gone
// meanwhile.
void TfrmGradeEdit::SweepStepMessage() {
    if (!Sweep) {
        m_sweepStepPending = false;
        return;
    }
    if (DataGrid* g = Grid(iTabIdx)) g->viewport()->update();
    QTimer::singleShot(SweepPauseMs, this, [this] {
        m_sweepStepPending = false;
        if (!Sweep) return;
        const bool add = res_request == QLatin1String("a");
        if (iTabIdx == gradeedit::tabAddDelRes) {
            if (add)
                AddSweepRestriction();
            else
                DeleteSweepRestriction();
        } else {
            if (add)
                AddSweepAim();
            else
                DeleteSweepAim();
        }
    });
}

// The answer is read from the row of Idx before Apply moves Idx on. The column is 4 for aims and 5
// for restrictions, which have one item column more. Without bVerify the grid is not asked.
void TfrmGradeEdit::applySweepStep() {
    if (!Sweep) return;
    bool skip = false;
    if (bVerify) {
        const int col = Sweep->cfg.aims ? 4 : 5;
        skip = gradesweep::VerifyAnswerIsNo(Grid(iTabIdx)->Cells(col, Sweep->Idx + 1), siteWord("vc_no"));
    }
    const int before = Sweep->SaveCnt;
    Sweep->Apply(skip, todayYmd());
    syncSweep();
    if (SaveCnt != before) {
        const QString what = Sweep->cfg.aims ? QStringLiteral("Aims") : QStringLiteral("Restrictions");
        const QString how = Sweep->cfg.add ? QStringLiteral("Added") : QStringLiteral("Deleted");
        (Sweep->cfg.aims ? lblTotalAim : lblTotalRes)
            ->setText(QStringLiteral("Total %1 %2: ").arg(what, how) + QString::number(SaveCnt));
    }
}

// Apply comes first, as Next relies on Idx having moved. Adding and deleting take the same path;
// the add setting of the sweep decides what Apply does.
void TfrmGradeEdit::AddSweepRestriction() {
    applySweepStep();
    NextRestrictionSweepStep();
}

void TfrmGradeEdit::DeleteSweepRestriction() {
    applySweepStep();
    NextRestrictionSweepStep();
}

void TfrmGradeEdit::AddSweepAim() {
    applySweepStep();
    NextAimSweepStep();
}

void TfrmGradeEdit::DeleteSweepAim() {
    applySweepStep();
    NextAimSweepStep();
}

bool TfrmGradeEdit::AimElementExists(const QString& Element) const {
    return EditGrade && gradesweep::AimElementExists(*EditGrade, Element);
}

bool TfrmGradeEdit::SpecElementExists(const QString& Element) const {
    return EditGrade && gradesweep::SpecElementExists(*EditGrade, MorT, Element);
}

// Writes the result and closes the editor. With nothing changed the files are not touched, but the
// list of full grades is still shown. The log comes after the write, when its outcome is known.
void TfrmGradeEdit::finishSweep() {
    const QStringList full = Sweep ? Sweep->Full : QStringList();
    if (SaveCnt > 0 && Sweep) {
        // The sweep's changes made again to the grades as they are on file, under their lock:
        // other programs' changes meanwhile stay, a grade deleted meanwhile is named and left.
        QStringList gone;
        const auto outcome = gradeupdate::UpdateGrades(ZynIni.HomeDir(), [&](gradeupdate::TGradeFiles& files) {
            gone.clear();
            const bool changed = Sweep->Replay(files.grades, todayYmd(), gone);
            if (!gone.isEmpty())
                platform::dialogs().message(gradeupdate::GradesGoneMessage(gone), platform::MsgKind::Warning);
            return changed ? gradeupdate::TApplied::Write : gradeupdate::TApplied::Nothing;
        });
        if (outcome != gradeupdate::TOutcome::Saved && outcome != gradeupdate::TOutcome::Nothing) {
            // The write was reported; nothing is logged and the grades are read again.
            CloseEditor();
            return;
        }
        // Lines only for what was written: none of a grade that was gone.
        const auto keep = [&](const QStringList& lines) {
            // The grade's code is taken from the ten characters at position 25 of a line, so this
            // filter depends on the line format of the log. With the outcome Nothing no line is
            // kept.
            QStringList kept;
            for (const QString& l : lines)
                if (outcome == gradeupdate::TOutcome::Saved && !gone.contains(l.mid(25, 10).trimmed())) kept << l;
            return kept;
        };
        GradeLogLines = keep(GradeLogLines);
        GradeHistLines = keep(GradeHistLines);
        FlushGradeLog();
    }
    if (!full.isEmpty())
        platform::ShowMessage(
            FixMsg(QStringLiteral("These gggggs had no room left for an item and were left without it:"),
                   true) +
            QStringLiteral("\n") + full.join(QStringLiteral("\n")));
    platform::ShowMessage(QStringLiteral("Sweeping updates finished.  Press OK to continue"));
    CloseEditor();
}

// ---- the main window's utilities commands 1 to 4 ----

void RegisterSweepHandlers() {
    struct Cmd {
        TCommandTarget target;
        const char* mode;
        const char* what;
    };
    static const Cmd cmds[] = {{TCommandTarget::AddRestriction, "r", "a"},
                               {TCommandTarget::DeleteRestriction, "r", "d"},
                               {TCommandTarget::AddAim, "a", "a"},
                               {TCommandTarget::DeleteAim, "a", "d"}};
    for (const Cmd& c : cmds) {
        // Copied into strings that the handler captures by value, as it runs after this loop has
        // ended.
        const QString mode = QString::fromLatin1(c.mode);
        const QString what = QString::fromLatin1(c.what);
        TfMain::SetTargetHandler(c.target, [mode, what](TfMain& main) {
            TfUtil2 util(&main);
            if (!util.Execute(mode == QLatin1String("a"))) {
                main.ShowMenuLevel(MenuMain);
                return;
            }
            // iWhich is the index into this table, so the order of the stages matters. The clamp
            // keeps a value outside 0 to 3 from reading beyond it: -1 would give mix.
            static const char* const stages[] = {"mix", "int", "tap", "all"};
            const QString mrt = QString::fromLatin1(stages[std::clamp(util.iWhich, 0, 3)]);
            TfrmGradeEdit f(&main);
            if (f.ExecuteUtil(mode, what, util.iApply == 1, mrt)) {
                main.ShowMenuLevel(MenuMain);
            } else {
                main.SetMenuLevel(MenuUtil);
                main.ShowMenuLevel(MenuUtil);
            }
        });
    }
}
