#!/usr/bin/env bash
# End to end: the material editor TFenro as a process under a private X server, started from
# a program folder of its own that also holds two stand-ins for the outside programs: tkolvex
# (export) and kolvim (the import program's second name). The main window appears by its
# title; a second start ends with 0 and the first has the focus; E starts tkolvex and I falls
# back to kolvim, each in the editor's folder with no argument; A (no receipts program in the
# folder) shows nothing; with TRelmar beside it, A starts the receipts program as a process of
# its own with "-a", whose window appears and closes; Esc ends the program with 0, and the
# start/stop log has its start and stop lines (code 0), one of each. U, S splits the sample lot
# HMS1 / L1001 into two sublots, typed into the utility window and saved with OK and Yes; the
# inventory is then read back through the library (dump-materials): the original lost the
# total, the sublots are copies of it with their quantities, the first in the deleted
# material's slot, and the pointer file lists the same materials. V opens the viewer's
# selector, whose OK opens the material grid; Esc closes the grid, Cancel the selector.
# Usage: tfenro_e2e.sh TFENRO MAKE_SAMPLE_INSTALL DUMP_MATERIALS TRELMAR
set -euo pipefail
tfenro=$1
make_sample=$2
dump=$3
trelmar=$4
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"

e2e_init "$make_sample"
bin=$(e2e_program_folder "$tfenro")
e2e_stand_in "$bin" tkolvex
e2e_stand_in "$bin" kolvim

e2e_open "$bin" TFenro '^ZYN - Material Editor$' "the main window appears with its title"
wid=$E2E_WID

# A second start hands over and ends; the first comes to the front with the focus. The focus
# is taken away first; the pointer then passes over the editor's window, as a user's would,
# which gives it a current server time to ask for the focus with (there is no window
# manager on the private server to hand it over).
xdotool windowfocus "$(xwininfo -root | awk '/Window id:/ {print $4}')" 2>/dev/null || true
xdotool mousemove 1 1
sleep 0.2
e2e_check "the focus is elsewhere" '[ "$(e2e_focused_window)" != "$wid" ]'
xdotool mousemove --window "$wid" 30 30
sleep 0.3
e2e_run_again "$bin" TFenro -x
e2e_check "a second start ends with 0 (got $E2E_RC2)" '[ "$E2E_RC2" -eq 0 ]'
sleep 0.3
focus=$(e2e_focused_window)
e2e_check "the first has the focus (focus $focus, window $wid)" '[ "$focus" = "$wid" ]'
e2e_check "the first still runs" 'kill -0 "$E2E_PID" 2>/dev/null'
e2e_check "the second start wrote no start line" '[ "$(e2e_startstop_count TFenro Up)" -eq 1 ]'
e2e_check "the second start showed no window" '[ "$(xdotool search --onlyvisible --name "^ZYN - Material Editor$" | wc -l)" -eq 1 ]'

# E: the export program by its first name; I: the import program by its second name.
e2e_keys "$wid" e
ran=$(e2e_stand_in_ran tkolvex || true)
e2e_check "E starts tkolvex with no argument" '[ "$(echo "$ran" | grep "^count:")" = "count: 0" ]'
e2e_check "tkolvex runs in the editor's folder" '[ "$(echo "$ran" | grep "^folder:")" = "folder: $E2E_WORK" ]'
e2e_keys "$wid" I
ran=$(e2e_stand_in_ran kolvim || true)
e2e_check "I falls back to kolvim" '[ -n "$ran" ] && [ "$(echo "$ran" | grep "^folder:")" = "folder: $E2E_WORK" ]'

# A: neither receipts program is in the folder; nothing is shown.
e2e_keys "$wid" a
sleep 0.5
e2e_check "A shows no window" '[ "$(xdotool search --onlyvisible --pid "$E2E_PID" 2>/dev/null | wc -l)" -eq 1 ]'
e2e_check "the editor still runs after A" 'kill -0 "$E2E_PID" 2>/dev/null'

