# The end-to-end kit: the suite's programs as processes under a private X server, on a fresh
# sample installation, with a private desktop whose text, help and csv files are handed to a
# recorder script (so no viewer opens and a test sees which file was handed over).
# Sourced by the end-to-end scripts:
#
#   . "$(dirname "$0")/lib.sh"
#   e2e_init MAKE_SAMPLE_INSTALL      # $E2E_WORK with the installation, Xvfb, the desktop
#   e2e_add_help_file NAME            # a placeholder help file (before e2e_start)
#   e2e_start PROGRAM [ARGS...]       # started in $E2E_WORK; $E2E_PID
#   wid=$(e2e_wait_title REGEX [SECONDS])
#   e2e_wait_gone REGEX [SECONDS]     # until no window has such a title
#   e2e_keys WID KEY...               # xdotool key names: Escape, Return, F2, m, Tab ...
#   e2e_type WID TEXT
#   e2e_wait_end [SECONDS]            # sets E2E_RC (124 when the program did not end)
#   e2e_check NAME CONDITION          # counts passed and failed checks
#   e2e_handed_over                   # what the recorder received, one line per hand-over
#   e2e_wait_handed_over REGEX [SECONDS]
#   e2e_finish                        # checks that every window shown was readable (texts
#                                     # whole, on the screen), prints the summary; the script's
#                                     # exit code
#
# The material programs and their siblings:
#   dir=$(e2e_program_folder PROGRAM...)  # copies of the programs side by side in $E2E_WORK/bin
#   e2e_stand_in DIR NAME             # a stand-in program that records its arguments and folder
#   e2e_stand_in_ran NAME [SECONDS]   # waits until the stand-in ran; its record on standard out
#   e2e_start_in DIR PROGRAM [ARGS...] # like e2e_start, the program taken from DIR
#   e2e_open DIR PROGRAM REGEX WHAT [ARGS...]  # e2e_start_in, then its first window (checked as
#                                     # WHAT) in $E2E_WID; without it the script ends (exit 1)
#   e2e_run_again DIR PROGRAM [ARGS...] # a second start, waited for (at most 20 s): E2E_RC2
#   e2e_focused_window                # the id of the window with the keyboard focus
#   e2e_startstop_line PROGRAM UPDOWN [CODE]  # true when the start/stop log has such a line
#                                     # (UPDOWN "Up" or "Down")
#   e2e_startstop_count PROGRAM UPDOWN # how many such lines it has
#
# Thread rule: none; one program at a time.

E2E_LIB_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$E2E_LIB_DIR/../../scripts/lib/xvfb.sh"

E2E_PASSED=0
E2E_FAILED=0
E2E_PID=
E2E_RC=0

e2e_cleanup() {
  if [ -n "${E2E_PID:-}" ]; then kill "$E2E_PID" 2>/dev/null || true; fi
  stop_xvfb
  if [ -n "${E2E_WORK:-}" ] && [ -z "${E2E_KEEP:-}" ]; then rm -rf "$E2E_WORK"; fi
}

# The private desktop: every text, help and csv file opens with the recorder, which appends
# its arguments to $E2E_WORK/handed-over.txt and ends.
e2e_desktop() {
  local d=$E2E_WORK/desktop
  mkdir -p "$d/config" "$d/data/applications"
  cat >"$d/recorder.sh" <<REC
#!/bin/sh
echo "\$*" >>"$E2E_WORK/handed-over.txt"
REC
  chmod +x "$d/recorder.sh"
  cat >"$d/data/applications/e2e-recorder.desktop" <<DESK
[Desktop Entry]
Type=Application
Name=Recorder
Exec=$d/recorder.sh %f
DESK
  {
    echo "[Default Applications]"
    local m
    for m in text/plain text/csv application/csv application/vnd.ms-htmlhelp application/x-chm \
      application/winhlp application/pdf; do
      echo "$m=e2e-recorder.desktop;"
    done
  } >"$d/config/mimeapps.list"
  export XDG_CONFIG_HOME=$d/config
  export XDG_DATA_HOME=$d/data
}

