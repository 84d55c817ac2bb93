#!/usr/bin/env bash
# Proves that the committed tree works for someone who has only just cloned it:
# `make test` on RUNS fresh clones in a row, then every other command the README and
# docs/ show, once, in one more fresh clone. A run that fails keeps its clone for a
# look; the others are removed as they finish. Prints one line per step and a closing
# count.
#
#   scripts/fresh-clone-check.sh [-n RUNS] [--tests-only | --commands-only] [--ccache] [-o DIR]
#
# Clones what is committed on the current branch, not the working tree: what CI sees.
# With --ccache the clones share a compiler cache of their own, empty at the start, so
# that the first run builds everything cold and the later ones spend their time on the
# tests.
set -uo pipefail

runs=10
do_tests=1
do_commands=1
use_ccache=0
out="${TMPDIR:-/tmp}/pelorin-fresh-clones"
while [ $# -gt 0 ]; do
    case "$1" in
        -n) runs="$2"; shift 2 ;;
        -o) out="$2"; shift 2 ;;
        --tests-only) do_commands=0; shift ;;
        --commands-only) do_tests=0; shift ;;
        --ccache) use_ccache=1; shift ;;
        *) echo "usage: $0 [-n RUNS] [--tests-only | --commands-only] [--ccache] [-o DIR]" >&2; exit 2 ;;
    esac
done

repo="$(cd "$(dirname "$0")/.." && pwd)"
commit="$(git -C "$repo" rev-parse --short HEAD)"
mkdir -p "$out"
summary="$out/summary.txt"
: >"$summary"
failures=0

say() { echo "$*" | tee -a "$summary"; }

fresh_clone() {
    rm -rf "$1"
    git clone -q --no-hardlinks "$repo" "$1"
}

# Runs a command in a clone with its output in a log; says how it went and how long it
# took.
step() {
    local name="$1" dir="$2"
    shift 2
    local log="$out/$name.log" begun rc took
    begun=$(date +%s)
    (cd "$dir" && "$@") >"$log" 2>&1
    rc=$?
    took=$(($(date +%s) - begun))
    if [ $rc -eq 0 ]; then
        say "ok    $name  ${took}s  $(grep -E '^[0-9]+ passed, [0-9]+ failed$' "$log" | tail -1)"
    else
        failures=$((failures + 1))
        say "FAIL  $name  ${took}s  exit $rc, see $log"
    fi
    return $rc
}

if [ $use_ccache = 1 ]; then
    command -v ccache >/dev/null || { echo "ccache is not installed" >&2; exit 2; }
    rm -rf "$out/ccache"
    # CMake takes its compiler launcher from here when a tree is first configured.
    export CCACHE_DIR="$out/ccache" CCACHE_BASEDIR="$out" CCACHE_NOHASHDIR=1
    export CMAKE_CXX_COMPILER_LAUNCHER=ccache
fi

say "commit $commit, $(nproc) processors, $(date -u +%FT%TZ)$([ $use_ccache = 1 ] && echo ', one compiler cache for all clones')"

if [ $do_tests = 1 ]; then
    passed=0
    slowest=0
    for i in $(seq "$runs"); do
        clone="$out/clone-$i"
        fresh_clone "$clone"
        begun=$(date +%s)
        if step "make-test-$i" "$clone" make test; then
            passed=$((passed + 1))
            rm -rf "$clone"
        fi
        took=$(($(date +%s) - begun))
        [ $took -gt $slowest ] && slowest=$took
    done
    say "make test: $passed of $runs fresh clones passed; slowest run ${slowest}s"
fi

# `make run` builds and opens the window; it counts as working once the window is on a
# virtual screen under a window manager, and is closed there.
make_run() {
    local display xvfb wm make_pid window="" ready
    ready="$(mktemp)"
    Xvfb -displayfd 1 -screen 0 1280x900x24 -nolisten tcp >"$ready" 2>/dev/null &
    xvfb=$!
    for _ in $(seq 100); do [ -s "$ready" ] && break; sleep 0.1; done
    display=":$(head -1 "$ready")"
    rm -f "$ready"
    DISPLAY="$display" openbox --sm-disable >/dev/null 2>&1 &
    wm=$!
    DISPLAY="$display" make run &
    make_pid=$!
    # The first build of a fresh clone takes minutes.
    for _ in $(seq 1800); do
        window="$(DISPLAY="$display" xdotool search --name 'Kelvara' 2>/dev/null | head -1)"
        [ -n "$window" ] && break
        kill -0 $make_pid 2>/dev/null || break
        sleep 0.5
    done
    if [ -n "$window" ]; then
        echo "the window appeared: $window"
        # Closed as its close button does it: through the window manager.
        DISPLAY="$display" wmctrl -i -c "$window" 2>/dev/null || true
    fi
    wait $make_pid
    local rc=$?
    kill $wm $xvfb 2>/dev/null
    wait $wm $xvfb 2>/dev/null
    [ -n "$window" ] && [ $rc -eq 0 ]
}

# What the README says to do with the package: install it, then take it away again.
install_package() {
    local deb
    deb="$(ls build-package/*.deb)" || return 1
    env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "./$deb" &&
        [ -x /usr/bin/prj_Pelorin ] &&
        env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq prj-pelorin &&
        [ ! -e /usr/bin/prj_Pelorin ]
}

# `make serve-web` builds the page and serves it until stopped; it counts as working once
# the page and its WebAssembly come from the address it prints, and is stopped there.
serve_web() {
    local port=18765 make_pid served=1 log
    log="$(mktemp)"
    make serve-web WEB_PORT=$port >"$log" 2>&1 &
    make_pid=$!
    for _ in $(seq 1800); do
        if grep -q "127.0.0.1:$port" "$log" &&
            curl -fsS "http://127.0.0.1:$port/" | grep -q '<canvas id="stage">' &&
            [ "$(curl -fsS -o /dev/null -w '%{content_type}' "http://127.0.0.1:$port/$(cd build-web/site && ls prj_Pelorin.*.wasm)")" = application/wasm ]; then
            served=0
            break
        fi
        kill -0 $make_pid 2>/dev/null || break
        sleep 0.5
    done
    cat "$log"
    rm -f "$log"
    # The server is make's child: stopped first, then make.
    pkill -P $make_pid 2>/dev/null
    kill $make_pid 2>/dev/null
    wait $make_pid 2>/dev/null
    return $served
}

if [ $do_commands = 1 ]; then
    clone="$out/clone-commands"
    fresh_clone "$clone"
    for tool in Xvfb xdotool openbox wmctrl; do
        command -v $tool >/dev/null || { (cd "$clone" && make test-deps windows-test-deps >/dev/null); break; }
    done
    step make-run "$clone" make_run
    step make-lint "$clone" make lint
    step make-package "$clone" make package &&
        step install-package "$clone" install_package
    step make-windows "$clone" sh -c 'make windows && test -f build-win/prj_Pelorin.exe &&
        ls build-win/prj_Pelorin-*-x64.msi'
    step make-test-windows "$clone" make test-windows
    step make-web "$clone" sh -c 'make web && ls build-web/site/prj_Pelorin.*.wasm'
    step serve-web "$clone" serve_web
    step make-test-web "$clone" make test-web
    step make-bench "$clone" make bench
    step screenshot "$clone" scripts/screenshot.sh "$out/start-window.png"
    step round-pictures "$clone" scripts/round-pictures.sh
    [ $failures -eq 0 ] && rm -rf "$clone"
fi

say "$failures step(s) failed; logs in $out"
[ $failures -eq 0 ]
