#!/usr/bin/env bash
# Runs one cross-built GoogleTest program under Wine (inside scripts/with-wine.sh) and passes
# only when its closing summary says every test passed: wine's own exit code is not trusted,
# since a program that never started can still leave it at 0.
# Usage: scripts/wine-gtest.sh PROGRAM.exe [gtest-argument...]
set -uo pipefail
program=$1
shift
log=$(mktemp "${VOSTREL_WINE_TMP:-/tmp}/gtest.XXXXXX")
timeout -k 10 "${VOSTREL_WINE_TEST_TIMEOUT:-300}" wine "$program" --gtest_color=no "$@" 2>&1 | tr -d '\r' | tee "$log"
passed=$(grep -E '^\[  PASSED  \] [0-9]+ tests?\.$' "$log" | tail -1 || true)
if [ -z "$passed" ] || grep -q '^\[  FAILED  \]' "$log" || [ "$(echo "$passed" | grep -oE '[0-9]+')" = 0 ]; then
  echo "FAILED under Wine: $(basename "$program")" >&2
  exit 1
fi
echo "Passed under Wine: $(basename "$program"): $passed"
