#!/usr/bin/env bash
# Runs the benchmarks in BUILD_DIR (first argument). Where no display is set, starts a
# virtual X server and a window manager for them, and stops both afterwards.
set -euo pipefail
build="${1:?usage: run-bench.sh BUILD_DIR [benchmark options]}"
shift

pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT

# Qt wants a private runtime folder and says so on every start without one.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    XDG_RUNTIME_DIR="$(mktemp -d)"
    export XDG_RUNTIME_DIR
    trap 'cleanup; rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi

if [ -z "${DISPLAY:-}" ]; then
    display=":${BENCH_DISPLAY:-97}"
    Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    pids+=($!)
    export DISPLAY="$display"
    for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
    openbox --sm-disable >/dev/null 2>&1 &
    pids+=($!)
    # The window manager is up once it names itself on the root window.
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.05
    done
fi

"$build/bench/pelorin_bench" "$@"

# The round as a child sees it: the screen watched from outside for the program and,
# in the same run, for a bare Xlib window drawing at the same deadlines.
echo
[ -x "$build/bench/pelorin_screen_probe" ] || {
    echo "no screen probe in $build/bench: it needs libxtst-dev" >&2
    exit 0
}
"$build/bench/pelorin_screen_probe" "${PELORIN_PROBE_ROUNDS:-16}" \
    "program (Qt)" "Sovrati" "exec '$build/prj_Pelorin'" \
    "bare X window" "bare X window" "exec '$build/bench/bench_bare_x_window'"

# The same rounds in presentation, F11 putting the stage on a projector's whole screen
# at 1.5 times: a screen of its own, whatever display the rest ran on.
echo
present_display="${BENCH_PRESENT_DISPLAY:-98}"
Xvfb ":$present_display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    DISPLAY=":$present_display" xdpyinfo >/dev/null 2>&1 && break
    sleep 0.05
done
DISPLAY=":$present_display" openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    DISPLAY=":$present_display" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null |
        grep -q 'window id' && break
    sleep 0.05
done
DISPLAY=":$present_display" "$build/bench/pelorin_screen_probe" --present \
    "${PELORIN_PROBE_ROUNDS:-16}" \
    "program (Qt)" "Sovrati" "exec '$build/prj_Pelorin'" \
    "bare X window" "bare X window" "exec '$build/bench/bench_bare_x_window'"

# Start-up as a teacher sees it: from launch to the window's settled picture on screen,
# in turns with a bare Qt window of the same size, which shows nothing: how much showing
# the scene costs at all, without a target.
echo
"$build/bench/pelorin_startup_probe" "${PELORIN_STARTUP_LAUNCHES:-10}" \
    "program (Qt)" "Sovrati" "exec '$build/prj_Pelorin'" \
    "bare Qt window" "bench_bare_window" "exec '$build/bench/bench_bare_window' --stay" \
    --no-target

# And in turns with the same start scene drawn in plain Qt, which the target is set
# against: what the program adds to showing that scene.
echo
"$build/bench/pelorin_startup_probe" "${PELORIN_STARTUP_LAUNCHES:-10}" \
    "program (Qt)" "Sovrati" "exec '$build/prj_Pelorin'" \
    "plain-Qt scene" "bench_bare_scene_window" \
    "exec '$build/bench/bench_bare_scene_window' --stay"
