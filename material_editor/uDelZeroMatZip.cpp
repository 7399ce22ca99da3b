/*
 * Collects the search conditions for deleting zero balance materials and starts the deletion
 * through the material grid. The radio buttons give one of four modes, ApplyMode enables the
 * fields that belong to it, and OKClick writes the conditions into the shared DelZeroFilter before
 * it makes the grid. The grid then either lets the user pick materials or deletes what it finds by
 * itself, and the materials it deleted go to the data module when a report is wanted. pEditOptions
 * has to be set before OK, which does nothing without it.
 */
#include "uDelZeroMatZip.h"

#include "dmFenro.h"
#include "forms/uAbout.h"
#include "forms/uFormUtils.h"
#include "messages/uZynUtils.h"
#include "platform/Dialogs.h"
#include "uFenroOptions.h"
#include "uLookupList.h"
#include "uMain.h"
#include "uMatlSelectorGrid.h"
#include "util/uJxUtils.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

std::function<void(TDeleteZeroBalMatZipFrm&)> TDeleteZeroBalMatZipFrm::OnShown;
std::function<void(TSelectMaterialsFrm&)> TDeleteZeroBalMatZipFrm::OnGridMade;

// Kept apart from the widgets so that the rule can be used without a window. A mode sets just its
// own flags; dztAll sets none and leaves the struct at its initial values.
TDelZeroControls DelZeroModeControls(TDelZeroFilterType mode) {
    TDelZeroControls c;
    switch (mode) {
    case dztSpecificFile: c.SpecificName = true; break;
    case dztUsedDate: c.Range = true, c.UsedDates = true; break;
    case dztRecvDate: c.Range = true, c.RecvDates = true; break;
    default: break;
    }
    return c;
}

void TDeleteZeroBalMatZipFrm::Register() {
    TFenroMainFrm::SetCommandHandler(TFenroCommand::Z, [](TFenroMainFrm& owner, TFenroOptions* options) {
        TDeleteZeroBalMatZipFrm dlg(&owner);
        dlg.pEditOptions = options;
        // Override cursors form a stack. One is taken off so the dialog shows the normal pointer,
        // and a wait cursor is put back afterwards, so a caller that had set one can still restore
        // it as usual.
        QApplication::restoreOverrideCursor();
        dlg.exec();
        QApplication::setOverrideCursor(Qt::WaitCursor);
    });
}

