#pragma once
// The material data module (TDM, global DM) that each material program creates at start,
// before its main window. Its creation runs the start-up loader, fixes the program's help file
// and site number text, reads the plant options that change how quantities are shown and
// which material functions are offered, collects the plant's element symbols and loads five
// code tables. Its class routines turn numbers into text and text into numbers for every
// material form, with the fixed "." and "," of the platform's format settings.
//
// A help file found at creation becomes Prog.HelpFile and the application's help file (the
// application object's property "HelpFile").
//
// When the start-up loader did not load the shop, the module reads nothing of the
// configuration and stays empty (no folder, no file names, no symbols, empty code tables,
// whole-number quantities in pounds): the program's start-up check then ends the program.
//
// Thread rule: the module lives on the user-interface thread; the class routines keep no
// state and may be called from any thread (InvalidEntryMsg shows a message box).

#include "uChemSelectionCriteria.h"
#include "uCodeTableList.h"
#include "uDelZeroFilterType.h"
#include "uFenroOptions.h"
#include "uMaterialItem.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QProgressBar;
class TMatPtrTuq;

// How inventory quantities are shown and entered.
struct TInvQtyOpt {
    int DefaultAccuracy = 0; // decimals the material utilities use for quantities
    QString Disply_Format;   // number pattern of quantities in lists and reports
    int Accuracy = 0;        // 0 or 1 decimals
    bool IsFloat = false;    // quantities carry a decimal
    QString FloatFormat;     // printf-style format of quantity cells in grids
};

class TDM {
public:
    // Runs the creation steps (DataModuleCreate). The first module made becomes DM.
    TDM();
    // Frees the code tables and the symbol list (DataModuleDestroy); DM is cleared when it is
    // this module.
    ~TDM();
    TDM(const TDM&) = delete;
    TDM& operator=(const TDM&) = delete;

    QString ZynDir() const { return FZynDir; }
    QString PtrFile() const { return FPtrFile; }
    void SetPtrFile(const QString& Value) { FPtrFile = Value; }
    QString DatFile() const { return FDatFile; }
    void SetDatFile(const QString& Value) { FDatFile = Value; }
    // The plant's element symbols in configuration order (blank slots left out); look symbols
    // up in it without regard to letter case (Qt::CaseInsensitive).
    const QStringList& ChemSymbolList() const { return FChemSymbolList; }
    // The same list to add to: a symbol a material holds and the list lacks is appended for
    // the rest of the run.
    QStringList& ChemSymbolList() { return FChemSymbolList; }
    const TCodeTableList& MaterialNameList() const { return *FMaterialNameList; }
    const TCodeTableList& MaterialTypeList() const { return *FMaterialTypeList; }
    const TCodeTableList& VendorList() const { return *FVendorList; }
    const TCodeTableList& AccountList() const { return *FAccountList; }
    const TCodeTableList& LocationList() const { return *FLocationList; }
    // Special option 19: the average-material kind is offered.
    bool DirEdSpecialOptionAvgMatl() const { return FDirEdSpecialOptionAvgMatl; }
    // Special option 51: a receipt line with a name and lot already listed is the same listing.
    bool DirEdSpecialOptionAccumIdentReceipts() const { return FDirEdSpecialOptionAccumIdentReceipts; }
    // Special option 86: receipts post without the finishing dialog and the window stays open.
    bool DirEdSpecialOptionAutoPostReceiptsRepeat() const {
        return FDirEdSpecialOptionAutoPostReceiptsRepeat;
    }
    // Custom option 57: the receipts and delete reports go to "disk.dmp" instead of the screen.
    bool DirEdCustOptionDisablePrintReport() const { return FDirEdCustOptionDisablePrintReport; }
    const TInvQtyOpt& InvQtyOpt() const { return FInvQtyOpt; }
    // "Lb", or "gm" with special option 24.
    QString UnitLbGm() const { return FUnitLbGm; }
    // Decimals kept when the edit form checks analysis totals: always 5.
    int ChemAnalysisSigfigs() const { return FChemAnalysisSigfigs; }
    // Whether the creation found the shop loaded and read the configuration.
    bool IsConfigured() const { return FConfigured; }

