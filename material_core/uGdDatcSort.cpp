/*
 * Rates one material lot against charge grades and turns the outcome into a reject report and a
 * usability report. MGap has to run first: it remembers the lot and fills the grade, formula and
 * material tables that DoAnalysis reads. DoAnalysis builds the list of grades, hands those with a
 * grade record to Evaluate, and sends each outcome either to the reject text or to the parallel
 * result tables. The totals go into FoGradeCandidates. ShowResults and PrintAnalysisReport_Spool
 * work from those totals and tables, so they depend on a completed DoAnalysis.
 */
#include "uGdDatcSort.h"

#include "config/uDirectTuq.h"
#include "config/uZynCommon.h"
#include "config/uZynIni.h"
#include "forms/uSpool.h"
#include "messages/uZynUtils.h"
#include "platform/AnsiCodec.h"
#include "platform/AtomicFile.h"
#include "platform/Dialogs.h"
#include "platform/FormatSettings.h"
#include "records/uDfpTuq.h"
#include "records/uFenroTuq.h"
#include "records/uGrdDatTuq.h"
#include "records/uGrdPtrTuq.h"
#include "uAge.h"
#include "uFenroOptions.h"
#include "uMatlAnalysisResults.h"
#include "util/uJxUtils.h"
#include "util/uLogFile.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kAims = 30;         // charge aim lines of a grade record
constexpr int kRestrictions = 45; // charge restriction lines
constexpr int kElements = 30;     // elements of a material record

QString home(const QString& name) { return IncludeTrailingPathDelimiter(ZynIni.HomeDir()) + name; }

// Texts go into the formats without the blanks that fill their record fields.
QByteArray s(const QString& v) { return TrimRight(v).toLocal8Bit(); }

// The percentage of the charge this material may make up before Limit is reached by an
// element of analysis Value.
float usage(float Limit, float Value, float Mrecv) {
    // With Limit 2, Value 4 and Mrecv 80, u is 50 and the result is 62.5. A result can exceed 100,
    // as Limit 8 with the same values gives 250; Evaluate takes anything from 100 up as no limit
    // at all.
    const float u = Value != 0.0f ? Limit / Value * 100.0f : 0.0f;
    return Mrecv != 0.0f ? u * 100.0f / Mrecv : 0.0f;
}

// The aim line 1..Na matching Element (0 when none): stops at the first blank element and
// passes over lines whose minimum and maximum are both 0.
int aimSearch(const TGrdDatTuq& g, const QString& Element) {
    // The count comes from the record, so it is clamped to keep k within the aim lines that exist.
    const int na = std::clamp(int(g.C_Na()), 0, kAims);
    const QString want = Trim(Element);
    for (int k = 1; k <= na; ++k) {
        const QString el = Trim(g.C_El(k));
        if (el.isEmpty()) break;
        if (g.C_Amin(k) == 0.0f && g.C_Amax(k) == 0.0f) continue;
        if (IsSameText(el, want)) return k;
    }
    return 0;
}

// The text is written as given, so callers must already have put "\r\n" at the line ends. The
// commit is reached only when opening and writing have both succeeded; any failure shows one
// message and returns false.
bool writeCrLfText(const QString& path, const QString& text) {
    platform::AtomicFile f(path);
    if (!f.open() || !f.write(platform::toAnsi(text)) || !f.commit()) {
        platform::dialogs().message(QStringLiteral("Error writing %1.").arg(path), platform::MsgKind::Error);
        return false;
    }
    return true;
}

} // namespace

int DaysNotUsed(const QString& Dlast) {
    const QString text = Trim(Dlast);
    if (text.isEmpty()) return -1;
    const QDate d = platform::ParseShortDate(text);
    if (!d.isValid()) {
        LogToFile(QStringLiteral("Usability analysis: last-used date \"%1\" is not a date, taken as never used")
                      .arg(text));
        return -1;
    }
    int days = 0, group = 0;
    // GetAge fills two results; only the days are wanted here, and the group is dropped.
    TAge::GetAge(QDateTime(d, QTime(0, 0)), days, group);
    return days;
}

TGdDatcSort::TGdDatcSort() : FxMats(std::make_unique<TFenroTuqs>()) {}
// Defined here and not in the header because unique_ptr needs the complete TFenroTuqs to delete
// it, and the header only forward-declares that class.
TGdDatcSort::~TGdDatcSort() = default;

