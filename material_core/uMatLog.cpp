/*
 * Turns a change to a material into a fixed-width text line and appends it to a monthly log file
 * and, by option, to further files. A gate first decides whether the change is ignored, written at
 * once, or queued until the user answers the dialog. BuildLine fills the two parts of the record,
 * LogLine joins them, and AppendLines writes them, with the program log as fallback. The form
 * works on matlg, but a queued change keeps its own copies. Lists can be formatted on a second
 * thread between StartList and FinishList, while files are written only in FinishList.
 */
#include "uMatLog.h"

#include "config/uDirectTuq.h"
#include "config/uZynCommon.h"
#include "config/uZynIni.h"
#include "config/uZynSite.h"
#include "messages/uZynLogging.h"
#include "platform/AnsiCodec.h"
#include "platform/Dialogs.h"
#include "platform/FormatSettings.h"
#include "platform/SharedLog.h"
#include "uMatLog3.h"
#include "util/uJxUtils.h"
#include "util/uLogFile.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QThread>
#include <QVBoxLayout>
#include <charconv>
#include <cstdlib>

// The reason last accepted with OK. showNext offers it for the next question and empties it at
// once, so after a Cancel the box starts blank.
QString sLastReason;

namespace {

TfMatLog* fMatLog = nullptr;

// Runs as a Qt post routine while the application object is being destroyed, because a widget must
// not outlive it. If the form has already gone, the pointer is null and the delete does nothing.
void freeMatLog() {
    delete fMatLog;
    fMatLog = nullptr;
    sLastReason.clear();
}

QString blank() {
    return QStringLiteral(" ");
}

} // namespace

