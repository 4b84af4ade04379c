#!/usr/bin/env bash
# Builds the 32-bit Windows program and its suites with MinGW-w64 and runs them under Wine in a
# fresh prefix with its own virtual display: the suites as console programs (their closing line
# is what counts), then a short run of the real vostrel.exe driven by keys.
# Usage: scripts/test-win32.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-win32.sh
cmake --preset win32 >/dev/null
cmake --build --preset win32

exe=build/win32/ui/vostrel.exe
file "$exe" | grep -q 'PE32 executable (GUI) Intel 80386' || { file "$exe"; echo "not a 32-bit GUI program" >&2; exit 1; }
# The C++ run-time is linked in: the program imports Windows' own DLLs only.
system_dlls='^(kernel32|user32|gdi32|comctl32|comdlg32|msvcrt|advapi32|shell32)\.dll$'
imports=$(i686-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z')
if echo "$imports" | grep -vqE "$system_dlls"; then
  echo "vostrel.exe imports more than the system's DLLs:" $imports >&2
  exit 1
fi
echo "vostrel.exe: $(file -b "$exe" | cut -d, -f1); imports" $imports

export VOSTREL_WINE_TEST_TIMEOUT=${VOSTREL_WINE_TEST_TIMEOUT:-300}
timeout -k 30 1200 scripts/with-wine.sh bash -c '
  set -e
  scripts/wine-gtest.sh build/win32/tests/win32/win32_core_tests.exe
  scripts/wine-gtest.sh build/win32/tests/win32/win32_platform_tests.exe
  scripts/wine-gtest.sh build/win32/tests/win32/win32_archive_tests.exe
  timeout -k 10 300 scripts/win32-smoke.sh build/win32'
