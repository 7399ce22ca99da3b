/*
 * Turns the fixed-position lines of grade change logs into printed reports. WriteGradeHistory
 * walks the yearly logs and selects lines by date and by a text or number range, while
 * WriteGradeChangesIn prints the whole log of one grade. Both pass their lines through BuildLines,
 * which reads the change code and lays out the old and new values, and then to Spool. cReqType
 * must be set before that, because it decides whether the grade column appears. Line buffers,
 * labels and heading texts stay in the TGrdAdj object for reuse.
 */
#include "uGradeAdj.h"

#include "config/uDirectTuq.h"
#include "config/uZynComTuq.h"
#include "config/uZynCommon.h"
#include "config/uZynIni.h"
#include "forms/uFormUtils.h"
#include "forms/uSpool.h"
#include "messages/uZynUtils.h"
#include "platform/AnsiCodec.h"
#include "platform/Dialogs.h"
#include "platform/FileNames.h"
#include "uGradeLog.h"
#include "util/uJxUtils.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <charconv>
#include <cstring>
#include <string>

namespace {

// A zero or negative n adds nothing. The pad helpers rely on this: a text wider than its column
// gives a negative count, is written whole and moves the rest of the line to the right.
void blanks(QString& out, qsizetype n) {
    if (n > 0) out.resize(out.size() + n, QLatin1Char(' '));
}
// "%-Ns": padded on the right, never cut.
void padR(QString& out, QStringView s, int w) {
    out += s;
    blanks(out, w - s.size());
}
// "%Ns": right-aligned, never cut.
void padL(QString& out, QStringView s, int w) {
    blanks(out, w - s.size());
    out += s;
}

// The report lines are built in a plain buffer and become a QString once.
using TLineBuf = std::u16string;
void blanks(TLineBuf& out, qsizetype n) {
    if (n > 0) out.append(size_t(n), u' ');
}
void add(TLineBuf& out, QStringView s) {
    out.append(s.utf16(), size_t(s.size()));
}
void add(TLineBuf& out, const char* latin1) {
    // The cast through unsigned char keeps bytes above 127 in the range 128 to 255; a signed char
    // would be widened to a wrong code unit.
    for (; *latin1; ++latin1) out += char16_t(static_cast<unsigned char>(*latin1));
}
void padR(TLineBuf& out, QStringView s, int w) {
    add(out, s);
    blanks(out, w - s.size());
}
void padL(TLineBuf& out, QStringView s, int w) {
    blanks(out, w - s.size());
    add(out, s);
}
QString text(const TLineBuf& b) {
    // Copies the characters, so the result stays valid when the buffer is used for the next line.
    return QString(reinterpret_cast<const QChar*>(b.data()), qsizetype(b.size()));
}

// (first position, length) of a text, 1-based; short texts give short or empty results.
QStringView cut(QStringView s, int pos, int len) {
    // mid counts from 0, hence pos - 1: cut(msg, 12, 10) takes indexes 11 to 20. The result is a
    // view, valid as long as the text behind it.
    return s.mid(pos - 1, len);
}

// The yyyymmdd number of bytes 2 to 9 of a line; 0 when they are not eight digits.
int lineYmd(const char* p, qsizetype n) {
    if (n < 9) return 0;
    int v = 0;
    for (int i = 1; i <= 8; ++i) {
        const char c = p[i];
        if (c < '0' || c > '9') return 0;
        v = v * 10 + (c - '0');
    }
    return v;
}

bool validYmd(int ymd) {
    // Splits the number by division: 20240315 gives year 2024, month 3 and day 15.
    return QDate(ymd / 10000, ymd / 100 % 100, ymd % 100).isValid();
}

int ymdOf(const QDate& d) {
    // Year, month and day in this order make plain integer comparison follow the calendar, which
    // the date range test in WriteGradeHistory uses. An invalid date becomes 0.
    return d.isValid() ? d.year() * 10000 + d.month() * 100 + d.day() : 0;
}

// A whole number of a line's bytes (blanks around it allowed); false when there is none.
bool bytesNumber(const char* p, qsizetype n, qsizetype from, qsizetype len, int& value) {
    if (from >= n) return false;
    const qsizetype to = std::min(n, from + len);
    qsizetype i = from;
    while (i < to && p[i] == ' ')
        ++i;
    bool neg = false;
    // A plus sign is consumed just like a minus sign; only the minus sets neg.
    if (i < to && (p[i] == '-' || p[i] == '+')) neg = p[i++] == '-';
    int v = 0, digits = 0;
    while (i < to && p[i] >= '0' && p[i] <= '9') {
        v = v * 10 + (p[i++] - '0');
        ++digits;
    }
    while (i < to && p[i] == ' ')
        ++i;
    // Reaching the end of the field is part of the test, so that a number followed by other text
    // is refused instead of being read halfway.
    if (digits == 0 || i != to) return false;
    value = neg ? -v : v;
    return true;
}

// Positions 2-9 (yyyymmdd) as "mm/dd/yy" in 8 characters; blanks when they hold no digits.
void mmddyy(TLineBuf& out, QStringView line) {
    // Index 1 is position 2. For 20240315 the pieces at 4, 6 and 2 of this view give 03/15/24. A
    // field that is not all digits yields 8 blanks, so the columns after it keep their places.
    const QStringView d = line.mid(1, 8);
    bool digits = d.size() == 8;
    for (qsizetype i = 0; digits && i < 8; ++i) digits = d[i].isDigit();
    if (!digits) {
        blanks(out, 8);
        return;
    }
    add(out, d.mid(4, 2));
    out += u'/';
    add(out, d.mid(6, 2));
    out += u'/';
    add(out, d.mid(2, 2));
}

// Returns the five characters at indexes 10 to 14 when they have the form 13:45, otherwise an
// empty view, which padL turns into blanks. Digits are checked but not their range. The view
// points into line and must not outlive it.
QStringView hhmm(QStringView line) {
    const QStringView t = line.mid(10, 5);
    if (t.size() == 5 && t.at(0).isDigit() && t.at(1).isDigit() && t.at(2) == QLatin1Char(':') &&
        t.at(3).isDigit() && t.at(4).isDigit())
        return t;
    return QStringView();
}

// Positions 23-24 as a number (a leading blank allowed); 0 when they hold none.
int tranCode(QStringView line) {
    const QStringView f = line.mid(22, 2);
    char b[2];
    // At most two characters can arrive, so b is large enough. A character outside Latin-1 becomes
    // '?', which makes bytesNumber fail and the code come out as 0 instead of matching a digit by
    // its low byte.
    for (qsizetype i = 0; i < f.size(); ++i) b[i] = f[i].unicode() < 0x100 ? char(f[i].unicode()) : '?';
    int v = 0;
    return bytesNumber(b, f.size(), 0, f.size(), v) ? v : 0;
}

// The n bytes of a log line at p as text: ASCII, nearly every line, widened into buf (used
// again for every line); other bytes decoded from the code page into other.
QStringView decodeLine(const char* p, qsizetype n, TLineBuf& buf, QString& other) {
    char any = 0;
    // One OR over all bytes shows whether any has its high bit set, so a pure ASCII line is
    // recognized without a branch for each byte.
    for (qsizetype i = 0; i < n; ++i) any |= p[i];
    if (any & 0x80) {
        other = platform::fromAnsi(p, n);
        return other;
    }
    // The buffer grows but does not shrink; the returned view carries the length n, so leftovers
    // of a longer line are not seen.
    if (buf.size() < size_t(n)) buf.resize(size_t(n));
    for (qsizetype i = 0; i < n; ++i) buf[size_t(i)] = char16_t(p[i]);
    return QStringView(buf.data(), n);
}

QStringView view(const TLineBuf& b) { return QStringView(b.data(), qsizetype(b.size())); }

// Calls f(p, n) for each line of a log file's bytes, without its "\n" or "\r\n"; a last line
// without an end counts, an empty file has none.
template <typename F> void forEachLine(const QByteArray& all, F&& f) {
    const char* p = all.constData();
    const char* const end = p + all.size();
    while (p < end) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        qsizetype n = (nl ? nl : end) - p;
        // One '\r' before the line end is dropped, also on a last line without "\n".
        if (n > 0 && p[n - 1] == '\r') --n;
        f(p, n);
        p = nl ? nl + 1 : end;
    }
}

} // namespace

