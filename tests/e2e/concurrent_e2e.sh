#!/usr/bin/env bash
# End to end: two programs at once on one installation, under one private X server, as a
# plant runs them. TSovan's list editor is opened on the material locations ("Change All",
# "Material Location", sorted by name); while it is open, TRelmar posts a receipt of 100 for
# HMS1 and ends; then the list editor changes HMS2's location and saves. Read back through the
# library, the material file holds both the receipt and the new location (the list editor
# reloaded the file under its update lock instead of saving its old copy over the posting), and
# the change log and the receipt log hold both.
# Usage: concurrent_e2e.sh TSOVAN TRELMAR MAKE_SAMPLE_INSTALL DUMP_MATERIALS
set -euo pipefail
tsovan=$1
trelmar=$2
make_sample=$3
dump=$4
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"

e2e_init "$make_sample"
bin=$(e2e_program_folder "$tsovan" "$trelmar")
data=$E2E_WORK/data
"$dump" --digest "$data/Fenro.tuq" >"$E2E_WORK/before.txt"
"$dump" "$data/Fenro.tuq" "$data/Matptr.tuq" >"$E2E_WORK/mat-before.txt"
# The live materials by name as the list editor sorts them: HMS1's first lot, HMS2's row.
sorted=$(awk '$2 == 1 {split($3, f, "|"); print toupper(f[1]) "|" toupper(f[2]) " " f[1] " " f[2]}' "$E2E_WORK/before.txt" |
  LC_ALL=C sort)
hms1_lot=$(echo "$sorted" | awk '$2 == "HMS1" {print $3; exit}')
hms2_row=$(echo "$sorted" | awk '$2 == "HMS2" {print NR; exit}')
hms2_lot=$(echo "$sorted" | awk '$2 == "HMS2" {print $3; exit}')
e2e_check "the sample holds HMS1 ($hms1_lot) and HMS2 (row $hms2_row, $hms2_lot)" '[ -n "$hms1_lot" ] && [ -n "$hms2_row" ]'
hms1=$(e2e_material_index "$E2E_WORK/mat-before.txt" HMS1 "$hms1_lot")
quant_before=$(e2e_material_field "$E2E_WORK/mat-before.txt" "$hms1" Quant)

# ---- TSovan: the list editor on the locations, left open ----
e2e_open "$bin" TSovan '^Material - Type of Change$' "the type-of-change window appears"
sovan_pid=$E2E_PID
wid=$E2E_WID
opt=$(e2e_keys_until '^Change Options$' "$wid" 5 Return || true)
sort=$(e2e_keys_until '^Sort Materials$' "$opt" 5 Right Down Down Down Down Down Return || true)
list=$(e2e_keys_until '^Edit Material Value : ' "$sort" 5 Return || true)
e2e_check "the list editor is open on the locations" '[ -n "$list" ]'

# ---- TRelmar: a receipt of 100 for HMS1, posted while the list editor is open ----
e2e_start_in "$bin" TRelmar
rel=$(e2e_wait_title '^Add / Receive New Material$' 60 || true)
e2e_check "the receipt window appears beside the list editor" '[ -n "$rel" ]'
if [ -n "$rel" ]; then
  sleep 0.5
  e2e_type "$rel" HMS1
  e2e_keys "$rel" Return
  e2e_type "$rel" "$hms1_lot"
  e2e_keys "$rel" Return
  sleep 1
  e2e_type "$rel" 100
  e2e_keys "$rel" Return
  fin=$(e2e_keys_until '^Finish Recording Receipts$' "$rel" 5 alt+s || true)
  e2e_check "Save All asks how to finish" '[ -n "$fin" ]'
  [ -n "$fin" ] && e2e_keys "$fin" Return
  e2e_wait_end 20
  e2e_check "the posting ends TRelmar with 0 (got $E2E_RC)" '[ "$E2E_RC" -eq 0 ]'
fi
"$dump" "$data/Fenro.tuq" "$data/Matptr.tuq" >"$E2E_WORK/mat-posted.txt"
e2e_check "the receipt is on file" '[ "$(e2e_material_field "$E2E_WORK/mat-posted.txt" "$hms1" Quant)" != "$quant_before" ]'
quant_posted=$(e2e_material_field "$E2E_WORK/mat-posted.txt" "$hms1" Quant)

# ---- the list editor: HMS2's location changed and saved ----
E2E_PID=$sovan_pid
downs=()
for ((i = 1; i < hms2_row; i++)); do downs+=(Down); done
[ "${#downs[@]}" -gt 0 ] && e2e_keys "$list" "${downs[@]}"
e2e_type "$list" "DOCK-9"
e2e_keys "$list" Return
sleep 0.3
e2e_keys_until_gone '^Edit Material Value : ' "$list" 5 alt+o || true
e2e_check "OK saves and closes the list editor" 'e2e_wait_gone "^Edit Material Value : " 5'

"$dump" "$data/Fenro.tuq" "$data/Matptr.tuq" >"$E2E_WORK/mat-after.txt"
hms2=$(e2e_material_index "$E2E_WORK/mat-after.txt" HMS2 "$hms2_lot")
e2e_check "HMS2 has its new location" '[ "$(e2e_material_field "$E2E_WORK/mat-after.txt" "$hms2" Loc)" = "DOCK-9" ]'
e2e_check "HMS1 still holds the receipt ($quant_before, posted $quant_posted)" \
  '[ "$(e2e_material_field "$E2E_WORK/mat-after.txt" "$hms1" Quant)" = "$quant_posted" ]'
e2e_check "the change log has the new location" 'cat "$data"/ad[0-9]*.tuq | grep -q "DOCK-9"'
e2e_check "the receipt log has the receipt" 'grep -q "HMS1" "$data"/re$(date +%m%Y).tuq'

e2e_keys_until_gone '^Sort Materials$' "$sort" 5 Escape || true
e2e_keys_until_gone '^Change Options$' "$opt" 5 Escape || true
e2e_keys "$wid" Escape
e2e_wait_end 10
e2e_check "closing ends TSovan with 0 (got $E2E_RC)" '[ "$E2E_RC" -eq 0 ]'
e2e_finish
