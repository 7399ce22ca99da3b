# What the bench scripts share; sourced first, before they read their arguments:
#
#   . "$(dirname "$0")/lib.sh"   # the working folder becomes the repository's root
#   bench_build TARGET...        # configures the release build ($BUILD_DIR, default build-release)
#                                # and builds the targets; $build is its absolute path
#   bench_work                   # $work: a fresh folder, removed when the script ends
#   bench_sample DIR             # the sample installation in DIR (build make-sample-install)
#   bench_at_exit COMMAND        # runs when the script ends, after those named before it
#   bench_need_sqlite3           # installs sqlite3 when the machine has none
#   now                          # the time in seconds
#   min BEST VALUE               # the smaller of the two; an empty BEST is none yet
#
# QT_QPA_PLATFORM is offscreen unless the caller set another.

cd "$(dirname "${BASH_SOURCE[0]}")/.."
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

BENCH_AT_EXIT=()
bench_at_exit() {
  BENCH_AT_EXIT+=("$1")
  trap 'for c in "${BENCH_AT_EXIT[@]}"; do eval "$c"; done' EXIT
}

bench_build() {
  build=${BUILD_DIR:-build-release}
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZYN_BUILD_TESTS=OFF >/dev/null
  cmake --build "$build" --target "$@" -- -j"${BENCH_BUILD_JOBS:-4}" >/dev/null
  build=$(realpath "$build")
}

bench_work() {
  work=$(mktemp -d -t zyn-bench-XXXXXX)
  bench_at_exit 'rm -rf "$work"'
}

bench_sample() {
  "$build/tools/make-sample-install" "$1" >/dev/null
}

bench_need_sqlite3() {
  command -v sqlite3 >/dev/null || scripts/install-deps
}

now() { date +%s.%N; }
min() { if [ -z "$1" ] || (( $(echo "$2 < $1" | bc -l) )); then echo "$2"; else echo "$1"; fi; }
