/*
 * Turns grade changes into fixed-column text lines and holds them in memory until a flush writes
 * them to disk. The Log writers strip the code offset, build a message with the matching plain
 * function and hand it to AddGradeLogLine, which adds the common head and fills both buffers.
 * FlushGradeLog writes one buffer to the yearly log and splits the other by the plate it reads
 * back out of the lines, so the columns in head and GradeLinePlate must change together.
 * TfLogReason is the modal prompt AddGradeLogLine opens when a reason is due.
 */
#include "uGradeLog.h"

#include "config/uDirectTuq.h"
#include "config/uZynCommon.h"
#include "config/uZynIni.h"
#include "config/uZynSite.h"
#include "iLodrex.h"
#include "messages/uZynUtils.h"
#include "platform/Dialogs.h"
#include "platform/FileNames.h"
#include "platform/SharedLog.h"
#include "uGetTEditCode.h"
#include "util/uJxUtils.h"
#include "util/uLogFile.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <map>

// AddGradeLogLine puts the same lines in both lists, but FlushGradeLog empties them at separate
// points: this one after the yearly log, GradeHistLines once its lines are grouped by plate.
QStringList GradeLogLines;
QStringList GradeHistLines;
QString GradeLogFile;

namespace {

// "%-Ns": padded with blanks on the right, never cut.
QString padR(const QString& s, int w) {
    return s.size() >= w ? s : s + QString(w - s.size(), QLatin1Char(' '));
}
// "%Ns": right-aligned, never cut.
QString padL(const QString& s, int w) {
    return s.size() >= w ? s : QString(w - s.size(), QLatin1Char(' ')) + s;
}
// "%W.Pf" with the "." of the fixed format.
QString num(double v, int w, int p) {
    return padL(QString::number(v, 'f', p), w);
}

// The format gives 14 characters. With a blank before and after it, the plate starts at index 16,
// where GradeLinePlate looks for it.
QString stamp(const QDateTime& t) {
    return FormatLogDateTime(t, QStringLiteral("yyyymmdd hh:nn"));
}

// The minus sign stays outside the two digits of the user number: 7 gives "07", -7 gives "-07" and
// 123 stays "123". When every text fits its width, the letter stands at index 38 and the message
// starts at 39; a longer text pushes what follows to the right.
QString head(const QDateTime& when, const QString& lic, const QString& tranCode, const QString& gcode,
             int userNo, const QString& letter) {
    const QString user =
        userNo < 0
            ? QLatin1Char('-') + padL(QString::number(-userNo), 2).replace(QLatin1Char(' '), QLatin1Char('0'))
            : padL(QString::number(userNo), 2).replace(QLatin1Char(' '), QLatin1Char('0'));
    return QLatin1Char(' ') + padL(stamp(when), 14) + QLatin1Char(' ') + padL(lic, 5) + QLatin1Char(' ') +
           padL(tranCode.left(2), 2) + QLatin1Char(' ') + padL(gcode, 10) + QLatin1Char(' ') + user +
           padL(letter, 1);
}

// The transaction code of a writer's argument (callers pass 90000 + the code).
int tranOf(int Code) {
    // 90081 and 81 both give 81, so either form of the code selects the same message.
    return Code >= 90000 ? Code - 90000 : Code;
}

void report(const QString& text) {
    platform::dialogs().message(text, platform::MsgKind::Error);
}

// After a cancelled reason the program is ending: later lines of the same save do not ask
// again.
bool s_reasonCancelled = false;

// An empty home folder stays empty instead of becoming a lone path delimiter, so the log name then
// has no folder part.
QString homePrefix() {
    const QString home = ZynIni.HomeDir().trimmed();
    return home.isEmpty() ? QString() : IncludeTrailingPathDelimiter(home);
}

} // namespace

// ---- the line layout ----

QString GradeLogLineText(const QDateTime& when, const QString& lic, const QString& tranCode,
                         const QString& gcode, int userNo, const QString& letter, const QString& message) {
    return head(when, lic, tranCode, gcode, userNo, letter) + message;
}

