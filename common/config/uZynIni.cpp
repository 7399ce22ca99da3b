/*
 * Loads, holds and rewrites the settings file zyn.ini, whose nine lines are read by line number
 * and column. LoadFromFile and BuildLines are the two halves of that layout and must change
 * together. Execute and CheckLoadOrCreate are ways in: the first can let the user choose a company
 * and replace folders after loading, the second offers to create a missing file. Folders are kept
 * as zyn.ini text and turned into paths of this machine through MapZynPath. The home and logs
 * folders must be known before the log and archive folders, which ComputeDirName derives from
 * them.
 */
#include "config/uZynIni.h"

#include "platform/AnsiCodec.h"
#include "platform/AtomicFile.h"
#include "platform/Dialogs.h"
#include "platform/FileAttributes.h"
#include "platform/FileNames.h"
#include "platform/FormatSettings.h"
#include "util/uLoadNullFileToSL.h"
#include "util/uLogFile.h"
#include "config/uZynCommon.h"
#include "config/uZynSnIni.h"

#include <algorithm>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>

// Defined ahead of the constants below, so its constructor may run before they are set and must
// not use them.
TZynIni ZynIni;

namespace {
const QString kDefHome = QStringLiteral("C:\\ZYN\\DATA\\");
const QString kDefLogs = QStringLiteral("C:\\ZYN\\LOGS\\");
const QString kHelpTail = QStringLiteral(":\\ZYN\\HELP\\");
constexpr quint32 kHighBkg = 16776960; // 0xFFFF00
constexpr quint32 kWhite = 16777215;   // 0xFFFFFF
constexpr quint32 kRed = 255;

bool isBlank(const QString& s) {
    return s.trimmed().isEmpty();
}

bool endsWithDelimiter(const QString& s) {
    return s.endsWith(QLatin1Char('\\')) || s.endsWith(QLatin1Char('/'));
}

// A zyn.ini folder with its trailing "\" (a folder written with "/" keeps that delimiter).
QString withBackslash(const QString& s) {
    return endsWithDelimiter(s) ? s : s + QLatin1Char('\\');
}

// Columns from..from+n-1 (1-based) of a line, as text; missing columns are not there.
QString columns(const QByteArray& line, int from, int n) {
    return platform::fromAnsi(line.mid(from - 1, n));
}

// A field written into exactly width columns: trimmed, padded with spaces, cut.
QByteArray fit(const QString& s, int width) {
    // Padded as text first, then cut and filled again as bytes: columns count bytes, and the
    // conversion need not give one byte per character. A field of the wrong size would shift
    // everything after it on the line.
    QByteArray b = platform::toAnsi(PadWithSpaces(s, width)).left(width);
    if (b.size() < width) b.append(QByteArray(width - b.size(), ' '));
    return b;
}

QByteArray number(qint64 v, int digits) {
    return QByteArray::number(v).rightJustified(digits, '0', false);
}

quint32 colourOf(const QString& text, quint32 def) {
    bool ok = false;
    const qulonglong v = text.trimmed().toULongLong(&ok, 10);
    return ok && v <= 0xFFFFFFFFull ? quint32(v) : def;
}

// Looks a path up component by component, taking an existing entry of another letter case
// where the exact spelling is missing.
QString resolveAnyCase(const QString& absPath) {
    const QStringList parts = absPath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString cur = QStringLiteral("/");
    bool resolving = true;
    for (const QString& part : parts) {
        QString next = cur + part;
        // Once one component is not found in any spelling, nothing below it can exist either, so
        // the rest is appended as written without asking the disk again. Folders still to be
        // created pass through this way.
        if (resolving && !QFileInfo::exists(next)) {
            const QString found = platform::ResolveFileName(next);
            if (found != next)
                next = found;
            else
                resolving = false;
        }
        cur = next + QLatin1Char('/');
    }
    cur.chop(1);
    return cur.isEmpty() ? QStringLiteral("/") : cur;
}
} // namespace

TZynIni::TZynIni() {
    // While global objects are being constructed Zyn_Usr_Dir is still empty, which makes this a
    // name relative to the current directory until LoadFromFile sets it again.
    FFilename = ZynUsr() + QStringLiteral("zyn.ini");
    InputQuery = [](const QString& title, const QString& prompt, QString& value) {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
        bool ok = false;
        const QString v = QInputDialog::getText(nullptr, title, prompt, QLineEdit::Normal, value, &ok);
        if (ok) value = v;
        return ok;
    };
}