# A document the program opens goes to the desktop's opener (xdg-open): here a stand-in on the
# PATH that hands the file, without its file:// prefix, to the recorder.
e2e_opener_records() {
  mkdir -p "$E2E_WORK/desktop/bin"
  cat >"$E2E_WORK/desktop/bin/xdg-open" <<OPEN
#!/bin/sh
exec "$E2E_WORK/desktop/recorder.sh" "\$(echo "\$1" | sed 's|^file://||')"
OPEN
  chmod +x "$E2E_WORK/desktop/bin/xdg-open"
  export PATH="$E2E_WORK/desktop/bin:$PATH"
}

e2e_init() {
  local make_sample=$1
  E2E_WORK=$(mktemp -d -t zyn-e2e-XXXXXX)
  trap e2e_cleanup EXIT
  "$make_sample" "$E2E_WORK" >/dev/null
  unset QT_QPA_PLATFORM
  # Every window the programs show is checked for texts that do not show whole and for
  # reaching past the screen (see e2e_finish).
  export ZYN_READABILITY_LOG=$E2E_WORK/readability.log
  export XDG_RUNTIME_DIR=$E2E_WORK/runtime
  mkdir -p "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  export HOME=$E2E_WORK/home
  mkdir -p "$HOME"
  e2e_desktop
  start_xvfb
}

# A placeholder help file in the installation's help folder (the sample has none).
e2e_add_help_file() {
  mkdir -p "$E2E_WORK/ZYN/HELP"
  echo "placeholder help file" >"$E2E_WORK/ZYN/HELP/$1"
}

