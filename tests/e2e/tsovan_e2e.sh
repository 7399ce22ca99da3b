#!/usr/bin/env bash
# End to end: the material-change program TSovan as a process under a private X server.
# "Change All" on the material file, field "Material Location", sorted by name: the list
# editor lists the sample's live materials; a new location is typed into row 1, copied with F9
# and pasted into row 2 with F10; OK saves. Read back through the library: those two records
# changed in their location (and their formula results, evaluated again at the save) only and
# every other record is byte for byte as it was; the
# change log has their code-20 lines; the sort outputs are written. Then "Material Costs": the
# list editor shows its headings, and a cost typed into it asks its reason in a form that
# takes the keys while the editor is open. Esc closes the windows one by one, and closing the
# main window ends the program with 0 and the stop line.
# Usage: tsovan_e2e.sh TSOVAN MAKE_SAMPLE_INSTALL DUMP_MATERIALS
set -euo pipefail
tsovan=$1
make_sample=$2
dump=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"

# True when the screenshot $1 of a list editor shows its headings: the band right above the
# first row of cells holds the dark pixels of text. The cells of a data column are white: the
# first white run of the column at x = width - 150, below the search box, is row 1; the
# heading row is the band of up to 34 pixels above it, inside the grid's frame.
e2e_headings_shown() {
  local img=$1 w h y dark
  read -r w h < <(identify -format '%w %h\n' "$img" 2>/dev/null) || return 1
  y=$(convert "$img" -crop "1x${h}+$((w - 150))+0" -colorspace Gray -depth 8 gray:- | od -An -tu1 -v |
    tr -s ' ' '\n' | awk 'NF { y++; if ($1 == 255) { run++; if (run == 6 && y > 60) { print y - 6; exit } } else run = 0 }')
  [ -n "$y" ] || return 1
  dark=$(convert "$img" -crop "$((w - 20))x28+10+$((y - 30))" -colorspace Gray -depth 8 gray:- | od -An -tu1 -v |
    tr -s ' ' '\n' | awk 'NF && $1 < 110' | wc -l)
  echo "headings band above y=$y: $dark dark pixels"
  [ "$dark" -ge 40 ]
}

e2e_init "$make_sample"
bin=$(e2e_program_folder "$tsovan")
data=$E2E_WORK/data
"$dump" --digest "$data/Fenro.tuq" >"$E2E_WORK/before.txt"

e2e_open "$bin" TSovan '^Material - Type of Change$' "the type-of-change window appears"
wid=$E2E_WID

# "Change All" and the material file are chosen at first: OK opens the change options.
opt=$(e2e_keys_until '^Change Options$' "$wid" 5 Return || true)
e2e_check "OK opens the change options" '[ -n "$opt" ]'
# "Material Location" is the sixth item of the second column.
sort=$(e2e_keys_until '^Sort Materials$' "$opt" 5 Right Down Down Down Down Down Return || true)
e2e_check "the field's OK opens the sort dialog" '[ -n "$sort" ]'
list=$(e2e_keys_until '^Edit Material Value : ' "$sort" 5 Return || true)
e2e_check "the sort's OK opens the list editor" '[ -n "$list" ]'
title=$(xdotool getwindowname "$list" 2>/dev/null || true)
e2e_check "the list editor changes the location (title \"$title\")" '[ "$title" = "Edit Material Value : Location" ]'

# Row 1: a new location typed; copied with F9 and pasted into row 2 with F10.
e2e_type "$list" "DOCK-7"
e2e_keys "$list" Return Up F9 Down F10
sleep 0.3
e2e_keys_until_gone '^Edit Material Value : ' "$list" 5 alt+o || true
e2e_check "OK saves and closes the list editor" 'e2e_wait_gone "^Edit Material Value : " 5'

"$dump" --digest "$data/Fenro.tuq" >"$E2E_WORK/after.txt"
# The first two live materials by name are rows 1 and 2.
first_two=$(awk '$2 == 1 {split($3, f, "|"); print toupper(f[1]) "|" toupper(f[2]) " " $1}' "$E2E_WORK/before.txt" |
  LC_ALL=C sort | head -n 2 | awk '{print $2}' | tr '\n' ' ')
