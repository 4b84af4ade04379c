#!/usr/bin/env bash
# Memory over repeated use: builds vostrel_memory_rounds (Release, build/memory-rounds) and runs
# ROUNDS rounds of Open + extract + error box in the real window on a virtual X display (with
# openbox as window manager when it is installed), twice: with the toolkit's accessibility bridge
# off, and on, talking to an accessibility bus of its own as it does for a screen reader (a
# session bus of its own, the bus launcher started on it, the bridge asked for with
# QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1). Each run is judged on its resident set size: round 10 to
# round ROUNDS within BUDGET_KIB, and the last 30 rounds growing less than 256 KiB and no more
# than the first 30. Exits 1 when a budget is missed, 2 when a run cannot be made.
#   ROUNDS=100        rounds to run (the figures of each round stay in build/memory-rounds/)
#   BUDGET_KIB=512    growth allowed from round 10 to the last
#   --bridge off|on   only the one run
#   --toolkit         instead, the same kinds of rounds with the toolkit alone, none of the
#                     program's code (ToolkitRounds.cpp), each kind with the bridge off and on,
#                     for comparison; not judged
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=$ROOT/build/memory-rounds
ROUNDS=${ROUNDS:-100}
BUDGET_KIB=${BUDGET_KIB:-512}
MODES="off on"
TOOLKIT=
while [ $# -gt 0 ]; do
    case $1 in
        --bridge) MODES=$2; shift 2 ;;
        --toolkit) TOOLKIT=1; shift ;;
        *) echo "usage: $0 [--bridge off|on] [--toolkit]" >&2; exit 2 ;;
    esac
done
if [ "$ROUNDS" -lt 70 ]; then echo "ROUNDS must be at least 70" >&2; exit 2; fi

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVOSTREL_BENCH=ON -DVOSTREL_TESTS=OFF >/dev/null
cmake --build "$BUILD" --target vostrel_memory_rounds vostrel_toolkit_rounds >/dev/null

for tool in xvfb-run dbus-run-session dbus-send; do
    command -v "$tool" >/dev/null || { echo "$tool is missing: the runs cannot be made"; exit 2; }
done
[ -x /usr/libexec/at-spi-bus-launcher ] || command -v at-spi-bus-launcher >/dev/null ||
    { echo "at-spi-bus-launcher (at-spi2-core) is missing: the bridge cannot be turned on"; exit 2; }

DIR=$(mktemp -d "${TMPDIR:-/tmp}/vostrel-memory.XXXXXX")
trap 'rm -rf "$DIR"' EXIT
RUNNER=$DIR/run.sh
cat >"$RUNNER" <<'EOS'
#!/usr/bin/env bash
wm=
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm=$!; sleep 1; fi
"$@"; rc=$?
[ -n "$wm" ] && kill "$wm" 2>/dev/null
exit $rc
EOS
# On a session bus of its own: the accessibility bus is started first, as a desktop session
# does, for the bridge only looks for one already there.
BUS=$DIR/bus.sh
cat >"$BUS" <<'EOS'
#!/usr/bin/env bash
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null || exit 3
"$@"
EOS
chmod +x "$RUNNER" "$BUS"

# run MODE OUT PROGRAM ARGS...: the program on a virtual display, the bridge off or on; an
# argument SCRATCH stands for a fresh folder of the run's own.
run() {
    local mode=$1 out=$2; shift 2
    local scratch; scratch=$(mktemp -d "$DIR/scratch.XXXXXX")
    local args=() arg
    for arg in "$@"; do args+=("${arg/#SCRATCH/$scratch}"); done
    set -- "${args[@]}"
    if [ "$mode" = on ]; then
        # The accessibility bus keeps its socket under the runtime folder: one of its own.
        local runtime; runtime=$(mktemp -d "$DIR/runtime.XXXXXX")
        XDG_RUNTIME_DIR=$runtime QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb \
            dbus-run-session -- "$BUS" xvfb-run -a -s '-screen 0 800x600x24' "$RUNNER" "$@" \
            >"$out" 2>"$out.stderr"
    else
        QT_QPA_PLATFORM=xcb xvfb-run -a -s '-screen 0 800x600x24' "$RUNNER" "$@" \
            >"$out" 2>"$out.stderr"
    fi
}

if [ -n "$TOOLKIT" ]; then
    printf '%-12s %-6s %9s %12s %9s %12s\n' "rounds of" bridge "RSS r10" "RSS growth" "heap r10" "heap growth"
    for kind in dialog-made dialog-kept box-made box-kept selection; do
        for mode in off on; do
            out=$BUILD/toolkit-$kind-$mode.txt
            run "$mode" "$out" "$BUILD/bench/vostrel_toolkit_rounds" "$kind" SCRATCH "$ROUNDS" ||
                { echo "the $kind rounds did not complete (see $out.stderr)"; exit 2; }
            awk -v kind="$kind" -v mode="$mode" -v last="$ROUNDS" '
                $1 == "ROUND" && $2 == 10 { r10 = $3; h10 = $4 }
                $1 == "ROUND" && $2 == last { rN = $3; hN = $4 }
                END { printf "%-12s %-6s %5d KiB %+8d KiB %5d KiB %+8d KiB\n", kind, mode, r10, rN - r10, h10, hN - h10 }' "$out"
        done
    done
    echo "(round 10 to round $ROUNDS; in $BUILD/toolkit-*.txt)"
    exit 0
fi
verdict=0
for mode in $MODES; do
    out=$BUILD/rounds-bridge-$mode.txt
    if ! run "$mode" "$out" "$BUILD/bench/vostrel_memory_rounds" SCRATCH "$ROUNDS"; then
        echo "bridge $mode: the rounds did not complete (see $out and $out.stderr)"
        exit 2
    fi
    if [ "$mode" = on ] && [ "$(awk '$1 == "ACCESSIBLE" { n++; on += $2 } END { print (n == 2 && on == 2) }' "$out")" != 1 ]; then
        echo "bridge on: the accessibility bridge did not come on (see $out.stderr)"
        exit 2
    fi
    echo "accessibility bridge $mode:"
    awk -v last="$ROUNDS" -v budget="$BUDGET_KIB" '
        $1 == "ROUND" { rss[$2] = $3; heap[$2] = $4 }
        $1 == "ROUND" && $2 % 10 == 0 { printf "  round %4d  RSS %7.2f MiB  heap in use %7.2f MiB\n", $2, $3 / 1024, $4 / 1024 }
        END {
            d = rss[last] - rss[10]
            first = rss[31] - rss[1]; lastly = rss[last] - rss[last - 30]
            printf "  RSS round %d - round 10: %+d KiB (%+.1f KiB a round); heap in use %+d KiB\n", last, d, d / (last - 10), heap[last] - heap[10]
            printf "  RSS the first 30 rounds: %+d KiB, the last 30: %+d KiB; heap in use %+d KiB and %+d KiB\n", first, lastly, heap[31] - heap[1], heap[last] - heap[last - 30]
            ok = d <= budget && d >= -budget && lastly < 256 && lastly <= first
            print ok ? "  WITHIN " budget " KiB, the last 30 rounds under 256 KiB and no more than the first" : "  MISS"
            exit ok ? 0 : 1
        }' "$out" || verdict=1
done
exit $verdict
