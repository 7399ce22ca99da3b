#!/usr/bin/env bash
# End to end: one search of the material editor TFenro, under a private X server, driven by the
# keyboard alone. S opens "Search the Material File"; the Class Code filter is ticked with
# SCRAP typed into its Begin box (the End box takes it when entered), "Export Data to Excel"
# is chosen and OK opens "Select Data to Export", where Lot Number, Material Description and
# Available Qty are ticked; its OK writes Search.csv into the user folder, hands it to the
# desktop (the recorder) and closes the search window. The file is then compared with what the
# sample installation holds, read through the library (dump-materials): every live material of
# class SCRAP, by name, with its lot, description and available quantity, after the run's date
# and time. The desktop's opener is a stand-in that hands the file to the recorder.
# Usage: tfenro_search_e2e.sh TFENRO MAKE_SAMPLE_INSTALL DUMP_MATERIALS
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

search=$(e2e_keys_until '^Search the Material File$' "$wid" 5 s || true)
e2e_check "S opens the search window" '[ -n "$search" ]'
export_win=
if [ -n "$search" ]; then
  # The focus starts on the file kind; past "Select All Records" and three filter rows to the
  # Class Code box, ticked; its Begin box, then its End box.
  e2e_keys "$search" Tab Tab Tab Tab Tab space Tab
  e2e_type "$search" SCRAP
  e2e_keys "$search" Tab
  # Past the End box and the 17 filter rows below it to "Print Report"; the arrow key moves
  # to "Export Data to Excel".
  e2e_keys "$search" Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Right
  export_win=$(e2e_keys_until '^Select Data to Export$' "$search" 5 alt+o || true)
fi
e2e_check "OK opens the export window" '[ -n "$export_win" ]'
if [ -n "$export_win" ]; then
  # The fields grid has the focus on its header: rows 1, 8 and 10.
  e2e_keys "$export_win" Down space Down Down Down Down Down Down Down space Down Down space
  e2e_keys "$export_win" alt+o
  e2e_check "the export window closes" "e2e_wait_gone '^Select Data to Export\$' 10"
  e2e_check "the search window closes after the export" "e2e_wait_gone '^Search the Material File\$' 10"
fi

e2e_check "Search.csv is handed to the desktop" "e2e_wait_handed_over 'Search\.csv$' 10"
csv=$(e2e_handed_over | grep 'Search\.csv$' | tail -n 1 || true)
e2e_check "the file is there ($csv)" '[ -n "$csv" ] && [ -f "$csv" ]'
if [ -n "$csv" ] && [ -f "$csv" ]; then
  e2e_check "the lines end with CR LF" '[ "$(grep -c $'"'"'\r$'"'"' "$csv")" -eq "$(wc -l <"$csv")" ]'
  tr -d '\r' <"$csv" >"$E2E_WORK/search.txt"
  e2e_check "the header names the chosen columns in their order" \
    '[ "$(head -n 1 "$E2E_WORK/search.txt")" = "Date,Time,Material Name,Lot Number,Material Description,Available Qty" ]'
  e2e_check "every line starts with the run's date and time" \
    '! tail -n +2 "$E2E_WORK/search.txt" | grep -qvE "^[0-9]{2}/[0-9]{2}/[0-9]{4},[0-9]{2}:[0-9]{2}:[0-9]{2},"'
  tail -n +2 "$E2E_WORK/search.txt" | cut -d, -f3- >"$E2E_WORK/got.txt"
  # The same from the sample installation's material file.
  "$dump" "$E2E_WORK/data/Fenro.tuq" "$E2E_WORK/data/Matptr.tuq" | awk '
    $1 == "material" {
      kv = $0; sub(/^material [0-9]+ /, "", kv)
      k = kv; sub(/=.*/, "", k)
      f[$2, k] = substr(kv, length(k) + 2); ids[$2] = 1
    }
    END {
      for (i in ids)
        if (f[i, "Nptr"] == "1" && f[i, "Class_X"] == "SCRAP")
          printf "%s,%s,%s,%.2f\n", f[i, "Name_X"], f[i, "Lot"], f[i, "Lname"], f[i, "Quant"]
    }' | LC_ALL=C sort -t, -k1,1 -k2,2 >"$E2E_WORK/want.txt"
  e2e_check "the sample installation has SCRAP materials ($(wc -l <"$E2E_WORK/want.txt"))" '[ "$(wc -l <"$E2E_WORK/want.txt")" -ge 2 ]'
  e2e_check "the lines are the sample's SCRAP materials by name" 'diff "$E2E_WORK/want.txt" "$E2E_WORK/got.txt"'
fi
e2e_check "the editor still runs" 'kill -0 "$E2E_PID" 2>/dev/null'

e2e_keys "$wid" Escape
e2e_wait_end 10
e2e_check "Esc ends the program with code 0 (got $E2E_RC)" '[ "$E2E_RC" -eq 0 ]'
e2e_finish
