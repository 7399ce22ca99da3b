/*
 * Turns a material file kind into file names, a title and a letter by using the kind's ordinal as
 * index into parallel tables, and keeps the selection state around it. For the expired kind,
 * SetExpiredFiles builds two year lists that run in step, and the name getters pick from them by
 * the current year index. A caller visiting every year file moves that index from 0 to
 * TuqFileCount() - 1 and asks for the names again each time.
 */
#include "uFenroOptions.h"

#include "config/uZynCommon.h"
#include "config/uZynIni.h"
#include "util/uJxUtils.h"

namespace {
const char* const kDefaultSort = "Material Name";
}

// Columns follow the order of TFileType, so a new kind needs an entry at the same place in every
// table. ftMaterial is 2 and gives "Matptr.tuq" and "Fenro.tuq"; column 0 is empty for the
// undefined kind.
const std::array<std::array<const char*, FileTypeCount>, 2> FileTypeMapping = {{
    {"", "Avgptr.tuq", "Matptr.tuq", "Svgptr.tuq", "Scrptr.tuq", "Purptr.tuq", "Chmptr.tuq", "EXPPyyyy.tuq",
     "Dumptr.tuq"},
    {"", "Average.tuq", "Fenro.tuq", "Svgdat.tuq", "Scrap.tuq", "Pure.tuq", "Schem.tuq", "EXPDyyyy.tuq",
     "Dummy.tuq"},
}};

const std::array<const char*, FileTypeCount> FileNameTitles = {
    "",
    "Average Materials",
    "Materials",
    "Scrap Averages",
    "Scrap Materials",
    "Quoted/Market",
    "Scrap Chemistry",
    "Expired Materials",
    "Dummy File",
};

const std::array<const char*, FileTypeCount> sMsgFileChars = {"", "a", "m", "v", "s", "p", "c", "e", "d"};

// Read across, then down: the ordinal counts left to right through each pair, so mfLot, 14, is
// "Lot Number". Moving a caption without its enumerator would mislabel the field.
const std::array<const char*, MaterialFieldCount> MaterialFieldCaptions = {
    "All Data Fields",      "Quantities",
    "Account Number",       "Print Accuracy",
    "Material Analysis",    "Availability Indicator",
    "Balance Element",      "Material Costs",
    "Class Code",           "Comments",
    "Material Description", "Date Received",
    "Material File",        "Furnace Codes",
    "Lot Number",           "Material Location",
    "Minimum Solve Weight", "Maximum Usage Percentage",
    "Material Name",        "Purchase Order",
    "Print Order",          "Material Recovery %",
    "Reorder Point",        "Material Type",
    "Tag / Tally Number",   "Unit Weight / Name / Report",
    "Material Usage Code",  "Vendor Code",
};

QString MaterialFieldCaption(TMaterialField f) {
    // The range check comes before indexing because an enum can be cast from any list index, such
    // as -1 for no choice; that gives an empty caption.
    const int i = int(f);
    return i >= 0 && i < MaterialFieldCount ? QString::fromLatin1(MaterialFieldCaptions[size_t(i)])
                                            : QString();
}

// ---- TFenroSearchFilter ----

TFenroSearchFilter::TFenroSearchFilter(const QString& Name, TFilterRangeType FilterType,
                                       const QString& RangeBegin, const QString& RangeEnd)
    : FilterName(Name), frtType(FilterType), BeginningValue(TrimRight(RangeBegin)),
      EndingValue(TrimRight(RangeEnd)) {}

TFenroSearchFilter::TFenroSearchFilter(const TFenroSearchFilter* Filter) {
    // A null source leaves the member defaults: no name, no limits and frtUndefined.
    if (Filter) *this = *Filter;
}

// ---- TFenroOptions ----

namespace {
// The table entry of a kind; empty outside the kinds.
QString entry(const std::array<const char*, FileTypeCount>& table, TFileType t) {
    const int i = int(t);
    return i >= 0 && i < FileTypeCount ? QString::fromLatin1(table[size_t(i)]) : QString();
}
} // namespace

TFenroOptions::TFenroOptions() : FSort(QString::fromLatin1(kDefaultSort)) {
    Clear();
}

// Delegating first gives the fields that Copy does not touch their defaults.
TFenroOptions::TFenroOptions(const TFenroOptions* Default) : TFenroOptions() {
    if (Default) Copy(*Default);
}

