/*
 * Shows the program's main window, where the user picks a material file and a type of change, and
 * runs the matching modal dialog. The constructor builds the widgets, reads the switches and
 * creates the one selection object; the first show then runs the start-up check and, if it passes,
 * adapts captions, buttons and status panels to the site and user. OK clears and refills the
 * selection object and lends it to the chosen dialog. FShown keeps the first-show work to one run,
 * and FClosing keeps the end-of-program work from running twice.
 */
#include "uTypeChange.h"
#include "platform/WindowFit.h"

#include "config/uDirectTuq.h"
#include "config/uZynComTuq.h"
#include "config/uZynIni.h"
#include "config/uZynSite.h"
#include "dmFenro.h"
#include "forms/uFormUtils.h"
#include "forms/udmSettings.h"
#include "messages/iProgData.h"
#include "messages/uShop.h"
#include "messages/uZynUtils.h"
#include "messages/udmZynMsgsDb.h"
#include "uChangeOptions.h"
#include "uMatStartup.h"
#include "uRadioGroup.h"
#include "uSelectMatFileName.h"
#include "uSelectMatLoc.h"
#include "util/uJxUtils.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>

TTypeChangeFrm::TTypeChangeFrm(const QStringList& args, QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("TypeChangeFrm"));
    setWindowTitle(QStringLiteral("Material - Type of Change"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto* central = new QWidget(this);
    auto* v = new QVBoxLayout(central);
    auto* row = new QHBoxLayout;
    rgType = new TRadioGroup(QStringLiteral("Select Type of Change"),
                             {QStringLiteral("Change One"), QStringLiteral("Change a File"),
                              QStringLiteral("Change All")},
                             1, central);
    rgType->setObjectName(QStringLiteral("rgType"));
    rgType->SetItemIndex(2);
    row->addWidget(rgType);
    gbSelectAFile = new QGroupBox(QStringLiteral("Select a File"), central);
    gbSelectAFile->setObjectName(QStringLiteral("gbSelectAFile"));
    gbSelectAFile->setMinimumSize(200, 110);
    rbDummyFile = new QRadioButton(QStringLiteral("Dummy File"), gbSelectAFile);
    rbDummyFile->setObjectName(QStringLiteral("rbDummyFile"));
    rbAverageFile = new QRadioButton(QStringLiteral("Average File"), gbSelectAFile);
    rbAverageFile->setObjectName(QStringLiteral("rbAverageFile"));
    rbScrapMaterialFile = new QRadioButton(QStringLiteral("Scrap / Material File"), gbSelectAFile);
    rbScrapMaterialFile->setObjectName(QStringLiteral("rbScrapMaterialFile"));
    rbScrapMaterialFile->setChecked(true);
    row->addWidget(gbSelectAFile);
    v->addLayout(row);
    const TOkCancelRow buttons = MakeOkCancelRow(central);
    btnOK = buttons.ok;
    btnCancel = buttons.cancel;
    btnOK->setDefault(true);
    v->addLayout(buttons.layout);
    setCentralWidget(central);
    connect(btnOK, &QPushButton::clicked, this, &TTypeChangeFrm::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QWidget::close);

    // Panels 0, 1, 2, 4 and 5 are filled; 3 stays empty.
    const QList<QLabel*> panels = TStatusPanels::Add(statusBar(), 6);
    for (int i = 0; i < 6; ++i)
        SB[size_t(i)] = panels.at(i);
    statusBar()->setSizeGripEnabled(false);
    platform::FitWindow(this, QSize());

    // 1-2: scrap mode off, the user directory and the program record.
    FScrapFileMode = false;
    FillMaterialProg(QStringLiteral("TSovan"));
    // 3: the switches; help mode shows the help text and goes no further.
    if (!args.isEmpty()) {
        const sovan::TSwitches sw = sovan::ReadSwitches(args);
        FHelpMode = sw.help;
        FScrapFileMode = sw.scrap;
    }
    if (FHelpMode) {
        ZynHelp(22, QStringLiteral("p"));
        // Set before ZynExit, so that the later close neither saves a window state that was not
        // restored nor calls ZynExit again.
        FClosing = true;
        // No start line was written: the stop line and the end.
        ZynExit(0);
        // FEditOptions is still null here, so EditOptions and Accept must not be used in help
        // mode.
        return;
    }
    // 4: the stored window state.
    RestoreFormState(this);
    // 5: the selection object; user settings loaded, not applied.
    FEditOptions = std::make_unique<TFenroOptions>();
    // The new object is not stored here: the next line relies on dmSettings being set by the
    // construction. This window is its parent.
    if (!dmSettings) new TdmSettings(this);
    dmSettings->LoadSettings(QString());
    SetUniformAllForms();
}

TTypeChangeFrm::~TTypeChangeFrm() = default;

QString TTypeChangeFrm::StatusText(int panel) const {
    return panel >= 0 && panel < 6 ? SB[size_t(panel)]->text() : QString();
}

void TTypeChangeFrm::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // Show events can come again, for instance after the window was hidden; FShown lets only the
    // first do the set-up.
    if (!FShown) FirstShow();
}

