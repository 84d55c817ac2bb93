#!/usr/bin/env bash
# A leak and an undefined operation must each stop a program of the sanitizer build
# with an error code and a report that has a stack trace.
# Usage: SanitizerProbeTest.sh PROBE
set -u
probe=$1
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
exit $((failures > 0))