// ---- the decisions ----
namespace matlog {

// Each of these codes prints fOldVal, fNewVal and the reason in BuildLine, which is why GateStep
// compares those two numbers before asking.
bool IsReasonCode(int iTransCode) {
    switch (iTransCode) {
    case 5:
    case 6:
    case 7:
    case 10:
    case 11:
        return true;
    default:
        return false;
    }
}

namespace {

// Format, appended to out: the values as the platform's formatter takes them.
void formatInto(QString& out, const char* fmt, const std::vector<Arg>& args) {
    // Thread-local because ListRun::Make formats lines on its own thread while the main thread may
    // be formatting too. Keeping the vectors between calls saves allocations.
    thread_local std::vector<platform::FormatArg> values;
    // The texts of stored fields that are not ASCII, decoded for this line.
    thread_local std::vector<QString> decoded;
    values.clear();
    // One slot per argument, so that a decoded text outlives the view taken of it until the
    // formatter has run. Slots of other arguments may hold text from an earlier line, which is not
    // read.
    decoded.resize(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        const Arg& a = args[i];
        if (const auto* s = std::get_if<QString>(&a)) {
            values.emplace_back(QStringView(*s));
        } else if (const auto* n = std::get_if<qint64>(&a)) {
            values.emplace_back(*n);
        } else if (const auto* d = std::get_if<double>(&a)) {
            values.emplace_back(static_cast<long double>(*d));
        } else {
            // One character per byte: ASCII bytes are their characters.
            const auto& st = std::get<StoredText>(a);
            // The scan stops at the first byte of 0x80 or above. A pure ASCII text, an empty one
            // included, is viewed in place without a copy.
            bool ascii = true;
            for (int k = 0; k < st.size && ascii; ++k)
                ascii = uchar(st.data[k]) < 0x80;
            if (ascii) {
                values.emplace_back(QLatin1StringView(st.data, st.size));
            } else {
                decoded[i] = platform::fromAnsi(st.data, st.size);
                values.emplace_back(QStringView(decoded[i]));
            }
        }
    }
    platform::AppendFormat(out, QLatin1StringView(fmt), values);
}

// dst := toAnsi(Format(fmt, args)), formatted in a text kept for the next line and written
// into dst's own bytes.
void formatAnsi(QByteArray& dst, const char* fmt, const std::vector<Arg>& args) {
    thread_local QString out;
    // resize(0) keeps the buffer for the next line, where clear() would give it up.
    out.resize(0);
    formatInto(out, fmt, args);
    dst.resize(out.size());
    dst.truncate(platform::writeAnsi(dst.data(), out));
}

} // namespace

QString Format(const char* fmt, const std::vector<Arg>& args) {
    QString out;
    out.reserve(128);
    formatInto(out, fmt, args);
    return out;
}

// The order of the tests matters: Off wins over everything. A reason is asked only if the number
// really changed. With code 5 and 1.5 both before and after, the answer is WriteNow, and BuildLine
// then drops the line as unchanged, so the user is not asked about a change that will not be
// logged.
Step GateStep(int iTransCode, const TMatLog_Rec& lg, const TDirectTuq& dir) {
    if (!dir.IsStdOpt(2, QStringLiteral("y")) || IsSameText(lg.old_caller, QStringLiteral("i")))
        return Step::Off;
    if (IsReasonCode(iTransCode) && dir.IsSpOpt(61, QStringLiteral("y")) && lg.fNewVal != lg.fOldVal)
        return Step::AskReason;
    return Step::WriteNow;
}

// The clock is read once, so the time in a line and the month in its file name come from the same
// moment. The stamp stays empty for BuildLine to format; list runs fill it in beforehand.
HeaderValues CurrentHeaderValues() {
    return {LogClock(), ZynIni.User_Number(), ZynSite.SerialNo, QString()};
}

// Returns false if the value did not change and no line is due. By then the names in lg and sPart1
// are already overwritten and sPart2 is empty. Time, user and site come in through h, not from the
// globals, so ListRun::Make can call this on its thread.
bool BuildLine(int iTransCode, const TFenroTuq& xMat, const QString& sReason, TMatLog_Rec& lg,
               const HeaderValues& h) {
    lg.hold_name = xMat.Name_X();
    lg.hold_lot = xMat.Lot();
    if (iTransCode == 1) lg.new_name = lg.sNewVal;
    if (iTransCode == 2) lg.new_lot = lg.sNewVal;
    // Has to follow the assignment from the material above: for code 3 the lot column of the
    // header shows old_name instead.
    if (iTransCode == 3) lg.hold_lot = lg.old_name;
    // For code 92 the material is its own master, so the three master columns of the 86 to 93
    // layout repeat its own values.
    if (iTransCode == 92) {
        lg.master_name = xMat.Name_X();
        lg.master_lot = xMat.Lot();
        lg.master_lic_no = xMat.Zyn_Lic_No();
    }

    // The pattern gives 17 characters, eight for the date, a blank and eight for the time, which
    // is the width of the first column. In it nn means minutes, as mm means the month.
    const QString stamp =
        h.stamp.isEmpty() ? FormatLogDateTime(h.now, QStringLiteral("yyyymmdd hh:nn:ss")) : h.stamp;
    // With the blanks between them the columns add up to 56 characters, the offset at which
    // LogLine starts the second part. Widths are minimums, so a longer value pushes the rest to
    // the right. Code 5 is printed as 05.
    formatAnsi(lg.sPart1, " %-17s %2.2d %-5s %-10s %-10s %2.2d%1s%3.3d",
                                        {stamp, qint64(iTransCode), Stored(xMat.Zyn_Lic_NoBytes()), lg.hold_name,
                                         lg.hold_lot, qint64(h.userNo), lg.old_caller, qint64(h.siteNo)});
    // A list reuses lg for each material, so the columns of the previous line must not remain when
    // this one is skipped or has only a header.
    lg.sPart2.clear();

    const auto F = [](float v) { return Arg(double(v)); };
    const auto I = [](qint32 v) { return Arg(qint64(v)); };
    // A text changed only in letter case is a change the record keeps: only trailing blanks,
    // which the stored field does not keep, leave a text as it was.
    const bool sameTexts = TrimRight(lg.sOldVal) == TrimRight(lg.sNewVal);
    // An exact comparison, not one of the printed digits: 1.001 to 1.002 is a change and gets a
    // line, although %11.2f shows 1.00 twice.
    const bool sameNumbers = lg.fOldVal == lg.fNewVal;
    const char* fmt = nullptr;
    std::vector<Arg> v;
    // Cases that leave this false write their line even if nothing changed, for example code 8
    // with equal numbers.
    bool skip = false;
    switch (iTransCode) {
    case 1:
    case 2:
        fmt = "%-10s %11.2f%11.5f%-6s%-5s";
        v = {iTransCode == 1 ? lg.new_name : lg.new_lot, F(xMat.Bquant()), F(xMat.Cost()), xMat.Vendor(),
             xMat.Acct()};
        skip = sameTexts;
        break;
    case 4:
        fmt = "%-5s %-5s%-6s %11.2f%11.5f";
        v = {lg.sOldVal, lg.sNewVal, xMat.Vendor(), F(xMat.Bquant()), F(xMat.Cost())};
        skip = sameTexts;
        break;
    case 5:
    case 6:
    case 7:
        fmt = "%11.5f %11.5f %-5s%-25s%11.2f%-5s%-6s%12.2f%12.2f";
        // blank() fills the five-wide column before the reason, where code 12 prints old_acct;
        // here old_acct comes later. The next to last column is the cost difference times htot2:
        // Cost 2.5, hold_cost 2 and htot2 100 give 50.00.
        v = {F(lg.fOldVal),    F(lg.fNewVal),
             blank(),          sReason,
             F(xMat.Bquant()), lg.old_acct,
             xMat.Vendor(),    Arg((double(xMat.Cost()) - double(lg.hold_cost)) * double(lg.htot2)),
             F(lg.htot2)};
        skip = sameNumbers;
        break;
    case 8:
    case 28:
        fmt = "%-5s %9.5f %9.5f %9.0f";
        v = {lg.chemSymbol, F(lg.fOldVal), F(lg.fNewVal), F(lg.hold_qty)};
        break;
    case 9:
        fmt = "%-10s %-10s %1s %6.2f";
        v = {lg.sOldVal, lg.sNewVal, lg.hold_file, F(lg.hold_pct)};
        break;
    case 10:
    case 11:
    case 40:
    case 41:
    case 42:
    case 53:
        fmt = "%11.2f %11.2f %-5s%-25s%11.5f%-5s%-6s%-10s";
        v = {F(lg.fOldVal),   F(lg.fNewVal), blank(),       sReason,
             F(lg.hold_cost), lg.old_acct,   xMat.Vendor(), xMat.Prityp()};
        // The other codes of this group share the layout but are written even when both numbers
        // are equal.
        skip = (iTransCode == 10 || iTransCode == 11) && sameNumbers;
        break;
    case 12:
        fmt = "%5.1f %5.1f %-5s%-25s";
        v = {F(lg.fOldVal), F(lg.fNewVal), lg.old_acct, sReason};
        skip = sameNumbers;
        break;
    case 13:
        fmt = "%11.2f %11.2f%11.5f";
        v = {F(lg.fOldVal), F(lg.fNewVal), F(lg.hold_cost)};
        skip = sameNumbers;
        break;
    case 14:
    case 27:
    case 29:
        fmt = "%11.2f %11.2f";
        v = {F(lg.fOldVal), F(lg.fNewVal)};
        skip = sameNumbers;
        break;
    case 15:
    case 19:
    case 22:
        fmt = "%-10s %-10s%-5s%-25s";
        v = {lg.sOldVal, lg.sNewVal, lg.old_acct, sReason};
        skip = sameTexts;
        break;
    case 16:
        fmt = "%-6s %-6s %-5s";
        v = {lg.sOldVal, lg.sNewVal, xMat.Acct()};
        skip = sameTexts;
        break;
    case 17:
        fmt = "%-6s %-6s %-5s %11.2f%11.5f%-6s";
        v = {lg.sOldVal, lg.sNewVal, xMat.Acct(), F(xMat.Bquant()), F(xMat.Cost()), xMat.Vendor()};
        skip = sameTexts;
        break;
    case 18:
        fmt = "%-6s %-6s %-5s %11.2f%11.5f%-6s";
        v = {lg.sOldVal, lg.sNewVal, lg.old_acct, F(lg.hold_qty), F(lg.hold_cost), lg.old_name};
        skip = sameTexts;
        break;
    case 20:
    case 21:
        fmt = "%-8s %-8s%-5s%-25s";
        v = {lg.sOldVal, lg.sNewVal, lg.old_acct, sReason};
        skip = sameTexts;
        break;
    case 23:
    case 64:
        fmt = "%-2s %-2s";
        v = {lg.sOldVal, lg.sNewVal};
        skip = sameTexts;
        break;
    case 24:
    case 65:
        fmt = "%-5s %-5s";
        v = {lg.sOldVal, lg.sNewVal};
        skip = sameTexts;
        break;
    case 25:
        fmt = "%-15s %-15s";
        v = {lg.sOldVal, lg.sNewVal};
        skip = sameTexts;
        break;
    case 26:
        fmt = "%-3s %-3s";
        v = {lg.sOldVal, lg.sNewVal};
        skip = sameTexts;
        break;
    case 43:
    case 44:
    case 47:
    case 54:
    case 55:
        fmt = "%11.2f %11.2f %-5s%-25s%11.5f%-5s%-6s%-10s%-10s%-5s%12.2f%12.2f";
        v = {F(xMat.Bquant()), F(lg.hold_qty),   lg.old_acct,   sReason,
             F(xMat.Cost()),   xMat.Acct(),      xMat.Vendor(), lg.master_name,
             lg.master_lot,    lg.master_lic_no, F(lg.htot2),   F(lg.hold_pct)};
        break;
    case 45:
        fmt = "%11.2f %11.2f %-5s%-10s%-10s%11.5f%-5s%-6s%-25s";
        v = {F(xMat.Bquant()), F(lg.hold_qty), lg.old_acct,   lg.old_name, lg.old_po,
             F(xMat.Cost()),   xMat.Acct(),    xMat.Vendor(), sReason};
        break;
    case 60:
        fmt = "%-8s %-8s%-5s%-25s";
        v = {xMat.TRecd(), lg.old_loc, lg.old_acct, sReason};
        break;
    case 61:
        fmt = "%-8s %-8s";
        v = {lg.sOldVal, lg.sNewVal};
        skip = sameTexts;
        break;
    case 62:
    case 63:
        fmt = "%-10s %-10s";
        v = {lg.sOldVal, lg.sNewVal};
        skip = sameTexts;
        break;
    case 66:
        fmt = "%-55s %-55s";
        // With hold_num 3 and the old text abc the first column reads "Cmt3 abc". The prefix uses
        // up part of the 55 characters, and the test for a change looks at the old text without
        // it.
        v = {QStringLiteral("Cmt") + QString::number(lg.hold_num) + QLatin1Char(' ') + lg.sOldVal,
             lg.sNewVal};
        skip = sameTexts;
        break;
    case 86:
    case 87:
    case 88:
    case 89:
    case 90:
    case 91:
    case 92:
    case 93:
        fmt = "%-6s%11.5f %11.2f %2d%11.2f%-10s%-10s%-5s%-5s%-6s%-8s";
        v = {lg.old_file,    F(xMat.Cost()), F(xMat.Bquant()), I(lg.hold_num),
             F(lg.hold_qty), lg.master_name, lg.master_lot,    lg.master_lic_no,
             xMat.Acct(),    xMat.Vendor(),  xMat.Loc()};
        break;
    case 94:
    case 95:
    case 98:
        // These lines have commas from the second column on. Code 99 has the same columns and
        // widths without them, so a reader going by position must tell the two apart.
        fmt = "%-6s%11.5f,%12.2f,%-5s,%-6s,%-8s";
        v = {lg.old_file, F(xMat.Cost()), F(xMat.Bquant()), xMat.Acct(), xMat.Vendor(), xMat.Loc()};
        break;
    case 99:
        fmt = "%-6s%11.5f%12.2f%-5s%-6s%-8s";
        v = {lg.old_file, F(xMat.Cost()), F(xMat.Bquant()), Stored(xMat.AcctBytes()), Stored(xMat.VendorBytes()),
             Stored(xMat.LocBytes())};
        break;
    default:
        break; // a header-only line
    }
    if (skip) return false;
    if (fmt) formatAnsi(lg.sPart2, fmt, v);
    return true;
}

// Pads a short header with blanks to 56 bytes, so that the second part starts at a fixed place. A
// longer header is not cut; the second part then simply starts later.
QByteArray LogLine(const TMatLog_Rec& lg) {
    const qsizetype first = qMax<qsizetype>(lg.sPart1.size(), 56);
    QByteArray line;
    line.reserve(first + lg.sPart2.size());
    line += lg.sPart1;
    line.resize(first, ' ');
    line += lg.sPart2;
    return line;
}

// The month comes before the year: March 2000 gives ad032000.tuq. Sorting the files by name
// therefore does not sort them by time.
QString MonthlyFileName(const QDateTime& now) {
    return IncludeTrailingPathDelimiter(ZynIni.HomeDir()) + QStringLiteral("ad") +
           FormatLogDateTime(now, QStringLiteral("mmyyyy")) + QStringLiteral(".tuq");
}

QString AdjustFileName() {
    return IncludeTrailingPathDelimiter(ZynIni.HomeDir()) + QStringLiteral("adjust.tuq");
}

bool AppendLine(const QString& file, const QByteArray& line) {
    return AppendLines(file, {line});
}

namespace {
// Number of OneOperation objects alive on this thread. While it is above zero, AppendLines only
// notes the failed files in t_unwritten.
thread_local int t_operations = 0;
thread_local QStringList t_unwritten;

// Off the main thread it returns without a message, since dialogs belong to that thread; the lines
// are in the program log by then. With no application object the thread test is passed over.
void nameUnwritten(const QStringList& files) {
    if (files.isEmpty()) return;
    if (QCoreApplication::instance() && QThread::currentThread() != QCoreApplication::instance()->thread()) return;
    platform::dialogs().message(QStringLiteral("Error writing %1. The change-log lines not written are in the "
                                               "program log %2.")
                                    .arg(files.join(QStringLiteral(", ")), GetLogFilename(QString())),
                                platform::MsgKind::Error);
}
} // namespace

OneOperation::OneOperation() { ++t_operations; }

// Only the outermost object reports, so one change that fails in both the monthly and the adjust
// file brings one message naming both. The names are swapped out first, so a failure noted while
// the message is up starts a new list.
OneOperation::~OneOperation() {
    if (--t_operations > 0) return;
    QStringList files;
    files.swap(t_unwritten);
    nameUnwritten(files);
}

// On failure the user is told at once, or at the end of the surrounding OneOperation. The callers
// here ignore the result, so this reporting is the only sign that lines did not reach their file.
bool AppendLines(const QString& file, const std::vector<QByteArray>& lines) {
    QString why;
    if (platform::AppendSharedLogBytes(file, {}, lines, &why)) return true;
    ErrLog(QString::fromLatin1(kSaveFailed) + file);
    // The lines themselves are kept in the program log (its own folder or the per-user one), so
    // that a full disk does not lose a change without a trace.
    for (const QByteArray& line : lines)
        LogToFile(QStringLiteral("Error writing %1: %2; the line not written: %3")
                      .arg(file, why.isEmpty() ? QStringLiteral("write failed") : why, platform::fromAnsi(line)));
    if (t_operations > 0) {
        if (!t_unwritten.contains(file)) t_unwritten << file;
    } else {
        nameUnwritten({file});
    }
    return false;
}

// FFiles keeps the files in order of first use and FIndex holds each one's position. The position
// is taken before push_back, so the first file gets 0 and the second 1.
void LineBatch::Add(const QString& file, const QByteArray& line) {
    auto at = FIndex.constFind(file);
    if (at == FIndex.constEnd()) {
        at = FIndex.insert(file, FFiles.size());
        FFiles.push_back({file, {}});
    }
    FFiles[at.value()].second.push_back(line);
}

// Appends once per file, lines in the order they were added. The contents are moved out first, so
// the batch is empty and usable again afterwards; lines that fail are not kept for another try.
void LineBatch::Flush() {
    const OneOperation operation;
    auto files = std::move(FFiles);
    FFiles.clear();
    FIndex.clear();
    for (const auto& [file, lines] : files)
        AppendLines(file, lines);
}

} // namespace matlog