TDeleteZeroBalMatZipFrm::TDeleteZeroBalMatZipFrm(QWidget* AOwner) : QDialog(AOwner) {
    setObjectName(QStringLiteral("DeleteZeroBalMatZipFrm"));
    setWindowTitle(QStringLiteral("Delete Zero Balance Materials"));
    auto* outer = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    QAction* help = menu->addAction(QStringLiteral("F1-Help"));
    QAction* view = menu->addAction(QStringLiteral("F2-View"));
    QAction* about = menu->addAction(QStringLiteral("About"));
    QAction* esc = menu->addAction(QStringLiteral("<Esc>-Cancel"));
    outer->setMenuBar(menu);
    connect(help, &QAction::triggered, this, [this] { Handle_F1_Key(); });
    connect(view, &QAction::triggered, this, [this] { Handle_F2_Key(); });
    connect(about, &QAction::triggered, this, [] { TfAbout::Execute(); });
    connect(esc, &QAction::triggered, this, [this] { done(QDialog::Rejected); });

    // The four mode buttons sit in two group boxes, and automatic exclusion works only within one
    // parent. This button group makes them exclude each other across both boxes.
    auto* modes = new QButtonGroup(this);
    auto* gbSearch = new QGroupBox(QStringLiteral("Search Materials to Delete by:"), this);
    auto* sg = new QGridLayout(gbSearch);
    rbAll = new QRadioButton(QStringLiteral("All Material Files"), gbSearch);
    rbSpecific = new QRadioButton(QStringLiteral("Specific Material File Name:"), gbSearch);
    edSpecific = new QLineEdit(gbSearch);
    edSpecific->setObjectName(QStringLiteral("edSpecific"));
    edSpecific->setMaxLength(6);
    sg->addWidget(rbAll, 0, 0);
    sg->addWidget(rbSpecific, 1, 0);
    sg->addWidget(edSpecific, 1, 1);
    outer->addWidget(gbSearch);

    auto* gbDate = new QGroupBox(QStringLiteral("By Date"), this);
    auto* dg = new QGridLayout(gbDate);
    auto picker = [gbDate](const char* name) {
        auto* d = new QDateEdit(gbDate);
        d->setObjectName(QString::fromLatin1(name));
        d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        d->setCalendarPopup(true);
        return d;
    };
    rbUsedDate = new QRadioButton(QStringLiteral("Last Used Date for Materials"), gbDate);
    rbRecvDate = new QRadioButton(QStringLiteral("Received Date for Materials"), gbDate);
    dtUsedFrom = picker("dtUsedFrom");
    dtUsedTo = picker("dtUsedTo");
    dtRecvFrom = picker("dtRecvFrom");
    dtRecvTo = picker("dtRecvTo");
    dg->addWidget(rbUsedDate, 0, 0);
    dg->addWidget(new QLabel(QStringLiteral("From"), gbDate), 0, 1);
    dg->addWidget(dtUsedFrom, 0, 2);
    dg->addWidget(new QLabel(QStringLiteral("To"), gbDate), 0, 3);
    dg->addWidget(dtUsedTo, 0, 4);
    dg->addWidget(rbRecvDate, 1, 0);
    dg->addWidget(new QLabel(QStringLiteral("From"), gbDate), 1, 1);
    dg->addWidget(dtRecvFrom, 1, 2);
    dg->addWidget(new QLabel(QStringLiteral("To"), gbDate), 1, 3);
    dg->addWidget(dtRecvTo, 1, 4);
    dg->addWidget(new QLabel(QStringLiteral("Material File Name"), gbDate), 2, 0);
    edFileFrom = new QLineEdit(gbDate);
    edFileFrom->setObjectName(QStringLiteral("edFileFrom"));
    edFileTo = new QLineEdit(gbDate);
    edFileTo->setObjectName(QStringLiteral("edFileTo"));
    edFileFrom->setMaxLength(6);
    edFileTo->setMaxLength(6);
    dg->addWidget(new QLabel(QStringLiteral("From"), gbDate), 2, 1);
    dg->addWidget(edFileFrom, 2, 2);
    dg->addWidget(new QLabel(QStringLiteral("To"), gbDate), 2, 3);
    dg->addWidget(edFileTo, 2, 4);
    cbIncludeBlank = new QCheckBox(QStringLiteral("Include Blank Dates"), gbDate);
    dg->addWidget(cbIncludeBlank, 3, 0);
    outer->addWidget(gbDate);
    for (QRadioButton* rb : {rbAll, rbSpecific, rbUsedDate, rbRecvDate}) {
        modes->addButton(rb);
        // A change of mode toggles two buttons, the one going off and the one coming on. Reacting
        // to the second alone sets the fields once per change.
        connect(rb, &QRadioButton::toggled, this, [this](bool on) {
            if (on) ApplyMode();
        });
    }

    // A group of its own keeps the way of deleting independent of the search mode.
    auto* how = new QButtonGroup(this);
    rbSelect = new QRadioButton(QStringLiteral("Select Materials to Delete"), this);
    rbDeleteAll = new QRadioButton(QStringLiteral("Delete All Materials found"), this);
    how->addButton(rbSelect);
    how->addButton(rbDeleteAll);
    outer->addWidget(rbSelect);
    outer->addWidget(rbDeleteAll);
    cbReport = new QCheckBox(QStringLiteral("Prepare Deletion Report"), this);
    cbReport->setChecked(true);
    outer->addWidget(cbReport);
    auto* buttons = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    // Keeps Enter in a text field from pressing OK, which may start a deletion without a further
    // list.
    btnOK->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    outer->addLayout(buttons);
    // The caption warns that the next click deletes at once instead of opening a list.
    connect(rbDeleteAll, &QRadioButton::toggled, this, [this](bool on) {
        btnOK->setText(on ? QStringLiteral("Delete All Now") : QStringLiteral("OK"));
    });
    connect(btnOK, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    edFileFrom->installEventFilter(this);
    for (QWidget* w : {static_cast<QWidget*>(edSpecific), static_cast<QWidget*>(edFileFrom),
                       static_cast<QWidget*>(edFileTo)})
        w->installEventFilter(this);
    // The defaults are set after the connections are made, so these toggles already pass through
    // the handlers above.
    rbAll->setChecked(true);
    rbSelect->setChecked(true);
    ApplyMode();
}

TDeleteZeroBalMatZipFrm::~TDeleteZeroBalMatZipFrm() = default;

TDelZeroFilterType TDeleteZeroBalMatZipFrm::SelectedMode() const {
    if (rbSpecific->isChecked()) return dztSpecificFile;
    if (rbUsedDate->isChecked()) return dztUsedDate;
    if (rbRecvDate->isChecked()) return dztRecvDate;
    // Reached for the button of this mode and also when no button is checked.
    return dztAll;
}

// Checking a button emits toggled, which runs ApplyMode, so the fields follow without a call here.
// Setting the mode that is already active emits nothing and changes nothing.
void TDeleteZeroBalMatZipFrm::SetMode(TDelZeroFilterType mode) {
    switch (mode) {
    case dztSpecificFile: rbSpecific->setChecked(true); break;
    case dztUsedDate: rbUsedDate->setChecked(true); break;
    case dztRecvDate: rbRecvDate->setChecked(true); break;
    default: rbAll->setChecked(true); break;
    }
}

void TDeleteZeroBalMatZipFrm::ApplyMode() {
    // For dztUsedDate, for example, the file name range, the blank dates box and the two last used
    // dates are enabled, while the specific name and the two received dates are disabled.
    // Disabling a field does not clear it, so its content is back when the mode returns.
    const TDelZeroControls c = DelZeroModeControls(SelectedMode());
    edSpecific->setEnabled(c.SpecificName);
    edFileFrom->setEnabled(c.Range);
    edFileTo->setEnabled(c.Range);
    cbIncludeBlank->setEnabled(c.Range);
    dtUsedFrom->setEnabled(c.UsedDates);
    dtUsedTo->setEnabled(c.UsedDates);
    dtRecvFrom->setEnabled(c.RecvDates);
    dtRecvTo->setEnabled(c.RecvDates);
}

void TDeleteZeroBalMatZipFrm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (FShown) return;
    FShown = true;
    const QDate today = QDate::currentDate();
    // Runs on the first showing, so dates put into the fields before that are overwritten with
    // today. OnShown is arranged after this and can set others.
    for (QDateEdit* d : {dtUsedFrom, dtUsedTo, dtRecvFrom, dtRecvTo}) d->setDate(today);
    CallWhenShown(this, OnShown);
}

