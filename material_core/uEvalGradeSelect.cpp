/*
 * Loads the grade codes and wires the controls when built, then passes the chosen material to the
 * sort engine on first show and starts its analysis on OK. The caller has to set pEditOptions,
 * pMaterial and pLot before showing the dialog, because Prepare reads them once. The grade list
 * serves both choices: it is handed to the engine whole, and a single typed code is checked
 * against it first.
 */
#include "uEvalGradeSelect.h"

#include "config/uDirectTuq.h"
#include "forms/uFormUtils.h"
#include "config/uZynCommon.h"
#include "config/uZynIni.h"
#include "platform/Dialogs.h"
#include "records/uGrdPtrTuq.h"
#include "uLookupList.h"
#include "util/uJxUtils.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

TEvalGradeSelectFrm::TEvalGradeSelectFrm(QWidget* AOwner)
    : QDialog(AOwner), FGdDatcSort(std::make_unique<TGdDatcSort>()) {
    setObjectName(QStringLiteral("EvalGradeSelectFrm"));
    setWindowTitle(QStringLiteral("Material Usability"));
    setModal(true);

    GrdPtrTuqs.Execute(IncludeTrailingPathDelimiter(ZynIni.HomeDir()) + QStringLiteral("grdptr.tuq"), true);
    for (int i = 0; i < GrdPtrTuqs.Count(); ++i) {
        const TGrdPtrTuq* p = GrdPtrTuqs.GetGrdPtrTuq(i);
        // Entries skipped here are also unknown to btnOKClick, so the code of a deleted grade is
        // refused there unless a live entry has it too.
        if (p->Deleted() || Trim(p->grd_ptr_code()).isEmpty()) continue;
        FGradeList << TrimRight(p->grd_ptr_code());
    }

    auto* menu = new QMenuBar(this);
    mnuList = menu->addAction(QStringLiteral("F2-List"));
    mnuList->setShortcut(QKeySequence(Qt::Key_F2));
    addAction(mnuList);
    connect(mnuList, &QAction::triggered, this, [this] { LookupGrade(); });

    rgEvaluate = new QGroupBox(QStringLiteral("Evaluate Material against : "), this);
    rbOneGrade = new QRadioButton(QStringLiteral("One Grade"), rgEvaluate);
    rbAllGrades = new QRadioButton(QStringLiteral("All Grade(s)"), rgEvaluate);
    auto* rl = new QVBoxLayout(rgEvaluate);
    rl->addWidget(rbOneGrade);
    rl->addWidget(rbAllGrades);
    rbAllGrades->setChecked(true);
    edGrade = new QLineEdit(this);
    edGrade->setMaxLength(10);
    edGrade->setEnabled(false);
    // Reacts only to switching on; going back to all grades leaves the edit enabled, and OK then
    // ignores its text.
    connect(rbOneGrade, &QRadioButton::toggled, this, [this](bool on) {
        if (!on) return;
        edGrade->setEnabled(true);
        edGrade->selectAll();
        edGrade->setFocus();
    });

    const TOkCancelRow row = MakeOkCancelRow(this, QStringLiteral("OK"), QStringLiteral("Cancel"));
    btnOK = row.ok;
    btnCancel = row.cancel;
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    QHBoxLayout* buttons = row.layout;

    auto* top = new QVBoxLayout(this);
    top->setMenuBar(menu);
    top->addWidget(rgEvaluate);
    top->addWidget(edGrade);
    top->addLayout(buttons);
}

TEvalGradeSelectFrm::~TEvalGradeSelectFrm() = default;

void TEvalGradeSelectFrm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A dialog can be shown more than once; the flag keeps the engine from being prepared again,
    // also when Prepare was called directly beforehand.
    if (!FPrepared) Prepare();
}

void TEvalGradeSelectFrm::Prepare() {
    FPrepared = true;
    rbAllGrades->setText(QStringLiteral("All ") + Trim(DirectTuq.Aorg()) + QStringLiteral("(s)"));
    FGdDatcSort->pEditOptions = pEditOptions;
    FGdDatcSort->MGap(pMaterial, pLot);
}

void TEvalGradeSelectFrm::LookupGrade() {
    TfLookupList lookup(this);
    // The text goes in before the button is checked, so that the toggle handler selects the new
    // code. If One Grade was already checked, no toggle fires and the focus stays put.
    edGrade->setText(lookup.LookupData(2, edGrade->text()));
    rbOneGrade->setChecked(true);
}

void TEvalGradeSelectFrm::btnOKClick() {
    if (rbAllGrades->isChecked()) {
        FGdDatcSort->DoAnalysis(FGradeList, QStringLiteral("a"), QString());
    } else {
        const QString code = TrimRight(edGrade->text());
        // Both sides have lost their trailing blanks, so "A1  " on file matches a typed "A1".
        // Listed codes are never blank, so an empty edit is refused.
        const bool known = std::any_of(FGradeList.begin(), FGradeList.end(),
                                       [&](const QString& g) { return IsSameText(g, code); });
        if (!known) {
            platform::dialogs().message(QStringLiteral("Enter a Valid Code"), platform::MsgKind::Warning);
            edGrade->selectAll();
            edGrade->setFocus();
            // Leaving before accept() keeps the dialog open for another try.
            return;
        }
        FGdDatcSort->DoAnalysis(FGradeList, QStringLiteral("o"), code);
    }
    accept();
}
