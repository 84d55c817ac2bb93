#!/usr/bin/env bash
# Runs the Win32 timer benchmark under Wine in a virtual X server with openbox, in the
# Wine prefix the Wine tests made, and prints its figures plus the time from starting
# Wine to the first paint.
#   bench/win32/run_under_wine.sh [build-win] [rounds]
# PELORIN_BENCH_DISPLAY picks the X display (default :102). Then, where the Linux
# benchmarks are built (PELORIN_PROBE, default build-bench/bench/pelorin_screen_probe),
# the screen probe plays PELORIN_PROBE_ROUNDS rounds (default 16) on the program and on
# a bare Win32 window, watching the screen from outside.
set -euo pipefail
build=$(cd "${1:-build-win}" && pwd)
probe=${PELORIN_PROBE:-build-bench/bench/pelorin_screen_probe}
[ -x "$probe" ] && probe=$(cd "$(dirname "$probe")" && pwd)/$(basename "$probe")
rounds=${2:-8}
display=${PELORIN_BENCH_DISPLAY:-:102}
export WINEPREFIX="$build/wine-test/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
    DISPLAY="$display"
[ -f "$WINEPREFIX/.pelorin-ready" ] || {
    echo "no Wine prefix at $WINEPREFIX: run the Wine tests first (make test-windows)" >&2
    exit 1
}

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
wm=
cleanup() {
    wineserver -k 2>/dev/null || true
    [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
wm=$!
sleep 1
# A warm wine server, as when a user starts the program a second time.
wineserver -p
started=$(date +%s.%N)
out=$(wine "$build/win32_timer_bench.exe" "$rounds" | tr -d '\r')
echo "$out"
painted=$(sed -n 's/.*at \([0-9.]*\) Unix ms.*/\1/p' <<<"$out")
awk -v s="$started" -v p="$painted" 'BEGIN { printf "first paint %.0f ms after wine was started\n", p - s * 1000 }'
if [ -x "$probe" ]; then
    echo
    "$probe" "${PELORIN_PROBE_ROUNDS:-16}" \
        "program (Wine)" "Sovrati" "exec wine '$build/prj_Pelorin.exe'" \
        "bare Win32 window" "bare Win32 window" "exec wine '$build/bench_bare_win32_window.exe'"
else
    echo "no screen probe at $probe: make bench builds it" >&2
fi
