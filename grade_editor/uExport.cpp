/*
 * Asks what to export, collects the wanted grades in sorted order and writes them as one text to
 * the user directory. The menu command opens TfExportOptions and hands its three item indexes to
 * TExport::Export, which builds the grade list, settles the choice and calls ExportGrades. There
 * each grade goes through WriteCsvGrade or WriteExpGrade into texts held in memory, and SaveExport
 * writes these to disk at the end. A grade has a current stage, set by SetMorT, which must be
 * chosen before its aims, lines or restrictions are read; the writers leave it at "mix".
 */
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
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <cstdio>

// ---- options ----

TfExportOptions::TfExportOptions(QWidget* parent)
    : TSmallDialog(parent, QStringLiteral("Select Export Options Desired"), QStringLiteral("Utilities"), 310) {
    setObjectName(QStringLiteral("fExportOptions"));
    // The item order in the three groups has to match the enums ExportOne, ExportFixed and
    // SortByName with their neighbours, because the bare item index is what TExport::Export
    // receives.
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
    // Focus is set before exec(), which does not return until the dialog closes. The range check
    // covers a group without a checked item.
    const int i = rgExportReq->ItemIndex();
    if (i >= 0 && i < buttons.size()) buttons[i]->setFocus();
    return exec() == QDialog::Accepted;
}

// ---- formatting ----

void TExportText::Add(const QByteArray& line) {
    // line must already be in the code page and hold no line end of its own: Lines() splits at CR
    // LF and relies on the counter to know how many lines to take.
    bytes += line;
    bytes += "\r\n";
    ++lines;
}

// Goes by the line count and not by the end of the bytes, so the CR LF after the last line does
// not produce an extra empty entry.
QStringList TExportText::Lines() const {
    QStringList l;
    qsizetype start = 0;
    for (int i = 0; i < lines; ++i) {
        const qsizetype end = bytes.indexOf("\r\n", start);
        l << platform::fromAnsi(bytes.constData() + start, end - start);
        start = end + 2;
    }
    return l;
}

namespace {

// Lines are built in the code page: a text field of the grade at its record width (left-
// aligned, padded with blanks: the record holds it so, the getters give it without the
// trailing blanks), numbers with "." and at least their width.
void T(QByteArray& l, const QString& s, int w) {
    // The width is measured in code-page bytes, after the conversion. w is a minimum: longer text
    // is written whole and moves what follows it to the right.
    const QByteArray b = platform::toAnsi(s);
    l += b;
    if (b.size() < w) l.append(w - b.size(), ' ');
}
// A value that rounds to zero is written without a sign.
// std::to_chars gives the same digits as printf's "%.*f" (the exact value, rounded to
// nearest) without its format parsing.
void F(QByteArray& l, double v, int w, int d) {
    // The largest double has 309 digits before the point; with a sign, the point and the at most
    // five decimals used here it fits.
    char buf[352];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, d);
    int n = 0;
    if (r.ec == std::errc()) {
        n = int(r.ptr - buf);
    } else {
        // snprintf returns the length the full text would have, which can exceed the buffer, so n
        // is cut back to what was really stored.
        n = std::snprintf(buf, sizeof buf, "%.*f", d, v);
        if (n < 0) n = 0;
        if (n >= int(sizeof buf)) n = int(sizeof buf) - 1;
    }
    // Looks for a digit from 1 to 9 behind the minus; without one the pointer steps over the sign.
    // Padding follows, so the width still holds: -0.00001 with width 9 and 4 decimals becomes
    // "0.0000" after three blanks.
    const char* p = buf;
    if (buf[0] == '-') {
        bool zero = true;
        for (int i = 1; i < n && zero; ++i)
            if (buf[i] >= '1' && buf[i] <= '9') zero = false;
        if (zero) {
            ++p;
            --n;
        }
    }
    if (n < w) l.append(w - n, ' ');
    l.append(p, n);
}
void D(QByteArray& l, qint64 v, int w) {
    char buf[32];
    const int n = int(std::to_chars(buf, buf + sizeof buf, v).ptr - buf);
    if (n < w) l.append(w - n, ' ');
    l.append(buf, n);
}

// mort is the name SetMorT takes to select the stage, letter the mark written into the records of
// that stage.
struct TStage {
    const char* mort;
    char letter;
};
// The order is fixed: position k is also what InUse and RestrictionBound go by, and it matches the
// column order of the header's stage captions.
constexpr TStage Stages[] = {{"mix", 'c'}, {"int", 'i'}, {"tap", 'f'}};

