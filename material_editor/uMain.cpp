#include "uMain.h"
#include "platform/WindowFit.h"

#include "config/uZynCommon.h"
#include "config/uZynIni.h"
#include "config/uZynSite.h"
#include "forms/uAbout.h"
#include "forms/uFormUtils.h"
#include "forms/udmSettings.h"
#include "messages/iProgData.h"
#include "messages/uZynUtils.h"
#include "platform/Dialogs.h"
#include "uMatStartup.h"
#include "uSpawnFuncs.h"
#include "uSpawnPgm.h"
#include "util/uJxUtils.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <map>

// Set by the constructor to the newest main window. As a QPointer it turns null by itself when
// that window is destroyed.
QPointer<TFenroMainFrm> FenroMainFrm;

// ---- the commands ----

const std::array<TFenroCommand, FenroCommandCount>& FenroCommands() {
    using C = TFenroCommand;
    // This is the order of the buttons from top to bottom and of the tab chain. Code that needs a
    // command's button uses the enum value as index, not the position in this list.
    static const std::array<TFenroCommand, FenroCommandCount> order = {C::A, C::C, C::D, C::E, C::I,
                                                                       C::M, C::S, C::V, C::U, C::Z};
    return order;
}

QChar CommandLetter(TFenroCommand c) {
    // Indexed by the enum's numeric value, so the string has to follow the numbering of
    // TFenroCommand. A new or moved enumerator without a matching change here would give wrong key
    // letters and wrong button object names.
    static const char letters[] = "ACDEIMSVUZ";
    return QLatin1Char(letters[int(c)]);
}

QString CommandCaption(TFenroCommand c) {
    switch (c) {
    case TFenroCommand::A:
        return QStringLiteral("A - Add / Receive New Material");
    case TFenroCommand::C:
        return QStringLiteral("C - Change a Material");
    case TFenroCommand::D:
        return QStringLiteral("D - Delete a Material");
    case TFenroCommand::E:
        return QStringLiteral("E - Export to an ASCII Data File");
    case TFenroCommand::I:
        return QStringLiteral("I - Import from an ASCII Data File");
    case TFenroCommand::M:
        return QStringLiteral("M - Make a Copy of a Material");
    case TFenroCommand::S:
        return QStringLiteral("S - Search the Material File");
    case TFenroCommand::V:
        return QStringLiteral("V - View Material(s)");
    case TFenroCommand::U:
        return QStringLiteral("U - Activate Editor Utilities");
    case TFenroCommand::Z:
        return QStringLiteral("Z - Delete Zero Balance Materials");
    }
    return QString();
}

// Compares the whole upper-cased text with each command's letter, so "z" finds Z. Keys that type
// nothing give an empty text and no command.
std::optional<TFenroCommand> KeyCommand(const QString& typed) {
    if (typed.size() != 1) return std::nullopt;
    const QString k = typed.toUpper();
    for (TFenroCommand c : FenroCommands())
        if (k == QString(CommandLetter(c))) return c;
    return std::nullopt;
}

// Gives the two program names and the parameters for the commands that run outside this process.
// No value means the command has no program, and StartProgram then does nothing.
std::optional<TStartTarget> StartTarget(TFenroCommand c) {
    switch (c) {
    case TFenroCommand::A:
        return TStartTarget{QStringLiteral("trelmar.exe"), QStringLiteral("wrelmar.exe"),
                            QStringLiteral("-a")};
    case TFenroCommand::C:
        return TStartTarget{QStringLiteral("tsovan.exe"), QStringLiteral("wsovan.exe"), QString()};
    case TFenroCommand::E:
        return TStartTarget{QStringLiteral("tkolvex.exe"), QStringLiteral("kolvex.exe"), QString()};
    case TFenroCommand::I:
        return TStartTarget{QStringLiteral("tkolvim.exe"), QStringLiteral("kolvim.exe"), QString()};
    default:
        return std::nullopt;
    }
}

// Joins folder and name without adding a separator, so ExeDir must already end with one. With
// "C:/zyn/" and command E, the result is "C:/zyn/tkolvex.exe" if that file exists and otherwise
// "C:/zyn/kolvex.exe", whether or not the latter is there.
QString ProgramToStart(const TStartTarget& t, const QString& ExeDir) {
    const QString first = ExeDir + t.First;
    return ProgramFileExists(first) ? first : ExeDir + t.Second;
}

