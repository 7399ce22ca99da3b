#!/usr/bin/env bash
# Times the grade export and import on a sample installation whose grade file holds N grades
# shaped like the sample's (default 5,000), each the best of three runs:
#  - loading the grade pointer file and the grade data file alone;
#  - a plain loop writing the same grade.exp records with snprintf into one file (reference);
#  - Export All to grade.exp and to grade.csv (goal: each at most 1.5x the reference);
#  - the import of 300 grades into 300 others against 300 pair saves of those grade files
#    alone (goal: at most 1.5x; the import writes both files after every grade).
# Prints the figures and, last, the three ratios.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
n=${1:-5000}
bench_build bench-grade-export
bench_work
out=$("$build/bench/bench-grade-export" "$work/plant" "$n" 2>/dev/null)
echo "$out"
val() { echo "$out" | sed -n "s/^$1 \([0-9.]*\).*/\1/p"; }
ratio() { echo "scale=2; $(val "$1") / $(val "$2")" | bc -l; }
echo "grade.exp / reference: $(ratio exp ref)"
echo "grade.csv / reference: $(ratio csv ref)"
echo "import / pair saves:   $(ratio import saves)"
