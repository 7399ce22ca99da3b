/*
 * Moves furnaces between the in-memory list, the fixed-column file furnace.tuq and the slots of a
 * TDirectTuq. Execute empties the list and refills it from the file or the slots as special option
 * 39 directs, and Save consults the same option to choose its target. ParseLine and FormatLine
 * must agree on every column position, since a line written by one is later read by the other.
 * GetFilename(AFilename) remembers the file it finds in FileName, so a later call can fall back on
 * it. Reading is lenient, a malformed number becoming 0, while writing furnace.tuq reports its
 * failures and gives False.
 */
#include "config/uFurnaceTuq.h"

#include "config/iZynConstants.h"
#include "platform/AnsiCodec.h"
#include "platform/AtomicFile.h"
#include "platform/FormatSettings.h"
#include "config/uDirectTuq.h"
#include "util/uJxUtils.h"
#include "util/uLoadNullFileToSL.h"
#include "config/uZynCommon.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

TFurnaceTuqs FurnaceTuqs;

namespace {

// The last column ParseLine reads starts at offset 63 and is 7 wide, which ends at 70. A change to
// any column width changes this value, ParseLine and FormatLine together.
constexpr int kLineWidth = 70;


// A number column: up to its first zero character, trimmed; blank reads 0; a decimal number
// with "." (sign and exponent allowed) reads as its value; anything else reads 0.
float columnNumber(const QString& column) {
    QString t = column;
    const qsizetype zero = t.indexOf(QChar(0));
    if (zero >= 0) t.truncate(zero);
    t = t.trimmed();
    if (t.isEmpty()) return 0;
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!number.match(t).hasMatch()) return 0;
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    return ok && std::isfinite(v) ? float(v) : 0;
}

// A number right-justified in a column of width characters, with the given decimals. A
// number too wide for its column is written with fewer decimals, and failing that in
// exponent form, so that it never runs into the next column and reads back as written.
// A value that is not a number reads as 0 and is written so.
// A text as the file holds it: a character without a code-page form is one "?".
QString inCodePage(const QString& s) {
    return platform::fromAnsi(platform::toAnsi(s));
}

// 1234567.5 with 4 decimals in width 10 is too long with four and with three decimals and becomes
// "1234567.50". 1e10 without decimals in width 9 needs eleven digits, so the second loop shortens
// the exponent form down to "1.000e+10", which columnNumber accepts.
QString fixed(float v, int decimals, int width) {
    const double d = std::isfinite(v) ? double(v) : 0.0;
    for (int k = decimals; k >= 0; --k) {
        const QString t = QString::number(d, 'f', k);
        if (t.size() <= width) return t.rightJustified(width, QLatin1Char(' '));
    }
    for (int p = 6; p >= 0; --p) {
        const QString t = QString::number(d, 'e', p);
        if (t.size() <= width) return t.rightJustified(width, QLatin1Char(' '));
    }
    return QString::number(d, 'e', 0);
}

bool writeTextLines(const QString& AFileName, const QStringList& lines) {
    QByteArray bytes;
    for (const QString& l : lines) {
        bytes += platform::toAnsi(l);
        bytes += "\r\n";
    }
    platform::AtomicFile out(AFileName);
    // The calls are chained so that commit is reached only after the whole text was written; a
    // failure before it leaves the existing file in place.
    return out.open() && out.write(platform::ansiTextFile(bytes)) && out.commit();
}

} // namespace

// ---- TFurnaceTuq ----

void TFurnaceTuq::Assign(const TFurnaceTuq& Source) {
    // The whole-object copy also overwrites Index, which tells this furnace's own place in its
    // source, so it is put aside first and restored afterwards.
    const int keep = Index;
    *this = Source;
    Index = keep;
}

QString TFurnaceTuq::Avail(int Index) const {
    // Index is the parameter here and hides the furnace number of the same name. checkIndex counts
    // from 1, so the 0-based Index goes in raised by one and the result serves as the array
    // subscript.
    return FAvail[rec::checkIndex(Index + 1, 4, "Avail")];
}

void TFurnaceTuq::SetAvail(int Index, const QString& Value) {
    FAvail[rec::checkIndex(Index + 1, 4, "Avail")] = Value;
}

// ---- TFurnaceTuqs ----

void TFurnaceTuqs::Clear() {
    TTuqCollection::Clear();
    FSpOpt39 = false;
}

void TFurnaceTuqs::Assign(const TFurnaceTuqs& Source) {
    // Without this test the clearing below would empty Source before its items could be copied.
    if (&Source == this) return;
    // The base Clear drops the items but leaves FSpOpt39 as it is, which this class's own Clear
    // would reset.
    TTuqCollection::Clear();
    for (int i = 0; i < Source.Count(); ++i)
        Add()->Assign(*Source.Items(i));
}