namespace {
QString& folderRoot() {
    static QString r;
    return r;
}
} // namespace

// Gives back the former root, so that a caller can restore it; an empty root lifts the limit. The
// root is stored absolute and clean because MapZynPath compares it with cleaned paths as plain
// text.
QString TZynIni::SetFolderRoot(const QString& root) {
    QString old = folderRoot();
    folderRoot() = root.isEmpty() ? QString() : QDir::cleanPath(QDir(root).absolutePath());
    return old;
}

// The drive letter is dropped and the rest placed below the base: "C:\ZYN\GLOG\" with base
// "/srv/app" gives "/srv/app/ZYN/GLOG/", apart from letter case found on disk. A path starting
// with a delimiter is not moved below the base, a relative one is, and blank text gives an empty
// result.
QString TZynIni::MapZynPath(const QString& text, const QString& baseDir) {
    QString s = text.trimmed();
    if (s.isEmpty()) return QString();
    s.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const bool trailing = s.endsWith(QLatin1Char('/'));
    QString base = baseDir.isEmpty() ? QDir::currentPath() : QDir(baseDir).absolutePath();
    if (s.size() >= 2 && s.at(1) == QLatin1Char(':')) {
        s = s.mid(2);
        while (s.startsWith(QLatin1Char('/')))
            s.remove(0, 1);
        s = base + QLatin1Char('/') + s;
    } else if (!s.startsWith(QLatin1Char('/'))) {
        s = base + QLatin1Char('/') + s;
    }
    s = QDir::cleanPath(s);
    const QString& root = folderRoot();
    // The "/" after the root matters: with root "/box", the path "/box2/x" is outside and becomes
    // "/box/box2/x".
    if (!root.isEmpty() && s != root && !s.startsWith(root + QLatin1Char('/'))) {
        // Outside the root: its names below it, without the steps up that led out.
        QStringList parts = s.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        parts.removeAll(QStringLiteral(".."));
        parts.removeAll(QStringLiteral("."));
        s = parts.isEmpty() ? root : root + QLatin1Char('/') + parts.join(QLatin1Char('/'));
    }
    s = resolveAnyCase(s);
    // cleanPath and resolveAnyCase both drop a closing delimiter, so one that was in the text is
    // put back.
    if (trailing && !s.endsWith(QLatin1Char('/'))) s += QLatin1Char('/');
    return s;
}

QString TZynIni::MapPath(const QString& text) const {
    return MapZynPath(text, QFileInfo(FFilename).absolutePath());
}

bool TZynIni::Execute(const QString& sUserDir, bool ABypassZynSn) {
    // Set before anything can fail, because LoadFromFile builds the file name from it; the value
    // stays even when False is returned.
    Zyn_Usr_Dir = IncludeTrailingPathDelimiter(sUserDir);
    if (sUserDir.isEmpty() || !QDir(sUserDir).exists()) return false;
    if (!LoadFromFile()) return false;
    if (ABypassZynSn) return true;

    std::unique_ptr<TfZynSnIni> own;
    // An existing fZynSnIni is borrowed; only an object made here belongs to own and is deleted on
    // leaving.
    TfZynSnIni* sn = fZynSnIni;
    if (!sn) {
        // The choice is a dialog: without a widget application there is no one to ask.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
        own = std::make_unique<TfZynSnIni>();
        sn = own.get();
    }
    if (!sn->Execute()) return false;
    FCompany_SN = sn->Company_SN();
    FHomeDir = sn->GetNewHomeDir(FHomeDir);
    FLogsDir = sn->GetNewAreaDir(FLogsDir);
    FSpOpt28 = FCompany_SN > 0;
    return true;
}

bool TZynIni::Execute(bool ABypassZynSn) {
    return Execute(IncludeTrailingPathDelimiter(QDir::currentPath()), ABypassZynSn);
}

void TZynIni::SetFixedColours() {
    FNorm_Chr = 0;
    FError_Chr = 0;
    FError_Bkg = kRed;
    FHelp_Chr = 0;
    FHelp_Bkg = kWhite;
    FHigh_Chr = 0;
    FHigh_Bkg = kHighBkg;
    FNorm_Bkg = kWhite;
}

