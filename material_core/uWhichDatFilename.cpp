/*
 * Picks a file name from a fixed table by kind letter and puts a folder before it. Whether the
 * file itself exists is not tested.
 */
#include "uWhichDatFilename.h"

#include "config/uZynCommon.h"
#include "config/uZynIni.h"

#include <QFileInfo>

namespace {

struct KindFiles {
    char letter;
    const char* ptr;
    const char* dat;
};

const KindFiles kKinds[] = {
    {'a', "Avgptr.tuq", "Average.tuq"}, {'c', "Chmptr.tuq", "Schem.tuq"},  {'d', "Dumptr.tuq", "Dummy.tuq"},
    {'f', "Fgiptr.tuq", "Fgidat.tuq"},  {'m', "Matptr.tuq", "Fenro.tuq"},  {'p', "Purptr.tuq", "Pure.tuq"},
    {'r', "Rtnptr.tuq", "Rtndat.tuq"},  {'s', "Scrptr.tuq", "Scrap.tuq"},  {'u', "Usrptr.tuq", "Usrdat.tuq"},
    {'v', "Svgptr.tuq", "Svgdat.tuq"},  {'x', "Excptr.tuq", "Excdat.tuq"},
};

} // namespace

QString WhichDatFilename(const QString& sWhich, const QString& sDatOrPtr, const QString& sDataPath) {
    if (sWhich.isEmpty()) return QString();
    const QChar c = sWhich.at(0);
    const bool ptr = !sDatOrPtr.isEmpty() && sDatOrPtr.at(0).toLower() == QLatin1Char('p');
    for (const KindFiles& k : kKinds) {
        if (c != QLatin1Char(k.letter)) continue;
        const QString name = QString::fromLatin1(ptr ? k.ptr : k.dat);
        // An empty path, or one that is not an existing folder, falls back to the home directory
        // without any message: "m", "P" and an empty path give Matptr.tuq there. Callers therefore
        // cannot tell from the result alone that their folder was refused.
        const QString dir =
            !sDataPath.isEmpty() && QFileInfo(sDataPath).isDir() ? sDataPath : ZynIni.HomeDir();
        return IncludeTrailingPathDelimiter(dir) + name;
    }
    return QString();
}
