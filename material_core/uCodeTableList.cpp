/*
 * Reads a code file once, at construction, into a vector of code and description pairs and answers
 * lookups from it. Both constructors go through _loadCodes, and both lookups go through indexOf,
 * differing in how they trim the typed code. Nothing changes the list after loading, so an index
 * keeps its meaning for the object's lifetime.
 */
#include "uCodeTableList.h"

#include "config/uZynCommon.h"
#include "config/uZynIni.h"
#include "platform/FileNames.h"
#include "records/uTeditTuq.h"
#include "util/uJxUtils.h"

#include <QFileInfo>

TCodeTableList::TCodeTableList(const QString& FileTuq) {
    _loadCodes(FileTuq, ZynIni.HomeDir());
}

TCodeTableList::TCodeTableList(const QString& FileTuq, const QString& ADir) {
    _loadCodes(FileTuq, ADir);
}

void TCodeTableList::_loadCodes(const QString& FileTuq, const QString& ADir) {
    FCodeList.clear();
    if (ADir.trimmed().isEmpty()) return;
    const QString file = IncludeTrailingPathDelimiter(ADir) + FileTuq;
    // A file that is there but cannot be read counts as missing: the table stays empty.
    const QFileInfo fi(platform::ResolveFileName(file));
    if (!fi.exists() || !fi.isFile() || !fi.isReadable()) return;
    TTEditTuqs codes;
    if (!codes.Execute(file, true)) return;
    // The key field by file: the name in the names table, the location in the location table,
    // the code number everywhere else.
    const bool names = FileTuq == QLatin1String("names.tuq");
    const bool locations = FileTuq == QLatin1String("location.tuq");
    for (int i = 0; i < codes.Count(); ++i) {
        const TTEditTuq& e = *codes.Items(i);
        // Only entries with status 1 are taken, so list positions can differ from record positions
        // in the file.
        if (e.Acct_Status() != 1) continue;
        const QString key = names ? e.Acct_Name() : locations ? e.Acct_Location() : e.Acct_No();
        FCodeList.push_back({TrimRight(key), TrimRight(e.Acct_Desc())});
    }
}

int TCodeTableList::indexOf(const QString& Code) const {
    // The first match in file order wins, so a later duplicate can be reached only by its index.
    for (size_t i = 0; i < FCodeList.size(); ++i)
        if (FCodeList[i].code.compare(Code, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

QString TCodeTableList::FindCodeDescription(QString& Code) const {
    const int i = indexOf(Trim(Code));
    // An entry with a blank description gives the same empty result as a missing code; IsCode
    // tells the two apart.
    if (i < 0) return QString();
    Code = FCodeList[size_t(i)].code;
    return FCodeList[size_t(i)].description;
}

bool TCodeTableList::IsCode(QString& Code) const {
    const int i = indexOf(TrimRight(Code));
    if (i < 0) return false;
    Code = FCodeList[size_t(i)].code;
    return true;
}

QString TCodeTableList::Code(int Index) const {
    return Index >= 0 && Index < Count() ? FCodeList[size_t(Index)].code : QString();
}

QString TCodeTableList::Description(int Index) const {
    return Index >= 0 && Index < Count() ? FCodeList[size_t(Index)].description : QString();
}
