#!/usr/bin/env bash
# End to end: the receipts program TRelmar as a process under a private X server. The receipt
# window appears by its title; a second start ends with 0 and shows nothing; a lot that is
# not on file asks whether to add it (answered No), a row typed for a material on file (name,
# Enter, lot, Enter) is accepted without a question and takes a weight; Close with rows entered asks
# whether to save, No ends the program with 0, and the start/stop log has one start and one
# stop line (code 0). A second run posts: a receipt of 100 for a material on file and a new
# material of 50, Save All, OK in the finish dialog; the program ends with 0 and the files,
# read back through the library (dump-materials), hold the added quantity, the new record in
# the deleted material's blank slot with the next lot-tag number, its pointer entry, two
# 262-column lines in the monthly receipt log and the sort output. A third run receives one
# new material on two rows: both weights reach its record, the receipt log and the report.
# Usage: trelmar_e2e.sh TRELMAR MAKE_SAMPLE_INSTALL DUMP_MATERIALS
set -euo pipefail
trelmar=$1
make_sample=$2
dump=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"

title='^Add / Receive New Material$'
e2e_init "$make_sample"
bin=$(e2e_program_folder "$trelmar")

e2e_open "$bin" TRelmar "$title" "the receipt window appears with its title" -a
wid=$E2E_WID

e2e_run_again "$bin" TRelmar
e2e_check "a second start ends with 0 (got $E2E_RC2)" '[ "$E2E_RC2" -eq 0 ]'
e2e_check "the first still runs" 'kill -0 "$E2E_PID" 2>/dev/null'
e2e_check "the second start wrote no start line" '[ "$(e2e_startstop_count TRelmar Up)" -eq 1 ]'
e2e_check "the second start showed no window" '[ "$(xdotool search --onlyvisible --name "$title" | wc -l)" -eq 1 ]'

windows() { xdotool search --onlyvisible --pid "$E2E_PID" 2>/dev/null | wc -l; }
# Sets asked to 1 when a second window (a question) shows within five seconds, else to 0.
wait_question() {
  asked=0
  for i in $(seq 1 50); do
    if [ "$(windows)" -ge 2 ]; then asked=1; return; fi
    sleep 0.1
  done
}

# A lot not on file: the question comes; No clears the row and goes back to its name.
e2e_type "$wid" FEMN
e2e_keys "$wid" Return
e2e_type "$wid" NOLOT
e2e_keys "$wid" Return
wait_question
e2e_check "a lot not on file asks whether to add it" '[ "$asked" -eq 1 ]'
if [ "$asked" -eq 1 ]; then
  q=$(xdotool search --onlyvisible --pid "$E2E_PID" 2>/dev/null | grep -v "^$wid\$" | head -n 1)
  e2e_keys "$q" n
  sleep 0.5
fi
e2e_check "No closes the question" '[ "$(windows)" -eq 1 ]'

# A material on file: FEMN, lot H3301. No question; the cursor moves on to the weight.
e2e_type "$wid" FEMN
e2e_keys "$wid" Return
e2e_type "$wid" H3301
e2e_keys "$wid" Return
sleep 1
e2e_check "a lot on file is taken without a question" '[ "$(windows)" -eq 1 ]'
e2e_type "$wid" 100
e2e_keys "$wid" Return
sleep 0.3
e2e_check "the weight is taken without a message" '[ "$(windows)" -eq 1 ]'

# Close (Alt+C) with rows entered: the save question; No ends the program.
e2e_keys "$wid" alt+c
wait_question
e2e_check "Close asks whether to save" '[ "$asked" -eq 1 ]'
if [ "$asked" -eq 1 ]; then
  q=$(xdotool search --onlyvisible --pid "$E2E_PID" 2>/dev/null | grep -v "^$wid\$" | head -n 1)
  e2e_keys "$q" n
