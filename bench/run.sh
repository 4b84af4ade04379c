#!/usr/bin/env bash
# Builds the benchmark (Release, build/bench), makes its archives in a temporary folder, runs
# every pair in alternation and prints the medians, the ratios and the verdicts.
#   ROUNDS=7      rounds per pair
#   TMPDIR=/path  where the archives go (needs about 2.1 GiB free)
#   PROFILE=1     also profile the listing under callgrind (done anyway when it misses)
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=$ROOT/build/bench
BENCH=$BUILD/bench/vostrel_bench
ROUNDS=${ROUNDS:-7}
LOG=$BUILD/bench-stderr.log

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVOSTREL_BENCH=ON -DVOSTREL_TESTS=OFF >/dev/null
cmake --build "$BUILD" --target vostrel_bench vostrel >/dev/null

BASE=${TMPDIR:-/tmp}
DIR=$(mktemp -d "$BASE/vostrel-bench.XXXXXX")
trap 'rm -rf "$DIR"' EXIT
: >"$LOG"

# The 1 GiB archive and one 1 GiB destination at a time, plus the small archives.
NEED_KB=$((2 * 1024 * 1024 + 64 * 1024))
FREE_KB=$(df -Pk "$DIR" | awk 'NR == 2 { print $4 }')
FSTYPE=$(df -PT "$DIR" | awk 'NR == 2 { print $2 }')
BIG=1
if ((FREE_KB < NEED_KB)); then
    echo "SHORT OF DISK: $BASE has $((FREE_KB / 1024)) MiB free, the 1 GiB measurements need $((NEED_KB / 1024)) MiB;"
    echo "measurements 1 and 2 are skipped (set TMPDIR to a roomier folder)."
    BIG=0
fi

echo "machine: $(nproc) CPUs, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1), $(uname -r)," \
    "$(awk '/MemAvailable/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo) memory available"
echo "archives: $DIR ($FSTYPE, $((FREE_KB / 1024)) MiB free), $ROUNDS rounds per pair, first side swapped every round"
echo "page cache: warm on both sides (each archive is read once before its rounds and fits in memory many times);"
echo "            each destination is deleted after its round, outside the timing, so its dirty pages never reach the disk"
echo

"$BENCH" generate "$DIR" 2>>"$LOG"

OUT=""
run() { OUT+=$("$@" 2>>"$LOG")$'\n'; }
if ((BIG)); then
    run "$BENCH" extract "$DIR" "$ROUNDS"
    run "$BENCH" peak "$DIR" "$ROUNDS"
fi
run "$BENCH" list "$DIR" "$ROUNDS"
run "$BENCH" claims "$DIR" "$ROUNDS"
run xvfb-run -a -s "-screen 0 1280x1024x24" "$BENCH" startup "$BUILD/ui/vostrel" "$ROUNDS"

echo "| # | measurement | Vostrel (median) | reference (median) | ratio / difference | budget | result |"
echo "|---|---|---|---|---|---|---|"
sed -n 's/^ROW //p' <<<"$OUT"
echo
echo "rounds, in the order run:"
sed -n 's/^RAW /  /p' <<<"$OUT"

if [[ "${PROFILE:-0}" == 1 ]] || grep -q '^ROW | 3 .*| MISS |' <<<"$OUT"; then
    echo
    echo "callgrind profile of ListArchive, 20,000 entries, into the real window (offscreen):"
    PROFILE_OUT=$BUILD/callgrind.list20k.out
    QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --callgrind-out-file="$PROFILE_OUT" \
        --toggle-collect='ListArchive*' "$BENCH" list-once "$DIR/list20k.pak" >/dev/null 2>>"$LOG"
    callgrind_annotate --inclusive=yes "$PROFILE_OUT" 2>/dev/null | sed -n '1,60p'
    echo "(whole profile: $PROFILE_OUT)"
fi
echo
echo "toolkit messages: $LOG"
