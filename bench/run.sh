#!/usr/bin/env bash
# Installs the tools the benchmark needs, builds it with the release preset (in build/bench), makes
# its archives with the test suite's builder in a temporary folder, runs every measurement in the
# real window on the X11 platform under Xvfb, and the extraction and the listings again on the
# Wayland platform under a headless sway, each pair in alternation, and prints the medians, the
# ratios and one verdict per budget. A line says when each measurement starts; failures go to the
# terminal. Exits 1 when a budget is missed, 2 when a measurement could not run.
#   ROUNDS=15          rounds per listing pair (at least 15)
#   EXTRACT_ROUNDS=25  rounds of the extraction (at least 25)
#   TMPDIR=/path       where the archives go (needs about 2.1 GiB free); by default /dev/shm when it
#                      has the room, else /tmp
#   WAYLAND=0          without the Wayland rows
#   OFFSCREEN=1        also the extraction and the listings on Qt's offscreen platform, for comparison
#   PROFILE=1          also profile one listing under perf (done anyway when a listing misses)
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=$ROOT/build/bench
BENCH=$BUILD/bench/vostrel_bench
ROUNDS=${ROUNDS:-15}
EXTRACT_ROUNDS=${EXTRACT_ROUNDS:-25}
((ROUNDS >= 15)) || ROUNDS=15
((EXTRACT_ROUNDS >= 25)) || EXTRACT_ROUNDS=25

# The set-up's packages (Xvfb, xauth, xdotool among them) and the profiler.
"$ROOT/scripts/setup.sh" linux-perf

echo "building the benchmark and the program (release preset, $BUILD)"
if ! LOG=$(cd "$ROOT" && cmake --preset release -B "$BUILD" -DVOSTREL_BENCH=ON -DVOSTREL_TESTS=OFF 2>&1 &&
    cmake --build "$BUILD" --target vostrel_bench vostrel 2>&1); then
    echo "$LOG" >&2
    echo "the benchmark did not build" >&2
    exit 2
fi

# The 1 GiB archive and one 1 GiB destination at a time, plus the listed archives; in memory when
# there is room, where the extraction compares two copy loops: on a disk the kernel's writeback of
# each 1 GiB copy scatters both sides' rounds by a quarter, far beyond the budget's 3 %.
NEED_KB=$((2 * 1024 * 1024 + 160 * 1024))
free_kb() { df -Pk "$1" | awk 'NR == 2 { print $4 }'; }
BASE=${TMPDIR:-}
if [[ -z $BASE ]]; then
    BASE=/tmp
    [[ -d /dev/shm && -w /dev/shm ]] && (($(free_kb /dev/shm) >= NEED_KB)) && BASE=/dev/shm
fi
DIR=$(mktemp -d "$BASE/vostrel-bench.XXXXXX")
SESSION=
finish() {
    [[ -n $SESSION ]] && bash "$ROOT/tests/wayland/sway-session.sh" stop "$SESSION" >/dev/null
    rm -rf "$DIR" ${SESSION:+"$SESSION"}
}
trap finish EXIT

# The Wayland rows run on a sway of their own (as another user when root, so in a folder that
# user can reach).
WAYLAND=${WAYLAND:-1}
if [[ $WAYLAND == 1 ]]; then
    SESSION=$(mktemp -d /tmp/vostrel-bench-session.XXXXXX)
    bash "$ROOT/tests/wayland/sway-session.sh" start "$SESSION" >/dev/null
    if [[ -e $SESSION/unavailable ]]; then
        echo "NO WAYLAND ROWS: $(cat "$SESSION/unavailable")"
        WAYLAND=0
    fi
fi

FREE_KB=$(free_kb "$DIR")
FSTYPE=$(df -PT "$DIR" | awk 'NR == 2 { print $2 }')
BIG=1
if ((FREE_KB < NEED_KB)); then
    echo "SHORT OF DISK: $BASE has $((FREE_KB / 1024)) MiB free, the 1 GiB extraction needs $((NEED_KB / 1024)) MiB;"
    echo "measurement 1 is skipped (set TMPDIR to a roomier folder)."
    BIG=0
fi

