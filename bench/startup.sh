#!/usr/bin/env bash
# Start-up of the four programs on a sample installation, under a private X server: the time
# from the start of the process to its first visible window and the resident memory a second
# after it, each the median of N runs (default 9), against a bare Qt main window built in the
# tree (bench-bare-window) measured the same way in the same run. Prints each program's
# figures and its two ratios to the bare window (goals: at most 1.3 each).
set -euo pipefail
. "$(dirname "$0")/lib.sh"
runs=${1:-9}
bench_build tLodrex TFenro TRelmar TSovan bench-bare-window bench-first-window make-sample-install
watch="$build/bench/bench-first-window"
if [ ! -x "$watch" ]; then
  echo "bench-first-window was not built (the X11 library's headers are missing)" >&2
  exit 1
fi

bench_work
bench_sample "$work/plant"
. scripts/lib/xvfb.sh
unset QT_QPA_PLATFORM
start_xvfb
bench_at_exit stop_xvfb
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

# measure NAME EXE: prints "NAME ms kb" (the medians).
measure() {
  local name=$1 exe=$2 i out times=() mems=()
  for i in $(seq 1 "$runs"); do
    out=$(cd "$work/plant" && "$watch" "$exe")
    times+=("$(echo "$out" | awk '{print $2}')")
    mems+=("$(echo "$out" | awk '{print $5}')")
  done
  echo "$name $(printf '%s\n' "${times[@]}" | median) $(printf '%s\n' "${mems[@]}" | median)"
}

# One run of each first, unmeasured: the files they read are then in the page cache.
for p in bench/bench-bare-window bin/tLodrex bin/TFenro bin/TRelmar bin/TSovan; do
  (cd "$work/plant" && "$watch" --settle 0 "$build/$p" >/dev/null) || true
done

read -r _ bare_ms bare_kb < <(measure bare "$build/bench/bench-bare-window")
printf "%-10s %8s ms %8s KB\n" "bare" "$bare_ms" "$bare_kb"
for p in tLodrex TFenro TRelmar TSovan; do
  read -r _ ms kb < <(measure "$p" "$build/bin/$p")
  printf "%-10s %8s ms %8s KB   start %.2f   memory %.2f\n" "$p" "$ms" "$kb" \
    "$(echo "$ms / $bare_ms" | bc -l)" "$(echo "$kb / $bare_kb" | bc -l)"
done