// Names the window in the "not available" message. The four commands that start programs have no
// caption here, as they do not come through OpenCommandWindow.
QString CommandWindowCaption(TFenroCommand c) {
    switch (c) {
    case TFenroCommand::D:
        return QStringLiteral("Sort Materials");
    case TFenroCommand::M:
        return QStringLiteral("Copy Material");
    case TFenroCommand::S:
        return QStringLiteral("Search the Material File");
    case TFenroCommand::V:
        return QStringLiteral("View Materials");
    case TFenroCommand::U:
        return QStringLiteral("ZYN - Material Editor Utilities");
    case TFenroCommand::Z:
        return QStringLiteral("Delete Zero Balance Materials");
    default:
        return QString();
    }
}

// Decides who receives the main window's selection object. The handlers of M and S are called with
// a null pointer and must not dereference it.
bool CommandTakesOptions(TFenroCommand c) {
    return c == TFenroCommand::D || c == TFenroCommand::V || c == TFenroCommand::U || c == TFenroCommand::Z;
}

QString NotAvailableText(TFenroCommand c) {
    return QStringLiteral("%1 is not available in this version of the Material Editor.")
        .arg(CommandWindowCaption(c));
}

// Both the main window and the utilities menu write this list to their panels by index. A panel
// without a value therefore becomes an empty text and is not left out, which would shift the ones
// after it.
QStringList MainStatusTexts(const QString& SysPgm, const QString& UserName, int UserNo,
                            const QString& FileVer, int SerialNo) {
    // Panel 0 takes the joined form "<name>." + "" of the common routine.
    return {
        StatusPanelText(0, SysPgm + QLatin1Char('.'), 0).value_or(QString()),
        StatusPanelText(1, UserName, UserNo).value_or(QString()),
        StatusPanelText(2, QString(), 0).value_or(QString()),
        StatusPanelText(3, QString(), 0).value_or(QString()),
        StatusPanelText(4, FileVer, 0).value_or(QString()),
        StatusPanelText(5, QString(), SerialNo).value_or(QString()),
    };
}

// ---- the handler table ----

namespace {

// The table is created on first use, so a handler can be registered at any time, even before a
// main window exists.
std::map<TFenroCommand, TFenroMainFrm::TCommandHandler>& commandHandlers() {
    static std::map<TFenroCommand, TFenroMainFrm::TCommandHandler> m;
    return m;
}

} // namespace

// A later handler replaces the earlier one for the same command, and an empty one removes the
// entry, which brings back the "not available" message.
void TFenroMainFrm::SetCommandHandler(TFenroCommand c, TCommandHandler h) {
    if (h)
        commandHandlers()[c] = std::move(h);
    else
        commandHandlers().erase(c);
}

// ---- the window ----

