#!/usr/bin/env bash
# End to end: the grade editor's windows that the other runs leave closed, each opened the way
# a user opens it so that the readability check of e2e_finish looks at it.
# (1) Started with -h: help text 3 of file "p" is shown (in a box captioned "Grade Editor");
#     OK ends the program with 1.
# (2) D: the form for deleting grades; F1 on its grid shows help text 16 of file "b"; a code
#     that no grade has, typed into the search box (F3), is "not found"; Esc and Yes close it.
# (3) H: the history menu; each of its four reports opens the range prompt (its labels by the
#     report), Cancel closes it and the menu stays.
# (4) C, A, the aims of all grades with Charge: on the charge aims F2 on the element column
#     opens the element list (closed with Esc); F6 there is refused with an error box, since
#     the grid holds aims.
# (5) U, Add Grade Aim for one family: the family prompt and its F2 list; Esc cancels the sweep.
# (6) V: the report options; Cancel closes them.
# Nothing is changed: the grade files are byte for byte as before.
# Usage: tlodrex_windows_e2e.sh TLODREX MAKE_SAMPLE_INSTALL
set -euo pipefail
tlodrex=$1
make_sample=$2
. "$(dirname "$0")/lib.sh"

e2e_init "$make_sample"
data=$E2E_WORK/data
sum_before=$(cd "$data" && sha256sum grddat.tuq grdptr.tuq)

# (1) the help switch
e2e_start "$tlodrex" -h
help=$(e2e_wait_title '^Grade Editor$' 60 || true)
e2e_check "-h shows help text 3 of file p" '[ -n "$help" ]'
[ -n "$help" ] && e2e_keys "$help" Return
e2e_wait_end 15
e2e_check "OK ends the program with 1 (got $E2E_RC)" '[ "$E2E_RC" -eq 1 ]'

