/*
 * Builds the grade specifications report, either as padded text for viewing or as comma-separated
 * lines for a spreadsheet. ListCodes asks for the columns and the output form, SetColumns turns
 * the choice in iOpts into headings and widths, and Lines joins title, headings and a GradeLine
 * for each listed grade. SetColumns must run after iOpts is filled and before Lines, which uses
 * its headings and indent. The finished lines go to Spool, which saves or shows them.
 */
#include "uListCodes.h"

#include "config/uDirectTuq.h"
#include "config/uZynComTuq.h"
#include "forms/uSpool.h"
#include "iLodrex.h"
#include "messages/uZynUtils.h"
#include "records/uGrdDatTuq.h"
#include "uExport.h"
#include "uGradeOpts.h"
#include "uMain.h"
#include "uReportLine.h"
#include "util/uJxUtils.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QScopeGuard>
#include <algorithm>

namespace {

QString L(const QString& s, int n) { return s.leftJustified(n, QLatin1Char(' ')); }
QString R(const QString& s, int n) { return s.rightJustified(n, QLatin1Char(' ')); }
// Clamps at 0, because iskip can be negative.
QString B(int n) { return QString(std::max(n, 0), QLatin1Char(' ')); }
const QString Blank = QStringLiteral(" ");

} // namespace

TListCodes::TListCodes() {
    aorg = FixMsg(QStringLiteral("ggggg"), true).trimmed();
    company = DirectTuq.Cname();
    akg = DirectTuq.Akg();
    yes = ZynComTuq.GetVarByVarName(QStringLiteral("vc_yes"));
    no = ZynComTuq.GetVarByVarName(QStringLiteral("vc_no"));
}

void TListCodes::SetColumns() {
    const QString& G = aorg;
    const QString head1[11] = {QStringLiteral("  ") + R(G, 5) + QStringLiteral(" "), QStringLiteral("  ") + R(G, 5) + QStringLiteral(" "),
                               QStringLiteral(" Standard  "), QStringLiteral("   Std. Cost"), QStringLiteral("  Charge  "),
                               QStringLiteral("  Standard"), QStringLiteral(" Scrap Value"), QStringLiteral(" Master "),
                               QStringLiteral(" Balance"), QStringLiteral("   Date    "), QStringLiteral("   Date    ")};
    const QString head2[11] = {QStringLiteral(" Family "), QStringLiteral(" Account"), QStringLiteral(" Base Wgt. "),
                               QStringLiteral("   Per / ") + akg + QStringLiteral(" "), QStringLiteral("Variance %"),
                               QStringLiteral("   Yield %"), QStringLiteral("  Per / ") + akg + QStringLiteral("  "),
                               QStringLiteral(" ") + G + QStringLiteral("  "), QStringLiteral(" Element"), QStringLiteral("  Created  "),
                               QStringLiteral("  Changed  ")};
    const int width[11] = {8, 8, 11, 12, 10, 10, 12, 8, 8, 11, 11};
    iskip = 1;
    int sum = 0;
    for (int i = 0; i < 11; ++i) {
        // Clearing the headings and width of a column left out removes what an earlier choice may
        // have put there.
        if (iOpts[size_t(i)] != 1) {
            t1[size_t(i)].clear();
            t2[size_t(i)].clear();
            iWidths[size_t(i)] = 0;
            continue;
        }
        t1[size_t(i)] = head1[i];
        t2[size_t(i)] = head2[i];
        iWidths[size_t(i)] = width[i];
        sum += width[i];
    }
    // The 37 is the fixed part of the headings before the optional columns, 16 + 13 + 8 in
    // HeadLines.
    col_width = sum + 37;
    // Moves the title towards the middle of a wide table. All eleven columns give 109 + 37 = 146,
    // so iskip is 66 / 2 - 2 = 31. Just above 80 it turns negative: 81 gives -2.
    if (col_width > 80) iskip = (col_width - 80) / 2 - 2;
}

QStringList TListCodes::TitleLines(const QDateTime& now) const {
    QStringList o;
    o << B(iskip + 27) + L(company, 30) + B(iskip) + QStringLiteral("      Date : ") + R(now.toString(QStringLiteral("MM/dd/yy")), 8) << Blank;
    o << B(iskip + 24) + L(aorg, 5) + QStringLiteral(" Specifications Report ") + B(iskip + 11) + QStringLiteral("Time :  ") +
             R(now.toString(QStringLiteral("HH:mm")), 5)
      << Blank;
    return o;
}

QStringList TListCodes::HeadLines(bool excel) const {
    if (excel) {
        QString s = R(aorg, 5) + QStringLiteral(" Code , ") + R(aorg, 5) + QStringLiteral(" Name , ");
        for (int i = 0; i < 11; ++i)
            if (iOpts[size_t(i)] == 1) s += t1[size_t(i)].trimmed() + QStringLiteral(" ") + t2[size_t(i)].trimmed() + QStringLiteral(" , ");
        return {s};
    }
    QString a = R(aorg, 16) + R(aorg, 13) + B(8);
    QString b = QStringLiteral("           Code         Name         ");
    for (int i = 0; i < 11; ++i)
        if (iOpts[size_t(i)] == 1) {
            a += t1[size_t(i)];
            b += t2[size_t(i)];
        }
    return {a, b};
}

