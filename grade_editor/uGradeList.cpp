/*
 * Builds the grade reports and runs the options window that asks for them. RunReport reads the
 * radio buttons, finds one grade or builds the sorted list, and WriteReport sends each grade
 * through WriteOne to the spool, which is shown at the end. The report functions in gradelist take
 * the site's words and switches as one TReportWords value, so they read no settings themselves.
 * They do switch the grade record from stage to stage with SetMorT, so a record is changed by
 * being reported. List entries carry a position in GrdDatTuqs, which must not be reordered between
 * building the list and writing.
 */
#include "uGradeList.h"

#include "config/uDirectTuq.h"
#include "config/uZynComTuq.h"
#include "config/uZynCommon.h"
#include "forms/uFormUtils.h"
#include "forms/uSpool.h"
#include "forms/uZynUtilsLite.h"
#include "iLodrex.h"
#include "messages/iProgData.h"
#include "messages/uZynUtils.h"
#include "platform/Dialogs.h"
#include "records/uGrdDatTuq.h"
#include "uExport.h"
#include "uGetGrade.h"
#include "uGradeAdj.h"
#include "uListCodes.h"
#include "uReportLine.h"
#include "uMain.h"
#include "uPleaseWait.h"
#include "util/uJxUtils.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace {

// "%-Ns" and "%Ns": padded, never cut.
QString L(const QString& s, int n) { return s.leftJustified(n, QLatin1Char(' ')); }
// Text longer than n is kept whole, so an oversized value pushes the rest of its line to the right
// instead of losing digits.
QString R(const QString& s, int n) { return s.rightJustified(n, QLatin1Char(' ')); }
// A negative count gives an empty string.
QString B(int n) { return QString(std::max(n, 0), QLatin1Char(' ')); }
// "%W.Df"
QString F(double x, int w, int d) { return R(FormatFixed(x, d), w); }
QString I(int x, int w) { return R(QString::number(x), w); }
const QString Blank = QStringLiteral(" ");

// Products in extended precision, written with two decimals.
QString TonF(int zynTon, float x, int w) {
    // Both factors are widened before the product; int times float would be computed in float,
    // with about seven significant digits, and the cents of a large per-ton amount could be off.
    const long double p = static_cast<long double>(zynTon) * static_cast<long double>(x);
    return F(double(p), w, 2);
}

using TLine = TReportLine;

// Report lines straight into the spool buffer.
class TSpoolLines : public TLineSink {
public:
    void Line(QStringView line) override { Spool.Write(line); }
};

// mort is the stage word given to SetMorT, name the word printed in headings.
struct TStage {
    const char* mort;
    const char* name;
};
// The order here is the order of the sections in the standard report and of the column blocks in
// the spec / aims report. That report walks the list once for its headings and again for each row,
// so both must use the same list.
std::vector<TStage> StagesInUse(const TReportWords& w) {
    std::vector<TStage> s;
    if (w.c_aims) s.push_back({"mix", "Charge"});
    if (w.i_aims) s.push_back({"int", "Intermediate"});
    if (w.f_aims) s.push_back({"tap", "Final"});
    return s;
}

// The charge stage has its own restriction limit; the other two share one. Callers clamp the
// stored count with it before indexing rows.
int MaxRestr(const QString& mort) {
    return mort == QLatin1String("mix") ? TGrdDatTuq::MaxChargeRestrictions : TGrdDatTuq::MaxRestrictions;
}

// Only the first letter of the trimmed code counts, in either case, so " F12" is read as 'f'.
// inclusion is cleared first and filled for 'f' alone; StandardReport takes a non-empty value as
// the sign to print that word in place of the minimum, maximum and control method.
QString TypeWord(const TReportWords& w, const QString& code, QString& inclusion) {
    inclusion.clear();
    const QString c = code.trimmed().toLower();
    if (c.isEmpty()) return QString();
    switch (c.at(0).toLatin1()) {
    case 'a': return w.acct;
    case 'c': return w.cls;
    case 'f': inclusion = w.inclusion; return w.file;
    case 'l': return w.bin;
    case 'm': return w.matrl;
    case 'o': return w.loc;
    case 't': return w.mtype;
    case 'v': return w.vendor;
    }
    return QString(); // a letter the report does not know: the type column stays blank
}

// Exactly a lower-case "y" counts as yes; anything else, blank included, prints the no word.
QString MasterAlloy(const TGrdDatTuq& g, const TReportWords& w) {
    return g.Malloy() == QLatin1String("y") ? w.yes : w.no;
}

} // namespace

