#pragma once
// Copying a tab of the grade edit form back into a grade record: each value that differs
// becomes a change-log line in the buffers (uGradeLog; nothing in add mode) and then the
// record's value. Plain functions over a grade and the grid's texts ([row][col]); the form's
// SaveTab gathers the texts and then writes the files.
//
// Numbers are compared as texts in the row's format; a cell that holds no number reads as 0.
// A row is compared with the line it was loaded from (the same row of the record as it was
// before the save), so lines that only move up after a deletion log nothing.
//
// Thread rule: user-interface thread (the log buffers).

#include "uGridUtils.h"

#include <QString>
#include <vector>

class TGrdDatTuq;
class TGrdPtrTuq;

namespace gradesave {

struct TSiteWords {
    QString vcNo;
    QString vcYes;
};
// The master-alloy letter a cell stands for: "y" for the site's yes word (or "Y", "Y-es"),
// "n" for its no word (or "N", "N-o"); empty for any other text (the stored letter stays).
QString MalloyLetter(const QString& cell, const TSiteWords& words);

// Tab 1, general information (rows 1 to 12 of column 1). True when a value changed.
bool SaveGeneral(TGrdDatTuq& g, const TCellTable& cells, bool altName, const TSiteWords& words);
// Tabs 2 to 4: the comment lines of stage ("mix", "int", "tap"); always modified.
bool SaveComments(TGrdDatTuq& g, const QString& stage, const TCellTable& cells);
// Tabs 5 to 7: the aims of stage; del[row] is the row's Del box. True when a line was logged.
bool SaveAims(TGrdDatTuq& g, const QString& stage, const TCellTable& cells, const std::vector<bool>& del);
// Tabs 8 to 10: the restrictions of stage. True when a line was logged.
bool SaveRestrictions(TGrdDatTuq& g, const QString& stage, const TCellTable& cells,
                      const std::vector<bool>& del);
// Tab 11: the company specifications. True when a value changed or a line went.
bool SaveCompanySpecs(TGrdDatTuq& g, const TCellTable& cells);
// Tab 12: the scrap profile. True when a value changed or a line went.
bool SaveScrap(TGrdDatTuq& g, const TCellTable& cells);
// Tab 13, one grade's row (columns 3 and 4): code and name with request "n", else the
// evaluation weight and the charge variance. True when a value changed.
bool SaveCodeNameRow(TGrdDatTuq& g, const QStringList& row, const QString& request, bool altName);
// Tab 14, one grade's row (columns 3 to 6): with request "1" the balance element, base
// weight, family name and master alloy, else cost, remelt value, yield and account.
bool SaveFunctionRow(TGrdDatTuq& g, const QStringList& row, const QString& request, const TSiteWords& words);
// Tab 15, one grade: flagged deleted, its pointer entry (when given) blank with the deleted
// flag, and its line 99. The files are written by the save.
void DeleteGrade(TGrdDatTuq& g, TGrdPtrTuq* entry);
// The fixed texts the comparisons use ("0", "0.00", "0.00000").
QString NumberText(float value, int decimals);
// The cell text as a number, 0 when it is not one.
float CellNumber(const QString& text);

} // namespace gradesave
