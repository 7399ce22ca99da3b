#!/usr/bin/env bash
# Runs a test program in-process on a private X server: the widget tests that need a real
# screen (keyboard focus, window activation). Usage: run_under_xvfb.sh PROGRAM [ARGS...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../scripts/lib/xvfb.sh"
trap stop_xvfb EXIT
start_xvfb
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
"$@"
