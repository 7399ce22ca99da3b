/*
 * Checks a pair of grade codes, adds a copy of one grade under the other code to the grade files,
 * and drives the window in which a user does this repeatedly. btnAddClick first tests the typed
 * codes against the grades in memory (GrdDatTuqs), so a refusal found there never starts a file
 * update. CopyGrade then repeats the lookups inside the UpdateGrades callback, on the grades as
 * they are on file, because memory may be behind them. The callback's answer, Write or Refuse,
 * decides whether the files change, and only a Saved outcome lets the window count the copy and
 * clear its edits.
 */
#include "uGradeCopy.h"

#include "config/uZynCommon.h"
#include "config/uZynIni.h"
#include "messages/uZynUtils.h"
#include "platform/Dialogs.h"
#include "records/uGrdDatTuq.h"
#include "records/uGrdPtrTuq.h"
#include "records/uLicenseTuq.h"
#include "uGetGrade.h"
#include "uGradeUpdate.h"
#include "uMain.h"
#include "udmHelpKludge.h"
#include "util/uJxUtils.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

// ---- the decisions ----

TCopyRefusal GradeCopyRefusal(const TGrdDatTuqs& grades, const QString& Existing, const QString& New) {
    // The order of the tests decides which single message the user sees: with both codes blank it
    // is ExistingBlank, and the new code is not looked at until the existing one has been found.
    const QString E = Existing.trimmed();
    const QString N = New.trimmed();
    if (E.isEmpty()) return TCopyRefusal::ExistingBlank;
    if (!grades.GetGrdDatByCode(E, TGrdCodeLookup::SkipDeleted)) return TCopyRefusal::ExistingMissing;
    if (N.isEmpty()) return TCopyRefusal::NewBlank;
    // A reserved character would break the "|"-separated sorted grade list and the exchange
    // files, as the edit form's code cell knows.
    if (!HasNoReservedChars(N)) return TCopyRefusal::NewReserved;
    // This also stops a copy of a grade onto itself: E was found above, so the same code in N,
    // even in other letter case, is found here and gives NewExists.
    if (grades.GetGrdDatByCode(N, TGrdCodeLookup::SkipDeleted)) return TCopyRefusal::NewExists;
    return TCopyRefusal::None;
}

// There is no default label, so a compiler with switch warnings on points out a new TCopyRefusal
// value that has no case here.
void ShowCopyRefusal(TCopyRefusal r) {
    switch (r) {
    case TCopyRefusal::ExistingBlank:
        platform::ShowMessage(FixMsg(QStringLiteral("Existing ggggg Code is Blank."), true));
        break;
    case TCopyRefusal::ExistingMissing:
        ZynErr(6, QStringLiteral("1"));
        break;
    case TCopyRefusal::NewBlank:
        platform::ShowMessage(FixMsg(QStringLiteral("New ggggg Code is Blank."), true));
        break;
    case TCopyRefusal::NewReserved:
        ZynErr(69, QStringLiteral("3"));
        break;
    case TCopyRefusal::NewExists:
        platform::ShowMessage(QStringLiteral("New Record already exists."));
        break;
    case TCopyRefusal::None:
        break;
    }
}

// Uses the computer's local date. Year 2031, month 4, day 9 gives 20310000 + 400 + 9 = 20310409,
// so a later day is always a greater number.
qint32 TodayYmd() {
    const QDate d = QDate::currentDate();
    return d.year() * 10000 + d.month() * 100 + d.day();
}

void CopyGradeFields(TGrdDatTuq& target, const TGrdDatTuq& source, const QString& N, qint32 Today,
                     const QString& Plate) {
    // Assign must come first, as it would overwrite anything set before it. The plate has to
    // differ from the source's, because the change report finds a grade's history file by its
    // plate and two grades with one plate would share that file.
    target.Assign(source);
    target.SetGcode(N);
    target.SetDcr(Today);
    target.SetDch(Today);
    target.SetChg_Count(0);
    target.SetGrname(QStringLiteral(" "));
    target.SetVesk_Grade_Name(QStringLiteral(" "));
    target.SetGrd_License(Plate);
}

bool CopyGrade(const QString& E, const QString& N, const QString& HomeDir) {
    const QString source = E.trimmed();
    const QString code = N.trimmed();
    // Under the grade files' lock, on the grades as they are on file: the source is found
    // again by code, and a new code another program took meanwhile is refused, never
    // written over. The plate is drawn only for a copy that is made.
    const auto outcome = gradeupdate::UpdateGrades(HomeDir, [&](gradeupdate::TGradeFiles& files) {
        // The search runs in files.grades, not in GrdDatTuqs, so from points to the record as it
        // stands on file. It is used only inside this callback.
        const TGrdDatTuq* from = files.grades.GetGrdDatByCode(source, TGrdCodeLookup::SkipDeleted);
        if (!from) {
            platform::dialogs().message(gradeupdate::GradesGoneMessage({source}), platform::MsgKind::Warning);
            return gradeupdate::TApplied::Refuse;
        }
        if (files.grades.GetGrdDatByCode(code, TGrdCodeLookup::SkipDeleted)) {
            platform::dialogs().message(gradeupdate::GradeCodeTakenMessage(code), platform::MsgKind::Warning);
            return gradeupdate::TApplied::Refuse;
        }
        TGrdDatTuq* target = files.grades.Add(); // items never move: from stays valid
        CopyGradeFields(*target, *from, code, TodayYmd(), LicTuq.GetNextLic());
        return gradeupdate::TApplied::Write;
    });
    // Memory takes what the files hold: the copy after a good write (the update read them
    // again), the others' grades after a refusal, the old grades after a failed write.
    if (outcome != gradeupdate::TOutcome::Saved) {
        // The grades are loaded before the main window's sorted list, so that the list is built
        // from what was just read. Without a main window only the grades are loaded.
        gradeupdate::LoadGradePair(HomeDir);
        if (fMain) fMain->LoadSortedGrades();
    }
    return outcome == gradeupdate::TOutcome::Saved;
}

