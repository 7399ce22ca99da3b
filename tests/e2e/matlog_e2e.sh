#!/usr/bin/env bash
# End to end: the material change log of the material programs (matcore-host matlog) as a
# process under a private X server, on the sample installation (standard option 2, special
# options 25 and 61 on). A cost change (code 5) opens the reason form: the typed reason and
# Return write the line to the monthly file and the history file; Escape writes nothing. A
# change that asks for no reason (code 14) is written at once without a window.
# Usage: matlog_e2e.sh MATCORE_HOST MAKE_SAMPLE_INSTALL
set -euo pipefail
host=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
e2e_init "$2"

# ---- a cost change with a reason
e2e_start "$host" matlog 5
wid=$(e2e_wait_title '^Reason Code$' 60 || true)
e2e_check "a cost change opens the reason form" '[ -n "$wid" ]'
if [ -n "$wid" ]; then
  e2e_type "$wid" "Mill price up"
  e2e_keys "$wid" Return
fi
e2e_wait_end 30
out=$(cat "$E2E_WORK/stdout.txt")
echo "$out"
e2e_check "matlog 5 ends with code 0 (got $E2E_RC)" '[ "$E2E_RC" -eq 0 ]'
e2e_check "OK writes the line with the typed reason to the monthly file" \
  'grep -qE "^monthly:  [0-9]{8} [0-9:]{8} 05 00A01 HMS1 .*Mill price up" <<<"$out"'
e2e_check "and to the history file of the lot-tag number" \
  'grep -qE "^history 00A01:  [0-9]{8} [0-9:]{8} 05 .*Mill price up" <<<"$out"'
e2e_check "one line each" '[ "$(grep -c . <<<"$out")" -eq 2 ]'

# ---- Escape: nothing is written
e2e_start "$host" matlog 6
wid=$(e2e_wait_title '^Reason Code$' 60 || true)
e2e_check "an optimization cost change opens the reason form" '[ -n "$wid" ]'
[ -n "$wid" ] && e2e_keys "$wid" Escape
e2e_wait_end 30
e2e_check "matlog 6 ends with code 0 (got $E2E_RC)" '[ "$E2E_RC" -eq 0 ]'
e2e_check "Cancel writes nothing" '[ ! -s "$E2E_WORK/stdout.txt" ] || ! grep -q "^monthly:" "$E2E_WORK/stdout.txt"'

# ---- no reason asked
e2e_start "$host" matlog 14
e2e_wait_end 30
e2e_check "matlog 14 ends with code 0 (got $E2E_RC)" '[ "$E2E_RC" -eq 0 ]'
e2e_check "a re-order point change is written at once" \
  'grep -qE "^monthly:  [0-9]{8} [0-9:]{8} 14 00A01 HMS1 " "$E2E_WORK/stdout.txt"'
month=$(date +%m%Y)
e2e_check "the monthly file holds the two lines" '[ "$(grep -c . "$E2E_WORK/data/ad$month.tuq")" -eq 2 ]'
e2e_finish
