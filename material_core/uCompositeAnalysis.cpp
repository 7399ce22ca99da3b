/*
 * Blends component materials, weighted by whole percentages, into one analysis written to the
 * caller's record. A single contributing part is copied; several are folded one after another
 * through the old_ and new_ globals that getavg works on, and the balance is then computed as what
 * remains to 100. An expected loss goes in afterwards, and the components are reported through the
 * Log callback. The averaging and log values are shared globals, so two builds must not overlap,
 * and matlg has to be filled before each Log call.
 */
#include "uCompositeAnalysis.h"

#include "config/uDirectTuq.h"
#include "iAverage.h"
#include "iMatLog.h"
#include "messages/uShop.h"
#include "records/uDfpTuq.h"
#include "uGetAvg.h"
#include "util/uJxUtils.h"

namespace {

// Highest element position used in a record, counted from 1; element counts read from records are
// clamped to it before they drive a loop.
constexpr int MaxEl = 30;

// The balance element a component averages with: the plant's default for scrap chemistry or
// for a balance element that is not a plant element.
QString ComponentBal(const TCompositePart& P) {
    const TDirectTuq* dir = Shop.xDir;
    const QString bal = P.Mat->Bal().trimmed();
    // Without the plant record no element can be checked, so the component's own balance element
    // stands.
    if (!dir) return bal;
    if (P.Which == QLatin1String("c") || !dir->IsValidElement(bal)) return dir->Def_bal().trimmed();
    return bal;
}

// The elements of a component other than its balance element into a 1-based list.
int FillList(const TCompositePart& P, const QString& Bal, std::array<QString, MaxAvgElements>& ele,
             std::array<float, MaxAvgElements>& anal) {
    int n = 0;
    const int nel = qBound(0, int(P.Mat->Nel()), MaxEl);
    for (int k = 1; k <= nel && n < MaxAvgElements; ++k) {
        const QString e = P.Mat->Elmt(k);
        // The balance element is left out because its value travels separately in old_balan or
        // new_balan. Fe, C and Si with balance Fe give n = 2, with C at index 0 and Si at index 1.
        if (IsSameText(e.trimmed(), Bal)) continue;
        ele[size_t(n)] = e.trimmed();
        anal[size_t(n)] = P.Mat->Anal(k);
        ++n;
    }
    return n;
}

// Tells entries that do not count toward the 100 percent from real elements. Letter case and one
// trailing star are ignored for the fixed names, so "LM*" matches "lm"; IsComplx gets the name as
// it stands.
bool IsPseudo(const QString& e) {
    QString t = e.trimmed().toLower();
    if (t.endsWith(QLatin1Char('*'))) t.chop(1);
    static const QStringList fixed = {"lm", "den", "oil", "h2o", "h20", "ai", "o2", "oeach",
                                      "opt1", "opt2", "opt3", "opt4"};
    return fixed.contains(t) || DfpDatTuqs.IsComplx(e);
}

// Puts Value under the loss element Names[i] found in the result, else appends the first that
// is a plant element. True when placed.
bool PlaceLoss(TFenroTuq& R, const QStringList& Names, float Value) {
    for (const QString& n : Names) {
        const int idx = R.ElmtIdx(n);
        if (idx > 0) {
            // An existing entry is overwritten, not added to.
            R.SetAnal(idx, Value);
            return true;
        }
    }
    const TDirectTuq* dir = Shop.xDir;
    if (!dir) return false;
    for (const QString& n : Names) {
        QString stored;
        if (!dir->IsValidElement(n, stored)) continue;
        int nel = qBound(0, int(R.Nel()), MaxEl);
        // With 12 elements the loss goes to position 13 and the count becomes 13; the count never
        // passes 30.
        int pos = nel < MaxEl ? nel + 1 : MaxEl;
        R.SetElmt(pos, stored.trimmed());
        R.SetAnal(pos, Value);
        if (nel < MaxEl) R.SetNel(quint16(nel + 1));
        return true;
    }
    return false;
}

// Notes in the second comment line which file, name and lot a copied analysis came from. The line
// is padded to 50 characters so that the fixed columns exist, and it stays unchanged when there is
// already text in the 25 columns from column 23.
void Stamp(TFenroTuq& R, const TCompositePart& P) {
    QString c = R.Coment(2).leftJustified(50, QLatin1Char(' '));
    if (!c.mid(23, 25).trimmed().isEmpty()) return;
    QString tag;
    if (P.Which == QLatin1String("c")) tag = "Schem>";
    else if (P.Which == QLatin1String("m")) tag = "Fenro>";
    else if (P.Which == QLatin1String("a")) tag = "M Avg>";
    else if (P.Which == QLatin1String("s")) tag = "Scrap>";
    else if (P.Which == QLatin1String("v")) tag = "S Avg>";
    else return;
    c.replace(23, 6, tag);
    // Name and lot are padded or cut to exactly 10 characters, so each replacement keeps the
    // line's length: tag in columns 23 to 28, name in 29 to 38, lot in 40 to 49, counted from 0.
    c.replace(29, 10, P.Name.leftJustified(10, QLatin1Char(' '), true));
    c.replace(40, 10, P.Lot.leftJustified(10, QLatin1Char(' '), true));
    R.SetComent(2, c);
}

} // namespace

