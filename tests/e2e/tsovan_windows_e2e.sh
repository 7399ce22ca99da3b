#!/usr/bin/env bash
# End to end: the material-change program's windows beyond the change of all materials, each
# opened the way a user opens it so that the readability check of e2e_finish looks at it.
# (1) Started with -h: help text 22 of file "p", OK ends the program.
# (2) "Change One": the name-and-lot dialog; Enter goes from the name box to the lot box, and
#     a name and lot not on file are "Material not found"; F2
#     opens the lookup list, Select takes its first material into the material edit form,
#     whose Cancel leaves the dialog open; Esc closes it.
# (3) "Change a File": the file-name dialog; a name not configured is "Material File Name not
#     found"; F2 lists the configured names, Select takes the first into the change options;
#     "Material Location" and the sort's OK open the list editor, where F1 shows the help text
#     of its column; Esc steps back window by window.
# (4) "Change All", "All Data Fields" and the sort's OK open the material edit form.
# Nothing is saved: the material data file is byte for byte as before.
# Usage: tsovan_windows_e2e.sh TSOVAN MAKE_SAMPLE_INSTALL
set -euo pipefail
tsovan=$1
make_sample=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"

e2e_init "$make_sample"
bin=$(e2e_program_folder "$tsovan")
data=$E2E_WORK/data
sum_before=$(sha256sum "$data/Fenro.tuq")

# A window other than $1 that has the keyboard focus after keys $2... to $1 (a window whose
# title the plant's terms make); its id, or nothing.
new_window_after() {
  local wid=$1 try id
  shift
  for try in 1 2 3; do
    e2e_keys "$wid" "$@"
    sleep 1.5
    id=$(e2e_focused_window)
    if [ -n "$id" ] && [ "$id" != "$wid" ] && xdotool getwindowname "$id" >/dev/null 2>&1; then
      echo "$id"
      return 0
    fi
  done
  return 1
}

# (1) the help switch
e2e_start_in "$bin" TSovan -h
help=$(e2e_wait_title '^TSovan$' 60 || true)
e2e_check "-h shows the help text" '[ -n "$help" ]'
[ -n "$help" ] && e2e_keys "$help" Return
e2e_wait_end 15
e2e_check "OK ends the program (got $E2E_RC)" '[ "$E2E_RC" -ne 124 ]'

e2e_open "$bin" TSovan '^Material - Type of Change$' "the type-of-change window appears"
wid=$E2E_WID

# Selects item $1 (1 to 3) of "Select Type of Change": a click on it (the items stand 26
# pixels apart, the first 47 below the window's top, on this desktop's font).
choose_type() {
  e2e_focus "$wid"
  xdotool mousemove --window "$wid" 60 $((47 + 26 * ($1 - 1))) click 1
  sleep 0.3
}

# (2) Change One, OK
choose_type 1
dlg=$(e2e_keys_until '^Select Material Name and Lot$' "$wid" 5 alt+o || true)
e2e_check "Change One opens the name-and-lot dialog" '[ -n "$dlg" ]'
if [ -n "$dlg" ]; then
  sleep 0.5
  # Enter in the name box goes on to the lot box; Enter there is OK.
  e2e_type "$dlg" NOSUCH
  e2e_keys "$dlg" Return
  sleep 0.5
  e2e_check "Enter in the name box asks nothing yet" '[ -z "$(xdotool search --onlyvisible --name "^TSovan$" | head -n 1)" ]'
  e2e_type "$dlg" L1
  msg=$(e2e_keys_until '^TSovan$' "$dlg" 5 Return || true)
  e2e_check "a name not on file is \"Material not found\"" '[ -n "$msg" ]'
  [ -n "$msg" ] && e2e_keys_until_gone '^TSovan$' "$msg" 5 Return || true
  list=$(e2e_keys_until '^Select a Valid' "$dlg" 5 F2 || true)
  e2e_check "F2 opens the lookup list" '[ -n "$list" ]'
  if [ -n "$list" ]; then
    sleep 0.5
    form=$(e2e_keys_until '^Material$' "$list" 5 alt+s || true)
    e2e_check "Select opens the first material in the edit form" '[ -n "$form" ]'
    [ -n "$form" ] && e2e_check "Cancel closes the edit form" "e2e_keys_until_gone '^Material\$' \"\$form\" 5 alt+c"
  fi
  e2e_check "the dialog stays open after a cancelled edit" \
    '[ -n "$(xdotool search --onlyvisible --name "^Select Material Name and Lot$" | head -n 1)" ]'
  e2e_check "Esc closes the dialog" "e2e_keys_until_gone '^Select Material Name and Lot\$' \"\$dlg\" 5 Escape"
