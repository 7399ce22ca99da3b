#pragma once
// The installation configuration: the fixed-line text file "zyn.ini" in the user directory
// with the home (data), help and log folders, the user number and name, printer settings,
// the date style, the language code, the CSV separator and a few colours.
//
// Folders in zyn.ini are written the Windows way ("C:\ZYN\DATA\"). The object keeps them
// exactly as the file holds them (the ...Text() getters), so that a load and a save give the
// same lines; the folder getters (HomeDir(), HelpDir(), ...) give the folder on this machine
// (MapZynPath): "\" becomes "/", a leading drive ("C:") stands for the folder of zyn.ini, a
// relative folder is taken from the folder of zyn.ini as well, an absolute "/..." folder is
// used as it stands, and each existing folder is found whatever its letter case.
//
// Thread rule: user-interface thread.

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

// The folder that holds a folder, in the form it is written ("C:\ZYN\DATA\" gives "C:\ZYN\");
// empty when there is none.
QString ParentFolderText(const QString& dir);

class TZynIni {
public:
    TZynIni();

    // Loads zyn.ini from sUserDir (which becomes Zyn_Usr_Dir). False when the folder does not
    // exist or the load fails. Without ABypassZynSn the company/area choice follows.
    bool Execute(const QString& sUserDir, bool ABypassZynSn);
    // The same from the current directory.
    bool Execute(bool ABypassZynSn);
    bool LoadFromFile();
    bool SaveToFile();
    // Fills the defaults and saves; the result is the save's.
    bool CreateNewZynIni();
    // Offers to create a missing file, then loads it.
    bool CheckLoadOrCreate();

    // Default folder of a log or archive kind, in the zyn.ini form ("C:\ZYN\GLOG\").
    QString ComputeDirName(const QString& ABaseName, const QString& AHomeDir, bool ASpOpt28) const;
    QString DateFmt(const QString& sDateSep, bool bLong) const;
    QString DateFmt(bool bLong, const QString& sDateSep) const { return DateFmt(sDateSep, bLong); }
    QString DateFmtDef() const { return DateFmt(QStringLiteral("/"), false); }
    QString GetDateFmtLong() const { return DateFmt(true, QStringLiteral("/")); }
    QString GetDateFmtShort() const { return DateFmt(false, QStringLiteral("/")); }
    QString DateFmtLong() const { return GetDateFmtLong(); }
    QString DateFmtShort() const { return GetDateFmtShort(); }
    QString UserDateNow() const;
    QString UserTimeNow() const;
    QString GetUserDir() const;
    QString GetExeDir() const;
    QString GetExeName() const;
    QString UserDir() const { return GetUserDir(); }
    QString ExeDir() const { return GetExeDir(); }
    QString ExeName() const { return GetExeName(); }

    // The folder on this machine that a zyn.ini folder text names (see above); baseDir is the
    // folder of zyn.ini.
    static QString MapZynPath(const QString& text, const QString& baseDir);
    // Confines every mapped folder to root (empty: no confinement): a folder that would lie
    // outside it is taken inside it, "/srv/logs" as "<root>/srv/logs". Returns the old root.
    // For runs that must not create folders outside a scratch folder (fuzzing).
    static QString SetFolderRoot(const QString& root);
    // MapZynPath with this file's folder.
    QString MapPath(const QString& text) const;

    QString Filename() const { return FFilename; }

    // Folders on this machine.
    QString HomeDir() const { return MapPath(FHomeDir); }
    QString DataDir() const { return HomeDir(); }
    QString HelpDir() const { return MapPath(FHelpDir); }
    QString LogsDir() const { return MapPath(FLogsDir); }
    QString GLogDir() const { return MapPath(FGLogDir); }
    QString MLogDir() const { return MapPath(FMLogDir); }
    QString ArchDir() const { return MapPath(FArchDir); }
    QString FLogDir() const { return MapPath(FFLogDir); }
    // Folders as zyn.ini holds them; the setters take this form (or a path of this machine).
    QString HomeDirText() const { return FHomeDir; }
    QString HelpDirText() const { return FHelpDir; }
    QString LogsDirText() const { return FLogsDir; }
    QString GLogDirText() const { return FGLogDir; }
    QString MLogDirText() const { return FMLogDir; }
    QString ArchDirText() const { return FArchDir; }
    QString FLogDirText() const { return FFLogDir; }
    void SetHomeDir(const QString& v) { FHomeDir = v; }
    void SetDataDir(const QString& v) { FHomeDir = v; }
    void SetHelpDir(const QString& v) { FHelpDir = v; }
    void SetLogsDir(const QString& v) { FLogsDir = v; }
    void SetGLogDir(const QString& v) { FGLogDir = v; }
    void SetMLogDir(const QString& v) { FMLogDir = v; }
    void SetArchDir(const QString& v) { FArchDir = v; }
    void SetFLogDir(const QString& v) { FFLogDir = v; }

