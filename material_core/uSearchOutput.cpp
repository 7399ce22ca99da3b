/*
 * Selects materials by named filters and turns them into text: CSV cells for the search export and
 * fixed-column lines for the spooled reports. A selection is prepared once, as the steps of
 * TSearchFilterSet or the column indexes of an ExportContext, and is then applied to one material
 * at a time. The export's header and cells walk the same context in the same order, which keeps
 * the titles over their values. The report functions build text, while TReportPager writes it to
 * the spool and breaks pages, so a record's lines go through Line before EndOfRecord is called.
 */
#include "uSearchOutput.h"

#include "dmFenro.h"
#include "forms/uSpool.h"
#include "platform/FormatSettings.h"
#include "uAge.h"
#include "uCodeTableList.h"
#include "uFenroOptions.h"
#include "uMatLog.h"
#include "uMaterialItem.h"
#include "util/uJxUtils.h"

#include <array>

namespace searchout {

namespace {

using matlog::Format;

// The material fields the text and number filters read.
enum Field {
    // fName to fTag are read by textField, fMrecv to fRes by numberField. A field handed to the
    // wrong reader is no error: it reads as an empty text or as 0.
    fName,
    fLot,
    fAcct,
    fClass,
    fFile,
    fMtype,
    fVendor,
    fPrityp,
    fLoc,
    fTag,
    fMrecv,
    fCost,
    fOcost,
    fStcost,
    fQuant,
    fBquant,
    fRes
};

QString textField(const TFenroTuq& m, int f) {
    switch (f) {
    case fName:
        return m.Name_X();
    case fLot:
        return m.Lot();
    case fAcct:
        return m.Acct();
    case fClass:
        return m.Class_X();
    case fFile:
        return m.File_X();
    case fMtype:
        return m.Mtype();
    case fVendor:
        return m.Vendor();
    case fPrityp:
        return m.Prityp();
    case fLoc:
        return m.Loc();
    case fTag:
        return m.Tag();
    default:
        return QString();
    }
}

float numberField(const TFenroTuq& m, int f) {
    switch (f) {
    case fMrecv:
        return m.Mrecv();
    case fCost:
        return m.Cost();
    case fOcost:
        return m.Ocost();
    case fStcost:
        return m.Stcost();
    case fQuant:
        return m.Quant();
    case fBquant:
        return m.Bquant();
    case fRes:
        return m.Res();
    default:
        return 0;
    }
}

QString pattern(const char* p, long double v) {
    return platform::FormatFloatPattern(QLatin1String(p), v);
}

} // namespace

// ---- filters ----

bool IsInRange(const TFenroSearchFilter& Filter, const QString& FieldStr) {
    // Both limits work as prefixes, so the upper one includes everything that starts with it: with
    // "B" to "C", "Cobalt" is cut to "C" and passes, while "Dross" fails. An empty lower limit
    // compares two empty texts and passes. A field shorter than the lower limit, such as "A"
    // against "AB", sorts before it and fails.
    const QString& lo = Filter.BeginningValue;
    if (QStringView(FieldStr).left(lo.size()).compare(lo, Qt::CaseInsensitive) < 0) return false;
    const QString& hi = Filter.EndingValue;
    // Without this test a blank upper limit would be compared as text and shut out ordinary
    // values.
    if (Trim(hi).isEmpty()) return true;
    return QStringView(FieldStr).left(hi.size()).compare(hi, Qt::CaseInsensitive) <= 0;
}

bool ReadLimit(const QString& Text, float& Value) {
    return TDM::ZynStrFloat(Text, 4, Value);
}

TSearchFilterSet::TSearchFilterSet(const TFenroOptions& SearchOptions,
                                   const TFilterChemList& FilterChemistries)
    : FChems(FilterChemistries) {
    // Each row ties a filter's name to the kind of test and, for Text and Number, to the field it
    // reads; kind and field have to suit each other. The name is the key given to IsFiltered, so
    // it must stay the one the options use. For the other kinds the field is a filler and is not
    // read.
    const struct {
        const char* name;
        Kind kind;
        int field;
    } order[] = {
        {"Material Name", Kind::Text, fName},
        {"Lot Number", Kind::Text, fLot},
        {"Account Number", Kind::Text, fAcct},
        {"Class Code", Kind::Text, fClass},
        {"File Name", Kind::Text, fFile},
        {"% of Analysis", Kind::Chem, 0},
        {"Material Type", Kind::Text, fMtype},
        {"Vendor Code", Kind::Text, fVendor},
        {"Purchase Order No.", Kind::Text, fPrityp},
        {"Material Recovery%", Kind::Number, fMrecv},
        {"Actual Cost", Kind::Number, fCost},
        {"Optimizing Cost", Kind::Number, fOcost},
        {"Standard Cost", Kind::Number, fStcost},
        {"Available Quantity", Kind::Number, fQuant},
        {"Book Quantity", Kind::Number, fBquant},
        {"Reserved Quantity", Kind::Number, fRes},
        {"Location", Kind::Text, fLoc},
        {"Tag / Tally Number", Kind::Text, fTag},
        {"Available for use", Kind::WaYes, 0},
        {"Unavailable for use", Kind::WaNo, 0},
        {"Below Reorder Point", Kind::BelowReorder, 0},
    };
    for (const auto& o : order) {
        TFenroSearchFilter* f = nullptr;
        if (!SearchOptions.IsFiltered(QLatin1String(o.name), f)) continue;
        // The step keeps the pointer and not a copy of the filter, and text steps read their
        // limits through it on every test. The filters that SearchOptions hands out must therefore
        // live as long as this set.
        Step s{o.kind, o.field, f};
        // Number limits are converted here once and not again for each material. A later change to
        // the filter's texts therefore does not reach a Number step, although a Text step would
        // see it.
        if (o.kind == Kind::Number) {
            s.hasLow = ReadLimit(f->BeginningValue, s.low);
            s.hasHigh = ReadLimit(f->EndingValue, s.high);
        }
        FSteps.push_back(s);
    }
}

bool TSearchFilterSet::Includes(const TMaterialItem& Item) const {
    // An entry without a material fails even when no filter is set.
    return Item.pMaterialData && Includes(*Item.pMaterialData);
}

// The steps are joined by "and": the first failure ends the test, and a set without steps passes
// every material.
bool TSearchFilterSet::Includes(const TFenroTuq& Material) const {
    const TFenroTuq* m = &Material;
    for (const Step& s : FSteps) {
        switch (s.kind) {
        case Kind::Text:
            if (!IsInRange(*s.filter, textField(*m, s.field))) return false;
            break;
        case Kind::Chem:
            // The step's own filter is not consulted here; its presence switches on the test
            // against the element ranges given to the constructor.
            if (!chemcriteria::InAllRanges(*m, FChems)) return false;
            break;
        case Kind::Number: {
            const float v = numberField(*m, s.field);
            // Both limits are inclusive and each works alone: with 10 to 20, the value 20 passes
            // and 20.5 fails; with only the lower limit read, 20.5 passes too.
            if (s.hasLow && v < s.low) return false;
            if (s.hasHigh && v > s.high) return false;
            break;
        }
        case Kind::WaYes:
            // A Wa that is neither "y" nor "n", a blank one for instance, fails this filter and
            // the opposite one as well, so the two do not split the materials into halves.
            if (Trim(m->Wa()).compare(QLatin1String("y"), Qt::CaseInsensitive) != 0) return false;
            break;
        case Kind::WaNo:
            if (Trim(m->Wa()).compare(QLatin1String("n"), Qt::CaseInsensitive) != 0) return false;
            break;
        case Kind::BelowReorder: {
            // With Quant 100, Res 30 and Reopt 70 the available amount is 70 and the material
            // passes, since equality counts. The negated test also turns away a result that is not
            // a number.
            const float avail = m->Quant() - m->Res();
            if (!(avail <= m->Reopt())) return false;
            break;
        }
        }
    }
    return true;
}

// ---- the search export ----

QString CsvCell(const QString& Text) {
    // Trimming comes first, so the cell is judged and quoted by the text that is really written.
    const QString t = TrimRight(Text);
    bool quote = false;
    for (QChar c : t) {
        if (c == u',' || c == u'"' || c == u'\r' || c == u'\n') {
            quote = true;
            break;
        }
    }
    if (!quote) return t;
    QString q = t;
    // Inner quotes are doubled before the outer pair is added; the other way round the outer pair
    // would be doubled too. The text 5" bar, cut becomes "5"" bar, cut".
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString CsvLine(const QStringList& Cells) {
    QString line;
    for (qsizetype i = 0; i < Cells.size(); ++i) {
        // The comma depends on the position and not on the content, so empty cells keep their
        // place: "a", "", "b" gives a,,b. No line end is added.
        if (i > 0) line += QLatin1Char(',');
        line += CsvCell(Cells[i]);
    }
    return line;
}

const QStringList& ExportColumnLabels() {
    // The position of a label is the case number in ExportValue: "Lot Number" is 0 and "License #"
    // is 43. A label inserted or moved here needs the same change there, or values land under the
    // wrong titles. The label text is also what MakeExportContext looks for in the chosen fields.
    static const QStringList labels = {
        QStringLiteral("Lot Number"),
        QStringLiteral("Account Number"),
        QStringLiteral("File Name"),
        QStringLiteral("Class Code"),
        QStringLiteral("Vendor Code"),
        QStringLiteral("Vendor Desc"),
        QStringLiteral("Location"),
        QStringLiteral("Material Description"),
        QStringLiteral("Available for Use"),
        QStringLiteral("Available Qty"),
        QStringLiteral("Book Quantity"),
        QStringLiteral("Reserved Quantity"),
        QStringLiteral("Avail - Reserved"),
        QStringLiteral("Book - Reserved"),
        QStringLiteral("Re-order Point"),
        QStringLiteral("Actual Cost/Lb"),
        QStringLiteral("Optimizing Cost/Lb"),
        QStringLiteral("Std.Cost/Lb"),
        QStringLiteral("Total Actual Cost"),
        QStringLiteral("Total Std.Cost"),
        QStringLiteral("Material Type"),
        QStringLiteral("Purchase Order"),
        QStringLiteral("Date Received"),
        QStringLiteral("Time Received"),
        QStringLiteral("Date Last Used"),
        QStringLiteral("Material Age Days"),
        QStringLiteral("Material Recovery"),
        QStringLiteral("Tag/Tally Number"),
        QStringLiteral("Balance Element"),
        QStringLiteral("ZYN License No."),
        QStringLiteral("ZYN Company No."),
        QStringLiteral("Minimum Usage"),
        QStringLiteral("Maximum Usage %"),
        QStringLiteral("Furnace Codes"),
        QStringLiteral("Print Order"),
        QStringLiteral("Usage Codes"),
        QStringLiteral("Comment-1"),
        QStringLiteral("Comment-2"),
        QStringLiteral("Solution Accuracy"),
        QStringLiteral("Unit Weight"),
        QStringLiteral("Unit Name"),
        QStringLiteral("Solve for Units"),
        QStringLiteral("Source"),
        QStringLiteral("License #"),
    };
    return labels;
}

ExportContext MakeExportContext(const TFenroOptions& SearchOptions) {
    // Only the columns and elements are filled in. The caller still has to set the run date and
    // time, the vendor table and the site number; left alone they give empty cells and a site
    // number of 0.
    ExportContext c;
    const QStringList& labels = ExportColumnLabels();
    for (int i = 0; i < int(labels.size()); ++i)
        if (SearchOptions.ExportFields().contains(labels[i], Qt::CaseInsensitive)) c.columns.push_back(i);
    c.elements = SearchOptions.ExportElements();
    return c;
}

QStringList ExportHeader(const ExportContext& Ctx) {
    // These three titles stand before the chosen ones and must match the three values with which
    // ExportCells begins.
    QStringList h = {QStringLiteral("Date"), QStringLiteral("Time"), QStringLiteral("Material Name")};
    for (int i : Ctx.columns)
        h << ExportColumnLabels()[i];
    h << Ctx.elements;
    return h;
}

QString ExportValue(const ExportContext& Ctx, int Index, const TFenroTuq& M) {
    switch (Index) {
    case 0:
        return M.Lot();
    case 1:
        return M.Acct();
    case 2:
        return M.File_X();
    case 3:
        return M.Class_X();
    case 4:
        return M.Vendor();
    case 5: {
        // The vendor table is optional: without it the description cell stays empty and the row
        // keeps its number of cells.
        if (!Ctx.vendors) return QString();
        QString code = M.Vendor();
        return Ctx.vendors->FindCodeDescription(code);
    }
    case 6:
        return M.Loc();
    case 7:
        return M.Lname();
    case 8:
        return TDM::Y_N(M.Wa());
    case 9:
        return pattern("######0.00", M.Quant());
    case 10:
        return pattern("######0.00", M.Bquant());
    case 11:
        return pattern("######0.00", M.Res());
    case 12:
        return pattern("######0.00", M.Quant() - M.Res());
    case 13:
        return pattern("######0.00", M.Bquant() - M.Res());
    case 14:
        return pattern("######0.00", M.Reopt());
    case 15:
        return pattern("######0.#####", M.Cost());
    case 16:
        return pattern("######0.#####", M.Ocost());
    case 17:
        return pattern("######0.#####", M.Stcost());
    case 18:
        // The total is built on Org_Cost_Lb while column 15 prints Cost, so it need not equal the
        // quantity times the printed cost.
        return pattern("######0.##", M.Quant() * M.Org_Cost_Lb());
    case 19:
        return pattern("#######.00", M.Quant() * M.Stcost());
    case 20:
        return M.Mtype();
    case 21:
        return M.Prityp();
    case 22:
        return M.Drec();
    case 23:
        return M.TRecd();
    case 24:
        return M.Dlast();
    case 25: {
        // A date that does not read is 0 days old (and noted in the program log).
        int days = 0, group = 0;
        TAge::GetAge(M.Dlast(), days, group);
        return QString::number(days);
    }
    case 26:
        return pattern("######0.##", M.Mrecv());
    case 27:
        return M.Tag();
    case 28:
        return M.Bal();
    case 29:
        return M.Zyn_Lic_No();
    case 30:
        // This value comes from the context and is the same for every material of the export.
        return QString::number(Ctx.siteNumber);
    case 31:
        return pattern("######0.##", M.Minuse());
    case 32:
        return pattern("######0.##", M.Maxuse());
    case 33:
        return M.FurCodes();
    case 34:
        return M.Rank();
    case 35:
        return M.Matusc();
    case 36:
        return M.Coment(1);
    case 37:
        return M.Coment(2);
    case 38:
        return QString::number(M.Acurcy());
    case 39:
        return pattern("######0.##", M.UnitWeight());
    case 40:
        return Trim(M.Unam());
    case 41:
        return TDM::YN(M.Runits());
    case 42:
        return M.Xxx();
    case 43:
        return M.Zyn_Lic_No();
    default:
        return QString();
    }
}

QString ExportElementValue(const TFenroTuq& M, const QString& Element) {
    const QString want = Trim(Element);
    // Elements are numbered from 1, and at most 30 are looked at whatever Nel says.
    const int n = qMin<int>(M.Nel(), 30);
    for (int i = 1; i <= n; ++i)
        if (Trim(M.Elmt(i)).compare(want, Qt::CaseInsensitive) == 0)
            return pattern("######0.0####", M.Anal(i));
    // The balance is asked only after the listed elements, so an element that is in both shows its
    // listed analysis. With Ni and Cr listed and Fe as Bal, "fe" gives Balan and "Mo" gives an
    // empty cell, which keeps "not present" apart from a zero.
    if (Trim(M.Bal()).compare(want, Qt::CaseInsensitive) == 0) return pattern("######0.0####", M.Balan());
    return QString();
}

QStringList ExportCells(const ExportContext& Ctx, const TFenroTuq& M) {
    QStringList cells;
    // Three fixed cells come first, then one per column and one per element, the same count and
    // order as ExportHeader.
    cells.reserve(3 + qsizetype(Ctx.columns.size()) + Ctx.elements.size());
    cells << Ctx.runDate << Ctx.runTime << M.Name_X();
    for (int i : Ctx.columns)
        cells << ExportValue(Ctx, i, M);
    for (const QString& e : Ctx.elements)
        cells << ExportElementValue(M, e);
    return cells;
}

// ---- the spooled reports ----

TReportPager::TReportPager(TSpoolFile& Spool, std::function<QStringList(int Page)> Header)
    : FSpool(Spool), FHeader(std::move(Header)) {}

void TReportPager::header() {
    for (const QString& l : FHeader(FPage))
        FSpool.Write(l);
    // The count restarts at 5 however many lines the header function returned. A page therefore
    // takes 50 counted lines before it is due for a break, as 5 + 50 = 55 is the first count above
    // 54.
    FCounter = 5;
}

void TReportPager::Start() {
    // Start has to come before the first Line, because nothing else writes the header of page 1.
    // It also sets the page number back, so a pager can begin a new report.
    FPage = 1;
    header();
}

void TReportPager::Line(const QString& Text) {
    // One call counts as one line whatever the text holds, and lines written to the spool directly
    // are not counted.
    FSpool.Write(Text);
    ++FCounter;
}

void TReportPager::EndOfRecord() {
    // The break is tested only between records, so a record with several lines stays together and
    // may run past the limit. It is made at once, without knowing whether another record follows,
    // so the last header may have only the totals below it.
    if (FCounter <= 54) return;
    FSpool.BlankLine();
    ++FPage;
    header();
}

QStringList SearchReportHeader(int Page, const QString& RunDate, const QString& RunTime) {
    return {
        Format("       F E N R O  S E A R C H  R E P O R T                   Date : %s", {RunDate}),
        Format(" Page   %d                                                    Time : %s",
               {qint64(Page), RunTime}),
        QStringLiteral(" "),
        QStringLiteral("        Material   Lot        Account Class                                       "),
        QStringLiteral("        Name       Number     Number  Code    Available   Reserved   Location"),
        QStringLiteral(" "),
    };
}

QString SearchReportLine(int No, const QString& Name, const QString& Lot, const QString& Acct,
                         const QString& ClassCode, float Quant, float Res, const QString& Loc) {
    // The number, point and two blanks take 8 columns, which puts Name under its title in
    // SearchReportHeader. Widths are minimums: a longer text pushes the rest of the line to the
    // right. Loc has no width and stands last, so its length moves nothing.
    return Format("%5d.  %10s %10s %-5s   %-6s  %9.1n  %9.1n   %s",
                  {qint64(No), Name, Lot, Acct, ClassCode, double(Quant), double(Res), Loc});
}

QStringList SearchReportAnalysis(const TFenroTuq& M) {
    // The balance is taken out of the loop and added at the end. The symbols are compared with
    // their letter case here, unlike in ExportElementValue.
    const QString bal = Trim(M.Bal());
    QStringList pieces;
    const int n = qMin<int>(M.Nel(), 30);
    const auto piece = [](const QString& sym, float v) {
        // A piece is normally 16 characters wide: 5 for the symbol, a dash, 9 for the number and a
        // blank.
        return Format("%-5s-%9s ", {sym, pattern(" ##0.00000", v)});
    };
    for (int i = 1; i <= n; ++i) {
        const QString sym = M.Elmt(i);
        if (Trim(sym).isEmpty() || Trim(sym) == bal) continue;
        pieces << piece(sym, M.Anal(i));
    }
    if (!bal.isEmpty()) pieces << piece(M.Bal(), M.Balan());
    QStringList lines;
    // Seven pieces give a line of five and a line of two. A material without pieces gives no line
    // at all, not an empty one.
    for (qsizetype i = 0; i < pieces.size(); i += 5)
        lines << QString(8, QLatin1Char(' ')) + pieces.mid(i, 5).join(QString());
    return lines;
}

QStringList SearchReportTotals(double Available, double Reserved) {
    return {
        QStringLiteral("                                             ========== =========="),
        Format("%5s   %10s %10s %-5s   %-6s  %9.1n  %9.1n",
               {QString(), QString(), QString(), QString(), QString(), Available, Reserved}),
    };
}

QStringList ReceiptsReportHeader(int Page, const QString& Company, const QString& RunDate,
                                 const QString& RunTime) {
    return {
        Format(" Page  %2d %12s%-38sDate : %s", {qint64(Page), QString(), Company, RunDate}),
        Format("                       Entered Receipts Report              Time : %s", {RunTime}),
        QStringLiteral(" "),
        QStringLiteral("        Material   Lot        Account     Quantity   Book        Receipts"),
        QStringLiteral("        Name       Number     Number      Received   Quantity    Value ($)"),
        QStringLiteral(" "),
    };
}

QString ReceiptsReportLine(int No, const QString& Name, const QString& Lot, const QString& Acct,
                           const QString& Received, const QString& Book, float Value) {
    // Received and Book arrive as finished text and are only right-aligned here, while Value is
    // formatted on the spot.
    return Format("%5d.  %-10s %-10s %-5s     %10s %10s %12s",
                  {qint64(No), Name, Lot, Acct, Received, Book, pattern("#,###,##0.00", Value)});
}

QStringList ReceiptsReportTotals(const QString& Received, const QString& Book, double Value) {
    return {
        QStringLiteral("                                        ========== ========== ============"),
        Format("%21s %17s %10s %10s   %10s", {QStringLiteral("Total Receipts"), QString(), Received, Book,
                                              pattern("$ #,###,##0.00", Value)}),
    };
}

QStringList DeleteReportHeader(int Page, const QString& Company, const QString& RunDate,
                               const QString& RunTime) {
    return {
        Format(" Page  %2d %12s%-38s Date : %s", {qint64(Page), QString(), Company, RunDate}),
        Format("                       Delete Zero Balance Materials         Time : %s", {RunTime}),
        QStringLiteral(" "),
        QStringLiteral("        Material   Bin        File       Class      Book      Recd       LastUsed"),
        QStringLiteral("        Name       Number     Name       Code       Quantity  Date       Date"),
        QStringLiteral(" "),
    };
}

QString DeleteReportLine(int No, const QString& Name, const QString& LotNo, const QString& FileName,
                         const QString& ClassCode, const QString& BookQty, const QString& ReceivedDate,
                         const QString& LastUsedDate) {
    // LotNo is printed under the title "Bin Number". The four left-aligned texts take 11 columns
    // each with their blank, so the quantity starts in column 53, below "Book".
    return Format("%5d.  %-10s %-10s %-10s %-10s %8s  %-10s %-10s",
                  {qint64(No), Name, LotNo, FileName, ClassCode, BookQty, ReceivedDate, LastUsedDate});
}

} // namespace searchout
