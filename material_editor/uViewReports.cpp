/*
 * Builds two raw material reports as lists of text lines and sends them through a spool file to
 * the viewer. The paged report crosses rows with element symbols: each block of rows is printed
 * once for each group of symbols before the next block starts. Its materials come from
 * TLiveMaterialLookup, a hash index over normalized name and lot bytes, and element symbols are
 * compared as stored bytes too, so that no text conversion is needed for each cell. The
 * single-material report fills a fixed form and lists the analyses below it.
 */
#include "uViewReports.h"

#include "config/uDirectTuq.h"
#include "dmFenro.h"
#include "forms/uSpool.h"
#include "platform/AnsiCodec.h"
#include "platform/FormatSettings.h"
#include "records/uFenroTuq.h"
#include "uChemExportCSV.h"
#include "util/uJxUtils.h"
#include "util/uLogFile.h"

#include <QVarLengthArray>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Text filled with blanks to Width: on the left (right-aligned) or, with Left, on the right.
// Wider text is never cut.
void put(QString& out, const QString& Text, int Width, bool Left = false) {
    // Text wider than Width would give a negative count, so the fill stops at 0.
    const qsizetype fill = std::max<qsizetype>(0, Width - Text.size());
    if (!Left) out.append(QString(fill, QLatin1Char(' ')));
    out.append(Text);
    if (Left) out.append(QString(fill, QLatin1Char(' ')));
}

// The "%s" conversions of a line format: "%[-][width]s" and "%%"; anything else is copied.
QString fmt(const char* Format, const QStringList& Args) {
    QString out;
    // Counts the conversions used so far. A conversion without an argument prints as blanks of its
    // width, and surplus arguments are ignored. For example "%-4s|" with "Cr" gives "Cr", two
    // blanks and the bar.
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
    // Hour and minute are padded to two digits on the 24-hour clock: five past nine is 09 and 05
    // around the configured separator.
    const QChar sep = platform::formatSettings().TimeSeparator;
    return QStringLiteral("%1%2%3")
        .arg(Now.time().hour(), 2, 10, QLatin1Char('0'))
        .arg(sep)
        .arg(Now.time().minute(), 2, 10, QLatin1Char('0'));
}

QString noBlanksLower(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (QChar c : s)
        if (c != u' ') out += c;
    return AsciiLowerCase(out);
}

// The stored bytes of a text; false when one of its characters has no single-byte form (it
// then equals no stored text).
bool storedBytes(const QString& Text, QByteArray& Bytes) {
    // Sized for the plain case of one byte per character, which the loop fills directly.
    Bytes.resize(Text.size());
    char* b = Bytes.data();
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const char16_t c = Text.at(i).unicode();
        // The first character outside ASCII hands the whole text to the codec. Converting back and
        // comparing shows whether a character was lost on the way, since a replaced one would not
        // return as itself.
        if (c >= 0x80) {
            Bytes = platform::toAnsi(Text);
            return platform::fromAnsi(Bytes) == Text;
        }
        b[i] = char(c);
    }
    return true;
}

// One part of a lookup key: the bytes without trailing blanks and control characters, A to Z
// lower-cased; false when they are longer than a stored field holds.
bool keyPart(const char* p, qsizetype n, char (&out)[10], quint8& len) {
    // Leading blanks stay and count in the comparison; trailing ones go before the length test, so
    // a short name with a long tail of blanks still fits.
    while (n > 0 && quint8(p[n - 1]) <= 0x20)
        --n;
    if (n > 10) return false;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = p[i];
        // 32 is the distance from A to a in ASCII. Other bytes, accented letters among them, are
        // kept as they are.
        out[i] = c >= 'A' && c <= 'Z' ? char(c + 32) : c;
    }
    len = quint8(n);
    return true;
}

// The bytes without blanks and control characters at both ends.
std::pair<const char*, int> trimmedBytes(const char* p, int n) {
    while (n > 0 && quint8(p[n - 1]) <= 0x20)
        --n;
    while (n > 0 && quint8(*p) <= 0x20) {
        ++p;
        --n;
    }
    return {p, n};
}

