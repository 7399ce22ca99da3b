#pragma once
// The older receipt log (TRecLog): with special option 34 "y", one line per new material added
// to the material file, in the column layout of the monthly receipt log (uLogReceipt) with the
// older log's own fields (today's date "yyyymmdd", transaction "I", text fields trimmed and
// padded, then right-aligned), appended to "re" + "mm" + "yyyy" + ".tuq" of the moment of
// writing in the folder MakeDataFilename gives, and copied to "receipts.tuq" (special option
// 38) and "receipts2.tuq" (special options 38 and custom option 80).
//
// On this platform every drive letter of zyn.ini stands for the folder of zyn.ini, so the
// log folder is the home directory; with special option 28 its last folder name carries the
// site number in its 2nd to 4th characters. The folder is not created.
//
// Thread rule: user-interface thread.

#include "uCodeTableList.h"
#include "uLogReceipt.h"

#include <QString>
#include <memory>

class TFenroTuq;

class TRecLog {
public:
    // The program's one logger (made on first use, with the code tables of the home directory).
    static TRecLog* Instance();
    // Frees the instance (the next Instance() reads the code tables again).
    static void FreeInstance();

    // Command "w": writes the line of Rec (see above); False when option 34 is off or a file
    // could not be written (Error names the file). Command "c": True, no file touched. The
    // command and the file name are compared in lower case; LogFileName empty: the monthly name.
    static bool RecLog(const TFenroTuq& Rec, const QString& Which, const QString& Cmd,
                       const QString& LogFileName, bool AutoClose, float Quantity, QString* Error = nullptr);
    // The log folder + the trimmed name.
    static QString MakeDataFilename(const QString& Name);
    // The log folder for a home directory and, with option 28, a site number (-1: no option).
    static QString LogFolder(const QString& HomeDir, int SiteNo);

    // The older line from a record and its context (plain; pinned byte by byte by the tests).
    static QString RecLogLine(const TFenroTuq& Rec, const TReceiptLineContext& C);

    TCodeTableList MaterialNameList;
    TCodeTableList VendorList;

private:
    TRecLog();
    static std::unique_ptr<TRecLog>& instance();
};
