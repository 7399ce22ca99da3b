#!/usr/bin/env bash
# End to end: the grade editor as a process under a private X server on a sample
# installation. Its main window appears with its title; Return at start runs the first menu
# command (the add form, whose closing question is captioned with the program's title); Exit
# (Esc) closes it, the program ends with code 0 and the start/stop log holds its start line.
# Usage: tlodrex_e2e.sh TLODREX MAKE_SAMPLE_INSTALL
set -euo pipefail
tlodrex=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
e2e_init "$2"

e2e_start "$tlodrex"
wid=$(e2e_wait_title '^Grade Editor' 60 || true)
e2e_check "the main window appears with its title" '[ -n "$wid" ]'
if [ -n "$wid" ]; then
  title=$(xdotool getwindowname "$wid")
  echo "window title: $title"
  e2e_check "the title names the plant" '[[ "$title" == "Grade Editor  -   "* ]]'
  sleep 1 # the first activation writes the start line
  # The keyboard starts on the first menu button: Return runs "A - Add a Grade", which opens
  # the grade edit form; Esc there asks before closing, in a box captioned with the program's
  # title.
  form=$(e2e_keys_until '\(Grade Add\)' "$wid" 20 Return || true)
  e2e_check "Return at start runs the add command" '[ -n "$form" ]'
  if [ -n "$form" ]; then
    box=$(e2e_keys_until '^Grade Editor$' "$form" 20 Escape || true)
    e2e_check "its closing question is captioned \"Grade Editor\"" '[ -n "$box" ]'
    if [ -n "$box" ]; then
      e2e_keys "$box" y
      e2e_check "Yes closes the form" 'e2e_wait_gone "\(Grade Add\)" 5'
    fi
  fi
  e2e_keys "$wid" Escape
fi
e2e_wait_end 10
e2e_check "Exit ends the program with code 0 (got $E2E_RC)" '[ "$E2E_RC" -eq 0 ]'
e2e_check "the start/stop log has the start line" 'e2e_startstop_line tLodrex Up'
e2e_check "closing the main window writes no stop line" '! e2e_startstop_line tLodrex Down'
e2e_finish
