#pragma once
// The material editor's main window (TFenroMainFrm): a menu of ten functions chosen by
// button or letter key. Six open windows of this program with the window's one selection
// object where they need it (delete, view, utilities, zero-balance delete) or without it
// (copy, search); four start other programs from the program's own folder (receipts,
// material change, the outside ASCII export and import programs) without waiting.
//
// The decisions (which key runs which command, which program a command starts, the status
// panels' texts) are plain functions the tests reach without a screen; the windows a command
// opens register themselves in a handler table (SetCommandHandler) and a command without
// one says that it is not available.
//
// Thread rule: user-interface thread.

#include "uFenroOptions.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

class QAction;
class QGroupBox;
class QLabel;
class QPushButton;

// ---- the commands ----

enum class TFenroCommand { A, C, D, E, I, M, S, V, U, Z };
constexpr int FenroCommandCount = 10;

// The ten commands in the order of the buttons (also the tab order).
const std::array<TFenroCommand, FenroCommandCount>& FenroCommands();
// The letter of a command ("A").
QChar CommandLetter(TFenroCommand c);
// The caption of a command's button ("A - Add / Receive New Material").
QString CommandCaption(TFenroCommand c);
// The command a typed character runs, upper-cased first; nothing for any other character.
std::optional<TFenroCommand> KeyCommand(const QString& typed);

// The two program names a command starts (first tried, else the second), its parameter text;
// nothing for a command that opens a window.
struct TStartTarget {
    QString First;  // "trelmar.exe"
    QString Second; // "wrelmar.exe"
    QString Params; // "-a"
};
std::optional<TStartTarget> StartTarget(TFenroCommand c);
// Which of the two names to start, in the folder ExeDir (with its trailing delimiter): the
// first when its file exists (the only one tested), else the second.
QString ProgramToStart(const TStartTarget& t, const QString& ExeDir);

// The caption of the window a command opens ("Sort Materials"); empty for a start command.
QString CommandWindowCaption(TFenroCommand c);
// Whether the window a command opens is handed the selection object (D, V, U, Z).
bool CommandTakesOptions(TFenroCommand c);
// The message of a command whose window is not built.
QString NotAvailableText(TFenroCommand c);

// The texts of status panels 0 to 5 ("Pgm: TFenro.", "User: <name> (<no>)", "ZYN ver. 12.9",
// "Brixwell Ind", "File Ver. <ver>", "S/N: <no>").
QStringList MainStatusTexts(const QString& SysPgm, const QString& UserName, int UserNo,
                            const QString& FileVer, int SerialNo);

// ---- the window ----

class TFenroMainFrm : public QMainWindow {
    Q_OBJECT
public:
    explicit TFenroMainFrm(QWidget* parent = nullptr);
    ~TFenroMainFrm() override;

    // A window a command opens: made with this window as owner, handed the selection object
    // when the command takes one (else null), shown modally and freed by the handler.
    using TCommandHandler = std::function<void(TFenroMainFrm& owner, TFenroOptions* pEditOptions)>;
    // Registers (or, with an empty handler, removes) the handler of D, M, S, V, U or Z.
    static void SetCommandHandler(TFenroCommand c, TCommandHandler h);

    // Runs a command as its button does.
    void RunCommand(TFenroCommand c);
    // The first show's work: start-up check and log line, caption, file kind, status bar.
    // Runs once; showing the window runs it.
    void FirstShow();

    TFenroOptions& EditOptions() { return *FEditOptions; }
    TFileType DefaultFileType() const { return FDefaultFileType; }
    QPushButton* CommandButton(TFenroCommand c) const;
    QPushButton* ExitButton() const { return btnExit; }
    QString StatusText(int panel) const;
    QAction* HelpAction() const { return mnuHelp; }
    QAction* EscCancelAction() const { return EscCancel1; }
    QAction* OverviewAction() const { return Overview1; }
    QAction* ReferenceManualAction() const { return ReferenceManual1; }
    QAction* AboutAction() const { return About1; }

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void AddReceiveMaterial();
    void ChangeMaterial();
    void ExportAsciiDataFile();
    void ImportAsciiDataFile();
    void OpenCommandWindow(TFenroCommand c);
    void StartProgram(TFenroCommand c);
    void UpdateFormSettings();
    void mnuHelpClick();
    void Overview1Click();
    void ReferenceManual1Click();
    void About1Click();

    std::unique_ptr<TFenroOptions> FEditOptions;
    TFileType FDefaultFileType = ftUndefined;
    bool FShown = false;
    bool FClosing = false;

    QWidget* pnlLeft = nullptr;
    QGroupBox* grpFunctions = nullptr;
    std::array<QPushButton*, FenroCommandCount> btn{};
    QPushButton* btnExit = nullptr;
    QAction* mnuHelp = nullptr;
    QAction* EscCancel1 = nullptr;
    QAction* Overview1 = nullptr;
    QAction* ReferenceManual1 = nullptr;
    QAction* About1 = nullptr;
    std::array<QLabel*, 7> SB{};
};

// The one main window of the running program (set by its creation).
extern QPointer<TFenroMainFrm> FenroMainFrm;
