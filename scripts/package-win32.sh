#!/usr/bin/env bash
# Builds the Windows release package, build/win32-package/vostrel-<version>-win32.zip: the
# stripped vostrel.exe (with its version resource and manifest), README.txt and the licence,
# LICENSE.txt. The same sources
# give the same bytes wherever they are built: no time stamps (the PE header's is left out, the
# zip's entries carry SOURCE_DATE_EPOCH, by default the last commit's time), no build paths.
# Usage: scripts/package-win32.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
scripts/setup-win32.sh >/dev/null
build=$root/build/win32-package
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || echo 315532800)}

cmake -S . -B "$build" -G Ninja --toolchain "$root/cmake/mingw-w64-i686.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DVOSTREL_GUI=win32 -DVOSTREL_TESTS=OFF \
  "-DCMAKE_CXX_FLAGS=-ffile-prefix-map=$root/=" >/dev/null
cmake --build "$build" --target vostrel >/dev/null

version=$(sed -n 's/^project(vostrel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
stage=$build/stage
rm -rf "$stage"
mkdir -p "$stage"
i686-w64-mingw32-strip --strip-all -o "$stage/vostrel.exe" "$build/ui/vostrel.exe"
copyright=$(sed -n '/^Files: \*/,/^$/p' doc/copyright | sed -n 's/^Copyright: //p' | head -1)
# Windows' own line ends, so that Notepad of any age shows the lines.
sed 's/$/\r/' >"$stage/README.txt" <<TEXT
Vostrel $version for Windows

Vostrel opens PAK archives, the resource packages of Quake-engine games, lists
every stored name in the order of the archive's directory, and copies one
stored file out, byte for byte, to a file you name, with a progress bar moving
under the list. It only reads archives.

It needs no installer: unpack vostrel.exe anywhere and start it; to remove
it, delete the file. The program itself writes nothing to the registry and
keeps no settings of its own; Windows' own file dialog remembers the last
folder it was in, in the registry, as it does for every program. It runs on
32-bit and 64-bit Windows, and under Wine.

  File > Open Pak File       choose an archive; its names fill the list
  double-click a name        (or File > Extract Selected File) and type or
                             pick the file to write it to
  F1                         a short help

Copyright $copyright.
Vostrel is free software under the Expat licence (often called the MIT
licence): LICENSE.txt, beside this file, has its text.
TEXT
sed 's/$/\r/' LICENSE >"$stage/LICENSE.txt"

zip=$build/vostrel-$version-win32.zip
python3 - "$zip" "$stage" <<'PY'
import os, sys, time, zipfile
out, stage = sys.argv[1], sys.argv[2]
# The zip format keeps local time to two seconds; the epoch is given as UTC.
stamp = time.gmtime(max(int(os.environ["SOURCE_DATE_EPOCH"]), 315532800))[:6]
with zipfile.ZipFile(out + ".part", "w") as archive:
    for name in ("vostrel.exe", "README.txt", "LICENSE.txt"):
        entry = zipfile.ZipInfo(name, date_time=stamp)
        entry.compress_type = zipfile.ZIP_DEFLATED
        # Unix modes, which unzip applies; Windows looks only at the low byte (no attributes set).
        entry.create_system = 3
        entry.external_attr = (0o100755 if name.endswith(".exe") else 0o100644) << 16
        with open(os.path.join(stage, name), "rb") as f:
            archive.writestr(entry, f.read(), compresslevel=9)
os.replace(out + ".part", out)
PY
echo "$zip"
