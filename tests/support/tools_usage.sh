#!/bin/sh
# Every tool given an option it does not know ("--help", "-x") prints its usage, ends with 2
# and writes nothing (no folder or file named after the option); a known option still works.
# Arguments: the tools' executables.
set -u
fail=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
for tool in "$@"; do
    name=$(basename "$tool")
    for opt in --help -x; do
        for args in "$opt" "$opt $work/target" "$work/target $opt"; do
            dir="$work/run"
            rm -rf "$dir" "$work/target"
            mkdir "$dir"
            # shellcheck disable=SC2086
            (cd "$dir" && "$tool" $args >"$work/out" 2>"$work/err")
            rc=$?
            if [ "$rc" -ne 2 ]; then
                echo "FAIL: $name $args: exit $rc, expected 2"; fail=1
            fi
            if ! grep -q "^usage: $name" "$work/err"; then
                echo "FAIL: $name $args: no usage on standard error:"; cat "$work/err"; fail=1
            fi
            if [ -n "$(ls -A "$dir")" ] || [ -e "$work/target" ]; then
                echo "FAIL: $name $args: wrote $(ls -A "$dir") $(ls -d "$work/target" 2>/dev/null)"; fail=1
            fi
        done
    done
    # dump-materials knows --digest: a missing file is its error, not the usage.
    if [ "$name" = dump-materials ]; then
        "$tool" --digest "$work/none.tuq" >/dev/null 2>"$work/err"
        if grep -q "^usage:" "$work/err"; then echo "FAIL: --digest was taken for an unknown option"; fail=1; fi
    fi
done
[ "$fail" -eq 0 ] && echo "all tools print their usage for unknown options"
exit "$fail"