// When BuildLine finds no change, none of the files gets a line. The operation object is declared
// first so that it is destroyed last, after every write whose failure it should report.
void WriteMatLogLine(int iTransCode, const TFenroTuq& xMat, const QString& sReason, TMatLog_Rec& lg) {
    const matlog::OneOperation operation;
    const matlog::HeaderValues h = matlog::CurrentHeaderValues();
    if (!matlog::BuildLine(iTransCode, xMat, sReason, lg, h)) return;
    const QByteArray line = matlog::LogLine(lg);
    matlog::AppendLine(matlog::MonthlyFileName(h.now), line);
    if (DirectTuq.IsSpOpt(45, QStringLiteral("y"))) matlog::AppendLine(matlog::AdjustFileName(), line);
    matlog::WriteHistory(iTransCode, lg);
}

// Options, file names and the time stamp are fetched once, and each file is appended to once at
// the end. lg passes from one material to the next and ends up as the last one left it. A null
// material is logged with the values of a default TFenroTuq.
void WriteMatLogLines(int iTransCode, const std::vector<TFenroTuq*>& xMats, const QString& sReason,
                      TMatLog_Rec& lg) {
    if (xMats.empty()) return;
    matlog::HeaderValues h = matlog::CurrentHeaderValues();
    h.stamp = FormatLogDateTime(h.now, QStringLiteral("yyyymmdd hh:nn:ss"));
    // The home folder is looked up once for the run.
    const QString monthlyFile = matlog::MonthlyFileName(h.now);
    const bool adjust = DirectTuq.IsSpOpt(45, QStringLiteral("y"));
    const QString adjustFile = adjust ? matlog::AdjustFileName() : QString();
    const bool history = DirectTuq.IsSpOpt(25, QStringLiteral("y"));
    matlog::LineBatch batch;
    for (TFenroTuq* m : xMats) {
        if (!matlog::BuildLine(iTransCode, m ? *m : TFenroTuq(), sReason, lg, h)) continue;
        const QByteArray line = matlog::LogLine(lg);
        batch.Add(monthlyFile, line);
        if (adjust) batch.Add(adjustFile, line);
        if (history) matlog::WriteHistory(iTransCode, lg, &batch);
    }
    batch.Flush();
}

