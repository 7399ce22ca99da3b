#include "uGradeSave.h"

#include "platform/FormatSettings.h"
#include "records/uGrdDatTuq.h"
#include "uGradeLog.h"
#include "util/uJxUtils.h"

namespace gradesave {

namespace {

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

QString letterOf(const QString& stage) {
    if (stage == QLatin1String("int")) return QStringLiteral("i");
    if (stage == QLatin1String("tap")) return QStringLiteral("f");
    return QStringLiteral("c");
}

int tran(int code) {
    return 90000 + code;
}

} // namespace

QString NumberText(float value, int decimals) {
    const QString pattern =
        decimals == 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(decimals, QLatin1Char('0'));
    return platform::FormatFloatPattern(pattern, value);
}

float CellNumber(const QString& text) {
    return float(StrToFloatDef(text.trimmed(), 0));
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
        if (NumberText(old, decimals) == NumberText(now, decimals)) return;
        LogGradeValues(tran(code), L, old, now);
        (g.*set)(now);
        modified = true;
    };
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
        const QString oldWord = oldLetter != QLatin1String("n") ? words.vcYes : words.vcNo;
        const QString now = cell(cells, 9, 1);
        if (oldWord != now) {
            const QString newLetter = now == words.vcNo ? QStringLiteral("n") : QStringLiteral("y");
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
    TGrdDatTuq old = g;
    old.SetMorT(stage);
    const QString L = letterOf(stage);
    const int na = TGrdDatTuq::Bounded(old.Na(), TGrdDatTuq::MaxAims);
    bool logged = false;
    int p = 0;
    for (int r = 1; r <= rowsOf(cells); ++r) {
        const bool stored = r <= na;
        const QString el = stored ? TrimRight(old.El(r)) : TrimRight(cell(cells, r, 2));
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
        void (TGrdDatTuq::*setters[4])(int, float) = {&TGrdDatTuq::Set_Amin, &TGrdDatTuq::Set_Amax,
                                                      &TGrdDatTuq::Set_Rec, &TGrdDatTuq::Set_Con};
        for (int k = 0; k < 4; ++k) {
            const QString t = cell(cells, r, 3 + k).trimmed();
            const float now = k == 0 && t == QLatin1String("*") ? StarMin : CellNumber(t);
            if (before[k] != now) {
                LogGradeElementValues(tran(11 + k), L, el, before[k], now);
                logged = true;
            }
            (g.*setters[k])(p, now);
        }
    }
    g.SetNa(p);
    return logged;
}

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

} // namespace gradesave