QString TListCodes::GradeLine(const TGrdDatTuq& g, int i, bool excel) const {
    TReportLine x;
    // In the spreadsheet file a text holding a comma or a double quote is quoted, so that it
    // stays one column.
    const auto T = [&x, excel](const QString& s, int n) {
        if (excel && (s.contains(QLatin1Char(',')) || s.contains(QLatin1Char('"'))))
            x.l(CsvField(L(s, n)), 0);
        else
            x.l(s, n);
    };
    if (excel) {
        x.t(" ");
        T(g.Gcode(), 10);
        x.t(" , ");
        T(g.Grname(), 15);
        x.t(", ");
    } else {
        x.t(" ").i(i, 4).t(".  ").l(g.Gcode(), 10).t("   ").l(g.Grname(), 15);
    }
    for (int k = 0; k < 11; ++k) {
        if (iOpts[size_t(k)] != 1) continue;
        // The case numbers follow the order of the arrays in SetColumns, so a column moved in one
        // must move in the other. In the text form the widths must agree too: case 2 prints 1 + 9
        // + 1 = 11 characters, as its entry in width says.
        switch (k) {
        case 0: x.t("  "); T(g.Gg(), 5); x.t(" "); break;
        case 1: x.t("  "); T(g.Grd_Acct(), 5); x.t(" "); break;
        case 2: x.t(" ").f(g.Stdhs(), 9, 0).t(" "); break;
        case 3: x.t(" ").f(g.Stdc(), 11, 5); break;
        case 4: x.t(" ").f(g.Charge_Var(), 9, 2); break;
        case 5: x.t(" ").f(g.Stdy(), 9, 2); break;
        case 6: x.t(" ").f(g.Grv(), 11, 5); break;
        case 7: x.t("   "); T(g.Malloy() == QLatin1String("y") ? yes : no, 5); break;
        case 8: x.t("  "); T(g.Balel(), 5); break;
        case 9: x.t(" ").l(DateText(g.Dcr()), 0); break;
        case 10: x.t(" ").l(DateText(g.Dch()), 0); break;
        }
        if (excel) x.t(", ");
    }
    return x.take();
}

// Converts directly unless Lines has switched the store on; then the first request for a date adds
// it and later ones find it.
QString TListCodes::DateText(int ymd) const {
    if (!m_keepDates) return LongDate(ymd);
    auto it = m_dates.find(ymd);
    if (it == m_dates.end()) it = m_dates.insert(ymd, LongDate(ymd));
    return *it;
}

QStringList TListCodes::Lines(const TGrdDatTuqs& grades, bool excel, const QDateTime& now) const {
    // Grades share their dates: each is converted once in a list.
    m_keepDates = true;
    m_dates.clear();
    // Runs on each way out, an exception included, so the stored dates do not outlast the list.
    const auto forget = qScopeGuard([this] {
        m_keepDates = false;
        m_dates.clear();
    });
    QStringList o;
    if (!excel) o << TitleLines(now);
    o << HeadLines(excel);
    for (int i = 0; i < aGrdList.size(); ++i) {
        const int pos = aGrdList.at(i).index;
        // Entries whose position lies outside grades are skipped. The printed number is the place
        // in aGrdList, so a skipped entry leaves a gap.
        if (pos < 0 || pos >= grades.Count()) continue;
        TGrdDatTuq* g = grades.GetGrdDatTuq(pos);
        g->SetMorT(QStringLiteral("mix"));
        o << GradeLine(*g, i, excel);
        if (!excel) o << Blank;
    }
    return o;
}

void TListCodes::ListCodes(const TReportList& aGrades) {
    aorg = FixMsg(QStringLiteral("ggggg"), true).trimmed();
    Spool.Clear();
    aGrdList = aGrades;
    TfGradeOpts f(fMain);
    iOpts.fill(0);
    // Cancelling returns with Spool already cleared and the headings unchanged.
    if (!f.Execute(iOpts)) return;
    SetColumns();
    const bool excel = f.rgDisp->checkedId() == 1;
    Spool.SetFilename(excel ? QStringLiteral("codlst.csv") : QStringLiteral("report.txt"));
    for (const QString& l : Lines(GrdDatTuqs, excel, QDateTime::currentDateTime())) Spool.Write(l);
    if (excel) {
        // Opens the file only after a successful save. The name set above has no directory, so it
        // is made absolute first.
        if (Spool.Save()) OpenWithAssociation(QFileInfo(Spool.Filename()).absoluteFilePath());
    } else {
        Spool.Show(true, true);
    }
}