QString GradeReasonLineText(const QDateTime& when, const QString& lic, const QString& gcode, int userNo,
                            const QString& letter, const QString& reason) {
    return head(when, lic, QStringLiteral("93"), gcode, userNo, letter) + QLatin1Char(' ') + padR(reason, 40);
}

QString GradeTextMessage(int code, const QString& value) {
    switch (code) {
    case 80:
    case 82:
    case 90:
    case 92:
        return padR(value, 5);
    case 89:
        return padR(value, 10);
    // The value is ignored for this code; the message is ten blanks whatever the caller passed.
    case 99:
        return QString(10, QLatin1Char(' '));
    default:
        return QString();
    }
}

QString GradeChangeMessage(int code, const QString& o, const QString& n) {
    // Old and new text share one column width, so the new text starts at w + 1 as long as the old
    // one fits: with width 5, "AB" and "CD" give "AB    CD   ".
    const auto two = [&](int w) { return padR(o, w) + QLatin1Char(' ') + padR(n, w); };
    switch (code) {
    case 1:
    case 31:
        return two(10);
    case 2:
        return two(15);
    case 7:
    case 9:
    case 10:
        return two(5);
    case 8:
        return padL(o, 1) + QLatin1Char(' ') + padL(n, 1);
    case 32:
        return two(6);
    case 60:
        return two(30);
    case 81:
    case 91:
        // Here the two sides differ in width: old "a" and new "REF1" give "a REF1" followed by six
        // blanks.
        return padL(o, 1) + QLatin1Char(' ') + padR(n, 10);
    default:
        return QString();
    }
}

QString GradeCtrlChangeMessage(int code, const QString& typeLetter, const QString& oldMethod,
                               const QString& newMethod, const QString& name) {
    if (code != 19) return QString();
    return padL(typeLetter, 1) + QLatin1Char(' ') + padR(name, 10) + QLatin1Char(' ') + padL(oldMethod, 1) +
           QLatin1Char(' ') + padL(newMethod, 1);
}

QString GradeValuesMessage(int code, double o, double n) {
    const auto two = [&](int w, int p) { return num(o, w, p) + QLatin1Char(' ') + num(n, w, p); };
    switch (code) {
    case 3:
    case 29:
        return two(12, 2);
    case 4:
    case 5:
    case 6:
    case 30:
        return two(11, 5);
    case 33:
        return two(5, 2);
    case 34:
        // Width 4 is just filled by 1.5 as "1.50"; 12.5 becomes "12.50" and moves the new value
        // one column to the right.
        return two(4, 2); // "%4f": a float format without precision prints two decimals
    default:
        return QString();
    }
}

QString GradeRenameMessage(int code, const QString& typeLetter, const QString& oldName,
                           const QString& newName) {
    if (code != 16) return QString();
    return padL(typeLetter, 1) + QLatin1Char(' ') + padR(oldName, 10) + QLatin1Char(' ') + padR(newName, 10);
}

QString GradeElementValuesMessage(int code, const QString& element, double o, double n) {
    // The two code ranges differ only in number width. 0.25 prints as the seven characters
    // "0.25000", led by three blanks in a width of 10 and by two in a width of 9.
    if (code >= 11 && code <= 14)
        return padR(element, 5) + QLatin1Char(' ') + num(o, 10, 5) + QLatin1Char(' ') + num(n, 10, 5);
    if (code >= 20 && code <= 22)
        return padR(element, 5) + QLatin1Char(' ') + num(o, 9, 5) + QLatin1Char(' ') + num(n, 9, 5);
    return QString();
}

// The name is the last argument but is printed before the two numbers, right after the type
// letter.
QString GradeLimitMessage(int code, const QString& typeLetter, double o, double n, const QString& name) {
    if (code != 17 && code != 18) return QString();
    return padL(typeLetter, 1) + QLatin1Char(' ') + padR(name, 10) + QLatin1Char(' ') + num(o, 16, 5) +
           QLatin1Char(' ') + num(n, 16, 5);
}