// Gathers the settings and site words a report needs. WriteReport calls it once per run, so all
// grades of a run are printed with the same words.
TReportWords TReportWords::Current() {
    TReportWords w;
    w.grade = FixMsg(QStringLiteral("ggggg"), true).trimmed();
    w.company = DirectTuq.Cname();
    w.akg = DirectTuq.Akg();
    w.heat = DirectTuq.Heat_txt();
    w.dollar = DirectTuq.Dollar_sign();
    w.zynTon = DirectTuq.Zyn_ton();
    w.altName = DirectTuq.GetCustOpt(34) == QLatin1String("y");
    const auto word = [](const char* name) { return ZynComTuq.GetVarByVarName(QString::fromLatin1(name)); };
    w.yes = word("vc_yes");
    w.no = word("vc_no");
    w.acct = word("vc_acct").trimmed();
    w.cls = word("vc_class").trimmed();
    w.file = word("vc_file").trimmed();
    w.matrl = word("vc_matrl").trimmed();
    w.loc = word("vc_loc").trimmed();
    w.mtype = word("vc_mtype").trimmed();
    w.vendor = word("vc_vendor").trimmed();
    w.bin = DirectTuq.Bin();
    // The word for file restrictions depends on standard switch 9: "r" takes the excluded word,
    // every other value the included one.
    w.inclusion = (DirectTuq.Stdsw(9) == QLatin1String("r") ? word("vc_exc") : word("vc_inc")).trimmed();
    // Each stage is recognised by its letter at a fixed place, not by its presence in the text: "C
    // F" turns on charge and final, while "F" alone turns on nothing. The size tests keep a short
    // or empty setting from being read past its end.
    const QString cif = DirectTuq.Cif_aims();
    w.c_aims = cif.size() > 0 && cif.at(0) == QLatin1Char('C');
    w.i_aims = cif.size() > 1 && cif.at(1) == QLatin1Char('I');
    w.f_aims = cif.size() > 2 && cif.at(2) == QLatin1Char('F');
    // Vele is numbered from 1. The clamp keeps a negative or oversized count from running the loop
    // outside 1 to 60.
    const int n = std::clamp(DirectTuq.Nelmts(), 0, 60);
    for (int i = 1; i <= n; ++i) w.elements << DirectTuq.Vele(i);
    return w;
}

