#!/usr/bin/env bash
# A ThreadSanitizer build (build-tsan, gcc) of test_threads, the program that holds the tests of
# the work that runs beside a save and of several programs changing one installation at once:
#   - the sort listings made while the materials are saved (TSortListings: GtSortTest) and the
#     change log's lines made while a save runs (TfMatLog::StartList / FinishList: MatLogTest,
#     and the deletion of materials, whose rows are filled beside its save: MaterialsTest);
#   - the concurrent updates: FileUpdate (common), ConcurrentSaves (material change),
#     GradeUpdate (grade editor).
# The programs these tests start (the update driver, the grade saver, the log writers) are built
# with ThreadSanitizer too. Prints the tests' result and, last, the number of ThreadSanitizer
# reports; exits 1 when there is one or a test failed.
#
# Qt is not built with ThreadSanitizer: it synchronises its own pooled threads (those a header
# view hands its painting to, while the grade edit grid is shown during a save) with mutexes
# ThreadSanitizer does not see, and each hand-over would read as a race inside Qt. So only the
# accesses of code built here are checked (ignore_noninstrumented_modules); a race in which
# this suite's code takes part is still reported.
#
# Under ThreadSanitizer every program runs many times slower: the four programs of
# FileUpdate.FourProgramsChangingTheirOwnRecordsLoseNothing can wait out the update's lock and
# give up (a failed test without a report), which says nothing of a race.
#
# Usage: bench/tsan.sh [GTEST_FILTER]   (default: every test of test_threads)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build-tsan}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZYN_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" -DCMAKE_C_FLAGS="-fsanitize=thread" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=thread" >/dev/null
cmake --build "$build" --target test_threads -- -j"${TSAN_BUILD_JOBS:-$(nproc)}" >/dev/null

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
chmod 700 "$XDG_RUNTIME_DIR"
logs=$(mktemp -d -t zyn-tsan-XXXXXX)
export TSAN_OPTIONS="halt_on_error=0 second_deadlock_stack=1 history_size=4 ignore_noninstrumented_modules=1 log_path=$logs/tsan ${TSAN_OPTIONS:-}"

failed=0
(cd "$build/tests" && ./test_threads --gtest_brief=1 --gtest_filter="${1:-*}") || failed=1
reports=0
for f in "$logs"/tsan.*; do
  [ -f "$f" ] || continue
  n=$(grep -c '^WARNING: ThreadSanitizer' "$f" || true)
  reports=$((reports + n))
  cat "$f"
done
echo "tests failed: $failed"
echo "ThreadSanitizer reports: $reports (logs: $logs)"
[ "$reports" -eq 0 ] && [ "$failed" -eq 0 ]
