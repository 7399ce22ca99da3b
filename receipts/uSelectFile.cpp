/*
 * A small modal dialog that turns a button click into a file kind written to the caller's options.
 * The caller sets pEditOptions and MatlFileType before showing it, and reads the result from the
 * dialog's accept or reject. Captions are filled in on each show, not in the constructor.
 */
#include "uSelectFile.h"

#include "config/uZynComTuq.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

std::function<void(TSelectFileFrm&)> TSelectFileFrm::OnShown;

// The ampersand marks the Alt key letter: V here, and the first letter of the site's word in the
// material caption.
QString TSelectFileFrm::AverageCaption(const QString& FileWord) {
    return QStringLiteral("A&verage ") + FileWord;
}

QString TSelectFileFrm::MaterialCaption(const QString& MatWord, const QString& FileWord) {
    return QStringLiteral("&") + MatWord + QLatin1Char(' ') + FileWord;
}

TSelectFileFrm::TSelectFileFrm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SelectFileFrm"));
    setWindowTitle(QStringLiteral("Select the File to View"));
    auto* v = new QVBoxLayout(this);
    gbFiles = new QGroupBox(QStringLiteral("Select the File to Display"), this);
    auto* g = new QVBoxLayout(gbFiles);
    btnAverage = new QPushButton(gbFiles);
    btnAverage->setObjectName(QStringLiteral("btnAverage"));
    btnMaterial = new QPushButton(gbFiles);
    btnMaterial->setObjectName(QStringLiteral("btnMaterial"));
    g->addWidget(btnAverage);
    g->addWidget(btnMaterial);
    v->addWidget(gbFiles);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    v->addWidget(btnCancel, 0, Qt::AlignHCenter);
    connect(btnAverage, &QPushButton::clicked, this, &TSelectFileFrm::btnAverageClick);
    connect(btnMaterial, &QPushButton::clicked, this, &TSelectFileFrm::btnMaterialClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TSelectFileFrm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    const QString fileWord = ZynComTuq.VarByVarCodeDef(QStringLiteral("f"), QStringLiteral("File")).trimmed();
    const QString matWord =
        ZynComTuq.VarByVarCodeDef(QStringLiteral("m"), QStringLiteral("Material")).trimmed();
    btnAverage->setText(AverageCaption(fileWord));
    btnMaterial->setText(MaterialCaption(matWord, fileWord));
    // Focus on this button makes Enter choose the material file.
    btnMaterial->setFocus();
    if (OnShown)
        QTimer::singleShot(0, this, [this] {
            if (OnShown) OnShown(*this);
        });
}

void TSelectFileFrm::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TSelectFileFrm::btnAverageClick() {
    // The kind is set before accept() so that it is in place when the modal call returns. Without
    // options the dialog still closes as accepted and changes nothing.
    if (pEditOptions) pEditOptions->SetFileType(ftAverageMaterial);
    accept();
}

void TSelectFileFrm::btnMaterialClick() {
    if (pEditOptions) pEditOptions->SetFileType(MatlFileType);
    accept();
}
