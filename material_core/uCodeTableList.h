#pragma once
// The active entries of one code file in file order, for the material forms' lookups: each a
// code and its description, both with trailing blanks removed. Lookups ignore letter case;
// duplicate codes stay; the list is not sorted. It is a snapshot: codes added by other
// programs later are not seen.
//
// Thread rule: user-interface thread.

#include <QString>
#include <vector>

struct TCodeItem {
    QString code;
    QString description;
};

class TCodeTableList {
public:
    // Loads the code file FileTuq ("names.tuq", ...) from the home data directory. A missing
    // or unreadable file gives an empty list and no message.
    explicit TCodeTableList(const QString& FileTuq);
    // Loads from a given folder (tests and tools).
    TCodeTableList(const QString& FileTuq, const QString& ADir);

    // Looks Code up trimmed on both sides; when found Code becomes the stored code and the
    // result is its description, else the result is empty and Code stays as it was.
    QString FindCodeDescription(QString& Code) const;
    // Looks Code up with its trailing blanks removed (leading blanks count); when found Code
    // becomes the stored code.
    bool IsCode(QString& Code) const;

    int Count() const { return int(FCodeList.size()); }
    // The code / description at Index (0-based); empty outside the list.
    QString Code(int Index) const;
    QString Description(int Index) const;

private:
    void _loadCodes(const QString& FileTuq, const QString& ADir);
    int indexOf(const QString& Code) const;
    std::vector<TCodeItem> FCodeList;
};
