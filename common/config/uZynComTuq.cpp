/*
 * Loads the site's words for a fixed table of terms from a text file, answers lookups and writes
 * the words back. File and table are tied by position alone: line i holds the word of term i, cut
 * to that term's length. LoadFromFile settles the file name that SaveToFile uses, so it has to run
 * first. Lookups by code or name search the table and then take the entry at the same position.
 */
#include "config/uZynComTuq.h"

#include "platform/AnsiCodec.h"
#include "platform/AtomicFile.h"
#include "platform/Dialogs.h"
#include "platform/FileNames.h"
#include "util/uJxUtils.h"
#include "util/uLoadNullFileToSL.h"
#include "engine/uRecordFile.h"
#include "config/uZynCommon.h"
#include "config/uZynIni.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

TZynComTuq ZynComTuq;

namespace {

// Copies a file over any file of the target name without a message of its own: the caller
// says what a failed copy means.
bool copyQuietly(const QString& from, const QString& to) {
    // QFile::copy refuses to overwrite an existing file, so the target is removed first.
    if (QFileInfo::exists(to) && !QFile::remove(to)) return false;
    return QFile::copy(from, to);
}

// The order of the table is the order of the lines in the file, so moving or inserting a row gives
// existing files a different meaning.
struct Term {
    const char* name;
    const char* code;
    int len;
    const char* display;
};

// clang-format off
constexpr Term kTerms[ZynComTermCount] = {
    {"vc_date", "vc_date", 10, "Date"},
    {"vc_time", "vc_time", 10, "Time"},
    {"vc_inc", "vc_inc", 12, "Included"},
    {"vc_exc", "vc_exc", 12, "Excluded"},
    {"vc_file", "f", 10, "File"},
    {"vc_matrl", "m", 12, "Material"},
    {"vc_class", "c", 10, "Class"},
    {"vc_code", "vc_code", 10, "Code"},
    {"vc_page", "vc_page", 8, "Page"},
    {"vc_of", "vc_of", 6, "Of"},
    {"vc_acct", "a", 10, "Account"},
    {"vc_vendor", "v", 10, "Vendor"},
    {"vc_yes", "y", 6, "Yes"},
    {"vc_no", "n", 6, "No"},
    {"prtlb", "prtlb", 6, "Pounds"},
    {"vc_mars", "vc_mars", 10, "Mill Order"},
    {"vc_total", "vc_total", 10, "Total"},
    {"vc_sub_total", "vc_sub_total", 14, "Sub Total"},
    {"vc_delete", "vc_delete", 10, "(Deleted)"},
    {"vc_mtype", "t", 10, "Matrl Type"},
    {"vc_loc", "o", 10, "Location"},
    {"vc_charge", "vc_charge", 10, "Charge"},
    {"vc_y", "vc_y", 1, "y"},
    {"vc_n", "vc_n", 1, "n"},
};
// clang-format on

const Term& term(int i) {
    // Terms are numbered from 1, unlike the list entries, which start at 0; callers holding an
    // entry index add one.
    return kTerms[rec::checkIndex(i, ZynComTermCount, "ZynCom term")];
}

const char kPattern[] = "zyncom%1d.tuq";

} // namespace

QString VarNames(int i) {
    return QLatin1String(term(i).name);
}
QString VarCodes(int i) {
    return QLatin1String(term(i).code);
}
int VarLens(int i) {
    return term(i).len;
}
QString VarDisplay(int i) {
    return QLatin1String(term(i).display);
}

TZynComTuq::TZynComTuq() : FDirName(Zyn_Dat_Dir) {}

TZynComTuq::~TZynComTuq() = default;

QString TZynComTuq::GetFullFilename() const {
    // The name is built afresh from the current language code, whereas FileName() keeps the name
    // settled by the last load.
    return FileNameWithLangVal(FDirName, QLatin1String(kPattern), ZynIni.Lang_Code());
}