// ---- the form ----

TfMatLog* TfMatLog::Instance() {
    // The form is a widget, so the first call has to come from the main thread.
    if (!fMatLog) {
        fMatLog = new TfMatLog();
        qAddPostRoutine(freeMatLog);
        // The changes still waiting for a reason are written before the program ends.
        if (qApp) QObject::connect(qApp, &QCoreApplication::aboutToQuit, fMatLog, &TfMatLog::WritePending);
        // Should an owner ever take the form with it, the next call makes a new one.
        QObject::connect(fMatLog, &QObject::destroyed, [](QObject* o) {
            // The comparison keeps the end of an older form from clearing the pointer to a newer
            // one.
            if (o == fMatLog) fMatLog = nullptr;
        });
    }
    return fMatLog;
}

TfMatLog::TfMatLog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("fMatLog"));
    // Owner and modality are settled at each showing by settleOn, and showNext replaces the label
    // text.
    setModal(false);
    lblTitle = new QLabel(QString::fromLatin1(matlog::kDesignLabel), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    edtValue = new QLineEdit(this);
    edtValue->setObjectName(QStringLiteral("edtValue"));
    edtValue->setMaxLength(matlog::kReasonMaxLength);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Enter is OK whichever button was clicked before.
    btnOK->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &TfMatLog::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfMatLog::btnCancelClick);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* box = new QVBoxLayout(this);
    box->addWidget(lblTitle);
    box->addWidget(edtValue);
    box->addStretch();
    box->addLayout(buttons);
    setFixedSize(478, 136);
}

