#pragma once
// The start of the three material programs (TFenro, TRelmar, TSovan), one routine for all:
// application and organisation names, crash reports into the start folder, the data modules
// in the program's order, one running instance per user (a later start hands over its
// command line and ends with 0 before any window shows, writing no start or stop line), the
// main window, the message loop. Their main.cpp only describes the program.
//
// The main windows share the program record and the window state: FillMaterialProg fills
// Prog as the window's creation does; RestoreFormState / SaveFormState keep a window's size
// and position in "<program>.ini" in the start folder (a QSettings INI file, one section
// named after the window). The program log is "<program>.LOG" beside the executable (the
// log's default).
//
// Thread rule: user-interface thread.

#include <QString>
#include <QStringList>
#include <functional>

class QApplication;
class QWidget;

struct TMaterialProgram {
    QString Name;  // the executable's name: "TFenro"; application name and instance name
    QString Title; // the application title: "Material Editor"
    // The order the data modules are made in: the messages module, the material module DM,
    // the main window (TFenro, TSovan), or DM, the main window, the messages module (TRelmar).
    bool MessagesAfterWindow = false;
    // One running instance per user (a hand-over ends a later start).
    bool SingleInstance = true;
    // Makes the main window from the command line (without the program name). A null
    // window means the program runs without one (it has arranged its own end); a window that
    // asked to end during its creation is told by EndRequested and is not shown.
    std::function<QWidget*(const QStringList& args)> CreateWindow;
    std::function<bool(QWidget* w)> EndRequested;
};

// Runs the program: the whole start, then the message loop; the program's exit code.
int RunMaterialProgram(QApplication& app, const TMaterialProgram& program);

// Fills the program record as a material program's main window does at its creation:
// Cur_User := the user directory; AppName (executable name without extension), PgmVal 0,
// Pgm "l", SysPgm, SysFrm "Main", SysNam (the application title), UserDir (the current
// directory with a trailing delimiter), IniFile (executable name + ".ini"), FullIniFile;
// then CompNoStr (site number, "000"), HelpDbFile (the messages database of Shop) and ExeDir
// (the executable's folder with a trailing delimiter).
void FillMaterialProg(const QString& SysPgm);

// What a main window's first show does first: the start-up check and the start line of the
// start/stop log (LogStartup). False when the check ended the program (93: the shop is not
// loaded; 94: a start-up file is missing): the window is then not to be used.
bool MaterialStartupCheck();

// The window's size and position (and the extra values a window keeps, such as a panel
// width) from Prog.FullIniFile, section = the window's object name. An unreadable or missing
// file leaves the window as designed. True when a position was restored.
bool RestoreFormState(QWidget* w, const std::function<void(const class QSettings&)>& extra = {});
void SaveFormState(QWidget* w, const std::function<void(class QSettings&)>& extra = {});
