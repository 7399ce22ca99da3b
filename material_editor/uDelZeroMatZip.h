#pragma once
// The zero-balance delete (TDeleteZeroBalMatZipFrm, command Z of the main window): the
// materials of the main material file with nothing available, narrowed by material file name
// or by a date range, either ticked in the grid of materials to delete or all deleted at
// once, with an optional deletion report. The choices go into the global DelZeroFilter and
// stay there for the run.
//
// Which controls a mode enables is a plain function (DelZeroModeControls).
//
// Thread rule: user-interface thread.

#include "uDelZeroFilterType.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TFenroOptions;
class TSelectMaterialsFrm;

// The controls a mode enables.
struct TDelZeroControls {
    bool SpecificName = false;
    bool Range = false; // the file name range and "Include Blank Dates"
    bool UsedDates = false;
    bool RecvDates = false;
};
TDelZeroControls DelZeroModeControls(TDelZeroFilterType mode);

class TDeleteZeroBalMatZipFrm : public QDialog {
    Q_OBJECT
public:
    explicit TDeleteZeroBalMatZipFrm(QWidget* AOwner = nullptr);
    ~TDeleteZeroBalMatZipFrm() override;

    // Registers the window as the main window's command Z.
    static void Register();

    TFenroOptions* pEditOptions = nullptr;
    TDelZeroFilterType SelectedMode() const;
    void SetMode(TDelZeroFilterType mode);
    // OK / "Delete All Now".
    void OKClick();
    void Handle_F1_Key();
    void Handle_F2_Key();
    static std::function<void(TDeleteZeroBalMatZipFrm&)> OnShown;
    // Test hook: the grid window just made, before it is shown or run.
    static std::function<void(TSelectMaterialsFrm&)> OnGridMade;

    QRadioButton* rbAll;
    QRadioButton* rbSpecific;
    QLineEdit* edSpecific;
    QRadioButton* rbUsedDate;
    QRadioButton* rbRecvDate;
    QDateEdit* dtUsedFrom;
    QDateEdit* dtUsedTo;
    QDateEdit* dtRecvFrom;
    QDateEdit* dtRecvTo;
    QLineEdit* edFileFrom;
    QLineEdit* edFileTo;
    QCheckBox* cbIncludeBlank;
    QRadioButton* rbSelect;
    QRadioButton* rbDeleteAll;
    QCheckBox* cbReport;
    QPushButton* btnOK;
    QPushButton* btnCancel;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void ApplyMode();
    QString LookupFileName();
    bool FShown = false;
};
