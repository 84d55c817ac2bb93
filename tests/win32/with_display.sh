#!/bin/sh
# Runs a command on a virtual X server of its own, for a Windows test program that needs
# a window under Wine: Xvfb takes a free display and says which (-displayfd), and goes
# when the command ends. The command's exit status is this script's; a server that does
# not come up fails it.
set -eu
said=$(mktemp)
trap 'rm -f "$said"' EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$said" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$said"' EXIT
tries=0
while [ ! -s "$said" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 500 ] || ! kill -0 "$server" 2>/dev/null; then
        echo "with_display.sh: Xvfb did not start" >&2
        exit 1
    fi
    sleep 0.02
done
DISPLAY=":$(head -n 1 "$said")"
export DISPLAY
status=0
"$@" || status=$?
# Wine's own processes of the prefix draw on the server too: they end first.
if [ -n "${WINEPREFIX:-}" ]; then wineserver -w || true; fi
exit "$status"
