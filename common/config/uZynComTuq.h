#pragma once
// The site terminology: the site's own words for 24 interface terms (date, time, included,
// excluded, file, material, class, ...), one a line in the text file zyncom<n>.tuq of the
// home data directory, n being the installation's language code. Terms are looked up by
// name ("vc_date") or by short code ("f", "m", "c", ...); an undefined term gives an empty
// text.
//
// Thread rule: user-interface thread only.

#include <QList>
#include <QPair>
#include <QString>

// The 24 terms in file order, term i (1..24); a range error outside.
QString VarNames(int i);   // term name: vc_date, vc_time, ...
QString VarCodes(int i);   // short code: the name, or one letter (f, m, c, a, v, y, n, t, o)
int VarLens(int i);        // number of characters of the line that make the word
QString VarDisplay(int i); // entry name: Date, Time, Included, ...
constexpr int ZynComTermCount = 24;

class TZynComTuq {
public:
    TZynComTuq();
    ~TZynComTuq();

    bool Execute(const QString& ADirName) { return LoadFromFile(ADirName); }
    // Loads the file of the installation's language from ADirName (blank: the home data
    // directory). When it is missing and the language is above 1, the language-1 file is
    // copied to its name (and that is announced). Failures are shown and written to the
    // program log; the result is False, IsLoaded keeps its value. An empty file gives False.
    bool LoadFromFile(const QString& ADirName);
    // Writes the 24 words back to FileName; "Unable to save file ..." and False on failure.
    bool SaveToFile();

    int Count() const { return int(FUserVarsSL.size()); }
    int GetCount() const { return Count(); }
    // Entry Index (0-based): its name, and the word of the first entry of that name. A list
    // index error outside 0..Count-1.
    QString UserVarNames(int Index) const;
    QString UserDispNames(int Index) const { return UserVarNames(Index); }
    QString GetUserVarNames(int Index) const { return UserVarNames(Index); }
    QString GetUserDispNames(int Index) const { return UserVarNames(Index); }
    QString UserVars(int Index) const;
    QString GetUserVars(int Index) const { return UserVars(Index); }
    // The word of entry Index (0..23) := the first VarLens(Index + 1) characters of Value; a
    // range error outside 0..23, a list index error past the loaded entries.
    void SetUserVars(int Index, const QString& Value);
    // Every word becomes one blank.
    void ClearUserVars();

    // The word of the first of the first 24 entries whose code / name equals the argument
    // (IsSameText); empty when none.
    QString GetVarByVarCode(const QString& AVarCode) const;
    QString VarByVarCode(const QString& AVarCode) const { return GetVarByVarCode(AVarCode); }
    QString GetVarByVarName(const QString& AVarName) const;
    QString VarByVarName(const QString& AVarName) const { return GetVarByVarName(AVarName); }
    // GetVarByVarCode, or DefUserVar when that word is blank.
    QString VarByVarCodeDef(const QString& AVarCode, const QString& DefUserVar) const;

    // FDirName + the language's file name.
    QString GetFullFilename() const;
    QString FullFilename() const { return GetFullFilename(); }
    QString FileName() const { return FFileName; }
    bool IsLoaded() const { return FIsLoaded; }

private:
    QList<QPair<QString, QString>> FUserVarsSL; // name, word
    QString FFileName;
    QString FDirName;
    bool FIsLoaded = false;
};

extern TZynComTuq ZynComTuq;