// A line built in place and turned into a string once.
class LineBuilder {
public:
    void clear() { m_b.clear(); }
    // A negative count adds nothing, which is why the callers below pass Width minus length
    // without a test.
    void fill(qsizetype n) {
        for (qsizetype i = 0; i < n; ++i)
            m_b.append(QChar(u' '));
    }
    void latin1(const char* p, qsizetype n) {
        // Each byte becomes the character of the same code; uchar keeps bytes from 0x80 up from
        // turning negative.
        for (qsizetype i = 0; i < n; ++i)
            m_b.append(QChar(uchar(p[i])));
    }
    void text(const QString& s) { m_b.append(s.constData(), s.size()); }
    // Filled to Width on the left (right-aligned) or, with Left, on the right; never cut.
    void text(const QString& s, qsizetype Width, bool Left) {
        if (!Left) fill(Width - s.size());
        text(s);
        if (Left) fill(Width - s.size());
    }
    void latin1(const char* p, qsizetype n, qsizetype Width) {
        fill(Width - n);
        latin1(p, n);
    }
    QString str() const { return QString(m_b.constData(), m_b.size()); }

private:
    // Up to 512 characters are held inside the object, so a usual report line needs no heap memory
    // while it grows.
    QVarLengthArray<QChar, 512> m_b;
};

// Value as "#####0.00000" writes it (halves away from zero) into buf; its length.
int fixed5(float Value, char (&buf)[48]) {
    const long double x = static_cast<long double>(Value) * 100000.0L;
    // Written as a negated range so that NaN, which fails both comparisons, takes this branch too.
    // The limit keeps the scaled value well inside long long; larger values go through the general
    // formatter, cut to 47 characters to fit buf.
    if (!(x > -9e15L && x < 9e15L)) {
        const QByteArray t = TChemExportCSV::FixedText(Value, 5, false).toLatin1();
        const int n = int(std::min<qsizetype>(t.size(), 47));
        std::memcpy(buf, t.constData(), size_t(n));
        return n;
    }
    long long r = std::llroundl(x);
    // The sign is read after rounding, so a tiny negative value such as -0.000001 prints as
    // 0.00000 without a minus.
    const bool negative = r < 0;
    if (negative) r = -r;
    char tmp[32];
    int t = 0;
    // Digits come out last first: 12.5 is scaled to 1250000, gives 0, 0, 0, 0, 5, the point, then
    // 2 and 1, and the final loop turns them round to 12.50000.
    for (int d = 0; d < 5; ++d) {
        tmp[t++] = char('0' + r % 10);
        r /= 10;
    }
    tmp[t++] = '.';
    // Runs at least once, so a value below one keeps its zero before the point: 0.5 gives 0.50000.
    do {
        tmp[t++] = char('0' + r % 10);
        r /= 10;
    } while (r > 0);
    if (negative) tmp[t++] = '-';
    for (int i = 0; i < t; ++i)
        buf[i] = tmp[t - 1 - i];
    return t;
}

const QString kBlank = QStringLiteral(" ");

