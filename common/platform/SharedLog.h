#pragma once
// Appending to a text log that several programs write at the same time (the start/stop, error
// and monthly logs in the home directory). Each append takes an exclusive advisory lock on
// the file (flock), so the lines of two programs never overwrite each other; earlier lines
// are never rewritten. A file that is new or empty gets the header lines first. A new log is
// made readable and writable by owner and group whatever the umask, in its folder's group
// (the logs are shared by the plant's users). An append that fails part-way (a full disk) is
// cut back to the size the file had under the lock, so no half line stays.
//
// Thread rule: any thread (the lock belongs to each open of the file).

#include <QString>
#include <QStringList>

#include <vector>

namespace platform {

// Appends lines (Windows-1252, each ended by CR LF) to path, creating the file when missing;
// headerWhenNew goes first when the file is empty. A file whose last line has no line end
// gets one first. False with error set when the file cannot be opened, locked or written;
// nothing is thrown.
bool AppendSharedLog(const QString& path, const QStringList& headerWhenNew, const QStringList& lines,
                     QString* error = nullptr);
// The same with the lines already in Windows-1252 (one text per line, without line ends).
bool AppendSharedLogBytes(const QString& path, const QStringList& headerWhenNew, const std::vector<QByteArray>& lines,
                          QString* error = nullptr);

} // namespace platform
