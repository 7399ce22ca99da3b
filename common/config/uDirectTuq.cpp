/*
 * Reads and writes the configuration in direct.tuq and answers lookups on its options, defaults,
 * elements, classes, files and furnaces. A load fills the fixed records first, then the custom
 * options, then the furnace list, because option 39 in the records decides whether furnace.tuq is
 * read. Furnace getters answer from the object's own slots or from the global FurnaceTuqs list.
 * That list is shared by all TDirectTuq objects, so loading one of them replaces the external
 * furnaces the others see. Saving direct.tuq does not write custom.tuq, which has its own save
 * call.
 */
#include "config/uDirectTuq.h"

#include "platform/AnsiCodec.h"
#include "platform/AtomicFile.h"
#include "platform/FileNames.h"
#include "platform/FormatSettings.h"
#include "config/uFurnaceTuq.h"
#include "util/uJxUtils.h"
#include "util/uLoadNullFileToSL.h"
#include "config/uZynCommon.h"
#include "config/uZynIni.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

TDirectTuq DirectTuq;

namespace {

// The comma expression registers the class as a side effect of initializing this constant, so no
// other code has to call for it.
[[maybe_unused]] const bool registered = (RegisterJxClass<TDirectTuq>(), true);

const QString kReadError = QStringLiteral("Error reading direct.tuq.");
const QString kWriteError = QStringLiteral("Error writing direct.tuq.");


// The text a field of width N holds after a save.
template <int N> QString storedForm(const QString& s) {
    // Goes through an N-byte buffer as the record writer does, so the text in memory becomes what
    // N bytes can hold.
    rec::FixedText<N> t;
    t.set(s);
    unsigned char b[N];
    t.save(b);
    return platform::fromAnsi(reinterpret_cast<const char*>(b), N);
}

// A number written the way the suite shows a float: up to 15 significant digits.
QString floatText(float f) {
    // The float is widened to double first, so its binary rounding shows: 0.1f becomes
    // 0.100000001490116, with the point then replaced by the configured decimal separator.
    QString s = QString::number(double(f), 'g', 15);
    s.replace(QLatin1Char('.'), platform::formatSettings().DecimalSeparator);
    return s;
}

// Custom options whose letter the writer keeps as it is.
bool keepsLetter(int n) {
    // An option that is on but not in this set is saved as "y" whatever its letter, so a new
    // option with letters of its own must be added here or a save loses the letter.
    return n == 57 || n == 75 || n == 82 || n == 83 || n == 88;
}

bool isBreakChar(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('\t');
}

// Cuts s into pieces of at most maxCol columns, each ending after a blank, a hyphen or a
// tab; a word longer than maxCol stays whole. Blanks at a break go.
QStringList wrapText(const QString& s, int maxCol) {
    // With maxCol 8, "alpha beta-gamma" gives "alpha ", "beta-" and "gamma". A piece keeps the
    // blank or hyphen it was cut after, so callers trim the blank. Empty text gives no pieces at
    // all.
    QStringList pieces;
    qsizetype start = 0;
    while (start < s.size()) {
        if (s.size() - start <= maxCol) {
            pieces << s.mid(start);
            break;
        }
        qsizetype brk = -1;
        // Within the text, because a remainder of maxCol characters or fewer has already been
        // taken whole above.
        const QChar next = s.at(start + maxCol);
        // A blank just past the window lets the piece fill all maxCol columns. The piece then
        // carries that blank as one extra character until the caller trims it.
        if (next == QLatin1Char(' ') || next == QLatin1Char('\t')) {
            brk = start + maxCol;
        } else {
            for (qsizetype i = start; i < start + maxCol; ++i)
                if (isBreakChar(s.at(i))) brk = i;
        }
        // No break inside the window means a word longer than maxCol, so the cut moves forward to
        // the first break after it, or to the end of the text.
        if (brk < 0) {
            for (qsizetype i = start + maxCol; i < s.size() && brk < 0; ++i)
                if (isBreakChar(s.at(i))) brk = i;
            if (brk < 0) {
                pieces << s.mid(start);
                break;
            }
        }
        pieces << s.mid(start, brk - start + 1);
        start = brk + 1;
        while (start < s.size() && s.at(start) == QLatin1Char(' '))
            ++start;
    }
    return pieces;
}

// Writes lines as Windows-1252 text with CR LF through an atomic file.
bool writeTextLines(const QString& AFileName, const QStringList& lines) {
    QByteArray bytes;
    for (const QString& l : lines) {
        bytes += platform::toAnsi(l);
        bytes += "\r\n";
    }
    platform::AtomicFile out(AFileName);
    // The chain stops at the first failure, so commit is reached only once the whole text has been
    // written.
    return out.open() && out.write(platform::ansiTextFile(bytes)) && out.commit();
}

} // namespace

