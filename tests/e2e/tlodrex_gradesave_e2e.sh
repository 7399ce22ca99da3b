#!/usr/bin/env bash
# End to end: saving a grade from the grade edit form, each run on a fresh installation.
# (1) C, O, 1008: an edit of the standard yield, then Esc, asks before losing it and Yes
#     closes; an edit then Exit closes without a question: the grade files are unchanged.
#     Then the charge variance from 2 to 3 and Proceed: the dump differs only in 1008's
#     Charge_Var and Dch; the yearly log (the sample's lines, then the code 30 line) and the
#     history file of plate 00G01 end with the same one new line.
# (2) The same with special option 76 "y": the reason prompt, a reason typed, OK: its code 93
#     line comes before the code 30 line, in both files.
# (3) D, the Del box of 1045 found by the delete tab's search, Proceed: 1045 flagged deleted,
#     its pointer entry blank and flagged, line 99 logged.
# Usage: tlodrex_gradesave_e2e.sh TLODREX MAKE_SAMPLE_INSTALL DUMP_GRADES
set -euo pipefail
tlodrex=$1
make_sample=$2
dump=$3
. "$(dirname "$0")/lib.sh"

e2e_init "$make_sample"
root=$E2E_WORK
year=$(date +%Y)
today=$(date +%Y%m%d)

# A fresh installation in its own folder of the work folder; the runs start there.
fresh() {
  E2E_WORK=$root/$1
  mkdir -p "$E2E_WORK"
  "$make_sample" "$E2E_WORK" >/dev/null
  data=$E2E_WORK/data
  glog=$E2E_WORK/logs/GLOG
  "$dump" "$data" >"$E2E_WORK/before.txt"
  # The sample's change logs as they were made: this year's log and the history files.
  cp "$data/adjg$year.tuq" "$E2E_WORK/log.before"
  cp -r "$glog" "$E2E_WORK/glog.before"
}

# The lines the yearly log (no argument) or the history file of plate $1 gained since fresh.
gained() {
  local now=$data/adjg$year.tuq was=$E2E_WORK/log.before
  if [ -n "${1:-}" ]; then now=$glog/$1 was=$E2E_WORK/glog.before/$1; fi
  echo $(($(wc -l <"$now") - $(wc -l <"$was")))
}

# The lines of two dumps that differ, as "-line" and "+line".
dump_changes() {
  diff "$E2E_WORK/before.txt" "$E2E_WORK/after.txt" | grep -E '^[<>] ' | sed 's/^< /-/; s/^> /+/' || true
}

# The form opened by C, O on the first grade of the pick list (1008); its window id.
open_1008() {
  local list
  e2e_keys "$main" c o
  list=$(e2e_wait_title '^Select a Valid' 20 || true)
  [ -n "$list" ] || return 1
  e2e_keys_until '\(Grade Edit\)' "$list" 7 Return
}

# Types $2 over row $1 of the general information (column 1) of form $3 and ends the edit.
edit_general_row() {
  local row=$1 text=$2 form=$3 k keys=()
  for ((k = 1; k < row; k++)); do keys+=(Down); done
  e2e_keys "$form" "${keys[@]}"
  e2e_type "$form" "$text"
  e2e_keys "$form" Return
}

# Clicks a footer button of the form: "Exit" (left) or "Proceed" (right), a pair centred in
# the footer ("Exit" has no key; the Proceed step's keys are Page Down at the last row).
click_button() {
  local form=$1 which=$2 x y WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$form" | grep -E '^(WIDTH|HEIGHT)=')"
  if [ "$which" = exit ]; then x=$((WIDTH / 2 - 45)); else x=$((WIDTH / 2 + 45)); fi
  y=$((HEIGHT - 52))
  xdotool mousemove --window "$form" "$x" "$y" click 1
  sleep 0.3
}

start_main() {
  e2e_start "$tlodrex"
  main=$(e2e_wait_title '^Grade Editor  ' 60 || true)
  e2e_check "$1: the main window appears" '[ -n "$main" ]'
  [ -n "$main" ] && sleep 1 # the first activation
  [ -n "$main" ]
}

