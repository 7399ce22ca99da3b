#pragma once
// The program record: which program is running (number, letter, system name and form,
// title), its folders and INI file, its help file and messages database, the site number and
// the version texts. Message dialogs, the start/stop, error and monthly logs, captions,
// status bars and help lookup read it.
//
// The version texts and the executable's name are filled when the program starts; every
// other field is filled by the program's own start-up code (its main window or data module).
//
// Thread rule: user-interface thread.

#include <QString>

struct TProgRec {
    qint32 PgmVal = 0;     // program number
    QString Pgm;           // program letter
    QString SysPgm;        // system program name (start-up check, log lines, dialog footers)
    QString SysFrm;        // system form name ("Main" for main windows)
    QString SysNam;        // program title, the start of every caption
    QString UserDir;       // user directory
    QString ExeDir;        // directory of the executable
    QString IniFile;       // the program's own INI file (window state)
    QString FullIniFile;   // that file with its full path
    QString HelpFile;      // help file found by FindHelpFile
    QString HelpFileTitle; // title of the help
    QString HelpDbFile;    // messages database file
    QString CompNoStr;     // site number as three digits
    QString ProdName;      // product name (version information)
    QString FileVer;       // file version text
    QString ProdVer;       // product version text
    QString CopyRight;     // copyright text
    QString ExeName;       // the executable's file name without folder
    QString AppName;       // application identifier passed to the user-setup program
    qint32 last_err = 0;   // last error number
    QString TmpElemt;      // scratch element name

    // Writes the heading "Program Startup" and one line per field: to the debug log with
    // bDbg (bInit starts a fresh file), else to the program log; then a line of 72 "-" to
    // the program log.
    void LogIt(bool bDbg, bool bInit) const;
    // Looks for sHelpFile in sIniHelpDir, the current directory, "..", "../..", "../../Help"
    // and the executable's directory, in that order ("\" in the names is read as "/", and
    // letter case is ignored). The first file found goes to sFoundFile with True; otherwise
    // sFoundFile is empty and the result False.
    bool FindHelpFile(const QString& sHelpFile, const QString& sIniHelpDir, QString& sFoundFile) const;
    // SysNam, then " (" + sSubStr + ")" when sSubStr is not blank, then "  -   " +
    // sCompanyName when that is not blank (both trimmed).
    QString FormCaption(const QString& sSubStr, const QString& sCompanyName) const;
};

// The running program's record; its version texts and ExeName are set at start.
extern TProgRec Prog;