echo "machine: $(nproc) CPUs, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1), $(uname -r)," \
    "$(awk '/MemAvailable/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo) memory available," \
    "load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "archives: $DIR ($FSTYPE, $((FREE_KB / 1024)) MiB free); listing: $ROUNDS rounds per size," \
    "extraction: $EXTRACT_ROUNDS rounds; first side swapped every round; page cache warm on both sides"
echo "window: the X11 platform on Xvfb (1280x1024x24, no window manager)$( [[ $WAYLAND == 1 ]] &&
    echo ", the Wayland platform on sway $(sway --version | awk '{ print $3 }') (headless, 1280x800, pixman)")$( [[ "${OFFSCREEN:-0}" == 1 ]] &&
    echo ", and Qt's offscreen platform for comparison")"
echo

echo "writing the archives"
"$BENCH" generate "$DIR" $( ((BIG)) && echo big)

OUT=""
MISSED=0
BROKEN=0
# Runs one measurement on a virtual X display of its own (or offscreen); its rows are kept for the
# table, its progress and failures go straight to the terminal.
measure() {
    local platform=$1 got=0
    shift
    if [[ $platform == xcb ]]; then
        OUT+=$(QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" "$BENCH" "$@") || got=$?
    elif [[ $platform == wayland ]]; then
        # shellcheck source=/dev/null
        OUT+=$(. "$SESSION/env" && "$BENCH" "$@") || got=$?
    else
        OUT+=$(QT_QPA_PLATFORM=offscreen "$BENCH" "$@") || got=$?
    fi
    OUT+=$'\n'
    case $got in
    0) ;;
    1) MISSED=1 ;;
    *)
        echo "the measurement '$*' ($platform) could not run (status $got; its message is above)" >&2
        BROKEN=1
        ;;
    esac
}
((BIG)) && measure xcb extract "$DIR" "$EXTRACT_ROUNDS"
measure xcb list "$DIR" "$ROUNDS"
measure xcb claims "$DIR" "$ROUNDS"
measure xcb startup "$BUILD/ui/vostrel" "$ROUNDS"
if [[ $WAYLAND == 1 ]]; then
    ((BIG)) && measure wayland extract "$DIR" "$EXTRACT_ROUNDS"
    measure wayland list "$DIR" "$ROUNDS"
    measure wayland startup "$BUILD/ui/vostrel" "$ROUNDS"
fi
if [[ "${OFFSCREEN:-0}" == 1 ]]; then
    ((BIG)) && measure offscreen extract "$DIR" "$EXTRACT_ROUNDS"
    measure offscreen list "$DIR" "$ROUNDS"
fi

echo
echo "| # | measurement | Vostrel (median) | reference (median) | ratio (median of the rounds' ratios) | budget | result |"
echo "|---|---|---|---|---|---|---|"
sed -n 's/^ROW //p' <<<"$OUT"
echo
echo "rounds, in the order run:"
sed -n 's/^RAW /  /p' <<<"$OUT"

if [[ "${PROFILE:-0}" == 1 ]] || grep -q '^ROW | 2 .*| MISS |' <<<"$OUT"; then
    echo
    echo "measuring: a perf profile of one first listing of 100,000 entries (X11), by library"
    PROFILE_OUT=$BUILD/perf.list100k.data
    rm -f "$PROFILE_OUT"
    if QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
        perf record -q -o "$PROFILE_OUT" "$BENCH" list-once "$DIR/list100000.pak" >/dev/null 2>"$DIR/perf.err" &&
        [[ -s $PROFILE_OUT ]]; then
        perf report -q -i "$PROFILE_OUT" --no-children --sort dso 2>/dev/null | head -12 || true
        echo "(whole profile: $PROFILE_OUT)"
    else
        echo "perf cannot record on this machine (kernel.perf_event_paranoid is" \
            "$(cat /proc/sys/kernel/perf_event_paranoid 2>/dev/null || echo unknown)): no profile. It said:"
        sed 's/^/  /' "$DIR/perf.err" | head -5
    fi
fi
echo
if ((BROKEN)); then
    echo "A MEASUREMENT COULD NOT RUN (see its message above)."
    exit 2
fi
if ((MISSED)); then
    echo "A BUDGET WAS MISSED (see the MISS rows above)."
    exit 1
fi
echo "every budget met"
