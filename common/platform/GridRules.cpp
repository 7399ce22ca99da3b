/*
 * Turns cell texts, keys and cursor moves into plain results, holding no state of its own.
 * ParseNumber is the base of the number handling: DisplayText, the Float check in CheckText and
 * the numeric sort ask it whether a text is a number, so display, editing and sorting agree.
 * Typing passes two gates, KeyAccepted for single characters and CheckText for the finished text,
 * whose Refusal then selects the wording in RefusalTitle and RefusalText. NextCell only computes a
 * move and leaves carrying it out, adding a row included, to its caller. The separators come from
 * the shared formatSettings() at the time of each call.
 */
#include "platform/GridRules.h"

#include "platform/FormatSettings.h"

#include <algorithm>
#include <cmath>

namespace platform::grid {

// ---- numbers and formats ----

std::optional<double> ParseNumber(QStringView text) {
    text = text.trimmed();
    if (text.isEmpty()) return std::nullopt;
    const QChar dec = formatSettings().DecimalSeparator;
    const QChar thou = formatSettings().ThousandSeparator;
    QString plain;
    plain.reserve(text.size());
    qsizetype i = 0;
    if (text[i] == u'+' || text[i] == u'-') plain += text[i++];
    int digits = 0;
    bool seenPoint = false;
    for (; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch.isDigit() && ch.unicode() < 128) {
            plain += ch;
            // Counts digits on both sides of the point, which is why ".5" and "5." pass while "."
            // or a lone sign is refused below.
            ++digits;
        } else if (ch == thou && !seenPoint && digits > 0) {
            // A separator is dropped wherever it follows a digit in the whole part; group sizes
            // are not checked, so "1,2,3" reads as 123. After the point it ends the scan and the
            // text is refused.
            continue;
        } else if (ch == dec && !seenPoint) {
            plain += u'.';
            seenPoint = true;
        } else {
            break;
        }
    }
    if (digits == 0) return std::nullopt;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        plain += u'e';
        ++i;
        if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) plain += text[i++];
        int expDigits = 0;
        for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i, ++expDigits)
            plain += text[i];
        if (expDigits == 0) return std::nullopt;
    }
    // Whatever the scan stopped at must be the end of the text, otherwise something like "12abc"
    // would pass as 12.
    if (i != text.size()) return std::nullopt;
    bool ok = false;
    const double v = plain.toDouble(&ok);
    // An exponent too large for a double, as in "1e999", gives nothing. Callers can therefore rely
    // on a finite value, and the sort never meets a NaN that would break its ordering.
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Checks the form only, not the size: a text of forty digits passes, so a caller that needs a
// value must still watch the conversion for overflow. A sign alone is refused.
bool IsWholeNumber(QStringView text) {
    text = text.trimmed();
    qsizetype i = 0;
    if (!text.isEmpty() && (text[0] == u'+' || text[0] == u'-')) i = 1;
    if (i >= text.size()) return false;
    for (; i < text.size(); ++i)
        if (!(text[i].isDigit() && text[i].unicode() < 128)) return false;
    return true;
}

// Passes exactly one value, so the first conversion takes it and a second one finds none left and
// is copied as text. With "%d", 2.5 shows as "3" and -2.5 as "-3".
QString FormatFloat(const QString& format, double value) {
    // The cell formats are C's: a bare "%f" has six decimals, "%d" rounds; a cell's digits are
    // its double's own.
    static constexpr FormatRules kCellFormats{QLatin1StringView("diufegnm"), 6, true};
    QString out;
    const FormatArg arg = static_cast<long double>(value);
    AppendFormat(out, QStringView(format), {&arg, 1}, kCellFormats);
    return out;
}

QString DisplayText(const QString& text, const QString& format) {
    if (format.isEmpty()) return text;
    const auto v = ParseNumber(text);
    // Blank cells end here too, since ParseNumber gives nothing for them; they stay blank instead
    // of showing a formatted zero.
    if (!v) return text;
    return FormatFloat(format, *v);
}