// Returns true in every case, even while the question is still open: the caller does not wait, and
// the line is written later from btnOKClick. For a queued change the sReason passed in is not
// kept; the user's text takes its place.
bool TfMatLog::MatLog(int iTransCode, TFenroTuq* xMat, QString sReason) {
    FiTransCode = iTransCode;
    FxMat = xMat;
    const matlog::Step step = matlog::GateStep(iTransCode, matlg, DirectTuq);
    if (step == matlog::Step::Off) return true;
    const QString unknown = QStringLiteral("?????");
    // Done before the change is queued, so that the copy in FPending also has a blank instead of
    // the question marks.
    if (IsSameText(matlg.old_acct, unknown)) matlg.old_acct.clear();
    if (IsSameText(sReason, unknown)) sReason.clear();
    if (step == matlog::Step::AskReason) {
        // What OK writes is taken now: the change waits with its own copies.
        FPending.push_back({iTransCode, matlg, xMat ? *xMat : TFenroTuq()});
        // Only the first waiting change opens the form. Later ones get their turn through
        // finishCurrent once the one before is answered.
        if (FPending.size() == 1) showNext();
        return true;
    }
    WriteLogRecord(iTransCode, xMat, sReason);
    return true;
}

bool TfMatLog::MatLogList(int iTransCode, const std::vector<TFenroTuq*>& xMats, QString sReason) {
    if (xMats.empty()) return true;
    // The gate looks only at the code and at matlg, which building the lines leaves as it is
    // for the gate: it decides for the whole list.
    const matlog::Step step = matlog::GateStep(iTransCode, matlg, DirectTuq);
    if (step != matlog::Step::WriteNow) {
        for (TFenroTuq* m : xMats)
            MatLog(iTransCode, m, sReason);
        return true;
    }
    FiTransCode = iTransCode;
    // The last material, as a loop of MatLog calls would have left it.
    FxMat = xMats.back();
    const QString unknown = QStringLiteral("?????");
    if (IsSameText(matlg.old_acct, unknown)) matlg.old_acct.clear();
    if (IsSameText(sReason, unknown)) sReason.clear();
    WriteMatLogLines(iTransCode, xMats, sReason, matlg);
    return true;
}

