#pragma once
// The material-change program's main window (TTypeChangeFrm, "Material - Type of Change"):
// which material file to work on and what kind of change to make. OK opens the dialog of the
// chosen type with the window's one selection object; the window stays open between changes
// and closing it ends the program. Started with "-h" it shows the program's help text and
// ends; "-s" works on the scrap kinds.
//
// Thread rule: user-interface thread.

#include "uChangeRules.h"
#include "uFenroOptions.h"

#include <QMainWindow>
#include <array>
#include <memory>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TRadioGroup;

class TTypeChangeFrm : public QMainWindow {
public:
    explicit TTypeChangeFrm(const QStringList& args, QWidget* parent = nullptr);
    ~TTypeChangeFrm() override;

    bool HelpMode() const { return FHelpMode; }
    bool ScrapFileMode() const { return FScrapFileMode; }
    TFenroOptions& EditOptions() { return *FEditOptions; }
    // The first show's work (LogStartup, Setup); showing the window runs it once.
    void FirstShow();
    void btnOKClick();
    void Accept();
    QString StatusText(int panel) const;

    TRadioGroup* rgType;
    QGroupBox* gbSelectAFile;
    QRadioButton* rbAverageFile;
    QRadioButton* rbScrapMaterialFile;
    QRadioButton* rbDummyFile;
    QPushButton* btnOK;
    QPushButton* btnCancel;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Setup();
    sovan::TFileButton chosenFile() const;

    std::unique_ptr<TFenroOptions> FEditOptions;
    bool FScrapFileMode = false;
    bool FHelpMode = false;
    bool FShown = false;
    bool FClosing = false;
    std::array<QLabel*, 6> SB{};
};
