#!/usr/bin/env bash
# Started where no display can be opened, the program must say so in one line on
# stderr and exit with an error code, not abort with a core dump.
# Usage: NoDisplayTest.sh PROGRAM
set -u
program=$1

# A display number that nothing on this machine serves.
absent=4711
while [ -e "/tmp/.X11-unix/X$absent" ] || [ -e "/tmp/.X$absent-lock" ]; do
    absent=$((absent + 1))
done

# Each case: the DISPLAY and QT_QPA_PLATFORM it starts with, "-" meaning unset.
cases=(
    "- -"
    "- xcb"
    ":$absent -"
    ":$absent xcb"
)

failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ulimit -c 0

for c in "${cases[@]}"; do
    read -r display platform <<<"$c"
    vars=(-u DISPLAY -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE)
    [ "$display" != - ] && vars+=("DISPLAY=$display")
    [ "$platform" != - ] && vars+=("QT_QPA_PLATFORM=$platform")
    env "${vars[@]}" timeout -k 5 30 "$program" >"$work/out" 2>"$work/err" </dev/null
    code=$?
    lines=$(wc -l <"$work/err")
    problem=""
    if [ "$code" -eq 0 ]; then
        problem="exit code 0"
    elif [ "$code" -ge 124 ]; then
        problem="exit code $code (a signal or a time-out)"
    elif [ "$lines" -ne 1 ]; then
        problem="$lines lines on stderr, not one"
    elif ! grep -q "cannot open a display" "$work/err"; then
        problem="stderr does not say that no display could be opened"
    elif [ -s "$work/out" ]; then
        problem="something on stdout"
    fi
    if [ -n "$problem" ]; then
        failures=$((failures + 1))
        echo "FAIL DISPLAY=$display QT_QPA_PLATFORM=$platform: $problem"
        sed 's/^/    stderr: /' "$work/err"
    else
        echo "ok   DISPLAY=$display QT_QPA_PLATFORM=$platform: exit $code: $(cat "$work/err")"
    fi
done
exit $((failures > 0))
