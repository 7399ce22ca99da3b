#!/usr/bin/env bash
# End to end: the lookup list of the material programs (matcore-host lookup) as a process under
# a private X server, on the sample installation. A name typed into the search box finds the
# material and Alt+S chooses it (name and lot printed); the lot list returns the lot; Escape
# chooses nothing.
# Usage: lookup_e2e.sh MATCORE_HOST MAKE_SAMPLE_INSTALL
set -euo pipefail
host=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
e2e_init "$2"

# ---- the materials of the inventory: search and choose
e2e_start "$host" lookup 11
wid=$(e2e_wait_title '^Select a Valid Material$' 60 || true)
e2e_check "lookup 11 opens the list" '[ -n "$wid" ]'
if [ -n "$wid" ]; then
  e2e_type "$wid" "hms2"
  e2e_keys "$wid" alt+s
fi
e2e_wait_end 30
out=$(cat "$E2E_WORK/stdout.txt")
echo "$out"
e2e_check "lookup 11 ends with code 0 (got $E2E_RC)" '[ "$E2E_RC" -eq 0 ]'
e2e_check "the typed name chose HMS2" 'grep -qx "key: HMS2" <<<"$out"'
e2e_check "with its lot" 'grep -qx "result2: L1002" <<<"$out"'

# ---- the lot list returns the lot
e2e_start "$host" lookup 13
wid=$(e2e_wait_title '^Select a Valid Material$' 60 || true)
if [ -n "$wid" ]; then
  e2e_type "$wid" "bu"
  e2e_keys "$wid" alt+s
fi
e2e_wait_end 30
e2e_check "lookup 13 returns the lot of BUSHL" 'grep -qx "key: L1003" "$E2E_WORK/stdout.txt"'

# ---- Escape chooses nothing
e2e_start "$host" lookup 2
wid=$(e2e_wait_title '^Select a Valid Grade$' 60 || true)
e2e_check "lookup 2 opens the grade list" '[ -n "$wid" ]'
[ -n "$wid" ] && e2e_keys "$wid" Escape
e2e_wait_end 30
e2e_check "Escape ends lookup 2 with code 1 (got $E2E_RC)" '[ "$E2E_RC" -eq 1 ]'
e2e_check "and prints nothing" '! grep -q "^key:" "$E2E_WORK/stdout.txt"'
e2e_finish
