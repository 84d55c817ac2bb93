#!/usr/bin/env bash
# Runs the Win32 timer benchmark under Wine in a virtual X server with openbox, in the
# Wine prefix the Wine tests made, and prints its figures plus the time from starting
# Wine to the first paint.
#   bench/win32/run_under_wine.sh [build-win] [rounds]
# PELORIN_BENCH_DISPLAY picks the X display (default :102).
set -euo pipefail
build=$(cd "${1:-build-win}" && pwd)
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
