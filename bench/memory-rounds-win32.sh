#!/usr/bin/env bash
# The Windows program's memory over repeated use, under Wine: builds win32_memory_rounds
# (bench/win32/MemoryRounds.cpp; Release, build/memory-rounds-win32) and runs ROUNDS rounds of
# Open + extract + error box in the real main window, in a fresh 32-bit prefix with its own
# virtual display (scripts/with-wine.sh), then prints the figures every 10 rounds and, a line a
# figure, round 10 against the last round with its verdict. A missed budget makes it exit 1.
#   ROUNDS=100   rounds to run (the figures of each round stay in build/memory-rounds-win32/rounds.txt)
#   JOBS=4       parallel compile jobs
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=$ROOT/build/memory-rounds-win32
export ROUNDS=${ROUNDS:-100}

"$ROOT/scripts/setup-win32.sh" >/dev/null
cmake -S "$ROOT" -B "$BUILD" -G Ninja --toolchain "$ROOT/cmake/mingw-w64-i686.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DVOSTREL_GUI=win32 >/dev/null
built=$(cmake --build "$BUILD" --target win32_memory_rounds -j "${JOBS:-4}" 2>&1) || { echo "$built" >&2; exit 1; }

export EXE=$BUILD/tests/win32/win32_memory_rounds.exe LOG=$BUILD/stderr.log
OUT=$BUILD/rounds.txt
status=0
"$ROOT/scripts/with-wine.sh" bash -c \
    'set -o pipefail; timeout -k 10 1800 wine "$EXE" "$ROUNDS" 2>"$LOG" | tr -d "\r"' >"$OUT" || status=$?
grep -q '^FAILED_ROUNDS ' "$OUT" || { echo "the rounds did not complete (see $OUT and $LOG)"; exit 1; }

echo "$(wine --version), no window manager; sizes in KiB"
awk '$1 == "ROUND" && $2 % 10 == 0 {
        printf "round %4d  private %6d  committed %6d  working set %6d  handles %3d  listed %3d  MRU keys %3d  GDI %d  USER %d  heap %5d\n",
            $2, $3, $4, $5, $6, $7, $8, $9, $10, $11 }
    $1 != "ROUND"' "$OUT"
grep -v "^wine: " "$LOG" >&2 || true
exit "$status"