fi
e2e_wait_end 10
e2e_check "No ends the program with code 0 (got $E2E_RC)" '[ "$E2E_RC" -eq 0 ]'
e2e_check "the start/stop log has the start line" 'e2e_startstop_line TRelmar Up'
e2e_check "the start/stop log has the stop line with code 0" 'e2e_startstop_line TRelmar Down 0'
e2e_check "one stop line" '[ "$(e2e_startstop_count TRelmar Down)" -eq 1 ]'

# ---- posting ----
data=$E2E_WORK/data
"$dump" "$data/Fenro.tuq" "$data/Matptr.tuq" >"$E2E_WORK/mat-before.txt"
before=$E2E_WORK/mat-before.txt
after=$E2E_WORK/mat-after.txt
licence() { head -c 25 "$data/license.tuq" | tail -c 5; } # the counter's number
blank=$({ grep -E "^material [0-9]+ Nptr=0\$" "$before" || true; } | head -n 1 | cut -d' ' -f2)
lic=$(licence)
e2e_open "$bin" TRelmar "$title" "the receipt window appears again"
wid=$E2E_WID
e2e_type "$wid" FEMN
e2e_keys "$wid" Return
e2e_type "$wid" H3301
e2e_keys "$wid" Return
sleep 1
e2e_type "$wid" 100
# the weight, then location, availability and cost to the next row's name
e2e_keys "$wid" Return Return Return Return
e2e_type "$wid" NEWMAT
e2e_keys "$wid" Return
e2e_type "$wid" N-1
e2e_keys "$wid" Return
wait_question
e2e_check "the new material is asked for" '[ "$asked" -eq 1 ]'
if [ "$asked" -eq 1 ]; then
  q=$(xdotool search --onlyvisible --pid "$E2E_PID" 2>/dev/null | grep -v "^$wid\$" | head -n 1)
  e2e_keys "$q" y
fi
# the material edit form opens on the new record in add mode; Esc leaves it as it is
form=$(e2e_wait_title '^Material$' 20 || true)
e2e_check "the material edit form opens on the new material" '[ -n "$form" ]'
[ -n "$form" ] && e2e_keys_until_gone '^Material$' "$form" 5 Escape
sleep 1
e2e_type "$wid" 50
e2e_keys "$wid" Return
fin=$(e2e_keys_until '^Finish Recording Receipts$' "$wid" 5 alt+s || true)
e2e_check "Save All asks how to finish" '[ -n "$fin" ]'
[ -n "$fin" ] && e2e_keys "$fin" Return
e2e_wait_end 20
e2e_check "the posting closes the window with code 0 (got $E2E_RC)" '[ "$E2E_RC" -eq 0 ]'
"$dump" "$data/Fenro.tuq" "$data/Matptr.tuq" >"$after"
femn=$(e2e_material_index "$after" FEMN H3301)
e2e_check "FEMN holds the 100 received" '[ -n "$femn" ] && [ "$(e2e_material_field "$after" "$femn" Quant)" = 12100 ] && [ "$(e2e_material_field "$after" "$femn" Bquant)" = 12100 ]'
e2e_check "the new material is in the blank slot ($blank)" '[ -n "$blank" ] && [ "$(e2e_material_index "$after" NEWMAT N-1)" = "$blank" ]'
newlic=$(e2e_material_field "$after" "$blank" Chr_spares)
e2e_check "it has the next lot-tag number ($lic, then $newlic)" '[ -n "$newlic" ] && [ "$newlic" \> "$lic" ] && [ "$(licence)" = "$newlic" ]'
e2e_check "it holds its 50" '[ "$(e2e_material_field "$after" "$blank" Quant)" = 50 ] && [ "$(e2e_material_field "$after" "$blank" Bquant)" = 50 ]'
e2e_check "the pointer file lists it" 'grep -qx "pointer $blank NEWMAT|N-1" "$after"'
log=$data/re$(date +%m%Y).tuq
e2e_check "the monthly receipt log has two lines" '[ "$(grep -c . "$log" 2>/dev/null)" -eq 2 ]'
e2e_check "of 262 columns each" '[ "$(awk "{ sub(/\r\$/, \"\"); print length }" "$log" | sort -u)" = 262 ]'
e2e_check "the sort output is written" '[ -n "$(find "$E2E_WORK" -name sortn.out)" ]'

