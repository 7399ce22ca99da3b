/*
 * Lets the user choose the source and target kinds of a material copy and hands them to the copy
 * dialog. Button i of either group stands for entry i of Kinds, and both the captions and the
 * reading of the choice rely on that order. The two option objects belong to this dialog and are
 * lent to TCopyMaterialFrm, which runs modally inside CopyMaterial and so ends before they do.
 */
#include "uCopyMatlFromTo.h"

#include "dmFenro.h"
#include "forms/uFormUtils.h"
#include "uCopyMaterial.h"
#include "uMain.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

std::function<void(TCopyMatlFromToFrm&)> TCopyMatlFromToFrm::OnShown;

const std::array<TFileType, 5>& TCopyMatlFromToFrm::Kinds() {
    static const std::array<TFileType, 5> k{ftAverageMaterial, ftMaterial, ftScrapAverage, ftScrapMaterial,
                                           ftPureQuotedMarketPurchased};
    return k;
}

void TCopyMatlFromToFrm::Register() {
    // The main window's own options are not used; the dialog works on its own pair, so a copy
    // leaves the kind chosen there as it was.
    TFenroMainFrm::SetCommandHandler(TFenroCommand::M, [](TFenroMainFrm& owner, TFenroOptions*) {
        TCopyMatlFromToFrm dlg(&owner);
        dlg.AppMode = amMaterial;
        dlg.exec();
    });
}

TCopyMatlFromToFrm::TCopyMatlFromToFrm(QWidget* AOwner)
    : QDialog(AOwner), FCopyFromOption(std::make_unique<TFenroOptions>()),
      FCopyToOption(std::make_unique<TFenroOptions>()) {
    setObjectName(QStringLiteral("CopyMatlFromToFrm"));
    setWindowTitle(QStringLiteral("Copy Material"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(new QLabel(QStringLiteral("Select File to Copy"), this));
    auto* groups = new QHBoxLayout;
    auto makeGroup = [this](const QString& caption, std::array<QRadioButton*, 5>& rb) {
        auto* g = new QGroupBox(caption, this);
        auto* v = new QVBoxLayout(g);
        for (size_t i = 0; i < Kinds().size(); ++i) {
            // Radio buttons exclude each other within one parent, so making the group box the
            // parent keeps the From and To choices independent.
            rb[i] = new QRadioButton(CopyKindTitle(Kinds()[i]), g);
            v->addWidget(rb[i]);
        }
        return g;
    };
    groups->addWidget(makeGroup(QStringLiteral("From"), rbFrom));
    groups->addWidget(makeGroup(QStringLiteral("To"), rbTo));
    outer->addLayout(groups);
    auto* buttons = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    outer->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, [this] { CopyMaterial(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

TCopyMatlFromToFrm::~TCopyMatlFromToFrm() = default;

void TCopyMatlFromToFrm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (FShown) return;
    FShown = true;
    if (AppMode == amMaterial) {
        const bool avg = DM && DM->DirEdSpecialOptionAvgMatl();
        // Entries 0 and 2 of Kinds are the two average kinds. Without a data module they are
        // disabled as well. Entry 1, the plain material file, is preset on both sides.
        for (auto* rb : {rbFrom[0], rbFrom[2], rbTo[0], rbTo[2]}) rb->setEnabled(avg);
        rbFrom[1]->setChecked(true);
        rbTo[1]->setChecked(true);
    }
    CallWhenShown(this, OnShown);
}

void TCopyMatlFromToFrm::CopyMaterial() {
    // Reset first, so a group with no button checked is seen as undefined and does not keep the
    // kind of an earlier OK. OK then does nothing.
    FCopyFromOption->SetFileType(ftUndefined);
    FCopyToOption->SetFileType(ftUndefined);
    for (size_t i = 0; i < Kinds().size(); ++i) {
        if (rbFrom[i]->isChecked()) FCopyFromOption->SetFileType(Kinds()[i]);
        if (rbTo[i]->isChecked()) FCopyToOption->SetFileType(Kinds()[i]);
    }
    if (FCopyFromOption->FileType() == ftUndefined || FCopyToOption->FileType() == ftUndefined) return;
    TCopyMaterialFrm frm(this);
    frm.pCopyFromOption = FCopyFromOption.get();
    frm.pCopyToOption = FCopyToOption.get();
    // With another result this dialog stays open, ready for a different pair of kinds.
    if (frm.exec() == QDialog::Accepted) done(QDialog::Accepted);
}
