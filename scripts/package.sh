#!/usr/bin/env bash
# Builds the Debian package, build/package/vostrel_<version>_<architecture>.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh dpkg-dev file
cmake --preset package >/dev/null
rm -f build/package/vostrel_*.deb
cmake --build --preset package --target package