    // The two ways the module reads a plant option: the whole trimmed value is "y" in either
    // case (special options 11 and 24: "yes" is off), or its first character is (special
    // options 19, 51, 86 and custom option 57: "yes" is on).
    static bool OptionIsY(const QString& Value);
    static bool OptionBeginsWithY(const QString& Value);
    // The quantity options before the plant's are applied: whole numbers, "#,###,##0", "%.0f".
    static TInvQtyOpt DefaultInvQtyOpt();

    // ---- loading, copying and deleting materials ----
    // The global collections FenroTuqs and MatPtrTuqs hold one file kind at a time. The module
    // remembers which files they hold (HeldDatFile, HeldPtrFile: empty after a load that
    // failed), and the lists below are built only when they hold the kind of the options.

    // PtrFile and DatFile := the kind's files; loads the formula file once per run (a missing
    // one is tried again at the next call); loads the kind's pointer file and data file where
    // they exist. True when this call loaded the kind's data file.
    bool GetData(TFenroOptions& FenroOptions);
    // Loads the kind's pointer file and then its data file; False with nothing loaded when
    // either file is missing. Leaves PtrFile, DatFile and the formula file alone.
    bool ReadTUQFiles(TFenroOptions& FenroOptions);
    // For an update of the kind's files (their update lock held): loads them again unless the
    // collections hold the very files on disk (no save since their load). False when they
    // could not be loaded.
    bool RefreshTUQFiles(TFenroOptions& FenroOptions);
    // Loads the kind's data file (every year file of the expired kind) and lists its live
    // materials with a name into SortMaterialList, sorted by the options' sort label: name and
    // lot as stored, account DTrim, Index the record's position. The kind's data file goes
    // into SourceFenroTuqList; each year of the expired kind goes into a collection the list
    // keeps (SourceFenroTuqList is then left alone). A missing file of any other kind shows
    // "ERROR: File Not Found: " + name and gives False; a missing year is passed over. True
    // when at least one file was loaded.
    bool _loadandSortData(TFenroOptions& SearchOptions, TFenroTuqs& SourceFenroTuqList,
                          TMaterialList& SortMaterialList);
    // The first pointer entry of MatPtrTuqs with this name and lot (trailing blanks and letter
    // case ignored): MatPtrTuq := it, the name and lot := as stored without trailing blanks.
    bool MaterialExists(QString& MaterialName, QString& LotNumber, TMatPtrTuq*& MatPtrTuq);
    // The first class of the plant configuration equal to Code (IsSame): Code := the stored
    // class and Desc := its shop name, both without trailing blanks. Desc is empty when none.
    static bool FindClass(QString& Code, QString& Desc);
    // Every live material of the given name and lot (both trimmed, letter case ignored; an
    // empty name lists nothing), in file order; the options keep the name and lot as given.
    void LoadMaterial(TFenroOptions& pEditOptions, const QString& MaterialName, const QString& LotNumber,
                      TMaterialList& MaterialList);
    // Every live material whose file code, trimmed, is the filter, trimmed (letter case
    // counts); sorted.
    void LoadMaterial(TFenroOptions& pEditOptions, const QString& MaterialFileNameFilter, TMaterialList& MaterialList);
    // Every live material whose name begins with the options' SelectMaterialName and whose lot
    // begins with SelectLot (each when not blank; letter case ignored, leading blanks count);
    // sorted. All does not change the selection.
    void LoadMaterial(TFenroOptions& pEditOptions, bool All, TMaterialList& MaterialList);
    void LoadMaterial(TFenroOptions&, const char*, TMaterialList&) = delete; // not the All form
    // Copies the first live material of pCopyFromOption's kind, name and lot into
    // pCopyToOption's kind as a new material named after its name and lot: quantities 0,
    // received today, in use, a new licence-plate number (none when the counter gives none)
    // and the copy rules between the kinds. Only when the target pair was saved: the change
    // log line 91, the month-to-date entry for the material kind and the sort outputs. The
    // result is the save's; False with nothing written when the source material or the
    // target file is not there.
    bool CopyMaterial(TFenroOptions& pCopyFromOption, TFenroOptions& pCopyToOption);
    // The copy rules between kinds applied to Dest, the new material.
    static void processSpecialCopyTypes(const TFenroOptions& pCopyFromOption, const TFenroOptions& pCopyToOption,
                                        TFenroTuq& Dest);
    // Soft-deletes the first live material of each row's name and lot in the loaded
    // collection (rows without one are passed over), refreshing the row from it; advances
    // ProgressBar (may be null) and lets pending events run after each. Then saves the pair;
    // only when that succeeded, the change log line 99 of each deleted material and the sort
    // outputs. A failed save gives False and puts the materials back as they were in memory.
    // Nothing is saved when nothing matched (True), and nothing is done (False) when the
    // collections do not hold the options' kind.
    bool DeleteMaterialRecordList(TFenroOptions& EditOptions, std::vector<TDeletedMatItem>& MaterialDeletedList,
                                  QProgressBar* ProgressBar);
    // Nptr := 0, Del_Date := today in the short date form, Del_From := "m"; nothing saved.
    static bool DeleteMaterial(TFenroTuq& MaterialItem);
    // The same with the delete date given (a list deleted at once takes one date).
    static bool DeleteMaterial(TFenroTuq& MaterialItem, const QString& DeleteDate);

