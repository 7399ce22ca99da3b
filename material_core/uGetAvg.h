#pragma once
// Weight averaging of two materials on the globals of iAverage: costs, recovery and the
// analysis by element of the plant's element list.
//
// Every value is a 32-bit float and every step is rounded to one. Weights not above 0 count
// as 0.001; a new cost of exactly 0 takes the old one, and a cost 0 on both sides becomes
// 0.000001 on both. The result list holds, in plant order, every element with an amount
// (the balance element among them), at most 30: with more, numbered error 96 of file "3" is
// shown and the first 30 are kept. new_bal and new_balan are not changed; old_bal and
// old_balan take the new balance element and its percentage when it is in the result; list
// entries beyond new_nel keep what they held. new_weight ends as the sum of both weights.
//
// Thread rule: user-interface thread, one averaging at a time.

void getavg();