// Each entry goes to its place by binary search, ignoring case, and a repeat is dropped, so the
// first spelling stays. The entries " ", "CU", "al", "Cu" give " ",al,CU with the blank in quotes.
QString SortedCommaText(const QStringList& Entries) {
    QStringList sorted;
    for (const QString& e : Entries) {
        const auto less = [](const QString& a, const QString& b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        };
        const auto it = std::lower_bound(sorted.begin(), sorted.end(), e, less);
        if (it != sorted.end() && it->compare(e, Qt::CaseInsensitive) == 0) continue;
        sorted.insert(it, e);
    }
    QStringList parts;
    for (const QString& e : sorted) {
        // An entry with a comma would otherwise read as two. Quotes inside are doubled, so a"b is
        // written "a""b". An empty entry has no character to test and goes out unquoted.
        const bool quote = std::any_of(e.begin(), e.end(), [](QChar c) {
            return c <= QLatin1Char(' ') || c == QLatin1Char(',') || c == QLatin1Char('"');
        });
        if (!quote) {
            parts << e;
            continue;
        }
        QString q = e;
        q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        parts << QLatin1Char('"') + q + QLatin1Char('"');
    }
    return parts.join(QLatin1Char(','));
}

// ---- TDirectTuq ----

TDirectTuq::TDirectTuq(QObject* AOwner) : TJxStreamableComp(AOwner) {}

TDirectTuq::~TDirectTuq() = default;

void TDirectTuq::Assign(const TDirectTuq& Source) {
    if (&Source == this) return;
    // Copies the whole record part in one step through the base class. Members outside
    // TDirectRecord are copied one by one below, so a new one needs its own line there.
    static_cast<TDirectRecord&>(*this) = static_cast<const TDirectRecord&>(Source);
    // The furnaces as the source answers for them: its slots, or its external list.
    if (Source.GetExternalFurnaces()) {
        // Turns the external list into plain slot values. Slots past the end of the list get
        // capacity 0 and empty text, and furnaces beyond MaxFurnaceSlots have no slot to go to,
        // though FNfur takes the full count.
        FNfur = Source.GetNFur();
        for (int i = 1; i <= MaxFurnaceSlots; ++i) {
            const size_t k = size_t(i - 1);
            FFcap[k] = Source.GetFcap(i);
            FFurn1[k] = Source.GetFurn1(i);
            FFurn[k] = Source.GetFurn(i);
            FFurn_type[k] = Source.GetFurn_type(i);
        }
    }
    FPrtlb = TrimRight(Source.FPrtlb);
    FCustOpt = Source.FCustOpt;
    FCustOptDesc = Source.FCustOptDesc;
    FCustOptHdr = Source.FCustOptHdr;
}

// Picks the typed copy when the source is a TDirectTuq. Any other class is left to the base.
void TDirectTuq::Assign(const TJxStreamableComp& Source) {
    if (const auto* d = qobject_cast<const TDirectTuq*>(&Source)) {
        Assign(*d);
        return;
    }
    TJxStreamableComp::Assign(Source);
}

QString TDirectTuq::HomeDirectName() const {
    return IncludeTrailingPathDelimiter(ZynIni.HomeDir()) + QStringLiteral("direct.tuq");
}

// A blank name means the home direct.tuq. FFileName is set once the file is known to exist, even
// if reading it then fails, and LoadFurnaceList and later calls rely on it. FIsLoaded follows the
// return value on each path.
bool TDirectTuq::LoadFromDataFile(const QString& AFileName) {
    const QString name = AFileName.trimmed().isEmpty() ? HomeDirectName() : AFileName;
    if (!rec::DataFileExists(name)) {
        LogAndShow(name + QStringLiteral(" does not exist"));
        FIsLoaded = false;
        return false;
    }
    FFileName = name;

    // The header and the three records.
    const QString path = platform::ResolveFileName(name);
    QByteArray bytes;
    if (!QFileInfo(path).isDir()) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) bytes = f.read(qint64(RecordLength) * (1 + RecordsPerItem));
    }
    // One size test covers a directory, a file that would not open and a file that is too short,
    // since bytes stays empty or short in all three. No field has been touched yet at this point.
    if (bytes.size() < RecordLength * (1 + RecordsPerItem)) {
        LogAndShow(kReadError);
        FIsLoaded = false;
        return false;
    }
    // Starts one record in, past the header. The same Layout walk serves reading, checking and
    // writing, so the field order cannot differ between load and save.
    rec::Reader r{reinterpret_cast<const unsigned char*>(bytes.constData()) + RecordLength, RecordLength};
    Layout(r, *this);
    // Option letters are held in lower case from here on, as the letters from custom.tuq are.
    for (QString& s : FSpopt)
        s = AsciiLowerCase(s);
    for (QString& s : FStdsw)
        s = AsciiLowerCase(s);

    // The result is that of custom.tuq alone: a missing furnace.tuq leaves the external list empty
    // but does not fail the load. If custom.tuq fails, the record fields stay filled while
    // FIsLoaded is false.
    const bool result = LoadCustomTuqFromDataFile(name);
    LoadFurnaceListBeside(name);
    FIsLoaded = result;
    return result;
}

