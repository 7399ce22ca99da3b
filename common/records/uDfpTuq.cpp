/*
 * Keeps the plant's formulas in memory, moves them between objects and a fixed block of records,
 * and answers questions about names: whether one is a formula, a pseudo-element or linear. Load
 * and save go through the same position functions, so a formula returns to the column it came
 * from. The non-metal names are shared by the whole program and read on the first IsComplx that
 * needs them; Execute discards them so that they are read again. Several lookups test this
 * collection's IsLoaded but search the global DfpDatTuqs, and the linear test also depends on the
 * elements held by DirectTuq.
 */
#include "records/uDfpTuq.h"

#include "platform/AnsiCodec.h"
#include "platform/AtomicFile.h"
#include "platform/FileNames.h"
#include "config/uDirectTuq.h"
#include "util/uJxUtils.h"
#include "util/uLoadNullFileToSL.h"
#include "config/uZynCommon.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <limits>

TDfpDatTuqs DfpDatTuqs;

int u_nelmts = 0;
bool bNonMetalsLoaded = false;

namespace {

using namespace dfp_layout;

// Only entries 1 to u_nelmts are current. A new read resets the count without clearing the names,
// and U_ele accepts any index up to 30, so callers must stop at u_nelmts.
std::array<QString, MaxNonMetals> g_nonMetals;

const QString kNonMetalFile = QStringLiteral("NONMETAL.TUQ");

// Leading and trailing blanks and control characters removed.
QString trimBoth(const QString& s) {
    // For a string of blanks alone, b runs up to e, the second loop has nothing to do and the
    // result is empty.
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b).unicode() <= 0x20)
        ++b;
    while (e > b && s.at(e - 1).unicode() <= 0x20)
        --e;
    return s.mid(b, e - b);
}

QString textAt(const QByteArray& block, Pos p, int width) {
    // The width is passed because fields lie side by side: a five-character name is followed
    // directly by the next formula's name.
    return platform::fromAnsi(block.constData() + p.at(), width);
}

void storeAt(QByteArray& block, Pos p, int width, const QString& value) {
    // Converted first, because the field width counts bytes of the file and not characters of the
    // string.
    const QByteArray b = platform::toAnsi(value);
    rec::storeText(reinterpret_cast<unsigned char*>(block.data()) + p.at(), width, b.constData(), b.size());
}

void fillBlanks(QByteArray& block, Pos p, int width) {
    std::memset(block.data() + p.at(), ' ', size_t(width));
}

// The fixed pseudo-element names, lower case.
bool isFixedPseudoElement(const QString& s) {
    // Compared exactly, so the caller must pass the name trimmed and in lower case, as IsComplx
    // does.
    static const char* const kNames[] = {"lm",  "lm*", "den", "den*",  "oil",  "oil*", "h2o",  "h2o*", "ai",
                                         "ai*", "o2",  "o2*", "oeach", "opt1", "opt2", "opt3", "opt4"};
    for (const char* n : kNames)
        if (s == QLatin1String(n)) return true;
    return false;
}

} // namespace

QString U_ele(int Index) {
    return g_nonMetals[rec::checkIndex(Index, MaxNonMetals, "U_ele")];
}

// ---- TDfpDatTuq ----

int TDfpDatTuq::TermCount() const {
    // The raw count comes from the file as a signed number: -3 gives 0 terms and 12 gives 10.
    // FN_Sets itself is left alone, so a save writes back the number that was read.
    return std::clamp(FN_Sets, 0, MaxTerms);
}

bool TDfpDatTuq::GetIsLinear() const {
    const int n = TermCount();
    const auto isElement = [](const QString& operand) { return DirectTuq.GetElmtIdx(operand) > 0; };
    // A single term has nothing to join, so its own operator decides: Cr * Ni is not linear when
    // both are plant elements, while Cr * 0.5 is, because 0.5 is not an element. A formula without
    // terms passes both tests and counts as linear.
    if (n == 1) {
        const QString op = trimBoth(GetMult(1));
        const bool bothElements = isElement(GetEorC1(1)) && isElement(GetEorC2(1));
        return !(bothElements && (op == QLatin1String("*") || op == QLatin1String("/")));
    }
    for (int k = 1; k <= n; ++k) {
        const QString join = trimBoth(GetSet_Mult(k));
        if (join == QLatin1String("*") || join == QLatin1String("/")) return false;
    }
    return true;
}

// ---- TDfpDatTuqs: loading and saving ----

