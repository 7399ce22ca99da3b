#pragma once
// The state of one weight averaging of two materials (uGetAvg.getavg): the accumulated "old"
// material and the "new" one. Callers fill both, call getavg, read the new values and copy
// them into the old ones before the next material. Lists are 1-based (entry k at [k - 1]).
//
// Thread rule: user-interface thread, one averaging at a time.

#include <QString>
#include <array>

constexpr int MaxAvgElements = 30;

extern std::array<float, MaxAvgElements> old_anal, new_anal;
extern std::array<QString, MaxAvgElements> old_ele, new_ele;
extern int old_nel, new_nel;
extern float old_weight, new_weight;
extern float old_act_cost, new_act_cost;
extern float old_opt_cost, new_opt_cost;
extern float old_std_cost, new_std_cost;
extern float old_mrecv, new_mrecv;
extern QString old_bal, new_bal;
extern float old_balan, new_balan;
