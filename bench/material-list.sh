#!/usr/bin/env bash
# Times the sorted material list and the sort outputs on a sample installation whose material
# file holds N materials (default 100,000), in one run:
#  (a) the data module's sorted list of the material kind by name, against sqlite3 selecting
#      the live materials' names and lots ordered by name and lot (no index) from the same
#      records loaded into one table;
#  (b) the listing and its name-sorted output (gtSort "o", "m", "n"), against cat of the data
#      and pointer files plus LC_ALL=C sort of the same listing; neither side syncs its writes.
# Prints the best of three runs of each and, last, both ratios (library / other).
set -euo pipefail
. "$(dirname "$0")/lib.sh"
n=${1:-100000}
bench_need_sqlite3
bench_build bench-material-file bench-material-list make-sample-install
mf="$build/bench/bench-material-file"
ml="$build/bench/bench-material-list"

bench_work
bench_sample "$work/plant"
"$mf" make "$n" "$work/plant/data/Fenro.tuq" "$work/plant/data/Matptr.tuq"
"$ml" csv "$work/plant/data/Fenro.tuq" >"$work/mats.csv"
sqlite3 "$work/mats.db" "create table m(name text, lot text, acct text, nptr integer);" \
  ".separator |" ".import $work/mats.csv m"
cat "$work/plant/data/Fenro.tuq" "$work/plant/data/Matptr.tuq" >/dev/null

best_list="" best_sql="" best_gt="" best_sort=""
for run in 1 2 3; do
  out=$(cd "$work/plant" && "$ml" . 2>/dev/null)
  list=$(echo "$out" | sed -n 's/^list \([0-9.]*\) .*/\1/p')
  gt=$(echo "$out" | sed -n 's/^gtsort \([0-9.]*\)/\1/p')
  t0=$(now)
  sqlite3 "$work/mats.db" "select name, lot from m where nptr = 1 and trim(name) <> '' order by name, lot;" >"$work/sql.out"
  t1=$(now)
  cat "$work/plant/data/Fenro.tuq" "$work/plant/data/Matptr.tuq" >/dev/null
  LC_ALL=C sort "$work/plant/sort.tmp" >"$work/csort.out"
  t2=$(now)
  sql=$(echo "$t1 - $t0" | bc -l)
  srt=$(echo "$t2 - $t1" | bc -l)
  echo "run $run: list $list s, sqlite3 $sql s ($(wc -l <"$work/sql.out") rows); gtSort $gt s, cat + sort $srt s"
  best_list=$(min "$best_list" "$list"); best_sql=$(min "$best_sql" "$sql")
  best_gt=$(min "$best_gt" "$gt"); best_sort=$(min "$best_sort" "$srt")
done
echo "best: list $best_list s, sqlite3 $best_sql s, gtSort $best_gt s, cat + sort $best_sort s"
printf "ratio (a) list / sqlite3: %.2f\n" "$(echo "$best_list / $best_sql" | bc -l)"
printf "ratio (b) gtSort / cat + sort: %.2f\n" "$(echo "$best_gt / $best_sort" | bc -l)"
