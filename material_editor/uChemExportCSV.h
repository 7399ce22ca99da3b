#pragma once
// The chemistry export of the material grid: the listed materials with the chosen element
// analyses as "spread.csv" in the user directory, opened with the program the desktop
// associates with it.
//
// Fields holding a comma, a double quote, CR or LF are enclosed in double quotes with inner
// quotes doubled; every other field is written as it is. Numbers always use ".". The file is
// written through a temporary file, so a failed export keeps the earlier file whole.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TFenroTuq;
class TFenroTuqs;

struct TExportItem {
    QString MatlName;
    QString Lot;
};

class TChemExportCSV {
public:
    TChemExportCSV() = default;

    // The element symbols to export, in order.
    QStringList& SelectedChemList() { return FSelectedChemList; }
    const QStringList& SelectedChemList() const { return FSelectedChemList; }
    void AddExportItem(const QString& MatlName, const QString& Lot);
    const std::vector<TExportItem>& ExportList() const { return FExportList; }

    // Writes ZynUsr() + "spread.csv" from the loaded material file (FenroTuqs). On failure
    // the warning "The export file is currently in use: [path]" and false.
    bool ExportExcel();
    // The same onto Path from Materials.
    bool ExportExcel(const TFenroTuqs& Materials, const QString& Path);
    // The bytes of the file: the header and one line per item whose material is live (found
    // through one lookup built here, not a scan per item).
    QByteArray ExportBytes(const TFenroTuqs& Materials) const;

    static QString ExportFileName();
    // Opens the file through the shell with the user directory as working folder.
    static bool LaunchExcel(const QString& FileName);

    // One CSV field: quoted only when it holds a comma, a double quote, CR or LF.
    static QString CsvField(const QString& Text);
    // A number with Decimals places ("." always), halves away from zero; Optional drops
    // trailing zeros (the "0.##" form). The same text as the fixed-format patterns.
    static QString FixedText(double Value, int Decimals, bool Optional);
    QString HeaderLine() const;

private:
    // The file's bytes handed to Sink in pieces of about a megabyte; false as soon as Sink
    // returns false.
    bool WriteBytes(const TFenroTuqs& Materials, const std::function<bool(const char*, qsizetype)>& Sink) const;
    QStringList FSelectedChemList;
    std::vector<TExportItem> FExportList;
};