// The seven header lines of a raw material report page.
void pageHeader(QStringList& out, int Page, const QStringList& Symbols, qsizetype From, qsizetype To,
                const QString& Company, const QString& Date, const QString& Time) {
    // The empty first argument prints as twelve blanks. A company name longer than 38 characters
    // is not cut and moves the date to the right.
    out << fmt("           %12s%-38sDate : %s", {QString(), Company, Date});
    out << fmt("          R A W   M A T E R I A L   R E P O R T                   Time : %s", {Time});
    out << QStringLiteral("    Page   %1").arg(Page);
    out << kBlank;
    out << QStringLiteral("       Material   Lot           Weight");
    QString names = QStringLiteral("       Name       Number        Avail. ");
    for (qsizetype i = From; i < To; ++i) {
        const QString& s = Symbols[i];
        // Half of the room left in seven places goes on each side: "Cr" has (7 - 2) / 2 = 2 blanks
        // around it, six characters in all, and put then right-aligns them in eight. With the
        // blank before it a heading takes nine places, the same as a value column in the rows.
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

bool TLiveMaterialLookup::Key::operator==(const Key& o) const {
    // Lengths are compared first, so memcmp reads just the bytes that keyPart filled in and not
    // the rest of the arrays.
    return NameLen == o.NameLen && LotLen == o.LotLen && std::memcmp(Name, o.Name, NameLen) == 0 &&
           std::memcmp(Lot, o.Lot, LotLen) == 0;
}

size_t qHash(const TLiveMaterialLookup::Key& k, size_t seed) noexcept {
    // Hashes the same bytes that operator== compares, as equal keys must give equal hashes.
    return qHashMulti(seed, QByteArrayView(k.Name, k.NameLen), QByteArrayView(k.Lot, k.LotLen));
}

TLiveMaterialLookup::TLiveMaterialLookup(const TFenroTuqs& Materials) {
    FIndex.reserve(Materials.Count());
    // From the end, so that of several live twins the first in the file is the one kept.
    for (int i = Materials.Count() - 1; i >= 0; --i) {
        const TFenroTuq* m = Materials.Items(i);
        // Records that are not live stay out of the index, so Find cannot return one.
        if (!m->IsLive()) continue;
        Key k;
        keyPart(m->Name_XBytes().data(), m->Name_XBytes().size(), k.Name, k.NameLen);
        keyPart(m->LotBytes().data(), m->LotBytes().size(), k.Lot, k.LotLen);
        // Inserting an existing key replaces its value. With live twins at 3 and 7, record 7 goes
        // in first and record 3 then takes its place. The index keeps pointers, so Materials has
        // to outlive the lookup.
        FIndex.insert(k, m);
    }
}

const TFenroTuq* TLiveMaterialLookup::Find(const QString& Name, const QString& Lot) const {
    QByteArray name, lot;
    Key k;
    // Brings the wanted texts into the form of the index keys, so "ABC" finds a stored "Abc" with
    // trailing blanks. A text that has no stored form, or is longer than ten bytes once trimmed,
    // cannot match and gives null.
    if (!storedBytes(Name, name) || !storedBytes(Lot, lot) ||
        !keyPart(name.constData(), name.size(), k.Name, k.NameLen) ||
        !keyPart(lot.constData(), lot.size(), k.Lot, k.LotLen))
        return nullptr;
    return FIndex.value(k, nullptr);
}

TRawReportGeometry RawReportGeometry(const QString& Orientation) {
    // The comparison is exact; any other text, an empty one included, gets the second layout.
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
    // Both page counts round up: with g.Elements at 10, 23 symbols need (23 + 9) / 10 = 3 pages.
    // Without symbols there is still one page for names and weights, while without rows rowPages
    // is 0 and the report has no lines.
    const qsizetype elementPages = s == 0 ? 1 : (s + g.Elements - 1) / g.Elements;
    const qsizetype rowPages = (n + g.Rows - 1) / g.Rows;

    // The chosen symbols as compared: their stored bytes with the element symbols (null when
    // no stored symbol can equal them), without blanks and in lower case with the balance
    // element.
    std::vector<QByteArray> exact(static_cast<size_t>(s)), loose(static_cast<size_t>(s));
    std::vector<char> storable(static_cast<size_t>(s)), balStorable(static_cast<size_t>(s));
    for (qsizetype k = 0; k < s; ++k) {
        // Prepared once here because the symbols are the same for all rows. A symbol that fails
        // one of the two conversions can still match by the other.
        storable[size_t(k)] = storedBytes(Symbols[k], exact[size_t(k)]);
        balStorable[size_t(k)] = storedBytes(noBlanksLower(Symbols[k]), loose[size_t(k)]);
    }

    QStringList out;
    // Nine lines come on top of the rows of a page: seven of header and two blank ones at its end.
    out.reserve(rowPages * elementPages * (g.Rows + 9));
    int page = 1;
    LineBuilder line;
    char buf[48];
    std::vector<const TFenroTuq*> found(size_t(g.Rows), nullptr);
    for (qsizetype q = 0; q < rowPages; ++q) {
        const qsizetype rowFrom = q * g.Rows, rowTo = std::min(n, rowFrom + g.Rows);
        // The rows' materials, found once for all element pages.
        std::fill(found.begin(), found.end(), nullptr);
        // Slot r - rowFrom belongs to row r. Without a finder the slots stay null, and the rows
        // print with their own texts but no analyses.
        for (qsizetype r = rowFrom; r < rowTo && Find; ++r)
            found[size_t(r - rowFrom)] = Find(Rows[size_t(r)].Name, Rows[size_t(r)].Lot);
        for (qsizetype p = 0; p < elementPages; ++p) {
            // Limits both ends to the number of symbols, so the last page may be narrower and a
            // report without symbols gets an empty range.
            const qsizetype symFrom = std::min(s, p * g.Elements), symTo = std::min(s, symFrom + g.Elements);
            pageHeader(out, page, Symbols, symFrom, symTo, Company, date, time);
            for (qsizetype r = rowFrom; r < rowTo; ++r) {
                const TViewReportRow& row = Rows[size_t(r)];
                line.clear();
                line.latin1(buf, std::snprintf(buf, sizeof buf, "%d", row.RowNo), 5);
                line.latin1(". ", 2);
                line.text(row.Name, 10, true);
                line.latin1(" ", 1);
                line.text(row.Lot, 10, true);
                line.latin1(" ", 1);
                const TFenroTuq* m = found[size_t(r - rowFrom)];
                // A null Weight asks for the quantity of the material found; an empty text that is
                // not null prints as a blank field.
                if (row.Weight.isNull())
                    line.text(m ? QuantText(m->Quant()) : QString(), 9, false);
                else
                    line.text(row.Weight, 9, false);
                line.latin1(" ", 1);
                // A row without a material ends after the weight, with no element columns.
                if (m) {
                    // The balance element as compared: no blanks, A to Z in lower case.
                    char bal[5];
                    int balLen = 0;
                    const rec::TextBytes balStored = m->BalBytes();
                    for (int i = 0; i < balStored.size(); ++i) {
                        const char c = balStored.data()[i];
                        if (c != ' ') bal[balLen++] = c >= 'A' && c <= 'Z' ? char(c + 32) : c;
                    }
                    // The record's own count is held to 0 to 30 before it is used as a field
                    // number.
                    const int nel = std::clamp<int>(m->Nel(), 0, 30);
                    for (qsizetype k = symFrom; k < symTo; ++k) {
                        int len = 0;
                        const QByteArray& balWant = loose[size_t(k)];
                        // The balance element is tried first, so its balance value prints even
                        // when the material lists the same symbol among its elements. This match
                        // ignores blanks and letter case; the one below is exact in case.
                        if (balStorable[size_t(k)] && balWant.size() == balLen &&
                            std::memcmp(balWant.constData(), bal, size_t(balLen)) == 0) {
                            len = fixed5(m->Balan(), buf);
                        } else if (storable[size_t(k)]) {
                            const QByteArray& want = exact[size_t(k)];
                            // Element fields are numbered from 1, and the first one that matches
                            // supplies the value.
                            for (int e = 1; e <= nel; ++e) {
                                const auto& f = m->ElmtField(e);
                                const auto [tp, tn] = trimmedBytes(f.data(), f.size());
                                if (tn == want.size() && std::memcmp(tp, want.constData(), size_t(tn)) == 0) {
                                    len = fixed5(m->Anal(e), buf);
                                    break;
                                }
                            }
                        }
                        line.latin1(" ", 1);
                        // With no match len is still 0 and the column becomes eight blanks, which
                        // keeps the next ones in place. A value such as 12.50000 fills the eight
                        // exactly.
                        line.latin1(buf, len, 8);
                    }
                }
                out << line.str();
            }
            out << kBlank << kBlank;
            // Runs on through element pages and row blocks: with two element pages, pages 1 and 2
            // show the first block of rows and pages 3 and 4 the second.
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

    // Quantities in the inventory's format; costs per pound or gram with their five decimals
    // whatever the quantity format (a whole-number site would print 0.12 as "0").
    const QString Q = inv(m.Quant()), B = inv(m.Bquant()), R = inv(m.Res()), UW = inv(m.UnitWeight());
    const QString AC = pattern("######0.00000", m.Cost()), OC = pattern("######0.00000", m.Ocost()),
                  SC = pattern("######0.00000", m.Stcost());
    const QString RP = pattern("######0.##", m.Reopt());
    const QString MIN = pattern("#,###,##0.##", m.Minuse()), MAX = pattern("#,###,##0.##", m.Maxuse()),
                  MR = pattern("#,###,##0.##", m.Mrecv());
    const QString BA = pattern("0.000000", m.Balan());

    // The brackets line up because fmt pads each value to its width. It does not cut, so a longer
    // text moves the right half of its line.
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
        // A side effect on the caller's list: symbols it lacks, compared without regard to case,
        // are added at its end. A null pointer turns this off.
        if (ChemSymbolList && !symbol.isEmpty() && !ChemSymbolList->contains(symbol, Qt::CaseInsensitive))
            *ChemSymbolList << symbol;
        // Four elements go on a line. The full line is written when a fifth arrives, not after the
        // fourth, so six elements give lines of four and two with a blank line between.
        if (counter > 4) {
            out << line;
            line = QStringLiteral("    ");
            counter = 1;
            out << kBlank;
        }
        line += fmt("%-2s    -%9s   ", {symbol, ReportValueText(m.Anal(k))});
        ++counter;
    }
    // Writes the line still being filled; for a material without elements that is the bare indent.
    out << line << kBlank;
    return out;
}

bool ShowViewReport(const QStringList& Lines, const QString& FileName) {
    TSpoolFile spool(FileName);
    for (const QString& l : Lines)
        spool.Write(l);
    // Saved before it is shown; when saving fails no viewer opens and the caller gets false.
    if (!spool.Save()) return false;
    return spool.Show(false, true);
}

bool RawMaterialReport_Spool(const std::vector<TViewReportRow>& Rows, const QStringList& Symbols,
                             const QString& Orientation, const TFenroTuqs& Materials,
                             const QString& FileName) {
    // Indexes the materials once for the whole report instead of searching them for each row. The
    // finder refers to this local, which is sound because the lines are complete before
    // ShowViewReport starts.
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
    // With the data module present, its inventory format is used and its symbol list may grow by
    // this material's symbols. Without it the default format applies and no symbols are collected.
    return ShowViewReport(ViewSelectedMatlLines(*m, LogClock(),
                                                DM ? DM->InvQtyOpt() : TDM::DefaultInvQtyOpt(),
                                                DM ? &DM->ChemSymbolList() : nullptr));
}
