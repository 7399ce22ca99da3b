#!/usr/bin/env bash
# Times a posting of the receipts program: ROWS rows (default 1,000: 90 % for materials on
# file, 10 % new materials) posted into a material file of N materials (default 100,000),
# against the library's load + save of the same two files in the same run. Each is run three
# times on a fresh copy of the installation; prints the times (each with the processor time
# of the timed work, steadier on a busy machine) and, last, the ratio of the best posting to
# the best load + save in elapsed time (goal: at most 1.5).
set -euo pipefail
. "$(dirname "$0")/lib.sh"
n=${1:-100000}
rows=${2:-1000}
bench_build bench-receipts-post
bin="$build/bench/bench-receipts-post"

bench_work
"$bin" make "$work/plant" "$n"
ls -l "$work/plant/data/Fenro.tuq" "$work/plant/data/Matptr.tuq" | awk '{print $5, $9}'
fresh=$((rows / 10))
on=$((rows - fresh))

best_post=""
best_lib=""
for run in 1 2 3; do
  rm -rf "$work/run"
  cp -a "$work/plant" "$work/run"
  cat "$work/run/data/Fenro.tuq" "$work/run/data/Matptr.tuq" >/dev/null
  p=$("$bin" post "$work/run" "$on" "$fresh" | tee "$work/post.txt" | sed -n 's/.*posting \([0-9.]*\) s.*/\1/p')
  l=$("$bin" loadsave "$work/run" | sed -n 's/.*load+save \([0-9.]*\) s.*/\1/p')
  echo "run $run: $(cat "$work/post.txt"); library load + save $l s"
  best_post=$(min "$best_post" "$p")
  best_lib=$(min "$best_lib" "$l")
done
echo "receipt lines: $(cat "$work"/run/data/re*.tuq | wc -l)"
echo "best: posting $best_post s, library load + save $best_lib s"
printf "ratio %.2f\n" "$(echo "$best_post / $best_lib" | bc -l)"
