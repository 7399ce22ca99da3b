/*
 * Builds the grade editor's small modal dialogs on one frame, TSmallDialog, together with the
 * radio group and the focus colouring they share. A dialog's constructor puts its controls into
 * body and then adds one of two button rows, which creates btnOk and btnCancel and ties them to
 * accept and reject. An Execute method presets the choices, runs the window and returns true only
 * when it was accepted. Choices are handed over as zero-based positions in the option lists or,
 * for the stage choice, as a three-character string, so the order of a list is part of its
 * meaning.
 */
#include "uGradeDialogs.h"

#include <algorithm>

#include "forms/uFormUtils.h"
#include "forms/uZynUtilsLite.h"
#include "messages/iProgData.h"
#include "messages/uZynUtils.h"
#include "uGetTEditCode.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// A QPointer turns null by itself when the dialog is destroyed, so a test for null tells whether
// the window still exists.
QPointer<TfrmPullSpc> frmPullSpc;

// ---- focus colour ----

QColor FocusColour() {
    // Stored as 11200750 (hexadecimal AAE8EE): blue AA, green E8, red EE.
    const int c = 11200750;
    // The lowest byte is red, while QColor takes red first, so the bytes are picked from the low
    // end upwards: red 238, green 232, blue 170.
    return QColor(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff);
}

namespace {
// Swaps the background of the widget it watches as the focus comes and goes. The cast to QWidget
// relies on the filter being installed on widgets only, as HighlightWhileFocused does.
class FocusHighlighter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
            auto* w = static_cast<QWidget*>(o);
            QPalette p = w->palette();
            p.setColor(QPalette::Base, e->type() == QEvent::FocusIn ? FocusColour() : QColor(Qt::white));
            w->setPalette(p);
        }
        // False passes the event on. Returning true would keep the focus change from the edit
        // itself, and its cursor and selection would no longer follow.
        return false;
    }
};
} // namespace

void HighlightWhileFocused(QWidget* edit) {
    if (!edit) return;
    // The edit is the filter's parent, so the filter is deleted with it and needs no other owner.
    edit->installEventFilter(new FocusHighlighter(edit));
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, Qt::white);
    edit->setPalette(p);
}

// ---- radio group ----

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, int columns, QWidget* parent)
    : QGroupBox(caption, parent), m_group(new QButtonGroup(this)), m_columns(std::max(columns, 1)) {
    // The grid has to exist before SetItems runs, because SetItems casts layout() to it without a
    // test.
    new QGridLayout(this);
    // Moving the choice toggles two buttons, the old one off and the new one on. Passing on only
    // the second gives one Changed per move, with the new index.
    connect(m_group, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on) Q_EMIT Changed(id);
    });
    SetItems(items);
}

void TRadioGroup::SetItems(const QStringList& items) {
    // buttons() returns a list of its own, so removing from the group inside the loop is harmless
    // to the iteration. Afterwards nothing is checked, and ItemIndex gives -1 until SetItemIndex
    // or the user picks a button.
    for (QAbstractButton* b : m_group->buttons()) {
        m_group->removeButton(b);
        delete b;
    }
    auto* g = static_cast<QGridLayout*>(layout());
    // Rounded up, so that a last, partly filled column still fits. The 18 change options in 2
    // columns give (18 + 1) / 2 = 9 rows, and item 9 goes to row 0 of column 1.
    const int rows = int((items.size() + m_columns - 1) / m_columns);
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items.at(i), this);
        m_group->addButton(b, i);
        // Column by column, as a radio group fills its columns.
        g->addWidget(b, rows > 0 ? i % rows : 0, rows > 0 ? i / rows : 0);
    }
}

QStringList TRadioGroup::Items() const {
    QStringList l;
    for (QAbstractButton* b : m_group->buttons())
        l << b->text();
    return l;
}

int TRadioGroup::ItemIndex() const {
    return m_group->checkedId();
}