// Runs on the thread started by StartList. It works on the run's own fields and reads the
// materials, which must stay alive and unchanged until FinishList has waited. Files are left to
// FinishList.
void TfMatLog::ListRun::Make() {
    for (TFenroTuq* m : mats) {
        if (!matlog::BuildLine(code, m ? *m : TFenroTuq(), reason, lg, h)) continue;
        const QByteArray line = matlog::LogLine(lg);
        batch.Add(monthlyFile, line);
        if (adjust) batch.Add(adjustFile, line);
    }
}

// If the lines cannot be prepared ahead, because the list is empty, the gate does not say WriteNow
// or history is written, the run comes back with started false and FinishList takes the ordinary
// way through MatLogList.
std::unique_ptr<TfMatLog::ListRun> TfMatLog::StartList(int iTransCode, const std::vector<TFenroTuq*>& xMats,
                                                        const QString& sReason) {
    auto run = std::make_unique<ListRun>();
    run->code = iTransCode;
    run->mats = xMats;
    run->reason = sReason;
    // Building the lines leaves what the gate and the history files look at as it is: they
    // decide for the whole run now.
    if (xMats.empty() || matlog::GateStep(iTransCode, matlg, DirectTuq) != matlog::Step::WriteNow ||
        matlog::WritesHistory(matlg))
        return run;
    // What MatLogList does to matlg and the reason, on copies: matlg changes only when the run
    // is written.
    const QString unknown = QStringLiteral("?????");
    run->lg = matlg;
    if (IsSameText(run->lg.old_acct, unknown)) run->lg.old_acct.clear();
    if (IsSameText(run->reason, unknown)) run->reason.clear();
    run->h = matlog::CurrentHeaderValues();
    run->h.stamp = FormatLogDateTime(run->h.now, QStringLiteral("yyyymmdd hh:nn:ss"));
    run->monthlyFile = matlog::MonthlyFileName(run->h.now);
    run->adjust = DirectTuq.IsSpOpt(45, QStringLiteral("y"));
    if (run->adjust) run->adjustFile = matlog::AdjustFileName();
    run->started = true;
    // Started last, when all the fields the thread reads are set. The plain pointer stays valid
    // when the unique_ptr is moved, since the run itself does not move. launch::async rules out a
    // deferred call that would run only at the wait.
    run->done = std::async(std::launch::async, [r = run.get()] { r->Make(); });
    return run;
}

