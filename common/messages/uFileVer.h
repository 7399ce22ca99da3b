#pragma once
// Version information of the running program (or of another file) and the file's date and
// size.
//
// The suite's executables carry no version resource of their own on this platform: the
// texts of the running program are compiled in from the project's one version number
// (ZYN_VERSION_*). Other files have no version information unless a reader installed with
// SetVersionResourceReader gives one.
//
// Like the version record it replaces, the values are shared by every TFileInfo: creating a
// second one or setting FileName changes what all of them report.
//
// Thread rule: user-interface thread.

#include <QDateTime>
#include <QMap>
#include <QString>
#include <functional>
#include <optional>

// A version resource: key ("FileVersion", "LegalCopyright" ...) -> text.
using TVersionResource = QMap<QString, QString>;
// Gives the version resource of a file, or nothing when the file has none.
using TVersionResourceReader = std::function<std::optional<TVersionResource>(const QString& fileName)>;

// Installs the reader and returns the one it replaces (an empty reader puts the default back:
// the compiled-in resource for the running executable, nothing for any other file).
TVersionResourceReader SetVersionResourceReader(TVersionResourceReader reader);
// The running program's compiled-in version resource.
TVersionResource OwnVersionResource();

// Reads the version information of the current file name (the running executable when it is
// empty) into the shared values. A file without version information leaves the texts as they
// were and the numbers too.
void GetVersionInfo();

class TFileInfo {
public:
    // File name := the running executable; reads its version information.
    TFileInfo();

    QString FileName() const;
    // Stores the name and reads its version information at once.
    void SetFileName(const QString& Value);

    QString FileNameStub() const; // the file name without its folder
    QString CompanyName() const;
    QString FileDescription() const;
    QString FileVersion() const;
    int Major() const;
    int Minor() const;
    int Revision() const;
    int Build() const;
    QString InternalName() const;
    QString LegalCopyright() const;
    QString LegalTrademarks() const;
    QString OriginalFilename() const;
    QString ProductName() const;
    QString ProductVersion() const;
    QString Comments() const;
    // Last write time; invalid when the file does not exist.
    QDateTime FileDate() const;
    // That time with the fixed short date and long time formats; empty without a date.
    QString FileDateStr() const;
    // Size in bytes; -1 when there is no such file.
    qint64 FileSize() const;
    // The size with thousands separators (pattern "#,###": 0 gives an empty text).
    QString FileSizeStr() const;
};

// "12.9.0.23" -> 12, 9, 0, 23; missing parts and parts that are not numbers give 0.
void SplitFileVersion(const QString& text, int& major, int& minor, int& revision, int& build);