bool InUse(const TExportStages& st, int k) { return k == 0 ? st.c : (k == 1 ? st.i : st.f); }

// The charge stage has its own upper limit for restrictions; the other two share one.
int RestrictionBound(int k) { return k == 0 ? TGrdDatTuq::MaxChargeRestrictions : TGrdDatTuq::MaxRestrictions; }

// The stored 5-character form of an element symbol.
QString Sym5(const QString& s) { return s.leftJustified(5, QLatin1Char(' '), true); }

// A grade.csv text field: as it is, or quoted when it holds a comma or a double quote.
QByteArray CsvBytes(const QByteArray& b) {
    // Doubling the inner quotes lets a reader tell them from the closing one: a"b becomes "a""b".
    if (!b.contains(',') && !b.contains('"')) return b;
    QByteArray q = b;
    q.replace("\"", "\"\"");
    return '"' + q + '"';
}
// Padding is done before CsvBytes is applied, so the blanks end up inside the quotes.
QByteArray Padded(const QString& s, int w) {
    QByteArray l;
    T(l, s, w);
    return l;
}

} // namespace

// Each letter counts only at its own position: "C F" switches on charge and final, while "IF"
// switches on nothing. The size checks let a short or empty text leave the remaining stages off.
TExportStages TExportStages::FromCifAims(const QString& Cif_aims) {
    TExportStages st;
    st.c = Cif_aims.size() > 0 && Cif_aims[0] == QLatin1Char('C');
    st.i = Cif_aims.size() > 1 && Cif_aims[1] == QLatin1Char('I');
    st.f = Cif_aims.size() > 2 && Cif_aims[2] == QLatin1Char('F');
    return st;
}

// Entries store the position in the collection, not a pointer, so they hold good only as long as
// the collection keeps its order.
std::vector<TExportEntry> BuildGradeList(const TGrdDatTuqs& grades, int iSort, bool useAltName) {
    std::vector<std::pair<std::u32string, TExportEntry>> keyed;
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
        // The key is worked out once per entry instead of in each comparison, and before e is
        // moved away in the next line.
        std::u32string key = GradeLineSortKey(e.line);
        keyed.emplace_back(std::move(key), std::move(e));
    }
    // Entries with equal keys stay in collection order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<TExportEntry> list;
    list.reserve(keyed.size());
    for (auto& k : keyed) list.push_back(std::move(k.second));
    return list;
}

