#!/usr/bin/env bash
# Times the lookup list of the materials (option 11) on a sample installation whose material
# file holds N materials (default 100,000): reading and sorting the rows, then filling the
# data grid. Prints the best of three runs of each.
set -euo pipefail
cd "$(dirname "$0")/.."
n=${1:-100000}
build=${BUILD_DIR:-build-release}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZYN_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target bench-material-file bench-lookup-list make-sample-install >/dev/null
work=$(mktemp -d -t zyn-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT
"$build/tools/make-sample-install" "$work/plant" >/dev/null
"$build/bench/bench-material-file" make "$n" "$work/plant/data/Fenro.tuq" "$work/plant/data/Matptr.tuq"
best_load="" best_grid="" rows=0
min() { if [ -z "$1" ] || (( $(echo "$2 < $1" | bc -l) )); then echo "$2"; else echo "$1"; fi; }
for run in 1 2 3; do
  out=$(cd "$work/plant" && "$OLDPWD/$build/bench/bench-lookup-list" . 2>/dev/null)
  best_load=$(min "$best_load" "$(echo "$out" | sed -n 's/^load \([0-9.]*\) .*/\1/p')")
  rows=$(echo "$out" | sed -n 's/^load [0-9.]* \([0-9]*\)/\1/p')
  best_grid=$(min "$best_grid" "$(echo "$out" | sed -n 's/^grid \([0-9.]*\)/\1/p')")
done
echo "materials $n, rows listed $rows"
echo "load and sort: $best_load s"
echo "fill the grid: $best_grid s"
