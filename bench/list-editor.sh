#!/usr/bin/env bash
# Times the one-field list editor of the material-change program on a sample installation
# whose material file holds N materials (default 100,000): (a) the list opened (load, sort,
# grid filled) plus its save with every row marked (reload, resync, write-back, formulas,
# pair save), against (b) the library's load + save of the same pair (as
# bench/material-file.sh), in the same run. Prints the best of three runs of each, the sort
# outputs that OK writes after the save apart, and, last, the ratio a / b (goal: at most 3).
set -euo pipefail
. "$(dirname "$0")/lib.sh"
n=${1:-100000}
bench_build bench-material-file bench-list-editor make-sample-install
bench_work
bench_sample "$work/plant"
data=$work/plant/data
best_open="" best_save="" best_sort="" best_lib="" rows=0
for run in 1 2 3; do
  "$build/bench/bench-material-file" make "$n" "$data/Fenro.tuq" "$data/Matptr.tuq"
  cat "$data/Fenro.tuq" "$data/Matptr.tuq" >/dev/null
  lib=$("$build/bench/bench-material-file" loadsave "$data/Fenro.tuq" "$data/Matptr.tuq" "$work/out-data.tuq" \
    "$work/out-ptr.tuq")
  best_lib=$(min "$best_lib" "$(echo "$lib" | sed -n 's/.*load+save \([0-9.]*\) s.*/\1/p')")
  out=$(cd "$work/plant" && "$build/bench/bench-list-editor" . 2>/dev/null)
  best_open=$(min "$best_open" "$(echo "$out" | sed -n 's/^open \([0-9.]*\) .*/\1/p')")
  rows=$(echo "$out" | sed -n 's/^open [0-9.]* \([0-9]*\)/\1/p')
  best_save=$(min "$best_save" "$(echo "$out" | sed -n 's/^save \([0-9.]*\)/\1/p')")
  best_sort=$(min "$best_sort" "$(echo "$out" | sed -n 's/^sort \([0-9.]*\)/\1/p')")
done
total=$(printf "%.4f" "$(echo "$best_open + $best_save" | bc -l)")
echo "materials $n, rows listed $rows"
echo "list editor: open $best_open s, save with every row marked $best_save s, together $total s"
echo "sort outputs after the save: $best_sort s"
echo "library load + save: $best_lib s"
printf "ratio %.2f\n" "$(echo "$total / $best_lib" | bc -l)"
