#!/usr/bin/env bash
# Memory over repeated use: builds vostrel_memory_rounds (Release, build/memory-rounds) and runs
# ROUNDS rounds of Open + extract + error box in the real window on a virtual X display (with
# openbox as window manager when it is installed), then prints the resident set size at rounds
# 10 and ROUNDS and whether they are within 2 MiB of each other.
#   ROUNDS=100   rounds to run (the figures of each round stay in build/memory-rounds/rounds.txt)
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=$ROOT/build/memory-rounds
ROUNDS=${ROUNDS:-100}

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVOSTREL_BENCH=ON -DVOSTREL_TESTS=OFF >/dev/null
cmake --build "$BUILD" --target vostrel_memory_rounds >/dev/null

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
chmod +x "$RUNNER"

OUT=$BUILD/rounds.txt
QT_QPA_PLATFORM=xcb xvfb-run -a -s '-screen 0 800x600x24' "$RUNNER" \
    "$BUILD/bench/vostrel_memory_rounds" "$DIR" "$ROUNDS" 2>"$BUILD/stderr.log" >"$OUT" || {
    echo "the rounds did not complete (see $OUT and $BUILD/stderr.log)"; exit 1; }

awk -v last="$ROUNDS" '
    $1 == "ROUND" && $2 == 10 { rss10 = $3; heap10 = $4 }
    $1 == "ROUND" && $2 == last { rssN = $3; heapN = $4 }
    $1 == "ROUND" && $2 % 10 == 0 { printf "round %4d  RSS %7.2f MiB  heap in use %7.2f MiB\n", $2, $3 / 1024, $4 / 1024 }
    END {
        d = rssN - rss10
        printf "RSS round %d - round 10: %+d KiB (%+.1f KiB a round); heap in use %+d KiB\n", last, d, d / (last - 10), heapN - heap10
        print (d <= 2048 && d >= -2048) ? "WITHIN 2 MiB" : "BEYOND 2 MiB"
    }' "$OUT"
