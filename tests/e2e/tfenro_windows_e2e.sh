#!/usr/bin/env bash
# End to end: the material editor's windows that the other runs leave closed, each opened the
# way a user opens it so that the readability check of e2e_finish looks at it.
# (1) F1: help text 5 of file "p"; Help, About: the about box, closed by Close.
# (2) Z: the deletion of zero-balance materials, closed with Esc.
# (3) U: the utilities menu; A (average chemistry), T and F (the two weight transfers) open
#     their windows, each closed with Esc; F1 there shows the help text; Esc closes the menu.
# (4) V, OK: the material grid; F1 shows its help text, Alt+F5 the print options and F6 the
#     usability of the first material, each closed with Esc.
# Nothing is saved: the material data file is byte for byte as before.
# Usage: tfenro_windows_e2e.sh TFENRO MAKE_SAMPLE_INSTALL
set -euo pipefail
tfenro=$1
make_sample=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"

e2e_init "$make_sample"
bin=$(e2e_program_folder "$tfenro")
data=$E2E_WORK/data
sum_before=$(sha256sum "$data/Fenro.tuq")

e2e_open "$bin" TFenro '^ZYN - Material Editor$' "the main window appears with its title"
wid=$E2E_WID

# (1) the help text and the about box
help=$(e2e_keys_until '^TFenro$' "$wid" 5 F1 || true)
e2e_check "F1 shows the help text" '[ -n "$help" ]'
[ -n "$help" ] && e2e_keys_until_gone '^TFenro$' "$help" 5 Return || true
about=$(e2e_keys_until '^About ' "$wid" 5 alt+h Up Return || true)
e2e_check "Help, About opens the about box" '[ -n "$about" ]'
[ -n "$about" ] && e2e_check "Close closes the about box" "e2e_keys_until_gone '^About ' \"\$about\" 5 alt+c"

# (2) the zero-balance deletion
zero=$(e2e_keys_until '^Delete Zero Balance Materials$' "$wid" 5 z || true)
e2e_check "Z opens the zero-balance deletion" '[ -n "$zero" ]'
[ -n "$zero" ] && e2e_check "Esc closes it" "e2e_keys_until_gone '^Delete Zero Balance Materials\$' \"\$zero\" 5 Escape"

# (3) the utilities not run elsewhere
menu=$(e2e_keys_until '^ZYN - Material Editor Utilities$' "$wid" 5 u || true)
e2e_check "U opens the utilities menu" '[ -n "$menu" ]'
if [ -n "$menu" ]; then
  sleep 0.5
  for k in "a:^Assign Average Chemistry$" "t:^Transfer Weight - From One Lot to Many$" \
    "f:^Transfer Weight - From Many Lots to One$"; do
    key=${k%%:*}
    title=${k#*:}
    w=$(e2e_keys_until "$title" "$menu" 5 "$key" || true)
    e2e_check "${key^^} opens \"${title:1:-1}\"" '[ -n "$w" ]'
    if [ -n "$w" ]; then
      sleep 1
      e2e_check "Esc closes \"${title:1:-1}\"" "e2e_keys_until_gone '$title' \"\$w\" 5 Escape"
    fi
  done
  help=$(e2e_keys_until '^TFenro$' "$menu" 5 F1 || true)
  e2e_check "F1 in the utilities menu shows the help text" '[ -n "$help" ]'
  [ -n "$help" ] && e2e_keys_until_gone '^TFenro$' "$help" 5 Return || true
  e2e_check "Esc closes the utilities menu" "e2e_keys_until_gone '^ZYN - Material Editor Utilities\$' \"\$menu\" 5 Escape"
fi

# (4) V, OK: the material grid; F1 shows its help text, Alt+F5 the print options (Esc closes
# them), F6 the usability of the first material (Esc closes what it shows).
e2e_open_viewer "$wid"
sel=$E2E_SEL grid=$E2E_GRID
if [ -n "$grid" ]; then
  sleep 0.5
  help=$(e2e_keys_until '^TFenro$' "$grid" 5 F1 || true)
  e2e_check "F1 in the grid shows the help text" '[ -n "$help" ]'
  [ -n "$help" ] && e2e_keys_until_gone '^TFenro$' "$help" 5 Return || true
  opts=$(e2e_keys_until '^Print Options$' "$grid" 5 alt+F5 || true)
  e2e_check "Alt+F5 opens the print options" '[ -n "$opts" ]'
  [ -n "$opts" ] && e2e_check "Esc closes the print options" "e2e_keys_until_gone '^Print Options\$' \"\$opts\" 5 Escape"
  e2e_keys "$grid" F6
  usab=
  for i in $(seq 1 50); do
    usab=$(xdotool search --onlyvisible --pid "$E2E_PID" 2>/dev/null | grep -vx -e "$wid" -e "$sel" -e "$grid" | head -n 1 || true)
    [ -n "$usab" ] && break
    sleep 0.1
  done
  e2e_check "F6 shows the usability of the material ($(xdotool getwindowname "$usab" 2>/dev/null || true))" '[ -n "$usab" ]'
  if [ -n "$usab" ]; then
    sleep 1
    e2e_keys "$usab" Escape
    sleep 0.5
  fi
  e2e_keys_until_gone '^View Materials - Summary Report$' "$grid" 5 Escape || true
  e2e_check "Esc closes the grid" "e2e_wait_gone '^View Materials - Summary Report\$' 5"
fi
sel=$(xdotool search --onlyvisible --name '^View Materials$' | head -n 1 || true)
[ -n "$sel" ] && e2e_keys_until_gone '^View Materials$' "$sel" 5 Escape || true

e2e_keys "$wid" Escape
e2e_wait_end 10
e2e_check "closing ends the program with 0 (got $E2E_RC)" '[ "$E2E_RC" -eq 0 ]'
e2e_check "the material data file is byte for byte unchanged" '[ "$(sha256sum "$data/Fenro.tuq")" = "$sum_before" ]'
e2e_finish
