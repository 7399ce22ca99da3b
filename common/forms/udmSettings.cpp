/*
 * Keeps the UserSettings record in step with an INI file and applies it to a form and to the
 * application. The table kValues ties each stored name to a member of the record, and both the
 * reader and the writer walk it, so a new value of an existing type needs only a new row.
 * TdmSettings writes the start folder to the per-user store when it is built and later asks the
 * store for it to find the file. LoadSettings then fills the record, ApplySettings puts it on
 * screen, and SaveSettings merges it into the text already in the file.
 */
#include "forms/udmSettings.h"

#include "platform/AnsiCodec.h"
#include "platform/AtomicFile.h"
#include "platform/Dialogs.h"
#include "platform/FileNames.h"
#include "platform/UserStore.h"
#include "forms/uFormUtils.h"
#include "util/uJxUtils.h"
#include "util/uLogFile.h"
#include "engine/uRecordFile.h"
#include "config/uZynCommon.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>
#include <climits>
#include <optional>
#include <variant>

TUserSettings UserSettings;
TdmSettings* dmSettings = nullptr;

namespace {

// The twelve stored values in the order the file holds them.
using Field = std::variant<QString TUserSettings::*, qint32 TUserSettings::*, bool TUserSettings::*>;
// The type of the member pointer decides how the text is converted in valueText and readValue.
struct StoredValue {
    const char* name;
    Field field;
};
// Row order matters only for entries missing from a file, which are added in this order; entries
// already there keep their place.
const StoredValue kValues[] = {
    {"Style", &TUserSettings::sStyleName},     {"FontName", &TUserSettings::sFontName},
    {"FontSize", &TUserSettings::iFontSize},   {"Privilege", &TUserSettings::iPrivilege},
    {"SplashOn", &TUserSettings::bShowSplash}, {"SplashTO", &TUserSettings::iSplashTO},
    {"SplashOp", &TUserSettings::iSplashOp},   {"NotificationsOn", &TUserSettings::bUseNotifications},
    {"SettingsTop", &TUserSettings::iFrmTop},  {"SettingsLeft", &TUserSettings::iFrmLeft},
    {"HintTimeout", &TUserSettings::iHintTO},  {"ConfirmExit", &TUserSettings::bConfirmExit},
};

// What a value that is missing or cannot be read gets.
TUserSettings storedDefaults() {
    // These differ from ResetUserSettings, which serves a new or reset file: a missing Privilege
    // reads as 0 here, while a reset sets 2.
    TUserSettings d;
    d.sStyleName = QStringLiteral("0");
    d.iFontSize = 13;
    d.iHintTO = 5;
    d.bConfirmExit = true;
    return d;
}

QString valueText(const TUserSettings& s, const Field& field) {
    if (const auto* f = std::get_if<QString TUserSettings::*>(&field)) return s.*(*f);
    if (const auto* f = std::get_if<qint32 TUserSettings::*>(&field)) return QString::number(s.*(*f));
    // std::get throws if the field is not a bool, so a fourth field type needs its own branch
    // above.
    return s.*std::get<bool TUserSettings::*>(field) ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

// Stores a value read from the file (nothing: missing) into its field.
void readValue(TUserSettings& s, const Field& field, const std::optional<QString>& value) {
    static const TUserSettings defaults = storedDefaults();
    if (const auto* f = std::get_if<QString TUserSettings::*>(&field)) {
        // A string that is present but empty stays empty; only a missing entry gets the default.
        s.*(*f) = value ? *value : defaults.*(*f);
    } else if (const auto* f = std::get_if<qint32 TUserSettings::*>(&field)) {
        s.*(*f) = value ? StrToIntDef(*value, defaults.*(*f)) : defaults.*(*f);
    } else {
        const auto b = std::get<bool TUserSettings::*>(field);
        s.*b = value ? ReadIniBool(*value, defaults.*b) : defaults.*b;
    }
}

// ---- the lines of an INI file ----

QStringList splitLines(const QByteArray& bytes) {
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        text = QString::fromUtf8(bytes.mid(3));
    else
        text = platform::fromAnsi(bytes);
    // "a", CR LF, "b", CR LF splits into "a" with CR, "b" with CR and an empty piece. The loop
    // below strips each CR, so files with bare LF read the same.
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
    // Drops only the piece after the final line end, so real blank lines at the end survive. Empty
    // input gives one empty piece and so ends as an empty list.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// The name of a section line ("[name]"); nothing for another line.
std::optional<QString> sectionName(const QString& line) {
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('['))) return std::nullopt;
    const qsizetype end = t.indexOf(QLatin1Char(']'));
    // "[abc]" has its bracket at 4, so three characters are taken from position 1. Without a
    // closing bracket the rest of the line is the name, and text after the bracket is ignored.
    return (end < 0 ? t.mid(1) : t.mid(1, end - 1)).trimmed();
}

// Splits "name=value"; false for a line without "=" or a comment.
bool keyValue(const QString& line, QString& name, QString& value) {
    const QString t = line.trimmed();
    // Checked before the search for "=", so a commented-out entry such as ";FontSize=12" is not
    // taken for a live one.
    if (t.isEmpty() || t.startsWith(QLatin1Char(';'))) return false;
    // The first "=" splits the line, so a value may itself contain "=".
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0) return false;
    name = line.left(eq).trimmed();
    value = line.mid(eq + 1).trimmed();
    return true;
}

