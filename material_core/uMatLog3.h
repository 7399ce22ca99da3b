#pragma once
// The history files of the material change log: with special option 25 "y", the line of a
// change also goes to a file per lot-tag number in the material-log folder (the folder +
// the number, no extension), and for codes 45, 47, 87, 88 and 89 to the file of the master
// material's number as well. A number names a file only when it is, trimmed, one to five
// letters or digits; any other value writes no history line and one error-log line. Lines
// are appended under the file's lock.
//
// Thread rule: user-interface thread.

#include "iMatLog.h"

#include <QByteArray>
#include <QString>

// The history lines of the last line built in matlg (the reason is not used).
void MatLog3(int iTransCode, const QString& sReason);

namespace matlog {

class LineBatch;
// Whether a line built in lg goes to history files: special option 25, a caller other than
// "i" and a lot-tag number.
bool WritesHistory(const TMatLog_Rec& lg);
// The same for the line built in lg; with a batch the lines are added to it instead.
void WriteHistory(int iTransCode, const TMatLog_Rec& lg, LineBatch* batch = nullptr);
// The codes whose line also goes to the master material's history file.
bool IsMasterHistoryCode(int iTransCode);
// The history file of a lot-tag number; empty when the number names no file.
QString HistoryFileName(const QString& sLicNo);
// The history line: "%-56s%s" of sPart1 and the detail, cut to 76 characters for codes 5, 6,
// 7, 10 and 11 and to 71 for code 45; an empty line for codes 86 and 90 to 93.
QByteArray HistoryLine(int iTransCode, const TMatLog_Rec& lg);

} // namespace matlog