// ---- what an editor takes ----

QString ValidCharSet(const QString& list) {
    // A list without a comma gives one part and is already the set. With commas it counts as
    // separated only if no part is longer than one character; "ab,c" is taken literally, its comma
    // included.
    const QStringList parts = list.split(u',');
    if (parts.size() < 2) return list;
    bool singles = true;
    for (const QString& p : parts)
        if (p.size() > 1) singles = false;
    if (!singles) return list;
    QString set;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // Two empty parts in a row stand for a comma: "0,,,1" splits into "0", "", "", "1" and
        // gives the set "0,1". The extra step skips the second empty part so that it isn't counted
        // again. A single empty part, as after the last comma of "0,1,", adds nothing.
        if (!parts[i].isEmpty()) {
            set += parts[i];
        } else if (i + 1 < parts.size() && parts[i + 1].isEmpty()) {
            set += u','; // ",," names the comma itself
            ++i;
        }
    }
    return set;
}

Refusal CheckText(EditorType type, const EditorProps& props, const QString& text, QString* matched) {
    // Set before any return, so the caller's string is defined on every path; only a ComboList
    // match replaces it later.
    if (matched) *matched = text;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return Refusal::None;
    // The limit applies to every editor type and counts the text as typed, outer blanks included.
    if (props.MaxLength > 0 && text.size() > props.MaxLength) return Refusal::TooLong;
    switch (type) {
    case EditorType::Number:
        return IsWholeNumber(trimmed) ? Refusal::None : Refusal::NotWholeNumber;
    case EditorType::Float:
        return ParseNumber(trimmed) ? Refusal::None : Refusal::NotANumber;
    case EditorType::Spin: {
        if (!IsWholeNumber(trimmed)) return Refusal::NotWholeNumber;
        bool ok = false;
        // Read as 64 bits so that a value beyond int is compared with the limits instead of
        // wrapping into them. One too long even for that clears ok and is reported as out of
        // range.
        const qlonglong v = trimmed.toLongLong(&ok);
        if (!ok || v < props.SpinMin || v > props.SpinMax) return Refusal::OutOfRange;
        return Refusal::None;
    }
    case EditorType::ComboList: {
        // Without items there is nothing to match against, so any text is taken.
        if (props.Items.isEmpty()) return Refusal::None;
        for (const QString& item : props.Items) {
            if (item.trimmed().compare(trimmed, Qt::CaseInsensitive) == 0) {
                if (matched) *matched = item;
                return Refusal::None;
            }
        }
        return Refusal::NotInList;
    }
    case EditorType::ValidChars: {
        const QString set = ValidCharSet(props.ValidChars);
        for (QChar ch : text)
            if (ch != u' ' && !set.contains(ch)) return Refusal::BadCharacter;
        return Refusal::None;
    }
    default:
        return Refusal::None;
    }
}

QString RefusalTitle(Refusal r) {
    switch (r) {
    case Refusal::None:
        return QString();
    case Refusal::NotANumber:
        return QStringLiteral("Invalid Value Entered");
    case Refusal::NotWholeNumber:
        return QStringLiteral("Invalid Integer Entered");
    default:
        return QStringLiteral("Invalid Entry");
    }
}

// The limits and characters in the message come from props, so pass the same props that CheckText
// refused the text with.
QString RefusalText(Refusal r, const EditorProps& props) {
    switch (r) {
    case Refusal::None:
        return QString();
    case Refusal::NotANumber:
        return QStringLiteral("Enter a valid number");
    case Refusal::NotWholeNumber:
        return QStringLiteral("Enter a valid whole number");
    case Refusal::OutOfRange:
        return QStringLiteral("Enter a number from %1 to %2").arg(props.SpinMin).arg(props.SpinMax);
    case Refusal::TooLong:
        return QStringLiteral("Enter at most %1 characters").arg(props.MaxLength);
    case Refusal::NotInList:
        return QStringLiteral("Choose an entry of the list");
    case Refusal::BadCharacter:
        return QStringLiteral("Enter only the characters %1").arg(ValidCharSet(props.ValidChars));
    }
    return QString();
}

