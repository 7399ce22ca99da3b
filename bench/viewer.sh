#!/usr/bin/env bash
# Times the material viewer on N materials (default 100,000), each half against sqlite3
# producing the same text from one table holding the same records, in the same run; each
# figure is the best of three runs. Halves:
#  - report: the raw material report of all rows with 13 element columns, landscape (the
#    viewer's whole run: lookup, lines, Spool file), against one sqlite3 query printing the
#    same pages with printf and the same widths; the two files must be the same bytes.
#  - spreadsheet: the chemistry spreadsheet's model filled offscreen from the material and
#    pointer files loaded (12 elements, sorted by name), the window's grid shown over it, and
#    its rows written as text lines of fixed widths, against one sqlite3 query printing the same lines (printf with the
#    same widths, numbered and ordered by name and lot); the two files must be the same bytes.
# Prints the figures and, last, one ratio per half (viewer / sqlite3); goal at most 2.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
n=${1:-100000}
bench_need_sqlite3
bench_build bench-viewer bench-viewer-grid
bv="$build/bench/bench-viewer"
vg="$build/bench/bench-viewer-grid"

bench_work
ratios=()

# ---- report: the raw material report ----
elements=(C MN SI P S CU NI CR MO V AL TI FE)
"$bv" dump "$n" >"$work/rows.txt"
cols=$(printf ', "%s" real' "${elements[@]}")
sqlite3 "$work/mats.db" "create table m(rowno integer, name text, lot text, weight text$cols);" \
  ".separator |" ".import $work/rows.txt m"
# The page header: each symbol centred in 7, cut to 8, right-aligned in 8 after a blank.
symline="       Name       Number        Avail. "
for s in "${elements[@]}"; do
  side=$(( (7 - ${#s}) / 2 ))
  centred=$(printf "%*s%s%*s" "$side" "" "$s" "$side" "")
  symline+=$(printf " %8s" "${centred:0:8}")
done
values=$(printf " %%8.5f%.0s" "${elements[@]}")
args=$(printf ', "%s"' "${elements[@]}")
report_sql="with recursive pages(p) as (select 0 union all select p + 1 from pages
    where p < (select (count(*) - 1) / 35 from m)),
  hdr(s, t) as (values
    (0, printf('           %12s%-38sDate : %s', '', 'ACME STEEL', '03/05/26')),
    (1, '          R A W   M A T E R I A L   R E P O R T                   Time : 14:07'),
    (2, null), (3, ' '), (4, '       Material   Lot           Weight'), (5, '$symline'), (6, ' '),
    (90, ' '), (91, ' '))
select line from (
  select p * 100 + s as k, coalesce(t, printf('    Page   %d', p + 1)) as line from pages, hdr
  union all
  select ((rowno - 1) / 35) * 100 + 10 + (rowno - 1) % 35,
         printf('%5d. %-10s %-10s %9s $values', rowno, name, lot, weight$args) from m)
order by k;"

best_report="" best_sql=""
for run in 1 2 3; do
  out=$("$bv" report "$n" "$work/Spool.txt")
  rep=$(echo "$out" | sed -n 's/^report \([0-9.]*\) .*/\1/p')
  t0=$(now)
  sqlite3 "$work/mats.db" ".separator | \"\\r\\n\"" ".once $work/sql.txt" "$report_sql"
  t1=$(now)
  sql=$(echo "$t1 - $t0" | bc -l)
  echo "report run $run: viewer $rep s ($(wc -l <"$work/Spool.txt") lines), sqlite3 $sql s ($(wc -l <"$work/sql.txt") lines)"
  best_report=$(min "$best_report" "$rep"); best_sql=$(min "$best_sql" "$sql")
done
if cmp -s "$work/Spool.txt" "$work/sql.txt"; then echo "report: same text"; else
  echo "report: the texts differ:"; cmp "$work/Spool.txt" "$work/sql.txt" || true; fi
echo "report best: viewer $best_report s, sqlite3 $best_sql s"
ratios+=("$(printf "ratio report / sqlite3: %.2f" "$(echo "$best_report / $best_sql" | bc -l)")")

# ---- spreadsheet: the grid's model filled, its rows as text ----
els="c mn si p s cu ni cr mo v al ti"
cols="" fmt="%5d %-10s %-10s %9s" args=""
for e in $els; do
  cols="$cols, $e real"
  fmt="$fmt %11s"
  args="$args, case when $e is null or $e = '' then '' else printf('%.4f', $e) end"
done
"$vg" dump "$n" >"$work/grid.txt"
sqlite3 "$work/grid.db" "create table m(name text, lot text, weight real$cols);" ".separator |" \
  ".import $work/grid.txt m"
order="name collate nocase, lot collate nocase"
grid_sql="select printf('$fmt', row_number() over (order by $order), name, lot,
  printf('%,d', cast(round(weight) as integer))$args) from m order by $order;"

"$vg" make "$n" "$work/grid-dat.tuq" "$work/grid-ptr.tuq"
best_grid="" best_gsql=""
for run in 1 2 3; do
  out=$("$vg" fill "$work/grid-dat.tuq" "$work/grid-ptr.tuq" "$work/grid.out")
  grid=$(echo "$out" | sed -n 's/^total \([0-9.]*\)/\1/p')
  fill=$(echo "$out" | sed -n 's/^fill \([0-9.]*\) .*/\1/p')
  t0=$(now)
  sqlite3 "$work/grid.db" "$grid_sql" >"$work/grid.sql"
  t1=$(now)
  sql=$(echo "$t1 - $t0" | bc -l)
  echo "spreadsheet run $run: viewer $grid s (model filled in $fill s, $(wc -l <"$work/grid.out") rows), sqlite3 $sql s ($(wc -l <"$work/grid.sql") lines)"
  best_grid=$(min "$best_grid" "$grid"); best_gsql=$(min "$best_gsql" "$sql")
done
if cmp -s "$work/grid.out" "$work/grid.sql"; then echo "spreadsheet: same text"; else
  echo "spreadsheet: the texts differ:"; cmp "$work/grid.out" "$work/grid.sql" || true; fi
echo "spreadsheet best: viewer $best_grid s, sqlite3 $best_gsql s"
mem=$(echo "$out" | sed -n 's/^memory //p')
printf "spreadsheet memory: %s MiB resident with the model filled and the grid shown, for a material file of %s MiB: %.2f\n" \
  "${mem% *}" "${mem#* }" "$(echo "${mem% *} / ${mem#* }" | bc -l)"
ratios+=("$(printf "ratio spreadsheet / sqlite3: %.2f" "$(echo "$best_grid / $best_gsql" | bc -l)")")

printf '%s\n' "${ratios[@]}"
