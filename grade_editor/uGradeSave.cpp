/*
 * Writes the texts of one grid tab, or of one grade's row, back into a grade record and logs the
 * differences on the way. The list tabs keep a copy of the record first, then walk the grid from
 * row 1, comparing row r with line r of the copy while writing to a separate, denser line number
 * in the record; the line count is set last. The record changes in memory only. The whole-grade
 * tab and the one-row tabs use the same log codes and decimals for a field, so a change to one has
 * to be made in the other too.
 */
#include "uGradeSave.h"

#include "platform/FormatSettings.h"
#include "records/uGrdDatTuq.h"
#include "records/uGrdPtrTuq.h"
#include "uGradeLog.h"
#include "util/uJxUtils.h"

namespace gradesave {

namespace {

// What a lone * in the minimum column of an aim is stored as. CellNumber would read the star as 0,
// so a value just below zero keeps the two apart.
constexpr float StarMin = -0.00001f;

QString cell(const TCellTable& t, int row, int col) {
    if (row < 0 || size_t(row) >= t.size()) return QString();
    const QStringList& r = t[size_t(row)];
    return col >= 0 && col < r.size() ? r[col] : QString();
}

int rowsOf(const TCellTable& t) {
    return t.empty() ? 0 : int(t.size()) - 1;
}

bool delOf(const std::vector<bool>& del, int row) {
    return row >= 0 && size_t(row) < del.size() && del[size_t(row)];
}

// The stage letter of a log line: int gives i, tap gives f, and anything else, mix included, gives
// c. gradesweep::StageLetter has the same mapping, so both must stay in step.
QString letterOf(const QString& stage) {
    if (stage == QLatin1String("int")) return QStringLiteral("i");
    if (stage == QLatin1String("tap")) return QStringLiteral("f");
    return QStringLiteral("c");
}

int tran(int code) {
    return 90000 + code;
}

} // namespace

// 0 decimals gives the pattern 0, and 2 gives 0.00. Values with the same text count as equal: with
// 2 decimals 1.501 and 1.504 both become 1.50, and no change is logged.
QString NumberText(float value, int decimals) {
    const QString pattern =
        decimals == 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(decimals, QLatin1Char('0'));
    return platform::FormatFloatPattern(pattern, value);
}

float CellNumber(const QString& text) {
    return float(StrToFloatDef(text.trimmed(), 0));
}

// A blank site word is left out of the test; otherwise a blank cell would match it and be taken
// for an answer. The fixed forms are accepted whatever the site words are, and yes is tested
// before no.
QString MalloyLetter(const QString& cell, const TSiteWords& words) {
    const QString v = cell.trimmed();
    const auto is = [&v](const QString& word, const char* letter, const char* shown) {
        return (!word.trimmed().isEmpty() && v.compare(word.trimmed(), Qt::CaseInsensitive) == 0) ||
               v.compare(QLatin1String(letter), Qt::CaseInsensitive) == 0 ||
               v.compare(QLatin1String(shown), Qt::CaseInsensitive) == 0;
    };
    if (is(words.vcYes, "Y", "Y-es")) return QStringLiteral("y");
    if (is(words.vcNo, "N", "N-o")) return QStringLiteral("n");
    return QString();
}

bool SaveGeneral(TGrdDatTuq& g, const TCellTable& cells, bool altName, const TSiteWords& words) {
    const QString L = QStringLiteral("c");
    bool modified = false;
    const auto text = [&](int row, int code, QString (TGrdDatTuq::*get)() const,
                          void (TGrdDatTuq::*set)(const QString&)) {
        const QString old = (g.*get)().trimmed();
        const QString now = cell(cells, row, 1);
        if (old == now) return;
        LogGradeChange(tran(code), L, old, now);
        (g.*set)(now);
        modified = true;
    };
    const auto number = [&](int row, int code, int decimals, float (TGrdDatTuq::*get)() const,
                            void (TGrdDatTuq::*set)(float)) {
        const float old = (g.*get)();
        const float now = CellNumber(cell(cells, row, 1));
        // The setter runs only when the formatted texts differ. A stored 12.3449 that the grid
        // shows as 12.34 therefore keeps its extra digits as long as the user leaves the cell
        // alone.
        if (NumberText(old, decimals) == NumberText(now, decimals)) return;
        LogGradeValues(tran(code), L, old, now);
        (g.*set)(now);
        modified = true;
    };
    // The first number is the fixed grid row, the second the log code: row 5 with code 30 logs as
    // 90030. With altName row 2 belongs to the other name field and logs as 90060.
    text(1, 1, &TGrdDatTuq::Gcode, &TGrdDatTuq::SetGcode);
    if (altName)
        text(2, 60, &TGrdDatTuq::Vesk_Grade_Name, &TGrdDatTuq::SetVesk_Grade_Name);
    else
        text(2, 2, &TGrdDatTuq::Grname, &TGrdDatTuq::SetGrname);
    number(3, 3, 0, &TGrdDatTuq::Stdhs, &TGrdDatTuq::SetStdhs);
    number(4, 4, 5, &TGrdDatTuq::Stdc, &TGrdDatTuq::SetStdc);
    number(5, 30, 2, &TGrdDatTuq::Charge_Var, &TGrdDatTuq::SetCharge_Var);
    number(6, 5, 2, &TGrdDatTuq::Stdy, &TGrdDatTuq::SetStdy);
    number(7, 6, 5, &TGrdDatTuq::Grv, &TGrdDatTuq::SetGrv);
    text(8, 7, &TGrdDatTuq::Gg, &TGrdDatTuq::SetGg);
    {
        const QString oldLetter = g.Malloy();
        const QString newLetter = MalloyLetter(cell(cells, 9, 1), words);
        // A stored letter other than n counts as yes, blank included. A blank letter with a yes
        // cell is thus no change, while a no cell turns it into n.
        if (!newLetter.isEmpty() && (oldLetter != QLatin1String("n") ? QStringLiteral("y") : QStringLiteral("n")) != newLetter) {
            LogGradeChange(tran(8), L, oldLetter, newLetter);
            g.SetMalloy(newLetter);
            modified = true;
        }
    }
    number(10, 29, 2, &TGrdDatTuq::Grd_Def_Weight, &TGrdDatTuq::SetGrd_Def_Weight);
    text(11, 10, &TGrdDatTuq::Grd_Acct, &TGrdDatTuq::SetGrd_Acct);
    text(12, 9, &TGrdDatTuq::Balel, &TGrdDatTuq::SetBalel);
    return modified;
}

// All MaxLines lines are rewritten, the unused ones with a single blank, so that no old text
// remains below a shorter comment. The count is the last row with text: text in rows 1 and 4 gives
// 4, and the blank rows 2 and 3 stay as lines between.
bool SaveComments(TGrdDatTuq& g, const QString& stage, const TCellTable& cells) {
    g.SetMorT(stage);
    int last = 0;
    for (int r = 1; r <= TGrdDatTuq::MaxLines; ++r) {
        const QString t = cell(cells, r, 1);
        if (t.trimmed().isEmpty()) {
            g.Set_Line(r, QStringLiteral(" "));
        } else {
            g.Set_Line(r, t);
            last = r;
        }
    }
    g.SetNl(last);
    return true;
}

bool SaveAims(TGrdDatTuq& g, const QString& stage, const TCellTable& cells, const std::vector<bool>& del) {
    g.SetMorT(stage);
    // The copy has to be made before the first Set_ call: once lines move up, g no longer holds
    // the values that later rows are compared with.
    TGrdDatTuq old = g;
    old.SetMorT(stage);
    const QString L = letterOf(stage);
    const int na = TGrdDatTuq::Bounded(old.Na(), TGrdDatTuq::MaxAims);
    bool logged = false;
    int p = 0;
    const int rows = rowsOf(cells);
    for (int r = 1; r <= rows; ++r) {
        bool stored = r <= na;
        const QString shown = TrimRight(cell(cells, r, 2));
        if (stored && !shown.trimmed().isEmpty() && shown.trimmed().compare(old.El(r).trimmed(), Qt::CaseInsensitive) != 0) {
            // The row shows another element than line r (aims retrieved into the grid): line r
            // is dropped and the row is a new line.
            LogGradeText(tran(90), L, TrimRight(old.El(r)));
            logged = true;
            stored = false;
        }
        // A stored row whose element cell is blank keeps the element of the record; only a new row
        // takes its element from the grid.
        const QString el = stored ? TrimRight(old.El(r)) : shown;
        if (delOf(del, r)) {
            if (!el.trimmed().isEmpty() || stored) {
                LogGradeText(tran(90), L, el);
                logged = true;
            }
            continue;
        }
        if (el.trimmed().isEmpty()) continue;
        if (p >= TGrdDatTuq::MaxAims) break;
        ++p;
        g.Set_El(p, el);
        if (!stored) {
            LogGradeText(tran(80), L, el);
            logged = true;
        }
        const float before[4] = {stored ? old.Amin(r) : 0.f, stored ? old.Amax(r) : 0.f,
                                 stored ? old.Rec(r) : 0.f, stored ? old.Con(r) : 0.f};
        for (int k = 0; k < 4; ++k) {
            const QString t = cell(cells, r, 3 + k).trimmed();
            const float now = k == 0 && t == QLatin1String("*") ? StarMin : CellNumber(t);
            // The aims are compared as floats and not through NumberText, so a difference beyond
            // the shown decimals counts as well. k runs over min, max, rec and con, which log as
            // 90011 to 90014.
            if (before[k] != now) {
                LogGradeElementValues(tran(11 + k), L, el, before[k], now);
                logged = true;
            }
            // The values are written even when they are equal, because line p may still hold those
            // of an aim that was dropped or moved.
            switch (k) {
            case 0:
                g.Set_Amin(p, now);
                break;
            case 1:
                g.Set_Amax(p, now);
                break;
            case 2:
                g.Set_Rec(p, now);
                break;
            default:
                g.Set_Con(p, now);
                break;
            }
        }
    }
    // Lines below the grid's last row (a retrieval with fewer aims) are dropped too.
    for (int r = rows + 1; r <= na; ++r) {
        if (old.El(r).trimmed().isEmpty()) continue;
        LogGradeText(tran(90), L, TrimRight(old.El(r)));
        logged = true;
    }
    g.SetNa(p);
    return logged;
}

// Works like SaveAims, with old line r against grid row r and p as the write position. The room
// depends on the stage: mix has its own bound, the other stages share MaxRestrictions, and the
// stored count is limited to it before it is used as an index.
bool SaveRestrictions(TGrdDatTuq& g, const QString& stage, const TCellTable& cells,
                      const std::vector<bool>& del) {
    g.SetMorT(stage);
    TGrdDatTuq old = g;
    old.SetMorT(stage);
    const QString L = letterOf(stage);
    const bool charge = stage == QLatin1String("mix");
    const int bound = charge ? TGrdDatTuq::MaxChargeRestrictions : TGrdDatTuq::MaxRestrictions;
    const int nr = TGrdDatTuq::Bounded(old.Nr(), bound);
    bool logged = false;
    int p = 0;
    for (int r = 1; r <= rowsOf(cells); ++r) {
        const QString type = cell(cells, r, 2).trimmed().toLower();
        const QString name = cell(cells, r, 4);
        if (delOf(del, r)) {
            if (r <= nr || !name.trimmed().isEmpty()) {
                LogGradeChange(tran(91), L, type, name);
                logged = true;
            }
            continue;
        }
        if (type.isEmpty() || name.trimmed().isEmpty()) continue;
        if (p >= bound) break;
        const bool stored = r <= nr;
        if (!stored) {
            LogGradeChange(tran(81), L, type, name);
            logged = true;
        }
        ++p;
        if (stored && old.Rmat(r).trimmed() != name) {
            LogGradeRename(tran(16), L, type, old.Rmat(r).trimmed(), name);
            logged = true;
        }
        g.Set_Rmat(p, name);
        g.Set_Rcode(p, type);
        const QString oldPolb = stored ? old.Polb(r) : QString();
        const float oldMax = stored ? old.Rmax(r) : 0.f;
        const float oldMin = stored ? old.Rmin(r) : 0.f;
        // Which types may carry a control and limits: for mix all but f, for the other stages only
        // m. A type v row therefore keeps its limits under mix and loses them under int.
        const bool limits = charge ? type != QLatin1String("f") : type == QLatin1String("m");
        QString polb = oldPolb;
        float rmax = oldMax;
        float rmin = oldMin;
        if (limits) {
            const QString ctrl = cell(cells, r, 7);
            if (ctrl != oldPolb) {
                LogGradeCtrlChange(tran(19), L, type, oldPolb, ctrl, name);
                polb = ctrl;
                logged = true;
            }
            const QString maxText = cell(cells, r, 6);
            if (NumberText(oldMax, 2) != NumberText(CellNumber(maxText), 2)) {
                rmax = CellNumber(maxText);
                LogGradeLimit(tran(18), L, type, oldMax, rmax, name);
                logged = true;
            }
            const QString minText = cell(cells, r, 5);
            if (NumberText(oldMin, 2) != NumberText(CellNumber(minText), 2)) {
                rmin = CellNumber(minText);
                LogGradeLimit(tran(17), L, type, oldMin, rmin, name);
                logged = true;
            }
        } else {
            if (!oldPolb.trimmed().isEmpty()) {
                LogGradeCtrlChange(tran(19), L, type, oldPolb, QStringLiteral(" "), name);
                polb = QStringLiteral(" ");
                logged = true;
            }
            if (oldMax != 0) {
                LogGradeLimit(tran(18), L, type, oldMax, 0, name);
                rmax = 0;
                logged = true;
            }
            if (oldMin != 0) {
                LogGradeLimit(tran(17), L, type, oldMin, 0, name);
                rmin = 0;
                logged = true;
            }
        }
        g.Set_Polb(p, polb);
        g.Set_Rmax(p, rmax);
        g.Set_Rmin(p, rmin);
    }
    g.SetNr(p);
    return logged;
}

// The specifications are kept under mix and log with the letter s. No Del marks are passed in:
// emptying the element cell of a stored row removes the line, whereas the same blank cell in
// SaveAims keeps it.
bool SaveCompanySpecs(TGrdDatTuq& g, const TCellTable& cells) {
    const QString L = QStringLiteral("s");
    g.SetMorT(QStringLiteral("mix"));
    const TGrdDatTuq old = g;
    const int nspc = TGrdDatTuq::Bounded(old.Nspc(), TGrdDatTuq::MaxAims);
    bool modified = false;
    int k = 0;
    const int rows = rowsOf(cells);
    for (int r = 1; r <= rows; ++r) {
        bool stored = r <= nspc;
        const QString cellEl = cell(cells, r, 1);
        if (stored && !cellEl.trimmed().isEmpty() &&
            cellEl.trimmed().compare(old.Sel(r).trimmed(), Qt::CaseInsensitive) != 0) {
            // Another element than line r's in its row (aims retrieved into the grid): line r
            // is dropped and the row is a new line.
            LogGradeText(tran(92), L, old.Sel(r).trimmed());
            modified = true;
            stored = false;
        }
        if (cellEl.trimmed().isEmpty()) {
            if (stored) {
                LogGradeText(tran(92), L, old.Sel(r).trimmed());
                modified = true;
            }
            continue;
        }
        if (k >= TGrdDatTuq::MaxAims) break;
        ++k;
        QString el;
        if (!stored) {
            el = cellEl;
            LogGradeText(tran(82), L, el.trimmed());
            modified = true;
        } else {
            el = old.Sel(r);
        }
        g.SetSel(k, el);
        const float before[3] = {stored ? old.Smin(r) : 0.f, stored ? old.Smax(r) : 0.f,
                                 stored ? old.Saim(r) : 0.f};
        for (int c = 0; c < 3; ++c) {
            const float now = CellNumber(cell(cells, r, 2 + c));
            // The five-decimal text decides about the log line only; the cell's number goes into
            // the record either way. c runs over min, max and aim, logged as 90020 to 90022.
            if (NumberText(before[c], 5) != NumberText(now, 5)) {
                LogGradeElementValues(tran(20 + c), L, el.trimmed(), before[c], now);
                modified = true;
            }
            if (c == 0)
                g.SetSmin(k, now);
            else if (c == 1)
                g.SetSmax(k, now);
            else
                g.SetSaim(k, now);
        }
    }
    // Lines below the grid's last row (a retrieval with fewer aims) are dropped too.
    for (int r = rows + 1; r <= nspc; ++r) {
        if (old.Sel(r).trimmed().isEmpty()) continue;
        LogGradeText(tran(92), L, old.Sel(r).trimmed());
        modified = true;
    }
    g.SetNspc(k);
    return modified;
}

bool SaveScrap(TGrdDatTuq& g, const TCellTable& cells) {
    const QString L = QStringLiteral("c");
    g.SetMorT(QStringLiteral("mix"));
    const TGrdDatTuq old = g;
    const int n = TGrdDatTuq::Bounded(old.No_Scraps(), TGrdDatTuq::MaxScraps);
    g.SetNo_Scraps(0);
    bool modified = false;
    int k = 0;
    for (int r = 1; r <= rowsOf(cells); ++r) {
        const bool stored = r <= n;
        const QString name = cell(cells, r, 1);
        if (name.trimmed().isEmpty()) {
            if (stored) {
                LogGradeText(tran(89), L, old.Scrap_Name(r).trimmed());
                modified = true;
            }
            continue;
        }
        if (k >= TGrdDatTuq::MaxScraps) break;
        ++k;
        const QString oldName = stored ? old.Scrap_Name(r).trimmed() : QString();
        if (oldName != name) {
            LogGradeChange(tran(31), L, oldName, name);
            modified = true;
        }
        const QString oldClass = stored ? old.Scrap_Class(r) : QString();
        const QString cls = cell(cells, r, 2);
        if (oldClass.trimmed() != cls) {
            LogGradeChange(tran(32), L, oldClass, cls);
            modified = true;
        }
        const float oldPct = stored ? old.Scrap_Pct(r) : 0.f;
        const float pct = CellNumber(cell(cells, r, 3));
        if (NumberText(oldPct, 2) != NumberText(pct, 2)) {
            LogGradeValues(tran(33), L, oldPct, pct);
            modified = true;
        }
        const qint32 oldDays = stored ? old.Scrap_Days(r) : 0;
        // Days are whole numbers and the cast cuts the fraction off, so 2.7 becomes 2 before it is
        // compared.
        const qint32 days = qint32(CellNumber(cell(cells, r, 4)));
        if (oldDays != days) {
            LogGradeValues(tran(34), L, float(oldDays), float(days));
            modified = true;
        }
        g.SetScrap_Name(k, name);
        g.SetScrap_Class(k, cls);
        g.SetScrap_Pct(k, pct);
        g.SetScrap_Days(k, days);
    }
    g.SetNo_Scraps(k);
    return modified;
}

namespace {

bool changeText(TGrdDatTuq& g, int code, const QString& now, QString (TGrdDatTuq::*get)() const,
                void (TGrdDatTuq::*set)(const QString&)) {
    const QString old = (g.*get)().trimmed();
    if (old == now) return false;
    LogGradeChange(tran(code), QStringLiteral("c"), old, now);
    (g.*set)(now);
    return true;
}

bool changeNumber(TGrdDatTuq& g, int code, int decimals, const QString& text, float (TGrdDatTuq::*get)() const,
                  void (TGrdDatTuq::*set)(float)) {
    const float old = (g.*get)();
    const float now = CellNumber(text);
    if (NumberText(old, decimals) == NumberText(now, decimals)) return false;
    LogGradeValues(tran(code), QStringLiteral("c"), old, now);
    (g.*set)(now);
    return true;
}

bool changeMalloy(TGrdDatTuq& g, const QString& now, const TSiteWords& words) {
    const QString oldLetter = g.Malloy();
    const QString newLetter = MalloyLetter(now, words);
    if (newLetter.isEmpty() || (oldLetter != QLatin1String("n") ? QStringLiteral("y") : QStringLiteral("n")) == newLetter)
        return false;
    LogGradeChange(tran(8), QStringLiteral("c"), oldLetter, newLetter);
    g.SetMalloy(newLetter);
    return true;
}

} // namespace

bool SaveCodeNameRow(TGrdDatTuq& g, const QStringList& row, const QString& request, bool altName) {
    const QString c3 = row.value(3);
    const QString c4 = row.value(4);
    bool m = false;
    if (request == QLatin1String("n")) {
        // The |= runs each call even when an earlier one already returned true; with || the fields
        // after the first change would not be saved.
        m |= changeText(g, 1, c3, &TGrdDatTuq::Gcode, &TGrdDatTuq::SetGcode);
        if (altName)
            m |= changeText(g, 60, c4, &TGrdDatTuq::Vesk_Grade_Name, &TGrdDatTuq::SetVesk_Grade_Name);
        else
            m |= changeText(g, 2, c4, &TGrdDatTuq::Grname, &TGrdDatTuq::SetGrname);
    } else {
        m |= changeNumber(g, 29, 2, c3, &TGrdDatTuq::Grd_Def_Weight, &TGrdDatTuq::SetGrd_Def_Weight);
        m |= changeNumber(g, 30, 2, c4, &TGrdDatTuq::Charge_Var, &TGrdDatTuq::SetCharge_Var);
    }
    return m;
}

bool SaveFunctionRow(TGrdDatTuq& g, const QStringList& row, const QString& request, const TSiteWords& words) {
    bool m = false;
    if (request == QLatin1String("1")) {
        m |= changeText(g, 9, row.value(3), &TGrdDatTuq::Balel, &TGrdDatTuq::SetBalel);
        m |= changeNumber(g, 3, 0, row.value(4), &TGrdDatTuq::Stdhs, &TGrdDatTuq::SetStdhs);
        m |= changeText(g, 7, row.value(5), &TGrdDatTuq::Gg, &TGrdDatTuq::SetGg);
        m |= changeMalloy(g, row.value(6), words);
    } else {
        m |= changeNumber(g, 4, 5, row.value(3), &TGrdDatTuq::Stdc, &TGrdDatTuq::SetStdc);
        m |= changeNumber(g, 6, 5, row.value(4), &TGrdDatTuq::Grv, &TGrdDatTuq::SetGrv);
        m |= changeNumber(g, 5, 2, row.value(5), &TGrdDatTuq::Stdy, &TGrdDatTuq::SetStdy);
        m |= changeText(g, 10, row.value(6), &TGrdDatTuq::Grd_Acct, &TGrdDatTuq::SetGrd_Acct);
    }
    return m;
}

// Marks the grade and keeps its data; the sweep's Qualifies passes over a grade with this flag.
// The pointer entry loses its code and name as well. entry may be null, and then only the record
// is marked.
void DeleteGrade(TGrdDatTuq& g, TGrdPtrTuq* entry) {
    g.SetGrd_Rec_flag(QStringLiteral("y"));
    if (entry) {
        entry->Setgrd_del_flag(QStringLiteral("y"));
        entry->Setgrd_ptr_code(QString());
        entry->Setgrd_ptr_name(QString());
    }
    LogGradeText(tran(99), QStringLiteral(" "), QString());
}

} // namespace gradesave
