/*
 * Trims and compares strings, turns numbers into text and back, looks at files, starts programs
 * and sizes widgets. PrtSngl and StrToFloatDef take their separators from
 * platform::formatSettings(), while IsNumber and FloatToStr use "." whatever those settings say,
 * so text made for one pair need not suit the other. The two ExecuteAndWait forms that take a
 * command line split it and end in the form with an argument list. EqualizeStatusbarPanels
 * measures the labels, leaves the sharing to EqualizePanelWidths and then applies the widths.
 */
#include "util/uJxUtils.h"

#include "platform/Dialogs.h"
#include "platform/FormatSettings.h"
#include "platform/Shell.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStatusBar>
#include <QLayout>
#include <QStyle>
#include <QTextEdit>
#include <algorithm>
#include <clocale>
#include <locale.h>
#include <cmath>
#include <cstdio>
#include <pwd.h>
#include <unistd.h>

QString TrimRight(const QString& S) {
    qsizetype n = S.size();
    while (n > 0 && S.at(n - 1).unicode() <= 0x20)
        --n;
    return S.left(n);
}

namespace {
inline ushort lowerAZ(ushort c) {
    return (c >= 'A' && c <= 'Z') ? ushort(c + 32) : c;
}
} // namespace

QString Trim(const QString& S) {
    qsizetype b = 0, e = S.size();
    while (b < e && S.at(b).unicode() <= 0x20) ++b;
    while (e > b && S.at(e - 1).unicode() <= 0x20) --e;
    return S.mid(b, e - b);
}

QString ExtractFilePath(const QString& AFileName) {
    const qsizetype slash = AFileName.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : AFileName.left(slash + 1);
}

QString AsciiLowerCase(const QString& S) {
    QString out = S;
    for (QChar& c : out)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) c = QChar(c.unicode() + 32);
    return out;
}

bool IsSameText(const QString& S1, const QString& S2) {
    // Shortening the two lengths instead of trimming copies keeps a lookup free of allocations.
    // The lengths must be equal before the loop, because it uses one index for both strings.
    qsizetype n1 = S1.size(), n2 = S2.size();
    while (n1 > 0 && S1.at(n1 - 1).unicode() <= 0x20)
        --n1;
    while (n2 > 0 && S2.at(n2 - 1).unicode() <= 0x20)
        --n2;
    if (n1 != n2) return false;
    const QChar* a = S1.constData();
    const QChar* b = S2.constData();
    for (qsizetype i = 0; i < n1; ++i)
        if (lowerAZ(a[i].unicode()) != lowerAZ(b[i].unicode())) return false;
    return true;
}

QString ReplaceStr(const QString& S, const QString& Srch, const QString& Replace) {
    // QString::replace with an empty search text would insert Replace around every character.
    if (Srch.isEmpty()) return S;
    QString out = S;
    return out.replace(Srch, Replace, Qt::CaseSensitive);
}

QString RemoveCrLf(const QString& S) {
    QString out = S;
    // Each character is replaced on its own, so a CRLF inside the text becomes two spaces.
    out.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    return out.trimmed();
}

int FindCharInString(const QString& sStr, QChar cChr) {
    const qsizetype i = sStr.left(255).indexOf(cChr);
    return i < 0 ? 0 : int(i + 1);
}

QString LeftStr(const QString& S, int Chars) {
    // The guard is needed because QString::left returns the whole string for a negative count;
    // RightStr has it for the same reason.
    return Chars <= 0 ? QString() : S.left(Chars);
}

QString RightStr(const QString& S, int Chars) {
    return Chars <= 0 ? QString() : S.right(Chars);
}

