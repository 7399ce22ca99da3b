#include "uExport.h"

#include "config/uDirectTuq.h"
#include "config/uZynCommon.h"
#include "config/uZynIni.h"
#include "messages/uZynUtils.h"
#include "platform/AnsiCodec.h"
#include "platform/AtomicFile.h"
#include "platform/Dialogs.h"
#include "platform/FormatSettings.h"
#include "platform/Shell.h"
#include "records/uGrdDatTuq.h"
#include "uGetGrade.h"
#include "uMain.h"
#include "uPleaseWait.h"
#include "util/uJxUtils.h"

#include <QAbstractButton>
#include <QDate>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <algorithm>

// ---- options ----

TfExportOptions::TfExportOptions(QWidget* parent)
    : TSmallDialog(parent, QStringLiteral("Select Export Options Desired"), QStringLiteral("Utilities"), 310) {
    setObjectName(QStringLiteral("fExportOptions"));
    rgExportReq = new TRadioGroup(
        QStringLiteral("Select Export Request Desired"),
        {QStringLiteral("Export One"), QStringLiteral("Export Family"), QStringLiteral("Export All")}, 1, this);
    rgExportReq->setObjectName(QStringLiteral("rgExportReq"));
    rgExportReq->SetItemIndex(ExportAll);
    rgFileType = new TRadioGroup(
        QStringLiteral("Select Type of File to Create"),
        {QStringLiteral("Fixed Format   -   Grade.exp"), QStringLiteral("Chemistry Export to Excel")}, 1, this);
    rgFileType->setObjectName(QStringLiteral("rgFileType"));
    rgFileType->SetItemIndex(ExportCsv);
    rgExportSort = new TRadioGroup(QStringLiteral("Sort By:"),
                                   {FixMsg(QStringLiteral("ggggg Name"), true), FixMsg(QStringLiteral("ggggg Code"), true)},
                                   2, this);
    rgExportSort->setObjectName(QStringLiteral("rgExportSort"));
    rgExportSort->SetItemIndex(SortByCode);
    body->addWidget(rgExportReq);
    body->addWidget(rgFileType);
    body->addWidget(rgExportSort);
    AddOkCancel();
}

bool TfExportOptions::Execute() {
    // The keyboard starts in the first group, at its checked item.
    const auto buttons = rgExportReq->Buttons();
    const int i = rgExportReq->ItemIndex();
    if (i >= 0 && i < buttons.size()) buttons[i]->setFocus();
    return exec() == QDialog::Accepted;
}

// ---- formatting ----

namespace {

// A text field of the grade at its record width: left-aligned, padded with blanks (the
// record holds it so; the getters give it without the trailing blanks).
QString S(const QString& s, int w) { return s.leftJustified(w, QLatin1Char(' ')); }
// A number with d decimals right-aligned in at least w columns; "." always.
// A value that rounds to zero is written without a sign.
QString F(double v, int w, int d) {
    QString t = QString::asprintf("%.*f", d, v);
    if (t.startsWith(QLatin1Char('-')) && !t.contains(QRegularExpression(QStringLiteral("[1-9]")))) t.remove(0, 1);
    return t.rightJustified(w, QLatin1Char(' '));
}
QString D(qint64 v, int w) { return QString::asprintf("%*lld", w, static_cast<long long>(v)); }

struct TStage {
    const char* mort;
    QChar letter;
};
constexpr TStage Stages[] = {{"mix", QLatin1Char('c')}, {"int", QLatin1Char('i')}, {"tap", QLatin1Char('f')}};

bool InUse(const TExportStages& st, int k) { return k == 0 ? st.c : (k == 1 ? st.i : st.f); }

int RestrictionBound(int k) { return k == 0 ? TGrdDatTuq::MaxChargeRestrictions : TGrdDatTuq::MaxRestrictions; }

// The stored 5-character form of an element symbol.
QString Sym5(const QString& s) { return s.leftJustified(5, QLatin1Char(' '), true); }

} // namespace

TExportStages TExportStages::FromCifAims(const QString& Cif_aims) {
    TExportStages st;
    st.c = Cif_aims.size() > 0 && Cif_aims[0] == QLatin1Char('C');
    st.i = Cif_aims.size() > 1 && Cif_aims[1] == QLatin1Char('I');
    st.f = Cif_aims.size() > 2 && Cif_aims[2] == QLatin1Char('F');
    return st;
}