bool TFurnaceTuqs::Execute(const QString& AFilename) {
    return Execute(AFilename, DirectTuq);
}

bool TFurnaceTuqs::Execute(const QString& AFilename, const TDirectTuq& Config) {
    Clear();
    if (GetZynBool(Config.Spopt(39), false)) {
        LoadFromDataFile(GetFilename(AFilename));
        // Clear has reset the flag, so it is set again here, even when the file gave no furnaces:
        // it tells which source was chosen, not that something was found.
        FSpOpt39 = true;
    } else {
        // The clamp keeps the loop on slots that exist, whatever count the configuration holds; a
        // negative count gives no furnaces.
        const int n = std::clamp(Config.GetNFur(), 0, TDirectTuq::MaxFurnaceSlots);
        for (int i = 1; i <= n; ++i) {
            TFurnaceTuq* f = Add();
            f->SetFceId(Config.GetFurn1(i) + Config.GetFurn(i));
            f->SetCapacity(Config.GetFcap(i));
            f->SetDesc(ValueOfName(FurnaceTypeSL, Config.GetFurn_type(i).trimmed()));
            for (int k = 0; k < 4; ++k)
                f->SetAvail(k, Config.GetFa(i, k + 1).trimmed());
            f->Index = i;
        }
    }
    // This replaces the value LoadFromDataFile left behind. A file with nothing but comment lines
    // counts as loaded there, because it has lines, but gives False here, because the list is
    // empty.
    IsLoaded = Count() > 0;
    return IsLoaded;
}

QString TFurnaceTuqs::GetFilename(const QString& AFilename) {
    if (!AFilename.trimmed().isEmpty()) {
        const QString beside = ExtractFilePath(AFilename) + QStringLiteral("furnace.tuq");
        // FileName changes only when the file is found, so a folder without one leaves an earlier
        // choice in force for the next test.
        if (rec::DataFileExists(beside)) FileName = beside;
    }
    if (!FileName.isEmpty() && rec::DataFileExists(FileName)) return FileName;
    FileName = GetFilename();
    return FileName;
}

QString TFurnaceTuqs::GetFilename() const {
    return ZynDat() + QStringLiteral("furnace.tuq");
}

void TFurnaceTuqs::ParseLine(const QString& Line, TFurnaceTuq& F) {
    // The line is read by columns of the code page: a character without a code-page form is
    // one "?", and control characters and any other white space (tabs, non-breaking blanks)
    // are blanks, as zero bytes are.
    QString l = inCodePage(Line).leftJustified(kLineWidth, QLatin1Char(' '), true);
    // The line is exactly 70 characters by now, padded or cut, so every position below lies inside
    // it. Characters are replaced one for one, because removing them would shift the later
    // columns.
    for (QChar& c : l)
        if (c.category() == QChar::Other_Control || c.isSpace()) c = QLatin1Char(' ');
    QString id = l.mid(0, 3).trimmed();
    // "A" becomes " A", the form Save needs when it splits an id into two slot characters: the
    // blank goes to the first and the letter to the second.
    if (id.size() == 1) id.prepend(QLatin1Char(' '));
    F.SetFceId(id);
    F.SetCapacity(columnNumber(l.mid(3, 9)));
    F.SetDesc(AsciiLowerCase(l.mid(12, 9).trimmed().leftJustified(9, QLatin1Char(' '))));
    for (int k = 0; k < 4; ++k)
        F.SetAvail(k, l.mid(21 + 2 * k, 2).trimmed());
    F.SetDrossRecPct(columnNumber(l.mid(29, 7)));
    F.SetDrossCostPerKg(columnNumber(l.mid(36, 10)));
    F.SetFeRecPct(columnNumber(l.mid(46, 7)));
    F.SetFeCostPerKg(columnNumber(l.mid(53, 10)));
    F.SetFceProcCost(columnNumber(l.mid(63, 7)));
}

bool TFurnaceTuqs::LoadFromDataFile(const QString& AFilename) {
    QStringList lines;
    LoadNullFileToSL(AFilename, lines);
    int j = 0;
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1Char('*')) || line.trimmed().isEmpty()) continue;
        TFurnaceTuq* f = Add();
        ParseLine(line, *f);
        // Only data lines are counted: two comments, a furnace, a blank line and a furnace give
        // Index 1 and 2. Counting restarts at 1 in each call, even when the list already holds
        // furnaces.
        f->Index = ++j;
    }
    IsLoaded = !lines.isEmpty();
    return IsLoaded;
}

