#pragma once
// The material change log. Every change a material program makes to a material record is
// written as one fixed-column line to the monthly change log in the home data directory
// ("ad" + mmyyyy + ".tuq"), with special option 45 also to adjust.tuq, and with special
// option 25 to the history file of the record's lot-tag number in the material-log folder
// (uMatLog3). Nothing is written unless standard option 2 is "y".
//
// Callers fill matlg (iMatLog) with the old and new values of one change and call
// TfMatLog::Instance()->MatLog(code, record, reason). A change of a cost or quantity (codes 5,
// 6, 7, 10 and 11) under special option 61 asks for a reason in the modeless reason form
// TfMatLog; its OK writes the line with the typed reason, its Cancel writes nothing.
//
// The form is shown where the user can answer it: while a modal window is open (the list
// editor, a utility, the material edit form) it is owned by that window and modal to it, so
// that the modal window does not block it; when that window goes first, the form moves to the
// modal window below it, or stands on its own. A program that quits while reasons are pending
// writes their lines with the reason typed so far (none for those not shown yet).
//
// What each pending reason writes is taken when the change is handed over: its code, a copy
// of matlg and a copy of the record. Changes that ask for a reason while the form is open
// wait their turn and are shown one after another in the same form; each OK writes its own
// line and each Cancel drops only its own change. So a later change, a later call or a
// record freed meanwhile never alters what an OK writes.
//
// Lines are appended under an advisory lock on the log file (platform::AppendSharedLog), so
// programs logging at the same moment lose no line. A run of changes of one code handed over
// together (MatLogList) writes the lines one MatLog call each would write at that moment, but
// gathers them and appends them to each file at once. A log that cannot be written gets one
// error-log line "TfMatLog.MatLog: ERROR: Failed to Log and Save to file: <name>" and the
// program goes on.
//
// A caller that saves first and logs after may hand the run over in two steps (StartList,
// then FinishList): the lines are then made on a worker thread while the caller writes its
// files, and appended, or dropped when the save failed, at FinishList.
//
// Thread rule: user-interface thread (only the lines of a StartList run are made on a worker).

#include "iMatLog.h"
#include "records/uFenroTuq.h"

#include <QByteArray>
#include <QDateTime>
#include <QDialog>
#include <QHash>
#include <QString>
#include <deque>
#include <future>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class TDirectTuq;

// ---- the decisions, as plain code ----
namespace matlog {

// The texts of the reason form.
inline const char* const kReasonCaption = "Reason Code";
inline const char* const kReasonLabel = "Enter a reason for this change";
inline const char* const kDesignLabel = "What is the reason for this change?";
constexpr int kReasonMaxLength = 25;
// The first part of the error-log line of a log that cannot be written.
inline const char* const kSaveFailed = "TfMatLog.MatLog: ERROR: Failed to Log and Save to file: ";

// The codes that ask for a reason under special option 61.
bool IsReasonCode(int iTransCode);

// A value of a formatted line.
// A text field's stored Windows-1252 bytes, formatted as the text they stand for (without
// making a text of them first when they are ASCII).
struct StoredText {
    const char* data;
    int size;
};
// The bytes stay where the field is: a material's field as it reads (TFenroTuq::...Bytes()),
// never a copy that ends with the statement.
inline StoredText Stored(rec::TextBytes f) { return {f.data(), f.size()}; }
template <int N> StoredText Stored(const rec::FixedText<N>& f) = delete;
using Arg = std::variant<QString, qint64, double, StoredText>;
// Formats args by fmt with the platform's printf-style formatter (platform::AppendFormat) and
// the log's conversions: s (text; the precision cuts it), d (whole number; the precision is
// the least number of digits, filled with zeros), f (fixed decimals, halves away from zero)
// and n (the same with "," between thousands); the width is a least width, filled with blanks
// on the left ("-": on the right); "%%" is a percent sign. A value wider than its width is not
// cut.
QString Format(const char* fmt, const std::vector<Arg>& args);

// What the gate does with a change.
enum class Step { Off, WriteNow, AskReason };
// Standard option 2 not "y" or the caller "i": Off; a reason code with special option 61 "y"
// and fNewVal differing from fOldVal: AskReason; else WriteNow.
Step GateStep(int iTransCode, const TMatLog_Rec& lg, const TDirectTuq& dir);

// The values of the header that come from outside the change.
struct HeaderValues {
    QDateTime now;
    int userNo = 0;
    int siteNo = 0;
    // now as the header writes it, when a run of lines formatted it once; else empty.
    QString stamp;
};
// The values of the running program: the log clock, the installation's user number and site.
HeaderValues CurrentHeaderValues();

// Fills the writer's fields of lg (hold_name, hold_lot, new_name, new_lot, the master fields
// for code 92) and sPart1 and sPart2 for the change; False when the change leaves its value
// as it was and nothing is to be written.
bool BuildLine(int iTransCode, const TFenroTuq& xMat, const QString& sReason, TMatLog_Rec& lg,
               const HeaderValues& h);
// The line of the monthly file and adjust.tuq: "%-56s%s" of sPart1 and sPart2.
QByteArray LogLine(const TMatLog_Rec& lg);

// The monthly file of a moment: home directory + "ad" + mmyyyy + ".tuq".
QString MonthlyFileName(const QDateTime& now);
// Home directory + "adjust.tuq".
QString AdjustFileName();

// Appends one Windows-1252 line to a shared log file under its lock. On failure the
// error-log line of the change log, each line not written in the program log (which falls
// back to the per-user folder), the file named to the user (once per OneOperation), and
// False.
bool AppendLine(const QString& file, const QByteArray& line);
// The same for several lines, appended in one go under one lock.
bool AppendLines(const QString& file, const std::vector<QByteArray>& lines);

// The change-log writes of one operation (one change, one list, one batch): the files it
// could not write are named in one message when the outermost one ends (on the
// user-interface thread; elsewhere the error log and the program log hold them).
class OneOperation {
public:
    OneOperation();
    ~OneOperation();
    OneOperation(const OneOperation&) = delete;
    OneOperation& operator=(const OneOperation&) = delete;
};

// Lines gathered for several log files; Flush appends each file's lines in the order they
// were added, in one locked append per file, and empties the batch.
class LineBatch {
public:
    void Add(const QString& file, const QByteArray& line);
    void Flush();

private:
    std::vector<std::pair<QString, std::vector<QByteArray>>> FFiles;
    QHash<QString, size_t> FIndex;
};

} // namespace matlog