# A with the receipts program beside the editor: it starts as a process of its own with "-a".
cp "$(realpath "$trelmar")" "$bin/"
e2e_keys "$wid" a
rwid=$(e2e_wait_title '^Add / Receive New Material$' 60 || true)
e2e_check "A starts the receipts program" '[ -n "$rwid" ]'
if [ -n "$rwid" ]; then
  rpid=$(xdotool getwindowpid "$rwid" 2>/dev/null || true)
  e2e_check "the receipts window is another process" '[ -n "$rpid" ] && [ "$rpid" != "$E2E_PID" ]'
  e2e_check "it was started with -a" '[ "$(tr "\0" "\n" <"/proc/$rpid/cmdline" 2>/dev/null | tail -n +2)" = "-a" ]'
  e2e_keys "$rwid" alt+c
  e2e_wait_gone '^Add / Receive New Material$' 10 || true
  e2e_check "Close ends the receipts program" '[ -z "$(xdotool search --onlyvisible --name "^Add / Receive New Material$" 2>/dev/null)" ]'
fi
e2e_check "the editor still runs after the receipts program" 'kill -0 "$E2E_PID" 2>/dev/null'

# U, S: a split lot.
data=$E2E_WORK/data
"$dump" "$data/Fenro.tuq" "$data/Matptr.tuq" >"$E2E_WORK/mat-before.txt"
menu=$(e2e_keys_until '^ZYN - Material Editor Utilities$' "$wid" 5 u || true)
e2e_check "U opens the utilities menu" '[ -n "$menu" ]'
if [ -n "$menu" ]; then
  split=$(e2e_keys_until '^Split Lot$' "$menu" 5 s || true)
  e2e_check "S opens the split lot window" '[ -n "$split" ]'
  if [ -n "$split" ]; then
    e2e_type "$split" HMS1
    e2e_keys "$split" Tab
    e2e_type "$split" L1001
    e2e_keys "$split" Tab
    sleep 0.5
    # the list: transfer quantities into the first two sublots
    e2e_type "$split" 100
    e2e_keys "$split" Down
    e2e_type "$split" 50
    e2e_keys "$split" Return
    ask=$(e2e_keys_until '^TFenro$' "$split" 5 alt+o || true)
    e2e_check "OK asks before the update" '[ -n "$ask" ]'
    [ -n "$ask" ] && e2e_keys "$ask" y
    e2e_check "the split lot window closes after the save" "e2e_wait_gone '^Split Lot\$' 10"
  fi
  # R, then Esc with nothing entered: the window closes without a question.
  recl=$(e2e_keys_until '^Reclassify Material$' "$menu" 5 r || true)
  e2e_check "R opens the reclassify window" '[ -n "$recl" ]'
  if [ -n "$recl" ]; then
    sleep 0.5
    e2e_keys "$recl" Escape
    e2e_check "Esc closes the reclassify window from its grid" "e2e_wait_gone '^Reclassify Material\$' 10"
  fi
  e2e_keys_until_gone '^ZYN - Material Editor Utilities$' "$menu" 5 Escape || true
fi
"$dump" "$data/Fenro.tuq" "$data/Matptr.tuq" >"$E2E_WORK/mat-after.txt"
before=$E2E_WORK/mat-before.txt
after=$E2E_WORK/mat-after.txt
orig=$(e2e_material_index "$before" HMS1 L1001)
q0=$(e2e_material_field "$before" "$orig" Quant)
q1=$(e2e_material_field "$after" "$orig" Quant)
e2e_check "the original lost the total ($q0 -> $q1)" 'awk -v a="$q0" -v b="$q1" "BEGIN { exit !(a != \"\" && a - 150 == b) }"'
s1=$(e2e_material_index "$after" HMS1 L1001/1)
s2=$(e2e_material_index "$after" HMS1 L1001/2)
e2e_check "sublot /1 took the deleted material's slot (record $s1)" '[ "$s1" = 4 ]'
e2e_check "sublot /2 was appended (record $s2)" '[ "$s2" = "$(grep -c "^material [0-9]* Nptr=" "$before")" ]'
e2e_check "the sublots hold 100 and 50" '[ "$(e2e_material_field "$after" "$s1" Quant)" = 100 ] && [ "$(e2e_material_field "$after" "$s2" Bquant)" = 50 ]'
kept() { grep "^material $2 " "$1" | sed "s/^material $2 //" | grep -vE '^(Name_X|Lot|Quant|Bquant|Loc)=' || true; }
e2e_check "the sublots are copies of the original" \
  '[ "$(kept "$before" "$orig")" = "$(kept "$after" "$s1")" ] && [ "$(kept "$before" "$orig")" = "$(kept "$after" "$s2")" ]'
