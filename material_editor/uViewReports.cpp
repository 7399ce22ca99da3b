#include "uViewReports.h"

#include "config/uDirectTuq.h"
#include "dmFenro.h"
#include "forms/uSpool.h"
#include "platform/FormatSettings.h"
#include "records/uFenroTuq.h"
#include "uChemExportCSV.h"
#include "util/uJxUtils.h"
#include "util/uLogFile.h"

#include <algorithm>

namespace {

// Text filled with blanks to Width: on the left (right-aligned) or, with Left, on the right.
// Wider text is never cut.
void put(QString& out, const QString& Text, int Width, bool Left = false) {
    const qsizetype fill = std::max<qsizetype>(0, Width - Text.size());
    if (!Left) out.append(QString(fill, QLatin1Char(' ')));
    out.append(Text);
    if (Left) out.append(QString(fill, QLatin1Char(' ')));
}

// The "%s" conversions of a line format: "%[-][width]s" and "%%"; anything else is copied.
QString fmt(const char* Format, const QStringList& Args) {
    QString out;
    int next = 0;
    for (const char* p = Format; *p;) {
        if (*p != '%') {
            out += QLatin1Char(*p++);
            continue;
        }
        ++p;
        if (*p == '%') {
            out += QLatin1Char('%');
            ++p;
            continue;
        }
        const bool left = *p == '-';
        if (left) ++p;
        int width = 0;
        while (*p >= '0' && *p <= '9')
            width = width * 10 + (*p++ - '0');
        if (*p == 's') ++p;
        put(out, next < Args.size() ? Args[next] : QString(), width, left);
        ++next;
    }
    return out;
}

QString timeText(const QDateTime& Now) {
    const QChar sep = platform::formatSettings().TimeSeparator;
    return QStringLiteral("%1%2%3")
        .arg(Now.time().hour(), 2, 10, QLatin1Char('0'))
        .arg(sep)
        .arg(Now.time().minute(), 2, 10, QLatin1Char('0'));
}

QString lookupKey(const QString& Name, const QString& Lot) {
    return AsciiLowerCase(TrimRight(Name)) + QChar(0) + AsciiLowerCase(TrimRight(Lot));
}

QString noBlanksLower(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (QChar c : s)
        if (c != u' ') out += c;
    return AsciiLowerCase(out);
}

const QString kBlank = QStringLiteral(" ");

// The seven header lines of a raw material report page.
void pageHeader(QStringList& out, int Page, const QStringList& Symbols, qsizetype From, qsizetype To,
                const QString& Company, const QString& Date, const QString& Time) {
    out << fmt("           %12s%-38sDate : %s", {QString(), Company, Date});
    out << fmt("          R A W   M A T E R I A L   R E P O R T                   Time : %s", {Time});
    out << QStringLiteral("    Page   %1").arg(Page);
    out << kBlank;
    out << QStringLiteral("       Material   Lot           Weight");
    QString names = QStringLiteral("       Name       Number        Avail. ");
    for (qsizetype i = From; i < To; ++i) {
        const QString& s = Symbols[i];
        const int side = std::max<int>(0, int(7 - s.size()) / 2);
        const QString centred =
            (QString(side, QLatin1Char(' ')) + s + QString(side, QLatin1Char(' '))).left(8);
        names += QLatin1Char(' ');
        put(names, centred, 8);
    }
    out << names;
    out << kBlank;
}

} // namespace

TLiveMaterialLookup::TLiveMaterialLookup(const TFenroTuqs& Materials) {
    FIndex.reserve(Materials.Count());
    // From the end, so that of several live twins the first in the file is the one kept.
    for (int i = Materials.Count() - 1; i >= 0; --i) {
        const TFenroTuq* m = Materials.Items(i);
        if (m->IsLive()) FIndex.insert(lookupKey(m->Name_X(), m->Lot()), m);
    }
}

const TFenroTuq* TLiveMaterialLookup::Find(const QString& Name, const QString& Lot) const {
    return FIndex.value(lookupKey(Name, Lot), nullptr);
}

TRawReportGeometry RawReportGeometry(const QString& Orientation) {
    if (Orientation == QLatin1String("Landscape")) return {35, 13};
    return {50, 10};
}

QString QuantText(float Quant) {
    return platform::FormatFloatPattern(QStringLiteral("###,##0"), Quant);
}

QString ReportValueText(float Value) {
    return TChemExportCSV::FixedText(Value, 5, false);
}