void TRadioGroup::SetItemIndex(int i) {
    // An index without a button is ignored and the present choice stays, so -1 does not clear the
    // group. Choosing the button that is already checked sends no Changed.
    if (QAbstractButton* b = m_group->button(i)) b->setChecked(true);
}

QList<QAbstractButton*> TRadioGroup::Buttons() const {
    return m_group->buttons();
}

// ---- the shared frame ----

TSmallDialog::TSmallDialog(QWidget* parent, const QString& caption, const QString& topic, int mapId)
    : QDialog(parent), m_topic(topic), m_mapId(mapId) {
    setWindowTitle(caption);
    setModal(true);
    auto* v = new QVBoxLayout(this);
    mnuMain = new QMenuBar(this);
    mnuAbout = mnuMain->addAction(QStringLiteral("About"), this,
                                  [this] { ShowHlp(Prog.HelpFile, m_topic, m_mapId); });
    mnuCancel = mnuMain->addAction(QStringLiteral("<Esc>-Cancel"), this, &QDialog::reject);
    v->setMenuBar(mnuMain);
    body = new QVBoxLayout;
    // The stretch of 1 gives spare height to body, and the button row added to the outer layout
    // later stays below it.
    v->addLayout(body, 1);
}

// Makes the Exit and Proceed pair in a group box that no layout manages: only pnlFooter goes into
// the dialog's layout. LayoutFooter therefore has to place the box whenever the panel's size may
// have changed.
void TSmallDialog::AddProceedExitFooter() {
    pnlFooter = new QWidget(this);
    pnlFooter->setObjectName(QStringLiteral("pnlFooter"));
    pnlFooter->setMinimumHeight(44);
    gpbProceed = new QGroupBox(pnlFooter);
    gpbProceed->setObjectName(QStringLiteral("gpbProceed"));
    gpbProceed->setFixedHeight(40);
    btnCancel = new QPushButton(QStringLiteral("Exit"), gpbProceed);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    btnOk = new QPushButton(QStringLiteral("&Proceed"), gpbProceed);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    layout()->addWidget(pnlFooter);
}

void TSmallDialog::AddOkCancel(const QString& okText) {
    auto* row = new QHBoxLayout;
    btnOk = new QPushButton(okText, this);
    btnOk->setObjectName(QStringLiteral("btnOK"));
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    row->addStretch();
    row->addWidget(btnOk);
    row->addWidget(btnCancel);
    row->addStretch();
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TSmallDialog::LayoutFooter() {
    // Dialogs that took AddOkCancel have no footer panel, and their row is placed by its layout.
    if (!pnlFooter) return;
    // The pair is laid out first, since the centring below reads the group box's size.
    LayoutButtonPair(btnCancel, btnOk, gpbProceed);
    gpbProceed->move((pnlFooter->width() - gpbProceed->width()) / 2,
                     (pnlFooter->height() - gpbProceed->height()) / 2);
}

void TSmallDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    LayoutFooter();
}

void TSmallDialog::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    LayoutFooter();
}

void TSmallDialog::keyReleaseEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyReleaseEvent(e);
}

// ---- change-all option list ----

QStringList ChangeAllOptions() {
    // TfGradeChgAll returns the position in this list as the choice, 0 for all fields up to 17 for
    // the evaluation weight. A new entry anywhere but at the end shifts the numbers callers
    // receive.
    return {QStringLiteral("Change All Data Fields"),
            QStringLiteral("Aims"),
            QStringLiteral("Restrictions"),
            QStringLiteral("Company Specifications"),
            QStringLiteral("Comments"),
            QStringLiteral("Grade Code"),
            QStringLiteral("Standard Cost"),
            QStringLiteral("Family Name"),
            QStringLiteral("General Information"),
            QStringLiteral("Master Alloy Indicator"),
            QStringLiteral("Grade Name"),
            QStringLiteral("Account Number"),
            QStringLiteral("Balance Element"),
            QStringLiteral("Scrap Remelt Value"),
            QStringLiteral("Standard Base Weight"),
            QStringLiteral("Standard Yield"),
            QStringLiteral("Scrap Profile"),
            QStringLiteral("Evaluation Weight")};
}