// ---- the window ----

TfGradeCopy::TfGradeCopy(QWidget* parent)
    : TSmallDialog(parent, QStringLiteral("Copy Existing Grade"), QStringLiteral("Copy_Grade"), 300) {
    setObjectName(QStringLiteral("fGradeCopy"));
    mnuF1 = new QAction(QStringLiteral("F1-Help"), this);
    mnuF1->setShortcut(QKeySequence(Qt::Key_F1));
    mnuF2 = new QAction(QStringLiteral("F2-View"), this);
    mnuF2->setShortcut(QKeySequence(Qt::Key_F2));
    mnuMain->insertAction(mnuAbout, mnuF1);
    mnuMain->insertAction(mnuAbout, mnuF2);
    addAction(mnuF1);
    addAction(mnuF2);
    connect(mnuF1, &QAction::triggered, this, &TfGradeCopy::mnuF1Click);
    connect(mnuF2, &QAction::triggered, this, &TfGradeCopy::mnuF2Click);
    // "<Esc>-Cancel" leaves with OK: the copies made stay.
    disconnect(mnuCancel, nullptr, this, nullptr);
    connect(mnuCancel, &QAction::triggered, this, &QDialog::accept);

    auto* g = new QGridLayout;
    eExistingName = new QLineEdit(this);
    eExistingName->setObjectName(QStringLiteral("eExistingName"));
    // Ten characters is also the width of the grade code in a change log line (positions 26 to
    // 35).
    eExistingName->setMaxLength(10);
    eNewName = new QLineEdit(this);
    eNewName->setObjectName(QStringLiteral("eNewName"));
    eNewName->setMaxLength(10);
    HighlightWhileFocused(eExistingName);
    HighlightWhileFocused(eNewName);
    auto* l1 = new QLabel(QStringLiteral("Existing Grade Code"), this);
    auto* l2 = new QLabel(QStringLiteral("New Grade Code"), this);
    l1->setBuddy(eExistingName);
    l2->setBuddy(eNewName);
    lblTotalRecords = new QLabel(QStringLiteral("0"), this);
    lblTotalRecords->setObjectName(QStringLiteral("lblTotalRecords"));
    g->addWidget(l1, 0, 0);
    g->addWidget(eExistingName, 0, 1);
    g->addWidget(l2, 1, 0);
    g->addWidget(eNewName, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Total Records Added ="), this), 2, 0);
    g->addWidget(lblTotalRecords, 2, 1);
    body->addLayout(g);
    AddOkCancel(QStringLiteral("Add"));
    btnAdd = btnOk;
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    // AddOkCancel has tied this button to accept, which would close the window at the first click.
    // Only the connections to this dialog are cut, and Cancel keeps its own.
    disconnect(btnAdd, nullptr, this, nullptr);
    connect(btnAdd, &QPushButton::clicked, this, &TfGradeCopy::btnAddClick);
    setTabOrder(eExistingName, eNewName);
    eExistingName->setFocus();
}

int TfGradeCopy::TotalRecords() const {
    // The label is the counter itself: btnAddClick reads the number back from its text and writes
    // it plus one, so the text must stay a plain number.
    return lblTotalRecords->text().toInt();
}

void TfGradeCopy::btnAddClick() {
    const QString E = eExistingName->text().trimmed();
    const QString N = eNewName->text().trimmed();
    const TCopyRefusal r = GradeCopyRefusal(GrdDatTuqs, E, N);
    if (r != TCopyRefusal::None) {
        ShowCopyRefusal(r);
        return;
    }
    // A failed write has said so already; nothing counts and the typed codes stay.
    if (!CopyGrade(E, N, ZynIni.HomeDir())) return;
    platform::ShowMessage(QStringLiteral("Record Added. Press <OK> to continue"));
    lblTotalRecords->setText(QString::number(TotalRecords() + 1));
    eExistingName->clear();
    eNewName->clear();
    eExistingName->setFocus();
}

void TfGradeCopy::mnuF2Click() {
    QWidget* f = QApplication::focusWidget();
    // Only the two code edits can receive a grade. With the focus anywhere else F2 does nothing,
    // since there would be no telling which code is meant.
    QLineEdit* edit = f == eExistingName ? eExistingName : (f == eNewName ? eNewName : nullptr);
    if (!edit) return;
    // A false return leaves the edit as typed. The choice comes back in the shared GetGradeResult,
    // so it is taken over at once.
    if (!GetGrade(QStringLiteral("d"), edit->text())) return;
    cGrdCode = GetGradeResult.Selected;
    edit->setText(cGrdCode.trimmed());
    edit->setFocus();
}

void TfGradeCopy::mnuF1Click() {
    if (dmHelpKludge) dmHelpKludge->Help(15, QStringLiteral("b"));
}

void RegisterCopyGradeHandler() {
    TfMain::SetTargetHandler(TCommandTarget::CopyGrade, [](TfMain& main) {
        // A new window for each command, gone when exec returns, so the count of added records
        // starts at 0 every time.
        TfGradeCopy f(&main);
        f.exec();
    });
}