bool TGdDatcSort::createFile(const QString& AName) {
    QFile f(AName);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

// When no options are set or the file does not exist, FxMats is not touched and keeps what it held
// before, so the result must be checked before its records are relied on.
bool TGdDatcSort::GetData() {
    if (!pEditOptions) return false;
    const QString path = pEditOptions->SelectDatFileFullPath();
    if (!QFileInfo::exists(path)) return false;
    return FxMats->Execute(path, true);
}

bool TGdDatcSort::MGap(const QString& AMatName, const QString& AMatLot) {
    FMatName = AMatName;
    FMatLot = AMatLot;
    if (!DfpDatTuqs.IsLoaded) DfpDatTuqs.Execute(home(QStringLiteral("dfp.tuq")), true);
    const bool grades = GrdDatTuqs.Execute(home(QStringLiteral("grddat.tuq")), false);
    // Both loads run before the results are combined. Joining the calls directly with && would
    // skip the material file whenever the grade file failed.
    const bool mats = GetData();
    return grades && mats;
}

// U starts at 100 and the steps below can only lower it, with C and M recording which element or
// class set the current value and at what maximum. The first failed check returns at once, so a
// grade with several faults reports just the first: balance element first, then the elements in
// record order. A result whose C is still empty means nothing limited the material.
TGradeEvaluation TGdDatcSort::Evaluate(const TGrdDatTuq& g, const TFenroTuq& m, const TEvalRules& Rules) {
    TGradeEvaluation e;
    const float mrecv = m.Mrecv();
    const int na = std::clamp(int(g.C_Na()), 0, kAims);
    const QString gradeBal = Trim(g.Balel());
    const QString matBal = Trim(m.Bal());

    // B is what the aim maxima leave for the grade's balance element: maxima of 10 and 5 give 85.
    // Complex elements are not subtracted. Maxima that add up to more than 100 make B negative,
    // which is what reason 1 below catches.
    float B = 100.0f;
    for (int k = 1; k <= na; ++k) {
        const QString el = Trim(g.C_El(k));
        if (el.isEmpty() || (Rules.IsComplex && Rules.IsComplex(el))) continue;
        B -= g.C_Amax(k);
    }

    float& U = e.U;
    // Fills in the reason and its details and returns a copy of e, so a check can reject and leave
    // Evaluate in one statement. U, C and M keep whatever earlier checks had set and mean nothing
    // in a rejected result.
    const auto reject = [&e](int reason, const QString& el, float v1, float v2 = 0.0f) {
        e.Reason = reason;
        e.Element = el;
        e.Value1 = v1;
        e.Value2 = v2;
        return e;
    };

    // The balance element.
    if (IsSameText(matBal, gradeBal)) {
        const float S = usage(B, m.Balan(), mrecv);
        if (S < 0.0f) return reject(1, matBal, 0.0f);
        if (S < 100.0f) {
            U = S;
            e.C = matBal;
            e.M = B;
        }
    } else {
        // The material is based on another element than the grade, so its balance has to appear
        // among the grade's aims and is held to that line's constraint and maximum like an
        // ordinary element.
        const int k = aimSearch(g, matBal);
        if (k == 0) return reject(2, matBal, m.Balan());
        if (g.C_Con(k) < m.Balan()) return reject(5, Trim(g.C_El(k)), g.C_Con(k), m.Balan());
        const float S = usage(g.C_Amax(k), m.Balan(), mrecv);
        if (S < 100.0f) {
            U = S;
            e.C = matBal;
            e.M = g.C_Amax(k);
        }
    }

    // The elements.
    const int nel = std::clamp(int(m.Nel()), 0, kElements);
    for (int j = 1; j <= nel; ++j) {
        const QString el = m.Elmt(j);
        const float a = m.Anal(j);
        const int k = aimSearch(g, el);
        if (k > 0) {
            // The constraint is tested before any usage is worked out: exceeding it rejects the
            // grade however small a share would be charged. An analysis equal to the constraint
            // still passes.
            if (a > g.C_Con(k)) return reject(4, Trim(g.C_El(k)), g.C_Con(k), a);
            const float S = usage(g.C_Amax(k), a, mrecv);
            // The strict comparison means that on a tie the element found first stays the
            // controlling one.
            if (S < 100.0f && S < U) {
                U = S;
                e.C = el;
                e.M = g.C_Amax(k);
            }
        } else if (IsSameText(Trim(el), gradeBal)) {
            // Like an aim element: a usage not below U leaves U as it is.
            const float S = usage(B, a, mrecv);
            if (S < 100.0f && S < U) {
                U = S;
                e.C = el;
                e.M = B;
            }
        } else if (!(Rules.TrampAllowed && a < Rules.Tramp_val)) {
            // An element the grade does not list passes only as a tramp element, strictly below
            // Tramp_val: with a value of 20, an analysis of 19.9 passes and 20 is rejected. A
            // tramp element that passes has no effect on U.
            return reject(3, el, a);
        }
    }

    // Class restrictions.
    const int nr = std::clamp(int(g.C_Nr()), 0, kRestrictions);
    for (int h = 1; h <= nr; ++h) {
        if (!IsSameText(Trim(g.C_Rcode(h)), QStringLiteral("c"))) continue;
        if (!IsSameText(Trim(g.C_Rmat(h)), Trim(m.Class_X()))) continue;
        const float mx = g.C_Rmax(h);
        if (mx == 0.0f) {
            // A maximum of 0 for the material's class brings the usability down to 0 but does not
            // reject: Reason stays 0 and the grade is still listed as usable, with the class as
            // its controlling factor.
            if (U > 0.0f) {
                U = 0.0f;
                e.C = m.Class_X();
                e.M = 0.0f;
            }
        } else if (Trim(g.C_Polb(h)) == QLatin1String("%") && U > mx) {
            // Only restrictions given in percent can act as a cap. A U of 62.5 under a maximum of
            // 40 becomes 40, while a U of 30 is left alone.
            U = mx;
            e.C = m.Class_X();
            e.M = mx;
        }
    }
    return e;
}

QString TGdDatcSort::RejectHeader(const QString& Aorg, int Page) {
    return QString::asprintf("                         Material / %5s Analysis - Reject Report\r\n\r\n"
                             "          %5s Code      Reject Reason                         Page %3d\r\n",
                             s(Aorg).constData(), s(Aorg).constData(), Page);
}

QString TGdDatcSort::RejectLine(int r, const QString& Gcode, const TGradeEvaluation& E, const QString& Aorg) {
    // asprintf receives bare char pointers, so these byte arrays are kept in locals that outlive
    // the calls below.
    const QByteArray code = s(Gcode), el = s(E.Element);
    switch (E.Reason) {
    case 1:
        return QString::asprintf(" %6d. %10s Element - %-5s Maximum Usability is less than zero.", r, code.constData(),
                                 el.constData());
    case 2:
        return QString::asprintf(" %6d. %10s Element - %-5s Balance Analysis = %9.5f not part of %5s analysis", r,
                                 code.constData(), el.constData(), double(E.Value1), s(Aorg).constData());
    case 3:
        return QString::asprintf(" %6d. %10s Element - %-5s Material Analysis = %9.5f", r, code.constData(),
                                 el.constData(), double(E.Value1));
    case 4:
        return QString::asprintf(" %6d. %10s Element - %-5s Constraint = %9.5f Analysis = %9.5f", r, code.constData(),
                                 el.constData(), double(E.Value1), double(E.Value2));
    case 5:
        return QString::asprintf(" %6d. %10s Element - %-5s Constraint = %9.5f Balance Analysis = %9.5f", r,
                                 code.constData(), el.constData(), double(E.Value1), double(E.Value2));
    default:
        return QString();
    }
}

void TGdDatcSort::DoAnalysis(const QStringList& pGradeList, const QString& sWhat, const QString& sValueGrade) {
    FsValGrade = sValueGrade;
    // Stays false through the early returns below, which also leave the result tables of a
    // previous run in place; Analysed() tells the two cases apart.
    FAnalysed = false;
    const QString aorg = DirectTuq.Aorg();

    // 1. The grades to evaluate, as "%10s%15s" lines.
    QStringList list;
    // A single grade is looked up in the pointer entries already in memory, as this branch does
    // not load grdptr.tuq. A code that is not found leaves the list empty and ends in the error
    // below.
    if (sWhat == QLatin1String("o")) {
        if (!Trim(sValueGrade).isEmpty()) {
            if (const TGrdPtrTuq* p = GrdPtrTuqs.GetItemsByGrade(Trim(sValueGrade)))
                list << QString::asprintf("%10s%15s", s(p->grd_ptr_code()).constData(),
                                          s(p->grd_ptr_name()).constData());
        }
    } else {
        // Without the pointer file there is no grade to evaluate (not the entries of an
        // earlier load).
        const bool loaded = GrdPtrTuqs.Execute(home(QStringLiteral("grdptr.tuq")), false);
        QStringList sortLines;
        for (int i = 0; loaded && i < GrdPtrTuqs.Count(); ++i) {
            const TGrdPtrTuq* p = GrdPtrTuqs.GetGrdPtrTuq(i);
            if (p->grd_del_flag() == QLatin1String("y")) continue;
            const QString code = Trim(p->grd_ptr_code());
            if (code.isEmpty()) continue;
            // Sort key, code and name sit in fixed columns 0-9, 10-19 and 20-34. The slices taken
            // after sorting rely on these widths, and %10s pads but does not cut, so a longer key
            // or code would shift the fields behind it.
            sortLines << QString::asprintf("%10s%10s%15s", s(SetStringforSorting(code, 10)).constData(),
                                           s(code).constData(), s(Trim(p->grd_ptr_name())).constData());
        }
        std::sort(sortLines.begin(), sortLines.end(),
                  [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseSensitive) < 0; });
        QString out;
        for (const QString& l : sortLines) {
            const QString line = QString::asprintf("%10s%15s", s(l.mid(10, 10)).constData(), s(l.mid(20, 15)).constData());
            list << line;
            out += line + QStringLiteral("\r\n");
        }
        writeCrLfText(home(QStringLiteral("gddatc.out")), out);
    }
    // T counts every listed grade, including those that turn out to have no grade record, and it
    // is the base of the percentage in the summary.
    const int T = int(list.size());
    if (T < 1) {
        ZynErr(15, QStringLiteral("2"));
        return;
    }

    // 4. The material; without its record there is nothing to evaluate.
    const TFenroTuq* mat = FxMats->GetItemsByNameLot(FMatName, FMatLot);
    if (!mat) {
        platform::dialogs().message(
            QStringLiteral("Material %1 Lot %2 is not in %3. No analysis was made.")
                .arg(Trim(FMatName), Trim(FMatLot),
                     pEditOptions ? pEditOptions->SelectDatFileFullPath() : QStringLiteral("the data file")),
            platform::MsgKind::Warning);
        return;
    }

    // 3. The reject report.
    const QString rejectFile = home(QStringLiteral("mgap.tmp"));
    if (!QFileInfo::exists(rejectFile)) createFile(rejectFile);
    QString report = RejectHeader(aorg, 1) + QStringLiteral("\r\n");
    int r = 0, lines = 0, page = 1;

    scode.clear();
    sname.clear();
    Msmax.clear();
    sEle.clear();
    MsAim.clear();
    float lo = 0.0f, hi = 0.0f;
    bool warnedFull = false;

    TEvalRules rules;
    rules.TrampAllowed = DirectTuq.IsSpOpt(57, QStringLiteral("y"));
    rules.Tramp_val = DirectTuq.Tramp_val();
    // Without the formula file IsComplex stays empty, and Evaluate then subtracts every aim
    // maximum from the balance.
    if (DfpDatTuqs.IsLoaded) rules.IsComplex = [](const QString& el) { return DfpDatTuqs.IsComplx(el); };

    // The first grade record of each code.
    QHash<QString, const TGrdDatTuq*> byCode;
    // Walking backwards lets insert overwrite later duplicates, so the record nearest the start of
    // the file is the one that remains. Keys are trimmed and in upper case, and the lookup below
    // must build them the same way.
    for (int i = GrdDatTuqs.Count() - 1; i >= 0; --i) {
        const TGrdDatTuq* g = GrdDatTuqs.GetGrdDatTuq(i);
        byCode.insert(Trim(g->Gcode()).toUpper(), g);
    }

    for (const QString& line : list) {
        const TGrdDatTuq* g = byCode.value(Trim(line.left(10)).toUpper(), nullptr);
        // A listed grade without a record is neither usable nor rejected, so usable and rejected
        // grades together can be fewer than T.
        if (!g) continue;
        const TGradeEvaluation e = Evaluate(*g, *mat, rules);
        if (e.Reason != 0) {
            ++r;
            ++lines;
            report += RejectLine(r, g->Gcode(), e, aorg) + QStringLiteral("\r\n");
            // Only the page's line count restarts. The number r runs on, so reject 51 is the first
            // line of page 2.
            if (lines == 50) {
                lines = 0;
                ++page;
                report += QStringLiteral("1\r\n") + RejectHeader(aorg, page) + QStringLiteral("\r\n");
            }
            continue;
        }
        const int n = int(scode.size()) + 1;
        // The warning appears once, at usable grade 3001, and does not stop the run: that grade
        // and the ones after it are still added.
        if (n > 3000 && !warnedFull) {
            warnedFull = true;
            platform::dialogs().message(TxtMsg(QStringLiteral("lib"), 80), platform::MsgKind::Warning);
        }
        // The first usable grade seeds both ends of the range. With no usable grade both stay 0.
        if (n == 1) {
            lo = hi = e.U;
        } else {
            lo = std::min(lo, e.U);
            hi = std::max(hi, e.U);
        }
        // The five tables are read by a common index, so each usable grade must add exactly one
        // entry to every one of them.
        scode.push_back(TrimRight(g->Gcode()));
        sname.push_back(TrimRight(g->Grname()));
        Msmax.push_back(e.U);
        sEle.push_back(TrimRight(e.C));
        MsAim.push_back(e.M);
    }
    writeCrLfText(rejectFile, report);

    // 6. The summary.
    const int n = int(scode.size());
    FRejects = r;
    FiDays = DaysNotUsed(mat->Dlast());
    // 10 usable grades out of 40 listed give 25. T cannot be 0 here because of the check above.
    FdPerc = double(n) * 100.0 / double(T);
    FsDate = ZynIni.UserDateNow();
    FoGradeCandidates = TGradeCandidates();
    FoGradeCandidates.gc_MaterialName = FMatName;
    FoGradeCandidates.gc_MaterialLot = FMatLot;
    FoGradeCandidates.gc_AvailGradeCandidates = n;
    FoGradeCandidates.gc_TotGradeCandidates = T;
    FoGradeCandidates.gc_DaysNotUsed = FiDays;
    FoGradeCandidates.gc_GradePerc = FdPerc;
    FoGradeCandidates.gc_Date = FsDate;
    FoGradeCandidates.gc_UsabilityFrom = lo;
    FoGradeCandidates.gc_UsabilityTo = hi;
    GradeCandidates = FoGradeCandidates;
    FAnalysed = true;

    ShowResults(pGradeList, r);
}

