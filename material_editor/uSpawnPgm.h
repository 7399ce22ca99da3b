#pragma once
// Starting another program, or opening a document with its program, without waiting and
// without any message: what the material editor's main window calls for the receipts, the
// material-change program and the outside export and import programs.
//
// Thread rule: user-interface thread.

#include <QString>

class TSpawnPgm {
public:
    // sExe ending in ".exe" (any letter case): that program is started with sTail as one
    // argument (see ProgramFile). Any other name is a document: it goes, as the one argument,
    // to the program associated with it, or when there is none to the program associated with
    // "zyn.ini" in the current folder; false when neither has one. False for a blank name and
    // when the start fails.
    static bool Execute(const QString& sExe, const QString& sTail);
};
