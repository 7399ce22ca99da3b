#include "uDfpCmp.h"

#include "config/uDirectTuq.h"
#include "records/uDfpTuq.h"
#include "util/uJxUtils.h"

#include <QLocale>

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

bool same(const QString& a, const QString& b) {
    return TrimRight(a).compare(TrimRight(b), Qt::CaseInsensitive) == 0;
}

// The value of one operand; mark is set when the operand is a plant element symbol.
float operandValue(const QString& op, const TDfpDatTuqs& xDfps, const TFenroTuq& xMat, const TDirectTuq& xDir,
                   bool& mark) {
    if (!op.trimmed().isEmpty() && xDir.IsValidElement(op)) {
        mark = true;
        float value = 0;
        int iPos = 0;
        if (same(op.trimmed(), xMat.Bal())) {
            value = xMat.Balan();
            if (xDir.IsStdOpt(14, QStringLiteral("y"))) {
                const float product = value * xMat.Mrecv();
                value = product / 100.0f;
            }
        } else if (!xDfps.IsComplx(op, iPos)) {
            const bool keepStars = xMat.Star() == QLatin1String("n");
            const int nel = qBound(0, int(xMat.Nel()), 30);
            for (int p = 1; p <= nel; ++p) {
                QString symbol = xMat.Elmt(p);
                if (!keepStars) symbol.remove(QLatin1Char('*'));
                if (same(symbol.trimmed(), op.trimmed())) value = xMat.Anal(p);
            }
        } else if (iPos > 0 && iPos <= 20) {
            value = xMat.Ecost(iPos);
        }
        return value;
    }
    bool ok = false;
    const double d = QLocale::c().toDouble(op.trimmed(), &ok);
    return ok ? float(d) : 0.0f;
}

} // namespace

void DfpCmp(TDfpDatTuqs& xDfps, TFenroTuq& xMat, const TDirectTuq& xDir) {
    for (int i = 1; i <= xDfps.Count() && i <= 20; ++i) {
        TDfpDatTuq& f = *xDfps.Items(i - 1);
        if (f.N_Sets() > 10) f.SetN_Sets(1);
        xMat.SetEcost(i, 0);
        const int nSets = f.N_Sets();
        bool mark1 = false, mark2 = false;
        float t[11] = {};
        for (int k = 1; k <= nSets; ++k) {
            const float x = operandValue(f.EorC1(k), xDfps, xMat, xDir, mark1);
            const float y = operandValue(f.EorC2(k), xDfps, xMat, xDir, mark2);
            const QString mult = f.Mult(k).trimmed();
            const bool addOrSub = mult == QLatin1String("+") || mult == QLatin1String("-");
            if (addOrSub && ((mark1 && x == 0.0f && !mark2) || (mark2 && y == 0.0f && !mark1)))
                t[k] = 0;
            else
                GtRest(x, y, mult, t[k]);
        }
        if (nSets == 1) {
            xMat.SetEcost(i, t[1]);
        } else if (nSets > 1) {
            float r = t[1];
            for (int j = 1; j <= nSets - 1; ++j) {
                GtRest(r, t[j + 1], f.Set_Mult(j), r);
                xMat.SetEcost(i, r);
            }
        }
    }
}