TfGradeChgAll::TfGradeChgAll(QWidget* parent)
    : TSmallDialog(parent, QStringLiteral("Valid Change Options are:"), QStringLiteral("Change_Grade"), 270) {
    setObjectName(QStringLiteral("fGradeChgAll"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    rgChangeOption =
        new TRadioGroup(QStringLiteral("Select Change Option desired:"), ChangeAllOptions(), 2, this);
    rgChangeOption->setObjectName(QStringLiteral("rgChangeOption"));
    body->addWidget(rgChangeOption);
    AddProceedExitFooter();
    SetUniformForm(this);
}

bool TfGradeChgAll::Execute(int& iChoice) {
    rgChangeOption->SetItemIndex(0);
    // On cancel iChoice keeps the value the caller gave it.
    if (exec() != QDialog::Accepted) return false;
    iChoice = rgChangeOption->ItemIndex();
    return true;
}

// ---- stage choice ----

std::array<bool, 3> AskWhatEnabled(const QString& cAims) {
    // Each position stands for one stage and must hold its own letter: "C F" enables the first and
    // third box. A string of any other length than 3 enables all of them.
    if (cAims.size() != 3) return {true, true, true};
    return {cAims.at(0) == QLatin1Char('C'), cAims.at(1) == QLatin1Char('I'),
            cAims.at(2) == QLatin1Char('F')};
}

QString AskWhatToggle(const QString& cResult, int pos, bool checked) {
    // Padding or cutting to exactly three characters makes r[pos] valid for positions 0 to 2, even
    // from an empty string. From three blanks, checking position 1 gives " I ", and clearing it
    // gives three blanks again.
    QString r = cResult.leftJustified(3, QLatin1Char(' '), true);
    if (pos < 0 || pos > 2) return r;
    static const char letters[] = {'C', 'I', 'F'};
    r[pos] = checked ? QLatin1Char(letters[pos]) : QLatin1Char(' ');
    return r;
}

TfAskWhat::TfAskWhat(QWidget* parent)
    : TSmallDialog(parent, QStringLiteral("Select all the Tabs you wish access to:"),
                   QStringLiteral("Change_Grade"), 270) {
    setObjectName(QStringLiteral("fAskWhat"));
    gbValues = new QGroupBox(QStringLiteral("Select the Values you wish to Change"), this);
    gbValues->setObjectName(QStringLiteral("gbValues"));
    auto* g = new QVBoxLayout(gbValues);
    cbCharge = new QCheckBox(QStringLiteral("Charge"), gbValues);
    cbInt = new QCheckBox(QStringLiteral("Intermediate"), gbValues);
    cbFinal = new QCheckBox(QStringLiteral("Final"), gbValues);
    QCheckBox* const boxes[] = {cbCharge, cbInt, cbFinal};
    for (int i = 0; i < 3; ++i) {
        g->addWidget(boxes[i]);
        // The handler uses btnOk, which AddProceedExitFooter creates only further down. That works
        // because no box is toggled before then.
        connect(boxes[i], &QCheckBox::toggled, this, [this, i](bool on) {
            cResult = AskWhatToggle(cResult, i, on);
            btnOk->setEnabled(!cResult.trimmed().isEmpty());
        });
    }
    body->addWidget(gbValues);
    AddProceedExitFooter();
    cbCharge->setChecked(false);
    cbInt->setChecked(false);
    cbFinal->setChecked(false);
}

bool TfAskWhat::Execute(const QString& cAims) {
    // Clearing a box that was still checked from an earlier run fires its toggled handler, which
    // changes cResult and btnOk. Both are therefore reset only after this loop and just before the
    // window opens.
    for (QCheckBox* b : {cbCharge, cbInt, cbFinal}) {
        b->setChecked(false);
        b->setEnabled(true);
    }
    const std::array<bool, 3> on = AskWhatEnabled(cAims);
    cbCharge->setEnabled(on[0]);
    cbInt->setEnabled(on[1]);
    cbFinal->setEnabled(on[2]);
    cResult = QStringLiteral("   ");
    btnOk->setEnabled(false);
    return exec() == QDialog::Accepted;
}

void TfAskWhat::accept() {
    // Keeps the window open while no stage is chosen, whatever route leads to accept, in addition
    // to the disabled button.
    if (cResult.trimmed().isEmpty()) return;
    TSmallDialog::accept();
}

// ---- sweep target ----

TfUtil2::TfUtil2(QWidget* parent)
    : TSmallDialog(parent, QStringLiteral("Grade Editor Utilities"), QStringLiteral("Utilities"), 310) {
    setObjectName(QStringLiteral("fUtil2"));
    rgApplyTo = new TRadioGroup(
        QStringLiteral("Apply Restriction to:"),
        {FixMsg(QStringLiteral("All ggggg s"), true), FixMsg(QStringLiteral("Family of ggggg s"), true)}, 1,
        this);
    rgApplyTo->setObjectName(QStringLiteral("rgApplyTo"));
    rgResType =
        new TRadioGroup(QStringLiteral("Which Restrictions do you want to change?"),
                        {QStringLiteral("Charge Restrictions"), QStringLiteral("Intermediate Restrictions"),
                         QStringLiteral("Final Restrictions"), QStringLiteral("All Restrictions")},
                        1, this);
    rgResType->setObjectName(QStringLiteral("rgResType"));
    body->addWidget(rgApplyTo);
    body->addWidget(rgResType);
    AddOkCancel();
}

bool TfUtil2::Execute(bool lAim) {
    if (lAim) {
        rgApplyTo->setTitle(QStringLiteral("Apply Aim to:"));
        rgResType->setTitle(QStringLiteral("Which Aims do you want to change?"));
        // The new list has as many entries as the restriction list, but the last position now
        // means the company specifications instead of all restrictions. The rebuilt group has no
        // choice, so the index is set after it.
        rgResType->SetItems({QStringLiteral("Charge Aims"), QStringLiteral("Intermediate Aims"),
                             QStringLiteral("Final Aims"), QStringLiteral("Company Specifications")});
    }
    rgApplyTo->SetItemIndex(0);
    rgResType->SetItemIndex(0);
    const bool ok = exec() == QDialog::Accepted;
    // Both are filled in after a cancel too, so the return value alone tells whether they count.
    iApply = rgApplyTo->ItemIndex();
    iWhich = rgResType->ItemIndex();
    return ok;
}

// ---- sweep confirmation ----

TfUtil3::TfUtil3(QWidget* parent)
    : TSmallDialog(parent, QStringLiteral("Apply Changes"), QStringLiteral("Apply_Changes"), 320) {
    setObjectName(QStringLiteral("fUtil3"));
    // Adding the action to the dialog as well as to the menu bar ties F10 to the window itself.
    mnuCancel->setShortcut(QKeySequence(Qt::Key_F10));
    addAction(mnuCancel);
    rgUpdateFiles = new TRadioGroup(
        QStringLiteral("Do you want to update your files?"),
        {QStringLiteral("Yes - Apply Changes"), QStringLiteral("No - Do not update files")}, 1, this);
    rgUpdateFiles->setObjectName(QStringLiteral("rgUpdateFiles"));
    rgVerify = new TRadioGroup(QStringLiteral("Do you want to verify each change?"),
                               {QStringLiteral("Yes - Verify each change"),
                                QStringLiteral("No - Apply changes without intervention")},
                               1, this);
    rgVerify->setObjectName(QStringLiteral("rgVerify"));
    // Index 0 is the "Yes" answer in both groups, so pressing OK at once means that files are
    // updated and each change is verified.
    rgUpdateFiles->SetItemIndex(0);
    rgVerify->SetItemIndex(0);
    body->addWidget(rgUpdateFiles);
    body->addWidget(rgVerify);
    AddOkCancel();
}

// ---- family prompt ----

TfAskFam::TfAskFam(QWidget* parent)
    : TSmallDialog(parent, QStringLiteral("Enter Grade Family Desired"), QStringLiteral("Utilities"), 310) {
    setObjectName(QStringLiteral("fAskFam"));
    mnuF2 = new QAction(QStringLiteral("F2-List"), this);
    mnuF2->setShortcut(QKeySequence(Qt::Key_F2));
    mnuMain->insertAction(mnuAbout, mnuF2);
    addAction(mnuF2);
    connect(mnuF2, &QAction::triggered, this, &TfAskFam::mnuF2Click);
    auto* row = new QHBoxLayout;
    auto* lbl = new QLabel(QStringLiteral("Family Name"), this);
    eFamily = new QLineEdit(this);
    eFamily->setObjectName(QStringLiteral("eFamily"));
    lbl->setBuddy(eFamily);
    HighlightWhileFocused(eFamily);
    row->addWidget(lbl);
    row->addWidget(eFamily, 1);
    body->addLayout(row);
    AddOkCancel();
}

void TfAskFam::mnuF2Click() {
    // The second call is made only when the first returns true, and the family is replaced only
    // when both do; otherwise the typed text stays.
    if (GetTEditCode(QStringLiteral("i"), QString(), QStringLiteral("f")) &&
        GetTEditCode(QStringLiteral("d"), QString(), QStringLiteral("f")))
        eFamily->setText(GetTEditCodeResult.Selected);
}

bool TfAskFam::Execute(QString& cFamily) {
    eFamily->setFocus();
    if (exec() != QDialog::Accepted) return false;
    // The text is handed over as typed, blanks included, and may be empty. After a cancel cFamily
    // is left alone.
    cFamily = eFamily->text();
    return true;
}

// ---- aims retrieval ----

QStringList PullSpcChoices(bool ShowComSpec) {
    QStringList l{QStringLiteral("Charge Aims"), QStringLiteral("Intermediate Aims"),
                  QStringLiteral("Final Aims")};
    // Appended last, so the three aims keep positions 0 to 2 with or without it, and 3 can occur
    // only when it is shown.
    if (ShowComSpec) l << QStringLiteral("Company Specifications");
    return l;
}

TfrmPullSpc::TfrmPullSpc(QWidget* parent)
    : TSmallDialog(parent, QStringLiteral("Retrieve Existing Aims"), QStringLiteral("Retrieve Aims"), 250) {
    setObjectName(QStringLiteral("frmPullSpc"));
    mnuAbout->setText(QStringLiteral("&About"));
    mnuManual = new QAction(QStringLiteral("&Reference Manual"), this);
    mnuMain->insertAction(mnuCancel, mnuManual);
    mnuCancel->setText(QStringLiteral("<Esc>-&Cancel"));
    body->addWidget(new QLabel(QStringLiteral("Which Aims do you wish to Retrieve?"), this));
    rgPullSpc = new TRadioGroup(QString(), PullSpcChoices(true), 1, this);
    rgPullSpc->setObjectName(QStringLiteral("rgPullSpc"));
    // Keeps iChoice in step with every pick, so the caller can read it once Execute has returned
    // true.
    connect(rgPullSpc, &TRadioGroup::Changed, this, [this](int i) { iChoice = i; });
    body->addWidget(rgPullSpc);
    AddProceedExitFooter();
    // Wide enough for the whole menu bar: no item is hidden behind its extension button.
    const QMargins m = layout()->contentsMargins();
    setMinimumWidth(std::max(minimumSizeHint().width(), mnuMain->sizeHint().width() + m.left() + m.right()));
}

bool TfrmPullSpc::Execute(bool ShowComSpec) {
    // The buttons are built anew for each run, which drops the previous choice, so the first entry
    // is selected again before iChoice is read.
    rgPullSpc->SetItems(PullSpcChoices(ShowComSpec));
    rgPullSpc->SetItemIndex(0);
    iChoice = rgPullSpc->ItemIndex();
    return exec() == QDialog::Accepted;
}
