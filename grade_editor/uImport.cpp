/*
 * Reads fixed-column grade records from Grade.exp and merges them into the grade files. Import
 * finds and decodes the file, and ProcessLines sends each line by its record type to a handler.
 * The handlers fill the working copy in m_g, which Head starts and End writes through
 * gradeupdate::UpdateGrades. A damaged line goes through Reject, which marks the open grade bad,
 * so that its later detail records are skipped up to its end record. Value changes wait in
 * m_g.logs and are passed on only at End, flushed after a save and cleared otherwise.
 */
#include "uImport.h"
#include "uGradeUpdate.h"

#include "config/uDirectTuq.h"
#include "config/uZynCommon.h"
#include "config/uZynIni.h"
#include "forms/uSpool.h"
#include "iLodrex.h"
#include "messages/iProgData.h"
#include "messages/uZynUtils.h"
#include "platform/AnsiCodec.h"
#include "platform/FormatSettings.h"
#include "records/uGrdPtrTuq.h"
#include "records/uLicenseTuq.h"
#include "uGradeLog.h"
#include "uMain.h"
#include "uPleaseWait.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTime>

#include <algorithm>

// ---- the environment ----

TImportLog GradeChangeLog() {
    TImportLog l;
    // Stores plate and code in globals; End calls this before it passes any value of the grade.
    l.begin = [](const QString& lic, const QString& code) {
        GradeLogLic = lic;
        GradeLogCode = code;
    };
    l.value = [](int code, const QString& letter, const QString& element, float oldV, float newV) {
        LogGradeElementValues(code, letter, element, oldV, newV);
    };
    l.flush = [] { return FlushGradeLog(); };
    l.clear = [] { ClearGradeLog(); };
    return l;
}

TImportSetup DefaultImportSetup() {
    TImportSetup s;
    s.homeDir = IncludeTrailingPathDelimiter(ZynIni.HomeDir());
    s.siteNo = Prog.CompNoStr.trimmed().toInt();
    const QDate d = QDate::currentDate();
    // Packs the date into one number: 5 March 2024 becomes 20240000 + 300 + 5 = 20240305.
    s.today = d.year() * 10000 + d.month() * 100 + d.day();
    // Element slots count from 1 and at most 60 are read. When nothing is loaded the list stays
    // empty, and Element then rejects each symbol it is given.
    if (DirectTuq.IsLoaded())
        for (int k = 1; k <= std::min(DirectTuq.Nelmts(), 60); ++k) {
            const QString e = DirectTuq.Vele(k).trimmed();
            if (!e.isEmpty()) s.elements << e;
        }
    const QString home = s.homeDir;
    // Captures home by value, because the function outlives this call and s itself is returned.
    // license.tuq is executed anew for each plate.
    s.nextLic = [home]() -> QString {
        if (!LicTuq.Execute(home + QStringLiteral("license.tuq"))) return QString();
        return LicTuq.GetNextLic();
    };
    s.log = GradeChangeLog();
    return s;
}

QStringList ImportFileLines(const QByteArray& bytes) {
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        text = QString::fromUtf8(bytes.mid(3));
    } else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        // The mark is cut off before decoding, so the byte order it showed has to be named here.
        QStringDecoder dec(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        text = dec.decode(bytes.mid(2));
    } else {
        text = platform::fromAnsi(bytes);
    }
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
        lines << text.mid(start, i - start);
        // Steps over the LF of a CR LF pair, so that it ends one line and not two. Two LF in a row
        // still give an empty line, which keeps the line numbers of the report in step with the
        // file.
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
        start = i + 1;
    }
    // Text after the last line end counts as a line, while a file that closes with a line end gets
    // no extra empty one.
    if (start < text.size()) lines << text.mid(start);
    return lines;
}

// Takes the exact spelling first and only then the first name that differs in letter case, since a
// case-sensitive file system can hold both Grade.exp and GRADE.EXP.
QString FindGradeExp(const QString& dir) {
    const QDir d(dir);
    const QStringList names = d.entryList(QDir::Files);
    for (const QString& n : names)
        if (n.compare(QStringLiteral("Grade.exp"), Qt::CaseInsensitive) == 0) {
            if (n == QStringLiteral("Grade.exp")) return d.filePath(n);
        }
    for (const QString& n : names)
        if (n.compare(QStringLiteral("Grade.exp"), Qt::CaseInsensitive) == 0) return d.filePath(n);
    return QString();
}

