/*
 * Answers from a tab number, the request, a cell position and a few state flags how the grade
 * grids look and what they let the user do, and keeps nothing between calls. TabsForRequest picks
 * the tabs to open. For a single cell, the editor type, editor properties, number format,
 * alignment, colour and edit permission come from separate switches over the tab, which have to
 * agree on what a column holds. Further functions limit and fill new rows, choose menus and help
 * topics, and produce or read back the texts in the cells. The stage tabs are tested as ranges and
 * by remainder, so their constants must stay consecutive in the order charge, intermediate, final.
 */
#include "uGradeEditRules.h"

#include "iLodrex.h"
#include "platform/FormatSettings.h"
#include "records/uGrdDatTuq.h"
#include "util/uJxUtils.h"

#include <QSet>
#include <algorithm>
#include <cmath>

namespace gradeedit {

namespace {

// A comma-separated list of single characters. It has no minus sign: a negative limit appears in
// the grid as "*", which is what AimLimitText writes for it.
const QString kLimitChars = QStringLiteral("0,1,2,3,4,5,6,7,8,9,*,.,+");
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignHCenter | Qt::AlignVCenter;

// Both ends count as inside; a range with lo above hi holds nothing.
bool in(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}

// The stage tabs (comments, aims, restrictions) of stage position 0 charge, 1 intermediate,
// 2 final.
std::array<int, 3> stageTabs(int pos) {
    // Position 1 gives tabs 3, 6 and 9. These are plain numbers, so they must be changed together
    // with the tab constants that the range tests below use.
    return {2 + pos, 5 + pos, 8 + pos};
}

} // namespace

bool IsCommentTab(int tab) {
    return in(tab, tabChgCom, tabFinCom);
}
bool IsAimsTab(int tab) {
    return in(tab, tabChgAims, tabFinAims);
}
bool IsRestrictionTab(int tab) {
    return in(tab, tabChgRes, tabFinRes);
}

// Nine consecutive tabs form three groups of three, so the remainder gives the stage whatever the
// group: tab 9 gives (9 - 2) % 3 = 1, "int". A tab outside the nine has no stage and gives an
// empty text.
QString StageOfTab(int tab) {
    if (!in(tab, tabChgCom, tabFinRes)) return QString();
    static const char* const words[] = {"mix", "int", "tap"};
    return QString::fromLatin1(words[(tab - tabChgCom) % 3]);
}

// ---- tabs for a request ----

bool IsKnownRequest(const QString& What) {
    // The comparison is exact and case-sensitive. This set and the branches of TabsForRequest hold
    // the same names; a request added to one needs adding to the other, because TabsForRequest
    // sets no first tab for a name it does not know.
    static const QSet<QString> known = {QStringLiteral("all"), QStringLiteral("one"), QStringLiteral("aim"),
                                        QStringLiteral("res"), QStringLiteral("co"),  QStringLiteral("spe"),
                                        QStringLiteral("gen"), QStringLiteral("srp"), QStringLiteral("n"),
                                        QStringLiteral("3"),   QStringLiteral("1"),   QStringLiteral("2"),
                                        QStringLiteral("del")};
    return known.contains(What);
}

// Starts with tabs 1 to tabScrap visible, takes away the stages missing from CIF, then takes away
// what the request does not need. Later steps hide tabs and do not show them again, so a stage
// dropped by CIF stays hidden. With "aim" and CIF "C F", tabs 3, 6 and 9 go first, then 1 to 4 and
// 8 to 12, which leaves 5 and 7 and opens 5.
TTabChoice TabsForRequest(const QString& What, const QString& CIF) {
    TTabChoice c;
    for (int t = 1; t <= tabScrap; ++t)
        c.visible[size_t(t)] = true;
    static const char letters[] = {'C', 'I', 'F'};
    for (int pos = 0; pos < 3; ++pos) {
        // A letter counts at its own position and in upper case. "IF" therefore keeps no stage,
        // since 'I' stands where 'C' is expected; an intermediate and final choice has to be
        // passed as " IF". A text that is too short drops the remaining stages.
        const bool keep = pos < CIF.size() && CIF.at(pos) == QLatin1Char(letters[pos]);
        if (!keep)
            for (int t : stageTabs(pos))
                c.visible[size_t(t)] = false;
    }
    auto hide = [&](int lo, int hi) {
        for (int t = lo; t <= hi; ++t)
            c.visible[size_t(t)] = false;
    };
    // Gives the first tab of the list that survived the CIF filter, so it must run after the
    // stages have been hidden. The list may not be empty.
    auto firstOf = [&](std::initializer_list<int> tabs) {
        for (int t : tabs)
            if (c.visible[size_t(t)]) return t;
        // With none of them visible the last one is returned although it is hidden, so a caller
        // cannot take c.first as proof of a visible tab.
        return *(tabs.end() - 1);
    };
    if (What == QLatin1String("all") || What == QLatin1String("one")) {
        c.first = tabGeneral;
    } else if (What == QLatin1String("aim")) {
        hide(1, 4);
        hide(8, 12);
        c.first = firstOf({tabChgAims, tabIntAims, tabFinAims});
    } else if (What == QLatin1String("res")) {
        hide(1, 7);
        hide(11, 12);
        c.first = firstOf({tabChgRes, tabIntRes, tabFinRes});
    } else if (What == QLatin1String("co")) {
        hide(1, 1);
        hide(5, 12);
        c.first = firstOf({tabChgCom, tabIntCom, tabFinCom});
    } else if (What == QLatin1String("spe")) {
        hide(1, 10);
        hide(12, 12);
        c.first = tabCompanySpecs;
    } else if (What == QLatin1String("gen")) {
        hide(2, 12);
        c.first = tabGeneral;
    } else if (What == QLatin1String("srp")) {
        hide(1, 11);
        c.first = tabScrap;
    } else if (What == QLatin1String("n") || What == QLatin1String("3")) {
        // The tab for this request lies outside 1 to 12. Its visible flag is not set here, and
        // c.first alone names it; the same holds for the two branches that follow.
        hide(1, 12);
        c.first = tabCodeName;
    } else if (What == QLatin1String("1") || What == QLatin1String("2")) {
        hide(1, 12);
        c.first = tabChgFunction;
    } else if (What == QLatin1String("del")) {
        hide(1, 12);
        c.first = tabDelete;
    }
    return c;
}

// Two tabs serve two requests each with different columns, so the second request gets a header
// entry of its own. Elsewhere the tab number is the entry.
int HeaderEntry(int tab, const QString& request) {
    if (tab == tabCodeName && request == QLatin1String("3")) return 19;
    if (tab == tabChgFunction && request == QLatin1String("2")) return 18;
    return tab;
}

// ---- the cell rules ----

platform::EditorType CellEditorType(int tab, const QString& request, int row, int col, const TCellState& st) {
    using E = platform::EditorType;
    Q_UNUSED(st);
    // The result has to fit what CellEditorProps fills for the same cell: a ComboList cell needs
    // Items and a ValidChars cell needs ValidChars. A column changed here has to be changed there
    // too.
    switch (tab) {
    case tabGeneral:
        if (col != 1) return E::Normal;
        switch (row) {
        case 3:
            return E::Number;
        case 4:
        case 5:
        case 6:
        case 7:
        case 10:
            return E::Float;
        case 9:
        case 12:
            return E::ComboList;
        default:
            return E::Normal;
        }
    case tabChgAims:
    case tabIntAims:
    case tabFinAims:
        if (col == 1) return E::CheckBox;
        if (col == 3 || col == 4) return E::ValidChars;
        if (col == 5 || col == 6) return E::Float;
        return E::Normal;
    case tabChgRes:
    case tabIntRes:
    case tabFinRes:
        if (col == 1) return E::CheckBox;
        if (col == 7) return E::ValidChars;
        return E::Normal;
    case tabCompanySpecs:
        return in(col, 2, 4) ? E::Float : E::Normal;
    case tabCodeName:
        if (request == QLatin1String("3")) {
            if (col == 3) return E::Number;
            if (col == 4) return E::Float;
        }
        return E::Normal;
    case tabChgFunction:
        // Any request other than "1" gets the "2" layout here, with numbers in columns 3 to 5.
        if (request == QLatin1String("1")) {
            if (col == 4) return E::Number;
            if (col == 6) return E::ComboList;
        } else if (in(col, 3, 5)) {
            return E::Float;
        }
        return E::Normal;
    case tabDelete:
        return col == 1 ? E::CheckBox : E::None;
    case tabAddDelRes:
        return (col == 5 && st.sweepStep) ? E::ValidChars : E::Normal;
    case tabAddDelAim:
        // Must come before the Float test for column 4 below, or the Y/N answer of a sweep step
        // would get a number editor.
        if (col == 4 && st.sweepStep) return E::ValidChars; // the verify answer
        if (col == 2 || col == 3) return E::ValidChars;
        if (col == 4 || col == 5) return E::Float;
        return E::Normal;
    default:
        return E::Normal;
    }
}

platform::EditorProps CellEditorProps(int tab, const QString& request, int row, int col,
                                      const TCellState& st) {
    platform::EditorProps p;
    const QStringList yesNo = {QStringLiteral("Y"), QStringLiteral("N")};
    switch (tab) {
    case tabGeneral:
        if (col != 1) break;
        switch (row) {
        case 1:
            p.MaxLength = 10;
            break;
        case 2:
            // The same cell takes twice the length, 30 instead of 15, when the alternative name is
            // in use.
            p.MaxLength = st.altName ? 30 : 15;
            break;
        case 8:
            p.MaxLength = 6;
            break;
        case 9:
            p.Items = yesNo;
            break;
        case 11:
            p.MaxLength = 5;
            break;
        case 12:
            p.Items = st.elements;
            break;
        default:
            break;
        }
        break;
    case tabChgCom:
    case tabIntCom:
    case tabFinCom:
        p.MaxLength = 50;
        break;
    case tabChgAims:
    case tabIntAims:
    case tabFinAims:
    case tabAddDelAim:
        // Column 4 holds a number until a sweep step is in work, then a Y/N answer. Both cases of
        // the letters are listed because the character list names them one by one.
        if (tab == tabAddDelAim && col == 4 && st.sweepStep) {
            p.ValidChars = QStringLiteral("Y,N,y,n");
            break;
        }
        // The sweep aim grid has no Del box column, so its limit columns lie one place further
        // left than on the aims tabs: 2 and 3 instead of 3 and 4.
        if ((tab == tabAddDelAim && (col == 2 || col == 3)) ||
            (tab != tabAddDelAim && (col == 3 || col == 4)))
            p.ValidChars = kLimitChars;
        break;
    case tabChgRes:
    case tabIntRes:
    case tabFinRes:
        if (col == 4) p.MaxLength = 10;
        if (col == 7) p.ValidChars = QStringLiteral("#,%");
        break;
    case tabCodeName:
        if (request == QLatin1String("n")) {
            if (col == 3) p.MaxLength = 10;
            if (col == 4) p.MaxLength = 15;
        }
        break;
    case tabChgFunction:
        if (request == QLatin1String("1")) {
            if (col == 3) p.MaxLength = 2;
            if (col == 6) p.Items = yesNo;
        } else if (col == 6) {
            p.MaxLength = 5;
        }
        break;
    case tabAddDelRes:
        if (col == 2) p.MaxLength = 10;
        if (col == 5 && st.sweepStep) p.ValidChars = QStringLiteral("Y,N,y,n");
        break;
    default:
        break;
    }
    return p;
}

std::optional<QString> CellFloatFormat(int tab, const QString& request, int row, int col) {
    // No value means that the cell has no number format. The title row is ruled out first, since
    // the column tests below would otherwise match its titles.
    if (row < 1) return std::nullopt;
    auto f = [](const char* s) { return std::optional<QString>(QString::fromLatin1(s)); };
    switch (tab) {
    case tabGeneral:
        if (col != 1) return std::nullopt;
        switch (row) {
        case 3:
        case 10:
            return f("%d");
        case 4:
        case 7:
            return f("%.5f");
        case 5:
        case 6:
            return f("%.2f");
        default:
            return std::nullopt;
        }
    case tabChgAims:
    case tabIntAims:
    case tabFinAims:
        if (col == 3 || col == 4) return f("%.5f");
        if (col == 5) return f("%n");
        if (col == 6) return f("%.5n");
        return std::nullopt;
    case tabCompanySpecs:
        return in(col, 2, 4) ? f("%.5f") : std::nullopt;
    case tabScrap:
        return col == 3 ? f("%.2f") : std::nullopt;
    case tabCodeName:
        return (request == QLatin1String("3") && col == 4) ? f("%.2f") : std::nullopt;
    case tabChgFunction:
        // The "1" layout of this tab has other contents in the same columns, so unlike
        // CellEditorType this rule asks for "2" by name.
        if (request != QLatin1String("2")) return std::nullopt;
        if (col == 3 || col == 4) return f("%.5f");
        if (col == 5) return f("%.2f");
        return std::nullopt;
    case tabAddDelAim:
        if (col == 2 || col == 3) return f("%.5f");
        if (col == 4) return f("%n");
        if (col == 5) return f("%.5n");
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

Qt::Alignment DefaultAlignment(int tab) {
    return (in(tab, tabChgCom, tabCompanySpecs) || tab == tabAddDelRes || tab == tabAddDelAim) ? kCentre
                                                                                               : kLeft;
}

Qt::Alignment CellAlignment(int tab, const QString& request, int row, int col) {
    // Titles and row numbers are centred on every tab, so this test precedes the rules per tab,
    // several of which look at the column alone.
    if (row == 0 || col == 0) return kCentre;
    switch (tab) {
    case tabGeneral:
        return kRight;
    case tabChgCom:
    case tabIntCom:
    case tabFinCom:
        return kLeft;
    case tabChgAims:
    case tabIntAims:
    case tabFinAims:
        return col <= 2 ? kCentre : kRight;
    case tabChgRes:
    case tabIntRes:
    case tabFinRes:
        return (col <= 3 || col == 7) ? kCentre : kRight;
    case tabCompanySpecs:
        return col == 1 ? kLeft : kRight;
    case tabScrap:
        return col <= 2 ? kLeft : kRight;
    case tabCodeName:
        return (request == QLatin1String("3") && col >= 3) ? kRight : kLeft;
    case tabChgFunction:
        if (col <= 2) return kLeft;
        if (request == QLatin1String("1")) return col == 4 ? kRight : kCentre;
        return col <= 5 ? kRight : kCentre;
    case tabDelete:
        if (col == 1 || col == 6) return kCentre;
        if (col == 2 || col == 3) return kLeft;
        return kRight;
    case tabAddDelRes:
        return kCentre;
    case tabAddDelAim:
        return col == 1 ? kCentre : kRight;
    default:
        return DefaultAlignment(tab);
    }
}

bool CellIsGrey(int tab, int row, int col) {
    if (row < 1) return false;
    // Column 3 is the one NewRowContents makes read-only, so the grey marks a cell the user cannot
    // type in.
    if (IsRestrictionTab(tab)) return col == 3;
    if (tab == tabCodeName || tab == tabChgFunction) return col == 1 || col == 2;
    if (tab == tabDelete) return in(col, 3, 8);
    return false;
}

// Column 1 holds the Del box and keeps its normal colour in a ticked row, matching CanEditCell,
// which leaves it usable. Column 3 of a restriction row is silver whether the row is ticked or
// not.
bool SelectedIsSilver(int tab, int col, bool rowChecked) {
    if (IsAimsTab(tab)) return rowChecked && col != 1;
    if (IsRestrictionTab(tab)) return (rowChecked && col != 1) || col == 3;
    return false;
}

bool CanEditCell(int tab, int col, const TCellState& st) {
    // The Del box stays editable in a ticked row, otherwise the tick could not be taken back. On
    // the aims tabs st.readOnly has no effect; on the restriction tabs either flag locks the other
    // columns.
    if (IsAimsTab(tab)) return col == 1 || !st.rowChecked;
    if (IsRestrictionTab(tab)) return col == 1 || (!st.rowChecked && !st.readOnly);
    return !st.readOnly;
}

int MaxAimRows(int maxopt) {
    // A negative maxopt becomes 0, which makes CanAddRow refuse any aim row; a large one is cut to
    // what the grade record can hold.
    return std::clamp(maxopt, 0, TGrdDatTuq::MaxAims);
}

// Gives the column that names the row's subject. Column 0 holds the row numbers and is no key, so
// 0 can stand for "no key column".
int AddRowKeyColumn(int tab) {
    if (IsAimsTab(tab) || IsRestrictionTab(tab)) return 2;
    if (tab == tabCompanySpecs || tab == tabScrap || tab == tabAddDelRes || tab == tabAddDelAim) return 1;
    return 0;
}

bool CanAddRow(int tab, int dataRows, bool keyBlank, int maxopt, bool sweepRunning) {
    int limit = 0;
    switch (tab) {
    case tabChgCom:
    case tabIntCom:
    case tabFinCom:
        // Comment lines have no key column, so a blank line does not stop the next one and the
        // count alone decides.
        return dataRows < TGrdDatTuq::MaxLines;
    case tabChgAims:
    case tabIntAims:
    case tabFinAims:
        limit = MaxAimRows(maxopt);
        break;
    case tabChgRes:
    case tabIntRes:
    case tabFinRes:
        limit = TGrdDatTuq::MaxRestrictions;
        break;
    case tabCompanySpecs:
        limit = TGrdDatTuq::MaxAims;
        break;
    case tabScrap:
        limit = TGrdDatTuq::MaxScraps;
        break;
    case tabAddDelRes:
        // A running sweep blocks new rows whatever the count; the same applies to the sweep aims
        // below.
        if (sweepRunning) return false;
        limit = 15;
        break;
    case tabAddDelAim:
        if (sweepRunning) return false;
        limit = 10;
        break;
    default:
        return false;
    }
    // dataRows is the count before the addition: with a limit of 15, 14 rows allow one more and 15
    // do not. A blank key also refuses, so that empty rows do not pile up.
    return dataRows < limit && !keyBlank;
}

TNewRow NewRowContents(int tab, int row) {
    TNewRow r;
    r.texts.emplace_back(0, QString::number(row));
    if (IsAimsTab(tab)) {
        // The two columns are filled in advance, so a new aim row is not blank even before its
        // element is entered. CountAimRows counts such a row because of the number in column 5.
        r.texts.emplace_back(5, QStringLiteral("100"));
        r.texts.emplace_back(6, QStringLiteral("100"));
        r.delBox = true;
        // The cursor goes to the key column (see AddRowKeyColumn), the text still missing from the
        // row.
        r.cursorCol = 2;
    } else if (IsRestrictionTab(tab)) {
        r.delBox = true;
        r.readOnlyCols = {3};
    }
    return r;
}

std::optional<bool> F2Available(int tab, const QString& request, int row, int col) {
    // The tabs without an answer here are those where MenusForTab hides the F2 entry; a tab that
    // gains a list needs a change in both.
    switch (tab) {
    case tabGeneral:
        // The row alone decides; the column is not looked at on this tab.
        return row == 8 || row == 11;
    case tabChgAims:
    case tabIntAims:
    case tabFinAims:
        return col == 2;
    case tabChgRes:
    case tabIntRes:
    case tabFinRes:
        return col == 2 || col == 4 || col == 7;
    case tabCompanySpecs:
    case tabAddDelAim:
        return col == 1;
    case tabScrap:
    case tabAddDelRes:
        return col == 1 || col == 2;
    case tabChgFunction:
        return col == (request == QLatin1String("1") ? 5 : 6);
    default:
        return std::nullopt;
    }
}

// ---- menus per tab ----

TTabMenus MenusForTab(int tab) {
    // Starts from the defaults of TTabMenus, and each case sets just what differs, so changing a
    // default there alters the tabs that do not mention it.
    TTabMenus m;
    switch (tab) {
    case tabGeneral:
    case tabScrap:
        m.escVisible = true;
        break;
    case tabChgCom:
    case tabIntCom:
    case tabFinCom:
        m.f2Visible = false;
        m.escVisible = true;
        break;
    case tabChgAims:
    case tabIntAims:
    case tabFinAims:
        m.loadAimsVisible = m.oeachVisible = m.quitVisible = true;
        break;
    case tabChgRes:
    case tabIntRes:
    case tabFinRes:
        m.quitVisible = true;
        break;
    case tabCompanySpecs:
        m.loadAimsVisible = m.escVisible = true;
        break;
    case tabCodeName:
        m.f2Visible = false;
        m.escVisible = true;
        m.exitVisible = false;
        m.proceedCaption = QStringLiteral("Finished");
        break;
    case tabChgFunction:
        m.escVisible = true;
        m.exitVisible = false;
        m.proceedCaption = QStringLiteral("Finished");
        break;
    case tabDelete:
        m.escVisible = true;
        m.f2Visible = false;
        break;
    case tabAddDelRes:
    case tabAddDelAim:
        m.quitVisible = true;
        m.proceedCaption = QStringLiteral("Finished");
        // This case serves both sweep tabs; the entry belongs to aims, so the restriction sweep
        // does not get it.
        m.oeachVisible = tab == tabAddDelAim;
        break;
    default:
        break;
    }
    return m;
}

// ---- texts the loaders write ----

QString Fixed5Text(float X) {
    // Seven significant digits, then five decimals with thousands separators.
    const double v = QString::number(double(X), 'g', 7).toDouble();
    // A float carries about seven reliable digits, and five decimals would show the noise behind
    // them. 1234.5678f is really 1234.56774902...; cut to 1234.568 it shows as 1,234.56800 instead
    // of 1,234.56775.
    return platform::grid::FormatFloat(QStringLiteral("%.5n"), v);
}

QString AimLimitText(float X) {
    // A negative number stands for an open limit. Zero is a real limit and is shown as a number.
    return X < 0 ? QStringLiteral("*") : Fixed5Text(X);
}

QString DecimalsText(float X, int decimals) {
    return FormatFixed(double(X), decimals);
}

TRestrictionLimits RestrictionLimits(const QString& stage, const QString& code, float rmin, float rmax,
                                     const QString& stdSw9, const QString& incWord, const QString& excWord) {
    TRestrictionLimits l;
    // The code is compared trimmed and in lower case, so " C" counts as "c".
    const QString c = code.trimmed().toLower();
    static const QSet<QString> laterStageWords = {QStringLiteral("a"), QStringLiteral("v"),
                                                  QStringLiteral("t"), QStringLiteral("l"),
                                                  QStringLiteral("o")};
    // Works by exclusion: "f" takes no numbers at any stage, the five letters above take none
    // outside "mix", and everything else, a blank code included, counts as numeric. "A" is numeric
    // at "mix" but gets a word at "tap".
    l.numeric = !(c == QLatin1String("f") || (stage != QLatin1String("mix") && laterStageWords.contains(c)));
    if (l.numeric) {
        l.minText = DecimalsText(rmin, 2);
        l.maxText = DecimalsText(rmax, 2);
        // These defaults are the two characters that the control column of the restriction tabs
        // accepts.
        l.ctrlDefault = c == QLatin1String("c") ? QStringLiteral("%") : QStringLiteral("#");
    } else {
        // Without numeric limits the minimum cell carries a word chosen by the switch. maxText and
        // ctrlDefault are left as they were constructed.
        const QString sw = stdSw9.trimmed().toLower();
        if (sw == QLatin1String("e") || sw == QLatin1String("s"))
            l.minText = incWord;
        else if (sw == QLatin1String("r"))
            l.minText = excWord;
        else
            l.minSet = false;
    }
    return l;
}

QString RestrictionWordName(QChar letter) {
    // The result is a name to look up, as TPlantData::word takes it, not the word to display.
    // Either case of the letter works, and an unknown letter gives an empty name.
    switch (letter.toUpper().unicode()) {
    case 'A':
        return QStringLiteral("vc_acct");
    case 'C':
        return QStringLiteral("vc_class");
    case 'F':
        return QStringLiteral("vc_file");
    case 'L':
        return QStringLiteral("Bin");
    case 'M':
        return QStringLiteral("vc_matrl");
    case 'O':
        return QStringLiteral("vc_loc");
    case 'T':
        return QStringLiteral("vc_mtype");
    case 'V':
        return QStringLiteral("vc_vendor");
    default:
        return QString();
    }
}

} // namespace gradeedit

namespace gradeedit {

// Splits at commas and also at blanks outside quotes. The text a b,"c d", gives four items: a, b,
// c d and an empty one for the last comma. An empty or blank text gives an empty list.
QStringList CommaTextToList(const QString& text) {
    QStringList out;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skipBlanks = [&] {
        // Tabs, line ends and other control characters count as blanks too, since they sort below
        // the space.
        while (i < n && text.at(i) <= QLatin1Char(' '))
            ++i;
    };
    skipBlanks();
    while (i < n) {
        QString item;
        if (text.at(i) == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (text.at(i) == QLatin1Char('"')) {
                    // A doubled quote inside quotes stands for one quote character and does not
                    // end the item. If the closing quote is missing, the item runs to the end of
                    // the text.
                    if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                        item += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text.at(i++);
            }
        } else {
            // At a comma this takes nothing and the item stays empty, so ",a" gives an empty item
            // and then a. The comma is consumed below, which keeps the loop moving. A quote in the
            // middle of an unquoted item is an ordinary character.
            while (i < n && text.at(i) != QLatin1Char(',') && text.at(i) > QLatin1Char(' '))
                item += text.at(i++);
        }
        out << item;
        skipBlanks();
        if (i < n && text.at(i) == QLatin1Char(',')) {
            ++i;
            skipBlanks();
            if (i >= n) out << QString(); // a last comma: one empty item more
        }
    }
    return out;
}

} // namespace gradeedit

namespace gradeedit {

int HelpTopicOf(int tab, int col, int row, const QString& stage) {
    // Looks the number up in a list of pairs; 0 means that there is no topic, as in the default
    // case below.
    const auto pick = [](int i, std::initializer_list<std::pair<int, int>> l) {
        for (const auto& [k, v] : l)
            if (k == i) return v;
        return 0;
    };
    switch (tab) {
    case tabGeneral:
        return pick(row, {{1, 31}, {2, 32}, {3, 33}, {4, 34}, {5, 30}, {6, 35}, {7, 36},
                          {8, 37}, {9, 38}, {10, 28}, {11, 39}, {12, 40}});
    case tabChgCom:
    case tabIntCom:
    case tabFinCom:
        return 41;
    case tabChgAims:
    case tabIntAims:
    case tabFinAims:
        return pick(col, {{2, 4}, {3, 20}, {4, 21}, {5, 22}, {6, 23}});
    case tabChgRes:
        return pick(col, {{2, 10}, {4, 11}, {5, 12}, {6, 13}, {7, 14}});
    case tabIntRes:
    case tabFinRes:
        return pick(col, {{2, 9}, {4, 11}, {5, 12}, {6, 13}, {7, 14}});
    case tabCompanySpecs:
        return pick(col, {{2, 25}, {3, 26}, {4, 27}});
    case tabScrap:
        return pick(col, {{1, 44}, {2, 45}, {3, 46}, {4, 47}});
    case tabDelete:
        return 16;
    case tabAddDelRes:
        // This one tab serves several stages, so the stage has to tell which topic applies: 10 for
        // the charge and 9 for the others, the same split as between tabChgRes and the two later
        // restriction tabs.
        if (col == 1) return stage == QLatin1String("mix") ? 10 : 9;
        return pick(col, {{2, 11}, {3, 12}, {4, 13}, {5, 14}});
    default:
        return 0;
    }
}

TOverviewTopic OverviewTopicOf(int tab) {
    if (tab == tabGeneral) return {QStringLiteral("Running_Lodrex"), 200};
    if (tab >= tabChgCom && tab <= tabFinCom) return {QStringLiteral("Grade_Comments"), 210};
    if (tab >= tabChgAims && tab <= tabFinAims) return {QStringLiteral("Grade_Aims"), 220};
    // The restriction sweep shares the topic of the restriction tabs although its number lies
    // outside their range.
    if ((tab >= tabChgRes && tab <= tabFinRes) || tab == tabAddDelRes)
        return {QStringLiteral("Grade_Restrictions"), 230};
    if (tab == tabCompanySpecs) return {QStringLiteral("Company_Specs"), 240};
    if (tab == tabScrap) return {QStringLiteral("Scrap_Profile"), 260};
    if (tab == tabDelete) return {QStringLiteral("Delete_Grade"), 280};
    return {};
}

// Gives a maximum just above the minimum: "0.50000" becomes 0.5001 and shows as 0.50010. An open
// minimum "*" has no number to add to and gets a fixed small value.
QString OpenMaxText(const QString& minText) {
    if (minText.trimmed() == QLatin1String("*")) return Fixed5Text(0.00009f);
    // The minimum as shown (thousands separators dropped); not a number counts 0.
    QString t = minText.trimmed();
    // The separator is taken from the current format settings and has to be removed before the
    // conversion, which would otherwise fall back to 0 for a text such as "1,234.50000".
    t.remove(platform::formatSettings().ThousandSeparator);
    const double v = StrToFloatDef(t, 0);
    return Fixed5Text(float(v + 0.0001));
}

int CountAimRows(const TCellTable& cells) {
    int n = 0;
    for (size_t r = 1; r < cells.size(); ++r) {
        const QStringList& row = cells[r];
        const QString rec = row.value(5).trimmed();
        // An element or a nonzero number in column 5 is enough, so a row without an element can
        // count. value() gives an empty text for a missing column, so short rows do no harm.
        if (!row.value(2).trimmed().isEmpty() || (IsNumber(rec) && StrToFloatDef(rec, 0) != 0)) ++n;
    }
    return n;
}

int CountSpecRows(const TCellTable& cells) {
    int n = 0;
    for (size_t r = 1; r < cells.size(); ++r) {
        const QStringList& row = cells[r];
        // Stricter than CountAimRows: the name and a nonzero number in column 3 are both required.
        // A text that is no number converts to 0 and leaves the row out.
        if (!row.value(1).trimmed().isEmpty() && StrToFloatDef(row.value(3).trimmed(), 0) != 0) ++n;
    }
    return n;
}

} // namespace gradeedit