namespace gradelist {

// Turns a yyyymmdd number into "MM/dd/yy" by moving digits, without checking that the date exists:
// 20240315 gives "03/15/24" and 0 gives "00/00/00". Numbers that are negative or longer than eight
// digits go to YmdText instead.
QString ShortDate(int ymd) {
    if (ymd < 0 || ymd > 99999999) return YmdText(ymd);
    char d[8];
    // Fills the digits from the right, so a number with fewer than eight digits gets leading
    // zeros.
    for (int k = 7; k >= 0; --k, ymd /= 10) d[k] = char('0' + ymd % 10);
    const char t[8] = {d[4], d[5], '/', d[6], d[7], '/', d[2], d[3]};
    // The length is passed because t has no terminating zero.
    return QString::fromLatin1(t, 8);
}

namespace {
// now as "MM/dd/yy"; a report of many grades makes the text once.
const QString& DayText(const QDateTime& now) {
    // Each thread keeps its own cached text, so no lock is needed. The returned reference points
    // at that cache and its content changes at the thread's next call with another date.
    thread_local QDate day;
    thread_local QString text;
    if (now.date() != day || text.isEmpty()) {
        day = now.date();
        text = now.toString(QStringLiteral("MM/dd/yy"));
    }
    return text;
}
} // namespace

// Writes one grade to the sink, line by line: the head, then comments, aims and restrictions for
// each stage in use, then company specifications and scrap profile. The grade is left on the last
// stage visited, so a caller that needs the charge stage afterwards must set it again.
void StandardReport(TGrdDatTuq& g, const TReportWords& w, bool specs, const QDateTime& now, TLineSink& o) {
    thread_local TLine x;
    x.clear();
    const QString& G = w.grade;
    const QString code = g.Gcode();
    o << x.b(25).l(w.company, 30) << Blank;
    o << x.b(21).l(G, 5).t(" Specifications Report       Date:  ").l(DayText(now), 8) << Blank;
    // With the alternate name in use, a 30-character name takes the place of the 15-character ASTM
    // name.
    if (!w.altName)
        o << x.t(" ").l(G, 5).t(" Code         : ").l(code, 10).t("  ").l(G, 5).t(" Name(ASTM)        : ").l(g.Grname(), 15);
    else
        o << x.t(" ").l(G, 5).t(" Code         : ").l(code, 10).t("  Name : ").l(g.Vesk_Grade_Name(), 30);
    o << x.t(" Date Created       : ").l(ShortDate(g.Dcr()), 10).t("  ").l(G, 5).t("(Family) Name      : ").l(g.Gg(), 5);
    o << x.t(" Date Changed       : ").l(ShortDate(g.Dch()), 10).t("  Standard Cost Per/").r(w.akg, 2).t("    : ").f(g.Stdc(), 8, 4);
    o << x.t(" Std. ").r(w.heat, 7).t(" Size  : ").f(g.Stdhs(), 9, 0).t("   Standard Cost Per Ton   : ").ton(w.zynTon, g.Stdc(), 9);
    o << x.t(" Master Alloy       : ").l(MasterAlloy(g, w), 6).t("      Scrap Value ").r(w.dollar, 1).t(" Per/").r(w.akg, 2).t("/Ton: ")
             .f(g.Grv(), 8, 4).t("/").ton(w.zynTon, g.Grv(), 9);
    o << x.t(" Account Number     : ").l(g.Grd_Acct(), 5).t("       Standard Yield %        : ").f(g.Stdy(), 8, 2).t(" %");
    o << x.t(" Balance Element    : ").l(g.Balel(), 5).t("       Charge Variance %       : ").f(g.Charge_Var(), 8, 2).t(" %");
    o << x.t(" No. times changed  : ").i(g.Chg_Count(), 8).t("     Zyn License Plate       : ").r(g.Grd_License(), 5);

    for (const TStage& st : StagesInUse(w)) {
        const QString name = QString::fromLatin1(st.name);
        // The stage has to be chosen before the counts and rows below are read, because GetNl,
        // GetNa, GetNr and the row getters take no stage argument.
        g.SetMorT(QString::fromLatin1(st.mort));
        // Comment lines.
        const int nl = std::clamp(g.GetNl(), 0, TGrdDatTuq::MaxLines);
        // A stage without comment lines prints nothing here, whereas missing aims and restrictions
        // are reported with a "No ..." line.
        if (nl > 0) {
            o << Blank << Blank << x.b(7).l(name, 12).t("Comments:");
            for (int k = 1; k <= nl; ++k) o << x.t(" ").i(k, 2).t(". ").l(g.Get_Line(k), 50).t("  ");
        }
        // Design aims.
        const int na = std::clamp(g.GetNa(), 0, TGrdDatTuq::MaxAims);
        if (na == 0) {
            o << Blank << x.t(" No ").l(name, 12).t(" Design Aims on file");
        } else {
            o << Blank << Blank << Blank << x.r(name + QStringLiteral(" Design  Aims for - "), 49).l(code, 10) << Blank;
            o << QStringLiteral("  Element    Minimum      Maximum     Recovery      Elemental")
              << QStringLiteral("  Symbol      Value        Value       Factor       Constraint");
            for (int k = 1; k <= na; ++k) {
                x.t(" ").i(k, 2).t(". ").l(g.Get_El(k), 5);
                // A minimum below zero means no lower limit and prints as a star; zero is an
                // ordinary value and prints as 0.00000.
                if (g.Get_Amin(k) < 0)
                    x.t("       *");
                else
                    x.t(" ").f(g.Get_Amin(k), 9, 5);
                o << x.t("    ").f(g.Get_Amax(k), 9, 5).t("    ").f(g.Get_Rec(k), 10, 5).t(" %  ").f(g.Get_Con(k), 10, 5).t(" %");
            }
        }
        // Restrictions.
        o << Blank;
        // The limit depends on the stage the record is on now, so this must come after SetMorT.
        const int nr = std::clamp(g.GetNr(), 0, MaxRestr(g.MorT()));
        if (nr == 0) {
            o << Blank << x.t(" No ").l(name, 12).t(" Restrictions on file");
        } else {
            o << Blank << x.r(name, 27).t(" Restrictions for - ").l(code, 10) << Blank;
            o << QStringLiteral("   Restriction     Restriction       Minimum   Maximum     Control")
              << QStringLiteral("      Type            Name            Value     Value      Method") << Blank;
            for (int k = 1; k <= nr; ++k) {
                // Declared inside the loop and reset by TypeWord, so the word of one file
                // restriction cannot carry over to the next row.
                QString inclusion;
                const QString tw = TypeWord(w, g.Get_Rcode(k), inclusion);
                x.t(" ").i(k, 2).t(".  ").l(tw, 10).t("      ").l(g.Get_Rmat(k), 8);
                if (!inclusion.isEmpty())
                    x.t(" is ").l(inclusion, 12);
                else
                    x.f(g.Get_Rmin(k), 12, 4).t(" ").f(g.Get_Rmax(k), 12, 4).t("      ").r(g.Get_Polb(k), 1);
                o << x;
            }
        }
    }

    // The section is left out both when the caller turns it off and when the grade has no
    // specifications. The scrap profile further down does not depend on specs.
    const int nspc = std::clamp(g.Nspc(), 0, TGrdDatTuq::MaxAims);
    if (specs && nspc > 0) {
        o << Blank << Blank << Blank << Blank;
        o << x.t("  C O M P A N Y  S P E C I F I C A T I O N S -  ").l(G, 5).t(" Code : ").l(code, 10);
        o << Blank << QStringLiteral("     Element   Minimum   Maximum    Aim") << QStringLiteral("     Symbol     Value     Value    Value") << Blank;
        for (int k = 1; k <= nspc; ++k)
            o << x.t("  ").i(k, 2).t(".  ").l(g.Sel(k), 5).t(" ").f(g.Smin(k), 9, 5).t(" ").f(g.Smax(k), 9, 5).t(" ").f(g.Saim(k), 9, 5);
    }

    const int ns = std::clamp(g.No_Scraps(), 0, TGrdDatTuq::MaxScraps);
    if (ns > 0) {
        o << Blank << Blank << QStringLiteral("          Scrap Profile") << QStringLiteral("      Scrap        Scrap     Scrap    Scrap")
          << QStringLiteral("      Name         Class       %     Days");
        for (int k = 1; k <= ns; ++k)
            o << x.t("  ").i(k, 2).t(". ").l(g.Scrap_Name(k), 10).t("  ").l(g.Scrap_Class(k), 6).t("  ").f(g.Scrap_Pct(k), 8, 2).t("  ")
                     .i(g.Scrap_Days(k), 3);
    }
}

// The same report collected into a list, for callers that want the lines rather than a stream.
QStringList StandardReport(TGrdDatTuq& g, const TReportWords& w, bool specs, const QDateTime& now) {
    TLineList o;
    StandardReport(g, w, specs, now, o);
    return o.lines;
}

// Builds the wide report: one row per element, with company specifications on the left and one
// block of aims per stage in use beside them. Rows follow the order of w.elements, so a
// specification or aim for an element missing from that list is not printed. The grade is left on
// the charge stage.
QStringList SpecAimsReport(TGrdDatTuq& g, const TReportWords& w, const QDateTime& now) {
    QStringList o;
    const QString& G = w.grade;
    const QString today = now.toString(QStringLiteral("MM/dd/yy"));
    const QString ma = MasterAlloy(g, w);
    o << B(63) + L(w.company, 30);
    o << B(67) + L(G, 5) + QStringLiteral(" Specifications Report") + B(42) + QStringLiteral("Report Date: ") + L(today, 8) << Blank;
    o << QStringLiteral(" ") + L(G, 5) + QStringLiteral(" Code         : ") + L(g.Gcode(), 10) + B(30) + QStringLiteral("Date Created       : ") +
             LongDate(g.Dcr()) + B(21) + QStringLiteral("Standard Cost Per/") + w.akg + QStringLiteral("    : ") + F(g.Stdc(), 8, 4);
    // The right-hand part of the name line, made once because both forms of the grade name end
    // with it.
    const QString changed = QStringLiteral("Date Changed       : ") + LongDate(g.Dch()) + B(21) + QStringLiteral("Standard Cost Per Ton   : ") +
                            TonF(w.zynTon, g.Stdc(), 9);
    if (!w.altName)
        o << QStringLiteral(" ") + L(G, 5) + QStringLiteral(" Name(ATSM)   : ") + L(g.Grname(), 15) + B(25) + changed;
    else
        o << QStringLiteral(" ") + L(G, 5) + QStringLiteral(" Name(ATSM) : ") + L(g.Vesk_Grade_Name(), 30) + B(15) + changed;
    o << QStringLiteral(" ") + L(G, 5) + QStringLiteral("(Family) Name : ") + L(g.Gg(), 5) + B(35) + QStringLiteral("Account Number     : ") +
             L(g.Grd_Acct(), 5) + B(26) + QStringLiteral("Scrap Value ") + R(w.dollar, 1) + QStringLiteral(" Per/") + L(w.akg, 2) +
             QStringLiteral("/Ton: ") + F(g.Grv(), 8, 4) + QStringLiteral("/") + TonF(w.zynTon, g.Grv(), 9);
    o << QStringLiteral(" Std. ") + R(w.heat, 7) + QStringLiteral(" Size  : ") + R(FormatFixed(g.Stdhs(), 0), 9) + B(31) +
             QStringLiteral("Master Alloy       : ") + L(ma, 6) + B(25) + QStringLiteral("Standard Yield %        : ") + F(g.Stdy(), 8, 2) +
             QStringLiteral(" %");
    o << QStringLiteral(" Balance Element    : ") + L(g.Balel(), 5) + B(34) + QStringLiteral(" No. times changed  : ") +
             R(QString::number(g.Chg_Count()), 7) + B(24) + QStringLiteral("Charge Variance %       : ") + F(g.Charge_Var(), 8, 2) +
             QStringLiteral(" %");
    o << QStringLiteral(" Zyn License Plate  : ") + L(g.Grd_License(), 5) << Blank;

    const int nspc = std::clamp(g.Nspc(), 0, TGrdDatTuq::MaxAims);
    const std::vector<TStage> stages = StagesInUse(w);
    // The three heading lines grow together, first by the company block if there are
    // specifications, then by one block per stage, in the order the rows use.
    QString h1 = B(12), h2 = QStringLiteral("    Element "), h3 = QStringLiteral("    Symbol  ");
    if (nspc > 0) {
        h1 += QStringLiteral("  Company Specifications    ");
        h2 += QStringLiteral("  Minimum     Aim     Maximum");
        h3 += QStringLiteral("   Value     Value     Value ");
    }
    for (const TStage& st : stages) {
        const QString m = QString::fromLatin1(st.mort);
        h1 += m == QLatin1String("mix")   ? QStringLiteral(" - - - - - Charge Design Aims - - - - - -")
              : m == QLatin1String("int") ? QStringLiteral("  - - - - - Intermediate  Aims - - - - - ")
                                          : QStringLiteral(" - - - - - Final Addition Aims - - - - - ");
        h2 += QStringLiteral("  Minimum  Maximum  Recovery  Elemental ");
        h3 += QStringLiteral("   Value    Value    Factor   Constraint");
    }
    o << h1 << Blank << h2 << h3 << Blank;

    // Counts printed rows, not elements, so skipped elements leave no gap in the numbering.
    int n = 1;
    for (const QString& E : w.elements) {
        const QString e = E.trimmed();
        if (e.isEmpty()) continue;
        // The row's first 11 characters. They are made ahead because it is not yet known whether a
        // specification or a later stage will be the first to need them.
        const QString numbered = QStringLiteral(" ") + I(n, 2) + QStringLiteral(". ") + L(e, 5) + QStringLiteral(" ");
        QString row;
        bool found = false;
        // The first specification for the element wins; a duplicate further down is ignored.
        for (int k = 1; k <= nspc; ++k) {
            if (g.Sel(k).trimmed() == e) {
                row = numbered + F(g.Smin(k), 10, 5) + F(g.Saim(k), 10, 5) + F(g.Smax(k), 10, 5);
                found = true;
                break;
            }
        }
        // Thirty blanks stand for the three specification columns of 10 characters each. The
        // number and symbol are not put in yet, since the element may turn out to have no aims
        // either.
        if (!found) row = B(30);
        for (const TStage& st : stages) {
            const QString m = QString::fromLatin1(st.mort);
            g.SetMorT(m);
            const int na = std::clamp(g.GetNa(), 0, TGrdDatTuq::MaxAims);
            int at = 0;
            // Stops at the first matching aim; at stays 0 when there is none, which works because
            // rows are numbered from 1.
            for (int k = 1; k <= na && !at; ++k)
                if (g.Get_El(k).trimmed() == e) at = k;
            // A stage block is 40 characters wide (9+1+9+1+6+3+9+2), so a stage without this
            // element adds 40 blanks and later stages keep their columns.
            if (!at) {
                row += B(40);
                continue;
            }
            // The first stage with an aim puts the number and symbol in front of the blanks
            // gathered so far. An element aimed only in the last of three stages has 30+40+40
            // blanks by now; the 11-character prefix goes before them and its own block after.
            if (!found) row = numbered + row;
            found = true;
            const QString rec = R(RecoveryText(g.Get_Rec(at)), 6), con = R(ConstraintText(g.Get_Con(at)), 9);
            // The star replaces a negative minimum on the charge stage only; the other stages
            // print the number. Both forms fill the same 40 characters.
            if (m == QLatin1String("mix") && g.Get_Amin(at) < 0)
                row += QStringLiteral("       *  ") + F(g.Get_Amax(at), 9, 5) + QStringLiteral(" ") + rec + QStringLiteral(" % ") + con + QStringLiteral(" %");
            else
                row += F(g.Get_Amin(at), 9, 5) + QStringLiteral(" ") + F(g.Get_Amax(at), 9, 5) + QStringLiteral(" ") + rec + QStringLiteral(" % ") +
                       con + QStringLiteral(" %");
        }
        // No specification and no aim in any stage in use: the element is dropped and n keeps its
        // value for the next one.
        if (!found) continue;
        o << row;
        // A blank line follows rows 3, 6, 9 and so on, counted over printed rows.
        if (n % 3 == 0) o << Blank;
        ++n;
    }
    // The loop above leaves the record on the last stage, so it is put back on charge for the next
    // reader.
    g.SetMorT(QStringLiteral("mix"));
    return o;
}

// Lists the reportable grades sorted by code or by name, with the other of the two as second text.
// Empty slots and records flagged "y" are skipped. Each entry keeps i, its position in GrdDatTuqs,
// which is how WriteReport gets back to the record after sorting.
TReportList ReportList(const TGrdDatTuqs& grades, bool byCode, bool altName) {
    std::vector<std::pair<QString, TReportEntry>> keyed;
    for (int i = 0; i < grades.Count(); ++i) {
        const TGrdDatTuq* g = grades.GetGrdDatTuq(i);
        if (!g || g->Grd_Rec_flag() == QLatin1String("y")) continue;
        const QString name = (altName ? g->Vesk_Grade_Name() : g->Grname()).trimmed();
        const QString code = g->Gcode();
        TReportEntry e{byCode ? code : name, byCode ? name : code, i};
        // The sort text is made once per grade here rather than at each comparison. Reading e in
        // the same call works because std::move only casts; the entry is moved when the pair is
        // built, after Text() has returned.
        keyed.emplace_back(e.Text(), std::move(e));
    }
    // Case is ignored, so texts differing only in case count as equal; the stable sort then leaves
    // them in the order of GrdDatTuqs.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
    });
    TReportList l;
    l.reserve(qsizetype(keyed.size()));
    for (auto& k : keyed) l << std::move(k.second);
    return l;
}

