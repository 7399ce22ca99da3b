#pragma once
// One update of a shared data file: the only way the programs change a file that other
// programs of the plant may change at the same time.
//
// The plant runs the programs side by side on one data folder. A program that loaded a file a
// while ago and saves its copy back writes over whatever another program saved meanwhile. So
// every change is made as one update:
//
//   1. take the file kind's exclusive lock: an advisory lock on "<data file>.lock" beside the
//      data file (created on the first update and left in place, like "license.tuq.lock");
//      programs waiting for it take turns through "<data file>.lock.turn", so that one saving
//      again and again cannot keep another out;
//   2. reload the file (for a pair, the data file; its pointer file is derived from it);
//   3. find the records again (materials by name and lot, grades by code) and apply the
//      change; a record that is gone by now is named in one message and nothing is written;
//   4. save (the pair save for a data/pointer pair, the kind's single-file save otherwise);
//   5. let go of the lock.
//
// The lock is never held while a window waits for the user: ask first, then update. A second
// program that finds the lock taken waits quietly; after UpdateWaitMs() (15 s) it shows which
// file is busy and the update fails, so the caller keeps the user's edits for a retry. Log
// lines and month-to-date entries are written after a Saved result only, for what was saved.
//
// A program may nest updates of different files (the receipts posting holds the materials'
// lock and the average file's); an update of a file whose lock this thread already holds
// goes on under that hold.
//
// Use for a pair (materials):
//
//   const auto r = rec::UpdateFile(dat, [&] { return rec::Reload(FenroTuqs, dat); },
//       [&] {
//           TFenroTuq* m = FenroTuqs.GetItemsByNameLot(name, lot);
//           if (!m) { platform::dialogs().message(... "\"NAME - LOT\" ..." ...); return false; }
//           m->SetQuant(m->Quant() + q);
//           return true;
//       },
//       [&] { return FenroTuqs.SaveToDataAndPtrFile(dat, ptr); });
//   if (r == rec::UpdateResult::Saved) { log lines, month-to-date entries, sort outputs }
//
// Use for grades (reload the grades, find by code, apply, save):
//
//   const QString dat = home + "grddat.tuq", ptr = home + "grdptr.tuq";
//   const auto r = rec::UpdateFile(dat, [&] { return rec::Reload(GrdDatTuqs, dat); },
//       [&] {
//           // the grade edited, found again by its code
//           TGrdDatTuq* g = GrdDatTuqs.ItemByCode(code, TGrdCodeLookup::SkipDeleted);
//           if (!g) { name it in one message; return false; }
//           g->Assign(edited);
//           return true;
//       },
//       [&] { return GrdDatTuqs.SaveToDataAndPtrFile(dat, ptr, deletedNow); });
//   if (r == rec::UpdateResult::Saved) { the grade log lines }
//
// A caller whose steps do not fit three functions (a posting of two files, a save whose log
// lines are made beside it) holds TFileUpdateLock itself: Lock(), reload, apply,
// BeforeUpdateSave(dataFile), save, Unlock() (before any window waits for the user).
//
// Loads of a pair outside an update see one commit's pair through PairLoad (uRecordFile.h):
//   { rec::PairLoad one(ptr); GrdPtrTuqs.Execute(ptr, false); GrdDatTuqs.Execute(dat, false); }
//
// Use for a single file (an average template file saved on its own, a code table):
//
//   rec::UpdateFile(file, [&] { return rec::Reload(table, file); }, apply,
//                   [&] { return table.SaveToDataFile(file, false); });
//
// Thread rule: on the user-interface thread, as the record files are.

#include "engine/uRecordFile.h"

#include <QString>

#include <functional>

namespace rec {

enum class UpdateResult {
    Saved,      // the change is on file
    Busy,       // another program held the file longer than the wait (the message was shown)
    LoadFailed, // the reload failed (the load showed why); nothing written
    Refused,    // the caller's apply refused (it showed why); nothing written
    SaveFailed, // the save failed (it showed why); the old file stays
};

// The lock file of a data file: the file as found on disk (any letter case, the file a
// symbolic link names) + ".lock".
QString UpdateLockFile(const QString& dataFile);

// How long a program waits for another program's update (default 15 s; tests shorten it).
int UpdateWaitMs();
void SetUpdateWaitMs(int ms);

// The message shown when the wait runs out: names the file, says nothing was saved.
QString BusyFileMessage(const QString& dataFile);

// A test stops an update here: after the change was applied and before the save (the lock
// held). Called with the data file.
using UpdateHook = void (*)(const QString& dataFile);
void SetUpdateHook(UpdateHook hook);
// Where a caller that runs the steps itself (with TFileUpdateLock) is about to save.
void BeforeUpdateSave(const QString& dataFile);

// The exclusive lock of one data file, for a caller that runs the steps itself. Lock() waits
// quietly; after UpdateWaitMs() it shows BusyFileMessage and gives false. Held by this
// thread already (an update within an update of the same file): true at once.
class TFileUpdateLock {
public:
    explicit TFileUpdateLock(const QString& dataFile);
    ~TFileUpdateLock(); // lets go
    TFileUpdateLock(const TFileUpdateLock&) = delete;
    TFileUpdateLock& operator=(const TFileUpdateLock&) = delete;
    bool Lock();
    void Unlock();
    bool IsLocked() const { return m_locked; }

private:
    QString m_dataFile;
    QString m_lockFile;
    bool m_locked = false;
};

// The whole update (see above). reload: loads the caller's collection again, false when the
// load failed; apply: finds the records and changes them, false to refuse; save: the pair or
// single save, false when it failed.
UpdateResult UpdateFile(const QString& dataFile, const std::function<bool()>& reload,
                        const std::function<bool()>& apply, const std::function<bool()>& save);

// The usual reload of a collection: its LoadFromDataFile(file, true) (a missing file gives an
// empty collection, a new file for the save); false only when the file is there and could
// not be read whole.
template <class Coll>
bool Reload(Coll& coll, const QString& file) {
    coll.LoadFromDataFile(file, true);
    if (coll.LoadFailed) return false;
    coll.FileName = file;
    return true;
}

} // namespace rec
