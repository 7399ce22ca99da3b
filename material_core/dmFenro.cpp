/*
 * Fills the material data module from the loaded shop configuration and supplies the number and
 * text conversions of the material forms. Construction publishes the first module as DM and then
 * runs DataModuleCreate, which either reads the options, file names, element symbols and code
 * tables or, if the shop did not load, leaves empty defaults. The routines that read
 * floating-point text share one path: readNumber strips commas and parses in long double, readAs
 * checks the range and narrows, and readRounded rounds the narrowed value. ZynStrInt parses its
 * digits itself.
 */
#include "dmFenro.h"

#include "config/uDirectTuq.h"
#include "config/uZynCommon.h"
#include "config/uZynIni.h"
#include "config/uZynSite.h"
#include "messages/iProgData.h"
#include "messages/uShop.h"
#include "platform/Dialogs.h"
#include "platform/FormatSettings.h"
#include "uWhichDatFilename.h"
#include "util/uJxUtils.h"

#include <QCoreApplication>
#include <QVariant>
#include <climits>
#include <cmath>
#include <limits>

TDM* DM = nullptr;

namespace {

const char* const kHelpFile = "WFenro.hlp";

} // namespace

bool TDM::OptionIsY(const QString& Value) {
    return Trim(Value).compare(QLatin1String("y"), Qt::CaseInsensitive) == 0;
}

bool TDM::OptionBeginsWithY(const QString& Value) {
    const QString t = Trim(Value);
    return !t.isEmpty() && t.at(0).toUpper() == QLatin1Char('Y');
}

TDM::TDM() {
    // Done before the creation steps, so code they call can already reach DM, though its members
    // are not filled yet. A later module leaves DM as it is.
    if (!DM) DM = this;
    DataModuleCreate();
}

TDM::~TDM() {
    if (DM == this) DM = nullptr;
}

TInvQtyOpt TDM::DefaultInvQtyOpt() {
    TInvQtyOpt o;
    o.DefaultAccuracy = 0;
    o.Accuracy = 0;
    o.IsFloat = false;
    o.Disply_Format = QStringLiteral("#,###,##0");
    o.FloatFormat = QStringLiteral("%.0f");
    return o;
}

