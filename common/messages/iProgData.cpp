/*
 * Fills the global program record with its version texts during static initialisation, writes it
 * to the logs, searches for the help file and builds window captions. InitialProg gets the version
 * texts through TFileInfo, so creating Prog also sets the file name and texts that uFileVer
 * shares. The methods only read the record, so LogIt and FormCaption show whatever other code has
 * assigned by the time they are called.
 */
#include "messages/iProgData.h"

#include "platform/FileNames.h"
#include "messages/uFileVer.h"
#include "util/uLogFile.h"
#include "messages/uZynLogging.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <utility>
#include <vector>

namespace {

// Runs before main as the initialiser of Prog, so it must not rely on global objects of other
// source files being constructed already.
TProgRec InitialProg() {
    TProgRec p;
    const TFileInfo fi;
    p.FileVer = fi.FileVersion();
    p.ProdVer = fi.ProductVersion();
    p.ProdName = fi.ProductName();
    p.CopyRight = fi.LegalCopyright();
    p.ExeName = QFileInfo(ExeFileName()).fileName();
    return p;
}

QString withSlashes(const QString& s) {
    QString t = s;
    t.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return t;
}

} // namespace

TProgRec Prog = InitialProg();

void TProgRec::LogIt(bool bDbg, bool bInit) const {
    const std::vector<std::pair<const char*, QString>> fields = {
        {"  PgmVal", QString::number(PgmVal)},
        {"  Pgm", Pgm},
        {"  SysPgm", SysPgm},
        {"  SysFrm", SysFrm},
        {"  SysNam", SysNam},
        {"  UserDir", UserDir},
        {"  IniFile", IniFile},
        {"  FullIniFile", FullIniFile},
        {"  HelpFile", HelpFile},
        {"  HelpFileTitle", HelpFileTitle},
        {"  HelpDbFile", HelpDbFile},
        {"  CompNoStr", CompNoStr},
        {"  ProdName", ProdName},
        {"  FileVer", FileVer},
        {"  ProdVer", ProdVer},
        {"  CopyRight", CopyRight},
        {"  ExeName", ExeName},
    };
    const QString heading = QStringLiteral("Program Startup");
    if (bDbg)
        LogDbg(true, heading, bInit);
    else
        LogToFile(heading);
    for (const auto& [label, value] : fields) {
        // The longest label, "  HelpFileTitle", has exactly 15 characters, so the values line up.
        // The value goes in last, so a "%1" inside it is not taken for a placeholder.
        const QString line = QStringLiteral("%1 %2 ").arg(QString::fromLatin1(label), -15).arg(value);
        if (bDbg)
            LogDbg(true, line);
        else
            LogToFile(line);
    }
    LogToFile(QString(72, QLatin1Char('-')));
}

bool TProgRec::FindHelpFile(const QString& sHelpFile, const QString& sIniHelpDir, QString& sFoundFile) const {
    sFoundFile.clear();
    const QString file = withSlashes(sHelpFile.trimmed());
    if (file.isEmpty()) return false;
    const QString exeDir = QFileInfo(ExeFileName()).absolutePath() + QLatin1Char('/');
    // sIniHelpDir is joined as it stands and must bring its own trailing slash: "Help/" and
    // "a.txt" give "Help/a.txt".
    const QStringList tries = {
        withSlashes(sIniHelpDir) + file,      QDir::currentPath() + QLatin1Char('/') + file,
        QStringLiteral("../") + file,         QStringLiteral("../../") + file,
        QStringLiteral("../../Help/") + file, exeDir + file,
    };
    for (const QString& t : tries) {
        const QString found = platform::ResolveFileName(t);
        // isFile also turns down a folder of that name, so the search goes on.
        if (QFileInfo(found).isFile()) {
            sFoundFile = found;
            return true;
        }
    }
    return false;
}

QString TProgRec::FormCaption(const QString& sSubStr, const QString& sCompanyName) const {
    QString s = SysNam;
    if (!sSubStr.trimmed().isEmpty()) s += QStringLiteral(" (") + sSubStr.trimmed() + QLatin1Char(')');
    if (!sCompanyName.trimmed().isEmpty()) s += QStringLiteral("  -   ") + sCompanyName.trimmed();
    return s;
}
