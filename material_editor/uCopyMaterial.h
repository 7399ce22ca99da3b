#pragma once
// Copying one material under a new name and lot (command M of the main window): the kind
// dialog (TCopyMatlFromToFrm, uCopyMatlFromTo) chooses the source and target file kinds and
// opens this dialog (TCopyMaterialFrm), which takes the source and the new name and lot,
// checks them and has the data module build and save the new record. It stays open for
// further copies and counts them.
//
// The checks before a copy are a plain function (CopyMaterialCheck) the tests reach without
// a screen.
//
// Thread rule: user-interface thread.

#include "uFenroOptions.h"

#include <QDialog>
#include <QString>
#include <functional>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;

// The title of a kind in the two dialogs ("Material File"); empty for a kind they do not offer.
QString CopyKindTitle(TFileType t);

// What the checks before a copy found.
enum class TCopyCheck {
    Ok,             // go on with the copy
    NoSourceName,   // "Enter a material name to copy from."
    NoNewName,      // "Enter a valid new Name"
    LoadFailed,     // a pointer file did not load (its loader reported it)
    SourceNotFound, // "Material [%s - %s] not found."
    TargetExists,   // "Material [%s - %s] already exists."
};
// Runs the checks over the four texts (trailing blanks already removed): the names must not
// be empty, the source pair must be in the source kind's pointer file and the new pair must
// not be in the target kind's. Leaves MatPtrTuqs holding the target kind's pointer file.
TCopyCheck CopyMaterialCheck(const TFenroOptions& from, const TFenroOptions& to);
// The user message of a check result; empty for Ok and LoadFailed.
QString CopyCheckText(TCopyCheck c, const TFenroOptions& from, const TFenroOptions& to);
// Whether the copy needs a material file name chosen first (market/quoted into another kind).
bool CopyNeedsFileName(TFileType from, TFileType to);
// The information after a copy.
QString CopiedText(const QString& name, const QString& lot);

class TCopyMaterialFrm : public QDialog {
    Q_OBJECT
public:
    explicit TCopyMaterialFrm(QWidget* AOwner = nullptr);
    ~TCopyMaterialFrm() override;

    // The kind dialog's two options (not owned).
    TFenroOptions* pCopyFromOption = nullptr;
    TFenroOptions* pCopyToOption = nullptr;

    int TotalAdded() const { return FTotalAdded; }
    // "&Add Material": the checks, the market file name and the copy. True when a copy was made.
    bool CopyMaterial();
    void Handle_F2_Key();
    void Handle_F5_Key();
    // Test hook: called once the window is shown modally.
    static std::function<void(TCopyMaterialFrm&)> OnShown;

    QMenuBar* MainMenu1;
    QAction* mnuHelp;
    QAction* mnuView;
    QAction* mnuCopyName;
    QAction* ReferenceManuaal1;
    QAction* About1;
    QAction* EscCancel1;
    QGroupBox* gbFrom;
    QGroupBox* gbTo;
    QLineEdit* edFromName;
    QLineEdit* edFromLot;
    QLineEdit* edToName;
    QLineEdit* edToLot;
    QLabel* lblTotalAdded;
    QPushButton* btnAdd;
    QPushButton* btnClose;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // Option 63: a new name outside the material-name table is chosen from the name lookup.
    bool edToNameValueValidate();
    bool checkIfUserPicksFileName();
    int FTotalAdded = 0;
    bool FValidateToName = false;
    bool FShown = false;
};
