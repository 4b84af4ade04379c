#!/usr/bin/env bash
# Builds the archive fuzzer in build/fuzz, replays the seeds and the kept regressions, then
# fuzzes for a while. Exits with libFuzzer's own status: zero only when nothing was found.
#
#   fuzz/run-smoke.sh [SECONDS]      (default 120)
#
# Findings are kept in build/fuzz/findings; the growing corpus in build/fuzz/corpus.
set -euo pipefail

seconds=${1:-120}
case $seconds in
'' | *[!0-9]*)
    echo "run-smoke.sh: the number of seconds must be a whole number, not '$seconds'" >&2
    exit 2
    ;;
esac

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build/fuzz

if ! command -v clang++ >/dev/null 2>&1; then
    echo "run-smoke.sh: clang++ not found (install clang and libclang-rt-14-dev)" >&2
    exit 2
fi

# The fuzz folder is its own project here, so neither Qt nor the rest of the tree is needed.
cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" --target vostrel_fuzz_archive
python3 "$root/fuzz/make_seeds.py" "$build/seeds"
mkdir -p "$build/corpus" "$build/findings"

# Thousands of files are created and removed per second: a memory file system when there is one.
if [[ -z ${TMPDIR:-} && -d /dev/shm && -w /dev/shm ]]; then
    export TMPDIR=/dev/shm
fi

fuzzer=$build/vostrel_fuzz_archive
common=(-timeout=10 -rss_limit_mb=2048 "-artifact_prefix=$build/findings/")

# Once each at full size first: -max_len below would cut the large seeds short.
replay=("$build"/seeds/*.pak)
for kept in "$root"/fuzz/regressions/*; do
    if [[ -f $kept && $kept != *.md ]]; then
        replay+=("$kept")
    fi
done
echo "run-smoke.sh: replaying ${#replay[@]} inputs"
status=0
"$fuzzer" "${common[@]}" "${replay[@]}" >"$build/replay.log" 2>&1 || status=$?
if ((status != 0)); then
    tail -n 40 "$build/replay.log" >&2
    failed=$(sed -n 's/^Running: //p' "$build/replay.log" | tail -n 1)
    echo "run-smoke.sh: replaying $failed failed with status $status (log: $build/replay.log)" >&2
    exit "$status"
fi

echo "run-smoke.sh: fuzzing for $seconds s"
"$fuzzer" "${common[@]}" -max_len=4096 "-dict=$root/fuzz/archive.dict" \
    "-max_total_time=$seconds" -print_final_stats=1 \
    "$build/corpus" "$build/seeds" 2>&1 | tee "$build/fuzz.log" || status=$?
if ((status != 0)); then
    echo "run-smoke.sh: finding, status $status; inputs in $build/findings" >&2
fi
exit "$status"
