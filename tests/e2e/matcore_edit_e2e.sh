#!/usr/bin/env bash
# End to end: the material edit form (matcore-host edit) as a process under a private X server,
# on the sample installation. In edit mode the user renames the first material (the change log
# gets code 1 when the name field is left), OK saves it
# (the data file, the pointer file and the sort output written, the form on the next record),
# Esc does nothing on a list and "<Esc>-&Return" (Alt+R) closes; the view opens read-only.
# Usage: matcore_edit_e2e.sh MATCORE_HOST MAKE_SAMPLE_INSTALL
set -euo pipefail
host=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
e2e_init "$2"

# ---- edit: change and save
e2e_start "$host" edit m edit
wid=$(e2e_wait_title '^Material$' 60 || true)
e2e_check "edit m edit opens the form" '[ -n "$wid" ]'
if [ -n "$wid" ]; then
  sleep 1
  e2e_keys "$wid" End
  e2e_type "$wid" "X"
  e2e_keys "$wid" Tab
  sleep 0.5
  e2e_keys "$wid" alt+o
  sleep 1
  e2e_keys "$wid" Escape
  sleep 1
  e2e_keys "$wid" alt+r
fi
e2e_wait_end 30
out=$(cat "$E2E_WORK/stdout.txt")
echo "$out"
e2e_check "the form closed with Cancel after Alt+R (got $E2E_RC)" 'grep -qx "result: 2" <<<"$out"'
e2e_check "the data file was written" 'grep -q "^written: .*Fenro.tuq" <<<"$out"'
e2e_check "the pointer file was written" 'grep -q "^written: .*Matptr.tuq" <<<"$out"'
e2e_check "the sort output was written" 'grep -q "^written: .*sortn.out" <<<"$out"'
e2e_check "the new name was logged with code 1" 'grep -qE "^  log: .{18} 01 .*BUSHLX" <<<"$out"'
e2e_start "$host" list m
e2e_wait_end 30
e2e_check "the renamed material is on file" 'grep -q "BUSHLX" "$E2E_WORK/stdout.txt"'

# ---- view: nothing written
e2e_start "$host" edit m view
wid=$(e2e_wait_title '^Material$' 60 || true)
e2e_check "edit m view opens the form" '[ -n "$wid" ]'
if [ -n "$wid" ]; then
  sleep 1
  e2e_type "$wid" "ZZ"
  e2e_keys "$wid" alt+c
fi
e2e_wait_end 30
out=$(cat "$E2E_WORK/stdout.txt")
e2e_check "the view closed with Close (got $E2E_RC)" 'grep -qx "result: 8" <<<"$out"'
e2e_check "and wrote nothing" '! grep -q "^written: .*Fenro.tuq" <<<"$out"'
e2e_finish