QStringList GradeLogHeader(const QString& plantCompany, const QString& siteCompany, int siteNo,
                           const QString& fileName) {
    // The sign is added after the padding so that it does not use up a digit: 7 gives "007" and -7
    // gives "-007".
    QString no = QString::number(qAbs(siteNo)).rightJustified(3, QLatin1Char('0'));
    if (siteNo < 0) no.prepend(QLatin1Char('-'));
    return {
        QStringLiteral(" Company:  %1 (%2)  # %3").arg(plantCompany.trimmed(), siteCompany.trimmed(), no),
        QStringLiteral(" Log File: ") + fileName,
        QStringLiteral(" "),
        QStringLiteral(" +--Date and Time--+ +Lic-+ +TCode+ +GrName+ +Usr+ Log Message ") +
            QString(22, QLatin1Char('-')) + QLatin1Char('>'),
    };
}

QString GradeLogFileName(const QString& homeDir, int year) {
    return homeDir + QStringLiteral("adjg") + QString::number(year).rightJustified(4, QLatin1Char('0')) +
           QStringLiteral(".tuq");
}

QString GradeLinePlate(const QString& line) {
    // Skips the leading blank, the 14-character stamp and the blank after it. Trimming removes the
    // left padding, so "   12" gives "12"; a line without a plate gives an empty string.
    return line.mid(16, 5).trimmed();
}

// The plate becomes a file name in FlushGradeLog. Plain character ranges are compared, so accented
// letters are refused along with dots, blanks and path separators; "A1" passes, "A-1" does not.
bool IsHistoryPlate(const QString& plate) {
    if (plate.isEmpty()) return false;
    for (QChar c : plate)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
              (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
              (c >= QLatin1Char('a') && c <= QLatin1Char('z'))))
            return false;
    return true;
}

// ---- the writers ----

void LogGradeText(int Code, const QString& Letter, const QString& Value) {
    const int t = tranOf(Code);
    // A code the message function does not know gives an empty message, yet the line is still
    // buffered with its head. The same holds for the writers below.
    AddGradeLogLine(Letter, QString::number(t), GradeTextMessage(t, Value));
}

void LogGradeChange(int Code, const QString& Letter, const QString& OldText, const QString& NewText) {
    const int t = tranOf(Code);
    AddGradeLogLine(Letter, QString::number(t), GradeChangeMessage(t, OldText, NewText));
}

void LogGradeCtrlChange(int Code, const QString& Letter, const QString& TypeLetter, const QString& OldMethod,
                        const QString& NewMethod, const QString& Name) {
    const int t = tranOf(Code);
    AddGradeLogLine(Letter, QString::number(t),
                    GradeCtrlChangeMessage(t, TypeLetter, OldMethod, NewMethod, Name));
}

// The floats are widened to double for formatting; the fixed number of decimals rounds off the
// widening tail, so 0.1f prints as "0.10000" with five decimals.
void LogGradeValues(int Code, const QString& Letter, float Old, float New) {
    const int t = tranOf(Code);
    AddGradeLogLine(Letter, QString::number(t), GradeValuesMessage(t, Old, New));
}

void LogGradeRename(int Code, const QString& Letter, const QString& TypeLetter, const QString& OldName,
                    const QString& NewName) {
    const int t = tranOf(Code);
    AddGradeLogLine(Letter, QString::number(t), GradeRenameMessage(t, TypeLetter, OldName, NewName));
}

void LogGradeElementValues(int Code, const QString& Letter, const QString& Element, float Old, float New) {
    const int t = tranOf(Code);
    AddGradeLogLine(Letter, QString::number(t), GradeElementValuesMessage(t, Element, Old, New));
}

void LogGradeLimit(int Code, const QString& Letter, const QString& TypeLetter, float Old, float New,
                   const QString& Name) {
    const int t = tranOf(Code);
    AddGradeLogLine(Letter, QString::number(t), GradeLimitMessage(t, TypeLetter, Old, New, Name));
}

