#pragma once
// Copying a grade (main-menu command M): the window TfGradeCopy takes an existing grade code
// and a new one and adds a copy of the existing grade under the new code, as often as the
// user likes until the window is closed.
//
// The copy keeps everything of the source (aims, restrictions, comments, specifications,
// scrap profile) and takes the new code, today's creation and change dates, a change count
// of 0, blank names and the next licence plate. The grade data file and its pointer file are
// written together and read back, so that memory holds what the files hold; a failed write
// says so (the collection's message) and counts nothing. No change-log line is written.
//
// Thread rule: user-interface thread.

#include "uGradeDialogs.h"

#include <QString>

class QLabel;
class QLineEdit;
class TGrdDatTuq;
class TGrdDatTuqs;
class TfMain;

// Why Add refuses, in the order the checks run.
enum class TCopyRefusal {
    None,
    ExistingBlank,   // "Existing ggggg Code is Blank."
    ExistingMissing, // error 6 of "1": no live grade has that code
    NewBlank,        // "New ggggg Code is Blank."
    NewReserved,     // error 69 of "3": the new code holds a reserved character
    NewExists,       // "New Record already exists."
};
// Codes are compared trimmed, ignoring letter case; deleted grades do not count.
TCopyRefusal GradeCopyRefusal(const TGrdDatTuqs& grades, const QString& Existing, const QString& New);
// Shows the refusal's message; nothing for None.
void ShowCopyRefusal(TCopyRefusal r);

// The target takes every field of the source, then code N, creation and change dates
// Today (yyyymmdd), change count 0, one-blank names and licence plate Plate.
void CopyGradeFields(TGrdDatTuq& target, const TGrdDatTuq& source, const QString& N, qint32 Today,
                     const QString& Plate);
// Today as the number yyyymmdd.
qint32 TodayYmd();

// Copies live grade E to a new grade N as one update of the grade files of HomeDir: under
// their lock the grades are read again, E is found again (gone: named, nothing written), a
// live grade N that another program added meanwhile refuses the copy (named, never written
// over), the pair is written and the grades held follow the files. True when the files were
// written.
bool CopyGrade(const QString& E, const QString& N, const QString& HomeDir);

class TfGradeCopy : public TSmallDialog {
    Q_OBJECT
public:
    explicit TfGradeCopy(QWidget* parent = nullptr);

    void btnAddClick();
    // F2: the grade pick list into the focused code edit.
    void mnuF2Click();
    // F1: numbered help 15 of "b" through the help handler.
    void mnuF1Click();
    int TotalRecords() const;

    QLineEdit* eExistingName = nullptr;
    QLineEdit* eNewName = nullptr;
    QLabel* lblTotalRecords = nullptr;
    QPushButton* btnAdd = nullptr;
    QAction* mnuF1 = nullptr;
    QAction* mnuF2 = nullptr;

private:
    QString cGrdCode;
};

// Registers the copy window as the handler of main-menu command M.
void RegisterCopyGradeHandler();
