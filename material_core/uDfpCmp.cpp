#include "uDfpCmp.h"

#include "config/uDirectTuq.h"
#include "records/uDfpTuq.h"
#include "platform/AnsiCodec.h"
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

// Equal ignoring letter case; both sides are trimmed already. ASCII letters are compared
// here; a pair of other characters as Qt compares them.
bool same(QStringView a, QStringView b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x == y) continue;
        if (x >= 0x80 || y >= 0x80) return a.compare(b, Qt::CaseInsensitive) == 0;
        const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
        if (lower(x) != lower(y)) return false;
    }
    return true;
}

// GtRest with the operator trimmed already (0: none of the four).
float step(float A, float B, char16_t op) {
    switch (op) {
    case u'+':
        return A + B;
    case u'-':
        return A - B;
    case u'*':
        return A * B;
    case u'/':
        return B > 0.0f ? A / B : 0;
    default:
        return 0;
    }
}

// The operator a trimmed text names: its one character, or 0.
char16_t opOf(const QString& op) {
    return op.size() == 1 ? op.at(0).unicode() : char16_t(0);
}

// What an operand of a term is; it depends on the formula file and the plant configuration
// only, so a batch works it out once.
struct Operand {
    bool element = false; // a plant element symbol
    int slot = -1;        // of an element: its place among the batch's distinct symbols
    bool complx = false;  // a formula or pseudo-element
    int iPos = 0;         // the formula it names (1..20), 0 none
    float number = 0;     // the value of an operand that is no element
};

struct Term {
    Operand a, b;
    char16_t mult = 0;
    bool addOrSub = false;
};

struct Formula {
    std::vector<Term> terms;
    std::vector<char16_t> setMult;
};

struct Plan {
    std::vector<Formula> formulas;
    std::vector<QString> symbols; // the element operands' distinct symbols, trimmed
};

Operand classify(const QString& op, const TDfpDatTuqs& xDfps, const TDirectTuq& xDir, Plan& plan) {
    Operand o;
    const QString symbol = op.trimmed();
    if (!symbol.isEmpty() && xDir.IsValidElement(op)) {
        o.element = true;
        o.complx = xDfps.IsComplx(op, o.iPos);
        const auto known = std::find_if(plan.symbols.begin(), plan.symbols.end(),
                                        [&](const QString& s) { return same(s, symbol); });
        o.slot = int(known - plan.symbols.begin());
        if (known == plan.symbols.end()) plan.symbols.push_back(symbol);
        return o;
    }
    bool ok = false;
    const double d = QLocale::c().toDouble(symbol, &ok);
    o.number = ok ? float(d) : 0.0f;
    return o;
}

Plan plan(TDfpDatTuqs& xDfps, const TDirectTuq& xDir) {
    Plan p;
    for (int i = 1; i <= xDfps.Count() && i <= 20; ++i) {
        TDfpDatTuq& f = *xDfps.Items(i - 1);
        if (f.N_Sets() > 10) f.SetN_Sets(1);
        Formula out;
        const int nSets = f.N_Sets();
        for (int k = 1; k <= nSets; ++k) {
            Term t;
            t.a = classify(f.EorC1(k), xDfps, xDir, p);
            t.b = classify(f.EorC2(k), xDfps, xDir, p);
            const QString mult = f.Mult(k).trimmed();
            t.mult = opOf(mult);
            t.addOrSub = mult == QLatin1String("+") || mult == QLatin1String("-");
            out.terms.push_back(t);
        }
        for (int j = 1; j <= nSets - 1; ++j)
            out.setMult.push_back(opOf(f.Set_Mult(j).trimmed()));
        p.formulas.push_back(std::move(out));
    }
    return p;
}

// A stored text as its characters, in out (room for n).
int decode(rec::TextBytes b, char16_t* out) {
    for (int i = 0; i < b.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(b.data()[i]);
        out[i] = c < 0x80 ? char16_t(c) : platform::ansiCharCode(c);
    }
    return b.size();
}

// What the batch's element symbols stand for in one material: the balance, or the analysis of
// the last of its symbols that reads the same (0 when none does).
struct SymbolValues {
    explicit SymbolValues(const Plan& plan) : balance(plan.symbols.size()), analysis(plan.symbols.size()) {}
    std::vector<char> balance;
    std::vector<float> analysis;
};