// ---- TAdjustment ----

TAdjustment::TAdjustment(const QString& cAdjStr) : FAdjStr(cAdjStr) {
    switch (ZynIni.Date_Style()) {
    case 2:
        sUserDTFormat = QStringLiteral("yy/MM/dd");
        break;
    case 3:
        sUserDTFormat = QStringLiteral("dd/MM/yy");
        break;
    // Each style number other than 2 and 3 falls back to month first.
    default:
        sUserDTFormat = QStringLiteral("MM/dd/yy");
        break;
    }
}

// Nine characters cover the leading one and the eight digits. An unreadable field and an
// impossible day such as 20240231 both give an invalid QDate.
QDate TAdjustment::AdjDate() const {
    const QByteArray b = FAdjStr.left(9).toLatin1();
    const int ymd = lineYmd(b.constData(), b.size());
    return ymd != 0 ? QDate(ymd / 10000, ymd / 100 % 100, ymd % 100) : QDate();
}

QTime TAdjustment::AdjTime() const {
    const QStringView t = hhmm(FAdjStr);
    if (t.isEmpty()) return QTime();
    // hhmm has assured digits, so toInt succeeds; a time such as 25:00 still gives an invalid
    // QTime.
    return QTime(t.left(2).toInt(), t.mid(3, 2).toInt());
}