TFenroMainFrm::TFenroMainFrm(QWidget* parent) : QMainWindow(parent) {
    FenroMainFrm = this;
    setObjectName(QStringLiteral("FenroMainFrm"));
    // Single border, system menu and minimise only.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    auto* central = new QWidget(this);
    auto* v = new QVBoxLayout(central);
    pnlLeft = new QWidget(central);
    pnlLeft->setObjectName(QStringLiteral("pnlLeft"));
    auto* pv = new QVBoxLayout(pnlLeft);
    grpFunctions = new QGroupBox(QStringLiteral("Select a Function"), pnlLeft);
    grpFunctions->setObjectName(QStringLiteral("grpFunctions"));
    auto* gv = new QVBoxLayout(grpFunctions);
    gv->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    const QFont big(QStringLiteral("Tahoma"), 12);
    for (TFenroCommand c : FenroCommands()) {
        auto* b = new QPushButton(CommandCaption(c), grpFunctions);
        b->setObjectName(QStringLiteral("btn%1").arg(CommandLetter(c)));
        b->setFont(big);
        // At least the given size, wider where the caption needs it.
        b->setMinimumSize(297, 32);
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        b->setFocusPolicy(Qt::StrongFocus);
        // The command is captured by value because the loop variable is gone by the time of the
        // click.
        connect(b, &QPushButton::clicked, this, [this, c] { RunCommand(c); });
        gv->addWidget(b, 0, Qt::AlignHCenter);
        btn[size_t(int(c))] = b;
    }
    pv->addWidget(grpFunctions);
    v->addWidget(pnlLeft, 1);
    btnExit = new QPushButton(QStringLiteral("E&xit"), central);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    // Unlike QDialog, a QMainWindow does not press a default button on Return, so keyPressEvent
    // does that itself.
    btnExit->setDefault(true);
    connect(btnExit, &QPushButton::clicked, this, &QWidget::close);
    v->addWidget(btnExit, 0, Qt::AlignHCenter);
    setCentralWidget(central);
    // Tab order: the buttons from the top, then Exit.
    for (int i = 0; i + 1 < FenroCommandCount; ++i)
        setTabOrder(btn[size_t(int(FenroCommands()[size_t(i)]))],
                    btn[size_t(int(FenroCommands()[size_t(i + 1)]))]);
    // Closes the chain built by the loop. Z has to stay the last entry of FenroCommands for this
    // link to join up.
    setTabOrder(btn[size_t(int(TFenroCommand::Z))], btnExit);

    mnuHelp = menuBar()->addAction(QStringLiteral("F1-Help"), this, &TFenroMainFrm::mnuHelpClick);
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuHelp->setShortcut(QKeySequence(Qt::Key_F1));
    addAction(mnuHelp);
    EscCancel1 = menuBar()->addAction(QStringLiteral("<Esc>-Cancel"), this, &QWidget::close);
    EscCancel1->setObjectName(QStringLiteral("EscCancel1"));
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    Overview1 = help->addAction(QStringLiteral("Overview"), this, &TFenroMainFrm::Overview1Click);
    ReferenceManual1 =
        help->addAction(QStringLiteral("Reference Manual"), this, &TFenroMainFrm::ReferenceManual1Click);
    About1 = help->addAction(QStringLiteral("About"), this, &TFenroMainFrm::About1Click);

    const QList<QLabel*> panels = TStatusPanels::Add(statusBar(), 7);
    for (int i = 0; i < 7; ++i) {
        SB[size_t(i)] = panels.at(i);
        SB[size_t(i)]->setAlignment(Qt::AlignCenter);
    }
    statusBar()->setSizeGripEnabled(false);

    // 1-2: the user directory and the program record.
    FillMaterialProg(QStringLiteral("TFenro"));
    // 3: the stored window state.
    const bool placed = RestoreFormState(this, [this](const QSettings& s) {
        bool ok = false;
        // A missing, non-numeric or non-positive value leaves the width to the layout. Larger
        // values are cut to the window's design width: 300 stays 300, but 700 becomes 554.
        const int w = s.value(QStringLiteral("pnlLeft.Width")).toInt(&ok);
        if (ok && w > 0) pnlLeft->setMinimumWidth(std::min(w, 554));
    });
    platform::FitWindow(this, QSize(554, 628), true);
    // Centres the window only when no stored position was restored. On a free area of 1920 x 1040
    // starting at (0, 0), a window of 554 x 628 is moved to (683, 206).
    if (!placed && screen()) move(screen()->availableGeometry().center() - rect().center());
    // 4: the file kind and the selection object.
    FDefaultFileType = ftMaterial;
    // The window owns this object and lends out raw pointers to it, so handlers must not delete
    // it. It has to exist before the first show, which sets its file type.
    FEditOptions = std::make_unique<TFenroOptions>();
    // 5-6: user settings, uniform windows.
    UpdateFormSettings();
    SetUniformAllForms();
}

TFenroMainFrm::~TFenroMainFrm() {
    // The test keeps an older window from clearing the pointer of a newer one.
    if (FenroMainFrm == this) FenroMainFrm = nullptr;
}

void TFenroMainFrm::UpdateFormSettings() {
    // The new object is not stored here: the next lines rely on its constructor setting
    // dmSettings. As a child of this window it is deleted with it.
    if (!dmSettings) new TdmSettings(this);
    dmSettings->LoadSettings(QString());
    dmSettings->ApplySettings(this);
}

QPushButton* TFenroMainFrm::CommandButton(TFenroCommand c) const {
    return btn[size_t(int(c))];
}

QString TFenroMainFrm::StatusText(int panel) const {
    return (panel >= 0 && panel < 7) ? SB[size_t(panel)]->text() : QString();
}

void TFenroMainFrm::FirstShow() {
    if (FShown) return;
    // Set before the start-up check, so that a further show event during the check does not run it
    // twice.
    FShown = true;
    // The start-up check ends the program (93, 94) before the window is used.
    if (!MaterialStartupCheck()) {
        // With this flag set, closeEvent neither saves the window state nor calls ZynExit a second
        // time after a failed check.
        FClosing = true;
        return;
    }
    setWindowTitle(QStringLiteral("ZYN - Material Editor"));
    FEditOptions->SetFileType(FDefaultFileType);
    const QStringList texts = MainStatusTexts(Prog.SysPgm, ZynIni.User_Name().trimmed(), ZynIni.User_Number(),
                                              Prog.FileVer, ZynSite.SerialNo);
    for (int i = 0; i < texts.size(); ++i)
        SB[size_t(i)]->setText(texts.at(i));
    EqualizeStatusbarPanels(statusBar());
}

