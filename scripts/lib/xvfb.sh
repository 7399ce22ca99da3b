# Helpers for running the suite's programs under a private X server (sourced by scripts and
# end-to-end tests).

# Starts Xvfb on a free display and exports DISPLAY; XVFB_PID is its process.
start_xvfb() {
  local n
  for n in $(seq 91 160); do
    if [ ! -e "/tmp/.X${n}-lock" ] && [ ! -e "/tmp/.X11-unix/X${n}" ]; then
      Xvfb ":${n}" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
      XVFB_PID=$!
      local i
      for i in $(seq 1 50); do
        if [ -e "/tmp/.X11-unix/X${n}" ]; then
          # Two runs that started at the same moment may both have picked this display: the
          # server is ours only when its lock file names our process.
          if [ "$(tr -d ' \n' < "/tmp/.X${n}-lock" 2>/dev/null)" = "$XVFB_PID" ]; then
            export DISPLAY=":${n}"
            return 0
          fi
          break
        fi
        if ! kill -0 "$XVFB_PID" 2>/dev/null; then break; fi
        sleep 0.1
      done
      kill "$XVFB_PID" 2>/dev/null || true
    fi
  done
  echo "could not start Xvfb" >&2
  return 1
}

stop_xvfb() {
  if [ -n "${XVFB_PID:-}" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
  fi
}

# Waits up to $2 seconds for a visible window whose title matches $1; prints its id.
wait_window() {
  local pattern=$1 timeout=${2:-30} i id
  for i in $(seq 1 $((timeout * 10))); do
    id=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n 1 || true)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# Waits up to $2 seconds for process $1 to end; false when it is still running.
wait_pid() {
  local pid=$1 timeout=${2:-30} i
  for i in $(seq 1 $((timeout * 10))); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  ! kill -0 "$pid" 2>/dev/null
}
