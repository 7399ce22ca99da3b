#!/usr/bin/env bash
# Times the grade history report over three yearly grade change logs of N lines each (default
# 200,000), each the best of three runs:
#  - reading the same three files line by line into text lines (the baseline);
#  - the report of a range of grade codes selecting about 1 % of the lines (goal: at most 2x
#    the baseline);
#  - the report of a date range over the three years, every line (goal: at most 5x).
# Prints the figures and, last, the two ratios.
set -euo pipefail
cd "$(dirname "$0")/.."
n=${1:-200000}
build=${BUILD_DIR:-build-release}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZYN_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target bench-grade-history -- -j3 >/dev/null
work=$(mktemp -d -t zyn-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT
out=$("$build/bench/bench-grade-history" "$work/home" "$n" 2>/dev/null)
echo "$out"
val() { echo "$out" | sed -n "s/^$1 \([0-9.]*\).*/\1/p"; }
ratio() { echo "scale=2; $(val "$1") / $(val "$2")" | bc -l; }
echo "grade-code range / baseline: $(ratio code base) (goal 2)"
echo "date range / baseline:       $(ratio dates base) (goal 5)"