QStringList RawMaterialReportLines(const std::vector<TViewReportRow>& Rows, const QStringList& Symbols,
                                   const QString& Orientation, const QString& Company, const QDateTime& Now,
                                   const TMaterialFinder& Find) {
    const TRawReportGeometry g = RawReportGeometry(Orientation);
    const QString date = platform::ShortDateText(Now.date());
    const QString time = timeText(Now);
    const qsizetype n = qsizetype(Rows.size());
    const qsizetype s = Symbols.size();
    const qsizetype elementPages = s == 0 ? 1 : (s + g.Elements - 1) / g.Elements;
    const qsizetype rowPages = (n + g.Rows - 1) / g.Rows;

    // Each row's material and its values for every chosen symbol, found once and printed on
    // as many element pages as there are.
    std::vector<const TFenroTuq*> found(size_t(n), nullptr);
    for (qsizetype r = 0; r < n; ++r)
        if (Find) found[size_t(r)] = Find(Rows[size_t(r)].Name, Rows[size_t(r)].Lot);
    QStringList chosen;
    chosen.reserve(s);
    for (const QString& sym : Symbols)
        chosen << noBlanksLower(sym);

    QStringList out;
    out.reserve(rowPages * elementPages * (g.Rows + 9));
    int page = 1;
    QString line;
    for (qsizetype q = 0; q < rowPages; ++q) {
        const qsizetype rowFrom = q * g.Rows, rowTo = std::min(n, rowFrom + g.Rows);
        for (qsizetype p = 0; p < elementPages; ++p) {
            const qsizetype symFrom = std::min(s, p * g.Elements), symTo = std::min(s, symFrom + g.Elements);
            pageHeader(out, page, Symbols, symFrom, symTo, Company, date, time);
            for (qsizetype r = rowFrom; r < rowTo; ++r) {
                const TViewReportRow& row = Rows[size_t(r)];
                line.clear();
                put(line, QString::number(row.RowNo), 5);
                line += QLatin1String(". ");
                put(line, row.Name, 10, true);
                line += QLatin1Char(' ');
                put(line, row.Lot, 10, true);
                line += QLatin1Char(' ');
                put(line, row.Weight, 9);
                line += QLatin1Char(' ');
                if (const TFenroTuq* m = found[size_t(r)]) {
                    const QString bal = noBlanksLower(m->Bal());
                    const int nel = std::clamp<int>(m->Nel(), 0, 30);
                    QString have[30];
                    for (int e = 0; e < nel; ++e)
                        have[e] = Trim(m->Elmt(e + 1));
                    for (qsizetype k = symFrom; k < symTo; ++k) {
                        QString value;
                        if (chosen[k] == bal) {
                            value = ReportValueText(m->Balan());
                        } else {
                            for (int e = 0; e < nel; ++e)
                                if (have[e] == Symbols[k]) {
                                    value = ReportValueText(m->Anal(e + 1));
                                    break;
                                }
                        }
                        line += QLatin1Char(' ');
                        put(line, value, 8);
                    }
                }
                out << line;
            }
            out << kBlank << kBlank;
            ++page;
        }
    }
    return out;
}