// The line range [first, end) of our section's entries; first = -1 when it is missing.
std::pair<qsizetype, qsizetype> findSection(const QStringList& lines) {
    qsizetype first = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const std::optional<QString> sec = sectionName(lines.at(i));
        if (!sec) continue;
        // Any later section header ends the range, even one of the same name, so only the first
        // such section counts.
        if (first >= 0) return {first, i};
        if (sec->compare(kUserSettingsSection, Qt::CaseInsensitive) == 0) first = i + 1;
    }
    return {first, lines.size()};
}

void showKeyMessage(const QString& program) {
    platform::ShowError(RegistryKeyMessage(platform::UserKeyName(program)));
}

} // namespace

// ---- decisions ----

void ResetUserSettings(TUserSettings& s) {
    s.sStyleName = QStringLiteral("Windows");
    s.sFontName = QStringLiteral("Arial");
    s.iFontSize = 13;
    s.iHintTO = 5;
    s.bConfirmExit = true;
    s.iPrivilege = 2;
    s.bShowSplash = true;
    s.iSplashTO = 150;
    s.iSplashOp = 127;
    s.bUseNotifications = true;
}

bool ReadIniBool(const QString& text, bool def) {
    const QString t = text.trimmed();
    // Words are tried before numbers. So "yes" is on, "-1" is on and "0" is off, while blank text,
    // "maybe" or a number too large for 64 bits gives def.
    for (const char* on : {"TRUE", "YES", "Y"})
        if (t.compare(QLatin1String(on), Qt::CaseInsensitive) == 0) return true;
    for (const char* off : {"FALSE", "NO", "N"})
        if (t.compare(QLatin1String(off), Qt::CaseInsensitive) == 0) return false;
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    return ok ? n != 0 : def;
}

void ReadUserSettingsIni(const QByteArray& fileText, TUserSettings& s) {
    const QStringList lines = splitLines(fileText);
    const auto section = findSection(lines);
    const qsizetype first = section.first, end = section.second;
    auto lookup = [&](const char* key) -> std::optional<QString> {
        // With no section every lookup finds nothing, so all the stored fields get their defaults.
        // LoadSettings relies on this when it passes empty text.
        if (first < 0) return std::nullopt;
        QString name, value;
        // The first of several entries with the same name wins. WriteUserSettingsIni also changes
        // the first, so a saved value is the one read back.
        for (qsizetype i = first; i < end; ++i)
            if (keyValue(lines.at(i), name, value) &&
                name.compare(QLatin1String(key), Qt::CaseInsensitive) == 0)
                return value;
        return std::nullopt;
    };
    for (const StoredValue& v : kValues)
        readValue(s, v.field, lookup(v.name));
}

