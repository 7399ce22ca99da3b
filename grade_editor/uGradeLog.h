#pragma once
// The grade change log: every change the grade editor makes to an existing grade becomes one
// fixed-layout text line, kept in two buffers until the grade files are written and then
// appended to the plant's yearly log ("adjg" + year + ".tuq" in the home directory, with a
// four-line header) and to the grade's history file (the grade-log folder + its licence plate,
// no header). Nothing is logged in add mode. With special option 76 "y" the first line after
// a grade is opened (or a sweep starts) asks for the reason of the change, which becomes a
// line of its own (code 93).
//
// Lines are appended under an advisory lock in one write per file and flush
// (platform::AppendSharedLog), so grade editors flushing at the same moment keep each other's
// lines. A file that cannot be written is reported by name; the grade save stands. Only a
// licence plate of letters and digits names a history file: a line with another plate goes to
// the yearly log only, and that is reported once per flush.
//
// The line builders and message formats are plain functions; the writers below fill the
// buffers with the values of the grade in work (GradeEditMode, GradeLogCode, GradeLogLic of
// iLodrex).
//
// Thread rule: user-interface thread.

#include <QDateTime>
#include <QDialog>
#include <QString>
#include <QStringList>

class QLineEdit;
class QPushButton;

// ---- the buffers ----

extern QStringList GradeLogLines;  // lines for the yearly log
extern QStringList GradeHistLines; // the same lines, for the history files
extern QString GradeLogFile;       // the yearly log's full name, set at each flush

// ---- plain functions: the line layout ----

// " %14s %5s %2.2s %10s %2.2d%1s%s": a blank, the date and time "yyyymmdd hh:nn", the
// licence plate right-aligned in 5, the transaction code right-aligned in 2 (at most 2
// characters), the grade code right-aligned in 10, the user number with at least two digits,
// the line's letter and the message. Longer texts are not cut (the code excepted).
QString GradeLogLineText(const QDateTime& when, const QString& lic, const QString& tranCode,
                         const QString& gcode, int userNo, const QString& letter, const QString& message);
// The reason line: transaction code "93", the letter, a blank and the reason padded with
// blanks to 40 characters (never cut).
QString GradeReasonLineText(const QDateTime& when, const QString& lic, const QString& gcode, int userNo,
                            const QString& letter, const QString& reason);
// The message of a transaction code (1 to 99) for each writer; empty for a code outside the
// writer's list.
QString GradeTextMessage(int code, const QString& value);
QString GradeChangeMessage(int code, const QString& oldText, const QString& newText);
QString GradeCtrlChangeMessage(int code, const QString& typeLetter, const QString& oldMethod,
                               const QString& newMethod, const QString& name);
QString GradeValuesMessage(int code, double oldValue, double newValue);
QString GradeRenameMessage(int code, const QString& typeLetter, const QString& oldName,
                           const QString& newName);
QString GradeElementValuesMessage(int code, const QString& element, double oldValue, double newValue);
QString GradeLimitMessage(int code, const QString& typeLetter, double oldValue, double newValue,
                          const QString& name);
// The four header lines of a new yearly log.
QStringList GradeLogHeader(const QString& plantCompany, const QString& siteCompany, int siteNo,
                           const QString& fileName);
// home + "adjg" + the four-digit year + ".tuq".
QString GradeLogFileName(const QString& homeDir, int year);
// The licence plate a buffered line carries (positions 17 to 21, trimmed).
QString GradeLinePlate(const QString& line);
// True when a plate may name a history file: letters and digits only, not empty.
bool IsHistoryPlate(const QString& plate);

// ---- the writers (Code: 90000 + the transaction code; Letter: "c", "i", "f", "s" or " ") ----

void LogGradeText(int Code, const QString& Letter, const QString& Value);
void LogGradeChange(int Code, const QString& Letter, const QString& OldText, const QString& NewText);
void LogGradeCtrlChange(int Code, const QString& Letter, const QString& TypeLetter, const QString& OldMethod,
                        const QString& NewMethod, const QString& Name);
void LogGradeValues(int Code, const QString& Letter, float Old, float New);
void LogGradeRename(int Code, const QString& Letter, const QString& TypeLetter, const QString& OldName,
                    const QString& NewName);
void LogGradeElementValues(int Code, const QString& Letter, const QString& Element, float Old, float New);
void LogGradeLimit(int Code, const QString& Letter, const QString& TypeLetter, float Old, float New,
                   const QString& Name);
// Buffers one change line (asking for the reason first when that is due); nothing in add mode.
void AddGradeLogLine(const QString& Letter, const QString& TranCode, const QString& Message);
// Discards the lines not yet written (and forgets a cancelled reason prompt).
void ClearGradeLog();
// Names the yearly log for this year and creates it with its header when it is missing or
// empty. False (reported) when it cannot be written.
bool PrepareGradeLogFiles();
// Appends the buffered lines to the yearly log and to the history files and empties the
// buffers; nothing in add mode. False when a file could not be written (each reported).
bool FlushGradeLog();

// ---- the reason prompt ----

class TfLogReason : public QDialog {
    Q_OBJECT
public:
    explicit TfLogReason(QWidget* owner = nullptr);

    QLineEdit* eReason = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    // F2: the reason codes of "reason.tuq" (kind "r") when that file exists; a pick, trimmed,
    // replaces the text.
    void PickReason();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void eReasonChange(const QString& text);
};
