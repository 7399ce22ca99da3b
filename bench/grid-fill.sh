#!/usr/bin/env bash
# Times the data grid with ROWS rows (default 100,000) of 12 columns: fill, sort by two
# columns (a name letter case ignored, then a quantity as a number) and paint the first
# screen under a private X server; the same with a bare QTableView over a minimal
# QAbstractTableModel returning the same strings, in the same run. Each side runs three
# times in a process of its own; the best totals give the ratio grid / bare (goal: at most
# 1.5). Peak memory is each process's maximum resident size.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
n=${1:-100000}
bench_build bench-grid-fill
bin="$build/bench/bench-grid-fill"

. scripts/lib/xvfb.sh
bench_at_exit stop_xvfb
start_xvfb
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}

best_grid=""
best_bare=""
for run in 1 2 3; do
  for mode in bare grid; do
    line=$("$bin" "$mode" "$n")
    echo "run $run $line"
    total=$(sed -n 's/.*total \([0-9.]*\) s.*/\1/p' <<<"$line")
    if [ "$mode" = grid ]; then
      best_grid=$(min "$best_grid" "$total")
    else
      best_bare=$(min "$best_bare" "$total")
    fi
  done
done
echo "best: bare QTableView $best_bare s, data grid $best_grid s"
printf "ratio %.2f\n" "$(echo "$best_grid / $best_bare" | bc -l)"