bool TDfpDatTuqs::Execute(const QString& AFileName, bool bIgnoreNonExist) {
    // Done before the load, so the names are forgotten even when the formula file then fails to
    // load.
    bNonMetalsLoaded = false;
    u_nelmts = 0;
    const bool ok = LoadFromDataFile(AFileName, bIgnoreNonExist);
    if (ok) FileName = AFileName;
    IsLoaded = ok;
    return ok;
}

bool TDfpDatTuqs::LoadFromDataFile(const QString& AFileName, bool bIgnoreNonExist) {
    Clear();
    FN_Forms = 0;
    // Stays false until the last formula is in, so each early return below leaves the lookups that
    // test IsLoaded switched off.
    IsLoaded = false;
    if (!rec::DataFileExists(AFileName)) {
        if (!bIgnoreNonExist) LogAndShow(rec::MissingFileMessage(AFileName));
        return false;
    }
    const QString path = platform::ResolveFileName(AFileName);
    // The minimum is 7 * 512 = 3584 bytes. A longer file is accepted and the bytes beyond that are
    // not read.
    if (GetFileSize(path) < FileSize) {
        LogAndShow(
            QStringLiteral("ERROR: File \"%1\" is not the correct size.  Cannot continue").arg(AFileName));
        return false;
    }
    FileName = AFileName;
    QByteArray bytes;
    {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) bytes = f.read(FileSize);
    }
    // Covers both a file that could not be opened, which leaves bytes empty, and a read that came
    // up short after the size test.
    if (bytes.size() < FileSize) {
        LogAndShow(rec::ReadErrorMessage(FileName));
        return false;
    }
    // Drops the header so that record 1 starts at 0, as Pos::at() expects. The first operand of
    // term 6 in formula 2 is in record 4 at offset 5, thus at 3 * 512 + 5 = 1541.
    const QByteArray block = bytes.mid(RecordLength);
    const auto* b = reinterpret_cast<const unsigned char*>(block.constData());
    FN_Forms = rec::getWord(b + NForms().at());
    for (int f = 1; f <= FN_Forms; ++f) {
        // With a stored count of 25, twenty formulas are added and the 21st pass stops here. They
        // remain in the collection, but IsLoaded stays false and FN_Forms keeps the 25.
        if (f > MaxForms) {
            // A damaged count: the formulas read so far stay.
            LogAndShow(rec::ReadErrorMessage(FileName));
            return false;
        }
        TDfpDatTuq* t = Add();
        t->SetFrmElmt(textAt(block, FormElmt(f), NameWidth));
        t->SetN_Sets(rec::getSmallInt(b + NSets(f).at()));
        // All ten terms are taken, whatever N_Sets says, so text in unused terms survives a load
        // and save.
        for (int k = 1; k <= MaxTerms; ++k) {
            t->SetMult(k, textAt(block, Mult(k, f), 1));
            t->SetSet_Mult(k, textAt(block, SetMult(k, f), 1));
            t->SetEorC1(k, textAt(block, EorC1(k, f), NameWidth));
            t->SetEorC2(k, textAt(block, EorC2(k, f), NameWidth));
        }
    }
    IsLoaded = true;
    return true;
}

bool TDfpDatTuqs::SaveToDataFile(const QString& AFileName, bool AAskOverwrite) {
    if (!rec::MayWrite(AFileName, AAskOverwrite)) return false;
    const QString writeError = rec::WriteErrorMessage(AFileName);
    // The tables have 20 columns. The name of a 21st formula would start at offset 2 + 100 = 102,
    // on top of the first operator of formula 1.
    if (Count() > MaxForms) {
        LogAndShow(writeError);
        return false;
    }
    QByteArray block(RecordLength * ContentRecords, '\0');
    // Operators and operands of unused terms and formulas are written as blanks; unused names and
    // term counts keep the zero bytes of the new block.
    for (int f = 1; f <= MaxForms; ++f)
        for (int k = 1; k <= MaxTerms; ++k) {
            fillBlanks(block, Mult(k, f), 1);
            fillBlanks(block, SetMult(k, f), 1);
            fillBlanks(block, EorC1(k, f), NameWidth);
            fillBlanks(block, EorC2(k, f), NameWidth);
        }
    auto* b = reinterpret_cast<unsigned char*>(block.data());
    for (int i = 0; i < Count(); ++i) {
        const TDfpDatTuq& t = *Items(i);
        const int f = i + 1;
        // Narrowing would change the value silently: 40000 would be stored as -25536. Returning
        // here, before the writer exists, leaves the disk untouched.
        if (t.N_Sets() < std::numeric_limits<qint16>::min() ||
            t.N_Sets() > std::numeric_limits<qint16>::max()) {
            LogAndShow(writeError);
            return false;
        }
        storeAt(block, FormElmt(f), NameWidth, t.FrmElmt());
        rec::putSmallInt(b + NSets(f).at(), qint16(t.N_Sets()));
        for (int k = 1; k <= MaxTerms; ++k) {
            storeAt(block, Mult(k, f), 1, t.Mult(k).left(1));
            storeAt(block, SetMult(k, f), 1, t.Set_Mult(k).left(1));
            storeAt(block, EorC1(k, f), NameWidth, t.EorC1(k));
            storeAt(block, EorC2(k, f), NameWidth, t.EorC2(k));
        }
    }
    // Taken from the collection and not from FN_Forms, which still holds the count of the last
    // load after formulas are added or removed.
    rec::putWord(b + NForms().at(), quint16(Count()));

    // Opened only when the block is complete, so no rejected formula can leave a half-written
    // file; the six records are requested as one item and filled by one copy.
    rec::RecordFileWriter out(AFileName, RecordLength);
    unsigned char* dest = out.open() ? out.nextItem(ContentRecords) : nullptr;
    bool ok = dest != nullptr;
    if (ok) {
        std::memcpy(dest, block.constData(), size_t(block.size()));
        ok = out.commit();
    }
    if (!ok) LogAndShow(writeError);
    return ok;
}

