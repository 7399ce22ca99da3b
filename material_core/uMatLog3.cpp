/*
 * Sends a change line already built in a TMatLog_Rec to per-number files. WriteHistory stops
 * unless WritesHistory agrees, shapes the line with HistoryLine and hands it to writeOne, which
 * appends it at once or adds it to the caller's batch. sPart1 and sPart2 must be filled
 * beforehand, as nothing here builds them.
 */
#include "uMatLog3.h"

#include "config/uDirectTuq.h"
#include "config/uZynCommon.h"
#include "config/uZynIni.h"
#include "messages/uZynLogging.h"
#include "platform/FileNames.h"
#include "uMatLog.h"
#include "util/uJxUtils.h"

namespace matlog {

bool IsMasterHistoryCode(int iTransCode) {
    switch (iTransCode) {
    case 45:
    case 47:
    case 87:
    case 88:
    case 89:
        return true;
    default:
        return false;
    }
}

QString HistoryFileName(const QString& sLicNo) {
    const QString no = sLicNo.trimmed();
    if (no.isEmpty() || no.size() > 5) return QString();
    // Plain ASCII ranges keep separators, dots and accented letters out, so a number cannot turn
    // into a path.
    for (QChar c : no) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
        if (!ok) return QString();
    }
    // An existing file of the number in another letter case is the same file.
    return platform::ResolveFileName(IncludeTrailingPathDelimiter(ZynIni.MLogDir()) + no);
}

// Lengths count bytes: a 50-byte sPart1 gets 6 blanks so that the detail starts at column 57,
// while one longer than 56 is not cut and pushes the detail to the right.
QByteArray HistoryLine(int iTransCode, const TMatLog_Rec& lg) {
    if (iTransCode == 86 || (iTransCode >= 90 && iTransCode <= 93)) return QByteArray();
    QByteArray detail = lg.sPart2;
    if (IsReasonCode(iTransCode))
        detail = detail.left(76);
    else if (iTransCode == 45)
        detail = detail.left(71);
    QByteArray line = lg.sPart1;
    if (line.size() < 56) line += QByteArray(56 - line.size(), ' ');
    return line + detail;
}

namespace {

void writeOne(const QString& sLicNo, const QByteArray& line, LineBatch* batch) {
    const QString file = HistoryFileName(sLicNo);
    if (file.isEmpty()) {
        ErrLog(QStringLiteral("TfMatLog.MatLog: ERROR: Lot-tag number \"%1\" cannot name a history file; "
                              "the change is not in any history file")
                   .arg(sLicNo));
        return;
    }
    if (batch)
        batch->Add(file, line);
    else
        AppendLine(file, line);
}

} // namespace

bool WritesHistory(const TMatLog_Rec& lg) {
    return DirectTuq.IsSpOpt(25, QStringLiteral("y")) && !IsSameText(lg.old_caller, QStringLiteral("i")) &&
           !lg.sZynLicNo.trimmed().isEmpty();
}

void WriteHistory(int iTransCode, const TMatLog_Rec& lg, LineBatch* batch) {
    if (!WritesHistory(lg)) return;
    const QByteArray line = HistoryLine(iTransCode, lg);
    writeOne(lg.sZynLicNo, line, batch);
    // WritesHistory tests only the record's own number, so a blank master number ends in
    // writeOne's error-log line.
    if (IsMasterHistoryCode(iTransCode)) writeOne(lg.master_lic_no, line, batch);
}

} // namespace matlog

void MatLog3(int iTransCode, const QString& sReason) {
    (void)sReason;
    matlog::WriteHistory(iTransCode, matlg);
}
