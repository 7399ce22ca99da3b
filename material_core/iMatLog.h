#pragma once
// The material change log's shared record: callers put the old and new values of one change
// (and the auxiliary values its line shows) into matlg, then hand the change to
// TfMatLog::Instance()->MatLog with its transaction code (uMatLog).
//
// Thread rule: user-interface thread.

#include <QByteArray>
#include <QString>

struct TMatLog_Rec {
    QString old_name;      // previous material name
    QString old_po;        // previous purchase-order number
    QString master_name;   // the master material of a multi-lot operation
    QString master_lot;    // its lot
    QString old_loc;       // previous location
    QString old_file;      // file word of bookkeeping lines
    QString old_acct;      // previous account; "?????" is emptied by the gate
    QString master_lic_no; // lot-tag number of the master material
    QString old_caller;    // the calling program's letter; "i" switches logging off
    QString hold_file;     // auxiliary text
    QString hold_name;     // header name column (set by the writer)
    QString hold_lot;      // header lot column (set by the writer)
    float hold_cost = 0;
    float hold_qty = 0;
    float hold_pct = 0;
    float htot2 = 0;
    qint32 hold_num = 0;
    QString new_name;   // set by the writer for code 1
    QString new_lot;    // set by the writer for code 2
    QString chemSymbol; // element symbol of a changed analysis value
    QString sZynLicNo;  // lot-tag number whose history file receives the line
    QByteArray sPart1;  // the formatted header of the last line (Windows-1252)
    QByteArray sPart2;  // the formatted detail of the last line (Windows-1252)
    QString sNewVal;
    QString sOldVal;
    float fNewVal = 0;
    float fOldVal = 0;
    qint32 iNewval = 0;
    qint32 iOldval = 0;
};

// The one log record of the program.
extern TMatLog_Rec matlg;

// Empties every text and sets every number to 0, except chemSymbol, which keeps its value;
// then old_caller := "m".
void ClearMatLg();