QByteArray WriteUserSettingsIni(const TUserSettings& s, const QByteArray& existing) {
    QStringList lines = splitLines(existing);
    auto [first, end] = findSection(lines);
    if (first < 0) {
        // A blank line separates the new section from the text before it, unless the file is empty
        // or already ends in one.
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty()) lines << QString();
        lines << QLatin1Char('[') + kUserSettingsSection + QLatin1Char(']');
        // An empty range just after the new header, so every value is missing and gets added
        // below.
        first = end = lines.size();
    }
    // Where missing entries go: after the section's last entry.
    qsizetype insertAt = end;
    // Steps back over blank lines, so new entries join the others and the gap before the next
    // section stays below them.
    while (insertAt > first && lines.at(insertAt - 1).trimmed().isEmpty())
        --insertAt;
    for (const StoredValue& v : kValues) {
        const QString text = valueText(s, v.field);
        QString name, value;
        bool found = false;
        for (qsizetype i = first; i < insertAt && !found; ++i) {
            if (!keyValue(lines.at(i), name, value) ||
                name.compare(QLatin1String(v.name), Qt::CaseInsensitive) != 0)
                continue;
            // Keeps the text up to and including "=", so indentation and the name's spelling stay:
            // "  fontsize = 12" becomes "  fontsize =13".
            lines[i] = lines.at(i).left(lines.at(i).indexOf(QLatin1Char('=')) + 1) + text;
            found = true;
        }
        // Moving insertAt on keeps added entries in table order and inside the range searched for
        // the next value.
        if (!found) lines.insert(insertAt++, QString::fromLatin1(v.name) + QLatin1Char('=') + text);
    }
    QByteArray out;
    // Every line gets CR LF, so a file that had bare LF is made uniform by a save.
    for (const QString& l : lines)
        out += platform::toAnsi(l) + "\r\n";
    return platform::ansiTextFile(out);
}

int ClampFontSize(int size) {
    // 0 becomes 8, 13 stays and 72 becomes 14.
    return qBound(8, size, 14);
}

QString PlainStyleKey() {
    return QStringLiteral("Fusion");
}

QString QtStyleKeyFor(const QString& sStyleName, const QStringList& knownKeys) {
    const QString name = sStyleName.trimmed();
    // Handled before the list is searched, because Qt may itself offer a style called "Windows",
    // which would otherwise be picked.
    if (name.isEmpty() || name == QLatin1String("0") ||
        name.compare(QLatin1String("Windows"), Qt::CaseInsensitive) == 0)
        return PlainStyleKey();
    // Returns the key as Qt spells it, not as the file does.
    for (const QString& k : knownKeys)
        if (k.compare(name, Qt::CaseInsensitive) == 0) return k;
    return PlainStyleKey();
}

QString RegistryKeyMessage(const QString& key) {
    return QStringLiteral("Could not open registry key \"%1\"").arg(key);
}

// ---- TdmSettings ----

TdmSettings::TdmSettings(QObject* owner, const QString& appName, const QString& startInDir) : QObject(owner) {
    StartInDir = startInDir.isEmpty() ? QDir::currentPath() : startInDir;
    AppName = appName.isEmpty() ? QFileInfo(ExeFileName()).completeBaseName() : appName;
    // Needs StartInDir and AppName, both set above. A failure shows its message, but construction
    // goes on.
    WriteStartInDirToRegistry();
    // Holds until LoadSettings or SaveSettings puts the name found through the store here.
    UserSettings.sUserSettingsFile = IncludeTrailingPathDelimiter(StartInDir) + kUserSettingsFileName;
    dmSettings = this;
}

TdmSettings::~TdmSettings() {
    // Destroying an older module must not clear the pointer to a newer one.
    if (dmSettings == this) dmSettings = nullptr;
}

QString TdmSettings::ReadStartInDirFromRegistry(const QString& sAppName) {
    const QString app = sAppName.trimmed().isEmpty() ? AppName : sAppName;
    const std::optional<QMap<QString, QString>> key = platform::ReadUserKey(app);
    // An unreadable key shows the message; a readable key without the value quietly gives an empty
    // string below.
    if (!key) {
        showKeyMessage(app);
        return {};
    }
    return key->value(QStringLiteral("StartInDir"));
}

bool TdmSettings::WriteStartInDirToRegistry() {
    QMap<QString, QString> values;
    values.insert(QStringLiteral("StartInDir"), StartInDir);
    values.insert(QStringLiteral("LastUpdate"), QDateTime::currentDateTime().toString(Qt::ISODate));
    if (platform::WriteUserKey(AppName, values)) return true;
    showKeyMessage(AppName);
    return false;
}

