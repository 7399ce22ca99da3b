#pragma once
// The selection object every material form is handed (TFenroOptions): which material file
// kind it works on, which material name and lot are selected, the named search filters, the
// export columns, the sort order, the field a mass change applies to and the expired-material
// year files. It also turns the file kind into the pointer-file and data-file names, the kind
// letter and the title that every other unit uses.
//
// Thread rule: user-interface thread.

#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

// The material file kinds (ordinals 0 to 8).
enum TFileType {
    ftUndefined,
    ftAverageMaterial,
    ftMaterial,
    ftScrapAverage,
    ftScrapMaterial,
    ftPureQuotedMarketPurchased,
    ftScrapChemistry,
    ftExpiredMaterial,
    ftDummyFile
};
constexpr int FileTypeCount = 9;

// The file names of each kind: row 0 the pointer file, row 1 the data file. The expired kind
// has one pair per year; "yyyy" in its entries stands for the year.
extern const std::array<std::array<const char*, FileTypeCount>, 2> FileTypeMapping;
// The title of each kind ("Materials", "Scrap Chemistry", ...).
extern const std::array<const char*, FileTypeCount> FileNameTitles;
// The kind letter of each kind ("m", "c", ...).
extern const std::array<const char*, FileTypeCount> sMsgFileChars;

// What a search filter compares.
enum TFilterRangeType { frtUndefined, frtCheckOnly, frtString, frtInteger, frtReal };

enum TAppMode { amUndefined, amMaterial };

// The field a mass change of the material-change program applies to; the ordinal is the item
// index of that program's change-options list.
enum TMaterialField {
    mfAll,
    mfQtys,
    mfAccount,
    mfPrintAccur,
    mfMatlAnalysis,
    mfAvailInd,
    mfBalEle,
    mfMatlCost,
    mfClassCode,
    mfComments,
    mfMatlDesc,
    mfDateRecv,
    mfMatlFile,
    mfFurnCode,
    mfLot,
    mfMatlLoc,
    mfMinSolveWght,
    mfMaxUsagePerc,
    mfMatlName,
    mfPO,
    mfPrintOrder,
    mfMatlRecvPerc,
    mfReorderPt,
    mfMatlType,
    mfTagTally,
    mfUnitW,
    mfMatlUsageCode,
    mfVendorCode
};
constexpr int MaterialFieldCount = 28;
// The list caption of each field, in ordinal order.
extern const std::array<const char*, MaterialFieldCount> MaterialFieldCaptions;
QString MaterialFieldCaption(TMaterialField f);

// The field chosen for a mass change.
struct TRFieldChange {
    bool SingleField = false;            // any item but mfAll was chosen
    TMaterialField theMatlField = mfAll; // the chosen field
    QString fieldName;                   // the chosen item's caption as shown in the list
};

// One named search filter. Its name is also its key; a check-only filter has no limits and
// its presence in the list is the condition.
class TFenroSearchFilter {
public:
    TFenroSearchFilter() = default;
    // The limits are kept with their trailing blanks removed.
    TFenroSearchFilter(const QString& Name, TFilterRangeType FilterType, const QString& RangeBegin,
                       const QString& RangeEnd);
    // A copy of the four fields as they are.
    explicit TFenroSearchFilter(const TFenroSearchFilter* Filter);

    QString FilterName;
    TFilterRangeType frtType = frtUndefined;
    QString BeginningValue;
    QString EndingValue;
};

class TFenroOptions {
public:
    // File kind undefined, sort "Material Name", every list empty, every switch off.
    TFenroOptions();
    // The same, then Copy(*Default) (nothing more when Default is null).
    explicit TFenroOptions(const TFenroOptions* Default);
    // Only Copy copies, and it copies only part of the object.
    TFenroOptions(const TFenroOptions&) = delete;
    TFenroOptions& operator=(const TFenroOptions&) = delete;

