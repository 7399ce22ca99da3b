/*
 * Asks in a modal window for a range of values, dates or times, and runs the history reports on
 * the answer. Execute calls Prepare, which picks the visible fields by key letter and resets them,
 * and then waits for the user. On OK, btnOkClick has CheckOk judge the dates and times, and only
 * an accepted set is stored in the MinMax variables, which outlive the window and feed later
 * prompts. RunHistoryReport empties the spool, prompts, has the report written and shows the spool
 * only when something is in it.
 */
#include "uMinMax.h"

#include "config/uZynIni.h"
#include "forms/uSpool.h"
#include "messages/uZynUtils.h"
#include "uGetClass.h"
#include "uGetGrade.h"
#include "uGetMaterialLot.h"
#include "uGradeAdj.h"
#include "uMain.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

// Both start empty. ParseDate finds no date in an empty text, so the first prompt keeps today's
// date in its pickers.
QString MinMaxBegDate;
QString MinMaxEndDate;
// The whole day, 0:00 to 24:00. Prepare sets these same values again unless isw is 8.
int MinMaxStartHour = 0, MinMaxStartMin = 0, MinMaxEndHour = 24, MinMaxEndMin = 0;

namespace minmax {

// Only the first character counts, and case matters: "d" has a caption, while "T" falls to the
// default and gives an empty text.
QString KeyCaption(const QString& key, int isw) {
    if (key.isEmpty()) return QString();
    const char* c = nullptr;
    switch (key.at(0).toLatin1()) {
    case '%':
        c = "Chemistry";
        break;
    case 'a':
        c = "Account Number";
        break;
    case 'b':
        c = "Enter Name/bbb";
        break;
    case 'c':
        c = "Class Code";
        break;
    case 'd':
        c = isw == 7 ? "Usage Date" : "Received Date";
        break;
    case 'f':
        c = "File Name";
        break;
    case 'g':
        c = "ggggg Code";
        break;
    case 'h':
        c = "hhhhhh Number";
        break;
    case 'i':
        c = "Sample Number";
        break;
    case 'j':
        c = "ZYN License Number";
        break;
    case 'l':
        c = "bbb Number";
        break;
    case 'm':
        c = "Material Type";
        break;
    case 'n':
        c = "Material Name";
        break;
    case 'o':
        c = "Location";
        break;
    case 'p':
        c = "Purchase Order";
        break;
    case 's':
        c = "Sample ID";
        break;
    case 't':
        c = "Tag / Tally No.";
        break;
    case 'u':
        c = "User Number";
        break;
    case 'v':
        c = "Vendor Code";
        break;
    case 'x':
        c = "Transaction Code";
        break;
    default:
        return QString();
    }
    // Every caption passes through FixMsg, so a new case needs only the raw text with its
    // placeholder.
    return FixMsg(QString::fromLatin1(c), true);
}

// All three formats carry a two-digit year, and ParseDate relies on that to choose the century.
QString DateFormat(int dateStyle) {
    switch (dateStyle) {
    case 2:
        return QStringLiteral("yy/MM/dd");
    case 3:
        return QStringLiteral("dd/MM/yy");
    default:
        return QStringLiteral("MM/dd/yy");
    }
}

QDate ParseDate(const QString& text, const QString& format) {
    // The C locale keeps the result independent of the language settings of the machine.
    QDate d = QLocale::c().toDate(text.trimmed(), format);
    if (!d.isValid()) return d;
    // "yy" reads as 1900 to 1999: years 00 to 84 are the 2000s.
    if (format.contains(QLatin1String("yy")) && !format.contains(QLatin1String("yyyy")) && d.year() < 1985)
        d = d.addYears(100);
    return d;
}

// Stops at the first refusal, so one message and one focus field come back at a time. The array
// times must hold start hour, start minute, end hour and end minute in that order, because the
// position decides both the limit and the field.
TOkCheck CheckOk(bool datesAsked, const QDate& begin, const QDate& end, bool timeKey,
                 const QString times[4]) {
    TOkCheck c;
    // Equal dates pass, which allows a range of a single day.
    if (datesAsked && end < begin) {
        c.msg = 11;
        c.file = QStringLiteral("3");
        c.focus = TField::BeginDate;
        return c;
    }
    if (!timeKey) return c;
    static const TField fields[4] = {TField::StartHour, TField::StartMin, TField::EndHour, TField::EndMin};
    for (int i = 0; i < 4; ++i) {
        // Blank text counts as 0, and so does text that is no number, since toInt then returns 0.
        const int v = times[i].trimmed().isEmpty() ? 0 : times[i].trimmed().toInt();
        // Even positions are hours and odd ones minutes. For "8", "75", "", "" the loop accepts 8
        // as an hour, then refuses 75 at position 1 with message 14 and focus on StartMin.
        const bool hour = i % 2 == 0;
        // The upper limits are included: hour 24 is needed for the default end of the day, and
        // minute 60 passes too.
        if (v < 0 || v > (hour ? 24 : 60)) {
            c.msg = hour ? 13 : 14;
            c.file = QStringLiteral("5");
            c.focus = fields[i];
            return c;
        }
    }
    return c;
}

} // namespace minmax

