#!/usr/bin/env bash
# Times the chemistry CSV export (spread.csv) of N materials (default 100,000) with 12 elements,
# in one run, against sqlite3 writing the same columns of one table holding the same records
# as CSV (.mode csv, .once). Prints the best of three runs of each and, last, the ratio
# (export / sqlite3).
set -euo pipefail
. "$(dirname "$0")/lib.sh"
n=${1:-100000}
bench_need_sqlite3
bench_build bench-chem-export
ce="$build/bench/bench-chem-export"

bench_work
"$ce" dump "$n" >"$work/mats.txt"
sqlite3 "$work/mats.db" "create table m(Name text, Lot text, Description text, Class text, Weight text,
  \"Cost/Lb\" text, Recv text, C text, MN text, SI text, P text, S text, CU text, NI text, CR text, MO text,
  V text, AL text, TI text);" ".separator |" ".import $work/mats.txt m"

best_export="" best_sql=""
for run in 1 2 3; do
  out=$("$ce" export "$n" "$work/spread.csv")
  exp=$(echo "$out" | sed -n 's/^export \([0-9.]*\) .*/\1/p')
  t0=$(now)
  sqlite3 "$work/mats.db" ".headers on" ".mode csv" ".once $work/sql.csv" "select * from m;"
  t1=$(now)
  sql=$(echo "$t1 - $t0" | bc -l)
  echo "run $run: export $exp s ($(wc -l <"$work/spread.csv") lines), sqlite3 $sql s ($(wc -l <"$work/sql.csv") lines)"
  best_export=$(min "$best_export" "$exp"); best_sql=$(min "$best_sql" "$sql")
done
echo "best: export $best_export s, sqlite3 $best_sql s"
printf "ratio export / sqlite3: %.2f\n" "$(echo "$best_export / $best_sql" | bc -l)"