    // ---- search filters and outputs ----
    // The text range test of a search filter (searchout::IsInRange).
    static bool IsInRange(const TFenroSearchFilter& Filter, const QString& FieldStr);
    static bool IsInRange(const TFenroSearchFilter* Filter, const QString& FieldStr) {
        return Filter && IsInRange(*Filter, FieldStr);
    }
    // Whether an entry's material passes every filter of the options (searchout::TSearchFilterSet).
    static bool _includeRecord(const TFenroOptions& SearchOptions, const TFilterChemList& pFilterChemistries,
                               const TMaterialItem& materialItem);
    // Loads the options' kind (every year file of the expired kind) into collections of its
    // own, sorted by the options' sort label, and outputs every live material that the filters
    // take (all with SelectAllRecords): the export with ExportFlag, else the spooled report.
    // False when the kind could not be loaded.
    bool OutputSearchResults(TFenroOptions& SearchOptions, const TFilterChemList& pFilterChemistries);
    // "Search.csv" in the user directory (the folder of zyn.ini), written anew: a header line
    // and one line per material, Windows-1252 with CR LF, cells holding a comma, a quote or a
    // line break quoted. When the kind holds no material at all, the information "No records
    // found to export..." and True; otherwise the file is opened with LaunchExcel and its
    // result is returned. A file that cannot be written gives the warning "The export file is
    // currently in use: [<file>]\rClose file and retry." and False (the old file stays).
    bool OutputSearchResults_Export(TFenroOptions& SearchOptions, const TFilterChemList& pFilterChemistries);
    // The paged report on a spool buffer of its own ("Spool.txt"), saved and shown; each
    // material once, whatever the number of year files. True once the kind was loaded.
    // The outputs take the time of the run from the log clock (LogClock).
    bool OutputSearchResults_Spool(TFenroOptions& SearchOptions, const TFilterChemList& pFilterChemistries);
    // Opens the file with its associated program (ExeNonZyn, no parameters, the user
    // directory Cur_User as working directory); True when the shell accepted it.
    static bool LaunchExcel(const QString& FileName);
    // The report of entered receipts over the entries that have a material; the delete report
    // of the zero-balance delete. With custom option 57 saved as "disk.dmp" without showing,
    // else saved as "Spool.txt", shown and emptied. Always True.
    bool OutputReceiptsReport_Spool(const std::vector<TMaterialItem*>& MaterialList);
    bool OutputReceiptsReport_Spool(const TMaterialList& MaterialList);
    bool OutputDeleteReport_Spool(const std::vector<TDeletedMatItem>& MaterialDeleteList);