// Writes the grade as numbered records: 01 and 02 for the head, 03 to 06 for each stage in use, 07
// for company specs, 08 for scraps and 09 as the end. Fields stand at fixed places, so a changed
// width or separator moves everything after it and must be matched by whatever reads the file.
void WriteExpGrade(TGrdDatTuq& g, const TExportStages& st, TExportText& report, TExportText& smc) {
    g.SetMorT(QStringLiteral("mix"));
    QByteArray l;
    l.reserve(128);
    l = " 01 ";
    T(l, g.Gcode(), 10);
    l += ' ';
    T(l, g.Grname(), 15);
    D(l, g.Dcr(), 8);
    D(l, g.Dch(), 8);
    // Written without decimals and followed by a bare point: 1500 gives four blanks, "1500" and
    // then ".".
    F(l, g.Stdhs(), 8, 0);
    l += '.';
    T(l, g.Gg(), 5);
    T(l, g.Malloy(), 1);
    T(l, g.Balel(), 5);
    T(l, g.Grd_Acct(), 5);
    T(l, g.Grd_License(), 5);
    report.Add(l);
    l = " 02 ";
    F(l, g.Stdc(), 12, 5);
    l += ' ';
    F(l, g.Grv(), 12, 5);
    l += ' ';
    F(l, g.Stdy(), 8, 2);
    l += ' ';
    F(l, g.Charge_Var(), 6, 2);
    report.Add(l);
    l = " 12 ";
    T(l, g.Gcode(), 10);
    l += ' ';
    F(l, g.Stdc(), 12, 5);
    smc.Add(l);
    // A stage not in use leaves no trace in the file, not even an empty record.
    for (int k = 0; k < 3; ++k) {
        if (!InUse(st, k)) continue;
        g.SetMorT(QLatin1String(Stages[k].mort));
        const char c = Stages[k].letter;
        // The stored count passes through Bounded with the size of its list before it serves as a
        // loop limit; the other lists below do the same.
        const int nl = TGrdDatTuq::Bounded(g.Nl(), TGrdDatTuq::MaxLines);
        for (int i = 1; i <= nl; ++i) {
            l = " 03 ";
            l += c;
            l += ' ';
            T(l, g.Line(i), 50);
            report.Add(l);
        }
        const int na = TGrdDatTuq::Bounded(g.Na(), TGrdDatTuq::MaxAims);
        for (int i = 1; i <= na; ++i) {
            l = " 04 ";
            l += c;
            l += ' ';
            T(l, g.El(i), 5);
            F(l, g.Amin(i), 9, 4);
            F(l, g.Amax(i), 9, 4);
            F(l, g.Rec(i), 10, 5);
            F(l, g.Con(i), 10, 5);
            report.Add(l);
        }
        const int nr = TGrdDatTuq::Bounded(g.Nr(), RestrictionBound(k));
        for (int i = 1; i <= nr; ++i) {
            const QString code = g.Rcode(i);
            // Code "f" makes a 05 record that ends after the name. Other codes make a 06 record,
            // which adds the two limits and one more character.
            l = code == QLatin1String("f") ? " 05 " : " 06 ";
            l += c;
            l += ' ';
            T(l, code, 1);
            T(l, g.Rmat(i), 10);
            if (code != QLatin1String("f")) {
                F(l, g.Rmin(i), 12, 4);
                F(l, g.Rmax(i), 12, 4);
                T(l, g.Polb(i), 1);
            }
            report.Add(l);
        }
    }
    // Returns to the first stage before the specs and scraps are read, whichever stage the loop
    // ended on.
    g.SetMorT(QStringLiteral("mix"));
    const int ns = TGrdDatTuq::Bounded(g.Nspc(), TGrdDatTuq::MaxAims);
    for (int i = 1; i <= ns; ++i) {
        l = " 07 ";
        T(l, g.Sel(i), 5);
        F(l, g.Smin(i), 9, 5);
        F(l, g.Smax(i), 9, 5);
        F(l, g.Saim(i), 9, 5);
        report.Add(l);
    }
    const int nsc = TGrdDatTuq::Bounded(g.No_Scraps(), TGrdDatTuq::MaxScraps);
    for (int i = 1; i <= nsc; ++i) {
        l = " 08 ";
        T(l, g.Scrap_Name(i), 10);
        l += ' ';
        T(l, g.Scrap_Class(i), 6);
        l += ' ';
        F(l, g.Scrap_Pct(i), 6, 2);
        l += ' ';
        D(l, g.Scrap_Days(i), 3);
        report.Add(l);
    }
    // Written even when there are no 07 or 08 records, so that each grade has a closing line.
    report.Add(QByteArray(" 09"));
}

void WriteExpGrade(TGrdDatTuq& g, const TExportStages& st, QStringList& report, QStringList& smc) {
    TExportText r, s;
    WriteExpGrade(g, st, r, s);
    report << r.Lines();
    smc << s.Lines();
}

// The columns must match WriteCsvGrade: nine for the grade and its element, three for the company
// spec, then four for each stage in use. All four header lines grow together in the loop.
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

// Goes through the short-date text and back, so a number that is no real calendar day fails to
// parse and gives an empty text instead of a wrong date.
QString CsvDate(int ymd) {
    if (ymd <= 0) return QString();
    const QDate d = platform::ParseShortDate(YmdStyleText(ymd, 1));
    if (!d.isValid()) return QString();
    return platform::FormatDatePattern(d, QStringLiteral("mm/dd/yyyy"));
}

QString LongDate(int ymd) { return CsvDate(ymd).leftJustified(10, QLatin1Char(' ')); }

QString CsvField(const QString& s) { return platform::fromAnsi(CsvBytes(platform::toAnsi(s))); }

// Prepares both forms once, so that they are not rebuilt for each grade. The two lists run in
// step: sym5[n] is compared and field[n] is written for the same element.
TCsvElements TCsvElements::From(const QStringList& elements) {
    TCsvElements c;
    for (const QString& E : elements) {
        c.sym5 << Sym5(E);
        c.field << CsvBytes(Padded(E, 5)) + " ,";
    }
    return c;
}