// The magnitude is printed with far more decimals than needed, rounded as text, grouped in threads
// of three, and given its sign last. Working on digits avoids the half-to-even rounding that
// printf would apply to a tie: 2.5 with no decimals gives 3, not 2.
QString PrtSngl(float fVal, int iDec) {
    const auto& fs = platform::formatSettings();
    iDec = qBound(0, iDec, 30); // a float has no more than about 9 significant digits
    const double v = fVal;
    if (std::isnan(v)) return QStringLiteral("NAN");
    if (std::isinf(v)) return v < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    // The shortest exact decimal form, then rounded by hand: halves go away from zero.
    char buf[400];
    {
        // The C library formats by the process's numeric locale, which Qt sets from the
        // desktop at start-up: format in the "C" locale so the point is always ".".
        static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr));
        // uselocale switches the calling thread alone, so other threads keep formatting in their
        // own locale; the previous one is put back straight after the print.
        const locale_t previous = uselocale(cLocale);
        std::snprintf(buf, sizeof buf, "%.80f", std::fabs(v)); // exact for every float
        uselocale(previous);
    }
    const QString exact = QString::fromLatin1(buf);
    qsizetype dot = exact.indexOf(QLatin1Char('.'));
    QString intPart = exact.left(dot);
    QString frac = exact.mid(dot + 1);
    // The first dropped digit decides: 5 or more rounds the magnitude up, which for a negative
    // value means away from zero.
    const bool up = frac.size() > iDec && frac.at(iDec) >= QLatin1Char('5');
    QString digits = intPart + frac.left(iDec);
    if (up) {
        // Adds one to the last kept digit and carries through nines. For 9.96 with one decimal the
        // digits "99" become "00", i runs below 0 and a "1" is put in front, giving "100", which
        // is split below into 10 and 0.
        qsizetype i = digits.size() - 1;
        while (i >= 0) {
            if (digits[i] == QLatin1Char('9')) {
                digits[i] = QLatin1Char('0');
                --i;
            } else {
                digits[i] = QChar(digits[i].unicode() + 1);
                break;
            }
        }
        if (i < 0) digits.prepend(QLatin1Char('1'));
    }
    // Split from the right, since the carry may have made the integer part one digit longer.
    intPart = digits.left(digits.size() - iDec);
    frac = digits.right(iDec);
    while (intPart.size() > 1 && intPart.startsWith(QLatin1Char('0')))
        intPart.remove(0, 1);
    if (intPart.isEmpty()) intPart = QStringLiteral("0");
    QString grouped;
    for (qsizetype i = 0; i < intPart.size(); ++i) {
        // A separator goes before each digit that has a multiple of three digits left, itself
        // included: in 1234567 that is before the 2 and before the 5.
        if (i > 0 && (intPart.size() - i) % 3 == 0) grouped += fs.ThousandSeparator;
        grouped += intPart.at(i);
    }
    QString out = grouped;
    if (iDec > 0) out += fs.DecimalSeparator + frac;
    // Tested after rounding, so -0.004 with two decimals prints as plain zero without a minus
    // sign.
    const bool zero =
        std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c == QLatin1Char('0'); });
    if (v < 0 && !zero) out.prepend(QLatin1Char('-'));
    return out;
}

double StrToFloatDef(const QString& StrVal, double DefVal) {
    const auto& fs = platform::formatSettings();
    QString s = StrVal.trimmed();
    if (s.isEmpty()) return DefVal;
    // When the separator is not a point, a point in the text is refused rather than read as a
    // decimal: with a comma set, "1,5" gives 1.5 and "1.5" gives DefVal.
    if (fs.DecimalSeparator != QLatin1Char('.')) {
        if (s.contains(QLatin1Char('.'))) return DefVal;
        s.replace(fs.DecimalSeparator, QLatin1Char('.'));
    }
    // The pattern decides what counts as a number before Qt converts it: "5." and ".5" pass, while
    // words such as "inf" and "nan", which Qt would accept, give DefVal.
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!number.match(s).hasMatch()) return DefVal;
    bool ok = false;
    const double v = QLocale::c().toDouble(s, &ok);
    // A well-formed number can still be too large for a double, such as "1e999"; that gives DefVal
    // too.
    return ok && std::isfinite(v) ? v : DefVal;
}