void TTypeChangeFrm::FirstShow() {
    if (FShown) return;
    FShown = true;
    if (FHelpMode) {
        close();
        return;
    }
    if (!MaterialStartupCheck()) {
        // With the check failed, Setup is skipped, and closing the window later saves no state and
        // does not call ZynExit from here.
        FClosing = true;
        return;
    }
    Setup();
}

void TTypeChangeFrm::Setup() {
    const bool dummy = sovan::DummyVisible(ZynIni.User_Number());
    rbDummyFile->setVisible(dummy);
    const sovan::TButtonTops tops = sovan::ButtonTops(dummy);
    if (dummy) rbDummyFile->move(12, tops.dummy);
    rbAverageFile->move(12, tops.average);
    rbScrapMaterialFile->move(12, tops.material);
    for (QRadioButton* b : {rbDummyFile, rbAverageFile, rbScrapMaterialFile})
        b->adjustSize();
    // Without a data module the average file is greyed out.
    rbAverageFile->setEnabled(DM && DM->DirEdSpecialOptionAvgMatl());

    const sovan::TSiteTerms terms = sovan::TSiteTerms::From(ZynComTuq, DirectTuq);
    const sovan::TFileCaptions files = sovan::FileCaptions(terms, FScrapFileMode);
    rbAverageFile->setText(files.average);
    rbScrapMaterialFile->setText(files.material);
    rbDummyFile->setText(files.dummy);
    // The buttons are placed by move without a layout, so they must be sized again once the site's
    // captions are set.
    for (QRadioButton* b : {rbDummyFile, rbAverageFile, rbScrapMaterialFile})
        b->adjustSize();
    const QStringList types = sovan::TypeCaptions(terms);
    for (int i = 0; i < types.size(); ++i)
        rgType->SetItemText(i, types.at(i));

    UpdateStatusBar(statusBar(), 0, Prog.SysPgm, 0);
    UpdateStatusBar(statusBar(), 1, ZynIni.User_Name().trimmed(), ZynIni.User_Number());
    UpdateStatusBar(statusBar(), 2, QString(), 0);
    UpdateStatusBar(statusBar(), 4, Prog.FileVer, 0);
    UpdateStatusBar(statusBar(), 5, QString(), ZynSite.SerialNo);
    EqualizeStatusbarPanels(statusBar());
}

void TTypeChangeFrm::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    // Coming back to the window reopens the message database if its connection is gone; help mode
    // leaves it alone.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && dmZynMsgsDb && !FHelpMode &&
        !dmZynMsgsDb->Connected())
        dmZynMsgsDb->OpenDbConnection(Shop.ZynMsgsDbFile);
}

void TTypeChangeFrm::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    // Earlier resizes are skipped, because the panels get their texts, and are equalized, in
    // Setup.
    if (FShown) EqualizeStatusbarPanels(statusBar());
}

// A QMainWindow, unlike a QDialog, does not close on Escape or press its default button on Enter,
// so both are done here. The click does nothing while OK is disabled.
void TTypeChangeFrm::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        btnOK->click();
        return;
    }
    QMainWindow::keyPressEvent(e);
}

void TTypeChangeFrm::closeEvent(QCloseEvent* e) {
    QMainWindow::closeEvent(e);
    if (FClosing) return;
    // Set before the work below, so a second close event passes straight through.
    FClosing = true;
    SaveFormState(this);
    ZynExit(0);
}

sovan::TFileButton TTypeChangeFrm::chosenFile() const {
    // A checked but hidden dummy button does not count. isVisible is also False while the whole
    // window is hidden, so with Dummy checked the answer is then None.
    if (rbDummyFile->isChecked() && rbDummyFile->isVisible()) return sovan::TFileButton::Dummy;
    if (rbAverageFile->isChecked()) return sovan::TFileButton::Average;
    if (rbScrapMaterialFile->isChecked()) return sovan::TFileButton::Material;
    return sovan::TFileButton::None;
}

void TTypeChangeFrm::btnOKClick() {
    if (chosenFile() == sovan::TFileButton::None || rgType->ItemIndex() < 0) return;
    Accept();
}

void TTypeChangeFrm::Accept() {
    // One selection object serves each change in turn, so it is cleared first; the file type is
    // set afterwards so that clearing cannot drop it.
    FEditOptions->Clear();
    FEditOptions->SetFileType(sovan::AcceptKind(chosenFile(), FScrapFileMode));
    switch (sovan::TypeDialog(rgType->ItemIndex())) {
    case sovan::TTypeDialog::OneMaterial: {
        // The dialog borrows the options by raw pointer; exec blocks, and the dialog is gone when
        // this case ends, while the window keeps ownership.
        TSelectMatLocFrm d(FEditOptions.get(), this);
        d.exec();
        break;
    }
    case sovan::TTypeDialog::FileOfMaterials: {
        TSelectMaterialFileNameFrm d(FEditOptions.get(), this);
        d.exec();
        break;
    }
    case sovan::TTypeDialog::AllMaterials: {
        TChangeOptionsFrm d(FEditOptions.get(), this);
        d.exec();
        break;
    }
    case sovan::TTypeDialog::None:
        break;
    }
}