# ---- one new material received on two rows ----
# NEWMAT2 / N-7 with 200, then NEWMAT2 / n-7 again with 30 (a second accepted row without a
# question); Save All with the receipts report. The file holds 230 under one record, the
# receipt log a line for each row, and the report both rows.
e2e_start_in "$bin" TRelmar
wid=$(e2e_wait_title "$title" 60 || true)
e2e_check "the receipt window appears a third time" '[ -n "$wid" ]'
if [ -z "$wid" ]; then
  e2e_finish
  exit 1
fi
sleep 0.5
e2e_type "$wid" NEWMAT2
e2e_keys "$wid" Return
e2e_type "$wid" N-7
e2e_keys "$wid" Return
wait_question
e2e_check "NEWMAT2 is asked for" '[ "$asked" -eq 1 ]'
if [ "$asked" -eq 1 ]; then
  q=$(xdotool search --onlyvisible --pid "$E2E_PID" 2>/dev/null | grep -v "^$wid\$" | head -n 1)
  e2e_keys "$q" y
fi
form=$(e2e_wait_title '^Material$' 20 || true)
[ -n "$form" ] && e2e_keys_until_gone '^Material$' "$form" 5 Escape
sleep 1
e2e_type "$wid" 200
e2e_keys "$wid" Return Return Return Return
e2e_type "$wid" NEWMAT2
e2e_keys "$wid" Return
e2e_type "$wid" n-7
e2e_keys "$wid" Return
sleep 1
e2e_check "the same name and lot again is taken without a question" '[ "$(windows)" -eq 1 ]'
e2e_type "$wid" 30
e2e_keys "$wid" Return
sleep 0.3
fin=$(e2e_keys_until '^Finish Recording Receipts$' "$wid" 5 alt+s || true)
e2e_check "Save All asks how to finish again" '[ -n "$fin" ]'
# "Print Receipts Report": from OK back to its "No", Left chooses "Yes"; Enter is OK.
[ -n "$fin" ] && e2e_keys "$fin" shift+Tab Left Return
e2e_wait_end 20
e2e_check "the posting ends the program with code 0 (got $E2E_RC)" '[ "$E2E_RC" -eq 0 ]'
"$dump" "$data/Fenro.tuq" "$data/Matptr.tuq" >"$after"
two=$(e2e_material_index "$after" NEWMAT2 N-7)
e2e_check "NEWMAT2 is on file" '[ -n "$two" ]'
e2e_check "one record holds both weights (230)" '[ -n "$two" ] && [ "$(e2e_material_field "$after" "$two" Quant)" = 230 ] && [ "$(e2e_material_field "$after" "$two" Bquant)" = 230 ]'
e2e_check "no second NEWMAT2 record" '[ "$(grep -ciE "^material [0-9]+ Name_X=NEWMAT2$" "$after")" -eq 1 ]'
weights=$(grep -a "NEWMAT2" "$log" | cut -c45-53 | tr -d ' ' | tr '\n' ' ')
e2e_check "the receipt log has a line for each row ($weights)" '[ "$weights" = "200.00 30.00 " ]'
e2e_wait_handed_over '.' 10 || true
report=$(tail -n 1 "$E2E_WORK/handed-over.txt" 2>/dev/null | awk '{print $NF}')
e2e_check "the receipts report is handed over ($report)" '[ -n "$report" ] && [ -f "$report" ]'
rows=$(grep -aiE "^ *[0-9]+\.  NEWMAT2 " "$report" 2>/dev/null | awk '{print $(NF-2)}' | tr '\n' ' ')
e2e_check "the report lists both rows with their weights ($rows)" '[ "$rows" = "200 30 " ]'
e2e_finish