bool KeyAccepted(EditorType type, const EditorProps& props, const QString& keyFilter, QChar ch) {
    // Backspace, Tab, Enter and the like arrive as control characters; filtering them would stop
    // editing keys from working.
    if (ch.unicode() < 0x20 || ch.unicode() == 0x7f) return true;
    const bool digit = ch.isDigit() && ch.unicode() < 128;
    bool ok = true;
    switch (type) {
    case EditorType::Number:
    case EditorType::Spin:
        // Only the character is judged, not its place, so "1-2" can be typed; CheckText refuses it
        // once the text is complete.
        ok = digit || ch == u'-' || ch == u'+';
        break;
    case EditorType::Float:
        ok = digit || ch == u'-' || ch == u'+' || ch == formatSettings().DecimalSeparator || ch == u'e' ||
             ch == u'E' || ch == formatSettings().ThousandSeparator;
        break;
    case EditorType::ValidChars:
        ok = ValidCharSet(props.ValidChars).contains(ch);
        break;
    default:
        break;
    }
    // The filter is consulted only for a character the editor type already took, so it can narrow
    // the choice but never widen it.
    if (ok && !keyFilter.isEmpty()) ok = keyFilter.contains(ch);
    return ok;
}

// ---- navigation ----

NavResult NextCell(const GridShape& s, int row, int col, Move move, const NavOptions& o,
                   const std::function<bool(int, int)>& visible,
                   const std::function<bool(int, int)>& editable) {
    if (!s.hasDataCells()) {
        if (move == Move::Tab && !o.tabCells) return {NavResult::LeaveNext};
        if (move == Move::BackTab && !o.tabCells) return {NavResult::LeavePrev};
        return {};
    }
    const int r0 = s.firstDataRow(), r1 = s.rows - 1, c0 = s.firstDataCol(), c1 = s.lastDataCol();
    // A cell the cursor may stop on. editable is called only when skipReadOnly is set.
    auto ok = [&](int r, int c) { return visible(r, c) && (!o.skipReadOnly || editable(r, c)); };
    auto go = [](int r, int c) { return NavResult{NavResult::Goto, r, c}; };
    // Scans cells in reading order from (r, c) by step (+1 or -1), excluding the start.
    auto scan = [&](int r, int c, int step) -> std::optional<std::pair<int, int>> {
        // Ends because each step moves one cell on and the row finally leaves r0..r1. With data
        // columns 1 to 3, a step of +1 from (2, 3) makes the column 4, which wraps to (3, 1).
        for (;;) {
            c += step;
            if (c > c1) {
                c = c0;
                ++r;
            } else if (c < c0) {
                c = c1;
                --r;
            }
            if (r > r1 || r < r0) return std::nullopt;
            if (ok(r, c)) return std::make_pair(r, c);
        }
    };
    // Picks the column for a row about to be added, judged by an existing row: the first cell the
    // cursor may stop on, else the first visible one, else the first data column.
    auto firstCol = [&](int r) -> int {
        for (int c = c0; c <= c1; ++c)
            if (ok(r, c)) return c;
        for (int c = c0; c <= c1; ++c)
            if (visible(r, c)) return c;
        return c0;
    };

    const bool inside = row >= r0 && row <= r1 && col >= c0 && col <= c1;
    // From a fixed cell, or with no current cell, there is no position to move from, so the first
    // usable cell in reading order is taken, whatever the key, unless Tab leaves the grid.
    if (!inside) {
        if (move == Move::Tab && !o.tabCells) return {NavResult::LeaveNext};
        if (move == Move::BackTab && !o.tabCells) return {NavResult::LeavePrev};
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                if (ok(r, c)) return go(r, c);
        return {};
    }

    auto down = [&]() -> NavResult {
        // A new row is asked for only from the very last row. If rows remain below but none can be
        // entered, the cursor stays. The row returned, r1 + 1, does not exist until the caller has
        // added it.
        if (row == r1) {
            if (o.autoAddRow) return {NavResult::AddRow, r1 + 1, col};
            return {};
        }
        for (int r = row + 1; r <= r1; ++r)
            if (ok(r, col)) return go(r, col);
        return {};
    };

    switch (move) {
    case Move::Left:
        for (int c = col - 1; c >= c0; --c)
            if (ok(row, c)) return go(row, c);
        return {};
    case Move::Right:
        for (int c = col + 1; c <= c1; ++c)
            if (ok(row, c)) return go(row, c);
        return {};
    case Move::Up:
        for (int r = row - 1; r >= r0; --r)
            if (ok(r, col)) return go(r, col);
        return {};
    case Move::Down:
        return down();
    case Move::Home:
        // Finding the current row first means the cursor is already there, reported as Stay so
        // that the caller has nothing to do.
        for (int r = r0; r <= r1; ++r)
            if (ok(r, col)) return r == row ? NavResult{} : go(r, col);
        return {};
    case Move::End:
        for (int r = r1; r >= r0; --r)
            if (ok(r, col)) return r == row ? NavResult{} : go(r, col);
        return {};
    case Move::PageUp: {
        // A page size of zero or less counts as one row, so the key still moves. The target is
        // clamped to the data rows: from row 5 with pages of 10 and first data row 1 it is row 1.
        const int r = std::max(r0, row - std::max(1, o.pageRows));
        return r == row ? NavResult{} : go(r, col);
    }
    case Move::PageDown: {
        const int r = std::min(r1, row + std::max(1, o.pageRows));
        return r == row ? NavResult{} : go(r, col);
    }
    case Move::Tab: {
        if (!o.tabCells) return {NavResult::LeaveNext};
        if (const auto n = scan(row, col, 1)) return go(n->first, n->second);
        return o.tabLeavesAtEnd ? NavResult{NavResult::LeaveNext} : NavResult{};
    }
    case Move::BackTab: {
        if (!o.tabCells) return {NavResult::LeavePrev};
        if (const auto n = scan(row, col, -1)) return go(n->first, n->second);
        return o.tabLeavesAtEnd ? NavResult{NavResult::LeavePrev} : NavResult{};
    }
    case Move::Enter:
        if (o.enter == EnterAdvance::Down) return down();
        if (o.enter == EnterAdvance::Right) {
            // Runs on into the following rows, so Enter on the last usable cell of a row goes to
            // the first usable one further down; a row is added only when no such cell is left.
            if (const auto n = scan(row, col, 1)) return go(n->first, n->second);
            if (o.autoAddRow) return {NavResult::AddRow, r1 + 1, firstCol(r1)};
        }
        return {};
    }
    return {};
}

