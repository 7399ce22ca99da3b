#pragma once
// The range prompt: a small modal window that asks for a range of values, a range of dates,
// or both, for a selection "by" one key letter (the history reports ask by "d" dates only,
// "g" grade code, "x" transaction code and "u" user number). Each key letter gives the value
// range its caption and its F2 list. Key "T" is the date-and-time variant.
//
// The accepted dates and the times are kept between runs (program-wide, below). The caller
// reads dtpBegin, dtpEnd, eBeginValue and eEndValue after Execute.
//
// The decisions (captions, the picker format of a date style, what OK refuses) are plain
// functions; the window binds them.
//
// Thread rule: user-interface thread.

#include <QDate>
#include <QDialog>
#include <QString>

class QAction;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// ---- kept between runs ----
extern QString MinMaxBegDate; // the accepted begin date as text in the picker format of its run
extern QString MinMaxEndDate;
extern int MinMaxStartHour, MinMaxStartMin, MinMaxEndHour, MinMaxEndMin;

namespace minmax {

// The caption of lblSearchBy for a key ("ggggg", "bbb", "hhhhhh" replaced); isw 7 turns "d"
// into "Usage Date". Empty for a key the prompt does not know.
QString KeyCaption(const QString& key, int isw);
// "MM/dd/yy", "yy/MM/dd" for date style 2, "dd/MM/yy" for date style 3.
QString DateFormat(int dateStyle);
// A picker text of that format as a date (two-digit years in the 2000s from 00 to 84, the
// 1900s from 85); invalid when it is none.
QDate ParseDate(const QString& text, const QString& format);

// What OK refuses, in the order it checks: the end date before the begin date (11 of "3",
// focus on the begin picker); with key "T" an hour outside 0..24 (13 of "5") or a minute
// outside 0..60 (14 of "5"), focus on that field.
enum class TField { None, BeginDate, StartHour, StartMin, EndHour, EndMin };
struct TOkCheck {
    int msg = 0; // 0: accepted
    QString file;
    TField focus = TField::None;
};
// Times as typed (a blank as 0).
TOkCheck CheckOk(bool datesAsked, const QDate& begin, const QDate& end, bool timeKey, const QString times[4]);

} // namespace minmax

class TfMinMax : public QDialog {
    Q_OBJECT
public:
    explicit TfMinMax(QWidget* owner = nullptr);

    // Prepares the window for key sel_key (first character), with dates when sel_dates is
    // "y", for the caller's number isw (8 keeps the times of the last run; 7 the "Usage
    // Date" caption).
    void Prepare(const QString& sel_key, const QString& sel_dates, int isw);
    // Prepare, then shows the window modally: 1 OK, 2 Cancel.
    int Execute(const QString& sel_key, const QString& sel_dates, int isw);

    void btnOkClick();
    void mnuF1Click();
    void mnuF2Click();

    QGroupBox* gbSelect = nullptr;
    QLabel* lblSearchBy = nullptr;
    QLabel* lblBeginValue = nullptr;
    QLineEdit* eBeginValue = nullptr;
    QLabel* lblEndValue = nullptr;
    QLineEdit* eEndValue = nullptr;
    QLabel* lblDateStyle = nullptr;
    QLabel* lblBeginDate = nullptr;
    QDateEdit* dtpBegin = nullptr;
    QLabel* lblEndDate = nullptr;
    QDateEdit* dtpEnd = nullptr;
    QLabel* lblBegTime = nullptr;
    QLineEdit* eStartHour = nullptr;
    QLineEdit* eStartMin = nullptr;
    QLabel* lblEndTime = nullptr;
    QLineEdit* eEndHour = nullptr;
    QLineEdit* eEndMin = nullptr;
    QLabel* lblHour = nullptr;
    QLabel* lblMin = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* bBackup = nullptr;
    QPushButton* btnCancel = nullptr;
    QAction* mnuF1 = nullptr;
    QAction* mnuF2 = nullptr;
    QAction* mnuEsc = nullptr;

    QString org_key;
    QString org_dates;
    int save_isw = 0;
    QString beg_value, end_value, beg_date, h_end_date;
    QString date_form;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool datesAsked() const;
    QLineEdit* timeField(minmax::TField f) const;
    QWidget* m_lastValueField = nullptr;
};

class TfMain;
// The history report of a type ("d", "g", "x", "u"): the range prompt, then the report in
// the spool buffer "Spool.txt", which is saved and shown whatever the prompt's answer.
void RunHistoryReport(TfMain& main, QChar type);
// Registers RunHistoryReport as the main window's four history commands.
void RegisterHistoryHandlers();