end_main() {
  e2e_keys "$main" Escape Escape
  e2e_wait_end 15
  e2e_check "$1: the program ends with code 0 (got $E2E_RC)" '[ "$E2E_RC" -eq 0 ]'
  "$dump" "$data" >"$E2E_WORK/after.txt"
}

# ---- (1) Esc and Exit lose an edit; a charge variance of 3 is saved and logged
fresh run1
sum_before=$(cd "$data" && sha256sum grddat.tuq grdptr.tuq)
if start_main run1; then
  form=$(open_1008 || true)
  e2e_check "C, O, Enter opens 1008" '[ -n "$form" ]'
  if [ -n "$form" ]; then
    sleep 1
    edit_general_row 6 93 "$form"
    e2e_keys "$form" Escape
    ask=$(e2e_wait_title '^Grade Editor$' 20 || true)
    e2e_check "Esc after an edit asks before closing" '[ -n "$ask" ]'
    # The question is the one for a changed tab: No keeps the form open.
    [ -n "$ask" ] && e2e_keys "$ask" n
    e2e_wait_gone '^Grade Editor$' 10 || true
    e2e_check "No keeps the form" "xdotool getwindowname '$form' >/dev/null 2>&1"
    e2e_keys "$form" Escape
    ask=$(e2e_wait_title '^Grade Editor$' 20 || true)
    [ -n "$ask" ] && e2e_keys "$ask" y
    e2e_check "Yes closes the form" "e2e_wait_gone '\\(Grade Edit\\)' 10"
  fi
  form=$(open_1008 || true)
  if [ -n "$form" ]; then
    sleep 1
    edit_general_row 6 93 "$form"
    click_button "$form" exit
    e2e_check "Exit after an edit closes the form without a question" "e2e_wait_gone '\\(Grade Edit\\)' 10"
    e2e_check "and shows no question" "! e2e_wait_title '^Grade Editor\$' 2"
  fi
  sum_mid=$(cd "$data" && sha256sum grddat.tuq grdptr.tuq)
  e2e_check "Esc and Exit left the grade files byte for byte as they were" '[ "$sum_before" = "$sum_mid" ]'
  e2e_check "and wrote no change log" \
    'cmp -s "$data/adjg$year.tuq" "$E2E_WORK/log.before" && diff -r "$glog" "$E2E_WORK/glog.before" >/dev/null'

  form=$(open_1008 || true)
  if [ -n "$form" ]; then
    sleep 1
    edit_general_row 5 3 "$form"
    click_button "$form" proceed
    sleep 1
    e2e_keys "$form" Escape
    ask=$(e2e_wait_title '^Grade Editor$' 20 || true)
    [ -n "$ask" ] && e2e_keys "$ask" y
    e2e_check "the form closes after the save" "e2e_wait_gone '\\(Grade Edit\\)' 10"
  fi
  end_main run1
fi
e2e_check "1008's charge variance is 3" '[ "$(e2e_grade_field "$E2E_WORK/after.txt" 0 Charge_Var)" = 3 ]'
e2e_check "the dump differs only in 1008's Charge_Var and Dch" \
  '[ "$(dump_changes | sort)" = "$(printf "%s\n" "-grade 0 Dch=20260112" "-grade 0 Charge_Var=2" "+grade 0 Dch=$today" "+grade 0 Charge_Var=3" | sort)" ]'
log=$data/adjg$year.tuq
line30=' [0-9]{8} [0-9]{2}:[0-9]{2} 00G01 30 1008       [0-9]{2}c    2\.00000     3\.00000$'
e2e_check "the yearly log gained the code 30 line" \
  '[ "$(gained)" -eq 1 ] && tail -n 1 "$log" | tr -d "\r" | grep -qE "^$line30"'
e2e_check "the history file of 00G01 gained the same line" \
  '[ "$(gained 00G01)" -eq 1 ] && cmp -s <(tail -n 1 "$log") <(tail -n 1 "$glog/00G01")'

