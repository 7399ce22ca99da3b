#include "uDfpCmp.h"

#include "config/uDirectTuq.h"
#include "records/uDfpTuq.h"
#include "util/uJxUtils.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <array>
#include <vector>

void GtRest(float A, float B, const QString& Op, float& R) {
    R = 0;
    const QString op = Op.trimmed();
    if (op == QLatin1String("+"))
        R = A + B;
    else if (op == QLatin1String("-"))
        R = A - B;
    else if (op == QLatin1String("*"))
        R = A * B;
    else if (op == QLatin1String("/") && B > 0.0f)
        R = A / B;
}

namespace {

// Equal ignoring letter case; both sides are trimmed already.
bool same(QStringView a, QStringView b) {
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

// GtRest with the operator trimmed already.
float step(float A, float B, const QString& op) {
    if (op.size() != 1) return 0;
    switch (op.at(0).unicode()) {
    case '+':
        return A + B;
    case '-':
        return A - B;
    case '*':
        return A * B;
    case '/':
        return B > 0.0f ? A / B : 0;
    default:
        return 0;
    }
}

// What an operand of a term is; it depends on the formula file and the plant configuration
// only, so a batch works it out once.
struct Operand {
    bool element = false; // a plant element symbol
    QString symbol;       // trimmed
    bool complx = false;  // a formula or pseudo-element
    int iPos = 0;         // the formula it names (1..20), 0 none
    float number = 0;     // the value of an operand that is no element
};

struct Term {
    Operand a, b;
    QString mult;
};

struct Formula {
    std::vector<Term> terms;
    QStringList setMult;
};

Operand classify(const QString& op, const TDfpDatTuqs& xDfps, const TDirectTuq& xDir) {
    Operand o;
    o.symbol = op.trimmed();
    if (!o.symbol.isEmpty() && xDir.IsValidElement(op)) {
        o.element = true;
        o.complx = xDfps.IsComplx(op, o.iPos);
        return o;
    }
    bool ok = false;
    const double d = QLocale::c().toDouble(o.symbol, &ok);
    o.number = ok ? float(d) : 0.0f;
    return o;
}

std::vector<Formula> plan(TDfpDatTuqs& xDfps, const TDirectTuq& xDir) {
    std::vector<Formula> formulas;
    for (int i = 1; i <= xDfps.Count() && i <= 20; ++i) {
        TDfpDatTuq& f = *xDfps.Items(i - 1);
        if (f.N_Sets() > 10) f.SetN_Sets(1);
        Formula out;
        const int nSets = f.N_Sets();
        for (int k = 1; k <= nSets; ++k)
            out.terms.push_back({classify(f.EorC1(k), xDfps, xDir), classify(f.EorC2(k), xDfps, xDir),
                                 f.Mult(k).trimmed()});
        for (int j = 1; j <= nSets - 1; ++j)
            out.setMult << f.Set_Mult(j).trimmed();
        formulas.push_back(std::move(out));
    }
    return formulas;
}

// The material's element symbols as the element operands compare them (read once, for every
// material a batch works on: kept in the object, not on the heap).
struct MaterialSymbols {
    MaterialSymbols() = default;
    MaterialSymbols(const MaterialSymbols&) = delete; // the views point into chars
    MaterialSymbols& operator=(const MaterialSymbols&) = delete;
    std::array<std::array<char16_t, 5>, 31> chars{};
    std::array<QStringView, 31> symbol;
    int nel = 0;
};

// Each symbol as its text reads, stars removed unless the material keeps them, then trimmed.
void readSymbols(const TFenroTuq& xMat, MaterialSymbols& s) {
    const bool keepStars = xMat.Star() == QLatin1String("n");
    s.nel = qBound(0, int(xMat.Nel()), 30);
    for (int p = 1; p <= s.nel; ++p) {
        auto& out = s.chars[size_t(p)];
        auto end = out.begin() + xMat.ElmtField(p).decodeInto(out.data());
        if (!keepStars) end = std::remove(out.begin(), end, u'*');
        s.symbol[size_t(p)] = QStringView(out.data(), end - out.begin()).trimmed();
    }
}

// The value of one operand; mark is set when the operand is a plant element symbol.
float operandValue(const Operand& op, const TFenroTuq& xMat, const QString& bal, bool stdOpt14,
                   const MaterialSymbols& syms, bool& mark) {
    if (!op.element) return op.number;
    mark = true;
    float value = 0;
    if (same(op.symbol, bal)) {
        value = xMat.Balan();
        if (stdOpt14) {
            const float product = value * xMat.Mrecv();
            value = product / 100.0f;
        }
    } else if (!op.complx) {
        for (int p = 1; p <= syms.nel; ++p)
            if (same(syms.symbol[size_t(p)], op.symbol)) value = xMat.Anal(p);
    } else if (op.iPos > 0 && op.iPos <= 20) {
        value = xMat.Ecost(op.iPos);
    }
    return value;
}

void run(const std::vector<Formula>& formulas, TFenroTuq& xMat, bool stdOpt14) {
    MaterialSymbols syms;
    readSymbols(xMat, syms);
    const QString bal = xMat.BalField().trimmedRight();
    for (int i = 1; i <= int(formulas.size()); ++i) {
        const Formula& f = formulas[size_t(i - 1)];
        xMat.SetEcost(i, 0);
        const int nSets = int(f.terms.size());
        bool mark1 = false, mark2 = false;
        float t[11] = {};
        for (int k = 1; k <= nSets; ++k) {
            const Term& term = f.terms[size_t(k - 1)];
            const float x = operandValue(term.a, xMat, bal, stdOpt14, syms, mark1);
            const float y = operandValue(term.b, xMat, bal, stdOpt14, syms, mark2);
            const bool addOrSub = term.mult == QLatin1String("+") || term.mult == QLatin1String("-");
            if (addOrSub && ((mark1 && x == 0.0f && !mark2) || (mark2 && y == 0.0f && !mark1)))
                t[k] = 0;
            else
                t[k] = step(x, y, term.mult);
        }
        if (nSets == 1) {
            xMat.SetEcost(i, t[1]);
        } else if (nSets > 1) {
            float r = t[1];
            for (int j = 1; j <= nSets - 1; ++j) {
                r = step(r, t[j + 1], f.setMult.at(j - 1));
                xMat.SetEcost(i, r);
            }
        }
    }
}

} // namespace

void DfpCmp(TDfpDatTuqs& xDfps, TFenroTuq& xMat, const TDirectTuq& xDir) {
    run(plan(xDfps, xDir), xMat, xDir.IsStdOpt(14, QStringLiteral("y")));
}

void DfpCmp(TDfpDatTuqs& xDfps, const std::vector<TFenroTuq*>& xMats, const TDirectTuq& xDir) {
    if (xMats.empty()) return;
    const std::vector<Formula> formulas = plan(xDfps, xDir);
    const bool stdOpt14 = xDir.IsStdOpt(14, QStringLiteral("y"));
    for (TFenroTuq* m : xMats)
        if (m) run(formulas, *m, stdOpt14);
}
