#!/usr/bin/env bash
# Builds the benchmark (Release, build/bench), makes its archives with the test suite's builder in
# a temporary folder, runs every pair in alternation and prints the medians, the ratios and the
# verdicts. Exits non-zero when a budget is missed.
#   ROUNDS=15          rounds per listing pair (at least 15)
#   EXTRACT_ROUNDS=25  rounds of the extraction (at least 25)
#   TMPDIR=/path       where the archives go (needs about 2.1 GiB free)
#   PROFILE=1          also profile one listing under perf (done anyway when a listing misses)
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=$ROOT/build/bench
BENCH=$BUILD/bench/vostrel_bench
ROUNDS=${ROUNDS:-15}
EXTRACT_ROUNDS=${EXTRACT_ROUNDS:-25}
((ROUNDS >= 15)) || ROUNDS=15
((EXTRACT_ROUNDS >= 25)) || EXTRACT_ROUNDS=25
LOG=$BUILD/bench-stderr.log

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVOSTREL_BENCH=ON -DVOSTREL_TESTS=OFF >/dev/null
cmake --build "$BUILD" --target vostrel_bench vostrel >/dev/null

BASE=${TMPDIR:-/tmp}
DIR=$(mktemp -d "$BASE/vostrel-bench.XXXXXX")
trap 'rm -rf "$DIR"' EXIT
: >"$LOG"

# The 1 GiB archive and one 1 GiB destination at a time, plus the listed archives.
NEED_KB=$((2 * 1024 * 1024 + 160 * 1024))
FREE_KB=$(df -Pk "$DIR" | awk 'NR == 2 { print $4 }')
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
echo

"$BENCH" generate "$DIR" $( ((BIG)) && echo big) 2>>"$LOG"

OUT=""
MISSED=0
run() {
    local Got=0
    OUT+=$(QT_QPA_PLATFORM=offscreen "$@" 2>>"$LOG") || Got=$?
    OUT+=$'\n'
    ((Got == 0)) || MISSED=1
}
((BIG)) && run "$BENCH" extract "$DIR" "$EXTRACT_ROUNDS"
run "$BENCH" list "$DIR" "$ROUNDS"
run "$BENCH" claims "$DIR" "$ROUNDS"
run xvfb-run -a -s "-screen 0 1280x1024x24" "$BENCH" startup "$BUILD/ui/vostrel" "$ROUNDS"

echo "| # | measurement | Vostrel (median) | reference (median) | ratio (median of the rounds' ratios) | budget | result |"
echo "|---|---|---|---|---|---|---|"
sed -n 's/^ROW //p' <<<"$OUT"
echo
echo "rounds, in the order run:"
sed -n 's/^RAW /  /p' <<<"$OUT"

if [[ "${PROFILE:-0}" == 1 ]] || grep -q '^ROW | 2 .*| MISS |' <<<"$OUT"; then
    echo
    echo "perf profile of one first listing of 100,000 entries (offscreen), by library:"
    PROFILE_OUT=$BUILD/perf.list100k.data
    QT_QPA_PLATFORM=offscreen perf record -q -o "$PROFILE_OUT" "$BENCH" list-child "$DIR/list100000.pak" 100000 \
        >/dev/null 2>>"$LOG" || true
    perf report -q -i "$PROFILE_OUT" --no-children --sort dso 2>/dev/null | head -12 || true
    echo "(whole profile: $PROFILE_OUT)"
fi
echo
echo "toolkit messages: $LOG"
if ((MISSED)); then
    echo "A BUDGET WAS MISSED (see the MISS rows above)."
    exit 1
fi
