/*
 * Defines the shared old and new averaging values, all starting empty or zero, so nothing has been
 * accumulated at startup.
 */
#include "iAverage.h"

std::array<float, MaxAvgElements> old_anal{}, new_anal{};
std::array<QString, MaxAvgElements> old_ele, new_ele;
int old_nel = 0, new_nel = 0;
float old_weight = 0, new_weight = 0;
float old_act_cost = 0, new_act_cost = 0;
float old_opt_cost = 0, new_opt_cost = 0;
float old_std_cost = 0, new_std_cost = 0;
float old_mrecv = 0, new_mrecv = 0;
QString old_bal, new_bal;
float old_balan = 0, new_balan = 0;
