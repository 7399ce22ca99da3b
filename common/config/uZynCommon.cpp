/*
 * Converts the texts that records, dates and zyn.ini exchange, and handles files, folders and
 * program starts. Dates are mostly cut up by character position, with StrToIntDef giving a default
 * for a part that is not a number. The file routines build on each other: BackupAFile calls
 * CopyAFile, which calls DeleteAFile to clear the destination. GradeLogDir and UserMayChangeGrades
 * read the global ZynIni, so its settings must be loaded first. The directory globals are shared
 * state and stay empty until start-up code fills them.
 */
#include "config/uZynCommon.h"

#include "platform/AnsiCodec.h"
#include "platform/Dialogs.h"
#include "platform/FileAttributes.h"
#include "platform/FormatSettings.h"
#include "platform/Shell.h"
#include "util/uLogFile.h"
#include "engine/uRecordFile.h"
#include "config/uZynIni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

// constinit gives these strings their empty value before the constructor of any global object
// runs. The constructor of ZynIni, in another source file, already reads Zyn_Usr_Dir through
// ZynUsr(), and the order between source files is otherwise not fixed.
constinit QString Cur_User;
constinit QString Zyn_Usr_Dir;
constinit QString Zyn_Dat_Dir;
constinit QString Zyn_Hlp_Dir;
constinit QString Zyn_Exe_Dir;

void SetUniStrIntoCharArr(const QString& AStr, char* ChrArr, int n) {
    if (n <= 0) return;
    const QByteArray b = platform::toAnsi(AStr);
    rec::storeText(reinterpret_cast<unsigned char*>(ChrArr), n, b.constData(), b.size());
}

QByteArray SetUniStrIntoCharArr(const QString& AStr, int n) {
    // With n zero or negative the array is empty and the call below returns without touching it.
    QByteArray out(n, ' ');
    SetUniStrIntoCharArr(AStr, out.data(), n);
    return out;
}

QString IncludeTrailingPathDelimiter(const QString& Dir) {
    if (Dir.isEmpty() || Dir.endsWith(QLatin1Char('/'))) return Dir;
    return Dir + QLatin1Char('/');
}

QString ZynUsr() {
    return IncludeTrailingPathDelimiter(Zyn_Usr_Dir);
}
QString ZynDat() {
    return IncludeTrailingPathDelimiter(Zyn_Dat_Dir);
}

bool ExeNonZyn(const QString& AFilename, const QString& AParam, const QString& ADir) {
    const QString name = AFilename.trimmed();
    if (name.isEmpty()) return false;
    QString path = name;
    if (QFileInfo(name).isRelative() && !ADir.isEmpty()) path = QDir(ADir).filePath(name);
    const QStringList args = QProcess::splitCommand(AParam);
    const QFileInfo fi(path);
    // isFile() is needed beside isExecutable(), since a folder can carry the execute permission
    // too. A folder goes on to openDocument, where AParam and ADir are not used.
    if (fi.isFile() && fi.isExecutable())
        return platform::shell().startProgram(fi.absoluteFilePath(), args, ADir);
    if (fi.exists()) return platform::shell().openDocument(fi.absoluteFilePath());
    if (!name.contains(QLatin1Char('/'))) {
        const QString onPath = QStandardPaths::findExecutable(name);
        if (!onPath.isEmpty()) return platform::shell().startProgram(onPath, args, ADir);
    }
    return false;
}

