/*
 * Copies a material record to a new name and lot, as a dialog around a few plain functions. The
 * four text boxes are written into the source and target options, CopyMaterialCheck looks both
 * pairs up in the shared MatPtrTuqs, and the data module then makes the copy from the same
 * options. A refused check puts the focus back on the box to correct, while a successful copy
 * raises the counter and empties the new name and lot for the next one. The caller has to set both
 * option pointers before the dialog is shown, because the group titles, the lookups and the copy
 * read them.
 */
#include "uCopyMaterial.h"

#include "config/uDirectTuq.h"
#include "config/uZynCommon.h"
#include "dmFenro.h"
#include "forms/uAbout.h"
#include "forms/uFormUtils.h"
#include "messages/uZynUtils.h"
#include "platform/Dialogs.h"
#include "records/uMatPtrTuq.h"
#include "uCodeTableList.h"
#include "uLookupList.h"
#include "util/uJxUtils.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

std::function<void(TCopyMaterialFrm&)> TCopyMaterialFrm::OnShown;

namespace {

QLineEdit* box10(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    // The limit also cuts text set by code, so a longer name coming from a lookup would be
    // shortened to ten characters.
    e->setMaxLength(10);
    return e;
}

// Ten blanks, selected, focused, then the message.
void refuse(QLineEdit* e, const QString& text, platform::MsgKind kind, bool blank) {
    if (blank) e->setText(QString(10, QLatin1Char(' ')));
    // The selection lets the next typed character replace the ten blanks. Without it the box would
    // be full at its maximum length and take no typing. Blanks left in place count as an empty
    // name, since CopyMaterial trims them.
    e->selectAll();
    e->setFocus();
    platform::dialogs().message(text, kind);
}

} // namespace

QString CopyKindTitle(TFileType t) {
    switch (t) {
    case ftAverageMaterial: return QStringLiteral("Average Material File");
    case ftMaterial: return QStringLiteral("Material File");
    case ftScrapAverage: return QStringLiteral("Scrap Average File");
    case ftScrapMaterial: return QStringLiteral("Scrap Material File");
    case ftPureQuotedMarketPurchased: return QStringLiteral("Market / Quoted File");
    // An empty title tells showEvent to keep the caption the constructor gave the group.
    default: return QString();
    }
}

TCopyCheck CopyMaterialCheck(const TFenroOptions& from, const TFenroOptions& to) {
    if (from.SelectMaterialName.isEmpty()) return TCopyCheck::NoSourceName;
    if (to.SelectMaterialName.isEmpty()) return TCopyCheck::NoNewName;
    // Both kinds are looked up in the one shared MatPtrTuqs, and the second Execute loads the
    // target's file into it, so the source has to be searched before that. Copying name A1, lot 7
    // onto itself within one kind finds the source and then the same record as target, giving
    // TargetExists. The same pair copied into another kind passes if that kind has no A1, lot 7.
    if (!MatPtrTuqs.Execute(from.SelectPtrFileFullPath(), false)) return TCopyCheck::LoadFailed;
    if (!MatPtrTuqs.GetItemsByNameLot(from.SelectMaterialName, from.SelectLot)) return TCopyCheck::SourceNotFound;
    if (!MatPtrTuqs.Execute(to.SelectPtrFileFullPath(), false)) return TCopyCheck::LoadFailed;
    if (MatPtrTuqs.GetItemsByNameLot(to.SelectMaterialName, to.SelectLot)) return TCopyCheck::TargetExists;
    return TCopyCheck::Ok;
}

QString CopyCheckText(TCopyCheck c, const TFenroOptions& from, const TFenroOptions& to) {
    switch (c) {
    case TCopyCheck::NoSourceName: return QStringLiteral("Enter a material name to copy from.");
    case TCopyCheck::NoNewName: return QStringLiteral("Enter a valid new Name");
    case TCopyCheck::SourceNotFound:
        // Both texts go into one arg call, which replaces the markers in a single pass. A name
        // such as A%2 with lot 7 thus gives [A%2 - 7]; two chained calls would put the lot inside
        // the name.
        return QStringLiteral("Material [%1 - %2] not found.").arg(from.SelectMaterialName, from.SelectLot);
    case TCopyCheck::TargetExists:
        return QStringLiteral("Material [%1 - %2] already exists.").arg(to.SelectMaterialName, to.SelectLot);
    default: return QString();
    }
}