// All writers end here. The reason line, when one is asked for, is buffered before the change
// line, so it precedes the changes it explains in both files.
void AddGradeLogLine(const QString& Letter, const QString& TranCode, const QString& Message) {
    if (GradeEditMode == QLatin1String("a")) return;
    const int user = ZynIni.User_Number();
    if (DirectTuq.IsSpOpt(76, QStringLiteral("y")) && GradeLogAskReason && !s_reasonCancelled) {
        // Owned by the grade edit form while one is open (the active modal window).
        TfLogReason ask(QApplication::activeModalWidget());
        const int r = ask.exec();
        if (r == QDialog::Accepted) {
            // One reason covers all later lines until GradeLogAskReason is set again elsewhere.
            GradeLogAskReason = false;
            const QString line =
                GradeReasonLineText(LogClock(), GradeLogLic, GradeLogCode, user, Letter, ask.eReason->text());
            GradeLogLines << line;
            GradeHistLines << line;
        } else {
            // The program ends once the running save has completed; the flag stays set.
            s_reasonCancelled = true;
            ZynExit(9);
        }
    }
    // Reached after a cancelled prompt too, so the change itself is still logged, only without a
    // reason line.
    const QString line =
        GradeLogLineText(LogClock(), GradeLogLic, TranCode, GradeLogCode, user, Letter, Message);
    GradeLogLines << line;
    GradeHistLines << line;
}

// GradeLogAskReason and GradeLogFile keep their values; only the buffers and the cancelled state
// are reset.
void ClearGradeLog() {
    GradeLogLines.clear();
    GradeHistLines.clear();
    s_reasonCancelled = false;
}

bool PrepareGradeLogFiles() {
    GradeLogFile = GradeLogFileName(homePrefix(), LogClock().date().year());
    QString why;
    // The list of lines is empty, so this call can add nothing but the header.
    if (!platform::AppendSharedLog(
            GradeLogFile,
            GradeLogHeader(DirectTuq.Cname(), ZynSite.CompanyName, ZynSite.SerialNo, GradeLogFile), {},
            &why)) {
        report(QStringLiteral("The grade change log %1 could not be written (%2).").arg(GradeLogFile, why));
        return false;
    }
    return true;
}

// In add mode this returns before the buffers are touched, so lines already in them stay there.
// Otherwise both buffers are empty afterwards, even when a write failed, and a later flush does
// not repeat those lines.
bool FlushGradeLog() {
    if (GradeEditMode == QLatin1String("a")) return true;
    bool ok = true;
    // 1: the yearly log of this year, its header when it is new, the lines in one write.
    GradeLogFile = GradeLogFileName(homePrefix(), LogClock().date().year());
    // The year is taken at flush time: lines buffered before New Year and flushed after it go to
    // the new year's log.
    if (!GradeLogLines.isEmpty()) {
        QString why;
        if (!platform::AppendSharedLog(
                GradeLogFile,
                GradeLogHeader(DirectTuq.Cname(), ZynSite.CompanyName, ZynSite.SerialNo, GradeLogFile),
                GradeLogLines, &why)) {
            report(
                QStringLiteral("The grade change log %1 could not be written (%2).").arg(GradeLogFile, why));
            ok = false;
        }
    } else if (!QFileInfo::exists(GradeLogFile)) {
        ok = PrepareGradeLogFiles();
    }
    GradeLogLines.clear();

    // 2: each grade's lines, in order, to its history file.
    std::vector<std::pair<QString, QStringList>> perPlate;
    // Collects each refused plate once, so that one message can name them all. A refused plate
    // alone does not make the result false.
    QStringList oddPlates;
    for (const QString& line : std::as_const(GradeHistLines)) {
        const QString plate = GradeLinePlate(line);
        if (plate.isEmpty()) continue;
        if (!IsHistoryPlate(plate)) {
            if (!oddPlates.contains(plate)) oddPlates << plate;
            continue;
        }
        // A linear search in a vector keeps the plates in the order they first appear. Lines for
        // 12, 15 and 12 give two entries, the first with two lines.
        auto it =
            std::find_if(perPlate.begin(), perPlate.end(), [&](const auto& p) { return p.first == plate; });
        if (it == perPlate.end()) {
            perPlate.emplace_back(plate, QStringList{line});
        } else {
            it->second << line;
        }
    }
    GradeHistLines.clear();
    if (!oddPlates.isEmpty()) {
        // The join text closes and reopens the quotes, so A-1 and B-2 show as "A-1", "B-2" inside
        // the message's own pair.
        report(QStringLiteral("No grade history file is written for the licence plate \"%1\": a plate must "
                              "hold only letters and digits. The changes are in %2.")
                   .arg(oddPlates.join(QStringLiteral("\", \"")), GradeLogFile));
    }
    // Tested before the folder, so a missing grade-log folder is reported only when there are
    // lines meant for it.
    if (perPlate.empty()) return ok;
    const QString dir = ZynIni.GLogDir().trimmed();
    if (dir.isEmpty()) {
        report(QStringLiteral("No grade-log folder is set: the grade history lines were not written. The "
                              "changes are in %1.")
                   .arg(GradeLogFile));
        return false;
    }
    // Each plate gets its own append. A failure is reported and remembered in ok, and the
    // remaining plates are still written.
    for (const auto& [plate, lines] : perPlate) {
        const QString file = IncludeTrailingPathDelimiter(dir) + plate;
        QString why;
        if (!platform::AppendSharedLog(file, {}, lines, &why)) {
            report(QStringLiteral("The grade history file %1 could not be written (%2).").arg(file, why));
            ok = false;
        }
    }
    return ok;
}