bool TDeleteZeroBalMatZipFrm::eventFilter(QObject* o, QEvent* e) {
    // Leaving From with an empty To makes a range of one file: From A100 gives A100 to A100. A To
    // that is already filled is not touched.
    if (o == edFileFrom && e->type() == QEvent::FocusOut && edFileTo->text().trimmed().isEmpty())
        edFileTo->setText(edFileFrom->text());
    return QDialog::eventFilter(o, e);
}

void TDeleteZeroBalMatZipFrm::keyPressEvent(QKeyEvent* e) {
    // Combinations with Ctrl go to the base class, so they do not trigger the function key
    // commands.
    if (e->modifiers() & Qt::ControlModifier) {
        QDialog::keyPressEvent(e);
        return;
    }
    switch (e->key()) {
    case Qt::Key_Escape: done(QDialog::Rejected); return;
    case Qt::Key_F1: Handle_F1_Key(); return;
    case Qt::Key_F2: Handle_F2_Key(); return;
    default: QDialog::keyPressEvent(e);
    }
}

void TDeleteZeroBalMatZipFrm::Handle_F1_Key() {
    QWidget* f = focusWidget();
    // The focus may be on a widget inside a date field and not on the field itself, so its
    // children count as well. With no focus widget the test is false and the general help opens.
    auto within = [f](QWidget* w) { return f && (f == w || w->isAncestorOf(f)); };
    if (within(dtUsedFrom) || within(dtRecvFrom))
        ZynHelp(27, QStringLiteral("i"));
    else if (within(dtUsedTo) || within(dtRecvTo))
        ZynHelp(32, QStringLiteral("i"));
    else
        ZynHelp(9, QStringLiteral("c"));
}

QString TDeleteZeroBalMatZipFrm::LookupFileName() {
    TfLookupList l(this);
    QString second;
    // A local option object supplies the file names, so the lookup does not alter the main
    // window's options. The plain material kind is used both when no options were given and when
    // their kind is undefined.
    TFenroOptions kind;
    kind.SetFileType(pEditOptions ? pEditOptions->FileType() : ftMaterial);
    if (kind.FileType() == ftUndefined) kind.SetFileType(ftMaterial);
    return l.LookupData(6, QString(), kind.SelectPtrFile(), kind.SelectDatFile(), second).trimmed();
}

