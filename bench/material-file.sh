#!/usr/bin/env bash
# Times a material data file of N materials (default 100,000, about 100 MB) with its
# pointer file: (a) cp of the two files and a sync, (b) load + save with a rebuilt pointer
# file through the library (timed inside the process, from the start of the load to the end
# of the save, both files synced to disk). Prints the times, the memory the load took against
# the file's size (the process's peak while loading less its memory before the load), and,
# last, the ratio b / a.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
n=${1:-100000}
bench_build bench-material-file
bin="$build/bench/bench-material-file"

bench_work
"$bin" make "$n" "$work/Fenro.tuq" "$work/Matptr.tuq"
ls -l "$work/Fenro.tuq" "$work/Matptr.tuq" | awk '{print $5, $9}'
# Warm the page cache the same way for both runs.
cat "$work/Fenro.tuq" "$work/Matptr.tuq" >/dev/null

best_cp=""
best_lib=""
for run in 1 2 3; do
  rm -f "$work"/copy* "$work"/out*
  t0=$(now); cp "$work/Fenro.tuq" "$work/copy-data.tuq"; cp "$work/Matptr.tuq" "$work/copy-ptr.tuq"; sync -f "$work/copy-data.tuq"; t1=$(now)
  "$bin" loadsave "$work/Fenro.tuq" "$work/Matptr.tuq" "$work/out-data.tuq" "$work/out-ptr.tuq" >"$work/lib.txt"
  t2=$(now)
  a=$(echo "$t1 - $t0" | bc -l)
  b=$(sed -n 's/.*load+save \([0-9.]*\) s.*/\1/p' "$work/lib.txt")
  whole=$(echo "$t2 - $t1" | bc -l)
  echo "run $run: cp + sync $a s, library load + save $b s (whole process $whole s; $(cat "$work/lib.txt"))"
  if [ -z "$best_cp" ] || (( $(echo "$a < $best_cp" | bc -l) )); then best_cp=$a; fi
  if [ -z "$best_lib" ] || (( $(echo "$b < $best_lib" | bc -l) )); then best_lib=$b; fi
done
cmp "$work/Fenro.tuq" "$work/out-data.tuq" && echo "saved data file is byte-identical to the original"
echo "best: cp $best_cp s, library $best_lib s"
peak=$(sed -n 's/.*peak memory while loading \([0-9]*\) MiB.*/\1/p' "$work/lib.txt")
before=$(sed -n 's/.*process before load \([0-9]*\) MiB.*/\1/p' "$work/lib.txt")
size=$(stat -c %s "$work/Fenro.tuq")
printf "memory of the load %d MiB against the file's %.1f MiB: %.2f (peak of the process %d MiB: %.2f)\n" \
  "$((peak - before))" "$(echo "$size / 1048576" | bc -l)" "$(echo "($peak - $before) * 1048576 / $size" | bc -l)" \
  "$peak" "$(echo "$peak * 1048576 / $size" | bc -l)"
printf "ratio %.2f\n" "$(echo "$best_lib / $best_cp" | bc -l)"