// Trouble is shown but not reported to the caller, so a folder that cannot be made does not stop
// LoadFromFile.
void TZynIni::EnsureFolder(const QString& text) {
    const QString dir = MapPath(text);
    if (dir.isEmpty()) return;
    if (!QDir().mkpath(dir)) {
        platform::ShowError(QStringLiteral("Unable to create folder \"%1\"").arg(dir));
        return;
    }
    if (!QFileInfo(dir).isWritable())
        platform::ShowError(QStringLiteral("Unable to write to folder \"%1\"").arg(dir));
}

// The parameter line counts from 1. A computed folder depends on FHomeDir and FLogsDir, so both
// must be set before this is called.
void TZynIni::TakeFolder(int line, const QStringList& SL, const char* kind, QString& field) {
    if (line <= SL.size() && !isBlank(SL.at(line - 1)))
        field = SL.at(line - 1);
    else
        field = ComputeDirName(QString::fromLatin1(kind), FHomeDir, FSpOpt28);
}

bool TZynIni::LoadFromFile() {
    if (Zyn_Usr_Dir.isEmpty()) Zyn_Usr_Dir = IncludeTrailingPathDelimiter(QDir::currentPath());
    FFilename = ZynUsr() + QStringLiteral("zyn.ini");
    const QString path = platform::ResolveFileName(FFilename);
    if (!QFileInfo(path).isFile()) {
        platform::ShowError(FFilename + QStringLiteral(" does not exist.\nCannot continue"));
        FIsLoaded = false;
        return false;
    }
    QStringList SL;
    QString why;
    if (!LoadNullFileToSL(path, SL, &why)) {
        platform::ShowError(QStringLiteral("Unable to open file \"%1\" (%2)").arg(FFilename, why));
        FIsLoaded = false;
        return false;
    }
    if (SL.isEmpty()) {
        FIsLoaded = false;
        return false;
    }
    // Converted back to single bytes, so that a column is a byte position. A line past the end
    // gives an empty array, whose columns are all blank and take their defaults.
    auto lineBytes = [&](int n) { return n <= SL.size() ? platform::toAnsi(SL.at(n - 1)) : QByteArray(); };

    // Line 1: the home directory.
    FHomeDir = SL.at(0).trimmed();
    FHomeDir = isBlank(FHomeDir) ? kDefHome : withBackslash(FHomeDir);
    const QString homeDrive = FHomeDir.left(1);

    // Line 2, column by column.
    const QByteArray l2 = lineBytes(2);
    FOpSys = columns(l2, 1, 3);
    if (isBlank(FOpSys)) FOpSys = QStringLiteral("win");
    FRam = columns(l2, 4, 1);
    if (isBlank(FRam)) FRam = homeDrive;
    FRam2 = columns(l2, 6, 1);
    if (isBlank(FRam2)) FRam2 = homeDrive;
    FUser_Name = columns(l2, 10, 15);
    if (isBlank(FUser_Name)) FUser_Name = QStringLiteral("Not Assigned");
    FPrt_Method = columns(l2, 27, 1);
    if (isBlank(FPrt_Method)) FPrt_Method = QStringLiteral("w");
    FCsv = columns(l2, 32, 1);
    if (isBlank(FCsv)) FCsv = QStringLiteral(",");
    // Trimmed because StrToIntDef refuses a blank after the digits: "7 " would otherwise give 2
    // and not 7.
    FUser_Number = StrToIntDef(columns(l2, 7, 2).trimmed(), 2);
    FNum_Printers = StrToIntDef(columns(l2, 25, 1).trimmed(), 1);
    FPrt_Id = StrToIntDef(columns(l2, 26, 1).trimmed(), 1);
    FDate_Style = StrToIntDef(columns(l2, 30, 1).trimmed(), 1);
    FLang_Code = StrToIntDef(columns(l2, 31, 1).trimmed(), 1);
    FWants_Tab = GetZynBool(columns(l2, 28, 1), true);
    FUser_Colors = GetZynBool(columns(l2, 29, 1), true);

    // Line 3: the logs directory.
    FLogsDir = SL.size() >= 3 ? SL.at(2).trimmed() : QString();
    FLogsDir = isBlank(FLogsDir) ? kDefLogs : withBackslash(FLogsDir);

    // Line 4: database tag and area (kept as they were when the file is shorter).
    if (SL.size() >= 4) {
        const QByteArray l4 = lineBytes(4);
        FDb_Who = columns(l4, 1, 5);
        if (isBlank(FDb_Who)) FDb_Who = QStringLiteral("TUQ");
        FDb_Area = columns(l4, 7, 12);
        if (isBlank(FDb_Area)) FDb_Area.clear();
    }

    // Colours: fixed, then line 5 when the user wants colours.
    SetFixedColours();
    if (FUser_Colors && SL.size() >= 5) {
        const QByteArray l5 = lineBytes(5);
        // Each colour is a blank and ten digits, hence columns 2, 13 and 24; a colour that does
        // not read takes its own default.
        FHigh_Chr = colourOf(columns(l5, 2, 10), 0);
        FHigh_Bkg = colourOf(columns(l5, 13, 10), kHighBkg);
        FNorm_Bkg = colourOf(columns(l5, 24, 10), kWhite);
    }

    // Lines 6 to 9: the log and archive folders, created when missing.
    TakeFolder(6, SL, "GLOG", FGLogDir);
    TakeFolder(7, SL, "MLOG", FMLogDir);
    TakeFolder(8, SL, "ARCH", FArchDir);
    TakeFolder(9, SL, "FLOG", FFLogDir);
    for (const QString* f : {&FGLogDir, &FMLogDir, &FArchDir, &FFLogDir})
        EnsureFolder(*f);

    FHelpDir = FRam.left(1) + kHelpTail;

    Zyn_Dat_Dir = ZynIni.HomeDir();
    Zyn_Hlp_Dir = ZynIni.HelpDir();
    FIsLoaded = true;
    return true;
}