// ---- lookups ----

TDfpDatTuq* TDfpDatTuqs::GetDfpDatByName(const QString& Name) const {
    const int i = GetIndexByName(Name);
    // The caller gets the collection's own object, so changes made through it change the formula
    // itself.
    return i < 0 ? nullptr : m_items[size_t(i)];
}

// The result counts from 0, unlike the position from IsComplx and the Index of GetFormulaStrings,
// which count from 1.
int TDfpDatTuqs::GetIndexByName(const QString& Name) const {
    if (!IsLoaded) return -1;
    for (int i = 0; i < Count(); ++i)
        if (IsSameText(m_items[size_t(i)]->FrmElmt(), Name)) return i;
    return -1;
}

int TDfpDatTuqs::GetElmtIdx(const QString& Elmt) const {
    if (!IsLoaded) return -1;
    for (int i = 0; i < DfpDatTuqs.Count(); ++i)
        if (IsSameText(DfpDatTuqs.Items(i)->FrmElmt(), Elmt)) return i;
    return -1;
}

QString TDfpDatTuqs::GetFormulaStrings(int Index) const {
    if (Index < 1 || Index > MaxForms || Index > DfpDatTuqs.Count()) return QString();
    const TDfpDatTuq& t = *DfpDatTuqs.Items(Index - 1);
    const int n = t.TermCount();
    QString s;
    for (int i = 1; i <= n; ++i) {
        // Terms Cr + Ni and Mn * 2 joined by "/" give "  (Cr+Ni) /  (Mn*2) ". The join of the last
        // term is left out, as no term follows it.
        s += QStringLiteral("  (") + trimBoth(t.EorC1(i)) + trimBoth(t.Mult(i)) + trimBoth(t.EorC2(i)) +
             QStringLiteral(") ");
        if (i < n) s += trimBoth(t.Set_Mult(i));
    }
    return s;
}

bool TDfpDatTuqs::IsComplx(const QString& Name) const {
    int pos = 0;
    return IsComplx(Name, pos);
}

bool TDfpDatTuqs::IsComplx(const QString& Name, int& iPos) const {
    if (!IsLoaded) return false;
    iPos = 0;
    const QString s = trimBoth(Name.toLower());
    // Fixed names and non-metals are tested before the formulas, so a formula that shares such a
    // name gives true with iPos 0.
    if (isFixedPseudoElement(s)) return true;
    // A failed read only skips the non-metals; the formulas are still searched.
    if (LoadNonMetals())
        for (int i = 1; i <= u_nelmts; ++i)
            if (IsSameText(s, U_ele(i))) return true;
    for (int i = 0; i < DfpDatTuqs.Count(); ++i)
        if (IsSameText(s, DfpDatTuqs.Items(i)->FrmElmt())) {
            iPos = i + 1;
            return true;
        }
    return false;
}

bool TDfpDatTuqs::IsUsedInFormula(const QString& Name) const {
    for (int i = 0; i < DfpDatTuqs.Count(); ++i) {
        const TDfpDatTuq& t = *DfpDatTuqs.Items(i);
        if (IsSameText(Name, t.FrmElmt())) return true;
        // Stops at TermCount, so operands left in terms beyond the count do not make a name used.
        for (int k = 1; k <= t.TermCount(); ++k)
            if (IsSameText(Name, t.EorC1(k)) || IsSameText(Name, t.EorC2(k))) return true;
    }
    return false;
}

