#pragma once
// The specification reports: for one grade or all active grades, the standard report (grade
// data, per stage the comments, design aims and restrictions, the company specifications, the
// scrap profile and the change history when asked) or, for one grade, the side-by-side table
// of company specifications and design aims per element. The options window also starts the
// grade code list.
//
// Thread rule: user-interface thread.

#include "uSortedGrades.h"
#include <QDateTime>
#include <QDialog>
#include <QStringList>
#include <memory>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;
class TGrdAdj;
class THistoryFiles;
class TLineSink;
class TGrdDatTuq;
class TGrdDatTuqs;
class TfPleaseWait;

// The plant's and site's words the reports use.
struct TReportWords {
    QString grade;           // the plant's word for a grade ("ggggg" through FixMsg, trimmed)
    QString company;         // Cname
    QString akg;             // weight-unit word
    QString heat;            // Heat_txt
    QString dollar;          // Dollar_sign
    int zynTon = 2000;       // weight units per ton
    bool altName = false;    // custom option 34 "y": the alternate grade name
    QString yes, no;         // vc_yes, vc_no (as stored)
    QString acct, cls, file, matrl, loc, mtype, vendor; // restriction type words (trimmed)
    QString bin;             // the plant's lot word
    QString inclusion;       // vc_inc, or vc_exc with standard switch 9 "r" (trimmed)
    bool c_aims = true, i_aims = false, f_aims = false; // the stages in use
    QStringList elements;    // the plant's element symbols (Vele 1..Nelmts)
    static TReportWords Current();
};

namespace gradelist {

// A stored yyyymmdd date as "MM/DD/YY" (the program's date routine).
QString ShortDate(int ymd);

// The standard report of g (whose stage the report changes), without its change history.
QStringList StandardReport(TGrdDatTuq& g, const TReportWords& w, bool specs, const QDateTime& now);
// The same into o.
void StandardReport(TGrdDatTuq& g, const TReportWords& w, bool specs, const QDateTime& now, TLineSink& o);
// The spec / aims report of g.
QStringList SpecAimsReport(TGrdDatTuq& g, const TReportWords& w, const QDateTime& now);
// The report list: one entry per active grade, code then name (byCode) or name then code,
// sorted by "first|second|index" without regard to letter case.
TReportList ReportList(const TGrdDatTuqs& grades, bool byCode, bool altName);
// The position of the chosen code on the main window's sorted grade list (the last entry whose
// first field equals it); -1 when it is not there.
int SortedListIndex(const TSortedGrades& sortedGrades, const QString& code);

} // namespace gradelist

class TfGradeList : public QDialog {
    Q_OBJECT
public:
    explicit TfGradeList(QWidget* owner = nullptr);
    ~TfGradeList() override;

    bool Execute();

    // The report behind OK.
    void RunReport();
    void BuildReportList();
    void WriteReport();

    int iIdx = 0;
    TReportList slGrades;
    TfPleaseWait* pw = nullptr;
    QString aorg;
    bool c_aims = false, i_aims = false, f_aims = false;
    std::unique_ptr<TGrdAdj> grdAdj;

    QButtonGroup* rgSelect = nullptr;
    QButtonGroup* rgSort = nullptr;
    QButtonGroup* rgType = nullptr;
    QButtonGroup* rgSpecs = nullptr;
    QButtonGroup* rgChanges = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    // The sorted grade list of the main window (the tests may set their own).
    TSortedGrades SortedGrades() const;

protected:
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    void mnuAboutClick();
    // histories: the grade-log folder's files when the report lists many grades.
    void WriteOne(TGrdDatTuq& g, bool standard, const TReportWords& w, const QDateTime& now, const QString& logDir,
                  const THistoryFiles* histories = nullptr);
};

void RegisterGradeListHandler();