// Only the first letter decides, so "moulder" gives "Melter", while "ladle" matches no entry and
// gives "Ladle". An empty description matches nothing and stays empty.
QString TFurnaceTuqs::TypeWord(const QString& ADesc) {
    static const char* const words[][2] = {{"c", "Crucible"},  {"f", "Furnace"}, {"h", "Holder"},
                                           {"i", "Induction"}, {"m", "Melter"},  {"o", "Other"},
                                           {"v", "Vessel"}};
    const QString first = AsciiLowerCase(ADesc.left(1));
    for (const auto& w : words)
        if (first == QLatin1String(w[0])) return QLatin1String(w[1]);
    QString own = ADesc.trimmed();
    if (!own.isEmpty()) own[0] = own.at(0).toUpper();
    return own;
}

QString TFurnaceTuqs::FormatLine(const TFurnaceTuq& F) {
    const auto code = [&](int k) { return inCodePage(F.Avail(k)).left(1).leftJustified(1, QLatin1Char(' ')); };
    // The id is read from columns 1-3: one of three characters fills them. The capacity is
    // read from columns 4-12 and written after a blank unless it needs all nine.
    const QString id = inCodePage(F.FceId());
    // "A" gives two blanks and the letter, "W1" gives " W1", and "ABC" takes all three columns.
    // Anything longer is cut to three.
    const QString idField =
        id.size() <= 2 ? QLatin1Char(' ') + id.rightJustified(2, QLatin1Char(' ')) : id.left(3);
    // The widths add up to 70: id 3, capacity 9, blank 1, word 8, four codes of 2, then 7, 10, 7,
    // 10 and 7. "Induction" is cut to "Inductio", which does no harm on reading back, because
    // TypeWord looks only at the "i".
    return idField + fixed(F.Capacity(), 0, 9) + QLatin1Char(' ') +
           inCodePage(TypeWord(F.Desc())).left(8).leftJustified(8, QLatin1Char(' ')) + QLatin1Char(' ') + code(0) +
           QLatin1Char(' ') + code(1) + QLatin1Char(' ') + code(2) + QLatin1Char(' ') + code(3) +
           fixed(F.DrossRecPct(), 2, 7) + fixed(F.DrossCostPerKg(), 4, 10) + fixed(F.FeRecPct(), 2, 7) +
           fixed(F.FeCostPerKg(), 4, 10) + fixed(F.FceProcCost(), 2, 7);
}

// SaveToDataFile recognises an old stamp by the file name in this text. Without that name in it,
// each save would add another stamp line on top.
QString TFurnaceTuqs::StampLine() {
    return QStringLiteral("* FURNACE.TUQ file updated: ") + platform::ShortDateText(QDate::currentDate());
}

// Every line here has to begin with "*", the sample furnace included, or LoadFromDataFile would
// read it as data.
QStringList TFurnaceTuqs::HeaderLines() {
    return {
        StampLine(),
        QStringLiteral("*"),
        QStringLiteral("* Used when the client has more than 15 furnaces, and Special Option 29"),
        QStringLiteral("* is not satisfactory due to different furnace capacities."),
        QStringLiteral(
            "* Read only when Special Option 39 is on; the furnaces of direct.tuq are then not used."),
        QStringLiteral("*"),
        QStringLiteral("*  FF = Furnace Id         columns 2-3   (right justified)"),
        QStringLiteral("*  WW = Capacity           columns 5-12  (right justified)"),
        QStringLiteral("*  DD = Description        columns 14-21 (left justified)"),
        QStringLiteral("*  A  = Availability codes columns 23,25,27,29 (1 character)"),
        QStringLiteral("*  Dross Recovery %        columns 31-36 (right justified)"),
        QStringLiteral("*  Dross Cost Per Kg       columns 38-46 (right justified)"),
        QStringLiteral("*  Fe Recovery %           columns 48-53 (right justified)"),
        QStringLiteral("*  Fe Cost Per Kg          columns 55-63 (right justified)"),
        QStringLiteral("*  Furnace Process Cost    columns 65-70 (right justified)"),
        QStringLiteral("*"),
        QStringLiteral("*  Allowable Furnace Type Descriptions"),
        QStringLiteral("*    Crucible (Pot Line, etc.)"),
        QStringLiteral("*    Furnace  (Electric Arc, VIM, etc.)"),
        QStringLiteral("*    Holding Furnace"),
        QStringLiteral("*    Induction Furnace"),
        QStringLiteral("*    Melter   (as in an Aluminum Shop)"),
        QStringLiteral("*    Other    (Deseu propriu Turnatorie)"),
        QStringLiteral("*    Vessel   (AOD, VOD, etc.)"),
        QStringLiteral("*"),
        QStringLiteral("*        1         2         3         4         5         6         7"),
        QStringLiteral("*23 56789012 45678901 3 5 7 9 1234567890123456 890123 567890123 567890"),
        QStringLiteral("*FF WWWWWWWW DDDDDDDD A A A A Dross% Dross$/Kg    Fe%    Fe$/Kg  Proc$      ##") +
            QString(32, QLatin1Char(' ')),
        QStringLiteral("*W1   180000 Melter   A B C D                                            (Sample)"),
    };
}

