#!/usr/bin/env bash
# End to end: the grade editor as a process under a private X server on a sample
# installation. Its main window appears with its title; Return at start runs the first menu
# command (the add form, whose closing question is captioned with the program's title); Exit
# (Esc) closes it, the
# program ends with code 0 and the start/stop log holds its start line.
# Usage: tlodrex_e2e.sh TLODREX MAKE_SAMPLE_INSTALL
set -euo pipefail
tlodrex=$1
make_sample=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../scripts/lib/xvfb.sh"

work=$(mktemp -d -t tlodrex-e2e-XXXXXX)
cleanup() {
  [ -n "${app_pid:-}" ] && kill "$app_pid" 2>/dev/null || true
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT

"$make_sample" "$work"
unset QT_QPA_PLATFORM
start_xvfb
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$work}

passed=0
failed=0
check() {
  if eval "$2"; then passed=$((passed + 1)); echo "ok: $1"; else failed=$((failed + 1)); echo "FAILED: $1"; fi
}

cd "$work"
"$tlodrex" >"$work/stdout.txt" 2>&1 &
app_pid=$!
wid=$(wait_window '^Grade Editor' 60 || true)
check "the main window appears with its title" '[ -n "$wid" ]'
if [ -n "$wid" ]; then
  title=$(xdotool getwindowname "$wid")
  echo "window title: $title"
  check "the title names the plant" '[[ "$title" == "Grade Editor  -   "* ]]'
  sleep 1 # the first activation writes the start line
  xdotool windowfocus --sync "$wid" 2>/dev/null || true
  # The keyboard starts on the first menu button: Return runs "A - Add a Grade", which opens
  # the grade edit form; Esc there asks before closing, in a box captioned with the program's
  # title.
  xdotool key --clearmodifiers Return
  form=$(wait_window '\(Grade Add\)' 20 || true)
  check "Return at start runs the add command" '[ -n "$form" ]'
  if [ -n "$form" ]; then
    xdotool windowfocus --sync "$form" 2>/dev/null || true
    xdotool key --clearmodifiers Escape
    box=$(wait_window '^Grade Editor$' 20 || true)
    check "its closing question is captioned \"Grade Editor\"" '[ -n "$box" ]'
    if [ -n "$box" ]; then
      xdotool windowfocus --sync "$box" 2>/dev/null || true
      xdotool key --clearmodifiers y
      for i in $(seq 1 50); do
        [ -z "$(xdotool search --onlyvisible --name '\(Grade Add\)' 2>/dev/null || true)" ] && break
        sleep 0.1
      done
      check "Yes closes the form" '[ -z "$(xdotool search --onlyvisible --name "\(Grade Add\)" 2>/dev/null || true)" ]'
    fi
  fi
  xdotool windowfocus --sync "$wid" 2>/dev/null || true
  xdotool key --clearmodifiers Escape
fi
rc=0
for i in $(seq 1 100); do
  if ! kill -0 "$app_pid" 2>/dev/null; then break; fi
  sleep 0.1
done
if kill -0 "$app_pid" 2>/dev/null; then
  echo "the program did not end after Exit"
  kill "$app_pid" 2>/dev/null || true
  rc=124
else
  wait "$app_pid" || rc=$?
fi
app_pid=
check "Exit ends the program with code 0 (got $rc)" '[ "$rc" -eq 0 ]'
log=$(ls "$work"/data/Startup_*.log 2>/dev/null | head -n 1 || true)
check "the start/stop log has the start line" '[ -n "$log" ] && grep -q "tLodrex  *Up" "$log"'
check "closing the main window writes no stop line" '[ -n "$log" ] && ! grep -q "tLodrex  *Down" "$log"'
[ "$failed" -eq 0 ] || { echo "--- program output"; cat "$work/stdout.txt"; }
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
