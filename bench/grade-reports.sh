#!/usr/bin/env bash
# Times the specification reports and the grade code list on a sample installation whose grade
# file holds N grades shaped like the sample's (default 5,000), each with a 20-line history
# file, each figure the best of three runs, with its baselines from the same run:
#  - View All standard report without changes: goal at most 2x Export All to grade.exp;
#  - with changes: at most 2x (export + a plain read of all history files);
#  - View all Codes with every field to report.txt: at most 1x loading the two grade files.
# Prints the figures and, last, the three ratios.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
n=${1:-5000}
bench_build bench-grade-reports
bench_work
out=$("$build/bench/bench-grade-reports" "$work/plant" "$n" 2>/dev/null)
echo "$out"
val() { echo "$out" | sed -n "s/^$1 \([0-9.]*\).*/\1/p"; }
echo "std / export:            $(echo "scale=2; $(val std) / $(val exp)" | bc -l)"
echo "stdchg / (export + hist): $(echo "scale=2; $(val stdchg) / ($(val exp) + $(val hist))" | bc -l)"
echo "codes / load:            $(echo "scale=2; $(val codes) / $(val load)" | bc -l)"
