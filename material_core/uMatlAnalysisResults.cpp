/*
 * Builds a modal dialog that shows the figures of one material's analysis and asks for the
 * percentage range a report is to cover. ShowAnalysisResults hands the entry to Fill, which keeps
 * a copy and sets the controls, and then runs the dialog. OK leads to btnOKClick, which checks the
 * two boxes and moves the range and the displayed texts into RptResults for the caller to read.
 * ViewRejects depends on RptResults.iDrop, which none of these methods sets, so its value has to
 * come from outside.
 */
#include "uMatlAnalysisResults.h"

#include "config/uDirectTuq.h"
#include "forms/uFormUtils.h"
#include "config/uZynCommon.h"
#include "config/uZynIni.h"
#include "platform/Dialogs.h"
#include "util/uJxUtils.h"

#include <QAction>
#include <QDoubleValidator>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The user cannot type into such a box, but setText still fills it from code and its text can be
// selected and copied.
QLineEdit* readOnly(QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setReadOnly(true);
    return e;
}

} // namespace

TMatlAnalysisResultsFrm::TMatlAnalysisResultsFrm(QWidget* AOwner) : QDialog(AOwner) {
    setObjectName(QStringLiteral("MatlAnalysisResultsFrm"));
    setWindowTitle(QStringLiteral("Material Analysis"));
    setModal(true);

    auto* menu = new QMenuBar(this);
    mnuViewRejects = menu->addAction(QStringLiteral("F4-View Rejects"));
    mnuViewRejects->setShortcut(QKeySequence(Qt::Key_F4));
    // The action belongs to the dialog as well as to the menu bar, so F4 is tied to the whole
    // window.
    addAction(mnuViewRejects);
    connect(mnuViewRejects, &QAction::triggered, this, [this] { ViewRejects(); });

    edMatl = readOnly(this);
    lblLot = new QLabel(this);
    edLot = readOnly(this);
    edGradeCandidateCnt = readOnly(this);
    edTotGradeCnt = readOnly(this);
    lblAorgDesc1 = new QLabel(this);
    edDate = readOnly(this);
    edGradePerc = readOnly(this);
    lblAorgDesc2 = new QLabel(this);
    edDaysNotUsedCnt = readOnly(this);
    lblRangeStmt = new QLabel(this);
    edLowPerc = new QLineEdit(this);
    edHighPerc = new QLineEdit(this);
    for (QLineEdit* e : {edLowPerc, edHighPerc})
        e->setAlignment(Qt::AlignRight);

    auto* grid = new QGridLayout;
    // The row counter advances with the last widget of each grid row, so a widget added to a row
    // must go before the call that holds row++.
    int row = 0;
    grid->addWidget(new QLabel(QStringLiteral("Material:"), this), row, 0);
    grid->addWidget(edMatl, row, 1);
    grid->addWidget(lblLot, row, 2);
    grid->addWidget(edLot, row++, 3);
    grid->addWidget(new QLabel(QStringLiteral("This Material is a Candidate for "), this), row, 0);
    grid->addWidget(edGradeCandidateCnt, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("of the"), this), row, 2);
    grid->addWidget(edTotGradeCnt, row++, 3);
    grid->addWidget(lblAorgDesc1, row, 0);
    grid->addWidget(new QLabel(QStringLiteral("that exist as of"), this), row, 2);
    grid->addWidget(edDate, row++, 3);
    grid->addWidget(new QLabel(QStringLiteral("This represents"), this), row, 0);
    grid->addWidget(edGradePerc, row, 1);
    grid->addWidget(lblAorgDesc2, row++, 2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("The Material has not been used for "), this), row, 0);
    grid->addWidget(edDaysNotUsedCnt, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("day(s)"), this), row++, 2);
    grid->addWidget(lblRangeStmt, row++, 0, 1, 4);

    auto* range = new QGroupBox(QStringLiteral("Enter the Percentage Range to Review"), this);
    auto* rl = new QHBoxLayout(range);
    rl->addWidget(edLowPerc);
    rl->addWidget(new QLabel(QStringLiteral("to"), range));
    rl->addWidget(edHighPerc);

    const TOkCancelRow foot = MakeOkCancelRow(this, QStringLiteral("OK"), QStringLiteral("Cancel"));
    btnOK = foot.ok;
    btnCancel = foot.cancel;
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    QHBoxLayout* buttons = foot.layout;

    auto* top = new QVBoxLayout(this);
    top->setMenuBar(menu);
    top->addLayout(grid);
    top->addWidget(range);
    top->addLayout(buttons);
}

