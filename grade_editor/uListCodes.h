#pragma once
// The grade code list: one line per active grade with the data fields the user picks, as the
// printable report.txt (through the spool) or as codlst.csv opened in the program associated
// with it.
//
// Thread rule: user-interface thread.

#include "uSortedGrades.h"
#include <QDateTime>
#include <QStringList>
#include <QHash>
#include <array>

class TGrdDatTuq;
class TGrdDatTuqs;

class TListCodes {
public:
    TListCodes();

    // The whole list: the field choice, then the output.
    void ListCodes(const TReportList& aGrades);

    // Column set-up from iOpts: head pieces, widths, col_width and iskip.
    void SetColumns();
    // The two title lines of the printer kind, each with its blank line after it.
    QStringList TitleLines(const QDateTime& now) const;
    // The column heads: one line for the spreadsheet file, two for the printer.
    QStringList HeadLines(bool excel) const;
    // The line of grade g, the i-th of the list (from 0).
    QString GradeLine(const TGrdDatTuq& g, int i, bool excel) const;
    // The whole output after the field choice, over grades (the positions in aGrdList).
    QStringList Lines(const TGrdDatTuqs& grades, bool excel, const QDateTime& now) const;

    std::array<int, 11> iOpts{};
    std::array<int, 11> iWidths{};
    std::array<QString, 11> t1, t2;
    int iskip = 1;
    int col_width = 37;
    QString aorg;
    TReportList aGrdList;
    // The plant's words: company name, weight unit, and the site's yes and no.
    QString company, akg, yes, no;

private:
    // The "MM/DD/YYYY" text of a stored date; while Lines() runs each date is made once.
    QString DateText(int ymd) const;
    mutable bool m_keepDates = false;
    mutable QHash<int, QString> m_dates;
};