bool CopyNeedsFileName(TFileType from, TFileType to) {
    // Market to scrap gives true; market to market and scrap to market give false, and the copy
    // then goes ahead without the file lookup.
    return from == ftPureQuotedMarketPurchased && to != ftPureQuotedMarketPurchased;
}

QString CopiedText(const QString& name, const QString& lot) {
    return QStringLiteral("Copied and saved to:\r\r   Material:      %1\r   Lot:              %2").arg(name, lot);
}

TCopyMaterialFrm::TCopyMaterialFrm(QWidget* AOwner) : QDialog(AOwner) {
    setObjectName(QStringLiteral("CopyMaterialFrm"));
    setWindowTitle(QStringLiteral("Copy Material"));
    auto* outer = new QVBoxLayout(this);

    MainMenu1 = new QMenuBar(this);
    mnuHelp = MainMenu1->addAction(QStringLiteral("F1-Help"));
    mnuView = MainMenu1->addAction(QStringLiteral("F2-View"));
    mnuCopyName = MainMenu1->addAction(QStringLiteral("F5-Copy Name"));
    QMenu* help = MainMenu1->addMenu(QStringLiteral("Help"));
    ReferenceManuaal1 = help->addAction(QStringLiteral("Reference Manuaal"));
    About1 = help->addAction(QStringLiteral("About"));
    EscCancel1 = MainMenu1->addAction(QStringLiteral("<Esc>-Cancel"));
    outer->setMenuBar(MainMenu1);
    // Wide enough for every menu title (the bar would hide those that do not fit).
    MainMenu1->setMinimumWidth(MainMenu1->sizeHint().width());

    // The boxes are created beforehand with the dialog as parent; adding them to the group's grid
    // makes them children of the group.
    auto makeGroup = [this](const char* name, const QString& caption, QLineEdit* n, QLineEdit* l) {
        auto* g = new QGroupBox(caption, this);
        g->setObjectName(QString::fromLatin1(name));
        auto* grid = new QGridLayout(g);
        grid->addWidget(new QLabel(QStringLiteral("Material Name"), g), 0, 0);
        grid->addWidget(new QLabel(QStringLiteral("Lot Number"), g), 0, 1);
        grid->addWidget(n, 1, 0);
        grid->addWidget(l, 1, 1);
        return g;
    };
    edFromName = box10(this, "edFromName");
    edFromLot = box10(this, "edFromLot");
    edToName = box10(this, "edToName");
    edToLot = box10(this, "edToLot");
    gbFrom = makeGroup("gbFrom", QStringLiteral("Existing Material File"), edFromName, edFromLot);
    gbTo = makeGroup("gbTo", QStringLiteral("New Material File"), edToName, edToLot);
    auto* rowFrom = new QHBoxLayout;
    rowFrom->addWidget(new QLabel(QStringLiteral("From"), this));
    rowFrom->addWidget(gbFrom);
    outer->addLayout(rowFrom);
    auto* rowTo = new QHBoxLayout;
    rowTo->addWidget(new QLabel(QStringLiteral("To"), this));
    rowTo->addWidget(gbTo);
    outer->addLayout(rowTo);
    auto* rowCount = new QHBoxLayout;
    rowCount->addWidget(new QLabel(QStringLiteral("Total Records Added : "), this));
    lblTotalAdded = new QLabel(QStringLiteral("0"), this);
    lblTotalAdded->setObjectName(QStringLiteral("lblTotalAdded"));
    lblTotalAdded->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rowCount->addWidget(lblTotalAdded);
    outer->addLayout(rowCount);
    auto* buttons = new QHBoxLayout;
    btnAdd = new QPushButton(QStringLiteral("&Add Material"), this);
    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter in a text box
    // would then press one of them. With this off, Enter while typing a name does not start a
    // copy.
    btnAdd->setAutoDefault(false);
    btnClose->setAutoDefault(false);
    buttons->addWidget(btnAdd);
    buttons->addWidget(btnClose);
    outer->addLayout(buttons);

    setTabOrder(edFromName, edFromLot);
    setTabOrder(edFromLot, edToName);
    setTabOrder(edToName, edToLot);
    setTabOrder(edToLot, btnAdd);
    setTabOrder(btnAdd, btnClose);
    edFromName->setFocus();

    connect(btnAdd, &QPushButton::clicked, this, [this] { CopyMaterial(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(EscCancel1, &QAction::triggered, this, [this] { done(QDialog::Rejected); });
    connect(mnuHelp, &QAction::triggered, this, [this] {
        // focusWidget gives the child of this window that last had the focus, so the box is still
        // known when the command is picked from the menu with the mouse. With the focus on a
        // button no help opens.
        QWidget* f = focusWidget();
        if (f == edFromName || f == edFromLot || f == edToName || f == edToLot) ZynHelp(15, QStringLiteral("m"));
    });
    connect(mnuView, &QAction::triggered, this, [this] { Handle_F2_Key(); });
    connect(mnuCopyName, &QAction::triggered, this, [this] { Handle_F5_Key(); });
    connect(ReferenceManuaal1, &QAction::triggered, this, [] {
        WaitCursor wait;
        ExeNonZyn(QStringLiteral("ZORORU.RAV"), QString(), Zyn_Hlp_Dir);
    });
    connect(About1, &QAction::triggered, this, [] { TfAbout::Execute(); });
    // Any typing in the new name arms the name check; leaving the box runs it.
    connect(edToName, &QLineEdit::textEdited, this, [this] { FValidateToName = true; });
    edToName->installEventFilter(this);
}

TCopyMaterialFrm::~TCopyMaterialFrm() = default;

void TCopyMaterialFrm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A window gets a show event again each time it is hidden and shown, so the flag keeps the
    // titles and the hook to the first one. The titles are set here and not in the constructor
    // because the caller assigns the option pointers in between.
    if (FShown) return;
    FShown = true;
    if (pCopyFromOption) {
        const QString t = CopyKindTitle(pCopyFromOption->FileType());
        if (!t.isEmpty()) gbFrom->setTitle(QStringLiteral("Existing ") + t);
    }
    if (pCopyToOption) {
        const QString t = CopyKindTitle(pCopyToOption->FileType());
        if (!t.isEmpty()) gbTo->setTitle(t);
    }
    lblTotalAdded->setText(QString::number(FTotalAdded));
    CallWhenShown(this, OnShown);
}

bool TCopyMaterialFrm::eventFilter(QObject* o, QEvent* e) {
    // The result is not used to hold the focus back: the event goes on to the base class whether
    // or not a name was chosen.
    if (o == edToName && e->type() == QEvent::FocusOut && FValidateToName) edToNameValueValidate();
    return QDialog::eventFilter(o, e);
}

bool TCopyMaterialFrm::edToNameValueValidate() {
    // Without the option, or without a data module to supply the name table, there is nothing to
    // check against, so the typed name stands and the check is disarmed.
    if (!DirectTuq.IsSpOpt(63, QStringLiteral("y")) || !DM) {
        FValidateToName = false;
        return true;
    }
    QString code = TrimRight(edToName->text());
    if (DM->MaterialNameList().IsCode(code)) {
        FValidateToName = false;
        return true;
    }
    TfLookupList l(this);
    l.setSearchBox(true);
    const QString chosen = l.LookupData(10, QString()).trimmed();
    if (chosen.isEmpty()) return false; // the typed name stays, the check stays armed
    // setText does not emit textEdited, so putting in the chosen name does not arm the check
    // again.
    edToName->setText(chosen);
    FValidateToName = false;
    return true;
}

bool TCopyMaterialFrm::checkIfUserPicksFileName() {
    TfLookupList l(this);
    QString second;
    // The file names are taken from the source option without a null test; CopyMaterial has tested
    // both pointers before it calls this.
    const QString chosen = l.LookupData(6, QString(), pCopyFromOption->SelectPtrFile(),
                                        pCopyFromOption->SelectDatFile(), second);
    QString name = chosen;
    // Blanks are removed throughout, not just at the ends, so AB 1 becomes AB1. An answer of
    // nothing but blanks counts as no choice and ends the copy.
    name.remove(QLatin1Char(' '));
    if (name.isEmpty()) return false;
    pCopyToOption->MatlFilename = name;
    return true;
}

bool TCopyMaterialFrm::CopyMaterial() {
    if (!pCopyFromOption || !pCopyToOption || !DM) return false;
    // The trimmed texts are stored before the checks because the checks, the messages and the data
    // module read them from the options. They stay there after a refusal too.
    pCopyFromOption->SelectMaterialName = TrimRight(edFromName->text());
    pCopyFromOption->SelectLot = TrimRight(edFromLot->text());
    pCopyToOption->SelectMaterialName = TrimRight(edToName->text());
    pCopyToOption->SelectLot = TrimRight(edToLot->text());
    const TCopyCheck c = CopyMaterialCheck(*pCopyFromOption, *pCopyToOption);
    const QString text = CopyCheckText(c, *pCopyFromOption, *pCopyToOption);
    switch (c) {
    case TCopyCheck::Ok: break;
    case TCopyCheck::LoadFailed: return false;
    case TCopyCheck::NoSourceName: refuse(edFromName, text, platform::MsgKind::Information, true); return false;
    case TCopyCheck::NoNewName: refuse(edToName, text, platform::MsgKind::Information, true); return false;
    case TCopyCheck::SourceNotFound: refuse(edFromName, text, platform::MsgKind::Warning, false); return false;
    case TCopyCheck::TargetExists: refuse(edToName, text, platform::MsgKind::Warning, false); return false;
    }
    // Asked after the checks, so the user does not pick a file for a copy that would be refused
    // anyway. The picker opens only when the kinds call for it, and leaving it without a choice
    // ends the copy with nothing added.
    if (CopyNeedsFileName(pCopyFromOption->FileType(), pCopyToOption->FileType()) && !checkIfUserPicksFileName())
        return false;
    bool ok = false;
    {
        // The inner block ends the wait cursor before the message below appears.
        WaitCursor wait;
        ok = DM->CopyMaterial(*pCopyFromOption, *pCopyToOption);
    }
    if (!ok) return false;
    ++FTotalAdded;
    lblTotalAdded->setText(QString::number(FTotalAdded));
    platform::dialogs().message(CopiedText(pCopyToOption->SelectMaterialName, pCopyToOption->SelectLot),
                                platform::MsgKind::Information);
    // The source name and lot stay, so a further copy of the same material needs just a new name
    // and lot. The name check is disarmed because the box is now empty by program and not by
    // typing.
    edToName->clear();
    edToLot->clear();
    FValidateToName = false;
    return true;
}

void TCopyMaterialFrm::Handle_F2_Key() {
    QWidget* f = focusWidget();
    TFenroOptions* o = nullptr;
    QLineEdit* name = nullptr;
    QLineEdit* lot = nullptr;
    if (f == edFromName || f == edFromLot) {
        o = pCopyFromOption, name = edFromName, lot = edFromLot;
    } else if (f == edToName || f == edToLot) {
        o = pCopyToOption, name = edToName, lot = edToLot;
    }
    // The option is null when the focus is outside the four boxes or the caller gave no option for
    // that side; in both cases nothing opens.
    if (!o) return;
    TfLookupList l(this);
    l.setSearchBox(true);
    QString chosenLot;
    QString chosen = l.LookupData(11, QString(), o->SelectPtrFile(), o->SelectDatFile(), chosenLot);
    // The name loses its inner blanks as well, the lot just its trailing ones: AL 35 becomes AL35,
    // while a lot 12 A followed by blanks becomes 12 A. Leaving the lookup without a name changes
    // neither box.
    chosen.remove(QLatin1Char(' '));
    if (chosen.isEmpty()) return;
    name->setText(chosen);
    lot->setText(TrimRight(chosenLot));
}

void TCopyMaterialFrm::Handle_F5_Key() {
    const QString from = TrimRight(edFromName->text());
    // An empty source name does not wipe a new name already typed. The lot is not copied, so the
    // user still has to set one that makes the pair new.
    if (!from.isEmpty()) edToName->setText(from);
}

void TCopyMaterialFrm::keyPressEvent(QKeyEvent* e) {
    // Combinations with Alt go to the base class first, so Alt with a function key does not start
    // the commands below.
    if (e->modifiers() & Qt::AltModifier) {
        QDialog::keyPressEvent(e);
        return;
    }
    switch (e->key()) {
    case Qt::Key_Escape: done(QDialog::Rejected); return;
    // Goes through the menu action so that its test of the focused box applies to the key as well.
    case Qt::Key_F1: mnuHelp->trigger(); return;
    case Qt::Key_F2: Handle_F2_Key(); return;
    case Qt::Key_F5: Handle_F5_Key(); return;
    default: QDialog::keyPressEvent(e);
    }
}
