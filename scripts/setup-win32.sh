#!/usr/bin/env bash
# Installs what the Windows build and its tests under Wine need: the MinGW-w64 i686 cross
# compiler, GoogleTest's sources, 32-bit Wine with its fonts, a virtual display and xdotool, and
# the host's compiler and FUSE library for the tests' file server, and the FUSE servers the alias
# suite mounts. Skips what is already there.
set -euo pipefail
source "$(dirname "$0")/lib/packages.sh"

install_missing cmake ninja-build g++-mingw-w64-i686 binutils-mingw-w64-i686 googletest wine wine32:i386 fonts-wine \
  xvfb xauth xdotool file python3 g++ pkg-config fuse3 libfuse3-dev bindfs mergerfs unionfs-fuse fuse-overlayfs
