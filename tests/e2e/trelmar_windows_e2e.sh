#!/usr/bin/env bash
# End to end: the receipt window's helpers, each opened the way a user opens it so that the
# readability check of e2e_finish looks at it. On the name column: F1 shows its help text;
# F2 asks which file to list (the sample has the average file) and lists the materials of the
# material file, Esc chooses none; F3 lists the valid material names, Esc chooses none. A row
# for a material on file (FEMN / H3301), then F4 shows it in the material edit form, closed
# with Cancel. Close, No: the program ends with 0 and nothing is posted.
# Usage: trelmar_windows_e2e.sh TRELMAR MAKE_SAMPLE_INSTALL
set -euo pipefail
trelmar=$1
make_sample=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"

title='^Add / Receive New Material$'
e2e_init "$make_sample"
bin=$(e2e_program_folder "$trelmar")
data=$E2E_WORK/data
sum_before=$(sha256sum "$data/Fenro.tuq")

e2e_open "$bin" TRelmar "$title" "the receipt window appears with its title"
wid=$E2E_WID

# The window of this program other than the receipt window, when one shows within five seconds.
other_window() {
  local i id
  for i in $(seq 1 50); do
    id=$(xdotool search --onlyvisible --pid "$E2E_PID" 2>/dev/null | grep -v "^$wid\$" | head -n 1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

help=$(e2e_keys_until '^TRelmar$' "$wid" 5 F1 || true)
e2e_check "F1 on the name column shows its help text" '[ -n "$help" ]'
[ -n "$help" ] && e2e_keys_until_gone '^TRelmar$' "$help" 5 Return || true

files=$(e2e_keys_until '^Select the File to View$' "$wid" 5 F2 || true)
e2e_check "F2 asks which file to list" '[ -n "$files" ]'
if [ -n "$files" ]; then
  sleep 0.5
  list=$(e2e_keys_until '^Select a Valid' "$files" 5 alt+m || true)
  e2e_check "the material file's button lists its materials" '[ -n "$list" ]'
  [ -n "$list" ] && e2e_check "Esc closes the list" "e2e_keys_until_gone '^Select a Valid' \"\$list\" 5 Escape"
fi

e2e_keys "$wid" F3
names=$(other_window || true)
e2e_check "F3 lists the valid material names ($(xdotool getwindowname "$names" 2>/dev/null || true))" '[ -n "$names" ]'
if [ -n "$names" ]; then
  sleep 0.5
  e2e_keys "$names" Escape
  sleep 0.5
fi
e2e_check "Esc closes the names list" '[ -z "$(other_window 2>/dev/null || true)" ]'

# A row for a material on file, then F4 on it.
e2e_type "$wid" FEMN
e2e_keys "$wid" Return
e2e_type "$wid" H3301
e2e_keys "$wid" Return
sleep 1
form=$(e2e_keys_until '^Material$' "$wid" 5 F4 || true)
e2e_check "F4 shows the row's material in the edit form" '[ -n "$form" ]'
[ -n "$form" ] && e2e_check "Cancel closes the edit form" "e2e_keys_until_gone '^Material\$' \"\$form\" 5 alt+c"

# Close, No
e2e_keys "$wid" alt+c
q=$(other_window || true)
[ -n "$q" ] && e2e_keys "$q" n
e2e_wait_end 10
e2e_check "Close, No ends the program with 0 (got $E2E_RC)" '[ "$E2E_RC" -eq 0 ]'
e2e_check "the material data file is byte for byte unchanged" '[ "$(sha256sum "$data/Fenro.tuq")" = "$sum_before" ]'
e2e_finish
