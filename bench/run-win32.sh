#!/usr/bin/env bash
# The Windows program's budgets under Wine: builds bench/win32 (Release, build/bench-win32), makes
# its archives in a scratch folder (about 2.1 GiB, removed afterwards), then in a fresh 32-bit
# prefix with its own display (scripts/with-wine.sh) runs each pair of sides in fresh processes,
# alternating which side goes first, and prints one table. Each ratio is the median of the
# rounds' ratios. A missed budget makes the script exit 1.
#   ROUNDS=9           rounds per listing size
#   EXTRACT_ROUNDS=7   rounds of the 1 GiB extraction
#   TMPDIR=/path       where the archives go
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=$ROOT/build/bench-win32
export ROUNDS=${ROUNDS:-9} EXTRACT_ROUNDS=${EXTRACT_ROUNDS:-7}

"$ROOT/scripts/setup-win32.sh" >/dev/null
cmake -S "$ROOT" -B "$BUILD" -G Ninja --toolchain "$ROOT/cmake/mingw-w64-i686.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DVOSTREL_GUI=win32 -DVOSTREL_BENCH=ON -DVOSTREL_TESTS=OFF >/dev/null
built=$(cmake --build "$BUILD" --target wine_bench 2>&1) || { echo "$built" >&2; exit 1; }

DIR=$(mktemp -d "${TMPDIR:-/tmp}/vostrel-wine-bench.XXXXXX")
trap 'rm -rf "$DIR"' EXIT
FREE_KB=$(df -Pk "$DIR" | awk 'NR == 2 { print $4 }')
((FREE_KB > 2300 * 1024)) || { echo "$DIR has $((FREE_KB / 1024)) MiB free; the bench needs 2300 MiB" >&2; exit 1; }

echo "machine: $(nproc) CPUs, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)," \
    "$(wine --version), load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "listing: $ROUNDS rounds per size, extraction: $EXTRACT_ROUNDS rounds; fresh process per side, first side" \
    "swapped every round, page cache warm"
echo

export BENCH=$BUILD/bench/win32/wine_bench.exe DIR ROOT
"$ROOT/scripts/with-wine.sh" bash -c '
set -euo pipefail
wine_script="win32 bench"
source "$ROOT/scripts/lib/wine.sh"
side() { timeout -k 10 300 wine "$BENCH" "$@" 2>>"$DIR/stderr.log" | tr -d "\r"; }
side generate "$(winpath "$DIR")"
cat "$DIR"/*.pak >/dev/null

pair() { # NAME ROUNDS OURS-ARGS -- REFERENCE-ARGS
  local name=$1 rounds=$2 ours=() ref=()
  shift 2
  while [ "$1" != -- ]; do ours+=("$1"); shift; done
  shift
  ref=("$@")
  for ((r = 0; r < rounds; r++)); do
    if ((r % 2)); then b=$(side "${ref[@]}"); a=$(side "${ours[@]}"); else a=$(side "${ours[@]}"); b=$(side "${ref[@]}"); fi
    [ -n "$a" ] && [ -n "$b" ] || { echo "a side of $name failed:" >&2; cat "$DIR/stderr.log" >&2; exit 1; }
    rm -f "$DIR/out.bin"
    echo "$name $a $b"
  done
}
for n in 10000 100000; do
  pak=$(winpath "$DIR/list$n.pak")
  pair "list$n" "$ROUNDS" list "$pak" "$n" -- bare "$pak" "$n"
done
pak=$(winpath "$DIR/extract.pak")
out=$(winpath "$DIR/out.bin")
pair extract "$EXTRACT_ROUNDS" extract "$pak" "$out" -- copy "$pak" "$out"
' >"$DIR/rounds.txt"

python3 - "$DIR/rounds.txt" <<'PY'
import statistics, sys
# A listing side prints two times, when its last row is present and when the list has painted
# its rows; every other side prints one.
rounds = {}
for line in open(sys.argv[1]):
    name, *ours, ref = line.split()
    rounds.setdefault(name, []).append(([float(o) for o in ours], float(ref)))
rows = [("list10000", 0, "first listing, 10,000 entries, last row present", "bare ReadFile loop", 1.5),
        ("list10000", 1, "the same, until the list has painted its rows", "bare ReadFile loop", None),
        ("list100000", 0, "first listing, 100,000 entries, last row present", "bare ReadFile loop", 1.5),
        ("list100000", 1, "the same, until the list has painted its rows", "bare ReadFile loop", None),
        ("extract", 0, "extract 1 GiB, bar moving (16,384 entries)", "64 KiB ReadFile/WriteFile copy", 1.1)]
missed = False
print("| measurement | Vostrel (median) | reference (median) | ratio | budget | result |")
print("|---|---|---|---|---|---|")
for name, side, what, ref_name, budget in rows:
    pairs = [(ours[side], ref) for ours, ref in rounds[name]]
    ratio = statistics.median(o / r for o, r in pairs)
    verdict = "-" if budget is None else "pass" if ratio <= budget else "MISS"
    missed |= verdict == "MISS"
    print(f"| {what} | {statistics.median(o for o, _ in pairs):.1f} ms | {ref_name} "
          f"{statistics.median(r for _, r in pairs):.1f} ms | {ratio:.3f}x | {budget or '-'}"
          f"{'x' if budget else ''} | {verdict} |")
print()
print("rounds (ms, Vostrel / reference; a listing: last row present, rows painted / reference):")
for name, pairs in rounds.items():
    print(f"  {name}: " + " ".join(",".join(f"{o:.1f}" for o in ours) + f"/{r:.1f}" for ours, r in pairs))
if missed:
    print("A BUDGET WAS MISSED.")
    sys.exit(1)
PY