// Waits even when nothing is to be written, because the thread still uses the run that is freed on
// return. A started run replaces matlg with its copy, so changes made to matlg since StartList are
// lost. Started also means the list is not empty, which back() needs.
void TfMatLog::FinishList(std::unique_ptr<ListRun> run, bool write) {
    if (!run) return;
    if (run->done.valid()) run->done.wait();
    if (!write) return;
    if (!run->started) {
        MatLogList(run->code, run->mats, run->reason);
        return;
    }
    FiTransCode = run->code;
    FxMat = run->mats.back();
    matlg = run->lg;
    run->batch.Flush();
}

void TfMatLog::WriteLogRecord(int iTransCode, TFenroTuq* xMat, const QString& sReason) {
    WriteMatLogLine(iTransCode, xMat ? *xMat : TFenroTuq(), sReason, matlg);
}

// Finds the visible modal window that should own the form, or null. The leaving window is excluded
// because it can still count as visible while its event is being filtered. Windows below the form
// itself are excluded too, as a child cannot own its parent.
QWidget* TfMatLog::modalOwner(const QWidget* leaving) const {
    QWidget* m = QApplication::activeModalWidget();
    if (m == this) {
        // Shown modal: the window it is modal to is still the one.
        m = parentWidget();
        if (m && m != leaving && m->isVisible()) return m;
        m = nullptr;
    }
    if (m && m != leaving && m->isVisible()) return m;
    // The modal windows still open below the one that goes, the last opened first.
    QWidget* below = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w != leaving && w->isVisible() && w->isModal() && !isAncestorOf(w)) below = w;
    return below;
}

