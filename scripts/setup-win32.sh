#!/usr/bin/env bash
# Installs what the Windows build and its tests under Wine need: the MinGW-w64 i686 cross
# compiler, GoogleTest's sources, 32-bit Wine with its fonts, a virtual display and xdotool, and
# the host's compiler and FUSE library for the tests' file server, and the FUSE servers the alias
# suite mounts.
# Skips what is already there. Other installs may run at the same time, so apt waits for the lock.
set -euo pipefail

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600)

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

packages=(cmake ninja-build g++-mingw-w64-i686 binutils-mingw-w64-i686 googletest wine wine32:i386 fonts-wine
          xvfb xauth xdotool file python3 g++ pkg-config fuse3 libfuse3-dev bindfs mergerfs unionfs-fuse
          fuse-overlayfs)
missing=()
for p in "${packages[@]}"; do installed "$p" || missing+=("$p"); done
((${#missing[@]})) || exit 0

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo[@]}" dpkg --add-architecture i386
fi
echo "Installing: ${missing[*]}"
for attempt in 1 2 3; do
  if "${apt[@]}" update -qq && "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"; then
    exit 0
  fi
  echo "apt-get failed (attempt $attempt); retrying" >&2
  sleep 10
done
exit 1