// Checks the values, writes the records, commits, and only then saves the furnace list. Returns
// false without a message of its own when MayWrite refuses, and shows the write error for a value
// out of range or a failed write.
bool TDirectTuq::SaveToDataFile(const QString& AFileName, bool AAskOverwrite) {
    const QString name = AFileName.trimmed().isEmpty() ? HomeDirectName() : AFileName;
    if (!rec::MayWrite(name, AAskOverwrite)) return false;
    FFileName = name;

    // A dry run of Layout that looks for numbers a stored word cannot hold. It comes before the
    // file is opened, so a bad value never starts a write.
    direct_fields::WordRangeCheck check;
    Layout(check, std::as_const(*this));
    bool ok = check.bad == nullptr;
    if (ok) {
        rec::RecordFileWriter out(name, RecordLength);
        unsigned char* block = out.open() ? out.nextItem(RecordsPerItem) : nullptr;
        if (block) {
            rec::Writer w{block, RecordLength};
            Layout(w, std::as_const(*this));
            // The switches and file codes now read as they were stored.
            for (QString& s : FStdsw)
                s = storedForm<1>(s);
            for (QString& s : FFname)
                s = storedForm<6>(s);
            ok = out.commit();
        } else {
            ok = false;
        }
    }
    if (!ok) {
        LogAndShow(kWriteError);
        return false;
    }
    // With option 39 on, the furnaces belong to furnace.tuq, so the result of the whole save is
    // then that of the furnace save.
    if (IsSpOpt(39, QStringLiteral("y")))
        return FurnaceTuqs.Save(*this); // the home data directory's furnace.tuq
    return true;
}

// Clears the shared list before testing the option, so furnaces of an earlier configuration do not
// linger when this one keeps its own. Option 39 off counts as success, as there is nothing to
// read, while a missing file gives false.
bool TDirectTuq::LoadFurnaceListBeside(const QString& ADirectName) {
    FurnaceTuqs.Clear();
    if (!IsSpOpt(39, QStringLiteral("y"))) return true;
    const QString file = ExtractFilePath(ADirectName) + QStringLiteral("furnace.tuq");
    if (!rec::DataFileExists(file)) return false;
    return FurnaceTuqs.Execute(file, *this);
}

// Reads the list again from the directory of the last direct.tuq loaded or saved, or from the home
// directory when there is none.
bool TDirectTuq::LoadFurnaceList() {
    return LoadFurnaceListBeside(FFileName.trimmed().isEmpty() ? HomeDirectName() : FFileName);
}

// Turns letters that apply to the running side into "y", in place, so the original letters are
// gone until the next load. With MorT "Melt", both "b" and "m" become "y" and "t" stays. The
// counts are capped at the table sizes.
void TDirectTuq::ResolveOptionLetters(const QString& MorT, int CountStd, int CountSp, int CountCust) {
    const QString side = MorT.left(1).trimmed();
    const auto resolve = [&](QString& v) {
        // Without the empty test, a blank MorT would match empty options and switch them on.
        if (IsSameText(v, QStringLiteral("b")) || (!side.isEmpty() && IsSameText(v, side)))
            v = QStringLiteral("y");
    };
    // Starts at 3, so switches 1 and 2 keep their letters.
    for (int i = 3; i <= std::min(CountStd, CountStdOpt_); ++i)
        resolve(FStdsw[size_t(i - 1)]);
    for (int i = 1; i <= std::min(CountSp, CountSpcOpt_); ++i)
        resolve(FSpopt[size_t(i - 1)]);
    for (int i = 1; i <= std::min(CountCust, CountCusOpt_); ++i)
        resolve(FCustOpt[size_t(i - 1)]);
}

// ---- custom.tuq ----

