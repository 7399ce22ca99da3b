#!/usr/bin/env bash
# Kills real saves of a 20,000-material pair (about 20 MB of data file) at random moments.
# Each round starts a program that saves the pair again and again in two alternating
# generations, lets it run for a random time up to one second, checks the pair once while
# the saves go on (a loader beside a saver), kills the saver (SIGKILL) and checks the pair
# again as the next program finds it (counting the kills that hit the commit itself). A check loads both files and compares every pointer
# entry with its material. Prints each mismatched pair and each stray file (anything in the
# folder but the two files after the check), and last "mismatches M strays S".
# Usage: bench/crash-pairs.sh [KILLS]   (default 200)
set -euo pipefail
. "$(dirname "$0")/lib.sh"
kills=${1:-200}
materials=20000
bench_build bench-material-file
bin="$build/bench/bench-material-file"

bench_work
data="$work/Fenro.tuq"
ptr="$work/Matptr.tuq"
"$bin" make "$materials" "$data" "$ptr"
ls -l "$data" "$ptr" | awk '{print $5, $9}'

mismatches=0
strays=0
concurrent=0
inside=0
for ((i = 1; i <= kills; i++)); do
  "$bin" churn "$materials" "$data" "$ptr" &
  saver=$!
  sleep "0.$(printf '%03d' $((RANDOM % 1000)))"
  # A loader while the saves run.
  if out=$("$bin" check "$data" "$ptr"); then :; else
    echo "kill $i, while saving: $out"
    mismatches=$((mismatches + 1))
  fi
  concurrent=$((concurrent + 1))
  sleep "0.$(printf '%03d' $((RANDOM % 300)))"
  kill -9 "$saver" 2>/dev/null || true
  wait "$saver" 2>/dev/null || true
  # A kill inside the commit leaves an intent record or pending files for the next open.
  if ls -A "$work" | grep -q -e '\.commit$' -e '\.pending$'; then inside=$((inside + 1)); fi
  # The next program after the kill.
  if out=$("$bin" check "$data" "$ptr"); then :; else
    echo "kill $i, after the kill: $out"
    mismatches=$((mismatches + 1))
  fi
  left=$(ls -A "$work" | grep -v -x -e Fenro.tuq -e Matptr.tuq || true)
  if [ -n "$left" ]; then
    for f in $left; do echo "kill $i: stray $f ($(stat -c %s "$work/$f") bytes)"; done
    strays=$((strays + $(echo "$left" | wc -l)))
  fi
done
echo "kills $kills ($inside inside a commit), checks $((kills + concurrent)) ($concurrent while saving)"
echo "mismatches $mismatches strays $strays"