QList<QByteArray> TZynIni::BuildLines() {
    FRam = FHelpDir.left(1);
    FRam2 = FHomeDir.left(1);
    QList<QByteArray> SL;
    SL << platform::toAnsi(withBackslash(FHomeDir));

    const QByteArray userNo = FUser_Number >= 0 ? number(FUser_Number, 2) : QByteArray::number(FUser_Number);
    // The fields must fill exactly the 32 columns LoadFromFile reads, including the single blanks
    // in columns 5 and 9. The values of CreateNewZynIni with both folders on C give "winC C02 Not
    // Assigned   11wyy11,", with the name in columns 10 to 24.
    QByteArray l2 = fit(FOpSys.toLower(), 3) + fit(FRam, 1) + ' ' + fit(FRam2, 1) +
                    fit(QString::fromLatin1(userNo), 2) + ' ' + fit(FUser_Name, 15) +
                    fit(QString::number(FNum_Printers), 1) + fit(QString::number(FPrt_Id), 1) +
                    fit(FPrt_Method.toLower(), 1) + fit(SetZynBool(FWants_Tab), 1) +
                    fit(SetZynBool(FUser_Colors), 1) + fit(QString::number(FDate_Style), 1) +
                    fit(QString::number(FLang_Code), 1) + fit(FCsv, 1);
    SL << l2;
    SL << platform::toAnsi(withBackslash(FLogsDir));
    SL << fit(FDb_Who, 5) + ' ' + fit(FDb_Area, 12);
    // Ten digits hold the largest 32-bit value, 4294967295, so the columns cannot shift.
    SL << ' ' + number(FHigh_Chr, 10) + ' ' + number(FHigh_Bkg, 10) + ' ' + number(FNorm_Bkg, 10);

    const struct {
        const QString* dir;
        const char* kind;
    } folders[] = {{&FGLogDir, "GLOG"}, {&FMLogDir, "MLOG"}, {&FArchDir, "ARCH"}, {&FFLogDir, "FLOG"}};
    for (const auto& f : folders) {
        // Only the written text changes, not the field. With home "D:\ZYN\DATA\" a grade log of
        // "C:\ZYN\GLOG" is written as "D:\ZYN\GLOG\".
        QString s = isBlank(*f.dir) ? ComputeDirName(QString::fromLatin1(f.kind), FHomeDir, FSpOpt28)
                                    : withBackslash(*f.dir);
        // On the home drive; a folder without a drive letter (relative, or from the root of
        // the drive) has no letter to replace and is written as it is.
        if (!FRam2.isEmpty() && s.size() >= 2 && s.at(1) == QLatin1Char(':')) s[0] = FRam2.at(0);
        SL << platform::toAnsi(s);
    }
    return SL;
}