// j looks ahead while i stays on the "%", so a sequence that is no placeholder is simply copied
// from the sign onwards. With code 3, "help%2d.txt" gives "help 3.txt", "help%-2d.txt" gives
// "help3 .txt", and "50%x" stays as it is.
QString FileNameWithLangVal(const QString& ADir, const QString& AFileNameFmt, int ALangCode) {
    QString out;
    for (qsizetype i = 0; i < AFileNameFmt.size(); ++i) {
        const QChar c = AFileNameFmt.at(i);
        if (c != QLatin1Char('%')) {
            out += c;
            continue;
        }
        if (i + 1 < AFileNameFmt.size() && AFileNameFmt.at(i + 1) == QLatin1Char('%')) {
            out += c;
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        bool left = false;
        if (j < AFileNameFmt.size() && AFileNameFmt.at(j) == QLatin1Char('-')) {
            left = true;
            ++j;
        }
        int width = 0;
        while (j < AFileNameFmt.size() && AFileNameFmt.at(j).isDigit())
            width = width * 10 + AFileNameFmt.at(j++).digitValue();
        if (j < AFileNameFmt.size() && AFileNameFmt.at(j).toLower() == QLatin1Char('d')) {
            const QString num = QString::number(ALangCode);
            out += left ? num.leftJustified(width, QLatin1Char(' '))
                        : num.rightJustified(width, QLatin1Char(' '));
            i = j;
        } else {
            out += c; // not a placeholder: kept as written
        }
    }
    return ADir + out;
}

bool GetZynBool(const QString& ABoolStr, bool ADef) {
    if (ABoolStr.trimmed().isEmpty()) return ADef;
    return ABoolStr.toLower() != QLatin1String("n");
}

QString SetZynBool(bool ABool) {
    return ABool ? QStringLiteral("y") : QStringLiteral("n");
}

QString SetDefaultString(const QString& AStr, const QString& ADef) {
    return AStr.trimmed().isEmpty() ? ADef : AStr;
}

QString PadWithSpaces(const QString& AStr, int ALen) {
    const QString t = AStr.trimmed();
    return t.size() >= ALen ? t : t.leftJustified(ALen, QLatin1Char(' '));
}

QString FitToWidth(const QString& AStr, int ALen) {
    // left() returns the whole text for a negative length, so qMax turns that case into an empty
    // result.
    return PadWithSpaces(AStr, ALen).left(qMax(ALen, 0));
}

void LogAndShow(const QString& AMsg) {
    LogToFile(AMsg, QString());
    platform::ShowMessage(AMsg);
}

unsigned GetHiddenorRO(const QString& AFilename) {
    return platform::FileGetAttr(AFilename) & (platform::faReadOnly | platform::faHidden);
}

namespace {
bool fileExists(const QString& name) {
    const QFileInfo fi(name);
    // A folder does not count as a file, so DeleteAFile answers True for one and leaves it in
    // place.
    return !name.isEmpty() && fi.exists() && !fi.isDir();
}
} // namespace

bool DeleteAFile(const QString& AFilename) {
    if (!fileExists(AFilename)) return true;
    if (GetHiddenorRO(AFilename) & platform::faReadOnly) platform::FileSetAttr(AFilename, 0);
    QFile f(AFilename);
    if (f.remove()) return true;
    platform::ShowError(QStringLiteral("Error deleting file \"%1\": %2").arg(AFilename, f.errorString()));
    return false;
}

bool CopyAFile(const QString& AFromFilename, const QString& AToFilename) {
    if (!fileExists(AFromFilename)) return false;
    // QFile::copy does not overwrite, so an existing destination has to go first; DeleteAFile has
    // already shown the reason when it fails.
    if (QFileInfo::exists(AToFilename) && !DeleteAFile(AToFilename)) return false;
    // The attributes are set to 0 as a whole, not just freed of the read-only bit, and are not set
    // back here. A caller that needs the old ones must save them first, as SaveToFile does.
    if (GetHiddenorRO(AFromFilename) & platform::faReadOnly) platform::FileSetAttr(AFromFilename, 0);
    QFile f(AFromFilename);
    if (f.copy(AToFilename)) return true;
    platform::ShowError(QStringLiteral("Error copying file \"%1\" to \"%2\": %3")
                            .arg(AFromFilename, AToFilename, f.errorString()));
    return false;
}

bool BackupAFile(const QString& AFilename) {
    return CopyAFile(AFilename, AFilename + QStringLiteral(".bak"));
}

// Blanks are skipped in front only: " 12" is 12, but "12 " and a lone "-" give ADef.
int StrToIntDef(const QString& S, int ADef) {
    qsizetype i = 0;
    while (i < S.size() && S.at(i) == QLatin1Char(' '))
        ++i;
    bool neg = false;
    if (i < S.size() && (S.at(i) == QLatin1Char('-') || S.at(i) == QLatin1Char('+'))) {
        neg = S.at(i) == QLatin1Char('-');
        ++i;
    }
    if (i >= S.size()) return ADef;
    qint64 v = 0;
    for (; i < S.size(); ++i) {
        const QChar c = S.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return ADef;
        v = v * 10 + (c.unicode() - '0');
        // Leaving as soon as v passes 2147483648 keeps the 64-bit sum from overflowing on long
        // input. That one value above INT_MAX must survive the loop, because with a minus sign it
        // is INT_MIN; without one the test below rejects it.
        if (v > qint64(INT_MAX) + 1) return ADef;
    }
    if (neg) v = -v;
    if (v > INT_MAX || v < INT_MIN) return ADef;
    return int(v);
}

namespace {
// A date, optionally followed by a time, in the fixed format settings.
QDate readDateTimeText(const QString& text) {
    const auto& fs = platform::formatSettings();
    const QString t = text.trimmed();
    const qsizetype blank = t.indexOf(QLatin1Char(' '));
    const QString datePart = blank < 0 ? t : t.left(blank);
    const QDate d = platform::ParseShortDate(datePart, fs);
    if (!d.isValid() || blank < 0) return d;
    // The time is only checked and then dropped, yet a bad one spoils the whole reading: with ":"
    // as separator "12:30" passes, while "12:30 PM" fails because "30 PM" is not a number.
    const QStringList hms = t.mid(blank + 1).trimmed().split(fs.TimeSeparator);
    if (hms.size() < 2 || hms.size() > 3) return {};
    const int limits[3] = {23, 59, 59};
    for (qsizetype i = 0; i < hms.size(); ++i) {
        const int v = StrToIntDef(hms[i], -1);
        if (v < 0 || v > limits[i]) return {};
    }
    return d;
}

// Characters from..from+n-1 (1-based); shorter or empty past the end.
QString piece(const QString& s, int from, int n) {
    return s.mid(from - 1, n);
}
} // namespace

int ZynY2k_Date(const QString& ADate) {
    if (ADate.trimmed().isEmpty()) return 0;
    const QDate d = readDateTimeText(ADate);
    if (d.isValid()) return d.year() * 10000 + d.month() * 100 + d.day();
    // Positions count from the untrimmed text. When the reading above fails, "13/45/99" still
    // gives 19991345: 19 * 1000000 + 99 * 10000 + 13 * 100 + 45. The result is a number in date
    // order but need not be a real date.
    const int month = StrToIntDef(piece(ADate, 1, 2), 0);
    const int day = StrToIntDef(piece(ADate, 4, 2), 0);
    const int year = StrToIntDef(piece(ADate, 7, 2), 0);
    const int century = year >= 85 ? 19 : 20;
    return century * 1000000 + year * 10000 + month * 100 + day;
}

// Style 2 turns "03/15/24" into "24/03/15" and style 3 into "15/03/24"; ZynZyn_Date turns both
// back. Nothing is validated: an empty text comes back as "//" in these two styles.
QString ZynUser_Date(const QString& ADate, int iDateStyle) {
    const QString sep = QStringLiteral("/");
    switch (iDateStyle) {
    case 2:
        return piece(ADate, 7, 2) + sep + piece(ADate, 1, 2) + sep + piece(ADate, 4, 2);
    case 3:
        return piece(ADate, 4, 2) + sep + piece(ADate, 1, 2) + sep + piece(ADate, 7, 2);
    default:
        return ADate;
    }
}

QString ZynZyn_Date(const QString& ADate, int iDateStyle) {
    const QString sep = QStringLiteral("/");
    switch (iDateStyle) {
    case 2:
        return piece(ADate, 4, 2) + sep + piece(ADate, 7, 2) + sep + piece(ADate, 1, 2);
    case 3:
        return piece(ADate, 4, 2) + sep + piece(ADate, 1, 2) + sep + piece(ADate, 7, 2);
    default:
        return ADate;
    }
}

QString ZynZyn_Date(const QDate& ADate, int iDateStyle) {
    (void)iDateStyle;
    return platform::FormatDatePattern(ADate, QStringLiteral("mm/dd/yy"));
}

QString ZynZyn_Date(const QDateTime& ADate, int iDateStyle) {
    return ZynZyn_Date(ADate.date(), iDateStyle);
}

// "7" and " 7x" both give " 7", so single codes line up with two-character ones; a blank code
// gives an empty text, not two spaces.
QString FixFce(const QString& sFce) {
    const QString t = sFce.left(2).trimmed();
    return t.size() == 1 ? QLatin1Char(' ') + t : t;
}

QString FixCIF(const QString& sCIF) {
    QString out = QStringLiteral("   ");
    const QString l = sCIF.toLower();
    if (l.contains(QLatin1Char('c'))) out[0] = QLatin1Char('C');
    if (l.contains(QLatin1Char('i'))) out[1] = QLatin1Char('I');
    if (l.contains(QLatin1Char('f'))) out[2] = QLatin1Char('F');
    return out;
}

// ---- the grade editor's routines ----

bool UserMayChangeGrades() {
    return ZynIni.User_Number() < 50;
}

// With no setting and home "C:\ZYN\DATA\", company 7 goes through "C:\ZYN\GLOG" to "C:\ZYN\G007\".
// The result is stored, so a later call starts from it; because the parent folder is taken again,
// company 8 then gives "C:\ZYN\G008\".
QString GradeLogDir(int CompanyNo, bool UseCompany) {
    // Unless zyn.ini names one, the grade log lies in "GLOG" beside the data directory.
    QString dir = ZynIni.GLogDirText().trimmed();
    if (dir.isEmpty()) {
        const QString home = ZynIni.HomeDirText().trimmed().isEmpty() ? ZynDat() : ZynIni.HomeDirText();
        dir = ParentFolderText(home) + QStringLiteral("GLOG");
    }
    // A company's folder replaces "GLOG" by "G" and the company number.
    if (CompanyNo > 0 && UseCompany)
        dir = ParentFolderText(dir) + QStringLiteral("G%1").arg(CompanyNo, 3, 10, QLatin1Char('0'));
    // The zyn.ini form keeps the delimiter it uses.
    const QChar delim = dir.contains(QLatin1Char('\\')) ? QLatin1Char('\\') : QLatin1Char('/');
    if (!dir.endsWith(QLatin1Char('\\')) && !dir.endsWith(QLatin1Char('/'))) dir += delim;
    ZynIni.SetGLogDir(dir);
    const QString local = IncludeTrailingPathDelimiter(ZynIni.GLogDir());
    if (!QFileInfo(local).isDir()) QDir().mkpath(local);
    return local;
}

namespace {
// Takes 64 bits, because DateTextForStyle may pass a number too large for int. Short values are
// filled with zeros before the positions are cut: 40315 becomes "00040315" and gives "03/15/04".
QString ymdText(qint64 D) {
    const QString digits = QStringLiteral("%1").arg(D < 0 ? -D : D, 8, 10, QLatin1Char('0'));
    const QString s = D < 0 ? QLatin1Char('-') + digits : digits;
    return s.mid(4, 2) + QLatin1Char('/') + s.mid(6, 2) + QLatin1Char('/') + s.mid(2, 2);
}
} // namespace

QString YmdText(int D) {
    return ymdText(D);
}

QString YmdStyleText(int D, int Style) {
    Q_UNUSED(Style);
    return YmdText(D);
}

QString DateTextForStyle(const QString& S, int Style) {
    static const QRegularExpression whole(QStringLiteral("^ *[+-]?[0-9]+$"));
    // Tested before the length, so that ten digits are taken as a number and not cut up as a
    // 10-character date. A number too large for 64 bits falls through to the text routines.
    if (whole.match(S).hasMatch()) {
        QString t = S.trimmed();
        if (t.startsWith(QLatin1Char('+'))) t.remove(0, 1);
        bool ok = false;
        const qint64 v = t.toLongLong(&ok);
        if (ok) return ymdText(v);
    }
    if (S.size() == 10) return TenCharDateText(S, Style);
    return ZynZyn_Date(S, Style);
}

QString TenCharDateText(const QString& S, int Style) {
    auto part = [&](int from) { return S.mid(from - 1, 2); };
    const QChar slash = QLatin1Char('/');
    switch (Style) {
    case 1:
        return part(1) + slash + part(4) + slash + part(9);
    case 2:
        return part(6) + slash + part(9) + slash + part(3);
    case 3:
        return part(4) + slash + part(1) + slash + part(9);
    default:
        return {};
    }
}