std::vector<TExportEntry> BuildGradeList(const TGrdDatTuqs& grades, int iSort, bool useAltName) {
    std::vector<TExportEntry> list;
    for (int i = 0; i < grades.Count(); ++i) {
        const TGrdDatTuq* g = grades.GetGrdDatTuq(i);
        if (g->Grd_Rec_flag() == QLatin1String("y")) continue;
        TExportEntry e;
        e.code = g->Gcode().leftJustified(10, QLatin1Char(' '));
        e.family = g->Gg().trimmed();
        e.index = i;
        const QString name = (useAltName ? g->Vesk_Grade_Name() : g->Grname()).trimmed();
        const QString bar = QStringLiteral("|");
        e.line = iSort == SortByCode ? e.code + bar + name + bar + e.family + bar + QString::number(i)
                                     : name + bar + e.code + bar + e.family + bar + QString::number(i);
        list.push_back(e);
    }
    std::stable_sort(list.begin(), list.end(), [](const TExportEntry& a, const TExportEntry& b) {
        return CompareGradeLines(a.line, b.line) < 0;
    });
    return list;
}

void WriteExpGrade(TGrdDatTuq& g, const TExportStages& st, QStringList& report, QStringList& smc) {
    g.SetMorT(QStringLiteral("mix"));
    report << QStringLiteral(" 01 ") + S(g.Gcode(), 10) + QLatin1Char(' ') + S(g.Grname(), 15) + D(g.Dcr(), 8) +
                  D(g.Dch(), 8) + F(g.Stdhs(), 8, 0) + QLatin1Char('.') + S(g.Gg(), 5) + S(g.Malloy(), 1) +
                  S(g.Balel(), 5) + S(g.Grd_Acct(), 5) + S(g.Grd_License(), 5);
    report << QStringLiteral(" 02 ") + F(g.Stdc(), 12, 5) + QLatin1Char(' ') + F(g.Grv(), 12, 5) + QLatin1Char(' ') +
                  F(g.Stdy(), 8, 2) + QLatin1Char(' ') + F(g.Charge_Var(), 6, 2);
    smc << QStringLiteral(" 12 ") + S(g.Gcode(), 10) + QLatin1Char(' ') + F(g.Stdc(), 12, 5);
    for (int k = 0; k < 3; ++k) {
        if (!InUse(st, k)) continue;
        g.SetMorT(QLatin1String(Stages[k].mort));
        const QString c = QString(Stages[k].letter);
        const int nl = TGrdDatTuq::Bounded(g.Nl(), TGrdDatTuq::MaxLines);
        for (int i = 1; i <= nl; ++i) report << QStringLiteral(" 03 ") + c + QLatin1Char(' ') + S(g.Line(i), 50);
        const int na = TGrdDatTuq::Bounded(g.Na(), TGrdDatTuq::MaxAims);
        for (int i = 1; i <= na; ++i)
            report << QStringLiteral(" 04 ") + c + QLatin1Char(' ') + S(g.El(i), 5) + F(g.Amin(i), 9, 4) +
                          F(g.Amax(i), 9, 4) + F(g.Rec(i), 10, 5) + F(g.Con(i), 10, 5);
        const int nr = TGrdDatTuq::Bounded(g.Nr(), RestrictionBound(k));
        for (int i = 1; i <= nr; ++i) {
            if (g.Rcode(i) == QLatin1String("f"))
                report << QStringLiteral(" 05 ") + c + QLatin1Char(' ') + S(g.Rcode(i), 1) + S(g.Rmat(i), 10);
            else
                report << QStringLiteral(" 06 ") + c + QLatin1Char(' ') + S(g.Rcode(i), 1) + S(g.Rmat(i), 10) +
                              F(g.Rmin(i), 12, 4) + F(g.Rmax(i), 12, 4) + S(g.Polb(i), 1);
        }
    }
    g.SetMorT(QStringLiteral("mix"));
    const int ns = TGrdDatTuq::Bounded(g.Nspc(), TGrdDatTuq::MaxAims);
    for (int i = 1; i <= ns; ++i)
        report << QStringLiteral(" 07 ") + S(g.Sel(i), 5) + F(g.Smin(i), 9, 5) + F(g.Smax(i), 9, 5) + F(g.Saim(i), 9, 5);
    const int nsc = TGrdDatTuq::Bounded(g.No_Scraps(), TGrdDatTuq::MaxScraps);
    for (int i = 1; i <= nsc; ++i)
        report << QStringLiteral(" 08 ") + S(g.Scrap_Name(i), 10) + QLatin1Char(' ') + S(g.Scrap_Class(i), 6) +
                      QLatin1Char(' ') + F(g.Scrap_Pct(i), 6, 2) + QLatin1Char(' ') + D(g.Scrap_Days(i), 3);
    report << QStringLiteral(" 09");
}