using namespace minmax;

// Builds every field for every key once; which of them show is decided later by Prepare. The texts
// and dates set here are placeholders until then.
TfMinMax::TfMinMax(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("fMinMax"));
    setWindowTitle(QStringLiteral("Material Editor Search"));
    setFont(QFont(QStringLiteral("Tahoma")));
    setModal(true);
    resize(423, 393);

    auto* v = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    mnuF1 = menu->addAction(QStringLiteral("F1-Help"));
    mnuF1->setShortcut(QKeySequence(Qt::Key_F1));
    mnuF2 = menu->addAction(QStringLiteral("F2-List"));
    mnuF2->setShortcut(QKeySequence(Qt::Key_F2));
    mnuF2->setVisible(false);
    mnuEsc = menu->addAction(QStringLiteral("<Esc>-Cancel"));
    v->setMenuBar(menu);
    connect(mnuF1, &QAction::triggered, this, &TfMinMax::mnuF1Click);
    connect(mnuF2, &QAction::triggered, this, &TfMinMax::mnuF2Click);
    connect(mnuEsc, &QAction::triggered, this, &QDialog::reject);

    gbSelect = new QGroupBox(QStringLiteral("Select Records By:"), this);
    auto* g = new QGridLayout(gbSelect);
    lblSearchBy = new QLabel(QStringLiteral("Transaction Date"), gbSelect);
    lblSearchBy->setObjectName(QStringLiteral("lblSearchBy"));
    QFont bold = lblSearchBy->font();
    bold.setBold(true);
    lblSearchBy->setFont(bold);
    g->addWidget(lblSearchBy, 0, 0, 1, 4, Qt::AlignHCenter);
    lblBeginValue = new QLabel(QStringLiteral("Beginning Value"), gbSelect);
    eBeginValue = new QLineEdit(gbSelect);
    eBeginValue->setObjectName(QStringLiteral("eBeginValue"));
    lblEndValue = new QLabel(QStringLiteral("Ending Value"), gbSelect);
    eEndValue = new QLineEdit(gbSelect);
    eEndValue->setObjectName(QStringLiteral("eEndValue"));
    g->addWidget(lblBeginValue, 1, 0);
    g->addWidget(eBeginValue, 1, 1, 1, 3);
    g->addWidget(lblEndValue, 2, 0);
    g->addWidget(eEndValue, 2, 1, 1, 3);
    lblDateStyle = new QLabel(QStringLiteral("Date Style"), gbSelect);
    lblDateStyle->setObjectName(QStringLiteral("lblDateStyle"));
    g->addWidget(lblDateStyle, 3, 1);
    lblBeginDate = new QLabel(QStringLiteral("Beginning Date"), gbSelect);
    dtpBegin = new QDateEdit(QDate::currentDate(), gbSelect);
    dtpBegin->setObjectName(QStringLiteral("dtpBegin"));
    dtpBegin->setCalendarPopup(true);
    lblEndDate = new QLabel(QStringLiteral("Ending Date"), gbSelect);
    dtpEnd = new QDateEdit(QDate::currentDate(), gbSelect);
    dtpEnd->setObjectName(QStringLiteral("dtpEnd"));
    dtpEnd->setCalendarPopup(true);
    g->addWidget(lblBeginDate, 4, 0);
    g->addWidget(dtpBegin, 4, 1);
    g->addWidget(lblEndDate, 5, 0);
    g->addWidget(dtpEnd, 5, 1);
    lblHour = new QLabel(QStringLiteral("Hour"), gbSelect);
    lblMin = new QLabel(QStringLiteral("Minute"), gbSelect);
    g->addWidget(lblHour, 6, 1);
    g->addWidget(lblMin, 6, 2);
    // The validator and the length limit admit only up to two digits, so 25 to 99 can still be
    // typed as an hour and are left for CheckOk to refuse. The event filter puts the kept value
    // back into a field left blank.
    auto timeEdit = [&](const char* name) {
        auto* e = new QLineEdit(gbSelect);
        e->setObjectName(QString::fromLatin1(name));
        e->setValidator(new QIntValidator(0, 99, e));
        e->setMaxLength(2);
        e->installEventFilter(this);
        return e;
    };
    lblBegTime = new QLabel(QStringLiteral("Start Time"), gbSelect);
    eStartHour = timeEdit("eStartHour");
    eStartMin = timeEdit("eStartMin");
    lblEndTime = new QLabel(QStringLiteral("End Time"), gbSelect);
    eEndHour = timeEdit("eEndHour");
    eEndMin = timeEdit("eEndMin");
    g->addWidget(lblBegTime, 7, 0);
    g->addWidget(eStartHour, 7, 1);
    g->addWidget(eStartMin, 7, 2);
    g->addWidget(lblEndTime, 8, 0);
    g->addWidget(eEndHour, 8, 1);
    g->addWidget(eEndMin, 8, 2);
    v->addWidget(gbSelect, 1);

    auto* row = new QHBoxLayout;
    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    bBackup = new QPushButton(QStringLiteral("<<Backup"), this);
    bBackup->setObjectName(QStringLiteral("bBackup"));
    // Without auto-default, Enter keeps going to OK even when this button or Cancel has the focus.
    bBackup->setAutoDefault(false);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    row->addStretch();
    row->addWidget(btnOk);
    row->addWidget(bBackup);
    row->addWidget(btnCancel);
    row->addStretch();
    v->addLayout(row);
    connect(btnOk, &QPushButton::clicked, this, &TfMinMax::btnOkClick);
    // Backup and Cancel both reject, so the caller of Execute gets 2 for either and cannot tell
    // them apart.
    connect(bBackup, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The value fields need the filter only for its Escape handling; the blank-field rule in it
    // covers the time fields alone.
    eBeginValue->installEventFilter(this);
    eEndValue->installEventFilter(this);
}