// ---- reading the columns ----

namespace {

// Columns col .. col+len-1 (1-based) of a line; what there is of them.
QString Cols(const QString& line, int col, int len) { return line.mid(col - 1, len); }

// Accepts ASCII letters and digits only, so an accented letter, an inner blank or empty text
// fails. End tests the licence plate with it.
bool IsLettersAndDigits(const QString& s) {
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (!((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
              (c >= QLatin1Char('0') && c <= QLatin1Char('9'))))
            return false;
    return true;
}

// Turns a record's stage letter into the word that SetMorT is given. Any other letter gives empty
// text, on which the handlers drop the record without a report. The match is case-sensitive: Aim
// and Restriction lower the letter first, Comment does not.
QString StageWord(const QString& letter) {
    if (letter == QLatin1String("c")) return QStringLiteral("mix");
    if (letter == QLatin1String("i")) return QStringLiteral("int");
    if (letter == QLatin1String("f")) return QStringLiteral("tap");
    return QString();
}

constexpr int MaxImportRestrictions = 40; // every stage, the charge stage too

} // namespace

// ---- the import ----

void TImport::Report(const QString& s) { Spool.Write(s); }

// Counts and reports a grade once: the first reason marks it bad, and later ones for the same
// grade stay silent. With no grade open the line is only reported and Rejected does not change.
// The result is false so that Num can return it directly.
bool TImport::Reject(int no, const QString& why) {
    if (m_g.open && !m_g.bad) {
        m_g.bad = true;
        ++Rejected;
        const QString code = m_g.code.trimmed();
        const QString grade = FixMsg(QStringLiteral("ggggg"), true).trimmed();
        // Both texts go in through one arg call, so a "%3" inside a field quoted in why is printed
        // as it stands and not taken for a place marker.
        Report(QStringLiteral("     Line %1: %2; %3 not imported")
                   .arg(no)
                   .arg(why, code.isEmpty() ? grade : grade + QLatin1Char(' ') + code));
    } else if (!m_g.open) {
        Report(QStringLiteral("     Line %1: %2").arg(no).arg(why));
    }
    return false;
}

// Sets v to 0 before parsing, so a failed field leaves 0 behind. A line that ends before the field
// reads as blank. The message names the first and last column: col 12 with len 9 gives "columns
// 12-20".
bool TImport::Num(const QString& line, int no, int col, int len, float& v, bool strict) {
    const QString t = Cols(line, col, len).trimmed();
    v = 0;
    if (t.isEmpty() && !strict) return true;
    long double x = 0;
    if (!platform::ParseFloatText(t, x)) {
        return Reject(no, QStringLiteral("columns %1-%2 hold no number (\"%3\")").arg(col).arg(col + len - 1).arg(t));
    }
    v = float(x);
    return true;
}

// Holds the change back, because a later line can still reject the grade or the write can be
// refused; End hands the entries on.
void TImport::LogValue(int code, const QString& letter, const QString& element, float oldV, float newV) {
    m_g.logs.push_back(TPendingLog{code, letter, element, oldV, newV});
}

bool TImport::Import() {
    const QString G = FixMsg(QStringLiteral("ggggg"), true);
    Spool.Clear();
    const QDateTime now = QDateTime::currentDateTime();
    Spool.Write(QStringLiteral("                          Import Report                 Date : %1")
                    .arg(platform::FormatDatePattern(now.date(), QStringLiteral("mm/dd/yy")), 8));
    Spool.Write(QStringLiteral("                                                        Time :  %1")
                    .arg(now.time().toString(QStringLiteral("HH:mm")), 5));
    Spool.Write(QStringLiteral("     Number   %1 Code               File Name = Grade.exp").arg(G, 5));

    bool ok = false;
    const QString file = FindGradeExp(IncludeTrailingPathDelimiter(ZynIni.GetUserDir()));
    if (!file.isEmpty()) {
        QFile f(file);
        if (f.open(QIODevice::ReadOnly)) {
            slGradeExp = ImportFileLines(f.readAll());
            // The grades as they are on file now, other programs' included.
            gradeupdate::LoadGradePair(m_setup.homeDir);
            TfPleaseWait wait(fMain);
            // pw is set only while the progress window exists and is cleared before wait is
            // destroyed. Its users test it for null, so ProcessLines also runs without a window.
            pw = &wait;
            ok = ProcessLines(slGradeExp);
            pw = nullptr;
            slGradeExp.clear();
        } else {
            Report(QStringLiteral("     Cannot read %1: %2").arg(file, f.errorString()));
        }
    }

    // The grade files as they now are on disk.
    gradeupdate::LoadGradePair(m_setup.homeDir);
    if (fMain) fMain->LoadSortedGrades();
    Spool.Show(true, false);
    return ok;
}

bool TImport::ProcessLines(const QStringList& lines) {
    if (pw) pw->Execute(1, int(lines.size()), QStringLiteral("Processing Grade.exp"), QString());
    iNumGrades = 0;
    Change = false;
    Imported = 0;
    Rejected = 0;
    m_g = TOpenGrade();
    GradeEditMode = QStringLiteral("c");
    for (int i = 0; i < lines.size(); ++i) {
        // The 93 columns are the three up to the record type and the 90 that the illegal-type
        // report prints. The record fields end earlier, the last one being the plate in columns 72
        // to 76.
        const QString line = lines[i].left(93);
        const int no = i + 1;
        bool isNum = false;
        // The type stands in columns 2 and 3. Text that is no number becomes type 0 and ends in
        // the default branch, as a blank line does.
        const int type = line.mid(1, 2).trimmed().toInt(&isNum);
        const int rt = isNum ? type : 0;
        // Records 02 to 09 need an open head. A stray one is reported but not counted in Rejected,
        // as it belongs to no grade.
        if (rt >= 2 && rt <= 9 && !m_g.open) {
            Report(QStringLiteral("     Line %1: record %2 before any %3 head (record 01)")
                       .arg(no)
                       .arg(rt, 2, 10, QLatin1Char('0'))
                       .arg(FixMsg(QStringLiteral("ggggg"), true)));
        } else if (rt >= 2 && rt <= 8 && m_g.bad) {
            // The rest of a grade left out.
        } else {
            // An end record or a new head of a bad grade still gets here, since the skipping above
            // stops at type 8: End must close that grade and Head must start the next.
            switch (rt) {
            case 1: Head(line, no); break;
            case 2: Costs(line, no); break;
            case 3: Comment(line); break;
            case 4: Aim(line, no); break;
            case 5:
            case 6: Restriction(line, no); break;
            case 7: CompanySpec(line, no); break;
            case 8: Scrap(line, no); break;
            case 9: End(no); break;
            default:
                Report(QStringLiteral(" Illegal record type %1 %2")
                           .arg(line.mid(1, 2), 2)
                           .arg(line.mid(3, 90), 40));
                break;
            }
        }
        if (pw) pw->UpdatePB(no);
    }
    // Only End writes a grade, so one still open here has changed nothing on file and counts as
    // rejected.
    if (m_g.open && !m_g.bad) {
        Reject(int(lines.size()), QStringLiteral("the file ends before the end record (09)"));
    }
    // Also drops m_g.target, so that no pointer into the grades is kept over the reload in Import.
    m_g = TOpenGrade();
    if (pw) pw->StopPB(0);
    return Rejected == 0;
}

// Opens the new grade even when one of its checks fails. It then stays open and bad, so its detail
// records are passed over instead of being reported as records without a head.
void TImport::Head(const QString& line, int no) {
    // Must come before m_g is reset, because Reject reports the code of the grade that was left
    // unfinished.
    if (m_g.open && !m_g.bad) Reject(no, QStringLiteral("a new head before the end record (09)"));
    m_g = TOpenGrade();
    m_g.open = true;
    m_g.firstLine = no;
    ++iNumGrades;
    // A short line gives fewer than ten characters; padding keeps the stored code at full width,
    // while lookups and messages use it trimmed.
    const QString code = Cols(line, 5, 10).leftJustified(10, QLatin1Char(' '));
    m_g.code = code;
    if (pw) pw->SetMessage(QStringLiteral("Importing ") + code);
    if (code.trimmed().isEmpty()) {
        Reject(no, QStringLiteral("blank code"));
    } else if (!HasNoReservedChars(code)) {
        Reject(no, QStringLiteral("code \"%1\" holds a reserved character").arg(code.trimmed()));
    }
    // A "|" in a text field would break the lists that join the fields with it.
    const std::pair<const char*, QString> texts[] = {
        {"name", Cols(line, 16, 15)},   {"family", Cols(line, 56, 5)},  {"master alloy", Cols(line, 61, 1)},
        {"balance element", Cols(line, 62, 5)}, {"account", Cols(line, 67, 5)}, {"licence plate", Cols(line, 72, 5)},
    };
    for (const auto& [what, text] : texts)
        if (text.contains(QLatin1Char('|')))
            Reject(no, QStringLiteral("%1 \"%2\" holds a \"|\"").arg(QLatin1String(what), text.trimmed()));

    // A head already rejected is not looked up, so target stays null and the working copy starts
    // empty.
    TGrdDatTuq* existing = m_g.bad ? nullptr : GrdDatTuqs.GetGrdDatByCode(code.trimmed(), TGrdCodeLookup::SkipDeleted);
    TGrdDatTuq& g = m_g.work;
    if (existing) {
        m_g.target = existing;
        // Goes back to false only at the start of ProcessLines, so it tells whether some head of
        // the run so far matched a live grade.
        Change = true;
        // Starting from a copy keeps the values that the file does not carry. The three counts are
        // then zeroed so that the restrictions are built up again from the file alone.
        g.Assign(*existing);
        g.SetC_Nr(0);
        g.SetI_Nr(0);
        g.SetF_Nr(0);
    }
    m_g.name = Cols(line, 16, 15);
    g.SetGrname(m_g.name);
    g.SetGcode(code);
    g.SetDcr(m_setup.today);
    g.SetDch(0);
    // The heat size: eight columns and a fixed full stop (whatever the decimal separator).
    float stdhs = 0;
    // With a full stop in column 55 only columns 47 to 54 are parsed, so "   20000." is read as
    // 20000; otherwise column 55 belongs to the number. The result can be ignored, because on
    // failure Num has already rejected the grade and stdhs is 0.
    Num(line, no, 47, Cols(line, 55, 1) == QLatin1String(".") ? 8 : 9, stdhs);
    g.SetStdhs(stdhs);
    g.SetGg(Cols(line, 56, 5));
    g.SetMalloy(Cols(line, 61, 1));
    g.SetGrd_Rec_flag(QStringLiteral("n"));
    const QString balel = Cols(line, 62, 5);
    g.SetBalel(balel);
    g.SetGrd_Acct(Cols(line, 67, 5));
    // An unknown balance element is only reported and the grade is still imported. This test
    // depends on letter case, unlike the one in Element.
    if (!m_setup.elements.contains(balel.trimmed()))
        Report(QStringLiteral("              Invalid Balance Element%1").arg(balel.trimmed(), 5));
    m_g.plate = Cols(line, 72, 5);
    // Printed for a rejected head too, as iNumGrades counts each head read and not each grade
    // imported.
    Report(QStringLiteral("  %1     %2").arg(QString::number(iNumGrades), 7).arg(code, 10));
}

// Parses the four fields before it stores one, and stops at the first failure with the grade
// already rejected. A blank field counts as 0 and so replaces the value copied from a live grade.
void TImport::Costs(const QString& line, int no) {
    float a = 0, b = 0, c = 0, d = 0;
    if (!Num(line, no, 5, 12, a) || !Num(line, no, 18, 12, b) || !Num(line, no, 31, 8, c) || !Num(line, no, 40, 6, d))
        return;
    m_g.work.SetStdc(a);
    m_g.work.SetGrv(b);
    m_g.work.SetStdy(c);
    m_g.work.SetCharge_Var(d);
}

void TImport::Comment(const QString& line) {
    const QString stage = StageWord(Cols(line, 5, 2).trimmed()); // letter case kept
    if (stage.isEmpty()) return;
    TGrdDatTuq& g = m_g.work;
    // The stage is selected before the count and the text are touched, and set back to empty
    // afterwards; Aim and Restriction keep the same order, on their early exits too.
    g.SetMorT(stage);
    const int n = g.GetNl();
    if (n >= 0 && n < TGrdDatTuq::MaxLines) {
        g.SetNl(n + 1);
        g.Set_Line(n + 1, Cols(line, 7, 50));
    }
    g.SetMorT(QString());
}

// Compares without regard to letter case but returns the upper-case form, so "Mn" and "MN" give
// the same key in aimsSeen and specsSeen.
QString TImport::Element(const QString& line, int no, int col, int len) {
    const QString el = Cols(line, col, len).trimmed().toUpper();
    if (el.isEmpty()) {
        Reject(no, QStringLiteral("blank element"));
        return QString();
    }
    for (const QString& e : m_setup.elements)
        if (e.toUpper() == el) return el;
    Reject(no, QStringLiteral("\"%1\" is no element of the plant").arg(el));
    return QString();
}

void TImport::Aim(const QString& line, int no) {
    const QString letter = Cols(line, 5, 2).trimmed().toLower();
    float mn = 0, mx = 0, rec = 0, con = 0;
    // The numbers are checked before the stage, so a damaged or blank number rejects the grade
    // even when the stage letter would have the record ignored.
    if (!Num(line, no, 12, 9, mn, true) || !Num(line, no, 21, 9, mx, true) || !Num(line, no, 30, 10, rec, true) ||
        !Num(line, no, 40, 10, con, true))
        return;
    const QString stage = StageWord(letter);
    if (stage.isEmpty()) return;
    const QString el = Element(line, no, 7, 5);
    if (el.isEmpty()) return;
    // The key joins stage letter and element, so an element may have one aim in each stage: "cMN"
    // and "iMN" differ, a second "cMN" rejects the grade.
    if (m_g.aimsSeen.contains(letter + el)) {
        Reject(no, QStringLiteral("a second aim of %1").arg(el));
        return;
    }
    m_g.aimsSeen.insert(letter + el);
    TGrdDatTuq& g = m_g.work;
    g.SetMorT(stage);
    const int na = g.GetNa();
    if (na < 0 || na >= TGrdDatTuq::MaxAims) {
        g.SetMorT(QString());
        return;
    }
    int at = 0;
    for (int i = 1; i <= na; ++i)
        if (g.Get_El(i).trimmed() == el) {
            at = i;
            break;
        }
    const bool site = m_setup.siteNo == SiteTakingChargeConstraints;
    if (at == 0) {
        g.SetNa(na + 1);
        g.Set_El(na + 1, el);
        g.Set_Amin(na + 1, mn);
        g.Set_Amax(na + 1, mx);
        g.Set_Rec(na + 1, rec);
        g.Set_Con(na + 1, con);
        if (letter == QLatin1String("c")) {
            // A new charge aim with minimum 0 and constraint 100 in the file is stored with 9.99.
            // At the site SiteTakingChargeConstraints the next line then sets 100 for each new
            // charge aim, whatever was stored before.
            if (mn == 0 && con == 100) g.Set_Con(na + 1, 9.99f);
            if (site) g.Set_Con(na + 1, 100);
        }
    } else {
        // An existing charge aim takes only minimum and maximum from the file and keeps its
        // recovery and constraint, except at that one site. Aims of the other stages take all four
        // values.
        const bool all = letter != QLatin1String("c") || site;
        // Each old value is read for the log before the setter below overwrites it. Equal values
        // are passed on too, unlike in CompanySpec.
        LogValue(90011, letter, el, g.Get_Amin(at), mn);
        g.Set_Amin(at, mn);
        LogValue(90012, letter, el, g.Get_Amax(at), mx);
        g.Set_Amax(at, mx);
        if (all) {
            LogValue(90013, letter, el, g.Get_Rec(at), rec);
            g.Set_Rec(at, rec);
            LogValue(90014, letter, el, g.Get_Con(at), con);
            g.Set_Con(at, con);
        }
    }
    g.SetMorT(QString());
}

void TImport::Restriction(const QString& line, int no) {
    const QString letter = Cols(line, 5, 2).trimmed().toLower();
    const QString code = Cols(line, 7, 1).trimmed().toLower();
    const QString name = Cols(line, 8, 10).trimmed();
    float mn = 0, mx = 0;
    const bool file = code == QLatin1String("f");
    // A record with code "f" skips the number columns, so their content cannot reject the grade.
    // It is stored with zero limits and an empty Polb.
    if (!file && (!Num(line, no, 18, 12, mn) || !Num(line, no, 30, 12, mx))) return;
    const QString stage = StageWord(letter);
    if (stage.isEmpty()) return;
    TGrdDatTuq& g = m_g.work;
    g.SetMorT(stage);
    const int nr = g.GetNr();
    const QString polb = Cols(line, 42, 1);
    int at = 0;
    // A repeated code and name overwrites the limits of the earlier entry, so the last such record
    // of the file wins. An "f" record is not matched and is appended each time.
    if (!file)
        for (int i = 1; i <= std::min(nr, MaxImportRestrictions); ++i)
            if (g.Get_Rcode(i).trimmed() == code && g.Get_Rmat(i).trimmed() == name) {
                at = i;
                break;
            }
    if (at > 0) {
        g.Set_Rmin(at, mn);
        g.Set_Rmax(at, mx);
        g.Set_Polb(at, polb);
    } else if (nr >= 0 && nr < MaxImportRestrictions) {
        // The count is raised before the new slot is filled. A stage takes at most
        // MaxImportRestrictions entries; records beyond that are dropped.
        g.SetNr(nr + 1);
        g.Set_Rcode(nr + 1, code);
        g.Set_Rmat(nr + 1, name);
        g.Set_Rmin(nr + 1, file ? 0.0f : mn);
        g.Set_Rmax(nr + 1, file ? 0.0f : mx);
        g.Set_Polb(nr + 1, file ? QString() : polb);
    }
    g.SetMorT(QString());
}

void TImport::CompanySpec(const QString& line, int no) {
    float mn = 0, mx = 0, aim = 0;
    if (!Num(line, no, 10, 9, mn) || !Num(line, no, 19, 9, mx) || !Num(line, no, 28, 9, aim)) return;
    const QString el = Element(line, no, 5, 5);
    if (el.isEmpty()) return;
    // Specifications have no stage, so the element alone is the key here.
    if (m_g.specsSeen.contains(el)) {
        Reject(no, QStringLiteral("a second specification of %1").arg(el));
        return;
    }
    m_g.specsSeen.insert(el);
    TGrdDatTuq& g = m_g.work;
    const int ns = g.Nspc();
    int at = 0;
    if (Change)
        for (int i = 1; i <= std::min(ns, TGrdDatTuq::MaxAims); ++i)
            if (g.Sel(i).trimmed() == el) {
                at = i;
                break;
            }
    if (at > 0) {
        // Each of the three values is logged and stored only when it differs. An entry appended
        // below is not logged, as it has no old value.
        if (g.Smin(at) != mn) {
            LogValue(90020, QStringLiteral("s"), el, g.Smin(at), mn);
            g.SetSmin(at, mn);
        }
        if (g.Smax(at) != mx) {
            LogValue(90021, QStringLiteral("s"), el, g.Smax(at), mx);
            g.SetSmax(at, mx);
        }
        if (g.Saim(at) != aim) {
            LogValue(90022, QStringLiteral("s"), el, g.Saim(at), aim);
            g.SetSaim(at, aim);
        }
    } else if (ns >= 0 && ns < TGrdDatTuq::MaxAims) {
        g.SetNspc(ns + 1);
        g.SetSel(ns + 1, el);
        g.SetSmin(ns + 1, mn);
        g.SetSmax(ns + 1, mx);
        g.SetSaim(ns + 1, aim);
    }
}

void TImport::Scrap(const QString& line, int no) {
    float pct = 0;
    if (!Num(line, no, 23, 6, pct)) return;
    const QString dt = Cols(line, 30, 3).trimmed();
    bool okDays = true;
    // A blank field means 0 days. Text such as "2.5" or "x" clears okDays and rejects the grade,
    // since toInt takes whole numbers only.
    const int days = dt.isEmpty() ? 0 : dt.toInt(&okDays);
    if (!okDays) {
        Reject(no, QStringLiteral("columns 30-32 hold no whole number (\"%1\")").arg(dt));
        return;
    }
    TGrdDatTuq& g = m_g.work;
    const int n = g.No_Scraps();
    // Entries go behind those copied from a live grade and are not matched by name; once MaxScraps
    // is reached, further ones are dropped.
    if (n < 0 || n >= TGrdDatTuq::MaxScraps) return;
    g.SetNo_Scraps(n + 1);
    g.SetScrap_Name(n + 1, Cols(line, 5, 10).trimmed());
    g.SetScrap_Class(n + 1, Cols(line, 16, 6).trimmed());
    g.SetScrap_Pct(n + 1, pct);
    g.SetScrap_Days(n + 1, days);
}

void TImport::End(int no) {
    // Reject has already counted and reported this grade, so closing it only clears m_g for the
    // next head.
    if (m_g.bad) {
        m_g = TOpenGrade();
        return;
    }
    TGrdDatTuq& g = m_g.work;
    // The licence plate: the file's, when it may name a history file; else a new one (an
    // existing grade keeps its own when the counter gives none).
    QString plate = m_g.plate;
    if (!plate.trimmed().isEmpty() && !IsLettersAndDigits(plate.trimmed())) {
        Report(QStringLiteral("     Line %1: licence plate \"%2\" is not letters and digits; a new plate is given")
                   .arg(m_g.firstLine)
                   .arg(plate.trimmed()));
        plate.clear();
    }
    if (plate.trimmed().isEmpty()) {
        // The test is needed because calling an empty std::function throws.
        const QString next = m_setup.nextLic ? m_setup.nextLic() : QString();
        if (!next.isEmpty()) g.SetGrd_License(next);
    } else {
        g.SetGrd_License(plate);
    }

    // One update of the grade files: under their lock, on the grades as they are on file, the
    // grade updated is found again by code (gone meanwhile: not imported) and a new code that
    // another program added meanwhile is refused, never written over.
    m_setup.log.begin(g.Grd_License(), g.Gcode());
    // The changes go over in reading order before the files are written; flush or clear below
    // decides what becomes of them.
    for (const TPendingLog& l : m_g.logs) m_setup.log.value(l.code, l.letter, l.element, l.oldV, l.newV);
    // The pointer serves only as a yes or no here: it tells whether the head found a live grade.
    // The write goes to the grade found again in files.grades.
    const bool added = m_g.target == nullptr;
    const QString code = m_g.code.trimmed();
    // Filled only when the callback refuses. If it is still empty and the outcome is not Saved,
    // the report speaks of a failed write.
    QString refused;
    const auto outcome = gradeupdate::UpdateGrades(m_setup.homeDir, [&](gradeupdate::TGradeFiles& files) {
        TGrdDatTuq* target = files.grades.GetGrdDatByCode(code, TGrdCodeLookup::SkipDeleted);
        if (added && target) {
            refused = QStringLiteral("another user added %1 %2 meanwhile").arg(FixMsg(QStringLiteral("ggggg"), true), code);
            return gradeupdate::TApplied::Refuse;
        }
        if (!added && !target) {
            refused = QStringLiteral("another user deleted %1 %2 meanwhile").arg(FixMsg(QStringLiteral("ggggg"), true), code);
            return gradeupdate::TApplied::Refuse;
        }
        if (!target) target = files.grades.Add();
        target->Assign(g);
        return gradeupdate::TApplied::Write;
    });
    if (outcome == gradeupdate::TOutcome::Saved) {
        m_setup.log.flush();
        ++Imported;
    } else {
        m_setup.log.clear();
        ++Rejected;
        if (!refused.isEmpty())
            Report(QStringLiteral("     Line %1: %2; not imported").arg(no).arg(refused));
        else
            Report(QStringLiteral("     Line %1: the grade files could not be written; %2 %3 not imported")
                       .arg(no)
                       .arg(FixMsg(QStringLiteral("ggggg"), true), m_g.code.trimmed()));
    }
    m_g = TOpenGrade();
}

// ---- the commands ----

void RegisterImportHandler() {
    TfMain::SetTargetHandler(TCommandTarget::ImportGrades, [](TfMain& main) {
        // A new TImport for each command reads date, site and elements afresh, through the default
        // value of m_setup.
        TImport imp;
        const bool ok = imp.Import();
        // Unattended: 0 only when Grade.exp was read and every grade in it imported.
        if (main.Switches().import) main.SetUnattendedExitCode(ok ? 0 : 2);
    });
}
