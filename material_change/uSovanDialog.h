#pragma once
// The base of the material-change program's modal windows: a dialog that, once shown, tells
// a hook (tests drive the chained modal windows through it) and builds their common parts (the
// OK/Cancel foot, the F2-List menu), and the full material edit form
// as this program opens it.
//
// Thread rule: user-interface thread.

#include "uFenroOptions.h"

#include "records/uFenroTuq.h"

#include <QDialog>
#include <functional>

class QAction;
class QPushButton;
class QVBoxLayout;

class TSovanDialog : public QDialog {
public:
    using QDialog::QDialog;
    // Called once each time a window of this program is shown (after the show has finished).
    static std::function<void(QDialog&)> OnShown;

    // The foot's buttons, when AddOkCancel made them.
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    // Puts the OK/Cancel row at the foot of v: OK is the default button, Cancel rejects. The
    // caller wires OK.
    void AddOkCancel(QVBoxLayout* v);
    // Gives v a menu bar with the "F2-List" command (key F2) calling lookUp; returns it.
    QAction* AddListMenu(QVBoxLayout* v, std::function<void()> lookUp);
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