// ---- the reason prompt ----

TfLogReason::TfLogReason(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("fLogReason"));
    setWindowTitle(QStringLiteral("Enter reason for change or <F2> to select from a list"));
    setFont(QFont(QStringLiteral("Tahoma")));
    resize(450, 124);
    auto* v = new QVBoxLayout(this);
    eReason = new QLineEdit(this);
    eReason->setObjectName(QStringLiteral("eReason"));
    v->addWidget(eReason);
    auto* h = new QHBoxLayout;
    h->addStretch();
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    // The edit starts empty, so OK stays off until eReasonChange sees text that is not blank.
    btnOK->setEnabled(false);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Without this a focused Cancel button would take the Enter key from the default OK button.
    btnCancel->setAutoDefault(false);
    h->addWidget(btnOK);
    h->addWidget(btnCancel);
    h->addStretch();
    v->addLayout(h);
    connect(eReason, &QLineEdit::textChanged, this, &TfLogReason::eReasonChange);
    eReason->installEventFilter(this);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (btnOK->isEnabled()) accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    if (owner) move(owner->geometry().center() - rect().center());
}

void TfLogReason::eReasonChange(const QString& text) {
    btnOK->setEnabled(!text.trimmed().isEmpty());
}

// Without the reason file F2 does nothing. A pick goes in through setText, which fires textChanged
// and so enables OK as typing would.
void TfLogReason::PickReason() {
    const QString file = IncludeTrailingPathDelimiter(ZynIni.HomeDir()) + QStringLiteral("reason.tuq");
    if (!platform::FileExistsAnyCase(file)) return;
    if (GetTEditCode(QStringLiteral("d"), eReason->text(), QStringLiteral("r")))
        eReason->setText(GetTEditCodeResult.Selected.trimmed());
}

bool TfLogReason::eventFilter(QObject* o, QEvent* e) {
    // The edit's key-up goes to the form's handler as well.
    if (o == eReason && e->type() == QEvent::KeyRelease) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Escape || k->key() == Qt::Key_F2) {
            // Handled here and stopped with true; passed on, the key could also travel from the
            // edit up to the dialog and run the handler a second time.
            keyReleaseEvent(k);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TfLogReason::keyPressEvent(QKeyEvent* e) {
    // Esc is taken on key up; Enter only with an enabled OK.
    if (e->key() == Qt::Key_Escape) {
        // QDialog would reject on the press itself, and the release could then reach the window
        // that becomes active next.
        e->accept();
        return;
    }
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !btnOK->isEnabled()) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TfLogReason::keyReleaseEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        // AddGradeLogLine tests only for Accepted, so this ending counts as a cancelled reason,
        // like the Cancel button.
        done(mrAbort);
        return;
    }
    if (e->key() == Qt::Key_F2) {
        PickReason();
        return;
    }
    QDialog::keyReleaseEvent(e);
}