void WriteCsvHeader(const TExportStages& st, const QString& G, const QString& W, QStringList& report) {
    QString l1 = QStringLiteral("  , , , , , , , , ,  Company , Company , Company ,");
    QString l2 = QStringLiteral("  , , , , , , , , , Spec , Spec , Spec ,");
    QString l3 = QStringLiteral(" ") + G + QStringLiteral(" , Balance ,") + G +
                 QStringLiteral(" , Date , Date , Std Cost , ") +
                 QStringLiteral("Scrap Value , Standard , Element , Minimum , Aim , Maximum , ");
    QString l4 = QStringLiteral("  Code , Element , Name, Created , Changed , Per/") + W + QStringLiteral(" , Per/") + W +
                 QStringLiteral(" , Yield % , Symbol , ") + QStringLiteral(" Value , Value , Value , ");
    const char* words[] = {" Charge , Charge , Charge , Charge ,", " Intermediate , Intermediate , Intermediate , Intermediate ,",
                           " Final , Final , Final , Final ,"};
    for (int k = 0; k < 3; ++k) {
        if (!InUse(st, k)) continue;
        l1 += QLatin1String(words[k]);
        l2 += QStringLiteral(" Aim , Aim , Aim , Aim ,");
        l3 += QStringLiteral(" Minimum , Maximum , Recovery , Elemential ,");
        l4 += QStringLiteral(" Value , Value , Factor , Constraint , ");
    }
    report << l1 << l2 << l3 << l4;
}

QString CsvDate(int ymd) {
    if (ymd <= 0) return QString();
    const QDate d = platform::ParseShortDate(YmdStyleText(ymd, 1));
    if (!d.isValid()) return QString();
    return platform::FormatDatePattern(d, QStringLiteral("mm/dd/yyyy"));
}

QString CsvField(const QString& s) {
    if (!s.contains(QLatin1Char(',')) && !s.contains(QLatin1Char('"'))) return s;
    QString q = s;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

void WriteCsvGrade(TGrdDatTuq& g, const TExportStages& st, const QStringList& elements, QStringList& report) {
    const int ns = TGrdDatTuq::Bounded(g.Nspc(), TGrdDatTuq::MaxAims);
    for (const QString& E : elements) {
        const QString e5 = Sym5(E);
        bool found = false;
        QString spec = QStringLiteral(" , , ,");
        for (int i = 1; i <= ns; ++i) {
            if (Sym5(g.Sel(i)) != e5) continue;
            spec = QLatin1Char(' ') + F(g.Smin(i), 9, 5) + QStringLiteral(" , ") + F(g.Saim(i), 9, 5) +
                   QStringLiteral(" , ") + F(g.Smax(i), 9, 5) + QStringLiteral(" ,");
            found = true;
            break;
        }
        QString aims;
        for (int k = 0; k < 3; ++k) {
            if (!InUse(st, k)) continue;
            g.SetMorT(QLatin1String(Stages[k].mort));
            const int na = TGrdDatTuq::Bounded(g.Na(), TGrdDatTuq::MaxAims);
            QString part = QStringLiteral(" , , , ,");
            for (int i = 1; i <= na; ++i) {
                if (Sym5(g.El(i)) != e5) continue;
                part = F(g.Amin(i), 9, 4) + QLatin1Char(',') + F(g.Amax(i), 9, 4) + QLatin1Char(',') +
                       F(g.Rec(i), 10, 5) + QLatin1Char(',') + F(g.Con(i), 10, 5) + QLatin1Char(',');
                found = true;
                break;
            }
            aims += part;
        }
        g.SetMorT(QStringLiteral("mix"));
        if (!found) continue;
        const QString sep = QStringLiteral(" , ");
        const QString prefix = QLatin1Char(' ') + CsvField(S(g.Gcode(), 10)) + sep + CsvField(S(g.Balel(), 5)) + sep +
                               CsvField(S(g.Grname(), 15)) + sep + S(CsvDate(g.Dcr()), 10) + sep +
                               S(CsvDate(g.Dch()), 10) + sep + F(g.Stdc(), 9, 4) + sep + F(g.Grv(), 9, 4) + sep +
                               F(g.Stdy(), 9, 2) + sep + CsvField(S(E, 5)) + QStringLiteral(" ,");
        report << prefix + spec + aims;
    }
}

bool SaveExportLines(const QString& path, const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += platform::toAnsi(line);
        bytes += "\r\n";
    }
    platform::AtomicFile f(path);
    return f.open() && f.write(bytes) && f.commit();
}

