#pragma once
// The spool print buffer: report lines collected in memory, saved as a text file and shown
// with the program the desktop opens text files with, from which the user prints.

#include <QString>
#include <QStringList>

class TSpoolFile {
public:
    // A blank Filename means "Spool.txt" in the current folder.
    explicit TSpoolFile(const QString& Filename = QString());
    virtual ~TSpoolFile() = default;

    QString Filename() const { return FFileName; }
    void SetFilename(const QString& Value) { FFileName = Value; }
    int Count() const { return int(SL.size()); }
    const QStringList& Lines() const { return SL; }

    // Appends Value (InsertRow negative) or inserts it before line InsertRow; with bWriteNow
    // the whole buffer is then saved (no question).
    bool Write(const QString& Value, int InsertRow = -1, bool bWriteNow = false);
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
    QString FFileName;
    QStringList SL;
};

extern TSpoolFile Spool;
