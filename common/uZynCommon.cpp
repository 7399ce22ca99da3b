/*
 * Turns text into fixed-width ANSI fields; the overload returning bytes allocates n blanks and
 * lets the first one fill them.
 */
#include "uZynCommon.h"

#include "platform/AnsiCodec.h"
#include "uRecordFile.h"

void SetUniStrIntoCharArr(const QString& AStr, char* ChrArr, int n) {
    if (n <= 0) return;
    const QByteArray b = platform::toAnsi(AStr);
    rec::storeText(reinterpret_cast<unsigned char*>(ChrArr), n, b.constData(), b.size());
}

QByteArray SetUniStrIntoCharArr(const QString& AStr, int n) {
    QByteArray out(n, ' ');
    SetUniStrIntoCharArr(AStr, out.data(), n);
    return out;
}