// ---- the export ----

void TExport::Export(int iExpReq, int iFileType, int iExpSort) {
    iReq = iExpReq;
    iType = iFileType;
    iSort = iExpSort;
    iIdx = -1;
    Written.clear();
    slGrades = BuildGradeList(GrdDatTuqs, iSort, DirectTuq.IsCustOpt(34, QStringLiteral("y")));
    stages = TExportStages::FromCifAims(DirectTuq.Cif_aims());
    switch (iReq) {
    case ExportOne: {
        if (!GetGrade(QStringLiteral("d"), QString())) break;
        const QString chosen = GetGradeResult.Selected.trimmed();
        for (int i = 0; i < int(slGrades.size()); ++i)
            if (IsSameText(slGrades[size_t(i)].code.trimmed(), chosen)) iIdx = i;
        // A code that is not in the list (a grade deleted meanwhile) exports nothing.
        ExportGrades();
        break;
    }
    case ExportFamily: {
        TfAskFam ask(fMain);
        if (ask.Execute(cFamily)) ExportGrades();
        break;
    }
    default:
        ExportGrades();
        break;
    }
    slGrades.clear();
}

void TExport::ExportGrades() {
    slReport.clear();
    slSmc.clear();
    const QString name = iType == ExportCsv ? QStringLiteral("grade.csv") : QStringLiteral("grade.exp");
    QStringList elements;
    if (iType == ExportCsv) {
        WriteCsvHeader(stages, FixMsg(QStringLiteral("ggggg"), true), DirectTuq.Akg(), slReport);
        for (int k = 1; k <= std::min(DirectTuq.Nelmts(), 60); ++k) elements << DirectTuq.Vele(k);
    }
    // A step per grade, shown while the grades are written.
    TfPleaseWait pw(fMain);
    pw.Execute(0, int(slGrades.size()), QStringLiteral("Exporting ") + name, QString());
    for (int i = 0; i < int(slGrades.size()); ++i) {
        pw.UpdatePB(i + 1);
        const TExportEntry& e = slGrades[size_t(i)];
        if (iReq == ExportOne && i != iIdx) continue;
        if (iReq == ExportFamily && e.family != cFamily) continue;
        TGrdDatTuq* g = GrdDatTuqs.GetGrdDatTuq(e.index);
        g->SetMorT(QStringLiteral("mix"));
        if (iType == ExportCsv)
            WriteCsvGrade(*g, stages, elements, slReport);
        else
            WriteExpGrade(*g, stages, slReport, slSmc);
    }
    pw.StopPB(0);
    if (slReport.isEmpty()) {
        slSmc.clear();
        platform::ShowMessage(QStringLiteral("No grades found to export"));
        return;
    }
    SaveExport(name);
}

void TExport::SaveExport(const QString& name) {
    const QString dir = IncludeTrailingPathDelimiter(ZynIni.GetUserDir());
    const QString main = dir + name;
    if (!SaveExportLines(main, slReport)) {
        platform::ShowMessage(QStringLiteral("Error writing %1.").arg(main));
        return;
    }
    Written << main;
    if (!slSmc.isEmpty()) {
        const QString smc = dir + QStringLiteral("smc.exp");
        if (!SaveExportLines(smc, slSmc)) {
            platform::ShowMessage(QStringLiteral("Error writing %1.").arg(smc));
            return;
        }
        Written << smc;
    }
    platform::ShowMessage(QStringLiteral("Export Complete"));
    if (iReq == ExportFamily) platform::shell().openDocument(main);
}

void RegisterExportHandler() {
    TfMain::SetTargetHandler(TCommandTarget::ExportGrades, [](TfMain& main) {
        TfExportOptions f(&main);
        if (!f.Execute()) return;
        TExport e;
        e.Export(f.rgExportReq->ItemIndex(), f.rgFileType->ItemIndex(), f.rgExportSort->ItemIndex());
    });
}