bool TDirectTuq::LoadCustomTuqFromDataFile(const QString& AFileName) {
    // Everything goes back to defaults before the file is looked for, so a missing or unreadable
    // file leaves all options at "n" rather than at the values of an earlier load.
    HighestCusOptIdx = 0;
    FCustOptHdr.clear();
    FCustOpt.fill(QStringLiteral("n"));
    FCustOptDesc.fill(QStringLiteral(" "));

    // Only the directory of AFileName counts here, so the name of direct.tuq can be passed to find
    // the custom.tuq beside it.
    const QString file =
        (AFileName.trimmed().isEmpty() ? ZynDat() : ExtractFilePath(AFileName)) + QStringLiteral("custom.tuq");
    if (!rec::DataFileExists(file)) {
        if (FCustOptMissingOk) return true;
        LogAndShow(file + QStringLiteral(" does not exist"));
        return false;
    }
    QStringList lines;
    if (!LoadNullFileToSL(file, lines)) {
        LogAndShow(kReadError);
        return false;
    }

    int N = 0; // the option of the latest option line
    // Pieces of each description so far: a description of several pieces is trimmed once
    // at the end, so that a long description is built in place.
    std::array<int, CountCusOpt_> pieces{};
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty()) continue;
        // An option line: "opt" (any case) from column 1 or 2, two digits, "=", the letter.
        qsizetype c = -1; // 0-based column of "opt" on an option line
        // In "opt05=y" the "=" is at index 5, and in "*opt05=n" at index 6, so at + 5 finds it in
        // both forms.
        const qsizetype at = line.indexOf(QLatin1String("OPT"), 0, Qt::CaseInsensitive);
        if ((at == 0 || at == 1) && line.size() > at + 5 && line.at(at + 5) == QLatin1Char('=')) {
            const int num = StrToIntDef(line.mid(at + 3, 2), 0);
            // A number outside the table, or digits that do not parse and give 0, leaves c at -1.
            // The line is then treated as header or description text, not as an option.
            if (num >= 1 && num <= CountCusOpt_) {
                c = at;
                N = num;
            }
        }
        // Text before the first option line is the header, kept unchanged so that a save can write
        // it back.
        if (N == 0) {
            FCustOptHdr << line;
            continue;
        }
        QString& desc = FCustOptDesc[size_t(N - 1)];
        if (c >= 0) {
            HighestCusOptIdx = std::max(HighestCusOptIdx, N);
            // A leading star switches the option off whatever letter follows the "=".
            FCustOpt[size_t(N - 1)] =
                line.startsWith(QLatin1Char('*')) ? QStringLiteral("n") : AsciiLowerCase(line.mid(c + 6, 1));
            // An option that appears twice starts again, so the last description wins.
            desc.clear();
            pieces[size_t(N - 1)] = 0;
        }
        // On an option line the text starts after the letter. On a continuation such as "*
        // :more", skipping six characters drops the star, and trimming then leaves ":more". A lone
        // "*" separator gives nothing and is skipped.
        QString rest = line.mid(c >= 0 ? c + 7 : 6).trimmed();
        if (rest.startsWith(QLatin1Char(':'))) rest.remove(0, 1);
        if (rest.isEmpty()) continue;
        if (desc.isEmpty()) {
            desc = rest;
        } else {
            desc += QLatin1Char(' ');
            desc += rest;
        }
        ++pieces[size_t(N - 1)];
    }
    for (size_t i = 0; i < pieces.size(); ++i)
        if (pieces[i] > 1) FCustOptDesc[i] = FCustOptDesc[i].trimmed();
    return true;
}

// AFileName is the file to be written itself, unlike in the load, which takes only its directory.
// Header lines go first, then one block per option.
bool TDirectTuq::SaveCustomTuqFromDataFile(const QString& AFileName, bool AAskOverwrite) {
    const QString target =
        AFileName.trimmed().isEmpty() ? ZynDat() + QStringLiteral("custom.tuq") : AFileName;
    if (!rec::MayWrite(target, AAskOverwrite)) return false;

    QStringList out = FCustOptHdr;
    // Writes each number up to HighestCusOptIdx, gaps included, so an option the file skipped
    // comes back as a starred "n" line. Options above that index are not written.
    for (int n = 1; n <= std::min(HighestCusOptIdx, CountCusOpt_); ++n) {
        const QString value = FCustOpt[size_t(n - 1)];
        // An empty or blank value counts as off, just as "n" does.
        const bool on = !value.trimmed().isEmpty() && !IsSameText(value, QStringLiteral("n"));
        QString prefix = QStringLiteral("opt%1=").arg(n, 2, 10, QLatin1Char('0'));
        if (on)
            prefix += (keepsLetter(n) ? value.left(1) : QStringLiteral("y")) + QStringLiteral("      ");
        else
            prefix = QLatin1Char('*') + prefix + QStringLiteral("n      ");
        // Cutting at 9 puts the colon in column 10 for both forms: "opt05=y  :" and "*opt05=n :".
        // Continuation lines have it in the same column.
        prefix = prefix.left(9) + QLatin1Char(':');

        // Any other white space and every control character (tabs, form feeds, non-breaking
        // blanks) is a blank, and runs of blanks become one blank, so that a description read
        // back and saved again gives the same lines.
        // The description as the file holds it (a character without a code-page form is one
        // "?"), so that it is wrapped by the columns it will have.
        QString desc = platform::fromAnsi(platform::toAnsi(RemoveCrLf(FCustOptDesc[size_t(n - 1)])));
        for (QChar& c : desc)
            if (c.isSpace() || c.category() == QChar::Other_Control) c = QLatin1Char(' ');
        desc = desc.trimmed();
        // Trimming comes first, so that the capital falls on the first visible letter.
        if (!desc.isEmpty()) desc[0] = desc.at(0).toUpper();
        while (desc.contains(QStringLiteral("  ")))
            desc = ReplaceStr(desc, QStringLiteral("  "), QStringLiteral(" "));
        // Ten columns of prefix and 69 of text keep a line within 79 columns, unless a single word
        // is longer than that.
        const QStringList pieces = wrapText(desc, 69);
        if (pieces.isEmpty()) {
            out << prefix;
        } else {
            out << prefix + TrimRight(pieces.first());
            for (qsizetype i = 1; i < pieces.size(); ++i)
                out << QStringLiteral("*        :") + pieces.at(i).trimmed();
        }
        // Closes each block for the eye only, as the load ignores a lone star.
        out << QStringLiteral("*");
    }
    if (!writeTextLines(target, out)) {
        LogAndShow(QStringLiteral("Error saving custom.tuq."));
        return false;
    }
    return true;
}