QString GetCurrentUserName() {
    // sysconf returns -1 when the system names no limit, hence the fallback size.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    if (size <= 0) size = 16384;
    std::vector<char> buf(size_t(size), '\0');
    passwd pw{};
    passwd* found = nullptr;
    // getpwuid_r also returns 0 when the user has no entry and then leaves found null, so both are
    // tested. pw_name points into buf, so it has to be converted to a QString before buf goes
    // away.
    if (::getpwuid_r(::geteuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return qEnvironmentVariable("USER");
}

QString GetUserHomeDir() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

qint64 GetFileSize(const QString& AFilename) {
    const QFileInfo fi(AFilename);
    if (AFilename.isEmpty() || !fi.exists() || fi.isDir()) return -1;
    return fi.size();
}

bool OpenAsTextFile(const QString& AFilename) {
    const QFileInfo fi(AFilename);
    if (AFilename.isEmpty() || !fi.isFile()) return false;
    // The absolute path keeps the request independent of the current folder of whatever program
    // opens the file.
    return platform::shell().openAsText(fi.absoluteFilePath());
}

QString ShellFindExecutable(const QString& FileName, const QString& DefaultDir) {
    if (FileName.trimmed().isEmpty()) return {};
    QString path = FileName;
    // Any relative name is joined to DefaultDir, one with subfolders as well; with an empty
    // DefaultDir it is passed on relative.
    if (QFileInfo(path).isRelative() && !DefaultDir.isEmpty()) path = QDir(DefaultDir).filePath(FileName);
    return platform::shell().associatedProgram(path);
}

namespace {
// Nearest integer, halves to the even neighbour.
int roundHalfEven(double x) {
    // floor keeps diff between 0 and 1 for negative values too: 2.5 gives 2, 3.5 gives 4 and -2.5
    // gives -2.
    const double f = std::floor(x);
    const double diff = x - f;
    if (diff > 0.5) return int(f) + 1;
    if (diff < 0.5) return int(f);
    return (qint64(f) % 2 == 0) ? int(f) : int(f) + 1;
}

QList<QLabel*> panelsOf(QStatusBar* sb) {
    return sb->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
}
} // namespace

// For texts of 40 and 60 in a bar of 200 the panels need 48 + 68 = 116, the remaining 84 gives
// each 42, and the widths become 90 and 110. On false, widths keeps its old content, so the caller
// has to fill it itself.
bool EqualizePanelWidths(const std::vector<int>& textWidths, int barWidth, std::vector<int>& widths) {
    if (textWidths.empty()) return false;
    int total = 0;
    for (int w : textWidths)
        total += w + 8;
    const int slop = roundHalfEven(double(barWidth - total) / double(textWidths.size()));
    // A share of exactly half a pixel rounds to 0 and so also counts as nothing to spread.
    if (slop <= 0) return false;
    widths.clear();
    for (int w : textWidths)
        widths.push_back(w + slop + 8);
    return true;
}

void EqualizeStatusbarPanels(QStatusBar* sb) {
    if (!sb) return;
    const QList<QLabel*> panels = panelsOf(sb);
    std::vector<int> text;
    // A panel's frame and margins come on top of its text.
    for (QLabel* l : panels)
        text.push_back(l->fontMetrics().horizontalAdvance(l->text()) + 2 * l->frameWidth() + 2 * l->margin());
    std::vector<int> widths;
    // The bar's own margins and the gaps between the panels are not the panels' to share:
    // what the bar needs beyond its panels' minimum widths.
    int panelsMin = 0;
    // A minimum width set by an earlier call replaces the label's own hint in the bar's layout, so
    // it must be counted the same way here, or the overhead would change from call to call.
    for (QLabel* l : panels)
        panelsMin += l->minimumWidth() > 0 ? l->minimumWidth() : l->minimumSizeHint().width();
    // This has to be worked out before the new minimum widths are set below, because they change
    // the bar's size hint.
    const int overhead = std::max(0, sb->minimumSizeHint().width() - panelsMin);
    const int barWidth = sb->width() - overhead;
    if (EqualizePanelWidths(text, barWidth, widths)) {
        // The share is rounded: what it rounded up comes off the last panels again.
        int excess = -barWidth;
        for (int w : widths)
            excess += w;
        // Rounding adds at most half a pixel per panel, so taking one pixel from some of the last
        // panels is enough. Texts of 40 and 60 in 203 get a share of 43.5, rounded to 44; the
        // widths 92 and 112 are one too many, and the last becomes 111. No panel goes below its
        // text + 8.
        for (size_t i = widths.size(); excess > 0 && i-- > 0;)
            if (widths[i] > text[i] + 8) {
                --widths[i];
                --excess;
                if (i == 0 && excess > 0) i = widths.size();
            }
    } else {
        // No width to share: each panel still takes its text's width, and the bar (with its
        // window) grows to hold them.
        widths.clear();
        for (int w : text)
            widths.push_back(w + 8);
    }
    // Both branches leave exactly one width per panel, in the order of panels, which is what makes
    // the shared index valid.
    for (qsizetype i = 0; i < panels.size(); ++i)
        panels[i]->setMinimumWidth(widths[size_t(i)]);
    sb->update();
}

int StrictAsciiSort(const QStringList& List, int Index1, int Index2) {
    return QString::compare(List.at(Index1), List.at(Index2), Qt::CaseSensitive);
}

void StrictAsciiSortList(QStringList& List) {
    // StrictAsciiSort cannot serve here, since it takes positions in a list and the elements move
    // during the sort. Code-unit order puts "Z" before "a".
    std::stable_sort(List.begin(), List.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseSensitive) < 0;
    });
}