bool TZynComTuq::LoadFromFile(const QString& ADirName) {
    const QString dir = IncludeTrailingPathDelimiter(ADirName.trimmed().isEmpty() ? Zyn_Dat_Dir : ADirName);
    const int lang = ZynIni.Lang_Code();
    // Directory, file name and list change before anything is checked, so a failed load leaves an
    // empty list and the new file name.
    FDirName = dir;
    FFileName = FileNameWithLangVal(dir, QLatin1String(kPattern), lang);
    FUserVarsSL.clear();

    // Only a language above 1 has a file to copy from. A missing language-1 file passes this block
    // and is reported when opening it fails.
    if (!platform::FileExistsAnyCase(FFileName) && lang > 1) {
        const QString first = FileNameWithLangVal(dir, QLatin1String(kPattern), 1);
        if (!platform::FileExistsAnyCase(first)) {
            LogAndShow(FFileName + QStringLiteral(" does not exist.  Cannot continue."));
            return false;
        }
        if (!copyQuietly(platform::ResolveFileName(first), FFileName)) {
            LogAndShow(FFileName +
                       QStringLiteral(" does not exist and cannot be created.  Cannot continue."));
            return false;
        }
        LogAndShow(FFileName + QStringLiteral(" did not exist.  Created it."));
    }

    // The name is resolved after the copy so that a file just created is found too.
    const QString path = platform::ResolveFileName(FFileName);
    QString why;
    QByteArray bytes;
    {
        QFile f(path);
        if (QFileInfo(path).isDir())
            why = QStringLiteral("%1 is a folder").arg(path);
        else if (!f.open(QIODevice::ReadOnly))
            why = f.errorString();
        else {
            bytes = f.readAll();
            // readAll has no failure result of its own, so a read that breaks off shows only in
            // error().
            if (f.error() != QFileDevice::NoError) why = f.errorString();
        }
    }
    if (!why.isEmpty()) {
        LogAndShow(FFileName + QStringLiteral(" does not exist: (") + why + QLatin1Char(')'));
        return false;
    }

    const QStringList lines = SplitTextLines(bytes);
    const int n = int(lines.size());
    for (int i = 1; i <= std::min(n, ZynComTermCount); ++i)
        FUserVarsSL.append({VarDisplay(i), lines.at(i - 1).left(VarLens(i))});
    if (n > 12) FUserVarsSL.append({QStringLiteral("y"), lines.at(12).left(1).toLower()});
    if (n > 13) FUserVarsSL.append({QStringLiteral("n"), lines.at(13).left(1).toLower()});
    FIsLoaded = n > 0;
    return FIsLoaded;
}

bool TZynComTuq::SaveToFile() {
    QByteArray bytes;
    // Exactly 24 lines are written whatever the list holds, so each word stays on its term's line
    // and entries beyond the 24th are left out.
    for (int i = 1; i <= ZynComTermCount; ++i) {
        // An entry that was never loaded is written as an empty line.
        const QString word = i <= Count() ? UserVars(i - 1).left(VarLens(i)) : QString();
        bytes += platform::toAnsi(word);
        bytes += "\r\n";
    }
    platform::AtomicFile out(FFileName);
    if (FFileName.isEmpty() || !out.open() || !out.write(platform::ansiTextFile(bytes)) || !out.commit()) {
        const QString why = FFileName.isEmpty() ? QStringLiteral("no file name") : out.errorString();
        platform::ShowMessage(QStringLiteral("Unable to save file \"%1\" (%2)").arg(FFileName, why));
        return false;
    }
    return true;
}

QString TZynComTuq::UserVarNames(int Index) const {
    if (Index < 0 || Index >= Count())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return FUserVarsSL.at(Index).first;
}

QString TZynComTuq::UserVars(int Index) const {
    // This call also checks the index. The entry itself bears the name, so the loop below always
    // finds a match, possibly an earlier entry.
    const QString name = UserVarNames(Index);
    for (const auto& e : FUserVarsSL)
        if (e.first.compare(name, Qt::CaseInsensitive) == 0) return e.second;
    return QString();
}

void TZynComTuq::SetUserVars(int Index, const QString& Value) {
    // The length is fetched first, so an index outside 0..23 fails here before the list is
    // consulted. For index 8, with length 8, "Seite 12345" is stored as "Seite 12".
    const int len = VarLens(Index + 1);
    UserVarNames(Index); // a list index error past the loaded entries
    FUserVarsSL[Index].second = Value.left(len);
}

void TZynComTuq::ClearUserVars() {
    for (auto& e : FUserVarsSL)
        e.second = QStringLiteral(" ");
}

QString TZynComTuq::GetVarByVarCode(const QString& AVarCode) const {
    // The limit matters because the list can be longer than the table: entry 24 would ask VarCodes
    // for term 25 and raise a range error. Code "f" matches term 5 and returns entry 4.
    const int n = std::min(Count(), ZynComTermCount);
    for (int k = 0; k < n; ++k)
        if (IsSameText(VarCodes(k + 1), AVarCode)) return UserVars(k);
    return QString();
}

QString TZynComTuq::GetVarByVarName(const QString& AVarName) const {
    const int n = std::min(Count(), ZynComTermCount);
    for (int k = 0; k < n; ++k)
        if (IsSameText(VarNames(k + 1), AVarName)) return UserVars(k);
    return QString();
}

QString TZynComTuq::VarByVarCodeDef(const QString& AVarCode, const QString& DefUserVar) const {
    const QString v = GetVarByVarCode(AVarCode);
    // Trimming serves the test only; a word that is not blank is returned with its own spaces.
    return v.trimmed().isEmpty() ? DefUserVar : v;
}
