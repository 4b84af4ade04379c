#!/usr/bin/env bash
# Checks the Windows release package: built from two clean clones in two different folders, the
# stripped vostrel.exe and the zip are the same bytes; the program carries its version resource
# and manifest and no debug sections; and unpacked alone in a fresh Wine prefix it opens an
# archive and extracts an entry (the keyed run of tests/win32/keyed-run.sh). Run by CI.
# Usage: scripts/package-win32-check.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
scripts/setup-win32.sh >/dev/null
work=$(mktemp -d "${TMPDIR:-/tmp}/vostrel-package-win32.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "package-win32-check FAILED: $*" >&2; exit 1; }

# What is committed, whatever else the working folder holds.
for clone in "$work/one/vostrel" "$work/second/place/src"; do
  mkdir -p "$(dirname "$clone")"
  git clone -q --no-hardlinks "$root" "$clone"
  (cd "$clone" && scripts/package-win32.sh >/dev/null)
done
version=$(sed -n 's/^project(vostrel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
one=$work/one/vostrel/build/win32-package
two=$work/second/place/src/build/win32-package
for file in stage/vostrel.exe "vostrel-$version-win32.zip"; do
  a=$(sha256sum <"$one/$file" | cut -d' ' -f1)
  b=$(sha256sum <"$two/$file" | cut -d' ' -f1)
  [ "$a" = "$b" ] || fail "$(basename "$file") differs between the two builds: $a, $b"
  echo "$(basename "$file"): $a (both builds)"
done

exe=$one/stage/vostrel.exe
file -b "$exe" | grep -q '^PE32 executable (GUI) Intel 80386' || fail "not a 32-bit GUI program: $(file -b "$exe")"
# Each tool's whole output is read first: with pipefail, a `grep -q` that ends a pipe early would
# fail the check by the writer's broken pipe.
headers=$(i686-w64-mingw32-objdump -p "$exe") sections=$(i686-w64-mingw32-objdump -h "$exe")
ascii=$(strings "$exe") wide=$(strings -n 3 -el "$exe")
imports=$(sed -n 's/^\s*DLL Name: //p' <<<"$headers" | tr 'A-Z' 'a-z')
! grep -vqE '^(kernel32|user32|gdi32|comctl32|comdlg32|uxtheme|msvcrt|advapi32|shell32)\.dll$' <<<"$imports" ||
  fail "vostrel.exe imports more than the system's DLLs:" $imports
! grep -q '\.debug' <<<"$sections" || fail "debug sections are left in vostrel.exe"
for text in ProductName Vostrel FileDescription ProductVersion "$version"; do
  grep -qx -- "$text" <<<"$wide" || fail "the version resource has no \"$text\""
done
grep -q 'requestedExecutionLevel level="asInvoker"' <<<"$ascii" || fail "no manifest asking to run as invoker"
# The window follows each monitor's scale (per monitor v2, then per monitor, then the system's),
# on every Windows from 7 on, with long paths.
for entry in \
  '<dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2, PerMonitor, System</dpiAwareness>' \
  '<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true/pm</dpiAware>' \
  '<longPathAware xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">true</longPathAware>' \
  '<compatibility xmlns="urn:schemas-microsoft-com:compatibility.v1">' \
  '<supportedOS Id="{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"/>' \
  '<supportedOS Id="{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}"/>' \
  '<supportedOS Id="{1f676c76-80e1-4239-95bb-83d0f6d0da78}"/>' \
  '<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>'; do
  grep -qF -- "$entry" <<<"$ascii" || fail "the manifest has no $entry"
done
# The calls of the later systems are looked up as it runs; imported, they would stop its start on
# Windows 7.
! grep -qwE 'GetDpiForWindow|AdjustWindowRectExForDpi|GetSystemMetricsForDpi' <<<"$headers" ||
  fail "vostrel.exe imports a call Windows 7 does not have"
! grep -qF -e "$work" -e "$root" <<<"$ascii" || fail "vostrel.exe holds a build path"
unzip -Z1 "$one/vostrel-$version-win32.zip" | tr '\n' ' ' | grep -qx 'vostrel.exe README.txt LICENSE.txt ' ||
  fail "the zip holds: $(unzip -Z1 "$one/vostrel-$version-win32.zip" | tr '\n' ' ')"
# Unpacked, the entries have ordinary modes: the program executable, the text readable by all.
modes=$(unzip -Z "$one/vostrel-$version-win32.zip" | awk '$NF ~ /^(vostrel.exe|README.txt|LICENSE.txt)$/ { print $1, $NF }' | tr '\n' ' ')
[ "$modes" = "-rwxr-xr-x vostrel.exe -rw-r--r-- README.txt -rw-r--r-- LICENSE.txt " ] || fail "the zip's entries have the modes: $modes"
# The licence travels with the program, and the README names it.
[ "$(unzip -p "$one/vostrel-$version-win32.zip" LICENSE.txt | tr -d '\r')" = "$(cat LICENSE)" ] || fail "LICENSE.txt is not LICENSE"
unzip -p "$one/vostrel-$version-win32.zip" README.txt | grep -q 'Expat licence' || fail "README.txt names no licence"

# The unpacked program alone, with the test build's list reader beside it for the keyed run.
cmake --preset win32 >/dev/null
cmake --build --preset win32 --target list_reader >/dev/null
unpacked=$work/unpacked
mkdir -p "$unpacked/ui" "$unpacked/tests/win32"
unzip -q "$one/vostrel-$version-win32.zip" -d "$unpacked/ui"
cp build/win32/tests/win32/list_reader.exe "$unpacked/tests/win32/"
timeout -k 30 600 scripts/with-wine.sh timeout -k 10 300 tests/win32/keyed-run.sh "$unpacked"
echo "package-win32-check: passed"
