/*
 * Keeps a five-digit base-36 counter in a small file and draws new numbers from it. A draw takes
 * the lock, loads the file, counts on in memory, saves, and only then hands the numbers out; load
 * and save do the file work and pass their messages to the Report they are given. The public
 * methods that load, save or draw test IsOff first, so a switched-off counter leaves the file
 * alone. FFilename is shared by all of them and is set as soon as a load or save has found its
 * file.
 */
#include "records/uLicenseTuq.h"

#include "platform/FileLock.h"
#include "platform/FileNames.h"
#include "platform/FormatSettings.h"
#include "config/uDirectTuq.h"
#include "util/uJxCompConversion.h"
#include "config/uZynCommon.h"
#include "config/uZynIni.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

TLicTuq LicTuq;

namespace {

// The comma expression makes the registration call part of a bool's initialiser, so the class is
// registered during static initialisation without any explicit call.
[[maybe_unused]] const bool registered = (RegisterJxClass<TLicTuq>(), true);

const QString kReadError = QStringLiteral("Error reading license.tuq.");
const QString kWriteError = QStringLiteral("Error writing license.tuq.");
constexpr int kDigits = 5;

// The digit table: "0" to "9", then "A" to "Z".
const char kAlpha[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// Must equal the number of characters in kAlpha: digitOf gives 0 to 35, and CalcNextLicNo reads
// kAlpha[i + 1] only for i below 35.
constexpr int kBase = 36;

// Position of c in the digit table, letters in either case; -1 for anything else.
int digitOf(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'A' && u <= u'Z') return 10 + (u - u'A');
    if (u >= u'a' && u <= u'z') return 10 + (u - u'a');
    return -1;
}

QString missingMessage(const QString& name) {
    return name + QStringLiteral(" does not exist");
}

} // namespace

TLicTuq::TLicTuq(QObject* AOwner) : TJxStreamableComp(AOwner) {}

void TLicTuq::Assign(const TJxStreamableComp& Source) {
    // Values pass through getters and setters, so nothing is copied while the counter is off. The
    // file name and the loaded state stay those of this object.
    if (const auto* l = qobject_cast<const TLicTuq*>(&Source)) {
        SetZyn_No(l->GetZyn_No());
        SetCreate_Date(l->GetCreate_Date());
        return;
    }
    TJxStreamableComp::Assign(Source);
}

bool TLicTuq::IsOff() {
    // The option is asked on every call and not kept here, so a change to it takes effect with the
    // next call.
    return DirectTuq.IsCustOpt(30, QStringLiteral("y"));
}

QString TLicTuq::HomeFileName() {
    return IncludeTrailingPathDelimiter(ZynIni.HomeDir()) + QStringLiteral("license.tuq");
}

QString TLicTuq::LockFileName(const QString& AFileName) {
    // The name is resolved first, so that spellings which resolve to the same file share one lock.
    return platform::ResolveFileName(AFileName) + QStringLiteral(".lock");
}

QString TLicTuq::GetZyn_No() const {
    // FZyn_No itself is kept while the counter is off, and shows again once it is on.
    return IsOff() ? QString() : FZyn_No;
}
void TLicTuq::SetZyn_No(const QString& Value) {
    if (!IsOff()) FZyn_No = Value;
}
QString TLicTuq::GetCreate_Date() const {
    return IsOff() ? QString() : FCreate_Date;
}
void TLicTuq::SetCreate_Date(const QString& Value) {
    if (!IsOff()) FCreate_Date = Value;
}

// ---- the number ----

QString TLicTuq::CalcNextLicNo(const QString& sCurLicNo) {
    // The loop below reads positions 4 down to 0 without further tests, so five characters must be
    // there.
    if (sCurLicNo.size() < kDigits)
        throw ERangeError("CalcNextLicNo: \"" + sCurLicNo.toStdString() +
                          "\" is shorter than five characters");
    QString s = sCurLicNo;
    // Works from the last digit to the first until one takes the carry: "0012Z" becomes "00130",
    // and "1-ZZZ" becomes "2-000" because the carry passes over the hyphen.
    for (int p = kDigits - 1; p >= 0; --p) {
        const int i = digitOf(s.at(p));
        if (i < 0) continue; // not a digit: the carry goes on
        if (i < kBase - 1) {
            // The digit comes from the upper-case table, so "0000a" gives "0000B"; letters the
            // carry does not reach keep their case.
            s[p] = QLatin1Char(kAlpha[i + 1]);
            break;
        }
        s[p] = QLatin1Char('0');
    }
    return s;
}

bool TLicTuq::IsLicNo(const QString& s) {
    if (s.size() != kDigits) return false;
    for (QChar c : s)
        if (digitOf(c) < 0) return false;
    return true;
}

QString TLicTuq::GetNextLic() {
    const QStringList numbers = GetNextLics(1);
    return numbers.isEmpty() ? QString() : numbers.first();
}

