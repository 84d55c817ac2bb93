#!/usr/bin/env bash
# Starts an installed program the way its menu entry does, on a virtual display with a
# window manager, as a fresh user would: checks that its window comes up under the game's
# title, closes it as a person would (Alt+F4), and checks that the program exits cleanly.
# Usage: opens_window_test.sh ROOT
set -euo pipefail
root=$1
title="Kelvara　Sovrati"

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

# A fresh home: no settings of whoever runs the tests, nothing written into theirs.
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime
unset XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME WAYLAND_DISPLAY QT_QPA_PLATFORM
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"

# A child that has ended stays a zombie until waited for, and kill -0 still finds it.
running() { [ -r "/proc/$1/stat" ] && [ "$(sed 's/.*) //' "/proc/$1/stat" | cut -c1)" != Z ]; }

# Polls COMMAND until it succeeds while process PID runs. The bound only keeps a broken
# run from hanging; a process that ends fails at once, so no one else's display is used.
await() {
    local what=$1 pid=$2
    shift 2
    for _ in $(seq 600); do
        "$@" 2>/dev/null && return 0
        running "$pid" || break
        sleep 0.1
    done
    echo "Gave up waiting for $what"
    tail -n 20 "$work"/*.log
    return 1
}

# Xvfb picks a free display itself and writes its number once it is ready, so runs
# in parallel, or right after another one, never meet on the same display. It must not
# reset when its last client leaves: the probe below is that client, and openbox,
# connecting while the server resets, found no display about one time in five.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
pids+=("$xvfb_pid")
await "Xvfb to pick a display" "$xvfb_pid" grep -q . "$work/display"
export DISPLAY=":$(head -n1 "$work/display")"
await "Xvfb on $DISPLAY" "$xvfb_pid" xdpyinfo >/dev/null
openbox --sm-disable --config-file /etc/xdg/openbox/rc.xml >"$work/openbox.log" 2>&1 &
pids+=($!)
# Openbox announces what it supports once it manages the screen; activation needs that.
await openbox $! sh -c 'xprop -root -notype _NET_SUPPORTED | grep -q _NET_ACTIVE_WINDOW'
# The first key XTest types on a fresh server switches the keyboard the server reports
# to XTest's own, which has openbox take its key bindings up again; a key that comes
# while it does so goes to the focused window instead. Typed as the first key, Alt+F4
# reached the program that way about one run in twenty on a busy machine, and the
# program ran on. A key typed now, with no window to go to, makes that switch here.
xdotool key shift

# The entry names the program, not its path: the menu finds it on a Debian user's PATH,
# which has the games' directory. Only ROOT's copies count, never one the machine has.
exec_key=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/prj_Pelorin.desktop")
program=
for dir in /usr/local/bin /usr/bin /bin /usr/local/games /usr/games; do
    if [ -x "$root$dir/$exec_key" ]; then
        program=$root$dir/$exec_key
        break
    fi
done
if [ -z "$program" ]; then
    echo "Exec=$exec_key names no program on a user's PATH in $root"
    exit 1
fi
"$program" >"$work/program.log" 2>&1 &
program_pid=$!
pids+=("$program_pid")
shown_window() { window=$(xdotool search --onlyvisible --pid "$program_pid" | head -n1) && [ -n "$window" ]; }
await "a window from $program" "$program_pid" shown_window

shown=$(xdotool getwindowname "$window")
if [ "$shown" != "$title" ]; then
    echo "Window title: expected '$title', got '$shown'"
    exit 1
fi
xdotool search --onlyvisible --name "^$title\$" | grep -qx "$window"

xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
stopped() { ! running "$program_pid"; }
await "$program to end" "$xvfb_pid" stopped
status=0
wait "$program_pid" || status=$?
if [ "$status" != 0 ]; then
    echo "$program exited with $status:"
    cat "$work/program.log"
    exit 1
fi
