#!/usr/bin/env bash
# End to end: the material editor's windows that the other runs leave closed, each opened the
# way a user opens it so that the readability check of e2e_finish looks at it.
# (1) F1: help text 5 of file "p"; Help, About: the about box, closed by Close.
# (2) Z: the deletion of zero-balance materials, closed with Esc.
# (3) U: the utilities menu; A (average chemistry), T and F (the two weight transfers) open
#     their windows, each closed with Esc; F1 there shows the help text; Esc closes the menu.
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

e2e_keys "$wid" Escape
e2e_wait_end 10
e2e_check "closing ends the program with 0 (got $E2E_RC)" '[ "$E2E_RC" -eq 0 ]'
e2e_check "the material data file is byte for byte unchanged" '[ "$(sha256sum "$data/Fenro.tuq")" = "$sum_before" ]'
e2e_finish