QString TdmSettings::SettingsFileName() {
    // The store is asked again on each call, so a failing store shows its message each time before
    // StartInDir is used instead.
    QString dir = ReadStartInDirFromRegistry(AppName);
    if (dir.trimmed().isEmpty()) dir = StartInDir;
    return platform::ResolveFileName(IncludeTrailingPathDelimiter(dir) + kUserSettingsFileName);
}

bool TdmSettings::LoadSettings(const QString& sAppName) {
    // Must come before SettingsFileName, which looks up the store under AppName. The new name
    // stays in force after the call.
    if (!sAppName.trimmed().isEmpty()) AppName = sAppName;
    const QString file = SettingsFileName();
    UserSettings.sUserSettingsFile = file;
    // A new file is written and then read back below, so both cases fill the record the same way.
    if (!QFileInfo(file).isFile()) {
        ResetSettings(false);
        if (!SaveSettings(QString())) return false;
    }
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        platform::ShowError(rec::ReadErrorMessage(file));
        // Replaces whatever the record held before with the defaults for missing values, not with
        // the reset values.
        ReadUserSettingsIni(QByteArray(), UserSettings);
        return false;
    }
    ReadUserSettingsIni(f.readAll(), UserSettings);
    return true;
}

bool TdmSettings::SaveSettings(const QString& sAppName) {
    if (!sAppName.trimmed().isEmpty()) AppName = sAppName;
    const QString file = SettingsFileName();
    UserSettings.sUserSettingsFile = file;
    QByteArray existing;
    QFile in(file);
    // The present text is needed so that the other lines are kept. A file that does not exist
    // leaves it empty, and a new section is built.
    if (in.exists() && in.open(QIODevice::ReadOnly)) existing = in.readAll();
    // Closed before the commit, since Windows can refuse to replace a file that is still open.
    in.close();
    platform::AtomicFile out(file);
    // The commit is reached only when opening and writing both succeeded; a failure in any step
    // leads to the message below.
    if (out.open() && out.write(WriteUserSettingsIni(UserSettings, existing)) && out.commit()) return true;
    platform::ShowError(rec::WriteErrorMessage(file));
    return false;
}

bool TdmSettings::ResetSettings(bool bShowWarning) {
    // Both No and Cancel leave the settings alone.
    if (bShowWarning &&
        platform::dialogs().yesNoCancel(
            QStringLiteral("Are you sure you want to reset the user settings on this page?")) != platform::Answer::Yes)
        return false;
    // Changes only the record in memory: the file waits for SaveSettings and the screen for
    // ApplySettings.
    ResetUserSettings(UserSettings);
    return true;
}

void TdmSettings::ApplySettings(QWidget* frm) {
    // Done even without a form, so the next save stores the clamped size. It also keeps the size
    // above 0, as setPointSize requires.
    UserSettings.iFontSize = ClampFontSize(UserSettings.iFontSize);
    if (frm) {
        QFont f = frm->font();
        f.setPointSize(UserSettings.iFontSize);
        // A blank name leaves the form its own font family.
        if (!UserSettings.sFontName.trimmed().isEmpty()) f.setFamily(UserSettings.sFontName.trimmed());
        frm->setFont(f);
    }
    // Seconds become milliseconds in 64 bits, so the product cannot overflow: 5 gives 5000,
    // 3000000 is capped at INT_MAX and a negative value gives 0.
    SetHintHidePause(int(qBound<qint64>(0, qint64(UserSettings.iHintTO) * 1000, qint64(INT_MAX))));
    ApplyHintHidePause(frm);
    if (frm) frm->update();

    // Only a QApplication has widget styles; with a plain QCoreApplication, or none at all, the
    // work ends here.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    const QString key = QtStyleKeyFor(UserSettings.sStyleName, QStyleFactory::keys());
    // Setting a style makes Qt restyle every widget, so it is skipped when that style is already
    // in use.
    if (QApplication::style() && QApplication::style()->name().compare(key, Qt::CaseInsensitive) == 0) return;
    QApplication::setStyle(key);
}