// Rows of 30 and 25 give Total 55 and ParentPct 45. A row without a name, or whose text is not a
// whole number, adds nothing. Above 100 the result is False and ParentPct keeps its old value; at
// 0 it is also False, but ParentPct becomes 100.
bool calc_pct(const std::vector<TCompositeRow>& Rows, int& Total, int& ParentPct) {
    Total = 0;
    for (const TCompositeRow& r : Rows) {
        if (r.Name.trimmed().isEmpty()) continue;
        bool ok = false;
        const int p = r.PctText.trimmed().toInt(&ok);
        if (ok) Total += p;
    }
    if (Total > 100) return false;
    ParentPct = 100 - Total;
    return Total > 0;
}

TCompositeResult BuildCompositeAnalysis(TFenroTuq& Result, const QString& ParentBal,
                                        const std::vector<TCompositePart>& Parts, int RowsTotal,
                                        float ExpectedLoss, const std::function<void(int)>& Log) {
    TCompositeResult out;
    std::vector<TCompositePart> parts;
    // Parts without a record or a positive percentage drop out here, and the number left decides
    // between copying and averaging. One component at 100 with the parent at 0 is therefore a
    // plain copy.
    for (const TCompositePart& p : Parts)
        if (p.Mat && p.Pct > 0) parts.push_back(p);
    if (parts.empty()) return out;
    out.Built = true;

    if (parts.size() == 1) {
        const TCompositePart& p = parts.front();
        const TFenroTuq comp = *p.Mat; // the component may be the result itself
        // Clears values beyond the component's last element too; the copy above must come first,
        // or this could wipe the source.
        for (int k = 1; k <= MaxEl; ++k) Result.SetAnal(k, 0);
        const int n = qBound(0, int(comp.Nel()), MaxEl);
        for (int k = 1; k <= n; ++k) {
            Result.SetElmt(k, comp.Elmt(k));
            Result.SetAnal(k, comp.Anal(k));
        }
        // The count only grows: a result with 12 elements and a component with 8 keeps 12, the
        // last four at 0.
        if (Result.Nel() < n) Result.SetNel(quint16(n));
        Result.SetBal(ComponentBal(p));
        Result.SetBalan(comp.Balan());
    } else {
        // The first part seeds the old side. With parts of 50, 30 and 20, the first pass merges 50
        // with 30 and the second merges that outcome with 20.
        const TCompositePart& first = parts.front();
        old_ele.fill(QString());
        old_anal.fill(0);
        old_bal = ComponentBal(first);
        old_balan = first.Mat->Balan();
        old_nel = FillList(first, old_bal, old_ele, old_anal);
        old_weight = float(first.Pct);
        for (size_t i = 1; i < parts.size(); ++i) {
            const TCompositePart& p = parts[i];
            new_ele.fill(QString());
            new_anal.fill(0);
            new_bal = ComponentBal(p);
            new_balan = p.Mat->Balan();
            new_nel = FillList(p, new_bal, new_ele, new_anal);
            new_weight = float(p.Pct);
            getavg();
            // The averaged list and weight go on; the old balance is the one getavg left, the
            // averaged value of this contributor's balance element (its own value would give the
            // whole accumulated weight its balance).
            old_ele = new_ele;
            old_anal = new_anal;
            old_nel = new_nel;
            old_weight = new_weight;
            old_bal = new_bal;
            // Stays 0 when the averaged list does not contain the balance element.
            old_balan = 0;
            for (int k = 1; k <= new_nel; ++k)
                if (IsSameText(new_ele[size_t(k - 1)], new_bal)) old_balan = new_anal[size_t(k - 1)];
        }
        // Taken before SetBal below replaces it, so the log entry carries the balance element the
        // record had until now.
        matlg.old_acct = Result.Bal();
        if (Log) Log(24);
        // At 100 the rows leave the parent no share, so its own figures are cleared, including
        // those past the last averaged element.
        if (RowsTotal == 100)
            for (int k = 1; k <= MaxEl; ++k) Result.SetAnal(k, 0);
        const int n = qBound(0, old_nel, MaxEl);
        for (int k = 1; k <= n; ++k) {
            Result.SetElmt(k, old_ele[size_t(k - 1)]);
            Result.SetAnal(k, old_anal[size_t(k - 1)]);
        }
        Result.SetNel(quint16(n));
        Result.SetBal(ParentBal);
        float sum = 0;
        for (int k = 1; k <= n; ++k) {
            const QString e = Result.Elmt(k);
            // Only plant elements other than the balance add to the sum: if they come to 35.5, the
            // balance is 64.5.
            if (IsSameText(e.trimmed(), ParentBal.trimmed()) || IsPseudo(e)) continue;
            if (Shop.xDir && !Shop.xDir->IsValidElement(e.trimmed())) continue;
            sum += Result.Anal(k);
        }
        float balan = 100.0f - sum;
        if (balan < 0) {
            // A sum of 100.3 would give -0.3; the balance is stored as 0 and the caller learns of
            // it through this flag.
            out.NegativeBalance = true;
            balan = 0;
        }
        Result.SetBalan(balan);
    }

    // Expected loss: oil, else water. Water is "h20" as the plants list it; "h2o" only in a
    // plant whose list lacks "h20".
    if (ExpectedLoss > 0) {
        // Placed after the balance is settled, so the loss does not lower it.
        if (!PlaceLoss(Result, {QStringLiteral("oil")}, ExpectedLoss)) {
            const bool h20 = Shop.xDir && Shop.xDir->IsValidElement(QStringLiteral("h20"));
            if (h20)
                PlaceLoss(Result, {QStringLiteral("h20")}, ExpectedLoss);
            else
                PlaceLoss(Result, {QStringLiteral("h2o"), QStringLiteral("h20")}, ExpectedLoss);
        }
    }
    // Only a copied analysis has a single source that can be named.
    if (parts.size() == 1) Stamp(Result, parts.front());

    for (const TCompositePart& p : parts) {
        // The parent is not a component drawn from a file, so it gets no log entry.
        if (p.IsParent) continue;
        matlg.old_name = p.Name;
        matlg.old_po = p.Lot;
        matlg.old_caller = p.Which;
        matlg.hold_pct = float(p.Pct);
        // With a blank sZynLicNo the matlg fields are still filled, but nothing is logged for the
        // component.
        if (Log && !matlg.sZynLicNo.trimmed().isEmpty()) Log(9);
    }
    return out;
}
