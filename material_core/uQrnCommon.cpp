/*
 * Formats one reading of the log clock into the shared date and time texts, so both describe the
 * same moment even around midnight. The time takes its separator from the program's format
 * settings.
 */
#include "uQrnCommon.h"

#include "config/uZynCommon.h"
#include "config/uZynIni.h"
#include "platform/FormatSettings.h"
#include "util/uLogFile.h"

QString dte;
QString tim;

void GetDte() {
    const QDateTime now = LogClock();
    const platform::FormatSettings& fs = platform::formatSettings();
    dte = ZynUser_Date(platform::FormatDatePattern(now.date(), QStringLiteral("MM/dd/yy")), ZynIni.Date_Style());
    const QString sep = QString(fs.TimeSeparator);
    auto two = [](int v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); };
    tim = two(now.time().hour()) + sep + two(now.time().minute()) + sep + two(now.time().second());
}
