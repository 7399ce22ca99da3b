#!/usr/bin/env bash
# End to end: a history report and a sweep on the sample installation, whose yearly grade
# change logs hold lines dated today.
# (1) H, "Grade Code": the range prompt, 1008 to 1045 with the pickers at today; Spool.txt
#     holds the heading and exactly today's sample lines of those grades (1008 twice, 1045
#     once) and is handed to the text viewer.
# (2) U, "Add Grade Aim": all grades, charge aims; NI from 0 to 0.2 in the sweep grid,
#     Finished (clicked), applied without verification: every live grade holds NI among its
#     charge aims (1045 had it already), this year's log and the history files of 1008, 4140
#     and A615 get lines 80 and 11 to 14, and the end message is shown.
# Usage: tlodrex_sweep_e2e.sh TLODREX MAKE_SAMPLE_INSTALL DUMP_GRADES
set -euo pipefail
tlodrex=$1
make_sample=$2
dump=$3
. "$(dirname "$0")/lib.sh"

e2e_init "$make_sample"
data=$E2E_WORK/data
glog=$E2E_WORK/logs/GLOG
year=$(date +%Y)
today=$(date +%m/%d/%y)

e2e_start_grade_editor "$tlodrex"
main=$E2E_MAIN
if [ -n "$main" ]; then

  # (1) the history report by grade code
  e2e_keys "$main" h Tab space
  prompt=$(e2e_wait_title '^Material Editor Search$' 20 || true)
  e2e_check "H, Grade Code opens the range prompt" '[ -n "$prompt" ]'
  if [ -n "$prompt" ]; then
    sleep 0.5
    e2e_type "$prompt" 1008
    e2e_keys "$prompt" Tab
    e2e_type "$prompt" 1045
    e2e_keys "$prompt" Return
    e2e_check "the report is handed to the text viewer" "e2e_wait_handed_over 'Spool.txt' 20"
  fi
  report=$E2E_WORK/Spool.txt
  e2e_check "the report has the heading" \
    "grep -q 'Grade Change/Corrections' '$report' && grep -q '   Date    Time    Code    By/What  Changed' '$report'"
  e2e_check "the report holds exactly today's lines of 1008 and 1045" \
    "[ \"\$(grep -c '^ $today ' '$report')\" -eq 3 ] && [ \"\$(grep -c '^ $today ..... *1008 ' '$report')\" -eq 2 ] &&
     [ \"\$(grep -c '^ $today ..... *1045 ' '$report')\" -eq 1 ] && ! grep -qE '^ [0-9/]{8} .{5} +(4140|A615) ' '$report'"
  e2e_keys "$main" Escape # back to the main menu

  # (2) the sweep: U, the third button
  e2e_grade_aim_sweep "$main" NI 0.2
  e2e_keys "$main" Escape
fi
e2e_wait_end 15
e2e_check "the program ends with code 0 (got $E2E_RC)" '[ "$E2E_RC" -eq 0 ]'

"$dump" "$data" >"$E2E_WORK/after.txt"
after=$E2E_WORK/after.txt
for code in 1008 1045 4140 A615; do
  i=$(e2e_grade_index "$after" "$code")
  e2e_check "$code holds NI among its charge aims" \
    "[ -n '$i' ] && [ \"\$(grep -c '^grade $i C_El\\[[0-9]*\\]=NI\$' '$after')\" -eq 1 ]"
done
i=$(e2e_grade_index "$after" 1008)
e2e_check "1008's NI has the maximum 0.2" "[ \"\$(e2e_grade_field '$after' '$i' 'C_Amax\\[4\\]')\" = 0.200000003 ]"
log=$data/adjg$year.tuq
e2e_check "this year's log has three NI lines of code 80" "[ \"\$(grep -cE '^ .{14} .{5} 80 .{10} [0-9]{2}cNI' '$log')\" -eq 3 ]"
e2e_check "this year's log has NI's maximum lines (code 12)" "[ \"\$(grep -cE ' 12 .{10} [0-9]{2}cNI +0\\.00000 +0\\.20000' '$log')\" -eq 3 ]"
# Lines 80 and 11 to 14 of NI in a history file.
has_ni_lines() {
  local t
  for t in 80 11 12 13 14; do
    grep -qE "^ .{14} $1 $t .{10} [0-9]{2}cNI" "$glog/$1" || return 1
  done
}
for plate in 00G01 00G03 00G04; do
  e2e_check "history file $plate has lines 80 and 11 to 14" "has_ni_lines $plate"
done
e2e_check "1045 (NI already there) got no line 80" "! grep -qE ' 80 .{10} [0-9]{2}cNI' '$glog/00G02'"
e2e_finish
