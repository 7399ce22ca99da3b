#pragma once
// The base of the material-change program's modal windows: a selector dialog that, each time
// it is shown, tells a hook (tests drive the chained modal windows through it), and the full
// material edit form as this program opens it.
//
// Thread rule: user-interface thread.

#include "uFenroOptions.h"

#include "forms/uSelectorDialog.h"
#include "records/uFenroTuq.h"

#include <functional>

class TSovanDialog : public TSelectorDialog {
public:
    using TSelectorDialog::TSelectorDialog;
    // Called once each time a window of this program is shown (after the show has finished).
    static std::function<void(QDialog&)> OnShown;

protected:
    void Shown() override;
};

// How the full material edit form is asked to open.
struct TEditFormCall {
    enum Kind {
        SelectedRecords, // emEdit over the records the options select, in their sort order
        LoadOne,         // EditOne(name, lot, evtLoadOne, no record, no one-record saving)
        AlreadyLoaded    // EditOne(name, lot, evtAlreadyLoadedFocused, record, one-record saving)
    } kind = SelectedRecords;
    QString name, lot;
    TFenroTuq* record = nullptr; // AlreadyLoaded: the record shown, changed in place on OK
};
// Opens the form modally; True when it closed with OK. For AlreadyLoaded, the record holds
// the accepted changes (and so does accepted, when given).
using TEditFormOpener =
    std::function<bool(QWidget* owner, TFenroOptions& options, const TEditFormCall& call, TFenroTuq* accepted)>;
bool OpenMaterialEditForm(QWidget* owner, TFenroOptions& options, const TEditFormCall& call,
                          TFenroTuq* accepted = nullptr);
// Replaces the opener (tests); an empty one puts the program's own back. Returns the old one.
TEditFormOpener SetMaterialEditFormOpener(TEditFormOpener opener);
