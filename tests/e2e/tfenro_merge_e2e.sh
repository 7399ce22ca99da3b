#!/usr/bin/env bash
# End to end: a merge in the material editor TFenro, under a private X server, driven by the
# keyboard alone. U, M opens "Merge Materials"; the new material MRG / M1 is typed into its
# single grid, Shift+Tab leaves it for the source list, where 1000 of HMS1 / L1001 and 1000 of
# BUSHL / L1003 are typed; OK and Yes save. The inventory is then read back through the library
# (dump-materials): the merged record holds its balance element FE apart from its elements,
# with the sources' balances averaged (about 99 %). V, OK opens the viewer's grid; its Export
# menu's Excel opens "Chemistries", where every element is ticked; OK writes spread.csv into
# the user folder and hands it to the desktop (the recorder). The merged lot's FE column there
# is the same averaged balance, not 0.
# Usage: tfenro_merge_e2e.sh TFENRO MAKE_SAMPLE_INSTALL DUMP_MATERIALS
set -euo pipefail
tfenro=$1
make_sample=$2
dump=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"

e2e_init "$make_sample"
e2e_opener_records
bin=$(e2e_program_folder "$tfenro")
e2e_open "$bin" TFenro '^ZYN - Material Editor$' "the main window appears with its title"
wid=$E2E_WID

data=$E2E_WORK/data
"$dump" "$data/Fenro.tuq" "$data/Matptr.tuq" >"$E2E_WORK/mat-before.txt"
menu=$(e2e_keys_until '^ZYN - Material Editor Utilities$' "$wid" 5 u || true)
e2e_check "U opens the utilities menu" '[ -n "$menu" ]'
if [ -n "$menu" ]; then
  merge=$(e2e_keys_until '^Merge Materials$' "$menu" 5 m || true)
  e2e_check "M opens the merge window" '[ -n "$merge" ]'
  if [ -n "$merge" ]; then
    sleep 1.5 # the grid opens its editor on the first cell
    # The new material: its lot, then its name, kept with Enter; Shift+Tab from the lot and
    # then from the name leaves its grid for the source list.
    e2e_keys "$merge" Tab
    e2e_type "$merge" M1
    e2e_keys "$merge" shift+Tab
    e2e_type "$merge" MRG
    e2e_keys "$merge" Return shift+Tab shift+Tab
    # The sources: name, lot and quantity per row (Tab passes the book quantity); Tab past
    # the location and the unit weight goes on to the next row's name.
    for src in "HMS1 L1001" "BUSHL L1003"; do
      set -- $src
      e2e_type "$merge" "$1"
      e2e_keys "$merge" Tab
      e2e_type "$merge" "$2"
      e2e_keys "$merge" Tab Tab
      e2e_type "$merge" 1000
      e2e_keys "$merge" Tab Tab Tab
    done
    ask=$(e2e_keys_until '^TFenro$' "$merge" 5 alt+o || true)
    e2e_check "OK asks before the update" '[ -n "$ask" ]'
    [ -n "$ask" ] && e2e_keys "$ask" y
    e2e_check "the merge window closes after the save" "e2e_wait_gone '^Merge Materials\$' 10"
  fi
  e2e_keys_until_gone '^ZYN - Material Editor Utilities$' "$menu" 5 Escape || true
fi
"$dump" "$data/Fenro.tuq" "$data/Matptr.tuq" >"$E2E_WORK/mat-after.txt"
after=$E2E_WORK/mat-after.txt
m=$(e2e_material_index "$after" MRG M1)
e2e_check "the merged lot is on file (record $m)" '[ -n "$m" ]'
# The sources' balances averaged by the 1000 taken from each.
want=$(awk -v a="$(e2e_material_field "$E2E_WORK/mat-before.txt" "$(e2e_material_index "$E2E_WORK/mat-before.txt" HMS1 L1001)" Balan)" \
  -v b="$(e2e_material_field "$E2E_WORK/mat-before.txt" "$(e2e_material_index "$E2E_WORK/mat-before.txt" BUSHL L1003)" Balan)" \
  'BEGIN { printf "%.3f", (a + b) / 2 }')
balan=$(e2e_material_field "$after" "$m" Balan)
e2e_check "its balance element is FE" '[ "$(e2e_material_field "$after" "$m" Bal)" = FE ]'
e2e_check "its balance is the sources' averaged balance ($balan, wanted $want)" \
  'awk -v x="$balan" -v w="$want" "BEGIN { exit !(x != \"\" && w > 90 && x - w < 0.001 && w - x < 0.001) }"'
e2e_check "FE is not among its elements" '! grep -qE "^material $m Elmt\[[0-9]+\]=FE *$" "$after"'
e2e_check "it holds 2000" '[ "$(e2e_material_field "$after" "$m" Bquant)" = 2000 ]'

# V, OK: the viewer's grid of every material; Export, Excel: the chemistry spreadsheet.
e2e_open_viewer "$wid"
sel=$E2E_SEL grid=$E2E_GRID
if [ -n "$sel" ]; then
  if [ -n "$grid" ]; then
    # The menu bar: F1-Help, F4-View Selected, F6-Material Usability, Print, Export.
    e2e_keys "$grid" alt
    chems=$(e2e_keys_until '^Chemistries$' "$grid" 5 Right Right Right Right Down Return || true)
    e2e_check "Export, Excel opens the element choice" '[ -n "$chems" ]'
    if [ -n "$chems" ]; then
      # The tick box of the heading ticks every element.
      e2e_keys "$chems" space
      e2e_keys "$chems" alt+o
      e2e_check "spread.csv is handed to the desktop" "e2e_wait_handed_over 'spread\.csv$' 10"
    fi
    e2e_keys_until_gone '^View Materials - Summary Report$' "$grid" 5 Escape || true
  fi
  e2e_keys_until_gone '^View Materials$' "$sel" 5 alt+c || true
fi
csv=$(e2e_handed_over | grep 'spread\.csv$' | tail -n 1 || true)
e2e_check "spread.csv is there ($csv)" '[ -n "$csv" ] && [ -f "$csv" ]'
if [ -n "$csv" ] && [ -f "$csv" ]; then
  fe=$(tr -d '\r' <"$csv" | awk -F, '
    NR == 1 { for (i = 1; i <= NF; i++) if ($i == "FE") col = i; next }
    $1 == "MRG" && $2 == "M1" && col { print $col }')
  e2e_check "the merged lot's FE in spread.csv is its balance ($fe)" \
    'awk -v x="$fe" -v w="$want" "BEGIN { exit !(x != \"\" && x - w < 0.001 && w - x < 0.001) }"'
fi

e2e_keys "$wid" Escape
e2e_wait_end 10
e2e_check "Esc ends the program with code 0 (got $E2E_RC)" '[ "$E2E_RC" -eq 0 ]'
e2e_finish
