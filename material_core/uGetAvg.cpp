/*
 * Merges an old and a new lot into one by weight, working entirely on shared old_ and new_
 * variables that the caller fills beforehand. Costs and recovery are averaged first, then the
 * chemistry is rebuilt in the order of the plant's element list. The results overwrite the new_
 * inputs, so a second call would average the merged lot again.
 */
#include "uGetAvg.h"

#include "config/uDirectTuq.h"
#include "iAverage.h"
#include "messages/uShop.h"
#include "messages/uZynUtils.h"
#include "util/uJxUtils.h"

#include <vector>

namespace {

// Equal after trailing blanks, ignoring letter case.
bool same(const QString& a, const QString& b) {
    return TrimRight(a).compare(TrimRight(b), Qt::CaseInsensitive) == 0;
}

QString noStars(QString s) {
    return s.remove(QLatin1Char('*'));
}

// The zero rule and the weighted average of one value pair.
void average(float& oldValue, float& newValue, float oldW, float newW) {
    // Only a zero new value is replaced by the old one; a zero old value is averaged in as it is.
    // Old 4 at weight 100 and new 7 at weight 50 give 750 / 150 = 5.
    if (newValue == 0.0f) newValue = oldValue;
    if (newValue == 0.0f) {
        newValue = 0.000001f;
        oldValue = 0.000001f;
    }
    const float a = oldW * oldValue;
    const float b = newW * newValue;
    const float sum = a + b;
    const float w = oldW + newW;
    newValue = sum / w;
}

int clampCount(int n) {
    return n < 0 ? 0 : (n > MaxAvgElements ? MaxAvgElements : n);
}

} // namespace

void getavg() {
    // The floor keeps the divisions by the summed weights from dividing by zero.
    if (new_weight <= 0.0f) new_weight = 0.001f;
    if (old_weight <= 0.0f) old_weight = 0.001f;
    average(old_act_cost, new_act_cost, old_weight, new_weight);
    average(old_opt_cost, new_opt_cost, old_weight, new_weight);
    average(old_std_cost, new_std_cost, old_weight, new_weight);
    average(old_mrecv, new_mrecv, old_weight, new_weight);

    const TDirectTuq* dir = Shop.xDir;
    // Without a plant directory the count is 0, both loops are skipped and new_nel ends up 0.
    const int nelmts = dir ? qBound(0, dir->Nelmts(), 60) : 0;
    std::vector<QString> symbols(size_t(nelmts) + 1);
    std::vector<float> amount(size_t(nelmts) + 1, 0.0f);
    const int on = clampCount(old_nel), nn = clampCount(new_nel);
    int present = 0;
    for (int r = 1; r <= nelmts; ++r) {
        const QString e = TrimRight(dir->Vele(r));
        symbols[size_t(r)] = e;
        if (e.trimmed().isEmpty()) continue; // an unused slot of the plant list
        float a = 0.0f;
        if (same(e, old_bal)) a += old_balan * old_weight / 100.0f;
        if (same(e, new_bal)) a += new_balan * new_weight / 100.0f;
        for (int k = 1; k <= on; ++k) {
            const QString& s = old_ele[size_t(k - 1)];
            // The balance was already added above, so its entry in the list is skipped to avoid
            // counting it twice.
            if (!same(s, old_bal) && same(noStars(s), e)) {
                a += old_anal[size_t(k - 1)] * old_weight / 100.0f;
                break;
            }
        }
        for (int k = 1; k <= nn; ++k) {
            const QString& s = new_ele[size_t(k - 1)];
            if (!same(s, new_bal) && same(noStars(s), e)) a += new_anal[size_t(k - 1)] * new_weight / 100.0f;
        }
        amount[size_t(r)] = a;
        if (a > 0.0f) ++present;
    }
    if (present > MaxAvgElements) ZynErr(96, QStringLiteral("3"));

    const float total = old_weight + new_weight;
    int n = 0;
    for (int r = 1; r <= nelmts; ++r) {
        if (amount[size_t(r)] == 0.0f) continue;
        // Elements beyond the limit are dropped in plant list order, whatever their size.
        if (++n > MaxAvgElements) {
            n = MaxAvgElements;
            continue;
        }
        // Old 50 % at weight 100 and new 20 % at weight 300 add 50 and 60, and 110 / 400 gives
        // 27.5 %.
        const float share = amount[size_t(r)] / total;
        const float p = share * 100.0f;
        new_anal[size_t(n - 1)] = p;
        new_ele[size_t(n - 1)] = symbols[size_t(r)];
        if (same(symbols[size_t(r)], new_bal)) {
            old_bal = new_bal;
            old_balan = p;
        }
    }
    new_nel = n;
    // Comes last because the steps above need the separate weights.
    new_weight = new_weight + old_weight;
}
