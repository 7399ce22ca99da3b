#!/usr/bin/env bash
# End to end: the material programs' start-up (matcore-host) as a process under a private X
# server. On a sample installation "dm" lists the plant's symbols, the code tables and the
# quantity format and ends with 0, writing the start line; without zyn.ini the two messages
# appear, and the program ends with 93 after them, without a crash.
# Usage: matcore_e2e.sh MATCORE_HOST MAKE_SAMPLE_INSTALL
set -euo pipefail
host=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
e2e_init "$2"

# ---- the sample installation
e2e_start "$host" dm
e2e_wait_end 60
dm=$E2E_WORK/stdout.txt
echo "--- matcore-host dm"
cat "$dm"
e2e_check "dm ends with code 0 (got $E2E_RC)" '[ "$E2E_RC" -eq 0 ]'
e2e_check "dm lists the plant's element symbols" 'grep -q "^Element symbols (17): C MN SI P S CU NI CR MO SN AL CO FE CAO MGO SIO2 ASH$" "$dm"'
e2e_check "dm lists the five code tables" '[ "$(grep -c "^  [a-z]*\.tuq  *[0-9]* codes:" "$dm")" -eq 5 ]'
e2e_check "the names table holds the sample's materials" 'grep -q "names.tuq .*HMS1 (Heavy melt No.1)" "$dm"'
e2e_check "dm shows the quantity format" 'grep -q "^Quantity format: *\"#,###,##0\", grid \"%.0f\".* shows as \"1,234,568\"" "$dm"'
e2e_check "dm names the data files and the site number" 'grep -q "Fenro.tuq, .*Matptr.tuq" "$dm" && grep -q "^Site number: *007$" "$dm"'
e2e_check "the start/stop log has the start line" 'e2e_startstop_line matcore-host Up'

# ---- no zyn.ini: the loader's message, then the start-up check's, then code 93
mkdir -p "$E2E_WORK/empty"
(cd "$E2E_WORK/empty" && exec "$(realpath "$host")" dm) >"$E2E_WORK/empty.txt" 2>&1 &
E2E_PID=$!
seen=0
for box in 1 2; do
  wid=$(e2e_wait_title 'matcore-host' 30 || true)
  [ -n "$wid" ] || break
  seen=$((seen + 1))
  e2e_keys "$wid" Return
  # the next box replaces this one
  for i in $(seq 1 50); do
    xdotool search --onlyvisible --name 'matcore-host' 2>/dev/null | grep -qx "$wid" || break
    sleep 0.1
  done
done
e2e_wait_end 30
e2e_check "without zyn.ini two message boxes appear (got $seen)" '[ "$seen" -eq 2 ]'
e2e_check "without zyn.ini the program ends with 93 (got $E2E_RC)" '[ "$E2E_RC" -eq 93 ]'
[ "$E2E_FAILED" -eq 0 ] || { echo "--- output without zyn.ini"; cat "$E2E_WORK/empty.txt"; }
e2e_finish
