#!/usr/bin/env bash
# End to end: deleting a material with the material editor TFenro as a process under a private
# X server, by keys only. D opens "Sort Materials"; Return (OK, the material file sorted by
# name) opens the grid "Delete Materials". The name HMS2 typed into the search box selects its
# row; back in the grid, Left and Space tick it; Delete asks "Are you sure you want to delete
# 1 record(s)?" and Yes deletes it; both windows close. The inventory is then read back
# through the library (dump-materials): HMS2 / L1002 is no longer live and no longer in the
# pointer file, its record is stamped as deleted by the material editor, every other record
# is as it was, and the month's change log has one line, code 99, of HMS2 / L1002.
# Usage: tfenro_delete_e2e.sh TFENRO MAKE_SAMPLE_INSTALL DUMP_MATERIALS
set -euo pipefail
tfenro=$1
make_sample=$2
dump=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"

e2e_init "$make_sample"
bin=$(e2e_program_folder "$tfenro")
data=$E2E_WORK/data
"$dump" "$data/Fenro.tuq" "$data/Matptr.tuq" >"$E2E_WORK/mat-before.txt"

e2e_open "$bin" TFenro '^ZYN - Material Editor$' "the main window appears"
wid=$E2E_WID

sort=$(e2e_keys_until '^Sort Materials$' "$wid" 5 d || true)
e2e_check "D opens the sort dialog" '[ -n "$sort" ]'
if [ -n "$sort" ]; then
  grid=$(e2e_keys_until '^Delete Materials$' "$sort" 10 Return || true)
  e2e_check "OK opens the grid of materials to delete" '[ -n "$grid" ]'
  if [ -n "$grid" ]; then
    sleep 0.5
    # The grid has the focus; Tab passes the header box and the Name choice to the search.
    e2e_keys "$grid" Tab Tab Tab
    e2e_type "$grid" HMS2
    # Back to the grid on the row found: its check box is one column to the left.
    e2e_keys "$grid" shift+Tab shift+Tab shift+Tab Left space
    # On to Delete: the header box, Name, the search, Next, Delete.
    ask=$(e2e_keys_until '^TFenro$' "$grid" 5 Tab Tab Tab Tab Tab space || true)
    e2e_check "Delete asks before deleting" '[ -n "$ask" ]'
    [ -n "$ask" ] && e2e_keys "$ask" y
    e2e_check "the grid closes after the deletion" "e2e_wait_gone '^Delete Materials\$' 10"
    e2e_check "so does the sort dialog" "e2e_wait_gone '^Sort Materials\$' 10"
  fi
fi
e2e_check "the editor still runs after D" 'kill -0 "$E2E_PID" 2>/dev/null'

"$dump" "$data/Fenro.tuq" "$data/Matptr.tuq" >"$E2E_WORK/mat-after.txt"
before=$E2E_WORK/mat-before.txt
after=$E2E_WORK/mat-after.txt
gone=$(e2e_material_index "$before" HMS2 L1002)
e2e_check "HMS2 / L1002 was live before (record $gone)" '[ -n "$gone" ]'
e2e_check "it is live no more" '[ -z "$(e2e_material_index "$after" HMS2 L1002)" ]'
e2e_check "its record is marked deleted by the material editor" \
  '[ "$(e2e_material_field "$after" "$gone" Nptr)" = 0 ] && [ "$(e2e_material_field "$after" "$gone" Del_From)" = m ] && [ -n "$(e2e_material_field "$after" "$gone" Del_Date)" ]'
e2e_check "its record keeps its name and lot" \
  '[ "$(e2e_material_field "$after" "$gone" Name_X)" = HMS2 ] && [ "$(e2e_material_field "$after" "$gone" Lot)" = L1002 ]'
e2e_check "the pointer file lists it no more" '! grep -q "^pointer [0-9]* HMS2|L1002$" "$after"'
e2e_check "the other materials are unchanged" \
  '[ "$(grep "^material " "$before" | grep -v "^material $gone ")" = "$(grep "^material " "$after" | grep -v "^material $gone ")" ]'
e2e_check "the other pointer entries are unchanged" \
  '[ "$(grep "^pointer " "$before" | grep -vE "HMS2\|L1002$|^pointer [0-9]+ \|$")" = "$(grep "^pointer " "$after" | grep -vE "^pointer [0-9]+ \|$")" ]'
logs=$(ls "$data"/ad[0-9][0-9][0-9][0-9][0-9][0-9].tuq 2>/dev/null || true)
e2e_check "the month's change log was written ($logs)" '[ "$(echo "$logs" | grep -c .)" -eq 1 ]'
if [ -n "$logs" ]; then
  e2e_check "it has one line, code 99 of HMS2 / L1002" \
    '[ "$(grep -c . "$logs")" -eq 1 ] && grep -qE "^ [0-9]{8} [0-9:]{8} 99 .{5} HMS2 +L1002 " "$logs"'
fi

e2e_keys "$wid" Escape
e2e_wait_end 10
e2e_check "Esc ends the program with code 0 (got $E2E_RC)" '[ "$E2E_RC" -eq 0 ]'
e2e_finish
