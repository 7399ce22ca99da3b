#pragma once
// Data file names. Windows ignores letter case in file names and Linux does not: a file the
// suite names "Matptr.tuq" may lie on disk as "MATPTR.TUQ". ResolveFileName finds the file
// that is there; new files are created with the spelling the caller gives.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform {

// The path of an existing file or folder that matches path, looking up the last component
// case-insensitively in its folder when the exact spelling is missing. When nothing matches,
// path itself is returned.
QString ResolveFileName(const QString& path);

// True when path, or a case-insensitive match of its last component, exists.
bool FileExistsAnyCase(const QString& path);

// The names in folder (files, folders, hidden ones; not "." and ".."), in the order the file
// system gives them, without looking at any of them. Empty when the folder cannot be read.
QStringList FolderNames(const QString& folder);

// Reads the whole file at path into out, whose room is used again (a caller reading many small
// files allocates once). False, and out empty, when the file cannot be opened or read (a folder).
bool ReadWholeFile(const QString& path, QByteArray& out);

} // namespace platform
