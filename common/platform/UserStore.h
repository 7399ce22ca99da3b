#pragma once
// The per-user store that stands in for the registry key
//   HKEY_CURRENT_USER\Software\Brixwell Industrial\<program>\ (the key)
// Each program's key is one INI-format settings file for organisation "Brixwell Industrial"
// (on Linux "~/.config/Brixwell Industrial/<program>.conf", the file QSettings itself uses
// for that organisation and program). Values are texts.
//
// A key that does not exist or cannot be read gives nothing; a key that cannot be written
// (its folder cannot be made, the file is not writable) gives false. The callers turn that
// into their message "Could not open registry key ...".
//
// Tests point the store at a folder of their own (ScopedUserStoreRoot), so that they never
// touch the settings of the user running them.
//
// Thread rule: user-interface thread.

#include <QMap>
#include <QString>
#include <optional>

namespace platform {

// "Software\Brixwell Industrial\" + program + "\": the key as messages name it.
QString UserKeyName(const QString& program);
// The file that holds the program's key.
QString UserKeyFile(const QString& program);

// Sets the folder that holds the keys ("<root>/Brixwell Industrial/<program>.conf") and
// returns the one it replaces; empty puts back the per-user configuration folder.
QString SetUserStoreRoot(const QString& root);
QString UserStoreRoot();

// The values of the program's key; nothing when the key does not exist or cannot be read.
std::optional<QMap<QString, QString>> ReadUserKey(const QString& program);
// Writes values into the program's key, creating it when missing; its other values stay.
// False when the key cannot be written.
bool WriteUserKey(const QString& program, const QMap<QString, QString>& values);

// Points the store at root for the lifetime of the object.
class ScopedUserStoreRoot {
public:
    explicit ScopedUserStoreRoot(const QString& root) : m_old(SetUserStoreRoot(root)) {}
    ~ScopedUserStoreRoot() { SetUserStoreRoot(m_old); }
    ScopedUserStoreRoot(const ScopedUserStoreRoot&) = delete;
    ScopedUserStoreRoot& operator=(const ScopedUserStoreRoot&) = delete;

private:
    QString m_old;
};

} // namespace platform
