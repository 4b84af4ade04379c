#!/usr/bin/env bash
# Builds the Debian package, build/package/vostrel_<version>_<architecture>.deb. The same sources
# give the same bytes wherever they are built: the files' times are SOURCE_DATE_EPOCH, by default
# the last commit's time, and the hardening flags map the build folder away.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh dpkg-dev file
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || echo 315532800)}
cmake --preset package >/dev/null
rm -f build/package/vostrel_*.deb
cmake --build --preset package --target package