// ---- sorting ----

namespace {

// 0 blank, 1 number, 2 other text
int kindOf(QStringView t, double* v) {
    // The kinds double as sort ranks, so their numeric order matters: blank before number before
    // text. *v is written only for kind 1.
    if (t.trimmed().isEmpty()) return 0;
    if (const auto n = ParseNumber(t)) {
        *v = *n;
        return 1;
    }
    return 2;
}

} // namespace

int CompareCells(QStringView a, QStringView b, SortStyle style) {
    if (style == SortStyle::Numeric) {
        double va = 0, vb = 0;
        const int ka = kindOf(a, &va), kb = kindOf(b, &vb);
        // Different kinds are settled by rank alone, giving "" before "10" before "abc". Numbers
        // then compare by value, so "1,000" and "1000.0" are equal.
        if (ka != kb) return ka < kb ? -1 : 1;
        if (ka == 1) return va < vb ? -1 : va > vb ? 1 : 0;
        if (ka == 0) return 0;
        // The comparison's own result is passed on here, so callers should use only the sign, not
        // expect exactly -1 or 1.
        return QtPrivate::compareStrings(a, b, Qt::CaseInsensitive);
    }
    const int c =
        QtPrivate::compareStrings(a, b, style == SortStyle::Alpha ? Qt::CaseSensitive : Qt::CaseInsensitive);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

std::vector<int> SortOrder(int first, int last, const std::vector<SortKey>& keys,
                           const std::function<QStringView(int, int)>& cell) {
    std::vector<int> order;
    if (last < first) return order;
    const size_t n = size_t(last - first + 1);
    order.reserve(n);
    for (int r = first; r <= last; ++r)
        order.push_back(r);
    if (keys.empty()) return order;
    // Each key's cells are fetched once, and numbers read once, not once per comparison.
    struct KeyCells {
        std::vector<QStringView> text;
        std::vector<int> kind;
        std::vector<double> value;
    };
    // Holds views, not copies: the texts that cell returns must stay alive and unchanged until the
    // sort is done. Entries are indexed from zero, so with first = 5, row 7 is entry 2.
    std::vector<KeyCells> kc(keys.size());
    for (size_t k = 0; k < keys.size(); ++k) {
        kc[k].text.resize(n);
        for (size_t i = 0; i < n; ++i)
            kc[k].text[i] = cell(first + int(i), keys[k].col);
        // kind and value stay empty for text keys, so the comparison below must check the style
        // before it reads them.
        if (keys[k].style != SortStyle::Numeric) continue;
        kc[k].kind.resize(n);
        kc[k].value.resize(n);
        for (size_t i = 0; i < n; ++i)
            kc[k].kind[i] = kindOf(kc[k].text[i], &kc[k].value[i]);
    }
    std::stable_sort(order.begin(), order.end(), [&](int ra, int rb) {
        const size_t ia = size_t(ra - first), ib = size_t(rb - first);
        for (size_t k = 0; k < keys.size(); ++k) {
            const SortKey& key = keys[k];
            const KeyCells& cells = kc[k];
            int c;
            if (key.style == SortStyle::Numeric) {
                const int ka = cells.kind[ia], kb = cells.kind[ib];
                if (ka != kb) {
                    c = ka < kb ? -1 : 1;
                } else if (ka == 1) {
                    const double va = cells.value[ia], vb = cells.value[ib];
                    c = va < vb ? -1 : va > vb ? 1 : 0;
                } else if (ka == 2) {
                    c = CompareCells(cells.text[ia], cells.text[ib], SortStyle::AlphaNoCase);
                } else {
                    c = 0;
                }
            } else {
                c = CompareCells(cells.text[ia], cells.text[ib], key.style);
            }
            // Descending flips the test rather than reversing the finished list, so rows that tie
            // keep their order in both directions. It also puts blanks last in a numeric key.
            if (c != 0) return key.ascending ? c < 0 : c > 0;
        }
        // Equal rows must give false both ways round, as stable_sort requires of its comparison.
        return false;
    });
    return order;
}

// ---- paste ----

std::vector<QStringList> SplitPaste(const QString& text) {
    QString t = text;
    // Pairs go first; if a lone CR were replaced before them, each CR LF would become two line
    // ends and add an empty row.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(u'\r', u'\n');
    QStringList lines = t.split(u'\n');
    // Drops just one empty line, the one a final line end leaves: "a\n\n" still gives two rows.
    // Empty text gives no rows at all.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    std::vector<QStringList> out;
    out.reserve(size_t(lines.size()));
    // Empty cells are kept, so "a", two tabs and "b" make three cells and the columns stay
    // aligned. Rows may differ in length.
    for (const QString& l : lines)
        out.push_back(l.split(u'\t'));
    return out;
}

} // namespace platform::grid