int TAdjustment::TranCode() const { return tranCode(FAdjStr); }

// ---- the history files of a folder ----

THistoryFiles::THistoryFiles(const QString& logDir) {
    const QStringList names = platform::FolderNames(logDir);
    m_folded.reserve(names.size());
    for (const QString& e : names) {
        const QString folded = e.toCaseFolded();
        auto it = m_folded.find(folded);
        if (it == m_folded.end()) {
            m_folded.insert(folded, e);
            continue;
        }
        // Names that differ only in letter case: the file-name lookup takes the first of them
        // in the folder's listing sorted by lower-case name, so the same one is kept here.
        m_variants.insert(e);
        // The spelling held so far is noted before it may be replaced below, so that Find can
        // still return each of the variants when asked for it exactly.
        m_variants.insert(it.value());
        // The comparison is strict: when the lower-case names are equal, the one listed first
        // stays.
        if (e.toLower() < it.value().toLower()) it.value() = e;
    }
}

// Returns the folder's spelling of plate, or an empty text when there is none. With "abc" alone in
// the folder, "ABC" finds "abc"; with both present, each finds itself.
QString THistoryFiles::Find(const QString& plate) const {
    if (plate.isEmpty()) return QString();
    const auto it = m_folded.constFind(plate.toCaseFolded());
    if (it == m_folded.cend()) return QString();
    // The same spelling when the folder has it.
    if (it.value() == plate || m_variants.contains(plate)) return plate;
    return it.value();
}

// ---- words ----

