#!/usr/bin/env bash
# End to end: the specification reports. V opens "View Options Are"; OK with View One opens the
# grade pick list, Return takes 1008: Spool.txt holds the golden standard report of 1008 (its
# date line aside) and is handed to the text viewer. Then View all Codes, Select All, Load to
# Excel, OK: codlst.csv is the golden file and is handed to its associated program.
# Usage: tlodrex_reports_e2e.sh TLODREX MAKE_SAMPLE_INSTALL GOLDEN_DIR
set -euo pipefail
tlodrex=$(realpath "$1")
make_sample=$2
golden=$3
. "$(dirname "$0")/lib.sh"

e2e_init "$make_sample"

# Lines of a file without CR and without its date line (the third).
masked() { tr -d '\r' <"$1" | sed '3d'; }

e2e_start_grade_editor "$tlodrex"
main=$E2E_MAIN
if [ -n "$main" ]; then
  e2e_keys "$main" v
  opts=$(e2e_wait_title '^View Options Are$' 20 || true)
  e2e_check "V opens the report options" '[ -n "$opts" ]'
  if [ -n "$opts" ]; then
    e2e_keys "$opts" Return
    list=$(e2e_wait_title '^Select a Valid' 20 || true)
    e2e_check "OK with View One opens the grade pick list" '[ -n "$list" ]'
    [ -n "$list" ] && e2e_keys "$list" Return
    e2e_check "the report is handed to the text viewer" "e2e_wait_handed_over 'Spool.txt' 20"
    n=$(($(wc -l <"$golden/std-1008.txt") - 1))
    e2e_check "Spool.txt starts with the golden standard report of 1008" \
      "diff <(masked '$E2E_WORK/Spool.txt' | head -n $n) <(masked '$golden/std-1008.txt')"

    # View all Codes: Down twice in the first group, OK; in the field choice Select All and
    # Load to Excel.
    e2e_focus "$opts"
    e2e_keys "$opts" Down Down Return
    fields=$(e2e_wait_title '^Select Data Fields you wish' 20 || true)
    e2e_check "View all Codes opens the field choice" '[ -n "$fields" ]'
    [ -n "$fields" ] && e2e_keys "$fields" Tab space Tab Down Return
    e2e_check "codlst.csv is handed to its associated program" "e2e_wait_handed_over 'codlst.csv' 20"
    e2e_check "codlst.csv is the golden file" \
      "diff <(tr -d '\r' <'$E2E_WORK/codlst.csv') '$golden/codlst.csv'"
    e2e_check "Cancel closes the report options" "e2e_keys_until_gone '^View Options Are\$' \"\$opts\" 5 Escape"
  fi
  e2e_keys "$main" Escape
fi
e2e_wait_end 15
e2e_check "the program ends with code 0 (got $E2E_RC)" '[ "$E2E_RC" -eq 0 ]'
e2e_finish
