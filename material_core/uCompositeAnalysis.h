#pragma once
// The composite analysis of the material edit form's "Build Composite": the analyses of up to
// ten component materials and the parent, averaged by their whole percentages (getavg), with an
// expected loss of oil or water. Plain routines; the dialog (uBuildComposite) collects the rows.
//
// Thread rule: user-interface thread; the averaging globals are used while it runs.

#include "records/uFenroTuq.h"

#include <QString>
#include <functional>
#include <vector>

// One contributor: its record, file letter ("m", "a", "c"; the parent's is the edit kind's
// letter), whole percentage, and whether it is the parent.
struct TCompositePart {
    const TFenroTuq* Mat = nullptr;
    QString Name, Lot, Which;
    int Pct = 0;
    bool IsParent = false;
};

// One grid row for the totals: its name and percentage text.
struct TCompositeRow {
    QString Name;
    QString PctText;
};

// The rows' total (rows with a name; unreadable cells count 0). At most 100: ParentPct := 100 -
// total and True when the total is above 0. Above 100: False, ParentPct left as it was.
bool calc_pct(const std::vector<TCompositeRow>& Rows, int& Total, int& ParentPct);

struct TCompositeResult {
    bool Built = false;           // at least one contributor
    bool NegativeBalance = false; // numbered error 65 of file "2" is due; the balance became 0
};

// Result is the parent's record (in and out); ParentBal its balance element as handed over;
// Parts the contributors in slot order (rows 1..10, then the parent), each with a percentage
// above 0; RowsTotal the rows' total; ExpectedLoss the loss percentage. Log(code) is called for
// the change-log lines (24, then 9 per row) after matlg has been filled.
TCompositeResult BuildCompositeAnalysis(TFenroTuq& Result, const QString& ParentBal,
                                        const std::vector<TCompositePart>& Parts, int RowsTotal,
                                        float ExpectedLoss, const std::function<void(int)>& Log = nullptr);
