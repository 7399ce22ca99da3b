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
    const QChar sep = fs.TimeSeparator;
    tim = QStringLiteral("%1%4%2%4%3")
              .arg(now.time().hour(), 2, 10, QLatin1Char('0'))
              .arg(now.time().minute(), 2, 10, QLatin1Char('0'))
              .arg(now.time().second(), 2, 10, QLatin1Char('0'))
              .arg(sep);
}