void TFenroMainFrm::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (!FShown) FirstShow();
}

void TFenroMainFrm::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    // Before the first show the panels have no texts yet, and FirstShow evens them out once they
    // do.
    if (FShown) EqualizeStatusbarPanels(statusBar());
}

void TFenroMainFrm::closeEvent(QCloseEvent* e) {
    QMainWindow::closeEvent(e);
    if (FClosing) return;
    // Set before saving and exiting, so a further close event during shutdown returns early. The
    // state has to be saved first because ZynExit ends the program. The width key must match the
    // one the constructor reads.
    FClosing = true;
    SaveFormState(this,
                  [this](QSettings& s) { s.setValue(QStringLiteral("pnlLeft.Width"), pnlLeft->width()); });
    // The stop line of the start/stop log, then the program ends.
    ZynExit(0);
}

void TFenroMainFrm::keyPressEvent(QKeyEvent* e) {
    // Exit is the default and the cancel button.
    if (e->key() == Qt::Key_Escape) {
        btnExit->click();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Return presses the button that has the focus, so a user can tab to a command and start
        // it. If the focus is on anything else, Return exits.
        auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
        (focused ? focused : btnExit)->click();
        return;
    }
    // Leaves Ctrl and Alt combinations to Qt, so that they do not start a command by their letter.
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        QMainWindow::keyPressEvent(e);
        return;
    }
    if (const auto c = KeyCommand(e->text())) {
        // Clicking the button instead of calling RunCommand keeps one path for mouse and keyboard,
        // and a disabled button blocks its key too.
        btn[size_t(int(*c))]->click();
        return;
    }
    QMainWindow::keyPressEvent(e);
}

void TFenroMainFrm::RunCommand(TFenroCommand c) {
    switch (c) {
    case TFenroCommand::A:
        AddReceiveMaterial();
        break;
    case TFenroCommand::C:
        ChangeMaterial();
        break;
    case TFenroCommand::E:
        ExportAsciiDataFile();
        break;
    case TFenroCommand::I:
        ImportAsciiDataFile();
        break;
    default:
        OpenCommandWindow(c);
        break;
    }
}

void TFenroMainFrm::AddReceiveMaterial() {
    StartProgram(TFenroCommand::A);
}
void TFenroMainFrm::ChangeMaterial() {
    StartProgram(TFenroCommand::C);
}
void TFenroMainFrm::ExportAsciiDataFile() {
    StartProgram(TFenroCommand::E);
}
void TFenroMainFrm::ImportAsciiDataFile() {
    StartProgram(TFenroCommand::I);
}

void TFenroMainFrm::StartProgram(TFenroCommand c) {
    const std::optional<TStartTarget> t = StartTarget(c);
    if (!t) return;
    WaitCursor wait;
    // Only the first name is tested; a start that fails shows nothing and logs nothing.
    TSpawnPgm::Execute(ProgramToStart(*t, Prog.ExeDir), t->Params);
}

void TFenroMainFrm::OpenCommandWindow(TFenroCommand c) {
    // Uses find because operator[] would add an empty entry for a command nobody registered.
    auto it = commandHandlers().find(c);
    if (it == commandHandlers().end() || !it->second) {
        platform::dialogs().message(NotAvailableText(c), platform::MsgKind::Information);
        return;
    }
    TFenroOptions* options = CommandTakesOptions(c) ? FEditOptions.get() : nullptr;
    // The handler of U returns only when its menu is closed, so a wait cursor set here would stay
    // on for the menu's whole life. The other handlers run with the wait cursor object alive until
    // they return.
    if (c == TFenroCommand::U) {
        it->second(*this, options);
        return;
    }
    WaitCursor wait;
    it->second(*this, options);
}

void TFenroMainFrm::mnuHelpClick() {
    ZynHelp(5, QStringLiteral("p"));
}

void TFenroMainFrm::Overview1Click() {
    ShowHlp(Prog.HelpFile, QString(), 0);
}

void TFenroMainFrm::ReferenceManual1Click() {
    WaitCursor wait;
    ExeNonZyn(QStringLiteral("ZORORU.RAV"), QString(), Zyn_Hlp_Dir);
}

void TFenroMainFrm::About1Click() {
    TfAbout::Execute();
}
