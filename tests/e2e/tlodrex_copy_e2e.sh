#!/usr/bin/env bash
# End to end: copying a grade with main-menu key M. F2 and Enter pick 1008 from the grade pick
# list, the new code 1008B is typed and added, the message is confirmed, Esc closes the copy
# window and Esc ends the program. The grade files then hold 1008B with 1008's aims,
# restrictions and comments, a new licence plate, today's dates and a change count of 0; the
# licence-plate counter is one number on; every other grade is unchanged. The main window's
# About then hands the help file to the private desktop's recorder.
# Usage: tlodrex_copy_e2e.sh TLODREX MAKE_SAMPLE_INSTALL DUMP_GRADES
set -euo pipefail
tlodrex=$1
make_sample=$2
dump=$3
. "$(dirname "$0")/lib.sh"

e2e_init "$make_sample"
data=$E2E_WORK/data
"$dump" "$data" >"$E2E_WORK/before.txt"

e2e_add_help_file wlodrex.chm
e2e_start_grade_editor "$tlodrex"
main=$E2E_MAIN
if [ -n "$main" ]; then
  e2e_keys "$main" m
  copy=$(e2e_wait_title '^Copy Existing Grade$' 20 || true)
  e2e_check "M opens the copy window" '[ -n "$copy" ]'
  if [ -n "$copy" ]; then
    e2e_keys "$copy" F2
    list=$(e2e_wait_title '^Select a Valid' 20 || true)
    e2e_check "F2 opens the grade pick list" '[ -n "$list" ]'
    [ -n "$list" ] && e2e_keys "$list" Return
    e2e_wait_gone '^Select a Valid' 10 || true
    e2e_keys "$copy" Tab
    e2e_type "$copy" 1008B
    e2e_keys "$copy" Return
    msg=$(e2e_wait_title '^Grade Editor$' 20 || true)
    e2e_check "Add says the record was added" '[ -n "$msg" ]'
    [ -n "$msg" ] && e2e_keys "$msg" Return
    e2e_wait_gone '^Grade Editor$' 10 || true
    e2e_check "Esc closes the copy window" "e2e_keys_until_gone '^Copy Existing Grade\$' \"\$copy\" 5 Escape"
  fi
  # The help file goes to the program the private desktop associates with it: the recorder.
  e2e_keys "$main" alt+a
  e2e_check "About hands the help file to the associated program at its topic" \
    "e2e_wait_handed_over '^-mapid 190 .*/ZYN/HELP/wlodrex.chm\$' 10"
  e2e_keys "$main" Escape
fi
e2e_wait_end 15
e2e_check "the program ends with code 0 (got $E2E_RC)" '[ "$E2E_RC" -eq 0 ]'

"$dump" "$data" >"$E2E_WORK/after.txt"
before=$E2E_WORK/before.txt
after=$E2E_WORK/after.txt
src=$(e2e_grade_index "$after" 1008)
new=$(e2e_grade_index "$after" 1008B)
e2e_check "the grade file holds 1008B" '[ -n "$new" ]'
if [ -n "$new" ] && [ -n "$src" ]; then
  e2e_check "1008B has 1008's aims, restrictions, comments and the rest" \
    '[ -n "$(e2e_grade_kept_fields "$after" "$src")" ] &&
     diff <(e2e_grade_kept_fields "$after" "$src") <(e2e_grade_kept_fields "$after" "$new") >/dev/null'
  e2e_check "1008B is live" '[ "$(e2e_grade_field "$after" "$new" Grd_Rec_flag)" = n ]'
  today=$(date +%Y%m%d)
  e2e_check "created and changed today" \
    '[ "$(e2e_grade_field "$after" "$new" Dcr)" = "$today" ] && [ "$(e2e_grade_field "$after" "$new" Dch)" = "$today" ]'
  e2e_check "change count 0 and blank names" \
    '[ "$(e2e_grade_field "$after" "$new" Chg_Count)" = 0 ] && [ -z "$(e2e_grade_field "$after" "$new" Grname)" ] &&
     [ -z "$(e2e_grade_field "$after" "$new" Vesk_Grade_Name)" ]'
  lic_before=$(grep '^license Zyn_No=' "$before" | cut -d= -f2)
  lic_after=$(grep '^license Zyn_No=' "$after" | cut -d= -f2)
  plate=$(e2e_grade_field "$after" "$new" Grd_License)
  echo "licence plates: counter $lic_before -> $lic_after, new grade $plate"
  e2e_check "license.tuq is one number on" \
    '[ "$(e2e_lic_value "$lic_after")" -eq $(( $(e2e_lic_value "$lic_before") + 1 )) ]'
  e2e_check "1008B carries the new plate" '[ "$plate" = "$lic_after" ]'
  e2e_check "the pointer file has 1008B" "grep -q '^pointer $new grd_ptr_code=1008B\$' '$after'"
  e2e_check "every other grade and pointer entry is unchanged" \
    'diff <(grep -E "^(grade|pointer) " "$before") <(grep -E "^(grade|pointer) " "$after" | grep -vE "^(grade|pointer) $new ") >/dev/null'
fi
e2e_check "nothing else was handed to a viewer" '[ "$(e2e_handed_over | wc -l)" -eq 1 ]'
e2e_finish
