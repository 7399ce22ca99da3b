#!/usr/bin/env bash
# End to end: the grade exchange files. U, 5 opens the export options; the fixed format of all
# grades by code writes grade.exp and smc.exp equal to the golden files. A prepared Grade.exp
# (a new grade, 1008 with a changed charge aim of C, a grade with a damaged aim line) is then
# imported with U, 6: the report names the grades and the damaged line, the grade files hold
# the new grade and the changed aim (logged in the yearly grade change log), and nothing of
# the damaged grade. Last, "tLodrex -fu -i"
# on a fresh installation imports a good file without a main window and ends with 0, and a
# damaged file ends it with 2.
# Usage: tlodrex_exchange_e2e.sh TLODREX MAKE_SAMPLE_INSTALL DUMP_GRADES GOLDEN_DIR
set -euo pipefail
tlodrex=$(realpath "$1")
make_sample=$2
dump=$3
golden=$4
. "$(dirname "$0")/lib.sh"

e2e_init "$make_sample"
data=$E2E_WORK/data

e2e_start_grade_editor "$tlodrex"
main=$E2E_MAIN
if [ -n "$main" ]; then
  e2e_keys "$main" u Tab Tab Tab Tab space
  opts=$(e2e_wait_title '^Select Export Options Desired$' 20 || true)
  e2e_check "U, 5 opens the export options" '[ -n "$opts" ]'
  if [ -n "$opts" ]; then
    # Export All is checked; Tab and Space pick the fixed format; Return is OK.
    e2e_keys "$opts" Tab space Return
    msg=$(e2e_wait_title '^Grade Editor$' 20 || true)
    e2e_check "the export says it is complete" '[ -n "$msg" ]'
    [ -n "$msg" ] && e2e_keys "$msg" Return
    e2e_wait_gone '^Grade Editor$' 10 || true
  fi
  e2e_check "grade.exp is the golden file" "cmp -s '$E2E_WORK/grade.exp' '$golden/all-code.exp'"
  e2e_check "smc.exp is the golden file" "cmp -s '$E2E_WORK/smc.exp' '$golden/all-code-smc.exp'"

  # The prepared file: a new grade, 1008 with the charge aim C minimum 0.0300, a damaged grade.
  {
    printf ' 01 NEWE2E     New by e2e     2024010120240202    1200.FAM  nFE   60100ZE001\r\n'
    printf ' 04 c MN      0.2000   0.4000  90.00000   2.00000\r\n'
    printf ' 09\r\n'
    awk '/^ 01 1008 /{on=1} on{print} on&&/^ 09/{exit}' "$E2E_WORK/grade.exp" |
      sed 's/^ 04 c C       0.0200/ 04 c C       0.0300/'
    printf ' 01 BADE2E     Damaged        2024010120240202    1200.FAM  nFE   60100\r\n'
    printf ' 04 c C       0.0200   x.0800 100.00000   2.00000\r\n'
    printf ' 09\r\n'
  } >"$E2E_WORK/Grade.exp"
  # Back to the main menu first: the export left the utilities menu shown.
  e2e_keys "$main" Escape u Tab Tab Tab Tab Tab space
  e2e_check "the import report is handed to the text viewer" "e2e_wait_handed_over 'Spool.txt' 20"
  e2e_keys "$main" Escape Escape
fi
e2e_wait_end 15
e2e_check "the program ends with code 0 (got $E2E_RC)" '[ "$E2E_RC" -eq 0 ]'

report=$E2E_WORK/Spool.txt
e2e_check "the report numbers the three grades" \
  "grep -q '^        1     NEWE2E' '$report' && grep -q '^        2     1008' '$report' && grep -q '^        3     BADE2E' '$report'"
e2e_check "the report names the damaged line" "grep -q '^     Line 32: columns 21-29 hold no number' '$report'"
"$dump" "$data" >"$E2E_WORK/after.txt"
after=$E2E_WORK/after.txt
new=$(e2e_grade_index "$after" NEWE2E)
old=$(e2e_grade_index "$after" 1008)
e2e_check "the new grade is in the grade file with its plate" \
  '[ -n "$new" ] && [ "$(e2e_grade_field "$after" "$new" Grd_License)" = ZE001 ]'
e2e_check "1008's charge aim C has the new minimum" \
  '[ -n "$old" ] && [ "$(e2e_grade_field "$after" "$old" "C_Amin\[1\]")" = 0.0299999993 ]'
e2e_check "the change of 1008's aim is in the yearly grade change log" \
  "grep -q '1008.*C        0.02000    0.03000' '$data/adjg$(date +%Y).tuq'"
e2e_check "nothing of the damaged grade was saved" '[ -z "$(e2e_grade_index "$after" BADE2E)" ]'
e2e_check "the pointer file has no entry of the damaged grade" "! grep -q 'BADE2E' '$data/grdptr.tuq'"

# The unattended import on fresh installations.
unattended() {
  local dir=$1 file=$2
  "$make_sample" "$dir" >/dev/null
  cp "$file" "$dir/Grade.exp"
  (cd "$dir" && exec "$tlodrex" -fu -i) >"$dir/stdout.txt" 2>&1 &
  E2E_PID=$!
}
good=$E2E_WORK/good.exp
head -n 3 "$E2E_WORK/Grade.exp" >"$good"
unattended "$E2E_WORK/fresh1" "$good"
e2e_check "the unattended import shows no main window" "! e2e_wait_title '^Grade Editor  ' 5"
e2e_wait_end 30
e2e_check "a good file ends the unattended import with 0 (got $E2E_RC)" '[ "$E2E_RC" -eq 0 ]'
"$dump" "$E2E_WORK/fresh1/data" >"$E2E_WORK/fresh1.txt"
e2e_check "the unattended import added the grade" '[ -n "$(e2e_grade_index "$E2E_WORK/fresh1.txt" NEWE2E)" ]'
unattended "$E2E_WORK/fresh2" "$E2E_WORK/Grade.exp"
e2e_wait_end 30
e2e_check "a damaged file ends it with 2 (got $E2E_RC)" '[ "$E2E_RC" -eq 2 ]'
e2e_check "its report was written" "grep -q 'Line 32:' '$E2E_WORK/fresh2/Spool.txt'"
E2E_PID=
e2e_finish
