#pragma once
// The kind dialog of a material copy (TCopyMatlFromToFrm, command M of the main window): a
// source and a target kind out of five each; OK opens the copy dialog with both options. The
// two average kinds are offered only with special option 19. Copying into the same kind is
// allowed.
//
// Thread rule: user-interface thread.

#include "uFenroOptions.h"

#include <QDialog>
#include <array>
#include <functional>
#include <memory>

class QRadioButton;
class QPushButton;

class TCopyMatlFromToFrm : public QDialog {
    Q_OBJECT
public:
    explicit TCopyMatlFromToFrm(QWidget* AOwner = nullptr);
    ~TCopyMatlFromToFrm() override;

    // Registers the dialog as the main window's command M.
    static void Register();

    TAppMode AppMode = amUndefined;
    TFenroOptions& CopyFromOption() { return *FCopyFromOption; }
    TFenroOptions& CopyToOption() { return *FCopyToOption; }
    // OK: both kinds from the chosen buttons, then the copy dialog.
    void CopyMaterial();
    // The five kinds in the order of the buttons.
    static const std::array<TFileType, 5>& Kinds();
    // Test hook: called once the window is shown modally.
    static std::function<void(TCopyMatlFromToFrm&)> OnShown;

    std::array<QRadioButton*, 5> rbFrom{};
    std::array<QRadioButton*, 5> rbTo{};
    QPushButton* btnOK;
    QPushButton* btnCancel;

protected:
    void showEvent(QShowEvent* e) override;

private:
    std::unique_ptr<TFenroOptions> FCopyFromOption;
    std::unique_ptr<TFenroOptions> FCopyToOption;
    bool FShown = false;
};
