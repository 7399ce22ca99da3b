/*
 * Creates the shared log record with old_caller preset, so startup and ClearMatLg agree.
 */
#include "iMatLog.h"

TMatLog_Rec matlg = [] {
    TMatLog_Rec r;
    r.old_caller = QStringLiteral("m");
    return r;
}();

void ClearMatLg() {
    const QString keep = matlg.chemSymbol;
    matlg = TMatLog_Rec();
    matlg.chemSymbol = keep;
    matlg.old_caller = QStringLiteral("m");
}
