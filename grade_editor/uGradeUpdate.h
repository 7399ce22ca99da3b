#pragma once
// The grade editor's one way to change the grade pair (grddat.tuq and its pointer file
// grdptr.tuq), which other grade editors of the plant may change at the same time: under the
// pair's update lock the grades are read again (both files of one commit), the caller finds
// its grades again by code and applies the user's change to them, the pair is saved, the
// grades held by the program are read again from what was saved, and the lock is let go.
//
// The caller asks the user everything first (no window waits while the lock is held; a
// message shown by apply is shown once the lock is let go). A grade another program deleted
// meanwhile is named and not written; a code another program added meanwhile is refused
// rather than written over. The grades held (GrdDatTuqs, GrdPtrTuqs) are left alone unless
// the save went through, so pointers into them stay good after a refusal or a failure; after
// a save they are the saved files' grades (other programs' grades included) and the main
// window's list is built again, so a caller finds its grades again by code.
//
// Loads of the pair outside an update go through LoadGradePair (one commit's pair).
//
// Thread rule: user-interface thread (the grade collections).

#include "engine/uFileUpdate.h"
#include "records/uGrdDatTuq.h"
#include "records/uGrdPtrTuq.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace gradeupdate {

// home + "grddat.tuq" / "grdptr.tuq" (home with or without its trailing delimiter).
QString GradeDataFile(const QString& homeDir);
QString GradePtrFile(const QString& homeDir);

// Loads the pointer file and then the data file of homeDir into ptrs and grades as one
// commit's pair. The results of the two Execute calls: false when either failed (each load
// reports its own failure).
bool LoadGradePair(const QString& homeDir, TGrdPtrTuqs& ptrs, TGrdDatTuqs& grades);
// The same into the program's collections.
bool LoadGradePair(const QString& homeDir);

// The files as read under the lock, for the caller's apply.
struct TGradeFiles {
    TGrdDatTuqs grades;
    TGrdPtrTuqs ptrs;
    // The grades the apply deleted (their pointer entries are written blank).
    std::vector<const TGrdDatTuq*> deletedNow;
};

enum class TApplied {
    Write,   // save the grades
    Nothing, // the grades on file already are as asked: nothing to write
    Refuse,  // refused (apply named why); nothing written
};

enum class TOutcome { Saved, Nothing, Busy, LoadFailed, Refused, SaveFailed };

using TApply = std::function<TApplied(TGradeFiles&)>;

// The whole update (see above). When grddat.tuq is not there at all the grades held by the
// program are the starting point (the save makes the file).
TOutcome UpdateGrades(const QString& homeDir, const TApply& apply);

// Whether a live grade of grades other than g has g's code (letter case and blanks aside).
bool CodeTakenByAnother(const TGrdDatTuqs& grades, const TGrdDatTuq& g);

// The grades another program deleted meanwhile, in one message.
QString GradesGoneMessage(const QStringList& codes);
// The code another program took meanwhile.
QString GradeCodeTakenMessage(const QString& code);

} // namespace gradeupdate