// Returns early if owner and modality already fit, which spares the user a hide and show between
// questions. The event filter moves along with the owner, so eventFilter hears from the current
// one.
void TfMatLog::settleOn(QWidget* owner) {
    if (owner == parentWidget() && (owner ? windowModality() == Qt::WindowModal : !isModal())) return;
    const bool shown = isVisible();
    const QPoint at = pos();
    if (QWidget* old = parentWidget()) old->removeEventFilter(this);
    // A change of owner or modality takes effect on the next showing.
    if (shown) hide();
    // The flags are passed along because setParent without them would turn the dialog into an
    // embedded child widget.
    setParent(owner, windowFlags());
    setWindowModality(owner ? Qt::WindowModal : Qt::NonModal);
    if (owner) owner->installEventFilter(this);
    if (shown) {
        move(at);
        show();
        raise();
        activateWindow();
        edtValue->setFocus();
    }
}

// Qt deletes child widgets with their parent, so the form has to leave its owner in time or the
// waiting changes would go with it. With nothing left to ask it ends up without an owner. The
// event is passed on, so the owner closes as usual.
bool TfMatLog::eventFilter(QObject* watched, QEvent* event) {
    // The owner goes (its modal run is over, or it is destroyed): the form stays answerable.
    if (watched == parentWidget() && (event->type() == QEvent::Hide || event->type() == QEvent::Close ||
                                      event->type() == QEvent::DeferredDelete)) {
        QWidget* leaving = parentWidget();
        settleOn(isVisible() && !FPending.empty() ? modalOwner(leaving) : nullptr);
    }
    return QDialog::eventFilter(watched, event);
}

// Asks about the front of FPending, which must not be empty. The offered text is selected, so
// Enter repeats the last reason and typing replaces it.
void TfMatLog::showNext() {
    setWindowTitle(QString::fromLatin1(matlog::kReasonCaption));
    lblTitle->setText(QString::fromLatin1(matlog::kReasonLabel));
    edtValue->setText(sLastReason);
    sLastReason.clear();
    // Owned by the modal window the user works in, so that it takes clicks and keys.
    settleOn(modalOwner());
    // A form still open from the previous question stays where the user put it.
    if (!isVisible()) {
        // Centred on the window the user works in.
        const QWidget* over = QApplication::activeWindow();
        const QRect area = over ? over->frameGeometry()
                                : (screen() ? screen()->availableGeometry() : QRect(0, 0, width(), height()));
        move(area.center() - rect().center());
    }
    show();
    raise();
    activateWindow();
    edtValue->setFocus();
    edtValue->selectAll();
}

// Expects the answered change to be out of the queue already. The form is closed before settleOn,
// which would otherwise show it again under its new owner.
void TfMatLog::finishCurrent() {
    if (!FPending.empty()) {
        showNext();
        return;
    }
    QDialog::done(result());
    // Hidden, it belongs to no window: its owner may go without it.
    settleOn(nullptr);
}

// The text in the box belongs to the change on display, the front one; the others are written with
// an empty reason. With three waiting and "recount" typed, the first line gets "recount" and the
// other two a blank.
void TfMatLog::WritePending() {
    QString reason = isVisible() ? edtValue->text() : QString();
    while (!FPending.empty()) {
        Pending p = std::move(FPending.front());
        FPending.pop_front();
        WriteMatLogLine(p.code, p.mat, reason, p.lg);
        reason.clear();
    }
    if (isVisible()) hide();
    settleOn(nullptr);
}

void TfMatLog::btnOKClick() {
    if (FPending.empty()) {
        QDialog::done(QDialog::Accepted);
        return;
    }
    FReason = edtValue->text();
    // Set before finishCurrent, because showNext reads it for the next waiting change.
    sLastReason = FReason;
    // Taken off the queue before writing, so that another click during an error message cannot
    // write the same change twice.
    Pending p = std::move(FPending.front());
    FPending.pop_front();
    WriteMatLogLine(p.code, p.mat, FReason, p.lg);
    setResult(QDialog::Accepted);
    finishCurrent();
}

// Drops the front change without a log line; the others are still asked about.
void TfMatLog::btnCancelClick() {
    if (!FPending.empty()) FPending.pop_front();
    setResult(QDialog::Rejected);
    finishCurrent();
}

// QDialog sends Esc and the close button here. The base version would only hide the form and leave
// the change in FPending; as MatLog opens the form only when the queue grows to one, later
// questions would then not appear.
void TfMatLog::reject() {
    btnCancelClick();
}