bool TDfpDatTuqs::IsValidFrmElmt(const QString& sName, QString& sValName) const {
    // Searches without testing IsLoaded, so it also finds formulas kept from a load that failed
    // partway. When nothing matches, sValName keeps the caller's value.
    for (const TDfpDatTuq* t : m_items)
        if (IsSameText(t->FrmElmt(), sName)) {
            sValName = t->FrmElmt();
            return true;
        }
    return false;
}

bool TDfpDatTuqs::IsValidFrmElmt(const QString& sName) const {
    QString stored;
    return IsValidFrmElmt(sName, stored);
}

// False can mean a non-linear formula, an unknown name or a collection that is not loaded; a
// caller that must tell them apart needs a lookup as well.
bool TDfpDatTuqs::IsLinear(const QString& Name) const {
    if (!IsLoaded) return false;
    const QString want = trimBoth(Name);
    for (int i = 0; i < DfpDatTuqs.Count(); ++i)
        if (IsSameText(DfpDatTuqs.Items(i)->FrmElmt(), want)) return DfpDatTuqs.Items(i)->GetIsLinear();
    return false;
}

// ---- NONMETAL.TUQ ----

bool TDfpDatTuqs::LoadNonMetals() {
    // The flag is set only at the end, so a missing file is remembered as an empty list, while a
    // failed read is tried again, with its message, on the next call.
    if (bNonMetalsLoaded) return true;
    u_nelmts = 0;
    const QString file = ZynDat() + kNonMetalFile;
    if (rec::DataFileExists(file)) {
        const QString error = QStringLiteral("Error reading NONMETAL.TUQ");
        QStringList lines;
        const QString path = platform::ResolveFileName(file);
        if (QFileInfo(path).isDir() || !LoadNullFileToSL(path, lines)) {
            LogAndShow(error);
            return false;
        }
        for (const QString& line : lines) {
            const QString name = trimBoth(line);
            // The asterisk is looked for in the untrimmed line, so it marks a line to skip only in
            // the first column.
            if (name.isEmpty() || line.startsWith(QLatin1Char('*'))) continue;
            // Tested before storing, so exactly 30 names load and a 31st fails instead of running
            // past the array.
            if (u_nelmts == MaxNonMetals) {
                LogAndShow(error);
                return false;
            }
            g_nonMetals[size_t(u_nelmts++)] = name;
        }
    }
    bNonMetalsLoaded = true;
    return true;
}

// ---- the readable list ----

bool TDfpDatTuqs::DumpToFile(const QString& AFileName) const {
    // Numbers right-aligned, texts left-aligned and padded (the name also cut) to the width.
    const auto num = [](int v, int width) { return QString::number(v).rightJustified(width); };
    const auto left = [](const QString& v, int width) { return v.leftJustified(width); };
    const auto right = [](const QString& v, int width) { return v.rightJustified(width); };
    QString text;
    for (int i = 0; i < Count(); ++i) {
        const TDfpDatTuq& t = *Items(i);
        // The first formula, CEQ with two linear terms, gives " 1  Name: CEQ    Sets: 2   Linear".
        // Sets shows the raw N_Sets while the rows below follow TermCount, so a count of 12 is
        // printed above ten rows.
        text += num(i + 1, 2) + QStringLiteral("  Name: ") + left(t.FrmElmt(), NameWidth).left(NameWidth) +
                QStringLiteral("  Sets: ") + QString::number(t.N_Sets()) + QStringLiteral("   ") +
                (t.GetIsLinear() ? QStringLiteral("Linear") : QStringLiteral("Non-Linear")) +
                QStringLiteral("\r\n");
        for (int k = 1; k <= t.TermCount(); ++k)
            text += QStringLiteral("          ") + num(k, 2) + QStringLiteral(" [") +
                    left(t.EorC1(k), NameWidth) + QLatin1Char(' ') + right(t.Mult(k), 1) + QLatin1Char(' ') +
                    left(t.EorC2(k), NameWidth) + QStringLiteral("] ") + right(t.Set_Mult(k), 1) +
                    QStringLiteral("\r\n");
    }
    platform::AtomicFile out(AFileName);
    // The steps run in this order and the first failure ends the chain, so commit is not reached
    // after a failed write.
    if (!out.open() || !out.write(platform::toAnsi(text)) || !out.commit()) {
        LogAndShow(rec::WriteErrorMessage(AFileName));
        return false;
    }
    return true;
}
