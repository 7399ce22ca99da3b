#!/usr/bin/env bash
# Times the lookup list of the materials (option 11) on a sample installation whose material
# file holds N materials (default 100,000): reading and sorting the rows, then filling the
# data grid. Prints the best of three runs of each.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
n=${1:-100000}
bench_build bench-material-file bench-lookup-list make-sample-install
bench_work
bench_sample "$work/plant"
"$build/bench/bench-material-file" make "$n" "$work/plant/data/Fenro.tuq" "$work/plant/data/Matptr.tuq"
best_load="" best_grid="" rows=0
for run in 1 2 3; do
  out=$(cd "$work/plant" && "$build/bench/bench-lookup-list" . 2>/dev/null)
  best_load=$(min "$best_load" "$(echo "$out" | sed -n 's/^load \([0-9.]*\) .*/\1/p')")
  rows=$(echo "$out" | sed -n 's/^load [0-9.]* \([0-9]*\)/\1/p')
  best_grid=$(min "$best_grid" "$(echo "$out" | sed -n 's/^grid \([0-9.]*\)/\1/p')")
done
echo "materials $n, rows listed $rows"
echo "load and sort: $best_load s"
echo "fill the grid: $best_grid s"