// The result is a place in sortedGrades, not in GrdDatTuqs; RunReport takes a negative one as not
// found.
int SortedListIndex(const TSortedGrades& sortedGrades, const QString& code) {
    return FindGradeListIndex(sortedGrades, code);
}

} // namespace gradelist

// ---- the options window ----

namespace {

// Makes a titled box of radio buttons in one grid row. A button's id is its place in items, from
// 0, and the rest of the class compares checkedId() with those numbers, so reordering the items
// changes what a choice does. Buttons fill row by row: with 2 columns, item 3 lands in row 1,
// column 1. The box belongs to parent and the group to the box.
QButtonGroup* RadioGroup(QWidget* parent, QGridLayout* grid, int row, const QString& caption, const QStringList& items, int columns,
                         int defaultItem, const QString& name) {
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    auto* lay = new QGridLayout(box);
    auto* group = new QButtonGroup(box);
    group->setObjectName(name);
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], box);
        group->addButton(b, i);
        lay->addWidget(b, i / columns, i % columns);
    }
    // A default outside the list finds no button and leaves nothing checked; checkedId() is then
    // -1.
    if (QAbstractButton* d = group->button(defaultItem)) d->setChecked(true);
    grid->addWidget(box, row, 0);
    return group;
}

} // namespace

// Builds the window in code and sets the starting choices: one grade, sorted by code, standard
// report, with company specifications and changes printed.
TfGradeList::TfGradeList(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("fGradeList"));
    setWindowTitle(QStringLiteral("View Options Are"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    auto* v = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    QAction* about = menu->addAction(QStringLiteral("About"));
    connect(about, &QAction::triggered, this, &TfGradeList::mnuAboutClick);
    QAction* esc = menu->addAction(QStringLiteral("<Esc>-Cancel"));
    connect(esc, &QAction::triggered, this, &QDialog::reject);
    v->setMenuBar(menu);
    auto* grid = new QGridLayout;
    v->addLayout(grid);
    // Ids: 0 one grade, 1 all grades, 2 codes only. RunReport switches on them.
    rgSelect = RadioGroup(this, grid, 0, QStringLiteral("Select Option desired"),
                          {QStringLiteral("View One"), QStringLiteral("View All"), QStringLiteral("View all Codes")}, 1, 0,
                          QStringLiteral("rgSelect"));
    rgSort = RadioGroup(this, grid, 1, QStringLiteral("Sort By"),
                        {FixMsg(QStringLiteral("ggggg Name"), true), FixMsg(QStringLiteral("ggggg Code"), true)}, 2, 1,
                        QStringLiteral("rgSort"));
    rgType = RadioGroup(this, grid, 2, QStringLiteral("Select Type of Report Desired"),
                        {QStringLiteral("Spec / Aims Report"), QStringLiteral("Standard Report")}, 1, 1, QStringLiteral("rgType"));
    // "Yes" comes first here and in the next group, so id 0 means print and id 1 means leave out.
    rgSpecs = RadioGroup(this, grid, 3, QStringLiteral("Print Company Specifications"), {QStringLiteral("Yes"), QStringLiteral("No")}, 2, 0,
                         QStringLiteral("rgSpecs"));
    rgChanges = RadioGroup(this, grid, 4, QStringLiteral("Print Changes"), {QStringLiteral("Yes"), QStringLiteral("No")}, 2, 0,
                           QStringLiteral("rgChanges"));
    const TOkCancelRow row = MakeOkCancelRow(this, QStringLiteral("OK"), QStringLiteral("Cancel"));
    btnOK = row.ok;
    btnCancel = row.cancel;
    btnOK->setDefault(true);
    v->addLayout(row.layout);
    connect(btnOK, &QPushButton::clicked, this, &TfGradeList::RunReport);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    pw = new TfPleaseWait(this);
    Spool.Clear();
    aorg = FixMsg(QStringLiteral("ggggg"), true).trimmed();
    const QString cif = DirectTuq.Cif_aims();
    c_aims = cif.size() > 0 && cif.at(0) == QLatin1Char('C');
    i_aims = cif.size() > 1 && cif.at(1) == QLatin1Char('I');
    f_aims = cif.size() > 2 && cif.at(2) == QLatin1Char('F');
    // Ties the window to the size its contents ask for, so the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

TfGradeList::~TfGradeList() = default;

// Shows the window and holds the change-log writer for just as long; WriteOne tests grdAdj and
// writes no changes without it. RunReport does not close the window, so several reports can be run
// in one showing.
bool TfGradeList::Execute() {
    grdAdj = std::make_unique<TGrdAdj>();
    const bool ok = exec() == QDialog::Accepted;
    grdAdj.reset();
    return ok;
}

// Handles Escape itself only when no control inside the window has the focus; otherwise the key
// release goes on to QDialog.
void TfGradeList::keyReleaseEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && (focusWidget() == nullptr || focusWidget() == this)) {
        reject();
        return;
    }
    QDialog::keyReleaseEvent(e);
}