fi

# (3) Change a File, OK
choose_type 2
dlg=$(e2e_keys_until '^Select a File of Materials$' "$wid" 5 alt+o || true)
e2e_check "Change a File opens the file-name dialog" '[ -n "$dlg" ]'
if [ -n "$dlg" ]; then
  sleep 0.5
  e2e_type "$dlg" NOSUCH
  msg=$(e2e_keys_until '^TSovan$' "$dlg" 5 Return || true)
  e2e_check "a name not configured is \"Material File Name not found\"" '[ -n "$msg" ]'
  [ -n "$msg" ] && e2e_keys_until_gone '^TSovan$' "$msg" 5 Return || true
  names=$(new_window_after "$dlg" F2 || true)
  e2e_check "F2 lists the material file names ($(xdotool getwindowname "$names" 2>/dev/null || true))" '[ -n "$names" ]'
  opt=
  if [ -n "$names" ]; then
    opt=$(e2e_keys_until '^Change Options$' "$names" 5 alt+s || true)
  fi
  e2e_check "the chosen name opens the change options" '[ -n "$opt" ]'
  if [ -n "$opt" ]; then
    # "Material Location": the sixth item of the second column
    sort=$(e2e_keys_until '^Sort Materials$' "$opt" 5 Right Down Down Down Down Down Return || true)
    e2e_check "the field's OK opens the sort dialog" '[ -n "$sort" ]'
    if [ -n "$sort" ]; then
      list=$(e2e_keys_until '^Edit Material Value : ' "$sort" 5 Return || true)
      e2e_check "the sort's OK opens the list editor" '[ -n "$list" ]'
      if [ -n "$list" ]; then
        sleep 0.5
        help=$(e2e_keys_until '^TSovan$' "$list" 5 F1 || true)
        e2e_check "F1 in the list editor shows a help text" '[ -n "$help" ]'
        [ -n "$help" ] && e2e_keys_until_gone '^TSovan$' "$help" 5 Return || true
        e2e_check "Esc closes the list editor" "e2e_keys_until_gone '^Edit Material Value : ' \"\$list\" 5 Escape"
      fi
      e2e_keys_until_gone '^Sort Materials$' "$sort" 5 Escape || true
    fi
    e2e_check "Esc closes the change options" "e2e_keys_until_gone '^Change Options\$' \"\$opt\" 5 Escape"
  fi
  e2e_check "Esc closes the file-name dialog" "e2e_keys_until_gone '^Select a File of Materials\$' \"\$dlg\" 5 Escape"
fi

# (4) Change All, All Data Fields: OK, OK, OK
choose_type 3
opt=$(e2e_keys_until '^Change Options$' "$wid" 5 alt+o || true)
e2e_check "Change All opens the change options" '[ -n "$opt" ]'
if [ -n "$opt" ]; then
  sort=$(e2e_keys_until '^Sort Materials$' "$opt" 5 Return || true)
  e2e_check "All Data Fields opens the sort dialog" '[ -n "$sort" ]'
  if [ -n "$sort" ]; then
    form=$(e2e_keys_until '^Material$' "$sort" 5 Return || true)
    e2e_check "the sort's OK opens the material edit form" '[ -n "$form" ]'
    [ -n "$form" ] && e2e_check "Cancel closes the edit form" "e2e_keys_until_gone '^Material\$' \"\$form\" 5 alt+c"
    e2e_keys_until_gone '^Sort Materials$' "$sort" 5 Escape || true
  fi
  e2e_keys_until_gone '^Change Options$' "$opt" 5 Escape || true
fi

e2e_keys "$wid" Escape
e2e_wait_end 10
e2e_check "closing ends the program with 0 (got $E2E_RC)" '[ "$E2E_RC" -eq 0 ]'
e2e_check "the material data file is byte for byte unchanged" '[ "$(sha256sum "$data/Fenro.tuq")" = "$sum_before" ]'
e2e_finish
