#pragma once
// Grade export: chosen grades written to the exchange files of the user directory: the
// fixed-format file grade.exp (read back by the grade import) with its companion smc.exp (one
// standard-cost line per grade), or the chemistry table grade.csv for a spreadsheet.
// TfExportOptions asks what to export, in which kind of file and in which order.
//
// The files are Windows-1252 text, every line ended by CR LF, no byte-order mark, each
// replaced as a whole (a failed write leaves the old file).
//
// Thread rule: user-interface thread.

#include "uGradeDialogs.h"

#include <QStringList>

#include <vector>

class TGrdDatTuq;
class TGrdDatTuqs;

// ---- options ----

class TfExportOptions : public TSmallDialog {
    Q_OBJECT
public:
    explicit TfExportOptions(QWidget* parent = nullptr);
    // Modal; true when closed with OK.
    bool Execute();
    TRadioGroup* rgExportReq = nullptr;  // Export One, Export Family, Export All
    TRadioGroup* rgFileType = nullptr;   // grade.exp, grade.csv
    TRadioGroup* rgExportSort = nullptr; // name, code
};

// ---- the files, as plain functions ----

enum { ExportOne = 0, ExportFamily = 1, ExportAll = 2 };
enum { ExportFixed = 0, ExportCsv = 1 };
enum { SortByName = 0, SortByCode = 1 };

// The stages in use at the plant (from the three letters of Cif_aims: "C", "I", "F").
struct TExportStages {
    bool c = false, i = false, f = false;
    static TExportStages FromCifAims(const QString& Cif_aims);
};

// One entry of the selection list: its text (code|name|family|index or name|code|family|index)
// and the parts the export reads back.
struct TExportEntry {
    QString line;
    QString code;   // Gcode at its record width
    QString family; // trimmed Gg
    int index = -1; // position in the grade collection
};
// The grades not flagged deleted, sorted by the whole entry (the sorted grade list's order).
std::vector<TExportEntry> BuildGradeList(const TGrdDatTuqs& grades, int iSort, bool useAltName);

// Lines of an export file as they are written: Windows-1252 bytes, CR LF after each line.
struct TExportText {
    QByteArray bytes;
    int lines = 0;
    void Add(const QByteArray& line);
    void clear() {
        bytes.clear();
        lines = 0;
    }
    QStringList Lines() const;
};

// The records 01 to 09 of one grade to report, its " 12" line to smc. The grade's stage is
// changed.
void WriteExpGrade(TGrdDatTuq& g, const TExportStages& st, TExportText& report, TExportText& smc);
void WriteExpGrade(TGrdDatTuq& g, const TExportStages& st, QStringList& report, QStringList& smc);
// The four header lines of grade.csv. G: the plant's word for a grade; W: its weight unit.
void WriteCsvHeader(const TExportStages& st, const QString& G, const QString& W, QStringList& report);
// The element lines of one grade, in the order of the plant's element list.
// The plant's element list as the chemistry table compares and writes it.
struct TCsvElements {
    QStringList sym5;         // the symbols at their stored width
    QList<QByteArray> field;  // the symbol column of a line, with its separator
    static TCsvElements From(const QStringList& elements);
};
void WriteCsvGrade(TGrdDatTuq& g, const TExportStages& st, const TCsvElements& elements, TExportText& report);
void WriteCsvGrade(TGrdDatTuq& g, const TExportStages& st, const QStringList& elements, QStringList& report);
// A yyyymmdd date as MM/DD/YYYY; blank for 0 or a date that does not convert.
QString CsvDate(int ymd);
// The same in a field of width 10, as the reports write it (ten blanks for no date).
QString LongDate(int ymd);
// A grade.csv field: as it is, or in double quotes (quotes doubled) when it holds a comma or
// a double quote.
QString CsvField(const QString& s);

// Lines as the export writes them: Windows-1252, CR LF after each line. A failed write leaves
// the old file and gives false.
bool SaveExportLines(const QString& path, const QStringList& lines);
bool SaveExportText(const QString& path, const TExportText& text);

// ---- the export ----

class TExport {
public:
    // The item indexes of the options form. Shows its own messages.
    void Export(int iExpReq, int iFileType, int iExpSort);

    // The files written by the last export (full paths), for the callers that want them.
    QStringList Written;

    int iReq = ExportAll;
    int iType = ExportCsv;
    int iSort = SortByCode;
    int iIdx = -1;
    QString cFamily;
    TExportStages stages;
    std::vector<TExportEntry> slGrades;
    TExportText slReport;
    TExportText slSmc;

private:
    void ExportGrades();
    void SaveExport(const QString& name);
};

// The main window's command "Export" of the utilities menu.
void RegisterExportHandler();