void TfGradeList::mnuAboutClick() {
    SaveFormStyle(this);
    ShowHlp(Prog.HelpFile, QStringLiteral("View_Grade"), 350);
}

// Without a main window the list is empty, and looking up a grade then ends in the "not on the
// grade list" message.
TSortedGrades TfGradeList::SortedGrades() const { return fMain ? fMain->SortedGrades() : TSortedGrades(); }

// Carries out the choice when OK is clicked. One grade is picked in a dialog and looked up, all
// grades are listed and then written, and the codes-only choice lists the grades without writing a
// report.
void TfGradeList::RunReport() {
    iIdx = 0;
    switch (rgSelect->checkedId()) {
    case 0: {
        // Leaving the grade dialog without a choice ends the run before the spool is touched.
        if (!GetGrade(QStringLiteral("d"), QString())) return;
        const QString code = GetGradeResult.Selected;
        const int at = gradelist::SortedListIndex(SortedGrades(), code);
        if (at < 0) {
            // Reporting some other grade instead would mislead; say so.
            platform::dialogs().message(QStringLiteral("%1 %2 is not on the grade list.").arg(aorg, code.trimmed()),
                                        platform::MsgKind::Information);
            return;
        }
        // iIdx counts in the sorted list. WriteReport fetches that list again and uses its index
        // field to reach the record, so the list must not change in between.
        iIdx = at;
        WriteReport();
        break;
    }
    case 1:
        BuildReportList();
        WriteReport();
        break;
    case 2: {
        // ListCodes gets the same slGrades as the full report, so the chosen sort order applies
        // here too.
        BuildReportList();
        TListCodes lc;
        lc.ListCodes(slGrades);
        break;
    }
    }
}