# ---- (2) the same with special option 76: the reason comes first
fresh run2
# Special option 76 of direct.tuq: option k is byte k of the options (options 3 and 4 "mt").
opts=1023
e2e_check "direct.tuq has the options where expected" \
  '[ "$(dd if="$data/direct.tuq" bs=1 skip=$((opts + 3)) count=2 2>/dev/null)" = mt ]'
printf y | dd of="$data/direct.tuq" bs=1 seek=$((opts + 76)) conv=notrunc 2>/dev/null
if start_main run2; then
  form=$(open_1008 || true)
  e2e_check "C, O, Enter opens 1008" '[ -n "$form" ]'
  if [ -n "$form" ]; then
    sleep 1
    edit_general_row 5 3 "$form"
    click_button "$form" proceed
    reason=$(e2e_wait_title '^Enter reason for change' 20 || true)
    e2e_check "Proceed asks for the reason" '[ -n "$reason" ]'
    if [ -n "$reason" ]; then
      e2e_type "$reason" "Customer order"
      e2e_keys "$reason" Return
      e2e_check "OK closes the prompt" "e2e_wait_gone '^Enter reason for change' 10"
    fi
    sleep 1
    e2e_keys "$form" Escape
    ask=$(e2e_wait_title '^Grade Editor$' 20 || true)
    [ -n "$ask" ] && e2e_keys "$ask" y
    e2e_wait_gone '\(Grade Edit\)' 10 || true
  fi
  end_main run2
fi
log=$data/adjg$year.tuq
line93=' [0-9]{8} [0-9]{2}:[0-9]{2} 00G01 93 1008       [0-9]{2}c Customer order {26}$'
e2e_check "the reason line comes first, then the code 30 line" \
  '[ "$(gained)" -eq 2 ] && tail -n 2 "$log" | head -n 1 | tr -d "\r" | grep -qE "^$line93" &&
   tail -n 1 "$log" | tr -d "\r" | grep -qE "^$line30"'
e2e_check "the history file gained the two lines in that order" \
  '[ "$(gained 00G01)" -eq 2 ] && cmp -s <(tail -n 2 "$log") <(tail -n 2 "$glog/00G01")'
e2e_check "1008's charge variance is 3" '[ "$(e2e_grade_field "$E2E_WORK/after.txt" 0 Charge_Var)" = 3 ]'

# ---- (3) D, the Del box of 1045, Proceed
fresh run3
if start_main run3; then
  e2e_keys "$main" d
  form=$(e2e_wait_title '\(Grade Edit\)' 20 || true)
  e2e_check "D opens the delete page" '[ -n "$form" ]'
  if [ -n "$form" ]; then
    sleep 1
    # F3 to the search box, the code, Enter: the cell with 1045; left of it its Del box.
    e2e_keys "$form" F3
    e2e_type "$form" 1045
    e2e_keys "$form" Return Left space
    click_button "$form" proceed
    e2e_check "Proceed saves and closes the form" "e2e_wait_gone '\\(Grade Edit\\)' 10"
  fi
  end_main run3
fi
e2e_check "1045 is flagged deleted" '[ "$(e2e_grade_field "$E2E_WORK/after.txt" 1 Grd_Rec_flag)" = y ]'
e2e_check "its pointer entry is blank and flagged deleted" \
  'grep -qx "pointer 1 grd_ptr_code=" "$E2E_WORK/after.txt" && grep -qx "pointer 1 grd_del_flag=y" "$E2E_WORK/after.txt"'
e2e_check "no other grade changed" \
  '[ -z "$(dump_changes | grep -E "^[-+]grade " | grep -vE "^[-+]grade 1 (Grd_Rec_flag|Dch)=")" ]'
log=$data/adjg$year.tuq
e2e_check "line 99 with a blank letter and ten blanks is logged" \
  'tail -n 1 "$log" | tr -d "\r" | grep -qE "^ [0-9]{8} [0-9]{2}:[0-9]{2} 00G02 99 1045       [0-9]{2} {11}$"'
e2e_check "the history file of 00G02 gained it" \
  '[ "$(gained 00G02)" -eq 1 ] && cmp -s <(tail -n 1 "$log") <(tail -n 1 "$glog/00G02")'

E2E_WORK=$root
e2e_finish
