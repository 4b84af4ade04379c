#!/usr/bin/env bash
# The Windows program's budgets under Wine: builds bench/win32 (Release, build/bench-win32), makes
# its archives in a scratch folder (about 2.1 GiB, removed afterwards), then in a fresh 32-bit
# prefix with its own display (scripts/with-wine.sh) runs the sides of each measurement in fresh
# processes, another side first each round, and prints one table: the first listing against the
# same-design Win32 program (bench/win32/ListBench.cpp), with the bare ReadFile loop beside it,
# and the extraction against a plain copy. Each ratio is the median of the rounds' ratios. A
# missed budget makes the script exit 1.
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

# Runs each side of NAME (a mode and its arguments, in one word list) ROUNDS times, each in a fresh
# process, another side first each round; prints a line per round: NAME and the times of each side,
# sides split by "|". The paths have no spaces.
sides() { # NAME ROUNDS SIDE...
  local name=$1 rounds=$2
  shift 2
  local all=("$@") n=$#
  for ((r = 0; r < rounds; r++)); do
    local out=()
    for ((i = 0; i < n; i++)); do
      local s=$(((i + r) % n)) got
      # shellcheck disable=SC2086
      got=$(side ${all[$s]})
      [ -n "$got" ] || { echo "a side of $name failed:" >&2; cat "$DIR/stderr.log" >&2; exit 1; }
      out[s]=$got
      rm -f "$DIR/out.bin"
    done
    local line=$name
    for ((i = 0; i < n; i++)); do line+=" | ${out[i]}"; done
    echo "$line"
  done
}
for n in 10000 100000; do
  pak=$(winpath "$DIR/list$n.pak")
  sides "list$n" "$ROUNDS" "list $pak $n" "same-design $pak $n" "bare $pak $n"
done
pak=$(winpath "$DIR/extract.pak")
out=$(winpath "$DIR/out.bin")
sides extract "$EXTRACT_ROUNDS" "extract $pak $out" "copy $pak $out"
' >"$DIR/rounds.txt"

python3 - "$DIR/rounds.txt" <<'PY'
import statistics, sys
# A listing round: ours, the same-design program and the bare loop; ours and the same-design
# program print when the last row is present and when the list has painted its rows. An
# extraction round: ours and the copy.
rounds = {}
for line in open(sys.argv[1]):
    name, *sides = [part.split() for part in line.split("|")]
    rounds.setdefault(name[0], []).append([[float(t) for t in side] for side in sides])
# (rounds, what, our side's time, the reference's side and time, its name, budget)
rows = []
for n, entries in (("list10000", "10,000"), ("list100000", "100,000")):
    rows += [(n, f"first listing, {entries} entries, until the list has painted its rows", 1, (1, 1),
              "same-design Win32 program", 1.05),
             (n, "the same, when the last row is present", 0, (1, 0), "same-design Win32 program", None),
             (n, "the same, until painted, against the bare reads", 1, (2, 0), "bare ReadFile loop", None)]
rows.append(("extract", "extract 1 GiB, bar moving (16,384 entries)", 0, (1, 0), "64 KiB ReadFile/WriteFile copy",
             1.1))
missed = False
print("| measurement | Vostrel (median) | reference (median) | ratio | budget | result |")
print("|---|---|---|---|---|---|")
for name, what, ours, (side, time), ref_name, budget in rows:
    pairs = [(r[0][ours], r[side][time]) for r in rounds[name]]
    ratio = statistics.median(o / r for o, r in pairs)
    verdict = "-" if budget is None else "pass" if ratio <= budget else "MISS"
    missed |= verdict == "MISS"
    print(f"| {what} | {statistics.median(o for o, _ in pairs):.1f} ms | {ref_name} "
          f"{statistics.median(r for _, r in pairs):.1f} ms | {ratio:.3f}x | {budget or '-'}"
          f"{'x' if budget else ''} | {verdict} |")
print()
print("rounds (ms; a listing: Vostrel present,painted / same-design present,painted / bare):")
for name, per_round in rounds.items():
    print(f"  {name}: " + "  ".join(" / ".join(",".join(f"{t:.1f}" for t in side) for side in r)
                                  for r in per_round))
if missed:
    print("A BUDGET WAS MISSED.")
    sys.exit(1)
PY
