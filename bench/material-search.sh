#!/usr/bin/env bash
# Times the material search on a sample installation whose material file holds N materials
# (default 100,000), in one run: the data module's search of the material kind for two
# element ranges (C 0.1 to 0.3, MN 0.4 to 0.7) and a class range (SCRAP to SCRAP) through its
# export Search.csv (opening the file left out), against sqlite3 running the same filter over
# the same records loaded into one table (one column per element), writing CSV ordered by
# name and lot. Prints the best of three runs of each and, last, the ratio (search / sqlite3).
set -euo pipefail
. "$(dirname "$0")/lib.sh"
n=${1:-100000}
bench_need_sqlite3
bench_build bench-material-search make-sample-install
ms="$build/bench/bench-material-search"

bench_work
bench_sample "$work/plant"
"$ms" make "$n" "$work/plant/data/Fenro.tuq" "$work/plant/data/Matptr.tuq"
"$ms" csv "$work/plant/data/Fenro.tuq" >"$work/mats.csv"
sqlite3 "$work/mats.db" "create table m(nptr integer, name text, lot text, class text, quant real, cost real,
  lname text, C real, MN real, SI real, P real, S real, CU real, NI real, CR real);" \
  ".separator |" ".import $work/mats.csv m"
cat "$work/plant/data/Fenro.tuq" "$work/plant/data/Matptr.tuq" >/dev/null

query="select '03/15/2025' as Date, '14:05:09' as Time, name as \"Material Name\", lot as \"Lot Number\",
  class as \"Class Code\", printf('%.2f', quant) as \"Available Qty\", round(cost, 5) as \"Actual Cost/Lb\",
  lname as \"Material Description\", round(C, 5) as C, round(MN, 5) as MN from m
  where nptr = 1 and trim(name) <> '' and upper(substr(class, 1, 5)) between 'SCRAP' and 'SCRAP'
    and round(C, 4) between 0.1 and 0.3 and round(MN, 4) between 0.4 and 0.7
  order by upper(name), upper(lot);"

best_search="" best_sql=""
for run in 1 2 3; do
  out=$("$ms" "$work/plant" 2>/dev/null)
  search=$(echo "$out" | sed -n 's/^export \([0-9.]*\) .*/\1/p')
  lines=$(echo "$out" | sed -n 's/^export [0-9.]* \([0-9]*\)/\1/p')
  t0=$(now)
  sqlite3 -csv -header "$work/mats.db" "$query" >"$work/sql.csv"
  t1=$(now)
  sql=$(echo "$t1 - $t0" | bc -l)
  echo "run $run: search + export $search s ($lines lines), sqlite3 $sql s ($(wc -l <"$work/sql.csv") lines)"
  best_search=$(min "$best_search" "$search"); best_sql=$(min "$best_sql" "$sql")
done
echo "best: search + export $best_search s, sqlite3 $best_sql s"
printf "ratio search / sqlite3: %.2f\n" "$(echo "$best_search / $best_sql" | bc -l)"
