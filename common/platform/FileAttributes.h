#pragma once
// The two file attributes the suite looks at. Windows keeps "read-only" and "hidden" as
// flags of a file; here read-only means that the owner may not write the file, and hidden
// means that its name begins with a dot (which cannot be changed without renaming it, so
// setting or clearing it does nothing).

#include <QString>

namespace platform {

enum FileAttr : unsigned { faReadOnly = 0x01, faHidden = 0x02 };
using FileAttrs = unsigned;

// The read-only and hidden attributes of a file or folder; 0 when it does not exist.
FileAttrs FileGetAttr(const QString& path);
// Makes the file read-only or writable as attrs says; false when that could not be done.
bool FileSetAttr(const QString& path, FileAttrs attrs);

} // namespace platform