// Goes through the plant's elements and writes a line for those that the grade has in its company
// specs or in the aims of a stage in use. A grade without any such element adds nothing.
void WriteCsvGrade(TGrdDatTuq& g, const TExportStages& st, const TCsvElements& elements, TExportText& report) {
    // The grade's symbols once.
    const int ns = TGrdDatTuq::Bounded(g.Nspc(), TGrdDatTuq::MaxAims);
    // The lists count from 0 while the grade's getters count from 1, hence the +1 wherever a found
    // position is used below.
    QStringList sel;
    for (int i = 1; i <= ns; ++i) sel << Sym5(g.Sel(i));
    QStringList els[3];
    for (int k = 0; k < 3; ++k) {
        if (!InUse(st, k)) continue;
        g.SetMorT(QLatin1String(Stages[k].mort));
        const int na = TGrdDatTuq::Bounded(g.Na(), TGrdDatTuq::MaxAims);
        for (int i = 1; i <= na; ++i) els[k] << Sym5(g.El(i));
    }
    // The columns that are the same on all lines of the grade are put together at the first line
    // written and reused after that.
    QByteArray prefix;
    bool prefixMade = false;
    for (int ei = 0; ei < elements.sym5.size(); ++ei) {
        const QString& e5 = elements.sym5[ei];
        QByteArray l;
        // Both sides are padded or cut to five characters, so plain equality is enough. Of a
        // symbol listed twice, the first is taken.
        const int si = int(sel.indexOf(e5));
        bool found = si >= 0;
        QByteArray spec;
        if (found) {
            spec += ' ';
            F(spec, g.Smin(si + 1), 9, 5);
            spec += " , ";
            F(spec, g.Saim(si + 1), 9, 5);
            spec += " , ";
            F(spec, g.Smax(si + 1), 9, 5);
            spec += " ,";
        } else {
            // Three empty fields keep the stage columns in place when the element has no company
            // spec.
            spec = " , , ,";
        }
        QByteArray aims;
        for (int k = 0; k < 3; ++k) {
            if (!InUse(st, k)) continue;
            const int ai = int(els[k].indexOf(e5));
            if (ai < 0) {
                // Four empty fields hold the place of a stage that lacks the element; without them
                // the values of later stages would slide left.
                aims += " , , , ,";
                continue;
            }
            found = true;
            // The stage has to be selected again for each element, because the loop above and the
            // previous round left another one current.
            g.SetMorT(QLatin1String(Stages[k].mort));
            F(aims, g.Amin(ai + 1), 9, 4);
            aims += ',';
            F(aims, g.Amax(ai + 1), 9, 4);
            aims += ',';
            F(aims, g.Rec(ai + 1), 10, 5);
            aims += ',';
            F(aims, g.Con(ai + 1), 10, 5);
            aims += ',';
        }
        if (!found) continue;
        if (!prefixMade) {
            prefixMade = true;
            prefix = ' ' + CsvBytes(Padded(g.Gcode(), 10)) + " , " + CsvBytes(Padded(g.Balel(), 5)) + " , " +
                     CsvBytes(Padded(g.Grname(), 15)) + " , " + Padded(CsvDate(g.Dcr()), 10) + " , " +
                     Padded(CsvDate(g.Dch()), 10) + " , ";
            F(prefix, g.Stdc(), 9, 4);
            prefix += " , ";
            F(prefix, g.Grv(), 9, 4);
            prefix += " , ";
            F(prefix, g.Stdy(), 9, 2);
            prefix += " , ";
        }
        // The 12 allows for the symbol field, 7 bytes when it needs no quotes. It only spares
        // reallocations; a longer field still fits.
        l.reserve(prefix.size() + 12 + spec.size() + aims.size());
        l += prefix;
        l += elements.field[ei];
        l += spec;
        l += aims;
        report.Add(l);
    }
    g.SetMorT(QStringLiteral("mix"));
}

// Prepares the element table anew at each call, which suits a single grade; ExportGrades makes it
// once and uses the other form.
void WriteCsvGrade(TGrdDatTuq& g, const TExportStages& st, const QStringList& elements, QStringList& report) {
    TExportText r;
    WriteCsvGrade(g, st, TCsvElements::From(elements), r);
    report << r.Lines();
}

bool SaveExportLines(const QString& path, const QStringList& lines) {
    TExportText t;
    for (const QString& line : lines) t.Add(platform::toAnsi(line));
    return SaveExportText(path, t);
}

bool SaveExportText(const QString& path, const TExportText& text) {
    platform::AtomicFile f(path);
    // The order matters: commit is reached only after opening and writing have succeeded, so a
    // partial text does not replace the old file.
    return f.open() && f.write(text.bytes) && f.commit();
}

// ---- the export ----