// Refills slGrades; it must run before WriteReport for any choice other than one grade, or the old
// list would be written.
void TfGradeList::BuildReportList() {
    slGrades.clear();
    const int n = GrdDatTuqs.Count();
    // With no grades n - 1 would be -1; the lower bound keeps the progress range at 0 to 0.
    pw->Execute(0, std::max(n - 1, 0), QStringLiteral("Building Grade List"), QString());
    const bool byCode = rgSort->checkedId() == 1;
    const bool alt = DirectTuq.GetCustOpt(34) == QLatin1String("y");
    // The progress window repaints at most a few times a second, however often it is told.
    slGrades = gradelist::ReportList(GrdDatTuqs, byCode, alt);
    pw->UpdatePB(std::max(n - 1, 0));
    pw->StopPB();
}

// Writes one grade and, where asked, its change history after it. histories is null for a single
// grade; for a run over all grades it is the folder listing shared by the calls.
void TfGradeList::WriteOne(TGrdDatTuq& g, bool standard, const TReportWords& w, const QDateTime& now, const QString& logDir,
                           const THistoryFiles* histories) {
    // The standard report streams its lines into the spool, while the spec / aims report is built
    // whole and then copied.
    if (standard) {
        TSpoolLines o;
        gradelist::StandardReport(g, w, rgSpecs->checkedId() == 0, now, o);
    } else {
        for (const QString& l : gradelist::SpecAimsReport(g, w, now)) Spool.Write(l);
    }
    // Changes follow the standard report only, and only with "Yes" (id 0) chosen.
    if (!standard || rgChanges->checkedId() != 0 || !grdAdj) return;
    // Without a listing the licence number is passed on as it is. With one, it is first looked up
    // there, and a grade with no entry is skipped.
    if (!histories) {
        grdAdj->WriteGradeChangesIn(logDir, g.Grd_License(), now);
        return;
    }
    const QString name = histories->Find(g.Grd_License());
    if (!name.isEmpty()) grdAdj->WriteGradeChangesIn(logDir, name, now);
}

