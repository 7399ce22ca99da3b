#!/usr/bin/env bash
# Times the grade history report over three yearly grade change logs of N lines each (default
# 200,000), each the best of three runs:
#  - reading the same three files line by line into text lines (the baseline);
#  - the report of a range of grade codes selecting about 1 % of the lines (goal: at most 2x
#    the baseline);
#  - the report of a date range over the three years, every line (goal: at most 5x).
# Prints the figures and, last, the two ratios.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
n=${1:-200000}
bench_build bench-grade-history
bench_work
out=$("$build/bench/bench-grade-history" "$work/home" "$n" 2>/dev/null)
echo "$out"
val() { echo "$out" | sed -n "s/^$1 \([0-9.]*\).*/\1/p"; }
ratio() { echo "scale=2; $(val "$1") / $(val "$2")" | bc -l; }
echo "grade-code range / baseline: $(ratio code base) (goal 2)"
echo "date range / baseline:       $(ratio dates base) (goal 5)"