bool TZynIni::SaveToFile() {
    FFilename = ZynUsr() + QStringLiteral("zyn.ini");
    const QList<QByteArray> SL = BuildLines();
    LogToFile(QStringLiteral("FGLogDir=") + FGLogDir + QStringLiteral(", SL[5]=") +
              platform::fromAnsi(SL.at(5)));

    const QString path = platform::ResolveFileName(FFilename);
    // Read before the flag is cleared, so that the old attributes can be set back after writing,
    // whether or not the writing succeeded.
    const unsigned attrs = GetHiddenorRO(path);
    QString why;
    bool ok = true;
    if ((attrs & platform::faReadOnly) && !platform::FileSetAttr(path, 0)) {
        ok = false;
        why = QStringLiteral("the file is read-only");
    }
    if (ok) {
        // The result is not used: a failed copy shows its own message and the save goes on. The
        // read-only flag is already off, so the copy does not inherit it.
        if (QFileInfo(path).isFile()) BackupAFile(path);
        QByteArray bytes;
        for (const QByteArray& l : SL)
            bytes += l + "\r\n";
        platform::AtomicFile out(path);
        ok = out.open() && out.write(platform::ansiTextFile(bytes)) && out.commit();
        if (!ok) why = out.errorString();
        if (attrs & platform::faReadOnly) platform::FileSetAttr(path, attrs);
    }
    if (!ok) {
        platform::ShowError(QStringLiteral("Error saving ") + FFilename + QStringLiteral(": ") + why);
        return false;
    }
    return true;
}

QString TZynIni::DrivePrompt(const QString& defLetter, const QString& curLetter) {
    return QStringLiteral("The default is \"%1\" but your current drive is \"%2.\"  Please enter the correct "
                          "drive letter")
        .arg(defLetter, curLetter);
}

QString TZynIni::CurrentDrive() const {
    QString dir = Zyn_Usr_Dir;
    if (isBlank(dir)) dir = QDir::currentPath();
    // Folders of this machine have no drive letter; every drive of zyn.ini is the folder of
    // zyn.ini, so the default drive C is the current one unless the folder names a drive.
    if (dir.size() >= 2 && dir.at(1) == QLatin1Char(':') && dir.at(0).isLetter())
        return dir.left(1).toUpper();
    return QStringLiteral("C");
}

// Answers go into local copies, so cancelling a question leaves the folder fields as they were. A
// drive is asked for only when the default letter differs from the current one.
bool TZynIni::CreateNewZynIni() {
    QString home = kDefHome;
    QString help = QStringLiteral("C") + kHelpTail;
    const QString cur = CurrentDrive();
    const struct {
        QString* dir;
        const char* title;
    } asks[] = {{&home, "On which drive is your DATA folder?"},
                {&help, "On which drive is your HELP folder?"}};
    for (const auto& a : asks) {
        const QString def = a.dir->left(1);
        if (def == cur) continue;
        QString answer = cur;
        if (!InputQuery || !InputQuery(QString::fromLatin1(a.title), DrivePrompt(def, cur), answer))
            return false;
        // Just the first letter counts: "d:" becomes "D" and gives "D:\ZYN\DATA\".
        answer = answer.trimmed().toUpper();
        if (answer.isEmpty()) return false;
        (*a.dir)[0] = answer.at(0);
    }
    FHomeDir = home;
    FHelpDir = help;
    FOpSys = QStringLiteral("win");
    FRam = help.left(1);
    FRam2 = home.left(1);
    FUser_Name = QStringLiteral("Not Assigned");
    FPrt_Method = QStringLiteral("w");
    FCsv = QStringLiteral(",");
    FUser_Number = 2;
    FNum_Printers = 1;
    FPrt_Id = 1;
    FDate_Style = 1;
    FLang_Code = 1;
    FWants_Tab = true;
    FUser_Colors = true;
    // Needed before the ComputeDirName calls below, which may look for a company number in it.
    FLogsDir = kDefLogs;
    FDb_Who = QStringLiteral("TUQ");
    FDb_Area.clear();
    SetFixedColours();
    FGLogDir = ComputeDirName(QStringLiteral("GLOG"), FHomeDir, FSpOpt28);
    FMLogDir = ComputeDirName(QStringLiteral("MLOG"), FHomeDir, FSpOpt28);
    FArchDir = ComputeDirName(QStringLiteral("ARCH"), FHomeDir, FSpOpt28);
    FFLogDir = ComputeDirName(QStringLiteral("FLOG"), FHomeDir, FSpOpt28);
    return SaveToFile();
}