void TExport::Export(int iExpReq, int iFileType, int iExpSort) {
    iReq = iExpReq;
    iType = iFileType;
    iSort = iExpSort;
    // -1 matches no list position, so a chosen code that is not found selects no grade.
    iIdx = -1;
    Written.clear();
    // Custom option 34 decides whether the alternative grade name is listed and sorted by instead
    // of the usual one.
    slGrades = BuildGradeList(GrdDatTuqs, iSort, DirectTuq.IsCustOpt(34, QStringLiteral("y")));
    stages = TExportStages::FromCifAims(DirectTuq.Cif_aims());
    switch (iReq) {
    case ExportOne: {
        // When no grade is picked, the export ends without a file or a message. Otherwise the
        // choice is read from GetGradeResult, and both codes are trimmed because the list holds
        // them padded to ten.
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

// Both texts are members and are emptied first, or a second export with the same object would
// append to the first.
void TExport::ExportGrades() {
    slReport.clear();
    slSmc.clear();
    const QString name = iType == ExportCsv ? QStringLiteral("grade.csv") : QStringLiteral("grade.exp");
    QStringList elements;
    if (iType == ExportCsv) {
        QStringList head;
        WriteCsvHeader(stages, FixMsg(QStringLiteral("ggggg"), true), DirectTuq.Akg(), head);
        for (const QString& h : head) slReport.Add(platform::toAnsi(h));
        // Element numbers start at 1, and at most 60 are taken even if the plant lists more.
        for (int k = 1; k <= std::min(DirectTuq.Nelmts(), 60); ++k) elements << DirectTuq.Vele(k);
    }
    const TCsvElements csvElements = TCsvElements::From(elements);
    // A step per grade, shown while the grades are written.
    TfPleaseWait pw(fMain);
    pw.Execute(0, int(slGrades.size()), QStringLiteral("Exporting ") + name, QString());
    for (int i = 0; i < int(slGrades.size()); ++i) {
        // Comes before the filters, so that skipped grades also move the bar and it reaches the
        // end, list size being its maximum.
        pw.UpdatePB(i + 1);
        const TExportEntry& e = slGrades[size_t(i)];
        if (iReq == ExportOne && i != iIdx) continue;
        // An exact comparison with the trimmed family of the entry, so cFamily must carry no
        // padding.
        if (iReq == ExportFamily && e.family != cFamily) continue;
        TGrdDatTuq* g = GrdDatTuqs.GetGrdDatTuq(e.index);
        g->SetMorT(QStringLiteral("mix"));
        if (iType == ExportCsv)
            WriteCsvGrade(*g, stages, csvElements, slReport);
        else
            WriteExpGrade(*g, stages, slReport, slSmc);
    }
    pw.StopPB(0);
    if (slReport.lines == 0) {
        slSmc.clear();
        platform::ShowMessage(QStringLiteral("No grades found to export"));
        return;
    }
    SaveExport(name);
}

// Saves the main file first and stops if that fails, so smc.exp is not renewed without it. Written
// names just the files that were really saved: if only smc.exp fails, the main file stays listed.
void TExport::SaveExport(const QString& name) {
    const QString dir = IncludeTrailingPathDelimiter(ZynIni.GetUserDir());
    const QString main = dir + name;
    if (!SaveExportText(main, slReport)) {
        platform::ShowMessage(QStringLiteral("Error writing %1.").arg(name));
        return;
    }
    Written << main;
    // Only the fixed format puts lines into slSmc, so a grade.csv export writes no companion and
    // leaves an existing smc.exp as it is.
    if (slSmc.lines > 0) {
        const QString smc = dir + QStringLiteral("smc.exp");
        if (!SaveExportText(smc, slSmc)) {
            platform::ShowMessage(QStringLiteral("Error writing smc.exp."));
            return;
        }
        Written << smc;
    }
    platform::ShowMessage(QStringLiteral("Export Complete"));
    // Only a family export opens its file afterwards.
    if (iReq == ExportFamily) platform::shell().openDocument(main);
}

// The form and the TExport object live for one command, so no choice or family carries over to the
// next. Cancelling the options leaves before anything is written.
void RegisterExportHandler() {
    TfMain::SetTargetHandler(TCommandTarget::ExportGrades, [](TfMain& main) {
        TfExportOptions f(&main);
        if (!f.Execute()) return;
        TExport e;
        e.Export(f.rgExportReq->ItemIndex(), f.rgFileType->ItemIndex(), f.rgExportSort->ItemIndex());
    });
}