void TDM::DataModuleCreate() {
    FChemAnalysisSigfigs = 5;
    FInvQtyOpt = DefaultInvQtyOpt();
    FUnitLbGm = QStringLiteral("Lb");
    // The start-up loader: "m" and "b" option letters count as on afterwards.
    const bool loaded = LoadShop(QStringLiteral("m"));
    // The steps below dereference xIni and xDir, so a successful load alone is not enough.
    FConfigured = loaded && Shop.IsShopLoaded && Shop.xIni && Shop.xDir;
    if (!FConfigured) {
        // Nothing of the configuration is there to read: the module stays empty, and the
        // program's start-up check ends the program.
        for (auto* t : {&FMaterialNameList, &FMaterialTypeList, &FLocationList, &FVendorList, &FAccountList})
            *t = std::make_unique<TCodeTableList>(QString(), QString());
        // The five lists must exist even on this path, because their accessors return references
        // to them.
        return;
    }
    const TDirectTuq& dir = *Shop.xDir;
    FZynDir = IncludeTrailingPathDelimiter(Shop.xIni->HomeDir());

    // The program record: site number, messages database and help file.
    Prog.CompNoStr = platform::FormatFloatPattern(QStringLiteral("000"), ZynSite.SerialNo);
    Prog.HelpDbFile = Shop.ZynMsgsDbFile;
    Prog.HelpFile = QString::fromLatin1(kHelpFile);
    QString found;
    // If no help file is found, Prog.HelpFile keeps the bare name, and the title and application
    // property are not set here.
    if (Prog.FindHelpFile(Prog.HelpFile, IncludeTrailingPathDelimiter(Shop.xIni->HelpDir()), found)) {
        Prog.HelpFile = found;
        Prog.HelpFileTitle = dir.Aorg() + QStringLiteral(" Editor");
        if (QCoreApplication* app = QCoreApplication::instance()) app->setProperty("HelpFile", found);
    }

    // Inventory quantities: whole numbers, or one decimal with special option 11.
    FInvQtyOpt.DefaultAccuracy = dir.Def_accurcy();
    // DefaultAccuracy comes from its own setting and is not changed by this option.
    if (OptionIsY(dir.Spopt(11))) {
        FInvQtyOpt.IsFloat = true;
        FInvQtyOpt.Accuracy = 1;
        FInvQtyOpt.Disply_Format = QStringLiteral("#,###,##0.0");
        FInvQtyOpt.FloatFormat = QStringLiteral("%.1f");
    }
    if (OptionIsY(dir.Spopt(24))) FUnitLbGm = QStringLiteral("gm");

    FDatFile = WhichDatFilename(QStringLiteral("m"), QStringLiteral("d"), FZynDir);
    FPtrFile = WhichDatFilename(QStringLiteral("m"), QStringLiteral("p"), FZynDir);

    _loadChemistries();

    FMaterialNameList = std::make_unique<TCodeTableList>(QStringLiteral("names.tuq"), FZynDir);
    FMaterialTypeList = std::make_unique<TCodeTableList>(QStringLiteral("mtypes.tuq"), FZynDir);
    FLocationList = std::make_unique<TCodeTableList>(QStringLiteral("location.tuq"), FZynDir);
    FVendorList = std::make_unique<TCodeTableList>(QStringLiteral("vendor.tuq"), FZynDir);
    FAccountList = std::make_unique<TCodeTableList>(QStringLiteral("account.tuq"), FZynDir);

    FDirEdSpecialOptionAvgMatl = OptionBeginsWithY(dir.Spopt(19));
    FDirEdSpecialOptionAccumIdentReceipts = OptionBeginsWithY(dir.Spopt(51));
    FDirEdSpecialOptionAutoPostReceiptsRepeat = OptionBeginsWithY(dir.Spopt(86));
    FDirEdCustOptionDisablePrintReport = OptionBeginsWithY(dir.GetCustOpt(57));
}

void TDM::_loadChemistries() {
    FChemSymbolList.clear();
    if (!Shop.xDir) return;
    const TDirectTuq& dir = *Shop.xDir;
    // A damaged count never reads beyond the 60 symbol slots.
    const int n = qBound(0, dir.Nelmts(), 60);
    for (int i = 1; i <= n; ++i) {
        const QString sym = Trim(dir.Vele(i));
        // Leaving out blanks shifts positions: slots C, blank, Mn give Mn list index 1, though it
        // is slot 3.
        if (!sym.isEmpty()) FChemSymbolList << sym;
    }
}

// ---- number and text routines ----

QString TDM::ZynFloatStr(float val) {
    return ZynFloatStr(QStringLiteral("0.#####"), val);
}

QString TDM::ZynFloatStr(const TInvQtyOpt& InvFmt, float val) {
    return ZynFloatStr(InvFmt.Disply_Format, val);
}

QString TDM::ZynFloatStr(const QString& Format, float val) {
    // Rounding first drops the noise of the float type: 0.1f is held as about 0.1000000015 and
    // becomes 0.1 before formatting.
    return platform::FormatFloatPattern(Format, platform::RoundToDecimals(val, 6));
}

QString TDM::ZynFloatStr(int SigFigs, float val) {
    return platform::FloatToStrFixed(platform::RoundToDecimals(val, 6), 10, SigFigs);
}

QString TDM::CleanCommas(const QString& str) {
    QString s = str;
    return s.remove(QLatin1Char(','));
}

float TDM::ZynStrFloat(const QString& val) {
    float f = 0;
    return ZynStrFloat(val, f) ? f : 0.0f;
}

