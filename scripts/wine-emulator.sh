#!/usr/bin/env bash
# CMake's cross-compiling emulator for the Windows build (cmake/mingw-w64-i686.cmake): runs one
# cross-built program under Wine, in the prefix and on the display scripts/with-wine.sh made, so
# that `scripts/with-wine.sh ctest --preset win32` runs the Windows suites.
# Wine's carriage returns are taken out of the output, which CTest parses. A run that names its
# tests (--gtest_filter) passes only when GoogleTest's closing summary says they passed or were
# skipped: Wine's own exit code is not trusted alone, since a program that never started can
# leave it at 0.
# Usage: scripts/wine-emulator.sh PROGRAM.exe [ARGUMENT...]
set -uo pipefail
if [ -z "${WINEPREFIX:-}" ] || [ -z "${VOSTREL_WINE_TMP:-}" ]; then
  echo "$(basename "$0"): run the Windows suites inside scripts/with-wine.sh, e.g." \
    "scripts/with-wine.sh ctest --preset win32" >&2
  exit 2
fi

# The output goes to files, not through a pipe: the Wine server and services this run starts
# inherit its descriptors and linger after the program ends, so a pipe would stay open, and the
# run with it, until they go; with files, the next run also finds them still up, and starts fast.
log=$(mktemp "$VOSTREL_WINE_TMP/run.XXXXXX")
timeout -k 10 "${VOSTREL_WINE_TEST_TIMEOUT:-300}" wine "$@" >"$log.out" 2>"$log.err" </dev/null
code=$?
tr -d '\r' <"$log.out" >"$log"
cat "$log"
tr -d '\r' <"$log.err" >&2
rm -f "$log.out" "$log.err"
if [ "$code" != 0 ]; then
  echo "$(basename "$1") ended with code $code under Wine" >&2
  exit "$code"
fi
case " $* " in
*" --gtest_filter="*)
  if grep -q '^\[  FAILED  \]' "$log" || ! grep -qE '^\[  (PASSED  \] [1-9][0-9]* tests?|SKIPPED \] [1-9][0-9]* tests?)' "$log"; then
    echo "$(basename "$1"): no closing summary of passed tests under Wine" >&2
    exit 1
  fi
  ;;
esac
exit 0
