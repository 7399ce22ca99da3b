/*
 * Decides what a grade grid does with a typed cell, a finished edit, a ticked check box, a key
 * press or a request for a pick list. ValidateCell picks a rule by tab and column, and that rule
 * accepts, refuses or asks for a pick list; EditDone then formats the cell, fills its neighbours
 * or reopens it. The functions keep no state and do not write to the grid: they read cells through
 * a table pointer and hand back values, column/text pairs, clear ranges and flags for the caller
 * to apply. Site words, elements, classes and files come from TPlantData, so matching follows the
 * site's own wording.
 */
#include "uGradeEditCells.h"

#include "iLodrex.h"
#include "messages/uZynUtils.h"
#include "platform/GridRules.h"
#include "uGradeEditRules.h"

#include <QtMath>
#include <cmath>
#include <optional>

namespace gradeedit {

namespace {

// Two of these references share the number 67, so only the number together with its text tells
// them apart.
const TMsgRef kRange{67, QStringLiteral("4")};
const TMsgRef kReserved{69, QStringLiteral("3")};
const TMsgRef kCodeExists{67, QStringLiteral("1")};
const TMsgRef kKeyChanged{42, QStringLiteral("2")};
const TMsgRef kBalance{46, QStringLiteral("1")};
const TMsgRef kTwice{14, QStringLiteral("1")};
const TMsgRef kMaxZero{31, QStringLiteral("1")};
const TMsgRef kMaxBelowMin{10, QStringLiteral("1")};
const TMsgRef kNotNumber{5, QStringLiteral("1")};
const TMsgRef kBadType{29, QStringLiteral("1")};
const TMsgRef kClassStage{33, QStringLiteral("5")};
const TMsgRef kCtrl{32, QStringLiteral("1")};

// Gives an empty string for a missing table, a row outside it or a row with too few columns. The
// rules below rely on this and read neighbouring cells without checking bounds first.
QString cellOf(const TCellTable* t, int col, int row) {
    if (!t || row < 0 || row >= int(t->size())) return QString();
    const QStringList& r = (*t)[size_t(row)];
    return col >= 0 && col < r.size() ? r.at(col) : QString();
}

// Empty when the text does not parse. Use this where bad text must be told apart from a real zero.
std::optional<double> number(const QString& s) {
    return platform::grid::ParseNumber(s);
}
// Bad text and a real 0 look alike here, so callers that use it treat unreadable input as zero.
double numberOr0(const QString& s) {
    return number(s).value_or(0.0);
}
// The tolerance absorbs float rounding, for example 9.99f against 9.99. It is still fine enough
// that -0.00001 and 0.00009, the numbers standing for "*" and "+" in the aims, do not count as 0.
bool same(double a, double b) {
    return std::fabs(a - b) < 1e-6;
}
bool isBlank(const QString& s) {
    return s.trimmed().isEmpty();
}

// Another row holds the same key (trimmed, letter case ignored) in column keyCol; the row's own
// key is the given text.
bool duplicateKey(const TCellTable* t, int keyCol, int row, const QString& key) {
    if (!t) return false;
    // The search runs on a copy, with the edited row's cell replaced by the new text, because the
    // table may still hold the old text for that row. Columns before keyCol are padded with blanks
    // so that keyCol is a valid index.
    TCellTable keys(t->size());
    for (size_t r = 0; r < t->size(); ++r) {
        QStringList line;
        for (int c = 0; c <= keyCol; ++c)
            line << QString();
        line[keyCol] = int(r) == row ? key.trimmed() : cellOf(t, keyCol, int(r)).trimmed();
        keys[r] = line;
    }
    // A row still being added can lie past the end of the table. With three stored rows and row 3
    // edited, the copy grows to four rows and the new key goes into the last one.
    if (row >= int(keys.size())) {
        keys.resize(size_t(row) + 1);
        keys[size_t(row)] = QStringList();
        for (int c = 0; c <= keyCol; ++c)
            keys[size_t(row)] << QString();
        keys[size_t(row)][keyCol] = key.trimmed();
    }
    int found = -1;
    return FindDuplicateRow(keys, keyCol, -1, found, row);
}

TValidateOut accept(const QString& v) {
    TValidateOut o;
    o.value = v;
    return o;
}
// The message may be left empty: callers do so when a pick list or a plain error text carries the
// answer instead.
TValidateOut refuse(const QString& v, const TMsgRef& m = {}) {
    TValidateOut o;
    o.valid = false;
    o.value = v;
    o.msg = m;
    return o;
}
// Used for text that does not parse. The wording travels in plainError, not as a message
// reference.
TValidateOut notAFloat(const QString& v) {
    TValidateOut o;
    o.valid = false;
    o.value = v;
    o.plainError = NotAFloatText(v);
    return o;
}

// Compares trimmed text without regard to case. Blank text is never an element, even if the plant
// list holds a blank entry.
bool isElement(const TPlantData& p, const QString& s) {
    const QString t = s.trimmed();
    if (t.isEmpty()) return false;
    for (const QString& e : p.elements)
        if (e.trimmed().compare(t, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// ---- tab 1 ----

// The master-alloy cell: the site's yes word for "Y" or that word, else its no word: the
// words the grid shows a stored grade with and the save reads back.
TValidateOut acceptMasterAlloy(const TValidateIn& in, const TPlantData& p) {
    // No input is refused here: blank or unknown text falls through to the no word.
    const QString v = in.value.trimmed();
    const QString yes = p.word(QStringLiteral("vc_yes")).trimmed();
    const QString no = p.word(QStringLiteral("vc_no")).trimmed();
    const bool y = v.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0 ||
                   (!yes.isEmpty() && v.compare(yes, Qt::CaseInsensitive) == 0);
    // The literal spellings are used only when the site defines no word of its own.
    if (y) return accept(yes.isEmpty() ? QStringLiteral("Y-es") : yes);
    return accept(no.isEmpty() ? QStringLiteral("N-o") : no);
}

TValidateOut validateGeneral(const TValidateIn& in, const TPlantData& p) {
    const QString v = in.value;
    switch (in.row) {
    case 1: {
        // Only trailing whitespace is dropped before the reserved character test, so leading
        // whitespace still reaches it. The accepted value is the text as typed, not this shortened
        // copy.
        QString code = v;
        while (!code.isEmpty() && code.back().isSpace())
            code.chop(1);
        if (!HasNoReservedChars(code)) return refuse(v, kReserved);
        // The grade's own code may be typed back (after the cell was blanked); another live
        // grade's code is refused.
        if (!code.trimmed().isEmpty() && code.trimmed().compare(p.editedCode.trimmed(), Qt::CaseInsensitive) == 0)
            return accept(v);
        if (p.liveGradeCode && !code.trimmed().isEmpty() && p.liveGradeCode(code.trimmed()))
            return refuse(v, kCodeExists);
        return accept(v);
    }
    case 3: {
        const auto x = number(v);
        // Too large a number is capped, not refused: 10000000 becomes 9999998. Text that does not
        // parse is left as typed.
        if (x && *x > 9999998) return accept(QStringLiteral("9999998"));
        return accept(v);
    }
    case 5:
    case 6:
    case 7: {
        if (isBlank(v)) return accept(v);
        const auto x = number(v);
        if (!x) return notAFloat(v);
        // Row 7 allows 0 to 99998, rows 5 and 6 allow 0 to 500, limits included.
        const double hi = in.row == 7 ? 99998 : 500;
        // The refusal hands back "0" in place of the typed number, unlike most range checks below,
        // which return the input.
        if (*x < 0 || *x > hi) return refuse(QStringLiteral("0"), kRange);
        return accept(v);
    }
    case 9:
        return acceptMasterAlloy(in, p);
    default:
        return accept(v);
    }
}

// ---- aims (tabs 5 to 7) and sweep aims (tab 17); e is the element column ----

// The verify answer of a sweep step: the site's yes word for "Y", "y" or that word, else its
// no word.
TValidateOut acceptVerify(const TValidateIn& in, const TPlantData& p) {
    // Like the master-alloy cell, this refuses nothing, but it has no fallback spelling: the
    // result is whatever the plant data gives for the yes or no word.
    const QString v = in.value.trimmed();
    const QString yes = p.word(QStringLiteral("vc_yes"));
    const bool y = v == QLatin1String("Y") || v == QLatin1String("y") ||
                   (!yes.isEmpty() && v.compare(yes, Qt::CaseInsensitive) == 0);
    return accept(y ? yes : p.word(QStringLiteral("vc_no")));
}

// The order of checks matters: a changed key is refused before the element list is consulted, so
// no list is offered for a row that already has an element. The parameter e shifts the columns, 2
// on the aims tabs and 1 on the sweep tab, and the neighbours are counted from it.
TValidateOut validateAimElement(const TValidateIn& in, const TPlantData& p, int e, bool sweep) {
    const QString oldT = in.oldText.trimmed();
    const QString newT = in.value.trimmed();
    if (!oldT.isEmpty() && oldT.compare(newT, Qt::CaseInsensitive) != 0)
        return refuse(in.oldText, kKeyChanged);
    if (!isElement(p, newT)) {
        // An unknown element is refused without a message; the pick request tells the caller to
        // offer the element list at the typed text.
        TValidateOut o = refuse(in.value);
        o.pick = PickKind::Element;
        o.pickAt = in.value;
        return o;
    }
    // The aims tabs store the element in capitals, while the sweep tab keeps the typed case. The
    // balance element is barred only on the aims tabs.
    const QString el = sweep ? newT : newT.toUpper();
    if (!sweep && el == p.balanceElement.trimmed().toUpper()) return refuse(in.value, kBalance);
    if (duplicateKey(in.cells, e, in.row, el)) return refuse(in.value, kTwice);
    TValidateOut o = accept(el);
    // An accepted element sets the two columns after the maximum to 100, which are 5 and 6 on the
    // aims tabs and 4 and 5 on the sweep tab. Retyping the row's own element passes the key check
    // and resets them too.
    o.cells = {{e + 3, QStringLiteral("100")}, {e + 4, QStringLiteral("100")}};
    return o;
}

TValidateOut validateAimMin(const TValidateIn& in, int e, bool sweep) {
    const QString v = in.value.trimmed();
    const bool star = v == QLatin1String("*");
    // The number used for "*". It lies just below zero, so a first entry of "*" counts as a
    // minimum of zero or less.
    double m = -0.00001;
    if (!star) {
        const auto x = number(v);
        if (!x) return notAFloat(in.value);
        m = *x;
    }
    const int conCol = e + 4;
    const double con = numberOr0(cellOf(in.cells, conCol, in.row));
    const bool hasOld = !isBlank(in.oldText);
    TValidateOut o = accept(in.value);
    if (!hasOld) {
        // First entry on an aims tab: a minimum of 0 with 100 in the column at e + 4 turns that
        // 100 into 9.99. A value other than 100 is left alone.
        if (!sweep && m <= 0 && same(con, 100)) o.cells.push_back({conCol, Fixed5Text(9.99f)});
    } else if (star) {
        if (same(con, 100)) o.cells.push_back({conCol, Fixed5Text(9.99f)});
    } else {
        if (m < 0 || m > 100) return refuse(in.value, kRange);
        const auto old = number(in.oldText);
        // Going from 0 to 0.5 with 9.99 alongside brings back 100. On the sweep tab this is the
        // only adjustment for a numeric edit. The aims tabs go on to the next block, so the same
        // column can be listed twice, with 100 both times.
        if (old && same(*old, 0) && m > 0 && same(con, 9.99)) o.cells.push_back({conCol, Fixed5Text(100)});
        if (!sweep) {
            if (m > 0)
                o.cells.push_back({conCol, NumText(5, 100)});
            else if (same(m, 0))
                o.cells.push_back({conCol, NumText(5, same(con, 100) ? 9.99f : 100.0f)});
        }
    }
    // A plain "*" stays as text, while a number is rewritten in the fixed form, so the cell may
    // not read exactly as typed.
    if (in.value != QLatin1String("*")) o.value = Fixed5Text(float(m));
    return o;
}

// Checks a maximum against the minimum in the same row and keeps the column at e + 4 in step. A
// first entry, a "+" over an old value and a number over an old value take separate branches.
TValidateOut validateAimMax(const TValidateIn& in, int e) {
    const QString v = in.value.trimmed();
    const bool plus = v == QLatin1String("+");
    // "+" stands for 0.00009, large enough to pass the zero test. Unreadable text becomes 0 and
    // meets the checks for a zero maximum.
    const double x = plus ? 0.00009 : numberOr0(v);
    const int minCol = e + 1, conCol = e + 4;
    const QString minText = cellOf(in.cells, minCol, in.row).trimmed();
    const bool minStar = minText == QLatin1String("*");
    // A "*" minimum counts as 0 when compared with the maximum.
    const double mn = minStar ? 0 : numberOr0(minText);
    const double con = numberOr0(cellOf(in.cells, conCol, in.row));
    const bool hasOld = !isBlank(in.oldText);
    TValidateOut o = accept(in.value);
    if (!hasOld) {
        if (same(x, 0)) return refuse(in.value, kMaxZero);
        if (x < 0 || x > 100) return refuse(in.value, kRange);
        if (x < mn) return refuse(in.value, kMaxBelowMin);
    } else if (plus) {
        // A minimum of "*" or of zero and below turns 100 into 9.99; a minimum above zero turns
        // 9.99 back into 100. Other values stay.
        if ((minStar || mn <= 0) && same(con, 100)) o.cells.push_back({conCol, Fixed5Text(9.99f)});
        if (!minStar && mn > 0 && same(con, 9.99)) o.cells.push_back({conCol, Fixed5Text(100)});
    } else {
        const auto old = number(in.oldText);
        // A zero maximum is let through only when the old value was zero as well; changing 2 to 0
        // is refused.
        if (same(x, 0) && !(old && same(*old, 0))) return refuse(in.value, kMaxZero);
        if (x < 0 || x > 100) return refuse(in.value, kRange);
        if (x < mn) return refuse(in.value, kMaxBelowMin);
        // For a numeric edit only "*" leads to 9.99. A numeric minimum, 0 included, restores 100.
        if (minStar && same(con, 100))
            o.cells.push_back({conCol, Fixed5Text(9.99f)});
        else if (!minStar && same(con, 9.99))
            o.cells.push_back({conCol, Fixed5Text(100)});
    }
    // The number is stored even for "+", so the sign itself does not stay in the cell.
    o.value = Fixed5Text(float(x));
    return o;
}

// Shared by two neighbouring columns; the flag is set for the first and adds a lower limit of
// 0.01. An entry of 0.005 is therefore refused there but accepted in the second column.
TValidateOut validateRecovery(const TValidateIn& in, bool recovery) {
    if (isBlank(in.value)) return accept(in.value);
    const auto x = number(in.value);
    if (!x) return notAFloat(in.value);
    // Zero is read as a request for the default and becomes 100. This has to precede the lower
    // limit, which would otherwise refuse it.
    if (same(*x, 0)) return accept(QStringLiteral("100"));
    if (*x < 0 || *x > 200) return refuse(in.value, kRange);
    if (recovery && *x < 0.01) return refuse(in.value, kNotNumber);
    return accept(in.value);
}

// ---- restrictions (tabs 8 to 10) and the sweep grid (tab 16) ----

TValidateOut validateType(const TValidateIn& in) {
    if (isBlank(in.value)) return accept(in.value);
    QString t = in.value.trimmed().toUpper();
    const QString o = in.oldText.trimmed().toUpper();
    // Some letters stand in for a stored one when retyped: L over O stays O, and B over L stays L.
    // Without this the key check below would refuse them as a changed type.
    if (t == QLatin1String("L") && o == QLatin1String("O")) t = QStringLiteral("O");
    if (t == QLatin1String("B") && o == QLatin1String("L")) t = QStringLiteral("L");
    // Only the first letter is tested, so a whole word passes if it begins with an allowed letter.
    // The text is known not to be blank here, which makes at(0) valid.
    if (!QStringLiteral("ABCFLMOTV").contains(t.at(0))) return refuse(t, kBadType);
    // Type C is allowed only in the "mix" stage.
    if (in.stage != QLatin1String("mix") && t.at(0) == QLatin1Char('C')) return refuse(t, kClassStage);
    if (!o.isEmpty() && t != o) return refuse(in.oldText, kKeyChanged);
    // B is not stored: an accepted B is kept as L. This follows the key check so that an unchanged
    // B still matches its old text.
    if (t == QLatin1String("B")) t = QStringLiteral("L");
    return accept(t);
}

// Class: the stored class and its control method, or the class list.
TValidateOut classOrPick(const QString& name, const TPlantData& p, int nameCol, int ctrlCol) {
    for (const auto& [cls, method] : p.classes)
        if (cls.trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0) {
            TValidateOut o = accept(cls.trimmed());
            // The class brings its control method along, written to ctrlCol in the same step.
            o.cells = {{ctrlCol, method.trimmed()}};
            return o;
        }
    Q_UNUSED(nameCol);
    TValidateOut o = refuse(name);
    o.pick = PickKind::Class;
    o.pickAt = name;
    o.pickCtrlCol = ctrlCol;
    // Marks the entry as valid once the user has chosen from the list, so the refusal holds only
    // until then.
    o.validAfterPick = true;
    return o;
}

// A match keeps the spelling passed in, whereas a class match returns the stored spelling.
TValidateOut fileOrPick(const QString& name, const TPlantData& p) {
    for (const QString& f : p.files)
        if (f.trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0) return accept(name);
    TValidateOut o = refuse(name);
    o.pick = PickKind::File;
    o.pickAt = name;
    o.validAfterPick = true;
    return o;
}

TValidateOut validateRestrictionName(const TValidateIn& in, const TPlantData& p) {
    const QString name = in.value.toUpper();
    const QString type = cellOf(in.cells, 2, in.row).trimmed().toUpper();
    if (type.isEmpty()) return accept(name);
    const QChar t = type.at(0);
    const bool mix = in.stage == QLatin1String("mix");
    // Only the name column is compared, so in the mix stage equal names clash even when their
    // types differ. In other stages just types F and M are checked.
    if ((mix || t == QLatin1Char('F') || t == QLatin1Char('M')) && duplicateKey(in.cells, 4, in.row, name)) {
        // A repeated name is accepted as blank, and the row is cleared from column 2 to 6 and
        // marked deleted, so the user gets no refusal.
        TValidateOut o = accept(QString());
        o.clearFrom = 2;
        o.clearTo = 6;
        o.markDeleted = true;
        return o;
    }
    if (mix && t == QLatin1Char('C')) return classOrPick(name, p, 4, 7);
    if (mix && t == QLatin1Char('F')) return fileOrPick(name, p);
    return accept(name);
}

TValidateOut validateSweepName(const TValidateIn& in, const TPlantData& p) {
    const QString type = cellOf(in.cells, 1, in.row).trimmed();
    // A type that is blank or begins with some other letter leaves the name unchecked.
    if (type.isEmpty() || !QStringLiteral("ACFLMOTV").contains(type.at(0).toUpper())) return accept(in.value);
    // A repeated name empties columns 1 to 4 but, unlike on the restriction tabs, does not mark
    // the row deleted.
    if (duplicateKey(in.cells, 2, in.row, in.value)) {
        TValidateOut o = accept(QString());
        o.clearFrom = 1;
        o.clearTo = 4;
        return o;
    }
    // Here the type cell holds the site's word, so the class and file types are recognised by the
    // whole word and not by a letter.
    if (type.compare(p.word(QStringLiteral("vc_class")), Qt::CaseInsensitive) == 0)
        return classOrPick(in.value, p, 2, 5);
    if (type.compare(p.word(QStringLiteral("vc_file")), Qt::CaseInsensitive) == 0) {
        TValidateOut o = fileOrPick(in.value, p);
        return o;
    }
    return accept(in.value);
}

// ---- tab 13: new codes (checked as on tab 1) ----

TValidateOut validateNewCode(const TValidateIn& in, const TPlantData& p) {
    // Checks run from cheap to broad: blank, reserved characters, the row's own code, the live
    // grades, then the other new codes in column 3. The own code must come before the live lookup,
    // or typing it back could be refused as existing.
    QString code = in.value;
    while (!code.isEmpty() && code.back().isSpace())
        code.chop(1);
    if (code.trimmed().isEmpty()) {
        TValidateOut o = refuse(in.value);
        o.plainError = QStringLiteral("A valid Grade Code must be entered in order to proceed");
        return o;
    }
    if (!HasNoReservedChars(code)) return refuse(in.value, kReserved);
    const QString own = cellOf(in.cells, 1, in.row).trimmed();
    const QString c = code.trimmed();
    if (c.compare(own, Qt::CaseInsensitive) == 0) return accept(in.value); // its own code back
    if (p.liveGradeCode && p.liveGradeCode(c)) return refuse(in.value, kCodeExists);
    if (duplicateKey(in.cells, 3, in.row, c)) return refuse(in.value, kCodeExists);
    return accept(in.value);
}

} // namespace

QString NotAFloatText(const QString& text) {
    return QStringLiteral("'%1' is not a valid floating point value").arg(text);
}

TValidateOut ValidateCell(const TValidateIn& in, const TPlantData& p) {
    const int c = in.col;
    switch (in.tab) {
    case tabGeneral:
        return validateGeneral(in, p);
    case tabChgAims:
    case tabIntAims:
    case tabFinAims:
        if (c == 2) return validateAimElement(in, p, 2, false);
        if (c == 3) return validateAimMin(in, 2, false);
        if (c == 4) return validateAimMax(in, 2);
        if (c == 5 || c == 6) return validateRecovery(in, c == 5);
        return accept(in.value);
    case tabAddDelAim:
        // In a sweep step column 4 holds the verify answer, so this test must come before the one
        // that treats column 4 as a number.
        if (c == 4 && in.sweepStep) return acceptVerify(in, p);
        if (c == 1) return validateAimElement(in, p, 1, true);
        if (c == 2) return validateAimMin(in, 1, true);
        if (c == 3) return validateAimMax(in, 1);
        if (c == 4 || c == 5) return validateRecovery(in, c == 4);
        return accept(in.value);
    case tabChgRes:
    case tabIntRes:
    case tabFinRes:
        if (c == 2) return validateType(in);
        if (c == 4) return validateRestrictionName(in, p);
        return accept(in.value);
    case tabCompanySpecs:
        // A stored line keeps its element: another element in its place is refused (a blank
        // one drops the line).
        if (c == 1 && !in.oldText.trimmed().isEmpty() && !in.value.trimmed().isEmpty() &&
            in.oldText.trimmed().compare(in.value.trimmed(), Qt::CaseInsensitive) != 0)
            return refuse(in.oldText, kKeyChanged);
        return accept(in.value);
    case tabScrap:
        if (c == 3 || c == 4) {
            // Unreadable text counts as 0, which passes in column 3 (0 to 100) but is refused in
            // column 4 (1 to 999).
            const double x = numberOr0(in.value);
            const bool bad = c == 3 ? (x < 0 || x > 100) : (x < 1 || x > 999);
            if (bad) return refuse(in.value, kRange);
        }
        return accept(in.value);
    case tabCodeName:
        // Request "3" skips the new code checks altogether.
        if (c == 3 && in.request != QLatin1String("3")) return validateNewCode(in, p);
        return accept(in.value);
    case tabChgFunction:
        if (in.request == QLatin1String("1") && c == 3) {
            if (!isBlank(in.value) && isElement(p, in.value)) return accept(in.value);
            TValidateOut o = refuse(in.value);
            o.pick = PickKind::Element;
            o.pickAt = in.value;
            o.validAfterPick = true;
            return o;
        }
        if (in.request == QLatin1String("1") && c == 6) return acceptMasterAlloy(in, p);
        return accept(in.value);
    case tabAddDelRes:
        if (c == 1) return validateType(in);
        if (c == 2) return validateSweepName(in, p);
        if (c == 5) {
            const QString v = in.value.trimmed();
            // In a sweep step this column takes the verify answer; otherwise it must hold "#" or
            // "%".
            if (in.sweepStep) return acceptVerify(in, p);
            if (v != QLatin1String("#") && v != QLatin1String("%")) return refuse(in.value, kCtrl);
        }
        return accept(in.value);
    default:
        return accept(in.value);
    }
}

// Tells whether a restriction's limits are numbers. In the mix stage that covers every type letter
// listed except F and B; in other stages only C and M. EditDone uses it to decide whether the
// minimum must parse.
bool NumericLimits(const QString& stage, QChar type) {
    const QChar t = type.toUpper();
    if (stage == QLatin1String("mix")) return QStringLiteral("ACLMOTV").contains(t);
    return t == QLatin1Char('C') || t == QLatin1Char('M');
}

// Runs once a cell edit has ended. A pending message comes first; after that each group of tabs
// formats its cell, fills in dependent cells, or sets show and reopen to send the user back.
TEditDoneOut EditDone(const TEditDoneIn& in, const TPlantData& p) {
    TEditDoneOut o;
    const int tab = in.tab, c = in.col, r = in.row;
    const bool restriction = IsRestrictionTab(tab);
    // These cells report a pending message after the edit. Other cells go straight on to their own
    // rules, even when a message is pending.
    const bool reports = tab == tabGeneral || IsAimsTab(tab) || tab == tabAddDelAim || tab == tabCodeName ||
                         (tab == tabAddDelRes && (c == 1 || c == 5)) || (restriction && c == 2) ||
                         (tab == tabCompanySpecs && c == 1);
    // Returning here skips the formatting, so a cell with a pending message gets no follow-up
    // changes. The scrap tab also asks for the cell to be selected again.
    if ((reports || tab == tabScrap) && in.pending) {
        o.show = in.pendingMsg;
        o.clearPending = true;
        o.reselect = tab == tabScrap;
        return o;
    }
    const QString cell = cellOf(in.cells, c, r);
    if (restriction) {
        const QString type = cellOf(in.cells, 2, r).trimmed().toUpper();
        if (c == 2 && !type.isEmpty()) {
            o.restrictionType = type.at(0);
        } else if (c == 5 && !type.isEmpty() && NumericLimits(in.stage, type.at(0))) {
            if (const auto x = number(cell))
                o.cells.push_back({5, DecimalsText(float(*x), 2)});
            else {
                o.show = kNotNumber;
                o.reopen = true;
            }
        } else if (c == 6) {
            // Unreadable text counts as 0 on both sides. A minimum of 1.5 with a maximum of 1
            // reopens the cell.
            const double mx = numberOr0(cell), mn = numberOr0(cellOf(in.cells, 5, r));
            if (mx < mn) {
                o.show = kMaxBelowMin;
                o.reopen = true;
            } else {
                o.cells.push_back({6, DecimalsText(float(mx), 2)});
                // A zero maximum also sets the control column to "#".
                if (same(mx, 0)) o.cells.push_back({7, QStringLiteral("#")});
            }
        }
        return o;
    }
    if (tab == tabCodeName || tab == tabChgFunction) {
        o.markModified = true;
        return o;
    }
    if (tab == tabAddDelRes) {
        if (c == 1) {
            QString type = cell.trimmed();
            if (type.isEmpty()) return o;
            // Unlocks the limit and control columns first, since an earlier type may have locked
            // them; type F locks them again below.
            o.readOnly = {{3, false}, {4, false}, {5, false}};
            // The site's words for types O and T are matched whole, because their first letter
            // need not be the type letter.
            if (type.compare(p.word(QStringLiteral("vc_loc")), Qt::CaseInsensitive) == 0)
                type = QStringLiteral("O");
            else if (type.compare(p.word(QStringLiteral("vc_mtype")), Qt::CaseInsensitive) == 0)
                type = QStringLiteral("T");
            const QChar letter = type.at(0).toUpper();
            const QString name = RestrictionWordName(letter);
            if (!name.isEmpty()) o.cells.push_back({1, p.word(name)});
            if (letter == QLatin1Char('F')) o.readOnly = {{3, true}, {4, true}, {5, true}};
            o.setChanged = true;
        } else if (c == 2) {
            const QString type = cellOf(in.cells, 1, r).trimmed();
            const QString file = p.word(QStringLiteral("vc_file"));
            // Without the check for an empty file word, a blank type would match a site that has
            // none.
            if (!file.isEmpty() && type.compare(file, Qt::CaseInsensitive) == 0) {
                // A file row holds an include or exclude word in column 3, chosen by this switch;
                // other rows start with 0.00.
                if (p.stdSw9 == QLatin1String("e") || p.stdSw9 == QLatin1String("s"))
                    o.cells.push_back({3, p.word(QStringLiteral("vc_inc"))});
                else if (p.stdSw9 == QLatin1String("r"))
                    o.cells.push_back({3, p.word(QStringLiteral("vc_exc"))});
            } else {
                o.cells.push_back({3, QStringLiteral("0.00")});
            }
        } else if (c == 3) {
            if (isBlank(cell))
                o.cells.push_back({3, QStringLiteral("0.00")});
            else if (const auto x = number(cell))
                o.cells.push_back({3, DecimalsText(float(*x), 2)});
            else {
                o.show = kNotNumber;
                o.reopen = true;
            }
        } else if (c == 4) {
            if (isBlank(cell)) {
                o.cells.push_back({4, QStringLiteral("0.00")});
            } else {
                const double mx = numberOr0(cell);
                // Stops before any cell is written, so a maximum below the minimum changes neither
                // the limit nor the control column.
                if (mx < numberOr0(cellOf(in.cells, 3, r))) {
                    o.show = kMaxBelowMin;
                    o.reopen = true;
                    return o;
                }
                o.cells.push_back({4, DecimalsText(float(mx), 2)});
                // A zero maximum fills in "#" only when the control cell is blank; a choice
                // already made stays. The restriction tabs overwrite it instead.
                if (isBlank(cellOf(in.cells, 5, r)) && same(mx, 0))
                    o.cells.push_back({5, QStringLiteral("#")});
            }
        } else if (c == 5) {
            o.postSweep = in.sweepStep;
        }
        return o;
    }
    if (tab == tabAddDelAim) o.postSweep = in.sweepStep;
    return o;
}

// Ticking clears the row's data columns, and unticking asks the caller to refill them. Tabs other
// than delete, aims and restrictions get only the read-only bound, which is the same for both
// states.
TCheckBoxOut CheckBoxRule(int tab, int colCount, bool checked) {
    TCheckBoxOut o;
    if (tab == tabDelete) {
        o.readOnlyTo = -1; // the delete grid takes no cell editing
        // A step of one up or down, for a count of rows marked for deletion that the caller keeps.
        o.deletedDelta = checked ? 1 : -1;
        return o;
    }
    o.readOnlyTo = colCount - 1;
    if (IsAimsTab(tab)) {
        if (checked) {
            o.clearFrom = 2;
            o.clearTo = 6;
        } else {
            o.refillAim = true;
        }
    } else if (IsRestrictionTab(tab)) {
        if (checked) {
            o.clearFrom = 2;
            o.clearTo = 7;
        } else {
            o.refillRestriction = true;
        }
    }
    return o;
}

// Rows count from 1, with rowCount - 1 as the last. Page keys leave the tab only from those end
// rows, and the two sweep tabs take none of these keys.
KeyAction GridKeyRule(int tab, int key, bool altOnly, int row, int rowCount) {
    if (tab == tabAddDelRes || tab == tabAddDelAim) return KeyAction::None;
    if (key == Qt::Key_Delete && IsRestrictionTab(tab) && row >= 1 && row < rowCount)
        return KeyAction::ToggleDel;
    if (key == Qt::Key_PageDown && row == rowCount - 1) return KeyAction::ProceedForward;
    if (key == Qt::Key_PageUp && row == 1) return KeyAction::ProceedBackward;
    if (key == Qt::Key_F3 && tab == tabDelete) return altOnly ? KeyAction::FindNext : KeyAction::FocusSearch;
    return KeyAction::None;
}

// Maps a type letter to the list that supplies its names. Code and material kinds are separate
// fields: 'm' is a material kind for L and M but a code kind for T.
TF2List RestrictionNameList(QChar type, int ctrlCol) {
    TF2List l;
    l.editAfter = true;
    l.upper = true;
    // A character outside Latin-1 converts to 0 and lands in the default branch, which offers no
    // edit after the list.
    switch (type.toUpper().toLatin1()) {
    case 'A':
        l.kind = PickKind::Code;
        l.codeKind = QLatin1Char('a');
        l.upper = false;
        break;
    case 'C':
        l.kind = PickKind::Class;
        l.ctrlCol = ctrlCol;
        l.upper = false;
        break;
    case 'F':
        l.kind = PickKind::File;
        break;
    case 'L':
        l.kind = PickKind::Material;
        l.materialKind = QLatin1Char('m');
        l.byName = false;
        break;
    case 'M':
        l.kind = PickKind::Material;
        l.materialKind = QLatin1Char('m');
        l.byName = true;
        break;
    case 'O':
        l.kind = PickKind::Code;
        l.codeKind = QLatin1Char('o');
        l.upper = false;
        break;
    case 'T':
        l.kind = PickKind::Code;
        l.codeKind = QLatin1Char('m');
        l.upper = false;
        break;
    case 'V':
        l.kind = PickKind::Code;
        l.codeKind = QLatin1Char('v');
        l.upper = false;
        break;
    default:
        l.editAfter = false;
        break;
    }
    return l;
}

// Chooses the pick list for a cell; a default TF2List means the rule offers none. Code lists
// depend on codeAvailable, and an empty function counts as no list being available.
TF2List F2ListRule(int tab, const QString& request, int row, int col, const QString& typeCell,
                   const TPlantData& p, const std::function<bool(QChar)>& codeAvailable) {
    const auto available = [&](QChar k) { return codeAvailable && codeAvailable(k); };
    const auto code = [&](QChar k, bool atCell) {
        TF2List l;
        if (!available(k)) return l;
        l.kind = PickKind::Code;
        l.codeKind = k;
        l.atCell = atCell;
        return l;
    };
    const auto simple = [](PickKind k, bool atCell, bool upper = false) {
        TF2List l;
        l.kind = k;
        l.atCell = atCell;
        l.upper = upper;
        return l;
    };
    switch (tab) {
    case tabGeneral:
        if (row == 8) {
            // Row 8 reports a missing code list with its own kind, where other cells just return
            // the default list.
            if (!available(QLatin1Char('f'))) return simple(PickKind::CodeMissing, false);
            return code(QLatin1Char('f'), false);
        }
        if (row == 11) return code(QLatin1Char('a'), true);
        return {};
    case tabChgAims:
    case tabIntAims:
    case tabFinAims:
        return col == 2 ? simple(PickKind::Element, true) : TF2List{};
    case tabChgRes:
    case tabIntRes:
    case tabFinRes: {
        if (col == 2) {
            TF2List l = simple(PickKind::RestrictType, true, true);
            return l;
        }
        if (col == 4) {
            const QString t = typeCell.trimmed();
            if (t.isEmpty()) return {};
            TF2List l = RestrictionNameList(t.at(0), 7);
            // The availability test applies to code lists only; class, file and material lists are
            // offered regardless.
            if (l.kind == PickKind::Code && !available(l.codeKind)) return {};
            return l;
        }
        if (col == 7) {
            TF2List l = simple(PickKind::CtrlMeth, true);
            l.trim = false;
            return l;
        }
        return {};
    }
    case tabCompanySpecs:
    case tabAddDelAim:
        return col == 1 ? simple(PickKind::Element, false) : TF2List{};
    case tabScrap:
        if (col == 1) {
            TF2List l = simple(PickKind::Material, false, true);
            l.materialKind = QLatin1Char('a');
            l.byName = true;
            return l;
        }
        if (col == 2) {
            TF2List l = simple(PickKind::Class, false);
            l.ctrlCol = 0;
            return l;
        }
        return {};
    case tabChgFunction:
        if (request == QLatin1String("2") && col == 6) return code(QLatin1Char('a'), false);
        return {};
    case tabAddDelRes: {
        if (col == 1) return simple(PickKind::RestrictTypeWord, false);
        if (col == 2) {
            const QString t = typeCell.trimmed();
            if (t.isEmpty()) return {};
            // Uses the same word matching as EditDone for types O and T, so the list offered
            // agrees with the type the row was given.
            QChar letter = t.at(0).toUpper();
            if (t.compare(p.word(QStringLiteral("vc_loc")), Qt::CaseInsensitive) == 0)
                letter = QLatin1Char('O');
            else if (t.compare(p.word(QStringLiteral("vc_mtype")), Qt::CaseInsensitive) == 0)
                letter = QLatin1Char('T');
            TF2List l = RestrictionNameList(letter, 5);
            if (l.kind == PickKind::Code && !available(l.codeKind)) return {};
            return l;
        }
        return {};
    }
    default:
        return {};
    }
}

} // namespace gradeedit