TGrdAdjWords TGrdAdjWords::Current() {
    TGrdAdjWords w;
    w.grade = FixMsg(QStringLiteral("ggggg"), true);
    w.company = DirectTuq.Cname();
    const auto word = [](const char* name) {
        return ZynComTuq.GetVarByVarName(QString::fromLatin1(name)).trimmed();
    };
    w.yes = word("vc_yes");
    w.no = word("vc_no");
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

// ---- plain routines ----

namespace gradeadj {

// Both ends count and letter case is ignored. text is trimmed, but low and high are taken as
// given. The order is that of characters, not of numbers: "10" comes before "9". An empty high end
// admits nothing but an empty text.
bool InTextRange(const QString& text, const QString& low, const QString& high) {
    const QString t = text.trimmed();
    return t.compare(low, Qt::CaseInsensitive) >= 0 && t.compare(high, Qt::CaseInsensitive) <= 0;
}

bool InIntRange(int value, int low, int high) {
    // When low is greater than high, no value fits.
    return low <= value && value <= high;
}

// Applies the rules of bytesNumber to the whole text: blanks around the number are allowed, an
// empty text is refused, and value is unchanged on failure.
bool WholeNumber(const QString& text, int& value) {
    const QByteArray b = text.toLatin1();
    return bytesNumber(b.constData(), b.size(), 0, b.size(), value);
}

// Returns an empty text for a code without a label, such as 0 or 15. BuildLines takes that as the
// sign to print nothing, so a new code needs a label here as well as a case there.
QString CodeLabel(int code, const QString& gradeWord) {
    const char* l = nullptr;
    switch (code) {
    case 1:
        l = "ggggg Code";
        break;
    case 2:
        l = "ggggg Name";
        break;
    case 3:
        l = "Base Weight";
        break;
    case 4:
        l = "Standard Cost";
        break;
    case 5:
        l = "Stand. Yield";
        break;
    case 6:
        l = "Remelt Value";
        break;
    case 7:
        l = "Family";
        break;
    case 8:
        l = "Master Alloy";
        break;
    case 9:
        l = "Balance Element";
        break;
    case 10:
        l = "Account";
        break;
    case 11:
        l = "Aim Minimum";
        break;
    case 12:
        l = "Aim Maximum";
        break;
    case 13:
        l = "Aim Recovery";
        break;
    case 14:
        l = "Aim Concent.";
        break;
    case 16:
        l = "Res. Name";
        break;
    case 17:
        l = "Res. Minimum";
        break;
    case 18:
        l = "Res. Maximum";
        break;
    case 19:
        l = "Control Meth.";
        break;
    case 20:
        l = "Specs Mimimum";
        break;
    case 21:
        l = "Specs Maximum";
        break;
    case 22:
        l = "Specs Aim";
        break;
    case 29:
        l = "Evaluation Weight";
        break;
    case 30:
        l = "Charge Var. %";
        break;
    case 31:
        l = "Scrap Name";
        break;
    case 32:
        l = "Scrap Class";
        break;
    case 33:
        l = "Scrap Percent";
        break;
    case 34:
        l = "Scrap Days";
        break;
    case 60:
        l = "ggggg Name";
        break;
    case 80:
        l = "Aim Added";
        break;
    case 81:
        l = "Res. Added";
        break;
    case 82:
        l = "Spec. Added";
        break;
    case 89:
        l = "Prof. Deleted";
        break;
    case 90:
        l = "Aim Deleted";
        break;
    case 91:
        l = "Res. Deleted";
        break;
    case 92:
        l = "Spec. Deleted";
        break;
    case 93:
        l = "Reason: ";
        break;
    case 99:
        l = "ggggg Deleted";
        break;
    default:
        return QString();
    }
    QString s = QString::fromLatin1(l);
    // The table holds ggggg as a placeholder; with the grade word "Alloy", code 1 becomes "Alloy
    // Code".
    s.replace(QStringLiteral("ggggg"), gradeWord);
    return s;
}

} // namespace gradeadj

// ---- TGrdAdj ----

TGrdAdj::TGrdAdj() : TGrdAdj(TGrdAdjWords::Current()) {}
// Prepares one label for each index of m_labels, so that printing a line costs a lookup and not a
// text replacement. A code beyond the size of m_labels is treated as unlabelled.
TGrdAdj::TGrdAdj(const TGrdAdjWords& words) : m_words(words) {
    for (int code = 0; code < int(m_labels.size()); ++code) m_labels[size_t(code)] = gradeadj::CodeLabel(code, m_words.grade);
}

// Only the first character counts and it must be lower case. An empty or unknown letter gives an
// empty text, which BuildLines then pads to a blank column.
QString TGrdAdj::TermForType(const QString& letter) const {
    if (letter.isEmpty()) return QString();
    switch (letter.at(0).toLatin1()) {
    case 'a':
        return m_words.acct;
    case 'c':
        return m_words.cls;
    case 'f':
        return m_words.file;
    case 'l':
        return m_words.bin;
    case 'm':
        return m_words.matrl;
    case 'o':
        return m_words.loc;
    case 't':
        return m_words.mtype;
    case 'v':
        return m_words.vendor;
    default:
        return QString();
    }
}

// The parts before "Date :" and "Time :" both add up to 63 characters, 24 + 30 + 9 and 21 + 28 +
// 14, so the two stand under each other. A company name over 30 characters or a grade word over 9
// pushes its line to the right.
QStringList TGrdAdj::HistoryHeading(const QDateTime& now) const {
    QString l1, l2;
    blanks(l1, 24);
    padL(l1, m_words.company, 30);
    blanks(l1, 9);
    // The C locale keeps the digits independent of the user's language settings.
    l1 += QStringLiteral("Date : ") + QLocale::c().toString(now.date(), QStringLiteral("MM/dd/yy"));
    blanks(l2, 21);
    padR(l2, m_words.grade + QStringLiteral(" Change/Corrections"), 28);
    blanks(l2, 14);
    l2 += QStringLiteral("Time :  ") + QLocale::c().toString(now.time(), QStringLiteral("HH:mm"));
    QString l3 = QStringLiteral("    ");
    padL(l3, QStringLiteral(" Changed "), 11);
    l3 += QStringLiteral("   ");
    padL(l3, m_words.grade, 5);
    l3 += QStringLiteral("    Changed    Value                 Old            New");
    const QString l4 =
        QStringLiteral("   Date    Time    Code    By/What  Changed                Value          Value");
    return {l1, l2, QStringLiteral(" "), l3, l4, QStringLiteral(" ")};
}

QStringList TGrdAdj::ChangesHeading(const QString& gcode, const QDateTime& now) const {
    // A report of many grades heads each with the same moment: its texts are made once.
    const QDate date = now.date();
    const QTime time = now.time();
    // The empty-text test covers the first call, when no heading has been made yet.
    if (date != m_headDay || time != m_headTimeOfDay || m_headDate.isEmpty()) {
        m_headDay = date;
        m_headTimeOfDay = time;
        m_headDate = QLocale::c().toString(date, QStringLiteral("MM/dd/yy"));
        m_headTime = QLocale::c().toString(time, QStringLiteral("HH:mm"));
    }
    QString l1 = QString(), l2;
    // The widths 9 + 8 + 10 + 44 here and 54 + 17 in the second line both reach column 71, which
    // aligns "Date :" with "Time :" as long as no text exceeds its width.
    padL(l1, m_words.grade, 9);
    l1 += QStringLiteral(" Code : ");
    padR(l1, gcode, 10);
    padL(l1, QStringLiteral("Date :"), 44);
    l1 += QLatin1Char(' ');
    padL(l1, m_headDate, 8);
    padL(l2, m_words.grade + QStringLiteral(" Change/Corrections"), 54);
    padL(l2, QStringLiteral("Time :"), 17);
    l2 += QStringLiteral("  ");
    padL(l2, m_headTime, 5);
    return {l1, l2, QStringLiteral(" "),
            QStringLiteral("   Date    Time   By/What  Changed                Value          Value")};
}

QStringList TGrdAdj::AdjustmentLines(const TAdjustment& e) const {
    const int n = BuildLines(e.Text());
    QStringList l;
    for (int k = 0; k < n; ++k) l << text(m_line[size_t(k)]);
    // Each text is copied out, since the next BuildLines call overwrites m_line.
    return l;
}

// Fills m_line from one log line and returns how many entries are in use: 0 for a code without
// label, 2 for code 60, otherwise 1. Short lines are allowed, as missing fields come out as
// blanks. Entries past the returned count may hold text of an earlier line.
int TGrdAdj::BuildLines(QStringView line) const {
    const int code = tranCode(line);
    // Index 0 has an empty label, so it also serves codes outside the array, negative ones
    // included.
    const QString& label = code >= 0 && code < int(m_labels.size()) ? m_labels[size_t(code)] : m_labels[0];
    if (label.isEmpty()) return 0;
    // The message part starts at index 39. Its 61 characters hold the widest layout, code 60: two
    // texts of 30 with one blank between them. The positions given to cut below count from 1
    // within this part.
    const QStringView msg = line.mid(39, 61);
    // The two buffers stay with the object: a report of many lines allocates them once.
    const auto start = [&](TLineBuf& s, int shownCode) -> TLineBuf& {
        s.clear();
        s += u' ';
        mmddyy(s, line);
        s += u' ';
        padL(s, hhmm(line), 5);
        s += u' ';
        // The report of one grade names the grade in its heading, so the 11 characters of the
        // grade column shrink to two blanks. The part before the values is then 40 characters wide
        // instead of 49, if no field overflows.
        if (cReqType == QLatin1Char('c')) {
            add(s, "  ");
        } else {
            padL(s, line.mid(25, 10), 10);
            s += u' ';
        }
        padL(s, line.mid(36, 2), 2);
        s += u'/';
        if (shownCode < 10) s += u' ';
        // to_chars writes no closing zero, and add needs one; one byte of the array is held back
        // for it.
        char digits[16];
        *std::to_chars(digits, digits + sizeof digits - 1, shownCode).ptr = 0;
        add(s, digits);
        s += u' ';
        // This one character is shown in upper case, and a line that ends before it gets a blank
        // so that the label stays in its column.
        const QStringView mort = line.mid(38, 1);
        if (mort.isEmpty())
            s += u' ';
        else if (mort.at(0).unicode() < 0x80)
            s += char16_t(mort.at(0).toUpper().unicode());
        else
            padL(s, mort.toString().toUpper(), 1); // full case mapping: one letter may become two
        s += u' ';
        padR(s, label, 13);
        s += u' ';
        return s;
    };
    TLineBuf& s = start(m_line[0], code);
    // Writes the two value columns, each behind its own spacer text. The widths are minimums, so a
    // longer value is kept whole.
    const auto two = [&](const char* lead, int w1, QStringView a, const char* mid, int w2, QStringView b) {
        add(s, lead);
        padR(s, a, w1);
        add(s, mid);
        padR(s, b, w2);
    };
    switch (code) {
    case 1:
        // The first value is the grade field of the line itself, at index 25; the message supplies
        // just the second, from position 12.
        two("           ", 10, line.mid(25, 10), "  ", 10, cut(msg, 12, 10));
        break;
    case 2:
        two(" ", 15, cut(msg, 1, 15), "  ", 15, cut(msg, 17, 15));
        break;
    case 3:
    case 29:
        two(" ", 11, cut(msg, 1, 12), "  ", 11, cut(msg, 14, 12));
        break;
    case 4:
    case 5:
    case 6:
    case 30:
        two(" ", 11, cut(msg, 1, 11), "  ", 11, cut(msg, 13, 11));
        break;
    case 7:
    case 9:
    case 10:
        two(" ", 5, cut(msg, 1, 5), "          ", 5, cut(msg, 7, 5));
        break;
    case 8: {
        const auto yn = [&](int pos) -> const QString& {
            // Exactly a lower-case "y" counts as yes; any other character, or none, prints the
            // word for no.
            return cut(msg, pos, 1) == QLatin1String("y") ? m_words.yes : m_words.no;
        };
        two("           ", 6, yn(1), "         ", 6, yn(3));
        break;
    }
    case 11:
    case 12:
    case 13:
    case 14:
        s += u' ';
        padR(s, cut(msg, 1, 5), 5);
        s += u' ';
        padL(s, cut(msg, 7, 10), 9);
        s += u' ';
        padL(s, cut(msg, 18, 10), 9);
        break;
    case 16:
        two("           ", 10, cut(msg, 3, 10), "  ", 10, cut(msg, 14, 10));
        break;
    case 17:
    case 18: {
        // The limits are logged 16 wide; the report shows their last 9 characters, or the
        // whole number when it is longer (1250.50000), so no digit is lost.
        const auto limit = [&](int pos) {
            const QStringView whole = cut(msg, pos, 16).trimmed();
            // limit(14) spans positions 14 to 29, whose last nine are 21 to 29, hence pos + 7.
            // "1250.50000" has 10 characters and is therefore printed whole by the other branch.
            return whole.size() > 9 ? whole : cut(msg, pos + 7, 9);
        };
        s += u' ';
        padR(s, cut(msg, 3, 10), 10);
        two(" ", 9, limit(14), " ", 9, limit(31));
        break;
    }
    case 19:
        s += u' ';
        padR(s, cut(msg, 3, 10), 10);
        two("       ", 1, cut(msg, 14, 1), "         ", 1, cut(msg, 16, 1));
        break;
    case 20:
    case 21:
    case 22:
        s += u' ';
        padR(s, cut(msg, 1, 5), 5);
        add(s, "  ");
        padL(s, cut(msg, 7, 9), 9);
        s += u' ';
        padL(s, cut(msg, 17, 9), 9);
        break;
    case 31:
        two("     ", 10, cut(msg, 1, 10), " ", 10, cut(msg, 12, 10));
        break;
    case 32:
        two("       ", 6, cut(msg, 1, 6), "   ", 6, cut(msg, 8, 6));
        break;
    case 33:
        two("       ", 5, cut(msg, 1, 5), "     ", 5, cut(msg, 7, 5));
        break;
    case 34: {
        // The two numbers on either side of the blank: a number of 10 or more days takes five
        // characters, which fixed positions would cut.
        const QStringList n = msg.toString().simplified().split(QLatin1Char(' '));
        two("       ", 4, n.value(0), "    ", 4, n.value(1));
        break;
    }
    case 60: {
        add(s, " Old> ");
        padR(s, cut(msg, 1, 30), 30);
        // The second text gets a line of its own, built in m_line[1] so that the first stays
        // intact. 61 is just the number shown; start still uses the label of code 60.
        TLineBuf& s2 = start(m_line[1], 61);
        add(s2, " New> ");
        padR(s2, cut(msg, 32, 30), 30);
        return 2;
    }
    case 80:
    case 82:
        s += u' ';
        padR(s, cut(msg, 1, 5), 10);
        break;
    case 81:
    case 91:
        // The letter at position 1 becomes its word through TermForType; the name follows from
        // position 3.
        two(" ", 10, TermForType(cut(msg, 1, 1).toString()), " ", 10, cut(msg, 3, 10));
        break;
    case 89:
    case 90:
    case 92:
        s += u' ';
        padR(s, cut(msg, 1, 10), 10);
        break;
    case 93:
        // Starts at position 2 and takes at most 40 characters, with no spacer because the label
        // already ends in a blank.
        padR(s, cut(msg, 2, 40), 40);
        break;
    default: // 99: the start alone
        break;
    }
    return 1;
}

void TGrdAdj::WriteAdjustment(const TAdjustment& entry) { WriteLines(entry.Text()); }

// Sends the built lines straight from the buffers, without making a QString for each as
// AdjustmentLines does. A line with an unlabelled code writes nothing.
void TGrdAdj::WriteLines(QStringView line) {
    const int n = BuildLines(line);
    for (int k = 0; k < n; ++k)
        Spool.Write(view(m_line[size_t(k)]));
}

bool TGrdAdj::WriteGradeHistory(QChar cType, const QDate& dBeginDate, const QDate& dEndDate,
                                const QString& cBeginValue, const QString& cEndValue) {
    return WriteGradeHistory(IncludeTrailingPathDelimiter(ZynIni.HomeDir()), cType, dBeginDate, dEndDate,
                             cBeginValue, cEndValue);
}

// Prints the changes between two dates, both included. Type g compares the grade field as text, u
// the number at index 36 and x the change code, each with the two values; any other type selects
// by date alone. Spool is cleared at the start, so earlier output is lost. Returns whether an
// entry was selected.
bool TGrdAdj::WriteGradeHistory(const QString& homeDir, QChar cType, const QDate& dBeginDate,
                                const QDate& dEndDate, const QString& cBeginValue, const QString& cEndValue) {
    Spool.Clear();
    cReqType = cType;
    const char type = cType.toLatin1();
    int lowN = 0, highN = 0;
    // Number bounds are checked before any log is opened, so bad input ends with a message and an
    // empty Spool.
    if (type == 'u' || type == 'x') {
        for (const QString* v : {&cBeginValue, &cEndValue}) {
            int n = 0;
            if (!gradeadj::WholeNumber(*v, n)) {
                platform::dialogs().message(
                    QStringLiteral("The %1 \"%2\" is not a whole number: no change was selected.")
                        .arg(v == &cBeginValue ? QStringLiteral("beginning value")
                                               : QStringLiteral("ending value"),
                             *v),
                    platform::MsgKind::Error);
                return false;
            }
            (v == &cBeginValue ? lowN : highN) = n;
        }
    }
    const int lo = ymdOf(dBeginDate), hi = ymdOf(dEndDate);
    bool any = false;
    WaitCursor wait;
    if (dBeginDate.isValid() && dEndDate.isValid()) {
        // There is one log for each year. A year whose file cannot be opened is passed over, so
        // gaps do not end the report.
        for (int year = dBeginDate.year(); year <= dEndDate.year(); ++year) {
            QFile f(platform::ResolveFileName(GradeLogFileName(homeDir, year)));
            if (!f.open(QIODevice::ReadOnly)) continue;
            forEachLine(f.readAll(), [&](const char* p, qsizetype n) {
                const int ymd = lineYmd(p, n);
                // The cheap integer comparisons come first and the calendar check last. The check
                // is needed because 20240231 lies within a range from 20240201 to 20240301.
                bool take = ymd != 0 && ymd >= lo && ymd <= hi && validYmd(ymd);
                if (take) {
                    int v = 0;
                    switch (type) {
                    case 'g':
                        take = gradeadj::InTextRange(
                            n > 25 ? platform::fromAnsi(p + 25, std::min<qsizetype>(10, n - 25)) : QString(),
                            cBeginValue, cEndValue);
                        break;
                    case 'u':
                        // An unreadable number excludes the line here.
                        take = bytesNumber(p, n, 36, 2, v) && gradeadj::InIntRange(v, lowN, highN);
                        break;
                    case 'x':
                        // An unreadable code counts as 0, as in tranCode, so such a line is taken
                        // when the range includes 0.
                        take = gradeadj::InIntRange(bytesNumber(p, n, 22, 2, v) ? v : 0, lowN, highN);
                        break;
                    default:
                        break;
                    }
                }
                if (take) {
                    // The heading waits for the first selected line, so a search without a match
                    // prints none. A selected line with an unlabelled code prints nothing itself
                    // but still sets any.
                    if (!any) {
                        for (const QString& h : HistoryHeading(QDateTime::currentDateTime()))
                            Spool.Write(h);
                        any = true;
                    }
                    WriteAdjustment(TAdjustment(platform::fromAnsi(p, n)));
                }
            });
        }
    }
    if (!any) {
        Spool.Clear();
        ZynErr(43, QStringLiteral("2"));
    }
    return any;
}

bool TGrdAdj::WriteGradeChanges(const QString& grdLic) {
    return WriteGradeChangesIn(GradeLogDir(0, false), grdLic);
}

// Appends the changes of one grade to Spool without clearing it, so several grades can follow one
// another in one report. logDir must end with a path separator, because the name is joined to it
// directly. False means that nothing was written.
bool TGrdAdj::WriteGradeChangesIn(const QString& logDir, const QString& grdLic, const QDateTime& now) {
    cReqType = QLatin1Char('c');
    cFileName = logDir + grdLic;
    if (grdLic.trimmed().isEmpty() || !IsHistoryPlate(grdLic.trimmed())) return false;
    // The name as given first (a report of many grades passes the folder's own spelling); only
    // a file that cannot be opened so is looked for in another letter case.
    if (!platform::ReadWholeFile(cFileName, m_file)) {
        const QString other = platform::ResolveFileName(cFileName);
        // When the lookup gives the same name there is nothing new to try, so the second read is
        // skipped.
        if (other == cFileName || !platform::ReadWholeFile(other, m_file)) return false;
    }
    // Written only once the file has been read. An empty file therefore still returns true and
    // leaves three blank lines with no heading.
    Spool.BlankLine();
    bool first = true;
    forEachLine(m_file, [&](const char* p, qsizetype n) {
        // The view lives in m_text or m_otherText and is overwritten by the next line, so it is
        // used up within this call.
        const QStringView line = decodeLine(p, n, m_text, m_otherText);
        if (first) {
            // The grade code in the heading comes from the first log line, not from the file name.
            // A valid now lets a caller give many grades the same moment, and ChangesHeading then
            // reuses its date and time texts.
            for (const QString& h : ChangesHeading(line.mid(25, 10).toString(), now.isValid() ? now : QDateTime::currentDateTime()))
                Spool.Write(h);
            first = false;
        }
        WriteLines(line);
    });
    Spool.BlankLine();
    Spool.BlankLine();
    return true;
}