    QString HeldPtrFile() const { return FHeldPtrFile; }
    QString HeldDatFile() const { return FHeldDatFile; }
    // Whether the global collections hold the kind's pointer file and data file.
    bool HoldsKind(const TFenroOptions& Options) const;

    // ---- number and text routines ----
    // The value rounded to 6 decimals, written with "0.#####".
    static QString ZynFloatStr(float val);
    // ZynFloatStr(InvFmt.Disply_Format, val).
    static QString ZynFloatStr(const TInvQtyOpt& InvFmt, float val);
    // The value rounded to 6 decimals, written with a number pattern.
    static QString ZynFloatStr(const QString& Format, float val);
    // The value rounded to 6 decimals, in fixed notation with 10 significant digits and
    // SigFigs decimals.
    static QString ZynFloatStr(int SigFigs, float val);
    // The text with every "," removed.
    static QString CleanCommas(const QString& str);
    // The number ZynStrFloat(val, Single) reads, or 0 when the text is no number.
    static float ZynStrFloat(const QString& val);
    // True and the number when the text, with its commas removed and trimmed, is a number
    // ("." decimal point, optional exponent). Never raises; on False the value is not
    // meaningful.
    static bool ZynStrFloat(const QString& val, float& fValue);
    static bool ZynStrFloat(const QString& val, double& fValue);
    static bool ZynStrFloat(const QString& val, long double& fValue);
    // The same, then rounded to sigfigs decimals (negative: tens, hundreds, ...) with halves
    // to the even neighbour, in extended precision on the value as stored in the out type.
    static bool ZynStrFloat(const QString& val, int sigfigs, float& fValue);
    static bool ZynStrFloat(const QString& val, int sigfigs, double& fValue);
    static bool ZynStrFloat(const QString& val, int sigfigs, long double& fValue);
    // True and the number when the text, with its commas removed and trimmed, is a decimal
    // whole number that fits in 32 bits.
    static bool ZynStrInt(const QString& val, int& iValue);
    // Trimmed on both sides; empty when that is "DUMMY" (exactly, upper case).
    static QString DTrim(const QString& Str);
    // "Y-es" / "Yes" when the trimmed text begins with "y" or "Y", else "N-o" / "No".
    static QString Y_N(const QString& YnStr);
    static QString YN(const QString& YnStr);
    // Equal after trailing blanks are removed, ignoring letter case (leading blanks count).
    static bool IsSame(const QString& s1, const QString& s2);
    // The warning "Invalid data entered," / "<F2> for list of valid entries." with OK.
    static void InvalidEntryMsg();

private:
    void DataModuleCreate();
    void _loadChemistries();

    QString FZynDir;
    QString FHeldPtrFile;
    QString FHeldDatFile;
    QString FPtrFile;
    QString FDatFile;
    QStringList FChemSymbolList;
    std::unique_ptr<TCodeTableList> FMaterialNameList;
    std::unique_ptr<TCodeTableList> FMaterialTypeList;
    std::unique_ptr<TCodeTableList> FVendorList;
    std::unique_ptr<TCodeTableList> FAccountList;
    std::unique_ptr<TCodeTableList> FLocationList;
    bool FDirEdSpecialOptionAvgMatl = false;
    bool FDirEdSpecialOptionAccumIdentReceipts = false;
    bool FDirEdSpecialOptionAutoPostReceiptsRepeat = false;
    bool FDirEdCustOptionDisablePrintReport = false;
    TInvQtyOpt FInvQtyOpt;
    QString FUnitLbGm;
    int FChemAnalysisSigfigs = 5;
    bool FConfigured = false;
};

// The running program's data module (null until one is made).
extern TDM* DM;
