#pragma once
// The delete-zero-balance selection: one row of its list and report (TDeletedMatItem) and the
// settings the selection window fills (the global DelZeroFilter, zeroed at start and kept for
// the whole run).

#include "records/uFenroTuq.h"

#include <QDateTime>
#include <QString>

class TDeletedMatItem {
public:
    // Name and lot with trailing blanks removed; file, class and both dates trimmed on both
    // sides; the book quantity in the inventory display format of the data module.
    void Copy(const TFenroTuq& material);

    QString Name;
    QString LotNo;
    QString FileName;
    QString ClassCode;
    QString BookQty;
    QString ReceivedDate;
    QString LastUsedDate;
    // Where the row's material was when the row was listed (-1: not known); the deletion looks
    // there first and, when another material is there now, by name and lot.
    int RecordIndex = -1;
};

enum TDelZeroFilterType { dztUndefined, dztAll, dztSpecificFile, dztUsedDate, dztRecvDate };

struct TDelZeroFilterRec {
    TDelZeroFilterType FilterType = dztUndefined;
    bool IncludeBlankDates = false;
    bool ShowDelList = false;
    bool PrepareDelReport = false;
    QString SpecificFile;
    QString FileNameFrom;
    QString FileNameTo;
    QDateTime LastUsedDateFrom;
    QDateTime LastUsedDateTo;
    QDateTime RecvDateFrom;
    QDateTime RecvDateTo;
};

extern TDelZeroFilterRec DelZeroFilter;