e2e_check "the sample has materials to list ($first_two)" '[ -n "$first_two" ]'
changed=0
same=0
while read -r pos live rest; do
  after=$(awk -v p="$pos" '$1 == p' "$E2E_WORK/after.txt")
  IFS='|' read -r name lot loc formulas digest <<<"$rest"
  IFS='|' read -r aname alot aloc aformulas adigest <<<"$(echo "$after" | cut -d' ' -f3-)"
  if [[ " $first_two" == *" $pos "* ]]; then
    if [ "$aloc" = "DOCK-7" ] && [ "$adigest" = "$digest" ] && [ "$aname|$alot" = "$name|$lot" ]; then
      changed=$((changed + 1))
    else
      echo "row $pos: $rest -> $after"
    fi
  elif [ "$after" = "$pos $live $rest" ]; then
    same=$((same + 1))
  else
    echo "unchanged row $pos differs: $rest -> $after"
  fi
done <"$E2E_WORK/before.txt"
total=$(wc -l <"$E2E_WORK/before.txt")
e2e_check "the two rows changed in their location only ($changed)" '[ "$changed" -eq 2 ]'
e2e_check "every other record is as it was ($same of $((total - 2)))" '[ "$same" -eq $((total - 2)) ]'
e2e_check "the data file keeps its size" '[ "$(wc -l <"$E2E_WORK/after.txt")" -eq "$total" ]'
log_lines=$(cat "$data"/ad[0-9]*.tuq 2>/dev/null | grep -c "DOCK-7" || true)
e2e_check "the change log has a line for each changed row ($log_lines)" '[ "$log_lines" -eq 2 ]'
e2e_check "the change-log lines carry code 20" 'cat "$data"/ad[0-9]*.tuq | grep "DOCK-7" | grep -q " 20 \|020"'
e2e_check "the sort outputs are written" '[ -n "$(find "$E2E_WORK" -name "sortn.out" | head -n 1)" ]'

# The sort dialog and the change options stay open after their step; Esc steps back.
e2e_check "the sort dialog is still open" '[ -n "$(xdotool search --onlyvisible --name "^Sort Materials$" | head -n 1)" ]'
e2e_keys_until_gone '^Sort Materials$' "$sort" 5 Escape || true

# "Material Costs" (the eighth item, two below the sixth of the first column): a cost typed
# into row 1 asks its reason (special option 61) while the list editor is open; the reason is
# typed into the form and its OK writes the code-05 line before the editor closes.
sort=$(e2e_keys_until '^Sort Materials$' "$opt" 5 Left Down Down Return || true)
e2e_check "the costs' OK opens the sort dialog" '[ -n "$sort" ]'
costs=$(e2e_keys_until '^Edit Material Value : ' "$sort" 5 Return || true)
title=$(xdotool getwindowname "$costs" 2>/dev/null || true)
e2e_check "the list editor changes the costs (title \"$title\")" '[ "$title" = "Edit Material Value : Material Costs" ]'
sleep 0.5
import -window "$costs" "$E2E_WORK/costs.png" 2>/dev/null || true
e2e_check "the list editor shows its headings" 'e2e_headings_shown "$E2E_WORK/costs.png"'
e2e_type "$costs" "1.25"
reason=$(e2e_keys_until '^Reason Code$' "$costs" 5 Return || true)
e2e_check "the reason form comes up over the list editor" '[ -n "$reason" ]'
if [ -n "$reason" ]; then
  e2e_type "$reason" "MILL PRICE"
  e2e_keys_until_gone '^Reason Code$' "$reason" 5 Return || true
fi
e2e_check "the reason form takes the reason and closes" 'e2e_wait_gone "^Reason Code$" 5'
e2e_check "the list editor is still open" '[ -n "$(xdotool search --onlyvisible --name "^Edit Material Value : " | head -n 1)" ]'
e2e_check "the change log has the code-05 line with the reason" \
  'cat "$data"/ad[0-9]*.tuq | cut -c20-21,57- | grep -q "^05 .*1\.25000 *MILL PRICE"'
e2e_keys_until_gone '^Edit Material Value : ' "$costs" 5 Escape || true
e2e_check "Esc closes the list editor" 'e2e_wait_gone "^Edit Material Value : " 5'
sort=$(xdotool search --onlyvisible --name "^Sort Materials$" | head -n 1)
[ -n "$sort" ] && e2e_keys_until_gone '^Sort Materials$' "$sort" 5 Escape || true
e2e_keys_until_gone '^Change Options$' "$opt" 5 Escape || true
e2e_check "the type-of-change window stays open" 'kill -0 "$E2E_PID" 2>/dev/null'
e2e_keys "$wid" Escape
e2e_wait_end 10
e2e_check "closing ends the program with 0 (got $E2E_RC)" '[ "$E2E_RC" -eq 0 ]'
e2e_check "the start/stop log has the start line" 'e2e_startstop_line TSovan Up'
e2e_check "the start/stop log has the stop line with code 0" 'e2e_startstop_line TSovan Down 0'
e2e_finish
