#!/usr/bin/env bash
# End to end: grades whose texts hold "|" (1045's name "Bar|name" and family "F|M", as an
# older grade file may hold them) and an import of such grades.
# (1) U, 6 imports a Grade.exp with a "|" in a name and in a family and a good grade PIPE1:
#     the two are refused, one report line each, PIPE1 is added.
# (2) V, View All: Spool.txt holds the standard report of every live grade exactly once.
# (3) U, "Add Grade Aim": SI added to the charge aims of all grades without verification:
#     every live grade holds SI exactly once, and the log has one line 80 per grade.
# Usage: tlodrex_bars_e2e.sh TLODREX MAKE_SAMPLE_INSTALL DUMP_GRADES
set -euo pipefail
tlodrex=$1
make_sample=$2
dump=$3
. "$(dirname "$0")/lib.sh"

e2e_init "$make_sample"
data=$E2E_WORK/data
year=$(date +%Y)

# 1045 named "Bar|name" in the family "F|M": same widths, in the grade and pointer files.
python3 - "$data" <<'PY'
import sys
d = sys.argv[1]
for name, pairs in (("grddat.tuq", [(b"Medium carbon  ", b"Bar|name       "), (b"MC   ", b"F|M  ")]),
                    ("grdptr.tuq", [(b"Medium carbon  ", b"Bar|name       ")])):
    p = d + "/" + name
    b = open(p, "rb").read()
    for old, new in pairs:
        assert old in b, (name, old)
        b = b.replace(old, new)
    open(p, "wb").write(b)
PY
"$dump" "$data" >"$E2E_WORK/before.txt"
e2e_check "1045 holds the name Bar|name and the family F|M" \
  "grep -q '^grade 1 Grname=Bar|name\$' '$E2E_WORK/before.txt' && grep -q '^grade 1 Gg=F|M\$' '$E2E_WORK/before.txt'"

{
  printf ' 01 BARN1      Bar|name       2024010120240202    1200.FAM  nFE   60100\r\n'
  printf ' 09\r\n'
  printf ' 01 BARF1      Family bar     2024010120240202    1200.F|M  nFE   60100\r\n'
  printf ' 09\r\n'
  printf ' 01 PIPE1      Pipe grade     2024010120240202    1200.PF   nFE   60100\r\n'
  printf ' 09\r\n'
} >"$E2E_WORK/Grade.exp"

e2e_start_grade_editor "$tlodrex"
main=$E2E_MAIN
if [ -n "$main" ]; then

  # (1) the import
  e2e_keys "$main" u Tab Tab Tab Tab Tab space
  e2e_check "the import report is handed to the text viewer" "e2e_wait_handed_over 'Spool.txt' 20"
  cp "$E2E_WORK/Spool.txt" "$E2E_WORK/import.txt" 2>/dev/null || true
  : >"$E2E_WORK/handed-over.txt"
  e2e_keys "$main" Escape

  # (2) View All
  e2e_keys "$main" v
  opts=$(e2e_wait_title '^View Options Are$' 20 || true)
  e2e_check "V opens the report options" '[ -n "$opts" ]'
  if [ -n "$opts" ]; then
    e2e_keys "$opts" Down Return
    e2e_check "View All is handed to the text viewer" "e2e_wait_handed_over 'Spool.txt' 30"
    cp "$E2E_WORK/Spool.txt" "$E2E_WORK/viewall.txt" 2>/dev/null || true
    e2e_check "Cancel closes the report options" "e2e_keys_until_gone '^View Options Are\$' \"\$opts\" 5 Escape"
  fi

  # (3) the sweep: U, the third button
  e2e_focus "$main"
  e2e_grade_aim_sweep "$main" SI 0.2
  e2e_keys "$main" Escape
fi
e2e_wait_end 15
e2e_check "the program ends with code 0 (got $E2E_RC)" '[ "$E2E_RC" -eq 0 ]'

import=$E2E_WORK/import.txt
e2e_check "the import refuses the name with a \"|\" in one line" \
  "[ \"\$(grep -c 'BARN1' '$import')\" -eq 2 ] && grep -q '^     Line 1: name \"Bar|name\" holds a \"|\"; Grade BARN1 not imported' '$import'"
e2e_check "the import refuses the family with a \"|\" in one line" \
  "grep -q '^     Line 3: family \"F|M\" holds a \"|\"; Grade BARF1 not imported' '$import'"
e2e_check "the import adds PIPE1" "grep -q '^        3     PIPE1' '$import'"

"$dump" "$data" >"$E2E_WORK/after.txt"
after=$E2E_WORK/after.txt
e2e_check "no refused grade is in the grade file" \
  '[ -z "$(e2e_grade_index "$after" BARN1)" ] && [ -z "$(e2e_grade_index "$after" BARF1)" ]'

view=$E2E_WORK/viewall.txt
live="1008 1045 4140 A615 PIPE1"
for code in $live; do
  e2e_check "View All reports $code once" "[ \"\$(grep -c 'Code         : $code ' '$view')\" -eq 1 ]"
done
e2e_check "View All reports five grades" "[ \"\$(grep -c 'Specifications Report' '$view')\" -eq 5 ]"
e2e_check "View All shows 1045 as Bar|name" "grep -q 'Bar|name' '$view'"

for code in $live; do
  i=$(e2e_grade_index "$after" "$code")
  e2e_check "$code holds SI once among its charge aims" \
    "[ -n '$i' ] && [ \"\$(grep -c '^grade $i C_El\\[[0-9]*\\]=SI\$' '$after')\" -eq 1 ]"
done
e2e_check "the deleted grade got no SI" \
  "[ \"\$(grep -c '^grade 2 C_El\\[[0-9]*\\]=SI\$' '$after')\" -eq 0 ]"
log=$data/adjg$year.tuq
e2e_check "this year's log has five SI lines of code 80" "[ \"\$(grep -cE '^ .{14} .{5} 80 .{10} [0-9]{2}cSI' '$log')\" -eq 5 ]"
e2e_finish