// ---- options ----

bool TDirectTuq::IsStdSw(int iOpt, const QString& sValue) const {
    return IsSameText(Stdsw(iOpt), sValue);
}

bool TDirectTuq::IsStdOpt(int iOpt, const QString& sValue) const {
    return IsSameText(StdOpt(iOpt), sValue);
}

bool TDirectTuq::IsSpOpt(int iOpt, const QString& sValue) const {
    return IsSameText(Spopt(iOpt), sValue);
}

// An index outside the table compares as empty text, so it gives false for any letter.
bool TDirectTuq::IsCustOpt(int iOpt, const QString& sValue) const {
    return IsSameText(GetCustOpt(iOpt), sValue);
}

QString TDirectTuq::GetCustOpt(int Index) const {
    return Index >= 1 && Index <= CountCusOpt_ ? FCustOpt[size_t(Index - 1)] : QString();
}

// An index outside 1 to CountCusOpt_ is ignored without an error, to match the getter, which gives
// empty text for it.
void TDirectTuq::SetCustOpt(int Index, const QString& Value) {
    if (Index >= 1 && Index <= CountCusOpt_) FCustOpt[size_t(Index - 1)] = Value;
}

QString TDirectTuq::GetCustOptDesc(int Index) const {
    return Index >= 1 && Index <= CountCusOpt_ ? FCustOptDesc[size_t(Index - 1)] : QString();
}

void TDirectTuq::SetCustOptDesc(int Index, const QString& Value) {
    if (Index >= 1 && Index <= CountCusOpt_) FCustOptDesc[size_t(Index - 1)] = Value;
}

// Counts from 0, unlike the option indexes, and throws on a bad index instead of giving empty
// text.
QString TDirectTuq::GetCustOptHdr(int Index) const {
    if (Index < 0 || Index >= FCustOptHdr.size())
        throw ERangeError("CustOptHdr index " + std::to_string(Index) + " out of range");
    return FCustOptHdr.at(Index);
}

// Only appends: the index must equal the current line count, so lines have to come in the order 0,
// 1, 2. Any other index changes nothing.
void TDirectTuq::SetCustOptHdr(int Index, const QString& Value) {
    if (Index == FCustOptHdr.size()) FCustOptHdr << Value;
}

// ---- system defaults ----

QString TDirectTuq::GetSysDef(int Index) const {
    // The numbers must match those in SetSysDef, so a new default needs a case in both. An unknown
    // number gives empty text.
    switch (Index) {
    case 1:
        return QString::number(FPctuse);
    case 2:
        return FBin;
    case 3:
        return FDef_bal;
    case 4:
        return FDef_class;
    case 5:
        return FDef_file;
    case 6:
        return FDef_wa;
    case 7:
        return FDef_usc;
    case 8:
        return QString::number(FDef_accurcy);
    case 9:
        return FDef_melt_dev;
    case 10:
        return FDef_furn;
    case 11:
        return FDef_mtype;
    case 12:
        return FDef_vendor;
    case 13:
        return FDef_grade;
    case 14:
        return QString::number(FZyn_ton);
    case 15:
        return QString::number(FDummy_cost);
    case 16:
        return FAorg;
    case 17:
        return FHeat_txt;
    case 18:
        return FDollar_sign;
    case 19:
        return QString::number(FCrg_factor);
    case 20:
        return floatText(FTramp_val);
    case 21:
        return QString::number(FMax_solves);
    case 22:
        return QString::number(FSel_for_avg);
    default:
        return QString();
    }
}