    QString OpSys() const { return FOpSys; }
    void SetOpSys(const QString& v) { FOpSys = v; }
    QString Ram() const { return FRam; }
    void SetRam(const QString& v) { FRam = v; }
    QString Ram2() const { return FRam2; }
    void SetRam2(const QString& v) { FRam2 = v; }
    int User_Number() const { return FUser_Number; }
    void SetUser_Number(int v) { FUser_Number = v; }
    int UserNo() const { return FUser_Number; }
    void SetUserNo(int v) { FUser_Number = v; }
    QString User_Name() const { return FUser_Name; }
    void SetUser_Name(const QString& v) { FUser_Name = v; }
    QString UserName() const { return FUser_Name; }
    void SetUserName(const QString& v) { FUser_Name = v; }
    int Num_Printers() const { return FNum_Printers; }
    void SetNum_Printers(int v) { FNum_Printers = v; }
    int Prt_Id() const { return FPrt_Id; }
    void SetPrt_Id(int v) { FPrt_Id = v; }
    QString Prt_Method() const { return FPrt_Method; }
    void SetPrt_Method(const QString& v) { FPrt_Method = v; }
    bool Wants_Tab() const { return FWants_Tab; }
    void SetWants_Tab(bool v) { FWants_Tab = v; }
    bool WantsTab() const { return FWants_Tab; }
    void SetWantsTab(bool v) { FWants_Tab = v; }
    bool User_Colors() const { return FUser_Colors; }
    void SetUser_Colors(bool v) { FUser_Colors = v; }
    bool UserColors() const { return FUser_Colors; }
    void SetUserColors(bool v) { FUser_Colors = v; }
    int Date_Style() const { return FDate_Style; }
    void SetDate_Style(int v) { FDate_Style = v; }
    int DateStyle() const { return FDate_Style; }
    void SetDateStyle(int v) { FDate_Style = v; }
    int Lang_Code() const { return FLang_Code; }
    void SetLang_Code(int v) { FLang_Code = v; }
    int LangCode() const { return FLang_Code; }
    void SetLangCode(int v) { FLang_Code = v; }
    QString Csv() const { return FCsv; }
    void SetCsv(const QString& v) { FCsv = v; }
    QString Db_Who() const { return FDb_Who; }
    void SetDb_Who(const QString& v) { FDb_Who = v; }
    QString Db_Area() const { return FDb_Area; }
    void SetDb_Area(const QString& v) { FDb_Area = v; }
    // Colours as Windows colour values (0x00BBGGRR).
    quint32 High_Chr() const { return FHigh_Chr; }
    void SetHigh_Chr(quint32 v) { FHigh_Chr = v; }
    quint32 High_Bkg() const { return FHigh_Bkg; }
    void SetHigh_Bkg(quint32 v) { FHigh_Bkg = v; }
    quint32 Norm_Chr() const { return FNorm_Chr; }
    void SetNorm_Chr(quint32 v) { FNorm_Chr = v; }
    quint32 Norm_Bkg() const { return FNorm_Bkg; }
    void SetNorm_Bkg(quint32 v) { FNorm_Bkg = v; }
    quint32 Error_Chr() const { return FError_Chr; }
    void SetError_Chr(quint32 v) { FError_Chr = v; }
    quint32 Error_Bkg() const { return FError_Bkg; }
    void SetError_Bkg(quint32 v) { FError_Bkg = v; }
    quint32 Help_Chr() const { return FHelp_Chr; }
    void SetHelp_Chr(quint32 v) { FHelp_Chr = v; }
    quint32 Help_Bkg() const { return FHelp_Bkg; }
    void SetHelp_Bkg(quint32 v) { FHelp_Bkg = v; }
    bool SpOpt28() const { return FSpOpt28; }
    bool IsLoaded() const { return FIsLoaded; }

    // The nine lines a save writes, as Windows-1252 bytes without line ends; every field cut
    // to its columns. (Ram and Ram2 are taken from the help and home folders first.)
    QList<QByteArray> BuildLines();

    // Asks for a drive letter (title, prompt, value in and out); false for Cancel. The
    // default shows an input box.
    std::function<bool(const QString&, const QString&, QString&)> InputQuery;
    // The question CreateNewZynIni asks when the default drive is not the current one.
    static QString DrivePrompt(const QString& defLetter, const QString& curLetter);

private:
    void SetFixedColours();
    void TakeFolder(int line, const QStringList& SL, const char* kind, QString& field);
    void EnsureFolder(const QString& text);
    QString CurrentDrive() const;

    QString FFilename;
    QString FHomeDir;
    QString FHelpDir;
    QString FLogsDir;
    QString FGLogDir;
    QString FMLogDir;
    QString FArchDir;
    QString FFLogDir;
    QString FOpSys;
    QString FRam;
    QString FRam2;
    int FUser_Number = 0;
    QString FUser_Name;
    int FNum_Printers = 0;
    int FPrt_Id = 0;
    QString FPrt_Method;
    bool FWants_Tab = false;
    bool FUser_Colors = false;
    int FDate_Style = 0;
    int FLang_Code = 0;
    QString FCsv;
    QString FDb_Who = QStringLiteral("TUQ"); // the default tag, also before a first load
    QString FDb_Area;
    quint32 FHigh_Chr = 0, FHigh_Bkg = 0, FNorm_Chr = 0, FNorm_Bkg = 0;
    quint32 FError_Chr = 0, FError_Bkg = 0, FHelp_Chr = 0, FHelp_Bkg = 0;
    bool FSpOpt28 = false;
    bool FIsLoaded = false;
    int FCompany_SN = 0; // the company area chosen by Execute, 0 = none
};

// The installation configuration of the running program.
extern TZynIni ZynIni;

// A yyyymmdd number as a date in the configured style with "/": empty for 0 or less; the
// year in 4 digits when AYear4, else its last two.
QString ZynU_Date(int ADate, bool AYear4);
