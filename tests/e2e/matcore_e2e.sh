#!/usr/bin/env bash
# End to end: the material programs' start-up (matcore-host) as a process under a private X
# server. On a sample installation "dm" lists the plant's symbols, the code tables and the
# quantity format and ends with 0, writing the start line; without zyn.ini the two messages
# appear, and the program ends with 93 after them, without a crash.
# Usage: matcore_e2e.sh MATCORE_HOST MAKE_SAMPLE_INSTALL
set -euo pipefail
host=$1
make_sample=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../scripts/lib/xvfb.sh"

work=$(mktemp -d -t matcore-e2e-XXXXXX)
cleanup() {
  [ -n "${app_pid:-}" ] && kill "$app_pid" 2>/dev/null || true
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT

"$make_sample" "$work/plant"
mkdir -p "$work/empty"
unset QT_QPA_PLATFORM
start_xvfb
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$work}

passed=0
failed=0
check() {
  if eval "$2"; then passed=$((passed + 1)); echo "ok: $1"; else failed=$((failed + 1)); echo "FAILED: $1"; fi
}

# Waits up to $1 seconds for app_pid to end; its code in rc (124 when it had to be killed).
wait_end() {
  local i
  rc=0
  for i in $(seq 1 $(($1 * 10))); do
    if ! kill -0 "$app_pid" 2>/dev/null; then break; fi
    sleep 0.1
  done
  if kill -0 "$app_pid" 2>/dev/null; then
    kill "$app_pid" 2>/dev/null || true
    rc=124
  else
    wait "$app_pid" || rc=$?
  fi
  app_pid=
}

# ---- the sample installation
cd "$work/plant"
"$host" dm >"$work/dm.txt" 2>"$work/dm.err" &
app_pid=$!
wait_end 60
echo "--- matcore-host dm"
cat "$work/dm.txt"
check "dm ends with code 0 (got $rc)" '[ "$rc" -eq 0 ]'
check "dm lists the plant's element symbols" 'grep -q "^Element symbols (17): C MN SI P S CU NI CR MO SN AL CO FE CAO MGO SIO2 ASH$" "$work/dm.txt"'
check "dm lists the five code tables" '[ "$(grep -c "^  [a-z]*\.tuq  *[0-9]* codes:" "$work/dm.txt")" -eq 5 ]'
check "the names table holds the sample's materials" 'grep -q "names.tuq .*HMS1 (Heavy melt No.1)" "$work/dm.txt"'
check "dm shows the quantity format" 'grep -q "^Quantity format: *\"#,###,##0\", grid \"%.0f\".* shows as \"1,234,568\"" "$work/dm.txt"'
check "dm names the data files and the site number" 'grep -q "Fenro.tuq, .*Matptr.tuq" "$work/dm.txt" && grep -q "^Site number: *007$" "$work/dm.txt"'
log=$(ls "$work"/plant/data/Startup_*.log 2>/dev/null | head -n 1 || true)
check "the start/stop log has the start line" '[ -n "$log" ] && grep -q "matcore-host  *Up" "$log"'

# ---- no zyn.ini: the loader's message, then the start-up check's, then code 93
cd "$work/empty"
"$host" dm >"$work/empty.txt" 2>&1 &
app_pid=$!
seen=0
for title in 1 2; do
  wid=$(wait_window 'matcore-host' 30 || true)
  [ -n "$wid" ] || break
  seen=$((seen + 1))
  xdotool windowfocus --sync "$wid" 2>/dev/null || true
  xdotool key --clearmodifiers Return
  # the next box replaces this one
  for i in $(seq 1 50); do
    xdotool search --onlyvisible --name 'matcore-host' 2>/dev/null | grep -qx "$wid" || break
    sleep 0.1
  done
done
wait_end 30
check "without zyn.ini two message boxes appear (got $seen)" '[ "$seen" -eq 2 ]'
check "without zyn.ini the program ends with 93 (got $rc)" '[ "$rc" -eq 93 ]'

[ "$failed" -eq 0 ] || { echo "--- program output"; cat "$work/dm.err" "$work/empty.txt"; }
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