QStringList TLicTuq::GetNextLics(int n) {
    if (n <= 0 || IsOff()) return {};
    const QString name = FFilename.trimmed().isEmpty() ? HomeFileName() : FFilename;
    if (!rec::DataFileExists(name)) {
        // Reported by the load; no lock file is made beside a counter that is not there.
        FIsLoaded = load(name, LogAndShow);
        return {};
    }

    // Messages wait in this list because a dialog stays open until the user answers it, and other
    // programs would be kept from the lock for that time.
    QStringList messages;
    const Report later = [&messages](const QString& m) { messages << m; };
    QStringList result;
    {
        // The inner braces end the life of the lock before the messages are shown.
        platform::FileLock lock(LockFileName(name));
        if (!lock.lock(LockTimeoutMs)) {
            later(QStringLiteral("Cannot lock %1: %2").arg(lock.fileName(), lock.errorString()));
        } else if ((FIsLoaded = load(name, later))) {
            // Tested before counting, since CalcNextLicNo throws on a short text and passes over
            // characters that are not digits instead of refusing them.
            if (!IsLicNo(FZyn_No)) {
                later(QStringLiteral("%1 holds \"%2\", which is not a licence-plate number of five digits "
                                     "0 to 9 and A to Z.")
                          .arg(FFilename, FZyn_No));
            } else {
                const QString oldNo = FZyn_No;
                const QString oldDate = FCreate_Date;
                QStringList drawn;
                // From "0000Y" with n = 3 this draws "0000Z", "00010" and "00011"; only the last
                // is saved, as the point where the next draw goes on.
                for (int i = 0; i < n; ++i) {
                    FZyn_No = CalcNextLicNo(FZyn_No);
                    drawn << FZyn_No;
                }
                FCreate_Date = platform::FormatDatePattern(QDate::currentDate(), QStringLiteral("mm/dd/yy"));
                // The result is filled only after the save succeeds, so a number is not given out
                // while the file still holds the old one.
                if (save(FFilename, later)) {
                    result = drawn;
                } else {
                    // Not handed out: memory keeps what the file still holds.
                    FZyn_No = oldNo;
                    FCreate_Date = oldDate;
                }
            }
        }
    }
    for (const QString& m : messages)
        LogAndShow(m);
    return result;
}

// ---- the file ----

bool TLicTuq::Execute(const QString& AFileName) {
    if (IsOff()) return false;
    const bool ok = LoadFromDataFile(AFileName);
    if (ok) FFilename = AFileName;
    return ok;
}

bool TLicTuq::Refresh() {
    if (IsOff()) return false;
    return LoadFromDataFile(FFilename);
}

// Works while the counter is off too, as it changes only memory.
void TLicTuq::Forget() {
    FZyn_No.clear();
    FCreate_Date.clear();
    FFilename.clear();
    FIsLoaded = false;
}

bool TLicTuq::LoadFromDataFile(const QString& AFileName) {
    if (IsOff()) return false;
    FIsLoaded = load(AFileName, LogAndShow);
    return FIsLoaded;
}

bool TLicTuq::SaveToDataFile(const QString& AFileName) {
    if (IsOff()) return false;
    return save(AFileName, LogAndShow);
}

bool TLicTuq::load(const QString& AFileName, const Report& report) {
    // The copy matters: Refresh and GetNextLics may pass FFilename itself, which is assigned below
    // while AFileName still refers to it.
    const QString name = AFileName.trimmed().isEmpty() ? HomeFileName() : AFileName;
    if (!rec::DataFileExists(name)) {
        report(missingMessage(name));
        return false;
    }
    FFilename = name;
    const QString path = platform::ResolveFileName(name);
    QByteArray bytes;
    // A folder of this name leaves bytes empty and so ends in the read message.
    if (!QFileInfo(path).isDir()) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) bytes = f.read(2 * RecordLength);
    }
    // The header and record 1 take 40 bytes together. A shorter file is refused before the fields
    // are touched, so the number and date in memory stay as they were.
    if (bytes.size() < 2 * RecordLength) {
        report(kReadError);
        return false;
    }
    TLicTuq1 r1;
    rec::Reader r{reinterpret_cast<const unsigned char*>(bytes.constData()) + RecordLength, RecordLength};
    TLicTuq1::Layout(r, r1);
    FZyn_No = r1.Zyn_No.str();
    FCreate_Date = r1.Create_Date.str();
    return true;
}

bool TLicTuq::save(const QString& AFileName, const Report& report) {
    const QString name = AFileName.trimmed().isEmpty() ? HomeFileName() : AFileName;
    if (!rec::DataFileExists(name)) {
        report(missingMessage(name));
        return false;
    }
    FFilename = name;
    TLicTuq1 r1;
    r1.Zyn_No.set(FZyn_No);
    r1.Create_Date.set(FCreate_Date);
    rec::RecordFileWriter out(name, RecordLength);
    // A failed open gives a null block, which skips both the layout and the commit and leads to
    // the write message.
    unsigned char* block = out.open() ? out.nextItem(1) : nullptr;
    bool ok = block != nullptr;
    if (ok) {
        rec::Writer w{block, RecordLength};
        TLicTuq1::Layout(w, std::as_const(r1));
        ok = out.commit();
    }
    if (!ok) report(kWriteError);
    return ok;
}