// Keys "T" and "d" check and store dates whatever sel_dates says; other keys do so only with "y".
bool TfMinMax::datesAsked() const {
    return org_key == QLatin1String("T") || org_key == QLatin1String("d") || org_dates == QLatin1String("y");
}

// Can run again on the same window: it sets the visibility of the fields afresh and clears the
// results of the last run. The order matters, as the kept times must be reset before they are
// copied into the fields, and date_form must be set before the kept dates are parsed.
void TfMinMax::Prepare(const QString& sel_key, const QString& sel_dates, int isw) {
    org_key = sel_key.left(1);
    org_dates = sel_dates;
    // Key "b" never asks for dates, as its two value fields hold a name and a number instead of a
    // range. Changing org_dates here also makes datesAsked false at OK.
    if (org_key == QLatin1String("b") && org_dates == QLatin1String("y")) org_dates = QStringLiteral("n");
    save_isw = isw;
    // Only isw 8 carries the times of the last run over.
    if (isw != 8) {
        MinMaxStartHour = 0;
        MinMaxStartMin = 0;
        MinMaxEndHour = 24;
        MinMaxEndMin = 0;
    }
    beg_value.clear();
    end_value.clear();
    beg_date.clear();
    h_end_date.clear();
    date_form = DateFormat(ZynIni.Date_Style());
    dtpBegin->setDisplayFormat(date_form);
    dtpEnd->setDisplayFormat(date_form);
    const bool timeKey = org_key == QLatin1String("T");
    for (QWidget* w : std::initializer_list<QWidget*>{lblBegTime, eStartHour, eStartMin, lblEndTime, eEndHour,
                                                      eEndMin, lblHour, lblMin})
        w->setVisible(timeKey);
    // Everything is shown first and then hidden by key, so fields hidden for an earlier key come
    // back.
    for (QWidget* w : std::initializer_list<QWidget*>{lblBeginValue, eBeginValue, lblEndValue, eEndValue})
        w->setVisible(true);
    for (QWidget* w :
         std::initializer_list<QWidget*>{lblBeginDate, dtpBegin, lblEndDate, dtpEnd, lblDateStyle})
        w->setVisible(true);
    // Only "d" and "T" bring back the kept dates. Other keys with dates leave the pickers as they
    // are, which is today in a new window, although their accepted dates are stored as well.
    if (org_key == QLatin1String("d") || timeKey) {
        for (QWidget* w : std::initializer_list<QWidget*>{lblBeginValue, eBeginValue, lblEndValue, eEndValue})
            w->setVisible(false);
        // The kept text is read in the present format, while it was written in the format of its
        // own run. If it does not parse, the picker keeps its date.
        const QDate b = ParseDate(MinMaxBegDate, date_form), e = ParseDate(MinMaxEndDate, date_form);
        if (b.isValid()) dtpBegin->setDate(b);
        if (e.isValid()) dtpEnd->setDate(e);
        lblDateStyle->setText(date_form);
    }
    if (org_dates != QLatin1String("y") && org_key != QLatin1String("d")) {
        for (QWidget* w :
             std::initializer_list<QWidget*>{lblBeginDate, dtpBegin, lblEndDate, dtpEnd, lblDateStyle})
            w->setVisible(false);
    } else {
        lblDateStyle->setText(date_form);
    }
    // Shown for every key, though mnuF2Click has a list only for "b", "n", "c" and "g".
    mnuF2->setVisible(true);
    lblSearchBy->setText(KeyCaption(org_key, isw));
    lblBeginValue->setText(QStringLiteral("Beginning Value"));
    lblEndValue->setText(QStringLiteral("Ending Value"));
    if (org_key == QLatin1String("b")) {
        lblBeginValue->setText(QStringLiteral("Material Name"));
        lblEndValue->setText(FixMsg(QStringLiteral("bbb Number"), true));
    }
    if (timeKey) {
        eStartHour->setText(QString::number(MinMaxStartHour));
        eStartMin->setText(QString::number(MinMaxStartMin));
        eEndHour->setText(QString::number(MinMaxEndHour));
        eEndMin->setText(QString::number(MinMaxEndMin));
    }
    // Both texts were cleared above, so the value fields start empty on each run.
    eBeginValue->setText(beg_value);
    eEndValue->setText(end_value);
}

