#include "uGradeUpdate.h"

#include "config/uZynCommon.h"
#include "engine/uRecordFile.h"
#include "platform/FileNames.h"
#include "uMain.h"
#include "messages/uZynUtils.h"
#include "util/uJxUtils.h"

namespace gradeupdate {

namespace {

QString home(const QString& homeDir) { return IncludeTrailingPathDelimiter(homeDir); }

} // namespace

QString GradeDataFile(const QString& homeDir) { return home(homeDir) + QStringLiteral("grddat.tuq"); }
QString GradePtrFile(const QString& homeDir) { return home(homeDir) + QStringLiteral("grdptr.tuq"); }

bool LoadGradePair(const QString& homeDir, TGrdPtrTuqs& ptrs, TGrdDatTuqs& grades) {
    const QString ptr = GradePtrFile(homeDir);
    rec::PairLoad one(ptr);
    const bool ptrOk = ptrs.Execute(ptr, false);
    // The data file is loaded even when the pointer file failed, so the pair's lock counts
    // both opens and the grades are there for the caller that goes on without pointers.
    const bool datOk = grades.Execute(GradeDataFile(homeDir), false);
    return ptrOk && datOk;
}

bool LoadGradePair(const QString& homeDir) { return LoadGradePair(homeDir, GrdPtrTuqs, GrdDatTuqs); }

TOutcome UpdateGrades(const QString& homeDir, const TApply& apply) {
    const QString dat = GradeDataFile(homeDir);
    const QString ptr = GradePtrFile(homeDir);
    rec::TFileUpdateLock lock(dat);
    if (!lock.Lock()) return TOutcome::Busy;
    TGradeFiles files;
    if (rec::DataFileExists(platform::ResolveFileName(dat))) {
        rec::PairLoad one(ptr);
        files.ptrs.LoadFromDataFile(ptr, true);
        if (!rec::Reload(files.grades, dat)) return TOutcome::LoadFailed;
    } else {
        // No grade file at all: the save makes it from the grades held.
        files.grades.Assign(GrdDatTuqs);
        files.grades.FileName = dat;
        files.ptrs.Assign(GrdPtrTuqs);
    }
    switch (apply(files)) {
    case TApplied::Refuse:
        return TOutcome::Refused;
    case TApplied::Nothing:
        return TOutcome::Nothing;
    case TApplied::Write:
        break;
    }
    rec::BeforeUpdateSave(dat);
    if (!files.grades.SaveToDataAndPtrFile(dat, ptr, files.deletedNow)) return TOutcome::SaveFailed;
    // The program holds what it saved, and what the others saved before.
    GrdPtrTuqs.Clear();
    GrdPtrTuqs.LoadFromDataFile(ptr, true);
    GrdDatTuqs.Assign(files.grades);
    GrdDatTuqs.FileName = dat;
    GrdDatTuqs.IsLoaded = GrdDatTuqs.Count() > 0;
    GrdDatTuqs.LoadFailed = false;
    lock.Unlock();
    if (fMain) fMain->LoadSortedGrades();
    return TOutcome::Saved;
}

bool CodeTakenByAnother(const TGrdDatTuqs& grades, const TGrdDatTuq& g) {
    for (int i = 0; i < grades.Count(); ++i) {
        const TGrdDatTuq* other = grades.Items(i);
        if (other == &g || IsSameText(other->Grd_Rec_flag(), QStringLiteral("y"))) continue;
        if (IsSameText(other->Gcode(), g.Gcode())) return true;
    }
    return false;
}

QString GradesGoneMessage(const QStringList& codes) {
    return FixMsg(QStringLiteral("Another user deleted these gggggs meanwhile; they were not saved: "), true) +
           codes.join(QStringLiteral(", "));
}

QString GradeCodeTakenMessage(const QString& code) {
    return FixMsg(QStringLiteral("Another user added ggggg %1 meanwhile; nothing was saved."), true)
        .arg(code.trimmed());
}

} // namespace gradeupdate