void TFenroOptions::Clear() {
    FFileType = ftUndefined;
    // This destroys the filters, so pointers obtained earlier from IsFiltered or
    // SingleSelectRecordsBy must not be used afterwards.
    FSearchFilterList.clear();
    FSelectAllRecords = false;
    FFilterByMatlFileName.clear();
    MatlFilename.clear();
    FieldChange.SingleField = false;
    FieldChange.theMatlField = mfAll;
    FExportFlag = false;
    FExportFields.clear();
    FExportElements.clear();
    FExpiredPtrFileList.clear();
    FExpiredDatFileList.clear();
    FSort = QString::fromLatin1(kDefaultSort);
    FTuqFileIdx = 0;
    SelectMaterialName.clear();
    SelectLot.clear();
    DisplayMaterialAnalysis = false;
}

void TFenroOptions::Copy(const TFenroOptions& Source) {
    if (&Source == this) return;
    FFileType = Source.FFileType;
    FSelectAllRecords = Source.FSelectAllRecords;
    FFilterByMatlFileName = Source.FFilterByMatlFileName;
    FExportFlag = Source.FExportFlag;
    FSort = Source.FSort;
    // The index travels without the year lists. A fresh object given index 2 this way still
    // answers with the pattern name until its own lists are filled.
    FTuqFileIdx = Source.FTuqFileIdx;
}

QString TFenroOptions::SelectPtrFile() const {
    // With years 2019 to 2021, index 1 gives "EXPP2020.tuq", while index 3 is past the end and
    // falls through to "EXPPyyyy.tuq".
    if (FFileType == ftExpiredMaterial && FTuqFileIdx >= 0 && FTuqFileIdx < FExpiredPtrFileList.size())
        return FExpiredPtrFileList.at(FTuqFileIdx);
    return entry(FileTypeMapping[0], FFileType);
}

QString TFenroOptions::SelectDatFile() const {
    // The same index is checked against the data list's own size, so both lists must keep the same
    // years in the same order for the pair to match.
    if (FFileType == ftExpiredMaterial && FTuqFileIdx >= 0 && FTuqFileIdx < FExpiredDatFileList.size())
        return FExpiredDatFileList.at(FTuqFileIdx);
    return entry(FileTypeMapping[1], FFileType);
}

QString TFenroOptions::SelectPtrFileFullPath() const {
    return IncludeTrailingPathDelimiter(ZynIni.HomeDir()) + SelectPtrFile();
}

QString TFenroOptions::SelectDatFileFullPath() const {
    return IncludeTrailingPathDelimiter(ZynIni.HomeDir()) + SelectDatFile();
}

QString TFenroOptions::FileTitle() const {
    return entry(FileNameTitles, FFileType);
}

QString TFenroOptions::Which() const {
    return entry(sMsgFileChars, FFileType);
}

int TFenroOptions::TuqFileCount() const {
    // Only the pointer list is counted. Other kinds, and an expired kind without years, give 1, so
    // a loop over the files still runs once.
    if (FFileType == ftExpiredMaterial && !FExpiredPtrFileList.isEmpty())
        return int(FExpiredPtrFileList.size());
    return 1;
}

void TFenroOptions::SetExpiredFiles(int BeginYear, int EndYear) {
    // Both lists are emptied before the range is checked, so a reversed range also drops the
    // former years. The current index is not reset here.
    FExpiredPtrFileList.clear();
    FExpiredDatFileList.clear();
    if (EndYear < BeginYear) return;
    // Years are four digits at most: a range typed far beyond them (or below 0) is cut to
    // them rather than making millions of names.
    const int first = qMax(BeginYear, 0), last = qMin(EndYear, 9999);
    // A range wholly outside the limits adds nothing: 10000 to 12000 becomes first 10000, last
    // 9999. Years are not padded, so 987 gives "EXPP987.tuq".
    for (int y = first; y <= last; ++y) {
        FExpiredPtrFileList << QStringLiteral("EXPP%1.tuq").arg(y);
        FExpiredDatFileList << QStringLiteral("EXPD%1.tuq").arg(y);
    }
}

bool TFenroOptions::IsFiltered(const QString& FilterName, TFenroSearchFilter*& Filter) const {
    for (const auto& f : FSearchFilterList) {
        if (f->FilterName == FilterName) {
            // The list keeps ownership. Adding filters later does not move this one, since only
            // the owning pointers are relocated; removing it or calling Clear ends its life.
            Filter = f.get();
            return true;
        }
    }
    Filter = nullptr;
    return false;
}

TFenroSearchFilter* TFenroOptions::SingleSelectRecordsBy() {
    // The added filter stays in the list, so a second call returns the same one, and IsFiltered
    // finds it under the empty name.
    if (FSearchFilterList.empty())
        FSearchFilterList.push_back(
            std::make_unique<TFenroSearchFilter>(QString(), frtUndefined, QString(), QString()));
    return FSearchFilterList.front().get();
}