    // Back to the defaults (the chosen field's caption is left as it is).
    void Clear();
    // Copies exactly the file kind, SelectAllRecords, FilterByMatlFileName, ExportFlag, Sort
    // and the expired-year index; nothing else.
    void Copy(const TFenroOptions& Source);

    TFileType FileType() const { return FFileType; }
    void SetFileType(TFileType Value) { FFileType = Value; }
    bool SelectAllRecords() const { return FSelectAllRecords; }
    void SetSelectAllRecords(bool Value) { FSelectAllRecords = Value; }
    // The filters; the object owns them.
    std::vector<std::unique_ptr<TFenroSearchFilter>>& SearchFilterList() { return FSearchFilterList; }
    const std::vector<std::unique_ptr<TFenroSearchFilter>>& SearchFilterList() const {
        return FSearchFilterList;
    }
    QString FilterByMatlFileName() const { return FFilterByMatlFileName; }
    void SetFilterByMatlFileName(const QString& Value) { FFilterByMatlFileName = Value; }
    bool ExportFlag() const { return FExportFlag; }
    void SetExportFlag(bool Value) { FExportFlag = Value; }
    QStringList& ExportFields() { return FExportFields; }
    const QStringList& ExportFields() const { return FExportFields; }
    QStringList& ExportElements() { return FExportElements; }
    const QStringList& ExportElements() const { return FExportElements; }
    QString Sort() const { return FSort; }
    void SetSort(const QString& Value) { FSort = Value; }
    QStringList& ExpiredPtrFileList() { return FExpiredPtrFileList; }
    const QStringList& ExpiredPtrFileList() const { return FExpiredPtrFileList; }
    QStringList& ExpiredDatFileList() { return FExpiredDatFileList; }
    const QStringList& ExpiredDatFileList() const { return FExpiredDatFileList; }
    // Which year file of the expired kind is current (0-based).
    int nTuqFileIdx() const { return FTuqFileIdx; }
    void SetnTuqFileIdx(int Value) { FTuqFileIdx = Value; }

    // The pointer / data file name of the kind; for the expired kind the year file at
    // nTuqFileIdx when the year list reaches it, else the pattern name.
    QString SelectPtrFile() const;
    QString SelectDatFile() const;
    // The same behind the home data directory of the installation configuration.
    QString SelectPtrFileFullPath() const;
    QString SelectDatFileFullPath() const;
    // The kind's title and letter.
    QString FileTitle() const;
    QString Which() const;
    QString getSelectMsgFileChar() const { return Which(); }
    // The number of expired year files when the kind is expired and there are any, else 1.
    int TuqFileCount() const;

    // Both year lists become "EXPP<year>.tuq" and "EXPD<year>.tuq" for BeginYear to EndYear
    // ascending; empty when EndYear is before BeginYear. Years outside 0..9999 are left out.
    void SetExpiredFiles(int BeginYear, int EndYear);
    // The first filter named exactly FilterName (letter case counts); nullptr and false when
    // there is none.
    bool IsFiltered(const QString& FilterName, TFenroSearchFilter*& Filter) const;
    // The first filter; an empty one is added when there is none.
    TFenroSearchFilter* SingleSelectRecordsBy();

    QString SelectMaterialName;
    QString SelectLot;
    TRFieldChange FieldChange;
    bool DisplayMaterialAnalysis = false;
    // The material file name given to records copied out of the quoted/market kind.
    QString MatlFilename;

private:
    TFileType FFileType = ftUndefined;
    bool FSelectAllRecords = false;
    std::vector<std::unique_ptr<TFenroSearchFilter>> FSearchFilterList;
    QString FFilterByMatlFileName;
    bool FExportFlag = false;
    QStringList FExportFields;
    QStringList FExportElements;
    QString FSort;
    int FTuqFileIdx = 0;
    QStringList FExpiredPtrFileList;
    QStringList FExpiredDatFileList;
};