void TMatlAnalysisResultsFrm::Fill(const TGradeCandidates& c) {
    FGradeCandidates = c;
    const QString aorg = Trim(DirectTuq.Aorg());
    // Only the lower bound loses its sign: a From of -12.5 is shown and offered as 12.50, while To
    // is taken as it stands.
    const double lo = std::fabs(double(c.gc_UsabilityFrom));
    const double hi = double(c.gc_UsabilityTo);
    edMatl->setText(c.gc_MaterialName);
    lblLot->setText(Trim(DirectTuq.Bin()) + QStringLiteral(" No: "));
    edLot->setText(c.gc_MaterialLot);
    edGradeCandidateCnt->setText(QString::number(c.gc_AvailGradeCandidates));
    edTotGradeCnt->setText(QString::number(c.gc_TotGradeCandidates));
    lblAorgDesc1->setText(aorg + QStringLiteral("(s)"));
    edDate->setText(c.gc_Date);
    edGradePerc->setText(QString::number(c.gc_GradePerc, 'f', 2));
    lblAorgDesc2->setText(QStringLiteral("% of your ") + aorg + QStringLiteral("s."));
    // A count of -1 marks a material with no use on record; 0 is an ordinary count and shows as
    // "0".
    edDaysNotUsedCnt->setText(c.gc_DaysNotUsed == -1 ? QStringLiteral("Never") : QString::number(c.gc_DaysNotUsed));
    // The doubled percent signs print one each, so bounds of 12.5 and 80 read "from 12.50% to
    // 80.00%".
    lblRangeStmt->setText(QString::asprintf("Percentage of Usability ranges from %3.2f%% to %3.2f%%", lo, hi));
    for (QLineEdit* e : {edLowPerc, edHighPerc}) {
        // Dropping the sign can leave lo above hi (From -40 and To 25 give 40 and 25), so the
        // validator gets the two in ascending order, here 25 to 40. The edit box is its parent and
        // frees it.
        auto* v = new QDoubleValidator(std::min(lo, hi), std::max(lo, hi), 2, e);
        v->setNotation(QDoubleValidator::StandardNotation);
        v->setLocale(QLocale::c());
        e->setValidator(v);
    }
    edLowPerc->setText(QString::number(lo, 'f', 2));
    edHighPerc->setText(QString::number(hi, 'f', 2));
}

std::function<void(TMatlAnalysisResultsFrm&)> TMatlAnalysisResultsFrm::OnShown;

bool TMatlAnalysisResultsFrm::ShowAnalysisResults(const TGradeCandidates& candidates) {
    Fill(candidates);
    // The zero timer is queued before exec blocks and fires from the dialog's own event loop, so
    // the hook meets a running window. Called directly, it would run before the window is up.
    if (OnShown) QTimer::singleShot(0, this, [this] { OnShown(*this); });
    return exec() == QDialog::Accepted;
}

void TMatlAnalysisResultsFrm::btnOKClick() {
    bool okLow = false, okHigh = false;
    const double low = Trim(edLowPerc->text()).toDouble(&okLow);
    const double high = Trim(edHighPerc->text()).toDouble(&okHigh);
    // An empty box fails the conversion too, so OK then leaves the dialog open without a message.
    if (!okLow || !okHigh) return;
    if (high < low) {
        platform::dialogs().message(QStringLiteral("Enter a valid Percentage Range. (low to high)"),
                                    platform::MsgKind::Information);
        return;
    }
    // Nothing is stored until both checks have passed, so after Cancel or a refused range
    // RptResults keeps its earlier contents. Equal bounds pass, giving a range of a single
    // percentage.
    RptResults.RptStart = low;
    RptResults.RptEnd = high;
    RptResults.lblMaterialCaption = QStringLiteral("Material:");
    RptResults.edMatlText = edMatl->text();
    RptResults.lblLotCaption = lblLot->text();
    RptResults.edLotText = edLot->text();
    RptResults.edGradeCandidateCntText = edGradeCandidateCnt->text();
    RptResults.edTotGradeCntText = edTotGradeCnt->text();
    RptResults.lblAorgDesc1Caption = lblAorgDesc1->text();
    RptResults.edGradePercText = edGradePerc->text();
    RptResults.lblAorgDesc2Caption = lblAorgDesc2->text();
    accept();
}

void TMatlAnalysisResultsFrm::ViewRejects() {
    if (RptResults.iDrop <= 0) {
        platform::dialogs().message(QStringLiteral("No Grades were rejected"), platform::MsgKind::Information);
        return;
    }
    const QString home = IncludeTrailingPathDelimiter(ZynIni.HomeDir());
    const QString copy = home + QStringLiteral("spool.out");
    // QFile::copy refuses to overwrite an existing file, so the copy from an earlier view must go
    // first. When there is none, remove just returns false, which does not matter here.
    QFile::remove(copy);
    if (!QFile::copy(home + QStringLiteral("mgap.tmp"), copy)) {
        platform::dialogs().message(QStringLiteral("Error writing %1.").arg(copy), platform::MsgKind::Error);
        return;
    }
    OpenAsTextFile(copy);
}