int GetRichEditHeight(const QWidget* AForm, const QTextEdit* ARedt) {
    if (!AForm || !ARedt) return 8;
    const QString text = ARedt->toPlainText();
    int lines = 0;
    if (!text.isEmpty()) {
        // Counts line breaks, not wrapped rows, so a long paragraph is one line. "a", "b" with a
        // break after each counts 2 + 1, less 1 for the final break, giving 2.
        lines = int(text.count(QLatin1Char('\n'))) + 1;
        if (text.endsWith(QLatin1Char('\n'))) --lines;
    }
    const QFontMetrics fm(AForm->font());
    return lines * (fm.height() + fm.leading()) + 8;
}

int ExecuteAndWait(const QString& Program, const QStringList& Args) {
    const platform::RunResult r = platform::shell().runAndWait(Program, Args, QString());
    if (!r.started) {
        platform::ShowError(QStringLiteral("Unable to start \"%1\": %2").arg(Program, r.error));
        return -1;
    }
    return r.exitCode;
}

int ExecuteAndWait(const QString& FileName, int Visibility) {
    (void)Visibility;
    QStringList words = QProcess::splitCommand(FileName.trimmed());
    // Checked first because takeFirst needs a list with at least one word.
    if (words.isEmpty()) {
        platform::ShowError(
            QStringLiteral("Unable to start \"%1\": no program named").arg(FileName.trimmed()));
        return -1;
    }
    const QString program = words.takeFirst();
    return ExecuteAndWait(program, words);
}

int ExecuteAndWait(const QString& FileName, const QString& CmdLine, int Visibility) {
    (void)Visibility;
    // FileName is not split here, so a program path with blanks needs no quotes; CmdLine is split
    // and does need them around such arguments.
    return ExecuteAndWait(FileName.trimmed(), QProcess::splitCommand(CmdLine));
}

bool IsNumber(const QString& S) {
    if (!S.contains(QLatin1Char('.'))) {
        // No exponent is allowed without a point, so "1e5" is refused while "1.e5" passes the
        // decimal pattern below.
        static const QRegularExpression whole(QStringLiteral("^ *[+-]?[0-9]+$"));
        if (!whole.match(S).hasMatch()) return false;
        QString digits = S.trimmed();
        if (digits.startsWith(QLatin1Char('+'))) digits.remove(0, 1);
        bool ok = false;
        // The conversion serves as the range check: 2147483647 passes and 2147483648 does not.
        digits.toInt(&ok);
        return ok;
    }
    static const QRegularExpression decimal(
        QStringLiteral("^ *[+-]?([0-9]+\\.[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    if (!decimal.match(S).hasMatch()) return false;
    bool ok = false;
    const double v = QLocale::c().toDouble(S.trimmed(), &ok);
    return ok && std::isfinite(v);
}

bool OpenWithAssociation(const QString& FileName) {
    if (FileName.trimmed().isEmpty() || !QFileInfo(FileName).isFile()) return false;
    const QString program = ShellFindExecutable(FileName, QString());
    // The association has to be a path to an existing file; a bare command name would be looked
    // for in the current folder, not along PATH.
    if (program.isEmpty() || !QFileInfo(program).exists()) return false;
    return platform::shell().startProgram(program, {FileName}, QString());
}

QString FloatToStr(double X) {
    QString s = QString::number(X, 'g', 15);
    const qsizetype e = s.indexOf(QLatin1Char('e'));
    // Text without an exponent is finished, and so are "inf" and "nan", which contain no "e".
    if (e < 0) return s;
    // "1e+20" is written 1E20, "1e-05" 1E-5.
    QString mant = s.left(e);
    QString exp = s.mid(e + 1);
    const bool neg = exp.startsWith(QLatin1Char('-'));
    if (exp.startsWith(QLatin1Char('+')) || neg) exp.remove(0, 1);
    while (exp.size() > 1 && exp.startsWith(QLatin1Char('0'))) exp.remove(0, 1);
    return mant + QLatin1Char('E') + (neg ? QStringLiteral("-") : QString()) + exp;
}