// Starts a fresh spool, writes the chosen grade or the whole of slGrades, and shows the result.
// Words, time and log folder are fetched once, so a long run carries one date even if it passes
// midnight.
void TfGradeList::WriteReport() {
    Spool.Clear(QStringLiteral("Spool.txt"));
    const TReportWords w = TReportWords::Current();
    const QDateTime now = QDateTime::currentDateTime();
    const QString logDir = GradeLogDir(0, false);
    if (rgSelect->checkedId() == 0) {
        const TSortedGrades sorted = SortedGrades();
        // The sorted list was fetched anew, so both the place in it and the position it gives are
        // checked. If either no longer fits, nothing is written and the spool is shown empty.
        if (iIdx >= 0 && iIdx < sorted.size()) {
            const int pos = sorted.at(iIdx).index;
            if (TGrdDatTuq* g = pos >= 0 && pos < GrdDatTuqs.Count() ? GrdDatTuqs.GetGrdDatTuq(pos) : nullptr) {
                // Puts the record on the charge stage first, as an earlier report may have left it
                // on another.
                g->SetMorT(QStringLiteral("mix"));
                WriteOne(*g, rgType->checkedId() == 1, w, now, logDir);
            }
        }
    } else {
        // The grade-log folder is listed once for all grades.
        std::optional<THistoryFiles> histories;
        // The listing is made only when changes are to be printed; otherwise histories stays empty
        // and a null pointer is passed on.
        if (rgChanges->checkedId() == 0) histories.emplace(logDir);
        for (const TReportEntry& e : slGrades) {
            const int pos = e.index;
            TGrdDatTuq* g = pos >= 0 && pos < GrdDatTuqs.Count() ? GrdDatTuqs.GetGrdDatTuq(pos) : nullptr;
            // The fixed true means a run over all grades uses the standard report whatever the
            // report type buttons say.
            if (g) WriteOne(*g, true, w, now, logDir, histories ? &*histories : nullptr);
        }
    }
    Spool.Show(true, true);
}

// Ties the window to the ViewSpecs command, so it must be called before that command is used. Each
// use makes a new window on the stack; choices are not kept from one opening to the next.
void RegisterGradeListHandler() {
    TfMain::SetTargetHandler(TCommandTarget::ViewSpecs, [](TfMain& main) {
        TfGradeList f(&main);
        f.Execute();
    });
}