# A visible window of the program other than the main window and $1, when one shows within
# five seconds.
other_window() {
  local i id
  for i in $(seq 1 50); do
    id=$(xdotool search --onlyvisible --pid "$E2E_PID" 2>/dev/null | grep -vx -e "$main" -e "$1" | head -n 1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# Waits up to $2 seconds until window $1 is no longer shown.
e2e_wait_gone_id() {
  local i
  for i in $(seq 1 $(($2 * 10))); do
    xdotool search --onlyvisible --pid "$E2E_PID" 2>/dev/null | grep -qx "$1" || return 0
    sleep 0.1
  done
  return 1
}

e2e_start "$tlodrex"
main=$(e2e_wait_title '^Grade Editor  ' 60 || true)
e2e_check "the main window appears" '[ -n "$main" ]'
if [ -n "$main" ]; then
  sleep 1 # the first activation

  # (2) the delete form
  form=$(e2e_keys_until '\(Grade Edit\)' "$main" 10 d || true)
  e2e_check "D opens the form for deleting" '[ -n "$form" ]'
  if [ -n "$form" ]; then
    sleep 1
    help=$(e2e_keys_until '^Grade Editor$' "$form" 5 F1 || true)
    e2e_check "F1 on the delete grid shows help text 16 of file b" '[ -n "$help" ]'
    [ -n "$help" ] && e2e_keys_until_gone '^Grade Editor$' "$help" 5 Return || true
    # F3 focuses the search box; a code that no grade has and Return: "... not found".
    e2e_keys "$form" F3
    e2e_type "$form" ZZZ9
    msg=$(e2e_keys_until '^Grade Editor$' "$form" 5 Return || true)
    e2e_check "a search for a code no grade has says so" '[ -n "$msg" ]'
    [ -n "$msg" ] && e2e_keys_until_gone '^Grade Editor$' "$msg" 5 Return || true
    e2e_keys "$form" Escape
    ask=$(e2e_wait_title '^Grade Editor$' 10 || true)
    [ -z "$ask" ] && { e2e_keys "$form" Escape; ask=$(e2e_wait_title '^Grade Editor$' 10 || true); }
    e2e_check "Esc on the delete form asks before closing" '[ -n "$ask" ]'
    [ -n "$ask" ] && e2e_keys "$ask" y
    e2e_check "Yes closes the delete form" "e2e_wait_gone '\\(Grade Edit\\)' 10"
  fi

  # (3) the four history reports: H, then the n-th button of the history menu
  e2e_keys "$main" h
  for n in 1 2 3 4; do
    : >"$E2E_WORK/handed-over.txt"
    tabs=()
    for ((i = 1; i < n; i++)); do tabs+=(Tab); done
    prompt=$(e2e_keys_until '^Material Editor Search$' "$main" 10 "${tabs[@]}" space || true)
    e2e_check "history report $n opens the range prompt" '[ -n "$prompt" ]'
    if [ -n "$prompt" ]; then
      sleep 0.5
      e2e_check "Cancel closes prompt $n" "e2e_keys_until_gone '^Material Editor Search\$' \"\$prompt\" 5 Escape"
    fi
  done
  e2e_keys "$main" Escape # back to the main menu

  # (4) the aims of all grades (C, A, the second option, Charge ticked): on the first grade's
  # charge aims, F2 on the element column opens the element list and F6 is refused; the form
  # closes with Esc and Yes.
  e2e_keys "$main" c a
  chg=$(e2e_wait_title '^Valid Change Options are:$' 20 || true)
  e2e_open_charge_aims "$chg"
  form=$E2E_FORM
  e2e_check "the form opens on the charge aims" '[ -n "$form" ]'
  if [ -n "$form" ]; then
    sleep 1
    e2e_keys "$form" Right F2
    list=$(other_window "$form" || true)
    e2e_check "F2 on the element column opens the element list ($(xdotool getwindowname "$list" 2>/dev/null || true))" \
      '[ -n "$list" ]'
    if [ -n "$list" ]; then
      sleep 0.5
      e2e_keys "$list" Escape
      e2e_check "Esc closes the element list" 'e2e_wait_gone_id "$list" 10'
    fi
    # The grid holds aims: F6 refuses to load others over them (an error box, Ignore).
    err=$(e2e_keys_until '^Grade Editor$' "$form" 5 F6 || true)
    e2e_check "F6 over aims on the grid is refused with an error box" '[ -n "$err" ]'
    [ -n "$err" ] && e2e_check "Ignore closes the error box" "e2e_keys_until_gone '^Grade Editor\$' \"\$err\" 5 Return"
    e2e_keys "$form" Escape
    ask=$(e2e_wait_title '^Grade Editor$' 10 || true)
    [ -z "$ask" ] && { e2e_keys "$form" Escape; ask=$(e2e_wait_title '^Grade Editor$' 10 || true); }
    [ -n "$ask" ] && e2e_keys "$ask" y
    e2e_check "Esc and Yes close the form" "e2e_wait_gone '\\(Grade Edit\\)' 10"
  fi
  e2e_keys "$main" Escape # back to the main menu

  # (5) U, Add Grade Aim for one family: the family prompt; F2 there opens the family list
  # (or says there is none), Esc closes that and then cancels the prompt, which ends the sweep
  # before it began.
  e2e_keys "$main" u Tab Tab space
  util=$(e2e_wait_title '^Grade Editor Utilities$' 20 || true)
  e2e_check "U, Add Grade Aim asks for the target" '[ -n "$util" ]'
  fam=
  if [ -n "$util" ]; then
    sleep 0.3
    fam=$(e2e_keys_until '^Enter Grade Family Desired$' "$util" 5 Down Return || true)
  fi
  e2e_check "one family asks for the family" '[ -n "$fam" ]'
  if [ -n "$fam" ]; then
    sleep 0.3
    e2e_keys "$fam" F2
    list=$(other_window "$fam" || true)
    e2e_check "F2 in the family prompt opens a window ($(xdotool getwindowname "$list" 2>/dev/null || true))" '[ -n "$list" ]'
    if [ -n "$list" ]; then
      sleep 0.5
      e2e_keys "$list" Escape
      e2e_wait_gone_id "$list" 5 || { e2e_keys "$list" Return; e2e_wait_gone_id "$list" 5 || true; }
    fi
    e2e_check "Esc cancels the family prompt" "e2e_keys_until_gone '^Enter Grade Family Desired\$' \"\$fam\" 5 Escape"
  fi
  e2e_check "no grade edit form opens" '[ -z "$(xdotool search --onlyvisible --name "\(Grade Edit\)" | head -n 1)" ]'
  e2e_keys "$main" Escape # back to the main menu

  # (6) the report options
  opts=$(e2e_keys_until '^View Options Are$' "$main" 10 v || true)
  e2e_check "V opens the report options" '[ -n "$opts" ]'
  [ -n "$opts" ] && e2e_check "Cancel closes the report options" \
    "e2e_keys_until_gone '^View Options Are\$' \"\$opts\" 5 Escape"
  e2e_keys "$main" Escape
fi
e2e_wait_end 15
e2e_check "the program ends with code 0 (got $E2E_RC)" '[ "$E2E_RC" -eq 0 ]'
sum_after=$(cd "$data" && sha256sum grddat.tuq grdptr.tuq)
e2e_check "the grade files are byte for byte unchanged" '[ "$sum_before" = "$sum_after" ]'
e2e_finish
