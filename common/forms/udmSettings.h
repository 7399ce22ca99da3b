#pragma once
// Per-user look and feel: visual style, font, hint time-out, splash and notification
// switches, privilege and the settings window's position. They live in the record
// UserSettings and in the file "ZynUser.ini" of the program's start folder; the per-user
// store (platform/UserStore.h, in place of the registry) remembers that folder under the
// values "StartInDir" and "LastUpdate".
//
// "ZynUser.ini" is an INI file of the layout earlier versions wrote, so that their files
// stay readable:
//
//   [fMain\UserSettings]
//   Style=Windows
//   FontName=Arial
//   FontSize=13
//   Privilege=2
//   SplashOn=TRUE
//   SplashTO=150
//   SplashOp=127
//   NotificationsOn=TRUE
//   SettingsTop=0
//   SettingsLeft=0
//   HintTimeout=5
//   ConfirmExit=TRUE
//
// Section and value names are matched without regard to letter case; the switches read
// "TRUE", "YES", "Y" as on and "FALSE", "NO", "N" as off (any case; a whole number counts as
// on unless it is 0) and are written "TRUE" / "FALSE". Lines are written with CR LF in
// Windows-1252. A save rewrites only the twelve values of that section and keeps every other
// line of the file. A value that is missing or cannot be read gets its default (style "0",
// font size 13, hint time-out 5, confirm-exit on, every other value empty, 0 or off): a
// damaged file never stops a program.
//
// Visual styles: the names of Qt's styles (QStyleFactory::keys(), letter case ignored) are
// applied as they are; "Windows", "0", a blank name and any name Qt does not know mean the
// plain style, Qt's "Fusion", the same on every desktop.
//
// Thread rule: user-interface thread.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

class QWidget;

struct TUserSettings {
    QString sStyleName;        // visual style name
    QString sFontName;         // form font name
    qint32 iFontSize = 0;      // form font size, used clamped to 8..14
    qint32 iPrivilege = 0;     // user privilege level
    bool bConfirmExit = false; // confirm before leaving
    bool bShowSplash = false;  // show the splash window
    qint32 iSplashTO = 0;      // splash time-out
    qint32 iSplashOp = 0;      // splash opacity
    bool bUseNotifications = false;
    qint32 iFrmTop = 0;        // settings window top
    qint32 iFrmLeft = 0;       // settings window left
    qint32 iHintTO = 0;        // hint time-out in seconds
    QString sUserSettingsFile; // full name of "ZynUser.ini"
};

// The settings of the running program.
extern TUserSettings UserSettings;

// ---- decisions, without files or widgets ----

inline const QString kUserSettingsFileName = QStringLiteral("ZynUser.ini");
inline const QString kUserSettingsSection = QStringLiteral("fMain\\UserSettings");

// The reset defaults: style "Windows", font "Arial", size 13, hint time-out 5, confirm-exit
// on, privilege 2, splash on with time-out 150 and opacity 127, notifications on. The
// settings window's position and the file name stay.
void ResetUserSettings(TUserSettings& s);
// Fills the twelve stored fields of s from the text of a "ZynUser.ini" (missing or
// unreadable values get their defaults); sUserSettingsFile stays.
void ReadUserSettingsIni(const QByteArray& fileText, TUserSettings& s);
// The text of "ZynUser.ini" holding s: existing is the file's present text (empty for a new
// file), whose other lines are kept.
QByteArray WriteUserSettingsIni(const TUserSettings& s, const QByteArray& existing = QByteArray());

// A switch value: TRUE/YES/Y on, FALSE/NO/N off (any case), a whole number on unless 0;
// def for anything else.
bool ReadIniBool(const QString& text, bool def);
// The font size a form gets: 8..14.
int ClampFontSize(int size);
// The Qt style to use for a style name, from the styles Qt knows (see above).
QString QtStyleKeyFor(const QString& sStyleName, const QStringList& knownKeys);
// Qt's plain style: "Fusion".
QString PlainStyleKey();

// ---- the data module ----

class TdmSettings : public QObject {
    Q_OBJECT
public:
    // StartInDir := startInDir (the current directory when empty); AppName := appName (the
    // program's file name without extension when empty); writes both into the per-user store
    // (WriteStartInDirToRegistry); UserSettings.sUserSettingsFile := StartInDir + "/ZynUser.ini".
    // The newest data module is the global dmSettings.
    explicit TdmSettings(QObject* owner = nullptr, const QString& appName = QString(),
                         const QString& startInDir = QString());
    ~TdmSettings() override;

    QString AppName;
    QString StartInDir;

    // A non-blank sAppName replaces AppName; the settings file is read from the start folder
    // the store names (the program's start folder when the store cannot be read); a missing
    // file is first written with the reset defaults. False when the file could not be read
    // or written (UserSettings then holds the defaults).
    bool LoadSettings(const QString& sAppName = QString());
    // Writes UserSettings into the settings file; a failure shows "Error writing <file>.".
    bool SaveSettings(const QString& sAppName = QString());
    // With bShowWarning asks first; only Yes resets. True when the defaults were set.
    bool ResetSettings(bool bShowWarning);
    // Puts the settings on a form: font size (clamped, and stored back) and name, the
    // application's hint time-out, and the visual style.
    void ApplySettings(QWidget* frm);

    // "StartInDir" of the store for sAppName (AppName when blank); empty when absent. A store
    // that cannot be read shows "Could not open registry key "<key>"" and gives empty.
    QString ReadStartInDirFromRegistry(const QString& sAppName = QString());
    // Writes "StartInDir" and "LastUpdate" (now, ISO form) for AppName; on failure the same
    // message and False.
    bool WriteStartInDirToRegistry();
    // The settings file: the store's start folder, else StartInDir, + "/ZynUser.ini" (an
    // existing file is found whatever its letter case).
    QString SettingsFileName();
};

// The newest settings data module; null until a program creates one.
extern TdmSettings* dmSettings;

// The message for a store key that cannot be opened: Could not open registry key "<key>".
QString RegistryKeyMessage(const QString& key);