bool TFurnaceTuqs::SaveToDataFile(const QString& AFilename) {
    QStringList lines;
    if (rec::DataFileExists(AFilename)) {
        QStringList old;
        if (!LoadNullFileToSL(AFilename, old)) {
            LogAndShow(rec::ReadErrorMessage(AFilename));
            return false;
        }
        if (old.isEmpty()) {
            lines = HeaderLines();
        } else {
            // The lines before the first furnace are kept as the heading; a file without any
            // furnace keeps all its lines.
            qsizetype first = old.size();
            for (qsizetype i = 0; i < old.size(); ++i)
                if (!old.at(i).startsWith(QLatin1Char('*')) && !old.at(i).trimmed().isEmpty()) {
                    first = i;
                    break;
                }
            const bool stampFirst = old.first().contains(QLatin1String("furnace.tuq"), Qt::CaseInsensitive);
            lines = old.mid(0, first);
            if (stampFirst && !lines.isEmpty())
                lines[0] = StampLine();
            else
                lines.prepend(StampLine());
        }
    } else {
        lines = HeaderLines();
    }
    for (int i = 0; i < Count(); ++i)
        lines << FormatLine(*Items(i));
    if (!writeTextLines(AFilename, lines)) {
        LogAndShow(rec::WriteErrorMessage(AFilename));
        return false;
    }
    return true;
}

bool TFurnaceTuqs::Save() {
    return Save(DirectTuq);
}

bool TFurnaceTuqs::Save(TDirectTuq& Config, const QString& AFilename) {
    if (Config.IsSpOpt(39, QStringLiteral("y"))) {
        if (Count() == 0) {
            // Read the slots: the furnace getters answer from the slots while the option is off.
            const QString option = Config.Spopt(39);
            // The option must be "n" before GetNFur and the other getters run and is put back
            // after the loop; otherwise they would answer from the furnace list, which is the
            // empty one being filled.
            Config.SetSpOpt(39, QStringLiteral("n"));
            const int n = std::clamp(Config.GetNFur(), 0, TDirectTuq::MaxFurnaceSlots);
            for (int i = 1; i <= n; ++i) {
                TFurnaceTuq* f = Add();
                f->SetFceId(Config.GetFurnaceId(i));
                f->SetCapacity(Config.GetFcap(i));
                // The type goes in as the slot holds it, and FormatLine later turns a letter such
                // as "m" into "Melter". The cost and recovery fields have no slot and stay 0.
                f->SetDesc(Config.GetFurn_type(i));
                for (int k = 0; k < 4; ++k)
                    f->SetAvail(k, Config.GetFa(i, k + 1));
            }
            Config.SetSpOpt(39, option);
        }
        return SaveToDataFile(AFilename.trimmed().isEmpty() ? GetFilename() : AFilename);
    }
    // Leaving before SetNFur keeps the configured slots untouched when there is nothing to store.
    if (Count() == 0) return false;
    // The slots hold 15 furnaces; a longer list fills them and the rest stays out.
    const int n = std::min(Count(), TDirectTuq::MaxFurnaceSlots);
    Config.SetNFur(n);
    for (int i = 1; i <= n; ++i) {
        const TFurnaceTuq& f = *Items(i - 1);
        // The two slot fields take one character each: "W1" is split into "W" and "1", and Execute
        // joins them again. A third character has no place here.
        Config.SetFurn1(i, f.FceId().left(1));
        Config.SetFurn(i, f.FceId().mid(1, 1));
        Config.SetFcap(i, f.Capacity());
        Config.SetFurn_type(i, AsciiLowerCase(f.Desc().left(1)));
        for (int k = 1; k <= 4; ++k)
            Config.SetFa(i, k, f.Avail(k - 1));
    }
    return Config.SaveToDataFile(QString(), false);
}

TFurnaceTuq* TFurnaceTuqs::GetItemsByFceId(const QString& sFceId) const {
    // Both sides are trimmed because one-letter ids are stored with a leading blank, so "A" finds
    // " A". The pointer returned is the list's own item, and changes made through it change the
    // list.
    const QString want = sFceId.trimmed();
    for (TFurnaceTuq* f : m_items)
        if (IsSameText(f->FceId().trimmed(), want)) return f;
    return nullptr;
}
