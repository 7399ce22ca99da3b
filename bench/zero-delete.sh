#!/usr/bin/env bash
# Times the zero-balance delete-all of the material editor on a sample installation whose
# material file holds N materials (default 100,000), every other one at zero balance: the
# window's delete-all (load, list, delete, save, change log, sort outputs; it ends with the
# progress window's short pause) against the library's load + save of the same two files in
# the same run. Each is run three times on a fresh copy of the installation; prints the times
# and, last, the ratio of the best delete-all to the best load + save (goal: at most 3).
set -euo pipefail
. "$(dirname "$0")/lib.sh"
n=${1:-100000}
bench_build bench-zero-delete
bin="$build/bench/bench-zero-delete"

bench_work
"$bin" make "$work/plant" "$n"
ls -l "$work/plant/data/Fenro.tuq" "$work/plant/data/Matptr.tuq" | awk '{print $5, $9}'

best_del=""
best_lib=""
for run in 1 2 3; do
  rm -rf "$work/run"
  cp -a "$work/plant" "$work/run"
  cat "$work/run/data/Fenro.tuq" "$work/run/data/Matptr.tuq" >/dev/null
  l=$("$bin" loadsave "$work/run" | sed -n 's/.*load+save \([0-9.]*\) s.*/\1/p')
  d=$("$bin" delete "$work/run" | tee "$work/del.txt" | sed -n 's/.*delete-all \([0-9.]*\) s.*/\1/p')
  echo "run $run: $(cat "$work/del.txt"); library load + save $l s"
  best_del=$(min "$best_del" "$d")
  best_lib=$(min "$best_lib" "$l")
done
echo "best: delete-all $best_del s, library load + save $best_lib s"
printf "ratio %.2f\n" "$(echo "$best_del / $best_lib" | bc -l)"
