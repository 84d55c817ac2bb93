#!/usr/bin/env bash
# A leak and an undefined operation must each stop a program of the sanitizer build
# with an error code and a report that has a stack trace; and every sanitized program
# of the build carries the settings that make them do so.
# Usage: SanitizerProbeTest.sh PROBE BUILD_DIR
set -u
probe=$1
build_dir=$2
failures=0
ulimit -c 0

# Each case: the probe's argument and the report it must produce.
cases=(
    "leak|ERROR: LeakSanitizer: detected memory leaks"
    "overflow|runtime error: signed integer overflow"
)

for c in "${cases[@]}"; do
    what=${c%%|*}
    report=${c#*|}
    # Clean environment for the sanitizers: the program's own defaults are under test.
    output=$(env -u ASAN_OPTIONS -u LSAN_OPTIONS -u UBSAN_OPTIONS "$probe" "$what" 2>&1)
    code=$?
    problem=""
    if [ "$code" -eq 0 ]; then
        problem="exit code 0"
    elif ! grep -qF "$report" <<<"$output"; then
        problem="no report \"$report\""
    elif ! grep -qE '^ *#0 0x' <<<"$output"; then
        problem="no stack trace"
    elif grep -q "went on" <<<"$output"; then
        problem="went on after the finding"
    fi
    if [ -n "$problem" ]; then
        failures=$((failures + 1))
        echo "FAIL $what: $problem"
        sed 's/^/    /' <<<"$output"
    else
        echo "ok   $what: exit $code, $report"
    fi
done

# Every program the build made with the sanitizers (it imports __asan_init) exports
# the three defaults, which the runtimes look up in it at start.
programs=0
while IFS= read -r -d '' file; do
    [ "$(head -c 4 "$file" | tail -c 3)" = ELF ] || continue
    symbols=$(readelf --dyn-syms -W "$file" 2>/dev/null) || continue
    grep -qE ' UND __asan_init$' <<<"$symbols" || continue
    programs=$((programs + 1))
    for f in __asan_default_options __lsan_default_options __ubsan_default_options; do
        if ! grep -qE " FUNC +GLOBAL +DEFAULT +[0-9]+ $f\$" <<<"$symbols"; then
            failures=$((failures + 1))
            echo "FAIL ${file#"$build_dir"/} lacks $f"
        fi
    done
done < <(find "$build_dir" -type f -perm -u+x -print0)
if [ "$programs" -eq 0 ]; then
    failures=$((failures + 1))
    echo "FAIL no sanitized program found under $build_dir"
else
    echo "ok   $programs sanitized programs checked for the settings"
fi
exit $((failures > 0))
