#pragma once
// The spool print buffer: report lines collected in memory, saved as a text file and shown
// with the program the desktop opens text files with, from which the user prints.
//
// The lines are kept as the file's bytes: one buffer holding every line in the code page, each
// ended by CR LF, so that a report of many thousand lines costs no allocation per line and is
// saved with one write. A line holding a character the code page has no byte for (written as
// "?") is also kept as given, so Lines() gives back exactly what was written.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <vector>

class TSpoolFile {
public:
    // A blank Filename means "Spool.txt" in the current folder.
    explicit TSpoolFile(const QString& Filename = QString());
    virtual ~TSpoolFile() = default;

    QString Filename() const { return FFileName; }
    void SetFilename(const QString& Value) { FFileName = Value; }
    int Count() const { return int(FEnds.size()); }
    // The lines as written.
    QStringList Lines() const;
    QString Line(int Index) const;

    // Appends Value (InsertRow negative) or inserts it before line InsertRow; with bWriteNow
    // the whole buffer is then saved (no question).
    bool Write(QStringView Value, int InsertRow = -1, bool bWriteNow = false);
    bool Write(const QString& Value, int InsertRow = -1, bool bWriteNow = false) {
        return Write(QStringView(Value), InsertRow, bWriteNow);
    }
    // A line holding one blank, not saved.
    void BlankLine(int InsertRow = -1);
    // Saves the buffer (a non-blank Filename becomes the file name); with AskOverwrite an
    // existing file is replaced only when the user says Yes. "Error writing <name>." and
    // False when the file cannot be written; the lines stay in the buffer.
    bool Save(const QString& Filename = QString(), bool AskOverwrite = false);
    // Saves (when asked), opens the file as a text file when it exists and, when asked to
    // save, was written (a failed save shows nothing), empties the buffer (when asked).
    bool Show(bool bSave, bool bClear);
    bool Show(const QString& Filename, bool bSave, bool bClear);
    // Empties the buffer; a non-blank Filename becomes the file name.
    void Clear(const QString& Filename = QString());

private:
    bool WriteFile();
    qsizetype LineStart(int Index) const { return Index > 0 ? FEnds[size_t(Index) - 1] : 0; }
    // Room for n more bytes at the end of the text.
    char* Room(qsizetype n);
    struct TFree {
        void operator()(char* p) const;
    };
    QString FFileName;
    std::unique_ptr<char, TFree> FText; // every line in the code page, each ended by CR LF
    qsizetype FSize = 0, FCapacity = 0;
    std::vector<qsizetype> FEnds; // where each line ends, its CR LF included
    QHash<int, QString> FExact;   // line number -> the line as given, where its bytes lose characters
};

extern TSpoolFile Spool;
