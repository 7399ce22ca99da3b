#pragma once
// The selection templates of the search export: which of the material fields and which element
// symbols become columns. A template is a small text file "sea<name>.opt" in the home
// directory, one 8-character line per position k: " " YN " " 0/1 for field k, then the same
// for element k (" n 0" beyond a list). Fields and elements are matched by position.

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TOptionItem {
public:
    TOptionItem(const QString& AMappingName, const QString& AYN, bool AFlag)
        : mappingName(AMappingName), YN(AYN), Flag(AFlag) {}
    QString mappingName; // a field name or an element symbol
    QString YN;          // one letter, kept as read
    bool Flag = false;   // selected
};

struct TTemplateItem {
    QString name;
    QString filepath;
};

// A line-oriented option file: LoadFile hands every line to Parse with its 0-based number.
class TOptionFile {
public:
    TOptionFile();
    // Creates, then loads the file.
    explicit TOptionFile(const QString& FileName);
    virtual ~TOptionFile();
    TOptionFile(const TOptionFile&) = delete;
    TOptionFile& operator=(const TOptionFile&) = delete;

    // The home directory, ending with a path separator.
    QString SavePath() const { return FSavePath; }
    void SetSavePath(const QString& Value);

    virtual void Parse(const QString& Line, int LineNo);
    // Reads the file line by line (CR LF, CR or LF ends a line; Windows-1252 text). False,
    // with nothing parsed, when it cannot be opened.
    virtual bool LoadFile(const QString& FileName);

protected:
    QString FSavePath;
};

class TMatlOptionFile : public TOptionFile {
public:
    TMatlOptionFile();
    // With a home directory other than the installation's (tests, tools).
    explicit TMatlOptionFile(const QString& HomeDir);

    void Parse(const QString& Line, int LineNo) override;

    // The field items, one per exportable field in export order, all unselected.
    void LoadMapping();
    // Appends one unselected element item per symbol.
    void LoadChemElements(const QStringList& Symbols);
    // Lists every "sea*.opt" of the home directory (letter case ignored), sorted by name
    // ignoring case.
    void LoadTemplates();
    const std::vector<TTemplateItem>& TemplateList() const { return FTemplateList; }
    QStringList TemplateNames() const;

    static QString ExtractTemplateName(const QString& FilePath);
    // SavePath + "sea" + the trimmed name + ".opt".
    QString GetFullName(const QString& TemplateName) const;
    // Whether the name may become part of a template file name: no path separators or other
    // reserved characters.
    static bool IsValidTemplateName(const QString& TemplateName);
    // Writes the template through a temporary file; false (the old file kept) on failure.
    bool SaveFile(const QString& FileName) const;
    // The file's bytes.
    QByteArray TemplateBytes() const;

    int FieldCount() const { return int(FFieldOptionsList.size()); }
    int ElementCount() const { return int(FElementOptionList.size()); }
    // An index outside a list reads as unselected / empty and is not written.
    bool FieldSelected(int Index) const;
    void SetFieldSelected(int Index, bool Value);
    bool ElementSelected(int Index) const;
    void SetElementSelected(int Index, bool Value);
    QString FieldName(int Index) const;
    QString ElementName(int Index) const;
    const TOptionItem* FieldItem(int Index) const;
    const TOptionItem* ElementItem(int Index) const;

private:
    std::vector<std::unique_ptr<TOptionItem>> FFieldOptionsList;
    std::vector<std::unique_ptr<TOptionItem>> FElementOptionList;
    std::vector<TTemplateItem> FTemplateList;
};