namespace {

bool readNumber(const QString& val, long double& v) {
    // Commas are removed wherever they stand, so "1,234" and "12,34" both read as 1234.
    return platform::ParseFloatText(Trim(TDM::CleanCommas(val)), v);
}

template <class T> bool readAs(const QString& val, T& out) {
    long double v = 0;
    if (!readNumber(val, v)) return false;
    // The range is checked before narrowing, since converting an out-of-range value is undefined.
    // "1e39" fails for float, whose maximum is about 3.4e38, but is read as a double. A failure
    // leaves out unchanged.
    if (std::fabs(v) > static_cast<long double>(std::numeric_limits<T>::max())) return false;
    out = static_cast<T>(v);
    return true;
}

template <class T> bool readRounded(const QString& val, int sigfigs, T& out) {
    T v{};
    // The text is narrowed to T before rounding, so the stored value decides: "2.675" as a float
    // is slightly below 2.675 and gives 2.67 at 2 decimals.
    if (!readAs(val, v)) return false;
    const long double r = platform::RoundToDecimals(static_cast<long double>(v), sigfigs);
    // Rounding can raise a value near the maximum beyond it, so the range is checked again.
    if (std::fabs(r) > static_cast<long double>(std::numeric_limits<T>::max())) return false;
    out = static_cast<T>(r);
    return true;
}

} // namespace

bool TDM::ZynStrFloat(const QString& val, float& fValue) {
    return readAs(val, fValue);
}
bool TDM::ZynStrFloat(const QString& val, double& fValue) {
    return readAs(val, fValue);
}
bool TDM::ZynStrFloat(const QString& val, long double& fValue) {
    return readAs(val, fValue);
}
bool TDM::ZynStrFloat(const QString& val, int sigfigs, float& fValue) {
    return readRounded(val, sigfigs, fValue);
}
bool TDM::ZynStrFloat(const QString& val, int sigfigs, double& fValue) {
    return readRounded(val, sigfigs, fValue);
}
bool TDM::ZynStrFloat(const QString& val, int sigfigs, long double& fValue) {
    return readRounded(val, sigfigs, fValue);
}

bool TDM::ZynStrInt(const QString& val, int& iValue) {
    const QString s = Trim(CleanCommas(val));
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-')))
        negative = s.at(i++) == QLatin1Char('-');
    // Empty text and a lone sign hold no digits and are refused.
    if (i == s.size()) return false;
    qint64 v = 0;
    for (; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
        v = v * 10 + (c.unicode() - '0');
        // Stopping here keeps the 64-bit sum from overflowing on long input. The limit is one
        // above INT_MAX, so that the digits of -2147483648 pass; 2147483648 without a minus sign
        // passes too and is refused by the check after the loop.
        if (v > qint64(INT_MAX) + 1) return false;
    }
    if (negative) v = -v;
    if (v < INT_MIN || v > INT_MAX) return false;
    iValue = int(v);
    return true;
}

QString TDM::DTrim(const QString& Str) {
    const QString s = Trim(Str);
    // The match is exact after trimming: " DUMMY " gives an empty text, while "Dummy" stays.
    return s == QLatin1String("DUMMY") ? QString() : s;
}

QString TDM::Y_N(const QString& YnStr) {
    const QString s = Trim(YnStr);
    return !s.isEmpty() && s.at(0).toUpper() == QLatin1Char('Y') ? QStringLiteral("Y-es")
                                                                 : QStringLiteral("N-o");
}

QString TDM::YN(const QString& YnStr) {
    const QString s = Trim(YnStr);
    return !s.isEmpty() && s.at(0).toUpper() == QLatin1Char('Y') ? QStringLiteral("Yes")
                                                                 : QStringLiteral("No");
}

bool TDM::IsSame(const QString& s1, const QString& s2) {
    // "ABC  " equals "abc", but " ABC" does not equal "ABC".
    return TrimRight(s1).compare(TrimRight(s2), Qt::CaseInsensitive) == 0;
}

void TDM::InvalidEntryMsg() {
    platform::dialogs().message(QStringLiteral("Invalid data entered,\n<F2> for list of valid entries."),
                                platform::MsgKind::Warning);
}