bool TGdDatcSort::ShowResults(const QStringList& pGradeList, int rejects) {
    TMatlAnalysisResultsFrm frm(nullptr);
    frm.pGradeList = pGradeList;
    frm.RptResults.iDrop = rejects;
    // Leaving the window without confirming ends here with no report, while the tables and totals
    // of the analysis remain available.
    if (!frm.ShowAnalysisResults(FoGradeCandidates)) return false;
    frm.setCursor(Qt::WaitCursor);
    const bool made = PrintAnalysisReport_Spool(pGradeList, frm.RptResults);
    frm.unsetCursor();
    return made;
}

// Works purely from FoGradeCandidates, the result tables and the range in RptResult; the grade
// list is accepted but not used.
bool TGdDatcSort::PrintAnalysisReport_Spool(const QStringList& pGradeList, const TMatAnalysisResult& RptResult) {
    Q_UNUSED(pGradeList);
    const QString aorg = DirectTuq.Aorg();
    const QByteArray A = s(aorg);
    const TGradeCandidates& gc = FoGradeCandidates;
    TSpoolFile spool(QStringLiteral("spool.txt"));

    spool.Write(QString::asprintf("                         Material / %5s Analysis Report\r\n", A.constData()));
    spool.Write(QString::asprintf(" SUMMARY: The Material - %-10s Lot - %-10s is a candidate\r\n"
                                  " for %4d of the %4d %5ss on file as of %8s.\r\n"
                                  " This represents   %3d %1s of your %5ss.\r\n\r\n"
                                  " The percentage of usability ranges from  %6.2f %1s to %6.2f %1s.\r\n",
                                  s(gc.gc_MaterialName).constData(), s(gc.gc_MaterialLot).constData(),
                                  gc.gc_AvailGradeCandidates, gc.gc_TotGradeCandidates, A.constData(),
                                  s(gc.gc_Date).constData(), int(std::trunc(gc.gc_GradePerc)), "%", A.constData(),
                                  double(gc.gc_UsabilityFrom), "%", double(gc.gc_UsabilityTo), "%"));
    // DaysNotUsed also returns -1 for a date it cannot read, so such a material is reported as
    // never used too.
    if (gc.gc_DaysNotUsed == -1)
        spool.Write(QStringLiteral(" This Material has NEVER been used.\r\n"));
    else
        spool.Write(QString::asprintf(" This Material has NOT been used for %5d Day(s).\r\n", gc.gc_DaysNotUsed));
    spool.Write(QStringLiteral(" The Material has the following Chemistry:\r\n"));

    // The material as the data file holds it now.
    TFenroTuqs mats;
    const QString path = pEditOptions ? pEditOptions->SelectDatFileFullPath() : QString();
    // The file is read again into a local table, leaving FxMats as it was. If the file or the lot
    // is no longer there, the chemistry is left out and the rest of the report is still made.
    if (!path.isEmpty() && QFileInfo::exists(path) && mats.Execute(path, true)) {
        if (const TFenroTuq* m = mats.GetItemsByNameLot(Trim(gc.gc_MaterialName), Trim(gc.gc_MaterialLot))) {
            const int nel = std::clamp(int(m->Nel()), 0, kElements);
            QString line;
            for (int j = 1; j <= nel; ++j) {
                const float a = m->Anal(j);
                // From 1000 up, %9.5f needs more than nine characters and would push the following
                // columns out of line.
                line += a > 999.9999f ? QString::asprintf("  %5s >999.9999", s(m->Elmt(j)).constData())
                                      : QString::asprintf("  %5s -%9.5f", s(m->Elmt(j)).constData(), double(a));
                // Four elements go on a line, and the last element writes out whatever is left:
                // six elements give lines of four and two.
                if (j % 4 == 0 || j == nel) {
                    spool.Write(QStringLiteral("     ") + line);
                    line.clear();
                }
            }
            spool.Write(QString::asprintf(" Balance - %5s - %9.5f       Class Code - %6s\r\n", s(m->Bal()).constData(),
                                          double(m->Balan()), s(m->Class_X()).constData()));
        }
    }

    const auto selection = [&] {
        return QString::asprintf(" Report Selection is %6.2f %1s To %6.2f %1s\r\n", RptResult.RptStart, "%",
                                 RptResult.RptEnd, "%");
    };
    const auto columns = [&] {
        return QString::asprintf("         %5s Code  %5s Name           %1s Usable      Controlling     Max Aim\r\n"
                                 "                                                          Factor\r\n",
                                 A.constData(), A.constData(), "%");
    };
    spool.Write(selection());
    spool.Write(columns());
    int onPage = 0;
    // The first page takes fewer rows because it also carries the summary and the chemistry; later
    // pages take 50.
    int limit = 35;
    for (int i = 0; i < gc.gc_AvailGradeCandidates && i < int(Msmax.size()); ++i) {
        const double u = Msmax[size_t(i)];
        // The range is shown with two decimals, so the margin keeps grades at its rounded ends: a
        // usability of 62.456 is still included when the start is 62.46.
        if (u < RptResult.RptStart - 0.01 || u > RptResult.RptEnd + 0.01) continue;
        // Tested before a row is written, so a new page is begun only when there is a row to put
        // on it.
        if (onPage == limit) {
            spool.Write(QStringLiteral("1\r\n"));
            onPage = 0;
            limit = 50;
            spool.Write(selection());
            spool.Write(columns());
        }
        // The number is the grade's place in the result tables, so grades outside the selected
        // range leave gaps in the numbering.
        spool.Write(QString::asprintf(" %6d. %10s  %10s       %6.2f      %10s     %9.5f", i + 1,
                                      s(scode[size_t(i)]).constData(), s(sname[size_t(i)]).constData(), u,
                                      s(sEle[size_t(i)]).constData(), double(MsAim[size_t(i)])));
        ++onPage;
    }
    return spool.Show(true, true);
}