// A material's symbols are read as their texts read, stars removed unless the material keeps
// them, then trimmed; the balance symbol without the blanks and control bytes at its right.
void readValues(const Plan& plan, const TFenroTuq& xMat, SymbolValues& v) {
    const rec::TextBytes star = xMat.StarBytes();
    const bool keepStars = star.size() == 1 && star.data()[0] == 'n';
    std::array<char16_t, 5> balChars{};
    const QStringView bal = [&] {
        rec::TextBytes b = xMat.BalBytes();
        b.n = int(rec::TrimmedRightLength(b.p, b.n));
        return QStringView(balChars.data(), decode(b, balChars.data()));
    }();
    const int nel = qBound(0, int(xMat.Nel()), 30);
    for (size_t k = 0; k < plan.symbols.size(); ++k) {
        v.balance[k] = same(plan.symbols[k], bal);
        v.analysis[k] = 0;
    }
    for (int p = 1; p <= nel; ++p) {
        std::array<char16_t, 5> chars{};
        auto end = chars.begin() + decode(xMat.ElmtBytes(p), chars.data());
        if (!keepStars) end = std::remove(chars.begin(), end, u'*');
        const QStringView symbol = QStringView(chars.data(), end - chars.begin()).trimmed();
        for (size_t k = 0; k < plan.symbols.size(); ++k)
            if (same(plan.symbols[k], symbol)) v.analysis[k] = xMat.Anal(p);
    }
}

// The value of one operand; mark is set when the operand is a plant element symbol.
float operandValue(const Operand& op, const TFenroTuq& xMat, bool stdOpt14, const SymbolValues& v, bool& mark) {
    if (!op.element) return op.number;
    mark = true;
    if (v.balance[size_t(op.slot)]) {
        const float value = xMat.Balan();
        if (!stdOpt14) return value;
        const float product = value * xMat.Mrecv();
        return product / 100.0f;
    }
    if (!op.complx) return v.analysis[size_t(op.slot)];
    return op.iPos > 0 && op.iPos <= 20 ? xMat.Ecost(op.iPos) : 0.0f;
}

void run(const Plan& plan, TFenroTuq& xMat, bool stdOpt14, SymbolValues& values) {
    readValues(plan, xMat, values);
    for (int i = 1; i <= int(plan.formulas.size()); ++i) {
        const Formula& f = plan.formulas[size_t(i - 1)];
        xMat.SetEcost(i, 0);
        const int nSets = int(f.terms.size());
        bool mark1 = false, mark2 = false;
        float t[11] = {};
        for (int k = 1; k <= nSets; ++k) {
            const Term& term = f.terms[size_t(k - 1)];
            const float x = operandValue(term.a, xMat, stdOpt14, values, mark1);
            const float y = operandValue(term.b, xMat, stdOpt14, values, mark2);
            if (term.addOrSub && ((mark1 && x == 0.0f && !mark2) || (mark2 && y == 0.0f && !mark1)))
                t[k] = 0;
            else
                t[k] = step(x, y, term.mult);
        }
        if (nSets == 1) {
            xMat.SetEcost(i, t[1]);
        } else if (nSets > 1) {
            float r = t[1];
            for (int j = 1; j <= nSets - 1; ++j) {
                r = step(r, t[j + 1], f.setMult[size_t(j - 1)]);
                xMat.SetEcost(i, r);
            }
        }
    }
}

} // namespace

void DfpCmp(TDfpDatTuqs& xDfps, TFenroTuq& xMat, const TDirectTuq& xDir) {
    const Plan formulas = plan(xDfps, xDir);
    SymbolValues values(formulas);
    run(formulas, xMat, xDir.IsStdOpt(14, QStringLiteral("y")), values);
}

void DfpCmp(TDfpDatTuqs& xDfps, const std::vector<TFenroTuq*>& xMats, const TDirectTuq& xDir) {
    if (xMats.empty()) return;
    const Plan formulas = plan(xDfps, xDir);
    const bool stdOpt14 = xDir.IsStdOpt(14, QStringLiteral("y"));
    SymbolValues values(formulas);
    for (TFenroTuq* m : xMats)
        if (m) run(formulas, *m, stdOpt14, values);
}