// Closing by Escape, Cancel or Backup gives 2, and the MinMax dates then keep their earlier
// values.
int TfMinMax::Execute(const QString& sel_key, const QString& sel_dates, int isw) {
    Prepare(sel_key, sel_dates, isw);
    return exec() == QDialog::Accepted ? 1 : 2;
}

// Gives null for None and BeginDate, so btnOkClick handles the date picker itself before asking
// here.
QLineEdit* TfMinMax::timeField(TField f) const {
    switch (f) {
    case TField::StartHour:
        return eStartHour;
    case TField::StartMin:
        return eStartMin;
    case TField::EndHour:
        return eEndHour;
    case TField::EndMin:
        return eEndMin;
    default:
        return nullptr;
    }
}

// A refusal shows the message, moves the focus and leaves the window open with nothing stored in
// the MinMax variables.
void TfMinMax::btnOkClick() {
    // For key "h" the typed text is taken before the checks, so it is there even after a refusal.
    // An accepted OK overwrites it with the trimmed text.
    if (org_key == QLatin1String("h")) {
        beg_value = eBeginValue->text();
        end_value = eEndValue->text();
    }
    const bool timeKey = org_key == QLatin1String("T");
    if (datesAsked()) {
        beg_date = QLocale::c().toString(dtpBegin->date(), date_form);
        h_end_date = QLocale::c().toString(dtpEnd->date(), date_form);
        const QString times[4] = {eStartHour->text(), eStartMin->text(), eEndHour->text(), eEndMin->text()};
        // The dates are checked as read back from their two-digit-year text, which is the form
        // that is kept and that a later Prepare reads.
        const TOkCheck c =
            CheckOk(true, ParseDate(beg_date, date_form), ParseDate(h_end_date, date_form), timeKey, times);
        if (c.msg) {
            ZynErr(c.msg, c.file);
            if (c.focus == TField::BeginDate)
                dtpBegin->setFocus();
            else if (QLineEdit* e = timeField(c.focus))
                e->setFocus();
            return;
        }
        MinMaxBegDate = beg_date;
        MinMaxEndDate = h_end_date;
        if (timeKey) {
            // Blank counts as 0 here exactly as in CheckOk, so the stored number is the one that
            // was checked. A field can still be blank at this point when Enter is pressed inside
            // it, because it has not lost the focus.
            const auto n = [](QLineEdit* e) {
                return e->text().trimmed().isEmpty() ? 0 : e->text().trimmed().toInt();
            };
            MinMaxStartHour = n(eStartHour);
            MinMaxStartMin = n(eStartMin);
            MinMaxEndHour = n(eEndHour);
            MinMaxEndMin = n(eEndMin);
        }
    }
    beg_value = eBeginValue->text().trimmed();
    end_value = eEndValue->text().trimmed();
    accept();
}

// Key "x" shows its own help first, and the help of a focused date picker may follow it.
void TfMinMax::mnuF1Click() {
    if (org_key == QLatin1String("x")) ZynHelp(56, QStringLiteral("i"));
    QWidget* f = QApplication::focusWidget();
    // The focus can sit in a child of the picker, such as its calendar, hence the ancestor test.
    if (f && (f == dtpBegin || dtpBegin->isAncestorOf(f)))
        ZynHelp(27, QStringLiteral("i"));
    else if (f && (f == dtpEnd || dtpEnd->isAncestorOf(f)))
        ZynHelp(32, QStringLiteral("i"));
}

