#!/usr/bin/env bash
# Several programs changing one installation at once, through the programs' own save paths.
#
# Materials: PROCS processes (default 4) run ROUNDS rounds each (default 200) on one sample
# installation; each round of process p goes through one of the material save paths in turn
# (the edit form's save, the receipts posting, the list editor's save, TDM::CopyMaterial) and
# changes only p's own material (its quantity rises by 1) or adds p's own copy. At the end the
# file must hold every change each process saved: prints "materials: lost N".
#
# Grades: the grade editor's save paths (the grade edit save of a tab, CopyGrade) the same way,
# each process on its own grade; prints "grades: lost N" (see the grade section below).
#
# Pairs: 6 readers load the material pair the way the material programs do while 2 writers
# save it again and again through one update each; prints "mixed M failed-saves F" (loads that
# held a pointer file of another commit than their data file; saves that failed or waited out).
#
# Usage: bench/concurrent-updates.sh [PROCS] [ROUNDS] [SECONDS]
set -euo pipefail
. "$(dirname "$0")/lib.sh"
procs=${1:-4}
rounds=${2:-200}
seconds=${3:-20}
bench_build update-driver
bin="$build/tools/update-driver"
bench_work

# ---- materials ----
"$bin" make "$work/plant" "$procs" >/dev/null
start=$(date +%s%N)
pids=()
for ((p = 0; p < procs; p++)); do
  "$bin" run "$work/plant" "$p" mixed "$rounds" >"$work/run$p.out" 2>"$work/run$p.err" &
  pids+=($!)
done
failed_runs=0
for pid in "${pids[@]}"; do wait "$pid" || failed_runs=$((failed_runs + 1)); done
elapsed=$(awk -v a="$start" -v b="$(date +%s%N)" 'BEGIN { printf "%.1f", (b - a) / 1e9 }')
lost=0
for ((p = 0; p < procs; p++)); do
  read -r _ _ quant _ copies _ failed < "$work/run$p.out"
  read -r _ onfile _ oncopies < <("$bin" count "$work/plant" "$p" 2>/dev/null)
  lost=$((lost + quant - onfile + copies - oncopies))
  echo "process $p: saved quantity +$quant, $copies copies, $failed rounds not saved; on file $onfile, $oncopies copies"
done
echo "materials: $procs processes x $rounds rounds in ${elapsed} s"
echo "materials: lost $lost"

# ---- grades ----
# PROCS grade editors (tools/grade-saver, at most 4), each on its own grade of a sample
# installation, ROUNDS rounds each of the grade edit save of the general information tab (the
# charge variance set to the round number) and CopyGrade of that grade to a code of its own
# (P<p>X<round>). Lost: each copy missing from the grade files, and each grade that does not
# hold its last round.
bench_build grade-saver make-sample-install dump-grades
tools="$build/tools"
gprocs=$((procs < 4 ? procs : 4))
grades=(1008 1045 4140 A615)
bench_sample "$work/grades"
gdata=$(dirname "$(find "$work/grades" -iname grddat.tuq | head -n 1)")
start=$(date +%s%N)
pids=()
for ((p = 1; p <= gprocs; p++)); do
  (cd "$work/grades" && "$tools/grade-saver" edit "${grades[p - 1]}" "$rounds" "P${p}X" >"$work/grade$p.out" 2>"$work/grade$p.err") &
  pids+=($!)
done
failed_runs=0
for pid in "${pids[@]}"; do wait "$pid" || failed_runs=$((failed_runs + 1)); done
elapsed=$(awk -v a="$start" -v b="$(date +%s%N)" 'BEGIN { printf "%.1f", (b - a) / 1e9 }')
"$tools/dump-grades" "$gdata" >"$work/grades.dump"
lost=0
for ((p = 1; p <= gprocs; p++)); do
  code=${grades[p - 1]}
  i=$({ grep -E "^grade [0-9]+ Gcode=$code\$" "$work/grades.dump" || true; } | head -n 1 | cut -d' ' -f2)
  v=$({ grep "^grade $i Charge_Var=" "$work/grades.dump" || true; } | head -n 1 | cut -d= -f2)
  have=$(grep -cE "^grade [0-9]+ Gcode=P${p}X[0-9]+\$" "$work/grades.dump" || true)
  [ "$v" = "$rounds" ] || lost=$((lost + 1))
  lost=$((lost + rounds - have))
  echo "grade editor $p: $(cat "$work/grade$p.out") of $((2 * rounds)); on file $code charge variance $v, $have copies"
done
echo "grades: $gprocs processes x $rounds rounds (an edit save and a copy each) in ${elapsed} s, $failed_runs with saves that failed"
echo "grades: lost $lost"

# ---- pairs: 6 readers beside 2 writers ----
"$bin" make "$work/pairs" 0 >/dev/null
rpids=()
for ((r = 0; r < 6; r++)); do
  "$bin" readpairs "$work/pairs" "$seconds" >"$work/read$r.out" 2>/dev/null &
  rpids+=($!)
done
wpids=()
for ((w = 0; w < 2; w++)); do
  "$bin" writepairs "$work/pairs" "$w" "$seconds" >"$work/write$w.out" 2>"$work/write$w.err" &
  wpids+=($!)
done
for pid in "${rpids[@]}" "${wpids[@]}"; do wait "$pid"; done
loads=0 mixed=0 saves=0 failed=0
for ((r = 0; r < 6; r++)); do
  read -r _ l _ m < "$work/read$r.out"
  loads=$((loads + l)) mixed=$((mixed + m))
done
for ((w = 0; w < 2; w++)); do
  read -r _ s _ f < "$work/write$w.out"
  saves=$((saves + s)) failed=$((failed + f))
done
echo "pairs: $loads loads by 6 readers, $saves saves by 2 writers in $seconds s"
echo "mixed $mixed failed-saves $failed"