// The reason form and the log writer.
class TfMatLog : public QDialog {
    Q_OBJECT
public:
    // The one form of the program, created without owner on first use; it lives until the
    // application object goes.
    static TfMatLog* Instance();

    // The gate (always True): writes the line at once, or asks for a reason.
    bool MatLog(int iTransCode, TFenroTuq* xMat, QString sReason);
    // MatLog of each record in turn, with the same matlg and reason; the lines written at once
    // go to each file in one append (always True).
    bool MatLogList(int iTransCode, const std::vector<TFenroTuq*>& xMats, QString sReason);
    // MatLogList in two steps around other work of the caller (a save that waits for the disk).
    // StartList takes the gate's decision, the clock and the files now, and when the run writes
    // at once (and no history file) starts making its lines on a worker thread; the records
    // must not change until FinishList. FinishList(write) appends the lines as MatLogList would
    // have at that moment (a run StartList did not start is then logged by MatLogList itself);
    // FinishList(no write) drops them, changing nothing.
    class ListRun;
    std::unique_ptr<ListRun> StartList(int iTransCode, const std::vector<TFenroTuq*>& xMats, const QString& sReason);
    void FinishList(std::unique_ptr<ListRun> run, bool write);
    // Builds and appends one line from matlg, then the history lines (MatLog3).
    void WriteLogRecord(int iTransCode, TFenroTuq* xMat, const QString& sReason);
    // The reason of the last OK.
    QString Reason() const { return FReason; }
    // Changes waiting for a reason, the one shown included.
    int PendingCount() const { return int(FPending.size()); }

    QLabel* lblTitle = nullptr;
    QLineEdit* edtValue = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    void btnOKClick();
    void btnCancelClick();
    void reject() override; // Esc and the close box: Cancel
    // Writes the lines of the changes still waiting for a reason (the program quits).
    void WritePending();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TfMatLog(QWidget* parent = nullptr);
    struct Pending {
        int code;
        TMatLog_Rec lg;
        TFenroTuq mat;
    };
    void showNext();
    void finishCurrent();
    // Owned by owner (modal to it), or on its own and modeless when none.
    void settleOn(QWidget* owner);
    // The modal window the form is to be owned by now; none when no modal window is open.
    QWidget* modalOwner(const QWidget* leaving = nullptr) const;

    QString FReason;
    int FiTransCode = 0;
    TFenroTuq* FxMat = nullptr;
    std::deque<Pending> FPending;
};

// A run of lines StartList started: everything the lines need is taken beforehand, so that
// the worker touches nothing but the run.
class TfMatLog::ListRun {
public:
    int code = 0;
    std::vector<TFenroTuq*> mats;
    QString reason;
    // Whether the worker makes the lines (else FinishList logs the run whole).
    bool started = false;
    TMatLog_Rec lg;
    matlog::HeaderValues h;
    QString monthlyFile;
    bool adjust = false;
    QString adjustFile;
    matlog::LineBatch batch;
    std::future<void> done;

    // The lines, as WriteMatLogLines makes them without history files.
    void Make();
};

// The reason given at the last OK, offered the next time the form is shown (and emptied then).
extern QString sLastReason;
// Writes one change's line from lg (the monthly file, adjust.tuq, the history files).
void WriteMatLogLine(int iTransCode, const TFenroTuq& xMat, const QString& sReason, TMatLog_Rec& lg);
// The lines of several changes of one code, built from lg record by record as
// WriteMatLogLine builds them, appended to each file at once. The clock is read once: the
// lines of one run share their moment and their monthly file.
void WriteMatLogLines(int iTransCode, const std::vector<TFenroTuq*>& xMats, const QString& sReason,
                      TMatLog_Rec& lg);