// Text is cut to the length given in each case, and a number that does not parse takes the
// fallback written beside it. SetSysDef(1, "abc") therefore stores 85, and an unknown index is
// ignored.
void TDirectTuq::SetSysDef(int Index, const QString& Value) {
    switch (Index) {
    case 1:
        FPctuse = StrToIntDef(Value, 85);
        break;
    case 2:
        FBin = Value.left(3);
        break;
    case 3:
        FDef_bal = Value.left(5);
        break;
    case 4:
        FDef_class = Value.left(6);
        break;
    case 5:
        FDef_file = Value.left(6);
        break;
    case 6:
        FDef_wa = Value.left(1);
        break;
    case 7:
        FDef_usc = FixCIF(Value);
        break;
    case 8:
        FDef_accurcy = StrToIntDef(Value, 0);
        break;
    case 9:
        FDef_melt_dev = Value.left(7);
        break;
    case 10:
        FDef_furn = FixFce(Value);
        break;
    case 11:
        FDef_mtype = Value.left(2);
        break;
    case 12:
        FDef_vendor = Value.left(6);
        break;
    case 13:
        FDef_grade = Value.left(10);
        break;
    case 14:
        FZyn_ton = StrToIntDef(Value, 2000);
        break;
    case 15:
        FDummy_cost = StrToIntDef(Value, 100);
        break;
    case 16:
        FAorg = Value.left(5);
        break;
    case 17:
        FHeat_txt = Value.left(6);
        break;
    case 18:
        FDollar_sign = Value.left(1);
        break;
    case 19:
        FCrg_factor = StrToIntDef(Value, 5);
        break;
    case 20:
        FTramp_val = float(StrToFloatDef(Value, 1));
        break;
    case 21:
        FMax_solves = StrToIntDef(Value, 5);
        break;
    case 22:
        FSel_for_avg = StrToIntDef(Value, 4);
        break;
    default:
        break;
    }
}

// ---- element, class and file lookups ----

namespace {
// Searches the whole table, slots beyond the count in use included, and returns a 1-based position
// or 0.
template <size_t N> int firstEqual(const std::array<QString, N>& a, const QString& s) {
    for (size_t i = 0; i < N; ++i)
        if (IsSameText(a[i], s)) return int(i) + 1;
    return 0;
}

// Position of s among the first count entries (count kept within the table); 0 when none.
template <size_t N> int firstEqualInUse(const std::array<QString, N>& a, int count, const QString& s) {
    const int n = std::clamp(count, 0, int(N));
    for (int i = 0; i < n; ++i)
        if (IsSameText(a[size_t(i)], s)) return i + 1;
    return 0;
}

// The list starts from a blank entry, so the user can pick nothing. The count is clamped to the
// table, so a damaged count cannot read past its end.
template <size_t N> QString pickList(const std::array<QString, N>& a, int count) {
    QStringList entries{QStringLiteral(" ")};
    const int n = std::clamp(count, 0, int(N));
    for (int i = 0; i < n; ++i)
        entries << a[size_t(i)].trimmed();
    return SortedCommaText(entries);
}
} // namespace

// Group runs from 1 to 5 and Entry from 1 to 4, with checkIndex turning each into an array index.
QString TDirectTuq::Sub_Class(int Group, int Entry) const {
    return FSub_class[rec::checkIndex(Group, 5, "Sub_Class")][rec::checkIndex(Entry, 4, "Sub_Class")];
}

void TDirectTuq::SetSub_Class(int Group, int Entry, const QString& Value) {
    FSub_class[rec::checkIndex(Group, 5, "Sub_Class")][rec::checkIndex(Entry, 4, "Sub_Class")] = Value;
}

// Joins two arrays under one numbering: 1 to 10 are in FDele and 11 to 13 in FDele_2, so DElmt(12)
// is FDele_2[1].
QString TDirectTuq::DElmt(int Index) const {
    if (Index >= 1 && Index <= 10) return FDele[size_t(Index - 1)];
    if (Index >= 11 && Index <= 13) return FDele_2[size_t(Index - 11)];
    return QString();
}

void TDirectTuq::SetDElmt(int Index, const QString& Value) {
    if (Index >= 1 && Index <= 10)
        FDele[size_t(Index - 1)] = Value;
    else if (Index >= 11 && Index <= 13)
        FDele_2[size_t(Index - 11)] = Value;
}

// Looks past FNelmts as well, so it can find names that IsValidElement rejects. After ClearVele, a
// single blank gives 1 here, while IsValidElement finds nothing.
int TDirectTuq::GetElmtIdx(const QString& Elmt) const {
    return firstEqual(FVele, Elmt);
}

bool TDirectTuq::IsValidElement(const QString& AElmt) const {
    QString name;
    return IsValidElement(AElmt, name);
}

bool TDirectTuq::IsValidElement(const QString& AElmt, QString& AElName) const {
    int idx = 0;
    return IsValidElement(AElmt, AElName, idx);
}

// AElName takes the spelling of the table, or becomes empty when there is no match. Idx is written
// only on a match, so callers should set it beforehand.
bool TDirectTuq::IsValidElement(const QString& AElmt, QString& AElName, int& Idx) const {
    const int i = firstEqualInUse(FVele, FNelmts, AElmt);
    AElName = i > 0 ? FVele[size_t(i - 1)] : QString();
    if (i > 0) Idx = i;
    return i > 0;
}

int TDirectTuq::GetClasNameIdx(const QString& Name) const {
    return firstEqual(FClas, Name);
}

bool TDirectTuq::IsValidClass(const QString& AClass) const {
    QString name;
    return IsValidClass(AClass, name);
}

// Works as IsValidElement does, but against the first FNcl classes and without handing back the
// position.
bool TDirectTuq::IsValidClass(const QString& AClass, QString& AClasName) const {
    const int i = firstEqualInUse(FClas, FNcl, AClass);
    AClasName = i > 0 ? FClas[size_t(i - 1)] : QString();
    return i > 0;
}