// Acts on the value field that has the focus, and does nothing when the focus is elsewhere or the
// key has no list.
void TfMinMax::mnuF2Click() {
    QWidget* f = QApplication::focusWidget();
    QLineEdit* field = f == eBeginValue ? eBeginValue : (f == eEndValue ? eEndValue : nullptr);
    if (!field) return;
    const QString key = org_key;
    if (key == QLatin1String("b") || key == QLatin1String("n")) {
        // One pick fills both fields, whichever had the focus: the first part of the result goes
        // to the upper one and the second part to the lower one.
        if (GetMaterialLot(QStringLiteral("d"), field->text(), QStringLiteral("m"), QStringLiteral("m"))) {
            eBeginValue->setText(GetMaterialLotResult.Result.value(0).trimmed());
            eEndValue->setText(GetMaterialLotResult.Result.value(1).trimmed());
        }
    } else if (key == QLatin1String("c")) {
        // A class goes only into the focused field, so a range takes two picks.
        if (GetClass(QStringLiteral("d"), field->text()) && !GetClassResult.Selected.isEmpty())
            field->setText(GetClassResult.Selected.trimmed());
    } else if (key == QLatin1String("g")) {
        if (GetGrade(QStringLiteral("d"), field->text())) {
            const QString code = GetGradeResult.Selected.trimmed();
            if (field == eEndValue) {
                eEndValue->setText(code);
            } else {
                // A grade picked in the beginning field goes into both, giving a range of one
                // grade. To get a wider range, pick the beginning first and the ending second,
                // since a later pick at the beginning overwrites the ending.
                eBeginValue->setText(code);
                eEndValue->setText(code);
            }
        }
    }
}

bool TfMinMax::eventFilter(QObject* o, QEvent* e) {
    // Leaving a time field blank puts the kept value back.
    if (e->type() == QEvent::FocusOut) {
        // The value -1 marks an object that is no time field; kept hours and minutes are never
        // negative. With a kept end hour of 24, clearing that field and leaving it shows 24 again.
        const int kept = o == eStartHour  ? MinMaxStartHour
                         : o == eStartMin ? MinMaxStartMin
                         : o == eEndHour  ? MinMaxEndHour
                         : o == eEndMin   ? MinMaxEndMin
                                          : -1;
        auto* edit = qobject_cast<QLineEdit*>(o);
        if (kept >= 0 && edit && edit->text().trimmed().isEmpty()) edit->setText(QString::number(kept));
    }
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        reject();
        // The key ends here, so the dialog does not handle the same Escape a second time.
        return true;
    }
    return QDialog::eventFilter(o, e);
}

// ---- the main window's history commands ----

void RunHistoryReport(TfMain& main, QChar type) {
    // A new window per report, so the pickers start at today unless Prepare restores the kept
    // dates, which it does for type "d".
    TfMinMax prompt(&main);
    TGrdAdj grdAdj;
    // Cleared before the prompt, so the count tested at the end reflects this run alone.
    Spool.Clear(QStringLiteral("Spool.txt"));
    if (prompt.Execute(QString(type), QStringLiteral("y"), 0) == 1) {
        // Type "d" hides the value fields, so empty texts are passed for them.
        const bool values = type != QLatin1Char('d');
        grdAdj.WriteGradeHistory(type, prompt.dtpBegin->date(), prompt.dtpEnd->date(),
                                 values ? prompt.eBeginValue->text() : QString(),
                                 values ? prompt.eEndValue->text() : QString());
    }
    // A refused value or Cancel wrote nothing: no empty report is saved or shown.
    if (Spool.Count() > 0)
        Spool.Show(true, true);
    else
        Spool.Clear();
}

// Each type letter is both the key of the prompt and the type of the report. Until this has run,
// the four history commands have no handler.
void RegisterHistoryHandlers() {
    const std::pair<TCommandTarget, char> t[] = {{TCommandTarget::HistoryByDate, 'd'},
                                                 {TCommandTarget::HistoryByGrade, 'g'},
                                                 {TCommandTarget::HistoryByCode, 'x'},
                                                 {TCommandTarget::HistoryByUser, 'u'}};
    for (const auto& [target, letter] : t) {
        // Captured by value, because the handler is kept after this table and loop are gone.
        const QChar type = QLatin1Char(letter);
        TfMain::SetTargetHandler(target, [type](TfMain& main) { RunHistoryReport(main, type); });
    }
}