bool TZynIni::CheckLoadOrCreate() {
    if (Zyn_Usr_Dir.isEmpty()) Zyn_Usr_Dir = IncludeTrailingPathDelimiter(QDir::currentPath());
    FFilename = ZynUsr() + QStringLiteral("zyn.ini");
    bool result = true;
    if (!platform::FileExistsAnyCase(FFilename)) {
        if (platform::dialogs().confirm(FFilename +
                                        QStringLiteral(" does not exist.  Do you want to create it?")))
            result = CreateNewZynIni();
        else
            result = false;
    }
    // A file just created is loaded as well, since loading is what creates the folders and sets
    // Zyn_Dat_Dir and Zyn_Hlp_Dir.
    if (result) result = LoadFromFile();
    return result;
}

// Closing delimiters go first, so "C:\ZYN\DATA\" and "C:\ZYN\DATA" both give "C:\ZYN\". A text
// with no delimiter left, such as "C:\" or "DATA", gives an empty result, while a lone "/" gives
// itself.
QString ParentFolderText(const QString& dir) {
    QString d = dir.trimmed();
    while (d.size() > 1 && (d.endsWith(QLatin1Char('\\')) || d.endsWith(QLatin1Char('/')))) d.chop(1);
    const qsizetype cut = std::max(d.lastIndexOf(QLatin1Char('\\')), d.lastIndexOf(QLatin1Char('/')));
    return cut < 0 ? QString() : d.left(cut + 1);
}

QString TZynIni::ComputeDirName(const QString& ABaseName, const QString& AHomeDir, bool ASpOpt28) const {
    // The folder beside the data directory: "C:\ZYN\DATA\" gives "C:\ZYN\GLOG\" (the
    // parent's delimiter is kept, so "/srv/zyn/data/" gives "/srv/zyn/GLOG/").
    const QString parent = ParentFolderText(AHomeDir);
    const QChar delim = parent.endsWith(QLatin1Char('/')) ? QLatin1Char('/') : QLatin1Char('\\');
    QString result = parent + ABaseName + delim;
    // Without a chosen company the number is read from characters 9 to 11 of the logs folder:
    // "C:\ZYN\L007\" holds "007" and turns GLOG into G007, while "C:\ZYN\LOGS\" holds "OGS", reads
    // as 0 and leaves GLOG. The position is fixed and fits a prefix as long as "C:\ZYN\L".
    const QString area = (ASpOpt28 && FCompany_SN > 0)
                             ? QStringLiteral("%1").arg(FCompany_SN, 3, 10, QLatin1Char('0'))
                             : FLogsDir.mid(8, 3);
    // A company's folder: the first letter of the name and the company number, "G007".
    if (StrToIntDef(area, 0) > 0) result = parent + ABaseName.left(1) + area + delim;
    return result;
}

QString TZynIni::DateFmt(const QString& sDateSep, bool bLong) const {
    const QString y = bLong ? QStringLiteral("yyyy") : QStringLiteral("yy");
    const QString mm = QStringLiteral("mm"), dd = QStringLiteral("dd");
    switch (FDate_Style) {
    case 2:
        return y + sDateSep + mm + sDateSep + dd;
    case 3:
        return dd + sDateSep + mm + sDateSep + y;
    default:
        return mm + sDateSep + dd + sDateSep + y;
    }
}

QString TZynIni::UserDateNow() const {
    return platform::FormatDatePattern(QDate::currentDate(), DateFmtDef());
}

QString TZynIni::UserTimeNow() const {
    return FormatLogDateTime(QDateTime::currentDateTime(), QStringLiteral("hh:nn:ss"));
}

QString TZynIni::GetUserDir() const {
    return IncludeTrailingPathDelimiter(QDir::currentPath());
}

QString TZynIni::GetExeDir() const {
    return IncludeTrailingPathDelimiter(QFileInfo(ExeFileName()).absolutePath());
}

QString TZynIni::GetExeName() const {
    return QFileInfo(ExeFileName()).fileName();
}

// Cuts the digits by position without filling up zeros, so a positive number needs all eight:
// 20240315 in style 1 gives "03/15/24", or "03/15/2024" with AYear4. Zero and negative values give
// an empty text.
QString ZynU_Date(int ADate, bool AYear4) {
    if (ADate <= 0) return QString();
    const QString s = QString::number(ADate);
    const QString year = AYear4 ? s.mid(0, 4) : s.mid(2, 2);
    const QString mm = s.mid(4, 2), dd = s.mid(6, 2);
    const QString sep = QStringLiteral("/");
    switch (ZynIni.Date_Style()) {
    case 2:
        return year + sep + mm + sep + dd;
    case 3:
        return dd + sep + mm + sep + year;
    default:
        return mm + sep + dd + sep + year;
    }
}