void TDeleteZeroBalMatZipFrm::Handle_F2_Key() {
    // Read before the lookup opens, so the answer goes to the field the user was in when asking.
    QWidget* f = focusWidget();
    const QString chosen = LookupFileName();
    if (chosen.isEmpty()) return;
    auto fillFrom = [this, &chosen] {
        // Follows the same rule as leaving the From field: with To empty both ends become the
        // chosen file, while a To of C300 stays when From becomes B200.
        edFileFrom->setText(chosen);
        if (edFileTo->text().trimmed().isEmpty()) edFileTo->setText(chosen);
    };
    if (f == edSpecific) {
        edSpecific->setText(chosen);
    } else if (f == edFileFrom) {
        fillFrom();
    } else if (f == edFileTo) {
        // With the focus elsewhere the mode decides. In the two file modes the answer becomes the
        // specific file; in the two date modes it starts the range.
        edFileTo->setText(chosen);
    } else if (SelectedMode() == dztAll || SelectedMode() == dztSpecificFile) {
        // Checked first, because this enables the name field through ApplyMode, and a disabled
        // field cannot take the focus.
        rbSpecific->setChecked(true);
        edSpecific->setFocus();
        edSpecific->setText(chosen);
    } else {
        fillFrom();
    }
}

void TDeleteZeroBalMatZipFrm::OKClick() {
    const TDelZeroFilterType mode = SelectedMode();
    // Tested before anything is stored, so a refused OK leaves the filter and the options as they
    // were.
    if (mode == dztSpecificFile && edSpecific->text().trimmed().isEmpty()) {
        edSpecific->selectAll();
        edSpecific->setFocus();
        platform::dialogs().message(QStringLiteral("Enter a Specific Material File Name"),
                                    platform::MsgKind::Information);
        return;
    }
    if (!pEditOptions) return;
    // The search works on the plain material kind whatever was set before. The object belongs to
    // the caller, so the kind is still set after this dialog closes.
    pEditOptions->SetFileType(ftMaterial);
    // The filter is shared and outlives the dialog. The specific file, the dates and the blank
    // dates choice are written only in their own modes and otherwise keep the values of an earlier
    // run, so they mean something only together with FilterType.
    DelZeroFilter.FilterType = mode;
    if (mode == dztSpecificFile) DelZeroFilter.SpecificFile = edSpecific->text().trimmed();
    if (mode == dztUsedDate) {
        DelZeroFilter.LastUsedDateFrom = dtUsedFrom->date().startOfDay();
        DelZeroFilter.LastUsedDateTo = dtUsedTo->date().startOfDay();
        DelZeroFilter.IncludeBlankDates = cbIncludeBlank->isChecked();
    }
    if (mode == dztRecvDate) {
        DelZeroFilter.RecvDateFrom = dtRecvFrom->date().startOfDay();
        DelZeroFilter.RecvDateTo = dtRecvTo->date().startOfDay();
        DelZeroFilter.IncludeBlankDates = cbIncludeBlank->isChecked();
    }
    // The range fields keep their text while disabled and apply in every mode.
    DelZeroFilter.FileNameFrom = edFileFrom->text().trimmed();
    DelZeroFilter.FileNameTo = edFileTo->text().trimmed();
    DelZeroFilter.ShowDelList = rbSelect->isChecked();
    DelZeroFilter.PrepareDelReport = cbReport->isChecked();

    TSelectMaterialsFrm grid(this);
    grid.SetMode(emDelete);
    grid.bZeroFilterOption = true;
    grid.pEditOptions = pEditOptions;
    grid.SetViewSearchBox(false);
    // The multiplication comes first because this is whole-number arithmetic: 600 * 4 / 3 gives
    // 800, whereas 4 / 3 alone would be 1 and widen nothing.
    grid.resize(grid.width() * 4 / 3, grid.height());
    if (OnGridMade) OnGridMade(grid);
    if (DelZeroFilter.ShowDelList) {
        // The report is made only when the grid was accepted. This dialog stays open either way,
        // so another search can follow.
        if (grid.exec() == QDialog::Accepted && DelZeroFilter.PrepareDelReport && DM)
            DM->OutputDeleteReport_Spool(grid.DeletedMaterialList());
        return;
    }
    std::vector<TDeletedMatItem> list;
    // The grid is not shown with exec on this path; it fills the list itself. A false result gives
    // no report and leaves the dialog open. After success the dialog closes, even if no report was
    // wanted or there is no data module to make it.
    if (grid.ExecuteDeleteAllAuto(list)) {
        if (DelZeroFilter.PrepareDelReport && DM) DM->OutputDeleteReport_Spool(list);
        done(QDialog::Accepted);
    }
}