int TDirectTuq::GetFnameIdx(const QString& Name) const {
    return firstEqual(FFname, Name);
}

bool TDirectTuq::IsValidFile(const QString& AFile) const {
    QString name;
    return IsValidFile(AFile, name);
}

bool TDirectTuq::IsValidFile(const QString& AFile, QString& AFileName) const {
    const int i = firstEqualInUse(FFname, FNf, AFile);
    AFileName = i > 0 ? FFname[size_t(i - 1)] : QString();
    return i > 0;
}

QString TDirectTuq::ListOfElements() const {
    return pickList(FVele, FNelmts);
}
QString TDirectTuq::ListOfMaterialClasses() const {
    return pickList(FClas, FNcl);
}
QString TDirectTuq::ListOfMaterialFiles() const {
    return pickList(FFname, FNf);
}

void TDirectTuq::ClearVele() {
    FVele.fill(QStringLiteral(" "));
    FNelmts = 0;
}

void TDirectTuq::ClearFname() {
    FFname.fill(QStringLiteral(" "));
    FNf = 0;
}

// Names, sub-classes and counts are cleared together, so no sub-class is left under a class that
// is gone. Text slots get one blank, not empty text.
void TDirectTuq::ClearClas() {
    FClas.fill(QStringLiteral(" "));
    FShop.fill(QStringLiteral(" "));
    FPorlb.fill(QStringLiteral(" "));
    for (auto& g : FSub_class)
        g.fill(QStringLiteral(" "));
    FNum_subs.fill(0);
    FNcl = 0;
}

void TDirectTuq::ClearFurn() {
    FFurn1.fill(QStringLiteral(" "));
    FFurn.fill(QStringLiteral(" "));
    FFurn_type.fill(QStringLiteral(" "));
    FFcap.fill(0);
    for (auto& slot : FFa)
        slot.fill(QStringLiteral(" "));
    FNfur = 0;
}

// ---- furnaces ----

namespace {
// The external furnace i (1-based), or nullptr outside the list.
const TFurnaceTuq* externalFurnace(int Index) {
    // Furnace numbers count from 1 and the list from 0. Callers must test for nullptr, since an
    // index past the list is an ordinary case here.
    return Index >= 1 && Index <= FurnaceTuqs.Count() ? FurnaceTuqs.Items(Index - 1) : nullptr;
}
} // namespace

// Hands out the shared global list, so the caller must not delete it, and a change to it shows in
// other configurations that use the external list.
TFurnaceTuqs* TDirectTuq::GetFurnaceTuqs() const {
    return &FurnaceTuqs;
}

int TDirectTuq::GetNFur() const {
    if (GetExternalFurnaces()) return FurnaceTuqs.Count();
    // A damaged count never names slots the configuration does not have; the stored word
    // stays as it was read.
    return std::clamp(FNfur, 0, MaxFurnaceSlots);
}

// Ignored with an external list, whose count comes from its own items.
void TDirectTuq::SetNFur(int Value) {
    if (!GetExternalFurnaces()) FNfur = Value;
}

// An id is two characters, one from each slot field. With " " and "7" it reads " 7", which is why
// the lookups trim or pad before comparing.
QString TDirectTuq::GetFurnaceId(int Index) const {
    if (GetExternalFurnaces()) {
        const TFurnaceTuq* f = externalFurnace(Index);
        return f ? f->FceId() : QString();
    }
    const size_t k = rec::checkIndex(Index, MaxFurnaceSlots, "FurnaceId");
    return FFurn1[k].left(1) + FFurn[k].left(1);
}

float TDirectTuq::GetFcap(int Index) const {
    if (GetExternalFurnaces()) {
        const TFurnaceTuq* f = externalFurnace(Index);
        return f ? f->Capacity() : 0;
    }
    return FFcap[rec::checkIndex(Index, MaxFurnaceSlots, "Fcap")];
}

QString TDirectTuq::GetFurn1(int Index) const {
    if (GetExternalFurnaces()) {
        const TFurnaceTuq* f = externalFurnace(Index);
        return f ? f->FceId().left(1) : QString();
    }
    return FFurn1[rec::checkIndex(Index, MaxFurnaceSlots, "Furn1")];
}

QString TDirectTuq::GetFurn(int Index) const {
    if (GetExternalFurnaces()) {
        const TFurnaceTuq* f = externalFurnace(Index);
        return f ? f->FceId().mid(1, 1) : QString();
    }
    return FFurn[rec::checkIndex(Index, MaxFurnaceSlots, "Furn")];
}

QString TDirectTuq::GetFurn_type(int Index) const {
    if (GetExternalFurnaces()) {
        const TFurnaceTuq* f = externalFurnace(Index);
        return f ? f->Desc() : QString();
    }
    return FFurn_type[rec::checkIndex(Index, MaxFurnaceSlots, "Furn_type")];
}

