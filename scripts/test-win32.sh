#!/usr/bin/env bash
# Builds the 32-bit Windows program and its suites with MinGW-w64 and runs them under Wine in a
# fresh prefix with its own virtual display: CTest runs the suites (through the toolchain's
# emulator, scripts/wine-emulator.sh) and the short run of the real vostrel.exe driven by keys
# (tests/win32/keyed-run.sh); CTest's closing summary is what counts.
# Usage: scripts/test-win32.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-win32.sh
cmake --preset win32 >/dev/null
cmake --build --preset win32

exe=build/win32/ui/vostrel.exe
file "$exe" | grep -q 'PE32 executable (GUI) Intel 80386' || { file "$exe"; echo "not a 32-bit GUI program" >&2; exit 1; }
# The C++ run-time is linked in: the program imports Windows' own DLLs only.
system_dlls='^(kernel32|user32|gdi32|comctl32|comdlg32|uxtheme|msvcrt|advapi32|shell32)\.dll$'
imports=$(i686-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z')
if echo "$imports" | grep -vqE "$system_dlls"; then
  echo "vostrel.exe imports more than the system's DLLs:" $imports >&2
  exit 1
fi
echo "vostrel.exe: $(file -b "$exe" | cut -d, -f1); imports" $imports

export VOSTREL_WINE_TEST_TIMEOUT=${VOSTREL_WINE_TEST_TIMEOUT:-300}
log=$(mktemp "${TMPDIR:-/tmp}/vostrel-ctest.XXXXXX")
trap 'rm -f "$log"' EXIT
status=0
timeout -k 30 1800 scripts/with-wine.sh ctest --preset win32 2>&1 | tee "$log" || status=$?
summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -1 || true)
if [ "$status" != 0 ] || ! echo "$summary" | grep -qE '^100% tests passed, 0 tests failed out of [1-9]'; then
  echo "The Windows suites FAILED under Wine${summary:+: $summary}" >&2
  exit 1
fi
echo "Under Wine: $summary"
