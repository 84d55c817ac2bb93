#!/usr/bin/env bash
# Takes the README's pictures of a round from the real programs, each under a virtual X
# server with a window manager, clicked as a person would with xdotool:
#   scripts/round-pictures.sh [desktop|windows|browser]...   (all three by default)
# desktop  the Qt program: docs/cue.png (the cue, the pie filling), docs/time-up.png
#          ("Time Up", the answer's picture, framed by a click on it) and docs/round.gif
#          (one round, grabbed about every 100 ms from a press of Start to the frame)
# windows  the Windows program under Wine, during its cue: docs/windows-cue.png
# browser  the web page in headless Chromium, during its cue: docs/browser-cue.png
# Each part builds its program first. PELORIN_SHOT_DISPLAY picks the X display (a free
# one at random by default); WIN_BUILD the Windows program's tree (build-win).
set -euo pipefail
cd "$(dirname "$0")/.."
parts=("$@")
[ ${#parts[@]} -gt 0 ] || parts=(desktop windows browser)

# Client-area points of the window's design, in DP (one pixel each on a 96 DPI screen).
start_button="502 614"
# The answer's picture stands in this band, and nothing else does once it is shown (the
# window's outline is left out).
picture_band="980x300+10+100"
# From a press of Start: the cue comes after 1 s, the first round's answer 6 s later.
cue_at=1.0
answer_at=7.0

need() {
    local missing=""
    for p in "$@"; do
        dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed' || missing+=" $p"
    done
    if [ -n "$missing" ]; then
        local sudo_cmd=""; [ "$(id -u)" = 0 ] || sudo_cmd=sudo
        # shellcheck disable=SC2086
        $sudo_cmd env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
    fi
}

work="$(mktemp -d)"
pids=()
wine_prefix=""
cleanup() {
    if [ -n "$wine_prefix" ]; then WINEPREFIX="$wine_prefix" wineserver -k 2>/dev/null || true; fi
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

start_x() {
    export DISPLAY="${PELORIN_SHOT_DISPLAY:-:$((200 + RANDOM % 400))}"
    Xvfb "$DISPLAY" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
    pids+=($!)
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    openbox >/dev/null 2>&1 &
    pids+=($!)
    sleep 0.5
}

stop_x() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
    wait 2>/dev/null || true
    pids=()
}

# The game's window, once it is shown.
find_window() {
    local window=""
    for _ in $(seq 300); do
        window="$(xdotool search --onlyvisible --name 'Kelvara' 2>/dev/null | head -1)" && [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || { echo "the window did not appear" >&2; exit 1; }
    echo "$window"
}

click() {  # window x y: a click at a point of its client area
    xdotool mousemove --window "$1" "$2" "$3" click 1
}

since() {  # seconds since the given date +%s.%N
    awk -v t0="$1" -v t="$(date +%s.%N)" 'BEGIN { print t - t0 }'
}

sleep_until() {  # t0 seconds: sleeps until that many seconds after t0
    local left
    left="$(awk -v t0="$1" -v s="$2" -v t="$(date +%s.%N)" 'BEGIN { d = t0 + s - t; print (d > 0 ? d : 0) }')"
    sleep "$left"
}

# Grabs the window every ~100 ms (a grab and a pause) until $work/stop exists; each
# grab's time goes beside it, for the delays of the animation.
record() {
    local window=$1 n=0
    mkdir -p "$work/frames"
    while [ ! -e "$work/stop" ]; do
        local t; t="$(date +%s.%N)"
        xwd -silent -frame -id "$window" -out "$work/frames/$(printf %04d $n).xwd" 2>/dev/null && {
            echo "$t" >"$work/frames/$(printf %04d $n).time"
            n=$((n + 1))
        }
        sleep 0.06
    done
}

# One round's frames as a GIF at half size and few colours; each frame lasts until the
# next grab, as it did on the screen.
make_gif() {
    local out=$1 args=() times=() files=()
    for f in "$work"/frames/*.xwd; do
        files+=("$f")
        times+=("$(cat "${f%.xwd}.time")")
    done
    for ((i = 0; i < ${#files[@]}; i++)); do
        local delay=200  # the last frame: two seconds before the loop starts again
        if ((i + 1 < ${#files[@]})); then
            delay="$(awk -v a="${times[i]}" -v b="${times[i + 1]}" 'BEGIN { printf "%d", (b - a) * 100 + 0.5 }')"
        fi
        args+=(-delay "$delay" "${files[i]}")
    done
    convert "${args[@]}" -resize 50% -dither None -colors 48 -layers Optimize -loop 0 "$out"
}

# Where the answer's picture stands: its middle in client DP.
answer_point() {
    import -window "$1" "$work/client.png"
    local box
    box="$(convert "$work/client.png" -crop "$picture_band" +repage -fuzz 10% -format '%@' info:)"
    # WxH+X+Y of what is not white in the band
    awk -v b="$box" 'BEGIN { split(b, a, /[x+]/); printf "%d %d\n", 10 + a[3] + a[1] / 2, 100 + a[4] + a[2] / 2 }'
}

desktop() {
    make --no-print-directory build
    need xvfb openbox xdotool imagemagick x11-apps x11-utils
    start_x
    ./build/prj_Pelorin &
    pids+=($!)
    local window; window="$(find_window)"
    sleep 1
    rm -f "$work/stop"
    record "$window" &
    local recorder=$!
    pids+=("$recorder")
    sleep 0.5
    local t0; t0="$(date +%s.%N)"
    # shellcheck disable=SC2086
    click "$window" $start_button
    sleep_until "$t0" "$(awk -v c="$cue_at" 'BEGIN { print c + 3 }')"
    import -window "$window" -frame docs/cue.png
    sleep_until "$t0" "$(awk -v a="$answer_at" 'BEGIN { print a + 0.5 }')"
    local point; point="$(answer_point "$window")"
    # shellcheck disable=SC2086
    click "$window" $point
    sleep 0.5
    import -window "$window" -frame docs/time-up.png
    sleep 1
    touch "$work/stop"
    wait "$recorder"
    make_gif docs/round.gif
    stop_x
    echo "wrote docs/cue.png docs/time-up.png docs/round.gif (answer clicked at $point)"
}

windows() {
    local win_build="${WIN_BUILD:-build-win}"
    make --no-print-directory windows WIN_BUILD="$win_build"
    need xvfb openbox xdotool imagemagick x11-utils wine wine64 fonts-wine fonts-arphic-ukai fonts-liberation2
    # A prefix of its own, made once, with the faces the program asks Wine for, and the
    # keyboard cues off as Windows ships them (Wine's own mask has them on, and the
    # button would show its focus rectangle before any key was pressed): the window as
    # the tests see it. A prefix made another way is made again.
    local recipe="faces, keyboard cues off"
    wine_prefix="$(realpath -m "$win_build")/round-pictures/prefix"
    export WINEPREFIX="$wine_prefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    if [ "$(cat "$wine_prefix/.ready" 2>/dev/null)" != "$recipe" ]; then
        rm -rf "$wine_prefix"
        mkdir -p "$(dirname "$wine_prefix")"
        DISPLAY='' wineboot -i >/dev/null 2>&1
        DISPLAY='' wineserver -w
        # Wine's mask without the cues' bit, as tests/window/Launcher.cpp sets it.
        DISPLAY='' wine reg add 'HKEY_CURRENT_USER\Control Panel\Desktop' /v UserPreferencesMask \
            /t REG_BINARY /d 1000028012000000 /f >/dev/null 2>&1
        DISPLAY='' wineserver -w
        local fonts="$wine_prefix/drive_c/windows/Fonts"
        mkdir -p "$fonts"
        for d in /usr/share/wine/fonts /usr/lib/x86_64-linux-gnu/wine/fonts \
            /usr/share/fonts/truetype/arphic /usr/share/fonts/truetype/liberation2; do
            [ -d "$d" ] && find "$d" -maxdepth 1 -iregex '.*\.\(ttf\|ttc\|fon\|otf\)' -exec cp {} "$fonts"/ \;
        done
        echo "$recipe" >"$wine_prefix/.ready"
    fi
    start_x
    wine "$win_build/prj_Pelorin.exe" >/dev/null 2>&1 &
    pids+=($!)
    local window; window="$(find_window)"
    sleep 2
    local t0; t0="$(date +%s.%N)"
    # shellcheck disable=SC2086
    click "$window" $start_button
    sleep_until "$t0" "$(awk -v c="$cue_at" 'BEGIN { print c + 3 }')"
    import -window "$window" -frame docs/windows-cue.png
    wineserver -k 2>/dev/null || true
    stop_x
    echo "wrote docs/windows-cue.png"
}

browser() {
    make --no-print-directory web
    [ -d tests/web/node_modules/puppeteer-core ] || make --no-print-directory web-test-deps
    node scripts/browser-picture.mjs build-web/site "$(command -v chromium)" docs/browser-cue.png
}

mkdir -p docs
for part in "${parts[@]}"; do
    case "$part" in
        desktop | windows | browser) "$part" ;;
        *) echo "unknown part: $part (desktop, windows or browser)" >&2; exit 2 ;;
    esac
done