// Writes through to the external list when that is in use. The other furnace setters below store
// in the object's own slots in either case.
void TDirectTuq::SetFurn_type(int Index, const QString& Value) {
    if (GetExternalFurnaces()) {
        if (Index >= 1 && Index <= FurnaceTuqs.Count()) FurnaceTuqs.Items(Index - 1)->SetDesc(Value);
        return;
    }
    FFurn_type[rec::checkIndex(Index, MaxFurnaceSlots, "Furn_type")] = Value;
}

// Availability for the first MaxFurnaceSlots furnaces comes from the object's own slots even with
// an external list. Only higher numbers are answered by the list.
QString TDirectTuq::GetFa(int Index, int Indx) const {
    if (Index > MaxFurnaceSlots && GetExternalFurnaces()) {
        if (const TFurnaceTuq* f = externalFurnace(Index)) {
            rec::checkIndex(Indx, 4, "Fa");
            return f->Avail(Indx - 1);
        }
    }
    return FFa[rec::checkIndex(Index, MaxFurnaceSlots, "Fa")][rec::checkIndex(Indx, 4, "Fa")];
}

void TDirectTuq::SetFa(int Index, int Indx, const QString& Value) {
    FFa[rec::checkIndex(Index, MaxFurnaceSlots, "Fa")][rec::checkIndex(Indx, 4, "Fa")] = Value;
}

// With an external list the stored value stays hidden, because GetFcap then answers from the list.
void TDirectTuq::SetFcap(int Index, float Value) {
    FFcap[rec::checkIndex(Index, MaxFurnaceSlots, "Fcap")] = Value;
}

void TDirectTuq::SetFurn(int Index, const QString& Value) {
    FFurn[rec::checkIndex(Index, MaxFurnaceSlots, "Furn")] = Value;
}

void TDirectTuq::SetFurn1(int Index, const QString& Value) {
    FFurn1[rec::checkIndex(Index, MaxFurnaceSlots, "Furn1")] = Value;
}

// "12" is split into "1" and "2". Any other length goes whole into FFurn behind a blank, so "7"
// reads back as " 7".
void TDirectTuq::SetFurnaceId(int Index, const QString& Value) {
    const size_t k = rec::checkIndex(Index, MaxFurnaceSlots, "FurnaceId");
    const QString v = Value.trimmed();
    if (v.size() == 2) {
        FFurn1[k] = v.left(1);
        FFurn[k] = v.mid(1, 1);
    } else {
        FFurn1[k] = QStringLiteral(" ");
        FFurn[k] = v;
    }
}

// Pads a one-character id on the left to match the form GetFurnaceId builds: "7" becomes " 7".
// Empty text becomes a single blank.
QString TDirectTuq::FixFceId(const QString& sFce) {
    const QString t = sFce.trimmed();
    return t.size() < 2 ? QLatin1Char(' ') + t : t;
}

namespace {
// Number of furnaces the queries may ask for: the slot count is kept within the slots.
int furnaceCount(const TDirectTuq& d) {
    const int n = d.GetNFur();
    return d.GetExternalFurnaces() ? n : std::clamp(n, 0, TDirectTuq::MaxFurnaceSlots);
}
} // namespace

// Both sides are trimmed, so "7" and " 7" are the same furnace. Returns the first match, counted
// from 1, or 0.
int TDirectTuq::GetFurnaceIdx(const QString& AFceId) const {
    const QString want = AFceId.trimmed();
    const int n = furnaceCount(*this);
    for (int i = 1; i <= n; ++i)
        if (IsSameText(GetFurnaceId(i).trimmed(), want)) return i;
    return 0;
}

bool TDirectTuq::IsValidFurnace(const QString& sFce) const {
    QString name;
    return IsValidFurnace(sFce, name);
}

// Both ids are padded the same way before the comparison, and AFceName gets the padded form of the
// furnace found, not the text passed in.
bool TDirectTuq::IsValidFurnace(const QString& sFce, QString& AFceName) const {
    const QString want = FixFceId(sFce);
    const int n = furnaceCount(*this);
    for (int i = 1; i <= n; ++i) {
        const QString id = FixFceId(GetFurnaceId(i));
        if (IsSameText(id, want)) {
            AFceName = id;
            return true;
        }
    }
    AFceName.clear();
    return false;
}

// Ids go in trimmed, so the blank part of a one-character id does not cause it to be quoted.
QString TDirectTuq::ListOfFurnaceIds() const {
    QStringList entries{QStringLiteral(" ")};
    const int n = furnaceCount(*this);
    for (int i = 1; i <= n; ++i)
        entries << GetFurnaceId(i).trimmed();
    return SortedCommaText(entries);
}

// The same words as in FurnaceTypeSL, written out already sorted, so a new type has to be added in
// both places.
QString TDirectTuq::ListOfFurnaceTypes() {
    return QStringLiteral("Crucible,Furnace,Holder,Induct,Melter,Other,Vessel");
}