QStringList ViewSelectedMatlLines(const TFenroTuq& m, const QDateTime& Now, const TInvQtyOpt& InvQty,
                                  QStringList* ChemSymbolList) {
    const auto inv = [&](float v) { return TDM::ZynFloatStr(InvQty, v); };
    const auto pattern = [](const char* p, float v) {
        return platform::FormatFloatPattern(QLatin1String(p), v);
    };
    QStringList out;
    out << fmt("          R A W   M A T E R I A L   R E P O R T                   Date : %s",
               {platform::ShortDateText(Now.date())});
    out << fmt("    Page   %s                                                      Time : %s",
               {QStringLiteral("1"), timeText(Now)});
    out << kBlank;

    const QString Q = inv(m.Quant()), B = inv(m.Bquant()), R = inv(m.Res()), AC = inv(m.Cost()),
                  OC = inv(m.Ocost()), UW = inv(m.UnitWeight()), SC = inv(m.Stcost());
    const QString RP = pattern("######0.##", m.Reopt());
    const QString MIN = pattern("#,###,##0.##", m.Minuse()), MAX = pattern("#,###,##0.##", m.Maxuse()),
                  MR = pattern("#,###,##0.##", m.Mrecv());
    const QString BA = pattern("0.000000", m.Balan());

    out << fmt("     Material Name        [%-10s]    Available Quantity    [%12s]", {m.Name_X(), Q});
    out << fmt("     Lot Number           [%-10s]    Book Quantity         [%12s]", {m.Lot(), B});
    out << fmt("     File name            [%-6s]        Quantity Reserved     [%12s]", {m.File_X(), R});
    out << fmt("     Class Code           [%-6s]        P.O. Number           [%-10s]",
               {m.Class_X(), m.Prityp()});
    out << fmt("     Account Number       [%-5s]         Re-order Point        [%9s]", {m.Acct(), RP});
    out << fmt("     Material Type        [%-2s]            Date / Time Received  [%-17s]",
               {m.Mtype(), m.DTrecd()});
    out << fmt("     Actual Cost/Lb       [%-10s]    Date Last Used        [%-10s]", {AC, m.Dlast()});
    out << fmt("     Optimizing Cost/Lb   [%-10s]    Unit Weight           [%8s]", {OC, UW});
    out << fmt("     Standard Cost/Lb     [%-10s]    Unit name (Desc)      [%-8s]", {SC, m.Unam()});
    out << fmt("     Material Usage Code  [%-3s]           Solve for Units       [%-6s]",
               {m.Matusc(), m.Runits()});
    out << fmt("     Minimum Solve Lb s   [%7s]       Solution Accuracy     [%1s]",
               {MIN, QString::number(m.Acurcy())});
    out << fmt("     Maximum Usage %%      [%7s]       Material Recovery %%   [%5s]", {MAX, MR});
    out << fmt("     Available for use    [%-6s]        Location              [%8s]",
               {m.AvailForUseYN(), m.Loc()});
    out << fmt("     Print Order          [%2s]            Vendor Code           [%-6s]",
               {m.Rank(), m.Vendor()});
    out << fmt("     Furnace Codes        [%-5s]         Balance Element       [%-5s]",
               {m.FurCodes(), m.Bal()});
    out << fmt("     Tag/Tally Number     [%-8s]      Balance Analysis      [%9s]", {m.Tag(), BA});
    out << fmt("     Material Description [%-15s] ZYN License Plate   [%-5s]", {m.Lname(), m.Zyn_Lic_No()});
    out << fmt("     Material Comments    [%-50s]", {m.Coment(1)});
    out << fmt("                          [%-50s]", {m.Coment(2)});
    out << kBlank;

    QString line = QStringLiteral("    ");
    int counter = 1;
    const int nel = std::clamp<int>(m.Nel(), 0, 30);
    for (int k = 1; k <= nel; ++k) {
        const QString symbol = Trim(m.Elmt(k));
        if (ChemSymbolList && !symbol.isEmpty() && !ChemSymbolList->contains(symbol, Qt::CaseInsensitive))
            *ChemSymbolList << symbol;
        if (counter > 4) {
            out << line;
            line = QStringLiteral("    ");
            counter = 1;
            out << kBlank;
        }
        line += fmt("%-2s    -%9s   ", {symbol, ReportValueText(m.Anal(k))});
        ++counter;
    }
    out << line << kBlank;
    return out;
}

bool ShowViewReport(const QStringList& Lines, const QString& FileName) {
    TSpoolFile spool(FileName);
    for (const QString& l : Lines)
        spool.Write(l);
    if (!spool.Save()) return false;
    return spool.Show(false, true);
}

bool RawMaterialReport_Spool(const std::vector<TViewReportRow>& Rows, const QStringList& Symbols,
                             const QString& Orientation, const TFenroTuqs& Materials,
                             const QString& FileName) {
    const TLiveMaterialLookup live(Materials);
    return ShowViewReport(RawMaterialReportLines(Rows, Symbols, Orientation, DirectTuq.Cname(), LogClock(),
                                                 [&live](const QString& Name, const QString& Lot) {
                                                     return live.Find(Name, Lot);
                                                 }),
                          FileName);
}

bool ViewSelectedMatl_Spool(const QString& Name, const QString& Lot, const TFenroTuqs& Materials) {
    const TFenroTuq* m = Materials.GetItemsByNameLot(Name, Lot);
    if (!m) return false;
    return ShowViewReport(ViewSelectedMatlLines(*m, LogClock(),
                                                DM ? DM->InvQtyOpt() : TDM::DefaultInvQtyOpt(),
                                                DM ? &DM->ChemSymbolList() : nullptr));
}