e2e_check "the pointer file lists the sublots" \
  'grep -qx "pointer 4 HMS1|L1001/1" "$after" && grep -q "^pointer [0-9]* HMS1|L1001/2$" "$after"'
e2e_check "the other records are unchanged" \
  '[ "$(grep -vE "^material ($orig|4|$s2) " "$before" | grep ^material)" = "$(grep -vE "^material ($orig|4|$s2) " "$after" | grep ^material)" ]'

# M: HMS1 / L1001 copied to HMS1 / L1001Z in the material file.
kinds=$(e2e_keys_until '^Copy Material$' "$wid" 5 m || true)
e2e_check "M opens the copy kinds" '[ -n "$kinds" ]'
if [ -n "$kinds" ]; then
  e2e_keys "$kinds" alt+o
  sleep 1
  copy=$(e2e_focused_window)
  e2e_check "OK opens the copy dialog" '[ -n "$copy" ] && [ "$copy" != "$kinds" ]'
  e2e_type "$copy" HMS1
  e2e_keys "$copy" Tab
  e2e_type "$copy" L1001
  e2e_keys "$copy" Tab
  e2e_type "$copy" HMS1
  e2e_keys "$copy" Tab
  e2e_type "$copy" L1001Z
  done_box=$(e2e_keys_until '^TFenro$' "$copy" 5 alt+a || true)
  e2e_check "the copy says where it saved" '[ -n "$done_box" ]'
  [ -n "$done_box" ] && e2e_keys "$done_box" Return
  sleep 0.5
  e2e_keys "$copy" alt+c
  sleep 0.5
  e2e_keys_until_gone '^Copy Material$' "$kinds" 5 Escape || true
fi
"$dump" "$data/Fenro.tuq" "$data/Matptr.tuq" >"$E2E_WORK/mat-copied.txt"
e2e_check "the pointer file lists the copy" 'grep -q "^pointer [0-9]* HMS1|L1001Z$" "$E2E_WORK/mat-copied.txt"'
e2e_check "the editor still runs after M" 'kill -0 "$E2E_PID" 2>/dev/null'

# V: the viewer's selector; OK with its defaults (chemistry spreadsheet of all records) opens
# the grid, Esc closes the grid and leaves the selector open, Cancel closes the selector.
e2e_open_viewer "$wid"
sel=$E2E_SEL grid=$E2E_GRID
if [ -n "$sel" ]; then
  if [ -n "$grid" ]; then
    e2e_keys_until_gone '^View Materials - Summary Report$' "$grid" 5 Escape || true
    e2e_check "Esc closes the grid" '[ -z "$(xdotool search --onlyvisible --name "^View Materials - Summary Report$" 2>/dev/null)" ]'
    e2e_check "the selector stays open" '[ -n "$(xdotool search --onlyvisible --name "^View Materials$" 2>/dev/null)" ]'
  fi
  e2e_keys_until_gone '^View Materials$' "$sel" 5 alt+c || true
  e2e_check "Cancel closes the selector" '[ -z "$(xdotool search --onlyvisible --name "^View Materials$" 2>/dev/null)" ]'
fi
e2e_check "the editor still runs after V" 'kill -0 "$E2E_PID" 2>/dev/null'

e2e_keys "$wid" Escape
e2e_wait_end 10
e2e_check "Esc ends the program with code 0 (got $E2E_RC)" '[ "$E2E_RC" -eq 0 ]'
e2e_check "the start/stop log has the start line" 'e2e_startstop_line TFenro Up'
e2e_check "the start/stop log has the stop line with code 0" 'e2e_startstop_line TFenro Down 0'
e2e_check "one stop line" '[ "$(e2e_startstop_count TFenro Down)" -eq 1 ]'
e2e_finish