# Waits up to $2 seconds until the recorder received a hand-over matching $1.
e2e_wait_handed_over() {
  local pattern=$1 timeout=${2:-10} i
  for i in $(seq 1 $((timeout * 10))); do
    grep -qE "$pattern" "$E2E_WORK/handed-over.txt" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

e2e_start() {
  local program
  program=$(realpath "$1")
  shift
  (cd "$E2E_WORK" && exec "$program" "$@") >"$E2E_WORK/stdout.txt" 2>&1 &
  E2E_PID=$!
}

e2e_wait_title() {
  wait_window "$1" "${2:-30}"
}

# Waits up to $2 seconds until no visible window's title matches $1.
e2e_wait_gone() {
  local pattern=$1 timeout=${2:-10} i
  for i in $(seq 1 $((timeout * 10))); do
    [ -z "$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n 1)" ] && return 0
    sleep 0.1
  done
  return 1
}

e2e_focus() {
  xdotool windowfocus --sync "$1" 2>/dev/null || true
  sleep 0.3
}

e2e_keys() {
  local wid=$1
  shift
  e2e_focus "$wid"
  local k
  for k in "$@"; do
    xdotool key --clearmodifiers "$k"
    sleep 0.2
  done
}

# Sends keys to window $2 until a window titled $1 appears: up to three tries of $3 seconds
# each, while window $2 is still there. A key that reaches a window before Qt made it active is
# lost on a machine under load; sending it again is harmless as long as its window still
# waits. Prints the new window's id.
e2e_keys_until() {
  local pattern=$1 wid=$2 wait=$3 try id
  shift 3
  for try in 1 2 3; do
    e2e_keys "$wid" "$@"
    if id=$(wait_window "$pattern" "$wait"); then
      echo "$id"
      return 0
    fi
    xdotool getwindowname "$wid" >/dev/null 2>&1 || return 1
  done
  return 1
}

# Sends keys to window $2 until no window titled $1 is left: up to three tries of $3 seconds
# each, while window $2 is still there (the same lost-key guard as e2e_keys_until).
e2e_keys_until_gone() {
  local pattern=$1 wid=$2 wait=$3 try
  shift 3
  for try in 1 2 3; do
    e2e_keys "$wid" "$@"
    e2e_wait_gone "$pattern" "$wait" && return 0
    xdotool getwindowname "$wid" >/dev/null 2>&1 || return 1
  done
  return 1
}

e2e_type() {
  e2e_focus "$1"
  xdotool type --delay 60 "$2"
  sleep 0.2
}

e2e_wait_end() {
  local timeout=${1:-10} i
  E2E_RC=0
  for i in $(seq 1 $((timeout * 10))); do
    kill -0 "$E2E_PID" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$E2E_PID" 2>/dev/null; then
    echo "the program did not end"
    kill "$E2E_PID" 2>/dev/null || true
    wait "$E2E_PID" 2>/dev/null || true
    E2E_RC=124
  else
    wait "$E2E_PID" || E2E_RC=$?
  fi
  E2E_PID=
}

e2e_check() {
  if eval "$2"; then
    E2E_PASSED=$((E2E_PASSED + 1))
    echo "ok: $1"
  else
    E2E_FAILED=$((E2E_FAILED + 1))
    echo "FAILED: $1"
  fi
}

e2e_handed_over() {
  cat "$E2E_WORK/handed-over.txt" 2>/dev/null || true
}

e2e_finish() {
  local clipped
  clipped=$(grep '^CLIPPED ' "$ZYN_READABILITY_LOG" 2>/dev/null || true)
  if [ -n "$clipped" ]; then echo "$clipped"; fi
  e2e_check "every window shows its texts whole and fits the screen" '[ -z "$clipped" ]'
  # E2E_WINDOWS_OUT: the windows checked, gathered over several runs.
  if [ -n "${E2E_WINDOWS_OUT:-}" ]; then grep -h '' "$ZYN_READABILITY_LOG" >>"$E2E_WINDOWS_OUT" 2>/dev/null || true; fi
  if [ "$E2E_FAILED" -ne 0 ]; then
    echo "--- program output"
    cat "$E2E_WORK/stdout.txt" 2>/dev/null || true
  fi
  echo "$E2E_PASSED passed, $E2E_FAILED failed"
  [ "$E2E_FAILED" -eq 0 ]
}

# ---- the material programs and their siblings ----

# Copies the programs into one folder of their own (a program finds its siblings in its own
# folder, and links are resolved to the build folder); prints the folder.
e2e_program_folder() {
  local d=$E2E_WORK/bin p
  mkdir -p "$d"
  for p in "$@"; do cp "$(realpath "$p")" "$d/"; done
  echo "$d"
}

# A stand-in program NAME in DIR: each run appends "args: <its arguments, one per line after
# the count>" and "folder: <its working folder>" to $E2E_WORK/ran-NAME.txt.
e2e_stand_in() {
  local dir=$1 name=$2
  cat >"$dir/$name" <<STAND
#!/bin/sh
{ echo "count: \$#"; for a in "\$@"; do echo "arg: \$a"; done; echo "folder: \$(pwd)"; } >>"$E2E_WORK/ran-$name.txt"
STAND
  chmod +x "$dir/$name"
}

e2e_stand_in_ran() {
  local name=$1 timeout=${2:-10} i
  for i in $(seq 1 $((timeout * 10))); do
    if grep -q '^folder: ' "$E2E_WORK/ran-$name.txt" 2>/dev/null; then
      cat "$E2E_WORK/ran-$name.txt"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

e2e_start_in() {
  local dir=$1 program=$2
  shift 2
  (cd "$E2E_WORK" && exec "$dir/$program" "$@") >"$E2E_WORK/stdout.txt" 2>&1 &
  E2E_PID=$!
}

# Starts PROGRAM from DIR and waits up to 60 s for its first window, titled REGEX: the check
# WHAT. Without the window the script ends here with its summary (exit 1); with it, E2E_WID
# is the window's id, after a short pause in which the first show writes the start line and
# loads the program's data.
e2e_open() {
  local dir=$1 program=$2 title=$3 what=$4
  shift 4
  e2e_start_in "$dir" "$program" "$@"
  E2E_WID=$(e2e_wait_title "$title" 60 || true)
  e2e_check "$what" '[ -n "$E2E_WID" ]'
  if [ -z "$E2E_WID" ]; then
    e2e_finish
    exit 1
  fi
  sleep 0.5
}

# Starts the grade editor (further arguments are its command line) and waits for its main
# window: E2E_MAIN is the window, or empty (a failed check) when it did not appear. Once it
# has appeared, a second passes for its first activation.
e2e_start_grade_editor() {
  local exe=$1
  shift
  e2e_start "$exe" "$@"
  E2E_MAIN=$(e2e_wait_title '^Grade Editor  ' 60 || true)
  e2e_check "the main window appears" '[ -n "$E2E_MAIN" ]'
  if [ -n "$E2E_MAIN" ]; then sleep 1; fi
}

# From the material editor's main window $1: V opens the view-materials selector and OK (its
# defaults: the chemistry spreadsheet of every record) the material grid. E2E_SEL and E2E_GRID
# are the two windows, each empty (a failed check) when it did not open.
e2e_open_viewer() {
  E2E_GRID=
  E2E_SEL=$(e2e_keys_until '^View Materials$' "$1" 5 v || true)
  e2e_check "V opens the view-materials selector" '[ -n "$E2E_SEL" ]'
  [ -n "$E2E_SEL" ] || return 0
  E2E_GRID=$(e2e_keys_until '^View Materials - Summary Report$' "$E2E_SEL" 5 alt+o || true)
  e2e_check "OK opens the material grid" '[ -n "$E2E_GRID" ]'
  if [ -n "$E2E_GRID" ]; then sleep 0.5; fi
}

# In the grade editor's change-all options $1 ("Valid Change Options are:"; empty: nothing
# happens): the aims option, Proceed, Charge ticked in the stage question, Proceed. E2E_ASK is
# the stage question and E2E_FORM the grade edit form on the first grade's charge aims, each
# empty when it did not open.
e2e_open_charge_aims() {
  E2E_ASK=
  E2E_FORM=
  [ -n "$1" ] || return 0
  e2e_keys "$1" Down
  E2E_ASK=$(e2e_keys_until '^Select all the Tabs you wish access to:$' "$1" 7 alt+p || true)
  [ -n "$E2E_ASK" ] || return 0
  e2e_keys "$E2E_ASK" space
  E2E_FORM=$(e2e_keys_until '\(Grade Edit\)' "$E2E_ASK" 7 alt+p || true)
}

e2e_run_again() {
  local dir=$1 program=$2 i pid
  shift 2
  (cd "$E2E_WORK" && exec "$dir/$program" "$@") >"$E2E_WORK/stdout2.txt" 2>&1 &
  pid=$!
  E2E_RC2=0
  for i in $(seq 1 200); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    E2E_RC2=124
  else
    wait "$pid" || E2E_RC2=$?
  fi
}

e2e_focused_window() {
  xdotool getwindowfocus 2>/dev/null || true
}

# The start/stop log lines of a program: " Up" or "Down", and with CODE that exit code.
e2e_startstop_lines() {
  local program=$1 updown=$2 code=${3:-}
  [ "$updown" = Up ] && updown=" Up"
  local re="^ .{19} .{6} $program +  ${updown} +"
  [ -n "$code" ] && re="$re +$code "
  cat "$E2E_WORK"/data/Startup_*.log 2>/dev/null | grep -E "$re" || true
}

e2e_startstop_line() {
  [ -n "$(e2e_startstop_lines "$@")" ]
}

e2e_startstop_count() {
  e2e_startstop_lines "$1" "$2" | grep -c . || true
}

# ---- dumps of materials (tools/dump-materials) ----

# A field of material record $2 in dump $1; empty when it has none.
e2e_material_field() {
  { grep "^material $2 $3=" "$1" || true; } | head -n 1 | cut -d= -f2-
}

# The record of the live material named $2 with lot $3 in dump $1; empty when none.
e2e_material_index() {
  awk -v n="$2" -v l="$3" '
    /^material [0-9]+ Nptr=/ { live[$2] = ($3 != "Nptr=0") }
    /^material [0-9]+ Name_X=/ { name[$2] = substr($3, 8) }
    /^material [0-9]+ Lot=/ { lot[$2] = substr($3, 5) }
    END { for (i in name) if (name[i] == n && lot[i] == l && live[i]) print i }' "$1" | head -n 1
}

# ---- dumps of grades (tools/dump-grades) ----

# The position of the first grade with that code in a dump; empty when none.
e2e_grade_index() {
  { grep -E "^grade [0-9]+ Gcode=$2\$" "$1" || true; } | head -n 1 | cut -d' ' -f2
}

# A grade's lines of a dump without the index, leaving out the fields a copy changes.
e2e_grade_kept_fields() {
  { grep "^grade $2 " "$1" || true; } | sed "s/^grade $2 //" |
    grep -vE '^(Gcode|Grname|Vesk_Grade_Name|Dcr|Dch|Chg_Count|Grd_License)=' || true
}

e2e_grade_field() {
  { grep "^grade $2 $3=" "$1" || true; } | head -n 1 | cut -d= -f2-
}

# In the grade editor's main window $1 (main menu shown): U, "Add Grade Aim" for all grades'
# charge aims, element $2 from 0 to $3 typed into the sweep grid, Finished, applied without
# verification, the end message answered; each step is a check.
e2e_grade_aim_sweep() {
  local main=$1 element=$2 max=$3 util form apply done_msg dy
  e2e_keys "$main" u Tab Tab space
  util=$(e2e_wait_title '^Grade Editor Utilities$' 20 || true)
  e2e_check "U, Add Grade Aim asks for the target" '[ -n "$util" ]'
  form=
  if [ -n "$util" ]; then
    sleep 0.3
    e2e_keys "$util" Return # all grades, charge aims
    form=$(e2e_wait_title '\(Grade Edit\)' 20 || true)
  fi
  e2e_check "the grade edit form opens for the sweep" '[ -n "$form" ]'
  [ -n "$form" ] || return 0
  sleep 1
  e2e_type "$form" "$element"
  e2e_keys "$form" Return 0 Return
  e2e_type "$form" "$max"
  e2e_keys "$form" Return
  sleep 0.5
  # Finished: the right-hand button of the footer.
  eval "$(xdotool getwindowgeometry --shell "$form")"
  apply=
  for dy in 56 52 60 48 64; do
    xdotool mousemove --window "$form" $((WIDTH / 2 + 46)) $((HEIGHT - dy)) click 1
    apply=$(e2e_wait_title '^Apply Changes$' 3 || true)
    [ -n "$apply" ] && break
  done
  e2e_check "Finished asks whether to apply the changes" '[ -n "$apply" ]'
  [ -n "$apply" ] || return 0
  sleep 0.3
  # Tab to the verify group, Down to "No - Apply changes without intervention", OK.
  e2e_keys "$apply" Tab Down Return
  done_msg=$(e2e_wait_title '^Grade Editor$' 40 || true)
  e2e_check "the sweep ends with its message" '[ -n "$done_msg" ]'
  [ -n "$done_msg" ] && e2e_keys "$done_msg" Return
  e2e_check "the form closes after the sweep" "e2e_wait_gone '\\(Grade (Add|Edit)\\)' 15"
}

# A licence-plate number (five base-36 digits) as a decimal number.
e2e_lic_value() {
  local s=$1 n=0 i c p digits=0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ
  for ((i = 0; i < ${#s}; i++)); do
    c=${s:i:1}
    p=${digits%%"$c"*}
    n=$((n * 36 + ${#p}))
  done
  echo "$n"
}
