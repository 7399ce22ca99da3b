/*
 * Runs a modal menu from which one of six material utilities is started by button or letter key.
 * Register puts a handler into the main window's command table, and each call of that handler
 * builds a menu, hands it the selection object and blocks until it closes. Buttons and keys meet
 * in AssignNewAvgChem and ProcessMatlUtil, which pass the same pointer on to a child dialog. The
 * pointer must therefore be set between construction and exec. The status texts come from the main
 * window's own helper, so both windows show the same data.
 */
#include "uEdUtilsMenu.h"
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
#include "uAssignAvgChem.h"
#include "uMain.h"
#include "util/uJxUtils.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

QString notAvailable(const QString& caption) {
    return QStringLiteral("%1 is not available in this version of the Material Editor.").arg(caption);
}

} // namespace

void TEditorUtilMenuFrm::Register() {
    // The menu lives on the stack of the handler, so the call returns after the menu has closed,
    // and nothing of the window outlives it. A second registration for U would replace this one.
    TFenroMainFrm::SetCommandHandler(TFenroCommand::U, [](TFenroMainFrm& owner, TFenroOptions* options) {
        TEditorUtilMenuFrm menu(&owner);
        menu.pEditOptions = options;
        menu.exec();
    });
}

TEditorUtilMenuFrm::TEditorUtilMenuFrm(QWidget* AOwner) : QDialog(AOwner) {
    setObjectName(QStringLiteral("EditorUtilMenuFrm"));
    setWindowTitle(QStringLiteral("ZYN - Material Editor Utilities"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    auto* outer = new QVBoxLayout(this);

    MainMenu1 = new QMenuBar(this);
    mnuHelp = MainMenu1->addAction(QStringLiteral("F1-Help"), this, [] { ZynHelp(5, QStringLiteral("p")); });
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuHelp->setShortcut(QKeySequence(Qt::Key_F1));
    // Adding the action to the dialog as well ties the F1 shortcut to the window itself and not
    // just to its menu bar.
    addAction(mnuHelp);
    EscCancel1 = MainMenu1->addAction(QStringLiteral("<Esc>-Cancel"), this, &QDialog::reject);
    EscCancel1->setObjectName(QStringLiteral("EscCancel1"));
    QMenu* help = MainMenu1->addMenu(QStringLiteral("&Help"));
    Overview1 = help->addAction(QStringLiteral("Overview"), this, [] { ShowHlp(Prog.HelpFile, QString(), 0); });
    ReferenceManual1 = help->addAction(QStringLiteral("Reference Manual"), this, [] {
        WaitCursor wait;
        ExeNonZyn(QStringLiteral("ZORORU.RAV"), QString(), Zyn_Hlp_Dir);
    });
    About1 = help->addAction(QStringLiteral("About"), this, [] { TfAbout::Execute(); });
    outer->setMenuBar(MainMenu1);

    GroupBox1 = new QGroupBox(QStringLiteral("Select Utility"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* gv = new QVBoxLayout(GroupBox1);
    pnlLeft = new QWidget(GroupBox1);
    pnlLeft->setObjectName(QStringLiteral("pnlLeft"));
    pnlLeft->setFont(QFont(QStringLiteral("Tahoma"), 16));
    auto* pv = new QVBoxLayout(pnlLeft);
    pv->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Builds one utility button and adds it below the previous one, so the order of the calls is
    // the order on screen. The references it captures are used during construction only; connect
    // keeps its own copy of the action.
    const auto button = [&](const char* name, const QString& caption, const std::function<void()>& action) {
        auto* b = new QPushButton(caption, pnlLeft);
        b->setObjectName(QLatin1String(name));
        // Push buttons in a dialog are auto-default unless told otherwise, and a focused one would
        // then take over Return from btnClose.
        b->setAutoDefault(false);
        b->setMinimumHeight(40);
        connect(b, &QPushButton::clicked, this, action);
        pv->addWidget(b);
        return b;
    };
    using T = TMatlUtilType;
    btnA = button("btnA", QStringLiteral("A - Assign New Average Chemistry"), [this] { AssignNewAvgChem(); });
    btnS = button("btnS", QStringLiteral("S - Split Lot"), [this] { ProcessMatlUtil(T::mfSplitLot); });
    btnR = button("btnR", QStringLiteral("R - Reclassify Material"),
                  [this] { ProcessMatlUtil(T::mfReclassifyMaterial); });
    btnM = button("btnM", QStringLiteral("M - Merge Materials"), [this] { ProcessMatlUtil(T::mfMergeMaterials); });
    btnT = button("btnT", QStringLiteral("T - Transfer Weight - from One Lot to Many"),
                  [this] { ProcessMatlUtil(T::mfTransferWeight1toM); });
    btnF = button("btnF", QStringLiteral("F - Transfer Weight - from Many Lots to One"),
                  [this] { ProcessMatlUtil(T::mfTransferWeightMto1); });
    // Disabling stops the mouse and the focus but not the letters: keyPressEvent calls
    // ProcessMatlUtil directly instead of clicking these buttons.
    btnT->setEnabled(false);
    btnF->setEnabled(false);
    gv->addWidget(pnlLeft);
    outer->addWidget(GroupBox1, 1);

    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setDefault(true);
    connect(btnClose, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    outer->addWidget(btnClose, 0, Qt::AlignHCenter);

    SB = new QStatusBar(this);
    SB->setSizeGripEnabled(false);
    for (QLabel* l : TStatusPanels::Add(SB, 7)) l->setAlignment(Qt::AlignCenter);
    outer->addWidget(SB);

    platform::FitWindow(this, QSize(600, 501), true);
    // A new settings module for each opening, owned by the application.
    new TdmSettings(qApp);
    UpdateFormSettings();
    SetUniformAllForms();
}

TEditorUtilMenuFrm::~TEditorUtilMenuFrm() = default;

void TEditorUtilMenuFrm::UpdateFormSettings() {
    // Without a settings module there is nothing to load, and the window keeps the look the
    // constructor gave it.
    if (!dmSettings) return;
    dmSettings->LoadSettings(QString());
    dmSettings->ApplySettings(this);
}

QString TEditorUtilMenuFrm::StatusText(int panel) const {
    QLabel* l = TStatusPanels::Panel(SB, panel);
    return l ? l->text() : QString();
}

// Works on the typed text, not on a key code, so "s" and "S" both give 'S'. An "x", an empty text
// from a key such as an arrow, or a text of several characters gives a null QChar, whose code 0
// matches no case in keyPressEvent.
QChar TEditorUtilMenuFrm::KeyLetter(const QString& typed) {
    if (typed.size() != 1) return QChar();
    const QChar c = typed.toUpper().at(0);
    return QStringLiteral("ASRMTF").contains(c) ? c : QChar();
}

void TEditorUtilMenuFrm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!FShown) {
        // Set before the rest so that showing the window again, for instance after minimising,
        // neither moves it nor fills the panels anew. The move centres it on the parent's window:
        // with that centre at (500, 400) and a size of 600 x 501, the top left corner goes to
        // (201, 150).
        FShown = true;
        if (parentWidget()) move(parentWidget()->window()->geometry().center() - rect().center());
        FormShow();
    }
}

void TEditorUtilMenuFrm::FormShow() {
    setWindowTitle(QStringLiteral("ZYN - Material Editor Utilities"));
    // The position in the list is the panel number. Six texts come back for seven panels, so the
    // last panel is left as it was created.
    const QStringList texts = MainStatusTexts(Prog.SysPgm, ZynIni.User_Name().trimmed(), ZynIni.User_Number(),
                                              Prog.FileVer, ZynSite.SerialNo);
    for (int i = 0; i < texts.size(); ++i)
        if (QLabel* l = TStatusPanels::Panel(SB, i)) l->setText(texts.at(i));
    EqualizeStatusbarPanels(SB);
}

void TEditorUtilMenuFrm::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // Resizes before the first show are skipped, since FormShow evens out the panels itself once
    // their texts are in.
    if (FShown) EqualizeStatusbarPanels(SB);
}

void TEditorUtilMenuFrm::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        btnClose->click();
        return;
    }
    // Ctrl and Alt combinations go on to QDialog, so they cannot start a utility by their letter.
    // Shift is let through, as capitals are valid choices.
    if (!(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        using T = TMatlUtilType;
        switch (KeyLetter(e->text()).unicode()) {
        case 'A':
            AssignNewAvgChem();
            return;
        case 'S':
            ProcessMatlUtil(T::mfSplitLot);
            return;
        case 'R':
            ProcessMatlUtil(T::mfReclassifyMaterial);
            return;
        case 'M':
            ProcessMatlUtil(T::mfMergeMaterials);
            return;
        case 'T':
            ProcessMatlUtil(T::mfTransferWeight1toM);
            return;
        case 'F':
            ProcessMatlUtil(T::mfTransferWeightMto1);
            return;
        default:
            break;
        }
    }
    QDialog::keyPressEvent(e);
}

void TEditorUtilMenuFrm::AssignNewAvgChem() {
    TAssignAvgChemFrm frm(this);
    frm.pEditOptions = pEditOptions;
    frm.exec();
}

void TEditorUtilMenuFrm::ProcessMatlUtil(TMatlUtilType AType) {
    // Asks first whether a utility can be made for this type, so the user gets a message and not
    // an empty host window. The result serves as a yes or no here; the host is told the type
    // separately.
    if (!CreateMatUtil(AType)) {
        platform::dialogs().message(notAvailable(MatlUtilFcnTitle(AType)), platform::MsgKind::Information);
        return;
    }
    TMatlUtilFrm frm(this);
    frm.pEditOptions = pEditOptions;
    // The type has to be set before exec, which does not return until the window is closed.
    frm.SetMatlUtilType(AType);
    frm.exec();
}
